// The thermal overlay, seen through the draw calls it makes.
#include "ZQRecorder.h"

#include <IVeskListen.h>
#include <QLocalCfg.h>
#include <QRenderManager.h>

#include <QThread>
#include <VeskListenTools.h>

#include <VeskCameraControl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// An arbitrary non-null handle. The tests pass it to SetPlayWnd and never look behind it.
void* const kWindow = reinterpret_cast<void*>(0x7171);
// With 100 pixels on both axes, pixel n is the fraction n / 100, so the point { 40, 20 } in a
// chunk is expected at (0.4, 0.2).
constexpr unsigned kW = 100, kH = 100; // frame
// The window differs from the frame in size and in shape, so a mix-up of width and height, or of
// frame and window, changes the recorded numbers.
constexpr float kWw = 200.0f, kWh = 1000.0f; // window

// Writes four bytes in the host's byte order. memcpy keeps this valid at any alignment. Nothing is
// range-checked, so at + 4 must not exceed b.size().
void Put32(std::vector<unsigned char>& b, size_t at, int32_t v)
{
    std::memcpy(&b[at], &v, 4);
}

// Stands in for the receiver of the temperatures. The getters hand out pointers to its own
// members, so the manager writes straight into full and osd and a test reads them there
// afterwards. It must outlive the manager it is given to.
struct Target : IThermalOverlayTarget {
    _FULL_SCREEN_TEMP_INFO_ full;
    _OSD_SETTING_CHANGE_ osd;
    int reports = 0;
    float minimum = 0, maximum = 0, average = 0;
    _FULL_SCREEN_TEMP_INFO_* GetFullScreenTempInfo() override { return &full; }
    _OSD_SETTING_CHANGE_* GetOsdSettingChange() override { return &osd; }
    // Keeps the values of the last call alone; reports tells how many calls there were.
    void SetTestTempInfo(float mn, float mx, float av) override
    {
        ++reports;
        minimum = mn, maximum = mx, average = av;
    }
};

// The thermal chunks of one frame, built field by field.
struct ThermalFrame {
    // The sizes fit the offsets used below for 22 slots: outcome is 16 + 22 * 300 = 6616 and osd
    // is 8 + 22 * 24 = 536. In alarm, 22 * 248 = 5456 bytes hold slots and the last 128 stay zero.
    // Slot indices must therefore stay within 0 to 21.
    std::vector<unsigned char> outcome = std::vector<unsigned char>(6616, 0);
    std::vector<unsigned char> alarm = std::vector<unsigned char>(5584, 0);
    std::vector<unsigned char> full = std::vector<unsigned char>(12, 0);
    std::vector<unsigned char> osd = std::vector<unsigned char>(536, 0);
    // Filled by Build with pointers into the four vectors above, so these may not be resized or
    // destroyed while the result of Build is in use.
    std::vector<VESK_CC_CHUNK_CONTENT> entries;
    _LUMO_WATERMARK_INFO_ wm {};

