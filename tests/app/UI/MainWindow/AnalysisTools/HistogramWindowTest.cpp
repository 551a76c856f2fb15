// The histogram tool window offscreen: frames go in through the display
// callback as a render job hands them over, the worker is stepped by hand
// (or runs its own loop where the window is shown), and what the window
// draws, feeds the overlay and exports is checked against the frames.
#include <PreviewTestSupport.h>

#include <CameraTaskFixture.h>
#include <HistogramPlot.h>
#include <TempDataRoot.h>
#include <TestWait.h>
#include <VeskHistogramCsv.h>
#include <VeskHistogramIntake.h>
#include <VeskHistogramWidget.h>
#include <VeskHistogramWorker.h>

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QLocalTask.h>
#include <QRenderManager.h>
#include <QRenderToolBar.h>
#include <QRenderWidget.h>
#include <QTaskManager.h>
#include <VeskAnalysisTools.h>
#include <VeskCommonTypes.h>
#include <VeskListenTools.h>
#include <VeskTestHooks.h>
#include <basekit/VeskClientStatus.h>
#include <basekit/VeskErrorDefine.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSaveDoneHintDlg.h>
#include <skinkit/CustomSpinBox.h>
#include <skinkit/CustomTableWidget.h>

#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <memory>
#include <vector>

// ThreadSanitizer looks this function up by name at startup, so it needs C linkage and default
// visibility. Nothing in the program calls it; the used attribute keeps it from being dropped as
// dead code.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // One suppression per line: race reports whose stack touches one of these libraries are left
    // out, while races within the tool and the application are still reported.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

