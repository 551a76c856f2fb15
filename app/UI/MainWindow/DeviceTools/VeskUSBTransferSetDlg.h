#pragma once

#include "VeskTransportSetDlg.h"

// "U3V Transfer Setting": the USB3 Vision transfer size (shown in KB) and
// the number of streaming channels of an open camera. A failed read
// disables its row and the other row is still read.
class VeskUSBTransferSetDlg : public VeskTransportSetDlg {
    Q_OBJECT
public:
    VeskUSBTransferSetDlg(long cameraId, QWidget* parent = nullptr);
};
