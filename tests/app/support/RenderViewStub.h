/*
 * Answers the camera view interface as a view with no camera, no local file and no picture would.
 * Commands for rendering, zoom, rotation and tool bars are accepted and have no effect, and
 * queries give fixed answers, since the class has no data members. A test view derives from it and
 * replaces the calls it wants to record or answer.
 */
#pragma once

#include <IVeskRenderView.h>

#include <QString>

// The operations of a camera view, doing nothing: the base of the test views
// that stand in for the camera view in the windows around it (the
// multi-view's tests), which override the operations they look at.
class RenderViewStub : public IVeskRenderView {
public:
    QObject* qobject() override { return nullptr; }
    // The fixed -1 is what a test view reports until it overrides this; views that must be told
    // apart by id need their own answer.
    long GetCameraID() override { return -1; }
    QLocalTask* _LocalTask() override { return nullptr; }
    void OnCameraOpen() override { }
    void OnStartRender() override { }
    void OnStopGrabbing() override { }
    void OnStopRender() override { }
    void ResetDisplayWindowParam() override { }
    DisplayWindowParam* GetDisplayWindowParam() override { return nullptr; }
    // Null, not an empty map: a test whose code walks the regions has to override this and supply
    // a map.
    QMap<int, TempRegionRowParam*>* GetTempRegionParamMap() override { return nullptr; }
    void StartOrStopCaptureInfo(bool) override { }
    void OnActionLocalPlaying() override { }
    void OnDispalyRateChanged(int) override { }
    void UpdateStatusBar(bool) override { }
    void UpdateToolBarBtn(int) override { }
    void SetToolBarCrossHelperBtnEnable() override { }
    void OnCrossHelperChanged(bool) override { }
    void OnUpdateShortCutTips() override { }
    void UpdateTitle() override { }
    void DoParentMove() override { }
    void SetToolBarShow(bool) override { }
    void OnSetRecord(bool, bool) override { }
    void OnShowSaveMsg(QString, QString) override { }
    void ChangedDisplayMode() override { }
    void DisplayZoomIn() override { }
    void DisplayZoomOut() override { }
    void DisplayZoomToFit() override { }
    void DisplayResume() override { }
    void RotateLeft() override { }
    void RotateRight() override { }
    void SetCursorPostion(const QPoint&) override { }
    void SetCrossHelpWidgetVisible(bool) override { }
    bool GetCrossHelpBtnIsOpen() override { return false; }
    QWidget* CrossWidget() override { return nullptr; }
    bool isInToolBtn(const QPoint&) override { return false; }
    void OnCloseSubView() override { }
    void resetCameraWinId() override { }
    void OnLocalFileOpen(const QString&) override { }
    // Stays false even after OnStartRender, as no call here is remembered.
    bool IsRenderHaveFrameData() override { return false; }
    void updateRealRender() override { }
    void renderImage(QPaintDevice*, bool) override { }

protected:
    // Protected, so the stub cannot be a local variable or be deleted through its own type; only
    // derived views are created and destroyed.
    ~RenderViewStub() = default;
};
