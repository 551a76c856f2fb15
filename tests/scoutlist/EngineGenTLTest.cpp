// The GenTL engine over the virtual producer: interfaces, handles of opened
// interfaces, producers removed while the worker is busy, producers that
// cannot be loaded; and the engines side by side.

#include "EngineFixture.h"

#include <scoutlist/LumoRecordFields.h>

#include <QElapsedTimer>
#include <QFile>

#include <atomic>

namespace {

// Messages of the whole process land here, possibly from engine threads, hence the mutex around
// each access.
QStringList g_log;
std::mutex g_logMutex;
QtMessageHandler g_previous = nullptr;

// Keeps the text and does not pass it on to g_previous, so Qt messages are not printed while a
// test of this fixture runs.
void keepLog(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log.append(text);
    }
    Q_UNUSED(type);
    Q_UNUSED(context);
}

// Counts matching lines, not occurrences: contains() adds 1 for a line however often the part
// appears in it.
int logged(const QString& part)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    int n = 0;
    for (const QString& line : g_log)
        n += line.contains(part);
    return n;
}

class GenTLEngineTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_producer = QString::fromStdString(SimCamera::producerPath());
        g_previous = qInstallMessageHandler(keepLog);
    }
    void TearDown() override
    {
        // The previous handler goes back first, so messages logged after this no longer reach the
        // list that is emptied next.
        qInstallMessageHandler(g_previous);
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_log.clear();
        }
        EngineTest::TearDown();
    }

    // An opened interface: its own wrapper object holds the handle.
    void* open(Grabwire& owner, const _LUMO_GENTL_IF_INFO_& record)
    {
        // The wrapper takes a non-const record, so it gets a copy. The handle belongs to the owner
        // and has to be closed through the same object.
        _LUMO_GENTL_IF_INFO_ copy = record;
        void* handle = nullptr;
        EXPECT_EQ(owner.OpenGenTLInterface(&handle, &copy), 0u);
        return handle;
    }

    // Returns a pointer into the given vector, or null when no interface has that code and text.
    static const EngineEvent* iface(const std::vector<EngineEvent>& events, int code, const char* text)
    {
        for (const EngineEvent& e : events)
            if (e.code == code && e.interfaceText() == text)
                return &e;
        return nullptr;
    }

    QString m_producer;
};

} // namespace