    void Osd(int enabled, int mode)
    {
        Put32(osd, 0, enabled);
        Put32(osd, 4, mode);
    }
    // Settings for slot i, at 8 + 24 * i; slot 3 starts at byte 80. The index pairs with the slot
    // of Region and Alarm, not with their id. The slot's first four bytes stay zero.
    void Entry(int i, bool shown, bool max, bool min, bool avg, bool alarmShown)
    {
        const size_t e = 8 + 24 * i;
        Put32(osd, e + 4, shown);
        Put32(osd, e + 8, max);
        Put32(osd, e + 12, min);
        Put32(osd, e + 16, avg);
        Put32(osd, e + 20, alarmShown);
    }
    // Layout: the count at 0, then the points from byte 16 as x, y pairs. The loop stops at 22
    // points because 16 + 22 * 8 = 192 bytes is all the room there is: in a region slot that
    // reaches its end (108 + 192 = 300), in an alarm slot the field at 216. The count is written
    // uncapped, so it can exceed the points stored.
    static void Polygon(std::vector<unsigned char>& b, size_t at, const std::vector<std::pair<int, int>>& pts)
    {
        Put32(b, at, static_cast<int32_t>(pts.size()));
        for (size_t i = 0; i < pts.size() && i < 22; ++i) {
            Put32(b, at + 16 + 8 * i, pts[i].first);
            Put32(b, at + 16 + 8 * i + 4, pts[i].second);
        }
    }
    // Temperatures are in tenths of a degree, so 215 shows as 21.5. The tests use kind 0 for a
    // point, 1 for an open line, and 2 and 3 for closed outlines. Slot 1 starts at 16 + 300 = 316.
    // The id is cut to one byte.
    void Region(int i, int id, int kind, int mn, int mx, int av, std::pair<int, int> p0,
        std::pair<int, int> p1, const std::vector<std::pair<int, int>>& outline)
    {
        const size_t r = 16 + 300 * i;
        outcome[r] = 1;
        outcome[r + 1] = static_cast<unsigned char>(id);
        Put32(outcome, r + 36, kind);
        Put32(outcome, r + 76, mn);
        Put32(outcome, r + 80, mx);
        Put32(outcome, r + 84, av);
        Put32(outcome, r + 92, p0.first);
        Put32(outcome, r + 96, p0.second);
        Put32(outcome, r + 100, p1.first);
        Put32(outcome, r + 104, p1.second);
        Polygon(outcome, r + 108, outline);
    }
    // Unlike a region slot, an alarm slot has no header before it and holds the id in byte 0 and
    // the flag in byte 1. type picks the label: 0 Max, 1 Min, 2 Avg, 3 Differ. Level 1 is drawn,
    // level 0 is not.
    void Alarm(int i, int id, int kind, int type, int level, int temperature,
        const std::vector<std::pair<int, int>>& region, std::pair<int, int> p0, std::pair<int, int> p1)
    {
        const size_t a = 248 * i;
        alarm[a] = static_cast<unsigned char>(id);
        alarm[a + 1] = 1;
        Put32(alarm, a + 4, kind);
        Put32(alarm, a + 8, type);
        Put32(alarm, a + 12, level);
        Put32(alarm, a + 16, temperature);
        Polygon(alarm, a + 24, region);
        Put32(alarm, a + 216, p0.first);
        Put32(alarm, a + 220, p0.second);
        Put32(alarm, a + 224, p1.first);
        Put32(alarm, a + 228, p1.second);
    }
    // Can be called repeatedly, as the list is rebuilt each time. The result points at this
    // object's own member and borrows its buffers, so it holds until the next Build or the end of
    // the ThermalFrame. The flags choose which chunks are present at all, which differs from a
    // chunk full of zeros.
    const _LUMO_WATERMARK_INFO_* Build(bool withOutcome, bool withAlarm, bool withFull, bool withOsd)
    {
        entries.clear();
        // data is taken by reference because pChunkData must point at the member's buffer; a copy
        // would be gone once the lambda returned.
        auto add = [this](std::vector<unsigned char>& data, uint32_t id) {
            VESK_CC_CHUNK_CONTENT c;
            std::memset(&c, 0, sizeof(c));
            c.pChunkData = data.data();
            c.nChunkID = id;
            c.nChunkLen = static_cast<uint32_t>(data.size());
            entries.push_back(c);
        };
        if (withOutcome)
            add(outcome, 0x510002);
        if (withAlarm)
            add(alarm, 0x510003);
        if (withFull)
            add(full, 0x510006);
        if (withOsd)
            add(osd, 0x510007);
        // The pointer is read after the last push_back, since growing the vector can move its
        // elements.
        wm.nCarried = static_cast<uint32_t>(entries.size());
        wm.pCarried = entries.data();
        return &wm;
    }
};

struct Point {
    float x, y;
};

// Recorded window pixels back to image fractions. The fixture's Mono8
// frames are drawn through the engine's shader program, whose overlay lines
// count y from the window's top.
Point Fraction(float px, float py)
{
    // For example, the recorded pixel (180, 100) becomes (180 / 200, 100 / 1000) = (0.9, 0.1).
    return { px / kWw, py / kWh };
}

// Compares without a tolerance, so expected colours should come from String2RenderColor too: there
// "#00FF00" gives a green of 0.99609375, not 1.
bool SameColour(const tagZQColor& a, const tagZQColor& b)
{
    return a.fR == b.fR && a.fG == b.fG && a.fB == b.fB && a.fA == b.fA;
}

