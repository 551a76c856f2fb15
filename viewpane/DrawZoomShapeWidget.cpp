#include "DrawZoomShapeWidget.h"

#include "DrawImageShapeModel.h"
#include "DrawMaskEraserImageWidget.h"

#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QTimer>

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
    DropStaleRecords();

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
    DropStaleRecords();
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
    DropStaleRecords();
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
    DropStaleRecords();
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

template <typename T> QVector<T> DrawZoomShapeWidget::CurrentShapes(const QMap<int, QVector<T>>& map)
{
    QVector<T> copy;
    std::lock_guard<std::mutex> lock(m_mutexShape);
    const auto it = map.constFind(m_nCurrentEditType);
    if (it != map.constEnd()) {
        copy = it.value();
        copy.detach();
    }
    return copy;
}

template <typename T>
bool DrawZoomShapeWidget::ReadCurrent(const QMap<int, QVector<T>>& map, int index, T& out)
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    return recordAt(map, m_nCurrentEditType, index, out);
}

template <typename T>
bool DrawZoomShapeWidget::WriteCurrent(QMap<int, QVector<T>>& map, int slot, int index, const T& record)
{
    const int group = m_nCurrentEditType;
    std::lock_guard<std::mutex> lock(m_mutexShape);
    if (group != m_nSeenGroup || StoreRevision(SlotKind(slot), group) != m_nSeenRevision[slot]) {
        return false;
    }
    const auto it = map.find(group);
    if (it == map.end() || index < 0 || index >= it->size()) {
        return false;
    }
    (*it)[index] = record;
    return true;
}

// Focus searches.

void DrawZoomShapeWidget::HandleMouseMoveDragRectParams(const QPoint& p, int W, int H)
{
    if (m_bMousePressed || !m_bAdjustRectEnable) {
        return;
    }
    m_nFocusRectIndex = -1;
    m_nFocusRectPos = 0;
    const QVector<RectShape> rects = CurrentShapes(m_mapRects);
    for (int j = 0; j < rects.size(); ++j) {
        const RectShape& rect = rects[j];
        if (!rect.bAdjustable) {
            continue;
        }
        float dist = 0.0f;
        const int code = GetMousePosInRect(QPointF(p),
            QRectF(rect.dX * W, rect.dY * H, rect.dWidth * W, rect.dHeight * H), rect.fAngle,
            rect.bShowDetail, rect.bRotatable, dist);
        update();
        if (code == 5) {
            m_nFocusRectIndex = j;
            m_nFocusRectPos = 5;
        } else if (code != 0) {
            m_nFocusRectIndex = j;
            m_nFocusRectPos = code;
            break;
        }
    }
}

void DrawZoomShapeWidget::HandleMouseMoveDragArrayRectParams(const QPoint& p, int W, int H)
{
    if (m_bMousePressed || !m_bAdjustArrayRectEnable) {
        return;
    }
    m_nFocusArrayRectIndex = -1;
    m_nFocusArrayRectPos = 0;
    const QVector<RectArrayShape> arrays = CurrentShapes(m_mapArrayRects);
    for (int j = 0; j < arrays.size(); ++j) {
        const RectArrayShape& array = arrays[j];
        float dist = 0.0f;
        const int code = GetMousePosInRect(QPointF(p),
            QRectF(array.dX * W, array.dY * H, array.dWidth * W, array.dHeight * H), 0.0f, false, false,
            dist);
        update();
        if (code == 5) {
            m_nFocusArrayRectIndex = j;
            m_nFocusArrayRectPos = 5;
        } else if (code != 0) {
            m_nFocusArrayRectIndex = j;
            m_nFocusArrayRectPos = code;
            break;
        }
    }
}

void DrawZoomShapeWidget::HandleMouseMoveDragCircleParams(const QPoint& p, int W, int H)
{
    if (m_bMousePressed || !m_bAdjustCircleEnable) {
        return;
    }
    m_nFocusCircleIndex = -1;
    m_nFocusCirclePos = 0;
    const QVector<CircleShape> circles = CurrentShapes(m_mapCircles);
    for (int j = 0; j < circles.size(); ++j) {
        const CircleShape& circle = circles[j];
        if (!circle.bAdjustable) {
            continue;
        }
        float dist = 0.0f;
        const int code = GetMousePosInCircle(
            QPointF(p), QPointF(circle.dCenterX * W, circle.dCenterY * H), circle.fRadius * W, dist);
        update();
        if (code == 1) {
            m_nFocusCircleIndex = j;
            m_nFocusCirclePos = 1;
        } else if (code == 2) {
            m_nFocusCircleIndex = j;
            m_nFocusCirclePos = 2;
            break;
        }
    }
}

void DrawZoomShapeWidget::HandleMouseMoveDragArrayCircleParams(const QPoint& p, int W, int H)
{
    if (m_bMousePressed || !m_bAdjustArrayCircleEnable) {
        return;
    }
    m_nFocusArrayCircleIndex = -1;
    m_nFocusArrayCirclePos = 0;
    const QVector<CircleArrayShape> arcs = CurrentShapes(m_mapArrayCircles);
    for (int j = 0; j < arcs.size(); ++j) {
        const CircleArrayShape& arc = arcs[j];
        const int code = GetMousePosInArc(QPointF(p), QPointF(arc.dCenterX * W, arc.dCenterY * H),
            arc.fRadius * W, arc.fStartAngle, arc.fEndAngle);
        update();
        if (code != 0) {
            m_nFocusArrayCircleIndex = j;
            m_nFocusArrayCirclePos = code;
            break;
        }
    }
}

void DrawZoomShapeWidget::HandleMouseMoveDragAnnulusParams(const QPoint& p, int W, int H)
{
    if (m_bMousePressed || !m_bAdjustAnnulusEnable) {
        return;
    }
    m_nFocusAnnulusIndex = -1;
    m_nFocusAnnulusPos = 0;
    const QVector<AnnulusShape> annuli = CurrentShapes(m_mapAnnuluses);
    for (int j = 0; j < annuli.size(); ++j) {
        const AnnulusShape& annulus = annuli[j];
        if (!annulus.bAdjustable) {
            continue;
        }
        const int code = GetMousePosInAnnulus(QPointF(p), QPointF(annulus.dCenterX * W, annulus.dCenterY * H),
            annulus.fInnerRadius * W, annulus.fOuterRadius * W, annulus.fStartAngle, annulus.fEndAngle);
        update();
        if (code != 0) {
            m_nFocusAnnulusIndex = j;
            m_nFocusAnnulusPos = code;
            break;
        }
    }
}

