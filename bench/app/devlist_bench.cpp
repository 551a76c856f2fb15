// The device list beside a bare device tree (offscreen):
//  - one GigE and USB round of 64 virtual cameras (48 GigE on two cards, 16
//    USB; a generated stand-in configuration) through the real engines into
//    the device list's tree with a camera selected and its details shown,
//    against the same round into a bare VeskDeviceTree, same run. The time
//    is the GUI thread's CPU time per round (the engines' own work runs on
//    their threads and is the same for both); wall time beside it;
//  - the GUI thread's block while the device list adds a GigE camera by its
//    address (the GigE engine asks it, the tree lists it, the device list
//    takes it in and selects it), against the same add into a bare tree
//    and the bare Init + GetDeviceInfo of the same address-only record, each
//    over cameras that do not answer discovery. Each add meets a new camera,
//    so the add benchmarks are not repeated within one run.

#include "DevicesEnum.h"
#include "NetworkSource.h"
#include "VeskDeviceTreePrivate.h"

#include <QDevListWidget.h>
#include <QLocalCfg.h>

#include <scoutlist/VeskDeviceTree.h>

#include <VeskCameraSim.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <grabwire/Grabwire.h>

#include <cstring>
#include <ctime>
#include <memory>

namespace {

constexpr int kGigeCameras = 48;
constexpr int kUsbCameras = 16;
// Cameras that answer only a record holding their address: a third for each
// of the three add benchmarks.
constexpr int kRemoteCameras = 600;

// Two cards the GigE cameras answer through; no route table.
class BenchNetwork : public CNetworkSource {
public:
    QList<CNetInterfaceEntry> interfaces() override
    {
        QList<CNetInterfaceEntry> out;
        for (int c = 0; c < 2; ++c) {
            CNetInterfaceEntry e;
            e.name = e.humanReadableName = QStringLiteral("eth%1").arg(c);
            e.hardwareAddress = QStringLiteral("02:00:00:00:00:0%1").arg(c + 1);
            QNetworkAddressEntry a;
            a.setIp(QHostAddress(QStringLiteral("192.168.%1.2").arg(10 + c * 10)));
            a.setNetmask(QHostAddress(QStringLiteral("255.255.255.0")));
            e.addresses.append(a);
            out.append(e);
        }
        return out;
    }
    QString routeTable() override { return QString(); }
};

QString configText()
{
    QString text;
    for (int i = 0; i < kGigeCameras; ++i) {
        const int net = i % 2 ? 20 : 10;
        text += QStringLiteral(
            "[Device.BG%1]\nTransport=GigE\nCategory=0\nModel=VK-GM2448\nManufacturer=Vesk\n"
            "UserName=Line%2\nMAC=00:1c:2d:20:%3:%4\nIP=192.168.%5.%6\nMask=255.255.255.0\n"
            "HostIP=192.168.%5.2\nXML=%7/models/gige_mono.xml\nWidth=640\nHeight=480\n"
            "PixelFormat=Mono8\n")
                    .arg(i, 4, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(i / 100, 2, 10, QLatin1Char('0'))
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .arg(net)
                    .arg(20 + i)
                    .arg(QStringLiteral(TARVO_SIM_DIR));
    }
    for (int i = 0; i < kRemoteCameras; ++i)
        text += QStringLiteral(
            "[Device.BR%1]\nTransport=GigE\nCategory=0\nModel=VK-GM2448\nManufacturer=Vesk\n"
            "MAC=00:1c:2d:30:%2:%3\nIP=192.168.%4.%5\nMask=255.255.0.0\nHostIP=192.168.10.2\n"
            "Discoverable=0\nXML=%6/models/gige_mono.xml\nWidth=640\nHeight=480\nPixelFormat=Mono8\n")
                    .arg(i, 4, 10, QLatin1Char('0'))
                    .arg(i / 100, 2, 10, QLatin1Char('0'))
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .arg(100 + i / 200)
                    .arg(1 + i % 200)
                    .arg(QStringLiteral(TARVO_SIM_DIR));
    for (int i = 0; i < kUsbCameras; ++i)
        text += QStringLiteral(
            "[Device.BU%1]\nTransport=USB3\nCategory=0\nModel=VK-UC1280\nManufacturer=Vesk\n"
            "UserName=Bench%2\nXML=%3/models/usb_colour.xml\nWidth=640\nHeight=480\n"
            "PixelFormat=Mono8\n")
                    .arg(i, 4, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(QStringLiteral(TARVO_SIM_DIR));
    return text;
}

QTemporaryDir& root()
{
    static QTemporaryDir dir;
    return dir;
}

QApplication& app()
{
    static QApplication* instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("TARVO_DATA_ROOT", root().path().toLocal8Bit());
        static int argc = 1;
        static char name[] = "devlist_bench";
        static char* argv[] = { name, nullptr };
        auto* a = new QApplication(argc, argv);
        const QString config = root().filePath(QStringLiteral("devices.ini"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(configText().toUtf8());
        file.close();
        VeskSim_LoadConfig(config.toLocal8Bit().constData());
        VeskDeviceTreePrivate::setEngineSetup([](CDevicesEnum& engine, unsigned int) {
            engine.SetNetworkSource(std::make_unique<BenchNetwork>());
        });
        QLocalCfg::Instance()->SetAutoScanNewDev(false);
        // The tree and the engines log every camera of every round.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return a;
    }();
    return *instance;
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One GigE and one USB round, handled on this thread; its CPU time.
double round(VeskDeviceTree& tree, double* wallSeconds)
{
    int ended = 0;
    QEventLoop loop;
    auto connection = QObject::connect(&tree, &VeskDeviceTree::sigFinishEnumOnce, &loop, [&](int) {
        if (++ended == 2)
            loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    wall.start();
    const double before = threadCpuSeconds();
    tree.updateDeviceTypes(LUMO_INTERFACE_GIGE | LUMO_INTERFACE_USB3, false, true, false);
    loop.exec();
    const double cpu = threadCpuSeconds() - before;
    QObject::disconnect(connection);
    *wallSeconds = wall.nsecsElapsed() * 1e-9;
    return cpu;
}

int cameraCount(VeskDeviceTree& tree)
{
    int n = 0;
    QTreeWidgetItemIterator it(&tree);
    for (; *it; ++it)
        n += tree.isCameraItem(*it);
    return n;
}

void runRounds(benchmark::State& state, VeskDeviceTree& tree)
{
    double wall = 0;
    round(tree, &wall); // the first round lists the cameras
    double wallSum = 0;
    for (auto _ : state) {
        const double cpu = round(tree, &wall);
        wallSum += wall;
        state.SetIterationTime(cpu);
    }
    state.counters["cameras"] = cameraCount(tree);
    state.counters["wall_ms"] = benchmark::Counter(wallSum * 1e3 / double(state.iterations()));
}

void BM_DevListRound(benchmark::State& state)
{
    app();
    QDevListWidget list;
    list.resize(320, 760);
    list.show();
    VeskDeviceTree& tree = *list.deviceTree();
    double wall = 0;
    round(tree, &wall);
    // A camera selected: every round shows its details again.
    QTreeWidgetItemIterator it(&tree);
    for (; *it; ++it)
        if (tree.isCameraItem(*it)) {
            tree.setCurrentItem(*it);
            break;
        }
    runRounds(state, tree);
}
BENCHMARK(BM_DevListRound)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareTreeRound(benchmark::State& state)
{
    app();
    VeskDeviceTree tree;
    tree.resize(320, 460);
    tree.show();
    runRounds(state, tree);
}
BENCHMARK(BM_BareTreeRound)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

_LUMO_STRUCT_DEVICE_INFO_ remoteRecord(int i)
{
    _LUMO_STRUCT_DEVICE_INFO_ device;
    std::memset(&device, 0, sizeof device);
    device.nDevState = LUMO_GIGE_FREE;
    device.stDevInfo.nTLayerType = LUMO_INTERFACE_GIGE;
    device.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp
        = (192u << 24) | (168u << 16) | (unsigned(100 + i / 200) << 8) | unsigned(1 + i % 200);
    return device;
}

// A third of the cameras each, so that every add meets a camera not listed
// yet.
void BM_DevListRemoteAdd(benchmark::State& state)
{
    app();
    QDevListWidget list;
    list.resize(320, 760);
    list.show();
    VeskDeviceTree& tree = *list.deviceTree();
    int i = 0;
    for (auto _ : state) {
        _LUMO_STRUCT_DEVICE_INFO_ device = remoteRecord(i++);
        const long id = tree.addRemoteDevice(device);
        if (QTreeWidgetItem* item = id >= 0 ? tree.findCameraItem(id) : nullptr)
            tree.setCurrentItem(item);
        else
            state.SkipWithError("a camera was not added");
    }
}
BENCHMARK(BM_DevListRemoteAdd)->Iterations(kRemoteCameras / 3)->Unit(benchmark::kMicrosecond);

// The same adds into a bare tree: the engine's share of the block (its
// query of the address and of the camera's access state) apart from the
// device list's.
void BM_BareTreeRemoteAdd(benchmark::State& state)
{
    app();
    VeskDeviceTree tree;
    tree.resize(320, 460);
    tree.show();
    int i = kRemoteCameras / 3;
    for (auto _ : state) {
        _LUMO_STRUCT_DEVICE_INFO_ device = remoteRecord(i++);
        if (tree.addRemoteDevice(device) < 0)
            state.SkipWithError("a camera was not added");
    }
}
BENCHMARK(BM_BareTreeRemoteAdd)->Iterations(kRemoteCameras / 3)->Unit(benchmark::kMicrosecond);

void BM_BareInitGetDeviceInfo(benchmark::State& state)
{
    app();
    int i = kRemoteCameras * 2 / 3;
    for (auto _ : state) {
        _LUMO_STRUCT_DEVICE_INFO_ device = remoteRecord(i++);
        Grabwire camera;
        if (camera.Init(&device.stDevInfo) != 0 || camera.GetDeviceInfo(&device.stDevInfo) != 0)
            state.SkipWithError("the camera did not answer");
    }
}
BENCHMARK(BM_BareInitGetDeviceInfo)->Iterations(kRemoteCameras / 3)->Unit(benchmark::kMicrosecond);

} // namespace