class OverlayFixture : public ::testing::Test {
protected:
    // The label colours are in place before the manager exists, and target, window and frame
    // format are set before StartRender. The false given to StartRender goes with frames pushed
    // through DisplayOneFrame; the pull test passes true.
    void SetUp() override
    {
        QLocalCfg* cfg = QLocalCfg::Instance();
        ASSERT_TRUE(cfg);
        cfg->SetTestTempNormalColor(QStringLiteral("#00FF00"));
        cfg->SetTestTempAlarmColor1(QStringLiteral("#FF0000"));
        cfg->SetTestTempAlarmColor2(QStringLiteral("#0000FF"));
        ZQRecorder::instance().Clear();
        // The 4 is the manager's id, which comes back in the notification that CountingListener
        // picks up.
        manager = std::make_unique<QRenderManager>(4);
        manager->SetThermalTarget(&target);
        manager->SetPlayWnd(kWindow, static_cast<int>(kWw), static_cast<int>(kWh));
        manager->SetCanUpdateRender(true);
        manager->SetDisplayRectWaitMs(0);
        manager->SetFrameDataInfo(VeskPixel::Mono8, kW, kH, kW * kH, 0, true);
        manager->StartRender(false);
        tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
        // Both rectangles span 0 to 1 on both axes, so nothing is cropped or zoomed and image
        // fractions equal window fractions.
        manager->SetMainDisplayRect(&full, &full);
        // Drops whatever the setup itself recorded, so a test starts from an empty record.
        ZQRecorder::instance().Clear();
    }
    // Destroys the manager while target and image, which it was given by pointer, still exist.
    void TearDown() override { manager.reset(); }
    // Pushes one Mono8 frame with the given chunks. The record is cleared first, so Lines and
    // Fonts afterwards describe this frame alone.
    void Show(const _LUMO_WATERMARK_INFO_* wm)
    {
        ZQRecorder::instance().Clear();
        _LUMO_FRAME_INFO_ fi {};
        fi.nWidth = kW;
        fi.nHeight = kH;
        fi.nPixelType = VeskPixel::Mono8;
        fi.nFrameLen = kW * kH;
        fi.pImageBuf = image.data();
        manager->DisplayOneFrame(&fi, wm);
    }
    // Returns a copy, so a result kept from one frame survives the next Clear.
    std::vector<ZQCall> Lines() { return ZQRecorder::instance().Calls("DrawLines"); }
    std::vector<ZQCall> Fonts() { return ZQRecorder::instance().Calls("DrawFont"); }

    std::vector<unsigned char> image = std::vector<unsigned char>(kW * kH, 30);
    Target target;
    std::unique_ptr<QRenderManager> manager;
};

TEST(RenderColour, String2RenderColor)
{
    struct Case {
        const char* text;
        float r, g, b, a;
    };
    // A channel is its byte divided by 256, so FF gives 255 / 256 = 0.99609375 and 80 gives 0.5.
    // Six digits imply an alpha of 1. Leading '#' signs are optional and may repeat, a pair that
    // is not hexadecimal counts as 0, and five digits give zero in all four channels, alpha
    // included.
    const Case cases[] = {
        { "#00FF00", 0.0f, 0.99609375f, 0.0f, 1.0f },
        { "#FF000080", 0.99609375f, 0.0f, 0.0f, 0.5f },
        { "#12345", 0.0f, 0.0f, 0.0f, 0.0f },
        { "##4080C0", 0.25f, 0.5f, 0.75f, 1.0f },
        { "ZZ8000", 0.0f, 0.5f, 0.0f, 1.0f },
        { "", 0.0f, 0.0f, 0.0f, 0.0f },
    };
    for (const Case& c : cases) {
        const tagZQColor col = QRenderManager::String2RenderColor(QString::fromLatin1(c.text));
        EXPECT_FLOAT_EQ(c.r, col.fR) << c.text;
        EXPECT_FLOAT_EQ(c.g, col.fG) << c.text;
        EXPECT_FLOAT_EQ(c.b, col.fB) << c.text;
        EXPECT_FLOAT_EQ(c.a, col.fA) << c.text;
    }
}

struct CountingListener : IVeskListen {
    int count = 0;
    long id = 0;
    void notify(int event, void* data) override
    {
        // data is read as a long for event 20 alone, and the value is copied out rather than the
        // pointer kept.
        if (event == 20) {
            ++count;
            id = *static_cast<long*>(data);
        }
    }
};

