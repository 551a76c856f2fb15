// Displayed frames are outside data: any format, size, length and rotation,
// with any mode, region, location and X range the controls could hold,
// through the histogram's intake and one step of its worker.
#include <VeskHistogramIntake.h>
#include <VeskHistogramWorker.h>

#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

// Reads the fuzzer's bytes front to back; zeros once they run out.
struct Reader {
    const uint8_t* data;
    size_t size;
    // Copies at most what is left and keeps the remaining bytes of the value zero, so size cannot
    // wrap below zero. With one byte 0x05 left, a 16-bit take gives 5 on a little-endian machine
    // and leaves size at 0. The copy also avoids unaligned reads.
    template <typename T> T take()
    {
        T value {};
        const size_t n = size < sizeof(T) ? size : sizeof(T);
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

// Picks 0 to 18 index this table, while 19 to 255 take four more bytes as a raw format value.
// Adding or moving entries changes what saved inputs mean.
const VeskGvspPixelType kFormats[] = {
    VeskPixel::Mono8,
    VeskPixel::Mono10,
    VeskPixel::Mono12,
    VeskPixel::Mono16,
    VeskPixel::RGB8,
    VeskPixel::BGR8,
    VeskHistogram::BGRA8,
    VeskPixel::Mono10_Packed,
    VeskPixel::Mono12_Packed,
    VeskPixel::BayerRG8,
    VeskPixel::BayerGB10_Packed,
    VeskPixel::BayerBG12,
    VeskPixel::BayerRG16,
    VeskPixel::BayerRBGG8,
    VeskPixel::YUV422_Packed,
    VeskPixel::YUV422_YUYV_Packed,
    VeskPixel::Jpeg,
    VeskPixel::RGBA8,
    VeskPixel::Mono14,
};

// Traps in every build type, unlike assert, which NDEBUG removes.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in { data, size };
    const uint8_t pick = in.take<uint8_t>();
    const VeskGvspPixelType format = pick < sizeof(kFormats) / sizeof(kFormats[0])
        ? kFormats[pick]
        : static_cast<VeskGvspPixelType>(in.take<uint32_t>());
    // Sides up to 1023, so that a conversion buffer stays a few megabytes.
    const unsigned width = in.take<uint16_t>() & 0x3FF;
    const unsigned height = in.take<uint16_t>() & 0x3FF;
    const unsigned rotation = in.take<uint16_t>();
    const int mode = in.take<int8_t>();
    // Bit 1 sets full frame, 2 and 4 the two X range focus flags, 8 the last drawn format, and 16
    // clears the pending range reset in each round.
    const uint8_t flags = in.take<uint8_t>();
    // Braced initialisers are evaluated left to right, so the values come off the input in a fixed
    // order; function arguments would not promise that.
    const int16_t roi[4] = { in.take<int16_t>(), in.take<int16_t>(), in.take<int16_t>(), in.take<int16_t>() };
    const int16_t location[2] = { in.take<int16_t>(), in.take<int16_t>() };
    const int32_t from = in.take<int32_t>(), to = in.take<int32_t>();
    const uint32_t claimed = in.take<uint32_t>();
    // The rest is the frame; a caller never claims more bytes than it hands.
    std::vector<unsigned char> frame(in.data, in.data + in.size);
    const unsigned length = static_cast<unsigned>(frame.size() < claimed ? frame.size() : claimed);

    VeskHistogramIntake intake(1);
    VeskHistogramWorker worker(1, &intake);
    intake.setWorker(&worker);
    intake.setFirstShowPending(false);
    // One step runs before any frame has been pushed, so the worker also meets an empty intake.
    worker.step();
    worker.releaseBusy();
    intake.setViewMode(mode);
    intake.setFullFrame(flags & 1);
    intake.setRoi(QRect(QPoint(roi[0], roi[1]), QPoint(roi[2], roi[3])));
    intake.setLocation(location[0], location[1]);
    intake.setXRangeFocus(flags & 2, flags & 4);
    if (flags & 8)
        intake.setLastDrawnFormat(format);
    bool ok = false;
    QObject::connect(&worker, &VeskHistogramWorker::genrated, [&](bool result) { ok = result; });
    // The second round pushes the same frame into an intake and worker that already hold the first
    // round's state.
    for (int round = 0; round < 2; ++round) {
        intake.setXRangeValues(from, to);
        if (flags & 16)
            intake.clearRangeResetPending();
        intake.pushData(frame.empty() ? nullptr : frame.data(), length, width, height, rotation, format);
        // Cleared because a step may emit nothing, and the first round's result would then count
        // for the second.
        ok = false;
        worker.step();
        worker.releaseBusy();
        const _HISTOGRAM_CHANNEL_SET* set = intake.getDisplayChannels();
        if (!ok || !set)
            continue;
        check(set->width * set->height > 0);
        for (const _HISTOGRAM_CHANNEL& c : set->channels) {
            if (!c.bins)
                continue;
            // Both ends are inclusive, so 0 to 255 means 256 bins. This must hold before the loop
            // below indexes the bins.
            check(c.start <= c.end && c.end - c.start < VeskHistogram::kMaxBins);
            check(c.count >= 0 && unsigned(c.count) <= set->width * set->height);
            // In mode 0 the bins must add up to the channel's count: with a count of 8, the bins
            // sum to 8.
            if (set->mode == 0) {
                int64_t counted = 0;
                for (uint32_t i = 0; i <= c.end - c.start; ++i)
                    counted += c.bins[i];
                check(counted == c.count);
            }
        }
    }
    return 0;
}
