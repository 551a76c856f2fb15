#include "DrawScene.h"

#include <atomic>
#include <thread>

namespace {

class DrawThreads : public DrawScene { };

// A second thread fills and empties the group the user draws into while
// the GUI thread draws rectangles and polygons and paints them growing.
// The race checker watches the counts and reads the drawing makes of the
// stores; every report names the kind drawn.
TEST_F(DrawThreads, DrawingWhileAnotherThreadWritesTheGroup)
{
    std::atomic<bool> done { false };
    std::thread writer([&] {
        int i = 0;
        while (!done) {
            PointShape point;
            point.dX = (i % 10) / 10.0;
            m_view->AddPoint(point, true, kGroup);
            RectShape rect;
            rect.dX = 0.05 * (i % 10);
            m_view->AddRect(rect, true, kGroup, true);
            if (++i % 7 == 0) {
                m_view->ClearPoints(kGroup);
                m_view->SetRects({}, true, kGroup, false);
                m_view->ClearPolygons(kGroup);
            }
        }
    });
    for (int round = 0; round < 40; ++round) {
        m_view->SetMaxDragDrawNum(round % 5 == 0 ? 3 : INT_MAX);
        m_view->SetMouseDrawShape(DRAW_RECT);
        move(QPoint(50, 50));
        press(QPoint(50, 50));
        move(QPoint(150, 100), Qt::LeftButton);
        picture();
        release(QPoint(150, 100));
        m_view->SetMouseDrawShape(DRAW_POLYGON);
        click(QPoint(100, 40));
        click(QPoint(300, 40));
        move(QPoint(200, 160));
        picture();
        doubleClick(QPoint(200, 160));
        QCoreApplication::processEvents();
    }
    done = true;
    writer.join();
    for (const auto& change : changes()) {
        EXPECT_TRUE(change.first == DRAW_RECT || change.first == DRAW_POLYGON) << change.first;
    }

    // With the writer gone, the report names the shape just added.
    m_changed->clear();
    m_view->SetMaxDragDrawNum(INT_MAX);
    m_view->SetMouseDrawShape(DRAW_RECT);
    drag(QPoint(50, 50), QPoint(150, 100));
    QVector<RectShape> rects;
    m_view->GetRects(rects, kGroup);
    EXPECT_EQ(changes(), (std::vector<std::pair<int, int>> { { DRAW_RECT, rects.size() - 1 } }));
}

} // namespace
