// The action-command tool against bare Qt and the bare wrapper (offscreen,
// over the stand-in SDK's default virtual cameras; nothing goes onto a
// network):
//  - the GUI thread's time for one send cycle of the tool (keys read, one
//    command through every card, two acknowledgements listed) against a
//    bare Grabwire::IssueActionCommand of the same record, same run, and
//    their ratio (goal: at most 1.5);
//  - periodic sending at 1 ms for 10 s, cycles per second, against a bare
//    1 ms QTimer counting its ticks for 10 s (goal: at least 0.8), with the
//    median lateness of a 10 ms GUI timer while the tool sends.

#include "IVeskDeviceList.h"
#include "VeskActionCommandWidget.h"

#include <VeskCameraSim.h>
#include <grabwire/Grabwire.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

QApplication& app()
{
    static QApplication* instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QTemporaryDir root;
        qputenv("TARVO_DATA_ROOT", root.path().toLocal8Bit());
        static int argc = 1;
        static char name[] = "devicetools_bench";
        static char* argv[] = { name, nullptr };
        auto* a = new QApplication(argc, argv);
        VeskSim_LoadConfig(nullptr);
        return a;
    }();
    return *instance;
}

// The card the default virtual cameras answer through, and a second one.
class BenchList : public QWidget, public IVeskDeviceList {
public:
    BenchList()
    {
        for (int c = 0; c < 2; ++c) {
            _LUMO_NETWORK_ card;
            std::memset(&card, 0, sizeof card);
            std::snprintf(card.chDisplayName, sizeof card.chDisplayName, "eth%d", c);
            card.nAddressCount = 1;
            card.stAddress[0].nIp = c == 0 ? 0xC0A80A02u : 0xC0A81402u; // 192.168.10.2, 192.168.20.2
            card.stAddress[0].nMask = 0xFFFFFF00u;
            cards << card;
        }
    }
    bool GetDeviceInfo(long, _LUMO_STRUCT_DEVICE_INFO_&) override { return false; }
    QString GetCameraName(long) override { return QString(); }
    bool IsCameraReceiveMode(long) override { return false; }
    void ChangeCameraMulticastInfo(long, _STRUCT_MULTICAST_&) override { }
    _VESK_TRANSMISSION_TYPE_T GetTransmissionType(const _STRUCT_MULTICAST_&) override { return {}; }
    void UpdaterMulticast(long, _STRUCT_MULTICAST_) override { }
    bool GetGenTLInterfaceInfo(long, _LUMO_GENTL_IF_INFO_&) override { return false; }
    QString GetInterfaceName(long) override { return QString(); }
    bool IsOpenByVirtualPort(long) override { return false; }
    QVector<_LUMO_NETWORK_> GetNetWorkVector() override { return cards; }
    QVector<_LUMO_NETWORK_> cards;
};

void setKeys(VeskActionCommandWidget& w)
{
    w.keyEdit(VeskActionCommandWidget::DeviceKey)->setText(QStringLiteral("0x12345678"));
    w.keyEdit(VeskActionCommandWidget::GroupKey)->setText(QStringLiteral("0x1"));
    w.keyEdit(VeskActionCommandWidget::GroupMask)->setText(QStringLiteral("0x1"));
}

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

_VESK_ACTION_CMD_INFO_T bareRecord()
{
    static const char kAll[] = "255.255.255.255";
    _VESK_ACTION_CMD_INFO_T command;
    std::memset(&command, 0, sizeof command);
    command.nDeviceKey = 0x12345678;
    command.nGroupKey = 1;
    command.nGroupMask = 1;
    command.pBroadcastAddress = kAll;
    command.nTimeOut = 100;
    return command;
}

// One send cycle of the tool and one bare issue, alternately, so that both
// see the same machine; the GUI thread's CPU time of each.
void BM_SendCycleAgainstBareIssue(benchmark::State& state)
{
    app();
    BenchList list;
    VeskActionCommandWidget window;
    window.SetDeviceListWidget(&list);
    window.show();
    setKeys(window);
    // Argument 0: no acknowledgements asked, so the list's share shows.
    const bool acknowledged = state.range(0) != 0;
    window.acknowledgeSwitch()->setChecked(acknowledged);
    double tool = 0, bare = 0;
    int64_t n = 0;
    for (auto _ : state) {
        double t0 = threadSeconds();
        window.onActionCommandTimer();
        double t1 = threadSeconds();
        _VESK_ACTION_CMD_INFO_T command = bareRecord();
        command.nTimeOut = acknowledged ? 100 : 0;
        _VESK_ACTION_CMD_RESULT_LIST_T results;
        std::memset(&results, 0, sizeof results);
        Grabwire wire;
        if (wire.IssueActionCommand(&command, &results) != 0
            || results.nNumResults != (acknowledged ? 2u : 0u))
            state.SkipWithError("the bare issue failed");
        double t2 = threadSeconds();
        tool += t1 - t0;
        bare += t2 - t1;
        ++n;
    }
    state.counters["tool_us"] = tool / n * 1e6;
    state.counters["bare_us"] = bare / n * 1e6;
    state.counters["ratio"] = bare > 0 ? tool / bare : 0;
}
BENCHMARK(BM_SendCycleAgainstBareIssue)->Arg(1)->Arg(0)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Runs the event loop for ms while a 10 ms timer notes how late it fires.
std::vector<double> runFor(int ms)
{
    std::vector<double> late;
    QElapsedTimer clock;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(10);
    qint64 last = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        late.push_back(std::max(0.0, (now - last) / 1e6 - 10.0));
        last = now;
    });
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    clock.start();
    probe.start();
    loop.exec();
    return late;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each half runs DEVICETOOLS_BENCH_PERIODIC_SECONDS (default 10).
void BM_Periodic1msAgainstBareTimer(benchmark::State& state)
{
    app();
    const int given = qEnvironmentVariableIntValue("DEVICETOOLS_BENCH_PERIODIC_SECONDS");
    const int seconds = given > 0 ? given : 10;
    for (auto _ : state) {
        // The bare timer alone.
        int ticks = 0;
        QTimer bare;
        bare.setInterval(1);
        QObject::connect(&bare, &QTimer::timeout, [&ticks] { ++ticks; });
        bare.start();
        runFor(seconds * 1000);
        bare.stop();

        BenchList list;
        VeskActionCommandWidget window;
        window.SetDeviceListWidget(&list);
        window.show();
        setKeys(window);
        window.periodicSwitch()->setChecked(true);
        window.intervalBox()->setValue(1);
        VeskSim_ResetCallCounts();
        window.onSend();
        const std::vector<double> late = runFor(seconds * 1000);
        window.onSend();
        const double cycles = static_cast<double>(VeskSim_CallCount("VESK_GIGE_IssueActionCommand"));
        state.counters["bare_ticks_per_s"] = ticks / double(seconds);
        state.counters["cycles_per_s"] = cycles / double(seconds);
        state.counters["ratio"] = ticks > 0 ? cycles / ticks : 0;
        state.counters["median_late_10ms_ms"] = median(late);
    }
}
BENCHMARK(BM_Periodic1msAgainstBareTimer)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
