// End to end under X: camera frames grabbed through libGrabwire on a grab
// thread and handed to Viewpane::LoadCameraImage, shown as the image
// (VKGM0001 Mono8; the 3D camera's depth as grey), as the profile, and as a
// cloud the 3D renderer draws into the point-cloud label's own X window,
// which Qt must leave alone. Each view is kept as a picture.
#include "DisplayImageWithPosWidget.h"
#include "DisplayProfileWidget.h"
#include "RenderWidget.h"
#include "SysFunction.h"

#include <viewpane/Viewpane.h>

#include "SimCamera.h"
#include "TempDataRoot.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

// Xlib's macros after every Qt header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <Render3DSim.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Creates the output folder on each call, since saving an image does not create missing folders;
// mkpath succeeds when the folder is already there.
QString shotPath(const char* name)
{
    QDir().mkpath(QStringLiteral(TARVO_TEST_OUTPUT_DIR));
    return QStringLiteral(TARVO_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name));
}

// What an X window shows, read from the server (not from Qt).
QImage readWindow(unsigned long window, int width, int height)
{
    // Opens a connection of its own to the X server, apart from Qt's, so what is read is the
    // window's content on the server and not a Qt buffer. It is closed before the normal return.
    Display* display = XOpenDisplay(nullptr);
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(Qt::magenta);
    if (!display)
        return out;
    // The requested rectangle must lie inside the window, so callers pass the label's current
    // size.
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Takes the pixel as 0xRRGGBB: 0x204060 gives red 32, green 64 and blue 96.
                const unsigned long p = XGetPixel(image, x, y);
                out.setPixel(x, y, qRgb(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)));
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return out;
}

// The renderer clears to a dark grey and draws coloured points; Qt's
// background is light.
struct WindowCensus {
    int dark = 0;
    int lit = 0;
    int light = 0;
};
// Puts each pixel into exactly one class, tested in the order dark, light, lit. (30, 30, 30) is
// dark and (240, 240, 240) is light; lit is everything left, so it takes saturated colours but
// also a middle grey such as (128, 128, 128).
WindowCensus census(const QImage& img)
{
    WindowCensus c;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40)
                ++c.dark;
            else if (qGray(p) > 180 && qAbs(qRed(p) - qBlue(p)) < 20)
                ++c.light;
            else
                ++c.lit;
        }
    return c;
}

// Counts the paint events Qt sends a widget.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the event go on to the widget. Returning true would swallow it and
        // change the behaviour being measured.
        return false;
    }
};

