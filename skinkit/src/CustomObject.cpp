/*
 * Looks up, overrides and applies the skin attributes of one widget. Reads pass through
 * cAttributeValue, which lets initData load the skin's map if it is stale and then asks getValue,
 * where values set by code win over the skin's. Setters store through cSetAttributeValue; those
 * for backgrounds and borders also raise the m_nParameter bit that the painting methods test. A
 * new selector, class name or skin just marks the map stale, so the load waits for the next read.
 */
#include "skinkit/CustomObject.h"

#include <QBitmap>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "CustomObjectData.h"
#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/CustomPrivate.h"

// ---- CustomObjectData -------------------------------------------------------

QString CustomObjectData::getFullAttrName(
    const QString& name, Custom::ItemStatus status, const QStringList& selectors)
{
    // Keys are the name, the non-empty selectors and the status text, joined by colons and
    // lower-cased: BackgroundImage with selector down-arrow starts as backgroundimage:down-arrow.
    // Both maps are searched by this exact text, so the order of selectors counts.
    QString key = name;
    for (const QString& s : selectors) {
        if (!s.isEmpty())
            key += QLatin1Char(':') + s;
    }
    const QString statusText = Custom::itemStatus2String(status);
    if (!statusText.isEmpty())
        key += QLatin1Char(':') + statusText;
    return key.toLower();
}

void CustomObjectData::initData()
{
    // A load made while a base constructor runs sees the base's class name; comparing on each call
    // catches the change and loads again.
    if (m_bRuntimeClassName && m_pWidget) {
        const char* runtime = m_pWidget->metaObject()->className();
        if (m_strClassName != QLatin1String(runtime)) {
            m_strClassName = QLatin1String(runtime);
            m_bNeedUpdate = true;
        }
    }
    if (!m_bNeedUpdate)
        return;
    // Cleared before the work because initWidgetParam sets the widget's font and Qt delivers the
    // change event at once; a handler that reads an attribute would otherwise restart the load
    // from inside itself.
    m_bNeedUpdate = false;
    const QString cls = m_strClassName.toLower();
    const QString parent = m_strParentClassName.toLower();
    m_mapAttribute = Custom::getAttrMap(cls, QStringLiteral("default"), parent);
    // The default attributes form the base and the widget's own selector is laid over them. If
    // default has fontsize 12 and a fontcolor, and the selector has fontsize 14, the result is 14
    // with the default's colour.
    if (m_strStyleSelector != QLatin1String("Default")) {
        const QMap<QString, QString> own = Custom::getAttrMap(cls, m_strStyleSelector.toLower(), parent);
        for (auto it = own.constBegin(); it != own.constEnd(); ++it)
            m_mapAttribute.insert(it.key(), it.value());
    }
    // The skin's bits are added to those already set by code. Text that is not a number counts as
    // 0 and adds nothing. This comes before initWidgetParam, which tests PrivateFontFamily.
    auto param = m_mapAttribute.constFind(QStringLiteral("objectparameter"));
    if (param != m_mapAttribute.constEnd())
        m_nParameter |= param.value().toInt();
    initWidgetParam();
}

void CustomObjectData::initWidgetParam()
{
    if (!m_pWidget)
        return;
    const QString family = (m_nParameter & Custom::PrivateFontFamily)
        ? getValue(QStringLiteral("FontFamily"), Custom::Normal, QStringList())
        : Custom::globalFontFamily();
    const int size = getValue(QStringLiteral("FontSize"), Custom::Normal, QStringList()).toInt();
    QFont font = m_pWidget->font();
    // A skin without a family keeps the application's.
    if (!family.isEmpty())
        font.setFamily(family);
    if (size > 0)
        font.setPixelSize(size);
    m_pWidget->setFont(font);
    // Both numbers must be positive: a width of 120 with no height leaves the widget's size limits
    // alone.
    const int w = getValue(QStringLiteral("WidgetWidth"), Custom::Normal, QStringList()).toInt();
    const int h = getValue(QStringLiteral("WidgetHeight"), Custom::Normal, QStringList()).toInt();
    if (w > 0 && h > 0)
        m_pWidget->setFixedSize(w, h);
}

