#include "PixelConverter.h"

#include "Pixmill.h"
#include "RowBands.h"

#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>

namespace pixmill {

namespace {

constexpr int kStripePixels = 1 << 18;
// VNG in bands: the fewest rows a band keeps, and the rows of margin it
// reads on either side (even, above the method's reach of two rows).
constexpr int kVngBandRows = 64;
constexpr int kVngMarginRows = 4;

inline uint16_t loadLe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// out[i] = min(255, sample[i] >> shift) for the little-endian 16-bit samples
// begin..end-1, sixteen or more at a time where the processor allows.
void shiftTo8(const uint8_t* data, size_t begin, size_t end, int shift, uint8_t* out)
{
    size_t i = begin;
#if CV_SIMD && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const size_t step = size_t(2 * cv::v_uint16::nlanes);
    for (; i + step <= end; i += step) {
        const cv::v_uint16 lo = cv::vx_load(reinterpret_cast<const uint16_t*>(data + 2 * i)) >> shift;
        const cv::v_uint16 hi
            = cv::vx_load(reinterpret_cast<const uint16_t*>(data + 2 * i) + step / 2) >> shift;
        cv::v_store(out + i, cv::v_pack(lo, hi));
    }
#endif
    for (; i < end; ++i) {
        const unsigned v = loadLe16(data + 2 * i) >> shift;
        out[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
}

// Runs fn(begin, end) over [0, count) in stripes side by side.
template <typename Fn> void parallelChunks(size_t count, size_t granule, Fn fn)
{
    const size_t chunk = std::max<size_t>(granule, kStripePixels);
    const int stripes = static_cast<int>((count + chunk - 1) / chunk);
    if (stripes <= 1) {
        fn(size_t(0), count);
        return;
    }
    runInBands(
        cv::Range(0, stripes),
        [&](const cv::Range& r) {
            const size_t begin = size_t(r.start) * chunk;
            const size_t end = std::min(count, size_t(r.end) * chunk);
            fn(begin, end);
        },
        1);
}

// OpenCV names a mosaic by its second row; ours by the top-left cell.
int bayerCode(CfaPattern pattern, FormatKind target, int interpolation)
{
    enum { kBilinear, kEdgeAware, kVng };
    const int method = interpolation <= 1 ? kBilinear : interpolation == 2 ? kEdgeAware : kVng;
    // Rows: our RG, GR, GB, BG; columns: RGB, BGR, GRAY by method.
    static const int rgb[4][3] = {
        { cv::COLOR_BayerBG2RGB, cv::COLOR_BayerBG2RGB_EA, cv::COLOR_BayerBG2RGB_VNG },
        { cv::COLOR_BayerGB2RGB, cv::COLOR_BayerGB2RGB_EA, cv::COLOR_BayerGB2RGB_VNG },
        { cv::COLOR_BayerGR2RGB, cv::COLOR_BayerGR2RGB_EA, cv::COLOR_BayerGR2RGB_VNG },
        { cv::COLOR_BayerRG2RGB, cv::COLOR_BayerRG2RGB_EA, cv::COLOR_BayerRG2RGB_VNG },
    };
    static const int bgr[4][3] = {
        { cv::COLOR_BayerBG2BGR, cv::COLOR_BayerBG2BGR_EA, cv::COLOR_BayerBG2BGR_VNG },
        { cv::COLOR_BayerGB2BGR, cv::COLOR_BayerGB2BGR_EA, cv::COLOR_BayerGB2BGR_VNG },
        { cv::COLOR_BayerGR2BGR, cv::COLOR_BayerGR2BGR_EA, cv::COLOR_BayerGR2BGR_VNG },
        { cv::COLOR_BayerRG2BGR, cv::COLOR_BayerRG2BGR_EA, cv::COLOR_BayerRG2BGR_VNG },
    };
    static const int gray[4]
        = { cv::COLOR_BayerBG2GRAY, cv::COLOR_BayerGB2GRAY, cv::COLOR_BayerGR2GRAY, cv::COLOR_BayerRG2GRAY };
    int row = 0;
    switch (pattern) {
    case CfaPattern::RG:
        row = 0;
        break;
    case CfaPattern::GR:
        row = 1;
        break;
    case CfaPattern::GB:
        row = 2;
        break;
    default:
        row = 3;
        break;
    }
    if (target == FormatKind::Mono8)
        return gray[row];
    return target == FormatKind::Rgb8 ? rgb[row][method] : bgr[row][method];
}

#if CV_SIMD
// (p + q + 1) / 2 per byte, without widening: (p | q) - (p ^ q) / 2, the
// halving done on 16-bit lanes after clearing the bit that would cross
// into the byte below.
inline cv::v_uint8 roundedMean(const cv::v_uint8& p, const cv::v_uint8& q)
{
    const cv::v_uint8 odd = (p ^ q) & cv::vx_setall_u8(0xFE);
    return (p | q) - cv::v_reinterpret_as_u8(cv::v_reinterpret_as_u16(odd) >> 1);
}

// The interior of one row of an R B / G G mosaic a whole vector of pixels at
// a time, from the odd column x while the vector and its right neighbour fit
// in the row; the same sums and rounding as the pixels one by one. Returns
// the first column left.
int rbggInteriorWide(bool colourRow, const uint8_t* own, const uint8_t* a, const uint8_t* b, uint8_t* out,
    int width, bool bgrOrder, int x)
{
    constexpr int n = cv::v_uint8::nlanes;
    // Lane k holds column x + k, x odd: the odd lanes are the even columns,
    // where red is.
    uint8_t lanes[n];
    for (int k = 0; k < n; ++k)
        lanes[k] = (k & 1) ? 0xFF : 0;
    const cv::v_uint8 redColumn = cv::vx_load(lanes);
    for (; x + n < width; x += n) {
        cv::v_uint8 r, g, bl;
        if (colourRow) {
            const cv::v_uint8 here = cv::vx_load(own + x);
            const cv::v_uint8 across = roundedMean(cv::vx_load(own + x - 1), cv::vx_load(own + x + 1));
            g = roundedMean(cv::vx_load(a + x), cv::vx_load(b + x));
            r = cv::v_select(redColumn, here, across);
            bl = cv::v_select(redColumn, across, here);
        } else {
            g = cv::vx_load(own + x);
            const cv::v_uint8 vertical = roundedMean(cv::vx_load(a + x), cv::vx_load(b + x));
            // The four diagonal neighbours in 16 bits: (sum + 2) / 4.
            cv::v_uint16 al, ah, ar, arh, bl16, blh, br, brh;
            cv::v_expand(cv::vx_load(a + x - 1), al, ah);
            cv::v_expand(cv::vx_load(a + x + 1), ar, arh);
            cv::v_expand(cv::vx_load(b + x - 1), bl16, blh);
            cv::v_expand(cv::vx_load(b + x + 1), br, brh);
            const cv::v_uint8 diagonal = cv::v_rshr_pack<2>(al + ar + bl16 + br, ah + arh + blh + brh);
            r = cv::v_select(redColumn, vertical, diagonal);
            bl = cv::v_select(redColumn, diagonal, vertical);
        }
        if (bgrOrder)
            cv::v_store_interleave(out + 3 * x, bl, g, r);
        else
            cv::v_store_interleave(out + 3 * x, r, g, bl);
    }
    return x;
}
#endif

// The interior pixels of one row of an R B / G G mosaic (pairs from x = 1,
// odd then even column, without edge checks); returns the first column left.
int rbggInterior(bool colourRow, const uint8_t* __restrict own, const uint8_t* __restrict a,
    const uint8_t* __restrict b, uint8_t* __restrict out, int width, int ri, int bi)
{
    int x = 1;
#if CV_SIMD
    x = rbggInteriorWide(colourRow, own, a, b, out, width, ri == 2, x);
#endif
    if (colourRow) {
        for (; x + 2 < width; x += 2) {
            uint8_t* o = out + 3 * x;
            o[ri] = uint8_t((own[x - 1] + own[x + 1] + 1) >> 1);
            o[1] = uint8_t((a[x] + b[x] + 1) >> 1);
            o[bi] = own[x];
            o[3 + ri] = own[x + 1];
            o[3 + 1] = uint8_t((a[x + 1] + b[x + 1] + 1) >> 1);
            o[3 + bi] = uint8_t((own[x] + own[x + 2] + 1) >> 1);
        }
    } else {
        for (; x + 2 < width; x += 2) {
            uint8_t* o = out + 3 * x;
            o[ri] = uint8_t((a[x - 1] + a[x + 1] + b[x - 1] + b[x + 1] + 2) >> 2);
            o[1] = own[x];
            o[bi] = uint8_t((a[x] + b[x] + 1) >> 1);
            o[3 + ri] = uint8_t((a[x + 1] + b[x + 1] + 1) >> 1);
            o[3 + 1] = own[x + 1];
            o[3 + bi] = uint8_t((a[x] + a[x + 2] + b[x] + b[x + 2] + 2) >> 2);
        }
    }
    return x;
}

// Bilinear demosaic of rows "R B R B ..." over rows "G G G G ...". Every
// missing sample is the mean of the nearest samples of its colour, clamped
// at the borders. Needs width and height of at least 2.
void demosaicRbgg(const uint8_t* src, int width, int height, uint8_t* dst, bool bgrOrder)
{
    const int ri = bgrOrder ? 2 : 0;
    const int bi = bgrOrder ? 0 : 2;
    runInBands(cv::Range(0, height), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            uint8_t* out = dst + size_t(y) * width * 3;
            const bool colourRow = (y & 1) == 0;
            // The row(s) holding the other kind of sample for this row.
            const uint8_t* own = src + size_t(y) * width;
            const int above = y > 0 ? y - 1 : y + 1;
            const int below = y + 1 < height ? y + 1 : y - 1;
            const uint8_t* a = src + size_t(above) * width;
            const uint8_t* b = src + size_t(below) * width;
            // Columns clamped at the edges: x-1 and x+1 of the same parity.
            auto left = [&](int x) { return x > 0 ? x - 1 : x + 1; };
            auto right = [&](int x) { return x + 1 < width ? x + 1 : x - 1; };
            auto pixel = [&](int x) {
                int r, g, bl;
                if (colourRow) {
                    g = (a[x] + b[x] + 1) >> 1;
                    const int across = (own[left(x)] + own[right(x)] + 1) >> 1;
                    if ((x & 1) == 0)
                        r = own[x], bl = across;
                    else
                        bl = own[x], r = across;
                } else {
                    g = own[x];
                    const int vertical = (a[x] + b[x] + 1) >> 1;
                    const int diagonal = (a[left(x)] + a[right(x)] + b[left(x)] + b[right(x)] + 2) >> 2;
                    if ((x & 1) == 0)
                        r = vertical, bl = diagonal;
                    else
                        bl = vertical, r = diagonal;
                }
                out[3 * x + ri] = uint8_t(r);
                out[3 * x + 1] = uint8_t(g);
                out[3 * x + bi] = uint8_t(bl);
            };
            pixel(0);
            const int x = width > 2 ? rbggInterior(colourRow, own, a, b, out, width, ri, bi) : 1;
            for (int rest = x; rest < width; ++rest)
                pixel(rest);
        }
    });
}

void applyMatrix(cv::Mat& image, const ColourMatrix& ccm, bool bgrOrder)
{
    cv::Matx33f m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int si = bgrOrder ? 2 - i : i;
            const int sj = bgrOrder ? 2 - j : j;
            m(i, j) = ccm.m[si * 3 + sj];
        }
    }
    cv::transform(image, image, m);
}

