// The preview's geometry: the zoom-rate table, fit, actual size, zoom about a
// point, panning, the rotation of the visible rectangle and the hand-over of
// the rectangles to the render side.
#include "QPreviewWidget.h"

#include "IVeskViewCrossLine.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QRenderManager.h"

#include <basekit/VeskClientStatus.h>

#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The smallest table entry. Rates at or below it are not looked up; GetZoomInfoByRate stores them
// in entry 0 instead.
constexpr float kSmallestRate = 0.0001f;
// Slack for matching a rate to a table entry. Entries lie 5 % apart, so near the bottom of the
// table the slack spans several steps: a rate of 0.0005 already matches entry 0, because 0.0005 <=
// 0.0001 + 0.0009.
constexpr float kRateTolerance = 0.0009f;
constexpr unsigned kLastIndex = QPreviewWidget::kZoomSteps - 1;

// Moves a range by d without leaving 0..1, keeping its length.
void shiftClamped(float& a, float& b, float d)
{
    // A shift that would pass an edge stops there: [0.1, 0.5] by -0.2 gives [0.0, 0.4], and [0.6,
    // 0.9] by 0.2 gives [0.7, 1.0]. The range must be no longer than 1.
    if (d < 0.0f) {
        if (a + d < 0.0f) {
            // b is worked out first because it needs the old a; the upper branch likewise reads
            // the old b before setting it to 1.
            b = b - a;
            a = 0.0f;
        } else {
            a += d;
            b += d;
        }
    } else if (b + d <= 1.0f) {
        a += d;
        b += d;
    } else {
        a = a + (1.0f - b);
        b = 1.0f;
    }
}

// How far a range moved from [a, b] to [a2, b2] by d lies beyond the frame.
float overshoot(float a, float b, float a2, float b2, float d)
{
    // The result is signed: positive past the upper edge, negative past the lower one. A range
    // that was inside counts just the part beyond, so [0.5, 0.9] by 0.2 gives 0.1. One already at
    // or past the edge counts the whole step, so dragging back yields the opposite sign and undoes
    // the gap.
    float o = 0.0f;
    if (b2 > 1.0f)
        o = b < 1.0f ? b2 - 1.0f : d;
    // Tested second, so the lower edge wins when both ends lie outside.
    if (a2 < 0.0f)
        o = a > 0.0f ? a2 : d;
    return o;
}

// A range longer than the whole frame is cut back to it about its middle.
void shortenToFrame(float& a, float& b)
{
    // [-0.1, 1.1] has an excess of 0.2 and becomes [0, 1]. Just the length is limited: [0.3, 1.5]
    // becomes [0.4, 1.4] and still reaches past the edge.
    const double excess = double(b - a) - 1.0;
    if (excess > 0.0) {
        b = float(b - excess / 2.0);
        a = float(a + excess / 2.0);
    }
}

} // namespace

void QPreviewWidget::BuildZoomRates()
{
    // The running value is kept in single precision and multiplied in
    // double; the two fixed entries do not reset it.
    float rate = kSmallestRate;
    for (int i = 0; i < kZoomSteps; ++i) {
        m_fZoomRate[i] = rate;
        // Each entry is 5 % above the one before: 0.0001, 0.000105, 0.00011025 and so on.
        rate = float(double(rate) * 1.05);
    }
    // Written after the loop, which would otherwise overwrite them. An exact 1.0 makes the shown
    // size equal the frame size, without the rounding left by repeated multiplication.
    m_fZoomRate[kActualSizeIndex] = 1.0f;
    m_fZoomRate[kLastIndex] = 100.0f;
}

void QPreviewWidget::CheckDisplayRectValue(float* value)
{
    // A null pointer is ignored. A NaN fails both comparisons below and stays as it is.
    if (!value)
        return;
    if (*value > 1.0f)
        *value = 1.0f;
    else if (*value < 0.0f)
        *value = 0.0f;
}

bool QPreviewWidget::hasFrameGeometry() const
{
    // The shown size is a divisor in GetPointInVideo and DragStep, so the callers check this
    // before they zoom or pan.
    return m_nVideoWidth > 0 && m_nVideoHeight > 0 && m_nShowWidth > 0 && m_nShowHeight > 0;
}

// ---- coordinates and rotation ----

void QPreviewWidget::GetPointInWnd(QPoint p, QPointF& out) const
{
    const int w = width();
    const int h = height();
    // A widget without an area gives the origin instead of a division by zero. Points outside the
    // widget are not clamped and give fractions below 0 or above 1.
    if (w <= 0 || h <= 0) {
        out = QPointF(0.0, 0.0);
        return;
    }
    out = QPointF(float(p.x()) / float(w), float(p.y()) / float(h));
}

