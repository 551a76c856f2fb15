// Unpacking the dictionary archive from memory.

#include "ZipFixture.h"

#include <grabwire/GrabwireTypes.h>
#include <grabwire/GrabwireUtil.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
const QByteArray kDecl("<?xml version=\"1.0\" encoding=\"utf-8\"?>");

QByteArray dictionaryText(int size)
{
    QByteArray text("<Dictionary>");
    int i = 0;
    while (text.size() < size - 13)
        text += "<Feature Name=\"F" + QByteArray::number(i++) + "\"/>";
    text = text.left(size - 13);
    text += "</Dictionary>";
    return text;
}

unsigned unzip(const QByteArray& zip, std::vector<unsigned char>& out, unsigned* length)
{
    return GetXmlDataFromZipData(reinterpret_cast<const unsigned char*>(zip.constData()),
        static_cast<unsigned>(zip.size()), out.data(), static_cast<unsigned>(out.size()), length);
}

} // namespace

TEST(GrabwireZip, FirstEntryIsInflatedStoredOrDeflated)
{
    QByteArray text = dictionaryText(5000);
    for (int level : { 0, 6, 9 }) {
        QByteArray zip = ZipFixture::makeZip({ qMakePair(QByteArray("dict.xml"), text),
                                                 qMakePair(QByteArray("other.xml"), QByteArray("<other/>")) },
            level);
        ASSERT_FALSE(zip.isEmpty());
        std::vector<unsigned char> out(8192, 0);
        unsigned length = 0;
        EXPECT_EQ(unzip(zip, out, &length), 0u) << level;
        EXPECT_EQ(length, 5000u);
        EXPECT_EQ(QByteArray(reinterpret_cast<char*>(out.data()), int(length)), text);
    }
}

TEST(GrabwireZip, MarkAndDeclarationAreStrippedOverTheInflatedBytesOnly)
{
    QByteArray content = kUtf8Mark + kDecl + "\n" + "<Dictionary/>";
    QByteArray zip = ZipFixture::makeZip("dict.xml", content);
    // A buffer much larger than the entry, filled with a pattern: the bytes
    // behind the inflated text are not part of it and must stay as they were.
    std::vector<unsigned char> out(4096);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<unsigned char>(i % 251);
    unsigned length = 0;
    ASSERT_EQ(unzip(zip, out, &length), 0u);
    EXPECT_EQ(length, 13u);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(out.data()), int(length)), QByteArray("<Dictionary/>"));
    // What the stripping vacated is cleared, so the text stays terminated...
    for (size_t i = length; i < size_t(content.size()); ++i)
        ASSERT_EQ(out[i], 0) << i;
    // ...and nothing behind the inflated bytes is touched.
    for (size_t i = size_t(content.size()); i < out.size(); ++i)
        ASSERT_EQ(out[i], static_cast<unsigned char>(i % 251)) << i;

    // Without a mark the declaration stays.
    QByteArray plain = kDecl + "\n<Dictionary/>";
    zip = ZipFixture::makeZip("dict.xml", plain);
    ASSERT_EQ(unzip(zip, out, &length), 0u);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(out.data()), int(length)), plain);
}

TEST(GrabwireZip, EntryLargerThanTheBufferReportsItsSize)
{
    QByteArray zip = ZipFixture::makeZip("dict.xml", dictionaryText(5000));
    std::vector<unsigned char> out(4096, 0xAB);
    unsigned length = 0;
    EXPECT_EQ(unzip(zip, out, &length), GRABWIRE_E_BUFFER_OVERFLOW);
    EXPECT_EQ(length, 5000u);
    EXPECT_EQ(out[0], 0xAB); // nothing written
}

TEST(GrabwireZip, BrokenArchivesAreReportedNotPassedOffAsText)
{
    QByteArray good = ZipFixture::makeZip("dict.xml", dictionaryText(3000));
    QByteArray empty = ZipFixture::makeZip(QList<QPair<QByteArray, QByteArray>>());
    ASSERT_FALSE(empty.isEmpty());
    // minizip cannot open a bare end record at offset 0 at all; behind a
    // prefix (as in a self-extracting archive) it opens and lists nothing.
    QByteArray prefixedEmpty = QByteArray("stub") + empty;

    QByteArray corrupt = good;
    // Damage the compressed data (after the 30-byte local header and name).
    for (int i = 60; i < 90; ++i)
        corrupt[i] = char(corrupt[i] ^ 0x5A);

    struct Case {
        const char* name;
        QByteArray zip;
        unsigned status;
    };
    const Case cases[] = {
        { "not a zip", QByteArray("<Dictionary>plain xml, never zipped</Dictionary>"), GRABWIRE_E_UNZIP },
        { "zero bytes", QByteArray(16, '\0'), GRABWIRE_E_UNZIP },
        { "bare end record", empty, GRABWIRE_E_UNZIP },
        { "archive without entries", prefixedEmpty, GRABWIRE_E_NO_DATA },
        { "damaged data", corrupt, GRABWIRE_E_UNZIP },
        { "truncated archive", good.left(good.size() / 2), GRABWIRE_E_UNZIP },
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> out(8192, 0);
        unsigned length = 12345;
        EXPECT_EQ(unzip(c.zip, out, &length), c.status) << c.name;
        EXPECT_EQ(length, 0u) << c.name;
    }
}

TEST(GrabwireZip, NullArguments)
{
    unsigned char out[16];
    unsigned length = 0;
    const unsigned char zip[4] = { 'P', 'K', 3, 4 };
    EXPECT_EQ(GetXmlDataFromZipData(nullptr, 4, out, 16, &length), GRABWIRE_E_PARAMETER);
    EXPECT_EQ(GetXmlDataFromZipData(zip, 4, nullptr, 16, &length), GRABWIRE_E_PARAMETER);
    EXPECT_EQ(GetXmlDataFromZipData(zip, 4, out, 16, nullptr), GRABWIRE_E_PARAMETER);
}
