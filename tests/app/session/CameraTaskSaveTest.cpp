// Captures, snapshots and the RGB export of a grabbing camera over the
// virtual cameras, and the save helpers the live and the local-file task
// share: capture modes and their ends, file names, memory and disk limits,
// device names in paths, and files read back pixel for pixel.

#include "CameraTaskFixture.h"
#include "LogKeeper.h"
#include "TempDataRoot.h"
#include "TestWait.h"

#include <IVeskListen.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QDataProcessManager.h>
#include <QLocalCfg.h>
#include <QRenderManager.h>
#include <VeskCommonTypes.h>
#include <VeskListenTools.h>
#include <VeskSaveTools.h>

#include <VeskCameraSim.h>

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

using namespace CameraTaskFixture;

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker; JPEG frames are decoded through OpenCV, whose GDAL
// plug-in takes its two inner locks in either order.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // One suppression a line, each a kind and a library pattern. The thread sanitizer runtime
    // looks this function up by name, which is why it has C linkage, default visibility and the
    // used attribute; in a plain build nothing calls it.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

namespace {

constexpr unsigned kGigE = LUMO_INTERFACE_GIGE;
// These numbers go to SetImgSaveFormat, SaveCurrentFrame and ImageFileName alike, so they must
// keep to the order of the formats table in the NamesAndUnits test.
constexpr int kBmp = 0, kJpeg = 1, kRaw = 2, kPng = 3, kTiff = 4;

// Stop notices (bus event 4), as the GUI thread receives them.
struct StopNotices : IVeskListen {
    // The bus is handed this object's address, so the destructor must take it out again before the
    // object dies. Make the object before the capture starts, or an early stop goes unseen.
    StopNotices() { VeskListenTools::instance()->addListener(this, 1); }
    ~StopNotices() { VeskListenTools::instance()->removeListener(this); }
    // The record is copied out of data, so a test can look at it long after the call has returned.
    // The list has no lock: waits for a notice leave out TestWait::WithoutEvents, so that the
    // notice arrives on the test's own thread.
    void notify(int event, void* data) override
    {
        if (event == VESK_EVENT_STOP_RECORD && data)
            stops.push_back(*static_cast<_STOP_RECORD_INFO_*>(data));
    }
    std::vector<_STOP_RECORD_INFO_> stops;
};

// A file that cannot be opened gives an empty array, the same as an empty file. Comparing the
// result with content that is not empty therefore also proves that the file exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A settable clock for the capture schedule and time-stamped names.
std::atomic<qint64> g_clockMs { 0 };
// The value behind it is atomic because a test moves the clock while the camera's threads are
// running.
QDateTime fakeNow()
{
    return QDateTime::fromMSecsSinceEpoch(g_clockMs.load());
}

class CameraSave : public ::testing::Test {
protected:
    // Every test starts from raw images named by frame number, in an empty output folder below a
    // temporary root. A test sets only what differs from this.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        resetSdk();
        m_cfg = QLocalCfg::Instance();
        m_cfg->SetSDKBufferSize(5);
        m_cfg->SetDisplayRate(30);
        m_out = m_root.filePath(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(m_out));
        m_cfg->SetDataOutputFolder(m_out);
        // The index type picks what follows the prefix in a file name: 0 a date and time, 1 the
        // frame number, 2 the host time stamp of the frame.
        m_cfg->SetImgSaveFileNameIndexType(1);
        m_cfg->SetImgSaveFormat(kRaw);
        // These hooks are shared by the whole process, so they are cleared here as well as in
        // TearDown; a null function brings back the real query.
        VeskSaveTools::SetFreeSpaceFunc(nullptr);
        VeskSaveTools::SetMemoryTextFunc(nullptr);
        VeskSaveTools::SetClockFunc(nullptr);
    }
    void TearDown() override
    {
        // The task goes first, so that no camera is left when the hooks change and the settings
        // instance is released.
        m_task.reset();
        VeskSaveTools::SetFreeSpaceFunc(nullptr);
        VeskSaveTools::SetMemoryTextFunc(nullptr);
        VeskSaveTools::SetClockFunc(nullptr);
        VeskSim_ClearFaults();
        QLocalCfg::ReleaseInstance();
    }

    // A connected camera with small frames, shown in a (recorded) window,
    // triggered by software.
    QCameraTask* open(const char* serial, int width = 64, int height = 48)
    {
        // The task belongs to m_task and the returned camera is only borrowed: it is valid until
        // m_task is reset or open is called again. A null result means that the task could not be
        // made or connected, so each caller checks it first.
        m_task = makeTask(++s_nextId, kGigE, serial);
        if (!m_task || m_task->_ConnectCamera(0) != 0)
            return nullptr;
        QCameraTask* camera = m_task->_CameraTak();
        // The size is set before grabbing, since GenICam cameras commonly lock it during
        // acquisition. The default 64 x 48 in Mono8 is 3072 bytes a frame, the number behind the
        // size checks below.
        camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), width);
        camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), height);
        camera->SetEnumerationNodePropertyValue(QStringLiteral("TriggerSource"), 1);
        // With the trigger on, a frame comes only when trigger asks for one, so the tests can
        // count on exact frame numbers starting at 1. The tests of fast streams set this back to
        // 0.
        camera->SetEnumerationNodePropertyValue(QStringLiteral("TriggerMode"), 1);
        camera->SetDisplayWnd(kWindow, 200, 100);
        camera->RenderManager()->SetDisplayRectWaitMs(0);
        return camera;
    }
    // One frame; returns when the task has received it.
    static bool trigger(QCameraTask* camera)
    {
        // The count has to be read before the command goes out. Read afterwards, it could already
        // include the new frame, and the wait would run into its 20 second limit.
        const unsigned before = camera->GetRecvFrameNum();
        return camera->SetCommandNodePropertyValue(QStringLiteral("TriggerSoftware"))
            && TestWait::until(
                [&] { return camera->GetRecvFrameNum() > before; }, 20000, TestWait::WithoutEvents);
    }
    // One frame of a capture; returns when the save loop has taken it.
    static bool captureFrame(QCameraTask* camera, unsigned taken)
    {
        if (!trigger(camera))
            return false;
        // The count covers every frame the save loop has taken, not only those written: with a
        // span of 3, frames 1 and 2 raise it without leaving a file. Pass the running total of the
        // capture, not 1 for each call.
        return TestWait::until(
            [&] {
                _FRAME_BUF_INFO_ info;
                camera->GetBufferUsedInfo(info);
                return info.nTakenCount >= taken;
            },
            20000, TestWait::WithoutEvents);
    }
    // A frame that the task holds as its latest, ready for a snapshot.
    static bool latestFrame(QCameraTask* camera, unsigned frameNumber)
    {
        if (!trigger(camera))
            return false;
        // Being received is not enough, since the frame's number and its copied pixels may follow
        // later, so both are polled. The number must match exactly: call this with consecutive
        // numbers, 1 for the first frame after the start.
        return TestWait::until(
            [&] {
                _LUMO_FRAME_INFO_ info {};
                return camera->GetFrameInfo(info) && info.nFrameNum == frameNumber
                    && !camera->CopyCurrentFrame().isEmpty();
            },
            20000, TestWait::WithoutEvents);
    }
    // Asks the camera for its folder name on each call, so it must not be used once m_task has
    // been reset.
    QString folder() const { return m_out + QLatin1Char('/') + m_task->_CameraTak()->SaveFolderName(); }
    // A folder that does not exist gives an empty list, just like an empty one. The order is that
    // of text, so Image_12 comes before Image_3; tests that reach two-digit frame numbers must
    // sort again or compare only the number of files.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }

    // Declared first and so destroyed last: the folder outlives the task that writes into it.
    TempDataRoot m_root;
    // Fetched anew in every SetUp, because TearDown releases the instance and leaves this pointer
    // stale.
    QLocalCfg* m_cfg = nullptr;
    QString m_out;
    std::unique_ptr<QCameraBasicTask> m_task;
    static long s_nextId;
};
// Counts on across all tests of the process, so that no two tasks share an id; stop notices carry
// this id as lCameraID.
long CameraSave::s_nextId = 900;

} // namespace