void QPreviewWidget::GetPointInVideo(QPointF p, QPointF& out) const
{
    const int w = width();
    const int h = height();
    // Pixels from the picture's left edge, clamped below to the widget. With a width of 800, a
    // shown width of 1600, a picture starting at 0 and a visible part starting at 0.25, p.x = 0.5
    // gives 400 pixels, and 400 / 1600 + 0.25 = 0.5 of the frame. m_rcVideo has to be in screen
    // orientation here, and the shown size must not be zero.
    int px = int((p.x() - double(m_rcDisplay.fX1)) * w);
    int py = int((p.y() - double(m_rcDisplay.fY1)) * h);
    px = std::max(0, std::min(px, w));
    py = std::max(0, std::min(py, h));
    out = QPointF(
        float(px) / float(m_nShowWidth) + m_rcVideo.fX1, float(py) / float(m_nShowHeight) + m_rcVideo.fY1);
}

QPreviewWidget::Rotation QPreviewWidget::rotationOf(const QCameraTask* task)
{
    // No task, as with a local file, counts as unrotated.
    if (!task || task->IsMeetZoomCondition())
        return NotRotated;
    if (task->IsRotate180Degree())
        return HalfTurn;
    if (task->IsRotateRight90Degree())
        return QuarterClockwise;
    // The remaining case: whatever is neither a half turn nor a right turn is taken as a left
    // turn.
    return QuarterCounterClockwise;
}

QPreviewWidget::Rotation QPreviewWidget::currentRotation() const
{
    const TaskRef task = findTask();
    return rotationOf(task.camera.get());
}

tagZQRectF QPreviewWidget::toScreen(const tagZQRectF& rc, Rotation rotation)
{
    // Turns a rectangle from the frame's own axes to those of the screen. Each flipped pair also
    // swaps its ends, so the lower value stays first. The initialisers are positional: a quarter
    // turn comes back unchanged through fromScreen when the struct lists its fY pair before its fX
    // pair, so reordering its fields would break this.
    switch (rotation) {
    case HalfTurn:
        return { 1.0f - rc.fY2, 1.0f - rc.fY1, 1.0f - rc.fX2, 1.0f - rc.fX1 };
    case QuarterClockwise:
        // A clockwise turn puts the frame's left edge at the top: fX 0..0.25 with fY 0..0.5 lands
        // at vertical 0..0.25 and horizontal 0.5..1.
        return { rc.fX1, rc.fX2, 1.0f - rc.fY2, 1.0f - rc.fY1 };
    case QuarterCounterClockwise:
        return { 1.0f - rc.fX2, 1.0f - rc.fX1, rc.fY1, rc.fY2 };
    case NotRotated:
        break;
    }
    return rc;
}

tagZQRectF QPreviewWidget::fromScreen(const tagZQRectF& s, Rotation rotation)
{
    switch (rotation) {
    case HalfTurn:
        // A half turn is its own inverse; the quarter turns need the opposite formula.
        return toScreen(s, HalfTurn);
    case QuarterClockwise:
        return { 1.0f - s.fX2, 1.0f - s.fX1, s.fY1, s.fY2 };
    case QuarterCounterClockwise:
        return { s.fX1, s.fX2, 1.0f - s.fY2, 1.0f - s.fY1 };
    case NotRotated:
        break;
    }
    return s;
}

void QPreviewWidget::ChangeRotateVideoRect()
{
    // Works in place, so each call has to be paired with RecoverRotateVideoRect, and the rotation
    // must not change in between; otherwise the rectangle ends up in the wrong orientation.
    m_rcVideo = toScreen(m_rcVideo, currentRotation());
}

void QPreviewWidget::RecoverRotateVideoRect()
{
    m_rcVideo = fromScreen(m_rcVideo, currentRotation());
}

tagZQRectF QPreviewWidget::getRotateVideoRect(const tagZQRectF& rc) const
{
    return toScreen(rc, currentRotation());
}

void QPreviewWidget::OnDisplayZoomToFitByRotate()
{
    // Just the frame size changes here. The rectangles, shown size and zoom index keep their old
    // values until a fit is run.
    std::swap(m_nVideoWidth, m_nVideoHeight);
}

// ---- fit, rates, zoom steps ----

