// A dead-pixel CSV file is outside input: any bytes through the import's
// reader, for tables and limits of the first bytes' choice, with the rules
// every table it makes keeps and the file an export writes of it read back
// to the same table.
#include <VeskDpcTable.h>

#include <QByteArray>
#include <QSet>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // Small tables so that surplus lines come up, and limits from a single
    // pixel to the 16-bit range.
    const long long entries = 1 + data[0] % 64;
    static const long long kLimits[] = { 0, 1, 63, 2447, 4463, 4464, 65534, 65535 };
    const VeskDpcTable::Limits limits { kLimits[data[1] % 8], kLimits[(data[1] >> 3) % 8] };
    const bool bigEndian = data[2] & 1;
    const QByteArray csv(reinterpret_cast<const char*>(data) + 3, int(size - 3));

    const VeskDpcTable::Import in = VeskDpcTable::fromCsv(csv, 4 * entries, limits, bigEndian);
    if (in.table.size() != 4 * entries || in.stored < 0 || in.stored > entries || in.skipped < 0
        || in.surplus < 0)
        std::abort();
    if (in.surplus && in.stored != entries)
        std::abort();
    const auto* table = reinterpret_cast<const unsigned char*>(in.table.constData());
    QSet<quint32> seen;
    for (int e = 0; e < entries; ++e) {
        unsigned x = 0, y = 0;
        VeskDpcTable::decode(table + 4 * e, bigEndian, x, y);
        if (e >= in.stored) {
            if (x != VeskDpcTable::kFree || y != VeskDpcTable::kFree)
                std::abort();
            continue;
        }
        // A stored entry lies within the limits and is there once.
        if (x > limits.widthMax || y > limits.heightMax || seen.contains(x << 16 | y))
            std::abort();
        seen.insert(x << 16 | y);
    }
    // Below the 16-bit range free entries are no pixels: the exported file
    // lists exactly the stored entries, and reading it again gives the table.
    if (limits.widthMax < 65535 && limits.heightMax < 65535) {
        const VeskDpcTable::Export out = VeskDpcTable::toCsv(in.table, limits, bigEndian);
        if (out.written != in.stored || out.csv.count('\n') != in.stored + 1)
            std::abort();
        const VeskDpcTable::Import again = VeskDpcTable::fromCsv(out.csv, 4 * entries, limits, bigEndian);
        if (again.table != in.table || again.stored != in.stored || again.skipped || again.surplus)
            std::abort();
    }
    return 0;
}
