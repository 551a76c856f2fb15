// The embedded-information and event rows of the "Advanced Features" page on
// the colour camera (VKGC0002: nine embedded-information names, four
// events), its tree built and read once, the page current:
//
// BM_EventRefresh: the event rows' check states read from the camera (the
// refresh every camera switch makes), against the bare camera accesses it
// needs (per event a selector write and a notification read). Reported
// (medians): both times, their ratio and the time per event.
//
// BM_WatermarkClick: one embedded-information box clicked on and off (the
// register read, written and the tree's re-reads queued), against a bare
// read and write of the register. Reported (medians): both times and their
// ratio.

#include "BenchCamera.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskFeatureTree.h>
#include <VeskImgProcessingFeature.h>
#include <VeskMainFeatureWidget.h>

#include <grabwire/Grabwire.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomLoadingDialog.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QResource>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kCamera = 62;
const char* const kSerial = "VKGC0002";
const unsigned kEvents[4] = { 0x9000, 0x9001, 0x9003, 0x9004 };

bool findDevice(const char* serial, _LUMO_DEVICE_INFO_EX_* out)
{
    Grabwire enumerator;
    _LUMO_DEVICE_INFO_LIST_ list = {};
    if (enumerator.EnumDevices(LUMO_INTERFACE_GIGE, &list) != 0)
        return false;
    for (unsigned i = 0; i < list.nDeviceNum; ++i) {
        if (std::strcmp(list.pDeviceInfo[i]->chSerialNumber, serial) == 0) {
            *out = *list.pDeviceInfo[i];
            return true;
        }
    }
    return false;
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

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

bool runUntil(const std::function<bool()>& done, int timeoutMs = 30000)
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

struct Setup {
    Setup()
    {
        BenchCamera::application();
        QResource::registerResource(QStringLiteral(TARVO_OUTPUT_DIR "/rcc/Skinkit_Default.rcc"));
        QResource::registerResource(QStringLiteral(TARVO_OUTPUT_DIR "/rcc/Client_Default.rcc"));
        Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
        Custom::changeSkin();
        if (!QLocalCfg::Instance())
            return;
        panel = VeskMainFeatureWidget::instance(nullptr);
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!findDevice(kSerial, &record))
            return;
        QCameraBasicTask* task = QTaskManager::Instance()->AddTask(kCamera, false);
        task->_SetTaskInfo(kCamera, record);
        task->_SetCameraName(QString::fromLatin1(kSerial));
        if (task->_ConnectCamera(0) != 0)
            return;
        camera = task->_CameraTak();
        tree = panel->featureTree(kCamera, false);
        tree->OnCameraOpen(0);
        if (!runUntil([&] { return tree->HadUpdatedOnce() && !tree->fullReader()->isRunning(); }))
            return;
        tree->noCacheTimer()->stop();
        panel->resize(560, 900);
        panel->show();
        panel->setCurrentCameraID(kCamera);
        panel->onTabIndexChange(VeskMainFeatureWidget::FeatureTabIndex_ImageProcessing);
        QCoreApplication::processEvents();
        page = static_cast<VeskImgProcessingFeature*>(
            panel->page(VeskMainFeatureWidget::FeatureTabIndex_ImageProcessing));
        ready = page && camera && page->getEventEnumationMap().size() == 4;
    }
    // The tree's own re-reads the page queued end before the next sample,
    // and before the case ends: a reader still running when the program
    // exits would read what exit is tearing down.
    void settle()
    {
        runUntil([&] { return !tree->fullReader()->isRunning() && !tree->changeReader()->isRunning(); });
        CustomLoadingDialog::hideLoading(0);
        QCoreApplication::processEvents();
    }

    VeskMainFeatureWidget* panel = nullptr;
    VeskImgProcessingFeature* page = nullptr;
    VeskFeatureTree* tree = nullptr;
    QCameraTask* camera = nullptr;
    bool ready = false;
};

Setup& setup()
{
    static Setup s_setup;
    return s_setup;
}

void BM_EventRefresh(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no colour camera with four events");
        return;
    }
    Samples ours, bare;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        s.page->updateEventState(2, nullptr, nullptr);
        const double t = seconds(Clock::now() - start);
        ours.add(t);
        state.PauseTiming();
        const Clock::time_point bareStart = Clock::now();
        for (unsigned event : kEvents) {
            _VESKCC_ENUMVALUE_T value {};
            s.camera->SetEnumerationNodePropertyValue(QStringLiteral("EventSelector"), event);
            s.camera->GetEnumerationNodePropertyValue(QStringLiteral("EventNotification"), &value);
        }
        bare.add(seconds(Clock::now() - bareStart));
        state.ResumeTiming();
        state.SetIterationTime(t);
    }
    state.counters["refresh_us"] = ours.median() * 1e6;
    state.counters["bare_us"] = bare.median() * 1e6;
    state.counters["ratio"] = bare.median() > 0 ? ours.median() / bare.median() : 0;
    state.counters["per_event_us"] = ours.median() * 1e6 / 4;
}
BENCHMARK(BM_EventRefresh)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_WatermarkClick(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no colour camera with four events");
        return;
    }
    Samples ours, bare;
    bool on = false;
    for (auto _ : state) {
        on = !on;
        const Clock::time_point start = Clock::now();
        const bool written = s.page->setWaterMarkItemValue(QStringLiteral("Gain"), on);
        const double t = seconds(Clock::now() - start);
        if (!written) {
            state.SkipWithError("the click was refused");
            return;
        }
        ours.add(t);
        state.PauseTiming();
        s.settle();
        const Clock::time_point bareStart = Clock::now();
        _VESKCC_INTVALUE_EX_T value {};
        s.camera->GetIntegerNodePropertyValue(QStringLiteral("ChunkEnable_Reg"), &value);
        s.camera->SetIntegerNodePropertyValue(QStringLiteral("ChunkEnable_Reg"), value.nCurValue ^ 0x4);
        bare.add(seconds(Clock::now() - bareStart));
        s.camera->SetIntegerNodePropertyValue(QStringLiteral("ChunkEnable_Reg"), value.nCurValue);
        state.ResumeTiming();
        state.SetIterationTime(t);
    }
    s.settle();
    state.counters["click_us"] = ours.median() * 1e6;
    state.counters["bare_us"] = bare.median() * 1e6;
    state.counters["ratio"] = bare.median() > 0 ? ours.median() / bare.median() : 0;
}
BENCHMARK(BM_WatermarkClick)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