void QPreviewWidget::OnDisplayZoomToFit(bool bEmit)
{
    const int w = width();
    const int h = height();
    if (m_nVideoWidth <= 0 || m_nVideoHeight <= 0 || w <= 0 || h <= 0)
        return;
    m_rcDisplay = { 0.0f, 0.0f, 0.0f, 0.0f };
    m_rcVideo = { 0.0f, 1.0f, 0.0f, 1.0f };

    // Tries the full width first. For 1920x1080 in 800x600 this gives 800 * 1080 / 1920 = 450,
    // which fits, leaving margins of 75 above and below, so fY runs from 0.125 to 0.875. The
    // 64-bit product can't overflow, and the minimum of 1 keeps a very flat frame from vanishing.
    int shownH = int(std::max<qint64>(1, qint64(w) * m_nVideoHeight / m_nVideoWidth));
    int shownW;
    int mx;
    int my;
    if (h < shownH) {
        // Too tall at full width, so the height decides: 1920x1080 in 800x300 is shown 533 wide
        // with a left margin of 133.
        shownW = int(std::max<qint64>(1, qint64(m_nVideoWidth) * h / m_nVideoHeight));
        shownH = h;
        mx = std::abs(w - shownW) / 2;
        my = 0;
    } else {
        shownW = w;
        mx = 0;
        my = (h - shownH) / 2;
    }
    m_rcDisplay.fX1 = float(mx) / float(w);
    m_rcDisplay.fX2 = float(shownW) / float(w) + float(mx) / float(w);
    CheckDisplayRectValue(&m_rcDisplay.fX1);
    CheckDisplayRectValue(&m_rcDisplay.fX2);
    m_rcDisplay.fY1 = float(my) / float(h);
    m_rcDisplay.fY2 = float(shownH) / float(h) + float(my) / float(h);
    CheckDisplayRectValue(&m_rcDisplay.fY1);
    CheckDisplayRectValue(&m_rcDisplay.fY2);

    // Both rectangles are final here, but the shown size, zoom index and fit flag are not yet; a
    // directly connected slot still sees the old ones.
    if (bEmit)
        emit SigSetDisplayRect();

    m_nShowWidth = int(std::ceil((m_rcDisplay.fX2 - m_rcDisplay.fX1) * float(w)));
    m_nShowHeight = int(std::ceil((m_rcDisplay.fY2 - m_rcDisplay.fY1) * float(h)));
    // Aligns the index with the fitted rate, so that the next zoom step starts from what is on
    // screen. It relies on the shown width set just above.
    GetZoomInfoByRate(float(m_nShowWidth) / float(m_nVideoWidth));
    GenerateZoomInfo();
    // Makes the resize timer fit again instead of keeping the rate.
    m_bZoomToFit = true;
}

void QPreviewWidget::GetZoomInfoByRate(float fRate)
{
    // A NaN would also pass the next test and be stored in the table, so it is caught first.
    if (std::isnan(fRate)) {
        m_nZoomIndex = 0;
        return;
    }
    if (!(fRate > kSmallestRate)) {
        // The fitted rate becomes the smallest step.
        m_fZoomRate[0] = fRate;
        m_nZoomIndex = 0;
        return;
    }
    // Restores entry 0, which an earlier very small fit may have replaced.
    m_fZoomRate[0] = kSmallestRate;
    for (unsigned i = 0; i < kLastIndex - 1; ++i) {
        if (fRate <= m_fZoomRate[i] + kRateTolerance) {
            // Between two entries the lower one is taken, so zooming in goes up from there: with
            // neighbours 0.500 and 0.525, a rate of 0.510 selects 0.500. i - 1 can't wrap at i =
            // 0, because the rate is above entry 0 by then.
            m_nZoomIndex = fRate >= m_fZoomRate[i] - kRateTolerance ? i : i - 1;
            return;
        }
    }
    if (fRate < m_fZoomRate[kLastIndex - 1] - kRateTolerance)
        m_nZoomIndex = kLastIndex - 2;
    else if (fRate > 100.0f)
        m_nZoomIndex = kLastIndex;
}

void QPreviewWidget::ZoomIn(QPointF p)
{
    // At the last entry the index stays, but the rectangles are still recalculated about the new
    // anchor.
    m_nZoomIndex = std::min(m_nZoomIndex + 1, kLastIndex);
    GenerateDisplayRect(p);
}

void QPreviewWidget::ZoomOut(QPointF p)
{
    const float rate = m_fZoomRate[m_nZoomIndex];
    // Steps down just while the frame at the current rate overruns the widget on some axis. Once
    // it fits on both, zooming out does nothing, so the fitted view is the lower limit.
    if (int(float(m_nVideoWidth) * rate) > width() || int(float(m_nVideoHeight) * rate) > height()) {
        if (m_nZoomIndex > 0)
            --m_nZoomIndex;
        GenerateDisplayRect(p);
    }
}

