/*
 * Holds an image and shows it stretched over the label's own rectangle, so that zooming and
 * panning are nothing but geometry changes inside the parent. A new image is stored under
 * m_mutexImage; the repaint and, for a changed size, the refit follow on the GUI thread. The zoom
 * calls pick a ratio, either a step of the active ratio list or the exact fit ratio, read the
 * image size under the lock and set the geometry after releasing it. Wheel events end in a zoom
 * step, drags in a move of the label.
 */
#include "DisplayQImage.h"

#include <basekit/VeskRaceCheck.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>

#include <cfloat>
#include <cmath>

QList<float> DisplayQImage::m_listRatioList;

namespace {

// Truncation toward zero of a float geometry value. A ratio list of the
// caller's may hold very large ratios; what lies beyond what a widget can
// take is clamped instead of overflowing the int.
int truncGeometry(float v)
{
    // 2^30 is exact as a float, while the largest int would round up to 2^31 and make the cast
    // itself overflow.
    constexpr float limit = 1073741824.0f; // 2^30
    // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= limit) {
        return static_cast<int>(limit);
    }
    if (v <= -limit) {
        return -static_cast<int>(limit);
    }
    return static_cast<int>(v);
}

} // namespace

DisplayQImage::DisplayQImage(QWidget* parent)
    : QLabel(parent)
{
    setScaledContents(true);
    // The shared list is filled by a view built while it is empty. Entry i is 0.02 times 1.15 to
    // the power i + 1, from 0.023 up to about 355; entry 27, about 1.0013, lies nearest to 1 and
    // is the starting index.
    if (m_listRatioList.isEmpty()) {
        float v = 0.02f;
        for (int i = 0; i < 70; ++i) {
            v = v * 1.15f;
            m_listRatioList.append(v);
        }
    }
    m_nZoomIndex = GetFitSizeIndex(1.0f);
}

DisplayQImage::~DisplayQImage() = default;

void DisplayQImage::SetImage(const QImage& image)
{
    bool sizeChanged = false;
    {
        std::lock_guard<std::mutex> lock(m_mutexImage);
        // The stored size starts at -1 by -1, so the first image counts as a size change, even a
        // null one of 0 by 0.
        sizeChanged = image.width() != m_nImageWidth || image.height() != m_nImageHeight;
        m_nImageWidth = image.width();
        m_nImageHeight = image.height();
        m_image = image;
    }
    // The lock has ended by now because the refit reaches ReadImageSize, which takes the same
    // mutex, and one thread cannot lock a std::mutex twice.
    if (QThread::currentThread() == thread()) {
        RefitOnGuiThread(sizeChanged);
    } else {
        QMetaObject::invokeMethod(this,
            VeskRaceCheck::posted([this, sizeChanged]() { RefitOnGuiThread(sizeChanged); }),
            Qt::QueuedConnection);
    }
}

void DisplayQImage::RefitOnGuiThread(bool sizeChanged)
{
    update();
    // Frames of an unchanged size keep the current zoom and position.
    if (sizeChanged) {
        ZoomFit();
    }
}

QImage DisplayQImage::GetImage()
{
    std::lock_guard<std::mutex> lock(m_mutexImage);
    return m_image;
}

void DisplayQImage::GetImageSize(int* width, int* height) const
{
    if (width == nullptr || height == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutexImage);
    *width = m_nImageWidth;
    *height = m_nImageHeight;
}

void DisplayQImage::SetPaintImageMode(const QImage& image)
{
    std::lock_guard<std::mutex> lock(m_mutexImage);
    m_bPaintImageMode = true;
    m_nImageWidth = image.width();
    m_nImageHeight = image.height();
    m_image = image;
    // The label paints nothing from now on: Qt must paint what lies under
    // it again, which a view spared while it showed an opaque frame.
    if (QThread::currentThread() == thread()) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    } else {
        QMetaObject::invokeMethod(this,
            VeskRaceCheck::posted([this]() { setAttribute(Qt::WA_OpaquePaintEvent, false); }),
            Qt::QueuedConnection);
    }
}

void DisplayQImage::ZoomIn()
{
    ZoomImage(0.5f, 0.5f, true);
}

void DisplayQImage::ZoomOut()
{
    ZoomImage(0.5f, 0.5f, false);
}

bool DisplayQImage::ReadImageSize(int& width, int& height)
{
    // Width and height are read as a pair, and the lock is gone before the caller sets a geometry,
    // whose events may run handlers that take it again. A false result keeps ZoomFit from dividing
    // by zero.
    std::lock_guard<std::mutex> lock(m_mutexImage);
    width = m_nImageWidth;
    height = m_nImageHeight;
    return width >= 1 && height >= 1;
}

