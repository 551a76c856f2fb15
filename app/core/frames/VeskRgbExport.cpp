/*
 * Checks an export request, takes a private copy of the frame and writes its pixels as text.
 * Export refuses bad requests before it calls the caller's copy function, for which TakeCopy does
 * the copying, and then passes the result to WriteCsv. There KindOf reduces the pixel format to a
 * few memory layouts: some are read straight from the frame bytes, the others are first converted
 * to RGB8 by the adapter. One loop then writes the rows from whichever buffer was chosen.
 */
#include "VeskRgbExport.h"

#include "QDataProcessManager.h"
#include "VeskSaveTools.h"

#include <basekit/VeskClientStatus.h>

#include <QCoreApplication>
#include <QFile>
#include <QtDebug>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The layouts WriteCsv can read. Mono16 covers two-byte mono samples of different depths, and the
// packed kinds hold two pixels in three bytes. Convert has no reader of its own: once converted,
// its pixels are read like Rgb.
enum class Kind { None, Mono8, Mono16, Packed10, Packed12, Rgb, Convert };

Kind KindOf(VeskGvspPixelType type)
{
    switch (type) {
    case VeskPixel::Mono8:
        return Kind::Mono8;
    case VeskPixel::Mono10:
    case VeskPixel::Mono12:
    case VeskPixel::Mono16:
        return Kind::Mono16;
    case VeskPixel::Mono10_Packed:
        return Kind::Packed10;
    case VeskPixel::Mono12_Packed:
        return Kind::Packed12;
    case VeskPixel::RGB8:
        return Kind::Rgb;
    case VeskPixel::BayerGR8:
    case VeskPixel::BayerRG8:
    case VeskPixel::BayerGB8:
    case VeskPixel::BayerBG8:
    case VeskPixel::BayerRBGG8:
    case VeskPixel::BayerGR10:
    case VeskPixel::BayerRG10:
    case VeskPixel::BayerGB10:
    case VeskPixel::BayerBG10:
    case VeskPixel::BayerGR12:
    case VeskPixel::BayerRG12:
    case VeskPixel::BayerGB12:
    case VeskPixel::BayerBG12:
    case VeskPixel::BayerGR10_Packed:
    case VeskPixel::BayerRG10_Packed:
    case VeskPixel::BayerGB10_Packed:
    case VeskPixel::BayerBG10_Packed:
    case VeskPixel::BayerGR12_Packed:
    case VeskPixel::BayerRG12_Packed:
    case VeskPixel::BayerGB12_Packed:
    case VeskPixel::BayerBG12_Packed:
    case VeskPixel::BayerGR16:
    case VeskPixel::BayerRG16:
    case VeskPixel::BayerGB16:
    case VeskPixel::BayerBG16:
    case VeskPixel::BGR8:
    case VeskPixel::YUV422_Packed:
    case VeskPixel::YUV422_YUYV_Packed:
    case VeskPixel::Jpeg:
        return Kind::Convert;
    // Mono14, RGBA8 and Undefined end up here. A new format needs a case above, or IsSupported
    // reports false for it and WriteCsv stops after the header.
    default:
        return Kind::None;
    }
}

// Packed mono: two pixels in three bytes over the whole frame; the middle
// byte holds the low bits of both. Unpacked to the same scale as the
// unpacked formats, so Mono12 and Mono12_Packed export alike.
unsigned PackedValue(const unsigned char* data, uint64_t index, bool twelve)
{
    // Example: the bytes AB 3C DE hold the 12-bit values ABC and DE3; read as 10-bit they give 684
    // (AB x 4 + 0) and 891 (DE x 4 + 3). Groups run on across row ends, so with an odd width a row
    // can begin at the second pixel of a group.
    const unsigned char* group = data + (index / 2) * 3;
    const unsigned low = group[1];
    if (index % 2 == 0)
        return twelve ? (unsigned(group[0]) << 4) | (low & 0x0F) : (unsigned(group[0]) << 2) | (low & 0x03);
    return twelve ? (unsigned(group[2]) << 4) | (low >> 4) : (unsigned(group[2]) << 2) | ((low >> 4) & 0x03);
}

