// The pixel-format tables of the render manager.
#include "QRenderManager.h"

namespace {

// Answers questions about camera pixel types from one constant table: the name, the engine's
// format, the render size and the conversion numbers. The lookups go through Find, and a type
// without a row gets an empty, false or zero answer. JPG types are tested ahead of the table where
// the engine format and the frame size are chosen. A second table leads from a conversion number
// back to the pixel type, so the two must be changed together. The only state written is
// m_nRenderSize.
struct FormatRow {
    VeskGvspPixelType code;
    const char* name;
    tagZQPixelFormat engine;
    int renderBytes; // per pixel in the engine's format; 0: none
    // Whether a frame must be converted before display. It is kept apart from the number below
    // because RGB8 and BGR8 have a number yet need no conversion.
    bool converted;
    int converter;
    // Uses the same numbering as converter: 27 is the number of RGB8 itself. Mono rows and BGR8
    // carry 0.
    int target;
};

constexpr tagZQPixelFormat kMono = ZQ_PIXEL_FORMAT_MONO8;
constexpr tagZQPixelFormat kRgb = ZQ_PIXEL_FORMAT_RGB8;
constexpr tagZQPixelFormat kBgr = ZQ_PIXEL_FORMAT_BGR8;

// Each non-zero converter number here must lead back to the same type in kReverse; BayerGB10, for
// example, has 9 and stands at index 9 there.
constexpr FormatRow kFormats[] = {
    { VeskPixel::Mono8, "Mono8", kMono, 1, false, 0, 0 },
    { VeskPixel::Mono10, "Mono10", kMono, 1, true, 1, 0 },
    { VeskPixel::Mono10_Packed, "Mono10_Packed", kMono, 1, true, 3, 0 },
    { VeskPixel::Mono12, "Mono12", kMono, 1, true, 2, 0 },
    { VeskPixel::Mono12_Packed, "Mono12_Packed", kMono, 1, true, 4, 0 },
    { VeskPixel::Mono16, "Mono16", kMono, 1, true, 44, 0 },
    { VeskPixel::BayerGR8, "BayerGR8", kRgb, 3, true, 5, 27 },
    { VeskPixel::BayerRG8, "BayerRG8", kRgb, 3, true, 6, 27 },
    { VeskPixel::BayerGB8, "BayerGB8", kRgb, 3, true, 7, 27 },
    { VeskPixel::BayerBG8, "BayerBG8", kRgb, 3, true, 8, 27 },
    { VeskPixel::BayerRBGG8, "BayerRBGG8", kRgb, 3, true, 56, 27 },
    { VeskPixel::BayerGR10, "BayerGR10", kRgb, 3, true, 15, 27 },
    { VeskPixel::BayerRG10, "BayerRG10", kRgb, 3, true, 13, 27 },
    { VeskPixel::BayerGB10, "BayerGB10", kRgb, 3, true, 9, 27 },
    { VeskPixel::BayerBG10, "BayerBG10", kRgb, 3, true, 11, 27 },
    { VeskPixel::BayerGR12, "BayerGR12", kRgb, 3, true, 23, 27 },
    { VeskPixel::BayerRG12, "BayerRG12", kRgb, 3, true, 21, 27 },
    { VeskPixel::BayerGB12, "BayerGB12", kRgb, 3, true, 17, 27 },
    { VeskPixel::BayerBG12, "BayerBG12", kRgb, 3, true, 19, 27 },
    { VeskPixel::BayerGR10_Packed, "BayerGR10_Packed", kRgb, 3, true, 16, 27 },
    { VeskPixel::BayerRG10_Packed, "BayerRG10_Packed", kRgb, 3, true, 14, 27 },
    { VeskPixel::BayerGB10_Packed, "BayerGB10_Packed", kRgb, 3, true, 10, 27 },
    { VeskPixel::BayerBG10_Packed, "BayerBG10_Packed", kRgb, 3, true, 12, 27 },
    { VeskPixel::BayerGR12_Packed, "BayerGR12_Packed", kRgb, 3, true, 24, 27 },
    { VeskPixel::BayerRG12_Packed, "BayerRG12_Packed", kRgb, 3, true, 22, 27 },
    { VeskPixel::BayerGB12_Packed, "BayerGB12_Packed", kRgb, 3, true, 18, 27 },
    { VeskPixel::BayerBG12_Packed, "BayerBG12_Packed", kRgb, 3, true, 20, 27 },
    { VeskPixel::BayerGR16, "BayerGR16", kRgb, 3, true, 50, 27 },
    { VeskPixel::BayerRG16, "BayerRG16", kRgb, 3, true, 51, 27 },
    { VeskPixel::BayerGB16, "BayerGB16", kRgb, 3, true, 52, 27 },
    { VeskPixel::BayerBG16, "BayerBG16", kRgb, 3, true, 53, 27 },
    { VeskPixel::RGB8, "RGB8", kRgb, 3, false, 27, 27 },
    { VeskPixel::BGR8, "BGR8", kBgr, 0, false, 30, 0 },
    { VeskPixel::YUV422_Packed, "YUV422_Packed", kRgb, 3, true, 25, 27 },
    { VeskPixel::YUV422_YUYV_Packed, "YUV422_YUYV_Packed", kRgb, 3, true, 26, 27 },
};

// Searches in table order and returns the first match, or null for an unlisted type, so callers
// must test the result. The row has static storage and the pointer stays valid.
const FormatRow* Find(VeskGvspPixelType type)
{
    for (const FormatRow& row : kFormats) {
        if (row.code == type)
            return &row;
    }
    return nullptr;
}

} // namespace

