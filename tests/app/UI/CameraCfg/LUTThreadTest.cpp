// The LUT worker over the task registry, the real camera wrapper and the
// virtual cameras' LUT tables: what a load reports and adopts, where a write
// lands, and what failures and camera changes leave behind.

#include "LUTCameraFixture.h"
#include "LogKeeper.h"
#include "TempDataRoot.h"
#include "TestWait.h"

#include <VeskLUTThread.h>

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <grabwire/GrabwireTypes.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include <basekit/VeskRaceCheck.h>

#include <gtest/gtest.h>

#include <functional>

// Runs the LUT worker's load, set and refresh jobs against virtual cameras and checks the signals,
// the adopted table, the camera's own table and the number of node accesses. The fixture connects
// two cameras and zeroes the call counts; most cases then sit in a table of named lambdas that one
// parameterised test runs. A case binds the worker to a camera, attaches the spies, sets the job
// type, starts the thread and reads the results after it has ended. Injected faults and latencies
// are shared by the whole process, so TearDown resets them. The function here silences
// ThreadSanitizer reports from the three named libraries.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

namespace {

constexpr long kLut = 81; // 1024 entries
constexpr long kGige = 82; // 4096 entries
// Never connected, so a job on this id finds no camera.
constexpr long kNoCamera = 89;
// Connected only by the case that needs it, which must also remove it, since TearDown does not.
constexpr long kHuge = 83; // 70000 entries claimed

// Every signal of the worker in the order it came, with its arguments.
struct Signals {
    // Attach the spies before start, or early signals are lost. QSignalSpy records directly on the
    // emitting thread, so its lists may be read only once the worker has ended.
    explicit Signals(VeskLUTThread& worker)
        : update(&worker, &VeskLUTThread::SigUpdateLUTInfo)
        , load(&worker, &VeskLUTThread::SigLoadFromCameraFinished)
        , set(&worker, &VeskLUTThread::SigSetToCameraFinished)
        , end(&worker, &VeskLUTThread::SigThreadEnd)
    {
    }
    QSignalSpy update;
    QSignalSpy load;
    QSignalSpy set;
    QSignalSpy end;
};

class LUTThread : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(LUTCamera::loadConfig(m_root.filePath("sim")));
        ASSERT_TRUE(LUTCamera::connect(kLut, LUMO_INTERFACE_USB3, LUTCamera::kLut1024Serial));
        ASSERT_TRUE(LUTCamera::connect(kGige, LUMO_INTERFACE_GIGE, LUTCamera::kGigeSerial));
        // Last step of SetUp, so that accesses made while connecting do not count and a case can
        // compare exact totals.
        VeskSim_ResetCallCounts();
    }
    void TearDown() override
    {
        // Left in place, a fault or a latency would carry over into the next case.
        VeskSim_ClearFaults();
        VeskSim_SetLatency("VESK_CC_GetIntValueEx", 0);
        VeskSim_SetLatency("VESK_CC_SetIntValueEx", 0);
        LUTCamera::remove(kLut);
        LUTCamera::remove(kGige);
    }

public:
    // Runs one job to its end.
    static void run(VeskLUTThread& worker, int type)
    {
        // Static and public because the case lambdas are not members of the fixture. A failed
        // ASSERT leaves only this function; the calling case goes on to its own checks. The type
        // is set before the start, as the worker refuses the type of a job that is still running.
        ASSERT_TRUE(worker.SetThreadType(type));
        worker.start();
        ASSERT_TRUE(worker.wait(60000));
        // The spies recorded on the worker's thread.
        VeskRaceCheck::joined(&worker);
    }

protected:
    TempDataRoot m_root;
};

QVector<QPoint> sentinel()
{
    // Three entries with values that match no table of the cameras here. If they are still there
    // after a job, the worker has adopted nothing.
    return { QPoint(0, 11), QPoint(1, 22), QPoint(2, 33) };
}

// The name becomes the gtest suffix, so letters and digits only; the lambda gets the fixture with
// its cameras connected.
struct Case {
    const char* name;
    std::function<void(LUTThread&)> check;
};

