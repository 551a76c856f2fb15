#pragma once

// The table through which libPixmill reaches its engine, libPixmillEngine:
// the conversions, image files and recordings, with OpenCV, the image
// format libraries and (at the first recording) FFmpeg behind them. The
// library loads the engine when the first handle is made, so that a process
// that never makes one never loads any of them.

#include "Pixmill.h"

#include <cstddef>

struct PixmillEngineTable {
    size_t size; // sizeof(PixmillEngineTable) of the engine's build
    void* (*createHandle)();
    unsigned (*destroyHandle)(void*);
    unsigned (*convertPixelType)(void*, _VESK_CONVERT_PIXEL_PARAM_EX_*);
    unsigned (*decode)(void*, _VESK_DECODE_PARAM_*);
    unsigned (*getImageInfo)(void*, _GET_INFO_PARAM_T*);
    unsigned (*saveImage)(void*, _VESK_MP_SAVE_IMAGE_PARAM_EX_*);
    unsigned (*saveImageToFile)(void*, _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_*);
    unsigned (*decodeFromFile)(void*, _VESK_DECODE_FROM_FILE_PARAM_EX_*);
    unsigned (*getWhiteBalance)(void*, _VESK_IMG_CONVERT_PARAM_*, _VESK_WHITE_BALANCE_PARAM_*);
    unsigned (*whiteBalanceProcess)(void*, _VESK_IMG_CONVERT_PARAM_*, _VESK_WHITE_BALANCE_PARAM_*);
    unsigned (*setBayerCcm)(void*, _VESK_BAYER_CCM_PARAM_*);
    unsigned (*setRecordParam)(void*, _VESK_RECORD_PARAM_*);
    unsigned (*inputData)(void*, unsigned char*, unsigned);
    unsigned (*stopRecord)(void*);
};

// The one function the engine exports.
#define PIXMILL_ENGINE_ENTRY "PixmillEngine_Table"
extern "C" typedef const PixmillEngineTable* (*PixmillEngineEntry)();
