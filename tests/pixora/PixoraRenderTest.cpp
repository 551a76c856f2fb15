/*
 * Draws synthetic frames into X11 windows through the ZQ_ and NOX_ calls and compares the pixels
 * that come back with values computed here. A test fills a frame with FrameWriter, adds a sub-port
 * for a window, registers ReadBack, uploads the frame and displays it. ReadBack runs inside the
 * display call and copies the viewport into a Capture, which the test then samples with At or
 * AtFraction and compares through Near. An upload has to come before the first display, which
 * otherwise returns 0. The PixoraRender fixture holds the X connection and destroys the handles
 * and windows recorded in it after the test.
 */
#include <gtest/gtest.h>

// Qt before the X11 headers, which define Bool and Status.
#include <QDir>
#include <QImage>

#include "XTestWindow.h"

#include <pixora/Pixora.h>

#include <GL/gl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

std::string ToString(const Rgb& c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Compares channel by channel with an inclusive limit, so nTol 0 demands an exact match. A large
// error in one channel is not evened out by the other two.
bool Near(const Rgb& a, const Rgb& b, int nTol)
{
    return std::abs(a.r - b.r) <= nTol && std::abs(a.g - b.g) <= nTol && std::abs(a.b - b.b) <= nTol;
}

// Clamps before it scales, so values outside 0..1 end at 0 or 255 instead of wrapping, and rounds
// to the nearest level: 0.5025 * 255 = 128.1 gives 128.
int Clip(float f)
{
    return static_cast<int>(std::lround(std::min(1.0f, std::max(0.0f, f)) * 255.0f));
}

// The conversion the programs apply (studio-range BT.601).
Rgb YuvToRgb(int y, int u, int v)
{
    // The offset 0.0625 and the gain 1.1643 stretch 16..235 to 0..1. For y = 126: 126/255 - 0.0625
    // = 0.4316, times 1.1643 = 0.5025, which is level 128.
    const float fy = 1.1643f * (y / 255.0f - 0.0625f);
    // 128 is not quite neutral here, as 128/255 - 0.5 = 0.002. It lifts red and blue by about one
    // level and lowers green by less than one, so y = 180 with neutral chroma gives (192, 190,
    // 192). Checks against pure greys therefore need a tolerance of at least 1.
    const float fu = u / 255.0f - 0.5f;
    const float fv = v / 255.0f - 0.5f;
    return { Clip(fy + 1.5958f * fv), Clip(fy - 0.39173f * fu - 0.81290f * fv), Clip(fy + 2.017f * fu) };
}

// Frame memory that ends exactly at an inaccessible page, so an upload that
// reads past the frame's last byte crashes the test instead of passing.
class GuardedFrame {
public:
    // Rounds the size up to whole pages, adds one page as the guard and places the data so that
    // its end touches the guard. With 4096-byte pages and nSize = 100, 8192 bytes are mapped, the
    // guard starts at 4096 and the data at 3996. The data start is thus not page-aligned in
    // general.
    explicit GuardedFrame(size_t nSize)
        : m_nSize(nSize)
    {
        const size_t nPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        m_nMapped = ((nSize + nPage - 1) / nPage + 1) * nPage;
        m_pBase = static_cast<unsigned char*>(
            mmap(nullptr, m_nMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(m_pBase + m_nMapped - nPage, nPage, PROT_NONE);
        m_pData = m_pBase + m_nMapped - nPage - nSize;
    }
    // Unmaps from the base over the full mapped length, guard page included; m_pData usually
    // points into the middle of a page and cannot be used for this.
    ~GuardedFrame() { munmap(m_pBase, m_nMapped); }
    // The object owns its mapping, and a copy would unmap the same range a second time.
    GuardedFrame(const GuardedFrame&) = delete;
    GuardedFrame& operator=(const GuardedFrame&) = delete;

    unsigned char* Data() { return m_pData; }
    size_t Size() const { return m_nSize; }

private:
    size_t m_nSize;
    size_t m_nMapped = 0;
    unsigned char* m_pBase = nullptr;
    unsigned char* m_pData = nullptr;
};

// What the draw callback saw: the back buffer after the frame was drawn.
struct Capture {
    int nWidth = 0;
    int nHeight = 0;
    int nCalls = 0;
    // Starts at a number that no test here uses for a sub-port, so a check for 0 cannot pass
    // unless the callback has run.
    unsigned int nSubPort = 99;
    std::vector<unsigned char> pixels; // bottom row first, as GL reads
    // Optional drawing that ReadBack runs before it reads the pixels. It stays set, so it runs
    // again on each later display that uses this capture.
    std::function<void()> overlay;

    // Turns a row counted from the top into GL's bottom-up order. In a 64x48 capture, At(0, 0)
    // starts at (47 * 64 + 0) * 3 = 9024. Coordinates are not checked and must lie inside the
    // captured size.
    Rgb At(int x, int yFromTop) const
    {
        const size_t i = (static_cast<size_t>(nHeight - 1 - yFromTop) * nWidth + x) * 3;
        return { pixels[i], pixels[i + 1], pixels[i + 2] };
    }
    // Fractions have to stay below 1: in a window 64 wide, 0.98 gives column 62, while 1.0 would
    // give column 64, one past the last. The product is truncated, not rounded.
    Rgb AtFraction(float fx, float fyFromTop) const
    {
        return At(static_cast<int>(fx * nWidth), static_cast<int>(fyFromTop * nHeight));
    }
};

// pUser has to be the Capture that was given to the set-callback call, and it must live as long as
// displays can still run the callback. Each call overwrites the size and the pixels, so a capture
// holds the latest display, while nCalls keeps counting.
void ReadBack(void* pUser, unsigned int nSubPort, unsigned int, void*, unsigned int, unsigned int)
{
    auto* pCapture = static_cast<Capture*>(pUser);
    ++pCapture->nCalls;
    pCapture->nSubPort = nSubPort;
    // Comes before the read, so whatever the overlay draws is part of the captured pixels.
    if (pCapture->overlay)
        pCapture->overlay();
    // The size is taken from the viewport in force during the callback, which lets the tests check
    // the size the library drew with and not the one they asked for.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    pCapture->nWidth = viewport[2];
    pCapture->nHeight = viewport[3];
    pCapture->pixels.assign(static_cast<size_t>(viewport[2]) * viewport[3] * 3, 0);
    // GL pads rows to 4 bytes by default. A window 642 wide has rows of 1926 bytes, which would be
    // written 1928 apart and run past the end of the tightly packed vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, pCapture->pixels.data());
}

// Keeps what a window showed as a PNG in the test's data folder, for people
// to look at; the checks never read it.
void SaveScreenshot(const Capture& capture, const std::string& name)
{
    // Without this variable no picture is written, and the test result is the same either way.
    const char* pRoot = getenv("TARVO_DATA_ROOT");
    if (!pRoot || capture.pixels.empty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(pRoot));
    // The row length is passed because QImage otherwise expects rows aligned to 4 bytes. The image
    // uses the capture's memory without copying it, so the capture has to outlive it.
    QImage image(
        capture.pixels.data(), capture.nWidth, capture.nHeight, capture.nWidth * 3, QImage::Format_RGB888);
    // Flips the picture vertically, since the capture starts with the bottom row and a PNG with
    // the top one.
    image.mirrored().save(QDir(QString::fromLocal8Bit(pRoot)).filePath(QString::fromStdString(name)));
}

// Size of a tightly packed frame, with no padding at the end of a row. GuardedFrame relies on it
// being exact: a larger result would leave slack in front of the guard page and hide an upload
// that reads too far.
size_t FrameSize(tagZQPixelFormat eFormat, unsigned int w, unsigned int h)
{
    switch (eFormat) {
    case ZQ_PIXEL_FORMAT_MONO8:
        return static_cast<size_t>(w) * h;
    case ZQ_PIXEL_FORMAT_RGB8:
    case ZQ_PIXEL_FORMAT_BGR8:
        return static_cast<size_t>(w) * h * 3;
    case ZQ_PIXEL_FORMAT_RGBA8:
        return static_cast<size_t>(w) * h * 4;
    default: // 4:2:0
        // Halves are rounded down, so the last row of an odd height has no chroma row of its own.
        // For 642x481 this is 308802 + 2 * 321 * 240 = 462882 bytes.
        return static_cast<size_t>(w) * h + 2 * static_cast<size_t>(w / 2) * (h / 2);
    }
}

// Writes one pixel of a frame in the given layout; for the YUV layouts the
// chroma of the 2x2 block the pixel belongs to is written too.
class FrameWriter {
public:
    FrameWriter(tagZQPixelFormat eFormat, unsigned char* pData, unsigned int w, unsigned int h)
        : m_eFormat(eFormat)
        , m_pData(pData)
        , m_nW(w)
        , m_nH(h)
    {
    }
    // Acts on the three packed colour formats; for mono and YUV frames it does nothing. Alpha is
    // set to fully opaque.
    void SetRgb(unsigned int x, unsigned int y, int r, int g, int b)
    {
        unsigned char* p = m_pData;
        switch (m_eFormat) {
        case ZQ_PIXEL_FORMAT_RGB8:
            p += (static_cast<size_t>(y) * m_nW + x) * 3;
            p[0] = r, p[1] = g, p[2] = b;
            break;
        case ZQ_PIXEL_FORMAT_BGR8:
            p += (static_cast<size_t>(y) * m_nW + x) * 3;
            p[0] = b, p[1] = g, p[2] = r;
            break;
        case ZQ_PIXEL_FORMAT_RGBA8:
            p += (static_cast<size_t>(y) * m_nW + x) * 4;
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
            break;
        default:
            break;
        }
    }
    // Writes luma alone, without looking at the format; the luma plane comes first in the mono and
    // YUV layouts. A YUV frame is complete only after SetChroma has filled the chroma as well.
    void SetY(unsigned int x, unsigned int y, int v) { m_pData[static_cast<size_t>(y) * m_nW + x] = v; }
    // Takes chroma coordinates, not pixel coordinates: cx below w / 2 and cy below h / 2. Pixel
    // (10, 7) belongs to chroma sample (5, 3).
    void SetChroma(unsigned int cx, unsigned int cy, int u, int v)
    {
        const size_t nLuma = static_cast<size_t>(m_nW) * m_nH;
        const size_t nChroma = static_cast<size_t>(m_nW / 2) * (m_nH / 2);
        const size_t i = static_cast<size_t>(cy) * (m_nW / 2) + cx;
        switch (m_eFormat) {
        case ZQ_PIXEL_FORMAT_YV12:
            // In YV12 the V plane follows the luma and the U plane comes last; I420 below has them
            // the other way round.
            m_pData[nLuma + i] = v;
            m_pData[nLuma + nChroma + i] = u;
            break;
        case ZQ_PIXEL_FORMAT_I420:
            m_pData[nLuma + i] = u;
            m_pData[nLuma + nChroma + i] = v;
            break;
        case ZQ_PIXEL_FORMAT_NV12:
            // NV12 has one plane of U, V byte pairs, so the index counts pairs and is doubled.
            m_pData[nLuma + 2 * i] = u;
            m_pData[nLuma + 2 * i + 1] = v;
            break;
        default:
            break;
        }
    }

private:
    tagZQPixelFormat m_eFormat;
    unsigned char* m_pData;
    unsigned int m_nW;
    unsigned int m_nH;
};

bool IsYuv(tagZQPixelFormat eFormat)
{
    return eFormat == ZQ_PIXEL_FORMAT_YV12 || eFormat == ZQ_PIXEL_FORMAT_I420
        || eFormat == ZQ_PIXEL_FORMAT_NV12;
}

// Fills a whole frame with one value: grey level for mono, (y, u, v) for the
// YUV layouts, (r, g, b) for the others.
void FillUniform(
    tagZQPixelFormat eFormat, unsigned char* pData, unsigned int w, unsigned int h, int a, int b, int c)
{
    FrameWriter writer(eFormat, pData, w, h);
    for (unsigned int y = 0; y < h; ++y) {
        for (unsigned int x = 0; x < w; ++x) {
            // Mono and YUV frames both start with a plane of one byte per pixel, so they share
            // this branch. For mono, b and c are ignored.
            if (eFormat == ZQ_PIXEL_FORMAT_MONO8 || IsYuv(eFormat)) {
                writer.SetY(x, y, a);
            } else {
                writer.SetRgb(x, y, a, b, c);
            }
        }
    }
    // A second pass over the quarter-size chroma grid; running it per pixel would write each
    // sample four times.
    if (IsYuv(eFormat)) {
        for (unsigned int y = 0; y < h / 2; ++y)
            for (unsigned int x = 0; x < w / 2; ++x)
                writer.SetChroma(x, y, b, c);
    }
}

// Holds what a test has created until TearDown, so a test can stop at a failed ASSERT without
// cleaning up itself. Handles made without NewHandle are not known here and have to be destroyed
// by the test.
class PixoraRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip ends the test before its body, but TearDown still runs; both lists are empty
        // then, so it makes no calls on the display.
        if (!m_display.Get())
            GTEST_SKIP() << "needs an X server (DISPLAY)";
    }
    void TearDown() override
    {
        // Handles go before windows, because their sub-ports were set up on those windows.
        for (void* h : m_handles)
            ZQ_DestroyHandle(h);
        for (Window w : m_windows)
            m_display.DestroyWindow(w);
    }

    void* NewWindow(int w, int h)
    {
        Window window = m_display.CreateWindow(w, h);
        m_windows.push_back(window);
        return XTestDisplay::Handle(window);
    }

    // The handle is recorded before ZQ_Init, so TearDown destroys it whatever the init returns.
    // Returns null when no handle could be created.
    void* NewHandle(tagZQPixelFormat eFormat)
    {
        void* h = ZQ_CreateHandle();
        if (h) {
            m_handles.push_back(h);
            ZQ_Init(h, eFormat, ZQ_RENDER_ENGINE_OPENGL, 0);
        }
        return h;
    }

    // One handle, one sub-port, one frame: returns what the window showed.
    Capture DrawOnce(tagZQPixelFormat eFormat, unsigned char* pFrame, unsigned int w, unsigned int h,
        int nWinW, int nWinH, tagZQRectF* pSrc = nullptr, tagZQRectF* pDst = nullptr,
        tagZQDisplayEffect eEffect = ZQ_EFFECT_NORMAL)
    {
        // The callback keeps a pointer to this local. That holds because the handle is not passed
        // out, so nothing displays on it again after the return.
        Capture capture;
        void* hWnd = NewWindow(nWinW, nWinH);
        void* hHandle = NewHandle(eFormat);
        // Uses EXPECT rather than ASSERT, because ASSERT returns without a value and so does not
        // compile in a function that returns a Capture.
        EXPECT_EQ(ZQ_AddSubPort(hHandle, hWnd, 0, eEffect), 1);
        EXPECT_EQ(ZQ_SetCallBack(hHandle, 0, 0, &ReadBack, &capture), 1);
        // Left out when both rectangles are null, so those draws test the state a new sub-port
        // starts with and not an explicit reset.
        if (pSrc || pDst) {
            EXPECT_EQ(ZQ_SetDisplayRect(hHandle, 0, pSrc, pDst), 1);
        }
        EXPECT_EQ(ZQ_UpdateFrameData(hHandle, pFrame, w, h, nullptr), 1);
        EXPECT_EQ(ZQ_Display(hHandle, 0, hWnd), 1);
        EXPECT_EQ(capture.nCalls, 1);
        return capture;
    }

    XTestDisplay m_display;
    std::vector<void*> m_handles;
    std::vector<Window> m_windows;
};

} // namespace

