// The cell grid and its cell frames: frames and layout passes, current cell,
// hit test, full geometry, clicks and double clicks, painting of empty
// frames, and the exchange of cells through drag events.
#include <QApplication>
#include <QDateTime>
#include <QDrag>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

#include "TempDataRoot.h"
#include "skinkit/CustomBackgroundWidget.h"
#include "skinkit/CustomMultiSquare.h"
#include "skinkit/CustomPrivate.h"

using Cell = CustomMultiSquare::CeilIndex;

// Stands at global scope like CustomMultiSquare itself: googletest finds it through
// argument-dependent lookup, which does not search the unnamed namespace below.
void PrintTo(const CustomMultiSquare::CeilIndex& c, std::ostream* os)
{
    *os << "(" << c.row << "," << c.column << "," << c.lastRow << "," << c.lastColumn << ")";
}

namespace {

// The program sets its double-click interval once the application exists;
// the frames must see this value, not what Qt reported before.
constexpr int kDoubleClickInterval = 150;
// How long a checked frame with a client holds back a click, in case a double click follows: 150 +
// 200 = 350 milliseconds.
constexpr int kSingleClickDelay = kDoubleClickInterval + 200;

// googletest calls SetUp() at the start of the test run, so the interval is set later than
// anything read during static initialisation.
class ClickIntervalEnvironment : public ::testing::Environment {
public:
    void SetUp() override { QApplication::setDoubleClickInterval(kDoubleClickInterval); }
};
// The variable exists so that the registration runs before main(). googletest takes ownership of
// the environment and deletes it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ClickIntervalEnvironment);

// Records the hooks and can refuse a drag or paint the drag image itself.
class RecordingGrid : public CustomMultiSquare {
public:
    // One finished drag. The two cells are equal when the frame was dropped on itself or the drag
    // was cancelled, and the second is invalid when the drop hit no cell.
    struct Exchange {
        Cell from;
        Cell to;
    };

    // Returning true lets the click go on: for a frame that is not yet checked, the grid then asks
    // doBeforeCheckCellMousePress() and selects the cell.
    bool doMouseSingleClicked(QWidget* client, const QPoint& pos) override
    {
        calls << QStringLiteral("single");
        clients << client;
        positions << pos;
        return true;
    }
    // Called after the single click hook and before the selection. Returning true allows the frame
    // to become the current one.
    bool doBeforeCheckCellMousePress(QWidget* client, const QPoint&) override
    {
        calls << QStringLiteral("check");
        clients << client;
        return true;
    }
    void doMouseDoubleClick(QWidget* client) override
    {
        calls << QStringLiteral("double");
        clients << client;
    }
    void doAfterExchangeCell(Cell from, Cell to) override { exchanges.append({ from, to }); }
    // The result decides whether the drag runs at all, while painted says who made the drag image.
    // The painter lives in its own block, so it has finished with the image before the grid uses
    // it.
    bool doBeforeExchangeCell(Cell from, QPaintDevice* image, bool& painted) override
    {
        calls << QStringLiteral("before-exchange");
        dragFrom = from;
        if (paintImage) {
            QPainter painter(image);
            painter.fillRect(0, 0, image->width(), image->height(), Qt::magenta);
            painted = true;
        }
        return !refuseDrag;
    }

    // The lists grow at different rates: the drag hook adds a call but no client, and only the
    // single click adds a position. Equal indexes therefore match only as long as the same hooks
    // have run.
    QStringList calls;
    QList<QWidget*> clients;
    QList<QPoint> positions;
    QList<Exchange> exchanges;
    Cell dragFrom;
    bool refuseDrag = false;
    bool paintImage = false;
};

// Includes hidden frames. Those of an earlier layout stay children of the grid until they are
// deleted, so this count can exceed the number of cells.
QList<CustomBackgroundWidget*> allFrames(const QWidget& grid)
{
    return grid.findChildren<CustomBackgroundWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// Leaves out frames that are hidden themselves, whether or not the grid is on screen. A frame
// hidden by a new layout, a drag or a full-size client drops out.
QList<CustomBackgroundWidget*> shownFrames(const QWidget& grid)
{
    QList<CustomBackgroundWidget*> shown;
    for (CustomBackgroundWidget* f : allFrames(grid)) {
        if (!f->isHidden())
            shown << f;
    }
    return shown;
}

// Gives null if the client sits in something other than a frame or has no parent. The client
// itself must not be null.
CustomBackgroundWidget* frameOf(QWidget* client)
{
    return qobject_cast<CustomBackgroundWidget*>(client->parentWidget());
}

// Installs a layout in the calling order the grid expects and gives every
// cell a client, in cell order.
QList<QWidget*> install(CustomMultiSquare& grid, const QString& layout, int space = 0)
{
    // The spacing comes first, because the layout pass at the end of the reset already uses it.
    grid.cSetAttributeValue(QStringLiteral("CeilSpace"), QString::number(space));
    grid.beginResetFrame();
    grid.setCeilsInfo(layout);
    grid.endResetFrame(true);
    grid.setAllCellWidgetVisible(true);
    QList<QWidget*> clients;
    // Clients are added in the order of ceilIndexs(), so both lists share their indexes. The tests
    // rely on this: in the plain 2 by 2 layout client 3 belongs to cell (1,1).
    for (const Cell& cell : grid.ceilIndexs()) {
        auto* client = new QWidget;
        client->setObjectName(QStringLiteral("client %1,%2").arg(cell.row).arg(cell.column));
        EXPECT_TRUE(grid.setCentralWidget(cell, client));
        clients << client;
    }
    return clients;
}

// In this layout clients 0 to 3 are the cells (0,0), (0,1), (1,0) and (1,1). In the next one
// client 0 spans the top row, and clients 1 and 2 lie below it.
const QString k2x2 = QStringLiteral("2;2;(0,0,0,0)*(0,1,0,1)*(1,0,1,0)*(1,1,1,1)*");
const QString kSpanTop = QStringLiteral("2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*");

// Looks through hidden frames as well, so a check left behind on a frame of an earlier layout
// would be found. With several checked frames it reports the first in child order.
QWidget* firstChecked(const QWidget& grid)
{
    for (CustomBackgroundWidget* f : allFrames(grid)) {
        if (f->isChecked())
            return f;
    }
    return nullptr;
}

// Sends a release without a press. Clicks are reported on release, and a press high up on a
// checked frame would start a drag.
void release(QWidget* widget, Qt::MouseButton button, const QPoint& pos)
{
    QMouseEvent event(QEvent::MouseButtonRelease, pos, widget->mapToGlobal(pos), button, Qt::NoButton, {});
    QApplication::sendEvent(widget, &event);
}

// Follows Qt's convention that a release no longer lists its button among the held ones, while a
// press and a double click do.
void send(QWidget* widget, QEvent::Type type, const QPoint& pos)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton, held, {});
    QApplication::sendEvent(widget, &event);
}

// A grid shown as its own window, so that global positions mean something.
struct ShownGrid {
    // The grid is placed away from the screen corner, so local and global coordinates differ and a
    // missing conversion shows up in the results.
    explicit ShownGrid(const QSize& size)
    {
        grid.setGeometry(QRect(QPoint(120, 90), size));
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    RecordingGrid grid;
};

} // namespace

// ---- frames and layout passes -------------------------------------------------

