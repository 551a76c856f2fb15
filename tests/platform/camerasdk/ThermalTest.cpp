// The node-write log of the virtual devices and the thermal camera taking
// over its measurement regions on "TempControlLoad".
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "SdkFixture.h"

using ThermalTest = SdkFixture;

namespace {

// One entry of a device's write log, copied out of the SDK struct so that whole logs can be
// compared as vectors. Equality covers all four fields, so a write with the right value but
// another kind or outcome still counts as a mismatch.
struct Write {
    std::string node, value;
    uint32_t kind;
    int status;
    bool operator==(const Write& o) const
    {
        return node == o.node && value == o.value && kind == o.kind && status == o.status;
    }
};

// Lets gtest print readable entries when two logs differ. The stream goes back to decimal at the
// end because std::hex is sticky and would otherwise change the kind of the next entry printed.
std::ostream& operator<<(std::ostream& os, const Write& w)
{
    return os << w.node << "=" << w.value << " (kind " << w.kind << ", status 0x" << std::hex << w.status
              << std::dec << ")";
}

// Copies a device's log, oldest write first. The count is read once up front, so the log must not
// grow or be cleared during the loop. A failed read is reported but does not stop the copy.
std::vector<Write> writesOf(const char* serial)
{
    std::vector<Write> out;
    const uint32_t n = VeskSim_NodeWriteCount(serial);
    for (uint32_t i = 0; i < n; ++i) {
        VESKSIM_NODE_WRITE w {};
        EXPECT_EQ(VeskSim_NodeWriteEntry(serial, i, &w), VESK_OK);
        out.push_back({ w.strNode, w.strValue, w.nKind, w.nStatus });
    }
    return out;
}

// Reads four bytes in host byte order. Going through memcpy keeps the read valid whatever the
// alignment of the offset inside the chunk.
int32_t i32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint32_t u32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// What a region record should say, worked out from the temperature plane
// over the pixels the test names.
struct Expected {
    // Tenths of a degree, the unit of the integer fields in the region records.
    int32_t minimum = 0, maximum = 0, average = 0;
};

// Takes pixels as (x, y) pairs and indexes the plane row by row, with width as the row length. The
// list must not be empty, since its first pixel seeds both extremes. Rounding happens once, at the
// end: readings of 20.0 and 20.5 give 200, 205 and an average of 202.5, which lround takes away
// from zero to 203.
Expected statsOver(const float* plane, uint32_t width, const std::vector<std::pair<int, int>>& pixels)
{
    double sum = 0;
    float lo = plane[pixels[0].second * width + pixels[0].first], hi = lo;
    for (const auto& p : pixels) {
        const float t = plane[p.second * width + p.first];
        lo = std::min(lo, t);
        hi = std::max(hi, t);
        sum += t;
    }
    Expected e;
    e.minimum = int32_t(std::lround(lo * 10.0));
    e.maximum = int32_t(std::lround(hi * 10.0));
    e.average = int32_t(std::lround(sum / double(pixels.size()) * 10.0));
    return e;
}

} // namespace

