#include "VeskLUTTextFile.h"

#include <QByteArray>
#include <QIODevice>

namespace {

// Longer than any number the table can hold, with its line end.
constexpr qint64 kMaxLine = 24;

enum class Line { Number, End, Bad };

// One line holding a decimal number in [0, maximum].
Line readNumber(QIODevice& in, int maximum, int& value)
{
    if (in.atEnd())
        return Line::End;
    QByteArray line = in.readLine(kMaxLine);
    if (line.isEmpty())
        return Line::Bad; // a read error
    if (line.endsWith('\n')) {
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
    } else if (!in.atEnd()) {
        return Line::Bad; // too long for a number
    }
    if (line.isEmpty() || line.size() > 10)
        return Line::Bad;
    long long number = 0;
    for (char c : line) {
        if (c < '0' || c > '9')
            return Line::Bad;
        number = number * 10 + (c - '0');
    }
    if (number > maximum)
        return Line::Bad;
    value = int(number);
    return Line::Number;
}

} // namespace

bool VeskLUTTextFile::read(QIODevice& in, int maxPairs, int indexMax, int valueMax, QVector<QPoint>& out)
{
    if (indexMax < 0 || valueMax < 0)
        return false;
    QVector<QPoint> pairs;
    for (;;) {
        int index = 0;
        const Line first = readNumber(in, indexMax, index);
        if (first == Line::End)
            break;
        if (first == Line::Bad || pairs.size() >= maxPairs)
            return false;
        int value = 0;
        if (readNumber(in, valueMax, value) != Line::Number)
            return false;
        pairs.append(QPoint(index, value));
    }
    if (pairs.isEmpty())
        return false;
    out.swap(pairs);
    return true;
}

bool VeskLUTTextFile::write(QIODevice& out, const QVector<QPoint>& table)
{
    // One write for the whole table: at most 65536 entries of a few bytes.
    QByteArray text;
    text.reserve(table.size() * 12);
    for (const QPoint& entry : table) {
        text.append(QByteArray::number(entry.x())).append("\r\n");
        text.append(QByteArray::number(entry.y())).append("\r\n");
    }
    return out.write(text) == text.size();
}