int colourCode(FormatKind from, FormatKind to)
{
    switch (from) {
    case FormatKind::Rgb8:
        return to == FormatKind::Bgr8 ? cv::COLOR_RGB2BGR : cv::COLOR_RGB2GRAY;
    case FormatKind::Bgr8:
        return to == FormatKind::Rgb8 ? cv::COLOR_BGR2RGB : cv::COLOR_BGR2GRAY;
    case FormatKind::Rgba8:
        return to == FormatKind::Rgb8 ? cv::COLOR_RGBA2RGB
            : to == FormatKind::Bgr8  ? cv::COLOR_RGBA2BGR
                                      : cv::COLOR_RGBA2GRAY;
    case FormatKind::Bgra8:
        return to == FormatKind::Rgb8 ? cv::COLOR_BGRA2RGB
            : to == FormatKind::Bgr8  ? cv::COLOR_BGRA2BGR
                                      : cv::COLOR_BGRA2GRAY;
    default:
        return -1;
    }
}

int matType(FormatKind kind)
{
    switch (kind) {
    case FormatKind::Rgb8:
    case FormatKind::Bgr8:
        return CV_8UC3;
    case FormatKind::Rgba8:
    case FormatKind::Bgra8:
        return CV_8UC4;
    case FormatKind::Yuv422:
        return CV_8UC2;
    default:
        return CV_8UC1;
    }
}

} // namespace

