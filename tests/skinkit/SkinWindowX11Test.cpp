// Border stretching and window levels of the framed windows on a real X
// server (Xvfb, no window manager): stretch cursors and drag geometry,
// bottom-level windows lowered under top-level ones, full screen.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

#include "X11Stacking.h"
#include "skinkit/CustomMainWindow.h"

namespace {

// Delivers a synthetic mouse event straight to the window with sendEvent(), so its handler has
// finished by the time this returns and the real pointer isn't involved. The local point is
// relative to where the window is at that moment: once a drag has moved the top left corner, the
// same local point means another global one.
void send(QWidget* window, QEvent::Type type, const QPoint& local)
{
    // The buttons held after the event: a move reports the left button as down, which makes it
    // part of a drag, while a release reports none.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The button that caused the event; Qt expects NoButton here for a move.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const QPoint global = window->mapToGlobal(QPoint(0, 0)) + local;
    QMouseEvent event(type, QPointF(local), QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

// The override cursor a press at that point of the window shows, or -1.
int cursorAt(CustomMainWindow* window, const QPoint& local)
{
    // The shape is read between press and release, because the release may take the cursor back.
    // No move is sent, so probing a point doesn't drag the border and several points can be tried
    // on one window.
    send(window, QEvent::MouseButtonPress, local);
    const QCursor* cursor = QGuiApplication::overrideCursor();
    const int shape = cursor ? int(cursor->shape()) : -1;
    send(window, QEvent::MouseButtonRelease, local);
    return shape;
}

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int ms = 3000)
{
    // Returns as soon as the condition holds, and false on a time-out, so it suits only conditions
    // that aren't true yet.
    return QTest::qWaitFor(condition, ms);
}

void clearOverrideCursors()
{
    // Override cursors form one stack for the whole application and each restore pops one entry,
    // hence the loop.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// Gives each test its own shown window and an empty cursor stack. Both are cleaned up again in
// TearDown(), since a cursor left behind would change what cursorAt() reads in the next test.
class Framed : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearOverrideCursors();
        recreate();
    }
    // A fresh window at (200, 200) of 300 x 200.
    void recreate()
    {
        // Null on the first call, which delete accepts; later calls from a test body replace the
        // window and drop its edges and size limits.
        delete window;
        window = new CustomMainWindow;
        window->setGeometry(200, 200, 300, 200);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The X server applies the geometry asynchronously. The tests calculate with these
        // numbers, so they must not start before the window really is there.
        ASSERT_TRUE(QTest::qWaitFor([this]() { return window->geometry() == QRect(200, 200, 300, 200); }));
    }
    void TearDown() override
    {
        delete window;
        clearOverrideCursors();
    }
    CustomMainWindow* window = nullptr;
};

// The list runs bottom first, so a smaller index means further down. A window that isn't a direct
// child of the root has index -1 and gives false; without a window manager nothing reparents the
// windows, so their own ids are found.
bool isBelow(QWidget* a, QWidget* b)
{
    const QList<unsigned long> order = x11Stacking();
    const int ia = order.indexOf(a->winId());
    const int ib = order.indexOf(b->winId());
    return ia >= 0 && ib >= 0 && ia < ib;
}

} // namespace

