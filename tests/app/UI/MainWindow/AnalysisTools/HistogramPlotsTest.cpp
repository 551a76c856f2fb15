// The histogram tool's plot and tracker, and the flat-field tool's column
// profile, offscreen: tracker texts at step values, the scale engines, curve
// rows, and column means computed off the GUI thread and applied on it.
#include <CurveTracker.h>
#include <CustomPixelPlot.h>
#include <HistogramPlot.h>

#include <LogKeeper.h>

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>

#include <QApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using Samples = std::vector<std::pair<double, double>>;

// One curve's input: the row it belongs to, which also decides the name shown in the tracker, and
// its samples as x and y pairs.
struct CurveSpec {
    int row;
    Samples samples;
};

// Fills a row, which GetPlotCurve makes if it does not exist yet. The row must be a valid one,
// since the returned pointer is used without a check for null.
QwtPlotCurve* feed(HistogramPlot& plot, const CurveSpec& spec)
{
    QwtPlotCurve* curve = plot.GetPlotCurve(spec.row);
    QVector<double> x, y;
    for (const auto& s : spec.samples) {
        x.append(s.first);
        y.append(s.second);
    }
    curve->setSamples(x, y);
    return curve;
}

// Exposes the picker's text for a position in plot coordinates.
class Tracker : public CurveTracker {
public:
    using CurveTracker::CurveTracker;
    using CurveTracker::trackerTextF;
};

// One reading of the tracker: the curves to feed, the mouse position, and the x and text expected
// back.
struct TrackerCase {
    const char* name;
    std::vector<CurveSpec> curves;
    // In plot coordinates, not pixels, so it may be fractional or lie outside the samples.
    double mouseX;
    // The position after rounding to a whole number and limiting to the range of the samples; 0
    // when there are no samples.
    int trackedX;
    // The full text with one line per readable curve; empty when no curve can be read, in which
    // case the x line is missing too.
    const char* text;
};

// Values repeat every 1000 samples, so the expected reading follows from the index: 40000 gives 0
// and 65535 gives 535.
Samples ramp(int n)
{
    Samples s;
    for (int i = 0; i < n; ++i)
        s.push_back({ double(i), double(i % 1000) });
    return s;
}

// A curve holds each value until its next sample: with samples at 10 and 20, the mouse at 15.2 is
// tracked as 15 and reads the 5 given at 10. A curve whose samples all share one x gives no line,
// yet that x still counts for the tracked position, as the case with a single grey sample shows.
const TrackerCase kTrackerCases[] = {
    { "StepValueBetweenCounts", { { 0, { { 10, 5 }, { 20, 7 } } } }, 15.2, 15, "Axis X:15\nGrey:5" },
    { "GreyAndRedLines", { { 0, { { 10, 5 }, { 20, 7 } } }, { 1, { { 10, 1 }, { 20, 2 } } } }, 14.6, 15,
        "Axis X:15\nGrey:5\nRed:1" },
    { "LeftOfAllSamplesTakesTheFirstX", { { 0, { { 10, 5 }, { 20, 7 } } } }, -40, 10, "Axis X:10\nGrey:5" },
    { "RightOfAllSamplesTakesTheLastX", { { 0, { { 10, 5 }, { 20, 7 } } } }, 900, 20, "Axis X:20\nGrey:7" },
    { "HalfRoundsUp", { { 0, { { 10, 5 }, { 11, 6 }, { 20, 7 } } } }, 10.5, 11, "Axis X:11\nGrey:6" },
    { "ASingleSampleGivesNoLine", { { 0, { { 12, 3 } } }, { 3, { { 10, 1 }, { 20, 9 } } } }, 12, 12,
        "Axis X:12\nBlue:1" },
    { "OnlySingleSamples", { { 0, { { 12, 3 } } } }, 12, 12, "" },
    { "NoSamples", { { 0, {} }, { 1, {} } }, 300, 0, "" },
    { "AllSamplesAtOneX", { { 0, { { 5, 1 }, { 5, 2 } } } }, 5, 5, "" },
    { "YUVNames",
        { { 4, { { 0, 1 }, { 9, 2 } } }, { 5, { { 0, 3 }, { 9, 4 } } }, { 6, { { 0, 5 }, { 9, 6 } } } }, 3, 3,
        "Axis X:3\nY:1\nU:3\nV:5" },
    { "Full16BitHistogram", { { 0, ramp(65536) } }, 40000.4, 40000, "Axis X:40000\nGrey:0" },
    { "Full16BitLastSample", { { 0, ramp(65536) } }, 70000, 65535, "Axis X:65535\nGrey:535" },
};

