#pragma once

#include "IVeskListen.h"

#include <pixora/Pixora.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>
#include <QWindow>

#include <memory>

class CustomDrawRectDialog;
class CustomLineWidget;
class CustomMainWindow;
class CustomPushButton;
class IVeskViewCrossLine;
class QCameraBasicTask;
class QCameraTask;
class QRenderManager;
class QTimer;
struct _DRAW_MODE_CHANGE_INFO_;

// The image area of one camera view. The render engine draws the frames into
// the native window of a child widget, the display surface; the preview
// places that surface, chooses the part of the frame that is visible and
// hands it to the camera task (or, without one, to the render manager it was
// given), and paints only what lies around and behind the surface.
//
// The camera identifier decides the kind: 0 and above a camera, reached
// through the task registry; -1 the empty view; below -1 a view without a
// camera task (a local file, a tool's preview).
//
// GUI thread only. The frame-size callback (FrameSizeChanged) and
// SetRawVideoSize may be called on other threads: they only emit
// SigFrameSizeChanged, whose connection is then queued.
class QPreviewWidget : public QWidget, public IVeskListen {
    Q_OBJECT
public:
    static constexpr int kZoomSteps = 284;
    static constexpr unsigned kActualSizeIndex = 189;

    QPreviewWidget(long lCameraID, QWidget* parent);
    ~QPreviewWidget() override;

    QWidget* displayWidget() const { return m_pDisplayWidget; }
    WId GetDisplayWnd();
    void SetDisplayUpdatesEnabled(bool b);
    void SetRawVideoSize(int nWidth, int nHeight);
    void DeliverRenderManagerHandle(QRenderManager* p) { m_pRenderManager = p; }

    void OnCameraOpen();
    void OnStartRender();
    void OnCloseRender();
    void OnRenderDisplay(bool b);

    void OnDisplayZoomIn();
    void OnDisplayZoomOut();
    void OnDisplayZoomToFit(bool bEmit);
    void OnDisplayResume();
    void OnDisplayZoomToFitByRotate();
    void SetZoomActionBySubPrev(int nDelta, const QPointF& pt);
    void doWheelEvent(const QPoint& pos, int nDelta);

    void GetDisplayRect(tagZQRectF& rcVideo, tagZQRectF& rcDisplay) const;
    void UpdateRectVideoShow(tagZQRectF* p);
    void GenerateZoomInfo();
    QRect curIamgeRect() const;
    bool GetPtLocateInRawVideo(QPoint pt, int& x, int& y);
    // Ends a region drawing (the view's "Finish" and "Cancel").
    void DrawRectFinish(bool bAccepted);
    // Turns the histogram region with a quarter turn of the view.
    void OnRotate(bool bLeft);
    // Keeps the shown region dialogs (and the button bar) over the surface
    // after the window moved.
    void DoMainWindowMove();
    void setIsRenderImage(bool b) { m_bRenderImage = b; }

    QPixmap getCutDisplayImage(const QPixmap& p);
    QImage getCutDisplayImage(const QImage& p);
    void crateNoVideoImg(bool bBig);

    void notify(int nEvent, void* pData) override;

signals:
    void SigMousePos(QPoint qPoint);
    void SigHistogramROIChanged(QRect qRect);
    void SigUpdateVideoDisplay();
    void SigZoomInfo(const QString& strInfo);
    void SigFrameSizeChanged(int, int);
    void SigResizeEvent();
    void SigSetDisplayRect();
    void SigCalcDrawRectViewInfo(bool bIsZoom, bool bIsHistogramROI);

public slots:
    void onHistogramROIVisibleChange(bool bVis, bool bHistShow);
    void OnTimerUpdateShowVideo();
    void moveROIButtons();
    void OnTimerUpdatePixelInfo();
    void OnSetDisplayRect();
    void OnDrawRectWheel(const QPoint& oPoint, int nDelta);
    void OnDrawRectChanged();
    void OnDrawRectFinish();
    void OnDrawRectCancel();
    void OnCalcDrawRectViewInfo(bool bIsZoom, bool bDrawHistogramROI);
    void OnFrameSizeChanged(int nWidth, int nHeight);

public:
    // A rectangle of the frame's orientation as the screen shows it with the
    // task's turn (a view without camera task is never turned).
    static tagZQRectF screenOrientation(const tagZQRectF& rc, const QCameraTask* task);
    // A value rounded down to a multiple of the increment (an increment of 0
    // or less counts as 1).
    static qint64 AdaptiveValueByInc(qint64 nValue, qint64 nInc);

private slots:
    void onButtonClicked();

protected:
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The surface's window laid bare again (a pop-up over it gone).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend struct QPreviewWidgetTestHook;

    // How the camera task shows the frame; a view without camera task is
    // never turned.
    enum Rotation { NotRotated, HalfTurn, QuarterClockwise, QuarterCounterClockwise };

    // The task of the camera identifier, held for the length of one call
    // (a disconnect on another thread cannot free it meanwhile).
    struct TaskRef {
        std::shared_ptr<QCameraBasicTask> basic;
        std::shared_ptr<QCameraTask> camera;
    };
    TaskRef findTask() const;

    bool InitWidget();
    bool InitCtrls();
    bool InitSignals();
    bool InitLayout();

