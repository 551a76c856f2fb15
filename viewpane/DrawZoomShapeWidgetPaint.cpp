// The drawing view's painting: the paint and resize events, the handles
// of the shapes being edited and the label of a measured distance.

#include "DrawZoomShapeWidget.h"

#include "DrawMaskEraserImageWidget.h"
#include "DrawZoomShapeWidgetPrivate.h"

#include <QLabel>
#include <QResizeEvent>

// The base paints first, so the handles land on top of the shapes. With m_bPaintImageMode set, not
// even the base paints.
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
        // recordAt needs the caller to hold the lock. The scope releases it before any handler
        // runs, because ReadCurrent takes the same non-recursive mutex and would deadlock this
        // thread.
        std::lock_guard<std::mutex> lock(m_mutexShape);
        focusValid = recordAt(m_mapRects, m_nCurrentEditType, m_nFocusRectIndex, focusRect);
    }
    if (focusValid) {
        // Must come before HandlePaintDragRectShapes, which draws from the squares and the rotate
        // handle filled in here.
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
    // The label sits at a fraction of the widget, so its pixel position has to be worked out again
    // for the new size. A hidden label can wait, because AddTwoPointsDist places it before showing
    // it.
    if (m_pResultLabel->isVisible()) {
        PlaceResultLabel();
    }
    m_pDrawEraserWidget->resize(size());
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
        // The knob sits 13 pixels above the middle of the top edge, stored as a fraction: in a
        // widget 500 high that is 0.026 above dY. The position ignores fAngle;
        // HandlePaintDragRectShapes turns it when drawing.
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
    // A pressed handle wins over a focused one, so the rectangle being dragged keeps its handles
    // while the pointer passes over others. If both positions are 0, index stays -1, which
    // ReadCurrent rejects.
    if (m_bMousePressed && m_nPressRectPos != 0) {
        index = m_nPressRectIndex;
    } else if (m_nFocusRectPos != 0) {
        index = m_nFocusRectIndex;
    }
    RectShape rect;
    if (W <= 0 || H <= 0 || !ReadCurrent(m_mapRects, index, rect)) {
        return;
    }
    // Rotation is done in pixels, because equal fractions of width and height differ in length
    // unless the widget is square; turning the fractions directly would skew the shape.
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
    // Each square keeps its size and is only re-centred on turned corner i; the second bound keeps
    // i within the four corners.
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
        // Turns a point given in fractions about the rectangle's centre. In a 1000 x 500 widget, a
        // knob 113 pixels above the centre is 0.226 of the height away; a quarter turn makes that
        // 0.113 of the width.
        const auto turn = [&](double x, double y) {
            const QPointF t = GetRotatePoint(centre, QPointF(x * W, y * H), rect.fAngle);
            return QPointF(t.x() / W, t.y() / H);
        };
        Q_UNUSED(normCentre);
        m_circleRotateHandle.color = rect.color;
        // Only the copy is turned. Turning the member itself would add the angle again on a paint
        // that does not regenerate it.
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
            // Before turning, corners 0 and 3 bound the left side and 1 and 2 the right. Averaging
            // the turned centres puts a knob at the middle of each side: (0.2, 0.3) and (0.2, 0.7)
            // give (0.2, 0.5).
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
    // Callers rule out a zero W or H before these divisions. In a widget 400 wide, a centre at x =
    // 100 gives width 0.05 and dX 0.25 - 0.025 = 0.225, that is pixels 90 to 110.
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
    // The single handle marks the circle's rightmost point. The radius is a fraction of the width:
    // centre 0.5 and radius 0.1 in a widget 800 wide put it at x = 480.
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
    // A polygon without points passes an empty list to DrawRects.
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
    // Gives four squares: the start and end of the inner arc, then those of the outer one. Both
    // radii are fractions of the width.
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

// The result label.

void DrawZoomShapeWidget::AddTwoPointsDist(
    const QPointF& a, const QPointF& b, const QString& text, RESULT_DIST_TYPE type)
{
    // The points arrive in image pixels and are turned into fractions of the image: x = 160 of 640
    // becomes 0.25. Without an image the method leaves the earlier lines and label as they are.
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    if (imgW < 1 || imgH < 1) {
        return;
    }
    const QPointF A(a.x() / imgW, a.y() / imgH);
    const QPointF B(b.x() / imgW, b.y() / imgH);
    const QPointF M((A.x() + B.x()) / 2.0, (A.y() + B.y()) / 2.0);
    // Kept as a fraction so that PlaceResultLabel can work out the pixels again after a resize.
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
        // Each extension line runs from its point across the dimension line and 0.02 past it. With
        // A = (0.2, 0.3) and B = (0.6, 0.5), M.y is 0.4, so A's line ends at 0.42 and B's at 0.38.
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
    // The text has to be set before the hint is read, and the size before PlaceResultLabel, which
    // centres by the label's width and height.
    const QSize hint = m_pResultLabel->sizeHint();
    m_pResultLabel->resize(hint.width() + 15, hint.height() + 5);
    PlaceResultLabel();
    m_pResultLabel->show();
}

// Acts on the group that is current at the time of the call, so that must still be the group the
// lines were added to.
void DrawZoomShapeWidget::ClearResultContents()
{
    ClearLines(m_nCurrentEditType);
    m_pResultLabel->hide();
}

void DrawZoomShapeWidget::PlaceResultLabel()
{
    // Centres the label on the stored point with whole-pixel truncation: x = 0.4 in a widget 801
    // wide is 320, and a label 81 wide then starts at 320 - 40 = 280.
    const int left = static_cast<int>(width() * m_pointResultLabel.x()) - m_pResultLabel->width() / 2;
    const int top = static_cast<int>(height() * m_pointResultLabel.y()) - m_pResultLabel->height() / 2;
    m_pResultLabel->move(left, top);
}
