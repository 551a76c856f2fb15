// VESK_CC_SaveImage: frames encoded as binary PGM/PPM, which Qt reads
// without a format hint and which carry no row padding.
#include "VeskCameraControl.h"
#include "VeskCameraSim.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {
// What the last call was given, for tests that check what a caller
// described (VeskSim_LastSaveImage).
std::mutex g_lastMutex;
VESK_CC_SAVE_IMAGE_PARAM_EX g_last = {};
std::atomic<uint64_t> g_calls { 0 };

void record(const VESK_CC_SAVE_IMAGE_PARAM_EX* p)
{
    std::lock_guard<std::mutex> lock(g_lastMutex);
    g_last = *p;
    g_calls.fetch_add(1);
}
} // namespace

extern "C" VESKSIM_API uint64_t VeskSim_SaveImageCount(void)
{
    return g_calls.load();
}

extern "C" VESKSIM_API int VeskSim_LastSaveImage(void* record, unsigned int size)
{
    if (!record || size < sizeof(VESK_CC_SAVE_IMAGE_PARAM_EX))
        return VESK_ST_BAD_PARAMETER;
    std::lock_guard<std::mutex> lock(g_lastMutex);
    if (g_calls.load() == 0)
        return VESK_ST_NO_DATA;
    std::memcpy(record, &g_last, sizeof g_last);
    return VESK_OK;
}

extern "C" VESKCC_API int VESK_CC_SaveImage(VESK_CC_SAVE_IMAGE_PARAM_EX* p)
{
    if (!p)
        return VESK_ST_BAD_PARAMETER;
    record(p);
    if (p->enImageType != VESK_IMAGE_TYPE_PNM)
        return VESK_ST_UNSUPPORTED;
    unsigned bytesPerPixel = 0;
    switch (p->enPixelType) {
    case VESK_PIXEL_Mono8:
        bytesPerPixel = 1;
        break;
    case VESK_PIXEL_RGB8_Packed:
    case VESK_PIXEL_BGR8_Packed:
        bytesPerPixel = 3;
        break;
    default:
        return VESK_ST_UNSUPPORTED;
    }
    if (p->nWidth == 0 || p->nHeight == 0 || !p->pSrcData)
        return VESK_ST_BAD_PARAMETER;
    // The pixels are what width and height describe; the stated source
    // length only has to cover them (callers have passed the raw length of
    // a deeper frame alongside converted Mono8 data).
    const uint64_t pixelBytes = uint64_t(p->nWidth) * p->nHeight * bytesPerPixel;
    if (p->nSrcDataLen < pixelBytes)
        return VESK_ST_INPUT_BUFFER_SMALL;
    char header[32];
    const int headerLen = std::snprintf(header, sizeof header, "%s\n%u %u\n255\n",
        bytesPerPixel == 1 ? "P5" : "P6", unsigned(p->nWidth), unsigned(p->nHeight));
    const uint64_t total = uint64_t(headerLen) + pixelBytes;
    if (total > UINT32_MAX)
        return VESK_ST_BAD_PARAMETER;
    // A null buffer of size 0 asks for the size; a null buffer claiming a
    // size is a caller error.
    if (!p->pImageBuffer && p->nBufferSize)
        return VESK_ST_BAD_PARAMETER;
    if (!p->pImageBuffer || p->nBufferSize < total) {
        p->nImageLen = uint32_t(total);
        return VESK_ST_OUTPUT_BUFFER_SMALL;
    }
    unsigned char* out = p->pImageBuffer;
    std::memcpy(out, header, size_t(headerLen));
    out += headerLen;
    if (p->enPixelType == VESK_PIXEL_BGR8_Packed) {
        const unsigned char* src = p->pSrcData;
        for (uint64_t i = 0; i < pixelBytes; i += 3) {
            out[i] = src[i + 2];
            out[i + 1] = src[i + 1];
            out[i + 2] = src[i];
        }
    } else {
        std::memcpy(out, p->pSrcData, size_t(pixelBytes));
    }
    p->nImageLen = uint32_t(total);
    return VESK_OK;
}
