#include "basekit/VeskFunction.h"
#include "basekit/libcrc32.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <new>

namespace {

const quint32 kMagic = 0x5A5AAA55u;
const qint64 kHeaderEnd = 40; // magic .. CRC span length
const qint64 kCrcSpanStart = 16;
const qint64 kDescriptionOffset = 120;

quint32 readLe32(const QByteArray& data, qint64 offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + offset;
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

void writeLe32(QByteArray& data, qint64 offset, quint32 value)
{
    char* p = data.data() + offset;
    p[0] = char(value & 0xFF);
    p[1] = char((value >> 8) & 0xFF);
    p[2] = char((value >> 16) & 0xFF);
    p[3] = char((value >> 24) & 0xFF);
}

struct Layout {
    qint64 crcPos = 0;
    qint64 payloadOffset = 0;
    qint64 crcSpan = 0;
};

// Every field that is used must lie within the file.
bool readLayout(const QByteArray& data, Layout& layout)
{
    const qint64 size = data.size();
    if (size < kHeaderEnd)
        return false;
    layout.crcPos = readLe32(data, 8);
    layout.payloadOffset = readLe32(data, 32);
    layout.crcSpan = readLe32(data, 36);
    if (layout.crcPos + 4 > size)
        return false;
    if (layout.payloadOffset > size)
        return false;
    if (kCrcSpanStart + layout.crcSpan > size)
        return false;
    return true;
}

unsigned int spanCrc(const QByteArray& data, const Layout& layout)
{
    return crc32(data.constData() + kCrcSpanStart, static_cast<int>(layout.crcSpan));
}

QString readDescription(const QByteArray& data)
{
    if (data.size() <= kDescriptionOffset)
        return QString();
    const char* start = data.constData() + kDescriptionOffset;
    const int available = data.size() - int(kDescriptionOffset);
    int length = 0;
    while (length < available && start[length] != '\0')
        ++length;
    return QString::fromLatin1(start, length);
}

bool isTextFormat(const QString& description)
{
    return description.startsWith(QLatin1String("Format:txt"), Qt::CaseInsensitive);
}

bool isSupportedUnit(unsigned int unit)
{
    return unit == 1 || unit == 2 || unit == 4;
}

// End of the payload: the CRC when it follows the payload, else the file end.
qint64 payloadEnd(const Layout& layout, qint64 size)
{
    return layout.crcPos > layout.payloadOffset ? layout.crcPos : size;
}

bool readWholeFile(QFile& file, QByteArray& data)
{
    try {
        data = file.readAll();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return data.size() == file.size();
}

// Where a value of this unit and valid-length code sits in its record:
// the first byte and how many bytes it takes (0: none).
struct ValueSpan {
    unsigned int offset;
    unsigned int count;
};

ValueSpan valueSpan(unsigned int unit, unsigned int valid)
{
    if (unit == 1)
        return { 0, 1 };
    if (unit == 2)
        return { 0, 2 };
    if (unit == 4) {
        switch (valid) {
        case 1:
            return { 0, 4 };
        case 2:
            // The low half of a four-byte unit lives in bytes 2 and 3.
            return { 2, 2 };
        case 3:
            return { 0, 2 };
        default:
            break;
        }
    }
    return { 0, 0 };
}

// Index into the record of the value's byte of weight i (0: lowest).
unsigned int valueByte(const ValueSpan& span, unsigned int endian, unsigned int i)
{
    const bool big = endian == 0;
    return span.offset + (big ? span.count - 1 - i : i);
}

void decodeValue(
    const unsigned char* p, unsigned int unit, unsigned int valid, unsigned int endian, unsigned char b[4])
{
    b[0] = b[1] = b[2] = b[3] = 0;
    const ValueSpan span = valueSpan(unit, valid);
    for (unsigned int i = 0; i < span.count; ++i)
        b[i] = p[valueByte(span, endian, i)];
}

void encodeValue(unsigned char* p, unsigned int unit, unsigned int valid, unsigned int endian, quint32 number)
{
    const ValueSpan span = valueSpan(unit, valid);
    for (unsigned int i = 0; i < span.count; ++i)
        p[valueByte(span, endian, i)] = static_cast<unsigned char>((number >> (8 * i)) & 0xFF);
}

QByteArray formatLine(const unsigned char b[4], unsigned int meaning)
{
    if (meaning == 1 || meaning == 2) {
        const unsigned int lowHalf = b[0] + 256u * b[1];
        const unsigned int highHalf = b[2] + 256u * b[3];
        const unsigned int x = meaning == 1 ? lowHalf : highHalf;
        const unsigned int y = meaning == 1 ? highHalf : lowHalf;
        return QByteArrayLiteral("x=") + QByteArray::number(x) + QByteArrayLiteral(",y=")
            + QByteArray::number(y) + '\n';
    }
    const quint32 value
        = quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
    return QByteArray::number(value) + '\n';
}

quint64 readUnsigned(const QString& text)
{
    bool ok = false;
    const quint64 value = text.trimmed().toULongLong(&ok, 10);
    return ok ? value : 0;
}

quint32 lineNumber(const QString& line, unsigned int meaning)
{
    if (meaning == 0)
        return static_cast<quint32>(readUnsigned(line));
    const int xStart = line.indexOf(QLatin1String("x=")) + 2;
    const int comma = line.indexOf(QLatin1Char(','));
    const QString xText = comma >= 0 ? line.mid(xStart, comma - xStart) : line.mid(xStart);
    const int yStart = line.indexOf(QLatin1String("y=")) + 2;
    const QString yText = line.mid(yStart);
    const quint64 x = readUnsigned(xText);
    const quint64 y = readUnsigned(yText);
    if (meaning == 1)
        return static_cast<quint32>((x & 0xFFFF) + 65536ull * y);
    return static_cast<quint32>((y & 0xFFFF) + 65536ull * x);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

namespace VeskInterface {

QString ubqTextFilePath(const QString& ubqPath)
{
    // Only the file's own suffix is replaced; a ".ubq" in a folder name
    // is part of the folder.
    const QString suffix = QStringLiteral(".ubq");
    if (ubqPath.endsWith(suffix) && ubqPath.size() > suffix.size()
        && ubqPath.at(ubqPath.size() - suffix.size() - 1) != QLatin1Char('/'))
        return ubqPath.left(ubqPath.size() - suffix.size()) + QStringLiteral(".txt");
    return ubqPath + QStringLiteral(".txt");
}

bool GetAnalyticFormat(const QString& description, unsigned int& unit, unsigned int& valid,
    unsigned int& endian, unsigned int& meaning)
{
    if (description.isEmpty())
        return false;
    auto valueAfter = [&description](const QString& key, QChar& value) {
        const int at = description.indexOf(key);
        if (at < 0)
            return false;
        const int index = at + key.size();
        value = index < description.size() ? description.at(index) : QChar();
        return true;
    };
    QChar c;
    if (!valueAfter(QStringLiteral("Unit:"), c))
        return false;
    unit = c.isDigit() && c.unicode() < 128 ? static_cast<unsigned int>(c.unicode() - '0') : 0u;
    if (!valueAfter(QStringLiteral("Valid:"), c))
        return false;
    if (c == QLatin1Char('1'))
        valid = 0;
    else if (c == QLatin1Char('3'))
        valid = 1;
    else if (c == QLatin1Char('H'))
        valid = 2;
    else if (c == QLatin1Char('L'))
        valid = 3;
    else
        return false;
    if (!valueAfter(QStringLiteral("Endian:"), c))
        return false;
    if (c == QLatin1Char('B'))
        endian = 0;
    else if (c == QLatin1Char('L'))
        endian = 1;
    else
        return false;
    meaning = 0;
    if (valueAfter(QStringLiteral("Meaning:"), c)) {
        if (c == QLatin1Char('x'))
            meaning = 1;
        else if (c == QLatin1Char('y'))
            meaning = 2;
    }
    return true;
}

bool ChangeUbqToTxt(const QString& ubqPath)
{
    QByteArray data;
    {
        QFile container(ubqPath);
        if (!container.open(QIODevice::ReadOnly))
            return false;
        if (container.size() < 1)
            return false;
        if (!readWholeFile(container, data))
            return false;
    }
    Layout layout;
    if (!readLayout(data, layout) || readLe32(data, 0) != kMagic)
        return true;
    if (spanCrc(data, layout) != readLe32(data, layout.crcPos))
        return false;
    const QString description = readDescription(data);
    if (description.isEmpty())
        return true;

    const qint64 size = data.size();
    const QString textPath = ubqTextFilePath(ubqPath);
    if (isTextFormat(description)) {
        if (layout.crcPos <= layout.payloadOffset)
            return true; // no payload bytes: keep the container, write nothing
        const QByteArray payload
            = data.mid(int(layout.payloadOffset), int(layout.crcPos - layout.payloadOffset));
        if (!writeFileAtomically(textPath, payload)) {
            qCritical("Failed to open the file.\n");
            return false;
        }
        // Only once the text is safely on disk does the container go.
        QFile::remove(ubqPath);
        return true;
    }

    unsigned int unit = 0, valid = 0, endian = 0, meaning = 0;
    if (!GetAnalyticFormat(description, unit, valid, endian, meaning) || !isSupportedUnit(unit))
        return true;
    const qint64 end = payloadEnd(layout, size);
    QByteArray text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    for (qint64 p = layout.payloadOffset; p < end && p + unit <= size; p += unit) {
        unsigned char b[4];
        decodeValue(bytes + p, unit, valid, endian, b);
        text += formatLine(b, meaning);
    }
    if (!writeFileAtomically(textPath, text)) {
        qCritical("Failed to open the file.\n");
        return false;
    }
    return true;
}

bool ChangeTxtToUbq(const QString& ubqPath)
{
    const QString textPath = ubqTextFilePath(ubqPath);
    if (!QFileInfo::exists(textPath))
        return true;
    QFile textFile(textPath);
    if (!textFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCritical("Failed to open the file.\n");
        return false;
    }
    if (textFile.size() <= 0) {
        qCritical("File size error.\n");
        return false;
    }
    QByteArray data;
    {
        QFile container(ubqPath);
        if (!container.open(QIODevice::ReadOnly)) {
            qCritical("Failed to open the file.\n");
            return false;
        }
        if (container.size() < 1) {
            qCritical("File size error.\n");
            return false;
        }
        if (!readWholeFile(container, data))
            return false;
    }
    Layout layout;
    if (!readLayout(data, layout)) {
        // Positions beyond the end: nothing can be rebuilt safely.
        qCritical("File size error.\n");
        return false;
    }
    const QString description = readDescription(data);
    if (description.isEmpty())
        return true;
    const qint64 size = data.size();

    if (isTextFormat(description)) {
        // A text payload is written back as it stands, when it fits the
        // container's payload exactly.
        const QByteArray text = textFile.readAll();
        const qint64 payloadLength = layout.crcPos - layout.payloadOffset;
        if (payloadLength <= 0 || text.size() != payloadLength) {
            qCritical("The text file size is not correct.\n");
            return false;
        }
        data.replace(int(layout.payloadOffset), int(payloadLength), text);
    } else {
        unsigned int unit = 0, valid = 0, endian = 0, meaning = 0;
        if (!GetAnalyticFormat(description, unit, valid, endian, meaning) || !isSupportedUnit(unit))
            return true;
        // The same range that the export wrote: from the payload up to the
        // CRC when the CRC follows it, so the CRC and later bytes survive.
        const qint64 end = payloadEnd(layout, size);
        const qint64 regionLength = end - layout.payloadOffset;
        QByteArray region(int(regionLength), char(0xFF));
        auto* out = reinterpret_cast<unsigned char*>(region.data());
        qint64 write = 0;
        while (!textFile.atEnd()) {
            QByteArray raw = textFile.readLine();
            if (write >= regionLength) {
                qCritical("The text file size is too large.\n");
                return false;
            }
            while (raw.endsWith('\n') || raw.endsWith('\r'))
                raw.chop(1);
            if (write + unit > regionLength) {
                qCritical("The text file size is not correct.\n");
                return false;
            }
            encodeValue(out + write, unit, valid, endian, lineNumber(QString::fromUtf8(raw), meaning));
            write += unit;
        }
        if (write != regionLength) {
            qCritical("The text file size is not correct.\n");
            return false;
        }
        data.replace(int(layout.payloadOffset), int(regionLength), region);
    }
    textFile.close();
    writeLe32(data, layout.crcPos, spanCrc(data, layout));
    if (!writeFileAtomically(ubqPath, data)) {
        qCritical("Failed to open the file.\n");
        return false;
    }
    return true;
}

} // namespace VeskInterface
