/*
 * Paints a histogram of counts per integer key and lets the user drag both ends of the valid key
 * range. The setters store counts, ranges and element styles, which paintEvent later draws in
 * layers. Painting and mouse handling derive their geometry through the same steps, from PlotRect
 * over UpperRect to ValidStrip, so both follow one layout. CountScale picks the vertical scale,
 * while Bins and KeyEdge turn keys into pixel columns. A drag starts in mousePressEvent, changes
 * the range in mouseMoveEvent and is reported by signal on release.
 */
#include <viewpane/QHistogramGraphic.h>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Edges of keys far outside the display range are clamped to this, well
// inside int, so that the offsets added to them later cannot overflow.
constexpr double kEdgeLimit = 1 << 30;

// Rounds toward zero: 12.9 gives 12 and -12.9 gives -12. The clamp comes before the cast because
// converting a double outside the int range is undefined.
int clampedTrunc(double value)
{
    return static_cast<int>(std::trunc(std::clamp(value, -kEdgeLimit, kEdgeLimit)));
}

// Both corners are inclusive: columns 2 to 5 make a width of 4, and a right edge one less than the
// left makes an empty rectangle.
QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
int roundHalfUp(qreal value)
{
    return static_cast<int>(std::floor(std::clamp<qreal>(value + 0.5, -kEdgeLimit, kEdgeLimit)));
}

QColor withAlpha(const char* name, qreal alpha)
{
    QColor color { QLatin1String(name) };
    color.setAlphaF(alpha);
    return color;
}

} // namespace

QHistogramGraphic::QHistogramGraphic(QWidget* parent)
    : QWidget(parent)
{
}

QHistogramGraphic::~QHistogramGraphic() = default;

// Stores the ends without ordering them, repainting or emitting a signal. With min above max,
// ValidStrip comes out empty and no bar counts as valid.
void QHistogramGraphic::SetValidRange(int min, int max)
{
    m_nValidMin = min;
    m_nValidMax = max;
}

void QHistogramGraphic::GetValidRange(int* min, int* max) const
{
    // Needs both pointers: if one is null, neither is written. GetValueRange instead fills
    // whichever it is given.
    if (!min || !max)
        return;
    *min = m_nValidMin;
    *max = m_nValidMax;
}

// A range with min at or above max counts as no range: Bins() returns 0 and paintEvent leaves out
// bars, valid area and labels.
void QHistogramGraphic::SetDisplayRange(int min, int max)
{
    m_nDisplayMin = min;
    m_nDisplayMax = max;
}

// This limit is a wish: CountScale uses the pair only while it is ordered and encloses the counts
// seen.
void QHistogramGraphic::SetValueRangeMin(int min)
{
    m_nValueRangeMin = min;
}

void QHistogramGraphic::SetValueRangeMax(int max)
{
    m_nValueRangeMax = max;
}

void QHistogramGraphic::GetValueRange(int* min, int* max) const
{
    if (min)
        *min = m_nValueRangeMin;
    if (max)
        *max = m_nValueRangeMax;
}

// The smallest count, not the smallest key.
int QHistogramGraphic::GetMinValue() const
{
    return m_nDataMin;
}

int QHistogramGraphic::GetMaxValue() const
{
    return m_nDataMax;
}

// Blocks new presses and hides the sliders at the next paint. A drag already under way continues,
// since the move and release handlers do not look at this flag.
void QHistogramGraphic::SetForbidAdjust(bool forbid)
{
    m_bForbidAdjust = forbid;
}

void QHistogramGraphic::AddValue(int key, int count)
{
    // A key already present gets the new count, not a sum. The extremes only widen here; SetValues
    // works them out afresh.
    m_mapValues.insert(key, count);
    m_nDataMax = std::max(m_nDataMax, count);
    m_nDataMin = std::min(m_nDataMin, count);
    update();
}

