// Identifier registries, the network helpers and the gateway search. The
// numbering test comes first: it relies on the process-wide key maps being
// empty, which they are only until the first key of this process.

#include "LumoCameraIdMng.h"
#include "LumoNetWorkIdMng.h"
#include "NetworkSource.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace {

_LUMO_STRUCT_DEVICE_INFO_ device(uint32_t type, const char* serial)
{
    _LUMO_STRUCT_DEVICE_INFO_ d;
    std::memset(&d, 0, sizeof d);
    d.stDevInfo.nTLayerType = type;
    std::strncpy(d.stDevInfo.chSerialNumber, serial, 63);
    return d;
}

_LUMO_STRUCT_DEVICE_INFO_ gige(const char* serial, uint32_t macHigh, uint32_t macLow)
{
    _LUMO_STRUCT_DEVICE_INFO_ d = device(LUMO_INTERFACE_GIGE, serial);
    d.stDevInfo.SpecialInfo.stGigEInfo.nMacAddrHigh = macHigh;
    d.stDevInfo.SpecialInfo.stGigEInfo.nMacAddrLow = macLow;
    return d;
}

_LUMO_NETWORK_ card(const char* mac)
{
    _LUMO_NETWORK_ c;
    std::memset(&c, 0, sizeof c);
    std::strncpy(c.chMac, mac, 63);
    return c;
}

} // namespace

TEST(ScoutlistRegistry, IdentifiersCountEveryKeyOfTheSharedMapAboveTheirBase)
{
    LumoCameraIdMng a;
    LumoCameraIdMng b; // another engine's registry: same numbering
    _LUMO_STRUCT_DEVICE_INFO_ first = gige("ABC123", 28, 16909060);
    EXPECT_EQ(LumoCameraIdMng::deviceKey(first.stDevInfo), QStringLiteral("GIGE:ABC1232816909060"));
    EXPECT_EQ(a.getDeviceID(first), 1);
    EXPECT_EQ(b.getDeviceID(device(LUMO_INTERFACE_USB3, "U1")), 30002);
    EXPECT_EQ(a.getDeviceID(gige("XYZ9", 0, 1)), 3);

    _LUMO_STRUCT_DEVICE_INFO_ cl = device(LUMO_INTERFACE_CAMERALINK, "C1");
    std::strcpy(cl.stDevInfo.SpecialInfo.stCamLInfo.chPortId, "Port0");
    EXPECT_EQ(LumoCameraIdMng::deviceKey(cl.stDevInfo), QStringLiteral("CAMERALINK:C1Port0"));
    EXPECT_EQ(a.getDeviceID(cl), 40004);
    _LUMO_STRUCT_DEVICE_INFO_ gentl = device(LUMO_INTERFACE_GENTL, "G1");
    std::strcpy(gentl.stDevInfo.SpecialInfo.stGenTLInfo.chDeviceId, "Dev0");
    EXPECT_EQ(LumoCameraIdMng::deviceKey(gentl.stDevInfo), QStringLiteral("GenTL:G1Dev0"));
    EXPECT_EQ(a.getDeviceID(gentl), 50005);
    // Unconverted transports share the empty key, numbered from base 0.
    EXPECT_EQ(a.getDeviceID(device(0, "anything")), 6);
    EXPECT_EQ(b.getDeviceID(device(2, "else")), 6);

    // The same identity keeps its identifier: again, after leaving the
    // present set, and through another card.
    a.addDeviceID(1);
    a.deleteDeviceID(1);
    EXPECT_EQ(a.getDeviceID(first), 1);
    _LUMO_STRUCT_DEVICE_INFO_ otherCard = first;
    otherCard.stDevInfo.SpecialInfo.stGigEInfo.nNetExport = 0x0A000001;
    EXPECT_EQ(b.getDeviceID(otherCard), 1);
    EXPECT_EQ(a.getDeviceID(device(LUMO_INTERFACE_USB3, "U1")), 30002); // same serial, same key

    EXPECT_EQ(GetGenTLInterfaceID("IF0", 1), 70001);
    EXPECT_EQ(GetGenTLInterfaceID("IF0", 2), 70002); // another producer index
    EXPECT_EQ(GetGenTLInterfaceID("IF1", 1), 70003);
    EXPECT_EQ(GetGenTLInterfaceID("IF0", 1), 70001);

    LumoNetWorkIdMng cards;
    EXPECT_EQ(cards.getNetWorkID(card("aa:bb:cc:00:00:01")), 80001);
    EXPECT_EQ(cards.getNetWorkID(card("aa:bb:cc:00:00:02")), 80002);
    EXPECT_EQ(cards.getNetWorkID(card("aa:bb:cc:00:00:01")), 80001);
    EXPECT_TRUE(cards.addNetWorkID(80001));
    EXPECT_FALSE(cards.addNetWorkID(80001));
    EXPECT_EQ(cards.NetWorkIdList(), std::vector<int64_t>({ 80001 }));
}

