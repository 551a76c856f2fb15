/*
 * Hands the shared transport settings dialog a table of two rows, each with its title, numbers and
 * the camera getter and setter it works through, and adds no behaviour of its own beyond an object
 * name.
 */
#include "VeskUSBTransferSetDlg.h"

#include "QCameraTask.h"

#include <QtGlobal>

VeskUSBTransferSetDlg::VeskUSBTransferSetDlg(long cameraId, QWidget* parent)
    : VeskTransportSetDlg(cameraId, QT_TRANSLATE_NOOP("VeskUSBTransferSetDlg", "U3V Transfer Setting"),
        { { QT_TRANSLATE_NOOP("VeskUSBTransferSetDlg", "Packet Size"),
              QT_TRANSLATE_NOOP("VeskUSBTransferSetDlg", "KB"), 64, 20480, &QCameraTask::GetUsbTransferSize,
              &QCameraTask::SetUsbTransferSize, 10 },
            { QT_TRANSLATE_NOOP("VeskUSBTransferSetDlg", "Streaming Channel(s)"), nullptr, 1, 10,
                &QCameraTask::GetUsbTransferWays, &QCameraTask::SetUsbTransferWays, 0 } },
        ReadRule::GoOn, false, parent)
{
    setObjectName(QStringLiteral("VeskUSBTransferSetDlg"));
}
