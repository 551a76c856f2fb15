// Feature files of a camera's tree: the save and load dialogs, the jobs of
// the import/export worker and the reactions to their end.

#include "VeskFeatureTree.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QFunction.h>
#include <QTaskManager.h>

#include <basekit/VeskFunction.h>
#include <basekit/VeskStringUtil.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>

namespace {

using Worker = VeskFeatureImExThread;

// The code is unsigned because values from 0xE0000000 up do not fit into a positive int; lookups
// convert to the same type.
struct ImportError {
    unsigned code;
    const char* text;
};

// The texts are only marked for translation here. The lookup returns them in English, and
// translatedImportError translates them under the same context, "VeskFeatureTree"; with another
// context the translation would not be found.
const ImportError kImportErrors[] = {
    { 0xE0000000u, QT_TRANSLATE_NOOP("VeskFeatureTree", "no device.") },
    { 0xE0000001u, QT_TRANSLATE_NOOP("VeskFeatureTree", "file error.") },
    { 0xE0000002u, QT_TRANSLATE_NOOP("VeskFeatureTree", "xml error.") },
    { 0xE0000003u, QT_TRANSLATE_NOOP("VeskFeatureTree", "The file version is different with application.") },
    { 0xE0000004u, QT_TRANSLATE_NOOP("VeskFeatureTree", "incompatible.") },
    { 0xE0000005u, QT_TRANSLATE_NOOP("VeskFeatureTree", "param error.") },
};

QString translatedImportError(int code)
{
    // A code outside the table gives an empty text, and the message shown then carries no reason.
    const QString text = importErrorCode2String(code);
    return text.isEmpty() ? QString()
                          : QCoreApplication::translate("VeskFeatureTree", text.toUtf8().constData());
}

// "General/FeatureClientWay" of LocalConfig.ini, read afresh each time.
int featureClientWay()
{
    QSettings settings(
        VeskInterface::programDataPath() + QStringLiteral("/LocalConfig.ini"), QSettings::IniFormat);
    // A missing file, a missing key or a value that is not a number all give 0, which imExKind
    // treats as the ordinary way.
    return settings.value(QStringLiteral("General/FeatureClientWay"), 0).toInt();
}

QString extensionOf(const QCameraBasicTask& task)
{
    // The extension depends on the camera's interface, so the save and load dialogs of one camera
    // offer the same kind of file.
    return task._IsGenTLInterface() ? QStringLiteral("ubg") : QStringLiteral("ubx");
}

QString featureStreamFilter(const QString& extension)
{
    // For "ubx" this gives "Feature Stream(*.ubx)", with the first part translated.
    return VeskFeatureTree::tr("Feature Stream") + QStringLiteral("(*.%1)").arg(extension);
}

} // namespace

QString importErrorCode2String(int code)
{
    // The worker hands codes over as int, where 0xE0000001 is -536870911. The cast back to
    // unsigned makes it match the table again.
    for (const ImportError& e : kImportErrors) {
        if (e.code == unsigned(code))
            return QString::fromLatin1(e.text);
    }
    return QString();
}

QString VeskFeatureTree::suggestedFeatureFileName(
    const QString& model, const QString& serialNumber, const QString& extension)
{
    // The device names the file: a separator would put it into another
    // folder, ".." into a parent, control characters make a name no dialog
    // shows; each such character becomes "_".
    const auto clean = [](QString text) {
        // Separators and control characters go first, then the double dots: "a/b..c" becomes
        // "a_b..c" and then "a_b_c". A single dot stays, so "v1.2" is kept as it is.
        for (QChar& c : text) {
            if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
                c = QLatin1Char('_');
        }
        while (text.contains(QLatin1String("..")))
            text.replace(QLatin1String(".."), QLatin1String("_"));
        return text;
    };
    const QString serial = clean(serialNumber);
    // Model "M1" and serial "A/7" with "ubx" give "M1_A_7.ubx"; without a serial the underscore
    // goes too: "M1.ubx". The three parts are filled in by one call, so a "%2" inside a model name
    // is not taken for a place to fill.
    return QStringLiteral("%1%2.%3").arg(
        clean(model), serial.isEmpty() ? QString() : QLatin1Char('_') + serial, extension);
}