namespace {

using Frame = std::vector<unsigned char>;
constexpr long kNoTaskId = 71; // no task is ever registered under it

// What a message box would have shown, as recorded by the runner installed in SetUp.
struct Message {
    QString text;
    int icon = 0;
};

QString readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a marker instead of an empty string, so a failed
    // comparison tells a missing file from an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

QString golden(const char* name)
{
    // The folder macro has to expand to a string literal, since it is joined with the slash at
    // compile time.
    return readAll(QStringLiteral(TARVO_HISTOGRAM_GOLDEN "/") + QLatin1String(name));
}

// The curve's samples as (x, y) pairs.
std::vector<std::pair<double, double>> samplesOf(const QwtPlotCurve* curve)
{
    std::vector<std::pair<double, double>> out;
    // A null curve ends the loop before its first pass and gives an empty list, so callers can
    // compare the result without a check of their own.
    for (size_t i = 0; curve && i < curve->dataSize(); ++i)
        out.emplace_back(curve->sample(int(i)).x(), curve->sample(int(i)).y());
    return out;
}

// Holds one tool window without a camera task, replaces its modal message boxes and collects the
// hints of finished exports. The members are public because the case tables below drive the
// fixture from lambdas that are not members of it. Derived fixtures inherit the suite setup, so
// the skin is loaded and unloaded once for each suite that runs.
class HistogramWindow : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        PreviewTest::loadSkin();
        CustomSaveDoneHintDlg::cSetCloseInterval(30);
    }
    static void TearDownTestSuite() { PreviewTest::unloadSkin(); }
    void SetUp() override
    {
        ASSERT_TRUE(QLocalCfg::Instance());
        // A real message box would wait for a click and hang the run. The runner keeps text and
        // icon and returns at once; it captures the fixture, so TearDown has to take it out again.
        QFunction::setMessageBoxRunner(
            [this](QWidget*, const QString& content, const QString&, const QString&, int icon) {
                m_messages.append({ content, icon });
                return 0;
            });
        // With no task under this id the window gets its frames from feed() alone, which keeps the
        // order of frames and steps in the test's hands.
        m_window = std::make_unique<VeskHistogramWidget>(kNoTaskId, nullptr);
        // The interval matters where a test shows the window and the worker runs its own loop;
        // tests that call step() do not wait for it.
        m_window->worker()->setInterval(5);
        // The hint that an export ended well shows for a moment and closes
        // itself; its texts are kept as it comes up.
        m_hintPoll = new QTimer(qApp);
        QObject::connect(m_hintPoll, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* hint = qobject_cast<CustomSaveDoneHintDlg*>(w);
                // A hint stays up over several polls of 5 ms, so one already seen is skipped and
                // gives a single entry in m_hintTexts. The stored pointers are compared, not
                // followed, as a hint may be gone by then.
                if (!hint || !hint->isVisible() || m_hints.contains(hint))
                    continue;
                m_hints.append(hint);
                QStringList texts;
                for (QLabel* label : hint->findChildren<QLabel*>())
                    texts << label->text();
                m_hintTexts << texts.join(QLatin1Char('\n'));
            }
        });
        m_hintPoll->start(5);
    }
    void TearDown() override
    {
        // The timer goes first because its handler uses this fixture. The message runner goes
        // last, so that a box raised while the window is being destroyed is still caught instead
        // of blocking.
        delete m_hintPoll;
        m_window.reset();
        QFunction::setMessageBoxRunner({});
    }

    // Frames are taken from now on, as after the first show; the worker's
    // loop is not running, each step is made here.
    void start()
    {
        // Clearing the flag alone is not enough: the step after it is the worker's first, and
        // frames are taken from there on. A frame fed before start() is therefore not one a test
        // can count on.
        m_window->intake()->setFirstShowPending(false);
        step();
    }
    void step()
    {
        // The worker computes here, in the test's thread, and the window draws when it handles the
        // result. The first pass over the event queue delivers that result, the second takes up
        // what its handling may have posted, so the table and curves can be read as soon as this
        // returns.
        m_window->worker()->step();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    void feed(Frame& frame, unsigned w, unsigned h, VeskGvspPixelType type, unsigned rotation = 0)
    {
        // Goes in through the same callback that a render manager calls, with the intake as its
        // user pointer, so the tests cover that entry point and not just the intake behind it.
        displayFrameDataFunc(frame.data(), unsigned(frame.size()), w, h, rotation, type, m_window->intake());
    }
    // One frame computed and handed to the window.
    void show(Frame& frame, unsigned w, unsigned h, VeskGvspPixelType type, unsigned rotation = 0)
    {
        feed(frame, w, h, type, rotation);
        step();
    }
    QString cell(int row, int column) const { return m_window->table()->item(row, column)->text(); }
    QStringList statistics(int row) const
    {
        // Columns 2 to 5 hold minimum, maximum, mean and standard deviation, in that order, as the
        // texts the user sees.
        return { cell(row, 2), cell(row, 3), cell(row, 4), cell(row, 5) };
    }
    // Curves and table rows share one index: row 0 is grey, rows 1 to 3 are the colour channels.
    QwtPlotCurve* curve(int row) const { return m_window->plot()->GetPlotCurve(row); }
    // Qwt returns no plot for a detached item, so this tells whether the curve is drawn, whatever
    // samples it still holds.
    bool attached(int row) const { return curve(row)->plot() != nullptr; }

    // Clicks Export and answers the save dialog with the path (empty:
    // cancel); true once the export has ended.
    bool exportTo(const QString& path)
    {
        // clear() leaves a null string, which stands for "the dialog has not come up yet" until
        // the poll stores the proposed name. The wait for asked below relies on that.
        m_proposed.clear();
        auto* poll = new QTimer;
        // The click below can stay inside the dialog's own event loop until the dialog closes, so
        // the answer has to come from a timer that was started before it.
        QObject::connect(poll, &QTimer::timeout, [this, poll, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before answering, so that one dialog gets one answer even if it takes longer
            // than a poll to close.
            poll->stop();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            m_proposed = name ? name->text() : QString();
            if (path.isEmpty()) {
                // Queued, so the dialog closes after this handler has returned and not from within
                // it; the same holds for accept below.
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                return;
            }
            // The name field takes the full path as a user would type it. selectFile is the way in
            // for a dialog without that field.
            if (name)
                name->setText(path);
            else
                dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        poll->start(20);
        m_window->exportButton()->click();
        const bool asked = TestWait::until([this] { return !m_proposed.isNull(); }, 10000);
        // The export may go on after the dialog has closed, so its end is awaited separately from
        // the question.
        const bool ended = TestWait::until([this] { return !m_window->isExporting(); }, 10000);
        // Gives a message box or hint that follows the export time to be recorded before the test
        // looks at m_messages and m_hintTexts.
        TestWait::pumpFor(100);
        delete poll;
        // True says that the dialog came up and the export ended, not that a file was written: a
        // cancelled or failed export gives true as well, and the cases check the outcome
        // themselves.
        return asked && ended;
    }
    QString writeFailedText() const
    {
        // Built from the error code and not spelled out, so the expectation follows the
        // application's own wording.
        return VeskInterface::GenerateErrorDesc(static_cast<int>(VESK_CLIENT_WRITE_FAILED));
    }

    // Built with the fixture and therefore before SetUp runs; as the first member it is also
    // destroyed last, after whatever might still use files below it.
    TempDataRoot m_root;
    std::unique_ptr<VeskHistogramWidget> m_window;
    QVector<Message> m_messages;
    QTimer* m_hintPoll = nullptr;
    QList<QObject*> m_hints;
    // One entry per hint, with the texts of its labels joined by line breaks, so a size of 1 means
    // that exactly one hint was seen.
    QStringList m_hintTexts;
    // The file name the save dialog offered last, read before the test's own path replaces it.
    // Null until a dialog has been answered.
    QString m_proposed;
};

// A Mono8 frame of w x h whose pixel i is value(i).
Frame monoFrame(unsigned w, unsigned h, const std::function<int(unsigned)>& value)
{
    // The size is computed in size_t. Values are cut to their low eight bits, so a generator that
    // passes 255 wraps around to 0.
    Frame f(size_t(w) * h);
    for (unsigned i = 0; i < w * h; ++i)
        f[i] = static_cast<unsigned char>(value(i));
    return f;
}

// 20 pixels: five of value 10, fifteen of value 20.
Frame tenAndTwenty()
{
    // At a width of 5 the first line is 10 and the other three are 20, so a result taken from the
    // whole frame differs from one taken from the first line alone.
    return monoFrame(5, 4, [](unsigned i) { return i < 5 ? 10 : 20; });
}

// A separate fixture name puts the camera view test into a suite of its own, with the same window
// and message handling.
class HistogramOnCameraView : public HistogramWindow {
protected:
    // Differs from kNoTaskId, so the fixture's own window does not answer to events meant for the
    // view's camera.
    static constexpr long kViewCameraId = 73;
};

// ---- the window's cases ------------------------------------------------------------------

TEST_F(HistogramWindow, BeforeAnyFrameTheBoxesKeepTheirDefaultRanges)
{
    EXPECT_EQ(m_window->rangeFrom()->minimum(), 0);
    // 99 and the 10240 of the location boxes are placeholders until a frame brings its real
    // limits, such as 255 for Mono8 or width - 1 for a line.
    EXPECT_EQ(m_window->rangeTo()->maximum(), 99);
    EXPECT_EQ(m_window->locationX()->maximum(), 10240);
    EXPECT_EQ(m_window->locationY()->maximum(), 10240);
    // The window is not shown in this test, so isVisible would be false for any child. isVisibleTo
    // tells whether the row would appear if the window were shown.
    EXPECT_FALSE(m_window->locationRow()->isVisibleTo(m_window.get()));
    for (int row = 0; row < VeskHistogramWidget::kRows; ++row)
        EXPECT_TRUE(m_window->table()->isRowHidden(row)) << row;
    EXPECT_EQ(m_window->windowTitle().toStdString(), "Histogram");
    EXPECT_EQ(m_window->axisLabel()->text().toStdString(), "Axis X");
}

// One scenario: its name becomes the test's name, so it has to be unique in the table and made of
// letters and digits. The function gets the fixture after SetUp has run.
struct WindowCase {
    const char* name;
    std::function<void(HistogramWindow&)> run;
};

// Each entry of the table runs on a fresh fixture, so modes, ranges and check marks set by one
// case do not reach the next.
class WindowCases : public HistogramWindow, public ::testing::WithParamInterface<WindowCase> { };

TEST_P(WindowCases, Run)
{
    GetParam().run(*this);
}

const WindowCase kWindowCases[] = {
    { "StatisticsAndCurveOfAMonoHistogram",
        [](HistogramWindow& t) {
            t.start();
            Frame f = tenAndTwenty();
            t.show(f, 5, 4, VeskPixel::Mono8);
            EXPECT_FALSE(t.m_window->table()->isRowHidden(0));
            EXPECT_TRUE(t.m_window->table()->isRowHidden(1));
            // Mean: (5 * 10 + 15 * 20) / 20 = 17.5. Deviation: (5 * 7.5² + 15 * 2.5²) / 20 =
            // 18.75, whose root is 4.33013. The divisor is the number of pixels, not one less.
            EXPECT_EQ(t.statistics(0), QStringList({ "10", "20", "17.5", "4.33013" }));
            EXPECT_EQ(t.cell(0, 1).toStdString(), "Grey");
            // Samples only where a count is.
            const std::vector<std::pair<double, double>> want { { 10, 5 }, { 20, 15 } };
            EXPECT_EQ(samplesOf(t.curve(0)), want);
            EXPECT_EQ(t.curve(0)->style(), QwtPlotCurve::Lines);
            EXPECT_EQ(t.m_window->xRange(), (_DataRange_ { 0, 255 }));
            EXPECT_EQ(t.m_window->rangeTo()->value(), 255);
            // The highest count, that of value 20, and not the highest grey value.
            EXPECT_EQ(t.m_window->shownYMax(), 15);
        } },
    { "AnOldModesResultIsNotDrawnAfterASwitch",
        [](HistogramWindow& t) {
            t.start();
            Frame first = tenAndTwenty();
            t.show(first, 5, 4, VeskPixel::Mono8);
            ASSERT_EQ(t.statistics(0).at(0).toStdString(), "10");
            // Pushed while the histogram is chosen, computed after the switch.
            Frame second = monoFrame(5, 4, [](unsigned) { return 40; });
            // This frame enters while the histogram is still chosen. The switch comes before the
            // step that computes it, so its result belongs to a mode that is no longer selected.
            t.feed(second, 5, 4, VeskPixel::Mono8);
            t.m_window->viewModeCombo()->setCurrentIndex(1);
            t.step();
            // The minimum stays 10 and does not become 40: the late result is dropped. The labels
            // and the location row wait as well, so the picture and its captions keep matching
            // until a frame of the new mode arrives.
            EXPECT_EQ(t.statistics(0).at(0).toStdString(), "10");
            EXPECT_FALSE(t.m_window->locationRow()->isVisibleTo(t.m_window.get()));
            EXPECT_EQ(t.m_window->axisLabel()->text().toStdString(), "Axis X");
            // The next frame is the new mode's: the range, labels and row reset.
            Frame third = monoFrame(5, 4, [](unsigned i) { return 50 + int(i); });
            t.show(third, 5, 4, VeskPixel::Mono8);
            EXPECT_TRUE(t.m_window->locationRow()->isVisibleTo(t.m_window.get()));
            EXPECT_EQ(t.m_window->axisLabel()->text().toStdString(), "Line Axis");
            // A line of 5 pixels has positions 0 to 4, so the upper end of the range drops from
            // 255 to width - 1.
            EXPECT_EQ(t.m_window->rangeTo()->value(), 4);
            EXPECT_EQ(t.curve(0)->style(), QwtPlotCurve::NoCurve);
            EXPECT_EQ(t.statistics(0).at(0).toStdString(), "50");
        } },
    { "TurnedByNinetyTheLineProfileFollowsTheDisplayedRow",
        [](HistogramWindow& t) {
            // 8 x 5, every pixel its own value; turned, the image shows 5 x 8.
            const unsigned w = 8, h = 5;
            Frame f = monoFrame(w, h, [](unsigned i) { return 1 + int(i); });
            t.m_window->viewModeCombo()->setCurrentIndex(1);
            t.start();
            t.show(f, w, h, VeskPixel::Mono8, 90);
            // Turned by 90 degrees, the 8 x 5 frame is shown 5 wide and 8 high. The boxes count in
            // displayed coordinates: x up to 4, y up to 7.
            EXPECT_EQ(t.m_window->locationX()->maximum(), int(h) - 1);
            EXPECT_EQ(t.m_window->locationY()->maximum(), int(w) - 1);
            EXPECT_EQ(t.m_window->axisLabel()->text().toStdString(), "Line Axis");
            // The mouse over displayed row 3.
            t.m_window->onMousePos(QPoint(2, 3));
            EXPECT_EQ(t.m_window->locationY()->value(), 3);
            // The new position takes effect with the next computed frame, so the same frame is
            // shown again after the mouse has moved.
            t.show(f, w, h, VeskPixel::Mono8, 90);
            std::vector<std::pair<double, double>> want;
            for (unsigned x = 0; x < h; ++x) {
                // Displayed (x, 3) is frame pixel (column 3, row h - 1 - x).
                want.emplace_back(double(x), double(f[(h - 1 - x) * w + 3]));
            }
            EXPECT_EQ(samplesOf(t.curve(0)), want);
        } },
    { "AMouseOutsideTheFrameIsHeldAtItsEdge",
        [](HistogramWindow& t) {
            t.m_window->viewModeCombo()->setCurrentIndex(2);
            t.start();
            // A pixel's value depends on its column alone: 1, 11, 21, 31, 41, 51. The value read
            // back thus tells which column was used.
            Frame f = monoFrame(6, 4, [](unsigned i) { return 1 + int(i % 6) * 10; });
            t.show(f, 6, 4, VeskPixel::Mono8);
            t.m_window->onMousePos(QPoint(5000, -7));
            // 5000 is held to width - 1 = 5 and -7 to 0. The profile then runs down the last
            // column, where the minimum is 51.
            EXPECT_EQ(t.m_window->locationX()->value(), 5);
            EXPECT_EQ(t.m_window->locationY()->value(), 0);
            t.show(f, 6, 4, VeskPixel::Mono8);
            EXPECT_EQ(t.statistics(0).at(0).toStdString(), "51");
        } },
    { "AnUncheckedRowLosesItsCurveAndKeepsItsStatistics",
        [](HistogramWindow& t) {
            t.start();
            Frame f(4 * 2 * 3);
            for (size_t i = 0; i < f.size(); ++i)
                f[i] = static_cast<unsigned char>(10 + i);
            t.show(f, 4, 2, VeskPixel::RGB8);
            EXPECT_TRUE(t.m_window->table()->isRowHidden(0));
            for (int row : { 1, 2, 3 })
                EXPECT_FALSE(t.m_window->table()->isRowHidden(row)) << row;
            EXPECT_TRUE(t.attached(2));
            // The check mark is read at the next refresh, so another frame has to be shown before
            // the curve is looked at.
            t.m_window->table()->setCellCheckState(2, 0, Qt::Unchecked, true);
            t.show(f, 4, 2, VeskPixel::RGB8);
            EXPECT_FALSE(t.attached(2));
            EXPECT_TRUE(t.attached(1));
            EXPECT_TRUE(t.attached(3));
            // The bytes count up from 10, so the first pixel is 10, 11, 12 and the smallest green
            // value is 11. It is still in the table although the curve is detached.
            EXPECT_EQ(t.statistics(2).at(0).toStdString(), "11");
        } },
    { "RestoreXAfterNarrowingGivesTheWholeRange",
        [](HistogramWindow& t) {
            t.start();
            Frame f = tenAndTwenty();
            t.show(f, 5, 4, VeskPixel::Mono8);
            t.m_window->rangeFrom()->setValue(5);
            t.m_window->rangeTo()->setValue(30);
            t.show(f, 5, 4, VeskPixel::Mono8);
            EXPECT_EQ(t.m_window->xRange(), (_DataRange_ { 5, 30 }));
            // The button sets both boxes at once, while xRange() is checked after one more frame.
            // The axis is read from the plot itself to see that the range got that far.
            t.m_window->restoreButton()->click();
            EXPECT_EQ(t.m_window->rangeFrom()->value(), 0);
            EXPECT_EQ(t.m_window->rangeTo()->value(), 255);
            t.show(f, 5, 4, VeskPixel::Mono8);
            EXPECT_EQ(t.m_window->xRange(), (_DataRange_ { 0, 255 }));
            const QwtScaleDiv& axis = t.m_window->plot()->axisScaleDiv(QwtPlot::xBottom);
            EXPECT_EQ(axis.lowerBound(), 0.0);
            EXPECT_EQ(axis.upperBound(), 255.0);
        } },
    { "AFormatChangeShowsItsRowsAndRange",
        [](HistogramWindow& t) {
            t.start();
            Frame f = tenAndTwenty();
            t.show(f, 5, 4, VeskPixel::Mono8);
            Frame twelve(5 * 4 * 2, 0);
            // Mono12 takes two bytes per pixel, low byte first: 0xff and 0x0f make 0x0fff = 4095,
            // the highest value of 12 bits. The other pixels stay 0.
            twelve[0] = 0xff;
            twelve[1] = 0x0f; // 4095
            t.show(twelve, 5, 4, VeskPixel::Mono12);
            EXPECT_FALSE(t.m_window->table()->isRowHidden(0));
            EXPECT_EQ(t.m_window->xRange(), (_DataRange_ { 0, 4095 }));
            EXPECT_EQ(t.statistics(0).at(1).toStdString(), "4095");
            Frame colour(5 * 4 * 3, 7);
            t.show(colour, 5, 4, VeskPixel::RGB8);
            // Grey and colour rows exclude each other: the change to RGB8 has to hide row 0 again
            // as well as bring up rows 1 to 3.
            EXPECT_TRUE(t.m_window->table()->isRowHidden(0));
            for (int row : { 1, 2, 3 })
                EXPECT_FALSE(t.m_window->table()->isRowHidden(row)) << row;
        } },
    { "WithWorkOffTheLastPictureStays",
        [](HistogramWindow& t) {
            t.start();
            Frame f = tenAndTwenty();
            t.show(f, 5, 4, VeskPixel::Mono8);
            t.m_window->SetWork(false);
            // A frame made of one new value, 99, would show at once in the minimum if it were
            // taken while work is off. The same frame is used after work is on again, so the
            // difference comes from the switch alone.
            Frame other = monoFrame(5, 4, [](unsigned) { return 99; });
            t.show(other, 5, 4, VeskPixel::Mono8);
            EXPECT_EQ(t.statistics(0).at(0).toStdString(), "10");
            t.m_window->SetWork(true);
            t.show(other, 5, 4, VeskPixel::Mono8);
            EXPECT_EQ(t.statistics(0).at(0).toStdString(), "99");
        } },
    { "ARegionReachingOutsideTheImageIsHeldToIt",
        [](HistogramWindow& t) {
            t.start();
            Frame f = monoFrame(6, 4, [](unsigned i) { return 1 + int(i % 6) * 10; });
            t.show(f, 6, 4, VeskPixel::Mono8);
            t.m_window->roiButton()->click();
            // Left, top, right, bottom as the view sends them.
            t.m_window->onROIChanged(QRect(QPoint(4, -5), QPoint(100, 100)));
            t.show(f, 6, 4, VeskPixel::Mono8);
            EXPECT_EQ(t.statistics(0).mid(0, 2), QStringList({ "41", "51" }));
            // This region has no pixel in common with the image. Nothing is expected of its
            // result; the tool has to get through the frame and give the full range 1 to 51 once
            // the whole image is chosen again.
            t.m_window->onROIChanged(QRect(QPoint(-50, -50), QPoint(-10, -10)));
            t.show(f, 6, 4, VeskPixel::Mono8);
            t.m_window->fullButton()->click();
            t.show(f, 6, 4, VeskPixel::Mono8);
            EXPECT_EQ(t.statistics(0).mid(0, 2), QStringList({ "1", "51" }));
        } },
    { "NoticeSixteenForEveryFrameOfAnotherCameraOrWithoutTaskChangesNothing",
        [](HistogramWindow& t) {
            t.start();
            // The first notice carries this window's id, but no task exists under it to register a
            // callback with. The second tells of a destroyed task under another id, so it must not
            // mark this window's task as gone.
            for (int i = 0; i < 50; ++i) {
                QFunction::Instance()->Notify(kNoTaskId, QFunction::NOTIFY_NO_DISPLAY_CALLBACK);
                QFunction::Instance()->Notify(kNoTaskId + 1, QFunction::NOTIFY_TASK_DESTROYED);
            }
            QCoreApplication::processEvents();
            EXPECT_FALSE(t.m_window->isTaskGone());
            Frame f = tenAndTwenty();
            t.show(f, 5, 4, VeskPixel::Mono8);
            EXPECT_EQ(t.statistics(0).at(0).toStdString(), "10");
        } },
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowCases, ::testing::ValuesIn(kWindowCases),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// Hidden through the ROI button the window feeds the overlay at every
// refresh: checked rows with their samples, unchecked ones empty.
TEST_F(HistogramWindow, HiddenThroughRoiEveryRefreshFeedsTheOverlay)
{
    // 72 bytes with the values 1 to 72, so each colour channel has counts and a checked row cannot
    // come out empty by chance.
    Frame f(6 * 4 * 3);
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = static_cast<unsigned char>(1 + i % 200);
    QSignalSpy shown(m_window.get(), &VeskHistogramWidget::sigShow);
    QSignalSpy region(m_window.get(), &VeskHistogramWidget::sigROIVisible);
    m_window->show();
    // The shown window runs its worker's own loop, so it is not known which frame is taken first.
    // Frames are fed again until the first colour row appears.
    ASSERT_TRUE(TestWait::until(
        [&] {
            feed(f, 6, 4, VeskPixel::RGB8);
            return !m_window->table()->isRowHidden(1);
        },
        10000));
    m_window->table()->setCellCheckState(2, 0, Qt::Unchecked, true);
    // Created after row 2 was unchecked, so the calls it records do not stem from a time when that
    // row still had samples.
    QSignalSpy out(m_window.get(), &VeskHistogramWidget::sigPlotDataOut);
    m_window->roiButton()->click();
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_FALSE(m_window->isFullFrame());
    ASSERT_GE(region.count(), 1);
    EXPECT_EQ(region.last().at(0).toBool(), true);
    EXPECT_EQ(region.last().at(1).toBool(), false);
    EXPECT_EQ(shown.last().at(0).toBool(), false);
    ASSERT_TRUE(TestWait::until(
        [&] {
            feed(f, 6, 4, VeskPixel::RGB8);
            // More than one refresh's worth of calls for three rows, so the feed is seen to go on
            // and not just to happen once when the window hides.
            return out.count() >= 9;
        },
        10000));
    // Of the signal's arguments, 0 holds the x values, 2 the x range, 3 the row, 4 whether the row
    // is drawn and 5 whether the histogram mode is on. An unchecked row is still sent, with empty
    // data, so the overlay can clear its curve.
    for (const QList<QVariant>& call : out) {
        const int row = call.at(3).toInt();
        const auto x = call.at(0).value<QVector<double>>();
        const bool visible = call.at(4).toBool();
        EXPECT_TRUE(call.at(5).toBool()) << "histogram";
        if (row == 2) {
            EXPECT_TRUE(x.isEmpty());
            EXPECT_FALSE(visible);
        } else {
            EXPECT_TRUE(row == 1 || row == 3) << row;
            EXPECT_FALSE(x.isEmpty());
            EXPECT_TRUE(visible);
        }
        EXPECT_EQ(call.at(2).value<_DataRange_>(), (_DataRange_ { 0, 255 }));
    }
    // The full-image button goes back to the whole frame.
    m_window->fullButton()->click();
    EXPECT_TRUE(m_window->isFullFrame());
    EXPECT_EQ(region.last().at(0).toBool(), false);
}

// ---- the CSV export ----------------------------------------------------------------------

struct ExportCase {
    // Becomes the test's name, with the same limits as in the table of window cases.
    const char* name;
    std::function<void(HistogramWindow&)> run;
};

class ExportCases : public HistogramWindow, public ::testing::WithParamInterface<ExportCase> { };

TEST_P(ExportCases, Run)
{
    GetParam().run(*this);
}

const ExportCase kExportCases[] = {
    { "AnEmptyBinBetweenTwoCountsExportsZero",
        [](HistogramWindow& t) {
            t.start();
            Frame f = tenAndTwenty();
            t.show(f, 5, 4, VeskPixel::Mono8);
            const QString path = t.m_root.filePath("mono.csv");
            ASSERT_TRUE(t.exportTo(path));
            const QString text = readAll(path);
            // The whole Mono8 histogram, one line per value.
            EXPECT_EQ(text, golden("mono8_histogram.csv"));
            const QStringList lines = text.split(QLatin1Char('\n'));
            // Counting starts below the column header, so lines above it do not count. The filter
            // for a leading digit also drops the empty string that split leaves after a final line
            // break.
            EXPECT_EQ(
                lines.mid(lines.indexOf("axis x,grey") + 1).filter(QRegularExpression("^\\d")).size(), 256);
            // The curve has samples at 10 and 20 alone, but the file lists the values in between
            // with a count of 0. The export therefore cannot be taken from the curve's samples.
            EXPECT_TRUE(lines.contains("15,0"));
            EXPECT_TRUE(t.m_messages.isEmpty());
            ASSERT_EQ(t.m_hintTexts.size(), 1);
            EXPECT_TRUE(t.m_hintTexts.at(0).contains("Exported.")) << t.m_hintTexts.at(0).toStdString();
            EXPECT_TRUE(QRegularExpression("^Histogram_\\d{14}\\.csv$").match(t.m_proposed).hasMatch())
                << t.m_proposed.toStdString();
        } },
    { "AColourLineProfileExportsEveryPositionWithThreeValues",
        [](HistogramWindow& t) {
            t.m_window->viewModeCombo()->setCurrentIndex(1);
            t.start();
            Frame f(4 * 2 * 3);
            for (size_t i = 0; i < f.size(); ++i)
                f[i] = static_cast<unsigned char>(i * 9);
            t.show(f, 4, 2, VeskPixel::RGB8);
            t.m_window->onMousePos(QPoint(0, 1));
            t.show(f, 4, 2, VeskPixel::RGB8);
            const QString path = t.m_root.filePath("profile.csv");
            ASSERT_TRUE(t.exportTo(path));
            EXPECT_EQ(readAll(path), golden("rgb8_line_profile.csv"));
            EXPECT_TRUE(t.m_proposed.startsWith("Line Profile_")) << t.m_proposed.toStdString();
        } },
    { "CancellingTheDialogWritesAndShowsNothing",
        [](HistogramWindow& t) {
            t.start();
            Frame f = tenAndTwenty();
            t.show(f, 5, 4, VeskPixel::Mono8);
            // The folder's content is compared as a whole, so a file left under some other name
            // would be noticed too.
            const QStringList before = QDir(t.m_root.path()).entryList(QDir::Files);
            ASSERT_TRUE(t.exportTo(QString()));
            EXPECT_EQ(QDir(t.m_root.path()).entryList(QDir::Files), before);
            EXPECT_TRUE(t.m_messages.isEmpty());
            EXPECT_TRUE(t.m_hintTexts.isEmpty());
        } },
    { "AnUnwritableFolderLeavesNoFileAndSaysSo",
        [](HistogramWindow& t) {
            t.start();
            Frame f = tenAndTwenty();
            t.show(f, 5, 4, VeskPixel::Mono8);
            // A folder that went away after it was chosen: nothing, not even
            // the super-user, can write there.
            const QString folder = t.m_root.filePath("gone");
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + "/x.csv";
            auto* remove = new QTimer;
            QObject::connect(remove, &QTimer::timeout, [&] {
                // The folder has to exist when the dialog opens and be gone when the file is
                // opened. The removal therefore waits for the dialog, and its 5 ms beat comes
                // before the 20 ms poll that answers it.
                if (qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                    QDir(folder).removeRecursively();
            });
            remove->start(5);
            ASSERT_TRUE(t.exportTo(path));
            delete remove;
            EXPECT_FALSE(QFile::exists(path));
            ASSERT_EQ(t.m_messages.size(), 1);
            EXPECT_EQ(t.m_messages.at(0).text, t.writeFailedText());
            EXPECT_EQ(t.m_messages.at(0).icon, 3);
            EXPECT_TRUE(t.m_hintTexts.isEmpty());
        } },
    { "AShortWriteRemovesTheFileAndSaysSo",
        [](HistogramWindow& t) {
            t.start();
            Frame f = tenAndTwenty();
            t.show(f, 5, 4, VeskPixel::Mono8);
            // A disk that fills up part way: a file size limit of the process
            // lets the first bytes through and refuses the rest.
            const QString path = t.m_root.filePath("full.csv");
            rlimit before {};
            getrlimit(RLIMIT_FSIZE, &before);
            // By default this signal ends the process when a write passes the limit. Ignored, it
            // lets the write fail with an error that the export can report.
            auto oldSignal = signal(SIGXFSZ, SIG_IGN);
            auto* limit = new QTimer;
            QObject::connect(limit, &QTimer::timeout, [&] {
                if (qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    rlimit small = before;
                    // Just the soft limit is lowered. The hard limit stays, so the old value can
                    // be set again without special rights. 100 bytes are far less than a file of
                    // 256 lines needs.
                    small.rlim_cur = 100;
                    setrlimit(RLIMIT_FSIZE, &small);
                    limit->stop();
                }
            });
            limit->start(5);
            // Kept in a variable and asserted further down: an assertion that fails leaves the
            // function, and the limit and the signal handling have to be restored before that.
            const bool ended = t.exportTo(path);
            setrlimit(RLIMIT_FSIZE, &before);
            signal(SIGXFSZ, oldSignal);
            delete limit;
            ASSERT_TRUE(ended);
            EXPECT_FALSE(QFile::exists(path));
            ASSERT_EQ(t.m_messages.size(), 1);
            EXPECT_EQ(t.m_messages.at(0).text, t.writeFailedText());
            EXPECT_TRUE(t.m_hintTexts.isEmpty());
        } },
    { "WithoutDataTheExportRefusesAfterTheDialog",
        [](HistogramWindow& t) {
            // start() is not called and no frame is fed. The export still asks for a path first,
            // which exportTo checks, and refuses afterwards.
            const QString path = t.m_root.filePath("none.csv");
            ASSERT_TRUE(t.exportTo(path));
            EXPECT_FALSE(QFile::exists(path));
            ASSERT_EQ(t.m_messages.size(), 1);
            EXPECT_EQ(t.m_messages.at(0).text.toStdString(), "Exporting failed. Empty data.");
            EXPECT_EQ(t.m_messages.at(0).icon, 3);
        } },
};

INSTANTIATE_TEST_SUITE_P(Cases, ExportCases, ::testing::ValuesIn(kExportCases),
    [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

TEST(HistogramCsv, AWriteBeyondAFullDiskIsAFailure)
{
    // The bare writer against a file-size limit: the first bytes land, the
    // rest is refused, and that is no success.
    TempDataRoot root;
    VeskHistogramCsv::Values values;
    // At one line per entry, 5000 entries need at least 5000 * 4 = 20000 bytes, well over the
    // limit of 4096 set below.
    values.entries[0].assign(5000, 7);
    rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto result = VeskHistogramCsv::write(root.filePath("short.csv"), values);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(result, VeskHistogramCsv::Failed);
    // The same values are written in full once the limit is lifted, which shows that the limit
    // caused the failure and not the data. A path that cannot be opened has a result of its own,
    // NotOpened, apart from a write that broke off.
    EXPECT_EQ(VeskHistogramCsv::write(root.filePath("whole.csv"), values), VeskHistogramCsv::Written);
    EXPECT_EQ(
        VeskHistogramCsv::write(root.filePath("no/such/folder.csv"), values), VeskHistogramCsv::NotOpened);
}

TEST_F(HistogramWindow, OnARaspberryPiTheRoiRowIsHidden)
{
    // The replaced command answers while the second window is constructed and is taken back right
    // after, so the row's state was settled in the constructor. The fixture's window was made in
    // SetUp, before the replacement, and serves as the counterexample.
    VeskInterface::TestHooks::setSystemCommandRunner(
        [](const QString&) { return QStringLiteral("Linux raspberrypi 6.1.21-v8+ aarch64 GNU/Linux"); });
    VeskHistogramWidget pi(kNoTaskId, nullptr);
    VeskInterface::TestHooks::setSystemCommandRunner({});
    EXPECT_FALSE(pi.roiRow()->isVisibleTo(&pi));
    EXPECT_TRUE(m_window->roiRow()->isVisibleTo(m_window.get()));
}

// ---- in a camera view -----------------------------------------------------------------

// The view makes its tool and overlay through the analysis tools, shows and
// hides the tool from its toolbar's command, closes it when a drawing mode
// starts on its camera and deletes both as it goes.
TEST_F(HistogramOnCameraView, TheViewBuildsShowsClosesAndDeletesItsTool)
{
    VeskAnalysisTools tools;
    // Set before the view is made, because the view already has its tool and overlay when its
    // constructor returns.
    COMMONINTERFACE::setAnalysisTools(&tools);
    auto view = std::make_unique<QRenderWidget>(kViewCameraId);
    // QPointer turns null when its object is deleted, so the end of this test can ask whether the
    // view took both widgets with it.
    QPointer<QWidget> tool = view->histogramWidget();
    QPointer<QWidget> overlay = view->histogramSubWidget();
    ASSERT_TRUE(tool);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(qobject_cast<VeskHistogramWidget*>(tool.data()));
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(overlay->isVisible());
    QSignalSpy region(view.get(), &QRenderWidget::sigROIVisible);

    view->onToolBarBtnClicked(QRenderWidget::CmdHistogram);
    EXPECT_TRUE(tool->isVisible());
    ASSERT_TRUE(view->embeddedToolBar());
    EXPECT_TRUE(view->embeddedToolBar()->isHistogramShown());
    // The same command opens and closes the tool. The toolbar's state is checked along with the
    // window, since the two have to agree.
    view->onToolBarBtnClicked(QRenderWidget::CmdHistogram);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(view->embeddedToolBar()->isHistogramShown());
    ASSERT_GE(region.count(), 1);
    EXPECT_FALSE(region.last().at(0).toBool());

    // A drawing mode started on this camera closes the tool.
    view->onToolBarBtnClicked(QRenderWidget::CmdHistogram);
    ASSERT_TRUE(tool->isVisible());
    // The event's info is given the camera id alone, so the mode has to be in place before the
    // view is notified. It is set back to none before the checks, so that later tests do not start
    // in a drawing mode.
    COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_AOI);
    _DRAW_MODE_CHANGE_INFO_ info;
    info.lCameraID = kViewCameraId;
    view->notify(VESK_EVENT_DRAW_MODE_CHANGED, &info);
    COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(view->embeddedToolBar()->isHistogramShown()) << "the tool's close reached the view";

    // The view's mouse position reaches the tool's location boxes.
    auto* window = qobject_cast<VeskHistogramWidget*>(tool.data());
    window->intake()->setFirstShowPending(false);
    window->worker()->step();
    // The empty step's answer, as the window's event loop gives it.
    ASSERT_TRUE(TestWait::until([window] { return !window->worker()->IsBusy(); }, 5000));
    Frame f(8 * 6, 9);
    displayFrameDataFunc(f.data(), unsigned(f.size()), 8, 6, 0, VeskPixel::Mono8, window->intake());
    // The position lies inside the 8 x 6 frame and comes through unchanged. The boxes are read
    // with no event processing in between, so the signal has to reach them directly.
    emit view->SigMousePos(QPoint(3, 2));
    EXPECT_EQ(window->locationX()->value(), 3);
    EXPECT_EQ(window->locationY()->value(), 2);

    // The view goes while the analysis tools still exist; the global pointer to that local object
    // is cleared at the end.
    view.reset();
    EXPECT_FALSE(tool) << "deleted with the view";
    EXPECT_FALSE(overlay);
    COMMONINTERFACE::setAnalysisTools(nullptr);
}

// ---- on a local file's render manager ---------------------------------------------------

TEST_F(HistogramWindow, ALocalFilesFramesReachTheToolUntilItGoes)
{
    QLocalCfg::Instance()->SetDataOutputFolder(m_root.filePath("out"));
    // 40 frames of 16 * 8 bytes make 5120 bytes. The factors 7 and 13 change the picture from
    // frame to frame and from pixel to pixel.
    const unsigned w = 16, h = 8, frames = 40;
    QByteArray data;
    for (unsigned f = 0; f < frames; ++f)
        for (unsigned i = 0; i < w * h; ++i)
            data.append(char((f * 7 + i * 13) & 0xFF));
    // The file holds bare pixels, so width, height and pixel format stand in its name.
    const QString path = m_root.filePath("belt_w16_h8_pMono8_f50.raw");
    {
        // The inner block closes the file, which writes out what is still buffered, before the
        // task reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    auto task = std::make_unique<QLocalTask>(-6);
    ASSERT_TRUE(task->ReadLocalFile(path));
    task->SetDisplayWnd(reinterpret_cast<void*>(0x4343));
    task->RenderManager()->SetDisplayRectWaitMs(0);
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    task->SetMainDisplayRect(&full, &full);
    // Declared after the task and therefore destroyed before it, also when an assertion ends the
    // test early. The window's destructor can still reach the render manager to take itself off.
    auto window = std::make_unique<VeskHistogramWidget>(-6, nullptr);
    window->worker()->setInterval(5);
    window->LocalFileSetCallBack(task.get());
    EXPECT_EQ(task->RenderManager()->DisplayFrameUser(), window->intake());
    window->show();
    task->ActionLocalPlaying();
    EXPECT_TRUE(TestWait::until([&] { return !window->table()->isRowHidden(0); }, 20000));
    // The task is still there and may be playing. A user pointer left in the render manager would
    // then lead to a destroyed intake, so the window has to deregister itself as it goes.
    window.reset();
    EXPECT_EQ(task->RenderManager()->DisplayFrameUser(), nullptr);
}

// ---- on a camera's render manager ---------------------------------------------------------

class HistogramOnCamera : public HistogramWindow {
protected:
    // Not the id of the fixture's own window, so that one does not take the camera's display
    // callback from the windows made in the tests.
    static constexpr long kCameraId = 72;
    void SetUp() override
    {
        HistogramWindow::SetUp();
        CameraTaskFixture::resetSdk();
        QLocalCfg::Instance()->SetSDKBufferSize(5);
        m_basic = PreviewTest::connectCamera(kCameraId, "VKGM0001");
        ASSERT_NE(m_basic, nullptr);
        m_camera = m_basic->_CameraTak();
        m_camera->SetBooleanNodePropertyValue(QStringLiteral("AcquisitionFrameRateEnable"), true);
        m_camera->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), 160.0f);
        // Every frame that arrives is displayed.
        m_camera->SetDisplayRate(1000);
        QLocalCfg::Instance()->SetDisplayRate(1000);
        m_camera->SetDisplayWnd(CameraTaskFixture::kWindow, 200, 100);
        m_camera->RenderManager()->SetDisplayRectWaitMs(0);
        // The callback is a plain function without captures, so the camera comes along as the user
        // pointer. The display rectangle is set again at a change of size, as the first frame's
        // size is not known here.
        m_camera->SetFrameSizeChangedCallBack(
            [](int, int, void* user) {
                tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
                static_cast<QCameraTask*>(user)->SetMainDisplayRect(&full, &full);
            },
            m_camera);
    }
    void TearDown() override
    {
        // Null when SetUp stopped at a camera that did not connect. Otherwise the order counts:
        // grabbing ends first, then the fixture's window goes, then the task is removed.
        if (m_camera)
            m_camera->StopGrabbing();
        HistogramWindow::TearDown();
        PreviewTest::removeTask(kCameraId);
        // The rate is kept in the shared configuration, which outlives the test, so it is set back
        // for those that follow.
        QLocalCfg::Instance()->SetDisplayRate(30);
    }
    // The user pointer the render manager passes with each displayed frame: a window's intake, or
    // null while none is registered.
    void* registeredUser() const { return m_camera->RenderManager()->DisplayFrameUser(); }

    QCameraBasicTask* m_basic = nullptr;
    QCameraTask* m_camera = nullptr;
};

TEST_F(HistogramOnCamera, AfterNoticeSeventeenTheCallbackIsOffAndExportRefuses)
{
    auto window = std::make_unique<VeskHistogramWidget>(kCameraId, nullptr);
    window->worker()->setInterval(5);
    EXPECT_EQ(registeredUser(), window->intake());
    ASSERT_EQ(m_camera->StartGrabbing(), 0u);
    window->show();
    ASSERT_TRUE(TestWait::until([&] { return !window->table()->isRowHidden(0); }, 20000));
    m_camera->StopGrabbing();

    // The notice is sent by hand while the task still exists. The render manager can thus still be
    // asked, and a later notice can register the window again.
    QFunction::Instance()->Notify(kCameraId, QFunction::NOTIFY_TASK_DESTROYED);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isTaskGone());
    EXPECT_EQ(registeredUser(), nullptr);

    // exportTo works on m_window, so the tested window takes that place. The fixture's original
    // window is then held by the local pointer and goes at the end of the test.
    std::swap(window, m_window);
    const QString path = m_root.filePath("gone.csv");
    ASSERT_TRUE(exportTo(path));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(m_messages.size(), 1);
    // A picture had been shown before the notice, yet the export finds no data: the window lets go
    // of its values along with the task.
    EXPECT_EQ(m_messages.at(0).text.toStdString(), "Exporting failed. Empty data.");

    // A later notice 16 registers the callback again.
    QFunction::Instance()->Notify(kCameraId, QFunction::NOTIFY_NO_DISPLAY_CALLBACK);
    QCoreApplication::processEvents();
    EXPECT_EQ(registeredUser(), m_window->intake());
}

TEST_F(HistogramOnCamera, DestroyedWhileTheCameraDisplaysAtItsHighestRate)
{
    ASSERT_EQ(m_camera->StartGrabbing(), 0u);
    // Several rounds, because the window's end meets the display thread at a different moment each
    // time.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        auto window = std::make_unique<VeskHistogramWidget>(kCameraId, nullptr);
        // The shortest interval used in these tests, so the worker is likely to be busy when the
        // window goes.
        window->worker()->setInterval(1);
        window->show();
        ASSERT_TRUE(TestWait::until([&] { return !window->table()->isRowHidden(0); }, 20000));
        const unsigned shown = m_camera->GetProcessedFrameCount();
        window.reset();
        // Off the render manager, which goes on displaying without it.
        EXPECT_EQ(registeredUser(), nullptr);
        // The count has to rise by at least six, so the camera is seen to go on displaying and not
        // to stop with the window. It also means that frames pass through the render manager
        // before the next round makes its window.
        ASSERT_TRUE(TestWait::until([&] { return m_camera->GetProcessedFrameCount() > shown + 5; }, 20000));
    }
}

} // namespace
