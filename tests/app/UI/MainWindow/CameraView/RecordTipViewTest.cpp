// The recording overlay of the program's own camera view: made by the view,
// told by its record step and its sharpness command, placed and re-shown by
// its size, show and hide handling, reading the view's camera task. The
// overlay's timers are driven tick by tick: the tests never run the event
// loop between a start and the checks, so the real timers do not fire.
#include "CameraTaskFixture.h"
#include "RenderViewTestSupport.h"
#include "TempDataRoot.h"
#include "ZQRecorder.h"

#include <COMMONINTERFACE.h>
#include <InterSharpnessWidget.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFrameBufManager.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QLocalTask.h>
#include <QPreviewWidget.h>
#include <QRenderToolBar.h>
#include <QRenderWidget.h>
#include <QTaskManager.h>
#include <VeskCameraSim.h>
#include <VeskHookInstaller.h>
#include <VeskRecordingTipWidget.h>

#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QResource>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The ThreadSanitizer runtime looks this function up by name at start-up, so it needs C linkage
// and default visibility, and the used attribute keeps it although nothing here calls it. Each
// race line silences reports whose stack passes through that library; the deadlock line does the
// same for lock-order reports.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

namespace {

using ViewTest::CentralStandIn;
using ViewTest::waitFor;
using Worker = VeskOperateCameraThread;

// The identifiers the tests register their cameras under. A task, its view and its overlay are all
// found again through this number.
constexpr long kMono = 41;
constexpr long kColour = 42;

// Emits the timer's timeout signal on the calling thread. It works whether or not the timer is
// active, so a check on a clock that stands still must also look at isActive().
void tick(QTimer* timer, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

class RecordTipView : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown still runs, so everything there
    // has to cope with a setup that stopped halfway.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QLocalCfg::Instance());
        QDir().mkpath(m_root.filePath(QStringLiteral("out")));
        QLocalCfg::Instance()->SetDataOutputFolder(m_root.filePath(QStringLiteral("out")));
        CameraTaskFixture::resetSdk();
        ZQRecorder::instance().Clear();
        VeskHookInstaller::Install();
        // The overlay's pictures (the red dot) come from the program's skin.
        static const bool s_skin
            = QResource::registerResource(QStringLiteral(TARVO_OUTPUT_DIR "/rcc/Client_Default.rcc"));
        // The function-local static registers the file once per process. Its result is kept, so a
        // failed registration fails each later test too.
        ASSERT_TRUE(s_skin);
        // Answers any message box at once with 1, so that no test waits for a click.
        QFunction::setMessageBoxRunner(
            [](QWidget*, const QString&, const QString&, const QString&, int) { return 1; });
        m_central = std::make_unique<CentralStandIn>();
    }
    void TearDown() override
    {
        QTaskManager* tasks = QTaskManager::Instance();
        for (int i = 0; i < tasks->GetTaskCount(false); ++i) {
            // The result can be null for a task without a camera, hence the check before
            // IsShotting().
            QCameraTask* camera = tasks->GetTaskByIndex(i, false)->_CameraTak();
            if (camera && camera->IsShotting())
                camera->StopGrabbing();
        }
        COMMONINTERFACE::clearRenderWidget();
        m_central.reset();
        // Deletes the first entry until none is left, so no index goes stale while the list
        // shrinks.
        while (tasks->GetTaskCount(false) > 0)
            tasks->DelTaskByIndex(0, false);
        // The full-screen mode is kept outside the view, and one test switches to it; without this
        // line the next test would inherit it.
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
        COMMONINTERFACE::setRenderWidgetFactory(nullptr);
        COMMONINTERFACE::setCameraViews(nullptr);
        COMMONINTERFACE::setTaskProbe(nullptr);
        QFunction::setMessageBoxRunner(nullptr);
        VeskSim_ClearFaults();
    }