namespace {

struct FormatCase {
    tagZQPixelFormat eFormat;
    const char* pName;
};

const FormatCase kAllFormats[] = {
    { ZQ_PIXEL_FORMAT_MONO8, "Mono8" },
    { ZQ_PIXEL_FORMAT_RGB8, "RGB8" },
    { ZQ_PIXEL_FORMAT_BGR8, "BGR8" },
    { ZQ_PIXEL_FORMAT_RGBA8, "RGBA8" },
    { ZQ_PIXEL_FORMAT_YV12, "YV12" },
    { ZQ_PIXEL_FORMAT_I420, "I420" },
    { ZQ_PIXEL_FORMAT_NV12, "NV12" },
};

int LumaPattern(unsigned int x, unsigned int y)
{
    return 16 + static_cast<int>((x * 3 + y * 5) % 220);
}
// Yields 96..159, close enough to the neutral 128 to leave most colours unclipped. A step of one
// column changes U by 7, which moves blue by about 14 levels.
int UPattern(unsigned int cx, unsigned int cy)
{
    return 96 + static_cast<int>((cx * 7 + cy * 3) % 64);
}
// Uses other factors than UPattern, so swapped chroma planes give different colours almost
// everywhere.
int VPattern(unsigned int cx, unsigned int cy)
{
    return 96 + static_cast<int>((cx * 5 + cy * 11) % 64);
}

} // namespace

