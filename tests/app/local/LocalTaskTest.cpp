/*
 * Drives QLocalTask through whole local-file sessions: a raw clip or image is written to a
 * temporary root, opened, then played, captured, recorded, saved or exported, and the resulting
 * bytes are compared with the source. Two plain tests first pin down how width, height, pixel
 * format and rate are read from a raw file name, since playback takes its frame size from there.
 * The fixture replaces the task's dialogs and the disk-space query with lambdas over its own
 * fields, so a test steers them by assigning a field. Playback runs on its own thread, so tests
 * wait for the reader or for a signal before they check totals. Configuration, hooks and event bus
 * are process-wide, so the fixture undoes what it installs.
 */
#include "TempDataRoot.h"
#include "TestWait.h"
#include "ZQRecorder.h"

#include <IVeskListen.h>
#include <QLocalCfg.h>
#include <QLocalTask.h>
#include <QRenderManager.h>
#include <VeskCommonTypes.h>
#include <VeskListenTools.h>
#include <VeskSaveTools.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <memory>
#include <vector>

namespace {

// Registers itself for exactly its own lifetime, so events raised before it is constructed or
// after its scope ends are not counted. Declare it before the call whose events a test wants to
// see.
struct BusListener : IVeskListen {
    BusListener() { VeskListenTools::instance()->addListener(this, 1); }
    ~BusListener() { VeskListenTools::instance()->removeListener(this); }
    void notify(int event, void* data) override
    {
        events.push_back(event);
        // The payload is cast only for the stop event, as other events may carry something else or
        // nothing. The struct is copied, so the tests can read it after the notification has
        // returned.
        if (event == VESK_EVENT_STOP_RECORD && data)
            stops.push_back(*static_cast<_STOP_RECORD_INFO_*>(data));
    }
    int Count(int event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
    std::vector<int> events;
    std::vector<_STOP_RECORD_INFO_> stops;
};

// An unopenable file and an empty one both give an empty array, so a test that needs the file to
// exist has to check its size or content as well.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Frames of w x h Mono8 whose bytes are frame index * 10 + pixel index.
QByteArray MonoFrames(int frames, int w, int h)
{
    // The mask wraps values at 256: frame 26 of an 8 x 4 clip starts with 260 - 256 = 4. Frames
    // first repeat after 128, because 128 * 10 is a multiple of 256, so shorter clips hold
    // distinct frames that can be told apart by content.
    QByteArray data;
    for (int f = 0; f < frames; ++f)
        for (int i = 0; i < w * h; ++i)
            data.append(static_cast<char>((f * 10 + i) & 0xFF));
    return data;
}

// ASSERT_TRUE returns from the function it stands in, so a failed open marks the test as failed
// but the caller goes on. The file is closed when f leaves scope, so its bytes are all handed over
// before the task opens it.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The hooks capture this fixture, so they must be in place before the task is made and may go only
// after it is destroyed. root is declared first and is therefore destroyed after the other
// members, which keeps the folder present as long as they exist.
class LocalTask : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QLocalCfg::Instance());
        out = root.filePath("out");
        QDir().mkpath(out);
        QLocalCfg::Instance()->SetDataOutputFolder(out);
        QLocalTask::Hooks hooks;
        hooks.errorBox = [this](const QString& text) { errors << text; };
        // Stands in for the rename dialog: an empty renameTo acts as a cancelled dialog, any other
        // value as the path the user chose. The counter shows whether the task asked at all.
        hooks.renameRawFile = [this](const QString& path, QString& newPath) {
            ++renameAsked;
            newPath = renameTo;
            return !renameTo.isEmpty() && !path.isEmpty();
        };
        hooks.loadingDialog = [](bool, const QString&) {};
        QLocalTask::SetHooks(hooks);
        // The lambda reads freeSpace at each call, so a test can fill the disk in the middle of a
        // capture by assigning the field.
        VeskSaveTools::SetFreeSpaceFunc([this](const QString&) { return freeSpace; });
        // The id -5 is what the task later reports as lCameraID in its stop event.
        task = std::make_unique<QLocalTask>(-5);
    }
    void TearDown() override
    {
        // The task goes first because it may still call the hooks, the free-space function and the
        // configuration, which are taken away after it.
        task.reset();
        QLocalTask::SetHooks(QLocalTask::Hooks());
        VeskSaveTools::SetFreeSpaceFunc(nullptr);
        QLocalCfg::ReleaseInstance();
    }
    QString Path(const QString& name) const { return root.filePath(name); }

    TempDataRoot root;
    QString out;
    QStringList errors;
    QString renameTo;
    int renameAsked = 0;
    // 2^40 bytes, far more than a test writes. The cast comes before the shift because a 32-bit 1
    // cannot be shifted by 40.
    qint64 freeSpace = qint64(1) << 40;
    std::unique_ptr<QLocalTask> task;
};

} // namespace