// The worker's cases, each on freshly loaded cameras.
class LUTThreadCases : public LUTThread, public ::testing::WithParamInterface<Case> { };

const Case kCases[] = {
    { "ReadOf1024EntryCameraReportsItsExtentsAndTable",
        [](LUTThread&) {
            VeskLUTThread worker;
            worker.resetCameraID(kLut);
            Signals s(worker);
            ASSERT_TRUE(worker.SetThreadType(VeskLUTThread::JOB_LOAD));
            worker.start();
            ASSERT_TRUE(worker.wait(60000));
            VeskRaceCheck::joined(&worker);
            ASSERT_EQ(s.update.count(), 1);
            const QList<QVariant> info = s.update.at(0);
            // The arguments are the highest index, the highest value, and the factors that spread
            // each extent over 239: 1023 times 0.2336 is 239.
            EXPECT_EQ(info.at(0).toInt(), 1023);
            EXPECT_EQ(info.at(1).toInt(), 4095);
            EXPECT_FLOAT_EQ(info.at(2).toFloat(), 239.0f / 1023.0f);
            EXPECT_FLOAT_EQ(info.at(3).toFloat(), 239.0f / 4095.0f);
            ASSERT_EQ(s.load.count(), 1);
            EXPECT_TRUE(s.load.at(0).at(0).toBool());
            EXPECT_EQ(s.end.count(), 1);
            QVector<QPoint> table;
            worker.GetPointerVector(table);
            // Looks at the camera's table apart from the worker. These accesses stay out of
            // lutCalls, as the exact total of 2050 below shows.
            const QVector<int> device = LUTCamera::deviceTable(kLut, 1024);
            ASSERT_EQ(table.size(), 1024);
            ASSERT_EQ(device.size(), 1024);
            for (int i = 0; i < 1024; ++i) {
                ASSERT_EQ(table[i], QPoint(i, device[i])) << "entry " << i;
            }
            // The stand-in starts straight over its extents.
            EXPECT_EQ(device[1], 4);
            // Steps of 4 end at 4 * 1023 = 4092, so the last entry stays below the value maximum
            // of 4095.
            EXPECT_EQ(device[1023], 4092);
            // Two node reads for the extents, then two accesses per entry.
            EXPECT_EQ(LUTCamera::lutCalls(), 2u + 2u * 1024u);
        } },
    { "FailedValueReadMidTableReportsFailureAndAdoptsNothing",
        [](LUTThread&) {
            VeskLUTThread worker;
            worker.resetCameraID(kLut);
            worker.SetPointerVector(sentinel());
            Signals s(worker);
            // The 700th read comes well after the two extent reads and well before the end of the
            // 1024 entries, so part of the table has already been read when it fails.
            ASSERT_EQ(VeskSim_InjectFault(
                          "VESK_CC_GetIntValueEx", VESK_ST_GC_TIMEOUT, VESKSIM_FAULT_EVERY_NTH, 700),
                0);
            LUTThread::run(worker, VeskLUTThread::JOB_LOAD);
            // A failed load is reported through the finished signal alone; no extents are sent
            // out, so a receiver keeps the ones it has.
            EXPECT_EQ(s.update.count(), 0);
            ASSERT_EQ(s.load.count(), 1);
            EXPECT_FALSE(s.load.at(0).at(0).toBool());
            EXPECT_EQ(s.end.count(), 1);
            QVector<QPoint> table;
            worker.GetPointerVector(table);
            EXPECT_EQ(table, sentinel());
            // The read ended at the failure instead of going through the table.
            EXPECT_LT(VeskSim_CallCount("VESK_CC_GetIntValueEx"), 701u);
        } },
    { "RefreshOfUnreachableCameraReportsNothingButItsEnd",
        [](LUTThread&) {
            VeskLUTThread worker;
            worker.resetCameraID(kNoCamera);
            Signals s(worker);
            LUTThread::run(worker, VeskLUTThread::JOB_REFRESH);
            EXPECT_EQ(s.update.count(), 0);
            // A refresh, unlike a load, does not report its failure: the end signal is the only
            // one to wait for.
            EXPECT_EQ(s.load.count(), 0);
            EXPECT_EQ(s.end.count(), 1);
            // Preset to -1 to show that a failed query leaves the maximum as it was.
            long long current = -1, maximum = -1, minimum = -1;
            EXPECT_FALSE(worker.GetLutIndex(current, maximum, minimum));
            EXPECT_EQ(maximum, -1);
        } },
    { "IndexExtentAbove65535IsRefusedWithALogLine",
        [](LUTThread&) {
            ASSERT_TRUE(LUTCamera::connect(kHuge, LUMO_INTERFACE_USB3, LUTCamera::kHugeSerial));
            // Connecting the third camera came after the reset in SetUp, so the counts are zeroed
            // once more for the total of 2 below.
            VeskSim_ResetCallCounts();
            VeskLUTThread worker;
            worker.resetCameraID(kHuge);
            worker.SetPointerVector(sentinel());
            Signals s(worker);
            // Must exist before the job runs, so that the refusal's log line is kept.
            LogKeeper log;
            LUTThread::run(worker, VeskLUTThread::JOB_LOAD);
            // Removed before the checks, because a failing ASSERT would return early and leave the
            // camera connected for later cases.
            LUTCamera::remove(kHuge);
            EXPECT_EQ(s.update.count(), 0);
            ASSERT_EQ(s.load.count(), 1);
            EXPECT_FALSE(s.load.at(0).at(0).toBool());
            // The two extent reads and no entry.
            EXPECT_EQ(LUTCamera::lutCalls(), 2u);
            const QString lines = LogKeeper::lines().join('\n');
            EXPECT_TRUE(lines.contains("LUT of 70000 entries")) << lines.toStdString();
            QVector<QPoint> table;
            worker.GetPointerVector(table);
            EXPECT_EQ(table, sentinel());
        } },
    { "OutOfOrderTableLandsAtItsOwnIndices",
        [](LUTThread&) {
            // The table runs backwards and its values follow the index, not the position. The
            // first element is index 1023 with (7161 + 3) % 4096 = 3068, so a worker that wrote by
            // position would put 3068 at index 0, where 3 belongs. No two of the 1024 values are
            // equal, so any swap shows.
            VeskLUTThread worker;
            worker.resetCameraID(kLut);
            QVector<QPoint> table;
            for (int i = 1023; i >= 0; --i)
                table.append(QPoint(i, (i * 7 + 3) % 4096));
            worker.SetPointerVector(table);
            Signals s(worker);
            LUTThread::run(worker, VeskLUTThread::JOB_SET);
            ASSERT_EQ(s.set.count(), 1);
            // The first argument counts the entries that failed, the second all entries of the
            // table.
            EXPECT_EQ(s.set.at(0).at(0).toInt(), 0);
            EXPECT_EQ(s.set.at(0).at(1).toInt(), 1024);
            EXPECT_EQ(s.end.count(), 1);
            const QVector<int> device = LUTCamera::deviceTable(kLut, 1024);
            ASSERT_EQ(device.size(), 1024);
            for (int i = 0; i < 1024; ++i)
                ASSERT_EQ(device[i], (i * 7 + 3) % 4096) << "index " << i;
        } },
    { "EntriesOutsideTheCameraExtentsCountAsFailedAndTouchNothing",
        [](LUTThread&) {
            VeskLUTThread worker;
            worker.resetCameraID(kLut);
            const QVector<int> before = LUTCamera::deviceTable(kLut, 1024);
            // One index past the end (1024), one below zero, one value past the maximum (4096),
            // and one good entry. The good one comes last, which shows that bad entries are
            // skipped and do not end the job.
            worker.SetPointerVector({ QPoint(1024, 5), QPoint(-1, 5), QPoint(3, 4096), QPoint(5, 77) });
            Signals s(worker);
            LUTThread::run(worker, VeskLUTThread::JOB_SET);
            ASSERT_EQ(s.set.count(), 1);
            EXPECT_EQ(s.set.at(0).at(0).toInt(), 3);
            EXPECT_EQ(s.set.at(0).at(1).toInt(), 4);
            // Comparing the whole table, not just index 5, also catches a bad entry that was
            // clamped or wrapped onto another index.
            QVector<int> expected = before;
            expected[5] = 77;
            EXPECT_EQ(LUTCamera::deviceTable(kLut, 1024), expected);
        } },
    { "EmptyWriteTouchesNoEntryAndStillEnds",
        [](LUTThread&) {
            // No table is handed over, so the worker holds an empty one. The job still reports 0
            // failed of 0 and its end, and not even an index is written.
            VeskLUTThread worker;
            worker.resetCameraID(kLut);
            Signals s(worker);
            LUTThread::run(worker, VeskLUTThread::JOB_SET);
            ASSERT_EQ(s.set.count(), 1);
            EXPECT_EQ(s.set.at(0).at(0).toInt(), 0);
            EXPECT_EQ(s.set.at(0).at(1).toInt(), 0);
            EXPECT_EQ(s.end.count(), 1);
            EXPECT_EQ(VeskSim_CallCount("VESK_CC_SetIntValueEx"), 0u);
        } },
    { "RefusedWritesAreCounted",
        [](LUTThread&) {
            VeskLUTThread worker;
            // The larger camera, so that several refusals fall into one job.
            worker.resetCameraID(kGige);
            QVector<QPoint> table;
            for (int i = 0; i < 4096; ++i)
                table.append(QPoint(i, 4095 - i));
            worker.SetPointerVector(table);
            ASSERT_EQ(VeskSim_InjectFault(
                          "VESK_CC_SetIntValueEx", VESK_ST_GC_TIMEOUT, VESKSIM_FAULT_EVERY_NTH, 1000),
                0);
            Signals s(worker);
            LUTThread::run(worker, VeskLUTThread::JOB_SET);
            ASSERT_EQ(s.set.count(), 1);
            // 8192 writes: the 1000th, 2000th, ... 8000th are refused.
            EXPECT_EQ(s.set.at(0).at(0).toInt(), 8);
            EXPECT_EQ(s.set.at(0).at(1).toInt(), 4096);
        } },
    { "SameTypeIsRefusedOnlyWhileItsJobRuns",
        [](LUTThread&) {
            VeskLUTThread worker;
            worker.resetCameraID(kLut);
            EXPECT_TRUE(worker.SetThreadType(VeskLUTThread::JOB_LOAD));
            // Slows the reads so that the job is still running when the type is set again.
            VeskSim_SetLatency("VESK_CC_GetIntValueEx", 1);
            Signals s(worker);
            worker.start();
            // More than 10 accesses prove that the job is past its two extent reads and busy with
            // entries.
            ASSERT_TRUE(
                TestWait::until([] { return LUTCamera::lutCalls() > 10; }, 10000, TestWait::WithoutEvents));
            EXPECT_FALSE(worker.SetThreadType(VeskLUTThread::JOB_LOAD));
            EXPECT_TRUE(worker.isRunning());
            // The rest of the table can now go at full speed; the slow part was needed only for
            // the refusal.
            VeskSim_SetLatency("VESK_CC_GetIntValueEx", 0);
            ASSERT_TRUE(worker.wait(60000));
            VeskRaceCheck::joined(&worker);
            // One update shows that the refused call neither stopped nor repeated the running job.
            EXPECT_EQ(s.update.count(), 1);
            // With the job over, the same type is accepted again, although it was the last one
            // set.
            EXPECT_TRUE(worker.SetThreadType(VeskLUTThread::JOB_LOAD));
        } },
    { "CameraSwitchStopsTheJobAfterItsEntryAndAdoptsNothing",
        [](LUTThread&) {
            VeskLUTThread worker;
            worker.resetCameraID(kGige);
            worker.SetPointerVector(sentinel());
            // Both kinds of access are slowed, since reading an entry takes an index write and a
            // value read.
            VeskSim_SetLatency("VESK_CC_GetIntValueEx", 2);
            VeskSim_SetLatency("VESK_CC_SetIntValueEx", 2);
            Signals s(worker);
            ASSERT_TRUE(worker.SetThreadType(VeskLUTThread::JOB_LOAD));
            worker.start();
            ASSERT_TRUE(
                TestWait::until([] { return LUTCamera::lutCalls() > 20; }, 10000, TestWait::WithoutEvents));
            // Taken right before the switch, so the difference is what the worker still did while
            // being stopped.
            const uint64_t before = LUTCamera::lutCalls();
            QElapsedTimer clock;
            clock.start();
            worker.resetCameraID(kLut);
            const uint64_t after = LUTCamera::lutCalls();
            // Checked without a wait of its own: resetCameraID must return only after the thread
            // has ended.
            EXPECT_FALSE(worker.isRunning());
            // The entry in hand may finish, which is at most its two accesses.
            EXPECT_LE(after - before, 2u);
            // A whole job here takes 8192 slowed accesses.
            EXPECT_LT(clock.elapsed(), 2000);
            // A stopped load is neither a success nor a failure: only the end signal comes, and
            // the old table stays.
            EXPECT_EQ(s.update.count(), 0);
            EXPECT_EQ(s.load.count(), 0);
            EXPECT_EQ(s.end.count(), 1);
            QVector<QPoint> table;
            worker.GetPointerVector(table);
            EXPECT_EQ(table, sentinel());
            // The new camera is set even though a job for the old one had to be stopped first.
            EXPECT_EQ(worker.cameraID(), kLut);
        } },
    { "CameraRemovedDuringAJobIsKeptUntilItsEnd",
        [](LUTThread&) {
            VeskLUTThread worker;
            worker.resetCameraID(kLut);
            VeskSim_SetLatency("VESK_CC_GetIntValueEx", 1);
            Signals s(worker);
            ASSERT_TRUE(worker.SetThreadType(VeskLUTThread::JOB_LOAD));
            worker.start();
            ASSERT_TRUE(
                TestWait::until([] { return LUTCamera::lutCalls() > 20; }, 10000, TestWait::WithoutEvents));
            // Taken away in the middle of the table, while the worker is still reading from it.
            LUTCamera::remove(kLut);
            VeskSim_SetLatency("VESK_CC_GetIntValueEx", 0);
            ASSERT_TRUE(worker.wait(60000));
            VeskRaceCheck::joined(&worker);
            // The job read on through its own reference.
            EXPECT_EQ(s.update.count(), 1);
            EXPECT_EQ(s.end.count(), 1);
        } },
};

