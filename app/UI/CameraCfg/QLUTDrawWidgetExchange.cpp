#include "QLUTDrawWidget.h"

#include "VeskLUTTextFile.h"
#include "VeskLUTThread.h"

#include <COMMONINTERFACE.h>
#include <IVeskFeaturePanel.h>
#include <IVeskFeatureTree.h>
#include <QFunction.h>

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomLoadingDialog.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

#include <climits>

// The camera and file exchange of the editor.

namespace {

constexpr int kIconSuccess = 5;
constexpr int kIconError = 3;
constexpr int kLoadingId = 0;

QLUTDrawWidget::FileDialogs& fileDialogs()
{
    static QLUTDrawWidget::FileDialogs s_dialogs;
    return s_dialogs;
}

QString askSaveFile(QWidget* parent, const QString& caption, const QString& filter)
{
    if (fileDialogs().saveFileName)
        return fileDialogs().saveFileName(parent, caption, filter);
    return Custom::getSaveFileName(
        parent, caption, QString(), QString(), filter, QStringLiteral("txt"), QStringList());
}

QString askOpenFile(QWidget* parent, const QString& caption, const QString& filter)
{
    if (fileDialogs().openFileName)
        return fileDialogs().openFileName(parent, caption, filter);
    return VeskInterface::getOpenFileName(parent, caption, QString(), filter);
}

} // namespace

void QLUTDrawWidget::setFileDialogs(const FileDialogs& dialogs)
{
    fileDialogs() = dialogs;
}

bool QLUTDrawWidget::InitSlots()
{
    return connect(m_pThread, &VeskLUTThread::SigUpdateLUTInfo, this, &QLUTDrawWidget::UpdateLutInfo)
        && connect(m_pThread, &VeskLUTThread::SigLoadFromCameraFinished, this,
            &QLUTDrawWidget::OnFinshLoadFromCamera)
        && connect(
            m_pThread, &VeskLUTThread::SigSetToCameraFinished, this, &QLUTDrawWidget::OnFinishSetToCamera)
        && connect(m_pThread, &VeskLUTThread::SigThreadEnd, this, &QLUTDrawWidget::OnThreadEnd)
        && connect(this, &QLUTDrawWidget::SigLoadFromFile, this, &QLUTDrawWidget::OnLoadFromFile,
            Qt::QueuedConnection)
        && connect(
            this, &QLUTDrawWidget::SigSaveToFile, this, &QLUTDrawWidget::OnSaveToFile, Qt::QueuedConnection);
}

void QLUTDrawWidget::startJob(const QString& loadingText)
{
    CustomLoadingDialog::showLoading(loadingText, kLoadingId);
    ++m_nJobsRunning;
    m_pThread->start();
}

void QLUTDrawWidget::resetCameraID(long id)
{
    if (id == m_lCameraID)
        return;
    m_lCameraID = id;
    m_pThread->resetCameraID(id);
    if (id == -1)
        return;
    // The camera's range before any entry is read: the editor draws and
    // writes the camera's entries also while the read runs, or when it fails.
    // No job runs now (the worker waited for it), so the node reads here do
    // not meet the worker's.
    long long current = 0, indexMax = 0, valueMax = 0, minimum = 0;
    if (m_pThread->GetLutIndex(current, indexMax, minimum)
        && m_pThread->GetLutValue(current, valueMax, minimum) && indexMax <= VeskLUTThread::kMaxIndexExtent
        && valueMax <= INT_MAX && takeExtents(int(indexMax), int(valueMax))) {
        // A table of another range is not this camera's, nor a curve made of it.
        m_vecCameraPoints.clear();
        m_vecSmoothPoints.clear();
    }
    ClearFoldLineVector();
    ClearSmoothCtrlPoint();
    ClearFreePoints();
    ClearDynamicPoints();
    update();
    m_pThread->SetThreadType(VeskLUTThread::JOB_REFRESH);
    startJob(tr("LUT Updating..."));
}

void QLUTDrawWidget::LoadFromCamera()
{
    if (!m_pThread || !m_pThread->SetThreadType(VeskLUTThread::JOB_LOAD))
        return;
    startJob(tr("LUT Operating..."));
}

