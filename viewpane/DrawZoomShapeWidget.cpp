// The drawing view's switches and geometry: construction, the drawing and
// editing switches, the hit tests and fitting of shapes, and the editor's
// focus and press records kept against the store's revisions.

#include "DrawZoomShapeWidget.h"

#include "DrawImageShapeModel.h"
#include "DrawMaskEraserImageWidget.h"
#include "DrawZoomShapeWidgetPrivate.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.1415925f;

template <typename T> int groupCount(const QMap<int, QVector<T>>& map, int group)
{
    const auto it = map.constFind(group);
    return it == map.constEnd() ? 0 : it->size();
}

RectShape emptyRect()
{
    RectShape rect;
    zeroRect(rect);
    return rect;
}

CircleShape emptyCircle()
{
    CircleShape circle;
    circle.dCenterX = 0.0;
    circle.dCenterY = 0.0;
    circle.fRadius = 0.0f;
    return circle;
}

AnnulusShape emptyAnnulus()
{
    AnnulusShape annulus;
    annulus.dCenterX = 0.0;
    annulus.dCenterY = 0.0;
    annulus.fInnerRadius = 0.0f;
    annulus.fOuterRadius = 0.0f;
    return annulus;
}

RectArrayShape emptyArrayRect()
{
    RectArrayShape array;
    array.dX = 0.0;
    array.dY = 0.0;
    array.dWidth = 0.0;
    array.dHeight = 0.0;
    return array;
}

CircleArrayShape emptyArrayCircle()
{
    CircleArrayShape array;
    array.dCenterX = 0.0;
    array.dCenterY = 0.0;
    array.fRadius = 0.0f;
    return array;
}

// The square box of the given size centred on p; edges count as inside.
QRectF boxAround(const QPointF& p, double size)
{
    return QRectF(p.x() - size / 2.0, p.y() - size / 2.0, size, size);
}

} // namespace

bool CheckBoundaryPoint(const QPointF& p)
{
    const double low = static_cast<float>(0.0001);
    const double high = static_cast<float>(0.9999);
    return p.x() >= low && p.x() <= high && p.y() >= low && p.y() <= high;
}

float GetPoint2PointDist(const QPointF& a, const QPointF& b)
{
    const float dx = static_cast<float>(a.x() - b.x());
    const float dy = static_cast<float>(a.y() - b.y());
    return std::sqrt(dx * dx + dy * dy);
}

float GetPoint2LineDist(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const float base = GetPoint2PointDist(a, b);
    const float pa = GetPoint2PointDist(p, a);
    const float pb = GetPoint2PointDist(p, b);
    if (base < 0.0001f) {
        return 0.0f;
    }
    const float s = (base + pa + pb) / 2.0f;
    // For a point on the line the product is zero in exact arithmetic, and
    // rounding can take it just below: the root of that would be NaN, and a
    // point on the line would count as far from it.
    const float product = std::max(0.0f, s * (s - base) * (s - pa) * (s - pb));
    return 2.0f * std::sqrt(product) / base;
}

DrawZoomShapeWidget::DrawZoomShapeWidget(QWidget* parent)
    : DisplayZoomShapeWidget(parent)
{
    const QColor handle(53, 133, 253, 255);
    m_circleRotateHandle.color = handle;
    m_circleRotateHandle.bFill = false;
    m_lineRotateHandle.color = handle;
    m_lineRotateHandle.nLineWidth = 1;
    setAttribute(Qt::WA_MouseTracking);

    m_pResultLabel = new QLabel(this);
    m_pResultLabel->setObjectName(QStringLiteral("DisplayResultLabel"));
    m_pResultLabel->setStyleSheet(
        QStringLiteral("#DisplayResultLabel{background: rgb(0, 213, 61); color: white; font-size:12px;}"));
    m_pResultLabel->setAlignment(Qt::AlignCenter);
    m_pResultLabel->hide();

    m_pDrawEraserWidget = new DrawMaskEraserImageWidget(this);
    m_pDrawEraserWidget->raise();

    m_rectDrawing = emptyRect();
    m_rectFollowCursor = emptyRect();
    m_arrayRectDrawing = emptyArrayRect();
    m_circleDrawing = emptyCircle();
    m_arrayCircleDrawing = emptyArrayCircle();
    m_annulusDrawing = emptyAnnulus();
}

