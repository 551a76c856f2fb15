// A ROI applied on the grabbing colour camera VKGC0002 (tree built and read
// once, the panel shown, its "Advanced Features" page current):
//
// BM_RoiApply: the drawn rectangle finished as the camera view finishes it
// (listener message 8 with the apply flag), which stops acquisition through
// the operation worker, writes x, w, x, y, h, y and starts it again, until
// the first frame of the new size has arrived; against the bare sequence on
// the camera task (StopGrabbing, the six node writes, StartGrabbing) until
// the first frame of the new size. Each iteration switches between a
// quarter-sized ROI and the full sensor. Reported (medians): both times and
// their ratio.

#include "BenchCamera.h"

#include <COMMONINTERFACE.h>
#include <CTreeIntergerItemValue.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskCommonTypes.h>
#include <VeskFeatureTree.h>
#include <VeskImgProcessingFeature.h>
#include <VeskListenTools.h>
#include <VeskMainFeatureWidget.h>
#include <VeskPropertyTreeItem.h>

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
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kCamera = 62;
const char* const kSerial = "VKGC0002";

struct Rect {
    int x, y, w, h;
};
const Rect kRects[2] = { { 480, 300, 960, 600 }, { 0, 0, 1920, 1200 } };

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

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
        if (!BenchCamera::findDevice(kSerial, &record))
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
        ready = page && page->getItemByNodeName(QStringLiteral("Custom_ROIDraw"))
            && camera->StartGrabbing() == 0;
    }
    // Waits for the first frame of that size.
    bool frameOfSize(const Rect& r)
    {
        return runUntil([&] {
            _LUMO_FRAME_INFO_ info {};
            return camera->GetFrameInfo(info) && int(info.nWidth) == r.w && int(info.nHeight) == r.h;
        });
    }
    // The rectangle in the draw items, finished as the camera view does.
    void applyDrawn(const Rect& r)
    {
        const char* names[4] = { "Custom_OffsetX", "Custom_OffsetY", "Custom_Width", "Custom_Height" };
        const int values[4] = { r.x, r.y, r.w, r.h };
        for (int i = 0; i < 4; ++i) {
            auto* v = dynamic_cast<CTreeIntergerItemValue*>(
                page->getItemByNodeName(QLatin1String(names[i]))->value());
            v->m_nValue = values[i];
        }
        _DRAW_MODE_CHANGE_INFO_ info;
        info.bAccepted = true;
        info.nDrawKind = COMMONINTERFACE::DrawingMode_ROI;
        info.nRequest = -1;
        info.lCameraID = kCamera;
        info.pSender = this;
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_DRAW_MODE_CHANGED, &info);
    }
    void bare(const Rect& r)
    {
        camera->StopGrabbing();
        camera->SetIntegerNodePropertyValue(QStringLiteral("OffsetX"), r.x);
        camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), r.w);
        camera->SetIntegerNodePropertyValue(QStringLiteral("OffsetX"), r.x);
        camera->SetIntegerNodePropertyValue(QStringLiteral("OffsetY"), r.y);
        camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), r.h);
        camera->SetIntegerNodePropertyValue(QStringLiteral("OffsetY"), r.y);
        camera->StartGrabbing();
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

void BM_RoiApply(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no grabbing colour camera with ROI rows");
        return;
    }
    std::vector<double> page, bare;
    int k = 0;
    for (auto _ : state) {
        const Rect& r = kRects[k++ % 2];
        const Clock::time_point start = Clock::now();
        s.applyDrawn(r);
        if (!s.frameOfSize(r)) {
            state.SkipWithError("no frame of the applied size");
            return;
        }
        const double t = seconds(Clock::now() - start);
        page.push_back(t);
        state.PauseTiming();
        CustomLoadingDialog::hideLoading(0);
        // The bare sequence to the other size and back to this one, so that
        // the page's next apply starts where it expects.
        const Rect& other = kRects[k % 2];
        const Clock::time_point bareStart = Clock::now();
        s.bare(other);
        if (!s.frameOfSize(other)) {
            state.SkipWithError("no frame of the bare sequence's size");
            return;
        }
        bare.push_back(seconds(Clock::now() - bareStart));
        s.bare(r);
        s.frameOfSize(r);
        // The tree shows what the camera holds before the next apply.
        s.tree->UpdateFeatures(1, QStringLiteral("OffsetX"), 9, false, false);
        runUntil([&] { return !s.tree->changeReader()->isRunning(); }, 5000);
        state.ResumeTiming();
        state.SetIterationTime(t);
    }
    state.counters["apply_ms"] = median(page) * 1e3;
    state.counters["bare_ms"] = median(bare) * 1e3;
    state.counters["ratio"] = median(bare) > 0 ? median(page) / median(bare) : 0;
}
BENCHMARK(BM_RoiApply)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
