/*
 * Gives the benchmarks process-wide Qt defaults, set during static initialisation, and a small set
 * of helpers for finding a camera and displaying its frames.
 */
#include "BenchCamera.h"

#include <QCameraTask.h>

#include <grabwire/Grabwire.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstring>

namespace {

struct Environment {
    Environment()
    {
        if (qEnvironmentVariableIsEmpty("TARVO_DATA_ROOT"))
            qputenv("TARVO_DATA_ROOT", dir.path().toLocal8Bit());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Members are built before the constructor body runs, so path() is valid there; the directory
    // is deleted when this static is destroyed.
    QTemporaryDir dir;
} s_environment;

} // namespace

namespace BenchCamera {

QApplication* application()
{
    // QApplication keeps references to argc and argv, so both must outlive it.
    static int argc = 1;
    static char name[] = "tarvo_bench";
    static char* argv[] = { name, nullptr };
    static QApplication* s_app = new QApplication(argc, argv);
    return s_app;
}

bool findDevice(const char* serial, _LUMO_DEVICE_INFO_EX_* out)
{
    Grabwire enumerator;
    _LUMO_DEVICE_INFO_LIST_ list = {};
    if (enumerator.EnumDevices(LUMO_INTERFACE_GIGE, &list) != 0)
        return false;
    for (unsigned i = 0; i < list.nDeviceNum; ++i) {
        // out is written only on a match; otherwise the caller's record stays as it was.
        if (std::strcmp(list.pDeviceInfo[i]->chSerialNumber, serial) == 0) {
            *out = *list.pDeviceInfo[i];
            return true;
        }
    }
    return false;
}

void fitView(int, int, void* task)
{
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    static_cast<QCameraTask*>(task)->SetMainDisplayRect(&full, &full);
}

} // namespace BenchCamera