QString CustomObjectData::getValue(
    const QString& name, Custom::ItemStatus status, const QStringList& selectors) const
{
    const QString key = getFullAttrName(name, status, selectors);
    // A value set by code wins over the skin's for the same key; an empty one counts as not set
    // and lets the skin's through.
    QString v = m_mapSetValue.value(key);
    if (v.isEmpty())
        v = m_mapAttribute.value(key);
    // A state without a value takes the Normal one, still with the same selectors. The second call
    // passes Normal, so it goes no deeper.
    if (v.isEmpty() && status != Custom::Normal)
        return getValue(name, Custom::Normal, selectors);
    // Lets a state say it has nothing: the marker is not empty text, so the fallback to Normal is
    // not taken, yet the caller gets an empty string.
    if (v == QLatin1String("#Empty#"))
        return QString();
    return v;
}

QRect CustomObjectData::createBorderRect(Custom::BorderEdge edge, int width, const QRect& rect)
{
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    switch (edge) {
    case Custom::Left:
        // A QRect made from two points includes both, hence the - 1: width 2 from x 10 covers
        // columns 10 and 11, and width 0 gives an empty rect.
        return QRect(QPoint(l, t), QPoint(l + width - 1, b));
    case Custom::Right:
        return QRect(QPoint(r - width, t), QPoint(r - 1, b));
    case Custom::Top:
        return QRect(QPoint(l, t), QPoint(r, t + width - 1));
    case Custom::Bottom:
        return QRect(QPoint(l, b - width), QPoint(r, b - 1));
    default:
        return QRect(QPoint(0, 0), QPoint(-1, -1));
    }
}

// ---- CustomObject -----------------------------------------------------------

namespace {
// Builds the derived data for the base constructor, so d_qss and d_obj name one object. The
// static_cast to CustomObjectData holds only as long as the data comes from here.
CustomObjectData* makeData(QWidget* widget, const QString& selector)
{
    return new CustomObjectData(widget, selector);
}
} // namespace

CustomObject::CustomObject(QWidget* widget, const QString& selector)
    : CustomQssHelper(makeData(widget, selector))
    , d_obj(static_cast<CustomObjectData*>(d_qss))
{
}

CustomObject::CustomObject(QWidget* widget, const QString& unused, const QString& selector)
    : CustomObject(widget, selector)
{
    Q_UNUSED(unused);
}

// The base destructor deletes the data through its virtual destructor.
CustomObject::~CustomObject() = default;

void CustomObject::cSetStyleSelector(const QString& selector)
{
    if (!d_obj || d_obj->m_strStyleSelector == selector)
        return;
    d_obj->m_strStyleSelector = selector;
    d_obj->m_bNeedUpdate = true;
}

void CustomObject::cSetStyleSelector(Custom::CommonStyleSelector selector)
{
    cSetStyleSelector(Custom::commonStyleSelector(selector));
}

void CustomObject::cSetPrivateFontFamily(const QString& family)
{
    CustomQssHelper::cSetPrivateFontFamily(family);
    cSetFontFamily(family, Custom::Normal, QStringList());
}

void CustomObject::cLanguageChange()
{
    if (!d_obj || !d_obj->m_pWidget)
        return;
    if (!CustomPrivate::isFontFamilyChange() || (d_obj->m_nParameter & Custom::PrivateFontFamily))
        return;
    const QString family = Custom::globalFontFamily();
    QWidget* w = d_obj->m_pWidget;
    // An unchanged family is not set again, which spares the widget a font change.
    if (!family.isEmpty() && w->font().family() != family) {
        QFont font = w->font();
        font.setFamily(family);
        w->setFont(font);
    }
}

// cSetAttributeValue calls this after the value is stored, so a look-up made from here already
// finds it.
void CustomObject::cNotifyUpdateValue(const QString&, const QString&, Custom::ItemStatus)
{
}

bool CustomObject::cDrawContent(QPainter*, QStyleOption*)
{
    return false;
}

void CustomObject::cSetClassName(const QString& name)
{
    if (!d_obj)
        return;
    d_obj->m_strClassName = name;
    // A name given by code wins over the run-time class name of the controls.
    d_obj->m_bRuntimeClassName = false;
    d_obj->m_bNeedUpdate = true;
}