void QPreviewWidget::GenerateDisplayRect(QPointF p)
{
    // The anchor's frame point comes from the old shown size.
    if (!hasFrameGeometry())
        return;
    const int w = width();
    const int h = height();
    // The anchor in widget pixels. p has to be the same point as a fraction of the widget, so
    // callers set m_ptZoomAnchor before passing p.
    const float ax = float(m_ptZoomAnchor.x());
    const float ay = float(m_ptZoomAnchor.y());

    const Rotation rotation = currentRotation();
    // The anchor and the widget are in screen axes, so the visible part is brought into them too.
    // This must come before GetPointInVideo, which reads m_rcVideo. The rotation is read once and
    // used again for the way back.
    m_rcVideo = toScreen(m_rcVideo, rotation);
    QPointF anchorInVideo;
    GetPointInVideo(p, anchorInVideo);
    const float vx = float(anchorInVideo.x());
    const float vy = float(anchorInVideo.y());

    const float rate = m_fZoomRate[m_nZoomIndex];
    const int shownW = int(std::ceil(float(m_nVideoWidth) * rate));
    const int shownH = int(std::ceil(float(m_nVideoHeight) * rate));
    if (shownH <= h && shownW <= w) {
        // Every rotation leaves the whole frame as it is.
        OnDisplayZoomToFit(false);
        return;
    }
    m_nShowWidth = shownW;
    m_nShowHeight = shownH;
    m_rcVideo = { 0.0f, 0.0f, 0.0f, 0.0f };
    m_rcDisplay = { 0.0f, 0.0f, 0.0f, 0.0f };

    if (shownW > w) {
        // Places the range so that the frame point vx stays under the anchor. With a width of 800,
        // a shown width of 1600, the anchor at 200 and vx = 0.3, it is 0.3 - 0.125 = 0.175 to 0.3
        // + 0.375 = 0.675.
        float left = float(vx - double(ax / float(shownW)));
        float right = float(double((float(w) - ax) / float(shownW)) + vx);
        if (left < 0.0f) {
            // Pushes the range back inside with its length kept: -0.075..0.425 becomes 0..0.5.
            right -= left;
            left = 0.0f;
        }
        if (right > 1.0f) {
            left -= right - 1.0f;
            right = 1.0f;
        }
        CheckDisplayRectValue(&right);
        CheckDisplayRectValue(&left);
        m_rcVideo.fX1 = left;
        m_rcVideo.fX2 = right;
    } else {
        m_rcVideo.fX1 = 0.0f;
        m_rcVideo.fX2 = 1.0f;
    }
    if (shownH > h) {
        float top = float(vy - double(ay / float(shownH)));
        float bottom = float(double((float(h) - ay) / float(shownH)) + vy);
        if (top < 0.0f) {
            bottom -= top;
            top = 0.0f;
        }
        if (bottom > 1.0f) {
            top -= bottom - 1.0f;
            bottom = 1.0f;
        }
        CheckDisplayRectValue(&top);
        CheckDisplayRectValue(&bottom);
        m_rcVideo.fY1 = top;
        m_rcVideo.fY2 = bottom;
    } else {
        m_rcVideo.fY1 = 0.0f;
        m_rcVideo.fY2 = 1.0f;
    }
    // Back to the frame's own axes, in which m_rcVideo is kept and handed to the render side.
    // m_rcDisplay below stays in screen axes and needs no turn.
    m_rcVideo = fromScreen(m_rcVideo, rotation);

    if (shownW > w && shownH > h) {
        m_rcDisplay = { 0.0f, 1.0f, 0.0f, 1.0f };
    } else if (shownW > w) {
        m_rcDisplay.fX1 = 0.0f;
        m_rcDisplay.fX2 = 1.0f;
        // Centres the picture on the axis with room to spare: 300 shown in 600 gives (1 - 0.5) *
        // 0.5 = 0.25 and, mirrored, 0.75.
        m_rcDisplay.fY1 = float((1.0 - double(float(shownH) / float(h))) * 0.5);
        CheckDisplayRectValue(&m_rcDisplay.fY1);
        m_rcDisplay.fY2 = 1.0f - m_rcDisplay.fY1;
        CheckDisplayRectValue(&m_rcDisplay.fY2);
    } else {
        m_rcDisplay.fY1 = 0.0f;
        m_rcDisplay.fY2 = 1.0f;
        m_rcDisplay.fX1 = float((1.0 - double(float(shownW) / float(w))) * 0.5);
        CheckDisplayRectValue(&m_rcDisplay.fX1);
        m_rcDisplay.fX2 = 1.0f - m_rcDisplay.fX1;
        CheckDisplayRectValue(&m_rcDisplay.fX2);
    }
    m_bZoomToFit = false;
}