// ---- capture modes ---------------------------------------------------------

TEST_F(CameraSave, FrameSpanWithFixedCountSavesEveryThirdFrameAndEndsAtTheThirtieth)
{
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    m_cfg->SetImgSaveSpanFrames(3);
    m_cfg->SetCheckImgSaveFixedFrames(true);
    // The fixed number counts saved images, not received frames: a span of 3 and 10 images make
    // the capture end at frame 3 x 10 = 30.
    m_cfg->SetImgSaveFixedFramesNum(10);
    StopNotices notices;
    // The capture is switched on before grabbing starts, so that frame 1 is already part of it and
    // frame numbers and taken counts run in step.
    ASSERT_EQ(camera->SetImgSave(true), 0);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    for (unsigned n = 1; n <= 30; ++n)
        ASSERT_TRUE(captureFrame(camera, n)) << n;
    ASSERT_TRUE(TestWait::until([&] { return !notices.stops.empty(); }, 10000));
    EXPECT_FALSE(camera->IsCapturing());
    // Frames after the end are not saved.
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(trigger(camera));
    // No event marks a file that is not written, so a short pause gives an unwanted image the time
    // to appear.
    QThread::msleep(20);
    QStringList expected;
    for (unsigned n = 3; n <= 30; n += 3)
        expected << QStringLiteral("Image_%1_w64_h48_pMono8.raw").arg(n);
    QStringList got = files();
    // Sorts by number instead of text: mid(6) drops "Image_" and the section up to the next
    // underscore is the frame number, so Image_12_w64_h48_pMono8.raw gives 12 and follows 9.
    std::sort(got.begin(), got.end(), [](const QString& a, const QString& b) {
        return a.mid(6).section('_', 0, 0).toInt() < b.mid(6).section('_', 0, 0).toInt();
    });
    EXPECT_EQ(got, expected);
    // A raw file holds the pixels and no header, one byte each in Mono8, so its size is exactly
    // width times height.
    EXPECT_EQ(QFileInfo(folder() + "/" + expected.first()).size(), 64 * 48);
    // The three frames sent after the end must not bring a second notice.
    ASSERT_EQ(notices.stops.size(), 1u);
    EXPECT_TRUE(notices.stops[0].bShowImg);
    EXPECT_FALSE(notices.stops[0].bFromReading);
    EXPECT_EQ(notices.stops[0].nErrorCode, 0);
    EXPECT_EQ(notices.stops[0].lCameraID, m_task->_GetCameraBasicTaskID());
    // Switching the capture off returns the number of images and clears it, which is why the next
    // line reads 0. Reading GetCapturedImages first and then switching off would give other
    // results.
    EXPECT_EQ(camera->SetImgSave(false), 10);
    EXPECT_EQ(camera->GetCapturedImages(), 0);
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraSave, SpanBelowOneSavesEveryFrame)
{
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    // Zero would make no sense as a distance between images; it acts like 1, so the four frames
    // give four files.
    m_cfg->SetImgSaveSpanFrames(0);
    ASSERT_EQ(camera->SetImgSave(true), 0);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    for (unsigned n = 1; n <= 4; ++n)
        ASSERT_TRUE(captureFrame(camera, n));
    ASSERT_TRUE(TestWait::until([&] { return files().size() == 4; }, 20000, TestWait::WithoutEvents))
        << files().join(",").toStdString();
    // No fixed number is set here, so the capture runs on until it is switched off, which then
    // returns the four images.
    EXPECT_TRUE(camera->IsCapturing());
    EXPECT_EQ(camera->SetImgSave(false), 4);
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

namespace {
// A case pairs the clock at each frame with the frames that must end up on disk. The numbers in
// saved count from 1, so a 3 there means the third entry of frameTimes.
struct TimeCase {
    const char* name;
    int spanUnit; // 1 s; 0 gives a span of 0 ms
    std::vector<qint64> frameTimes; // ms after the first record
    std::vector<unsigned> saved; // frame numbers written
    bool ends; // the fixed time ends the capture
};
} // namespace

TEST_F(CameraSave, TimeSpanSavesOnTheGridAndEndsAtTheFixedTime)
{
    const TimeCase cases[] = {
        // Span 1 s, fixed 2 s: images at 1 s and 2 s (grid from the start,
        // not from the late frame at 1300), then the capture ends.
        { "grid", 1, { 0, 999, 1300, 1600, 2000 }, { 3, 5 }, true },
        // A unit outside 1..3 gives 0 ms: every frame is saved, no end.
        { "zero span", 7, { 0, 0, 5 }, { 1, 2, 3 }, false },
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_clockMs = 1700000000000LL;
        // The clock is replaced before the camera is opened and the capture switched on, so the
        // start of the time grid is taken from the set value and not from real time.
        VeskSaveTools::SetClockFunc(&fakeNow);
        QCameraTask* camera = open("VKGM0001");
        ASSERT_NE(camera, nullptr);
        m_cfg->SetImgSaveMode(1);
        m_cfg->SetImgSaveSpanTime(1);
        m_cfg->SetImgSaveSpanTimeUnit(c.spanUnit);
        m_cfg->SetCheckImgSaveFixedTimes(true);
        m_cfg->SetImgSaveFixedTimeNum(2);
        m_cfg->SetImgSaveFixedTimeUnit(1);
        // Made anew for each case, so that the first entry in stops belongs to this case and not
        // to the one before.
        StopNotices notices;
        ASSERT_EQ(camera->SetImgSave(true), 0);
        ASSERT_EQ(camera->StartGrabbing(), 0u);
        const qint64 start = g_clockMs;
        unsigned taken = 0;
        // In the grid case 0 and 999 are too early, 1300 has passed the 1000 ms mark and is saved,
        // 1600 reaches no new mark and 2000 reaches the next. Counted from the late image instead,
        // the next one would be due at 2300 and frame 5 would be missing.
        for (qint64 t : c.frameTimes) {
            // The clock moves before the trigger and then stands still until the save loop has
            // taken the frame. Moving it earlier would judge a frame by the time of the next one.
            g_clockMs = start + t;
            ASSERT_TRUE(captureFrame(camera, ++taken)) << t;
        }
        QStringList expected;
        for (unsigned n : c.saved)
            expected << QStringLiteral("Image_%1_w64_h48_pMono8.raw").arg(n);
        EXPECT_EQ(files(), expected);
        if (c.ends) {
            ASSERT_TRUE(TestWait::until([&] { return !notices.stops.empty(); }, 10000));
            EXPECT_TRUE(notices.stops[0].bShowImg);
            EXPECT_EQ(notices.stops[0].nErrorCode, 0);
            EXPECT_FALSE(camera->IsCapturing());
        } else {
            EXPECT_TRUE(camera->IsCapturing());
        }
        camera->SetImgSave(false);
        EXPECT_EQ(camera->StopGrabbing(), 0u);
        // The task ends before its folder is removed, so that nothing can write into it meanwhile.
        // The folder has to be emptied because the next case starts at frame 1 again and uses the
        // same file names.
        m_task.reset();
        QDir(m_out).removeRecursively();
        QDir().mkpath(m_out);
    }
}

// ---- file names ------------------------------------------------------------

TEST_F(CameraSave, TimeNamesWithinOneMillisecondGetSuffixes)
{
    // The time is given in local time and fakeNow turns it back into local time, so the expected
    // digits are the same in every time zone.
    g_clockMs = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89)).toMSecsSinceEpoch();
    VeskSaveTools::SetClockFunc(&fakeNow);
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    m_cfg->SetImgSaveFileNameIndexType(0);
    m_cfg->SetImgSaveFormat(kBmp);
    ASSERT_EQ(camera->SetImgSave(true), 0);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    // All three frames carry the same millisecond: the first gets the plain name, the second _1
    // and the third _2.
    for (unsigned n = 1; n <= 3; ++n)
        ASSERT_TRUE(captureFrame(camera, n));
    // One millisecond later the name is free again, so the fourth image carries no suffix. The
    // clock may move only now, after the third frame has been taken.
    g_clockMs += 1;
    ASSERT_TRUE(captureFrame(camera, 4));
    ASSERT_TRUE(TestWait::until([&] { return files().size() == 4; }, 20000, TestWait::WithoutEvents));
    // In text order the dot comes before the underscore, so the plain name stands ahead of its
    // suffixed followers.
    EXPECT_EQ(files(),
        QStringList({ "Image_20260304050607089.bmp", "Image_20260304050607089_1.bmp",
            "Image_20260304050607089_2.bmp", "Image_20260304050607090.bmp" }));
    camera->SetImgSave(false);
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraSave, HostTimeStampNamesHaveSixteenDigits)
{
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    m_cfg->SetImgSaveFileNameIndexType(2);
    m_cfg->SetImgSavePreFileName(QStringLiteral("T"));
    m_cfg->SetImgSaveFormat(kPng);
    ASSERT_EQ(camera->SetImgSave(true), 0);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(captureFrame(camera, 1));
    ASSERT_TRUE(TestWait::until([&] { return files().size() == 1; }, 20000, TestWait::WithoutEvents));
    // Only one frame was triggered, so the latest frame information must belong to the one saved
    // file.
    _LUMO_FRAME_INFO_ info {};
    ASSERT_TRUE(camera->GetFrameInfo(info));
    const QString name = files().first();
    // Decimal, filled with zeros on the left: a stamp of 123 would give T0000000000000123.png.
    // Equal lengths keep the files in time order when sorted by name. The set prefix takes the
    // place of "Image_".
    EXPECT_EQ(name, QStringLiteral("T%1.png").arg(quint64(info.nHostTimeStamp), 16, 10, QLatin1Char('0')));
    camera->SetImgSave(false);
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraSave, DeviceNamesNeverLeaveTheOutputFolder)
{
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    // A name with steps upwards, both kinds of slash and two control characters, all of which
    // would change a path if used as they stand.
    camera->SetSaveImgFileName(QStringLiteral("../../VK/..\\x\x01\ny+S1"));
    ASSERT_EQ(camera->SetImgSave(true), 0);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(captureFrame(camera, 1));
    ASSERT_TRUE(TestWait::until([&] { return files().size() == 1; }, 20000, TestWait::WithoutEvents));
    // Exactly one folder may appear, directly in the output folder. Had a slash survived, there
    // would be nested folders or one somewhere else.
    EXPECT_EQ(
        QDir(m_out).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList { camera->SaveFolderName() });
    // The root is one step above the output folder, so a single surviving step upwards would leave
    // an entry with VK here.
    EXPECT_EQ(QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).filter("VK").size(), 0);
    camera->SetImgSave(false);
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST(SaveTools, SafePathPartKeepsOrdinaryNamesAndBreaksPaths)
{
    // A pair of dots, a slash of either kind and a control character each become one underscore:
    // "../x" turns into one for the dots and one for the slash. In "..." the first two dots are
    // replaced and the third may stay. A lone dot and an empty name become an underscore too, so a
    // path part is never empty.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "VK-GM2448+VKGM0001", "VK-GM2448+VKGM0001" },
        { "Model A+SN 1", "Model A+SN 1" },
        { "../x", "__x" },
        { "a/b\\c", "a_b_c" },
        { "...", "_." },
        { "..", "_" },
        { ".", "_" },
        { "", "_" },
        { "a\tb\x7f", "a_b_" },
    };
    for (const auto& c : cases) {
        const QString got = VeskSaveTools::SafePathPart(QString::fromUtf8(c.in));
        EXPECT_EQ(got, QString::fromUtf8(c.out)) << c.in;
        // Checked apart from the table, so that a wrong expected value in a new row cannot let a
        // step upwards or a slash through.
        EXPECT_FALSE(got.contains("..") || got.contains('/'));
    }
    // Letters outside ASCII are kept, so the replacement must not work on single UTF-8 bytes.
    EXPECT_EQ(VeskSaveTools::SafePathPart(QString::fromUtf8("相机+1")), QString::fromUtf8("相机+1"));
}

