// Deleting shapes (drawing kind 11, the right-click deletion, the Delete
// key), the delete rectangle's report, the cursors, the result label and the
// reports of the image pixel under the pointer.

#include "DrawScene.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>

namespace {

using Changes = std::vector<std::pair<int, int>>;

// Positions and sizes are fractions of the view, 400 x 200 pixels here, so 0.1 across is 40 pixels
// and 0.2 down is 40 too. The minimum sizes are set to 0 so that no lower limit comes into play.
RectShape rectAt(double x, double y, double w, double h)
{
    RectShape rect;
    rect.dX = x;
    rect.dY = y;
    rect.dWidth = w;
    rect.dHeight = h;
    rect.nMinWidth = 0;
    rect.nMinHeight = 0;
    return rect;
}

// The radius is a fraction of the view's width: 0.05 is 20 pixels.
CircleShape circleAt(double x, double y, float r)
{
    CircleShape circle;
    circle.dCenterX = x;
    circle.dCenterY = y;
    circle.fRadius = r;
    return circle;
}

class DrawDelete : public DrawScene {
public:
    // The base comes first, as the view is used right after it. With editing off for a kind, no
    // search for its shapes runs under the pointer, and the presses in these tests would select
    // nothing.
    void SetUp() override
    {
        DrawScene::SetUp();
        m_view->SetAdjustRectEnable(true);
        m_view->SetAdjustCircleEnable(true);
        m_view->SetAdjustPolygonEnable(true);
        m_view->SetAdjustAnnulusEnable(true);
        m_view->SetAdjustLineEnable(true);
    }

    void key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(m_view, &event);
    }
    void leave()
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(m_view, &event);
    }
    int rectCount()
    {
        QVector<RectShape> rects;
        m_view->GetRects(rects, kGroup);
        return rects.size();
    }
    int circleCount()
    {
        QVector<CircleShape> circles;
        m_view->GetCircles(circles, kGroup);
        return circles.size();
    }
    // Two rectangles side by side: 0 at 40..120 x 40..120, 1 at 240..320.
    void twoRects()
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_view->SetRects(
            { rectAt(0.1, 0.2, 0.2, 0.4), rectAt(0.6, 0.2, 0.2, 0.4) }, true, kGroup, false));
    }
};

// What a Delete removes after what came before it: only a shape the last
// press hit, and never the same press twice.
struct DeleteCase {
    const char* name;
    // Takes lambdas without captures, which convert to this pointer; they reach the scene only
    // through the fixture passed in, and so through its public members.
    void (*before)(DrawDelete&);
    int rectsLeft;
    Changes changes;
};

class DeleteKey : public DrawDelete, public ::testing::WithParamInterface<DeleteCase> { };

TEST_P(DeleteKey, RemovesOnlyWhatThePressSelected)
{
    const DeleteCase& c = GetParam();
    twoRects();
    c.before(*this);
    // The steps in before may have reported changes of their own, such as the first Delete of
    // second-delete; what is compared is the key's report alone.
    m_changed->clear();
    key(Qt::Key_Delete);
    EXPECT_EQ(rectCount(), c.rectsLeft) << c.name;
    EXPECT_EQ(changes(), c.changes) << c.name;
}

