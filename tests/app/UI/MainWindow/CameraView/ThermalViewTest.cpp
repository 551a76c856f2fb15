// A thermal camera's view: its five temperature display windows and the
// curve handed to the temperature-window page, the colour strip's geometry,
// texts and palette, and the strip following the camera's on-screen display,
// over the program's own hooks, the operation worker and the virtual
// thermal camera (render calls recorded).
#include "RenderViewTestSupport.h"

#include "CameraTaskFixture.h"
#include "FeatureSeamStubs.h"
#include "TempDataRoot.h"
#include "ZQRecorder.h"

#include <COMMONINTERFACE.h>
#include <CTreeItemValue.h>
#include <DisplayWindowParam.h>
#include <IVeskTempWindowDisplay.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QPreviewWidget.h>
#include <QRenderWidget.h>
#include <QTaskManager.h>
#include <TempRegionRowParam.h>
#include <TempWindowDisplayTools.h>
#include <VeskCameraViewRegistry.h>
#include <VeskHookInstaller.h>
#include <VeskListenTools.h>
#include <VeskPropertyTreeItem.h>
#include <VeskTemperatureStrip.h>
#include <VeskThermalRecords.h>

#include <VeskCameraSim.h>

#include <skinkit/CustomLabel.h>

#include <QApplication>
#include <QResource>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

// ThreadSanitizer looks this function up by name at start-up and reads one suppression per line.
// Nothing in the program calls it, so the attributes keep the symbol from being dropped or hidden.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

namespace {

using ViewTest::CentralStandIn;
using ViewTest::waitFor;
using Worker = VeskOperateCameraThread;

constexpr long kThermal = 51;
constexpr long kBare = 52; // a view whose camera has no task
const char* const kThermalSerial = "VKTH0005";

// The temperature-window page as its forwarder reaches it.
class PageRecorder : public QWidget, public IVeskTempWindowDisplay {
public:
    struct Curve {
        // No window has this index, so an entry that was never filled cannot pass for a hand-off.
        int index = -1;
        QVector<float> values;
        bool restarted = false;
        QDateTime start;
    };
    // Every call is appended rather than only the latest kept, so a case can check that a window
    // was handed on exactly once.
    QVector<QPair<int, int>> current;
    QVector<Curve> curves;
    int labels = 0;
    void clear()
    {
        current.clear();
        curves.clear();
        labels = 0;
    }

