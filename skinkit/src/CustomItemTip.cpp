#include "CustomItemTip.h"

#include <QToolTip>

namespace CustomItemTip {

quint64 nextStamp()
{
    static quint64 s_stamp = 0;
    return ++s_stamp;
}

void showText(const QPoint& globalPos, const QString& text, QWidget* widget, bool forceNew)
{
    if (text.isEmpty()) {
        if (!forceNew)
            QToolTip::hideText();
        return;
    }
    if (forceNew)
        QToolTip::hideText();
    QToolTip::showText(globalPos, text, widget);
}

} // namespace CustomItemTip