void DrawZoomShapeWidget::HandleMouseMoveDragPolygonParams(const QPoint& p, int W, int H)
{
    if (m_bMousePressed || !m_bAdjustPolygonEnable) {
        return;
    }
    m_nFocusPolygonIndex = -1;
    m_nFocusPolygonPos = 0;
    if (W <= 0 || H <= 0) {
        return;
    }
    const QVector<PolygonShape> polygons = CurrentShapes(m_mapPolygons);
    int pointIndex = -1;
    for (int j = 0; j < polygons.size(); ++j) {
        const PolygonShape& polygon = polygons[j];
        if (!polygon.bSelectable) {
            continue;
        }
        QVector<QPointF> vertices;
        vertices.reserve(polygon.vecPoints.size());
        for (const QPointF& v : polygon.vecPoints) {
            vertices.append(QPointF(v.x() * W, v.y() * H));
        }
        int edge = -1;
        float dist = 0.0f;
        const int code = GetMousePosInPolygon(QPointF(p), vertices, edge, dist);
        update();
        if (code == 1) {
            m_nFocusPolygonIndex = j;
            m_nFocusPolygonPos = 1;
            m_nFocusPolygonEdgeIndex = edge;
            pointIndex = -1;
        } else if (code == 2) {
            m_nFocusPolygonIndex = j;
            m_nFocusPolygonPos = 2;
            m_nFocusPolygonEdgeIndex = -1;
            pointIndex = m_nFocusPolygonPointIndex;
            break;
        }
    }
    // Each hit test starts by clearing the vertex; the one found stays.
    m_nFocusPolygonPointIndex = pointIndex;
}

void DrawZoomShapeWidget::HandleMouseMoveDragLineParams(const QPoint& p, int W, int H)
{
    if (m_bMousePressed || !m_bAdjustLineEnable) {
        return;
    }
    m_nFocusLineIndex = -1;
    m_nFocusLinePos = 0;
    if (W < 1 || H < 1) {
        return;
    }
    const QVector<LineShape> lines = CurrentShapes(m_mapLines);
    for (int j = 0; j < lines.size(); ++j) {
        const LineShape& line = lines[j];
        const int code = GetMousePosInLine(
            QPointF(p), QPointF(line.dX1 * W, line.dY1 * H), QPointF(line.dX2 * W, line.dY2 * H));
        update();
        if (code != 0) {
            m_nFocusLineIndex = j;
            m_nFocusLinePos = code;
            break;
        }
    }
}

// Drags.

namespace {

// An angle in degrees brought into [-180, 180]: first the whole turns of
// its integer part, then one more turn when still beyond half of one.
float foldAngle(float angle)
{
    if (!std::isfinite(angle)) {
        return 0.0f;
    }
    const long long whole = static_cast<long long>(angle);
    angle -= static_cast<float>((whole / 360) * 360);
    if (angle > 180.0f) {
        angle -= 360.0f;
    } else if (angle < -180.0f) {
        angle += 360.0f;
    }
    return angle;
}

} // namespace

void DrawZoomShapeWidget::HandleMouseMoveRectPos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    if (!GetDragImageEnableState() || !m_bMousePressed || m_nPressRectPos == 0 || W <= 0 || H <= 0) {
        return;
    }
    RectShape rect;
    if (!ReadCurrent(m_mapRects, m_nPressRectIndex, rect)) {
        return;
    }
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    const double mw = imgW > 0 ? static_cast<float>(rect.nMinWidth) / static_cast<float>(imgW) : 0.0;
    const double mh = imgH > 0 ? static_cast<float>(rect.nMinHeight) / static_cast<float>(imgH) : 0.0;
    const double x0 = m_rectPressRect.x();
    const double y0 = m_rectPressRect.y();
    const double w0 = m_rectPressRect.width();
    const double h0 = m_rectPressRect.height();
    const double dx = curN.x() - pressN.x();
    const double dy = curN.y() - pressN.y();
    double x = rect.dX;
    double y = rect.dY;
    double w = rect.dWidth;
    double h = rect.dHeight;
    float angle = rect.fAngle;
    const int code = m_nPressRectPos;
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 4: {
        const QPointF opposite = m_pointPressOppositeCorner;
        const QPointF cursor(p);
        const float length = static_cast<float>(QLineF(cursor, opposite).length());
        const double t = GetThrePointsAngle(m_pointPressNextCorner, opposite, cursor);
        float width = static_cast<float>(std::sin(t)) * length;
        float height = static_cast<float>(std::cos(t)) * length;
        if (m_bPressCornerOdd) {
            std::swap(width, height);
        }
        width = std::max(width, static_cast<float>(mw * W));
        height = std::max(height, static_cast<float>(mh * H));
        w = width / W;
        h = height / H;
        const QPointF centre((opposite.x() + cursor.x()) / 2.0 / W, (opposite.y() + cursor.y()) / 2.0 / H);
        x = centre.x() - w / 2.0;
        y = centre.y() - h / 2.0;
        // An unturned rectangle stops at the border with the edges that
        // crossed it, keeping the opposite ones, rather than ending the drag.
        if (angle == 0.0f && CheckRectIsOut(QRectF(x, y, w, h), angle, W, H)) {
            if (x < 0.0) {
                w += x;
                x = 0.0;
            }
            if (y < 0.0) {
                h += y;
                y = 0.0;
            }
            if (x + w > 1.0) {
                w = 1.0 - x;
            }
            if (y + h > 1.0) {
                h = 1.0 - y;
            }
        }
        break;
    }
    case 5: {
        const double cx = x0 + w0 / 2.0 + dx;
        const double cy = y0 + h0 / 2.0 + dy;
        x = cx - w / 2.0;
        y = cy - h / 2.0;
        if (angle == 0.0f && CheckRectIsOut(QRectF(x, y, w, h), angle, W, H)) {
            if (x < 0.0) {
                x = 0.0;
                w = w0;
                h = h0;
            }
            if (y < 0.0) {
                y = 0.0;
                w = w0;
                h = h0;
            }
            if (x + w > 1.0) {
                x = 1.0 - w0;
                w = w0;
                h = h0;
            }
            if (y + h > 1.0) {
                y = 1.0 - h0;
                w = w0;
                h = h0;
            }
        }
        break;
    }
    case 6:
    case 12:
    case 13: {
        const QPointF pressCentre((x0 + w0 / 2.0) * W, (y0 + h0 / 2.0) * H);
        QPointF pivot = pressCentre;
        if (code == 12) {
            pivot
                = GetRotatePoint(pressCentre, QPointF((x0 + w0) * W, (y0 + h0 / 2.0) * H), m_fPressRectAngle);
        } else if (code == 13) {
            pivot = GetRotatePoint(pressCentre, QPointF(x0 * W, (y0 + h0 / 2.0) * H), m_fPressRectAngle);
        }
        const float delta
            = static_cast<float>(GetThrePointsAngle(QPointF(m_pointPress), pivot, QPointF(p))) * 57.29578f;
        if (code != 6) {
            const QPointF centre = GetRotatePoint(pivot, pressCentre, delta);
            x = centre.x() / W - w / 2.0;
            y = centre.y() / H - h / 2.0;
        }
        angle = foldAngle(m_fPressRectAngle + delta);
        break;
    }
    case 8: {
        const double left = std::min(curN.x(), x + w - mw);
        w -= left - x;
        x = left;
        break;
    }
    case 9: {
        const double top = std::min(curN.y(), y + h - mh);
        h -= top - y;
        y = top;
        break;
    }
    case 10:
        w = std::max(curN.x(), x + mw) - x;
        break;
    case 11:
        h = std::max(curN.y(), y + mh) - y;
        break;
    default: // 7, the detail marker
        return;
    }

    if (CheckRectIsOut(QRectF(x, y, w, h), angle, W, H)) {
        // The rectangle keeps its last position inside, and the drag is over
        // for this press.
        emit SigShapeChanged(rect.bRotatable ? DRAW_ROTATABLE_RECT : DRAW_RECT, m_nPressRectIndex);
        m_nPressRectIndex = -1;
        setCursor(Qt::ArrowCursor);
        update();
        return;
    }
    setRect(rect, QRectF(x, y, w, h).normalized());
    rect.fAngle = angle;
    WriteCurrent(m_mapRects, SlotRect, m_nPressRectIndex, rect);
    update();
}

