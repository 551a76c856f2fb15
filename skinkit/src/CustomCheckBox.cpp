/*
 * Draws a check box from skin attributes, and leaves size, painting and click area to QCheckBox as
 * soon as the widget has a style sheet of its own. sizeHint, paintEvent and hitButton each make
 * that test, and they must agree or the clickable area would no longer match what is drawn. All
 * three work from a style option filled by initCheckBoxOption. Both constructors finish in init.
 */
#include "skinkit/CustomCheckBox.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include "CustomObjectData.h"

CustomCheckBox::CustomCheckBox(QWidget* parent, StyleSelector look)
    : QCheckBox(parent)
    , CustomObject(this, QStringLiteral("Default"))
{
    init(look);
}

CustomCheckBox::CustomCheckBox(const QString& text, QWidget* parent, StyleSelector look)
    : QCheckBox(text, parent)
    , CustomObject(this, QStringLiteral("Default"))
{
    init(look);
}

CustomCheckBox::~CustomCheckBox() = default;

// Called during construction, when metaObject() still answers for this class, so a derived class
// is registered here under the name of this one.
void CustomCheckBox::init(StyleSelector look)
{
    cSetClassName(QLatin1String(metaObject()->className()));
    d_obj->m_bRuntimeClassName = true;
    cSetStyleSelector(styleSelectorText(look));
    cResetAllValue();
}

QString CustomCheckBox::styleSelectorText(int look)
{
    switch (look) {
    case Default:
        return QStringLiteral("Default");
    case GrayWhite:
        return QStringLiteral("GrayWhite");
    case DarkBlack:
        return QStringLiteral("DarkBlack");
    case GraySwitch:
        return QStringLiteral("GraySwitch");
    case DarkSwitch:
        return QStringLiteral("DarkSwitch");
    default:
        return QString();
    }
}

QString CustomCheckBox::cSuffixString(Qt::CheckState state) const
{
    switch (state) {
    case Qt::Checked:
        return QStringLiteral("checked");
    case Qt::PartiallyChecked:
        return QStringLiteral("partiallyChecked");
    default:
        return QStringLiteral("unchecked");
    }
}

void CustomCheckBox::initCheckBoxOption(QStyleOptionButton* option) const
{
    if (option)
        initStyleOption(option);
}

QSize CustomCheckBox::sizeHint() const
{
    if (!styleSheet().isEmpty())
        return QCheckBox::sizeHint();
    QStyleOptionButton option;
    initCheckBoxOption(&option);
    const QSize size = cSizeHint(&option);
    // A negative width or height counts as no usable size from the skin, and Qt's own hint is
    // used.
    if (size.width() < 0 || size.height() < 0)
        return QCheckBox::sizeHint();
    return size;
}

void CustomCheckBox::paintEvent(QPaintEvent* event)
{
    if (!styleSheet().isEmpty()) {
        QCheckBox::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initCheckBoxOption(&option);
    QPainter painter(this);
    cDrawWidget(Custom::CheckBox, &painter, QRect(0, 0, width(), height()), &option);
}

// Limits clicks to the indicator image when there is a text or an icon. In a widget of 100 x 30
// with a 16 x 16 image, the area covers x 0 to 15 and y 7 to 22; right-to-left direction moves it
// to the right edge.
bool CustomCheckBox::hitButton(const QPoint& pos) const
{
    if (!styleSheet().isEmpty())
        return QCheckBox::hitButton(pos);
    QStyleOptionButton option;
    initCheckBoxOption(&option);
    const QString suffix = cSuffixString(checkState());
    const QString image = cBackgroundImage(cGetItemStatus(option.state), QStringList { suffix });
    if (image.isEmpty())
        return QCheckBox::hitButton(pos);
    // With nothing beside the image, the whole widget takes the click.
    if (icon().isNull() && text().isEmpty())
        return true;
    const QSize size = QImage(image).size();
    const QRect area = QStyle::alignedRect(
        option.direction, Qt::AlignLeft | Qt::AlignVCenter, size, QRect(0, 0, width(), height()));
    return area.contains(pos);
}

// Compares the state around Qt's handling, so a release outside the click area sends nothing.
// Changes by setChecked or the keyboard do not pass through here and are reported by
// QCheckBox::stateChanged alone.
void CustomCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    const Qt::CheckState before = checkState();
    QCheckBox::mouseReleaseEvent(event);
    const Qt::CheckState after = checkState();
    if (after != before)
        emit sigStateChanged(int(after));
}

void CustomCheckBox::keyPressEvent(QKeyEvent* event)
{
    cRespondHotKey(event);
    QCheckBox::keyPressEvent(event);
}

void CustomCheckBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QCheckBox::changeEvent(event);
}

void CustomCheckBox::customEvent(QEvent* event)
{
    cCustomEvent(event);
}