// The settings chunk is left out of Build, so the entry written to t.osd never reaches the
// manager. The full-screen values arrive undivided: 355 stays 355, not 35.5.
TEST_F(OverlayFixture, WithoutDisplaySettingsNothingIsDrawnButFullScreenValuesArrive)
{
    ThermalFrame t;
    t.Region(0, 1, 2, 100, 300, 200, { 10, 10 }, { 20, 20 }, { { 10, 10 }, { 50, 10 }, { 50, 50 } });
    t.Entry(0, true, true, true, true, true);
    Put32(t.full, 0, 355);
    Put32(t.full, 4, 201);
    Put32(t.full, 8, 280);
    CountingListener listener;
    // Registered after SetUp, so the count covers this one frame.
    VeskListenTools::instance()->addListener(&listener, 0);
    Show(t.Build(true, true, true, false));
    // The listener lives on the stack while the tools object is shared by the process, so it has
    // to be taken off before the test ends.
    VeskListenTools::instance()->removeListener(&listener);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Fonts().empty());
    EXPECT_EQ(0, target.reports);
    EXPECT_EQ(355u, target.full.nValue[0]);
    EXPECT_EQ(280u, target.full.nValue[2]);
    EXPECT_EQ(1, listener.count);
    EXPECT_EQ(4, listener.id);
}

TEST_F(OverlayFixture, DisplayModeOtherThanTwoDrawsNothingButSetsTheTaskRecord)
{
    ThermalFrame t;
    t.Osd(1, 1);
    t.Region(0, 1, 2, 100, 300, 200, { 10, 10 }, { 20, 20 }, { { 10, 10 }, { 50, 10 }, { 50, 50 } });
    t.Entry(0, true, true, true, true, true);
    Show(t.Build(true, false, false, true));
    EXPECT_TRUE(Lines().empty());
    // Both values come from Osd(1, 1): the record is filled in even though this mode stops the
    // drawing.
    EXPECT_EQ(1, target.osd.nMode);
    EXPECT_TRUE(target.osd.bEnable);
}

TEST_F(OverlayFixture, NormalRegionLabelsAndOutline)
{
    ThermalFrame t;
    t.Osd(1, 2);
    t.Region(
        0, 1, 2, 215, 367, 301, { 40, 20 }, { 60, 70 }, { { 10, 10 }, { 90, 10 }, { 90, 90 }, { 10, 90 } });
    t.Entry(0, true, true, true, true, false);
    Show(t.Build(true, false, false, true));

    EXPECT_EQ(1, target.reports);
    EXPECT_FLOAT_EQ(21.5f, target.minimum);
    EXPECT_FLOAT_EQ(36.7f, target.maximum);
    EXPECT_FLOAT_EQ(30.1f, target.average);

    const auto fonts = Fonts();
    // Maximum and average share one label at point 0, while the minimum gets a label of its own.
    // That makes two labels for three temperatures.
    ASSERT_EQ(2u, fonts.size());
    EXPECT_EQ("Max:36.7\u2103Avg:30.1\u2103", fonts[0].text);
    EXPECT_EQ("Min:21.5\u2103", fonts[1].text);
    const tagZQColor green = QRenderManager::String2RenderColor("#00FF00");
    for (const auto& f : fonts)
        EXPECT_TRUE(SameColour(green, f.colour));
    // Label at point 0 (0.4, 0.2): vertical range from y + 0.01, horizontal
    // from x, sized by the view.
    const QString first = QString::fromUtf8(fonts[0].text.c_str());
    // F is 100 / 1000 = 0.1, frame width over window height. T is 21 / 200 = 0.105, a height that
    // is nevertheless divided by the window's width. The bottom edge is thus expected at 0.21 +
    // 0.105 = 0.315.
    const float F = 1.0f * kW / kWh;
    const float T = 21.0f / kWw;
    EXPECT_FLOAT_EQ(0.21f, fonts[0].src.fY1);
    EXPECT_FLOAT_EQ(0.21f + T, fonts[0].src.fY2);
    EXPECT_FLOAT_EQ(0.4f, fonts[0].src.fX1);
    // The width goes by characters, not bytes: the degree sign is three bytes in UTF-8 but one
    // QChar, hence the conversion to QString. Here 18 characters give 0.4 + 18 * 0.1555 * 0.1,
    // about 0.68.
    EXPECT_NEAR(0.4f + first.size() * 15.55f / kW * F, fonts[0].src.fX2, 1e-5);

    const auto lines = Lines();
    // Two marker strokes per label, then the closed outline.
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ(1u, lines[4].closed);
    ASSERT_EQ(4u, lines[4].count);
    // points is a flat list of x, y, so indices 2 and 3 are the second outline point, (90, 10).
    const Point p = Fraction(lines[4].points[2], lines[4].points[3]);
    EXPECT_NEAR(0.9f, p.x, 1e-5);
    EXPECT_NEAR(0.1f, p.y, 1e-5);
    // The first stroke of a marker is the horizontal one. It reaches 0.01 to either side of the
    // point, here from 0.39 to 0.41 at the height 0.2.
    const Point across0 = Fraction(lines[0].points[0], lines[0].points[1]);
    const Point across1 = Fraction(lines[0].points[2], lines[0].points[3]);
    EXPECT_NEAR(0.39f, across0.x, 1e-5);
    EXPECT_NEAR(0.41f, across1.x, 1e-5);
    EXPECT_NEAR(0.2f, across0.y, 1e-5);
}