void DrawZoomShapeWidget::HandleMouseMoveArrayRectPos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(p);
    if (!GetDragImageEnableState() || !m_bMousePressed || m_nPressArrayRectPos == 0 || W <= 0 || H <= 0) {
        return;
    }
    RectArrayShape array;
    if (!ReadCurrent(m_mapArrayRects, m_nPressArrayRectIndex, array)) {
        return;
    }
    const double x0 = m_rectPressArrayRect.x();
    const double y0 = m_rectPressArrayRect.y();
    const double w0 = m_rectPressArrayRect.width();
    const double h0 = m_rectPressArrayRect.height();
    const double dx = curN.x() - pressN.x();
    const double dy = curN.y() - pressN.y();
    double x = array.dX;
    double y = array.dY;
    double w = array.dWidth;
    double h = array.dHeight;
    const int code = m_nPressArrayRectPos;
    switch (code) {
    case 1: {
        const double nx = x0 + dx;
        w -= nx - x;
        x = nx;
        const double ny = y0 + dy;
        h -= ny - y;
        y = ny;
        break;
    }
    case 2: {
        const double ny = y0 + dy;
        h -= ny - y;
        y = ny;
        w = x0 + w0 + dx - x;
        break;
    }
    case 3:
        w = x0 + w0 + dx - x;
        h = y0 + h0 + dy - y;
        break;
    case 4: {
        const double nx = x0 + dx;
        w -= nx - x;
        x = nx;
        h = y0 + h0 + dy - y;
        break;
    }
    case 5: {
        x = x0 + w0 / 2.0 + dx - w / 2.0;
        y = y0 + h0 / 2.0 + dy - h / 2.0;
        if (CheckRectIsOut(QRectF(x, y, w, h), 0.0f, W, H)) {
            if (x < 0.0) {
                x = 0.0;
                w = w0;
                h = h0;
            }
            if (y < 0.0) {
                y = 0.0;
                w = w0;
                h = h0;
            }
            if (x + w > 1.0) {
                x = 1.0 - w0;
                w = w0;
                h = h0;
            }
            if (y + h > 1.0) {
                y = 1.0 - h0;
                w = w0;
                h = h0;
            }
        }
        break;
    }
    case 8:
        w -= curN.x() - x;
        x = curN.x();
        break;
    case 9:
        h -= curN.y() - y;
        y = curN.y();
        break;
    case 10:
        w = curN.x() - x;
        break;
    case 11:
        h = curN.y() - y;
        break;
    default:
        return;
    }
    if (code >= 1 && code <= 4 && CheckRectIsOut(QRectF(x, y, w, h), 0.0f, W, H)) {
        if (x < 0.0) {
            w += x;
            x = 0.0;
        }
        if (y < 0.0) {
            h += y;
            y = 0.0;
        }
        if (x + w > 1.0) {
            w = 1.0 - x;
        }
        if (y + h > 1.0) {
            h = 1.0 - y;
        }
    }
    if (CheckRectIsOut(QRectF(x, y, w, h), 0.0f, W, H)) {
        m_nPressArrayRectIndex = -1;
        setCursor(Qt::ArrowCursor);
        update();
        return;
    }
    const QRectF geometry = QRectF(x, y, w, h).normalized();
    array.dX = geometry.x();
    array.dY = geometry.y();
    array.dWidth = geometry.width();
    array.dHeight = geometry.height();
    WriteCurrent(m_mapArrayRects, SlotArrayRect, m_nPressArrayRectIndex, array);
    update();
}

namespace {

// The drag distance from the centre c0 to the cursor as a radius in width
// units.
float dragDistance(const QPointF& c0, const QPointF& curN, int W, int H)
{
    const float ex = static_cast<float>(std::fabs(c0.x() - curN.x()));
    const float ey
        = static_cast<float>(std::fabs(c0.y() - curN.y())) * static_cast<float>(H) / static_cast<float>(W);
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

void DrawZoomShapeWidget::HandleMouseMoveCirclePos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(p);
    if (!m_bMousePressed || m_nPressCirclePos == 0 || W < 1 || H < 1) {
        return;
    }
    CircleShape circle;
    if (!ReadCurrent(m_mapCircles, m_nPressCircleIndex, circle)) {
        return;
    }
    const QPointF c0 = m_pointPressCircleCenter;
    if (m_nPressCirclePos == 1) {
        float cx = static_cast<float>(c0.x() + curN.x() - pressN.x());
        float cy = static_cast<float>(c0.y() + curN.y() - pressN.y());
        float r = circle.bAllowOutside ? 0.0f : circle.fRadius;
        AdapteCircleParam(cx, cy, r, true);
        circle.dCenterX = cx;
        circle.dCenterY = cy;
    } else if (m_nPressCirclePos == 2) {
        float r = dragDistance(c0, curN, W, H);
        if (!circle.bAllowOutside) {
            float cx = static_cast<float>(c0.x());
            float cy = static_cast<float>(c0.y());
            AdapteCircleParam(cx, cy, r, false);
        }
        circle.fRadius = r;
    } else {
        return;
    }
    WriteCurrent(m_mapCircles, SlotCircle, m_nPressCircleIndex, circle);
    update();
}

void DrawZoomShapeWidget::HandleMouseMoveArrayCirclePos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    if (!m_bMousePressed || m_nPressArrayCirclePos == 0 || W < 1 || H < 1) {
        return;
    }
    CircleArrayShape arc;
    if (!ReadCurrent(m_mapArrayCircles, m_nPressArrayCircleIndex, arc)) {
        return;
    }
    const QPointF c0 = m_pointPressArrayCircleCenter;
    const int code = m_nPressArrayCirclePos;
    if (code == 1) {
        float cx = static_cast<float>(c0.x() + curN.x() - pressN.x());
        float cy = static_cast<float>(c0.y() + curN.y() - pressN.y());
        float r = arc.fRadius;
        AdapteCircleParam(cx, cy, r, true);
        arc.dCenterX = cx;
        arc.dCenterY = cy;
    } else if (code == 3 || code == 4) {
        float r = dragDistance(c0, curN, W, H);
        float cx = static_cast<float>(c0.x());
        float cy = static_cast<float>(c0.y());
        AdapteCircleParam(cx, cy, r, false);
        arc.fRadius = r;
        const float delta = static_cast<float>(GetThrePointsAngle(
                                QPointF(p), QPointF(c0.x() * W, c0.y() * H), QPointF(m_pointPress)))
            * 57.29578f;
        if (code == 3) {
            arc.fStartAngle = m_fPressArrayCircleStartAngle - delta;
        } else {
            arc.fEndAngle = m_fPressArrayCircleEndAngle - delta;
        }
        // Bounded: angles too large for 360 to change them stay as they are.
        for (int turns = 0; arc.fEndAngle < arc.fStartAngle && turns < 4; ++turns) {
            arc.fEndAngle += 360.0f;
        }
    } else {
        return;
    }
    WriteCurrent(m_mapArrayCircles, SlotArrayCircle, m_nPressArrayCircleIndex, arc);
    update();
}

