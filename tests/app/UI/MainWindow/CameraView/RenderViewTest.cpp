// The camera view over the task registry, the operation worker and the
// virtual cameras, with the render calls recorded: the views the registry
// makes, a camera's life cycle through the central window's wiring, the
// Camera Link toolbars, local files, the commands and the context menu, the
// listener events and what the view does with bad input.
#include "RenderViewTestSupport.h"

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"
#include "ZQRecorder.h"

#include "FeatureSeamStubs.h"
#include <COMMONINTERFACE.h>
#include <IVeskCameraViews.h>

#include <CrossHelperConfig.h>
#include <IVeskFeaturePanel.h>
#include <IVeskFeatureTree.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QLocalTask.h>
#include <QPrevStatusBar.h>
#include <QPrevTitleBar.h>
#include <QPreviewWidget.h>
#include <QRenderManager.h>
#include <QRenderToolBar.h>
#include <QRenderWidget.h>
#include <QStatusItemSelectWidget.h>
#include <QSubPrevWidget.h>
#include <QTaskManager.h>
#include <VeskBandwidthAdjustInfoTools.h>
#include <VeskCameraViewRegistry.h>
#include <VeskCollectInfoTools.h>
#include <VeskCrossHelperWidget.h>
#include <VeskCrossHelperWidgetEditor.h>
#include <VeskEmbeddedInfoTools.h>
#include <VeskGridWidget.h>
#include <VeskGridWidgetEditor.h>
#include <VeskHookInstaller.h>
#include <VeskListenTools.h>

#include <VeskCameraSim.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomMenu.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QExposeEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTransform>
#include <QTranslator>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker; images are decoded through OpenCV, whose GDAL
// plug-in takes its two inner locks in either order.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // ThreadSanitizer's runtime looks this function up by its plain C name, so the linkage, the
    // visibility and the used attribute all keep the symbol findable. A line of the string is a
    // kind of report, a colon and a pattern: the first three silence data races that pass through
    // the streaming libraries, the last one silences lock-order reports alone.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

namespace {

using ViewTest::CentralStandIn;
using ViewTest::PanelRecorder;
using ViewTest::waitFor;
using Worker = VeskOperateCameraThread;
using Items = VeskStatusItems;

constexpr long kColour = 31;
constexpr long kLineScan = 32;
// The registry answers this id with a local-file view although no task was registered for it
// first, while -1 gives the placeholder. The two must stay apart, and apart from the camera ids
// above.
constexpr long kLocal = -7;

// Reads a status item as it stands on the label, prefix and unit included, such as "Packets Lost:
// 150". Tests that want the bare number cut the text by position, so a changed prefix shifts what
// they read.
QString item(QRenderWidget* view, int index)
{
    return view->statusBar()->itemLabel(index)->text();
}

class RenderView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp skips the test body, yet GoogleTest still runs TearDown
        // afterwards. A step added here therefore needs its counterpart below to work on a
        // half-made fixture too.
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QLocalCfg::Instance());
        CameraTaskFixture::resetSdk();
        // The recorder is one object for the process. Without this, draw calls of an earlier test
        // would still be counted by a later one.
        ZQRecorder::instance().Clear();
        // The program's own start-up wiring: session hooks and the views.
        VeskHookInstaller::Install();
        // Message boxes are answered with 1 at once instead of being opened. A real modal box
        // would wait for a click that no test makes, and the run would hang.
        QFunction::setMessageBoxRunner(
            [](QWidget*, const QString&, const QString&, const QString&, int) { return 1; });
        m_central = std::make_unique<CentralStandIn>();
        // The tables are bound by the address of fixture members, so they have to be unbound
        // before the fixture is destroyed. That is the first thing TearDown does.
        VeskCollectInfoTools::boundDisplayWidget(&m_status);
        VeskBandwidthAdjustInfoTools::boundDisplayWidget(&m_bandwidth);
        VeskEmbeddedInfoTools::boundDisplayWidget(&m_embedded);
    }
    void TearDown() override
    {
        VeskCollectInfoTools::removeDisplayWidget();
        VeskBandwidthAdjustInfoTools::removeDisplayWidget();
        VeskEmbeddedInfoTools::removeDisplayWidget();
        QTaskManager* tasks = QTaskManager::Instance();
        for (int i = 0; i < tasks->GetTaskCount(false); ++i) {
            // The registry can hold tasks that are no cameras, such as that of a local file. For
            // those the cast gives null, and there is no acquisition to stop.
            QCameraTask* camera = tasks->GetTaskByIndex(i, false)->_CameraTak();
            if (camera && camera->IsShotting())
                camera->StopGrabbing();
        }
        COMMONINTERFACE::clearRenderWidget();
        m_central.reset();
        // Index 0 is removed until the list is empty, because the entries behind it move down.
        // With two tasks a counting loop would delete the first, go on to index 1 and leave the
        // other one behind.
        while (tasks->GetTaskCount(false) > 0)
            tasks->DelTaskByIndex(0, false);
        // From here on the settings shared by the process go back to their defaults. Tests leave a
        // drawing mode or a full-screen mode set, and the next test's view would come up in it.
        COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None);
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
        COMMONINTERFACE::setFeaturePanel(nullptr);
        COMMONINTERFACE::setRenderWidgetFactory(nullptr);
        COMMONINTERFACE::setCameraViews(nullptr);
        COMMONINTERFACE::setTaskProbe(nullptr);
        QFunction::setMessageBoxRunner(nullptr);
        // Faults set on the simulated cameras outlive the test that set them, since the simulator
        // belongs to the process and not to the fixture.
        VeskSim_ClearFaults();
    }

    // A camera connected through the worker, its view shown as the
    // multi-view shows it.
    QRenderWidget* openCamera(long id, unsigned type, const char* serial)
    {
        // The two steps depend on each other: a camera that could not be added is not connected.
        // Either failure gives null, which the callers turn into a failed assertion of their own.
        if (!m_central->addCamera(id, type, serial) || !m_central->run(Worker::OPERATE_CONNECT_CAMERA, id))
            return nullptr;
        QRenderWidget* view = CentralStandIn::viewOf(id);
        if (!view)
            return nullptr;
        // The size comes before the showing, and the window id is handed over once the view is on
        // the screen and its native window exists. The events are then run so that callers find
        // the layout settled at 800 x 600.
        view->resize(800, 600);
        view->show();
        view->resetCameraWinId();
        QApplication::processEvents();
        return view;
    }
    // Finds the camera task behind a view by id and gives null where no task has it. Tests that
    // have just opened the camera use the result directly; one that may ask for an unknown id has
    // to check it.
    static QCameraTask* camera(long id)
    {
        QCameraBasicTask* basic = QTaskManager::Instance()->GetTaskByID(id, false, false);
        return basic ? basic->_CameraTak() : nullptr;
    }

    // Declared first, so it is constructed before the other members and destroyed after them: the
    // data folder is there for as long as anything in the fixture could still use it.
    TempDataRoot m_root;
    std::unique_ptr<CentralStandIn> m_central;
    PanelRecorder m_status;
    PanelRecorder m_bandwidth;
    PanelRecorder m_embedded;
};

// Tells two ways of asking apart. renderWidgetInstance makes a view where it can and falls back on
// the placeholder, while the cameraViews seam looks up what exists and answers null otherwise.
TEST_F(RenderView, RegistryMakesNamedViewsOfEachKind)
{
    // The factory hands out plain widgets, hence the checked casts. The pointer is kept because
    // the later request for id 44, which has no task, must give back this very object and not a
    // second placeholder.
    QWidget* placeholder = COMMONINTERFACE::renderWidgetInstance(-1);
    auto* empty = qobject_cast<QRenderWidget*>(placeholder);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(placeholder->objectName(), QStringLiteral("VeskRenderWidget"));
    // The view is both a widget and an IVeskRenderView, and the two parts can lie at different
    // addresses in one object. The cast makes the comparison one of interface pointers.
    EXPECT_EQ(COMMONINTERFACE::cameraViews()->view(-1), static_cast<IVeskRenderView*>(empty));
    EXPECT_EQ(COMMONINTERFACE::renderWidgetInstance(44), placeholder) << "no task: the placeholder";
    EXPECT_EQ(COMMONINTERFACE::cameraViews()->view(45), nullptr) << "the seam finds, it does not make";

    auto* local = qobject_cast<QRenderWidget*>(COMMONINTERFACE::renderWidgetInstance(kLocal));
    ASSERT_NE(local, nullptr);
    // Having a local task is what marks a view as one for files: the camera's view further down is
    // checked for having none.
    EXPECT_NE(local->_LocalTask(), nullptr);
    EXPECT_EQ(local->GetCameraID(), kLocal);

    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view, empty);
    EXPECT_EQ(view->GetCameraID(), kColour);
    EXPECT_EQ(view->_LocalTask(), nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("VeskRenderWidget"));
}

TEST_F(RenderView, CameraLifeCycleThroughTheCentralWindowsWiring)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    // A guarded pointer turns null when the object is deleted. It is what lets the end of the test
    // ask whether the view is gone without touching freed memory.
    QPointer<QRenderWidget> alive(view);
    EXPECT_EQ(view->titleBar()->title(), QStringLiteral("VKGC0002")) << "OnCameraOpen shows the name";
    QCameraTask* task = camera(kColour);
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->IsHaveRenderWindow()) << "the preview's native window reached the task";

    QRenderToolBar* bar = view->embeddedToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible()) << "mode 0 shows the embedded toolbar";
    bar->button(QRenderToolBar::BtnGrabbing)->click();
    // The click returns before the worker has started the camera, so the test waits for the timer
    // that display start sets going. The checks after it then find the other timers and the thread
    // started as well.
    ASSERT_TRUE(waitFor([&] { return view->frameInfoTimer()->isActive(); }));
    EXPECT_TRUE(task->IsShotting());
    EXPECT_EQ(view->frameInfoTimer()->interval(), 250);
    EXPECT_TRUE(view->embeddedInfoTimer()->isActive());
    EXPECT_EQ(view->embeddedInfoTimer()->interval(), 500);
    EXPECT_TRUE(view->tempInfoTimer()->isActive());
    EXPECT_EQ(view->tempInfoTimer()->interval(), 500);
    EXPECT_TRUE(view->captureInfoThread()->isRunning());

    // Three seconds of streaming give the comparison below something to compare: the test asks for
    // more than 10 received frames and for the last of them on the status bar.
    QTest::qWait(3000);
    bar->button(QRenderToolBar::BtnGrabbing)->click();
    ASSERT_TRUE(waitFor([&] { return !view->frameInfoTimer()->isActive(); }));
    EXPECT_FALSE(task->IsShotting());
    EXPECT_FALSE(view->embeddedInfoTimer()->isActive());
    EXPECT_FALSE(view->tempInfoTimer()->isActive());
    EXPECT_FALSE(view->captureInfoThread()->isRunning());
    // Read after the stop, so the number must be the final one. A view that simply stopped its
    // timers would still show the count of the last tick, up to 250 ms old.
    const QString last = item(view, Items::ImageNumber);
    EXPECT_EQ(last, QStringLiteral("Image Number: %1").arg(task->GetRecvFrameNum())) << "last values shown";
    EXPECT_GT(task->GetRecvFrameNum(), 10u);
    // Longer than the 250 ms of the frame-information timer. A tick that was still to come would
    // fall into this wait and could change the text.
    QTest::qWait(400);
    EXPECT_EQ(item(view, Items::ImageNumber), last) << "nothing more after the stop";

    // The recorded commands are cut down to number and camera id. Two entries of 46 are expected
    // because the one button both starts and stops: the command is a switch, and its meaning
    // depends on the state of the task.
    std::vector<std::pair<int, long>> sent;
    for (const auto& c : m_central->commands)
        sent.emplace_back(c.command, c.cameraId);
    EXPECT_EQ(sent, (std::vector<std::pair<int, long>> { { 46, kColour }, { 46, kColour } }));

    // Closing: statistics off, the disconnect, then the render surface and
    // the registry entry.
    view->StartOrStopCaptureInfo(false);
    // Statistics are switched off before the disconnect, so the thread that reads the task has
    // ended by the time the task's camera goes away.
    ASSERT_TRUE(m_central->run(Worker::OPERATE_DISCONNECT_CAMERA, kColour));
    EXPECT_TRUE(alive.isNull()) << "removeRenderWidget deleted the view";
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(kColour), nullptr);
}

// ---- kinds of view ----