TEST(ScoutlistRegistry, RecordsAndThePresentSet)
{
    LumoCameraIdMng reg;
    _LUMO_STRUCT_DEVICE_INFO_ none = reg.getDeviceInfo(999999);
    EXPECT_EQ(none.nDeviceID, 0);
    EXPECT_EQ(none.nDevState, 0u);
    EXPECT_EQ(none.stDevInfo.nTLayerType, 0u);

    // findDeviceInfoByIP: GigE records only, in ascending identifier order.
    _LUMO_STRUCT_DEVICE_INFO_ usb = device(LUMO_INTERFACE_USB3, "usb");
    usb.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp = 0x0A000005; // the same bytes, another meaning
    reg.updateDeviceInfo(5, usb);
    _LUMO_STRUCT_DEVICE_INFO_ later = gige("later", 0, 2);
    later.nDeviceID = 20;
    later.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp = 0x0A000005;
    reg.updateDeviceInfo(20, later);
    _LUMO_STRUCT_DEVICE_INFO_ earlier = later;
    earlier.nDeviceID = 10;
    reg.updateDeviceInfo(10, earlier);
    _LUMO_STRUCT_DEVICE_INFO_ found;
    ASSERT_TRUE(reg.findDeviceInfoByIP(0x0A000005, found));
    EXPECT_EQ(found.nDeviceID, 10);
    EXPECT_FALSE(reg.findDeviceInfoByIP(0x0A000006, found));

    reg.addDeviceID(10);
    reg.addDeviceID(20);
    reg.deleteDeviceID(10);
    EXPECT_EQ(reg.DeviceIdList(), std::vector<int64_t>({ 20 }));
    EXPECT_EQ(reg.getDeviceInfo(10).nDeviceID, 10); // the record stays
    reg.Clear();
    EXPECT_TRUE(reg.DeviceIdList().empty());
    EXPECT_EQ(reg.getDeviceInfo(20).nDeviceID, 0);
    EXPECT_EQ(LumoCameraIdMng::stringFormat("42", 5), QStringLiteral("00042"));
    EXPECT_EQ(LumoCameraIdMng::stringFormat("123456", 5), QStringLiteral("123456"));
}

