// The histogram worker's computation: grey and colour passes, profiles with
// turned views, statistics, and the frames it refuses.

#include "HistogramRig.h"
#include "LogKeeper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <string>

namespace {

using Frame = std::vector<unsigned char>;
using Set = _HISTOGRAM_CHANNEL_SET;

// Builds a frame of one byte per pixel with no padding between rows, so pixel (x, y) sits at y * w
// + x. The cast comes before the multiplication so that the index is worked out in size_t. A value
// above 255 would lose its upper bits in the narrowing.
Frame mono8(unsigned w, unsigned h, const std::function<int(unsigned x, unsigned y)>& value)
{
    Frame f(size_t(w) * h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            f[size_t(y) * w + x] = static_cast<unsigned char>(value(x, y));
    return f;
}

// Same layout with two bytes per pixel, the low byte first: 60100 is 0xEAC4 and is stored as C4,
// then EA. The Mono12 case uses this helper too, so its 12-bit values sit in the low bits of each
// pair.
Frame mono16(unsigned w, unsigned h, const std::function<int(unsigned x, unsigned y)>& value)
{
    Frame f(size_t(w) * h * 2);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            const int v = value(x, y);
            f[(size_t(y) * w + x) * 2] = static_cast<unsigned char>(v & 0xFF);
            f[(size_t(y) * w + x) * 2 + 1] = static_cast<unsigned char>(v >> 8);
        }
    return f;
}

// The length of the given pixel decides the bytes per pixel, so one helper serves three-byte and
// four-byte formats. Four pixels of { 10, 20, 30, 99 } make 16 bytes.
Frame pixels(unsigned count, std::vector<unsigned char> pixel)
{
    Frame f;
    for (unsigned i = 0; i < count; ++i)
        f.insert(f.end(), pixel.begin(), pixel.end());
    return f;
}

// The set a step computes: mode, X range and the region in frame
// coordinates.
std::function<void(Set&)> region(int mode, uint32_t start, uint32_t end, int x0, int y0, int x1, int y1,
    int location = 0, uint32_t rotation = 0)
{
    // Everything is captured by value because the returned function is kept in a case and runs
    // long after this call has returned. Both corners are inclusive: 0, 0, 7, 3 covers a whole 8
    // by 4 frame. The location is a row in mode 1 and a column in mode 2, counted in frame
    // coordinates.
    return [=](Set& s) {
        s.mode = mode;
        s.rangeStart = start;
        s.rangeEnd = end;
        s.x0 = x0;
        s.y0 = y0;
        s.x1 = x1;
        s.y1 = y1;
        s.profileLocation = location;
        s.locationX = x0;
        s.locationY = y0;
        s.rotation = rotation;
    };
}

struct Stats {
    int32_t min, max;
    float mean, stddev;
    int32_t count;
};

void expectStats(const _HISTOGRAM_CHANNEL& c, const Stats& e)
{
    EXPECT_EQ(e.min, c.min);
    EXPECT_EQ(e.max, c.max);
    EXPECT_FLOAT_EQ(e.mean, c.mean);
    // The expected deviations are typed as rounded decimals, so they get an absolute tolerance,
    // while the means must match to float precision.
    EXPECT_NEAR(e.stddev, c.stddev, 1e-3);
    EXPECT_EQ(e.count, c.count);
}

// One row of the table. The width, height and type are what the worker is told, and need not agree
// with the size of the frame, which is how a short frame is described. A refused case has ok false
// and a null check.
struct WorkerCase {
    std::string name;
    VeskGvspPixelType type;
    unsigned w, h;
    Frame frame;
    std::function<void(Set&)> setup;
    bool ok;
    std::function<void(const HistogramRig&)> check;
};

// Drives the worker alone: the frame goes straight into its input slot, the
// collecting set is written as the intake would have.
bool runDirect(HistogramRig& rig, WorkerCase& c)
{
    rig.start();
    // The seed goes through the rig first, before the collecting set is asked for below. Its 4 by
    // 4 geometry does not matter, as the case overwrites the set.
    Frame seed(16, 0);
    rig.push(seed, 4, 4, VeskPixel::Mono8);
    {
        // The set is shared with the intake, so it is written under the intake's mutex. The inner
        // scope releases it before the push and the step.
        std::lock_guard<std::mutex> lock(rig.intake.mutex());
        Set* s = rig.intake.collectingChannels();
        if (!s)
            return false;
        s->width = c.w;
        s->height = c.h;
        // Runs after the width and height are filled in, so a case may replace them with a
        // geometry that contradicts its frame.
        c.setup(*s);
    }
    // The real byte count goes along with the claimed geometry, so a mismatch between the two
    // reaches the worker unchanged.
    rig.worker.push(c.frame.data(), unsigned(c.frame.size()), c.w, c.h, c.type);
    return rig.step();
}

} // namespace

