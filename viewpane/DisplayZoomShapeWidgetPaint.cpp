// The image view's painting: the paint and resize events, the count of
// the shapes that fit the device, and the shape layer composed over the
// frame.

#include "DisplayZoomShapeWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QtMath>

#include <algorithm>

// Painting.

void DisplayZoomShapeWidget::MeasureShapes(const ShapeSnapshot& shapes, int w, int h)
{
    // Both tallies restart here, so they describe the latest measure and not a running total.
    m_nLastPaintedShapes = 0;
    m_nLastSkippedShapes = 0;
    int ignored = 0;
    // ToDevicePixel wants somewhere to put the converted value. Here its success is the whole
    // answer, so the results land in one throwaway int.
    const auto fits = [&ignored](double v) { return ToDevicePixel(v, ignored); };
    const auto count = [this](bool drawable) {
        if (drawable) {
            ++m_nLastPaintedShapes;
        } else {
            ++m_nLastSkippedShapes;
        }
    };
    for (const auto& group : shapes.strings) {
        for (const StringShape& s : group) {
            // Texts in image coordinates are tested as they stand. The others are fractions of the
            // device and are scaled first: dX 0.5 on a device 800 wide is tested as 400.
            count(s.bImageCoordinate ? fits(s.dX) && fits(s.dY) : fits(w * s.dX) && fits(h * s.dY));
        }
    }
    for (const auto* map : { &shapes.points, &shapes.pointCloud }) {
        for (const auto& group : *map) {
            for (const PointShape& p : group) {
                count(fits(w * p.dX) && fits(h * p.dY));
            }
        }
    }
    for (const auto& group : shapes.lines) {
        for (const LineShape& l : group) {
            count(fits(w * l.dX1) && fits(h * l.dY1) && fits(w * l.dX2) && fits(h * l.dY2));
        }
    }
    for (const auto& group : shapes.circles) {
        for (const CircleShape& c : group) {
            // The radius is a fraction of the width in both directions, as in DrawCircles, so a
            // circle stays round on a device that is not square.
            count(fits(w * c.dCenterX) && fits(h * c.dCenterY) && fits(static_cast<double>(w) * c.fRadius));
        }
    }
    for (const auto& group : shapes.arrayCircles) {
        for (const CircleArrayShape& c : group) {
            count(fits(w * c.dCenterX) && fits(h * c.dCenterY) && fits(static_cast<double>(w) * c.fRadius));
        }
    }
    QRect pixels;
    for (const auto& group : shapes.rects) {
        for (const RectShape& r : group) {
            count(UnnormalizeRectChecked(QRectF(r.dX, r.dY, r.dWidth, r.dHeight), w, h, pixels));
        }
    }
    for (const auto& group : shapes.arrayRects) {
        for (const RectArrayShape& r : group) {
            count(fits(w * r.dX) && fits(h * r.dY) && fits(w * r.dWidth) && fits(h * r.dHeight));
        }
    }
    for (const auto& group : shapes.polygons) {
        for (const PolygonShape& p : group) {
            // One vertex out of range spoils the whole polygon, because DrawPolygons then drops it
            // rather than paint it with a corner missing.
            bool drawable = true;
            for (const QPointF& v : p.vecPoints) {
                drawable = drawable && fits(w * v.x()) && fits(h * v.y());
            }
            count(drawable);
        }
    }
    for (const auto& group : shapes.annuluses) {
        for (const AnnulusShape& a : group) {
            count(fits(w * a.dCenterX) && fits(h * a.dCenterY)
                && fits(static_cast<double>(w) * a.fInnerRadius)
                && fits(static_cast<double>(w) * a.fOuterRadius));
        }
    }
}

// Tries the cheapest route first. In image mode the base class shows the picture alone; otherwise
// the composed frame is blitted if there is one. Failing that, the base class paints the frame and
// the shapes follow, from the cached layer or one by one through DrawAll.
void DisplayZoomShapeWidget::paintEvent(QPaintEvent* event)
{
    KeepOpaquePaint();
    if (m_bPaintImageMode) {
        DisplayQImage::paintEvent(event);
        return;
    }
    if (m_bShapeLayerEnabled && PaintComposedFrame()) {
        return;
    }
    DisplayQImage::paintEvent(event);
    bool painted = false;
    if (m_bShapeLayerEnabled) {
        // This painter must be gone before DrawAll runs, because DrawAll opens its own and a paint
        // device takes one active painter at a time.
        QPainter painter(this);
        painted = PaintShapeLayer(painter);
    }
    if (!painted) {
        DrawAll();
    }
}

