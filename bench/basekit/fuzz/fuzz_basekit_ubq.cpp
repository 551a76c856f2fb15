/*
 * Fuzzes the conversion between a binary .ubq container and its .txt form. The low bit of the
 * first input byte picks the direction: set, the remaining bytes are a container to export and
 * import back; clear, they are a text to import over a valid container. Both directions use the
 * same two paths, deleted before each input so that no run sees the files of the last.
 */
#include <basekit/VeskFunction.h>
#include <basekit/libcrc32.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void put32(QByteArray& data, int offset, quint32 value)
{
    // The lowest byte goes first: 0x5A5AAA55 is stored as 55 AA 5A 5A.
    for (int i = 0; i < 4; ++i)
        data[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// A valid container of 16 payload bytes with the CRC after them.
QByteArray validContainer(const char* description)
{
    QByteArray data(256, '\0');
    put32(data, 0, 0x5A5AAA55u);
    data.replace(120, int(qstrlen(description)), description);
    data += QByteArray("0123456789abcdef");
    const quint32 crcPos = quint32(data.size());
    data += QByteArray(4, '\0');
    data += "tail";
    put32(data, 8, crcPos);
    put32(data, 32, 256);
    put32(data, 36, crcPos - 16);
    // The checksum is written last because its range, bytes 16 to 271, includes the description
    // and the fields at 32 and 36. With crcPos at 272 (256 + 16), it covers 256 bytes and is
    // stored at 272 to 275.
    put32(data, int(crcPos), crc32(data.constData() + 16, int(crcPos - 16)));
    return data;
}

// Limits the byte-for-byte check to units of 1 or 2, or of 4 with valid 1. For other formats, or a
// description that does not parse, a differing round trip is accepted.
bool lossless(const QByteArray& container)
{
    const int end = container.indexOf('\0', 120);
    const QString description = QString::fromLatin1(container.mid(120, end < 0 ? -1 : end - 120));
    unsigned unit = 0, valid = 0, endian = 0, meaning = 0;
    if (!VeskInterface::GetAnalyticFormat(description, unit, valid, endian, meaning))
        return false;
    return unit == 1 || unit == 2 || (unit == 4 && valid == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static bool init = (qInstallMessageHandler(quiet), true);
    (void)init;
    if (size < 1)
        return 0;
    const QString ubq = dir.filePath(QStringLiteral("f.ubq"));
    const QString txt = dir.filePath(QStringLiteral("f.txt"));
    QFile::remove(ubq);
    QFile::remove(txt);
    const QByteArray input(reinterpret_cast<const char*>(data + 1), int(size - 1));

    if (data[0] & 1) {
        // A fuzzed container: export, then import the unedited text.
        writeFile(ubq, input);
        const bool exported = VeskInterface::ChangeUbqToTxt(ubq);
        if (!exported && readFile(ubq) != input)
            std::abort(); // a refused container must stay as it was
        if (exported && QFile::exists(ubq) && QFile::exists(txt)) {
            const bool imported = VeskInterface::ChangeTxtToUbq(ubq);
            if (imported && lossless(input) && readFile(ubq) != input)
                std::abort(); // an unedited text must reproduce the container
        }
    } else {
        // A fuzzed text against a valid container.
        static const char* const formats[] = { "Unit:1 Valid:1 Endian:B", "Unit:2 Valid:3 Endian:L Meaning:x",
            "Unit:4 Valid:3 Endian:B Meaning:y", "Unit:4 Valid:H Endian:L", "Format:txt" };
        // The upper seven bits choose the description: a first byte of 6 gives 6 >> 1 = 3, the
        // Valid:H format.
        const QByteArray container = validContainer(formats[(data[0] >> 1) % 5]);
        writeFile(ubq, container);
        writeFile(txt, input);
        const bool imported = VeskInterface::ChangeTxtToUbq(ubq);
        const QByteArray after = readFile(ubq);
        if (!imported && after != container)
            std::abort(); // a refused text must leave the container alone
        // An import may change values but not the length, 280 bytes here.
        if (imported && after.size() != container.size())
            std::abort();
        if (imported && !VeskInterface::ChangeUbqToTxt(ubq))
            std::abort(); // whatever was imported carries a valid CRC
    }
    return 0;
}
