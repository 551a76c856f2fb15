/*
 * Holds one image frame and turns it into a PNM image, a 16-bit BMP, profile points or a point
 * cloud. SetData() or SetLocalData() must store a frame first; the getters then read its format,
 * size and bytes. Depth frames become grey bytes for the PNM and profile frames become float
 * triples, both in one shared result buffer, so each such conversion overwrites the one before.
 * readyResult() sizes that buffer beforehand and finishResult() clears what a longer earlier
 * result left behind.
 */
#include "DataProcess.h"

#include <viewpane/LoadVeskCamLib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

namespace {
// The save record's sizes are 16-bit.
const int kMaxSide = 65535;
// Room past the 12 bytes per pixel; readyResult() and finishResult() keep it zero, so at least
// this many zero bytes follow a result.
const int64_t kResultSlack = 1024;

// Clamps to 0..1 and truncates rather than rounds: 0.5 gives 127.5 and so 127, and only 1.0 or
// more gives 255.
unsigned char byteOf(float f)
{
    if (f < 0.0f)
        return 0;
    if (f > 1.0f)
        return 255;
    return static_cast<unsigned char>(f * 255.0f);
}

uint32_t bigEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// A float bound made an integer without leaving int64's range (ranges
// far outside the data's give bounds no sample reaches).
int64_t boundOf(float f)
{
    // Written as a negated test so that NaN also takes this branch. 2^62 leaves room for v - m_lo
    // with a 32-bit v to stay within int64_t.
    if (!(f > -9.0e18f))
        return -(int64_t(1) << 62);
    if (f > 9.0e18f)
        return int64_t(1) << 62;
    return int64_t(f);
}

template <typename T> T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The grey byte of one depth sample by the range rule chosen; every sample
// of a frame goes through the same rule.
class DepthRule {
public:
    // Works out the constants once, so that the call per sample is little more than a subtraction
    // and a division. A mode other than 1, 2 or 3, or an empty range, leaves Zero, where each
    // sample becomes 0.
    DepthRule(int mode, int64_t min, int64_t max, bool anyValid, int a, int b, bool sixteenBit)
    {
        switch (mode) {
        case 1:
            // Without a valid sample there is no range to map over.
            if (!anyValid || max == min)
                break;
            // With min 100 and max 300, sample 200 gives 100 / 200 = 0.5 and byte 127.
            m_kind = Auto;
            m_min = min;
            m_span = double(max - min);
            break;
        case 2:
            // a and b are sample values here: 100 and 300 send 200 to 127 and clamp what lies
            // outside. With a above b the range is negative and the ramp runs downwards, so 300
            // and 100 send 300 to 0 and 100 to 255.
            m_lo = a;
            m_range = int64_t(b) - a;
            m_kind = m_range != 0 ? Absolute : Zero;
            m_invalidAs = sixteenBit ? int64_t(int16_t(a)) : int64_t(a);
            break;
        case 3: {
            if (!anyValid)
                break;
            const float span = float(max - min);
            // a and b are percentages of the valid span, counted from its minimum: 10 and 90 over
            // 0..1000 give bounds 100 and 900, so 500 maps to 400 / 800 and byte 127.
            m_lo = boundOf(float(a) * span / 100.0f + float(min));
            const int64_t hi = boundOf(float(max) - (100.0f - float(b)) * span / 100.0f);
            m_kind = hi != m_lo ? Percent : Zero;
            m_invalidAs = m_lo;
            m_hiLo = float(hi) - float(m_lo);
            break;
        }
        default:
            break;
        }
    }
    unsigned char operator()(int64_t v, bool invalid) const
    {
        switch (m_kind) {
        case Auto:
            // Invalid samples lie below the valid minimum: 0.
            return byteOf(float(double(v - m_min) / m_span));
        case Absolute:
            return byteOf(float((invalid ? m_invalidAs : v) - m_lo) / float(m_range));
        case Percent:
            return byteOf(float((invalid ? m_invalidAs : v) - m_lo) / m_hiLo);
        case Zero:
            break;
        }
        return 0;
    }
    bool allZero() const { return m_kind == Zero; }

private:
    enum Kind { Zero, Auto, Absolute, Percent } m_kind = Zero;
    int64_t m_min = 0;
    double m_span = 1;
    int64_t m_lo = 0;
    int64_t m_range = 1;
    int64_t m_invalidAs = 0;
    float m_hiLo = 1;
};

template <typename T>
bool depthToMono8(T invalid, int mode, const T* data, int width, int height, unsigned char* out, int a, int b)
{
    // Null pointers fail, but an empty size succeeds with nothing written.
    if (!data || !out)
        return false;
    const int64_t count = int64_t(width) * height;
    if (width <= 0 || height <= 0 || count <= 0)
        return true;
    int64_t min = std::numeric_limits<int64_t>::max();
    int64_t max = std::numeric_limits<int64_t>::min();
    bool anyValid = false;
    if (invalid == std::numeric_limits<T>::min()) {
        // The invalid marker is the type's least value: it never raises the
        // maximum, and counts as the greatest for the minimum. Branch-free,
        // so that the scan runs on whole vectors.
        T lo = std::numeric_limits<T>::max();
        T hi = std::numeric_limits<T>::min();
        for (int64_t i = 0; i < count; ++i) {
            const T v = data[i];
            lo = std::min<T>(lo, v == invalid ? std::numeric_limits<T>::max() : v);
            hi = std::max<T>(hi, v);
        }
        // hi starts at the marker itself, so it still equals it when no sample was valid; min and
        // max then keep their start values, which the rule does not use.
        anyValid = hi != invalid;
        if (anyValid) {
            min = lo;
            max = hi;
        }
    } else {
        for (int64_t i = 0; i < count; ++i) {
            if (data[i] == invalid)
                continue;
            anyValid = true;
            min = std::min<int64_t>(min, data[i]);
            max = std::max<int64_t>(max, data[i]);
        }
    }
    const DepthRule rule(mode, min, max, anyValid, a, b, sizeof(T) == 2);
    if (rule.allZero()) {
        std::memset(out, 0, size_t(count));
        return true;
    }
    if (sizeof(T) == 2) {
        // Every 16-bit value's byte once, then one look-up per sample.
        unsigned char table[65536];
        // The index is the sample's bit pattern, so -1 sits at 65535. The rule runs 65536 times
        // whatever the image size.
        for (int v = -32768; v <= 32767; ++v)
            table[uint16_t(v)] = rule(v, T(v) == invalid);
        for (int64_t i = 0; i < count; ++i)
            out[i] = table[uint16_t(data[i])];
        return true;
    }
    for (int64_t i = 0; i < count; ++i)
        out[i] = rule(data[i], data[i] == invalid);
    return true;
}

// The helpers' older two-mode rule: a range when lo < hi, else the valid
// data's own.
template <typename T>
bool toChar(const T* data, int width, int height, unsigned char* out, int lo, int hi, bool invalidAsMin)
{
    if (!data || !out || width == 0 || height == 0)
        return false;
    const int64_t count = int64_t(width) * height;
    if (count <= 0)
        return true;
    const T invalid = std::numeric_limits<T>::min();
    int64_t min = std::numeric_limits<int64_t>::max();
    int64_t max = std::numeric_limits<int64_t>::min();
    for (int64_t i = 0; i < count; ++i) {
        if (data[i] == invalid)
            continue;
        min = std::min<int64_t>(min, data[i]);
        max = std::max<int64_t>(max, data[i]);
    }
    // The start values are crossed, so min <= max holds only once a valid sample has been seen.
    const bool anyValid = min <= max;
    const int64_t replacement = invalidAsMin ? (anyValid ? min : 0) : lo;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t v = data[i] == invalid ? replacement : int64_t(data[i]);
        if (lo < hi) {
            // hi is widened first because hi - lo can exceed an int, as with -2000000000 and
            // 2000000000.
            out[i] = byteOf(float(v - lo) / float(int64_t(hi) - lo));
        } else if (!anyValid || max == min) {
            out[i] = 0;
        } else if (invalidAsMin) {
            // No clamp is needed, since the replacement is the minimum and v stays within
            // min..max; at v == max the result is exactly 255.
            out[i] = static_cast<unsigned char>(int64_t(double(v - min) / double(max - min) * 255.0));
        } else {
            out[i] = byteOf(float(double(v - min) / double(max - min)));
        }
    }
    return true;
}
} // namespace

