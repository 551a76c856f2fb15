#include "DrawZoomShapeWidget.h"

#include "DrawImageShapeModel.h"
#include "DrawMaskEraserImageWidget.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.1415925f;

QPoint roundedPos(const QMouseEvent* event)
{
    return QPoint(qRound(event->localPos().x()), qRound(event->localPos().y()));
}

template <typename T> int groupCount(const QMap<int, QVector<T>>& map, int group)
{
    const auto it = map.constFind(group);
    return it == map.constEnd() ? 0 : it->size();
}

// Copies record `index` of a group; the caller holds the store lock.
template <typename T> bool recordAt(const QMap<int, QVector<T>>& map, int group, int index, T& out)
{
    const auto it = map.constFind(group);
    if (it == map.constEnd() || index < 0 || index >= it->size()) {
        return false;
    }
    out = it->at(index);
    return true;
}

void zeroRect(RectShape& rect)
{
    rect.dX = 0.0;
    rect.dY = 0.0;
    rect.dWidth = 0.0;
    rect.dHeight = 0.0;
}

void setRect(RectShape& rect, const QRectF& r)
{
    rect.dX = r.x();
    rect.dY = r.y();
    rect.dWidth = r.width();
    rect.dHeight = r.height();
}

QRectF geometryOf(const RectShape& rect)
{
    return QRectF(rect.dX, rect.dY, rect.dWidth, rect.dHeight);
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

bool isUnsetEnd(double x, double y)
{
    return std::fabs(x + 1.0) < 1e-12 && std::fabs(y + 1.0) < 1e-12;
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
}

void DrawZoomShapeWidget::SetAdjustArrayRectEnable(bool enable)
{
    m_bAdjustArrayRectEnable = enable;
}

void DrawZoomShapeWidget::SetAdjustCircleEnable(bool enable)
{
    m_bAdjustCircleEnable = enable;
}

void DrawZoomShapeWidget::SetAdjustArrayCircleEnable(bool enable)
{
    m_bAdjustArrayCircleEnable = enable;
}

void DrawZoomShapeWidget::SetAdjustPolygonEnable(bool enable)
{
    m_bAdjustPolygonEnable = enable;
}

void DrawZoomShapeWidget::SetAdjustAnnulusEnable(bool enable)
{
    m_bAdjustAnnulusEnable = enable;
}

void DrawZoomShapeWidget::SetAdjustLineEnable(bool enable)
{
    m_bAdjustLineEnable = enable;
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

// Events.

void DrawZoomShapeWidget::mousePressEvent(QMouseEvent* event)
{
    if (event == nullptr) {
        return;
    }
    DisplayQImage::mousePressEvent(event);
    const int W = width();
    const int H = height();
    if (W <= 0 || H <= 0) {
        return;
    }
    setFocus(Qt::MouseFocusReason);

    if (event->button() == Qt::RightButton) {
        HandleRightButtonDrawShape();
        HandleRightButtonPolygonVertex(roundedPos(event), W, H);
        if (m_eMouseDrawShape == DRAW_NONE) {
            CopyClickPosInfo();
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }

    m_bMousePressed = true;
    m_bPressAddedPoint = false;
    CopyClickPosInfo();
    if (cursor().shape() == Qt::ArrowCursor) {
        setCursor(Qt::ClosedHandCursor);
    }
    m_pointPress = roundedPos(event);
    if (m_eMouseDrawShape == DRAW_DELETE) {
        DeleteShape();
        return;
    }
    QPointF p(static_cast<float>(m_pointPress.x()) / static_cast<float>(W),
        static_cast<float>(m_pointPress.y()) / static_cast<float>(H));
    if (m_nPressRectIndex >= 0 && m_nPressRectPos == 7) {
        emit SigMousePressInDetailPos(m_nPressRectIndex, mapToGlobal(m_pointPress));
    }
    AdjustPoint(p);
    // A press that draws never drags the image: the label would move under
    // the cursor, and the shape would be drawn in the moved label's
    // coordinates.
    const bool drawing
        = m_eMouseDrawShape != DRAW_NONE && m_eMouseDrawShape != DRAW_NO_ACTION && !IsDragDrawMax();
    if (drawing) {
        SetDragImageForceState(false);
        if (HandleMousePressDrawShape(p)) {
            return;
        }
    }

    int* const pressCodes[] = { &m_nPressRectPos, &m_nPressArrayRectPos, &m_nPressCirclePos,
        &m_nPressArrayCirclePos, &m_nPressPolygonPos, &m_nPressAnnulusPos, &m_nPressLinePos };
    bool kept = m_eMouseDrawShape != DRAW_NONE;
    for (int* code : pressCodes) {
        if (kept) {
            *code = 0;
        } else if (*code != 0) {
            kept = true;
        }
    }

    TakePressSnapshots();

    bool anyPressCode = false;
    for (int* code : pressCodes) {
        anyPressCode = anyPressCode || *code != 0;
    }
    SetDragImageForceState(!anyPressCode && !drawing);
}

void DrawZoomShapeWidget::TakePressSnapshots()
{
    const int group = m_nCurrentEditType;
    std::lock_guard<std::mutex> lock(m_mutexShape);
    RectShape rect;
    if (recordAt(m_mapRects, group, m_nFocusRectIndex, rect)) {
        m_rectPressRect = geometryOf(rect);
        m_fPressRectAngle = rect.fAngle;
        m_pointPressOppositeCorner = m_pointFocusOppositeCorner;
        m_pointPressNextCorner = m_pointFocusNextCorner;
        m_bPressCornerOdd = m_bFocusCornerOdd;
    }
    RectArrayShape array;
    if (recordAt(m_mapArrayRects, group, m_nFocusArrayRectIndex, array)) {
        m_rectPressArrayRect = QRectF(array.dX, array.dY, array.dWidth, array.dHeight);
    }
    CircleShape circle;
    if (recordAt(m_mapCircles, group, m_nFocusCircleIndex, circle)) {
        m_pointPressCircleCenter = QPointF(circle.dCenterX, circle.dCenterY);
    }
    CircleArrayShape arc;
    if (recordAt(m_mapArrayCircles, group, m_nFocusArrayCircleIndex, arc)) {
        m_pointPressArrayCircleCenter = QPointF(arc.dCenterX, arc.dCenterY);
        m_fPressArrayCircleStartAngle = arc.fStartAngle;
        m_fPressArrayCircleEndAngle = arc.fEndAngle;
    }
    AnnulusShape annulus;
    if (recordAt(m_mapAnnuluses, group, m_nFocusAnnulusIndex, annulus)) {
        m_pointPressAnnulusCenter = QPointF(annulus.dCenterX, annulus.dCenterY);
        m_fPressAnnulusStartAngle = annulus.fStartAngle;
        m_fPressAnnulusEndAngle = annulus.fEndAngle;
    }
    PolygonShape polygon;
    if (recordAt(m_mapPolygons, group, m_nFocusPolygonIndex, polygon)) {
        m_vecPressPolygonPoints = polygon.vecPoints;
        m_nPressPolygonPointIndex = m_nFocusPolygonPointIndex;
    }
    LineShape line;
    if (recordAt(m_mapLines, group, m_nFocusLineIndex, line)) {
        m_linePressLine = QLineF(line.dX1, line.dY1, line.dX2, line.dY2);
    }
}

void DrawZoomShapeWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event == nullptr) {
        return;
    }
    DisplayZoomShapeWidget::mouseMoveEvent(event);
    const int W = width();
    const int H = height();
    if (W <= 0 || H <= 0) {
        return;
    }
    const QPoint p = roundedPos(event);
    QPointF pressN(static_cast<float>(m_pointPress.x()) / static_cast<float>(W),
        static_cast<float>(m_pointPress.y()) / static_cast<float>(H));
    QPointF curN(
        static_cast<float>(p.x()) / static_cast<float>(W), static_cast<float>(p.y()) / static_cast<float>(H));
    AdjustPoint(pressN);
    AdjustPoint(curN);

    HandleMouseMoveDrawShape(pressN, curN);
    const bool pressed = m_bMousePressed;
    if (!pressed) {
        HandleMouseMoveDragRectParams(p, W, H);
        HandleMouseMoveDragArrayRectParams(p, W, H);
    }
    HandleMouseMoveMouseType();
    if (pressed) {
        HandleMouseMoveRectPos(W, H, p, pressN, curN);
        HandleMouseMoveArrayRectPos(W, H, p, pressN, curN);
    }
    if (!pressed) {
        HandleMouseMoveDragCircleParams(p, W, H);
    } else {
        HandleMouseMoveCirclePos(W, H, p, pressN, curN);
    }
    if (!pressed) {
        HandleMouseMoveDragArrayCircleParams(p, W, H);
    } else {
        HandleMouseMoveArrayCirclePos(W, H, p, pressN, curN);
    }
    if (!pressed) {
        HandleMouseMoveDragPolygonParams(p, W, H);
    } else {
        HandleMouseMovePolygonPos(W, H, p, pressN, curN);
    }
    if (!pressed) {
        HandleMouseMoveDragAnnulusParams(p, W, H);
    } else {
        HandleMouseMoveAnnulusPos(W, H, p, pressN, curN);
    }
    if (!pressed) {
        HandleMouseMoveDragLineParams(p, W, H);
    } else {
        HandleMouseMoveLinePos(W, H, p, pressN, curN);
    }
    if (!pressed) {
        HandleMouseMoveImagePos(p, W, H);
    }
}

void DrawZoomShapeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event == nullptr) {
        return;
    }
    DisplayQImage::mouseReleaseEvent(event);
    if (!m_bMousePressed) {
        return;
    }
    m_bMousePressed = false;
    const QPoint release = roundedPos(event);

    if (m_eMouseDrawShape == DRAW_DELETE_RECT) {
        const QRectF rect
            = NormalizeRect(QRectF(QPointF(m_pointPress),
                                QSizeF(release.x() - m_pointPress.x(), release.y() - m_pointPress.y())),
                width(), height())
                  .normalized();
        HandleDrawingDeleteRectEvent(rect);
        zeroRect(m_rectDrawing);
        return;
    }

    // The point a press added is reported even when it filled the store
    // to its maximum.
    DrawRelease drawn = DrawRelease::HandOn;
    if (m_bPressAddedPoint || !IsDragDrawMax()) {
        drawn = HandleMouseReleaseDrawShape();
    }
    m_bPressAddedPoint = false;
    if (drawn == DrawRelease::Stop) {
        return;
    }
    // A click without movement reports no edit.
    if (release == m_pointPress) {
        return;
    }
    if (drawn == DrawRelease::HandOn) {
        ReportEditedShape();
    }
    if (m_nPressRectPos != 0) {
        emit SigRectPosChanged();
    }
    if (m_nPressAnnulusPos != 0) {
        emit SigAnnulusPosChanged();
    }
    zeroRect(m_rectDrawing);
}

