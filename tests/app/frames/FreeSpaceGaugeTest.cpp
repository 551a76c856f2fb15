#include "VeskFreeSpaceGauge.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace {

// One step of a save loop: the clock, what the file system reports now,
// bytes the loop wrote before it asks, and the question with its answer.
struct Step {
    qint64 at; // ms
    qint64 disk; // free bytes the file system reports
    qint64 wrote; // bytes written just before the question
    const char* path;
    qint64 need;
    bool full;
    int measurements; // file-system queries so far
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

const Scenario kScenarios[] = {
    { "a fresh figure serves until it is MaxAgeMs old",
        {
            { 0, 1000000, 0, "/a", 100, false, 1 },
            { 100, 1000000, 0, "/a", 100, false, 1 },
            { 249, 1000000, 0, "/a", 100, false, 1 },
            { 250, 1000000, 0, "/a", 100, false, 2 },
        } },
    { "what the loop wrote is taken off, and near the limit it measures",
        {
            { 0, 10000, 0, "/a", 100, false, 1 },
            // 1500 left by the estimate: still more than ten frames.
            { 10, 10000, 8500, "/a", 100, false, 1 },
            // 900 left: within ten frames, measured (the disk says 9000).
            { 20, 9000, 600, "/a", 100, false, 2 },
        } },
    { "a frame is refused only on a fresh measurement",
        {
            { 0, 1000000, 0, "/a", 100, false, 1 },
            // Another program fills the disk: seen at the next measurement.
            { 100, 150, 0, "/a", 100, false, 1 },
            { 300, 150, 0, "/a", 100, true, 2 },
            // Estimated below the limit by its own writes: measured, and the
            // disk has room again.
            { 310, 5000, 100, "/a", 100, false, 3 },
        } },
    { "a file system that cannot be asked is full, and asked again",
        {
            { 0, -1, 0, "/a", 1, true, 1 },
            { 1, -1, 0, "/a", 1, true, 2 },
            { 2, 1000, 0, "/a", 1, false, 3 },
        } },
    { "another path is measured",
        {
            { 0, 1000000, 0, "/a", 100, false, 1 },
            { 1, 1000000, 0, "/b", 100, false, 2 },
            { 2, 1000000, 0, "/b", 100, false, 2 },
        } },
    { "an absurd need is full without overflowing",
        {
            { 0, 1000000, 0, "/a", qint64(1) << 62, true, 1 },
        } },
};

TEST(FreeSpaceGauge, AnswersAsAMeasurementPerFrameWouldWithFewMeasurements)
{
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        qint64 now = 0;
        qint64 disk = 0;
        VeskFreeSpaceGauge gauge([&](const QString&) { return disk; }, [&] { return now; });
        int index = 0;
        for (const Step& step : scenario.steps) {
            SCOPED_TRACE(index++);
            now = step.at;
            disk = step.disk;
            gauge.Wrote(step.wrote);
            EXPECT_EQ(step.full, gauge.IsFull(QString::fromLatin1(step.path), step.need));
            EXPECT_EQ(step.measurements, gauge.Measurements());
        }
    }
}

TEST(FreeSpaceGauge, AResetMeasuresAtTheNextQuestion)
{
    qint64 disk = 1000000;
    VeskFreeSpaceGauge gauge([&](const QString&) { return disk; }, [] { return qint64(0); });
    EXPECT_FALSE(gauge.IsFull(QStringLiteral("/a"), 100));
    disk = 10;
    gauge.Reset();
    EXPECT_TRUE(gauge.IsFull(QStringLiteral("/a"), 100));
    EXPECT_EQ(2, gauge.Measurements());
}

} // namespace