void QPreviewWidget::OnDisplayZoomIn()
{
    if (!hasFrameGeometry())
        return;
    m_ptZoomAnchor = QPoint(width() / 2, height() / 2);
    ZoomIn(QPointF(0.5, 0.5));
    // Zooming by itself just changes members; this call moves the surface and passes the
    // rectangles on, so it has to follow the zoom step.
    OnSetDisplayRect();
    GenerateZoomInfo();
}

void QPreviewWidget::OnDisplayZoomOut()
{
    if (!hasFrameGeometry())
        return;
    m_ptZoomAnchor = QPoint(width() / 2, height() / 2);
    ZoomOut(QPointF(0.5, 0.5));
    OnSetDisplayRect();
    GenerateZoomInfo();
}

void QPreviewWidget::doWheelEvent(const QPoint& pos, int nDelta)
{
    if (!m_bRenderDisplay || !hasFrameGeometry())
        return;
    QPoint anchor = pos;
    if (IVeskViewCrossLine* cross = viewCrossLine()) {
        // A visible crosshair with zoom enabled replaces the mouse position as the anchor.
        if (cross->GetCrossEnableZoom() && cross->IsCrossVisible()) {
            if (cross->GetCrossIsImageCoor()) {
                // The stored point is relative to the display surface, which may be offset inside
                // this widget, hence the mapping.
                if (QLocalCfg* cfg = QLocalCfg::Instance())
                    anchor = m_pDisplayWidget->mapTo(this, cfg->GetCrossZoomPoint());
            } else {
                anchor = QPoint(
                    std::min(width() - 1, cross->GetCrossX()), std::min(height() - 1, cross->GetCrossY()));
            }
        }
    }
    m_ptZoomAnchor = anchor;
    QPointF p;
    GetPointInWnd(anchor, p);
    // A delta of zero zooms out, here and in SetZoomActionBySubPrev.
    if (nDelta > 0)
        ZoomIn(p);
    else
        ZoomOut(p);
    OnSetDisplayRect();
    GenerateZoomInfo();
}

void QPreviewWidget::SetZoomActionBySubPrev(int nDelta, const QPointF& pt)
{
    if (!hasFrameGeometry())
        return;
    // The fraction is rounded down to a pixel and turned back into a fraction, so both forms of
    // the anchor describe the same pixel.
    m_ptZoomAnchor = QPoint(int(float(width()) * float(pt.x())), int(float(height()) * float(pt.y())));
    QPointF p;
    GetPointInWnd(m_ptZoomAnchor, p);
    if (nDelta <= 0)
        ZoomOut(p);
    else
        ZoomIn(p);
    OnSetDisplayRect();
    GenerateZoomInfo();
}

