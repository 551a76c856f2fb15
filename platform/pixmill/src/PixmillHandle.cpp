/*
 * Carries out the work behind each library handle: frame conversion, JPEG decoding, saving and
 * loading images, white balance and recording. A process-wide registry maps opaque keys to shared
 * objects, so a call that has found its object can finish even while the handle is being
 * destroyed. The operations check formats and buffers first and then pass the work to the
 * converter, the codecs or the recorder, locking where they use the handle's shared state.
 * Recording has a lock of its own, taken before the general one when both are needed, and expects
 * startRecord, then inputFrame, then stopRecord.
 */
#include "PixmillHandle.h"

#include "JpegCodec.h"
#include "WhiteBalance.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unordered_map>

namespace pixmill {

namespace {

std::mutex g_registryMutex;
// The map is allocated once and not deleted, so it remains usable while static objects are torn
// down at exit. Callers hold g_registryMutex for as long as they use the reference.
std::unordered_map<void*, std::shared_ptr<PixmillHandle>>& registry()
{
    static auto* handles = new std::unordered_map<void*, std::shared_ptr<PixmillHandle>>();
    return *handles;
}

// OpenCV's pool serves every camera of the process at once; a few threads
// per conversion keep one camera from starving the others. PIXMILL_THREADS
// overrides the choice.
void boundThreads()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // hardware_concurrency may answer 0 when the count is unknown, hence the lower bound: 0
        // gives 1 thread, 2 gives 2 and 16 gives 4.
        int threads = int(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
        if (const char* env = std::getenv("PIXMILL_THREADS")) {
            // Text that is not a number reads as 0, falls outside 1 to 256 and leaves the default
            // in place.
            const int wanted = std::atoi(env);
            if (wanted >= 1 && wanted <= 256)
                threads = wanted;
        }
        cv::setNumThreads(threads);
    });
}

// Bytes of a frame, or 0 when it does not fit the 32-bit size fields.
unsigned frameSize(const PixelFormat& format, unsigned width, unsigned height)
{
    const uint64_t bytes = frameBytes(format, width, height);
    return bytes > UINT_MAX ? 0 : unsigned(bytes);
}

// Checks the two buffers of a frame conversion; on success dstNeed holds the
// bytes the target takes. A target too small gets the size it needs.
template <class Param>
unsigned checkConvertBuffers(const PixelFormat& src, const PixelFormat& dst, Param& p, unsigned& dstNeed)
{
    // A null target is a parameter error and reports no size. To learn the size, a caller must
    // pass a real pointer with a size that is too small.
    if (!p.pSrcData || !p.pDstBuffer || p.nWidth == 0 || p.nHeight == 0)
        return VESK_MP_E_PARAM;
    const unsigned srcNeed = frameSize(src, p.nWidth, p.nHeight);
    dstNeed = frameSize(dst, p.nWidth, p.nHeight);
    if (srcNeed == 0 || dstNeed == 0)
        return VESK_MP_E_PARAM;
    if (p.nSrcDataLen < srcNeed)
        return VESK_MP_E_DATA_SHORT;
    if (p.nDstBufferSize < dstNeed) {
        p.nDstLen = dstNeed;
        return VESK_MP_E_BUFFER_SMALL;
    }
    return VESK_MP_OK;
}

bool pathUsable(const char* path)
{
    return path && path[0] != '\0';
}

// Only for types known to be in the format table: the pointer is followed without a check, so a
// number from a caller must go through pixelFormat and a null test first.
const PixelFormat& formatOf(int type)
{
    return *pixelFormat(type);
}

// The 8-bit Bayer format with the same mosaic as a deep or packed one.
const PixelFormat& bayer8Like(const PixelFormat& f)
{
    // These already hold one byte per sample. BayerRbgg8 has to keep its own format here, since
    // the switch below knows only the four 2x2 patterns.
    if (f.kind == FormatKind::BayerRbgg8 || f.kind == FormatKind::Bayer8)
        return f;
    switch (f.pattern) {
    case CfaPattern::RG:
        return formatOf(VESK_PIXEL_TYPE_BayerRG8);
    case CfaPattern::GR:
        return formatOf(VESK_PIXEL_TYPE_BayerGR8);
    case CfaPattern::GB:
        return formatOf(VESK_PIXEL_TYPE_BayerGB8);
    default:
        return formatOf(VESK_PIXEL_TYPE_BayerBG8);
    }
}