uint64_t PackedBytes(uint64_t pixels)
{
    // An odd last pixel needs only the first two bytes of its group: 5 pixels take 2 x 3 + 2 = 8
    // bytes.
    return (pixels / 2) * 3 + (pixels % 2 ? 2 : 0);
}

void AppendField(QByteArray& line, unsigned value)
{
    line.append(QByteArray::number(value));
    line.append(',');
}

} // namespace

bool VeskRgbExport::IsSupported(VeskGvspPixelType type)
{
    return KindOf(type) != Kind::None;
}

int VeskRgbExport::WriteCsv(const QString& path, const Frame& frame, QDataProcessManager* adapter,
    qint64 diskNeed, const DiskFullFunc& isDiskFull)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return VESK_CLIENT_WRITE_FAILED;
    const unsigned w = frame.width;
    const unsigned h = frame.height;
    // Widened before multiplying, so large dimensions do not wrap at 32 bits.
    const uint64_t pixels = uint64_t(w) * h;

    // Deletes the partial file, so that a failed export does not leave something that looks
    // complete. Opening has already truncated any earlier file at this path, so that content is
    // gone as well.
    auto fail = [&](int code) {
        file.close();
        file.remove();
        return code;
    };

    QByteArray line = QCoreApplication::translate("VeskRgbExport", "Coordinate").toLocal8Bit();
    line.append(',');
    for (unsigned x = 0; x < w; ++x)
        AppendField(line, x);
    line.append('\n');
    file.write(line);

    const Kind kind = KindOf(frame.type);
    if (kind == Kind::None) {
        file.flush();
        file.close();
        return VESK_CLIENT_JPEG_ONLY;
    }

    const unsigned char* source = frame.data;
    std::unique_ptr<unsigned char[]> converted;
    // The number of bytes the row loop will read from the frame. For 640 x 480 that is 307200 for
    // Mono8, 614400 for Mono16, 460800 for the packed kinds and 921600 for Rgb. It stays 0 for
    // Convert, where the adapter is given the frame's length instead.
    uint64_t need = 0;
    switch (kind) {
    case Kind::Mono8:
        need = pixels;
        break;
    case Kind::Mono16:
        need = pixels * 2;
        break;
    case Kind::Packed10:
    case Kind::Packed12:
        need = PackedBytes(pixels);
        break;
    case Kind::Rgb:
        need = pixels * 3;
        break;
    default:
        break;
    }
    if (kind == Kind::Convert) {
        const unsigned size = QDataProcessManager::GetPixelSize(VESK_PIXEL_TYPE_RGB8, w, h);
        if (size == 0)
            return fail(VESK_CLIENT_OPERATION_FAILED);
        converted.reset(new (std::nothrow) unsigned char[size]);
        if (!converted)
            return fail(VESK_CLIENT_NO_MEMORY);
        // Stands when there is no adapter. The specific code only reaches the log; the caller gets
        // VESK_CLIENT_OPERATION_FAILED for any conversion failure.
        unsigned code = VESK_CLIENT_MISSING_OBJECT;
        if (adapter) {
            _VESK_CONVERT_PIXEL_PARAM_EX_ param {};
            param.nWidth = w;
            param.nHeight = h;
            param.enSrcPixelType = QDataProcessManager::GetConvertPixelFormat(frame.type);
            param.pSrcData = const_cast<unsigned char*>(frame.data);
            param.nSrcDataLen = frame.length;
            param.enDstPixelType = VESK_PIXEL_TYPE_RGB8;
            param.pDstBuffer = converted.get();
            param.nDstBufferSize = size;
            param.nBayerInterpolation = frame.bayerInterpolation;
            code = frame.data ? adapter->CoverPixelType(param) : VESK_CLIENT_NO_FRAME_DATA;
        }
        if (code != 0) {
            qCritical("CoverPixelType failed.Error code:%u", code);
            return fail(VESK_CLIENT_OPERATION_FAILED);
        }
        // From here on the rows read the converted buffer, three bytes per pixel, so it must live
        // until the loop is done.
        source = converted.get();
    } else if (!frame.data || frame.length < need) {
        // A copy shorter than its geometry says: nothing sound to write.
        return fail(VESK_CLIENT_OPERATION_FAILED);
    }

    for (unsigned y = 0; y < h; ++y) {
        line.clear();
        AppendField(line, y);
        const uint64_t rowStart = uint64_t(y) * w;
        for (unsigned x = 0; x < w; ++x) {
            const uint64_t i = rowStart + x;
            switch (kind) {
            case Kind::Mono8:
                AppendField(line, source[i]);
                break;
            case Kind::Mono16:
                // Low byte first: the bytes 34 12 (hex) give 1234 hex, written as 4660. Values are
                // not scaled, so a 10-bit sample keeps its own range.
                AppendField(line, unsigned(source[i * 2]) | (unsigned(source[i * 2 + 1]) << 8));
                break;
            case Kind::Packed10:
            case Kind::Packed12:
                AppendField(line, PackedValue(source, i, kind == Kind::Packed12));
                break;
            // Rgb and Convert both arrive here. The dashes keep the three channels of a pixel in
            // one comma-separated field, so columns still match the header.
            default: {
                const unsigned char* p = source + i * 3;
                line.append(QByteArray::number(p[0]));
                line.append('-');
                line.append(QByteArray::number(p[1]));
                line.append('-');
                line.append(QByteArray::number(p[2]));
                line.append(',');
                break;
            }
            }
        }
        line.append('\n');
        // A short write counts as a failure too, not only an error return.
        if (file.write(line) != line.size())
            return fail(VESK_CLIENT_WRITE_FAILED);
    }
    converted.reset();
    // Rows may still sit in QFile's buffer; flushing brings out a late write error while the file
    // can still be reported as failed and removed.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(VESK_CLIENT_WRITE_FAILED);
    file.close();
    // Asked after closing, so the free space already reflects the export itself. An empty function
    // skips the check.
    if (isDiskFull && isDiskFull(path, diskNeed)) {
        qCritical("Storage disk is full.");
        QFile::remove(path);
        return VESK_CLIENT_WRITE_FAILED;
    }
    return 0;
}

