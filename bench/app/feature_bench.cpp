// The feature tree of a camera against bare Qt and bare camera calls doing
// the same work: the build from the camera's XML against one stream-reader
// pass over the same bytes, a full read per item against one access-mode and
// one typed read per node, and the readers' share of a core while the tree
// polls at its defaults; and the row editors: every value cell of a read
// tree gets its persistent editor again (the row delegate's typed editor,
// filled from the item, in the program's skin), against Qt giving each of
// the same cells of the same view a plain QLineEdit (per value cell). Two
// virtual cameras: VKGC0002, and a generated description of about 2 MB (some
// 6,000 features in every category below "Root"). And the whole open as a
// user sees it, on a shown tree: to the first page usable (its rows read,
// their editors showing the values) and to the full tree, with the longest
// spell the GUI thread stays away from its event loop, against one bare
// stream pass plus the bare reads.
//
// FEATURE_BENCH_IDLE_S sets the polling spell (default 60 s).

#include "BenchCamera.h"
#include "GeneratedModel.h"

#include <CTreeItemValue.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>
#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeModel.h>

#include <VeskCameraSim.h>

#include <skinkit/Custom.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QResource>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>

namespace {

constexpr long kColour = 2;
constexpr long kLarge = 3;
constexpr const char* kLargeSerial = "VKBIG0001";

using Flags = QGetFeaturesThread::UpdateStatusFlags;
const Flags kOpenFlags = QGetFeaturesThread::UpdateValue | QGetFeaturesThread::UpdateVisibility
    | QGetFeaturesThread::UpdateAttributes;

// The two cameras in a configuration of their own.
struct Cameras {
    Cameras()
    {
        BenchCamera::application();
        VeskSim_LoadConfig(nullptr);
        const QFileInfo defaults(QString::fromLocal8Bit(VeskSim_ConfigPath()));
        QFile ini(defaults.filePath());
        if (!dir.isValid() || !ini.open(QIODevice::ReadOnly))
            std::abort();
        // VKGC0002's section, its files named absolutely.
        QStringList section;
        bool inColour = false;
        for (const QString& line : QString::fromUtf8(ini.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('[')))
                inColour = line.trimmed() == QLatin1String("[Device.VKGC0002]");
            if (!inColour)
                continue;
            if (line.startsWith(QLatin1String("XML=")) || line.startsWith(QLatin1String("Dictionary=")))
                section << line.section(QLatin1Char('='), 0, 0) + QLatin1Char('=')
                        + defaults.dir().filePath(line.section(QLatin1Char('='), 1));
            else
                section << line;
        }
        large = GeneratedModel::xml(60, 100);
        QFile big(dir.filePath(QStringLiteral("large.xml")));
        big.open(QIODevice::WriteOnly);
        big.write(large);
        big.close();
        QFile out(dir.filePath(QStringLiteral("bench.ini")));
        out.open(QIODevice::WriteOnly);
        out.write(QStringLiteral("[Sim]\n%1\n\n%2")
                      .arg(section.join(QLatin1Char('\n')),
                          GeneratedModel::deviceSection(QLatin1String(kLargeSerial), big.fileName()))
                      .toUtf8());
        out.close();
        if (VeskSim_LoadConfig(out.fileName().toLocal8Bit().constData()) != 0)
            std::abort();
        colourXml = readFile(defaults.dir().filePath(QStringLiteral("models/gige_colour.xml")));
        if (!connect(kColour, "VKGC0002") || !connect(kLarge, kLargeSerial))
            std::abort();
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool connect(long id, const char* serial)
    {
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!BenchCamera::findDevice(serial, &record))
            return false;
        QCameraBasicTask* task = QTaskManager::Instance()->AddTask(id, false);
        if (!task)
            return false;
        task->_SetTaskInfo(id, record);
        return task->_ConnectCamera(0) == 0;
    }
    static QCameraTask* camera(long id)
    {
        QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false);
        return task ? task->_CameraTak() : nullptr;
    }

    QTemporaryDir dir;
    QByteArray large;
    QByteArray colourXml;
};

Cameras& cameras()
{
    static Cameras* s_cameras = new Cameras;
    return *s_cameras;
}

void waitUntil(const std::function<bool()>& done)
{
    while (!done()) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
}

