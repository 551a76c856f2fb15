#pragma once

#include "IVeskDevListWidget.h"
#include "IVeskListen.h"

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class CustomDockTitleBar;
class CustomDockWidget;
class IVeskFeatureTree;
class IVeskRenderView;
class QMessageLogMngWidget;
class QTimer;
class RecordInterface;
class VeskLostPacketNotice;

// The working area of the main window: the "Device" dock with the device
// list on the left, the "Features" dock with the feature panel on the right,
// the multi-view in the centre, and the floating panels (message log,
// capture statistics, embedded information, bandwidth, action commands).
// It is where the device list, the feature panel, the camera views and the
// camera operation worker meet: every program-wide command reaches its
// dispatcher OnToolBarBtnClicked, it queues the camera operations on the
// worker and wires or unwires a camera's view, feature tree, device-list
// entry and panel rows when the worker reports an operation's end (event
// 11), it saves images, records video and exports RGB text, and it opens
// and saves project files.
//
// Windows of later parts are reached through their seams (COMMONINTERFACE:
// featurePanel, cameraViews, multiView, deviceTools, thermalTool); the
// widgets it makes for them come from Makers. While one is not there the
// steps that need it are skipped and logged once; the dispatcher's guard
// then lets commands through, so that connecting, grabbing, saving,
// recording and closing run in full.
//
// Everything runs on the GUI thread; the camera tasks' disconnect and
// run-once callbacks come from camera threads and only emit queued signals.
class QVeskCentralWindow : public QMainWindow, public IVeskListen {
    Q_OBJECT
    // Whether the packet-loss notice stays away for the rest of the run: the
    // Settings dialog reaches it by name.
    Q_PROPERTY(bool neverShowLostPacket READ neverShowLostPacket WRITE setNeverShowLostPacket)
public:
    // The widgets of other parts that this window makes as its children.
    // Start-up fills them (VeskStartup::run); an empty maker leaves that
    // part out (logged once).
    struct Makers {
        std::function<QWidget*(QWidget* parent)> devList; // QDevListWidget
        std::function<QWidget*(QWidget* parent)> buildInControl; // VeskBuildInControlWidget
        // The window-division pop-up (VeskMultiFrameSelectWidget) run at a
        // global position: the selected index (-1 none, 0-2 one, four or
        // nine windows, 3 the custom editor, 4-7 the saved custom layouts)
        // with the selected entry's text.
        std::function<int(QWidget* parent, const QPoint& pos, QString* selectedText)> frameSelect;
        // The "Custom Division" editor (VeskCustomRenderLayout), run modally.
        std::function<void(QWidget* parent)> customLayoutEditor;
    };
    static void setMakers(const Makers& makers);
    static const Makers& makers();

    explicit QVeskCentralWindow(QWidget* parent);
    ~QVeskCentralWindow() override;

    bool InitWidget();
    void AfterInit();
    long currentCameraID() const { return m_lCurrentCameraID; }
    bool IsEnumDeviceOnce();
    void refreshEncodeType(int type);
    void OnAutoUpdateDevChanged(bool on);
    void UpdateShortCutTips();
    void OnDisplayModeChanged(int rate);
    void doFullScreen(bool full);
    void doParentMoveEvent(QMoveEvent* event);
    void doParentMousePressEvent(QMouseEvent* event);
    bool IsHaveLocalFile();
    void ExportAllDeviceInfo();
    void changeFeatureWidget(long id);
    void RefreshWidgetInfo();
    void Release();