void DrawZoomShapeWidget::HandleMouseMoveAnnulusPos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(p);
    if (!m_bMousePressed || m_nPressAnnulusPos == 0 || W < 1 || H < 1) {
        return;
    }
    AnnulusShape annulus;
    if (!ReadCurrent(m_mapAnnuluses, m_nPressAnnulusIndex, annulus)) {
        return;
    }
    const QPointF c0 = m_pointPressAnnulusCenter;
    const int code = m_nPressAnnulusPos;
    if (code == 1) {
        float cx = static_cast<float>(c0.x() + curN.x() - pressN.x());
        float cy = static_cast<float>(c0.y() + curN.y() - pressN.y());
        float r = annulus.fOuterRadius;
        AdapteCircleParam(cx, cy, r, true);
        annulus.dCenterX = cx;
        annulus.dCenterY = cy;
    } else if (code == 4 || code == 5) {
        float r = dragDistance(c0, curN, W, H);
        if (!(r > annulus.fInnerRadius)) {
            return;
        }
        float cx = static_cast<float>(c0.x());
        float cy = static_cast<float>(c0.y());
        AdapteCircleParam(cx, cy, r, false);
        annulus.fOuterRadius = r;
    } else if (code == 2 || code == 3) {
        // The angles stay: only the radius follows the inner handles.
        const float r = dragDistance(c0, curN, W, H);
        if (!(r < annulus.fOuterRadius)) {
            return;
        }
        annulus.fInnerRadius = r;
    } else {
        return;
    }
    WriteCurrent(m_mapAnnuluses, SlotAnnulus, m_nPressAnnulusIndex, annulus);
    update();
}

void DrawZoomShapeWidget::HandleMouseMovePolygonPos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(p);
    if (!m_bMousePressed || m_nPressPolygonPos == 0 || W <= 0 || H <= 0) {
        return;
    }
    PolygonShape polygon;
    if (!ReadCurrent(m_mapPolygons, m_nPressPolygonIndex, polygon)) {
        return;
    }
    const QPointF shift(curN.x() - pressN.x(), curN.y() - pressN.y());
    QVector<QPointF> moved;
    if (m_nPressPolygonPos == 1) {
        moved.reserve(m_vecPressPolygonPoints.size());
        for (const QPointF& v : m_vecPressPolygonPoints) {
            moved.append(v + shift);
        }
    } else if (m_nPressPolygonPos == 2 && m_nPressPolygonPointIndex >= 0
        && m_nPressPolygonPointIndex < m_vecPressPolygonPoints.size()) {
        moved = m_vecPressPolygonPoints;
        moved[m_nPressPolygonPointIndex] += shift;
    } else {
        return;
    }
    for (const QPointF& v : moved) {
        if (!CheckBoundaryPoint(v)) {
            update();
            return;
        }
    }
    moved.detach();
    polygon.vecPoints = moved;
    WriteCurrent(m_mapPolygons, SlotPolygon, m_nPressPolygonIndex, polygon);
    update();
}

void DrawZoomShapeWidget::HandleMouseMoveLinePos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(p);
    if (!m_bMousePressed || m_nPressLinePos == 0 || W < 1 || H < 1) {
        return;
    }
    LineShape line;
    if (!ReadCurrent(m_mapLines, m_nPressLineIndex, line)) {
        return;
    }
    const double dx = curN.x() - pressN.x();
    const double dy = curN.y() - pressN.y();
    if (m_nPressLinePos == 1) {
        line.dX1 = m_linePressLine.x1() + dx;
        line.dY1 = m_linePressLine.y1() + dy;
    } else if (m_nPressLinePos == 2) {
        line.dX2 = m_linePressLine.x2() + dx;
        line.dY2 = m_linePressLine.y2() + dy;
    } else {
        update();
        return;
    }
    WriteCurrent(m_mapLines, SlotLine, m_nPressLineIndex, line);
    update();
}

void DrawZoomShapeWidget::HandleRightButtonPolygonVertex(const QPoint& p, int W, int H)
{
    DropStaleRecords();
    PolygonShape polygon;
    if (W <= 0 || H <= 0 || !ReadCurrent(m_mapPolygons, m_nFocusPolygonIndex, polygon)
        || !polygon.bAdjustable) {
        return;
    }
    QVector<QPointF> vertices = polygon.vecPoints;
    vertices.detach();
    if (m_nFocusPolygonPos == 2) {
        // A triangle keeps its vertices: fewer would be no polygon.
        if (vertices.size() <= 3 || m_nFocusPolygonPointIndex < 0
            || m_nFocusPolygonPointIndex >= vertices.size()) {
            return;
        }
        vertices.remove(m_nFocusPolygonPointIndex);
        m_nFocusPolygonPointIndex = -1;
    } else if (m_nFocusPolygonPos == 1) {
        if (vertices.size() >= m_nDrawPolygonMaxPointNum || m_nFocusPolygonEdgeIndex < 0
            || m_nFocusPolygonEdgeIndex >= vertices.size()) {
            return;
        }
        vertices.insert(m_nFocusPolygonEdgeIndex + 1,
            QPointF(static_cast<double>(p.x()) / W, static_cast<double>(p.y()) / H));
    } else {
        return;
    }
    polygon.vecPoints = vertices;
    WriteCurrent(m_mapPolygons, SlotPolygon, m_nFocusPolygonIndex, polygon);
    update();
}

