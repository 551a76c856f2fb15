// The screening tool's load and save of a thermal camera's 22 regions and
// 4 multi-region rules, against a bare loop of the same node accesses
// through the camera task, in the same run (offscreen, VKTH0005 connected
// over the virtual SDK, its feature tree read, its camera view made):
//   ScreeningLoad  the tool reading the camera's regions, rules, overlay and
//                  windows and showing them (list, image view, pages)
//   BareLoad       the same reads through QCameraTask, nothing shown
//   ScreeningSave  "Apply Param": collecting the pages, the save job's
//                  writes and "TempControlLoad", to the end of the save
//   BareSave       the same writes and the command through QCameraTask
// Each pair reports `rate_vs_bare` on the tool's side (bare time / tool
// time; the goal is at least 0.8).
#include "BenchCamera.h"
#include "SkinFiles.h"

#include <COMMONINTERFACE.h>
#include <FeatureSeamStubs.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QGetFeaturesThread.h>
#include <QRenderWidget.h>
#include <QTaskManager.h>
#include <TestTemperatureWidget.h>
#include <VeskFeatureTree.h>

#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>

namespace {

// The same id goes to the task manager, the feature tree, the panel stub, the camera view and the
// tool, so all of them meet one camera.
constexpr long kCameraId = 86005;

// Answers feature tree lookups for the bench camera alone. Another id gets null and false, and so
// does kCameraId as long as tree is null.
struct Panel : FeaturePanelStub {
    IVeskFeatureTree* featureTree(long id, bool) override { return id == kCameraId ? tree : nullptr; }
    bool isFeatureTreeExist(long id) override { return id == kCameraId && tree; }
    // Filled by Setup before the panel is handed to COMMONINTERFACE, so a lookup through it
    // already finds the tree.
    VeskFeatureTree* tree = nullptr;
};

// The settings written before the runs: every slot with its points, alarm
// and display switches; half of them in use; four rules.
bool writeSettings(QCameraTask* c)
{
    // Latches the first failure: the && in each lambda skips the call once ok is false, so no
    // later write reaches the camera and the function returns false.
    bool ok = true;
    // Same call as e below. The two names keep apart the writes that pick a slot from those that
    // set a value in it, which matters because the values after a selector belong to the slot it
    // picked.
    auto sel = [&](const char* name, unsigned v) { ok = ok && c->SetEnumerationNodePropertyValue(name, v); };
    auto b = [&](const char* name, bool v) { ok = ok && c->SetBooleanNodePropertyValue(name, v); };
    auto i = [&](const char* name, long long v) { ok = ok && c->SetIntegerNodePropertyValue(name, v); };
    auto e = [&](const char* name, unsigned v) { ok = ok && c->SetEnumerationNodePropertyValue(name, v); };
    auto f = [&](const char* name, float v) { ok = ok && c->SetFloatNodePropertyValue(name, v); };
    for (unsigned v = 0; v < 22; ++v) {
        sel("TempRegionSelector", v);
        // Even slots are on, which makes 11 of 22. bareLoad and bareSave use the same even test to
        // decide which slots get the longer treatment.
        b("TempRegionEnable", v % 2 == 0);
        if (v == 21) {
            i("TempRegionCenterPointPositionX", 320);
            i("TempRegionCenterPointPositionY", 256);
            i("TempRegionRadius", 36);
        } else {
            // Slots 0 to 9 have one point, 10 to 19 four and slot 20 two; slot 21 is the circle
            // above. bareLoad and bareSave repeat this layout by slot number, so a change here has
            // to be made in both.
            const int n = v < 10 ? 1 : v < 20 ? 4 : 2;
            i("TempRegionPointNum", n);
            for (int k = 0; k < n; ++k) {
                sel("TempRegionPointSelector", unsigned(k));
                // Slots ten apart start at the same pixel. Slot 13, point 2 lands at x = 20 + 24 *
                // 3 + 8 * 2 = 108 and y = 20 + 20 * 3 + 6 * 2 = 92; the largest values, slot 19
                // with point 3, are 260 and 218.
                i("TempRegionPointPositionX", 20 + 24 * (v % 10) + 8 * k);
                i("TempRegionPointPositionY", 20 + 20 * (v % 10) + 6 * k);
            }
        }
        // The alarm and the display values have selectors of their own, so the slot has to be
        // picked again for both groups.
        sel("TempRegionAlarmRuleSelector", v);
        b("TempRegionAlarmRuleEnable", v % 3 == 0);
        e("TempRegionAlarmRuleSource", v % 4);
        e("TempRegionAlarmRuleCondition", v % 2);
        // Runs from 30 for slot 0 to 51 for slot 21, so no two slots share a reference value.
        f("TempRegionAlarmReferenceValue", 30.0f + float(v));
        f("TempRegionAlarmRecoveryABSValue", 2.0f);
        sel("RegionDisplaySelector", v);
        b("RegionDisplayMaxTempEnable", true);
        b("RegionDisplayMinTempEnable", v % 2 == 0);
        b("RegionDisplayAvgTempEnable", true);
    }
    // Ends with the selector back on slot 0, as bareLoad and bareSave do too.
    sel("TempRegionSelector", 0);
    for (unsigned r = 0; r < 4; ++r) {
        sel("MultiRegionAlarmRuleSelector", r);
        b("MultiRegionAlarmRuleEnable", r % 2 == 0);
        // Rules 0 to 3 get the index pairs 1 and 11, 3 and 13, 5 and 15, 7 and 17, so no index is
        // used twice.
        e("MultiRegionIndexOne", 2 * r + 1);
        e("MultiRegionIndexTwo", 2 * r + 11);
        e("MultiRegionAlarmRuleSource", r);
        e("MultiRegionAlarmRuleCondition", r % 2);
        f("MultiRegionAlarmRuleReferenceValue", 40.0f + float(r));
    }
    sel("MultiRegionAlarmRuleSelector", 0);
    return ok;
}

// Brings the camera, its feature tree, the view and the tool up in that order, because each step
// uses what the one before left. The first failure sets error and returns, leaving the later
// pointers null, so a benchmark has to check error before it touches anything else.
struct Setup {
    Setup()
    {
        // An application that already exists is used as it is, and the skin is not loaded again.
        // Missing skin files give a warning and do not stop the run.
        if (!QApplication::instance()) {
            BenchCamera::application();
            if (!SkinFiles::load("Default"))
                std::fprintf(stderr, "the Default skin files are missing: timings without a skin\n");
        }
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!BenchCamera::findDevice("VKTH0005", &record)) {
            error = "VKTH0005 is not listed";
            return;
        }
        QCameraBasicTask* task = QTaskManager::Instance()->AddTask(kCameraId, false);
        task->_SetTaskInfo(kCameraId, record);
        if (task->_ConnectCamera(0) != 0) {
            error = "VKTH0005 does not connect";
            return;
        }
        camera = task->_CameraTak();
        // Written before the tree is created, so that the tree's first read and the tool's first
        // load find these settings in place.
        if (!writeSettings(camera)) {
            error = "the settings were not written";
            return;
        }
        panel.tree = new VeskFeatureTree(kCameraId);
        std::atomic<bool> read { false };
        QObject::connect(
            panel.tree, &VeskFeatureTree::SigFirstEndUpdateFeature, [&read](long) { read = true; });
        COMMONINTERFACE::setFeaturePanel(&panel);
        panel.tree->OnCameraOpen(0);
        QElapsedTimer wait;
        wait.start();
        // qWait keeps the event loop running, which a plain sleep would not. Running out of the 20
        // s is not an error by itself; the lookup below decides.
        while (!read && wait.elapsed() < 20000)
            QTest::qWait(10);
        // Covers both a read that did not finish in time and a camera that lacks the node.
        if (!panel.tree->propertyItemByName(QStringLiteral("TempRegionSelector"))) {
            error = "the feature tree has no TempRegionSelector";
            return;
        }
        // The probe and the view factory are installed before the tool is created, and the view is
        // requested here once so that a failure shows up as an error rather than in the timings.
        COMMONINTERFACE::setTaskProbe([](long id, int*) { return id == kCameraId; });
        COMMONINTERFACE::setRenderWidgetFactory([](long id) -> QWidget* { return new QRenderWidget(id); });
        if (!COMMONINTERFACE::renderWidgetInstance(kCameraId)) {
            error = "no camera view";
            return;
        }
        tool = new TestTemperatureWidget(nullptr);
        // This first load is not timed, so what the tool sets up once stays out of ScreeningLoad.
        // The region count afterwards proves that the load reached the camera.
        tool->BeforeStartWindows(kCameraId);
        if (tool->GetTempRegionParamMap().size() != 22)
            error = "the tool did not read the 22 regions";
    }