// Recordings convert with the edge-aware method: much better than bilinear
// at about the same cost, and fast enough to keep up with the encoder.
constexpr int kRecordInterpolation = VESK_BAYER_BALANCE;

} // namespace

void* PixmillHandle::create()
{
    boundThreads();
    // Built before the registry is locked, so that calls on other handles do not wait for the
    // construction.
    auto handle = std::make_shared<PixmillHandle>();
    // Handles are serial numbers, never addresses: a destroyed handle stays
    // invalid even when a new object lands at the old address.
    static uintptr_t s_lastSerial = 0x5000;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    // The counter is changed only under the registry lock, so two threads cannot draw the same
    // key. The first handle is 0x5010, the next 0x5020.
    s_lastSerial += 0x10;
    void* key = reinterpret_cast<void*>(s_lastSerial);
    registry()[key] = handle;
    return key;
}

bool PixmillHandle::destroy(void* handle)
{
    std::shared_ptr<PixmillHandle> victim;
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        auto it = registry().find(handle);
        if (it == registry().end())
            return false;
        // Taking the reference out first means that erase does not run the destructor. Finishing a
        // recording under the registry lock would hold up the calls of every other handle.
        victim = std::move(it->second);
        registry().erase(it);
    }
    // A recording still open is finished here (or by the last call in
    // progress), outside the registry lock.
    victim.reset();
    return true;
}

std::shared_ptr<PixmillHandle> PixmillHandle::find(void* handle)
{
    if (!handle)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = registry().find(handle);
    // The shared reference is copied while the lock is held, so a destroy on another thread cannot
    // free the object between the lookup and its use.
    return it == registry().end() ? nullptr : it->second;
}

unsigned PixmillHandle::convert(_VESK_CONVERT_PIXEL_PARAM_EX_& p)
{
    const PixelFormat* src = pixelFormat(p.enSrcPixelType);
    const PixelFormat* dst = pixelFormat(p.enDstPixelType);
    if (!src || !dst || !PixelConverter::isTargetSupported(*dst))
        return VESK_MP_E_UNSUPPORTED;
    unsigned dstNeed = 0;
    if (const unsigned status = checkConvertBuffers(*src, *dst, p, dstNeed))
        return status;
    // Taken after the checks, so a refused request does not wait for a conversion in progress. It
    // covers the matrix as well, which setColourMatrix may be changing.
    std::lock_guard<std::mutex> lock(m_mutex);
    const unsigned status = m_converter.convert(
        *src, p.pSrcData, p.nWidth, p.nHeight, *dst, p.pDstBuffer, p.nBayerInterpolation, &m_matrix);
    if (status == VESK_MP_OK)
        p.nDstLen = dstNeed;
    return status;
}

// Works only on the caller's buffers and local values, so it takes no lock and can run beside
// other calls on the same handle.
unsigned PixmillHandle::decodeJpeg(_VESK_DECODE_PARAM_& p)
{
    if (!p.pSrcData || p.nSrcDataLen == 0)
        return VESK_MP_E_PARAM;
    JpegHeader header;
    if (!readJpegHeader(p.pSrcData, p.nSrcDataLen, header))
        return VESK_MP_E_DECODE;
    // A zeroed record asks for nothing in particular: only the two colour
    // orders count as a wish.
    int type = p.enDstPixelType;
    // A request for Mono8 is not a wish either: a colour JPEG still comes out as RGB8. A grey JPEG
    // gives Mono8 unless RGB8 or BGR8 was asked for.
    if (type != VESK_PIXEL_TYPE_RGB8 && type != VESK_PIXEL_TYPE_BGR8)
        type = header.components == 1 ? VESK_PIXEL_TYPE_Mono8 : VESK_PIXEL_TYPE_RGB8;
    const unsigned need = frameSize(formatOf(type), header.width, header.height);
    // Filled in before the buffer is looked at, so a call with a null or small buffer still learns
    // the dimensions along with the size in nDstLen.
    p.nWidth = header.width;
    p.nHeight = header.height;
    if (!p.pDstBuffer || p.nDstBufferSize < need) {
        p.nDstLen = need;
        return VESK_MP_E_BUFFER_SMALL;
    }
    // libjpeg writes the colour order asked for straight into the caller's
    // rows.
    const JpegColour colour = type == VESK_PIXEL_TYPE_Mono8 ? JpegColour::Grey
        : type == VESK_PIXEL_TYPE_RGB8                      ? JpegColour::Rgb
                                                            : JpegColour::Bgr;
    // Rows follow one another without padding: 640 colour pixels take 1920 bytes, 640 grey ones
    // 640.
    const size_t stride = size_t(header.width) * (colour == JpegColour::Grey ? 1 : 3);
    if (const unsigned status = decodeJpegInto(
            p.pSrcData, p.nSrcDataLen, colour, header.width, header.height, p.pDstBuffer, stride))
        return status;
    // Written back so that a caller who left the type open learns which one was chosen.
    p.enDstPixelType = type;
    p.nDstLen = need;
    return VESK_MP_OK;
}