int VeskRgbExport::Export(const QString& path, bool haveFrame, const CopyFunc& copyFrame,
    QDataProcessManager* adapter, int bytesPerPixel)
{
    if (!haveFrame)
        return VESK_CLIENT_NO_FRAME_DATA;
    // The target is checked before the frame is copied, so a refused path costs no large
    // allocation.
    if (const int status = VeskSaveTools::FolderWriteStatus(path, true))
        return status;
    if (VeskSaveTools::PathTooLong(path))
        return VESK_CLIENT_PATH_TOO_LONG;
    // The rows are written from a private copy: the task's own frame may be
    // refilled or replaced meanwhile.
    VeskByteBuffer bytes;
    Frame frame;
    // frame.data may point into bytes, which therefore has to outlive the WriteCsv call below.
    if (const int code = copyFrame(bytes, frame))
        return code;
    return WriteCsv(
        path, frame, adapter, qint64(frame.width) * frame.height * bytesPerPixel, VeskSaveTools::IsDiskFull);
}

int VeskRgbExport::TakeCopy(VeskByteBuffer& bytes, Frame& frame, const Frame& source, unsigned bufferBytes)
{
    // Taking the larger of the two sizes keeps the copy inside the buffer even when bufferBytes is
    // smaller than the frame.
    if (!bytes.Reserve(std::max(bufferBytes, source.length)))
        return VESK_CLIENT_NO_MEMORY;
    std::memcpy(bytes.data(), source.data, source.length);
    frame = source;
    // The assignment above also copied the source's pointer; without this line the rows would be
    // read from the task's own memory.
    frame.data = bytes.data();
    return 0;
}
