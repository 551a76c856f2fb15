// Project files: opening every listed camera with its features, saving the
// features of the open cameras, and the camera the command line names.
#include "QVeskCentralWindow.h"

#include "COMMONINTERFACE.h"
#include "IVeskFeatureTree.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QFunction.h"
#include "QTaskManager.h"
#include "VeskListenTools.h"
#include "VeskOperateCameraThread.h"
#include "VeskProjectFile.h"

#include <skinkit/CustomLoadingDialog.h>

#include <QFile>
#include <QtDebug>

#include <mutex>

namespace {

// How often the waits for imports and exports look for cameras that went
// away when no end signal wakes them.
constexpr int kFeatureCheckMs = 100;

// Shared by the opening and saving code and the two end slots; only one
// open or save runs at a time, both on the GUI thread.
struct Bookkeeping {
    bool importSuccess = false;
    int importCount = 0;
    QList<long> failedImports;
    bool exportSuccess = true;
    int exportCount = 0;
    std::mutex mutex; // the two counts
    // The exports still to start, one after the other, and the file they go to.
    QList<long> exportQueue;
    QList<long> exportCameras;
    QString exportPath;
};

Bookkeeping& bookkeeping()
{
    static Bookkeeping s_state;
    return s_state;
}

bool hasTask(long id)
{
    QTaskManager* manager = QTaskManager::Instance();
    return manager && manager->GetTaskByID(id, false, false);
}

bool restoreBackup(const QString& path, const QByteArray& backup)
{
    if (backup.isEmpty())
        return QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(backup) == backup.size();
}

} // namespace

int QVeskCentralWindow::OpenProjectFile(const QString& path, QStringList& missing)
{
    IVeskDevListWidget* list = devList();
    if (!list)
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const VeskProjectFile::Sections sections = VeskProjectFile::readSections(file.readAll());
    file.close();
    // The whole file is read before anything is opened: a file malformed or
    // cut short part way would open its first cameras and close the others.
    if (sections.malformedIndex >= 0 || sections.sections.isEmpty())
        return 0;
    Bookkeeping& state = bookkeeping();
    {
        std::lock_guard lock(state.mutex);
        state.importSuccess = false;
        state.importCount = 1;
        state.failedImports.clear();
    }

    struct Remembered {
        long id;
        QString serial;
        QString features;
    };
    QList<Remembered> remembered;
    int result = 2;
    for (const VeskProjectFile::Section& section : sections.sections) {
        // The worker goes back to its usual loading dialog after every
        // batch: each connect asks again for the modal one, so that it ends
        // before the next section is read.
        VeskOperateCameraThread::OperateConfig config;
        config.bShowLoading = true;
        config.bModal = true;
        config.strLoadingText = tr("Opening the project file...");
        VeskOperateCameraThread::setConfig(config);
        const long id = list->findCamera(IVeskDevListWidget::FindBySerialNumber, section.serialNumber);
        if (id >= 0 && OnOpenCamera(id, false))
            remembered.append(Remembered { id, section.serialNumber, section.features });
        else
            missing << section.serialNumber;
    }
    VeskOperateCameraThread::setConfig(VeskOperateCameraThread::OperateConfig());

    CustomLoadingDialog::showLoading(tr("Opening the project file..."), 0);
    QList<long> opened;
    for (const Remembered& camera : qAsConst(remembered)) {
        QTaskManager* manager = QTaskManager::Instance();
        QCameraBasicTask* task = manager ? manager->GetTaskByID(camera.id, false, false) : nullptr;
        QCameraTask* connection = task ? task->_CameraTak() : nullptr;
        if (!connection || !connection->IsConnect()) {
            std::lock_guard lock(state.mutex);
            state.failedImports << camera.id;
            missing << camera.serial;
            continue;
        }
        opened << camera.id;
        IVeskFeatureTree* tree = featureTree(camera.id);
        if (!tree) {
            // Without a feature tree nothing imports: the camera counts as
            // one whose import failed.
            std::lock_guard lock(state.mutex);
            state.failedImports << camera.id;
            continue;
        }
        {
            std::lock_guard lock(state.mutex);
            ++state.importCount;
        }
        tree->LoadCamFeatures(true, camera.features);
    }
    {
        std::lock_guard lock(state.mutex);
        --state.importCount;
    }
    waitUntil(
        [&] {
            const int gone = disconnetCount(opened);
            std::lock_guard lock(state.mutex);
            // A camera that went away will never report.
            if (state.importCount > 0 && state.importCount <= gone)
                state.importCount = 0;
            return state.importCount <= 0;
        },
        kFeatureCheckMs);

    QList<long> failed;
    bool anyImport = false;
    {
        std::lock_guard lock(state.mutex);
        failed = state.failedImports;
        anyImport = state.importSuccess;
    }
    // A camera whose import failed is still connected: it is closed the
    // usual way and reported as such, not as a camera that went offline.
    QFunction* function = QFunction::Instance();
    for (long id : qAsConst(failed)) {
        if (!hasTask(id))
            continue;
        QTaskManager* manager = QTaskManager::Instance();
        QCameraBasicTask* task = manager->GetTaskByID(id, false, false);
        const QString name = task ? task->_GetCameraName() : QString();
        qWarning().noquote()
            << QStringLiteral("Project file: the features of camera %1 were not imported").arg(id);
        if (function)
            function->InsertMessageLog(
                MESSAGE_LOG_CRITICAL, name, tr("Failed to import the features of the project file."));
        OnCloseCamera(id);
    }
    if (result == 2) {
        if (opened.isEmpty() || !anyImport) {
            result = 1;
        } else {
            closeAllOpenCamera(opened);
            COMMONINTERFACE::setCurrentCameraID(opened.last());
        }
    }
    {
        std::lock_guard lock(state.mutex);
        state.failedImports.clear();
    }
    int itemType = 11;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_CURRENT_CAMERA, &itemType);
    CustomLoadingDialog::hideLoading(0);
    return result;
}

