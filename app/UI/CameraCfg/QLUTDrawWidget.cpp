#include "QLUTDrawWidget.h"

#include "VeskLUTThread.h"

#include <skinkit/Custom.h>
#include <skinkit/CustomLoadingDialog.h>

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {

QPen linePen(int width, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(Custom::getDataBaseColor(QStringLiteral("QLUTDrawWidgetColor_Line")), width, style,
        Qt::SquareCap, Qt::BevelJoin);
}

// Adds 0.5 and drops the fraction, as the plot rounds everywhere.
int roundHalf(double v)
{
    return int(v + 0.5);
}

} // namespace

QLUTDrawWidget::QLUTDrawWidget(QWidget* parent)
    : QWidget(parent)
{
    reallocFreeTable(m_nRealPointNum);
    m_nSmoothMiddle = m_nRealPointNum / 2 - 1;
    if (!InitWidget()) {
        m_vecFreePoints.clear();
        throw std::bad_alloc();
    }
    float factor = 1.0f;
    for (int k = 0; k < kZoomLevels; ++k) {
        m_zoomFactors[size_t(k)] = factor;
        factor *= 1.05f;
    }
    m_fZoom = m_zoomFactors[0];
    setMouseTracking(true);
}

QLUTDrawWidget::~QLUTDrawWidget()
{
    resetCameraID(-1);
    // A job started without a camera still runs until its end.
    if (m_pThread)
        m_pThread->wait();
    // The end of a job still on its way never arrives now.
    if (m_nJobsRunning > 0)
        CustomLoadingDialog::hideLoading(0);
}

bool QLUTDrawWidget::InitWidget()
{
    setFixedSize(300, 300);
    return CreatCtrls() && InitSlots();
}

bool QLUTDrawWidget::CreatCtrls()
{
    m_pThread = new (std::nothrow) VeskLUTThread(this);
    return m_pThread != nullptr;
}

void QLUTDrawWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
    QWidget::changeEvent(event);
}

// ---- tables ----

void QLUTDrawWidget::reallocFreeTable(int n)
{
    m_nRealPointNum = std::max(n, 0);
    m_vecFreePoints.assign(size_t(m_nRealPointNum), QPoint());
    for (int i = 0; i < m_nRealPointNum; ++i)
        m_vecFreePoints[size_t(i)].setX(i);
}

int QLUTDrawWidget::clampValue(long long v) const
{
    return int(std::clamp<long long>(v, 0, std::max(m_nValueMax, 0)));
}

QPoint QLUTDrawWidget::defaultFoldPoint(int k) const
{
    if (k <= 0)
        return QPoint(0, 0);
    const int q = m_nRealPointNum / 4;
    const long long top = (long long)m_nValueMax + 1;
    return QPoint(std::max(k * q - 1, 0), clampValue(top * k / 4 - 1));
}

void QLUTDrawWidget::ClearFoldLineVector()
{
    m_vecFoldPoints.clear();
    for (int k = 0; k < 5; ++k)
        m_vecFoldPoints.append(defaultFoldPoint(k));
}

void QLUTDrawWidget::ClearSmoothCtrlPoint()
{
    if (m_vecCameraPoints.isEmpty())
        return;
    const int n = m_nRealPointNum;
    if (n <= 0)
        return;
    // A short imported table still gets the whole default curve: the next
    // repaint rebuilds every entry from these three.
    if (m_vecSmoothPoints.size() != n) {
        m_vecSmoothPoints.resize(n);
        for (int i = 0; i < n; ++i)
            m_vecSmoothPoints[i].setX(i);
    }
    const int m = std::max(n / 2 - 1, 0);
    m_nSmoothMiddle = m;
    m_vecSmoothPoints[0] = QPoint(0, 0);
    m_vecSmoothPoints[m] = QPoint(m, clampValue(((long long)m_nValueMax + 1) / 2 - 1));
    m_vecSmoothPoints[n - 1] = QPoint(n - 1, clampValue(m_nValueMax));
    m_nSelectedIndex = 0;
}