void DrawZoomShapeWidget::ReportEditedShape()
{
    const int group = m_nCurrentEditType;
    if (m_nPressRectPos != 0) {
        RectShape rect;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(m_mutexShape);
            found = recordAt(m_mapRects, group, m_nPressRectIndex, rect);
        }
        // An index of -1 is a drag cancelled at the border.
        if (found) {
            emit SigShapeChanged(rect.bRotatable ? DRAW_ROTATABLE_RECT : DRAW_RECT, m_nPressRectIndex);
        }
    } else if (m_nPressArrayRectPos != 0) {
        emit SigShapeChanged(DRAW_ARRAY_RECT, m_nPressArrayRectIndex);
    } else if (m_nPressPolygonPos != 0) {
        emit SigShapeChanged(DRAW_POLYGON, m_nPressPolygonIndex);
    } else if (m_nPressCirclePos != 0) {
        emit SigShapeChanged(DRAW_CIRCLE, m_nPressCircleIndex);
    } else if (m_nPressArrayCirclePos != 0) {
        emit SigShapeChanged(DRAW_ARRAY_CIRCLE, m_nPressArrayCircleIndex);
    } else if (m_nPressAnnulusPos != 0) {
        emit SigShapeChanged(DRAW_ANNULUS, m_nPressAnnulusIndex);
    } else if (m_nPressLinePos != 0) {
        emit SigShapeChanged(DRAW_LINE, m_nPressLineIndex);
    }
}

void DrawZoomShapeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event == nullptr) {
        return;
    }
    // Delivers the double click to mousePressEvent as a press.
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && !IsDragDrawMax()) {
        HandleDoubleClickDrawShape();
    }
}

void DrawZoomShapeWidget::keyPressEvent(QKeyEvent* event)
{
    QLabel::keyPressEvent(event);
    HandleDeleteKey(event);
}

void DrawZoomShapeWidget::enterEvent(QEvent* event)
{
    // Keys come through the focus a press gives the view: grabbing the
    // keyboard here would take every key, Delete too, from the field the
    // user types into while the pointer merely rests over the image.
    DisplayZoomShapeWidget::enterEvent(event);
}

void DrawZoomShapeWidget::leaveEvent(QEvent* event)
{
    InitShapeFocusPos();
    update();
    DisplayZoomShapeWidget::leaveEvent(event);
}

void DrawZoomShapeWidget::focusOutEvent(QFocusEvent* event)
{
    QLabel::focusOutEvent(event);
}

void DrawZoomShapeWidget::paintEvent(QPaintEvent* event)
{
    if (m_bPaintImageMode) {
        return;
    }
    DisplayZoomShapeWidget::paintEvent(event);
    HandlePaintDragShape();
    RectShape focusRect;
    bool focusValid = false;
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        focusValid = recordAt(m_mapRects, m_nCurrentEditType, m_nFocusRectIndex, focusRect);
    }
    if (focusValid) {
        GenerateFourTinyRects(focusRect);
    }
    HandlePaintDragRectShapes();
    HandlePaintDragCircleShapes();
    HandlePaintDragPolygonShapes();
    HandlePaintDragAnnulusShapes();
    HandlePaintDragLineShapes();
    HandleEraserMouseCursor();
}

