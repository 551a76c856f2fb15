#pragma once

#include <QCameraBasicTask.h>
#include <QCameraTask.h>

#include <QString>
#include <QWidget>

#include <functional>

// Devices of the SDK stand-in opened into the program's task registry, as
// the camera operation worker opens them, and a way to answer the modal
// dialogs the shell's windows run.
namespace ShellFixture {

// A task for the virtual camera, connected; null when that failed.
QCameraTask* openCamera(long id, unsigned type, const char* serial, const QString& name);
// A task for the first interface of the virtual producer, connected.
QCameraTask* openInterface(long id, const QString& name);
// A task that is registered but not connected.
QCameraBasicTask* addTask(long id, const QString& name);
// Removes the task (disconnecting it) from the registry.
void closeTask(long id);

// Runs answer on the next modal widget of type T that opens, from inside
// its event loop (polls every 10 ms, gives up after 10 s).
void answerModal(const char* className, std::function<void(QWidget*)> answer);

} // namespace ShellFixture