unsigned PixmillHandle::imageInfo(_GET_INFO_PARAM_T& p)
{
    if (!p.pData || p.nDataLen == 0)
        return VESK_MP_E_PARAM;
    if (p.nInfoType != 1 && p.nInfoType != 2)
        return VESK_MP_E_UNSUPPORTED;
    JpegHeader header;
    if (!readJpegHeader(p.pData, p.nDataLen, header))
        return VESK_MP_E_DECODE;
    p.nWidth = header.width;
    p.nHeight = header.height;
    p.nChannels = header.components;
    // Only the first entry depends on the kind asked for: a 640-pixel-wide image gives 1920 for
    // kind 1 and 640 for kind 2. The factor of three does not depend on nChannels.
    if (p.nInfoType == 1) {
        p.nInfo[0] = header.width * 3;
        p.nInfo[1] = header.height;
    } else {
        p.nInfo[0] = header.width;
        p.nInfo[1] = header.height;
    }
    return VESK_MP_OK;
}

// Brings a frame into a Mat of grey, BGR or BGRA samples and has it encoded into out. Both save
// calls go through here, so their checks and conversions are the same.
unsigned PixmillHandle::encode(int pixelType, const unsigned char* data, unsigned length, unsigned width,
    unsigned height, int imageType, unsigned quality, int interpolation, std::vector<uint8_t>& out)
{
    const PixelFormat* format = pixelFormat(pixelType);
    if (!format)
        return VESK_MP_E_UNSUPPORTED;
    if (imageType < VESK_IMAGE_BMP || imageType > VESK_IMAGE_PNG)
        return VESK_MP_E_UNSUPPORTED;
    if (!data || width == 0 || height == 0)
        return VESK_MP_E_PARAM;
    const unsigned need = frameSize(*format, width, height);
    // The bound is four bytes per pixel whatever the format: 32768 x 32768 pixels make
    // 4,294,967,296 and are refused even as Mono8. It also keeps width and height within int for
    // the casts below.
    if (need == 0 || uint64_t(width) * height * 4 > UINT_MAX)
        return VESK_MP_E_PARAM;
    if (length < need)
        return VESK_MP_E_DATA_SHORT;

    // TIFF and PNG get 16-bit grey and alpha; the other file types get 8-bit samples and at most
    // three channels.
    const bool deepFile = imageType == VESK_IMAGE_TIFF || imageType == VESK_IMAGE_PNG;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * height;
    // cv::Mat takes only a non-const pointer. The headers built on it below serve as input, and
    // the conversions in this method write to memory of their own.
    uint8_t* src = const_cast<uint8_t*>(data);
    cv::Mat image;
    // A unique_lock, because it has to be released before the encoding; the early return below
    // releases it as well.
    std::unique_lock<std::mutex> lock(m_mutex);
    switch (format->kind) {
    case FormatKind::Mono8:
        image = cv::Mat(h, w, CV_8UC1, src);
        break;
    case FormatKind::Mono16:
    case FormatKind::MonoPacked:
        if (deepFile) {
            image.create(h, w, CV_16UC1);
            PixelConverter::expandTo16(*format, data, pixels, image.ptr<uint16_t>());
        } else {
            image.create(h, w, CV_8UC1);
            PixelConverter::reduceTo8(*format, data, pixels, image.data);
        }
        break;
    case FormatKind::Bgr8:
        image = cv::Mat(h, w, CV_8UC3, src);
        break;
    case FormatKind::Bgra8:
        if (deepFile)
            image = cv::Mat(h, w, CV_8UC4, src);
        else
            cv::cvtColor(cv::Mat(h, w, CV_8UC4, src), image, cv::COLOR_BGRA2BGR);
        break;
    case FormatKind::Rgba8:
        cv::cvtColor(cv::Mat(h, w, CV_8UC4, src), image, deepFile ? cv::COLOR_RGBA2BGRA : cv::COLOR_RGBA2BGR);
        break;
    // Takes the Bayer kinds, YUV422 and RGB8. They go through the handle's converter, so the
    // interpolation choice and the colour matrix are passed along here and not in the cases above.
    default: {
        image.create(h, w, CV_8UC3);
        const unsigned status = m_converter.convert(*format, data, width, height,
            formatOf(VESK_PIXEL_TYPE_BGR8), image.data, interpolation, &m_matrix);
        if (status != VESK_MP_OK)
            return status;
        break;
    }
    }
    // The image no longer refers to the handle's planes: encode unlocked.
    lock.unlock();
    return encodeImage(image, imageType, quality, out);
}

