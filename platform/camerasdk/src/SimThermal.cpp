/*
 * Sets up and reads back the temperature regions of a camera through its GenICam features, and
 * measures such regions on a plane of temperatures. readRegions turns the device's selector-driven
 * features into plain region structs; fillRecord rasterises one of them through Plane into Stats
 * and writes a fixed-layout byte record. fillAlarm then judges the alarm rule from that finished
 * record, so it has to run after fillRecord for the same region. The selectors are state shared
 * with whoever else uses the device, which is why seedRegions and readRegions put them back.
 */
#include "SimThermal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace SimThermal {

namespace {

// What Plane::at answers without pixel data: regions are still measured then, with minimum,
// maximum and average all 150 tenths and a variation of 0.
constexpr float kPlaneWithoutImage = 15.0f;

// A null device gives a null node, which the helpers below treat like a missing feature, so they
// need no device check of their own.
ArvGcNode* feature(ArvDevice* device, const char* name)
{
    return device ? arv_device_get_feature(device, name) : nullptr;
}

// Integers, enumerations (entry value) and booleans alike; false when the
// node is missing or the read failed.
bool readInt(ArvDevice* device, const char* name, int64_t* out)
{
    ArvGcNode* node = feature(device, name);
    if (!node)
        return false;
    GError* error = nullptr;
    int64_t v = 0;
    if (ARV_IS_GC_ENUMERATION(node))
        v = arv_gc_enumeration_get_int_value(ARV_GC_ENUMERATION(node), &error);
    else if (ARV_IS_GC_BOOLEAN(node))
        v = arv_gc_boolean_get_value(ARV_GC_BOOLEAN(node), &error) ? 1 : 0;
    else if (ARV_IS_GC_INTEGER(node))
        v = arv_gc_integer_get_value(ARV_GC_INTEGER(node), &error);
    else
        return false;
    // On failure the error is freed and *out stays untouched, so a caller's initial value serves
    // as the default.
    if (error) {
        g_clear_error(&error);
        return false;
    }
    *out = v;
    return true;
}

// Booleans are refused here and go through writeBool. The result matters most for selectors: after
// a false, further writes would land on whichever slot was selected before.
bool writeInt(ArvDevice* device, const char* name, int64_t value)
{
    ArvGcNode* node = feature(device, name);
    if (!node)
        return false;
    GError* error = nullptr;
    if (ARV_IS_GC_ENUMERATION(node))
        arv_gc_enumeration_set_int_value(ARV_GC_ENUMERATION(node), value, &error);
    else if (ARV_IS_GC_INTEGER(node))
        arv_gc_integer_set_value(ARV_GC_INTEGER(node), value, &error);
    else
        return false;
    if (error) {
        g_clear_error(&error);
        return false;
    }
    return true;
}

bool writeBool(ArvDevice* device, const char* name, bool value)
{
    ArvGcNode* node = feature(device, name);
    if (!node || !ARV_IS_GC_BOOLEAN(node))
        return false;
    GError* error = nullptr;
    arv_gc_boolean_set_value(ARV_GC_BOOLEAN(node), value, &error);
    if (error) {
        g_clear_error(&error);
        return false;
    }
    return true;
}

// Accepts float nodes alone; an integer feature has to be read with readInt.
bool readFloat(ArvDevice* device, const char* name, double* out)
{
    ArvGcNode* node = feature(device, name);
    if (!node || !ARV_IS_GC_FLOAT(node))
        return false;
    GError* error = nullptr;
    const double v = arv_gc_float_get_value(ARV_GC_FLOAT(node), &error);
    if (error) {
        g_clear_error(&error);
        return false;
    }
    *out = v;
    return true;
}

// The display switches of a region, bit by bit as VESKSIM_THERMAL_REGION
// keeps them.
const char* const kDisplaySwitches[] = { "RegionDisplayEnable", "RegionDisplayMaxTempEnable",
    "RegionDisplayMinTempEnable", "RegionDisplayAvgTempEnable", "RegionDisplayAlarmEnable" };

// Entry values of an enumeration with their symbolic names, ascending.
std::vector<std::pair<int64_t, std::string>> entries(ArvDevice* device, const char* name)
{
    // Stays empty when the node is missing or is no enumeration, which makes readRegions return no
    // regions.
    std::vector<std::pair<int64_t, std::string>> out;
    ArvGcNode* node = feature(device, name);
    if (!node || !ARV_IS_GC_ENUMERATION(node))
        return out;
    for (const GSList* e = arv_gc_enumeration_get_entries(ARV_GC_ENUMERATION(node)); e; e = e->next) {
        ArvGcEnumEntry* entry = ARV_GC_ENUM_ENTRY(e->data);
        GError* error = nullptr;
        const int64_t v = arv_gc_enum_entry_get_value(entry, &error);
        // One unreadable entry is dropped without losing the others.
        if (error) {
            g_clear_error(&error);
            continue;
        }
        // A std::string must not be built from null; with an empty name kindOf falls back to the
        // slot number.
        const char* n = arv_gc_feature_node_get_name(ARV_GC_FEATURE_NODE(entry));
        out.emplace_back(v, n ? n : "");
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Takes the text by value because it is lowered in place; word itself must be in lower case. The
// unsigned char parameter matters, since tolower is undefined for negative values.
bool contains(std::string text, const char* word)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.find(word) != std::string::npos;
}

// The kind as the measurement chunk numbers it: from the entry's name, else
// from the slot (0..9 points, 10..19 polygons, 20 the line, 21 the circle).
uint32_t kindOf(int64_t slot, const std::string& entryName)
{
    // The order of the tests decides for names holding several of the words: one with both "line"
    // and "point" is a line.
    if (contains(entryName, "polygon"))
        return 2;
    if (contains(entryName, "circle"))
        return 3;
    if (contains(entryName, "line"))
        return 1;
    if (contains(entryName, "point"))
        return 0;
    if (slot >= 10 && slot <= 19)
        return 2;
    if (slot == 20)
        return 1;
    if (slot == 21)
        return 3;
    // Slots 0 to 9 and those above 21 end up here as points.
    return 0;
}

// Record fields are written with memcpy in the host's byte order, so p needs no alignment.
void writeU32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

void writeI32(uint8_t* p, int32_t v)
{
    std::memcpy(p, &v, 4);
}

// Running extremes, their positions and the sum for the pixels of one region. While count is 0 the
// other fields mean nothing, so check it before reading them or dividing by it.
struct Stats {
    double sum = 0;
    uint64_t count = 0;
    float hottest = 0, coldest = 0;
    int32_t hotX = 0, hotY = 0, coldX = 0, coldY = 0;

    void add(float t, int32_t x, int32_t y)
    {
        // The first sample sets both extremes; starting from 0 would give a wrong maximum for a
        // region entirely below zero. The strict comparison keeps the first pixel visited when
        // several are equal.
        if (count == 0 || t > hottest) {
            hottest = t;
            hotX = x;
            hotY = y;
        }
        if (count == 0 || t < coldest) {
            coldest = t;
            coldX = x;
            coldY = y;
        }
        sum += t;
        ++count;
    }
};

// A view of row-major temperatures that does not own them, so the buffer must outlive it.
// Coordinates are 64-bit so that regions reaching far outside the frame can be computed before
// they are clipped.
class Plane {
public:
    Plane(const float* t, uint32_t w, uint32_t h)
        : m_t(t)
        , m_w(int64_t(w))
        , m_h(int64_t(h))
    {
    }
    bool inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h; }
    // Does no bounds check: callers test inside() or clip first. At width 640, pixel (3, 2) is
    // element 2 * 640 + 3 = 1283.
    float at(int64_t x, int64_t y) const { return m_t ? m_t[y * m_w + x] : kPlaneWithoutImage; }
    int64_t width() const { return m_w; }
    int64_t height() const { return m_h; }
    // Pixels x0..x1 of row y that lie in the frame.
    void span(Stats& s, int64_t y, int64_t x0, int64_t x1) const
    {
        if (y < 0 || y >= m_h)
            return;
        // A range wholly off the frame becomes empty: 700..720 at width 640 turns into 700..639
        // and the loop does not run.
        x0 = std::max<int64_t>(x0, 0);
        x1 = std::min<int64_t>(x1, m_w - 1);
        for (int64_t x = x0; x <= x1; ++x)
            s.add(at(x, y), int32_t(x), int32_t(y));
    }
    // The frame pixel nearest to a point outside it.
    void nearest(Stats& s, int64_t x, int64_t y) const
    {
        // An empty frame has no nearest pixel, and std::clamp requires its upper bound not to be
        // below the lower one.
        if (m_w <= 0 || m_h <= 0)
            return;
        // On a 640 x 512 frame the point (700, -5) reads pixel (639, 0).
        x = std::clamp<int64_t>(x, 0, m_w - 1);
        y = std::clamp<int64_t>(y, 0, m_h - 1);
        s.add(at(x, y), int32_t(x), int32_t(y));
    }

private:
    const float* m_t;
    int64_t m_w, m_h;
};

// Steps along the longer axis, so the line has no gaps and no pixel counts twice: (0, 0) to (4, 2)
// visits (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2). Points off the frame are skipped one by one.
void line(const Plane& p, Stats& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    const int64_t steps = std::max(std::llabs(x1 - x0), std::llabs(y1 - y0));
    for (int64_t i = 0; i <= steps; ++i) {
        // With both ends equal there are no steps; the 0.0 avoids dividing by zero and the single
        // pixel is still read.
        const double f = steps ? double(i) / double(steps) : 0.0;
        const int64_t x = std::llround(double(x0) + f * double(x1 - x0));
        const int64_t y = std::llround(double(y0) + f * double(y1 - y0));
        if (p.inside(x, y))
            s.add(p.at(x, y), int32_t(x), int32_t(y));
    }
}

// Pixels whose centres lie inside the polygon (even-odd rule), row by row.
void polygon(const Plane& p, Stats& s, const VESKSIM_THERMAL_REGION& r)
{
    // Expects at least one point, since r.nY[0] is read unconditionally; fillRecord asks for
    // three. The cap keeps the indexes within the outline's room.
    const int n = int(std::min<uint32_t>(r.nPoints, kOutlineRoom));
    int64_t top = r.nY[0], bottom = r.nY[0];
    for (int i = 1; i < n; ++i) {
        top = std::min<int64_t>(top, r.nY[i]);
        bottom = std::max<int64_t>(bottom, r.nY[i]);
    }
    // Rows are clipped before the loop, so an outline far larger than the frame costs no extra
    // passes.
    top = std::max<int64_t>(top, 0);
    bottom = std::min<int64_t>(bottom, p.height() - 1);
    std::vector<double> cross;
    for (int64_t y = top; y <= bottom; ++y) {
        // Vertices are whole numbers, so a row's centre at y + 0.5 never passes through one and no
        // vertex is counted twice.
        const double yc = double(y) + 0.5;
        cross.clear();
        for (int i = 0, j = n - 1; i < n; j = i++) {
            const double yi = r.nY[i], yj = r.nY[j];
            // True only when the edge's ends lie on opposite sides of the row's centre, which also
            // rules out a zero divisor for horizontal edges.
            if ((yi <= yc) != (yj <= yc))
                cross.push_back(r.nX[i] + (yc - yi) * (double(r.nX[j]) - r.nX[i]) / (yj - yi));
        }
        std::sort(cross.begin(), cross.end());
        // Crossings of a closed outline come in pairs, and the pixels between a pair are inside.
        // For crossings at 10 and 14 the span is 10..13, whose centres are 10.5 to 13.5, so
        // polygons sharing an edge do not share pixels.
        for (size_t k = 0; k + 1 < cross.size(); k += 2)
            p.span(s, y, int64_t(std::ceil(cross[k] - 0.5)), int64_t(std::ceil(cross[k + 1] - 0.5)) - 1);
    }
}

// Takes one row at a time, with half the chord from Pythagoras: at radius 5 and dy 3 it is 4,
// giving cx - 4 to cx + 4. Radius 0 reads the centre alone, and 64-bit arithmetic keeps the square
// from overflowing.
void circle(const Plane& p, Stats& s, int64_t cx, int64_t cy, int64_t radius)
{
    for (int64_t dy = -radius; dy <= radius; ++dy) {
        const double half = std::sqrt(double(radius * radius - dy * dy));
        p.span(s, cy + dy, int64_t(std::ceil(double(cx) - half)), int64_t(std::floor(double(cx) + half)));
    }
}

} // namespace

