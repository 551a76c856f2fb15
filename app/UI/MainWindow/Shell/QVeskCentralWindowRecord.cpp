// Saving the current frame, recording and capture, and the RGB export: file
// names, folders, dialogs and what the user is told. The camera and
// local-file tasks write the data.
#include "QVeskCentralWindow.h"

#include "COMMONINTERFACE.h"
#include "IVeskRenderView.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QLocalTask.h"
#include "QTaskManager.h"
#include "RecordInterface.h"
#include "VeskListenTools.h"
#include "VeskRenderViews.h"
#include "VeskSaveTools.h"
#include "VeskShellHooks.h"

#include <basekit/VeskClientStatus.h>
#include <basekit/VeskErrorDefine.h>
#include <skinkit/CustomLoadingDialog.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent>
#include <QtDebug>

namespace {

struct ImageFormat {
    const char* extension;
    const char* filter;
};
// By the setting's number: 0 bmp, 1 jpg, 2 raw, 3 png, 4 tif.
const ImageFormat kImageFormats[] = {
    { "bmp", "Images (*.bmp)" },
    { "jpg", "Images (*.jpg)" },
    { "raw", "RawData (*.raw)" },
    { "png", "Images (*.png)" },
    { "tif", "Images (*.tif)" },
};

struct VideoFormat {
    const char* extension;
    const char* filter;
    int mode; // of StartRecord
};
// By the setting's number: 0 avi, 1 mp4, 2 raw.
const VideoFormat kVideoFormats[] = {
    { "avi", "AVI (*.avi)", 0 },
    { "mp4", "MP4 (*.mp4)", 1 },
    { "raw", "RawData(*.raw)", 2 },
};

QString errorText(unsigned code)
{
    return VeskInterface::GenerateErrorDesc(int(code)) + QStringLiteral("\r\n")
        + VeskInterface::IntCode2DisplayCode(code);
}

QString outputFolder(QLocalCfg* cfg)
{
    QString folder = QDir::fromNativeSeparators(cfg->GetDataOutputFolder());
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString nowText()
{
    return VeskSaveTools::Now().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}

// The frame-number name the camera task makes of a template: its first
// "%1" replaced by the number.
QString withFrameNumber(QString path, unsigned number)
{
    const int at = path.indexOf(QLatin1String("%1"));
    if (at >= 0)
        path.replace(at, 2, QString::number(number));
    return path;
}

QCameraTask* cameraOf(long id)
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(id, false, false) : nullptr;
    return task ? task->_CameraTak() : nullptr;
}

QString cameraName(long id)
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(id, false, false) : nullptr;
    return task ? task->_GetCameraName() : QString();
}

} // namespace

RecordInterface* QVeskCentralWindow::recordInterface(long id, QString* source) const
{
    if (id >= 0) {
        QCameraTask* camera = cameraOf(id);
        if (source)
            *source = cameraName(id);
        return camera;
    }
    if (id < -1) {
        if (source)
            *source = QStringLiteral("Local File");
        IVeskRenderView* view = VeskRenderViews::find(id);
        return view ? view->_LocalTask() : nullptr;
    }
    return nullptr;
}

bool QVeskCentralWindow::isCameraGone(long id) const
{
    if (id < 0)
        return !recordInterface(id, nullptr);
    QTaskManager* manager = QTaskManager::Instance();
    return !cameraOf(id) || (manager && manager->IsInDeleting(id));
}

void QVeskCentralWindow::showError(const QString& heading, const QString& detail)
{
    QFunction::ShowMessage(this, heading, detail, QString(), 3);
}

// ---- the current frame -----------------------------------------------------------

