// The task registry and the thermal measurement log.

#include "CameraTaskFixture.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QTaskManager.h>

#include <VeskCameraSim.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace CameraTaskFixture;

namespace {

// Starts from a zeroed record and copies at most one byte less than the serial field holds, so the
// text stays terminated even when the serial is too long.
_LUMO_DEVICE_INFO_EX_ gigeRecord(const char* serial, unsigned ip)
{
    _LUMO_DEVICE_INFO_EX_ r {};
    r.nTLayerType = LUMO_INTERFACE_GIGE;
    std::strncpy(r.chSerialNumber, serial, sizeof r.chSerialNumber - 1);
    r.SpecialInfo.stGigEInfo.nCurrentIp = ip;
    return r;
}

// The time fakeNow returns; a test sets it before each registry call whose outcome depends on the
// clock.
long long s_now = 0;
long long fakeNow()
{
    return s_now;
}

} // namespace

// Camera and interface tasks sit in two lists but share one set of ids. The bool passed to the
// calls picks the list, true for interfaces.
TEST(TaskRegistry, AddFindAndRemove)
{
    QTaskManager registry;
    QCameraBasicTask* camera = registry.AddTask(1, false);
    ASSERT_NE(camera, nullptr);
    // The address and serial given here are what GetTaskByIP and GetCameraCount match further
    // down.
    camera->_SetTaskInfo(1, gigeRecord("SN1", 0x0A000001));
    QCameraBasicTask* iface = registry.AddTask(2, true);
    ASSERT_NE(iface, nullptr);
    iface->_SetGenTLInfo(2, _LUMO_GENTL_IF_INFO_ {});
    // An id of either list refuses another task.
    EXPECT_EQ(registry.AddTask(2, false), nullptr);
    EXPECT_EQ(registry.AddTask(1, true), nullptr);

    EXPECT_EQ(registry.GetTaskByID(1, false, false), camera);
    EXPECT_EQ(registry.GetTaskByID(2, false, false), iface); // camera lookups also find interfaces
    EXPECT_EQ(registry.GetTaskByID(1, true, false), nullptr); // never the other way round
    EXPECT_EQ(registry.GetTaskByID(-5, false, false), nullptr);
    EXPECT_EQ(registry.GetTaskByIP(0x0A000001), camera);
    // Zero does not count as an address, so it finds neither task.
    EXPECT_EQ(registry.GetTaskByIP(0), nullptr);
    EXPECT_EQ(registry.GetTaskByIndex(0, false), camera);
    // Indices run per list: the interface task does not follow the camera as entry 1.
    EXPECT_EQ(registry.GetTaskByIndex(1, false), nullptr);
    EXPECT_EQ(registry.GetTaskByIndex(-1, true), nullptr);
    EXPECT_EQ(registry.GetTaskCount(false), 1);
    EXPECT_EQ(registry.GetTaskCount(true), 1);
    EXPECT_EQ(registry.GetCameraCount(QStringLiteral("SN1")), 1);
    // The whole serial has to match; "SN" is only the start of "SN1" and counts nothing.
    EXPECT_EQ(registry.GetCameraCount(QStringLiteral("SN")), 0);
    EXPECT_FALSE(registry.IsHaveCameraConnected());

    // Removing an unknown id or an index past the end is no error and leaves the camera list at
    // one entry.
    registry.DelTaskByID(9, false);
    registry.DelTaskByIndex(5, true);
    EXPECT_EQ(registry.GetTaskCount(false), 1);
    // The raw pointers from AddTask do not keep a task alive, so camera must not be used after
    // this call.
    registry.DelTask(camera, false);
    EXPECT_EQ(registry.GetTaskCount(false), 0);
    registry.DelTaskByIndex(0, true);
    EXPECT_EQ(registry.GetTaskCount(true), 0);
}