TEST_F(Framed, StretchZonesAndCursors)
{
    using W = CustomMainWindow;
    // With the corner flags set, a point in two bands, such as (295, 195), shows the diagonal
    // cursor and not that of either side.
    window->cSetStrechEdges(
        W::StrechLeft | W::StrechRight | W::StrechBottom | W::StrechLeftBottom | W::StrechRightBottom);
    const int none = -1;
    const struct {
        QPoint at;
        int shape;
    } edges203[] = {
        { QPoint(150, 5), none }, // top border not allowed
        { QPoint(295, 195), Qt::SizeFDiagCursor },
        { QPoint(5, 195), Qt::SizeBDiagCursor },
        { QPoint(150, 195), Qt::SizeVerCursor },
        { QPoint(5, 100), Qt::SizeHorCursor },
        { QPoint(150, 100), none },
    };
    for (const auto& c : edges203)
        EXPECT_EQ(cursorAt(window, c.at), c.shape) << c.at.x() << "," << c.at.y();

    // Band edges: the left and top bands are 11 px, the right and bottom 10.
    window->cSetStrechEdges(W::StrechLeft | W::StrechRight | W::StrechTop | W::StrechBottom);
    // The window covers x 0 to 299 and y 0 to 199, so right is 299 and bottom 199. The points come
    // in pairs on both sides of a band's limit, with the other coordinate in the middle to stay
    // clear of the other bands.
    const struct {
        QPoint at;
        int shape;
    } bands[] = {
        { QPoint(10, 100), Qt::SizeHorCursor },
        { QPoint(11, 100), none },
        { QPoint(290, 100), Qt::SizeHorCursor }, // right - 9
        { QPoint(289, 100), none }, // right - 10
        { QPoint(150, 10), Qt::SizeVerCursor },
        { QPoint(150, 11), none },
        { QPoint(150, 190), Qt::SizeVerCursor },
        { QPoint(150, 189), none },
        // In a corner only the vertical border and the corner count.
        { QPoint(295, 195), Qt::SizeVerCursor },
    };
    for (const auto& c : bands)
        EXPECT_EQ(cursorAt(window, c.at), c.shape) << c.at.x() << "," << c.at.y();

    // With the right border alone, the corner point yields nothing: it doesn't fall back to the
    // right border.
    window->cSetStrechEdges(W::StrechRight);
    EXPECT_EQ(cursorAt(window, QPoint(295, 195)), none);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Framed, DragGeometryFollowsThePressState)
{
    using W = CustomMainWindow;
    window->cSetStrechEdges(W::StrechLeft | W::StrechRightBottom);
    window->cSetMinStrechSize(QSize(100, 80));

    // The press is at global (495, 395). The last move is 20 and 10 px away from it, giving 320 x
    // 210; adding up the distances of both moves would give a width of 300 + 40 + 20 = 360.
    send(window, QEvent::MouseButtonPress, QPoint(295, 195));
    send(window, QEvent::MouseMove, QPoint(335, 225));
    send(window, QEvent::MouseMove, QPoint(315, 205)); // computed from the press, not incrementally
    send(window, QEvent::MouseButtonRelease, QPoint(315, 205));
    EXPECT_EQ(window->geometry(), QRect(200, 200, 320, 210));

    // The left border stops at right - minimum width.
    send(window, QEvent::MouseButtonPress, QPoint(5, 100));
    // The window now spans x 200 to 519, since QRect's right is left + width - 1. The move asks
    // for 395 px to the right, far beyond the limit, and the right border must not shift.
    send(window, QEvent::MouseMove, QPoint(400, 100));
    send(window, QEvent::MouseButtonRelease, QPoint(400, 100));
    EXPECT_EQ(window->geometry().left(), 519 - 100);
    EXPECT_EQ(window->geometry().right(), 519);

    // Dragging past the screen's available area stops at its edge.
    recreate();
    window->cSetStrechEdges(W::StrechRightBottom);
    const QRect avail = window->screen()->availableGeometry();
    send(window, QEvent::MouseButtonPress, QPoint(295, 195));
    send(window, QEvent::MouseMove, QPoint(5000, 5000));
    send(window, QEvent::MouseButtonRelease, QPoint(5000, 5000));
    // The pointer counts only up to the edge of the available area. With avail.right() at 1279,
    // for example, the width grows by 1279 - 495 = 784 to 1084.
    EXPECT_EQ(window->geometry().width(), 300 + avail.right() - (200 + 295));
    EXPECT_EQ(window->geometry().height(), 200 + avail.bottom() - (200 + 195));

    // A fixed-size window follows the drag with its fixed size.
    recreate();
    window->cSetStrechEdges(W::StrechRightBottom);
    window->setFixedSize(300, 200);
    send(window, QEvent::MouseButtonPress, QPoint(295, 195));
    send(window, QEvent::MouseMove, QPoint(345, 215));
    send(window, QEvent::MouseButtonRelease, QPoint(345, 215));
    // The drag adds 50 and 20 px. The minimum size has to grow along, or the window would no
    // longer be fixed at its new size.
    EXPECT_EQ(window->size(), QSize(350, 220));
    EXPECT_EQ(window->minimumSize(), QSize(350, 220));
}

TEST_F(Framed, UnsetMinimumUsesTheWindowMinimum)
{
    window->cSetStrechEdges(CustomMainWindow::StrechRightBottom);
    window->setMinimumSize(250, 150);
    window->cSetMinStrechSize(QSize(40, -1)); // only one component: the window's minimum applies
    send(window, QEvent::MouseButtonPress, QPoint(295, 195));
    // The drag asks for 300 - 285 = 15 by 200 - 185 = 15, so both directions end at the minimum; a
    // width of 40 would mean the half-set size had been used.
    send(window, QEvent::MouseMove, QPoint(10, 10));
    send(window, QEvent::MouseButtonRelease, QPoint(10, 10));
    EXPECT_EQ(window->size(), QSize(250, 150));
}

