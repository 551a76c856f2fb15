// Closing the program while it works: two cameras grabbing and a GenTL
// interface open. The close stops and disconnects every camera, closes the
// interface and stores the dock layout with the Features dock hidden; the
// next start lays the docks out from it. The program's shut-down is once per
// process, so the next start is a test of its own that reads the settings
// file the first one left (ctest runs it after the first).
#include "ClientProgram.h"
#include "LogKeeper.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QTaskManager.h"
#include "QVeskCentralWindow.h"
#include "QVeskMainWindow.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"

#include <VeskCameraSim.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CustomDockWidget.h>

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kMono = QStringLiteral("VKGM0001");
const QString kColour = QStringLiteral("VKGC0002");
const QString kInterfaceRow = QStringLiteral("Grabber0 (VKG0001-P0)");
// Where the first run leaves its settings file for the next start.
const QString kHandedOver = QStringLiteral(TARVO_TEST_OUTPUT_DIR "/LocalConfig.ini");

// One start of the program on the data root; `walk` runs once the main
// window is up, and the program is closed from its title bar after it.
int runProgram(const std::function<void(QVeskMainWindow*)>& walk, bool* exitAsked)
{
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    std::optional<LogKeeper> log;
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        log.emplace();
        if (deviceList(w))
            walk(w);
        quitFromTitleBar(w, exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    const int code = VeskStartup::run(argc, argv);
    log.reset();
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    return code;
}

QString settingsFile(const TempDataRoot& root)
{
    return root.filePath(QStringLiteral("Tarvo/bin/Cfg/LocalConfig.ini"));
}

// Opened by a double-click on its row and started from its view's toolbar.
bool openAndStart(QVeskMainWindow* w, const QString& serial, long* id)
{
    QTreeWidget* tree = listedCamera(w, serial, id);
    if (!tree || !doubleClickRow(tree, serial))
        return false;
    if (!QTest::qWaitFor([&] { return connected(*id) && viewButton(*id, "VeskGrabbing"); }, 10000))
        return false;
    if (!clickViewButton(*id, "VeskGrabbing") || !QTest::qWaitFor([&] { return grabbing(*id); }, 5000))
        return false;
    const unsigned before = framesOf(*id);
    return QTest::qWaitFor([&] { return framesOf(*id) > before + 5; }, 5000);
}

// The open interface's identifier, -1 while none is open.
long openInterface()
{
    QTaskManager* registry = QTaskManager::Instance();
    for (int i = 0; registry && i < registry->GetTaskCount(true); ++i) {
        QCameraBasicTask* task = registry->GetTaskByIndex(i, true);
        if (task && task->_CameraTak() && task->_CameraTak()->IsConnect())
            return task->_GetCameraBasicTaskID();
    }
    return -1;
}

int lineIndex(const QStringList& lines, const QString& line)
{
    return lines.indexOf(line);
}

} // namespace

TEST(ClientShutDown, ClosingWhileGrabbingStopsAndClosesEverythingAndKeepsTheDocks)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    QFile::remove(kHandedOver);
    LogKeeper::clear();
    long mono = -1, colour = -1, interfaceId = -1;
    bool monoGrabbing = false, colourGrabbing = false, featuresShown = false, moved = false;
    bool exitAsked = false;
    int widened = 0;

    EXPECT_EQ(runProgram(
                  [&](QVeskMainWindow* w) {
                      monoGrabbing = openAndStart(w, kMono, &mono);
                      colourGrabbing = monoGrabbing && openAndStart(w, kColour, &colour);
                      if (!colourGrabbing)
                          return;
                      QTreeWidget* tree = deviceTree(deviceList(w), kInterfaceRow);
                      if (!tree || !doubleClickRow(tree, kInterfaceRow))
                          return;
                      if (!QTest::qWaitFor([&] { return (interfaceId = openInterface()) >= 0; }, 10000))
                          return;

                      // The user's layout of the docks: the Features dock moved
                      // to the left, the Device dock made wider.
                      QVeskCentralWindow* central = w->centralWindow();
                      CustomDockWidget* features = central->featuresDock();
                      CustomDockWidget* device = central->deviceDock();
                      featuresShown = !features->isHidden();
                      central->addDockWidget(Qt::LeftDockWidgetArea, features);
                      central->resizeDocks({ device }, { 420 }, Qt::Horizontal);
                      QTest::qWait(100);
                      moved = central->dockWidgetArea(features) == Qt::LeftDockWidgetArea;
                      widened = device->width();
                      // Only the close's own calls are counted.
                      VeskSim_ResetCallCounts();
                  },
                  &exitAsked),
        0);

    ASSERT_TRUE(monoGrabbing);
    ASSERT_TRUE(colourGrabbing);
    ASSERT_GE(interfaceId, 0) << "the interface did not open from its row";
    EXPECT_TRUE(featuresShown);
    ASSERT_TRUE(moved);
    EXPECT_GT(widened, 300);
    EXPECT_TRUE(exitAsked);

    // Each camera stopped, then disconnected; the interface closed.
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_StopGrabbing"), 2u);
    EXPECT_GE(VeskSim_CallCount("VESK_CC_CloseDevice"), 2u);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_CloseInterfaceByGenTL"), 1u);
    const QStringList lines = LogKeeper::lines();
    for (long id : { mono, colour }) {
        SCOPED_TRACE(id);
        const int stopped = lineIndex(lines, QStringLiteral("StopGrabbing Succeed. [CameraID:%1]").arg(id));
        const int closed
            = lineIndex(lines, QStringLiteral("DisConnectCamera succeed. [CameraID:%1]").arg(id));
        EXPECT_GE(stopped, 0);
        EXPECT_GT(closed, stopped);
    }

    // A layout was stored; the next start reads it.
    const QString file = settingsFile(root);
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QSettings(file, QSettings::IniFormat)
                     .value(QStringLiteral("General/DockState"))
                     .toByteArray()
                     .isEmpty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(kHandedOver).path()));
    ASSERT_TRUE(QFile::copy(file, kHandedOver));
}