TEST(SaveTools, NamesAndUnits)
{
    // Only the ending of the file goes; the dot in the folder name b.c stays. Without a dot the
    // path comes back whole.
    EXPECT_EQ(VeskSaveTools::PathUpToDot("/a/b.c/Image_1.bmp"), QString("/a/b.c/Image_1"));
    EXPECT_EQ(VeskSaveTools::PathUpToDot("/a/b"), QString("/a/b"));
    EXPECT_EQ(QCameraTask::GetFileName("/x/y.raw"), QString("/x/y"));
    const struct {
        int format;
        const char* name;
    } formats[] = { { 0, "/d/M1+S2/Image_17.bmp" }, { 1, "/d/M1+S2/Image_17.jpg" },
        { 2, "/d/M1+S2/Image_17_w8_h2_pMono8.raw" }, { 3, "/d/M1+S2/Image_17.png" },
        { 4, "/d/M1+S2/Image_17.tif" }, { 9, "/d/M1+S2/Image_17_w8_h2_pMono8.raw" } };
    // Only raw names carry the size and pixel format, since a raw file has no header to hold them.
    // An unknown format such as 9 is named like a raw one.
    for (const auto& f : formats)
        EXPECT_EQ(VeskSaveTools::ImageFileName("/d/M1+S2", "Image_", "17", f.format, "_w8_h2_pMono8"),
            QString(f.name));
    // Unit 1 is seconds, 2 minutes and 3 hours, so 2 gives 2 x 1000, 2 x 60000 and 2 x 3600000 ms.
    // Any other unit gives 0, which the time span test relies on for its zero span.
    EXPECT_EQ(VeskSaveTools::UnitMs(2, 1), 2000);
    EXPECT_EQ(VeskSaveTools::UnitMs(2, 2), 120000);
    EXPECT_EQ(VeskSaveTools::UnitMs(2, 3), 7200000);
    EXPECT_EQ(VeskSaveTools::UnitMs(2, 0), 0);
    EXPECT_EQ(VeskSaveTools::UnitMs(2, 4), 0);
}