void QLUTDrawWidget::ClearFreePoints()
{
    const int count = std::min<int>(m_vecCameraPoints.size(), m_nRealPointNum);
    const long long top = (long long)m_nValueMax + 1;
    for (int i = 0; i < count; ++i)
        m_vecFreePoints[size_t(i)] = QPoint(i, clampValue(top * i / m_nRealPointNum));
}

void QLUTDrawWidget::ClearDraw()
{
    ClearFoldLineVector();
    ClearSmoothCtrlPoint();
    ClearFreePoints();
    ClearDynamicPoints();
    update();
}

void QLUTDrawWidget::adoptTable()
{
    const int n = m_nRealPointNum;
    // Each entry lands at its own index; a later entry of the same index wins.
    std::vector<int> byIndex(size_t(n), -1);
    for (const QPoint& entry : m_vecCameraPoints) {
        if (entry.x() < 0 || entry.x() >= n)
            continue;
        byIndex[size_t(entry.x())] = entry.y();
        m_vecFreePoints[size_t(entry.x())] = entry;
    }
    const int q = n / 4;
    m_vecFoldPoints.clear();
    for (int k = 0; k < 5; ++k) {
        const int at = std::max(k * q - 1, 0);
        if (at < n && byIndex[size_t(at)] >= 0)
            m_vecFoldPoints.append(QPoint(at, byIndex[size_t(at)]));
        else
            m_vecFoldPoints.append(defaultFoldPoint(k));
    }
    m_vecSmoothPoints.clear();
    if (!m_vecCameraPoints.isEmpty()) {
        for (int i = 0; i < n; ++i) {
            if (byIndex[size_t(i)] >= 0)
                m_vecSmoothPoints.append(QPoint(i, byIndex[size_t(i)]));
        }
    }
    GetDynamicPoints();
}

bool QLUTDrawWidget::takeExtents(int indexExtent, int valueExtent)
{
    if (indexExtent <= 0 || valueExtent <= 0)
        return false;
    const bool changed
        = indexExtent != m_nIndexMax || valueExtent != m_nValueMax || indexExtent + 1 != m_nRealPointNum;
    m_nIndexMax = indexExtent;
    m_nValueMax = valueExtent;
    m_fxRate = 239.0f / float(indexExtent);
    m_fyRate = 239.0f / float(valueExtent);
    if (!changed)
        return false;
    // One entry per index of the camera, and the plot over all of them: a
    // window of another range would leave entries out of every stroke.
    if (indexExtent + 1 != m_nRealPointNum)
        reallocFreeTable(indexExtent + 1);
    m_nZoomLevel = 0;
    m_fZoom = m_zoomFactors[0];
    m_nIndexLow = 0;
    m_nValueLow = 0;
    m_nIndexHigh = indexExtent;
    m_nValueHigh = valueExtent;
    m_bPointSelected = false;
    m_bDragging = false;
    m_nSelectedIndex = 0;
    return true;
}

void QLUTDrawWidget::SetLUTInfo(int indexExtent, int valueExtent, QVector<QPoint> points, int type)
{
    m_nLineType = type;
    if (indexExtent == 0 || valueExtent == 0) {
        m_nIndexMax = indexExtent;
        m_nValueMax = valueExtent;
        return;
    }
    takeExtents(indexExtent, valueExtent);
    m_vecCameraPoints = std::move(points);
    adoptTable();
    update();
}

void QLUTDrawWidget::UpdateLutInfo(int nIndexMax, int nValueMax, float fxRate, float fyRate)
{
    QVector<QPoint> table;
    m_pThread->GetPointerVector(table);
    m_vecCameraPoints = table;
    takeExtents(nIndexMax, nValueMax);
    m_fxRate = fxRate;
    m_fyRate = fyRate;
    adoptTable();
    update();
    UpdateFeatureTree();
}

void QLUTDrawWidget::SetDrawLineChanged(int type)
{
    if (type == m_nLineType)
        return;
    m_nLineType = type;
    m_bPointSelected = false;
    m_bDragging = false;
    m_nSelectedIndex = 0;
    update();
}