// The polling timer stopped and a polling pass it started ended, so that
// the readers go idle. The timer is stopped before the event loop runs
// again, for a first read longer than its 2 s would otherwise be followed
// by a polling pass that never ends by itself.
void stopPolling(VeskFeatureTree* tree)
{
    tree->noCacheTimer()->stop();
    QGetFeaturesThread* full = tree->fullReader();
    if (full->isRunning() && full->FeaturesUpdateType() == FEATURES_UPDATE_POLLING) {
        full->StopThread(true, true);
        full->ReArm();
    }
}

// A tree read once, its readers idle.
VeskFeatureTree* readTree(long id)
{
    auto* tree = new VeskFeatureTree(id);
    tree->OnCameraOpen(0);
    stopPolling(tree);
    waitUntil([&] { return tree->HadUpdatedOnce(); });
    stopPolling(tree);
    waitUntil([&] { return !tree->fullReader()->isRunning() && !tree->changeReader()->isRunning(); });
    return tree;
}

// ---- the build ----------------------------------------------------------------

void buildTree(benchmark::State& state, long id)
{
    cameras();
    VeskFeatureTree tree(id);
    for (auto _ : state) {
        tree.OnCameraOpen(0);
        state.PauseTiming();
        if (!tree.isInitialized(id))
            state.SkipWithError("no tree built");
        state.counters["items"] = double(tree.AllTreeItemsMap()->size());
        tree.StopThread(true);
        tree.removeCameraID(id);
        state.ResumeTiming();
    }
}

int streamPassOnce(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    int elements = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    }
    return elements;
}

void bareStreamPass(benchmark::State& state, const QByteArray& xml)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(streamPassOnce(xml));
    state.counters["bytes"] = double(xml.size());
}

void BM_Build_VKGC0002(benchmark::State& state)
{
    buildTree(state, kColour);
}
void BM_Bare_StreamPass_VKGC0002(benchmark::State& state)
{
    bareStreamPass(state, cameras().colourXml);
}
void BM_Build_Large(benchmark::State& state)
{
    buildTree(state, kLarge);
}
void BM_Bare_StreamPass_Large(benchmark::State& state)
{
    bareStreamPass(state, cameras().large);
}

// ---- a full read -------------------------------------------------------------------

double threadCpuSeconds(const char* prefix);

// The calling thread's CPU time: the pass's start and end run on the reader
// itself, and a walk of /proc there would be counted as the pass's own work.
double ownThreadCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// editorsFilled: as once the row editors show the values, each item holds
// the state its editor was last filled with, and a read that changes
// nothing tells no view.
void fullPass(benchmark::State& state, long id, bool editorsFilled)
{
    cameras();
    VeskFeatureTree* tree = readTree(id);
    if (editorsFilled) {
        for (VeskPropertyTreeItem* item : *tree->AllTreeItemsMap()) {
            VeskItemDataLocker lock(item);
            item->value()->m_strEditorStatus = item->value()->createCurrentStauts(item->readOnly());
        }
    }
    // The pass itself, from its first to its last step on the reader thread.
    QElapsedTimer inPass;
    std::atomic<qint64> passNs { 0 };
    double cpuAtStart = 0;
    double cpu = 0; // the reader thread's own CPU time
    QObject::connect(
        tree->fullReader(), &QThread::started, tree->fullReader(),
        [&] {
            cpuAtStart = ownThreadCpuSeconds();
            inPass.start();
        },
        Qt::DirectConnection);
    QObject::connect(
        tree->fullReader(), &QGetFeaturesThread::sigThreadEnd, tree->fullReader(),
        [&] {
            passNs += inPass.nsecsElapsed();
            cpu += ownThreadCpuSeconds() - cpuAtStart;
        },
        Qt::DirectConnection);
    QElapsedTimer wall;
    qint64 ns = 0;
    for (auto _ : state) {
        wall.start();
        tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(), kOpenFlags, false, false);
        waitUntil([&] { return !tree->fullReader()->isRunning(); });
        ns += wall.nsecsElapsed();
    }
    state.counters["cpu_us_per_item"]
        = cpu * 1e6 / double(tree->AllTreeItemsMap()->size()) / double(state.iterations());
    const double items = double(tree->AllTreeItemsMap()->size());
    state.counters["items"] = items;
    state.counters["us_per_item"] = double(ns) / 1000.0 / items / double(state.iterations());
    state.counters["us_per_item_in_pass"] = double(passNs) / 1000.0 / items / double(state.iterations());
    delete tree;
}

