// Camera operations through the operation worker over virtual cameras, and
// what the central window wires and unwires when each ends; a camera that
// drops off while it records.
#include "CentralFixture.h"
#include "LogKeeper.h"
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <IVeskMultiView.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskEventLogWidget.h>
#include <VeskListenTools.h>
#include <VeskLostPacketNotice.h>

#include <VeskCameraSim.h>
#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CustomDockWidget.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QFrame>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <optional>
#include <thread>

#include <gtest/gtest.h>

using namespace CentralFixture;

namespace {

// Drives connecting, grabbing, single-frame runs, batch starts, interface closing and device loss
// through the central window, with simulated cameras behind it, and checks what the camera list,
// panels, views, event bus and log were told. A test usually connects through the fixture, clicks
// a toolbar button by number or emits a signal of the list, lets f.settle() run the work out, and
// then reads the calls the fakes recorded. Button 46 toggles, so the camera's state decides
// whether a click starts or stops it. Latencies set in the simulator must be taken back.
QStringList logLines()
{
    return LogKeeper::lines();
}

class CentralOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        CustomSaveDoneHintDlg::cSetCloseInterval(10);
        // The log keeper is set up before the window is made, so that lines logged while the
        // window is built can be checked too.
        m_log.emplace();
        ASSERT_NE(f.makeCentral(), nullptr);
    }
    void TearDown() override
    {
        m_log.reset();
        // The latency is set per simulator function, not per camera or window, so it would slow
        // the starts of later tests. Resetting it here also covers a test that an ASSERT ended
        // early.
        VeskSim_SetLatency("VESK_CC_StartGrabbing", 0);
    }

    static bool hasTask(long id, bool isInterface = false)
    {
        // The flag picks which kind of task the id is looked up as; an interface such as 70001 is
        // found only with isInterface set to true.
        return QTaskManager::Instance()->GetTaskByID(id, isInterface, false) != nullptr;
    }
    // Gives the position of the first such call, or -1 if there was none. A check for >= 0
    // therefore means "was called", and two positions can be compared to prove an order.
    static int indexOf(const QStringList& calls, const QString& call) { return calls.indexOf(call); }

    // Members are destroyed in reverse order, so the fixture and its window go while the data
    // folder still exists. Keep root first.
    TempDataRoot root;
    Fixture f;
    std::optional<LogKeeper> m_log;
};

TEST_F(CentralOperations, ConnectWiresTheCameraAndDisconnectUnwiresIt)
{
    // Events left from building the window would otherwise count as events of this connect.
    clearBusEvents();
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    // Kept for comparing addresses: the same widget must fill the first cell of the multi view now
    // and must be gone from it after the close.
    QWidget* viewWidget = COMMONINTERFACE::findRenderWidget(kGige);
    FakeView* view = f.view(kGige);
    ASSERT_NE(view, nullptr);

    EXPECT_GE(indexOf(f.list->calls, "ChangeCameraMulticastInfo 1"), 0);
    EXPECT_GE(indexOf(f.list->calls, "OnCameraOpen 1"), 0);
    EXPECT_FALSE(f.central->featuresDock()->isHidden());
    EXPECT_TRUE(f.panel.calls.contains("setCurrentCameraID 1"));
    EXPECT_TRUE(f.panel.tree(kGige)->calls.contains("OnCameraOpen 0"));
    EXPECT_TRUE(view->calls.contains("OnCameraOpen"));
    EXPECT_EQ(view->rate, 30);
    EXPECT_EQ(f.statusPanel()->rows, QList<long> { kGige });
    EXPECT_EQ(f.embeddedPanel()->rows, QList<long> { kGige });
    EXPECT_NE(VeskEventLogWidget::instance(kGige, nullptr), nullptr);
    EXPECT_EQ(COMMONINTERFACE::multiView()->renderWidget(0, 0), viewWidget);
    EXPECT_EQ(COMMONINTERFACE::currentCameraID(), kGige);
    EXPECT_TRUE(busEvents().contains(qMakePair(int(VESK_EVENT_CURRENT_CAMERA), 11L)));
    EXPECT_TRUE(logLines().contains("GigE driver is enabled."));
    // The view's signals are wired: a serious packet loss shows the notice.
    view->emitLostPacket();
    EXPECT_TRUE(f.central->lostPacketNotice()->frame()->isVisible());

    f.list->emitClose(kGige);
    f.settle();
    EXPECT_FALSE(hasTask(kGige));
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(kGige), nullptr);
    // The first cell is not left empty after the close: it holds a widget, but a different one
    // from the closed camera's.
    EXPECT_NE(COMMONINTERFACE::multiView()->renderWidget(0, 0), nullptr);
    EXPECT_NE(COMMONINTERFACE::multiView()->renderWidget(0, 0), viewWidget);
    EXPECT_TRUE(f.statusPanel()->rows.isEmpty());
    EXPECT_TRUE(f.embeddedPanel()->rows.isEmpty());
    EXPECT_GE(indexOf(f.list->calls, "OnCameraClose 1"), 0);
    EXPECT_TRUE(f.panel.calls.contains("removeFeatureTree 1"));
    EXPECT_EQ(VeskEventLogWidget::instance(kGige, nullptr), nullptr);
    EXPECT_FALSE(QTaskManager::Instance()->IsInDeleting(kGige));
    // The states are kept as a history. It begins with 1, the connect brings 4 and the close
    // brings 1 again; a camera that is started and stopped instead shows 1, 4, 5, 4.
    EXPECT_EQ(f.list->states.value(kGige), QList<int>({ 1, 4, 1 }));
}

