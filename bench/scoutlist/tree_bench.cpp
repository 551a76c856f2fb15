// The device tree beside a bare QTreeWidget (run with
// --benchmark_filter=Tree to leave out the engines' minute-long idle spells):
//  - one update round of 256 GigE cameras on four cards through onEventSink
//    (begin, four cards, 256 cameras still present, end), against a bare
//    loop setting the same texts, records and icons on a plain tree's items;
//  - a full paint of the same rows through the tree's delegate, against the
//    plain tree's paint with the same style sheet and icons.

#include "VeskDeviceTreePrivate.h"

#include <scoutlist/VeskDeviceTree.h>

#include <skinkit/Custom.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kCards = 4;
// A multiple of kCards, so that i % kCards gives every card 64 cameras.
constexpr int kCameras = 256;

// Builds the application on the first call and leaves it alive to the end of the program. Widgets
// need it to exist, so listedTree calls this before it makes a tree.
QApplication& app()
{
    static QApplication* instance = [] {
        // Has to be set before the QApplication is constructed, since that is when the platform
        // plugin is chosen. A platform set by the user is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static, because QTemporaryDir deletes its directory when destroyed and the data root
        // must last as long as the program.
        static QTemporaryDir root;
        qputenv("TARVO_DATA_ROOT", root.path().toLocal8Bit());
        // QApplication keeps references to argc and argv, so these must live as long as it does.
        static int argc = 1;
        static char name[] = "scoutlist_bench";
        static char* argv[] = { name, nullptr };
        auto* a = new QApplication(argc, argv);
        // The style sheet's path lies inside the resources, so the files are registered before the
        // path is added and the skin applied.
        for (const char* skin : { "Client", "Skinkit", "ToolBarBtn" })
            QResource::registerResource(
                QStringLiteral(TARVO_RCC_DIR "/%1_Default.rcc").arg(QLatin1String(skin)));
        Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
        Custom::changeSkin();
        // The tree logs every camera it lists; the figures are not about that.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return a;
    }();
    return *instance;
}

// Everything a round sends, wrapped in advance so that building records is not timed. The entries
// of cameras, records and texts belong together by index.
struct Round {
    QVariant none;
    std::vector<QVariant> cards; // interface records
    std::vector<QVariant> cameras; // device records
    std::vector<_LUMO_STRUCT_DEVICE_INFO_> records;
    std::vector<QString> texts;
};

// What the GigE engine reports for four cards with 64 cameras each.
const Round& round()
{
    static const Round r = [] {
        Round out;
        _LUMO_INTERFACE_INFO_ zeroIface;
        // Fields not set below stay 0, and text buffers start out as empty strings.
        std::memset(&zeroIface, 0, sizeof zeroIface);
        _LUMO_STRUCT_DEVICE_INFO_ zeroDevice;
        std::memset(&zeroDevice, 0, sizeof zeroDevice);
        out.none = QVariant::fromValue(zeroDevice);
        for (int c = 0; c < kCards; ++c) {
            _LUMO_INTERFACE_INFO_ card = zeroIface;
            card.nInterfaceType = LUMO_INTERFACE_GIGE;
            card.Info.stNetWork.nNetID = 80001 + c;
            std::snprintf(card.Info.stNetWork.chDisplayName, 64, "eth%d[192.168.%d.2]", c, 10 + c);
            std::snprintf(card.Info.stNetWork.chMac, 64, "02:00:00:00:00:%02d", c + 1);
            out.cards.push_back(QVariant::fromValue(card));
        }
        for (int i = 0; i < kCameras; ++i) {
            _LUMO_STRUCT_DEVICE_INFO_ d = zeroDevice;
            d.nDeviceID = i + 1;
            d.nDevState = LUMO_GIGE_FREE;
            d.stDevInfo.nTLayerType = LUMO_INTERFACE_GIGE;
            std::snprintf(d.stDevInfo.chModelName, 64, "VK-GM2448");
            std::snprintf(d.stDevInfo.chSerialNumber, 64, "VKGM%04d", i);
            std::snprintf(d.stDevInfo.SpecialInfo.stGigEInfo.chUserDefinedName, 16, "Line%d", i);
            std::snprintf(d.stDevInfo.SpecialInfo.stGigEInfo.chManufacturerName, 64, "Vesk");
            d.stNetInfo.bValid = 1;
            // The same MAC text as the camera's card: i = 5 gives 5 % 4 + 1 = 2, the address of
            // card c = 1, named eth1. plainTree divides the cameras among its cards by the same
            // remainder.
            std::snprintf(d.stNetInfo.chNetMac, 64, "02:00:00:00:00:%02d", i % kCards + 1);
            out.records.push_back(d);
            out.cameras.push_back(QVariant::fromValue(d));
            // Padded to four digits to match the serial number above: i = 7 gives "Line7
            // (VKGM0007)".
            out.texts.push_back(QStringLiteral("Line%1 (VKGM%2)").arg(i).arg(i, 4, 10, QLatin1Char('0')));
        }
        return out;
    }();
    return r;
}

