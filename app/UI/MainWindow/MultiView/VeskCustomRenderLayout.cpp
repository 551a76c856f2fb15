/*
 * Edits named divisions of a square grid, two to four units a side, in which neighbouring units
 * can be merged into larger cells. An entry's name, kept as the text of its button in the list, is
 * the key to its cells and its size; m_names keeps the order for saving. Choosing an entry shows
 * its cells, a click in the grid fills m_selected, and Merge and Split rewrite the cell list from
 * that selection. Changes stay in memory until Save hands the entries to QLocalCfg. A cell's row,
 * column, lastRow and lastColumn are inclusive unit indices from 0.
 */
#include "VeskCustomRenderLayout.h"

#include "CAddDialog.h"
#include "CCeilWidget.h"

#include <QLocalCfg.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTitleBar.h>

#include <QBoxLayout>
#include <QEvent>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QPair>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Limits adding, not loading: a longer stored list is shown in full, with Add disabled until
// deletions bring the count below this.
constexpr int kMostLayouts = 4;

} // namespace

VeskCustomRenderLayout::VeskCustomRenderLayout(QWidget* parent)
    : CustomMainWindow(parent)
{
    // initUI comes first because loading fills its list, and choosing the first entry there
    // already relies on the connected slots to show it.
    initUI();
    initCustomLayoutInfo();
    cSetButtons(CustomMainWindow::CustomBtn);
    cSetEnableButtonBar(true);
    cAddCustomButtons(QStringList { tr("Save") });
    cTitleBar()->cSetTitleText(tr("Custom Division"));
    cTitleBar()->cSetTitleControls(CustomTitleBar::CloseBtn);
    judeEnableMergeSplit();
    setFixedSize(820, 589);
    cEnableDefualtShadow();
}

VeskCustomRenderLayout::~VeskCustomRenderLayout() = default;

// Counts how many cells cover each unit; true only when each count is exactly 1. With size 2, the
// cells (0,0)-(0,1), (1,0)-(1,0) and (1,1)-(1,1) pass; without the last one covered[1][1] stays 0
// and the result is false. The size is tested first because the counters are a 4 x 4 array.
bool VeskCustomRenderLayout::isSquareTiling(const QList<CeilIndex>& cells, int size)
{
    if (size < 2 || size > 4 || cells.isEmpty())
        return false;
    int covered[4][4] = {};
    for (const CeilIndex& c : cells) {
        // Must precede the counting, which indexes the array with these values. A cell whose last
        // row or column lies before its first would cover nothing and otherwise go unnoticed.
        if (c.row < 0 || c.column < 0 || c.row > c.lastRow || c.column > c.lastColumn || c.lastRow >= size
            || c.lastColumn >= size)
            return false;
        for (int r = c.row; r <= c.lastRow; ++r) {
            for (int col = c.column; col <= c.lastColumn; ++col) {
                if (++covered[r][col] > 1)
                    return false;
            }
        }
    }
    for (int r = 0; r < size; ++r) {
        for (int col = 0; col < size; ++col) {
            if (covered[r][col] != 1)
                return false;
        }
    }
    return true;
}

