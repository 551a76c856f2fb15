/*
 * Draws a row of dots joined by line pieces and lets the user choose one with the mouse. Colours,
 * radii and line thickness are kept as named attributes and read again at each paint, while the
 * dot count and the current index sit in a private object. Painting also records the rectangle of
 * each dot, and a mouse release is tested against that list, so clicks need an earlier paint.
 */
#include "skinkit/CustomDotSelector.h"

#include <QList>
#include <QMouseEvent>
#include <QPainter>

// Turns the owner's attribute texts into numbers and colours. owner must be set before number() or
// color() is called, as both use it unchecked.
class CustomDotSelectorPrivate {
public:
    CustomDotSelector* owner = nullptr;
    int dotNumber = 0;
    int currentDot = 0;
    QList<QRect> dotRects;

    int number(const char* name) const { return owner->cAttributeValue(QLatin1String(name)).toInt(); }
    QColor color(const char* name) const
    {
        QColor c;
        c.setNamedColor(owner->cAttributeValue(QLatin1String(name)));
        return c;
    }
};

CustomDotSelector::CustomDotSelector(QWidget* parent)
    : CustomWidget(parent)
    , d(new CustomDotSelectorPrivate)
{
    d->owner = this;
    // During construction metaObject() resolves to this class, even when a subclass is being
    // built.
    cSetClassName(QLatin1String(metaObject()->className()));
}

CustomDotSelector::~CustomDotSelector()
{
    delete d;
}

void CustomDotSelector::cSetDotNumber(int number)
{
    d->dotNumber = number;
    update();
}

void CustomDotSelector::cSetCurrentDot(int index)
{
    d->currentDot = index;
    update();
}

int CustomDotSelector::cCurrentDot() const
{
    return d->currentDot;
}

void CustomDotSelector::cSetLintColor(const QString& color)
{
    cSetAttributeValue(QStringLiteral("LintColor"), color, Custom::Normal, QStringList());
}

void CustomDotSelector::cSetLineThickness(int thickness)
{
    cSetAttributeValue(
        QStringLiteral("LineThickness"), QString::number(thickness), Custom::Normal, QStringList());
}

void CustomDotSelector::cSetDotColor(const QString& normal, const QString& selected)
{
    cSetAttributeValue(QStringLiteral("NormalDotColor"), normal, Custom::Normal, QStringList());
    cSetAttributeValue(QStringLiteral("SelectDotColor"), selected, Custom::Normal, QStringList());
}

void CustomDotSelector::cSetDotRadius(int normal, int selected)
{
    cSetAttributeValue(
        QStringLiteral("NormalDotRadius"), QString::number(normal), Custom::Normal, QStringList());
    cSetAttributeValue(
        QStringLiteral("SelectDotRadius"), QString::number(selected), Custom::Normal, QStringList());
}

void CustomDotSelector::cNotifyUpdateValue(const QString&, const QString&, Custom::ItemStatus)
{
    update();
}

QSize CustomDotSelector::sizeHint() const
{
    const int n = d->dotNumber;
    if (n < 1)
        return QSize(0, 0);
    const int rN = d->number("NormalDotRadius");
    const int rS = d->number("SelectDotRadius");
    const int dia = qMax(2 * rN, 2 * rS);
    // Each of the n - 1 steps takes the larger diameter plus four normal radii. With n = 3 and
    // radii 4 and 6, dia is 12 and the width (12 + 16) * 2 + 12 + 4 = 72.
    return QSize((dia + 4 * rN) * (n - 1) + 2 * rS + 4, dia + 2);
}

void CustomDotSelector::paintEvent(QPaintEvent* event)
{
    CustomWidget::paintEvent(event);
    const int n = d->dotNumber;
    if (n < 1)
        return;
    d->dotRects.clear();
    const QColor lineColor = d->color("LintColor");
    const int thickness = d->number("LineThickness");
    const QColor normalColor = d->color("NormalDotColor");
    const QColor selectColor = d->color("SelectDotColor");
    const int rN = d->number("NormalDotRadius");
    const int rS = d->number("SelectDotRadius");

    const int cy = height() / 2;
    const int barTop = cy - thickness / 2;
    int gap = 0;
    // What remains after one selected dot, n - 1 normal ones and 2 pixels at each end is split
    // evenly. Width 200, n = 5, radii 4 and 6: (200 - 48) / 4 = 38. A narrow widget still gets
    // gaps of 2.
    if (n > 1)
        gap = qMax(2, (width() - 2 * (rS + 2 + (n - 1) * rN)) / (n - 1));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    int x = 2;
    for (int i = 0; i < n; ++i) {
        const bool current = i == d->currentDot;
        const int r = current ? rS : rN;
        const QRect dot(x, cy - r, 2 * r, 2 * r);
        d->dotRects.append(dot);
        if (current) {
            painter.setPen(QPen(selectColor, 2));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(normalColor);
        }
        painter.drawEllipse(dot);
        // The step is the diameter just drawn, so the line piece starts right at the dot's edge
        // whichever radius applied.
        x += 2 * r;
        if (i != n - 1) {
            painter.fillRect(QRect(x, barTop, gap, thickness), lineColor);
            x += gap;
        }
    }
}

void CustomDotSelector::mouseReleaseEvent(QMouseEvent* event)
{
    CustomWidget::mouseReleaseEvent(event);
    const QPoint p = event->localPos().toPoint();
    for (int i = 0; i < d->dotRects.size(); ++i) {
        // The test uses the square around the dot, so its corners count as hits too.
        if (d->dotRects.at(i).contains(p)) {
            if (i != d->currentDot) {
                d->currentDot = i;
                update();
            }
            return;
        }
    }
}