TEST(HistogramWorker, CaseTable)
{
    LogKeeper log;
    std::vector<WorkerCase> cases;
    // Mono12 over its full range: one bin per value.
    cases.push_back({ "Mono12 full range", VeskPixel::Mono12, 8, 4,
        mono16(8, 4, [](unsigned x, unsigned y) { return int(y * 8 + x) * 128; }),
        region(0, 0, 4095, 0, 0, 7, 3), true, [](const HistogramRig& r) {
            const auto bins = r.bins(0);
            ASSERT_EQ(4096u, bins.size());
            // The 32 pixels carry 0, 128, 256 and so on up to 31 * 128 = 3968, so each one falls
            // into a bin of its own and the tallest bin is 1.
            EXPECT_EQ(32, std::accumulate(bins.begin(), bins.end(), 0));
            EXPECT_EQ(1, bins[3968]);
            EXPECT_EQ(0, bins[3967]) << "empty entries are 0 after the pass";
            // The mean is 15.5 * 128 = 1984. The deviation is that of the whole population, 128 *
            // sqrt((32 * 32 - 1) / 12), about 1181.836.
            expectStats(r.shown().channels[0], { 0, 3968, 1984.0f, 1181.8359f, 32 });
            EXPECT_EQ(1u, r.shown().yMax);
            EXPECT_EQ(VeskPixel::Mono12, r.shown().pixelType);
        } });
    // Every pixel outside the X range: nothing counted, all statistics 0.
    cases.push_back({ "all outside the range", VeskPixel::Mono8, 4, 4,
        mono8(4, 4, [](unsigned, unsigned) { return 200; }), region(0, 0, 100, 0, 0, 3, 3), true,
        [](const HistogramRig& r) {
            expectStats(r.shown().channels[0], { 0, 0, 0.0f, 0.0f, 0 });
            // With a count of 0, dividing the sums would give NaN, so the pass has to handle an
            // empty result separately.
            EXPECT_FALSE(std::isnan(r.shown().channels[0].stddev));
        } });
    // The mean is not truncated.
    cases.push_back({ "values 1 and 2", VeskPixel::Mono8, 2, 1,
        mono8(2, 1, [](unsigned x, unsigned) { return int(x) + 1; }), region(0, 0, 255, 0, 0, 1, 0), true,
        [](const HistogramRig& r) {
            // An integer division would give a mean of 1. The deviation divides by the count of 2
            // and gives 0.5; dividing by count minus one would give about 0.707.
            expectStats(r.shown().channels[0], { 1, 2, 1.5f, 0.5f, 2 });
        } });
    // A half-turned view reads the row from its last column to its first.
    cases.push_back({ "line profile at 180 degrees", VeskPixel::Mono8, 5, 3,
        mono8(5, 3, [](unsigned x, unsigned y) { return int(x * 10 + y); }),
        region(1, 0, 4, 0, 0, 4, 2, 1, 180), true, [](const HistogramRig& r) {
            // Row 1 holds 1, 11, 21, 31, 41 and comes out reversed. The statistics do not depend
            // on the direction: the squared distances from 21 add up to 1000, and the root of 1000
            // / 5 is 14.142.
            EXPECT_EQ((std::vector<int32_t> { 41, 31, 21, 11, 1 }), r.bins(0));
            expectStats(r.shown().channels[0], { 1, 41, 21.0f, 14.142136f, 5 });
        } });
    // A half-turned position is the frame width less one less the column, here 4 - x, and is
    // measured on the whole frame, not on the region. Positions that no pixel of the region
    // reaches read 0.
    cases.push_back({ "line profile of a region at 180 degrees", VeskPixel::Mono8, 5, 3,
        mono8(5, 3, [](unsigned x, unsigned y) { return int(x * 10 + y); }),
        region(1, 0, 4, 1, 0, 2, 2, 2, 180), true, [](const HistogramRig& r) {
            // Columns 2 and 1 at the displayed positions 2 and 3.
            EXPECT_EQ((std::vector<int32_t> { 0, 0, 22, 12, 0 }), r.bins(0));
        } });
    // In a view turned by 90 degrees a column profile runs from the last row to the first: column
    // 1 holds 1 to 41 downwards and is returned as 41 to 1.
    cases.push_back({ "column profile at 90 degrees", VeskPixel::Mono8, 3, 5,
        mono8(3, 5, [](unsigned x, unsigned y) { return int(y * 10 + x); }),
        region(2, 0, 4, 0, 0, 2, 4, 1, 90), true, [](const HistogramRig& r) {
            EXPECT_EQ((std::vector<int32_t> { 41, 31, 21, 11, 1 }), r.bins(0));
        } });
    // At 270 degrees it is the row that is read backwards, so row 1 with 1, 11, 21, 31 gives 31
    // first.
    cases.push_back({ "line profile at 270 degrees", VeskPixel::Mono8, 4, 2,
        mono8(4, 2, [](unsigned x, unsigned y) { return int(x * 10 + y); }),
        region(1, 0, 3, 0, 0, 3, 1, 1, 270), true, [](const HistogramRig& r) {
            EXPECT_EQ((std::vector<int32_t> { 31, 21, 11, 1 }), r.bins(0));
        } });
    // The values lie above 32767, so a sample read as a signed 16-bit number would come out
    // negative here.
    cases.push_back({ "Mono16 line profile", VeskPixel::Mono16, 3, 2,
        mono16(3, 2, [](unsigned x, unsigned y) { return int(60000 + x + y * 100); }),
        region(1, 0, 2, 0, 0, 2, 1, 1), true, [](const HistogramRig& r) {
            EXPECT_EQ((std::vector<int32_t> { 60100, 60101, 60102 }), r.bins(0));
        } });
    // In a profile the X range selects positions, not grey values. Of the rows 0 to 3, rows 1 and
    // 2 remain, with the values 2 and 3, and the first bin belongs to the start of the range.
    cases.push_back({ "column profile outside the X range", VeskPixel::Mono8, 2, 4,
        mono8(2, 4, [](unsigned, unsigned y) { return int(y) + 1; }), region(2, 1, 2, 0, 0, 1, 3, 0), true,
        [](const HistogramRig& r) {
            EXPECT_EQ((std::vector<int32_t> { 2, 3 }), r.bins(0));
            expectStats(r.shown().channels[0], { 2, 3, 2.5f, 0.5f, 2 });
        } });
    // Byte orders of the colour formats.
    cases.push_back({ "BGR8", VeskPixel::BGR8, 3, 2, pixels(6, { 10, 20, 30 }), region(0, 0, 255, 0, 0, 2, 1),
        true, [](const HistogramRig& r) {
            // Channel 0 is red, 1 green and 2 blue whatever the byte order. In BGR8 the third byte
            // is red, so channel 0 shows 30; the RGB8 case below has the same bytes and shows 10.
            expectStats(r.shown().channels[0], { 30, 30, 30.0f, 0.0f, 6 });
            expectStats(r.shown().channels[1], { 20, 20, 20.0f, 0.0f, 6 });
            expectStats(r.shown().channels[2], { 10, 10, 10.0f, 0.0f, 6 });
            EXPECT_EQ(6, r.bins(0)[30]);
            EXPECT_EQ(6u, r.shown().yMax);
        } });
    cases.push_back({ "RGB8", VeskPixel::RGB8, 3, 2, pixels(6, { 10, 20, 30 }), region(0, 0, 255, 0, 0, 2, 1),
        true, [](const HistogramRig& r) {
            expectStats(r.shown().channels[0], { 10, 10, 10.0f, 0.0f, 6 });
            expectStats(r.shown().channels[2], { 30, 30, 30.0f, 0.0f, 6 });
        } });
    // If the fourth byte were not stepped over, 99 or a shifted byte would show up in the
    // statistics. The count of 4 also proves a stride of four bytes.
    cases.push_back({ "BGRA8 skips its fourth byte", VeskHistogram::BGRA8, 2, 2,
        pixels(4, { 10, 20, 30, 99 }), region(0, 0, 255, 0, 0, 1, 1), true, [](const HistogramRig& r) {
            expectStats(r.shown().channels[0], { 30, 30, 30.0f, 0.0f, 4 });
            expectStats(r.shown().channels[1], { 20, 20, 20.0f, 0.0f, 4 });
            expectStats(r.shown().channels[2], { 10, 10, 10.0f, 0.0f, 4 });
        } });
    // The pixels are reversed as units, and the bytes within a pixel keep their meaning: red reads
    // 4, 1 and blue 6, 3.
    cases.push_back({ "RGB8 line profile at 180 degrees", VeskPixel::RGB8, 2, 1, Frame { 1, 2, 3, 4, 5, 6 },
        region(1, 0, 1, 0, 0, 1, 0, 0, 180), true, [](const HistogramRig& r) {
            EXPECT_EQ((std::vector<int32_t> { 4, 1 }), r.bins(0));
            EXPECT_EQ((std::vector<int32_t> { 6, 3 }), r.bins(2));
        } });
    // A profile row or column one past the region, or past the frame, is
    // not read.
    cases.push_back({ "line one past the last row", VeskPixel::Mono8, 4, 3,
        mono8(4, 3, [](unsigned, unsigned) { return 9; }), region(1, 0, 3, 0, 0, 3, 2, 3), true,
        [](const HistogramRig& r) { EXPECT_EQ(0, r.shown().channels[0].count); } });
    cases.push_back({ "column one past the last column", VeskPixel::Mono8, 4, 3,
        mono8(4, 3, [](unsigned, unsigned) { return 9; }), region(2, 0, 2, 0, 0, 3, 2, 4), true,
        [](const HistogramRig& r) { EXPECT_EQ(0, r.shown().channels[0].count); } });
    // Row 2 exists in this frame of three rows but lies below the region, which ends at row 1. The
    // region alone must exclude it.
    cases.push_back({ "line one past the region", VeskPixel::Mono8, 4, 3,
        mono8(4, 3, [](unsigned, unsigned) { return 9; }), region(1, 0, 3, 0, 0, 3, 1, 2), true,
        [](const HistogramRig& r) { EXPECT_EQ(0, r.shown().channels[0].count); } });
    // The opposite of the case above: column 5 is inside the region, but the frame has just two
    // columns, so reading it would leave the row.
    cases.push_back({ "colour column past the frame", VeskPixel::RGB8, 2, 2, pixels(4, { 1, 2, 3 }),
        region(2, 0, 1, 0, 0, 5, 1, 5), true,
        [](const HistogramRig& r) { EXPECT_EQ(0, r.shown().channels[1].count); } });
    cases.push_back({ "region beyond the frame", VeskPixel::Mono8, 4, 4,
        mono8(4, 4, [](unsigned, unsigned) { return 9; }), region(0, 0, 255, 10, 10, 20, 20), true,
        [](const HistogramRig& r) { EXPECT_EQ(0, r.shown().channels[0].count); } });
    // The frame's own geometry counts, not the one of the set.
    cases.push_back({ "geometry of the frame slot", VeskPixel::Mono8, 8, 8,
        mono8(8, 8, [](unsigned, unsigned) { return 5; }),
        [](Set& s) {
            // The setup claims 2 by 2 in the set while the slot holds 8 by 8. All 64 pixels must
            // be counted, and the shown set must carry the width of the frame.
            region(0, 0, 255, 0, 0, 7, 7)(s);
            s.width = 2;
            s.height = 2;
        },
        true,
        [](const HistogramRig& r) {
            EXPECT_EQ(64, r.shown().channels[0].count);
            EXPECT_EQ(8u, r.shown().width);
        } });
    // Refused.
    cases.push_back({ "frame shorter than its geometry", VeskPixel::Mono16, 4, 4, Frame(31, 1),
        region(0, 0, 65535, 0, 0, 3, 3), false, nullptr });
    cases.push_back({ "format neither computed nor converted", 0x02200016, 2, 2, Frame(16, 1),
        region(0, 0, 255, 0, 0, 1, 1), false, nullptr });
    // The start must lie below the end: 7 to 7 is refused, although it could be read as a range of
    // one value.
    cases.push_back({ "empty X range", VeskPixel::Mono8, 2, 2, Frame(4, 1), region(0, 7, 7, 0, 0, 1, 1),
        false, nullptr });
    cases.push_back({ "unknown mode", VeskPixel::Mono8, 2, 2, Frame(4, 1), region(5, 0, 255, 0, 0, 1, 1),
        false, nullptr });

    for (WorkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own rig, so no set or busy state carries over. The log is cleared as
        // well, so that a line found below comes from this case.
        HistogramRig rig;
        LogKeeper::clear();
        EXPECT_EQ(c.ok, runDirect(rig, c));
        if (c.ok && c.check)
            c.check(rig);
        // The message prints the type in decimal: 0x02200016 is 35651606.
        if (c.type == 0x02200016) {
            EXPECT_TRUE(LogKeeper::lines().contains("VeskGvspPixelType:35651606 is not supported."))
                << LogKeeper::lines().join('\n').toStdString();
        }
    }
}

