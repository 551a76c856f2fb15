#pragma once

#include <functional>

// When a frame has to be drawn, for a display limited to a rate below the
// camera's, and the measured display rate. The clock is a function that
// returns monotonic milliseconds, so tests can drive time.
class VeskDisplayPacer {
public:
    using Clock = std::function<long long()>;

    VeskDisplayPacer();
    void SetClock(Clock clock);

    // rate: the source's rate, negative for the camera rate.
    bool IsNeedDisplay(float rate, float cameraRate, int displayRate, bool framesArriving);
    // The interval the pacing uses for these rates, in milliseconds.
    static unsigned Interval(
        float rate, float cameraRate, int displayRate, bool framesArriving, int* limit = nullptr);

    // Measurement: call before every display pass.
    void StatActualDisplayRate();
    void CountDisplayed() { ++m_nDisplayed; }
    unsigned DisplayedCount() const { return m_nDisplayed; }
    float ActualRate() const { return m_fActualRate; }
    void SetActualRate(float rate) { m_fActualRate = rate; }
    bool HasMeasuredRate() const { return m_bHaveRate; }
    // Zeroes the counts and the measurement window.
    void Clear();

private:
    long long Now() const { return m_clock(); }

    Clock m_clock;
    long long m_nPacingStart = 0;
    unsigned m_nLast = 0;
    unsigned m_nCarried = 0;
    long long m_nMeasureStart = 0;
    bool m_bMeasuring = false;
    unsigned m_nDisplayed = 0;
    unsigned m_nDisplayedAtMeasure = 0;
    float m_fActualRate = 0.0f;
    bool m_bHaveRate = false;
};