    void updateLabelInfo(DisplayWindowParam*, QMap<int, TempRegionRowParam*>&) override { ++labels; }
    void updateCurrentData(int index, int value) override { current.append(qMakePair(index, value)); }
    void updateCurveData(int index, const QVector<float>& values, bool restarted, QDateTime start) override
    {
        curves.append(Curve { index, values, restarted, start });
    }
};

// A measurement list whose regions hold what the cases put in.
class Outcome {
public:
    // All bytes start at zero, so a region that no case fills reads as disabled.
    Outcome()
        : m_bytes(int(VeskThermal::OutcomeSize), '\0')
    {
    }
    // Writes one region record: a 16-byte head, then 300 bytes per region, with the enable flag at
    // byte 0 and the four values at 76, 80, 84 and 88. Region 3 starts at 16 + 3 * 300 = 916, so
    // its maximum lies at 996. The index is not checked here; callers keep it within 0 to 21.
    Outcome& region(
        int r, bool enabled, int32_t minimum, int32_t maximum, int32_t average, int32_t difference)
    {
        char* e = m_bytes.data() + 16 + r * 300;
        e[0] = enabled ? 1 : 0;
        // Copied bytewise in the machine's own byte order, which avoids a typed pointer into a
        // char buffer.
        std::memcpy(e + 76, &minimum, 4);
        std::memcpy(e + 80, &maximum, 4);
        std::memcpy(e + 84, &average, 4);
        std::memcpy(e + 88, &difference, 4);
        return *this;
    }
    const QByteArray& bytes() const { return m_bytes; }
    // One byte under the full size is the smallest shortfall, so it tests the exact size check.
    QByteArray shortened() const { return m_bytes.left(m_bytes.size() - 1); }

private:
    QByteArray m_bytes;
};

// Changes the view's own parameters through the returned reference. Region and type go in
// unchecked, because cases pass values such as -1 and 22 that the view has to turn down itself;
// the window index must be valid.
void setWindow(QRenderWidget* view, int i, bool enable, int region, int type)
{
    DisplayWindowParam& w = view->GetDisplayWindowParam()[i];
    w.bEnable = enable;
    w.nRegionID = region;
    w.nValueType = type;
}

class ThermalView : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown() still runs, so it has to cope
    // with members that were never made.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QLocalCfg::Instance());
        CameraTaskFixture::resetSdk();
        ZQRecorder::instance().Clear();
        // The program's own start-up wiring: session hooks and the views.
        VeskHookInstaller::Install();
        // Answers every message box with 1 at once, since a modal box would block the test run.
        QFunction::setMessageBoxRunner(
            [](QWidget*, const QString&, const QString&, const QString&, int) { return 1; });
        m_central = std::make_unique<CentralStandIn>();
        TempWindowDisplayTools::boundDisplayWidget(&m_page);
    }
    void TearDown() override
    {
        m_bare.reset();
        TempWindowDisplayTools::removeDisplayWidget();
        QTaskManager* tasks = QTaskManager::Instance();
        for (int i = 0; i < tasks->GetTaskCount(false); ++i) {
            // The inner pointer can be null for a task that is not a camera's, so it is tested
            // before use.
            QCameraTask* camera = tasks->GetTaskByIndex(i, false)->_CameraTak();
            if (camera && camera->IsShotting())
                camera->StopGrabbing();
        }
        COMMONINTERFACE::clearRenderWidget();
        m_central.reset();
        // Deletes index 0 until the list is empty; a rising index would skip entries as the rest
        // move down.
        while (tasks->GetTaskCount(false) > 0)
            tasks->DelTaskByIndex(0, false);
        COMMONINTERFACE::setCurrentCameraID(-1);
        COMMONINTERFACE::setFeaturePanel(nullptr);
        COMMONINTERFACE::setRenderWidgetFactory(nullptr);
        COMMONINTERFACE::setCameraViews(nullptr);
        COMMONINTERFACE::setTaskProbe(nullptr);
        QFunction::setMessageBoxRunner(nullptr);
        VeskSim_ClearFaults();
    }

    // Makes the view directly and not through the registry or a connect, so measurements come only
    // from the test. The fixture owns it, and a second call replaces the first view.
    QRenderWidget* bareView()
    {
        m_bare = std::make_unique<QRenderWidget>(kBare);
        return m_bare.get();
    }

    // The thermal camera connected through the worker and grabbing, its view
    // shown as the multi-view shows it, with frames drawn.
    QRenderWidget* grabbingThermal()
    {
        // Each step needs the one before: the device must be listed to connect, and the view is
        // shown and has its window identifier reset before grabbing starts. Any failure gives
        // null, which callers assert on.
        if (!m_central->addCamera(kThermal, LUMO_INTERFACE_GIGE, kThermalSerial)
            || !m_central->run(Worker::OPERATE_CONNECT_CAMERA, kThermal))
            return nullptr;
        QRenderWidget* view = CentralStandIn::viewOf(kThermal);
        if (!view)
            return nullptr;
        view->resize(900, 700);
        view->show();
        view->resetCameraWinId();
        QApplication::processEvents();
        if (!m_central->run(Worker::OPERATE_START_GRABBING, kThermal))
            return nullptr;
        QCameraTask* task = camera();
        // Waiting for the enabled display setting proves that frames have arrived, as the task's
        // copy of it is filled from them.
        if (!task || !waitFor([&] { return task->OsdSettingCopy().bEnable; }, 5000))
            return nullptr;
        return view;
    }
    static QCameraTask* camera()
    {
        // Null until the camera is connected.
        QCameraBasicTask* basic = QTaskManager::Instance()->GetTaskByID(kThermal, false, false);
        return basic ? basic->_CameraTak() : nullptr;
    }
    // Later frames have carried the camera's settings once they show.
    static bool osdBecomes(int mode, bool enabled)
    {
        return waitFor(
            [&] {
                // Uses camera() without a null check, so call this only after grabbingThermal()
                // succeeded.
                const _OSD_SETTING_CHANGE_ osd = camera()->OsdSettingCopy();
                return osd.nMode == mode && osd.bEnable == enabled;
            },
            5000);
    }

    TempDataRoot m_root;
    std::unique_ptr<CentralStandIn> m_central;
    PageRecorder m_page;
    std::unique_ptr<QRenderWidget> m_bare;
};