    // Registers the camera, connects it through the operation worker and shows the view that
    // results. Any step that fails gives null, so callers check the result before using it.
    // Grabbing is not started; that is left to grab().
    QRenderWidget* openCamera(long id, const char* serial)
    {
        if (!m_central->addCamera(id, LUMO_INTERFACE_GIGE, serial)
            || !m_central->run(Worker::OPERATE_CONNECT_CAMERA, id))
            return nullptr;
        QRenderWidget* view = CentralStandIn::viewOf(id);
        if (!view)
            return nullptr;
        view->resize(800, 600);
        view->show();
        // Lets the pending show and layout events through, so that the preview has its real width
        // before a test compares the overlay's position with it.
        QApplication::processEvents();
        return view;
    }
    static QCameraTask* camera(long id)
    {
        QCameraBasicTask* basic = QTaskManager::Instance()->GetTaskByID(id, false, false);
        return basic ? basic->_CameraTak() : nullptr;
    }
    // Returns true only once a first frame has arrived, since a successful StartGrabbing() (0)
    // alone does not mean there is data. An identifier without a task gives false.
    bool grab(long id)
    {
        QCameraTask* task = camera(id);
        return task && task->StartGrabbing() == 0 && waitFor([task] { return task->IsHaveFrameData(); });
    }

    TempDataRoot m_root;
    std::unique_ptr<CentralStandIn> m_central;
};

// Expand and Gauge are toggles, so applying one twice returns to the start; the other four set a
// definite state.
enum Step { RecordOn, RecordOff, CaptureOn, CaptureOff, Expand, Gauge };

// The first argument of OnSetRecord chooses recording (true) or capture (false), the second starts
// or stops it.
void apply(QRenderWidget* view, Step step)
{
    switch (step) {
    case RecordOn:
        view->OnSetRecord(true, true);
        break;
    case RecordOff:
        view->OnSetRecord(true, false);
        break;
    case CaptureOn:
        view->OnSetRecord(false, true);
        break;
    case CaptureOff:
        view->OnSetRecord(false, false);
        break;
    case Expand:
        view->recordingTip()->expandButton()->click();
        break;
    case Gauge:
        // The toolbars' sharpness command, as a toolbar hands it to the view.
        view->onToolBarBtnClicked(QRenderWidget::CmdSharpness);
        break;
    }
}

// The overlay's size, visibility and gauge placement after each series of
// steps a user takes: a recording or capture starting and stopping, the
// expand button and the gauge.
TEST_F(RecordTipView, HeightsFollowTheInformationAndTheGauge)
{
    // A height of -1 means the height is not checked, as for a hidden overlay. gaugeLeft is the x
    // of the gauge's left edge and is checked in hidden cases too.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool shown;
        int height;
        int gaugeLeft;
    };
    // The heights add up: 36 collapsed or 150 expanded, plus 64 for an open gauge, so 36 + 64 =
    // 100 and 150 + 64 = 214, with 64 left when only the gauge shows. The gauge sits at 74 while
    // the information is up, which centres its 52 pixels in 200, and at 128 otherwise.
    const Case cases[] = {
        { "recording, collapsed", { RecordOn }, true, 36, 74 },
        { "recording, expanded", { RecordOn, Expand }, true, 150, 74 },
        { "recording, collapsed, gauge", { RecordOn, Gauge }, true, 100, 74 },
        { "recording, expanded, gauge", { RecordOn, Expand, Gauge }, true, 214, 74 },
        { "capture, expanded then collapsed", { CaptureOn, Expand, Expand }, true, 36, 74 },
        { "gauge alone", { Gauge }, true, 64, 128 },
        { "stopped with the gauge open", { RecordOn, Gauge, RecordOff }, true, 64, 128 },
        { "capture stopped, gauge open", { CaptureOn, Expand, Gauge, CaptureOff }, true, 64, 128 },
        { "stopped", { RecordOn, RecordOff }, false, -1, 128 },
        { "gauge closed while idle", { Gauge, Gauge }, false, -1, 128 },
        { "expanded survives a new recording", { RecordOn, Expand, RecordOff, RecordOn }, true, 150, 74 },
    };
    QRenderWidget* view = openCamera(kMono, "VKGM0001");
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh view of the same camera.
        COMMONINTERFACE::removeRenderWidget(kMono);
        // The pointer is fetched anew because the earlier view was just removed. Keeping that view
        // would carry its expanded state and open gauge into the next case, as the last case shows
        // for the expanded state.
        view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::renderWidgetInstance(kMono));
        ASSERT_NE(view, nullptr);
        view->resize(800, 600);
        view->show();
        VeskRecordingTipWidget* tip = view->recordingTip();
        ASSERT_NE(tip, nullptr) << "the view makes its overlay";
        ASSERT_EQ(tip->parentWidget(), view->previewWidget());
        EXPECT_TRUE(tip->isHidden()) << "hidden until asked for";
        for (Step s : c.steps)
            apply(view, s);
        EXPECT_EQ(tip->isVisible(), c.shown);
        if (c.height >= 0) {
            EXPECT_EQ(tip->height(), c.height);
            EXPECT_EQ(tip->minimumHeight(), c.height) << "a fixed height";
        }
        EXPECT_EQ(tip->width(), 200);
        // A QRect built from two corner points includes both, so left to left + 51 and 6 to 57
        // make a square of 52 pixels.
        EXPECT_EQ(
            tip->sharpnessWidget()->GaugeRect(), QRect(QPoint(c.gaugeLeft, 6), QPoint(c.gaugeLeft + 51, 57)));
        const bool gaugeOpen = tip->IsSharpnessOpen();
        EXPECT_EQ(view->embeddedToolBar()->isSharpnessOpen(), gaugeOpen) << "both toolbars know the gauge";
        EXPECT_EQ(view->floatToolBar()->isSharpnessOpen(), gaugeOpen);
        if (c.shown) {
            EXPECT_EQ(tip->pos(), QPoint(view->previewWidget()->width() - 200, 0))
                << "top right of the preview";
        }
    }
}

