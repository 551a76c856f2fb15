#pragma once

#include <grabwire/GrabwireExport.h>

#include <functional>

// The pauses of the CoaXPress firmware upload (one second between progress
// reads, ten seconds while the camera restarts). Tests replace the sleeper so
// an upload runs through without waiting; the default sleeps for real.
class GRABWIRE_EXPORT CXPUpgradeClock {
public:
    using Sleeper = std::function<void(int ms)>;

    // An empty function restores real sleeping.
    static void setSleeper(Sleeper sleeper);
    static void sleep(int ms);
};