// Joins a simulated camera, a grab thread and a visible pane. A test calls open, chooses a display
// type, starts rendering and then startFeeding; from there the grab thread pushes frames while the
// test waits on the GUI thread with the event loop running.
class ViewpaneCamera : public ::testing::Test {
protected:
    // Runs once, before the first fixture and its Viewpane member are constructed.
    static void SetUpTestSuite() { SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR); }

    void open(const char* config, const char* serial, unsigned width, unsigned height, unsigned format)
    {
        // A null config skips the loading. A given one is loaded before the device search, because
        // the serial is looked up afterwards.
        if (config)
            ASSERT_EQ(VeskSim_LoadConfig(config), VESK_OK);
        _LUMO_DEVICE_INFO_EX_ record;
        ASSERT_TRUE(SimCamera::findDevice(LUMO_INTERFACE_GIGE, serial, &record));
        ASSERT_EQ(m_camera.Init(&record), 0u);
        ASSERT_EQ(m_camera.Connect(VESK_ACCESS_EXCLUSIVE), 0u);
        // Size and pixel format are set after connecting and before grabbing starts, so the stream
        // begins with the values the test expects.
        ASSERT_EQ(m_camera.SetIntegerNodeValue("Width", width), 0u);
        ASSERT_EQ(m_camera.SetIntegerNodeValue("Height", height), 0u);
        ASSERT_EQ(m_camera.SetEnumNodeValue("PixelFormat", format), 0u);
        ASSERT_EQ(m_camera.StartGrabbing(), 0u);
    }

    // The grab thread: every frame into the pane, a copy kept by number.
    void startFeeding()
    {
        m_grab = std::thread([this] {
            while (m_feeding) {
                _LUMO_DATA_INFO_ frame = {};
                // A failed fetch returns to the loop condition, so m_feeding is looked at again
                // and the thread can end even when no frames come.
                if (m_camera.GetFrameInfo(&frame, 500) != 0)
                    continue;
                const auto* info = reinterpret_cast<const _LUMO_FRAME_INFO_*>(frame.pChunkList[0].pChunkData);
                _RENDER_FRAME_INFO_ r;
                // Points into the camera's buffer without copying. The buffer must therefore stay
                // valid until the pane has taken the frame, which is why FreeFrameInfo comes last
                // in the loop.
                r.pData = info->pImageBuf;
                r.nPixelType = unsigned(info->nPixelType);
                r.nWidth = int(info->nWidth);
                r.nHeight = int(info->nHeight);
                r.nDataLen = info->nFrameLen;
                r.nFrameNum = info->nFrameNum;
                {
                    // The copy is stored before the pane gets the frame, so a picture on the
                    // screen can already be looked up. The lock is released before LoadCameraImage
                    // and does not hold up the test while the pane works.
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_frames[info->nFrameNum].assign(info->pImageBuf, info->pImageBuf + info->nFrameLen);
                    // The map is ordered by frame number, so its first entry is the lowest number.
                    // Dropping it at 65 entries keeps the memory of a long wait bounded.
                    if (m_frames.size() > 64)
                        m_frames.erase(m_frames.begin());
                }
                if (m_pane.LoadCameraImage(r) == 0)
                    ++m_loaded;
                m_camera.FreeFrameInfo(&frame);
            }
        });
    }

    void SetUp() override
    {
        m_window.resize(700, 560);
        m_pane.setParent(&m_window);
        m_pane.setGeometry(10, 10, 640, 480);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    // The order matters: the grab thread uses both the pane and the camera, so it is told to stop
    // and joined before either is shut down.
    void TearDown() override
    {
        m_feeding = false;
        // A test that ended before startFeeding has no thread, and joining one that was never
        // started would throw.
        if (m_grab.joinable())
            m_grab.join();
        m_pane.StopRender();
        m_camera.StopGrabbing();
        m_camera.DisConnect();
        m_camera.Deinit();
        VeskSim_LoadConfig(nullptr);
    }

    TempDataRoot m_root;
    QWidget m_window;
    // A member that is also a child widget of m_window. It is declared after the window and so
    // destroyed first, which takes it off the parent's child list; in the other order the window
    // would delete an object it does not own.
    Viewpane m_pane { nullptr, false };
    Grabwire m_camera;
    std::thread m_grab;
    // Atomic because the test thread clears it while the grab thread reads it.
    std::atomic<bool> m_feeding { true };
    std::atomic<unsigned> m_loaded { 0 };
    std::mutex m_mutex;
    // Frame bytes by frame number, written by the grab thread and read by the test, in both cases
    // under m_mutex.
    std::map<unsigned, std::vector<unsigned char>> m_frames;
};

TEST_F(ViewpaneCamera, Mono8FramesOfTheGrabThreadAreShown)
{
    open(nullptr, "VKGM0001", 640, 480, VESK_PIXEL_Mono8);
    m_pane.SetDisplayType(RENDER_DISPLAY_IMAGE);
    m_pane.StartRender();
    startFeeding();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pane.InnerWidget()->RenderedFrameCount() >= 5; }, 10000));
    const QImage shown = m_pane.GetQImage();
    ASSERT_EQ(shown.size(), QSize(640, 480));
    // The picture is one of the frames the camera delivered, byte for byte.
    bool matched = false;
    {
        // The grab thread is still adding and dropping frames, so the search through the map needs
        // the lock.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& f : m_frames) {
            // The size is compared first because the loops index up to 640 * 480 bytes; a shorter
            // frame ends the comparison before any byte is read.
            bool same = f.second.size() == size_t(640 * 480);
            for (int y = 0; same && y < 480; y += 7)
                for (int x = 0; same && x < 640; x += 5)
                    same = qGray(shown.pixel(x, y)) == f.second[size_t(y) * 640 + x];
            matched = matched || same;
        }
    }
    EXPECT_TRUE(matched);
    QTest::qWait(100);
    EXPECT_TRUE(m_pane.grab().save(shotPath("mono8")));
}