TEST_F(RecordTipView, ClockRunsWhileTheCameraGrabsAndWrapsAfterADay)
{
    QRenderWidget* view = openCamera(kMono, "VKGM0001");
    ASSERT_NE(view, nullptr);
    // The clock counts only while the camera grabs, so without this every expected time below
    // would stay at zero.
    ASSERT_TRUE(grab(kMono));
    view->OnSetRecord(true, true);
    VeskRecordingTipWidget* tip = view->recordingTip();
    EXPECT_TRUE(tip->isRecordHeader());
    EXPECT_EQ(tip->elapsedText(), QStringLiteral("00:00:00"));
    EXPECT_EQ(tip->windowTitle(), QStringLiteral("Recording Infomations"));
    // The ticks are sent by hand, so one tick stands for one second only because the interval is
    // 1000 ms.
    EXPECT_EQ(tip->clockTimer()->interval(), 1000);
    EXPECT_EQ(tip->blinkTimer()->interval(), 500);
    EXPECT_EQ(tip->bufferTimer()->interval(), 300);

    struct Case {
        int ticks;
        const char* shown;
    };
    // Ticks are counted from the start of the recording.
    const Case cases[] = { { 1, "00:00:01" }, { 59, "00:00:59" }, { 60, "00:01:00" }, { 3599, "00:59:59" },
        { 3600, "01:00:00" }, { 86399, "23:59:59" }, { 86400, "00:00:00" }, { 86401, "00:00:01" } };
    int done = 0;
    for (const Case& c : cases) {
        // Sends only the ticks still missing, which is why the cases must be in rising order. From
        // 60 to 3599 that is 3539 ticks; from 86399 to 86400 it is one, and it turns 23:59:59 into
        // 00:00:00.
        tick(tip->clockTimer(), c.ticks - done);
        done = c.ticks;
        EXPECT_EQ(tip->elapsedText(), QLatin1String(c.shown)) << c.ticks << " ticks";
    }

    view->OnSetRecord(true, false);
    view->OnSetRecord(true, true);
    EXPECT_EQ(tip->elapsedText(), QStringLiteral("00:00:00")) << "each recording starts again";
    tick(tip->clockTimer());
    EXPECT_EQ(tip->elapsedText(), QStringLiteral("00:00:01")) << "and counts from nothing";
}

