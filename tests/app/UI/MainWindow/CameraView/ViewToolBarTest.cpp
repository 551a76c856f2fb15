// The view toolbar over the task registry and a virtual camera of the SDK
// stand-in: enabled and shown buttons by the camera's state, the one-frame
// lock of listener events 26 and 27, the commands its clicks give, the
// record-mode pop-up, the two arrangements and the platform without the
// cross-line and grid tools.

#include "IVeskToolBarHost.h"
#include "QRenderToolBar.h"
#include "VeskRecordModeWidget.h"

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"
#include "ZQRecorder.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QLocalTask.h>
#include <QRenderManager.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>

#include <VeskTestHooks.h>

#include <skinkit/CustomLabel.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomToolBar.h>

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // Each line is one rule, the kind of report and then a pattern, so each needs its newline. The
    // race rules silence data-race reports that pass through the three streaming libraries, and
    // the last one silences lock-order reports through libgdal.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

namespace {

using Tb = QRenderToolBar;

// Packs button numbers into a mask in which button n owns bit n, so one comparison covers the
// whole row. bits({ 1, 3 }) gives 2 | 8 = 10. Bit 0 stays clear because buttons are numbered from
// 1.
int bits(std::initializer_list<int> numbers)
{
    int b = 0;
    for (int n : numbers)
        b |= 1 << n;
    return b;
}

// Buttons 1 to 16, which is 0x1FFFE. The loops below run to Tb::ButtonCount, so a further button
// would set bit 17 and fail these comparisons until the masks here are extended.
const int kAllButtons = bits({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 });

// Reads the row back in the form bits() builds. The conditional binds tighter than |=, so a
// disabled button adds 0.
int enabledButtons(Tb& bar)
{
    int b = 0;
    for (int n = 1; n <= Tb::ButtonCount; ++n)
        b |= bar.button(n)->isEnabled() ? 1 << n : 0;
    return b;
}

// Uses isHidden() and not !isVisible(): a child of a toolbar that was never shown is not visible,
// yet it counts as hidden only when it was hidden itself. Most tests here never show the toolbar.
int hiddenButtons(Tb& bar)
{
    int b = 0;
    for (int n = 1; n <= Tb::ButtonCount; ++n)
        b |= bar.button(n)->isHidden() ? 1 << n : 0;
    return b;
}

// The toolbar's buttons carry their picture as the background image, one for each item status. The
// button in the record-mode pop-up uses the border image instead, so this helper does not serve
// it.
QString picture(Tb& bar, int number, Custom::ItemStatus status = Custom::Normal)
{
    return bar.button(number)->cBackgroundImage(status);
}

// Stands in for the camera view: its local-file task, what it is told of
// the live display, and the zoom condition of its camera's rotation.
struct Host : IVeskToolBarHost {
    QLocalTask* _LocalTask() override { return local; }
    void OnRenderDisplay(bool display) override { displays.push_back(display); }
    bool IsMeetZoomCondition() override
    {
        // A host without a camera, or a camera without a render manager, answers false. Otherwise
        // the answer comes from the live render manager, so a rotation made by a test shows up at
        // the next query.
        return camera && camera->RenderManager() && camera->RenderManager()->IsMeetZoomCondition();
    }
    // Both pointers are borrowed from the test. Null here plays a view that has no local file.
    QLocalTask* local = nullptr;
    QCameraTask* camera = nullptr;
    // Keeps each call in order, so a test can check how often the view was told as well as the
    // last value.
    std::vector<bool> displays;
};

// Ends the local loop of a modal box or pop-up from inside it: while it
// lives, it runs fn on the first visible top-level widget of type W, then
// hides that widget.
template <class W> class WhenShown {
public:
    // Has to be built before the call that opens the box, since that call does not return until
    // the box closes. The timer fires only while an event loop runs, which the box's own loop
    // provides. The connection ends with m_timer, so the captured pointer never outlives the
    // object.
    explicit WhenShown(std::function<void(W*)> fn)
        : m_fn(std::move(fn))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }
    bool seen() const { return m_seen; }

private:
    // Runs every 5 ms until a visible widget of type W turns up, and handles that one only.
    // Widgets of other types and hidden ones are passed over.
    void poll()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            W* target = qobject_cast<W*>(w);
            if (!target || !target->isVisible())
                continue;
            // Stopped before fn runs, because fn may click something that spins the event loop
            // again, and a second timeout would then call fn twice.
            m_timer.stop();
            m_seen = true;
            // fn may close or even delete the widget. The guarded pointer turns null on deletion,
            // so the hide below touches only a widget that still lives and is still open.
            QPointer<W> alive(target);
            m_fn(target);
            if (alive && alive->isVisible())
                alive->hide();
            return;
        }
    }

    std::function<void(W*)> m_fn;
    QTimer m_timer;
    // Set just before fn runs. If it is still false after the call under test, no such widget was
    // seen by a poll.
    bool m_seen = false;
};

// Surroundings shared by the toolbar tests. A test that needs a camera calls connectCamera() first
// and then makeToolBar(). One that needs a toolbar without a task passes another id, such as kId +
// 7, under which nothing is registered.
class ToolBarTest : public ::testing::Test {
protected:
    static constexpr long kId = 4100;

