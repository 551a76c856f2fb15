/*
 * Draws a ring with a percent number inside it, in a square that can be moved within the widget.
 * The setters ask for a repaint only on a real change, and paintEvent turns the percent into arc
 * angles. The timer runs only between show and hide.
 */
#include "InterSharpnessWidget.h"

#include <skinkit/Custom.h>

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QTimer>

#include <algorithm>

InterSharpnessWidget::InterSharpnessWidget(QWidget* parent, long cameraId)
    : CustomWidget(parent)
    , m_lCameraID(cameraId)
    , m_pRefreshTimer(new QTimer(this))
{
    m_pRefreshTimer->setInterval(kRefreshMs);
}

InterSharpnessWidget::~InterSharpnessWidget() = default;

void InterSharpnessWidget::SetGaugeRect(const QRect& rect)
{
    if (rect == m_rcGauge)
        return;
    m_rcGauge = rect;
    update();
}

void InterSharpnessWidget::SetSharpnessValue(int percent)
{
    // Clamped before the comparison, so 150 on a full gauge counts as no change and the arc never
    // exceeds one turn.
    percent = std::clamp(percent, 0, 100);
    if (percent == m_nValue)
        return;
    m_nValue = percent;
    update();
}

void InterSharpnessWidget::paintEvent(QPaintEvent* event)
{
    CustomWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::HighQualityAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font(Custom::globalFontFamily());
    font.setPixelSize(18);
    painter.setFont(font);

    const QRect square(m_rcGauge.left(), m_rcGauge.top(), m_rcGauge.right() - m_rcGauge.left() + 1,
        m_rcGauge.bottom() - m_rcGauge.top() + 1);
    // Qt counts arcs in sixteenths of a degree, and a negative span runs clockwise: 25 percent is
    // 25 * 5760 / 100 = 1440, a quarter turn from twelve to three o'clock.
    const int filled = m_nValue * kFullCircle / 100;
    auto ring = [&](const char* key, int start, int span) {
        QPen pen(Custom::getDataBaseColor(QString::fromLatin1(key)).color());
        pen.setWidth(3);
        painter.setPen(pen);
        painter.drawArc(square, start, span);
    };
    if (filled > 0)
        ring("InterSharpnessWidgetColor_Circle_Border1", kTwelveOClock, -filled);
    // The rest starts where the filled part ends. 7200 is twelve o'clock plus a full turn, which
    // keeps the start positive: at 25 percent it is 5760, three o'clock, with 4320 left to run.
    if (kFullCircle - filled > 0)
        ring("InterSharpnessWidgetColor_Circle_Border2", 7200 - filled, -(kFullCircle - filled));

    QPalette palette;
    const QColor text
        = Custom::getDataBaseColor(QStringLiteral("InterSharpnessWidgetColor_Circle_Center_Percent")).color();
    // Set for each group, so the number keeps its colour when the window is inactive or the widget
    // disabled.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::WindowText, text);
    style()->drawItemText(
        &painter, square, Qt::AlignCenter, palette, true, QString::number(m_nValue), QPalette::WindowText);
}

void InterSharpnessWidget::showEvent(QShowEvent* event)
{
    CustomWidget::showEvent(event);
    m_pRefreshTimer->start(kRefreshMs);
}

void InterSharpnessWidget::hideEvent(QHideEvent* event)
{
    m_pRefreshTimer->stop();
    CustomWidget::hideEvent(event);
}