void DisplayQImage::ApplyZoomGeometry(int x, int y, int imageWidth, int imageHeight, float ratio)
{
    const float productW = static_cast<float>(imageWidth) * ratio;
    const float productH = static_cast<float>(imageHeight) * ratio;
    const int w = productW > 1.0f ? truncGeometry(productW) : 1;
    const int h = productH > 1.0f ? truncGeometry(productH) : 1;
    setGeometry(x, y, w, h);
}

void DisplayQImage::ZoomImage(float fx, float fy, bool zoomIn)
{
    const int index = m_nZoomIndex;
    const QRect rect = geometry();
    // The step counts from the list index, also when leaving fit mode: a fit at 0.5 stands at
    // entry 22 of the default list, about 0.498, and zooming in from there goes to about 0.573.
    m_bFitMode = false;
    m_nZoomIndex = zoomIn ? index + 1 : index - 1;
    emit SigZoomRatioChanged();
    if (!IsZoomAvailable()) {
        m_nZoomIndex = index;
        return;
    }
    int imageWidth = 0;
    int imageHeight = 0;
    if (!ReadImageSize(imageWidth, imageHeight)) {
        return;
    }
    const float r = GetRatioLst()->at(m_nZoomIndex);
    // The anchor takes its share of the size change: a label growing from 200 to 300 pixels with
    // fx 0.5 moves 50 pixels left, with fx 0 it keeps its left edge.
    const int x = rect.x()
        + truncGeometry((static_cast<float>(rect.width()) - static_cast<float>(imageWidth) * r) * fx);
    const int y = rect.y()
        + truncGeometry((static_cast<float>(rect.height()) - static_cast<float>(imageHeight) * r) * fy);
    ApplyZoomGeometry(x, y, imageWidth, imageHeight, r);
}

void DisplayQImage::ZoomFit()
{
    QWidget* parent = parentWidget();
    if (parent == nullptr) {
        return;
    }
    m_bFitMode = true;
    const int pw = parent->width();
    const int ph = parent->height();
    int imageWidth = 0;
    int imageHeight = 0;
    if (!ReadImageSize(imageWidth, imageHeight)) {
        return;
    }
    // The smaller ratio lets the whole image fit: 1600 by 800 in a parent of 800 by 600 gives
    // min(0.5, 0.75) = 0.5, so 800 by 400 with 100 pixels free above and below. The exact ratio is
    // used for the geometry; the index is only the nearest step for later zooming.
    m_fFitRatio = std::min(static_cast<float>(pw) / static_cast<float>(imageWidth),
        static_cast<float>(ph) / static_cast<float>(imageHeight));
    m_nZoomIndex = GetFitSizeIndex(m_fFitRatio);
    if (!IsZoomAvailable()) {
        return;
    }
    const float r = m_fFitRatio;
    const int x = truncGeometry((static_cast<float>(pw) - static_cast<float>(imageWidth) * r) * 0.5f);
    const int y = truncGeometry((static_cast<float>(ph) - static_cast<float>(imageHeight) * r) * 0.5f);
    ApplyZoomGeometry(x, y, imageWidth, imageHeight, r);
    emit SigZoomRatioChanged();
}

void DisplayQImage::ZoomRawSize()
{
    QWidget* parent = parentWidget();
    if (parent == nullptr) {
        return;
    }
    m_bFitMode = false;
    const int pw = parent->width();
    const int ph = parent->height();
    int imageWidth = 0;
    int imageHeight = 0;
    if (!ReadImageSize(imageWidth, imageHeight)) {
        return;
    }
    // Raw size is the step nearest to 1, not 1 itself: with the default list an image 1000 pixels
    // wide is shown 1001 wide.
    m_nZoomIndex = GetFitSizeIndex(1.0f);
    if (!IsZoomAvailable()) {
        return;
    }
    const float r = GetRatioLst()->at(m_nZoomIndex);
    const int x = truncGeometry((static_cast<float>(pw) - static_cast<float>(imageWidth) * r) * 0.5f);
    const int y = truncGeometry((static_cast<float>(ph) - static_cast<float>(imageHeight) * r) * 0.5f);
    ApplyZoomGeometry(x, y, imageWidth, imageHeight, r);
    emit SigZoomRatioChanged();
}

float DisplayQImage::GetCurrentZoomRatio() const
{
    if (m_bFitMode) {
        return m_fFitRatio;
    }
    const QList<float>* list = GetRatioLst();
    if (m_nZoomIndex >= 0 && m_nZoomIndex < list->count()) {
        return list->at(m_nZoomIndex);
    }
    return 0.0f;
}

void DisplayQImage::GetZoomIndex(int& index) const
{
    index = m_nZoomIndex;
}

void DisplayQImage::SetZoomIndex(int index)
{
    if (index >= 0 && index < GetRatioLst()->count()) {
        // Only the step is stored; geometry stays as it is and no signal is sent.
        m_bFitMode = false;
        m_nZoomIndex = index;
    }
}

bool DisplayQImage::IsZoomInMax() const
{
    return m_nZoomIndex == GetRatioLst()->count() - 1;
}

