// Runs the program's start-up in this process under X with the virtual
// cameras and the virtual GenTL producer: the device list's first pass, a
// camera named on the command line, another connected from its item's
// button, and pictures of the window in each skin with a menu and the About
// box open.
#include "COMMONINTERFACE.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QTaskManager.h"
#include "QVeskCentralWindow.h"
#include "QVeskMainWindow.h"
#include "VeskShellHooks.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"
#include "VirtualProducer.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

char g_programName[] = "Tarvo";

QDevListWidget* deviceList(QVeskMainWindow* w)
{
    QVeskCentralWindow* central = w ? w->centralWindow() : nullptr;
    return central ? qobject_cast<QDevListWidget*>(central->devListWidget()) : nullptr;
}

QCameraTask* connectedCamera(long id)
{
    QTaskManager* registry = QTaskManager::Instance();
    QCameraBasicTask* entry = registry ? registry->GetTaskByID(id, false, false) : nullptr;
    QCameraTask* task = entry ? entry->_CameraTak() : nullptr;
    return task && task->IsConnect() ? task : nullptr;
}

} // namespace

// The program's shut-down releases the task registry for the rest of the
// process, so this start-up runs in a process of its own.
TEST(StartupProgram, ConnectsTheCommandLinesCameraAndAnotherFromItsButtonInEachSkin)
{
    TempDataRoot root;
    // Before the application exists: the folder of this executable.
    placeVirtualProducer(
        root, QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/vesksim"));
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    long gige = -1, colour = -1, usb = -1;
    bool interfaces = false, fromCommandLine = false, connected = false, viewShown = false;
    QStringList shots;
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        QDevListWidget* list = deviceList(w);
        if (!list) {
            QTimer::singleShot(0, w, &QWidget::close);
            return;
        }
        // The first pass lists the GigE and USB cameras and the producer's interfaces.
        QTest::qWaitFor(
            [&] {
                gige = list->findCamera(IVeskDevListWidget::FindBySerialNumber, QStringLiteral("VKGM0001"));
                colour = list->findCamera(IVeskDevListWidget::FindBySerialNumber, QStringLiteral("VKGC0002"));
                usb = list->findCamera(IVeskDevListWidget::FindBySerialNumber, QStringLiteral("VKUC0003"));
                return gige >= 0 && colour >= 0 && usb >= 0 && list->IsEnumDeviceOnce(false);
            },
            10000);
        // "/sn VKGM0001" connects that camera once the first pass has ended.
        fromCommandLine = QTest::qWaitFor([&] { return connectedCamera(gige) != nullptr; }, 10000);
        QTest::qWaitFor([&] { return list->IsGenTlInterface(70001) || list->IsGenTlInterface(70000); }, 5000);
        for (int id = 70000; id < 70010; ++id)
            interfaces = interfaces || list->IsGenTlInterface(id);
        // The camera item's right button connects it through the worker.
        if (colour >= 0)
            list->OnConnectBtnClicked(colour, false);
        connected = QTest::qWaitFor([&] { return connectedCamera(colour) != nullptr; }, 10000);
        // The connect's end puts the camera's view into the multi-view.
        viewShown = connected
            && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(colour) != nullptr; }, 5000);

        const struct {
            int action;
            const char* name;
        } skins[] = { { 41, "Default" }, { 42, "GrayWhite" }, { 43, "Blue" } };
        for (const auto& skin : skins) {
            w->OnMenuActionTriggered(w->GetAction(skin.action));
            QTest::qWait(500);
            const QString window = folder + QStringLiteral("/program_%1.png").arg(QLatin1String(skin.name));
            if (QGuiApplication::primaryScreen()->grabWindow(0).save(window))
                shots << window;
            auto* file = w->findChild<CustomPushButton*>(QStringLiteral("VeskFileMenu"));
            if (QMenu* menu = file ? file->menu() : nullptr) {
                menu->popup(file->mapToGlobal(QPoint(0, file->height())));
                QTest::qWait(300);
                const QString shot
                    = folder + QStringLiteral("/program_menu_%1.png").arg(QLatin1String(skin.name));
                if (QGuiApplication::primaryScreen()->grabWindow(0).save(shot))
                    shots << shot;
                menu->hide();
            }
            QTimer::singleShot(500, [&shots, folder, skin] {
                const QString shot
                    = folder + QStringLiteral("/program_about_%1.png").arg(QLatin1String(skin.name));
                if (QGuiApplication::primaryScreen()->grabWindow(0).save(shot))
                    shots << shot;
                if (QWidget* box = QApplication::activeModalWidget())
                    box->close();
            });
            w->OnMenuActionTriggered(w->GetAction(40));
        }
        w->OnMenuActionTriggered(w->GetAction(41));
        QTimer::singleShot(0, w, &QWidget::close);
    });
    char option[] = "/sn";
    char serial[] = "VKGM0001";
    int argc = 3;
    char* argv[] = { g_programName, option, serial, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    EXPECT_GE(gige, 0);
    EXPECT_GE(usb, 0);
    EXPECT_TRUE(interfaces);
    EXPECT_TRUE(fromCommandLine);
    EXPECT_TRUE(connected);
    EXPECT_TRUE(viewShown);
    EXPECT_EQ(shots.size(), 9) << shots.join(QLatin1Char(' ')).toStdString();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The window closes the way a user closes it; the question before it
    // closes is answered with OK.
    VeskShellHooks hooks;
    hooks.messageBox
        = [](VeskShellHooks::BoxKind, QWidget*, const QString&, const QString&, const QString&) { return 1; };
    VeskShellHooks::set(hooks);
    return RUN_ALL_TESTS();
}