// ---- memory and disk limits ------------------------------------------------

TEST(SaveTools, MemoryTextsAndTheQueueRule)
{
    // Units count in steps of 1024, in capitals or small letters, with or without blanks; a bare
    // number is bytes. A text without a number gives -1, so that it cannot be mistaken for zero
    // bytes of memory.
    const struct {
        const char* text;
        qint64 bytes;
    } texts[] = {
        { "12 GB", 12LL << 30 },
        { "800mb", 800LL << 20 },
        { " 5 KB", 5120 },
        { "17B", 17 },
        { "1024", 1024 },
        { "GB", -1 },
        { "lots", -1 },
    };
    for (const auto& t : texts)
        EXPECT_EQ(VeskSaveTools::MemoryBytes(t.text), t.bytes) << t.text;
    const qint64 mib = 1 << 20;
    EXPECT_TRUE(VeskSaveTools::QueueFitsMemory(10 * mib, 1000 * mib, 4000 * mib));
    EXPECT_FALSE(VeskSaveTools::QueueFitsMemory(900 * mib, 1000 * mib, 4000 * mib)); // 90 % of available
    // The queue takes only about 9 percent of what is available, so the share is not the reason
    // here: 110 - 10 leaves exactly 100 MiB, and the limit itself already counts as too little.
    EXPECT_FALSE(VeskSaveTools::QueueFitsMemory(10 * mib, 110 * mib, 4000 * mib)); // 100 MiB must stay free
    // More is available than the total, which no real system reports, so that only the rule about
    // the total can refuse: 2 x 300 is 600 and just over 599.
    EXPECT_FALSE(VeskSaveTools::QueueFitsMemory(300 * mib, 4000 * mib, 599 * mib)); // half the total
    EXPECT_FALSE(VeskSaveTools::QueueFitsMemory(10, -1, -1)); // unreadable texts
}

