/*
 * Draws one horizontal or vertical line, solid or dashed, that fills the widget. Direction and
 * dash flag are stored as text attributes under the two keys below and read back at each paint.
 */
#include "skinkit/CustomLineWidget.h"

#include <QPainter>
#include <QPen>

static const QString s_strLineType = QStringLiteral("LineType");
static const QString s_strIsDottedLine = QStringLiteral("IsDottedLine");

CustomLineWidget::CustomLineWidget(QWidget* parent)
    : QWidget(parent)
    , CustomObject(this, QStringLiteral("Default"))
{
    cSetClassName(QStringLiteral("CustomLineWidget"));
}

CustomLineWidget::~CustomLineWidget() = default;

void CustomLineWidget::cSetLineType(LineType type)
{
    cSetAttributeValue(s_strLineType, QString::number(int(type)), Custom::Normal);
}

void CustomLineWidget::cSetIsDottedLine(bool dotted)
{
    cSetAttributeValue(s_strIsDottedLine, dotted ? QStringLiteral("1") : QStringLiteral("0"), Custom::Normal);
}

// Dash lengths count in pen widths: 3 drawn, 2 empty. The repeats are n / 5 rounded up, so the
// pattern covers the whole line: length 100 and thickness 2 give n = 50 and 10 repeats, while n =
// 51 gives 11.
QVector<qreal> CustomLineWidget::dashPattern(int length, int thickness)
{
    QVector<qreal> pattern;
    // Also guards the division below against a widget of no thickness.
    if (thickness <= 0)
        return pattern;
    const int n = length / thickness;
    if (n < 1)
        return pattern;
    const int repeats = (n + 4) / 5;
    for (int i = 0; i < repeats; ++i)
        pattern << 3 << 2;
    return pattern;
}

void CustomLineWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int lineType = cAttributeValue(s_strLineType).toInt();
    const bool dotted = cAttributeValue(s_strIsDottedLine).toInt() != 0;
    int thickness = 0;
    int length = 0;
    QLine line;
    // The line runs along the middle with a pen as thick as the widget. Any type other than
    // Vertical is drawn horizontally.
    if (lineType == Vertical) {
        thickness = width();
        length = height();
        line = QLine(width() / 2, 0, width() / 2, height());
    } else {
        thickness = height();
        length = width();
        line = QLine(0, height() / 2, width(), height() / 2);
    }
    QPen pen(cBackgroundColor(Custom::Normal, QRect(0, 0, width(), height())), thickness, Qt::SolidLine,
        Qt::SquareCap, Qt::BevelJoin);
    if (dotted) {
        const QVector<qreal> pattern = dashPattern(length, thickness);
        // With no pattern the pen stays solid.
        if (!pattern.isEmpty())
            pen.setDashPattern(pattern);
    }
    painter.setPen(pen);
    painter.drawLine(line);
}

void CustomLineWidget::customEvent(QEvent* event)
{
    cCustomEvent(event);
}