// Makes slots 0 to 3 enabled one-point regions near the quarter positions of the frame, with their
// display switches on, and gives the first two an alarm rule. Without a readable region selector
// nothing is changed. Other write failures are ignored, so a device lacking some features gets the
// rest.
void seedRegions(ArvDevice* device, int64_t width, int64_t height)
{
    int64_t keepRegion = 0, keepPoint = 0, keepDisplay = 0, keepAlarm = 0;
    const bool haveRegion = readInt(device, "TempRegionSelector", &keepRegion);
    if (!haveRegion)
        return;
    const bool havePoint = readInt(device, "TempRegionPointSelector", &keepPoint);
    const bool haveDisplay = readInt(device, "RegionDisplaySelector", &keepDisplay);
    const bool haveAlarm = readInt(device, "TempRegionAlarmRuleSelector", &keepAlarm);
    // On the positions' own steps (4 across, 2 down).
    const int64_t x[2] = { width / 4 / 4 * 4, width * 3 / 4 / 4 * 4 };
    // The last division and multiplication round down to the step: height 390 gives 97, then 96,
    // for the upper row and 292 for the lower.
    const int64_t y[2] = { height / 4 / 2 * 2, height * 3 / 4 / 2 * 2 };
    for (int slot = 0; slot < 4; ++slot) {
        // A slot that cannot be selected is skipped; its settings would otherwise overwrite those
        // of the slot still selected.
        if (!writeInt(device, "TempRegionSelector", slot))
            continue;
        writeBool(device, "TempRegionEnable", true);
        writeInt(device, "TempRegionPointNum", 1);
        if (writeInt(device, "TempRegionPointSelector", 0)) {
            // Slots 0 and 1 are the upper left and right points, 2 and 3 the lower ones.
            writeInt(device, "TempRegionPointPositionX", x[slot % 2]);
            writeInt(device, "TempRegionPointPositionY", y[slot / 2]);
        }
        if (writeInt(device, "RegionDisplaySelector", slot)) {
            for (const char* name : kDisplaySwitches)
                writeBool(device, name, true);
        }
        // Going by fillAlarm's numbering, slot 0 watches its maximum and slot 1 its minimum, both
        // for exceeding the reference. The reference value itself is left as the device has it.
        if (slot < 2 && writeInt(device, "TempRegionAlarmRuleSelector", slot)) {
            writeBool(device, "TempRegionAlarmRuleEnable", true);
            writeInt(device, "TempRegionAlarmRuleSource", slot);
            writeInt(device, "TempRegionAlarmRuleCondition", 0);
        }
    }
    // A selector is put back only if it could be read at the start; otherwise its saved 0 would be
    // a made-up value.
    if (haveAlarm)
        writeInt(device, "TempRegionAlarmRuleSelector", keepAlarm);
    if (haveDisplay)
        writeInt(device, "RegionDisplaySelector", keepDisplay);
    if (havePoint)
        writeInt(device, "TempRegionPointSelector", keepPoint);
    writeInt(device, "TempRegionSelector", keepRegion);
}

