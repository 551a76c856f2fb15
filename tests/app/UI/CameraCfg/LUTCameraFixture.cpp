/*
 * Writes a simulator configuration to disk, puts simulated cameras into the task registry and
 * reaches their LUT memory by register address. loadConfig comes first, because the two LUT
 * serials are defined only in the text it writes; connect then finds a device and registers its
 * task under an id. The register helpers look the camera up again by that id on each call, so no
 * pointer is kept between calls.
 */
#include "LUTCameraFixture.h"

#include "SimCamera.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <VeskCameraSim.h>

namespace LUTCamera {

const char* const kGigeSerial = "VKGC0002";
const char* const kLut1024Serial = "VKUL1024";
const char* const kHugeSerial = "VKUL7000";

namespace {

constexpr long long kLutBase = 0x8000;

// Null both when the id has no task and when the task has no camera to give, so callers need a
// single check.
QCameraTask* camera(long id)
{
    QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false);
    return task ? task->_CameraTak() : nullptr;
}

} // namespace

bool loadConfig(const QString& folder)
{
    const QString simDir = QString::fromLatin1(TARVO_SIM_DIR);
    QFile defaults(simDir + "/default.ini");
    if (!defaults.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString text;
    // The merged text is saved in another folder, so relative paths are anchored here:
    // "XML=models/a.xml" becomes "XML=" plus simDir plus "/models/a.xml". Paths that start with a
    // slash stay as they are.
    for (QString line : QString::fromUtf8(defaults.readAll()).split('\n')) {
        for (const QString key : { QStringLiteral("XML="), QStringLiteral("Dictionary=") }) {
            if (line.startsWith(key) && !line.mid(key.size()).startsWith('/'))
                line.insert(key.size(), simDir + "/");
        }
        text += line + "\n";
    }
    text += QStringLiteral("\n[Device.%1]\nTransport=USB3\nCategory=0\nModel=VK-UC1280\nManufacturer=Vesk\n"
                           "Version=1.4.1\nUserName=Lut1024\nXML=%2/models/usb_colour_lut1024.xml\n"
                           "Dictionary=%2/dictionaries/colour_dict.xml\nWidth=1280\nHeight=1024\n"
                           "PixelFormat=BayerGB8\nFrameRate=60\n")
                .arg(QString::fromLatin1(kLut1024Serial), simDir);
    QDir().mkpath(folder);
    // A camera claiming more LUT entries than any table may have.
    QFile model(simDir + "/models/usb_colour_lut1024.xml");
    if (!model.open(QIODevice::ReadOnly))
        return false;
    QByteArray xml = model.readAll();
    const QByteArray index = "<Integer Name=\"LUTIndex\"";
    // The search for the limit starts at the LUTIndex node, so an equal limit of an earlier node
    // is not the one replaced. Either text not being found gives -1 and ends in false.
    const int at = xml.indexOf(index);
    const int max = at < 0 ? -1 : xml.indexOf("<Max>1023</Max>", at);
    if (max < 0)
        return false;
    // 15 is the length of "<Max>1023</Max>": 5 + 4 + 6 characters. The new text is one longer,
    // which replace allows.
    xml.replace(max, 15, "<Max>69999</Max>");
    const QString hugeModel = QDir(folder).filePath("usb_colour_lut70000.xml");
    QFile huge(hugeModel);
    if (!huge.open(QIODevice::WriteOnly | QIODevice::Truncate) || huge.write(xml) != xml.size())
        return false;
    // Closing flushes the model to disk before the configuration that names it is loaded; the same
    // holds for the ini file below.
    huge.close();
    text += QStringLiteral("\n[Device.%1]\nTransport=USB3\nCategory=0\nModel=VK-UC1280\nManufacturer=Vesk\n"
                           "Version=1.4.1\nUserName=Lut70000\nXML=%2\nWidth=1280\nHeight=1024\n"
                           "PixelFormat=BayerGB8\nFrameRate=60\n")
                .arg(QString::fromLatin1(kHugeSerial), hugeModel);
    const QString path = QDir(folder).filePath("lut_cameras.ini");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text.toUtf8()) < 0)
        return false;
    out.close();
    return VeskSim_LoadConfig(QFile::encodeName(path).constData()) == 0;
}

bool connect(long id, unsigned type, const char* serial)
{
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!SimCamera::findDevice(type, serial, &record))
        return false;
    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(id, false);
    if (!task)
        return false;
    // The task needs the device record before it can connect. When connecting fails the task stays
    // registered under id, until remove is called.
    task->_SetTaskInfo(id, record);
    return task->_ConnectCamera(0) == 0;
}

void remove(long id)
{
    QTaskManager::Instance()->DelTaskByID(id, false);
}

QVector<int> deviceTable(long id, int count)
{
    QCameraTask* cam = camera(id);
    QVector<int> values;
    if (!cam || count <= 0)
        return values;
    // Each entry takes four bytes, so 1024 entries are read as one block of 4096 bytes.
    QByteArray bytes(count * 4, '\0');
    long long address = kLutBase;
    if (!cam->GetValueFromReg(address, bytes.data(), bytes.size()))
        return values;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    // Entries are big-endian: bytes 00 00 0F FF give 4095. Going through unsigned char and
    // uint32_t keeps bytes of 0x80 and above from being sign-extended.
    for (int i = 0; i < count; ++i)
        values.append(int((uint32_t(b[4 * i]) << 24) | (uint32_t(b[4 * i + 1]) << 16)
            | (uint32_t(b[4 * i + 2]) << 8) | uint32_t(b[4 * i + 3])));
    return values;
}

bool writeDeviceTable(long id, const QVector<int>& values)
{
    QCameraTask* cam = camera(id);
    if (!cam)
        return false;
    QByteArray bytes(values.size() * 4, '\0');
    for (int i = 0; i < values.size(); ++i) {
        // The reverse of deviceTable, highest byte first: 1023 is 0x3FF and is stored as 00 00 03
        // FF.
        const uint32_t v = uint32_t(values[i]);
        bytes[4 * i] = char(v >> 24);
        bytes[4 * i + 1] = char(v >> 16);
        bytes[4 * i + 2] = char(v >> 8);
        bytes[4 * i + 3] = char(v);
    }
    long long address = kLutBase;
    return cam->SetValueFromReg(address, bytes.data(), bytes.size());
}

uint64_t lutCalls()
{
    return VeskSim_CallCount("VESK_CC_GetIntValueEx") + VeskSim_CallCount("VESK_CC_SetIntValueEx");
}

} // namespace LUTCamera
