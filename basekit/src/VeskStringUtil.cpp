#include "basekit/VeskStringUtil.h"

#include <QRegExp>
#include <QStringList>
#include <QTextCodec>

#include <atomic>
#include <cstring>

namespace {

std::atomic<int> g_encodingType { ENCODING_TYPE_LOCALE };

QByteArray encode(const QString& text, QTextCodec* codec)
{
    return codec ? codec->fromUnicode(text) : text.toUtf8();
}

QTextCodec* namedCodec(const char* name)
{
    return name ? QTextCodec::codecForName(name) : nullptr;
}

template <typename Encoder> QString cutWith(const QString& text, int maxBytes, Encoder encoded)
{
    if (encoded(text).size() <= maxBytes)
        return text;
    const int n = qMin(maxBytes, text.size());
    for (int k = n; k >= maxBytes / 3 && k >= 0; --k) {
        // Never end the prefix in the middle of a surrogate pair.
        if (k > 0 && text.at(k - 1).isHighSurrogate())
            continue;
        const QString prefix = text.left(k);
        if (encoded(prefix).size() <= maxBytes)
            return prefix;
    }
    return text;
}

} // namespace

QString interCutString(const QString& text, int maxBytes, QTextCodec* codec)
{
    return cutWith(text, maxBytes, [codec](const QString& s) { return encode(s, codec); });
}

QString interCutStringLocale(const QString& text, int maxBytes)
{
    return cutWith(text, maxBytes, [](const QString& s) { return s.toLocal8Bit(); });
}

QString interChar2QString(const char* bytes, int length, QTextCodec* codec)
{
    if (bytes == nullptr)
        return QString();
    int size = 0;
    if (length > 0) {
        const void* nul = std::memchr(bytes, 0, static_cast<size_t>(length));
        size = nul ? static_cast<int>(static_cast<const char*>(nul) - bytes) : length;
    } else {
        size = static_cast<int>(std::strlen(bytes));
    }
    return codec ? codec->toUnicode(bytes, size) : QString::fromUtf8(bytes, size);
}

void interString2Char(const QString& text, char* field, int length, QTextCodec* codec)
{
    if (field == nullptr || length < 0)
        return;
    std::memset(field, 0, static_cast<size_t>(length));
    const QByteArray bytes = encode(interCutString(text, length, codec), codec);
    std::memcpy(field, bytes.constData(), static_cast<size_t>(qMin(bytes.size(), length)));
}