// ---- windows and curve ----

TEST_F(ThermalView, WindowsTakeTheStatisticTheyAreSetTo)
{
    QRenderWidget* view = bareView();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < QRenderWidget::kDisplayWindows; ++i)
        EXPECT_EQ(view->GetDisplayWindowParam()[i].nWindowID, i);
    // Only the current camera's view hands values to the page, so without this line the page would
    // stay empty.
    COMMONINTERFACE::setCurrentCameraID(kBare);

    // The ends of the 32-bit range show that turning tenths into degrees does not overflow:
    // 2147483647 tenths must come out as 214748364.7.
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Value types 0 to 3 choose maximum, minimum, average and difference. The same 365 reaches the
    // page as the integer 365 from window 2 but as 36.5 from window 4, which is why a row has two
    // expected results.
    const struct Case {
        const char* what;
        bool enable;
        int window, region, type;
        bool entryEnabled;
        int32_t minimum, maximum, average, difference;
        bool shortCopy;
        bool taken;
        int value; // tenths, as the page gets it (windows 0 to 3)
        float curve; // degrees (window 4)
    } cases[] = {
        { "maximum 365 in window 2", true, 2, 3, 0, true, 100, 365, 200, 7, false, true, 365, 0 },
        { "maximum 365 in window 4", true, 4, 3, 0, true, 100, 365, 200, 7, false, true, 0, 36.5f },
        { "minimum", true, 0, 0, 1, true, -125, 365, 200, 7, false, true, -125, 0 },
        { "average", true, 1, 21, 2, true, 100, 365, 200, 7, false, true, 200, 0 },
        { "difference", true, 3, 5, 3, true, 100, 365, 200, 7, false, true, 7, 0 },
        { "value type 4", true, 0, 0, 4, true, 100, 365, 200, 7, false, false, 0, 0 },
        { "region 22", true, 0, 22, 0, true, 100, 365, 200, 7, false, false, 0, 0 },
        { "region -1", true, 0, -1, 0, true, 100, 365, 200, 7, false, false, 0, 0 },
        { "disabled entry", true, 0, 4, 0, false, 100, 365, 200, 7, false, false, 0, 0 },
        { "disabled window", false, 0, 4, 0, true, 100, 365, 200, 7, false, false, 0, 0 },
        { "short copy", true, 0, 4, 0, true, 100, 365, 200, 7, true, false, 0, 0 },
        { "extreme high", true, 4, 6, 0, true, kMin, kMax, 0, 0, false, true, 0, 214748364.7f },
        { "extreme low", true, 4, 6, 1, true, kMin, kMax, 0, 0, false, true, 0, -214748364.8f },
        { "extreme high, current", true, 1, 6, 0, true, kMin, kMax, 0, 0, false, true, kMax, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves all windows disabled and the curve empty, so what follows comes from this row's
        // one window. The page is cleared last, as the reset itself may call it.
        view->ResetDisplayWindowParam();
        view->ClearTempCurveData();
        m_page.clear();
        setWindow(view, c.window, c.enable, c.region, c.type);
        Outcome list;
        // Regions -1 and 22 have no record to fill. Their list stays all zero, and the view must
        // refuse the index by itself.
        if (c.region >= 0 && c.region < 22)
            list.region(c.region, c.entryEnabled, c.minimum, c.maximum, c.average, c.difference);
        // Taken after the reset, because values from earlier rows may still be held. The "minimum"
        // row puts -125 in window 0; if it is still there at "value type 4", that row expects -125
        // again, otherwise 0.
        const QMap<int, int> before = view->tempCurrentValues();
        view->SetTempResultInfo(c.shortCopy ? list.shortened() : list.bytes());
        view->OnTimerUpdateTempInfo();

        if (c.window == QRenderWidget::kCurveWindow) {
            const QVector<float> curve = view->tempCurve();
            // Fatal on a wrong size, so that curve[0] below is never read from an empty vector.
            ASSERT_EQ(curve.size(), c.taken ? 1 : 0);
            if (c.taken) {
                EXPECT_FLOAT_EQ(curve[0], c.curve);
                ASSERT_EQ(m_page.curves.size(), 1);
                EXPECT_EQ(m_page.curves[0].index, 4);
                EXPECT_EQ(m_page.curves[0].values, curve);
                EXPECT_FALSE(m_page.curves[0].restarted);
                EXPECT_TRUE(m_page.curves[0].start.isValid()) << "the first value starts the stretch";
            }
            // The curve window reports through updateCurveData(), so the checks on current values
            // do not apply to it.
            continue;
        }
        EXPECT_TRUE(m_page.curves.isEmpty());
        if (!c.enable) {
            EXPECT_TRUE(m_page.current.isEmpty()) << "a disabled window is not handed on";
            continue;
        }
        // An enabled window is handed on at each tick even when the list gave it nothing: it
        // repeats its last value, or 0 if it never had one.
        const int expected = c.taken ? c.value : before.value(c.window, 0);
        EXPECT_EQ(m_page.current, (QVector<QPair<int, int>> { qMakePair(c.window, expected) }));
        // A refused value must not create an entry, even though the page was given 0 for that
        // window.
        EXPECT_EQ(view->tempCurrentValues().contains(c.window), c.taken || before.contains(c.window));
    }
}

