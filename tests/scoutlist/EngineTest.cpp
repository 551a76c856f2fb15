// The enumeration engines over the real wrapper and the virtual cameras:
// pass scripts, request gating, device states, filters and devices added by
// address.

#include "EngineFixture.h"

#include <scoutlist/LumoRecordFields.h>

#include <chrono>

namespace {
const std::vector<std::string> kDefaultGige = { "VKGM0001", "VKGC0002", "VKTH0005", "VKGJ0006" };

std::vector<std::string> serials(const std::vector<EngineEvent>& events, int code)
{
    std::vector<std::string> out;
    for (const EngineEvent& e : events)
        if (e.code == code)
            out.push_back(e.serial());
    return out;
}
} // namespace

TEST_F(EngineTest, GigePassesReportCardsThenDevicesAndKeepIdentifiersAcrossUnplug)
{
    EventRecorder r;
    auto gige = engine(LUMO_INTERFACE_GIGE, r);

    std::vector<EngineEvent> first = pass(*gige, r);
    EXPECT_EQ(codes(first), std::vector<int>({ 6, 0, 0, 3, 3, 3, 3, 7 }));
    EXPECT_EQ(first[1].cardName(), "eth0[192.168.10.2]");
    EXPECT_EQ(first[1].iface.nInterfaceType, 1u);
    EXPECT_EQ(first[1].iface.Info.stNetWork.stAddress[0].nGateWay, 0xC0A80A01u);
    EXPECT_EQ(first[2].iface.Info.stNetWork.stAddress[0].nGateWay, 0xFFFFFFFFu); // no route: no gateway
    EXPECT_EQ(serials(first, 3), kDefaultGige);
    for (const EngineEvent& e : first) {
        EXPECT_TRUE(!(e.hasInterface && e.hasDevice));
        if (e.code == 3) {
            EXPECT_NE(e.device.nDeviceID, 0);
            EXPECT_EQ(e.device.nDevState, 1u) << e.serial(); // ordinary cameras, free
            EXPECT_EQ(e.device.stNetInfo.bValid, 1);
        }
    }
    const EngineEvent* thermal = find(first, 3, "VKTH0005");
    ASSERT_NE(thermal, nullptr);
    EXPECT_STREQ(thermal->device.stNetInfo.chNetName, "eth1[192.168.20.2]");
    EXPECT_STREQ(thermal->device.stNetInfo.chNetMac, "02:00:00:00:00:02");
    EXPECT_EQ(thermal->device.stNetInfo.nNetIp, 0xC0A81402u);

    std::vector<EngineEvent> second = pass(*gige, r);
    EXPECT_EQ(codes(second), std::vector<int>({ 6, 1, 1, 4, 4, 4, 4, 7 }));
    EXPECT_EQ(second[1].iface.Info.stNetWork.nNetID, first[1].iface.Info.stNetWork.nNetID);

    const int32_t id = find(first, 3, "VKGM0001")->device.nDeviceID;
    ASSERT_EQ(VeskSim_Unplug("VKGM0001"), 0);
    std::vector<EngineEvent> gone = pass(*gige, r);
    EXPECT_EQ(codes(gone), std::vector<int>({ 6, 1, 1, 4, 4, 4, 5, 7 }));
    ASSERT_NE(find(gone, 5, "VKGM0001"), nullptr);
    EXPECT_EQ(find(gone, 5, "VKGM0001")->device.nDeviceID, id); // its last content

    ASSERT_EQ(VeskSim_Replug("VKGM0001"), 0);
    std::vector<EngineEvent> back = pass(*gige, r);
    ASSERT_NE(find(back, 3, "VKGM0001"), nullptr);
    EXPECT_EQ(find(back, 3, "VKGM0001")->device.nDeviceID, id);
    // Each pass read the routing table once, whatever the number of addresses.
    EXPECT_EQ(m_net->routeReads, 4);
}