TEST(CellGrid, NewGridHasNoLayoutAndBuildsNothing)
{
    CustomMultiSquare grid;
    // A count of -1 means that no layout was set, unlike 0. Ending a reset in this state builds no
    // frames and needs no matching begin.
    EXPECT_EQ(grid.rowCount(), -1);
    EXPECT_EQ(grid.columnCount(), -1);
    EXPECT_TRUE(grid.ceilIndexs().isEmpty());
    grid.endResetFrame(true);
    EXPECT_TRUE(allFrames(grid).isEmpty());
    // Drag events for an exchange of cells go to the grid and not to the frames, so the grid has
    // to accept drops from the start.
    EXPECT_TRUE(grid.acceptDrops());
    EXPECT_EQ(grid.cClassName(), QStringLiteral("CustomMultiSquare"));
}

TEST(CellGrid, FramesOfSingleCellsTakeClientsOnlyForListedCells)
{
    CustomMultiSquare grid;
    grid.resize(100, 50);
    grid.setRowAndColumn(2, 2);
    EXPECT_TRUE(allFrames(grid).isEmpty()) << "setting the counts builds no frame";
    grid.endResetFrame(true);
    ASSERT_EQ(allFrames(grid).size(), 4);
    auto* client = new QWidget;
    // The ends of -1 turn into (0,0,0,0), which is the listed cell. Its frame takes half of 100
    // and half of 50 pixels.
    EXPECT_TRUE(grid.setCentralWidget(Cell(0, 0, -1, -1), client));
    ASSERT_NE(frameOf(client), nullptr);
    EXPECT_EQ(frameOf(client)->geometry(), QRect(0, 0, 50, 25));
    EXPECT_EQ(frameOf(client)->mainCentralWidget(), client);
    EXPECT_EQ(frameOf(client)->cParentClassName(), QStringLiteral("CustomMultiSquare"));
    // This widget is a child of the grid but sits in no frame, so removing it finds nothing. The
    // cell (0,0,1,1) shares its corner with a frame, but the whole index has to match.
    auto* other = new QWidget(&grid);
    EXPECT_FALSE(grid.setCentralWidget(Cell(0, 0, 1, 1), other));
    EXPECT_FALSE(grid.removeCentralWidget(Cell(0, 0, 1, 1)));
    EXPECT_FALSE(grid.removeCentralWidget(static_cast<QWidget*>(nullptr)));
    EXPECT_FALSE(grid.removeCentralWidget(other));
    EXPECT_TRUE(grid.currentCeilInfo().isEmpty()) << "the counts leave the layout text alone";
}

TEST(CellGrid, LayoutPassGeometry)
{
    // With spacing 2, three columns share 100 - 3 * 4 = 88 pixels, 29 each, and start at 2, 35 and
    // 68. The last takes what is left, 100 - 68 - 2 = 30. A cell over two columns also covers the
    // margins between them: 29 + 4 + 29 = 62. An end before its start gives width 0.
    const struct {
        const char* layout;
        int space;
        QSize size;
        Cell cell;
        QRect rect;
    } cases[] = {
        // Margins of s around every cell; the last column and row take what
        // the division left over.
        { "2;3;", 2, { 100, 50 }, Cell(0, 0), { 2, 2, 29, 21 } },
        { "2;3;", 2, { 100, 50 }, Cell(0, 1), { 35, 2, 29, 21 } },
        { "2;3;", 2, { 100, 50 }, Cell(0, 2), { 68, 2, 30, 21 } },
        { "2;3;", 2, { 100, 50 }, Cell(1, 2), { 68, 27, 30, 21 } },
        { "2;3;(0,0,0,0)*(0,1,0,1)*(0,2,0,2)*(1,0,1,1)*(1,2,1,2)*", 2, { 100, 50 }, Cell(1, 0, 1, 1),
            { 2, 27, 62, 21 } },
        { "2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*", 0, { 101, 51 }, Cell(0, 0, 0, 1), { 0, 0, 101, 25 } },
        { "2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*", 0, { 101, 51 }, Cell(1, 1), { 50, 25, 51, 26 } },
        // Cells far outside the counts and absurd spacings are cut to what a
        // widget takes instead of overflowing.
        { "2;2;(0,0,0,0)*(1000000000,0,1000000000,0)*", 2, { 100, 50 }, Cell(1000000000, 0),
            { 2, QWIDGETSIZE_MAX, 46, 21 } },
        { "2;2;(0,0,0,0)*(0,1,0,2000000000)*", 2, { 100, 50 }, Cell(0, 1, 0, 2000000000),
            { 52, 2, QWIDGETSIZE_MAX, 21 } },
        { "2;2;(-2000000000,-2000000000,-2000000000,-2000000000)*", 2, { 100, 50 },
            Cell(-2000000000, -2000000000, -2000000000, -2000000000),
            { -QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX, 46, 21 } },
        { "1;2;(0,1,0,-5)*", 0, { 100, 50 }, Cell(0, 1, 0, -5), { 50, 0, 0, 50 } },
        { "1;1;(0,0,0,0)*", 2000000000, { 100, 50 }, Cell(0, 0), { QWIDGETSIZE_MAX, QWIDGETSIZE_MAX, 0, 0 } },
        { "2147483647;2147483647;(2147483646,2147483646,2147483646,2147483646)*", 3, { 100, 50 },
            Cell(2147483646, 2147483646), { QWIDGETSIZE_MAX, QWIDGETSIZE_MAX, 0, 0 } },
    };
    for (const auto& c : cases) {
        CustomMultiSquare grid;
        grid.resize(c.size);
        const QString layout = QString::fromLatin1(c.layout);
        QList<QWidget*> clients;
        // This text serves as a marker: it lists no cells and would build no frames. These rows
        // get their single cells from setRowAndColumn() instead.
        if (layout == QLatin1String("2;3;")) {
            grid.cSetAttributeValue(QStringLiteral("CeilSpace"), QString::number(c.space));
            grid.setRowAndColumn(2, 3);
            grid.endResetFrame(true);
            for (const Cell& cell : grid.ceilIndexs()) {
                clients << new QWidget;
                grid.setCentralWidget(cell, clients.last());
            }
        } else {
            clients = install(grid, layout, c.space);
        }
        // Cells and clients share their indexes, so the place of the cell also finds its client.
        // The assertion after it stops a misspelt cell from reading the list at -1.
        const int at = grid.ceilIndexs().indexOf(c.cell);
        ASSERT_GE(at, 0) << c.layout;
        EXPECT_EQ(frameOf(clients.at(at))->geometry(), c.rect) << c.layout << " space " << c.space;
    }
}

TEST(CellGrid, SecondFrameBuildHidesTheEarlierFramesAndKeepsTheirClients)
{
    ShownGrid shown({ 100, 50 });
    CustomMultiSquare& grid = shown.grid;
    grid.beginResetFrame();
    grid.setRowAndColumn(2, 2);
    grid.endResetFrame(true);
    grid.setAllCellWidgetVisible(true);
    const QList<CustomBackgroundWidget*> earlier = allFrames(grid);
    ASSERT_EQ(earlier.size(), 4);
    // The guarded pointers turn null if the grid deletes a client, so the test can ask about them
    // after the deletions have run.
    QPointer<QWidget> kept = new QWidget;
    QPointer<QWidget> removed = new QWidget;
    grid.setCentralWidget(Cell(0, 0), kept);
    grid.setCentralWidget(Cell(0, 1), removed);
    // The frame is empty after this but keeps the widget as its child, which matters for the count
    // of surviving frames below.
    grid.removeCentralWidget(removed);

    // A second build without a clear in between.
    grid.endResetFrame(true);
    grid.setAllCellWidgetVisible(true);
    for (CustomBackgroundWidget* f : earlier)
        EXPECT_TRUE(f->isHidden());
    // The build makes four new frames even though the counts are unchanged. None of the earlier
    // ones is taken over.
    const QList<CustomBackgroundWidget*> shownNow = shownFrames(grid);
    ASSERT_EQ(shownNow.size(), 4);
    for (CustomBackgroundWidget* f : shownNow)
        EXPECT_FALSE(earlier.contains(f));
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->isVisible());

    // Frames that hold nothing of the caller's go; those that do stay.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Four new frames and two earlier ones. The frames of the bottom row never held a widget and
    // are deleted, while those of (0,0) and (0,1) still have a child.
    EXPECT_EQ(allFrames(grid).size(), 4 + 2);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(removed) << "a widget an emptied frame still holds survives too";
    // Moving the client into a frame that is shown makes it visible again, without a call to
    // show() by the caller.
    EXPECT_TRUE(grid.setCentralWidget(Cell(0, 0), kept));
    EXPECT_TRUE(kept->isVisible());
    EXPECT_TRUE(shownNow.contains(frameOf(kept)));
}