TEST(RawFileName, FieldsAndValidation)
{
    struct Case {
        const char* name;
        bool valid;
        unsigned w, h;
        VeskGvspPixelType type;
        float rate; // -1: single frame
    };
    // Only the file name counts, not its folder, and of a repeated key the last one wins:
    // a_w640_b_w320 gives 320. A rate ends at the dot, so f12.5 gives 12, while f0.5 gives 0 and
    // the name is refused. 4294967297 is 2^32 + 1 and would pass as width 1 if it were cut to 32
    // bits. 40000 x 40000 has valid sides, but at 3 bytes per pixel makes 4,800,000,000 bytes.
    const Case cases[] = {
        { "belt_w1280_h1024_pBayerRG8_f25.raw", true, 1280, 1024, VeskPixel::BayerRG8, 25.0f },
        { "line_w640_h480_pMono8.raw", true, 640, 480, VeskPixel::Mono8, -1.0f },
        { "/some/dir_w1_h1_pMono8/clip_w640_h480_pMono8_f12.5.raw", true, 640, 480, VeskPixel::Mono8, 12.0f },
        { "a_w640_b_w320_h240_pMono8.raw", true, 320, 240, VeskPixel::Mono8, -1.0f },
        { "x_w8_h4_pYUV422_YUYV_Packed.raw", true, 8, 4, VeskPixel::YUV422_YUYV_Packed, -1.0f },
        { "x_w8_h4_pMono12_Packed_f30.raw", true, 8, 4, VeskPixel::Mono12_Packed, 30.0f },
        { "x_w65535_h1_pMono8.raw", true, 65535, 1, VeskPixel::Mono8, -1.0f },
        { "clip_w640_h480_pBayerRG8_f0.5.raw", false, 0, 0, 0, 0 },
        { "clip_w0_h480_pMono8.raw", false, 0, 0, 0, 0 },
        { "clip_w640_h0_pMono8.raw", false, 0, 0, 0, 0 },
        { "clip_w640_h480_pMONO8.raw", false, 0, 0, 0, 0 },
        { "clip_w640_h480.raw", false, 0, 0, 0, 0 },
        { "clip_h480_pMono8.raw", false, 0, 0, 0, 0 },
        { "clip_w640_pMono8.raw", false, 0, 0, 0, 0 },
        { "clip_w_h480_pMono8.raw", false, 0, 0, 0, 0 },
        { "clip_w-5_h480_pMono8.raw", false, 0, 0, 0, 0 },
        { "clip_w64x_h480_pMono8.raw", false, 0, 0, 0, 0 },
        { "clip_w640_h480_pMono8_fabc.raw", false, 0, 0, 0, 0 },
        // Sizes that would overflow 32-bit frame arithmetic downstream.
        { "clip_w65536_h1_pMono8.raw", false, 0, 0, 0, 0 },
        { "clip_w4294967297_h1_pMono8.raw", false, 0, 0, 0, 0 },
        { "clip_w99999999999999999999_h2_pMono8.raw", false, 0, 0, 0, 0 },
        { "clip_w65535_h65535_pMono8.raw", false, 0, 0, 0, 0 },
        { "clip_w40000_h40000_pRGB8.raw", false, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VeskRawNameInfo info;
        const bool ok = QLocalTask::ParseRawName(QString::fromLatin1(c.name), info);
        // The zeros in the refused rows are fillers: once both sides agree on a refusal, info is
        // not looked at.
        ASSERT_EQ(c.valid, ok);
        if (!ok)
            continue;
        EXPECT_EQ(c.w, info.nWidth);
        EXPECT_EQ(c.h, info.nHeight);
        EXPECT_EQ(c.type, info.nPixelType);
        // The -1 of a single frame turns into an expected bHasRate of false, and the rate itself
        // is then not compared.
        EXPECT_EQ(c.rate > 0, info.bHasRate);
        if (c.rate > 0) {
            EXPECT_FLOAT_EQ(c.rate, info.fFrameRate);
        }
    }
}

TEST(RawFileName, ValueEndsAtDotOrNextKey)
{
    // The value stops before _f25 here. Without a following key or dot, as for _h below, it runs
    // to the end of the name, and a key that is absent gives an empty string.
    EXPECT_EQ("BayerRG8", QLocalTask::GetStringFromRawName("belt_w1280_h1024_pBayerRG8_f25.raw", "_p"));
    EXPECT_EQ("12", QLocalTask::GetStringFromRawName("clip_w640_h480_pMono8_f12.5.raw", "_f"));
    EXPECT_EQ("480", QLocalTask::GetStringFromRawName("clip_w640_h480", "_h"));
    EXPECT_EQ("", QLocalTask::GetStringFromRawName("clip_w640_h480.raw", "_p"));
    EXPECT_EQ(-1, QLocalTask::GetFilePixelFormat("Mono9"));
    EXPECT_EQ(VeskPixel::BGR8, QLocalTask::GetFilePixelFormat("BGR8"));
    // -1 is the answer for a format without a conversion, and Mono14 gets it although Mono12 has
    // one.
    EXPECT_EQ(2, QLocalTask::GetConvertPixelFormat(VeskPixel::Mono12));
    EXPECT_EQ(-1, QLocalTask::GetConvertPixelFormat(VeskPixel::Jpeg));
    EXPECT_EQ(-1, QLocalTask::GetConvertPixelFormat(VeskPixel::Mono14));
}

TEST_F(LocalTask, RawVideoPlaysEveryFrameAtItsRate)
{
    const QString file = Path("clip_w8_h4_pMono8_f50.raw");
    WriteFile(file, MonoFrames(20, 8, 4));
    BusListener bus;
    ASSERT_TRUE(task->ReadLocalFile(file));
    // An opened clip rests in state 3, goes to 4 while it plays and falls back to 3 at its end.
    // The tests below add 2 for a single raw frame, 1 for an image and 0 for nothing loaded.
    EXPECT_EQ(3, task->GetLocalState());
    EXPECT_EQ(1, bus.Count(VESK_EVENT_LOCAL_TASK_READ));
    EXPECT_EQ("_w8_h4_pMono8_f50", task->GetRawParam(true));
    EXPECT_EQ("_w8_h4_pMono8", task->GetRawParam(false));

    // The spy is attached before playback starts, so even a very early finish is counted.
    QSignalSpy finished(task.get(), &QLocalTask::SigThreadFinished);
    QElapsedTimer clock;
    clock.start();
    task->ActionLocalPlaying();
    EXPECT_EQ(4, task->GetLocalState());
    ASSERT_TRUE(TestWait::until([&] { return finished.count() == 1; }, 5000));
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(20u, task->FramesRead());
    EXPECT_EQ(20u, task->GetTotalFrames());
    // f50 means 20 ms per frame, and 20 frames have 19 gaps between them: 380 ms, less 30 ms of
    // tolerance, leaves a lower bound of 350 ms. There is no upper bound, so a slow machine does
    // not fail the test.
    EXPECT_GE(elapsed, 19 * 20 - 30) << "20 ms per frame";
    EXPECT_EQ(3, task->GetLocalState());
    EXPECT_EQ(0, task->GetCurrentFrames());

    // The buffer is larger than the 32-byte frame on purpose: a larger size must be accepted, and
    // only the first 32 bytes are compared.
    std::vector<unsigned char> dst(32 + 256);
    ASSERT_TRUE(task->GetFrameData(dst.data(), static_cast<unsigned>(dst.size())));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(dst.data()), 32), MonoFrames(20, 8, 4).right(32))
        << "the last frame stays shown";
    EXPECT_FALSE(task->GetFrameData(dst.data(), 31)) << "shorter than one frame";

    // Opening another file counts no second first-open.
    ASSERT_TRUE(task->ReadLocalFile(file));
    EXPECT_EQ(1, bus.Count(VESK_EVENT_LOCAL_TASK_READ));
}

