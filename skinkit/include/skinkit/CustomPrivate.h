#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>

#include "skinkit/SkinkitExport.h"

class QDrag;
class QWidget;

// Process-wide registries of the skin engine: hot keys, the modal widgets
// that suspend them, the receiver of hot-key events and the font flag of the
// last language switch. GUI thread only.
class SKINKIT_EXPORT CustomPrivate {
public:
    static bool isFontFamilyChange();
    static void setIsFontFamilyChange(bool changed);

    static void addModalWidget(QWidget* widget);
    static void removeModalWidget(QWidget* widget);
    static int modalWidgetCount();

    static void setShortcutWidget(QWidget* widget);
    static QWidget* shortcutWidget();

    static QMap<int, QList<QPair<Qt::KeyboardModifiers, Qt::Key>>>& hotKeys();

    // Milliseconds of a monotonic clock used by the hot-key throttle; tests
    // replace it to step time without sleeping. Null restores the real clock.
    using Clock = qint64 (*)();
    static void setHotKeyClock(Clock clock);
    // Forgets that a hot key fired, so the next one fires regardless of time.
    static void resetHotKeyThrottle();

    // Runs the drag of a grid cell; tests replace it to deliver the drag
    // events themselves. Null restores QDrag::exec.
    using CellDragRunner = void (*)(QDrag* drag, Qt::DropAction action);
    static void setCellDragRunner(CellDragRunner runner);

    // The library version for a build date in the compiler's "Mmm dd yyyy" form.
    static QString versionFromDate(const QString& buildDate);

    static QMap<int, QList<QPair<Qt::KeyboardModifiers, Qt::Key>>> m_AllHotKey;
    static QSet<QWidget*> m_AllModalWidget;
    static bool m_bIsFontFamilyChange;
};
