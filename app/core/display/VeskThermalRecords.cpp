/*
 * Decodes the thermal chunks into plain structs. Each reader finds its record by index, then takes
 * every field from a fixed byte offset through the helpers below. Nothing here checks lengths or
 * the index, so the caller must pass a whole chunk and an index in range. The results are copies
 * and keep no pointer into the chunk.
 */
#include "VeskThermalRecords.h"

#include <cstring>

namespace {

// Layouts of the records, in bytes.
constexpr int kOutcomeHeader = 16;
constexpr int kRegionRecord = 300;
constexpr int kAlarmRecord = 248;
constexpr int kOsdHeader = 8;
constexpr int kOsdEntry = 24;
// A byte offset, not a number of points: the count takes the first 4 bytes and the 12 after it are
// not read.
constexpr int kOutlinePoints = 16; // points of an outline after its count

// Copied with memcpy because a field in a byte buffer need not be aligned for an int32_t. The
// bytes are taken in the host's order.
int32_t I32(const unsigned char* p)
{
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint32_t U32(const unsigned char* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

VeskThermalPoint Point(const unsigned char* p)
{
    return { I32(p), I32(p + 4) };
}

VeskThermalOutline Outline(const unsigned char* p)
{
    VeskThermalOutline outline;
    outline.count = U32(p);
    // Reads every slot whatever the count says, so a wrong count cannot move the read past the 16
    // + 22 * 8 = 192 bytes of the record.
    for (int i = 0; i < VeskThermal::OutlinePoints; ++i)
        outline.points[i] = Point(p + kOutlinePoints + 8 * i);
    return outline;
}

} // namespace

VeskThermalRegion VeskThermalReader::Region(const unsigned char* outcome, int index)
{
    // The last region, index 21, starts at 16 + 21 * 300 = 6316 and ends at 6616, which is
    // OutcomeSize.
    const unsigned char* r = outcome + kOutcomeHeader + index * kRegionRecord;
    VeskThermalRegion region;
    region.enabled = r[0] != 0;
    region.id = r[1];
    region.type = I32(r + 36);
    region.minimum = I32(r + 76);
    region.maximum = I32(r + 80);
    region.average = I32(r + 84);
    region.difference = I32(r + 88);
    region.point0 = Point(r + 92);
    region.point1 = Point(r + 100);
    region.outline = Outline(r + 108);
    return region;
}

VeskThermalAlarm VeskThermalReader::Alarm(const unsigned char* alarms, int index)
{
    // Alarms have no header before them: index 21 starts at 5208 and ends at 5456, inside the 5584
    // bytes of AlarmSize.
    const unsigned char* a = alarms + index * kAlarmRecord;
    VeskThermalAlarm alarm;
    alarm.id = a[0];
    alarm.enabled = a[1] != 0;
    alarm.rule = a[2];
    alarm.shapeKind = I32(a + 4);
    alarm.type = I32(a + 8);
    alarm.level = I32(a + 12);
    alarm.measured = I32(a + 16);
    alarm.ruleTemperature = I32(a + 20);
    alarm.region = Outline(a + 24);
    alarm.point0 = Point(a + 216);
    alarm.point1 = Point(a + 224);
    return alarm;
}

VeskThermalOsd VeskThermalReader::Osd(const unsigned char* osd)
{
    VeskThermalOsd settings;
    settings.enabled = U32(osd) != 0;
    settings.mode = I32(osd + 4);
    for (int i = 0; i < VeskThermal::RegionCount; ++i) {
        // The first 4 bytes of an entry are skipped. Entry 21 starts at 8 + 21 * 24 = 512 and ends
        // at 536, which is OsdSize.
        const unsigned char* e = osd + kOsdHeader + i * kOsdEntry;
        VeskThermalOsd::Entry& entry = settings.entries[i];
        entry.regionShown = U32(e + 4) != 0;
        entry.showMax = U32(e + 8) != 0;
        entry.showMin = U32(e + 12) != 0;
        entry.showAvg = U32(e + 16) != 0;
        entry.showAlarm = U32(e + 20) != 0;
    }
    return settings;
}