DrawZoomShapeWidget::~DrawZoomShapeWidget()
{
    delete m_pResultLabel;
}

// Switches and state.

void DrawZoomShapeWidget::SetMouseDrawShape(DrawZoomShape kind)
{
    // A value no kind has is kept as the kind that draws nothing.
    const int value = static_cast<int>(kind);
    m_eMouseDrawShape = value >= DRAW_NONE && value <= DRAW_FOLLOW_CURSOR_RECT ? kind : DRAW_NO_ACTION;
    switch (m_eMouseDrawShape) {
    case DRAW_LINE:
        m_lineDrawing = LineShape();
        m_bLineStarted = false;
        break;
    case DRAW_CIRCLE:
        m_circleDrawing = emptyCircle();
        break;
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
    case DRAW_DELETE_RECT:
        m_rectDrawing = emptyRect();
        break;
    case DRAW_POLYGON:
        m_polygonDrawing = PolygonShape();
        m_polygonDrawing.vecPoints.clear();
        break;
    case DRAW_ANNULUS:
        m_annulusDrawing = emptyAnnulus();
        break;
    case DRAW_ARRAY_RECT:
        m_arrayRectDrawing = emptyArrayRect();
        break;
    case DRAW_ARRAY_CIRCLE:
        m_arrayCircleDrawing = emptyArrayCircle();
        break;
    case DRAW_ROLATE_RECT_EX:
        m_rolateRectDrawing = RolateRectShapeEx();
        m_rolateRectDrawing.vecPoints.clear();
        break;
    case DRAW_FOLLOW_CURSOR_RECT:
        m_rectFollowCursor = emptyRect();
        break;
    default:
        break;
    }
}

DrawZoomShape DrawZoomShapeWidget::GetMouseDrawShape() const
{
    return m_eMouseDrawShape;
}

void DrawZoomShapeWidget::SetMaxDragDrawNum(int count)
{
    m_nMaxDragDrawNum = count;
}

void DrawZoomShapeWidget::SetCurrentDrawID(int id)
{
    m_nCurrentDrawID = id;
}

bool DrawZoomShapeWidget::IsDragDrawMax()
{
    const int group = m_nCurrentEditType;
    std::lock_guard<std::mutex> lock(m_mutexShape);
    const qint64 count = static_cast<qint64>(groupCount(m_mapLines, group)) + groupCount(m_mapPoints, group)
        + groupCount(m_mapCircles, group) + groupCount(m_mapRects, group) + groupCount(m_mapPolygons, group)
        + groupCount(m_mapAnnuluses, group);
    return count >= m_nMaxDragDrawNum;
}

int DrawZoomShapeWidget::CurrentStoreCount(int kind)
{
    const int group = m_nCurrentEditType;
    std::lock_guard<std::mutex> lock(m_mutexShape);
    switch (kind) {
    case DRAW_POINT:
        return groupCount(m_mapPoints, group);
    case DRAW_LINE:
        return groupCount(m_mapLines, group);
    case DRAW_CIRCLE:
        return groupCount(m_mapCircles, group);
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
        return groupCount(m_mapRects, group);
    case DRAW_POLYGON:
        return groupCount(m_mapPolygons, group);
    case DRAW_ANNULUS:
        return groupCount(m_mapAnnuluses, group);
    case DRAW_ARRAY_RECT:
        return groupCount(m_mapArrayRects, group);
    case DRAW_ARRAY_CIRCLE:
        return groupCount(m_mapArrayCircles, group);
    default:
        return 0;
    }
}

void DrawZoomShapeWidget::ResizeDragDrawNum(int kind)
{
    switch (kind) {
    case DRAW_POINT:
    case DRAW_CIRCLE:
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
    case DRAW_POLYGON:
    case DRAW_ANNULUS:
        m_nMaxDragDrawNum = CurrentStoreCount(kind) + 1;
        break;
    default:
        m_nMaxDragDrawNum = 0;
        break;
    }
}

void DrawZoomShapeWidget::SetFollowCursorRectShape(const RectShape& shape)
{
    m_rectFollowCursor = shape;
}