    // A fatal failure in here skips the test body but not TearDown(), which therefore has to cope
    // with members that are still null.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QLocalCfg::Instance());
        CameraTaskFixture::resetSdk();
        // The render mode is a process-wide setting that several tests change, so it is put back
        // to normal both before and after each test.
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
        // A fixed code of 0 keeps the expected rows independent of the machine the tests run on.
        // Tests about the platform install their own function over it.
        QRenderToolBar::SetPlatformCodeFn([] { return 0; });
    }
    void TearDown() override
    {
        // The local task goes first, while the hooks a test installed for it are still in place.
        m_local.reset();
        // m_task is set as soon as the manager hands out a task, so a connection that failed
        // halfway is cleaned up here too. In that case m_camera is still null, hence the check
        // below. The order is stop, disconnect, then remove from the manager.
        if (m_task) {
            if (m_camera && m_camera->IsShotting())
                m_camera->StopGrabbing();
            m_task->_DisConnectCamera();
            QTaskManager::Instance()->DelTaskByID(kId, false);
        }
        // Null puts back the default lookup by system name.
        QRenderToolBar::SetPlatformCodeFn(nullptr);
        QLocalTask::SetHooks(QLocalTask::Hooks());
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
        QLocalCfg::ReleaseInstance();
    }

    // VKGM0001 registered under kId and connected, small and fast frames.
    QCameraTask* connectCamera(const char* serial = "VKGM0001")
    {
        // Returns null at the first step that fails, so callers wrap the call in ASSERT_TRUE. The
        // record starts zeroed and is filled by the device search.
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!CameraTaskFixture::findDevice(LUMO_INTERFACE_GIGE, serial, &record))
            return nullptr;
        m_task = QTaskManager::Instance()->AddTask(kId, false);
        if (!m_task)
            return nullptr;
        // The task needs the found device record before it is told to connect.
        m_task->_SetTaskInfo(kId, record);
        m_task->_SetCameraName(QLatin1String(serial));
        if (m_task->_ConnectCamera(0) != 0)
            return nullptr;
        m_camera = m_task->_CameraTak();
        m_camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), 64);
        m_camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), 48);
        m_camera->SetBooleanNodePropertyValue(QStringLiteral("AcquisitionFrameRateEnable"), true);
        // 200 frames a second asks for one every 5 ms, and 64 by 48 pixels keep each one small, so
        // waiting for a first frame stays short.
        m_camera->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), 200);
        m_camera->SetDisplayWnd(CameraTaskFixture::kWindow, 200, 100);
        m_camera->RenderManager()->SetDisplayRectWaitMs(0);
        // From here on the host can answer the zoom condition. Before this it says false.
        m_host.camera = m_camera;
        return m_camera;
    }
    bool grabFirstFrame()
    {
        // Waits only if the start succeeded. The wait processes events and ends as soon as a frame
        // is there, with 20 seconds as the upper limit.
        return m_camera->StartGrabbing() == 0
            && QTest::qWaitFor([this] { return m_camera->IsHaveFrameData(); }, 20000);
    }
    // The toolbar gets the address of the fixture's host and does not own it. The caller holds the
    // toolbar as a local of the test body, so it is destroyed before TearDown() removes the tasks
    // and before m_host goes.
    std::unique_ptr<Tb> makeToolBar(long id = kId)
    {
        auto bar = std::make_unique<Tb>(id, nullptr);
        bar->SetHost(&m_host);
        return bar;
    }

    // Declared first, so it is destroyed last and the folder outlives the other members.
    TempDataRoot m_root;
    // Borrowed, as is m_camera below: the task belongs to QTaskManager and is removed by id in
    // TearDown().
    QCameraBasicTask* m_task = nullptr;
    QCameraTask* m_camera = nullptr;
    std::unique_ptr<QLocalTask> m_local;
    Host m_host;
};

// ---- state from the camera task ------------------------------------------

TEST_F(ToolBarTest, ButtonsFollowTheCameraState)
{
    ASSERT_TRUE(connectCamera());
    auto bar = makeToolBar();
    // The rows build on each other: each step acts on the camera as the row before left it, so
    // they cannot be reordered. Button 13 is hidden throughout because the camera is not a thermal
    // one, yet its enabled bit still follows the presence of a frame. Rotation takes away 7 and 8,
    // and grabbing takes away 2.
    const struct {
        const char* name;
        std::function<void()> step;
        int enabled;
        int hidden;
        bool grabbingLook;
    } steps[] = {
        { "connected, no frame yet", [] {}, kAllButtons & ~bits({ 4, 7, 8, 11, 12, 13 }), bits({ 13 }),
            false },
        { "grabbing", [this] { ASSERT_TRUE(grabFirstFrame()); }, kAllButtons & ~bits({ 2 }), bits({ 13 }),
            true },
        { "rotated while grabbing", [this] { m_camera->RenderManager()->RotateLeft(); },
            kAllButtons & ~bits({ 2, 7, 8 }), bits({ 13 }), true },
        { "stopped with a frame, rotated", [this] { ASSERT_EQ(m_camera->StopGrabbing(), 0u); },
            kAllButtons & ~bits({ 7, 8 }), bits({ 13 }), false },
        { "stopped with a frame", [this] { m_camera->RenderManager()->ResetRotateDegree(); }, kAllButtons,
            bits({ 13 }), false },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // An ASSERT that fails inside a step leaves only that lambda. The checks of the row still
        // run and report under its name.
        s.step();
        // The step changes the camera alone. The toolbar takes the new state over in this call.
        bar->UpdateToolBarBtn(kId);
        EXPECT_EQ(enabledButtons(*bar), s.enabled);
        EXPECT_EQ(hiddenButtons(*bar), s.hidden);
        EXPECT_EQ(bar->isGrabbing(), s.grabbingLook);
        EXPECT_EQ(picture(*bar, Tb::BtnGrabbing),
            s.grabbingLook ? QStringLiteral(":/VeskToolBarBtn/stop.png")
                           : QStringLiteral(":/VeskToolBarBtn/render_tool_run_continuously.png"));
        // Compared by its beginning, since the shortcut text follows the words.
        EXPECT_TRUE(bar->button(Tb::BtnGrabbing)
                        ->toolTip()
                        .startsWith(s.grabbingLook ? QStringLiteral("Stop Acquisition")
                                                   : QStringLiteral("Start Acquisition")));
    }
    // After rotating the view asks again: the cross line goes off with it.
    m_camera->RenderManager()->RotateRight();
    // Marks the cross line as open first, so that the check below can be seen to close it. The
    // camera still has its frame, so rotation is the one reason left for switching the button off.
    bar->UpdateCrossHelperBtnImg(true);
    bar->CheckCrossBtns();
    EXPECT_FALSE(bar->button(Tb::BtnCrossHelper)->isEnabled());
    EXPECT_FALSE(bar->GetCrossHelperBtnIsOpen());
    // With the rotation undone the edit button comes back on the next check.
    m_camera->RenderManager()->ResetRotateDegree();
    bar->CheckCrossBtns();
    EXPECT_TRUE(bar->button(Tb::BtnHelperEdit)->isEnabled());
}

TEST_F(ToolBarTest, ThermalCameraShowsTheTemperatureButton)
{
    ASSERT_TRUE(connectCamera("VKTH0005"));
    // Asserted separately, so that a wrong virtual camera is not mistaken for a fault of the
    // toolbar.
    ASSERT_TRUE(m_camera->IsTestTempDevice());
    auto bar = makeToolBar();
    bar->UpdateToolBarBtn(kId);
    // Showing and enabling are separate: the kind of camera decides whether the button is there,
    // and a frame decides whether it can be used.
    EXPECT_FALSE(bar->button(Tb::BtnTemperatureSet)->isHidden());
    EXPECT_FALSE(bar->button(Tb::BtnTemperatureSet)->isEnabled()) << "no frame yet";
}

