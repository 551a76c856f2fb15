// The exported C functions: argument checks, handle lookup and the
// translation of exceptions into statuses; the work is in PixmillHandle.

#include "PixelFormat.h"
#include "PixmillHandle.h"

#include <opencv2/core.hpp>

#include <climits>
#include <new>

using pixmill::PixmillHandle;

namespace {

template <typename Fn> unsigned guarded(Fn fn)
{
    try {
        return fn();
    } catch (const std::bad_alloc&) {
        return VESK_MP_E_NOMEM;
    } catch (const cv::Exception&) {
        return VESK_MP_E_PARAM;
    } catch (...) {
        return VESK_MP_E_PARAM;
    }
}

template <typename Record, typename Fn> unsigned withHandle(void* handle, Record* record, Fn fn)
{
    return guarded([&]() -> unsigned {
        const std::shared_ptr<PixmillHandle> h = PixmillHandle::find(handle);
        if (!h)
            return VESK_MP_E_HANDLE;
        if (!record)
            return VESK_MP_E_PARAM;
        return fn(*h, *record);
    });
}

} // namespace

extern "C" {

PIXMILL_API void* VESK_MP_CreateHandle(void)
{
    try {
        return PixmillHandle::create();
    } catch (...) {
        return nullptr;
    }
}

PIXMILL_API unsigned int VESK_MP_DestroyHandle(void* handle)
{
    return guarded(
        [&]() -> unsigned { return PixmillHandle::destroy(handle) ? VESK_MP_OK : VESK_MP_E_HANDLE; });
}

PIXMILL_API unsigned int VESK_MP_GetPixelSizeEx(int pixelType, unsigned int width, unsigned int height)
{
    const pixmill::PixelFormat* format = pixmill::pixelFormat(pixelType);
    if (!format)
        return 0;
    const uint64_t bytes = pixmill::frameBytes(*format, width, height);
    return bytes > UINT_MAX ? 0 : unsigned(bytes);
}

PIXMILL_API unsigned int VESK_MP_ConvertPixelTypeEx(void* handle, _VESK_CONVERT_PIXEL_PARAM_EX_* param)
{
    return withHandle(
        handle, param, [](PixmillHandle& h, _VESK_CONVERT_PIXEL_PARAM_EX_& p) { return h.convert(p); });
}

PIXMILL_API unsigned int VESK_MP_Decode(void* handle, _VESK_DECODE_PARAM_* param)
{
    return withHandle(
        handle, param, [](PixmillHandle& h, _VESK_DECODE_PARAM_& p) { return h.decodeJpeg(p); });
}

PIXMILL_API unsigned int VESK_MP_GetImageInfo(void* handle, _GET_INFO_PARAM_T* param)
{
    return withHandle(handle, param, [](PixmillHandle& h, _GET_INFO_PARAM_T& p) { return h.imageInfo(p); });
}

PIXMILL_API unsigned int VESK_MP_SaveImageEx(void* handle, _VESK_MP_SAVE_IMAGE_PARAM_EX_* param)
{
    return withHandle(
        handle, param, [](PixmillHandle& h, _VESK_MP_SAVE_IMAGE_PARAM_EX_& p) { return h.saveToMemory(p); });
}

PIXMILL_API unsigned int VESK_MP_SaveImageToFileEx2(
    void* handle, _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_* param)
{
    return withHandle(handle, param,
        [](PixmillHandle& h, _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_& p) { return h.saveToFile(p); });
}

PIXMILL_API unsigned int VESK_MP_DecodeFromFileEx(void* handle, _VESK_DECODE_FROM_FILE_PARAM_EX_* param)
{
    return withHandle(
        handle, param, [](PixmillHandle& h, _VESK_DECODE_FROM_FILE_PARAM_EX_& p) { return h.decodeFile(p); });
}

PIXMILL_API unsigned int VESK_MP_GetWhiteBalance(
    void* handle, _VESK_IMG_CONVERT_PARAM_* image, _VESK_WHITE_BALANCE_PARAM_* wb)
{
    return withHandle(handle, image, [wb](PixmillHandle& h, _VESK_IMG_CONVERT_PARAM_& p) -> unsigned {
        return wb ? h.measureWhiteBalance(p, *wb) : VESK_MP_E_PARAM;
    });
}

PIXMILL_API unsigned int VESK_MP_WhiteBalanceProcess(
    void* handle, _VESK_IMG_CONVERT_PARAM_* image, _VESK_WHITE_BALANCE_PARAM_* wb)
{
    return withHandle(handle, image, [wb](PixmillHandle& h, _VESK_IMG_CONVERT_PARAM_& p) -> unsigned {
        return wb ? h.applyWhiteBalance(p, *wb) : VESK_MP_E_PARAM;
    });
}

PIXMILL_API unsigned int VESK_MP_SetBayerCCMParam(void* handle, _VESK_BAYER_CCM_PARAM_* param)
{
    return withHandle(
        handle, param, [](PixmillHandle& h, _VESK_BAYER_CCM_PARAM_& p) { return h.setColourMatrix(p); });
}

PIXMILL_API unsigned int VESK_MP_SetRecordParam(void* handle, _VESK_RECORD_PARAM_* param)
{
    return withHandle(
        handle, param, [](PixmillHandle& h, _VESK_RECORD_PARAM_& p) { return h.startRecord(p); });
}

PIXMILL_API unsigned int VESK_MP_InputData(void* handle, unsigned char* data, unsigned int len)
{
    return guarded([&]() -> unsigned {
        const std::shared_ptr<PixmillHandle> h = PixmillHandle::find(handle);
        return h ? h->inputFrame(data, len) : VESK_MP_E_HANDLE;
    });
}

PIXMILL_API unsigned int VESK_MP_StopRecord(void* handle)
{
    return guarded([&]() -> unsigned {
        const std::shared_ptr<PixmillHandle> h = PixmillHandle::find(handle);
        return h ? h->stopRecord() : VESK_MP_E_HANDLE;
    });
}

} // extern "C"