    void BuildZoomRates();
    void GetZoomInfoByRate(float fRate);
    void ZoomIn(QPointF p);
    void ZoomOut(QPointF p);
    void GenerateDisplayRect(QPointF p);
    void ChangeDisplayRect();
    void ReportDisplayRectFailure(unsigned code, const QString& source);
    void DragStep(const QPointF& pos);

    void GetPointInWnd(QPoint p, QPointF& out) const;
    void GetPointInVideo(QPointF p, QPointF& out) const;
    static Rotation rotationOf(const QCameraTask* task);
    Rotation currentRotation() const;
    void ChangeRotateVideoRect();
    void RecoverRotateVideoRect();
    tagZQRectF getRotateVideoRect(const tagZQRectF& rc) const;
    static tagZQRectF toScreen(const tagZQRectF& rc, Rotation rotation);
    static tagZQRectF fromScreen(const tagZQRectF& rc, Rotation rotation);
    static void CheckDisplayRectValue(float* value);
    bool hasFrameGeometry() const;

    IVeskViewCrossLine* viewCrossLine() const;
    bool isInDrawMode() const;
    // Whether the pixel timer samples the pointer while it is over the view.
    bool SamplesPointer() const;
    bool isDrawRectDlgVisible() const;
    bool isHistogramRectDlgVisible() const;
    void OnROIRaise();
    bool InitRegionCtrls();
    bool InitRegionSignals();
    void initROIDrawRectInfo(bool bDraw);
    void initAOIDrawRectInfo(bool bDraw);
    void setCurDrawRect();
    void OnDrawModeChanged(const _DRAW_MODE_CHANGE_INFO_* info);
    void writeBackDrawRect();
    void sendDrawEvent(bool bAccepted, int nRequest);
    void innerGetPtLocateInRawVideo(QPoint pt, int& x, int& y);

    void paintPlaceholder(QPainter& painter, const QRect& area);
    void paintNoVideo(QPainter& painter, const QRect& area);
    static QRect placeholderBox(int width, int height);
    bool isBigNoVideoLayout(bool withFullScreenMode) const;

    bool m_bRenderDisplay = true;
    bool m_bRenderImage = false;
    bool m_bRendering = false;
    bool m_bRenderStarted = false;
    bool m_bLeftPressed = false;
    bool m_bCtrlPressed = false;
    bool m_bResized = false;
    bool m_bZoomToFit = false;
    bool m_bMouseIn = false;
    int m_nShowWidth = 0;
    int m_nShowHeight = 0;
    int m_nVideoWidth = 0;
    int m_nVideoHeight = 0;
    unsigned m_nZoomIndex = kActualSizeIndex;
    long m_lCameraID;
    QPoint m_ptLastDrag;
    QPoint m_ptZoomAnchor;
    QTimer* m_pPixelInfoTimer = nullptr;
    QWidget* m_pDisplayWidget = nullptr;
    // The surface's native window, watched for exposure.
    QPointer<QWindow> m_pSurfaceWindow;
    QSize m_szWidget { -1, -1 };
    // Which skin's placeholder the view shows (see VeskPreviewBackground),
    // taken when it is made and at each skin change; 0 for none.
    quintptr m_nBackgroundSource = 0;
    QPixmap m_pixNoVideo;
    float m_fZoomRate[kZoomSteps];
    tagZQRectF m_rcVideo { 0.0f, 1.0f, 0.0f, 1.0f };
    tagZQRectF m_rcDisplay { 0.0f, 1.0f, 0.0f, 1.0f };
    // The region-drawing dialogs (windows of their own over the surface) and
    // the button bar under a drawn rectangle; all owned as children.
    CustomDrawRectDialog* m_pDrawRectDlg = nullptr;
    CustomDrawRectDialog* m_pHistogramRectDlg = nullptr;
    QRenderManager* m_pRenderManager = nullptr; // not owned
    CustomMainWindow* m_pROIToolWidget = nullptr;
    CustomLineWidget* m_pROISeparator = nullptr;
    CustomPushButton* m_pBtnCenter = nullptr;
    CustomPushButton* m_pBtnCancel = nullptr;
    CustomPushButton* m_pBtnFinish = nullptr;

    // The placeholder scaled to the last preview size and its soft frame,
    // so that a repaint of an unchanged empty view scales and strokes nothing.
    // Only this copy is kept: the whole picture is asked for again when the
    // size or the skin changes.
    QImage m_imgBackgroundScaled;
    QSize m_szBackgroundScaled;
    quintptr m_nBackgroundKey = 0;
    struct SoftFrame {
        struct Strip {
            QPoint at;
            QImage image;
        };
        QSize size;
        QColor colour;
        QVector<Strip> strips;
    };
    SoftFrame m_softFrame;
    void buildSoftFrame(const QColor& colour);
};

// A frame point after a turn of the frame by the angle (90 a left turn, 270
// a right one, 180 a half turn), in a frame of the new width and height.
QPoint restore_(const QPoint& p, const unsigned& width, const unsigned& height, const unsigned& angle);

// The camera task's frame-size callback: reports the size to the preview in
// pUser, unless that preview is gone. Any thread.
void FrameSizeChanged(int nWidth, int nHeight, void* pUser);
