// The feature panel's "Advanced Features" page against the trigger page, on
// two colour cameras with a 4096-entry LUT (VKGC0002, VKUC0003), their
// trees built and read once, the panel shown:
//
// BM_CameraSwitch: the current camera switched back and forth with the page
// current (the navigator chosen again, as a user does), against the same
// with the trigger page current. Each camera's navigator shows its LUT rows,
// chosen once by a click as a user reaches the curve editor: the editor
// stands with those rows and follows a camera only while it shows. Reported (medians): the GUI thread's time
// for the switch on both pages and their ratio, and the time until the
// curve editor has read the new camera's table (which it does before any
// table can move, once the page has stayed on the camera for the
// double-click time).
//
// BM_ExpandAll: all rows collapsed and expanded again on the page (the
// container and the editor following the tree's height) against the page's
// tree view collapsed and expanded alone. Reported (medians): both times and
// their ratio.

#include "BenchCamera.h"

#include <CFeatureGroupTreeView.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLUTDrawWidget.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskFeatureGroup.h>
#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskImgProcessingFeature.h>
#include <VeskMainFeatureWidget.h>
#include <VeskTriggerFeature.h>

#include <grabwire/Grabwire.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomLoadingDialog.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QResource>
#include <QStackedWidget>
#include <QTest>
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

const long kCameras[2] = { 62, 63 };
const char* const kSerials[2] = { "VKGC0002", "VKUC0003" };

const _LUMO_INTERFACE_TYPE_ kTransports[2] = { LUMO_INTERFACE_GIGE, LUMO_INTERFACE_USB3 };

// The record of a virtual camera of that transport.
bool findDevice(_LUMO_INTERFACE_TYPE_ transport, const char* serial, _LUMO_DEVICE_INFO_EX_* out)
{
    Grabwire enumerator;
    _LUMO_DEVICE_INFO_LIST_ list = {};
    if (enumerator.EnumDevices(transport, &list) != 0)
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
        for (int i = 0; i < 2; ++i) {
            _LUMO_DEVICE_INFO_EX_ record {};
            if (!findDevice(kTransports[i], kSerials[i], &record))
                return;
            QCameraBasicTask* task = QTaskManager::Instance()->AddTask(kCameras[i], false);
            task->_SetTaskInfo(kCameras[i], record);
            task->_SetCameraName(QString::fromLatin1(kSerials[i]));
            if (task->_ConnectCamera(0) != 0)
                return;
            VeskFeatureTree* tree = panel->featureTree(kCameras[i], false);
            tree->OnCameraOpen(0);
            if (!runUntil([&] { return tree->HadUpdatedOnce() && !tree->fullReader()->isRunning(); }))
                return;
            tree->noCacheTimer()->stop();
        }
        panel->resize(560, 900);
        panel->show();
        QCoreApplication::processEvents();
        page = static_cast<VeskImgProcessingFeature*>(
            panel->page(VeskMainFeatureWidget::FeatureTabIndex_ImageProcessing));
        trigger
            = static_cast<VeskTriggerFeature*>(panel->page(VeskMainFeatureWidget::FeatureTabIndex_Trigger));
        if (!page || !trigger)
            return;
        for (int i = 1; i >= 0; --i) {
            panel->setCurrentCameraID(kCameras[i]);
            if (!showLutRows(kCameras[i]) || !editorIdle(kCameras[i])) {
                failure = "the LUT rows or the curve editor did not show";
                return;
            }
        }
        ready = true;
    }
    // "LUT" clicked in the camera's navigator: its page shows the LUT rows
    // and the curve editor below them.
    bool showLutRows(long cameraId)
    {
        QCoreApplication::processEvents();
        VeskFeatureGroup* group = panel->featureGroup(cameraId);
        CFeatureGroupTreeView* navigator = group ? group->treeView() : nullptr;
        if (!navigator)
            return false;
        QAbstractItemModel* model = navigator->model();
        const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("LUT"),
            1, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty())
            return false;
        navigator->scrollTo(found.first());
        QTest::mouseClick(navigator->viewport(), Qt::LeftButton, Qt::NoModifier,
            navigator->visualRect(found.first()).center());
        QCoreApplication::processEvents();
        return panel->pageStack()->currentIndex() == VeskMainFeatureWidget::FeatureTabIndex_ImageProcessing
            && page->curveEditor()->isVisible();
    }
    // The camera made current and the page chosen; the GUI thread's time.
    double switchTo(long cameraId, int pageIndex)
    {
        const Clock::time_point start = Clock::now();
        panel->setCurrentCameraID(cameraId);
        panel->onTabIndexChange(pageIndex);
        QCoreApplication::sendPostedEvents();
        return seconds(Clock::now() - start);
    }
    // The editor has followed the camera, which it does once its group has
    // stayed chosen for the double-click time, and read its table.
    bool editorIdle(long cameraId)
    {
        QLUTDrawWidget* editor = page->curveEditor();
        const bool idle = runUntil([&] { return editor->cameraID() == cameraId && !editor->isBusy(); });
        CustomLoadingDialog::hideLoading(0);
        return idle;
    }

    VeskMainFeatureWidget* panel = nullptr;
    VeskImgProcessingFeature* page = nullptr;
    VeskTriggerFeature* trigger = nullptr;
    bool ready = false;
    const char* failure = "no LUT cameras";
};