TEST_F(RenderView, PlaceholderHasNoToolbarsAndHidesItsBars)
{
    auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::renderWidgetInstance(-1));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->floatToolBar(), nullptr);
    EXPECT_EQ(view->embeddedToolBar(), nullptr);
    EXPECT_EQ(view->_LocalTask(), nullptr);
    // isHidden tells whether the bar itself was hidden. This view was not shown by the test, so
    // isVisible would be false for a bar nobody had hidden, and the check would prove nothing.
    EXPECT_TRUE(view->titleBar()->isHidden());
    EXPECT_TRUE(view->statusBar()->isHidden());
    // The toolbar and record forwarders have nothing to act on.
    view->UpdateToolBarBtn(-1);
    // These calls come from outside whatever the kind of view, so they have to do nothing where
    // there are no toolbars and no camera task. Getting through them without a crash is the first
    // half of the check, the idle timer the second.
    view->OnSetRecord(true, true);
    view->OnCrossHelperChanged(true);
    view->OnStartRender();
    EXPECT_FALSE(view->frameInfoTimer()->isActive()) << "no camera task: display does not start";
}

// Camera Link: once the camera opened, the view keeps its toolbars hidden
// and unused, and frees them with the view.
TEST_F(RenderView, CameraLinkToolbarsAreHiddenKeptAndFreed)
{
    QRenderWidget* view = openCamera(kLineScan, LUMO_INTERFACE_CAMERALINK, SimCamera::kCameraLinkSerial);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->floatToolBar(), nullptr);
    EXPECT_EQ(view->embeddedToolBar(), nullptr);
    // The view's accessors answer null for this camera, so the toolbars can be found just by going
    // through the widgets of the application and comparing camera ids.
    QList<QRenderToolBar*> bars;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* bar = qobject_cast<QRenderToolBar*>(w);
        if (bar && bar->cameraId() == kLineScan)
            bars << bar;
    }
    ASSERT_EQ(bars.size(), 2) << "both toolbars still owned by the view";
    // Guarded pointers again: they survive the removal of the view and then tell whether the
    // toolbars went with it.
    QList<QPointer<QRenderToolBar>> kept;
    for (QRenderToolBar* bar : bars) {
        EXPECT_TRUE(bar->isHidden());
        kept << bar;
    }
    // Nothing of the view shows them again.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, nullptr);
    // These are the paths that bring toolbars up on other views: a mode change, a refresh of the
    // buttons, and the view being shown again. The bars have to stay hidden through the whole
    // sequence.
    view->UpdateToolBarBtn(int(kLineScan));
    view->hide();
    view->show();
    for (const auto& bar : kept)
        EXPECT_TRUE(bar->isHidden());
    COMMONINTERFACE::removeRenderWidget(kLineScan);
    for (const auto& bar : kept)
        EXPECT_TRUE(bar.isNull()) << "Release frees the toolbars it stopped using";
}

// The mode table: which toolbar is active and whether the status bar shows,
// and where the floating toolbar goes.
TEST_F(RenderView, ModesChooseTheToolbarAndPlaceTheFloatingOne)
{
    // Walks through the mode table with one view of 1200 x 900. A row sets the mode, announces it
    // with the camera that has the focus, and then checks the bars, the size of the floating
    // toolbar and its place.
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    view->move(100, 50);
    view->resize(1200, 900);
    QApplication::processEvents();
    struct Case {
        COMMONINTERFACE::RenderFullScreenMode mode;
        bool focus;
        bool statusBar;
        bool embedded;
        QSize floating; // empty: the width of the view and 40
    };
    using M = COMMONINTERFACE;
    // Modes 3 and 5 appear with and without the focus. In mode 3 the focus decides about the
    // status bar and the embedded toolbar together; in mode 5 it decides about the status bar
    // alone, and the floating toolbar keeps its 600 x 60 either way.
    const Case cases[] = {
        { M::RenderMode_Normal, false, true, true, QSize() },
        { M::RenderMode_1, false, true, false, QSize(600, 60) },
        { M::RenderMode_2, false, false, false, QSize(270, 40) },
        { M::RenderMode_3, true, true, true, QSize() },
        { M::RenderMode_3, false, false, false, QSize() },
        { M::RenderMode_4, false, false, false, QSize(270, 40) },
        { M::RenderMode_5, true, true, false, QSize(600, 60) },
        { M::RenderMode_5, false, false, false, QSize(600, 60) },
    };
    for (const Case& c : cases) {
        COMMONINTERFACE::setRenderFullScreenMode(c.mode);
        // No view has to exist for the other id: the view just compares the announced id with its
        // own, so 32 means that the focus is elsewhere.
        long focus = c.focus ? kColour : kColour + 1;
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, &focus);
        EXPECT_EQ(!view->statusBar()->isHidden(), c.statusBar) << "mode " << c.mode << " focus " << c.focus;
        EXPECT_EQ(view->isEmbeddedToolBarActive(), c.embedded) << "mode " << c.mode << " focus " << c.focus;
        EXPECT_EQ(!view->embeddedToolBar()->isHidden(), c.embedded) << "mode " << c.mode;
        // Sizing and placing are separate steps and the order counts, because the toolbar is
        // centred by its width. With the old width it would be centred for the size it had in the
        // previous mode.
        view->DoWidgetSizeChanged(false);
        view->CalcToolBarPos();
        QRenderToolBar* floating = view->floatToolBar();
        const QPoint corner = view->mapToGlobal(QPoint(0, 0));
        // A default QSize is -1 x -1 and counts as empty. Those rows expect the bar across the
        // full width of the view, right below the title bar.
        if (c.floating.isEmpty()) {
            EXPECT_EQ(floating->size(), QSize(view->width(), 40)) << "mode " << c.mode;
            EXPECT_EQ(floating->pos(), corner + QPoint(0, view->titleBar()->height())) << "mode " << c.mode;
        } else {
            EXPECT_EQ(floating->size(), c.floating) << "mode " << c.mode;
            // Centred across the view, two thirds down. For the 1200 x 900 view the 600 wide bar
            // starts at (1200 - 600) / 2 = 300 and the 270 wide one at 465, both 2 * 900 / 3 = 600
            // below the top.
            EXPECT_EQ(floating->pos(),
                corner + QPoint((view->width() - c.floating.width()) / 2, (2 * view->height()) / 3))
                << "mode " << c.mode;
        }
    }
    // A 900 pixels high view in mode 1: the toolbar 600 pixels below its top.
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_1);
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, nullptr);
    view->DoWidgetSizeChanged(false);
    view->CalcToolBarPos();
    EXPECT_EQ(view->floatToolBar()->pos().y() - view->mapToGlobal(QPoint(0, 0)).y(), 600);
    // The button state goes over to the toolbar that becomes active.
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, nullptr);
    // The state is put on the embedded bar while that one is in use, and the floating bar must not
    // have it yet. Otherwise the check after the mode change could pass without anything having
    // been carried over.
    view->embeddedToolBar()->UpdateGridBtnImg(true);
    EXPECT_FALSE(view->floatToolBar()->isGridShown());
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_1);
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, nullptr);
    EXPECT_TRUE(view->floatToolBar()->isGridShown());
}

// The full-screen modes show the preview again above the window that changed;
// the other modes leave it as it is.
TEST_F(RenderView, FullScreenModesShowThePreviewAgain)
{
    // Counts Show events at the preview. Qt sends none to a widget that is shown already, so one
    // event means that the preview was taken off the screen and put back.
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    struct ShowCounter : QObject {
        int shows = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // The filter looks and lets the event through: returning true would swallow it and the
            // preview would not get its own Show event.
            shows += e->type() == QEvent::Show ? 1 : 0;
            return false;
        }
    } counter;
    view->previewWidget()->installEventFilter(&counter);
    using M = COMMONINTERFACE;
    const std::pair<M::RenderFullScreenMode, bool> cases[]
        = { { M::RenderMode_Normal, false }, { M::RenderMode_1, true }, { M::RenderMode_2, false },
              { M::RenderMode_3, false }, { M::RenderMode_4, true }, { M::RenderMode_5, true } };
    for (const auto& c : cases) {
        // Set to zero per mode, and exactly one event is expected where the mode shows the preview
        // again. A preview put up twice in one change fails the test as well.
        counter.shows = 0;
        COMMONINTERFACE::setRenderFullScreenMode(c.first);
        long focus = kColour;
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, &focus);
        EXPECT_EQ(counter.shows, c.second ? 1 : 0) << "mode " << c.first;
        EXPECT_TRUE(view->previewWidget()->isVisible()) << "mode " << c.first;
    }
    // The counter lives on the stack of this test while the view lives until TearDown, so the
    // filter comes off before the counter goes.
    view->previewWidget()->removeEventFilter(&counter);
}

// The cross-line editor opens under the toolbar in use.
TEST_F(RenderView, CrossLineEditorOpensUnderTheToolbarInUse)
{
    // The view passes the question on to the toolbar that is active. The test compares its answer
    // with the bar in use, once in the normal layout and once in full screen.
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    view->resize(1200, 900);
    QApplication::processEvents();
    QRenderToolBar* embedded = view->embeddedToolBar();
    QRenderToolBar* floating = view->floatToolBar();
    for (bool fullScreen : { false, true }) {
        COMMONINTERFACE::setRenderFullScreenMode(
            fullScreen ? COMMONINTERFACE::RenderMode_1 : COMMONINTERFACE::RenderMode_Normal);
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, nullptr);
        view->CalcToolBarPos();
        QApplication::processEvents();
        QRenderToolBar* inUse = fullScreen ? floating : embedded;
        QRenderToolBar* other = fullScreen ? embedded : floating;
        // The two bars must give different places first. If they agreed, the comparison after this
        // line would hold whichever toolbar the view had asked.
        ASSERT_NE(inUse->getCrossEditorPosition(), other->getCrossEditorPosition());
        EXPECT_EQ(view->getCrossEditorPosition(), inUse->getCrossEditorPosition())
            << "full screen " << fullScreen;
    }
    // A Camera Link view has no toolbars to open it under.
    QRenderWidget* lineScan = openCamera(kLineScan, LUMO_INTERFACE_CAMERALINK, SimCamera::kCameraLinkSerial);
    ASSERT_NE(lineScan, nullptr);
    EXPECT_EQ(lineScan->getCrossEditorPosition(), QPoint(0, 0));
}

namespace {

// The mean difference of two pictures, by channel, 0 to 255, looked at in
// blocks of about ten pixels: the frame's fine lines fall differently on
// the pixels with each way of scaling.
double meanDifference(const QImage& a, const QImage& b)
{
    // The grid follows the first picture, for example 800 x 560 gives 80 x 56 blocks. The lower
    // limit of 1 keeps a picture smaller than ten pixels from being scaled to nothing, which would
    // also make the divisor at the end zero.
    const QSize blocks(std::max(1, a.width() / 10), std::max(1, a.height() / 10));
    // Both pictures are brought to the same grid whatever their own size and shape. That is why
    // the caller may compare the drawn area with a whole frame of other proportions.
    const QImage p = a.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage q = b.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0.0;
    for (int y = 0; y < blocks.height(); ++y) {
        for (int x = 0; x < blocks.width(); ++x) {
            const QRgb u = p.pixel(x, y);
            const QRgb v = q.pixel(x, y);
            sum += std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v))
                + std::abs(qBlue(u) - qBlue(v));
        }
    }
    // Divided by the blocks and the three channels, so the result stays on the 0 to 255 scale of
    // one channel. Two pictures that differ by 30 in red alone give 10.
    return sum / (3.0 * blocks.width() * blocks.height());
}

} // namespace

