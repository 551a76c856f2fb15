// The painters of each shape kind, the image the shapes are painted into
// and the tooltips of the texts painted shortened.

#include "DisplayZoomShapeWidget.h"

#include "DrawZoomShapeWidget.h"

#include <QByteArray>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QThread>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Painters.

namespace {

// Truncation toward zero of a value the caller hands in (sizes, widths,
// counts), clamped to [lo, hi] so that no product of it overflows an int;
// not a number gives lo.
int truncClamped(double v, int lo, int hi)
{
    // Written as a negation because comparisons with not a number are false: a plain v < lo would
    // let it through to the cast, whose result would then be undefined. In range the fraction is
    // dropped, so 2.9 gives 2.
    if (!(v >= lo)) {
        return lo;
    }
    if (v >= hi) {
        return hi;
    }
    return static_cast<int>(v);
}

// Pens wider than this paint nothing a user could tell from it, at a cost
// that grows with the square of the width.
constexpr int kMaxPenWidth = 4096;
// Applied to point sizes in DrawRects and to pixel sizes in DrawStrings.
constexpr int kMaxFontSize = 4096;

// A negative width becomes 0, which Qt draws as a one-pixel line whatever the transform.
QPen solidPen(const QColor& color, int width)
{
    QPen pen(color);
    pen.setWidth(std::max(0, std::min(width, kMaxPenWidth)));
    return pen;
}

// A rectangle record's pen style, a Qt::PenStyle value; what is none of the
// plain styles (the custom dash has no pattern here) draws solid.
Qt::PenStyle penStyle(int value)
{
    return value >= Qt::NoPen && value <= Qt::DashDotDotLine ? static_cast<Qt::PenStyle>(value)
                                                             : Qt::SolidLine;
}

// An infinite angle or not a number would spoil the painter's transform, so such a shape is drawn
// unturned.
float finiteAngle(float angle)
{
    return std::isfinite(angle) ? angle : 0.0f;
}

// An angle in sixteenths of a degree for drawArc; an angle beyond what the
// int holds is first taken modulo whole turns, which draws the same arc.
int sixteenths(double degrees)
{
    double v = degrees * 16.0;
    // The limit is 2 to the 30th, well inside an int. 45 degrees gives 720 directly; 1e9 degrees
    // exceeds the limit, leaves 280 after whole turns and gives 4480. The angle must be finite,
    // which DrawAnnuluses checks before calling.
    if (std::fabs(v) > 1073741824.0) {
        v = std::fmod(degrees, 360.0) * 16.0;
    }
    return static_cast<int>(v);
}

// Rounds to the nearest pixel, unlike truncated() below, and is used for the tips of the rectangle
// arrows.
QPoint rotatedRounded(const QPointF& centre, const QPointF& point, float angle)
{
    const QPointF p = DisplayZoomShapeWidget::GetRotatePoint(centre, point, angle);
    return QPoint(qRound(p.x()), qRound(p.y()));
}

QPoint truncated(const QPointF& p)
{
    return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

// A third of the line's length, held between 8 and 20 pixels: a length of 45 gives 15, 12 gives 8
// and 300 gives 20.
int arrowHeadSize(const QPoint& a, const QPoint& b)
{
    const int length = static_cast<int>(QLineF(a, b).length());
    return std::max(8, std::min(length / 3, 20));
}

// The line through `through` extended to the device's top and bottom edges;
// the horizontal line at fallbackY across the device when it runs parallel
// to them.
QLineF acrossDevice(const QLineF& through, int w, int h, double fallbackY)
{
    const QLineF top(0, 0, 1, 0);
    const QLineF bottom(0, h, 1, h);
    QPointF a;
    QPointF b;
    // The intersections count even beyond the ends of the given segment, so a short one in the
    // middle of the device still reaches both edges. The comparison of the heights also catches
    // two equal points, which have no direction.
    if (qFuzzyCompare(through.p1().y(), through.p2().y())
        || through.intersects(top, &a) == QLineF::NoIntersection
        || through.intersects(bottom, &b) == QLineF::NoIntersection) {
        return QLineF(0, fallbackY, w, fallbackY);
    }
    // With h 200, a segment from (100, 50) to (110, 100) gives a line from (90, 0) to (130, 200).
    return QLineF(a, b);
}

} // namespace

// The drawing methods open a scope each, and the outermost one does the work. Under DrawAll the
// image is therefore copied and put back once, however many shape kinds are drawn. Outside image
// mode, or on another thread than the view's, the scope does nothing.
DisplayZoomShapeWidget::ImagePaintScope::ImagePaintScope(DisplayZoomShapeWidget* view)
    : m_pView(view)
{
    if (!view->m_bPaintImageMode || view->m_bImagePaintActive || QThread::currentThread() != view->thread()) {
        return;
    }
    m_bOuter = true;
    // Raised before the copy is made; scopes opened from here on see it and stay passive.
    view->m_bImagePaintActive = true;
    QImage image;
    {
        std::lock_guard<std::mutex> lock(view->m_mutexImage);
        image = view->m_image;
        // The key is taken under the same lock as the image, so the destructor can tell whether
        // the frame was replaced while the shapes were being painted.
        view->m_nImagePaintKey = view->m_image.cacheKey();
    }
    // A painter cannot open on indexed, one-bit or grey images; a camera's
    // mono frame gets the shapes in colour.
    switch (image.format()) {
    case QImage::Format_Invalid:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        // The conversion already yields pixels of its own, so no further copy is needed. An alpha
        // channel is kept where there is one.
        view->m_imagePaintTarget = image.isNull()
            ? QImage()
            : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        break;
    default:
        // A deep copy, so that the shapes do not reach the current frame until the scope closes.
        view->m_imagePaintTarget = image.copy();
        break;
    }
}

DisplayZoomShapeWidget::ImagePaintScope::~ImagePaintScope()
{
    if (!m_bOuter) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_pView->m_mutexImage);
        // If a newer frame arrived in the meantime the painted copy is dropped, as storing it
        // would bring back the older picture.
        if (m_pView->m_image.cacheKey() == m_pView->m_nImagePaintKey) {
            m_pView->m_image = m_pView->m_imagePaintTarget;
        }
    }
    // The target is released before the flag falls, so the next outermost scope starts from
    // nothing.
    m_pView->m_imagePaintTarget = QImage();
    m_pView->m_bImagePaintActive = false;
}

