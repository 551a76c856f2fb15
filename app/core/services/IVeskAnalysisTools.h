#pragma once

class QLocalTask;
class QRenderWidget;
class QWidget;
struct _VESK_WHITE_BALANCE_PARAM_;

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
    // Runs the software white-balance assistant of the camera modally over
    // parent: it shows the record's red, green and blue ratios within
    // [minimum, maximum] and measures the live frames at frameRate. When the
    // user accepts, the assistant writes its three ratios into the record
    // and 1 is returned; any other way of closing it returns another value
    // and leaves the record as it was. The assistant never writes to the
    // camera.
    virtual int execWhiteBalanceAssistant(_VESK_WHITE_BALANCE_PARAM_* record, long cameraId, int minimum,
        int maximum, float frameRate, QWidget* parent)
        = 0;

    // The histogram tool of a camera view: its window (hidden, a child of
    // parent) and the overlay that stands in for it over the view's preview
    // (hidden). The view connects their signals by signature and owns both.
    // Null when the tool cannot be made; tools that have no histogram leave
    // these as they are, and the view works on without it.
    virtual QWidget* createHistogramWidget(long /*cameraId*/, QWidget* /*parent*/) { return nullptr; }
    virtual QWidget* createHistogramSubWidget(QRenderWidget* /*view*/, QWidget* /*parent*/)
    {
        return nullptr;
    }
    // The view's calls on a window made by createHistogramWidget: frame
    // processing on (display started) or off (grabbing stopped), and the
    // frame callback registered on the view's local-file task.
    virtual void histogramSetWork(QWidget* /*histogram*/, bool /*on*/) { }
    virtual void histogramLocalFileSetCallBack(QWidget* /*histogram*/, QLocalTask* /*task*/) { }

protected:
    // Registered for the program's life, never deleted through this
    // interface.
    ~IVeskAnalysisTools() = default;
};
