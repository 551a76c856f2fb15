#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

// The flat-field tool's wait for fresh frames after a calibration: polls the
// camera's latest frame record until two new frame numbers have come, or the
// camera stays without a record for 6 s, or without a new frame number for
// 31 s; it never ends before 3 s have passed since it began. Times are read
// from a monotonic clock, so a step of the wall clock changes nothing.
//
// Pure logic: the frame source, the clock and the sleep are given, so the
// limits can be run in virtual time. Runs on the caller's thread; the cancel
// flag may be set from any other.
class VeskFlatFieldWait {
public:
    // The latest frame's number; false when the camera holds no record.
    using FrameNumber = std::function<bool(quint64& number)>;
    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;
    using Sleep = std::function<void(int milliseconds)>;

    enum Outcome {
        NoFirstRecord = 0, // nothing to wait for: no record at the start
        TwoNewFrames = 1,
        NoRecords = 2, // 6 s without a record
        NoNewFrame = 3, // 31 s with the same frame number
        Cancelled = 4,
    };

    static constexpr int kPollMs = 10;
    static constexpr qint64 kShortestMs = 3000;
    static constexpr qint64 kNoRecordMs = 6000;
    static constexpr qint64 kNoNewFrameMs = 31000;

    VeskFlatFieldWait(FrameNumber frameNumber, Clock clock, Sleep sleep);

    // The real monotonic clock and sleep.
    static Clock steadyClock();
    static Sleep threadSleep();

    Outcome run(const std::atomic<bool>& cancel) const;

private:
    FrameNumber m_frameNumber;
    Clock m_clock;
    Sleep m_sleep;
};