// What a pass does at the least: the access mode and one typed read of
// every node the tree shows.
struct BareNode {
    QString name, tag;
};

QVector<BareNode> bareNodes(long id)
{
    static std::map<long, QVector<BareNode>> s_nodes;
    auto found = s_nodes.find(id);
    if (found != s_nodes.end())
        return found->second;
    VeskFeatureTree* tree = readTree(id);
    QVector<BareNode> nodes;
    for (auto it = tree->AllTreeItemsMap()->cbegin(); it != tree->AllTreeItemsMap()->cend(); ++it)
        nodes.append({ it.key(), it.value()->tagName() });
    delete tree;
    s_nodes[id] = nodes;
    return nodes;
}

void bareReadsOnce(QCameraTask* camera, const QVector<BareNode>& nodes)
{
    for (const BareNode& n : nodes) {
        benchmark::DoNotOptimize(camera->GetBaseNodeAccessMode(n.name));
        if (n.tag == QLatin1String("Integer") || n.tag == QLatin1String("IntReg")) {
            _VESKCC_INTVALUE_EX_T v {};
            camera->GetIntegerNodePropertyValue(n.name, &v, nullptr, false);
        } else if (n.tag == QLatin1String("Float") || n.tag == QLatin1String("Converter")) {
            _VESKCC_FLOATVALUE_T v {};
            camera->GetFloatNodePropertyValue(n.name, &v, nullptr, false);
        } else if (n.tag == QLatin1String("Enumeration")) {
            _VESKCC_ENUMVALUE_T v {};
            camera->GetEnumerationNodePropertyValue(n.name, &v, nullptr, false);
        } else if (n.tag == QLatin1String("Boolean")) {
            bool v = false;
            camera->GetBooleanNodePropertyValue(n.name, &v, nullptr, false);
        } else if (n.tag == QLatin1String("StringReg") || n.tag == QLatin1String("String")) {
            QString v;
            camera->GetStringRegNodePropertyValue(n.name, v, nullptr, nullptr, false);
        }
    }
}

void bareReads(benchmark::State& state, long id)
{
    cameras();
    const QVector<BareNode> nodes = bareNodes(id);
    QCameraTask* camera = Cameras::camera(id);
    QElapsedTimer wall;
    qint64 ns = 0;
    for (auto _ : state) {
        wall.start();
        bareReadsOnce(camera, nodes);
        ns += wall.nsecsElapsed();
    }
    state.counters["items"] = double(nodes.size());
    state.counters["us_per_item"] = double(ns) / 1000.0 / double(nodes.size()) / double(state.iterations());
}

void BM_FullPass_VKGC0002(benchmark::State& state)
{
    fullPass(state, kColour, false);
}
void BM_FullPass_EditorsFilled_VKGC0002(benchmark::State& state)
{
    fullPass(state, kColour, true);
}
void BM_Bare_Reads_VKGC0002(benchmark::State& state)
{
    bareReads(state, kColour);
}
void BM_FullPass_Large(benchmark::State& state)
{
    fullPass(state, kLarge, false);
}
void BM_FullPass_EditorsFilled_Large(benchmark::State& state)
{
    fullPass(state, kLarge, true);
}
void BM_Bare_Reads_Large(benchmark::State& state)
{
    bareReads(state, kLarge);
}

// ---- polling -------------------------------------------------------------------

// CPU time (the scheduler's nanosecond count) of this process's threads
// whose name starts with the prefix.
double threadCpuSeconds(const char* prefix)
{
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith(prefix))
            continue;
        QFile stat(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            total += double(stat.readAll().split(' ').value(0).toLongLong()) / 1e9;
    }
    return total;
}

