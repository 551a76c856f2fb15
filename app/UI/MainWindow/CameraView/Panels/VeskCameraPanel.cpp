/*
 * Provides the table shared by the camera panels, one row per camera, with an optional chooser of
 * columns. The camera identifier stored in column 0 is the key: matchRow finds the row by it for
 * adding, filling and removing. Rows go away by themselves when the listener reports a removed
 * render widget. A derived constructor calls initWindow and initTable first, then sets titles and
 * builds its layout; changes of width and visibility come after that.
 */
#include "VeskCameraPanel.h"

#include "VeskViewSkin.h"

#include <QCameraBasicTask.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>

#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSortHeaderView.h>
#include <skinkit/CustomTableWidget.h>
#include <skinkit/CustomTitleBar.h>

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidgetItem>
#include <QVBoxLayout>

namespace {

// Boxes 0 to 8 of the chooser stand for columns 1 to 9, and box 9 for all of them. Column 0, the
// camera name, has no box and stays visible.
constexpr int kChooserColumns = 9;
constexpr int kAllBox = 9;
constexpr Qt::Alignment kCellAlignment = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

VeskCameraPanel::VeskCameraPanel(QWidget* parent, int columns)
    : CustomMainWindow(parent)
    , m_nColumns(columns)
{
    // Created before the panel registers as a listener, because notify leads to code that uses the
    // table.
    m_pTableWidget = new CustomTableWidget(this);
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
}

VeskCameraPanel::~VeskCameraPanel()
{
    // Ends the registration made in the constructor, so that no event is sent to a destroyed
    // panel.
    VeskListenTools::instance()->removeListener(this);
}

void VeskCameraPanel::initWindow(const QString& title, const QSize& size)
{
    if (CustomTitleBar* bar = cTitleBar()) {
        bar->cSetTitleControls(CustomTitleBar::CloseBtn);
        bar->cSetTitleText(title);
    }
    cSetStrechEdges(StrechLeft | StrechRight | StrechBottom | StrechLeftBottom | StrechRightBottom);
    cEnableDefualtShadow();
    cSetWindowLever(TopLever);
    resize(size);
}

void VeskCameraPanel::initTable(QAbstractItemView::SelectionMode selection)
{
    auto* header = new CustomSortHeaderView(m_pTableWidget);
    m_pTableWidget->setHorizontalHeader(header);
    m_pTableWidget->connetSectionResized(true);
    header->setFixedHeight(34);
    header->setDefaultAlignment(kCellAlignment);
    m_pTableWidget->setSelectionMode(selection);
    m_pTableWidget->setShowGrid(true);
    m_pTableWidget->setAlternatingRowColors(true);
    // Has to precede setHeaderTitles: QTableWidget sets labels only for columns that exist.
    m_pTableWidget->setColumnCount(m_nColumns);
    applyScrollBarStyle();
}

void VeskCameraPanel::applyScrollBarStyle()
{
    const QString style = Custom::styleSheet(Custom::CustomScrollBar);
    m_pTableWidget->horizontalScrollBar()->setStyleSheet(style);
    m_pTableWidget->verticalScrollBar()->setStyleSheet(style);
}

void VeskCameraPanel::customEvent(QEvent* event)
{
    // The scroll bars hold a style sheet text fetched earlier, so a new skin shows on them only
    // after it is fetched and set again.
    if (event->type() == ChangeSkinEvent::EventType)
        applyScrollBarStyle();
    CustomMainWindow::customEvent(event);
}

void VeskCameraPanel::setHeaderTitles(const QStringList& titles)
{
    m_pTableWidget->setHorizontalHeaderLabels(titles);
    for (int column = 0; column < titles.size(); ++column) {
        // The tool tip gives the whole title when the column is too narrow for it.
        if (QTableWidgetItem* item = m_pTableWidget->horizontalHeaderItem(column))
            item->setToolTip(titles.at(column));
    }
}

int VeskCameraPanel::matchRow(qint64 id) const
{
    // Identifiers are 64-bit: compared whole, never cut to int.
    for (int row = 0; row < m_pTableWidget->rowCount(); ++row) {
        const QTableWidgetItem* item = m_pTableWidget->item(row, 0);
        if (item && item->data(kCameraIdRole).toLongLong() == id)
            return row;
    }
    return -1;
}

void VeskCameraPanel::notify(int event, void* data)
{
    // The data of this event points to the camera identifier as a long. The call is virtual, so a
    // derived panel can tidy up its own widgets too.
    if (event == VESK_EVENT_RENDER_WIDGET_REMOVE && data)
        removeCameraRow(*static_cast<long*>(data));
}

void VeskCameraPanel::addCameraRow(long id)
{
    QTaskManager* registry = QTaskManager::Instance();
    if (!registry)
        return;
    const QTaskManager::TaskRef task = registry->GetTaskRefByID(id, false, false);
    // A camera without a task, or one that already has a row, adds nothing. The virtual call lets
    // a derived panel put more into the new row.
    if (task && matchRow(id) < 0)
        addNamedCameraRow(id, task->_GetCameraName());
}

void VeskCameraPanel::addNamedCameraRow(long id, const QString& name)
{
    appendCameraRow(id, name);
}

// Adds a row at the end and returns its number, or -1 when the camera has one already. The number
// holds only until a row above is removed, so callers should use it at once and go through
// matchRow later.
int VeskCameraPanel::appendCameraRow(long id, const QString& name)
{
    if (matchRow(id) >= 0)
        return -1;
    const int row = m_pTableWidget->rowCount();
    m_pTableWidget->insertRow(row);
    for (int column = 0; column < m_nColumns; ++column) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(int(kCellAlignment));
        if (column == 0) {
            item->setText(name);
            // Stored as the 64-bit type matchRow reads back, as the size of long depends on the
            // platform.
            item->setData(kCameraIdRole, qlonglong(id));
        }
        m_pTableWidget->setItem(row, column, item);
    }
    m_pTableWidget->setRowHeight(row, kRowHeight);
    return row;
}

