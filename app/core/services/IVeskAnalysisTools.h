#pragma once

class QWidget;

// What other windows need of the image analysis and correction tools. The
// tools register an implementation with COMMONINTERFACE::setAnalysisTools;
// while nothing is registered the callers skip the steps that need it. GUI
// thread only.
class IVeskAnalysisTools {
public:
    // Runs the dead-pixel correction dialog of the camera modally over parent.
    virtual void execDeadPixelDialog(long cameraId, QWidget* parent) = 0;
    // A new hidden flat-field correction tool of a line-scan camera, owned by parent.
    virtual QWidget* createFlatFieldDialog(long cameraId, QWidget* parent) = 0;
    // To be called before a tool made by createFlatFieldDialog is deleted:
    // ends its running grab and closes its loading dialog.
    virtual void flatFieldBeforeDelete(QWidget* dialog) = 0;

protected:
    // Registered for the program's life, never deleted through this
    // interface.
    ~IVeskAnalysisTools() = default;
};