// Grows only and does not carry the old bytes over: a larger request frees the block before taking
// a new one, so the two are not held at once. A request that fits returns at once without clearing
// anything, even with zeroed set. On failure the buffer is empty with size 0.
bool DataProcess::Buffer::reserve(int64_t bytes, bool zeroed)
{
    if (bytes <= m_size)
        return true;
    if (bytes > std::numeric_limits<int>::max()) {
        m_bytes.reset();
        m_size = 0;
        return false;
    }
    m_bytes.reset();
    m_size = 0;
    char* fresh = zeroed ? new (std::nothrow) char[size_t(bytes)]() : new (std::nothrow) char[size_t(bytes)];
    if (!fresh)
        return false;
    m_bytes.reset(fresh);
    m_size = bytes;
    return true;
}

DataProcess::DataProcess()
    : m_pLoadCamLib(new (std::nothrow) LoadVeskCamLib)
{
}

DataProcess::~DataProcess() = default;

bool DataProcess::IsDepthImage(int format)
{
    switch (unsigned(format)) {
    case Mono12:
    case Mono16:
    case Coord3D_C16:
    case C32:
        return true;
    }
    return false;
}

bool DataProcess::IsProfileImage(int format)
{
    switch (unsigned(format)) {
    case Coord3D_ABC16:
    case Coord3D_ABC32f:
    case Coord3D_ABC32f_Planar:
    case ABC32:
        return true;
    }
    return false;
}

