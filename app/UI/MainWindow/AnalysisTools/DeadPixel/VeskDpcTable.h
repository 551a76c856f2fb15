#pragma once

#include <QByteArray>
#include <QString>

// The camera's dead-pixel correction table and its CSV file. The table is
// one block of device memory: 4-byte entries, x (column) in the upper and y
// (row) in the lower 16 bits, little-endian (y low, y high, x low, x high)
// or big-endian (x high, x low, y high, y low); 0xFFFF marks a free
// coordinate. The file is ASCII with line feeds: a header "H,Y," and one
// line "x,y," per entry in decimal. Pure conversions, any thread.
class VeskDpcTable {
public:
    static constexpr unsigned kFree = 0xFFFF;
    // The largest table taken: far above any camera's, small enough that a
    // wrong length read from a device never allocates much.
    static constexpr long long kMaxLength = 16ll * 1024 * 1024;

    // The inclusive coordinate limits ("WidthMax", "HeightMax").
    struct Limits {
        long long widthMax = 0;
        long long heightMax = 0;
    };

    struct Import {
        QByteArray table; // the whole block, free entries filled in
        int stored = 0; // entries taken from the file
        int skipped = 0; // lines that are not an entry within the limits (header and blank lines aside)
        int surplus = 0; // valid entries beyond the table's size
    };

    struct Export {
        QByteArray csv;
        int written = 0; // entries written
        bool bigEndian = false; // the order the table was read in
    };

    // Whether a length read from the camera can be a table: positive, whole
    // entries, at most kMaxLength.
    static bool isValidLength(long long length);

    // The table of `length` bytes (a valid length) that the file's entries
    // make, encoded in the camera's order. A line is an entry when its first
    // two comma-separated fields are unsigned decimal numbers (surrounding
    // blanks and a carriage return aside) within 0..65535 and the limits;
    // later copies of an entry are skipped.
    static Import fromCsv(const QByteArray& csv, long long length, const Limits& limits, bool bigEndian);

    // The file of a table: entries decoded in the camera's order, or in the
    // other one when an entry is out of range in the camera's (and not in
    // the other); only entries within the limits are written.
    static Export toCsv(const QByteArray& table, const Limits& limits, bool bigEndian,
        const QString& headerX = QStringLiteral("H"), const QString& headerY = QStringLiteral("Y"));

    // One entry's coordinates as stored in that order.
    static void decode(const unsigned char* entry, bool bigEndian, unsigned& x, unsigned& y);
    static void encode(unsigned char* entry, bool bigEndian, unsigned x, unsigned y);
};