// Locks do not add up: after two locks a single unlock makes the id visible again. The last
// argument of GetTaskByID decides whether locked ids are skipped.
TEST(TaskRegistry, LockedIdsAreSkippedUntilFullyUnlocked)
{
    QTaskManager registry;
    registry.AddTask(3, false)->_SetTaskInfo(3, gigeRecord("SN3", 0));
    registry.LockDevice(3);
    registry.LockDevice(3);
    EXPECT_EQ(registry.GetTaskByID(3, false, true), nullptr);
    EXPECT_NE(registry.GetTaskByID(3, false, false), nullptr);
    registry.UnLockDevice(3);
    EXPECT_NE(registry.GetTaskByID(3, false, true), nullptr);

    // The deleting mark behaves the same way, set twice and cleared by one removal.
    registry.AddInDeletingCamera(3);
    registry.AddInDeletingCamera(3);
    EXPECT_TRUE(registry.IsInDeleting(3));
    registry.RemoveInDeletingCamera(3);
    EXPECT_FALSE(registry.IsInDeleting(3));
}

// The limit is inclusive. A camera deleted at 1000 is still recent at 1500, which is 500 later,
// and no longer at 1501.
TEST(TaskRegistry, RecentDeletionLastsHalfASecondForCamerasOnly)
{
    QTaskManager registry;
    // The clock has to be replaced before the deletion, because the deletion's own time is taken
    // from it.
    registry.SetClock(fakeNow);
    s_now = 1000;
    registry.AddTask(4, false)->_SetTaskInfo(4, gigeRecord("SN4", 0));
    registry.AddTask(5, true)->_SetGenTLInfo(5, _LUMO_GENTL_IF_INFO_ {});
    registry.DelTaskByID(4, false);
    s_now = 1500;
    EXPECT_TRUE(registry.IsDeleteRecently(4));
    s_now = 1501;
    EXPECT_FALSE(registry.IsDeleteRecently(4));
    // Deleted and asked about at the same clock value, 1501, an interface still does not count as
    // recently deleted.
    registry.DelTaskByID(5, true);
    EXPECT_FALSE(registry.IsDeleteRecently(5));
}

TEST(TaskRegistry, AReferenceOutlivesTheRemoval)
{
    QTaskManager registry;
    registry.AddTask(6, false)->_SetTaskInfo(6, gigeRecord("SN6", 0));
    QTaskManager::TaskRef held = registry.GetTaskRefByID(6, false, false);
    // Watches the task without owning it, so it tells when the last real owner has let go.
    std::weak_ptr<QCameraBasicTask> watch = held;
    registry.DelTaskByID(6, false);
    EXPECT_EQ(registry.GetTaskByID(6, false, false), nullptr);
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(held->_GetCameraSerialNum(), QStringLiteral("SN6"));
    // The registry gave up its share at the removal, so this reference is the last and the task
    // ends here.
    held.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(TaskRegistry, ATaskIsPreparedBeforeOtherThreadsCanFindIt)
{
    QTaskManager registry;
    constexpr long kTasks = 400;
    std::atomic<bool> done { false }, looking { false };
    std::atomic<int> found { 0 }, unprepared { 0 };
    // Another thread looks the ids up by number and by address while they
    // are added, as the GUI does while the worker opens a camera; its last
    // pass comes after the last add.
    std::thread looker([&] {
        bool last = false;
        do {
            // Read before the pass, not after it: a pass that starts with the flag set is sure to
            // see every id. Reading it afterwards could end the loop on a pass that overlapped the
            // last adds.
            last = done;
            for (long id = 0; id < kTasks; ++id) {
                QTaskManager::TaskRef task = registry.GetTaskRefByID(id, false, false);
                if (!task)
                    continue;
                ++found;
                if (task->_GetCameraName().isEmpty() || task->_GetCameraSerialNum().isEmpty())
                    ++unprepared;
            }
            // The result is not used; the call walks the tasks' address data while the other
            // thread adds to it.
            registry.GetTaskByIP(0x0A000000);
            looking = true;
        } while (!last);
    });
    // The adds begin only after one full pass of the looker, so the two threads really overlap.
    while (!looking)
        std::this_thread::yield();
    for (long id = 0; id < kTasks; ++id) {
        const QByteArray serial = "SN" + QByteArray::number(qlonglong(id));
        // The callback fills in the task before it can be found. Setting the data after AddTask
        // returned would let the looker meet a task without name or serial.
        QCameraBasicTask* task = registry.AddTask(id, false, [&](QCameraBasicTask& made) {
            made._SetTaskInfo(id, gigeRecord(serial.constData(), 0x0A000000 + unsigned(id)));
            made._SetCameraName(QStringLiteral("Camera %1").arg(id));
        });
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->_GetCameraBasicTaskID(), id);
    }
    done = true;
    looker.join();
    // The last pass alone finds all 400 tasks.
    EXPECT_GT(found.load(), 0);
    EXPECT_EQ(unprepared.load(), 0);
    // Without a preparation a task still carries its id from the start.
    QCameraBasicTask* bare = registry.AddTask(kTasks, true);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(registry.GetTaskByID(kTasks, true, false), bare);
    // A preparation of an id that is taken is never run.
    bool ran = false;
    // Id 3 belongs to a camera, and asking for an interface does not get round that.
    EXPECT_EQ(registry.AddTask(3, true, [&](QCameraBasicTask&) { ran = true; }), nullptr);
    EXPECT_FALSE(ran);
}