bool PixelConverter::isTargetSupported(const PixelFormat& dst)
{
    return dst.kind == FormatKind::Mono8 || dst.kind == FormatKind::Rgb8 || dst.kind == FormatKind::Bgr8;
}

void PixelConverter::reduceTo8(const PixelFormat& src, const uint8_t* data, size_t pixels, uint8_t* out)
{
    if (src.kind == FormatKind::Mono16 || src.kind == FormatKind::Bayer16) {
        const int shift = src.bits - 8;
        parallelChunks(pixels, 1, [=](size_t begin, size_t end) { shiftTo8(data, begin, end, shift, out); });
        return;
    }
    if (src.kind == FormatKind::MonoPacked || src.kind == FormatKind::BayerPacked) {
        // The first and third byte of each group are the high 8 bits of its
        // two pixels, for 10- and 12-bit packing alike.
        const size_t pairs = pixels / 2;
        parallelChunks(pairs, 1, [=](size_t begin, size_t end) {
            for (size_t k = begin; k < end; ++k) {
                out[2 * k] = data[3 * k];
                out[2 * k + 1] = data[3 * k + 2];
            }
        });
        if (pixels & 1)
            out[pixels - 1] = data[3 * pairs];
        return;
    }
    std::memcpy(out, data, pixels);
}