TEST_F(RecordTipView, CameraThatStopsGrabbingStopsTheClockButTheDotBlinksOn)
{
    QRenderWidget* view = openCamera(kMono, "VKGM0001");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(grab(kMono));
    view->OnSetRecord(true, true);
    VeskRecordingTipWidget* tip = view->recordingTip();
    EXPECT_TRUE(tip->isDotShown()) << "the dot starts lit";
    tick(tip->clockTimer(), 3);
    ASSERT_EQ(tip->elapsedText(), QStringLiteral("00:00:03"));

    ASSERT_EQ(camera(kMono)->StopGrabbing(), 0u);
    // These five ticks must be lost, not saved up: after grabbing resumes, a single tick gives
    // 00:00:04 and not 00:00:09.
    tick(tip->clockTimer(), 5);
    EXPECT_EQ(tip->elapsedText(), QStringLiteral("00:00:03")) << "the clock stands still";
    // The dot starts lit, so the first blink turns it off and the series begins with false.
    std::vector<bool> dot;
    for (int i = 0; i < 4; ++i) {
        tick(tip->blinkTimer());
        dot.push_back(tip->isDotShown());
    }
    EXPECT_EQ(dot, (std::vector<bool> { false, true, false, true })) << "the dot keeps blinking";
    // Both timers still run, so the clock stands still because its tick handling looks at the
    // camera, not because the timer was stopped.
    EXPECT_TRUE(tip->clockTimer()->isActive() && tip->blinkTimer()->isActive());

    ASSERT_TRUE(grab(kMono));
    tick(tip->clockTimer());
    EXPECT_EQ(tip->elapsedText(), QStringLiteral("00:00:04")) << "grabbing again, it goes on";

    view->OnSetRecord(true, false);
    // Stopping the recording, unlike stopping the camera, ends all three timers.
    EXPECT_FALSE(
        tip->clockTimer()->isActive() || tip->blinkTimer()->isActive() || tip->bufferTimer()->isActive());
}

TEST_F(RecordTipView, CaptureShowsZerosFirstThenWhatTheTaskGives)
{
    QRenderWidget* view = openCamera(kMono, "VKGM0001");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(grab(kMono));
    QCameraTask* task = camera(kMono);
    ASSERT_EQ(task->SetImgSave(true), 0);
    // Waits for some saved pictures first, so that the zeros checked below can only be the
    // overlay's starting text and not the task's real figures.
    ASSERT_TRUE(waitFor([task] { return task->GetCapturedImages() >= 3; }));

    view->OnSetRecord(false, true);
    VeskRecordingTipWidget* tip = view->recordingTip();
    EXPECT_FALSE(tip->isRecordHeader()) << "the capture header";
    EXPECT_EQ(tip->windowTitle(), QStringLiteral("Capturing Infomations"));
    EXPECT_EQ(tip->pictureCountText(), QStringLiteral("0")) << "before the first 300 ms tick";
    EXPECT_EQ(tip->bufferUsageText(), QStringLiteral("0%"));
    EXPECT_EQ(tip->processedText(), QStringLiteral("0"));
    EXPECT_EQ(tip->droppedText(), QStringLiteral("0"));

    // The save loop runs on: what a tick shows lies between the task's
    // figures just before and just after it.
    _FRAME_BUF_INFO_ before, after;
    // The readings on either side of the tick give the allowed range. With 7 before and 9 after,
    // the overlay may show 7, 8 or 9.
    task->GetBufferUsedInfo(before);
    const int capturedBefore = task->GetCapturedImages();
    tick(tip->bufferTimer());
    task->GetBufferUsedInfo(after);
    const int capturedAfter = task->GetCapturedImages();
    // Copies the text because remove() changes the string in place. An empty or non-numeric text
    // fails the conversion and counts as out of range, even when the range includes 0.
    const auto within = [](const QString& text, unsigned low, unsigned high) {
        bool ok = false;
        const unsigned n = QString(text).remove(QLatin1Char('%')).toUInt(&ok);
        return ok && n >= low && n <= high;
    };
    EXPECT_TRUE(within(tip->pictureCountText(), unsigned(capturedBefore), unsigned(capturedAfter)))
        << tip->pictureCountText().toStdString();
    EXPECT_GE(capturedBefore, 3);
    EXPECT_TRUE(within(tip->processedText(), before.nTakenCount, after.nTakenCount))
        << tip->processedText().toStdString();
    EXPECT_GT(after.nTakenCount, 0u) << "the queue carried the captured frames";
    EXPECT_TRUE(tip->bufferUsageText().endsWith(QLatin1Char('%')));
    EXPECT_TRUE(within(tip->droppedText(), before.nDroppedCount, after.nDroppedCount));
    task->SetImgSave(false);

    view->OnSetRecord(false, false);
    EXPECT_EQ(tip->processedText(), QStringLiteral("0")) << "a stop resets the queue rows";
    EXPECT_FALSE(tip->isVisible());
}