void QVeskCentralWindow::OnActionSaveImg(long id)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg || id == -1)
        return;
    QString source;
    RecordInterface* record = recordInterface(id, &source);
    QCameraTask* camera = id >= 0 ? cameraOf(id) : nullptr;
    QLocalTask* local = id < -1 ? static_cast<QLocalTask*>(record) : nullptr;
    QString folder = outputFolder(cfg);

    int format = cfg->GetImgSaveFormat();
    if (format < 0 || format > 4)
        format = 0;
    const QString extension = QString::fromLatin1(kImageFormats[format].extension);
    QString filters = QString::fromLatin1(kImageFormats[format].filter);
    for (int i = 0; i < 5; ++i) {
        if (i != format)
            filters += QStringLiteral(";;") + QLatin1String(kImageFormats[i].filter);
    }

    const bool automatic = cfg->GetAutoRecordSave();
    const QString prefix = cfg->GetImgSavePreFileName();
    const int indexType = cfg->GetImgSaveFileNameIndexType();
    // The camera task puts the frame number in place of the first "%1".
    const QString frameNumber = tr("FrameNumber");
    QString name;
    switch (indexType) {
    case 0:
        name = prefix + nowText();
        break;
    case 1:
        name = prefix + (automatic ? QStringLiteral("%1") : frameNumber);
        break;
    case 2:
        if (camera)
            name = prefix + camera->GetHostTimeStamp();
        else
            name = prefix
                + QStringLiteral("%1").arg(VeskSaveTools::Now().toSecsSinceEpoch(), 16, 10, QLatin1Char('0'));
        break;
    default:
        break;
    }
    if (format == 2) {
        if (!record)
            return;
        name += record->GetRawParam(false);
    }

    QString path;
    if (automatic) {
        QDir().mkpath(folder);
        path = folder + QLatin1Char('/') + name + QLatin1Char('.') + extension;
        if (indexType == 1 && camera) {
            // Frame numbers start again with every acquisition: a name that
            // exists already gets a running suffix instead of being written
            // over.
            _LUMO_FRAME_INFO_ frame {};
            const unsigned number = camera->GetFrameInfo(frame) ? unsigned(frame.nFrameNum) : 0u;
            // (Built by concatenation: the name holds the "%1" of the task.)
            for (int k = 1; QFileInfo::exists(withFrameNumber(path, number)); ++k)
                path = folder + QLatin1Char('/') + name + QLatin1Char('_') + QString::number(k)
                    + QLatin1Char('.') + extension;
        }
    } else {
        IVeskRenderView* view = VeskRenderViews::find(id);
        if (view)
            view->SetToolBarShow(false);
        path = VeskShellHooks::get().saveFileName(COMMONINTERFACE::multiRenderWidget(), tr("Save Image"),
            folder, name, filters, extension,
            { QStringLiteral("bmp"), QStringLiteral("raw"), QStringLiteral("jpg"), QStringLiteral("png"),
                QStringLiteral("tif") });
        if ((view = VeskRenderViews::find(id)))
            view->SetToolBarShow(true);
        if (path.isEmpty())
            return;
        path.replace(frameNumber, QStringLiteral("%1"));
        folder = path.left(path.lastIndexOf(QLatin1Char('/')));
        cfg->SetDataOutputFolder(folder);
    }

    struct Ending {
        const char* text;
        int format;
    };
    static const Ending endings[]
        = { { ".bmp", 0 }, { ".jpg", 1 }, { ".raw", 2 }, { ".png", 3 }, { ".tif", 4 } };
    bool known = false;
    for (const Ending& ending : endings) {
        if (path.endsWith(QLatin1String(ending.text), Qt::CaseSensitive)) {
            format = ending.format;
            known = true;
            break;
        }
    }
    if (!known)
        path += QLatin1Char('.') + extension;

    // The task may be gone after the dialog.
    int result = 0;
    if (id >= 0) {
        camera = cameraOf(id);
        if (!camera)
            return;
        result = camera->SaveCurrentFrame(path, format, true);
    } else {
        IVeskRenderView* view = VeskRenderViews::find(id);
        local = view ? view->_LocalTask() : nullptr;
        if (!local)
            return;
        result = local->OnLocalFrameSaveAs(path, format);
    }

    if (result == 0) {
        if (IVeskRenderView* view = VeskRenderViews::find(id))
            view->OnShowSaveMsg(tr("Picture saved."), QDir::toNativeSeparators(path));
        return;
    }
    if (unsigned(result) == VESK_CLIENT_PATH_TOO_LONG) {
        QFunction::ShowMessage(
            this, VeskInterface::GenerateErrorDesc(int(VESK_CLIENT_PATH_TOO_LONG)), QString(), QString(), 3);
        return;
    }
    const QString detail = errorText(unsigned(result));
    showError(tr("Failed to save the captured image."), detail);
    qCritical().noquote() << QStringLiteral("Save CurrentFrame failed. 0x%1").arg(unsigned(result), 0, 16);
    if (QFunction* function = QFunction::Instance())
        function->InsertMessageLog(
            MESSAGE_LOG_CRITICAL, source, tr("Failed to save the captured image. (%1)").arg(detail));
}