void QLUTDrawWidget::SetGammaValue(float value)
{
    m_fGamma = value;
    GetDynamicPoints();
}

void QLUTDrawWidget::SetContrastValue(float value)
{
    m_fContrast = value;
    GetDynamicPoints();
}

void QLUTDrawWidget::SetLumValue(float value)
{
    m_fLum = value;
    GetDynamicPoints();
}

void QLUTDrawWidget::GetSettingFoldPoints(QVector<QPoint>& out) const
{
    if (m_vecFoldPoints.isEmpty())
        return;
    out.append(m_vecFoldPoints.first());
    for (int s = 0; s + 1 < m_vecFoldPoints.size(); ++s) {
        const QPoint a = m_vecFoldPoints.at(s);
        const QPoint b = m_vecFoldPoints.at(s + 1);
        if (b.x() <= a.x())
            continue;
        const float slope = float(b.y() - a.y()) / float(b.x() - a.x());
        const float intercept = float(a.y()) - slope * float(a.x());
        for (int x = a.x() + 1; x <= b.x(); ++x)
            out.append(QPoint(x, int(slope * float(x) + intercept)));
    }
}

void QLUTDrawWidget::GetSettinngPoints(QVector<QPoint>& out)
{
    switch (m_nLineType) {
    case LINE_FOLD:
        GetSettingFoldPoints(out);
        break;
    case LINE_CURVE: {
        // The curve as it shows, also when no repaint has rebuilt it since
        // its control points changed (a clear, a camera change).
        QPoint controls[3];
        rebuildSmooth(controls);
        out += m_vecSmoothPoints;
        break;
    }
    case LINE_FREE:
        for (const QPoint& entry : m_vecFreePoints)
            out.append(entry);
        break;
    case LINE_DYNAMIC:
        out += m_vecDynamicPoints;
        break;
    default:
        break;
    }
}

QLUTDrawWidget::Point2D QLUTDrawWidget::PointOnSquareBezier(const Point2D* three, double t)
{
    const Point2D u { three[0].x + t * (three[1].x - three[0].x),
        three[0].y + t * (three[1].y - three[0].y) };
    const Point2D w { three[1].x + t * (three[2].x - three[1].x),
        three[1].y + t * (three[2].y - three[1].y) };
    return Point2D { u.x + t * (w.x - u.x), u.y + t * (w.y - u.y) };
}

void QLUTDrawWidget::ComputeBezier(const Point2D* controls, int count, QVector<QPoint>& table, int n)
{
    if (!controls || count < 3) {
        std::printf("p2InitPoints is NULL!\n");
        return;
    }
    const int m = m_nSmoothMiddle;
    const Point2D arcA[3]
        = { controls[0], { (controls[0].x + controls[1].x) / 2, controls[1].y }, controls[1] };
    const Point2D arcB[3]
        = { controls[1], { (controls[1].x + controls[2].x) / 2, controls[1].y }, controls[2] };
    table.clear();
    table.reserve(n);
    for (int i = 0; i <= m; ++i)
        table.append(QPoint(table.size(), int(PointOnSquareBezier(arcA, double(i) / (m + 1)).y)));
    for (int j = 0; j <= n - m - 2; ++j)
        table.append(QPoint(table.size(), int(PointOnSquareBezier(arcB, double(j) / (n - m - 1)).y)));
    if (table.isEmpty())
        return;
    table[0] = QPoint(int(controls[0].x), int(controls[0].y));
    table[std::min(m, table.size() - 1)] = QPoint(int(controls[1].x), int(controls[1].y));
    table[table.size() - 1] = QPoint(int(controls[2].x), int(controls[2].y));
}

// ---- conversions ----

bool QLUTDrawWidget::CheckPointInArea(const QPoint& p)
{
    return p.x() >= 0 && p.x() <= 250 && p.y() >= 0 && p.y() <= 250;
}

