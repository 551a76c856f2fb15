#pragma once

#include "VeskTransportSetDlg.h"

// "GVCP Settings": the GigE Vision control channel's resend count and
// time-out of an open camera. The first failed read ends the filling; the
// opener then shows its status instead of running the dialog.
class VeskGVCPSetDlg : public VeskTransportSetDlg {
    Q_OBJECT
public:
    VeskGVCPSetDlg(long cameraId, QWidget* parent = nullptr);
    // The status of the last read made while filling (0: all read).
    int GetInitResult() const { return m_nInitResult; }
};
