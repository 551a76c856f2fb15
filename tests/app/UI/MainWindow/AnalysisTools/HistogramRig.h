#pragma once

#include <VeskHistogramIntake.h>
#include <VeskHistogramWorker.h>

#include <cstdint>
#include <vector>

// A histogram tool without its window: the intake with its worker, shown,
// stepped by hand and released after each step as the window does after
// drawing.
struct HistogramRig {
    explicit HistogramRig(long cameraId = 7)
        : intake(cameraId)
        , worker(cameraId, &intake)
    {
        intake.setWorker(&worker);
        QObject::connect(&worker, &VeskHistogramWorker::genrated, [this](bool ok) {
            ++results;
            lastOk = ok;
        });
    }
    // First show and the worker's first step: frames are taken from now on.
    void start()
    {
        intake.setFirstShowPending(false);
        worker.step();
        worker.releaseBusy();
        results = 0;
    }
    // One step; the result of its signal (false also for none).
    bool step()
    {
        const int before = results;
        lastOk = false;
        worker.step();
        worker.releaseBusy();
        return results > before && lastOk;
    }
    void push(std::vector<unsigned char>& frame, unsigned w, unsigned h, VeskGvspPixelType type,
        unsigned rotation = 0)
    {
        intake.pushData(frame.data(), unsigned(frame.size()), w, h, rotation, type);
    }
    const _HISTOGRAM_CHANNEL_SET& shown() const { return *intake.getDisplayChannels(); }
    // The entries of one channel of the display set.
    std::vector<int32_t> bins(int channel) const
    {
        const _HISTOGRAM_CHANNEL& c = shown().channels[channel];
        return std::vector<int32_t>(c.bins, c.bins + (c.end - c.start + 1));
    }

    VeskHistogramIntake intake;
    VeskHistogramWorker worker;
    int results = 0;
    bool lastOk = false;
};
