// The feature panel's temperature window page as the camera view and the
// screening tool reach it: through the forwarder.
// Rows, texts, the alarm look, the curve and its time axis.

#include <DisplayWindowParam.h>
#include <TempCurvePlot.h>
#include <TempRegionRowParam.h>
#include <TempWindowDisplayTools.h>
#include <TempWindowDisplayWidget.h>
#include <TimeScaleDraw.h>
#include <WindowDisplayItemWidget.h>

#include <COMMONINTERFACE.h>
#include <RenderViewStub.h>

#include <skinkit/CustomLabel.h>

#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_text.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The one character U+2103. Expected values carry a space before it ("36.5 ℃"), expected alarm
// conditions none (" > 40℃").
const QString kCelsius = QString(QChar(0x2103));
const QColor kWhite(QStringLiteral("#FFFFFF"));
const QColor kRed(QStringLiteral("#FF0000"));

// A fixed "now" for the time labels.
const QDateTime kNow(QDate(2026, 12, 28), QTime(14, 10, 0), Qt::UTC);

// Finds a label by object name among the row's descendants. It is null when no child has that
// name, and the helpers below use the result unchecked, so renaming a label inside the row crashes
// these tests instead of failing them.
CustomLabel* label(WindowDisplayItemWidget* row, const char* name)
{
    return row->findChild<CustomLabel*>(QLatin1String(name));
}

QString valueText(WindowDisplayItemWidget* row)
{
    return label(row, "ValueLabel")->text();
}

// The font colour has to equal pure red exactly; any other colour, white or not, counts as not
// red.
bool isRed(WindowDisplayItemWidget* row)
{
    return label(row, "ValueLabel")->cFontColor() == kRed;
}

// The alarm condition as the row shows it; empty while hidden.
QString alarmText(WindowDisplayItemWidget* row)
{
    // isVisibleTo asks whether the label would show once the row does. The tests never show the
    // page, so isVisible would be false even for a label that is switched on.
    CustomLabel* alarm = label(row, "AlarmLabel");
    return alarm->isVisibleTo(row) ? alarm->text() : QString();
}

// Two things must agree: the plot's own flag and the alarm curve being attached. A detached plot
// item returns null from plot(), so a flag without an attached curve does not count as a line.
bool hasAlarmLine(WindowDisplayItemWidget* row)
{
    return row->CurvePlot()->IsAlarmLineShown() && row->CurvePlot()->AlarmCurve()->plot();
}

// Builds n samples that climb by 0.1 and start over after 100 of them: index 0 is 30.0, index 99
// is 39.9, index 100 is 30.0 again. The values stay in a narrow band however large n gets, so the
// long histories below stretch only the time axis.
QVector<float> ramp(int n, float from = 30.0f)
{
    QVector<float> values(n);
    for (int i = 0; i < n; ++i)
        values[i] = from + float(i % 100) * 0.1f;
    return values;
}

// The page bound to the forwarder, with a camera view's records.
class TempWindowPage : public ::testing::Test {
public:
    // Also called by hand before each case of the table test, on top of the call made by gtest.
    // Each call therefore replaces the page with a new one, binds that one and writes the window
    // numbers again, so a case starts without texts or colours from the case before.
    void SetUp() override
    {
        m_page = std::make_unique<TempWindowDisplayWidget>();
        TempWindowDisplayTools::boundDisplayWidget(m_page.get());
        // Time labels run up to "now", so the clock has to be fixed before a test compares them
        // with literal times.
        TimeScaleDraw::SetClock([] { return kNow; });
        for (int i = 0; i < TempWindowDisplayWidget::kWindows; ++i)
            m_windows[i].nWindowID = i;
    }
    // The binding and the clock outlive a single test, so both are taken back here. After the
    // table test gtest calls this once more, directly after the call for the last case, so both
    // steps have to bear being repeated.
    void TearDown() override
    {
        TempWindowDisplayTools::removeDisplayWidget();
        TimeScaleDraw::SetClock({});
    }