QBoxLayout* VeskCustomRenderLayout::createLayout(Qt::Orientation orientation)
{
    QBoxLayout* box = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                                    : static_cast<QBoxLayout*>(new QVBoxLayout);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

void VeskCustomRenderLayout::initUI()
{
    auto* content = new QWidget(this);
    QBoxLayout* outer = createLayout(Qt::Vertical);
    outer->setContentsMargins(12, 10, 12, 10);
    content->setLayout(outer);

    m_pAddBtn = new CustomPushButton(content, CustomPushButton::GrayWhite);
    m_pAddBtn->setObjectName(QStringLiteral("AddPageBtn"));
    m_pAddBtn->setFixedSize(66, 26);
    m_pDeleteBtn = new CustomPushButton(content, CustomPushButton::GrayWhite);
    m_pDeleteBtn->setObjectName(QStringLiteral("DeletePageBtn"));
    m_pDeleteBtn->setFixedSize(66, 26);
    QBoxLayout* top = createLayout(Qt::Horizontal);
    top->addSpacing(6);
    top->addWidget(m_pAddBtn);
    top->addSpacing(8);
    top->addWidget(m_pDeleteBtn);
    top->addStretch();

    auto* core = new QWidget(content);
    core->setObjectName(QStringLiteral("VeskCustomRenderCore"));
    core->setStyleSheet(
        QStringLiteral("#VeskCustomRenderCore{border:1px solid %1}")
            .arg(Custom::getDataBaseColor(QStringLiteral("CommonColor_Widget_Border")).color().name()));
    core->setAttribute(Qt::WA_StyledBackground, true);
    QBoxLayout* coreRow = createLayout(Qt::Horizontal);
    core->setLayout(coreRow);
    m_pListWidget = new CustomListWidget(core);
    m_pListWidget->setObjectName(QStringLiteral("CustomDivision"));
    m_pListWidget->setFixedWidth(191);
    // The entries are as wide as the list; the frame's pixel must not bring
    // up a scroll bar.
    m_pListWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The current entry is marked by its own picture; the list's selection
    // colour behind it would hide that picture.
    m_pListWidget->setStyleSheet(m_pListWidget->styleSheet()
        + QStringLiteral("QListWidget::item:selected, QListWidget::item:hover{background:transparent;}"));

    m_pDivisionLabel = new CustomLabel(core);
    m_pDivisionLabel->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"));
    m_pDivisionLabel->cSetFontSize(14);
    m_pComboBox = new CustomComboBox(core, CustomComboBox::GrayWhite, false);
    m_pComboBox->setObjectName(QStringLiteral("LayoutComboBox"));
    m_pComboBox->setFixedSize(112, 32);
    // Position plus 2 is the number of rows and columns: 0 is 2X2, 2 is 4X4. m_sizeIndexByName
    // stores the same position, so a change to this range has to be followed in the conversions
    // and in isSquareTiling's limits.
    for (int n = 2; n <= 4; ++n)
        m_pComboBox->addItem(QStringLiteral("%1X%1").arg(n));
    m_pMergeBtn = new CustomPushButton(core, CustomPushButton::GrayWhite);
    m_pMergeBtn->setObjectName(QStringLiteral("MergeBtn"));
    m_pMergeBtn->setFixedSize(82, 30);
    m_pSplitBtn = new CustomPushButton(core, CustomPushButton::GrayWhite);
    m_pSplitBtn->setObjectName(QStringLiteral("SplitBtn"));
    m_pSplitBtn->setFixedSize(82, 30);
    for (CustomPushButton* b : { m_pMergeBtn, m_pSplitBtn }) {
        b->cSetBorderColor(
            QStringLiteral("DB_COLOR_CommonColor_PushButton_Bottom_Border"), Custom::Bottom, Custom::Normal);
        setBtnStyle(b);
    }
    QBoxLayout* tools = createLayout(Qt::Horizontal);
    tools->addSpacing(10);
    tools->addWidget(m_pDivisionLabel);
    tools->addSpacing(15);
    tools->addWidget(m_pComboBox);
    tools->addStretch();
    tools->addWidget(m_pMergeBtn);
    tools->addSpacing(10);
    tools->addWidget(m_pSplitBtn);
    tools->addSpacing(11);

    m_pCeilWidget = new CCeilWidget(core);
    m_pCeilWidget->setObjectName(QStringLiteral("CeilWidget"));
    QBoxLayout* right = createLayout(Qt::Vertical);
    right->addSpacing(12);
    right->addLayout(tools);
    right->addSpacing(12);
    right->addWidget(m_pCeilWidget, 1);
    right->addSpacing(11);

    coreRow->addWidget(m_pListWidget);
    coreRow->addSpacing(10);
    coreRow->addLayout(right, 1);
    coreRow->addSpacing(11);

    outer->addLayout(top);
    outer->addSpacing(10);
    outer->addWidget(core, 1);
    cSetCentralWidget(content);
    updateText();

    // Connected last, so that filling the combo box above cannot reach onChangeComboIndex and no
    // slot meets a control not yet made.
    connect(this, &CustomMainWindow::cSigButtonClick, this, &VeskCustomRenderLayout::onSaveClicked);
    connect(m_pAddBtn, &QPushButton::clicked, this, &VeskCustomRenderLayout::onAddClicked);
    connect(m_pDeleteBtn, &QPushButton::clicked, this, &VeskCustomRenderLayout::onDeleteClicked);
    connect(m_pMergeBtn, &QPushButton::clicked, this, &VeskCustomRenderLayout::onMergeClicked);
    connect(m_pSplitBtn, &QPushButton::clicked, this, &VeskCustomRenderLayout::onSplitCliked);
    connect(
        m_pListWidget, &QListWidget::itemSelectionChanged, this, &VeskCustomRenderLayout::onChangeListIndex);
    connect(m_pComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onChangeComboIndex(int)));
}