TEST(ClientShutDown, TheNextStartLaysTheDocksOutAsTheCloseStoredThem)
{
    ASSERT_TRUE(QFileInfo::exists(kHandedOver)) << "runs after the close test, which leaves the file";
    TempDataRoot root;
    placeVirtualProducer(root);
    const QString file = settingsFile(root);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(QFile::copy(kHandedOver, file));

    // The stored layout as a window with the two docks reads it: Features
    // hidden, on the left, the Device dock shown.
    struct {
        bool restored = false, featuresHidden = false, deviceShown = false;
        Qt::DockWidgetArea featuresArea = Qt::NoDockWidgetArea;
    } stored;
    const QByteArray state
        = QSettings(file, QSettings::IniFormat).value(QStringLiteral("General/DockState")).toByteArray();
    bool hiddenAtStart = false, shownWhenOpen = false, exitAsked = false;
    Qt::DockWidgetArea areaAtStart = Qt::NoDockWidgetArea, areaWhenOpen = Qt::NoDockWidgetArea;
    int deviceWidth = 0;
    EXPECT_EQ(runProgram(
                  [&](QVeskMainWindow* w) {
                      {
                          QMainWindow scratch;
                          QDockWidget device(QStringLiteral("Device"));
                          device.setObjectName(QStringLiteral("Device"));
                          QDockWidget features(QStringLiteral("Features"));
                          features.setObjectName(QStringLiteral("Features"));
                          scratch.addDockWidget(Qt::LeftDockWidgetArea, &device);
                          scratch.addDockWidget(Qt::RightDockWidgetArea, &features);
                          stored.restored = scratch.restoreState(state, 1);
                          stored.featuresHidden = features.isHidden();
                          stored.deviceShown = !device.isHidden();
                          stored.featuresArea = scratch.dockWidgetArea(&features);
                      }
                      QVeskCentralWindow* central = w->centralWindow();
                      CustomDockWidget* features = central->featuresDock();
                      hiddenAtStart = features->isHidden();
                      areaAtStart = central->dockWidgetArea(features);
                      deviceWidth = central->deviceDock()->width();
                      long id = -1;
                      QTreeWidget* tree = listedCamera(w, kMono, &id);
                      if (!tree || !doubleClickRow(tree, kMono))
                          return;
                      shownWhenOpen
                          = QTest::qWaitFor([&] { return connected(id) && !features->isHidden(); }, 10000);
                      areaWhenOpen = central->dockWidgetArea(features);
                  },
                  &exitAsked),
        0);

    ASSERT_TRUE(stored.restored);
    EXPECT_TRUE(stored.featuresHidden);
    EXPECT_TRUE(stored.deviceShown);
    EXPECT_EQ(stored.featuresArea, Qt::LeftDockWidgetArea);
    EXPECT_TRUE(hiddenAtStart);
    EXPECT_EQ(areaAtStart, Qt::LeftDockWidgetArea);
    EXPECT_TRUE(shownWhenOpen);
    EXPECT_EQ(areaWhenOpen, Qt::LeftDockWidgetArea);
    EXPECT_EQ(deviceWidth, 280);
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