// Deleting.

void DrawZoomShapeWidget::DeleteShapeAfterRightBtn()
{
    m_bMousePressed = false;
    DeleteShape();
}

void DrawZoomShapeWidget::DeleteShape()
{
    DropStaleRecords();
    int slot = -1;
    int index = -1;
    if (m_nPressPolygonPos != 0) {
        slot = SlotPolygon;
        index = m_nPressPolygonIndex;
    } else if (m_nPressRectPos != 0) {
        slot = SlotRect;
        index = m_nPressRectIndex;
    } else if (m_nPressCirclePos != 0) {
        slot = SlotCircle;
        index = m_nPressCircleIndex;
    } else if (m_nPressAnnulusPos != 0) {
        slot = SlotAnnulus;
        index = m_nPressAnnulusIndex;
    } else if (m_nPressLinePos != 0) {
        slot = SlotLine;
        index = m_nPressLineIndex;
    } else {
        return;
    }
    const int group = m_nCurrentEditType;
    int kind = SlotKind(slot);
    bool removed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        const auto removeAt = [&](auto& map) {
            const auto it = map.find(group);
            if (it == map.end() || index < 0 || index >= it->size()) {
                return false;
            }
            it->remove(index);
            return true;
        };
        switch (slot) {
        case SlotPolygon:
            removed = removeAt(m_mapPolygons);
            break;
        case SlotRect: {
            RectShape rect;
            if (recordAt(m_mapRects, group, index, rect)) {
                kind = rect.bRotatable ? DRAW_ROTATABLE_RECT : DRAW_RECT;
            }
            removed = removeAt(m_mapRects);
            break;
        }
        case SlotCircle:
            removed = removeAt(m_mapCircles);
            break;
        case SlotAnnulus:
            removed = removeAt(m_mapAnnuluses);
            break;
        default:
            removed = removeAt(m_mapLines);
            break;
        }
        if (removed) {
            BumpStoreRevision(SlotKind(slot), group);
            m_nSeenRevision[slot] = StoreRevision(SlotKind(slot), group);
        }
    }
    if (!removed) {
        return;
    }
    ResetRecords(slot);
    update();
    emit SigShapeChanged(kind, index);
}

void DrawZoomShapeWidget::HandleDeleteKey(QKeyEvent* event)
{
    if (event == nullptr || m_bMousePressed || m_eMouseDrawShape != DRAW_NONE) {
        return;
    }
    if (event->key() != Qt::Key_Delete) {
        update();
        return;
    }
    DropStaleRecords();
    const int group = m_nCurrentEditType;
    struct Pressed {
        int slot;
        int code;
        int index;
    };
    const Pressed pressed[] = {
        { SlotRect, m_nPressRectPos, m_nPressRectIndex },
        { SlotArrayRect, m_nPressArrayRectPos, m_nPressArrayRectIndex },
        { SlotCircle, m_nPressCirclePos, m_nPressCircleIndex },
        { SlotArrayCircle, m_nPressArrayCirclePos, m_nPressArrayCircleIndex },
        { SlotAnnulus, m_nPressAnnulusPos, m_nPressAnnulusIndex },
        { SlotPolygon, m_nPressPolygonPos, m_nPressPolygonIndex },
        { SlotLine, m_nPressLinePos, m_nPressLineIndex },
    };
    int type = 0;
    int reported = 0;
    bool removedSlot[kEditSlots] = {};
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        for (const Pressed& item : pressed) {
            // Only what the last press hit: a press beside every shape, or
            // a shape deleted already, leaves nothing to delete.
            if (item.code == 0) {
                continue;
            }
            const int index = item.index;
            const auto removeAt = [&](auto& map) {
                const auto it = map.find(group);
                if (it == map.end() || index < 0 || index >= it->size()) {
                    return false;
                }
                it->remove(index);
                return true;
            };
            int kind = SlotKind(item.slot);
            bool removed = false;
            switch (item.slot) {
            case SlotRect: {
                RectShape rect;
                if (recordAt(m_mapRects, group, index, rect)) {
                    kind = rect.bRotatable ? DRAW_ROTATABLE_RECT : DRAW_RECT;
                }
                removed = removeAt(m_mapRects);
                break;
            }
            case SlotArrayRect:
                removed = removeAt(m_mapArrayRects);
                break;
            case SlotCircle:
                removed = removeAt(m_mapCircles);
                break;
            case SlotArrayCircle:
                removed = removeAt(m_mapArrayCircles);
                break;
            case SlotAnnulus:
                removed = removeAt(m_mapAnnuluses);
                break;
            case SlotPolygon:
                removed = removeAt(m_mapPolygons);
                break;
            default:
                removed = removeAt(m_mapLines);
                break;
            }
            if (removed) {
                BumpStoreRevision(SlotKind(item.slot), group);
                m_nSeenRevision[item.slot] = StoreRevision(SlotKind(item.slot), group);
                removedSlot[item.slot] = true;
                type = kind;
                reported = index;
            }
        }
    }
    for (int slot = 0; slot < kEditSlots; ++slot) {
        if (removedSlot[slot]) {
            ResetRecords(slot);
        }
    }
    emit SigShapeChanged(type, reported);
    setFocus(Qt::MouseFocusReason);
    update();
}