void DrawZoomShapeWidget::resizeEvent(QResizeEvent* event)
{
    // The base keeps the size that store calls on other threads read.
    DisplayZoomShapeWidget::resizeEvent(event);
    if (m_pResultLabel->isVisible()) {
        PlaceResultLabel();
    }
    m_pDrawEraserWidget->resize(size());
}

// Drawing new shapes.

bool DrawZoomShapeWidget::HandleMousePressDrawShape(const QPointF& p)
{
    const int group = m_nCurrentEditType;
    switch (m_eMouseDrawShape) {
    case DRAW_POINT: {
        PointShape point;
        point.dX = p.x();
        point.dY = p.y();
        AddPoint(point, true, group);
        m_bPressAddedPoint = true;
        break;
    }
    case DRAW_LINE:
        if (!m_bLineStarted) {
            m_lineDrawing.dX1 = p.x();
            m_lineDrawing.dY1 = p.y();
        }
        break;
    case DRAW_CIRCLE:
        m_circleDrawing.dCenterX = p.x();
        m_circleDrawing.dCenterY = p.y();
        break;
    case DRAW_ANNULUS:
        m_annulusDrawing.dCenterX = p.x();
        m_annulusDrawing.dCenterY = p.y();
        break;
    case DRAW_ARRAY_CIRCLE:
        m_arrayCircleDrawing.dCenterX = p.x();
        m_arrayCircleDrawing.dCenterY = p.y();
        break;
    case DRAW_POLYGON: {
        // Under three vertices no polygon can be had: the store refuses
        // it, so none is begun.
        if (m_nDrawPolygonMaxPointNum < 3) {
            break;
        }
        QVector<QPointF>& vertices = m_polygonDrawing.vecPoints;
        vertices.append(p);
        const double W = width();
        const double H = height();
        const QPointF first = vertices.first();
        if (vertices.size() > 3 && std::fabs(W * first.x() - W * p.x()) <= 10.0
            && std::fabs(H * first.y() - H * p.y()) <= 10.0) {
            vertices.removeLast();
            m_bPolygonClosed = true;
            return true;
        }
        if (vertices.size() == m_nDrawPolygonMaxPointNum) {
            m_bPolygonClosed = true;
        }
        break;
    }
    case DRAW_ROLATE_RECT_EX: {
        QVector<QPointF>& points = m_rolateRectDrawing.vecPoints;
        if (points.size() == 2) {
            points.append(m_pointCursor);
        }
        if (points.size() <= 2 && !points.contains(p)) {
            points.append(p);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void DrawZoomShapeWidget::HandleMouseMoveDrawShape(const QPointF& pressN, const QPointF& curN)
{
    if (IsDragDrawMax()) {
        return;
    }
    const int W = width();
    const int H = height();
    // The drag distance as a radius in width units.
    const auto dragRadius = [&]() {
        const float dx = static_cast<float>(std::fabs(pressN.x() - curN.x()));
        const float dy = static_cast<float>(std::fabs(pressN.y() - curN.y()));
        const float ry = dy * static_cast<float>(H) / static_cast<float>(W);
        return std::sqrt(dx * dx + ry * ry);
    };
    const QRectF dragged(pressN.x(), pressN.y(), curN.x() - pressN.x(), curN.y() - pressN.y());
    bool changed = false;
    switch (m_eMouseDrawShape) {
    case DRAW_LINE:
        if (m_bLineStarted || m_bMousePressed) {
            m_lineDrawing.dX2 = curN.x();
            m_lineDrawing.dY2 = curN.y();
            changed = true;
        }
        break;
    case DRAW_CIRCLE:
    case DRAW_ANNULUS: {
        if (!m_bMousePressed || W <= 0) {
            break;
        }
        const bool circle = m_eMouseDrawShape == DRAW_CIRCLE;
        float cx = static_cast<float>(circle ? m_circleDrawing.dCenterX : m_annulusDrawing.dCenterX);
        float cy = static_cast<float>(circle ? m_circleDrawing.dCenterY : m_annulusDrawing.dCenterY);
        float r = dragRadius();
        AdapteCircleParam(cx, cy, r, false);
        if (circle) {
            m_circleDrawing.fRadius = r;
        } else {
            m_annulusDrawing.fOuterRadius = r;
            m_annulusDrawing.fInnerRadius = r * 0.5f;
        }
        changed = true;
        break;
    }
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
    case DRAW_DELETE_RECT:
        if (m_bMousePressed) {
            setRect(m_rectDrawing, dragged);
            changed = true;
        }
        break;
    case DRAW_POLYGON:
        m_pointCursor = curN;
        changed = true;
        break;
    case DRAW_ARRAY_RECT:
        if (m_bMousePressed) {
            m_arrayRectDrawing.dX = dragged.x();
            m_arrayRectDrawing.dY = dragged.y();
            m_arrayRectDrawing.dWidth = dragged.width();
            m_arrayRectDrawing.dHeight = dragged.height();
            changed = true;
        }
        break;
    case DRAW_ARRAY_CIRCLE:
        if (m_bMousePressed && W > 0) {
            m_arrayCircleDrawing.fRadius = dragRadius();
            changed = true;
        }
        break;
    case DRAW_ROLATE_RECT_EX: {
        QVector<QPointF> candidate = m_rolateRectDrawing.vecPoints;
        candidate.append(curN);
        if (candidate.size() <= 2 || CheckRolateRectExPos(candidate)) {
            m_pointCursor = curN;
            changed = true;
        }
        break;
    }
    case DRAW_FOLLOW_CURSOR_RECT:
        m_rectFollowCursor.dX = curN.x() - m_rectFollowCursor.dWidth / 2.0;
        m_rectFollowCursor.dY = curN.y() - m_rectFollowCursor.dHeight / 2.0;
        changed = true;
        break;
    default:
        break;
    }
    if (changed) {
        update();
    }
}

void DrawZoomShapeWidget::HandlePaintDragShape()
{
    if (IsDragDrawMax()) {
        return;
    }
    switch (m_eMouseDrawShape) {
    case DRAW_LINE:
        if ((m_bLineStarted || m_bMousePressed) && !isUnsetEnd(m_lineDrawing.dX1, m_lineDrawing.dY1)
            && !isUnsetEnd(m_lineDrawing.dX2, m_lineDrawing.dY2)) {
            DrawLines({ m_lineDrawing });
        }
        break;
    case DRAW_CIRCLE:
        DrawCircles({ m_circleDrawing });
        break;
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
    case DRAW_DELETE_RECT:
        DrawRects({ m_rectDrawing }, true);
        break;
    case DRAW_POLYGON: {
        if (m_nDrawPolygonMaxPointNum < 3) {
            break;
        }
        PolygonShape growing = m_polygonDrawing;
        growing.vecPoints.append(m_pointCursor);
        if (growing.vecPoints.size() == 2) {
            LineShape line;
            line.dX1 = growing.vecPoints[0].x();
            line.dY1 = growing.vecPoints[0].y();
            line.dX2 = growing.vecPoints[1].x();
            line.dY2 = growing.vecPoints[1].y();
            DrawLines({ line });
        } else {
            DrawPolygons({ growing });
        }
        break;
    }
    case DRAW_ANNULUS:
        DrawAnnuluses({ m_annulusDrawing });
        break;
    case DRAW_ARRAY_RECT: {
        RectShape rect;
        rect.dX = m_arrayRectDrawing.dX;
        rect.dY = m_arrayRectDrawing.dY;
        rect.dWidth = m_arrayRectDrawing.dWidth;
        rect.dHeight = m_arrayRectDrawing.dHeight;
        DrawRects({ rect }, true);
        break;
    }
    case DRAW_ARRAY_CIRCLE: {
        CircleShape circle;
        circle.dCenterX = m_arrayCircleDrawing.dCenterX;
        circle.dCenterY = m_arrayCircleDrawing.dCenterY;
        circle.fRadius = m_arrayCircleDrawing.fRadius;
        DrawCircles({ circle });
        break;
    }
    case DRAW_ROLATE_RECT_EX: {
        RolateRectShapeEx growing = m_rolateRectDrawing;
        growing.vecPoints.append(m_pointCursor);
        DrawRolateRectEx(growing);
        break;
    }
    case DRAW_FOLLOW_CURSOR_RECT:
        if (rect().contains(mapFromGlobal(QCursor::pos()))) {
            DrawRects({ m_rectFollowCursor }, false);
        }
        break;
    default:
        break;
    }
}

void DrawZoomShapeWidget::ReportDrawnShape(int kind, int storeKind)
{
    emit SigShapeChanged(kind, CurrentStoreCount(storeKind) - 1);
}

DrawZoomShapeWidget::DrawRelease DrawZoomShapeWidget::HandleMouseReleaseDrawShape()
{
    const int group = m_nCurrentEditType;
    const DrawZoomShape kind = m_eMouseDrawShape;
    switch (kind) {
    case DRAW_POINT:
        if (!m_bPressAddedPoint) {
            return DrawRelease::HandOn;
        }
        ReportDrawnShape(DRAW_POINT, DRAW_POINT);
        return DrawRelease::Done;
    case DRAW_LINE:
        if (!m_bLineStarted) {
            m_bLineStarted = true;
            return DrawRelease::HandOn;
        }
        // A second click that no move led to (a double click on the
        // spot) leaves the second end unset; such a line is no line.
        if (m_lineDrawing.isValid()) {
            AddLine(m_lineDrawing, true, group);
            ReportDrawnShape(DRAW_LINE, DRAW_LINE);
        }
        return DrawRelease::Done;
    case DRAW_CIRCLE:
        m_circleDrawing.nDrawID = m_nCurrentDrawID;
        AddCircle(m_circleDrawing, true, group);
        ReportDrawnShape(DRAW_CIRCLE, DRAW_CIRCLE);
        return DrawRelease::Done;
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT: {
        m_rectDrawing.nDrawID = m_nCurrentDrawID;
        if (kind == DRAW_ROTATABLE_RECT) {
            m_rectDrawing.bRotatable = true;
        }
        const QRectF geometry = geometryOf(m_rectDrawing).normalized();
        setRect(m_rectDrawing, geometry);
        if (!(geometry.width() > 0.0) || !(geometry.height() > 0.0)) {
            zeroRect(m_rectDrawing);
            update();
            return DrawRelease::Stop;
        }
        AdapteRectParam(m_rectDrawing);
        if (AddRect(m_rectDrawing, true, group, true)) {
            emit SigDrawROIDone(geometryOf(m_rectDrawing), m_rectDrawing.fAngle);
            ReportDrawnShape(kind, DRAW_RECT);
        }
        return DrawRelease::Done;
    }
    case DRAW_POLYGON: {
        if (!m_bPolygonClosed) {
            return DrawRelease::HandOn;
        }
        m_polygonDrawing.nDrawID = m_nCurrentDrawID;
        const bool added = AddPolygon(m_polygonDrawing, true, group);
        m_polygonDrawing.vecPoints.clear();
        m_bPolygonClosed = false;
        if (added) {
            ReportDrawnShape(DRAW_POLYGON, DRAW_POLYGON);
        } else {
            update();
        }
        return DrawRelease::Done;
    }
    case DRAW_ANNULUS:
        m_annulusDrawing.nDrawID = m_nCurrentDrawID;
        AddAnnulus(m_annulusDrawing, true, group);
        ReportDrawnShape(DRAW_ANNULUS, DRAW_ANNULUS);
        return DrawRelease::Done;
    case DRAW_ARRAY_RECT: {
        m_arrayRectDrawing.nDrawID = m_nCurrentDrawID;
        const QRectF geometry = QRectF(m_arrayRectDrawing.dX, m_arrayRectDrawing.dY,
            m_arrayRectDrawing.dWidth, m_arrayRectDrawing.dHeight)
                                    .normalized();
        m_arrayRectDrawing.dX = geometry.x();
        m_arrayRectDrawing.dY = geometry.y();
        m_arrayRectDrawing.dWidth = geometry.width();
        m_arrayRectDrawing.dHeight = geometry.height();
        AddArrayRect(m_arrayRectDrawing, true, group);
        ReportDrawnShape(DRAW_ARRAY_RECT, DRAW_ARRAY_RECT);
        return DrawRelease::Done;
    }
    case DRAW_ARRAY_CIRCLE:
        m_arrayCircleDrawing.nDrawID = m_nCurrentDrawID;
        AddArrayCircle(m_arrayCircleDrawing, true, group);
        ReportDrawnShape(DRAW_ARRAY_CIRCLE, DRAW_ARRAY_CIRCLE);
        return DrawRelease::Done;
    case DRAW_ROLATE_RECT_EX: {
        if (m_rolateRectDrawing.vecPoints.size() != 3) {
            return DrawRelease::HandOn;
        }
        RectShape rect = m_rectDrawing;
        rect.nDrawID = m_nCurrentDrawID;
        if (!RolateRectEx2QRectF(m_rolateRectDrawing, rect)) {
            // Kept, three points would block every later click: with three
            // a press adds none and the right button keeps them.
            m_rolateRectDrawing.vecPoints.clear();
            update();
            return DrawRelease::HandOn;
        }
        int imgW = 0;
        int imgH = 0;
        GetImageSize(&imgW, &imgH);
        m_rolateRectDrawing.vecPoints.clear();
        if (imgW * rect.dWidth < rect.nMinWidth || imgH * rect.dHeight < rect.nMinHeight) {
            update();
            return DrawRelease::Stop;
        }
        if (AddRect(rect, true, group, false)) {
            emit SigDrawROIDone(geometryOf(rect), rect.fAngle);
            ReportDrawnShape(DRAW_ROLATE_RECT_EX, DRAW_RECT);
        }
        return DrawRelease::Done;
    }
    case DRAW_FOLLOW_CURSOR_RECT: {
        m_rectFollowCursor.nDrawID = m_nCurrentDrawID;
        const QRectF geometry = geometryOf(m_rectFollowCursor).normalized();
        setRect(m_rectFollowCursor, geometry);
        const bool inside = geometry.width() > 0.0 && geometry.height() > 0.0 && geometry.x() >= 0.0
            && geometry.y() >= 0.0 && geometry.x() + geometry.width() <= 1.0
            && geometry.y() + geometry.height() <= 1.0;
        if (inside && AddRect(m_rectFollowCursor, true, group, true)) {
            emit SigDrawROIDone(geometry, m_rectFollowCursor.fAngle);
            ReportDrawnShape(DRAW_FOLLOW_CURSOR_RECT, DRAW_RECT);
        }
        return DrawRelease::Done;
    }
    default:
        return DrawRelease::HandOn;
    }
}

void DrawZoomShapeWidget::HandleRightButtonDrawShape()
{
    if (m_eMouseDrawShape == DRAW_POLYGON && !m_bPolygonClosed && !m_polygonDrawing.vecPoints.isEmpty()) {
        m_polygonDrawing.vecPoints.removeLast();
        update();
    }
    if (m_eMouseDrawShape == DRAW_ROLATE_RECT_EX && m_rolateRectDrawing.vecPoints.size() != 3) {
        m_rolateRectDrawing.vecPoints.clear();
        update();
    }
}

void DrawZoomShapeWidget::HandleDoubleClickDrawShape()
{
    QVector<QPointF>& vertices = m_polygonDrawing.vecPoints;
    if (m_eMouseDrawShape != DRAW_POLYGON || m_bPolygonClosed || vertices.size() < 3) {
        return;
    }
    const QPointF last = vertices[vertices.size() - 1];
    const QPointF before = vertices[vertices.size() - 2];
    if (std::fabs(last.x() - before.x()) < 0.01 && std::fabs(last.y() - before.y()) < 0.01) {
        vertices.removeLast();
    }
    if (vertices.size() >= 3) {
        m_bPolygonClosed = true;
    }
}

// Editing steps. Drawing needs none of them but the plain cursor: the
// switches start off, so no focus is found and no shape is pressed.

void DrawZoomShapeWidget::HandleMouseMoveDragRectParams(const QPoint& p, int W, int H)
{
    Q_UNUSED(p);
    Q_UNUSED(W);
    Q_UNUSED(H);
}

void DrawZoomShapeWidget::HandleMouseMoveDragArrayRectParams(const QPoint& p, int W, int H)
{
    Q_UNUSED(p);
    Q_UNUSED(W);
    Q_UNUSED(H);
}

void DrawZoomShapeWidget::HandleMouseMoveRectPos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(W);
    Q_UNUSED(H);
    Q_UNUSED(p);
    Q_UNUSED(pressN);
    Q_UNUSED(curN);
}

void DrawZoomShapeWidget::HandleMouseMoveArrayRectPos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(W);
    Q_UNUSED(H);
    Q_UNUSED(p);
    Q_UNUSED(pressN);
    Q_UNUSED(curN);
}

void DrawZoomShapeWidget::HandleMouseMoveDragCircleParams(const QPoint& p, int W, int H)
{
    Q_UNUSED(p);
    Q_UNUSED(W);
    Q_UNUSED(H);
}

void DrawZoomShapeWidget::HandleMouseMoveCirclePos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(W);
    Q_UNUSED(H);
    Q_UNUSED(p);
    Q_UNUSED(pressN);
    Q_UNUSED(curN);
}

void DrawZoomShapeWidget::HandleMouseMoveDragArrayCircleParams(const QPoint& p, int W, int H)
{
    Q_UNUSED(p);
    Q_UNUSED(W);
    Q_UNUSED(H);
}

void DrawZoomShapeWidget::HandleMouseMoveArrayCirclePos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(W);
    Q_UNUSED(H);
    Q_UNUSED(p);
    Q_UNUSED(pressN);
    Q_UNUSED(curN);
}