// A Delete that finds nothing selected still reports once, as kind 0 and index 0. In the selected
// case (80, 80) is the middle of rectangle 0, which is removed and reported under the index it
// had.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteKey,
    ::testing::Values(DeleteCase { "nothing-selected", [](DrawDelete&) {}, 2, { { 0, 0 } } },
        DeleteCase { "selected", [](DrawDelete& t) { t.click(QPoint(80, 80)); }, 1, { { DRAW_RECT, 0 } } },
        // The second Delete finds the press spent; rectangle 1, now at
        // index 0, stays.
        DeleteCase { "second-delete",
            [](DrawDelete& t) {
                t.click(QPoint(80, 80));
                t.key(Qt::Key_Delete);
            },
            1, { { 0, 0 } } },
        // Pointed at, then left: a click that no move precedes hits nothing.
        DeleteCase { "click-on-empty-after-leave",
            [](DrawDelete& t) {
                t.move(QPoint(80, 80));
                t.leave();
                // Sent without a move, so no new search runs for this point. If the find from (80,
                // 80) outlived the leave, this press would select rectangle 0 although (200, 180)
                // lies well outside it.
                t.press(QPoint(200, 180));
                t.release(QPoint(200, 180));
            },
            2, { { 0, 0 } } },
        // Editing switched off after pointing at it: no search runs, and
        // the click beside it selects nothing.
        DeleteCase { "click-on-empty-editing-off",
            [](DrawDelete& t) {
                t.move(QPoint(80, 80));
                t.m_view->SetAdjustRectEnable(false);
                t.click(QPoint(200, 180));
            },
            2, { { 0, 0 } } },
        // The vector replaced after the press: the index names another
        // rectangle now.
        DeleteCase { "store-replaced",
            [](DrawDelete& t) {
                t.click(QPoint(80, 80));
                t.m_view->SetRects({ rectAt(0.1, 0.2, 0.2, 0.4), rectAt(0.6, 0.2, 0.2, 0.4) }, true,
                    DrawScene::kGroup, false);
            },
            2, { { 0, 0 } } },
        // Another group changed: this one's press still counts.
        DeleteCase { "other-group-replaced",
            [](DrawDelete& t) {
                t.click(QPoint(80, 80));
                t.m_view->SetRects({ rectAt(0.1, 0.2, 0.2, 0.4) }, true, 5, false);
            },
            1, { { DRAW_RECT, 0 } } }),
    [](const ::testing::TestParamInfo<DeleteCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == '-') {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(DrawDelete, RectangleAndCircleSelectedTogetherGoTogether)
{
    // The rectangle covers 100..300 x 50..150 pixels and the circle has a radius of 20 around
    // (200, 100), so (195, 95) lies in both. One Delete removes both but reports once, with the
    // circle's kind.
    ASSERT_TRUE(m_view->SetRects({ rectAt(0.25, 0.25, 0.5, 0.5) }, true, kGroup, false));
    m_view->SetCircles({ circleAt(0.5, 0.5, 0.05f) }, true, kGroup);
    // The right button selects whatever lies under the pointer.
    move(QPoint(195, 95));
    press(QPoint(195, 95), Qt::RightButton);
    release(QPoint(195, 95), Qt::RightButton);
    key(Qt::Key_Delete);
    EXPECT_EQ(rectCount(), 0);
    EXPECT_EQ(circleCount(), 0);
    EXPECT_EQ(changes(), (Changes { { DRAW_CIRCLE, 0 } }));
}

TEST_F(DrawDelete, KeyDoesNothingWhileDrawing)
{
    twoRects();
    click(QPoint(80, 80));
    // Choosing a drawing kind after the click makes the key inert: unlike a Delete with nothing
    // selected, it does not even report kind 0.
    m_view->SetMouseDrawShape(DRAW_RECT);
    key(Qt::Key_Delete);
    EXPECT_EQ(rectCount(), 2);
    EXPECT_TRUE(changes().empty());
}

TEST_F(DrawDelete, KindElevenDeletesThePolygonOverARectangle)
{
    ASSERT_TRUE(m_view->SetRects({ rectAt(0.25, 0.25, 0.5, 0.5) }, true, kGroup, false));
    PolygonShape polygon;
    polygon.vecPoints = { QPointF(0.4, 0.4), QPointF(0.6, 0.4), QPointF(0.5, 0.6) };
    m_view->SetPolygons({ polygon }, true, kGroup);
    m_view->SetMouseDrawShape(DRAW_DELETE);
    // (200, 95) lies inside the triangle (160, 80), (240, 80), (200, 120) and inside the rectangle
    // at 100..300 x 50..150. The click selects both, yet removes one shape, the polygon first.
    click(QPoint(200, 95));
    QVector<PolygonShape> polygons;
    m_view->GetPolygons(polygons, kGroup);
    EXPECT_TRUE(polygons.isEmpty());
    EXPECT_EQ(rectCount(), 1);
    // The polygon's press is spent; the rectangle lay under the same press
    // and goes next, then nothing is left selected.
    m_view->DeleteShapeAfterRightBtn();
    EXPECT_EQ(rectCount(), 0);
    // The third deletion in a row finds nothing and adds no entry, where the Delete key would have
    // reported kind 0 and index 0.
    m_view->DeleteShapeAfterRightBtn();
    EXPECT_EQ(changes(), (Changes { { DRAW_POLYGON, 0 }, { DRAW_RECT, 0 } }));
}

TEST_F(DrawDelete, RightClickDeletionOfTheRenderWidget)
{
    twoRects();
    move(QPoint(280, 80));
    press(QPoint(280, 80), Qt::RightButton);
    // Called with the button still down: the press alone selects. The report carries the index the
    // shape had, 1, and the remaining rectangle is told by its position, since it is at index 0
    // whichever one went.
    m_view->DeleteShapeAfterRightBtn();
    QVector<RectShape> rects;
    m_view->GetRects(rects, kGroup);
    ASSERT_EQ(rects.size(), 1);
    EXPECT_NEAR(rects[0].dX, 0.1, 1e-9);
    EXPECT_EQ(changes(), (Changes { { DRAW_RECT, 1 } }));
}

// The delete rectangle reports, by kind, the shapes it touches.
struct DeleteRectCase {
    const char* name;
    QPoint from;
    QPoint to;
    QMap<int, QVector<int>> expected;
};

class DeleteRect : public DrawDelete, public ::testing::WithParamInterface<DeleteRectCase> { };

TEST_P(DeleteRect, ReportsTheTouchedShapes)
{
    const DeleteRectCase& c = GetParam();
    // A tall triangle 120..280 x 40..180 pixels; an annulus of outer radius
    // 20 pixels centred at (360, 40); a rectangle at 10..50 x 150..190.
    PolygonShape polygon;
    polygon.vecPoints = { QPointF(0.3, 0.2), QPointF(0.7, 0.2), QPointF(0.5, 0.9) };
    m_view->SetPolygons({ polygon }, true, kGroup);
    AnnulusShape annulus;
    annulus.dCenterX = 0.9;
    annulus.dCenterY = 0.2;
    annulus.fInnerRadius = 0.025f;
    annulus.fOuterRadius = 0.05f;
    m_view->SetAnnuluses({ annulus }, true, kGroup);
    ASSERT_TRUE(m_view->SetRects({ rectAt(0.025, 0.75, 0.1, 0.2) }, true, kGroup, false));
    // The spy stores the signal's argument in a QVariant, so the map type is registered before the
    // spy is made.
    qRegisterMetaType<QMap<int, QVector<int>>>();
    QSignalSpy reported(m_view, &DrawZoomShapeWidget::SigDrawDeleteROIDone);
    m_view->SetMouseDrawShape(DRAW_DELETE_RECT);
    drag(c.from, c.to);
    // One report is due also when nothing was touched, then with an empty map. The check is fatal
    // because the next line reads the first emission.
    ASSERT_EQ(reported.count(), 1) << c.name;
    const auto map = reported.at(0).at(0).value<QMap<int, QVector<int>>>();
    EXPECT_EQ(map, c.expected) << c.name;
    // The delete rectangle only reports: all three shapes stay stored, and a touched polygon is
    // marked for deletion instead.
    EXPECT_EQ(storedShapes(), 3) << c.name;
    QVector<PolygonShape> polygons;
    m_view->GetPolygons(polygons, kGroup);
    EXPECT_EQ(polygons[0].bDeleteMarked, c.expected.contains(DRAW_POLYGON)) << c.name;
}

// At y = 120 the triangle's left edge is at x = 120 + 80 x 80 / 140, about 166, between the band's
// 100 and 180. The annulus reaches left to 360 - 20 = 340, five pixels into a rectangle ending at
// 345. The rectangle beside everything ends at x = 100, short of the triangle's 120.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteRect,
    ::testing::Values(
        // A thin band through the triangle: no vertex in it, none of its
        // corners inside, only edges crossed.
        DeleteRectCase {
            "crosses-polygon-edge", QPoint(100, 120), QPoint(180, 124), { { DRAW_POLYGON, { 0 } } } },
        DeleteRectCase { "beside-everything", QPoint(60, 20), QPoint(100, 60), {} },
        // The annulus's centre lies outside, its outer circle reaches in.
        DeleteRectCase {
            "annulus-reaching-in", QPoint(300, 20), QPoint(345, 60), { { DRAW_ANNULUS, { 0 } } } },
        DeleteRectCase { "rectangle", QPoint(0, 140), QPoint(20, 160), { { DRAW_RECT, { 0 } } } }),
    [](const ::testing::TestParamInfo<DeleteRectCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == '-') {
                ch = '_';
            }
        }
        return name;
    });

