// The corner handle: which corner an alignment names, where the handle and
// its hot triangle sit, and what a press there does to the Viewpane: resize
// within 5 pixels of the outer corner point, move elsewhere in the
// triangle, nothing outside it.
#include "RenderWidget.h"
#include "ShowDrawCursorLabel.h"

#include <viewpane/Viewpane.h>

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One alignment and what follows from it on a 100 x 80 widget. The alignment names the anchored
// corner, and the handle sits at the opposite one. For left-top the outer corner point is (100,
// 80), the full width and height rather than the last pixel (99, 79), and the handle starts at 100
// - 24 = 76 and 80 - 24 = 56.
struct CornerCase {
    const char* name;
    Qt::Alignment alignment;
    _RENDER_WIDGET_FOUR_CORNER_ corner;
    QPoint cornerPos; // on a 100 x 80 widget
    QPoint handlePos; // of the 24 x 24 handle on that widget
    const char* icon;
};

class Corners : public ::testing::TestWithParam<CornerCase> { };

TEST_P(Corners, AlignmentNamesTheCornerAndPlacesTheHandleOpposite)
{
    const CornerCase c = GetParam();
    EXPECT_EQ(Viewpane::GetCurrentCorner(c.alignment), c.corner);

    QWidget probe;
    probe.resize(100, 80);
    EXPECT_EQ(ShowDrawCursorLabel::GetCurrentCornerPos(&probe, c.corner), c.cornerPos);

    RenderWidget widget(nullptr);
    widget.resize(100, 80);
    widget.SetCurrentAlignment(c.alignment);
    widget.EnableDragResize(true);
    ShowDrawCursorLabel* handle = widget.DragCursorLabel();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->pos(), c.handlePos);
    EXPECT_EQ(handle->Corner(), c.corner);
    EXPECT_EQ(ShowDrawCursorLabel::PixmapPathFor(c.corner, false),
        QStringLiteral(":/Tarvo3D/Tarvo3D/ToolBar/move-normal_%1.png").arg(c.icon));
    EXPECT_EQ(ShowDrawCursorLabel::PixmapPathFor(c.corner, true),
        QStringLiteral(":/Tarvo3D/Tarvo3D/ToolBar/move-click_%1.png").arg(c.icon));
    // The outer corner point is a vertex of the render widget's triangle.
    EXPECT_EQ(widget.ConstructTriangle().value(0), c.cornerPos);
}

// Centre names neither a left nor a top edge and is expected to share the right-bottom row's
// values. The last argument builds the test name, in which GoogleTest accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Alignments, Corners,
    ::testing::Values(CornerCase { "LeftTop", Qt::AlignLeft | Qt::AlignTop, CORNER_LEFT_TOP, QPoint(100, 80),
                          QPoint(76, 56), "LT" },
        CornerCase {
            "RightTop", Qt::AlignRight | Qt::AlignTop, CORNER_RIGHT_TOP, QPoint(0, 80), QPoint(0, 56), "RT" },
        CornerCase { "LeftBottom", Qt::AlignLeft | Qt::AlignBottom, CORNER_LEFT_BOTTOM, QPoint(100, 0),
            QPoint(76, 0), "LB" },
        CornerCase { "RightBottom", Qt::AlignRight | Qt::AlignBottom, CORNER_RIGHT_BOTTOM, QPoint(0, 0),
            QPoint(0, 0), "RB" },
        CornerCase { "Centre", Qt::AlignCenter, CORNER_RIGHT_BOTTOM, QPoint(0, 0), QPoint(0, 0), "RB" }),
    [](const auto& i) { return std::string(i.param.name); });

struct PolygonCase {
    const char* name;
    QPoint p;
    bool inside;
};

class Triangle : public ::testing::TestWithParam<PolygonCase> { };

TEST_P(Triangle, CrossingNumber)
{
    // The left-top anchor's triangle of a 24 x 24 handle.
    const QVector<QPoint> t { QPoint(24, 24), QPoint(0, 24), QPoint(24, 0) };
    EXPECT_EQ(ShowDrawCursorLabel::IsMouseInPolygon(t, GetParam().p), GetParam().inside);
}