// Gives a shape the painter PaintShapes has lent, or one of its own when a draw method is called
// by itself. Shape code is the same in both cases.
DisplayZoomShapeWidget::ShapePainter::ShapePainter(DisplayZoomShapeWidget* view)
    : m_pPainter(view->m_pSharedPainter)
    , m_bShared(view->m_pSharedPainter != nullptr)
{
    if (m_bShared) {
        // Saved for each shape, so its pen, brush, opacity and transform do not leak into the next
        // one on the shared painter.
        m_pPainter->save();
    } else {
        m_own.begin(view->GetPaintDevice());
        m_pPainter = &m_own;
    }
}

DisplayZoomShapeWidget::ShapePainter::~ShapePainter()
{
    // An own painter needs nothing here, since its destructor ends it.
    if (m_bShared) {
        m_pPainter->restore();
    }
}

int DisplayZoomShapeWidget::BasePixelSize(const QFont& font)
{
    // A font given by its point size has no pixel size of its own (-1);
    // it starts from the pixel size that point size resolves to.
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    return QFontInfo(font).pixelSize();
}

// Paints the current shapes directly onto the paint device, for when there is no usable layer and
// for saving in image mode. It does nothing off the view's thread, where painting on a widget is
// not allowed.
void DisplayZoomShapeWidget::DrawAll()
{
    if (QThread::currentThread() != thread()) {
        return;
    }
    // Painting works from a snapshot, so shapes may be changed meanwhile without holding the lock
    // for the whole paint.
    const ShapeSnapshot shapes = TakeShapeSnapshot();
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    m_lstTipRects.clear();
    // Counted before the checks below, so the counts are refreshed even when there is no image to
    // paint over.
    MeasureShapes(shapes, w, h);
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    // A shared painter that is already set means PaintShapes is running further up the stack, and
    // a second one must not be started inside it.
    if (iw < 1 || ih < 1 || w <= 0 || h <= 0 || m_pSharedPainter != nullptr) {
        return;
    }
    // Declared after the scope and therefore destroyed before it: the painter has ended by the
    // time the scope puts the painted image back.
    QPainter shared;
    if (!shared.begin(GetPaintDevice())) {
        return;
    }
    PaintShapes(shapes, shared);
}

// Paints each kind in a fixed order, so later kinds cover earlier ones: texts lie at the bottom
// and annuluses on top. The caller owns the painter and must have begun it.
void DisplayZoomShapeWidget::PaintShapes(const ShapeSnapshot& shapes, QPainter& shared)
{
    // Clears the pointer on leaving, even through an exception. A pointer left behind would make
    // the next ShapePainter use a painter that no longer exists.
    struct Sharing {
        DisplayZoomShapeWidget* view;
        ~Sharing() { view->m_pSharedPainter = nullptr; }
    } sharing { this };
    m_pSharedPainter = &shared;
    for (const auto& group : shapes.strings) {
        DrawStrings(group);
    }
    for (const auto& group : shapes.points) {
        DrawPoints(group);
    }
    for (const auto& group : shapes.pointCloud) {
        DrawPoints(group);
    }
    for (const auto& group : shapes.lines) {
        DrawLines(group);
    }
    for (const auto& group : shapes.circles) {
        DrawCircles(group);
    }
    for (const auto& group : shapes.arrayCircles) {
        DrawArrayCircles(group);
    }
    for (const auto& group : shapes.rects) {
        DrawRects(group, true);
    }
    for (const auto& group : shapes.arrayRects) {
        DrawArrayRects(group);
    }
    for (const auto& group : shapes.polygons) {
        DrawPolygons(group);
    }
    for (const auto& group : shapes.annuluses) {
        DrawAnnuluses(group);
    }
}

void DisplayZoomShapeWidget::DrawPoints(const QVector<PointShape>& points)
{
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    if (w <= 0 || h <= 0) {
        return;
    }
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    // The sizes are divisors below, so a missing image counts as one pixel.
    iw = std::max(iw, 1);
    ih = std::max(ih, 1);
    float s = 1.0f;
    // The square root of the zoom relative to the fitted size, taken from the larger direction. A
    // device 1600 wide over an image 400 wide with a fit ratio of 0.25 gives 4 / 0.25 = 16, so s
    // is 4.
    if (m_fFitRatio > 0.0f) {
        const float sx = (static_cast<float>(w) / static_cast<float>(iw)) / m_fFitRatio;
        const float sy = (static_cast<float>(h) / static_cast<float>(ih)) / m_fFitRatio;
        s = std::sqrt(std::max(sx, sy));
    }
    for (const PointShape& point : points) {
        QPoint p;
        // A point that does not fit the device's range is left out, which is what MeasureShapes
        // counts as skipped.
        if (!GetVirtualPointPos(QPointF(point.dX, point.dY), p)) {
            continue;
        }
        int pw = truncClamped(2.0 * point.fPointSize, 0, kMaxPenWidth);
        // Bounded so that adding it to a device position or multiplying it by the scale cannot
        // overflow.
        int cross = std::max(-kMaxPenWidth, std::min(point.nCrossSize, kMaxPenWidth));
        if (!point.bScaleWithZoom) {
            pw = std::max(pw, 1);
        } else {
            // Above 1 the pen grows more slowly than the cross, so a magnified point does not
            // become a blot. With s at 4, a width of 6 becomes 12 while a cross of 5 becomes 20.
            // Adding 0.5 turns the truncation into rounding.
            const double scaled = s <= 1.0f ? pw * s + 0.5 : pw * std::sqrt(s) + 0.5;
            pw = std::max(truncClamped(scaled, 0, kMaxPenWidth), 1);
            // At least one pixel is kept, so a small cross does not vanish when zoomed out.
            cross = std::max(truncClamped(cross * s + 0.5, -kMaxPenWidth, kMaxPenWidth), 1);
        }
        ShapePainter shapePainter(this);
        QPainter& painter = *shapePainter;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(solidPen(point.color, pw));
        painter.drawPoint(p);
        painter.drawLine(p.x() - cross, p.y(), p.x() + cross, p.y());
        painter.drawLine(p.x(), p.y() - cross, p.x(), p.y() + cross);
    }
}