void VeskCustomRenderLayout::updateText()
{
    m_pAddBtn->setText(tr("Add"));
    m_pDeleteBtn->setText(tr("Delete"));
    m_pMergeBtn->setText(tr("Merge"));
    m_pSplitBtn->setText(tr("Split"));
    m_pDivisionLabel->setText(tr("Window Division: "));
}

void VeskCustomRenderLayout::changeEvent(QEvent* event)
{
    CustomMainWindow::changeEvent(event);
    // The list entries are left alone: their texts are the user's names and the keys of the maps,
    // not translatable words.
    if (event->type() == QEvent::LanguageChange && m_pAddBtn) {
        updateText();
        cTitleBar()->cSetTitleText(tr("Custom Division"));
        cResetCustomButtonNames(QStringList { tr("Save") });
    }
}

void VeskCustomRenderLayout::setBtnStyle(CustomPushButton* button)
{
    button->cSetFontSize(13);
    for (Custom::ItemStatus status : { Custom::Normal, Custom::Hover, Custom::Pressed, Custom::Disabled }) {
        QFont font = button->cFont(status);
        font.setWeight(75);
        button->cSetFont(font, status);
    }
}

// The list item itself stays empty; a button laid over it shows the name and is where getItemText
// reads it back. The button also takes the clicks, so onItemClicked has to move the list's current
// row. The caller fills the maps before making the entry current.
void VeskCustomRenderLayout::addItem(const QString& name)
{
    auto* item = new QListWidgetItem(m_pListWidget);
    item->setSizeHint(QSize(190, 75));
    auto* button = new CustomPushButton(m_pListWidget, CustomPushButton::Default);
    button->setFixedSize(190, 75);
    QFont font(Custom::globalFontFamily());
    font.setWeight(75);
    font.setPixelSize(14);
    button->cSetFont(font, Custom::Normal);
    button->setIconSize(QSize(34, 34));
    button->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_PushButton_Font_Dark"), Custom::Normal);
    button->cSetFontColor(QStringLiteral("DB_COLOR_VeskCustomRenderLayoutColor_Btn_Hover"), Custom::Hover);
    button->cSetFontColor(QStringLiteral("DB_COLOR_VeskCustomRenderLayoutColor_Btn_Hover"), Custom::Pressed);
    button->cSetIcon(QStringLiteral(":/VeskToolBarBtn/DefineFrame.png"), Custom::Normal);
    button->cSetIcon(QStringLiteral(":/VeskToolBarBtn/DefineFrame_sel.png"), Custom::Hover);
    button->cSetIcon(QStringLiteral(":/VeskToolBarBtn/DefineFrame_sel.png"), Custom::Pressed);
    // The entry lies on the list like a label: the look's filled face would
    // hide the marked entry's picture and the hover colour of its text.
    for (Custom::ItemStatus status : { Custom::Normal, Custom::Hover, Custom::Pressed })
        button->cSetBackgroundColor(QStringLiteral("transparent"), status);
    button->cSetAttributeValue(QStringLiteral("Padding"), QStringLiteral("5"));
    button->cSetIconAlign(Qt::Alignment(32));
    button->setText(name);
    m_pListWidget->setItemWidget(item, button);
    connect(button, &QPushButton::clicked, this, &VeskCustomRenderLayout::onItemClicked);
}

QString VeskCustomRenderLayout::getItemText(QListWidgetItem* item) const
{
    if (!item || !m_pListWidget)
        return QString();
    auto* button = qobject_cast<CustomPushButton*>(m_pListWidget->itemWidget(item));
    return button ? button->text() : QString();
}

