// The painting of the profile shapes onto the plot's canvas, and of the
// shape being drawn or edited with its handles.

#include "DrawImageShapeModel.h"

#include "DrawImageShapeModelPrivate.h"

#include <QPainter>
#include <QPainterPath>

#include <qwt_interval.h>
#include <qwt_plot.h>

#include <cmath>

namespace {

// Also clears the brush, so what is drawn next gets only its outline; fillPass paints the inside
// as a step of its own.
void antialiasedPen(QPainter& painter, const QColor& color, int width)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(color);
    pen.setWidth(width);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
}

// Second pass of a filled shape. Without a pen the edge is not stroked twice. The opacity stays on
// the painter for everything drawn afterwards, so callers keep this call between save() and
// restore().
void fillPass(QPainter& painter, const QColor& color, float opacity)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    painter.setOpacity(opacity);
}

RectShape handleRect(const QRectF& box)
{
    RectShape r;
    r.dX = box.x();
    r.dY = box.y();
    r.dWidth = box.width();
    r.dHeight = box.height();
    return r;
}

} // namespace

// Painting.

void DrawImageShapeModel::DrawShapes(float sx, float sy)
{
    if (!CanPaint()) {
        return;
    }
    DropReplacedSelections();
    // Later passes cover earlier ones: the shape still being drawn lies beneath the stored shapes,
    // and the handles painted at the end stay visible on top.
    PaintDraggingShape();
    // The Draw methods open a QPainter on m_pDrawObject and end it on return. A paint device takes
    // one active painter at a time, so none may be open in this method while it calls them.
    const ShapeMaps maps = TakeShapeMaps();
    for (const auto& v : maps.strings) {
        DrawStrings(v, sx, sy);
    }
    for (const auto& v : maps.points) {
        DrawPoints(v, sx, sy);
    }
    for (const auto& v : maps.pointCloud) {
        DrawPoints(v, sx, sy);
    }
    for (const auto& v : maps.lines) {
        DrawLines(v, sx, sy);
    }
    for (const auto& v : maps.circles) {
        DrawCircles(v, sx, sy);
    }
    for (const auto& v : maps.arrayCircles) {
        DrawArrayCircles(v, sx, sy);
    }
    for (const auto& v : maps.rects) {
        DrawRects(v, sy != 0.0f, sx, 1);
    }
    for (const auto& v : maps.arrayRects) {
        DrawArrayRects(v, sx, sy);
    }
    for (const auto& v : maps.polygons) {
        DrawPolygons(v, sx, sy);
    }
    for (const auto& v : maps.annuluses) {
        DrawAnnuluses(v, sx, sy);
    }
    PaintDragRectShapes(sx, sy);
    PaintDragCircleShapes(sx, sy);
    PaintDragPolygonShapes(sx, sy);
}

void DrawImageShapeModel::DrawPoints(const QVector<PointShape>& shapes, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty()) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const PointShape& s : shapes) {
        QPointF p;
        if (!GetVirtualPointPos(QPointF(s.dX, s.dY), p, sx, sy)) {
            continue;
        }
        painter.save();
        const int dot = s.fPointSize > 0 ? toInt(s.fPointSize) : toInt(2 * s.fPointSize);
        antialiasedPen(painter, s.color, dot);
        painter.drawPoint(p);
        antialiasedPen(painter, s.color, s.nLineWidth);
        // The length of one arm in canvas pixels: a size of 5 at (100, 50) gives a cross from x 95
        // to 105 and from y 45 to 55.
        const int l = s.nCrossSize;
        painter.drawLine(QPointF(p.x() - l, p.y()), QPointF(p.x() + l, p.y()));
        painter.drawLine(QPointF(p.x(), p.y() - l), QPointF(p.x(), p.y() + l));
        painter.restore();
    }
}