TEST_F(EngineTest, FailedEnumerationReportsOnlyBeginAndEnd)
{
    EventRecorder r;
    auto usb = engine(LUMO_INTERFACE_USB3, r);
    ASSERT_EQ(codes(pass(*usb, r)), std::vector<int>({ 6, 3, 7 }));

    ASSERT_EQ(VeskSim_InjectFault("VESK_CC_EnumDevices", VESK_ST_USB_DRIVER, VESKSIM_FAULT_ONCE, 1), 0);
    ASSERT_EQ(VeskSim_Unplug(SimCamera::kUsbSerial), 0);
    std::vector<EngineEvent> failed = pass(*usb, r);
    ASSERT_EQ(codes(failed), std::vector<int>({ 6, 7 }));
    EXPECT_EQ(static_cast<unsigned int>(failed[1].error), Grabwire::VeskError2Lumo(VESK_ST_USB_DRIVER));
    // The next good pass tells what vanished meanwhile.
    EXPECT_EQ(codes(pass(*usb, r)), std::vector<int>({ 6, 5, 7 }));

    // A GigE engine still reports its cards before the failing call.
    EventRecorder g;
    auto gige = engine(LUMO_INTERFACE_GIGE, g);
    ASSERT_EQ(VeskSim_InjectFault("VESK_CC_EnumDevices", VESK_ST_GIGE_NETWORK, VESKSIM_FAULT_ONCE, 1), 0);
    std::vector<EngineEvent> gigeFailed = pass(*gige, g);
    EXPECT_EQ(codes(gigeFailed), std::vector<int>({ 6, 0, 0, 7 }));
    EXPECT_NE(gigeFailed.back().error, 0);
}

TEST_F(EngineTest, PassWithoutReportingRemovesWhatWasThere)
{
    EventRecorder r;
    auto gige = engine(LUMO_INTERFACE_GIGE, r);
    pass(*gige, r);
    std::vector<EngineEvent> quiet = pass(*gige, r, false);
    EXPECT_EQ(codes(quiet), std::vector<int>({ 6, 1, 1, 5, 5, 5, 5, 7 }));
    // Reporting again announces them as new.
    EXPECT_EQ(serials(pass(*gige, r), 3), kDefaultGige);
}

TEST_F(EngineTest, EachRequestIsOnePassStartedOnlyAfterTheLastWasAcknowledged)
{
    EventRecorder r;
    auto cl = engine(LUMO_INTERFACE_CAMERALINK, r);
    cl->UpdateOnce(true, true);
    cl->UpdateOnce(true, true);
    cl->UpdateOnce(true, true);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(r.waitPasses(n)) << n;
        QTest::qWait(150); // time enough for another pass that should not come
        EXPECT_EQ(r.passes(), n);
        std::vector<EngineEvent> all = r.events();
        EXPECT_EQ(all.back().code, LUMO_ENUM_END);
        cl->FinishOneEnum();
    }
    QTest::qWait(150);
    EXPECT_EQ(r.passes(), 3); // three requests, three passes
    std::vector<EngineEvent> all = r.events();
    int begins = 0;
    for (const EngineEvent& e : all)
        begins += e.code == LUMO_ENUM_BEGIN;
    EXPECT_EQ(begins, 3);
    EXPECT_EQ(r.lastPass().at(1).device.nDevState, 18u); // Camera Link: free
}