class TrackerText : public ::testing::TestWithParam<TrackerCase> { };

TEST_P(TrackerText, NamesTheTrackedXAndEachCurvesStepValue)
{
    const TrackerCase& c = GetParam();
    HistogramPlot plot;
    // Declared after the plot, so it is destroyed first and leaves the canvas before the plot
    // deletes the canvas's children.
    Tracker tracker(plot.canvas());
    tracker.SetTipPrefix(QStringLiteral("Axis X"));
    plot.setTracker(&tracker);
    for (const CurveSpec& spec : c.curves)
        feed(plot, spec);
    const QwtText text = tracker.trackerTextF(QPointF(c.mouseX, 0));
    EXPECT_EQ(tracker.trackedX(), c.trackedX);
    EXPECT_EQ(text.text().toStdString(), std::string(c.text));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TrackerText, ::testing::ValuesIn(kTrackerCases),
    [](const ::testing::TestParamInfo<TrackerCase>& i) { return std::string(i.param.name); });

TEST(TrackerText, DetachedCurvesAreNotRead)
{
    HistogramPlot plot;
    Tracker tracker(plot.canvas());
    tracker.SetTipPrefix(QStringLiteral("X"));
    // Detaching keeps the curve's samples, so a missing grey line proves that the tracker looks at
    // the attachment and not just at the data.
    feed(plot, { 0, { { 0, 1 }, { 10, 2 } } })->detach();
    // Asking for row 2 also makes row 1, which stays empty and so adds no line to the text.
    feed(plot, { 2, { { 0, 4 }, { 10, 5 } } });
    EXPECT_EQ(tracker.trackerTextF(QPointF(3, 0)).text(), QStringLiteral("X:3\nGreen:4"));
}

TEST(CurveInfoAt, StaysInsideTheSeries)
{
    HistogramPlot plot;
    QwtPlotCurve* curve = feed(plot, { 0, { { 10, 5 }, { 20, 7 } } });
    // Both ends of the series count as inside: 10 and 20 give a value, 9 and 21 do not. The
    // extreme integers check that the range test itself holds at the limits of int.
    struct {
        int x;
        const char* text;
    } cases[]
        = { { 9, "" }, { 10, "5" }, { 19, "5" }, { 20, "7" }, { 21, "" }, { INT_MIN, "" }, { INT_MAX, "" } };
    for (const auto& c : cases)
        EXPECT_EQ(CurveTracker::curveInfoAt(curve, c.x).toStdString(), std::string(c.text)) << c.x;
    EXPECT_TRUE(CurveTracker::curveInfoAt(nullptr, 10).isEmpty());
    // Unsorted samples: no reading outside the series either.
    curve->setSamples(QVector<double> { 20, 10, 15 }, QVector<double> { 1, 2, 3 });
    // What an unsorted series reads within its range is left open; these calls need only return.
    for (int x = 5; x <= 25; ++x)
        (void)CurveTracker::curveInfoAt(curve, x);
    EXPECT_EQ(CurveTracker::curveInfoAt(curve, 1234567).toStdString(), "");
}

