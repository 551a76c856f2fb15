#pragma once

#include "VeskHistogramRecords.h"

#include <VeskByteBuffer.h>
#include <VeskPixelType.h>

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class VeskHistogramIntake;

// Turns the newest displayed frame into per-channel counts and statistics,
// at most one step every 400 ms, on its own QThread.
//
// Threads: push runs on the camera's render job thread, the steps on the
// worker's thread, releaseBusy on the GUI thread. m_mutex guards the two
// frame slots. A step takes its tool's mutex first and then m_mutex, the
// order in which the intake pushes, so that a frame and the set written for
// it change hands together.
class VeskHistogramWorker : public QObject {
    Q_OBJECT
public:
    VeskHistogramWorker(long cameraId, VeskHistogramIntake* owner, QObject* parent = nullptr);
    ~VeskHistogramWorker() override;

    // Copies a frame into the input slot, over any frame not computed yet.
    // The geometry travels with the bytes; a frame shorter than its
    // geometry needs is refused here or by the step.
    void push(
        unsigned char* data, unsigned length, unsigned width, unsigned height, VeskGvspPixelType pixelType);

    // Lets `fill` write a frame of at most `capacity` bytes straight into
    // the input slot (a conversion, saving a copy); fill may correct the
    // geometry. False, from fill or for want of memory, leaves no frame.
    bool pushWith(unsigned capacity, unsigned width, unsigned height, VeskGvspPixelType pixelType,
        const std::function<bool(unsigned char* dst, unsigned size, unsigned& width, unsigned& height)>&
            fill);

    void stopWork();
    // Whether the loop's next step is due within leadMs, or no loop is
    // stepping (steps are made by hand); a frame that arrives earlier
    // replaces one that waits in the input slot for nothing.
    bool isStepDueWithin(int64_t leadMs) const;
    bool hasWaitingFrame();
    bool IsBusy() const { return m_bBusy; }
    void releaseBusy() { m_bBusy = false; }
    bool isHadStartWork() const { return m_bHadStartWork; }
    bool isRunning() const { return m_bRunning; }

    // One step of the loop: a computation, then had-start-work.
    void step();
    // One computation; emits genrated, or nothing while busy.
    void genrateHistogramData();

    static float stdev1(_HISTOGRAM_CHANNEL* channel);
    static float stdev2(_HISTOGRAM_CHANNEL* channel);

    long cameraId() const { return m_lCameraId; }
    // The loop's sleep between steps; tests shorten it.
    void setInterval(int ms) { m_nIntervalMs = ms; }

signals:
    void genrated(bool pSuccess);

public slots:
    void doWork();

private:
    struct FrameSlot {
        VeskByteBuffer buffer;
        unsigned length = 0;
        unsigned width = 0;
        unsigned height = 0;
        VeskGvspPixelType pixelType = VeskPixel::Undefined;
        bool fresh = false; // pushed since the last step took a frame
    };

    bool computeGrey(_HISTOGRAM_CHANNEL_SET& set, int bitDepth);
    bool computeColour(_HISTOGRAM_CHANNEL_SET& set, int bytesPerPixel, const int order[3]);

    const long m_lCameraId;
    VeskHistogramIntake* const m_pOwner;
    std::mutex m_mutex;
    std::unique_ptr<FrameSlot> m_pIn; // m_mutex
    std::unique_ptr<FrameSlot> m_pWork; // the worker thread's alone once taken
    // Plain counts of every value during a histogram pass (worker thread).
    std::vector<uint32_t> m_counts;
    std::atomic<bool> m_bBusy { false };
    std::atomic<bool> m_bRunning { false };
    std::atomic<bool> m_bHadStartWork { false };
    std::atomic<int> m_nIntervalMs { 400 };
    // When the loop steps next, steady-clock milliseconds; 0 while no loop
    // sleeps towards a step.
    std::atomic<int64_t> m_nNextStepMs { 0 };
};
