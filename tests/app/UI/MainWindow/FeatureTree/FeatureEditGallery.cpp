// Pictures of the colour camera's feature tree with its row editors, in
// each built-in skin: a search highlight on the gain rows and the drop
// marker of a favourites drag on one row, for looking at the skins:
//   app_feature_edit_gallery [output folder]
#include "CameraTaskFixture.h"
#include "TempDataRoot.h"
#include "TestWait.h"
#include "TextFit.h"

#include <QCameraBasicTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeDelegate.h>
#include <VeskPropertyTreeModel.h>

#include <skinkit/Custom.h>

#include <QApplication>
#include <QDir>
#include <QResource>

#include <cstdio>

namespace {

// Opens one camera, then for each skin in turn registers its two resource files, switches the
// skin, builds a fresh feature tree and saves two scrolled pages of it as PNG files. The camera
// stays connected across the skins, while the tree lives for one round of the loop. Problems met
// inside the loop are printed and counted instead of ending the run, and the count decides the
// exit code. The camera has to be connected before a tree is built on its id.
constexpr long kCamera = 51;

bool runUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return TestWait::until(condition, timeoutMs);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first; a
    // value already in the environment is kept.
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
    int failures = 0;
    for (const QString skin : { "Default", "GrayWhite", "Blue" }) {
        const QStringList files = { QStringLiteral(SKINKIT_RCC_DIR "/Skinkit_%1.rcc").arg(skin),
            QStringLiteral(TARVO_OUTPUT_DIR "/rcc/Client_%1.rcc").arg(skin) };
        bool registered = true;
        // The call stands left of && so that the second file is registered even when the first one
        // failed.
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
            // The inner block destroys the tree before the skin's resource files are unregistered
            // below.
            VeskFeatureTree tree(kCamera);
            tree.resize(560, 1100);
            tree.show();
            tree.OnCameraOpen(0);
            // A timeout counts as a failure, but the pictures are still taken of whatever the tree
            // shows by then.
            if (!runUntil([&] { return tree.HadUpdatedOnce(); }, 20000)) {
                std::fprintf(stderr, "the first read of the tree did not end\n");
                ++failures;
            }
            // A search for "Gain" marks the gain rows' names.
            for (const char* node : { "Gain", "GainRaw", "GainAuto" }) {
                if (VeskPropertyTreeItem* item = tree.propertyItemByName(QLatin1String(node)))
                    item->setSearchText(QStringLiteral("Gain"), kCamera);
            }
            VeskFeatureTreeView* view = tree.treeView();
            if (auto* delegate = qobject_cast<VeskPropertyTreeDelegate*>(view->rowDelegate()))
                delegate->setCurMoveItem(tree.propertyItemByName(QStringLiteral("TriggerMode")));
            view->expandAll();
            // Two pages of rows: from the device's identity on, and from the
            // acquisition features on (the drop marker, the gain rows).
            const struct {
                const char* first;
                const char* name;
            } pages[] = { { "DeviceUserID", "identity" }, { "AcquisitionMode", "acquisition" } };
            for (const auto& page : pages) {
                // A missing node leaves the view where it was, and the page is saved all the same.
                if (VeskPropertyTreeItem* first = tree.propertyItemByName(QLatin1String(page.first)))
                    view->scrollTo(
                        view->propertyModel()->indexFromItem(first, 0), QAbstractItemView::PositionAtTop);
                // Rows get their editors while the GUI thread is idle, so the event loop runs for
                // a moment between scrolling and the grab.
                TestWait::pumpFor(300);
                const QString png = QStringLiteral("%1/FeatureEdit_%2_%3.png").arg(outDir, skin, page.name);
                // Every text of the picture fits where it is drawn.
                for (const QString& cut : TextFit::overflows(view)) {
                    std::fprintf(stderr, "%s: %s\n", qPrintable(png), qPrintable(cut));
                    ++failures;
                }
                if (!view->grab().save(png)) {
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
    // Teardown runs against the setup: the task is disconnected before it is deleted, and the
    // configuration, fetched first, is released last.
    if (QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(kCamera, false, false))
        task->_DisConnectCamera();
    QTaskManager::Instance()->DelTaskByID(kCamera, false);
    QTaskManager::ReleaseInstance();
    QLocalCfg::ReleaseInstance();
    // The count is not returned itself, as a POSIX exit status keeps only its low eight bits and
    // 256 failures would read as success.
    return failures == 0 ? 0 : 1;
}