// Makes one successful write of each kind, then two refused ones, and compares the whole log. The
// second camera is written to last, to show that the logs are kept apart.
TEST_F(ThermalTest, NodeWritesAreLoggedPerDeviceInOrderWithTheirOutcome)
{
    void* h = open("VKTH0005");
    void* other = open("VKGM0001");
    ASSERT_NE(h, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 320), VESK_OK);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", 12.5f), VESK_OK);
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", 0x01100007u), VESK_OK);
    ASSERT_EQ(VESK_CC_SetBoolValue(h, "ChunkModeActive", true), VESK_OK);
    ASSERT_EQ(VESK_CC_SetStringValue(h, "DeviceUserID", "Bench"), VESK_OK);
    ASSERT_EQ(VESK_CC_SetCommandValue(h, "TempControlLoad"), VESK_OK);
    // Refused writes are written down with what they returned.
    const int range = VESK_CC_SetIntValueEx(h, "Width", 1 << 30);
    // The two error codes are kept rather than spelled out, so the log is checked against what the
    // caller actually got back.
    const int missing = VESK_CC_SetBoolValue(h, "NoSuchNode", false);
    ASSERT_NE(range, VESK_OK);
    ASSERT_NE(missing, VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(other, "Width", 640), VESK_OK);

    // Values are logged as text: an enumeration as its decimal number (0x01100007 becomes
    // 17825799), a boolean as 1 or 0, a command as an empty string.
    const std::vector<Write> expected = {
        { "Width", "320", VESKSIM_WRITE_INTEGER, VESK_OK },
        { "AcquisitionFrameRate", "12.5", VESKSIM_WRITE_FLOAT, VESK_OK },
        { "PixelFormat", std::to_string(0x01100007u), VESKSIM_WRITE_ENUMERATION, VESK_OK },
        { "ChunkModeActive", "1", VESKSIM_WRITE_BOOLEAN, VESK_OK },
        { "DeviceUserID", "Bench", VESKSIM_WRITE_STRING, VESK_OK },
        { "TempControlLoad", "", VESKSIM_WRITE_COMMAND, VESK_OK },
        { "Width", std::to_string(1 << 30), VESKSIM_WRITE_INTEGER, range },
        { "NoSuchNode", "0", VESKSIM_WRITE_BOOLEAN, missing },
    };
    // Exact equality also shows that the load command adds just its own entry, although it moves
    // the selectors while it runs.
    EXPECT_EQ(writesOf("VKTH0005"), expected);
    EXPECT_EQ(
        writesOf("VKGM0001"), (std::vector<Write> { { "Width", "640", VESKSIM_WRITE_INTEGER, VESK_OK } }));

    VESKSIM_NODE_WRITE w {};
    // The size of the log is the first index past its end, so this checks the bound itself.
    EXPECT_EQ(VeskSim_NodeWriteEntry("VKTH0005", uint32_t(expected.size()), &w), VESK_ST_BAD_PARAMETER);
    EXPECT_EQ(VeskSim_NodeWriteEntry("NOSUCH", 0, &w), VESK_ST_BAD_PARAMETER);
    ASSERT_EQ(VeskSim_ClearNodeWrites("VKTH0005"), VESK_OK);
    EXPECT_EQ(VeskSim_NodeWriteCount("VKTH0005"), 0u);
    // Clearing one device's log must leave the other's in place.
    EXPECT_EQ(VeskSim_NodeWriteCount("VKGM0001"), 1u);
    // Reads and writes the device makes itself leave the log alone.
    VESKCC_INTVALUE_EX width {};
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "Width", &width), VESK_OK);
    EXPECT_EQ(VeskSim_NodeWriteCount("VKTH0005"), 0u);
}