// While the multi-view exchanges cells it draws each view into a picture:
// the preview shows the still frame the camera's last frame was saved to,
// cut and turned as the view shows the live image; afterwards the preview
// paints for the engine again.
TEST_F(RenderView, RenderedImageShowsTheStillFrameCutAndTurnedLikeTheView)
{
    // Builds the expected picture independently from the saved frame and compares it with what the
    // view drew. Wrong turns, a mirrored picture and the uncut frame are tried as well, to show
    // that the measure can tell them apart.
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    QCameraTask* task = camera(kColour);
    ASSERT_NE(task, nullptr);
    task->RenderManager()->SetDisplayRectWaitMs(0);
    view->embeddedToolBar()->button(QRenderToolBar::BtnGrabbing)->click();
    // More than three processed frames, so that there is a current frame to save and the zoom
    // steps below have a fitted image to start from.
    ASSERT_TRUE(waitFor([&] { return task->IsShotting() && task->GetProcessedFrameCount() > 3; }));
    // A quarter turn to the right, then steps in: the view shows the middle
    // of the turned frame.
    view->RotateRight();
    // The visible part is given in fractions of the frame, 0 to 1 in both directions, so this
    // start value means the whole frame.
    tagZQRectF shown { 0.0f, 1.0f, 0.0f, 1.0f };
    // Steps in until at most 0.7 of the height is left. The limit of 100 steps ends the loop when
    // zooming has no effect, and the assertions below then report it instead of the test hanging.
    for (int i = 0; i < 100 && shown.fY2 - shown.fY1 > 0.7f; ++i) {
        view->DisplayZoomIn();
        view->GetDisplayRectVideo(shown);
    }
    QApplication::processEvents();
    ASSERT_LT(shown.fX2 - shown.fX1, 0.8f) << "zoomed in, a part of the frame";
    ASSERT_LT(shown.fY2 - shown.fY1, 0.8f) << "zoomed in, a part of the frame";

    const QString folder = VeskInterface::userDataPath() + QStringLiteral("/TempImage");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The name carries the camera's id and is the one under which the view's preview looks for its
    // still frame. With another name or folder the drawing below would have no picture to show.
    QString path = folder + QStringLiteral("/MultiFrameTemp_%1.bmp").arg(kColour);
    ASSERT_EQ(task->SaveCurrentFrame(path, 0, false), 0);
    // Read back from the file instead of taken from the task, so the expected picture starts from
    // the same pixels the preview loads.
    const QImage still(path);
    ASSERT_FALSE(still.isNull());

    QWidget* surface = view->previewWidget()->displayWidget();
    // The surface sits inside the preview below the bars, so its corner is mapped into the view's
    // coordinates. The picture holds the whole view, and this is the rectangle in it that belongs
    // to the frame.
    const QRect area(surface->mapTo(view, QPoint(0, 0)), surface->size());
    // A colour the view is not expected to paint. A pixel that still has it was not drawn on, and
    // as it is opaque the premultiplied format stores it unchanged.
    const QRgb sentinel = qRgb(1, 2, 3);
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(sentinel);
    view->renderImage(&image, false);

    // The visible part of the frame, turned a quarter clockwise, over the
    // surface's area.
    const QRect part(qRound(shown.fX1 * still.width()), qRound(shown.fY1 * still.height()),
        qRound((shown.fX2 - shown.fX1) * still.width()), qRound((shown.fY2 - shown.fY1) * still.height()));
    // Cut first, then turn, then scale: the visible part is given in the coordinates of the
    // unturned frame, so cutting after the turn would take a different piece. Positive degrees
    // turn clockwise here, because the y axis of an image points down.
    auto expected = [&](int degrees) {
        return still.copy(part)
            .transformed(QTransform().rotate(degrees))
            .scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage drawn = image.copy(area);
    // The right picture must lie within 10 of the drawn one, and the wrong ones at least 8 further
    // away than that. The second condition keeps a flat or dark frame from passing, where the
    // turns would look alike.
    const double clockwise = meanDifference(drawn, expected(90));
    EXPECT_LT(clockwise, 10.0);
    EXPECT_GT(meanDifference(drawn, expected(-90)), clockwise + 8.0) << "turned the other way";
    EXPECT_GT(meanDifference(drawn, expected(90).mirrored(true, true)), clockwise + 8.0) << "upside down";
    EXPECT_GT(meanDifference(drawn, still.transformed(QTransform().rotate(90))), clockwise + 8.0)
        << "the whole frame, not the visible part";
    EXPECT_NE(image.pixel(2, 2), sentinel) << "the view's title bar is drawn too";

    // Afterwards the preview leaves the surface to the engine again: a plain
    // rendering of the view has no still frame in it.
    QImage live(view->size(), QImage::Format_ARGB32_Premultiplied);
    // Filled again before the plain rendering, so nothing of the earlier picture can be taken for
    // a still frame that was left on the surface.
    live.fill(sentinel);
    view->render(&live, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    EXPECT_GT(meanDifference(live.copy(area), expected(90)), clockwise + 8.0);

    // A view not in a cell has no parent to draw.
    ASSERT_EQ(view->parentWidget(), nullptr);
    // Asked for the cell while it has no parent, the view must return without drawing at all. The
    // two pixels looked at are the middle, where the preview would be, and the corner, where the
    // title bar was found drawn above.
    QImage none(view->size(), QImage::Format_ARGB32_Premultiplied);
    none.fill(sentinel);
    view->renderImage(&none, true);
    EXPECT_EQ(none.pixel(view->width() / 2, view->height() / 2), sentinel);
    EXPECT_EQ(none.pixel(2, 2), sentinel);
    // Stopped through the same button and waited for, so that the worker is done with the camera
    // before the fixture is taken apart.
    view->embeddedToolBar()->button(QRenderToolBar::BtnGrabbing)->click();
    ASSERT_TRUE(waitFor([&] { return !task->IsShotting(); }));
}

// The title is taken from the text of the path: the test creates neither of the two files, and
// both names still come out without their folder.
TEST_F(RenderView, LocalFileTitleIsTheFileName)
{
    auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::renderWidgetInstance(kLocal));
    ASSERT_NE(view, nullptr);
    view->OnRefreshTitle(QStringLiteral("/home/user/pictures/part_01.png"));
    EXPECT_EQ(view->titleBar()->title(), QStringLiteral("part_01.png"));
    // A rename reported by the task names the new file.
    emit view->_LocalTask()->SigFileRename(QStringLiteral("/home/user/pictures/clip_w64_h48_pMono8.raw"));
    EXPECT_EQ(view->titleBar()->title(), QStringLiteral("clip_w64_h48_pMono8.raw"));
}

// ---- status texts ----

TEST(RenderViewTexts, DisplayRateNeverShowsMoreThanTheSetRate)
{
    struct Case {
        const char* measured;
        int setRate;
        bool visible;
        const char* shown;
    };
    // The rule in numbers: 24.5 measured at a set rate of 24 becomes "24", while "24.00" is not
    // above the limit and keeps its decimals. 0.00005 over a set rate of 0 is near enough to count
    // as equal and passes unchanged. A hidden view shows "0" whatever was measured, and text that
    // is no number is handed on.
    const Case cases[] = {
        { "24", 15, true, "15" },
        { "24", 30, true, "24" },
        { "24.00", 24, true, "24.00" },
        { "24.5", 24, true, "24" },
        { "24", 0, true, "0" }, // display off: the set rate is 0
        { "0.00005", 0, true, "0.00005" },
        { "24", 30, false, "0" }, // hidden view
        { "--", 15, true, "--" }, // no number: as it came
        { "", 15, true, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QRenderWidget::DisplayRateText(QString::fromLatin1(c.measured), c.setRate, c.visible),
            QString::fromLatin1(c.shown))
            << c.measured << " set " << c.setRate;
}

// Pins down how the sums are brought to whole numbers. They are cut and not rounded: with the
// usual weight of 0.587 full green has a luminance of 149.685, and 149 is expected. Results beyond
// the range of a byte are held at 0 or 255.
TEST(RenderViewTexts, YuvOfTheScreenPixel)
{
    struct Case {
        int r, g, b, y, u, v;
    };
    const Case cases[] = {
        { 255, 255, 255, 255, 128, 127 }, // V lies a hair below 128 and is truncated
        { 0, 0, 255, 29, 239, 102 }, { 255, 0, 0, 76, 90, 255 }, // V clamped
        { 0, 0, 0, 0, 128, 128 }, { 0, 255, 0, 149, 54, 0 }, // V below 0 clamped
    };
    for (const Case& c : cases) {
        // None of the expected values is -1, so an output the function did not write is noticed.
        int y = -1, u = -1, v = -1;
        QRenderWidget::RgbToYuv(c.r, c.g, c.b, y, u, v);
        EXPECT_EQ(y, c.y) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(u, c.u) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(v, c.v) << c.r << "," << c.g << "," << c.b;
    }
}

// Goes through the nine texts by index. A text shows its value when its bit is set in the mask and
// the value is usable, otherwise its placeholder. The bits and some spacings depend on whether the
// information comes from chunks, which is the last argument.
TEST(RenderViewTexts, EmbeddedInformationByMaskKindAndValue)
{
    _EMBEDDED_IMAGE_INFO_ info {};
    info.nTimeStamp[0] = 12;
    info.nTimeStamp[1] = 5;
    info.nTimeStamp[2] = 9;
    info.fGain = 2.5f;
    info.fExposure = 1000.0f;
    // The exposure shown is the product of exposure and factor, 1000 x 2 = "2000.000000". Either
    // of them can therefore spoil the text, as the negative factor does further down.
    info.fExposureFactor = 2.0f;
    info.nBrightness = 77;
    info.nRed = 1;
    info.nGreen = 2;
    info.nBlue = 3;
    // Above the largest signed 32-bit number, so the text comes out right only if the counter is
    // printed as unsigned.
    info.nFrameCounter = 4000000000u;
    info.nExtTriggerCount = 6;
    info.nLineInput = 5;
    info.nLineOutput = 0;
    info.nRoiOffsetX = 8;
    info.nRoiOffsetY = 16;
    info.nRoiWidth = 640;
    info.nRoiHeight = 480;
    const QStringList valid { "12:5:9", "2.500000", "2000.000000", "77", "1,2,3", "4000000000", "6",
        "I:00000101 O:00000000", "X:8 Y:16 W:640 H:480" };
    const QStringList none { "--:--:--", "--", "--", "--", "--,--,--", "--", "--", "I:-- O:--",
        "X:-- Y:--  W:-- H:--" };
    // 0x1FF has the nine lowest bits set, one for each of the nine texts, so the whole list must
    // show values. With a mask of 0 the same record has to give placeholders throughout.
    EXPECT_EQ(QRenderWidget::EmbeddedInfoTexts(info, 0x1FF, false), valid);
    EXPECT_EQ(QRenderWidget::EmbeddedInfoTexts(info, 0, false), none);

    // The chunk bits, and the two spacings the chunk kind writes.
    QStringList chunkValid = valid;
    chunkValid[7] = QStringLiteral("I:00000101 O: 00000000");
    // Nine bits again, but placed differently: two of the texts have theirs at 0x100000 and
    // 0x200000, and 0x1 is not used.
    EXPECT_EQ(QRenderWidget::EmbeddedInfoTexts(
                  info, 0x2 | 0x4 | 0x8 | 0x10 | 0x100000 | 0x20 | 0x40 | 0x80 | 0x200000, true),
        chunkValid);
    QStringList chunkNone = none;
    chunkNone[8] = QStringLiteral("X:-- Y:-- W:-- H:--");
    EXPECT_EQ(QRenderWidget::EmbeddedInfoTexts(info, 0x1, true), chunkNone) << "0x1 is no chunk bit";
    // The frame-information bit of white balance is no chunk bit.
    EXPECT_EQ(QRenderWidget::EmbeddedInfoTexts(info, 0x10, true).at(4), QStringLiteral("--,--,--"));
    // The same 0x10 stands for different texts in the two kinds. In chunks it switches on the
    // brightness at index 3, while the white balance at index 4 stays a placeholder.
    EXPECT_EQ(QRenderWidget::EmbeddedInfoTexts(info, 0x10, true).at(3), QStringLiteral("77"));

    // Negative values show "--" although their bits are set.
    info.fGain = -1.0f;
    // Makes the product 1000 x -2 negative. The exposure time itself is still fine, so the sign
    // has to be checked after the multiplication.
    info.fExposureFactor = -2.0f;
    // The field is unsigned and holds 4294967293, which is -3 once read as signed. The two line
    // states share one text, so the bad output also takes the good input of 5 with it.
    info.nLineOutput = uint32_t(-3);
    const QStringList negative = QRenderWidget::EmbeddedInfoTexts(info, 0x1FF, false);
    EXPECT_EQ(negative.at(1), QStringLiteral("--"));
    EXPECT_EQ(negative.at(2), QStringLiteral("--"));
    EXPECT_EQ(negative.at(7), QStringLiteral("I:-- O:--"));
    info.nLineOutput = 0x1FF; // only the eight low bits
    EXPECT_EQ(
        QRenderWidget::EmbeddedInfoTexts(info, 0x80, false).at(7), QStringLiteral("I:00000101 O:11111111"));
}

// The frame-information tick from the statistics record: the display-rate
// rule with the view's set rate and live display, the loss state on every
// tick, and texts of no number passed on.
TEST_F(RenderView, FrameInformationTickFromTheRecord)
{
    // Feeds the view a statistics record by hand and triggers the tick directly, with no camera
    // grabbing. The texts therefore depend on nothing but the record, the set rate and the display
    // state.
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    view->UpdateStatusBar(true);
    VeskCaptureInfoThread::CCaptureInfo info;
    info.strDisplayRate = QStringLiteral("24");
    info.strAcquisitionRate = QStringLiteral("24.91");
    info.strBandwidth = QStringLiteral("183.2");
    info.strImageNumber = QStringLiteral("1234");
    info.strErrors = QStringLiteral("0");
    info.strPacketsLost = QStringLiteral("7");
    info.strPacketsRequestedToResend = QStringLiteral("9");
    info.strPacketsResent = QStringLiteral("8");
    info.strLineRate = QStringLiteral("--");
    info.strTemperature = QStringLiteral("--");
    // One tick in the order the running program has it: settings first, then the record, then the
    // timer's slot, which writes the stored record to the status bar and the tables. The record is
    // captured by reference, so changes made to it between calls are picked up.
    auto tick = [&](int rate, bool display) {
        view->OnDispalyRateChanged(rate);
        view->OnRenderDisplay(display);
        view->OnUpdateCaptureInfo(QVariant::fromValue(info));
        view->OnTimerUpdateFrameInfo();
        return item(view, Items::DisplayRate);
    };
    // 24 measured against a set rate of 15 shows 15, and against 30 it shows 24. Switching the
    // live display off or hiding the view gives 0 with the same record.
    EXPECT_EQ(tick(15, true), QStringLiteral("Display Rate: 15fps"));
    EXPECT_EQ(m_status.cell(kColour, VeskCollectInfoTools::COLUMN_DISPLAY_RATE), QStringLiteral("15fps"));
    EXPECT_EQ(tick(30, true), QStringLiteral("Display Rate: 24fps"));
    EXPECT_EQ(tick(30, false), QStringLiteral("Display Rate: 0fps"));
    view->hide();
    EXPECT_EQ(tick(30, true), QStringLiteral("Display Rate: 0fps"));
    view->show();
    info.strDisplayRate = QStringLiteral("--");
    EXPECT_EQ(tick(15, true), QStringLiteral("Display Rate: --fps"));

    // The items below were written by the same last tick. They carry the record's text unchanged
    // between a prefix and a unit, and "--" gets its unit too.
    EXPECT_EQ(item(view, Items::AcquisitionRate), QStringLiteral("Acquisition Rate: 24.91fps"));
    EXPECT_EQ(item(view, Items::Bandwidth), QStringLiteral("BW: 183.2Mbps"));
    EXPECT_EQ(item(view, Items::ImageNumber), QStringLiteral("Image Number: 1234"));
    EXPECT_EQ(item(view, Items::PacketsLost), QStringLiteral("Packets Lost: 7"));
    EXPECT_EQ(item(view, Items::PacketsRequested), QStringLiteral("Packets Requested to Resend: 9"));
    EXPECT_EQ(item(view, Items::PacketsResent), QStringLiteral("Packets Resent: 8"));
    EXPECT_EQ(item(view, Items::LineRate), QStringLiteral("Line Rate: --Hz"));
    EXPECT_EQ(m_status.cell(kColour, VeskCollectInfoTools::COLUMN_CAMERA), QStringLiteral("VKGC0002"));
    EXPECT_EQ(
        m_status.cell(kColour, VeskCollectInfoTools::COLUMN_ACQUISITION_RATE), QStringLiteral("24.91fps"));
    EXPECT_EQ(m_status.cell(kColour, VeskCollectInfoTools::COLUMN_BANDWIDTH), QStringLiteral("183.2Mbps"));
    // The bandwidth table is a second receiver of the same tick, with columns of its own. It has
    // to be fed along with the status table.
    EXPECT_EQ(m_bandwidth.cell(kColour, VeskBandwidthAdjustInfoTools::COLUMN_BANDWIDTH_RECEIVED),
        QStringLiteral("183.2Mbps"));
    EXPECT_EQ(
        m_bandwidth.cell(kColour, VeskBandwidthAdjustInfoTools::COLUMN_PACKETS_LOST), QStringLiteral("7"));
    EXPECT_EQ(
        m_bandwidth.cell(kColour, VeskBandwidthAdjustInfoTools::COLUMN_STATUS), QStringLiteral("Normal"));
    EXPECT_EQ(m_bandwidth.writes(kColour, VeskBandwidthAdjustInfoTools::COLUMN_BANDWIDTH_MBPS), 0)
        << "the table's own bandwidth setting is never sent";

    // Serious loss is told on every tick of the running timer.
    info.bLostPacketSerious = true;
    view->OnUpdateCaptureInfo(QVariant::fromValue(info));
    QSignalSpy serious(view, &QRenderWidget::SigLostPacketSerious);
    // Display was not started here, so the timer does not run yet. It is started with the view's
    // own interval to show that the notice comes with the ticks and not once per record.
    view->frameInfoTimer()->start(QRenderWidget::kFrameInfoMs);
    ASSERT_TRUE(waitFor([&] { return serious.count() >= 3; }, 3000));
    // Stopped before the counts are compared. A tick between reading the two numbers would make
    // them differ.
    view->frameInfoTimer()->stop();
    EXPECT_EQ(m_central->lostPacketNotices, serious.count()) << "reaches the central window's slot";
    EXPECT_EQ(m_bandwidth.cell(kColour, VeskBandwidthAdjustInfoTools::COLUMN_STATUS),
        QStringLiteral("Too many lost packets"));

    // A variant of another type leaves a reset record.
    view->OnUpdateCaptureInfo(QVariant(42));
    // A value of the wrong type replaces the stored record with an empty one instead of leaving
    // the old one in place, so the earlier warning does not stay on.
    EXPECT_FALSE(view->captureInfo().bLostPacketSerious);
    EXPECT_TRUE(view->captureInfo().strImageNumber.isEmpty());
}

// The status bar while grabbing shows what the task and the camera's
// transport counters say: rates to their decimals, the image number of the
// tick, the loss and error counts less the ignore number of the settings.
TEST_F(RenderView, StatusBarFollowsTheTaskAndTheTransportCounters)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    QCameraTask* task = camera(kColour);
    // The expected numbers below rest on this setting: 250 lost packets less 100 give 150, and 130
    // lost frames less 100 give 30 errors. The resend counters are shown as they come, 40 and 38.
    ASSERT_EQ(QLocalCfg::Instance()->GetIgnoreNumber(), 100);
    VESKSIM_TRANSPORT_COUNTERS counters {};
    counters.nPacketsLost = 250;
    counters.nFramesLost = 130;
    counters.nPacketsResendRequested = 40;
    counters.nPacketsResent = 38;
    // Pushed before grabbing starts, so the statistics find the counters in their first cycle.
    ASSERT_EQ(VeskSim_PushTransportCounters("VKGC0002", &counters), 0);
    ASSERT_TRUE(m_central->run(Worker::OPERATE_START_GRABBING, kColour));
    ASSERT_TRUE(waitFor([&] {
        return item(view, Items::PacketsLost) == QStringLiteral("Packets Lost: 150");
    })) << item(view, Items::PacketsLost).toStdString();
    EXPECT_EQ(item(view, Items::Errors), QStringLiteral("Errors: 30"));
    EXPECT_EQ(item(view, Items::PacketsRequested), QStringLiteral("Packets Requested to Resend: 40"));
    EXPECT_EQ(item(view, Items::PacketsResent), QStringLiteral("Packets Resent: 38"));
    EXPECT_EQ(m_status.cell(kColour, VeskCollectInfoTools::COLUMN_PACKETS_LOST), QStringLiteral("150"));
    EXPECT_EQ(
        m_bandwidth.cell(kColour, VeskBandwidthAdjustInfoTools::COLUMN_PACKETS_LOST), QStringLiteral("150"));

    // Rates and the image number at a tick, read against the task. The
    // statistics thread reads the task up to a cycle before the tick and the
    // task's rates move on with every measurement window, so the texts must
    // show one of the values the task gave out lately, to their decimals.
    ASSERT_TRUE(waitFor([&] { return task->GetActualFrameRate() > 0 && task->GetActualBandWidth() > 0; }));
    // A short history of what the task answered. A text is right if it matches one of these pairs,
    // since the value on the status bar may be a little older than the value the task gives now.
    QList<QPair<float, float>> given; // (frame rate, bandwidth) as the task answered
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const QPair<float, float> now(task->GetActualFrameRate(), task->GetActualBandWidth());
        // A pair is added just when it differs from the last one, and the oldest go beyond eight.
        // The list thus covers the last eight changes and not the last eight samples, which at 2
        // ms would span a mere 16 ms.
        if (given.isEmpty() || given.last() != now)
            given.append(now);
        while (given.size() > 8)
            given.removeFirst();
    });
    sampler.start(2);
    // Runs the event loop, so the sampler can fill the history before the first text is judged.
    // 700 ms cover more than two ticks of the 250 ms timer.
    QTest::qWait(700);
    const auto gaveRate = [&](const QString& text) {
        // Compared as text in the format of the status bar, two decimals for the rate and one for
        // the bandwidth. Comparing the numbers would fail on the digits that were rounded away.
        for (const auto& g : given)
            if (QString::number(g.first, 'f', 2) == text)
                return true;
        return false;
    };
    const auto gaveBandwidth = [&](const QString& text) {
        for (const auto& g : given)
            if (QString::number(g.second, 'f', 1) == text)
                return true;
        return false;
    };
    int checked = 0;
    // The context of the connection below. When it goes at the end of the test the connection goes
    // with it, so the lambda cannot run later on locals that are no longer there.
    QObject tick;
    // Qt calls the slots of a signal in the order they were connected. The view connected its own
    // slot earlier, so the texts read here were written in this same tick.
    QObject::connect(view->frameInfoTimer(), &QTimer::timeout, &tick, [&] {
        ++checked;
        const QString rate = item(view, Items::AcquisitionRate);
        EXPECT_TRUE(rate.contains(QRegExp(QStringLiteral("^Acquisition Rate: \\d+\\.\\d\\dfps$"))))
            << rate.toStdString();
        // Cuts out the number: "Acquisition Rate: " has 18 characters and "fps" 3, so the length
        // is the size less 21. In the same way the bandwidth below loses 4 in front and 4 behind,
        // and the image number its prefix of 14.
        EXPECT_TRUE(gaveRate(rate.mid(18, rate.size() - 21))) << rate.toStdString();
        const QString bandwidth = item(view, Items::Bandwidth);
        EXPECT_TRUE(gaveBandwidth(bandwidth.mid(4, bandwidth.size() - 8))) << bandwidth.toStdString();
        const long number = item(view, Items::ImageNumber).mid(14).toLong();
        // The task goes on counting after the statistics were read, so the text may lag behind but
        // not run ahead. Up to 8 frames of lag are accepted.
        EXPECT_LE(number, long(task->GetRecvFrameNum()));
        EXPECT_GE(number, long(task->GetRecvFrameNum()) - 8) << "the reading of the last 100 ms";
    });
    ASSERT_TRUE(waitFor([&] { return checked >= 3; }, 3000));
    ASSERT_TRUE(m_central->run(Worker::OPERATE_STOP_GRABBING, kColour));
    VeskSim_ClearTransportCounters("VKGC0002");
}

