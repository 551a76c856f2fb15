/*
 * Helpers for tests that run camera tasks against a simulated SDK. They reset the simulator, look
 * up a device or interface by enumeration, and build a task from the record found, so a test needs
 * only a transport type and a serial number.
 */
#include "CameraTaskFixture.h"

#include <VeskCameraSim.h>

#include <cstring>

namespace CameraTaskFixture {

std::string producerPath()
{
    return std::string(TARVO_SIM_DIR) + "/VeskSimGenTL.cti";
}

void resetSdk()
{
    VeskSim_LoadConfig(nullptr);
    VeskSim_ClearFaults();
    VeskSim_ResetCallCounts();
}

bool findDevice(unsigned type, const char* serial, _LUMO_DEVICE_INFO_EX_* out)
{
    Grabwire enumerator;
    _LUMO_DEVICE_INFO_LIST_ list = {};
    // GenTL devices are listed per interface of a producer file, so the interfaces must be
    // enumerated first; other types are listed directly.
    if (type == LUMO_INTERFACE_GENTL) {
        _LUMO_GENTL_IF_INFO_LIST_ interfaces = {};
        const std::string producer = producerPath();
        if (enumerator.EnumInterfacesByGenTL(&interfaces, producer.c_str()) != 0)
            return false;
        for (unsigned i = 0; i < interfaces.nInterfaceNum; ++i) {
            // One interface that cannot be listed does not end the search.
            if (enumerator.EnumDevicesByGenTL(interfaces.pIFInfo[i], &list) != 0)
                continue;
            for (unsigned k = 0; k < list.nDeviceNum; ++k) {
                if (std::strcmp(list.pDeviceInfo[k]->chSerialNumber, serial) == 0) {
                    *out = *list.pDeviceInfo[k];
                    return true;
                }
            }
        }
        return false;
    }
    if (enumerator.EnumDevices(static_cast<_LUMO_INTERFACE_TYPE_>(type), &list) != 0)
        return false;
    for (unsigned i = 0; i < list.nDeviceNum; ++i) {
        if (std::strcmp(list.pDeviceInfo[i]->chSerialNumber, serial) == 0) {
            *out = *list.pDeviceInfo[i];
            return true;
        }
    }
    return false;
}

bool findInterface(_LUMO_GENTL_IF_INFO_* out)
{
    Grabwire enumerator;
    _LUMO_GENTL_IF_INFO_LIST_ interfaces = {};
    const std::string producer = producerPath();
    // On failure or an empty list, out is left untouched.
    if (enumerator.EnumInterfacesByGenTL(&interfaces, producer.c_str()) != 0 || interfaces.nInterfaceNum == 0)
        return false;
    *out = *interfaces.pIFInfo[0];
    return true;
}

std::unique_ptr<QCameraBasicTask> makeTask(long id, unsigned type, const char* serial)
{
    _LUMO_DEVICE_INFO_EX_ record {};
    // An unknown serial gives null before any task is created.
    if (!findDevice(type, serial, &record))
        return nullptr;
    std::unique_ptr<QCameraBasicTask> task(QCameraBasicTask::_NewInstance(false));
    task->_SetTaskInfo(id, record);
    task->_SetCameraName(QString::fromLatin1(serial));
    return task;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0. The sleep runs no event loop, so the change awaited must come from another
    // thread or from the condition itself.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(2);
    }
    return true;
}

} // namespace CameraTaskFixture