QWidget* VeskFeatureTree::dialogParent()
{
    // Never the page: the static dialogs live on the stack of their caller,
    // and a page deleted while one runs would delete it a second time.
    return COMMONINTERFACE::mainWindow();
}

VeskFeatureImExThread::ThreadType VeskFeatureTree::imExKind(bool load, bool project) const
{
    // The setting changes nothing about the result: it just leaves one warning per program run,
    // shared by all trees through the static flag, and the ordinary kinds below are used.
    if (featureClientWay() >= 1) {
        // The second way of handling feature files is not in the program:
        // its jobs would end without doing anything.
        static bool s_logged = false;
        if (!s_logged) {
            s_logged = true;
            qWarning() << "VeskFeatureTree: \"General/FeatureClientWay\" asks for a way of handling feature"
                          " files the program does not have; the camera's own feature files are used";
        }
    }
    if (load)
        return project ? Worker::ImportProject : Worker::ImportFile;
    return project ? Worker::ExportProject : Worker::ExportFile;
}

bool VeskFeatureTree::takeImExWorker(bool forProject)
{
    // The worker counts as free when its thread has ended and that end has been handled. A thread
    // that stands still with a pending number has a result nobody has reported yet, and a new job
    // would lose it.
    if (!m_pImExThread->isRunning() && !m_nImExPending)
        return true;
    // A user's request is turned down with a message. A project's request cannot be, so it blocks
    // the calling thread until the running job is over.
    if (!forProject) {
        ShowMessage(this, tr("Thread is running."), QString(), QString(), CustomMessageBox::Error);
        return false;
    }
    m_pImExThread->quit();
    m_pImExThread->wait();
    // Reporting the old job may open dialogs, start a follow-up job or see the page released. The
    // worker is therefore tested again, for null as well, before the caller may use it.
    finishEndedImExJob();
    return m_pImExThread && !m_pImExThread->isRunning();
}

void VeskFeatureTree::startImExJob(
    VeskFeatureImExThread::ThreadType kind, const QString& pathOrText, bool withTables)
{
    // The tables are handed over before start(), while the worker's thread stands still, so it
    // does not read them as they change. Loads ask for them, saves do not.
    if (withTables) {
        m_pImExThread->setFeatureXmlMap(m_index.elementMap());
        m_pImExThread->setRelateFeatures(m_index.selectorRelations());
        m_pImExThread->setFeaturesList(m_listCategoryFeatures);
        m_pImExThread->setFeatureCategory(m_mapFeatureCategory);
    }
    m_pImExThread->setThreadInfo(kind, pathOrText);
    // The worker is not given this number, yet its end is matched against it. So every start has
    // to raise the counter exactly once, as the second start in OnEndFeatureImExThread does too.
    m_nImExPending = ++m_nImExStarted;
    m_pImExThread->start();
}

void VeskFeatureTree::finishEndedImExJob()
{
    // Nothing is reported while the job still runs or when none is pending, so a repeated call
    // does no harm.
    if (!m_pImExThread || !m_nImExPending || m_pImExThread->isRunning())
        return;
    const VeskFeatureImExThread::JobEnd end = m_pImExThread->lastJobEnd();
    const quint64 pending = m_nImExPending;
    // The number is cleared before the report, not after it: the report may start a follow-up job
    // with a number of its own, which a later clearing would wipe out.
    m_nImExPending = 0;
    // The job ended but its end signal has not come in: it is reported
    // now, and the signal is dropped when it comes.
    if (end.job == pending)
        OnEndFeatureImExThread(end.kind, end.ok, end.code);
}

void VeskFeatureTree::onImExJobEnded(quint64 job, int kind, bool ok, int errorCode)
{
    // Late signals are dropped here. If job 3 was already reported and job 4 is pending, the
    // signal of 3 does not match 4. Job 0 needs its own test, as it would equal the "nothing
    // pending" value.
    if (!job || job != m_nImExPending)
        return;
    m_nImExPending = 0;
    OnEndFeatureImExThread(kind, ok, errorCode);
}