void QHistogramGraphic::SetValues(const QMap<int, int>& values)
{
    m_mapValues = values;
    if (values.isEmpty()) {
        // The minimum stays, so space reserved below zero is kept.
        m_nDataMax = 0;
    } else {
        // Starting from a real count lets both extremes move either way against the old data:
        // counts 5, 8, 6 give 5 and 8 whatever was held before.
        m_nDataMin = m_nDataMax = values.first();
        for (int count : values) {
            m_nDataMin = std::min(m_nDataMin, count);
            m_nDataMax = std::max(m_nDataMax, count);
        }
    }
    update();
}

void QHistogramGraphic::SetElementContent(
    _HISTOGRAM_ELEMENT_TYPE_ type, const _HISTOGRAM_ELEMENT_CONTENT_& content)
{
    m_mapElements.insert(type, content);
    update();
}

// Overwrites just the elements a style names; others keep their content, so a grid set by the grid
// style stays visible under the range style. An unknown style returns without a repaint.
void QHistogramGraphic::SetQuickStyle(HISTOGRAM_STYLESHEET style)
{
    auto set
        = [this](_HISTOGRAM_ELEMENT_TYPE_ type, int size, const QColor& color, const QFont& font = QFont()) {
              // What nSize means depends on the element: margin width, grid spacing, axis height,
              // slider radius or label offset. Painting ignores it for background, plot, bars,
              // valid area and valid axis.
              _HISTOGRAM_ELEMENT_CONTENT_ content;
              content.bVisible = true;
              content.nSize = size;
              content.color = color;
              content.font = font;
              m_mapElements.insert(type, content);
          };
    switch (style) {
    case HISTOGRAM_STYLESHEET_GRID:
        set(HISTOGRAM_ELEMENT_GRID, 15, withAlpha("#515356", 0.3));
        set(HISTOGRAM_ELEMENT_PLOT, 15, QColor(QLatin1String("#2A2D33")));
        set(HISTOGRAM_ELEMENT_BAR_VALID, 15, QColor(QLatin1String("#67696D")));
        set(HISTOGRAM_ELEMENT_BAR_INVALID, 15, QColor(QLatin1String("#67696D")));
        break;
    case HISTOGRAM_STYLESHEET_RANGE: {
        const QColor frame(QLatin1String("#43464F"));
        set(HISTOGRAM_ELEMENT_BACKGROUND, 0, frame);
        set(HISTOGRAM_ELEMENT_MARGIN_LEFT, 9, frame);
        set(HISTOGRAM_ELEMENT_MARGIN_TOP, 12, frame);
        set(HISTOGRAM_ELEMENT_MARGIN_RIGHT, 9, frame);
        set(HISTOGRAM_ELEMENT_MARGIN_BOTTOM, 17, frame);
        // Eight digits: alpha first.
        set(HISTOGRAM_ELEMENT_PLOT, 17, QColor(QLatin1String("#85899335")));
        set(HISTOGRAM_ELEMENT_AXIS, 10, QColor(QLatin1String("#6C7180")));
        set(HISTOGRAM_ELEMENT_VALID_AREA, 10, withAlpha("#004D05", 0.5));
        set(HISTOGRAM_ELEMENT_VALID_AXIS, 10, QColor(QLatin1String("#2CC637")));
        set(HISTOGRAM_ELEMENT_SLIDER, 5, QColor(QLatin1String("#F3F3F2")));
        QFont labels;
        labels.setFamily(QStringLiteral("MicrosoftYaHei"));
        set(HISTOGRAM_ELEMENT_TEXT, 11, QColor(QLatin1String("#909296")), labels);
        set(HISTOGRAM_ELEMENT_BAR_VALID, 11, QColor(QLatin1String("#2CC637")), labels);
        set(HISTOGRAM_ELEMENT_BAR_INVALID, 11, QColor(QLatin1String("#B90017")), labels);
        break;
    }
    default:
        return;
    }
    update();
}