void PixelConverter::expandTo16(const PixelFormat& src, const uint8_t* data, size_t pixels, uint16_t* out)
{
    const int shift = 16 - src.bits;
    const unsigned maxValue = (1u << src.bits) - 1;
    if (src.kind == FormatKind::Mono16 || src.kind == FormatKind::Bayer16) {
        for (size_t i = 0; i < pixels; ++i) {
            const unsigned v = std::min<unsigned>(loadLe16(data + 2 * i), maxValue);
            out[i] = static_cast<uint16_t>(v << shift);
        }
        return;
    }
    const bool twelve = src.bits == 12;
    auto unpack = [&](const uint8_t* g, bool second) -> unsigned {
        if (twelve)
            return second ? (unsigned(g[2]) << 4) | (g[1] >> 4) : (unsigned(g[0]) << 4) | (g[1] & 0x0F);
        return second ? (unsigned(g[2]) << 2) | ((g[1] >> 4) & 0x03) : (unsigned(g[0]) << 2) | (g[1] & 0x03);
    };
    const size_t pairs = pixels / 2;
    for (size_t k = 0; k < pairs; ++k) {
        out[2 * k] = static_cast<uint16_t>(unpack(data + 3 * k, false) << shift);
        out[2 * k + 1] = static_cast<uint16_t>(unpack(data + 3 * k, true) << shift);
    }
    if (pixels & 1)
        out[pixels - 1] = static_cast<uint16_t>(unpack(data + 3 * pairs, false) << shift);
}