// Follows one interface from its first listing, through a camera that appears only after a handle
// is set, to that camera being carried over, switched off and found again.
TEST_F(GenTLEngineTest, InterfacesNumberedAndDevicesListedOnOpenedInterfacesOnly)
{
    EventRecorder r;
    auto gentl = engine(LUMO_INTERFACE_GENTL, r);
    gentl->AddCtiPath(m_producer);
    gentl->AddCtiPath(m_producer); // listed once
    std::vector<EngineEvent> first = pass(*gentl, r);
    // In these code lists 6 and 7 frame the pass. 0, 1 and 2 mean an interface is new, still there
    // or gone, and 3, 4 and 5 mean the same for a device. Two zeros are the producer's two
    // interfaces, each reported once although the path was added twice.
    ASSERT_EQ(codes(first), std::vector<int>({ 6, 0, 0, 7 }));
    const EngineEvent* if0 = iface(first, 0, "VKCXP-IF0");
    ASSERT_NE(if0, nullptr);
    EXPECT_EQ(if0->iface.nInterfaceType, 16u);
    const _LUMO_GENTL_IF_INFO_ record0 = if0->iface.Info.stGenTLIf;
    const int32_t id0 = LumoFields::gentlInterfaceId(record0);
    // The identifier follows from the interface name and the producer index alone, so it can be
    // computed again outside the engine.
    EXPECT_EQ(id0, GetGenTLInterfaceID("VKCXP-IF0", LumoFields::gentlProducerIndex(record0)));
    EXPECT_GT(id0, 70000);
    EXPECT_NE(LumoFields::gentlProducerIndex(record0), 0u);

    // Starting at -1 makes sure that the 2 was written by the call. An unknown path has to write 0
    // over it.
    int count = -1, id = 0;
    gentl->GetCtiInterfaceCount(m_producer, &count);
    EXPECT_EQ(count, 2);
    gentl->GetCtiInterfaceCount(QStringLiteral("/nowhere.cti"), &count);
    EXPECT_EQ(count, 0);
    gentl->GetCtiInterfaceID(m_producer, 0, &id);
    EXPECT_EQ(id, id0);
    // With two interfaces only 0 and 1 are valid, so 2 is the first index past the end. The valid
    // identifier read before must be overwritten with -1.
    for (int index : { 5, 2, -1 }) {
        gentl->GetCtiInterfaceID(m_producer, index, &id);
        EXPECT_EQ(id, -1) << index;
    }
    gentl->GetCtiInterfaceCount(m_producer, nullptr);
    unsigned int status = 1;
    ASSERT_TRUE(gentl->GetCtiLoadStatus(m_producer, &status));
    EXPECT_EQ(status, 0u);

    // Devices only once the program handed over an opened interface.
    Grabwire owner;
    void* handle = open(owner, record0);
    ASSERT_NE(handle, nullptr);
    gentl->SetGenTLInterfaceHandle(id0, handle);
    EXPECT_EQ(gentl->GetGenTlInterfaceHandle(id0), handle);
    // The last argument is false, so only the handle just set can cause a listing. The other
    // interface has no handle and contributes no device.
    std::vector<EngineEvent> listed = pass(*gentl, r, true, false);
    ASSERT_EQ(codes(listed), std::vector<int>({ 6, 1, 1, 3, 7 }));
    const EngineEvent& camera = listed[3];
    EXPECT_EQ(camera.serial(), SimCamera::kCxpSerial);
    EXPECT_EQ(camera.device.nDevState, 21u);
    EXPECT_GT(camera.device.nDeviceID, 50000);
    EXPECT_EQ(LumoFields::gentlInterfaceId(camera.device.stGenTLIfInfo), id0);
    EXPECT_STREQ(camera.device.stGenTLIfInfo.chInterfaceID, "VKCXP-IF0");

    // Without a new handle the device is carried over, not listed again.
    const uint64_t listings = VeskSim_CallCount("VESK_CC_EnumDevicesByGenTLEx");
    EXPECT_EQ(codes(pass(*gentl, r, true, false)), std::vector<int>({ 6, 1, 1, 4, 7 }));
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_EnumDevicesByGenTLEx"), listings);
    // A full refresh lists every interface with a known handle again.
    EXPECT_EQ(codes(pass(*gentl, r, true, true)), std::vector<int>({ 6, 1, 1, 4, 7 }));
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_EnumDevicesByGenTLEx"), listings + 1);

    // Switched off: neither carried nor removed, new again when listed.
    gentl->SetOffCameraID(camera.device.nDeviceID);
    // The camera gets no event at all here: 4 would mean it was carried over, 5 that it was
    // removed.
    EXPECT_EQ(codes(pass(*gentl, r, true, false)), std::vector<int>({ 6, 1, 1, 7 }));
    std::vector<EngineEvent> renewed = pass(*gentl, r, true, true);
    EXPECT_EQ(codes(renewed), std::vector<int>({ 6, 1, 1, 3, 7 }));
    EXPECT_EQ(renewed[3].device.nDeviceID, camera.device.nDeviceID);
    owner.CloseGenTLInterface(handle);
}

