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
constexpr int kOutlineRoom = 22;

// Reads every "TempRegionSelector" entry from the node map, moving the
// selectors and putting them back. The caller holds the device's node mutex.
std::vector<VESKSIM_THERMAL_REGION> readRegions(ArvDevice* device);

// Fills one region record: id, type, the statistics of the temperature
// plane (degrees Celsius, width x height) inside the region in tenths of a
// degree, where the hottest (point 0) and the coldest (point 1) pixel lie,
// and the outline. A region not in use, or without the points its kind
// needs, is reported disabled. plane may be null (every pixel 15 degrees).
void fillRecord(uint8_t* record, const VESKSIM_THERMAL_REGION& region, const float* plane, uint32_t width,
    uint32_t height);

} // namespace SimThermal
