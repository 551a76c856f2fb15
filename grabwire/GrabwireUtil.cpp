#include <grabwire/GrabwireTypes.h>
#include <grabwire/GrabwireUtil.h>

#include "MemoryZipReader.h"

#include <QThread>
#include <cstring>

unsigned int GetXmlDataFromZipData(const unsigned char* zip, unsigned int zipLength, unsigned char* out,
    unsigned int outSize, unsigned int* outLength)
{
    if (!zip || !out || !outLength)
        return GRABWIRE_E_PARAMETER;
    *outLength = 0;
    MemoryZipReader reader(zip, zipLength);
    switch (reader.openFirstEntry()) {
    case MemoryZipReader::Ok:
        break;
    case MemoryZipReader::NoEntry:
        return GRABWIRE_E_NO_DATA;
    default:
        return GRABWIRE_E_UNZIP;
    }
    uint64_t declared = reader.entrySize();
    *outLength = declared > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(declared);
    if (outSize < declared)
        return GRABWIRE_E_BUFFER_OVERFLOW;
    uint64_t produced = 0;
    if (reader.inflate(out, outSize, &produced) != MemoryZipReader::Ok) {
        *outLength = 0;
        return GRABWIRE_E_UNZIP;
    }
    // Only the bytes the inflation produced are text; whatever lies behind
    // them in the caller's buffer is not ours to shift.
    unsigned int length = static_cast<unsigned int>(produced);
    unsigned int removed = DeleteBOM(out, length);
    // The text goes to callers that get no length with it (the dictionary
    // reader); clearing what the stripping vacated keeps it terminated
    // instead of followed by a copy of its own end.
    std::memset(out + (length - removed), 0, removed);
    *outLength = length - removed;
    return GRABWIRE_OK;
}

unsigned int DeleteBOM(unsigned char* buf, unsigned int length)
{
    if (!buf || length <= 3)
        return 0;
    bool mark = (buf[0] == 0xFE && buf[1] == 0xFF) || (buf[0] == 0xFF && buf[1] == 0xFE)
        || (buf[0] == 0x00 && buf[1] == 0x00 && buf[2] == 0xFE && buf[3] == 0xFF)
        || (buf[0] == 0xEF && buf[1] == 0xBB && buf[2] == 0xBF);
    if (!mark || length == 4)
        return 0;
    unsigned int end = 0;
    for (unsigned int i = 4; i + 1 < length; ++i) {
        if (buf[i] == '?' && buf[i + 1] == '>') {
            end = i + 1;
            break;
        }
    }
    if (end == 0)
        return 0;
    unsigned int removed;
    if (end + 1 < length && buf[end + 1] == '<')
        removed = end + 1;
    else
        removed = end + 2 <= length ? end + 2 : length; // also drops the line end
    std::memmove(buf, buf + removed, length - removed);
    return removed;
}

int MyHtonl(int value)
{
    uint32_t v = static_cast<uint32_t>(value);
    v = (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
    return static_cast<int>(v);
}

void CrossPlatSleep(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void* CrossPlatMemcpy_s(void* dst, unsigned long dstSize, const void* src, unsigned long count)
{
    if (!dst || count == 0)
        return dst;
    if (!src || count > dstSize) {
        std::memset(dst, 0, dstSize);
        return dst;
    }
    std::memcpy(dst, src, count);
    return dst;
}

void CrossPlatStrcpy_s(char* dst, int size, char* src)
{
    if (!dst || size <= 0)
        return;
    std::memset(dst, 0, static_cast<size_t>(size));
    if (src)
        std::memcpy(dst, src, static_cast<size_t>(size));
}