void VeskCustomRenderLayout::initCustomLayoutInfo()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    QList<QPair<QString, QString>> stored;
    cfg->GetCustomLayout(stored);
    for (const auto& entry : qAsConst(stored)) {
        int rows = -1;
        int columns = -1;
        const QList<CeilIndex> cells = CustomMultiSquare::toCeilIndexs(entry.second, &rows, &columns);
        // The text comes from a file a user may have edited: only squares the
        // editor could have made are taken, so that merging, splitting and
        // the next Save work on cells that tile the grid. The others leave the
        // settings at that Save, as texts of another size do.
        if (rows < 2 || rows > 4 || columns < 2 || columns > 4 || rows != columns
            || !isSquareTiling(cells, rows))
            continue;
        // A second entry of a name would share the first one's cells.
        if (m_names.contains(entry.first))
            continue;
        m_names.append(entry.first);
        m_cellsByName.insert(entry.first, cells);
        m_sizeIndexByName.insert(entry.first, rows - 2);
        addItem(entry.first);
    }
    if (m_pListWidget->count() > 0)
        m_pListWidget->setCurrentRow(0);
    if (m_pListWidget->count() >= kMostLayouts)
        m_pAddBtn->setEnabled(false);
}

QString VeskCustomRenderLayout::currentName() const
{
    return m_pListWidget ? getItemText(m_pListWidget->currentItem()) : QString();
}

int VeskCustomRenderLayout::getRowAndColumn() const
{
    return m_pComboBox ? m_pComboBox->currentIndex() + 2 : -1;
}

// m_selected holds copies of cells, which mean nothing once another grid is shown; so this runs
// when the entry or its size changes.
void VeskCustomRenderLayout::initSelectCeils()
{
    m_selected.clear();
    m_pMergeBtn->setEnabled(false);
    m_pSplitBtn->setEnabled(false);
}

void VeskCustomRenderLayout::showCells(const QString& name)
{
    const int n = m_sizeIndexByName.value(name, 0) + 2;
    m_pCeilWidget->resetCeils(n, n, m_cellsByName.value(name), {});
}

void VeskCustomRenderLayout::onChangeListIndex()
{
    if (!m_pListWidget || !m_pCeilWidget || !m_pComboBox)
        return;
    QListWidgetItem* current = m_pListWidget->currentItem();
    if (!current)
        return;
    for (int i = 0; i < m_pListWidget->count(); ++i) {
        QListWidgetItem* item = m_pListWidget->item(i);
        if (auto* button = qobject_cast<CustomPushButton*>(m_pListWidget->itemWidget(item))) {
            button->cSetIcon(item == current ? QStringLiteral(":/VeskToolBarBtn/DefineFrame_sel.png")
                                             : QStringLiteral(":/VeskToolBarBtn/DefineFrame.png"),
                Custom::Normal);
            button->update();
        }
    }
    const QString name = getItemText(current);
    if (!m_cellsByName.contains(name))
        return;
    // Off while the box is set from the entry. Otherwise moving from a 2X2 entry to a 3X3 one
    // would change the index from 0 to 1, and onChangeComboIndex, finding the new entry current,
    // would replace its merged cells with a plain 3 x 3 grid. The early returns all lie above, so
    // the connection is always restored.
    disconnect(m_pComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onChangeComboIndex(int)));
    m_pComboBox->setCurrentIndex(m_sizeIndexByName.value(name, 0));
    showCells(name);
    initSelectCeils();
    connect(m_pComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onChangeComboIndex(int)));
}

// Choosing a size starts the current entry afresh with n x n single units; its merges are lost,
// also when the former size is chosen again. With no current entry the choice only sets the size
// that the next Add uses.
void VeskCustomRenderLayout::onChangeComboIndex(int nIndex)
{
    if (!m_pListWidget || !m_pCeilWidget || !m_pComboBox || !m_pListWidget->currentItem())
        return;
    const QString name = currentName();
    const int n = nIndex + 2;
    m_cellsByName.insert(name, CustomMultiSquare::toCeilIndexs(n, n));
    m_sizeIndexByName.insert(name, nIndex);
    showCells(name);
    initSelectCeils();
}

// Finds the row by the button that sent the signal, so it works only as a slot. If the row
// changes, the list's selection signal does the rest; a click on the current entry changes
// nothing.
void VeskCustomRenderLayout::onItemClicked()
{
    QObject* button = sender();
    for (int i = 0; i < m_pListWidget->count(); ++i) {
        if (m_pListWidget->itemWidget(m_pListWidget->item(i)) == button) {
            m_pListWidget->setCurrentRow(i);
            return;
        }
    }
}