TEST(HistogramPlotScale, SwitchesEnginesOnlyOnChange)
{
    HistogramPlot plot;
    EXPECT_FALSE(plot.isLogScale());
    plot.SetLogScaleEngine(true);
    // Kept to compare by address: a second request for the same scale must leave this engine in
    // place, because setting a new one would discard the current one.
    const QwtScaleEngine* log = plot.axisScaleEngine(QwtPlot::yLeft);
    EXPECT_TRUE(plot.isLogScale());
    plot.SetLogScaleEngine(true);
    EXPECT_EQ(plot.axisScaleEngine(QwtPlot::yLeft), log) << "a second engine was made";
    EXPECT_NE(dynamic_cast<const QwtLogScaleEngine*>(log), nullptr);
    EXPECT_DOUBLE_EQ(log->base(), 10.0);
    plot.SetLogScaleEngine(false);
    // From here on the old pointer must not be used, since the plot owns its engines and deletes
    // the one it replaces.
    const QwtScaleEngine* linear = plot.axisScaleEngine(QwtPlot::yLeft);
    EXPECT_FALSE(plot.isLogScale());
    EXPECT_NE(dynamic_cast<const QwtLinearScaleEngine*>(linear), nullptr);
    plot.SetLogScaleEngine(false);
    EXPECT_EQ(plot.axisScaleEngine(QwtPlot::yLeft), linear);
    // Zero counts on the logarithmic axis draw without a fault.
    plot.SetLogScaleEngine(true);
    // Zero has no logarithm, so two of the three samples cannot be placed on this axis as they
    // are.
    feed(plot, { 0, { { 0, 0 }, { 1, 0 }, { 2, 100 } } });
    plot.resize(400, 300);
    plot.replot();
    // Grabbing forces a real paint, which is where such samples would cause trouble.
    EXPECT_FALSE(plot.grab().isNull());
}

TEST(HistogramPlotCurves, RowsAreMadeOnFirstUseAndTitledByNumber)
{
    // Has to exist before the call whose log line is looked for.
    LogKeeper log;
    HistogramPlot plot;
    EXPECT_EQ(plot.GetPlotCurve(-1), nullptr);
    EXPECT_TRUE(LogKeeper::lines().join('\n').contains(QStringLiteral("index out of bounds: -1")))
        << LogKeeper::lines().join('\n').toStdString();
    // Asking for row 3 fills the gap below it as well, hence four curves and not one. Rows are
    // therefore always contiguous from 0.
    QwtPlotCurve* three = plot.GetPlotCurve(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(plot.curveCount(), 4);
    for (int k = 0; k < 4; ++k) {
        QwtPlotCurve* c = plot.GetPlotCurve(k);
        EXPECT_EQ(c->title().text(), QString::number(k));
        EXPECT_EQ(c->plot(), &plot);
        EXPECT_EQ(c->pen().style(), Qt::NoPen);
        EXPECT_TRUE(c->testRenderHint(QwtPlotItem::RenderAntialiased));
    }
    // A second request returns the same curve, so pointers held by callers stay valid as rows are
    // added.
    EXPECT_EQ(plot.GetPlotCurve(3), three);
    EXPECT_EQ(plot.curveCount(), 4);
    // The first row past the end: it gives null and must not create the rows below it on the way.
    EXPECT_EQ(plot.GetPlotCurve(HistogramPlot::kMaxCurves), nullptr);
    EXPECT_EQ(plot.curveCount(), 4);
}

// ---- Column profile ------------------------------------------------------

// The per-pixel reference: QImage::pixel for every pixel, as the plain
// reading of each column does.
CustomPixelPlot::ColumnMeans reference(const QImage& image)
{
    CustomPixelPlot::ColumnMeans m;
    m.width = image.width();
    // isGrayscale looks at the colours and not just at the format, so an RGB32 image with equal
    // channels counts as grey.
    m.grey = image.isGrayscale();
    const int w = image.width(), h = image.height();
    // A grey image uses the first series only; the other two stay empty, and the comparison
    // expects the same of the computed result.
    for (int c = 0; c < (m.grey ? 1 : 3); ++c)
        m.values[c].fill(0.0, w);
    for (int x = 0; x < w; ++x) {
        m.x.append(x);
        // Whole-number sums keep the result exact up to the single division at the end, which is
        // why the test can compare the means without a tolerance.
        int64_t s[3] = {};
        for (int y = 0; y < h; ++y) {
            const QRgb p = image.pixel(x, y);
            if (m.grey) {
                // The weights add up to 32, so the shift by 5 divides them out again: a pixel of
                // 100, 100, 100 gives 3200 >> 5 = 100. The rounding down happens per pixel, before
                // the sum.
                s[0] += (qRed(p) * 11 + qGreen(p) * 16 + qBlue(p) * 5) >> 5;
            } else {
                s[0] += qRed(p);
                s[1] += qGreen(p);
                s[2] += qBlue(p);
            }
        }
        // Divides by the height, so the image must have at least one row.
        for (int c = 0; c < (m.grey ? 1 : 3); ++c)
            m.values[c][x] = double(s[c]) / h;
    }
    return m;
}

// Paints in ARGB32 and converts at the end. Whatever the conversion loses is lost for the
// reference and for the tested code alike, as both read the converted image.
QImage patterned(QImage::Format format, int w, int h, bool grey)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Wraps within a byte, so neighbouring columns and rows differ: x = 7, y = 1 gives 259
            // + 11 = 270, which becomes 14.
            const int v = (x * 37 + y * 11) & 0xFF;
            image.setPixel(
                x, y, grey ? qRgba(v, v, v, 255) : qRgba(v, (v * 3) & 0xFF, 255 - v, (x * 7) & 0xFF));
        }
    return image.convertToFormat(format);
}