TEST_F(CentralOperations, FailedEndsAreIgnoredExceptDisconnectAndInterfaceClose)
{
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    // A copy, not a reference, so that the comparison after the loop sees any call added in the
    // meantime.
    const QStringList before = f.list->calls;
    Worker::OperateResultInfo info;
    info.bFailed = true;
    info.lCameraID = kGige;
    for (Worker::OperateType type :
        { Worker::OPERATE_CONNECT_CAMERA, Worker::OPERATE_START_GRABBING, Worker::OPERATE_STOP_GRABBING }) {
        info.eType = type;
        // The end of the operation is reported by hand, without the worker. The camera stays
        // connected and idle, so a handler that ignored bFailed would show up as new calls on the
        // list.
        f.central->NotifyOperateEnd(VESK_EVENT_OPERATE_END, &info);
    }
    EXPECT_EQ(f.list->calls, before);
    EXPECT_TRUE(hasTask(kGige));

    // A disconnect that failed still takes the camera down.
    info.eType = Worker::OPERATE_DISCONNECT_CAMERA;
    // There is no settle() after this: the task, the render widget and the list entry must be
    // dealt with by the time the notification returns.
    f.central->NotifyOperateEnd(VESK_EVENT_OPERATE_END, &info);
    EXPECT_FALSE(hasTask(kGige));
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(kGige), nullptr);
    EXPECT_GE(indexOf(f.list->calls, "OnCameraClose 1"), 0);

    ASSERT_TRUE(f.list->addInterface(kInterface));
    // The interface is opened the regular way, through the list's signal and the worker, so that
    // there is a real task to take down below.
    emit f.list->SigOnOpenGenTLInterface(int(kInterface));
    f.settle();
    ASSERT_TRUE(hasTask(kInterface, true));
    EXPECT_GE(indexOf(f.list->calls, "OnGenTLInterfaceOpen 70001"), 0);
    EXPECT_GE(indexOf(f.list->calls, "EnumInterfaceCamera 70001 handle"), 0);
    // bFailed is still true from above, so this is the failed close of an interface.
    info.eType = Worker::OPERATE_CLOSE_INTERFACE;
    info.lCameraID = kInterface;
    f.central->NotifyOperateEnd(VESK_EVENT_OPERATE_END, &info);
    EXPECT_FALSE(hasTask(kInterface, true));
    // The list is asked to enumerate again without a handle, which differs from the "handle" call
    // made when the interface opened.
    EXPECT_GE(indexOf(f.list->calls, "EnumInterfaceCamera 70001 null"), 0);
    EXPECT_GE(indexOf(f.list->calls, "OnGenTLInterfaceClose 70001"), 0);
}