    // Commands (the dispatcher and its actions).
    // Reached by name from the overlays, which sit below the shell.
    Q_INVOKABLE void OnActionShortCut(int nIndex);
    void OnActionBuildInControl();
    Q_INVOKABLE void UpdateToolBarBtn(int nType, long lCameraID);
    void SetToolBarCrossHelperBtnEnable(long lCameraID);
    void updateCrossHelperEnable() { }
    void OnActionZoomIn(long id);
    void OnActionZoomOut(long id);
    void OnActionZoomToFit(long id);
    void OnActionZoomResume(long id);
    void OnActionRotateLeft(long id);
    void OnActionRotateRight(long id);
    void OnActionEmbeddedWidget();
    void OnActionStatusWidget();
    void OnActionLogsWidget();
    void OnActionFullScreen();
    void OnActionPTPCommand();
    void OnActionEventLog(long id);
    void OnActionModifiedIP();
    void OnActionEditMultiCast();
    void OnActionRenameUserID();
    void OnActionAddRemoteCamera();
    void OnActionImportFeatures();
    void OnActionExportFeatures();
    void OnActionFileAccess();
    void OnActionFeaturesSave();
    void OnActionFeaturesRefresh();
    void OnActionNetworkFeatureSetting();
    void OnActionBauderatesSetting();
    void OnActionSaveGenIcamFile(long id);
    void OnShowSaveMsg(const QString& text, const QString& path);
    void OnActionMultiFrameEditor();
    void OnCustomRenderLayout();
    void renderLayoutChange();

    // Camera operations.
    void OnActionConnect(long id);
    void OnActionGrabbing(long id, bool bRunOnce);
    void OnActionStartBatchGrabbing();
    void OnActionStopBatchGrabbing();
    void OnActionLocalGrabbing(long id);
    void ResetRunOnceState(long id);
    void NotifyOperateEnd(int event, void* result);
    void closeAllOpenCamera(const QList<long>& keep);
    int disconnetCount(const QList<long>& ids);
    void CheckDriverWorking(long id);
    void CheckGigESpeed(long id);
    void CheckJumbPacket(long id);
    static void VeskCamDisconnectCallBack(void* user, long id);
    void OnCameraDisconnectCallBack(long id);
    static void VeskRunOnceCallBack(void* user, long id);

    // Saving, recording and export.
    void OnActionSaveImg(long id);
    void OnActionRGBExport(long id);

    // Project files and the command line.
    int OpenProjectFile(const QString& path, QStringList& missing);
    bool SaveProjectFile(const QString& path);
    void ExecCommandLine(IVeskDevListWidget::FindCameraType type, const QString& value);

    // IVeskListen
    void notify(int event, void* data) override;