TEST_F(CameraSave, RefusedQueueStopsOnceAndQueuesNothingUntilTheNextStart)
{
    std::atomic<bool> tight { true };
    // The hook is asked for the total with true and for the available memory with false. At 100 MB
    // any queue would leave less than the 100 MiB that must stay free, however large the total is.
    VeskSaveTools::SetMemoryTextFunc([&](bool total) {
        return total ? QStringLiteral("64 GB") : (tight ? QStringLiteral("100 MB") : QStringLiteral("32 GB"));
    });
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    StopNotices notices;
    ASSERT_EQ(camera->SetImgSave(true), 0);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    // Uses trigger and not captureFrame: refused frames are never queued, so waiting for the save
    // loop to take them would time out.
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(trigger(camera));
    ASSERT_TRUE(TestWait::until([&] { return !notices.stops.empty(); }, 10000));
    QThread::msleep(20);
    // Delivers a second notice if one is still waiting, so that the count of one below means
    // something.
    QCoreApplication::processEvents();
    ASSERT_EQ(notices.stops.size(), 1u);
    // The status of a refusal for lack of memory; a full disk reports 0x70000019 instead.
    EXPECT_EQ(notices.stops[0].nErrorCode, 0x7000001c);
    EXPECT_FALSE(notices.stops[0].bShowImg);
    EXPECT_FALSE(notices.stops[0].bFromReading);
    EXPECT_TRUE(files().isEmpty());
    // Memory is back, but the refusal holds until the capture starts again.
    tight = false;
    ASSERT_TRUE(trigger(camera));
    QThread::msleep(20);
    EXPECT_TRUE(files().isEmpty());
    // Switching off and on again is what lifts the refusal; grabbing goes on all the while.
    camera->SetImgSave(false);
    ASSERT_EQ(camera->SetImgSave(true), 0);
    ASSERT_TRUE(captureFrame(camera, 1));
    ASSERT_TRUE(TestWait::until([&] { return files().size() == 1; }, 20000, TestWait::WithoutEvents));
    camera->SetImgSave(false);
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraSave, FirstFrameOfACaptureDoesNotWaitForTheMemoryQuery)
{
    // Asking the system for its memory runs helper processes; the capture
    // asks when it starts, on the caller's thread, and its first frame uses
    // those figures instead of stalling the frame processing.
    std::atomic<int> onGui { 0 }, elsewhere { 0 };
    // Counts the queries by the thread they come from. The counters are atomic because the hook
    // may be called from more than one thread.
    VeskSaveTools::SetMemoryTextFunc([&](bool total) {
        (QThread::currentThread() == QCoreApplication::instance()->thread() ? onGui : elsewhere)++;
        return total ? QStringLiteral("64 GB") : QStringLiteral("32 GB");
    });
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->SetImgSave(true), 0);
    // Two queries, one for the total and one for the available memory, both already made before
    // grabbing starts.
    EXPECT_EQ(onGui.load(), 2);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(captureFrame(camera, 1));
    ASSERT_TRUE(TestWait::until([&] { return files().size() == 1; }, 20000, TestWait::WithoutEvents));
    // Checked only once the file is there, so the whole way of the first frame from queue to disk
    // lies behind it.
    EXPECT_EQ(elsewhere.load(), 0);
    camera->SetImgSave(false);
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraSave, FullDiskEndsTheCaptureAndTheFolderItselfIsMeasured)
{
    std::mutex mutex;
    QStringList asked;
    // The hook may run on another thread than the test, hence the lock around the list.
    VeskSaveTools::SetFreeSpaceFunc([&](const QString& path) {
        std::lock_guard<std::mutex> lock(mutex);
        asked << path;
        return qint64(1000); // below twice 64 x 48 x 4
    });
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    StopNotices notices;
    ASSERT_EQ(camera->SetImgSave(true), 0);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    // Two full frames at four bytes a pixel would be 2 x 64 x 48 x 4 = 24576 bytes; the 1000 bytes
    // reported fall well short, so this one frame ends the capture.
    ASSERT_TRUE(trigger(camera));
    ASSERT_TRUE(TestWait::until([&] { return !notices.stops.empty(); }, 10000));
    EXPECT_EQ(notices.stops[0].nErrorCode, 0x70000019);
    EXPECT_FALSE(notices.stops[0].bShowImg);
    EXPECT_FALSE(camera->IsCapturing());
    EXPECT_TRUE(files().isEmpty());
    {
        // The camera is still grabbing here, so reading the list needs the lock as well.
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_FALSE(asked.isEmpty());
        // Compared as folders and not as text, so that a different spelling such as a trailing
        // slash does not matter.
        EXPECT_EQ(QDir(asked.first()), QDir(m_out));
    }
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraSave, ARawCaptureAsksForFreeSpaceSeldomAndMakesItsFolderAgain)
{
    // Every frame of a raw capture is checked against the free space, but
    // the file system is asked far less often than twice a frame; a folder
    // removed while the capture runs is made again by the next image.
    std::atomic<int> asked { 0 };
    // Reports 1 TiB, far more than any image here needs, so the number of questions is all that is
    // tested.
    VeskSaveTools::SetFreeSpaceFunc([&](const QString&) {
        ++asked;
        return qint64(1) << 40;
    });
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    StopNotices notices;
    ASSERT_EQ(camera->SetImgSave(true), 0);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    constexpr unsigned kFrames = 40;
    for (unsigned n = 1; n <= kFrames; ++n)
        ASSERT_TRUE(captureFrame(camera, n)) << n;
    // All 40 files must be on disk before the folder is removed below; an image still on its way
    // would otherwise make the folder again and spoil the count of one.
    ASSERT_TRUE(TestWait::until([&] { return unsigned(files().size()) == kFrames; }, 20000));
    EXPECT_LT(asked.load(), int(kFrames)) << "two questions a frame would be " << 2 * kFrames;

    ASSERT_TRUE(QDir(folder()).removeRecursively());
    ASSERT_TRUE(captureFrame(camera, kFrames + 1));
    // The 40 earlier images went with the folder, so a single file proves that the folder was made
    // again for frame 41.
    ASSERT_TRUE(TestWait::until([&] { return files().size() == 1; }, 20000));
    EXPECT_TRUE(camera->IsCapturing());
    EXPECT_EQ(QFileInfo(folder() + "/" + files().first()).size(), 64 * 48);
    // Brings in any waiting stop notice first; without it the empty list would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(notices.stops.empty());
    camera->SetImgSave(false);
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST(SaveTools, FreeSpaceOfMissingFoldersAndFailedQueries)
{
    TempDataRoot root;
    // A folder still to be made is measured at its nearest existing parent.
    EXPECT_GT(VeskSaveTools::FreeSpace(root.filePath("a/b/c/file.raw")), 0);
    EXPECT_FALSE(VeskSaveTools::IsDiskFull(root.filePath("a/b"), 1));
    // 2 to the power of 62 bytes is beyond any real disk, so this holds on every machine.
    EXPECT_TRUE(VeskSaveTools::IsDiskFull(root.path(), qint64(1) << 62));
    // Nothing can be asked: writing blind is refused.
    VeskSaveTools::SetFreeSpaceFunc([](const QString&) { return qint64(-1); });
    // A free space of -1 means unknown and counts as full.
    EXPECT_TRUE(VeskSaveTools::IsDiskFull(root.path(), 1));
    VeskSaveTools::SetFreeSpaceFunc(nullptr);
    EXPECT_TRUE(VeskSaveTools::IsDiskFull(QString(), 1));
}

TEST_F(CameraSave, OverlongPathEndsTheCaptureAfterCountingTheImage)
{
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    // The prefix is filled up so that folder and prefix together have 300 characters, however long
    // the temporary root's own path is.
    m_cfg->SetImgSavePreFileName(QString(300 - m_out.size(), QLatin1Char('p')));
    StopNotices notices;
    ASSERT_EQ(camera->SetImgSave(true), 0);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(trigger(camera));
    ASSERT_TRUE(TestWait::until([&] { return !notices.stops.empty(); }, 10000));
    EXPECT_EQ(notices.stops[0].nErrorCode, 0x7000001f);
    // The image is counted before its path is checked, so the counter reads 1 although no file
    // exists. The counter therefore tells attempts, not files.
    EXPECT_EQ(camera->GetCapturedImages(), 1);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

// ---- written files ---------------------------------------------------------

TEST(SaveTools, EveryFailedWriteIsRemoved)
{
    TempDataRoot root;
    const QString path = root.filePath("img.bmp");
    // The file stays only when the writer reported success and left more than a stub. With 31
    // bytes the size overrules the reported success; with 2000 bytes and a failure the result
    // overrules the size.
    const struct {
        int leftBytes; // -1: no file
        int result;
        int code;
        bool stays;
    } cases[] = {
        { 2000, 0, 0, true },
        { 31, 0, 0x70000019, false }, // success, but too small to be an image
        { -1, 0, 0x70000019, false },
        { 2000, 0x10000001, 0x70000019, false }, // a large leftover of a failure goes too
        { 500, 0x10000001, 0x70000019, false },
    };
    for (const auto& c : cases) {
        // Clears what the case before may have left, so that the case without a file really starts
        // without one.
        QFile::remove(path);
        if (c.leftBytes >= 0) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(c.leftBytes, 'x'));
        }
        EXPECT_EQ(VeskSaveTools::CheckWrittenFile(path, c.result), c.code) << c.leftBytes;
        EXPECT_EQ(QFileInfo::exists(path), c.stays) << c.leftBytes;
    }
    // What cannot be removed is reported as such.
    const QString stuck = root.filePath("stuck.bmp");
    // A folder with something in it takes the place of the file: removing it as a file fails,
    // which gives the status its own test needs without changing any permissions.
    ASSERT_TRUE(QDir().mkpath(stuck + "/inner"));
    EXPECT_EQ(VeskSaveTools::CheckWrittenFile(stuck, 0x10000001), 0x7000001d);
    // A block that cannot be opened, logged with its path and the system's
    // reason.
    const char data[4] = { 1, 2, 3, 4 };
    {
        LogKeeper log;
        // The parent folder is missing and SaveFileToLocal does not make it; making folders is up
        // to the caller.
        EXPECT_EQ(VeskSaveTools::SaveFileToLocal(root.filePath("none/x.raw"), data, 4), 0x70000019);
        EXPECT_TRUE(LogKeeper::lines().contains(
            QStringLiteral("\"%1\" cannot be opened for writing: No such file or directory")
                .arg(root.filePath("none/x.raw"))))
            << LogKeeper::lines().join('\n').toStdString();
    }
    EXPECT_EQ(VeskSaveTools::SaveFileToLocal(root.filePath("x.raw"), data, 4), 0);
    EXPECT_EQ(readAll(root.filePath("x.raw")), QByteArray(data, 4));
}

// ---- folders that take no file ----------------------------------------------

