#include "ProfileScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A second thread writes, replaces and clears every kind of the profile
// store, and feeds the plot, while the GUI thread paints the canvas and the
// user hovers, drags and deletes. The race checker watches both sides.
TEST(ProfileShapeThreads, StoreWritesWhilePaintingAndEditing)
{
    ProfileScene scene(50, 50, 500, 500);
    scene.model.SetAdjustShapeAvailable(true, DRAW_NONE);
    std::atomic<bool> stop { false };
    std::thread writer([&] {
        int round = 0;
        while (!stop) {
            RectShape r;
            r.dX = 10 + round % 5;
            r.dY = 10;
            r.dWidth = 10;
            r.dHeight = 10;
            r.strText = QStringLiteral("roi %1").arg(round);
            CircleShape c;
            c.dCenterX = 18;
            c.dCenterY = 18;
            c.fRadius = 4;
            PolygonShape p;
            p.vecPoints = { { 30, 30 }, { 40, 30 }, { 35, 40 } };
            scene.model.AddRect(r, true, 0);
            scene.model.SetCircles({ c, c }, true, 0);
            scene.model.AddPolygon(p, true, 0);
            scene.model.AddPoint(PointShape(), false, 0);
            scene.model.SetPointClout({ PointShape() }, true, 0);
            scene.model.UpdateRect(-1, r, true, 0);
            QVector<RectShape> out;
            scene.model.GetRects(out, 0);
            if (round % 7 == 6) {
                scene.model.ClearShapes(true, 0);
            }
            scene.plot.UpdateData({ 1.0 * round, 2, 3 }, { 4, 5, 6 });
            ++round;
            // Frames come at camera rates, not as fast as a loop can post.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int i = 0; i < 60; ++i) {
        scene.Drag(15, 15, 16 + i % 3, 15);
        scene.Drag(35, 33, 36, 34);
        scene.Click(18, 18);
        scene.Key(Qt::Key_Delete);
        scene.plot.canvas()->grab();
        QCoreApplication::processEvents();
    }
    stop = true;
    writer.join();
    QCoreApplication::processEvents();
    SUCCEED();
}

} // namespace