TEST_F(LocalTask, PauseKeepsThePositionAndPlayingOnContinues)
{
    const QString file = Path("clip_w8_h4_pMono8_f100.raw");
    WriteFile(file, MonoFrames(60, 8, 4));
    ASSERT_TRUE(task->ReadLocalFile(file));
    task->ActionLocalPlaying();
    ASSERT_TRUE(TestWait::until([&] { return task->GetCurrentFrames() >= 5; }, 5000));
    // The same action toggles between playing and pausing, so this second call pauses.
    task->ActionLocalPlaying();
    EXPECT_EQ(3, task->GetLocalState());
    // Gives a frame already under way time to finish before the position is sampled. The 80 ms
    // after that would hold eight frames at 10 ms each if playback were still running.
    QTest::qWait(40);
    const int at = task->GetCurrentFrames();
    QTest::qWait(80);
    EXPECT_EQ(at, task->GetCurrentFrames());
    // The pause is refused with a code of its own, ahead of the size check: the same 8 x 4 frame
    // gives 0x70000020 when an AVI is started during playback.
    EXPECT_EQ(0x70000011, task->StartRecord(Path("paused.avi"), 0));
    task->ActionLocalPlaying();
    task->WaitForReader();
    EXPECT_EQ(60u, task->FramesRead()) << "no frame read twice or skipped";
}