// The triangle's long side is the line x + y = 24, with the inside where the sum is larger: (20,
// 20) gives 40 and is in, (5, 5) gives 10 and is out. The last two points have large sums too, but
// lie past x = 24 and y = 24.
INSTANTIATE_TEST_SUITE_P(Points, Triangle,
    ::testing::Values(PolygonCase { "Inside", QPoint(20, 20), true },
        PolygonCase { "NearCorner", QPoint(23, 23), true },
        PolygonCase { "AcrossTheDiagonal", QPoint(5, 5), false },
        PolygonCase { "RightOfIt", QPoint(30, 20), false }, PolygonCase { "Below", QPoint(20, 30), false }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Triangle, EmptyPolygonHoldsNothing)
{
    EXPECT_FALSE(ShowDrawCursorLabel::IsMouseInPolygon({}, QPoint(0, 0)));
}

// The render widget is never shown, so isVisible would be false throughout; isHidden tells the
// handle's own state apart from its parent's. No alignment is set either, so the LT icon path
// shows that left-top is the default.
TEST(CornerHandle, HiddenAndIdleUntilEnabled)
{
    RenderWidget widget(nullptr);
    widget.resize(100, 80);
    ShowDrawCursorLabel* handle = widget.DragCursorLabel();
    EXPECT_TRUE(handle->isHidden());
    EXPECT_FALSE(handle->IsTimerActive());
    EXPECT_EQ(handle->size(), QSize(24, 24));
    EXPECT_EQ(handle->PixmapPath(), QStringLiteral(":/Tarvo3D/Tarvo3D/ToolBar/move-normal_LT.png"));
    widget.EnableDragResize(true);
    EXPECT_FALSE(handle->isHidden());
    EXPECT_TRUE(handle->IsTimerActive());
    widget.EnableDragResize(false);
    EXPECT_TRUE(handle->isHidden());
    EXPECT_FALSE(handle->IsTimerActive());
}

TEST(CornerHandle, TurnsToTheClickIconWhileTheCursorIsOverItsTriangle)
{
    QWidget window;
    window.resize(400, 300);
    // Declared after the window and so destroyed first: it leaves the window's child list before
    // the window's destructor deletes its children, which must not happen to an object on the
    // stack.
    Viewpane pane(&window, false);
    pane.setGeometry(10, 10, 200, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    RenderWidget* widget = pane.InnerWidget();
    widget->EnableDragResize(true);
    ShowDrawCursorLabel* handle = widget->DragCursorLabel();
    ASSERT_EQ(handle->pos(), QPoint(176, 126));

    // The test's icons are plain red (normal) and plain blue (click).
    const auto paintedColour = [handle] { return handle->grab().toImage().pixelColor(12, 12); };
    // (20, 20) sums to 40, inside the triangle; (2, 2) further down is still on the handle but
    // across the diagonal. repaint paints before it returns, so the icon path can be read right
    // after it.
    QCursor::setPos(handle->mapToGlobal(QPoint(20, 20)));
    handle->repaint();
    EXPECT_EQ(handle->PixmapPath(), QStringLiteral(":/Tarvo3D/Tarvo3D/ToolBar/move-click_LT.png"));
    EXPECT_EQ(paintedColour(), QColor(0, 0, 200));
    QCursor::setPos(handle->mapToGlobal(QPoint(2, 2)));
    handle->repaint();
    EXPECT_EQ(handle->PixmapPath(), QStringLiteral(":/Tarvo3D/Tarvo3D/ToolBar/move-normal_LT.png"));
    EXPECT_EQ(paintedColour(), QColor(200, 0, 0));
}

// A Viewpane of 200 x 150 at (100, 100) in a 600 x 400 window; mouse events
// carry their global positions explicitly, since the pane moves under them.
class Drag : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use both pointers
    // unchecked. The window owns the pane as its parent, which is why the fixture deletes nothing.
    // With the inner widget as large as the pane, its outer corner is (200, 150).
    void SetUp() override
    {
        m_window.resize(600, 400);
        m_pane = new Viewpane(&m_window, false);
        m_pane->setGeometry(100, 100, 200, 150);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_widget = m_pane->InnerWidget();
        ASSERT_EQ(m_widget->size(), QSize(200, 150));
    }

    // Sends one event straight to the render widget. A press stores its global position, and later
    // events add globalDelta to that stored point instead of mapping local again, which would
    // count the pane's own movement a second time. On a press, global still comes from the press
    // before and is not used.
    void send(QEvent::Type type, QPoint local, QPoint globalDelta = QPoint())
    {
        const QPoint global = m_pressGlobal + globalDelta;
        if (type == QEvent::MouseButtonPress)
            m_pressGlobal = m_widget->mapToGlobal(local);
        QMouseEvent event(type, QPointF(local),
            QPointF(type == QEvent::MouseButtonPress ? m_pressGlobal : global), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_widget, &event);
    }

    void drag(QPoint press, QPoint delta)
    {
        send(QEvent::MouseButtonPress, press);
        send(QEvent::MouseMove, press + delta, delta);
        send(QEvent::MouseButtonRelease, press + delta, delta);
    }

    QWidget m_window;
    Viewpane* m_pane = nullptr;
    RenderWidget* m_widget = nullptr;
    QPoint m_pressGlobal;
};

struct PressCase {
    const char* name;
    QPoint press; // in the render widget
    QRect after; // the pane's geometry after a drag by (30, 20)
    bool released; // SigDragReleased
};

class Presses : public Drag, public ::testing::WithParamInterface<PressCase> { };

TEST_P(Presses, LeftTopAnchor)
{
    const PressCase c = GetParam();
    m_pane->EnableDragResize(true);
    QSignalSpy released(m_pane, &Viewpane::SigDragReleased);
    drag(c.press, QPoint(30, 20));
    EXPECT_EQ(m_pane->geometry(), c.after);
    EXPECT_EQ(released.count(), c.released ? 1 : 0);
}

// The outer corner point is (200, 150). A press at (195, 145) is 5 away on both axes and resizes
// to 200 + 30 by 150 + 20 with the origin kept; (194, 144) is 6 away and shifts the origin to
// (130, 120) with the size kept. Of the three, only the move ends in SigDragReleased.
INSTANTIATE_TEST_SUITE_P(Points, Presses,
    ::testing::Values(
        PressCase { "FiveFromTheCornerResizes", QPoint(195, 145), QRect(100, 100, 230, 170), false },
        PressCase { "SixInsideTheTriangleMoves", QPoint(194, 144), QRect(130, 120, 200, 150), true },
        PressCase { "OutsideDoesNothing", QPoint(100, 75), QRect(100, 100, 200, 150), false }),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Drag, DisabledDoesNothing)
{
    drag(QPoint(195, 145), QPoint(30, 20));
    EXPECT_EQ(m_pane->geometry(), QRect(100, 100, 200, 150));
}

TEST_F(Drag, RightTopAnchorWidensLeftwardsKeepingTheRightEdge)
{
    // The handle now sits at the left-bottom, with the outer corner at (0, 150), so the press at
    // (2, 148) resizes. Dragging by -50 must move x from 100 to 50 and widen 200 to 250, which
    // leaves x + width at 300.
    m_pane->SetCurrentAlignment(Qt::AlignRight | Qt::AlignTop);
    m_pane->EnableDragResize(true);
    EXPECT_EQ(m_widget->DragCursorLabel()->pos(), QPoint(0, 126));
    const int right = m_pane->x() + m_pane->width();
    drag(QPoint(2, 148), QPoint(-50, 0));
    EXPECT_EQ(m_pane->width(), 250);
    EXPECT_EQ(m_pane->x() + m_pane->width(), right);
    EXPECT_EQ(m_pane->height(), 150);
    // The handle follows the new left-bottom corner.
    EXPECT_EQ(m_widget->DragCursorLabel()->pos(), QPoint(0, 126));
}

TEST_F(Drag, ShrinkingStopsAtTheMinimumKeepingTheAnchoredEdges)
{
    m_pane->setMinimumSize(150, 100);
    m_pane->SetCurrentAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_pane->EnableDragResize(true);
    const QPoint bottomRight(m_pane->x() + m_pane->width(), m_pane->y() + m_pane->height());
    // Without a limit, 120 pixels on both axes would leave 80 x 30. The minimum of 150 x 100 stops
    // it, and the position has to follow from the limited size: 300 - 150 = 150 and 250 - 100 =
    // 150. Moving the origin by the full delta would push the bottom-right corner along.
    drag(QPoint(1, 1), QPoint(120, 120));
    EXPECT_EQ(m_pane->size(), QSize(150, 100));
    EXPECT_EQ(QPoint(m_pane->x() + m_pane->width(), m_pane->y() + m_pane->height()), bottomRight);
}

TEST_F(Drag, ReleaseAfterAMoveReportsWhereInTheWindow)
{
    m_pane->EnableDragResize(true);
    QPoint reported;
    QObject::connect(m_pane, &Viewpane::SigDragReleased, [&](QPoint& p) { reported = p; });
    // Ten pixels from the outer corner, and at (14, 14) within the handle, whose sum 28 is over
    // 24: a move, so the release is reported.
    drag(QPoint(190, 140), QPoint(30, 20));
    // The release point in the render widget, mapped into the window.
    EXPECT_EQ(reported, QPoint(130 + 220, 120 + 160));
}

} // namespace