// Cursors.

TEST_F(DrawDelete, CursorOverShapes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString inside = dir.filePath("inside.png");
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(inside));
    ASSERT_TRUE(m_view->SetRects({ rectAt(0.1, 0.2, 0.2, 0.4) }, true, kGroup, false));
    m_view->SetCircles({ circleAt(0.75, 0.5, 0.1f) }, true, kGroup);

    struct Case {
        const char* name;
        QString file;
        QPoint at;
        Qt::CursorShape shape;
    };
    // The order matters: a path set by one row stays with the view, so the row without an image
    // has to come first. The unreadable file is the directory itself, which exists but does not
    // load as an image. The circle has a radius of 40 pixels around (300, 100), and the
    // rectangle's right edge is at 120, two pixels from the point tried.
    const Case cases[] = {
        { "no-image", QString(), QPoint(300, 100), Qt::ArrowCursor },
        { "missing-file", dir.filePath("none.png"), QPoint(300, 100), Qt::ArrowCursor },
        { "unreadable-file", dir.path(), QPoint(300, 100), Qt::ArrowCursor },
        { "image", inside, QPoint(300, 100), Qt::BitmapCursor },
        { "rect-body", inside, QPoint(80, 80), Qt::SizeAllCursor },
        { "rect-corner", inside, QPoint(40, 40), Qt::SizeFDiagCursor },
        { "rect-right-edge", inside, QPoint(118, 80), Qt::SizeHorCursor },
        { "nothing", inside, QPoint(200, 190), Qt::ArrowCursor },
    };
    for (const Case& c : cases) {
        if (!c.file.isNull()) {
            m_view->SetMouseCursorTypeFilePath(MOUSE_CURSOR_INSIDE, c.file);
        }
        // The cursor follows the circle's focus of the move before.
        move(c.at);
        move(c.at);
        EXPECT_EQ(m_view->cursor().shape(), c.shape) << c.name;
    }
    m_view->SetDragImageAvailable(false);
    move(QPoint(80, 80));
    EXPECT_EQ(m_view->cursor().shape(), Qt::CrossCursor);
}