TEST_F(ThermalView, CurveHandOffCutsAndRestartsTheStretch)
{
    QRenderWidget* view = bareView();
    ASSERT_NE(view, nullptr);
    // Window 4 on the average of region 0. Each fed list holds 250 tenths there and so adds one
    // point of 25.0 degrees.
    setWindow(view, 4, true, 0, 2);
    Outcome list;
    list.region(0, true, 0, 0, 250, 0);
    auto feed = [&](int n) {
        for (int i = 0; i < n; ++i)
            view->SetTempResultInfo(list.bytes());
    };

    // A cut drops 10000 values: 20001 fed leave 10001, and 25000 leave 15000. Exactly 20000 stay
    // whole, which fixes the boundary. The view that is not current shows that the curve is
    // trimmed even if nobody receives it.
    const struct Case {
        const char* what;
        bool current;
        int values;
        int handed; // -1 nothing handed
        bool restarted;
        int kept;
    } cases[] = {
        { "a view that is not current", false, 25000, -1, false, 15000 },
        { "exactly 20000", true, 20000, 20000, false, 20000 },
        { "20001", true, 20001, 10001, true, 10001 },
        { "one", true, 1, 1, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->ClearTempCurveData();
        m_page.clear();
        // One above kBare names another camera, so the bare view is not the current one.
        COMMONINTERFACE::setCurrentCameraID(c.current ? kBare : kBare + 1);
        feed(c.values);
        // Checked before the timer step, so feeding alone has to keep the curve within the limit.
        EXPECT_LE(view->tempCurve().size(), QRenderWidget::kCurveLimit) << "never above the limit";
        // Read before the hand-off, which can move the start. The page must get this old start
        // along with its values.
        const QDateTime startBefore = view->tempCurveStart();
        // Start times count in milliseconds; the pause makes a restarted stretch differ from the
        // old one.
        QTest::qWait(5);
        view->OnTimerUpdateTempInfo();
        EXPECT_EQ(view->tempCurve().size(), c.kept);
        if (c.handed < 0) {
            EXPECT_TRUE(m_page.curves.isEmpty());
            EXPECT_TRUE(m_page.current.isEmpty());
            continue;
        }
        ASSERT_EQ(m_page.curves.size(), 1);
        EXPECT_EQ(m_page.curves[0].values.size(), c.handed);
        EXPECT_EQ(m_page.curves[0].restarted, c.restarted);
        EXPECT_EQ(m_page.curves[0].start, startBefore) << "the stretch handed on began then";
        if (c.restarted)
            EXPECT_GT(view->tempCurveStart(), startBefore) << "the next stretch begins after the cut";
        else
            EXPECT_EQ(view->tempCurveStart(), startBefore);
    }

    // The 10000th value starts the stretch again, as the first did.
    view->ClearTempCurveData();
    feed(1);
    const QDateTime first = view->tempCurveStart();
    QTest::qWait(5);
    // 1 + 9998 = 9999 values keep the first start, so the single value fed next is the 10000th.
    feed(9998);
    EXPECT_EQ(view->tempCurveStart(), first);
    feed(1);
    EXPECT_GT(view->tempCurveStart(), first);
}

TEST_F(ThermalView, ResetDisablesTheWindowsAndRelabelsThePageOfTheCurrentCamera)
{
    QRenderWidget* view = bareView();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < QRenderWidget::kDisplayWindows; ++i)
        setWindow(view, i, true, i, 0);
    view->GetTempRegionParamMap()->insert(3, new TempRegionRowParam);
    // With another camera current, the reset still disables this view's windows but must leave the
    // page's labels alone, as they describe that other camera.
    COMMONINTERFACE::setCurrentCameraID(kBare + 1);
    view->ResetDisplayWindowParam();
    EXPECT_EQ(m_page.labels, 0);
    for (int i = 0; i < QRenderWidget::kDisplayWindows; ++i)
        EXPECT_FALSE(view->GetDisplayWindowParam()[i].bEnable);
    COMMONINTERFACE::setCurrentCameraID(kBare);
    view->ResetDisplayWindowParam();
    // Exactly one call also proves that the earlier reset was not delivered late.
    EXPECT_EQ(m_page.labels, 1);
}

