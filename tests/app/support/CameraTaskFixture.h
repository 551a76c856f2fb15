#pragma once

#include <QCameraBasicTask.h>
#include <QCameraTask.h>

#include "SimCamera.h"

#include <grabwire/Grabwire.h>

#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <memory>
#include <string>

// Virtual cameras of the camera SDK stand-in, reached through the real
// wrapper, for the camera-task tests.
namespace CameraTaskFixture {

using SimCamera::findDevice;
using SimCamera::producerPath;

// Fresh default configuration: every device back, no faults, counters at 0.
inline void resetSdk()
{
    SimCamera::reset();
}

// The first interface of the virtual producer.
bool findInterface(_LUMO_GENTL_IF_INFO_* out);

// A basic task for the device (not connected yet).
std::unique_ptr<QCameraBasicTask> makeTask(long id, unsigned type, const char* serial);

// Waits for a condition, polling; false when it did not come in time.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

// A window handle for the recording render engine.
void* const kWindow = reinterpret_cast<void*>(0x5151);

} // namespace CameraTaskFixture
