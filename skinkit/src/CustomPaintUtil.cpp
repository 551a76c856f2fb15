// Box borders drawn the way Qt's style-sheet engine draws CSS borders: four
// edges with their own style, width and brush, mitred or square ends at the
// corners, and rounded corners.
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <cmath>

#include "skinkit/Custom.h"

namespace {

// Splits a box border into four straight edges and the arcs at its corners and paints them with
// one QPainter. cDrawBorder makes the radii fit, works out where the straight part of a side ends
// and how far it is mitred, and passes that to cDrawEdge and cDrawRoundedCorners. These two break
// Double, Groove and Ridge into thinner strips by calling themselves with simpler styles.
// cBorderClip builds a path along the middle of the border instead of painting. Far coordinates
// are exclusive: x2 of a full box is x + width, not QRect::right().
QPen cPenFromStyle(const QBrush& brush, qreal width, Custom::BorderStyle style)
{
    Qt::PenStyle ps = Qt::NoPen;
    switch (style) {
    case Custom::Dotted:
        ps = Qt::DotLine;
        break;
    case Custom::Dashed:
        ps = width == 1 ? Qt::DotLine : Qt::DashLine;
        break;
    case Custom::Solid:
    case Custom::Inset:
    case Custom::Outset:
        ps = Qt::SolidLine;
        break;
    case Custom::DotDash:
        ps = Qt::DashDotLine;
        break;
    case Custom::DotDotDash:
        ps = Qt::DashDotDotLine;
        break;
    // Double, Groove and Ridge end up here too. cDrawRoundedCorners relies on that: after painting
    // the two halves of a Groove or Ridge it runs on into its own arcs, which must then stay
    // invisible.
    default:
        ps = Qt::NoPen;
        break;
    }
    return QPen(brush, width, ps, Qt::FlatCap, Qt::BevelJoin);
}

// Tells whether edge e1 may run square through the corner it shares with e2. That holds when e2
// shows nothing there, or when both are solid with the same brush, so that a diagonal joint could
// not be seen.
bool cPaintsOver(
    const Custom::BorderStyle* styles, const QBrush* colors, Custom::BorderEdge e1, Custom::BorderEdge e2)
{
    if (styles[e2] == Custom::None)
        return true;
    if (colors[e2] == QBrush(Qt::transparent))
        return true;
    return styles[e1] == Custom::Solid && styles[e2] == Custom::Solid && colors[e1] == colors[e2];
}

bool isVerticalEdge(Custom::BorderEdge edge)
{
    return edge == Custom::Left || edge == Custom::Right;
}

// Gives Inset and Outset their relief by lightening two of the four sides: left and top for
// Outset, right and bottom for Inset. The lightened brush is a plain colour made from
// brush.color().
QBrush lighterIf(const QBrush& brush, Custom::BorderStyle style, Custom::BorderEdge edge)
{
    if ((style == Custom::Outset && (edge == Custom::Left || edge == Custom::Top))
        || (style == Custom::Inset && (edge == Custom::Right || edge == Custom::Bottom)))
        return QBrush(brush.color().lighter(150));
    return brush;
}

} // namespace

