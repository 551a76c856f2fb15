#pragma once

#include <QString>

#include <functional>

// The free space a save loop checks before every frame, measured seldom:
// between two measurements the bytes the loop wrote itself are taken off the
// last figure. A frame is only ever refused on a fresh measurement, and the
// estimate is measured again whenever it comes within a few frames of the
// limit, so a capture ends where a measurement per frame would have ended
// it; space other programs take meanwhile is seen at the next measurement,
// at most MaxAgeMs later.
//
// One save loop owns each gauge; it has no lock.
class VeskFreeSpaceGauge {
public:
    // Free bytes of the file system of a path, -1 when it cannot be asked
    // (default VeskSaveTools::FreeSpace), and a millisecond clock (default a
    // monotonic one).
    using MeasureFunc = std::function<qint64(const QString& path)>;
    using ClockFunc = std::function<qint64()>;

    static constexpr qint64 MaxAgeMs = 250;
    // An estimate closer to the limit than this many frames is measured.
    static constexpr qint64 HeadroomFrames = 8;

    explicit VeskFreeSpaceGauge(MeasureFunc measure = {}, ClockFunc clock = {});

    // Whether the file system of path has fewer than 2 x need bytes free
    // (also when it cannot be asked), as VeskSaveTools::IsDiskFull says.
    bool IsFull(const QString& path, qint64 need);
    // The loop wrote bytes to the path last asked about.
    void Wrote(qint64 bytes);
    // The next question measures (a new capture or recording).
    void Reset();

    int Measurements() const { return m_nMeasurements; }

private:
    qint64 measure(const QString& path);

    const MeasureFunc m_measure;
    const ClockFunc m_clock;
    QString m_strPath;
    bool m_bValid = false;
    qint64 m_nFree = 0; // measured, less what was written since
    qint64 m_nMeasuredAt = 0;
    int m_nMeasurements = 0;
};
