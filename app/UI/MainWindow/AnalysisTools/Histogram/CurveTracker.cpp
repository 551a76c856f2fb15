/*
 * Draws a vertical line and a text box that show the curves' values at one whole-numbered X. When
 * Qwt asks for the tracker text, trackerTextF turns the mouse position into the tracked X and
 * collects a line from each curve that has a value there; the box is sized from that text and the
 * line is drawn at the same X. A pressed mouse button freezes the tracked X until the release.
 */
#include "CurveTracker.h"

#include <skinkit/Custom.h>

#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_series_data.h>

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

QString channelName(int title)
{
    switch (title) {
    case 0:
        return QStringLiteral("Grey:");
    case 1:
        return QStringLiteral("Red:");
    case 2:
        return QStringLiteral("Green:");
    case 3:
        return QStringLiteral("Blue:");
    case 4:
        return QStringLiteral("Y:");
    case 5:
        return QStringLiteral("U:");
    case 6:
        return QStringLiteral("V:");
    default:
        return QString();
    }
}

// Only attached curves are found, so a detached one adds no line to the box. The filter on the
// item type is what makes the downcast valid.
QList<const QwtPlotCurve*> curvesOf(const QwtPlot* plot)
{
    QList<const QwtPlotCurve*> curves;
    if (!plot)
        return curves;
    for (const QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve))
        curves.append(static_cast<const QwtPlotCurve*>(item));
    return curves;
}

QColor skinColor(const char* key)
{
    return Custom::getDataBaseColor(QString::fromLatin1(key)).color();
}

} // namespace