void DrawZoomShapeWidget::SetAdjustRectEnable(bool enable)
{
    m_bAdjustRectEnable = enable;
    if (!enable) {
        // No search keeps it current any longer: a press would take it up.
        m_nFocusRectIndex = -1;
        m_nFocusRectPos = 0;
    }
}

void DrawZoomShapeWidget::SetAdjustArrayRectEnable(bool enable)
{
    m_bAdjustArrayRectEnable = enable;
    if (!enable) {
        // No search keeps it current any longer: a press would take it up.
        m_nFocusArrayRectIndex = -1;
        m_nFocusArrayRectPos = 0;
    }
}

void DrawZoomShapeWidget::SetAdjustCircleEnable(bool enable)
{
    m_bAdjustCircleEnable = enable;
    if (!enable) {
        // No search keeps it current any longer: a press would take it up.
        m_nFocusCircleIndex = -1;
        m_nFocusCirclePos = 0;
    }
}

void DrawZoomShapeWidget::SetAdjustArrayCircleEnable(bool enable)
{
    m_bAdjustArrayCircleEnable = enable;
    if (!enable) {
        // No search keeps it current any longer: a press would take it up.
        m_nFocusArrayCircleIndex = -1;
        m_nFocusArrayCirclePos = 0;
    }
}

void DrawZoomShapeWidget::SetAdjustPolygonEnable(bool enable)
{
    m_bAdjustPolygonEnable = enable;
    if (!enable) {
        // No search keeps it current any longer: a press would take it up.
        m_nFocusPolygonIndex = -1;
        m_nFocusPolygonPos = 0;
        m_nFocusPolygonPointIndex = -1;
        m_nFocusPolygonEdgeIndex = -1;
    }
}

void DrawZoomShapeWidget::SetAdjustAnnulusEnable(bool enable)
{
    m_bAdjustAnnulusEnable = enable;
    if (!enable) {
        // No search keeps it current any longer: a press would take it up.
        m_nFocusAnnulusIndex = -1;
        m_nFocusAnnulusPos = 0;
    }
}

void DrawZoomShapeWidget::SetAdjustLineEnable(bool enable)
{
    m_bAdjustLineEnable = enable;
    if (!enable) {
        // No search keeps it current any longer: a press would take it up.
        m_nFocusLineIndex = -1;
        m_nFocusLinePos = 0;
    }
}

bool DrawZoomShapeWidget::GetAdjustShapeEnable(DrawZoomShape kind) const
{
    switch (kind) {
    case DRAW_NONE:
        return m_bAdjustLineEnable && m_bAdjustCircleEnable && m_bAdjustRectEnable && m_bAdjustPolygonEnable
            && m_bAdjustAnnulusEnable && m_bAdjustArrayRectEnable && m_bAdjustArrayCircleEnable;
    case DRAW_LINE:
        return m_bAdjustLineEnable;
    case DRAW_CIRCLE:
        return m_bAdjustCircleEnable;
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
        return m_bAdjustRectEnable;
    case DRAW_POLYGON:
        return m_bAdjustPolygonEnable;
    case DRAW_ANNULUS:
        return m_bAdjustAnnulusEnable;
    case DRAW_ARRAY_RECT:
        return m_bAdjustArrayRectEnable;
    case DRAW_ARRAY_CIRCLE:
        return m_bAdjustArrayCircleEnable;
    default:
        return false;
    }
}

int DrawZoomShapeWidget::GetFocusRectIndex() const
{
    return m_nFocusRectIndex;
}

int DrawZoomShapeWidget::GetFocusArrayRectIndex() const
{
    return m_nFocusArrayRectIndex;
}

bool DrawZoomShapeWidget::IsHoverShape() const
{
    return m_nPressPolygonPos != 0 || m_nPressRectPos != 0 || m_nPressCirclePos != 0
        || m_nPressAnnulusPos != 0 || m_nPressLinePos != 0;
}