void DisplayZoomShapeWidget::KeepOpaquePaint()
{
    bool opaque = false;
    {
        // The lock covers the reading of the image's properties and is released before the
        // painting below.
        std::lock_guard<std::mutex> lock(m_mutexImage);
        opaque = !m_bPaintImageMode && !m_image.isNull() && !m_image.hasAlphaChannel();
    }
    // The frame covers the whole label, so under an opaque one the
    // background Qt would paint first is never seen. The attribute takes
    // effect from the next paint: when this one was spared the background
    // but the frame no longer covers it, the paint fills it as Qt would.
    if (testAttribute(Qt::WA_OpaquePaintEvent) && !opaque) {
        QPainter painter(this);
        painter.fillRect(rect(), palette().brush(backgroundRole()));
    }
    if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque) {
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    }
}

// Switching the layer off frees its images at once, and later paints go through DrawAll. The
// update shows the change without waiting for a new frame.
void DisplayZoomShapeWidget::SetShapeLayerEnabled(bool enabled)
{
    m_bShapeLayerEnabled = enabled;
    if (!enabled) {
        DropShapeLayer();
    }
    update();
}

// A false result means nothing was drawn on the widget, so paintEvent can start again with the
// plain route. The widget's painter is opened only after the last failing exit.
bool DisplayZoomShapeWidget::PaintComposedFrame()
{
    // Frames are replaced whole, never changed in place, so a shallow copy
    // can be drawn from outside the lock.
    QImage frame;
    {
        std::lock_guard<std::mutex> lock(m_mutexImage);
        frame = m_image;
    }
    if (frame.isNull() || frame.hasAlphaChannel()) {
        m_imageComposed = QImage();
        m_nComposedFrameKey = 0;
        return false;
    }
    // A live camera's frame is painted once: composing it first would only
    // add a copy. A frame painted again (an expose, a resize, a shape
    // change, a tooltip) is composed once with the shapes and then blitted.
    const qint64 key = frame.cacheKey();
    // The first paint of a frame stops here and remembers its key. If frame 7 follows frame 6, the
    // keys differ and the plain route is taken; a second paint of frame 7 gets past this test and
    // is composed.
    if (key != m_nLastFrameKey) {
        m_nLastFrameKey = key;
        m_imageComposed = QImage();
        m_nComposedFrameKey = 0;
        return false;
    }
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    const qreal ratio = devicePixelRatioF();
    // The product is taken in double because it could overflow an int. A widget of 1000 by 500 at
    // ratio 2 needs 2,000,000 device pixels.
    const double pixels = static_cast<double>(w) * h * ratio * ratio;
    if (iw < 1 || ih < 1 || w <= 0 || h <= 0 || pixels > static_cast<double>(kMaxShapeLayerPixels)
        || m_pSharedPainter != nullptr) {
        m_imageComposed = QImage();
        return false;
    }
    // A layer that still matches is reused, so a new frame under unchanged shapes costs no shape
    // painting.
    if (!ShapeLayerCurrent(w, h, iw, ih, ratio)) {
        RenderShapeLayer(w, h, iw, ih, ratio);
    }
    if (m_shapeLayer.image.isNull()) {
        return false;
    }
    const QSize device = m_shapeLayer.image.size();
    // The composition is stale when the size, the frame or the layer differs. The layer is
    // compared by its render count, which spares a look at its pixels.
    if (m_imageComposed.size() != device || m_nComposedFrameKey != key
        || m_nComposedLayer != m_nShapeLayerRenders) {
        // The buffer is kept while the size holds, as the frame is opaque and is drawn over the
        // old content. RGB32 has no alpha, so the final blit need not blend.
        if (m_imageComposed.size() != device) {
            m_imageComposed = QImage(device, QImage::Format_RGB32);
            if (m_imageComposed.isNull()) {
                return false;
            }
        }
        // The ratio has to be set before the painter opens, since the painter takes its coordinate
        // system from the device at that moment.
        m_imageComposed.setDevicePixelRatio(ratio);
        QPainter composer(&m_imageComposed);
        // As the label draws it, over the same rectangle.
        composer.drawImage(
            QRectF(0, 0, width(), height()), frame, QRectF(0, 0, frame.width(), frame.height()));
        // Parts are in device pixels and the painter works in logical units, so the target is
        // divided by the ratio while the source is not. At ratio 2 a part at (32, 16) sized 64 by
        // 16 goes to (16, 8) sized 32 by 8.
        for (const QRect& part : m_shapeLayer.parts) {
            const QRectF target(
                part.x() / ratio, part.y() / ratio, part.width() / ratio, part.height() / ratio);
            composer.drawImage(target, m_shapeLayer.image, QRectF(part));
        }
        composer.end();
        // The keys are recorded once the composition is finished, so they never describe a
        // half-made one.
        m_nComposedFrameKey = key;
        m_nComposedLayer = m_nShapeLayerRenders;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_imageComposed);
    return true;
}

