#pragma once

#include <arv.h>

#include <cstdint>
#include <vector>

#include "VeskCameraSim.h"

// The measurement regions of a virtual thermal camera: what it takes over
// from its nodes on "TempControlLoad", and the region records of its
// measurement chunk computed from the frame's temperature plane.
namespace SimThermal {

constexpr int kRegions = 22;
constexpr int kRecordSize = 300; // one region record of the measurement chunk
constexpr int kAlarmRecordSize = 248; // one record of the alarm chunk
constexpr int kOutlineRoom = 22;

// The regions a camera ships with, written into its nodes once, when its node
// map is made (width x height: the sensor): four point regions (slots 0 to 3)
// at the quarter points of the sensor, shown with all their readings, and the
// alarm rules of regions 0 and 1 (the maximum, the minimum, above their
// reference). The caller holds the device's node mutex.
void seedRegions(ArvDevice* device, int64_t width, int64_t height);

// Reads every "TempRegionSelector" entry from the node map, with its display
// switches and its alarm rule, moving the selectors and putting them back.
// The caller holds the device's node mutex.
std::vector<VESKSIM_THERMAL_REGION> readRegions(ArvDevice* device);

// A region's outline into its record of the measurement chunk: its points,
// a circle's as 16 points around it.
void writeOutline(uint8_t* record, const VESKSIM_THERMAL_REGION& region);

// Fills one region record: id, type, the statistics of the temperature
// plane (degrees Celsius, width x height) inside the region in tenths of a
// degree, where the hottest (point 0) and the coldest (point 1) pixel lie,
// and the outline. A region not in use, or without the points its kind
// needs, is reported disabled. plane may be null (every pixel 15 degrees).
void fillRecord(uint8_t* record, const VESKSIM_THERMAL_REGION& region, const float* plane, uint32_t width,
    uint32_t height);

// Fills one record of the alarm chunk from the region's alarm rule and its
// measurement record (as fillRecord left it): on for a measured region whose
// rule is on, raised (level 1, else 2) while the rule's statistic lies above
// (below) the reference, with the region's outline and its hottest and
// coldest points.
void fillAlarm(uint8_t* alarm, const VESKSIM_THERMAL_REGION& region, const uint8_t* record);

} // namespace SimThermal
