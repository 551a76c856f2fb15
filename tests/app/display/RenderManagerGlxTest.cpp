// Frames drawn through the render manager into a real X window with the
// render engine, and read back from the window.
#include <QLocalCfg.h>
#include <QRenderManager.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#undef None
#undef Bool
#undef Status
#undef Success

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

class XWindow {
public:
    XWindow(int w, int h)
        : m_display(getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr)
        , m_w(w)
        , m_h(h)
    {
        if (!m_display)
            return;
        const int screen = DefaultScreen(m_display);
        m_window
            = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 0, 0, static_cast<unsigned>(w),
                static_cast<unsigned>(h), 0, BlackPixel(m_display, screen), BlackPixel(m_display, screen));
        // Other tests map their windows on the same screen at the same
        // time; with its own storage this window's pixels are its own
        // however others overlap it.
        XCompositeRedirectWindow(m_display, m_window, CompositeRedirectManual);
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
    }
    ~XWindow()
    {
        if (m_display) {
            XDestroyWindow(m_display, m_window);
            XCloseDisplay(m_display);
        }
    }
    bool Ok() const { return m_display != nullptr; }
    void* Handle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(m_window)); }

    std::vector<Rgb> Grab()
    {
        XSync(m_display, False);
        std::vector<Rgb> pixels;
        XImage* image = XGetImage(m_display, m_window, 0, 0, static_cast<unsigned>(m_w),
            static_cast<unsigned>(m_h), AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        for (int y = 0; y < m_h; ++y) {
            for (int x = 0; x < m_w; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                pixels.push_back({ static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                    static_cast<int>(p & 0xFF) });
            }
        }
        XDestroyImage(image);
        return pixels;
    }

private:
    Display* m_display;
    Window m_window = 0;
    int m_w, m_h;
};

constexpr int kW = 64, kH = 48;

std::vector<Rgb> Draw(VeskGvspPixelType type, std::vector<unsigned char>& frame)
{
    XWindow window(kW, kH);
    if (!window.Ok())
        return {};
    QRenderManager manager(21);
    manager.SetPlayWnd(window.Handle(), kW, kH);
    manager.SetCanUpdateRender(true);
    manager.SetDisplayRectWaitMs(0);
    manager.SetFrameDataInfo(type, kW, kH, static_cast<unsigned>(frame.size()), 0, true);
    EXPECT_EQ(0, manager.StartRender(false));
    EXPECT_TRUE(manager.IsEngineReady());
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    EXPECT_EQ(0, manager.SetMainDisplayRect(&full, &full));
    _LUMO_FRAME_INFO_ info {};
    info.nWidth = kW;
    info.nHeight = kH;
    info.nPixelType = static_cast<uint64_t>(type);
    info.nFrameLen = static_cast<uint32_t>(frame.size());
    info.pImageBuf = frame.data();
    _LUMO_WATERMARK_INFO_ wm {};
    manager.DisplayOneFrame(&info, &wm);
    EXPECT_TRUE(manager.IsRenderSucceed());
    // The engine presents through its own X connection, so the server may
    // still hold its image when our read arrives: present again and read
    // until the window shows more than its black background.
    std::vector<Rgb> pixels;
    for (int attempt = 0; attempt < 100; ++attempt) {
        EXPECT_TRUE(manager.SetDisplayFrame());
        pixels = window.Grab();
        const bool drawn = std::any_of(
            pixels.begin(), pixels.end(), [](const Rgb& p) { return p.r != 0 || p.g != 0 || p.b != 0; });
        if (drawn)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    manager.StopRender();
    return pixels;
}

class RenderGlx : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(QLocalCfg::Instance());
    }
};

