/*
 * A table whose cells can hold a check box, a switch or a progress bar, and whose items can have
 * tips that show only when the text does not fit its column. Each cell control sits in a
 * CellInterWidget that records the item it was made for, and all later access goes from row and
 * column through that wrapper to the control. A state change travels the other way, from the box
 * to its wrapper to the item's present place, and leaves as SigCellCheckStateChanged. Tips live in
 * a map keyed by item, and their need is worked out again when a column is resized.
 */
#include "skinkit/CustomTableWidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMap>

#include "CustomItemTip.h"
#include "skinkit/CellInterWidget.h"
#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/CustomCheckBox.h"
#include "skinkit/InterProgressBar.h"

// Holds the tips and the lookups from a cell to its control; the table owns it and deletes it in
// its destructor.
class CustomTableWidgetPrivate {
public:
    explicit CustomTableWidgetPrivate(CustomTableWidget* table)
        : q(table)
    {
    }

    struct Tip {
        // Copy of the number written into the item under StampRole; an entry counts only while the
        // two are equal.
        quint64 stamp = 0;
        QString text;
        // Whether the item's text was too wide for its column when last measured; a tip that is
        // not needed is not shown.
        bool needed = true;
    };

    // Tips are keyed by item, but a stored pointer is only compared, never
    // followed: lookups start from a live item of the table, and the stamp
    // the item carries tells it from a later item at the same address.
    Tip* tipOf(QTableWidgetItem* item)
    {
        if (!item)
            return nullptr;
        auto it = tips.find(item);
        if (it == tips.end())
            return nullptr;
        // An item made later at the address of a deleted one has another stamp or none, so the old
        // tip is dropped here instead of showing on the wrong item.
        if (item->data(CustomItemTip::StampRole).toULongLong() != it->stamp) {
            tips.erase(it);
            return nullptr;
        }
        return &*it;
    }

    void calcIsNeedShowTip(QTableWidgetItem* item, Tip* tip, int width)
    {
        tip->needed = CustomItemTip::needTip(q->fontMetrics(), item->text(), width);
    }

    CellInterWidget* cell(int row, int column) const
    {
        return dynamic_cast<CellInterWidget*>(q->cellWidget(row, column));
    }

    // Both kinds of box count. An empty cell, a progress bar or a foreign cell widget gives null,
    // which the callers take as "no box here".
    CustomCheckBox* box(int row, int column) const
    {
        CellInterWidget* c = cell(row, column);
        if (!c
            || (c->m_nKind != CellInterWidget::CheckBoxKind
                && c->m_nKind != CellInterWidget::SwitchCheckBoxKind))
            return nullptr;
        return qobject_cast<CustomCheckBox*>(c->m_pInterWidget);
    }

    // Where the item recorded in a cell widget is now; invalid when it has
    // left the table or was deleted.
    QModelIndex currentIndexOf(const CellInterWidget* c) const
    {
        if (!c->m_pTableItem)
            return QModelIndex();
        const QModelIndex guess = c->m_cellIndex;
        // The recorded place is tried first and holds as long as the item has not moved. After a
        // sort or an inserted row it may name another item, and then the whole table is searched
        // by pointer.
        if (guess.isValid() && q->item(guess.row(), guess.column()) == c->m_pTableItem)
            return guess;
        for (int r = 0; r < q->rowCount(); ++r)
            for (int col = 0; col < q->columnCount(); ++col)
                if (q->item(r, col) == c->m_pTableItem)
                    return q->model()->index(r, col);
        return QModelIndex();
    }

    CustomTableWidget* q;
    bool hasTips = false;
    QMap<QTableWidgetItem*, Tip> tips;
};

namespace {
// The cell of the last tip request, shared by all tables of the process and used to tell a new
// cell from the same one.
QModelIndex s_lastTipIndex;
}

CustomTableWidget::CustomTableWidget(QWidget* parent)
    : QTableWidget(parent)
    , CustomQssHelper(this)
    , d(new CustomTableWidgetPrivate(this))
{
    resetStyleSheets();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setHighlightSections(false);
    setFrameStyle(0);
    verticalHeader()->setHidden(true);
    horizontalHeader()->setStretchLastSection(true);
    setAlternatingRowColors(true);
    setShowGrid(true);
    connetSectionResized(true);
}

