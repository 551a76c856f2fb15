// What start-up wires between the parts of the program: the hook tables of
// the sessions, the registry's view of the open cameras, and the order of
// shut-down when a camera's tear-down hangs. Each test installs the
// program's own tables (VeskHookInstaller::Install, as start-up does) and
// replaces only the engine and the modal message box, which need a screen.
#include "CameraTaskFixture.h"
#include "SignalLog.h"
#include "TempDataRoot.h"
#include "TestWait.h"
#include "ZQRecorder.h"

#include <COMMONINTERFACE.h>
#include <IVeskFeaturePanel.h>
#include <IVeskFeatureTree.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QRenderManager.h>
#include <QTaskManager.h>
#include <VeskHookInstaller.h>
#include <VeskMainFeatureWidget.h>
#include <VeskStartup.h>

#include <VeskCameraSim.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

namespace {

using namespace CameraTaskFixture;

const char* const kHangingShutdownChild = "--hanging-shutdown-child";

struct Prompt {
    QString content;
    QString heading;
    int iconStyle = 0;
};

// The program's tables, with the modal box and the engine's answer to
// ZQ_Init as the only stand-ins.
class Wiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QLocalCfg::Instance());
        VeskHookInstaller::Install();
        QFunction::setMessageBoxRunner(
            [this](QWidget*, const QString& content, const QString& heading, const QString&, int icon) {
                prompts.push_back({ content, heading, icon });
                return 0;
            });
        ZQRecorder::instance().Clear();
        ZQRecorder::instance().initResult = 1;
    }
    void TearDown() override
    {
        ZQRecorder::instance().initResult = 1;
        QFunction::setMessageBoxRunner(nullptr);
        QFunction::Release();
        COMMONINTERFACE::clearRenderWidget();
        COMMONINTERFACE::setRenderWidgetFactory(nullptr);
        COMMONINTERFACE::setTaskProbe(nullptr);
        VeskMainFeatureWidget::Release();
        COMMONINTERFACE::setFeaturePanel(nullptr);
        QCameraTask::SetHooks({});
        QRenderManager::SetHooks({});
        QLocalTask::SetHooks({});
        QLocalCfg::ReleaseInstance();
    }

    TempDataRoot root;
    std::vector<Prompt> prompts;
};

struct TransportCase {
    unsigned type;
    const char* serial;
    int itemType;
};

TEST_F(Wiring, CamerasOpenedThroughTheTaskRegistryAreKnownToTheWidgetRegistry)
{
    resetSdk();
    const TransportCase cases[] = {
        { LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial, 11 },
        { LUMO_INTERFACE_USB3, SimCamera::kUsbSerial, 12 },
        { LUMO_INTERFACE_CAMERALINK, SimCamera::kCameraLinkSerial, 13 },
        { LUMO_INTERFACE_GENTL, SimCamera::kCxpSerial, 14 },
    };
    QTaskManager* registry = QTaskManager::Instance();
    ASSERT_TRUE(registry);
    long id = 300;
    for (const TransportCase& c : cases) {
        SCOPED_TRACE(c.serial);
        _LUMO_DEVICE_INFO_EX_ record {};
        ASSERT_TRUE(findDevice(c.type, c.serial, &record));
        ++id;
        EXPECT_EQ(COMMONINTERFACE::deviceTreeItemType(id), 11) << "no task yet";
        QCameraBasicTask* task = registry->AddTask(id, false);
        ASSERT_TRUE(task);
        task->_SetTaskInfo(id, record);
        EXPECT_EQ(COMMONINTERFACE::deviceTreeItemType(id), c.itemType);
        registry->DelTaskByID(id, false);
        EXPECT_EQ(COMMONINTERFACE::deviceTreeItemType(id), 11) << "task removed";
    }

    // A connected camera gets a view of its own; one the registry does not
    // know shares the placeholder.
    COMMONINTERFACE::setRenderWidgetFactory([](long) { return new QWidget; });
    _LUMO_DEVICE_INFO_EX_ record {};
    ASSERT_TRUE(findDevice(LUMO_INTERFACE_USB3, SimCamera::kUsbSerial, &record));
    QCameraBasicTask* task = registry->AddTask(400, false);
    ASSERT_TRUE(task);
    task->_SetTaskInfo(400, record);
    ASSERT_EQ(task->_ConnectCamera(0), 0u);
    EXPECT_EQ(COMMONINTERFACE::deviceTreeItemType(400), 12);
    QWidget* own = COMMONINTERFACE::renderWidgetInstance(400);
    ASSERT_TRUE(own);
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(400), own);
    QWidget* unknown = COMMONINTERFACE::renderWidgetInstance(401);
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(-1), unknown);
    EXPECT_NE(unknown, own);
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(401), nullptr);
    registry->DelTaskByID(400, false);
}

