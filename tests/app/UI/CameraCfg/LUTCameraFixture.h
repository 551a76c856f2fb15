#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

// The LUT cameras of the tests: the virtual cameras of the default set plus
// a USB colour camera whose LUT has 1024 entries of values up to 4095, served
// by a configuration the tests write, reached through the task registry and
// the real camera wrapper.
namespace LUTCamera {

// 4096 entries of values up to 4095.
extern const char* const kGigeSerial;
// 1024 entries of values up to 4095.
extern const char* const kLut1024Serial;
// 70000 entries: more than a table may have.
extern const char* const kHugeSerial;

// Writes the configuration into folder and loads it: every device back, no
// faults, counters at 0. False when it could not be written or loaded.
bool loadConfig(const QString& folder);
// The camera added to the task registry under id and connected.
bool connect(long id, unsigned type, const char* serial);
// Takes the camera out of the registry (it closes with its last reference).
void remove(long id);

// The LUT as the device's memory behind "LUTValue_Reg" holds it: entry i is
// the value of index i. Empty when it could not be read.
QVector<int> deviceTable(long id, int count);
// Writes the device's memory behind "LUTValue_Reg" directly.
bool writeDeviceTable(long id, const QVector<int>& values);

// Node accesses of the LUT so far: integer reads and writes together.
uint64_t lutCalls();

} // namespace LUTCamera