// Reads each selectable slot by moving the device's selectors, so nothing else may move them
// meanwhile. Disabled regions are returned too, and features that cannot be read leave zeros in
// the struct.
std::vector<VESKSIM_THERMAL_REGION> readRegions(ArvDevice* device)
{
    std::vector<VESKSIM_THERMAL_REGION> out;
    const auto slots = entries(device, "TempRegionSelector");
    int64_t keepRegion = 0, keepPoint = 0, keepDisplay = 0, keepAlarm = 0;
    const bool haveRegion = readInt(device, "TempRegionSelector", &keepRegion);
    const bool havePoint = readInt(device, "TempRegionPointSelector", &keepPoint);
    const bool haveDisplay = readInt(device, "RegionDisplaySelector", &keepDisplay);
    const bool haveAlarm = readInt(device, "TempRegionAlarmRuleSelector", &keepAlarm);
    for (const auto& slot : slots) {
        if (!writeInt(device, "TempRegionSelector", slot.first))
            continue;
        VESKSIM_THERMAL_REGION r {};
        r.nRegion = uint32_t(slot.first);
        r.nType = kindOf(slot.first, slot.second);
        int64_t v = 0;
        r.bEnable = readInt(device, "TempRegionEnable", &v) && v != 0;
        // A circle is stored as its centre and radius. Unless all three values are read nPoints
        // stays 0, and fillRecord then reports no measurement.
        if (r.nType == 3) {
            int64_t x = 0, y = 0, radius = 0;
            if (readInt(device, "TempRegionCenterPointPositionX", &x)
                && readInt(device, "TempRegionCenterPointPositionY", &y)
                && readInt(device, "TempRegionRadius", &radius)) {
                r.nPoints = 1;
                r.nX[0] = int32_t(x);
                r.nY[0] = int32_t(y);
                r.nRadius = int32_t(radius);
            }
        } else {
            int64_t count = 0;
            readInt(device, "TempRegionPointNum", &count);
            // The device's count is not taken as it is: the clamp keeps the writes to nX and nY
            // within the outline's room, and a failed read leaves 0.
            count = std::clamp<int64_t>(count, 0, kOutlineRoom);
            for (int64_t i = 0; i < count; ++i) {
                int64_t x = 0, y = 0;
                // Stops at the first point that cannot be read in full, so nPoints covers complete
                // leading points.
                if (!writeInt(device, "TempRegionPointSelector", i)
                    || !readInt(device, "TempRegionPointPositionX", &x)
                    || !readInt(device, "TempRegionPointPositionY", &y))
                    break;
                r.nX[r.nPoints] = int32_t(x);
                r.nY[r.nPoints] = int32_t(y);
                ++r.nPoints;
            }
        }
        if (writeInt(device, "RegionDisplaySelector", slot.first)) {
            for (uint32_t bit = 0; bit < 5; ++bit) {
                int64_t on = 0;
                // The bit number is the index in kDisplaySwitches, so the order of that table is
                // part of the result.
                if (readInt(device, kDisplaySwitches[bit], &on) && on)
                    r.nDisplay |= 1u << bit;
            }
        }
        if (writeInt(device, "TempRegionAlarmRuleSelector", slot.first)) {
            int64_t on = 0, source = 0, condition = 0;
            double reference = 0;
            r.bAlarm = readInt(device, "TempRegionAlarmRuleEnable", &on) && on;
            r.nAlarmSource = readInt(device, "TempRegionAlarmRuleSource", &source) ? uint32_t(source) : 0;
            r.nAlarmCondition
                = readInt(device, "TempRegionAlarmRuleCondition", &condition) ? uint32_t(condition) : 0;
            // Kept in tenths, as the measurements in the record are: 80.0 becomes 800, and
            // fillAlarm can compare whole numbers.
            if (readFloat(device, "TempRegionAlarmReferenceValue", &reference))
                r.nAlarmReference = int32_t(std::lround(reference * 10.0));
        }
        out.push_back(r);
    }
    if (haveAlarm)
        writeInt(device, "TempRegionAlarmRuleSelector", keepAlarm);
    if (haveDisplay)
        writeInt(device, "RegionDisplaySelector", keepDisplay);
    if (havePoint)
        writeInt(device, "TempRegionPointSelector", keepPoint);
    if (haveRegion)
        writeInt(device, "TempRegionSelector", keepRegion);
    return out;
}

