#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <basekit/libcrc32.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace VeskInterface;

namespace {

// Bit-by-bit reference of the container CRC.
unsigned int referenceCrc(unsigned int c, const QByteArray& data)
{
    for (unsigned char b : data) {
        c ^= b;
        for (int i = 0; i < 8; ++i)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return c;
}

TEST(Crc, KnownValues)
{
    EXPECT_EQ(crc32("abc", 3), 0xCA6598D0u);
    EXPECT_EQ(crc32("123456789", 9), 0x2DFD2D88u);
    EXPECT_EQ(crc32("abc", 0), 0u);
    EXPECT_EQ(crc32_init_value(0x1234u, "abc", 0), 0x1234u);
    EXPECT_EQ(crc32_init_value(0x1234u, "abc", -1), 0x1234u);
}

TEST(Crc, MatchesTheBitwiseDefinitionAndAppends)
{
    QByteArray data(4099, Qt::Uninitialized);
    QRandomGenerator gen(42);
    for (char& c : data)
        c = char(gen.bounded(256));
    for (int length : { 1, 7, 8, 15, 16, 63, 64, 1000, 4099 }) {
        const QByteArray part = data.left(length);
        EXPECT_EQ(crc32(part.constData(), length), referenceCrc(0, part)) << length;
    }
    const unsigned int head = crc32(data.constData(), 1234);
    EXPECT_EQ(crc32_init_value(head, data.constData() + 1234, data.size() - 1234),
        crc32(data.constData(), data.size()));
}

TEST(Format, ParseTable)
{
    const struct {
        const char* text;
        bool ok;
        unsigned unit, valid, endian, meaning;
    } cases[] = {
        { "Unit:2 Valid:3 Endian:B", true, 2, 1, 0, 0 },
        { "Unit:4,Valid:H,Endian:L,Meaning:x", true, 4, 2, 1, 1 },
        { "Unit:4;Valid:L;Endian:B;Meaning:y", true, 4, 3, 0, 2 },
        { "Unit:1 Valid:1 Endian:L Meaning:z", true, 1, 0, 1, 0 },
        { "Unit:12 Valid:1 Endian:L", true, 1, 0, 1, 0 },
        { "Unit:x Valid:1 Endian:L", true, 0, 0, 1, 0 },
        { "Valid:1 Endian:L", false, 0, 0, 0, 0 },
        { "Unit:2 Valid:2 Endian:L", false, 0, 0, 0, 0 },
        { "Unit:2 Valid:3 Endian:b", false, 0, 0, 0, 0 },
        { "Unit:2 Valid:3", false, 0, 0, 0, 0 },
        { "", false, 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        unsigned unit = 99, valid = 99, endian = 99, meaning = 99;
        const bool ok = GetAnalyticFormat(QString::fromLatin1(c.text), unit, valid, endian, meaning);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok && c.ok) {
            EXPECT_EQ(unit, c.unit) << c.text;
            EXPECT_EQ(valid, c.valid) << c.text;
            EXPECT_EQ(endian, c.endian) << c.text;
            EXPECT_EQ(meaning, c.meaning) << c.text;
        }
    }
}

void put32(QByteArray& data, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// A container as the camera writes it: header, description at 120, the
// payload at 256, and the CRC either before the span (offset 12) or right
// after the payload, followed by some trailing bytes.
QByteArray makeContainer(const QByteArray& description, const QByteArray& payload, bool crcAfterPayload,
    const QByteArray& trailing = QByteArray())
{
    QByteArray data(256, '\0');
    put32(data, 0, 0x5A5AAA55u);
    for (int i = 40; i < 120; ++i)
        data[i] = char(i);
    data.replace(120, description.size(), description);
    data += payload;
    quint32 crcPos = 12;
    if (crcAfterPayload) {
        crcPos = quint32(data.size());
        data += QByteArray(4, '\0');
        data += trailing;
    }
    put32(data, 8, crcPos);
    put32(data, 32, 256);
    const quint32 span = crcAfterPayload ? crcPos - 16 : quint32(data.size() - 16);
    put32(data, 36, span);
    put32(data, int(crcPos), crc32(data.constData() + 16, int(span)));
    return data;
}

class DeviceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        s_messages.clear();
        m_previous = qInstallMessageHandler(&DeviceFileTest::capture);
    }
    void TearDown() override { qInstallMessageHandler(m_previous); }

    static void capture(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtCriticalMsg)
            s_messages << text;
    }