// Call counts of the device listing show which handles the engine used. A handle is withdrawn with
// nullptr or replaced before its owner closes it, since a pass in between could still list through
// it.
TEST_F(GenTLEngineTest, ClosedOrReplacedHandlesAreNeverListedThrough)
{
    EventRecorder r;
    auto gentl = engine(LUMO_INTERFACE_GENTL, r);
    gentl->AddCtiPath(m_producer);
    std::vector<EngineEvent> first = pass(*gentl, r);
    const _LUMO_GENTL_IF_INFO_ record0 = iface(first, 0, "VKCXP-IF0")->iface.Info.stGenTLIf;
    const int32_t id0 = LumoFields::gentlInterfaceId(record0);

    Grabwire a;
    void* handleA = open(a, record0);
    gentl->SetGenTLInterfaceHandle(id0, handleA);
    ASSERT_EQ(codes(pass(*gentl, r, true, false)), std::vector<int>({ 6, 1, 1, 3, 7 }));

    // Closed while awaiting its listing: the handle is never listed through,
    // and the devices behind the closed interface are gone, once.
    gentl->SetGenTLInterfaceHandle(id0, handleA);
    gentl->SetGenTLInterfaceHandle(id0, nullptr);
    EXPECT_EQ(gentl->GetGenTlInterfaceHandle(id0), nullptr);
    ASSERT_EQ(a.CloseGenTLInterface(handleA), 0u);
    // Baseline for the two full refreshes below. They would list any handle still known, so an
    // unchanged count shows that the withdrawn one was forgotten.
    const uint64_t listings = VeskSim_CallCount("VESK_CC_EnumDevicesByGenTLEx");
    EXPECT_EQ(codes(pass(*gentl, r, true, true)), std::vector<int>({ 6, 1, 1, 5, 7 }));
    EXPECT_EQ(codes(pass(*gentl, r, true, true)), std::vector<int>({ 6, 1, 1, 7 }));
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_EnumDevicesByGenTLEx"), listings);

    // Closed after a pass that carried its devices over: gone in the next.
    Grabwire d;
    void* handleD = open(d, record0);
    gentl->SetGenTLInterfaceHandle(id0, handleD);
    ASSERT_EQ(codes(pass(*gentl, r, true, false)), std::vector<int>({ 6, 1, 1, 3, 7 }));
    ASSERT_EQ(codes(pass(*gentl, r, true, false)), std::vector<int>({ 6, 1, 1, 4, 7 }));
    gentl->SetGenTLInterfaceHandle(id0, nullptr);
    ASSERT_EQ(d.CloseGenTLInterface(handleD), 0u);
    EXPECT_EQ(codes(pass(*gentl, r, true, false)), std::vector<int>({ 6, 1, 1, 5, 7 }));
    // A new baseline, so the plus one further down covers only the listing through handleC.
    const uint64_t afterClose = VeskSim_CallCount("VESK_CC_EnumDevicesByGenTLEx");

    // Replaced while awaiting: the new handle is the one listed through.
    Grabwire b, c;
    void* handleB = open(b, record0);
    void* handleC = open(c, record0);
    gentl->SetGenTLInterfaceHandle(id0, handleB);
    gentl->SetGenTLInterfaceHandle(id0, handleC);
    EXPECT_EQ(gentl->GetGenTlInterfaceHandle(id0), handleC);
    ASSERT_EQ(b.CloseGenTLInterface(handleB), 0u);
    // The device comes back as new because the pass before reported it gone. One more listing call
    // in total means handleB was skipped, not tried first.
    std::vector<EngineEvent> relisted = pass(*gentl, r, true, false);
    EXPECT_EQ(codes(relisted), std::vector<int>({ 6, 1, 1, 3, 7 })); // listed, not lost
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_EnumDevicesByGenTLEx"), afterClose + 1);

    // A producer removed takes its interfaces' handles along at once; the
    // next pass reports its interfaces and their devices gone.
    gentl->SetGenTLInterfaceHandle(id0, handleC);
    gentl->RemoveCtiPath(m_producer);
    EXPECT_EQ(gentl->GetGenTlInterfaceHandle(id0), nullptr);
    std::vector<EngineEvent> removed = pass(*gentl, r);
    EXPECT_EQ(codes(removed), std::vector<int>({ 6, 2, 2, 5, 7 }));
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_EnumDevicesByGenTLEx"), afterClose + 1);
    // The unload need not have happened when the pass ends, so it is polled for. The exact count
    // also catches a second unload.
    EXPECT_TRUE(QTest::qWaitFor([] { return VeskSim_CallCount("VESK_CC_UnloadGenTLLibrary") == 1; }, 5000));
    gentl->RemoveCtiPath(m_producer); // no longer listed: nothing happens
    // Gives a wrongly repeated unload time to show up before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_UnloadGenTLLibrary"), 1u);
    c.CloseGenTLInterface(handleC);
}