void DisplayZoomShapeWidget::DrawLines(const QVector<LineShape>& lines)
{
    ImagePaintScope scope(this);
    for (const LineShape& line : lines) {
        LineShape fitted;
        int flags = line.nArrowFlags;
        if (line.bInfinite) {
            if (!CalcStraightLinePos(line, fitted)) {
                continue;
            }
            // An infinite line has no end of its own to carry an arrow head.
            flags = 0;
        } else if (!AdaptiveLine(line, fitted)) {
            continue;
        }
        QPoint a;
        QPoint b;
        // The fitted ends are converted, not the record's own, since fitting may have moved them.
        if (!GetVirtualPointPos(QPointF(fitted.dX1, fitted.dY1), a)
            || !GetVirtualPointPos(QPointF(fitted.dX2, fitted.dY2), b)) {
            continue;
        }
        ShapePainter shapePainter(this);
        QPainter& painter = *shapePainter;
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen pen = solidPen(line.color, line.nLineWidth);
        if (line.bDotted) {
            pen.setStyle(Qt::DotLine);
        }
        painter.setPen(pen);
        painter.drawLine(a, b);
        if ((flags & 3) == 0) {
            continue;
        }
        // The ends are put in order from left to right, or from top to bottom on a vertical line.
        // That keeps dx positive below, so the plain arctangent gives the direction without a
        // quadrant check.
        const bool aFirst = a.x() < b.x() || (a.x() == b.x() && a.y() <= b.y());
        const QPoint t1 = aFirst ? a : b;
        const QPoint t2 = aFirst ? b : a;
        // Bit 1 asks for a head at the line's first end and bit 2 at its second, so the bits swap
        // with the ends. For a line from x 200 to x 100 with flags 2, t1 is the second end and
        // gets the head.
        const bool headAtT1 = (flags & (aFirst ? 1 : 2)) != 0;
        const bool headAtT2 = (flags & (aFirst ? 2 : 1)) != 0;
        const int size = arrowHeadSize(t1, t2);
        QPoint wings1[2];
        QPoint wings2[2];
        // A vertical line would divide by zero in the slope, so its wings are worked out directly.
        // The factor 1.732 is about the square root of 3 and puts them 30 degrees off the line:
        // size 20 gives 10 aside and 17 along.
        if (t1.x() == t2.x()) {
            const int half = size / 2;
            wings1[0] = QPoint(t1.x() - half, static_cast<int>(t1.y() + half * 1.732));
            wings1[1] = QPoint(t1.x() + half, static_cast<int>(t1.y() + half * 1.732));
            wings2[0] = QPoint(t2.x() - half, static_cast<int>(t2.y() - half * 1.732));
            wings2[1] = QPoint(t2.x() + half, static_cast<int>(t2.y() - half * 1.732));
        } else {
            const float dx = static_cast<float>(t2.x() - t1.x());
            const float dy = static_cast<float>(t2.y() - t1.y());
            // The factor turns radians into degrees, the unit GetRotatePoint is given throughout.
            const float alpha = std::atan(dy / dx) * 57.295784f;
            const float beta = line.bSolidArrow ? 30.0f : 20.0f;
            const QPointF origin(0, 0);
            const QPointF arm(size, 0);
            // From t1 the wings reach back along the line towards t2, spread by beta to each side.
            // At t2 the same arms are turned by half a circle.
            wings1[0] = t1 + truncated(GetRotatePoint(origin, arm, alpha + beta));
            wings1[1] = t1 + truncated(GetRotatePoint(origin, arm, alpha - beta));
            wings2[0] = t2 + truncated(GetRotatePoint(origin, arm, alpha + 180.0f + beta));
            wings2[1] = t2 + truncated(GetRotatePoint(origin, arm, alpha + 180.0f - beta));
        }
        const auto head = [&](const QPoint& tip, const QPoint* wings) {
            // An open head is drawn with the line's own pen, so it is dotted when the line is.
            if (!line.bSolidArrow) {
                painter.drawLine(tip, wings[0]);
                painter.drawLine(tip, wings[1]);
                return;
            }
            // The pen, brush and smoothing of a filled head must not carry over to a second head
            // on the same line.
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen());
            painter.setBrush(QBrush(line.color, Qt::SolidPattern));
            const QPoint triangle[3] = { tip, wings[0], wings[1] };
            painter.drawPolygon(triangle, 3, Qt::OddEvenFill);
            painter.restore();
        };
        if (headAtT1) {
            head(t1, wings1);
        }
        if (headAtT2) {
            head(t2, wings2);
        }
    }
}