void DrawZoomShapeWidget::HandleDrawingDeleteRectEvent(const QRectF& rect)
{
    const int W = width();
    const int H = height();
    const double aspect = W > 0 && H > 0 ? static_cast<double>(W) / H : 1.0;
    const int group = m_nCurrentEditType;
    QMap<int, QVector<int>> touched;

    // A segment's bounding box, given some thickness where it has none, so
    // that a crossing on a level or upright segment lies in it.
    const auto segmentBox = [](const QLineF& line) {
        QRectF box = QRectF(line.p1(), line.p2()).normalized();
        if (box.width() <= 0.0) {
            box.adjust(-0.005, 0.0, 0.005, 0.0);
        }
        if (box.height() <= 0.0) {
            box.adjust(0.0, -0.005, 0.0, 0.005);
        }
        return box;
    };
    const QLineF sides[4] = {
        QLineF(rect.topLeft(), rect.topRight()),
        QLineF(rect.topRight(), rect.bottomRight()),
        QLineF(rect.bottomRight(), rect.bottomLeft()),
        QLineF(rect.bottomLeft(), rect.topLeft()),
    };
    const QRect pixels = UnnormalizeRect(rect, W, H);
    const QPointF corners[4] = {
        QPointF(pixels.left(), pixels.top()),
        QPointF(pixels.left() + pixels.width(), pixels.top()),
        QPointF(pixels.left() + pixels.width(), pixels.top() + pixels.height()),
        QPointF(pixels.left(), pixels.top() + pixels.height()),
    };
    const auto polygonTouched = [&](const QVector<QPointF>& vertices) {
        const int n = vertices.size();
        for (int i = 0; i < n; ++i) {
            const QLineF edge(vertices[i], vertices[(i + 1) % n]);
            for (const QLineF& side : sides) {
                QPointF crossing;
                if (side.intersects(edge, &crossing) != QLineF::NoIntersection
                    && segmentBox(side).contains(crossing) && segmentBox(edge).contains(crossing)) {
                    return true;
                }
            }
        }
        for (const QPointF& v : vertices) {
            if (rect.contains(v)) {
                return true;
            }
        }
        QVector<QPointF> inPixels;
        inPixels.reserve(n);
        for (const QPointF& v : vertices) {
            inPixels.append(QPointF(v.x() * W, v.y() * H));
        }
        for (const QPointF& corner : corners) {
            if (DrawImageShapeModel::IsPointInPolygon(corner, inPixels)) {
                return true;
            }
        }
        return false;
    };

    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        // The marks replace each record whole.
        const auto rects = m_mapRects.find(group);
        if (rects != m_mapRects.end()) {
            for (int i = 0; i < rects->size(); ++i) {
                RectShape shape = rects->at(i);
                shape.bDeleteMarked = rect.intersects(geometryOf(shape));
                if (shape.bDeleteMarked) {
                    touched[DRAW_RECT].append(i);
                }
                (*rects)[i] = shape;
            }
        }
        const auto annuli = m_mapAnnuluses.find(group);
        if (annuli != m_mapAnnuluses.end()) {
            for (int i = 0; i < annuli->size(); ++i) {
                AnnulusShape shape = annuli->at(i);
                const double r = shape.fOuterRadius;
                shape.bDeleteMarked = shape.dCenterX >= rect.left() - r && shape.dCenterX <= rect.right() + r
                    && shape.dCenterY >= rect.top() - aspect * r
                    && shape.dCenterY <= rect.bottom() + aspect * r;
                if (shape.bDeleteMarked) {
                    touched[DRAW_ANNULUS].append(i);
                }
                (*annuli)[i] = shape;
            }
        }
        const auto polygons = m_mapPolygons.find(group);
        if (polygons != m_mapPolygons.end()) {
            for (int i = 0; i < polygons->size(); ++i) {
                PolygonShape shape = polygons->at(i);
                shape.bDeleteMarked = polygonTouched(shape.vecPoints);
                if (shape.bDeleteMarked) {
                    touched[DRAW_POLYGON].append(i);
                }
                (*polygons)[i] = shape;
            }
        }
    }
    emit SigDrawDeleteROIDone(touched);
}

// Handles.

void DrawZoomShapeWidget::GenerateFourTinyRects(const RectShape& rect)
{
    m_vecFourTinyRects.clear();
    QVector<QRectF> squares;
    GenerateRectCornerRects(geometryOf(rect), squares);
    for (const QRectF& square : squares) {
        RectShape copy = rect;
        setRect(copy, square);
        m_vecFourTinyRects.append(copy);
    }
    const int W = width();
    const int H = height();
    if (W > 0 && H > 0) {
        m_circleRotateHandle.dCenterX = rect.dX + rect.dWidth / 2.0;
        m_circleRotateHandle.dCenterY = rect.dY - 13.0 / H;
        m_circleRotateHandle.fRadius = 5.0f / W;
        m_lineRotateHandle.dX1 = rect.dX + rect.dWidth / 2.0;
        m_lineRotateHandle.dY1 = rect.dY;
        m_lineRotateHandle.dX2 = rect.dX + rect.dWidth / 2.0;
        m_lineRotateHandle.dY2 = rect.dY - 13.0 / H + 5.0 / W;
    }
}

void DrawZoomShapeWidget::HandlePaintDragRectShapes()
{
    if (!m_bAdjustRectEnable) {
        return;
    }
    const int W = width();
    const int H = height();
    int index = -1;
    if (m_bMousePressed && m_nPressRectPos != 0) {
        index = m_nPressRectIndex;
    } else if (m_nFocusRectPos != 0) {
        index = m_nFocusRectIndex;
    }
    RectShape rect;
    if (W <= 0 || H <= 0 || !ReadCurrent(m_mapRects, index, rect)) {
        return;
    }
    const QPointF centre((rect.dX + rect.dWidth / 2.0) * W, (rect.dY + rect.dHeight / 2.0) * H);
    const QPointF corners[4] = {
        QPointF(rect.dX * W, rect.dY * H),
        QPointF((rect.dX + rect.dWidth) * W, rect.dY * H),
        QPointF((rect.dX + rect.dWidth) * W, (rect.dY + rect.dHeight) * H),
        QPointF(rect.dX * W, (rect.dY + rect.dHeight) * H),
    };
    QVector<QPointF> turned;
    for (const QPointF& corner : corners) {
        turned.append(GetRotatePoint(centre, corner, rect.fAngle));
    }
    QVector<RectShape> squares = m_vecFourTinyRects;
    for (int i = 0; i < squares.size() && i < 4; ++i) {
        RectShape& square = squares[i];
        square.dX = turned[i].x() / W - square.dWidth / 2.0;
        square.dY = turned[i].y() / H - square.dHeight / 2.0;
    }
    DrawRects(squares, true);
    if (rect.bShowDetail) {
        QLineF line;
        QRectF box;
        GetDetailWidgetPos(turned, line, box);
        LineShape marker;
        marker.dX1 = line.x1();
        marker.dY1 = line.y1();
        marker.dX2 = line.x2();
        marker.dY2 = line.y2();
        marker.color = rect.color;
        DrawLines({ marker });
        RectShape detail = rect;
        setRect(detail, box);
        detail.fAngle = 0.0f;
        DrawRects({ detail }, false);
    }
    if (rect.bRotatable) {
        const QPointF normCentre(rect.dX + rect.dWidth / 2.0, rect.dY + rect.dHeight / 2.0);
        const auto turn = [&](double x, double y) {
            const QPointF t = GetRotatePoint(centre, QPointF(x * W, y * H), rect.fAngle);
            return QPointF(t.x() / W, t.y() / H);
        };
        Q_UNUSED(normCentre);
        m_circleRotateHandle.color = rect.color;
        CircleShape knob = m_circleRotateHandle;
        const QPointF knobCentre = turn(knob.dCenterX, knob.dCenterY);
        knob.dCenterX = knobCentre.x();
        knob.dCenterY = knobCentre.y();
        QVector<CircleShape> knobs { knob };
        m_lineRotateHandle.color = GetDefaultShapeParam()->colorLine;
        LineShape stem = m_lineRotateHandle;
        stem.color = rect.color;
        const QPointF a = turn(stem.dX1, stem.dY1);
        const QPointF b = turn(stem.dX2, stem.dY2);
        stem.dX1 = a.x();
        stem.dY1 = a.y();
        stem.dX2 = b.x();
        stem.dY2 = b.y();
        DrawLines({ stem });
        if (squares.size() == 4) {
            const auto middle = [](const RectShape& s, const RectShape& t) {
                return QPointF((s.dX + s.dWidth / 2.0 + t.dX + t.dWidth / 2.0) / 2.0,
                    (s.dY + s.dHeight / 2.0 + t.dY + t.dHeight / 2.0) / 2.0);
            };
            for (const QPointF& m : { middle(squares[0], squares[3]), middle(squares[1], squares[2]) }) {
                CircleShape side = knob;
                side.dCenterX = m.x();
                side.dCenterY = m.y();
                knobs.append(side);
            }
        }
        DrawCircles(knobs);
    }
}

