// The rectangle drawing dialog on a real X server (Xvfb): conversions between
// image and surface coordinates, zoom and viewport, corner handles, hit test
// and cursors, and drags driven by the pointer through the 200 ms poll.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "CompositePrinters.h"
#include "skinkit/CustomDrawRect.h"
#include "skinkit/CustomDrawRectPrivate.h"
#include "skinkit/CustomMenu.h"

namespace {

// The caller's display area on the screen, clear of the windows other X
// tests open near the top-left corner.
const QRect kArea(1200, 600, 500, 250);

struct VirtualRect {
    int x, y, w, h;
    bool operator==(const VirtualRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

void PrintTo(const VirtualRect& r, std::ostream* os)
{
    *os << '(' << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ')';
}

class DrawRect : public ::testing::Test {
protected:
    void SetUp() override
    {
        QCursor::setPos(5, 5);
        dialog = std::make_unique<CustomDrawRectDialog>();
        dialog->cSetDrawRectColor(Qt::red);
        dialog->cSetShowArea(kArea);
        dialog->cSetVirtualMaxRange(100, 50, 1000, 500);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        d = dialog->drawRectData();
        ASSERT_NE(d, nullptr);
    }
    void TearDown() override
    {
        dialog.reset();
        QCursor::setPos(5, 5);
    }

    QRect actual() const { return d->m_pDrawWidget->m_rect; }
    VirtualRect virtualRect() const
    {
        VirtualRect r {};
        dialog->cGetVirtualRect(r.x, r.y, r.w, r.h);
        return r;
    }
    int hval() const { return d->m_pScrollArea->horizontalScrollBar()->value(); }
    int vval() const { return d->m_pScrollArea->verticalScrollBar()->value(); }
    // Puts the pointer at a point of the dialog.
    void pointAt(const QPoint& p) { QCursor::setPos(dialog->mapToGlobal(p)); }
    // One refresh of handles and cursor, as a poll tick makes it.
    void refresh()
    {
        float x = 0, y = 0;
        dialog->cGetViewportPos(x, y);
        dialog->cSetViewportPos(x, y);
    }
    // The rectangle's edges in the coordinates the hit test uses.
    int xl() const { return actual().left() - hval(); }
    int xr() const { return actual().right() - hval() + 1; }
    int yt() const { return actual().top() - vval(); }
    int yb() const { return actual().bottom() - vval() + 1; }
    // Presses at the pointer once the poll has seen it over the rectangle.
    bool pressAt(const QPoint& p, quint32 expectedFlags)
    {
        pointAt(p);
        if (!QTest::qWaitFor([&]() { return d->m_nHitFlags == expectedFlags; }, 2000))
            return false;
        return dialog->cDoMousePress(QCursor::pos());
    }
    // Moves the pointer and waits for the next drag step.
    bool dragTo(const QPoint& p)
    {
        QSignalSpy step(dialog.get(), &CustomDrawRectDialog::cSigDrawRectChange);
        pointAt(p);
        return step.wait(2000);
    }

    std::unique_ptr<CustomDrawRectDialog> dialog;
    CustomDrawRectDialogPrivate* d = nullptr;
};

TEST_F(DrawRect, ShowAreaPlacesTheSurfaceExactlyOverTheCallersArea)
{
    EXPECT_EQ(dialog->geometry(), kArea.adjusted(-4, -4, 4, 4));
    EXPECT_EQ(QRect(d->m_pScrollArea->mapToGlobal(QPoint(0, 0)), d->m_pScrollArea->size()), kArea);
    EXPECT_EQ(d->m_pDrawWidget->size(), kArea.size());
    EXPECT_TRUE(isTranslucent_DrawRect());
}

TEST_F(DrawRect, VirtualToSurfaceConversions)
{
    const struct {
        int ox, oy, rw, rh;
        VirtualRect in;
        QRect expected;
    } cases[] = {
        // Ratio 0.5: L = qRound(100.5) = 101, W = qRound(5.5) = 6, H = qRound(1.5) = 2.
        { 100, 50, 1000, 500, { 301, 50, 11, 3 }, QRect(QPoint(101, 0), QPoint(106, 1)) },
        // Three units left of the origin: qRound(-1.5) = -1.
        { 100, 50, 1000, 500, { 97, 50, 20, 20 }, QRect(QPoint(-1, 0), QPoint(8, 9)) },
        // Halves go up: qRound(-0.5) = 0.
        { 100, 50, 1000, 500, { 96, 49, 20, 20 }, QRect(QPoint(-2, 0), QPoint(7, 9)) },
        // Ratio 2: every image pixel is two surface pixels.
        { 0, 0, 250, 125, { 10, 20, 30, 40 }, QRect(QPoint(20, 40), QPoint(79, 119)) },
        // A range below 1 on an axis gives the ratio 1.0 there.
        { 5, 5, 0, 500, { 10, 20, 30, 40 }, QRect(QPoint(5, 8), QPoint(34, 27)) },
        { 5, 5, -7, -1, { 10, 20, 30, 40 }, QRect(QPoint(5, 15), QPoint(34, 54)) },
    };
    for (const auto& c : cases) {
        dialog->cSetVirtualMaxRange(c.ox, c.oy, c.rw, c.rh);
        dialog->cSetVirtualRect(c.in.x, c.in.y, c.in.w, c.in.h);
        EXPECT_EQ(actual(), c.expected) << c.in.x << "," << c.in.y;
        EXPECT_EQ(virtualRect(), c.in);
    }
}

TEST_F(DrawRect, SetVirtualRectRepaintsTheWindowAtOnce)
{
    dialog->cSetVirtualRect(300, 150, 200, 100); // (100, 50) to (199, 99)
    QApplication::processEvents();
    // What the window shows, read back from the X server without running
    // the event loop in between: only the synchronous repaint can have put it there.
    auto shown = [&](const QPoint& p) {
        const QImage image = dialog->screen()->grabWindow(dialog->winId(), p.x(), p.y(), 1, 1).toImage();
        return QColor(image.pixel(0, 0));
    };
    const QPoint oldLeftLine(4 + 100 + 1, 4 + 75);
    const QPoint newLeftLine(4 + 150 + 1, 4 + 75);
    EXPECT_GT(shown(oldLeftLine).red(), 150);
    dialog->cSetVirtualRect(400, 150, 200, 100); // (150, 50) to (249, 99)
    EXPECT_GT(shown(newLeftLine).red(), 150);
    EXPECT_LT(shown(oldLeftLine).red(), 100);
}

TEST_F(DrawRect, TheRangeAloneMovesNothingTheNextRectOrZoomDoes)
{
    dialog->cSetVirtualRect(300, 150, 200, 100);
    ASSERT_EQ(actual(), QRect(100, 50, 100, 50));
    dialog->cSetVirtualMaxRange(100, 50, 500, 250);
    int x = 0, y = 0, w = 0, h = 0;
    dialog->cGetVirtualMaxRange(x, y, w, h);
    EXPECT_EQ(QRect(x, y, w, h), QRect(100, 50, 500, 250));
    EXPECT_EQ(actual(), QRect(100, 50, 100, 50));
    dialog->cSetZoomInRatio(1.0f, 1.0f);
    EXPECT_EQ(actual(), QRect(200, 100, 200, 100));
}

TEST_F(DrawRect, ZoomScalesTheSurfaceAndTheRectangleFollows)
{
    dialog->cSetVirtualRect(300, 150, 200, 100);
    dialog->cSetZoomInRatio(0.5f, 2.0f);
    EXPECT_EQ(d->m_fZoomX, 1.0f);
    EXPECT_EQ(d->m_fZoomY, 2.0f);
    EXPECT_EQ(d->m_pDrawWidget->size(), QSize(500, 500));
    EXPECT_EQ(actual(), QRect(100, 100, 100, 100));

    // Values that are not finite numbers are ignored.
    for (float bad : { NAN, INFINITY, -INFINITY }) {
        dialog->cSetZoomInRatio(bad, 3.0f);
        dialog->cSetZoomInRatio(3.0f, bad);
        EXPECT_EQ(d->m_pDrawWidget->size(), QSize(500, 500));
    }
}

TEST_F(DrawRect, ViewportCentresTheShownPart)
{
    dialog->cSetZoomInRatio(2.0f, 2.0f);
    ASSERT_EQ(d->m_pDrawWidget->size(), QSize(1000, 500));
    dialog->cSetViewportPos(0.5f, 0.5f);
    EXPECT_EQ(hval(), 250);
    EXPECT_EQ(vval(), 125);
    const struct {
        float x, y;
    } ignored[] = { { 1.2f, 0.5f }, { 0.5f, -0.1f }, { NAN, 0.5f }, { 0.5f, INFINITY } };
    for (const auto& v : ignored) {
        dialog->cSetViewportPos(v.x, v.y);
        float x = 0, y = 0;
        dialog->cGetViewportPos(x, y);
        EXPECT_EQ(x, 0.5f);
        EXPECT_EQ(y, 0.5f);
        EXPECT_EQ(hval(), 250);
    }
    // Beyond the end the scroll bars clamp.
    dialog->cSetViewportPos(1.0f, 0.0f);
    EXPECT_EQ(hval(), 500);
    EXPECT_EQ(vval(), 0);
}

TEST_F(DrawRect, HandlesFromThirtyTwoPixels)
{
    for (const auto& c : { std::make_pair(64, true), std::make_pair(62, false), std::make_pair(200, true) }) {
        dialog->cSetVirtualRect(300, 150, c.first, c.first);
        pointAt(QPoint(110, 60));
        const bool shown = QTest::qWaitFor([&]() { return d->m_bShowHandles; }, c.second ? 2000 : 450);
        EXPECT_EQ(shown, c.second) << c.first / 2 << " pixels";
        if (!shown)
            continue;
        EXPECT_EQ(d->m_handleTopLeft, QRect(101, 51, 8, 8));
        EXPECT_EQ(d->m_handleBottomRight, QRect(actual().right(), actual().bottom(), 8, 8));
        QApplication::processEvents();
        const QImage image = dialog->grab().toImage();
        // The handle's outline, left of the rectangle's own line.
        EXPECT_GT(qRed(image.pixel(101, 55)), 150);
        EXPECT_LT(qGreen(image.pixel(101, 55)), 100);
        pointAt(QPoint(20, 20));
        EXPECT_TRUE(QTest::qWaitFor([&]() { return !d->m_bShowHandles; }, 2000));
    }
}

TEST_F(DrawRect, HitTestAndCursorShapes)
{
    dialog->cSetVirtualRect(300, 150, 200, 100); // (100, 50) to (199, 99)
    const int midX = (xl() + xr()) / 2;
    const int midY = (yt() + yb()) / 2;
    const struct {
        QPoint at;
        quint32 flags;
        Qt::CursorShape cursor;
    } cases[] = {
        { QPoint(xr() + 4, midY), 8, Qt::SizeHorCursor },
        { QPoint(xr() + 5, midY), 1, Qt::ArrowCursor },
        { QPoint(xl() - 4, midY), 4, Qt::SizeHorCursor },
        { QPoint(midX, yb() - 4), 32, Qt::SizeVerCursor },
        { QPoint(midX, yt() + 3), 16, Qt::SizeVerCursor },
        { QPoint(xl(), yt()), 4 | 16, Qt::SizeFDiagCursor },
        { QPoint(xr(), yb()), 8 | 32, Qt::SizeFDiagCursor },
        { QPoint(xr(), yt()), 8 | 16, Qt::SizeBDiagCursor },
        { QPoint(xl(), yb()), 4 | 32, Qt::SizeBDiagCursor },
        { QPoint(midX, midY), 2, Qt::SizeAllCursor },
        { QPoint(xl() + 5, yt() + 5), 2, Qt::SizeAllCursor },
        { QPoint(300, 200), 1, Qt::ArrowCursor },
    };
    for (const auto& c : cases) {
        pointAt(c.at);
        refresh();
        EXPECT_EQ(d->m_nHitFlags, c.flags) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(dialog->cursor().shape(), c.cursor) << c.at.x() << "," << c.at.y();
    }

    // Narrower than 9 pixels: no inside, only its edges.
    dialog->cSetVirtualRect(300, 150, 16, 100);
    pointAt(QPoint((xl() + xr()) / 2 - 1, midY));
    refresh();
    EXPECT_EQ(d->m_nHitFlags, 4u);

    dialog->cSetDrawingMode(true);
    refresh();
    EXPECT_EQ(dialog->cursor().shape(), Qt::CrossCursor);
}

TEST_F(DrawRect, PressStartsADragOnlyOverTheRectangleOrInDrawingMode)
{
    dialog->cSetVirtualRect(300, 150, 200, 100);
    pointAt(QPoint(400, 200));
    refresh();
    EXPECT_FALSE(dialog->cDoMousePress(QCursor::pos()));
    EXPECT_FALSE(dialog->cIsMousePressed());
    dialog->cDoMouseRelease();
    dialog->cSetDrawingMode(true);
    EXPECT_TRUE(dialog->cDoMousePress(QCursor::pos()));
    EXPECT_TRUE(dialog->cIsMousePressed());
    dialog->cDoMouseRelease();
    EXPECT_FALSE(dialog->cIsMousePressed());
    EXPECT_FALSE(dialog->cDrawingMode());
}

TEST_F(DrawRect, MoveDragFollowsThePointerInPollSteps)
{
    dialog->cSetVirtualRect(300, 150, 200, 200); // (100, 50) to (199, 149)
    QSignalSpy changes(dialog.get(), &CustomDrawRectDialog::cSigDrawRectChange);
    ASSERT_TRUE(pressAt(QPoint(150, 100), 2));
    EXPECT_TRUE(dialog->cIsMousePressed());
    ASSERT_TRUE(dragTo(QPoint(180, 120)));
    EXPECT_EQ(actual(), QRect(130, 70, 100, 100));
    EXPECT_EQ(virtualRect(), (VirtualRect { 360, 190, 200, 200 }));
    // Held still, the step still comes every tick.
    changes.clear();
    QTest::qWait(650);
    EXPECT_GE(changes.count(), 2);
    EXPECT_LE(changes.count(), 4);
    EXPECT_EQ(actual(), QRect(130, 70, 100, 100));
    // The move stops at the visible part and keeps the size.
    ASSERT_TRUE(dragTo(QPoint(1200, 120)));
    EXPECT_EQ(actual(), QRect(400, 70, 100, 100));
    changes.clear();
    dialog->cDoMouseRelease();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(dialog->cIsMousePressed());
    EXPECT_EQ(virtualRect(), (VirtualRect { 900, 190, 200, 200 }));
}

TEST_F(DrawRect, EdgeDragsStopAtTheVisiblePartAndTheMinimumSize)
{
    dialog->cSetZoomInRatio(2.0f, 2.0f); // surface 1000 x 500, ratio 1
    dialog->cSetViewportPos(0.5f, 0.5f); // shows x 250..749, y 125..374
    dialog->cSetVirtualRect(500, 250, 200, 100); // (400, 200) to (599, 299)
    dialog->cSetVirtualMinRange(50, 40);
    ASSERT_EQ(actual(), QRect(400, 200, 200, 100));

    // Left edge far to the left: stops at the visible part's left end.
    ASSERT_TRUE(pressAt(QPoint(xl(), (yt() + yb()) / 2), 4));
    ASSERT_TRUE(dragTo(QPoint(xl() - 600, (yt() + yb()) / 2)));
    EXPECT_EQ(actual().left(), 250);
    EXPECT_EQ(actual().right(), 599);
    dialog->cDoMouseRelease();

    // Right edge far to the left: stops at the minimum width.
    ASSERT_TRUE(pressAt(QPoint(xr(), (yt() + yb()) / 2), 8));
    ASSERT_TRUE(dragTo(QPoint(-300, (yt() + yb()) / 2)));
    EXPECT_EQ(actual(), QRect(QPoint(250, 200), QPoint(299, 299)));
    dialog->cDoMouseRelease();

    // Bottom-right corner far down and up: the visible bottom, then the minimum height.
    ASSERT_TRUE(pressAt(QPoint(xr(), yb()), 8 | 32));
    ASSERT_TRUE(dragTo(QPoint(xr() + 20, yb() + 900)));
    EXPECT_EQ(actual().bottom(), 374);
    EXPECT_EQ(actual().right(), 319);
    ASSERT_TRUE(dragTo(QPoint(xr() + 20, -900)));
    EXPECT_EQ(actual().bottom(), 239);
    dialog->cDoMouseRelease();
    EXPECT_EQ(actual().right(), 339);
    EXPECT_EQ(virtualRect(), (VirtualRect { 350, 250, 90, 40 }));
}

TEST_F(DrawRect, DrawingModeDrawsOneRectangleFromThePress)
{
    dialog->cSetVirtualMinRange(10, 10);
    dialog->cSetDrawingMode(true);
    pointAt(QPoint(300, 200));
    ASSERT_TRUE(dialog->cDoMousePress(QCursor::pos()));
    ASSERT_TRUE(dragTo(QPoint(250, 240)));
    // From the pointer's corners, in the coordinates of the shown part.
    EXPECT_EQ(actual(), QRect(QPoint(250, 200), QPoint(300, 240)));
    // Smaller than the minimum (5 x 5 surface pixels): it grows back from the far corner.
    ASSERT_TRUE(dragTo(QPoint(302, 201)));
    EXPECT_EQ(actual(), QRect(QPoint(297, 196), QPoint(302, 201)));
    dialog->cDoMouseRelease();
    EXPECT_FALSE(dialog->cDrawingMode());
    EXPECT_EQ(virtualRect(), (VirtualRect { 694, 442, 12, 12 }));
}

TEST_F(DrawRect, MouseEventsOfTheDialogDriveTheDrag)
{
    dialog->cSetVirtualRect(300, 150, 200, 200);
    pointAt(QPoint(150, 100));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return d->m_nHitFlags == 2; }, 2000));
    // A press on the surface reaches the dialog.
    QTest::mousePress(d->m_pDrawWidget, Qt::LeftButton, {}, d->m_pDrawWidget->mapFromGlobal(QCursor::pos()));
    EXPECT_TRUE(dialog->cIsMousePressed());
    ASSERT_TRUE(dragTo(QPoint(160, 90)));
    QTest::mouseRelease(
        d->m_pDrawWidget, Qt::LeftButton, {}, d->m_pDrawWidget->mapFromGlobal(QCursor::pos()));
    EXPECT_FALSE(dialog->cIsMousePressed());
    EXPECT_EQ(actual(), QRect(110, 40, 100, 100));
}

