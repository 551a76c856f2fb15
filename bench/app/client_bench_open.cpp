// Opening a camera in the program, as a user does it: a double-click on its
// row in the device list of the started program, to its view in the cell
// and its feature tree in the Features dock, against a bare program doing
// the same work in the same run. Two cameras: VKGC0002, and a generated
// description of 12,000 features (120 categories of 100) on a camera of its
// own. Figures of the program:
//   usable_ms        from the double-click to the view shown in its cell
//                    and the tree's rows in view read, with their editors
//                    showing what was read: the tree opens on the
//                    favourites, and the colour camera's user keeps twelve
//                    features there, one or two of each kind of editor
//   usable_cpu_ms    the GUI thread's own time in that spell
//   full_ms          to the whole tree read and shown
//   open_block_ms    the longest spell the GUI thread stayed away from its
//                    event loop until usable (a 1 ms timer measures it)
//   rest_block_ms    the same from usable until 500 ms after full: goal at
//                    most 50
//   kib_per_feature  resident memory the open added, per feature of the
//                    tree, 500 ms after full
// and of the bare program (bare_*), in a process of its own: the camera
// SDK's connect, XML fetch, one stream pass listing the features and one
// access-mode and typed read per feature, then one view (a native child
// window) and the rows the program showed in view, each with a plain Qt
// editor of its kind (line edit, spin box, combo box, check box, button)
// filled from the reads, in a window that is already shown, to their first
// paint: bare_ms (bare_cpu_ms its own time), and bare_kib_per_feature for
// the memory the SDK part added. Goals: usable_over_bare at most 3, kib_over_bare at most 2.
// The rows the program showed travel to the bare program as their kinds'
// counts (rows_*).

#include "ClientBench.h"
#include "ClientProgram.h"
#include "GeneratedModel.h"
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <CTreeItemValue.h>
#include <QVeskMainWindow.h>
#include <VeskFeatureGroup.h>
#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskMainFeatureWidget.h>
#include <VeskPropertyTreeModel.h>

#include <basekit/VeskFunction.h>

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using namespace ClientProgram;