// ---- the strip ----

TEST(TemperatureStrip, GeometryKeepsInsideThePreview)
{
    QWidget preview;
    const struct Case {
        // The rectangles are given by inclusive corners: x 590 to 613 is 24 wide and y 20 to 435
        // is 416 high. Labels are 50 by 20 and centred on the bar, so their left edge is 590 + 12
        // - 25 = 577.
        int W, H, x, y;
        QRect bar, upper, lower;
    } cases[] = {
        // (480 - 416) / 2 - 20 = 12 is above the room for the upper label.
        { 640, 480, 590, 12, QRect(QPoint(590, 20), QPoint(613, 435)), QRect(QPoint(577, 0), QPoint(626, 19)),
            QRect(QPoint(577, 436), QPoint(626, 455)) },
        { 1920, 1080, 1870, 312, QRect(QPoint(1870, 312), QPoint(1893, 727)),
            QRect(QPoint(1857, 292), QPoint(1906, 311)), QRect(QPoint(1857, 728), QPoint(1906, 747)) },
        // Narrower than a label: the labels take the width, the bar its
        // middle.
        { 30, 600, -20, 72, QRect(QPoint(3, 72), QPoint(26, 487)), QRect(QPoint(0, 52), QPoint(29, 71)),
            QRect(QPoint(0, 488), QPoint(29, 507)) },
        // The labels would pass the right edge: they end at it.
        { 100, 600, 70, 72, QRect(QPoint(63, 72), QPoint(86, 487)), QRect(QPoint(50, 52), QPoint(99, 71)),
            QRect(QPoint(50, 488), QPoint(99, 507)) },
        // The lower label would end below the preview: it sits on its bottom.
        { 640, 600, 590, 170, QRect(QPoint(590, 164), QPoint(613, 579)),
            QRect(QPoint(577, 144), QPoint(626, 163)), QRect(QPoint(577, 580), QPoint(626, 599)) },
        // Too short for the bar and both labels (a cell of a nine-window
        // division): the labels at the top and the bottom, the bar between.
        { 640, 450, 590, 30, QRect(QPoint(590, 20), QPoint(613, 429)), QRect(QPoint(577, 0), QPoint(626, 19)),
            QRect(QPoint(577, 430), QPoint(626, 449)) },
        { 362, 298, 312, -79, QRect(QPoint(312, 20), QPoint(335, 277)),
            QRect(QPoint(299, 0), QPoint(348, 19)), QRect(QPoint(299, 278), QPoint(348, 297)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.W).arg(c.H).toStdString());
        // A new strip for each row, so no geometry is carried over from the previous size.
        VeskTemperatureStrip strip(kThermal, &preview);
        strip.SetMaxRect(c.W, c.H);
        // Asks for a bar of 24 x 416 at the row's position, which the strip then shifts or
        // shortens. In 640 x 600 at y 170 the lower label would end at 606, so it moves up to 580
        // and the bar to 580 - 416 = 164. In 640 x 450 the two labels leave 450 - 40 = 410 for the
        // bar.
        strip.SetCurrentGem(c.x, c.y, 24, 416);
        EXPECT_EQ(strip.colorBar()->geometry(), c.bar);
        EXPECT_EQ(strip.upperLabel()->geometry(), c.upper);
        EXPECT_EQ(strip.lowerLabel()->geometry(), c.lower);
        for (QWidget* part : { static_cast<QWidget*>(strip.colorBar()),
                 static_cast<QWidget*>(strip.upperLabel()), static_cast<QWidget*>(strip.lowerLabel()) })
            EXPECT_TRUE(QRect(0, 0, c.W, c.H).contains(part->geometry())) << part->objectName().toStdString();
    }
    VeskTemperatureStrip wide(kThermal, &preview);
    wide.SetMaxRect(640, 600);
    // At 80 the bar is wider than the usual 50 of a label, so the labels start at the bar's own x
    // and span 80. The upper one sits 20 above the bar, at y 80.
    wide.SetCurrentGem(100, 100, 80, 300);
    EXPECT_EQ(wide.upperLabel()->geometry(), QRect(100, 80, 80, 20))
        << "a wide bar gives the labels its width";
}