// Without a source a tick changes nothing: the placeholder view, and a
// camera view whose task went away.
TEST_F(RecordTipView, TicksWithoutASourceChangeNothing)
{
    QRenderWidget* view = openCamera(kMono, "VKGM0001");
    ASSERT_NE(view, nullptr);
    auto* placeholder = qobject_cast<QRenderWidget*>(COMMONINTERFACE::renderWidgetInstance(-1));
    ASSERT_NE(placeholder, nullptr);
    for (QRenderWidget* v : { placeholder, view }) {
        SCOPED_TRACE(v->GetCameraID());
        // A QPointer turns null when its widget is destroyed, so the check after the task's
        // removal proves that the overlay outlived it.
        QPointer<VeskRecordingTipWidget> tip = v->recordingTip();
        ASSERT_NE(tip, nullptr);
        // The recording is started while the camera's task still exists; for the camera view, the
        // source vanishes in the middle of a recording.
        v->OnSetRecord(true, true);
        if (v == view) {
            // The task goes while the view and its overlay stay.
            QTaskManager::Instance()->GetTaskByID(kMono, false, false)->_DisConnectCamera();
            QTaskManager::Instance()->DelTaskByID(kMono, false);
            ASSERT_TRUE(tip);
        }
        tick(tip->clockTimer(), 2);
        tick(tip->bufferTimer(), 2);
        EXPECT_EQ(tip->elapsedText(), QStringLiteral("00:00:00"));
        EXPECT_EQ(tip->bufferUsageText(), QStringLiteral("0%"));
        // Empty and not "0": a capture start writes the zero, while only a recording was started
        // here, and ticks without a source write nothing.
        EXPECT_EQ(tip->pictureCountText(), QString());
    }
}

TEST_F(RecordTipView, ViewPlacesHidesAndShowsItsOverlay)
{
    QRenderWidget* view = openCamera(kMono, "VKGM0001");
    ASSERT_NE(view, nullptr);
    VeskRecordingTipWidget* tip = view->recordingTip();
    view->OnSetRecord(true, true);
    ASSERT_TRUE(tip->isVisible());
    view->resize(640, 500);
    QApplication::processEvents();
    EXPECT_EQ(tip->pos(), QPoint(view->previewWidget()->width() - 200, 0)) << "a resize places it again";

    view->hide();
    // isHidden() tells the widget's own state, where isVisible() would be false for any child of a
    // hidden view. It therefore shows that the view hid the overlay itself.
    EXPECT_TRUE(tip->isHidden()) << "hidden with the view";
    view->show();
    EXPECT_FALSE(tip->isHidden()) << "shown again while the recording runs";
    view->DoFullScreen();
    EXPECT_FALSE(tip->isHidden()) << "full screen shows it again";

    // With the recording stopped and no gauge open, showing the view again must not bring the
    // overlay back.
    view->OnSetRecord(true, false);
    view->hide();
    view->show();
    EXPECT_TRUE(tip->isHidden()) << "nothing to show once stopped";
}

