/*
 * Calls the image library with bad handles, null records and spoiled conversion requests, and
 * compares the status that comes back. The first test puts the entry points in a table of
 * callables, runs each against the same three bad handles, and then runs most of them on a live
 * handle without their record. The second starts from one valid 8 x 8 conversion, spoils it in one
 * way per case and checks the status and, where a case names one, the length left in the record.
 * Each test creates and destroys its own handles, so the two share no state.
 */
#include "PixmillTestFrames.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pixmilltest;

namespace {

// Every entry point refuses a missing, destroyed or made-up handle and a
// missing record with its status, never by crashing.
TEST(PixmillErrors, HandlesAndRecordsAreChecked)
{
    void* destroyed = VESK_MP_CreateHandle();
    ASSERT_NE(destroyed, nullptr);
    ASSERT_EQ(VESK_MP_DestroyHandle(destroyed), VESK_MP_OK);
    // A second destroy must report the stale value instead of releasing twice. The same value
    // serves again below as one of the bad handles.
    EXPECT_EQ(VESK_MP_DestroyHandle(destroyed), VESK_MP_E_HANDLE);
    int notAHandle = 0;

    _VESK_CONVERT_PIXEL_PARAM_EX_ convert {};
    _VESK_DECODE_PARAM_ decode {};
    _GET_INFO_PARAM_T info {};
    _VESK_MP_SAVE_IMAGE_PARAM_EX_ save {};
    _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_ saveFile {};
    _VESK_DECODE_FROM_FILE_PARAM_EX_ load {};
    _VESK_IMG_CONVERT_PARAM_ image {};
    _VESK_WHITE_BALANCE_PARAM_ wb {};
    _VESK_BAYER_CCM_PARAM_ ccm {};
    _VESK_RECORD_PARAM_ record {};
    uint8_t byte = 0;
    // The lambdas capture the records by reference, so the records must outlive this table. With
    // rec false the record pointer is null; in the two white balance calls that is the image,
    // while wb is still passed.
    const std::vector<std::pair<const char*, std::function<unsigned(void*, bool)>>> calls = {
        { "Convert",
            [&](void* h, bool rec) { return VESK_MP_ConvertPixelTypeEx(h, rec ? &convert : nullptr); } },
        { "Decode", [&](void* h, bool rec) { return VESK_MP_Decode(h, rec ? &decode : nullptr); } },
        { "Info", [&](void* h, bool rec) { return VESK_MP_GetImageInfo(h, rec ? &info : nullptr); } },
        { "Save", [&](void* h, bool rec) { return VESK_MP_SaveImageEx(h, rec ? &save : nullptr); } },
        { "SaveFile",
            [&](void* h, bool rec) { return VESK_MP_SaveImageToFileEx2(h, rec ? &saveFile : nullptr); } },
        { "Load", [&](void* h, bool rec) { return VESK_MP_DecodeFromFileEx(h, rec ? &load : nullptr); } },
        { "GetWb",
            [&](void* h, bool rec) { return VESK_MP_GetWhiteBalance(h, rec ? &image : nullptr, &wb); } },
        { "ApplyWb",
            [&](void* h, bool rec) { return VESK_MP_WhiteBalanceProcess(h, rec ? &image : nullptr, &wb); } },
        { "Ccm", [&](void* h, bool rec) { return VESK_MP_SetBayerCCMParam(h, rec ? &ccm : nullptr); } },
        { "Record", [&](void* h, bool rec) { return VESK_MP_SetRecordParam(h, rec ? &record : nullptr); } },
        { "Input", [&](void* h, bool rec) { return VESK_MP_InputData(h, rec ? &byte : nullptr, 1); } },
    };
    // Created after the other handle was destroyed, so it must get a different value: otherwise
    // the stale handle would name a live one and the E_HANDLE checks below would not hold.
    void* live = VESK_MP_CreateHandle();
    for (const auto& call : calls) {
        for (void* bad : { static_cast<void*>(nullptr), destroyed, static_cast<void*>(&notAHandle) }) {
            // The records are zeroed, and a zero width is itself refused in the conversion test
            // below, so E_HANDLE here means the handle is judged before the record's contents.
            EXPECT_EQ(call.second(bad, true), VESK_MP_E_HANDLE) << call.first;
        }
        // A null data pointer for InputData on a live handle is left out, so no status is fixed
        // for it here.
        if (std::string(call.first) != "Input") {
            EXPECT_EQ(call.second(live, false), VESK_MP_E_PARAM) << call.first;
        }
    }
    EXPECT_EQ(VESK_MP_StopRecord(nullptr), VESK_MP_E_HANDLE);
    EXPECT_EQ(VESK_MP_DestroyHandle(nullptr), VESK_MP_E_HANDLE);
    VESK_MP_DestroyHandle(live);
}

// One way to break a valid request. spoil edits the record in place just before the call, so it
// can change pointers and lengths as well as types and sizes.
struct ConvertError {
    const char* name;
    std::function<void(_VESK_CONVERT_PIXEL_PARAM_EX_&)> spoil;
    unsigned status;
    unsigned reportedLength; // nDstLen afterwards, when checked (0: not)
};

TEST(PixmillErrors, ConversionInputsAreChecked)
{
    void* h = VESK_MP_CreateHandle();
    Bytes src(64 * 2, 3), dst(64 * 3);
    // The valid request has 64 pixels: 128 bytes of Mono12 in and 192 of RGB8 out, so 127 and 191
    // miss by one byte. 70000 x 70000 is 4,900,000,000, more than 32 bits hold, and must give
    // E_PARAM rather than a wrapped size. The last two cases fit both buffers (64 and 126 bytes
    // in, 192 and 189 out), so their refusal comes from the shape alone.
    const std::vector<ConvertError> cases = {
        { "unknown source", [](auto& p) { p.enSrcPixelType = 28; }, VESK_MP_E_UNSUPPORTED, 0 },
        { "unknown target", [](auto& p) { p.enDstPixelType = 99; }, VESK_MP_E_UNSUPPORTED, 0 },
        { "target not offered", [](auto& p) { p.enDstPixelType = VESK_PIXEL_TYPE_Mono12; },
            VESK_MP_E_UNSUPPORTED, 0 },
        { "zero width", [](auto& p) { p.nWidth = 0; }, VESK_MP_E_PARAM, 0 },
        { "zero height", [](auto& p) { p.nHeight = 0; }, VESK_MP_E_PARAM, 0 },
        { "no source", [](auto& p) { p.pSrcData = nullptr; }, VESK_MP_E_PARAM, 0 },
        { "no target", [](auto& p) { p.pDstBuffer = nullptr; }, VESK_MP_E_PARAM, 0 },
        { "short source", [](auto& p) { p.nSrcDataLen = 64 * 2 - 1; }, VESK_MP_E_DATA_SHORT, 0 },
        { "small target", [](auto& p) { p.nDstBufferSize = 64 * 3 - 1; }, VESK_MP_E_BUFFER_SMALL, 64 * 3 },
        { "huge frame", [](auto& p) { p.nWidth = 70000, p.nHeight = 70000; }, VESK_MP_E_PARAM, 0 },
        { "one-row Bayer",
            [](auto& p) { p.enSrcPixelType = VESK_PIXEL_TYPE_BayerRG8, p.nWidth = 64, p.nHeight = 1; },
            VESK_MP_E_PARAM, 0 },
        { "odd-width YUV",
            [](auto& p) { p.enSrcPixelType = VESK_PIXEL_TYPE_YUV422_Packed, p.nWidth = 7, p.nHeight = 9; },
            VESK_MP_E_PARAM, 0 },
    };
    for (const ConvertError& c : cases) {
        // A fresh record for each case keeps one spoiled field from reaching the next.
        _VESK_CONVERT_PIXEL_PARAM_EX_ p {};
        p.nWidth = 8;
        p.nHeight = 8;
        p.enSrcPixelType = VESK_PIXEL_TYPE_Mono12;
        p.pSrcData = src.data();
        p.nSrcDataLen = unsigned(src.size());
        p.enDstPixelType = VESK_PIXEL_TYPE_RGB8;
        p.pDstBuffer = dst.data();
        p.nDstBufferSize = unsigned(dst.size());
        c.spoil(p);
        EXPECT_EQ(VESK_MP_ConvertPixelTypeEx(h, &p), c.status) << c.name;
        // A target that is too small still gets the needed length in nDstLen. Zero in the table
        // skips the check and says nothing about the field.
        if (c.reportedLength) {
            EXPECT_EQ(p.nDstLen, c.reportedLength) << c.name;
        }
    }
    VESK_MP_DestroyHandle(h);
}

} // namespace