void CustomObject::cSetParentClassName(const QString& name)
{
    if (!d_obj)
        return;
    d_obj->m_strParentClassName = name;
    d_obj->m_bNeedUpdate = true;
}

QString CustomObject::cClassName() const
{
    return d_obj ? d_obj->m_strClassName : QString();
}

QString CustomObject::cParentClassName() const
{
    return d_obj ? d_obj->m_strParentClassName : QString();
}

// Flips just the bit: the widget's font follows when initWidgetParam next runs, while
// cLanguageChange respects the bit from now on.
void CustomObject::cSetIsUserFontFamily(bool on)
{
    if (!d_obj)
        return;
    if (on)
        d_obj->m_nParameter |= Custom::PrivateFontFamily;
    else
        d_obj->m_nParameter &= ~Custom::PrivateFontFamily;
}

Custom::ItemStatus CustomObject::cGetItemStatus(QStyle::State state) const
{
    // The order sets the priority. An enabled button held down under the mouse has State_Sunken
    // and State_MouseOver and gives Pressed; without State_Enabled the same flags give Disabled.
    if (!(state & QStyle::State_Enabled))
        return Custom::Disabled;
    if (state & QStyle::State_Sunken)
        return Custom::Pressed;
    if (state & QStyle::State_MouseOver)
        return Custom::Hover;
    return Custom::Normal;
}

bool CustomObject::cHasParameter(Custom::ObjectParameter parameter) const
{
    return cHasParameter(int(parameter));
}

bool CustomObject::cHasParameter(int parameter) const
{
    if (!d_obj)
        return false;
    d_obj->initData();
    // Zero asks whether no bit is set at all, as the mask test below would be true for 0 in every
    // case. Other numbers need all their bits: asking for 6 when m_nParameter is 4 gives false.
    if (parameter == 0)
        return d_obj->m_nParameter == 0;
    return (d_obj->m_nParameter & parameter) == parameter;
}

void CustomObject::cSetParameter(Custom::ObjectParameter parameter, bool on)
{
    cSetParameter(int(parameter), on);
}

void CustomObject::cSetParameter(int parameter, bool on)
{
    if (!d_obj)
        return;
    // Loaded first because a pending load would add the skin's bits afterwards and bring back a
    // bit turned off here.
    d_obj->initData();
    if (on)
        d_obj->m_nParameter |= parameter;
    else
        d_obj->m_nParameter &= ~parameter;
}

QString CustomObject::cAttributeValue(
    const QString& name, Custom::ItemStatus status, const QStringList& selectors, bool* found) const
{
    QString v;
    if (d_obj) {
        d_obj->initData();
        v = d_obj->getValue(name, status, selectors);
    }
    // Judged by the text alone: "0" counts as found, while #Empty# and a missing key do not. The
    // numeric getters return 0 in both cases, so their callers need this to tell them apart.
    if (found)
        *found = !v.isEmpty();
    return v;
}

void CustomObject::cSetAttributeValue(
    const QString& name, const QString& value, Custom::ItemStatus status, const QStringList& selectors)
{
    if (!d_obj)
        return;
    // The skin must be loaded before cClearValue blanks its entries; a pending load would fill
    // them again.
    d_obj->initData();
    // The first time code sets a name, the skin's values for it are blanked in every state. With
    // just a Normal BackgroundColor set, a skin colour for Hover would otherwise still win, since
    // getValue tries the state before it falls back to Normal.
    if (!d_obj->m_lstSetAttrName.contains(name)) {
        cClearValue(name);
        d_obj->m_lstSetAttrName.append(name);
    }
    d_obj->m_mapSetValue[CustomObjectData::getFullAttrName(name, status, selectors)] = value;
    cNotifyUpdateValue(name, value, status);
    d_obj->m_sizeHint = QSize(-1, -1);
    d_obj->m_strSizeHintText.clear();
}

QFont CustomObject::cFont(Custom::ItemStatus, const QStringList&) const
{
    if (!d_obj || !d_obj->m_pWidget)
        return QFont();
    d_obj->initData();
    return d_obj->m_pWidget->font();
}

QString CustomObject::cBackgroundImage(
    Custom::ItemStatus status, const QStringList& selectors, bool* found) const
{
    return cAttributeValue(QStringLiteral("BackgroundImage"), status, selectors, found);
}