void VeskFeatureTree::SaveCamFeatures(bool toProject, const QString& path)
{
    QTaskManager* manager = QTaskManager::Instance();
    // No task means the camera is gone, and then neither a save nor a dialog is started.
    QTaskManager::TaskRef task = manager ? manager->GetTaskRefByID(m_lCameraID, false, false) : nullptr;
    if (!m_pImExThread || !task)
        return;
    if (!takeImExWorker(toProject))
        return;
    QString target = path;
    // A project brings its own path and skips the dialog, and with it all the checks that a
    // running dialog makes necessary.
    if (!toProject) {
        const QString extension = extensionOf(*task);
        const QString name
            = suggestedFeatureFileName(task->_GetCameraModelName(), task->_GetCameraSerialNum(), extension);
        // The reference is given back before the dialog opens, so the camera's task is not held
        // for as long as the user takes to choose. What is needed from it was copied into name and
        // extension.
        task.reset();
        QPointer<VeskFeatureTree> self(this);
        const QString chosen = Custom::getSaveFileName(dialogParent(), tr("Save Features"), QString(), name,
            featureStreamFilter(extension), extension, QStringList());
        // The dialog runs its own event loop, in which the page can be deleted or released. self
        // is tested first because the members may be read only if the page still exists.
        if (!self || chosen.isEmpty() || !m_pImExThread)
            return;
        // Another job may have been started while the dialog was open, so the check made before it
        // no longer counts.
        if (!takeImExWorker(false))
            return;
        // Kept for the end of the job: the success message shows the folder taken from this path.
        m_strLastPath = chosen;
        target = chosen;
    }
    startImExJob(imExKind(false, toProject), target, false);
    // A project's save runs without the loading dialog. For the user's save OnEndFeatureImExThread
    // closes it, whichever way the job ends.
    if (!toProject)
        ShowLoadingDlg(true, tr("Saving Features..."));
}

void VeskFeatureTree::LoadCamFeatures(bool fromProject, const QString& pathOrText)
{
    QTaskManager* manager = QTaskManager::Instance();
    QTaskManager::TaskRef task = manager ? manager->GetTaskRefByID(m_lCameraID, false, false) : nullptr;
    if (!m_pImExThread || !task)
        return;
    if (!takeImExWorker(fromProject))
        return;
    // For a project this may be text as well as a path; it goes to the worker unchanged, and the
    // kind of job tells the two requests apart.
    QString source = pathOrText;
    if (!fromProject) {
        const QString extension = extensionOf(*task);
        // As in saving, the task is released for the time of the dialog, and afterwards page,
        // choice and worker are tested before anything else is touched.
        task.reset();
        QPointer<VeskFeatureTree> self(this);
        const QString chosen = VeskInterface::getOpenFileName(
            dialogParent(), tr("Load Features"), QString(), featureStreamFilter(extension));
        if (!self || chosen.isEmpty() || !m_pImExThread)
            return;
        if (!takeImExWorker(false))
            return;
        m_strLastPath = chosen;
        source = chosen;
    }
    // A load hands the worker the tables of the tree's features, their order and their relations;
    // they are set afresh for each load because the tree may have been rebuilt since.
    startImExJob(imExKind(true, fromProject), source, true);
    if (!fromProject)
        ShowLoadingDlg(true, tr("Parsing file..."));
}