int DataProcess::BytesPerPixel(unsigned format)
{
    switch (format) {
    case Mono8:
        return 1;
    case Mono12:
    case Mono16:
    case Coord3D_C16:
        return 2;
    case C32:
        return 4;
    case Coord3D_ABC16:
        return 6;
    case Coord3D_ABC32f:
    case Coord3D_ABC32f_Planar:
    case ABC32:
        return 12;
    // Formats not listed above, RGB8_Planar among them, count as 3 bytes per pixel, and SetData()
    // refuses a shorter buffer.
    default:
        return 3;
    }
}

int64_t DataProcess::GetPixelFormatNeedSize(unsigned format, int width, int height)
{
    // The product is formed in 64 bits: 65535 x 65535 pixels at 12 bytes is about 5.2e10. -1 marks
    // a size that is not positive, which SetLocalData() checks for.
    if (width <= 0 || height <= 0)
        return -1;
    return int64_t(width) * int64_t(height) * BytesPerPixel(format);
}

void DataProcess::SetDepthImageRange(int min, int max, ENUM_DEPTH_RANGE_MODE mode)
{
    m_nRangeMin = min;
    m_nRangeMax = max;
    m_enRangeMode = mode;
}

void DataProcess::SetDepthImageRange(int min, int max)
{
    m_nRangeMin = min;
    m_nRangeMax = max;
}

