// The dead-pixel table and its CSV file without a camera: which lines of a
// file become entries (limits, signs, junk, duplicates, more lines than the
// table holds, CR LF), the table's byte orders, and the file an export
// writes, with its choice of order.

#include <VeskDpcTable.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Entry = std::pair<unsigned, unsigned>;
constexpr VeskDpcTable::Limits kLimits { 2447, 2047 };

std::vector<Entry> entriesOf(const QByteArray& table, bool bigEndian)
{
    std::vector<Entry> out;
    for (int e = 0; e + 4 <= table.size(); e += 4) {
        unsigned x = 0, y = 0;
        VeskDpcTable::decode(reinterpret_cast<const unsigned char*>(table.constData()) + e, bigEndian, x, y);
        out.emplace_back(x, y);
    }
    return out;
}

struct ImportCase {
    const char* name;
    QByteArray csv;
    int entries;
    bool bigEndian;
    std::vector<Entry> stored; // the taken entries, in order; the rest must be free
    int skipped;
    int surplus;
};

class DpcImport : public ::testing::TestWithParam<ImportCase> { };

TEST_P(DpcImport, TakesTheValidLinesAndFillsTheRest)
{
    const ImportCase& c = GetParam();
    const VeskDpcTable::Import got = VeskDpcTable::fromCsv(c.csv, 4ll * c.entries, kLimits, c.bigEndian);
    ASSERT_EQ(got.table.size(), 4 * c.entries);
    EXPECT_EQ(got.stored, int(c.stored.size()));
    EXPECT_EQ(got.skipped, c.skipped);
    EXPECT_EQ(got.surplus, c.surplus);
    const std::vector<Entry> table = entriesOf(got.table, c.bigEndian);
    for (size_t e = 0; e < table.size(); ++e) {
        const Entry expected = e < c.stored.size() ? c.stored[e] : Entry { 0xFFFF, 0xFFFF };
        EXPECT_EQ(table[e], expected) << "entry " << e;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DpcImport,
    ::testing::Values(
        ImportCase { "HeaderEntryAndJunk", "H,Y,\n5,6,\nabc,7,\n", 4, false, { { 5, 6 } }, 1, 0 },
        // x and y are refused before they could wrap: -1 is no 65535, 70000
        // no 4464.
        ImportCase {
            "NegativeAndBeyond16Bits", "H,Y,\n-1,5,\n70000,5,\n2000,5,\n", 4, false, { { 2000, 5 } }, 2, 0 },
        ImportCase {
            "LimitsInclusive", "2447,2047,\n2448,1,\n1,2048,\n", 3, false, { { 2447, 2047 } }, 2, 0 },
        ImportCase {
            "CrLfLines", "H,Y,\r\n10,20,\r\n30,40,\r\n", 3, false, { { 10, 20 }, { 30, 40 } }, 0, 0 },
        ImportCase { "BlankLinesExtraFieldsLeadingZeros", "\n\n007,8,extra,fields\n  9 , 10 ,\n\n", 3, false,
            { { 7, 8 }, { 9, 10 } }, 0, 0 },
        ImportCase { "SignsAndHugeNumbers", "H,Y,\n+5,6,\n5,-6,\n99999999999,1,\n1,2\n", 3, false,
            { { 1, 2 } }, 3, 0 },
        ImportCase { "DuplicatesSkipped", "1,1,\n1,1,\n2,2,\n", 3, false, { { 1, 1 }, { 2, 2 } }, 1, 0 },
        ImportCase {
            "MoreLinesThanEntries", "1,1,\n2,2,\n3,3,\n4,4,\nx\n", 2, false, { { 1, 1 }, { 2, 2 } }, 1, 2 },
        ImportCase { "BinaryJunk", QByteArray("H,Y,\n\x01\xff\xfe,\x80\n3,4,\n\xc3\xa9,1,\n\0,\0\n", 26), 2,
            false, { { 3, 4 } }, 3, 0 },
        // Blanks inside a number, a missing or empty second field, a number
        // glued to more text and ten or eleven digits: only whole fields of
        // digits count, whatever follows the second one.
        ImportCase { "FieldsOnlyWholeNumbers",
            "H,Y,\n5 6,7,\n8,9 1,\n11,\n12,,13\n14,15x,\n16x,17,\n0000000018,19\n00000000020,21,\n"
            "\t22\t,\v23\f,junk\r\n24 , 25",
            6, false, { { 18, 19 }, { 22, 23 }, { 24, 25 } }, 7, 0 },
        ImportCase { "LastLineWithoutFeed", "H,Y,\n1,2,\n3,4", 3, false, { { 1, 2 }, { 3, 4 } }, 0, 0 },
        // A big-endian camera gets its entries in its own order.
        ImportCase { "BigEndianCamera", "H,Y,\n10,20,\n", 2, true, { { 10, 20 } }, 0, 0 }),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

// With limits above 4464, a value past 16 bits must not wrap onto a valid
// column, nor -1 onto 65535 when the limits reach it.
TEST(DpcTable, ValuesBeyond16BitsNeverWrap)
{
    const VeskDpcTable::Import wide = VeskDpcTable::fromCsv("70000,5,\n65536,1,\n", 8, { 8000, 8000 }, false);
    EXPECT_EQ(wide.stored, 0);
    EXPECT_EQ(wide.skipped, 2);
    const VeskDpcTable::Import full
        = VeskDpcTable::fromCsv("H,Y,\n-1,5,\n65535,5,\n", 8, { 65535, 65535 }, false);
    EXPECT_EQ(full.stored, 1);
    EXPECT_EQ(entriesOf(full.table, false)[0], Entry(65535, 5));
}

// The corner of the 16-bit range is an entry like any other, also twice;
// a full table of distinct entries, each line given twice, keeps every
// entry once and counts the copies and the lines beyond it.
TEST(DpcTable, DuplicatesAcrossAFullTable)
{
    const VeskDpcTable::Import corner
        = VeskDpcTable::fromCsv("65535,65535,\n65535,65535,\n0,0,\n", 12, { 65535, 65535 }, true);
    EXPECT_EQ(corner.stored, 2);
    EXPECT_EQ(corner.skipped, 1);
    EXPECT_EQ(entriesOf(corner.table, true)[0], Entry(65535, 65535));

    QByteArray csv;
    for (int e = 0; e < 5000; ++e) {
        const QByteArray line = QByteArray::number(e % 2000) + ',' + QByteArray::number(e / 2000) + ",\n";
        csv += line + line;
    }
    const VeskDpcTable::Import full = VeskDpcTable::fromCsv(csv, 4 * 4096, kLimits, false);
    EXPECT_EQ(full.stored, 4096);
    EXPECT_EQ(full.skipped, 4096);
    EXPECT_EQ(full.surplus, 2 * (5000 - 4096));
    const std::vector<Entry> table = entriesOf(full.table, false);
    for (int e = 0; e < 4096; e += 511)
        EXPECT_EQ(table[size_t(e)], Entry(unsigned(e % 2000), unsigned(e / 2000))) << e;
}

TEST(DpcTable, ByteOrders)
{
    unsigned char e[4];
    VeskDpcTable::encode(e, false, 0x1234, 0x5678);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(e), 4), QByteArray("\x78\x56\x34\x12", 4));
    VeskDpcTable::encode(e, true, 0x1234, 0x5678);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(e), 4), QByteArray("\x12\x34\x56\x78", 4));
}

