/*
 * Gives GoogleTest a readable form of Qt values by overloading PrintTo in the global namespace,
 * where argument-dependent lookup finds it for Qt's own types.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTime>
#include <ostream>

// Readable failure messages for the Qt values the composite-widget tests compare.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

// A null date is named in words, because toString() would give an empty text.
inline void PrintTo(const QDate& date, std::ostream* os)
{
    *os << (date.isNull() ? std::string("null date") : date.toString(Qt::ISODate).toStdString());
}

inline void PrintTo(const QTime& time, std::ostream* os)
{
    *os << (time.isNull() ? std::string("null time") : time.toString(Qt::ISODate).toStdString());
}

inline void PrintTo(const QDateTime& dateTime, std::ostream* os)
{
    *os << (dateTime.isNull() ? std::string("null date-time") : dateTime.toString(Qt::ISODate).toStdString());
}

inline void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << '(' << p.x() << ", " << p.y() << ')';
}

// QRect::right() is left + width - 1, so a 10 by 5 rectangle at the origin prints as (0, 0)-(9,
// 4).
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << '(' << r.left() << ", " << r.top() << ")-(" << r.right() << ", " << r.bottom() << ')';
}