// The embedded-information timer over VKGC0002's chunks and frame
// information.
TEST_F(RenderView, EmbeddedInformationOfTheCamerasFrames)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    QCameraTask* task = camera(kColour);
    // Set before grabbing starts, and checked by IsEnableChunk afterwards: the kind of information
    // decides which bits the view reads and which spacings it writes.
    ASSERT_TRUE(task->SetBooleanNodePropertyValue(QStringLiteral("ChunkModeActive"), true));
    ASSERT_TRUE(m_central->run(Worker::OPERATE_START_GRABBING, kColour));
    ASSERT_TRUE(task->IsEnableChunk());
    ASSERT_TRUE(
        waitFor([&] { return m_embedded.writes(kColour, VeskEmbeddedInfoTools::COLUMN_ROI_POSITION) >= 2; }));
    EXPECT_EQ(m_embedded.cell(kColour, VeskEmbeddedInfoTools::COLUMN_CAMERA), QStringLiteral("VKGC0002"));
    long mask = 0;
    _EMBEDDED_IMAGE_INFO_ info {};
    // Read some time after the tick that filled the table. Values that change with the frame, such
    // as the time stamp and the counter, may have moved on by then, so just the gain is compared
    // with this list and the line states are checked by their beginning.
    task->GetEmbeddedImageInfo(mask, info);
    const QStringList expected = QRenderWidget::EmbeddedInfoTexts(info, mask, true);
    // The gain and the chunk kind's placeholders of white balance and ROI
    // (the camera sets neither chunk bit).
    EXPECT_EQ(m_embedded.cell(kColour, VeskEmbeddedInfoTools::COLUMN_GAIN), expected.at(1));
    EXPECT_EQ(
        m_embedded.cell(kColour, VeskEmbeddedInfoTools::COLUMN_WHITE_BALANCE), QStringLiteral("--,--,--"));
    EXPECT_EQ(m_embedded.cell(kColour, VeskEmbeddedInfoTools::COLUMN_ROI_POSITION),
        QStringLiteral("X:-- Y:-- W:-- H:--"));
    EXPECT_TRUE(m_embedded.cell(kColour, VeskEmbeddedInfoTools::COLUMN_LINE_INPUT_OUTPUT).startsWith("I:"));
    ASSERT_TRUE(m_central->run(Worker::OPERATE_STOP_GRABBING, kColour));

    // Without chunks: the frame-information bits and their spacings.
    ASSERT_TRUE(task->SetBooleanNodePropertyValue(QStringLiteral("ChunkModeActive"), false));
    // Forgets the writes of the chunk run. Without it the wait below would be satisfied at once by
    // old entries, and the old text would be compared.
    m_embedded.clear();
    ASSERT_TRUE(m_central->run(Worker::OPERATE_START_GRABBING, kColour));
    ASSERT_FALSE(task->IsEnableChunk());
    ASSERT_TRUE(
        waitFor([&] { return m_embedded.writes(kColour, VeskEmbeddedInfoTools::COLUMN_ROI_POSITION) >= 2; }));
    task->GetEmbeddedImageInfo(mask, info);
    EXPECT_EQ(m_embedded.cell(kColour, VeskEmbeddedInfoTools::COLUMN_ROI_POSITION),
        QRenderWidget::EmbeddedInfoTexts(info, mask, false).at(8));
    ASSERT_TRUE(m_central->run(Worker::OPERATE_STOP_GRABBING, kColour));
}