TEST_F(ToolBarTest, RunOnceStaysDisabledFromEvent26ToEvent27)
{
    ASSERT_TRUE(connectCamera());
    auto bar = makeToolBar();
    bar->UpdateToolBarBtn(kId);
    CustomPushButton* runOnce = bar->button(Tb::BtnRunOnce);
    ASSERT_TRUE(runOnce->isEnabled());
    // The event carries the camera id by pointer, and null stands for an event without a camera.
    // The ids below are therefore variables and not plain numbers.
    auto send = [](int event, long* id) { VeskListenTools::instance()->notifyListeners(event, id); };

    long other = kId + 1;
    // Id 4101 is not this toolbar's, so neither this event nor the one without an id may lock its
    // button.
    send(VESK_EVENT_RUN_ONCE_START, &other);
    send(VESK_EVENT_RUN_ONCE_START, nullptr);
    EXPECT_TRUE(runOnce->isEnabled()) << "another camera's run or no camera at all";

    long me = kId;
    // The lock is set by the event itself. No refresh of the toolbar is needed before the button
    // goes off.
    send(VESK_EVENT_RUN_ONCE_START, &me);
    EXPECT_FALSE(runOnce->isEnabled());
    EXPECT_TRUE(bar->isRunOnceBusy());

    // A one-frame acquisition: the camera stops itself after its frame.
    std::atomic<int> ended { 0 };
    // The callback is a plain function without captures, so the counter travels through the user
    // pointer. It is atomic because the callback need not arrive on the test's thread.
    m_camera->SetRunOnceGetOneFrameEndCallBack(
        [](void* user, long) { ++*static_cast<std::atomic<int>*>(user); }, &ended);
    // The data of an earlier run is cleared and the one-frame mode chosen before grabbing starts.
    m_camera->ResetRunOneData();
    m_camera->SetRunMode(RunMode_GetOneFrame);
    ASSERT_EQ(m_camera->StartGrabbing(), 0u);
    bar->UpdateToolBarBtn(kId);
    EXPECT_FALSE(runOnce->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.load() == 1; }, 20000));
    ASSERT_EQ(m_camera->StopGrabbing(), 0u);
    // Back to continuous mode, so the refresh below sees an ordinary stopped camera that has a
    // frame. Without the lock that state would enable the button, as the last row of
    // ButtonsFollowTheCameraState shows.
    m_camera->SetRunMode(RunMode_Continuous);
    bar->UpdateToolBarBtn(kId);
    EXPECT_FALSE(runOnce->isEnabled()) << "the camera stopped, the run is not reset yet";
    // Enabling the whole row must not get past the lock either.
    bar->EnableToolbarBtns(true);
    EXPECT_FALSE(runOnce->isEnabled());

    // The release is matched by id just like the lock, so another camera's reset leaves it in
    // place.
    send(VESK_EVENT_RUN_ONCE_RESET, &other);
    EXPECT_FALSE(runOnce->isEnabled());
    // The own reset drops the lock and enables the button at once, again without a refresh.
    send(VESK_EVENT_RUN_ONCE_RESET, &me);
    EXPECT_TRUE(runOnce->isEnabled());
    EXPECT_FALSE(bar->isRunOnceBusy());
}

TEST_F(ToolBarTest, RefreshesOfOtherOrMissingCamerasChangeNothing)
{
    // Id 4107 has no registered task. The two refreshes below cover the toolbar's own id without a
    // task and an id that belongs to some other toolbar.
    auto absent = makeToolBar(kId + 7);
    const int before = enabledButtons(*absent);
    absent->UpdateToolBarBtn(kId + 7);
    absent->UpdateToolBarBtn(kId);
    EXPECT_EQ(enabledButtons(*absent), before);
    // Buttons 7 to 16 keep their state here, so disabling the row leaves exactly those bits set.
    absent->EnableToolbarBtns(false);
    EXPECT_EQ(enabledButtons(*absent), kAllButtons & ~bits({ 1, 2, 3, 4, 5, 6 }))
        << "without a task only the first six";

    // Id -1 behaves differently from an unknown id: its refresh does switch off the first six
    // buttons, where the unknown id above changed nothing.
    Tb placeholder(-1, nullptr);
    placeholder.UpdateToolBarBtn(-1);
    EXPECT_EQ(enabledButtons(placeholder), kAllButtons & ~bits({ 1, 2, 3, 4, 5, 6 }));
}

// ---- a fresh toolbar and its clicks --------------------------------------

TEST_F(ToolBarTest, FreshToolBarOffersAcquisitionLiveViewRecordingAndActualSize)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    // Builds the tail of a tooltip, two blanks and then the bound keys, from the same
    // configuration the toolbar reads. The test therefore does not depend on what the default keys
    // are.
    auto shortcut = [cfg](_SHORTCUT_KEY_EVENT_ a) {
        return QStringLiteral("  ") + cfg->GenerateShortCutString(a, nullptr);
    };
    // Makes sure there is a binding at the start. Without one, the empty-binding check further
    // down would prove nothing.
    ASSERT_FALSE(cfg->GenerateShortCutString(SHORTCUT_KEY_GRABBING, nullptr).isEmpty());
    auto bar = makeToolBar(kId + 7);
    EXPECT_EQ(bar->button(Tb::BtnGrabbing)->toolTip(), "Start Acquisition" + shortcut(SHORTCUT_KEY_GRABBING));
    EXPECT_EQ(bar->button(Tb::BtnDisplay)->toolTip(), "Stop Live View" + shortcut(SHORTCUT_KEY_RENDER));
    // Live view starts switched on, so both the tooltip and the picture offer to stop it.
    EXPECT_EQ(picture(*bar, Tb::BtnDisplay), QStringLiteral(":/VeskToolBarBtn/NotRender.png"));
    EXPECT_EQ(bar->button(Tb::BtnRecord)->toolTip(), "Start Recording" + shortcut(SHORTCUT_KEY_RECORD));
    EXPECT_EQ(bar->button(Tb::BtnRecordEdit)->toolTip(), QStringLiteral("Change Capture Mode"));
    EXPECT_EQ(bar->button(Tb::BtnFitActual)->toolTip(), "Actual Size" + shortcut(SHORTCUT_KEY_ACTUALSIZE));
    EXPECT_EQ(picture(*bar, Tb::BtnFitActual), QStringLiteral(":/VeskToolBarBtn/ActualSize.png"));
    EXPECT_EQ(
        bar->button(Tb::BtnTemperatureSet)->toolTip(), QStringLiteral("Temperature Screening Settings"));
    EXPECT_EQ(bar->zoomRateLabel()->text(), QStringLiteral("-100%-"));
    // The label adds its own frame around the bare number, so 37.5 becomes -37.5%-.
    bar->UpdateZoomRateText(QStringLiteral("37.5"));
    EXPECT_EQ(bar->zoomRateLabel()->text(), QStringLiteral("-37.5%-"));

    QSignalSpy ids(bar.get(), &Tb::SigToolBarBtnClicked);
    // The button flips with each click: the first asks for the actual size, the second for fitting
    // to the window.
    bar->button(Tb::BtnFitActual)->click();
    QTest::qWait(120); // past the click guard
    bar->button(Tb::BtnFitActual)->click();
    ASSERT_EQ(ids.count(), 2);
    EXPECT_EQ(ids.at(0).at(0).toInt(), Tb::CmdActualSize);
    EXPECT_EQ(ids.at(1).at(0).toInt(), Tb::CmdFitToWindow);

    // An empty binding still leaves the two blanks.
    cfg->SetGrabbingShortcutKey(0);
    cfg->SetGrabbingModifierKey(0);
    // Tooltips are not rebuilt when the configuration changes. This call makes the toolbar read
    // the keys again.
    bar->UpdateShortCutTips();
    EXPECT_EQ(bar->button(Tb::BtnGrabbing)->toolTip(), QStringLiteral("Start Acquisition  "));
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers at once, so the texts are already renewed on the next line. The
    // temperature button then carries a shorter text than the one it was built with.
    QApplication::sendEvent(bar.get(), &change);
    EXPECT_EQ(bar->button(Tb::BtnTemperatureSet)->toolTip(), QStringLiteral("Temperature Set"));
}

