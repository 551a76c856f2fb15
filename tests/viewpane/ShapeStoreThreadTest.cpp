#include "DisplayZoomShapeWidget.h"
#include "PaintCounter.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr int kGroup = 0x1001;
constexpr int kRounds = 300;

RectShape rect(double x)
{
    RectShape r;
    r.dX = x;
    r.dY = 0.1;
    r.dWidth = 0.1;
    r.dHeight = 0.1;
    return r;
}

PolygonShape triangle()
{
    PolygonShape p;
    p.vecPoints = { QPointF(0.1, 0.1), QPointF(0.5, 0.1), QPointF(0.3, 0.6) };
    return p;
}

// A second thread writes every kind of store, with and without the inside
// check (which reads the view's size), and hands in images of two sizes,
// while the GUI thread paints, resizes the view and runs the repaints and
// refits handed over to it. The race checker watches both sides.
TEST(ShapeStoreThreads, WritesWhilePainting)
{
    QWidget parent;
    parent.resize(320, 240);
    auto* view = new DisplayZoomShapeWidget(&parent);
    view->setGeometry(0, 0, 320, 240);
    parent.show();
    QTest::qWait(20);
    PaintCounter paints(view);

    std::atomic<bool> done { false };
    std::thread writer([&] {
        const QImage small(64, 48, QImage::Format_RGB32);
        const QImage large(128, 96, QImage::Format_RGB32);
        for (int i = 0; i < kRounds; ++i) {
            PointShape p;
            p.dX = (i % 10) / 10.0;
            view->AddPoint(p, true, kGroup);
            view->AddPoints({ p, p }, false, kGroup + 1);
            view->AddRect(rect(0.05 * (i % 10)), true, kGroup, true);
            view->SetRects({ rect(0.2), rect(0.3) }, i % 2 == 0, kGroup + 1, true);
            view->AddPolygon(triangle(), true, kGroup);
            view->AddLine(LineShape(), false, kGroup);
            CircleArrayShape arc;
            arc.fStartAngle = 300.0f;
            arc.fEndAngle = 30.0f;
            view->AddArrayCircle(arc, true, kGroup);
            view->SetCircles({ CircleShape() }, true, kGroup);
            view->UpdateRect(0, rect(0.4), true, kGroup);
            QVector<RectShape> rects;
            view->GetRects(rects, kGroup);
            if (i % 50 == 49) {
                view->ClearShapes(true, kGroup + 1);
                view->ClearPoints(kGroup + 1);
            }
            view->SetImage(i % 2 == 0 ? small : large);
        }
        done = true;
    });

    int size = 0;
    while (!done) {
        view->repaint();
        view->resize(300 + (size % 40), 220 + (size % 30));
        ++size;
        QApplication::processEvents();
    }
    writer.join();
    QTest::qWait(20);
    view->repaint();

    QVector<PointShape> points;
    view->GetPoints(points, kGroup);
    EXPECT_EQ(points.size(), kRounds);
    QVector<PolygonShape> polygons;
    view->GetPolygons(polygons, kGroup);
    EXPECT_EQ(polygons.size(), kRounds);
    QVector<CircleArrayShape> arcs;
    view->GetArrayCircles(arcs, kGroup);
    ASSERT_EQ(arcs.size(), kRounds);
    EXPECT_FLOAT_EQ(arcs.last().fEndAngle, 390.0f);
    EXPECT_GT(paints.count(), 0);
    EXPECT_EQ(view->LastSkippedShapeCount(), 0);
    EXPECT_GT(view->LastPaintedShapeCount(), 3 * kRounds);
    // The last image handed in has been fitted on the GUI thread.
    int w = 0;
    int h = 0;
    view->GetImageSize(&w, &h);
    EXPECT_EQ(w, 128);
}

} // namespace