// ---- recording and capture ----------------------------------------------------------

void QVeskCentralWindow::OnActionRecord(
    long lCameraID, bool bShowMsg, bool bFromRecording, bool bForceStop, int nErrorCode)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    const bool automatic = cfg->GetAutoRecordSave();
    const QString folder = outputFolder(cfg);
    QString source;
    RecordInterface* record = recordInterface(lCameraID, &source);
    if (!record)
        return;
    if (record->IsRecording() || (bFromRecording && bForceStop)) {
        stopRecording(lCameraID, record, bShowMsg, nErrorCode, source);
        return;
    }
    if (record->IsCapturing() || (bForceStop && !bFromRecording)) {
        stopCapture(lCameraID, record, bShowMsg, nErrorCode, source);
        return;
    }
    if (automatic)
        QDir().mkpath(folder);
    if (record->GetRecordMode() != 0)
        startCapture(lCameraID, automatic, folder);
    else
        startRecording(lCameraID, automatic, folder, source);
}

void QVeskCentralWindow::OnSigStopRecording(long id, bool showMsg, bool fromRecording, int code)
{
    OnActionRecord(id, showMsg, fromRecording, true, code);
}

void QVeskCentralWindow::stopRecording(
    long id, RecordInterface* record, bool showMsg, int code, const QString&)
{
    const QString path = record->saveRecordPath();
    if (IVeskRenderView* view = VeskRenderViews::find(id))
        view->OnSetRecord(true, false);
    const int result = record->StopRecord();
    long cameraId = id;
    // Every stop tells the other parts, also one that ends with a message:
    // overlays and toolbars would otherwise show a recording that is over.
    const auto stopped
        = [&] { VeskListenTools::instance()->notifyListeners(VESK_EVENT_RECORD_STATE, &cameraId); };
    if (unsigned(code) == VESK_CLIENT_SAVE_QUEUE_REFUSED) {
        showError(tr("Recording failed."),
            tr("The number of the buffers for capture and recording is too large or the system memory is "
               "insufficient. It is recommended to decrease the number of buffers."));
        stopped();
        return;
    }
    if (unsigned(code) == VESK_CLIENT_WRITE_FAILED) {
        showError(tr("Recording failed."), errorText(VESK_CLIENT_WRITE_FAILED));
        stopped();
        return;
    }
    if (unsigned(code) == VESK_CLIENT_PATH_TOO_LONG) {
        QFunction::ShowMessage(
            this, VeskInterface::GenerateErrorDesc(int(VESK_CLIENT_PATH_TOO_LONG)), QString(), QString(), 3);
        stopped();
        return;
    }
    if (!QFileInfo::exists(path)) {
        showError(tr("Recording failed."), errorText(VESK_CLIENT_NO_FRAME_DATA));
    } else if (result == 0) {
        if (showMsg) {
            if (IVeskRenderView* view = VeskRenderViews::find(id))
                view->OnShowSaveMsg(tr("Video files saved."), QDir::toNativeSeparators(path));
        }
    } else {
        showError(tr("Recording failed."), errorText(unsigned(result)));
    }
    stopped();
}

void QVeskCentralWindow::stopCapture(long id, RecordInterface* record, bool showMsg, int code, const QString&)
{
    if (IVeskRenderView* view = VeskRenderViews::find(id))
        view->OnSetRecord(false, false);
    const int images = record->SetImgSave(false);
    long cameraId = id;
    const auto stopped
        = [&] { VeskListenTools::instance()->notifyListeners(VESK_EVENT_RECORD_STATE, &cameraId); };
    if (unsigned(code) == VESK_CLIENT_SAVE_QUEUE_REFUSED) {
        showError(tr("Capture failed."),
            tr("The number of the buffers for capture and recording is too large or the system memory is "
               "insufficient. It is recommended to decrease the number of buffers."));
        stopped();
        return;
    }
    if (images <= 0 && showMsg) {
        showError(tr("No picture saved."), errorText(VESK_CLIENT_NO_FRAME_DATA));
        stopped();
        return;
    }
    QLocalCfg* cfg = QLocalCfg::Instance();
    const QString folder = QStringLiteral("%1/%2").arg(
        cfg ? outputFolder(cfg) : QString(), VeskSaveTools::SafePathPart(record->GetSaveCameFileName()));
    if (showMsg) {
        if (IVeskRenderView* view = VeskRenderViews::find(id))
            view->OnShowSaveMsg(tr("Picture saved."), QDir::toNativeSeparators(folder));
    } else if (code != 0) {
        QFunction::ShowMessage(this, VeskInterface::GenerateErrorDesc(code), QString(), QString(), 3);
    }
    stopped();
}

