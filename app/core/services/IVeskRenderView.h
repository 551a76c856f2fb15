#pragma once

#include <QMap>

struct DisplayWindowParam;
struct TempRegionRowParam;
class QLocalTask;
class QObject;
class QPaintDevice;
class QPoint;
class QString;
class QWidget;

// What other windows use of one camera view: the live view of a camera (an
// identifier of 0 and above), the placeholder (-1) or a local-file view (-2
// and below). The central window drives the life cycle of its camera (open,
// display start, grab stop, render close), its zoom, turn and display
// commands, its status bar, toolbars and title, and its save notice; the
// multi-view its floating toolbar, cross line and native window. The camera
// view (QRenderWidget) implements it; the views are reached through
// IVeskCameraViews::view. GUI thread only.
class IVeskRenderView {
public:
    // The view itself, for connecting to its signals SigLostPacketSerious(),
    // SigStatusChanged() and SigToolBarBtnClicked(int,long) and its slots
    // OnDispalyRateChanged(int), OnCrossHelperChanged(bool) and
    // OnUpdateShortCutTips().
    virtual QObject* qobject() = 0;
    // The camera identifier of the view (-1 the placeholder, below -1 a local file).
    virtual long GetCameraID() = 0;
    // The local-file task of a local-file view; null for camera views.
    virtual QLocalTask* _LocalTask() = 0;

    // The camera's connect ended: the preview follows the camera, the title shows its name.
    virtual void OnCameraOpen() = 0;
    // Grabbing started: statistics thread, timers and status bar start.
    virtual void OnStartRender() = 0;
    // Grabbing stopped: the last values stay shown, thread and timers stop.
    virtual void OnStopGrabbing() = 0;
    // The render surface of the camera closes.
    virtual void OnStopRender() = 0;
    // The camera's image size changed where its on-screen display cannot
    // follow: the temperature display windows are switched off.
    virtual void ResetDisplayWindowParam() = 0;
    // The view's five temperature display windows (window 0 to 4) and its
    // thermal regions by region number, owned by the view; the thermal tool
    // and the temperature-window page read and change them in place.
    virtual DisplayWindowParam* GetDisplayWindowParam() = 0;
    virtual QMap<int, TempRegionRowParam*>* GetTempRegionParamMap() = 0;
    // Starts (true) or stops the statistics of the view's camera.
    virtual void StartOrStopCaptureInfo(bool on) = 0;
    // Starts, pauses or resumes the playback of a local raw file.
    virtual void OnActionLocalPlaying() = 0;
    // The display rate chosen for the camera, frames per second.
    virtual void OnDispalyRateChanged(int rate) = 0;

    // Rebuilds the status bar: true while the camera displays, false resets it.
    virtual void UpdateStatusBar(bool active) = 0;
    // Refreshes both toolbars from the camera's or file's state.
    virtual void UpdateToolBarBtn(int cameraId) = 0;
    // Both toolbars enable their cross-line buttons again.
    virtual void SetToolBarCrossHelperBtnEnable() = 0;
    // Both toolbars show the cross line shown or hidden.
    virtual void OnCrossHelperChanged(bool shown) = 0;
    // Both toolbars rebuild the tool tips that name shortcuts.
    virtual void OnUpdateShortCutTips() = 0;
    // The title bar shows the camera's name or the file's.
    virtual void UpdateTitle() = 0;
    // The main window moved or the view changed its cell: windows over the image follow.
    virtual void DoParentMove() = 0;
    // Stored for the central window; the view does not act on it.
    virtual void SetToolBarShow(bool show) = 0;
    // A recording (true) or continuous capture (false) started or ended.
    virtual void OnSetRecord(bool recording, bool started) = 0;
    // Shows the save-done hint unless one of this view is open.
    virtual void OnShowSaveMsg(QString text, QString path) = 0;

    // Switches the camera's live display on or off.
    virtual void ChangedDisplayMode() = 0;
    // Zoom commands of the dispatcher: in, out, fit to the window, actual size.
    virtual void DisplayZoomIn() = 0;
    virtual void DisplayZoomOut() = 0;
    virtual void DisplayZoomToFit() = 0;
    virtual void DisplayResume() = 0;
    // Quarter turns of the shown image.
    virtual void RotateLeft() = 0;
    virtual void RotateRight() = 0;

    // The multi-view's calls. Hands the pointer's screen position to the
    // view's cross-line overlay, then shows or hides the view's floating
    // toolbar by it.
    virtual void SetCursorPostion(const QPoint& screenPos) = 0;
    // Shows or hides the cross-line overlay and updates both toolbars'
    // cross-line buttons.
    virtual void SetCrossHelpWidgetVisible(bool visible) = 0;
    // Whether the toolbar's cross-line button is on.
    virtual bool GetCrossHelpBtnIsOpen() = 0;
    // The view's cross-line overlay, or null.
    virtual QWidget* CrossWidget() = 0;
    // True when the screen position lies on one of the view's visible
    // toolbars.
    virtual bool isInToolBtn(const QPoint& screenPos) = 0;
    // Hides the navigator sub-view and resets its status-bar button.
    virtual void OnCloseSubView() = 0;
    // Hands the preview's native window and size to the camera task again.
    virtual void resetCameraWinId() = 0;
    // A local-file view shows the image or raw file at the path (native
    // separators); a file its task cannot open reports its error and closes
    // the view through SigClose().
    virtual void OnLocalFileOpen(const QString& path) = 0;
    // True once the view's camera has received a frame; never for the
    // placeholder or a local-file view.
    virtual bool IsRenderHaveFrameData() = 0;
    // Repaints the preview, e.g. after the still frame it paints was written.
    virtual void updateRealRender() = 0;
    // Paints the view, or with the flag its parent (the cell), into the
    // device, the preview showing the still frame the multi-view wrote.
    virtual void renderImage(QPaintDevice* device, bool withParent) = 0;

protected:
    // The view is a widget owned by the widget registry, never deleted
    // through this interface.
    ~IVeskRenderView() = default;
};
