// The frame converter over arbitrary frame records: a 16-byte head chooses
// the format, the sizes (signed, so that zero and negative ones come too),
// the stated length (never beyond the bytes given, as a caller's buffer),
// the depth range rule and the target sizes; the rest is the frame. Every
// conversion must stay inside the frame and its targets.
#include "DataProcess.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 16)
        return 0;
    static const unsigned kFormats[] = { DataProcess::Mono8, DataProcess::Mono12, DataProcess::Mono16,
        DataProcess::Coord3D_C16, DataProcess::C32, DataProcess::Coord3D_ABC16, DataProcess::Coord3D_ABC32f,
        DataProcess::Coord3D_ABC32f_Planar, DataProcess::ABC32, DataProcess::RGB8_Planar, DataProcess::RGB8,
        0x02180015u, 0u };
    const unsigned format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
    int16_t w, h;
    std::memcpy(&w, data + 1, 2);
    std::memcpy(&h, data + 3, 2);
    uint32_t stated;
    std::memcpy(&stated, data + 5, 4);
    const int mode = data[9] % 5;
    const int a = int8_t(data[10]) * 64, b = int8_t(data[11]) * 64;
    const int outSize = int(uint32_t(data[12]) | uint32_t(data[13]) << 8) * 4;
    const bool skip = data[14] & 1;
    const bool nullData = data[15] == 0xFF;

    const size_t given = size - 16;
    const int length = given ? int(stated % (given + 1)) : 0;
    // The frame in a buffer of exactly the bytes given.
    std::unique_ptr<char[]> frame(new char[given ? given : 1]);
    std::memcpy(frame.get(), data + 16, given);

    DataProcess dp;
    dp.SetDepthImageRange(a, b, DataProcess::ENUM_DEPTH_RANGE_MODE(mode));
    dp.SetData(nullData ? nullptr : frame.get(), length, int(format), w, h);

    std::vector<char> out(size_t(outSize) + 1);
    int n = 0;
    dp.ConstructImage(out.data(), outSize, &n);
    std::vector<double> x, z;
    dp.GetProfileData(x, z);
    dp.GetPointCloud(&n, true);
    dp.GetPointCloud(&n, false);
    dp.GetProfileABC32fData(reinterpret_cast<unsigned char*>(out.data()), outSize, &n, skip);
    dp.ConstructBMP16Bit(out.data(), outSize, &n);
    // And the static helpers on the frame as it came.
    if (length > 0 && w > 0 && h > 0 && int64_t(w) * h * 4 <= length) {
        std::vector<unsigned char> grey(size_t(w) * size_t(h));
        DataProcess::ConvertDepthData2Mono8(
            int32_t(INT32_MIN), mode, reinterpret_cast<const int32_t*>(frame.get()), w, h, grey.data(), a, b);
        DataProcess::ConvertC32ToChar(reinterpret_cast<const int32_t*>(frame.get()), w, h, grey.data(), a, b);
        DataProcess::ConvertMono16ToChar(
            reinterpret_cast<const int16_t*>(frame.get()), w, h, grey.data(), a, b);
    }
    return 0;
}