// Every format at a size whose rows are no multiple of 4 bytes (642 luma, 321
// chroma, 1926 RGB) and with an odd height: each pixel must land where it
// belongs, and no upload may read beyond the frame (it ends at a guard page).
TEST_F(PixoraRender, EveryFormatAtAnOddSizeShowsEachPixelInPlace)
{
    const unsigned int w = 642;
    const unsigned int h = 481;
    for (const FormatCase& c : kAllFormats) {
        SCOPED_TRACE(c.pName);
        // Made anew for each format, so the guard page sits right behind that format's own last
        // byte.
        GuardedFrame frame(FrameSize(c.eFormat, w, h));
        FrameWriter writer(c.eFormat, frame.Data(), w, h);
        const bool bPlanar = c.eFormat == ZQ_PIXEL_FORMAT_MONO8 || IsYuv(c.eFormat);
        for (unsigned int y = 0; y < h; ++y) {
            for (unsigned int x = 0; x < w; ++x) {
                // Packed formats take the three patterns directly as red, green and blue, at pixel
                // coordinates. For planar formats this pass writes luma only.
                if (bPlanar)
                    writer.SetY(x, y, LumaPattern(x, y));
                else
                    writer.SetRgb(x, y, LumaPattern(x, y), UPattern(x, y), VPattern(x, y));
            }
        }
        if (IsYuv(c.eFormat)) {
            for (unsigned int y = 0; y < h / 2; ++y)
                for (unsigned int x = 0; x < w / 2; ++x)
                    writer.SetChroma(x, y, UPattern(x, y), VPattern(x, y));
        }

        // The window has the size of the frame, so one window pixel shows one frame pixel and no
        // scaling enters the comparison.
        Capture capture = DrawOnce(c.eFormat, frame.Data(), w, h, static_cast<int>(w), static_cast<int>(h));
        // Stops before the comparison if the window has another size, since the loops below index
        // the capture with the frame's coordinates.
        ASSERT_EQ(capture.nWidth, static_cast<int>(w));
        ASSERT_EQ(capture.nHeight, static_cast<int>(h));

        int nBad = 0;
        std::string firstBad;
        for (unsigned int y = 0; y < h; ++y) {
            // Chroma rows of an odd height: skip pixels whose sampling point
            // lies on a chroma row boundary, where either row is right.
            const double dChromaRow = (y + 0.5) * (h / 2) / static_cast<double>(h);
            // The centre of row y falls at (y + 0.5) * 240 / 481 in chroma rows. Row 240 gives
            // exactly 120, the border between two rows, and is skipped. The limits of 0.01 leave
            // out nine of the 481 rows; in the others the nearest chroma row is clear.
            const double dFrac = dChromaRow - std::floor(dChromaRow);
            if (IsYuv(c.eFormat) && (dFrac < 0.01 || dFrac > 0.99))
                continue;
            const unsigned int cy = static_cast<unsigned int>(dChromaRow);
            for (unsigned int x = 0; x < w; ++x) {
                Rgb expected {};
                switch (c.eFormat) {
                case ZQ_PIXEL_FORMAT_MONO8:
                    // Mono frames go through the same range conversion as luma with neutral
                    // chroma, so a grey of 126 is expected near 128, not at 126.
                    expected = YuvToRgb(LumaPattern(x, y), 128, 128);
                    break;
                case ZQ_PIXEL_FORMAT_RGB8:
                case ZQ_PIXEL_FORMAT_BGR8:
                case ZQ_PIXEL_FORMAT_RGBA8:
                    expected = { LumaPattern(x, y), UPattern(x, y), VPattern(x, y) };
                    break;
                default:
                    // The width is even, so each chroma sample covers exactly two columns and x /
                    // 2 needs no border check like the one for rows. The chroma is expected
                    // unblended, from the nearest sample.
                    expected = YuvToRgb(LumaPattern(x, y), UPattern(x / 2, cy), VPattern(x / 2, cy));
                    break;
                }
                const Rgb got = capture.At(static_cast<int>(x), static_cast<int>(y));
                if (!Near(got, expected, 2)) {
                    // Only the first mismatch is spelled out and the rest are counted, as a format
                    // that fails as a whole would otherwise report some 300000 pixels.
                    if (nBad++ == 0)
                        firstBad = "at " + std::to_string(x) + "," + std::to_string(y) + " got "
                            + ToString(got) + " expected " + ToString(expected);
                }
            }
        }
        EXPECT_EQ(nBad, 0) << firstBad;
        SaveScreenshot(capture, std::string("odd-size-") + c.pName + ".png");
    }
}

// Studio range: 16 is black, 235 white, values beyond clip.
TEST_F(PixoraRender, LumaRangeEndsMapToBlackAndWhite)
{
    const tagZQPixelFormat formats[]
        = { ZQ_PIXEL_FORMAT_MONO8, ZQ_PIXEL_FORMAT_YV12, ZQ_PIXEL_FORMAT_I420, ZQ_PIXEL_FORMAT_NV12 };
    // 0 and 255 lie outside the studio range and must clip: 0 converts to -0.07 and 255 to 1.09.
    // The middle level shows that the range is stretched, since 126 has to come out as 128.
    const struct {
        int nY;
        int nExpected;
    } levels[] = { { 0, 0 }, { 16, 0 }, { 126, 128 }, { 235, 255 }, { 255, 255 } };
    for (tagZQPixelFormat eFormat : formats) {
        for (const auto& level : levels) {
            SCOPED_TRACE("format " + std::to_string(eFormat) + " Y " + std::to_string(level.nY));
            std::vector<unsigned char> frame(FrameSize(eFormat, 64, 48));
            FillUniform(eFormat, frame.data(), 64, 48, level.nY, 128, 128);
            Capture capture = DrawOnce(eFormat, frame.data(), 64, 48, 64, 48);
            const Rgb grey = { level.nExpected, level.nExpected, level.nExpected };
            // A tolerance of 1 absorbs the slight tint of chroma 128. The centre and two opposite
            // corners stand for the whole picture, as the frame is uniform.
            EXPECT_TRUE(Near(capture.At(32, 24), grey, 1)) << ToString(capture.At(32, 24));
            EXPECT_TRUE(Near(capture.At(0, 0), grey, 1)) << ToString(capture.At(0, 0));
            EXPECT_TRUE(Near(capture.At(63, 47), grey, 1)) << ToString(capture.At(63, 47));
        }
    }
}

// U and V must come from the right planes in each layout: a saturated red and
// a saturated blue swap colours when the planes are mixed up.
TEST_F(PixoraRender, ChromaPlanesAreTakenInTheOrderOfEachLayout)
{
    // With its planes swapped, the red (81, 90, 240) would be read as (81, 240, 90) and come out
    // near (16, 62, 255), a blue far outside either tolerance.
    const struct {
        int y, u, v;
        Rgb expected;
    } colours[] = { { 81, 90, 240, { 255, 0, 0 } }, { 41, 240, 110, { 0, 0, 255 } } };
    for (tagZQPixelFormat eFormat : { ZQ_PIXEL_FORMAT_YV12, ZQ_PIXEL_FORMAT_I420, ZQ_PIXEL_FORMAT_NV12 }) {
        for (const auto& colour : colours) {
            SCOPED_TRACE("format " + std::to_string(eFormat) + " expected " + ToString(colour.expected));
            std::vector<unsigned char> frame(FrameSize(eFormat, 32, 32));
            FillUniform(eFormat, frame.data(), 32, 32, colour.y, colour.u, colour.v);
            Capture capture = DrawOnce(eFormat, frame.data(), 32, 32, 32, 32);
            EXPECT_TRUE(Near(capture.At(16, 16), YuvToRgb(colour.y, colour.u, colour.v), 2))
                << ToString(capture.At(16, 16));
            // The first check ties the picture to the formula, this one to the pure colour, so an
            // error in YuvToRgb itself cannot hide. The formula gives (1, 0, 255) for the blue,
            // hence the wider tolerance.
            EXPECT_TRUE(Near(capture.At(16, 16), colour.expected, 6)) << ToString(capture.At(16, 16));
        }
    }
}