TEST_F(Wiring, TheFeaturePanelIsMadeThroughTheRegistry)
{
    // Registered before any window: the central window makes the panel
    // through it.
    IVeskFeaturePanel* registered = COMMONINTERFACE::featurePanel();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(VeskMainFeatureWidget::existingInstance(), nullptr);
    EXPECT_FALSE(registered->isFeatureTreeExist(-1));
    EXPECT_EQ(registered->titleBar(), nullptr);
    QWidget dock;
    QWidget* panel = registered->instance(&dock);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel, VeskMainFeatureWidget::existingInstance());
    EXPECT_EQ(panel->parentWidget(), &dock);
    EXPECT_NE(registered->titleBar(), nullptr);
    EXPECT_NE(registered->GetTempWindowWidget(), nullptr);
    // Every camera reaches its tree through it; without a task, the placeholder.
    EXPECT_EQ(registered->featureTree(77, false), registered->featureTree(-1, false));
    EXPECT_EQ(registered->featureTree(-1, false)->qobject()->objectName(), QStringLiteral("VeskFeatureTree"));
    delete panel;
    EXPECT_EQ(COMMONINTERFACE::featurePanel(), nullptr);
}

TEST_F(Wiring, FailedEngineStartPromptsAndAsksTheViewToStopOnce)
{
    SignalLog stops(QFunction::Instance(), &QFunction::SigStopRender);
    ZQRecorder::instance().initResult = 0;
    QRenderManager manager(12);
    manager.SetPlayWnd(kWindow, 200, 100);
    manager.SetFrameDataInfo(VeskPixel::Mono8, 4, 4, 16, 0, true);
    // Started from a worker, as the camera's loops do; the render job then
    // tries the engine again on every pass until the view stops it.
    std::thread starter([&] { manager.StartRender(true); });
    starter.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.empty(); }, 5000));
    QTest::qWait(600);
    // The render job kept trying, but not in a busy loop.
    EXPECT_GT(ZQRecorder::instance().Count("Init"), 1);
    EXPECT_LT(ZQRecorder::instance().Count("Init"), 100);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].iconStyle, 3);
    EXPECT_EQ(prompts[0].heading, QStringLiteral("D3D rendering engine initialization failed."));
    EXPECT_EQ(prompts[0].content,
        QStringLiteral(
            "Stop acquisition and change the rendering engine to GDI in View -> Rendering Engine."));
    ASSERT_EQ(stops.count(), 1);
    EXPECT_EQ(stops[0][0].value<long>(), 12);

    // The view's stop ends the episode: a later start that fails again is
    // reported again.
    manager.StopRender();
    manager.StartRender(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.size() == 2; }, 5000));
    EXPECT_EQ(stops.count(), 2);
}

TEST_F(Wiring, ConversionFailureOfALocalViewPromptsAndStopsIt)
{
    SignalLog stops(QFunction::Instance(), &QFunction::SigStopRender);
    QRenderManager manager(-5);
    manager.SetPlayWnd(kWindow, 200, 100);
    // A Mono12 frame of half its length: the image library refuses it.
    const unsigned length = 4 * 4;
    manager.SetFrameDataInfo(VeskPixel::Mono12, 4, 4, length, 0, true);
    ASSERT_EQ(manager.StartRender(true), 0);
    std::vector<unsigned char> frame(length + sizeof(_LUMO_FRAME_INFO_) + sizeof(_LUMO_WATERMARK_INFO_), 7);
    manager.setRenderBuffer(frame.data(), unsigned(frame.size()));
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    ASSERT_EQ(manager.SetMainDisplayRect(&full, &full), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.empty(); }, 5000));
    QTest::qWait(300);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].iconStyle, 3);
    EXPECT_TRUE(prompts[0].content.startsWith(QStringLiteral("Convert PixelType Failed. Error code:0x")))
        << prompts[0].content.toStdString();
    EXPECT_TRUE(prompts[0].heading.isEmpty());
    ASSERT_EQ(stops.count(), 1);
    EXPECT_EQ(stops[0][0].value<long>(), -5);
    EXPECT_EQ(ZQRecorder::instance().Count("UpdateFrameData"), 0);
}

