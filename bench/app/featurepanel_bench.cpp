// The feature panel against the feature items' and the feature tree's own
// work, on the colour camera's full tree (VKGC0002) with every page of the
// panel, the panel shown:
//
// BM_SearchKeystroke: one keystroke in the navigator's search field (the
// text alternates between "Gain" and "Gai"), with the navigator's repaint,
// whose rows count their matches; next to it, the bare depth-first walk that
// gives the same items the same text (children before their parent). Both
// walks reach the views registered on the items alike. Reported: time per
// keystroke for both and their ratio (goal at most 2); beside them the
// repaint alone, a plain tree view's repaint of the same rows, and the
// keystroke against the walk and that plain repaint together.
//
// BM_PageSwitch: choosing the feature tree's page from another page (the
// panel's slot, which re-reads every item) until the readers have ended and
// the GUI thread has handled their notices; next to it, the tree's own
// UpdateFeatures(0, "", 14) run the same way. Reported: time per switch for
// both and their ratio (goal at most 1.1).

#include "BenchCamera.h"

#include <CFeatureGroupTreeView.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskFeatureGroup.h>
#include <VeskFeatureTree.h>
#include <VeskMainFeatureWidget.h>
#include <VeskPropertyTreeItem.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomLineEdit.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QResource>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Item = VeskPropertyTreeItem;

constexpr long kCameraId = 62;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

bool runUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    QCoreApplication::processEvents();
    return true;
}

bool readersIdle(VeskFeatureTree* tree)
{
    return !tree->fullReader()->isRunning() && !tree->changeReader()->isRunning();
}

// The colour camera connected through its task, its tree built and read
// once, shown in the panel as the central window shows it.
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
        QLocalCfg::Instance()->SetUserLevel(0);
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!BenchCamera::findDevice("VKGC0002", &record))
            return;
        QCameraBasicTask* task = QTaskManager::Instance()->AddTask(kCameraId, false);
        task->_SetTaskInfo(kCameraId, record);
        task->_SetCameraName(QStringLiteral("VKGC0002"));
        if (task->_ConnectCamera(0) != 0)
            return;
        panel = VeskMainFeatureWidget::instance(nullptr);
        tree = panel->featureTree(kCameraId, false);
        tree->OnCameraOpen(0);
        if (!runUntil([&] { return tree->HadUpdatedOnce() && readersIdle(tree); }))
            return;
        // No polling pass may start in the middle of a measurement.
        tree->noCacheTimer()->stop();
        panel->resize(560, 900);
        panel->show();
        panel->setCurrentCameraID(kCameraId);
        QCoreApplication::processEvents();
        group = panel->featureGroup(kCameraId);
        ready = group != nullptr;
    }

    VeskMainFeatureWidget* panel = nullptr;
    VeskFeatureTree* tree = nullptr;
    VeskFeatureGroup* group = nullptr;
    bool ready = false;
};

Setup& setup()
{
    static Setup s_setup;
    return s_setup;
}

// The items a search reaches, in the navigator's order: children before
// their parent, every page root's groups and what lies below them.
std::vector<Item*> searchOrder(const QList<Item*>& roots)
{
    std::vector<Item*> out;
    std::function<void(Item*)> walk = [&](Item* item) {
        for (Item* child : item->children())
            walk(child);
        out.push_back(item);
    };
    for (Item* root : roots) {
        for (Item* group : root->children())
            walk(group);
    }
    return out;
}

// A plain tree view over the navigator's rows (same texts, same
// expansion, same size), for what Qt's own repaint of those rows costs.
struct PlainNavigator {
    explicit PlainNavigator(CFeatureGroupTreeView* view)
    {
        QAbstractItemModel* source = view->model();
        for (int r = 0; r < source->rowCount(); ++r) {
            const QModelIndex root = source->index(r, 0);
            auto* item = new QStandardItem(root.data().toString());
            for (int g = 0; g < source->rowCount(root); ++g)
                item->appendRow(new QStandardItem(source->index(g, 0, root).data().toString()));
            model.appendRow(item);
        }
        tree.setModel(&model);
        tree.setHeaderHidden(true);
        tree.setUniformRowHeights(true);
        for (int r = 0; r < source->rowCount(); ++r) {
            tree.setRowHidden(r, QModelIndex(), view->isRowHidden(r, QModelIndex()));
            if (view->isExpanded(source->index(r, 0)))
                tree.expand(model.index(r, 0));
        }
        tree.resize(view->size());
        tree.show();
        QCoreApplication::processEvents();
    }
    QStandardItemModel model;
    QTreeView tree;
};