// A new frame size closes an open gauge unless the frames are Mono8.
TEST_F(RecordTipView, FrameSizeAwayFromMono8ClosesTheGauge)
{
    struct Case {
        long id;
        const char* serial;
        bool keptOpen;
    };
    const Case cases[] = { { kMono, "VKGM0001", true }, { kColour, "VKGC0002", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        QRenderWidget* view = openCamera(c.id, c.serial);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(grab(c.id));
        // Makes sure that each camera really delivers the kind of frames its case stands for,
        // before the gauge is tried.
        ASSERT_EQ(camera(c.id)->IsEnableSharpness(), c.keptOpen);
        // The command opens the gauge for either camera; only the change of frame size below looks
        // at the format.
        view->onToolBarBtnClicked(QRenderWidget::CmdSharpness);
        ASSERT_TRUE(view->recordingTip()->IsSharpnessOpen());
        view->OnFrameSizeChanged(64, 48);
        EXPECT_EQ(view->recordingTip()->IsSharpnessOpen(), c.keptOpen);
        EXPECT_EQ(view->embeddedToolBar()->isSharpnessOpen(), c.keptOpen);
        // No recording runs here, so once the gauge closes the overlay has nothing left to show
        // and hides.
        EXPECT_EQ(view->recordingTip()->isVisible(), c.keptOpen);
    }
}

} // namespace

namespace {

// A local-file view's overlay reads the view's own local-file task: its
// clock runs while that task records, its figures are the task's.
TEST_F(RecordTipView, LocalFileViewReadsItsOwnTask)
{
    // The number must differ from -1, which gives the placeholder view, and from the camera
    // identifiers.
    constexpr long kLocal = -7;
    // The file holds bare pixels without a header, so the size and format in its name have to
    // match what is written: 64 * 48 = 3072 bytes a frame at one byte a pixel, 200 frames in all.
    const QString path = m_root.filePath(QStringLiteral("clip_w64_h48_pMono8_f50.raw"));
    {
        // The enclosing block closes the file, and so flushes it, before the view opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 200; ++i)
            file.write(QByteArray(64 * 48, char(i)));
    }
    auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::renderWidgetInstance(kLocal));
    ASSERT_NE(view, nullptr);
    view->resize(640, 480);
    view->show();
    view->OnLocalFileOpen(path);
    view->OnActionLocalPlaying();
    QLocalTask* task = view->_LocalTask();
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(waitFor([task] { return task->IsHaveFrameData(); }));

    VeskRecordingTipWidget* tip = view->recordingTip();
    view->OnSetRecord(true, true);
    tick(tip->clockTimer(), 2);
    // The file is playing and frames arrive, yet the clock stays at zero: for a local file
    // recording drives it, where for a camera grabbing does.
    EXPECT_EQ(tip->elapsedText(), QStringLiteral("00:00:00")) << "the file's task does not record";
    ASSERT_EQ(task->StartRecord(m_root.filePath(QStringLiteral("out/take.raw")), 2), 0);
    tick(tip->clockTimer(), 2);
    EXPECT_EQ(tip->elapsedText(), QStringLiteral("00:00:02")) << "it records: the clock runs";
    // Waits until the queue has carried more than two frames, so that the figure compared at the
    // end differs from the zero a reset shows.
    ASSERT_TRUE(waitFor([task] {
        _FRAME_BUF_INFO_ info;
        task->GetBufferUsedInfo(info);
        return info.nTakenCount > 2;
    }));
    // The task's recording ends before its figures are read. The queue's count then stands still
    // and can be compared exactly, where the capture test needs a range.
    task->StopRecord();
    view->OnSetRecord(true, false);
    _FRAME_BUF_INFO_ info;
    task->GetBufferUsedInfo(info);
    view->OnSetRecord(false, true);
    tick(tip->bufferTimer());
    EXPECT_EQ(tip->processedText(), QString::number(info.nTakenCount)) << "the local task's queue";
    EXPECT_EQ(tip->pictureCountText(), QString::number(task->GetCapturedImages()));
    view->OnSetRecord(false, false);
}

} // namespace
