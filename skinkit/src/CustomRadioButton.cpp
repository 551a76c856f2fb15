/*
 * Radio button drawn by the skin engine through CustomObject. Both constructors go through init,
 * which registers the class name and resets the attribute values. Size and painting start from a
 * Qt style option that is handed to the skin, but a style sheet set on the widget itself switches
 * both back to Qt.
 */
#include "skinkit/CustomRadioButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include "CustomObjectData.h"

CustomRadioButton::CustomRadioButton(QWidget* parent)
    : QRadioButton(parent)
    , CustomObject(this, QStringLiteral("Default"))
{
    init();
}

CustomRadioButton::CustomRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent)
    , CustomObject(this, QStringLiteral("Default"))
{
    init();
}

CustomRadioButton::~CustomRadioButton() = default;

void CustomRadioButton::init()
{
    cSetClassName(QLatin1String(metaObject()->className()));
    d_obj->m_bRuntimeClassName = true;
    cResetAllValue();
}

QString CustomRadioButton::cSuffixString(bool checked) const
{
    return checked ? QStringLiteral("checked") : QStringLiteral("unchecked");
}

void CustomRadioButton::initRadioButtonOption(QStyleOptionButton* option) const
{
    if (option)
        initStyleOption(option);
}

QSize CustomRadioButton::sizeHint() const
{
    // Must make the same choice as paintEvent, or the widget would be measured by one engine and
    // drawn by the other.
    if (!styleSheet().isEmpty())
        return QRadioButton::sizeHint();
    QStyleOptionButton option;
    initRadioButtonOption(&option);
    const QSize size = cSizeHint(&option);
    // A negative width or height means that the skin gave no usable size.
    if (size.width() < 0 || size.height() < 0)
        return QRadioButton::sizeHint();
    return size;
}

void CustomRadioButton::paintEvent(QPaintEvent* event)
{
    if (!styleSheet().isEmpty()) {
        QRadioButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initRadioButtonOption(&option);
    QPainter painter(this);
    cDrawWidget(Custom::RadioButton, &painter, QRect(0, 0, width(), height()), &option);
}

bool CustomRadioButton::hitButton(const QPoint&) const
{
    // The position is not looked at, so a click on the empty space beside the indicator and text
    // also selects the button.
    return true;
}

void CustomRadioButton::keyPressEvent(QKeyEvent* event)
{
    // The hot key handler sees the key first, and the base class gets it afterwards in any case.
    cRespondHotKey(event);
    QRadioButton::keyPressEvent(event);
}

void CustomRadioButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QRadioButton::changeEvent(event);
}

void CustomRadioButton::customEvent(QEvent* event)
{
    cCustomEvent(event);
}