TEST_F(CentralOperations, StartAndStopWireTheViewTreeAndBandwidthRow)
{
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    ASSERT_TRUE(f.startGrabbing(kGige));
    FakeView* view = f.view(kGige);
    EXPECT_GE(indexOf(f.list->calls, "OnStartGrabbing 1"), 0);
    EXPECT_TRUE(view->calls.contains("OnStartRender"));
    EXPECT_TRUE(view->calls.contains("SetToolBarCrossHelperBtnEnable"));
    EXPECT_TRUE(f.panel.tree(kGige)->calls.contains("OnCameraStartShot"));
    EXPECT_EQ(f.bandwidthPanel()->rows, QList<long> { kGige });

    clearBusEvents();
    // The camera is grabbing, so this click on the toggle is a stop.
    f.central->OnToolBarBtnClicked(46, kGige);
    f.settle();
    EXPECT_FALSE(f.camera(kGige)->IsShotting());
    EXPECT_GE(indexOf(f.list->calls, "OnStopGrabbing 1"), 0);
    EXPECT_TRUE(view->calls.contains("OnStopGrabbing"));
    EXPECT_TRUE(f.panel.tree(kGige)->calls.contains("OnCameraStopShot"));
    EXPECT_TRUE(f.bandwidthPanel()->rows.isEmpty());
    // An ordinary stop sends the run-once reset as well, although no single-frame run was started
    // here.
    EXPECT_TRUE(busEvents().contains(qMakePair(int(VESK_EVENT_RUN_ONCE_RESET), kGige)));
    EXPECT_EQ(f.list->states.value(kGige), QList<int>({ 1, 4, 5, 4 }));
}

// A stop the camera refuses: the worker logs it and enters it in the
// message log as Critical, with the camera's name and the error's
// description, and shows no box (a stop reports to the log only); nothing
// is told the camera stopped, and the next stop ends the acquisition.
TEST_F(CentralOperations, AStopTheCameraRefusesIsReportedAndTheNextStopEndsIt)
{
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    ASSERT_TRUE(f.startGrabbing(kGige));
    QCameraTask* camera = f.camera(kGige);
    const QString name = QTaskManager::Instance()->GetTaskByID(kGige, false, false)->_GetCameraName();
    ASSERT_FALSE(name.isEmpty());
    // Connecting and starting have filled these records. They are emptied so that the checks below
    // see just what the refused stop caused.
    f.list->calls.clear();
    f.boxes.clear();
    f.view(kGige)->calls.clear();
    QSignalSpy entries(QFunction::Instance(), &QFunction::SigShowMessage);

    // The device refuses access; the camera layer reports it as its own
    // "No access" code.
    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_StopGrabbing", VESK_ST_GIGE_ACCESS, VESKSIM_FAULT_ONCE, 0), VESK_OK);
    const unsigned code = 0x90006303;
    f.central->OnToolBarBtnClicked(46, kGige);
    f.settle();

    // The code is printed in lower-case hex without padding, which gives "0x90006303" followed by
    // the camera id.
    EXPECT_TRUE(logLines().contains(
        QStringLiteral("StopGrabbing failed. 0x%1 [CameraID:%2]").arg(QString::number(code, 16)).arg(kGige)));
    const QString entry = QStringLiteral("%1 failed to stop acquisition. (%2)")
                              .arg(name, VeskInterface::GenerateErrorDesc(int(code)));
    // Entries are matched by their text and then checked for level 2 and the camera's name.
    // Counting them, instead of stopping at the first match, makes a doubled report fail the test.
    int critical = 0;
    for (const QList<QVariant>& e : entries) {
        if (e.at(2).toString() == entry) {
            EXPECT_EQ(e.at(0).toInt(), 2);
            EXPECT_EQ(e.at(1).toString(), name);
            ++critical;
        }
    }
    EXPECT_EQ(critical, 1);
    EXPECT_TRUE(f.boxes.isEmpty());
    // The refused stop must leave the task in its grabbing state; otherwise the next click on the
    // toggle would start instead of stop.
    EXPECT_TRUE(camera->IsShotting());
    EXPECT_FALSE(f.list->calls.contains("OnStopGrabbing 1"));
    EXPECT_FALSE(f.view(kGige)->calls.contains("OnStopGrabbing"));

    // The fault was injected for one call and is used up, so this stop gets through to the camera.
    f.central->OnToolBarBtnClicked(46, kGige);
    f.settle();
    EXPECT_FALSE(camera->IsShotting());
    EXPECT_TRUE(f.list->calls.contains("OnStopGrabbing 1"));
    EXPECT_TRUE(logLines().contains(QStringLiteral("StopGrabbing Succeed. [CameraID:%1]").arg(kGige)));
    VeskSim_ClearFaults();
}