TEST(DpcTable, LengthsATableMayHave)
{
    for (long long bad : { 0ll, -4ll, 6ll, VeskDpcTable::kMaxLength + 4 })
        EXPECT_FALSE(VeskDpcTable::isValidLength(bad)) << bad;
    for (long long good : { 4ll, 16384ll, VeskDpcTable::kMaxLength })
        EXPECT_TRUE(VeskDpcTable::isValidLength(good)) << good;
    EXPECT_TRUE(VeskDpcTable::fromCsv("1,1,\n", 6, kLimits, false).table.isEmpty());
}

struct ExportCase {
    const char* name;
    std::vector<Entry> table; // written in the camera's order below
    bool writtenBigEndian;
    bool cameraBigEndian;
    QByteArray csv;
    bool readBigEndian;
};

class DpcExport : public ::testing::TestWithParam<ExportCase> { };

TEST_P(DpcExport, WritesTheEntriesWithinTheLimits)
{
    const ExportCase& c = GetParam();
    QByteArray table(int(4 * c.table.size()), '\0');
    for (size_t e = 0; e < c.table.size(); ++e)
        VeskDpcTable::encode(reinterpret_cast<unsigned char*>(table.data()) + 4 * e, c.writtenBigEndian,
            c.table[e].first, c.table[e].second);
    const VeskDpcTable::Export got = VeskDpcTable::toCsv(table, kLimits, c.cameraBigEndian);
    EXPECT_EQ(got.csv, c.csv);
    EXPECT_EQ(got.bigEndian, c.readBigEndian);
}

INSTANTIATE_TEST_SUITE_P(Tables, DpcExport,
    ::testing::Values(ExportCase { "OneEntryAndFree", { { 10, 20 }, { 0xFFFF, 0xFFFF }, { 0xFFFF, 0xFFFF } },
                          false, false, "H,Y,\n10,20,\n", false },
        ExportCase {
            "BigEndianCamera", { { 300, 2000 }, { 0xFFFF, 0xFFFF } }, true, true, "H,Y,\n300,2000,\n", true },
        // Written big-endian by a camera that says little: out of range read
        // little-endian, so read the other way.
        ExportCase { "OtherOrderWhenOutOfRange", { { 300, 2000 } }, true, false, "H,Y,\n300,2000,\n", true },
        ExportCase { "OtherOrderFromBigEndian", { { 300, 2000 } }, false, true, "H,Y,\n300,2000,\n", false },
        ExportCase { "EmptyTable", {}, false, false, "H,Y,\n", false }),
    [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

// What an import writes an export reads back, in either order.
TEST(DpcTable, ImportReadsBackThroughExport)
{
    for (bool big : { false, true }) {
        const QByteArray file = "H,Y,\n10,20,\n2447,0,\n0,2047,\n";
        const VeskDpcTable::Import in = VeskDpcTable::fromCsv(file, 32, kLimits, big);
        EXPECT_EQ(VeskDpcTable::toCsv(in.table, kLimits, big).csv, file) << (big ? "big" : "little");
    }
}

} // namespace
