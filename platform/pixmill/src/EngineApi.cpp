// The engine's side of the library's functions: argument checks, handle
// lookup and the translation of exceptions into statuses; the work is in
// PixmillHandle. libPixmill reaches them through the table at the end.

#include "PixmillEngine.h"
#include "PixmillHandle.h"

#include <opencv2/core.hpp>

#include <new>

using pixmill::PixmillHandle;

namespace {

// Runs fn and turns whatever it throws into a status, so that no exception leaves through the
// function table. Only std::bad_alloc is reported as lack of memory; OpenCV errors and everything
// else become a parameter error.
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

// The handle is looked up before the record is tested, so a bad handle together with a null record
// reports the handle error. The shared_ptr is held until fn returns, which keeps the object alive
// even if another thread destroys the handle during the call.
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

// There is no status to return here, so a failure of any kind shows up as a null handle.
void* createHandle()
{
    try {
        return PixmillHandle::create();
    } catch (...) {
        return nullptr;
    }
}

unsigned destroyHandle(void* handle)
{
    return guarded(
        [&]() -> unsigned { return PixmillHandle::destroy(handle) ? VESK_MP_OK : VESK_MP_E_HANDLE; });
}

// Record is deduced from the param pointer, so the lambda receives a reference already known not
// to be null, and the method's status is returned unchanged. The other single-record functions
// follow this pattern.
unsigned convertPixelType(void* handle, _VESK_CONVERT_PIXEL_PARAM_EX_* param)
{
    return withHandle(
        handle, param, [](PixmillHandle& h, _VESK_CONVERT_PIXEL_PARAM_EX_& p) { return h.convert(p); });
}

unsigned decode(void* handle, _VESK_DECODE_PARAM_* param)
{
    return withHandle(
        handle, param, [](PixmillHandle& h, _VESK_DECODE_PARAM_& p) { return h.decodeJpeg(p); });
}

unsigned getImageInfo(void* handle, _GET_INFO_PARAM_T* param)
{
    return withHandle(handle, param, [](PixmillHandle& h, _GET_INFO_PARAM_T& p) { return h.imageInfo(p); });
}

unsigned saveImage(void* handle, _VESK_MP_SAVE_IMAGE_PARAM_EX_* param)
{
    return withHandle(
        handle, param, [](PixmillHandle& h, _VESK_MP_SAVE_IMAGE_PARAM_EX_& p) { return h.saveToMemory(p); });
}

unsigned saveImageToFile(void* handle, _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_* param)
{
    return withHandle(handle, param,
        [](PixmillHandle& h, _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_& p) { return h.saveToFile(p); });
}

unsigned decodeFromFile(void* handle, _VESK_DECODE_FROM_FILE_PARAM_EX_* param)
{
    return withHandle(
        handle, param, [](PixmillHandle& h, _VESK_DECODE_FROM_FILE_PARAM_EX_& p) { return h.decodeFile(p); });
}

// withHandle tests only one record, so the second pointer is captured and tested inside the
// lambda, after the handle and the image.
unsigned getWhiteBalance(void* handle, _VESK_IMG_CONVERT_PARAM_* image, _VESK_WHITE_BALANCE_PARAM_* wb)
{
    return withHandle(handle, image, [wb](PixmillHandle& h, _VESK_IMG_CONVERT_PARAM_& p) -> unsigned {
        return wb ? h.measureWhiteBalance(p, *wb) : VESK_MP_E_PARAM;
    });
}

unsigned whiteBalanceProcess(void* handle, _VESK_IMG_CONVERT_PARAM_* image, _VESK_WHITE_BALANCE_PARAM_* wb)
{
    return withHandle(handle, image, [wb](PixmillHandle& h, _VESK_IMG_CONVERT_PARAM_& p) -> unsigned {
        return wb ? h.applyWhiteBalance(p, *wb) : VESK_MP_E_PARAM;
    });
}

unsigned setBayerCcm(void* handle, _VESK_BAYER_CCM_PARAM_* param)
{
    return withHandle(
        handle, param, [](PixmillHandle& h, _VESK_BAYER_CCM_PARAM_& p) { return h.setColourMatrix(p); });
}

unsigned setRecordParam(void* handle, _VESK_RECORD_PARAM_* param)
{
    return withHandle(
        handle, param, [](PixmillHandle& h, _VESK_RECORD_PARAM_& p) { return h.startRecord(p); });
}

// There is no record to test, so this skips withHandle; data and len are passed on unchecked, and
// inputFrame has to deal with a null pointer or a zero length.
unsigned inputData(void* handle, unsigned char* data, unsigned int len)
{
    return guarded([&]() -> unsigned {
        const std::shared_ptr<PixmillHandle> h = PixmillHandle::find(handle);
        return h ? h->inputFrame(data, len) : VESK_MP_E_HANDLE;
    });
}

unsigned stopRecord(void* handle)
{
    return guarded([&]() -> unsigned {
        const std::shared_ptr<PixmillHandle> h = PixmillHandle::find(handle);
        return h ? h->stopRecord() : VESK_MP_E_HANDLE;
    });
}

// Filled by position: the order must match the fields of PixmillEngineTable, and entries of the
// same signature, such as destroyHandle and stopRecord, could be swapped without a compile error.
// The first field holds the table's size in bytes.
const PixmillEngineTable kTable = { sizeof(PixmillEngineTable), createHandle, destroyHandle, convertPixelType,
    decode, getImageInfo, saveImage, saveImageToFile, decodeFromFile, getWhiteBalance, whiteBalanceProcess,
    setBayerCcm, setRecordParam, inputData, stopRecord };

} // namespace

// C linkage keeps the symbol name unmangled and default visibility exports it. The table is
// static, so the caller must not free it.
extern "C" __attribute__((visibility("default"))) const PixmillEngineTable* PixmillEngine_Table()
{
    return &kTable;
}