unsigned PixmillHandle::saveToMemory(_VESK_MP_SAVE_IMAGE_PARAM_EX_& p)
{
    std::vector<uint8_t> bytes;
    const unsigned status = encode(p.enPixelType, p.pData, p.nDataLen, p.nWidth, p.nHeight, p.enImageType,
        p.nQuality, p.nBayerInterpolation, bytes);
    if (status != VESK_MP_OK)
        return status;
    if (bytes.size() > UINT_MAX)
        return VESK_MP_E_ENCODE;
    // Set before the buffer is checked, so a caller may pass a null buffer to learn the length.
    // The encoded bytes are not kept: the second call encodes the frame again.
    p.nImageLen = unsigned(bytes.size());
    if (!p.pImageBuffer || p.nBufferSize < bytes.size())
        return VESK_MP_E_BUFFER_SMALL;
    std::memcpy(p.pImageBuffer, bytes.data(), bytes.size());
    return VESK_MP_OK;
}

unsigned PixmillHandle::saveToFile(_VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_& p)
{
    if (!pathUsable(p.pcImagePath))
        return VESK_MP_E_PATH;
    std::vector<uint8_t> bytes;
    const unsigned status = encode(p.enPixelType, p.pData, p.nDataLen, p.nWidth, p.nHeight, p.enImageType,
        p.nQuality, p.nBayerInterpolation, bytes);
    if (status != VESK_MP_OK)
        return status;
    // The file is touched only once the whole image has been encoded, so a frame that cannot be
    // encoded leaves an existing file as it was.
    return writeWholeFile(p.pcImagePath, bytes);
}