CurveTracker::CurveTracker(QWidget* canvas)
    : QwtPlotPicker(canvas)
{
    // The tracker machine makes the picker active as soon as the mouse is over the canvas, without
    // a click. The user rubber band leaves the drawing of the line to drawRubberBand. The picker
    // owns the state machine.
    setTrackerMode(QwtPicker::ActiveOnly);
    setRubberBand(QwtPicker::UserRubberBand);
    setStateMachine(new QwtPickerTrackerMachine());
    setRubberBandPen(QPen(QBrush(Qt::black), 0.4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QFont font;
    font.setPixelSize(13);
    setTrackerFont(font);
}

// The samples must be sorted by ascending x, because the search is binary. With samples at 0, 10
// and 20, an x of 14 ends the search at index 2 and gives the value of the sample at 10. Fewer
// than two samples, or an x outside the curve, give an empty string.
QString CurveTracker::curveInfoAt(const QwtPlotCurve* curve, int x)
{
    if (!curve)
        return QString();
    const QwtSeriesData<QPointF>* data = curve->data();
    const size_t n = data ? data->size() : 0;
    if (n < 2)
        return QString();
    const QRectF bounds = curve->boundingRect();
    if (!(bounds.width() > 0.0) || x < bounds.left() || x > bounds.left() + bounds.width())
        return QString();
    // The first sample whose x exceeds X.
    size_t lo = 0, hi = n;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (data->sample(mid).x() > x)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (lo == 0)
        return QString();
    double y = 0.0;
    // No sample lies right of x, so the last one counts only when it sits exactly at x.
    if (lo == n) {
        const QPointF last = data->sample(n - 1);
        if (last.x() != x)
            return QString();
        y = last.y();
    } else {
        y = data->sample(lo - 1).y();
    }
    return QString::number(y, 'g', 6);
}

QwtText CurveTracker::trackerTextF(QPointF const& pos) const
{
    const QList<const QwtPlotCurve*> curves = curvesOf(plot());
    // While pressed, the X from before the press is kept, but the values are still read anew from
    // the curves.
    if (!m_bPressed) {
        double smallest = 0.0, largest = 0.0;
        bool any = false;
        for (const QwtPlotCurve* curve : curves) {
            const size_t n = curve->dataSize();
            if (n == 0)
                continue;
            const double first = curve->sample(0).x();
            const double last = curve->sample(n - 1).x();
            smallest = any ? std::min(smallest, first) : first;
            largest = any ? std::max(largest, last) : last;
            any = true;
        }
        if (!any) {
            m_nTrackedX = 0;
        } else {
            // A far-off mouse or sample stays an int.
            const double rounded = std::trunc(std::clamp(pos.x() + 0.5, double(INT_MIN), double(INT_MAX)));
            // Keeps the tracked X within the span of all the curves together: with samples from 0
            // to 99, a mouse at 120.3 tracks 99.
            const double x = std::max(std::min(rounded, largest), smallest);
            m_nTrackedX = static_cast<int>(std::clamp(x, double(INT_MIN), double(INT_MAX)));
        }
    }
    QString text;
    for (const QwtPlotCurve* curve : curves) {
        const QString value = curveInfoAt(curve, m_nTrackedX);
        if (value.isEmpty())
            continue;
        if (text.isEmpty())
            text = QStringLiteral("%1:%2").arg(m_strPrefix).arg(m_nTrackedX);
        bool ok = false;
        // A curve's title is read as a channel number, so "1" gives "Red:"; a title that is no
        // number leaves the value without a name.
        const int title = curve->title().text().toInt(&ok);
        text += QLatin1Char('\n') + (ok ? channelName(title) : QString()) + value;
    }
    return QwtText(text);
}

QRect CurveTracker::trackerRect(QFont const& font) const
{
    const QRect r = QwtPlotPicker::trackerRect(font);
    // Without text there is no box.
    if (!r.isValid())
        return r;
    const QWidget* canvas = parentWidget();
    const int cw = canvas ? canvas->width() : 0;
    const int ch = canvas ? canvas->height() : 0;
    // Stops the box at the canvas's right edge: with a canvas 400 wide and text 100 wide, left is
    // at most 276, and 276 plus the box's 124 is 400.
    const int left = std::min(cw - r.width() - 24, r.left() + 6);
    // The height does not follow the mouse. The box's centre stays 22 pixels above the canvas's
    // middle: a canvas of 300 and a text of 44 give top 100 and a box 56 high, centred at 128.
    const int top = (ch - r.height() - 56) / 2;
    return QRect(left, top, r.width() + 24, r.height() + 12);
}

void CurveTracker::drawTracker(QPainter* painter) const
{
    const QRect rect = trackerRect(trackerFont());
    if (!rect.isValid())
        return;
    const QwtText text = trackerText(trackerPosition());
    if (text.isEmpty())
        return;
    painter->save();
    painter->setPen(QPen(
        QBrush(skinColor("CommonColor_ToolTip_Border")), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(skinColor("CommonColor_ToolTip_Background"));
    painter->drawRect(rect);
    painter->setPen(skinColor("CommonColor_ToolTip_Font"));
    painter->setFont(trackerFont());
    // The inset undoes the 24 and 12 pixels that trackerRect added, so the text gets the size Qwt
    // measured for it.
    painter->drawText(rect.adjusted(12, 6, -12, -6), Qt::AlignLeft | Qt::AlignVCenter, text.text());
    painter->restore();
}

void CurveTracker::drawRubberBand(QPainter* painter) const
{
    if (!isActive() || rubberBand() == QwtPicker::NoRubberBand || rubberBandPen().style() == Qt::NoPen)
        return;
    const QPolygon points = pickedPoints();
    if (points.isEmpty())
        return;
    // Unpressed, the line snaps to the tracked X rather than to the mouse; pressed, it follows the
    // picker's own point. The 0.0 has no effect, as only x is used.
    const int x = m_bPressed ? points.first().x() : transform(QPointF(m_nTrackedX, 0.0)).x();
    const QRect area = pickArea().boundingRect().toRect();
    painter->drawLine(x, area.top(), x, area.top() + area.height() - 1);
}

void CurveTracker::widgetMousePressEvent(QMouseEvent* event)
{
    // Set before the base handler runs, so that any text it asks for already sees the frozen X.
    m_bPressed = true;
    QwtPlotPicker::widgetMousePressEvent(event);
}

void CurveTracker::widgetMouseReleaseEvent(QMouseEvent* event)
{
    m_bPressed = false;
    QwtPlotPicker::widgetMouseReleaseEvent(event);
}