void VeskCameraPanel::removeCameraRow(long id)
{
    const int row = matchRow(id);
    if (row >= 0)
        m_pTableWidget->removeRow(row);
}

void VeskCameraPanel::setData(long id, int column, const QString& text)
{
    const int row = matchRow(id);
    // Data for a camera whose row is gone, or for a column out of range, is dropped silently.
    if (row < 0 || column < 0 || column >= m_pTableWidget->columnCount())
        return;
    QTableWidgetItem* item = m_pTableWidget->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(int(kCellAlignment));
        m_pTableWidget->setItem(row, column, item);
    }
    item->setText(text);
}

// Gives each column its width and the last visible one the spare room. The array needs an entry
// for every column, hidden ones included. With 182 and 150 visible and a room of 900, the sum is
// 332 and the last column gets 150 + 900 - 332 = 718. A sum above the room changes nothing, and
// the table scrolls.
void VeskCameraPanel::resetColumnWidths(const int* widths)
{
    QHeaderView* header = m_pTableWidget->horizontalHeader();
    // Hidden columns are set too: the header remembers the width and uses it once the column is
    // shown.
    for (int column = 0; column < m_nColumns; ++column)
        m_pTableWidget->setColumnWidth(column, widths[column]);
    int sum = 0;
    int last = -1;
    for (int column = 0; column < m_nColumns; ++column) {
        if (m_pTableWidget->isColumnHidden(column))
            continue;
        // Also undoes the Fixed mode of the column that was last before.
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        sum += widths[column];
        last = column;
    }
    // Either no column is visible or only the camera name, which keeps its own width.
    if (last <= 0)
        return;
    header->setSectionResizeMode(last, QHeaderView::Fixed);
    // The room inside the table's frame, so that no horizontal scroll bar
    // appears for the filled width.
    const int room = m_pTableWidget->maximumViewportSize().width();
    if (sum < room)
        m_pTableWidget->setColumnWidth(last, widths[last] + room - sum);
}