void BM_SearchKeystroke(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no colour camera");
        return;
    }
    CFeatureGroupTreeView* view = s.group->treeView();
    CustomLineEdit* edit = s.group->searchEdit();
    const std::vector<Item*> items = searchOrder(view->roots());
    const QString texts[] = { QStringLiteral("Gain"), QStringLiteral("Gai") };
    int turn = 0;
    PlainNavigator plain(view);
    double ours = 0;
    double bare = 0;
    double repaint = 0;
    double plainRepaint = 0;
    for (auto _ : state) {
        // Each side changes the text the items hold, and the field's.
        const QString& text = texts[turn % 2];
        Clock::time_point start = Clock::now();
        edit->setText(text);
        const Clock::time_point typed = Clock::now();
        view->viewport()->repaint();
        const double keystroke = seconds(Clock::now() - start);
        repaint += seconds(Clock::now() - typed);
        ours += keystroke;
        state.PauseTiming();
        QCoreApplication::processEvents();
        // The same items, the other text, by a bare walk.
        const QString& other = texts[(turn + 1) % 2];
        ++turn;
        start = Clock::now();
        for (Item* item : items)
            item->setSearchText(other, kCameraId);
        bare += seconds(Clock::now() - start);
        QCoreApplication::processEvents();
        start = Clock::now();
        plain.tree.viewport()->repaint();
        plainRepaint += seconds(Clock::now() - start);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        state.SetIterationTime(keystroke);
    }
    edit->setText(QString());
    QCoreApplication::processEvents();
    const double n = double(state.iterations());
    state.counters["items"] = double(items.size());
    state.counters["keystroke_us"] = ours / n * 1e6;
    state.counters["bare_walk_us"] = bare / n * 1e6;
    state.counters["repaint_us"] = repaint / n * 1e6;
    state.counters["plain_view_repaint_us"] = plainRepaint / n * 1e6;
    state.counters["ratio"] = ours / bare;
    // The panel's share beyond the walk and Qt's own painting of the rows.
    state.counters["ratio_to_walk_and_plain_repaint"] = ours / (bare + plainRepaint);
}
BENCHMARK(BM_SearchKeystroke)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PageSwitch(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no colour camera");
        return;
    }
    QStackedWidget* pages = s.panel->pageStack();
    VeskFeatureTree* tree = s.tree;
    const auto settle = [&] { return runUntil([&] { return readersIdle(tree); }); };
    double ours = 0;
    double bare = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pages->setCurrentIndex(VeskMainFeatureWidget::FeatureTabIndex_Trigger);
        settle();
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        s.panel->onTabIndexChange(VeskMainFeatureWidget::FeatureTabIndex_FeatureTree);
        settle();
        const double switched = seconds(Clock::now() - start);
        ours += switched;
        state.PauseTiming();
        start = Clock::now();
        tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(),
            QGetFeaturesThread::UpdateVisibleValue | QGetFeaturesThread::UpdateVisibility
                | QGetFeaturesThread::UpdateAttributes,
            false, false);
        settle();
        bare += seconds(Clock::now() - start);
        state.ResumeTiming();
        state.SetIterationTime(switched);
    }
    const double n = double(state.iterations());
    state.counters["items"] = double(tree->AllTreeItemsMap()->size());
    state.counters["switch_ms"] = ours / n * 1e3;
    state.counters["update_features_ms"] = bare / n * 1e3;
    state.counters["ratio"] = ours / bare;
}
BENCHMARK(BM_PageSwitch)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
