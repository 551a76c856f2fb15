#include "TestTemperatureWidget.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>

#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomLoadingDialog.h>

// Reading the camera's screening settings, showing them, collecting the
// edits and writing them back.

void TestTemperatureWidget::BeforeStartWindows(qint64 lCameraID)
{
    {
        QMutexLocker lock(&m_mutexImage);
        m_imgCurrent = QImage();
    }
    m_lCameraID = lCameraID;
    m_nFrameWidth = 0;
    m_nFrameHeight = 0;
    OnSigUpdateImage();

    GetROIAndSingleAlarmAndOSD();
    GetMultiAlarmParamByCamera();
    GetDisplayWindowParamByClient();

    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(long(m_lCameraID), false, false) : nullptr;
    QCameraTask* camera = task ? task->_CameraTak() : nullptr;
    _LUMO_FRAME_INFO_ info {};
    if (!camera || !camera->GetFrameInfo(info))
        return;
    m_nFrameWidth = int(info.nWidth);
    m_nFrameHeight = int(info.nHeight);
    m_nImageWidth = m_nFrameWidth;
    m_nImageHeight = m_nFrameHeight;
    UpdateWidgetText();
    RefreshParam();
    if (m_pRegionList)
        m_pRegionList->setCurrentRow(-1);
    m_pCurrentRegion = nullptr;
    StartImageJob();
}

void TestTemperatureWidget::GetROIAndSingleAlarmAndOSD()
{
    // Filled by the settings code.
}

void TestTemperatureWidget::GetMultiAlarmParamByCamera()
{
    // Filled by the settings code.
}

void TestTemperatureWidget::GetDisplayWindowParamByClient()
{
    // Filled by the settings code.
}

void TestTemperatureWidget::RefreshParam()
{
    // Filled by the settings code.
}

void TestTemperatureWidget::SaveParam()
{
    // Filled by the settings code.
}

void TestTemperatureWidget::SetROIAndSingleAlarmAndOSD()
{
    // Filled by the settings code.
}

void TestTemperatureWidget::SetMultiAlarmParamToCamera()
{
    // Filled by the settings code.
}

void TestTemperatureWidget::ExecSaveResultProc(bool bClose)
{
    // Filled by the settings code.
    emit SigEndSaveResult(bClose);
}

void TestTemperatureWidget::OnSingleSetParam()
{
    // Filled by the settings code.
}

void TestTemperatureWidget::OnEndSaveResult(bool bClose)
{
    // Filled by the settings code.
    CustomLoadingDialog::hideLoading(0);
    if (bClose)
        CustomMainWindow::cOnOKClicked();
}

void TestTemperatureWidget::cOnOKClicked()
{
    // Filled by the settings code: saves, then closes at the save's end.
    StopImageJob();
    ExecSaveResultProc(true);
}

void TestTemperatureWidget::AdaptivePoint(QPoint& pt)
{
    // Filled by the settings code.
    Q_UNUSED(pt);
}

void TestTemperatureWidget::AdaptiveRadius(int& nRadius)
{
    // Filled by the settings code.
    Q_UNUSED(nRadius);
}

MultiAlarmRowParam* TestTemperatureWidget::GetRowMultiAlarmParam(int nRow)
{
    // Filled by the settings code.
    Q_UNUSED(nRow);
    return nullptr;
}

MultiAlarmRowParam* TestTemperatureWidget::GetRowMultiAlarmParamByRow(int nRow)
{
    // Filled by the settings code.
    Q_UNUSED(nRow);
    return nullptr;
}