TEST(ScoutlistRegistry, EightThreadsNumberNewKeysOnceEach)
{
    constexpr int kThreads = 8;
    constexpr int kKeys = 400;
    std::vector<std::map<int, int64_t>> seen(kThreads);
    std::vector<std::map<int, int32_t>> seenIf(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen, &seenIf] {
            LumoCameraIdMng reg; // one per engine, as the engines have
            for (int n = 0; n < kKeys; ++n) {
                // Every thread asks for every key, each in its own order.
                const int k = (n * 7 + t * 53) % kKeys;
                const QByteArray serial = "PAR" + QByteArray::number(k);
                seen[t][k] = reg.getDeviceID(device(LUMO_INTERFACE_USB3, serial.constData()));
                seenIf[t][k] = GetGenTLInterfaceID(serial.constData(), 9);
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    std::set<int64_t> ids;
    std::set<int32_t> ifIds;
    for (int k = 0; k < kKeys; ++k) {
        for (int t = 1; t < kThreads; ++t) {
            ASSERT_EQ(seen[t][k], seen[0][k]) << "key " << k;
            ASSERT_EQ(seenIf[t][k], seenIf[0][k]) << "key " << k;
        }
        ids.insert(seen[0][k]);
        ifIds.insert(seenIf[0][k]);
    }
    EXPECT_EQ(ids.size(), size_t(kKeys));
    EXPECT_EQ(ifIds.size(), size_t(kKeys));
    EXPECT_GT(*ids.begin(), 30000);
    EXPECT_GT(*ifIds.begin(), 70000);
}

TEST(ScoutlistNetworkHelpers, AddressTexts)
{
    const struct {
        const char* text;
        unsigned int value;
    } cases[] = {
        { "192.168.1.10", 3232235786u },
        { "192.168.1", 0xFFFFFFFFu },
        { "", 0xFFFFFFFFu },
        { "1..2.3.4", 0x01020304u }, // empty parts are skipped
        { "1.2.3.4.5", 0xFFFFFFFFu },
        { "a.b.c.d", 0u }, // parts that are not numbers read 0
        { "255.255.255.255", 0xFFFFFFFFu },
    };
    for (const auto& c : cases)
        EXPECT_EQ(strIP2IntIP(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ScoutlistNetworkHelpers, TextsIntoFixedFieldsStayWholeUtf8)
{
    const struct {
        QString text;
        int size;
        QByteArray kept;
    } cases[] = {
        { QString(70, QLatin1Char('a')), 64, QByteArray(63, 'a') },
        { QString(63, QLatin1Char('a')), 64, QByteArray(63, 'a') },
        { QStringLiteral("eth0[192.168.1.10]"), 64, "eth0[192.168.1.10]" },
        // A two-byte character at the cut goes whole: 62 + 2 bytes would
        // leave no room for the terminator.
        { QString(62, QLatin1Char('a')) + QChar(0xE9), 64, QByteArray(62, 'a') },
        { QString(61, QLatin1Char('a')) + QChar(0xE9), 64, QByteArray(61, 'a') + "\xC3\xA9" },
        // Three-byte characters (CJK) cut before the one that does not fit.
        { QString(30, QChar(0x7F51)), 64, QString(21, QChar(0x7F51)).toUtf8() },
        // A four-byte character (outside the BMP).
        { QString(60, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600"), 64, QByteArray(60, 'a') },
        { QStringLiteral("x"), 1, QByteArray() },
    };
    for (const auto& c : cases) {
        std::vector<char> field(size_t(c.size) + 4, '\x7f');
        QString2Char(c.text, field.data(), c.size);
        const QByteArray got(field.data());
        EXPECT_EQ(got, c.kept) << c.text.toStdString();
        for (int i = got.size(); i < c.size; ++i)
            ASSERT_EQ(field[size_t(i)], '\0');
        EXPECT_EQ(field[size_t(c.size)], '\x7f'); // nothing past the field
        EXPECT_EQ(QString::fromUtf8(got).toUtf8(), got); // valid UTF-8
    }
}

TEST(ScoutlistNetworkHelpers, GatewayFromTheRoutesThroughTheCard)
{
    const QString table = QStringLiteral("0.0.0.0 192.168.10.1 0.0.0.0 UG 100 0 0 eth0\n"
                                         "0.0.0.0 192.168.1.1 0.0.0.0 UG 100 0 0 eth0\n"
                                         "192.168.1.0 0.0.0.0 255.255.255.0 U 100 0 0 eth0\n"
                                         "0.0.0.0 192.168.1.7 0.0.0.0 UG 50 0 0 eth0.100\n"
                                         "0.0.0.0 10.0.0.254 0.0.0.0 UG 50 0 0 eth1;reboot\n"
                                         "0.0.0.0 172.16.0.1 0.0.0.0 UG 50 0 0 wlan0\n");
    const struct {
        const char* name;
        const char* address;
        const char* gateway;
    } cases[] = {
        // 192.168.10.1 is no gateway of 192.168.1.10: the prefix ends at its dot.
        { "eth0", "192.168.1.10", "192.168.1.1" },
        { "eth0", "192.168.10.5", "192.168.10.1" },
        // Names match literally and whole: eth0 is not eth0.100.
        { "eth0.100", "192.168.1.10", "192.168.1.7" },
        { "eth1;reboot", "10.0.0.3", "10.0.0.254" },
        { "eth1", "10.0.0.3", "" },
        { "eth0", "172.16.0.9", "" }, // another card's gateway
        { "wlan0", "172.16.0.9", "172.16.0.1" },
        { "eth0", "no-dots", "" },
        { "", "192.168.1.10", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(findGatewayInRoutes(table, QString::fromUtf8(c.name), QString::fromUtf8(c.address)),
            QString::fromUtf8(c.gateway))
            << c.name << " " << c.address;

    // Networks (last part 0) and broadcasts (255) never count.
    EXPECT_EQ(findGatewayInRoutes("192.168.1.0 192.168.1.255 eth0\n", "eth0", "192.168.1.10"), QString());
    QString gateway;
    QString extra = QStringLiteral("kept");
    unsigned int speed = 0;
    EXPECT_TRUE(GetNetWorkInfoByMac_linux(table, "eth0", "192.168.1.10", extra, gateway, speed));
    EXPECT_EQ(gateway, QStringLiteral("192.168.1.1"));
    EXPECT_EQ(speed, 1000u);
    EXPECT_EQ(extra, QStringLiteral("kept"));
}

TEST(ScoutlistNetworkHelpers, KernelRouteTableReadsAsRouteLines)
{
    const QByteArray proc
        = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
          "eth0\t00000000\t010AA8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
          "eth0\t000AA8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
          "bad line\n";
    const QString lines = CNetworkSource::routeTableFromProc(proc);
    EXPECT_EQ(lines,
        QStringLiteral("0.0.0.0 192.168.10.1 0.0.0.0 0003 100 0 0 eth0\n"
                       "192.168.10.0 0.0.0.0 255.255.255.0 0001 100 0 0 eth0\n"));
    EXPECT_EQ(findGatewayInRoutes(lines, "eth0", "192.168.10.2"), QStringLiteral("192.168.10.1"));
}
