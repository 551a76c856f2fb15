#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Catches the message boxes of a test while it lives: those of QFunction
// (answered at once, without a modal loop) and skinned boxes shown directly
// (closed as they come up). Each is kept as "heading|content|icon" (icon -1
// for a box shown directly).
class MessageBoxTrap {
public:
    MessageBoxTrap();
    ~MessageBoxTrap();
    MessageBoxTrap(const MessageBoxTrap&) = delete;
    MessageBoxTrap& operator=(const MessageBoxTrap&) = delete;

    const QStringList& seen() const { return m_seen; }
    void clear() { m_seen.clear(); }

private:
    QTimer m_timer;
    QStringList m_seen;
};
