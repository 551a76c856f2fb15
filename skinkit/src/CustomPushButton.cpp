/*
 * Push button drawn by the skin engine, with an optional guard against repeated clicks. Setters
 * store the look as attributes through CustomObject; sizeHint and paintEvent pass a Qt style
 * option to it, unless the widget has a style sheet of its own, in which case Qt does the work.
 * With the guard on, a mouse release marks the button busy and starts a short timer, and mouse
 * presses and releases are ignored until the timer clears the mark. Guarded buttons are listed by
 * number in a list shared by all buttons.
 */
#include "skinkit/CustomPushButton.h"

#include <QBasicTimer>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>

#include "CustomObjectData.h"

// Name of the dynamic property that marks a button whose clicks are guarded.
static const QString s_strControlClickEvent = QStringLiteral("cSetControlClickEvent");
// Numbers of the buttons whose click guard is on; numbers are never reused.
static QList<int> g_ControlList;
static int g_nIndex = 0;

class CustomPushButtonPrivate {
public:
    // Set by each mouse release that gets through, guarded or not, but it blocks presses and
    // releases only while the guard is on.
    bool busy = false;
    bool ignoreMouse = false;
    // -1 means that the guard is off; numbers in use start at 1.
    int guardNumber = -1;
    QBasicTimer guardTimer;
};

CustomPushButton::CustomPushButton(QWidget* parent, StyleSelector look)
    : QPushButton(parent)
    , CustomObject(this, QStringLiteral("Default"))
    , d(new CustomPushButtonPrivate)
{
    init(look);
}

CustomPushButton::CustomPushButton(const QString& text, QWidget* parent, StyleSelector look)
    : QPushButton(text, parent)
    , CustomObject(this, QStringLiteral("Default"))
    , d(new CustomPushButtonPrivate)
{
    init(look);
}

CustomPushButton::~CustomPushButton()
{
    if (d->guardNumber >= 0)
        g_ControlList.removeAll(d->guardNumber);
    d->guardTimer.stop();
    delete d;
}

void CustomPushButton::init(StyleSelector look)
{
    // During construction metaObject() resolves to this class, so a subclass under construction
    // also gets the name CustomPushButton here.
    cSetClassName(QLatin1String(metaObject()->className()));
    d_obj->m_bRuntimeClassName = true;
    cSetStyleSelector(styleSelectorText(look));
    // An auto-default button in a dialog could be triggered by Enter.
    setAutoDefault(false);
    setDefault(false);
}

QString CustomPushButton::styleSelectorText(int look)
{
    switch (look) {
    case Default:
        return QStringLiteral("Default");
    case GrayWhite:
        return QStringLiteral("GrayWhite");
    case DarkBlack:
        return QStringLiteral("DarkBlack");
    case LittleBase:
        return QStringLiteral("LittleBase");
    case MiddleBase:
        return QStringLiteral("MiddleBase");
    default:
        return QString();
    }
}

void CustomPushButton::cSetButtonStyleSelector(StyleSelector look)
{
    cSetStyleSelector(styleSelectorText(look));
}

void CustomPushButton::cSetIcon(const QString& path, Custom::ItemStatus status)
{
    cSetAttributeValue(QStringLiteral("Icon"), path, status, QStringList());
    // Only the picture for the normal state also becomes Qt's own icon; the other states exist
    // only as attributes.
    if (status == Custom::Normal)
        setIcon(QIcon(path));
}

void CustomPushButton::cSetBaseBackgroundImage(
    const QString& path, Custom::ItemStatus status, const QStringList& selectors)
{
    cSetAttributeValue(QStringLiteral("BaseBackgroundImage"), path, status, selectors);
}

void CustomPushButton::cSetBackgroundAlign(Qt::Alignment alignment)
{
    // The flags are stored as decimal text: Qt::AlignCenter is 0x80 | 0x04, which gives "132".
    cSetAttributeValue(QStringLiteral("Alignment"), QString::number(int(alignment)), Custom::Normal);
}

void CustomPushButton::cSetIconAlign(Qt::Alignment alignment)
{
    cSetAttributeValue(QStringLiteral("IconAlignment"), QString::number(int(alignment)), Custom::Normal);
}

