// Background, border and colour-rectangle painting of skinned widgets.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QStyle>
#include <qdrawutil.h>

#include "CustomObjectData.h"
#include "skinkit/CustomObject.h"

// Collects the border of one state for the painters. A group is read only with its parameter bit;
// otherwise out keeps what it had, which in a fresh BorderParameter is width 0 and radius -1.
// Widths come before colours because the colour strips are cut to them. The arrays are indexed by
// the edge and corner values, which must therefore stay within 0 to 3.
void CustomObjectData::borderParameter(CustomObject* object, BorderParameter* out, const QRect& rect,
    Custom::ItemStatus status, const QStringList& selectors)
{
    if (!object || !out)
        return;
    static const Custom::BorderEdge edges[4] = { Custom::Left, Custom::Right, Custom::Top, Custom::Bottom };
    static const Custom::BorderCorner corners[4]
        = { Custom::LeftTop, Custom::RightTop, Custom::LeftBottom, Custom::RightBottom };
    if (object->cHasParameter(Custom::DrawBorderWidth)) {
        const int all = object->cBorderWidth(Custom::AllEdge, status, selectors);
        for (int& w : out->widths)
            w = all;
        // An edge's own value replaces the common one only if found: AllEdge 1 with Left 3 gives 3
        // on the left and 1 elsewhere, and an explicit Left of 0 removes just that edge.
        for (Custom::BorderEdge e : edges) {
            bool found = false;
            const int v = object->cBorderWidth(e, status, selectors, &found);
            if (found)
                out->widths[e] = v;
        }
    }
    if (object->cHasParameter(Custom::DrawBorderRadius)) {
        const int all = object->cBorderRadius(Custom::AllCorner, status, selectors);
        for (QSize& r : out->radii)
            r = QSize(all, all);
        for (Custom::BorderCorner c : corners) {
            bool found = false;
            const int v = object->cBorderRadius(c, status, selectors, &found);
            if (found)
                out->radii[c] = QSize(v, v);
        }
    }
    if (object->cHasParameter(Custom::DrawBorderColor)) {
        bool found = false;
        const QBrush all = object->cBorderColor(Custom::AllEdge, status, selectors, QRect(), &found);
        // Without a common colour the brushes keep their defaults rather than take one made from
        // empty text.
        if (found) {
            for (QBrush& b : out->colors)
                b = all;
        }
        for (Custom::BorderEdge e : edges) {
            // The brush is made for this edge's strip, not for the whole rect.
            const QRect strip = createBorderRect(e, out->widths[e], rect);
            const QBrush brush = object->cBorderColor(e, status, selectors, strip, &found);
            if (found)
                out->colors[e] = brush;
        }
    }
}

// Any of the three arrays may be null; one that is given needs room for four entries, indexed as
// in BorderParameter. Without data they are left untouched.
void CustomObject::cGetBorderParameter(int* widths, QSize* radii, QBrush* colors, const QRect& rect,
    Custom::ItemStatus status, const QStringList& selectors)
{
    if (!d_obj)
        return;
    d_obj->initData();
    CustomObjectData::BorderParameter border;
    CustomObjectData::borderParameter(this, &border, rect, status, selectors);
    for (int i = 0; i < 4; ++i) {
        if (widths)
            widths[i] = border.widths[i];
        if (radii)
            radii[i] = border.radii[i];
        if (colors)
            colors[i] = border.colors[i];
    }
}

// Paints the colour or, without that parameter, the base image, then the background image on top.
// The result says whether the skin claims the background, not whether a pixel changed: the colour
// and image parameters give true even for a transparent colour or a null image, while a base image
// alone gives false.
bool CustomObject::cDrawBackground(
    QPainter* painter, const QRect& rect, Custom::ItemStatus status, const QStringList& selectors)
{
    if (!d_obj || !painter)
        return false;
    d_obj->initData();
    bool painted = false;
    if (cHasParameter(Custom::DrawBackgroundColor)) {
        const QBrush brush = cBackgroundColor(status, rect, selectors);
        // A see-through colour blended over what lies below changes no pixel;
        // its rounded outline is not worth working out on every repaint.
        const bool seeThrough = brush.style() == Qt::SolidPattern && brush.color().alpha() == 0
            && painter->compositionMode() == QPainter::CompositionMode_SourceOver;
        if (!seeThrough) {
            QPainterPath outline;
            if (cHasParameter(Custom::DrawBorderWidth) || cHasParameter(Custom::DrawBorderRadius)) {
                CustomObjectData::BorderParameter border;
                CustomObjectData::borderParameter(this, &border, rect, status, selectors);
                outline = Custom::cBorderClip(rect, border.widths, border.radii);
            }
            // Antialiasing is switched on just for the outline and then put back as the caller had
            // it. An empty outline means the plain rect is filled.
            if (!outline.isEmpty()) {
                const bool antialias = painter->testRenderHint(QPainter::Antialiasing);
                painter->setRenderHint(QPainter::Antialiasing, true);
                painter->fillPath(outline, brush);
                painter->setRenderHint(QPainter::Antialiasing, antialias);
            } else {
                painter->fillRect(rect, brush);
            }
        }
        painted = true;
    } else if (cHasParameter(Custom::DrawBaseBackgroundImage)) {
        const QImage base
            = skinImage(cAttributeValue(QStringLiteral("BaseBackgroundImage"), status, selectors));
        // Stretched to the rect, unlike the background image below, which keeps its own size.
        if (!base.isNull())
            painter->drawImage(rect, base);
    }
    if (cHasParameter(Custom::DrawBackgroundImage)) {
        const QImage image = skinImage(cBackgroundImage(status, selectors));
        const QString alignText = cAttributeValue(QStringLiteral("Alignment"));
        // The text is a number made of Qt::Alignment flags, and other bits are masked off: 33 is
        // AlignLeft (1) plus AlignTop (32). Without text the image is centred, so 20 by 20 in a
        // 100 by 40 rect at the origin sits at (40, 10).
        const Qt::Alignment alignment = alignText.isEmpty()
            ? Qt::Alignment(Qt::AlignCenter)
            : Qt::Alignment(alignText.toInt()
                & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignBottom
                    | Qt::AlignVCenter));
        if (!image.isNull())
            painter->drawImage(QStyle::alignedRect(Qt::LeftToRight, alignment, image.size(), rect), image);
        painted = true;
    }
    return painted;
}