void VeskCameraPanel::applyColumnMask(int mask)
{
    // Bit 0 belongs to column 1. A mask of 5, binary 101, leaves columns 1 and 3 as they are and
    // hides 2 and 4 onwards; 511 hides none. A set bit does not show a column that is already
    // hidden.
    for (int column = 1; column <= kChooserColumns && column < m_nColumns; ++column) {
        if (!(mask & (1 << (column - 1))))
            m_pTableWidget->setColumnHidden(column, true);
    }
}

void VeskCameraPanel::selectColumns(int index, bool checked)
{
    // Index 0 switches column 1; an index outside 0 to 9 is ignored.
    if (index >= 0 && index < kChooserColumns) {
        m_pTableWidget->setColumnHidden(index + 1, !checked);
    } else if (index == kAllBox) {
        for (int column = 1; column <= kChooserColumns; ++column)
            m_pTableWidget->setColumnHidden(column, !checked);
    }
}

void VeskCameraPanel::watchTableResize()
{
    // Only panels that call this get onTableResized. The table can change size after the panel
    // itself, when the layout runs.
    m_pTableWidget->installEventFilter(this);
}

bool VeskCameraPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pTableWidget && event->type() == QEvent::Resize)
        onTableResized();
    return CustomMainWindow::eventFilter(watched, event);
}

CustomPushButton* VeskCameraPanel::makeChooserButton()
{
    auto* button = new CustomPushButton(this, CustomPushButton::GrayWhite);
    button->cSetControlClickEvent(true);
    button->setFixedSize(28, 26);
    button->cSetBorderColor(QStringLiteral("DB_COLOR_CommonColor_PushButton_Bottom_Border"), Custom::Bottom);
    VeskViewSkin::setPictures(button, QStringLiteral(":/Vesk/btn/ic_more_normal.png"),
        QStringLiteral(":/Vesk/btn/ic_more_click.png"), QStringLiteral(":/Vesk/btn/ic_more_click.png"),
        QStringLiteral(":/Vesk/btn/ic_more_disable.png"));
    return button;
}

void VeskCameraPanel::buildChooserLayout(CustomPushButton* button)
{
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(20, 0, 20, 22);
    layout->setSpacing(0);
    m_pTopLayout = new QHBoxLayout;
    m_pTopLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch before the button pushes it to the right edge.
    m_pTopLayout->addStretch();
    m_pTopLayout->addWidget(button);
    layout->addSpacing(17);
    layout->addLayout(m_pTopLayout);
    layout->addSpacing(17);
    m_pTableLayout = new QGridLayout;
    m_pTableLayout->setContentsMargins(0, 0, 0, 0);
    m_pTableLayout->setSpacing(0);
    m_pTableLayout->addWidget(m_pTableWidget);
    layout->addLayout(m_pTableLayout);
    cSetCentralWidget(central);
}

void VeskCameraPanel::toggleChooser(CustomPushButton* button, CustomMainWindow* chooser)
{
    if (!button || !chooser)
        return;
    if (chooser->isVisible()) {
        chooser->hide();
        return;
    }
    QPoint pos = button->mapToGlobal(QPoint(0, button->height() - 1)) + QPoint(0, 2);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    // If the chooser would run past the screen's right edge, its right edge is lined up with the
    // button's. With the button at 1850, 28 wide, a chooser of 197 and a screen of 1920, 2047 is
    // too far, so it moves to 1878 - 197 = 1681.
    if (screenWidth < pos.x() + chooser->width())
        pos.setX(button->mapToGlobal(QPoint(button->width(), 0)).x() - chooser->width());
    chooser->move(pos);
    chooser->cPopup();
}
