/*
 * Polls a frame-number source and reports why the polling ended. run() measures two silences,
 * since the last record and since the last change of number, then holds its outcome back until the
 * shortest duration has passed. A cancel or a missing first record returns without that hold.
 */
#include "VeskFlatFieldWait.h"

#include <QElapsedTimer>
#include <QThread>

#include <utility>

VeskFlatFieldWait::VeskFlatFieldWait(FrameNumber frameNumber, Clock clock, Sleep sleep)
    : m_frameNumber(std::move(frameNumber))
    , m_clock(clock ? std::move(clock) : steadyClock())
    , m_sleep(sleep ? std::move(sleep) : threadSleep())
{
}

VeskFlatFieldWait::Clock VeskFlatFieldWait::steadyClock()
{
    return [] {
        // One timer serves every clock made here and starts at the first reading, so only
        // differences between readings mean anything.
        static const QElapsedTimer s_started = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return s_started.elapsed();
    };
}

VeskFlatFieldWait::Sleep VeskFlatFieldWait::threadSleep()
{
    return [](int milliseconds) { QThread::msleep(unsigned(milliseconds)); };
}

VeskFlatFieldWait::Outcome VeskFlatFieldWait::run(const std::atomic<bool>& cancel) const
{
    quint64 last = 0;
    if (!m_frameNumber || !m_frameNumber(last))
        return NoFirstRecord;
    const qint64 started = m_clock();
    qint64 lastRecord = started;
    qint64 lastChange = started;
    int changes = 0;
    Outcome outcome = TwoNewFrames;
    for (;;) {
        if (cancel.load())
            return Cancelled;
        quint64 number = 0;
        if (!m_frameNumber(number)) {
            if (m_clock() - lastRecord >= kNoRecordMs) {
                outcome = NoRecords;
                break;
            }
            m_sleep(kPollMs);
            continue;
        }
        const qint64 now = m_clock();
        lastRecord = now;
        // Any change counts, even to a lower number, and frames skipped between two polls count
        // once: after a first 7, the readings 7, 9, 2 make two changes.
        if (number != last) {
            last = number;
            ++changes;
            lastChange = now;
        } else if (now - lastChange >= kNoNewFrameMs) {
            outcome = NoNewFrame;
            break;
        }
        m_sleep(kPollMs);
        if (changes >= 2)
            break;
    }
    while (m_clock() - started < kShortestMs) {
        if (cancel.load())
            return Cancelled;
        m_sleep(kPollMs);
    }
    return outcome;
}
