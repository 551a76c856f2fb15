#pragma once

#include <grabwire/GrabwireExport.h>

// Small helpers of the library, exported for the camera sessions.

// Unpacks the first entry of a zip archive held in memory into out. On
// success *outLength is the number of bytes of text left in out after a
// leading byte-order mark and XML declaration were removed; when out is too
// small (GRABWIRE_E_BUFFER_OVERFLOW) it is the entry's size.
GRABWIRE_EXPORT unsigned int GetXmlDataFromZipData(const unsigned char* zip, unsigned int zipLength,
    unsigned char* out, unsigned int outSize, unsigned int* outLength);

// Removes a byte-order mark together with the XML declaration behind it;
// returns the number of bytes removed from the front (the tail of the buffer
// keeps its former content).
GRABWIRE_EXPORT unsigned int DeleteBOM(unsigned char* buf, unsigned int length);

// The value with its four bytes reversed.
GRABWIRE_EXPORT int MyHtonl(int value);

GRABWIRE_EXPORT void CrossPlatSleep(int ms);

// A count of 0 does nothing; a null src or a count larger than dstSize
// zero-fills dstSize bytes of dst; otherwise count bytes are copied.
GRABWIRE_EXPORT void* CrossPlatMemcpy_s(
    void* dst, unsigned long dstSize, const void* src, unsigned long count);

// Zero-fills size bytes of dst, then copies size bytes of src, which must
// hold at least that many.
GRABWIRE_EXPORT void CrossPlatStrcpy_s(char* dst, int size, char* src);