QBrush CustomObject::cBackgroundColor(
    Custom::ItemStatus status, const QRect& rect, const QStringList& selectors, bool* found) const
{
    const QString text = cAttributeValue(QStringLiteral("BackgroundColor"), status, selectors, found);
    QRect area = rect;
    // Without a usable rect the brush is made for the whole widget.
    if (area.isEmpty() && d_obj && d_obj->m_pWidget)
        area = QRect(0, 0, d_obj->m_pWidget->width(), d_obj->m_pWidget->height());
    return Custom::string2Brush(text, area);
}

int CustomObject::cFontSize(Custom::ItemStatus status, const QStringList& selectors, bool* found) const
{
    const int size = cAttributeValue(QStringLiteral("FontSize"), status, selectors, found).toInt();
    if (size > 0)
        return size;
    // Falls back to the widget's font while found still reports the attribute, so a positive size
    // can come with found false. A font sized in points gives -1.
    if (d_obj && d_obj->m_pWidget)
        return d_obj->m_pWidget->font().pixelSize();
    return QFont().pixelSize();
}

QColor CustomObject::cFontColor(Custom::ItemStatus status, const QStringList& selectors, bool* found) const
{
    return Custom::string2Color(cAttributeValue(QStringLiteral("FontColor"), status, selectors, found));
}

QString CustomObject::cFontFamily(Custom::ItemStatus status, const QStringList& selectors, bool* found) const
{
    const QString text = cAttributeValue(QStringLiteral("FontFamily"), status, selectors, found);
    if (!text.isEmpty())
        return text;
    if (d_obj && d_obj->m_pWidget)
        return d_obj->m_pWidget->font().family();
    return QString();
}

int CustomObject::cBorderWidth(
    Custom::BorderEdge edge, Custom::ItemStatus status, const QStringList& selectors, bool* found) const
{
    // There is no fallback to AllEdge here: an edge without a value gives 0 and found false, and
    // borderParameter combines the two.
    return cAttributeValue(
        QStringLiteral("BorderWidth:") + Custom::borderEdge2String(edge), status, selectors, found)
        .toInt();
}

int CustomObject::cBorderRadius(
    Custom::BorderCorner corner, Custom::ItemStatus status, const QStringList& selectors, bool* found) const
{
    return cAttributeValue(
        QStringLiteral("BorderRadius:") + Custom::borderCorner2String(corner), status, selectors, found)
        .toInt();
}

QBrush CustomObject::cBorderColor(Custom::BorderEdge edge, Custom::ItemStatus status,
    const QStringList& selectors, const QRect& rect, bool* found) const
{
    return Custom::string2Brush(
        cAttributeValue(
            QStringLiteral("BorderColor:") + Custom::borderEdge2String(edge), status, selectors, found),
        rect);
}

QString CustomObject::cBorderImage(Custom::ItemStatus status, const QStringList& selectors, bool* found) const
{
    if (!d_obj) {
        if (found)
            *found = false;
        return QString();
    }
    return cAttributeValue(QStringLiteral("BorderImage"), status, selectors, found);
}

void CustomObject::cSetBackgroundImage(
    const QString& path, Custom::ItemStatus status, const QStringList& selectors)
{
    cSetAttributeValue(QStringLiteral("BackgroundImage"), path, status, selectors);
    // cDrawBackground looks for the image only with this bit; a path alone would not show if the
    // skin draws none.
    if (d_obj)
        d_obj->m_nParameter |= Custom::DrawBackgroundImage;
}

void CustomObject::cSetBackgroundColor(
    const QString& color, Custom::ItemStatus status, const QStringList& selectors)
{
    cSetAttributeValue(QStringLiteral("BackgroundColor"), color, status, selectors);
    if (d_obj)
        d_obj->m_nParameter |= Custom::DrawBackgroundColor;
}

void CustomObject::cSetFontSize(int pixels, Custom::ItemStatus status, const QStringList& selectors)
{
    cSetAttributeValue(QStringLiteral("FontSize"), QString::number(pixels), status, selectors);
    if (d_obj && d_obj->m_pWidget && pixels > 0) {
        QFont font = d_obj->m_pWidget->font();
        font.setPixelSize(pixels);
        d_obj->m_pWidget->setFont(font);
    }
}