unsigned PixmillHandle::decodeFile(_VESK_DECODE_FROM_FILE_PARAM_EX_& p)
{
    if (!pathUsable(p.pcImagePath))
        return VESK_MP_E_PATH;
    // Only regular files are accepted, so a directory or a device is refused here. The size and
    // time read now identify the file for the cache below.
    struct stat st;
    if (::stat(p.pcImagePath, &st) != 0 || !S_ISREG(st.st_mode))
        return VESK_MP_E_FILE;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The caller asks once for the size and once for the pixels: decode once.
    const bool cached = !m_decoded.pixels.empty() && m_decodedPath == p.pcImagePath
        && m_decodedSize == (long long)st.st_size && m_decodedTime == (long long)st.st_mtime;
    if (!cached) {
        // The old image is dropped before the next one is decoded, so the cache does not hold both
        // in memory. If the decoding fails, the cache is left empty and the next call starts
        // afresh.
        m_decoded = DecodedImage();
        m_decodedPath.clear();
        DecodedImage image;
        const unsigned status = decodeImageFile(p.pcImagePath, image);
        if (status != VESK_MP_OK)
            return status;
        const size_t bytes = image.pixels.total() * image.pixels.elemSize();
        // Checked before the image is cached, so the narrowing to unsigned below loses nothing, on
        // a cache hit either.
        if (bytes > UINT_MAX)
            return VESK_MP_E_UNSUPPORTED;
        m_decoded = image;
        m_decodedPath = p.pcImagePath;
        m_decodedSize = (long long)st.st_size;
        m_decodedTime = (long long)st.st_mtime;
    }
    const cv::Mat& pixels = m_decoded.pixels;
    const unsigned need = unsigned(pixels.total() * pixels.elemSize());
    p.nWidth = unsigned(pixels.cols);
    p.nHeight = unsigned(pixels.rows);
    p.enPixelType = m_decoded.pixelType;
    p.nImageLen = need;
    // A null buffer is a plain size query and succeeds, unlike in decodeJpeg, which answers it
    // with VESK_MP_E_BUFFER_SMALL. Here and for a buffer that is too small the image stays cached
    // for the next call.
    if (!p.pDstBuffer)
        return VESK_MP_OK;
    if (p.nDstBufferSize < need)
        return VESK_MP_E_BUFFER_SMALL;
    // The caller's buffer has no gaps between rows, so one copy is enough only when the Mat has
    // none either. Otherwise copyTo goes through a header on that buffer; size and type already
    // match, so it writes there and allocates nothing.
    if (pixels.isContinuous()) {
        std::memcpy(p.pDstBuffer, pixels.data, need);
    } else {
        cv::Mat target(pixels.rows, pixels.cols, pixels.type(), p.pDstBuffer);
        pixels.copyTo(target);
    }
    // The pixels are handed over once and the memory is freed; asking again decodes the file
    // again.
    m_decoded = DecodedImage();
    m_decodedPath.clear();
    return VESK_MP_OK;
}

// Gives a view with one byte per sample. Deep and packed mosaics are reduced into m_plane, other
// formats pass the caller's data through uncopied. The caller must hold m_mutex for as long as it
// uses the plane, since the next reduction overwrites it.
unsigned PixmillHandle::eightBitPlane(
    const PixelFormat& format, const unsigned char* data, size_t pixels, const uint8_t*& plane)
{
    if (format.kind == FormatKind::Bayer16 || format.kind == FormatKind::BayerPacked) {
        m_plane.resize(pixels);
        PixelConverter::reduceTo8(format, data, pixels, m_plane.data());
        plane = m_plane.data();
    } else {
        plane = data;
    }
    return VESK_MP_OK;
}

unsigned PixmillHandle::measureWhiteBalance(_VESK_IMG_CONVERT_PARAM_& image, _VESK_WHITE_BALANCE_PARAM_& wb)
{
    const PixelFormat* format = pixelFormat(image.enSrcPixelType);
    if (!format
        || !(isBayer(*format) || format->kind == FormatKind::Rgb8 || format->kind == FormatKind::Bgr8))
        return VESK_MP_E_UNSUPPORTED;
    if (!image.pSrcData || image.nWidth == 0 || image.nHeight == 0)
        return VESK_MP_E_PARAM;
    const unsigned need = frameSize(*format, image.nWidth, image.nHeight);
    if (need == 0)
        return VESK_MP_E_PARAM;
    if (image.nSrcDataLen < need)
        return VESK_MP_E_DATA_SHORT;
    // Held through the measurement too, because the plane may be the handle's own m_plane.
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint8_t* plane = nullptr;
    eightBitPlane(*format, image.pSrcData, size_t(image.nWidth) * image.nHeight, plane);
    const Region region { wb.nRoiX, wb.nRoiY, wb.nRoiWidth, wb.nRoiHeight };
    const Ratios ratios = measureGreyWorld(*format, plane, image.nWidth, image.nHeight, region);
    wb.nRatioR = static_cast<unsigned short>(ratios.r);
    wb.nRatioG = static_cast<unsigned short>(ratios.g);
    wb.nRatioB = static_cast<unsigned short>(ratios.b);
    return VESK_MP_OK;
}