namespace {

// A 64x64 frame in four quadrants, row 0 at the top.
struct Quadrants {
    Rgb tl, tr, bl, br;
};

// Takes four colours in the order top-left, top-right, bottom-left, bottom-right. Works for mono
// and the packed colour formats; mono uses the first number of each entry.
std::vector<unsigned char> QuadrantFrame(tagZQPixelFormat eFormat, const int (&levels)[4][3])
{
    std::vector<unsigned char> frame(FrameSize(eFormat, 64, 64));
    FrameWriter writer(eFormat, frame.data(), 64, 64);
    for (unsigned int y = 0; y < 64; ++y) {
        for (unsigned int x = 0; x < 64; ++x) {
            // The row adds 0 or 2 and the column 0 or 1: pixel (40, 10) gives 0 + 1 = 1, the
            // top-right entry.
            const int* v = levels[(y < 32 ? 0 : 2) + (x < 32 ? 0 : 1)];
            if (eFormat == ZQ_PIXEL_FORMAT_MONO8)
                writer.SetY(x, y, v[0]);
            else
                writer.SetRgb(x, y, v[0], v[1], v[2]);
        }
    }
    return frame;
}

// One entry for each way of drawing, with the colours to store and those the window should show.
// They differ for mono, where the levels pass through the range conversion.
struct PathCase {
    tagZQPixelFormat eFormat;
    const char* pName;
    int levels[4][3];
    Quadrants shown;
    // Tells whether y in destination rectangles and line points counts from the top of the window
    // or from the bottom. Source rectangles count from the top in both paths.
    bool bDestinationFromTop;
};

const PathCase kPaths[] = {
    // Drawn by a program.
    { ZQ_PIXEL_FORMAT_MONO8, "program (Mono8)", { { 16 }, { 235 }, { 126 }, { 180 } },
        { { 0, 0, 0 }, { 255, 255, 255 }, { 128, 128, 128 }, { YuvToRgb(180, 128, 128) } }, true },
    // Drawn by the fixed-function pipeline.
    { ZQ_PIXEL_FORMAT_RGB8, "fixed function (RGB8)",
        { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 0 } },
        { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 0 } }, false },
};

} // namespace

TEST_F(PixoraRender, SourceRectangleSelectsThePartOfTheImageShown)
{
    for (const PathCase& path : kPaths) {
        SCOPED_TRACE(path.pName);
        std::vector<unsigned char> frame = QuadrantFrame(path.eFormat, path.levels);
        // Whole image first: row 0 at the top in both paths.
        Capture whole = DrawOnce(path.eFormat, frame.data(), 64, 64, 64, 64);
        // Checks orientation and colours with no rectangle set, so a failure further down points
        // at the rectangle and not at the upload.
        EXPECT_TRUE(Near(whole.AtFraction(0.25f, 0.25f), path.shown.tl, 2))
            << ToString(whole.AtFraction(0.25f, 0.25f));
        EXPECT_TRUE(Near(whole.AtFraction(0.75f, 0.25f), path.shown.tr, 2));
        EXPECT_TRUE(Near(whole.AtFraction(0.25f, 0.75f), path.shown.bl, 2));
        EXPECT_TRUE(Near(whole.AtFraction(0.75f, 0.75f), path.shown.br, 2));

        // The rectangle's fields are in the order y1, y2, x1, x2, as fractions of the frame. { 0,
        // 0.5, 0.5, 1 } is the upper half in y and the right half in x, thus the top-right
        // quadrant.
        const struct {
            tagZQRectF src;
            Rgb expected;
        } cases[] = {
            { { 0.0f, 0.5f, 0.5f, 1.0f }, path.shown.tr },
            { { 0.5f, 1.0f, 0.0f, 0.5f }, path.shown.bl },
            { { 0.5f, 1.0f, 0.5f, 1.0f }, path.shown.br },
        };
        for (const auto& c : cases) {
            tagZQRectF src = c.src;
            // The window is 64x48 while the selected part is 32x32, so the part has to be
            // stretched to fill the window.
            Capture capture = DrawOnce(path.eFormat, frame.data(), 64, 64, 64, 48, &src, nullptr);
            // The outer samples lie within two pixels of the window's edges, where a rectangle
            // slightly too large would let the neighbouring quadrant show.
            for (float fx : { 0.02f, 0.5f, 0.98f }) {
                for (float fy : { 0.02f, 0.5f, 0.98f }) {
                    EXPECT_TRUE(Near(capture.AtFraction(fx, fy), c.expected, 2))
                        << "src " << src.fY1 << "," << src.fY2 << "," << src.fX1 << "," << src.fX2 << " at "
                        << fx << "," << fy << " got " << ToString(capture.AtFraction(fx, fy));
                }
            }
        }
    }
}

// The destination rectangle places the image in part of the window; the rest
// is black on every frame, also after a frame that filled the whole window.
TEST_F(PixoraRender, DestinationRectangleLeavesTheRestOfTheWindowBlack)
{
    for (const PathCase& path : kPaths) {
        SCOPED_TRACE(path.pName);
        std::vector<unsigned char> frame(FrameSize(path.eFormat, 16, 16));
        // Mono needs 235 for white, where the packed colour format needs 255. The last two
        // arguments matter only for the latter.
        FillUniform(
            path.eFormat, frame.data(), 16, 16, path.eFormat == ZQ_PIXEL_FORMAT_MONO8 ? 235 : 255, 255, 255);
        void* hWnd = NewWindow(64, 64);
        void* hHandle = NewHandle(path.eFormat);
        Capture capture;
        ASSERT_EQ(ZQ_AddSubPort(hHandle, hWnd, 0, ZQ_EFFECT_NORMAL), 1);
        ASSERT_EQ(ZQ_SetCallBack(hHandle, 0, 0, &ReadBack, &capture), 1);
        ASSERT_EQ(ZQ_UpdateFrameData(hHandle, frame.data(), 16, 16, nullptr), 1);
        ASSERT_EQ(ZQ_Display(hHandle, 0, hWnd), 1);
        // With double buffering, one display may reach only one of the two buffers. The second is
        // meant to leave white in both, so a missing clear later shows as leftover white.
        ASSERT_EQ(ZQ_Display(hHandle, 0, hWnd), 1);
        EXPECT_TRUE(Near(capture.AtFraction(0.75f, 0.75f), { 255, 255, 255 }, 1));

        tagZQRectF dst = { 0.0f, 0.5f, 0.0f, 0.5f };
        ASSERT_EQ(ZQ_SetDisplayRect(hHandle, 0, nullptr, &dst), 1);
        // Two displays again, so that the outside area is checked on either buffer.
        for (int nFrame = 0; nFrame < 2; ++nFrame) {
            ASSERT_EQ(ZQ_Display(hHandle, 0, hWnd), 1);
            // Window fractions of the image: top-left from the top for the
            // program path, bottom-left for the fixed-function path.
            const float fImageY = path.bDestinationFromTop ? 0.25f : 0.75f;
            const float fOtherY = path.bDestinationFromTop ? 0.75f : 0.25f;
            EXPECT_TRUE(Near(capture.AtFraction(0.25f, fImageY), { 255, 255, 255 }, 1));
            // Tolerance 0: the area outside the image is cleared, not converted, so it has to be
            // exactly black.
            EXPECT_TRUE(Near(capture.AtFraction(0.75f, fImageY), { 0, 0, 0 }, 0))
                << ToString(capture.AtFraction(0.75f, fImageY));
            EXPECT_TRUE(Near(capture.AtFraction(0.25f, fOtherY), { 0, 0, 0 }, 0))
                << ToString(capture.AtFraction(0.25f, fOtherY));
            EXPECT_TRUE(Near(capture.AtFraction(0.75f, fOtherY), { 0, 0, 0 }, 0));
        }
        // Null rectangles give the whole image in the whole window again.
        ASSERT_EQ(ZQ_SetDisplayRect(hHandle, 0, nullptr, nullptr), 1);
        ASSERT_EQ(ZQ_Display(hHandle, 0, hWnd), 1);
        EXPECT_TRUE(Near(capture.AtFraction(0.75f, 0.75f), { 255, 255, 255 }, 1));
    }
}

