#pragma once

#include <basekit/BasekitExport.h>

// Reflected CRC-32 (polynomial 0xEDB88320) started at 0 and not inverted at
// the end, as the camera's file containers carry it.
BASEKIT_EXPORT unsigned int crc32(const void* data, int length);
BASEKIT_EXPORT unsigned int crc32_init_value(unsigned int start, const void* data, int length);