TEST_F(LocalTask, SingleRawFrameShowsAtOnce)
{
    // A name without _f describes a single frame, which puts the task in state 2 and has it read
    // without a call to play.
    const QString file = Path("line_w8_h4_pMono8.raw");
    WriteFile(file, MonoFrames(1, 8, 4));
    ASSERT_TRUE(task->ReadLocalFile(file));
    EXPECT_EQ(2, task->GetLocalState());
    task->WaitForReader();
    EXPECT_EQ(1u, task->FramesRead());
    task->ActionLocalPlaying();
    EXPECT_EQ(2, task->GetLocalState()) << "nothing to play";
    std::vector<unsigned char> dst(32);
    ASSERT_TRUE(task->GetFrameData(dst.data(), 32));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(dst.data()), 32), MonoFrames(1, 8, 4));
}

TEST_F(LocalTask, RawFileOfBrokenLengthIsReported)
{
    const QString file = Path("clip_w8_h4_pMono8_f25.raw");
    // Three frames and one byte make 97 bytes, which 32 does not divide. Opening still succeeds as
    // the name is valid; the length is reported once playback starts, and not even the three whole
    // frames are read.
    WriteFile(file, MonoFrames(3, 8, 4) + "x");
    ASSERT_TRUE(task->ReadLocalFile(file));
    task->ActionLocalPlaying();
    task->WaitForReader();
    // The message may arrive after the reader has ended, so it is waited for separately.
    ASSERT_TRUE(TestWait::until([&] { return !errors.isEmpty(); }, 5000));
    EXPECT_EQ(QStringList { "Failed to open the file." }, errors);
    EXPECT_EQ(0u, task->FramesRead());
}