namespace Custom {

// Negative radii become 0. Where two corners on one side do not fit together, both are dropped,
// not scaled: 60 and 50 on a side of 100 make both square, while 50 and 50 stay. The width tests
// run first, so the height tests see their result.
void cNormalizeRadii(const QRect& rect, const QSize* radii, QSize* tl, QSize* tr, QSize* bl, QSize* br)
{
    auto clampSize = [](const QSize& s) { return QSize(qMax(0, s.width()), qMax(0, s.height())); };
    *tl = clampSize(radii[LeftTop]);
    *tr = clampSize(radii[RightTop]);
    *bl = clampSize(radii[LeftBottom]);
    *br = clampSize(radii[RightBottom]);
    const int w = rect.width();
    const int h = rect.height();
    if (tl->width() + tr->width() > w)
        *tl = *tr = QSize(0, 0);
    if (bl->width() + br->width() > w)
        *bl = *br = QSize(0, 0);
    if (tl->height() + bl->height() > h)
        *tl = *bl = QSize(0, 0);
    if (tr->height() + br->height() > h)
        *tr = *br = QSize(0, 0);
}

// Paints one straight edge. dw1 and dw2 say how much shorter the inner side is than the outer one
// at the start and end, which gives the slanted joint; 0 means a square end.
void cDrawEdge(QPainter* p, qreal x1, qreal y1, qreal x2, qreal y2, qreal dw1, qreal dw2,
    Custom::BorderEdge edge, Custom::BorderStyle style, QBrush c)
{
    if (!p || x1 > x2 || y1 > y2)
        return;
    qreal width = isVerticalEdge(edge) ? x2 - x1 : y2 - y1;
    // Two lines with a gap need at least three pixels.
    if (style == Double && width <= 2)
        style = Solid;
    p->save();
    switch (style) {
    case Dotted:
    case Dashed:
    case DotDash:
    case DotDotDash:
        p->setPen(cPenFromStyle(c, width, style));
        // A one pixel line ends at x2 - 1 and y2 - 1, which keeps it level because the far
        // coordinates are exclusive. Wider pens run along the middle and stop half a width short
        // at both ends.
        if (width == 1)
            p->drawLine(QLineF(x1, y1, x2 - 1, y2 - 1));
        else if (!isVerticalEdge(edge))
            p->drawLine(QLineF(x1 + width / 2, (y1 + y2) / 2, x2 - width / 2, (y1 + y2) / 2));
        else
            p->drawLine(QLineF((x1 + x2) / 2, y1 + width / 2, (x1 + x2) / 2, y2 - width / 2));
        break;
    case Double: {
        // Two strips, each about a third wide, leave the gap between them: width 5 gives 2, 1 and
        // 2. The inner strip starts further in so that it follows the same slant; dw1 of 6 gives
        // d1 of 2 and an indent of 4.
        const int t = qRound(width / 3);
        const int d1 = qRound(dw1 / 3);
        const int d2 = qRound(dw2 / 3);
        switch (edge) {
        case Top:
            cDrawEdge(p, x1, y1, x2, y1 + t, d1, d2, edge, Solid, c);
            cDrawEdge(p, x1 + dw1 - d1, y2 - t, x2 - dw2 + d2, y2, d1, d2, edge, Solid, c);
            break;
        case Left:
            cDrawEdge(p, x1, y1, x1 + t, y2, d1, d2, edge, Solid, c);
            cDrawEdge(p, x2 - t, y1 + dw1 - d1, x2, y2 - dw2 + d2, d1, d2, edge, Solid, c);
            break;
        case Bottom:
            cDrawEdge(p, x1 + dw1 - d1, y1, x2 - dw2 + d2, y1 + t, d1, d2, edge, Solid, c);
            cDrawEdge(p, x1, y2 - t, x2, y2, d1, d2, edge, Solid, c);
            break;
        case Right:
            cDrawEdge(p, x2 - t, y1, x2, y2, d1, d2, edge, Solid, c);
            cDrawEdge(p, x1, y1 + dw1 - d1, x1 + t, y2 - dw2 + d2, d1, d2, edge, Solid, c);
            break;
        default:
            break;
        }
        break;
    }
    case Groove:
    case Ridge: {
        // The outer half gets s1 and the inner half s2. As the two shade opposite sides, the line
        // looks sunken or raised.
        const BorderStyle s1 = style == Groove ? Inset : Outset;
        const BorderStyle s2 = style == Groove ? Outset : Inset;
        // Each half takes half of the slant. For width 4 and dw1 4 the outer half narrows by 2,
        // and the inner half starts 2 further in and narrows by another 2.
        const qreal e1 = std::floor(dw1 / 2);
        const qreal e2 = std::floor(dw2 / 2);
        const int h = qRound(width / 2);
        switch (edge) {
        case Top:
            cDrawEdge(p, x1, y1, x2, y1 + h, e1, e2, edge, s1, c);
            cDrawEdge(p, x1 + e1, y1 + h, x2 - e2, y2, e1, e2, edge, s2, c);
            break;
        case Left:
            cDrawEdge(p, x1, y1, x1 + h, y2, e1, e2, edge, s1, c);
            cDrawEdge(p, x1 + h, y1 + e1, x2, y2 - e2, e1, e2, edge, s2, c);
            break;
        case Bottom:
            cDrawEdge(p, x1, y1 + h, x2, y2, e1, e2, edge, s1, c);
            cDrawEdge(p, x1 + e1, y1, x2 - e2, y1 + h, e1, e2, edge, s2, c);
            break;
        case Right:
            cDrawEdge(p, x1 + h, y1, x2, y2, e1, e2, edge, s1, c);
            cDrawEdge(p, x1, y1 + e1, x1 + h, y2 - e2, e1, e2, edge, s2, c);
            break;
        default:
            break;
        }
        break;
    }
    case Solid:
    case Inset:
    case Outset: {
        p->setPen(Qt::NoPen);
        p->setBrush(lighterIf(c, style, edge));
        // One pixel is too thin for a slant, and without mitres the shape is a rectangle anyway.
        if (width == 1 || (dw1 == 0 && dw2 == 0)) {
            p->drawRect(QRectF(x1, y1, x2 - x1, y2 - y1));
        } else {
            QPolygonF quad;
            switch (edge) {
            case Top:
                // The outer side keeps its full length and the inner one is shortened. From 0 to
                // 100 with height 4, dw1 4 and dw2 0, the corners are (0,0), (4,4), (100,4) and
                // (100,0).
                quad << QPointF(x1, y1) << QPointF(x1 + dw1, y2) << QPointF(x2 - dw2, y2) << QPointF(x2, y1);
                break;
            case Bottom:
                quad << QPointF(x1 + dw1, y1) << QPointF(x1, y2) << QPointF(x2, y2) << QPointF(x2 - dw2, y1);
                break;
            case Left:
                quad << QPointF(x1, y1) << QPointF(x1, y2) << QPointF(x2, y2 - dw2) << QPointF(x2, y1 + dw1);
                break;
            case Right:
                quad << QPointF(x1, y1 + dw1) << QPointF(x1, y2 - dw2) << QPointF(x2, y2) << QPointF(x2, y1);
                break;
            default:
                break;
            }
            p->drawConvexPolygon(quad);
        }
        break;
    }
    default:
        break;
    }
    p->restore();
}

// Paints the parts of two corners that belong to one edge. The coordinates are those of the
// straight part, r1 is the corner at its start and r2 the one at its end. An edge covers 45
// degrees of a corner and the neighbouring edge the other 45, so both can have their own colour.
void cDrawRoundedCorners(QPainter* p, qreal x1, qreal y1, qreal x2, qreal y2, const QSizeF& r1,
    const QSizeF& r2, Custom::BorderEdge edge, Custom::BorderStyle style, QBrush c)
{
    if (!p)
        return;
    const qreal pw = isVerticalEdge(edge) ? x2 - x1 : y2 - y1;
    if (style == Double) {
        const qreal t = pw / 3;
        switch (edge) {
        case Top:
        case Bottom:
            cDrawRoundedCorners(p, x1, y1, x2, y1 + t, r1, r2, edge, Solid, c);
            cDrawRoundedCorners(p, x1, y2 - t, x2, y2, r1, r2, edge, Solid, c);
            break;
        case Left:
        case Right:
            cDrawRoundedCorners(p, x1, y1 + 1, x1 + t, y2, r1, r2, edge, Solid, c);
            cDrawRoundedCorners(p, x2 - t, y1 + 1, x2, y2, r1, r2, edge, Solid, c);
            break;
        default:
            break;
        }
        return;
    }
    if (style == Groove || style == Ridge) {
        const BorderStyle s1 = style == Groove ? Inset : Outset;
        const BorderStyle s2 = style == Groove ? Outset : Inset;
        const int half = qRound(pw / 2);
        switch (edge) {
        case Top:
            cDrawRoundedCorners(p, x1, y1, x2, y1 + half, r1, r2, edge, s1, c);
            cDrawRoundedCorners(p, x1, y1 + half, x2, y2, r1, r2, edge, s2, c);
            break;
        case Bottom:
            cDrawRoundedCorners(p, x1, y1 + half, x2, y2, r1, r2, edge, s1, c);
            cDrawRoundedCorners(p, x1, y1, x2, y2 - half, r1, r2, edge, s2, c);
            break;
        case Left:
            cDrawRoundedCorners(p, x1, y1, x1 + half, y2, r1, r2, edge, s1, c);
            cDrawRoundedCorners(p, x1 + half, y1, x2, y2, r1, r2, edge, s2, c);
            break;
        case Right:
            cDrawRoundedCorners(p, x1 + half, y1, x2, y2, r1, r2, edge, s1, c);
            cDrawRoundedCorners(p, x1, y1, x2 - half, y2, r1, r2, edge, s2, c);
            break;
        default:
            break;
        }
    } else {
        c = lighterIf(c, style, edge);
    }

    p->save();
    const qreal h = pw / 2;
    p->setBrush(Qt::NoBrush);
    QPen pen = cPenFromStyle(c, pw, style);
    // Square caps reach half a pen width past the arc ends and so close the seams to the straight
    // part and the neighbouring arc.
    pen.setCapStyle(Qt::SquareCap);
    p->setPen(pen);
    auto arc = [&](const QSizeF& r, qreal left, qreal top, int start, int sweep) {
        // The pen is centred on the arc, so the ellipse is smaller by the pen width: radius 10 and
        // width 2 give 18. drawArc counts in sixteenths of a degree, anticlockwise from three
        // o'clock. A corner with a zero radius in either direction is skipped.
        if (r.width() > 0 && r.height() > 0)
            p->drawArc(QRectF(left, top, 2 * r.width() - pw, 2 * r.height() - pw), start * 16, sweep * 16);
    };
    switch (edge) {
    case Top:
        // From 135 to 90 degrees is the upper half of the left corner. The Left edge sweeps from
        // 135 to 180 and meets it there.
        arc(r1, x1 - r1.width() + h, y1 + h, 135, -45);
        arc(r2, x2 - r2.width() + h, y1 + h, 45, 45);
        break;
    case Bottom:
        arc(r1, x1 - r1.width() + h, y2 - 2 * r1.height() + h, -90, -45);
        arc(r2, x2 - r2.width() + h, y2 - 2 * r2.height() + h, -90, 45);
        break;
    case Left:
        arc(r1, x1 + h, y1 - r1.height() + h, 135, 45);
        arc(r2, x1 + h, y2 - r2.height() + h, 180, 45);
        break;
    case Right:
        arc(r1, x2 - 2 * r1.width() + h, y1 - r1.height() + h, 45, -45);
        arc(r2, x2 - 2 * r2.width() + h, y2 - r2.height() + h, 315, 45);
        break;
    default:
        break;
    }
    p->restore();
}

// The styles, widths and colors arrays are indexed by BorderEdge and need four entries, and radii
// is indexed by corner. A null argument paints nothing.
void cDrawBorder(QPainter* p, const QRect& rect, const Custom::BorderStyle* styles, const int* widths,
    const QBrush* colors, const QSize* radii)
{
    if (!p || !styles || !widths || !colors || !radii)
        return;
    QSize tl, tr, bl, br;
    cNormalizeRadii(rect, radii, &tl, &tr, &bl, &br);
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal h = rect.height();

    auto visible = [&](BorderEdge e) { return styles[e] != None && widths[e] > 0; };
    // Length of the slant at one end of an edge. A rounded corner needs none, as the arc takes
    // over there. Otherwise it is the neighbour's width: with top 4 and left 6, Top is cut by 6
    // and Left by 4, so both meet on the line from (0,0) to (6,4).
    auto end = [&](BorderEdge e, BorderEdge neighbour, int cornerExtent) -> qreal {
        return (cornerExtent != 0 || cPaintsOver(styles, colors, e, neighbour)) ? 0 : widths[neighbour];
    };

    // Bottom, right, left, top is also the stacking order: where edges share a corner without a
    // slant, the later one covers the earlier.
    if (visible(Bottom)) {
        const qreal x1 = x + bl.width(), y1 = y + h - widths[Bottom], x2 = x + w - br.width(), y2 = y + h;
        cDrawEdge(p, x1, y1, x2, y2, end(Bottom, Left, bl.width()), end(Bottom, Right, br.width()), Bottom,
            styles[Bottom], colors[Bottom]);
        if (bl.width() != 0 || br.width() != 0)
            cDrawRoundedCorners(p, x1, y1, x2, y2, bl, br, Bottom, styles[Bottom], colors[Bottom]);
    }
    if (visible(Right)) {
        const qreal x1 = x + w - widths[Right], y1 = y + tr.height(), x2 = x + w, y2 = y + h - br.height();
        cDrawEdge(p, x1, y1, x2, y2, end(Right, Top, tr.height()), end(Right, Bottom, br.height()), Right,
            styles[Right], colors[Right]);
        if (tr.height() != 0 || br.height() != 0)
            cDrawRoundedCorners(p, x1, y1, x2, y2, tr, br, Right, styles[Right], colors[Right]);
    }
    if (visible(Left)) {
        const qreal x1 = x, y1 = y + tl.height(), x2 = x + widths[Left], y2 = y + h - bl.height();
        cDrawEdge(p, x1, y1, x2, y2, end(Left, Top, tl.height()), end(Left, Bottom, bl.height()), Left,
            styles[Left], colors[Left]);
        if (tl.height() != 0 || bl.height() != 0)
            cDrawRoundedCorners(p, x1, y1, x2, y2, tl, bl, Left, styles[Left], colors[Left]);
    }
    if (visible(Top)) {
        const qreal x1 = x + tl.width(), y1 = y, x2 = x + w - tr.width(), y2 = y + widths[Top];
        cDrawEdge(p, x1, y1, x2, y2, end(Top, Left, tl.width()), end(Top, Right, tr.width()), Top,
            styles[Top], colors[Top]);
        if (tl.width() != 0 || tr.width() != 0)
            cDrawRoundedCorners(p, x1, y1, x2, y2, tl, tr, Top, styles[Top], colors[Top]);
    }
}

// Returns an empty path when radii is null or no rounded corner is left after fitting, so callers
// need to handle that case. Null widths count as zero, and the path then follows the outer
// outline.
QPainterPath cBorderClip(QRect rect, const int* widths, const QSize* radii)
{
    QPainterPath path;
    if (!radii)
        return path;
    QSize tl, tr, bl, br;
    cNormalizeRadii(rect, radii, &tl, &tr, &bl, &br);
    if (tl.isNull() && tr.isNull() && bl.isNull() && br.isNull())
        return path;
    const int zero[4] = { 0, 0, 0, 0 };
    const int* wd = widths ? widths : zero;
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal right = x + rect.width();
    const qreal bottom = y + rect.height();
    const int L = wd[Left], R = wd[Right], T = wd[Top], B = wd[Bottom];

    qreal cy = y + T / 2.0;
    // The path runs clockwise from the end of the top left corner. For a 100 x 50 box at 0 with
    // width 2 and radius 10 it starts at (10,1), goes to (90,1) and turns inside an 18 x 18 square
    // to reach (99,10).
    path.moveTo(x + tl.width(), cy);
    path.lineTo(right - tr.width(), cy);
    qreal cx = right - R / 2.0;
    // A negative sweep goes clockwise in Qt, matching the direction of the path.
    path.arcTo(QRectF(cx - 2 * tr.width() + R, cy, 2 * tr.width() - R, 2 * tr.height() - T), 90, -90);

    path.lineTo(cx, bottom - br.height());
    cy = bottom - B / 2.0;
    path.arcTo(
        QRectF(cx - 2 * br.width() + R, cy - 2 * br.height() + B, 2 * br.width() - R, 2 * br.height() - B), 0,
        -90);

    path.lineTo(x + bl.width(), cy);
    cx = x + L / 2.0;
    path.arcTo(
        QRectF(cx, bottom - 2 * bl.height() + B / 2, 2 * bl.width() - L, 2 * bl.height() - B), 270, -90);

    path.lineTo(cx, y + tl.height());
    path.arcTo(QRectF(cx, y + T / 2, 2 * tl.width() - L, 2 * tl.height() - T), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace Custom