namespace VeskInterface {

QString cutString(const QString& text, int maxBytes, const char* codecName)
{
    return interCutString(text, maxBytes, namedCodec(codecName));
}

QString cutStringLocale(const QString& text, int maxBytes)
{
    return interCutStringLocale(text, maxBytes);
}

QString char2QString(const char* bytes, int length, const char* codecName)
{
    return interChar2QString(bytes, length, namedCodec(codecName));
}

QString uchar2QString(const unsigned char* bytes, int length, const char* codecName)
{
    return interChar2QString(reinterpret_cast<const char*>(bytes), length, namedCodec(codecName));
}

QString char2QStringLocale(const char* bytes, int length)
{
    return interChar2QString(bytes, length, QTextCodec::codecForLocale());
}

QString uchar2QStringLocale(const unsigned char* bytes, int length)
{
    return interChar2QString(reinterpret_cast<const char*>(bytes), length, QTextCodec::codecForLocale());
}

void string2Char(const QString& text, char* field, int length, const char* codecName)
{
    interString2Char(text, field, length, namedCodec(codecName));
}

void string2Uchar(const QString& text, unsigned char* field, int length, const char* codecName)
{
    interString2Char(text, reinterpret_cast<char*>(field), length, namedCodec(codecName));
}

void string2CharLocale(const QString& text, char* field, int length)
{
    interString2Char(text, field, length, QTextCodec::codecForLocale());
}

void string2UcharLocale(const QString& text, unsigned char* field, int length)
{
    interString2Char(text, reinterpret_cast<char*>(field), length, QTextCodec::codecForLocale());
}

void SetEncodingType(_ENCODING_TYPE_ type)
{
    g_encodingType.store(type);
}

_ENCODING_TYPE_ GetEncodingType()
{
    return static_cast<_ENCODING_TYPE_>(g_encodingType.load());
}

QString GetEncodeQStringFromChar(const char* bytes, int length)
{
    return g_encodingType.load() == ENCODING_TYPE_UTF8 ? char2QString(bytes, length, "UTF-8")
                                                       : char2QStringLocale(bytes, length);
}

QString GetEncodeQStringFromUnChar(const unsigned char* bytes, int length)
{
    return g_encodingType.load() == ENCODING_TYPE_UTF8 ? uchar2QString(bytes, length, "UTF-8")
                                                       : uchar2QStringLocale(bytes, length);
}

void CovertEncodeCharFromQString(const QString& text, char* field, int length)
{
    if (g_encodingType.load() == ENCODING_TYPE_UTF8)
        string2Char(text, field, length, "UTF-8");
    else
        string2CharLocale(text, field, length);
}

void RemoveIllegalChar(QString& text)
{
    static const char illegal[] = { '%', '/', ':', '?', '>', '\\', '\'', '"', '*', '<', '|' };
    for (char c : illegal)
        text.remove(QLatin1Char(c));
}

QString numIP2StrIP(int ip)
{
    const auto value = static_cast<quint32>(ip);
    return QStringLiteral("%1.%2.%3.%4")
        .arg((value >> 24) & 0xFF)
        .arg((value >> 16) & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg(value & 0xFF);
}

unsigned int strIP2IntIP(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return 0xFFFFFFFFu;
    quint32 result = 0;
    for (int i = 0; i < 4; ++i)
        result += static_cast<quint32>(parts.at(i).toInt()) << (24 - 8 * i);
    return result;
}

QString int2StringMacAddress(unsigned int high, unsigned int low)
{
    return QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", (high >> 8) & 0xFF, high & 0xFF,
        (low >> 24) & 0xFF, (low >> 16) & 0xFF, (low >> 8) & 0xFF, low & 0xFF);
}

QString int64_2StringMacAddress(unsigned long long mac)
{
    return int2StringMacAddress(
        static_cast<unsigned int>((mac >> 32) & 0xFFFF), static_cast<unsigned int>(mac & 0xFFFFFFFFull));
}

void string2IntMacAddress(const QString& text, unsigned int& high, unsigned int& low)
{
    high = 0;
    low = 0;
    const QStringList parts = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (parts.size() != 6)
        return;
    quint32 p[6];
    for (int i = 0; i < 6; ++i)
        p[i] = static_cast<quint32>(parts.at(i).toInt(nullptr, 16));
    high = (p[0] << 8) + p[1];
    low = (p[2] << 24) + (p[3] << 16) + (p[4] << 8) + p[5];
}

QString Int2HexNumberQString(long long value)
{
    return QString::asprintf("0x%llx", value);
}

long long HexNumberQString2Int(const QString& text)
{
    bool ok = false;
    const long long decimal = text.toLongLong(&ok, 10);
    if (ok)
        return decimal;
    const long long hex = text.toLongLong(&ok, 16);
    return ok ? hex : 0;
}

qint64 string2Int(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, text.contains(QLatin1String("0x")) ? 16 : 10);
    return ok ? value : 0;
}

bool CheckIsNumber(QString text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool CheckSubnetMask(QString mask)
{
    QRegExp pattern(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    if (!pattern.exactMatch(mask))
        return false;
    const QStringList parts = mask.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    int previous = 255;
    int fullCount = 0;
    int zeroCount = 0;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = parts.at(i).toInt(&ok, 10);
        if (!ok)
            return false;
        values[i] = v;
        if (v == 252) {
            if (previous <= 251)
                return false;
        } else if (v == 0 || v == 128 || v == 192 || v == 224 || v == 240 || v == 248 || v == 254
            || v == 255) {
            if (v > previous || (v == 254 && i == 3))
                return false;
            if (v == 255)
                ++fullCount;
            else if (v == 0)
                ++zeroCount;
        } else {
            return false;
        }
        previous = v;
    }
    if (fullCount + zeroCount < 3 || fullCount == 4 || values[0] == 0)
        return false;
    return true;
}

bool CheckIpAble(QString ip)
{
    if (ip.isEmpty())
        return false;
    const QStringList parts = ip.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const QString& part = parts.at(i);
        if (part.isEmpty() || !CheckIsNumber(part))
            return false;
        bool ok = false;
        values[i] = part.toInt(&ok);
        // Digits too many for an int are certainly above 255.
        if (!ok || values[i] > 255)
            return false;
    }
    return values[0] >= 1 && values[0] < 224 && values[0] != 127 && values[3] != 0 && values[3] != 255;
}

} // namespace VeskInterface