TEST(HistogramWorker, AStepWithoutANewFrameKeepsItsLastResult)
{
    HistogramRig rig;
    rig.start();
    Frame first = mono8(4, 2, [](unsigned, unsigned) { return 10; });
    Frame second = mono8(4, 2, [](unsigned, unsigned) { return 20; });
    rig.push(first, 4, 2, VeskPixel::Mono8);
    ASSERT_TRUE(rig.step());
    EXPECT_EQ(10, rig.shown().channels[0].min);
    rig.push(second, 4, 2, VeskPixel::Mono8);
    ASSERT_TRUE(rig.step());
    EXPECT_EQ(20, rig.shown().channels[0].min);
    // The pointer is kept as well as the values, since exchanging the two sets would bring back
    // the result before, with a minimum of 10.
    const _HISTOGRAM_CHANNEL_SET* shown = rig.intake.getDisplayChannels();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(rig.step()) << "nothing new to compute";
        EXPECT_EQ(shown, rig.intake.getDisplayChannels());
        EXPECT_EQ(20, rig.shown().channels[0].min) << "not the frame before";
        EXPECT_EQ(8, rig.shown().channels[0].count);
    }
    // Nor does a frame the worker refuses.
    Frame shortFrame(7, 30);
    // Seven bytes are one short of 4 by 2. The push goes straight to the worker, past the intake.
    rig.worker.push(shortFrame.data(), unsigned(shortFrame.size()), 4, 2, VeskPixel::Mono8);
    EXPECT_FALSE(rig.step());
    Frame unknown(8, 30);
    rig.worker.push(unknown.data(), unsigned(unknown.size()), 4, 2, VeskPixel::RGBA8);
    EXPECT_FALSE(rig.step());
    EXPECT_EQ(shown, rig.intake.getDisplayChannels());
    EXPECT_EQ(20, rig.shown().channels[0].min);
}