Setup& setup()
{
    static Setup s_setup;
    return s_setup;
}

void BM_CameraSwitch(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError(s.failure);
        return;
    }
    Samples advanced, trigger, tableRead;
    int k = 0;
    for (auto _ : state) {
        const long id = kCameras[++k % 2];
        const Clock::time_point start = Clock::now();
        const double gui = s.switchTo(id, VeskMainFeatureWidget::FeatureTabIndex_ImageProcessing);
        if (!s.editorIdle(id)) {
            state.SkipWithError("the editor did not follow the camera");
            return;
        }
        const double read = seconds(Clock::now() - start);
        advanced.add(gui);
        tableRead.add(read);
        state.PauseTiming();
        trigger.add(s.switchTo(kCameras[++k % 2], VeskMainFeatureWidget::FeatureTabIndex_Trigger));
        // Back on the camera the editor holds, so that the next switch
        // reads again.
        s.switchTo(id, VeskMainFeatureWidget::FeatureTabIndex_Trigger);
        ++k;
        state.ResumeTiming();
        state.SetIterationTime(read);
    }
    state.counters["advanced_switch_ms"] = advanced.median() * 1e3;
    state.counters["trigger_switch_ms"] = trigger.median() * 1e3;
    state.counters["ratio"] = trigger.median() > 0 ? advanced.median() / trigger.median() : 0;
    state.counters["until_table_read_ms"] = tableRead.median() * 1e3;
}
BENCHMARK(BM_CameraSwitch)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ExpandAll(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError(s.failure);
        return;
    }
    s.switchTo(kCameras[0], VeskMainFeatureWidget::FeatureTabIndex_ImageProcessing);
    s.editorIdle(kCameras[0]);
    auto timed = [](const std::function<void(bool)>& expand) {
        const Clock::time_point start = Clock::now();
        expand(false);
        QCoreApplication::processEvents();
        expand(true);
        QCoreApplication::processEvents();
        return seconds(Clock::now() - start);
    };
    VeskFeatureTreeView* view = s.page->treeView();
    Samples ours, bare;
    for (auto _ : state) {
        const double t = timed([&](bool on) { s.page->setExpandedAll(on); });
        ours.add(t);
        state.PauseTiming();
        bare.add(timed([&](bool on) { on ? view->expandAll() : view->collapseAll(); }));
        state.ResumeTiming();
        state.SetIterationTime(t);
    }
    state.counters["advanced_us"] = ours.median() * 1e6;
    state.counters["bare_view_us"] = bare.median() * 1e6;
    state.counters["ratio"] = bare.median() > 0 ? ours.median() / bare.median() : 0;
}
BENCHMARK(BM_ExpandAll)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
