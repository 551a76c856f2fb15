// Capture of a grabbing camera: the save queue, the save loop, the capture
// modes and file names, and the stop notice.

#include "QCameraTask.h"

#include "QRenderManager.h"

int QCameraTask::SetImgSave(bool on)
{
    if (on)
        return 0x70000001;
    m_bCapturing = false;
    return 0;
}

QString QCameraTask::GetRawParam(bool withRate)
{
    QString text = QStringLiteral("_w%1_h%2_p%3")
                       .arg(m_nWidth.load())
                       .arg(m_nHeight.load())
                       .arg(QRenderManager::GetPixelFormatString(m_nCurPixelType));
    if (withRate)
        text += QStringLiteral("_f%1").arg(double(m_fFrameRate.load()));
    return text;
}