TEST(TemperatureStrip, TextsAreTenthsOfADegreeWithTheCelsiusSign)
{
    const QString celsius = QString(QChar(0x2103));
    // The input is a float, and 2147483647 has no exact float; it becomes 2147483648, hence the
    // text ends in .8 where the exact integer would give .7.
    const struct Case {
        float tenths;
        const char* text;
    } cases[] = {
        { -125, "-12.5" },
        { 370, "37.0" },
        { 0, "0.0" },
        { float(std::numeric_limits<int32_t>::max()), "214748364.8" },
        { float(std::numeric_limits<int32_t>::min()), "-214748364.8" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(VeskTemperatureStrip::TemperatureText(c.tenths), QLatin1String(c.text) + celsius);

    QWidget preview;
    VeskTemperatureStrip strip(kThermal, &preview);
    EXPECT_FALSE(strip.IsVisible()) << "made hidden";
    // Asked relative to the preview because the preview itself is never shown; plain visibility
    // would be false in any case.
    EXPECT_FALSE(strip.colorBar()->isVisibleTo(&preview));
    EXPECT_EQ(strip.upperLabel()->text(), QStringLiteral("0.0") + celsius);
    EXPECT_EQ(strip.lowerLabel()->text(), QStringLiteral("0.0") + celsius);
    // The lower temperature comes first: -125 goes to the lower label and 370 to the upper.
    strip.SetCurrentTemp(-125, 370);
    EXPECT_EQ(strip.lowerLabel()->text(), QStringLiteral("-12.5") + celsius);
    EXPECT_EQ(strip.upperLabel()->text(), QStringLiteral("37.0") + celsius);
}

// The camera's feature tree as far as the strip asks it: the palette item.
struct PaletteTree : FeatureTreeStub {
    std::unique_ptr<VeskPropertyTreeItem> item;
    // A null tag leaves the item unset, so the lookup below answers null, as a camera without a
    // palette would.
    explicit PaletteTree(const char* tag)
    {
        if (!tag)
            return;
        item = std::make_unique<VeskPropertyTreeItem>();
        item->setTagName(QLatin1String(tag));
    }
    VeskPropertyTreeItem* propertyItemByName(const QString& name) override
    {
        return name == QLatin1String("PalettesMode") ? item.get() : nullptr;
    }
};
struct PalettePanel : FeaturePanelStub {
    IVeskFeatureTree* tree = nullptr;
    // Gives the same tree for any camera. The test swaps the pointer between ticks to change what
    // the strip finds.
    IVeskFeatureTree* featureTree(long, bool) override { return tree; }
};

TEST(TemperatureStrip, PaletteFromTheFeatureTreeWhileShown)
{
    const QString rcc = QStringLiteral(TARVO_OUTPUT_DIR "/rcc/Client_Default.rcc");
    // The palette pictures live in this resource file, so the test stops here if it cannot be
    // registered.
    ASSERT_TRUE(QResource::registerResource(rcc));
    PalettePanel panel;
    COMMONINTERFACE::setFeaturePanel(&panel);
    QWidget preview;
    VeskTemperatureStrip strip(kThermal, &preview);
    const QString three = VeskTemperatureStrip::PalettePicture(3);
    EXPECT_EQ(three, QStringLiteral(":/Vesk/Temperature/Color3.bmp"));

    PaletteTree palettes("Enumeration");
    palettes.item->value()->setValue(QVariant(qint64(3)));
    panel.tree = &palettes;
    // Showing the strip both starts the timer and reads the palette, so the picture is checked
    // without waiting for a tick.
    strip.SetVisible(true);
    EXPECT_TRUE(strip.timer().isActive());
    EXPECT_EQ(strip.timer().interval(), 500);
    EXPECT_EQ(strip.colorBar()->cBorderImage(), three) << "read at once when shown";

    // Nothing to go by keeps the picture.
    PaletteTree noItem(nullptr);
    PaletteTree noValue("Category");
    PaletteTree unknown("Enumeration");
    unknown.item->value()->setValue(QVariant(qint64(99)));
    // The four sources are no tree, a tree without the item, an item whose tag is not an
    // enumeration, and a value without a picture. Each must keep picture 3, so the strip never
    // goes blank.
    for (IVeskFeatureTree* tree :
        std::initializer_list<IVeskFeatureTree*> { nullptr, &noItem, &noValue, &unknown }) {
        panel.tree = tree;
        // Called directly, so the rows do not each wait half a second for the timer.
        strip.OnTimerUpdate();
        EXPECT_EQ(strip.colorBar()->cBorderImage(), three);
    }
    // With no panel at all there is no tree to ask, and the tick must cope with that too.
    COMMONINTERFACE::setFeaturePanel(nullptr);
    strip.OnTimerUpdate();
    EXPECT_EQ(strip.colorBar()->cBorderImage(), three);

    // The next tick follows a new palette.
    PaletteTree seven("Enumeration");
    seven.item->value()->setValue(QVariant(qint64(7)));
    panel.tree = &seven;
    COMMONINTERFACE::setFeaturePanel(&panel);
    // This time the strip's own timer has to do the work; 2000 ms leaves room for several of its
    // 500 ms periods.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return strip.colorBar()->cBorderImage().endsWith("Color7.bmp"); }, 2000));
    strip.SetVisible(false);
    EXPECT_FALSE(strip.timer().isActive());
    // The panel is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    COMMONINTERFACE::setFeaturePanel(nullptr);
    QResource::unregisterResource(rcc);
}

// ---- through the camera ----

// The thermal tool's windows set on a grabbing camera reach a page bound to
// the forwarder with the values of the lists the task copied.
TEST_F(ThermalView, PageGetsTheValuesOfTheCamerasMeasurements)
{
    QRenderWidget* view = grabbingThermal();
    ASSERT_NE(view, nullptr);
    // The virtual camera's region r reads 200 + 20 r + drift (0 to 49)
    // tenths on average, with the maximum 25 above.
    setWindow(view, 0, true, 1, 0);
    setWindow(view, 2, true, 3, 2);
    setWindow(view, 4, true, 0, 2);
    COMMONINTERFACE::setCurrentCameraID(kThermal);
    // Drops what the page received before the three windows were set and the camera became
    // current.
    m_page.clear();
    ASSERT_TRUE(waitFor(
        [&] {
            bool zero = false, two = false;
            for (const auto& v : m_page.current) {
                // Region 1 averages 200 + 20 = 220 plus a drift of 0 to 49, and its maximum is 25
                // higher: 245 to 294. Region 3 averages 200 + 60 = 260 to 309.
                zero = zero || (v.first == 0 && v.second >= 245 && v.second <= 294);
                two = two || (v.first == 2 && v.second >= 260 && v.second <= 309);
            }
            // More than one curve value shows that successive lists are added to the stretch
            // instead of replacing it.
            return zero && two && !m_page.curves.isEmpty() && m_page.curves.last().values.size() > 1;
        },
        5000));
    // Windows 1 and 3 were never enabled, and window 4 goes out as a curve, so no other index may
    // appear.
    for (const auto& v : m_page.current)
        EXPECT_TRUE(v.first == 0 || v.first == 2) << v.first;
    for (float degrees : m_page.curves.last().values) {
        // Region 0 averages 200 to 249 tenths, which the curve holds as 20.0 to 24.9 degrees.
        EXPECT_GE(degrees, 20.0f);
        EXPECT_LE(degrees, 24.9f);
    }
    EXPECT_EQ(m_page.curves.last().index, 4);

    // Copies on their way when the view goes reach nothing.
    for (int i = 0; i < 5; ++i)
        VeskCameraViewRegistry::TempResult(kThermal, Outcome().bytes());
    ASSERT_TRUE(m_central->run(Worker::OPERATE_STOP_GRABBING, kThermal));
    COMMONINTERFACE::removeRenderWidget(kThermal);
    // Runs events once the view is gone, so that anything still posted for it is handled now,
    // inside the test.
    QApplication::processEvents();
    // findRenderWidget() only looks; viewOf() would make a new view and hide the result.
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(kThermal), nullptr);
}

TEST_F(ThermalView, StripFollowsTheOnScreenDisplayAndShowsTheWholeImageTemperatures)
{
    QRenderWidget* view = grabbingThermal();
    ASSERT_NE(view, nullptr);
    VeskTemperatureStrip* strip = view->tempStrip();
    ASSERT_NE(strip, nullptr);
    QCameraTask* task = camera();

    // The whole-image record of the virtual camera: 66.0 above, 15.0 below.
    const QString celsius = QString(QChar(0x2103));
    EXPECT_TRUE(
        waitFor([&] { return strip->upperLabel()->text() == QStringLiteral("66.0") + celsius; }, 5000))
        << strip->upperLabel()->text().toStdString();
    EXPECT_EQ(strip->lowerLabel()->text(), QStringLiteral("15.0") + celsius);

    // A preview of 640 x 480: the strip's parts take their places.
    view->previewWidget()->resize(640, 480);
    // The resize alone is not relied on; this notice makes the view lay the strip out again. The
    // checks follow at once, so it must act within the call.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_TEMPERATURE_OSD, nullptr);
    EXPECT_TRUE(strip->IsVisible());
    EXPECT_TRUE(strip->timer().isActive());
    // The same places as the 640 x 480 row of the geometry test, now reached through the real
    // view.
    EXPECT_EQ(strip->colorBar()->geometry(), QRect(QPoint(590, 20), QPoint(613, 435)));
    EXPECT_EQ(strip->upperLabel()->geometry(), QRect(QPoint(577, 0), QPoint(626, 19)));
    EXPECT_EQ(strip->lowerLabel()->geometry(), QRect(QPoint(577, 436), QPoint(626, 455)));
    EXPECT_EQ(strip->colorBar()->parentWidget(), view->previewWidget());

    // Each row starts from the state the previous one left. The last row returns to kind 2,
    // enabled, and shows that a hidden strip comes back with its timer running.
    const struct Case {
        const char* what;
        int mode;
        bool enabled;
        bool shown;
    } cases[] = {
        { "kind 1", 1, true, false },
        { "kind 2", 2, true, true },
        { "display off", 2, false, false },
        { "kind 3, display off", 3, false, false },
        { "kind 2 again", 2, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(task->SetIntegerNodePropertyValue(QStringLiteral("ThermalOSDMode"), c.mode));
        ASSERT_TRUE(task->SetBooleanNodePropertyValue(QStringLiteral("ThermalOSDEnable"), c.enabled));
        // The task's copy changes only once frames carry the new setting; a notice sent earlier
        // could lay the strip out by the old one.
        ASSERT_TRUE(osdBecomes(c.mode, c.enabled)) << "later frames carry the setting";
        // Laid out again on the notice of a changed display setting.
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_TEMPERATURE_OSD, nullptr);
        EXPECT_EQ(strip->IsVisible(), c.shown);
        // The timer must stop with the strip, so a hidden strip does not go on reading the
        // palette.
        EXPECT_EQ(strip->timer().isActive(), c.shown);
        EXPECT_EQ(strip->upperLabel()->isVisibleTo(view->previewWidget()), c.shown);
    }
    ASSERT_TRUE(m_central->run(Worker::OPERATE_STOP_GRABBING, kThermal));
}

} // namespace