// ---- commands and the context menu ----

TEST_F(RenderView, ToolbarCommandsTheViewKeepsAndThoseItForwards)
{
    // Emits the commands from both toolbars and looks at what leaves the view. Those it carries
    // out itself must not appear on its signal, because the central window would then carry them
    // out a second time.
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    QSignalSpy forwarded(view, &QRenderWidget::SigToolBarBtnClicked);
    struct Case {
        int command;
        bool forwarded;
    };
    const Case cases[] = { { 82, false }, { 83, false }, { 84, false }, { 85, false }, { 86, false },
        { 87, false }, { 46, true }, { 47, true }, { 67, true }, { 79, true }, { 80, true }, { 88, true },
        { 89, true }, { 71, true } };
    // The editor commands open their pop-ups, which run until they are
    // hidden, as a click beside them would.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if ((qobject_cast<VeskCrossHelperWidgetEditor*>(top) || qobject_cast<VeskGridWidgetEditor*>(top))
                && top->isVisible())
                top->hide();
    });
    closer.start(20);
    for (const Case& c : cases) {
        forwarded.clear();
        emit view->floatToolBar()->SigToolBarBtnClicked(c.command);
        emit view->embeddedToolBar()->SigToolBarBtnClicked(c.command);
        // A forwarded command is counted twice, once per toolbar. A toolbar that was not connected
        // would show as a count of 1.
        ASSERT_EQ(forwarded.count(), c.forwarded ? 2 : 0) << c.command;
        if (c.forwarded) {
            EXPECT_EQ(forwarded.at(0).at(0).toInt(), c.command);
            // The toolbar sends a bare number; the view adds its camera id as a long. That second
            // argument is how the receiver knows which view was meant.
            EXPECT_EQ(forwarded.at(0).at(1).value<long>(), kColour);
        }
        VeskOperateCameraThread::waitForEnding(true);
    }
}

// Runs the context menu of a view: returns whether a menu opened, with the
// texts of its visible entries; choose names the entry to trigger (none:
// the menu is closed).
struct MenuRun {
    bool opened = false;
    bool accepted = false;
    QStringList visible;
};

// Opening the menu blocks inside sendEvent in an event loop of its own. The timer fires in that
// loop, notes the entries, triggers one if asked and closes the menu, which lets sendEvent return.
// If the view opens no menu, sendEvent returns at once and the run stays marked as not opened.
MenuRun runMenu(QWidget* view, const QString& choose = QString())
{
    MenuRun run;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before anything is triggered. An entry's action may run the event loop again,
        // and a second shot would then work on the same menu.
        poll.stop();
        run.opened = true;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            if (!a->isVisible())
                continue;
            // A menu text can carry its shortcut behind a tab. Just the part in front is kept, so
            // callers compare and choose by the bare entry.
            const QString text = a->text().section(QLatin1Char('\t'), 0, 0);
            run.visible << text;
            if (text == choose)
                chosen = a;
        }
        if (chosen)
            menu->setActiveAction(chosen), chosen->trigger();
        menu->close();
    });
    poll.start(5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), view->mapToGlobal(QPoint(20, 20)));
    // Set explicitly, so that a false afterwards can come from nothing but a receiver that ignored
    // the event. That is how the view passes it on to its surroundings.
    event.setAccepted(true);
    QApplication::sendEvent(view, &event);
    run.accepted = event.isAccepted();
    return run;
}

// Stands on the listener bus for as long as it exists: the constructor adds it and the destructor
// takes it off, so it can be a local of a test.
struct DrawListener : IVeskListen {
    DrawListener() { VeskListenTools::instance()->addListener(this, 2); }
    ~DrawListener() { VeskListenTools::instance()->removeListener(this); }
    void notify(int event, void* data) override
    {
        // The data belongs to the sender and is good during the call, so the record is copied. A
        // notice without data is left out.
        if (event == VESK_EVENT_DRAW_MODE_CHANGED && data)
            records.push_back(*static_cast<_DRAW_MODE_CHANGE_INFO_*>(data));
    }
    std::vector<_DRAW_MODE_CHANGE_INFO_> records;
};

TEST_F(RenderView, ContextMenuOnlyWithFramesAndOnlyFinishAndCancelWhileDrawing)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    auto* local = qobject_cast<QRenderWidget*>(COMMONINTERFACE::renderWidgetInstance(kLocal));
    auto* empty = qobject_cast<QRenderWidget*>(COMMONINTERFACE::renderWidgetInstance(-1));
    // A connected camera, a local view and the placeholder have one thing in common: no frame.
    // That alone decides here, not the kind of view.
    for (QRenderWidget* none : { view, local, empty }) {
        const MenuRun run = runMenu(none);
        EXPECT_FALSE(run.opened) << none->GetCameraID();
        EXPECT_FALSE(run.accepted) << "the event goes on to the multi-view";
    }

    // One byte per pixel, 64 x 48 = 3072 bytes. The frame is handed straight to the task, so there
    // is something to show without the camera grabbing.
    CameraTaskFixture::MadeFrame frame(VeskPixel::Mono8, 64, 48, 64 * 48);
    ASSERT_TRUE(camera(kColour)->ProcessFrameRecord(frame.record));
    MenuRun run = runMenu(view);
    EXPECT_TRUE(run.opened);
    EXPECT_TRUE(run.accepted);
    EXPECT_EQ(
        run.visible, (QStringList { "Zoom In", "Zoom Out", "Fit to Window", "Actual Size", "Full Screen" }));

    QSignalSpy commands(view, &QRenderWidget::SigToolBarBtnClicked);
    DrawListener draws;
    struct Case {
        const char* entry;
        int command;
        bool accepted;
    };
    for (const Case& c : { Case { "Finish", 77, true }, Case { "Cancel", 78, false } }) {
        // Set anew for each entry, because either of them ends the drawing. Without it the second
        // round would get the ordinary menu.
        COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_ROI);
        commands.clear();
        draws.records.clear();
        run = runMenu(view, QString::fromLatin1(c.entry));
        EXPECT_EQ(run.visible, (QStringList { "Finish", "Cancel" }));
        ASSERT_EQ(commands.count(), 1) << c.entry;
        EXPECT_EQ(commands.at(0).at(0).toInt(), c.command);
        EXPECT_EQ(commands.at(0).at(1).value<long>(), kColour);
        EXPECT_EQ(COMMONINTERFACE::drawingMode(), COMMONINTERFACE::DrawingMode_None) << "the drawing ended";
        // Exactly one notice per choice. Finish and Cancel send the same record and differ in
        // bAccepted, so a listener has to read that field before it uses the region.
        ASSERT_EQ(draws.records.size(), 1u);
        EXPECT_EQ(draws.records[0].bAccepted, c.accepted);
        EXPECT_EQ(draws.records[0].nDrawKind, 1);
        EXPECT_EQ(draws.records[0].lCameraID, kColour);
    }

    // In full screen the entry offers the way back.
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_1);
    // The drawing mode is back to none after the loop, so this is the ordinary menu and its last
    // entry follows the full-screen mode.
    run = runMenu(view);
    EXPECT_TRUE(run.visible.contains(QStringLiteral("Exit Full Screen")));
}

// ---- local files ----

int hiddenButtons(QRenderToolBar* bar)
{
    // Bit n stands for button n, and as the buttons count from 1, bit 0 stays unused. isHidden is
    // asked and not isVisible, so the result does not depend on whether the toolbar itself is on
    // the screen.
    int bits = 0;
    for (int n = 1; n <= QRenderToolBar::ButtonCount; ++n)
        bits |= bar->button(n)->isHidden() ? 1 << n : 0;
    return bits;
}

// Makes a set of buttons in the same layout as hiddenButtons, so the two can be masked and
// compared. Buttons 1, 2, 3, 5 and 6 give 2 + 4 + 8 + 32 + 64 = 110.
int bitsOf(std::initializer_list<int> numbers)
{
    int bits = 0;
    for (int n : numbers)
        bits |= 1 << n;
    return bits;
}