TEST_F(ViewpaneCamera, DepthFramesShowAsGrey)
{
    open(TARVO_SIM_DIR "/scene3d.ini", "VK3D0001", 320, 120, VESK_PIXEL_Coord3D_C16);
    m_pane.SetDisplayType(RENDER_DISPLAY_IMAGE);
    m_pane.StartRender();
    startFeeding();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_pane.GetQImage().isNull(); }, 10000));
    // Converted to a 32-bit format so that the channels can be compared whatever format the pane
    // returned.
    const QImage shown = m_pane.GetQImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(320, 120));
    int levels[256] = {};
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 320; ++x) {
            const QRgb p = shown.pixel(x, y);
            ASSERT_EQ(qRed(p), qBlue(p));
            ++levels[qGray(p)];
        }
    // The scene spans the grey range: its lowest and highest points.
    EXPECT_GT(levels[255], 0);
    // More than 20 different grey levels must occur, which a flat or two-tone picture would not
    // reach.
    EXPECT_GT(int(std::count_if(std::begin(levels), std::end(levels), [](int n) { return n > 0; })), 20);
    QTest::qWait(100);
    EXPECT_TRUE(m_pane.grab().save(shotPath("depth")));
}

// A depth frame loaded like a camera's: the tip under the pointer tells the
// depth of that pixel, and a grey frame after it leaves no value to tell.
TEST(ViewpaneDepthTip, TellsTheDepthOfTheFrameUnderThePointer)
{
    SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR);
    TempDataRoot root;
    QWidget window;
    window.resize(700, 560);
    Viewpane pane(nullptr, false);
    pane.setParent(&window);
    pane.setGeometry(10, 10, 640, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    pane.SetDisplayType(RENDER_DISPLAY_IMAGE);
    pane.StartRender();

    constexpr int kW = 320;
    constexpr int kH = 120;
    // Values run from -4000 at (0, 0) to 15950 + 357 - 4000 = 12307 at the last pixel, so they fit
    // a signed 16-bit number and cover both signs. The different steps for x and y reveal swapped
    // coordinates.
    auto depthAt = [](int x, int y) { return x * 50 + y * 3 - 4000; };
    std::vector<std::int16_t> depth(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            depth[size_t(y) * kW + x] = std::int16_t(depthAt(x, y));
    _RENDER_FRAME_INFO_ r;
    r.pData = reinterpret_cast<unsigned char*>(depth.data());
    r.nPixelType = VESK_PIXEL_Coord3D_C16;
    r.nWidth = kW;
    r.nHeight = kH;
    r.nDataLen = unsigned(depth.size() * sizeof(std::int16_t));
    r.nFrameNum = 1;
    ASSERT_EQ(pane.LoadCameraImage(r), 0);

    DisplayImageWithPosWidget* view = pane.InnerWidget()->PosTipView();
    // The frame reaches the view later than the call returns, so the test waits until the view
    // reports the frame's size before asking for values.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            int w = 0, h = 0;
            view->GetImageSize(&w, &h);
            return w == kW && h == kH;
        },
        10000));
    struct Pixel {
        int x;
        int y;
    };
    for (const Pixel& p : { Pixel { 0, 0 }, Pixel { kW - 1, kH - 1 }, Pixel { 100, 60 }, Pixel { 37, 91 } }) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        int value = 0;
        ASSERT_TRUE(view->GetRangeValue(p.x, p.y, &value));
        EXPECT_EQ(value, depthAt(p.x, p.y));
        // The middle of the pixel on the screen.
        const QPoint at(int((p.x + 0.5) * view->width() / kW), int((p.y + 0.5) * view->height() / kH));
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the move before it returns, so the label can be read right away.
        QApplication::sendEvent(view, &move);
        ASSERT_TRUE(view->PosLabel()->isVisible());
        // The tip counts from 1 while GetRangeValue counts from 0: pixel (0, 0) is shown as 1 and
        // 1.
        EXPECT_EQ(view->PosLabel()->text(),
            QStringLiteral(" x:      %1\n y:      %2\n value:%3(um)")
                .arg(p.x + 1)
                .arg(p.y + 1)
                .arg(depthAt(p.x, p.y)));
    }

    std::vector<unsigned char> grey(size_t(kW) * kH, 77);
    r.pData = grey.data();
    r.nPixelType = VESK_PIXEL_Mono8;
    r.nDataLen = unsigned(grey.size());
    r.nFrameNum = 2;
    ASSERT_EQ(pane.LoadCameraImage(r), 0);
    // Waits for the value 77 of the second frame, since the size is unchanged and could not tell
    // the two frames apart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qGray(pane.GetQImage().pixel(5, 5)) == 77; }, 10000));
    int value = 0;
    EXPECT_FALSE(view->GetRangeValue(5, 5, &value));
    // Rendering stops while both frame buffers still exist; they are declared after the pane and
    // so are destroyed before it.
    pane.StopRender();
}