void DisplayZoomShapeWidget::DrawCircles(const QVector<CircleShape>& circles)
{
    ImagePaintScope scope(this);
    // The width alone scales the radius, as MeasureShapes assumes.
    const int w = GetDeviceWidth();
    for (const CircleShape& circle : circles) {
        QPoint o;
        int r = 0;
        if (!GetVirtualPointPos(QPointF(circle.dCenterX, circle.dCenterY), o)
            || !ToDevicePixel(static_cast<double>(w) * circle.fRadius, r)) {
            continue;
        }
        const QRect square(o.x() - r, o.y() - r, 2 * r, 2 * r);
        if (circle.bFullCircle) {
            ShapePainter shapePainter(this);
            QPainter& painter = *shapePainter;
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(solidPen(circle.color, circle.nLineWidth));
            painter.drawEllipse(square);
            if (circle.bFill) {
                // The filling comes second and without a pen, so its opacity does not affect the
                // outline, which is already drawn.
                painter.setPen(Qt::NoPen);
                painter.setBrush(QBrush(circle.colorFill, Qt::SolidPattern));
                painter.setOpacity(circle.fFillOpacity);
                painter.drawEllipse(square);
            }
            continue;
        }
        QPoint start;
        QPoint end;
        // The arc's ends are converted only for partial circles, so unusable ones do not cost a
        // full circle its outline.
        if (!GetVirtualPointPos(circle.ptArcStart, start) || !GetVirtualPointPos(circle.ptArcEnd, end)) {
            continue;
        }
        const int a1 = static_cast<int>(getArcAngle(o, start));
        const int a2 = static_cast<int>(getArcAngle(o, end));
        // Two points on a circle bound two arcs, and d is the size of the one that does not pass
        // through zero degrees. The flag picks the shorter or the longer.
        const int d = std::abs(a1 - a2);
        int from = std::min(a1, a2);
        int span = d;
        // For 350 and 20 degrees d is 330; when the minor arc is wanted it starts at 350 and spans
        // 30. For 90 and 30 with the major arc wanted, it starts at 90 and spans 300.
        if ((!circle.bMajorArc && d > 180) || (circle.bMajorArc && d < 180)) {
            from = std::max(a1, a2);
            span = 360 - d;
        }
        ShapePainter shapePainter(this);
        QPainter& painter = *shapePainter;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(solidPen(circle.color, circle.nLineWidth));
        // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock.
        painter.drawArc(square, from * 16, span * 16);
    }
}

// Paints nothing itself: it turns each array into line and rectangle records and hands them to
// DrawLines and DrawRects. The records hold fractions of the device, so whatever is computed in
// pixels here is normalized again.
void DisplayZoomShapeWidget::DrawArrayCircles(const QVector<CircleArrayShape>& arrays)
{
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    if (w <= 0 || h <= 0) {
        return;
    }
    QVector<LineShape> lines;
    QVector<RectShape> rects;
    const auto rectRecord = [](const QRectF& r, bool rotationOff) {
        RectShape record;
        record.dX = r.x();
        record.dY = r.y();
        record.dWidth = r.width();
        record.dHeight = r.height();
        record.bFill = false;
        if (rotationOff) {
            record.bRotatable = false;
        }
        return record;
    };
    for (const CircleArrayShape& array : arrays) {
        // One value that is not finite would spread into each derived position, so the whole array
        // is left out.
        if (!std::isfinite(array.dCenterX) || !std::isfinite(array.dCenterY) || !std::isfinite(array.fRadius)
            || !std::isfinite(array.fStartAngle) || !std::isfinite(array.fEndAngle)) {
            continue;
        }
        // The turning is done in pixels, because on fractions an angle would be distorted wherever
        // width and height differ.
        const QPointF o(w * array.dCenterX, h * array.dCenterY);
        const float r = static_cast<float>(w) * array.fRadius;
        const QPointF rim(o.x() + r, o.y());
        // Arc angles run counterclockwise while GetRotatePoint turns clockwise on a device whose y
        // axis points down, hence the minus sign.
        const QPointF s = GetRotatePoint(o, rim, -array.fStartAngle);
        const QPointF e = GetRotatePoint(o, rim, -array.fEndAngle);
        // Two spokes join the centre to the arc's start and end.
        for (const QPointF& end : { s, e }) {
            LineShape line;
            line.dX1 = array.dCenterX;
            line.dY1 = array.dCenterY;
            const QPointF n = NormalizePoint(end, w, h);
            line.dX2 = n.x();
            line.dY2 = n.y();
            lines.append(line);
        }
        // A handle of 20 by 20 pixels marks each end of the arc. It is kept upright, whereas the
        // elements below keep the record's default rotation setting.
        rects.append(rectRecord(
            NormalizeRect(DrawZoomShapeWidget::GetArcPointRect(o, r, array.fStartAngle, 20, 20), w, h),
            true));
        rects.append(rectRecord(
            NormalizeRect(DrawZoomShapeWidget::GetArcPointRect(o, r, array.fEndAngle, 20, 20), w, h), true));
        QVector<QRectF> elements;
        CalcCircleBorderRects(array, w, h, elements);
        // The elements go into the record without NormalizeRect, as they are already fractions.
        for (const QRectF& element : elements) {
            rects.append(rectRecord(element, false));
        }
    }
    // Lines go first so that the handles and elements lie over the spokes.
    DrawLines(lines);
    DrawRects(rects, true);
}