// A folder that cannot take a file is refused before capture, recording or a
// snapshot starts, with the status that fits what the system says and the
// system's own reason logged with the folder: a read-only disk is no missing
// permission (a root user read that he had none).
TEST_F(CameraSave, FoldersThatTakeNoFileAreToldByTheSystemsReason)
{
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    // A snapshot needs a frame. With one at hand, the refusals below can come only from the
    // folder.
    ASSERT_TRUE(latestFrame(camera, 1));
    // A plain file where a folder should be, as a removed disk can leave.
    QFile plain(m_root.filePath(QStringLiteral("plain")));
    // Only its presence matters: a path that goes on below a plain file makes the system answer
    // "Not a directory".
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    struct Case {
        const char* name;
        QString folder;
        int error; // what the system says about the folder; 0: ask it
        unsigned status;
        const char* reason;
    };
    // Only a refused permission gets a status of its own; the other three share 0x70000019 and
    // differ just in the logged reason.
    const Case cases[] = {
        { "read-only file system", m_root.filePath(QStringLiteral("ro")), EROFS, 0x70000019u,
            "Read-only file system" },
        { "permission refused", m_root.filePath(QStringLiteral("locked")), EACCES, 0x7000001Eu,
            "Permission denied" },
        { "no such folder", m_root.filePath(QStringLiteral("gone/Data")), 0, 0x70000019u,
            "No such file or directory" },
        { "a file on the way", m_root.filePath(QStringLiteral("plain/Data")), 0, 0x70000019u,
            "Not a directory" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the system would say about the folder, without a read-only
        // disk to hand: the probe answers for it.
        if (c.error) {
            // The folder is really made, so nothing but the probe's answer can be the reason for
            // the refusal.
            ASSERT_TRUE(QDir().mkpath(c.folder));
            // Copied, so that the hook holds the number itself and not a reference into the loop.
            const int error = c.error;
            VeskSaveTools::SetFolderProbeFunc([error](const QString&) { return error; });
        } else {
            VeskSaveTools::SetFolderProbeFunc(nullptr);
        }
        m_cfg->SetDataOutputFolder(c.folder);
        // Not const, because SaveCurrentFrame takes the path by reference and may write the final
        // name back into it.
        QString snapshot = c.folder + QStringLiteral("/Image_1.raw");
        const struct {
            const char* what;
            std::function<int()> start;
        } starts[] = {
            { "capture", [&] { return camera->SetImgSave(true); } },
            { "recording",
                [&] { return camera->StartRecord(c.folder + QStringLiteral("/Video_1.avi"), 0); } },
            { "snapshot", [&] { return camera->SaveCurrentFrame(snapshot, kRaw, true); } },
        };
        for (const auto& start : starts) {
            SCOPED_TRACE(start.what);
            LogKeeper log;
            EXPECT_EQ(unsigned(start.start()), c.status);
            const QString told = QStringLiteral("The folder \"%1\" cannot take a new file: %2")
                                     .arg(c.folder, QLatin1String(c.reason));
            EXPECT_TRUE(LogKeeper::lines().contains(told)) << LogKeeper::lines().join('\n').toStdString();
        }
        EXPECT_FALSE(camera->IsCapturing());
        EXPECT_FALSE(camera->IsRecording());
        // A refused start must leave nothing behind: either the folder was never made or it is
        // still empty.
        EXPECT_TRUE(!QDir(c.folder).exists()
            || QDir(c.folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
    // TearDown does not reset this hook, so the test does it itself before others run.
    VeskSaveTools::SetFolderProbeFunc(nullptr);
    // A folder that takes files starts all three again.
    m_cfg->SetDataOutputFolder(m_out);
    EXPECT_EQ(camera->SetImgSave(true), 0);
    EXPECT_TRUE(camera->IsCapturing());
    camera->SetImgSave(false);
}

// ---- snapshots -------------------------------------------------------------

TEST_F(CameraSave, SnapshotBeforeTheFirstFrameWritesNothing)
{
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    QString path = m_out + "/first.bmp";
    // The camera is connected but not grabbing, so there is no frame: this status is about the
    // missing frame and not about the folder.
    EXPECT_EQ(camera->SaveCurrentFrame(path, kBmp, true), 0x70000018);
    EXPECT_EQ(camera->RGBExport(m_out + "/first.csv"), 0x70000018);
    EXPECT_TRUE(QDir(m_out).entryList(QDir::Files).isEmpty());
}

TEST_F(CameraSave, LosslessSnapshotsReadBackPixelForPixel)
{
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(latestFrame(camera, 1));
    // The copy holds more than the image, such as the frame information behind it, so only the
    // first 3072 bytes are compared.
    const QByteArray pixels = camera->CopyCurrentFrame().left(64 * 48);
    ASSERT_EQ(pixels.size(), 64 * 48);
    const struct {
        int type;
        const char* name;
        bool qtReadable;
    } formats[] = { { kBmp, "s.bmp", true }, { kPng, "s.png", true }, { kTiff, "s.tif", false },
        { kRaw, "s.raw", false } };
    QDataProcessManager decoder(-77);
    decoder.CreateHandle();
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        QString path = m_out + "/" + f.name;
        ASSERT_EQ(camera->SaveCurrentFrame(path, f.type, true), 0);
        if (f.type == kRaw) {
            // Without a header the file must equal the pixels byte for byte, and the decoder has
            // nothing to read a size from.
            EXPECT_EQ(readAll(path), pixels);
            continue;
        }
        // The decoder gets a pointer into this array, so the array must live until DecodeFromFile
        // has returned.
        QByteArray utf8 = path.toUtf8();
        // Room for four bytes a pixel, more than Mono8 needs, so that an unexpected colour result
        // fails on its pixel type and not on the buffer size.
        std::vector<unsigned char> decoded(64 * 48 * 4);
        _VESK_DECODE_FROM_FILE_PARAM_EX_ param {};
        param.pcImagePath = utf8.data();
        param.pDstBuffer = decoded.data();
        param.nDstBufferSize = unsigned(decoded.size());
        ASSERT_EQ(decoder.DecodeFromFile(param), 0u);
        ASSERT_EQ(param.nWidth, 64u);
        ASSERT_EQ(param.nHeight, 48u);
        ASSERT_EQ(param.enPixelType, int(VESK_PIXEL_TYPE_Mono8));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(decoded.data()), 64 * 48), pixels);
        if (f.qtReadable) {
            // Reads the file a second time through Qt, so that an error shared by the program's
            // own writer and reader shows up. TIFF is left out, as Qt reads it only with an extra
            // plug-in.
            const QImage image = QImage(path).convertToFormat(QImage::Format_Grayscale8);
            ASSERT_EQ(image.width(), 64);
            // Row by row, because QImage may pad its lines while the frame has none: row 2 starts
            // at byte 128 of the pixels.
            for (int y = 0; y < 48; ++y)
                ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(image.constScanLine(y)), 64),
                    pixels.mid(y * 64, 64))
                    << y;
        }
    }
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraSave, SnapshotPutsTheFrameNumberIntoThePath)
{
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    for (unsigned n = 1; n <= 3; ++n)
        ASSERT_TRUE(latestFrame(camera, n));
    QString path = m_out + "/Image_%1.bmp";
    // The frame number takes the place of %1 and the finished path is written back, so the caller
    // learns the real name: after three frames it is Image_3.bmp.
    ASSERT_EQ(camera->SaveCurrentFrame(path, kBmp, true), 0);
    EXPECT_EQ(path, m_out + "/Image_3.bmp");
    // A bitmap holds at least the 3072 pixel bytes plus its headers.
    EXPECT_TRUE(QFileInfo(path).size() > 64 * 48);
    // By time stamp the path is used as it stands.
    m_cfg->SetImgSaveFileNameIndexType(0);
    path = m_out + "/Plain_%1.bmp";
    ASSERT_EQ(camera->SaveCurrentFrame(path, kBmp, true), 0);
    EXPECT_EQ(path, m_out + "/Plain_%1.bmp");
    EXPECT_TRUE(QFileInfo::exists(path));
    // Refusals write nothing.
    // A folder that does not exist is no missing permission.
    QString missing = m_root.filePath("no/such/folder/x.bmp");
    EXPECT_EQ(camera->SaveCurrentFrame(missing, kBmp, true), 0x70000019);
    QString longPath = m_out + "/" + QString(300, 'l') + ".bmp";
    EXPECT_EQ(camera->SaveCurrentFrame(longPath, kBmp, true), 0x7000001f);
    VeskSaveTools::SetFreeSpaceFunc([](const QString&) { return qint64(10); });
    QString full = m_out + "/full.bmp";
    EXPECT_EQ(camera->SaveCurrentFrame(full, kBmp, true), 0x70000019);
    EXPECT_FALSE(QFileInfo::exists(full));
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

namespace {
// The virtual compressed camera sends whole JPEG files in JPEG mode.
QCameraTask* jpegMode(QCameraTask* camera)
{
    // A null camera is passed on untouched, so that the caller's own check reports the failed
    // open.
    if (camera)
        camera->SetEnumerationNodePropertyValue(QStringLiteral("ImageCompressionMode"), 1);
    return camera;
}
} // namespace

TEST_F(CameraSave, JpegCameraSnapshotsAreTheCamerasBytesAndNothingElse)
{
    QCameraTask* camera = jpegMode(open("VKGJ0006", 96, 64));
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(latestFrame(camera, 1));
    // Makes sure that the switch to compressed frames took effect; the refusal below would mean
    // nothing for a plain image.
    ASSERT_EQ(camera->GetCurrentPixelType(), VeskPixel::Jpeg);
    QString bmp = m_out + "/j.bmp";
    // Compressed frames are not decoded for another format: the snapshot is refused and no file
    // appears.
    EXPECT_EQ(camera->SaveCurrentFrame(bmp, kBmp, true), 0x70000014);
    EXPECT_FALSE(QFileInfo::exists(bmp));
    QString jpg = m_out + "/j.jpg";
    ASSERT_EQ(camera->SaveCurrentFrame(jpg, kJpeg, true), 0);
    _LUMO_FRAME_INFO_ info {};
    ASSERT_TRUE(camera->GetFrameInfo(info));
    const QByteArray bytes = readAll(jpg);
    // The length comes from the frame information, since a compressed frame varies in size and
    // does not follow from 96 x 64.
    EXPECT_EQ(bytes, camera->CopyCurrentFrame().left(int(info.nFrameLen)));
    // FF D8 is the marker that begins every JPEG file.
    EXPECT_TRUE(bytes.startsWith("\xff\xd8"));
    EXPECT_EQ(QImage(jpg).size(), QSize(96, 64));
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraSave, JpegCameraCapturesOnlyAsJpeg)
{
    const struct {
        int format;
        int code;
    } cases[] = { { kBmp, 0x70000014 }, { kJpeg, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        QCameraTask* camera = jpegMode(open("VKGJ0006", 96, 64));
        ASSERT_NE(camera, nullptr);
        m_cfg->SetImgSaveFormat(c.format);
        StopNotices notices;
        // Switching on succeeds for both formats. The wrong one is only found out with the first
        // frame and told by a stop notice, unlike a snapshot, which returns its status at once.
        ASSERT_EQ(camera->SetImgSave(true), 0);
        ASSERT_EQ(camera->StartGrabbing(), 0u);
        ASSERT_TRUE(captureFrame(camera, 1));
        if (c.code) {
            ASSERT_TRUE(TestWait::until([&] { return !notices.stops.empty(); }, 10000));
            EXPECT_EQ(notices.stops[0].nErrorCode, c.code);
            EXPECT_TRUE(files().isEmpty());
        } else {
            ASSERT_TRUE(TestWait::until([&] { return files().size() == 1; }, 20000, TestWait::WithoutEvents));
            EXPECT_TRUE(readAll(folder() + "/" + files().first()).startsWith("\xff\xd8"));
        }
        camera->SetImgSave(false);
        EXPECT_EQ(camera->StopGrabbing(), 0u);
        m_task.reset();
    }
}

TEST_F(CameraSave, ThermalImagesComeWithGrayAndTemperatureFiles)
{
    QCameraTask* camera = open("VKTH0005", 64, 48);
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->IsTestTempDevice());
    m_cfg->SetImgSaveFormat(kBmp);
    ASSERT_EQ(camera->SetImgSave(true), 0);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(captureFrame(camera, 1));
    // One captured frame gives three files, so the wait is for all of them before the names are
    // compared.
    ASSERT_TRUE(TestWait::until([&] { return files().size() == 3; }, 20000, TestWait::WithoutEvents))
        << files().join(",").toStdString();
    EXPECT_EQ(files(), QStringList({ "Image_1.bmp", "Image_1_Gray.raw", "Image_1_Temp.raw" }));
    // The gray plane has two bytes a pixel, 6144 in all, and the temperature plane four, 12288 in
    // all.
    EXPECT_EQ(QFileInfo(folder() + "/Image_1_Gray.raw").size(), 64 * 48 * 2);
    EXPECT_EQ(QFileInfo(folder() + "/Image_1_Temp.raw").size(), 64 * 48 * 4);
    camera->SetImgSave(false);

    // A raw snapshot: the frame and the two planes of the frame copy.
    ASSERT_TRUE(TestWait::until(
        [&] { return !camera->CopyCurrentFrame().isEmpty(); }, 20000, TestWait::WithoutEvents));
    QString path = m_out + "/t.raw";
    ASSERT_EQ(camera->SaveCurrentFrame(path, kRaw, true), 0);
    // No frame has been triggered since the snapshot, so this copy is of the same frame that was
    // saved.
    const QByteArray copy = camera->CopyCurrentFrame();
    // The copy is laid out as frame buffer, frame information, gray plane and temperature plane.
    // The planes start behind the whole buffer, not behind the 3072 image bytes, and the
    // temperatures follow 6144 bytes after the gray values.
    const int planes = int(camera->GetFrameBufferLength() + sizeof(_LUMO_FRAME_INFO_));
    EXPECT_EQ(readAll(path), copy.left(64 * 48));
    EXPECT_EQ(readAll(m_out + "/t_Gray.raw"), copy.mid(planes, 64 * 48 * 2));
    EXPECT_EQ(readAll(m_out + "/t_Temp.raw"), copy.mid(planes + 64 * 48 * 2, 64 * 48 * 4));
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

// ---- RGB export, XML -------------------------------------------------------

TEST_F(CameraSave, RgbExportWritesTheLatestFrame)
{
    QCameraTask* camera = open("VKGM0001", 8, 2);
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(latestFrame(camera, 1));
    const QByteArray pixels = camera->CopyCurrentFrame().left(16);
    // The first line numbers the columns; it ends in a comma like every row, so each line has one
    // empty field at its end.
    QByteArray expected = "Coordinate,0,1,2,3,4,5,6,7,\n";
    for (int y = 0; y < 2; ++y) {
        expected += QByteArray::number(y) + ",";
        // The cast matters where char is signed: a pixel of 200 would otherwise be written as -56.
        for (int x = 0; x < 8; ++x)
            expected += QByteArray::number(static_cast<unsigned char>(pixels[y * 8 + x])) + ",";
        expected += "\n";
    }
    const QString path = m_out + "/rgb.csv";
    ASSERT_EQ(camera->RGBExport(path), 0);
    EXPECT_EQ(readAll(path), expected);
    EXPECT_EQ(camera->RGBExport(m_out + "/" + QString(300, 'r') + ".csv"), 0x7000001f);
    EXPECT_EQ(camera->RGBExport(m_root.filePath("none/rgb.csv")), 0x70000019);
    // No room left once written: the file goes.
    VeskSaveTools::SetFreeSpaceFunc([](const QString&) { return qint64(10); });
    // The ten bytes reported are too few even for this small table, so the export fails and no
    // partial table may stay behind.
    EXPECT_EQ(camera->RGBExport(m_out + "/full.csv"), 0x70000019);
    EXPECT_FALSE(QFileInfo::exists(m_out + "/full.csv"));
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraSave, ColourExportIsDemosaiced)
{
    QCameraTask* camera = open("VKGC0002", 8, 4);
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(latestFrame(camera, 1));
    ASSERT_EQ(camera->GetCurrentPixelType(), VeskPixel::BayerRG8);
    const QString path = m_out + "/colour.csv";
    ASSERT_EQ(camera->RGBExport(path), 0);
    // The text ends in a line break, so the split gives the header, four rows and an empty last
    // entry.
    const QList<QByteArray> lines = readAll(path).split('\n');
    ASSERT_GE(lines.size(), 5);
    const QList<QByteArray> fields = lines[1].split(',');
    ASSERT_EQ(fields.size(), 10); // row, eight pixels, the empty field after the last ","
    // A colour pixel is written as three values joined by dashes, so one field holds two dashes. A
    // raw Bayer value would hold none.
    EXPECT_EQ(fields[1].count('-'), 2);
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraSave, GenICamXmlIsSavedAsText)
{
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    const QString path = m_out + "/camera.xml";
    ASSERT_TRUE(camera->SaveGenICamXml(path));
    QDomDocument saved, own;
    ASSERT_TRUE(saved.setContent(readAll(path)));
    camera->GetXMLDomDocument(own);
    // Both documents are written out again with the same indentation, so the layout of the saved
    // file does not matter, only its content.
    EXPECT_EQ(saved.toString(2), own.toString(2));
    EXPECT_FALSE(camera->SaveGenICamXml(m_root.filePath("none/camera.xml")));
}

// ---- threads ---------------------------------------------------------------

TEST_F(CameraSave, SnapshotsAndExportsDuringAFastCapture)
{
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    // Lets the camera run freely again, undoing what open has set, so frames arrive while the test
    // thread saves.
    camera->SetEnumerationNodePropertyValue(QStringLiteral("TriggerMode"), 0);
    camera->SetBooleanNodePropertyValue(QStringLiteral("AcquisitionFrameRateEnable"), true);
    camera->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), 300);
    m_cfg->SetImgSaveFormat(kBmp);
    ASSERT_EQ(camera->SetImgSave(true), 0);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    int snapshots = 0;
    QElapsedTimer timer;
    timer.start();
    // Until both sides have done some work (sanitizer builds are slow).
    while (timer.elapsed() < 400 || snapshots < 5 || camera->GetCapturedImages() < 5) {
        // Ends the test with a failure instead of looping forever when one side makes no progress.
        ASSERT_LT(timer.elapsed(), 20000);
        // Snapshots and the table go into the output folder itself, not the camera's own folder,
        // so they are not counted among the captured files below.
        QString path = m_out + QStringLiteral("/snap_%1.png").arg(snapshots);
        if (camera->SaveCurrentFrame(path, kPng, false) == 0)
            ++snapshots;
        // The result is not looked at: the export is here to compete with capture and snapshots
        // for the latest frame.
        camera->RGBExport(m_out + "/live.csv");
        _FRAME_BUF_INFO_ info;
        camera->GetBufferUsedInfo(info);
        EXPECT_LE(info.nUsedPercent, 100u);
    }
    // The count is taken from the call that ends the capture and compared only after grabbing has
    // stopped, so no image can be added in between.
    const int captured = camera->SetImgSave(false);
    EXPECT_EQ(camera->StopGrabbing(), 0u);
    EXPECT_GT(snapshots, 0);
    EXPECT_GT(captured, 0);
    // Every attempt of the capture left a whole image.
    EXPECT_EQ(files().size(), captured);
    // An image that cannot be loaded has a size of 0 x 0, so a broken file fails here by name.
    for (const QString& name : files())
        EXPECT_EQ(QImage(folder() + "/" + name).size(), QSize(64, 48)) << name.toStdString();
}