bool DataProcess::SetData(const char* data, int length, int format, int width, int height)
{
    // Bad arguments return before the stored frame is touched; only a failed allocation below
    // drops it.
    if (!data || length <= 0 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    if (GetPixelFormatNeedSize(unsigned(format), width, height) > length)
        return false;
    // reserve() has already freed the old bytes when it fails, so the frame's length, format and
    // size are cleared with them.
    if (!m_data.reserve(length, false)) {
        m_nDataLen = 0;
        m_nPixelFormat = 0;
        m_nWidth = m_nHeight = 0;
        return false;
    }
    m_nDataLen = length;
    m_nPixelFormat = unsigned(format);
    m_nWidth = unsigned(width);
    m_nHeight = unsigned(height);
    if (unsigned(format) == RGB8_Planar) {
        // The frame is stored packed and its format changed to RGB8, so later methods see packed
        // pixels.
        ConvertRGB8Planner2RGB8Packed(reinterpret_cast<const unsigned char*>(data), width, height,
            reinterpret_cast<unsigned char*>(m_data.data()));
        // Bytes after the three planes (if any) follow unchanged.
        const int64_t planes = int64_t(width) * height * 3;
        std::memcpy(m_data.data() + planes, data + planes, size_t(length - planes));
        m_nPixelFormat = RGB8;
    } else {
        std::memcpy(m_data.data(), data, size_t(length));
    }
    return true;
}

bool DataProcess::SetLocalData(const char* path, unsigned format, int width, int height)
{
    if (!path)
        return false;
    const int64_t need = GetPixelFormatNeedSize(format, width, height);
    if (need <= 0)
        return false;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    // The tests run left to right, so a file of the wrong size is refused before reserve() can
    // discard the bytes of the last one.
    ok = ok && size > 0 && size >= need && size <= std::numeric_limits<int>::max()
        && std::fseek(file, 0, SEEK_SET) == 0 && m_file.reserve(size, false);
    size_t got = 0;
    if (ok)
        got = std::fread(m_file.data(), 1, size_t(size), file);
    std::fclose(file);
    if (!ok)
        return false;
    // Set to what was read, so CopyFileData() hands out no bytes past it, even when the frame is
    // rejected below.
    m_nFileDataLen = int(got);
    // A file cut short while reading is no frame.
    if (int64_t(got) < need)
        return false;
    return SetData(m_file.data(), int(got), int(format), width, height);
}

void DataProcess::CopyFileData(unsigned char* out, int outSize, int* outLength)
{
    // Nothing is reported on this return: outLength keeps the caller's value, so preset it to tell
    // the cases apart.
    if (!out || !m_file.data() || outSize < m_nFileDataLen)
        return;
    std::memcpy(out, m_file.data(), size_t(m_nFileDataLen));
    if (outLength)
        *outLength = m_nFileDataLen;
}

// Returns the result buffer with room for 12 bytes per pixel, the size of a float triple, or null
// without a frame. A 640 x 480 frame needs 3686400 + 1024 = 3687424 bytes. A new block comes
// zeroed, so the dirty count restarts at 0. The int limit in reserve() also means that the byte
// count of a result fits an int.
char* DataProcess::readyResult()
{
    if (m_nWidth == 0 || m_nHeight == 0)
        return nullptr;
    const int64_t need = int64_t(m_nWidth) * m_nHeight * 12 + kResultSlack;
    if (need > m_convert.size()) {
        if (!m_convert.reserve(need, true)) {
            m_nConvertDirty = 0;
            return nullptr;
        }
        m_nConvertDirty = 0;
    }
    return m_convert.data();
}

// m_nConvertDirty is the number of leading bytes the last result used; beyond it the buffer is
// zero. After 1200 bytes, a result of 300 clears bytes 300 to 1199. Call it after each write to
// the buffer, or old points stay behind a shorter result.
void DataProcess::finishResult(int64_t written)
{
    if (m_nConvertDirty > written)
        std::memset(m_convert.data() + written, 0, size_t(m_nConvertDirty - written));
    m_nConvertDirty = written;
}

bool DataProcess::ConstructImage(char* out, int outSize, int* outLength)
{
    if (!out || !outLength || !m_pLoadCamLib || m_nDataLen <= 0)
        return false;
    const unsigned char* source = reinterpret_cast<const unsigned char*>(m_data.data());
    uint32_t sourceLength = uint32_t(m_nDataLen);
    uint64_t pixelType = m_nPixelFormat;
    if (IsDepthImage(int(m_nPixelFormat))) {
        char* result = readyResult();
        if (!result)
            return false;
        auto* grey = reinterpret_cast<unsigned char*>(result);
        const int w = int(m_nWidth), h = int(m_nHeight);
        const bool mapped = m_nPixelFormat == C32
            ? ConvertDepthData2Mono8(int32_t(INT32_MIN), m_enRangeMode,
                reinterpret_cast<const int32_t*>(m_data.data()), w, h, grey, m_nRangeMin, m_nRangeMax)
            : ConvertDepthData2Mono8(int16_t(-32768), m_enRangeMode,
                reinterpret_cast<const int16_t*>(m_data.data()), w, h, grey, m_nRangeMin, m_nRangeMax);
        const int64_t greyBytes = int64_t(w) * h;
        finishResult(greyBytes);
        if (!mapped)
            return false;
        source = grey;
        // The grey image holds one byte per pixel, whatever the frame held.
        sourceLength = uint32_t(greyBytes);
        pixelType = Mono8;
    }
    _LOAD_LIB_SAVE_IMAGE_PARAM_T_EX_ param;
    std::memset(&param, 0, sizeof param);
    param.pSrcData = source;
    param.nSrcDataLen = sourceLength;
    param.enPixelType = pixelType;
    param.nWidth = uint16_t(m_nWidth);
    param.nHeight = uint16_t(m_nHeight);
    param.pImageBuffer = reinterpret_cast<unsigned char*>(out);
    param.nBufferSize = outSize > 0 ? uint32_t(outSize) : 0;
    param.enImageType = VESK_IMAGE_TYPE_PNM;
    if (m_pLoadCamLib->SaveImageEx(&param) != 0)
        return false;
    *outLength = int(param.nImageLen);
    return true;
}

// Converts the first count points to packed float triples in the result buffer and sets bytes to
// their length. count must not exceed width times height, the number of points that both buffers
// are sized for. Points stored as packed floats are copied whole, so skipInvalid has no effect on
// them.
const float* DataProcess::profilePoints(int64_t count, bool skipInvalid, int64_t* bytes)
{
    if (!IsProfileImage(int(m_nPixelFormat)))
        return nullptr;
    char* result = readyResult();
    if (!result)
        return nullptr;
    auto* points = reinterpret_cast<float*>(result);
    const auto* data = reinterpret_cast<const unsigned char*>(m_data.data());
    int written = 0;
    switch (m_nPixelFormat) {
    case Coord3D_ABC32f:
        std::memcpy(points, data, size_t(count * 12));
        written = int(count * 12);
        break;
    case ABC32:
        ConvertProfileABC32ToABC32f(data, int(count), points, &written, skipInvalid);
        break;
    case Coord3D_ABC32f_Planar:
        ConvertProfileABC32fPlannerToABC32f(data, int(count), points, &written, skipInvalid);
        break;
    case Coord3D_ABC16:
        ConvertProfileABC16ToABC32f(data, int(count), points, &written, skipInvalid);
        break;
    }
    finishResult(written);
    m_nConvertDataLen = written;
    *bytes = written;
    return points;
}

bool DataProcess::GetProfileABC32fData(unsigned char* out, int outSize, int* outLength, bool skipInvalid)
{
    if (!out || !outLength)
        return false;
    int64_t bytes = 0;
    // Only the first m_nWidth points, one row, are taken. When out is too small, outLength is left
    // as it was.
    const float* points = profilePoints(m_nWidth, skipInvalid, &bytes);
    if (!points || outSize < bytes)
        return false;
    std::memcpy(out, points, size_t(bytes));
    *outLength = int(bytes);
    return true;
}

bool DataProcess::GetProfileData(std::vector<double>& x, std::vector<double>& z)
{
    int64_t bytes = 0;
    const float* points = profilePoints(m_nWidth, true, &bytes);
    if (!points)
        return false;
    // Appends without clearing x and z, so a caller who reuses them adds to the former profile.
    // The second coordinate is dropped, and a point is left out when its first and third are both
    // 0.
    for (int64_t i = 0; i < bytes / 12; ++i) {
        const float px = points[3 * i], pz = points[3 * i + 2];
        if (px != 0.0f || pz != 0.0f) {
            x.push_back(px);
            z.push_back(pz);
        }
    }
    return true;
}

// The pointer leads into the object's own result buffer: do not free it, and copy the points
// before the next conversion overwrites them or a bigger frame replaces the block.
char* DataProcess::GetPointCloud(int* outLength, bool rawOnly)
{
    if (!outLength)
        return nullptr;
    if (rawOnly && m_nPixelFormat != Coord3D_ABC32f)
        return nullptr;
    int64_t bytes = 0;
    // The points only: bytes after them (padding, chunks) are no points.
    const float* points = profilePoints(int64_t(m_nWidth) * m_nHeight, true, &bytes);
    if (!points)
        return nullptr;
    *outLength = int(bytes);
    return m_convert.data();
}

bool DataProcess::ConstructBMP16Bit(char* out, int outSize, int* outLength)
{
    if (!IsDepthImage(int(m_nPixelFormat)) || !out || m_nWidth == 0 || m_nHeight == 0)
        return false;
    // BMP rows are padded to 4 bytes, so an odd width gets one more 2-byte sample. Width 3 and
    // height 2 give 4 samples, 8 bytes a row, 16 pixel bytes and a file of 54 + 16 = 70.
    const int64_t rowSamples = int64_t(m_nWidth) + (m_nWidth & 1u);
    const int64_t pixelBytes = rowSamples * 2 * m_nHeight;
    const int64_t header = 14 + 40;
    const int64_t fileSize = header + pixelBytes;
    if (fileSize > outSize || fileSize > std::numeric_limits<int32_t>::max())
        return false;
    auto* p = reinterpret_cast<unsigned char*>(out);
    std::memset(p, 0, size_t(header));
    auto put16 = [p](int at, uint32_t v) {
        p[at] = uint8_t(v);
        p[at + 1] = uint8_t(v >> 8);
    };
    auto put32 = [p](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p[at + i] = uint8_t(v >> (8 * i));
    };
    p[0] = 'B';
    p[1] = 'M';
    put32(2, uint32_t(fileSize));
    put32(10, uint32_t(header));
    put32(14, 40);
    put32(18, m_nWidth);
    put32(22, m_nHeight);
    put16(26, 1);
    put16(28, 16);
    put32(34, uint32_t(pixelBytes));
    const auto* data = reinterpret_cast<const unsigned char*>(m_data.data());
    const bool c32 = m_nPixelFormat == C32;
    for (unsigned row = 0; row < m_nHeight; ++row) {
        // A positive height in the header means bottom-up rows, so the last source row is written
        // first.
        const unsigned sourceRow = m_nHeight - 1 - row;
        unsigned char* line = p + header + int64_t(row) * rowSamples * 2;
        for (unsigned x = 0; x < m_nWidth; ++x) {
            const int64_t i = int64_t(sourceRow) * m_nWidth + x;
            // C32 samples keep their low 16 bits only: 70000 is stored as 4464.
            const uint16_t v = c32 ? uint16_t(load<int32_t>(data + i * 4)) : load<uint16_t>(data + i * 2);
            line[2 * x] = uint8_t(v);
            line[2 * x + 1] = uint8_t(v >> 8);
        }
        if (m_nWidth & 1u)
            line[2 * m_nWidth] = line[2 * m_nWidth + 1] = 0;
    }
    if (outLength)
        *outLength = int(fileSize);
    return true;
}

bool DataProcess::ConvertDepthData2Mono8(
    int16_t invalid, int mode, const int16_t* data, int width, int height, unsigned char* out, int a, int b)
{
    return depthToMono8<int16_t>(invalid, mode, data, width, height, out, a, b);
}

bool DataProcess::ConvertDepthData2Mono8(
    int32_t invalid, int mode, const int32_t* data, int width, int height, unsigned char* out, int a, int b)
{
    return depthToMono8<int32_t>(invalid, mode, data, width, height, out, a, b);
}

void DataProcess::ConvertRGB8Planner2RGB8Packed(
    const unsigned char* planes, int width, int height, unsigned char* out)
{
    if (!planes || !out || width <= 0 || height <= 0)
        return;
    const int64_t n = int64_t(width) * height;
    const unsigned char* r = planes;
    const unsigned char* g = planes + n;
    const unsigned char* b = planes + 2 * n;
    // Pixel i takes byte i of each plane. out must not overlap planes, since writes at 3 * i run
    // ahead of the reads.
    for (int64_t i = 0; i < n; ++i) {
        out[3 * i] = r[i];
        out[3 * i + 1] = g[i];
        out[3 * i + 2] = b[i];
    }
}

bool DataProcess::ConvertProfileABC32ToABC32f(
    const unsigned char* data, int count, float* out, int* outLength, bool skipInvalid)
{
    if (!data || !out || !outLength)
        return false;
    int64_t kept = 0;
    for (int64_t i = 0; i < count; ++i) {
        const int32_t a = load<int32_t>(data + 12 * i), b = load<int32_t>(data + 12 * i + 4),
                      c = load<int32_t>(data + 12 * i + 8);
        // A point counts as invalid only when all three values are 0; if it is kept, it comes out
        // as zeros.
        const bool invalid = a == 0 && b == 0 && c == 0;
        if (invalid && skipInvalid)
            continue;
        out[3 * kept] = float(a);
        out[3 * kept + 1] = float(b);
        out[3 * kept + 2] = float(c);
        ++kept;
    }
    *outLength = int(kept * 12);
    return true;
}

bool DataProcess::ConvertProfileABC32fPlannerToABC32f(
    const unsigned char* data, int count, float* out, int* outLength, bool skipInvalid)
{
    if (!data || !out || !outLength)
        return false;
    int64_t kept = 0;
    for (int64_t i = 0; i < count; ++i) {
        uint32_t w[3];
        for (int k = 0; k < 3; ++k)
            w[k] = bigEndian32(data + 12 * i + 4 * k);
        const bool invalid = w[0] == 0xFFFFFFFFu || w[1] == 0xFFFFFFFFu || w[2] == 0xFFFFFFFFu;
        if (invalid && skipInvalid)
            continue;
        // Words are signed fixed-point numbers with 16 fraction bits: 0x00018000 is 98304, and
        // 98304 / 65536 = 1.5.
        for (int k = 0; k < 3; ++k)
            out[3 * kept + k] = invalid ? 0.0f : float(double(int32_t(w[k])) / 65536.0);
        ++kept;
    }
    *outLength = int(kept * 12);
    return true;
}

bool DataProcess::ConvertProfileABC16ToABC32f(
    const unsigned char* data, int count, float* out, int* outLength, bool skipInvalid)
{
    if (!data || !out || !outLength)
        return false;
    int64_t kept = 0;
    for (int64_t i = 0; i < count; ++i) {
        const int16_t a = load<int16_t>(data + 6 * i), b = load<int16_t>(data + 6 * i + 2),
                      c = load<int16_t>(data + 6 * i + 4);
        // When invalid points are kept, -32768 passes through as a plain coordinate.
        if (skipInvalid && (a == -32768 || b == -32768 || c == -32768))
            continue;
        out[3 * kept] = a;
        out[3 * kept + 1] = b;
        out[3 * kept + 2] = c;
        ++kept;
    }
    *outLength = int(kept * 12);
    return true;
}

bool DataProcess::ConvertMono16ToChar(
    const int16_t* data, int width, int height, unsigned char* out, int lo, int hi)
{
    return toChar<int16_t>(data, width, height, out, lo, hi, false);
}

bool DataProcess::ConvertC32ToChar(
    const int32_t* data, int width, int height, unsigned char* out, int lo, int hi)
{
    return toChar<int32_t>(data, width, height, out, lo, hi, true);
}

// Colours run through five bands of 51 steps: red at 0, yellow at 51, green at 102, cyan at 153,
// (0, 127, 255) at 204 and blue at 255. In the fourth band 170 gives 17 * 128 / 51 = 42.7, rounded
// to 43, so g = 212. Above 255 the three references stay as they were.
void DataProcess::GenerateColorRGB(int v, int& r, int& g, int& b)
{
    auto round = [](double x) { return int(static_cast<unsigned char>(int(x + 0.5))); };
    if (v <= 51) {
        r = 255, g = 5 * v, b = 0;
    } else if (v <= 102) {
        r = 255 - 5 * (v - 51), g = 255, b = 0;
    } else if (v <= 153) {
        r = 0, g = 255, b = 5 * (v - 102);
    } else if (v <= 204) {
        r = 0, g = 255 - round((v - 153) * 128.0 / 51.0), b = 255;
    } else if (v <= 255) {
        r = 0, g = 127 - round((v - 204) * 127.0 / 51.0), b = 255;
    }
}