namespace {

// A default rectangle record on the 20 x 20 pixel square around (x, y)
// (widget pixels), in normalised units.
RectShape handleSquare(const QPointF& centre, int W, int H, const QColor& color, const QColor& fill)
{
    RectShape square;
    square.dWidth = 20.0 / W;
    square.dHeight = 20.0 / H;
    square.dX = centre.x() / W - square.dWidth / 2.0;
    square.dY = centre.y() / H - square.dHeight / 2.0;
    square.color = color;
    square.colorFill = fill;
    return square;
}

} // namespace

void DrawZoomShapeWidget::HandlePaintDragCircleShapes()
{
    if (!m_bAdjustCircleEnable) {
        return;
    }
    const int W = width();
    const int H = height();
    const int index = m_bMousePressed && m_nPressCirclePos != 0 ? m_nPressCircleIndex
        : m_nFocusCirclePos != 0                                ? m_nFocusCircleIndex
                                                                : -1;
    CircleShape circle;
    if (W <= 0 || H <= 0 || !ReadCurrent(m_mapCircles, index, circle)) {
        return;
    }
    DrawRects({ handleSquare(QPointF((circle.dCenterX + circle.fRadius) * W, circle.dCenterY * H), W, H,
                  circle.color, circle.colorFill) },
        true);
}

void DrawZoomShapeWidget::HandlePaintDragPolygonShapes()
{
    if (!m_bAdjustPolygonEnable) {
        return;
    }
    const int W = width();
    const int H = height();
    const int index = m_bMousePressed && m_nPressPolygonPos != 0 ? m_nPressPolygonIndex
        : m_nFocusPolygonPos != 0                                ? m_nFocusPolygonIndex
                                                                 : -1;
    PolygonShape polygon;
    if (W <= 0 || H <= 0 || !ReadCurrent(m_mapPolygons, index, polygon)) {
        return;
    }
    QVector<RectShape> squares;
    for (const QPointF& v : polygon.vecPoints) {
        squares.append(handleSquare(QPointF(v.x() * W, v.y() * H), W, H, polygon.color, polygon.colorFill));
    }
    DrawRects(squares, true);
}

void DrawZoomShapeWidget::HandlePaintDragAnnulusShapes()
{
    if (!m_bAdjustAnnulusEnable) {
        return;
    }
    const int W = width();
    const int H = height();
    const int index = m_bMousePressed && m_nPressAnnulusPos != 0 ? m_nPressAnnulusIndex
        : m_nFocusAnnulusPos != 0                                ? m_nFocusAnnulusIndex
                                                                 : -1;
    AnnulusShape annulus;
    if (W <= 0 || H <= 0 || !ReadCurrent(m_mapAnnuluses, index, annulus)) {
        return;
    }
    const QPointF centre(annulus.dCenterX * W, annulus.dCenterY * H);
    QVector<RectShape> squares;
    const float radii[2] = { annulus.fInnerRadius, annulus.fOuterRadius };
    for (float radius : radii) {
        for (float angle : { annulus.fStartAngle, annulus.fEndAngle }) {
            const QRectF box = GetArcPointRect(centre, radius * W, angle, 20, 20);
            squares.append(handleSquare(box.center(), W, H, annulus.color, annulus.colorFill));
        }
    }
    DrawRects(squares, false);
}

void DrawZoomShapeWidget::HandlePaintDragLineShapes()
{
    if (!m_bAdjustLineEnable) {
        return;
    }
    const int W = width();
    const int H = height();
    const int index = m_bMousePressed && m_nPressLinePos != 0 ? m_nPressLineIndex
        : m_nFocusLinePos != 0                                ? m_nFocusLineIndex
                                                              : -1;
    LineShape line;
    if (W <= 0 || H <= 0 || !ReadCurrent(m_mapLines, index, line)) {
        return;
    }
    DrawRects({ handleSquare(QPointF(line.dX1 * W, line.dY1 * H), W, H, line.color, line.color),
                  handleSquare(QPointF(line.dX2 * W, line.dY2 * H), W, H, line.color, line.color) },
        true);
}

// Cursors.

QCursor DrawZoomShapeWidget::CustomCursor(int kind) const
{
    const auto it = m_mapCursorFilePath.constFind(kind);
    if (it == m_mapCursorFilePath.constEnd()) {
        return QCursor(Qt::ArrowCursor);
    }
    // A missing or unreadable file gives no image, and a cursor of no image
    // would hide the pointer.
    const QPixmap pixmap(it.value());
    if (pixmap.isNull()) {
        return QCursor(Qt::ArrowCursor);
    }
    return QCursor(pixmap, -1, -1);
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
    if (m_bForceEraserCursor) {
        HandleEraserMouseCursor();
        return;
    }
    const int a = m_nFocusRectPos != 0 ? m_nFocusRectPos : m_nFocusArrayRectPos;
    const int b = m_nFocusCirclePos != 0 ? m_nFocusCirclePos : m_nFocusArrayCirclePos;
    int custom = -1;
    QCursor chosen(Qt::ArrowCursor);
    switch (a) {
    case 1:
    case 3:
        chosen = QCursor(Qt::SizeFDiagCursor);
        break;
    case 2:
    case 4:
        chosen = QCursor(Qt::SizeBDiagCursor);
        break;
    case 5:
        chosen = QCursor(Qt::SizeAllCursor);
        break;
    case 8:
    case 10:
        chosen = QCursor(Qt::SizeHorCursor);
        break;
    case 9:
    case 11:
        chosen = QCursor(Qt::SizeVerCursor);
        break;
    case 6:
    case 12:
    case 13:
        custom = MOUSE_CURSOR_ROTATE;
        break;
    case 0:
        if (b == 1) {
            custom = MOUSE_CURSOR_INSIDE;
        } else if (b >= 2 && b <= 4) {
            custom = MOUSE_CURSOR_HANDLE;
        } else if (b == 0) {
            if (m_nFocusPolygonPos == 1) {
                custom = MOUSE_CURSOR_INSIDE;
            } else if (m_nFocusPolygonPos == 2) {
                custom = MOUSE_CURSOR_HANDLE;
            } else if (m_nFocusAnnulusPos == 1) {
                custom = MOUSE_CURSOR_INSIDE;
            } else if (m_nFocusAnnulusPos >= 2 && m_nFocusAnnulusPos <= 5) {
                custom = MOUSE_CURSOR_HANDLE;
            }
        }
        break;
    default:
        break;
    }
    if (custom >= 0) {
        chosen = CustomCursor(custom);
    }
    setCursor(chosen);
}