    // The window's parts, for the main window and the tests.
    QWidget* devListWidget() const { return m_pDevListWidget.data(); }
    QWidget* multiRenderWidget() const { return m_pMultiRenderWidget.data(); }
    QMessageLogMngWidget* messageLogWidget() const { return m_pMessageLogWidget; }
    // The floating multi-camera panels, each made when it is first asked
    // for; the action-command tool, once it has been opened.
    QWidget* statusWidget() const;
    QWidget* embeddedWidget() const;
    QWidget* bandwidthWidget() const;
    QWidget* actionCommandWidget() const { return m_pActionCommandWidget; }
    QWidget* buildInControlWidget() const { return m_pBuildInControlWidget.data(); }
    CustomDockWidget* deviceDock() const { return m_pDeviceDock; }
    CustomDockTitleBar* deviceDockTitleBar() const { return m_pDeviceDockTitle; }
    CustomDockWidget* featuresDock() const { return m_pFeaturesDock; }
    VeskLostPacketNotice* lostPacketNotice() const { return m_pLostPacketNotice; }
    bool neverShowLostPacket() const;
    void setNeverShowLostPacket(bool never);
    QString genICamXmlFolder() const { return m_strGenICamXmlFolder; }
    int videoFileCounter() const { return m_nVideoFileCounter; }

public slots:
    bool OnOpenCamera(long lCamID, bool bShowTip = true);
    void OnCloseCamera(long lCameraID);
    bool OnOpenGenTLInterface(int nID);
    void OnCloseGenTLInterface(int nID);
    void OnStartGrabbing(long lCameraID, bool bIsRunOnce = false);
    void OnStopGrabbing(long lCameraID, bool bIsUpdateTool = true, bool bNeedUpdateFeature = true);
    void OnActionRecord(long lCameraID, bool bShowMsg = true, bool bFromRecording = true,
        bool bForceStop = false, int nErrorCode = 0);
    void OnToolBarBtnClicked(int nIndex, long lCameraID);

signals:
    void SigCameraDisconnect(long lCameraID);
    void SigDisplayModeChanged(int nMode);
    void SigStopRecording(long lCameraID, bool bShowImg, bool bFromReading, int nErrorCode);
    void SigUpdateShortCutTips();
    void SigRunOnceAcquireOneFrame(long lCameraID);
    void SigUpdateMenuActions(int nActionID);
    void SigEnabledZoom(bool bInEnabled, bool bOutEnabled);
    void SigZQEngineChanged(unsigned nMode, long lCameraID);
    void SigLoadingDlgShow(bool bShow, QString strText);
    void SigCrossHelperChanged(bool bShow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    QMenu* createPopupMenu() override { return nullptr; }

private slots:
    void OnCameraDisconnect(long id);
    void OnAcquisitionModeChanged() { }
    void OnSigAdjustMsgBtn(int nType);
    void OnSingleStopRander();
    void OnLossPacketSerious();
    void OnSigStatusChanged();
    void OnSigStopRecording(long id, bool showMsg, bool fromRecording, int code);
    void OnUpdatePreTitle(long id);
    void OnLoadingDlgShow(bool show, QString text);
    void OnTabCurrentChange(int);
    void OnEndUpdateFeature(long) { }
    void OnEndFeatureExport(bool bExportSuccess, long id);
    void OnEndFeatureImport(bool bExportSuccess, long id);
    void onButtonClicked();
    void OnRunOnceAcquireOneFrame(long id);

private:
    bool InitCtrl();
    bool InitMenu() { return true; }
    bool InitLayout() { return true; }
    bool InitSignals();
    void LoadViewFlage();
    void disOrConnectRenderSig(long id, bool connect);
    void sendCurrentCamera(long id);
    void placeInFirstCell(long id);

    // Seams of later parts; null (logged once) while they are not there.
    IVeskDevListWidget* devList() const;
    IVeskRenderView* renderView(long id) const;
    IVeskFeatureTree* featureTree(long id) const;

    // The recording side of a camera (>= 0) or of a local-file view (< -1).
    RecordInterface* recordInterface(long id, QString* source) const;
    void showError(const QString& heading, const QString& detail);
    void stopRecording(long id, RecordInterface* record, bool showMsg, int code, const QString& source);
    void stopCapture(long id, RecordInterface* record, bool showMsg, int code, const QString& source);
    void startCapture(long id, bool automatic, const QString& folder);
    void startRecording(long id, bool automatic, const QString& folder, const QString& source);
    bool isCameraGone(long id) const;

    // Waits without spinning until done() is true: an event loop woken by
    // the posted events that change it and, as a fallback, by a timer.
    void waitUntil(const std::function<bool()>& done, int checkMs);
    void quitWaits();

    long m_lCurrentCameraID = -1;
    QPointer<QWidget> m_pDevListWidget;
    QMessageLogMngWidget* m_pMessageLogWidget = nullptr;
    // Windows a user opens from the toolbar or menu, made when first opened
    // (null until then): building them all at start-up cost the start a
    // noticeable part of its time.
    QWidget* m_pStatusWidget = nullptr;
    QWidget* m_pEmbeddedWidget = nullptr;
    QWidget* m_pBandwidthWidget = nullptr;
    QWidget* m_pActionCommandWidget = nullptr;
    QPointer<QWidget> m_pMultiRenderWidget;
    QPointer<QWidget> m_pBuildInControlWidget;
    CustomDockWidget* m_pDeviceDock = nullptr;
    CustomDockTitleBar* m_pDeviceDockTitle = nullptr;
    CustomDockWidget* m_pFeaturesDock = nullptr;
    QString m_strGenICamXmlFolder;
    QTimer* m_pStopTimer = nullptr;
    VeskLostPacketNotice* m_pLostPacketNotice = nullptr;
    int m_nVideoFileCounter = 1;
    bool m_bReleased = false;
    // The event loops of the waits in progress (nested waits are possible).
    QList<class QEventLoop*> m_waits;
};