// True means the skin takes charge of the border even if nothing shows; cDrawComboBox lets the
// style draw when this and the background both give false.
bool CustomObject::cDrawBorder(
    QPainter* painter, const QRect& rect, Custom::ItemStatus status, const QStringList& selectors)
{
    if (!d_obj || !painter)
        return false;
    d_obj->initData();
    // Without a border image the widths alone decide whether anything shows;
    // borders set to width 0 are common and need no radii or colours.
    if (!cHasParameter(Custom::DrawBorderImage)) {
        if (!cHasParameter(Custom::DrawBorderWidth))
            return false;
        const int all = cBorderWidth(Custom::AllEdge, status, selectors);
        bool visible = false;
        for (Custom::BorderEdge e : { Custom::Left, Custom::Right, Custom::Top, Custom::Bottom }) {
            bool found = false;
            const int width = cBorderWidth(e, status, selectors, &found);
            // Same rule as in borderParameter: AllEdge 0 with Left 2 is visible, AllEdge 1 with 0
            // set on all four edges is not.
            visible = visible || (found ? width : all) > 0;
        }
        if (!visible)
            return true;
    }
    CustomObjectData::BorderParameter border;
    CustomObjectData::borderParameter(this, &border, rect, status, selectors);
    if (cHasParameter(Custom::DrawBorderImage)) {
        const QPixmap image = skinPixmap(cBorderImage(status, selectors));
        const QPainterPath outline = Custom::cBorderClip(rect, border.widths, border.radii);
        if (!outline.isEmpty()) {
            painter->save();
            painter->setClipPath(outline, Qt::IntersectClip);
        }
        const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The same margins cut the picture and the target, so corners keep their size and the
        // parts between them are stretched. QMargins wants left, top, right, bottom, so the widths
        // are picked by name.
        const QMargins margins(border.widths[Custom::Left], border.widths[Custom::Top],
            border.widths[Custom::Right], border.widths[Custom::Bottom]);
        if (!image.isNull())
            qDrawBorderPixmap(painter, rect, margins, image, image.rect(), margins,
                QTileRules(Qt::StretchTile), QDrawBorderPixmap::DrawingHints());
        painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        if (!outline.isEmpty())
            painter->restore();
        return true;
    }
    if (cHasParameter(Custom::DrawBorderWidth)) {
        const Custom::BorderStyle styles[4] = { Custom::Solid, Custom::Solid, Custom::Solid, Custom::Solid };
        const bool antialias = painter->testRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::Antialiasing, true);
        Custom::cDrawBorder(painter, rect, styles, border.widths, border.colors, border.radii);
        painter->setRenderHint(QPainter::Antialiasing, antialias);
        return true;
    }
    return false;
}

void CustomObject::cDrawColorRect(QPainter* painter, const QRect& rect)
{
    if (!d_obj || !painter || !cHasParameter(Custom::DrawColorRect))
        return;
    CustomObjectData::BorderParameter border;
    CustomObjectData::borderParameter(this, &border, rect, Custom::Normal, QStringList());
    // Zero widths go with the real radii, so the border's thickness has no say in the outline.
    const int zero[4] = { 0, 0, 0, 0 };
    const QPainterPath outline = Custom::cBorderClip(rect, zero, border.radii);
    const QRegion region
        = outline.isEmpty() ? QRegion() : QRegion(outline.toFillPolygon().toPolygon(), Qt::OddEvenFill);
    // Ids are visited in ascending order, so where areas overlap the higher id is painted later.
    // An area that reaches outside rect is skipped whole, not cut: if rect covers columns 0 to 99,
    // one that ends at column 100 is left out.
    for (auto it = d_obj->m_mapColorRect.constBegin(); it != d_obj->m_mapColorRect.constEnd(); ++it) {
        const QRect& area = it.value().first;
        if (!rect.contains(area))
            continue;
        // Without rounded corners there is no outline to clip to; the
        // rectangle is then filled as it is rather than not at all.
        QPainterPath path;
        if (outline.isEmpty())
            path.addRect(area);
        else
            path.addRegion(region.intersected(area));
        painter->fillPath(path, it.value().second);
    }
}