void QPreviewWidget::OnDisplayResume()
{
    if (m_nVideoWidth <= 0 || m_nVideoHeight <= 0)
        return;
    const int w = width();
    const int h = height();
    // Set before the size is checked; if the frame turns out to fit, OnDisplayZoomToFit picks the
    // index again.
    m_nZoomIndex = kActualSizeIndex;
    m_nShowWidth = int(float(m_nVideoWidth) * 1.0f);
    m_nShowHeight = int(float(m_nVideoHeight) * 1.0f);
    if (m_nShowHeight > h) {
        m_rcVideo = { 0.0f, 0.0f, 0.0f, 0.0f };
        m_rcDisplay = { 0.0f, 0.0f, 0.0f, 0.0f };
        if (m_nShowWidth > w) {
            m_rcDisplay = { 0.0f, 1.0f, 0.0f, 1.0f };
            // Shows the middle of the frame: 800 of 1920 columns is 0.4167, so the visible part
            // runs from 0.2917 to 0.7083.
            m_rcVideo.fX1 = float((1.0 - double(float(w) / float(m_nShowWidth))) * 0.5);
            CheckDisplayRectValue(&m_rcVideo.fX1);
            m_rcVideo.fX2 = m_rcVideo.fX1 + float(w) / float(m_nShowWidth);
            CheckDisplayRectValue(&m_rcVideo.fX2);
        } else {
            m_rcDisplay.fY1 = 0.0f;
            m_rcDisplay.fY2 = 1.0f;
            m_rcDisplay.fX1 = float((1.0 - double(float(m_nShowWidth) / float(w))) * 0.5);
            CheckDisplayRectValue(&m_rcDisplay.fX1);
            m_rcDisplay.fX2 = 1.0f - m_rcDisplay.fX1;
            CheckDisplayRectValue(&m_rcDisplay.fX2);
            m_rcVideo.fX1 = 0.0f;
            m_rcVideo.fX2 = 1.0f;
        }
        const float f = float(h) / float(m_nShowHeight);
        m_rcVideo.fY1 = float((1.0 - double(f)) * 0.5);
        CheckDisplayRectValue(&m_rcVideo.fY1);
        m_rcVideo.fY2 = f + m_rcVideo.fY1;
        CheckDisplayRectValue(&m_rcVideo.fY2);
        m_bZoomToFit = false;
    } else if (m_nShowWidth > w) {
        m_rcVideo = { 0.0f, 0.0f, 0.0f, 0.0f };
        m_rcDisplay = { 0.0f, 0.0f, 0.0f, 0.0f };
        m_rcDisplay.fX2 = 1.0f;
        m_rcDisplay.fY1 = float((1.0 - double(float(m_nShowHeight) / float(h))) * 0.5);
        CheckDisplayRectValue(&m_rcDisplay.fY1);
        m_rcDisplay.fY2 = 1.0f - m_rcDisplay.fY1;
        CheckDisplayRectValue(&m_rcDisplay.fY2);
        const float g = float(w) / float(m_nShowWidth);
        m_rcVideo.fX1 = float((1.0 - double(g)) * 0.5);
        CheckDisplayRectValue(&m_rcVideo.fX1);
        m_rcVideo.fX2 = m_rcVideo.fX1 + g;
        CheckDisplayRectValue(&m_rcVideo.fX2);
        m_rcVideo.fY1 = 0.0f;
        m_rcVideo.fY2 = 1.0f;
        m_bZoomToFit = false;
    } else {
        // A small frame fills the preview rather than showing at 100 %.
        OnDisplayZoomToFit(false);
    }
    if (m_lCameraID >= 0) {
        const TaskRef task = findTask();
        if (task.camera && task.camera->IsNeedReverseXYAfterRotate()) {
            // The rectangle was built in screen axes. It is centred, so mirroring would not change
            // it, and exchanging the two axes is enough for a turned frame.
            std::swap(m_rcVideo.fY1, m_rcVideo.fX1);
            std::swap(m_rcVideo.fY2, m_rcVideo.fX2);
        }
    }
    OnSetDisplayRect();
    GenerateZoomInfo();
}

// ---- applying the rectangles ----

void QPreviewWidget::ChangeDisplayRect()
{
    update();
    if (!m_pDisplayWidget || m_lCameraID == -1 || !m_szWidget.isValid())
        return;
    const int lastW = m_szWidget.width();
    const int lastH = m_szWidget.height();
    // Just the size is taken from m_rcDisplay. The position is centred again, which also brings
    // back a surface that DragStep moved off its place.
    const int cw = int(std::ceil((m_rcDisplay.fX2 - m_rcDisplay.fX1) * float(lastW)));
    const int ch = int(std::ceil((m_rcDisplay.fY2 - m_rcDisplay.fY1) * float(lastH)));
    const QRect geometry((lastW - cw) / 2, (lastH - ch) / 2, cw, ch);
    if (geometry == m_pDisplayWidget->geometry())
        return; // nothing moved: the engine's picture stays valid
    m_pDisplayWidget->setGeometry(geometry);
    if (m_lCameraID >= 0) {
        const TaskRef task = findTask();
        if (task.camera && task.camera->IsRenderSucceed())
            task.camera->SetDisplayFrame();
    }
}

void QPreviewWidget::OnSetDisplayRect()
{
    ChangeDisplayRect();
    // The surface's own geometry places the picture: the engine always
    // fills the whole window.
    tagZQRectF destination { 0.0f, 1.0f, 0.0f, 1.0f };
    // The id selects the target: 0 and up is a camera task, below -1 the render manager's local
    // file, and -1 means there is no source.
    if (m_lCameraID >= 0) {
        const TaskRef task = findTask();
        if (task.camera && QFunction::Instance()) {
            const unsigned code = task.camera->SetMainDisplayRect(&m_rcVideo, &destination);
            if (code != 0)
                ReportDisplayRectFailure(code, task.basic->_GetCameraName());
        }
    } else if (m_lCameraID < -1 && m_pRenderManager) {
        const unsigned code = unsigned(m_pRenderManager->SetMainDisplayRect(&m_rcVideo, &destination));
        if (code != 0)
            ReportDisplayRectFailure(code, tr("local file"));
    }
    if (isInDrawMode())
        emit SigCalcDrawRectViewInfo(true, false);
    if (isHistogramRectDlgVisible())
        emit SigCalcDrawRectViewInfo(true, true);
}

