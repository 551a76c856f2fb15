/*
 * Sets up what the address tests run against: a configuration file for two simulated cameras,
 * tasks registered for them, and a runner that stands in for the ping program. The calls have an
 * order: load gives the simulator its cameras, addTask then looks one up by serial and registers
 * nothing if the lookup fails, and dropTasks undoes the registrations. StubPing lives beside these
 * and guards its lists with a mutex and its mode and delay with atomics, so a test may set or read
 * them while another thread asks.
 */
#include "IpSimFixture.h"

#include "QCameraBasicTask.h"
#include "QTaskManager.h"
#include "SimCamera.h"

#include <VeskCameraSim.h>

#include <QFile>
#include <QThread>

namespace IpSim {
const char* const kHeld = "VKIP0001";
const char* const kFree = "VKIP0002";

bool load(const QTemporaryDir& dir)
{
    const QString xml = QStringLiteral(TARVO_SIM_DIR "/models/gige_mono.xml");
    QFile cfg(dir.filePath(QStringLiteral("ip.ini")));
    if (!cfg.open(QIODevice::WriteOnly))
        return false;
    for (const char* serial : { kHeld, kFree }) {
        // Compares pointers, not text, which holds because the loop walks the very pointers kHeld
        // and kFree.
        const bool held = serial == kHeld;
        cfg.write(
            QStringLiteral("[Device.%1]\nTransport=GigE\nCategory=0\nModel=VK-GM2448\nManufacturer=Vesk\n"
                           "MAC=00:1c:2d:10:01:%2\nIP=192.168.1.%3\nMask=255.255.255.0\n"
                           "Gateway=192.168.1.1\nHostIP=192.168.1.2\nAccessible=%4\nXML=%5\n"
                           "Width=64\nHeight=48\nPixelFormat=Mono8\n\n")
                .arg(QLatin1String(serial), held ? QStringLiteral("41") : QStringLiteral("42"),
                    held ? QStringLiteral("64") : QStringLiteral("65"),
                    held ? QStringLiteral("0") : QStringLiteral("1"), xml)
                .toUtf8());
    }
    // Closing flushes the buffered text, so the whole file is on disk before the simulator opens
    // it by name.
    cfg.close();
    return VeskSim_LoadConfig(cfg.fileName().toLocal8Bit().constData()) == 0;
}

bool record(const char* serial, _LUMO_DEVICE_INFO_EX_* out)
{
    return SimCamera::findDevice(LUMO_INTERFACE_GIGE, serial, out);
}

bool addTask(long id, const char* serial)
{
    _LUMO_DEVICE_INFO_EX_ device {};
    if (!record(serial, &device))
        return false;
    return QTaskManager::Instance()->AddTask(id, false, [&](QCameraBasicTask& task) {
        task._SetTaskInfo(id, device);
    }) != nullptr;
}

void dropTasks()
{
    QTaskManager* manager = QTaskManager::Instance();
    for (long id : { kHeldId, kFreeId }) {
        manager->RemoveInDeletingCamera(id);
        manager->DelTaskByID(id, false);
    }
}

StubPing::StubPing()
{
    QPingThread::setDefaultRunner([this](const QString& program, const QStringList& arguments,
                                      int timeoutMs) { return answer(program, arguments, timeoutMs); });
}

StubPing::~StubPing()
{
    // The installed runner captured this, so it must be taken out before the object goes.
    QPingThread::setDefaultRunner(nullptr);
}

void StubPing::setInUse(const QStringList& addresses)
{
    std::lock_guard lock(m_mutex);
    m_inUse = QSet<QString>(addresses.begin(), addresses.end());
}

QStringList StubPing::asked() const
{
    std::lock_guard lock(m_mutex);
    return m_asked;
}

QPingThread::Outcome StubPing::answer(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QPingThread::Outcome outcome;
    // A call of another shape gets an untouched outcome and is not recorded in asked().
    if (program != QLatin1String("ping") || arguments.size() != 3)
        return outcome;
    const QString address = arguments.at(0);
    bool inUse = false;
    {
        std::lock_guard lock(m_mutex);
        m_asked << address;
        inUse = m_inUse.contains(address);
    }
    // An answer later than the caller waits is cut off there, as a killed
    // program's would be.
    const int delay = m_delayMs.load();
    if (delay > 0)
        QThread::msleep(static_cast<unsigned long>(qMin(delay, timeoutMs)));
    // With a delay of 4000 and a limit of 3000, the sleep lasts 3000 ms and the outcome is started
    // but not finished. A delay equal to the limit still gets its answer.
    if (delay > timeoutMs) {
        outcome.started = true;
        return outcome;
    }
    // Comes after the address is recorded, so asked() also lists pings that could not start.
    switch (m_mode.load()) {
    case CannotStart:
        return outcome;
    case DoesNotFinish:
        outcome.started = true;
        return outcome;
    case Answers:
        break;
    }
    outcome.started = outcome.finished = true;
    outcome.output = inUse ? QStringLiteral("Reply from %1: bytes=32 time<1ms TTL=64").arg(address)
                           : QStringLiteral("From 192.168.1.2 icmp_seq=1 Destination Host Unreachable");
    return outcome;
}
} // namespace IpSim