struct FormatCase {
    const char* name;
    QImage::Format format;
    bool grey;
};

// The flag selects a grey or a coloured pattern before the conversion. RGB32 appears with both, so
// that the choice between one series and three is tested within one format.
const FormatCase kFormats[] = {
    { "Grayscale8", QImage::Format_Grayscale8, true },
    { "Indexed8Grey", QImage::Format_Indexed8, true },
    { "RGB32Grey", QImage::Format_RGB32, true },
    { "RGB32", QImage::Format_RGB32, false },
    { "ARGB32", QImage::Format_ARGB32, false },
    { "ARGB32Premultiplied", QImage::Format_ARGB32_Premultiplied, false },
    { "RGB888", QImage::Format_RGB888, false },
    { "RGB16", QImage::Format_RGB16, false },
    { "Mono", QImage::Format_Mono, true },
    { "RGBA64", QImage::Format_RGBA64, false },
};

class ColumnMeansByFormat : public ::testing::TestWithParam<FormatCase> { };

TEST_P(ColumnMeansByFormat, EqualThePerPixelResults)
{
    const FormatCase& c = GetParam();
    // The odd width makes some formats pad their rows: 37 grey bytes take 40 and 111 RGB888 bytes
    // take 112. Code that took the width for the row length would read shifted pixels.
    const QImage image = patterned(c.format, 37, 23, c.grey);
    // Makes sure that the conversion really gave the format under test.
    ASSERT_EQ(image.format(), c.format);
    const CustomPixelPlot::ColumnMeans want = reference(image);
    std::atomic<bool> stop { false };
    CustomPixelPlot::ColumnMeans got;
    ASSERT_TRUE(CustomPixelPlot::ComputeColumnMeans(image, stop, got));
    EXPECT_EQ(got.grey, want.grey);
    EXPECT_EQ(got.x, want.x);
    // Goes over all three series even for grey images, so a colour series filled by mistake is
    // noticed.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(got.values[k], want.values[k]) << k;
}