// Both ends must convert, or the whole line is left out. The heads are laid out for the left and
// right ends and then matched back to the record's first and second ends.
void DrawImageShapeModel::DrawLines(const QVector<LineShape>& shapes, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty()) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const LineShape& s : shapes) {
        QPointF p1;
        QPointF p2;
        if (!GetVirtualPointPos(QPointF(s.dX1, s.dY1), p1, sx, sy)
            || !GetVirtualPointPos(QPointF(s.dX2, s.dY2), p2, sx, sy)) {
            continue;
        }
        painter.save();
        antialiasedPen(painter, s.color, s.nLineWidth);
        painter.drawLine(p1, p2);
        // Bit 1 asks for a head at the first end and bit 2 for one at the second, so 3 gives both.
        // An infinite line gets none.
        const int flags = s.bInfinite ? 0 : s.nArrowFlags;
        if ((flags & 3) != 0) {
            // A is the end with the smaller x (then y); the heads keep the
            // record's first and second ends apart.
            const bool firstIsA = p1.x() < p2.x() || (p1.x() == p2.x() && p1.y() <= p2.y());
            const QPointF a = firstIsA ? p1 : p2;
            const QPointF b = firstIsA ? p2 : p1;
            QPolygonF headA;
            QPolygonF headB;
            // Truncated to whole pixels, so ends less than a pixel apart in x take the vertical
            // branch and the slope is never divided by zero.
            const int dxi = static_cast<int>(b.x() - a.x());
            const auto trunc = [](const QPointF& q) { return QPointF(toInt(q.x()), toInt(q.y())); };
            if (dxi != 0) {
                // A has the smaller x, so the angle lies between -90 and 90 degrees and atan needs
                // no correction for the quadrant.
                const float w
                    = std::atan(static_cast<float>(static_cast<int>(b.y() - a.y())) / dxi) * kDegPerRad;
                const auto r = [](float t) { return GetRotatePoint(QPointF(0, 0), QPointF(20, 0), t); };
                // The tip sits on the line's end, with two 20-pixel sides 30 degrees either side
                // of the line; at B another 180 degrees turns them back toward A. From (10, 50) to
                // (110, 50), w is 0 and the back corners lie 17.32 inward and 10 above and below,
                // so their x truncates to 27 at A and 92 at B.
                headA << a << trunc(a + r(w + 30)) << trunc(a + r(w - 30));
                headB << b << trunc(b + r(w + 210)) << trunc(b + r(w + 150));
            } else {
                // The same triangle for a vertical line, with 20 * sin 30 = 10 and 20 * cos 30 =
                // 17.32 written out. With equal x, A is the upper end, as canvas y grows downward.
                headA << a << trunc(QPointF(a.x() + 10, a.y() + 17.32))
                      << trunc(QPointF(a.x() - 10, a.y() + 17.32));
                headB << b << trunc(QPointF(b.x() + 10, b.y() - 17.32))
                      << trunc(QPointF(b.x() - 10, b.y() - 17.32));
            }
            const QPolygonF& headFirst = firstIsA ? headA : headB;
            const QPolygonF& headSecond = firstIsA ? headB : headA;
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen());
            painter.setBrush(QBrush(s.color, Qt::SolidPattern));
            if (flags & 1) {
                painter.drawPolygon(headFirst, Qt::OddEvenFill);
            }
            if (flags & 2) {
                painter.drawPolygon(headSecond, Qt::OddEvenFill);
            }
        }
        painter.restore();
    }
}

void DrawImageShapeModel::DrawCircles(const QVector<CircleShape>& shapes, float sx, float sy)
{
    QwtPlot* plot = Plot();
    if (plot == nullptr || shapes.isEmpty()) {
        return;
    }
    const QwtInterval X = plot->axisInterval(QwtPlot::xBottom);
    const QwtInterval Y = plot->axisInterval(QwtPlot::yLeft);
    // The pixels of two opposite axis corners give each axis's length on the canvas, through the
    // same conversion as the centres. Canvas y grows downward, so the Y span is subtracted the
    // other way round.
    QPointF p0;
    QPointF p1;
    if (!GetVirtualPointPos(QPointF(X.minValue(), Y.minValue()), p0, sx, sy)
        || !GetVirtualPointPos(QPointF(X.maxValue(), Y.maxValue()), p1, sx, sy)) {
        return;
    }
    const int spanX = static_cast<int>(p1.x() - p0.x());
    const int spanY = static_cast<int>(p0.y() - p1.y());
    if (spanX <= 0 || spanY <= 0) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const CircleShape& s : shapes) {
        QPointF c;
        if (!GetVirtualPointPos(QPointF(s.dCenterX, s.dCenterY), c, sx, sy) || !std::isfinite(s.fRadius)) {
            continue;
        }
        // Each axis scales the radius by itself, so a circle may show as an ellipse: with x from 0
        // to 200 and y from 0 to 100, each over 400 pixels, a radius of 10 gives rx = 20 and ry =
        // 40.
        const float rx = static_cast<float>(s.fRadius * spanX / (X.maxValue() - X.minValue()));
        const float ry = static_cast<float>(s.fRadius * spanY / (Y.maxValue() - Y.minValue()));
        const QRectF box(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
        painter.save();
        antialiasedPen(painter, s.color, s.nLineWidth);
        painter.drawEllipse(box);
        if (s.bFill) {
            fillPass(painter, s.colorFill, s.fFillOpacity);
            painter.drawEllipse(box);
        }
        painter.restore();
    }
}