TEST_F(ViewpaneCamera, ProfileFramesReachThePlot)
{
    open(TARVO_SIM_DIR "/scene3d.ini", "VK3D0001", 320, 120, VESK_PIXEL_Coord3D_ABC32f);
    m_pane.SetDisplayType(RENDER_DISPLAY_PROFILE);
    m_pane.StartRender();
    startFeeding();
    DisplayProfileWidget* plot = m_pane.InnerWidget()->ProfileWidget();
    // One point per column of the 320-wide frame is expected in the plot.
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot->ProfilePoints().size() == 320; }, 10000));
    QTest::qWait(150);
    EXPECT_TRUE(m_pane.grab().save(shotPath("profile")));
}

TEST_F(ViewpaneCamera, CloudIsTheRenderersDrawingNotQtsBackground)
{
    open(TARVO_SIM_DIR "/scene3d.ini", "VK3D0001", 320, 120, VESK_PIXEL_Coord3D_ABC32f);
    m_pane.SetDisplayType(RENDER_DISPLAY_POINT_CLOUD);
    QLabel* label = m_pane.InnerWidget()->PointCloudLabel();
    ASSERT_FALSE(label->isHidden());
    m_pane.StartRender();
    startFeeding();
    // The counter may already hold calls, so the wait is for at least three more than this
    // starting value.
    const uint64_t updates = Render3DSim_CallCount("Q9T_UpdateData");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Render3DSim_CallCount("Q9T_UpdateData") > updates + 2; }, 10000));
    // Under X, winId is the id of the label's own window, which readWindow can pass straight to
    // the server.
    const unsigned long window = static_cast<unsigned long>(label->winId());
    QImage shot;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shot = readWindow(window, label->width(), label->height());
            return census(shot).lit > 100;
        },
        10000));
    // Qt repaints the whole window: it paints nothing into the label's
    // window, which keeps the drawing.
    PaintCount painted;
    // Installed only after the cloud has been seen, so paint events from showing the label are not
    // counted.
    label->installEventFilter(&painted);
    // Tries three ways to make Qt paint: the whole window at once, the label at once, and a queued
    // update that is handled during the wait below.
    m_window.repaint();
    label->repaint();
    label->update();
    QTest::qWait(300);
    shot = readWindow(window, label->width(), label->height());
    const WindowCensus c = census(shot);
    EXPECT_GT(c.lit, 100);
    // More than a quarter of the window must still show the renderer's dark background, and not
    // one pixel may be light, as it would be if Qt had filled the label.
    EXPECT_GT(c.dark, shot.width() * shot.height() / 4);
    EXPECT_EQ(c.light, 0);
    EXPECT_EQ(painted.paints, 0);
    EXPECT_TRUE(shot.save(shotPath("cloud")));
    EXPECT_EQ(Render3DSim_DestroyedHandleCalls(), 0u);
}

} // namespace