// One frame goes to every sub-port; each sub-port shows it in its own window
// with its own rectangles.
TEST_F(PixoraRender, OneUploadFeedsEverySubPort)
{
    const int levels[4][3] = { { 16 }, { 235 }, { 126 }, { 180 } };
    std::vector<unsigned char> frame = QuadrantFrame(ZQ_PIXEL_FORMAT_MONO8, levels);
    void* hMain = NewWindow(64, 64);
    void* hNavigator = NewWindow(32, 24);
    void* hHandle = NewHandle(ZQ_PIXEL_FORMAT_MONO8);
    // One capture per sub-port, each registered with its own callback, so the two windows cannot
    // overwrite each other's pixels.
    Capture main, navigator;
    ASSERT_EQ(ZQ_AddSubPort(hHandle, hMain, 0, ZQ_EFFECT_NORMAL), 1);
    ASSERT_EQ(ZQ_AddSubPort(hHandle, hNavigator, 1, ZQ_EFFECT_NORMAL), 1);
    ASSERT_EQ(ZQ_SetVerticalSyncPeriod(hHandle, 0, 1), 1);
    ASSERT_EQ(ZQ_SetCallBack(hHandle, 0, 0, &ReadBack, &main), 1);
    ASSERT_EQ(ZQ_SetCallBack(hHandle, 1, 0, &ReadBack, &navigator), 1);
    tagZQRectF topRight = { 0.0f, 0.5f, 0.5f, 1.0f };
    ASSERT_EQ(ZQ_SetDisplayRect(hHandle, 1, &topRight, nullptr), 1);

    // Display fails until a frame has been uploaded, even though the sub-port, window and callback
    // are in place.
    EXPECT_EQ(ZQ_Display(hHandle, 0, hMain), 0) << "nothing uploaded yet";
    ASSERT_EQ(ZQ_UpdateFrameData(hHandle, frame.data(), 64, 64, nullptr), 1);
    ASSERT_EQ(ZQ_Display(hHandle, 0, hMain), 1);
    ASSERT_EQ(ZQ_Display(hHandle, 1, hNavigator), 1);
    // The window has to be the one the sub-port was added with; one that belongs to another
    // sub-port of the same handle is refused too.
    EXPECT_EQ(ZQ_Display(hHandle, 0, hNavigator), 0) << "another sub-port's window";
    EXPECT_EQ(main.nSubPort, 0u);
    EXPECT_EQ(navigator.nSubPort, 1u);
    EXPECT_EQ(main.nWidth, 64);
    EXPECT_EQ(navigator.nWidth, 32);
    EXPECT_TRUE(Near(main.AtFraction(0.25f, 0.25f), { 0, 0, 0 }, 1));
    EXPECT_TRUE(Near(main.AtFraction(0.75f, 0.25f), { 255, 255, 255 }, 1));
    // Opposite corners are both white when the top-right quadrant fills the window. With the whole
    // frame shown instead, the point at (0.1, 0.9) would be the grey 128 of the bottom-left
    // quadrant.
    EXPECT_TRUE(Near(navigator.AtFraction(0.1f, 0.9f), { 255, 255, 255 }, 1));
    EXPECT_TRUE(Near(navigator.AtFraction(0.9f, 0.1f), { 255, 255, 255 }, 1));

    // A deleted sub-port is skipped by uploads, refused by displays and
    // cannot be added again while the handle lives.
    ASSERT_EQ(ZQ_DelSubPort(hHandle, 1), 1);
    EXPECT_EQ(ZQ_Display(hHandle, 1, hNavigator), 0);
    EXPECT_EQ(ZQ_AddSubPort(hHandle, hNavigator, 1, ZQ_EFFECT_NORMAL), 0);
    EXPECT_EQ(ZQ_UpdateFrameData(hHandle, frame.data(), 64, 64, nullptr), 1);
    EXPECT_EQ(ZQ_Display(hHandle, 0, hMain), 1);
    // A null frame is refused even though the size is valid and earlier uploads succeeded.
    EXPECT_EQ(ZQ_UpdateFrameData(hHandle, nullptr, 64, 64, nullptr), 0);
}

namespace {

// Draws during the callback and keeps the return values for the test to check after the display.
// They start at -1, which differs from both success and refusal, so a Draw that never ran is
// noticed.
struct LineOverlay {
    void* hHandle = nullptr;
    int nResultTwoPoints = -1;
    int nResultOnePoint = -1;
    void Draw()
    {
        // y = 10.5 is the middle of pixel row 10, which keeps the line off the border between two
        // rows. The line runs across all 64 columns of the widest window used with it.
        tagZQPointF a = { 0.0f, 10.5f };
        tagZQPointF b = { 64.0f, 10.5f };
        tagZQPointF* points[] = { &a, &b };
        tagZQColor red = { 1.0f, 0.0f, 0.0f, 1.0f };
        nResultTwoPoints = ZQ_DrawLines(hHandle, points, 2, 0, &red, 1);
        // One point makes no line, so this call is expected to return 0 and draw nothing.
        nResultOnePoint = ZQ_DrawLines(hHandle, points, 1, 0, &red, 1);
    }
};

} // namespace

// Lines drawn from the callback land on the frame, y counted from the top for
// programs and from the bottom for the fixed-function formats; the line colour
// does not tint the next frame.
TEST_F(PixoraRender, LinesFromTheCallbackAreDrawnOverTheFrame)
{
    for (const PathCase& path : kPaths) {
        SCOPED_TRACE(path.pName);
        std::vector<unsigned char> frame(FrameSize(path.eFormat, 64, 64));
        FillUniform(
            path.eFormat, frame.data(), 64, 64, path.eFormat == ZQ_PIXEL_FORMAT_MONO8 ? 235 : 255, 255, 255);
        void* hWnd = NewWindow(64, 64);
        void* hHandle = NewHandle(path.eFormat);
        Capture capture;
        LineOverlay overlay;
        overlay.hHandle = hHandle;
        capture.overlay = [&overlay] { overlay.Draw(); };
        ASSERT_EQ(ZQ_AddSubPort(hHandle, hWnd, 0, ZQ_EFFECT_NORMAL), 1);
        ASSERT_EQ(ZQ_SetCallBack(hHandle, 0, 0, &ReadBack, &capture), 1);
        // The second pass draws a white frame after the red line of the first. If the line colour
        // stayed in the GL state, the second frame, which the capture holds, would be tinted.
        for (int nFrame = 0; nFrame < 2; ++nFrame) {
            ASSERT_EQ(ZQ_UpdateFrameData(hHandle, frame.data(), 64, 64, nullptr), 1);
            ASSERT_EQ(ZQ_Display(hHandle, 0, hWnd), 1);
        }
        EXPECT_EQ(overlay.nResultTwoPoints, 1);
        EXPECT_EQ(overlay.nResultOnePoint, 0);
        // Row 10 counted from the bottom of a 64-row window is row 63 - 10 = 53 from the top.
        const int nLineRow = path.bDestinationFromTop ? 10 : 53;
        int nRedRows = 0;
        // Accepts the line one row off in either direction, so exact rasterisation is not part of
        // the check.
        for (int y = nLineRow - 1; y <= nLineRow + 1; ++y)
            nRedRows += Near(capture.At(32, y), { 255, 0, 0 }, 1) ? 1 : 0;
        EXPECT_GE(nRedRows, 1) << ToString(capture.At(32, nLineRow));
        // The mirrored row has to stay white, which proves from which end y was counted.
        EXPECT_TRUE(Near(capture.At(32, 63 - nLineRow), { 255, 255, 255 }, 1))
            << "mirror row " << ToString(capture.At(32, 63 - nLineRow));
        EXPECT_TRUE(Near(capture.At(32, 32), { 255, 255, 255 }, 1)) << ToString(capture.At(32, 32));
    }
}

namespace {

// Which frame quadrant each quadrant of the window shows.
enum Quadrant { kTL, kTR, kBL, kBR };

// An entry holds the axis as x, y, z and then the angle in degrees. For a left quarter turn the
// frame's top-right corner moves to the window's top-left, so shown starts with kTR.
struct TurnCase {
    const char* pName;
    std::vector<tagZQRotateEntry> entries; // empty: a list of count 0
    Quadrant shown[4]; // at the window's top-left, top-right, bottom-left, bottom-right
};

// A positive angle about +z turns counter-clockwise (the view's left turn).
const TurnCase kTurns[] = {
    { "left, 90", { { 0, 0, 1, 90 } }, { kTR, kBR, kTL, kBL } },
    { "half, 180", { { 0, 0, 1, 180 } }, { kBR, kBL, kTR, kTL } },
    { "right, -90", { { 0, 0, 1, -90 } }, { kBL, kTL, kBR, kTR } },
    { "right, 270", { { 0, 0, 1, 270 } }, { kBL, kTL, kBR, kTR } },
    { "left, 450", { { 0, 0, 1, 450 } }, { kTR, kBR, kTL, kBL } },
    { "none, -360", { { 0, 0, 1, -360 } }, { kTL, kTR, kBL, kBR } },
    { "two lefts in one list", { { 0, 0, 1, 90 }, { 0, 0, 1, 90 } }, { kBR, kBL, kTR, kTL } },
    { "left about -z is right", { { 0, 0, -1, 90 } }, { kBL, kTL, kBR, kTR } },
    { "empty list: unturned", {}, { kTL, kTR, kBL, kBR } },
};

// Takes the entries by value to get the non-const pointer that the list needs. List and entries
// end with this call, so the library has to take the turn from them before it returns. An empty
// vector passes count 0.
int Rotate(void* hHandle, unsigned int nSubPort, std::vector<tagZQRotateEntry> entries)
{
    tagZQTransformParam list = { entries.data(), static_cast<unsigned int>(entries.size()) };
    return ZQ_Rotate(hHandle, nSubPort, &list);
}

void ExpectQuadrants(const Capture& capture, const Rgb (&frame)[4], const Quadrant (&shown)[4])
{
    // The four sampling points are the middles of the window's quadrants, in the same order as
    // shown.
    const float fAt[4][2] = { { 0.25f, 0.25f }, { 0.75f, 0.25f }, { 0.25f, 0.75f }, { 0.75f, 0.75f } };
    const char* pWhere[4] = { "top-left", "top-right", "bottom-left", "bottom-right" };
    for (int i = 0; i < 4; ++i) {
        const Rgb got = capture.AtFraction(fAt[i][0], fAt[i][1]);
        EXPECT_TRUE(Near(got, frame[shown[i]], 2))
            << pWhere[i] << " shows " << ToString(got) << ", expected " << ToString(frame[shown[i]]);
    }
}

} // namespace

