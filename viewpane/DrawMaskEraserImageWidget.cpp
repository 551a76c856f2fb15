/*
 * Turns mouse strokes into two parallel records, a byte mask that can be queried and a coloured
 * overlay that is shown. A press stamps one square at once, moves only collect segments, and the
 * release replays them through HandleIntervalPointLine and DrawPointToTrail, which write both
 * records. Until then paintEvent shows the pending segments as lines beneath the overlay.
 * SetImageSize or ReplaceImage must give the widget a size before stamps have any effect. The
 * SetImageData overloads change the overlay alone, so the two records can differ.
 */
#include "DrawMaskEraserImageWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstring>
#include <limits>
#include <new>

namespace {

const QColor kTransparent(0, 0, 0, 0);

QPoint rounded(const QMouseEvent* event)
{
    return QPoint(qRound(event->localPos().x()), qRound(event->localPos().y()));
}

} // namespace

DrawMaskEraserImageWidget::DrawMaskEraserImageWidget(QWidget* parent)
    : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // With tracking on, moves arrive with no button held too, which is why mouseMoveEvent checks
    // m_bMousePressed.
    setAttribute(Qt::WA_MouseTracking);
}

DrawMaskEraserImageWidget::~DrawMaskEraserImageWidget()
{
    delete[] m_pMaskData;
}

// The product is taken in 64 bits: 70000 x 70000 is 4.9 billion and is refused instead of
// wrapping. The buffer only grows, so m_nMaskDataLen is its capacity and may exceed the current
// pixel count.
bool DrawMaskEraserImageWidget::PrepareMask(unsigned int width, unsigned int height)
{
    const quint64 count = static_cast<quint64>(width) * height;
    if (count > std::numeric_limits<unsigned int>::max()) {
        return false;
    }
    if (count > m_nMaskDataLen) {
        // Allocated before the old buffer is freed, so a failure leaves the old mask usable.
        unsigned char* buffer = new (std::nothrow) unsigned char[count];
        if (buffer == nullptr) {
            return false;
        }
        delete[] m_pMaskData;
        m_pMaskData = buffer;
        m_nMaskDataLen = static_cast<unsigned int>(count);
    }
    if (count > 0) {
        std::memset(m_pMaskData, 0, count);
    }
    return true;
}

bool DrawMaskEraserImageWidget::SetImageSize(unsigned int width, unsigned int height)
{
    // An unchanged size returns before either buffer is touched, so painted marks stay; ResetData
    // is the call that clears them.
    if (width == m_nImageWidth && height == m_nImageHeight) {
        return true;
    }
    // The overlay first: QImage refuses what it cannot hold (a null image),
    // and nothing may change before both buffers are had.
    QImage overlay;
    if (width > 0 && height > 0) {
        // Qt counts an image's bytes in int in many places, and allocation
        // succeeds lazily far beyond what the machine holds: an overlay is
        // kept below 2 GiB.
        if (static_cast<quint64>(width) * height * 4
            > static_cast<quint64>(std::numeric_limits<int>::max())) {
            return false;
        }
        overlay = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
        if (overlay.isNull()) {
            return false;
        }
        // A new QImage has uninitialised pixels, so it must be filled before it is shown.
        overlay.fill(kTransparent);
    }
    if (!PrepareMask(width, height)) {
        return false;
    }
    m_nImageWidth = width;
    m_nImageHeight = height;
    m_image = overlay;
    update();
    return true;
}

void DrawMaskEraserImageWidget::ResetData()
{
    if (m_pMaskData != nullptr) {
        std::memset(m_pMaskData, 0, m_nMaskDataLen);
    }
    // The overlay can be null or differ in size from the mask, so the loops cover only what both
    // have; a null overlay has width 0 and is skipped.
    const int w = std::min(static_cast<quint64>(m_nImageWidth), static_cast<quint64>(m_image.width()));
    const int h = std::min(static_cast<quint64>(m_nImageHeight), static_cast<quint64>(m_image.height()));
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            m_image.setPixelColor(i, j, kTransparent);
        }
    }
    update();
}

