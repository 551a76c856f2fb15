#include "basekit/libcrc32.h"

#include <zlib.h>

// zlib keeps the register inverted on entry and exit; inverting around its
// call gives the plain register that the device containers use, with
// zlib's fast (folded) implementation doing the work.
unsigned int crc32_init_value(unsigned int start, const void* data, int length)
{
    if (length < 1 || data == nullptr)
        return start;
    const uLong raw = ::crc32(~static_cast<uLong>(start) & 0xFFFFFFFFul, static_cast<const Bytef*>(data),
        static_cast<uInt>(length));
    return static_cast<unsigned int>(~raw & 0xFFFFFFFFul);
}

unsigned int crc32(const void* data, int length)
{
    return crc32_init_value(0u, data, length);
}
