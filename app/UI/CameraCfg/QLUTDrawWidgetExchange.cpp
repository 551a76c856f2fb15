#include "QLUTDrawWidget.h"

#include "VeskLUTThread.h"

// The camera and file exchange of the editor.

void QLUTDrawWidget::setFileDialogs(const FileDialogs&)
{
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

void QLUTDrawWidget::resetCameraID(long id)
{
    if (id == m_lCameraID)
        return;
    m_lCameraID = id;
    m_pThread->resetCameraID(id);
}

void QLUTDrawWidget::LoadFromCamera()
{
}
void QLUTDrawWidget::SetToCamera()
{
}
void QLUTDrawWidget::SaveToFile()
{
}
void QLUTDrawWidget::LoadFromFile()
{
}
void QLUTDrawWidget::OnFinshLoadFromCamera(bool)
{
}
void QLUTDrawWidget::OnFinishSetToCamera(int, int)
{
}
void QLUTDrawWidget::OnThreadEnd()
{
}
void QLUTDrawWidget::OnSaveToFile()
{
}
void QLUTDrawWidget::OnLoadFromFile()
{
}
void QLUTDrawWidget::UpdateFeatureTree()
{
}
