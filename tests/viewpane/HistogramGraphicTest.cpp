#include <viewpane/QHistogramGraphic.h>

#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

const QRgb kSentinel = qRgb(0, 0, 255);
const QRgb kBackground = qRgb(0x43, 0x46, 0x4F);
const QRgb kAxis = qRgb(0x6C, 0x71, 0x80);

// A child of a plain holder, so that render() paints only what the widget
// itself draws over the sentinel.
class Histogram : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_holder = std::make_unique<QWidget>();
        m_graphic = new QHistogramGraphic(m_holder.get());
        m_graphic->resize(300, 120);
    }

    QImage render() const
    {
        QImage image(m_graphic->size(), QImage::Format_ARGB32);
        image.fill(kSentinel);
        m_graphic->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // Quick style 1 over 0..255 with a few non-negative counts.
    void rangeStyle(int validMin, int validMax)
    {
        m_graphic->SetQuickStyle(QHistogramGraphic::HISTOGRAM_STYLESHEET_RANGE);
        m_graphic->SetDisplayRange(0, 255);
        m_graphic->SetValidRange(validMin, validMax);
        for (int k = 100; k < 110; ++k)
            m_graphic->AddValue(k, 40 + k);
    }

    void press(int x, int y) { send(QEvent::MouseButtonPress, x, y, Qt::LeftButton); }
    void move(int x, int y) { send(QEvent::MouseMove, x, y, Qt::NoButton); }
    void release(int x, int y) { send(QEvent::MouseButtonRelease, x, y, Qt::LeftButton); }

    void send(QEvent::Type type, int x, int y, Qt::MouseButton button)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(x, y), button, held, Qt::NoModifier);
        QApplication::sendEvent(m_graphic, &event);
    }

    std::unique_ptr<QWidget> m_holder;
    QHistogramGraphic* m_graphic = nullptr;
};

bool bright(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) > 180 && qBlue(c) > 180;
}

bool green(QRgb c)
{
    return qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 60;
}

TEST_F(Histogram, NewWidgetPaintsNothing)
{
    m_graphic->SetDisplayRange(0, 255);
    m_graphic->SetValidRange(0, 255);
    for (int k = 0; k < 256; ++k)
        m_graphic->AddValue(k, k);
    const QImage image = render();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), kSentinel) << x << "," << y;
}

TEST_F(Histogram, RangeStyleGeometry)
{
    rangeStyle(200, 220);
    const QImage image = render();
    const QRgb plot = image.pixel(30, 30);
    EXPECT_NE(plot, kBackground);

    // P = U = (9, 12, 290, 102): probe each edge from both sides at a spot
    // free of bars, strip and labels.
    struct Probe {
        int x, y;
        bool inside;
    };
    const Probe probes[] = {
        { 8, 30, false },
        { 9, 30, true },
        { 290, 30, true },
        { 291, 30, false },
        { 30, 11, false },
        { 30, 12, true },
        { 30, 102, true },
        { 30, 103, false },
    };
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixel(p.x, p.y), p.inside ? plot : kBackground) << p.x << "," << p.y;

    // The axis band: rows 92..101 of U.
    EXPECT_NE(image.pixel(30, 91), kAxis);
    EXPECT_EQ(image.pixel(30, 92), kAxis);
    EXPECT_EQ(image.pixel(30, 101), kAxis);
    EXPECT_EQ(image.pixel(30, 102), plot);

    // The valid strip runs from x(200) = 229 to x(221) - 1 = 251 over the band.
    EXPECT_TRUE(green(image.pixel(240, 95)));
    EXPECT_FALSE(green(image.pixel(30, 95)));

    // The buttons are centred on row 98: outside the strip (column 228 for
    // the lower one, 252 for the upper) the bright rows lie evenly about it.
    for (int column : { 228, 252 }) {
        int first = -1;
        int last = -1;
        for (int y = 80; y < 110; ++y) {
            if (bright(image.pixel(column, y)) || green(image.pixel(column, y))) {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        ASSERT_GE(first, 0) << column;
        EXPECT_EQ(first + last + 1, 2 * 98) << column << ": rows " << first << ".." << last;
    }

    // Bars of keys 100..109 rise from the band: key 105 spans x(105) + 2 to
    // x(106) - 3, in the colour of the bars outside the valid range.
    EXPECT_EQ(image.pixel(127, 85), qRgb(0xB9, 0x00, 0x17));
}

TEST_F(Histogram, WideDisplayRangeStillHasBins)
{
    m_graphic->SetQuickStyle(QHistogramGraphic::HISTOGRAM_STYLESHEET_RANGE);
    m_graphic->SetDisplayRange(INT_MIN, INT_MAX);
    // x(-1000) = 149 and x(2^30 + 1) = 220: the strip covers 149..219.
    m_graphic->SetValidRange(-1000, 1 << 30);
    m_graphic->AddValue(INT_MIN, INT_MAX);
    m_graphic->AddValue(0, 5);
    m_graphic->AddValue(INT_MAX, 1);
    const QImage image = render();
    EXPECT_TRUE(green(image.pixel(180, 95)));
    EXPECT_FALSE(green(image.pixel(140, 95)));
    EXPECT_FALSE(green(image.pixel(230, 95)));

    // A drag over the whole width keys over the whole int range.
    QSignalSpy changed(m_graphic, &QHistogramGraphic::SigValidRangeChanged);
    press(149, 94);
    move(400, 94);
    release(400, 94);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 1 << 30);
    EXPECT_EQ(changed[0][1].toInt(), INT_MAX);
    press(290, 94);
    move(-5000, 94);
    release(-5000, 94);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[1][0].toInt(), INT_MIN);
    EXPECT_EQ(changed[1][1].toInt(), 1 << 30);
}