TEST_F(DrawDelete, EraserCursorWithAWideBorderIsAllBorder)
{
    // The eraser radius 20 image pixels is 10 widget pixels here.
    m_view->SetForceEraserCursor(true);
    m_view->SetEraserColor(QColor(0, 255, 0, 255), QColor(255, 0, 0, 255));
    struct Case {
        int border;
        int fillPixels;
    };
    // The cursor is 10 x 10 pixels. A border of 2 leaves 6 x 6 = 36 pixels of fill; a border of 6
    // would need 12 pixels across, so no fill is left, and the sum still has to be 100.
    for (const Case& c : { Case { 2, 36 }, Case { 6, 0 } }) {
        m_view->SetEraserBorderWidth(c.border);
        move(QPoint(100, 100));
        const QImage image = m_view->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(10, 10)) << c.border;
        int fill = 0;
        int border = 0;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                fill += pixel == QColor(0, 255, 0) ? 1 : 0;
                border += pixel == QColor(255, 0, 0) ? 1 : 0;
            }
        }
        EXPECT_EQ(fill, c.fillPixels) << c.border;
        EXPECT_EQ(fill + border, 100) << c.border;
    }
}

// The result label.

TEST_F(DrawDelete, DistanceLinesAndLabel)
{
    struct Case {
        DrawZoomShapeWidget::RESULT_DIST_TYPE type;
        QVector<QLineF> lines;
    };
    // a = (100, 100), b = (300, 200) image pixels: A (0.125, 0.25), B (0.375,
    // 0.5), M (0.25, 0.375).
    const float e = 0.02f;
    // The horizontal distance is a measuring line at the middle height, y = 0.375, with a line
    // from each point that runs past it by e. The vertical one does the same at x = 0.25. The
    // value 7, none of the three types before it, adds no line but still shows the label.
    const Case cases[] = {
        { DrawZoomShapeWidget::RESULT_DIST_HORIZONTAL,
            { QLineF(0.125, 0.25, 0.125, 0.375 + e), QLineF(0.375, 0.5, 0.375, 0.375 - e),
                QLineF(0.125, 0.375, 0.375, 0.375) } },
        { DrawZoomShapeWidget::RESULT_DIST_VERTICAL,
            { QLineF(0.125, 0.25, 0.25 + e, 0.25), QLineF(0.375, 0.5, 0.25 - e, 0.5),
                QLineF(0.25, 0.25, 0.25, 0.5) } },
        { DrawZoomShapeWidget::RESULT_DIST_STRAIGHT, { QLineF(0.125, 0.25, 0.375, 0.5) } },
        { static_cast<DrawZoomShapeWidget::RESULT_DIST_TYPE>(7), {} },
    };
    QLabel* label = m_view->findChild<QLabel*>(QStringLiteral("DisplayResultLabel"));
    ASSERT_NE(label, nullptr);
    for (const Case& c : cases) {
        m_view->ClearResultContents();
        EXPECT_FALSE(label->isVisible());
        m_view->AddTwoPointsDist(QPointF(100, 100), QPointF(300, 200), QStringLiteral("223.6"), c.type);
        QVector<LineShape> lines;
        m_view->GetLines(lines, kGroup);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.type;
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].dX1, c.lines[i].x1(), 1e-6) << c.type << " " << i;
            EXPECT_NEAR(lines[i].dY1, c.lines[i].y1(), 1e-6) << c.type << " " << i;
            EXPECT_NEAR(lines[i].dX2, c.lines[i].x2(), 1e-6) << c.type << " " << i;
            EXPECT_NEAR(lines[i].dY2, c.lines[i].y2(), 1e-6) << c.type << " " << i;
            // The last line is the one marked reserved: the measuring line, or the single straight
            // one.
            EXPECT_EQ(lines[i].bReserved, i == lines.size() - 1) << c.type << " " << i;
        }
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), QStringLiteral("223.6"));
        // The label is centred on M, (0.25 x 400, 0.375 x 200) = (100, 75). Dividing by 10 in
        // integers leaves slack: 100..109 across and 70..79 down pass.
        EXPECT_EQ((label->x() + label->width() / 2) / 10, 100 / 10) << c.type;
        EXPECT_EQ((label->y() + label->height() / 2) / 10, 75 / 10) << c.type;
    }
    // It keeps its anchor through a resize.
    m_view->setGeometry(0, 0, 200, 100);
    EXPECT_EQ((label->x() + label->width() / 2) / 5, 50 / 5);
    m_view->ClearResultContents();
    QVector<LineShape> lines;
    m_view->GetLines(lines, kGroup);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(label->isVisible());
}

