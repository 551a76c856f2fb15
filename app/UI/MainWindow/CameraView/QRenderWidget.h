#pragma once

#include "IVeskStatusItemChecked.h"
#include "IVeskToolBarHost.h"
#include "IVeskViewCrossLine.h"
#include "VeskCaptureInfoThread.h"

#include <DisplayWindowParam.h>

#include <IVeskListen.h>
#include <IVeskRenderView.h>

#include <pixora/Pixora.h>

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <mutex>

#include <functional>
#include <memory>

class CustomMenu;
class QAction;
class QCameraBasicTask;
class QCameraTask;
class QGridLayout;
class QLocalTask;
class QPrevStatusBar;
class QPrevTitleBar;
class QPreviewWidget;
class QRenderToolBar;
class QStatusItemSelectWidget;
class QTimer;
class QVBoxLayout;
struct TempRegionRowParam;
struct _EMBEDDED_IMAGE_INFO_;

// The navigator.
class QSubPrevWidget;
// Windows of the view that other parts of the program build: the overlays
// over the image, the histogram tool and the temperature strip. A member
// that is null (a part that could not be made, or was not installed) makes
// every step that needs it do nothing.
class VeskCrossHelperWidget;
class VeskGridWidget;
class VeskRecordingTipWidget;
class VeskTemperatureStrip;

