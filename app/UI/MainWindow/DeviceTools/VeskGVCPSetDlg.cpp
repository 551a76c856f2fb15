#include "VeskGVCPSetDlg.h"

#include "QCameraTask.h"

#include <QtGlobal>

VeskGVCPSetDlg::VeskGVCPSetDlg(long cameraId, QWidget* parent)
    : VeskTransportSetDlg(cameraId, QT_TRANSLATE_NOOP("VeskUSBTransferSetDlg", "GVCP Settings"),
        { { QT_TRANSLATE_NOOP("VeskUSBTransferSetDlg", "Resending Times"), nullptr, 0, 100,
              &QCameraTask::GetGigeRetryGvcpTimes, &QCameraTask::SetGigeRetryGvcpTimes, 0 },
            { QT_TRANSLATE_NOOP("VeskUSBTransferSetDlg", "Timeout"),
                QT_TRANSLATE_NOOP("VeskUSBTransferSetDlg", "ms"), 0, 10000, &QCameraTask::GetGigeGvcpTimeout,
                &QCameraTask::SetGigeGvcpTimeout, 0 } },
        ReadRule::Stop, false, parent)
{
    setObjectName(QStringLiteral("VeskGVCPSetDlg"));
}