class RenderViewLocal : public RenderView {
protected:
    QRenderWidget* localView()
    {
        auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::renderWidgetInstance(kLocal));
        if (!view)
            return nullptr;
        // A camera's view is wired in the course of its connect operation. A local view does not
        // pass through the worker, so the test connects it by hand; its commands would reach
        // nobody otherwise.
        m_central->wireView(view);
        view->resize(800, 600);
        view->show();
        QApplication::processEvents();
        return view;
    }
    QString picture()
    {
        QImage image(64, 48, QImage::Format_RGB888);
        image.fill(QColor(200, 40, 40));
        const QString path = m_root.filePath(QStringLiteral("shots/part_01.png"));
        // Saving an image does not create folders, so the one in the path is made first.
        QDir().mkpath(QFileInfo(path).path());
        return image.save(path) ? path : QString();
    }
    QString rawSequence(int frames)
    {
        // A raw file has no header. Width, height, pixel format and rate stand in the name, and
        // the size must agree with them: 64 x 48 at one byte are 3072 bytes a frame.
        const QString path = m_root.filePath(QStringLiteral("clip_w64_h48_pMono8_f50.raw"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        // Each frame is filled with a grey of its own, 0, 3, 6 and so on. Forty frames end at 117
        // and make a file of 122880 bytes.
        for (int i = 0; i < frames; ++i)
            file.write(QByteArray(64 * 48, char(i * 3)));
        return path;
    }
};

// Opening a single picture sets the title, the toolbar and the status bar for state 1. Nothing is
// played, but the frame-information timer runs all the same, since it keeps the status texts up to
// date.
TEST_F(RenderViewLocal, PictureOpensWithItsNameAndTheSinglePictureToolbar)
{
    QRenderWidget* view = localView();
    ASSERT_NE(view, nullptr);
    const QString path = picture();
    ASSERT_FALSE(path.isEmpty());
    view->OnLocalFileOpen(path);
    EXPECT_EQ(view->titleBar()->title(), QStringLiteral("part_01.png"));
    EXPECT_EQ(view->_LocalTask()->GetLocalState(), 1);
    QRenderToolBar* bar = view->embeddedToolBar();
    EXPECT_TRUE(bar->isVisible());
    // Masked to the buttons in question, so the others may be shown or hidden without failing the
    // test. All five must be hidden for a picture.
    EXPECT_EQ(hiddenButtons(bar) & bitsOf({ 1, 2, 3, 5, 6 }), bitsOf({ 1, 2, 3, 5, 6 }))
        << "no acquisition, run-once, live-view, record or record-mode buttons for a picture";
    EXPECT_TRUE(view->frameInfoTimer()->isActive());
    EXPECT_EQ(view->frameInfoTimer()->interval(), 250);
    // The task's frame size reaches the view through the program's hook.
    ASSERT_TRUE(waitFor([&] { return item(view, Items::Resolution) == QStringLiteral("64 * 48"); }, 5000));
    EXPECT_TRUE(view->statusBar()->itemSelectButton()->isVisibleTo(view->statusBar()));
    EXPECT_EQ(view->statusBar()->localFileMode(), 1);
}

// One command plays and pauses: the task goes from state 3 to 4 and back, and the toolbar follows.
// The number of the command is the same as for starting and stopping a camera.
TEST_F(RenderViewLocal, RawSequencePlaysByCommand46)
{
    QRenderWidget* view = localView();
    ASSERT_NE(view, nullptr);
    const QString path = rawSequence(40);
    ASSERT_FALSE(path.isEmpty());
    // Watches from before the opening to the end. The view asks to be closed when a file cannot be
    // loaded, and that must not happen at any point of this run.
    QSignalSpy closed(view, &QRenderWidget::SigClose);
    view->OnLocalFileOpen(path);
    EXPECT_EQ(view->titleBar()->title(), QStringLiteral("clip_w64_h48_pMono8_f50.raw"));
    QLocalTask* task = view->_LocalTask();
    ASSERT_EQ(task->GetLocalState(), 3) << "a paused sequence";
    QRenderToolBar* bar = view->embeddedToolBar();
    // Of the five buttons just number 3 stays hidden for a sequence. A picture hides the whole
    // group.
    EXPECT_EQ(hiddenButtons(bar) & bitsOf({ 1, 2, 3, 5, 6 }), bitsOf({ 3 }));
    EXPECT_FALSE(bar->isGrabbing());

    bar->button(QRenderToolBar::BtnGrabbing)->click();
    EXPECT_EQ(m_central->commands.back().command, 46);
    EXPECT_EQ(m_central->commands.back().cameraId, kLocal);
    EXPECT_EQ(task->GetLocalState(), 4) << "playing";
    EXPECT_TRUE(bar->isGrabbing()) << "the playing row of the toolbar";
    EXPECT_FALSE(bar->button(QRenderToolBar::BtnRecord)->isHidden());
    // The frame count moves on by the task's own playing, so this shows that state 4 is more than
    // a label. The status text below needs a tick of its own and is waited for separately.
    ASSERT_TRUE(waitFor([&] { return task->GetCurrentFrames() > 5; }, 5000));
    ASSERT_TRUE(waitFor(
        [&] {
            return item(view, Items::FrameProcess)
                .contains(QStringLiteral("/ %1").arg(task->GetTotalFrames()));
        },
        3000))
        << item(view, Items::FrameProcess).toStdString();

    bar->button(QRenderToolBar::BtnGrabbing)->click();
    EXPECT_EQ(task->GetLocalState(), 3) << "paused again";
    EXPECT_FALSE(bar->isGrabbing());
    EXPECT_EQ(hiddenButtons(bar) & bitsOf({ 1, 2, 5, 6 }), 0);
    EXPECT_TRUE(bar->button(QRenderToolBar::BtnSaveImg)->isEnabled()) << "a frame is there to save";
    EXPECT_EQ(closed.count(), 0);
}

TEST_F(RenderViewLocal, FileThatFailsToLoadClosesTheView)
{
    // The program's tables, with the task's error box recorded.
    QStringList boxes;
    // SetUp has installed the program's hooks, and setting new ones replaces the whole table. The
    // raw-size function is therefore put in again, and just the error box is exchanged for one
    // that records its text.
    QLocalTask::Hooks hooks;
    hooks.rawVideoSize = &VeskCameraViewRegistry::RawVideoSize;
    hooks.errorBox = [&boxes](const QString& text) { boxes << text; };
    QLocalTask::SetHooks(hooks);
    QRenderWidget* view = localView();
    ASSERT_NE(view, nullptr);
    QSignalSpy closed(view, &QRenderWidget::SigClose);
    const QString path = m_root.filePath(QStringLiteral("broken.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Has the ending of a picture but no picture in it, so the file can be opened and the failure
    // comes from decoding.
    file.write("not a picture at all");
    file.close();
    view->OnLocalFileOpen(path);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(view->_LocalTask()->GetLocalState(), 0);
    EXPECT_FALSE(view->frameInfoTimer()->isActive());
    // The close request has arrived by the time the opening returns, but the box comes later,
    // through the event loop. The extra 50 ms after it would let a second box for the same error
    // show up.
    ASSERT_TRUE(waitFor([&] { return !boxes.isEmpty(); }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(boxes.size(), 1) << "one box per error";
}

// The view is removed while its sequence is playing, the harder moment: the task has to be stopped
// and freed by the view, and the signal about the file count still has to get out while the view
// is going.
TEST_F(RenderViewLocal, ClosingTheViewFreesItsTaskAndSaysSo)
{
    QRenderWidget* view = localView();
    ASSERT_NE(view, nullptr);
    view->OnLocalFileOpen(rawSequence(40));
    // Guarded, because the test asks for the task after the view that owned it was deleted.
    QPointer<QLocalTask> task(view->_LocalTask());
    view->OnActionLocalPlaying();
    int decreased = 0;
    QObject::connect(view, &QRenderWidget::SigLocalFileNumberDecrease, [&] { ++decreased; });
    COMMONINTERFACE::removeRenderWidget(kLocal);
    EXPECT_TRUE(task.isNull());
    EXPECT_EQ(decreased, 1);
}

// ---- status bar, chooser and navigator button ----

TEST_F(RenderView, StatusBarArrangementChooserAndNavigatorButton)
{
    // Takes the status bar through its placeholders, its texts after a language change, the
    // chooser above it and the navigator button.
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    QPrevStatusBar* bar = view->statusBar();
    // At construction, and with false, every item shows its placeholder.
    view->UpdateStatusBar(false);
    EXPECT_EQ(item(view, Items::Zoom), QStringLiteral("Zoom: --%"));
    EXPECT_EQ(item(view, Items::ImageNumber), QStringLiteral("Image Number: --"));
    EXPECT_TRUE(bar->itemSelectButton()->isHidden());
    view->UpdateStatusBar(true);
    EXPECT_FALSE(bar->itemSelectButton()->isHidden());
    EXPECT_EQ(item(view, Items::Zoom), QStringLiteral("Zoom: --%"));

    // A language change writes the texts again; a camera without frames
    // has no resolution.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(view, &change);
    EXPECT_EQ(item(view, Items::Resolution), QStringLiteral("Resolution: --"));
    EXPECT_EQ(
        m_status.cell(kColour, VeskCollectInfoTools::COLUMN_RESOLUTION), QStringLiteral("Resolution: --"));

    // The chooser pops up 10 pixels right of the bar's corner, its bottom
    // 11 pixels above it; a second press hides it.
    QStatusItemSelectWidget* chooser = view->statusItemSelectWidget();
    // The press on the button does not return while the chooser is open. The timer is therefore
    // set up first and fires meanwhile, notes where the chooser stands and presses the button
    // again to close it.
    QRect placed;
    QTimer::singleShot(50, [&] {
        placed = chooser->frameGeometry();
        view->statusBar()->itemSelectButton()->click();
    });
    bar->itemSelectButton()->click();
    const QPoint corner = bar->GetStatusSelectWidgetPosition();
    // With the bar's corner at (100, 700) the chooser's left edge would be at 110 and its bottom
    // at 689. Its top is that less its height, so a chooser that grows extends upwards and does
    // not cover the bar.
    EXPECT_EQ(placed.left(), corner.x() + 10);
    EXPECT_EQ(placed.top() + chooser->height(), corner.y() - 11);
    EXPECT_FALSE(chooser->isVisible());

    // The item choice reaches the central window.
    QSignalSpy changed(view, &QRenderWidget::SigStatusChanged);
    emit chooser->SigStatusChanged(0x27E);
    EXPECT_EQ(changed.count(), 1);

    // While the live display is off there is nothing to navigate: the bar's
    // button goes back. With it on, the button opens the navigator and
    // closes it again.
    view->OnRenderDisplay(false);
    // The button has switched itself on by the click, so the view has to set it back when it
    // refuses. A button left open with no navigator would need one press too many the next time.
    bar->subViewButton()->click();
    EXPECT_FALSE(bar->isSubViewOpen());
    EXPECT_FALSE(view->subPrevWidget()->isVisible());
    view->OnRenderDisplay(true);
    bar->subViewButton()->click();
    EXPECT_TRUE(bar->isSubViewOpen());
    EXPECT_TRUE(view->subPrevWidget()->isVisible());
    bar->subViewButton()->click();
    EXPECT_FALSE(bar->isSubViewOpen());
    EXPECT_FALSE(view->subPrevWidget()->isVisible());
}

// The live display can be switched in two places, the toolbar's button and the central window's
// command. Task, view and both toolbars must agree after either. Qt's painting of the surface is
// switched the opposite way, since Qt and the engine must not draw on it together.
TEST_F(RenderView, LiveDisplaySwitchFromTheToolbarReachesTheView)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(m_central->run(Worker::OPERATE_START_GRABBING, kColour));
    // Waits for a first frame, so the engine has something to draw and the switch changes a
    // display that is really running.
    ASSERT_TRUE(waitFor([&] { return camera(kColour)->IsHaveFrameData(); }));
    QRenderToolBar* bar = view->embeddedToolBar();
    bar->button(QRenderToolBar::BtnDisplay)->click();
    EXPECT_FALSE(camera(kColour)->IsDisplay());
    EXPECT_FALSE(view->isDisplay());
    EXPECT_TRUE(view->previewWidget()->displayWidget()->updatesEnabled())
        << "Qt paints while the engine rests";
    EXPECT_TRUE(m_central->commands.empty()) << "48 stays in the toolbar";
    // The central window's command 48 switches it back, both toolbars follow.
    view->ChangedDisplayMode();
    EXPECT_TRUE(camera(kColour)->IsDisplay());
    EXPECT_TRUE(view->isDisplay());
    EXPECT_TRUE(bar->isLiveView());
    EXPECT_TRUE(view->floatToolBar()->isLiveView());
    // With the display back on the engine owns the surface again, so Qt's updates must be off.
    // Were they left on, Qt would paint over the live image.
    EXPECT_FALSE(view->previewWidget()->displayWidget()->updatesEnabled());

    // Statistics switched off and on again while grabbing: the thread runs again.
    view->StartOrStopCaptureInfo(false);
    // The thread follows the statistics switch and not the acquisition: the camera goes on
    // grabbing while it is stopped, and the second call has to start it afresh.
    EXPECT_FALSE(view->captureInfoThread()->isRunning());
    view->StartOrStopCaptureInfo(true);
    EXPECT_TRUE(view->captureInfoThread()->isRunning());
    ASSERT_TRUE(m_central->run(Worker::OPERATE_STOP_GRABBING, kColour));
}

TEST_F(RenderView, ChineseMenuAndStatusTexts)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    // The menu opens for a view with a frame, so one is put into the task first.
    CameraTaskFixture::MadeFrame frame(VeskPixel::Mono8, 64, 48, 64 * 48);
    ASSERT_TRUE(camera(kColour)->ProcessFrameRecord(frame.record));
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(TARVO_OUTPUT_DIR "/Translation/Client_zh_CN.qm")));
    QCoreApplication::installTranslator(&chinese);
    // Widgets learn of a new translator through LanguageChange events. Running the event loop
    // delivers them, so the texts are written again before they are read.
    QApplication::processEvents();
    // A null image means that the screen cannot be read, so whatever lies under the real pointer
    // has no influence while the menu is open.
    QRenderWidget::SetScreenPixelFn([](const QPoint&) { return QImage(); });
    const MenuRun run = runMenu(view);
    QRenderWidget::SetScreenPixelFn(nullptr);
    // value gives an empty text where the list is too short. A menu that did not open thus fails
    // the comparison and does not end the test program.
    EXPECT_EQ(run.visible.value(0), QStringLiteral("放大"));
    EXPECT_EQ(run.visible.value(4), QStringLiteral("全屏"));
    EXPECT_EQ(item(view, Items::Location), QStringLiteral("位置: --, --"))
        << "the language change wrote it again";
    // Removing the translator sends the language change once more, which checks the way back as
    // well. It also has to be off before the local translator goes out of scope.
    QCoreApplication::removeTranslator(&chinese);
    QApplication::processEvents();
    EXPECT_EQ(item(view, Items::Location), QStringLiteral("Location: --, --"));
}

// ---- listener events, stop requests, save notices ----

TEST_F(RenderView, StopRequestsAndTemperatureNoticesForThisCameraOnly)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(m_central->run(Worker::OPERATE_START_GRABBING, kColour));
    ASSERT_TRUE(waitFor([&] { return camera(kColour)->IsHaveFrameData(); }));
    tagZQRectF video {}, display {};
    // The right edge of the visible part serves as the sign of an open surface: above 0 with a
    // fitted frame, 0 once the surface was closed.
    view->previewWidget()->GetDisplayRect(video, display);
    ASSERT_GT(video.fX2, 0.0f) << "a fitted frame";

    // The render side's stop request, sent on another thread.
    std::thread([] { QFunction::Instance()->SendStopRender(kColour + 1); }).join();
    // The request was sent from a thread that has ended already, so it waits in the queue of the
    // GUI thread. The queue is run here to give a wrong match the chance to close the surface.
    QApplication::processEvents();
    view->previewWidget()->GetDisplayRect(video, display);
    EXPECT_GT(video.fX2, 0.0f) << "another camera's request leaves the view";
    std::thread([] { QFunction::Instance()->SendStopRender(kColour); }).join();
    ASSERT_TRUE(waitFor(
        [&] {
            view->previewWidget()->GetDisplayRect(video, display);
            return video.fX2 == 0.0f;
        },
        3000))
        << "the render surface closed";

    // The notice has to name this camera. Another id and a notice without data are both dropped,
    // and the null pointer has to be checked before the id is read.
    QSignalSpy temperatures(view, &QRenderWidget::SigFullScreenTmpChanged);
    long other = kColour + 1;
    long mine = kColour;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_TEMPERATURE, &other);
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_TEMPERATURE, nullptr);
    EXPECT_EQ(temperatures.count(), 0);
    // Joined while the GUI thread is not running its event loop, so the listener must hand the
    // notice over and return. One that waited for the GUI thread would hang here. Joining also
    // keeps the id alive during the call.
    std::thread([&] {
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_TEMPERATURE, &mine);
    }).join();
    ASSERT_TRUE(waitFor([&] { return temperatures.count() == 1; }, 2000)) << "sent on the render thread";
    ASSERT_TRUE(m_central->run(Worker::OPERATE_STOP_GRABBING, kColour));
}