TEST(HistogramWorker, NoStepComputesWhileTheWindowHoldsTheResult)
{
    HistogramRig rig;
    rig.start();
    Frame first = mono8(2, 2, [](unsigned, unsigned) { return 1; });
    rig.push(first, 2, 2, VeskPixel::Mono8);
    // Calls the worker's own step, which leaves it busy until releaseBusy is called.
    rig.worker.step();
    ASSERT_EQ(1, rig.results);
    ASSERT_TRUE(rig.worker.IsBusy());
    // Frames keep coming while the window draws: none is taken, no step runs.
    Frame later = mono8(2, 2, [](unsigned, unsigned) { return 2; });
    rig.push(later, 2, 2, VeskPixel::Mono8);
    rig.worker.step();
    rig.worker.step();
    EXPECT_EQ(1, rig.results);
    EXPECT_EQ(1, rig.shown().channels[0].min);
    rig.worker.releaseBusy();
    EXPECT_FALSE(rig.step()) << "the frames of the busy time were not taken";
    // The release does not bring back the frame pushed meanwhile, so it takes a new push to get a
    // result of 2.
    rig.push(later, 2, 2, VeskPixel::Mono8);
    EXPECT_TRUE(rig.step());
    EXPECT_EQ(2, rig.shown().channels[0].min);
}