TEST_F(ToolBarTest, ClicksGiveTheirCommands)
{
    auto bar = makeToolBar(kId + 7);
    // The commands are written as numbers and not as the toolbar's constants, so renumbering a
    // constant fails here.
    const struct {
        int button;
        int command;
    } cases[] = {
        { Tb::BtnGrabbing, 46 },
        { Tb::BtnRunOnce, 47 },
        { Tb::BtnSaveImg, 79 },
        { Tb::BtnRecord, 80 },
        { Tb::BtnCrossHelper, 82 },
        { Tb::BtnHelperEdit, 83 },
        { Tb::BtnGrid, 84 },
        { Tb::BtnGridEditor, 85 },
        { Tb::BtnHistogram, 86 },
        { Tb::BtnRGBExport, 88 },
        { Tb::BtnTemperatureSet, 89 },
        { Tb::BtnZoomOut, 72 },
        { Tb::BtnZoomIn, 71 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A new spy for each row, so the count covers this click alone.
        QSignalSpy ids(bar.get(), &Tb::SigToolBarBtnClicked);
        bar->button(c.button)->click();
        // Lets the click guard run out before the next row clicks.
        QTest::qWait(110);
        ASSERT_EQ(ids.count(), 1);
        EXPECT_EQ(ids.at(0).at(0).toInt(), c.command);
    }
    QSignalSpy ids(bar.get(), &Tb::SigToolBarBtnClicked);
    // Sharpness is given as a command directly, as the table above has no button for it. It
    // switches the toolbar's own state and is also passed on.
    bar->onBtnClicked(Tb::CmdSharpness);
    EXPECT_TRUE(bar->isSharpnessOpen());
    ASSERT_EQ(ids.count(), 1);
    EXPECT_EQ(ids.at(0).at(0).toInt(), Tb::CmdSharpness);
    // The live display and the mode pop-up never leave the toolbar.
    bar->onBtnClicked(Tb::CmdDisplay);
    bar->onBtnClicked(Tb::CmdRecordMode);
    // Still the one signal from the sharpness command.
    EXPECT_EQ(ids.count(), 1);
}

TEST_F(ToolBarTest, CrossLineBeforeTheFirstFrameIsRefusedWithNoVideo)
{
    ASSERT_TRUE(connectCamera());
    auto bar = makeToolBar();
    bar->UpdateToolBarBtn(kId);
    QSignalSpy ids(bar.get(), &Tb::SigToolBarBtnClicked);
    for (int command : { Tb::CmdCrossHelper, Tb::CmdCrossHelperEdit }) {
        SCOPED_TRACE(command);
        QString title;
        // Reads the box from inside its own loop, then lets it be hidden, which allows
        // onBtnClicked() below to return. The texts of all labels are joined, so the comparison
        // also fails if the box shows anything more.
        WhenShown<CustomMessageBox> closer([&](CustomMessageBox* box) {
            for (QLabel* label : box->findChildren<QLabel*>())
                title += label->text();
        });
        bar->onBtnClicked(command);
        EXPECT_TRUE(closer.seen());
        EXPECT_EQ(title, QStringLiteral("No Video."));
    }
    // A refused command must not reach the view. Both rounds together have sent nothing.
    EXPECT_EQ(ids.count(), 0);

    ASSERT_TRUE(grabFirstFrame());
    // With a frame the same command goes through without a box.
    bar->onBtnClicked(Tb::CmdCrossHelper);
    ASSERT_EQ(ids.count(), 1);
    EXPECT_EQ(ids.at(0).at(0).toInt(), Tb::CmdCrossHelper);
}

TEST_F(ToolBarTest, LiveDisplaySwitchesTheTaskAndTellsTheView)
{
    ASSERT_TRUE(connectCamera());
    auto bar = makeToolBar();
    // Read and not assumed, so the test holds whichever way the task starts.
    const bool before = m_camera->IsDisplay();
    bar->button(Tb::BtnDisplay)->click();
    EXPECT_EQ(m_camera->IsDisplay(), !before);
    EXPECT_EQ(bar->isLiveView(), !before);
    // One click, one message: the view must not be told twice.
    ASSERT_EQ(m_host.displays.size(), 1u);
    EXPECT_EQ(m_host.displays.back(), !before);
    // The picture shows what a click would do next and not the current state: after switching off
    // it is render.png.
    EXPECT_EQ(picture(*bar, Tb::BtnDisplay),
        before ? QStringLiteral(":/VeskToolBarBtn/render.png")
               : QStringLiteral(":/VeskToolBarBtn/NotRender.png"));
    // The same switch without a click, so no wait for the click guard is needed. It brings task
    // and view back to where they began.
    bar->ChangedDisplayMode();
    EXPECT_EQ(m_camera->IsDisplay(), before);
    EXPECT_EQ(m_host.displays.back(), before);
}

TEST_F(ToolBarTest, RecordModePopUpUnderTheRecordButtonFlipsTheTaskMode)
{
    ASSERT_TRUE(connectCamera());
    auto bar = makeToolBar();
    bar->ChangedToolBar(false);
    // A fixed size and place on the screen, and a shown toolbar, give the button a settled
    // geometry to compare the pop-up's position with.
    bar->resize(900, 40);
    bar->move(100, 200);
    bar->show();
    ASSERT_EQ(m_camera->GetRecordMode(), 0);

    // The pop-up offers the mode that is not active. The task starts in mode 0, so the first round
    // offers continuous capture and ends in mode 1. The second offers recording and returns to 0.
    const struct {
        int modeAfter;
        const char* offered;
        const char* picture;
        const char* recordTip;
    } rounds[] = {
        { 1, "Continuous Capture", ":/VeskToolBarBtn/MultiCapture.png", "Continuous Capture" },
        { 0, "Record", ":/VeskToolBarBtn/record.png", "Start Recording" },
    };
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.offered);
        QString tip;
        QString shown;
        QPoint at;
        // Values are copied out while the pop-up is open, as its position and button are checked
        // only after it has closed. The click on its button chooses the mode and closes it.
        WhenShown<VeskRecordModeWidget> closer([&](VeskRecordModeWidget* popup) {
            tip = popup->modeButton()->toolTip();
            shown = popup->modeButton()->cBorderImage(Custom::Normal);
            at = popup->pos();
            popup->modeButton()->click();
        });
        bar->button(Tb::BtnRecordEdit)->click();
        QTest::qWait(110);
        ASSERT_TRUE(closer.seen());
        EXPECT_EQ(tip, QLatin1String(r.offered));
        EXPECT_EQ(shown, QLatin1String(r.picture));
        const QRect record = bar->button(Tb::BtnRecord)->geometry();
        // The pop-up starts on the last pixel row of the record button, not below it. With a top
        // of 3 and a height of 34 that is row 36, so no gap opens between the two.
        EXPECT_EQ(at, bar->mapToGlobal(QPoint(record.left(), record.top() + record.height() - 1)));
        EXPECT_EQ(m_camera->GetRecordMode(), r.modeAfter);
        EXPECT_EQ(bar->isRecordVideo(), r.modeAfter == 0);
        EXPECT_TRUE(bar->button(Tb::BtnRecord)->toolTip().startsWith(QLatin1String(r.recordTip)));
    }
    // The mode cannot change while a recording or capture runs.
    bar->UpdateRecordBtnImg(true);
    // Locked by the running look alone; no recording was started on the camera.
    EXPECT_FALSE(bar->button(Tb::BtnRecordEdit)->isEnabled());
    EXPECT_EQ(picture(*bar, Tb::BtnRecord), QStringLiteral(":/VeskToolBarBtn/record_sel.png"));
    bar->UpdateRecordBtnImg(false);
    EXPECT_TRUE(bar->button(Tb::BtnRecordEdit)->isEnabled());
    // Hiding the toolbar takes the pop-up along.
    bar->recordModeWidget()->show();
    // The pop-up was opened directly on the line before, so it is the hiding of the toolbar that
    // closes it here.
    bar->hide();
    EXPECT_FALSE(bar->recordModeWidget()->isVisible());
}