    QString path(const QString& name) const { return m_root.filePath(name); }
    static void write(const QString& file, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempDataRoot m_root;
    QtMessageHandler m_previous = nullptr;
    static QStringList s_messages;
};
QStringList DeviceFileTest::s_messages;

TEST_F(DeviceFileTest, ValueLinesTable)
{
    const struct {
        const char* description;
        QByteArray payload;
        const char* text;
    } cases[] = {
        { "Unit:2 Valid:3 Endian:B Meaning:0", QByteArray("\x01\x02", 2), "258\n" },
        { "Unit:2 Valid:3 Endian:L", QByteArray("\x01\x02", 2), "513\n" },
        { "Unit:4 Valid:3 Endian:L Meaning:x", QByteArray("\x01\x00\x02\x00", 4), "x=1,y=2\n" },
        { "Unit:4 Valid:3 Endian:L Meaning:y", QByteArray("\x01\x00\x02\x00", 4), "x=2,y=1\n" },
        { "Unit:4 Valid:H Endian:B", QByteArray("\xAA\xBB\x01\x02", 4), "258\n" },
        { "Unit:4 Valid:L Endian:B", QByteArray("\xAA\xBB\x01\x02", 4), "43707\n" },
        { "Unit:4 Valid:1 Endian:B", QByteArray("\xAA\xBB\x01\x02", 4), "0\n" },
        { "Unit:4 Valid:3 Endian:B", QByteArray("\xFF\xFF\xFF\xFF\x00\x00\x00\x07", 8), "4294967295\n7\n" },
        { "Unit:1 Valid:1 Endian:B", QByteArray("\x00\x7f\xff", 3), "0\n127\n255\n" },
    };
    for (bool crcAfter : { false, true }) {
        for (const auto& c : cases) {
            const QString ubq = path(QStringLiteral("dev.ubq"));
            QFile::remove(path(QStringLiteral("dev.txt")));
            write(ubq, makeContainer(c.description, c.payload, crcAfter, "TAIL"));
            ASSERT_TRUE(ChangeUbqToTxt(ubq)) << c.description;
            EXPECT_EQ(read(path(QStringLiteral("dev.txt"))), QByteArray(c.text)) << c.description << crcAfter;
        }
    }
}

TEST_F(DeviceFileTest, NotAContainerOrCorruptIsRefusedWithoutWriting)
{
    const QByteArray good = makeContainer("Unit:1 Valid:1 Endian:B", "abcdef", true);
    QByteArray badMagic = good;
    badMagic[0] = 0x00;
    QByteArray corrupt = good;
    corrupt[258] = char(corrupt[258] ^ 0x01);
    QByteArray badPositions = good;
    put32(badPositions, 8, quint32(good.size()) - 2); // CRC field runs past the end
    QByteArray badSpan = good;
    put32(badSpan, 36, quint32(good.size()));

    const struct {
        const char* name;
        QByteArray bytes;
        bool result;
    } cases[] = {
        { "magic", badMagic, true },
        { "crc", corrupt, false },
        { "positions", badPositions, true },
        { "span", badSpan, true },
        { "short", good.left(30), true },
        { "truncated", good.left(good.size() - 3), true },
        { "header only", good.left(121), true },
        { "empty", QByteArray(), false },
    };
    for (const auto& c : cases) {
        const QString ubq = path(QStringLiteral("bad.ubq"));
        write(ubq, c.bytes);
        EXPECT_EQ(ChangeUbqToTxt(ubq), c.result) << c.name;
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("bad.txt")))) << c.name;
        EXPECT_EQ(read(ubq), c.bytes) << c.name;
    }
    EXPECT_FALSE(ChangeUbqToTxt(path(QStringLiteral("missing.ubq"))));
}

TEST_F(DeviceFileTest, TextNameReplacesOnlyTheFilesOwnSuffix)
{
    EXPECT_EQ(ubqTextFilePath(QStringLiteral("/data/a.ubq")), QStringLiteral("/data/a.txt"));
    EXPECT_EQ(
        ubqTextFilePath(QStringLiteral("/data/x.ubq.bak/b.ubq")), QStringLiteral("/data/x.ubq.bak/b.txt"));
    EXPECT_EQ(ubqTextFilePath(QStringLiteral("/data/file.bin")), QStringLiteral("/data/file.bin.txt"));

    // The user's /x.txt beside the folder survives the conversion.
    const QString userFile = path(QStringLiteral("x.txt"));
    write(userFile, "mine");
    const QString ubq = path(QStringLiteral("x.ubq.bak/b.ubq"));
    write(ubq, makeContainer("Unit:1 Valid:1 Endian:B", "\x05", false));
    ASSERT_TRUE(ChangeUbqToTxt(ubq));
    EXPECT_EQ(read(userFile), QByteArray("mine"));
    EXPECT_EQ(read(path(QStringLiteral("x.ubq.bak/b.txt"))), QByteArray("5\n"));
}

