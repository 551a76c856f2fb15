// The feature panel's common features and trigger pages against the bare
// work they stand for, on the colour camera (VKGC0002) grabbing in software
// trigger mode, its tree built and read once, the panel shown:
//
// BM_AutoTrigger: the trigger page's auto trigger at a 10 ms period (the
// tree's timer executing "TriggerSoftware" through the camera task) against
// a bare 10 ms precise QTimer executing the same command through the task,
// each for two seconds of the event loop, in the same run. Reported:
// executions per second of both and their ratio (goal at least 0.9), and
// the frames per second the triggers brought through the grab pipeline.
//
// BM_PostedEventDelay: events posted to the GUI thread every 3 ms, each
// stamped; the delay until it is delivered, while the auto trigger runs at
// 10 ms against the idle loop. Reported (medians): both delays and their
// ratio (goal at most 2).
//
// BM_VisibilityRule: the common features page's reaction to one watched
// change ("HueEnable" changed: the white-balance rows' visibility rule and
// the views' notices handled) against the bare camera reads that rule makes
// ("BalanceWhiteAuto", the pixel format, the four processing switches).
// Reported (medians): both times and their ratio (goal at most 1.2).

#include "BenchCamera.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskCommonFeature.h>
#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskMainFeatureWidget.h>
#include <VeskPropertyTreeItem.h>
#include <VeskPropertyTreeModel.h>
#include <VeskTriggerFeature.h>

#include <VeskCameraSim.h>

#include <skinkit/Custom.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QResource>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Item = VeskPropertyTreeItem;

constexpr long kCameraId = 62;
constexpr int kPeriodMs = 10;
constexpr int kRunMs = 2000;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Medians, so that a moment of load on a shared machine does not decide a
// ratio.
struct Samples {
    void add(double value) { values.push_back(value); }
    double median()
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    }
    std::vector<double> values;
};

bool runUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::usleep(50);
    }
    QCoreApplication::processEvents();
    return true;
}

// The event loop for a while, as the program runs it.
void runLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

quint64 executions()
{
    return VeskSim_CallCount("VESK_CC_SetCommandValue");
}

struct Setup {
    Setup()
    {
        BenchCamera::application();
        QResource::registerResource(QStringLiteral(TARVO_OUTPUT_DIR "/rcc/Skinkit_Default.rcc"));
        QResource::registerResource(QStringLiteral(TARVO_OUTPUT_DIR "/rcc/Client_Default.rcc"));
        QResource::registerResource(QStringLiteral(TARVO_OUTPUT_DIR "/rcc/ToolBarBtn_Default.rcc"));
        Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
        Custom::changeSkin();
        if (!QLocalCfg::Instance())
            return;
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!BenchCamera::findDevice("VKGC0002", &record))
            return;
        QCameraBasicTask* task = QTaskManager::Instance()->AddTask(kCameraId, false);
        task->_SetTaskInfo(kCameraId, record);
        task->_SetCameraName(QStringLiteral("VKGC0002"));
        if (task->_ConnectCamera(0) != 0)
            return;
        camera = task->_CameraTak();
        panel = VeskMainFeatureWidget::instance(nullptr);
        tree = panel->featureTree(kCameraId, false);
        tree->OnCameraOpen(0);
        if (!runUntil([&] { return tree->HadUpdatedOnce() && !tree->fullReader()->isRunning(); }))
            return;
        tree->noCacheTimer()->stop();
        panel->resize(560, 900);
        panel->show();
        panel->setCurrentCameraID(kCameraId);
        QCoreApplication::processEvents();
        common = static_cast<VeskCommonFeature*>(
            panel->page(VeskMainFeatureWidget::FeatureTabIndex_CommonFeature));
        trigger
            = static_cast<VeskTriggerFeature*>(panel->page(VeskMainFeatureWidget::FeatureTabIndex_Trigger));
        camera->SetEnumerationNodePropertyValue(QStringLiteral("TriggerMode"), 1);
        camera->SetEnumerationNodePropertyValue(QStringLiteral("TriggerSource"), 1); // Software
        ready = common && trigger;
    }
    // Grabbing only while a case needs it: its threads must not outlive the
    // run.
    struct Grabbing {
        explicit Grabbing(QCameraTask* c)
            : camera(c)
        {
            camera->StartGrabbing();
        }
        ~Grabbing() { camera->StopGrabbing(); }
        QCameraTask* camera;
    };

    // The page's row edited as its model does.
    bool editTrigger(const char* node, const QVariant& value)
    {
        Item* row = trigger->getItemByNodeName(QLatin1String(node), nullptr, -1);
        VeskPropertyTreeModel* model = trigger->treeView()->propertyModel();
        return row && model->setData(model->indexFromItem(row, 1), value, Qt::EditRole);
    }
    bool autoTrigger(bool on, int periodMs)
    {
        return (!on || editTrigger("Custom_AutoTrigTime", qlonglong(periodMs)))
            && editTrigger("Custom_EnableAutoTrig", on);
    }

    QCameraTask* camera = nullptr;
    VeskMainFeatureWidget* panel = nullptr;
    VeskFeatureTree* tree = nullptr;
    VeskCommonFeature* common = nullptr;
    VeskTriggerFeature* trigger = nullptr;
    bool ready = false;
};