TEST_F(RenderView, SecondSaveNoticeWhileOneIsOpenIsDropped)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    // The interval is shared by all hints in the process. 300 ms keep the test short and still
    // leave room for the second notice at 100 ms; the last line of the test sets it to 2000 again.
    CustomSaveDoneHintDlg::cSetCloseInterval(300);
    QSignalSpy shown(view, &QRenderWidget::SigShowSaveMsg);
    QStringList texts;
    // Runs while the first hint is open, because showing the hint keeps its caller waiting in an
    // event loop. It reads which hints are on the screen and then sends the second notice into
    // that moment.
    QTimer::singleShot(100, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* hint = qobject_cast<CustomSaveDoneHintDlg*>(w))
                if (hint->isVisible())
                    texts << hint->windowTitle();
        view->OnShowSaveMsg(QStringLiteral("second"), m_root.path());
    });
    view->OnShowSaveMsg(QStringLiteral("Saved"), m_root.filePath(QStringLiteral("a.bmp")));
    // The signal goes out per notice accepted, so a count of 1 shows that the second one was
    // dropped before anything was announced, and not queued for later.
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(texts, QStringList { QStringLiteral("Saved") });
    view->OnShowSaveMsg(QStringLiteral("third"), m_root.path());
    EXPECT_EQ(shown.count(), 2) << "after the hint closed the next one shows";
    CustomSaveDoneHintDlg::cSetCloseInterval(2000);
}

// A listener the bus still called while the view was being taken apart
// would see the view's parts go: the view leaves the bus first.
TEST_F(RenderView, ViewLeavesTheBusBeforeItsPartsGo)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    int emittedWhileDying = 0;
    QObject::connect(view, &QRenderWidget::SigFullScreenTmpChanged, [&] { ++emittedWhileDying; });
    // The title bar is a child of the view and is destroyed in the course of the view's own
    // destruction. A notice sent at that moment, with this camera's id, would reach the view if it
    // were still on the bus, and the counter would show it.
    QObject::connect(view->titleBar(), &QObject::destroyed, [] {
        long id = kColour;
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_TEMPERATURE, &id);
    });
    COMMONINTERFACE::removeRenderWidget(kColour);
    EXPECT_EQ(emittedWhileDying, 0);
}

TEST_F(RenderView, DrawingNoticesOfThisCameraCloseTheNavigatorOnly)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    // Without a navigator the notice changes nothing the view shows; it
    // must also not take another camera's notice or one without data.
    _DRAW_MODE_CHANGE_INFO_ info;
    // The notice names this camera, so the view does act on it: it looks for an open navigator to
    // close and finds none. The second notice has no data, and the view must not read an id from
    // it.
    info.lCameraID = kColour;
    COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_AOI);
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_DRAW_MODE_CHANGED, &info);
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_DRAW_MODE_CHANGED, nullptr);
    EXPECT_FALSE(view->statusBar()->isSubViewOpen());
}

// ---- the feature panel's on-screen display setting ----

struct Tree : FeatureTreeStub {
    bool result = true;
    bool hasSelector = true;
    int calls = 0;
    // Counts the calls and gives back what the case asks for. The result false plays a camera
    // whose setting cannot be read.
    bool GetOstSettingData() override
    {
        ++calls;
        return result;
    }
    // The view only asks whether the row is there; it never reads it.
    VeskPropertyTreeItem* propertyItemByName(const QString& name) override
    {
        // The address is a mere mark for a row that is there. It points to no real item and must
        // not be read through, which holds as long as the view just compares it with null.
        return hasSelector && name == QLatin1String("RegionDisplaySelector")
            ? reinterpret_cast<VeskPropertyTreeItem*>(this)
            : nullptr;
    }
    void readyForDelete() override { }
    void UpdateFeatures(int, const QString&, int, bool, bool) override { }
    unsigned setFeatureValue(VeskPropertyTreeItem*, const QVariant&, bool) override { return 0; }
};

struct Panel : FeaturePanelStub {
    Tree tree;
    std::vector<std::pair<long, bool>> asked;
    IVeskFeatureTree* featureTree(long id, bool noTaskCheck) override
    {
        // Keeps the id and the flag of each request. The test expects exactly one per display
        // start, with the flag false.
        asked.emplace_back(id, noTaskCheck);
        return &tree;
    }
    bool isFeatureTreeExist(long) override { return true; }
    void removeFeatureTree(long) override { }
};

// A Qt message handler is a plain function and cannot capture anything, so what it collects has to
// live outside the test.
QStringList g_critical;
void keepCritical(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg)
        g_critical << text;
}

TEST_F(RenderView, DisplayStartReadsTheOnScreenDisplaySettingOfTheFeatureTree)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    // A camera without the selector has nothing to write back.
    const struct Case {
        // The selector is asked for first. With it the setting is read once and a failure is
        // logged; without it the reading does not happen, although the result in that row is false
        // as well.
        bool hasSelector, result;
        int calls;
        bool logged;
    } cases[] = {
        { true, false, 1, true },
        { true, true, 1, false },
        { false, false, 0, false },
    };
    for (const Case& c : cases) {
        Panel panel;
        COMMONINTERFACE::setFeaturePanel(&panel);
        panel.tree.hasSelector = c.hasSelector;
        panel.tree.result = c.result;
        g_critical.clear();
        // Installed around the start alone and put back right after, so messages from the rest of
        // the test neither get lost nor count.
        QtMessageHandler previous = qInstallMessageHandler(keepCritical);
        ASSERT_TRUE(m_central->run(Worker::OPERATE_START_GRABBING, kColour));
        qInstallMessageHandler(previous);
        EXPECT_EQ(panel.asked, (std::vector<std::pair<long, bool>> { { kColour, false } }));
        EXPECT_EQ(panel.tree.calls, c.calls) << c.hasSelector;
        EXPECT_EQ(g_critical.contains(QStringLiteral("GetOstSettingData Failed")), c.logged) << c.hasSelector;
        EXPECT_TRUE(view->frameInfoTimer()->isActive()) << "display start goes on";
        ASSERT_TRUE(m_central->run(Worker::OPERATE_STOP_GRABBING, kColour));
        // The panel is a local of this loop, so the program must let go of it before the round
        // ends.
        COMMONINTERFACE::setFeaturePanel(nullptr);
    }
}

// ---- a stopped camera's picture ----

// A pop-up over a stopped camera's picture goes: the engine, which draws
// only when asked once grabbing stopped, is asked for the last frame again.
TEST_F(RenderView, TheLastFrameIsDrawnAgainWhenItsSurfaceIsLaidBare)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    QWidget* surface = view->previewWidget()->displayWidget();
    ASSERT_TRUE(m_central->run(Worker::OPERATE_START_GRABBING, kColour));
    // Two conditions in one: the engine has drawn a frame, and Qt's painting of the surface is
    // off. The repaint asked for in the loop gives the view the occasion to hand the surface over.
    ASSERT_TRUE(waitFor([&] {
        view->previewWidget()->update();
        return camera(kColour)->IsRenderSucceed() && !surface->updatesEnabled();
    }));
    ASSERT_TRUE(m_central->run(Worker::OPERATE_STOP_GRABBING, kColour));
    QTest::qWait(100);
    // Counted after a pause in which draws still under way can finish. The second pause then has
    // to leave the number alone, or an increase later on could not be put down to the expose
    // event.
    const int drawn = ZQRecorder::instance().Count("Display");
    QTest::qWait(100);
    ASSERT_EQ(ZQRecorder::instance().Count("Display"), drawn) << "nothing draws by itself once stopped";
    // Just a widget with a native window has a window handle, and the expose events below are
    // addressed to that window.
    ASSERT_NE(surface->windowHandle(), nullptr);

    // An empty region is how Qt tells a window that nothing of it can be seen. Treating that like
    // any other expose event would draw for a covered window.
    QExposeEvent covered { QRegion() };
    QCoreApplication::sendEvent(surface->windowHandle(), &covered);
    QTest::qWait(50);
    EXPECT_EQ(ZQRecorder::instance().Count("Display"), drawn) << "hidden: nothing to draw";
    QExposeEvent bare { QRegion(QRect(QPoint(0, 0), surface->size())) };
    QCoreApplication::sendEvent(surface->windowHandle(), &bare);
    EXPECT_TRUE(waitFor([&] { return ZQRecorder::instance().Count("Display") > drawn; }));
}

// ---- zoom, turns and bad input ----

TEST_F(RenderView, ZoomAndTurnCommandsFollowTheTaskAndTheZoomText)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    QCameraTask* task = camera(kColour);
    // The frame size is set before grabbing, and the wait for "640 * 400" makes sure that frames
    // of this size have arrived. The zoom text read next is the one for the fitted image.
    task->SetIntegerNodePropertyValue(QStringLiteral("Width"), 640);
    task->SetIntegerNodePropertyValue(QStringLiteral("Height"), 400);
    ASSERT_TRUE(m_central->run(Worker::OPERATE_START_GRABBING, kColour));
    ASSERT_TRUE(waitFor([&] { return item(view, Items::Resolution) == QStringLiteral("640 * 400"); }));
    const QString fitted = item(view, Items::Zoom);
    ASSERT_TRUE(fitted.startsWith(QStringLiteral("Zoom: "))) << fitted.toStdString();
    emit view->embeddedToolBar()->SigToolBarBtnClicked(71);
    emit view->embeddedToolBar()->SigToolBarBtnClicked(71);
    const QString zoomed = item(view, Items::Zoom);
    EXPECT_NE(zoomed, fitted);
    // "Zoom: " has 6 characters, and what follows them is the rate with its per cent sign. A
    // status text of "Zoom: 50%" belongs to "-50%-" on the toolbar.
    EXPECT_EQ(view->embeddedToolBar()->zoomRateLabel()->text(), QStringLiteral("-%1-").arg(zoomed.mid(6)))
        << "the toolbar shows the same rate";

    // The last rectangle handed to the engine, or zeros if there was none. It shows which part of
    // the frame was really asked for, not just what the view believes.
    auto lastSource = [] {
        const auto rects = ZQRecorder::instance().Calls("SetDisplayRect");
        return rects.empty() ? tagZQRectF {} : rects.back().src;
    };
    view->RotateLeft();
    // A turn to the left counts as plus 90 degrees, and the turn to the right takes it back to 0.
    // While the angle is not 0 the zoom condition fails and the cross line is barred.
    EXPECT_FLOAT_EQ(task->RotateDegree(), 90.0f);
    EXPECT_FALSE(task->IsMeetZoomCondition());
    EXPECT_FALSE(view->embeddedToolBar()->button(QRenderToolBar::BtnCrossHelper)->isEnabled())
        << "no cross line while turned";
    view->RotateRight();
    EXPECT_FLOAT_EQ(task->RotateDegree(), 0.0f);
    EXPECT_TRUE(task->IsMeetZoomCondition());
    const tagZQRectF whole = lastSource();
    EXPECT_FLOAT_EQ(whole.fX1, 0.0f);
    EXPECT_FLOAT_EQ(whole.fX2, 1.0f);
    // The two zoom steps from before are gone too: a turn fits the image again, so the text
    // returns to the first value and not to the zoomed one.
    EXPECT_EQ(item(view, Items::Zoom), fitted) << "turned back and fitted";
    ASSERT_TRUE(m_central->run(Worker::OPERATE_STOP_GRABBING, kColour));
}

TEST_F(RenderView, FrameSizeChangeInTheStreamFitsAgain)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    QCameraTask* task = camera(kColour);
    CameraTaskFixture::MadeFrame big(VeskPixel::Mono8, 640, 480, 640 * 480);
    ASSERT_TRUE(task->ProcessFrameRecord(big.record));
    ASSERT_TRUE(waitFor([&] { return item(view, Items::Resolution) == QStringLiteral("640 * 480"); }));
    // Two steps in, so the visible part is smaller than the frame. If the zoom survived the change
    // of size, the right edge checked below would not be 1.
    view->DisplayZoomIn();
    view->DisplayZoomIn();
    // Smaller and of other proportions than the first frame. A part chosen for 640 x 480 would
    // make no sense in 320 x 100.
    CameraTaskFixture::MadeFrame small(VeskPixel::Mono8, 320, 100, 320 * 100);
    ASSERT_TRUE(task->ProcessFrameRecord(small.record));
    ASSERT_TRUE(waitFor([&] { return item(view, Items::Resolution) == QStringLiteral("320 * 100"); }));
    tagZQRectF video {}, display {};
    view->previewWidget()->GetDisplayRect(video, display);
    EXPECT_FLOAT_EQ(video.fX1, 0.0f);
    EXPECT_FLOAT_EQ(video.fX2, 1.0f) << "the new size is fitted";
    EXPECT_EQ(m_status.cell(kColour, VeskCollectInfoTools::COLUMN_RESOLUTION), QStringLiteral("320 * 100"));
}