// Both radii are scaled by sx alone, so the ring stays round whatever sy is. Only the two arcs are
// stroked, not the straight sides of a sector.
void DrawImageShapeModel::DrawAnnuluses(const QVector<AnnulusShape>& shapes, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty() || sx <= 0 || sy <= 0) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const AnnulusShape& s : shapes) {
        QPointF c;
        if (!GetVirtualPointPos(QPointF(s.dCenterX, s.dCenterY), c, sx, sy)) {
            continue;
        }
        const int ro = toInt(sx * s.fOuterRadius);
        const int ri = toInt(sx * s.fInnerRadius);
        const float start = s.fStartAngle;
        // A sector that passes 0 degrees ends below its start: 350 to 10 gives -340, and adding
        // 360 gives the 20 that is meant. Equal angles leave a span of 0, and 0 to 360 stays a
        // full turn.
        float span = s.fEndAngle - s.fStartAngle;
        if (span < 0) {
            span += 360.0f;
        }
        const QRectF outer(c.x() - ro, c.y() - ro, 2 * ro, 2 * ro);
        const QRectF inner(c.x() - ri, c.y() - ri, 2 * ri, 2 * ri);
        painter.save();
        antialiasedPen(painter, s.color, s.nLineWidth);
        // drawArc counts in sixteenths of a degree, so a span of 20 is passed as 320; arcTo below
        // takes plain degrees.
        painter.drawArc(outer, toInt(start * 16), toInt(span * 16));
        painter.drawArc(inner, toInt(start * 16), toInt(span * 16));
        if (s.bFill) {
            // Both paths are pie slices from the centre. Subtracting the inner one leaves only the
            // band between the radii, so the hole is not tinted.
            QPainterPath p1;
            p1.moveTo(c);
            p1.arcTo(outer, start, span);
            QPainterPath p2;
            p2.moveTo(c);
            p2.arcTo(inner, start, span);
            fillPass(painter, s.colorFill, s.fFillOpacity);
            painter.drawPath(p1.subtracted(p2));
        }
        painter.restore();
    }
}

void DrawImageShapeModel::DrawRects(const QVector<RectShape>& shapes, bool drawText, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty()) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const RectShape& s : shapes) {
        QPointF p1;
        QPointF p2;
        if (!GetVirtualPointPos(QPointF(s.dX, s.dY), p1, sx, sy)
            || !GetVirtualPointPos(QPointF(s.dX + s.dWidth, s.dY + s.dHeight), p2, sx, sy)) {
            continue;
        }
        const int w = static_cast<int>(p2.x() - p1.x());
        const int h = static_cast<int>(p2.y() - p1.y());
        const QPoint m(static_cast<int>((p1.x() + p2.x()) * 0.5), static_cast<int>((p1.y() + p2.y()) * 0.5));
        painter.save();
        antialiasedPen(painter, s.color, s.nLineWidth);
        // A rotatable rectangle is laid out around the origin, which the transform below moves to
        // its centre: 100 by 40 becomes (-50, -20, 100, 40). Any other is placed by its first
        // corner.
        const QRect geometry
            = s.bRotatable ? QRect(-w / 2, -h / 2, w, h) : QRect(toInt(p1.x()), toInt(p1.y()), w, h);
        if (s.bRotatable) {
            painter.resetTransform();
            // The translation has to come before the rotation, so that the rectangle turns about
            // its own centre. In the other order the centre itself would swing around the canvas
            // origin.
            painter.translate(m);
            painter.rotate(s.fAngle);
        }
        painter.drawRect(geometry);
        if (s.bFill) {
            painter.save();
            fillPass(painter, s.colorFill, s.fFillOpacity);
            painter.drawRect(geometry);
            painter.restore();
        }
        // Back to canvas coordinates, so the text stays horizontal even on a rotated rectangle.
        painter.resetTransform();
        if (drawText && !s.strText.isEmpty()) {
            QFont font;
            // A size of 0 or less falls back to the default font's own size, as setPointSize takes
            // only positive values.
            font.setPointSize(s.nFontSize > 0 ? s.nFontSize : font.pointSize());
            painter.setFont(font);
            painter.setPen(QPen(s.color));
            painter.setOpacity(1.0);
            // Turns the first corner about the centre, so the label starts near that corner where
            // a rotated rectangle shows it. The offset of 15 down leaves room above the baseline,
            // which is where drawText places its point.
            const QPointF t = GetRotatePoint(m, p1, s.fAngle);
            painter.drawText(t + QPointF(5, 15), s.strText);
        }
        painter.restore();
    }
}

