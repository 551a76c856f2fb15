#pragma once

#include <VeskByteBuffer.h>

#include <skinkit/CustomMainWindow.h>

#include <QRect>

#include <memory>

class CustomCheckBox;
class CustomLabel;
class CustomPushButton;
class CustomSpinBox;
class QDataProcessManager;
class QPreviewWidget;
class QRenderManager;
class QTimer;
struct _VESK_WHITE_BALANCE_PARAM_;

// The software white-balance assistant: takes the camera's latest Bayer
// frame, shows it converted to RGB8 as "Before", recommends red, green and
// blue ratios (1024 = a gain of 1.0) by the grey world of the whole frame or
// of a rectangle drawn on "Before", shows the frame corrected with the
// ratios as "After", and on "Apply" writes the ratios into the opener's
// record. It only reads frames; it never writes to the camera.
//
// Modal, deleted when it closes. GUI thread only; the task-destroyed notice
// may be sent on any thread and arrives queued.
class VeskAWBWidget : public CustomMainWindow {
    Q_OBJECT
public:
    // The buttons' ids in their skin user data.
    enum ButtonId {
        CloseNoticeBtn = 0,
        RectangleBtn = 1,
        FullFrameBtn = 2,
        ApplyBtn = 3,
        CancelBtn = 4,
        OptimizeBtn = 5,
        RestoreBtn = 6,
        CaptureBtn = 7,
        kButtonCount = 8
    };
    // The previews' and render managers' identifier: no camera, no file.
    static constexpr long kPreviewId = -999;

    explicit VeskAWBWidget(QWidget* parent);
    ~VeskAWBWidget() override;

    // The opener's record (kept, not owned), the camera, the ratio range and
    // the camera's measured frame rate, which sets how long the dialog keeps
    // capturing once the notice is dismissed for good.
    void setParams(
        _VESK_WHITE_BALANCE_PARAM_* ratios, long cameraId, int minimum, int maximum, float frameRate);

    // The ratio of a gain (gain x 1024 toward zero), clamped to [minimum,
    // maximum] before it becomes an integer.
    static int ratioOfGain(float gain, int minimum, int maximum);
    // Timer ticks to wait for a fresh frame at a frame rate; a rate below
    // 0.1, not positive or not a number waits the longest.
    static int waitCountOf(float frameRate);

public slots:
    void onButtonClicked();
    void onROIChanged(QRect stRect);
    void awb_gain();
    void awb_correct();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    friend struct VeskAWBWidgetTestHook;

    void onNotify(long cameraId, unsigned code);
    void OnTimerCapture();
    bool initUI();
    bool initNotice();
    bool initCovers();
    void updateText();
    void applySkin();
    void updateBtnEnabled(const bool& enabled);
    int capture();
    // The "Before" or "After" manager, made on first use for the frame in
    // the buffer and again for a frame of another length (startedLength:
    // the length it was started for); null when it cannot start.
    QRenderManager* renderManagerFor(std::unique_ptr<QRenderManager>& manager, unsigned& startedLength,
        QPreviewWidget* preview, const unsigned char* buffer);
    void moveCover();
    void release();
    CustomPushButton* makeButton(ButtonId id, QWidget* parent);
    static QString ratioText(int red, int green, int blue);

    QPreviewWidget* m_pBeforePreview = nullptr;
    QPreviewWidget* m_pAfterPreview = nullptr;
    // The latest frame as RGB8 with its frame description after the
    // m_nDataLength bytes of pixels. The camera's frame is copied into the
    // raw buffer and converted into the corrected one, which then changes
    // places with the capture: a frame that cannot be converted or shown
    // leaves the previous one in place. The "Before" manager shows the
    // capture itself (shared, read only on both sides, never regrown while
    // shared); the corrected buffer is never on show there, so the dialog
    // alone writes it.
    std::shared_ptr<VeskByteBuffer> m_captureBuffer = std::make_shared<VeskByteBuffer>();
    int m_nDataLength = 0;
    std::shared_ptr<VeskByteBuffer> m_correctedBuffer = std::make_shared<VeskByteBuffer>();
    std::unique_ptr<VeskByteBuffer> m_rawBuffer = std::make_unique<VeskByteBuffer>();

    CustomPushButton* m_pButtons[kButtonCount] = {};
    CustomLabel* m_pStateIcon = nullptr;
    CustomLabel* m_pRoiLabel = nullptr;
    CustomLabel* m_pRecommendLabel = nullptr;
    CustomLabel* m_pChannelLabels[3] = {};
    CustomLabel* m_pHintLabel = nullptr;
    QWidget* m_pBottomBar = nullptr;
    CustomLabel* m_pBadges[2] = {};
    CustomLabel* m_pValueLabels[2] = {};
    CustomMainWindow* m_pNotice = nullptr;
    CustomLabel* m_pNoticeTitle = nullptr;
    CustomLabel* m_pNoticeText = nullptr;
    CustomCheckBox* m_pNoticeCheck = nullptr;

    std::unique_ptr<QRenderManager> m_pBeforeRender;
    std::unique_ptr<QRenderManager> m_pAfterRender;
    unsigned m_nBeforeLength = 0;
    unsigned m_nAfterLength = 0;
    CustomSpinBox* m_pSpins[3] = {};
    long m_lCameraID = -1;
    std::unique_ptr<QDataProcessManager> m_pDataProcess;
    QWidget* m_pCovers[2] = {};
    bool m_bFullFrame = true;
    QRect m_rcROI;
    _VESK_WHITE_BALANCE_PARAM_* m_pRatios = nullptr;
    QTimer* m_pTimer = nullptr;
    int m_nWaitCount = 0;
};