TEST_F(CentralOperations, RunOnceTakesOneFrameAndStopsByItself)
{
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    // The order check below looks at the first start and the first reset on the bus, so older
    // events must be out of the way.
    clearBusEvents();
    QCameraTask* camera = f.camera(kGige);
    // A loaded machine: the processing loop does not get to the frame
    // before the window stops grabbing.
    camera->SetProcessingPaused(true);
    f.central->OnToolBarBtnClicked(47, kGige);
    // The reset event marks the end of the run. QTest::qWaitFor keeps the event loop running
    // meanwhile, which signals queued to this thread need.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& e : busEvents()) {
                if (e.first == VESK_EVENT_RUN_ONCE_RESET)
                    return true;
            }
            return false;
        },
        15000));
    f.settle();
    camera->SetProcessingPaused(false);
    EXPECT_FALSE(camera->IsShotting());
    // Processing was paused until just before the stop was checked, so the frame must not have
    // been lost when the grabbing ended first.
    EXPECT_TRUE(camera->IsHaveFrameData());
    const QList<QPair<int, long>> events = busEvents();
    const int started = events.indexOf(qMakePair(int(VESK_EVENT_RUN_ONCE_START), kGige));
    const int reset = events.indexOf(qMakePair(int(VESK_EVENT_RUN_ONCE_RESET), kGige));
    EXPECT_GE(started, 0);
    EXPECT_GT(reset, started);
    EXPECT_EQ(f.list->states.value(kGige), QList<int>({ 1, 4, 5, 4 }));
    // The worker's one-frame batch showed no loading dialog; the next batch
    // is configured as usual again.
    EXPECT_FALSE(CustomLoadingDialog::isLoading(2));
    f.central->OnToolBarBtnClicked(46, kGige);
    // The wait ends when the dialog shows or when the worker is done, so a start too quick to be
    // seen with its dialog does not fail.
    EXPECT_TRUE(
        QTest::qWaitFor([] { return CustomLoadingDialog::isLoading(2) || !Worker::isOperating(); }, 5000));
    f.settle();
    EXPECT_TRUE(camera->IsShotting());
}

TEST_F(CentralOperations, BatchStartLeavesCameraLinkCamerasOut)
{
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    ASSERT_TRUE(f.connect(kCameraLink, 8, SimCamera::kCameraLinkSerial));
    // The click names the GigE camera, but a batch start goes over the connected cameras. The
    // Camera Link camera, connected as type 8, has to be passed over.
    f.central->OnToolBarBtnClicked(49, kGige);
    f.settle();
    EXPECT_TRUE(f.camera(kGige)->IsShotting());
    EXPECT_FALSE(f.camera(kCameraLink)->IsShotting());
    // A start of its own does nothing for a Camera Link camera either.
    f.central->OnStartGrabbing(kCameraLink, false);
    f.settle();
    EXPECT_FALSE(f.camera(kCameraLink)->IsShotting());
    f.central->OnToolBarBtnClicked(50, kGige);
    f.settle();
    EXPECT_FALSE(f.camera(kGige)->IsShotting());
}

