#pragma once

#include "VeskTransportSetDlg.h"

// "GVSP Settings": the GigE Vision stream channel's time-out of an open
// camera. When its read fails the opener shows the status instead of
// running the dialog.
class VeskGVSPSetDlg : public VeskTransportSetDlg {
    Q_OBJECT
public:
    VeskGVSPSetDlg(long cameraId, QWidget* parent = nullptr);
    // The status of the read made while filling (0: read).
    int GetInitResult() const { return m_nInitResult; }
};