TEST(CellGrid, NewLayoutHidesOldFramesClientsSurviveAndTheLayoutTextStays)
{
    ShownGrid shown({ 100, 50 });
    CustomMultiSquare& grid = shown.grid;
    const QList<QWidget*> clients = install(grid, kSpanTop);
    const QList<CustomBackgroundWidget*> earlier = allFrames(grid);
    grid.setCurrentIndex(Cell(1, 1));

    grid.beginResetFrame();
    grid.setRowAndColumn(1, 2);
    grid.endResetFrame(true);
    grid.setAllCellWidgetVisible(true);
    for (CustomBackgroundWidget* f : earlier)
        EXPECT_TRUE(f->isHidden());
    // setRowAndColumn() changes the counts and the cells. The text of the last installed layout
    // and the current index stay, although (1,1) is no cell of a 1 by 2 grid.
    EXPECT_EQ(grid.currentCeilInfo(), kSpanTop);
    EXPECT_EQ(grid.currentIndex(), Cell(1, 1)) << "clearing keeps the current index";
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.columnCount(), 2);
    for (QWidget* client : clients)
        EXPECT_FALSE(client->isVisible());
    // This client belonged to the bottom right cell of the earlier layout and now goes into the
    // right half: 50 of 100 pixels wide and the full height of 50.
    EXPECT_TRUE(grid.setCentralWidget(Cell(0, 1), clients.at(2)));
    EXPECT_TRUE(clients.at(2)->isVisible());
    EXPECT_EQ(frameOf(clients.at(2))->geometry(), QRect(50, 0, 50, 50));
    // The frame it left forgot it: removing it by pointer empties the new frame.
    CustomBackgroundWidget* holder = frameOf(clients.at(2));
    EXPECT_TRUE(grid.removeCentralWidget(clients.at(2)));
    EXPECT_EQ(holder->mainCentralWidget(), nullptr);
}

TEST(CellGrid, ClientMovedBetweenFramesBelongsToTheNewOneOnly)
{
    CustomMultiSquare grid;
    grid.resize(100, 50);
    const QList<QWidget*> clients = install(grid, k2x2);
    QWidget* moved = clients.first();
    CustomBackgroundWidget* left = frameOf(moved);
    EXPECT_TRUE(grid.setCentralWidget(Cell(1, 1), moved));
    CustomBackgroundWidget* now = frameOf(moved);
    ASSERT_NE(left, now);
    // The frame that lost its client must report none. Otherwise the removal by pointer below
    // could stop at this frame and leave the new one filled.
    EXPECT_EQ(left->mainCentralWidget(), nullptr);
    EXPECT_TRUE(grid.removeCentralWidget(moved));
    EXPECT_EQ(now->mainCentralWidget(), nullptr);
    EXPECT_EQ(moved->parentWidget(), now) << "an emptied frame keeps its old client as a child";

    // A client its owner deletes reads as an empty frame.
    QWidget* doomed = clients.at(1);
    CustomBackgroundWidget* holder = frameOf(doomed);
    // The client is deleted directly, without telling the grid, so its frame has to notice the
    // loss by itself.
    delete doomed;
    EXPECT_EQ(holder->mainCentralWidget(), nullptr);
    // Removing by cell succeeds as soon as the cell has a frame, even an empty one. Removing by
    // pointer needs a frame that holds that widget.
    EXPECT_TRUE(grid.removeCentralWidget(Cell(0, 1)));
}

TEST(CellGrid, ResizeBetweenBeginAndEndLaysOutOnceAtTheEnd)
{
    ShownGrid shown({ 100, 50 });
    CustomMultiSquare& grid = shown.grid;
    const QList<QWidget*> clients = install(grid, k2x2);
    CustomBackgroundWidget* last = frameOf(clients.last());
    EXPECT_EQ(last->geometry(), QRect(50, 25, 50, 25));
    // From here until the end of the reset a resize changes the grid but leaves the frames where
    // they are.
    grid.beginResetFrame();
    grid.resize(200, 100);
    EXPECT_EQ(last->geometry(), QRect(50, 25, 50, 25));
    // With false the existing frames are kept and only laid out again, now for 200 by 100: the
    // last cell starts at (100,50).
    grid.endResetFrame(false);
    EXPECT_EQ(last->geometry(), QRect(100, 50, 100, 50));
    // Resizes to a new size lay out; the same size again costs nothing.
    grid.resize(120, 60);
    EXPECT_EQ(last->geometry(), QRect(60, 30, 60, 30));
}

// ---- current cell and checks --------------------------------------------------

TEST(CellGrid, CurrentIndexAndChecks)
{
    // An index outside the counts, such as (2,0) or one with column -1, is replaced by the invalid
    // index and not cut to the nearest cell.
    const struct {
        Cell set;
        Cell current;
        int checkedClient; // index of the client whose frame is checked, -1 none
    } cases[] = {
        // No frame has the corner (0, 1): the index is kept, nothing checked.
        { Cell(0, 1, -1, -1), Cell(0, 1, 0, 1), -1 },
        // A corner finds the spanning frame; the index keeps the given span.
        { Cell(0, 0, -1, -1), Cell(0, 0, 0, 0), 0 },
        { Cell(1, 1), Cell(1, 1), 2 },
        { Cell(2, 0), Cell(), -1 },
        { Cell(0, -1), Cell(), -1 },
    };
    for (const auto& c : cases) {
        CustomMultiSquare grid;
        grid.resize(100, 50);
        const QList<QWidget*> clients = install(grid, kSpanTop);
        // Another cell is current and checked first, so the rows that expect no checked frame also
        // prove that the old check was taken away.
        grid.setCurrentIndex(Cell(1, 0));
        grid.setCurrentIndex(c.set);
        EXPECT_EQ(grid.currentIndex(), c.current);
        EXPECT_EQ(firstChecked(grid), c.checkedClient < 0 ? nullptr : frameOf(clients.at(c.checkedClient)));
    }
}

TEST(CellGrid, SettingTheClientOfTheCurrentCellUnchecksItUntilChecksAreApplied)
{
    CustomMultiSquare grid;
    grid.resize(100, 50);
    const QList<QWidget*> clients = install(grid, k2x2);
    grid.setCurrentIndex(Cell(0, 1));
    ASSERT_EQ(firstChecked(grid), frameOf(clients.at(1)));
    auto* replacement = new QWidget;
    // A new client leaves its frame unchecked, although the cell is still the current one.
    grid.setCentralWidget(Cell(0, 1), replacement);
    EXPECT_EQ(firstChecked(grid), nullptr);
    // Switching the checked look off and on makes the grid apply the current index to its frames
    // again, and this brings the check back.
    grid.setShowBackgroundRect(false);
    grid.setShowBackgroundRect(true);
    EXPECT_EQ(firstChecked(grid), frameOf(replacement));
}