TEST_F(EngineTest, DeviceStatesFollowReachAccessAndMulticast)
{
    m_net->interfaces.append(CannedNetwork::card("eth2", "02:00:00:00:00:03", "192.168.30.2"));
    loadDevices("[Device.G-FREE]\nTransport=GigE\nCategory=0\nIP=192.168.10.21\nHostIP=192.168.10.2\n"
                "MAC=00:1c:2d:30:00:01\nXML=gige_mono.xml\n"
                // Answered through a card of another subnet.
                "[Device.G-FAR]\nTransport=GigE\nCategory=0\nIP=192.168.31.5\nHostIP=192.168.30.2\n"
                "MAC=00:1c:2d:30:00:02\nXML=gige_mono.xml\n"
                // No card holds the address it answered through: its own reach counts.
                "[Device.G-NOCARD]\nTransport=GigE\nCategory=0\nIP=10.9.9.9\nHostIP=192.168.77.2\n"
                "MAC=00:1c:2d:30:00:03\nXML=gige_mono.xml\n"
                "[Device.G-VFAR]\nTransport=GigE\nCategory=1\nIP=10.9.9.10\nHostIP=192.168.77.2\n"
                "MAC=00:1c:2d:30:00:04\nXML=gige_mono.xml\n"
                "[Device.G-OTHER]\nTransport=GigE\nCategory=2\nIP=10.9.9.11\nHostIP=192.168.77.2\n"
                "MAC=00:1c:2d:30:00:05\nXML=gige_mono.xml\n"
                "[Device.G-USED]\nTransport=GigE\nCategory=0\nAccessible=0\nIP=192.168.10.22\n"
                "HostIP=192.168.10.2\nMAC=00:1c:2d:30:00:06\nXML=gige_mono.xml\n"
                "[Device.G-MCAST]\nTransport=GigE\nCategory=0\nAccessible=0\nMulticast=1\n"
                "MulticastIP=239.192.1.5\nMulticastPort=6000\nIP=192.168.10.23\nHostIP=192.168.10.2\n"
                "MAC=00:1c:2d:30:00:07\nXML=gige_mono.xml\n"
                // Streams multicast, but to a unicast address: held, not joinable.
                "[Device.G-UCAST]\nTransport=GigE\nCategory=0\nAccessible=0\nMulticast=1\n"
                "MulticastIP=192.168.10.99\nIP=192.168.10.24\nHostIP=192.168.10.2\n"
                "MAC=00:1c:2d:30:00:08\nXML=gige_mono.xml\n"
                "[Device.U3-FREE]\nTransport=USB3\nXML=usb_colour.xml\n"
                "[Device.U3-USED]\nTransport=USB3\nAccessible=0\nXML=usb_colour.xml\n"
                "[Device.U3-GONE]\nTransport=USB3\nDeviceNumber=0\nXML=usb_colour.xml\n"
                "[Device.U2-FREE]\nTransport=USB3\nBcdUSB=0x0210\nXML=usb_colour.xml\n"
                "[Device.U2-USED]\nTransport=USB3\nBcdUSB=0x0210\nAccessible=0\nXML=usb_colour.xml\n"
                "[Device.U2-GONE]\nTransport=USB3\nBcdUSB=0x0200\nDeviceNumber=0\nXML=usb_colour.xml\n"
                "[Device.CL-FREE]\nTransport=CameraLink\nXML=cl_linescan.xml\n");
    const struct {
        unsigned int type;
        const char* serial;
        unsigned int state;
    } cases[] = {
        { LUMO_INTERFACE_GIGE, "G-FREE", 1 },
        { LUMO_INTERFACE_GIGE, "G-FAR", 3 },
        { LUMO_INTERFACE_GIGE, "G-NOCARD", 3 },
        { LUMO_INTERFACE_GIGE, "G-VFAR", 1 },
        { LUMO_INTERFACE_GIGE, "G-OTHER", 1 },
        { LUMO_INTERFACE_GIGE, "G-USED", 2 },
        { LUMO_INTERFACE_GIGE, "G-MCAST", 6 },
        { LUMO_INTERFACE_GIGE, "G-UCAST", 2 },
        { LUMO_INTERFACE_USB3, "U3-FREE", 8 },
        { LUMO_INTERFACE_USB3, "U3-USED", 9 },
        { LUMO_INTERFACE_USB3, "U3-GONE", 12 },
        { LUMO_INTERFACE_USB3, "U2-FREE", 13 },
        { LUMO_INTERFACE_USB3, "U2-USED", 14 },
        { LUMO_INTERFACE_USB3, "U2-GONE", 17 },
        { LUMO_INTERFACE_CAMERALINK, "CL-FREE", 18 },
    };
    std::map<unsigned int, std::vector<EngineEvent>> passes;
    for (unsigned int type : { 1u, 4u, 8u }) {
        EventRecorder r;
        auto e = engine(type, r);
        passes[type] = pass(*e, r);
    }
    for (const auto& c : cases) {
        const EngineEvent* e = find(passes[c.type], 3, c.serial);
        ASSERT_NE(e, nullptr) << c.serial;
        EXPECT_EQ(e->device.nDevState, c.state) << c.serial;
    }
    const EngineEvent* mc = find(passes[1], 3, "G-MCAST");
    EXPECT_EQ(LumoFields::gigeMulticastIp(mc->device.stDevInfo), 0xEFC00105u);
    EXPECT_EQ(LumoFields::gigeMulticastPort(mc->device.stDevInfo), 6000u);
    EXPECT_STREQ(find(passes[1], 3, "G-FAR")->device.stNetInfo.chNetName, "eth2[192.168.30.2]");
    // No card: attachment not valid, link speed 1000.
    const EngineEvent* nocard = find(passes[1], 3, "G-NOCARD");
    EXPECT_EQ(nocard->device.stNetInfo.bValid, 0);
    EXPECT_EQ(nocard->device.stNetInfo.nLinkSpeed, 1000u);
    // The multicast check opened a receiver (mode 7) and read both nodes.
    EXPECT_GE(VeskSim_CallCount("VESK_CC_OpenDevice"), 2u);
}