// A polygon is drawn whole or not at all: one vertex that fails to convert drops it, since a
// missing corner would show a different shape.
void DrawImageShapeModel::DrawPolygons(const QVector<PolygonShape>& shapes, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty()) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const PolygonShape& s : shapes) {
        QPolygonF polygon;
        bool ok = true;
        for (const QPointF& v : s.vecPoints) {
            QPointF p;
            if (!GetVirtualPointPos(v, p, sx, sy)) {
                ok = false;
                break;
            }
            polygon << p;
        }
        if (!ok || polygon.isEmpty()) {
            continue;
        }
        painter.save();
        antialiasedPen(painter, s.color, s.nLineWidth);
        // The outline is closed from the last vertex to the first. In the fill pass the odd-even
        // rule leaves areas enclosed twice empty, such as the middle of a five-pointed star drawn
        // in one stroke.
        painter.drawPolygon(polygon, Qt::OddEvenFill);
        if (s.bFill) {
            fillPass(painter, s.colorFill, s.fFillOpacity);
            painter.drawPolygon(polygon, Qt::OddEvenFill);
        }
        painter.restore();
    }
}

// The picture goes to its own rectangle and does not turn with the text, but a text position that
// cannot be converted leaves out both.
void DrawImageShapeModel::DrawStrings(const QVector<StringShape>& shapes, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty()) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const StringShape& s : shapes) {
        QPointF t(s.dX, s.dY);
        QRect r;
        // With bImageCoordinate the picture's rectangle is used as canvas pixels. Otherwise it is
        // a multiple of sx and sy, so a dPixmapX of 0.25 with sx 800 lands at 200.
        if (s.bImageCoordinate) {
            r = QRect(
                qRound(s.dPixmapX), qRound(s.dPixmapY), qRound(s.dPixmapWidth), qRound(s.dPixmapHeight));
        } else {
            r = QRect(toInt(s.dPixmapX * sx), toInt(s.dPixmapY * sy), toInt(s.dPixmapWidth * sx),
                toInt(s.dPixmapHeight * sy));
            t = QPointF(sx * t.x(), sy * t.y());
        }
        QPointF p;
        if (!GetVirtualPointPos(t, p, sx, sy)) {
            continue;
        }
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (!s.pixmap.isNull()) {
            painter.drawPixmap(r, s.pixmap);
        }
        painter.save();
        painter.setFont(s.font);
        QPen pen;
        pen.setBrush(QBrush(s.color, Qt::SolidPattern));
        painter.setPen(pen);
        // Moving the origin to p before the rotation makes the text turn about the left end of its
        // baseline, which stays at p.
        painter.translate(p);
        painter.rotate(s.fAngle);
        painter.drawText(QPointF(0, 0), s.strText);
        painter.restore();
        painter.restore();
    }
}

