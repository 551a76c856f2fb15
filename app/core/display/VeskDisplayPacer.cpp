#include "VeskDisplayPacer.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace {
long long SteadyMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}
} // namespace

VeskDisplayPacer::VeskDisplayPacer()
    : m_clock(SteadyMs)
{
}

void VeskDisplayPacer::SetClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(SteadyMs);
}

unsigned VeskDisplayPacer::Interval(
    float rate, float cameraRate, int displayRate, bool framesArriving, int* limitOut)
{
    const float source = rate < 0.0f ? cameraRate : rate;
    const float limit = std::min(source, static_cast<float>(displayRate));
    unsigned interval;
    int limitInt;
    if (!framesArriving || limit < 5.0f) {
        limitInt = 5;
        interval = 200;
    } else {
        limitInt = static_cast<int>(limit);
        // Above 1000 frames per second the truncated interval would be 0
        // and the carried time is taken modulo the interval.
        interval = std::max(1u, static_cast<unsigned>(1000.0f / limit));
    }
    if (limitOut)
        *limitOut = limitInt;
    return interval;
}

bool VeskDisplayPacer::IsNeedDisplay(float rate, float cameraRate, int displayRate, bool framesArriving)
{
    int limit = 5;
    const unsigned interval = Interval(rate, cameraRate, displayRate, framesArriving, &limit);
    if (m_nDisplayed == 0) {
        m_nPacingStart = Now();
        m_nLast = 0;
        m_nCarried = 0;
    }
    const unsigned now = static_cast<unsigned>(Now() - m_nPacingStart);
    const unsigned due = m_nLast > now ? 0 : m_nCarried + now - m_nLast;
    if (m_nLast > now || m_nLast == 0 || due > interval) {
        m_nLast = now;
        m_nCarried = due > interval ? (due - interval) % interval : 0;
        return true;
    }
    // Catch up only on a measured lag. A one-second window holds one
    // display more or less depending on where it starts, and before the
    // first measurement the rate reads 0: either way every poll would draw
    // (about 1000 times a second) until the next measurement.
    if (m_bHaveRate && std::lround(m_fActualRate) + 1 < limit) {
        m_nCarried = 0;
        m_nLast = now;
        return true;
    }
    return false;
}

void VeskDisplayPacer::StatActualDisplayRate()
{
    if (m_nDisplayed == 0 || !m_bMeasuring) {
        if (!m_bMeasuring || m_nDisplayed == 0) {
            m_nMeasureStart = Now();
            m_nDisplayedAtMeasure = m_nDisplayed;
            m_bMeasuring = true;
        }
        return;
    }
    const long long elapsed = Now() - m_nMeasureStart;
    if (elapsed >= 1000) {
        m_fActualRate = static_cast<float>(m_nDisplayed - m_nDisplayedAtMeasure) * 1000.0f
            / static_cast<float>(elapsed);
        m_bHaveRate = true;
        m_nMeasureStart = Now();
        m_nDisplayedAtMeasure = m_nDisplayed;
    }
}

void VeskDisplayPacer::Clear()
{
    m_fActualRate = 0.0f;
    m_bHaveRate = false;
    m_nDisplayed = 0;
    m_nDisplayedAtMeasure = 0;
    m_bMeasuring = false;
    m_nLast = 0;
    m_nCarried = 0;
}