void DrawZoomShapeWidget::CopyClickPosInfo()
{
    m_nPressRectIndex = m_nFocusRectIndex;
    m_nPressRectPos = m_nFocusRectPos;
    m_nPressArrayRectIndex = m_nFocusArrayRectIndex;
    m_nPressArrayRectPos = m_nFocusArrayRectPos;
    m_nPressCircleIndex = m_nFocusCircleIndex;
    m_nPressCirclePos = m_nFocusCirclePos;
    m_nPressArrayCircleIndex = m_nFocusArrayCircleIndex;
    m_nPressArrayCirclePos = m_nFocusArrayCirclePos;
    m_nPressAnnulusIndex = m_nFocusAnnulusIndex;
    m_nPressAnnulusPos = m_nFocusAnnulusPos;
    m_nPressPolygonIndex = m_nFocusPolygonIndex;
    m_nPressPolygonPos = m_nFocusPolygonPos;
    m_nPressLineIndex = m_nFocusLineIndex;
    m_nPressLinePos = m_nFocusLinePos;
}

void DrawZoomShapeWidget::InitShapeFocusPos()
{
    m_nFocusRectPos = 0;
    m_nFocusArrayRectPos = 0;
    m_nFocusCirclePos = 0;
    m_nFocusArrayCirclePos = 0;
    m_nFocusAnnulusPos = 0;
    m_nFocusPolygonPos = 0;
    m_nFocusLinePos = 0;
}

void DrawZoomShapeWidget::SetMouseCursorTypeFilePath(_MOUSE_CURSOR_TYPE_ kind, const QString& file)
{
    m_mapCursorFilePath[static_cast<int>(kind)] = file;
}

DrawMaskEraserImageWidget* DrawZoomShapeWidget::GetDrawEraserWidget() const
{
    return m_pDrawEraserWidget;
}

void DrawZoomShapeWidget::SetForceEraserCursor(bool force)
{
    m_bForceEraserCursor = force;
}

void DrawZoomShapeWidget::SetEraserColor(const QColor& fill, const QColor& border)
{
    m_colorEraserFill = fill;
    m_colorEraserBorder = border;
}

void DrawZoomShapeWidget::SetEraserBorderWidth(int width)
{
    m_nEraserBorderWidth = width;
}

double DrawZoomShapeWidget::GetThrePointsAngle(const QPointF& p0, const QPointF& p1, const QPointF& p2)
{
    const QPointF r0 = p0 - p1;
    const QPointF r2 = p2 - p1;
    const QPointF r02 = p2 - p0;
    const double d0 = r0.x() * r0.x() + r0.y() * r0.y();
    const double d2 = r2.x() * r2.x() + r2.y() * r2.y();
    if (d0 == 0.0 || d2 == 0.0) {
        return 0.0;
    }
    const double d02 = r02.x() * r02.x() + r02.y() * r02.y();
    // Rounding can take the cosine of nearly parallel rays past 1.
    const double cosine
        = std::max(-1.0, std::min(1.0, (d0 + d2 - d02) / (2.0 * std::sqrt(d0) * std::sqrt(d2))));
    const double a = std::acos(cosine);
    if (p1.x() == p2.x()) {
        return p2.x() < p0.x() ? a : -a;
    }
    const float k = static_cast<float>((p1.y() - p2.y()) / (p1.x() - p2.x()));
    const float b = static_cast<float>(p1.y() - k * p1.x());
    const bool above = p0.y() - (k * p0.x() + b) > 0;
    const bool down = p1.y() > p2.y();
    if (k > 0 && above == down) {
        return -a;
    }
    if (k < 0 && above != down) {
        return -a;
    }
    return a;
}

int DrawZoomShapeWidget::GetRectCornerPos(const QPointF& corner, const QPointF& centre)
{
    if (corner.x() < centre.x()) {
        return corner.y() < centre.y() ? 1 : 4;
    }
    return corner.y() < centre.y() ? 2 : 3;
}

void DrawZoomShapeWidget::SwapTwoPoints(QPointF& a, QPointF& b)
{
    std::swap(a, b);
}

void DrawZoomShapeWidget::AdjustPoint(QPointF& p)
{
    p.setX(std::max(0.0, std::min(1.0, p.x())));
    p.setY(std::max(0.0, std::min(1.0, p.y())));
}

QRectF DrawZoomShapeWidget::GetArcPointRect(const QPointF& centre, float radius, float angle, int w, int h)
{
    const QPointF p = GetRotatePoint(centre, QPointF(centre.x() + radius, centre.y()), -angle);
    return QRectF(p.x() - w / 2, p.y() - h / 2, w, h);
}