namespace ClientBench {

namespace {

char g_openProgramName[] = "Tarvo";
const char kModelVariable[] = "CLIENT_BENCH_OPEN_MODEL";
const char kRowsVariable[] = "CLIENT_BENCH_BARE_ROWS";
const char kLargeSerial[] = "VKBIG0001";
constexpr int kLargeCategories = 120;
constexpr int kLargePerCategory = 100;

// The kinds of row a user sees, by the editor in the value cell.
enum RowKind { NameOnly, Spin, Line, Combo, Check, Button, KindCount };
const char* const kKindNames[KindCount]
    = { "rows_name", "rows_spin", "rows_line", "rows_combo", "rows_check", "rows_button" };

bool largeModel()
{
    return qgetenv(kModelVariable) == "large";
}

QString serialOpened()
{
    return largeModel() ? QString::fromLatin1(kLargeSerial) : QStringLiteral("VKGC0002");
}

// The virtual camera with the generated description, alone in a
// configuration written into the folder.
bool loadLargeCamera(const QString& folder)
{
    QFile xml(folder + QStringLiteral("/large.xml"));
    if (!xml.open(QIODevice::WriteOnly)
        || xml.write(GeneratedModel::xml(kLargeCategories, kLargePerCategory)) < 0)
        return false;
    xml.close();
    QFile ini(folder + QStringLiteral("/large.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(QStringLiteral("[Sim]\n\n%1")
                  .arg(GeneratedModel::deviceSection(QLatin1String(kLargeSerial), xml.fileName()))
                  .toUtf8());
    ini.close();
    return VeskSim_LoadConfig(ini.fileName().toLocal8Bit().constData()) == 0;
}

double ownThreadCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// ---- the program --------------------------------------------------------------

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

RowKind kindOf(QWidget* editor)
{
    if (!editor)
        return NameOnly;
    if (editor->inherits("QComboBox"))
        return Combo;
    if (editor->inherits("QAbstractSpinBox"))
        return Spin;
    if (editor->inherits("QLineEdit"))
        return Line;
    if (editor->inherits("QCheckBox"))
        return Check;
    return Button;
}

VeskFeatureTree* shownTree(long id)
{
    VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
    if (!panel || panel->CurrentCameraID() != id || !panel->isFeatureTreeExist(id))
        return nullptr;
    VeskFeatureTree* tree = panel->featureTree(id, false);
    return tree && tree->isVisible() && tree->isInitialized(id) ? tree : nullptr;
}

// A user's own first page: the favourites of the colour camera, one or two
// of each kind of editor. The generated camera has none of them, and its
// tree opens on the empty favourites group.
const char* const kFavourites[]
    = { "Width", "Height", "PixelFormat", "ExposureTime", "Gain", "AcquisitionFrameRate", "TriggerMode",
          "TriggerSoftware", "ReverseX", "GammaEnable", "BalanceWhiteAuto", "DeviceUserID" };

int expectedFavourites()
{
    return largeModel() ? 0 : int(sizeof kFavourites / sizeof *kFavourites);
}

bool storeFavourites(const TempDataRoot& root)
{
    QFile file(root.filePath(QStringLiteral("Tarvo/bin/Cfg/FavoriteFeatures.xml")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Favorites>";
    for (const char* name : kFavourites)
        xml += QByteArray("<Feature><Name>") + name + "</Name><DisplayName>" + name
            + "</DisplayName></Feature>";
    xml += "</Favorites>\n";
    return file.write(xml) == xml.size();
}

// Usable: the view shows in the cell, the tree and its navigator show, and
// every feature row of the tree in view (the favourites, which the tree
// opens on) has been read (the open read writes each item's description
// text) and has its editor, showing what was read, where the row has one.
bool usable(long id)
{
    if (!connected(id))
        return false;
    QWidget* view = COMMONINTERFACE::findRenderWidget(id);
    if (!view || !view->isVisible() || cellView(0, 0) != view)
        return false;
    VeskFeatureTree* tree = shownTree(id);
    if (!tree)
        return false;
    VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
    if (!panel->featureGroup(id)->isVisible())
        return false;
    VeskFeatureTreeView* rows = tree->treeView();
    const QList<QModelIndex> inView = rowsInView(rows);
    int features = 0;
    for (const QModelIndex& row : inView) {
        VeskPropertyTreeItem* item = rows->propertyModel()->itemFromIndex(row);
        features += item && item->itemType() == VeskPropertyTreeItem::ItemType_Mapping;
    }
    if (features < expectedFavourites() || rows->hasEditorsDueInView())
        return false;
    for (const QModelIndex& row : inView) {
        VeskPropertyTreeItem* item = rows->propertyModel()->itemFromIndex(row);
        if (!item || !item->value())
            return false;
        if (item->itemType() != VeskPropertyTreeItem::ItemType_Feature
            && item->itemType() != VeskPropertyTreeItem::ItemType_Mapping)
            continue;
        VeskItemDataLocker lock(item);
        CTreeItemValue* value = item->value();
        if (!value->m_descriptionSource)
            return false;
        if (rows->indexWidget(row.sibling(row.row(), 1))
            && value->m_strEditorStatus != value->createCurrentStauts(item->readOnly()))
            return false;
    }
    return true;
}

// Full: the first read has ended and the view has taken every notice.
bool full(long id)
{
    VeskFeatureTree* tree = shownTree(id);
    if (!tree || !tree->HadUpdatedOnce())
        return false;
    QCoreApplication::sendPostedEvents();
    return !tree->treeView()->hasPendingNotices() && !tree->treeView()->hasEditorsDueInView();
}

struct OpenResult {
    QString error;
    double usableMs = -1, fullMs = -1, openBlockMs = 0, restBlockMs = 0, restBusyMs = 0;
    double usableCpuMs = 0; // the GUI thread's own time until usable
    double readEndMs = -1; // the first read of every feature ended
    double rssBefore = 0, rssAfter = 0;
    int features = 0;
    int kinds[KindCount] = {};
};

void driveOpen(QVeskMainWindow* w, OpenResult& r)
{
    const QString serial = serialOpened();
    long id = -1;
    QTreeWidget* list = listedCamera(w, serial, &id, 15000);
    if (!list) {
        r.error = serial + QStringLiteral(" was not listed");
        return;
    }
    // Start-up's own work done, as a user finds the program.
    QTest::qWait(2000);
    r.rssBefore = residentMiB();

    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    QElapsedTimer wall, sinceTick, settle;
    double cpuAtTick = 0;
    double cpuAtStart = 0;
    bool fullSeen = false;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const double blockMs = double(sinceTick.nsecsElapsed()) / 1e6;
        const double cpuNow = ownThreadCpuSeconds();
        if (r.readEndMs < 0) {
            VeskFeatureTree* tree = shownTree(id);
            if (tree && tree->HadUpdatedOnce())
                r.readEndMs = double(wall.nsecsElapsed()) / 1e6;
        }
        if (r.usableMs < 0) {
            r.openBlockMs = qMax(r.openBlockMs, blockMs);
            if (usable(id)) {
                r.usableMs = double(wall.nsecsElapsed()) / 1e6;
                r.usableCpuMs = (cpuNow - cpuAtStart) * 1e3;
                if (VeskFeatureTree* tree = shownTree(id)) {
                    VeskFeatureTreeView* rows = tree->treeView();
                    for (const QModelIndex& row : rowsInView(rows)) {
                        // The rows a user sees: the top level is one pixel high.
                        if (row.parent().isValid())
                            ++r.kinds[kindOf(rows->indexWidget(row.sibling(row.row(), 1)))];
                    }
                }
            }
        } else {
            r.restBlockMs = qMax(r.restBlockMs, blockMs);
            r.restBusyMs = qMax(r.restBusyMs, (cpuNow - cpuAtTick) * 1e3);
            if (!fullSeen && full(id)) {
                fullSeen = true;
                r.fullMs = double(wall.nsecsElapsed()) / 1e6;
                settle.start();
            }
        }
        if (fullSeen && settle.elapsed() >= 500)
            loop.quit();
        else if (wall.elapsed() > 60000)
            loop.quit();
        cpuAtTick = ownThreadCpuSeconds();
        sinceTick.start();
    });
    cpuAtStart = ownThreadCpuSeconds();
    wall.start();
    if (!doubleClickRow(list, serial)) {
        r.error = serial + QStringLiteral(": no row");
        return;
    }
    sinceTick.start();
    cpuAtTick = ownThreadCpuSeconds();
    tick.start();
    loop.exec();
    tick.stop();
    if (r.usableMs < 0 || r.fullMs < 0) {
        r.error = serial
            + (r.usableMs < 0 ? QStringLiteral(": no usable view and tree in 60 s")
                              : QStringLiteral(": the tree was not full in 60 s"));
        return;
    }
    r.rssAfter = residentMiB();
    if (VeskFeatureTree* tree = shownTree(id)) {
        for (VeskPropertyTreeItem* item : *tree->AllTreeItemsMap())
            r.features += item->itemType() == VeskPropertyTreeItem::ItemType_Feature;
    }
}

// ---- the bare program ----------------------------------------------------------

struct BareFeature {
    std::string name;
    QString tag;
    QString text; // the value read, as text
};

// Connect, XML, one pass listing the features the categories name, and one
// access-mode and typed read of each.
QString bareSdkOpen(const QString& serial, void** handle, std::vector<BareFeature>* features)
{
    VESK_CC_DEVICE_INFO_LIST devices {};
    if (VESK_CC_EnumDevices(VESK_TL_GIGE, &devices) != VESK_OK)
        return QStringLiteral("no enumeration");
    const VESK_CC_DEVICE_INFO* device = nullptr;
    for (uint32_t i = 0; i < devices.nDeviceNum; ++i) {
        if (serial == QLatin1String(devices.pDeviceInfo[i]->SpecialInfo.stGigEInfo.chSerialNumber))
            device = devices.pDeviceInfo[i];
    }
    if (!device)
        return serial + QStringLiteral(" not found");
    if (VESK_CC_CreateHandle(handle, device) != VESK_OK
        || VESK_CC_OpenDevice(*handle, VESK_ACCESS_EXCLUSIVE, 0) != VESK_OK)
        return QStringLiteral("no connect");
    unsigned length = 0;
    VESK_XML_GetGenICamXML(*handle, nullptr, 0, &length);
    QByteArray xml(int(length), Qt::Uninitialized);
    if (VESK_XML_GetGenICamXML(*handle, reinterpret_cast<unsigned char*>(xml.data()), length, &length)
        != VESK_OK)
        return QStringLiteral("no XML");
    QHash<QString, QString> tags;
    QStringList listed;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("pFeature")) {
            listed << reader.readElementText();
            continue;
        }
        const QString name = reader.attributes().value(QLatin1String("Name")).toString();
        if (!name.isEmpty() && !tags.contains(name) && reader.name() != QLatin1String("EnumEntry"))
            tags.insert(name, reader.name().toString());
    }
    for (const QString& name : qAsConst(listed)) {
        const QString tag = tags.value(name);
        if (tag == QLatin1String("Category"))
            continue;
        BareFeature f { name.toStdString(), tag, QString() };
        const char* key = f.name.c_str();
        VESK_XML_AccessMode mode {};
        VESK_XML_GetNodeAccessMode(*handle, key, &mode);
        if (tag == QLatin1String("Integer") || tag == QLatin1String("IntReg")) {
            VESKCC_INTVALUE_EX v {};
            VESK_CC_GetIntValueEx(*handle, key, &v);
            f.text = QString::number(v.nCurValue);
        } else if (tag == QLatin1String("Float") || tag == QLatin1String("Converter")) {
            VESKCC_FLOATVALUE v {};
            VESK_CC_GetFloatValue(*handle, key, &v);
            f.text = QString::number(double(v.fCurValue), 'f', 4);
        } else if (tag == QLatin1String("Enumeration")) {
            VESKCC_ENUMVALUE v {};
            VESK_CC_GetEnumValue(*handle, key, &v);
            f.text = QString::number(v.nCurValue);
        } else if (tag == QLatin1String("Boolean")) {
            bool v = false;
            VESK_CC_GetBoolValue(*handle, key, &v);
            f.text = v ? QStringLiteral("1") : QStringLiteral("0");
        } else if (tag == QLatin1String("String") || tag == QLatin1String("StringReg")) {
            VESKCC_STRINGVALUE v {};
            VESK_CC_GetStringValue(*handle, key, &v);
            f.text = QString::fromLatin1(v.chCurValue);
        }
        features->push_back(std::move(f));
    }
    return QString();
}

// The rows the program showed, each with a plain editor of its kind filled
// from the reads.
void addBareRows(QTreeWidget* tree, const std::vector<BareFeature>& features, const QList<int>& counts)
{
    size_t next = 0;
    auto text = [&] { return features.empty() ? QString() : features[next++ % features.size()].text; };
    for (int kind = 0; kind < KindCount; ++kind) {
        for (int n = 0; n < counts.value(kind); ++n) {
            auto* row = new QTreeWidgetItem(tree, QStringList(QStringLiteral("Feature %1").arg(n)));
            QWidget* editor = nullptr;
            switch (kind) {
            case Spin: {
                auto* spin = new QSpinBox;
                spin->setRange(0, 65535);
                spin->setValue(text().toInt());
                editor = spin;
                break;
            }
            case Line:
                editor = new QLineEdit(text());
                break;
            case Combo: {
                auto* combo = new QComboBox;
                combo->addItems(
                    { QStringLiteral("Mode0"), QStringLiteral("Mode1"), QStringLiteral("Mode2") });
                combo->setCurrentIndex(text().toInt() % 3);
                editor = combo;
                break;
            }
            case Check: {
                auto* check = new QCheckBox;
                check->setChecked(text() == QLatin1String("1"));
                editor = check;
                break;
            }
            case Button:
                editor = new QPushButton(QStringLiteral("Execute"));
                break;
            default:
                break;
            }
            if (editor)
                tree->setItemWidget(row, 1, editor);
        }
    }
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    using QObject::QObject;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

Outcome openCameraInProgram()
{
    Outcome o;
    TempDataRoot root;
    placeVirtualProducer(root);
    if (!storeSettings(root) || !storeFavourites(root)) {
        o.error = QStringLiteral("LocalConfig.ini or the favourites not written");
        return o;
    }
    if (largeModel() && !loadLargeCamera(root.path())) {
        o.error = QStringLiteral("the generated camera was not configured");
        return o;
    }
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    OpenResult r;
    o.error = runProgram([&](QVeskMainWindow* w) { driveOpen(w, r); }, &r.error);
    if (!o.error.isEmpty())
        return o;
    o.wall = r.usableMs / 1000.0;
    auto& c = o.counters;
    c["usable_ms"] = r.usableMs;
    c["full_ms"] = r.fullMs;
    c["read_end_ms"] = r.readEndMs;
    c["usable_cpu_ms"] = r.usableCpuMs;
    c["open_block_ms"] = r.openBlockMs;
    c["rest_block_ms"] = r.restBlockMs;
    c["rest_busy_ms"] = r.restBusyMs;
    c["features"] = r.features;
    c["rss_before_MiB"] = r.rssBefore;
    c["rss_after_MiB"] = r.rssAfter;
    c["kib_per_feature"] = r.features > 0 ? (r.rssAfter - r.rssBefore) * 1024.0 / r.features : 0;
    for (int kind = 0; kind < KindCount; ++kind)
        c[kKindNames[kind]] = r.kinds[kind];
    return o;
}

Outcome bareOpenCamera()
{
    Outcome o;
    TempDataRoot root;
    if (largeModel() && !loadLargeCamera(root.path())) {
        o.error = QStringLiteral("the generated camera was not configured");
        return o;
    }
    QList<int> counts;
    for (const QByteArray& n : qgetenv(kRowsVariable).split(','))
        counts << n.toInt();
    int argc = 1;
    char* argv[] = { g_openProgramName, nullptr };
    QApplication app(argc, argv);
    // The window is up before the open, as the program's main window is.
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // The whole screen, as the program's maximised window takes it also
    // where no window manager runs.
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 5000)) {
        o.error = QStringLiteral("the bare window did not show");
        return o;
    }
    // The SDK's set-up, as the program's device list has done it.
    VESK_CC_DEVICE_INFO_LIST devices {};
    VESK_CC_EnumDevices(VESK_TL_GIGE, &devices);
    QTest::qWait(500);
    const double rssBefore = residentMiB();