void polling(benchmark::State& state, long id)
{
    cameras();
    const int seconds = qEnvironmentVariableIsSet("FEATURE_BENCH_IDLE_S")
        ? qEnvironmentVariableIntValue("FEATURE_BENCH_IDLE_S")
        : 60;
    for (auto _ : state) {
        auto* tree = new VeskFeatureTree(id);
        tree->OnCameraOpen(0);
        waitUntil([&] { return tree->HadUpdatedOnce(); });
        // The no-cache timer runs at its 2 s; the first poll starts the pass.
        waitUntil([&] { return tree->fullReader()->isRunning() && !tree->changeReader()->isRunning(); });
        const double cpuBefore = threadCpuSeconds("FeatureFullRead") + threadCpuSeconds("FeatureChangeRe");
        const uint64_t readsBefore = VeskSim_CallCount("VESK_XML_GetNodeAccessMode");
        QElapsedTimer wall;
        wall.start();
        waitUntil([&] { return wall.elapsed() >= seconds * 1000; });
        const double cpu
            = threadCpuSeconds("FeatureFullRead") + threadCpuSeconds("FeatureChangeRe") - cpuBefore;
        state.counters["cpu_pct_of_core"] = 100.0 * cpu / (double(wall.elapsed()) / 1000.0);
        state.counters["reads_per_s"] = double(VeskSim_CallCount("VESK_XML_GetNodeAccessMode") - readsBefore)
            / (double(wall.elapsed()) / 1000.0);
        state.counters["polled"] = double(tree->index().pollingTimes().size());
        delete tree;
    }
}

void BM_PollingCpu_VKGC0002(benchmark::State& state)
{
    polling(state, kColour);
}
void BM_PollingCpu_Large(benchmark::State& state)
{
    polling(state, kLarge);
}

// ---- the row editors -------------------------------------------------------

// The program's skin: the editors' looks are its style sheets.
bool loadSkin()
{
    static const bool loaded = [] {
        const QString dir = QStringLiteral(TARVO_OUTPUT_DIR "/rcc/");
        const bool ok = QResource::registerResource(dir + QStringLiteral("Skinkit_Default.rcc"))
            && QResource::registerResource(dir + QStringLiteral("Client_Default.rcc"));
        Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
        Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
        return ok;
    }();
    return loaded;
}

// A read tree, shown with every category open, and the value cell of each
// of its rows.
struct EditorTree {
    VeskFeatureTree* tree = nullptr;
    QAbstractItemDelegate* rowDelegate = nullptr;
    QList<QModelIndex> cells;
};

EditorTree* editorTree(long id)
{
    static std::map<long, EditorTree> s_trees;
    auto found = s_trees.find(id);
    if (found != s_trees.end())
        return &found->second;
    EditorTree& e = s_trees[id];
    e.tree = readTree(id);
    e.tree->resize(600, 900);
    e.tree->show();
    VeskFeatureTreeView* view = e.tree->treeView();
    view->expandAll();
    e.rowDelegate = view->rowDelegate();
    std::function<void(VeskPropertyTreeItem*)> walk = [&](VeskPropertyTreeItem* item) {
        for (VeskPropertyTreeItem* child : item->children()) {
            e.cells.append(view->propertyModel()->indexFromItem(child, 1));
            walk(child);
        }
    };
    walk(e.tree->rootItem());
    QApplication::processEvents();
    return &e;
}

// What Qt would do by itself: one plain line edit per cell.
class PlainDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return new QLineEdit(parent);
    }
    void setEditorData(QWidget* editor, const QModelIndex&) const override
    {
        static_cast<QLineEdit*>(editor)->setText(QStringLiteral("1"));
    }
};

void reopenEditors(EditorTree* e)
{
    VeskFeatureTreeView* view = e->tree->treeView();
    for (const QModelIndex& cell : qAsConst(e->cells))
        view->closePersistentEditor(cell);
    for (const QModelIndex& cell : qAsConst(e->cells))
        view->openPersistentEditor(cell);
    // Laid out, polished and painted as the user sees them.
    view->viewport()->repaint();
    QApplication::processEvents();
}

void rowEditors(benchmark::State& state, long id, bool plain)
{
    cameras();
    if (!loadSkin()) {
        state.SkipWithError("skin files missing (build tarvo_skins)");
        return;
    }
    EditorTree* e = editorTree(id);
    VeskFeatureTreeView* view = e->tree->treeView();
    PlainDelegate plainDelegate;
    if (plain)
        view->setRowDelegate(&plainDelegate);
    for (auto _ : state)
        reopenEditors(e);
    int editors = 0;
    for (const QModelIndex& cell : qAsConst(e->cells))
        editors += view->indexWidget(cell) != nullptr;
    if (plain) {
        for (const QModelIndex& cell : qAsConst(e->cells))
            view->closePersistentEditor(cell);
        view->setRowDelegate(e->rowDelegate);
        reopenEditors(e);
    }
    const double rows = double(e->cells.size());
    state.SetItemsProcessed(state.iterations() * e->cells.size());
    state.counters["rows"] = rows;
    state.counters["editors"] = editors;
}