// Drops the composition along with the layer it was made from. The recorded sizes and fonts may
// stay, because a missing snapshot is enough for ShapeLayerCurrent to answer false.
void DisplayZoomShapeWidget::DropShapeLayer()
{
    m_imageComposed = QImage();
    m_nComposedFrameKey = 0;
    // The snapshot gives its share back under the lock, so the layer is
    // never dropped while holding it.
    m_shapeLayer.shapes.reset();
    m_shapeLayer.image = QImage();
    m_shapeLayer.parts.clear();
}

// Blends the cached layer over a frame that is already on the painter's device. False means
// nothing was drawn and paintEvent falls back to DrawAll.
bool DisplayZoomShapeWidget::PaintShapeLayer(QPainter& painter)
{
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    const qreal ratio = devicePixelRatioF();
    const double pixels = static_cast<double>(w) * h * ratio * ratio;
    if (iw < 1 || ih < 1 || w <= 0 || h <= 0 || pixels > static_cast<double>(kMaxShapeLayerPixels)
        || m_pSharedPainter != nullptr) {
        // A layer that cannot be used at this size is freed rather than kept for later.
        DropShapeLayer();
        return false;
    }
    if (!ShapeLayerCurrent(w, h, iw, ih, ratio)) {
        RenderShapeLayer(w, h, iw, ih, ratio);
    }
    if (m_shapeLayer.image.isNull()) {
        return false;
    }
    for (const QRect& part : m_shapeLayer.parts) {
        const QRectF target(part.x() / ratio, part.y() / ratio, part.width() / ratio, part.height() / ratio);
        painter.drawImage(target, m_shapeLayer.image, QRectF(part));
    }
    return true;
}

// The layer is current when neither the conditions it was rendered under nor the shapes have
// changed. The cheap comparisons come first and the shape lock is taken only when they pass.
bool DisplayZoomShapeWidget::ShapeLayerCurrent(int w, int h, int iw, int ih, qreal ratio)
{
    const ShapeLayer& layer = m_shapeLayer;
    if (!layer.shapes || layer.image.isNull() || layer.widgetSize != QSize(w, h) || layer.pixelRatio != ratio
        || layer.dpiX != logicalDpiX() || layer.dpiY != logicalDpiY() || layer.imageWidth != iw
        || layer.imageHeight != ih || layer.fitRatio != m_fFitRatio || layer.fitMode != m_bFitMode
        || layer.paletteKey != palette().cacheKey() || !(layer.font == font())) {
        return false;
    }
    const ShapeSnapshot& shapes = *layer.shapes;
    std::lock_guard<std::mutex> lock(m_mutexShape);
    // The maps are shared copy on write. While the snapshot holds its share, a change to a live
    // map detaches it, so comparing the shares reveals an edit without comparing a single shape.
    return m_mapStrings.isSharedWith(shapes.strings) && m_mapPoints.isSharedWith(shapes.points)
        && m_mapPointCloud.isSharedWith(shapes.pointCloud) && m_mapLines.isSharedWith(shapes.lines)
        && m_mapCircles.isSharedWith(shapes.circles) && m_mapArrayCircles.isSharedWith(shapes.arrayCircles)
        && m_mapRects.isSharedWith(shapes.rects) && m_mapArrayRects.isSharedWith(shapes.arrayRects)
        && m_mapPolygons.isSharedWith(shapes.polygons) && m_mapAnnuluses.isSharedWith(shapes.annuluses);
}