void DrawMaskEraserImageWidget::SetImageData(unsigned char* data, int length)
{
    if (data == nullptr) {
        m_image = QImage();
        update();
        return;
    }
    const int w = m_image.width();
    const int h = m_image.height();
    if (length < 0 || static_cast<qint64>(length) != static_cast<qint64>(w) * h) {
        return;
    }
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            m_image.setPixelColor(
                i, j, data[i + static_cast<qint64>(j) * w] != 0 ? m_colorTrail : kTransparent);
        }
    }
    update();
}

void DrawMaskEraserImageWidget::SetImageData(const QImage& picture)
{
    if (picture.isNull()) {
        m_image = QImage();
        update();
        return;
    }
    if (picture.width() != m_image.width() || picture.height() != m_image.height()) {
        return;
    }
    for (int j = 0; j < picture.height(); ++j) {
        for (int i = 0; i < picture.width(); ++i) {
            const QRgb p = picture.pixel(i, j);
            // The weights add up to 32, so a grey g scores 32 * g and the limit is met from 129 on
            // (4128), not at 128 (4096). Pure green scores 4080 and counts as unpainted. Alpha
            // plays no part.
            const bool painted = 11 * qRed(p) + 16 * qGreen(p) + 5 * qBlue(p) >= 4128;
            m_image.setPixelColor(i, j, painted ? m_colorTrail : kTransparent);
        }
    }
    update();
}

void DrawMaskEraserImageWidget::ReplaceImage(const QImage& image)
{
    const unsigned int width = image.isNull() ? 0u : static_cast<unsigned int>(image.width());
    const unsigned int height = image.isNull() ? 0u : static_cast<unsigned int>(image.height());
    // The mask follows the new size, so no stamp or look-up indexes past
    // the buffer; without a buffer for it the widget holds no size.
    if (PrepareMask(width, height)) {
        m_nImageWidth = width;
        m_nImageHeight = height;
    } else {
        // With a size of 0, stamping, look-ups and paintEvent all return early.
        m_nImageWidth = 0;
        m_nImageHeight = 0;
    }
    // Stamps write the trail colour with its alpha; the overlay keeps one.
    m_image = image.isNull() || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32);
    update();
}

QImage DrawMaskEraserImageWidget::GetImageInfo() const
{
    return m_image.copy();
}

// Answers from the mask, not the overlay, so marks shown by SetImageData are not reported.
bool DrawMaskEraserImageWidget::IsTrailContainPixel(int x, int y) const
{
    if (x < 0 || y < 0 || static_cast<unsigned int>(x) >= m_nImageWidth
        || static_cast<unsigned int>(y) >= m_nImageHeight || m_pMaskData == nullptr) {
        return false;
    }
    const quint64 index = static_cast<quint64>(x) + static_cast<quint64>(y) * m_nImageWidth;
    return index < m_nMaskDataLen && m_pMaskData[index] == 1;
}

bool DrawMaskEraserImageWidget::IsNull() const
{
    return m_image.isNull();
}

void DrawMaskEraserImageWidget::SetDrawRadius(int radius)
{
    m_nDrawRadius = radius;
}

int DrawMaskEraserImageWidget::GetDrawRadius() const
{
    return m_nDrawRadius;
}

void DrawMaskEraserImageWidget::SetTrailColor(const QColor& color)
{
    m_colorTrail = color;
}

void DrawMaskEraserImageWidget::SetPressedTrailColor(const QColor& color)
{
    m_colorPressedTrail = color;
}

void DrawMaskEraserImageWidget::SetEnableDrawTrail(bool enable)
{
    m_bEnableDrawTrail = enable;
}

