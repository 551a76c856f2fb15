// The layout text as a hand-edited settings file may hold it: whatever the
// reader makes of a text, writing those cells and reading them again gives
// the same cells and the counts the writer states.
#include <QString>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "skinkit/CustomMultiSquare.h"

using Cell = CustomMultiSquare::CeilIndex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    int rows = -7;
    int columns = -7;
    const QList<Cell> cells = CustomMultiSquare::toCeilIndexs(text, &rows, &columns);
    for (int i = 1; i < cells.size(); ++i) {
        if (cells.at(i) < cells.at(i - 1))
            std::abort();
    }
    const QString written = CustomMultiSquare::toCeilInfos(cells);
    int readRows = -7;
    int readColumns = -7;
    const QList<Cell> again = CustomMultiSquare::toCeilIndexs(written, &readRows, &readColumns);
    if (again != cells)
        std::abort();
    qint64 highRow = -1;
    qint64 highColumn = -1;
    for (const Cell& c : cells) {
        highRow = std::max<qint64>(highRow, c.lastRow);
        highColumn = std::max<qint64>(highColumn, c.lastColumn);
    }
    // A count past INT_MAX is written as it is and reads back as 0.
    const int expectedRows = highRow + 1 <= INT_MAX ? int(highRow + 1) : 0;
    const int expectedColumns = highColumn + 1 <= INT_MAX ? int(highColumn + 1) : 0;
    if (readRows != expectedRows || readColumns != expectedColumns)
        std::abort();
    if (CustomMultiSquare::toCeilInfos(again) != written)
        std::abort();
    return 0;
}