    // Fills in the record only; the row learns of it with the next relabel(). The type numbers are
    // 0 maximum, 1 minimum, 2 average and 3 variation, as the titles case shows.
    void window(int i, int region, int type)
    {
        m_windows[i].bEnable = true;
        m_windows[i].nRegionID = region;
        m_windows[i].nValueType = type;
    }
    // Creates the record for region r or overwrites the one already there, so its address stays
    // the same when a case calls this again. The source uses the numbers of the window's value
    // type, and an alarm applies to a window only where the two match. Condition 0 means above the
    // threshold, 1 below it. The threshold is in degrees, not tenths.
    TempRegionRowParam& region(int r, bool alarm, int source, int condition, float threshold)
    {
        std::unique_ptr<TempRegionRowParam>& record = m_records[r];
        if (!record)
            record = std::make_unique<TempRegionRowParam>();
        record->nRegionID = r;
        record->bAlarm = alarm;
        record->nAlarmSource = source;
        record->nAlarmCondition = condition;
        record->stAlarmReference.fCurValue = threshold;
        m_regions.insert(r, record.get());
        return *record;
    }
    // Hands both sets of records to the page through the forwarder. Changes to a window or region
    // have no effect on the rows before this.
    void relabel() { TempWindowDisplayTools::updateLabelInfo(m_windows, m_regions); }
    WindowDisplayItemWidget* row(int i) const { return m_page->Item(i); }
    // Row 4 is the one that draws a curve.
    TempCurvePlot* plot() const { return row(4)->CurvePlot(); }

    std::unique_ptr<TempWindowDisplayWidget> m_page;
    DisplayWindowParam m_windows[TempWindowDisplayWidget::kWindows];
    // Owns the region records. m_regions holds bare pointers to them, so it must be emptied before
    // this map is.
    std::map<int, std::unique_ptr<TempRegionRowParam>> m_records;
    QMap<int, TempRegionRowParam*> m_regions;
};

