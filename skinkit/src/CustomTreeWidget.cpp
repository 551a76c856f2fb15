#include "skinkit/CustomTreeWidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMap>
#include <QPair>

#include "CustomItemTip.h"
#include "skinkit/CellInterWidget.h"
#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/CustomCheckBox.h"
#include "skinkit/CustomMenu.h"
#include "skinkit/InterProgressBar.h"

using TipKey = QPair<QTreeWidgetItem*, int>;

class CustomTreeWidgetPrivate {
public:
    explicit CustomTreeWidgetPrivate(CustomTreeWidget* tree)
        : q(tree)
    {
    }

    bool calcIsNeedShowTip(QTreeWidgetItem* item, int column, int width)
    {
        const bool need = CustomItemTip::needTip(q->fontMetrics(), item->text(column), width);
        tipNeeded[TipKey(item, column)] = need;
        return need;
    }

    void calcAllIsNeedShowTip(int column, int width)
    {
        for (auto it = tipText.cbegin(); it != tipText.cend(); ++it)
            if (it.key().second == column && it.key().first)
                calcIsNeedShowTip(it.key().first, column, width);
    }

    // Items leave the tree before they are deleted; their tips go with them so
    // that no stored pointer outlives its item.
    void forgetItem(QTreeWidgetItem* item)
    {
        if (!item)
            return;
        for (int i = 0; i < item->childCount(); ++i)
            forgetItem(item->child(i));
        for (auto it = tipText.begin(); it != tipText.end();)
            it = it.key().first == item ? tipText.erase(it) : std::next(it);
        for (auto it = tipNeeded.begin(); it != tipNeeded.end();)
            it = it.key().first == item ? tipNeeded.erase(it) : std::next(it);
    }

    CellInterWidget* cell(QTreeWidgetItem* item, int column, int kind) const
    {
        if (!item)
            return nullptr;
        auto* cell = dynamic_cast<CellInterWidget*>(q->itemWidget(item, column));
        return cell && cell->m_nKind == kind ? cell : nullptr;
    }

    CustomCheckBox* box(QTreeWidgetItem* item, int column) const
    {
        CellInterWidget* c = cell(item, column, CellInterWidget::CheckBoxKind);
        return c ? qobject_cast<CustomCheckBox*>(c->m_pInterWidget) : nullptr;
    }

    CustomTreeWidget* q;
    QMap<TipKey, QString> tipText;
    QMap<TipKey, bool> tipNeeded;
};

namespace {
QModelIndex s_lastTipIndex;
}

CustomTreeWidget::CustomTreeWidget(QWidget* parent)
    : QTreeWidget(parent)
    , CustomQssHelper(this)
    , d(new CustomTreeWidgetPrivate(this))
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setHighlightSections(false);
    setFrameStyle(0);
    header()->setStretchLastSection(true);
    resetStyleSheets();

    m_pMenu = new CustomMenu(this);
    m_pCopyAction = new QAction(this);
    m_pMenu->addAction(m_pCopyAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connetSectionResized(true);

    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex& parentIndex, int first, int last) {
            QTreeWidgetItem* parentItem = itemFromIndex(parentIndex);
            for (int row = first; row <= last; ++row)
                d->forgetItem(parentItem ? parentItem->child(row) : topLevelItem(row));
        });
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this]() {
        d->tipText.clear();
        d->tipNeeded.clear();
    });
}

CustomTreeWidget::~CustomTreeWidget()
{
    // The base classes clear the model after this body; its signals must not
    // reach the deleted tip maps.
    disconnect(model(), nullptr, this, nullptr);
    delete d;
    d = nullptr;
}

void CustomTreeWidget::resetStyleSheets()
{
    header()->setStyleSheet(Custom::styleSheet(Custom::CustomHeaderView));
    setStyleSheet(Custom::styleSheet(Custom::CustomTreeWidget) + Custom::styleSheet(Custom::CustomScrollBar));
}

QMenu* CustomTreeWidget::cContextMenu() const
{
    return m_pMenu;
}