TEST_F(RenderView, PointerOutsideTheImageAndNoScreenToRead)
{
    // The colour comes from the screen and the location from the image, so they fail separately:
    // an unreadable screen leaves RGB and YUV as placeholders, and a missing frame leaves the
    // location as one.
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    QSignalSpy positions(view, &QRenderWidget::SigMousePos);
    // A screen that cannot be read: RGB and YUV keep their placeholders.
    QRenderWidget::SetScreenPixelFn([](const QPoint&) { return QImage(); });
    view->OnPreviewWidgetMouseMove(QPoint(5, 5));
    EXPECT_EQ(item(view, Items::Location), QStringLiteral("Location: --, --")) << "no frame yet";
    EXPECT_EQ(positions.count(), 0);
    EXPECT_EQ(item(view, Items::Rgb), QStringLiteral("RGB: --"));
    EXPECT_EQ(item(view, Items::Yuv), QStringLiteral("YUV: --"));
    // Whatever the screen shows under the cursor, also outside the image.
    QPoint asked;
    QRenderWidget::SetScreenPixelFn([&asked](const QPoint& at) {
        asked = at;
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(QColor(0, 0, 255));
        return pixel;
    });
    view->OnPreviewWidgetMouseMove(QPoint(5, 5));
    QRenderWidget::SetScreenPixelFn(nullptr);
    // The screen is read at the real cursor and not at the (5, 5) handed to the slot. That
    // position serves for the location in the image.
    EXPECT_EQ(asked, QCursor::pos());
    EXPECT_EQ(item(view, Items::Rgb), QStringLiteral("RGB: 0 0 255"));
    EXPECT_EQ(item(view, Items::Yuv), QStringLiteral("YUV: 29 239 102"));
    EXPECT_EQ(item(view, Items::Location), QStringLiteral("Location: --, --"));

    CameraTaskFixture::MadeFrame frame(VeskPixel::Mono8, 640, 480, 640 * 480);
    ASSERT_TRUE(camera(kColour)->ProcessFrameRecord(frame.record));
    ASSERT_TRUE(waitFor([&] { return item(view, Items::Resolution) == QStringLiteral("640 * 480"); }));
    // The middle of the preview has to fall on the middle of the 640 x 480 frame, (320, 240). Two
    // pixels are allowed for the rounding of the scaled image.
    const QPoint centre(view->previewWidget()->width() / 2, view->previewWidget()->height() / 2);
    view->OnPreviewWidgetMouseMove(centre);
    ASSERT_EQ(positions.count(), 1);
    const QPoint at = positions.at(0).at(0).toPoint();
    EXPECT_NEAR(at.x(), 320, 2);
    EXPECT_NEAR(at.y(), 240, 2);
    EXPECT_EQ(item(view, Items::Location), QStringLiteral("Location: %1, %2").arg(at.x()).arg(at.y()));
}

TEST_F(RenderView, FormatTheEngineCannotDrawKeepsQtPainting)
{
    // The compressed camera offers formats the engine cannot draw.
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGJ0006");
    ASSERT_NE(view, nullptr);
    QCameraTask* task = camera(kColour);
    QWidget* surface = view->previewWidget()->displayWidget();
    // The camera starts with a format the engine can draw. This makes the first switch below
    // meaningful: Qt's painting really goes off there, so it is the change of format that keeps it
    // on later.
    ASSERT_TRUE(task->IsRenderPixFormat());
    view->SetDisplayUpdatesEnabled(false);
    EXPECT_FALSE(surface->updatesEnabled()) << "the engine draws a renderable format";
    _VESKCC_ENUMVALUE_T format {};
    ASSERT_TRUE(task->GetEnumerationNodePropertyValue(QStringLiteral("PixelFormat"), &format));
    unsigned undrawable = 0;
    // Tries the offered formats one by one and stops at the first the engine cannot draw, which
    // leaves the camera set to it for the check below. 0 means that none was found.
    for (unsigned i = 0; i < format.nSupportedNum && !undrawable; ++i) {
        task->SetEnumerationNodePropertyValue(QStringLiteral("PixelFormat"), format.nSupportValue[i]);
        if (!task->IsRenderPixFormat())
            undrawable = format.nSupportValue[i];
    }
    if (!undrawable)
        GTEST_SKIP() << "the virtual camera offers only formats the engine draws";
    view->SetDisplayUpdatesEnabled(false);
    EXPECT_TRUE(surface->updatesEnabled()) << "Qt keeps painting what the engine cannot draw";
}

TEST_F(RenderView, UnplugWhileGrabbingKeepsTheLastImageAndLeaksNothing)
{
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    QCameraTask* task = camera(kColour);
    ASSERT_TRUE(m_central->run(Worker::OPERATE_START_GRABBING, kColour));
    ASSERT_TRUE(waitFor([&] { return task->GetRecvFrameNum() > 5; }));
    ASSERT_EQ(VeskSim_Unplug("VKGC0002"), 0);
    // The stream has ended when 300 ms pass without a new frame. The wait runs inside the
    // condition, so frames still on their way just lead to another round.
    ASSERT_TRUE(waitFor([&] {
        const unsigned before = task->GetRecvFrameNum();
        QTest::qWait(300);
        return task->GetRecvFrameNum() == before;
    }));
    EXPECT_TRUE(task->IsHaveFrameData()) << "the last image stays";
    // More than two ticks of the 250 ms timer, first to let the last number settle and then again
    // to see whether it still changes.
    QTest::qWait(600);
    const QString shown = item(view, Items::ImageNumber);
    QTest::qWait(600);
    EXPECT_EQ(item(view, Items::ImageNumber), shown) << "the statistics end";
    // The central window's close of a camera that went away: statistics
    // off, the render surface closed, the view removed.
    view->StartOrStopCaptureInfo(false);
    EXPECT_FALSE(view->captureInfoThread()->isRunning());
    view->OnStopRender();
    COMMONINTERFACE::removeRenderWidget(kColour);
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(kColour), nullptr);
    // The simulated camera stays unplugged for the whole process otherwise, and other tests open
    // the same serial number.
    VeskSim_Replug("VKGC0002");
}

// The cross line and the grid as the view drives them: shown from the
// toolbar's commands under the view's rules, laid over the preview, dragged
// through the preview's own mouse events, with their own menu over the
// cross, zooming the preview from the wheel, the grid gone in the split
// layout, and both switched off when a view out of the cells is hidden.
TEST_F(RenderView, CrossLineAndGridFollowTheView)
{
    // The overlays are windows of the multi-view; none holds the view in a
    // cell here.
    QWidget multiView;
    // Handed over by address although it is a local of this test. It must be set before the camera
    // is opened, as the view places its overlays on it, and withdrawn before the end.
    COMMONINTERFACE::setMultiRenderWidget(&multiView);
    // The pointer poll reaches a view's cross only beside a main window.
    QWidget mainWindow;
    COMMONINTERFACE::setMainWindow(&mainWindow);
    QRenderWidget* view = openCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(view, nullptr);
    VeskCrossHelperWidget* cross = view->crossHelperWidget();
    VeskGridWidget* grid = view->gridWidget();
    ASSERT_NE(cross, nullptr);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(view->CrossWidget(), cross);
    EXPECT_EQ(cross->config()->GetGroupName(), QStringLiteral("VKGC0002")) << "settings by serial number";
    EXPECT_TRUE(cross->isHidden());
    EXPECT_TRUE(grid->isHidden());

    // Without frames the request shows on the buttons only.
    view->SetCrossHelpWidgetVisible(true);
    EXPECT_TRUE(cross->isHidden());
    // The request is remembered on the buttons although nothing is shown yet. It is taken back
    // right after, so the command sent later switches the cross line on and not off.
    EXPECT_TRUE(view->GetCrossHelpBtnIsOpen());
    view->SetCrossHelpWidgetVisible(false);

    ASSERT_TRUE(m_central->run(Worker::OPERATE_START_GRABBING, kColour));
    ASSERT_TRUE(waitFor([&] { return camera(kColour)->IsHaveFrameData(); }));
    QPreviewWidget* preview = view->previewWidget();
    emit view->embeddedToolBar()->SigToolBarBtnClicked(QRenderWidget::CmdCrossHelper);
    ASSERT_TRUE(cross->isVisible());
    EXPECT_TRUE(view->IsCrossVisible());
    EXPECT_TRUE(view->GetCrossHelpBtnIsOpen());
    // The overlays are windows of their own, so their place is compared in screen coordinates and
    // not in those of the view.
    const QRect overPreview(preview->mapToGlobal(QPoint(0, 0)), preview->size());
    EXPECT_EQ(cross->geometry(), overPreview) << "window coordinates: over the preview";
    EXPECT_EQ(cross->crossPoint(), QPoint(preview->width() / 2, preview->height() / 2));
    EXPECT_EQ(QPoint(view->GetCrossX(), view->GetCrossY()), cross->crossPoint());

    // A drag through the preview's mouse events.
    const QPoint centre = cross->crossPoint();
    // The press is sent to the preview, since that is where the mouse events arrive. The view
    // offers them to the cross first, and a press on its centre starts the drag.
    QMouseEvent press(QEvent::MouseButtonPress, centre, preview->mapToGlobal(centre), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(preview, &press) && cross->isDragging()) << "taken by the cross";
    const QPoint to = centre - QPoint(100, 50);
    // A move names no button that caused it, but it does list the left one as held down. Without
    // that a drag would not be told from plain pointer movement.
    QMouseEvent move(
        QEvent::MouseMove, to, preview->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, preview->mapToGlobal(to), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &release);
    EXPECT_FALSE(cross->isDragging());
    EXPECT_EQ(cross->crossPoint(), to);

    // Over the cross the view's menu is the cross's.
    view->SetCursorPostion(cross->mapToGlobal(cross->crossPoint()));
    // The menu depends on this hover state, which comes from the polled pointer position and not
    // from mouse events. The position is set first for that reason, and moved away afterwards so
    // the cross lets go.
    ASSERT_TRUE(cross->isCrossHover());
    const MenuRun crossMenu = runMenu(view);
    EXPECT_EQ(crossMenu.visible, (QStringList { "Hide Cross Line", "Lock Cross Line", "Central" }));
    view->SetCursorPostion(QPoint(-100, -100));
    EXPECT_FALSE(cross->isCrossHover());

    // A wheel step over the cross zooms the preview.
    const QRect shown = preview->curIamgeRect();
    // An angle of 120 is one notch of an ordinary wheel. Zooming in shows a smaller part of the
    // frame, hence the narrower rectangle.
    QWheelEvent wheel(QPointF(10, 10), QPointF(cross->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(cross, &wheel);
    EXPECT_LT(preview->curIamgeRect().width(), shown.width());

    emit view->embeddedToolBar()->SigToolBarBtnClicked(QRenderWidget::CmdGrid);
    ASSERT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->geometry(), overPreview);
    // The split layout's cells take no grid.
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_2);
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, nullptr);
    EXPECT_TRUE(grid->isHidden());
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, nullptr);
    // Back in the normal layout the grid does not return by itself: one command brings it up, so
    // the split layout had really switched it off and not just covered it.
    emit view->embeddedToolBar()->SigToolBarBtnClicked(QRenderWidget::CmdGrid);
    ASSERT_TRUE(grid->isVisible());

    // No cell holds the view (no multi-view here): hidden, it keeps neither.
    view->hide();
    EXPECT_TRUE(cross->isHidden());
    EXPECT_TRUE(grid->isHidden());
    EXPECT_FALSE(view->GetCrossHelpBtnIsOpen());
    EXPECT_TRUE(m_central->commands.empty()) << "the view keeps these commands";
    m_central->run(Worker::OPERATE_STOP_GRABBING, kColour);
    // The view goes before the windows it placed on the multi-view.
    COMMONINTERFACE::removeRenderWidget(kColour);
    // Both windows are locals of this test, and the program keeps their addresses. They are
    // withdrawn while the windows still exist, and after the view that used them is gone.
    COMMONINTERFACE::setMultiRenderWidget(nullptr);
    COMMONINTERFACE::setMainWindow(nullptr);
}

} // namespace
