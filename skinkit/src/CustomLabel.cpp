#include "skinkit/CustomLabel.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

#include "CustomObjectData.h"
#include "skinkit/ChangeSkinEvent.h"

namespace {
void setRoleBrush(QPalette* palette, QPalette::ColorRole role, const QBrush& brush)
{
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette->setBrush(group, role, brush);
}
} // namespace

void setInfo(CustomLabel* label, Custom::ItemStatus status)
{
    if (!label)
        return;
    label->setFont(label->cFont(status));
    QPalette palette = label->palette();
    bool found = false;
    const QBrush background = label->cBackgroundColor(
        status, QRect(0, 0, label->width(), label->height()), QStringList(), &found);
    if (found)
        setRoleBrush(&palette, label->backgroundRole(), background);
    const QColor fontColor = label->cFontColor(status, QStringList(), &found);
    if (found)
        setRoleBrush(&palette, label->foregroundRole(), QBrush(fontColor));
    label->setPalette(palette);
    const QString image = label->cBackgroundImage(status, QStringList(), &found);
    if (found) {
        const QPixmap pixmap(image);
        if (!pixmap.isNull())
            label->setPixmap(pixmap);
    }
}

CustomLabel::CustomLabel(QWidget* parent)
    : QLabel(parent)
    , CustomObject(this, QStringLiteral("Default"))
{
    init();
}

CustomLabel::CustomLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , CustomObject(this, QStringLiteral("Default"))
{
    init();
}

CustomLabel::~CustomLabel() = default;

void CustomLabel::init()
{
    cSetClassName(QLatin1String(metaObject()->className()));
    d_obj->m_bRuntimeClassName = true;
    cResetAllValue();
}

void CustomLabel::cDisplayElidedText()
{
    setText(fontMetrics().elidedText(text(), Qt::ElideRight, width()));
}

void CustomLabel::cSetStyleSelector(const QString& selector)
{
    CustomObject::cSetStyleSelector(selector);
    setInfo(this, Custom::Normal);
}

void CustomLabel::cNotifyUpdateValue(const QString& name, const QString& value, Custom::ItemStatus status)
{
    CustomObject::cNotifyUpdateValue(name, value, status);
    if (status != Custom::Normal)
        return;
    if (name == QLatin1String("FontColor")) {
        QPalette palette = this->palette();
        const QBrush brush(Custom::string2Color(value));
        setRoleBrush(&palette, foregroundRole(), brush);
        setRoleBrush(&palette, QPalette::Text, brush);
        setPalette(palette);
    } else if (name == QLatin1String("BackgroundColor")) {
        QPalette palette = this->palette();
        setRoleBrush(&palette, backgroundRole(), Custom::string2Brush(value, QRect()));
        setPalette(palette);
        setAutoFillBackground(true);
    } else if (name == QLatin1String("BackgroundImage")) {
        setAlignment(Qt::AlignCenter);
        setPixmap(QPixmap(value));
    }
}

bool CustomLabel::event(QEvent* event)
{
    // The skin's Normal look is applied once the label is about to be shown,
    // when the class of a derived label is known; before, the label would
    // show the application palette's text colour on the skin's background.
    if (event->type() == QEvent::Polish)
        setInfo(this, Custom::Normal);
    const bool handled = QLabel::event(event);
    // A style sheet set again on an ancestor (as windows do on a skin change)
    // repolishes the label, and the style sheet style puts back the palette
    // it saw at the previous polish: the colours of the skin before, when
    // the label had its skin event first. They are taken again afterwards.
    // A label not polished yet (one moved under its parent before it shows)
    // takes them at its polish.
    if (event->type() == QEvent::StyleChange && testAttribute(Qt::WA_WState_Polished))
        setInfo(this, underMouse() ? Custom::Hover : Custom::Normal);
    return handled;
}

void CustomLabel::enterEvent(QEvent* event)
{
    setInfo(this, Custom::Hover);
    QLabel::enterEvent(event);
}

void CustomLabel::leaveEvent(QEvent* event)
{
    setInfo(this, Custom::Normal);
    QLabel::leaveEvent(event);
}

void CustomLabel::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        cDrawBorder(&painter, QRect(0, 0, width(), height()), Custom::Normal, QStringList());
    }
    QLabel::paintEvent(event);
}

void CustomLabel::mouseReleaseEvent(QMouseEvent* event)
{
    emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void CustomLabel::keyPressEvent(QKeyEvent* event)
{
    cRespondHotKey(event);
    QLabel::keyPressEvent(event);
}

void CustomLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QLabel::changeEvent(event);
}

void CustomLabel::customEvent(QEvent* event)
{
    cCustomEvent(event);
    if (event->type() == ChangeSkinEvent::EventType)
        setInfo(this, Custom::Normal);
}
