#pragma once

#include <QImage>
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QRect>

#include <atomic>
#include <mutex>

// The bottom of the image widget chain: a label that shows one image
// stretched over its own rectangle and zooms and pans by changing its own
// geometry inside its parent (the viewport, which clips it). Zoom steps come
// from a ratio list, shared by every view unless a view is given its own.
//
// Threads: everything runs on the GUI thread except SetImage and GetImage,
// which any thread may call; a SetImage from another thread stores the image
// at once and hands the repaint and the refit to the GUI thread.
class DisplayQImage : public QLabel {
    Q_OBJECT

public:
    explicit DisplayQImage(QWidget* parent);
    ~DisplayQImage() override;

    void SetImage(const QImage& image);
    QImage GetImage();
    void GetImageSize(int* width, int* height) const;
    // Shapes are painted into the held image from now on and the label paints
    // nothing; the mode has no way back.
    void SetPaintImageMode(const QImage& image);

    void ZoomIn();
    void ZoomOut();
    // One step about the anchor (fx, fy), the fractions of the label's width
    // and height that stay in place.
    void ZoomImage(float fx, float fy, bool zoomIn);
    void ZoomFit();
    void ZoomRawSize();
    float GetCurrentZoomRatio() const;
    void GetZoomIndex(int& index) const;
    void SetZoomIndex(int index);
    bool IsZoomInMax() const;
    bool IsZoomOutMin() const;
    // Clamps an index that lies outside the list back into it, and then says
    // the zoom is not available.
    bool IsZoomAvailable();
    int GetFitSizeIndex(float ratio) const;
    QList<float>* GetRatioLst() const;
    // The caller keeps the list; the view never frees it.
    void SetZoomAloneRatioLst(QList<float>* list);
    // Rebuilds the active list from min to max; a minimum that is not a
    // positive normal float, a maximum that is not positive or a value that
    // is not finite leaves the list as it is.
    void SetZoomRange(float min, float max);
    void SetZoomable(bool zoomable);

    void SetDragImageAvailable(bool available);
    bool GetDragImageEnableState() const;
    void SetDragImageForceState(bool state);
    void GetGeometry(QRect& rect) const;
    void SetGeometry(QRect rect);

signals:
    void SigZoomRatioChanged();
    void SigPositionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

    // Sets the label's rectangle for ratio r at (x, y); sizes below one pixel
    // become one.
    void ApplyZoomGeometry(int x, int y, int imageWidth, int imageHeight, float ratio);
    bool ReadImageSize(int& width, int& height);
    void RefitOnGuiThread(bool sizeChanged);

    static QList<float> m_listRatioList;

    // m_image, m_nImageWidth and m_nImageHeight wherever a writer or reader
    // may be on another thread. A std::mutex rather than a QMutex: a contended QMutex
    // hands over inside Qt, where the race checker cannot see it.
    mutable std::mutex m_mutexImage;
    int m_nZoomIndex = 0;
    QList<float>* m_pAloneRatioLst = nullptr;
    bool m_bZoomable = true;
    bool m_bDragImageAvailable = true;
    bool m_bDragImageForceState = true;
    bool m_bLeftButtonPressed = false;
    QPoint m_pointPressGlobal;
    QPoint m_pointPressLabelPos;
    int m_nImageWidth = -1;
    int m_nImageHeight = -1;
    float m_fFitRatio = 0.0f;
    bool m_bFitMode = false;
    // Also read by shape-store calls on other threads.
    std::atomic<bool> m_bPaintImageMode { false };
    QImage m_image;
};
