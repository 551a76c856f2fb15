// Frames pushed from a grab thread while the GUI thread shows, hides and
// resizes the render widget, switches between the image and the profile and
// reads profiles: for the race checker, the render thread reads only the
// atomics the GUI thread keeps, and the converter is never written and read
// at once.
#include "DisplayImageWithPosWidget.h"
#include "DisplayProfileWidget.h"
#include "RenderFrames.h"
#include "RenderWidget.h"
#include "SysFunction.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

TEST(RenderThreads, GrabThreadAgainstShowHideResizeAndProfiles)
{
    SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR);
    RenderWidget widget(nullptr);
    widget.resize(200, 150);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.SetDisplayType(RENDER_DISPLAY_PROFILE);
    widget.StartRender();

    std::atomic<bool> feeding { true };
    std::atomic<unsigned> loaded { 0 };
    std::thread grab([&] {
        unsigned n = 1;
        while (feeding) {
            // Profiles and images of changing sizes, so that the frame copy
            // grows under the render thread.
            TestFrame f = (n % 3 == 0) ? TestFrame::mono8(16 + int(n % 40), 12, n, 80)
                                       : TestFrame::profile(20 + int(n % 50), n);
            if (widget.LoadCameraImage(f.info) == 0)
                ++loaded;
            ++n;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    for (int round = 0; round < 40; ++round) {
        switch (round % 5) {
        case 0:
            widget.hide();
            break;
        case 1:
            widget.show();
            break;
        case 2:
            widget.resize(200 + round, 150 + round);
            break;
        case 3:
            widget.SetDisplayType(round % 2 ? RENDER_DISPLAY_IMAGE : RENDER_DISPLAY_PROFILE);
            break;
        case 4:
            widget.SetRangeImageRange(round, 1000 + round);
            widget.OnProfileUpdate();
            break;
        }
        QTest::qWait(15);
    }
    widget.show();
    widget.SetDisplayType(RENDER_DISPLAY_PROFILE);
    const quint64 before = widget.RenderedFrameCount();
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget.RenderedFrameCount() > before; }, 5000));
    feeding = false;
    grab.join();
    widget.StopRender();
    EXPECT_GT(loaded.load(), 0u);
    EXPECT_GT(widget.RenderedFrameCount(), 0u);
}

// Depth frames of changing sizes feed the tip's values from the render
// thread while the GUI thread moves the pointer over the view, which reads
// them, and switches the tip.
TEST(RenderThreads, DepthFramesAgainstTipReads)
{
    SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR);
    RenderWidget widget(nullptr);
    widget.resize(200, 150);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.SetDisplayType(RENDER_DISPLAY_IMAGE);
    widget.StartRender();

    std::atomic<bool> feeding { true };
    std::thread grab([&] {
        unsigned n = 1;
        while (feeding) {
            const int w = 16 + int(n % 30);
            const int h = 12 + int(n % 7);
            TestFrame f;
            f.bytes.resize(size_t(w) * h * 2);
            for (size_t i = 0; i < f.bytes.size() / 2; ++i) {
                const std::int16_t v = std::int16_t(i + n);
                std::memcpy(f.bytes.data() + i * 2, &v, 2);
            }
            f.info.nPixelType = DataProcess::Coord3D_C16;
            f.info.nWidth = w;
            f.info.nHeight = h;
            f.info.nFrameNum = n;
            f.point();
            widget.LoadCameraImage(f.info);
            ++n;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    DisplayImageWithPosWidget* view = widget.PosTipView();
    for (int round = 0; round < 60; ++round) {
        const QPoint at(5 + (round * 13) % 150, 5 + (round * 7) % 100);
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        if (round % 10 == 0)
            widget.SetTipLabelVisible(round % 20 == 0);
        QTest::qWait(5);
    }
    const quint64 before = widget.RenderedFrameCount();
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget.RenderedFrameCount() > before; }, 5000));
    feeding = false;
    grab.join();
    widget.StopRender();
}

} // namespace