bool QLUTDrawWidget::toPixel(const QPoint& entry, QPoint& pixel) const
{
    if (entry.y() < m_nValueLow || entry.y() > m_nValueHigh)
        return false;
    pixel = QPoint(roundHalf(double(float(entry.x() - m_nIndexLow) * m_fZoom * m_fxRate)),
        roundHalf(double(float(entry.y() - m_nValueLow) * m_fZoom * m_fyRate)));
    return true;
}

bool QLUTDrawWidget::toFoldPixel(double index, double value, float slope, QPoint& pixel) const
{
    if (value > m_nValueHigh || value < m_nValueLow) {
        if (slope == 0.0f)
            return false;
        const double bound = value > m_nValueHigh ? m_nValueHigh : m_nValueLow;
        index += (bound - value) / slope;
        value = bound;
    }
    pixel = QPoint(
        int((index - m_nIndexLow) * m_fZoom * m_fxRate), int((value - m_nValueLow) * m_fZoom * m_fyRate));
    return true;
}

// ---- painting ----

void QLUTDrawWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    InitBackground(painter);
    DrawPoints(painter);
    if (m_bPointSelected)
        DrawPointsLine(painter);
}

void QLUTDrawWidget::InitBackground(QPainter& painter)
{
    const int w = width();
    const int h = height();
    if (m_nIndexMax != 0 && m_nValueMax != 0) {
        const int plot = w - 60;
        const QRect frame(QPoint(30, 30), QPoint(w - 31, h - 31));
        painter.fillRect(frame, Custom::getDataBaseColor(QStringLiteral("QLUTDrawWidgetColor_Background")));
        painter.drawRect(frame);

        const QString family = Custom::globalFontFamily();
        auto label = [&](const QString& text, const char* key, int size, const QPoint& at) {
            QFont font(family);
            font.setPointSize(size);
            painter.setFont(font);
            painter.setPen(Custom::getDataBaseColor(QString::fromLatin1(key)).color());
            painter.drawText(at, text);
        };
        const char* small = "QLUTDrawWidgetColor_Label_Font1";
        const char* large = "QLUTDrawWidgetColor_Label_Font2";
        const int indexMid = (m_nIndexLow + m_nIndexHigh + 1) / 2 - 1;
        const int valueMid = (m_nValueLow + m_nValueHigh + 1) / 2 - 1;
        label(QString::number(m_nValueLow), small, 9, QPoint(0, h - 30));
        label(QString::number(m_nIndexLow), small, 9, QPoint(30, h - 20));
        label(QString::number(m_nIndexHigh), small, 9, QPoint(w - 40, h - 20));
        label(tr("Index"), large, 10, QPoint(w - 40, h - 10));
        label(QString::number(indexMid), small, 9, QPoint(plot / 2 + 20, h - 20));
        label(QString::number(m_nValueHigh), small, 9, QPoint(0, 35));
        label(tr("Value"), large, 10, QPoint(0, 50));
        label(QString::number(valueMid), small, 9, QPoint(0, plot / 2 + 35));

        painter.setPen(QPen(Custom::getDataBaseColor(QStringLiteral("QLUTDrawWidgetColor_Grid")), 1));
        const int step = plot / 4;
        for (int k = 1; k <= 4; ++k) {
            painter.drawLine(30, 30 + k * step, w - 30, 30 + k * step);
            painter.drawLine(30 + k * step, 30, 30 + k * step, h - 30);
        }
    }
    // Everything after this draws in plot coordinates, y growing upwards.
    painter.translate(30, h - 30);
    painter.scale(1, -1);
}

void QLUTDrawWidget::DrawPoints(QPainter& painter)
{
    switch (m_nLineType) {
    case LINE_FOLD:
        DrawFoldLine(painter);
        break;
    case LINE_CURVE:
        DrawSmoothLine(painter);
        break;
    case LINE_FREE:
        DrawFreeLine(painter);
        break;
    case LINE_DYNAMIC:
        DrawDynamicLine(painter);
        break;
    default:
        break;
    }
}

