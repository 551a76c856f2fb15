#include "VeskGVSPSetDlg.h"

#include "QCameraTask.h"

#include <QtGlobal>

VeskGVSPSetDlg::VeskGVSPSetDlg(long cameraId, QWidget* parent)
    : VeskTransportSetDlg(cameraId, QT_TRANSLATE_NOOP("VeskUSBTransferSetDlg", "GVSP Settings"),
        { { QT_TRANSLATE_NOOP("VeskUSBTransferSetDlg", "Timeout"),
            QT_TRANSLATE_NOOP("VeskUSBTransferSetDlg", "ms"), 10, 2147483647,
            &QCameraTask::GetGigeGvspTimeout, &QCameraTask::SetGigeGvspTimeout, 0 } },
        ReadRule::Stop, true, parent)
{
    setObjectName(QStringLiteral("VeskGVSPSetDlg"));
}