// Writes the vertex count at byte 108 of the record and the points from byte 124 on, as pairs of
// 4-byte x and y. The 12 bytes between are not touched, so the record must have been cleared
// before.
void writeOutline(uint8_t* record, const VESKSIM_THERMAL_REGION& r)
{
    uint8_t* outline = record + 108;
    if (r.nType == 3) {
        // The circle's outline as the overlay draws it: a closed polygon.
        constexpr int kSides = 16;
        writeU32(outline, kSides);
        // Vertex 0 lies at (x + radius, y) and vertex 4 at (x, y + radius). The first vertex is
        // not repeated at the end.
        for (int k = 0; k < kSides; ++k) {
            const double a = 2.0 * M_PI * k / kSides;
            writeI32(outline + 16 + 8 * k, int32_t(std::lround(r.nX[0] + r.nRadius * std::cos(a))));
            writeI32(outline + 20 + 8 * k, int32_t(std::lround(r.nY[0] + r.nRadius * std::sin(a))));
        }
        return;
    }
    const uint32_t n = std::min<uint32_t>(r.nPoints, kOutlineRoom);
    writeU32(outline, n);
    for (uint32_t k = 0; k < n; ++k) {
        writeI32(outline + 16 + 8 * k, r.nX[k]);
        writeI32(outline + 20 + 8 * k, r.nY[k]);
    }
}

