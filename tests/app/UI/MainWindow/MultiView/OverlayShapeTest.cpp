// The cut of an overlay's window as the X server holds it (Xvfb, no
// compositing manager unless the test plays one by owning the screen's
// compositing selection): the shape of every window the widget is given,
// and none where a compositor blends the overlay.
#include "TempDataRoot.h"

#include <OverlayShape.h>
#include <QLocalCfg.h>
#include <VeskGridWidget.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QtX11Extras/QX11Info>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Whether the server holds a bounding shape for the window.
bool shaped(QWidget* widget)
{
    xcb_connection_t* c = QX11Info::connection();
    xcb_shape_query_extents_reply_t* extents = xcb_shape_query_extents_reply(
        c, xcb_shape_query_extents(c, xcb_window_t(widget->winId())), nullptr);
    const bool result = extents && extents->bounding_shaped;
    std::free(extents);
    return result;
}

// The window's bounding shape as the server holds it; empty while the
// window is not shaped.
QRegion serverShape(QWidget* widget)
{
    if (!shaped(widget))
        return QRegion();
    xcb_connection_t* c = QX11Info::connection();
    xcb_shape_get_rectangles_reply_t* reply = xcb_shape_get_rectangles_reply(
        c, xcb_shape_get_rectangles(c, xcb_window_t(widget->winId()), XCB_SHAPE_SK_BOUNDING), nullptr);
    QRegion region;
    if (!reply)
        return region;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply);
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    std::free(reply);
    return region;
}

// Plays a compositing manager: owns the screen's compositing selection
// while it lives.
class CompositorSelection {
public:
    CompositorSelection()
    {
        xcb_connection_t* c = QX11Info::connection();
        m_window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, QX11Info::appRootWindow(), 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(QX11Info::appScreen());
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr);
        if (atom)
            xcb_set_selection_owner(c, m_window, atom->atom, XCB_CURRENT_TIME);
        std::free(atom);
        xcb_flush(c);
    }
    ~CompositorSelection()
    {
        // The selection goes with its owner's window.
        xcb_destroy_window(QX11Info::connection(), m_window);
        xcb_flush(QX11Info::connection());
    }

private:
    xcb_window_t m_window = 0;
};

// A widget whose native window the test gives up, as a window made anew.
class Remakable : public QWidget {
public:
    Remakable()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
    }
    void remake() { destroy(true, true); }
};

QRegion gridCut(const VeskGridWidget& grid)
{
    QRegion lines;
    for (const QRect& line : VeskGridWidget::gridLines(grid.width(), grid.height(), grid.spacing()))
        lines += line;
    return lines;
}

} // namespace

TEST(OverlayShapeOnX, ACutStandsOnEveryWindowTheWidgetIsGiven)
{
    ASSERT_TRUE(QX11Info::isPlatformX11());
    ASSERT_FALSE(OverlayShape::compositorRunning()) << "the test's own server runs no compositor";
    Remakable widget;
    widget.setGeometry(40, 40, 200, 100);
    OverlayShape::prepare(&widget);
    ASSERT_FALSE(OverlayShape::isBlended(&widget));
    const QRegion lines = QRegion(10, 0, 1, 100) + QRegion(0, 50, 200, 1);
    // Cut before it has a window: the window takes it as it is made.
    OverlayShape::apply(&widget, lines);
    EXPECT_FALSE(widget.testAttribute(Qt::WA_WState_Created)) << "the cut makes no window of its own";
    EXPECT_EQ(OverlayShape::cut(&widget), lines);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_EQ(serverShape(&widget), lines);

    const QRegion moved = QRegion(120, 0, 1, 100) + QRegion(0, 20, 200, 1) + QRegion(100, 10, 30, 30);
    OverlayShape::apply(&widget, moved);
    EXPECT_EQ(serverShape(&widget), moved);
    EXPECT_EQ(OverlayShape::cut(&widget), moved);

    // Nothing drawn shows nothing, not the whole window.
    OverlayShape::apply(&widget, QRegion());
    EXPECT_TRUE(shaped(&widget));
    EXPECT_TRUE((serverShape(&widget) & widget.rect()).isEmpty());

    OverlayShape::apply(&widget, moved);
    widget.hide();
    const WId before = widget.winId();
    widget.remake();
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_NE(widget.winId(), before);
    EXPECT_EQ(serverShape(&widget), moved) << "a window made anew keeps the cut";
}

TEST(OverlayShapeOnX, TheGridShowsWholeUnderACompositorAndCutWithout)
{
    TempDataRoot root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QLocalCfg::Instance());
    QLocalCfg::Instance()->SetRenderGridGap(30);
    QLocalCfg::Instance()->SetRenderGridColor(QStringLiteral("#ff0000"));
    ASSERT_FALSE(OverlayShape::compositorRunning());
    QWidget parent;
    VeskGridWidget grid(&parent);
    grid.setGeometry(60, 60, 320, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_FALSE(OverlayShape::isBlended(&grid));
    EXPECT_EQ(serverShape(&grid), gridCut(grid));
    EXPECT_EQ(OverlayShape::cut(&grid), gridCut(grid));

    // A compositor starts while the grid is hidden: it shows translucent and
    // whole, and cut again once the compositor has gone.
    grid.hide();
    {
        CompositorSelection compositor;
        ASSERT_TRUE(OverlayShape::compositorRunning());
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        EXPECT_TRUE(OverlayShape::isBlended(&grid));
        EXPECT_FALSE(shaped(&grid)) << "blended whole";
        EXPECT_TRUE(OverlayShape::cut(&grid).isEmpty());
        grid.hide();
    }
    ASSERT_FALSE(OverlayShape::compositorRunning());
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_FALSE(OverlayShape::isBlended(&grid));
    EXPECT_EQ(serverShape(&grid), gridCut(grid));
}
