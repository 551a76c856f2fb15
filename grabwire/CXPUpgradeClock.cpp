#include <grabwire/CXPUpgradeClock.h>
#include <grabwire/GrabwireUtil.h>

#include <mutex>

namespace {
std::mutex g_sleeperMutex;
CXPUpgradeClock::Sleeper g_sleeper;
} // namespace

void CXPUpgradeClock::setSleeper(Sleeper sleeper)
{
    std::lock_guard<std::mutex> lock(g_sleeperMutex);
    g_sleeper = std::move(sleeper);
}

void CXPUpgradeClock::sleep(int ms)
{
    Sleeper sleeper;
    {
        std::lock_guard<std::mutex> lock(g_sleeperMutex);
        sleeper = g_sleeper;
    }
    if (sleeper)
        sleeper(ms);
    else
        CrossPlatSleep(ms);
}