CustomTableWidget::~CustomTableWidget()
{
    delete d;
    d = nullptr;
}

void CustomTableWidget::resetStyleSheets()
{
    horizontalHeader()->setStyleSheet(Custom::styleSheet(Custom::CustomHeaderView));
    setStyleSheet(Custom::styleSheet(Custom::CustomTableView));
}

// Shared by the check box and the switch, which differ in style and size: 48 x 32 for the switch,
// 16 x 16 for the box. The item must be in the table before this call, because a cell recorded
// without one has no place to report and its state changes send no signal.
void CustomTableWidget::setBoxCell(int row, int column, bool visible, int kind)
{
    if (!visible) {
        removeCellWidget(row, column);
        return;
    }
    auto* cell = new CellInterWidget(kind, this);
    cell->m_pTableItem = item(row, column);
    cell->m_cellIndex = model()->index(row, column);
    const bool isSwitch = kind == CellInterWidget::SwitchCheckBoxKind;
    auto* box = new CustomCheckBox(cell, isSwitch ? CustomCheckBox::GraySwitch : CustomCheckBox::GrayWhite);
    box->setFixedSize(isSwitch ? QSize(48, 32) : QSize(16, 16));
    cell->m_pInterWidget = box;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(0);
    layout->addWidget(box);
    layout->addSpacing(10);
    connect(box, &QCheckBox::stateChanged, this, &CustomTableWidget::on_stateChanged);
    // The table takes ownership of the wrapper and drops any widget the cell held before, so
    // calling this twice leaves one box, unchecked again.
    setCellWidget(row, column, cell);
}

void CustomTableWidget::setCheckBoxVisible(int row, int column, bool visible)
{
    setBoxCell(row, column, visible, CellInterWidget::CheckBoxKind);
}

void CustomTableWidget::setBlockCheckBoxVisible(int row, int column, bool visible)
{
    setBoxCell(row, column, visible, CellInterWidget::SwitchCheckBoxKind);
}

void CustomTableWidget::setCheckBoxEnable(int row, int column, bool enable)
{
    if (CustomCheckBox* box = d->box(row, column))
        box->setEnabled(enable);
}

// A disabled box keeps its state, whether or not notify is set.
void CustomTableWidget::setCellCheckState(int row, int column, Qt::CheckState state, bool notify)
{
    CustomCheckBox* box = d->box(row, column);
    if (!box || !box->isEnabled())
        return;
    if (notify) {
        box->setCheckState(state);
        return;
    }
    // Only the table's own slot is cut off for the change, so SigCellCheckStateChanged stays
    // silent while other receivers of the box still hear it.
    disconnect(box, &QCheckBox::stateChanged, this, &CustomTableWidget::on_stateChanged);
    box->setCheckState(state);
    connect(box, &QCheckBox::stateChanged, this, &CustomTableWidget::on_stateChanged);
}

Qt::CheckState CustomTableWidget::cellCheckState(int row, int column) const
{
    CustomCheckBox* box = d->box(row, column);
    return box ? box->checkState() : Qt::Unchecked;
}

bool CustomTableWidget::IsHaveCheckBox(int row, int column) const
{
    return d->box(row, column) != nullptr;
}

bool CustomTableWidget::cellCheckEnable(int row, int column) const
{
    CustomCheckBox* box = d->box(row, column);
    return box && box->isEnabled();
}

void CustomTableWidget::setProgressBarVisible(int row, int column, bool visible, int minimum, int maximum)
{
    if (!visible) {
        removeCellWidget(row, column);
        return;
    }
    CellInterWidget* existing = d->cell(row, column);
    // A bar already in the cell stays with its value and range; minimum and maximum count only for
    // a newly made one.
    if (existing && existing->m_nKind == CellInterWidget::ProgressBarKind
        && qobject_cast<QProgressBar*>(existing->m_pInterWidget))
        return;
    auto* cell = new CellInterWidget(CellInterWidget::ProgressBarKind, this);
    cell->m_pTableItem = item(row, column);
    cell->m_cellIndex = model()->index(row, column);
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
    setCellWidget(row, column, cell);
}

