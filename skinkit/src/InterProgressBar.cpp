/*
 * Paints a thin rounded bar with the percentage as text at its right, in place of the style's own
 * drawing. cPercent turns value and range into a whole number, and roundedBar supplies the shapes
 * of both the track and the filled part, whose widths leave room for the text.
 */
#include "skinkit/InterProgressBar.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include "skinkit/Custom.h"

namespace {
// A bar from left to right with corners rounded by radius, drawn from the
// top-right corner anticlockwise.
QPainterPath roundedBar(int left, int right, int top, int bottom, int radius)
{
    QPainterPath path;
    path.moveTo(right - radius, top);
    path.lineTo(left + radius, top);
    path.quadTo(left, top, left, top + radius);
    path.lineTo(left, bottom - radius);
    path.quadTo(left, bottom, left + radius, bottom);
    path.lineTo(right - radius, bottom);
    path.quadTo(right, bottom, right, bottom - radius);
    path.lineTo(right, top + radius);
    path.quadTo(right, top, right - radius, top);
    return path;
}
} // namespace

InterProgressBar::InterProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setTextVisible(false);
}

InterProgressBar::~InterProgressBar() = default;

int InterProgressBar::cPercent(int value, int minimum, int maximum)
{
    // An empty or inverted range counts as 0, which also keeps a zero span out of the division
    // below.
    if (maximum <= minimum || value <= minimum)
        return 0;
    // Worked out in 64 bits, since the span of two ints and the product with 100 can exceed an
    // int. The division rounds down: value 2 in 1 to 4 gives 100 / 3 = 33, and 100 appears only at
    // the maximum.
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
    // Centres the bar vertically: a height of 20 gives top 7 and bottom 14.
    const int top = (h - 6) / 2;
    const int bottom = top + 7;
    const int right = w - textWidth - 6;

    painter.fillPath(roundedBar(0, right, top, bottom, 3),
        Custom::getDataBaseColor(QStringLiteral("Custom_TableWidget_OutRect_Color"), QRect()));

    if (percent != 0) {
        // The fill scales with the width left beside the text: at 50 percent, with w 200 and a
        // text 30 wide, it ends at 50 * 165 / 100 = 82.
        const int f = (percent * (w - textWidth - 5)) / 100;
        painter.fillPath(roundedBar(1, f, top, bottom, 2),
            Custom::getDataBaseColor(QStringLiteral("Custom_TableWidget_InterRect_Color"), QRect()));
    }
    event->accept();
}