Setup& setup()
{
    static Setup s_setup;
    return s_setup;
}

void BM_AutoTrigger(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no colour camera");
        return;
    }
    Setup::Grabbing grabbing(s.camera);
    double oursRate = 0, bareRate = 0, framesRate = 0;
    for (auto _ : state) {
        quint64 before = executions();
        unsigned frames = s.camera->GetRecvFrameNum();
        Clock::time_point start = Clock::now();
        s.autoTrigger(true, kPeriodMs);
        runLoop(kRunMs);
        s.autoTrigger(false, kPeriodMs);
        double elapsed = seconds(Clock::now() - start);
        oursRate = double(executions() - before) / elapsed;
        framesRate = double(s.camera->GetRecvFrameNum() - frames) / elapsed;

        QTimer bare;
        bare.setTimerType(Qt::PreciseTimer);
        QObject::connect(&bare, &QTimer::timeout,
            [&] { s.camera->SetCommandNodePropertyValue(QStringLiteral("TriggerSoftware")); });
        before = executions();
        start = Clock::now();
        bare.start(kPeriodMs);
        runLoop(kRunMs);
        bare.stop();
        elapsed = seconds(Clock::now() - start);
        bareRate = double(executions() - before) / elapsed;
        state.SetIterationTime(elapsed);
    }
    state.counters["auto_trigger_per_s"] = oursRate;
    state.counters["bare_timer_per_s"] = bareRate;
    state.counters["frames_per_s"] = framesRate;
    state.counters["ratio"] = bareRate > 0 ? oursRate / bareRate : 0;
}
BENCHMARK(BM_AutoTrigger)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Posts a stamped event every 3 ms for a while and keeps each delay.
class DelayProbe : public QObject {
public:
    struct Stamped : QEvent {
        Stamped()
            : QEvent(QEvent::User)
            , at(Clock::now())
        {
        }
        Clock::time_point at;
    };
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        delays.add(seconds(Clock::now() - static_cast<Stamped*>(e)->at));
        return true;
    }
    double run(int ms)
    {
        delays = {};
        QTimer poster;
        poster.setTimerType(Qt::PreciseTimer);
        QObject::connect(
            &poster, &QTimer::timeout, [this] { QCoreApplication::postEvent(this, new Stamped); });
        poster.start(3);
        runLoop(ms);
        poster.stop();
        QCoreApplication::sendPostedEvents(this);
        return delays.median();
    }
    Samples delays;
};

void BM_PostedEventDelay(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no colour camera");
        return;
    }
    Setup::Grabbing grabbing(s.camera);
    DelayProbe probe;
    double idle = 0, running = 0;
    for (auto _ : state) {
        idle = probe.run(kRunMs);
        s.autoTrigger(true, kPeriodMs);
        running = probe.run(kRunMs);
        s.autoTrigger(false, kPeriodMs);
        state.SetIterationTime(2.0 * kRunMs / 1000.0);
    }
    state.counters["idle_delay_us"] = idle * 1e6;
    state.counters["auto_trigger_delay_us"] = running * 1e6;
    state.counters["ratio"] = idle > 0 ? running / idle : 0;
}
BENCHMARK(BM_PostedEventDelay)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_VisibilityRule(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no colour camera");
        return;
    }
    s.panel->onTabIndexChange(VeskMainFeatureWidget::FeatureTabIndex_CommonFeature);
    Item* hue = s.tree->propertyItemByName(QStringLiteral("HueEnable"));
    const QStringList switches { "HueEnable", "SaturationEnable", "GammaEnable",
        "ColorTransformationEnable" };
    Samples ours;
    Samples bare;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        s.common->itemValueChanged(hue);
        QCoreApplication::sendPostedEvents();
        const double rule = seconds(Clock::now() - start);
        ours.add(rule);
        state.PauseTiming();
        start = Clock::now();
        _VESKCC_ENUMVALUE_T mode = {};
        s.camera->GetEnumerationNodePropertyValue(QStringLiteral("BalanceWhiteAuto"), &mode, nullptr, true);
        for (const QString& name : switches) {
            bool on = false;
            s.camera->GetBooleanNodePropertyValue(name, &on, nullptr, true);
        }
        benchmark::DoNotOptimize(s.camera->IsBayerFrame());
        bare.add(seconds(Clock::now() - start));
        state.ResumeTiming();
        state.SetIterationTime(rule);
    }
    state.counters["rule_us"] = ours.median() * 1e6;
    state.counters["bare_reads_us"] = bare.median() * 1e6;
    state.counters["ratio"] = ours.median() / bare.median();
}
BENCHMARK(BM_VisibilityRule)->Iterations(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