TEST_F(EngineTest, VendorAndModelFilters)
{
    auto filter = [](uint32_t vendorMode, const char* vendorIn, const char* vendorOut, uint32_t modelMode,
                      const char* modelIn, const char* modelOut) {
        _DEVICE_FILTER_ f;
        std::memset(&f, 0, sizeof f);
        f.nVendorFilterMode = vendorMode;
        std::strcpy(f.chVendorInclude, vendorIn);
        std::strcpy(f.chVendorExclude, vendorOut);
        f.nModelFilterMode = modelMode;
        std::strcpy(f.chModelInclude, modelIn);
        std::strcpy(f.chModelExclude, modelOut);
        return f;
    };
    const struct {
        _DEVICE_FILTER_ filter;
        std::vector<std::string> listed;
    } cases[] = {
        { filter(0, "", "", 0, "", ""), kDefaultGige },
        { filter(0, "", "", 1, "VK-GM2448", ""), { "VKGM0001" } },
        { filter(0, "", "", 2, "", "VK-GM2448"), { "VKGC0002", "VKTH0005", "VKGJ0006" } },
        { filter(1, "Vesk", "", 0, "", ""), kDefaultGige },
        { filter(1, "vesk", "", 0, "", ""), {} }, // case-sensitive
        { filter(2, "", "Vesk", 0, "", ""), {} },
        { filter(5, "", "", 0, "", ""), {} }, // unknown mode: nothing passes
        { filter(0, "", "", 9, "", ""), {} },
    };
    for (const auto& c : cases) {
        EventRecorder r;
        auto gige = engine(LUMO_INTERFACE_GIGE, r);
        gige->SetFilter(&c.filter);
        gige->SetFilter(nullptr); // ignored
        EXPECT_EQ(serials(pass(*gige, r), 3), c.listed)
            << c.filter.nVendorFilterMode << "/" << c.filter.nModelFilterMode;
    }
}