void DisplayZoomShapeWidget::DrawRects(const QVector<RectShape>& rects, bool drawText)
{
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    for (const RectShape& rect : rects) {
        // The delete colour replaces both the outline and the filling of a marked rectangle.
        const QColor outline = rect.bDeleteMarked ? rect.colorDelete : rect.color;
        const QColor fill = rect.bDeleteMarked ? rect.colorDelete : rect.colorFill;
        QPoint p1;
        QPoint p2;
        // Both corners are converted and the size is taken from their difference. Rectangles that
        // share an edge as fractions then share it in pixels too, instead of drifting apart by
        // rounding.
        if (!GetVirtualPointPos(QPointF(rect.dX, rect.dY), p1)
            || !GetVirtualPointPos(QPointF(rect.dX + rect.dWidth, rect.dY + rect.dHeight), p2)) {
            continue;
        }
        const int dw = p2.x() - p1.x();
        const int dh = p2.y() - p1.y();
        const QPoint m((p1.x() + p2.x()) / 2, (p1.y() + p2.y()) / 2);
        const float angle = finiteAngle(rect.fAngle);
        // A rotatable body is laid around the origin, because the painter is moved to the centre
        // and turned there. Corners (100, 50) and (180, 90) give the centre (140, 70) and a body
        // at (-40, -20) sized 80 by 40.
        const QRect body
            = rect.bRotatable ? QRect(-(dw / 2), -(dh / 2), dw, dh) : QRect(p1.x(), p1.y(), dw, dh);

        ShapePainter shapePainter(this);
        QPainter& painter = *shapePainter;
        painter.setRenderHint(QPainter::Antialiasing, true);
        const auto turn = [&]() {
            if (rect.bRotatable) {
                painter.translate(m);
                painter.rotate(angle);
            }
        };
        QPen pen = solidPen(outline, rect.nLineWidth);
        pen.setStyle(penStyle(rect.nPenStyle));
        painter.setPen(pen);
        turn();
        painter.drawRect(body);
        // The parts below place themselves in device coordinates and apply the turn again where
        // they need it.
        painter.resetTransform();

        if (rect.bFill) {
            // Saved so that the filling's opacity and missing pen do not reach the text and
            // arrows.
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(QBrush(fill, Qt::SolidPattern));
            painter.setOpacity(rect.fFillOpacity);
            turn();
            painter.drawRect(body);
            painter.restore();
        }

        QFont font;
        // Qt refuses a point size of zero or less, so at least 1 is set.
        font.setPointSize(std::max(1, std::min(rect.nFontSize, kMaxFontSize)));
        if (drawText && !rect.strText.isEmpty()) {
            painter.save();
            painter.setFont(font);
            // Without a valid text colour the caption follows the outline, including its delete
            // colour.
            painter.setPen(QPen(rect.colorText.isValid() ? rect.colorText : outline));
            const QFontMetrics metrics(font);
            const QRect bounds = metrics.tightBoundingRect(rect.strText);
            const QPoint t = CalcTextDrawPos(m, bounds.width(), bounds.height(), angle);
            painter.translate(t);
            painter.rotate(angle);
            QString text = rect.strText;
            // The text is shortened to the room left before the right edge: at x 600 on a device
            // 640 wide, a text 80 wide gets 40 pixels.
            if (t.x() + bounds.width() >= w) {
                text = metrics.elidedText(text, Qt::ElideRight, w - t.x());
            }
            if (rect.colorTextBack.isValid()) {
                painter.fillRect(bounds, rect.colorTextBack);
            }
            painter.drawText(0, 0, text);
            painter.restore();
        }

        if (rect.bShowSize) {
            painter.save();
            painter.setFont(font);
            painter.setPen(QPen(outline));
            const QPoint r = truncated(GetRotatePoint(m, p1, angle));
            // The size is shown in image pixels, not device pixels, so zooming does not change the
            // number. A width of 0.25 on an image 1920 wide shows 480; adding 0.5 rounds to the
            // nearest.
            const int sizeX = truncClamped(rect.dWidth * iw + 0.5, INT_MIN, INT_MAX);
            const int sizeY = truncClamped(rect.dHeight * ih + 0.5, INT_MIN, INT_MAX);
            painter.drawText(r.x() + dw / 2 - 10, r.y() + 15, QString::number(sizeX));
            painter.drawText(r.x() + 5, r.y() + dh / 2, QString::number(sizeY));
            painter.restore();
        }

        if (rect.nArrowType == 1 || rect.nArrowType == 2) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(solidPen(outline, 2));
            QPoint q;
            // Type 1 puts heads pointing down on the two bottom corners, and type 2 puts heads
            // pointing right on the two right corners. In both cases the bottom right corner is
            // one of them.
            const bool down = rect.nArrowType == 1;
            const QPointF corner
                = down ? QPointF(rect.dX, rect.dY + rect.dHeight) : QPointF(rect.dX + rect.dWidth, rect.dY);
            if (GetVirtualPointPos(corner, q)) {
                // The head is sized by the side that leads from the top left corner to the first
                // tip.
                const int size = arrowHeadSize(p1, q);
                const QPointF arm(size, 0);
                // Device angles run clockwise, so 270 is up and 180 is left. The wings lie 20
                // degrees to either side of that, behind the tip, and turn with the rectangle.
                const QPoint w1
                    = truncated(GetRotatePoint(QPointF(0, 0), arm, angle + (down ? 290.0f : 200.0f)));
                const QPoint w2
                    = truncated(GetRotatePoint(QPointF(0, 0), arm, angle + (down ? 250.0f : 160.0f)));
                const QPoint k1 = rotatedRounded(m, q, angle);
                const QPoint k2 = rotatedRounded(m, p2, angle);
                painter.drawLine(k1 + w1, k1);
                painter.drawLine(k1 + w2, k1);
                painter.drawLine(k2 + w1, k2);
                painter.drawLine(k2 + w2, k2);
            }
            painter.restore();
        }
    }
}

// Breaks each array down into plain rectangle records and draws them in one DrawRects call.
// Records are painted in the order they are added: outline, corner handles, then cells.
void DisplayZoomShapeWidget::DrawArrayRects(const QVector<RectArrayShape>& arrays)
{
    ImagePaintScope scope(this);
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    QVector<RectShape> rects;
    for (const RectArrayShape& array : arrays) {
        // The negated test also rejects not a number, which a comparison with <= 0 would let
        // through.
        if (!(array.dWidth > 0.0) || !(array.dHeight > 0.0)) {
            continue;
        }
        RectShape outline;
        outline.dX = array.dX;
        outline.dY = array.dY;
        outline.dWidth = array.dWidth;
        outline.dHeight = array.dHeight;
        outline.bFill = false;
        outline.bRotatable = false;
        outline.color = array.color;
        outline.nLineWidth = array.nLineWidth;
        rects.append(outline);
        QVector<QRectF> corners;
        GenerateRectCornerRects(QRectF(array.dX, array.dY, array.dWidth, array.dHeight), corners);
        for (const QRectF& corner : corners) {
            // Copied from the outline to share its colour, line width and upright position; only
            // the place, the size and the filling differ.
            RectShape handle = outline;
            handle.dX = corner.x();
            handle.dY = corner.y();
            handle.dWidth = corner.width();
            handle.dHeight = corner.height();
            handle.bFill = true;
            rects.append(handle);
        }
        QVector<QRectF> cells;
        CalcRectInsideRects(array, iw, ih, cells);
        // Held in 64 bits so that counting on from a first number near the int limit does not
        // overflow.
        qint64 number = array.nFirstNumber;
        for (const QRectF& cell : cells) {
            RectShape record;
            record.dX = cell.x();
            record.dY = cell.y();
            record.dWidth = cell.width();
            record.dHeight = cell.height();
            record.bFill = false;
            record.nFontSize = array.nFontSize;
            // Numbers follow the order in which the cells were computed. Without them the text
            // stays empty and DrawRects draws no caption.
            if (array.bShowNumbers) {
                record.strText = QString::number(number++);
            }
            rects.append(record);
        }
    }
    DrawRects(rects, true);
}