void QLUTDrawWidget::DrawFoldLine(QPainter& painter)
{
    painter.setPen(linePen(2));
    for (int s = 0; s + 1 < m_vecFoldPoints.size(); ++s) {
        const QPoint a = m_vecFoldPoints.at(s);
        const QPoint b = m_vecFoldPoints.at(s + 1);
        if (a.x() >= m_nIndexHigh)
            break;
        if (b.x() <= m_nIndexLow || b.x() <= a.x())
            continue;
        const float slope = float(b.y() - a.y()) / float(b.x() - a.x());
        const QPoint start = a.x() > m_nIndexLow
            ? a
            : QPoint(m_nIndexLow, int(float(a.y()) + slope * float(m_nIndexLow - a.x())));
        const QPoint end = b.x() < m_nIndexHigh
            ? b
            : QPoint(m_nIndexHigh, int(float(a.y()) + slope * float(m_nIndexHigh - a.x())));
        // A piece wholly above or below the window has nothing inside it.
        if ((start.y() > m_nValueHigh && end.y() > m_nValueHigh)
            || (start.y() < m_nValueLow && end.y() < m_nValueLow))
            continue;
        QPoint from, to;
        if (toFoldPixel(start.x(), start.y(), slope, from) && toFoldPixel(end.x(), end.y(), slope, to))
            painter.drawLine(from, to);
    }
    painter.setPen(linePen(6));
    for (const QPoint& c : m_vecFoldPoints) {
        QPoint pixel;
        if (c.x() >= m_nIndexLow && c.x() <= m_nIndexHigh && c.y() >= m_nValueLow && c.y() <= m_nValueHigh
            && toFoldPixel(c.x(), c.y(), 1.0f, pixel))
            painter.drawPoint(pixel);
    }
}

bool QLUTDrawWidget::rebuildSmooth(QPoint controlPoints[3])
{
    const int size = m_vecSmoothPoints.size();
    const int n = m_nRealPointNum;
    if (size == 0 || n <= 0)
        return false;
    int m = (m_nSelectedIndex >= 1 && m_nSelectedIndex < size - 1) ? m_nSelectedIndex : size / 2 - 1;
    m = std::clamp(m, 0, std::max(n - 2, 0));
    m_nSmoothMiddle = m;
    controlPoints[0] = m_vecSmoothPoints.first();
    controlPoints[1] = m_vecSmoothPoints.at(std::min(m, size - 1));
    controlPoints[2] = m_vecSmoothPoints.last();
    Point2D controls[3];
    for (int i = 0; i < 3; ++i)
        controls[i] = { double(controlPoints[i].x()), double(controlPoints[i].y()) };
    ComputeBezier(controls, 3, m_vecSmoothPoints, n);
    return true;
}

void QLUTDrawWidget::DrawSmoothLine(QPainter& painter)
{
    QPoint c[3];
    if (!rebuildSmooth(c))
        return;
    const QPoint c0 = c[0], c1 = c[1], c2 = c[2];

    // One call for the pieces: this repaint follows every mouse move of a drag.
    QVector<QLine> pieces;
    pieces.reserve(239);
    const float step = fx();
    const int built = m_vecSmoothPoints.size();
    for (int i = 1; i <= 239; ++i) {
        const int k1 = int(float(m_nIndexLow) + step * float(i - 1));
        const int k2 = int(float(m_nIndexLow) + step * float(i));
        if (k1 < 0 || k2 >= built)
            break;
        QPoint from, to;
        if (toPixel(m_vecSmoothPoints.at(k1), from) && toPixel(m_vecSmoothPoints.at(k2), to))
            pieces.append(QLine(from, to));
    }
    painter.setPen(linePen(2));
    painter.drawLines(pieces);
    painter.setPen(linePen(6));
    for (const QPoint& c : { c0, c1, c2 }) {
        if (c.x() < m_nIndexLow)
            continue;
        if (c.x() > m_nIndexHigh)
            break;
        QPoint pixel;
        if (toPixel(c, pixel))
            painter.drawPoint(pixel);
    }
}