QString QRenderManager::GetPixelFormatString(VeskGvspPixelType type)
{
    const FormatRow* row = Find(type);
    return row ? QString::fromLatin1(row->name) : QString();
}

// On false, out keeps the value the caller gave it.
bool QRenderManager::GetZQPixelFormat(VeskGvspPixelType type, tagZQPixelFormat& out)
{
    if (IsJPGFormat(type)) {
        out = ZQ_PIXEL_FORMAT_RGB8;
        return true;
    }
    const FormatRow* row = Find(type);
    if (!row)
        return false;
    out = row->engine;
    return true;
}

// Sizes the buffer for the engine's format, not the camera's: a 640 by 480 BayerRG12 frame needs
// 640 * 480 * 3 = 921600 bytes, a Mono12 one 307200.
bool QRenderManager::GenerateZQFrameSize(VeskGvspPixelType type, unsigned width, unsigned height)
{
    int bytes = 0;
    if (IsJPGFormat(type)) {
        bytes = 3;
    } else if (const FormatRow* row = Find(type)) {
        bytes = row->renderBytes;
    }
    // Reached by unlisted types and by BGR8, whose row has 0 bytes. m_nRenderSize then keeps its
    // earlier value, so the result must be checked before using it.
    if (bytes == 0)
        return false;
    m_nRenderSize = width * height * static_cast<unsigned>(bytes);
    return true;
}

// False covers both a listed type shown as it is and an unlisted one; GetZQPixelFormat tells them
// apart.
bool QRenderManager::IsNeedZQFormatChange(VeskGvspPixelType type)
{
    const FormatRow* row = Find(type);
    return row && row->converted;
}

// Returns 0 for Mono8 as well as for an unlisted type, so 0 alone does not show that a type is
// unknown.
int QRenderManager::GetConvertPixelFormat(VeskGvspPixelType type)
{
    const FormatRow* row = Find(type);
    return row ? row->converter : 0;
}

int QRenderManager::GetZQDisplayPixelFormat(VeskGvspPixelType type)
{
    const FormatRow* row = Find(type);
    return row ? row->target : 0;
}

bool QRenderManager::IsBayerFrame(VeskGvspPixelType type)
{
    const FormatRow* row = Find(type);
    // Tests the first two letters of the name; the second is needed to keep BGR8 out. Renaming a
    // row can therefore change this answer.
    return row && row->name[0] == 'B' && row->name[1] == 'a';
}

// The inverse of GetConvertPixelFormat for the listed types. Mono8 comes back too, since its
// number 0 falls under the default.
VeskGvspPixelType QRenderManager::ReverseGetConvertPixelFormat(int number)
{
    // The index is the conversion number, so the order is fixed; unused numbers are filled with
    // Mono8 to keep later entries in place. Number 31 yields RGBA8, which has no row in kFormats.
    static const VeskGvspPixelType kReverse[57] = {
        VeskPixel::Mono8, // 0
        VeskPixel::Mono10, VeskPixel::Mono12, VeskPixel::Mono10_Packed, VeskPixel::Mono12_Packed, // 1-4
        VeskPixel::BayerGR8, VeskPixel::BayerRG8, VeskPixel::BayerGB8, VeskPixel::BayerBG8, // 5-8
        VeskPixel::BayerGB10, VeskPixel::BayerGB10_Packed, VeskPixel::BayerBG10,
        VeskPixel::BayerBG10_Packed, // 9-12
        VeskPixel::BayerRG10, VeskPixel::BayerRG10_Packed, VeskPixel::BayerGR10,
        VeskPixel::BayerGR10_Packed, // 13-16
        VeskPixel::BayerGB12, VeskPixel::BayerGB12_Packed, VeskPixel::BayerBG12,
        VeskPixel::BayerBG12_Packed, // 17-20
        VeskPixel::BayerRG12, VeskPixel::BayerRG12_Packed, VeskPixel::BayerGR12,
        VeskPixel::BayerGR12_Packed, // 21-24
        VeskPixel::YUV422_Packed, VeskPixel::YUV422_YUYV_Packed, VeskPixel::RGB8, // 25-27
        VeskPixel::Mono8, VeskPixel::Mono8, // 28-29
        VeskPixel::BGR8, VeskPixel::RGBA8, // 30-31
        VeskPixel::Mono8, VeskPixel::Mono8, VeskPixel::Mono8, VeskPixel::Mono8, VeskPixel::Mono8,
        VeskPixel::Mono8, // 32-37
        VeskPixel::Mono8, VeskPixel::Mono8, VeskPixel::Mono8, VeskPixel::Mono8, VeskPixel::Mono8,
        VeskPixel::Mono8, // 38-43
        VeskPixel::Mono16, // 44
        VeskPixel::Mono8, VeskPixel::Mono8, VeskPixel::Mono8, VeskPixel::Mono8, VeskPixel::Mono8, // 45-49
        VeskPixel::BayerGR16, VeskPixel::BayerRG16, VeskPixel::BayerGB16, VeskPixel::BayerBG16, // 50-53
        VeskPixel::Mono8, VeskPixel::Mono8, // 54-55
        VeskPixel::BayerRBGG8, // 56
    };
    // Numbers outside the table also give Mono8, so callers cannot tell a bad number from a real
    // Mono8. The upper limit must follow the array's size.
    if (number < 1 || number > 56)
        return VeskPixel::Mono8;
    return kReverse[number];
}