TEST_F(TempWindowPage, WhatTheForwarderHandsOnShows)
{
    using Fixture = TempWindowPage;
    struct Case {
        const char* what;
        // The cases receive the fixture as an argument because their lambdas capture nothing.
        std::function<void(Fixture&)> run;
    };
    const Case cases[] = {
        { "a value in tenths shows in its row only; windows 5 and -1 change nothing",
            [](Fixture& f) {
                for (int i = 0; i < 5; ++i)
                    f.window(i, i, 0);
                f.relabel();
                // Each row gets a different value, so an update that lands in the wrong row shows
                // up in the comparison below.
                for (int i = 0; i < 5; ++i)
                    TempWindowDisplayTools::updateCurrentData(i, 100 + i);
                TempWindowDisplayTools::updateCurrentData(2, 365);
                TempWindowDisplayTools::updateCurrentData(5, 999);
                TempWindowDisplayTools::updateCurrentData(-1, 999);
                // The largest int catches an index check that does arithmetic on the window number
                // before comparing it.
                TempWindowDisplayTools::updateCurrentData(std::numeric_limits<int>::max(), 999);
                for (int i = 0; i < 5; ++i) {
                    const QString shown = i == 2 ? QStringLiteral("36.5 ") : QStringLiteral("10.%1 ").arg(i);
                    EXPECT_EQ(valueText(f.row(i)), shown + kCelsius) << i;
                }
                // Below zero the sign and the tenth must both survive the division: -125 reads
                // -12.5.
                TempWindowDisplayTools::updateCurrentData(0, -125);
                EXPECT_EQ(valueText(f.row(0)), QStringLiteral("-12.5 ") + kCelsius);
            } },
        { "condition 0 at 40: 40.0 white, 40.1 red; condition 1 at 40: 39.9 red, 40.0 white",
            [](Fixture& f) {
                f.window(1, 3, 0);
                f.region(3, true, 0, 0, 40.0f);
                f.relabel();
                EXPECT_EQ(alarmText(f.row(1)), QStringLiteral(" > 40") + kCelsius);
                EXPECT_TRUE(hasAlarmLine(f.row(1)));
                // A value equal to the threshold raises no alarm in either direction: 400 tenths
                // is 40.0, neither above nor below 40. The second 400 follows a red 401, so it
                // also checks that a row returns to normal by itself.
                const struct {
                    int condition, tenths;
                    bool red;
                } steps[] = { { 0, 400, false }, { 0, 401, true }, { 0, 400, false }, { 1, 399, true },
                    { 1, 400, false }, { 1, 401, false } };
                for (const auto& s : steps) {
                    f.region(3, true, 0, s.condition, 40.0f);
                    f.relabel();
                    TempWindowDisplayTools::updateCurrentData(1, s.tenths);
                    EXPECT_EQ(isRed(f.row(1)), s.red) << s.condition << " " << s.tenths;
                    EXPECT_EQ(f.row(1)->cBackgroundImage(),
                        s.red ? QStringLiteral(":/Vesk/Temperature/bg_temperaturewindow_abnormal.png")
                              : QStringLiteral(":/Vesk/Temperature/bg_temperaturewindow_normal.png"));
                }
                EXPECT_EQ(alarmText(f.row(1)), QStringLiteral(" < 40") + kCelsius);
                // The curve row has its own pictures.
                f.window(4, 3, 0);
                f.relabel();
                // Curve data comes in degrees, unlike the tenths of updateCurrentData. The last
                // sample, 38.5, is the one rated, and region 3 still has condition 1 at 40 from
                // the last step, so the row turns red.
                TempWindowDisplayTools::updateCurveData(4, { 39.0f, 38.5f }, false, kNow);
                EXPECT_TRUE(isRed(f.row(4)));
                EXPECT_EQ(f.row(4)->cBackgroundImage(),
                    QStringLiteral(":/Vesk/Temperature/bg_temperaturewindow_abnormal_linecharts.png"));
            } },
        { "a window showing another kind than the alarm watches: no label, never red, no line",
            [](Fixture& f) {
                f.window(0, 12, 2); // average
                f.window(4, 12, 2);
                f.region(12, true, 0, 0, 40.0f); // the alarm watches the maximum
                f.relabel();
                // 900 is 90.0 degrees, far above 40. The row would be red if the alarm watched the
                // average as the window does.
                TempWindowDisplayTools::updateCurrentData(0, 900);
                TempWindowDisplayTools::updateCurveData(4, { 80.0f, 90.0f }, false, kNow);
                for (int i : { 0, 4 }) {
                    EXPECT_EQ(alarmText(f.row(i)), QString()) << i;
                    EXPECT_FALSE(isRed(f.row(i))) << i;
                    EXPECT_FALSE(hasAlarmLine(f.row(i))) << i;
                }
                // Nor when the region's alarm is off.
                f.region(12, false, 2, 0, 40.0f);
                // The source is now 2 and matches the window's type, so only the switched-off
                // alarm can keep the row plain.
                f.relabel();
                TempWindowDisplayTools::updateCurrentData(0, 900);
                EXPECT_EQ(alarmText(f.row(0)), QString());
                EXPECT_FALSE(isRed(f.row(0)));
            } },
        { "an alarm switched off clears the red look with the next value, not before",
            [](Fixture& f) {
                f.window(2, 5, 1);
                f.region(5, true, 1, 1, 10.0f);
                f.relabel();
                // 50 is 5.0 degrees, below the threshold of 10, with source and window type both
                // 1.
                TempWindowDisplayTools::updateCurrentData(2, 50);
                ASSERT_TRUE(isRed(f.row(2)));
                f.region(5, false, 1, 1, 10.0f);
                f.relabel();
                // Relabelling changes the rule but not the colour; the colour is decided when a
                // value arrives. The same value sent again is enough to clear it.
                EXPECT_TRUE(isRed(f.row(2)));
                TempWindowDisplayTools::updateCurrentData(2, 50);
                EXPECT_FALSE(isRed(f.row(2)));
            } },
        { "a condition other than 0 to 2 keeps the alarm look the row has",
            [](Fixture& f) {
                f.window(0, 2, 0);
                f.region(2, true, 0, 0, 40.0f);
                f.relabel();
                TempWindowDisplayTools::updateCurrentData(0, 450);
                ASSERT_TRUE(isRed(f.row(0)));
                for (int condition : { 3, -1 }) {
                    f.region(2, true, 0, condition, 40.0f);
                    f.relabel();
                    // The text falls back to "<" for these conditions although no comparison is
                    // made, so the label says nothing about how values are rated.
                    EXPECT_EQ(alarmText(f.row(0)), QStringLiteral(" < 40") + kCelsius) << condition;
                    // One value lies below 40 and one above. Both leave the row red, which rules
                    // out either comparison being applied.
                    for (int tenths : { 300, 500 }) {
                        TempWindowDisplayTools::updateCurrentData(0, tenths);
                        EXPECT_TRUE(isRed(f.row(0))) << condition << " " << tenths;
                    }
                }
            } },
        { "a region missing from the map or outside 0..21 keeps the row's previous alarm",
            [](Fixture& f) {
                f.window(3, 7, 0);
                f.region(7, true, 0, 0, 25.5f);
                f.relabel();
                // 8 is a valid number without a record, while 22 and -1 lie just outside the range
                // on either side. The rule and threshold of region 7 must survive all three, so
                // 30.0 is still above 25.5 and red.
                for (int missing : { 8, 22, -1 }) {
                    f.m_windows[3].nRegionID = missing;
                    f.relabel();
                    EXPECT_EQ(f.row(3)->AlarmRule(), 0) << missing;
                    EXPECT_EQ(alarmText(f.row(3)), QStringLiteral(" > 25.5") + kCelsius) << missing;
                    TempWindowDisplayTools::updateCurrentData(3, 300);
                    EXPECT_TRUE(isRed(f.row(3))) << missing;
                }
            } },
        { "titles and kinds; rows shown as their windows are enabled",
            [](Fixture& f) {
                const struct {
                    int region, type;
                    const char *title, *kind;
                } rows[] = { { 3, 0, "3.Point", "Maximum" }, { 15, 1, "5.Polygon", "Minimum" },
                    { 20, 2, "0.Line", "Average" }, { 21, 3, "0.Circle", "Variation" }, { 22, 4, "", "" } };
                for (int i = 0; i < 5; ++i)
                    f.window(i, rows[i].region, rows[i].type);
                // Hides row 1 only. Its title and kind are still checked below, so a disabled
                // window is labelled like the others.
                f.m_windows[1].bEnable = false;
                f.relabel();
                for (int i = 0; i < 5; ++i) {
                    EXPECT_EQ(label(f.row(i), "NameLabel")->text(), QLatin1String(rows[i].title)) << i;
                    EXPECT_EQ(label(f.row(i), "SourceLabel")->text(), QLatin1String(rows[i].kind)) << i;
                    EXPECT_EQ(f.row(i)->isVisibleTo(f.m_page.get()), i != 1) << i;
                }
                EXPECT_FALSE(f.row(0)->CurvePlot()->isVisibleTo(f.row(0)));
                EXPECT_TRUE(f.row(4)->CurvePlot()->isVisibleTo(f.row(4)));
                EXPECT_EQ(f.row(0)->size(), QSize(288, 88));
                EXPECT_EQ(f.row(4)->size(), QSize(286, 208));
            } },
        { "the curve takes the history over the sample index, its last sample as the value",
            [](Fixture& f) {
                f.window(4, 0, 0);
                f.relabel();
                TempWindowDisplayTools::updateCurveData(4, { 20.5f, 21.0f, 22.25f }, false, kNow);
                QwtPlotCurve* curve = f.plot()->Curve();
                // ASSERT rather than EXPECT, because sample(2) on a shorter curve would read past
                // its end.
                ASSERT_EQ(curve->dataSize(), 3u);
                EXPECT_EQ(curve->sample(2), QPointF(2, 22.25));
                // 22.25 has an exact binary form, so this fixes how a half is rounded: up, to
                // 22.3.
                EXPECT_EQ(valueText(f.row(4)), QStringLiteral("22.3 ") + kCelsius);
                // Only window 4 draws a curve; an empty history keeps the last one.
                for (int other : { 0, 3, 5, -1 })
                    TempWindowDisplayTools::updateCurveData(other, { 1.0f }, true, kNow);
                // The empty history also carries a reset with a start one day earlier. Had the
                // reset been taken, StartTime would have moved off kNow.
                TempWindowDisplayTools::updateCurveData(4, {}, true, kNow.addDays(-1));
                EXPECT_EQ(curve->dataSize(), 3u);
                EXPECT_EQ(valueText(f.row(4)), QStringLiteral("22.3 ") + kCelsius);
                EXPECT_EQ(f.plot()->TimeScale()->StartTime(), kNow) << "no reset came through";
                // Values that are not numbers are left out; the others keep their index.
                const float nan = std::numeric_limits<float>::quiet_NaN();
                const float inf = std::numeric_limits<float>::infinity();
                TempWindowDisplayTools::updateCurveData(4, { 20.0f, nan, inf, 23.0f }, false, kNow);
                ASSERT_EQ(curve->dataSize(), 2u);
                // Of four samples the first and last remain, as (0, 20) and (3, 23). Closing the
                // gap would put 23 at index 1 and shift it in time.
                EXPECT_EQ(curve->sample(1), QPointF(3, 23.0));
                const QwtScaleDiv y = f.plot()->axisScaleDiv(QwtPlot::yLeft);
                // An infinite sample that reached the autoscaler would leave the value axis
                // without usable bounds.
                EXPECT_TRUE(std::isfinite(y.upperBound()) && y.upperBound() < 100) << y.upperBound();
            } },
        { "after a time reset, samples appended later stay in view",
            [](Fixture& f) {
                f.window(4, 0, 0);
                f.relabel();
                const QDateTime start = kNow.addSecs(-3600);
                TempWindowDisplayTools::updateCurveData(4, ramp(10001), true, start);
                EXPECT_EQ(f.plot()->TimeScale()->StartTime(), start);
                // After a reset the axis ends at the number of samples, one past the last index,
                // 10000.
                EXPECT_EQ(f.plot()->axisScaleDiv(QwtPlot::xBottom).upperBound(), 10001);
                // These calls carry no reset, yet the axis has to grow with the data: at n = 10500
                // it must reach index 10499 at least.
                for (int n : { 10500, 12000, 20000 }) {
                    TempWindowDisplayTools::updateCurveData(4, ramp(n), false, start);
                    EXPECT_GE(f.plot()->axisScaleDiv(QwtPlot::xBottom).upperBound(), n - 1) << n;
                }
                // Relabelling gives the axis back to autoscaling from now on.
                f.relabel();
                EXPECT_TRUE(f.plot()->axisAutoScale(QwtPlot::xBottom));
                // Relabelling also moves the start of the time axis to the clock's now, replacing
                // the start set by the reset.
                EXPECT_EQ(f.plot()->TimeScale()->StartTime(), kNow);
                TempWindowDisplayTools::updateCurveData(4, ramp(25000), false, start);
                EXPECT_GE(f.plot()->axisScaleDiv(QwtPlot::xBottom).upperBound(), 24999);
            } },
        { "a time label at tick n / 2 reads the time halfway between a start 40 days back and now",
            [](Fixture& f) {
                f.window(4, 0, 0);
                f.relabel();
                // 40 days, 2 hours and 10 minutes: halfway is 20 days and 65 minutes on.
                const QDateTime start = kNow.addDays(-40).addSecs(-(2 * 3600 + 10 * 60));
                // Guards the arithmetic of the case: 14:10 less 2 hours 10 minutes is 12:00. The
                // span in milliseconds, about 3.46 billion, does not fit a signed 32-bit integer,
                // so a narrow type in the label code would show up here.
                ASSERT_EQ(start.time(), QTime(12, 0));
                TempWindowDisplayTools::updateCurveData(4, ramp(20000), true, start);
                const TimeScaleDraw* axis = f.plot()->TimeScale();
                // The span is 57730 minutes, and half of it is 28865, which is 20 days and 65
                // minutes after 12:00. It is divided by the sample count; dividing by the last
                // index, 19999, would give 13:06.
                EXPECT_EQ(axis->label(10000).text(), QStringLiteral("13:05"));
                EXPECT_EQ(axis->label(0).text(), QStringLiteral("12:00"));
                EXPECT_EQ(axis->label(20000).text(), QStringLiteral("14:10"));
                // One tick is about 173 seconds, so keeping the fraction or rounding up to 10001
                // would both read 13:07.
                EXPECT_EQ(axis->label(10000.9).text(), QStringLiteral("13:05")) << "the tick is truncated";
                // Ticks before the first sample and ticks that are not numbers have no time, so
                // their labels are empty.
                EXPECT_EQ(axis->label(-1).text(), QString());
                EXPECT_EQ(axis->label(std::numeric_limits<double>::quiet_NaN()).text(), QString());
                // A tick panned far out still gives a time.
                EXPECT_FALSE(axis->label(1e12).text().isEmpty());
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // A failed ASSERT inside a case returns from its lambda only, so the clean-up below still
        // runs and the remaining cases follow.
        c.run(*this);
        TearDown();
        // The pointers go before the records they point to. The windows are reset last, and the
        // next SetUp numbers them again.
        m_regions.clear();
        m_records.clear();
        for (DisplayWindowParam& w : m_windows)
            w.ResetDefaultValue();
    }
}

// Without samples there is no count to spread the time span over, so even tick 0, which otherwise
// reads the start time, has no label.
TEST_F(TempWindowPage, TimeLabelsAreEmptyWithoutSamples)
{
    EXPECT_EQ(plot()->TimeScale()->label(0).text(), QString());
    EXPECT_EQ(plot()->TimeScale()->label(5).text(), QString());
}

// A camera view as far as the page asks it: its records.
class RecordView : public QWidget, public RenderViewStub {
public:
    DisplayWindowParam windows[TempWindowDisplayWidget::kWindows];
    // A member, so the pointer put into regions is valid for as long as the view is.
    TempRegionRowParam point;
    QMap<int, TempRegionRowParam*> regions;
    // Returns the first of kWindows records, in window order. This and the map below are the
    // view's own storage, not copies.
    DisplayWindowParam* GetDisplayWindowParam() override { return windows; }
    QMap<int, TempRegionRowParam*>* GetTempRegionParamMap() override { return &regions; }
};

// Another language's kind words.
class KindWords : public QTranslator {
public:
    // A QTranslator with no file loaded reports itself as empty, and installing an empty one
    // counts as a failure.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QLatin1String(context) == QLatin1String("WindowDisplayItemWidget")
            && QLatin1String(source) == QLatin1String("Maximum"))
            return QStringLiteral("Höchstwert");
        // A null string tells Qt that there is no translation here, so every other text keeps its
        // source wording.
        return QString();
    }
};

} // namespace