TEST_F(EngineTest, RemoteDevicesByAddress)
{
    loadDevices(
        "[Device.HID01]\nTransport=GigE\nDiscoverable=0\nCategory=0\nIP=10.1.2.3\nHostIP=192.168.10.2\n"
        "MAC=00:1c:2d:40:00:01\nXML=gige_mono.xml\n"
        "[Device.HID02]\nTransport=GigE\nDiscoverable=0\nIP=10.1.2.4\nMAC=00:1c:2d:40:00:02\n"
        "XML=gige_mono.xml\n"
        "[Device.SEEN01]\nTransport=GigE\nIP=192.168.10.31\nMAC=00:1c:2d:40:00:03\nXML=gige_mono.xml\n");
    EventRecorder r;
    auto gige = engine(LUMO_INTERFACE_GIGE, r);
    std::vector<EngineEvent> first = pass(*gige, r);
    EXPECT_EQ(serials(first, 3), std::vector<std::string>({ "SEEN01" }));
    const int32_t seenId = find(first, 3, "SEEN01")->device.nDeviceID;

    auto byAddress = [](const char* ip) {
        _LUMO_STRUCT_DEVICE_INFO_ d;
        std::memset(&d, 0, sizeof d);
        d.nDevState = 1;
        d.stDevInfo.nTLayerType = LUMO_INTERFACE_GIGE;
        d.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp = strIP2IntIP(ip);
        return d;
    };
    r.clear();
    _LUMO_STRUCT_DEVICE_INFO_ hid1 = byAddress("10.1.2.3");
    const int32_t id1 = gige->AddRemoteDevice(hid1);
    ASSERT_GT(id1, 0);
    std::vector<EngineEvent> added = r.events();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].code, LUMO_DEVICE_ADD);
    EXPECT_EQ(added[0].thread, std::this_thread::get_id()); // raised on the caller's thread
    EXPECT_EQ(added[0].serial(), "HID01");
    EXPECT_EQ(added[0].device.bRemote, 1);
    EXPECT_EQ(added[0].device.nDevState, 1u); // another subnet, but added by hand
    EXPECT_EQ(added[0].device.stNetInfo.nLinkSpeed, 1000u);
    _LUMO_STRUCT_DEVICE_INFO_ hid2 = byAddress("10.1.2.4");
    const int32_t id2 = gige->AddRemoteDevice(hid2);
    ASSERT_GT(id2, 0);
    EXPECT_NE(id1, id2);

    // Known addresses give their identifier and nothing else; silence gives -1.
    r.clear();
    _LUMO_STRUCT_DEVICE_INFO_ again = byAddress("10.1.2.3");
    EXPECT_EQ(gige->AddRemoteDevice(again), id1);
    _LUMO_STRUCT_DEVICE_INFO_ seen = byAddress("192.168.10.31");
    EXPECT_EQ(gige->AddRemoteDevice(seen), seenId);
    _LUMO_STRUCT_DEVICE_INFO_ nobody = byAddress("10.1.2.99");
    EXPECT_EQ(gige->AddRemoteDevice(nobody), -1);
    EXPECT_TRUE(r.events().empty());

    std::vector<EngineEvent> next = pass(*gige, r);
    EXPECT_EQ(codes(next), std::vector<int>({ 6, 1, 1, 4, 4, 4, 7 }));
    EXPECT_EQ(serials(next, 4), std::vector<std::string>({ "SEEN01", "HID01", "HID02" }));

    // The first remote stops answering: removed; the one after it is still examined.
    ASSERT_EQ(VeskSim_Unplug("HID01"), 0);
    std::vector<EngineEvent> lost = pass(*gige, r);
    EXPECT_EQ(serials(lost, 5), std::vector<std::string>({ "HID01" }));
    EXPECT_EQ(serials(lost, 4), std::vector<std::string>({ "SEEN01", "HID02" }));
    EXPECT_EQ(find(lost, 5, "HID01")->device.nDeviceID, id1);
    std::vector<EngineEvent> after = pass(*gige, r);
    EXPECT_EQ(serials(after, 4), std::vector<std::string>({ "SEEN01", "HID02" }));
    EXPECT_TRUE(serials(after, 5).empty());

    // Removing by hand reports it gone at once.
    r.clear();
    EXPECT_EQ(gige->RemoveRemoteDevice(&hid2), 0);
    ASSERT_EQ(r.events().size(), 1u);
    EXPECT_EQ(r.events()[0].code, LUMO_DEVICE_REMOVE);
    EXPECT_TRUE(serials(pass(*gige, r), 4) == std::vector<std::string>({ "SEEN01" }));
}

TEST_F(EngineTest, SwitchedOffCameraIsAnnouncedAsNewAgain)
{
    EventRecorder r;
    auto usb = engine(LUMO_INTERFACE_USB3, r);
    std::vector<EngineEvent> first = pass(*usb, r);
    ASSERT_EQ(codes(first), std::vector<int>({ 6, 3, 7 }));
    usb->SetOffCameraID(first[1].device.nDeviceID);
    std::vector<EngineEvent> again = pass(*usb, r);
    ASSERT_EQ(codes(again), std::vector<int>({ 6, 3, 7 }));
    EXPECT_EQ(again[1].device.nDeviceID, first[1].device.nDeviceID);
}