TEST_F(LocalTask, ImagesLoadByExactExtension)
{
    // Five pixels make a 15-byte row, which QImage pads to 16. The task has to deliver rows
    // without that padding, hence 5 * 3 * 3 = 45 bytes below and not 48.
    QImage rgb(5, 3, QImage::Format_RGB888);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            rgb.setPixel(x, y, qRgb(x * 40, y * 80, 7));
    QImage gray(4, 2, QImage::Format_Grayscale8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            gray.setPixel(x, y, qRgb(x * 60 + y, x * 60 + y, x * 60 + y));
    ASSERT_TRUE(rgb.save(Path("scene.png")));
    ASSERT_TRUE(rgb.save(Path("scene.BMP"), "BMP"));
    ASSERT_TRUE(gray.save(Path("gray.png")));
    // Both copies hold valid PNG data, so the refusal further down can only come from the
    // extension.
    QFile::copy(Path("scene.png"), Path("scene.Png"));
    QFile::copy(Path("scene.png"), Path("scene.gif"));

    BusListener bus;
    for (const char* name : { "scene.png", "scene.BMP" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(task->ReadLocalFile(Path(name)));
        EXPECT_EQ(1, task->GetLocalState());
        EXPECT_EQ(VeskPixel::RGB8, task->PixelType());
        ASSERT_EQ(45u, task->FrameLength());
        std::vector<unsigned char> dst(45);
        ASSERT_TRUE(task->GetFrameData(dst.data(), 45));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const unsigned char* p = &dst[(y * 5 + x) * 3];
                EXPECT_EQ(x * 40, p[0]);
                EXPECT_EQ(y * 80, p[1]);
                EXPECT_EQ(7, p[2]);
            }
    }
    ASSERT_TRUE(task->ReadLocalFile(Path("gray.png")));
    EXPECT_EQ(VeskPixel::Mono8, task->PixelType());
    EXPECT_TRUE(task->IsEnableSharpness());

    const int opens = bus.Count(VESK_EVENT_LOCAL_TASK_READ);
    // Three files have been opened by now, yet the event came once, for the task's first
    // successful open.
    EXPECT_EQ(1, opens);
    // A fresh task is needed here, because the first one has already announced its open and would
    // stay silent whatever it did.
    QLocalTask other(-6);
    EXPECT_FALSE(other.ReadLocalFile(Path("scene.Png"))) << "extensions compare exactly";
    EXPECT_FALSE(other.ReadLocalFile(Path("scene.gif")));
    EXPECT_EQ(0, other.GetLocalState());
    EXPECT_EQ(opens, bus.Count(VESK_EVENT_LOCAL_TASK_READ)) << "nothing loaded, nothing announced";
    EXPECT_FALSE(other.ReadLocalFile(Path("missing.png")));
}

TEST_F(LocalTask, ShownFrameSavedAndReadBack)
{
    const QString file = Path("line_w8_h4_pMono8.raw");
    const QByteArray frame = MonoFrames(1, 8, 4);
    WriteFile(file, frame);
    EXPECT_EQ(0x70000018, task->OnLocalFrameSaveAs(Path("none.raw"), 2)) << "no frame yet";
    ASSERT_TRUE(task->ReadLocalFile(file));
    task->WaitForReader();

    ASSERT_EQ(0, task->OnLocalFrameSaveAs(Path("copy.raw"), 2));
    EXPECT_EQ(frame, ReadAll(Path("copy.raw")));
    ASSERT_EQ(0, task->OnLocalFrameSaveAs(Path("copy.tif"), 4));
    // TIFF starts with II or MM depending on byte order. The length 4 is passed explicitly because
    // the signature contains a zero byte, at which a plain C string would end.
    const QByteArray tiff = ReadAll(Path("copy.tif")).left(4);
    EXPECT_TRUE(tiff == QByteArray("II*\0", 4) || tiff == QByteArray("MM\0*", 4)) << "type 4 is TIFF";
    for (int type : { 0, 3 }) {
        SCOPED_TRACE(type);
        // The suffix .img names no image format, so the type number alone has to decide what is
        // written.
        const QString path = Path(QStringLiteral("copy%1.img").arg(type));
        ASSERT_EQ(0, task->OnLocalFrameSaveAs(path, type));
        QImage back(path);
        ASSERT_FALSE(back.isNull());
        ASSERT_EQ(QSize(8, 4), back.size());
        // Index 13, for example, is column 5 of row 1. The exact comparison holds only if types 0
        // and 3 are written without loss.
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(static_cast<unsigned char>(frame[i]), qGray(back.pixel(i % 8, i / 8))) << i;
    }
    // A folder that does not exist is no missing permission.
    EXPECT_EQ(0x70000019, task->OnLocalFrameSaveAs(Path("no/such/dir/x.raw"), 2));
    // 304 characters exceed the 255 bytes that common file systems allow for a name. This has its
    // own code, apart from the one for a folder that cannot be written to.
    EXPECT_EQ(0x7000001f, task->OnLocalFrameSaveAs(Path(QString(300, 'a') + ".raw"), 2));
    freeSpace = 10;
    EXPECT_EQ(0x70000019, task->OnLocalFrameSaveAs(Path("full.raw"), 2));
    EXPECT_FALSE(QFile::exists(Path("full.raw")));
}

TEST_F(LocalTask, CaptureDuringPlaybackWritesRawFilesOfTheFrames)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    cfg->SetImgSaveFormat(2);
    cfg->SetImgSaveMode(0);
    cfg->SetImgSaveSpanFrames(0); // an edited file: treated as 1
    cfg->SetImgSaveFileNameIndexType(1);
    const QString file = Path("clip_w8_h4_pMono8_f50.raw");
    const QByteArray frames = MonoFrames(12, 8, 4);
    WriteFile(file, frames);
    ASSERT_TRUE(task->ReadLocalFile(file));
    // Capture is switched on before playback, so the first frame already counts and saved plus
    // dropped must come to 12.
    ASSERT_EQ(0, task->SetImgSave(true));
    EXPECT_TRUE(task->IsCapturing());
    task->ActionLocalPlaying();
    task->WaitForReader();
    _FRAME_BUF_INFO_ queue;
    // The drop count is read while capture is still on. Switching it off returns the number of
    // images written, which is compared with the files in the folder named after the clip.
    task->GetBufferUsedInfo(queue);
    const int captured = task->SetImgSave(false);
    QDir folder(out + "/clip_w8_h4_pMono8_f50");
    const QStringList names = folder.entryList({ "*.raw" }, QDir::Files, QDir::Name);
    EXPECT_EQ(captured, names.size());
    // A saver slower than the reader loses frames only by the queue's count.
    EXPECT_EQ(names.size() + int(queue.nDroppedCount), 12);
    EXPECT_GE(names.size(), 1);
    QSet<QByteArray> valid;
    for (int f = 0; f < 12; ++f)
        valid.insert(frames.mid(f * 32, 32));
    for (const QString& n : names) {
        EXPECT_TRUE(n.startsWith("Image_")) << n.toStdString();
        EXPECT_TRUE(n.endsWith("_w8_h4_pMono8.raw")) << n.toStdString();
        EXPECT_TRUE(valid.contains(ReadAll(folder.filePath(n)))) << n.toStdString();
        // Named by frame number: the file holds that very frame, however far
        // the saver lagged behind the reader.
        bool isNumber = false;
        // Image_ takes six characters, so the number runs from index 6 to the next underscore:
        // Image_7_w8_h4_pMono8.raw gives 7, and that file must hold bytes 224 to 255 of the clip.
        const int number = n.mid(6, n.indexOf('_', 6) - 6).toInt(&isNumber);
        ASSERT_TRUE(isNumber && number >= 0 && number < 12) << n.toStdString();
        EXPECT_EQ(frames.mid(number * 32, 32), ReadAll(folder.filePath(n))) << n.toStdString();
    }
}