TEST_F(TempWindowPage, PageFollowsTheViewOfItsCameraAndTheLanguage)
{
    RecordView* made = nullptr;
    // Builds the view with its records already filled in, because the page reads them during
    // ResetCamaraID. The lambda refers to the local variable made, so the factory must be taken
    // out again before this test ends.
    COMMONINTERFACE::setRenderWidgetFactory([&made](long) {
        made = new RecordView;
        made->windows[2].bEnable = true;
        made->windows[2].nRegionID = 4;
        made->windows[2].nValueType = 0;
        made->point.bAlarm = true;
        made->point.nAlarmCondition = 1;
        made->point.stAlarmReference.fCurValue = -5.0f;
        made->regions.insert(4, &made->point);
        return made;
    });
    m_page->ResetCamaraID(7);
    // Shows that the page asked for a view of its camera; the expectations below rest on that
    // view's records.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m_page->CameraID(), 7);
    EXPECT_TRUE(row(2)->isVisibleTo(m_page.get()));
    EXPECT_FALSE(row(0)->isVisibleTo(m_page.get()));
    // No relabel() has run in this test, so these texts can only come from the records the page
    // fetched itself.
    EXPECT_EQ(label(row(2), "NameLabel")->text(), QStringLiteral("4.Point"));
    EXPECT_EQ(alarmText(row(2)), QStringLiteral(" < -5") + kCelsius);

    KindWords words;
    QCoreApplication::installTranslator(&words);
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers the event before it returns, so the new text can be read at once without
    // an event loop.
    QCoreApplication::sendEvent(m_page.get(), &change);
    EXPECT_EQ(label(row(2), "SourceLabel")->text(), QStringLiteral("Höchstwert"));
    QCoreApplication::removeTranslator(&words);

    // Without a view for the camera only the identifier changes.
    COMMONINTERFACE::clearRenderWidget();
    COMMONINTERFACE::setRenderWidgetFactory(nullptr);
    m_page->ResetCamaraID(9);
    EXPECT_EQ(m_page->CameraID(), 9);
    // The rows keep what camera 7 gave them, although the page already reports camera 9.
    EXPECT_TRUE(row(2)->isVisibleTo(m_page.get()));
    EXPECT_EQ(label(row(2), "NameLabel")->text(), QStringLiteral("4.Point"));
}