// Sends one complete pass in order: begin, the cards, the cameras, end. The two codes say whether
// the rows are new, as in listedTree, or still present, as in the update rounds.
void playRound(VeskDeviceTree& tree, int cardCode, int cameraCode)
{
    const Round& r = round();
    // Stands in for the interface in events that are not about a card.
    const QVariant noIface = QVariant::fromValue(_LUMO_INTERFACE_INFO_ {});
    tree.onEventSink(noIface, r.none, LUMO_ENUM_BEGIN, 0, LUMO_INTERFACE_GIGE);
    for (const QVariant& card : r.cards)
        tree.onEventSink(card, r.none, cardCode, 0, LUMO_INTERFACE_GIGE);
    for (const QVariant& camera : r.cameras)
        tree.onEventSink(noIface, camera, cameraCode, 0, LUMO_INTERFACE_GIGE);
    tree.onEventSink(noIface, r.none, LUMO_ENUM_END, 0, LUMO_INTERFACE_GIGE);
}

std::unique_ptr<VeskDeviceTree> listedTree()
{
    app();
    auto tree = std::make_unique<VeskDeviceTree>();
    playRound(*tree, LUMO_INTERFACE_ADD, LUMO_DEVICE_ADD);
    return tree;
}

// A plain tree with the same rows, texts, records and icons.
std::unique_ptr<QTreeWidget> plainTree(const VeskDeviceTree& like, std::vector<QTreeWidgetItem*>* cameras)
{
    auto plain = std::make_unique<QTreeWidget>();
    plain->setHeaderHidden(true);
    plain->setColumnCount(1);
    plain->setIconSize(QSize(24, 24));
    plain->setIndentation(10);
    plain->setStyleSheet(like.styleSheet());
    plain->setFrameStyle(0);
    const Round& r = round();
    // Passing a parent to the constructor hands the item to the tree, so the pointers collected in
    // cameras are valid only while the returned tree lives.
    auto* group = new QTreeWidgetItem(plain.get(), { QStringLiteral("GigE") });
    std::vector<QTreeWidgetItem*> cards;
    for (int c = 0; c < kCards; ++c)
        cards.push_back(
            new QTreeWidgetItem(group, { QStringLiteral("eth%1[192.168.%2.2]").arg(c).arg(10 + c) }));
    for (int i = 0; i < kCameras; ++i) {
        auto* item = new QTreeWidgetItem(cards[i % kCards], { r.texts[i] });
        item->setData(0, VeskDeviceTree::ItemInfoRole, r.cameras[i]);
        item->setIcon(0, VeskDeviceTreePrivate::g_AllIcons.value(LUMO_GIGE_FREE));
        // Null when the caller does not need the items, as in the paint benchmark.
        if (cameras)
            cameras->push_back(item);
    }
    // Rows under a collapsed item would not be painted, and the comparison would shrink to the top
    // row.
    plain->expandAll();
    return plain;
}