void CustomObject::cSetFontColor(
    const QString& color, Custom::ItemStatus status, const QStringList& selectors)
{
    cSetAttributeValue(QStringLiteral("FontColor"), color, status, selectors);
}

void CustomObject::cSetFontFamily(
    const QString& family, Custom::ItemStatus status, const QStringList& selectors)
{
    cSetAttributeValue(QStringLiteral("FontFamily"), family, status, selectors);
    if (d_obj && d_obj->m_pWidget) {
        QFont font = d_obj->m_pWidget->font();
        font.setFamily(family);
        d_obj->m_pWidget->setFont(font);
    }
}

void CustomObject::cSetFont(const QFont& font, Custom::ItemStatus status, const QStringList& selectors)
{
    if (!d_obj || !d_obj->m_pWidget)
        return;
    cSetFontFamily(font.family(), status, selectors);
    // A font sized in points has pixelSize -1. That is stored too, and cFontSize and
    // initWidgetParam treat it as no size.
    cSetAttributeValue(QStringLiteral("FontSize"), QString::number(font.pixelSize()), status, selectors);
    d_obj->m_pWidget->setFont(font);
}

void CustomObject::cSetBorderWidth(
    int width, Custom::BorderEdge edge, Custom::ItemStatus status, const QStringList& selectors)
{
    const QString value = QString::number(width);
    cSetAttributeValue(
        QStringLiteral("BorderWidth:") + Custom::borderEdge2String(edge), value, status, selectors);
    // An edge's own value wins over the common one in borderParameter, so an earlier Left of 3
    // would survive a new AllEdge of 1 if the four edges were not written too.
    if (edge == Custom::AllEdge) {
        for (Custom::BorderEdge e : { Custom::Left, Custom::Right, Custom::Top, Custom::Bottom })
            cSetAttributeValue(
                QStringLiteral("BorderWidth:") + Custom::borderEdge2String(e), value, status, selectors);
    }
    if (d_obj)
        d_obj->m_nParameter |= Custom::DrawBorderWidth;
}

void CustomObject::cSetBorderRadius(
    int radius, Custom::BorderCorner corner, Custom::ItemStatus status, const QStringList& selectors)
{
    const QString value = QString::number(radius);
    cSetAttributeValue(
        QStringLiteral("BorderRadius:") + Custom::borderCorner2String(corner), value, status, selectors);
    if (corner == Custom::AllCorner) {
        for (Custom::BorderCorner c :
            { Custom::LeftTop, Custom::LeftBottom, Custom::RightTop, Custom::RightBottom })
            cSetAttributeValue(
                QStringLiteral("BorderRadius:") + Custom::borderCorner2String(c), value, status, selectors);
    }
    if (!d_obj)
        return;
    d_obj->m_nParameter |= Custom::DrawBorderRadius;
    // A common radius of 0 turns rounding off, so cResizeEvent builds no mask. A 0 for one corner
    // keeps the bit, as the others may still be round.
    if (corner == Custom::AllCorner && radius == 0)
        d_obj->m_nParameter &= ~Custom::DrawBorderRadius;
}

void CustomObject::cSetBorderColor(
    const QString& color, Custom::BorderEdge edge, Custom::ItemStatus status, const QStringList& selectors)
{
    cSetAttributeValue(
        QStringLiteral("BorderColor:") + Custom::borderEdge2String(edge), color, status, selectors);
    if (edge == Custom::AllEdge) {
        for (Custom::BorderEdge e : { Custom::Left, Custom::Right, Custom::Bottom, Custom::Top })
            cSetAttributeValue(
                QStringLiteral("BorderColor:") + Custom::borderEdge2String(e), color, status, selectors);
    }
    if (d_obj)
        d_obj->m_nParameter |= Custom::DrawBorderColor;
}

void CustomObject::cSetBorderImage(
    const QString& path, Custom::ItemStatus status, const QStringList& selectors)
{
    cSetAttributeValue(QStringLiteral("BorderImage"), path, status, selectors);
    if (d_obj)
        d_obj->m_nParameter |= Custom::DrawBorderImage;
}

