#pragma once

#include <QPoint>
#include <QVector>

class QIODevice;

// The look-up-table text file: one decimal number per line, index and value
// lines alternating, one pair per table entry in table order, every line
// ended by CR LF when written (LF alone is read too). No header, no count.
class VeskLUTTextFile {
public:
    // Reads at most maxPairs pairs, each index in [0, indexMax] and value in
    // [0, valueMax], plain digits only. False on any syntax or range error,
    // one pair too many, a missing value or no pair at all; out is then left
    // as it was. Reads line by line and stops at the first error, so a large
    // file is never loaded whole.
    static bool read(QIODevice& in, int maxPairs, int indexMax, int valueMax, QVector<QPoint>& out);
    // Writes the table; false when any write fails.
    static bool write(QIODevice& out, const QVector<QPoint>& table);
};
