// The tip's value buffer written from another thread, as the render
// widget's frame path does, while the GUI thread looks values up on moves.

#include "DisplayImageWithPosWidget.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(PosTipThreads, DataFedFromAnotherThreadWhileThePointerMoves)
{
    auto window = std::make_unique<QWidget>();
    window->resize(400, 200);
    auto* view = new DisplayImageWithPosWidget(window.get());
    QImage frame(40, 20, QImage::Format_RGB32);
    frame.fill(Qt::gray);
    view->SetImage(frame);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    view->setGeometry(0, 0, 400, 200);

    std::atomic<bool> stop { false };
    std::thread feeder([&]() {
        // Growing and shrinking buffers of both widths; every value names
        // its round, so a torn read shows as a mixed value.
        for (int round = 1; !stop.load(); ++round) {
            if (round % 2 == 0) {
                std::vector<std::int16_t> values(40 * 20, static_cast<std::int16_t>(round % 1000));
                view->UpdateData(
                    reinterpret_cast<const char*>(values.data()), int(values.size() * 2), 0x01100007);
            } else {
                std::vector<std::int32_t> values(40 * 20 + round % 7, round % 1000);
                view->UpdateData(
                    reinterpret_cast<const char*>(values.data()), int(values.size() * 4), 0x81203006);
            }
        }
    });
    // The first buffer in, then moves for a while against the writes.
    int value = 0;
    while (!view->GetRangeValue(0, 0, &value)) {
        std::this_thread::yield();
    }
    int shown = 0;
    for (int i = 0; i < 2000; ++i) {
        const QPoint p(i % 400, (i * 7) % 200);
        QMouseEvent event(QEvent::MouseMove, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        if (view->PosLabel()->isVisible()) {
            ++shown;
            const QString text = view->PosLabel()->text();
            value = text.section(QStringLiteral("value:"), 1).remove(QStringLiteral("(um)")).toInt();
            EXPECT_GE(value, 0);
            EXPECT_LT(value, 1000);
        }
    }
    stop = true;
    feeder.join();
    EXPECT_GT(shown, 0);
}

} // namespace