TEST_F(LocalTask, FullDiskStopsTheCaptureWithItsCode)
{
    QLocalCfg::Instance()->SetImgSaveFormat(2);
    const QString file = Path("clip_w8_h4_pMono8_f100.raw");
    WriteFile(file, MonoFrames(10, 8, 4));
    BusListener bus;
    ASSERT_TRUE(task->ReadLocalFile(file));
    ASSERT_EQ(0, task->SetImgSave(true));
    // The limit is 2 * 8 * 4 * 2 = 128 bytes. Space runs out only after capture was accepted, so
    // the failure has to come through the stop event and not as a return value.
    freeSpace = 100; // below twice 8 x 4 x 2
    task->ActionLocalPlaying();
    task->WaitForReader();
    ASSERT_TRUE(TestWait::until([&] { return !bus.stops.empty(); }, 5000));
    EXPECT_EQ(0x70000019, bus.stops.front().nErrorCode);
    EXPECT_EQ(-5, bus.stops.front().lCameraID);
    EXPECT_FALSE(task->IsCapturing());
}

TEST_F(LocalTask, RawRecordingHoldsThePlayedFrames)
{
    // Longer than the second the idle saver sleeps before it looks again.
    const QString file = Path("clip_w8_h4_pMono8_f100.raw");
    WriteFile(file, MonoFrames(150, 8, 4));
    ASSERT_TRUE(task->ReadLocalFile(file));
    // The task is not playing yet, so the empty path is refused before the playing state is looked
    // at.
    EXPECT_EQ(0x70000004, task->StartRecord(QString(), 2));
    task->ActionLocalPlaying();
    const QString video = Path("rec.raw");
    ASSERT_EQ(0, task->StartRecord(video, 2));
    EXPECT_TRUE(task->IsRecording());
    EXPECT_EQ(video, task->saveRecordPath());
    // Refusing the second recording must leave the first one running, as the checks after
    // StopRecord read its file.
    EXPECT_EQ(0x70000020, task->StartRecord(Path("small.avi"), 0)) << "8 x 4 is below the video minimum";
    task->WaitForReader();
    ASSERT_EQ(0, task->StopRecord());
    const QByteArray data = ReadAll(video);
    EXPECT_GT(data.size(), 0);
    EXPECT_EQ(0, data.size() % 32);
    // Recording starts after playback does, so the first frame in the file need not be frame 0 of
    // the clip.
    EXPECT_TRUE(MonoFrames(150, 8, 4).contains(data.left(32)));
    EXPECT_EQ(3, task->RecordType());
}