void DrawZoomShapeWidget::HandleMouseMoveDragPolygonParams(const QPoint& p, int W, int H)
{
    Q_UNUSED(p);
    Q_UNUSED(W);
    Q_UNUSED(H);
}

void DrawZoomShapeWidget::HandleMouseMovePolygonPos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(W);
    Q_UNUSED(H);
    Q_UNUSED(p);
    Q_UNUSED(pressN);
    Q_UNUSED(curN);
}

void DrawZoomShapeWidget::HandleMouseMoveDragAnnulusParams(const QPoint& p, int W, int H)
{
    Q_UNUSED(p);
    Q_UNUSED(W);
    Q_UNUSED(H);
}

void DrawZoomShapeWidget::HandleMouseMoveAnnulusPos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(W);
    Q_UNUSED(H);
    Q_UNUSED(p);
    Q_UNUSED(pressN);
    Q_UNUSED(curN);
}

void DrawZoomShapeWidget::HandleMouseMoveDragLineParams(const QPoint& p, int W, int H)
{
    Q_UNUSED(p);
    Q_UNUSED(W);
    Q_UNUSED(H);
}

void DrawZoomShapeWidget::HandleMouseMoveLinePos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(W);
    Q_UNUSED(H);
    Q_UNUSED(p);
    Q_UNUSED(pressN);
    Q_UNUSED(curN);
}

