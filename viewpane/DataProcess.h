#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class LoadVeskCamLib;

// The last frame handed to a render widget, and what its displays make of
// it: an encoded image file for the 2D view (depth mapped to grey first, the
// encoding done by the camera SDK's save-image function), the (x, z) points
// of the first profile line, or float x, y, z triplets for the 3D renderer.
//
// A frame is accepted only when its sizes are positive, fit the 16-bit
// fields of the SDK's save record, and its length covers width x height x
// the format's bytes per pixel: every conversion reads that much. A refused
// frame leaves the current one in place.
//
// Buffers only grow. The result buffer is shared by all conversions and
// valid until the next one; bytes a conversion does not write are zero, as
// after a fresh allocation, without zeroing what it writes anyway.
//
// No lock: the owner keeps SetData and the conversions from overlapping.
class DataProcess {
public:
    // Any other value is kept, and maps every sample to 0.
    enum ENUM_DEPTH_RANGE_MODE : int { RangeAuto = 1, RangeAbsolute = 2, RangePercent = 3 };

    // PFNC codes the converter knows.
    enum : unsigned {
        Mono8 = 0x01080001u,
        Mono12 = 0x01100005u,
        Mono16 = 0x01100007u,
        Coord3D_C16 = 0x011000B8u,
        C32 = 0x81203006u,
        Coord3D_ABC16 = 0x023000B9u,
        Coord3D_ABC32f = 0x026000C0u,
        Coord3D_ABC32f_Planar = 0x026000C1u,
        ABC32 = 0x82603001u,
        RGB8_Planar = 0x02180021u,
        RGB8 = 0x02180014u,
    };

    DataProcess();
    ~DataProcess();
    DataProcess(const DataProcess&) = delete;
    DataProcess& operator=(const DataProcess&) = delete;

    static bool IsDepthImage(int format);
    static bool IsProfileImage(int format);
    // Bytes per pixel or point (3 for formats the converter does not know).
    static int BytesPerPixel(unsigned format);
    // width x height x bytes per pixel; -1 for sizes not positive.
    static int64_t GetPixelFormatNeedSize(unsigned format, int width, int height);

    void SetDepthImageRange(int min, int max, ENUM_DEPTH_RANGE_MODE mode);
    void SetDepthImageRange(int min, int max);

    // False (and the current frame kept) for a refused frame.
    bool SetData(const char* data, int length, int format, int width, int height);
    // A headerless raw frame file; false when it is missing, unreadable or
    // shorter than the frame, and the current frame is kept.
    bool SetLocalData(const char* path, unsigned format, int width, int height);
    void CopyFileData(unsigned char* out, int outSize, int* outLength);

    bool ConstructImage(char* out, int outSize, int* outLength);
    bool GetProfileData(std::vector<double>& x, std::vector<double>& z);
    char* GetPointCloud(int* outLength, bool rawOnly);
    bool GetProfileABC32fData(unsigned char* out, int outSize, int* outLength, bool skipInvalid);
    bool ConstructBMP16Bit(char* out, int outSize, int* outLength);

    // Depth samples to one byte each by the range rule of `mode` (a and b as
    // SetDepthImageRange's min and max).
    static bool ConvertDepthData2Mono8(int16_t invalid, int mode, const int16_t* data, int width, int height,
        unsigned char* out, int a, int b);
    static bool ConvertDepthData2Mono8(int32_t invalid, int mode, const int32_t* data, int width, int height,
        unsigned char* out, int a, int b);
    static void ConvertRGB8Planner2RGB8Packed(
        const unsigned char* planes, int width, int height, unsigned char* out);
    // Profile points to float triplets in `out` (count x 12 bytes at most);
    // *outLength gets the bytes written.
    static bool ConvertProfileABC32ToABC32f(
        const unsigned char* data, int count, float* out, int* outLength, bool skipInvalid);
    static bool ConvertProfileABC32fPlannerToABC32f(
        const unsigned char* data, int count, float* out, int* outLength, bool skipInvalid);
    static bool ConvertProfileABC16ToABC32f(
        const unsigned char* data, int count, float* out, int* outLength, bool skipInvalid);
    static bool ConvertMono16ToChar(
        const int16_t* data, int width, int height, unsigned char* out, int lo, int hi);
    static bool ConvertC32ToChar(
        const int32_t* data, int width, int height, unsigned char* out, int lo, int hi);
    static void GenerateColorRGB(int v, int& r, int& g, int& b);

    // The current frame, for the owner and tests.
    unsigned PixelFormat() const { return m_nPixelFormat; }
    unsigned Width() const { return m_nWidth; }
    unsigned Height() const { return m_nHeight; }
    int DataLength() const { return m_nDataLen; }
    const char* Data() const { return m_data.data(); }
    // The result buffer and its capacity.
    const char* ResultBuffer() const { return m_convert.data(); }
    int64_t ResultBufferSize() const { return m_convert.size(); }

private:
    // A byte buffer that only grows; new room comes zeroed only where asked.
    class Buffer {
    public:
        bool reserve(int64_t bytes, bool zeroed);
        char* data() const { return m_bytes.get(); }
        int64_t size() const { return m_size; }

    private:
        std::unique_ptr<char[]> m_bytes;
        int64_t m_size = 0;
    };

    // The result buffer ready for a conversion of the current frame.
    char* readyResult();
    // After a conversion wrote `written` bytes from the start: zero what an
    // earlier, longer one left behind it.
    void finishResult(int64_t written);
    // The first `count` points of the frame as float triplets in the result
    // buffer; null for a frame that is not a profile.
    const float* profilePoints(int64_t count, bool skipInvalid, int64_t* bytes);

    Buffer m_data;
    int m_nDataLen = 0;
    unsigned m_nPixelFormat = 0;
    unsigned m_nWidth = 0;
    unsigned m_nHeight = 0;
    Buffer m_convert;
    int64_t m_nConvertDirty = 0; // result bytes that may be non-zero
    int m_nConvertDataLen = 0;
    std::unique_ptr<LoadVeskCamLib> m_pLoadCamLib;
    Buffer m_file;
    int m_nFileDataLen = 0;
    int m_nRangeMin = 0;
    int m_nRangeMax = 0;
    ENUM_DEPTH_RANGE_MODE m_enRangeMode = RangeAuto;
};