void CustomTreeWidget::setCheckBoxVisible(QTreeWidgetItem* item, int column, bool visible)
{
    if (!item)
        return;
    if (!visible) {
        setItemWidget(item, column, nullptr);
        return;
    }
    auto* cell = new CellInterWidget(CellInterWidget::CheckBoxKind, this);
    cell->m_nColumn = column;
    cell->m_pTreeItem = item;
    auto* box = new CustomCheckBox(cell, CustomCheckBox::GrayWhite);
    cell->m_pInterWidget = box;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(box, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    connect(box, &QCheckBox::stateChanged, this, &CustomTreeWidget::onStateChanged);
    setItemWidget(item, column, cell);
}

void CustomTreeWidget::setCheckBoxEnable(QTreeWidgetItem* item, int column, bool enable)
{
    CustomCheckBox* box = d->box(item, column);
    if (!box)
        return;
    if (!enable)
        box->setCheckState(Qt::Unchecked);
    box->setEnabled(enable);
}

void CustomTreeWidget::setCellCheckState(QTreeWidgetItem* item, int column, Qt::CheckState state, bool notify)
{
    CustomCheckBox* box = d->box(item, column);
    if (!box || !box->isEnabled())
        return;
    box->setCheckState(state);
    if (notify)
        emit SigCellCheckStateChanged(item, column);
}

Qt::CheckState CustomTreeWidget::cellCheckState(QTreeWidgetItem* item, int column) const
{
    CustomCheckBox* box = d->box(item, column);
    return box ? box->checkState() : Qt::Unchecked;
}

bool CustomTreeWidget::isCheckBoxItem(QTreeWidgetItem* item, int column) const
{
    return d->box(item, column) != nullptr;
}

bool CustomTreeWidget::cellCheckEnable(QTreeWidgetItem* item, int column) const
{
    CustomCheckBox* box = d->box(item, column);
    return box && box->isEnabled();
}

void CustomTreeWidget::setProgressBarVisible(
    QTreeWidgetItem* item, int column, bool visible, int minimum, int maximum)
{
    if (!item)
        return;
    if (!visible) {
        setItemWidget(item, column, nullptr);
        return;
    }
    CellInterWidget* existing = d->cell(item, column, CellInterWidget::ProgressBarKind);
    if (existing && qobject_cast<QProgressBar*>(existing->m_pInterWidget))
        return;
    auto* cell = new CellInterWidget(CellInterWidget::ProgressBarKind, this);
    cell->m_nColumn = column;
    cell->m_pTreeItem = item;
    auto* bar = new InterProgressBar(cell);
    cell->m_pInterWidget = bar;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(6);
    layout->addWidget(bar);
    layout->addSpacing(6);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->setMinimum(minimum);
    bar->setMaximum(maximum);
    setItemWidget(item, column, cell);
}

void CustomTreeWidget::updateProgressBarValue(QTreeWidgetItem* item, int column, int value)
{
    CellInterWidget* cell = d->cell(item, column, CellInterWidget::ProgressBarKind);
    if (auto* bar = cell ? qobject_cast<QProgressBar*>(cell->m_pInterWidget) : nullptr)
        bar->setValue(value);
}

void CustomTreeWidget::setDetailTip(QTreeWidgetItem* item, int column, const QString& tip)
{
    // Only items of this tree: their removal is what drops the stored tip.
    if (!item || item->treeWidget() != this)
        return;
    const TipKey key(item, column);
    d->tipText[key] = tip;
    d->tipNeeded[key] = true;
    if (tip.isEmpty())
        return;
    d->calcIsNeedShowTip(item, column, header()->sectionSize(column));
}

void CustomTreeWidget::onSectionResized(int nLogicalIndex, int, int nNewSize)
{
    d->calcAllIsNeedShowTip(nLogicalIndex, nNewSize);
}

void CustomTreeWidget::setEnableCopy(bool enable)
{
    m_bEnableCopy = enable;
    if (enable) {
        connect(this, &QWidget::customContextMenuRequested, this, &CustomTreeWidget::onMenu,
            Qt::UniqueConnection);
        connect(m_pCopyAction, &QAction::triggered, this, &CustomTreeWidget::onCopy, Qt::UniqueConnection);
    } else {
        disconnect(this, &QWidget::customContextMenuRequested, this, &CustomTreeWidget::onMenu);
        disconnect(m_pCopyAction, &QAction::triggered, this, &CustomTreeWidget::onCopy);
    }
}

void CustomTreeWidget::connetSectionResized(bool connectIt)
{
    if (connectIt)
        connect(header(), &QHeaderView::sectionResized, this, &CustomTreeWidget::onSectionResized,
            Qt::UniqueConnection);
    else
        disconnect(header(), &QHeaderView::sectionResized, this, &CustomTreeWidget::onSectionResized);
}

bool CustomTreeWidget::isItemEnableCopy(const QModelIndex&)
{
    return m_bEnableCopy;
}

void CustomTreeWidget::onMenu(const QPoint&)
{
    if (!m_pMenu || !m_pCopyAction)
        return;
    m_pCopyAction->setText(tr("Copy"));
    const QModelIndex index = indexAt(viewport()->mapFromGlobal(QCursor::pos()));
    if (isItemEnableCopy(index))
        m_pMenu->exec(QCursor::pos());
}

void CustomTreeWidget::onCopy()
{
    if (!model())
        return;
    QString text;
    const QModelIndexList selected = selectedIndexes();
    if (selected.isEmpty()) {
        text = currentIndex().data(Qt::DisplayRole).toString();
    } else {
        for (const QModelIndex& index : selected)
            if (isItemEnableCopy(index))
                text += index.data(Qt::DisplayRole).toString() + QStringLiteral("  ");
    }
    QApplication::clipboard()->setText(text.trimmed(), QClipboard::Clipboard);
}

void CustomTreeWidget::onStateChanged(int)
{
    auto* box = qobject_cast<CustomCheckBox*>(sender());
    auto* cell = box ? dynamic_cast<CellInterWidget*>(box->parentWidget()) : nullptr;
    if (!cell || !cell->m_pTreeItem)
        return;
    emit SigCellCheckStateChanged(cell->m_pTreeItem, cell->m_nColumn);
}

void CustomTreeWidget::customEvent(QEvent* event)
{
    if (event->type() == ChangeSkinEvent::EventType)
        resetStyleSheets();
}

void CustomTreeWidget::mousePressEvent(QMouseEvent* event)
{
    QTreeView::mousePressEvent(event);
}

void CustomTreeWidget::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
    cRespondHotKey(event);
    if (event->isAccepted())
        return;
    if (event->matches(QKeySequence::Copy)) {
        if (m_bEnableCopy)
            onCopy();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CustomTreeWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QTreeWidget::changeEvent(event);
}

bool CustomTreeWidget::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const TipKey key(itemFromIndex(index), index.column());
    QString text;
    if (key.first && d->tipNeeded.value(key, false) && d->tipText.contains(key))
        text = d->tipText.value(key);
    if (text.isEmpty())
        return QTreeView::viewportEvent(event);
    CustomItemTip::showText(help->globalPos(), text, this, index != s_lastTipIndex);
    s_lastTipIndex = index;
    return false;
}