TEST_F(LocalTask, RecordingOfAShortClipKeepsItsTail)
{
    // A clip shorter than a second, recorded from a moment when the saver
    // has already found nothing to do: it must start with the recording and
    // write what is still queued when the clip ends.
    const QString file = Path("short_w8_h4_pMono8_f50.raw");
    const QByteArray clip = MonoFrames(30, 8, 4);
    WriteFile(file, clip);
    ASSERT_TRUE(task->ReadLocalFile(file));
    const QString video = Path("short.raw");
    task->ActionLocalPlaying();
    // At 20 ms per frame about two or three of the 30 frames pass here, so the saver has looked at
    // an idle state before recording starts, and well over 500 ms of the clip remain.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(0, task->StartRecord(video, 2));
    task->WaitForReader();
    // The reader is finished by now, so StopRecord itself has to see to it that queued frames
    // reach the file before it returns.
    ASSERT_EQ(0, task->StopRecord()) << "the recording lost its frames";
    const QByteArray data = ReadAll(video);
    ASSERT_GE(data.size(), 32);
    EXPECT_EQ(0, data.size() % 32);
    EXPECT_EQ(clip.right(32), data.right(32)) << "the clip's last frame is missing";
}

TEST_F(LocalTask, RecordingStoppedBeforeAnyFrameLeavesNoFile)
{
    // One frame per second leaves ample time to stop before a frame is recorded, and 64 x 48 is
    // large enough for a video to be accepted.
    const QString file = Path("clip_w64_h48_pMono8_f1.raw");
    WriteFile(file, QByteArray(64 * 48 * 100, 'a'));
    ASSERT_TRUE(task->ReadLocalFile(file));
    task->ActionLocalPlaying();
    task->ActionLocalPlaying(); // paused again at once
    const QString video = Path("early.avi");
    // Third toggle, so the task is playing again, which StartRecord requires.
    task->ActionLocalPlaying();
    ASSERT_EQ(0, task->StartRecord(video, 0));
    // The code is the one for having no frame, and the file must not be left behind as an empty
    // video.
    EXPECT_EQ(0x70000018, task->StopRecord());
    EXPECT_FALSE(QFile::exists(video));
}