void BM_TreeUpdateRound(benchmark::State& state)
{
    auto tree = listedTree();
    // One round outside the timing, so that work done only at the first update after listing stays
    // out of the figure.
    playRound(*tree, LUMO_INTERFACE_UPDATE, LUMO_DEVICE_UPDATE);
    for (auto _ : state)
        playRound(*tree, LUMO_INTERFACE_UPDATE, LUMO_DEVICE_UPDATE);
    state.counters["cameras"] = kCameras;
    // The flags multiply 256 by the iterations, divide by the measured time and invert the result,
    // which leaves time per camera: a round of 512 us gives 512 / 256 = 2 us.
    state.counters["per_camera_us"] = benchmark::Counter(
        kCameras, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TreeUpdateRound)->Unit(benchmark::kMicrosecond);

void BM_PlainTreeUpdateLoop(benchmark::State& state)
{
    auto tree = listedTree();
    std::vector<QTreeWidgetItem*> items;
    auto plain = plainTree(*tree, &items);
    const Round& r = round();
    // Fetched once before the loop, so the table lookup is not part of the measured work.
    const QIcon icon = VeskDeviceTreePrivate::g_AllIcons.value(LUMO_GIGE_FREE);
    for (auto _ : state) {
        for (int i = 0; i < kCameras; ++i) {
            QTreeWidgetItem* item = items[static_cast<size_t>(i)];
            item->setText(0, r.texts[static_cast<size_t>(i)]);
            item->setToolTip(0, r.texts[static_cast<size_t>(i)]);
            item->setData(0, VeskDeviceTree::ItemInfoRole, r.cameras[static_cast<size_t>(i)]);
            item->setData(0, Qt::DecorationRole, icon);
        }
    }
    state.counters["cameras"] = kCameras;
}
BENCHMARK(BM_PlainTreeUpdateLoop)->Unit(benchmark::kMicrosecond);

// Every row on the screen at once: a viewport tall enough for all of them.
void paintAll(QWidget* viewport, QImage& image, benchmark::State& state)
{
    for (auto _ : state) {
        // Created anew for each frame, so its set-up and end are timed too, equally for both
        // trees. DrawChildren alone leaves out the window background.
        QPainter painter(&image);
        viewport->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}

void BM_TreePaint(benchmark::State& state)
{
    auto tree = listedTree();
    // These are the serial numbers of the cameras with i = 3 and i = 7.
    tree->setStayTopList({ QStringLiteral("VKGM0003"), QStringLiteral("VKGM0007") });
    // Allows 28 pixels for each camera and card and for six more rows: 28 * (256 + 4 + 6) = 7448.
    tree->resize(400, 28 * (kCameras + kCards + 6));
    tree->show();
    // Lets the show and resize events be handled before the viewport's size is read for the image.
    QApplication::processEvents();
    QImage image(tree->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    paintAll(tree->viewport(), image, state);
    state.counters["rows"] = kCameras + kCards + 4;
}
BENCHMARK(BM_TreePaint)->Unit(benchmark::kMillisecond);

void BM_PlainTreePaint(benchmark::State& state)
{
    auto tree = listedTree();
    // The device tree only lends its style sheet here and is not shown; the plain tree gets the
    // same size as the one in BM_TreePaint.
    auto plain = plainTree(*tree, nullptr);
    plain->resize(400, 28 * (kCameras + kCards + 6));
    plain->show();
    QApplication::processEvents();
    QImage image(plain->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    paintAll(plain->viewport(), image, state);
    // 256 cameras, four cards and the one "GigE" row above them, 261 in all.
    state.counters["rows"] = kCameras + kCards + 1;
}
BENCHMARK(BM_PlainTreePaint)->Unit(benchmark::kMillisecond);

} // namespace