TEST_F(DeviceFileTest, UneditedTextsGoBackByteIdentical)
{
    QByteArray payload;
    for (int i = 0; i < 64; ++i)
        payload += char((i * 37 + 11) & 0xFF);
    const char* formats[] = {
        "Unit:1 Valid:1 Endian:B",
        "Unit:2 Valid:3 Endian:B",
        "Unit:2 Valid:3 Endian:L Meaning:x",
        "Unit:4 Valid:3 Endian:B",
        "Unit:4 Valid:3 Endian:L Meaning:x",
        "Unit:4 Valid:3 Endian:B Meaning:y",
    };
    for (bool crcAfter : { false, true }) {
        for (const char* format : formats) {
            const QString ubq = path(QStringLiteral("round.ubq"));
            const QByteArray original = makeContainer(format, payload, crcAfter, "trailing bytes");
            write(ubq, original);
            ASSERT_TRUE(ChangeUbqToTxt(ubq)) << format;
            ASSERT_TRUE(ChangeTxtToUbq(ubq))
                << format << " " << crcAfter << " " << qPrintable(s_messages.join(QString()));
            EXPECT_EQ(read(ubq), original) << format << " " << crcAfter;
        }
    }
}

TEST_F(DeviceFileTest, EditedValuesAreStoredWithAFreshCrc)
{
    const QString ubq = path(QStringLiteral("edit.ubq"));
    write(ubq, makeContainer("Unit:2 Valid:3 Endian:B", QByteArray(4, '\0'), true, "ZZ"));
    ASSERT_TRUE(ChangeUbqToTxt(ubq));
    write(path(QStringLiteral("edit.txt")), "70000\n 258 \n");
    ASSERT_TRUE(ChangeTxtToUbq(ubq));
    const QByteArray stored = read(ubq);
    EXPECT_EQ(stored.mid(256, 4), QByteArray("\x11\x70\x01\x02", 4));
    EXPECT_TRUE(stored.endsWith("ZZ"));
    // The container checks out again and gives the edited values.
    ASSERT_TRUE(ChangeUbqToTxt(ubq));
    EXPECT_EQ(read(path(QStringLiteral("edit.txt"))), QByteArray("4464\n258\n"));
}

TEST_F(DeviceFileTest, PointLinesAndHalfWordsWriteBack)
{
    const QString ubq = path(QStringLiteral("pt.ubq"));
    write(ubq, makeContainer("Unit:4 Valid:3 Endian:L Meaning:y", QByteArray(4, '\0'), false));
    write(path(QStringLiteral("pt.txt")), "x=2,y=1\n");
    ASSERT_TRUE(ChangeTxtToUbq(ubq));
    EXPECT_EQ(read(ubq).mid(256, 4), QByteArray("\x01\x00\x02\x00", 4));

    // "H" keeps its value in bytes 2 and 3; bytes the text never carried are 0xFF.
    write(ubq, makeContainer("Unit:4 Valid:H Endian:B", QByteArray("\xAA\xBB\x01\x02", 4), false));
    ASSERT_TRUE(ChangeUbqToTxt(ubq));
    ASSERT_TRUE(ChangeTxtToUbq(ubq));
    EXPECT_EQ(read(ubq).mid(256, 4), QByteArray("\xFF\xFF\x01\x02", 4));
}

