#pragma once

#include "SimCamera.h"

#include <scoutlist/LumoDeviceRecords.h>

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

class TempDataRoot;
class VeskFirmwareUpdateThread;

// The stand-in SDK's devices the firmware tests update, their firmware
// files, and a clock for the worker that moves only when it pauses.
namespace FirmwareSim {

constexpr const char* kGigeSerial = "VKGM0001";
constexpr const char* kGigeModel = "VK-GM2448";
// The first port of the virtual producer's CoaXPress grabber (the stand-in
// names an interface by its id), and the CoaXPress camera behind it.
constexpr const char* kInterfaceId = "VKCXP-IF0";
constexpr const char* kInterfaceModel = "VK-CXP4";
constexpr const char* kCxpSerial = "VKCX0007";
constexpr const char* kCxpModel = "VK-CXP5120";

// A firmware file for the model in the data root; its path.
QString writeFirmware(const TempDataRoot& root, const QString& name, const char* model);
// The device tree's record of a device found by enumeration (type 16:
// through the virtual producer).
bool cameraRecord(unsigned type, const char* serial, _LUMO_STRUCT_DEVICE_INFO_* out);
// The virtual producer's interface with that id.
bool interfaceRecord(const char* id, _LUMO_GENTL_IF_INFO_* out);

// Fake monotonic milliseconds for a worker: each of its pauses moves the
// clock on by the pause, runs onSleep and, when realSleepMs is set, sleeps
// that long for real (time for other threads). Read ms once the worker has
// finished.
class FakeClock {
public:
    void install(VeskFirmwareUpdateThread& worker);

    std::atomic<qint64> ms { 0 };
    int realSleepMs = 0;
    std::function<void()> onSleep;
};

} // namespace FirmwareSim
