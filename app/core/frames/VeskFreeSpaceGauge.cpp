/*
 * IsFull reuses a cached figure or has measure replace it, Wrote lowers it in between, and Reset
 * makes it unusable. The figure counts only for the path it was measured on. A failed measurement
 * leaves it invalid, so the next question measures again.
 */
#include "VeskFreeSpaceGauge.h"

#include "VeskSaveTools.h"

#include <QElapsedTimer>

#include <limits>
#include <utility>

namespace {
qint64 monotonicMs()
{
    static const QElapsedTimer start = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return start.elapsed();
}
} // namespace

VeskFreeSpaceGauge::VeskFreeSpaceGauge(MeasureFunc measure, ClockFunc clock)
    : m_measure(measure ? std::move(measure) : MeasureFunc(&VeskSaveTools::FreeSpace))
    , m_clock(clock ? std::move(clock) : ClockFunc(&monotonicMs))
{
}

qint64 VeskFreeSpaceGauge::measure(const QString& path)
{
    ++m_nMeasurements;
    m_strPath = path;
    m_nMeasuredAt = m_clock();
    m_nFree = m_measure(path);
    m_bValid = m_nFree >= 0;
    return m_nFree;
}

bool VeskFreeSpaceGauge::IsFull(const QString& path, qint64 need)
{
    if (path.isEmpty())
        return true;
    if (need < 0)
        need = 0;
    // 2 x need plus the headroom, without overflowing for absurd needs.
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 frames = 2 + HeadroomFrames;
    // With 8 headroom frames the factor is 10: for a need of 5 MB, an estimate below 50 MB is
    // measured again, while the refusal itself starts below 10 MB.
    const qint64 close = need > max / frames ? max : need * frames;
    const bool fresh = m_bValid && path == m_strPath && m_clock() - m_nMeasuredAt < MaxAgeMs;
    qint64 free = m_nFree;
    if (!fresh || free < close)
        free = measure(path);
    // Halving free cannot overflow, as doubling need could.
    return free < 0 || need > free / 2;
}

void VeskFreeSpaceGauge::Wrote(qint64 bytes)
{
    if (m_bValid && bytes > 0)
        m_nFree = bytes > m_nFree ? 0 : m_nFree - bytes;
}

void VeskFreeSpaceGauge::Reset()
{
    m_bValid = false;
    m_strPath.clear();
}