void CustomPushButton::cSetControlClickEvent(bool on)
{
    // An unguarded release leaves busy set and starts no timer. Without this reset, turning the
    // guard on afterwards would block the button for good.
    d->busy = false;
    if (on) {
        if (d->guardNumber >= 0)
            g_ControlList.removeAll(d->guardNumber);
        d->guardNumber = ++g_nIndex;
        g_ControlList.append(d->guardNumber);
    } else {
        // When the guard is already off the number is -1, which is never in the list, so nothing
        // is removed.
        g_ControlList.removeAll(d->guardNumber);
        d->guardNumber = -1;
        d->guardTimer.stop();
    }
    setProperty(s_strControlClickEvent.toLatin1().constData(), on);
}

void CustomPushButton::cSetIgnoreMouseEvent(bool ignore)
{
    d->ignoreMouse = ignore;
}

int CustomPushButton::cControlClickIndex() const
{
    return d->guardNumber;
}

QSize CustomPushButton::sizeHint() const
{
    if (!styleSheet().isEmpty())
        return QPushButton::sizeHint();
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize size = cSizeHint(&option);
    // A negative width or height counts as no size from the skin, and Qt's hint is used.
    if (size.width() < 0 || size.height() < 0)
        return QPushButton::sizeHint();
    return size;
}

void CustomPushButton::paintEvent(QPaintEvent* event)
{
    if (!styleSheet().isEmpty()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool sunken = option.state & QStyle::State_Sunken;
    // The option can still report hover or press after the cursor has left, so the real cursor
    // position decides. In a button 80 wide, x from 0 to 79 is inside; outside, both flags are
    // cleared before drawing.
    if ((sunken && !d->busy) || (option.state & QStyle::State_MouseOver)) {
        const QPoint pos = mapFromGlobal(QCursor::pos());
        if (!QRect(0, 0, width(), height()).contains(pos))
            option.state &= ~(QStyle::State_Sunken | QStyle::State_MouseOver);
    }
    QPainter painter(this);
    cDrawWidget(Custom::PushButton, &painter, QRect(0, 0, width(), height()), &option);
}

void CustomPushButton::mousePressEvent(QMouseEvent* event)
{
    if (d->guardNumber >= 0 && d->busy) {
        // An ignored mouse event goes on to the parent widget.
        event->ignore();
        return;
    }
    QPushButton::mousePressEvent(event);
    // The base class accepts the press, so ignoring must come after it; the button reacts and the
    // parent still gets the event.
    if (d->ignoreMouse)
        event->ignore();
}

void CustomPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (d->guardNumber >= 0 && d->busy) {
        event->ignore();
        return;
    }
    // Must be set before the base call, which emits clicked: if a slot runs its own event loop, a
    // guarded button already refuses further clicks there.
    d->busy = true;
    // A slot connected to clicked may delete the button.
    QPointer<CustomPushButton> self(this);
    QPushButton::mouseReleaseEvent(event);
    if (!self)
        return;
    // The number is read again because a slot may have switched the guard. An unguarded button has
    // -1, is not found, and starts no timer.
    if (g_ControlList.contains(d->guardNumber)) {
        if (d->ignoreMouse)
            event->ignore();
        d->guardTimer.start(100, this);
        update();
    }
}

void CustomPushButton::mouseMoveEvent(QMouseEvent* event)
{
    QPushButton::mouseMoveEvent(event);
    if (d->ignoreMouse)
        event->ignore();
}

void CustomPushButton::timerEvent(QTimerEvent* event)
{
    // Other timers, such as the one Qt uses for auto-repeat, must still reach the base class.
    if (event->timerId() == d->guardTimer.timerId()) {
        d->guardTimer.stop();
        d->busy = false;
        update();
        return;
    }
    QPushButton::timerEvent(event);
}

void CustomPushButton::keyPressEvent(QKeyEvent* event)
{
    // Qt would use these keys to move the focus between buttons; ignoring them leaves them to the
    // parent. Up and Down still go to the base class.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CustomPushButton::resizeEvent(QResizeEvent* event)
{
    cResizeEvent();
    QPushButton::resizeEvent(event);
}

void CustomPushButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QPushButton::changeEvent(event);
}

void CustomPushButton::customEvent(QEvent* event)
{
    cCustomEvent(event);
}