bool DisplayQImage::IsZoomOutMin() const
{
    return m_nZoomIndex == 0;
}

bool DisplayQImage::IsZoomAvailable()
{
    const int count = GetRatioLst()->count();
    if (m_nZoomIndex >= 0 && m_nZoomIndex < count) {
        return true;
    }
    if (m_nZoomIndex < 0) {
        m_nZoomIndex = 0;
    } else {
        m_nZoomIndex = count - 1;
    }
    return false;
}

int DisplayQImage::GetFitSizeIndex(float ratio) const
{
    const QList<float>* list = GetRatioLst();
    // Of two equally near steps the lower index wins. An empty list or a NaN ratio leaves -1,
    // which IsZoomAvailable reports as not available.
    int best = -1;
    float bestDiff = 2147483648.0f;
    for (int i = 0; i < list->count(); ++i) {
        const float d = std::fabs(list->at(i) - ratio);
        if (d < bestDiff) {
            bestDiff = d;
            best = i;
        }
    }
    return best;
}

QList<float>* DisplayQImage::GetRatioLst() const
{
    return m_pAloneRatioLst != nullptr ? m_pAloneRatioLst : &m_listRatioList;
}

void DisplayQImage::SetZoomAloneRatioLst(QList<float>* list)
{
    // The caller's list is overwritten with the shared steps. That copy is implicitly shared, so a
    // later SetZoomRange on this view detaches it and leaves the shared list alone.
    if (list != nullptr && !list->isSharedWith(m_listRatioList)) {
        *list = m_listRatioList;
    }
    m_pAloneRatioLst = list;
}

void DisplayQImage::SetZoomRange(float min, float max)
{
    // Each step multiplies by 1.15, so the loop below only ends for a
    // minimum that grows: zero, a negative or a subnormal value would never
    // reach the maximum and grow the list until memory runs out.
    if (!std::isfinite(min) || !std::isfinite(max) || min < FLT_MIN || max <= 0.0f) {
        return;
    }
    QList<float>* list = GetRatioLst();
    list->clear();
    float v = min;
    while (v < max) {
        list->append(v);
        v = static_cast<float>(static_cast<double>(v) * 1.15);
    }
    // The maximum closes the list even when it is off the 1.15 grid: 0.5 to 1 gives 0.5, 0.575,
    // 0.661, 0.760, 0.875 and 1. A minimum at or above the maximum leaves the maximum as the one
    // step.
    list->append(max);
}

void DisplayQImage::SetZoomable(bool zoomable)
{
    m_bZoomable = zoomable;
}

void DisplayQImage::SetDragImageAvailable(bool available)
{
    m_bDragImageAvailable = available;
}

bool DisplayQImage::GetDragImageEnableState() const
{
    return m_bDragImageAvailable;
}

void DisplayQImage::SetDragImageForceState(bool state)
{
    m_bDragImageForceState = state;
}

void DisplayQImage::GetGeometry(QRect& rect) const
{
    rect = geometry();
}

void DisplayQImage::SetGeometry(QRect rect)
{
    setGeometry(rect);
}

void DisplayQImage::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_bLeftButtonPressed = true;
        m_pointPressGlobal = event->globalPos();
        m_pointPressLabelPos = pos();
    }
}

void DisplayQImage::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    m_bLeftButtonPressed = false;
}

void DisplayQImage::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    if (m_bDragImageAvailable && m_bDragImageForceState && m_bLeftButtonPressed
        && QGuiApplication::overrideCursor() == nullptr) {
        // Global positions are needed because the label moves under the pointer; positions
        // relative to the label would shift with each move.
        move(m_pointPressLabelPos + (event->globalPos() - m_pointPressGlobal));
    }
}

void DisplayQImage::wheelEvent(QWheelEvent* event)
{
    // The base handler ignores the event, so it can also travel on to the parent.
    QWidget::wheelEvent(event);
    if (!m_bZoomable || width() <= 0 || height() <= 0) {
        return;
    }
    const QPointF position = event->position();
    const float fx = static_cast<float>(std::round(position.x())) / static_cast<float>(width());
    const float fy = static_cast<float>(std::round(position.y())) / static_cast<float>(height());
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    // One event is one step, however large its delta.
    if (delta > 0) {
        ZoomImage(fx, fy, true);
    } else if (delta < 0) {
        ZoomImage(fx, fy, false);
    }
}

void DisplayQImage::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    if (m_bPaintImageMode) {
        return;
    }
    // Held while drawing, so a SetImage on another thread waits until the frame is painted.
    std::lock_guard<std::mutex> lock(m_mutexImage);
    QPainter painter(this);
    painter.drawImage(
        QRectF(0, 0, width(), height()), m_image, QRectF(0, 0, m_image.width(), m_image.height()));
}

void DisplayQImage::moveEvent(QMoveEvent* event)
{
    QLabel::moveEvent(event);
    emit SigPositionChanged();
}
