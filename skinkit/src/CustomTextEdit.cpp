/*
 * A text edit that takes its look from skin values but draws it through a Qt style sheet. Colours,
 * font and border are read for the Normal status and written into one template, to which the
 * scroll bar sheet is added. The sheet holds plain values, so it has to be built again after each
 * change of a value, of the skin or of the language's font; for the last two, cResetAllValue must
 * come first.
 */
#include "skinkit/CustomTextEdit.h"

#include <QKeyEvent>

#include "CustomObjectData.h"
#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/CustomPrivate.h"

namespace {
// The numbered places are filled in this order by the chained arg calls below: text colour,
// background, font size, family, border width and border colour. Adding a place means adding its
// arg at the same position.
const char* const kTemplate = "CustomTextEdit{color:%1;                                  "
                              "background-color:%2;                                  "
                              "font-size: %3px;                                  "
                              "font-family: %4;                                  "
                              "border: %5px solid %6;}";
} // namespace

void resetStyleSheet(CustomTextEdit* edit)
{
    if (!edit)
        return;
    const QString sheet = QString::fromLatin1(kTemplate)
                              .arg(Custom::color2String(edit->cFontColor(Custom::Normal, QStringList())))
                              .arg(Custom::color2String(
                                  edit->cBackgroundColor(Custom::Normal, QRect(), QStringList()).color()))
                              .arg(edit->cFontSize(Custom::Normal, QStringList()))
                              .arg(edit->cFontFamily(Custom::Normal, QStringList()))
                              .arg(edit->cBorderWidth(Custom::AllEdge, Custom::Normal, QStringList()))
                              .arg(Custom::brush2String(edit->cBorderColor(
                                  Custom::AllEdge, Custom::Normal, QStringList(), QRect())))
        + Custom::styleSheet(Custom::CustomScrollBar);
    // Setting a sheet replaces the previous one whole, which is why the scroll bar part is added
    // on every rebuild.
    edit->setStyleSheet(sheet);
}

CustomTextEdit::CustomTextEdit(QWidget* parent)
    : QTextEdit(parent)
    , CustomObject(this, QStringLiteral("Default"))
{
    init();
}

CustomTextEdit::CustomTextEdit(const QString& text, QWidget* parent)
    : QTextEdit(text, parent)
    , CustomObject(this, QStringLiteral("Default"))
{
    init();
}

CustomTextEdit::~CustomTextEdit() = default;

void CustomTextEdit::init()
{
    // Called from the constructors, so metaObject() resolves to this class even when a subclass is
    // being made.
    cSetClassName(QLatin1String(metaObject()->className()));
    d_obj->m_bRuntimeClassName = true;
    cResetAllValue();
    resetStyleSheet(this);
}

// Whichever value changed, the whole sheet is rebuilt, so the arguments are not needed.
void CustomTextEdit::cNotifyUpdateValue(const QString&, const QString&, Custom::ItemStatus)
{
    resetStyleSheet(this);
}

void CustomTextEdit::keyPressEvent(QKeyEvent* event)
{
    cRespondHotKey(event);
    QTextEdit::keyPressEvent(event);
}

void CustomTextEdit::changeEvent(QEvent* event)
{
    // The sheet names the family itself, so it is rebuilt from the values of
    // the new language rather than re-polished.
    if (event->type() == QEvent::LanguageChange && CustomPrivate::isFontFamilyChange()) {
        cResetAllValue();
        resetStyleSheet(this);
    }
    QTextEdit::changeEvent(event);
}

void CustomTextEdit::customEvent(QEvent* event)
{
    if (event->type() != ChangeSkinEvent::EventType)
        return;
    // The values of the skin now in force, not the cached ones of the old skin.
    cResetAllValue();
    resetStyleSheet(this);
}
