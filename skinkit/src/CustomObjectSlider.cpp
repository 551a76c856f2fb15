// Painting of the skinned slider family from the slider option record.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QWidget>
#include <cmath>

#include "CustomObjectData.h"
#include "skinkit/CustomDrawSliderPrivate.h"
#include "skinkit/CustomObject.h"

namespace {

// Lays out and paints a slider: groove, optional dots, one or two handles, value balloons and text
// tips. cDrawSlider first fixes the groove span from gs up to but not including ge and the
// vertical bands, then paints from back to front, with local lambdas sharing that geometry. Groove
// pieces are drawn by changing the object's background colour for the moment, and the saved colour
// is put back afterwards. Groove ends and handle rectangles are written into the option, and the
// balloons are then placed from those rectangles.
QPalette textPalette(const QColor& color)
{
    QPalette palette;
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setBrush(group, QPalette::WindowText, QBrush(color));
    return palette;
}

QFont globalFont(int pixelSize)
{
    QFont font;
    const QString family = Custom::globalFontFamily();
    // An empty family, or a size of zero or less as toInt() gives for a missing number, keeps the
    // application's default.
    if (!family.isEmpty())
        font.setFamily(family);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

} // namespace

void CustomObject::cDrawSlider(Custom::CustomWidgetType type, QPainter* painter, const QRect& rect,
    QStyleOption* option, QWidget* widget)
{
    // Null and version are tested here, but not the kind of option, so the caller must pass a
    // CustomDrawSliderOption for the cast to hold.
    if (!option || option->version < 1 || !painter || !widget || !d_obj)
        return;
    // The sliders hand over the option of their own record.
    auto* o = static_cast<CustomDrawSliderOption*>(option);
    QStyle* style = widget->style();

    QString subPage = cAttributeValue(QStringLiteral("SubPageColor"));
    QString addPage = cAttributeValue(QStringLiteral("AddPageColor"));
    // Reversing swaps the two groove colours; the handle position stays as given.
    if (o->m_bReverse)
        qSwap(subPage, addPage);
    const QColor dotColor = Custom::string2Color(cAttributeValue(QStringLiteral("DotCircleColor")));
    const int thickness = cAttributeValue(QStringLiteral("SliderThickness")).toInt();
    // segment() below overwrites the background colour, so the value is kept here and written back
    // once the groove is painted.
    const QString savedBackground = cAttributeValue(QStringLiteral("BackgroundColor"));
    const QColor textTipColor = Custom::string2Color(cAttributeValue(QStringLiteral("TextTipFontColor")));
    const QFont textFont = globalFont(cAttributeValue(QStringLiteral("TextTipFontSize")).toInt());
    const QFont balloonFont = globalFont(cAttributeValue(QStringLiteral("ToolTipFontSize")).toInt());

    Custom::ItemStatus handleStatus = Custom::Normal;
    // Disabled wins over pressed. Handle number 0 is the first handle, number 1 the second.
    if (!widget->isEnabled())
        handleStatus = Custom::Disabled;
    else if (o->m_nCurrentHandle == 0 || o->m_bPressed)
        handleStatus = Custom::Pressed;
    const QImage handle = skinImage(cAttributeValue(QStringLiteral("HandleImage"), handleStatus));
    // One sample text sets the room for the tips at both ends and the height of the row below, so
    // the first tip decides for the others.
    const QString sample = o->m_lstTextTip.isEmpty() ? QStringLiteral("High") : o->m_lstTextTip.first();
    const QRect tb = QFontMetrics(textFont).boundingRect(sample);

    // Horizontal layout.
    int left = rect.left();
    int right = rect.right();
    if (o->m_bShowTextTip && o->m_nTextPosition == 0) {
        const int pad = tb.width() + 10;
        left += pad;
        right -= pad;
    }
    // Two pixels stay free at both ends. A rectangle from 0 to 199 without end tips gives gs 2,
    // length 196 and ge 198; end tips 30 wide take 40 off both sides and give 42, 116 and 158.
    const int gs = left + 2;
    const int length = right - left - 3;
    const int ge = gs + length;

    // Vertical layout.
    const int bandHeight = qMax(thickness + 2, handle.height());
    // The balloon is its text height plus 8 and its pointer reaches one row further, so 10 leaves
    // a small gap above the handle band.
    const int tipH
        = o->m_bShowToolTip ? QFontMetrics(balloonFont).boundingRect(QStringLiteral("100")).height() + 10 : 0;
    const int textH = (o->m_bShowTextTip && o->m_nTextPosition == 1) ? tb.height() + 6 : 0;
    const int off = (rect.height() - tipH - textH - bandHeight) / 2;
    const int top = rect.top() + qMax(off, rect.top());
    const int bandTop = top + tipH;
    const int bandBottom = bandTop + bandHeight - 1;

    painter->setRenderHint(QPainter::Antialiasing, true);
    const int cy = bandTop + bandHeight / 2;
    // Paints the groove from a up to but not including b, centred on cy: thickness 6 at cy 20
    // covers rows 17 to 22. An empty colour paints nothing.
    auto segment = [&](int a, int b, const QString& colour) {
        const QRect r(QPoint(a, cy - thickness / 2), QPoint(b - 1, cy - thickness / 2 + thickness - 1));
        cSetBackgroundColor(colour, Custom::Normal);
        if (colour.isEmpty())
            return;
        cDrawBackground(painter, r, Custom::Normal, QStringList());
        cDrawBorder(painter, r, Custom::Normal, QStringList());
    };
    const int hx = qMin(int(std::lround(gs + length * o->m_dHandlePos)), ge);
    const int pw = handle.width();
    const int ph = handle.height();
    // Centres the handle on hx but keeps it at 0 or above and inside the groove end. With ge 198
    // and a 16 wide handle at the far end, 198 - 8 = 190 is cut to 182.
    const int handleX = qMin(qMax(hx - pw / 2, 0), ge - pw);
    const int handleY = qMax(cy - ph / 2, 0);
    const QRect handleRect(handleX, handleY, pw, ph);

    if (type == Custom::Slider || type == Custom::DotSlider) {
        if (gs < hx)
            segment(gs, hx, subPage);
        if (ge > hx)
            segment(hx, ge, addPage);
        if (type == Custom::DotSlider && o->m_nDotCount >= 2) {
            const int radius = thickness / 2 + 1;
            // Spreads the dots so that the last one ends at the groove end. Thickness 6 gives
            // radius 4; five dots over length 196 give step 188 / 4 = 47, so the last starts at
            // 190 and ends at 198. The count test above keeps the divisor above zero.
            const int step = (length - 2 * radius) / (o->m_nDotCount - 1);
            const int dotTop = qMax(cy - radius, 0);
            painter->setPen(QPen(dotColor, 1));
            for (int i = 0; i < o->m_nDotCount; ++i) {
                const int x = gs + i * step;
                painter->drawEllipse(QRect(x, dotTop, 2 * radius, 2 * radius));
                if (handleX < x) {
                    QPainterPath disc;
                    disc.addEllipse(QRectF(x + 1, dotTop + 1, thickness, thickness));
                    painter->fillPath(
                        disc, Custom::string2Brush(subPage, QRect(x + 1, dotTop + 1, thickness, thickness)));
                }
            }
        }
        if (!handle.isNull())
            painter->drawImage(handleRect.topLeft(), handle);
    } else {
        QImage second = handle;
        if (widget->isEnabled()) {
            const Custom::ItemStatus s
                = (o->m_nCurrentHandle == 1 || o->m_bSecondPressed) ? Custom::Pressed : Custom::Normal;
            second = skinImage(cAttributeValue(QStringLiteral("HandleImage"), s));
        }
        const int h2x = qMin(int(std::lround(gs + length * o->m_dSecondHandlePos)), ge);
        // The handles may have crossed, so the span between them is sorted first. Handles at 150
        // and 50 give the sub page colour from 50 to 150 and the add page colour on both outer
        // parts.
        const int lo = qMin(hx, h2x);
        const int hi = qMax(hx, h2x);
        if (lo != hi)
            segment(lo, hi, subPage);
        if (gs < lo)
            segment(gs, lo, addPage);
        if (ge > hi)
            segment(hi, ge, addPage);
        auto drawSecond = [&]() {
            if (type == Custom::TwoHandleSlider) {
                const int x2 = qMin(qMax(h2x - second.width() / 2, 0), ge - second.width());
                o->m_rectSecondHandle = QRect(x2, handleY, second.width(), second.height());
                if (!second.isNull())
                    painter->drawImage(o->m_rectSecondHandle.topLeft(), second);
            } else if (o->m_bShowDot) {
                QPainterPath disc;
                disc.addEllipse(QRectF(h2x - thickness / 2, cy - thickness / 2, thickness, thickness));
                painter->fillPath(disc, Qt::white);
            }
        };
        auto drawFirst = [&]() {
            if (!handle.isNull())
                painter->drawImage(handleRect.topLeft(), handle);
        };
        // The handle painted last lies on top where the two overlap. That is the first handle
        // while it is the current one, otherwise the second.
        if (o->m_nCurrentHandle != 0) {
            drawFirst();
            drawSecond();
        } else {
            drawSecond();
            drawFirst();
        }
    }
    // The caller reads the painted geometry from these fields. The rectangles must be set before
    // the balloons, which take their pointer positions from them.
    o->m_nGrooveStart = gs;
    o->m_nGrooveEnd = ge;
    o->m_rectHandle = handleRect;
    cSetBackgroundColor(savedBackground, Custom::Normal);

    // Text tips at the ends.
    if (o->m_bShowTextTip && o->m_nTextPosition == 0) {
        painter->setFont(textFont);
        const QPalette palette = textPalette(textTipColor);
        const int centre = (bandTop + bandBottom) / 2;
        const int boxTop = centre - rect.height() / 2;
        if (!o->m_lstTextTip.isEmpty())
            style->drawItemText(painter, QRect(rect.left(), boxTop, tb.width() + 4, rect.height()),
                Qt::AlignRight | Qt::AlignVCenter, palette, true, o->m_lstTextTip.at(0),
                QPalette::WindowText);
        if (o->m_lstTextTip.size() >= 2)
            style->drawItemText(painter, QRect(right + 7, boxTop, tb.width() + 4, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, palette, true, o->m_lstTextTip.at(1), QPalette::WindowText);
    }

    // Value balloons.
    if (o->m_bShowToolTip) {
        painter->setFont(balloonFont);
        const QFontMetrics fm(balloonFont);
        const QString ta = QString::number(o->m_nValue);
        const QString tbText = QString::number(o->m_nSecondValue);
        const QRect ba = fm.boundingRect(ta);
        const QRect bb = fm.boundingRect(tbText);
        const int hb = ba.height() + 8;
        const int wa = ba.width() + 12;
        const int wb = bb.width() + 12;
        const int minX = left + 2;
        const int ca = o->m_rectHandle.center().x();
        int xa = qMax(ca - wa / 2, minX);
        // The box may be pushed sideways while its pointer still aims at the handle. For a handle
        // centre of 7 and a width of 30, the box is held at 2 to 31, the pointer's base runs from
        // 12 to 20 and its tip is at 7.
        auto balloon = [&](int x, int w, int pointer, const QString& text, Custom::ItemStatus status) {
            const int x1 = x;
            const int y1 = top;
            const int x2 = x + w - 1;
            const int y2 = top + hb - 1;
            const int mid = (x1 + x2) / 2;
            QPainterPath path;
            path.moveTo(x1, y1);
            path.lineTo(x1, y2 - 3);
            path.lineTo(mid - 4, y2 - 3);
            path.lineTo(pointer, y2 + 1);
            path.lineTo(mid + 4, y2 - 3);
            path.lineTo(x2 + 1, y2 - 3);
            path.lineTo(x2 + 1, y1);
            path.closeSubpath();
            painter->fillPath(path,
                Custom::string2Color(cAttributeValue(QStringLiteral("ToolTipBackgroundColor"), status)));
            style->drawItemText(painter, QRect(QPoint(x1, y1), QPoint(x2, y2 - 4)), Qt::AlignCenter,
                textPalette(
                    Custom::string2Color(cAttributeValue(QStringLiteral("ToolTipFontColor"), status))),
                true, text, QPalette::WindowText);
        };
        if (type != Custom::TwoHandleSlider) {
            xa = qMin(xa, minX + length - wa);
            balloon(xa, wa, ca, ta, Custom::Normal);
        } else {
            const int cb = o->m_rectSecondHandle.center().x();
            int xb = qMax(cb - wb / 2, minX);
            // The balloon of the larger value goes to the right, and neither may cover the other.
            // With widths of 30, a groove from 2 to 198 and centres 180 and 186, xa is 165 and xb
            // 195, which runs over the end; xb then becomes 168 and xa moves to 138.
            if (o->m_nSecondValue >= o->m_nValue) {
                xb = qMax(xa + wa, xb);
                if (xb + wb > minX + length) {
                    xb = minX + length - wb;
                    xa = qMin(xa, xb - wa);
                }
            } else {
                xa = qMax(xa, xb + wb);
                if (xa + wa > minX + length) {
                    xa = minX + length - wa;
                    xb = qMin(xb, xa - wb);
                }
            }
            // The balloon painted last is on top and uses the pressed colours.
            if (o->m_nCurrentHandle == 0) {
                balloon(xb, wb, cb, tbText, Custom::Normal);
                balloon(xa, wa, ca, ta, Custom::Pressed);
            } else {
                balloon(xa, wa, ca, ta, Custom::Normal);
                balloon(xb, wb, cb, tbText, Custom::Pressed);
            }
        }
        // Raising the top makes the stored rectangles span the balloon rows as well as the handle.
        o->m_rectHandle.setTop(top);
        o->m_rectSecondHandle.setTop(top);
    }

    // Text tips under the groove.
    if (o->m_bShowTextTip && o->m_nTextPosition == 1) {
        painter->setFont(textFont);
        const QPalette palette = textPalette(textTipColor);
        const int n = o->m_lstTextTip.size();
        const int boxTop = bandBottom + 5;
        for (int i = 0; i < n; ++i) {
            int x1 = 0;
            int x2 = 0;
            int flags = 0;
            if (i == 0) {
                x1 = gs;
                x2 = ge - 1;
                flags = Qt::AlignLeft | Qt::AlignTop;
            } else if (i == n - 1) {
                x1 = ge / 2;
                x2 = 2 * (ge / 2) - 1;
                flags = Qt::AlignRight | Qt::AlignTop;
            } else {
                // This branch needs at least three tips, so n - 1 is not zero. The box is as wide
                // as the groove and its middle lies at i / (n - 1) of the length: for tip 1 of 3
                // and length 196 it runs from 0 to 195.
                x1 = i * length / (n - 1) - length / 2;
                x2 = x1 + length - 1;
                flags = Qt::AlignHCenter | Qt::AlignTop;
            }
            style->drawItemText(painter, QRect(QPoint(x1, boxTop), QPoint(x2, boxTop + rect.height() - 1)),
                flags, palette, true, o->m_lstTextTip.at(i), QPalette::WindowText);
        }
    }
}