// Each failing SDK call takes its rule: a state, a removal, never a stall.
TEST_F(EngineTest, FailingQueriesChooseStatesOrDropDevices)
{
    const std::string devices
        = "[Device.F-MCAST]\nTransport=GigE\nCategory=0\nAccessible=0\nMulticast=1\nIP=192.168.10.51\n"
          "HostIP=192.168.10.2\nMAC=00:1c:2d:60:00:01\nXML=gige_mono.xml\n"
          "[Device.F-FREE]\nTransport=GigE\nCategory=0\nIP=192.168.10.52\nHostIP=192.168.10.2\n"
          "MAC=00:1c:2d:60:00:02\nXML=gige_mono.xml\n"
          "[Device.F-USB]\nTransport=USB3\nXML=usb_colour.xml\n";
    const struct {
        const char* function;
        unsigned int type;
        const char* serial;
        unsigned int state;
    } cases[] = {
        { nullptr, LUMO_INTERFACE_GIGE, "F-MCAST", 6 },
        { nullptr, LUMO_INTERFACE_GIGE, "F-FREE", 1 },
        { "VESK_CC_IsDeviceAccessible", LUMO_INTERFACE_GIGE, "F-FREE", 2 }, // a failed query: not accessible
        { "VESK_CC_IsDeviceAccessible", LUMO_INTERFACE_USB3, "F-USB", 9 },
        { "VESK_GIGE_GetMulticastStatus", LUMO_INTERFACE_GIGE, "F-MCAST", 2 },
        { "VESK_CC_CreateHandle", LUMO_INTERFACE_GIGE, "F-MCAST", 2 },
        { "VESK_CC_OpenDevice", LUMO_INTERFACE_GIGE, "F-MCAST", 2 },
        { "VESK_CC_GetIntValueEx", LUMO_INTERFACE_GIGE, "F-MCAST", 2 },
    };
    for (const auto& c : cases) {
        loadDevices(devices);
        if (c.function)
            ASSERT_EQ(VeskSim_InjectFault(c.function, VESK_ST_UNKNOWN, VESKSIM_FAULT_ALWAYS, 1), 0);
        EventRecorder r;
        auto e = engine(c.type, r);
        std::vector<EngineEvent> events = pass(*e, r);
        const EngineEvent* d = find(events, 3, c.serial);
        ASSERT_NE(d, nullptr) << (c.function ? c.function : "none");
        EXPECT_EQ(d->device.nDevState, c.state) << (c.function ? c.function : "none") << " " << c.serial;
        EXPECT_EQ(events.back().error, 0);
    }

    // Devices added by address: no handle, no add; no information, removed.
    loadDevices("[Device.F-HID]\nTransport=GigE\nDiscoverable=0\nIP=10.4.0.1\nMAC=00:1c:2d:60:00:09\n"
                "XML=gige_mono.xml\n");
    EventRecorder r;
    auto gige = engine(LUMO_INTERFACE_GIGE, r);
    pass(*gige, r);
    _LUMO_STRUCT_DEVICE_INFO_ d;
    std::memset(&d, 0, sizeof d);
    d.stDevInfo.nTLayerType = LUMO_INTERFACE_GIGE;
    d.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp = strIP2IntIP("10.4.0.1");
    _LUMO_STRUCT_DEVICE_INFO_ copy = d;
    ASSERT_EQ(VeskSim_InjectFault("VESK_CC_CreateHandle", VESK_ST_GIGE_NETWORK, VESKSIM_FAULT_ONCE, 1), 0);
    EXPECT_EQ(gige->AddRemoteDevice(copy), -1);
    copy = d;
    ASSERT_GT(gige->AddRemoteDevice(copy), 0);
    ASSERT_EQ(VeskSim_InjectFault("VESK_CC_GetDeviceInfo", VESK_ST_GIGE_NETWORK, VESKSIM_FAULT_ONCE, 1), 0);
    EXPECT_EQ(serials(pass(*gige, r), 5), std::vector<std::string>({ "F-HID" }));
}