void CustomTableWidget::updateProgressBarValue(int row, int column, int value)
{
    CellInterWidget* cell = d->cell(row, column);
    if (!cell || cell->m_nKind != CellInterWidget::ProgressBarKind)
        return;
    if (auto* bar = qobject_cast<QProgressBar*>(cell->m_pInterWidget))
        bar->setValue(value);
}

// The unique connection makes repeated calls with true harmless: one resize still runs the slot
// once. While disconnected, tips keep the result of their last measurement.
void CustomTableWidget::connetSectionResized(bool connectIt)
{
    if (connectIt)
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CustomTableWidget::on_sectionResized,
            Qt::UniqueConnection);
    else
        disconnect(
            horizontalHeader(), &QHeaderView::sectionResized, this, &CustomTableWidget::on_sectionResized);
}

void CustomTableWidget::setDetailTip(int row, int column, const QString& tip)
{
    QTableWidgetItem* it = item(row, column);
    if (!it)
        return;
    CustomTableWidgetPrivate::Tip* stored = d->tipOf(it);
    // First tip for this item: the same new stamp goes into the item and into the map entry, which
    // is what tipOf compares later.
    if (!stored) {
        CustomTableWidgetPrivate::Tip fresh;
        fresh.stamp = CustomItemTip::nextStamp();
        it->setData(CustomItemTip::StampRole, fresh.stamp);
        stored = &*d->tips.insert(it, fresh);
    }
    stored->text = tip;
    stored->needed = true;
    d->hasTips = true;
    // An empty tip clears the text but keeps the entry and its stamp, so a later call can fill it
    // again.
    if (tip.isEmpty())
        return;
    d->calcIsNeedShowTip(it, stored, horizontalHeader()->sectionSize(column));
}

void CustomTableWidget::on_sectionResized(int nLogicalIndex, int, int nNewSize)
{
    for (int row = 0; row < rowCount(); ++row) {
        QTableWidgetItem* it = item(row, nLogicalIndex);
        CustomTableWidgetPrivate::Tip* tip = d->tipOf(it);
        if (!tip || tip->text.isEmpty())
            continue;
        // The new width is taken from the signal and the item's text is measured against it: a tip
        // that was needed at 80 pixels may not be at 200.
        d->calcIsNeedShowTip(it, tip, nNewSize);
    }
}

void CustomTableWidget::on_stateChanged(int)
{
    auto* box = qobject_cast<CustomCheckBox*>(sender());
    auto* cell = box ? dynamic_cast<CellInterWidget*>(box->parentWidget()) : nullptr;
    if (!cell)
        return;
    // The place is looked up at the time of the change, so after sorting the signal names the row
    // where the item is now, not the one it was created in.
    const QModelIndex index = d->currentIndexOf(cell);
    if (index.isValid())
        emit SigCellCheckStateChanged(index.row(), index.column());
}

void CustomTableWidget::customEvent(QEvent* event)
{
    if (event->type() == ChangeSkinEvent::EventType)
        resetStyleSheets();
}

void CustomTableWidget::mousePressEvent(QMouseEvent* event)
{
    QAbstractItemView::mousePressEvent(event);
}

void CustomTableWidget::keyPressEvent(QKeyEvent* event)
{
    cRespondHotKey(event);
    QAbstractItemView::keyPressEvent(event);
}

void CustomTableWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QTableWidget::changeEvent(event);
}

bool CustomTableWidget::viewportEvent(QEvent* event)
{
    // Until the first setDetailTip call tool tips take Qt's normal path; from then on every tip
    // request of the viewport is answered below.
    if (event->type() != QEvent::ToolTip || !d->hasTips)
        return QTableView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    QString text;
    if (index.isValid()) {
        CustomTableWidgetPrivate::Tip* tip = d->tipOf(item(index.row(), index.column()));
        if (tip && tip->needed)
            text = tip->text;
    }
    // The text stays empty between cells, for items without a tip and for texts that fit. The last
    // argument is true when the mouse is over another cell than at the previous request.
    CustomItemTip::showText(help->globalPos(), text, this, index != s_lastTipIndex);
    s_lastTipIndex = index;
    return false;
}