void QPreviewWidget::ReportDisplayRectFailure(unsigned code, const QString& source)
{
    // Written to the debug log even when there is no QFunction instance to show a message.
    qCritical().noquote() << QStringLiteral("SetDisplayRect failed.0x%1").arg(code, 0, 16);
    QFunction* messages = QFunction::Instance();
    if (!messages)
        return;
    if (code == VESK_CLIENT_MISSING_OBJECT)
        messages->InsertMessageLog(MESSAGE_LOG_WARNING, source,
            tr("Please initialize the rendering library before setting the display region."));
    else
        messages->InsertMessageLog(MESSAGE_LOG_CRITICAL, source,
            tr("Setting display region failed.(ZQ_LastError: %1)").arg(static_cast<int>(code)));
}

void QPreviewWidget::GenerateZoomInfo()
{
    if (m_nShowHeight <= 0 || m_nShowWidth <= 0 || m_nVideoWidth <= 0)
        return;
    const float percent = float(m_nShowWidth) / float(m_nVideoWidth) * 100.0f;
    // The 0.05 is added before rounding to one decimal: 640 of 1920 is 33.33, which becomes 33.38
    // and reads 33.4.
    emit SigZoomInfo(QString::number(double(percent) + 0.05, 'f', 1));
    moveROIButtons();
}

// ---- resizing and frame sizes ----

void QPreviewWidget::OnTimerUpdateShowVideo()
{
    // Without a source the resize flag stays set, so the resize is handled once a source is there.
    if (m_lCameraID == -1 || !m_bResized)
        return;
    if (m_bZoomToFit) {
        OnDisplayZoomToFit(true);
    } else {
        // The frame point at the top-left corner stays there.
        m_ptZoomAnchor = QPoint(0, 0);
        GenerateDisplayRect(QPointF(0.0, 0.0));
        OnSetDisplayRect();
    }
    m_bResized = false;
}

void QPreviewWidget::OnFrameSizeChanged(int nWidth, int nHeight)
{
    if (m_lCameraID >= 0) {
        const TaskRef task = findTask();
        if (!task.camera)
            return;
        task.camera->ResetRotateDegree();
    }
    // Negative sizes become 0. The fit below then returns early and leaves the rectangles as they
    // were.
    nWidth = std::max(nWidth, 0);
    nHeight = std::max(nHeight, 0);
    if (isVisible() && nWidth == m_nVideoWidth && nHeight == m_nVideoHeight && hasFrameGeometry()) {
        // The same size again: the current zoom once more, about the centre.
        if (m_nZoomIndex == 0)
            return;
        // OnDisplayZoomIn raises the index again, so a step of 12 goes to 11 and back to 12 while
        // the rectangles are rebuilt and sent. Index 0 has no lower step and is left alone above.
        --m_nZoomIndex;
        OnDisplayZoomIn();
        return;
    }
    m_nVideoWidth = nWidth;
    m_nVideoHeight = nHeight;
    OnDisplayZoomToFit(true);
}

// ---- panning and pixel lookup ----