void BM_RowEditors_VKGC0002(benchmark::State& state)
{
    rowEditors(state, kColour, false);
}
void BM_Bare_LineEditors_VKGC0002(benchmark::State& state)
{
    rowEditors(state, kColour, true);
}
void BM_RowEditors_Large(benchmark::State& state)
{
    rowEditors(state, kLarge, false);
}
void BM_Bare_LineEditors_Large(benchmark::State& state)
{
    rowEditors(state, kLarge, true);
}

// ---- from open to a usable and to a full tree ----------------------------------

// The rows the view shows at the moment, top to bottom.
QList<QModelIndex> rowsInView(VeskFeatureTreeView* view)
{
    QList<QModelIndex> rows;
    const int height = view->viewport()->height();
    for (QModelIndex row = view->indexAt(QPoint(1, 1)); row.isValid(); row = view->indexBelow(row)) {
        if (view->visualRect(row).top() >= height)
            break;
        rows.append(row);
    }
    return rows;
}

// Usable: every row in view has been read (the open read writes each
// item's description text) and its editor, where the row has one, shows
// what was read (the editor was filled since the item last changed).
bool firstPageUsable(VeskFeatureTreeView* view)
{
    const QList<QModelIndex> rows = rowsInView(view);
    if (rows.size() < 2)
        return false;
    for (const QModelIndex& row : rows) {
        VeskPropertyTreeItem* item = view->propertyModel()->itemFromIndex(row);
        if (!item || !item->value())
            return false;
        if (item->itemType() != VeskPropertyTreeItem::ItemType_Feature)
            continue;
        VeskItemDataLocker lock(item);
        CTreeItemValue* value = item->value();
        if (!value->m_descriptionSource)
            return false;
        const QModelIndex cell = row.sibling(row.row(), 1);
        if (view->indexWidget(cell)
            && value->m_strEditorStatus != value->createCurrentStauts(item->readOnly()))
            return false;
    }
    return true;
}

// Full: the first read has ended and the view has taken every notice.
bool treeFull(VeskFeatureTree* tree)
{
    if (!tree->HadUpdatedOnce())
        return false;
    QCoreApplication::sendPostedEvents();
    return !tree->treeView()->hasPendingNotices();
}