unsigned PixmillHandle::applyWhiteBalance(_VESK_IMG_CONVERT_PARAM_& image, _VESK_WHITE_BALANCE_PARAM_& wb)
{
    const PixelFormat* src = pixelFormat(image.enSrcPixelType);
    const PixelFormat* dst = pixelFormat(image.enDstPixelType);
    if (!src || !dst)
        return VESK_MP_E_UNSUPPORTED;
    const bool colourTarget = dst->kind == FormatKind::Rgb8 || dst->kind == FormatKind::Bgr8;
    // These cases need no converter: the ratios are applied straight from source to target, and
    // the colour matrix plays no part.
    const bool sameType = src->type == dst->type
        && (src->kind == FormatKind::Bayer8 || src->kind == FormatKind::BayerRbgg8 || colourTarget);
    if (!sameType
        && !(colourTarget
            && (isBayer(*src) || src->kind == FormatKind::Rgb8 || src->kind == FormatKind::Bgr8)))
        return VESK_MP_E_UNSUPPORTED;
    unsigned dstNeed = 0;
    if (const unsigned status = checkConvertBuffers(*src, *dst, image, dstNeed))
        return status;
    // Ratios count relative to green, so 1/1/1 and 1024/1024/1024 both
    // leave a frame as it is.
    const uint64_t green = wb.nRatioG ? wb.nRatioG : VESK_WB_UNITY;
    // With green at 150, a red ratio of 300 becomes twice VESK_WB_UNITY. The product is formed in
    // 64 bits so it cannot wrap, and the cap of 1,048,576 keeps the result within unsigned. A
    // green of 0 was replaced above, so the division is always defined.
    auto relative = [green](unsigned ratio) {
        return unsigned(std::min<uint64_t>(uint64_t(ratio) * VESK_WB_UNITY / green, 1u << 20));
    };
    const Ratios ratios { relative(wb.nRatioR), VESK_WB_UNITY, relative(wb.nRatioB) };
    std::lock_guard<std::mutex> lock(m_mutex);
    if (sameType) {
        applyRatios(*src, image.pSrcData, image.pDstBuffer, image.nWidth, image.nHeight, ratios);
    } else if (isBayer(*src)) {
        // Balance the mosaic, then demosaic: the interpolation then sees
        // balanced neighbours.
        const size_t pixels = size_t(image.nWidth) * image.nHeight;
        const uint8_t* plane = nullptr;
        eightBitPlane(*src, image.pSrcData, pixels, plane);
        // A buffer of its own, because for 8-bit sources the plane is the caller's frame, which
        // must not be changed.
        m_balanced.resize(pixels);
        // The plane now holds 8-bit samples whatever the source was, so the steps below need a
        // format that says so; with the source's own they would read it as deep or packed data.
        const PixelFormat& mosaic = bayer8Like(*src);
        applyRatios(mosaic, plane, m_balanced.data(), image.nWidth, image.nHeight, ratios);
        const unsigned status = m_converter.convert(mosaic, m_balanced.data(), image.nWidth, image.nHeight,
            *dst, image.pDstBuffer, image.nBayerInterpolation, &m_matrix);
        if (status != VESK_MP_OK)
            return status;
    } else {
        // Only RGB8 to BGR8 and the reverse arrive here. The order is swapped first and the target
        // is then balanced in place, so the ratios are applied with the target's format and not
        // the source's.
        const unsigned status = m_converter.convert(*src, image.pSrcData, image.nWidth, image.nHeight, *dst,
            image.pDstBuffer, image.nBayerInterpolation, &m_matrix);
        if (status != VESK_MP_OK)
            return status;
        applyRatios(*dst, image.pDstBuffer, image.pDstBuffer, image.nWidth, image.nHeight, ratios);
    }
    image.nDstLen = dstNeed;
    return VESK_MP_OK;
}

unsigned PixmillHandle::setColourMatrix(const _VESK_BAYER_CCM_PARAM_& p)
{
    // Without the lock, a conversion could see a half-written matrix. Frames of an open recording
    // use the same matrix, so a change shows from the next frame converted.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_matrix.enabled = p.bCCMEnable != 0;
    // Scaled so that a coefficient equal to VESK_CCM_UNITY becomes 1.0. The values are stored even
    // when the matrix is switched off.
    for (int i = 0; i < 9; ++i)
        m_matrix.m[i] = float(p.nCCMatrix[i]) / float(VESK_CCM_UNITY);
    return VESK_MP_OK;
}