TEST(TaskRegistry, DestructionDeletesCameraAndInterfaceTasksOutsideTheLock)
{
    resetSdk();
    std::weak_ptr<QCameraBasicTask> cameraWatch, ifaceWatch;
    auto registry = std::make_unique<QTaskManager>();
    // The callback needs its own pointer: reset() clears the unique_ptr before it deletes the
    // registry, so registry is already null during the destruction.
    QTaskManager* raw = registry.get();
    // A tool told of a task's end looks the registry up from inside the
    // destruction; done under the registry's own lock this would hang.
    int lookups = 0;
    // Connected without a receiver object, the lambda runs directly in the thread that emits the
    // signal, in the middle of the destruction.
    QMetaObject::Connection seen
        = QObject::connect(QFunction::Instance(), &QFunction::SigNotify, [&](long, unsigned code) {
              if (code == QFunction::NOTIFY_TASK_DESTROYED) {
                  raw->GetTaskByID(10, false, false);
                  ++lookups;
              }
          });
    _LUMO_DEVICE_INFO_EX_ record {};
    ASSERT_TRUE(findDevice(LUMO_INTERFACE_GIGE, "VKGM0001", &record));
    QCameraBasicTask* camera = registry->AddTask(10, false);
    camera->_SetTaskInfo(10, record);
    ASSERT_EQ(camera->_ConnectCamera(0), 0u);
    EXPECT_TRUE(registry->IsHaveCameraConnected());
    _LUMO_GENTL_IF_INFO_ info {};
    ASSERT_TRUE(findInterface(&info));
    QCameraBasicTask* iface = registry->AddTask(11, true);
    iface->_SetGenTLInfo(11, info);
    ASSERT_EQ(iface->_ConnectCamera(0), 0u);
    // Only weak references are kept, so nothing in the test prolongs the tasks' lives.
    cameraWatch = registry->GetTaskRefByID(10, false, false);
    ifaceWatch = registry->GetTaskRefByID(11, true, false);
    registry.reset();
    // From here raw points to a deleted registry, so the callback must be gone before the task
    // made below ends.
    QObject::disconnect(seen);
    // One notice for the camera and one for the interface.
    EXPECT_EQ(lookups, 2);
    EXPECT_TRUE(cameraWatch.expired());
    EXPECT_TRUE(ifaceWatch.expired());
    // The interface was closed: it opens again.
    std::unique_ptr<QCameraBasicTask> again(QCameraBasicTask::_NewInstance(true));
    again->_SetGenTLInfo(12, info);
    EXPECT_EQ(again->_ConnectCamera(0), 0u);
}

// After the release Instance gives null; it does not build a second registry.
TEST(TaskRegistry, InstanceIsGoneAfterRelease)
{
    ASSERT_NE(QTaskManager::Instance(), nullptr);
    EXPECT_EQ(QTaskManager::Instance(), QTaskManager::Instance());
    QTaskManager::ReleaseInstance();
    EXPECT_EQ(QTaskManager::Instance(), nullptr);
}

// ---- the thermal measurement log --------------------------------------------

namespace {
// Copies the bytes in the machine's own order, at any offset, without needing an aligned address.
void put32(unsigned char* p, int32_t v)
{
    std::memcpy(p, &v, 4);
}
void putPoint(unsigned char* p, int x, int y)
{
    put32(p, x);
    put32(p + 4, y);
}
} // namespace

