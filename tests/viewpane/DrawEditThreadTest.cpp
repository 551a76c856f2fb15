// Dragging and deleting stored shapes on the GUI thread while a second
// thread replaces the same group's vectors, as a host that refreshes its
// regions from elsewhere does.

#include "DrawScene.h"

#include <QKeyEvent>

#include <atomic>
#include <thread>

namespace {

class DrawEditThreads : public DrawScene { };

TEST_F(DrawEditThreads, EditsStayApartFromReplacementsOnAnotherThread)
{
    m_view->SetAdjustRectEnable(true);
    m_view->SetAdjustCircleEnable(true);
    RectShape rect;
    rect.dX = 0.25;
    rect.dY = 0.25;
    rect.dWidth = 0.25;
    rect.dHeight = 0.5;
    rect.nMinWidth = 0;
    rect.nMinHeight = 0;
    ASSERT_TRUE(m_view->SetRects({ rect }, true, kGroup, false));

    std::atomic<bool> stop { false };
    std::thread writer([&]() {
        for (int round = 0; !stop.load(); ++round) {
            QVector<RectShape> rects(1 + round % 3, rect);
            m_view->SetRects(rects, true, kGroup, false);
            CircleShape circle;
            circle.dCenterX = 0.375;
            circle.dCenterY = 0.5;
            circle.fRadius = 0.05f;
            m_view->SetCircles(QVector<CircleShape>(round % 2, circle), true, kGroup);
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 60; ++i) {
        move(QPoint(150, 100));
        press(QPoint(150, 100));
        for (int k = 1; k <= 5; ++k) {
            move(QPoint(150 + 4 * k, 100 + 2 * k), Qt::LeftButton);
        }
        release(QPoint(170, 110));
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(m_view, &del);
        QApplication::processEvents();
    }
    stop = true;
    writer.join();
    // Whatever was removed or moved, every stored rectangle is whole.
    QVector<RectShape> rects;
    m_view->GetRects(rects, kGroup);
    for (const RectShape& r : rects) {
        EXPECT_NEAR(r.dWidth, 0.25, 1e-9);
        EXPECT_NEAR(r.dHeight, 0.5, 1e-9);
    }
}

} // namespace