unsigned PixmillHandle::startRecord(const _VESK_RECORD_PARAM_& p)
{
    const PixelFormat* format = pixelFormat(p.enPixelType);
    if (!format)
        return VESK_MP_E_UNSUPPORTED;
    if (p.enRecordFormat != VESK_RECORD_AVI && p.enRecordFormat != VESK_RECORD_MP4)
        return VESK_MP_E_UNSUPPORTED;
    // The finite test is needed for NaN, which would pass the comparison with zero because such
    // comparisons are false.
    if (p.nWidth == 0 || p.nHeight == 0 || !std::isfinite(p.fFrameRate) || p.fFrameRate <= 0.0f
        || p.nBitRate <= 0)
        return VESK_MP_E_PARAM;
    // A mosaic needs at least one full 2x2 cell, and YUV422 shares its colour samples between two
    // neighbouring pixels, so an odd width has no complete last pair.
    if ((isBayer(*format) && (p.nWidth < 2 || p.nHeight < 2))
        || (format->kind == FormatKind::Yuv422 && (p.nWidth & 1)))
        return VESK_MP_E_PARAM;
    // The search stays inside the array, so a path that fills it without a terminator is refused
    // and not read past its end.
    const void* end = std::memchr(p.strFilePath, '\0', sizeof(p.strFilePath));
    if (!end || p.strFilePath[0] == '\0')
        return VESK_MP_E_PATH;

    std::lock_guard<std::mutex> lock(m_recordMutex);
    // A recording still open is finished before the next one starts. The checks above come first,
    // so a refused request leaves it running.
    m_recorder.finish();
    m_recordFormat = nullptr;
    const unsigned status = m_recorder.open(p.strFilePath, p.enRecordFormat == VESK_RECORD_AVI,
        double(p.fFrameRate), p.nWidth, p.nHeight, p.nBitRate);
    if (status != VESK_MP_OK)
        return status;
    // Set only after the recorder has opened. After a failed start it is null, and inputFrame
    // answers VESK_MP_E_STATE.
    m_recordFormat = format;
    m_recordWidth = p.nWidth;
    m_recordHeight = p.nHeight;
    return VESK_MP_OK;
}

unsigned PixmillHandle::inputFrame(const unsigned char* data, unsigned length)
{
    std::lock_guard<std::mutex> recordLock(m_recordMutex);
    if (!m_recorder.isOpen() || !m_recordFormat)
        return VESK_MP_E_STATE;
    // A failure the recorder has already noted is reported on the next frame, before anything is
    // converted for it.
    if (const unsigned failed = m_recorder.failure())
        return failed;
    if (!data)
        return VESK_MP_E_PARAM;
    if (length < frameSize(*m_recordFormat, m_recordWidth, m_recordHeight))
        return VESK_MP_E_DATA_SHORT;
    cv::Mat frame = m_recorder.acquireFrame();
    unsigned status;
    {
        // Second in the lock order, and held only for the conversion, because the converter is
        // shared with the still-image calls on this handle.
        std::lock_guard<std::mutex> lock(m_mutex);
        status = m_converter.convert(*m_recordFormat, data, m_recordWidth, m_recordHeight,
            formatOf(VESK_PIXEL_TYPE_BGR8), frame.data, kRecordInterpolation, &m_matrix);
    }
    if (status != VESK_MP_OK) {
        // A frame taken from the recorder goes back on both paths: through release when the
        // conversion fails, through submit when it succeeds.
        m_recorder.release(frame);
        return status;
    }
    m_recorder.submit(frame);
    return VESK_MP_OK;
}

unsigned PixmillHandle::stopRecord()
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    // Cleared under the lock, so a frame that arrives later is refused. An inputFrame in progress
    // completes first, as it holds the same lock.
    m_recordFormat = nullptr;
    return m_recorder.finish();
}

} // namespace pixmill