QList<QRectF> DrawZoomShapeWidget::GetBorderRectsFromRect(const QRectF& rect, int width)
{
    const int half = width / 2;
    const double x = rect.x();
    const double y = rect.y();
    const double w = rect.width();
    const double h = rect.height();
    return {
        QRectF(x - half, y, width, h).normalized(),
        QRectF(x, y - half, w, width).normalized(),
        QRectF(x + w - half, y, width, h).normalized(),
        QRectF(x, y + h - half, w, width).normalized(),
    };
}

int DrawZoomShapeWidget::GetMousePosInRect(
    const QPointF& mouse, const QRectF& rect, float angle, bool showDetail, bool rotatable, float& dist)
{
    dist = 0.0f;
    const double x = rect.x();
    const double y = rect.y();
    const double w = rect.width();
    const double h = rect.height();
    const QPointF centre(x + w / 2.0, y + h / 2.0);
    const QPointF corners[4] = { QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h) };
    QPointF turned[4];
    for (int i = 0; i < 4; ++i) {
        turned[i] = GetRotatePoint(centre, corners[i], angle);
        if (boxAround(turned[i], 10).contains(mouse)) {
            m_pointFocusOppositeCorner = GetRotatePoint(centre, corners[(i + 2) % 4], angle);
            m_pointFocusNextCorner = GetRotatePoint(centre, corners[(i + 1) % 4], angle);
            m_bFocusCornerOdd = (i % 2) == 1;
            return GetRectCornerPos(turned[i], centre);
        }
    }
    if (rotatable) {
        const struct {
            QPointF point;
            int code;
        } handles[3] = {
            { QPointF(x + w / 2.0, y - 15.0), 6 },
            { QPointF(x, y + h / 2.0), 12 },
            { QPointF(x + w, y + h / 2.0), 13 },
        };
        for (const auto& handle : handles) {
            if (boxAround(GetRotatePoint(centre, handle.point, angle), 20).contains(mouse)) {
                return handle.code;
            }
        }
    }
    if (angle == 0.0f) {
        const QList<QRectF> strips = GetBorderRectsFromRect(rect, 10);
        for (int i = 0; i < strips.size(); ++i) {
            if (strips[i].contains(mouse)) {
                return 8 + i;
            }
        }
        if (rect.contains(mouse)) {
            const double horizontal = std::min(mouse.x() - x, x + w - mouse.x());
            const double vertical = std::min(mouse.y() - y, y + h - mouse.y());
            dist = static_cast<float>(std::min(horizontal, vertical));
            return 5;
        }
    } else {
        if (width() < 1 || height() < 1) {
            return 0;
        }
        bool inside = false;
        for (int i = 0; i < 4; ++i) {
            const QPointF& a = turned[i];
            const QPointF& b = turned[(i + 1) % 4];
            if ((a.y() < mouse.y() && b.y() >= mouse.y()) || (b.y() < mouse.y() && a.y() >= mouse.y())) {
                const double crossing = a.x() + (mouse.y() - a.y()) / (b.y() - a.y()) * (b.x() - a.x());
                if (crossing < mouse.x()) {
                    inside = !inside;
                }
            }
        }
        if (inside) {
            return 5;
        }
    }
    if (showDetail) {
        QLineF line;
        QRectF box;
        GetDetailWidgetPos({ turned[0], turned[1], turned[2], turned[3] }, line, box);
        const int ww = width();
        const int wh = height();
        if (ww > 0 && wh > 0 && box.contains(QPointF(mouse.x() / ww, mouse.y() / wh))) {
            return 7;
        }
    }
    return 0;
}