_HISTOGRAM_ELEMENT_CONTENT_ QHistogramGraphic::Element(_HISTOGRAM_ELEMENT_TYPE_ type) const
{
    return m_mapElements.value(type, _HISTOGRAM_ELEMENT_CONTENT_());
}

// A hidden element takes no room, so hiding a margin gives its pixels to the plot.
int QHistogramGraphic::VisibleSize(_HISTOGRAM_ELEMENT_TYPE_ type) const
{
    const _HISTOGRAM_ELEMENT_CONTENT_ content = Element(type);
    return content.bVisible ? content.nSize : 0;
}

// With a width of 200 and side margins of 9 the plot covers columns 9 to 190, which is 182 pixels.
QRect QHistogramGraphic::PlotRect() const
{
    return corners(VisibleSize(HISTOGRAM_ELEMENT_MARGIN_LEFT), VisibleSize(HISTOGRAM_ELEMENT_MARGIN_TOP),
        (width() - 1) - VisibleSize(HISTOGRAM_ELEMENT_MARGIN_RIGHT),
        (height() - 1) - VisibleSize(HISTOGRAM_ELEMENT_MARGIN_BOTTOM));
}

void QHistogramGraphic::CountScale(std::int64_t* lo, std::int64_t* hi) const
{
    // The configured range holds or falls as a pair. Counts 3 to 40 with limits 0 and 50 are
    // scaled 0 to 50; one count of 60 switches both ends to the data, 3 to 60.
    const bool usable = m_nValueRangeMin < m_nValueRangeMax && m_nDataMax <= m_nValueRangeMax
        && m_nDataMin >= m_nValueRangeMin;
    *lo = usable ? m_nValueRangeMin : m_nDataMin;
    *hi = usable ? m_nValueRangeMax : m_nDataMax;
}

// The part of the plot above the zero line. A scale of -25 to 75 on 100 rows gives it 75 rows and
// leaves 25 for negative counts; without negative values it is the whole plot.
QRect QHistogramGraphic::UpperRect(const QRect& plot) const
{
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    CountScale(&lo, &hi);
    QRect upper = plot;
    if (lo < 0 && hi > lo) {
        // hi - lo is taken in 64 bits; it does not fit an int for counts of
        // both signs near the int limits. A scale entirely below zero leaves
        // the upper part empty.
        const float share
            = static_cast<float>(hi) / static_cast<float>(hi - lo) * static_cast<float>(plot.height());
        // The inner max keeps the clamp bounds in order when the margins exceed the widget;
        // std::clamp with crossed bounds is undefined.
        const float rows = std::clamp(share, 0.0f, static_cast<float>(std::max(plot.height(), 0)));
        upper.setBottom(plot.top() + static_cast<int>(rows) - 1);
    }
    return upper;
}

// Counts keys inclusively, so 0 to 255 gives 256. The result is 64-bit because the full int range
// has more keys than an int can hold.
std::int64_t QHistogramGraphic::Bins() const
{
    if (m_nDisplayMin >= m_nDisplayMax)
        return 0;
    return static_cast<std::int64_t>(m_nDisplayMax) - m_nDisplayMin + 1;
}

// Left pixel of a key's column; the next key's edge minus one is its right pixel. With left 10,
// width 200, minimum 0 and 100 bins, key 50 starts at 110 and key 51 at 112. Working from the full
// offset keeps rounding from adding up. `bins` must be positive, as it divides.
int QHistogramGraphic::KeyEdge(const QRect& upper, std::int64_t key, std::int64_t bins) const
{
    const double offset = static_cast<double>(key - m_nDisplayMin);
    return clampedTrunc(upper.left() + upper.width() * offset / static_cast<double>(bins));
}