TEST_F(RenderGlx, Mono8FrameIsShownAsGrey)
{
    // Left half dark, right half bright.
    std::vector<unsigned char> frame(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            frame[y * kW + x] = x < kW / 2 ? 40 : 210;
    const auto pixels = Draw(VeskPixel::Mono8, frame);
    ASSERT_EQ(static_cast<size_t>(kW * kH), pixels.size());
    const Rgb left = pixels[(kH / 2) * kW + kW / 4];
    const Rgb right = pixels[(kH / 2) * kW + 3 * kW / 4];
    // Grey stays grey; the engine stretches the levels of mono frames
    // (16..235 to 0..255), so the values are compared through that.
    auto stretched = [](int v) { return (v - 16) * 255 / 219; };
    for (const Rgb& p : { left, right }) {
        EXPECT_EQ(p.r, p.g);
        EXPECT_EQ(p.g, p.b);
    }
    EXPECT_NEAR(stretched(40), left.r, 3);
    EXPECT_NEAR(stretched(210), right.r, 3);
    // The window's top row shows the frame's top row.
    EXPECT_NEAR(stretched(40), pixels[kW / 4].r, 3);
}

// Frames of more than 8 bits are drawn over the display's whole range: a
// ramp of eight bands from 0 to the format's maximum comes out as the grey
// of each value's high 8 bits, in the unpacked and the packed forms.
TEST_F(RenderGlx, WideMonoFramesAreScaledToTheDisplay)
{
    struct Case {
        const char* name;
        VeskGvspPixelType type;
        int bits;
        bool packed;
    };
    const Case cases[] = {
        { "Mono10", VeskPixel::Mono10, 10, false },
        { "Mono10_Packed", VeskPixel::Mono10_Packed, 10, true },
        { "Mono12", VeskPixel::Mono12, 12, false },
        { "Mono12_Packed", VeskPixel::Mono12_Packed, 12, true },
        { "Mono16", VeskPixel::Mono16, 16, false },
    };
    constexpr int kBands = 8;
    for (const Case& c : cases) {
        const unsigned maxValue = (1u << c.bits) - 1;
        auto value = [&](int x) { return (unsigned(x / (kW / kBands)) * maxValue + 3) / (kBands - 1); };
        std::vector<unsigned char> frame;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; x += 2) {
                const unsigned v0 = value(x), v1 = value(x + 1);
                if (!c.packed) {
                    for (unsigned v : { v0, v1 }) {
                        frame.push_back(static_cast<unsigned char>(v & 0xFF));
                        frame.push_back(static_cast<unsigned char>(v >> 8));
                    }
                    continue;
                }
                // Two pixels in three bytes: their high 8 bits in bytes 0
                // and 2, their low bits in the two halves of byte 1.
                const int low = c.bits - 8;
                const unsigned mask = (1u << low) - 1;
                frame.push_back(static_cast<unsigned char>(v0 >> low));
                frame.push_back(static_cast<unsigned char>((v0 & mask) | (v1 & mask) << 4));
                frame.push_back(static_cast<unsigned char>(v1 >> low));
            }
        }
        const auto pixels = Draw(c.type, frame);
        ASSERT_EQ(static_cast<size_t>(kW * kH), pixels.size()) << c.name;
        // The engine stretches the levels of mono frames (16..235 to 0..255).
        auto stretched = [](int v) { return std::clamp((v - 16) * 255 / 219, 0, 255); };
        for (int band = 0; band < kBands; ++band) {
            const int x = band * (kW / kBands) + kW / kBands / 2;
            const Rgb p = pixels[(kH / 2) * kW + x];
            const int grey = static_cast<int>(value(x) >> (c.bits - 8));
            EXPECT_EQ(p.r, p.g) << c.name << " band " << band;
            EXPECT_EQ(p.g, p.b) << c.name << " band " << band;
            EXPECT_NEAR(stretched(grey), p.r, 3) << c.name << " band " << band;
        }
    }
}

TEST_F(RenderGlx, BayerRG8FrameIsDemosaicedToColour)
{
    // An RGGB mosaic of a red top half and a blue bottom half.
    std::vector<unsigned char> frame(kW * kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const bool red = (y % 2 == 0) && (x % 2 == 0);
            const bool blue = (y % 2 == 1) && (x % 2 == 1);
            const bool top = y < kH / 2;
            frame[y * kW + x] = static_cast<unsigned char>(top ? (red ? 220 : 10) : (blue ? 220 : 10));
        }
    }
    const auto pixels = Draw(VeskPixel::BayerRG8, frame);
    ASSERT_EQ(static_cast<size_t>(kW * kH), pixels.size());
    const Rgb top = pixels[(kH / 4) * kW + kW / 2];
    const Rgb bottom = pixels[(3 * kH / 4) * kW + kW / 2];
    EXPECT_GT(top.r, 150);
    EXPECT_LT(top.b, 60);
    EXPECT_LT(top.g, 60);
    EXPECT_GT(bottom.b, 150);
    EXPECT_LT(bottom.r, 60);
}

} // namespace