void PixelConverter::vngInBands(
    const uint8_t* plane, int width, int height, int code, uint8_t* dstData, int channels)
{
    // Each band is converted with a margin of rows from its neighbours, so
    // that every row it keeps sees the same 5 x 5 neighbourhood as in one
    // whole-frame pass and comes out the same. Bands and margins start on
    // even rows: the mosaic keeps its phase.
    const int bands = std::max(1, std::min(cv::getNumThreads(), height / kVngBandRows));
    const int rows = ((height + bands - 1) / bands + 1) & ~1;
    if (int(m_bands.size()) < bands)
        m_bands.resize(size_t(bands));
    const size_t rowBytes = size_t(width) * size_t(channels);
    runInBands(
        cv::Range(0, bands),
        [&](const cv::Range& r) {
            for (int band = r.start; band < r.end; ++band) {
                const int begin = band * rows;
                const int end = std::min(height, begin + rows);
                if (begin >= end)
                    continue;
                const int top = std::max(0, begin - kVngMarginRows);
                const int bottom = std::min(height, end + kVngMarginRows);
                std::vector<uint8_t>& result = m_bands[size_t(band)];
                result.resize(size_t(bottom - top) * rowBytes);
                const cv::Mat raw(
                    bottom - top, width, CV_8UC1, const_cast<uint8_t*>(plane) + size_t(top) * width);
                cv::Mat out(bottom - top, width, CV_8UC(channels), result.data());
                cv::cvtColor(raw, out, code);
                std::memcpy(dstData + size_t(begin) * rowBytes,
                    result.data() + size_t(begin - top) * rowBytes, size_t(end - begin) * rowBytes);
            }
        },
        1);
}

unsigned PixelConverter::bayerToColour(const PixelFormat& src, const uint8_t* plane, unsigned width,
    unsigned height, const PixelFormat& dst, uint8_t* dstData, int interpolation, const ColourMatrix* ccm)
{
    const int w = int(width), h = int(height);
    cv::Mat out(h, w, matType(dst.kind), dstData);
    if (src.kind == FormatKind::BayerRbgg8) {
        if (dst.kind == FormatKind::Mono8) {
            m_sourceCopy.resize(size_t(width) * height * 3);
            demosaicRbgg(plane, w, h, m_sourceCopy.data(), false);
            cv::cvtColor(cv::Mat(h, w, CV_8UC3, m_sourceCopy.data()), out, cv::COLOR_RGB2GRAY);
            return VESK_MP_OK;
        }
        demosaicRbgg(plane, w, h, dstData, dst.kind == FormatKind::Bgr8);
    } else {
        const int code = bayerCode(src.pattern, dst.kind, interpolation);
        if (dst.kind != FormatKind::Mono8 && interpolation >= 3 && h >= 2 * kVngBandRows) {
            vngInBands(plane, w, h, code, dstData, 3);
        } else {
            const cv::Mat raw(h, w, CV_8UC1, const_cast<uint8_t*>(plane));
            cv::cvtColor(raw, out, code);
        }
    }
    if (ccm && ccm->enabled && dst.kind != FormatKind::Mono8)
        applyMatrix(out, *ccm, dst.kind == FormatKind::Bgr8);
    return VESK_MP_OK;
}