TEST_F(DrawRect, WheelGoesToTheCallerAndTheContextMenuIsLeftAlone)
{
    QSignalSpy wheel(dialog.get(), &CustomDrawRectDialog::cSigWheelEvent);
    auto send = [](QWidget* target, const QPointF& local, int delta) {
        const QPointF global = QPointF(target->mapToGlobal(QPoint(0, 0))) + local;
        QWheelEvent event(local, global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(send(dialog.get(), QPointF(20.4, 30.6), -240));
    ASSERT_EQ(wheel.count(), 1);
    EXPECT_EQ(wheel.at(0).at(0).toPoint(), dialog->mapToGlobal(QPoint(20, 31)));
    EXPECT_EQ(wheel.at(0).at(1).toInt(), -240);

    // The surface never scrolls by the wheel, even with something to scroll.
    dialog->cSetZoomInRatio(2.0f, 2.0f);
    dialog->cSetViewportPos(0.5f, 0.5f);
    EXPECT_FALSE(send(d->m_pScrollArea->viewport(), QPointF(50, 50), -360));
    EXPECT_EQ(hval(), 250);
    EXPECT_EQ(vval(), 125);

    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), dialog->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(dialog.get(), &menu);
    EXPECT_FALSE(menu.isAccepted());
    EXPECT_FALSE(d->m_pMenu->isVisible());
}

TEST_F(DrawRect, ExtremeCallerValuesStayInRange)
{
    // Checked for overflowing conversions by the sanitizer build.
    dialog->cSetVirtualMaxRange(INT_MIN, INT_MAX, 1, 1);
    dialog->cSetVirtualRect(INT_MAX, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_LE(actual().left(), 1 << 26);
    EXPECT_GE(actual().top(), -(1 << 26));
    dialog->cSetVirtualMinRange(INT_MAX, INT_MAX);
    dialog->cSetZoomInRatio(FLT_MAX, 1e30f);
    EXPECT_EQ(d->m_pDrawWidget->size(), QSize(QWIDGETSIZE_MAX - 1, QWIDGETSIZE_MAX - 1));
    dialog->cSetViewportPos(1.0f, 1.0f);
    dialog->cSetDrawingMode(true);
    pointAt(QPoint(100, 100));
    ASSERT_TRUE(dialog->cDoMousePress(QCursor::pos()));
    ASSERT_TRUE(dragTo(QPoint(120, 130)));
    dialog->cDoMouseRelease();
    int x = 0, y = 0, w = 0, h = 0;
    dialog->cGetVirtualRect(x, y, w, h);
    EXPECT_GE(w, 0);
    dialog->hide();
    dialog->cSetShowArea(QRect(QPoint(INT_MIN + 1, INT_MIN + 1), QPoint(INT_MAX, INT_MAX)));
    EXPECT_LE(dialog->width(), 1 << 14);
    dialog->cSetShowArea(kArea);
    dialog->show();
    dialog->cSetZoomInRatio(1.0f, 1.0f);
    dialog->cSetVirtualMaxRange(100, 50, 1000, 500);
    dialog->cSetVirtualRect(301, 50, 11, 3);
    EXPECT_EQ(actual(), QRect(QPoint(101, 0), QPoint(106, 1)));
}

TEST_F(DrawRect, DialogDeletedByTheChangeSignalDuringADrag)
{
    dialog->cSetVirtualRect(300, 150, 200, 200);
    pointAt(QPoint(150, 100));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return d->m_nHitFlags == 2; }, 2000));
    ASSERT_TRUE(dialog->cDoMousePress(QCursor::pos()));
    const QPoint next = dialog->mapToGlobal(QPoint(170, 110));
    CustomDrawRectDialog* raw = dialog.release();
    QPointer<CustomDrawRectDialog> alive(raw);
    QObject::connect(raw, &CustomDrawRectDialog::cSigDrawRectChange, raw, [raw]() { delete raw; });
    QCursor::setPos(next);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return alive.isNull(); }, 2000));
}

} // namespace