void QPreviewWidget::DragStep(const QPointF& pos)
{
    if (!hasFrameGeometry())
        return;
    const int x = int(std::lround(pos.x()));
    const int y = int(std::lround(pos.y()));
    // Movement as a fraction of the shown picture: from x = 500 to 420 at a shown width of 1600
    // gives 80 / 1600 = 0.05, so the visible part moves right.
    const float u = float(m_ptLastDrag.x() - x) / float(m_nShowWidth);
    const float v = float(m_ptLastDrag.y() - y) / float(m_nShowHeight);
    // Stored as the rounded position, so rounding errors do not add up over a drag, and before the
    // early return below, so a skipped step is not repeated later.
    m_ptLastDrag = QPoint(x, y);

    if (m_lCameraID != -1) {
        TaskRef task;
        if (m_lCameraID >= 0) {
            task = findTask();
            if (!task.camera)
                return;
        }
        const Rotation rotation = rotationOf(task.camera.get());
        // The visible part moves against the mouse, along the frame's own axes.
        float dh = u;
        float dv = v;
        switch (rotation) {
        case HalfTurn:
            dh = -u;
            dv = -v;
            break;
        case QuarterClockwise:
            // Follows from toScreen: after a clockwise turn the screen's vertical axis is the
            // frame's horizontal one, and its horizontal axis is the frame's vertical one
            // reversed.
            dh = v;
            dv = -u;
            break;
        case QuarterCounterClockwise:
            dh = -v;
            dv = u;
            break;
        case NotRotated:
            break;
        }
        // With one of these dialogs open, or a crosshair over an unrotated picture, the view stops
        // at the frame's edge. Otherwise it may go past it, and the surface moves to show the gap.
        bool clamped = isDrawRectDlgVisible() || isHistogramRectDlgVisible();
        if (!clamped && rotation == NotRotated) {
            const IVeskViewCrossLine* cross = viewCrossLine();
            clamped = cross && cross->IsCrossVisible();
        }
        if (clamped) {
            shiftClamped(m_rcVideo.fX1, m_rcVideo.fX2, dh);
            shiftClamped(m_rcVideo.fY1, m_rcVideo.fY2, dv);
        } else {
            const tagZQRectF before = m_rcVideo;
            m_rcVideo.fX1 += dh;
            m_rcVideo.fX2 += dh;
            m_rcVideo.fY1 += dv;
            m_rcVideo.fY2 += dv;
            const float oh = overshoot(before.fX1, before.fX2, m_rcVideo.fX1, m_rcVideo.fX2, dh);
            const float ov = overshoot(before.fY1, before.fY2, m_rcVideo.fY1, m_rcVideo.fY2, dv);
            const float sw = float(m_nShowWidth);
            const float sh = float(m_nShowHeight);
            if (m_lCameraID >= 0) {
                // The gap beyond the frame's edge, along the screen axis that
                // shows each frame axis; after a quarter turn the frame's
                // horizontal axis spans the shown height and its vertical
                // axis the shown width.
                float dx = 0.0f;
                float dy = 0.0f;
                switch (rotation) {
                case NotRotated:
                    // Passing the right edge by 0.1 at a shown width of 1600 moves the surface 160
                    // pixels to the left.
                    dx = -oh * sw;
                    dy = -ov * sh;
                    break;
                case HalfTurn:
                    dx = oh * sw;
                    dy = ov * sh;
                    break;
                case QuarterClockwise:
                    dy = -oh * sh;
                    dx = ov * sw;
                    break;
                case QuarterCounterClockwise:
                    dy = oh * sh;
                    dx = -ov * sw;
                    break;
                }
                // A relative move, since the overshoot covers just this step. The branch below
                // sets an absolute position from the total distance past the edge.
                m_pDisplayWidget->move(m_pDisplayWidget->pos() + QPoint(int(dx), int(dy)));
            } else {
                float px = 0.0f;
                if (m_rcVideo.fX2 > 1.0f)
                    px = -(m_rcVideo.fX2 - 1.0f) * sw;
                if (m_rcVideo.fX1 < 0.0f)
                    px = -m_rcVideo.fX1 * sw;
                float py = 0.0f;
                if (m_rcVideo.fY2 > 1.0f)
                    py = -(m_rcVideo.fY2 - 1.0f) * sh;
                if (m_rcVideo.fY1 < 0.0f)
                    py = -m_rcVideo.fY1 * sh;
                m_pDisplayWidget->move(int(px), int(py));
            }
        }
    }
    // Brings the length back to at most one frame before the rectangle is used by the calls below.
    if (!isDrawRectDlgVisible()) {
        shortenToFrame(m_rcVideo.fX1, m_rcVideo.fX2);
        shortenToFrame(m_rcVideo.fY1, m_rcVideo.fY2);
    }
    if (isInDrawMode())
        OnCalcDrawRectViewInfo(false, false);
    if (isHistogramRectDlgVisible())
        OnCalcDrawRectViewInfo(false, true);
    emit SigUpdateVideoDisplay();
}

bool QPreviewWidget::GetPtLocateInRawVideo(QPoint pt, int& x, int& y)
{
    // Before the first frame and after the render side closed there is
    // nothing under the pointer.
    if (!hasFrameGeometry())
        return false;
    QPointF n;
    GetPointInWnd(pt, n);
    const float nx = float(n.x());
    const float ny = float(n.y());
    // Points in the margins around the picture are rejected, while the picture's borders count as
    // inside. x and y are left untouched when false is returned.
    if (nx < m_rcDisplay.fX1 || nx > m_rcDisplay.fX2 || ny < m_rcDisplay.fY1 || ny > m_rcDisplay.fY2)
        return false;
    innerGetPtLocateInRawVideo(pt, x, y);
    return true;
}
