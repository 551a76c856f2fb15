#pragma once

#include <cstdint>

// Chunk identifiers and sizes of a thermal camera's measurement data.
namespace VeskThermal {
constexpr uint32_t ChunkOutcome = 0x510002;
constexpr uint32_t ChunkAlarm = 0x510003;
constexpr uint32_t ChunkFullScreen = 0x510006;
constexpr uint32_t ChunkOsd = 0x510007;
constexpr unsigned OutcomeSize = 6616;
constexpr unsigned AlarmSize = 5584;
constexpr unsigned FullScreenSize = 12;
constexpr unsigned OsdSize = 536;
constexpr int RegionCount = 22;
constexpr int OutlinePoints = 22; // room of an outline record
} // namespace VeskThermal

// A point of a measurement record (IFR_POINT), in frame pixels.
struct VeskThermalPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The outline of a region (IFR_POLYGON). The count is the camera's; the
// record has room for 22 points, all of them read.
struct VeskThermalOutline {
    uint32_t count = 0;
    VeskThermalPoint points[VeskThermal::OutlinePoints];
    // The points that hold something: the count, at most the room.
    int PointCount() const
    {
        return count < unsigned(VeskThermal::OutlinePoints) ? int(count) : VeskThermal::OutlinePoints;
    }
};

// One region of the measurement result list (IFR_OUTCOME_LIST);
// temperatures in tenths of a degree Celsius.
struct VeskThermalRegion {
    bool enabled = false;
    int id = 0;
    int32_t type = 0; // 0 point, 1 line, 2 polygon, 3 circle
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t average = 0;
    int32_t difference = 0;
    VeskThermalPoint point0;
    VeskThermalPoint point1;
    VeskThermalOutline outline;
};

// One alarm of the alarm list (IFR_ALARM_UPLOAD_INFO).
struct VeskThermalAlarm {
    int id = 0;
    bool enabled = false;
    int rule = 0;
    int32_t shapeKind = 0; // as a region's type
    int32_t type = 0; // 0 Max, 1 Min, 2 Average, 3 Difference
    int32_t level = 0; // 0 Early Warning, 1 Warning, 2 Normal, 3 Cancel Warning
    int32_t measured = 0; // tenths of a degree Celsius
    int32_t ruleTemperature = 0;
    VeskThermalOutline region;
    VeskThermalPoint point0;
    VeskThermalPoint point1;
};

// The camera's on-screen-display settings, with one entry per region.
struct VeskThermalOsd {
    struct Entry {
        bool regionShown = false;
        bool showMax = false;
        bool showMin = false;
        bool showAvg = false;
        bool showAlarm = false;
    };
    bool enabled = false;
    int32_t mode = 0; // 2 draws the overlay
    Entry entries[VeskThermal::RegionCount];
};

// Reads the thermal records of a frame's chunks through their named fields:
// the one place that knows their byte layouts. The chunk lengths are checked
// by whoever copies the chunks; index is 0..21.
class VeskThermalReader {
public:
    static VeskThermalRegion Region(const unsigned char* outcome, int index);
    static VeskThermalAlarm Alarm(const unsigned char* alarms, int index);
    static VeskThermalOsd Osd(const unsigned char* osd);
};

// On-screen-display settings of the camera as the overlay last saw them.
struct _OSD_SETTING_CHANGE_ {
    int32_t nMode = 0;
    bool bEnable = false;
};

// The three values of the full-screen temperature chunk.
struct _FULL_SCREEN_TEMP_INFO_ {
    uint32_t nValue[3] = { 0, 0, 0 };
};

// The small thermal chunks of one frame, copied out of the camera's frame
// memory while the frame is still held, so that drawing never reads memory
// already given back to the camera.
struct VeskThermalChunks {
    bool bOutcome = false;
    bool bAlarm = false;
    bool bFullScreen = false;
    bool bOsd = false;
    unsigned char outcome[VeskThermal::OutcomeSize];
    unsigned char alarm[VeskThermal::AlarmSize];
    unsigned char fullScreen[VeskThermal::FullScreenSize];
    unsigned char osd[VeskThermal::OsdSize];

    void Clear() { bOutcome = bAlarm = bFullScreen = bOsd = false; }
    bool Any() const { return bOutcome || bAlarm || bFullScreen || bOsd; }
};

// What the overlay hands to the camera task whose frames it draws.
class IThermalOverlayTarget {
public:
    virtual _FULL_SCREEN_TEMP_INFO_* GetFullScreenTempInfo() = 0;
    virtual _OSD_SETTING_CHANGE_* GetOsdSettingChange() = 0;
    virtual void SetTestTempInfo(float minimum, float maximum, float average) = 0;

protected:
    ~IThermalOverlayTarget() = default;
};