void DrawZoomShapeWidget::GetDetailWidgetPos(const QVector<QPointF>& corners, QLineF& line, QRectF& box)
{
    const double ww = width();
    const double wh = height();
    if (corners.size() != 4 || ww <= 0 || wh <= 0) {
        return;
    }
    QPointF p0 = corners[0];
    QPointF p1 = corners[1];
    QPointF p2 = corners[2];
    QPointF p3 = corners[3];
    if (p0.x() < p1.x()) {
        SwapTwoPoints(p0, p1);
    }
    if (p2.x() > p1.x()) {
        SwapTwoPoints(p1, p2);
        if (p0.x() < p1.x()) {
            SwapTwoPoints(p0, p1);
        }
    }
    if (p3.x() > p1.x()) {
        SwapTwoPoints(p1, p3);
    }
    const double mid = (p0.x() + p1.x()) / 2.0;
    double gx = 0;
    double gy = 0;
    double direction = 1;
    if (ww - mid < 26) {
        gx = (p2.x() + p3.x()) / 2.0;
        gy = (p2.y() + p3.y()) / 2.0;
        direction = -1;
    } else {
        gx = (p0.x() + p1.x()) / 2.0;
        gy = (p0.y() + p1.y()) / 2.0;
    }
    const QPointF start(gx / ww, gy / wh);
    const QPointF end(gx / ww + direction * 10.0 / ww, gy / wh);
    line = QLineF(start, end);
    const double left = direction > 0 ? end.x() : end.x() - 16.0 / ww;
    box = QRectF(left, gy / wh - 8.0 / wh, 16.0 / ww, 16.0 / wh);
}

int DrawZoomShapeWidget::GetMousePosInCircle(
    const QPointF& mouse, const QPointF& centre, float radius, float& dist)
{
    dist = 0.0f;
    if (boxAround(QPointF(centre.x() + radius, centre.y()), 20).contains(mouse)) {
        return 2;
    }
    const float d = GetPoint2PointDist(mouse, centre);
    if (d <= radius) {
        dist = radius - d;
        return 1;
    }
    return 0;
}

int DrawZoomShapeWidget::GetMousePosInArc(
    const QPointF& mouse, const QPointF& centre, float radius, float startAngle, float endAngle)
{
    if (GetArcPointRect(centre, radius, startAngle, 20, 20).contains(mouse)) {
        return 3;
    }
    if (GetArcPointRect(centre, radius, endAngle, 20, 20).contains(mouse)) {
        return 4;
    }
    return GetPoint2PointDist(mouse, centre) <= radius ? 1 : 0;
}

int DrawZoomShapeWidget::GetMousePosInAnnulus(const QPointF& mouse, const QPointF& centre, float innerRadius,
    float outerRadius, float startAngle, float endAngle)
{
    const struct {
        float radius;
        float angle;
        int code;
    } handles[4] = {
        { innerRadius, startAngle, 2 },
        { outerRadius, startAngle, 4 },
        { innerRadius, endAngle, 3 },
        { outerRadius, endAngle, 5 },
    };
    for (const auto& handle : handles) {
        if (GetArcPointRect(centre, handle.radius, handle.angle, 20, 20).contains(mouse)) {
            return handle.code;
        }
    }
    return GetPoint2PointDist(mouse, centre) <= outerRadius ? 1 : 0;
}

int DrawZoomShapeWidget::GetMousePosInPolygon(
    const QPointF& mouse, const QVector<QPointF>& vertices, int& edge, float& dist)
{
    dist = 0.0f;
    m_nFocusPolygonPointIndex = -1;
    edge = -1;
    for (int i = 0; i < vertices.size(); ++i) {
        if (boxAround(vertices[i], 20).contains(mouse)) {
            m_nFocusPolygonPointIndex = i;
            return 2;
        }
    }
    if (!DrawImageShapeModel::IsPointInPolygon(mouse, vertices)) {
        return 0;
    }
    edge = 0;
    float best = std::numeric_limits<float>::infinity();
    const int n = vertices.size();
    for (int i = 0; i < n; ++i) {
        const QPointF& a = vertices[i];
        const QPointF& b = vertices[(i + 1) % n];
        const bool within = mouse.x() >= std::min(a.x(), b.x()) && mouse.x() <= std::max(a.x(), b.x())
            && mouse.y() >= std::min(a.y(), b.y()) && mouse.y() <= std::max(a.y(), b.y());
        if (!within || a.x() == b.x()) {
            continue;
        }
        const float k = static_cast<float>((b.y() - a.y()) / (b.x() - a.x()));
        const float d = static_cast<float>(
            std::fabs(k * mouse.x() - mouse.y() + (a.y() - k * a.x())) / std::sqrt(k * k + 1.0f));
        if (d < best) {
            best = d;
            edge = i;
            dist = d;
        }
    }
    return 1;
}