// The view of one camera, or of one local image or raw file: title bar,
// preview (into whose native window the render engine draws), embedded and
// floating toolbars, status bar and the status-item chooser. It hands its
// native window to the camera task, runs the per-view timers and the
// statistics thread, turns statistics into status texts, forwards toolbar
// and menu commands to the central window's dispatcher and plays local
// files through a local-file task of its own.
//
// The identifier decides the kind: 0 and above a camera, found through the
// task registry each time it is needed; -1 the shared placeholder without
// toolbars; below -1 a local-file view that owns a QLocalTask.
//
// GUI thread only. The statistics record arrives queued from the
// statistics thread; listener events reach the view on the GUI thread.
//
// A thermal camera's view also keeps five temperature display windows: four
// current values and a curve of the fifth, which it hands to the
// temperature-window page every 500 ms while its camera is the current one,
// and lays the colour strip over the image while the camera's on-screen
// display asks for it. The measurement lists reach it queued from the
// camera's processing thread. m_mutexTempCurve guards the current values,
// the curve, its start time and its restart flag, and is never held with
// another lock or across a call out of the view.
class QRenderWidget : public QWidget,
                      public IVeskListen,
                      public IVeskRenderView,
                      public IVeskToolBarHost,
                      public IVeskStatusItemChecked,
                      public IVeskViewCrossLine {
    Q_OBJECT
public:
    // Command identifiers the view handles itself or gives the dispatcher.
    enum Command {
        CmdFullScreen = 67,
        CmdZoomIn = 71,
        CmdZoomOut = 72,
        CmdFitToWindow = 73,
        CmdActualSize = 74,
        CmdRotateLeft = 75,
        CmdRotateRight = 76,
        CmdDrawFinish = 77,
        CmdDrawCancel = 78,
        CmdCrossHelper = 82,
        CmdCrossHelperEdit = 83,
        CmdGrid = 84,
        CmdGridEdit = 85,
        CmdHistogram = 86,
        CmdSharpness = 87,
    };
    // The timers' periods, milliseconds.
    static constexpr int kFrameInfoMs = 250;
    static constexpr int kEmbeddedInfoMs = 500;
    static constexpr int kTempInfoMs = 500;
    static constexpr int kDisplayWindows = 5;
    // The curve is window 4; above kCurveLimit values its oldest kCurveCut go.
    static constexpr int kCurveWindow = 4;
    static constexpr int kCurveLimit = 20000;
    static constexpr int kCurveCut = 10000;
    // The strip's bar: 24 x 416, 50 pixels left of the preview's right edge.
    static constexpr int kStripBarWidth = 24;
    static constexpr int kStripBarHeight = 416;
    static constexpr int kStripRightInset = 50;

    // The parent is not used: the multi-view re-parents the view into a cell.
    explicit QRenderWidget(long camId, QWidget* parent = nullptr);
    ~QRenderWidget() override;

    // ---- queries ----
    long GetCameraID() override { return m_lCameraID; }
    QLocalTask* _LocalTask() override { return m_pLocalTask; }
    WId GetRenderWnd();
    bool IsRenderHaveFrameData() override;
    bool IsStatusItemChecked(int index) override;
    void GetDisplayRectVideo(tagZQRectF& rect);
    QObject* qobject() override { return this; }

    // ---- forwarders to the preview ----
    void UpdatePrevWidgetRectVideoShow(tagZQRectF* rect);
    void SetZoomActionBySubPrev(int delta, const QPointF& point);
    void updateRealRender() override;
    void DisplayZoomIn() override;
    void DisplayZoomOut() override;
    void DisplayZoomToFit() override;
    void DisplayResume() override;

    // ---- forwarders to both toolbars ----
    void UpdateToolBarBtn(int camId) override;
    void OnSetRecord(bool record, bool start) override;
    void SetToolBarCrossHelperBtnEnable() override;

    // ---- camera and local-file life cycle ----
    void OnCameraOpen() override;
    void UpdateTitle() override;
    void OnStartRender() override;
    void OnStopGrabbing() override;
    void OnStopRender() override;
    void resetCameraWinId() override;
    void ChangedDisplayMode() override;
    void OnRenderDisplay(bool display) override;
    void StartOrStopCaptureInfo(bool on) override;
    void OnShowSaveMsg(QString msg, QString path) override;
    void OnLocalFileOpen(const QString& path) override;
    void OnActionLocalPlaying() override;
    void RotateLeft() override;
    void RotateRight() override;
    void SetToolBarShow(bool show) override { m_bToolBarShow = show; }
    void SetDisplayUpdatesEnabled(bool enabled);
    bool IsMeetZoomCondition() override;

    // ---- status texts ----
    void UpdateStatusBar(bool active) override;
    void OnCloseSubView() override;
    void ChangeSubViewPos(bool force);
    void ChangeStatusSelectWidgetPosition();
    void UpdateEmbeddedImageInfo(const _EMBEDDED_IMAGE_INFO_& info, long mask);
    void UpdateChunkDatamageInfo(const _EMBEDDED_IMAGE_INFO_& info, long mask);

    // The texts of the embedded-information columns 1 to 9 for a record and
    // its mask, by the chunk bits or by the frame-information bits.
    static QStringList EmbeddedInfoTexts(const _EMBEDDED_IMAGE_INFO_& info, long mask, bool chunk);
    // YUV of an RGB pixel as the status bar shows it.
    static void RgbToYuv(int r, int g, int b, int& y, int& u, int& v);
    // Reads the one screen pixel at a global position; a null image when the
    // screen cannot be read. The default grabs the desktop window; tests
    // put a screen of their own in, null restores the grab.
    using ScreenPixelFn = std::function<QImage(const QPoint& globalPos)>;
    static void SetScreenPixelFn(ScreenPixelFn fn);
    static QImage ScreenPixel(const QPoint& globalPos);
    // The display-rate text of the status bar and the status table: the
    // measured text, but never above the set rate, and "0" while hidden.
    static QString DisplayRateText(const QString& measured, int setRate, bool viewVisible);

    // ---- full screen and layout modes ----
    void DoParentMove() override;
    void SetCursorPostion(const QPoint& globalPos) override;
    bool isInToolBtn(const QPoint& globalPos) override;
    void SetCrossHelpWidgetVisible(bool visible) override;
    bool GetCrossHelpBtnIsOpen() override;
    QWidget* CrossWidget() override;
    // The cross line on or off from the toolbar's button and the overlay's
    // menu; the buttons show the result.
    void OnCrossHelperBtnClicked();
    // Lays the cross line over the preview (window coordinates) or over its
    // display widget (image coordinates), and redraws it.
    void CalcCrossHelperGemotry();
    void OnCrossLineEditorBtnClicked();
    // The grid on or off from the toolbar's button.
    void OnGridBtnClicked();
    void OnGridEditorBtnClicked();
    // Lays the grid over the preview.
    void CalcGridGemotry();
    // The settings name of the cross line: the camera's serial number, empty
    // without camera task.
    QString GetCrossHelperConfigName();
    VeskCrossHelperWidget* crossHelperWidget() const { return m_pCrossHelperWidget; }
    // The grid overlay, made when first asked for (most views never show
    // it); null without it.
    VeskGridWidget* gridWidget()
    {
        ensureGrid();
        return m_pGridWidget;
    }
    // The histogram tool and its overlay, made by the analysis tools when
    // first asked for (most views never show them, and the tool with its
    // plots costs more than the rest of the view); null without them.
    QWidget* histogramWidget()
    {
        ensureHistogram();
        return m_pHistogramWidget;
    }
    QWidget* histogramSubWidget()
    {
        ensureHistogram();
        return m_pHistogramSubWidget;
    }
    // The toolbar's histogram command: shows a hidden tool, hides a shown one.
    void OnHistogramBtnClicked();
    void CalcToolBarPos();
    void DoWidgetSizeChanged(bool fromToolBarCheck);
    // The recording overlay to the preview's top right corner.
    void CalcRecordTipWidgetShowPos();
    // The toolbar's sharpness command: the overlay's gauge on or off.
    void OnSharpnessClicked();
    // Shows the windows over the image again after a switch into or out of
    // full screen.
    void DoFullScreen();
    // Where the cross-line editor opens: under the toolbar in use, (0, 0)
    // without toolbars.
    QPoint getCrossEditorPosition();
    // Paints the view (or, with the flag, its parent) into the device, the
    // preview showing its camera's still frame; the multi-view draws cells
    // with it while it exchanges them. Nothing without preview or parent.
    void renderImage(QPaintDevice* device, bool withParent) override;

    // ---- cross line, as the preview asks it ----
    bool HasCrossWidget() const override { return m_pCrossHelperWidget != nullptr; }
    bool IsCrossVisible() const override;
    bool GetCrossEnableZoom() const override;
    bool GetCrossIsImageCoor() const override;
    int GetCrossX() const override;
    int GetCrossY() const override;

    void notify(int event, void* data) override;

    // ---- temperature windows and strip ----
    // The five windows, changed in place by the thermal tool and the
    // temperature-window page.
    DisplayWindowParam* GetDisplayWindowParam() override { return m_aDisplayWindowParam; }
    // The thermal tool's regions; the view deletes the records it is given.
    QMap<int, TempRegionRowParam*>* GetTempRegionParamMap() override { return &m_mapTempRegionParam; }
    void ResetDisplayWindowParam() override;
    void ClearTempCurveData();
    // Takes the statistics of one measurement list (IFR_OUTCOME_LIST bytes);
    // a copy shorter than the list is ignored.
    void SetTempResultInfo(const QByteArray& outcome);
    void resizeTempStrip();
    VeskTemperatureStrip* tempStrip() const { return m_pTempStrip; }
    // Copies taken under the curve lock.
    QMap<int, int> tempCurrentValues() const;
    QVector<float> tempCurve() const;
    QDateTime tempCurveStart() const;

    // ---- parts, for the windows that place them and for tests ----
    QPreviewWidget* previewWidget() const { return m_pPreviewWidget; }
    QPrevStatusBar* statusBar() const { return m_pStatusBar; }
    QPrevTitleBar* titleBar() const { return m_pTitleBar; }
    QStatusItemSelectWidget* statusItemSelectWidget() const { return m_pStatusItemSelect; }
    QSubPrevWidget* subPrevWidget() const { return m_pSubPrevWidget; }
    VeskRecordingTipWidget* recordingTip() const { return m_pRecordingTip; }
    // The toolbars in use: null for the -1 view and once a Camera Link
    // camera opened.
    QRenderToolBar* floatToolBar() const;
    QRenderToolBar* embeddedToolBar() const;
    CustomMenu* contextMenu() const { return m_pContextMenu; }
    QTimer* frameInfoTimer() const { return m_pFrameInfoTimer; }
    QTimer* embeddedInfoTimer() const { return m_pEmbeddedInfoTimer; }
    QTimer* tempInfoTimer() const { return m_pTempInfoTimer; }
    VeskCaptureInfoThread* captureInfoThread() const { return m_pCaptureInfoThread; }
    const VeskCaptureInfoThread::CCaptureInfo& captureInfo() const { return m_oCaptureInfo; }
    int displayRate() const { return m_nDisplayRate; }
    bool isDisplay() const { return m_bDisplay; }
    bool isEmbeddedToolBarActive() const { return m_bEmbeddedToolBar; }
    QString localFileName() const { return m_strLocalFileName; }

signals:
    void SigShowSaveMsg(QString strMsg, QString strSavePath);
    void SigLostPacketSerious();
    void SigStatusChanged();
    void SigToolBarBtnClicked(int nIndex, long lCameraID);
    void SigClose();
    void SigMousePos(QPoint stPos);
    void SigResize();
    void sigROIVisible(bool bVis, bool bHistShow);
    void SigLocalFileNumberDecrease();
    void SigFullScreenTmpChanged();

public slots:
    void OnDispalyRateChanged(int nDisplayRate) override;
    void OnCrossHelperChanged(bool bShow) override;
    void OnUpdateShortCutTips() override;
    void OnPreviewWidgetMouseMove(QPoint qPoint);
    void OnPreviewWidgetZoomInfo(const QString& strZoomRate);
    void OnTimerUpdateFrameInfo();
    void OnTimerUpdateEmbeddedInfo();
    void OnFrameSizeChanged(int nWidth, int nHeight);
    void OnUpdateDisplayRect();
    void OnSubViewBtnPressed();
    void OnItemSelectBtnPressed();
    void RefreshWidgetInfo();
    void OnUpdateCaptureInfo(QVariant oCaputureInfo);
    void OnStatusChanged(int nFlage);
    void OnSigShowSaveMsg(QString strMsg, QString strSavePath);
    void onToolBarBtnClicked(int nIndex);
    void OnRBtnClicked(QAction* pAction);
    void OnFullScreenTmpChanged();
    void OnTimerUpdateTempInfo();
    void OnSigStopRender(long lCameraID);
    void OnLocalThreadFinished();
    void OnRefreshTitle(QString strName);
    // The tool closed itself: the region tool goes and the buttons show off.
    void OnCloseHistogram();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The camera's task, held for the length of one call (a disconnect on
    // another thread cannot free it meanwhile); both null without camera.
    struct TaskRef {
        std::shared_ptr<QCameraBasicTask> basic;
        std::shared_ptr<QCameraTask> camera;
    };
    TaskRef findTask() const;

    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    // Makes the histogram tool and its overlay when first needed, wired and
    // told what the view told them before; false when they cannot be made.
    bool ensureHistogram();
    // Makes the grid overlay when first needed; false when it cannot be made.
    bool ensureGrid();
    // The histogram tool's signals to the view, the preview and the overlay.
    void connectHistogram();
    void setHistogramWork(bool on);
    void Release();
    void rotate(bool left);
    void applyModeChange(void* data);
    // A new frame size: the toolbars learn whether the gauge can be offered
    // (Mono8 only) and an open gauge closes when it cannot.
    void followSharpness();
    // Shows the cross line under the rules of its button; true when shown.
    bool showCrossHelper();
    template <class Fn> void forEachToolBar(Fn fn);

    // The context-menu entries, in the order of the menu.
    enum MenuAction {
        ActZoomIn,
        ActZoomOut,
        ActFitToWindow,
        ActActualSize,
        ActRotateLeft,
        ActRotateRight,
        ActFullScreen,
        ActFinish,
        ActCancel,
        ActionCount
    };

    QRenderToolBar* m_pFloatToolBar = nullptr;
    QRenderToolBar* m_pToolBar = nullptr;
    bool m_bSaveMsgShowing = false;
    bool m_bEmbeddedToolBar = false;
    bool m_bToolBarPosDirty = true;
    bool m_bDisplay = true;
    bool m_bFirstModeChange = true;
    bool m_bToolBarShow = true;
    // A Camera Link camera opened: the toolbars stay hidden and unused until
    // Release frees them.
    bool m_bToolBarsRetired = false;
    long m_lCameraID;
    QString m_strLocalFileName;
    int m_nDisplayRate = 30;
    QTimer* m_pFrameInfoTimer = nullptr;
    QTimer* m_pEmbeddedInfoTimer = nullptr;
    QTimer* m_pTempInfoTimer = nullptr;
    VeskCaptureInfoThread* m_pCaptureInfoThread = nullptr;
    VeskCaptureInfoThread::CCaptureInfo m_oCaptureInfo;
    QPreviewWidget* m_pPreviewWidget = nullptr;
    QPrevStatusBar* m_pStatusBar = nullptr;
    QPrevTitleBar* m_pTitleBar = nullptr;
    QSubPrevWidget* m_pSubPrevWidget = nullptr;
    QStatusItemSelectWidget* m_pStatusItemSelect = nullptr;
    VeskRecordingTipWidget* m_pRecordingTip = nullptr;
    // Reached through their signals and IVeskAnalysisTools: the tools sit
    // above the view. The view deletes both as it goes.
    QWidget* m_pHistogramWidget = nullptr;
    QWidget* m_pHistogramSubWidget = nullptr;
    bool m_bHistogramWork = false; // the tool is told to work (grabbing)
    CustomMenu* m_pContextMenu = nullptr;
    QAction* m_pActions[ActionCount] = {};
    QGridLayout* m_pGridLayout = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    QLocalTask* m_pLocalTask = nullptr;
    VeskGridWidget* m_pGridWidget = nullptr;
    VeskCrossHelperWidget* m_pCrossHelperWidget = nullptr;
    VeskTemperatureStrip* m_pTempStrip = nullptr;
    mutable std::mutex m_mutexTempCurve;
    DisplayWindowParam m_aDisplayWindowParam[kDisplayWindows];
    QMap<int, TempRegionRowParam*> m_mapTempRegionParam; // owned records
    QMap<int, int> m_mapTempCurValue; // windows 0 to 3, tenths of a degree
    QVector<float> m_vecTempCurve; // window 4, degrees
    QDateTime m_dtCurveStart;
    // The curve was cut since the page last had it.
    bool m_bCurveRestarted = false;
};
