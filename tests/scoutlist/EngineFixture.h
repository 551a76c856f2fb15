/*
 * Runs CDevicesEnum passes over canned cards and routes and turns the engine's callbacks into
 * event lists that a test can compare. EngineTest::engine() gives a new engine its CannedNetwork
 * and recorder, and pass() requests one enumeration, waits until the recorder has counted its end
 * event, copies that pass and then acknowledges it with FinishOneEnum(). The canned data sits in a
 * State shared by the test and the source the engine owns, so cards can change between passes. The
 * recorder locks its own data because events can arrive on another thread than the waiting one.
 */
#pragma once

// Engines over the real wrapper and the virtual cameras, with canned network
// cards and routes, and a recorder of what the engines report.

#include "DevicesEnum.h"
#include "SimCamera.h"
#include "TempDataRoot.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTest>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One reported event, copied out of the callback.
struct EngineEvent {
    int code = -1;
    int error = 0;
    std::thread::id thread;
    bool hasInterface = false;
    bool hasDevice = false;
    _LUMO_INTERFACE_INFO_ iface;
    _LUMO_STRUCT_DEVICE_INFO_ device;

    std::string serial() const { return device.stDevInfo.chSerialNumber; }
    std::string cardName() const { return iface.Info.stNetWork.chDisplayName; }
    std::string interfaceText() const { return iface.Info.stGenTLIf.chInterfaceID; }
};

// The engine is handed a raw pointer to the recorder, so the recorder has to outlive it. One
// recorder serves one engine, as a second attach() replaces m_engine.
class EventRecorder {
public:
    // With autoFinish the recorder acknowledges every pass at once, as the
    // device tree does when it handles the end event.
    explicit EventRecorder(bool autoFinish = false)
        : m_autoFinish(autoFinish)
    {
    }

    // m_engine is set before the sink is registered, so an end event that arrives right away
    // already finds the engine to acknowledge.
    void attach(CDevicesEnum& engine)
    {
        m_engine = &engine;
        engine.RegisterEventSink(&EventRecorder::sink, this);
    }

    static void sink(_LUMO_INTERFACE_INFO_* iface, _LUMO_STRUCT_DEVICE_INFO_* device,
        _LUMO_INTERFACE_STATE_ state, int error, void* user)
    {
        auto* self = static_cast<EventRecorder*>(user);
        EngineEvent e;
        // Zeroed because the struct gives these two records no initial value. When a callback
        // passes no record, serial() and the name accessors then return an empty string.
        std::memset(&e.iface, 0, sizeof e.iface);
        std::memset(&e.device, 0, sizeof e.device);
        e.code = state;
        e.error = error;
        e.thread = std::this_thread::get_id();
        e.hasInterface = iface != nullptr;
        e.hasDevice = device != nullptr;
        if (iface)
            e.iface = *iface;
        if (device)
            e.device = *device;
        {
            // The event is stored and the pass counted under one lock, so whoever sees passes()
            // reach n also finds that end event in events().
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_events.push_back(e);
            if (state == LUMO_ENUM_END)
                ++self->m_passes;
        }
        // Called with the lock released: the mutex is not recursive, so an event reported from
        // inside FinishOneEnum() would otherwise block on it.
        if (state == LUMO_ENUM_END && self->m_autoFinish)
            self->m_engine->FinishOneEnum();
    }

    int passes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_passes;
    }
    // n counts passes since construction, as clear() does not reset the count. Take passes() first
    // and wait for that value plus one.
    bool waitPasses(int n, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return passes() >= n; }, timeoutMs);
    }
    std::vector<EngineEvent> events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    // The events of the last finished pass, begin and end included.
    std::vector<EngineEvent> lastPass()
    {
        // Searches a snapshot backwards, so a pass still running is left out. With codes 6 0 7 6
        // 1, end stops at 3 and begin at 1, which gives 6 0 7.
        std::vector<EngineEvent> all = events();
        size_t end = all.size();
        while (end > 0 && all[end - 1].code != LUMO_ENUM_END)
            --end;
        size_t begin = end;
        while (begin > 0 && all[begin - 1].code != LUMO_ENUM_BEGIN)
            --begin;
        // Reached when no pass has ended yet, or when clear() dropped the begin event of the one
        // that did.
        if (begin == 0)
            return {};
        return std::vector<EngineEvent>(all.begin() + long(begin - 1), all.begin() + long(end));
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<EngineEvent> m_events;
    int m_passes = 0;
    bool m_autoFinish;
    CDevicesEnum* m_engine = nullptr;
};