// The turn of a sub-port's list is drawn from the next display on, in both
// drawing paths and in a window of another shape than the frame; it replaces
// the turn before.
TEST_F(PixoraRender, RotateTurnsThePictureByWholeQuarters)
{
    for (const PathCase& path : kPaths) {
        SCOPED_TRACE(path.pName);
        std::vector<unsigned char> frame = QuadrantFrame(path.eFormat, path.levels);
        const Rgb quadrants[4] = { path.shown.tl, path.shown.tr, path.shown.bl, path.shown.br };
        // A window of 48x64 for a square frame: the turned picture still has to fill it, so each
        // quadrant of the window shows exactly one quadrant of the frame.
        void* hWnd = NewWindow(48, 64);
        void* hHandle = NewHandle(path.eFormat);
        Capture capture;
        ASSERT_EQ(ZQ_AddSubPort(hHandle, hWnd, 0, ZQ_EFFECT_NORMAL), 1);
        ASSERT_EQ(ZQ_SetCallBack(hHandle, 0, 0, &ReadBack, &capture), 1);
        ASSERT_EQ(ZQ_UpdateFrameData(hHandle, frame.data(), 64, 64, nullptr), 1);
        for (const TurnCase& turn : kTurns) {
            SCOPED_TRACE(turn.pName);
            // From a quarter turn, so that every case has to change the picture.
            ASSERT_EQ(Rotate(hHandle, 0, { { 0, 0, 1, 90 } }), 1);
            // For the cases that end in a left quarter turn the picture stays the same, and that
            // is the proof that a call replaces the turn: added up, 90 + 90 would show the half
            // turn.
            ASSERT_EQ(Rotate(hHandle, 0, turn.entries), 1);
            ASSERT_EQ(ZQ_Display(hHandle, 0, hWnd), 1);
            ExpectQuadrants(capture, quadrants, turn.shown);
        }
        ASSERT_EQ(Rotate(hHandle, 0, { { 0, 0, 1, 90 } }), 1);
        ASSERT_EQ(ZQ_Display(hHandle, 0, hWnd), 1);
        SaveScreenshot(capture,
            std::string("turned-left-") + (path.eFormat == ZQ_PIXEL_FORMAT_MONO8 ? "program" : "fixed")
                + ".png");
    }
}

// What cannot be drawn is refused and leaves the turn as it was.
TEST_F(PixoraRender, RotateRefusesWhatItCannotDrawAndKeepsTheTurn)
{
    const PathCase& path = kPaths[0];
    std::vector<unsigned char> frame = QuadrantFrame(path.eFormat, path.levels);
    const Rgb quadrants[4] = { path.shown.tl, path.shown.tr, path.shown.bl, path.shown.br };
    void* hWnd = NewWindow(64, 64);
    void* hHandle = NewHandle(path.eFormat);
    Capture capture;
    ASSERT_EQ(ZQ_AddSubPort(hHandle, hWnd, 0, ZQ_EFFECT_NORMAL), 1);
    ASSERT_EQ(ZQ_SetCallBack(hHandle, 0, 0, &ReadBack, &capture), 1);
    ASSERT_EQ(ZQ_UpdateFrameData(hHandle, frame.data(), 64, 64, nullptr), 1);
    // A half turn differs from the unturned picture and from both quarter turns, so a refused call
    // that reset or changed the turn shows up in the check after it.
    ASSERT_EQ(Rotate(hHandle, 0, { { 0, 0, 1, 180 } }), 1);

    // Also serves as the unknown handle further down: its address is valid memory that no create
    // call ever returned.
    tagZQRotateEntry left = { 0, 0, 1, 90 };
    tagZQTransformParam noEntries = { nullptr, 1 };
    tagZQTransformParam one = { &left, 1 };
    const struct {
        const char* pName;
        std::function<int()> call;
    } refused[] = {
        { "45 degrees",
            [&] {
                return Rotate(hHandle, 0, { { 0, 0, 1, 45 } });
            } },
        { "a quarter and a bit",
            [&] {
                // The first entry alone could be drawn, but the sum of 90.5 degrees is no whole
                // quarter, so the list is refused as a whole.
                return Rotate(hHandle, 0, { { 0, 0, 1, 90 }, { 0, 0, 1, 0.5f } });
            } },
        { "out of the plane",
            [&] {
                return Rotate(hHandle, 0, { { 1, 0, 0, 90 } });
            } },
        { "no axis",
            [&] {
                return Rotate(hHandle, 0, { { 0, 0, 0, 90 } });
            } },
        { "not a number",
            [&] {
                // Comparisons with NaN are false, so a range check written the wrong way round
                // would let this angle through.
                return Rotate(hHandle, 0, { { 0, 0, 1, std::nanf("") } });
            } },
        { "count without entries", [&] { return ZQ_Rotate(hHandle, 0, &noEntries); } },
        { "no list", [&] { return ZQ_Rotate(hHandle, 0, nullptr); } },
        { "sub-port without renderer", [&] { return ZQ_Rotate(hHandle, 5, &one); } },
        { "sub-port 32", [&] { return ZQ_Rotate(hHandle, 32, &one); } },
        { "unknown handle", [&] { return ZQ_Rotate(&left, 0, &one); } },
        { "no handle", [&] { return ZQ_Rotate(nullptr, 0, &one); } },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.pName);
        // Each refusal is followed by a display, as the return value alone would not show a turn
        // that had been changed.
        EXPECT_EQ(c.call(), 0);
        ASSERT_EQ(ZQ_Display(hHandle, 0, hWnd), 1);
        ExpectQuadrants(capture, quadrants, { kBR, kBL, kTR, kTL });
    }
}