// The window answers every genrated with one release, in the order they
// were sent. An empty pass's late answer must not free the worker while the
// window has yet to read a newer result: the set it reads is the one that
// result was computed into.
TEST(HistogramWorker, AnEmptyPassesLateReleaseLeavesANewerResultAlone)
{
    VeskHistogramIntake intake(7);
    VeskHistogramWorker worker(7, &intake);
    intake.setWorker(&worker);
    // What one signal carried, with the minimum that was on display when it was sent, or -1 for an
    // empty pass.
    struct Sent {
        bool ok;
        int min;
    };
    std::vector<Sent> queued;
    // The connection has no receiver object, so the lambda runs inside step() and notes the
    // minimum before the worker can go on.
    QObject::connect(&worker, &VeskHistogramWorker::genrated, [&](bool ok) {
        queued.push_back({ ok, ok ? intake.getDisplayChannels()->channels[0].min : -1 });
    });
    int checked = 0;
    // Plays the window handling its oldest queued signal. A good result is read before the
    // release, and must still be the one that was announced. The release follows for an empty pass
    // too.
    auto answerOldest = [&] {
        ASSERT_FALSE(queued.empty());
        const Sent sent = queued.front();
        queued.erase(queued.begin());
        if (sent.ok) {
            EXPECT_EQ(sent.min, intake.getDisplayChannels()->channels[0].min)
                << "the worker computed into the set the window was yet to read";
            ++checked;
        }
        worker.releaseBusy();
    };
    intake.setFirstShowPending(false);
    worker.step(); // no frame yet: an empty pass
    Frame one = mono8(2, 2, [](unsigned, unsigned) { return 1; });
    Frame two = mono8(2, 2, [](unsigned, unsigned) { return 2; });
    Frame three = mono8(2, 2, [](unsigned, unsigned) { return 3; });
    intake.pushData(one.data(), unsigned(one.size()), 2, 2, 0, VeskPixel::Mono8);
    worker.step();
    // At this point the queue holds the empty pass and the result of frame one, still unread.
    // Releasing here must not let the next step write over that result.
    answerOldest(); // the empty pass's answer, late
    intake.pushData(two.data(), unsigned(two.size()), 2, 2, 0, VeskPixel::Mono8);
    worker.step();
    // Each round answers one signal and then offers another frame, so a result that is still
    // queued is put at risk again. The bound keeps the loop finite, as each step may add to the
    // queue.
    for (int round = 0; round < 3 && !queued.empty(); ++round) {
        answerOldest();
        intake.pushData(three.data(), unsigned(three.size()), 2, 2, 0, VeskPixel::Mono8);
        worker.step();
    }
    // Without this the test could pass having compared nothing, if only empty passes had been
    // answered.
    EXPECT_GE(checked, 1);
}

