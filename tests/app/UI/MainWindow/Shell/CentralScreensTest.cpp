// Pictures of the main window with its central window on the X server, one
// virtual camera open and grabbing in the program's own camera view, in
// each skin the main window switches to itself; with the File menu and with
// the About box open. Written to test-output/app_central_screens.
#include "CentralFixture.h"
#include "TempDataRoot.h"
#include "TextFit.h"

#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>
#include <QVeskMainWindow.h>

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomMenu.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTitleBar.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QResource>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>

using namespace CentralFixture;

namespace {

QString rcc(const char* group, const char* skin)
{
    return QStringLiteral(TARVO_OUTPUT_DIR "/rcc/%1_%2.rcc").arg(QLatin1String(group), QLatin1String(skin));
}

// Share of a region's pixels that are not of its most common colour.
double busyShare(const QImage& image, const QRect& region)
{
    QMap<QRgb, int> counts;
    int total = 0;
    for (int y = region.top() + 2; y < region.bottom() - 2; y += 3) {
        for (int x = region.left() + 2; x < region.right() - 2; x += 3) {
            ++counts[image.pixel(x, y)];
            ++total;
        }
    }
    int most = 0;
    for (int n : counts)
        most = qMax(most, n);
    return total ? 1.0 - double(most) / total : 0.0;
}

TEST(CentralScreens, TheWindowWithOneGrabbingCameraInEachSkin)
{
    TempDataRoot root;
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    for (const char* group : { "Client", "Skinkit", "ToolBarBtn" })
        ASSERT_TRUE(QResource::registerResource(rcc(group, "Default")));
    Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
    Custom::changeSkin();
    const QString folder = QStringLiteral(TARVO_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    {
        Fixture f(true);
        ASSERT_NE(f.makeMain(), nullptr);
        QVeskMainWindow* w = f.main.get();
        w->resize(1366, 768);
        w->move(0, 0);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
        QCameraTask* camera = f.camera(kGige);
        camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), 1024);
        camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), 768);
        ASSERT_TRUE(f.startGrabbing(kGige));
        QWidget* view = COMMONINTERFACE::findRenderWidget(kGige);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return camera->GetProcessedFrameCount() > 10; }, 20000));
        // While a camera grabs, no project file can be opened or saved.
        EXPECT_FALSE(w->GetAction(0)->isEnabled());
        EXPECT_FALSE(w->GetAction(4)->isEnabled());

        const struct {
            int action;
            const char* name;
        } skins[] = { { 41, "Default" }, { 42, "GrayWhite" }, { 43, "Blue" } };
        for (const auto& skin : skins) {
            SCOPED_TRACE(skin.name);
            w->OnMenuActionTriggered(w->GetAction(skin.action));
            EXPECT_TRUE(w->GetAction(skin.action)->isChecked());
            EXPECT_FALSE(w->GetAction(0)->isEnabled());
            QTest::qWait(600);
            w->raise();
            QTest::qWait(200);
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(w->winId()).toImage();
            ASSERT_FALSE(shot.isNull());
            shot.save(folder + QStringLiteral("/central_%1.png").arg(QLatin1String(skin.name)));
            // The view shows the camera's moving pattern, not a plain area.
            const QRect cell(view->mapTo(w, QPoint(0, 0)), view->size());
            EXPECT_GT(busyShare(shot, cell.adjusted(20, 40, -20, -40)), 0.2);

            // Every text whole at the window's smallest size, the size it
            // starts at and a full-HD screen.
            for (const QSize size : { w->minimumSize(), QSize(1366, 768), QSize(1920, 1080) }) {
                w->resize(size);
                QTest::qWait(300);
                const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
                QGuiApplication::primaryScreen()
                    ->grabWindow(w->winId())
                    .save(folder + QStringLiteral("/central_%1_%2.png").arg(at, QLatin1String(skin.name)));
                const QStringList cut = TextFit::overflows(w);
                EXPECT_TRUE(cut.isEmpty()) << qPrintable(at) << ":\n"
                                           << qPrintable(cut.join(QLatin1Char('\n')));
            }
            w->resize(1366, 768);
            QTest::qWait(200);

            // The File menu open under its button.
            CustomPushButton* file = w->findChild<CustomPushButton*>(QStringLiteral("VeskFileMenu"));
            ASSERT_NE(file, nullptr);
            QMenu* menu = file->menu();
            ASSERT_NE(menu, nullptr);
            menu->popup(file->mapToGlobal(QPoint(0, file->height())));
            QTest::qWait(300);
            QGuiApplication::primaryScreen()
                ->grabWindow(0, 0, 0, 1366, 768)
                .save(folder + QStringLiteral("/central_menu_%1.png").arg(QLatin1String(skin.name)));
            menu->hide();

            // The About box over the window.
            QTimer::singleShot(500, [&] {
                QGuiApplication::primaryScreen()
                    ->grabWindow(0, 0, 0, 1366, 768)
                    .save(folder + QStringLiteral("/central_about_%1.png").arg(QLatin1String(skin.name)));
                if (QWidget* box = QApplication::activeModalWidget()) {
                    const QStringList cut = TextFit::overflows(box) + TextFit::lowContrast(box);
                    EXPECT_TRUE(cut.isEmpty()) << "About:\n" << qPrintable(cut.join(QLatin1Char('\n')));
                    box->close();
                }
            });
            w->OnMenuActionTriggered(w->GetAction(40));
        }
        w->OnMenuActionTriggered(w->GetAction(41));
    }
    for (const char* skin : { "Default", "GrayWhite", "Blue" }) {
        for (const char* group : { "Client", "Skinkit", "ToolBarBtn" })
            QResource::unregisterResource(rcc(group, skin));
    }
    VeskInterface::setLanguage(QString());
}

} // namespace