// Region and alarm share slot 0, id 7 and kind 2. The entry asks for all temperatures, yet a
// single label appears, because the alarm's drawing replaces the normal one. The label sits at the
// alarm's own point 0, 30 / 100 + 0.01 = 0.31, not at the region's 0.41.
TEST_F(OverlayFixture, RegionInAlarmIsDrawnOnceInBlinkingAlarmColours)
{
    ThermalFrame t;
    t.Osd(1, 2);
    t.Region(0, 7, 2, 100, 500, 300, { 40, 40 }, { 60, 60 }, { { 10, 10 }, { 90, 10 }, { 90, 90 } });
    t.Entry(0, true, true, true, true, true);
    t.Alarm(0, 7, 2, 0, 1, 500, { { 10, 10 }, { 90, 10 }, { 90, 90 } }, { 30, 30 }, { 70, 70 });
    const tagZQColor red = QRenderManager::String2RenderColor("#FF0000");
    const tagZQColor blue = QRenderManager::String2RenderColor("#0000FF");
    const tagZQColor green = QRenderManager::String2RenderColor("#00FF00");
    for (int frame = 0; frame < 2; ++frame) {
        // Both frames go through the same manager, which keeps the blink phase between them. A new
        // manager starts with alarm colour 1, so the order red, blue depends on the fresh fixture.
        Show(t.Build(true, true, false, true));
        const auto fonts = Fonts();
        ASSERT_EQ(1u, fonts.size());
        EXPECT_EQ("Max:50.0\u2103", fonts[0].text);
        EXPECT_FLOAT_EQ(0.31f, fonts[0].src.fY1) << "maximum alarms are labelled at point 0";
        const tagZQColor expected = frame == 0 ? red : blue; // the phase flips with each frame
        EXPECT_TRUE(SameColour(expected, fonts[0].colour)) << frame;
        const auto lines = Lines();
        // Two marker strokes and one outline; a region drawn a second time in its normal colour
        // would add to these.
        ASSERT_EQ(3u, lines.size());
        for (const auto& l : lines) {
            EXPECT_TRUE(SameColour(expected, l.colour));
            EXPECT_FALSE(SameColour(green, l.colour));
        }
    }
    EXPECT_EQ(2, target.reports) << "the alarmed region still reports its temperatures";
}