TEST(HistogramWorker, WithoutItsToolOrBeforeAnyFrameAStepFails)
{
    VeskHistogramWorker alone(1, nullptr);
    int failed = 0;
    // Counts the failures alone; a step without an intake must still send its signal, once.
    QObject::connect(&alone, &VeskHistogramWorker::genrated, [&](bool ok) { failed += ok ? 0 : 1; });
    alone.step();
    EXPECT_EQ(1, failed);
    EXPECT_TRUE(alone.isHadStartWork());
    alone.stopWork();
    EXPECT_FALSE(alone.isHadStartWork());

    HistogramRig rig;
    rig.intake.setFirstShowPending(false);
    EXPECT_FALSE(rig.step());
    EXPECT_EQ(1, rig.results);
    EXPECT_EQ(nullptr, rig.intake.getDisplayChannels());
}

TEST(HistogramWorker, StandardDeviationsTurnEmptyEntriesIntoZero)
{
    _HISTOGRAM_CHANNEL c;
    ASSERT_TRUE(c.binBuffer.Reserve(4 * sizeof(int32_t)));
    c.bins = reinterpret_cast<int32_t*>(c.binBuffer.data());
    c.capacity = 4;
    c.start = 10;
    // The range 10 to 13 is inclusive and needs four entries, the same as the capacity.
    c.end = 13;
    // Histogram: values 10 twice and 12 once.
    const int32_t hist[4] = { 2, -1, 1, -1 };
    std::copy(hist, hist + 4, c.bins);
    // The sum is 2 * 10 + 12 = 32 over 3 pixels, a mean of 10.667. The entries are weights of the
    // values 10 to 13, and -1 marks one that was not hit; the call rewrites it to 0 in place.
    c.sum = 32;
    c.count = 3;
    EXPECT_NEAR(std::sqrt((2 * std::pow(10 - 32.0 / 3, 2) + std::pow(12 - 32.0 / 3, 2)) / 3),
        VeskHistogramWorker::stdev1(&c), 1e-5);
    EXPECT_EQ((std::vector<int32_t> { 2, 0, 1, 0 }), std::vector<int32_t>(c.bins, c.bins + 4));
    // Profile: entries 4 and 8 written.
    const int32_t prof[4] = { 4, -1, 8, -1 };
    std::copy(prof, prof + 4, c.bins);
    // Here the entries are the values themselves: the mean is 12 / 2 = 6, and 4 and 8 both lie 2
    // away from it. Counting the two entries of -1 would change both numbers.
    c.sum = 12;
    c.count = 2;
    EXPECT_FLOAT_EQ(2.0f, VeskHistogramWorker::stdev2(&c));
    EXPECT_EQ((std::vector<int32_t> { 4, 0, 8, 0 }), std::vector<int32_t>(c.bins, c.bins + 4));
    // A count of 0 must give 0 and not a division by zero.
    c.count = 0;
    EXPECT_EQ(0.0f, VeskHistogramWorker::stdev2(&c));
}
