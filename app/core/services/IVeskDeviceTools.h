#pragma once

class QWidget;
struct _STRUCT_MULTICAST_;

// What the device list needs of the device and transport tools: their
// dialogs, run over the device list. The tools register an implementation
// with COMMONINTERFACE::setDeviceTools; while nothing is registered the
// callers skip the steps that need it. GUI thread only.
class IVeskDeviceTools {
public:
    // Runs the multicast settings dialog window-modally over parent, filled
    // with settings (cameraOpen: the role stays as it is; role 2 locks the
    // dialog to it). 1 when accepted, settings then holding the chosen ones;
    // 0 when cancelled; -1 when the dialog could not be built.
    virtual int execMulticastDialog(QWidget* parent, bool cameraOpen, _STRUCT_MULTICAST_& settings) = 0;

protected:
    // Registered for the program's life, never deleted through this
    // interface.
    ~IVeskDeviceTools() = default;
};