void QVeskCentralWindow::startCapture(long id, bool automatic, const QString& folder)
{
    if (!automatic) {
        if (IVeskRenderView* view = VeskRenderViews::find(id))
            view->SetToolBarShow(false);
        const QString chosen = VeskShellHooks::get().existingDirectory(
            COMMONINTERFACE::multiRenderWidget(), tr("Save Capture Images"), folder);
        if (IVeskRenderView* view = VeskRenderViews::find(id))
            view->SetToolBarShow(true);
        if (chosen.isEmpty())
            return;
        if (QLocalCfg* cfg = QLocalCfg::Instance())
            cfg->SetDataOutputFolder(chosen);
        if (isCameraGone(id))
            return;
    }
    RecordInterface* record = recordInterface(id, nullptr);
    if (!record)
        return;
    const int result = record->SetImgSave(true);
    if (result != 0) {
        // A folder that takes no file is refused with the status that says
        // why; any other refusal is no started capture either.
        if (IVeskRenderView* view = VeskRenderViews::find(id))
            view->OnSetRecord(false, false);
        showError(tr("No picture saved."), errorText(unsigned(result)));
        return;
    }
    if (IVeskRenderView* view = VeskRenderViews::find(id))
        view->OnSetRecord(false, true);
    long cameraId = id;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_RECORD_STATE, &cameraId);
}

void QVeskCentralWindow::startRecording(
    long id, bool automatic, const QString& startFolder, const QString& source)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    RecordInterface* record = recordInterface(id, nullptr);
    if (!cfg || !record)
        return;
    const int format = cfg->GetRecdingVideoFormat();
    const bool knownFormat = format >= 0 && format <= 2;
    const QString extension = knownFormat ? QString::fromLatin1(kVideoFormats[format].extension) : QString();
    const QString filter = knownFormat ? QString::fromLatin1(kVideoFormats[format].filter) : QString();
    const QString prefix = cfg->GetVideoSavePreName();
    const bool counterNames = cfg->GetVideoSaveNameIndexType() != 0;
    const QString folder = startFolder;
    // The camera's save name comes from the device: one path part, filtered.
    const QString subFolder = VeskSaveTools::SafePathPart(record->GetSaveCameFileName());
    const QString rawPart = format == 2 ? record->GetRawParam(true) : QString();

    const auto makeName = [&](const QString& index) {
        QString name = QStringLiteral("%1%2.%3").arg(prefix, index, extension);
        if (format == 2) {
            const int dot = name.lastIndexOf(QLatin1Char('.'));
            name.insert(dot < 0 ? name.size() : dot, rawPart);
        }
        return name;
    };
    // The counter starts at 1 with every run of the program: names taken
    // by earlier recordings are passed over instead of written over.
    const QString nameFolder = automatic ? QStringLiteral("%1/%2").arg(folder, subFolder) : folder;
    QString name = makeName(counterNames ? QString::number(m_nVideoFileCounter) : nowText());
    if (counterNames) {
        while (QFileInfo::exists(QStringLiteral("%1/%2").arg(nameFolder, name)))
            name = makeName(QString::number(++m_nVideoFileCounter));
    }

    QString path;
    if (automatic) {
        QDir().mkpath(QStringLiteral("%1/%2").arg(folder, subFolder));
        path = QStringLiteral("%1/%2/%3").arg(folder, subFolder, name);
    } else {
        if (IVeskRenderView* view = VeskRenderViews::find(id))
            view->SetToolBarShow(false);
        path = VeskShellHooks::get().saveFileName(COMMONINTERFACE::multiRenderWidget(),
            tr("Save Recorded Video"), folder, name, filter, extension,
            { QStringLiteral("avi"), QStringLiteral("mp4"), QStringLiteral("raw") });
        if (IVeskRenderView* view = VeskRenderViews::find(id))
            view->SetToolBarShow(true);
        if (path.isEmpty())
            return;
        cfg->SetDataOutputFolder(path.left(path.lastIndexOf(QLatin1Char('/'))));
        if (isCameraGone(id))
            return;
        record = recordInterface(id, nullptr);
        if (!record)
            return;
    }

    // The file's own ending decides, not a folder on the way to it.
    const QString suffix = QFileInfo(path).suffix();
    int mode = format;
    if (suffix == QLatin1String("raw"))
        mode = 2;
    else if (suffix == QLatin1String("avi"))
        mode = 0;
    else if (suffix == QLatin1String("mp4"))
        mode = 1;
    else
        path += QLatin1Char('.') + extension;

    const int result = record->StartRecord(path, mode);
    if (result == 0) {
        ++m_nVideoFileCounter;
        if (IVeskRenderView* view = VeskRenderViews::find(id))
            view->OnSetRecord(true, true);
        long cameraId = id;
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_RECORD_STATE, &cameraId);
        return;
    }
    const QString detail = (unsigned(result) == VESK_CLIENT_BAD_RESOLUTION ? tr("Invalid resolution.")
                                                                   : VeskInterface::GenerateErrorDesc(result))
        + QStringLiteral("\r\n") + VeskInterface::IntCode2DisplayCode(unsigned(result));
    showError(tr("Recording failed."), detail);
    if (QFunction* function = QFunction::Instance())
        function->InsertMessageLog(MESSAGE_LOG_CRITICAL, source, tr("Recording failed. (%1)").arg(detail));
    // A failed start leaves no empty folder behind; rmdir keeps one with files.
    QDir().rmdir(QStringLiteral("%1/%2").arg(folder, subFolder));
}