void VeskFeatureTree::OnEndFeatureImExThread(int kind, bool ok, int errorCode)
{
    // The loading dialog goes first, so that it does not cover the message boxes below.
    ShowLoadingDlg(false, QString());
    // The id is kept in a local variable, because the signals below are sent after steps in which
    // the page may lose its camera. The worker's id is preferred, as the page's own becomes -1
    // when the camera closes.
    const long cameraId = m_pImExThread ? m_pImExThread->cameraId() : m_lCameraID;
    // 4 to 7 end as 0 to 3 do.
    const int row = kind >= 0 && kind <= 7 ? (kind & ~4) : kind;
    // The code goes below the failure, not after it: run into one text they
    // make three lines, and the box's heading shows two.
    const auto codeText = [errorCode] {
        // The cast shows a negative int as plain hexadecimal: -536870911 becomes "0xe0000001".
        // Code 0 gives an empty text and so no second line.
        return errorCode != 0 ? tr("Error Code: 0x") + QString::number(unsigned(errorCode), 16) : QString();
    };
    // The boxes and signals below can lead to the page's deletion; each use of the page after one
    // of them asks self first.
    QPointer<VeskFeatureTree> self(this);
    switch (row) {
    case Worker::ExportFile: {
        QFunction* function = QFunction::Instance();
        if (!function)
            return;
        if (ok) {
            const QString text = tr("Save features succeed.");
            const QString folder = QDir::toNativeSeparators(QFileInfo(m_strLastPath).absolutePath());
            // The dialog is a child of the main window and may be deleted with it while exec()
            // runs. The QPointer is then null and the delete below does nothing, instead of
            // deleting it twice.
            QPointer<CustomSaveDoneHintDlg> hint = new CustomSaveDoneHintDlg(dialogParent(), text, folder);
            hint->SetMsgText(text, folder);
            hint->exec();
            delete hint.data();
            return;
        }
        qCritical() << "OnFeaturesSaveRst failed.";
        function->InsertMessageLog(MESSAGE_LOG_CRITICAL, GetCurCameraName(), tr("Failed to save features."));
        QFunction::ShowMessage(
            dialogParent(), tr("Failed to save features."), codeText(), QString(), CustomMessageBox::Error);
        return;
    }
    case Worker::ImportFile: {
        QFunction* function = QFunction::Instance();
        if (!function)
            return;
        if (ok) {
            function->InsertMessageLog(
                MESSAGE_LOG_INFORMATION, GetCurCameraName(), tr("Loading features completed."));
            QFunction::ShowMessage(dialogParent(), tr("Loading features completed."), QString(), QString(),
                CustomMessageBox::Success);
        } else {
            qCritical() << "OnFeaturesLoadRst failed.";
            function->InsertMessageLog(
                MESSAGE_LOG_CRITICAL, GetCurCameraName(), tr("Failed to load features."));
            QFunction::ShowMessage(dialogParent(), tr("Failed to load features."), codeText(), QString(),
                CustomMessageBox::Error);
        }
        // The refresh follows a failed load as well, so that the tree shows whatever the camera
        // holds now.
        if (self)
            OnBtnRefresh();
        return;
    }
    case Worker::ExportProject:
        // Project jobs show no boxes. Whoever runs the project learns the result from the signal,
        // with the camera id to tell several cameras apart.
        emit SigEndExportFeature(ok, cameraId);
        return;
    case Worker::ImportProject:
        emit SigEndImportFeature(ok, cameraId);
        // A receiver of the signal may have deleted the page, hence the test between the signal
        // and the refresh.
        if (self)
            OnBtnRefresh();
        return;
    case Worker::ClientImportProject:
    case Worker::ClientImportFile:
        break;
    default:
        return;
    }

    // The second way's load: a difference found is asked about first, then
    // the values go in with a second job.
    const bool project = row == Worker::ClientImportProject;
    if (ok) {
        // A job can end well and still leave a code, such as a file version that differs from the
        // program's. Code 0 skips the question; any answer but 1 ends here, before the second job.
        const int error = m_pImExThread ? m_pImExThread->getLastError() : 0;
        if (error != 0
            && CustomMessageBox::ask(dialogParent(), translatedImportError(error), QString(),
                   CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn)
                != 1)
            return;
        if (!self || !m_pImExThread)
            return;
        // The end signal can arrive before the thread has quite finished, and start() on a running
        // QThread does nothing. Without this wait the second job could be lost.
        m_pImExThread->wait();
        m_pImExThread->setThreadInfo1(
            project ? Worker::ClientImportProjectAgain : Worker::ClientImportFileAgain);
        // The follow-up job gets its own number, so its end signal is accepted and a late one of
        // the first job is not.
        m_nImExPending = ++m_nImExStarted;
        m_pImExThread->start();
        if (!project)
            ShowLoadingDlg(true, tr("Loading Features..."));
        return;
    }
    qCritical().noquote() << QStringLiteral("OnFeaturesLoadRst failed.error code:%1")
                                 .arg(VeskInterface::Int2HexNumberQString(qint64(errorCode)));
    // A project gets its failure by signal, the user by log entry and box. Both then meet at the
    // refresh below.
    if (project) {
        emit SigEndImportFeature(false, cameraId);
    } else if (QFunction* function = QFunction::Instance()) {
        function->InsertMessageLog(MESSAGE_LOG_CRITICAL, GetCurCameraName(), tr("Failed to load features."));
        QFunction::ShowMessage(dialogParent(),
            tr("Failed to load features,") + translatedImportError(errorCode), QString(), QString(),
            CustomMessageBox::Error);
    } else {
        return;
    }
    if (self)
        OnBtnRefresh();
}
