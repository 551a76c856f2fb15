// Pictures of a camera's feature tree page in each built-in skin: VKGC0002
// connected through the task registry, its tree built and read once, the
// description of a feature shown:
//   app_feature_tree_gallery [output folder] [rcc folder]
#include "CameraTaskFixture.h"
#include "TempDataRoot.h"
#include "TestWait.h"
#include "TextFit.h"

#include <QCameraBasicTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeModel.h>

#include <skinkit/Custom.h>

#include <VeskCameraSim.h>

#include <QApplication>
#include <QDir>
#include <QResource>
#include <QTimer>

#include <cstdio>

namespace {

constexpr long kCamera = 2;

bool spinUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    return TestWait::until(done, timeoutMs);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempDataRoot root;
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString rccDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(SKINKIT_RCC_DIR);
    QDir().mkpath(outDir);
    Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
    CameraTaskFixture::resetSdk();
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!CameraTaskFixture::findDevice(LUMO_INTERFACE_GIGE, "VKGC0002", &record)) {
        std::fprintf(stderr, "no VKGC0002\n");
        return 1;
    }
    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(kCamera, false);
    task->_SetTaskInfo(kCamera, record);
    if (task->_ConnectCamera(0) != 0) {
        std::fprintf(stderr, "cannot connect VKGC0002\n");
        return 1;
    }
    int failures = 0;
    for (const QString skin : { "Default", "GrayWhite", "Blue" }) {
        const QString rcc = QStringLiteral("%1/Skinkit_%2.rcc").arg(rccDir, skin);
        if (!QResource::registerResource(rcc)) {
            std::fprintf(stderr, "cannot register %s\n", qPrintable(rcc));
            ++failures;
            continue;
        }
        Custom::changeSkin();
        Custom::setLanguage(Custom::En_us);
        {
            VeskFeatureTree tree(kCamera);
            tree.resize(420, 760);
            tree.OnCameraOpen(0);
            if (!spinUntil([&] { return tree.HadUpdatedOnce(); })) {
                std::fprintf(stderr, "no first read in %s\n", qPrintable(skin));
                ++failures;
            }
            tree.noCacheTimer()->stop();
            VeskFeatureTreeView* view = tree.treeView();
            VeskPropertyTreeModel* model = view->propertyModel();
            // The acquisition and analog groups open, the frame rate chosen.
            for (const char* name : { "AcquisitionControl", "AnalogControl" })
                view->expand(model->indexFromItem(tree.propertyItemByName(QString::fromLatin1(name)), 0));
            const QModelIndex frameRate
                = model->indexFromItem(tree.propertyItemByName(QStringLiteral("AcquisitionFrameRate")), 0);
            view->setCurrentIndex(frameRate);
            tree.OnChangeItem(frameRate);
            tree.show();
            spinUntil([] { return false; }, 300);
            const QString png = QStringLiteral("%1/FeatureTree_VKGC0002_%2.png").arg(outDir, skin);
            // Every text of the picture fits where it is drawn.
            for (const QString& cut : TextFit::overflows(&tree)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(png), qPrintable(cut));
                ++failures;
            }
            if (!tree.grab().save(png)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
                ++failures;
            } else {
                std::printf("%s\n", qPrintable(png));
            }
            tree.removeCameraID(kCamera);
        }
        QResource::unregisterResource(rcc);
    }
    task->_DisConnectCamera();
    QTaskManager::Instance()->DelTaskByID(kCamera, false);
    QTaskManager::ReleaseInstance();
    QLocalCfg::ReleaseInstance();
    return failures == 0 ? 0 : 1;
}
