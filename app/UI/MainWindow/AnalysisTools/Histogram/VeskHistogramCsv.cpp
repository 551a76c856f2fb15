/*
 * Writes one export from start to end and judges success by the stream and the file together.
 */
#include "VeskHistogramCsv.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>

VeskHistogramCsv::Result VeskHistogramCsv::write(const QString& path, const Values& values)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return NotOpened;
    // Keeps the channel index within the three slots of start and entries.
    const int channels = std::clamp(values.channels, 1, 3);
    QTextStream out(&file);
    out << "Channel,Min,Max,Mean,Std.Deviation\n";
    for (const QStringList& line : values.statistics)
        out << line.join(QLatin1Char(',')) << '\n';
    out << '\n';
    out << (values.colour ? "axis x,r,g,b\n" : "axis x,grey\n");
    const std::vector<int32_t>& first = values.entries[0];
    const uint32_t start = values.start[0];
    // The first channel decides which rows exist; the others are looked up by x. With starts 10
    // and 12, row x = 10 gives the second channel at = -2, outside its entries, so 0 is written.
    for (size_t i = 0; i < first.size(); ++i) {
        const int64_t x = int64_t(start) + int64_t(i);
        out << x;
        for (int k = 0; k < channels; ++k) {
            const std::vector<int32_t>& entries = values.entries[k];
            const int64_t at = x - int64_t(values.start[k]);
            const int32_t v = at >= 0 && at < int64_t(entries.size()) ? entries[size_t(at)] : 0;
            // Negative entries are written as 0.
            out << ',' << std::max(v, 0);
        }
        out << '\n';
    }
    // A write the disk refused shows only here: the stream keeps the
    // first failure, and the file its error once the last bytes went out.
    out.flush();
    const bool streamed = out.status() == QTextStream::Ok;
    const bool flushed = file.flush();
    file.close();
    return streamed && flushed && file.error() == QFileDevice::NoError ? Written : Failed;
}