TEST_F(CentralOperations, ClosingAnInterfaceStopsAndClosesTheCamerasBehindItFirst)
{
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    ASSERT_TRUE(f.connect(kColour, 1, "VKGC0002"));
    ASSERT_TRUE(f.startGrabbing(kGige));
    ASSERT_TRUE(f.startGrabbing(kColour));
    ASSERT_TRUE(f.list->addInterface(kInterface));
    emit f.list->SigOnOpenGenTLInterface(int(kInterface));
    f.settle();
    ASSERT_TRUE(hasTask(kInterface, true));
    // Tells the fake list which cameras sit behind the interface; the window has to learn from it
    // what to close first.
    f.list->behind.insert(int(kInterface), { kGige, kColour });

    emit f.list->SigCloseGenTLInterface(int(kInterface));
    // Closing is synchronous for the caller.
    EXPECT_FALSE(hasTask(kInterface, true));
    EXPECT_FALSE(hasTask(kGige));
    EXPECT_FALSE(hasTask(kColour));
    const QStringList& calls = f.list->calls;
    const int closed = indexOf(calls, "OnGenTLInterfaceClose 70001");
    ASSERT_GE(closed, 0);
    // Each camera must stop, then disconnect, then see the interface close. No order between the
    // two cameras is demanded. A missing stop would give -1 and slip through the comparison, hence
    // the separate check for >= 0.
    for (long id : { kGige, kColour }) {
        const int stopped = indexOf(calls, QStringLiteral("OnStopGrabbing %1").arg(id));
        const int disconnected = indexOf(calls, QStringLiteral("OnCameraClose %1").arg(id));
        EXPECT_GE(stopped, 0) << id;
        EXPECT_GT(disconnected, stopped) << id;
        EXPECT_LT(disconnected, closed) << id;
    }
}

TEST_F(CentralOperations, AnUnreachableGigECameraOffersTheIpDialogInstead)
{
    ASSERT_TRUE(f.list->addCamera(5, 1, "VKGC0002", 3));
    // With the flag false the refusal is silent; with true the same camera brings up the IP
    // dialog. Both return false, and no task is left behind.
    EXPECT_FALSE(f.central->OnOpenCamera(5, false));
    EXPECT_FALSE(f.list->calls.contains("ForceDeviceIP 5"));
    EXPECT_FALSE(f.central->OnOpenCamera(5, true));
    EXPECT_TRUE(f.list->calls.contains("ForceDeviceIP 5"));
    f.settle();
    EXPECT_FALSE(hasTask(5));
}

TEST_F(CentralOperations, AGroupBecomingCurrentEmptiesTheFeaturePanel)
{
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    ASSERT_EQ(f.central->currentCameraID(), kGige);
    // The shared current camera is cleared first, and the event then carries a pointer to the
    // group's number. The window must follow without a camera to show.
    COMMONINTERFACE::setCurrentCameraID(-1);
    int group = 3;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_CURRENT_CAMERA, &group);
    EXPECT_EQ(f.central->currentCameraID(), -1);
    EXPECT_EQ(f.panel.current, -1);
    // Events without their data are left alone.
    f.central->notify(VESK_EVENT_CURRENT_CAMERA, nullptr);
    f.central->notify(VESK_EVENT_STOP_RECORD, nullptr);
    f.central->notify(VESK_EVENT_LOCAL_PLAYBACK, nullptr);
    EXPECT_EQ(f.central->currentCameraID(), -1);
}