TEST_F(OverlayFixture, AlarmLabelPositionsByType)
{
    struct Case {
        int type;
        const char* prefix;
        float y1;
    };
    const Case cases[] = {
        { 0, "Max:", 0.31f }, // point 0 (30, 30)
        { 1, "Min:", 0.71f }, // point 1 (70, 70)
        { 2, "Avg:", 0.51f }, // first point of the alarm region (50, 50)
        { 3, "Differ:", 0.51f },
    };
    for (const Case& c : cases) {
        ThermalFrame t;
        t.Osd(1, 2);
        // Slot 3 with id 9 shows that the settings are found by slot. No outcome chunk is sent, so
        // an alarm is drawn without its region.
        t.Entry(3, true, false, false, false, true);
        t.Alarm(3, 9, 2, c.type, 1, 123, { { 50, 50 }, { 80, 50 }, { 80, 80 } }, { 30, 30 }, { 70, 70 });
        Show(t.Build(false, true, false, true));
        const auto fonts = Fonts();
        ASSERT_EQ(1u, fonts.size()) << c.prefix;
        EXPECT_EQ(std::string(c.prefix) + "12.3\u2103", fonts[0].text);
        EXPECT_FLOAT_EQ(c.y1, fonts[0].src.fY1) << c.prefix;
    }
    // Level other than Warning, or the entry's alarm display off: nothing.
    ThermalFrame t;
    t.Osd(1, 2);
    t.Entry(0, true, false, false, false, true);
    t.Entry(1, true, false, false, false, false);
    // The two alarms differ from a drawn one in a single respect each: slot 0 has level 0, slot 1
    // has its alarm display switched off in the entry.
    t.Alarm(0, 1, 2, 0, 0, 123, { { 50, 50 }, { 80, 50 }, { 80, 80 } }, { 30, 30 }, { 70, 70 });
    t.Alarm(1, 2, 2, 0, 1, 123, { { 50, 50 }, { 80, 50 }, { 80, 80 } }, { 30, 30 }, { 70, 70 });
    Show(t.Build(false, true, false, true));
    EXPECT_TRUE(Fonts().empty());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(OverlayFixture, LabelsAtTheSamePointAreSpread)
{
    struct Case {
        int y;
        float first, second;
    };
    // The second label moves by 5 image pixels. At y = 60 it goes up to 55; at y = 3 that would
    // give -2, outside the image, so it goes down to 8.
    for (const Case& c : { Case { 3, 3.0f, 8.0f }, Case { 60, 60.0f, 55.0f } }) {
        ThermalFrame t;
        t.Osd(1, 2);
        // Two point regions at the same place, both showing the average.
        t.Region(0, 1, 0, 0, 0, 250, { 20, c.y }, { 0, 0 }, { { 20, c.y } });
        t.Region(1, 2, 0, 0, 0, 260, { 20, c.y }, { 0, 0 }, { { 20, c.y } });
        t.Entry(0, true, false, false, true, false);
        t.Entry(1, true, false, false, true, false);
        Show(t.Build(true, false, false, true));
        const auto fonts = Fonts();
        ASSERT_EQ(2u, fonts.size());
        EXPECT_EQ("Avg:25.0\u2103", fonts[0].text);
        // Undoes the label offset: a point at y = 60 has fY1 = 0.61, and (0.61 - 0.01) * 100 is 60
        // again.
        EXPECT_NEAR(c.first, (fonts[0].src.fY1 - 0.01f) * kH, 1e-3) << c.y;
        EXPECT_NEAR(c.second, (fonts[1].src.fY1 - 0.01f) * kH, 1e-3) << c.y;
        // The markers stay at the point itself.
        const auto lines = Lines();
        ASSERT_GE(lines.size(), 4u);
        EXPECT_NEAR(c.y / 100.0f, Fraction(lines[2].points[0], lines[2].points[1]).y, 1e-5);
    }
}

TEST_F(OverlayFixture, OutlinePointLimits)
{
    struct Case {
        int kind;
        int points;
        int drawnCount; // 0: nothing
        bool closed;
    };
    // Kinds 2 and 3 need more than two points and are closed, with at most 20 drawn although a
    // slot stores 22. Kind 1 needs two points, uses the first two and stays open. An unknown kind
    // such as 7 draws nothing.
    const Case cases[] = {
        { 2, 25, 20, true },
        { 3, 5, 5, true },
        { 2, 2, 0, false },
        { 1, 1, 0, false },
        { 1, 3, 2, false },
        { 7, 5, 0, false },
    };
    for (const Case& c : cases) {
        ThermalFrame t;
        t.Osd(1, 2);
        std::vector<std::pair<int, int>> outline;
        for (int i = 0; i < c.points; ++i)
            outline.push_back({ i * 3, 50 + i });
        t.Region(0, 1, c.kind, 0, 0, 0, { 0, 0 }, { 0, 0 }, outline);
        if (c.points > 22)
            Put32(t.outcome, 16 + 108, c.points); // a camera claiming more points than fit
        // With all temperatures off there are no labels and so no marker strokes, which leaves the
        // outline as the sole line.
        t.Entry(0, true, false, false, false, false);
        Show(t.Build(true, false, false, true));
        const auto lines = Lines();
        if (c.drawnCount == 0) {
            EXPECT_TRUE(lines.empty()) << c.kind << "/" << c.points;
            continue;
        }
        ASSERT_EQ(1u, lines.size()) << c.kind << "/" << c.points;
        EXPECT_EQ(static_cast<unsigned>(c.drawnCount), lines[0].count);
        EXPECT_EQ(c.closed ? 1u : 0u, lines[0].closed);
    }
}

TEST_F(OverlayFixture, TurnedViewMapsPoints)
{
    struct Case {
        int lefts, rights;
        float x, y; // where image point (0.2, 0.3) lands
    };
    // For a point (x, y), half a turn gives (1 - x, 1 - y), a right turn (1 - y, x) and a left
    // turn (y, 1 - x). With (0.2, 0.3) the right turn lands on (0.7, 0.2).
    const Case cases[] = {
        { 0, 0, 0.2f, 0.3f }, { 0, 2, 0.8f, 0.7f }, // 180
        { 2, 0, 0.8f, 0.7f }, { 0, 1, 0.7f, 0.2f }, // right turn
        { 1, 0, 0.3f, 0.8f }, // left turn
    };
    for (const Case& c : cases) {
        // Turns add up in the manager, which all cases share, so each case starts again from the
        // upright view.
        manager->ResetRotateDegree();
        for (int i = 0; i < c.lefts; ++i)
            manager->RotateLeft();
        for (int i = 0; i < c.rights; ++i)
            manager->RotateRight();
        ThermalFrame t;
        t.Osd(1, 2);
        // Kind 1 with the same point twice is the smallest shape that still yields exactly one
        // line, and both its ends are the point under test.
        t.Region(0, 1, 1, 0, 0, 0, { 0, 0 }, { 0, 0 }, { { 20, 30 }, { 20, 30 } });
        t.Entry(0, true, false, false, false, false);
        Show(t.Build(true, false, false, true));
        const auto lines = Lines();
        ASSERT_EQ(1u, lines.size());
        const Point p = Fraction(lines[0].points[0], lines[0].points[1]);
        EXPECT_NEAR(c.x, p.x, 1e-5) << c.lefts << "L " << c.rights << "R";
        EXPECT_NEAR(c.y, p.y, 1e-5) << c.lefts << "L " << c.rights << "R";
    }
}

TEST_F(OverlayFixture, RedrawAfterTheFrameWasGivenBackUsesTheCopy)
{
    auto t = std::make_unique<ThermalFrame>();
    t->Osd(1, 2);
    t->Region(0, 1, 2, 100, 200, 150, { 40, 20 }, { 60, 70 }, { { 10, 10 }, { 90, 10 }, { 90, 90 } });
    t->Entry(0, true, true, false, false, false);
    Show(t->Build(true, false, false, true));
    const auto firstLines = Lines();
    const auto firstFonts = Fonts();
    ASSERT_FALSE(firstLines.empty());
    // The camera reuses or frees the frame's memory; the view repaints.
    std::fill(t->outcome.begin(), t->outcome.end(), 0xFF);
    // Every 32-bit field now reads as -1, so a redraw that still looked at the frame's memory
    // would not reproduce the first result.
    std::fill(t->osd.begin(), t->osd.end(), 0xFF);
    t.reset();
    // Without this the first drawing's calls would still be in the record and be counted with
    // those of SetDisplayFrame.
    ZQRecorder::instance().Clear();
    ASSERT_TRUE(manager->SetDisplayFrame());
    const auto lines = Lines();
    const auto fonts = Fonts();
    ASSERT_EQ(firstLines.size(), lines.size());
    ASSERT_EQ(firstFonts.size(), fonts.size());
    // Exact equality is fair here, as the same input passes through the same arithmetic twice.
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(firstLines[i].points, lines[i].points);
    EXPECT_EQ(firstFonts[0].text, fonts[0].text);
}

TEST_F(OverlayFixture, PullModeTakesTheChunksCapturedInTheDataCallback)
{
    // SetUp has already started this manager for pushed frames. The test needs one that gets its
    // callbacks before StartRender(true).
    manager.reset();
    struct Pull {
        QRenderManager* manager = nullptr;
        ThermalFrame thermal;
        std::vector<unsigned char> frame = std::vector<unsigned char>(kW * kH, 60);
        _LUMO_FRAME_INFO_ info {};
        std::atomic<int> served { 0 };
    } pull;
    pull.thermal.Osd(1, 2);
    pull.thermal.Region(0, 1, 1, 0, 0, 0, { 0, 0 }, { 0, 0 }, { { 20, 30 }, { 60, 30 } });
    pull.thermal.Entry(0, true, false, false, false, false);
    pull.info.nWidth = kW;
    pull.info.nHeight = kH;
    pull.info.nPixelType = VeskPixel::Mono8;
    pull.info.nFrameLen = kW * kH;
    manager = std::make_unique<QRenderManager>(4);
    manager->SetThermalTarget(&target);
    pull.manager = manager.get();
    manager->SetGetFrameDataCallBack([](float& rate, void*) { rate = 30.0f; },
        [](unsigned char* dst, unsigned length, bool& got, void* user) {
            auto* p = static_cast<Pull*>(user);
            const unsigned d = sizeof(_LUMO_FRAME_INFO_), w = sizeof(_LUMO_WATERMARK_INFO_);
            std::memcpy(dst, p->frame.data(), p->frame.size());
            std::memcpy(dst + length - d - w, &p->info, d);
            const _LUMO_WATERMARK_INFO_* wm = p->thermal.Build(true, false, false, true);
            std::memcpy(dst + length - w, wm, w);
            // The structure copied into dst still points into pull.thermal, whose list the next
            // callback rebuilds. Capturing here takes the chunks while those pointers are current.
            p->manager->CaptureThermalChunks(wm);
            got = true;
            ++p->served;
        },
        &pull);
    manager->SetPlayWnd(kWindow, static_cast<int>(kWw), static_cast<int>(kWh));
    manager->SetCanUpdateRender(true);
    manager->SetFrameDataInfo(VeskPixel::Mono8, kW, kH, kW * kH, 0, true);
    ASSERT_EQ(0, manager->StartRender(true));
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    manager->SetMainDisplayRect(&full, &full);
    // Frames are fetched in the background, so this polls for the first line and gives up after
    // about 400 * 5 ms = 2 s.
    for (int i = 0; i < 400 && ZQRecorder::instance().Count("DrawLines") == 0; ++i)
        QThread::msleep(5);
    // Comes before the record is read, so that it no longer changes, and before pull goes out of
    // scope, since the callback works on it while the manager lives on in the fixture.
    manager->StopRender();
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    const Point p = Fraction(lines[0].points[2], lines[0].points[3]);
    EXPECT_NEAR(0.6f, p.x, 1e-5);
    EXPECT_NEAR(0.3f, p.y, 1e-5);
}

} // namespace

