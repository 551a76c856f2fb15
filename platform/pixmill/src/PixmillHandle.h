#pragma once

#include "ImageCodec.h"
#include "PixelConverter.h"
#include "Pixmill.h"
#include "VideoRecorder.h"

#include <memory>
#include <mutex>
#include <string>

namespace pixmill {

// The state behind one library handle. The API functions find it through a
// registry of live handles, so a stale or made-up handle is refused instead
// of being followed; a call in progress keeps its state alive.
class PixmillHandle {
public:
    static void* create();
    static bool destroy(void* handle);
    static std::shared_ptr<PixmillHandle> find(void* handle);

    unsigned convert(_VESK_CONVERT_PIXEL_PARAM_EX_& p);
    unsigned decodeJpeg(_VESK_DECODE_PARAM_& p);
    unsigned imageInfo(_GET_INFO_PARAM_T& p);
    unsigned saveToMemory(_VESK_MP_SAVE_IMAGE_PARAM_EX_& p);
    unsigned saveToFile(_VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_& p);
    unsigned decodeFile(_VESK_DECODE_FROM_FILE_PARAM_EX_& p);
    unsigned measureWhiteBalance(_VESK_IMG_CONVERT_PARAM_& image, _VESK_WHITE_BALANCE_PARAM_& wb);
    unsigned applyWhiteBalance(_VESK_IMG_CONVERT_PARAM_& image, _VESK_WHITE_BALANCE_PARAM_& wb);
    unsigned setColourMatrix(const _VESK_BAYER_CCM_PARAM_& p);
    unsigned startRecord(const _VESK_RECORD_PARAM_& p);
    unsigned inputFrame(const unsigned char* data, unsigned length);
    unsigned stopRecord();

private:
    unsigned encode(int pixelType, const unsigned char* data, unsigned length, unsigned width,
        unsigned height, int imageType, unsigned quality, int interpolation, std::vector<uint8_t>& out);
    unsigned eightBitPlane(
        const PixelFormat& format, const unsigned char* data, size_t pixels, const uint8_t*& plane);

    std::mutex m_mutex; // guards the converter, its planes, the matrix and the decoded file
    PixelConverter m_converter;
    ColourMatrix m_matrix;
    std::vector<uint8_t> m_plane;
    std::vector<uint8_t> m_balanced;
    DecodedImage m_decoded;
    std::string m_decodedPath;
    long long m_decodedSize = -1;
    long long m_decodedTime = -1;

    std::mutex m_recordMutex; // guards the recorder and its frame description; taken before m_mutex
    VideoRecorder m_recorder;
    const PixelFormat* m_recordFormat = nullptr;
    unsigned m_recordWidth = 0;
    unsigned m_recordHeight = 0;
};

} // namespace pixmill
