#include <viewpane/ViewpaneDefine.h>

namespace {

// Built on first use rather than as a namespace-scope object, so a record
// constructed by another library's static initialiser still finds it built.
DefaultShapeParam& defaultShape()
{
    static DefaultShapeParam s_DefaultShape;
    return s_DefaultShape;
}

} // namespace

DefaultShapeParam::DefaultShapeParam()
    : bFill(true)
    , nLineWidth(2)
    , bPolygonClosed(true)
    , colorLine(53, 133, 253)
    , colorSecond(0, 255, 0)
    , colorFill(53, 133, 253)
    , colorThird(255, 0, 0)
    , colorDelete(255, 0, 0)
    , nRectMinWidth(3)
    , nRectMinHeight(3)
    , nRectArrowType(0)
    , bPolygonAdjustable(true)
{
}

const DefaultShapeParam* GetDefaultShapeParam()
{
    return &defaultShape();
}

void SetDefaultShapeParam(const DefaultShapeParam& param)
{
    defaultShape() = param;
}

PointShape::PointShape()
    : dX(0.5)
    , dY(0.5)
    , color(defaultShape().colorFill)
    , bScaleWithZoom(false)
    , nLineWidth(defaultShape().nLineWidth)
    , fPointSize(5.0f)
    , nCrossSize(0)
    , nReserved1(0)
    , nReserved2(0)
{
}

LineShape::LineShape()
    : dX1(-1.0)
    , dY1(-1.0)
    , dX2(-1.0)
    , dY2(-1.0)
    , color(defaultShape().colorLine)
    , nLineWidth(defaultShape().nLineWidth)
    , bInfinite(false)
    , bReserved(false)
    , bDotted(false)
    , bSolidArrow(true)
    , nArrowFlags(0)
{
}

bool LineShape::isValid() const
{
    // Written as "inside" tests so that NaN counts as invalid.
    const auto inside = [](double v) { return v >= 0.0 && v <= 1.0; };
    return inside(dX1) && inside(dY1) && inside(dX2) && inside(dY2);
}

CircleShape::CircleShape()
    : dCenterX(0.5)
    , dCenterY(0.5)
    , color(defaultShape().colorLine)
    , colorFill(defaultShape().colorFill)
    , colorThird(defaultShape().colorThird)
    , nLineWidth(defaultShape().nLineWidth)
    , fRadius(0.2f)
    , bFullCircle(true)
    , bMajorArc(false)
    , ptArcStart(0, 0)
    , ptArcEnd(0, 0)
    , fFillOpacity(0.3f)
    , bFill(defaultShape().bFill)
    , nDrawID(0)
    , bAllowOutside(false)
    , bAdjustable(true)
{
}

CircleArrayShape::CircleArrayShape()
    : dCenterX(0.5)
    , dCenterY(0.5)
    , color(defaultShape().colorLine)
    , nLineWidth(defaultShape().nLineWidth)
    , fRadius(0.2f)
    , fStartAngle(0.0f)
    , fEndAngle(270.0f)
    , nDrawID(0)
    , nElementWidth(0)
    , nElementHeight(0)
    , nElementCount(0)
{
}

RectShape::RectShape()
    : dX(0.4)
    , dY(0.4)
    , dWidth(0.2)
    , dHeight(0.2)
    , color(defaultShape().colorLine)
    , colorSecond(defaultShape().colorSecond)
    , colorFill(defaultShape().colorFill)
    , colorThird(defaultShape().colorThird)
    , colorDelete(defaultShape().colorDelete)
    , nLineWidth(defaultShape().nLineWidth)
    , bFill(defaultShape().bFill)
    , bRotatable(false)
    , bAdjustable(true)
    , bShowDetail(false)
    , bDeleteMarked(false)
    , bShowSize(false)
    , fAngle(0.0f)
    , fFillOpacity(0.3f)
    , nDrawID(0)
    , nFontSize(12)
    , nMinWidth(defaultShape().nRectMinWidth)
    , nMinHeight(defaultShape().nRectMinHeight)
    , nArrowType(defaultShape().nRectArrowType)
    , nPenStyle(1)
{
}

RectArrayShape::RectArrayShape()
    : dX(0.4)
    , dY(0.4)
    , dWidth(0.2)
    , dHeight(0.2)
    , color(defaultShape().colorLine)
    , colorSecond(0, 255, 0)
    , nLineWidth(defaultShape().nLineWidth)
    , nReserved(2)
    , nColumns(1)
    , nRows(1)
    , nColumnGap(0)
    , nRowGap(0)
    , nDrawID(-1)
    , nFontSize(12)
    , nFirstNumber(-1)
    , bShowNumbers(false)
{
}

PolygonShape::PolygonShape()
    : color(defaultShape().colorLine)
    , colorSecond(defaultShape().colorSecond)
    , colorFill(defaultShape().colorFill)
    , colorThird(defaultShape().colorThird)
    , colorDelete(defaultShape().colorDelete)
    , nLineWidth(defaultShape().nLineWidth)
    , nFontSize(12)
    , bFill(defaultShape().bFill)
    , bDeleteMarked(false)
    , bClosed(defaultShape().bPolygonClosed)
    , bShowVertexNumbers(false)
    , bAdjustable(defaultShape().bPolygonAdjustable)
    , fFillOpacity(0.3f)
    , nDrawID(0)
    , bSelectable(true)
{
}

AnnulusShape::AnnulusShape()
    : dCenterX(0.5)
    , dCenterY(0.5)
    , color(defaultShape().colorLine)
    , colorFill(defaultShape().colorFill)
    , colorThird(defaultShape().colorThird)
    , colorDelete(defaultShape().colorDelete)
    , nLineWidth(defaultShape().nLineWidth)
    , fInnerRadius(0.2f)
    , fOuterRadius(0.4f)
    , fStartAngle(0.0f)
    , fEndAngle(360.0f)
    , fFillOpacity(0.3f)
    , bFill(defaultShape().bFill)
    , nDrawID(0)
    , bReserved(false)
    , bDeleteMarked(false)
    , bShowDirection(false)
    , bAdjustable(true)
{
}

StringShape::StringShape()
    : bImageCoordinate(false)
    , bReserved(true)
    , dPixmapX(0)
    , dPixmapY(0)
    , dPixmapWidth(0)
    , dPixmapHeight(0)
    , color(Qt::white)
    , dX(0)
    , dY(0)
    , font(QStringLiteral("Microsoft yahei"), -1, -1, false)
    , fAngle(0.0f)
{
}

RolateRectShapeEx::RolateRectShapeEx()
    : nReserved(3)
    , color(defaultShape().colorLine)
    , colorSecond(defaultShape().colorSecond)
    , colorFill(defaultShape().colorFill)
    , colorThird(defaultShape().colorThird)
    , colorDelete(255, 0, 0)
    , nLineWidth(defaultShape().nLineWidth)
    , bFill(defaultShape().bFill)
    , fFillOpacity(0.3f)
{
}