// A removal in the middle of a listing must neither block the caller nor unload the library the
// worker is using.
TEST_F(GenTLEngineTest, ProducerRemovedDuringAListingIsUnloadedAfterThePass)
{
    EventRecorder r;
    auto gentl = engine(LUMO_INTERFACE_GENTL, r);
    gentl->AddCtiPath(m_producer);
    pass(*gentl, r);

    // The 300 ms delay keeps the worker inside the listing while the path is removed. A removal
    // that waited for it would exceed the 200 ms limit checked below.
    ASSERT_EQ(VeskSim_SetLatency("VESK_CC_EnumInterfacesByGenTL", 300), 0);
    // The first pass has already called the listing, so only a rise above this value shows that
    // the worker has entered it again.
    const uint64_t before = VeskSim_CallCount("VESK_CC_EnumInterfacesByGenTL");
    const int passes = r.passes();
    gentl->UpdateOnce(true, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return VeskSim_CallCount("VESK_CC_EnumInterfacesByGenTL") > before; },
        5000)); // the worker is inside
    QElapsedTimer took;
    took.start();
    gentl->RemoveCtiPath(m_producer);
    EXPECT_LT(took.elapsed(), 200); // the GUI thread does not wait for the listing
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_UnloadGenTLLibrary"), 0u);
    ASSERT_TRUE(r.waitPasses(passes + 1));
    // The running pass still reports both interfaces as present. They are reported gone only by
    // the next pass, and no device goes with them because no handle was ever set.
    EXPECT_EQ(codes(r.lastPass()), std::vector<int>({ 6, 1, 1, 7 }));
    gentl->FinishOneEnum();
    EXPECT_TRUE(QTest::qWaitFor([] { return VeskSim_CallCount("VESK_CC_UnloadGenTLLibrary") == 1; }, 5000));
    VeskSim_SetLatency("VESK_CC_EnumInterfacesByGenTL", 0);
    EXPECT_EQ(codes(pass(*gentl, r)), std::vector<int>({ 6, 2, 2, 7 }));
}

TEST_F(GenTLEngineTest, ProducersThatCannotBeLoadedAreRefusedAndLoggedOnce)
{
    const QString library = m_root.filePath("Vendor.cti");
    {
        QFile f(library);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The literal is split after \x7f because the E that follows is a hex digit and would be
        // read into the escape. With the 64 zero bytes the file has 71 bytes: it exists but cannot
        // be loaded as a library.
        f.write(QByteArray("\x7f"
                           "ELF\x02\x01\x01",
                    7)
            + QByteArray(64, '\0'));
    }
    // 609 characters in all. AddCtiPath() itself turns this path down, so its status is there
    // before the first pass, while the library's is known only after one.
    const QString tooLong = QStringLiteral("/tmp/") + QString(600, QLatin1Char('p')) + QStringLiteral(".cti");
    EventRecorder r;
    auto gentl = engine(LUMO_INTERFACE_GENTL, r);
    gentl->AddCtiPath(library);
    gentl->AddCtiPath(tooLong);
    gentl->AddCtiPath(m_producer);
    unsigned int status = 0;
    ASSERT_TRUE(gentl->GetCtiLoadStatus(tooLong, &status)); // refused at once
    EXPECT_EQ(status, GRABWIRE_E_PARAMETER);
    EXPECT_FALSE(gentl->GetCtiLoadStatus(library, &status)); // not tried yet

    EXPECT_EQ(codes(pass(*gentl, r)), std::vector<int>({ 6, 0, 0, 7 })); // the good producer still lists
    // Makes four passes in all. Two producers are tried in each, which gives the 8 calls counted
    // at the end, yet the library's failure is logged only once.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(codes(pass(*gentl, r)), std::vector<int>({ 6, 1, 1, 7 }));
    ASSERT_TRUE(gentl->GetCtiLoadStatus(library, &status));
    EXPECT_EQ(status, Grabwire::VeskError2Lumo(VESK_ST_LIBRARY_LOAD));
    EXPECT_EQ(logged(QStringLiteral("cannot be loaded")), 1);
    EXPECT_EQ(logged(QStringLiteral("refused")), 1);
    // The over-long path never reached the wrapper: two producers per pass.
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_EnumInterfacesByGenTL"), 8u);
}

