// The computer's network cards: the card pass of the GigE engine, the card
// a device answered through, and the text helpers these use.

#include "DevicesEnum.h"

#include <scoutlist/LumoRecordFields.h>

#include <basekit/VeskStringUtil.h>

#include <QHostAddress>

#include <cstring>

void CDevicesEnum::EnumNetWorks()
{
    m_vecNetWorks.clear();
    CNetworkSource* source;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        source = m_pNetworkSource.get();
    }
    const QList<CNetInterfaceEntry> interfaces = source->interfaces();
    // Read once per pass, whatever the number of cards and addresses.
    m_strRouteTable = source->routeTable();
    for (const CNetInterfaceEntry& i : interfaces) {
        _LUMO_NETWORK_ card;
        std::memset(&card, 0, sizeof card);
        bool qualified = false;
        for (const QNetworkAddressEntry& entry : i.addresses) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip == QHostAddress(QHostAddress::LocalHost))
                continue;
            const quint32 address = i.upOrRunning ? ip.toIPv4Address() : 0;
            const QString addressText = QHostAddress(address).toString();
            QString2Char(QStringLiteral("%1[%2]").arg(i.humanReadableName, addressText), card.chDisplayName,
                sizeof card.chDisplayName);
            QString2Char(i.hardwareAddress, card.chMac, sizeof card.chMac);
            QString extra;
            QString2Char(extra, card.chExtraText, sizeof card.chExtraText);
            QString gateway;
            unsigned int speed = 1000;
            GetNetWorkInfoByMac_linux(m_strRouteTable, i.name, addressText, extra, gateway, speed);
            card.nLinkSpeed = 1000;
            card.nAddressCount = 1;
            card.stAddress[0].nIp = address;
            card.stAddress[0].nMask = entry.netmask().toIPv4Address();
            card.stAddress[0].nGateWay = strIP2IntIP(gateway);
            qualified = true;
        }
        if (qualified)
            m_vecNetWorks.push_back(card);
    }

    const std::vector<int64_t> present = m_netWorkIdMng.NetWorkIdList();
    std::vector<int64_t> seen;
    for (_LUMO_NETWORK_& c : m_vecNetWorks) {
        const int64_t id = m_netWorkIdMng.getNetWorkID(c);
        c.nNetID = static_cast<uint32_t>(id);
        m_netWorkIdMng.updateNetWorkInfo(id, c);
        seen.push_back(id);
        _LUMO_INTERFACE_INFO_ event;
        std::memset(&event, 0, sizeof event);
        event.nInterfaceType = m_nInterfaceType;
        event.Info.stNetWork = c;
        if (CrossPlatContainInVec(present, id)) {
            emitEvent(&event, nullptr, LUMO_INTERFACE_UPDATE, 0);
        } else {
            emitEvent(&event, nullptr, LUMO_INTERFACE_ADD, 0);
            m_netWorkIdMng.addNetWorkID(id);
        }
    }
    for (int64_t id : present) {
        if (CrossPlatContainInVec(seen, id))
            continue;
        _LUMO_INTERFACE_INFO_ event;
        std::memset(&event, 0, sizeof event);
        event.nInterfaceType = m_nInterfaceType;
        event.Info.stNetWork = m_netWorkIdMng.getNetWorkInfo(id);
        emitEvent(&event, nullptr, LUMO_INTERFACE_REMOVE, 0);
        m_netWorkIdMng.deleteNetWorkID(id);
    }
}

_LUMO_NET_ATTACH_INFO_ CDevicesEnum::GetDeviceNetWorkInfo(const _LUMO_DEVICE_INFO_EX_& device) const
{
    _LUMO_NET_ATTACH_INFO_ a;
    std::memset(&a, 0, sizeof a);
    a.nLinkSpeed = 1000;
    const uint32_t through = LumoFields::gigeAnsweredThrough(device);
    for (const _LUMO_NETWORK_& c : m_vecNetWorks) {
        const uint32_t count = std::min<uint32_t>(c.nAddressCount, 256);
        for (uint32_t k = 0; k < count; ++k) {
            if (c.stAddress[k].nIp != through)
                continue;
            a.bValid = 1;
            std::memcpy(a.chNetName, c.chDisplayName, sizeof a.chNetName);
            std::memcpy(a.chNetExtra, c.chExtraText, sizeof a.chNetExtra);
            std::memcpy(a.chNetMac, c.chMac, sizeof a.chNetMac);
            a.nLinkSpeed = c.nLinkSpeed;
            a.nNetIp = c.stAddress[k].nIp;
            a.nNetMask = c.stAddress[k].nMask;
            a.nNetGateWay = c.stAddress[k].nGateWay;
            CrossPlatOutputDebugInfo(
                QStringLiteral("DeviceSerial: %1; Netchard: %2")
                    .arg(VeskInterface::uchar2QString(
                        reinterpret_cast<const unsigned char*>(device.chSerialNumber), 64, "UTF-8"))
                    .arg(VeskInterface::uchar2QString(
                        reinterpret_cast<const unsigned char*>(c.chDisplayName), 64, "UTF-8")));
            return a;
        }
    }
    return a;
}