    const double cpuAtStart = ownThreadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    void* handle = nullptr;
    std::vector<BareFeature> features;
    o.error = bareSdkOpen(serialOpened(), &handle, &features);
    if (!o.error.isEmpty())
        return o;
    const double sdkMs = double(wall.nsecsElapsed()) / 1e6;
    const double rssSdk = residentMiB();
    auto* view = new QWidget;
    view->setAttribute(Qt::WA_NativeWindow);
    view->setAutoFillBackground(true);
    auto* tree = new QTreeWidget;
    tree->setColumnCount(2);
    tree->setHeaderHidden(true);
    tree->setFixedWidth(516);
    addBareRows(tree, features, counts);
    PaintCounter rowPaints;
    tree->viewport()->installEventFilter(&rowPaints);
    layout->addWidget(view, 1);
    layout->addWidget(tree);
    // The view is a native window that the render engine draws into: it is
    // ready once it is laid out and has its window; the rows once painted.
    auto viewExposed = [&] { return view->isVisible() && !view->size().isEmpty() && view->internalWinId(); };
    while ((!viewExposed() || rowPaints.paints == 0) && wall.elapsed() < 10000)
        QCoreApplication::processEvents();
    const double bareMs = double(wall.nsecsElapsed()) / 1e6;
    const double bareCpuMs = (ownThreadCpuSeconds() - cpuAtStart) * 1e3;
    VESK_CC_CloseDevice(handle);
    VESK_CC_DestroyHandle(handle);
    o.wall = bareMs / 1000.0;
    auto& c = o.counters;
    c["bare_ms"] = bareMs;
    c["bare_sdk_ms"] = sdkMs;
    c["bare_cpu_ms"] = bareCpuMs;
    c["bare_features"] = double(features.size());
    c["bare_kib_per_feature"]
        = features.empty() ? 0 : (rssSdk - rssBefore) * 1024.0 / double(features.size());
    return o;
}

