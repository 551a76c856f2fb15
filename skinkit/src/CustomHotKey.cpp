// Hot keys and the modal-widget registry.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "skinkit/Custom.h"
#include "skinkit/CustomPrivate.h"
#include "skinkit/HotKeyEvent.h"

// An id may own several combinations. activeHotKey() walks this map in ascending id order and
// stops at the first hit, so when two ids share a combination the lowest id gets it.
QMap<int, QList<QPair<Qt::KeyboardModifiers, Qt::Key>>> CustomPrivate::m_AllHotKey;
// Hot keys stay off while this set holds any widget.
QSet<QWidget*> CustomPrivate::m_AllModalWidget;
bool CustomPrivate::m_bIsFontFamilyChange = false;

namespace {

// Guarded so that a deleted main window never receives a post.
QPointer<QWidget> s_ShortcutWidget;
// A registered modal widget that dies unregistered must not keep hot keys off
// for the rest of the process: its destroyed signal drops it.
QHash<QWidget*, QMetaObject::Connection> s_modalConnections;

// Milliseconds since the first call, which itself starts the timer and so reads about 0.
qint64 realClock()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

CustomPrivate::Clock s_clock = &realClock;
// The first match must skip the interval test: the real clock starts near 0 and s_CostTime is 0,
// so 0 - 0 < 200 would drop it.
bool s_bFirst = true;
qint64 s_CostTime = 0;

} // namespace

HotKeyEvent::HotKeyEvent(Qt::KeyboardModifiers modifiers, int key, int id)
    : QEvent(EventType)
    , m_modifiers(modifiers)
    , m_key(key)
    , m_id(id)
{
}

HotKeyEvent::~HotKeyEvent() = default;

bool CustomPrivate::isFontFamilyChange()
{
    return m_bIsFontFamilyChange;
}

void CustomPrivate::setIsFontFamilyChange(bool changed)
{
    m_bIsFontFamilyChange = changed;
}

void CustomPrivate::addModalWidget(QWidget* widget)
{
    // A second registration must stop here, or the new connection would overwrite the stored
    // handle of the first, which could then no longer be disconnected.
    if (!widget || widget == s_ShortcutWidget.data() || m_AllModalWidget.contains(widget))
        return;
    m_AllModalWidget.insert(widget);
    // The lambda uses the pointer as a key and never dereferences it, since the widget is already
    // being destroyed when it runs.
    s_modalConnections.insert(widget, QObject::connect(widget, &QObject::destroyed, [widget]() {
        m_AllModalWidget.remove(widget);
        s_modalConnections.remove(widget);
    }));
}

void CustomPrivate::removeModalWidget(QWidget* widget)
{
    if (!widget || widget == s_ShortcutWidget.data())
        return;
    m_AllModalWidget.remove(widget);
    auto it = s_modalConnections.find(widget);
    if (it != s_modalConnections.end()) {
        QObject::disconnect(it.value());
        s_modalConnections.erase(it);
    }
}

int CustomPrivate::modalWidgetCount()
{
    return m_AllModalWidget.size();
}

void CustomPrivate::setShortcutWidget(QWidget* widget)
{
    s_ShortcutWidget = widget;
}

QWidget* CustomPrivate::shortcutWidget()
{
    return s_ShortcutWidget.data();
}

QMap<int, QList<QPair<Qt::KeyboardModifiers, Qt::Key>>>& CustomPrivate::hotKeys()
{
    return m_AllHotKey;
}

void CustomPrivate::setHotKeyClock(Clock clock)
{
    // Passing null puts the real clock back.
    s_clock = clock ? clock : &realClock;
}

void CustomPrivate::resetHotKeyThrottle()
{
    s_bFirst = true;
    s_CostTime = 0;
}

namespace Custom {

void registerHotKey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    CustomPrivate::m_AllHotKey[id].append(qMakePair(modifiers, key));
}

void unRegisterHotKey(int id)
{
    CustomPrivate::m_AllHotKey.remove(id);
}

void clearHotKey()
{
    CustomPrivate::m_AllHotKey.clear();
}

void activeHotKey(QKeyEvent* event)
{
    if (!event || !CustomPrivate::m_AllModalWidget.isEmpty())
        return;
    const Qt::KeyboardModifiers m = event->modifiers();
    const int k = event->key();
    int selected = 0;
    bool matched = false;
    for (auto it = CustomPrivate::m_AllHotKey.constBegin();
         it != CustomPrivate::m_AllHotKey.constEnd() && !matched; ++it) {
        for (const auto& combination : it.value()) {
            // Modifiers must be equal, not merely included: Ctrl+Shift+A does not fire an entry
            // for Ctrl+A.
            if (combination.first == m && combination.second == k) {
                selected = it.key();
                matched = true;
                break;
            }
        }
    }
    if (!matched)
        return;
    // The clock is read after a match, so other keys never touch the throttle, which all ids
    // share.
    const qint64 now = s_clock();
    if (s_bFirst) {
        s_bFirst = false;
    } else if (now - s_CostTime < 200) {
        // A dropped press leaves s_CostTime alone and the event unaccepted. After a hit at 1000,
        // one at 1150 is dropped and one at 1200 passes.
        return;
    }
    s_CostTime = now;
    // postEvent() takes ownership of the event; without a receiver it has to be deleted here. The
    // key event is accepted in both cases.
    auto* hotKey = new HotKeyEvent(m, k, selected);
    event->accept();
    if (QWidget* receiver = s_ShortcutWidget.data())
        QCoreApplication::postEvent(receiver, hotKey, Qt::NormalEventPriority);
    else
        delete hotKey;
}

void setMainDialog(QWidget* widget)
{
    CustomPrivate::setShortcutWidget(widget);
}

QWidget* mainDialog()
{
    return CustomPrivate::shortcutWidget();
}

bool enableActiveShortcut()
{
    return CustomPrivate::m_AllModalWidget.isEmpty();
}

} // namespace Custom
