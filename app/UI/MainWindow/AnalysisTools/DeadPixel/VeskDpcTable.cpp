#include "VeskDpcTable.h"

#include <QList>
#include <QSet>

namespace {

// An unsigned decimal field with blanks around it; no sign, at most ten
// digits, so that no value wraps before it is compared.
bool parseField(const QByteArray& raw, long long& value)
{
    const QByteArray field = raw.trimmed();
    if (field.isEmpty() || field.size() > 10)
        return false;
    long long v = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

bool outOfRange(unsigned x, unsigned y, const VeskDpcTable::Limits& limits)
{
    return (x != VeskDpcTable::kFree && x > limits.widthMax)
        || (y != VeskDpcTable::kFree && y > limits.heightMax);
}

} // namespace

bool VeskDpcTable::isValidLength(long long length)
{
    return length > 0 && length % 4 == 0 && length <= kMaxLength;
}

void VeskDpcTable::decode(const unsigned char* e, bool bigEndian, unsigned& x, unsigned& y)
{
    if (bigEndian) {
        x = unsigned(e[0]) << 8 | e[1];
        y = unsigned(e[2]) << 8 | e[3];
    } else {
        y = unsigned(e[1]) << 8 | e[0];
        x = unsigned(e[3]) << 8 | e[2];
    }
}

void VeskDpcTable::encode(unsigned char* e, bool bigEndian, unsigned x, unsigned y)
{
    if (bigEndian) {
        e[0] = (unsigned char)(x >> 8);
        e[1] = (unsigned char)x;
        e[2] = (unsigned char)(y >> 8);
        e[3] = (unsigned char)y;
    } else {
        e[0] = (unsigned char)y;
        e[1] = (unsigned char)(y >> 8);
        e[2] = (unsigned char)x;
        e[3] = (unsigned char)(x >> 8);
    }
}

VeskDpcTable::Import VeskDpcTable::fromCsv(
    const QByteArray& csv, long long length, const Limits& limits, bool bigEndian)
{
    Import out;
    if (!isValidLength(length))
        return out;
    const int entries = int(length / 4);
    out.table = QByteArray(int(length), '\0');
    auto* table = reinterpret_cast<unsigned char*>(out.table.data());
    QSet<quint32> seen;
    const QList<QByteArray> lines = csv.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(',');
        long long x = -1;
        long long y = -1;
        const bool numbers = fields.size() >= 2 && parseField(fields[0], x) && parseField(fields[1], y);
        if (!numbers || x > 0xFFFF || y > 0xFFFF || x > limits.widthMax || y > limits.heightMax) {
            // The header is the first line and no entry.
            if (!(i == 0 && !numbers))
                ++out.skipped;
            continue;
        }
        const quint32 key = quint32(x) << 16 | quint32(y);
        if (seen.contains(key)) {
            ++out.skipped;
            continue;
        }
        if (out.stored == entries) {
            ++out.surplus;
            continue;
        }
        seen.insert(key);
        encode(table + 4 * out.stored, bigEndian, unsigned(x), unsigned(y));
        ++out.stored;
    }
    for (int e = out.stored; e < entries; ++e)
        encode(table + 4 * e, bigEndian, kFree, kFree);
    return out;
}

VeskDpcTable::Export VeskDpcTable::toCsv(const QByteArray& table, const Limits& limits, bool bigEndian,
    const QString& headerX, const QString& headerY)
{
    Export out;
    const int entries = table.size() / 4;
    const auto* data = reinterpret_cast<const unsigned char*>(table.constData());
    auto anyOutOfRange = [&](bool order) {
        for (int e = 0; e < entries; ++e) {
            unsigned x = 0, y = 0;
            decode(data + 4 * e, order, x, y);
            if (outOfRange(x, y, limits))
                return true;
        }
        return false;
    };
    out.bigEndian = bigEndian;
    if (anyOutOfRange(bigEndian) && !anyOutOfRange(!bigEndian))
        out.bigEndian = !bigEndian;
    out.csv = (headerX + QLatin1Char(',') + headerY + QLatin1Char(',')).toLatin1() + '\n';
    for (int e = 0; e < entries; ++e) {
        unsigned x = 0, y = 0;
        decode(data + 4 * e, out.bigEndian, x, y);
        if (x > limits.widthMax || y > limits.heightMax)
            continue;
        out.csv += QByteArray::number(x) + ',' + QByteArray::number(y) + ",\n";
        ++out.written;
    }
    return out;
}