bool QVeskCentralWindow::SaveProjectFile(const QString& path)
{
    QByteArray backup;
    {
        QFile previous(path);
        if (previous.exists() && previous.open(QIODevice::ReadOnly))
            backup = previous.readAll();
    }
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
    }
    CustomLoadingDialog::showLoading(tr("Saving the project file..."), 0);
    Bookkeeping& state = bookkeeping();
    QList<long> cameras;
    if (QTaskManager* manager = QTaskManager::Instance()) {
        const int count = manager->GetTaskCount(false);
        for (int i = 0; i < count; ++i) {
            const QTaskManager::TaskRef task = manager->GetTaskRefByIndex(i, false);
            const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
            const unsigned type = task ? task->_GetDevType() : 0;
            if (!camera || (type != 1 && type != 4) || camera->GetCameraState() != 1)
                continue;
            if (featureTree(task->_GetCameraBasicTaskID()))
                cameras << task->_GetCameraBasicTaskID();
        }
    }
    if (cameras.isEmpty()) {
        restoreBackup(path, backup);
        CustomLoadingDialog::hideLoading(0);
        return false;
    }
    {
        std::lock_guard lock(state.mutex);
        state.exportSuccess = true;
        state.exportCount = 1 + cameras.size();
        state.exportCameras = cameras;
        state.exportQueue = cameras;
        state.exportPath = path;
    }
    // The exports append to one file: each starts when the one before has
    // ended (OnEndFeatureExport starts the next).
    OnEndFeatureExport(true, -1);
    waitUntil(
        [&] {
            const int gone = disconnetCount(cameras);
            std::lock_guard lock(state.mutex);
            if (state.exportCount > 0 && gone > 0 && state.exportCount <= gone) {
                state.exportCount = 0;
                state.exportQueue.clear();
            }
            if (gone > 0)
                state.exportSuccess = false;
            return state.exportCount <= 0;
        },
        kFeatureCheckMs);
    CustomLoadingDialog::hideLoading(0);
    bool success = false;
    {
        std::lock_guard lock(state.mutex);
        success = state.exportSuccess;
        state.exportQueue.clear();
        state.exportCameras.clear();
    }
    if (!success)
        restoreBackup(path, backup);
    return success;
}

void QVeskCentralWindow::OnEndFeatureExport(bool bExportSuccess, long)
{
    Bookkeeping& state = bookkeeping();
    long next = -1;
    QString path;
    {
        std::lock_guard lock(state.mutex);
        if (!bExportSuccess)
            state.exportSuccess = false;
        --state.exportCount;
        if (state.exportCount == 0)
            CustomLoadingDialog::hideLoading(0);
        // The next export whose camera is still there; one that went away
        // counts as a failed export.
        while (!state.exportQueue.isEmpty() && next < 0) {
            const long candidate = state.exportQueue.takeFirst();
            if (hasTask(candidate) && featureTree(candidate)) {
                next = candidate;
            } else {
                state.exportSuccess = false;
                --state.exportCount;
            }
        }
        path = state.exportPath;
    }
    if (next >= 0) {
        if (IVeskFeatureTree* tree = featureTree(next))
            tree->SaveCamFeatures(true, path);
    }
    quitWaits();
}

void QVeskCentralWindow::OnEndFeatureImport(bool bExportSuccess, long lCameraID)
{
    Bookkeeping& state = bookkeeping();
    {
        std::lock_guard lock(state.mutex);
        if (bExportSuccess)
            state.importSuccess = true;
        else
            state.failedImports << lCameraID;
        --state.importCount;
    }
    quitWaits();
}

void QVeskCentralWindow::ExecCommandLine(IVeskDevListWidget::FindCameraType type, const QString& value)
{
    IVeskDevListWidget* list = devList();
    if (!list)
        return;
    const long id = list->findCamera(type, value);
    if (id < 0)
        return;
    OnOpenCamera(id, true);
}
