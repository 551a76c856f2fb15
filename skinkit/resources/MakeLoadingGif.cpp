// Draws the busy spinner of the loading dialog, skins/dialog/Loading.gif:
// eight dots on a circle whose brightness runs round, eight frames of 100 ms.
// Run once by hand when the picture changes (it is not part of the build):
//   c++ -std=c++17 MakeLoadingGif.cpp -o /tmp/makegif && /tmp/makegif skins/dialog/Loading.gif
// The picture data is written as plain LZW literals with a clear code every
// few pixels, which every GIF reader accepts and keeps the writer tiny.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 32;
constexpr int kFrames = 8;
constexpr int kMinCodeSize = 4; // 16 colours

struct BitWriter {
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int count = 0;
    void put(int code, int width)
    {
        buffer |= uint32_t(code) << count;
        count += width;
        while (count >= 8) {
            bytes.push_back(uint8_t(buffer & 0xff));
            buffer >>= 8;
            count -= 8;
        }
    }
    void flush()
    {
        if (count > 0)
            bytes.push_back(uint8_t(buffer & 0xff));
        buffer = 0;
        count = 0;
    }
};

void word(std::FILE* f, int v)
{
    std::fputc(v & 0xff, f);
    std::fputc((v >> 8) & 0xff, f);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f)
        return 1;
    std::fwrite("GIF89a", 1, 6, f);
    word(f, kSize);
    word(f, kSize);
    std::fputc(0xF0 | (kMinCodeSize - 1), f); // global table of 16 colours
    std::fputc(0, f);
    std::fputc(0, f);
    // 0 transparent; 1..8 from a faint grey-blue to the accent blue.
    for (int i = 0; i < 16; ++i) {
        const double t = i >= 1 && i <= 8 ? (i - 1) / 7.0 : 0.0;
        std::fputc(int(160 + (62 - 160) * t), f);
        std::fputc(int(175 + (142 - 175) * t), f);
        std::fputc(int(195 + (247 - 195) * t), f);
    }
    // Loop for ever.
    const uint8_t loop[] = { 0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03,
        0x01, 0x00, 0x00, 0x00 };
    std::fwrite(loop, 1, sizeof loop, f);

    const double pi = std::acos(-1.0);
    for (int frame = 0; frame < kFrames; ++frame) {
        std::vector<uint8_t> pixels(kSize * kSize, 0);
        for (int dot = 0; dot < 8; ++dot) {
            const double angle = 2 * pi * dot / 8 - pi / 2;
            const double cx = 15.5 + 11 * std::cos(angle);
            const double cy = 15.5 + 11 * std::sin(angle);
            const int shade = 1 + (dot - frame + 8) % 8; // the head is the brightest
            const double r = 2.0 + 1.4 * (shade - 1) / 7.0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                        pixels[y * kSize + x] = uint8_t(shade);
        }
        const uint8_t control[] = { 0x21, 0xF9, 0x04, 0x09, 10, 0, 0x00, 0x00 }; // restore, transparent 0
        std::fwrite(control, 1, sizeof control, f);
        std::fputc(0x2C, f);
        word(f, 0);
        word(f, 0);
        word(f, kSize);
        word(f, kSize);
        std::fputc(0, f);
        std::fputc(kMinCodeSize, f);
        const int clear = 1 << kMinCodeSize;
        const int width = kMinCodeSize + 1;
        BitWriter bits;
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (i % 12 == 0)
                bits.put(clear, width);
            bits.put(pixels[i], width);
        }
        bits.put(clear + 1, width);
        bits.flush();
        for (size_t i = 0; i < bits.bytes.size(); i += 255) {
            const size_t n = bits.bytes.size() - i < 255 ? bits.bytes.size() - i : 255;
            std::fputc(int(n), f);
            std::fwrite(bits.bytes.data() + i, 1, n, f);
        }
        std::fputc(0, f);
    }
    std::fputc(0x3B, f);
    return std::fclose(f) == 0 ? 0 : 1;
}