void DrawZoomShapeWidget::HandleMouseMoveMouseType()
{
    if (!GetDragImageEnableState()) {
        setCursor(Qt::CrossCursor);
        return;
    }
    if (m_bMousePressed) {
        return;
    }
    // Nothing under the cursor: the closed hand of a press gives way.
    setCursor(Qt::ArrowCursor);
}

void DrawZoomShapeWidget::HandleMouseMoveImagePos(const QPoint& p, int W, int H)
{
    Q_UNUSED(p);
    Q_UNUSED(W);
    Q_UNUSED(H);
}

void DrawZoomShapeWidget::HandleRightButtonPolygonVertex(const QPoint& p, int W, int H)
{
    Q_UNUSED(p);
    Q_UNUSED(W);
    Q_UNUSED(H);
}

void DrawZoomShapeWidget::DeleteShape()
{
}

void DrawZoomShapeWidget::HandleDrawingDeleteRectEvent(const QRectF& rect)
{
    Q_UNUSED(rect);
}

void DrawZoomShapeWidget::HandleDeleteKey(QKeyEvent* event)
{
    Q_UNUSED(event);
}

void DrawZoomShapeWidget::GenerateFourTinyRects(const RectShape& rect)
{
    Q_UNUSED(rect);
}

void DrawZoomShapeWidget::HandlePaintDragRectShapes()
{
}

void DrawZoomShapeWidget::HandlePaintDragCircleShapes()
{
}

void DrawZoomShapeWidget::HandlePaintDragPolygonShapes()
{
}

void DrawZoomShapeWidget::HandlePaintDragAnnulusShapes()
{
}

void DrawZoomShapeWidget::HandlePaintDragLineShapes()
{
}

void DrawZoomShapeWidget::HandleEraserMouseCursor()
{
}

void DrawZoomShapeWidget::PlaceResultLabel()
{
}