TEST_P(LUTThreadCases, Holds)
{
    // A failed ASSERT in a case returns from its lambda only; TearDown still runs and cleans up
    // for the next one.
    GetParam().check(*this);
}

// The case names show up in the test list, as in
// Worker/LUTThreadCases.Holds/RefusedWritesAreCounted, so a single case can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Worker, LUTThreadCases, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The destructor stops a slowed job after its entry instead of waiting for
// the whole table.
TEST_F(LUTThread, DestructionDuringAJobStopsAfterItsEntry)
{
    VeskSim_SetLatency("VESK_CC_GetIntValueEx", 2);
    VeskSim_SetLatency("VESK_CC_SetIntValueEx", 2);
    // Declared outside the block, as it is compared after the worker is gone.
    uint64_t before = 0;
    {
        VeskLUTThread worker;
        worker.resetCameraID(kGige);
        ASSERT_TRUE(worker.SetThreadType(VeskLUTThread::JOB_LOAD));
        worker.start();
        ASSERT_TRUE(
            TestWait::until([] { return LUTCamera::lutCalls() > 20; }, 10000, TestWait::WithoutEvents));
        // Last statement before the closing brace, where the destructor runs with the job still in
        // progress.
        before = LUTCamera::lutCalls();
    }
    // By now the destructor has returned, so the count is final: at most the two accesses of the
    // entry in hand, not the thousands left in the 4096-entry table.
    EXPECT_LE(LUTCamera::lutCalls() - before, 2u);
}

} // namespace