TEST_F(DeviceFileTest, WrongLineCountsLeaveTheContainerAlone)
{
    const QString ubq = path(QStringLiteral("n.ubq"));
    const QByteArray original
        = makeContainer("Unit:2 Valid:3 Endian:B", QByteArray("\x00\x01\x00\x02", 4), true);
    const struct {
        QByteArray text;
        const char* message;
    } cases[] = {
        { "1\n2\n\n", "The text file size is too large.\n" },
        { "1\n", "The text file size is not correct.\n" },
    };
    for (const auto& c : cases) {
        write(ubq, original);
        write(path(QStringLiteral("n.txt")), c.text);
        s_messages.clear();
        EXPECT_FALSE(ChangeTxtToUbq(ubq));
        EXPECT_EQ(s_messages, QStringList() << QString::fromLatin1(c.message));
        EXPECT_EQ(read(ubq), original);
    }
    // An empty text file.
    write(path(QStringLiteral("n.txt")), QByteArray());
    s_messages.clear();
    EXPECT_FALSE(ChangeTxtToUbq(ubq));
    EXPECT_EQ(s_messages, QStringList() << QStringLiteral("File size error.\n"));
    // No text file at all: nothing to do.
    QFile::remove(path(QStringLiteral("n.txt")));
    EXPECT_TRUE(ChangeTxtToUbq(ubq));
    EXPECT_EQ(read(ubq), original);
}

TEST_F(DeviceFileTest, ContainerWithPositionsBeyondItsEndIsNotRewritten)
{
    const QString ubq = path(QStringLiteral("far.ubq"));
    QByteArray broken = makeContainer("Unit:1 Valid:1 Endian:B", "abc", true);
    put32(broken, 8, 100000);
    write(ubq, broken);
    write(path(QStringLiteral("far.txt")), "1\n2\n3\n");
    EXPECT_FALSE(ChangeTxtToUbq(ubq));
    EXPECT_EQ(read(ubq), broken);
}

TEST_F(DeviceFileTest, UnitsWithoutBytesNeverLoop)
{
    for (const char* format :
        { "Unit:0 Valid:3 Endian:B", "Unit:3 Valid:3 Endian:B", "Unit:x Valid:1 Endian:B" }) {
        const QString ubq = path(QStringLiteral("u.ubq"));
        const QByteArray original = makeContainer(format, "abcdef", true);
        write(ubq, original);
        EXPECT_TRUE(ChangeUbqToTxt(ubq)) << format;
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("u.txt"))));
        write(path(QStringLiteral("u.txt")), "1\n");
        EXPECT_TRUE(ChangeTxtToUbq(ubq));
        EXPECT_EQ(read(ubq), original);
        QFile::remove(path(QStringLiteral("u.txt")));
    }
}

TEST_F(DeviceFileTest, TextPayloadMovesToTheTextFile)
{
    const QString ubq = path(QStringLiteral("t.ubq"));
    const QByteArray original = makeContainer("format:TXT v1", "hello\nworld\n", true, "tail");
    write(ubq, original);
    ASSERT_TRUE(ChangeUbqToTxt(ubq));
    EXPECT_EQ(read(path(QStringLiteral("t.txt"))), QByteArray("hello\nworld\n"));
    EXPECT_FALSE(QFile::exists(ubq));
}

TEST_F(DeviceFileTest, TextPayloadIsKeptWhenTheTextCannotBeWritten)
{
    const QString ubq = path(QStringLiteral("w.ubq"));
    const QByteArray original = makeContainer("Format:txt", "payload", true);
    write(ubq, original);
    QDir().mkpath(path(QStringLiteral("w.txt"))); // a folder where the text should go
    s_messages.clear();
    EXPECT_FALSE(ChangeUbqToTxt(ubq));
    EXPECT_EQ(s_messages, QStringList() << QStringLiteral("Failed to open the file.\n"));
    EXPECT_EQ(read(ubq), original);
}

TEST_F(DeviceFileTest, TextPayloadEditsAreWrittenBackOrRefused)
{
    const QString ubq = path(QStringLiteral("e.ubq"));
    const QByteArray original = makeContainer("Format:txt", "abc\n", true, "T");
    write(ubq, original);
    write(path(QStringLiteral("e.txt")), "xyz\n");
    ASSERT_TRUE(ChangeTxtToUbq(ubq));
    const QByteArray stored = read(ubq);
    EXPECT_EQ(stored.mid(256, 4), QByteArray("xyz\n"));
    EXPECT_EQ(stored.size(), original.size());
    // The container is valid again: exporting yields the edited text.
    ASSERT_TRUE(ChangeUbqToTxt(ubq));
    EXPECT_EQ(read(path(QStringLiteral("e.txt"))), QByteArray("xyz\n"));

    // A text of another length cannot be placed and is not reported as done.
    write(ubq, original);
    write(path(QStringLiteral("e.txt")), "longer text\n");
    s_messages.clear();
    EXPECT_FALSE(ChangeTxtToUbq(ubq));
    EXPECT_EQ(read(ubq), original);
}

} // namespace