void DrawZoomShapeWidget::HandleEraserMouseCursor()
{
    if (!GetDragImageEnableState() || !m_bForceEraserCursor || m_pDrawEraserWidget == nullptr) {
        return;
    }
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    if (imgW <= 0) {
        return;
    }
    const float scale = static_cast<float>(width()) / static_cast<float>(imgW);
    const float exact = scale * static_cast<float>(m_pDrawEraserWidget->GetDrawRadius());
    // A cursor image beyond a screen's size helps nobody and costs memory.
    const int side = exact >= 1.0f && exact < 4096.0f ? static_cast<int>(exact) : 0;
    if (side < 1) {
        return;
    }
    QImage image(side, side, QImage::Format_ARGB32);
    const int border = m_nEraserBorderWidth;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int edge = std::min(std::min(x, y), std::min(side - 1 - x, side - 1 - y));
            image.setPixelColor(x, y, edge < border ? m_colorEraserBorder : m_colorEraserFill);
        }
    }
    setCursor(QCursor(QPixmap::fromImage(image), -1, -1));
}

// The result label.

void DrawZoomShapeWidget::AddTwoPointsDist(
    const QPointF& a, const QPointF& b, const QString& text, RESULT_DIST_TYPE type)
{
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    if (imgW < 1 || imgH < 1) {
        return;
    }
    const QPointF A(a.x() / imgW, a.y() / imgH);
    const QPointF B(b.x() / imgW, b.y() / imgH);
    const QPointF M((A.x() + B.x()) / 2.0, (A.y() + B.y()) / 2.0);
    m_pointResultLabel = M;
    const double reach = static_cast<float>(0.02);
    const auto segment = [](double x1, double y1, double x2, double y2, bool dimension) {
        LineShape line;
        line.dX1 = x1;
        line.dY1 = y1;
        line.dX2 = x2;
        line.dY2 = y2;
        line.bReserved = dimension;
        return line;
    };
    QVector<LineShape> lines;
    switch (type) {
    case RESULT_DIST_HORIZONTAL: {
        const double ya = M.y() + (A.y() < B.y() ? reach : -reach);
        const double yb = M.y() + (B.y() < A.y() ? reach : -reach);
        lines.append(segment(A.x(), A.y(), A.x(), ya, false));
        lines.append(segment(B.x(), B.y(), B.x(), yb, false));
        lines.append(segment(A.x(), M.y(), B.x(), M.y(), true));
        break;
    }
    case RESULT_DIST_VERTICAL: {
        const double xa = M.x() + (A.x() < B.x() ? reach : -reach);
        const double xb = M.x() + (B.x() < A.x() ? reach : -reach);
        lines.append(segment(A.x(), A.y(), xa, A.y(), false));
        lines.append(segment(B.x(), B.y(), xb, B.y(), false));
        lines.append(segment(M.x(), A.y(), M.x(), B.y(), true));
        break;
    }
    case RESULT_DIST_STRAIGHT:
        lines.append(segment(A.x(), A.y(), B.x(), B.y(), true));
        break;
    default:
        break;
    }
    for (int i = 0; i < lines.size(); ++i) {
        AddLine(lines[i], i == lines.size() - 1, m_nCurrentEditType);
    }
    m_pResultLabel->setText(text);
    const QSize hint = m_pResultLabel->sizeHint();
    m_pResultLabel->resize(hint.width() + 15, hint.height() + 5);
    PlaceResultLabel();
    m_pResultLabel->show();
}

void DrawZoomShapeWidget::ClearResultContents()
{
    ClearLines(m_nCurrentEditType);
    m_pResultLabel->hide();
}

void DrawZoomShapeWidget::PlaceResultLabel()
{
    const int left = static_cast<int>(width() * m_pointResultLabel.x()) - m_pResultLabel->width() / 2;
    const int top = static_cast<int>(height() * m_pointResultLabel.y()) - m_pResultLabel->height() / 2;
    m_pResultLabel->move(left, top);
}

// Position reports.

void DrawZoomShapeWidget::HandleMouseMoveImagePos(const QPoint& p, int W, int H)
{
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    if (imgW <= 0 || imgH <= 0 || W <= 0 || H <= 0) {
        return;
    }
    const float fx = static_cast<float>(p.x()) / static_cast<float>(W);
    const float fy = static_cast<float>(p.y()) / static_cast<float>(H);
    if (fx < 0.0f || fx > 1.0f || fy < 0.0f || fy > 1.0f) {
        return;
    }
    const int px = static_cast<int>(fx * imgW + 1);
    const int py = static_cast<int>(fy * imgH + 1);
    if (px <= imgW && py <= imgH) {
        emit SigMouseInImagePosChanged(QPoint(px, py));
    }
}

void DrawZoomShapeWidget::SetMouseInImagePosUpdateTimer(int ms)
{
    if (m_pMouseInImagePosTimer == nullptr) {
        m_pMouseInImagePosTimer = new QTimer(this);
        connect(m_pMouseInImagePosTimer, &QTimer::timeout, this,
            &DrawZoomShapeWidget::OnUpdateMousePosTimerTrigged);
    }
    if (ms < 1) {
        m_pMouseInImagePosTimer->stop();
    } else {
        m_pMouseInImagePosTimer->start(ms);
    }
}

void DrawZoomShapeWidget::OnUpdateMousePosTimerTrigged()
{
    const int W = width();
    const int H = height();
    if (!isVisible() || W <= 0 || H <= 0 || !testAttribute(Qt::WA_UnderMouse) || m_bMousePressed) {
        return;
    }
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    if (imgW <= 0 || imgH <= 0) {
        return;
    }
    const QPoint pos = mapFromGlobal(QCursor::pos());
    const float fx = static_cast<float>(pos.x()) / static_cast<float>(W);
    const float fy = static_cast<float>(pos.y()) / static_cast<float>(H);
    if (fx < 0.0f || fx > 1.0f || fy < 0.0f || fy > 1.0f) {
        return;
    }
    const int px = static_cast<int>(imgW * fx);
    const int py = static_cast<int>(imgH * fy);
    if (px < imgW && py < imgH) {
        emit SigTimerUpdateMouseInImagePos(QPoint(px, py));
    }
}
