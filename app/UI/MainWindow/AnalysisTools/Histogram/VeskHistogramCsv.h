#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <vector>

// The histogram tool's CSV file: the statistics lines as the table shows
// them, an empty line, then one line per value or position of the drawn
// range with each channel's entry there. Text with "\n" line ends, numbers
// in decimal, the stream's default encoding.
class VeskHistogramCsv {
public:
    // What one export writes, copied on the GUI thread from the last
    // refresh, so that the writing thread reads nothing that changes.
    struct Values {
        bool colour = false; // "r", "g", "b" instead of "grey"
        // Each: name, Min, Max, Mean, Std.Deviation.
        QVector<QStringList> statistics;
        int channels = 1;
        uint32_t start[3] = { 0, 0, 0 };
        // Entries from the channel's start: counts of a histogram (0 for an
        // empty bin) or pixel values of a profile.
        std::vector<int32_t> entries[3];
    };

    enum Result {
        NotOpened, // nothing was written; the path is as it was
        Failed, // opened (created or emptied) but not every byte reached it
        Written,
    };
    // Writes the file; a full disk or a write error shows as Failed.
    static Result write(const QString& path, const Values& values);
};