void DisplayZoomShapeWidget::DrawPolygons(const QVector<PolygonShape>& polygons)
{
    ImagePaintScope scope(this);
    for (const PolygonShape& polygon : polygons) {
        const QColor outline = polygon.bDeleteMarked ? polygon.colorDelete : polygon.color;
        const QColor fill = polygon.bDeleteMarked ? polygon.colorDelete : polygon.colorFill;
        QPolygon vertices;
        bool convertible = true;
        for (const QPointF& v : polygon.vecPoints) {
            QPoint p;
            // A polygon with one unusable vertex is dropped whole, as leaving the vertex out would
            // draw a different shape.
            if (!GetVirtualPointPos(v, p)) {
                convertible = false;
                break;
            }
            vertices.append(p);
        }
        if (!convertible || vertices.isEmpty()) {
            continue;
        }
        ShapePainter shapePainter(this);
        QPainter& painter = *shapePainter;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(solidPen(outline, polygon.nLineWidth));
        // An open polygon is drawn as a line through its vertices and is not filled, even if its
        // record asks for it.
        if (!polygon.bClosed) {
            painter.drawPolyline(vertices);
        } else {
            // No brush has been set yet, so this draws the outline alone.
            painter.drawPolygon(vertices, Qt::WindingFill);
            if (polygon.bFill) {
                // The opacity is undone before the numbers are written.
                painter.save();
                painter.setPen(Qt::NoPen);
                painter.setBrush(QBrush(fill, Qt::SolidPattern));
                painter.setOpacity(polygon.fFillOpacity);
                // With the odd-even rule, areas that a self-crossing outline encloses twice stay
                // empty.
                painter.drawPolygon(vertices, Qt::OddEvenFill);
                painter.restore();
            }
        }
        if (polygon.bShowVertexNumbers) {
            QFont font;
            font.setPointSize(16);
            painter.setFont(font);
            painter.setPen(QPen(outline));
            // Halving in floating point keeps the half pixel until toPoint rounds it.
            const auto midpoint = [&](int i, int j) {
                return QPointF(
                    (vertices[i].x() + vertices[j].x()) / 2.0, (vertices[i].y() + vertices[j].y()) / 2.0)
                    .toPoint();
            };
            const int n = vertices.size();
            // The numbers sit at the middle of the edges: k marks the edge from vertex k - 1 to
            // vertex k, counted from 0.
            for (int k = 1; k < n; ++k) {
                painter.drawText(midpoint(k - 1, k), QString::number(k));
            }
            // The closing edge takes the last number, so a closed square shows 1 to 4. With two
            // vertices it would lie on top of the first edge and is left unnumbered.
            if (polygon.bClosed && n > 2) {
                painter.drawText(midpoint(n - 1, 0), QString::number(n));
            }
        }
    }
}

void DisplayZoomShapeWidget::DrawAnnuluses(const QVector<AnnulusShape>& annuluses)
{
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    for (const AnnulusShape& annulus : annuluses) {
        const QColor outline = annulus.bDeleteMarked ? annulus.colorDelete : annulus.color;
        const QColor fill = annulus.bDeleteMarked ? annulus.colorDelete : annulus.colorFill;
        QPoint o;
        int ro = 0;
        int ri = 0;
        // Both radii have to fit the device's range and both angles have to be finite, otherwise
        // the annulus is left out whole.
        if (!GetVirtualPointPos(QPointF(annulus.dCenterX, annulus.dCenterY), o)
            || !ToDevicePixel(static_cast<double>(w) * annulus.fOuterRadius, ro)
            || !ToDevicePixel(static_cast<double>(w) * annulus.fInnerRadius, ri)
            || !std::isfinite(annulus.fStartAngle) || !std::isfinite(annulus.fEndAngle)) {
            continue;
        }
        float span = annulus.fEndAngle - annulus.fStartAngle;
        // An annulus may run through zero degrees: from 350 to 20 the difference is -330, and a
        // whole turn added makes it 30.
        if (span < 0.0f) {
            span += 360.0f;
        }
        const QRect outer(o.x() - ro, o.y() - ro, 2 * ro, 2 * ro);
        const QRect inner(o.x() - ri, o.y() - ri, 2 * ri, 2 * ri);
        {
            // The block ends this painter before DrawLines below takes one of its own, since
            // without a shared painter the two would be open on one device at once.
            ShapePainter shapePainter(this);
            QPainter& painter = *shapePainter;
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(solidPen(outline, annulus.nLineWidth));
            painter.drawArc(outer, sixteenths(annulus.fStartAngle), sixteenths(span));
            painter.drawArc(inner, sixteenths(annulus.fStartAngle), sixteenths(span));
            if (annulus.bFill) {
                // Each path is a pie slice from the centre. Taking the inner slice from the outer
                // leaves the ring section to be filled. These arcs take plain degrees, unlike
                // drawArc above.
                QPainterPath outerPath;
                outerPath.moveTo(o);
                outerPath.arcTo(outer, annulus.fStartAngle, span);
                QPainterPath innerPath;
                innerPath.moveTo(o);
                innerPath.arcTo(inner, annulus.fStartAngle, span);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QBrush(fill, Qt::SolidPattern));
                painter.setOpacity(annulus.fFillOpacity);
                painter.drawPath(outerPath.subtracted(innerPath));
            }
        }
        if (annulus.bShowDirection && w > 0 && h > 0) {
            const float a = -annulus.fStartAngle;
            // The arrow runs along the start angle from the inner rim to the outer one. The angle
            // is negated because GetRotatePoint turns the other way from Qt's arcs.
            const QPointF from = GetRotatePoint(o, QPointF(o.x() + w * annulus.fInnerRadius, o.y()), a);
            const QPointF to = GetRotatePoint(o, QPointF(o.x() + w * annulus.fOuterRadius, o.y()), a);
            LineShape arrow;
            const QPointF n1 = NormalizePoint(from, w, h);
            const QPointF n2 = NormalizePoint(to, w, h);
            arrow.dX1 = n1.x();
            arrow.dY1 = n1.y();
            arrow.dX2 = n2.x();
            arrow.dY2 = n2.y();
            arrow.color = annulus.color;
            // Flag 2 puts the head on the second end, the outer rim, so the arrow points away from
            // the centre.
            arrow.nArrowFlags = 2;
            arrow.bSolidArrow = false;
            DrawLines({ arrow });
        }
    }
}

