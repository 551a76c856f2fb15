#include "VeskDpcTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

inline bool isBlank(char c)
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

// Blanks within a line: a line feed ends the line instead.
inline const char* skipLineBlanks(const char* p, const char* end)
{
    while (p < end && *p != '\n' && isBlank(*p))
        ++p;
    return p;
}

// The digits at p as a field's number, at most ten of them; the end of the
// digits, or null when there are none or too many.
inline const char* scanNumber(const char* p, const char* end, long long& value)
{
    const char* const first = p;
    long long v = 0;
    while (p < end && unsigned(*p - '0') < 10u && p - first <= 10) {
        v = v * 10 + (*p - '0');
        ++p;
    }
    if (p == first || p - first > 10)
        return nullptr;
    value = v;
    return p;
}

// The usual line, "x,y," with blanks allowed around the numbers, read in
// one pass without looking for the line's end first. Anything else returns
// false, and the line is then read field by field; what this takes is what
// that reading would take.
inline bool quickEntry(const char* line, const char* end, long long& x, long long& y, const char*& lineEnd)
{
    const char* p = scanNumber(skipLineBlanks(line, end), end, x);
    if (!p)
        return false;
    p = skipLineBlanks(p, end);
    if (p == end || *p != ',')
        return false;
    p = scanNumber(skipLineBlanks(p + 1, end), end, y);
    if (!p)
        return false;
    p = skipLineBlanks(p, end);
    if (p != end && *p != '\n') {
        if (*p != ',')
            return false;
        p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!p)
            p = end;
    }
    lineEnd = p;
    return true;
}

inline const char* findLineEnd(const char* p, const char* end)
{
    if (p >= end)
        return end;
    const void* feed = std::memchr(p, '\n', size_t(end - p));
    return feed ? static_cast<const char*>(feed) : end;
}

enum class Fields { Blank, Numbers, Other };

// One line without its line feed, read field by field: the first two
// comma-separated fields, each an unsigned decimal number with blanks
// around it; the rest is ignored.
Fields readFields(const char* first, const char* last, long long& x, long long& y)
{
    while (first < last && isBlank(*first))
        ++first;
    while (last > first && isBlank(last[-1]))
        --last;
    if (first == last)
        return Fields::Blank;
    const char* comma = std::find(first, last, ',');
    if (comma == last)
        return Fields::Other;
    const char* secondEnd = std::find(comma + 1, last, ',');
    return parseField(first, comma, x) && parseField(comma + 1, secondEnd, y) ? Fields::Numbers
                                                                              : Fields::Other;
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
    // Takes the key unless it is there already; a key is only ever
    // refused or taken, so one probe serves both.
    class Slot {
    public:
        bool taken() const { return m_taken; }
        void take()
        {
            if (m_slot)
                *m_slot = m_key;
            else
                *m_emptyKey = true;
        }

    private:
        friend class EntrySet;
        quint32* m_slot = nullptr;
        bool* m_emptyKey = nullptr;
        quint32 m_key = 0;
        bool m_taken = false;
    };
    Slot find(quint32 key)
    {
        Slot slot;
        slot.m_key = key;
        // The one key the empty mark stands for is kept apart.
        if (key == kEmpty) {
            slot.m_emptyKey = &m_hasEmptyKey;
            slot.m_taken = m_hasEmptyKey;
            return slot;
        }
        slot.m_slot = &m_slots[slotOf(key)];
        slot.m_taken = *slot.m_slot == key;
        return slot;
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

// The conversions run once per entry: inlined into the loops.
inline void decodeEntry(const unsigned char* e, bool bigEndian, unsigned& x, unsigned& y)
{
    if (bigEndian) {
        x = unsigned(e[0]) << 8 | e[1];
        y = unsigned(e[2]) << 8 | e[3];
    } else {
        y = unsigned(e[1]) << 8 | e[0];
        x = unsigned(e[3]) << 8 | e[2];
    }
}

inline void encodeEntry(unsigned char* e, bool bigEndian, unsigned x, unsigned y)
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

} // namespace

bool VeskDpcTable::isValidLength(long long length)
{
    return length > 0 && length % 4 == 0 && length <= kMaxLength;
}

void VeskDpcTable::decode(const unsigned char* e, bool bigEndian, unsigned& x, unsigned& y)
{
    decodeEntry(e, bigEndian, x, y);
}

void VeskDpcTable::encode(unsigned char* e, bool bigEndian, unsigned x, unsigned y)
{
    encodeEntry(e, bigEndian, x, y);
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
    // Every taken entry has a line of its own of at least two bytes; the
    // bound keeps the set of a short file small without counting its lines.
    EntrySet seen(std::min<size_t>(size_t(entries), size_t(csv.size()) / 2 + 1));
    int lineIndex = 0;
    for (const char* line = begin;; ++lineIndex) {
        long long x = -1;
        long long y = -1;
        bool numbers = true;
        const char* lineEnd = nullptr;
        if (!quickEntry(line, end, x, y, lineEnd)) {
            lineEnd = findLineEnd(line, end);
            const Fields fields = readFields(line, lineEnd, x, y);
            numbers = fields == Fields::Numbers;
            if (fields == Fields::Blank) {
                if (lineEnd == end)
                    break;
                line = lineEnd + 1;
                continue;
            }
        }
        if (!numbers || x > 0xFFFF || y > 0xFFFF || x > limits.widthMax || y > limits.heightMax) {
            // The header is the first line and no entry.
            if (!(lineIndex == 0 && !numbers))
                ++out.skipped;
        } else {
            EntrySet::Slot slot = seen.find(quint32(x) << 16 | quint32(y));
            if (slot.taken()) {
                ++out.skipped;
            } else if (out.stored == entries) {
                ++out.surplus;
            } else {
                slot.take();
                encodeEntry(table + 4 * out.stored, bigEndian, unsigned(x), unsigned(y));
                ++out.stored;
            }
        }
        if (lineEnd == end)
            break;
        line = lineEnd + 1;
    }
    for (int e = out.stored; e < entries; ++e)
        encodeEntry(table + 4 * e, bigEndian, kFree, kFree);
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
            decodeEntry(data + 4 * e, order, x, y);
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
        decodeEntry(data + 4 * e, out.bigEndian, x, y);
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