void CustomObject::cClearValue(const QString& prefix)
{
    if (!d_obj)
        return;
    // Blanks the values but keeps the keys, since getValue treats empty as missing. The prefix
    // also reaches the states and selectors behind a name: BackgroundImage blanks
    // backgroundimage:down-arrow too. Values set by code are in the other map and stay.
    for (auto it = d_obj->m_mapAttribute.begin(); it != d_obj->m_mapAttribute.end(); ++it) {
        if (it.key().startsWith(prefix, Qt::CaseInsensitive))
            it.value().clear();
    }
}

void CustomObject::cResetAllValue()
{
    if (!d_obj)
        return;
    // Loads at once instead of at the next read, so font and fixed size are applied before this
    // returns.
    d_obj->m_bNeedUpdate = true;
    d_obj->initData();
}

void CustomObject::cCopyAttribute(CustomObject* other)
{
    if (!other || !other->d_obj || !d_obj)
        return;
    d_obj->m_strParentClassName = other->d_obj->m_strParentClassName;
    d_obj->m_strStyleSelector = other->d_obj->m_strStyleSelector;
    // The source is loaded before its parameters and map are taken, or stale ones would be copied.
    // That also leaves its m_bNeedUpdate false, so the copied map is used here without a load of
    // its own.
    other->d_obj->initData();
    d_obj->m_nParameter = other->d_obj->m_nParameter;
    d_obj->m_bNeedUpdate = other->d_obj->m_bNeedUpdate;
    d_obj->m_mapAttribute = other->d_obj->m_mapAttribute;
    d_obj->m_mapSetValue = other->d_obj->m_mapSetValue;
}

void CustomObject::cSetColorRect(int id, const QRect& rect, const QBrush& brush)
{
    if (d_obj)
        d_obj->m_mapColorRect[id] = qMakePair(rect, brush);
}

void CustomObject::cCustomEvent(QEvent* event)
{
    if (!event || !d_obj || event->type() != ChangeSkinEvent::EventType)
        return;
    // The old skin's values go now but loading waits: update() only queues a repaint, and the next
    // read calls initData. Values set by code live in m_mapSetValue and outlast the change.
    d_obj->m_mapAttribute.clear();
    d_obj->m_bNeedUpdate = true;
    if (d_obj->m_pWidget)
        d_obj->m_pWidget->update();
    event->setAccepted(false);
}

void CustomObject::cResizeEvent()
{
    if (!d_obj || !d_obj->m_pWidget || !cHasParameter(Custom::DrawBorderRadius))
        return;
    QWidget* widget = d_obj->m_pWidget;
    const int w = widget->width();
    const int h = widget->height();
    if (w <= 0 || h <= 0)
        return;
    const int r = cBorderRadius(Custom::AllCorner);
    // A corner without a radius, or with 0, takes the common one: AllCorner 4 and LeftTop 8 give 8
    // at the top left and 4 elsewhere.
    auto radius = [&](Custom::BorderCorner c) {
        const int v = cBorderRadius(c);
        return v < 1 ? r : v;
    };
    const int lt = radius(Custom::LeftTop);
    const int rt = radius(Custom::RightTop);
    const int lb = radius(Custom::LeftBottom);
    const int rb = radius(Custom::RightBottom);
    QPainterPath path;
    // Runs clockwise from the top edge, with each corner point as the control point of its curve.
    // With w 100 and rt 4 the line stops at (96, 0) and bends towards (100, 0) to end at (100, 4).
    path.moveTo(lt, 0);
    path.lineTo(w - rt, 0);
    path.quadTo(w, 0, w, rt);
    path.lineTo(w, h - rb);
    path.quadTo(w, h, w - rb, h);
    path.lineTo(lb, h);
    path.quadTo(0, h, 0, h - lb);
    path.lineTo(0, lt);
    path.quadTo(0, 0, lt, 0);
    path.closeSubpath();

    // In a widget mask color1 bits stay visible and color0 bits are cut away, so the bitmap starts
    // as color0 and the outline is filled in.
    QBitmap mask(w, h);
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawPath(path);
    // The painter must let go of the bitmap before it is handed over as the mask.
    painter.end();
    widget->setMask(mask);
}