void QLUTDrawWidget::DrawFreeLine(QPainter& painter)
{
    QPolygon points;
    points.reserve(int(m_vecFreePoints.size()));
    QPoint pixel;
    for (const QPoint& entry : m_vecFreePoints) {
        if (toPixel(entry, pixel))
            points.append(pixel);
    }
    painter.setPen(linePen(2));
    painter.drawPoints(points);
}

void QLUTDrawWidget::DrawDynamicLine(QPainter& painter)
{
    const int size = m_vecDynamicPoints.size();
    if (size == 0)
        return;
    painter.setPen(linePen(2));
    const float step = fx();
    for (int i = 1; i <= 239; ++i) {
        const int k1 = int(float(m_nIndexLow) + step * float(i - 1));
        const int k2 = int(float(m_nIndexLow) + step * float(i));
        if (k1 < 0 || k2 >= size)
            break;
        QPoint from, to;
        if (toPixel(m_vecDynamicPoints.at(k1), from) && toPixel(m_vecDynamicPoints.at(k2), to)) {
            painter.drawPoint(from);
            if (std::abs(from.y() - to.y()) <= 1)
                painter.drawLine(from, to);
        }
    }
}

void QLUTDrawWidget::DrawPointsLine(QPainter& painter)
{
    QPoint from, to;
    if (!toPixel(QPoint(m_selectedPoint.x(), m_nValueLow), from)
        || !toPixel(QPoint(m_selectedPoint.x(), m_nValueHigh), to))
        return;
    painter.setPen(linePen(1, Qt::DotLine));
    painter.drawLine(from, to);
}

// ---- interaction ----

bool QLUTDrawWidget::IsSmoothPointSelected(const QPoint& p, int& k) const
{
    const int size = m_vecSmoothPoints.size();
    const float stepV = fy();
    if (p.x() < -10 || p.x() > 250 || size == 0 || stepV <= 0.0f)
        return false;
    int at;
    if (p.x() <= 0)
        at = 0;
    else if (p.x() >= 240)
        at = m_nRealPointNum - 1;
    else
        at = int(float(m_nIndexLow) + fx() * float(p.x()));
    if (at < 0 || at >= size)
        return false;
    const int v = int(float(m_nValueLow) + stepV * float(p.y()));
    const int distance = int(float(v - m_vecSmoothPoints.at(at).y()) / stepV);
    if (distance < -9 || distance > 9)
        return false;
    k = at;
    return true;
}

bool QLUTDrawWidget::IsFlodPointSelected(const QPoint& p, int& k)
{
    const float stepV = fy();
    if (p.x() < -10 || p.x() > 250 || m_vecFoldPoints.size() < 5 || stepV <= 0.0f)
        return false;
    const int i = int(float(m_nIndexLow) + fx() * float(p.x()));
    const int v = int(float(m_nValueLow) + stepV * float(p.y()));
    auto near = [&](int value) {
        const int distance = int(float(v - value) / stepV);
        return distance >= -9 && distance <= 9;
    };
    if (p.x() <= 0 && near(m_vecFoldPoints.at(0).y())) {
        k = 0;
        return true;
    }
    if (p.x() >= 240 && near(m_vecFoldPoints.at(4).y())) {
        k = 4;
        return true;
    }
    for (int s = 0; s + 1 < m_vecFoldPoints.size(); ++s) {
        const QPoint a = m_vecFoldPoints.at(s);
        const QPoint b = m_vecFoldPoints.at(s + 1);
        if (i >= b.x())
            continue;
        if (b.x() <= a.x())
            return false;
        const int line = int(float(a.y()) + float(b.y() - a.y()) / float(b.x() - a.x()) * float(i - a.x()));
        if (!near(line))
            return false;
        const QVector<QPoint>& c = m_vecFoldPoints;
        if (i <= (c[1].x() + c[2].x()) / 2)
            k = 1;
        else if (i <= (c[2].x() + c[3].x()) / 2)
            k = 2;
        else
            k = 3;
        m_vecFoldPoints[k] = QPoint(i, line);
        return true;
    }
    return false;
}