struct DragCase {
    const char* name;
    int pressX, pressY;
    int moveX; // INT_MIN: no move
    int changing;
    int changed;
    int validMin, validMax;
};

TEST_F(Histogram, SliderDrags)
{
    // Valid range 50..100: lower button at x(50) = 64, upper at x(101) - 1 =
    // 119; both grab squares span rows 92..101.
    const DragCase cases[] = {
        { "lower past upper swaps", 64, 96, 250, 1, 1, 100, 218 },
        { "upper past lower swaps", 119, 96, 20, 1, 1, 9, 50 },
        { "lower inside the range", 60, 93, 90, 1, 1, 73, 100 },
        { "upper to the right", 122, 100, 200, 1, 1, 50, 173 },
        { "press and release on a button", 64, 96, INT_MIN, 1, 1, 50, 100 },
        { "far past the right end clamps", 64, 96, 100000, 1, 1, 100, 255 },
        { "press beside the buttons", 90, 96, 200, 0, 0, 50, 100 },
        { "press above the squares", 64, 91, 200, 0, 0, 50, 100 },
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        rangeStyle(50, 100);
        QSignalSpy changing(m_graphic, &QHistogramGraphic::SigValidRangeChanging);
        QSignalSpy changed(m_graphic, &QHistogramGraphic::SigValidRangeChanged);
        press(c.pressX, c.pressY);
        EXPECT_EQ(changing.count(), c.changing);
        if (c.moveX != INT_MIN)
            move(c.moveX, c.pressY);
        EXPECT_EQ(changed.count(), 0) << "nothing is sent while moving";
        release(c.moveX != INT_MIN ? c.moveX : c.pressX, c.pressY);
        ASSERT_EQ(changed.count(), c.changed);
        int lo = -1;
        int hi = -1;
        m_graphic->GetValidRange(&lo, &hi);
        EXPECT_EQ(lo, c.validMin);
        EXPECT_EQ(hi, c.validMax);
        EXPECT_LE(lo, hi);
        if (c.changed) {
            EXPECT_EQ(changed[0][0].toInt(), lo);
            EXPECT_EQ(changed[0][1].toInt(), hi);
        }
    }
}