// Measures one region and writes its record, for which rec must have kRecordSize bytes. A null
// plane is allowed and reads as the constant temperature.
void fillRecord(
    uint8_t* rec, const VESKSIM_THERMAL_REGION& r, const float* plane, uint32_t width, uint32_t height)
{
    // Clearing first makes each early return below leave a record that names region and type but
    // has byte 0, the mark of a measurement, at 0.
    std::memset(rec, 0, kRecordSize);
    rec[1] = uint8_t(r.nRegion);
    writeU32(rec + 36, r.nType);
    // A line needs two points, a polygon three, and a point or a circle's centre one.
    const uint32_t needed = r.nType == 1 ? 2 : r.nType == 2 ? 3 : 1;
    if (!r.bEnable || r.nPoints < needed || (r.nType == 3 && r.nRadius < 0))
        return;

    const Plane p(plane, width, height);
    Stats s;
    const uint32_t n = std::min<uint32_t>(r.nPoints, kOutlineRoom);
    switch (r.nType) {
    case 0:
        p.nearest(s, r.nX[0], r.nY[0]);
        break;
    case 1:
        line(p, s, r.nX[0], r.nY[0], r.nX[1], r.nY[1]);
        break;
    case 2:
        polygon(p, s, r);
        break;
    default:
        circle(p, s, r.nX[0], r.nY[0], r.nRadius);
        break;
    }
    // A region that covers no pixel centre (a sliver, or off the frame)
    // reads where its points are.
    for (uint32_t i = 0; s.count == 0 && i < n; ++i)
        p.nearest(s, r.nX[i], r.nY[i]);
    // At least one point is present by now, so this happens only for a frame without pixels.
    if (s.count == 0)
        return;

    // Set only once there are samples; fillAlarm relies on this byte before it reads any value.
    rec[0] = 1;
    const auto tenths = [](double t) { return int32_t(std::lround(t * 10.0)); };
    const int32_t minimum = tenths(s.coldest), maximum = tenths(s.hottest);
    writeI32(rec + 76, minimum);
    writeI32(rec + 80, maximum);
    writeI32(rec + 84, tenths(s.sum / double(s.count)));
    // Taken from the rounded values so that the three fields agree: 20.04 and 30.06 are stored as
    // 200 and 301, and the variation as 101 rather than 100.
    writeI32(rec + 88, maximum - minimum);
    writeI32(rec + 92, s.hotX);
    writeI32(rec + 96, s.hotY);
    writeI32(rec + 100, s.coldX);
    writeI32(rec + 104, s.coldY);

    writeOutline(rec, r);
}

