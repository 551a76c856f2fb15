// The feature panel against the feature items' and the feature tree's own
// work, on the colour camera's full tree (VKGC0002) with every page of the
// panel, the panel shown:
//
// BM_SearchKeystroke: one keystroke in the navigator's search field (typing
// "Gain" and taking it back), until the GUI thread has painted what it
// changed: the navigator's rows whose match counts changed (each row counts
// its matches recursively). The field's own repaint is the line edit's and
// the feature tree's page is not shown, its highlights being the tree's;
// the field's repaint is measured beside. Next to it, the bare
// depth-first walk that gives the same items a text (children before their
// parent). Both walks reach the views registered on the items alike.
// Reported (medians): time per keystroke for both and their ratio (goal at most 2),
// the ratio with the field's repaint added; beside them a full repaint of
// the navigator and of a plain tree view of the same rows.
//
// BM_PageSwitch: choosing the feature tree's page from another page (the
// panel's slot, which re-reads every item) until the readers have ended and
// the GUI thread has handled their notices; next to it, the tree's own
// UpdateFeatures(0, "", 14) run the same way. Reported (medians): time per switch for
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

// Per-iteration times; the medians are reported, so that a moment of load
// on a shared machine does not decide a ratio.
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

// Lets the GUI thread handle what is pending: the navigator's count check
// and the paints that the change asked for, nothing else being due.
void flushGui()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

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
    // Typing "Gain" and taking it back again: the counts change on most
    // keystrokes.
    const QString texts[] = { QStringLiteral("G"), QStringLiteral("Ga"), QStringLiteral("Gai"),
        QStringLiteral("Gain"), QStringLiteral("Gai"), QStringLiteral("Ga") };
    const int kinds = int(sizeof texts / sizeof texts[0]);
    // The feature tree's page aside: its own repaint of the highlights is
    // not the navigator's (its view hears of each item on both sides alike).
    QStackedWidget* pages = s.panel->pageStack();
    const int shownPage = pages->currentIndex();
    pages->setCurrentIndex(VeskMainFeatureWidget::FeatureTabIndex_Trigger);
    // The field's own repaint is the line edit's, measured beside.
    edit->setUpdatesEnabled(false);
    flushGui();
    int turn = 0;
    PlainNavigator plain(view);
    Samples field;
    Samples ours;
    Samples bare;
    Samples fullRepaint;
    Samples plainRepaint;
    for (auto _ : state) {
        // Each side changes the text the items hold, and the field's.
        const QString& text = texts[turn % kinds];
        Clock::time_point start = Clock::now();
        edit->setText(text);
        flushGui();
        const double keystroke = seconds(Clock::now() - start);
        ours.add(keystroke);
        state.PauseTiming();
        // The same items, the next text, by a bare walk.
        const QString& other = texts[(turn + 1) % kinds];
        ++turn;
        start = Clock::now();
        for (Item* item : items)
            item->setSearchText(other, kCameraId);
        bare.add(seconds(Clock::now() - start));
        flushGui();
        // Beside them: what painting every row of the navigator, and of a
        // plain tree view of the same rows, costs.
        start = Clock::now();
        view->viewport()->repaint();
        fullRepaint.add(seconds(Clock::now() - start));
        edit->setUpdatesEnabled(true);
        start = Clock::now();
        edit->repaint();
        field.add(seconds(Clock::now() - start));
        edit->setUpdatesEnabled(false);
        flushGui();
        start = Clock::now();
        plain.tree.viewport()->repaint();
        plainRepaint.add(seconds(Clock::now() - start));
        flushGui();
        state.ResumeTiming();
        state.SetIterationTime(keystroke);
    }
    edit->setUpdatesEnabled(true);
    edit->setText(QString());
    pages->setCurrentIndex(shownPage);
    flushGui();
    state.counters["items"] = double(items.size());
    state.counters["keystroke_us"] = ours.median() * 1e6;
    state.counters["bare_walk_us"] = bare.median() * 1e6;
    state.counters["full_repaint_us"] = fullRepaint.median() * 1e6;
    state.counters["plain_view_repaint_us"] = plainRepaint.median() * 1e6;
    state.counters["field_repaint_us"] = field.median() * 1e6;
    state.counters["ratio"] = ours.median() / bare.median();
    state.counters["ratio_with_field_repaint"] = (ours.median() + field.median()) / bare.median();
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
    Samples ours;
    Samples bare;
    for (auto _ : state) {
        state.PauseTiming();
        pages->setCurrentIndex(VeskMainFeatureWidget::FeatureTabIndex_Trigger);
        settle();
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        s.panel->onTabIndexChange(VeskMainFeatureWidget::FeatureTabIndex_FeatureTree);
        settle();
        const double switched = seconds(Clock::now() - start);
        ours.add(switched);
        state.PauseTiming();
        start = Clock::now();
        tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(),
            QGetFeaturesThread::UpdateVisibleValue | QGetFeaturesThread::UpdateVisibility
                | QGetFeaturesThread::UpdateAttributes,
            false, false);
        settle();
        bare.add(seconds(Clock::now() - start));
        state.ResumeTiming();
        state.SetIterationTime(switched);
    }
    state.counters["items"] = double(tree->AllTreeItemsMap()->size());
    state.counters["switch_ms"] = ours.median() * 1e3;
    state.counters["update_features_ms"] = bare.median() * 1e3;
    state.counters["ratio"] = ours.median() / bare.median();
}
BENCHMARK(BM_PageSwitch)->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