TEST_F(Histogram, ForbidAdjust)
{
    rangeStyle(50, 100);
    m_graphic->SetForbidAdjust(true);
    const QImage image = render();
    for (int y = 88; y < 106; ++y)
        for (int x = 50; x < 130; ++x)
            ASSERT_FALSE(bright(image.pixel(x, y))) << "a button at " << x << "," << y;
    QSignalSpy changing(m_graphic, &QHistogramGraphic::SigValidRangeChanging);
    QSignalSpy changed(m_graphic, &QHistogramGraphic::SigValidRangeChanged);
    press(64, 96);
    move(250, 96);
    release(250, 96);
    EXPECT_EQ(changing.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    int lo = -1;
    int hi = -1;
    m_graphic->GetValidRange(&lo, &hi);
    EXPECT_EQ(lo, 50);
    EXPECT_EQ(hi, 100);

    // Allowed again, the same image shows the buttons.
    m_graphic->SetForbidAdjust(false);
    const QImage shown = render();
    EXPECT_TRUE(bright(shown.pixel(60, 98)));
}

TEST_F(Histogram, NegativeCountsHangBelowTheZeroLine)
{
    m_graphic->SetQuickStyle(QHistogramGraphic::HISTOGRAM_STYLESHEET_RANGE);
    m_graphic->SetDisplayRange(0, 9);
    // Keys 5..9: the valid area starts at x(5) = 150, clear of the probes.
    m_graphic->SetValidRange(5, 9);
    // Unusable value range (minimum not below maximum): the data decide.
    m_graphic->SetValueRangeMin(10);
    m_graphic->SetValueRangeMax(10);
    m_graphic->AddValue(2, -50);
    m_graphic->AddValue(7, 100);
    EXPECT_EQ(m_graphic->GetMinValue(), -50);
    EXPECT_EQ(m_graphic->GetMaxValue(), 100);
    const QImage image = render();
    // P's 91 rows: U takes trunc(100 / 150 * 91) = 60 of them, 12..71; the
    // axis band is rows 61..70.
    EXPECT_EQ(image.pixel(20, 61), kAxis);
    EXPECT_EQ(image.pixel(20, 70), kAxis);
    EXPECT_NE(image.pixel(20, 72), kAxis);
    // Key 2 spans x 65..92; its bar hangs from row 71 over 90 - 59 - 10 = 21
    // rows, inset by 2: rows 73..89.
    const QRgb other = qRgb(0xB9, 0x00, 0x17);
    EXPECT_NE(image.pixel(78, 72), other);
    EXPECT_EQ(image.pixel(78, 73), other);
    EXPECT_EQ(image.pixel(78, 89), other);
    EXPECT_NE(image.pixel(78, 90), other);
    // Key 7's bar of 100 rises above the band (under the translucent area).
    EXPECT_TRUE(green(image.pixel(215, 20)));
    // The fourth label, "-50", sits under P.
    bool label = false;
    for (int y = 103; y < 120; ++y)
        for (int x = 9; x < 60; ++x)
            label = label || image.pixel(x, y) != kBackground;
    EXPECT_TRUE(label);
}

TEST_F(Histogram, NoBinsWithoutAnOrderedDisplayRange)
{
    for (auto range : { std::make_pair(5, 5), std::make_pair(10, 0), std::make_pair(INT_MAX, INT_MIN) }) {
        SetUp();
        m_graphic->SetQuickStyle(QHistogramGraphic::HISTOGRAM_STYLESHEET_RANGE);
        m_graphic->SetDisplayRange(range.first, range.second);
        m_graphic->SetValidRange(range.second, range.first);
        m_graphic->AddValue(range.first, 100);
        m_graphic->AddValue(range.second, 50);
        const QImage image = render();
        // Nothing but background, plot and axis: no bars, strip, area or
        // labels. The buttons still sit at x 0 and -1, left of the plot.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 9; x < image.width(); ++x)
                ASSERT_FALSE(green(image.pixel(x, y)) || qRed(image.pixel(x, y)) > 150) << x << "," << y;
        QSignalSpy changed(m_graphic, &QHistogramGraphic::SigValidRangeChanged);
        press(9, 94);
        move(200, 94);
        release(200, 94);
    }
}

TEST_F(Histogram, ValuesAndExtremes)
{
    m_graphic->AddValue(5, 10);
    m_graphic->AddValue(6, 3);
    EXPECT_EQ(m_graphic->GetMinValue(), 0);
    EXPECT_EQ(m_graphic->GetMaxValue(), 10);

    m_graphic->SetValues({ { 1, -20 }, { 2, 30 } });
    EXPECT_EQ(m_graphic->GetMinValue(), -20);
    EXPECT_EQ(m_graphic->GetMaxValue(), 30);
    m_graphic->SetValues({ { 1, 7 }, { 2, 9 } });
    EXPECT_EQ(m_graphic->GetMinValue(), 7);
    EXPECT_EQ(m_graphic->GetMaxValue(), 9);

    // An empty map keeps a negative minimum.
    m_graphic->SetValues({ { 1, -4 } });
    m_graphic->SetValues({});
    EXPECT_EQ(m_graphic->GetMinValue(), -4);
    EXPECT_EQ(m_graphic->GetMaxValue(), 0);
}

TEST_F(Histogram, RangeGetters)
{
    m_graphic->SetValidRange(3, 8);
    m_graphic->SetValueRangeMin(-1);
    m_graphic->SetValueRangeMax(99);
    int a = 42;
    int b = 43;
    m_graphic->GetValidRange(&a, nullptr);
    EXPECT_EQ(a, 42);
    m_graphic->GetValidRange(nullptr, &b);
    EXPECT_EQ(b, 43);
    m_graphic->GetValidRange(&a, &b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 8);
    a = 42;
    m_graphic->GetValueRange(&a, nullptr);
    EXPECT_EQ(a, -1);
    m_graphic->GetValueRange(nullptr, &b);
    EXPECT_EQ(b, 99);
}

TEST_F(Histogram, GridStyle)
{
    m_graphic->SetQuickStyle(QHistogramGraphic::HISTOGRAM_STYLESHEET_GRID);
    m_graphic->SetDisplayRange(0, 255);
    m_graphic->SetValidRange(0, 255);
    m_graphic->AddValue(128, 100);
    const QImage image = render();
    // No margins: the plot fills the widget; grid lines every 15 pixels.
    const QRgb plot = qRgb(0x2A, 0x2D, 0x33);
    EXPECT_EQ(image.pixel(0, 0), plot);
    EXPECT_EQ(image.pixel(298, 118), plot);
    EXPECT_NE(image.pixel(7, 15), plot);
    EXPECT_NE(image.pixel(15, 7), plot);
    // The one bar is full height and one column wide: x(128) = 150 =
    // x(129) - 1, too narrow to be inset.
    EXPECT_EQ(image.pixel(150, 60), qRgb(0x67, 0x69, 0x6D));
    EXPECT_EQ(image.pixel(150, 2), qRgb(0x67, 0x69, 0x6D));
    EXPECT_NE(image.pixel(151, 60), qRgb(0x67, 0x69, 0x6D));
}

} // namespace