    // Taken from the task that QTaskManager handed out; the bare loops call it directly.
    QCameraTask* camera = nullptr;
    Panel panel;
    TestTemperatureWidget* tool = nullptr;
    // Null means that everything is ready. Otherwise it points to a string literal, which the
    // benchmarks pass to SkipWithError.
    const char* error = nullptr;
};

// The first caller pays for the construction and the others get the same object. A failed setup is
// kept as well: it is not tried again, and all four benchmarks skip with the same message.
Setup& setup()
{
    static Setup* s_setup = new Setup; // lives to the end: the skin's statics go first
    return *s_setup;
}

// The tree's readers re-read every feature after a save (and page switches
// read too); each pass waits for them, outside its timing, so that the tool
// and the bare loops meet the same quiet camera.
void waitReadersIdle(VeskFeatureTree* tree)
{
    QElapsedTimer wait;
    wait.start();
    auto busy = [tree] {
        // A running change reader always counts as busy. The full reader counts unless its update
        // type is polling, so a polling reader does not hold up the pass.
        return tree->changeReader()->isRunning()
            || (tree->fullReader()->isRunning()
                && tree->fullReader()->FeaturesUpdateType() != FEATURES_UPDATE_POLLING);
    };
    // Events are handled while waiting, so work queued for this thread gets done. After 10 s the
    // wait gives up without a message and the pass goes ahead.
    while (busy() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Mean seconds per pass, handed from one benchmark to the next. Zero means that the benchmark has
// not run, for example because a filter left it out or it was skipped.
double g_loadSeconds = 0, g_bareLoadSeconds = 0, g_saveSeconds = 0, g_bareSaveSeconds = 0;

// Times a repeated load by the tool. The clock starts after the wait for the readers, and with
// manual time just the measured span counts, so neither setup() nor the wait shows up in the
// result.
void ScreeningLoad(benchmark::State& state)
{
    Setup& s = setup();
    if (s.error) {
        state.SkipWithError(s.error);
        return;
    }
    QElapsedTimer clock;
    qint64 ns = 0;
    for (auto _ : state) {
        waitReadersIdle(s.panel.tree);
        clock.start();
        s.tool->BeforeStartWindows(kCameraId);
        const qint64 pass = clock.nsecsElapsed();
        ns += pass;
        // The library expects seconds: a pass of 12,500,000 ns is given as 0.0125 and reported as
        // 12.5 ms.
        state.SetIterationTime(double(pass) / 1e9);
    }
    // Has to be stored before BareLoad runs, since that one works out the ratio.
    g_loadSeconds = double(ns) / 1e9 / double(state.iterations());
    state.counters["regions"] = s.tool->GetTempRegionParamMap().size();
    state.counters["rules"] = s.tool->multiAlarms().size();
}
// The fixed count of 30 keeps the library from choosing its own number of passes. Benchmarks run
// in the order they are registered, so this line has to stay ahead of the one for BareLoad.
BENCHMARK(ScreeningLoad)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

// The reads of a load, as the tool makes them, nothing kept.
void bareLoad(QCameraTask* c)
{
    // One buffer per value type, overwritten by read after read. Results and return values are
    // ignored, since the cost of the calls is what counts.
    _VESKCC_INTVALUE_EX_T iv {};
    _VESKCC_FLOATVALUE_T fv {};
    _VESKCC_ENUMVALUE_T ev {};
    bool bv = false;
    for (unsigned v = 0; v < 22; ++v) {
        c->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionSelector"), v);
        c->GetBooleanNodePropertyValue(QStringLiteral("TempRegionEnable"), &bv, nullptr, true);
        // The count is read for its cost alone; the loop below takes n from the slot number. Over
        // all slots that makes 10 + 40 + 2 = 52 points, each with one selector write and two
        // reads.
        c->GetIntegerNodePropertyValue(QStringLiteral("TempRegionPointNum"), &iv, nullptr, true);
        if (v == 21) {
            c->GetIntegerNodePropertyValue(
                QStringLiteral("TempRegionCenterPointPositionX"), &iv, nullptr, true);
            c->GetIntegerNodePropertyValue(
                QStringLiteral("TempRegionCenterPointPositionY"), &iv, nullptr, true);
            c->GetIntegerNodePropertyValue(QStringLiteral("TempRegionRadius"), &iv, nullptr, true);
        } else {
            const unsigned n = v < 10 ? 1 : v < 20 ? 4 : 2;
            for (unsigned k = 0; k < n; ++k) {
                c->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionPointSelector"), k);
                c->GetIntegerNodePropertyValue(
                    QStringLiteral("TempRegionPointPositionX"), &iv, nullptr, true);
                c->GetIntegerNodePropertyValue(
                    QStringLiteral("TempRegionPointPositionY"), &iv, nullptr, true);
            }
        }
        c->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionAlarmRuleSelector"), v);
        c->GetBooleanNodePropertyValue(QStringLiteral("TempRegionAlarmRuleEnable"), &bv, nullptr, true);
        c->GetEnumerationNodePropertyValue(QStringLiteral("TempRegionAlarmRuleSource"), &ev, nullptr, true);
        c->GetEnumerationNodePropertyValue(
            QStringLiteral("TempRegionAlarmRuleCondition"), &ev, nullptr, true);
        c->GetFloatNodePropertyValue(QStringLiteral("TempRegionAlarmReferenceValue"), &fv, nullptr, true);
        c->GetFloatNodePropertyValue(QStringLiteral("TempRegionAlarmRecoveryABSValue"), &fv, nullptr, true);
        // Odd slots are switched off, so their display switches are not read; the 11 even ones go
        // on.
        if (v % 2 != 0)
            continue;
        c->SetEnumerationNodePropertyValue(QStringLiteral("RegionDisplaySelector"), v);
        // Single-point slots read the average switch alone. Of the even slots, 10 to 20 also read
        // maximum and minimum, which is six slots.
        if (v >= 10) {
            c->GetBooleanNodePropertyValue(QStringLiteral("RegionDisplayMaxTempEnable"), &bv, nullptr, true);
            c->GetBooleanNodePropertyValue(QStringLiteral("RegionDisplayMinTempEnable"), &bv, nullptr, true);
        }
        c->GetBooleanNodePropertyValue(QStringLiteral("RegionDisplayAvgTempEnable"), &bv, nullptr, true);
    }
    c->GetBooleanNodePropertyValue(QStringLiteral("LegendDisplayEnable"), &bv, nullptr, true);
    c->GetEnumerationNodePropertyValue(QStringLiteral("OverScreenDisplayProcessor"), &ev, nullptr, true);
    c->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionSelector"), 0);
    for (unsigned r = 0; r < 4; ++r) {
        c->SetEnumerationNodePropertyValue(QStringLiteral("MultiRegionAlarmRuleSelector"), r);
        c->GetBooleanNodePropertyValue(QStringLiteral("MultiRegionAlarmRuleEnable"), &bv, nullptr, true);
        // These four are all enumerations of the rule picked above, so one loop reads them.
        // Building the QString from the name is part of the timed work.
        for (const char* name : { "MultiRegionIndexOne", "MultiRegionIndexTwo", "MultiRegionAlarmRuleSource",
                 "MultiRegionAlarmRuleCondition" })
            c->GetEnumerationNodePropertyValue(QString::fromLatin1(name), &ev, nullptr, true);
        c->GetFloatNodePropertyValue(
            QStringLiteral("MultiRegionAlarmRuleReferenceValue"), &fv, nullptr, true);
    }
    c->SetEnumerationNodePropertyValue(QStringLiteral("MultiRegionAlarmRuleSelector"), 0);
}

void BareLoad(benchmark::State& state)
{
    Setup& s = setup();
    if (s.error) {
        state.SkipWithError(s.error);
        return;
    }
    QElapsedTimer clock;
    qint64 ns = 0;
    for (auto _ : state) {
        waitReadersIdle(s.panel.tree);
        clock.start();
        bareLoad(s.camera);
        const qint64 pass = clock.nsecsElapsed();
        ns += pass;
        state.SetIterationTime(double(pass) / 1e9);
    }
    g_bareLoadSeconds = double(ns) / 1e9 / double(state.iterations());
    // Bare time over tool time: 8 ms against 10 ms gives 0.8, and a higher value means a faster
    // tool. Without a tool time there is nothing to divide by, so the counter is left out.
    if (g_loadSeconds > 0)
        state.counters["tool_rate_vs_bare"] = g_bareLoadSeconds / g_loadSeconds;
}
BENCHMARK(BareLoad)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

// Times a save from the click on the button to the tool's end signal, so the event handling in
// between is part of the figure.
void ScreeningSave(benchmark::State& state)
{
    Setup& s = setup();
    if (s.error) {
        state.SkipWithError(s.error);
        return;
    }
    // Loads the pages from the camera first, so that the saves start from its current settings.
    s.tool->BeforeStartWindows(kCameraId);
    int ends = 0;
    QObject::connect(s.tool, &TestTemperatureWidget::SigEndSaveResult, s.tool, [&ends] { ++ends; });
    QElapsedTimer clock;
    qint64 ns = 0;
    for (auto _ : state) {
        // Taken before the click, so a save that ends while the click is still being handled is
        // noticed too and the loop below does not wait for a second signal.
        const int before = ends;
        waitReadersIdle(s.panel.tree);
        clock.start();
        QTest::mouseClick(s.tool->applyButton(), Qt::LeftButton);
        // The click may return before the save has ended. Handling events here lets a signal
        // queued for this thread arrive and raise ends.
        while (ends == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const qint64 pass = clock.nsecsElapsed();
        ns += pass;
        state.SetIterationTime(double(pass) / 1e9);
    }
    g_saveSeconds = double(ns) / 1e9 / double(state.iterations());
}
BENCHMARK(ScreeningSave)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

// The writes of a save, as the tool makes them.
void bareSave(QCameraTask* c)
{
    // Region, point, alarm and rule values are the ones writeSettings wrote, so repeated passes
    // leave those settings as they were.
    for (unsigned v = 0; v < 22; ++v) {
        const bool on = v % 2 == 0;
        c->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionSelector"), v);
        c->SetBooleanNodePropertyValue(QStringLiteral("TempRegionEnable"), on);
        if (v == 21) {
            c->SetIntegerNodePropertyValue(QStringLiteral("TempRegionCenterPointPositionX"), 320);
            c->SetIntegerNodePropertyValue(QStringLiteral("TempRegionCenterPointPositionY"), 256);
            c->SetIntegerNodePropertyValue(QStringLiteral("TempRegionRadius"), 36);
        } else {
            const int n = v < 10 ? 1 : v < 20 ? 4 : 2;
            c->SetIntegerNodePropertyValue(QStringLiteral("TempRegionPointNum"), n);
            for (int k = 0; k < n; ++k) {
                c->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionPointSelector"), unsigned(k));
                c->SetIntegerNodePropertyValue(
                    QStringLiteral("TempRegionPointPositionX"), 20 + 24 * (v % 10) + 8 * k);
                c->SetIntegerNodePropertyValue(
                    QStringLiteral("TempRegionPointPositionY"), 20 + 20 * (v % 10) + 6 * k);
            }
        }
        // A slot that is off gets its switch and its geometry and nothing more. Slot 21 is odd, so
        // the circle stops here as well.
        if (!on)
            continue;
        c->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionAlarmRuleSelector"), v);
        // Just even slots get here, so the rule is on for 0, 6, 12 and 18, the source is 0 or 2
        // and the condition is 0 throughout.
        c->SetBooleanNodePropertyValue(QStringLiteral("TempRegionAlarmRuleEnable"), v % 3 == 0);
        c->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionAlarmRuleSource"), v % 4);
        c->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionAlarmRuleCondition"), v % 2);
        c->SetFloatNodePropertyValue(QStringLiteral("TempRegionAlarmReferenceValue"), 30.0f + float(v));
        c->SetFloatNodePropertyValue(QStringLiteral("TempRegionAlarmRecoveryABSValue"), 2.0f);
        c->SetEnumerationNodePropertyValue(QStringLiteral("RegionDisplaySelector"), v);
        c->SetBooleanNodePropertyValue(QStringLiteral("RegionDisplayEnable"), true);
        if (v >= 10) {
            c->SetBooleanNodePropertyValue(QStringLiteral("RegionDisplayMaxTempEnable"), true);
            c->SetBooleanNodePropertyValue(QStringLiteral("RegionDisplayMinTempEnable"), true);
        }
        c->SetBooleanNodePropertyValue(QStringLiteral("RegionDisplayAvgTempEnable"), true);
        // Follows the same test as the alarm rule above, so the alarm display is on exactly where
        // the rule is.
        c->SetBooleanNodePropertyValue(QStringLiteral("RegionDisplayAlarmEnable"), v % 3 == 0);
    }
    c->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionSelector"), 0);
    c->SetBooleanNodePropertyValue(QStringLiteral("LegendDisplayEnable"), true);
    c->SetEnumerationNodePropertyValue(QStringLiteral("OverScreenDisplayProcessor"), 1);
    for (unsigned r = 0; r < 4; ++r) {
        c->SetEnumerationNodePropertyValue(QStringLiteral("MultiRegionAlarmRuleSelector"), r);
        c->SetBooleanNodePropertyValue(QStringLiteral("MultiRegionAlarmRuleEnable"), r % 2 == 0);
        c->SetEnumerationNodePropertyValue(QStringLiteral("MultiRegionIndexOne"), 2 * r + 1);
        c->SetEnumerationNodePropertyValue(QStringLiteral("MultiRegionIndexTwo"), 2 * r + 11);
        c->SetEnumerationNodePropertyValue(QStringLiteral("MultiRegionAlarmRuleSource"), r);
        c->SetEnumerationNodePropertyValue(QStringLiteral("MultiRegionAlarmRuleCondition"), r % 2);
        c->SetFloatNodePropertyValue(QStringLiteral("MultiRegionAlarmRuleReferenceValue"), 40.0f + float(r));
    }
    c->SetEnumerationNodePropertyValue(QStringLiteral("MultiRegionAlarmRuleSelector"), 0);
    // Comes after all the writes, as the closing step of the save, and is inside the timed span.
    c->SetCommandNodePropertyValue(QStringLiteral("TempControlLoad"));
}

// The clock stops when the last call returns; unlike ScreeningSave, nothing here waits for a
// signal or handles events within the timed span.
void BareSave(benchmark::State& state)
{
    Setup& s = setup();
    if (s.error) {
        state.SkipWithError(s.error);
        return;
    }
    QElapsedTimer clock;
    qint64 ns = 0;
    for (auto _ : state) {
        waitReadersIdle(s.panel.tree);
        clock.start();
        bareSave(s.camera);
        const qint64 pass = clock.nsecsElapsed();
        ns += pass;
        state.SetIterationTime(double(pass) / 1e9);
    }
    g_bareSaveSeconds = double(ns) / 1e9 / double(state.iterations());
    // Same ratio as for the load, from the save times; it needs ScreeningSave to have run earlier
    // in the same process.
    if (g_saveSeconds > 0)
        state.counters["tool_rate_vs_bare"] = g_bareSaveSeconds / g_saveSeconds;
}
BENCHMARK(BareSave)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

} // namespace