// Opens the camera on a shown tree of the program's skin, opens every
// category and runs the event loop until the first page is usable (untilFull false) or the whole tree
// is read and shown. The longest spell the GUI thread did not come back to
// its event loop is measured by a 1 ms timer, apart for the open call.
void openTree(benchmark::State& state, long id, bool untilFull)
{
    cameras();
    if (!loadSkin()) {
        state.SkipWithError("skin files missing (build tarvo_skins)");
        return;
    }
    double usableMs = 0, fullMs = 0, editorsMs = 0, openCallMs = 0, longestMs = 0, longestBusyMs = 0;
    // Once untimed: the first tree of a process pays for fonts, pictures and
    // style sheets met for the first time.
    static bool s_warm = false;
    if (!s_warm) {
        s_warm = true;
        auto* warm = new VeskFeatureTree(id);
        warm->resize(600, 900);
        warm->show();
        warm->OnCameraOpen(0);
        stopPolling(warm);
        warm->treeView()->expandAll();
        waitUntil([&] { return treeFull(warm); });
        stopPolling(warm);
        warm->StopThread(true);
        delete warm;
        QApplication::processEvents();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto* tree = new VeskFeatureTree(id);
        tree->resize(600, 900);
        tree->show();
        QApplication::processEvents();
        VeskFeatureTreeView* view = tree->treeView();
        qint64 usableNs = -1;
        qint64 fullNs = -1;
        qint64 editorsNs = -1;
        qint64 longestNs = 0;
        QElapsedTimer wall;
        QElapsedTimer sinceTick;
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(1);
        double cpuAtTick = 0;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            // Blocks after the open call, while the rest follows: in wall
            // time, and in the GUI thread's own CPU time, which a loaded
            // machine does not stretch.
            longestNs = qMax(longestNs, sinceTick.nsecsElapsed());
            const double cpuNow = ownThreadCpuSeconds();
            longestBusyMs = qMax(longestBusyMs, (cpuNow - cpuAtTick) * 1e3);
            cpuAtTick = cpuNow;
            if (usableNs < 0 && firstPageUsable(view))
                usableNs = wall.nsecsElapsed();
            if (untilFull && fullNs < 0 && treeFull(tree))
                fullNs = wall.nsecsElapsed();
            // The rows in view have their editors (until then they show
            // their values painted, and a click makes an editor at once).
            if (untilFull && editorsNs < 0 && usableNs >= 0 && !view->hasEditorsDueInView())
                editorsNs = wall.nsecsElapsed();
            if (usableNs >= 0 && (!untilFull || (fullNs >= 0 && editorsNs >= 0)))
                loop.quit();
            sinceTick.start();
        });
        state.ResumeTiming();

        wall.start();
        tree->OnCameraOpen(0);
        // Every category open, as for a user looking through the tree: the
        // first page is then made of feature rows with their editors.
        view->expandAll();
        openCallMs += double(wall.nsecsElapsed()) / 1e6;
        stopPolling(tree);
        sinceTick.start();
        cpuAtTick = ownThreadCpuSeconds();
        tick.start();
        loop.exec();
        const qint64 endNs = wall.nsecsElapsed();

        state.PauseTiming();
        tick.stop();
        usableMs += double(usableNs) / 1e6;
        fullMs += double(untilFull ? fullNs : endNs) / 1e6;
        editorsMs += double(editorsNs) / 1e6;
        longestMs = qMax(longestMs, double(longestNs) / 1e6);
        stopPolling(tree);
        tree->StopThread(true);
        delete tree;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["usable_ms"] = usableMs / n;
    if (untilFull) {
        state.counters["full_ms"] = fullMs / n;
        state.counters["editors_ms"] = editorsMs / n;
    }
    state.counters["open_call_ms"] = openCallMs / n;
    state.counters["longest_gui_block_ms"] = longestMs;
    state.counters["longest_gui_busy_ms"] = longestBusyMs;
}

// The bare baseline of an open: one stream pass over the XML and the bare
// reads of every node the tree shows.
void bareOpen(benchmark::State& state, long id, const QByteArray& xml)
{
    cameras();
    const QVector<BareNode> nodes = bareNodes(id);
    QCameraTask* camera = Cameras::camera(id);
    for (auto _ : state) {
        benchmark::DoNotOptimize(streamPassOnce(xml));
        bareReadsOnce(camera, nodes);
    }
    state.counters["items"] = double(nodes.size());
}

void BM_OpenToUsable_VKGC0002(benchmark::State& state)
{
    openTree(state, kColour, false);
}
void BM_OpenToFull_VKGC0002(benchmark::State& state)
{
    openTree(state, kColour, true);
}
void BM_Bare_Open_VKGC0002(benchmark::State& state)
{
    bareOpen(state, kColour, cameras().colourXml);
}
void BM_OpenToUsable_Large(benchmark::State& state)
{
    openTree(state, kLarge, false);
}
void BM_OpenToFull_Large(benchmark::State& state)
{
    openTree(state, kLarge, true);
}
void BM_Bare_Open_Large(benchmark::State& state)
{
    bareOpen(state, kLarge, cameras().large);
}

} // namespace

BENCHMARK(BM_Build_VKGC0002)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_StreamPass_VKGC0002)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build_Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_StreamPass_Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPass_VKGC0002)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPass_EditorsFilled_VKGC0002)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_Reads_VKGC0002)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPass_Large)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullPass_EditorsFilled_Large)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Bare_Reads_Large)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PollingCpu_VKGC0002)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_PollingCpu_Large)->Unit(benchmark::kSecond)->Iterations(1);
// The opens come before the row editors, whose shown trees stay.
BENCHMARK(BM_OpenToUsable_VKGC0002)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenToFull_VKGC0002)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Bare_Open_VKGC0002)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToUsable_Large)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenToFull_Large)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Bare_Open_Large)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RowEditors_VKGC0002)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_LineEditors_VKGC0002)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowEditors_Large)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Bare_LineEditors_Large)->Unit(benchmark::kMillisecond)->Iterations(3);