int DrawZoomShapeWidget::GetMousePosInLine(const QPointF& mouse, const QPointF& p1, const QPointF& p2)
{
    if (boxAround(p1, 20).contains(mouse)) {
        return 1;
    }
    if (boxAround(p2, 20).contains(mouse)) {
        return 2;
    }
    const float mx = static_cast<float>(mouse.x());
    const float my = static_cast<float>(mouse.y());
    const float left = static_cast<float>(std::min(p1.x(), p2.x())) - 10.0f;
    const float right = static_cast<float>(std::max(p1.x(), p2.x())) + 10.0f;
    const float top = static_cast<float>(std::min(p1.y(), p2.y())) - 10.0f;
    const float bottom = static_cast<float>(std::max(p1.y(), p2.y())) + 10.0f;
    if (mx < left || mx > right || my < top || my > bottom) {
        return 0;
    }
    const float dx = static_cast<float>(p2.x() - p1.x());
    const float dy = static_cast<float>(p2.y() - p1.y());
    if (dx * dx + dy * dy <= 0.0001f) {
        return 0;
    }
    return GetPoint2LineDist(mouse, p1, p2) <= 10.0f ? 3 : 0;
}

void DrawZoomShapeWidget::AdapteCircleParam(float& cx, float& cy, float& radius, bool keepRadius)
{
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    if (imgW <= 0 || imgH <= 0) {
        return;
    }
    const float ry = radius * static_cast<float>(imgW) / static_cast<float>(imgH);
    if (keepRadius) {
        if (cx + radius > 1) {
            cx = 1 - radius;
        } else if (cx - radius < 0) {
            cx = radius;
        }
        if (cy + ry > 1) {
            cy = 1 - ry;
        } else if (cy - ry < 0) {
            cy = ry;
        }
        return;
    }
    float rx = radius;
    if (cx + rx > 1) {
        rx = 1 - cx;
    }
    if (cx - rx < 0) {
        rx = cx;
    }
    float fitY = ry;
    if (cy + fitY > 1) {
        fitY = 1 - cy;
    }
    if (cy - fitY < 0) {
        fitY = cy;
    }
    radius = std::min(fitY * static_cast<float>(imgH) / static_cast<float>(imgW), rx);
}

void DrawZoomShapeWidget::AdapteRectParam(RectShape& rect)
{
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    if (imgW <= 0 || imgH <= 0) {
        return;
    }
    rect.dWidth = std::max(rect.dWidth, static_cast<double>(rect.nMinWidth) / imgW);
    rect.dHeight = std::max(rect.dHeight, static_cast<double>(rect.nMinHeight) / imgH);
    // The grown rectangle would be refused by the inside check when it is
    // added; bring it back by its overflow and keep the size.
    if (rect.dX + rect.dWidth > 1.0) {
        rect.dX = std::max(0.0, 1.0 - rect.dWidth);
    }
    if (rect.dY + rect.dHeight > 1.0) {
        rect.dY = std::max(0.0, 1.0 - rect.dHeight);
    }
}

bool DrawZoomShapeWidget::RolateRectEx2QRectF(const RolateRectShapeEx& shape, RectShape& rect)
{
    int wd = 0;
    int hd = 0;
    DeviceSize(wd, hd);
    if (shape.vecPoints.size() <= 2 || wd <= 0 || hd <= 0) {
        return false;
    }
    QPoint points[3];
    for (int i = 0; i < 3; ++i) {
        if (!GetVirtualPointPos(shape.vecPoints[i], points[i])) {
            return false;
        }
    }
    const QLineF a(points[1], points[0]);
    const QLineF b(points[1], points[2]);
    const double length = b.length();
    double t = a.angleTo(b);
    if (t > 180) {
        t -= 180;
    }
    const double radians = t * kPi / 180.0;
    const double h = std::fabs(std::sin(radians) * length);
    const double w = std::fabs(std::cos(radians) * length);
    const double cx = std::round((points[1].x() + points[2].x()) / 2.0);
    const double cy = std::round((points[1].y() + points[2].y()) / 2.0);
    rect.dX = (cx - w / 2.0) / wd;
    rect.dY = (cy - h / 2.0) / hd;
    rect.dWidth = w / wd;
    rect.dHeight = h / hd;
    const double e = 360.0 - a.angle();
    rect.fAngle = static_cast<float>(e >= 180.0 ? e - 180.0 : e + 180.0);
    rect.bRotatable = true;
    return true;
}

