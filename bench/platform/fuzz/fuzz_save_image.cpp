// VESK_CC_SaveImage over arbitrary records: a 16-byte head chooses the
// pixel and image type, the size, the stated source length (never beyond
// the bytes given, as a caller's buffer) and the output buffer size; the
// rest is the source. The encoder must stay inside both buffers.
#include "VeskCameraControl.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 16)
        return 0;
    static const uint64_t kTypes[] = {VESK_PIXEL_Mono8, VESK_PIXEL_RGB8_Packed, VESK_PIXEL_BGR8_Packed,
        VESK_PIXEL_Mono16, VESK_PIXEL_BayerRG8, 0, 0xFFFFFFFFFFFFFFFFull};
    uint32_t stated, outSize;
    uint16_t w, h;
    std::memcpy(&w, data + 2, 2);
    std::memcpy(&h, data + 4, 2);
    std::memcpy(&stated, data + 6, 4);
    std::memcpy(&outSize, data + 10, 4);
    const uint8_t* src = data + 16;
    const size_t srcBytes = size - 16;
    // Exact copies, so that the sanitizer sees every byte past the end.
    std::vector<uint8_t> source(src, src + srcBytes);
    std::vector<uint8_t> out(outSize % (1u << 20));
    VESK_CC_SAVE_IMAGE_PARAM_EX p;
    std::memset(&p, 0, sizeof p);
    p.pSrcData = source.empty() ? nullptr : source.data();
    p.nSrcDataLen = stated > srcBytes ? uint32_t(srcBytes) : stated;
    p.enPixelType = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
    p.nWidth = w % 512;
    p.nHeight = h % 512;
    p.pImageBuffer = out.empty() ? nullptr : out.data();
    p.nBufferSize = uint32_t(out.size());
    p.enImageType = data[1] % 3;
    const int status = VESK_CC_SaveImage(&p);
    if (status == VESK_OK && p.nImageLen > out.size())
        __builtin_trap();
    return 0;
}