INSTANTIATE_TEST_SUITE_P(Formats, ColumnMeansByFormat, ::testing::ValuesIn(kFormats),
    [](const ::testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

std::vector<QPointF> pointsOf(const QwtPlotCurve* c)
{
    std::vector<QPointF> p;
    for (size_t i = 0; i < c->dataSize(); ++i)
        p.push_back(c->sample(i));
    return p;
}

// A curve's plot is null once it is detached, so this tells whether it would be drawn.
bool attached(const QwtPlotCurve* c)
{
    return c->plot() != nullptr;
}

TEST(PixelPlot, FourGreyColumnsGiveTheirValuesOverAnAxisOfTheWidth)
{
    CustomPixelPlot plot;
    QImage image(4, 3, QImage::Format_Grayscale8);
    // Each row holds the same values, so the column means are exactly 10, 20, 30 and 40.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.scanLine(y)[x] = uchar(10 * (x + 1));
    ASSERT_TRUE(plot.ReadImagePixel(image));
    EXPECT_TRUE(attached(plot.grayCurve()));
    EXPECT_FALSE(attached(plot.redCurve()));
    const std::vector<QPointF> want { { 0, 10 }, { 1, 20 }, { 2, 30 }, { 3, 40 } };
    EXPECT_EQ(pointsOf(plot.grayCurve()), want);
    // The axis ends at the width, 4, and not at the last column, 3.
    const QwtScaleDiv& axis = plot.axisScaleDiv(QwtPlot::xBottom);
    EXPECT_DOUBLE_EQ(axis.lowerBound(), 0.0);
    EXPECT_DOUBLE_EQ(axis.upperBound(), 4.0);
    // The value axis reaches beyond both ends of the 8-bit range 0 to 255, so curves at the
    // extremes do not lie on the frame.
    EXPECT_DOUBLE_EQ(plot.axisScaleDiv(QwtPlot::yLeft).lowerBound(), -50.0);
    EXPECT_DOUBLE_EQ(plot.axisScaleDiv(QwtPlot::yLeft).upperBound(), 300.0);
    EXPECT_EQ(plot.grid()->plot(), &plot);
}

TEST(PixelPlot, APureRedPixelAddsToRedOnlyAndReplacesTheGreyCurve)
{
    CustomPixelPlot plot;
    QImage grey(2, 2, QImage::Format_Grayscale8);
    grey.fill(100);
    // Attaches the grey curve first, so that the colour read has something to replace.
    ASSERT_TRUE(plot.ReadImagePixel(grey));
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    // One red pixel in a column of two: the mean is 255 / 2 = 127.5, which also shows that
    // fractions are kept.
    image.setPixel(1, 0, qRgb(255, 0, 0));
    ASSERT_TRUE(plot.ReadImagePixel(image));
    EXPECT_FALSE(attached(plot.grayCurve()));
    ASSERT_TRUE(attached(plot.redCurve()) && attached(plot.greenCurve()) && attached(plot.blueCurve()));
    EXPECT_EQ(pointsOf(plot.redCurve()), (std::vector<QPointF> { { 0, 0 }, { 1, 127.5 } }));
    EXPECT_EQ(pointsOf(plot.greenCurve()), (std::vector<QPointF> { { 0, 0 }, { 1, 0 } }));
    EXPECT_EQ(pointsOf(plot.blueCurve()), (std::vector<QPointF> { { 0, 0 }, { 1, 0 } }));
    EXPECT_EQ(plot.grid()->plot(), &plot);
}

TEST(PixelPlot, EmptyImagesLogAndLeaveNoCurve)
{
    // A null image and an image with rows but no columns both have width 0 and must log the same
    // line.
    struct {
        QImage image;
        const char* line;
    } cases[] = { { QImage(), "The width of the image is 0." },
        { QImage(0, 5, QImage::Format_RGB32), "The width of the image is 0." } };
    for (auto& c : cases) {
        LogKeeper log;
        CustomPixelPlot plot;
        QImage grey(2, 2, QImage::Format_Grayscale8);
        grey.fill(1);
        // A good read first, so the check below proves that a failed read removes the old curve.
        ASSERT_TRUE(plot.ReadImagePixel(grey));
        EXPECT_FALSE(plot.ReadImagePixel(c.image));
        EXPECT_FALSE(attached(plot.grayCurve()));
        EXPECT_TRUE(LogKeeper::lines().join('\n').contains(QString::fromLatin1(c.line)));
    }
}

TEST(PixelPlot, AReadOnAnotherThreadIsAppliedOnTheGuiThread)
{
    CustomPixelPlot plot;
    const QImage image = patterned(QImage::Format_RGB32, 64, 40, false);
    const CustomPixelPlot::ColumnMeans want = reference(image);
    // A plain bool is enough, because it is read only after join, which orders the thread's write
    // before it.
    bool result = false;
    std::thread job([&] { result = plot.ReadImagePixel(image); });
    job.join();
    // True means that the means were computed, not that the plot already shows them.
    EXPECT_TRUE(result);
    // Nothing reaches the plot until the GUI thread runs its queue.
    EXPECT_EQ(plot.redCurve()->dataSize(), 0u);
    QApplication::processEvents();
    ASSERT_TRUE(attached(plot.redCurve()));
    ASSERT_EQ(plot.redCurve()->dataSize(), 64u);
    for (int x = 0; x < 64; ++x) {
        EXPECT_EQ(plot.redCurve()->sample(size_t(x)), QPointF(x, want.values[0][x]));
        EXPECT_EQ(plot.blueCurve()->sample(size_t(x)), QPointF(x, want.values[2][x]));
    }
    EXPECT_DOUBLE_EQ(plot.axisScaleDiv(QwtPlot::xBottom).upperBound(), 64.0);
}

TEST(PixelPlot, TheStopFlagEndsTheReadAtARowAndLeavesThePlotEmpty)
{
    CustomPixelPlot plot;
    QImage grey(3, 3, QImage::Format_Grayscale8);
    grey.fill(7);
    ASSERT_TRUE(plot.ReadImagePixel(grey));
    // The flag stays set until it is cleared, so a later read fails as well unless
    // SetStopRead(false) comes first.
    plot.SetStopRead(true);
    EXPECT_FALSE(plot.ReadImagePixel(patterned(QImage::Format_RGB32, 8, 8, false)));
    // A stopped read does not fall back to the earlier picture: the grey curve from the read
    // before it is gone too.
    EXPECT_FALSE(attached(plot.grayCurve()));
    EXPECT_FALSE(attached(plot.redCurve()));
    plot.SetStopRead(false);
    EXPECT_TRUE(plot.ReadImagePixel(grey));

    // Set while a large image is read on another thread: the read ends
    // within a row and nothing is applied.
    const QImage big = patterned(QImage::Format_Grayscale8, 4096, 2048, true);
    // Starts as true, so a false can only come from the read itself.
    std::atomic<bool> result { true };
    std::atomic<bool> started { false };
    std::thread job([&] {
        started = true;
        result = plot.ReadImagePixel(big);
    });
    // Waits until the thread runs, so that the flag is more likely to arrive during the read than
    // before it.
    while (!started)
        std::this_thread::yield();
    plot.SetStopRead(true);
    job.join();
    // Runs the queue, so that a result posted in spite of the stop would show up in the check
    // below.
    QApplication::processEvents();
    // The read may finish before the flag is seen, and then its curve is rightly attached. The
    // check therefore applies only when the read was stopped.
    if (!result) {
        EXPECT_FALSE(attached(plot.grayCurve()));
    }
    // The flag itself is tested per row.
    std::atomic<bool> stop { true };
    CustomPixelPlot::ColumnMeans means;
    // With the flag set beforehand the outcome no longer depends on timing: the computation must
    // fail and hand back no means.
    EXPECT_FALSE(CustomPixelPlot::ComputeColumnMeans(big, stop, means));
    EXPECT_TRUE(means.values[0].isEmpty());
}

} // namespace