bool DrawZoomShapeWidget::CheckRolateRectExPos(QVector<QPointF>& points)
{
    if (points.size() <= 2) {
        return true;
    }
    int wd = 0;
    int hd = 0;
    DeviceSize(wd, hd);
    QPoint p[3];
    for (int i = 0; i < 3; ++i) {
        if (!GetVirtualPointPos(points[i], p[i])) {
            return false;
        }
    }
    // Z2 is P2 projected onto line A (through P0 and P1), Z1 P2 projected
    // onto B (perpendicular to A through P1). Coincident P0 and P1 fix no
    // direction, and no rectangle.
    const double ux = p[1].x() - p[0].x();
    const double uy = p[1].y() - p[0].y();
    const double length = std::sqrt(ux * ux + uy * uy);
    if (length == 0.0) {
        return false;
    }
    const double ax = ux / length;
    const double ay = uy / length;
    const double vx = p[2].x() - p[1].x();
    const double vy = p[2].y() - p[1].y();
    const double along = vx * ax + vy * ay;
    const double across = -vx * ay + vy * ax;
    const QPointF z2(p[1].x() + ax * along, p[1].y() + ay * along);
    const QPointF z1(p[1].x() - ay * across, p[1].y() + ax * across);
    const auto inside
        = [wd, hd](const QPointF& z) { return z.x() >= 0 && z.x() <= wd && z.y() >= 0 && z.y() <= hd; };
    return inside(z1) && inside(z2);
}

// Records and the store.

int DrawZoomShapeWidget::SlotKind(int slot)
{
    static const int kinds[kEditSlots] = { DRAW_RECT, DRAW_ARRAY_RECT, DRAW_CIRCLE, DRAW_ARRAY_CIRCLE,
        DRAW_ANNULUS, DRAW_POLYGON, DRAW_LINE };
    return kinds[slot];
}

void DrawZoomShapeWidget::ResetRecords(int slot)
{
    switch (slot) {
    case SlotRect:
        m_nFocusRectIndex = m_nPressRectIndex = -1;
        m_nFocusRectPos = m_nPressRectPos = 0;
        break;
    case SlotArrayRect:
        m_nFocusArrayRectIndex = m_nPressArrayRectIndex = -1;
        m_nFocusArrayRectPos = m_nPressArrayRectPos = 0;
        break;
    case SlotCircle:
        m_nFocusCircleIndex = m_nPressCircleIndex = -1;
        m_nFocusCirclePos = m_nPressCirclePos = 0;
        break;
    case SlotArrayCircle:
        m_nFocusArrayCircleIndex = m_nPressArrayCircleIndex = -1;
        m_nFocusArrayCirclePos = m_nPressArrayCirclePos = 0;
        break;
    case SlotAnnulus:
        m_nFocusAnnulusIndex = m_nPressAnnulusIndex = -1;
        m_nFocusAnnulusPos = m_nPressAnnulusPos = 0;
        break;
    case SlotPolygon:
        m_nFocusPolygonIndex = m_nPressPolygonIndex = -1;
        m_nFocusPolygonPos = m_nPressPolygonPos = 0;
        m_nFocusPolygonPointIndex = m_nPressPolygonPointIndex = -1;
        m_nFocusPolygonEdgeIndex = -1;
        break;
    case SlotLine:
        m_nFocusLineIndex = m_nPressLineIndex = -1;
        m_nFocusLinePos = m_nPressLinePos = 0;
        break;
    default:
        break;
    }
}

void DrawZoomShapeWidget::DropStaleRecords()
{
    const int group = m_nCurrentEditType;
    quint64 revisions[kEditSlots];
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        for (int slot = 0; slot < kEditSlots; ++slot) {
            revisions[slot] = StoreRevision(SlotKind(slot), group);
        }
    }
    for (int slot = 0; slot < kEditSlots; ++slot) {
        if (group != m_nSeenGroup || revisions[slot] != m_nSeenRevision[slot]) {
            ResetRecords(slot);
            m_nSeenRevision[slot] = revisions[slot];
        }
    }
    m_nSeenGroup = group;
}