// Takes sx and sy as a width and height in pixels. The geometry is worked out in pixels and then
// normalized, so that DrawLines and DrawRects can paint it at scale 1. No painter is opened here,
// because those two open their own.
void DrawImageShapeModel::DrawArrayCircles(const QVector<CircleArrayShape>& shapes, float sx, float sy)
{
    if (sx <= 0 || sy <= 0 || !CanPaint() || shapes.isEmpty()) {
        return;
    }
    QVector<LineShape> lines;
    QVector<RectShape> rects;
    const int W = toInt(sx);
    const int H = toInt(sy);
    const auto plainRect = [](const QRectF& box) {
        RectShape r = handleRect(box);
        r.bFill = false;
        r.bRotatable = false;
        return r;
    };
    for (const CircleArrayShape& a : shapes) {
        const QPointF o(sx * a.dCenterX, sy * a.dCenterY);
        const float d = sx * a.fRadius;
        const QPointF q(o.x() + d, o.y());
        // GetRotatePoint turns toward growing y, which is down in pixels, so the negated angle
        // runs counter-clockwise on the screen. With the centre at (0.5, 0.5), a radius of 0.25
        // and sx = sy = 400, o is (200, 200), q is (300, 200), and a start angle of 90 puts s at
        // (200, 100).
        const QPointF s = GetRotatePoint(o, q, -a.fStartAngle);
        const QPointF e = GetRotatePoint(o, q, -a.fEndAngle);
        for (const QPointF& end : { s, e }) {
            LineShape line;
            line.dX1 = a.dCenterX;
            line.dY1 = a.dCenterY;
            const QPointF n = NormalizePoint(end, W, H);
            line.dX2 = n.x();
            line.dY2 = n.y();
            lines.append(line);
        }
        rects.append(plainRect(NormalizeRect(GetArcPointRect(o, d, a.fStartAngle, 20, 20), W, H)));
        rects.append(plainRect(NormalizeRect(GetArcPointRect(o, d, a.fEndAngle, 20, 20), W, H)));
        QVector<QRectF> cells;
        CalcCircleBorderRects(a, W, H, cells);
        for (const QRectF& cell : cells) {
            rects.append(plainRect(cell));
        }
    }
    // Lines go first, so the boxes of all the arrays lie over them.
    DrawLines(lines, 1, 1);
    DrawRects(rects, true, 1, 1);
}

// Turns each array into an outline, filled corner marks and unfilled cells, painted in that order
// by one DrawRects call. sx and sy serve only the two geometry helpers; their boxes are drawn at
// scale 1.
void DrawImageShapeModel::DrawArrayRects(const QVector<RectArrayShape>& shapes, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty()) {
        return;
    }
    QVector<RectShape> rects;
    for (const RectArrayShape& a : shapes) {
        // The negated comparison drops a NaN size too, along with zero and negative ones.
        if (!(a.dWidth > 0) || !(a.dHeight > 0)) {
            continue;
        }
        RectShape outline = handleRect(QRectF(a.dX, a.dY, a.dWidth, a.dHeight));
        outline.bFill = false;
        outline.bRotatable = false;
        outline.color = a.color;
        outline.nLineWidth = a.nLineWidth;
        rects.append(outline);
        QVector<QRectF> corners;
        GenerateRectCornerRects(QRectF(a.dX, a.dY, a.dWidth, a.dHeight), corners, sx, sy);
        for (const QRectF& c : corners) {
            RectShape r = outline;
            r.dX = c.x();
            r.dY = c.y();
            r.dWidth = c.width();
            r.dHeight = c.height();
            r.bFill = true;
            rects.append(r);
        }
        QVector<QRectF> cells;
        CalcRectInsideRects(a, toInt(sx), toInt(sy), cells);
        for (const QRectF& c : cells) {
            RectShape r = outline;
            r.dX = c.x();
            r.dY = c.y();
            r.dWidth = c.width();
            r.dHeight = c.height();
            rects.append(r);
        }
    }
    DrawRects(rects, true, 1, 1);
}

// Painting of the interaction.

void DrawImageShapeModel::PaintDraggingShape()
{
    if (IsDragDrawMax()) {
        return;
    }
    switch (m_eMouseDrawShape) {
    case DRAW_CIRCLE:
        DrawCircles({ m_circleDrawing }, 1, 1);
        break;
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
    case DRAW_DELETE_RECT:
        DrawRects({ m_rectDrawing }, true, 1, 1);
        break;
    case DRAW_POLYGON: {
        PolygonShape polygon = m_polygonDrawing;
        QVector<QPointF> vertices = polygon.vecPoints;
        if (vertices.isEmpty()) {
            break;
        }
        // The cursor stands in as the last vertex. It is added to a local copy, so
        // m_polygonDrawing keeps only its own vertices.
        vertices.append(m_pointCursor);
        // One vertex and the cursor make only a line, drawn in LineShape's default style. From two
        // vertices on the cursor closes a polygon, at first a triangle.
        if (vertices.size() == 2) {
            LineShape line;
            line.dX1 = vertices[0].x();
            line.dY1 = vertices[0].y();
            line.dX2 = vertices[1].x();
            line.dY2 = vertices[1].y();
            DrawLines({ line }, 1, 1);
        } else {
            polygon.vecPoints = vertices;
            DrawPolygons({ polygon }, 1, 1);
        }
        break;
    }
    case DRAW_ARRAY_RECT: {
        RectShape r;
        r.bFill = false;
        DrawRects({ r }, true, 1, 1);
        break;
    }
    case DRAW_ARRAY_CIRCLE: {
        CircleShape c;
        c.bFill = false;
        DrawCircles({ c }, 1, 1);
        break;
    }
    default:
        break;
    }
}

