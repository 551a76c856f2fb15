/*
 * Checks text helpers that convert between QString and byte fields of fixed size, and between
 * numbers and their address or number texts. The field cases share one rule: sizes count encoded
 * bytes, and a character that does not fit whole is left out. The address and number cases are
 * mostly tables of texts with the accepted value or verdict. One case changes the process-wide
 * encoding type and sets it back at its end.
 */
#include <basekit/VeskStringUtil.h>

#include <QTextCodec>

#include <gtest/gtest.h>

#include <cstring>

using namespace VeskInterface;

namespace {

const QString kThreeWide = QString::fromUtf8("\xc3\xa4\xc3\xb6\xc3\xbc"); // three two-byte characters

TEST(Encoding, CutNeverSplitsACharacter)
{
    EXPECT_EQ(cutString(QStringLiteral("ABCDEF"), 4, "UTF-8"), QStringLiteral("ABCD"));
    // Two characters take four bytes and the third would need six, so a limit of 5 keeps two.
    EXPECT_EQ(cutString(kThreeWide, 5, "UTF-8"), kThreeWide.left(2));
    EXPECT_EQ(cutString(kThreeWide, 0, "UTF-8"), QString());
    EXPECT_EQ(cutString(QStringLiteral("fits"), 10, "UTF-8"), QStringLiteral("fits"));
    // An unknown codec name is no error: the result is the same as with UTF-8.
    EXPECT_EQ(cutString(kThreeWide, 5, "no-such-codec"), kThreeWide.left(2));
    // A surrogate pair is never cut in half.
    const QString emoji = QString::fromUtf8("a\xf0\x9f\x98\x80");
    // The letter takes one byte and the emoji four, five in all, so a limit of 4 drops the emoji
    // whole.
    EXPECT_EQ(cutString(emoji, 4, "UTF-8"), QStringLiteral("a"));
    EXPECT_EQ(interCutString(QStringLiteral("ABCDEF"), 3, nullptr), QStringLiteral("ABC"));
    EXPECT_EQ(cutStringLocale(QStringLiteral("ABCDEF"), 2), QStringLiteral("AB"));
}

TEST(Encoding, DecodeFields)
{
    const char full[16] = { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p' };
    // No terminator inside the field: exactly its 16 bytes, nothing beyond.
    EXPECT_EQ(char2QString(full, 16, "UTF-8"), QStringLiteral("abcdefghijklmnop"));
    const char split[5] = { 'A', 'B', '\0', 'C', 'D' };
    EXPECT_EQ(char2QString(split, 5, "UTF-8"), QStringLiteral("AB"));
    // A size of 0 means up to the terminator, not an empty field, so such a buffer must end in a
    // NUL.
    EXPECT_EQ(char2QString("zero", 0, "UTF-8"), QStringLiteral("zero"));
    EXPECT_EQ(char2QString(nullptr, 4, "UTF-8"), QString());
    const unsigned char bytes[3] = { 0xc3, 0xa4, 0 };
    EXPECT_EQ(uchar2QString(bytes, 3, "UTF-8"), kThreeWide.left(1));
    EXPECT_EQ(uchar2QString(bytes, 3, "unknown"), kThreeWide.left(1));
    // This single byte is no valid UTF-8, so the match shows that the named codec is used.
    const QByteArray latin1("\xe4", 1);
    EXPECT_EQ(char2QString(latin1.constData(), 1, "ISO-8859-1"), kThreeWide.left(1));
}

TEST(Encoding, WriteFields)
{
    char field[8];
    std::memset(field, 'z', sizeof field);
    // A text that fills the field exactly gets no terminator, and the bytes behind the field stay
    // untouched. Readers must therefore pass the size.
    string2Char(QStringLiteral("ABCD"), field, 4, "UTF-8");
    EXPECT_EQ(std::string(field, 8), std::string("ABCDzzzz"));
    // The four bytes left over are zeroed, which overwrites the z fill from before.
    string2Char(QStringLiteral("ABCD"), field, 8, "UTF-8");
    EXPECT_EQ(std::string(field, 8), std::string("ABCD\0\0\0\0", 8));
    std::memset(field, 'z', sizeof field);
    // Four bytes hold two whole characters; the fifth becomes zero instead of half a character.
    string2Char(kThreeWide, field, 5, "UTF-8");
    EXPECT_EQ(std::string(field, 5), std::string("\xc3\xa4\xc3\xb6\0", 5));
    std::memset(field, 'z', sizeof field);
    // A negative size writes nothing.
    string2Char(QStringLiteral("AB"), field, -1, "UTF-8");
    EXPECT_EQ(std::string(field, 8), std::string(8, 'z'));
    unsigned char ufield[4];
    string2Uchar(QStringLiteral("xy"), ufield, 4, "UTF-8");
    EXPECT_EQ(ufield[0], 'x');
    EXPECT_EQ(ufield[2], 0);
}

TEST(Encoding, ProcessWideTypeStartsWithTheLocale)
{
    // Holds only if nothing earlier in the process changed the type, which is why the test ends by
    // setting the locale again.
    EXPECT_EQ(GetEncodingType(), ENCODING_TYPE_LOCALE);
    const QByteArray utf8 = kThreeWide.toUtf8();
    // The expected text is computed, since it depends on the locale of the machine.
    EXPECT_EQ(GetEncodeQStringFromChar(utf8.constData(), utf8.size()),
        QTextCodec::codecForLocale()->toUnicode(utf8));
    SetEncodingType(ENCODING_TYPE_UTF8);
    EXPECT_EQ(GetEncodeQStringFromChar(utf8.constData(), utf8.size()), kThreeWide);
    EXPECT_EQ(
        GetEncodeQStringFromUnChar(reinterpret_cast<const unsigned char*>(utf8.constData()), utf8.size()),
        kThreeWide);
    char field[6];
    CovertEncodeCharFromQString(kThreeWide, field, 6);
    EXPECT_EQ(QByteArray(field, 6), utf8);
    SetEncodingType(ENCODING_TYPE_LOCALE);
}

TEST(Encoding, RemoveIllegalChar)
{
    QString text = QStringLiteral("a/b:c*d");
    RemoveIllegalChar(text);
    EXPECT_EQ(text, QStringLiteral("abcd"));
    // All eleven characters before ok are removed, not replaced.
    text = QStringLiteral("%/:?>\\'\"*<|ok");
    RemoveIllegalChar(text);
    EXPECT_EQ(text, QStringLiteral("ok"));
}

TEST(Address, IpTexts)
{
    // The first part of the address sits in the highest byte. The sum is built unsigned because
    // 192 shifted by 24 does not fit into an int.
    const int ip = int((192u << 24) | (168u << 16) | (1u << 8) | 1u);
    EXPECT_EQ(numIP2StrIP(ip), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(strIP2IntIP(QStringLiteral("192.168.1.1")), unsigned(ip));
    // An empty part between two dots is skipped, but fewer than four parts give 4294967295, the
    // same bits as 255.255.255.255.
    EXPECT_EQ(strIP2IntIP(QStringLiteral("192.168..1.1")), unsigned(ip));
    EXPECT_EQ(strIP2IntIP(QStringLiteral("1.2.3")), 4294967295u);
    EXPECT_EQ(numIP2StrIP(-1), QStringLiteral("255.255.255.255"));
}

TEST(Address, MacTexts)
{
    EXPECT_EQ(int2StringMacAddress(0x1234u, 0x56789ABCu), QStringLiteral("12:34:56:78:9A:BC"));
    EXPECT_EQ(int64_2StringMacAddress(0x123456789ABCull), QStringLiteral("12:34:56:78:9A:BC"));
    // Preset to 7, so that the zeros after the short address show that a failed parse writes both
    // halves. The high half holds the first two bytes, the low half the other four.
    unsigned int high = 7, low = 7;
    string2IntMacAddress(QStringLiteral("12:34:56:78:9A:BC"), high, low);
    EXPECT_EQ(high, 0x1234u);
    EXPECT_EQ(low, 0x56789ABCu);
    string2IntMacAddress(QStringLiteral("12:34:56"), high, low);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(low, 0u);
}

TEST(Number, HexAndDecimalTexts)
{
    EXPECT_EQ(Int2HexNumberQString(255), QStringLiteral("0xff"));
    EXPECT_EQ(Int2HexNumberQString(0), QStringLiteral("0x0"));
    // Digits alone are read as decimal; 1A is no decimal number and is read as hexadecimal, with
    // or without 0x.
    EXPECT_EQ(HexNumberQString2Int(QStringLiteral("10")), 10);
    EXPECT_EQ(HexNumberQString2Int(QStringLiteral("1A")), 26);
    EXPECT_EQ(HexNumberQString2Int(QStringLiteral("0x1A")), 26);
    EXPECT_EQ(HexNumberQString2Int(QStringLiteral("zz")), 0);
    EXPECT_EQ(string2Int(QStringLiteral("0x1A")), 26);
    // string2Int knows the prefix only in lower case; with a capital X the text counts as invalid
    // and gives 0.
    EXPECT_EQ(string2Int(QStringLiteral("0X1A")), 0);
    EXPECT_EQ(string2Int(QStringLiteral("42")), 42);
    // Only digits pass, so a sign or a point fails, while an empty text passes.
    EXPECT_TRUE(CheckIsNumber(QString()));
    EXPECT_TRUE(CheckIsNumber(QStringLiteral("0123")));
    EXPECT_FALSE(CheckIsNumber(QStringLiteral("-1")));
    EXPECT_FALSE(CheckIsNumber(QStringLiteral("1.5")));
}

TEST(Address, SubnetMaskTable)
{
    const struct {
        const char* mask;
        bool ok;
    } cases[] = {
        { "255.255.255.0", true },
        { "255.255.0.0", true },
        { "255.0.0.0", true },
        { "255.255.255.252", true },
        { "255.255.255.128", true },
        { "255.255.254.0", true },
        { "255.255.0.255", false },
        { "0.0.0.0", false },
        { "255.255.255.254", false },
        { "255.255.255.255", false },
        { "255.255.255.7", false },
        { "255.255.128.128", false },
        { "255.255.255", false },
        { "255.255.255.0.0", false },
        { "255.255.255.a", false },
        { "1255.255.255.0", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckSubnetMask(QString::fromLatin1(c.mask)), c.ok) << c.mask;
}

TEST(Address, UsableAddressTable)
{
    // The first part must lie between 1 and 223 and not be 127, and the last must be neither 0 nor
    // 255. Empty, negative and oversized parts fail, including one too large for 32 bits.
    const struct {
        const char* ip;
        bool ok;
    } cases[] = {
        { "192.168.1.10", true },
        { "1.2.3.4", true },
        { "223.255.255.254", true },
        { "127.0.0.1", false },
        { "224.0.0.1", false },
        { "0.1.2.3", false },
        { "10.0.0.0", false },
        { "10.0.0.255", false },
        { "1.2.3", false },
        { "1..2.3", false },
        { "1.2.3.256", false },
        { "1.2.3.-4", false },
        { "1.2.3.99999999999", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckIpAble(QString::fromLatin1(c.ip)), c.ok) << c.ip;
}

} // namespace