QRect QHistogramGraphic::ValidStrip(const QRect& upper, int axis, std::int64_t bins) const
{
    const int top = upper.bottom() - axis;
    const int bottom = upper.bottom() - 1;
    // Empty, but with the right rows, and without reaching the division in KeyEdge.
    if (bins <= 0)
        return corners(0, top, -1, bottom);
    const int left = std::max(KeyEdge(upper, m_nValidMin, bins), upper.left());
    // The valid maximum is widened before 1 is added, since INT_MAX + 1 overflows an int. The last
    // subtraction follows the min, so a range reaching the display end stops at upper.right() - 1.
    const int right
        = std::min(upper.right(), KeyEdge(upper, static_cast<std::int64_t>(m_nValidMax) + 1, bins)) - 1;
    return corners(left, top, right, bottom);
}

// Later layers cover earlier ones. Qt allows one active painter per widget, so the helpers and
// blocks each let their QPainter go out of scope before the next one starts.
void QHistogramGraphic::paintEvent(QPaintEvent* /*event*/)
{
    // Rectangles cover exactly their inclusive corners; an inverted one (an
    // empty strip, a bar of no height) paints nothing.
    auto rect = [this](const QRect& r, const QColor& c) {
        if (r.right() < r.left() || r.bottom() < r.top())
            return;
        QPainter painter(this);
        // The opacity multiplies the brush's own alpha: a colour with alpha 0.5 covers at 0.25.
        painter.setOpacity(c.alphaF());
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawRect(r);
    };
    auto circle = [this](const QPoint& centre, int r, const QColor& c) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setOpacity(c.alphaF());
        painter.setPen(QPen(c, 1));
        painter.setBrush(c);
        painter.drawEllipse(corners(centre.x() - r, centre.y() - r, centre.x() + r - 1, centre.y() + r - 1));
    };
    auto text = [this](const QPoint& baseline, const QString& s, const QColor& c, const QFont& font) {
        QPainter painter(this);
        QPen pen;
        pen.setBrush(QBrush(c));
        painter.setPen(pen);
        painter.setFont(font);
        painter.drawText(baseline, s);
    };

    const int W = width();
    const int H = height();
    const QRect P = PlotRect();
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    CountScale(&lo, &hi);
    const std::int64_t maxY = hi;
    // Bars grow from zero rather than from the lowest count, so a positive lower limit is taken as
    // 0.
    const std::int64_t minY = lo <= 0 ? lo : 0;
    const QRect U = UpperRect(P);
    const std::int64_t n = Bins();
    const int A = VisibleSize(HISTOGRAM_ELEMENT_AXIS);
    const QRect S = ValidStrip(U, A, n);

    const _HISTOGRAM_ELEMENT_CONTENT_ background = Element(HISTOGRAM_ELEMENT_BACKGROUND);
    if (background.bVisible) {
        QPainter painter(this);
        painter.setOpacity(background.color.alphaF());
        painter.setPen(Qt::NoPen);
        painter.setBrush(background.color);
        painter.drawRoundedRect(QRectF(0, 0, W, H), 3, 3, Qt::AbsoluteSize);
    }

    const _HISTOGRAM_ELEMENT_CONTENT_ plot = Element(HISTOGRAM_ELEMENT_PLOT);
    if (plot.bVisible)
        rect(P, plot.color);

    const _HISTOGRAM_ELEMENT_CONTENT_ grid = Element(HISTOGRAM_ELEMENT_GRID);
    // The spacing check also guards the divisions below. Lines run across the whole widget,
    // margins included.
    if (grid.bVisible && grid.nSize >= 1) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(grid.color, 1));
        const int s = grid.nSize;
        for (int i = 1; i <= H / s; ++i)
            painter.drawLine(0, i * s, W - 1, i * s);
        for (int i = 1; i <= W / s; ++i)
            painter.drawLine(i * s, 0, i * s, H - 1);
    }

    const _HISTOGRAM_ELEMENT_CONTENT_ axis = Element(HISTOGRAM_ELEMENT_AXIS);
    if (axis.bVisible)
        rect(corners(U.left(), U.bottom() - A, U.right(), U.bottom() - 1), axis.color);

    const _HISTOGRAM_ELEMENT_CONTENT_ validAxis = Element(HISTOGRAM_ELEMENT_VALID_AXIS);
    if (validAxis.bVisible && n > 0)
        rect(S, validAxis.color);

    if (n >= 1) {
        const _HISTOGRAM_ELEMENT_CONTENT_ validBar = Element(HISTOGRAM_ELEMENT_BAR_VALID);
        const _HISTOGRAM_ELEMENT_CONTENT_ otherBar = Element(HISTOGRAM_ELEMENT_BAR_INVALID);
        // QMap is sorted by key, so the loop starts at the first displayed key and can stop at the
        // first one past the range.
        for (auto it = m_mapValues.lowerBound(m_nDisplayMin);
             it != m_mapValues.end() && it.key() <= m_nDisplayMax; ++it) {
            // In 64 bits neither k + 1 nor -c can overflow at the int limits.
            const std::int64_t k = it.key();
            const std::int64_t c = it.value();
            int left = KeyEdge(U, k, n);
            int right = KeyEdge(U, k + 1, n) - 1;
            int top = 0;
            int bottom = 0;
            if (c < 0) {
                // Rows left for negative bars. With 100 plot rows, 75 of them upper, and an axis
                // of 10 this is 15; a count of -10 on a minimum of -25 then fills 6 rows.
                const double below = (P.bottom() - P.top()) - (U.bottom() - U.top()) - A;
                const double share
                    = minY < 0 ? static_cast<double>(-c) / std::fabs(static_cast<double>(minY)) : 0.0;
                top = U.bottom();
                bottom = U.bottom() + clampedTrunc(below * share) - 1;
            } else {
                // Scales to the rows above the axis: 75 rows less an axis of 10 leave 65, so a
                // count of 20 out of 50 is 26 rows high. The test of maxY prevents a division by
                // zero.
                const int h = maxY >= 1
                    ? clampedTrunc((U.height() - A) * (static_cast<double>(c) / static_cast<double>(maxY)))
                    : 0;
                top = U.bottom() - h - A;
                bottom = U.bottom() - A - 1;
            }
            // Insets bars of five or more columns to leave a gap. The limit keeps them from
            // inverting: columns 10 to 14 shrink to the single column 12.
            if (right - left > 3) {
                left += 2;
                right -= 2;
            }
            if (bottom - top > 3) {
                top += 2;
                bottom -= 2;
            }
            const bool valid = m_nValidMin <= k && k <= m_nValidMax;
            const _HISTOGRAM_ELEMENT_CONTENT_& bar = valid ? validBar : otherBar;
            if (bar.bVisible)
                rect(corners(left, top, right, bottom), bar.color);
        }
    }

    const _HISTOGRAM_ELEMENT_CONTENT_ validArea = Element(HISTOGRAM_ELEMENT_VALID_AREA);
    if (validArea.bVisible && n > 0) {
        // Without a negative part the plot ends in the axis, which is left uncovered by taking A
        // rows off.
        const int axisBelow = U == P ? A : 0;
        rect(corners(S.left(), P.top(), S.right(), P.bottom() - axisBelow), validArea.color);
    }

    const _HISTOGRAM_ELEMENT_CONTENT_ slider = Element(HISTOGRAM_ELEMENT_SLIDER);
    if (!m_bForbidAdjust && slider.bVisible) {
        const int y = (S.top() + S.bottom()) / 2 + 2;
        circle(QPoint(S.left(), y), slider.nSize, slider.color);
        circle(QPoint(S.right(), y), slider.nSize, slider.color);
        circle(QPoint(S.left(), y), 2, validAxis.color);
        circle(QPoint(S.right(), y), 2, validAxis.color);
    }

    const _HISTOGRAM_ELEMENT_CONTENT_ labels = Element(HISTOGRAM_ELEMENT_TEXT);
    if (labels.bVisible && n > 0) {
        const int o = labels.nSize;
        text(QPoint(U.left(), U.bottom() + o + 2), QString::number(m_nDisplayMin), labels.color, labels.font);
        const QString maxText = QString::number(m_nDisplayMax);
        const int w = fontMetrics().horizontalAdvance(maxText);
        text(QPoint(U.right() - w, U.bottom() + o + 2), maxText, labels.color, labels.font);
        text(QPoint(U.left() + 5, U.top() + o + 3), QString::number(maxY), labels.color, labels.font);
        // The lower label appears only when negative counts have split the plot.
        if (U != P)
            text(QPoint(P.left(), P.bottom() + o), QString::number(minY), labels.color, labels.font);
    }
}

