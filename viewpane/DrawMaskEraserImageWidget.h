#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLine>
#include <QPoint>
#include <QVector>

// A transparent label over the image view on which the user paints a mask
// with a square brush. While a button is held the stroke shows as a thick
// line; at the release it is stamped into a byte mask of the image's size
// (1 painted, 0 not) and into an overlay image, which the widget stretches
// over its whole area. Brush size and mask are in image pixels, mouse
// positions in widget pixels. GUI thread only.
class DrawMaskEraserImageWidget : public QLabel {
    Q_OBJECT

public:
    explicit DrawMaskEraserImageWidget(QWidget* parent);
    ~DrawMaskEraserImageWidget() override;

    // Sizes the mask and the overlay and clears both. A size whose pixel
    // count does not fit 32 bits, or whose buffers cannot be had, is
    // refused and the previous mask and overlay stay. Returns whether the
    // widget now has that size.
    bool SetImageSize(unsigned int width, unsigned int height);
    void ResetData();
    // Shows the non-zero bytes of a width x height mask in the trail colour;
    // a length other than the overlay's pixel count is ignored. Null data
    // leaves no overlay. The mask bytes are not changed.
    void SetImageData(unsigned char* data, int length);
    // The same from a picture of the overlay's size: pixels brighter than
    // grey 128 are taken as painted.
    void SetImageData(const QImage& picture);
    // The overlay becomes this picture and the mask takes its size, cleared.
    void ReplaceImage(const QImage& image);
    QImage GetImageInfo() const;
    bool IsTrailContainPixel(int x, int y) const;
    bool IsNull() const;

    void SetDrawRadius(int radius);
    int GetDrawRadius() const;
    void SetTrailColor(const QColor& color);
    void SetPressedTrailColor(const QColor& color);
    void SetEnableDrawTrail(bool enable);

    void DrawPointToTrail(const QPoint& widgetPos);
    // Stamps from `to` toward `from`, `to` included, `from` not.
    void HandleIntervalPointLine(const QPoint& from, const QPoint& to);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A cleared mask of width x height bytes in the buffer (kept when large
    // enough); false, with nothing changed, when it cannot be had.
    bool PrepareMask(unsigned int width, unsigned int height);

    bool m_bMousePressed = false;
    bool m_bEnableDrawTrail = false;
    QImage m_image;
    unsigned char* m_pMaskData = nullptr;
    unsigned int m_nMaskDataLen = 0;
    unsigned int m_nImageWidth = 0;
    unsigned int m_nImageHeight = 0;
    int m_nDrawRadius = 20;
    QColor m_colorTrail { 255, 0, 0, 100 };
    QColor m_colorPressedTrail { 255, 0, 0, 255 };
    QPoint m_pointLast;
    QVector<QLine> m_vecTrailLines;
};