void QLUTDrawWidget::ChangeFoldPoint(const QPoint& p, int k)
{
    if (!CheckPointInArea(p) || k < 0 || k >= m_vecFoldPoints.size())
        return;
    const int v = int(float(m_nValueLow) + fy() * float(p.y()));
    m_vecFoldPoints[k].setY(std::clamp(v, m_nValueLow, m_nValueHigh));
    m_selectedPoint = m_vecFoldPoints.at(k);
}

void QLUTDrawWidget::ChangeSmoothPoint(const QPoint& p, int k)
{
    if (!CheckPointInArea(p) || k < 0 || k >= m_vecSmoothPoints.size())
        return;
    const int v = int(float(m_nValueLow) + fy() * float(p.y()));
    m_vecSmoothPoints[k].setY(std::clamp(v, m_nValueLow, m_nValueHigh));
    m_selectedPoint = m_vecSmoothPoints.at(k);
}

void QLUTDrawWidget::ChangedFreePoint(const QPoint& a, const QPoint& b)
{
    const int n = m_nRealPointNum;
    if (n <= 0)
        return;
    const QPoint& left = b.x() < a.x() ? b : a;
    const QPoint& right = b.x() < a.x() ? a : b;
    const float stepI = fx();
    const float stepV = fy();
    const int i1 = std::clamp(roundHalf(m_nIndexLow + stepI * (left.x() - 0.5f)), 0, n - 1);
    const int i2 = std::clamp(roundHalf(m_nIndexLow + stepI * (right.x() + 0.5f)), 0, n - 1);
    const int vl = std::clamp(roundHalf(m_nValueLow + stepV * float(left.y())), m_nValueLow, m_nValueHigh);
    const int vr = std::clamp(roundHalf(m_nValueLow + stepV * float(right.y())), m_nValueLow, m_nValueHigh);
    if (i2 < i1)
        return;
    if (i2 == i1) {
        m_vecFreePoints[size_t(i1)] = QPoint(i1, vl);
        return;
    }
    const float slope = float(vr - vl) / float(i2 - i1);
    for (int k = i1; k <= i2; ++k)
        m_vecFreePoints[size_t(k)] = QPoint(k, roundHalf(vl + slope * float(k - i1)));
}

bool QLUTDrawWidget::foldValueAt(int index, int& value) const
{
    for (int s = 0; s + 1 < m_vecFoldPoints.size(); ++s) {
        const QPoint a = m_vecFoldPoints.at(s);
        const QPoint b = m_vecFoldPoints.at(s + 1);
        if (a.x() <= index && index <= b.x()) {
            value = b.x() == a.x()
                ? a.y()
                : int(float(a.y()) + float(b.y() - a.y()) / float(b.x() - a.x()) * float(index - a.x()));
            return true;
        }
    }
    value = 0;
    return !m_vecFoldPoints.isEmpty();
}

void QLUTDrawWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = toLogical(event->pos());
    int k = 0;
    bool hit = false;
    switch (m_nLineType) {
    case LINE_CURVE:
        hit = IsSmoothPointSelected(p, k);
        if (hit)
            m_selectedPoint = m_vecSmoothPoints.at(k);
        break;
    case LINE_FOLD:
        hit = IsFlodPointSelected(p, k);
        if (hit)
            m_selectedPoint = m_vecFoldPoints.at(k);
        break;
    case LINE_FREE:
        m_bDragging = true;
        m_lastFreePoint = p;
        if (CheckPointInArea(p)) {
            ChangedFreePoint(p, p);
            update();
        }
        return;
    default:
        return;
    }
    if (!hit)
        return;
    m_nSelectedIndex = k;
    m_bPointSelected = true;
    m_bDragging = true;
    update();
}

void QLUTDrawWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = toLogical(event->pos());
    const int n = m_nRealPointNum;
    const int hover
        = std::min(m_nIndexLow + int(std::ceil(fx() * float(std::clamp(p.x(), 0, 240)))), std::max(n - 1, 0));
    bool shown = false;
    QPoint pair;
    switch (m_nLineType) {
    case LINE_FOLD:
        if (m_bPointSelected && m_nSelectedIndex < m_vecFoldPoints.size()) {
            ChangeFoldPoint(p, m_nSelectedIndex);
            update();
            pair = m_vecFoldPoints.at(m_nSelectedIndex);
            shown = true;
        } else {
            int value = 0;
            shown = foldValueAt(hover, value);
            pair = QPoint(hover, value);
        }
        break;
    case LINE_CURVE:
        if (m_bPointSelected && m_nSelectedIndex < m_vecSmoothPoints.size()) {
            ChangeSmoothPoint(p, m_nSelectedIndex);
            update();
            pair = m_vecSmoothPoints.at(m_nSelectedIndex);
            shown = true;
        } else if (hover < m_vecSmoothPoints.size()) {
            pair = QPoint(hover, m_vecSmoothPoints.at(hover).y());
            shown = true;
        }
        break;
    case LINE_FREE:
        if (m_bDragging && CheckPointInArea(p)) {
            ChangedFreePoint(m_lastFreePoint, p);
            m_lastFreePoint = p;
            update();
        }
        if (hover < int(m_vecFreePoints.size())) {
            pair = QPoint(hover, m_vecFreePoints[size_t(hover)].y());
            shown = true;
        }
        break;
    case LINE_DYNAMIC:
        if (hover < m_vecDynamicPoints.size()) {
            pair = QPoint(hover, m_vecDynamicPoints.at(hover).y());
            shown = true;
        }
        break;
    default:
        break;
    }
    if (shown && CheckPointInArea(p))
        QToolTip::showText(event->globalPos(), QStringLiteral("%1,%2").arg(pair.x()).arg(pair.y()));
}

void QLUTDrawWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = toLogical(event->pos());
    if ((m_nLineType == LINE_CURVE || m_nLineType == LINE_FOLD) && m_bPointSelected) {
        if (m_nLineType == LINE_CURVE)
            ChangeSmoothPoint(p, m_nSelectedIndex);
        else
            ChangeFoldPoint(p, m_nSelectedIndex);
        m_bPointSelected = false;
        m_bDragging = false;
        update();
    } else if (m_nLineType == LINE_FREE) {
        m_bDragging = false;
        update();
    }
}

void QLUTDrawWidget::wheelEvent(QWheelEvent* event)
{
    const int before = m_nZoomLevel;
    if (event->angleDelta().y() > 0)
        m_nZoomLevel = std::min(m_nZoomLevel + 1, kZoomLevels - 1);
    else
        m_nZoomLevel = std::max(m_nZoomLevel - 1, 0);
    if (m_nZoomLevel == before)
        return;
    const QPoint p = toLogical(event->position().toPoint());
    const float f = m_zoomFactors[size_t(m_nZoomLevel)];
    m_fZoom = f;
    const float ei = float(m_nIndexMax);
    const float ev = float(m_nValueMax);
    const float ci = float(m_nIndexLow) + fx() * float(p.x());
    const float cv = float(m_nValueLow) + fy() * float(p.y());
    const int n = std::max(m_nRealPointNum, 1);
    m_nIndexLow = int(ci / float(n) * ei - float(p.x()) * ei / (f * 240.0f));
    m_nValueLow = int(cv / (ev + 1.0f) * ev - float(p.y()) * ev / (f * 240.0f));
    m_nIndexHigh = int(float(m_nIndexLow) + ei / f);
    m_nValueHigh = int(float(m_nValueLow) + ev / f);
    auto shift = [](int& low, int& high, int extent) {
        if (low < 0) {
            high -= low;
            low = 0;
        }
        if (high > extent) {
            low -= high - extent;
            high = extent;
        }
    };
    shift(m_nIndexLow, m_nIndexHigh, m_nIndexMax);
    shift(m_nValueLow, m_nValueHigh, m_nValueMax);
    update();
}