TEST_F(GenTLEngineTest, DestructionUnloadsEveryProducer)
{
    {
        // Declared before the engine, so the engine is destroyed first and can still report to it.
        EventRecorder r;
        auto gentl = engine(LUMO_INTERFACE_GENTL, r);
        gentl->AddCtiPath(m_producer);
        pass(*gentl, r);
        EXPECT_EQ(VeskSim_CallCount("VESK_CC_UnloadGenTLLibrary"), 0u);
    }
    // Checked without waiting: the unload has to be complete when the destructor returns.
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_UnloadGenTLLibrary"), 1u);
}

// GigE and GenTL engines side by side while remote devices come and go and
// producers are added and removed from other threads: nothing is lost, the
// race checker stays quiet.
TEST_F(GenTLEngineTest, EnginesInParallelWithRemoteAddsAndProducerRemovals)
{
    // PAR-HID is not discoverable and lies outside the networks of both canned cards, so it is the
    // one to be added by address. The other two share the network of eth0.
    loadDevices(
        "[Device.PAR-HID]\nTransport=GigE\nDiscoverable=0\nIP=10.3.0.1\nMAC=00:1c:2d:50:00:01\n"
        "XML=gige_mono.xml\n"
        "[Device.PAR-G1]\nTransport=GigE\nIP=192.168.10.41\nMAC=00:1c:2d:50:00:02\nXML=gige_mono.xml\n"
        "[Device.PAR-G2]\nTransport=GigE\nIP=192.168.10.42\nMAC=00:1c:2d:50:00:03\nXML=gige_mono.xml\n");
    // Nothing here goes through pass(), so the recorders acknowledge each pass themselves.
    EventRecorder gigeEvents(true), gentlEvents(true);
    auto gige = engine(LUMO_INTERFACE_GIGE, gigeEvents);
    auto gentl = engine(LUMO_INTERFACE_GENTL, gentlEvents);
    constexpr int kRounds = 25;
    std::atomic<int> added { 0 };
    std::thread remote([&] {
        for (int n = 0; n < kRounds; ++n) {
            gige->UpdateOnce(true, true);
            _LUMO_STRUCT_DEVICE_INFO_ d;
            std::memset(&d, 0, sizeof d);
            d.stDevInfo.nTLayerType = LUMO_INTERFACE_GIGE;
            d.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp = strIP2IntIP(n % 3 ? "10.3.0.1" : "10.3.0.77");
            if (gige->AddRemoteDevice(d) > 0)
                ++added;
            // Runs in rounds 3, 7, 11, 15, 19 and 23. Rounds 3 and 15 carry the address without a
            // device, so removing an unknown one is covered too.
            if (n % 4 == 3)
                gige->RemoveRemoteDevice(&d);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::thread producers([&] {
        for (int n = 0; n < kRounds; ++n) {
            if (n % 2 == 0)
                gentl->AddCtiPath(m_producer);
            else
                gentl->RemoveCtiPath(m_producer);
            gentl->UpdateOnce(true, n % 3 == 0);
            int id = -1;
            gentl->GetCtiInterfaceID(m_producer, 0, &id);
            // The identifier stays at or returns to -1 while the producer is not listed, and only
            // a real one is used. Clearing its handle competes with the passes that read it.
            if (id > 0)
                gentl->SetGenTLInterfaceHandle(id, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    remote.join();
    producers.join();
    // Each thread requested 25 passes, and each request has to end in a pass of its own even when
    // it arrives during another one.
    EXPECT_TRUE(gigeEvents.waitPasses(kRounds, 30000));
    EXPECT_TRUE(gentlEvents.waitPasses(kRounds, 30000));
    EXPECT_GT(added.load(), 0);
    for (const EngineEvent& e : gigeEvents.events()) {
        if (e.code == LUMO_DEVICE_ADD || e.code == LUMO_DEVICE_UPDATE) {
            EXPECT_NE(e.device.nDeviceID, 0);
        }
    }
    // A producer that disappears while passes run must not turn into an error of the pass itself.
    for (const EngineEvent& e : gentlEvents.events()) {
        if (e.code == LUMO_ENUM_END) {
            EXPECT_EQ(e.error, 0);
        }
    }
}

// Each fault is injected for one call only, so the pass that meets it shows the loss and later
// ones the recovery.
TEST_F(GenTLEngineTest, FailingListingsReportInterfacesAndDevicesGone)
{
    EventRecorder r;
    auto gentl = engine(LUMO_INTERFACE_GENTL, r);
    gentl->AddCtiPath(m_producer);
    std::vector<EngineEvent> first = pass(*gentl, r);
    const _LUMO_GENTL_IF_INFO_ record0 = iface(first, 0, "VKCXP-IF0")->iface.Info.stGenTLIf;
    Grabwire owner;
    void* handle = open(owner, record0);
    gentl->SetGenTLInterfaceHandle(LumoFields::gentlInterfaceId(record0), handle);
    ASSERT_EQ(codes(pass(*gentl, r, true, false)), std::vector<int>({ 6, 1, 1, 3, 7 }));

    // The device listing of the opened interface fails: its device is gone.
    ASSERT_EQ(VeskSim_InjectFault("VESK_CC_EnumDevicesByGenTLEx", VESK_ST_UNKNOWN, VESKSIM_FAULT_ONCE, 1), 0);
    // Only the device is reported gone; both interfaces stay. The next full refresh lists through
    // the same handle again and reports the device as new.
    EXPECT_EQ(codes(pass(*gentl, r, true, true)), std::vector<int>({ 6, 1, 1, 5, 7 }));
    EXPECT_EQ(codes(pass(*gentl, r, true, true)), std::vector<int>({ 6, 1, 1, 3, 7 }));
    // The producer cannot be listed: its interfaces, then their devices, go;
    // the pass itself succeeds.
    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_EnumInterfacesByGenTL", VESK_ST_UNKNOWN, VESKSIM_FAULT_ONCE, 1), 0);
    std::vector<EngineEvent> failed = pass(*gentl, r, true, true);
    EXPECT_EQ(codes(failed), std::vector<int>({ 6, 2, 2, 5, 7 }));
    EXPECT_EQ(failed.back().error, 0);
    unsigned int status = 0;
    ASSERT_TRUE(gentl->GetCtiLoadStatus(m_producer, &status));
    // The failure shows up here, translated to the engine's own error codes, and not in the end
    // event, whose error stays 0.
    EXPECT_EQ(status, Grabwire::VeskError2Lumo(VESK_ST_UNKNOWN));
    // Listed again, with the same identifiers; the status is good again.
    // Handles are requeued only for interfaces of the pass before, so the
    // camera returns one full refresh later.
    std::vector<EngineEvent> back = pass(*gentl, r, true, true);
    EXPECT_EQ(codes(back), std::vector<int>({ 6, 0, 0, 7 }));
    // The handle set at the start is still known, so the camera returns without the interface
    // being opened again.
    EXPECT_EQ(codes(pass(*gentl, r, true, true)), std::vector<int>({ 6, 1, 1, 3, 7 }));
    // Identifiers have to survive the loss, because handles are stored under them.
    EXPECT_EQ(LumoFields::gentlInterfaceId(iface(back, 0, "VKCXP-IF0")->iface.Info.stGenTLIf),
        LumoFields::gentlInterfaceId(record0));
    ASSERT_TRUE(gentl->GetCtiLoadStatus(m_producer, &status));
    EXPECT_EQ(status, 0u);
    owner.CloseGenTLInterface(handle);
}
