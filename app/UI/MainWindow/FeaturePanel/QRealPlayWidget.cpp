#include "QRealPlayWidget.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// The border a press must keep clear of to move the rectangle, in pixels.
constexpr float kBorderPixels = 3.0f;

float limited(float v, float low, float high)
{
    return std::max(low, std::min(v, high));
}

} // namespace

QRealPlayWidget::QRealPlayWidget(QWidget* parent, int width, int height)
    : QWidget(parent)
    , m_nWidth(std::max(width, 0))
    , m_nHeight(std::max(height, 0))
{
    setFixedSize(m_nWidth, m_nHeight);
    setMouseTracking(true);
    // A side of 0 has no border to measure: no press lies inside then.
    m_fToleranceX = m_nWidth > 0 ? kBorderPixels / float(m_nWidth) : 0.0f;
    m_fToleranceY = m_nHeight > 0 ? kBorderPixels / float(m_nHeight) : 0.0f;
}

QRealPlayWidget::~QRealPlayWidget() = default;

void QRealPlayWidget::UpdateDrawRectLeft(float v)
{
    if (std::isfinite(v))
        m_fLeft = v;
}

void QRealPlayWidget::UpdateDrawRectTop(float v)
{
    if (std::isfinite(v))
        m_fTop = v;
}

void QRealPlayWidget::UpdateDrawRectRight(float v)
{
    if (!std::isfinite(v))
        return;
    m_fRight = v;
    m_fRectWidth = v - m_fLeft;
}

void QRealPlayWidget::UpdateDrawRectBottom(float v)
{
    if (!std::isfinite(v))
        return;
    m_fBottom = v;
    m_fRectHeight = v - m_fTop;
}

void QRealPlayWidget::JudgePointInLeftLine(float x)
{
    m_bInLeft = std::fabs(x - m_fLeft) < m_fToleranceX;
}

void QRealPlayWidget::JudgePointInRightLine(float x)
{
    m_bInRight = std::fabs(x - m_fRight) < m_fToleranceX;
}

void QRealPlayWidget::JudgePointInTopLine(float y)
{
    m_bInTop = std::fabs(y - m_fTop) < m_fToleranceY;
}

void QRealPlayWidget::JudgePointInBottomLine(float y)
{
    m_bInBottom = std::fabs(y - m_fBottom) < m_fToleranceY;
}

float QRealPlayWidget::CheckPosValue(float v)
{
    return limited(v, 0.0f, 1.0f);
}

void QRealPlayWidget::UpdateLeftInc(float v)
{
    m_fLeftInc = v;
}

void QRealPlayWidget::UpdateTopInc(float v)
{
    m_fTopInc = v;
}

void QRealPlayWidget::Release()
{
}

void QRealPlayWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bPressed = true;
    m_lastPos = event->pos();
    if (m_nWidth <= 0 || m_nHeight <= 0) {
        m_bInside = false;
        return;
    }
    const float nx = float(event->pos().x()) / float(m_nWidth);
    const float ny = float(event->pos().y()) / float(m_nHeight);
    m_bInside = m_fLeft + m_fToleranceX < nx && nx < m_fRight - m_fToleranceX && m_fTop + m_fToleranceY < ny
        && ny < m_fBottom - m_fToleranceY;
}

void QRealPlayWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bPressed)
        return;
    const QPoint last = m_lastPos;
    m_lastPos = event->pos();
    if (!m_bInside)
        return;
    const float dx = float(event->pos().x() - last.x()) / float(m_nWidth);
    const float dy = float(event->pos().y() - last.y()) / float(m_nHeight);
    m_fLeft = limited(m_fLeft + dx, 0.0f, 1.0f - m_fRectWidth);
    m_fRight = limited(m_fRight + dx, m_fRectWidth, 1.0f);
    m_fTop = limited(m_fTop + dy, 0.0f, 1.0f - m_fRectHeight);
    m_fBottom = limited(m_fBottom + dy, m_fRectHeight, 1.0f);
    emit SigDirectDiff(1, m_fLeft);
    emit SigDirectDiff(3, m_fRight);
    emit SigDirectDiff(2, m_fTop);
    emit SigDirectDiff(4, m_fBottom);
}

void QRealPlayWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bPressed = false;
    m_bInside = false;
    m_bInLeft = m_bInRight = m_bInTop = m_bInBottom = false;
}

void QRealPlayWidget::paintEvent(QPaintEvent*)
{
}
