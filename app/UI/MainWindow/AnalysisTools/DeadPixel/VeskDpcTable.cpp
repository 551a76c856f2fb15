#include "VeskDpcTable.h"

#include <algorithm>
#include <vector>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// An unsigned decimal field with blanks around it; no sign, at most ten
// digits, so that no value wraps before it is compared.
bool parseField(const char* begin, const char* end, long long& value)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    if (begin == end || end - begin > 10)
        return false;
    long long v = 0;
    for (const char* c = begin; c < end; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        v = v * 10 + (*c - '0');
    }
    value = v;
    return true;
}

bool outOfRange(unsigned x, unsigned y, const VeskDpcTable::Limits& limits)
{
    return (x != VeskDpcTable::kFree && x > limits.widthMax)
        || (y != VeskDpcTable::kFree && y > limits.heightMax);
}

// The entries taken so far, for the duplicate check: an open-addressing
// set sized once for all of them (at most one per line and one per table
// entry), so that a file costs no allocation per line.
class EntrySet {
public:
    explicit EntrySet(size_t most)
    {
        size_t size = 16;
        m_shift = 28;
        while (size < 2 * most) {
            size *= 2;
            --m_shift;
        }
        m_slots.assign(size, kEmpty);
    }
    bool contains(quint32 key) const
    {
        if (key == kEmpty)
            return m_hasEmptyKey;
        return m_slots[slotOf(key)] == key;
    }
    void insert(quint32 key)
    {
        // The one key the empty mark stands for is kept apart.
        if (key == kEmpty)
            m_hasEmptyKey = true;
        else
            m_slots[slotOf(key)] = key;
    }

private:
    static constexpr quint32 kEmpty = 0xFFFFFFFFu;
    // The key's slot, or the empty one where it would go.
    size_t slotOf(quint32 key) const
    {
        const size_t mask = m_slots.size() - 1;
        // The product's upper bits, which every bit of the key reaches.
        size_t i = size_t(quint32(key * 2654435761u) >> m_shift);
        while (m_slots[i] != key && m_slots[i] != kEmpty)
            i = (i + 1) & mask;
        return i;
    }
    std::vector<quint32> m_slots;
    int m_shift = 28;
    bool m_hasEmptyKey = false;
};

// Writes the decimal digits of value at out; returns the end.
char* writeNumber(char* out, unsigned value)
{
    char digits[10];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    while (n)
        *out++ = digits[--n];
    return out;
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
    const char* const begin = csv.constData();
    const char* const end = begin + csv.size();
    EntrySet seen(std::min<size_t>(size_t(entries), size_t(std::count(begin, end, '\n')) + 1));
    // One line without its line feed; lineIndex counts blank lines too.
    auto take = [&](const char* first, const char* last, int lineIndex) {
        while (first < last && isBlank(*first))
            ++first;
        while (last > first && isBlank(last[-1]))
            --last;
        if (first == last)
            return;
        // The first two comma-separated fields; the rest is ignored.
        const char* comma = std::find(first, last, ',');
        long long x = -1;
        long long y = -1;
        bool numbers = false;
        if (comma != last) {
            const char* secondEnd = std::find(comma + 1, last, ',');
            numbers = parseField(first, comma, x) && parseField(comma + 1, secondEnd, y);
        }
        if (!numbers || x > 0xFFFF || y > 0xFFFF || x > limits.widthMax || y > limits.heightMax) {
            // The header is the first line and no entry.
            if (!(lineIndex == 0 && !numbers))
                ++out.skipped;
            return;
        }
        const quint32 key = quint32(x) << 16 | quint32(y);
        if (seen.contains(key)) {
            ++out.skipped;
            return;
        }
        if (out.stored == entries) {
            ++out.surplus;
            return;
        }
        seen.insert(key);
        encode(table + 4 * out.stored, bigEndian, unsigned(x), unsigned(y));
        ++out.stored;
    };
    int lineIndex = 0;
    for (const char* line = begin;; ++lineIndex) {
        const char* lineEnd = std::find(line, end, '\n');
        take(line, lineEnd, lineIndex);
        if (lineEnd == end)
            break;
        line = lineEnd + 1;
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
    const QByteArray header = (headerX + QLatin1Char(',') + headerY + QLatin1Char(',')).toLatin1() + '\n';
    // At most "65535,65535,\n" per entry, written in place.
    out.csv.resize(header.size() + 13 * entries);
    char* const start = out.csv.data();
    char* at = std::copy(header.constBegin(), header.constEnd(), start);
    for (int e = 0; e < entries; ++e) {
        unsigned x = 0, y = 0;
        decode(data + 4 * e, out.bigEndian, x, y);
        if (x > limits.widthMax || y > limits.heightMax)
            continue;
        at = writeNumber(at, x);
        *at++ = ',';
        at = writeNumber(at, y);
        *at++ = ',';
        *at++ = '\n';
        ++out.written;
    }
    out.csv.resize(int(at - start));
    return out;
}