namespace {

// The rectangles of a premultiplied image that hold anything, as runs of
// non-empty tiles merged across and down; blitting only these spares the
// blend of the empty rest.
QVector<QRect> paintedParts(const QImage& image)
{
    constexpr int tile = 16;
    const int w = image.width();
    const int h = image.height();
    // Rounded up so that a partial tile at the right edge counts: a width of 40 gives 3 columns,
    // the last one 8 pixels wide.
    const int columns = (w + tile - 1) / tile;
    QVector<QRect> parts;
    QVector<QRect> open; // the last band's runs, still growing down
    QVector<char> used(columns);
    for (int top = 0; top < h; top += tile) {
        const int bottom = std::min(top + tile, h);
        std::fill(used.begin(), used.end(), 0);
        for (int y = top; y < bottom; ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int c = 0; c < columns; ++c) {
                // A column already known to hold something is not scanned again on the band's
                // later rows.
                if (used[c]) {
                    continue;
                }
                const int end = std::min((c + 1) * tile, w);
                for (int x = c * tile; x < end; ++x) {
                    // In a premultiplied format a fully transparent pixel has zero colour too, so
                    // one comparison of the whole word finds the empty ones.
                    if (line[x] != 0) {
                        used[c] = 1;
                        break;
                    }
                }
            }
        }
        QVector<QRect> band;
        for (int c = 0; c < columns;) {
            if (!used[c]) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns && used[c]) {
                ++c;
            }
            // The right end is cut at the image's edge. With a width of 40, columns 1 and 2 give a
            // run from 16 with width min(48, 40) - 16 = 24.
            band.append(QRect(first * tile, top, std::min(c * tile, w) - first * tile, bottom - top));
        }
        QVector<QRect> next;
        for (QRect run : band) {
            for (int i = 0; i < open.size(); ++i) {
                // A run continues one from the band above only when both its ends match, so the
                // result stays a set of plain rectangles that do not overlap. Two bands with the
                // same run become one rectangle 32 high.
                if (open[i].left() == run.left() && open[i].right() == run.right()) {
                    run.setTop(open[i].top());
                    open.remove(i);
                    break;
                }
            }
            next.append(run);
        }
        // Runs still in the old list found no continuation in this band and are finished.
        parts += open;
        open = next;
    }
    // Runs that reach the bottom edge have no later band to close them.
    parts += open;
    return parts;
}

} // namespace

void DisplayZoomShapeWidget::RenderShapeLayer(int w, int h, int iw, int ih, qreal ratio)
{
    // Counted before anything can fail, so a composition made from the previous layer no longer
    // matches.
    ++m_nShapeLayerRenders;
    auto shapes = std::make_unique<ShapeSnapshot>(TakeShapeSnapshot());
    m_shapeLayer.shapes = std::move(shapes);
    ShapeLayer& layer = m_shapeLayer;
    // Rounded up so that a fractional size loses no edge: 101 at ratio 1.25 is 126.25 and becomes
    // 127.
    const QSize device(qCeil(w * ratio), qCeil(h * ratio));
    if (layer.image.size() != device || layer.image.format() != QImage::Format_ARGB32_Premultiplied) {
        layer.image = QImage(device, QImage::Format_ARGB32_Premultiplied);
    }
    layer.parts.clear();
    if (layer.image.isNull()) {
        // Without a snapshot the layer does not pass for current, so the next paint tries the
        // allocation again.
        layer.shapes.reset();
        return;
    }
    // A reused buffer still holds the previous shapes.
    layer.image.fill(Qt::transparent);
    layer.image.setDevicePixelRatio(ratio);
    // Texts given in points come out at the widget's resolution.
    layer.image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    // Converts dots per inch to dots per metre: 96 / 0.0254 is about 3779.5 and rounds to 3780.
    layer.image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    // These fields are what ShapeLayerCurrent compares. A new setting that affects how shapes look
    // has to be recorded here and compared there, or a stale layer stays on screen.
    layer.widgetSize = QSize(w, h);
    layer.pixelRatio = ratio;
    layer.dpiX = logicalDpiX();
    layer.dpiY = logicalDpiY();
    layer.imageWidth = iw;
    layer.imageHeight = ih;
    layer.fitRatio = m_fFitRatio;
    layer.fitMode = m_bFitMode;
    layer.font = font();
    layer.paletteKey = palette().cacheKey();

    // DrawStrings appends to this list while painting, so it is emptied first. When the layer is
    // reused the list stays valid with it.
    m_lstTipRects.clear();
    MeasureShapes(*layer.shapes, w, h);
    QPainter painter;
    if (!painter.begin(&layer.image)) {
        DropShapeLayer();
        return;
    }
    // What a painter opened on the widget starts from.
    const QPalette& colours = palette();
    painter.setPen(QPen(colours.brush(foregroundRole()), 1));
    painter.setBackground(colours.brush(backgroundRole()));
    painter.setFont(QFont(font(), this));
    PaintShapes(*layer.shapes, painter);
    painter.end();
    // Scanned after the painter has ended, when its drawing is complete in the image.
    layer.parts = paintedParts(layer.image);
}

void DisplayZoomShapeWidget::resizeEvent(QResizeEvent* event)
{
    DisplayQImage::resizeEvent(event);
    m_nWidgetWidth = event->size().width();
    m_nWidgetHeight = event->size().height();
}
