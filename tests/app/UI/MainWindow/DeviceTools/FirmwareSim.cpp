#include "FirmwareSim.h"

#include "TempDataRoot.h"
#include "VeskFirmwareUpdateThread.h"

#include <grabwire/Grabwire.h>

#include <QFile>

#include <cstring>

namespace FirmwareSim {

QString writeFirmware(const TempDataRoot& root, const QString& name, const char* model)
{
    const QString path = root.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("VKFW:");
    file.write(model);
    file.write("\nfirmware image\n");
    return path;
}

bool cameraRecord(unsigned type, const char* serial, _LUMO_STRUCT_DEVICE_INFO_* out)
{
    std::memset(out, 0, sizeof *out);
    return SimCamera::findDevice(type, serial, &out->stDevInfo);
}

bool interfaceRecord(const char* id, _LUMO_GENTL_IF_INFO_* out)
{
    Grabwire enumerator;
    _LUMO_GENTL_IF_INFO_LIST_ list = {};
    const std::string producer = SimCamera::producerPath();
    if (enumerator.EnumInterfacesByGenTL(&list, producer.c_str()) != 0)
        return false;
    for (unsigned i = 0; i < list.nInterfaceNum; ++i) {
        if (list.pIFInfo[i] && std::strcmp(list.pIFInfo[i]->chInterfaceID, id) == 0) {
            *out = *list.pIFInfo[i];
            return true;
        }
    }
    return false;
}

void FakeClock::install(VeskFirmwareUpdateThread& worker)
{
    worker.SetClock([this] { return ms.load(); },
        [this](int pause) {
            ms += pause;
            if (onSleep)
                onSleep();
            if (realSleepMs > 0)
                QThread::msleep(static_cast<unsigned long>(realSleepMs));
        });
}

} // namespace FirmwareSim