// Initialize is public: calling it again keeps the render manager the view
// draws from and reports each error once.
TEST_F(LocalTask, InitializeAgainKeepsWhatTheFirstCallMade)
{
    // The constructor has already set up the manager, so both calls to Initialize below are
    // repeats.
    QRenderManager* manager = task->RenderManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(task->Initialize());
    EXPECT_TRUE(task->Initialize());
    EXPECT_EQ(task->RenderManager(), manager);
    const QString file = Path("clip_w8_h4_pMono8_f25.raw");
    WriteFile(file, MonoFrames(3, 8, 4));
    ASSERT_TRUE(task->ReadLocalFile(file));
    task->ActionLocalPlaying();
    ASSERT_TRUE(TestWait::until([&] { return task->FramesRead() == 3; }, 5000));
    // Emitted directly to count the connections: if a repeated Initialize had connected the signal
    // again, this one error would show up more than once. The 20 ms wait below gives such extra
    // deliveries time to arrive.
    emit task->SigErrorInfo(QStringLiteral("Once."), 0);
    ASSERT_TRUE(TestWait::until([&] { return !errors.isEmpty(); }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(QStringList { "Once." }, errors);
    // After Release a new call sets the task up again.
    task->Release();
    EXPECT_EQ(task->RenderManager(), nullptr);
    EXPECT_TRUE(task->Initialize());
    EXPECT_NE(task->RenderManager(), nullptr);
}

TEST_F(LocalTask, ErrorTextCarriesTheCode)
{
    // A code other than 0 is appended in hexadecimal. An empty text with code 0 shows no message
    // at all.
    task->OnErrorInfo("Start Record failed.", 0x70000001);
    task->OnErrorInfo("", 0);
    EXPECT_EQ(QStringList { "Start Record failed.[Error code:0x70000001]" }, errors);
}

TEST_F(LocalTask, UndescribedRawFileIsCopiedToTheNameTheDialogGives)
{
    const QString file = Path("foreign.raw");
    // The name has no size or format fields, so the task must ask for a name that has them. The
    // chosen name and its (1) variant are both taken, which leads to (2), and neither existing
    // file may be overwritten.
    WriteFile(file, MonoFrames(2, 8, 4));
    renameTo = Path("clip_w8_h4_pMono8.raw");
    WriteFile(renameTo, "taken");
    WriteFile(Path("clip_w8_h4_pMono8(1).raw"), "taken too");
    QSignalSpy renamed(task.get(), &QLocalTask::SigFileRename);
    ASSERT_TRUE(task->ReadLocalFile(file));
    EXPECT_EQ(1, renameAsked);
    task->WaitForReader();
    ASSERT_EQ(1, renamed.count());
    const QString target = Path("clip_w8_h4_pMono8(2).raw");
    EXPECT_EQ(target, renamed.at(0).at(0).toString());
    EXPECT_EQ(MonoFrames(2, 8, 4), ReadAll(target));
    EXPECT_TRUE(QFile::exists(file)) << "the source stays";
    EXPECT_EQ(target, task->FilePath());

    // Huge sizes do not describe a file either; rejecting opens nothing.
    renameTo.clear();
    WriteFile(Path("big_w70000_h70000_pMono8.raw"), "x");
    EXPECT_FALSE(task->ReadLocalFile(Path("big_w70000_h70000_pMono8.raw")));
    EXPECT_EQ(2, renameAsked);
    EXPECT_EQ(0, task->GetLocalState());
}

TEST_F(LocalTask, RgbExportOfTheShownFrame)
{
    const QString csv = Path("frame.csv");
    EXPECT_EQ(0x70000018, task->RGBExport(csv)) << "no frame yet";
    EXPECT_FALSE(QFile::exists(csv));
    const QString file = Path("line_w2_h2_pMono8.raw");
    // The four bytes are 10, 200, 1 and 2. In the CSV each row starts with its y, the header holds
    // the x values, and every line ends with a comma.
    WriteFile(file, QByteArray("\x0a\xc8\x01\x02", 4));
    ASSERT_TRUE(task->ReadLocalFile(file));
    task->WaitForReader();
    ASSERT_EQ(0, task->RGBExport(csv));
    EXPECT_EQ(QByteArray("Coordinate,0,1,\n0,10,200,\n1,1,2,\n"), ReadAll(csv));
    EXPECT_EQ(0x70000019, task->RGBExport(Path("no/dir/frame.csv")));
    // The CSV of the successful export above still exists at this point, so the last check also
    // requires that a failed export leaves no older file under that name.
    freeSpace = 0;
    EXPECT_EQ(0x70000019, task->RGBExport(csv));
    EXPECT_FALSE(QFile::exists(csv));
}

TEST_F(LocalTask, PlayedFramesReachTheEngine)
{
    // The recorder is shared by the whole process, so calls from earlier tests would otherwise be
    // counted here.
    ZQRecorder::instance().Clear();
    // Just a recognizable non-null handle; the test does not dereference it.
    void* const window = reinterpret_cast<void*>(0x4242);
    const QString file = Path("clip_w8_h4_pMono8_f50.raw");
    WriteFile(file, MonoFrames(50, 8, 4));
    ASSERT_TRUE(task->ReadLocalFile(file));
    task->SetDisplayWnd(window);
    task->RenderManager()->SetDisplayRectWaitMs(0);
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    task->SetMainDisplayRect(&full, &full);
    task->ActionLocalPlaying();
    task->WaitForReader();
    const auto uploads = ZQRecorder::instance().Calls("UpdateFrameData");
    // The render job pulls the played frames through the task.
    EXPECT_GE(uploads.size(), 3u);
    const QByteArray all = MonoFrames(50, 8, 4);
    for (const ZQCall& c : uploads) {
        ASSERT_EQ(32u, c.bytes.size());
        EXPECT_TRUE(all.contains(QByteArray(reinterpret_cast<const char*>(c.bytes.data()), 32)));
    }
}
