// Cell indexes, the layout text and the move rule of the current cell: pure
// computation on values.
#include <QStringList>
#include <algorithm>

#include "CustomMultiSquare_p.h"
#include "skinkit/CustomMultiSquare.h"

using CeilIndex = CustomMultiSquare::CeilIndex;

CeilIndex::CeilIndex()
    : row(-1)
    , column(-1)
    , lastRow(-1)
    , lastColumn(-1)
{
}

CeilIndex::CeilIndex(int r, int c, int lr, int lc)
    : row(r)
    , column(c)
    , lastRow(lr == -1 ? r : lr)
    , lastColumn(lc == -1 ? c : lc)
{
}

bool CeilIndex::isValid() const
{
    return column >= 0 && row >= 0 && row <= lastRow && column <= lastColumn;
}

bool CeilIndex::contains(const CeilIndex& other)
{
    return row <= other.row && lastRow >= other.lastRow && column <= other.column
        && lastColumn >= other.lastColumn;
}

bool CeilIndex::operator==(const CeilIndex& other) const
{
    return row == other.row && column == other.column && lastRow == other.lastRow
        && lastColumn == other.lastColumn;
}

bool CeilIndex::operator!=(const CeilIndex& other) const
{
    return !(*this == other);
}

bool CeilIndex::operator<(const CeilIndex& other) const
{
    if (row != other.row)
        return row < other.row;
    return column < other.column;
}

QList<CeilIndex> CustomMultiSquare::toCeilIndexs(int rows, int columns)
{
    QList<CeilIndex> cells;
    if (rows < 1 || columns < 1)
        return cells;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            cells.append(CeilIndex(r, c, r, c));
    }
    return cells;
}

QString CustomMultiSquare::toCeilInfos(const QList<CeilIndex>& cells)
{
    QList<CeilIndex> sorted = cells;
    std::stable_sort(sorted.begin(), sorted.end());
    // The counts are one more than the highest last row and column; a last
    // row of INT_MAX must not wrap, so they are counted in 64 bits.
    qint64 highestRow = -1;
    qint64 highestColumn = -1;
    QString text;
    const QString sep = QStringLiteral(",");
    for (const CeilIndex& c : sorted) {
        highestRow = std::max<qint64>(highestRow, c.lastRow);
        highestColumn = std::max<qint64>(highestColumn, c.lastColumn);
        text += QLatin1Char('(') + QString::number(c.row) + sep + QString::number(c.column) + sep
            + QString::number(c.lastRow) + sep + QString::number(c.lastColumn) + QLatin1Char(')')
            + QLatin1Char('*');
    }
    return QString::number(highestRow + 1) + QLatin1Char(';') + QString::number(highestColumn + 1)
        + QLatin1Char(';') + text;
}

QList<CeilIndex> CustomMultiSquare::toCeilIndexs(const QString& text, int* rows, int* columns)
{
    QList<CeilIndex> cells;
    const QStringList parts = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return cells;
    if (rows)
        *rows = parts.at(0).toInt();
    if (columns)
        *columns = parts.at(1).toInt();
    const QStringList pieces = parts.at(2).split(QLatin1Char('*'), Qt::KeepEmptyParts);
    for (QString piece : pieces) {
        piece.remove(QLatin1Char('('));
        piece.remove(QLatin1Char(')'));
        const QStringList numbers = piece.split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (numbers.size() != 4)
            continue;
        cells.append(CeilIndex(
            numbers.at(0).toInt(), numbers.at(1).toInt(), numbers.at(2).toInt(), numbers.at(3).toInt()));
    }
    std::stable_sort(cells.begin(), cells.end());
    return cells;
}

CeilIndex CustomMultiSquare::moveIndex(Direction direction)
{
    const CeilIndex cur = d->m_currentIndex;
    const QList<CeilIndex>& cells = d->m_cells;
    if (!cur.isValid() || cells.isEmpty())
        return cur;
    const int p = cells.indexOf(cur);
    if (p < 0)
        return cur;
    const int n = cells.size();
    const qint64 rows = d->m_nRows;
    // The wrap-around is counted in 64 bits: counts and cells read from a
    // hand-edited layout text can reach the ends of int.
    auto inColumn
        = [&cur](const CeilIndex& c) { return c.column <= cur.column && cur.column <= c.lastColumn; };
    switch (direction) {
    case Left:
        return cells.at((p - 1 + n) % n);
    case Right:
        return cells.at((p + 1) % n);
    case Up: {
        if (rows <= 0)
            return cur;
        const qint64 target = (qint64(cur.row) - 1 + rows) % rows;
        for (const CeilIndex& c : cells) {
            if (inColumn(c) && c.lastRow == target)
                return c;
        }
        return cur;
    }
    case Down: {
        if (rows <= 0)
            return cur;
        const qint64 target = (qint64(cur.lastRow) + 1) % rows;
        for (const CeilIndex& c : cells) {
            if (inColumn(c) && c.row == target)
                return c;
        }
        return cur;
    }
    }
    return cur;
}