TEST(ThermalLog, LinesOfEnabledRegionsAndAlarms)
{
    std::vector<unsigned char> outcome(6616, 0), alarms(5584, 0);
    // A region buffer is 16 bytes of header and 22 records of 300 bytes: 16 + 22 * 300 = 6616.
    unsigned char* region = outcome.data() + 16 + 2 * 300; // third record
    region[0] = 1;
    region[1] = 7;
    put32(region + 36, 2);
    // The three temperatures are printed as stored, neither sorted nor scaled: 215, -40 and 300
    // appear in that order.
    put32(region + 76, 215);
    put32(region + 80, -40);
    put32(region + 84, 300);
    putPoint(region + 92, 1, 2);
    putPoint(region + 100, -3, 4);
    // The outline's point count; the points themselves begin 16 bytes after it, 8 bytes each.
    put32(region + 108, 3);
    putPoint(region + 108 + 16, 1, 2);
    putPoint(region + 108 + 24, 3, 4);
    putPoint(region + 108 + 32, 5, 6);
    unsigned char* other = outcome.data() + 16 + 5 * 300; // unknown type, empty outline
    other[0] = 1;
    other[1] = 9;
    put32(other + 36, 8);
    unsigned char* alarm = alarms.data() + 248;
    alarm[0] = 4;
    alarm[1] = 1;
    alarm[2] = 2;
    put32(alarm + 8, 3);
    put32(alarm + 12, 3);
    put32(alarm + 16, 612);
    put32(alarm + 20, 600);
    put32(alarm + 24, 1);
    putPoint(alarm + 24 + 16, 10, 20);
    putPoint(alarm + 216, 0, 0);
    putPoint(alarm + 224, 9, 9);

    // Each enabled region gives an info line and an outline line, in record order, and the alarms
    // follow. Records left at zero print nothing, and each outline point ends in "; ", the last
    // one too.
    const QStringList expected {
        "\r\n",
        "************Beginning Output Test Temperature Info, Frame Number:42************",
        "TestTemp-Info(ID:7);   RegionType:Polygon;  Point0:(1,2);  Point1:(-3,4);  MinTemp:215;  "
        "MaxTemp:-40;  "
        "AvrTemp:300",
        "TestTemp-Region(ID:7);  PointList:{(1,2); (3,4); (5,6); }",
        "TestTemp-Info(ID:9);   RegionType:;  Point0:(0,0);  Point1:(0,0);  MinTemp:0;  MaxTemp:0;  "
        "AvrTemp:0",
        "TestTemp-Region(ID:9);  PointList:{}",
        "Alram-Info(ID:4);   AlramType:Difference;  LeverType:Cancel Warning;  Rule:2;  Point0:(0,0);  "
        "Point1:(9,9);   MeasureTemp:612;   RuleTemp:600;",
        "Alram-Region(ID:4);  PointList:{(10,20); }",
        "************Ending Output, Frame Number:42************",
    };
    EXPECT_EQ(QCameraTask::FormatTestTempLog(42, outcome.data(), alarms.data()), expected);
}

// The outline starts at 108 + 16 = 124 and 22 points take 176 bytes, which ends exactly at the
// record's 300. For record 21 that is also the end of the buffer.
TEST(ThermalLog, OutlineCountFromTheCameraIsClampedToTheRecord)
{
    std::vector<unsigned char> outcome(6616, 0), alarms(5584, 0);
    // The last region record: an unclamped count would read past the list.
    unsigned char* region = outcome.data() + 16 + 21 * 300;
    region[0] = 1;
    put32(region + 108, 1000);
    for (int i = 0; i < 22; ++i)
        putPoint(region + 108 + 16 + i * 8, i, i);
    const QStringList lines = QCameraTask::FormatTestTempLog(1, outcome.data(), alarms.data());
    // An empty line, the opening, two lines for the region and the closing, so lines[3] is the
    // outline.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3].count(QRegularExpression(QStringLiteral("\\(\\d+,\\d+\\); "))), 22);
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("(21,21); }")));
}