void DisplayZoomShapeWidget::DrawStrings(const QVector<StringShape>& strings)
{
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    if (w <= 0 || h <= 0) {
        return;
    }
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    iw = std::max(iw, 1);
    ih = std::max(ih, 1);
    // In fit mode the scales stay at 1 and the fonts keep their own size. Otherwise they hold the
    // zoom relative to the fitted size.
    float sx = 1.0f;
    float sy = 1.0f;
    float s = 1.0f;
    int d = 0;
    if (!m_bFitMode) {
        sx = static_cast<float>(w) / static_cast<float>(iw);
        sy = static_cast<float>(h) / static_cast<float>(ih);
        if (m_fFitRatio > 0.0f) {
            sx /= m_fFitRatio;
            sy /= m_fFitRatio;
        }
        s = std::max(sx, sy);
        if (s > 1.0f) {
            // The font grows by three pixels for each further doubling's worth of the original
            // size: s 2 adds 3 and s 3 adds 6.
            d = truncClamped((s - 1.0f) * 3.0f + 0.5f, 0, kMaxFontSize);
        } else if (s > 0.0f) {
            // Shrinking works on the inverse and stops at eight pixels: s 0.5 takes 3 away, while
            // s 0.2 would take 12 and is held to 8.
            d = std::max(-truncClamped((1.0f / s - 1.0f) * 3.0f + 0.5f, 0, kMaxFontSize), -8);
        }
    }
    for (const StringShape& text : strings) {
        QPoint p;
        QRect source;
        if (text.bImageCoordinate) {
            // The range is checked before the cast below, since converting a double too large for
            // an int is undefined.
            if (!std::isfinite(text.dX) || !std::isfinite(text.dY) || std::fabs(text.dX) > kMaxDevicePixel
                || std::fabs(text.dY) > kMaxDevicePixel) {
                continue;
            }
            p = QPoint(static_cast<int>(std::round(text.dX)), static_cast<int>(std::round(text.dY)));
            source = QRect(truncClamped(std::round(text.dPixmapX), -kMaxDevicePixel, kMaxDevicePixel),
                truncClamped(std::round(text.dPixmapY), -kMaxDevicePixel, kMaxDevicePixel),
                truncClamped(std::round(text.dPixmapWidth), 0, kMaxDevicePixel),
                truncClamped(std::round(text.dPixmapHeight), 0, kMaxDevicePixel));
        } else {
            if (!GetVirtualPointPos(QPointF(text.dX, text.dY), p)) {
                continue;
            }
            // Here the pixmap rectangle is a fraction of the device, like the text's position. In
            // image coordinates it is already in pixels and is merely rounded.
            source = QRect(truncClamped(w * text.dPixmapX, -kMaxDevicePixel, kMaxDevicePixel),
                truncClamped(h * text.dPixmapY, -kMaxDevicePixel, kMaxDevicePixel),
                truncClamped(w * text.dPixmapWidth, 0, kMaxDevicePixel),
                truncClamped(h * text.dPixmapHeight, 0, kMaxDevicePixel));
        }
        const int base = BasePixelSize(text.font);
        int z = base + d;
        ShapePainter shapePainter(this);
        QPainter& painter = *shapePainter;
        if (!text.pixmap.isNull()) {
            // The target is the source rectangle scaled by the zoom, so the same rectangle says
            // which part of the pixmap is used and where it goes.
            const QRect target(truncClamped(source.x() * sx, -kMaxDevicePixel, kMaxDevicePixel),
                truncClamped(source.y() * sy, -kMaxDevicePixel, kMaxDevicePixel),
                truncClamped(source.width() * sx, 0, kMaxDevicePixel),
                truncClamped(source.height() * sy, 0, kMaxDevicePixel));
            painter.drawPixmap(target, text.pixmap, source);
            // A text that belongs to a pixmap in image coordinates has to move and grow with it.
            // Its font therefore scales in proportion: a base of 12 at s 2 becomes 24, where the
            // gentler rule gives 15.
            if (text.bImageCoordinate) {
                p = QPoint(truncClamped(p.x() * sx, -kMaxDevicePixel, kMaxDevicePixel),
                    truncClamped(p.y() * sy, -kMaxDevicePixel, kMaxDevicePixel));
                z = truncClamped(static_cast<double>(base) * s, INT_MIN, kMaxFontSize);
            }
        }
        QFont font = text.font;
        // The lower limit of 2 catches the small or negative sizes that shrinking can produce.
        font.setPixelSize(std::max(2, std::min(z, kMaxFontSize)));
        painter.setFont(font);
        QPen pen;
        pen.setBrush(QBrush(text.color, Qt::SolidPattern));
        painter.setPen(pen);
        const QFontMetrics metrics(font);
        const float angle = finiteAngle(text.fAngle);
        int offset = 0;
        // The two letters reach above and below the baseline, so their box stands for the height
        // of an empty line.
        const QRect lg = metrics.tightBoundingRect(QStringLiteral("lg"));
        // Leading line breaks are turned into an offset here, because the split below drops empty
        // parts. Blank lines further inside the text take no space.
        for (int i = 0; i < text.strText.size() && text.strText.at(i) == QLatin1Char('\n'); ++i) {
            offset = CalcTextDrawPos(p + QPoint(0, offset), lg.width(), lg.height(), angle).y() + lg.height()
                - p.y();
        }
        const QStringList parts = text.strText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            const QRect bounds = metrics.tightBoundingRect(part);
            // The offset is kept relative to p, so each line is placed from the same anchor.
            const QPoint t = CalcTextDrawPos(p + QPoint(0, offset), bounds.width(), bounds.height(), angle);
            painter.save();
            painter.translate(t);
            painter.rotate(angle);
            QString shown = part;
            if (t.x() + bounds.width() >= w) {
                // The full text is kept with the area it would have filled, and mouseMoveEvent
                // looks it up there to show the tooltip. The area extends upwards because t lies
                // on the baseline.
                shown = metrics.elidedText(part, Qt::ElideRight, w - t.x());
                m_lstTipRects.append(
                    qMakePair(QRect(t.x(), t.y() - bounds.height(), bounds.width(), bounds.height()), part));
            }
            painter.drawText(0, 0, shown);
            painter.restore();
            // The next line starts below this one by its own measured height, so lines of
            // different height do not collide.
            offset = t.y() + bounds.height() - p.y();
        }
    }
}

