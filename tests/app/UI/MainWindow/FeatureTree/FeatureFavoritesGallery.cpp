// Pictures of the favourites menu of the colour camera's tree, opened over
// a favourite, in each built-in skin, for looking at the skins:
//   app_feature_favorites_gallery [output folder]
#include "CameraTaskFixture.h"
#include "FavoritesTestSupport.h"
#include "TempDataRoot.h"
#include "TestWait.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>

#include <skinkit/Custom.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QResource>

#include <cstdio>

namespace {

// Connects a virtual colour camera, puts three favourites in the list and, for each skin, builds a
// new tree, opens the menu over the Gain favourite and saves one picture of both. A skin's
// resources are registered before its tree is built and unregistered after that tree is destroyed.
// A failure in one skin is counted and the loop goes on; the exit code is 1 if anything was
// counted or the camera could not be opened.
constexpr long kCamera = 52;

} // namespace

int main(int argc, char** argv)
{
    // QApplication picks its platform plugin when it is built, so the variable is set before that.
    // A platform the user has chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempDataRoot root;
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(outDir);
    CameraTaskFixture::resetSdk();
    if (!QLocalCfg::Instance()
        || !CameraTaskFixture::connectRegistered(kCamera, LUMO_INTERFACE_GIGE, "VKGC0002")) {
        std::fprintf(stderr, "cannot open the colour camera\n");
        return 1;
    }
    Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
    Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
    auto& favorites = COMMONINTERFACE::GetFavoritesFeatureMap();
    favorites.clear();
    favorites << qMakePair(QStringLiteral("ExposureTime"), QStringLiteral("Exposure Time"))
              << qMakePair(QStringLiteral("Gain"), QStringLiteral("Gain"))
              << qMakePair(QStringLiteral("PixelFormat"), QStringLiteral("Pixel Format"));
    int failures = 0;
    for (const QString skin : { "Default", "GrayWhite", "Blue" }) {
        const QStringList files = { QStringLiteral(SKINKIT_RCC_DIR "/Skinkit_%1.rcc").arg(skin),
            QStringLiteral(TARVO_OUTPUT_DIR "/rcc/Client_%1.rcc").arg(skin) };
        bool registered = true;
        for (const QString& file : files)
            registered = QResource::registerResource(file) && registered;
        if (!registered) {
            std::fprintf(stderr, "cannot register the %s skin\n", qPrintable(skin));
            ++failures;
            continue;
        }
        Custom::changeSkin();
        Custom::setLanguage(Custom::En_us);
        {
            // The block ends the tree's life before the resources of its skin are unregistered
            // below.
            VeskFeatureTree tree(kCamera);
            tree.move(0, 0);
            tree.resize(520, 640);
            tree.show();
            // The camera was connected before this tree existed, so the tree is told of the
            // opening by hand.
            tree.OnCameraOpen(0);
            // A first read that takes more than 20 seconds counts as a failure, but the picture is
            // still tried.
            if (!TestWait::until([&] { return tree.HadUpdatedOnce(); }, 20000)) {
                std::fprintf(stderr, "the first read of the tree did not end\n");
                ++failures;
            }
            // The rows are unfolded first, so that the favourite's row has a place when its point
            // is taken.
            tree.treeView()->expandAll();
            VeskPropertyTreeItem* copy = tree.favoriteItemByName(QStringLiteral("Gain"));
            if (!copy) {
                std::fprintf(stderr, "no favourite copy of Gain\n");
                ++failures;
            } else {
                // The pointer stands on the favourite, where the menu opens.
                const QPoint at = FavoritesTest::rowPoint(&tree, copy);
                QCursor::setPos(tree.treeView()->viewport()->mapToGlobal(at));
                TestWait::pumpFor(300);
                const QString png = QStringLiteral("%1/FeatureFavoritesMenu_%2.png").arg(outDir, skin);
                bool saved = false;
                // The callback runs while the menu is open, which is the one moment when the tree
                // and the menu can be taken together.
                const FavoritesTest::MenuState state = FavoritesTest::runMenu(&tree, copy, [&] {
                    TestWait::pumpFor(200);
                    // The tree and its menu as they stand on the screen.
                    QWidget* menu = tree.contextMenu();
                    // The picture covers both rectangles, and each part is drawn at its offset
                    // from the common corner. With the tree at 0,0 and 520 by 640, a menu at
                    // 100,600 of 180 by 120 gives a picture of 520 by 720.
                    const QRect area = tree.geometry().united(menu->geometry());
                    QPixmap picture(area.size());
                    // A new pixmap has undefined contents, and the corners that neither widget
                    // covers would show them.
                    picture.fill(Qt::black);
                    QPainter painter(&picture);
                    painter.drawPixmap(tree.geometry().topLeft() - area.topLeft(), tree.grab());
                    painter.drawPixmap(menu->geometry().topLeft() - area.topLeft(), menu->grab());
                    // The painter has to let go of the pixmap before it is saved.
                    painter.end();
                    saved = picture.save(png);
                });
                if (!state.opened || !saved) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
                    ++failures;
                } else {
                    std::printf("%s\n", qPrintable(png));
                }
            }
            tree.readyForDelete();
        }
        for (const QString& file : files)
            QResource::unregisterResource(file);
    }
    favorites.clear();
    // The task may not be there, hence the check; it is disconnected before it is deleted, and the
    // managers are released last.
    if (QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(kCamera, false, false))
        task->_DisConnectCamera();
    QTaskManager::Instance()->DelTaskByID(kCamera, false);
    QTaskManager::ReleaseInstance();
    QLocalCfg::ReleaseInstance();
    return failures == 0 ? 0 : 1;
}