TEST(CellGrid, ClickSelectsAnUncheckedFrameAtOnce)
{
    ShownGrid shown({ 100, 50 });
    RecordingGrid& grid = shown.grid;
    const QList<QWidget*> clients = install(grid, kSpanTop);
    grid.setCurrentIndex(Cell(1, 0));
    CustomBackgroundWidget* top = frameOf(clients.at(0));
    // The frame is not checked yet, so both hooks have run when this call returns and no waiting
    // is needed.
    release(top, Qt::LeftButton, QPoint(20, 15));
    EXPECT_EQ(grid.calls, QStringList({ "single", "check" }));
    EXPECT_EQ(grid.clients, QList<QWidget*>({ clients.at(0), clients.at(0) }));
    // The hook gets the position in global coordinates, while the release was sent in those of the
    // frame.
    EXPECT_EQ(grid.positions.value(0), top->mapToGlobal(QPoint(20, 15)));
    // The click lands in the left half, yet the index covers both columns, because it is taken
    // from the frame and not from the point.
    EXPECT_EQ(grid.currentIndex(), Cell(0, 0, 0, 1)) << "the frame's cell with its full span";
    EXPECT_TRUE(top->isChecked());

    // On the checked frame of a client the click waits for a double click.
    grid.calls.clear();
    release(top, Qt::LeftButton, QPoint(20, 15));
    EXPECT_TRUE(grid.calls.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grid.calls.isEmpty(); }, 5000));
    EXPECT_EQ(grid.calls, QStringList({ "single" })) << "an already checked frame is not checked again";
}

namespace {

// Installs a one-cell layout from inside the click hook, as a subclass may.
class RelayoutGrid : public RecordingGrid {
public:
    // Replaces the layout while the clicked frame is still reporting its click. When this returns
    // the grid has forgotten that frame, so it must neither ask the check hook about it nor select
    // it.
    bool doMouseSingleClicked(QWidget* client, const QPoint& pos) override
    {
        RecordingGrid::doMouseSingleClicked(client, pos);
        beginResetFrame();
        setRowAndColumn(1, 1);
        endResetFrame(true);
        setAllCellWidgetVisible(true);
        return true;
    }
};

} // namespace

TEST(CellGrid, LayoutInstalledFromAClickHookLeavesNoStaleFrame)
{
    RelayoutGrid grid;
    grid.resize(100, 50);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setRowAndColumn(2, 2);
    grid.endResetFrame(true);
    grid.setAllCellWidgetVisible(true);
    // The last frame belongs to cell (1,1), which does not exist in the one-cell layout that the
    // hook installs.
    QPointer<CustomBackgroundWidget> clicked = shownFrames(grid).last();
    release(clicked, Qt::LeftButton, QPoint(5, 5));
    EXPECT_EQ(grid.calls, QStringList({ "single" })) << "the forgotten frame selects nothing";
    // The clicked frame cannot be deleted at once, as its own signal is still running. This
    // carries out the pending deletion before the guarded pointer is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(clicked) << "empty forgotten frames go";
    EXPECT_EQ(allFrames(grid).size(), 1);
    // Applies the checks to every frame the grid still knows, which would touch the deleted one if
    // the grid had kept it.
    grid.setShowBackgroundRect(false);
    grid.setShowBackgroundRect(true);
    grid.setCurrentIndex(Cell(0, 0));
    EXPECT_EQ(firstChecked(grid), shownFrames(grid).first());
}

TEST(CellGrid, WithoutCheckedLookEveryClickIsReportedAtOnceAndSelectsAgain)
{
    ShownGrid shown({ 100, 50 });
    RecordingGrid& grid = shown.grid;
    const QList<QWidget*> clients = install(grid, k2x2);
    // Without the checked look no frame counts as checked. Clicks are then not held back for a
    // double click, and each one runs through both hooks again.
    grid.setShowBackgroundRect(false);
    CustomBackgroundWidget* frame = frameOf(clients.at(3));
    release(frame, Qt::LeftButton, QPoint(10, 10));
    release(frame, Qt::LeftButton, QPoint(10, 10));
    EXPECT_EQ(grid.calls, QStringList({ "single", "check", "single", "check" }));
    EXPECT_EQ(firstChecked(grid), nullptr);
    // The current index follows the click even though no frame shows it. Switching the look on
    // again makes the check appear there.
    EXPECT_EQ(grid.currentIndex(), Cell(1, 1));
    grid.setShowBackgroundRect(true);
    EXPECT_EQ(firstChecked(grid), frame);
}

TEST(CellGrid, DoubleClickReachesTheHookWithTheClient)
{
    ShownGrid shown({ 100, 50 });
    RecordingGrid& grid = shown.grid;
    const QList<QWidget*> clients = install(grid, k2x2);
    // The double click event is sent on its own. The checks ask whether the hook ran with this
    // client and leave room for other calls beside it.
    send(frameOf(clients.at(2)), QEvent::MouseButtonDblClick, QPoint(30, 20));
    EXPECT_TRUE(grid.calls.contains(QStringLiteral("double")));
    EXPECT_TRUE(grid.clients.contains(clients.at(2)));
}

// ---- hit test ----------------------------------------------------------------