void DrawImageShapeModel::PaintDragRectShapes(float sx, float sy)
{
    if (!m_bAdjustRectEnable || sx <= 0 || sy <= 0) {
        return;
    }
    int index = -1;
    // A pressed rectangle wins over a focused one, so the handles stay with it while the button is
    // held. With neither, index stays -1 and nothing is drawn.
    if (m_bMousePressed && m_nPressRectPos != 0) {
        index = m_nPressRectIndex;
    } else if (m_nFocusRectPos != 0) {
        index = m_nFocusRectIndex;
    }
    // A copy taken under the store lock. The index is checked against this same copy, since the
    // group may have changed after the index was stored, and r refers into it until the method
    // ends.
    const QVector<RectShape> rects = CurrentGroup(m_mapRects);
    if (index < 0 || index >= rects.size()) {
        return;
    }
    const RectShape& r = rects[index];
    QVector<RectShape> handles;
    for (const QRectF& c : GetProfileCornerRectsFromProfileRect(QRectF(r.dX, r.dY, r.dWidth, r.dHeight))) {
        // The corner boxes are 16 pixels for the hit test; the handle
        // shown is the 10-pixel box around the same corner.
        RectShape h = r;
        const QRectF box = GenerateProfileRectByProfileCenterPosAndAbstractLength(c.center(), 10);
        h.dX = box.x();
        h.dY = box.y();
        h.dWidth = box.width();
        h.dHeight = box.height();
        handles.append(h);
    }
    DrawRects(handles, true, 1, 1);
}

// A circle has a single handle, at its rightmost point: the centre moved by the radius along x.
void DrawImageShapeModel::PaintDragCircleShapes(float, float)
{
    if (!m_bAdjustCircleEnable) {
        return;
    }
    int index = -1;
    if (m_bMousePressed && m_nPressCirclePos != 0) {
        index = m_nPressCircleIndex;
    } else if (m_nFocusCirclePos != 0) {
        index = m_nFocusCircleIndex;
    }
    const QVector<CircleShape> circles = CurrentGroup(m_mapCircles);
    if (index < 0 || index >= circles.size()) {
        return;
    }
    const CircleShape& c = circles[index];
    const QPointF h = ConvertProfilePosToWidgetPos(QPointF(c.dCenterX + c.fRadius, c.dCenterY));
    // The box is built in widget pixels and then converted back, so the handle keeps its size on
    // the screen at any zoom. A point at (120, 80) gives (112, 72, 16, 16) before the conversion.
    RectShape handle = handleRect(ConvertWidgetRectToProfileRect(QRectF(h.x() - 8, h.y() - 8, 16, 16)));
    handle.color = c.color;
    handle.colorFill = c.colorFill;
    DrawRects({ handle }, true, 1, 1);
}

// Puts a handle on each vertex of the pressed or focused polygon, not just on the one under the
// cursor. The polygon is chosen as in PaintDragRectShapes, the pressed one first.
void DrawImageShapeModel::PaintDragPolygonShapes(float, float)
{
    if (!m_bAdjustPolygonEnable) {
        return;
    }
    int index = -1;
    if (m_bMousePressed && m_nPressPolygonPos != 0) {
        index = m_nPressPolygonIndex;
    } else if (m_nFocusPolygonPos != 0) {
        index = m_nFocusPolygonIndex;
    }
    const QVector<PolygonShape> polygons = CurrentGroup(m_mapPolygons);
    if (index < 0 || index >= polygons.size()) {
        return;
    }
    const PolygonShape& p = polygons[index];
    QVector<RectShape> handles;
    for (const QPointF& v : p.vecPoints) {
        RectShape handle = handleRect(GenerateProfileRectByProfileCenterPosAndAbstractLength(v, 10));
        handle.color = p.color;
        handle.colorFill = p.colorFill;
        handles.append(handle);
    }
    DrawRects(handles, true, 1, 1);
}