// Evaluates the region's alarm rule on the values fillRecord stored, without going back to the
// plane. record must be the complete record of the same region, and alarm must have
// kAlarmRecordSize bytes.
void fillAlarm(uint8_t* alarm, const VESKSIM_THERMAL_REGION& r, const uint8_t* record)
{
    std::memset(alarm, 0, kAlarmRecordSize);
    alarm[0] = uint8_t(r.nRegion);
    // Without a measurement or an enabled rule the region number is all that is filled in, and
    // byte 1 stays 0.
    if (!record[0] || !r.bAlarm)
        return;
    // Where the record keeps the maximum, the minimum, the average and the variation.
    const int at[4] = { 80, 76, 84, 88 };
    int32_t measured = 0;
    // Source 1, for example, reads the minimum at byte 76; sources above 3 are treated as the
    // variation.
    std::memcpy(&measured, record + at[std::min<uint32_t>(r.nAlarmSource, 3)], 4);
    // Condition 0 means above the reference and any other value below it. Both are strict: with a
    // reference of 800, a maximum of 801 raises the alarm and 800 does not.
    const bool raised = r.nAlarmCondition == 0 ? measured > r.nAlarmReference : measured < r.nAlarmReference;
    alarm[1] = 1;
    alarm[2] = uint8_t(r.nAlarmCondition);
    writeU32(alarm + 4, r.nType);
    writeU32(alarm + 8, r.nAlarmSource);
    // The state is 1 when raised and 2 when not, so it differs from the 0 of an alarm that was not
    // evaluated.
    writeU32(alarm + 12, raised ? 1u : 2u);
    writeI32(alarm + 16, measured);
    writeI32(alarm + 20, r.nAlarmReference);
    // The outline and the hottest and coldest points, as the region's record has them.
    std::memcpy(alarm + 24, record + 108, 192);
    // These 16 bytes are the four coordinates fillRecord writes at 92, 96, 100 and 104, so moving
    // them there means changing this copy too.
    std::memcpy(alarm + 216, record + 92, 16);
}

} // namespace SimThermal