TEST(CellGrid, IndexOfFindsTheFrameUnderAGlobalPoint)
{
    ShownGrid shown({ 100, 50 });
    CustomMultiSquare& grid = shown.grid;
    // This text lists no cells, so the call sets the spacing of 2 and returns no clients. The
    // frames come from the lines after it.
    const QList<QWidget*> clients = install(grid, QStringLiteral("2;3;"), 2);
    grid.setRowAndColumn(2, 3);
    grid.endResetFrame(true);
    grid.setAllCellWidgetVisible(true);
    // The first row of frames covers x 2 to 30, 35 to 63 and 68 to 97, and y 2 to 22. A hit
    // reaches one pixel past the right and bottom edges, so x 31 and y 23 still count, and x 32
    // and y 24 do not.
    const struct {
        QPoint local;
        Cell expected;
    } cases[] = {
        { { 0, 10 }, Cell() }, // the grid's left border line
        { { 10, 0 }, Cell() }, // its top line
        { { 100, 10 }, Cell() },
        { { 10, 10 }, Cell(0, 0) },
        { { 31, 10 }, Cell(0, 0) }, // the pixel right after the frame's right edge
        { { 32, 10 }, Cell() }, // further into the gap
        { { 10, 23 }, Cell(0, 0) },
        { { 10, 24 }, Cell() },
        { { 40, 10 }, Cell(0, 1) },
        { { 98, 40 }, Cell(1, 2) },
        { { 99, 40 }, Cell() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.indexOf(grid.mapToGlobal(c.local)), c.expected) << c.local.x() << "," << c.local.y();
    Q_UNUSED(clients);
}

TEST(CellGrid, IndexOfSkipsHiddenFrames)
{
    ShownGrid shown({ 100, 50 });
    CustomMultiSquare& grid = shown.grid;
    const QList<QWidget*> clients = install(grid, k2x2);
    // The frame keeps its geometry while hidden, so the point still lies inside it. The hit test
    // has to look at the hidden state as well.
    frameOf(clients.first())->hide();
    EXPECT_EQ(grid.indexOf(grid.mapToGlobal(QPoint(10, 10))), Cell());
    EXPECT_EQ(grid.indexOf(grid.mapToGlobal(QPoint(60, 10))), Cell(0, 1));
}

// ---- full geometry -------------------------------------------------------------

TEST(CellGrid, FullGeometry)
{
    ShownGrid shown({ 100, 50 });
    CustomMultiSquare& grid = shown.grid;
    const QList<QWidget*> clients = install(grid, k2x2);
    QWidget* a = clients.at(0);
    QWidget* b = clients.at(3);
    // Asks three things at once: one frame is shown, it holds this client, and it covers the whole
    // grid. The size is that of the start, so it cannot be used after the resize below.
    auto onlyShown = [&](QWidget* client) {
        const QList<CustomBackgroundWidget*> frames = shownFrames(grid);
        return frames.size() == 1 && frames.first() == frameOf(client)
            && frameOf(client)->geometry() == QRect(0, 0, 100, 50);
    };
    grid.doFullGeometry(a, false);
    EXPECT_TRUE(onlyShown(a));
    grid.doFullGeometry(b, false);
    EXPECT_TRUE(onlyShown(a)) << "without force the full client stays";
    // With force the other client takes over directly, without going back to the normal layout in
    // between.
    grid.doFullGeometry(b, true);
    EXPECT_TRUE(onlyShown(b));
    // The client in full size follows the grid, so the layout pass must not put it back into its
    // cell.
    grid.resize(120, 60);
    EXPECT_EQ(frameOf(b)->geometry(), QRect(0, 0, 120, 60));
    // A null client ends the full size. All frames return and are laid out for the present 120 by
    // 60, not for the size at which the full view began.
    grid.doFullGeometry(nullptr, false);
    EXPECT_EQ(shownFrames(grid).size(), 4);
    EXPECT_EQ(frameOf(b)->geometry(), QRect(60, 30, 60, 30));
    EXPECT_EQ(frameOf(a)->geometry(), QRect(0, 0, 60, 30));
    // Ending it a second time changes nothing, even with force.
    grid.doFullGeometry(nullptr, true);
    EXPECT_EQ(shownFrames(grid).size(), 4);
}

TEST(CellGrid, StyleSelectorReachesEveryFrame)
{
    CustomMultiSquare grid;
    grid.resize(100, 50);
    const QList<QWidget*> clients = install(grid, k2x2);
    grid.cSetStyleSelector(QStringLiteral("Exhibit"));
    for (QWidget* client : clients)
        EXPECT_EQ(frameOf(client)->cStyleSelector(), QStringLiteral("Exhibit"));
    grid.setBackgroundRectColor(Cell(1, 1), QStringLiteral("#ff0000"));
    EXPECT_EQ(frameOf(clients.at(3))->cBorderColor(Custom::AllEdge).color(), QColor(Qt::red));
    EXPECT_EQ(frameOf(clients.at(3))->cBorderColor(Custom::Top).color(), QColor(Qt::red));
    // No frame has exactly this cell, so nothing is coloured. Sharing the corner (0,0) is not
    // enough.
    grid.setBackgroundRectColor(Cell(0, 0, 1, 1), QStringLiteral("#00ff00"));
    EXPECT_NE(frameOf(clients.at(0))->cBorderColor(Custom::AllEdge).color(), QColor(Qt::green));
}

// ---- cell frame ----------------------------------------------------------------

namespace {

// A frame on its own, without a grid. Nobody reacts to its signals, so the checked state given
// here stays the same while a test sends events.
struct Frame {
    explicit Frame(bool checked, bool withClient)
    {
        frame.InitData();
        frame.resize(120, 80);
        if (withClient)
            frame.setMainCentralWidget(new QWidget);
        frame.setChecked(checked);
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    CustomBackgroundWidget frame;
};

} // namespace

TEST(CellFrame, SingleClickDelayIsTheApplicationsDoubleClickIntervalPlus200)
{
    Frame f(true, true);
    QSignalSpy clicked(&f.frame, &CustomBackgroundWidget::singleClicked);
    // The clock starts before the release, so the measured time cannot be shorter than the real
    // delay.
    QElapsedTimer since;
    since.start();
    release(&f.frame, Qt::LeftButton, QPoint(40, 40));
    // Past what an interval read before the application existed would give.
    QTest::qWait(260);
    // At 260 milliseconds the plain interval of 150 is long over, but the full delay of 350 is
    // not.
    EXPECT_EQ(clicked.count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; }, 5000));
    // Leaves 20 milliseconds for a timer that fires early. Qt allows its coarse timers 5 percent,
    // which is 17.5 of 350.
    EXPECT_GE(since.elapsed(), kSingleClickDelay - 20);
    EXPECT_EQ(clicked.at(0).at(0).toPoint(), f.frame.mapToGlobal(QPoint(40, 40)));
}

TEST(CellFrame, PressOnTheTopStripOfACheckedFrameStartsADrag)
{
    // The strip is 27 pixels high: y 0 to 26 starts a drag and y 27 does not. The frame must also
    // be checked and the button the left one.
    const struct {
        bool checked;
        int y;
        Qt::MouseButton button;
        bool starts;
    } cases[] = {
        { true, 26, Qt::LeftButton, true },
        { true, 0, Qt::LeftButton, true },
        { true, 27, Qt::LeftButton, false },
        { false, 5, Qt::LeftButton, false },
        { true, 5, Qt::RightButton, false },
    };
    for (const auto& c : cases) {
        Frame f(c.checked, true);
        QSignalSpy drag(&f.frame, &CustomBackgroundWidget::startDragFrame);
        QTest::mousePress(&f.frame, c.button, {}, QPoint(30, c.y));
        QTest::mouseRelease(&f.frame, c.button, {}, QPoint(30, c.y));
        ASSERT_EQ(drag.count(), c.starts ? 1 : 0) << "y " << c.y << " checked " << c.checked;
        if (c.starts) {
            // The signal carries the global position of the press, from which the grid can go on
            // without knowing the frame's coordinates.
            EXPECT_EQ(drag.at(0).at(0).toPoint(), f.frame.mapToGlobal(QPoint(30, c.y)));
        }
    }
}

TEST(CellFrame, ReleaseReportsTheClickAtOnceOrAfterTheDelay)
{
    // The last two numbers are totals, so 1 and 1 mean that nothing follows the first click. Only
    // a checked frame with a client holds the click back, and buttons other than the left report
    // nothing.
    const struct {
        bool checked;
        bool client;
        Qt::MouseButton button;
        int atOnce;
        int later;
    } cases[] = {
        { false, true, Qt::LeftButton, 1, 1 },
        { true, false, Qt::LeftButton, 1, 1 },
        { true, true, Qt::LeftButton, 0, 1 },
        { false, true, Qt::RightButton, 0, 0 },
        { true, true, Qt::MiddleButton, 0, 0 },
    };
    for (const auto& c : cases) {
        Frame f(c.checked, c.client);
        QSignalSpy clicked(&f.frame, &CustomBackgroundWidget::singleClicked);
        release(&f.frame, c.button, QPoint(50, 50));
        EXPECT_EQ(clicked.count(), c.atOnce) << c.checked << c.client << c.button;
        if (c.later > c.atOnce) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == c.later; }, 5000));
        } else {
            QTest::qWait(20);
        }
        EXPECT_EQ(clicked.count(), c.later);
    }
}

TEST(CellFrame, DoubleClickDropsThePendingSingleClick)
{
    Frame f(true, true);
    QStringList order;
    QObject::connect(&f.frame, &CustomBackgroundWidget::singleClicked, [&] { order << "single"; });
    QObject::connect(&f.frame, &CustomBackgroundWidget::afterMouseDoubleClick, [&] { order << "double"; });
    const QPoint at(40, 50);
    // Sends the events in the order Qt delivers for a double click: press, release, double click,
    // release. At y 50 the press is below the strip that starts drags.
    send(&f.frame, QEvent::MouseButtonPress, at);
    send(&f.frame, QEvent::MouseButtonRelease, at);
    send(&f.frame, QEvent::MouseButtonDblClick, at);
    // The first release had started the delay. The double click stops it, so no single click is
    // reported ahead of it or together with it.
    EXPECT_EQ(order, QStringList({ "double" }));
    QElapsedTimer since;
    since.start();
    send(&f.frame, QEvent::MouseButtonRelease, at);
    // The release that ends the double click starts the delay again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 5000));
    EXPECT_EQ(order, QStringList({ "double", "single" }));
    EXPECT_GE(since.elapsed(), kSingleClickDelay - 20);
}