TEST_F(ToolBarTest, RecordModeWithoutATaskShowsNothing)
{
    auto bar = makeToolBar(kId + 7);
    // Does nothing with a pop-up except note that one appeared, and would hide it so that the test
    // cannot hang.
    WhenShown<VeskRecordModeWidget> closer([](VeskRecordModeWidget*) {});
    bar->onBtnClicked(Tb::CmdRecordMode);
    // Leaves room for about ten polls, so a pop-up opened without a loop of its own would be
    // caught too.
    QTest::qWait(50);
    EXPECT_FALSE(closer.seen());
}

// ---- keys and modes ---------------------------------------------------------

TEST_F(ToolBarTest, EscapeLeavesFullScreenAndZoomControlsShowOnlyInModes0And3)
{
    auto bar = makeToolBar(kId + 7);
    // Escape and the zoom controls do not mirror each other: mode 2 has neither.
    const struct {
        int mode;
        bool escape;
        bool zoom;
    } cases[] = { { 0, false, true }, { 1, true, false }, { 2, false, false }, { 3, false, true },
        { 4, true, false }, { 5, true, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderFullScreenMode(c.mode));
        QSignalSpy ids(bar.get(), &Tb::SigToolBarBtnClicked);
        QTest::keyClick(bar.get(), Qt::Key_Escape);
        // Keys other than Escape must give nothing, so the count below stays at one even after
        // three key presses.
        QTest::keyClick(bar.get(), Qt::Key_A);
        QTest::keyClick(bar.get(), Qt::Key_Return);
        ASSERT_EQ(ids.count(), c.escape ? 1 : 0);
        if (c.escape) {
            EXPECT_EQ(ids.at(0).at(0).toInt(), Tb::CmdFullScreen);
        }
        // The two calls make the toolbar look at the mode again, since setting it above goes
        // through a global and not through the toolbar.
        bar->UpdateZoomBtnImg();
        bar->UpdateFitToWindowActualSizeBtnImg(false);
        for (int n : { Tb::BtnZoomOut, Tb::BtnZoomIn, Tb::BtnFitActual })
            EXPECT_EQ(!bar->button(n)->isHidden(), c.zoom) << n;
        EXPECT_EQ(!bar->zoomRateLabel()->isHidden(), c.zoom);
    }
}

// The widgets of the row in order: object names, "s<n>" for a spacing,
// "|" for the stretch.
QStringList rowOf(Tb& bar)
{
    // Hidden widgets keep their place in a layout and are listed as well, so the result describes
    // the arrangement and not what can be seen.
    QStringList row;
    QLayout* layout = bar.customToolBar()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // The rate label is given a short name of its own here. A box layout stores a spacing as a
        // spacer of fixed width, so a spacing of 6 becomes "s6", while a stretch has an expanding
        // policy and becomes "|".
        if (QWidget* w = item->widget())
            row << (w == bar.zoomRateLabel() ? QStringLiteral("rate") : w->objectName());
        else if (QSpacerItem* s = item->spacerItem())
            row << (s->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed
                    ? QStringLiteral("s%1").arg(s->sizeHint().width())
                    : QStringLiteral("|"));
    }
    return row;
}

