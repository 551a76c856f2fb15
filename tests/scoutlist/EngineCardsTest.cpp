// Network cards of the GigE engine from canned interface lists and route
// texts, and once from the system itself.

#include "EngineFixture.h"

namespace {
std::vector<EngineEvent> cardEvents(const std::vector<EngineEvent>& events)
{
    std::vector<EngineEvent> out;
    for (const EngineEvent& e : events)
        if (e.hasInterface)
            out.push_back(e);
    return out;
}
} // namespace

TEST_F(EngineTest, CardsFromTheInterfaceListAndTheirGateways)
{
    CNetInterfaceEntry twoAddresses = CannedNetwork::card("eth3", "02:00:00:00:00:33", "172.20.0.5");
    QNetworkAddressEntry later;
    later.setIp(QHostAddress("172.21.0.5"));
    later.setNetmask(QHostAddress("255.255.0.0"));
    twoAddresses.addresses.append(later);
    CNetInterfaceEntry loopback = CannedNetwork::card("lo", "00:00:00:00:00:00", "127.0.0.1", "255.0.0.0");
    CNetInterfaceEntry v6only
        = CannedNetwork::card("wlan0", "02:00:00:00:00:44", "fe80::1", "ffff:ffff:ffff:ffff::");
    m_net->interfaces = { CannedNetwork::card("eth0", "02:00:00:00:00:01", "192.168.1.10"),
        CannedNetwork::card("eth0.100", "02:00:00:00:00:01", "192.168.100.10"), // a VLAN on eth0
        CannedNetwork::card("eth9", "02:00:00:00:00:09", "10.0.0.5", "255.255.255.0", false), loopback,
        v6only, twoAddresses };
    m_net->routes = QStringLiteral("0.0.0.0 192.168.10.1 0.0.0.0 UG 100 0 0 eth0\n"
                                   "0.0.0.0 192.168.1.1 0.0.0.0 UG 100 0 0 eth0\n"
                                   "0.0.0.0 192.168.100.1 0.0.0.0 UG 100 0 0 eth0.100\n"
                                   "0.0.0.0 172.21.0.1 0.0.0.0 UG 100 0 0 eth3\n");
    EventRecorder r;
    auto gige = engine(LUMO_INTERFACE_GIGE, r);
    std::vector<EngineEvent> first = cardEvents(pass(*gige, r));
    ASSERT_EQ(first.size(), 4u);
    const struct {
        const char* name;
        uint32_t ip;
        uint32_t gateway;
    } expected[] = {
        // 192.168.10.1 comes first in the table but is no gateway of 192.168.1.10.
        { "eth0[192.168.1.10]", 0xC0A8010Au, 0xC0A80101u },
        { "eth0.100[192.168.100.10]", 0xC0A8640Au, 0xC0A86401u },
        { "eth9[0.0.0.0]", 0u, 0xFFFFFFFFu }, // down: shown as 0.0.0.0, still a card
        { "eth3[172.21.0.5]", 0xAC150005u, 0xAC150001u }, // the last address wins
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(first[i].code, LUMO_INTERFACE_ADD);
        EXPECT_EQ(first[i].cardName(), expected[i].name);
        const _LUMO_NETWORK_& c = first[i].iface.Info.stNetWork;
        EXPECT_EQ(c.stAddress[0].nIp, expected[i].ip) << expected[i].name;
        EXPECT_EQ(c.stAddress[0].nGateWay, expected[i].gateway) << expected[i].name;
        EXPECT_EQ(c.nAddressCount, 1u);
        EXPECT_EQ(c.nLinkSpeed, 1000u);
        EXPECT_GT(c.nNetID, 80000u);
    }
    EXPECT_EQ(first[3].iface.Info.stNetWork.stAddress[0].nMask, 0xFFFF0000u);
    // Twins share the identifier; both were new in this pass.
    EXPECT_EQ(first[0].iface.Info.stNetWork.nNetID, first[1].iface.Info.stNetWork.nNetID);

    // eth3 moves to another address, eth9 goes away.
    m_net->interfaces = { m_net->interfaces[0], m_net->interfaces[1],
        CannedNetwork::card("eth3", "02:00:00:00:00:33", "172.22.0.9") };
    std::vector<EngineEvent> second = cardEvents(pass(*gige, r));
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(codes(second), std::vector<int>({ 1, 1, 1, 2 }));
    EXPECT_EQ(second[2].cardName(), "eth3[172.22.0.9]");
    EXPECT_EQ(second[2].iface.Info.stNetWork.nNetID, first[3].iface.Info.stNetWork.nNetID);
    EXPECT_EQ(second[3].cardName(), "eth9[0.0.0.0]"); // its last content

    // No IPv4 card at all: every card reported before leaves.
    m_net->interfaces = { loopback, v6only };
    EXPECT_EQ(codes(cardEvents(pass(*gige, r))), std::vector<int>({ 2, 2 }));
}

TEST_F(EngineTest, CardsOfTheSystemItself)
{
    // The engine's own default: the system's interface list and routing
    // table, read without starting any process.
    EventRecorder r;
    CDevicesEnum gige;
    r.attach(gige);
    gige.Init(LUMO_INTERFACE_GIGE, false);
    gige.UpdateOnce(true, true);
    ASSERT_TRUE(r.waitPasses(1));
    const std::vector<EngineEvent> cards = cardEvents(r.lastPass());
    const QList<CNetInterfaceEntry> system = CNetworkSource().interfaces();
    int expected = 0;
    for (const CNetInterfaceEntry& i : system) {
        bool v4 = false;
        for (const QNetworkAddressEntry& a : i.addresses)
            v4 = v4
                || (a.ip().protocol() == QAbstractSocket::IPv4Protocol && a.ip() != QHostAddress::LocalHost);
        expected += v4;
    }
    EXPECT_EQ(int(cards.size()), expected);
    for (const EngineEvent& e : cards) {
        EXPECT_EQ(e.code, LUMO_INTERFACE_ADD);
        EXPECT_NE(e.cardName().find('['), std::string::npos);
        EXPECT_EQ(e.cardName().rfind("lo[", 0), std::string::npos);
    }
    // Every route line names its interface last, as the gateway search reads it.
    for (const QString& line : CNetworkSource().routeTable().split('\n', Qt::SkipEmptyParts))
        EXPECT_EQ(line.split(' ', Qt::SkipEmptyParts).size(), 8) << line.toStdString();
    gige.FinishOneEnum();
}