// A region at the image's top is drawn at the window's top whichever of the
// engine's two paths draws the frame: the shader program's lines count y
// from the top, the fixed-function path's from the bottom.
TEST_F(OverlayFixture, RegionsLandWhereTheImageShowsThemInBothEnginePaths)
{
    struct Case {
        const char* name;
        VeskGvspPixelType format;
        unsigned bytesPerPixel;
        float windowYOfImageTop; // recorded y of the image's first row, as a window fraction
    };
    const Case cases[] = {
        { "Mono8, shader program", VeskPixel::Mono8, 1, 0.0f },
        { "RGB8, fixed function", VeskPixel::RGB8, 3, 1.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> frame(size_t(kW) * kH * c.bytesPerPixel, 30);
        // Rendering is stopped before the format changes, then started and given its display
        // rectangle again. Target, window and colours stay as SetUp left them.
        manager->StopRender();
        manager->SetFrameDataInfo(c.format, kW, kH, kW * kH * c.bytesPerPixel, 0, true);
        manager->StartRender(false);
        tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
        manager->SetMainDisplayRect(&full, &full);

        ThermalFrame t;
        t.Osd(1, 2);
        // An outline along the image's first row, 10 % into it.
        t.Region(
            0, 1, 3, 215, 367, 301, { 40, 20 }, { 60, 70 }, { { 10, 0 }, { 90, 0 }, { 90, 10 }, { 10, 10 } });
        t.Entry(0, true, false, false, false, false);
        ZQRecorder::instance().Clear();
        // Show is tied to Mono8 and the fixture's image, so the frame info is built here from the
        // case's format and byte count.
        _LUMO_FRAME_INFO_ fi {};
        fi.nWidth = kW;
        fi.nHeight = kH;
        fi.nPixelType = c.format;
        fi.nFrameLen = kW * kH * c.bytesPerPixel;
        fi.pImageBuf = frame.data();
        manager->DisplayOneFrame(&fi, t.Build(true, false, false, true));

        const auto lines = Lines();
        ASSERT_FALSE(lines.empty());
        // No labels are switched on; taking the last line follows the drawing order, in which an
        // outline comes after any marker strokes.
        const ZQCall& outline = lines.back();
        ASSERT_EQ(8u, outline.points.size());
        // points[1] is the y of the first point, in the image's top row: 0 in the shader path,
        // 1000 in the fixed-function path.
        EXPECT_NEAR(c.windowYOfImageTop * kWh, outline.points[1], 1e-3);
        const float tenth = 10.0f / kH * kWh;
        // points[5] is the y of the third point, (90, 10), a tenth into the image: |0 - 100| = 100
        // when y counts from the top, |1000 - 100| = 900 when it counts from the bottom.
        EXPECT_NEAR(std::fabs(c.windowYOfImageTop * kWh - tenth), outline.points[5], 1e-3);
    }
}