// The source rectangle names a part of the unturned frame, which is shown
// turned; each sub-port has its own turn; the overlay lines, which callers
// place in window pixels, are not turned.
TEST_F(PixoraRender, TurnedSourceRectangleSubPortsAndLines)
{
    const int levels[4][3] = { { 16 }, { 235 }, { 126 }, { 180 } };
    const Rgb tl = { 0, 0, 0 };
    const Rgb tr = { 255, 255, 255 };
    std::vector<unsigned char> frame = QuadrantFrame(ZQ_PIXEL_FORMAT_MONO8, levels);
    void* hMain = NewWindow(48, 64);
    void* hNavigator = NewWindow(64, 32);
    void* hHandle = NewHandle(ZQ_PIXEL_FORMAT_MONO8);
    Capture main, navigator;
    ASSERT_EQ(ZQ_AddSubPort(hHandle, hMain, 0, ZQ_EFFECT_NORMAL), 1);
    ASSERT_EQ(ZQ_AddSubPort(hHandle, hNavigator, 1, ZQ_EFFECT_NORMAL), 1);
    ASSERT_EQ(ZQ_SetCallBack(hHandle, 0, 0, &ReadBack, &main), 1);
    ASSERT_EQ(ZQ_SetCallBack(hHandle, 1, 0, &ReadBack, &navigator), 1);
    // Cuts out the top-left and top-right quadrants, thus a black half beside a white one. That
    // makes the direction of a turn visible with two colours.
    tagZQRectF topHalf = { 0.0f, 0.5f, 0.0f, 1.0f };
    ASSERT_EQ(ZQ_SetDisplayRect(hHandle, 0, &topHalf, nullptr), 1);
    ASSERT_EQ(ZQ_SetDisplayRect(hHandle, 1, &topHalf, nullptr), 1);
    ASSERT_EQ(ZQ_UpdateFrameData(hHandle, frame.data(), 64, 64, nullptr), 1);

    const struct {
        float fAngle;
        Rgb first, second; // the top and bottom halves of the window, or its left and right
        bool bAcross;
    } cases[] = {
        { 90.0f, tr, tl, false },
        { -90.0f, tl, tr, false },
        { 180.0f, tr, tl, true },
        { 0.0f, tl, tr, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fAngle);
        ASSERT_EQ(Rotate(hHandle, 0, { { 0, 0, 1, c.fAngle } }), 1);
        ASSERT_EQ(ZQ_Display(hHandle, 0, hMain), 1);
        ASSERT_EQ(ZQ_Display(hHandle, 1, hNavigator), 1);
        // Samples near the window's edge and near the middle of it, both inside the first half; 1
        // - f gives the matching points in the second half.
        for (float f : { 0.1f, 0.4f }) {
            const Rgb first = c.bAcross ? main.AtFraction(f, 0.5f) : main.AtFraction(0.5f, f);
            const Rgb second = c.bAcross ? main.AtFraction(1.0f - f, 0.5f) : main.AtFraction(0.5f, 1.0f - f);
            EXPECT_TRUE(Near(first, c.first, 2)) << ToString(first);
            EXPECT_TRUE(Near(second, c.second, 2)) << ToString(second);
        }
        // The navigator was never turned: the top half, left to right.
        EXPECT_TRUE(Near(navigator.AtFraction(0.25f, 0.5f), tl, 2))
            << ToString(navigator.AtFraction(0.25f, 0.5f));
        EXPECT_TRUE(Near(navigator.AtFraction(0.75f, 0.5f), tr, 2));
    }

    LineOverlay overlay;
    overlay.hHandle = hHandle;
    // Set only now, so the displays in the loop above were free of lines.
    main.overlay = [&overlay] { overlay.Draw(); };
    ASSERT_EQ(Rotate(hHandle, 0, { { 0, 0, 1, 90 } }), 1);
    ASSERT_EQ(ZQ_Display(hHandle, 0, hMain), 1);
    EXPECT_EQ(overlay.nResultTwoPoints, 1);
    int nRedRows = 0;
    for (int y = 9; y <= 11; ++y)
        nRedRows += Near(main.At(24, y), { 255, 0, 0 }, 1) ? 1 : 0;
    EXPECT_GE(nRedRows, 1) << ToString(main.At(24, 10));
    int nRedColumns = 0;
    // Turned left with the picture, a line near the top would run down the window near column 10.
    // Row 32 is far from the real line, so red there can only come from a turned one.
    for (int x = 9; x <= 11; ++x)
        nRedColumns += Near(main.At(x, 32), { 255, 0, 0 }, 1) ? 1 : 0;
    EXPECT_EQ(nRedColumns, 0) << "the line was turned";
}

TEST_F(PixoraRender, FishEyeProgramsCompileAndPTZCentreShowsTheCircleCentre)
{
    const tagZQDisplayEffect effects[] = { ZQ_EFFECT_PTZ_CEILING, ZQ_EFFECT_PTZ_FLOOR, ZQ_EFFECT_PTZ_WALL,
        ZQ_EFFECT_360_CEILING, ZQ_EFFECT_180_CEILING, ZQ_EFFECT_360_FLOOR, ZQ_EFFECT_180_FLOOR,
        ZQ_EFFECT_360_WALL, ZQ_EFFECT_120_WALL };
    // Dark image with a bright centre.
    std::vector<unsigned char> frame(FrameSize(ZQ_PIXEL_FORMAT_YV12, 64, 64));
    FillUniform(ZQ_PIXEL_FORMAT_YV12, frame.data(), 64, 64, 16, 128, 128);
    // Writes straight into the luma plane, which comes first in YV12. The bright square covers
    // pixels 24 to 39, which puts the frame's middle well inside it.
    for (unsigned int y = 24; y < 40; ++y)
        for (unsigned int x = 24; x < 40; ++x)
            frame[y * 64 + x] = 235;
    for (tagZQDisplayEffect eEffect : effects) {
        SCOPED_TRACE("effect " + std::to_string(eEffect));
        Capture capture
            = DrawOnce(ZQ_PIXEL_FORMAT_YV12, frame.data(), 64, 64, 48, 48, nullptr, nullptr, eEffect);
        // Relies on the order of the enum, where the three PTZ effects of the list come before the
        // wide ones. For the others the return values checked in DrawOnce are the whole test.
        if (eEffect <= ZQ_EFFECT_PTZ_WALL) {
            EXPECT_TRUE(Near(capture.At(24, 24), { 255, 255, 255 }, 2)) << ToString(capture.At(24, 24));
        }
    }
}

TEST_F(PixoraRender, EffectWithoutProgramFailsEveryUpload)
{
    std::vector<unsigned char> frame(FrameSize(ZQ_PIXEL_FORMAT_NV12, 16, 16), 128);
    void* hWnd = NewWindow(16, 16);
    void* hHandle = NewHandle(ZQ_PIXEL_FORMAT_NV12);
    // Adding the sub-port succeeds with this effect; the failure appears only at the upload.
    ASSERT_EQ(ZQ_AddSubPort(hHandle, hWnd, 0, ZQ_EFFECT_NONE), 1);
    // The second round shows that a failed first upload is not taken for a finished setup by the
    // next one.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ZQ_UpdateFrameData(hHandle, frame.data(), 16, 16, nullptr), 0);
        EXPECT_EQ(ZQ_Display(hHandle, 0, hWnd), 0);
    }
}

TEST_F(PixoraRender, WindowSizeIsReadAgainAfterAResize)
{
    std::vector<unsigned char> frame(FrameSize(ZQ_PIXEL_FORMAT_RGB8, 8, 8), 200);
    // Created without NewWindow because Resize needs the window's own id, not the handle form. It
    // is recorded by hand so that TearDown destroys it.
    Window window = m_display.CreateWindow(64, 48);
    m_windows.push_back(window);
    void* hWnd = XTestDisplay::Handle(window);
    void* hHandle = NewHandle(ZQ_PIXEL_FORMAT_RGB8);
    Capture capture;
    ASSERT_EQ(ZQ_AddSubPort(hHandle, hWnd, 0, ZQ_EFFECT_NORMAL), 1);
    ASSERT_EQ(ZQ_SetCallBack(hHandle, 0, 0, &ReadBack, &capture), 1);
    int w = 0, h = 0;
    ASSERT_EQ(ZQ_GetWndResolution(hHandle, hWnd, &w, &h), 1);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    ASSERT_EQ(ZQ_UpdateFrameData(hHandle, frame.data(), 8, 8, nullptr), 1);
    ASSERT_EQ(ZQ_Display(hHandle, 0, hWnd), 1);
    EXPECT_EQ(capture.nWidth, 64);

    m_display.Resize(window, 80, 60);
    // Without the announcement the cached size stays.
    ASSERT_EQ(ZQ_GetWndResolution(hHandle, hWnd, &w, &h), 1);
    EXPECT_EQ(w, 64);
    // Names the sub-port, not the window. The next display reads the size again, draws with a
    // viewport of 80x60 and refreshes what ZQ_GetWndResolution returns.
    ASSERT_EQ(ZQ_WndResolutionChange(hHandle, 0), 1);
    ASSERT_EQ(ZQ_Display(hHandle, 0, hWnd), 1);
    EXPECT_EQ(capture.nWidth, 80);
    EXPECT_EQ(capture.nHeight, 60);
    // The new bottom-right corner lies outside the old 64x48 area, so it is filled only if the
    // picture is drawn at the new size.
    EXPECT_TRUE(Near(capture.At(79, 59), { 200, 200, 200 }, 1));
    ASSERT_EQ(ZQ_GetWndResolution(hHandle, hWnd, &w, &h), 1);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 60);
}