TEST_F(Wiring, DisplayedFramesWithoutAFrameCallbackAreNotified)
{
    SignalLog notices(QFunction::Instance(), &QFunction::SigNotify);
    QRenderManager manager(7);
    manager.SetPlayWnd(kWindow, 200, 100);
    manager.SetCanUpdateRender(true);
    manager.SetDisplayRectWaitMs(0);
    manager.SetFrameDataInfo(VeskPixel::Mono8, 4, 4, 16, 0, true);
    ASSERT_EQ(manager.StartRender(false), 0);
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    ASSERT_EQ(manager.SetMainDisplayRect(&full, &full), 0);

    std::vector<unsigned char> pixels(16, 9);
    _LUMO_FRAME_INFO_ info {};
    info.nWidth = 4;
    info.nHeight = 4;
    info.nPixelType = uint64_t(VeskPixel::Mono8);
    info.nFrameLen = 16;
    info.pImageBuf = pixels.data();
    _LUMO_WATERMARK_INFO_ watermark {};
    std::thread loop([&] { manager.DisplayOneFrame(&info, &watermark); });
    loop.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.count() >= 1; }, 5000));
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices[0][0].value<long>(), 7);
    EXPECT_EQ(notices[0][1].toUInt(), 16u);

    // A tool that takes the displayed frames silences the notice.
    manager.SetDisplayFrameCall(
        [](unsigned char*, unsigned, unsigned, unsigned, unsigned, VeskGvspPixelType, void*) {}, nullptr);
    manager.DisplayOneFrame(&info, &watermark);
    QTest::qWait(50);
    EXPECT_EQ(notices.count(), 1);
}

// ---- Shut-down --------------------------------------------------------------

// Child side: a grabbing camera whose device close never comes back, a
// settings change, then the program's shut-down. Reaching the end means
// nothing hung.
int runHangingShutdown()
{
    resetSdk();
    QLocalCfg* cfg = QLocalCfg::Instance();
    QTaskManager* registry = QTaskManager::Instance();
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!cfg || !registry || !findDevice(LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial, &record))
        return 2;
    VeskHookInstaller::Install();
    QCameraBasicTask* task = registry->AddTask(77, false);
    task->_SetTaskInfo(77, record);
    if (task->_ConnectCamera(0) != 0)
        return 3;
    QCameraTask* camera = task->_CameraTak();
    camera->SetDisplayWnd(kWindow, 200, 100);
    camera->RenderManager()->SetDisplayRectWaitMs(0);
    if (camera->StartGrabbing() != 0
        || !TestWait::until([&] { return camera->GetRecvFrameNum() >= 3; }, 10000, TestWait::WithoutEvents))
        return 4;
    cfg->SetImgQuality(77);
    cfg->SetImgSavePreFileName(QStringLiteral("BeforeTheHang_"));
    VeskSim_SetLatency("VESK_CC_CloseDevice", 600000);
    std::printf("shutting down\n");
    std::fflush(stdout);
    ClearVesk();
    std::printf("shut down\n");
    std::fflush(stdout);
    return 0;
}

TEST(ShutdownOrder, SettingsReachTheFileWhenACameraTearDownHangs)
{
    TempDataRoot root;
    const QString ini = QLocalCfg::iniFilePath();
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(kHangingShutdownChild) });
    ASSERT_TRUE(child.waitForStarted(5000));
    auto written = [&] {
        QFile file(ini);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("BeforeTheHang_");
    };
    const bool saved = QTest::qWaitFor(written, 30000);
    QTest::qWait(300);
    const bool hung = child.state() == QProcess::Running;
    child.kill();
    child.waitForFinished(5000);
    const QByteArray output = child.readAll();
    EXPECT_TRUE(output.contains("shutting down")) << output.toStdString();
    EXPECT_TRUE(hung) << "the tear-down was to hang; exit code " << child.exitCode();
    EXPECT_FALSE(output.contains("shut down\n")) << output.toStdString();
    ASSERT_TRUE(saved) << output.toStdString();
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("ImgQuality=77"));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], kHangingShutdownChild) == 0)
        return runHangingShutdown();
    return RUN_ALL_TESTS();
}