// Interfaces and routes set by the test, changeable between passes.
class CannedNetwork : public CNetworkSource {
public:
    struct State {
        std::mutex mutex;
        QList<CNetInterfaceEntry> interfaces;
        QString routes;
        int routeReads = 0;
    };
    explicit CannedNetwork(std::shared_ptr<State> state)
        : m_state(std::move(state))
    {
    }
    QList<CNetInterfaceEntry> interfaces() override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->interfaces;
    }
    QString routeTable() override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        ++m_state->routeReads;
        return m_state->routes;
    }

    static CNetInterfaceEntry card(const QString& name, const QString& mac, const QString& ip,
        const QString& mask = QStringLiteral("255.255.255.0"), bool up = true)
    {
        CNetInterfaceEntry e;
        e.name = name;
        e.humanReadableName = name;
        e.hardwareAddress = mac;
        e.upOrRunning = up;
        QNetworkAddressEntry a;
        a.setIp(QHostAddress(ip));
        a.setNetmask(QHostAddress(mask));
        e.addresses.append(a);
        return e;
    }

private:
    std::shared_ptr<State> m_state;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimCamera::reset();
        m_net = std::make_shared<CannedNetwork::State>();
        // The cards the default virtual cameras answer through.
        m_net->interfaces = { CannedNetwork::card("eth0", "02:00:00:00:00:01", "192.168.10.2"),
            CannedNetwork::card("eth1", "02:00:00:00:00:02", "192.168.20.2") };
        m_net->routes = QStringLiteral("0.0.0.0 192.168.10.1 0.0.0.0 UG 100 0 0 eth0\n");
    }
    void TearDown() override { SimCamera::reset(); }

    // An engine of the type reporting to the recorder, over the canned
    // network. Declare the recorder before the engine: the engine goes first.
    std::unique_ptr<CDevicesEnum> engine(unsigned int type, EventRecorder& recorder)
    {
        auto e = std::make_unique<CDevicesEnum>();
        e->SetNetworkSource(std::make_unique<CannedNetwork>(m_net));
        recorder.attach(*e);
        e->Init(type, false);
        return e;
    }

    // One pass, acknowledged; its events.
    std::vector<EngineEvent> pass(CDevicesEnum& e, EventRecorder& r, bool report = true, bool requeue = true)
    {
        // Read before the request: a quick pass could otherwise end before the count is taken, and
        // the wait would be for one that never comes.
        const int before = r.passes();
        e.UpdateOnce(report, requeue);
        EXPECT_TRUE(r.waitPasses(before + 1));
        // Copied before the acknowledgement, so a following pass cannot take its place. Use a
        // recorder without autoFinish here, or the pass is acknowledged twice.
        std::vector<EngineEvent> events = r.lastPass();
        e.FinishOneEnum();
        return events;
    }

    // A configuration of virtual cameras written for this test: each entry
    // "[Device.X]\nkey=value..." without XML, which gets the model given.
    void loadDevices(const std::string& sections)
    {
        ASSERT_TRUE(m_root.isValid());
        const std::string path = m_root.filePath("devices.ini").toStdString();
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::string text = sections;
        const std::string models = std::string(TARVO_SIM_DIR) + "/models/";
        // Puts the models directory in front of each file name, so XML=gige_mono.xml becomes a
        // full path. The position then skips the inserted text, so the search never runs over it.
        size_t at = 0;
        while ((at = text.find("XML=", at)) != std::string::npos) {
            text.insert(at + 4, models);
            at += 4 + models.size();
        }
        std::fputs(text.c_str(), f);
        std::fclose(f);
        ASSERT_EQ(VeskSim_LoadConfig(path.c_str()), 0);
    }

    static std::vector<int> codes(const std::vector<EngineEvent>& events)
    {
        std::vector<int> out;
        for (const EngineEvent& e : events)
            out.push_back(e.code);
        return out;
    }
    // The result points into the vector passed in, so that must be a named object that outlives
    // it. Null when nothing matches.
    static const EngineEvent* find(
        const std::vector<EngineEvent>& events, int code, const std::string& serial)
    {
        for (const EngineEvent& e : events)
            if (e.code == code && e.serial() == serial)
                return &e;
        return nullptr;
    }

    TempDataRoot m_root;
    std::shared_ptr<CannedNetwork::State> m_net;
};