void DrawMaskEraserImageWidget::DrawPointToTrail(const QPoint& widgetPos)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0 || m_nImageWidth == 0 || m_nImageHeight == 0 || m_pMaskData == nullptr) {
        return;
    }
    // Scales from widget to image pixels: x = 100 in a widget 400 wide over an image 800 wide
    // gives cx = 200. The position at the far edge gives cx equal to the image width, which is let
    // through because the square still reaches inside.
    const qint64 cx = static_cast<qint64>(
        static_cast<float>(static_cast<double>(widgetPos.x()) / w) * static_cast<float>(m_nImageWidth));
    const qint64 cy = static_cast<qint64>(
        static_cast<float>(static_cast<double>(widgetPos.y()) / h) * static_cast<float>(m_nImageHeight));
    if (cx < 0 || cy < 0 || cx > m_nImageWidth || cy > m_nImageHeight) {
        return;
    }
    // Only the part of the square inside the image; a negative radius
    // stamps nothing.
    const qint64 half = m_nDrawRadius / 2;
    // The value set as radius is nearer the side of the square: 20 gives half = 10 and a square of
    // 21 pixels, 1 gives a single pixel.
    const qint64 x0 = std::max<qint64>(cx - half, 0);
    const qint64 x1 = std::min<qint64>(cx + half, static_cast<qint64>(m_nImageWidth) - 1);
    const qint64 y0 = std::max<qint64>(cy - half, 0);
    const qint64 y1 = std::min<qint64>(cy + half, static_cast<qint64>(m_nImageHeight) - 1);
    for (qint64 i = x0; i <= x1; ++i) {
        for (qint64 j = y0; j <= y1; ++j) {
            const quint64 index = static_cast<quint64>(i) + static_cast<quint64>(j) * m_nImageWidth;
            if (index >= m_nMaskDataLen) {
                continue;
            }
            m_pMaskData[index] = 1;
            // The overlay may be null or smaller than the mask; the mask byte is set either way.
            if (m_image.valid(static_cast<int>(i), static_cast<int>(j))) {
                m_image.setPixelColor(static_cast<int>(i), static_cast<int>(j), m_colorTrail);
            }
        }
    }
}

void DrawMaskEraserImageWidget::HandleIntervalPointLine(const QPoint& from, const QPoint& to)
{
    if (to.x() < 0 || to.y() < 0) {
        return;
    }
    // 64-bit: the ends are the caller's ints.
    const qint64 dx = static_cast<qint64>(from.x()) - to.x();
    const qint64 dy = static_cast<qint64>(from.y()) - to.y();
    if (dx == 0 && std::abs(dy) <= 1) {
        return;
    }
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    const qint64 ax = std::abs(dx);
    const qint64 ay = std::abs(dy);
    // Steps one pixel at a time along the longer axis, so the stamps leave no gaps in widget
    // pixels. From (0, 0) to (4, 2) it stamps (4, 2), (3, 1), (2, 1) and (1, 0). The early return
    // above rules out a division by zero.
    if (ay < ax) {
        for (qint64 i = 0; i < ax; ++i) {
            DrawPointToTrail(QPoint(static_cast<int>(to.x() + i * sx),
                static_cast<int>(static_cast<double>(i) * static_cast<double>(dy) / ax + to.y())));
        }
    } else {
        for (qint64 i = 0; i < ay; ++i) {
            DrawPointToTrail(
                QPoint(static_cast<int>(static_cast<double>(i) * static_cast<double>(dx) / ay + to.x()),
                    static_cast<int>(to.y() + i * sy)));
        }
    }
}

void DrawMaskEraserImageWidget::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (!m_bEnableDrawTrail) {
        return;
    }
    m_bMousePressed = true;
    const QPoint q = rounded(event);
    DrawPointToTrail(q);
    m_pointLast = q;
}

void DrawMaskEraserImageWidget::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    if (!m_bEnableDrawTrail || m_pMaskData == nullptr || !m_bMousePressed) {
        return;
    }
    const QPoint q = rounded(event);
    m_vecTrailLines.append(QLine(m_pointLast, q));
    m_pointLast = q;
    update();
}

void DrawMaskEraserImageWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (!m_bEnableDrawTrail) {
        return;
    }
    m_bMousePressed = false;
    // Each segment leaves out its starting point, which the press or the segment before it has
    // covered. Positions are scaled by the widget's size at the release, not at the time of the
    // move.
    for (const QLine& segment : m_vecTrailLines) {
        HandleIntervalPointLine(segment.p1(), segment.p2());
    }
    m_vecTrailLines.clear();
    update();
}

void DrawMaskEraserImageWidget::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (m_nImageWidth == 0) {
        return;
    }
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double factor = w > 0 ? static_cast<double>(w) / m_nImageWidth : 1.0;
    QPen pen(m_colorPressedTrail);
    const double penWidth = m_nDrawRadius * factor;
    pen.setWidth(penWidth > 0 ? static_cast<int>(std::min(penWidth, 4096.0)) : 0);
    painter.setPen(pen);
    painter.drawLines(m_vecTrailLines);
    painter.drawImage(QRect(0, 0, w, h), m_image, QRect(0, 0, m_image.width(), m_image.height()));
}