// Position reports.

TEST_F(DrawDelete, TopLeftPixelIsOneOnTheMoveAndZeroOnTheTimer)
{
    QSignalSpy moved(m_view, &DrawZoomShapeWidget::SigMouseInImagePosChanged);
    QSignalSpy timed(m_view, &DrawZoomShapeWidget::SigTimerUpdateMouseInImagePos);
    struct Case {
        QPoint at;
        QPoint onMove;
        QPoint onTimer;
    };
    // One view pixel covers two image pixels. At (399, 199) the move reports 2 x 399 + 1 = 799 and
    // 2 x 199 + 1 = 399, the timer 798 and 398, one less on both axes.
    for (const Case& c : { Case { QPoint(0, 0), QPoint(1, 1), QPoint(0, 0) },
             Case { QPoint(399, 199), QPoint(799, 399), QPoint(798, 398) },
             Case { QPoint(400, 200), QPoint(), QPoint() } }) {
        moved.clear();
        timed.clear();
        move(c.at);
        if (c.onMove.isNull()) {
            EXPECT_EQ(moved.count(), 0);
        } else {
            ASSERT_EQ(moved.count(), 1);
            EXPECT_EQ(moved.at(0).at(0).toPoint(), c.onMove);
        }
        // The pointer beyond the view is no longer under it (the timer's
        // own condition), so only the move is asked there.
        if (c.onTimer.isNull()) {
            continue;
        }
        // The move sent above does not shift the real pointer, so for the timer the cursor is
        // placed and the under-mouse flag set by hand.
        QCursor::setPos(m_view->mapToGlobal(c.at));
        m_view->setAttribute(Qt::WA_UnderMouse, true);
        m_view->SetMouseInImagePosUpdateTimer(5);
        ASSERT_TRUE(timed.wait(1000));
        EXPECT_EQ(timed.at(0).at(0).toPoint(), c.onTimer);
        m_view->SetMouseInImagePosUpdateTimer(0);
    }
}

TEST_F(DrawDelete, TimerOfZeroStaysStopped)
{
    QSignalSpy timed(m_view, &DrawZoomShapeWidget::SigTimerUpdateMouseInImagePos);
    QCursor::setPos(m_view->mapToGlobal(QPoint(10, 10)));
    m_view->setAttribute(Qt::WA_UnderMouse, true);
    // The pointer and the flag are already in place, so the interval is the only reason for
    // silence. A plain QTimer with interval 0 would fire on each pass of the event loop. The last
    // wait, with 5 milliseconds, shows that this setup can report at all.
    m_view->SetMouseInImagePosUpdateTimer(0);
    EXPECT_FALSE(timed.wait(60));
    m_view->SetMouseInImagePosUpdateTimer(-3);
    EXPECT_FALSE(timed.wait(60));
    m_view->SetMouseInImagePosUpdateTimer(5);
    EXPECT_TRUE(timed.wait(1000));
}

} // namespace