// Sets up one region of each shape, loads them, then recomputes every checked statistic from the
// frame's own temperature plane. The expected values therefore do not depend on what scene the
// camera renders.
TEST_F(ThermalTest, LoadedRegionsAreMeasuredOnTheTemperaturePlane)
{
    void* h = open("VKTH0005");
    ASSERT_NE(h, nullptr);
    // Zero means a known device that has loaded nothing yet, while -1 means an unknown serial.
    // Once a load has run, the count is 22, whether or not the regions are enabled.
    EXPECT_EQ(VeskSim_ThermalRegions("VKTH0005", nullptr, 0), 0);
    EXPECT_EQ(VeskSim_ThermalRegions("NOSUCH", nullptr, 0), -1);

    // The position nodes act on whichever point of whichever region is selected, so the selector
    // has to be written first. An ASSERT in this lambda leaves only the lambda, not the test.
    auto point = [&](unsigned index, int x, int y) {
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "TempRegionPointSelector", index), VESK_OK);
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "TempRegionPointPositionX", x), VESK_OK);
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "TempRegionPointPositionY", y), VESK_OK);
    };
    // Selects the region before anything else, because the enable, count and point writes that
    // follow all land in the selected slot.
    auto region = [&](unsigned slot, bool enable, const std::vector<std::pair<int, int>>& pts) {
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "TempRegionSelector", slot), VESK_OK);
        ASSERT_EQ(VESK_CC_SetBoolValue(h, "TempRegionEnable", enable), VESK_OK);
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "TempRegionPointNum", int64_t(pts.size())), VESK_OK);
        for (size_t i = 0; i < pts.size(); ++i)
            point(unsigned(i), pts[i].first, pts[i].second);
    };
    region(0, true, { { 100, 50 } });
    region(1, false, { { 32, 30 } });
    // Positions step by 4 in x and 2 in y on this camera.
    region(10, true, { { 12, 10 }, { 60, 10 }, { 60, 40 }, { 12, 40 } });
    region(20, true, { { 0, 100 }, { 20, 100 } });
    // The circle is given by a centre and a radius instead of points, so it is set up without the
    // helper.
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "TempRegionSelector", 21), VESK_OK);
    ASSERT_EQ(VESK_CC_SetBoolValue(h, "TempRegionEnable", true), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "TempRegionCenterPointPositionX", 200), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "TempRegionCenterPointPositionY", 200), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "TempRegionRadius", 4), VESK_OK);
    // Parks the selector on a slot other than 21, the last one written and the last of the 22. If
    // the load left the selector at the end of its walk, the check for 3 below would fail.
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "TempRegionSelector", 3), VESK_OK);
    ASSERT_EQ(VESK_CC_SetCommandValue(h, "TempControlLoad"), VESK_OK);

    // The load walks the selectors and puts them back.
    VESKCC_ENUMVALUE selected {};
    ASSERT_EQ(VESK_CC_GetEnumValue(h, "TempRegionSelector", &selected), VESK_OK);
    EXPECT_EQ(selected.nCurValue, 3u);
    VESKSIM_THERMAL_REGION taken[22] {};
    ASSERT_EQ(VeskSim_ThermalRegions("VKTH0005", taken, 22), 22);
    EXPECT_EQ(taken[10].nType, 2u);
    EXPECT_EQ(taken[10].nPoints, 4u);
    EXPECT_EQ(taken[21].nRadius, 4);

    ASSERT_EQ(VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", 50.0f), VESK_OK);
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    VESK_CC_FRAME_OUT f;
    ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
    std::map<uint32_t, VESK_CC_CHUNK_CONTENT> chunks;
    for (uint32_t i = 0; i < f.nChunkNum; ++i)
        chunks[f.pChunkList[i].nChunkID] = f.pChunkList[i];
    ASSERT_TRUE(chunks.count(VESK_CHUNK_THERMAL_OUTCOME));
    ASSERT_TRUE(chunks.count(VESK_CHUNK_THERMAL_TEMP));
    const uint8_t* outcome = chunks[VESK_CHUNK_THERMAL_OUTCOME].pChunkData;
    const float* plane = reinterpret_cast<const float*>(chunks[VESK_CHUNK_THERMAL_TEMP].pChunkData);
    // Row length of the temperature plane, needed to turn (x, y) into an index.
    const uint32_t width = f.nExtendWidth;

    // The pixels each shape should cover. The rectangle leaves out its right and bottom edges,
    // giving 48 by 30 or 1440 pixels. The line includes both ends, giving 21. The disc takes
    // offsets with x² + y² up to 16, so (4, 0) is in and (3, 3), at 18, is out.
    std::vector<std::pair<int, int>> rectangle, line, disc;
    for (int y = 10; y < 40; ++y)
        for (int x = 12; x < 60; ++x)
            rectangle.push_back({ x, y });
    for (int x = 0; x <= 20; ++x)
        line.push_back({ x, 100 });
    for (int y = -4; y <= 4; ++y)
        for (int x = -4; x <= 4; ++x)
            if (x * x + y * y <= 16)
                disc.push_back({ 200 + x, 200 + y });
    struct Case {
        int slot;
        uint8_t enabled;
        int32_t type;
        std::vector<std::pair<int, int>> pixels;
        // Number of outline points in the record: one for a point, two for a line, four for this
        // polygon, sixteen for a circle, and none when the region is disabled.
        uint32_t outline;
    };
    const Case cases[] = {
        { 0, 1, 0, { { 100, 50 } }, 1 },
        { 1, 0, 0, {}, 0 },
        // Left as the camera shipped it: its point region at a quarter point.
        { 2, 1, 0, { { 160, 384 } }, 1 },
        { 4, 0, 0, {}, 0 },
        { 10, 1, 2, rectangle, 4 },
        { 20, 1, 1, line, 2 },
        { 21, 1, 3, disc, 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Records follow a 16-byte header, 300 bytes apiece, so slot 10 starts at byte 3016.
        const uint8_t* rec = outcome + 16 + c.slot * 300;
        EXPECT_EQ(rec[0], c.enabled);
        EXPECT_EQ(rec[1], c.slot);
        EXPECT_EQ(i32(rec + 36), c.type);
        EXPECT_EQ(u32(rec + 108), c.outline);
        // A disabled region has no pixels to measure, and statsOver must not be given an empty
        // list.
        if (!c.enabled) {
            EXPECT_EQ(i32(rec + 80), 0);
            continue;
        }
        const Expected e = statsOver(plane, width, c.pixels);
        EXPECT_EQ(i32(rec + 76), e.minimum);
        EXPECT_EQ(i32(rec + 80), e.maximum);
        EXPECT_EQ(i32(rec + 84), e.average);
        // The span is the difference of the two rounded values, not the rounded difference: 20.04
        // and 20.06 give 200 and 201, hence 1, though the true gap would round to 0.
        EXPECT_EQ(i32(rec + 88), e.maximum - e.minimum);
        // Point 0 lies on the hottest pixel, point 1 on the coldest.
        EXPECT_EQ(std::lround(plane[i32(rec + 96) * width + i32(rec + 92)] * 10.0), e.maximum);
        EXPECT_EQ(std::lround(plane[i32(rec + 104) * width + i32(rec + 100)] * 10.0), e.minimum);
    }
    // The outline block starts at byte 108 of the record with its count. Its points begin 16 bytes
    // further on, 8 bytes each, x before y. Index 2 is the corner set as (60, 40).
    const uint8_t* polygon = outcome + 16 + 10 * 300 + 108;
    EXPECT_EQ(i32(polygon + 16 + 8 * 2), 60);
    EXPECT_EQ(i32(polygon + 20 + 8 * 2), 40);

    // The alarms and the display switches follow the loaded regions: region
    // 0 keeps its shipped rule (the maximum above 60 degrees) and its
    // switches; region 10's rule and switches were never set; region 1 is
    // not in use.
    ASSERT_TRUE(chunks.count(VESK_CHUNK_THERMAL_ALARM));
    ASSERT_TRUE(chunks.count(VESK_CHUNK_THERMAL_OSD));
    const uint8_t* alarms = chunks[VESK_CHUNK_THERMAL_ALARM].pChunkData;
    const uint8_t* osd = chunks[VESK_CHUNK_THERMAL_OSD].pChunkData;
    // Alarm records have no header and are 248 bytes apart, so region 0's sits at the very start.
    const uint8_t* alarm0 = alarms;
    EXPECT_EQ(alarm0[0], 0);
    EXPECT_EQ(alarm0[1], 1);
    EXPECT_EQ(u32(alarm0 + 8), 0u); // the maximum
    EXPECT_EQ(i32(alarm0 + 16), i32(outcome + 16 + 80));
    EXPECT_EQ(i32(alarm0 + 20), 600);
    // The comparison is strict: a maximum of 601 tenths gives state 1, while exactly 600 gives 2.
    EXPECT_EQ(u32(alarm0 + 12), i32(outcome + 16 + 80) > 600 ? 1u : 2u);
    // The alarm carries the newly loaded point (100, 50), not the shipped one at (160, 128).
    EXPECT_EQ(i32(alarm0 + 216), 100);
    EXPECT_EQ(i32(alarm0 + 220), 50);
    // Slot 1 shows that the two differ: disabling the region silences its shipped alarm rule but
    // leaves its display switches on.
    const struct {
        int slot;
        uint8_t alarm;
        uint32_t shown;
    } switches[] = { { 0, 1, 1 }, { 1, 0, 1 }, { 10, 0, 0 }, { 21, 0, 0 } };
    for (const auto& c : switches) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(alarms[c.slot * 248 + 1], c.alarm);
        // Display entries follow an 8-byte header, 24 bytes per slot, with five switches from byte
        // 4 on. For slot 10 those lie at bytes 252 to 268.
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(u32(osd + 8 + c.slot * 24 + 4 * k), c.shown);
    }
    // Released only here because the chunk pointers used above refer to the frame's data.
    EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
}