unsigned PixelConverter::convert(const PixelFormat& src, const uint8_t* srcData, unsigned width,
    unsigned height, const PixelFormat& dst, uint8_t* dstData, int interpolation, const ColourMatrix* ccm)
{
    if (!isTargetSupported(dst))
        return VESK_MP_E_UNSUPPORTED;
    if (isBayer(src) && (width < 2 || height < 2))
        return VESK_MP_E_PARAM;
    if (src.kind == FormatKind::Yuv422 && (width & 1))
        return VESK_MP_E_PARAM;

    const size_t pixels = size_t(width) * height;
    const size_t srcBytes = frameBytes(src, width, height);
    const size_t dstBytes = frameBytes(dst, width, height);
    if (src.type == dst.type) {
        if (srcData != dstData)
            std::memmove(dstData, srcData, dstBytes);
        return VESK_MP_OK;
    }
    // OpenCV must not read what it is writing: convert overlapping frames
    // from a copy.
    if (srcData < dstData + dstBytes && dstData < srcData + srcBytes) {
        m_sourceCopy.assign(srcData, srcData + srcBytes);
        std::vector<uint8_t> copy;
        copy.swap(m_sourceCopy);
        const unsigned status = convert(src, copy.data(), width, height, dst, dstData, interpolation, ccm);
        copy.swap(m_sourceCopy);
        return status;
    }

    const int w = int(width), h = int(height);
    cv::Mat out(h, w, matType(dst.kind), dstData);
    switch (src.kind) {
    case FormatKind::Mono8:
        cv::cvtColor(cv::Mat(h, w, CV_8UC1, const_cast<uint8_t*>(srcData)), out,
            dst.kind == FormatKind::Rgb8 ? cv::COLOR_GRAY2RGB : cv::COLOR_GRAY2BGR);
        return VESK_MP_OK;
    case FormatKind::Mono16:
    case FormatKind::MonoPacked:
        if (dst.kind == FormatKind::Mono8) {
            reduceTo8(src, srcData, pixels, dstData);
            return VESK_MP_OK;
        }
        m_plane.resize(pixels);
        reduceTo8(src, srcData, pixels, m_plane.data());
        cv::cvtColor(cv::Mat(h, w, CV_8UC1, m_plane.data()), out,
            dst.kind == FormatKind::Rgb8 ? cv::COLOR_GRAY2RGB : cv::COLOR_GRAY2BGR);
        return VESK_MP_OK;
    case FormatKind::Bayer8:
    case FormatKind::BayerRbgg8:
        return bayerToColour(src, srcData, width, height, dst, dstData, interpolation, ccm);
    case FormatKind::Bayer16:
    case FormatKind::BayerPacked:
        m_plane.resize(pixels);
        reduceTo8(src, srcData, pixels, m_plane.data());
        return bayerToColour(src, m_plane.data(), width, height, dst, dstData, interpolation, ccm);
    case FormatKind::Yuv422: {
        const cv::Mat yuv(h, w, CV_8UC2, const_cast<uint8_t*>(srcData));
        int code;
        if (dst.kind == FormatKind::Mono8)
            code = src.uyvy ? cv::COLOR_YUV2GRAY_UYVY : cv::COLOR_YUV2GRAY_YUYV;
        else if (dst.kind == FormatKind::Rgb8)
            code = src.uyvy ? cv::COLOR_YUV2RGB_UYVY : cv::COLOR_YUV2RGB_YUYV;
        else
            code = src.uyvy ? cv::COLOR_YUV2BGR_UYVY : cv::COLOR_YUV2BGR_YUYV;
        cv::cvtColor(yuv, out, code);
        return VESK_MP_OK;
    }
    case FormatKind::Rgb8:
    case FormatKind::Bgr8:
    case FormatKind::Rgba8:
    case FormatKind::Bgra8:
        cv::cvtColor(cv::Mat(h, w, matType(src.kind), const_cast<uint8_t*>(srcData)), out,
            colourCode(src.kind, dst.kind));
        return VESK_MP_OK;
    }
    return VESK_MP_E_UNSUPPORTED;
}

} // namespace pixmill
