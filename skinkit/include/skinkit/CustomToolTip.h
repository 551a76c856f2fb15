#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include "skinkit/SkinkitExport.h"

class QWidget;

// The skinned balloon tip: rounded corners, a pointer mark on its top edge,
// skin colours and lines separated by CR LF. At most one tip exists.
class SKINKIT_EXPORT CustomToolTip {
public:
    static void showText(const QPoint& pos, const QString& text, QWidget* w, const QRect& rect,
        int msecDisplayTime, bool forceNew = false);
    static void showText(
        const QPoint& pos, const QString& text, QWidget* w, const QRect& rect, bool forceNew);
    static void showText(const QPoint& pos, const QString& text, QWidget* w = nullptr, bool forceNew = false);
    static void setFont(const QFont& font);
    static void setSharpCornerPosition(int percent);
    static void setLineDistance(int pixels);

    // How long a tip of this text stays when shown with that display time.
    static int displayTime(const QString& text, int msecDisplayTime);
};
