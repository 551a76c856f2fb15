#include "skinkit/InterProgressBar.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include "skinkit/Custom.h"

InterProgressBar::InterProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setTextVisible(false);
}

InterProgressBar::~InterProgressBar() = default;

int InterProgressBar::cPercent(int value, int minimum, int maximum)
{
    if (maximum <= minimum || value <= minimum)
        return 0;
    const qint64 span = qint64(maximum) - minimum;
    const qint64 done = qMin(qint64(value), qint64(maximum)) - minimum;
    return static_cast<int>(done * 100 / span);
}

void InterProgressBar::paintEvent(QPaintEvent* event)
{
    const int w = width();
    const int h = height();
    const int percent = cPercent(value(), minimum(), maximum());
    const QString text = QStringLiteral("%1%").arg(percent);

    QPainter painter(this);
    QFont font;
    font.setFamily(Custom::globalFontFamily());
    font.setPixelSize(12);
    painter.setFont(font);
    const int textWidth = QFontMetrics(font).boundingRect(text).width();
    painter.setPen(Qt::black);
    style()->drawItemText(&painter, QRect(0, 0, w, h),
        Qt::AlignRight | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextForceLeftToRight, QPalette(),
        isEnabled(), text, QPalette::NoRole);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const int top = (h - 6) / 2;
    const int bottom = top + 7;
    const int right = w - textWidth - 6;

    QPainterPath track;
    track.moveTo(right - 3, top);
    track.lineTo(3, top);
    track.quadTo(0, top, 0, top + 3);
    track.lineTo(0, bottom - 3);
    track.quadTo(0, bottom, 3, bottom);
    track.lineTo(right - 3, bottom);
    track.quadTo(right, bottom, right, bottom - 3);
    track.lineTo(right, top + 3);
    track.quadTo(right, top, right - 3, top);
    painter.fillPath(
        track, Custom::getDataBaseColor(QStringLiteral("Custom_TableWidget_OutRect_Color"), QRect()));

    if (percent != 0) {
        const int f = (percent * (w - textWidth - 5)) / 100;
        QPainterPath fill;
        fill.moveTo(f - 2, top);
        fill.lineTo(3, top);
        fill.quadTo(1, top, 1, top + 2);
        fill.lineTo(1, bottom - 2);
        fill.quadTo(1, bottom, 3, bottom);
        fill.lineTo(f - 2, bottom);
        fill.quadTo(f, bottom, f, bottom - 2);
        fill.lineTo(f, top + 2);
        fill.quadTo(f, top, f - 2, top);
        painter.fillPath(
            fill, Custom::getDataBaseColor(QStringLiteral("Custom_TableWidget_InterRect_Color"), QRect()));
    }
    event->accept();
}