// Draws a dashed line through the first two points and a perpendicular one through the second,
// both across the device. A third point adds two connecting lines, which complete a rectangle with
// the second and third points at opposite corners.
void DisplayZoomShapeWidget::DrawRolateRectEx(const RolateRectShapeEx& shape)
{
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    QVector<QPointF> points;
    // Points beyond the third are ignored, and those that do not fit the device are left out.
    // Fewer than two usable points give no direction to draw.
    for (int i = 0; i < shape.vecPoints.size() && i < 3; ++i) {
        QPoint p;
        if (GetVirtualPointPos(shape.vecPoints[i], p)) {
            points.append(p);
        }
    }
    if (points.size() < 2) {
        return;
    }
    ShapePainter shapePainter(this);
    QPainter& painter = *shapePainter;
    QPen pen = solidPen(shape.color, shape.nLineWidth);
    // Dash lengths count in pen widths, so the dashes grow with a thicker line.
    pen.setDashPattern({ 8, 8 });
    painter.setPen(pen);
    const QLineF l1 = acrossDevice(QLineF(points[0], points[1]), w, h, points[0].y());
    // The line starts at the second point, and setAngle turns it about its start, so the
    // perpendicular passes through that point.
    QLineF normal(points[1], points[0]);
    normal.setAngle(l1.angle() + 90.0);
    // When the first line is vertical the perpendicular is horizontal and never meets the top
    // edge, so the fallback draws it at the second point's height.
    const QLineF l2 = acrossDevice(normal, w, h, points[1].y());
    if (points.size() == 3) {
        const auto towards = [&](const QLineF& direction, const QLineF& other) {
            const QLineF through(points[2], points[2] + (direction.p2() - direction.p1()));
            QPointF meet;
            // Parallel lines do not meet, and the connecting line then shrinks to the third point
            // itself.
            if (through.intersects(other, &meet) == QLineF::NoIntersection) {
                return QLineF(points[2], points[2]);
            }
            return QLineF(points[2], meet);
        };
        // The first call runs along l2 until it meets l1, the second along l1 until it meets l2.
        painter.drawLine(towards(l2, l1));
        painter.drawLine(towards(l1, l2));
    }
    painter.drawLine(l1);
    painter.drawLine(l2);
}

// Saves the view's image to a file and reports whether the file is complete. The format is checked
// before painting, so an unsupported suffix leaves the image untouched.
bool DisplayZoomShapeWidget::StartPaint2Image(const QString& path)
{
    if (QThread::currentThread() != thread()) {
        return false;
    }
    // Qt lists its formats in lower case, so the suffix is lowered to match: PNG and png are the
    // same.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) {
        return false;
    }
    if (m_bPaintImageMode) {
        // In image mode this paints the shapes into the stored image, so it has to come before the
        // image is fetched.
        DrawAll();
    }
    const QImage image = GetImage();
    if (image.isNull()) {
        return false;
    }
    // Written beside the target and moved over it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (!image.save(&file, format.constData())) {
        // Discards the partly written data, and a file already at the path stays as it was.
        file.cancelWriting();
        return false;
    }
    // The replacement happens here and can still fail, so its result is the method's answer.
    return file.commit();
}

void DisplayZoomShapeWidget::mouseMoveEvent(QMouseEvent* event)
{
    DisplayQImage::mouseMoveEvent(event);
    // Shared by every view: one tooltip is on screen at a time.
    static QString s_lastTip;
    const QPoint p = event->localPos().toPoint();
    QString tip;
    // Where areas overlap, the text painted first wins.
    for (const auto& entry : m_lstTipRects) {
        if (entry.first.contains(p)) {
            tip = entry.second;
            break;
        }
    }
    // The tooltip is touched only when the text changes, not on each small movement. Leaving a
    // shortened text gives an empty tip, which makes Qt hide the one on screen.
    if (tip != s_lastTip) {
        s_lastTip = tip;
        QToolTip::showText(event->globalPos(), tip);
    }
}
