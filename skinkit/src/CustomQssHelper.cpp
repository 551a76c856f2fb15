/*
 * Style access shared by skinned widgets: selector, user data, private font, shadow and reaction
 * to a language change. The state lives in one CustomQssHelperData object, which the helper owns
 * whichever constructor supplied it. That pointer may be null, so methods test it first and then
 * do nothing or return a neutral value. cSetPrivateFontFamily sets a flag that makes
 * cLanguageChange leave the widget alone.
 */
#include "skinkit/CustomQssHelper.h"

#include <QGraphicsDropShadowEffect>
#include <QStyle>
#include <QWidget>

#include "CustomQssHelperData.h"
#include "CustomStyleSheetData.h"
#include "skinkit/CustomPrivate.h"

CustomQssHelper::CustomQssHelper(QWidget* widget)
    : d_qss(new CustomQssHelperData(widget))
{
}

CustomQssHelper::CustomQssHelper(CustomQssHelperData* data)
    : d_qss(data)
{
}

CustomQssHelper::~CustomQssHelper()
{
    // The object may be of a derived type; the virtual destructor of CustomQssHelperData lets it
    // be destroyed completely from here.
    delete d_qss;
}

QString CustomQssHelper::cStyleSelector() const
{
    return d_qss ? d_qss->m_strStyleSelector : QString();
}

QString CustomQssHelper::cLanguageString() const
{
    // Reads the shared skin data without loading it, so the result is empty until something else
    // has created that data.
    CustomStyleSheetData* data = m_xmlSharePointData.data();
    if (!data)
        return QString();
    return Custom::language2String(data->m_language);
}

void CustomQssHelper::cSetUserData(const QVariant& value)
{
    if (d_qss)
        d_qss->m_userData = value;
}

QVariant CustomQssHelper::cUserData() const
{
    // Without data the result is a valid variant holding a null string, not an invalid variant.
    return d_qss ? d_qss->m_userData : QVariant(QString());
}

void CustomQssHelper::cSetStyleSelector(const QString& selector)
{
    if (d_qss)
        d_qss->m_strStyleSelector = selector;
}

void CustomQssHelper::cSetStyleSelector(Custom::CommonStyleSelector selector)
{
    cSetStyleSelector(Custom::commonStyleSelector(selector));
}

void CustomQssHelper::cSetPrivateFontFamily(const QString& family)
{
    if (!d_qss)
        return;
    // The flag is set before the widget is checked, so the private font is remembered even when
    // there is no style sheet to rewrite.
    d_qss->m_nParameter |= Custom::PrivateFontFamily;
    QWidget* w = d_qss->m_pWidget;
    if (!w || w->styleSheet().isEmpty())
        return;
    QString sheet = w->styleSheet();
    // A language without a family has an empty name; replacing an empty text
    // would put the family between every two characters.
    const QString zh = Custom::globalFontFamily(Custom::Zh_cn);
    const QString en = Custom::globalFontFamily(Custom::En_us);
    if (!zh.isEmpty())
        sheet.replace(zh, family);
    if (!en.isEmpty())
        sheet.replace(en, family);
    w->setStyleSheet(sheet);
}

void CustomQssHelper::cSetShadowEnable(bool enable, QWidget* widget)
{
    if (!d_qss || !d_qss->m_pShadowEffect)
        return;
    QWidget* target = widget ? widget : d_qss->m_pWidget;
    Q_UNUSED(target);
    d_qss->m_pShadowEffect->setEnabled(enable);
}

void CustomQssHelper::cLanguageChange()
{
    if (!d_qss || !d_qss->m_pWidget)
        return;
    if (d_qss->m_nParameter & Custom::PrivateFontFamily)
        return;
    // Custom::setLanguage sets this mark by comparing the old and new global family; when the
    // family stays the same there is nothing to apply again.
    if (!CustomPrivate::isFontFamilyChange())
        return;
    QWidget* w = d_qss->m_pWidget;
    // The style must release the widget before it is polished again, so that it sets the widget up
    // afresh with the new font.
    w->style()->unpolish(w);
    w->style()->polish(w);
}

bool CustomQssHelper::cShadowEnable() const
{
    // Without a shadow effect the getters report a disabled shadow, radius 0, offset (0, 0) and an
    // invalid color.
    return d_qss && d_qss->m_pShadowEffect ? d_qss->m_pShadowEffect->isEnabled() : false;
}

float CustomQssHelper::cShadowBulrRadius() const
{
    return d_qss && d_qss->m_pShadowEffect ? float(d_qss->m_pShadowEffect->blurRadius()) : 0.0f;
}

QPointF CustomQssHelper::cShadowOffset() const
{
    return d_qss && d_qss->m_pShadowEffect ? d_qss->m_pShadowEffect->offset() : QPointF(0, 0);
}

QColor CustomQssHelper::cShadowColor() const
{
    return d_qss && d_qss->m_pShadowEffect ? d_qss->m_pShadowEffect->color() : QColor();
}

void CustomQssHelper::cSetShadowBulrRadius(float radius)
{
    // Without an effect the value is dropped, not kept for later; the other shadow setters do the
    // same.
    if (d_qss && d_qss->m_pShadowEffect)
        d_qss->m_pShadowEffect->setBlurRadius(radius);
}

void CustomQssHelper::cSetShadowOffset(const QPointF& offset)
{
    if (d_qss && d_qss->m_pShadowEffect)
        d_qss->m_pShadowEffect->setOffset(offset);
}

void CustomQssHelper::cSetShadowColor(const QColor& color)
{
    if (d_qss && d_qss->m_pShadowEffect)
        d_qss->m_pShadowEffect->setColor(color);
}

void CustomQssHelper::cRespondHotKey(QKeyEvent* event)
{
    Custom::activeHotKey(event);
}