TEST(CellFrame, ClientWidgetFillsTheFrameAndIsHiddenWhenReplaced)
{
    CustomBackgroundWidget frame;
    frame.cSetBorderWidth(3, Custom::AllEdge);
    frame.InitData();
    frame.resize(100, 60);
    frame.show();
    // A CustomWidget and not a plain QWidget, because the frame hands its client a corner radius
    // of 8 and a plain widget has nowhere to keep one.
    auto* first = new CustomWidget;
    frame.setMainCentralWidget(first);
    EXPECT_EQ(first->cBorderRadius(Custom::RightBottom), 8);
    QApplication::processEvents();
    // Layouts normally work when their event arrives. This makes sure that the geometry is final
    // before it is read.
    frame.layout()->activate();
    // The border of 3 pixels is left free on each side: 100 - 6 = 94 and 60 - 6 = 54.
    EXPECT_EQ(first->geometry(), QRect(3, 3, 94, 54));
    EXPECT_TRUE(first->isVisible());
    // Passing null empties the frame and hides the client but does not delete it. It stays a child
    // and goes away with the frame.
    frame.setMainCentralWidget(nullptr);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), &frame);
    EXPECT_EQ(frame.mainCentralWidget(), nullptr);
}

namespace {

// The frame's own painting, without children, on a transparent image.
QImage paintOf(CustomBackgroundWidget& frame)
{
    QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The empty flags leave out the children and the window background, so a pixel that is still
    // transparent was not touched by the frame's own painting.
    frame.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Counts each pixel that is not fully transparent, so the soft edges of text count too. The area
// may reach past the image or miss it, in which case the result is 0.
int paintedPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(CellFrame, EmptyFramePaintsItsImageAndCaption)
{
    TempDataRoot root;
    const QString red = root.filePath("red.png");
    QImage square(10, 10, QImage::Format_ARGB32);
    square.fill(Qt::red);
    ASSERT_TRUE(square.save(red));
    const QString missing = root.filePath("missing.png");

    // The caption depends on an image path being set, not on the image being readable: without a
    // path nothing is painted, while a folder or a missing file gives the caption alone. With a
    // client neither is painted.
    const struct {
        QSize size;
        QString image;
        QString caption;
        bool client;
        bool imagePainted;
        bool captionPainted;
    } cases[] = {
        { { 120, 80 }, red, QString(), false, true, false },
        { { 120, 80 }, red, QStringLiteral("No camera"), false, true, true },
        { { 120, 80 }, QString(), QStringLiteral("No camera"), false, false, false },
        { { 120, 80 }, red, QStringLiteral("No camera"), true, false, false },
        // A missing image is 0 x 0: the caption starts 8 pixels below the
        // middle less 12, above the frame when it is 8 pixels high or less.
        { { 120, 8 }, missing, QStringLiteral("No camera"), false, false, false },
        { { 120, 9 }, missing, QStringLiteral("No camera"), false, false, true },
        { { 120, 80 }, root.path(), QStringLiteral("No camera"), false, false, true },
    };
    for (const auto& c : cases) {
        CustomBackgroundWidget frame;
        frame.InitData();
        frame.cSetFontColor(QStringLiteral("#00ff00"));
        frame.resize(c.size);
        if (c.client)
            frame.setMainCentralWidget(new QWidget);
        frame.setBackgroundInfo(c.image, c.caption);
        const QImage painted = paintOf(frame);
        const int h = c.size.height();
        const int w = c.size.width();
        const int ph = c.imagePainted ? 10 : 0;
        // For a height of 80 and an image of 10 this is 39 - 17 = 22, and left is 59 - 5 = 54.
        // With no image a height of 9 gives 4 - 12 = -8, so the caption starts at 0, and a height
        // of 8 gives -9, so it starts at -1 and is dropped.
        const int top = (h - 1) / 2 - (ph / 2 + 12);
        const int left = (w - 1) / 2 - ph / 2;
        const QRect imageRect(left, top, ph, ph);
        // The caption has 30 rows over the full width, starting 8 pixels below the image.
        const QRect captionRect(QPoint(0, top + ph + 8), QPoint(w - 1, top + ph + 37));
        if (c.imagePainted) {
            EXPECT_EQ(painted.pixelColor(imageRect.center()), QColor(Qt::red));
            EXPECT_EQ(painted.pixelColor(imageRect.topLeft()), QColor(Qt::red));
            // One pixel outside the corner nothing is painted, so the image is drawn in its own
            // size and not stretched.
            EXPECT_EQ(qAlpha(painted.pixel(imageRect.topLeft() - QPoint(1, 1))), 0);
        }
        EXPECT_EQ(paintedPixels(painted, captionRect) > 0, c.captionPainted) << h << " " << c.caption.size();
        const int everything = paintedPixels(painted, painted.rect());
        // Looks at the whole frame, so painting outside the two expected areas is caught in the
        // rows that expect nothing.
        EXPECT_EQ(everything > 0, c.imagePainted || c.captionPainted);
    }
}

TEST(CellFrame, ChangedImageFileIsReadAgainWhenItsPathIsGivenAgain)
{
    TempDataRoot root;
    const QString path = root.filePath("cell.png");
    QImage square(10, 10, QImage::Format_ARGB32);
    square.fill(Qt::red);
    ASSERT_TRUE(square.save(path));
    CustomBackgroundWidget frame;
    frame.InitData();
    frame.resize(120, 80);
    frame.setBackgroundInfo(path, QString());
    // The image is centred 12 pixels above the middle: (54, 22) to (63, 31).
    EXPECT_EQ(paintOf(frame).pixelColor(58, 26), QColor(Qt::red));
    QImage larger(12, 12, QImage::Format_ARGB32);
    larger.fill(Qt::blue);
    larger.setPixelColor(0, 11, Qt::white);
    ASSERT_TRUE(larger.save(path));
    // A rewrite within the same moment, as a test makes it, needs a new time.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    file.close();
    // The path is the same as before, so an image kept under its path alone would still be the red
    // one.
    frame.setBackgroundInfo(path, QString());
    const QImage painted = paintOf(frame);
    EXPECT_EQ(painted.pixelColor(58, 26), QColor(Qt::blue));
    // The 12 by 12 image begins at 59 - 6 = 53 and 39 - 18 = 21. The old image began at (54,22),
    // so this pixel is blue only if the new size was used.
    EXPECT_EQ(painted.pixelColor(53, 21), QColor(Qt::blue)) << "drawn at its new size";
}

// ---- cell exchange through drag events -------------------------------------------

namespace {

// scriptedDrag() is a plain function and cannot carry a lambda's captures, so the script of the
// running test is kept here.
std::function<void(QDrag*)> g_dragScript;

// Returning from here ends the drag, just as the return of the platform's loop would. Without a
// script the drag ends at once.
void scriptedDrag(QDrag* drag, Qt::DropAction)
{
    if (g_dragScript)
        g_dragScript(drag);
}

// Runs the grid's drags through a script of drag events instead of the
// platform's drag loop.
struct ScriptedDrags {
    // Needs a named object that lives through the drag, as a temporary would take the script back
    // at once. Declare it after the variables the script captures by reference, so that it goes
    // first.
    explicit ScriptedDrags(std::function<void(QDrag*)> script)
    {
        g_dragScript = std::move(script);
        CustomPrivate::setCellDragRunner(&scriptedDrag);
    }
    // Null gives the drags back to the platform. The runner is taken out before the script, so no
    // drag can find the runner in place with its script gone.
    ~ScriptedDrags()
    {
        CustomPrivate::setCellDragRunner(nullptr);
        g_dragScript = nullptr;
    }
};

// The position is in grid coordinates. Drop events start out ignored, so a true result means that
// the grid accepted this one.
bool dragEnter(QWidget* grid, const QMimeData* data, const QPoint& at)
{
    QDragEnterEvent event(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &event);
    return event.isAccepted();
}

// QApplication passes a move to the widget that accepted the last enter event. Without an accepted
// dragEnter() before it, the grid would not see this event.
bool dragMove(QWidget* grid, const QMimeData* data, const QPoint& at)
{
    QDragMoveEvent event(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &event);
    return event.isAccepted();
}

// Needs an accepted dragEnter() first, just like a move. The result tells whether the grid took
// the data, not whether any cells were swapped.
bool dropOn(QWidget* grid, const QMimeData* data, const QPoint& at)
{
    QDropEvent event(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &event);
    return event.isAccepted();
}

void dragLeave(QWidget* grid)
{
    QDragLeaveEvent event;
    QApplication::sendEvent(grid, &event);
}

// The frame must be checked, or the press starts no drag. A scripted drag runs from start to end
// inside this call, so its results can be read right after it.
void pressTopStrip(QWidget* frame)
{
    // The platform's drag loop takes the release; none is sent.
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(10, 5));
}

} // namespace

TEST(CellExchange, DroppingTheTopLeftCellOnTheBottomRightSwapsTheFrames)
{
    ShownGrid shown({ 200, 100 });
    RecordingGrid& grid = shown.grid;
    const QList<QWidget*> clients = install(grid, k2x2);
    grid.setCurrentIndex(Cell(0, 0));
    CustomBackgroundWidget* dragged = frameOf(clients.at(0));
    CustomBackgroundWidget* target = frameOf(clients.at(3));
    const QRect from = dragged->geometry();
    const QRect to = target->geometry();
    bool hiddenWhileDragged = false;
    bool targetCheckedOnHover = false;
    QByteArray payload;
    ScriptedDrags drags([&](QDrag* drag) {
        // The frame is hidden just for the time of the drag, so its state has to be noted here and
        // checked afterwards.
        hiddenWhileDragged = dragged->isHidden();
        // The grid knows its own drags by this format name and not by the content. Plain text with
        // the same content is refused in a test below.
        payload = drag->mimeData()->data(QStringLiteral("*CustomMultiSquarePrivateInterFormat"));
        EXPECT_TRUE(dragEnter(&grid, drag->mimeData(), to.center()));
        EXPECT_TRUE(dragMove(&grid, drag->mimeData(), to.center()));
        targetCheckedOnHover = target->isChecked();
        EXPECT_TRUE(dropOn(&grid, drag->mimeData(), to.center()));
    });
    pressTopStrip(dragged);
    EXPECT_EQ(grid.dragFrom, Cell(0, 0));
    EXPECT_TRUE(hiddenWhileDragged);
    EXPECT_TRUE(targetCheckedOnHover);
    EXPECT_EQ(payload, QByteArrayLiteral("whatever"));
    ASSERT_EQ(grid.exchanges.size(), 1);
    EXPECT_EQ(grid.exchanges.at(0).from, Cell(0, 0, 0, 0));
    EXPECT_EQ(grid.exchanges.at(0).to, Cell(1, 1, 1, 1));
    // The frames trade places and keep their clients, so the pointers taken before the drag still
    // name the same client and frame.
    EXPECT_EQ(dragged->geometry(), to);
    EXPECT_EQ(target->geometry(), from);
    // The current cell follows the dragged frame to its new place, and with it the check.
    EXPECT_EQ(grid.currentIndex(), Cell(1, 1, 1, 1));
    EXPECT_TRUE(dragged->isChecked());
    EXPECT_FALSE(target->isChecked());
    EXPECT_EQ(shownFrames(grid).size(), 4);
    // The hit test answers with the new cell of the dragged frame, so the exchange reached the
    // grid's own records and not just the geometry.
    EXPECT_EQ(grid.indexOf(grid.mapToGlobal(to.center())), Cell(1, 1));
    EXPECT_EQ(grid.currentCeilInfo(), k2x2) << "the layout itself does not change";
}

TEST(CellExchange, DropOutcomes)
{
    // Each drag that ran is reported, swapped or not. The second row has a spacing of 6, so the
    // cells are (200 - 24) / 2 = 88 wide: the first ends at x 93, the second starts at 106, and x
    // 101 hits neither.
    const struct {
        const char* name;
        const char* layout;
        int space;
        QPoint dropAt; // grid coordinates; (-1, -1) cancels the drag
        Cell to;
        bool swapped;
        Cell current;
    } cases[] = {
        { "onto itself", "2;2;(0,0,0,0)*(0,1,0,1)*(1,0,1,0)*(1,1,1,1)*", 0, { 20, 20 }, Cell(0, 0), false,
            Cell(0, 0) },
        { "into a gap", "2;2;(0,0,0,0)*(0,1,0,1)*(1,0,1,0)*(1,1,1,1)*", 6, { 101, 20 }, Cell(), false,
            Cell(0, 0) },
        { "onto a spanning cell", "2;2;(0,0,0,0)*(0,1,0,1)*(1,0,1,1)*", 0, { 150, 80 }, Cell(1, 0, 1, 1),
            true, Cell(1, 0, 1, 1) },
        { "cancelled", "2;2;(0,0,0,0)*(0,1,0,1)*(1,0,1,0)*(1,1,1,1)*", 0, { -1, -1 }, Cell(0, 0), false,
            Cell(0, 0) },
    };
    for (const auto& c : cases) {
        ShownGrid shown({ 200, 100 });
        RecordingGrid& grid = shown.grid;
        const QList<QWidget*> clients = install(grid, QString::fromLatin1(c.layout), c.space);
        grid.setCurrentIndex(Cell(0, 0));
        CustomBackgroundWidget* dragged = frameOf(clients.at(0));
        // The places before the drag are kept for comparison, because afterwards the frames may
        // have changed them.
        QList<QRect> before;
        for (QWidget* client : clients)
            before << frameOf(client)->geometry();
        ScriptedDrags drags([&](QDrag* drag) {
            // Returning without any event is how the script plays a cancelled drag.
            if (c.dropAt.x() < 0)
                return;
            dragEnter(&grid, drag->mimeData(), c.dropAt);
            dropOn(&grid, drag->mimeData(), c.dropAt);
        });
        pressTopStrip(dragged);
        ASSERT_EQ(grid.exchanges.size(), 1) << c.name;
        EXPECT_EQ(grid.exchanges.at(0).from, Cell(0, 0)) << c.name;
        EXPECT_EQ(grid.exchanges.at(0).to, c.to) << c.name;
        // This is -1 for the drop into the gap. That does no harm, as the value is used only in
        // rows that expect a swap.
        const int target = grid.ceilIndexs().indexOf(c.to);
        EXPECT_EQ(dragged->geometry(), c.swapped ? before.at(target) : before.at(0)) << c.name;
        EXPECT_EQ(grid.currentIndex(), c.current) << c.name;
        EXPECT_TRUE(dragged->isChecked()) << c.name;
        EXPECT_EQ(shownFrames(grid).size(), clients.size()) << c.name;
    }
}

TEST(CellExchange, HookRefusesOrPaintsTheDragImage)
{
    // A refused drag never reaches the runner and is not reported as an exchange. An accepted one
    // is reported even though the script drops nothing.
    const struct {
        bool refuse;
        bool paint;
        bool dragRuns;
        bool magenta;
    } cases[] = {
        { true, false, false, false },
        { false, true, true, true },
        { false, false, true, false },
    };
    for (const auto& c : cases) {
        ShownGrid shown({ 200, 100 });
        RecordingGrid& grid = shown.grid;
        const QList<QWidget*> clients = install(grid, k2x2);
        grid.setCurrentIndex(Cell(0, 1));
        grid.refuseDrag = c.refuse;
        grid.paintImage = c.paint;
        bool ran = false;
        QColor corner;
        ScriptedDrags drags([&](QDrag* drag) {
            ran = true;
            // The hook fills the whole image when it paints, so one pixel near the corner tells
            // whose painting ended up in the drag.
            corner = drag->pixmap().toImage().pixelColor(1, 1);
        });
        CustomBackgroundWidget* frame = frameOf(clients.at(1));
        pressTopStrip(frame);
        EXPECT_TRUE(grid.calls.contains(QStringLiteral("before-exchange")));
        EXPECT_EQ(ran, c.dragRuns);
        if (c.dragRuns) {
            EXPECT_EQ(corner == QColor(Qt::magenta), c.magenta);
        }
        // Whether refused or ended without a drop, the frame must be shown, current and checked
        // again as before the press.
        EXPECT_FALSE(frame->isHidden());
        EXPECT_EQ(grid.currentIndex(), Cell(0, 1));
        EXPECT_TRUE(frame->isChecked());
        EXPECT_EQ(grid.exchanges.size(), c.dragRuns ? 1 : 0);
    }
}

TEST(CellExchange, LeavingTheGridClearsEveryCheck)
{
    ShownGrid shown({ 200, 100 });
    RecordingGrid& grid = shown.grid;
    const QList<QWidget*> clients = install(grid, k2x2);
    grid.setCurrentIndex(Cell(0, 0));
    CustomBackgroundWidget* dragged = frameOf(clients.at(0));
    CustomBackgroundWidget* hovered = frameOf(clients.at(1));
    QWidget* checkedOver = nullptr;
    // Starts as the dragged frame and not as null, so the null expected later can only come from
    // the script.
    QWidget* checkedAfterLeave = dragged;
    ScriptedDrags drags([&](QDrag* drag) {
        // The point lies in the cell (0,1), which covers x 100 to 199 and y 0 to 49.
        dragEnter(&grid, drag->mimeData(), QPoint(150, 20));
        dragMove(&grid, drag->mimeData(), QPoint(150, 20));
        checkedOver = firstChecked(grid);
        // Leaving takes the check from the hovered frame and does not give it back to the dragged
        // one. That happens when the drag ends.
        dragLeave(&grid);
        checkedAfterLeave = firstChecked(grid);
    });
    pressTopStrip(dragged);
    EXPECT_EQ(checkedOver, hovered);
    EXPECT_EQ(checkedAfterLeave, nullptr);
    // Dropped nowhere: the dragged frame is back in its cell and current.
    ASSERT_EQ(grid.exchanges.size(), 1);
    EXPECT_EQ(grid.exchanges.at(0).to, Cell(0, 0));
    EXPECT_EQ(grid.currentIndex(), Cell(0, 0));
    EXPECT_EQ(firstChecked(grid), dragged);
}

TEST(CellExchange, ForeignDragDataIsRefused)
{
    ShownGrid shown({ 200, 100 });
    RecordingGrid& grid = shown.grid;
    const QList<QWidget*> clients = install(grid, k2x2);
    grid.setCurrentIndex(Cell(0, 0));
    QMimeData foreign;
    // The text equals the content of the grid's own drags, but its format is plain text, so the
    // data does not pass as one of them.
    foreign.setText(QStringLiteral("whatever"));
    foreign.setData(QStringLiteral("VeskDragTreeWidgetFormat"), QByteArray(4, '\0'));
    EXPECT_FALSE(dragEnter(&grid, &foreign, QPoint(150, 70)));
    // The refused enter event still took the check from the current cell, which had been checked
    // before.
    EXPECT_EQ(firstChecked(grid), nullptr);
    Q_UNUSED(clients);
}

namespace {

// Takes every drag in, as a subclass that handles other data of its own
// does, and leaves moves and drops to the grid.
class WelcomingGrid : public RecordingGrid {
protected:
    // Does not call the base, so the grid's own test of the data on entry is skipped. The accepted
    // enter makes the grid the drop target, and moves and drops then reach its handlers.
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
};

} // namespace

TEST(CellExchange, ForeignDragDataIsRefusedOnMoveAndDrop)
{
    WelcomingGrid grid;
    grid.setGeometry(120, 90, 200, 100);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QList<QWidget*> clients = install(grid, k2x2);
    grid.setCurrentIndex(Cell(0, 0));
    const QRect first = frameOf(clients.at(0))->geometry();
    QMimeData foreign;
    foreign.setText(QStringLiteral("whatever"));
    ASSERT_TRUE(dragEnter(&grid, &foreign, QPoint(150, 70)));
    EXPECT_FALSE(dragMove(&grid, &foreign, QPoint(150, 70)));
    // A refused move leaves the grid without a current cell, so the index is set again before the
    // drop is tried.
    EXPECT_EQ(grid.currentIndex(), Cell());
    grid.setCurrentIndex(Cell(0, 0));
    // A refused drop reports no exchange and leaves both the frames and the current index alone.
    EXPECT_FALSE(dropOn(&grid, &foreign, QPoint(150, 70)));
    EXPECT_TRUE(grid.exchanges.isEmpty());
    EXPECT_EQ(frameOf(clients.at(0))->geometry(), first);
    EXPECT_EQ(grid.currentIndex(), Cell(0, 0));
}

TEST(CellExchange, DragWhileOneClientCoversTheGridKeepsTheOthersHidden)
{
    ShownGrid shown({ 200, 100 });
    RecordingGrid& grid = shown.grid;
    const QList<QWidget*> clients = install(grid, k2x2);
    grid.doFullGeometry(clients.at(0), false);
    grid.setCurrentIndex(Cell(0, 0));
    // The script does nothing, so the drag starts and ends without a drop.
    ScriptedDrags drags([&](QDrag*) {});
    pressTopStrip(frameOf(clients.at(0)));
    ASSERT_EQ(grid.exchanges.size(), 1);
    // The end of a drag shows the dragged frame again. Showing all frames at that point would
    // bring up the three that the full-size client covers.
    EXPECT_EQ(shownFrames(grid), QList<CustomBackgroundWidget*>({ frameOf(clients.at(0)) }));
    EXPECT_EQ(frameOf(clients.at(0))->geometry(), QRect(0, 0, 200, 100));
}

TEST(CellExchange, PlatformDragThatEndsAtOnceRestoresTheFrame)
{
    // Through QDrag::exec: the offscreen platform ends every drag at once.
    ShownGrid shown({ 200, 100 });
    RecordingGrid& grid = shown.grid;
    const QList<QWidget*> clients = install(grid, k2x2);
    grid.setCurrentIndex(Cell(1, 0));
    CustomBackgroundWidget* frame = frameOf(clients.at(2));
    // No script is installed here, so the press goes through the platform's own drag and returns
    // when that ends.
    pressTopStrip(frame);
    ASSERT_EQ(grid.exchanges.size(), 1);
    EXPECT_EQ(grid.exchanges.at(0).from, Cell(1, 0));
    // A drag without a drop reports its own cell as the target, the same as a cancelled one.
    EXPECT_EQ(grid.exchanges.at(0).to, Cell(1, 0));
    EXPECT_FALSE(frame->isHidden());
    EXPECT_TRUE(frame->isChecked());
}
