#pragma once

#include <skinkit/CustomWidget.h>

class CustomLabel;
class CustomLineWidget;
class CustomPushButton;
class InterSharpnessWidget;
class QLocalTask;
class QTimer;
struct _FRAME_BUF_INFO_;

// The translucent panel in the top right corner of a camera view's preview
// that tells what a running recording or continuous capture does: a
// blinking red dot and the elapsed time while video is recorded, the number
// of pictures saved while images are captured and, expanded, the save
// queue's usage, processed and dropped frames. Below it the sharpness gauge
// that the view's toolbar switches.
//
// The view places it and tells it when recording or capture starts and
// stops; the panel only reads its source: the camera task of its camera
// identifier, or the local-file task of a local-file view (identifiers
// below -1). The -1 view's panel never reads anything.
//
// GUI thread only: the timers tick there and the task statistics are read
// from there.
class VeskRecordingTipWidget : public CustomWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static constexpr int kCollapsedHeight = 36;
    static constexpr int kExpandedHeight = 150;
    static constexpr int kGaugeHeight = 64;
    static constexpr int kClockMs = 1000;
    static constexpr int kBlinkMs = 500;
    static constexpr int kBufferMs = 300;
    // Left edge of the gauge's ring: centred under the information, to the
    // right without it.
    static constexpr int kGaugeCentred = 74;
    static constexpr int kGaugeAside = 128;

    // Throws std::bad_alloc when its parts cannot be made.
    VeskRecordingTipWidget(QWidget* parent, long cameraId);
    ~VeskRecordingTipWidget() override;

    // isRecord: video (true) or continuous capture (false).
    void SetRecordState(bool isRecord, bool start);
    void SetLocalTaskHandle(QLocalTask* task) { m_pLocalTask = task; }
    void ChangedOpenSharpness();
    bool IsSharpnessOpen() const { return m_bSharpnessOpen; }
    // The view shows the panel again only while this holds.
    bool IsNeedShow() const;
    void RefreshText();

    // ---- what the panel shows, for the view's tests and screenshots ----
    bool isExpanded() const { return m_bExpanded; }
    QString elapsedText() const;
    QString pictureCountText() const;
    QString bufferUsageText() const;
    QString processedText() const;
    QString droppedText() const;
    bool isDotShown() const;
    bool isRecordHeader() const;
    bool isInfoPartShown() const;
    InterSharpnessWidget* sharpnessWidget() const { return m_pSharpnessWidget; }
    CustomPushButton* expandButton() const { return m_pExpandBtn; }
    QTimer* clockTimer() const { return m_pClockTimer; }
    QTimer* blinkTimer() const { return m_pBlinkTimer; }
    QTimer* bufferTimer() const { return m_pBufferTimer; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void OnTimerOut();
    void OnImgTimerOut();
    void OnBufInfoTimerOut();
    void OnExpandBtn();

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitSignals();
    bool InitLayout();
    void Release();
    void SetRecordMode(bool record);
    void SetBufferVisible(bool visible);
    void ResetBufferInfo();
    void SetRecordImg(bool shown);
    void placeGauge(int left);
    int infoHeight() const { return m_bExpanded ? kExpandedHeight : kCollapsedHeight; }
    int gaugeHeight() const { return m_bSharpnessOpen ? kGaugeHeight : 0; }
    // Whether the source of the clock is running; false also when the
    // view, task or camera task is missing (the tick is then skipped).
    bool sourceRunning() const;
    // The source's save queue and picture count; false without a source.
    bool readSource(_FRAME_BUF_INFO_& info, unsigned& captured) const;

    const long m_lCameraID;
    bool m_bExpanded = false;
    bool m_bImgShow = false;
    bool m_bSharpnessOpen = false;
    int m_nHours = 0;
    int m_nMinutes = 0;
    int m_nSeconds = 0;
    QLocalTask* m_pLocalTask = nullptr; // not owned

    QTimer* m_pClockTimer = nullptr;
    QTimer* m_pBlinkTimer = nullptr;
    QTimer* m_pBufferTimer = nullptr;
    CustomLabel* m_pRecordImg = nullptr;
    CustomLabel* m_pRecordTime = nullptr;
    CustomLabel* m_pSpacer = nullptr;
    CustomLabel* m_pImgCount = nullptr;
    CustomLabel* m_pPicturesLabel = nullptr;
    CustomPushButton* m_pExpandBtn = nullptr;
    CustomLineWidget* m_pSeparator = nullptr;
    CustomLabel* m_pBufferUsageLabel = nullptr;
    CustomLabel* m_pBufferUsage = nullptr;
    CustomLabel* m_pProcessedLabel = nullptr;
    CustomLabel* m_pProcessed = nullptr;
    CustomLabel* m_pDroppedLabel = nullptr;
    CustomLabel* m_pDropped = nullptr;
    CustomWidget* m_pRecordPart = nullptr;
    InterSharpnessWidget* m_pSharpnessWidget = nullptr;
};