// The second family over the same handles, including the fish-eye controls.
TEST_F(PixoraRender, NoxFamilyDrivesTheSameHandles)
{
    std::vector<unsigned char> frame(FrameSize(ZQ_PIXEL_FORMAT_YV12, 64, 64));
    FillUniform(ZQ_PIXEL_FORMAT_YV12, frame.data(), 64, 64, 16, 128, 128);
    for (unsigned int y = 28; y < 36; ++y)
        for (unsigned int x = 28; x < 36; ++x)
            frame[y * 64 + x] = 235;
    void* hWnd = NewWindow(48, 48);
    // Not made through NewHandle, so TearDown does not know it and the test destroys it at its
    // end.
    void* hHandle = NOX_CreateHandle();
    ASSERT_NE(hHandle, nullptr);
    Capture capture;
    ASSERT_EQ(NOX_Init(hHandle, ZQ_PIXEL_FORMAT_YV12, 0), 1);
    ASSERT_EQ(NOX_AddSubPortEx(hHandle, hWnd, 0, ZQ_EFFECT_PTZ_CEILING), 1);
    EXPECT_EQ(NOX_FEC_UpDateRangeParam(hHandle, 0, 0.5f), 0) << "no fish type recorded yet";
    // The range call before this one is refused and the same call after it succeeds: adding with
    // NOX_AddSubPortEx alone does not record the type that the fish-eye controls need.
    ASSERT_EQ(NOX_AddSubPort(hHandle, 0, ZQ_EFFECT_PTZ_CEILING), 1);
    ASSERT_EQ(NOX_FEC_UpDateCircyeParam(hHandle, 0, 0.0f, 1.0f, 0.0f, 1.0f), 1);
    ASSERT_EQ(NOX_FEC_UpDateRangeParam(hHandle, 0, 0.5f), 1);
    ASSERT_EQ(NOX_FEC_UpDatePTZPosition(hHandle, 0, 0.5f, 0.5f), 1);
    // A refused position must leave the accepted centre in place; the pixel checks further down
    // depend on that.
    EXPECT_EQ(NOX_FEC_UpDatePTZPosition(hHandle, 0, 0.95f, 0.5f), 0);
    // The wide scan angle is refused here, on a sub-port with a PTZ effect.
    EXPECT_EQ(NOX_FEC_UpDateWideScanAngle(hHandle, 0, 0.3f), 0);
    ASSERT_EQ(NOX_SetVerticalSyncPeriod(hHandle, 0, 1), 1);
    ASSERT_EQ(NOX_SetCallBack(hHandle, 0, 0, &ReadBack, &capture), 1);
    ASSERT_EQ(NOX_UpdateFrameData(hHandle, frame.data(), 64, 64), 1);
    ASSERT_EQ(NOX_Display(hHandle, 0, hWnd, 0), 1);
    // Zoomed in 4.5 times on the centre: the bright middle fills the view.
    EXPECT_TRUE(Near(capture.At(24, 24), { 255, 255, 255 }, 2)) << ToString(capture.At(24, 24));
    EXPECT_TRUE(Near(capture.At(4, 4), { 255, 255, 255 }, 2)) << ToString(capture.At(4, 4));
    // The same handle and callback work through either family, so the count of calls reaches 2.
    ASSERT_EQ(ZQ_Display(hHandle, 0, hWnd), 1);
    EXPECT_EQ(capture.nCalls, 2);
    int w = 0, h = 0;
    ASSERT_EQ(NOX_GetWndResolution(hHandle, hWnd, &w, &h), 1);
    EXPECT_EQ(w, 48);
    ASSERT_EQ(NOX_WndResolutionChange(hHandle, 0), 1);
    tagZQRectF half = { 0.0f, 0.5f, 0.0f, 0.5f };
    ASSERT_EQ(NOX_SetDisplayRect(hHandle, 0, nullptr, &half), 1);
    ASSERT_EQ(NOX_DelSubPort(hHandle, 0), 1);
    EXPECT_EQ(NOX_Display(hHandle, 0, hWnd, 0), 0);
    // Destroyed through one family, the handle is unknown to the other as well, and the second
    // destroy returns 0.
    EXPECT_EQ(ZQ_DestroyHandle(hHandle), 1);
    EXPECT_EQ(NOX_DestroyHandle(hHandle), 0);
}

namespace {

// Keeps the results of the nested calls. -1 stands for not called, as the library's own results
// here are 0 or 1.
struct ReentrantCallback {
    void* hHandle = nullptr;
    void* hWnd = nullptr;
    int nRect = -1;
    int nSize = -1;
    int nWidth = 0;
};

// Makes one call that changes the sub-port and one that reads from it, both on the handle being
// displayed. A lock that the same thread cannot take twice would hang the test here.
void CallBackIntoLibrary(void* pUser, unsigned int, unsigned int, void*, unsigned int, unsigned int)
{
    auto* p = static_cast<ReentrantCallback*>(pUser);
    tagZQRectF whole = { 0.0f, 1.0f, 0.0f, 1.0f };
    int h = 0;
    p->nRect = ZQ_SetDisplayRect(p->hHandle, 0, &whole, nullptr);
    p->nSize = ZQ_GetWndResolution(p->hHandle, p->hWnd, &p->nWidth, &h);
}

} // namespace

// The callback runs inside the display call with the locks held and may call
// the library again on the same handle.
TEST_F(PixoraRender, CallbackMayCallBackIntoTheLibrary)
{
    std::vector<unsigned char> frame(FrameSize(ZQ_PIXEL_FORMAT_MONO8, 8, 8), 100);
    ReentrantCallback callback;
    callback.hWnd = NewWindow(24, 16);
    callback.hHandle = NewHandle(ZQ_PIXEL_FORMAT_MONO8);
    ASSERT_EQ(ZQ_AddSubPort(callback.hHandle, callback.hWnd, 0, ZQ_EFFECT_NORMAL), 1);
    ASSERT_EQ(ZQ_SetCallBack(callback.hHandle, 0, 0, &CallBackIntoLibrary, &callback), 1);
    ASSERT_EQ(ZQ_UpdateFrameData(callback.hHandle, frame.data(), 8, 8, nullptr), 1);
    ASSERT_EQ(ZQ_Display(callback.hHandle, 0, callback.hWnd), 1);
    EXPECT_EQ(callback.nRect, 1);
    EXPECT_EQ(callback.nSize, 1);
    EXPECT_EQ(callback.nWidth, 24);
    // A null function removes the callback.
    ASSERT_EQ(ZQ_SetCallBack(callback.hHandle, 0, 0, nullptr, nullptr), 1);
    // Reset so that the value can tell: if the removed callback still ran, it would set it back to
    // 1.
    callback.nRect = -1;
    ASSERT_EQ(ZQ_Display(callback.hHandle, 0, callback.hWnd), 1);
    EXPECT_EQ(callback.nRect, -1);
}

// Cameras draw from their own threads while handles come and go on others;
// the library's locks keep them apart without deadlock.
TEST_F(PixoraRender, HandlesOnSeveralThreadsDrawAndComeAndGo)
{
    constexpr int kThreads = 3;
    constexpr int kFrames = 25;
    void* windows[kThreads];
    // All windows are made here before any thread starts, since NewWindow adds to the fixture's
    // list without a lock. The threads only read the array.
    for (void*& hWnd : windows)
        hWnd = NewWindow(48, 32);
    std::vector<unsigned char> frame(FrameSize(ZQ_PIXEL_FORMAT_YV12, 48, 32), 128);
    // Failures are counted here and checked once on the main thread, as an ASSERT inside a thread
    // would leave only that thread's function.
    std::atomic<int> nFailures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while threads are starting; the rest
        // is shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            // Each thread has its own capture and handle. The handle is destroyed before the
            // capture goes out of scope, so the callback never meets a dead pointer.
            Capture capture;
            void* h = ZQ_CreateHandle();
            if (!h || !ZQ_Init(h, ZQ_PIXEL_FORMAT_YV12, ZQ_RENDER_ENGINE_OPENGL, 0)
                || !ZQ_AddSubPort(h, windows[t], 0, ZQ_EFFECT_NORMAL)
                || !ZQ_SetCallBack(h, 0, 0, &ReadBack, &capture)) {
                ++nFailures;
                return;
            }
            // Re-enters the port table from inside the display call.
            capture.overlay = [h] { ZQ_SetDisplayRect(h, 0, nullptr, nullptr); };
            for (int i = 0; i < kFrames; ++i) {
                if (!ZQ_UpdateFrameData(h, frame.data(), 48, 32, nullptr) || !ZQ_Display(h, 0, windows[t]))
                    ++nFailures;
            }
            // One callback per display is expected. All bytes of the frame are 128, which converts
            // to (131, 130, 131).
            if (capture.nCalls != kFrames || !Near(capture.At(10, 10), YuvToRgb(128, 128, 128), 1))
                ++nFailures;
            if (!ZQ_DestroyHandle(h))
                ++nFailures;
        });
    }
    // Creates and destroys handles without windows or sub-ports while the others draw, so the
    // library's shared bookkeeping changes under running displays.
    threads.emplace_back([&] {
        for (int i = 0; i < 200; ++i) {
            void* h = ZQ_CreateHandle();
            if (!h || !ZQ_Init(h, ZQ_PIXEL_FORMAT_RGB8, ZQ_RENDER_ENGINE_OPENGL, 0) || !ZQ_DestroyHandle(h))
                ++nFailures;
        }
    });
    // Joined before the counter is read, and before the locals the threads refer to go away.
    // Destroying a thread object that is still joinable would end the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(nFailures.load(), 0);
}