// ---- RGB export --------------------------------------------------------------------

void QVeskCentralWindow::OnActionRGBExport(long id)
{
    if (id == -1)
        return;
    const QString path = VeskShellHooks::get().saveFileName(COMMONINTERFACE::mainWindow(), tr("RGB Export"),
        QString(), QString(), tr("CSV") + QStringLiteral("(*.csv)"), QStringLiteral("csv"), QStringList());
    if (path.isEmpty())
        return;
    CustomLoadingDialog::showLoading(tr("RGB Exporting..."), 0);
    {
        // Lets the loading dialog come up before the export starts.
        QEventLoop pause;
        QTimer::singleShot(200, &pause, &QEventLoop::quit);
        pause.exec(QEventLoop::AllEvents);
    }
    QString source;
    int result = int(VESK_CLIENT_NO_FRAME_DATA);
    bool done = false;
    if (id >= 0) {
        source = cameraName(id);
        // A camera's export writes a whole frame as text: it runs on the
        // thread pool while this thread keeps the window alive, holding the
        // camera so that a lost connection cannot delete it meanwhile.
        QTaskManager* manager = QTaskManager::Instance();
        QTaskManager::TaskRef task = manager ? manager->GetTaskRefByID(id, false, false) : nullptr;
        QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
        if (camera) {
            QFutureWatcher<int> watcher;
            QEventLoop loop;
            connect(&watcher, &QFutureWatcher<int>::finished, &loop, &QEventLoop::quit);
            watcher.setFuture(QtConcurrent::run([camera, path] { return camera->RGBExport(path); }));
            if (!watcher.isFinished())
                loop.exec(QEventLoop::AllEvents);
            watcher.waitForFinished();
            result = watcher.result();
            done = true;
        }
    } else {
        source = QStringLiteral("Local File");
        IVeskRenderView* view = VeskRenderViews::find(id);
        if (QLocalTask* local = view ? view->_LocalTask() : nullptr) {
            result = local->RGBExport(path);
            done = true;
        }
    }
    CustomLoadingDialog::hideLoading(0);
    QCoreApplication::processEvents();
    if (!done)
        return;
    if (result == 0) {
        if (IVeskRenderView* view = VeskRenderViews::find(id))
            view->OnShowSaveMsg(tr("RGB Export."), QDir::toNativeSeparators(path));
        return;
    }
    const QString detail = errorText(unsigned(result));
    showError(tr("Failed to export RGB."), detail);
    qCritical().noquote() << QStringLiteral("Save CurrentFrame failed. 0x%1").arg(unsigned(result), 0, 16);
    if (QFunction* function = QFunction::Instance())
        function->InsertMessageLog(
            MESSAGE_LOG_CRITICAL, source, tr("Failed to export RGB. (%1)").arg(detail));
}
