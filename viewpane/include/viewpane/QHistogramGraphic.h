#pragma once

#include <viewpane/ViewpaneExport.h>

#include <QColor>
#include <QFont>
#include <QMap>
#include <QRect>
#include <QWidget>

#include <cstdint>

enum _HISTOGRAM_ELEMENT_TYPE_ {
    HISTOGRAM_ELEMENT_BACKGROUND = 0,
    HISTOGRAM_ELEMENT_PLOT = 1,
    HISTOGRAM_ELEMENT_AXIS = 2,
    HISTOGRAM_ELEMENT_BAR_VALID = 3,
    HISTOGRAM_ELEMENT_BAR_INVALID = 4,
    HISTOGRAM_ELEMENT_VALID_AREA = 5,
    HISTOGRAM_ELEMENT_VALID_AXIS = 6,
    HISTOGRAM_ELEMENT_SLIDER = 7,
    HISTOGRAM_ELEMENT_GRID = 8,
    HISTOGRAM_ELEMENT_TEXT = 9,
    HISTOGRAM_ELEMENT_MARGIN_LEFT = 10,
    HISTOGRAM_ELEMENT_MARGIN_TOP = 11,
    HISTOGRAM_ELEMENT_MARGIN_RIGHT = 12,
    HISTOGRAM_ELEMENT_MARGIN_BOTTOM = 13,
};

// The look of one element. nSize means the radius, band height, grid step,
// margin or label offset, depending on the element.
struct _HISTOGRAM_ELEMENT_CONTENT_ {
    bool bVisible = false;
    int nSize = 0;
    QColor color;
    QFont font;
};

// A hand-painted histogram: counts per key drawn as bars over a plot
// rectangle, with an optional grid, axis band, value labels and a valid
// range of keys that the user moves with two slider buttons. Every element
// is styled on its own through SetElementContent; an element never set is
// not painted.
//
// Display and valid ranges are inclusive. Key counts and edges are worked
// out in 64 bits, so any int display range is safe.
//
// GUI thread only. The plain setters schedule no repaint; the host calls
// update() when it has set what it needs.
class VIEWPANE_EXPORT QHistogramGraphic : public QWidget {
    Q_OBJECT

public:
    enum HISTOGRAM_STYLESHEET {
        HISTOGRAM_STYLESHEET_GRID = 0,
        HISTOGRAM_STYLESHEET_RANGE = 1,
    };

    explicit QHistogramGraphic(QWidget* parent);
    ~QHistogramGraphic() override;

    void SetValidRange(int min, int max);
    void GetValidRange(int* min, int* max) const;
    void SetDisplayRange(int min, int max);
    void SetValueRangeMin(int min);
    void SetValueRangeMax(int max);
    void GetValueRange(int* min, int* max) const;
    int GetMinValue() const;
    int GetMaxValue() const;
    void SetForbidAdjust(bool forbid);

    void AddValue(int key, int count);
    void SetValues(const QMap<int, int>& values);
    void SetElementContent(_HISTOGRAM_ELEMENT_TYPE_ type, const _HISTOGRAM_ELEMENT_CONTENT_& content);
    void SetQuickStyle(HISTOGRAM_STYLESHEET style);

signals:
    // A press took hold of a slider button.
    void SigValidRangeChanging();
    // The press that took hold of a button ended; the range is ordered.
    void SigValidRangeChanged(int nMin, int nMax);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    _HISTOGRAM_ELEMENT_CONTENT_ Element(_HISTOGRAM_ELEMENT_TYPE_ type) const;
    int VisibleSize(_HISTOGRAM_ELEMENT_TYPE_ type) const;
    QRect PlotRect() const;
    void CountScale(std::int64_t* lo, std::int64_t* hi) const;
    QRect UpperRect(const QRect& plot) const;
    std::int64_t Bins() const;
    int KeyEdge(const QRect& upper, std::int64_t key, std::int64_t bins) const;
    QRect ValidStrip(const QRect& upper, int axis, std::int64_t bins) const;

    QMap<_HISTOGRAM_ELEMENT_TYPE_, _HISTOGRAM_ELEMENT_CONTENT_> m_mapElements;
    QMap<int, int> m_mapValues;
    int m_nValidMin = 0;
    int m_nValidMax = 0;
    int m_nDisplayMin = 0;
    int m_nDisplayMax = 0;
    bool m_bPressed = false;
    int m_nDraggedSlider = 0;
    QRect m_rcPress;
    int m_nValueRangeMin = 0;
    int m_nValueRangeMax = 0;
    int m_nDataMin = 0;
    int m_nDataMax = 0;
    bool m_bForbidAdjust = false;
};