TEST_F(Framed, NoStretchWhileMaximisedOrOverIgnoredWidgets)
{
    window->cSetStrechEdges(CustomMainWindow::StrechRightBottom | CustomMainWindow::StrechBottom);
    auto* corner = new QWidget(window);
    // Covers x 260 to 299 and y 170 to 199, so (295, 195) lies on it and (150, 195) doesn't. The
    // press still goes to the window itself, which has to recognise the ignored widget by
    // position.
    corner->setGeometry(260, 170, 40, 30);
    corner->show();
    window->cAddStrechIgnoreWidget(corner);
    EXPECT_EQ(cursorAt(window, QPoint(295, 195)), -1);
    EXPECT_EQ(cursorAt(window, QPoint(150, 195)), int(Qt::SizeVerCursor));

    window->cShowMaximized();
    EXPECT_TRUE(waitFor(
        [&]() { return window->geometry() == QGuiApplication::primaryScreen()->availableGeometry(); }));
    QApplication::processEvents();
    // Three pixels from the lower edge is inside the bottom band, so only the maximised state can
    // suppress the cursor.
    const QPoint bottom(window->width() / 2, window->height() - 3);
    EXPECT_EQ(cursorAt(window, bottom), -1);
    window->cShowNormal();
    EXPECT_TRUE(waitFor([&]() { return window->geometry() == QRect(200, 200, 300, 200); }));
    QApplication::processEvents();
    EXPECT_EQ(cursorAt(window, QPoint(150, 195)), int(Qt::SizeVerCursor));
}

TEST_F(Framed, LeavingRestoresOnlyItsOwnCursor)
{
    window->cSetStrechEdges(CustomMainWindow::StrechRightBottom);
    // Stands for a cursor set by other code, which the window must leave on the stack when the
    // mouse goes.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(window, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window, &leave);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // Its own resize cursor goes on top of the wait cursor and is the only one taken back.
    send(window, QEvent::MouseButtonPress, QPoint(295, 195));
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SizeFDiagCursor);
    send(window, QEvent::MouseButtonRelease, QPoint(295, 195));
    QApplication::sendEvent(window, &leave);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // A second leave has nothing of its own left to take back.
    QApplication::sendEvent(window, &leave);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // One restore empties the stack, which proves that no resize cursor was left under or over the
    // wait cursor.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WindowLevels, BottomLevelWindowGoesUnderTopLevelOnes)
{
    CustomMainWindow top;
    top.cSetWindowLever(CustomMainWindow::TopLever);
    top.setGeometry(150, 150, 200, 150);
    // Overlaps the other window in x 150 to 299 and y 150 to 249. It is shown last and so starts
    // above it.
    CustomMainWindow bottom;
    bottom.cSetWindowLever(CustomMainWindow::BottomLever);
    bottom.setGeometry(100, 100, 200, 150);
    top.show();
    bottom.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bottom));
    bottom.activateWindow();
    ASSERT_TRUE(waitFor([]() { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));

    // While full screen is announced nothing is lowered.
    CustomMainWindow::cSetIsFullScreen(true, &bottom);
    bottom.raise();
    // A fixed wait is needed to show that nothing happens: the order checked below already holds
    // after raise(), so waitFor() would return at once.
    QTest::qWait(350);
    EXPECT_TRUE(isBelow(&top, &bottom));
    EXPECT_TRUE(bottom.isVisible());
    // Once full screen ends, it goes under the overlapping top-level window.
    CustomMainWindow::cSetIsFullScreen(false, nullptr);
    EXPECT_TRUE(waitFor([&]() { return isBelow(&bottom, &top); }, 2000));

    // Apart from every top-level window it stays where it is.
    top.move(900, 700);
    EXPECT_TRUE(waitFor([&]() {
        x11Stacking(); // sends Qt's pending requests
        return top.geometry().topLeft() == QPoint(900, 700);
    }));
    bottom.raise();
    QTest::qWait(350);
    EXPECT_TRUE(isBelow(&top, &bottom));
}

TEST(WindowLevels, FullScreenHidesTheOtherBottomLevelWindows)
{
    CustomMainWindow a;
    CustomMainWindow b;
    CustomMainWindow c;
    CustomMainWindow dialog;
    for (CustomMainWindow* w : { &a, &b, &c })
        w->cSetWindowLever(CustomMainWindow::BottomLever);
    dialog.cSetWindowLever(CustomMainWindow::TopLever);
    int x = 0;
    for (CustomMainWindow* w : { &a, &b, &c, &dialog }) {
        w->setGeometry(x, 0, 120, 80);
        x += 130;
        w->show();
    }
    QApplication::processEvents();
    CustomMainWindow::cSetIsFullScreen(true, &a);
    // Checked without waiting, so the windows must be hidden before the call returns. The
    // top-level dialog isn't touched.
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(b.isVisible());
    EXPECT_FALSE(c.isVisible());
    EXPECT_TRUE(dialog.isVisible());
    CustomMainWindow::cSetIsFullScreen(false, &a);
    // Ending full screen doesn't bring the hidden windows back.
    EXPECT_FALSE(b.isVisible());
    EXPECT_FALSE(c.isVisible());
}
