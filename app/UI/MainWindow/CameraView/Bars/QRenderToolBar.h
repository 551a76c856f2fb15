#pragma once

#include <IVeskListen.h>
#include <VeskCommonTypes.h>

#include <skinkit/CustomMainWindow.h>

#include <QPoint>
#include <QString>

#include <functional>

class CustomLabel;
class CustomPushButton;
class CustomToolBar;
class IVeskToolBarHost;
class QButtonGroup;
class QCameraTask;
class QLocalTask;
class RecordInterface;
class VeskRecordModeWidget;

// The command buttons of one camera or local-file view: acquisition, one
// frame, live display, capture, record with its mode switch, cross line and
// grid with their configurators, histogram, RGB export, temperature
// screening and zoom. A click leaves as a command identifier through
// SigToolBarBtnClicked; the buttons show the camera's or file's state.
// Each view has two: one embedded under its image and one floating window
// over it. GUI thread only.
class QRenderToolBar : public CustomMainWindow, public IVeskListen {
    Q_OBJECT
public:
    // The buttons, numbered in the order they are created.
    enum Button {
        BtnGrabbing = 1,
        BtnRunOnce,
        BtnDisplay,
        BtnSaveImg,
        BtnRecord,
        BtnRecordEdit,
        BtnCrossHelper,
        BtnHelperEdit,
        BtnGrid,
        BtnGridEditor,
        BtnHistogram,
        BtnRGBExport,
        BtnTemperatureSet,
        BtnZoomOut,
        BtnZoomIn,
        BtnFitActual,
        ButtonCount = 16,
    };
    // Command identifiers of the buttons (and of Escape in full screen).
    enum Command {
        CmdGrabbing = 46,
        CmdRunOnce = 47,
        CmdDisplay = 48,
        CmdFullScreen = 67,
        CmdZoomIn = 71,
        CmdZoomOut = 72,
        CmdFitToWindow = 73,
        CmdActualSize = 74,
        CmdSaveImg = 79,
        CmdRecord = 80,
        CmdRecordMode = 81,
        CmdCrossHelper = 82,
        CmdCrossHelperEdit = 83,
        CmdGrid = 84,
        CmdGridEdit = 85,
        CmdHistogram = 86,
        CmdSharpness = 87,
        CmdRGBExport = 88,
        CmdTemperature = 89,
    };

    QRenderToolBar(long lCameraID, QWidget* parent);
    ~QRenderToolBar() override;

    // The view that owns the toolbar; without one the steps that need it
    // are skipped.
    void SetHost(IVeskToolBarHost* host) { m_pHost = host; }

    // Where the platform code comes from; null restores basekit's
    // VeskInterface::systemName. Tests set it to try other platforms.
    using PlatformCodeFn = std::function<int()>;
    static void SetPlatformCodeFn(PlatformCodeFn fn);
    static int platformCode();

    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    void Release() { }

    void UpdateToolBarBtn(int lCameraID);
    void ChangedToolBar(bool bFullScreen);
    void SetSimpleMode(bool bSimple);
    void copyInfoTo(QRenderToolBar* other);

    void UpdateContinousShotBtn(bool bGrabbing);
    void UpdateRunOnceBtnImg(bool bEnable);
    void UpdateRenderBtnImg(bool bDisplay);
    void UpdateRecordBtnImg(bool bRecording);
    void UpdateCrossHelperBtnImg(bool bShown);
    void UpdateGridBtnImg(bool bShown);
    void UpdateHistogramBtnImg(bool bShown);
    void UpdateFitToWindowActualSizeBtnImg(bool bFitToWindow);
    void UpdateCaptureBtnImg();
    void UpdateRecordBtnEdit();
    void UpdateCrossHelperEditBtnImg();
    void UpdateGridEditBtnImg();
    void UpdateRGBExportBtnImg();
    void UpdateTemperatureSetBtnImg();
    void UpdateZoomBtnImg();
    void UpdateCrossHelperTip(bool bShown);
    void UpdateGridTip(bool bShown);

