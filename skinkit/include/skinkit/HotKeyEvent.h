#pragma once

#include <QEvent>

#include "skinkit/SkinkitExport.h"

// Posted to the shortcut widget when a key press matches a registered hot key.
class SKINKIT_EXPORT HotKeyEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User + 4097);

    HotKeyEvent(Qt::KeyboardModifiers modifiers, int key, int id);
    ~HotKeyEvent() override;

    Qt::KeyboardModifiers modifiers() const { return m_modifiers; }
    int key() const { return m_key; }
    int id() const { return m_id; }

    Qt::KeyboardModifiers m_modifiers;
    int m_key;
    int m_id;
};