namespace {

// Arg 0: VKGC0002; 1: the generated camera of 12,000 features.
void BM_OpenCameraInProgram(benchmark::State& state)
{
    if (!xcbPlatform(state))
        return;
    qputenv(kModelVariable, state.range(0) == 1 ? "large" : "colour");
    for (auto _ : state) {
        runInChild(state, "OpenCamera");
        if (state.error_occurred())
            break;
        QByteArrayList rows;
        for (const char* kind : kKindNames)
            rows << QByteArray::number(int(state.counters[kind]));
        qputenv(kRowsVariable, rows.join(','));
        const double usableMs = state.counters["usable_ms"];
        runInChild(state, "BareOpen");
        if (state.error_occurred())
            break;
        state.SetIterationTime(usableMs / 1000.0);
        const double bareMs = state.counters["bare_ms"];
        const double bareKib = state.counters["bare_kib_per_feature"];
        state.counters["usable_over_bare"] = bareMs > 0 ? usableMs / bareMs : 0;
        state.counters["kib_over_bare"] = bareKib > 0 ? state.counters["kib_per_feature"] / bareKib : 0;
    }
    qunsetenv(kModelVariable);
    qunsetenv(kRowsVariable);
}

} // namespace

BENCHMARK(BM_OpenCameraInProgram)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace ClientBench
