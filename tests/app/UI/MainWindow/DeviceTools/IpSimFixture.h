#pragma once

#include "IVeskDeviceTools.h"
#include "QPingThread.h"

#include <grabwire/GrabwireTypes.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>

// Two virtual GigE cameras on 192.168.1.0/24 behind a card at 192.168.1.2:
// VKIP0001 held by another host (not accessible), VKIP0002 free. Both start
// with the static address 192.168.1.64 (VKIP0002: .65), gateway .1.
namespace IpSim {
extern const char* const kHeld;
extern const char* const kFree;
constexpr unsigned kNic = 0xC0A80102u; // 192.168.1.2
constexpr unsigned kMask = 0xFFFFFF00u;
constexpr unsigned kGateway = 0xC0A80101u;
constexpr unsigned kHeldIp = 0xC0A80140u; // .64
constexpr unsigned kFreeIp = 0xC0A80141u; // .65
constexpr long kHeldId = 41;
constexpr long kFreeId = 42;

// Writes the configuration into dir and loads it; false when it cannot.
bool load(const QTemporaryDir& dir);
// The device's record as enumeration reports it.
bool record(const char* serial, _LUMO_DEVICE_INFO_EX_* out);
// A task for the device in the program's registry (none when it is there).
bool addTask(long id, const char* serial);
void dropTasks();

// A ping stand-in installed for every QPingThread made while it lives: it
// answers "TTL=64" for the addresses in use, and can fail to start or to
// finish. An answer delayed beyond the caller's time limit ends there, not
// finished. It records the addresses asked, in order.
class StubPing {
public:
    enum Mode { Answers, CannotStart, DoesNotFinish };
    StubPing();
    ~StubPing();
    void setInUse(const QStringList& addresses);
    void setMode(Mode mode) { m_mode = mode; }
    void setDelayMs(int ms) { m_delayMs = ms; }
    QStringList asked() const;

private:
    QPingThread::Outcome answer(const QString& program, const QStringList& arguments, int timeoutMs);
    mutable std::mutex m_mutex; // m_inUse, m_asked
    QSet<QString> m_inUse;
    QStringList m_asked;
    std::atomic<Mode> m_mode { Answers };
    std::atomic<int> m_delayMs { 0 };
};
} // namespace IpSim