// A camera ships with regions its nodes hold, and its frames outline those
// until it loads others: four point regions at the quarter points of the
// sensor, shown with all their readings, regions 0 and 1 with alarm rules.
TEST_F(ThermalTest, StartRegionsAreWhatTheNodesHoldAndTheFramesOutline)
{
    void* h = open("VKTH0005");
    ASSERT_NE(h, nullptr);
    // One and three quarters of the way along each axis, which corresponds to a sensor of 640 by
    // 512.
    const std::pair<int, int> at[4] = { { 160, 128 }, { 480, 128 }, { 160, 384 }, { 480, 384 } };
    for (unsigned slot = 0; slot < 22; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "TempRegionSelector", slot), VESK_OK);
        bool on = false;
        ASSERT_EQ(VESK_CC_GetBoolValue(h, "TempRegionEnable", &on), VESK_OK);
        EXPECT_EQ(on, slot < 4);
        if (slot >= 4)
            continue;
        VESKCC_INTVALUE_EX v {};
        ASSERT_EQ(VESK_CC_GetIntValueEx(h, "TempRegionPointNum", &v), VESK_OK);
        EXPECT_EQ(v.nCurValue, 1);
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "TempRegionPointSelector", 0), VESK_OK);
        ASSERT_EQ(VESK_CC_GetIntValueEx(h, "TempRegionPointPositionX", &v), VESK_OK);
        EXPECT_EQ(v.nCurValue, at[slot].first);
        ASSERT_EQ(VESK_CC_GetIntValueEx(h, "TempRegionPointPositionY", &v), VESK_OK);
        EXPECT_EQ(v.nCurValue, at[slot].second);
        // The display and alarm rule nodes have selectors of their own, so each is set to the slot
        // separately from the region selector.
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "RegionDisplaySelector", slot), VESK_OK);
        ASSERT_EQ(VESK_CC_GetBoolValue(h, "RegionDisplayEnable", &on), VESK_OK);
        EXPECT_TRUE(on);
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "TempRegionAlarmRuleSelector", slot), VESK_OK);
        ASSERT_EQ(VESK_CC_GetBoolValue(h, "TempRegionAlarmRuleEnable", &on), VESK_OK);
        EXPECT_EQ(on, slot < 2);
    }
    // Nothing loaded yet.
    EXPECT_EQ(VeskSim_ThermalRegions("VKTH0005", nullptr, 0), 0);

    ASSERT_EQ(VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", 50.0f), VESK_OK);
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    VESK_CC_FRAME_OUT f;
    ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
    std::map<uint32_t, VESK_CC_CHUNK_CONTENT> chunks;
    for (uint32_t i = 0; i < f.nChunkNum; ++i)
        chunks[f.pChunkList[i].nChunkID] = f.pChunkList[i];
    const uint8_t* outcome = chunks[VESK_CHUNK_THERMAL_OUTCOME].pChunkData;
    const uint8_t* alarms = chunks[VESK_CHUNK_THERMAL_ALARM].pChunkData;
    const uint8_t* osd = chunks[VESK_CHUNK_THERMAL_OSD].pChunkData;
    // Indexing the map with a missing chunk id inserts an empty entry, so an absent chunk shows up
    // here as a null pointer.
    ASSERT_NE(outcome, nullptr);
    ASSERT_NE(alarms, nullptr);
    ASSERT_NE(osd, nullptr);
    for (int slot = 0; slot < 22; ++slot) {
        SCOPED_TRACE(slot);
        const uint8_t* rec = outcome + 16 + slot * 300;
        const bool held = slot < 4;
        EXPECT_EQ(rec[0], held ? 1 : 0);
        EXPECT_EQ(rec[1], slot);
        EXPECT_EQ(alarms[slot * 248 + 1], slot < 2 ? 1 : 0);
        EXPECT_EQ(u32(osd + 8 + slot * 24 + 4), held ? 1u : 0u);
        if (!held)
            continue;
        EXPECT_EQ(i32(rec + 36), 0); // a point
        EXPECT_EQ(u32(rec + 108), 1u);
        EXPECT_EQ(i32(rec + 108 + 16), at[slot].first);
        EXPECT_EQ(i32(rec + 108 + 20), at[slot].second);
        // A point region covers a single pixel, so its hottest position can only be the point
        // itself and can be compared exactly.
        EXPECT_EQ(i32(rec + 92), at[slot].first);
        EXPECT_EQ(i32(rec + 96), at[slot].second);
    }
    EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
}