TEST_F(CameraSave, SnapshotsOfAFastStreamSucceed)
{
    // Most frames are not due for display: the latest frame is often one
    // the pacing skipped.
    m_cfg->SetDisplayRate(5);
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    camera->SetEnumerationNodePropertyValue(QStringLiteral("TriggerMode"), 0);
    camera->SetBooleanNodePropertyValue(QStringLiteral("AcquisitionFrameRateEnable"), true);
    // At 300 frames a second and a display rate of 5, only about one frame in 60 is due for
    // display.
    camera->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), 300);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    // Starts only when the stream is well under way, so that a missing first frame cannot be the
    // reason for a failure.
    ASSERT_TRUE(
        TestWait::until([&] { return camera->GetRecvFrameNum() > 10; }, 20000, TestWait::WithoutEvents));
    int failed = 0;
    for (int i = 0; i < 50; ++i) {
        QString path = m_out + QStringLiteral("/fast_%1.raw").arg(i);
        // Failures are counted instead of ending the test, so the result tells how many of the 50
        // snapshots were hit.
        if (camera->SaveCurrentFrame(path, kRaw, true) != 0)
            ++failed;
        // Shorter than the frame distance of about 3.3 ms, so that the snapshots fall at varying
        // points between two frames.
        QThread::msleep(2);
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}