void VeskCustomRenderLayout::mousePressEvent(QMouseEvent* event)
{
    CustomMainWindow::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_pCeilWidget)
        return;
    const QPoint at = m_pCeilWidget->mapFromGlobal(event->globalPos());
    if (!m_pCeilWidget->rect().contains(at))
        return;
    m_selected = m_pCeilWidget->mousePress(at);
    judeEnableMergeSplit();
}

// Split needs one selected cell larger than a unit, Merge two or more that fill a rectangle, so
// the two are never enabled together. With (0,0)-(0,1) alone selected, column 0 < lastColumn 1
// enables Split.
void VeskCustomRenderLayout::judeEnableMergeSplit()
{
    m_pMergeBtn->setEnabled(false);
    m_pSplitBtn->setEnabled(false);
    if (m_selected.size() == 1) {
        const CeilIndex& c = m_selected.first();
        m_pSplitBtn->setEnabled(c.row < c.lastRow || c.column < c.lastColumn);
    }
    m_pMergeBtn->setEnabled(isCanMerge());
}

// Yields the smallest rectangle around the selection, bounds included: (0,0)-(0,0) and (1,0)-(1,1)
// give 0, 0, 1, 1. The start values lie beyond the indices 0 to 3 so that the first cell replaces
// them; an empty selection leaves them as they are, so callers rule it out first.
void VeskCustomRenderLayout::findSelectMergeCeil(int& top, int& left, int& bottom, int& right) const
{
    top = 4;
    left = 4;
    bottom = -1;
    right = -1;
    for (const CeilIndex& c : m_selected) {
        top = std::min(top, c.row);
        left = std::min(left, c.column);
        bottom = std::max(bottom, c.lastRow);
        right = std::max(right, c.lastColumn);
    }
}

bool VeskCustomRenderLayout::isCanMerge() const
{
    if (m_selected.size() < 2)
        return false;
    int top, left, bottom, right;
    findSelectMergeCeil(top, left, bottom, right);
    if (top == -1 || left == -1 || bottom == -1 || right == -1)
        return false;
    // The selection is a rectangle just when each unit of the box lies in a selected cell. Units
    // (0,0) and (0,1) fill their box and can merge; (0,0) and (1,1) span a 2 x 2 box in which
    // (0,1) is uncovered, so they cannot.
    for (int i = top; i <= bottom; ++i) {
        for (int j = left; j <= right; ++j) {
            const CeilIndex unit(i, j, i, j);
            const bool covered = std::any_of(
                m_selected.begin(), m_selected.end(), [&](CeilIndex c) { return c.contains(unit); });
            if (!covered)
                return false;
        }
    }
    return true;
}

// Does not test the shape again: it relies on Merge being enabled only while isCanMerge holds. A
// selection with gaps would make a cell lying over its unselected neighbours, and the entry would
// then fail isSquareTiling at the next load.
void VeskCustomRenderLayout::onMergeClicked()
{
    if (!m_pListWidget || !m_pCeilWidget || m_selected.isEmpty())
        return;
    const QString name = currentName();
    if (!m_cellsByName.contains(name))
        return;
    int top, left, bottom, right;
    findSelectMergeCeil(top, left, bottom, right);
    QList<CeilIndex> cells = m_cellsByName.value(name);
    for (const CeilIndex& c : qAsConst(m_selected))
        cells.removeAll(c);
    cells.append(CeilIndex(top, left, bottom, right));
    // The merged cells are gone and the new one is not selected: with nothing selected both
    // buttons go off below, and the new cell must be clicked before it can be split.
    m_selected.clear();
    m_cellsByName.insert(name, cells);
    showCells(name);
    judeEnableMergeSplit();
}

