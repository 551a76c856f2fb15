#pragma once

#include <grabwire/GrabwireTypes.h>

#include <QString>

#include <functional>

class QCameraTask;

// Connected virtual cameras in the program's task registry, as the
// operation worker leaves them, for the statistics and panel tests.
namespace CaptureTestSupport {

// Connects the device as camera `id` of the registry; null when the device
// is missing or refuses.
QCameraTask* addCamera(long id, const _LUMO_DEVICE_INFO_EX_& record, const QString& name);
QCameraTask* addCamera(long id, unsigned type, const char* serial, const QString& name);
// A task for the identifier without a connection (enough for a panel row).
void addTask(long id, const QString& name);
// Small, fast frames drawn into the recording render engine, then grabbing.
bool startGrabbing(QCameraTask* camera);
// Stops every grabbing camera and empties the registry.
void clearRegistry();
// Processes events until the condition holds; false after the time-out.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

} // namespace CaptureTestSupport