void QHistogramGraphic::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (m_bForbidAdjust)
        return;
    m_nDraggedSlider = 0;
    m_bPressed = true;
    // Kept for the whole drag, so the mapping from pixel to key stays put even if new counts
    // change the layout meanwhile.
    m_rcPress = UpperRect(PlotRect());
    const QRect S = ValidStrip(m_rcPress, VisibleSize(HISTOGRAM_ELEMENT_AXIS), Bins());
    const int r = Element(HISTOGRAM_ELEMENT_SLIDER).nSize;
    const QPoint p(roundHalfUp(event->localPos().x()), roundHalfUp(event->localPos().y()));
    const QRect lower = corners(S.left() - r, S.top(), S.left() + r - 1, S.top() + 2 * r - 1);
    const QRect upper = corners(S.right() - r, S.top(), S.right() + r - 1, S.top() + 2 * r - 1);
    // Where the two hit boxes overlap the lower slider wins; mouseMoveEvent swaps the roles if it
    // is pulled past the upper one.
    if (lower.contains(p))
        m_nDraggedSlider = 1;
    else if (upper.contains(p))
        m_nDraggedSlider = 2;
    if (m_nDraggedSlider != 0)
        emit SigValidRangeChanging();
}

void QHistogramGraphic::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    const std::int64_t n = Bins();
    if (!m_bPressed || n < 1 || m_rcPress.width() < 1)
        return;
    const int x = roundHalfUp(event->localPos().x());
    // Inverse of KeyEdge: with left 10, width 200 and 100 bins from 0, x = 110 gives 0.5 and thus
    // key 50.
    const double quotient
        = static_cast<double>(x - m_rcPress.left()) / static_cast<double>(m_rcPress.width());
    const float scaled
        = static_cast<float>(quotient) * static_cast<float>(n) + static_cast<float>(m_nDisplayMin);
    // Clamped before it becomes an int: a drag far outside the widget gives
    // keys beyond any int.
    const double clamped = std::clamp(std::trunc(static_cast<double>(scaled)),
        static_cast<double>(m_nDisplayMin), static_cast<double>(m_nDisplayMax));
    const int key = static_cast<int>(clamped);
    if (m_nDraggedSlider == 1) {
        // Crossing the other end swaps roles. Dragging the lower end of 20 to 60 up to 70 gives 60
        // to 70 and goes on as the upper slider, so the range stays ordered.
        if (key > m_nValidMax) {
            m_nValidMin = m_nValidMax;
            m_nValidMax = key;
            m_nDraggedSlider = 2;
        } else {
            m_nValidMin = key;
        }
    } else if (m_nDraggedSlider == 2) {
        if (key < m_nValidMin) {
            m_nValidMax = m_nValidMin;
            m_nValidMin = key;
            m_nDraggedSlider = 1;
        } else {
            m_nValidMax = key;
        }
    }
    update();
}

void QHistogramGraphic::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Reported after any grabbed slider is let go, even if the range did not change.
    if (m_bPressed && m_nDraggedSlider != 0)
        emit SigValidRangeChanged(m_nValidMin, m_nValidMax);
    m_bPressed = false;
    m_nDraggedSlider = 0;
}
