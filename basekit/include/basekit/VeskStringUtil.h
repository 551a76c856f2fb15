/*
 * Declares conversions between QString and fixed byte fields in a chosen encoding, and between
 * numbers and the text forms of IP and MAC addresses. Byte conversions come in variants that take
 * a codec, a codec name or neither, the last using the locale or the type set through
 * SetEncodingType.
 */
#pragma once

#include <basekit/BasekitExport.h>

#include <QString>

// A forward declaration is enough for pointers; callers that use the codec itself include its
// header.
class QTextCodec;

// Encoding of the texts that devices report: 0 UTF-8, otherwise the
// locale's codec.
enum _ENCODING_TYPE_ {
    ENCODING_TYPE_UTF8 = 0,
    ENCODING_TYPE_LOCALE = 1,
};

// A null codec means UTF-8 throughout.
BASEKIT_EXPORT QString interCutString(const QString& text, int maxBytes, QTextCodec* codec);
BASEKIT_EXPORT QString interCutStringLocale(const QString& text, int maxBytes);
BASEKIT_EXPORT QString interChar2QString(const char* bytes, int length, QTextCodec* codec);
// The field belongs to the caller and is written in place; a pointer carries no size, hence the
// length.
BASEKIT_EXPORT void interString2Char(const QString& text, char* field, int length, QTextCodec* codec);

namespace VeskInterface {

// ---- Text encodings and fixed byte fields -------------------------------

BASEKIT_EXPORT QString cutString(const QString& text, int maxBytes, const char* codecName);
// The limit counts bytes, not characters: "é" takes two bytes in UTF-8.
BASEKIT_EXPORT QString cutStringLocale(const QString& text, int maxBytes);
BASEKIT_EXPORT QString char2QString(const char* bytes, int length, const char* codecName);
BASEKIT_EXPORT QString uchar2QString(const unsigned char* bytes, int length, const char* codecName);
BASEKIT_EXPORT QString char2QStringLocale(const char* bytes, int length);
BASEKIT_EXPORT QString uchar2QStringLocale(const unsigned char* bytes, int length);
BASEKIT_EXPORT void string2Char(const QString& text, char* field, int length, const char* codecName);
// Has its own name beside the char form, as the two pointer types do not convert implicitly.
BASEKIT_EXPORT void string2Uchar(
    const QString& text, unsigned char* field, int length, const char* codecName);
BASEKIT_EXPORT void string2CharLocale(const QString& text, char* field, int length);
BASEKIT_EXPORT void string2UcharLocale(const QString& text, unsigned char* field, int length);
BASEKIT_EXPORT void SetEncodingType(_ENCODING_TYPE_ type);
BASEKIT_EXPORT _ENCODING_TYPE_ GetEncodingType();
BASEKIT_EXPORT QString GetEncodeQStringFromChar(const char* bytes, int length);
BASEKIT_EXPORT QString GetEncodeQStringFromUnChar(const unsigned char* bytes, int length);
BASEKIT_EXPORT void CovertEncodeCharFromQString(const QString& text, char* field, int length);
// Removes the characters that cannot stand in a file name: % / : ? > \ ' " * < |
BASEKIT_EXPORT void RemoveIllegalChar(QString& text);

// ---- Addresses and numbers ----------------------------------------------

BASEKIT_EXPORT QString numIP2StrIP(int ip);
BASEKIT_EXPORT unsigned int strIP2IntIP(const QString& text);
// A MAC address has 48 bits, more than one 32-bit unsigned int holds, hence the pair.
BASEKIT_EXPORT QString int2StringMacAddress(unsigned int high, unsigned int low);
BASEKIT_EXPORT QString int64_2StringMacAddress(unsigned long long mac);
BASEKIT_EXPORT void string2IntMacAddress(const QString& text, unsigned int& high, unsigned int& low);
BASEKIT_EXPORT QString Int2HexNumberQString(long long value);
BASEKIT_EXPORT long long HexNumberQString2Int(const QString& text);
BASEKIT_EXPORT qint64 string2Int(const QString& text);
// The text is taken by value, so the caller's copy stays unchanged.
BASEKIT_EXPORT bool CheckIsNumber(QString text);
BASEKIT_EXPORT bool CheckSubnetMask(QString mask);
BASEKIT_EXPORT bool CheckIpAble(QString ip);

} // namespace VeskInterface
