#pragma once

#include "TextFit.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdio>

// 1 when a text of the pictured widget is cut, each cut text named on
// stderr; 0 when every text shows whole.
inline int textsCut(QWidget* widget, const QString& picture)
{
    const QStringList cut = TextFit::overflows(widget);
    for (const QString& line : cut)
        std::fprintf(stderr, "%s: %s\n", qPrintable(picture), qPrintable(line));
    return cut.isEmpty() ? 0 : 1;
}