// The embedded toolbar of a narrow view: its zoom controls give way, so
// that no button is cut at the edge or drawn over another; widened again,
// the toolbar shows them. A zoom rate of more digits widens its label.
TEST_F(ToolBarTest, ZoomControlsGiveWayInANarrowToolBar)
{
    auto bar = makeToolBar(kId + 8);
    bar->ChangedToolBar(false);
    bar->UpdateZoomRateText(QStringLiteral("1000.0"));
    // The first width comes again at the end to show that the controls return and are not lost for
    // good.
    const struct {
        int width;
        bool zoom;
    } cases[] = { { 900, true }, { 466, false }, { 300, false }, { 900, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        bar->setFixedSize(c.width, 40);
        bar->show();
        // The row is laid out only once the window is up, and the short wait after it lets pending
        // layout events finish before anything is measured.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        QTest::qWait(20);
        EXPECT_EQ(!bar->button(Tb::BtnZoomIn)->isHidden(), c.zoom);
        // The two other buttons and the label follow the zoom-in button, so no part of the group
        // is left standing alone.
        for (int n : { Tb::BtnZoomOut, Tb::BtnFitActual })
            EXPECT_EQ(bar->button(n)->isHidden(), bar->button(Tb::BtnZoomIn)->isHidden()) << n;
        EXPECT_EQ(bar->zoomRateLabel()->isHidden(), bar->button(Tb::BtnZoomIn)->isHidden());
        if (c.width < 400)
            continue; // narrower than the buttons at the left themselves
        QList<QRect> shown;
        QWidget* row = bar->customToolBar();
        for (QWidget* w : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isHidden())
                continue;
            // Mapped into the toolbar's coordinates, because the row is a child widget with an
            // origin of its own.
            const QRect r(w->mapTo(bar.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(bar->rect().contains(r)) << w->objectName().toStdString() << " cut at the edge";
            // Each rectangle is compared with those before it, which covers every pair once.
            for (const QRect& other : qAsConst(shown))
                EXPECT_FALSE(r.intersects(other)) << w->objectName().toStdString() << " over another";
            shown << r;
        }
    }
    QLabel* rate = bar->zoomRateLabel();
    // Checked at the last width of 900, where the label is shown. It must hold the long text
    // -1000.0%- in full, and it never falls below 55 pixels.
    EXPECT_GE(rate->width(), rate->fontMetrics().horizontalAdvance(rate->text()));
    EXPECT_GE(rate->width(), 55);
    // Mode 2 keeps them hidden whatever the width.
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_2);
    // The toolbar is still 900 wide, so it is the mode and not the lack of room that hides the
    // button.
    bar->UpdateZoomBtnImg();
    EXPECT_TRUE(bar->button(Tb::BtnZoomIn)->isHidden());
}

TEST_F(ToolBarTest, NormalAndFullScreenArrangements)
{
    auto bar = makeToolBar(kId + 7);
    // Both lists are exact, spacings included. They differ in widths and also in places: the
    // full-screen row has spacings between the tool groups that the normal row lacks, and none
    // before the stretch.
    const QStringList normal = { "s6", "VeskGrabbing", "s5", "VeskRunOnce", "s5", "VeskDisplay", "s5",
        "VeskSaveImg", "s5", "VeskRecord", "VeskRecordEdit", "VeskCrossHelper", "VeskHelperEdit", "VeskGrid",
        "VeskGridEditor", "VeskHistogram", "s5", "VeskRGBExport", "s2", "TemperatureSet", "s2", "|",
        "VeskZoomOut", "s5", "rate", "s5", "VeskZoomIn", "s5", "VeskFitToWindowActialSize" };
    const QStringList full = { "s20", "VeskGrabbing", "s8", "VeskRunOnce", "s8", "VeskDisplay", "s8",
        "VeskSaveImg", "s8", "VeskRecord", "VeskRecordEdit", "s8", "VeskCrossHelper", "VeskHelperEdit", "s8",
        "VeskGrid", "VeskGridEditor", "s8", "VeskHistogram", "s8", "VeskRGBExport", "s4", "TemperatureSet",
        "|", "VeskZoomOut", "s8", "rate", "s8", "VeskZoomIn", "s8", "VeskFitToWindowActialSize" };

    // Full screen comes first and normal second, so the second half also proves that the way back
    // restores sizes and pictures.
    bar->ChangedToolBar(true);
    EXPECT_EQ(rowOf(*bar), full);
    EXPECT_TRUE(bar->recordModeWidget()->isFullScreen());
    for (int n : { 1, 2, 3, 4, 5, 7, 9, 11 })
        EXPECT_EQ(bar->button(n)->size(), QSize(50, 50)) << n;
    // The narrow arrow buttons beside record, cross line and grid change their shape: 13 by 50
    // here, 16 by 26 in the normal row.
    for (int n : { 6, 8, 10 })
        EXPECT_EQ(bar->button(n)->size(), QSize(13, 50)) << n;
    // The zoom buttons keep 34 by 34 in both arrangements, and their pictures have no full-screen
    // variant, as the zoom-in check below shows.
    for (int n : { 14, 15, 16 })
        EXPECT_EQ(bar->button(n)->size(), QSize(34, 34)) << n;
    EXPECT_EQ(picture(*bar, Tb::BtnGrabbing),
        QStringLiteral(":/VeskToolBarBtn/render_tool_run_continuously_full.png"));
    EXPECT_EQ(picture(*bar, Tb::BtnGrabbing, Custom::Disabled),
        QStringLiteral(":/VeskToolBarBtn/render_tool_run_continuously_full_dis.png"));
    EXPECT_EQ(picture(*bar, Tb::BtnGrid), QStringLiteral(":/VeskToolBarBtn/ic_grid_normal_full.png"));
    EXPECT_EQ(picture(*bar, Tb::BtnTemperatureSet, Custom::Hover),
        QStringLiteral(":/Vesk/Temperature/tabicon_temperature_large_hover.png"));
    EXPECT_EQ(picture(*bar, Tb::BtnZoomIn), QStringLiteral(":/VeskToolBarBtn/ZoomIn.png"));

    bar->ChangedToolBar(false);
    EXPECT_EQ(rowOf(*bar), normal);
    EXPECT_FALSE(bar->recordModeWidget()->isFullScreen());
    for (int n : { 1, 2, 3, 4, 5, 7, 9, 11, 14, 15, 16 })
        EXPECT_EQ(bar->button(n)->size(), QSize(34, 34)) << n;
    for (int n : { 6, 8, 10 })
        EXPECT_EQ(bar->button(n)->size(), QSize(16, 26)) << n;
    EXPECT_EQ(
        picture(*bar, Tb::BtnHelperEdit, Custom::Hover), QStringLiteral(":/VeskToolBarBtn/more_sel.png"));
    EXPECT_EQ(picture(*bar, Tb::BtnTemperatureSet, Custom::Pressed),
        QStringLiteral(":/Vesk/Temperature/tabicon_temperature_click.png"));

    // Shown looks: the selected picture in Normal.
    bar->UpdateCrossHelperBtnImg(true);
    bar->UpdateGridBtnImg(true);
    bar->UpdateHistogramBtnImg(true);
    EXPECT_EQ(picture(*bar, Tb::BtnCrossHelper), QStringLiteral(":/VeskToolBarBtn/crossHelperLine_sel.png"));
    EXPECT_EQ(picture(*bar, Tb::BtnGrid), QStringLiteral(":/VeskToolBarBtn/ic_grid_click.png"));
    EXPECT_EQ(picture(*bar, Tb::BtnHistogram), QStringLiteral(":/VeskToolBarBtn/ic_histogram_click.png"));
    EXPECT_EQ(bar->button(Tb::BtnCrossHelper)->toolTip(), QStringLiteral("Hide Cross Line"));
    EXPECT_EQ(bar->button(Tb::BtnGrid)->toolTip(), QStringLiteral("Hide Grid"));
}

TEST_F(ToolBarTest, CopyCarriesStateButNotHistogramFitOrArrangement)
{
    auto from = makeToolBar(kId + 7);
    auto to = makeToolBar(kId + 7);
    // The target gets the other arrangement before the copy, so that it can be seen to keep its
    // own.
    to->ChangedToolBar(true);
    from->UpdateContinousShotBtn(true);
    from->UpdateCrossHelperBtnImg(true);
    from->UpdateGridBtnImg(true);
    from->UpdateHistogramBtnImg(true);
    from->UpdateFitToWindowActualSizeBtnImg(true);
    from->SetIsOpenSharpness(true);
    // Without a task the toolbar flips its own record mode, here from video to continuous capture.
    from->onRecordModeClicked();
    from->UpdateRecordBtnImg(true);
    for (int n : { Tb::BtnRGBExport, Tb::BtnTemperatureSet, Tb::BtnCrossHelper })
        from->button(n)->setEnabled(false);

    // Writes into the target and leaves its ownership with the caller.
    from->copyInfoTo(to.get());
    EXPECT_TRUE(to->isGrabbing());
    EXPECT_TRUE(to->GetCrossHelperBtnIsOpen());
    EXPECT_TRUE(to->isGridShown());
    EXPECT_TRUE(to->isSharpnessOpen());
    EXPECT_FALSE(to->isRecordVideo());
    EXPECT_TRUE(to->isRecording());
    // Histogram and fit were set in the source, so false here means that they were left out and
    // not merely equal.
    EXPECT_FALSE(to->isHistogramShown());
    EXPECT_FALSE(to->isFitToWindow());
    EXPECT_TRUE(to->isFullScreenLayout());
    for (int n : { Tb::BtnRGBExport, Tb::BtnTemperatureSet, Tb::BtnCrossHelper })
        EXPECT_FALSE(to->button(n)->isEnabled()) << n;
    // The picture joins three things: the mode and the running state come from the source, the
    // full-screen size from the target. The copy must therefore redraw the button and not take
    // over the picture's name.
    EXPECT_EQ(picture(*to, Tb::BtnRecord), QStringLiteral(":/VeskToolBarBtn/MultiCapture_full_sel.png"));
    EXPECT_TRUE(to->button(Tb::BtnRecord)->toolTip().startsWith(QStringLiteral("Stop Capturing")));
}

TEST_F(ToolBarTest, SimpleModeHidesGridAndRgbExport)
{
    auto bar = makeToolBar(kId + 7);
    bar->UpdateGridBtnImg(true);
    bar->SetSimpleMode(true);
    // The grid button, its edit button and the export. Hiding the grid tools also drops the grid's
    // shown state set just before.
    EXPECT_EQ(hiddenButtons(*bar), bits({ 9, 10, 12 }));
    EXPECT_FALSE(bar->isGridShown());
    bar->SetSimpleMode(false);
    // Nothing is left hidden, the temperature button included: it goes only when a refresh finds a
    // camera that is not thermal.
    EXPECT_EQ(hiddenButtons(*bar), 0);
}

TEST_F(ToolBarTest, OnPlatform8CrossLineAndGridNeverShow)
{
    const int helpers = bits({ 7, 8, 9, 10 });
    // Set before the toolbar is built, as the tools are already missing right after construction.
    QRenderToolBar::SetPlatformCodeFn([] { return 8; });
    auto bar = makeToolBar(kId + 7);
    EXPECT_EQ(hiddenButtons(*bar), helpers);
    bar->ChangedToolBar(true);
    EXPECT_EQ(hiddenButtons(*bar), helpers);
    // The button is taken out of the layout and not just hidden, so it leaves no gap behind.
    EXPECT_FALSE(rowOf(*bar).contains(QStringLiteral("VeskGrid")));
    // Leaving simple mode shows the grid tools elsewhere, but must not bring them back here.
    bar->SetSimpleMode(false);
    EXPECT_EQ(hiddenButtons(*bar), helpers);
    bar->ChangedToolBar(false);
    EXPECT_EQ(hiddenButtons(*bar), helpers);

    // Another nonzero code hides nothing, so the rule is tied to 8 itself.
    QRenderToolBar::SetPlatformCodeFn([] { return 10; });
    auto other = makeToolBar(kId + 7);
    EXPECT_EQ(hiddenButtons(*other), 0);
}

TEST_F(ToolBarTest, PlatformCodeComesFromTheSystemNameByDefault)
{
    // Drops the fixed code from SetUp() so that the real lookup runs.
    QRenderToolBar::SetPlatformCodeFn(nullptr);
    // Answers the uname command with a fixed system line and any other command with nothing, so
    // the result does not depend on the machine.
    VeskInterface::TestHooks::setSystemCommandRunner([](const QString& command) {
        return command.startsWith(QLatin1String("uname"))
            ? QStringLiteral("Linux raspberrypi 6.1.21-v8+ aarch64")
            : QString();
    });
    EXPECT_EQ(QRenderToolBar::platformCode(), 8);
    {
        auto bar = makeToolBar(kId + 7);
        EXPECT_EQ(hiddenButtons(*bar), bits({ 7, 8, 9, 10 }));
    }
    // TearDown() does not reset the runner, so it is done here. The checks above are EXPECTs,
    // which do not leave the test early, and the toolbar is already gone.
    VeskInterface::TestHooks::setSystemCommandRunner(nullptr);
}

// ---- local files ---------------------------------------------------------

TEST_F(ToolBarTest, LocalFileRowsFollowTheFileState)
{
    QLocalTask::Hooks hooks;
    // Empty hooks keep error boxes and loading dialogs from appearing and holding up the test.
    hooks.errorBox = [](const QString&) {};
    hooks.loadingDialog = [](bool, const QString&) {};
    QLocalTask::SetHooks(hooks);
    const long id = -3;
    m_local = std::make_unique<QLocalTask>(id);
    m_host.local = m_local.get();
    auto bar = makeToolBar(id);

    QImage picture(6, 4, QImage::Format_RGB888);
    picture.fill(Qt::gray);
    const QString png = m_root.filePath("still.png");
    ASSERT_TRUE(picture.save(png));
    ASSERT_TRUE(m_local->ReadLocalFile(png));
    ASSERT_EQ(m_local->GetLocalState(), 1);
    bar->UpdateToolBarBtn(id);
    // A still image, state 1, has nothing to play or record, so those buttons go while saving
    // stays.
    EXPECT_EQ(hiddenButtons(*bar), bits({ 1, 2, 3, 5, 6 }));

    const QString raw = m_root.filePath("clip_w8_h4_pMono8_f50.raw");
    {
        QFile f(raw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 640 bytes are 20 frames of 8 by 4 pixels at one byte each, the size that stands in the
        // file's name. The block closes the file before it is read.
        f.write(QByteArray(8 * 4 * 20, '\x40'));
    }
    // A second task with the same id. The toolbar finds it through the host and not through the
    // id, so swapping the host's pointer is enough.
    auto sequence = std::make_unique<QLocalTask>(id);
    m_host.local = sequence.get();
    ASSERT_TRUE(sequence->ReadLocalFile(raw));
    ASSERT_EQ(sequence->GetLocalState(), 3);
    bar->UpdateToolBarBtn(id);
    // A sequence, loaded and paused in state 3, brings the playing and recording buttons back.
    // Just the live display stays hidden.
    EXPECT_EQ(hiddenButtons(*bar), bits({ 3 }));
    EXPECT_FALSE(bar->isGrabbing());
    EXPECT_FALSE(bar->button(Tb::BtnRunOnce)->isEnabled());
    // Compared with the task and not with a fixed value, as it is open whether a frame is there
    // this soon after loading.
    EXPECT_EQ(bar->button(Tb::BtnSaveImg)->isEnabled(), sequence->IsHaveFrameData());
    EXPECT_EQ(bar->button(Tb::BtnRGBExport)->isEnabled(), sequence->IsHaveFrameData());

    sequence->ActionLocalPlaying();
    ASSERT_EQ(sequence->GetLocalState(), 4);
    bar->UpdateToolBarBtn(id);
    // Playing, state 4, uses the same look as a grabbing camera.
    EXPECT_TRUE(bar->isGrabbing());
    EXPECT_FALSE(bar->button(Tb::BtnRunOnce)->isEnabled());
    EXPECT_FALSE(bar->isRecording());

    // Played to its end, it stays paused on its last frame, which can be
    // captured and exported.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sequence->GetLocalState() == 3 && sequence->IsHaveFrameData(); }, 10000));
    bar->UpdateToolBarBtn(id);
    EXPECT_FALSE(bar->isGrabbing());
    EXPECT_TRUE(bar->button(Tb::BtnSaveImg)->isEnabled());
    EXPECT_TRUE(bar->button(Tb::BtnRGBExport)->isEnabled());

    // The record mode of a local-file view is its task's.
    bar->onRecordModeClicked();
    // The mode lands in the task the host names, not just in the toolbar.
    EXPECT_EQ(sequence->GetRecordMode(), 1);
    // Cleared before the task is destroyed, so the toolbar cannot reach it through the host any
    // more.
    m_host.local = nullptr;
    sequence.reset();

    // Without its view the toolbar leaves the file's buttons alone.
    bar->SetHost(nullptr);
    // Taken as it stands, since the point is that the refresh without a host changes nothing.
    const int hidden = hiddenButtons(*bar);
    bar->UpdateToolBarBtn(id);
    EXPECT_EQ(hiddenButtons(*bar), hidden);
}

// ---- the record-mode pop-up ----------------------------------------------

TEST(RecordModeWidget, OffersTheOtherModeInTheChosenSize)
{
    VeskRecordModeWidget popup(nullptr);
    CustomPushButton* b = popup.modeButton();
    EXPECT_EQ(popup.size(), QSize(34, 34));
    // The order of the rows matters. In the small size any mode other than 0 offers recording. In
    // the large size the unknown mode 7 keeps the offer of the row before it, which is why it
    // follows mode 0.
    const struct {
        bool full;
        int mode;
        const char* tip;
        const char* base; // empty: unchanged from the previous row
        int side;
    } cases[] = {
        { false, 0, "Continuous Capture", ":/VeskToolBarBtn/MultiCapture", 34 },
        { false, 1, "Record", ":/VeskToolBarBtn/record", 34 },
        { false, 2, "Record", ":/VeskToolBarBtn/record", 34 },
        { false, -1, "Record", ":/VeskToolBarBtn/record", 34 },
        { true, 0, "Continuous Capture", ":/VeskToolBarBtn/MultiCapture_full", 50 },
        { true, 7, "Continuous Capture", ":/VeskToolBarBtn/MultiCapture_full", 50 },
        { true, 1, "Record", ":/VeskToolBarBtn/record_full", 50 },
        { false, 1, "Record", ":/VeskToolBarBtn/record", 34 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.full ? " full" : ""));
        // The picture depends on size and mode together, so both are set before anything is
        // checked.
        popup.setIsFullScreen(c.full);
        popup.setRecordMode(c.mode);
        EXPECT_EQ(b->toolTip(), QLatin1String(c.tip));
        EXPECT_EQ(b->cBorderImage(Custom::Normal), QLatin1String(c.base) + ".png");
        EXPECT_EQ(b->cBorderImage(Custom::Pressed), QLatin1String(c.base) + "_sel.png");
        EXPECT_EQ(b->cBorderImage(Custom::Disabled), QLatin1String(c.base) + "_dis.png");
        EXPECT_EQ(b->size(), QSize(c.side, c.side));
    }
    // Shown first, because the last check would hold for a pop-up that was never open.
    popup.show();
    QSignalSpy changed(&popup, &VeskRecordModeWidget::SigRecordModeChanged);
    b->click();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(popup.isVisible());
}

} // namespace
