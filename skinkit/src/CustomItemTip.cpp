/*
 * Passes tip requests straight on to CustomToolTip and hands out stamps from a process-wide
 * counter starting at 1.
 */
#include "CustomItemTip.h"

#include "skinkit/CustomToolTip.h"

namespace CustomItemTip {

quint64 nextStamp()
{
    static quint64 s_stamp = 0;
    return ++s_stamp;
}

void showText(const QPoint& globalPos, const QString& text, QWidget* widget, bool forceNew)
{
    CustomToolTip::showText(globalPos, text, widget, forceNew);
}

} // namespace CustomItemTip
