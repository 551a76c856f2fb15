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
} // namespace VeskThermal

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