void QLUTDrawWidget::SetToCamera()
{
    if (!m_pThread || !m_pThread->SetThreadType(VeskLUTThread::JOB_SET))
        return;
    QVector<QPoint> table;
    GetSettinngPoints(table);
    m_pThread->SetPointerVector(table);
    startJob(tr("LUT Operating..."));
}

void QLUTDrawWidget::SaveToFile()
{
    emit SigSaveToFile();
}

void QLUTDrawWidget::LoadFromFile()
{
    emit SigLoadFromFile();
}

void QLUTDrawWidget::OnFinshLoadFromCamera(bool tableRead)
{
    UpdateFeatureTree();
    // Without a table the editor kept what it showed: say so.
    if (tableRead)
        QFunction::ShowMessage(
            this, tr("Loading from camera completed."), QString(), QString(), kIconSuccess);
    else
        QFunction::ShowMessage(this, tr("Loading from camera failed."), QString(), QString(), kIconError);
}

void QLUTDrawWidget::OnFinishSetToCamera(int failed, int total)
{
    QPointer<QLUTDrawWidget> self(this);
    UpdateFeatureTree();
    if (failed == 0)
        QFunction::ShowMessage(
            this, tr("Applied to camera successfully."), QString(), QString(), kIconSuccess);
    else
        QFunction::ShowMessage(this, tr("Applying to camera failed."),
            tr("%1 of %2 entries could not be written.").arg(failed).arg(total), QString(), kIconError);
    // The box runs the event loop: the editor may be gone after it.
    if (!self)
        return;
    // Read back, so that the editor shows what the camera now holds.
    if (m_pThread->SetThreadType(VeskLUTThread::JOB_REFRESH))
        startJob(tr("LUT Updating..."));
}

void QLUTDrawWidget::OnThreadEnd()
{
    if (m_nJobsRunning > 0)
        --m_nJobsRunning;
    if (m_nJobsRunning == 0)
        CustomLoadingDialog::hideLoading(kLoadingId);
}

void QLUTDrawWidget::OnSaveToFile()
{
    QVector<QPoint> table;
    GetSettinngPoints(table);
    QPointer<QLUTDrawWidget> self(this);
    const QString path = askSaveFile(this, tr("Save as txt File"), tr("txt File (*.txt)"));
    if (!self || path.isEmpty())
        return;
    // Written beside the target and put in its place only when complete, so
    // that a failure leaves an earlier file of that name as it was. Unbuffered:
    // a write that fails only when the buffer is flushed at commit would
    // still be committed.
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        && VeskLUTTextFile::write(file, table) && file.commit();
    if (!written) {
        file.cancelWriting();
        qCritical() << "Save success,but file is error.";
        QFunction::ShowMessage(this, tr("File operation failed, possible storage disk is full."), QString(),
            QString(), kIconError);
        return;
    }
    QFunction::ShowMessage(this, tr("Exporting to file completed."), QString(), QString(), kIconSuccess);
}

void QLUTDrawWidget::OnLoadFromFile()
{
    QPointer<QLUTDrawWidget> self(this);
    const QString path = askOpenFile(this, tr("Open txt File"), tr("txt Files (*.txt)"));
    if (!self || path.isEmpty())
        return;
    const QString failed = tr("Failed to import file. Incorrect file format.");
    if (QFileInfo(path).isDir()) {
        QFunction::ShowMessage(this, failed, QString(), QString(), kIconError);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QVector<QPoint> pairs;
    const bool read = VeskLUTTextFile::read(file, m_nRealPointNum, m_nIndexMax, m_nValueMax, pairs);
    file.close();
    if (!read) {
        QFunction::ShowMessage(this, failed, QString(), QString(), kIconError);
        return;
    }
    SetLUTInfo(m_nIndexMax, m_nValueMax, pairs, m_nLineType);
    QFunction::ShowMessage(this, tr("Importing from file completed."), QString(), QString(), kIconSuccess);
}

void QLUTDrawWidget::UpdateFeatureTree()
{
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    if (!panel || m_lCameraID == -1 || !panel->isFeatureTreeExist(m_lCameraID))
        return;
    if (IVeskFeatureTree* tree = panel->featureTree(m_lCameraID, false))
        tree->UpdateFeatures(FEATURES_UPDATE_INVALIDATED, QStringLiteral("LUTIndex"), 14, false, false);
}