// Always goes down to single units, even if the cell was built up in several merges: (0,0)-(1,1)
// becomes four cells.
void VeskCustomRenderLayout::onSplitCliked()
{
    if (!m_pListWidget || !m_pCeilWidget || m_selected.size() != 1)
        return;
    const QString name = currentName();
    if (!m_cellsByName.contains(name))
        return;
    // A copy, not a reference: m_selected is cleared before the loops read the bounds.
    const CeilIndex merged = m_selected.first();
    QList<CeilIndex> cells = m_cellsByName.value(name);
    cells.removeAll(merged);
    m_selected.clear();
    for (int i = merged.row; i <= merged.lastRow; ++i) {
        for (int j = merged.column; j <= merged.lastColumn; ++j)
            cells.append(CeilIndex(i, j, i, j));
    }
    m_cellsByName.insert(name, cells);
    showCells(name);
    judeEnableMergeSplit();
}

void VeskCustomRenderLayout::onAddClicked()
{
    // The fixed divisions' names in both languages are taken, whatever the
    // locale: the Chinese ones are written out here as text, not decoded.
    QStringList taken { QStringLiteral("1-Window"), QStringLiteral("4-Window"), QStringLiteral("9-Window"),
        QStringLiteral("单画面"), QStringLiteral("四画面"), QStringLiteral("九画面") };
    // The names in the list are taken as well, because a name is the key in both maps: adding one
    // twice would overwrite the first entry's cells.
    for (int i = 0; i < m_pListWidget->count(); ++i)
        taken << getItemText(m_pListWidget->item(i));
    CAddDialog dialog(this);
    dialog.setHadNames(taken);
    if (dialog.exec() == 1) {
        const QString name = dialog.addName();
        // A new entry starts as a plain grid of the size now in the combo box, not as a copy of
        // the entry on view. The maps are filled before setCurrentRow, whose signal makes
        // onChangeListIndex look the name up.
        const int index = m_pComboBox->currentIndex();
        const int n = index + 2;
        m_cellsByName.insert(name, CustomMultiSquare::toCeilIndexs(n, n));
        m_sizeIndexByName.insert(name, index);
        m_names.append(name);
        addItem(name);
        m_pListWidget->setCurrentRow(m_pListWidget->count() - 1);
    }
    if (m_pListWidget->count() >= kMostLayouts)
        m_pAddBtn->setEnabled(false);
}

void VeskCustomRenderLayout::onDeleteClicked()
{
    QListWidgetItem* current = m_pListWidget->currentItem();
    if (!current)
        return;
    // Read while the entry's button is still in place, since the list item itself does not hold
    // the name.
    const QString name = getItemText(current);
    m_cellsByName.remove(name);
    m_names.removeAll(name);
    m_sizeIndexByName.remove(name);
    initSelectCeils();
    const int count = m_pListWidget->count();
    QListWidgetItem* next = nullptr;
    // With A, B and C, item(1) is B: removing A or C goes on to B, and removing B to C. The choice
    // is held as a pointer because the removal shifts the rows.
    if (count > 1) {
        // The entry above the last one, or the last one when that is the one
        // going.
        next = m_pListWidget->item(count - 2);
        if (next == current)
            next = m_pListWidget->item(count - 1);
    }
    QWidget* button = m_pListWidget->itemWidget(current);
    {
        // The list moves its current entry while the item goes; the entry to
        // show is chosen above.
        const QSignalBlocker block(m_pListWidget);
        m_pListWidget->removeItemWidget(current);
        delete current;
    }
    if (button)
        button->deleteLater();
    if (next) {
        m_pListWidget->setCurrentItem(next);
        // Called directly because next may already have become current while the signals were
        // blocked, and setCurrentItem then sends none. If it does send one, the second run just
        // shows the same entry again.
        onChangeListIndex();
    } else {
        m_pListWidget->setCurrentItem(nullptr);
        m_pCeilWidget->resetCeils(-1, -1, {}, {});
    }
    if (m_pListWidget->count() < kMostLayouts)
        m_pAddBtn->setEnabled(true);
}

void VeskCustomRenderLayout::onSaveClicked()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    QList<QPair<QString, QString>> layouts;
    // m_names gives the order in which the entries are handed over. The grid's size is not passed
    // on; the loader gets it back from the cell text.
    for (const QString& name : qAsConst(m_names)) {
        if (m_cellsByName.contains(name))
            layouts.append(qMakePair(name, CustomMultiSquare::toCeilInfos(m_cellsByName.value(name))));
    }
    cfg->SetCustomLayout(layouts);
    accept();
}