    void CheckCrossBtns();
    void SetToolBarCrossHelperBtnEnable();
    bool GetCrossHelperBtnIsOpen() const { return m_bCrossLineShown; }
    void UpdateZoomRateText(const QString& strRate);
    void UpdateShortCutTips();
    void RefreshWidgetInfo();
    QPoint getCrossEditorPosition();
    QPoint getGridEditorPosition();
    void CaclModeChangePos();
    void EnableToolbarBtns(bool bEnable);
    void ChangedDisplayMode();
    void SetEnableSharpness(bool) { }
    void SetIsOpenSharpness(bool bOpen) { m_bSharpnessOpen = bOpen; }
    void UpdateSharpnessBtnImg() { }
    void UpdateFullScreenBtnImg() { }
    QString GetShortCutString(_SHORTCUT_KEY_EVENT_ action);

    void notify(int event, void* data) override;

    // State, for the view and for tests.
    CustomPushButton* button(int number) const;
    CustomLabel* zoomRateLabel() const { return m_pLabelZoomRate; }
    // The record-mode pop-up, made when first asked for.
    VeskRecordModeWidget* recordModeWidget();
    CustomToolBar* customToolBar() const { return m_pCustomToolBar; }
    long cameraId() const { return m_lCameraID; }
    bool isGrabbing() const { return m_bGrabbing; }
    bool isRecordVideo() const { return m_bRecordVideo; }
    bool isRecording() const { return m_bRecording; }
    bool isLiveView() const { return m_bLiveView; }
    bool isGridShown() const { return m_bGridShown; }
    bool isHistogramShown() const { return m_bHistogramShown; }
    bool isFullScreenLayout() const { return m_bFullScreenLayout; }
    bool isFitToWindow() const { return m_bFitToWindow; }
    bool isSharpnessOpen() const { return m_bSharpnessOpen; }
    bool isRunOnceBusy() const { return m_bRunOnceBusy; }

signals:
    void SigToolBarBtnClicked(int nIndex);

public slots:
    void onRecordModeClicked();
    void onBtnClicked(int nIndex);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCameraTask* cameraTask() const;
    QLocalTask* localTask() const;
    RecordInterface* recordTask() const;
    bool meetsZoomCondition() const;
    CustomPushButton* addButton(int number, const char* objectName, int command);
    // Normal, Hover and Pressed, Disabled pictures of base, "_sel" and
    // "_dis"; the selected look shows the "_sel" picture in Normal too.
    void setButtonPictures(int number, const QString& base, bool selectedLook);
    // The same for the picture set of the present arrangement.
    void setArrangedPictures(int number, const QString& base, bool selectedLook);
    // The "normal", "click" and "disable" pictures of the grid and
    // histogram buttons.
    void setStatePictures(int number, const QString& prefix, bool shown);
    void drawMoreButton(int number);
    void setButtonStates(int number, const QString& normal, const QString& hover, const QString& pressed,
        const QString& disabled);
    void setButtonVisible(int number, bool visible);
    void setButtonEnabled(int number, bool enabled);
    void setButtonSize(int number, int normal, int full);
    bool allButtonsBut12And13() const;
    void hideHelperButtonsOnPlatform8();
    bool zoomControlsShown() const;
    // The zoom controls give way in a toolbar too narrow for all of its
    // buttons, so that the buttons at the left stay whole and apart; the view
    // still zooms by the wheel and the shortcuts.
    void fitZoomControls();
    // The width the buttons left of the stretch and the zoom controls take.
    int leftGroupWidth() const;
    int zoomGroupWidth() const;
    bool m_bZoomRoom = true;
    int m_nZoomGap = 5;
    QString tip(const QString& text, _SHORTCUT_KEY_EVENT_ action);
    void setGrabbingTip();
    void setDisplayTip();
    void setRecordTips();
    void setFitTip();

    bool m_bGrabbing = false;
    bool m_bRecordVideo = true;
    bool m_bRecording = false;
    bool m_bLiveView = false;
    bool m_bCrossLineShown = false;
    bool m_bGridShown = false;
    bool m_bFullScreenLayout = false;
    bool m_bHistogramShown = false;
    bool m_bSharpnessOpen = false;
    bool m_bFitToWindow = false;
    long m_lCameraID;
    CustomToolBar* m_pCustomToolBar = nullptr;
    VeskRecordModeWidget* m_pRecordModeWidget = nullptr;
    QButtonGroup* m_pButtonGroup = nullptr;
    CustomPushButton* m_pButtons[ButtonCount + 1] = {};
    CustomLabel* m_pLabelZoomRate = nullptr;
    bool m_bRunOnceBusy = false;
    IVeskToolBarHost* m_pHost = nullptr;
};
