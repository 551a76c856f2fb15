/*
 * Paints a flat two-colour bar whose filled share comes from the 64-bit byte counts and not from
 * the base class's int value. Setting a count does not repaint by itself, and hiding the bar
 * clears both.
 */
#include "VeskFileAccessProgress.h"

#include <skinkit/Custom.h>

#include <QPainter>

VeskFileAccessProgress::VeskFileAccessProgress(QWidget* parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
}

int VeskFileAccessProgress::filledWidth(int width, qint64 done, qint64 total)
{
    if (total < 1)
        return 0;
    // Divides in double, so the share is not cut to 0: width 330 with 512 of 2048 bytes gives
    // 82.5, returned as 82.
    return int(double(width) * (double(done) / double(total)));
}

void VeskFileAccessProgress::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(
        rect(), Custom::getDataBaseColor(QStringLiteral("VeskFileAccessProgressColor_Background")));
    if (m_nTotalBytes >= 1) {
        const QRect filled(0, 0, filledWidth(width(), m_nCurBytes, m_nTotalBytes), height());
        painter.fillRect(
            filled, Custom::getDataBaseColor(QStringLiteral("VeskFileAccessProgressColor_ProgressBar")));
    }
}

void VeskFileAccessProgress::hideEvent(QHideEvent* event)
{
    m_nTotalBytes = 0;
    m_nCurBytes = 0;
    update();
    QProgressBar::hideEvent(event);
}