TEST_F(CentralOperations, ARecordingCameraThatDropsOffIsTornDownOnce)
{
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    ASSERT_TRUE(f.startGrabbing(kGige));
    f.central->OnToolBarBtnClicked(80, kGige);
    QCameraTask* camera = f.camera(kGige);
    ASSERT_TRUE(camera->IsRecording());
    ASSERT_EQ(f.statusPanel()->rows, QList<long> { kGige });
    ASSERT_EQ(f.bandwidthPanel()->rows, QList<long> { kGige });
    FakeView* view = f.view(kGige);
    // The start of the recording is dropped from the calls, so the "OnSetRecord" found later
    // belongs to the stop.
    view->calls.clear();
    QSignalSpy entries(QFunction::Instance(), &QFunction::SigShowMessage);

    ASSERT_EQ(VeskSim_Unplug(SimCamera::kGigeSerial), 0);
    VeskSim_FlushEvents();
    // A second report of the same loss comes while the first is handled.
    std::thread second([this] { f.central->OnCameraDisconnectCallBack(kGige); });
    // This thread is blocked until the callback returns, so the callback must not wait for
    // anything that needs this thread's event loop; the two would lock each other up.
    second.join();
    ASSERT_TRUE(QTest::qWaitFor([] { return !hasTask(kGige); }, 15000));
    // Leaves time for a second teardown to appear in the log before the lines are counted.
    QTest::qWait(100);

    // The recording was stopped before the task went.
    EXPECT_TRUE(view->calls.contains("OnSetRecord 1 0"));
    const QString offline = QStringLiteral("\"VKGM0001\" is offline.");
    // The label still has its text after the dialog was closed, so the message can be read even
    // though the dialog is no longer loading.
    EXPECT_EQ(CustomLoadingDialog::loadingDialog(0)->cTextLabel()->text(), offline);
    EXPECT_FALSE(CustomLoadingDialog::isLoading(0));
    bool critical = false;
    for (const QList<QVariant>& entry : entries)
        critical = critical || (entry.at(0).toInt() == 2 && entry.at(2).toString() == offline);
    EXPECT_TRUE(critical);
    EXPECT_TRUE(logLines().contains("Device is offline. [CameraID:1]"));
    // Two reports of one loss may lead to a single deletion; a second line here would mean the
    // camera was torn down twice.
    EXPECT_EQ(logLines().count("VeskOperateCameraThread Is Deleting the Camera"), 1);
    EXPECT_TRUE(f.panel.tree(kGige) == nullptr || f.panel.tree(kGige)->calls.contains("readyForDelete"));
    EXPECT_TRUE(f.list->calls.contains("OnCameraDisconnect 1"));
    // The rows go as they do at the end of a disconnect.
    EXPECT_TRUE(f.statusPanel()->rows.isEmpty());
    EXPECT_TRUE(f.embeddedPanel()->rows.isEmpty());
    EXPECT_TRUE(f.bandwidthPanel()->rows.isEmpty());
    EXPECT_FALSE(QTaskManager::Instance()->IsInDeleting(kGige));
    // The simulated device is plugged in again for the tests that follow.
    VeskSim_Replug(SimCamera::kGigeSerial);
}

TEST_F(CentralOperations, ALossDuringAStartOfTheWorkerEndsTheStartNotTheProgram)
{
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    // The start takes 600 while the test waits 150, so the unplug lands in the middle of the
    // worker's call and not before or after it.
    VeskSim_SetLatency("VESK_CC_StartGrabbing", 600);
    f.central->OnToolBarBtnClicked(46, kGige);
    ASSERT_TRUE(Worker::isOperating());
    QTest::qWait(150);
    ASSERT_EQ(VeskSim_Unplug(SimCamera::kGigeSerial), 0);
    VeskSim_FlushEvents();
    ASSERT_TRUE(QTest::qWaitFor([] { return !hasTask(kGige); }, 15000));
    f.settle();
    EXPECT_FALSE(Worker::isOperating());
    EXPECT_TRUE(f.list->calls.contains("OnCameraDisconnect 1"));
    // The start was cut off by the loss, so the list must not hear of a grabbing camera that is
    // already gone.
    EXPECT_FALSE(f.list->calls.contains("OnStartGrabbing 1"));
    VeskSim_Replug(SimCamera::kGigeSerial);
}

} // namespace
