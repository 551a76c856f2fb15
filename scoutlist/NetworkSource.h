#pragma once

#include <QList>
#include <QNetworkAddressEntry>
#include <QString>

// Where the GigE engine learns the computer's network cards and routes.
// The default reads the real system: Qt's interface list and the kernel's
// IPv4 routing table (/proc/net/route, no shell and no process). Tests give
// an engine a source of their own with canned interfaces and route text.
//
// Both operations are called on the engine's worker thread, once per pass.

// One network interface as the card pass needs it.
struct CNetInterfaceEntry {
    QString name; // the system's interface name, matched literally in the route table
    QString humanReadableName; // shown in the card's display name
    QString hardwareAddress; // "aa:bb:cc:dd:ee:ff"
    bool upOrRunning = true;
    QList<QNetworkAddressEntry> addresses;
};

class CNetworkSource {
public:
    virtual ~CNetworkSource();
    virtual QList<CNetInterfaceEntry> interfaces();
    // The IPv4 routing table, one route per line in numeric form, in table
    // order: destination, gateway, mask, flags, metric, ref, use, interface.
    virtual QString routeTable();

    // The kernel's table text (/proc/net/route) in the form above.
    static QString routeTableFromProc(const QByteArray& procText);
};

// The gateway of the card holding addressText on interfaceName: the first
// field of the routes through that interface (table order, a route is
// through it when one of its fields is the name, literally) that has four
// dotted parts, begins with the address text up to and including its last
// dot, and ends in a number from 1 to 254. Empty when there is none.
QString findGatewayInRoutes(
    const QString& routeTable, const QString& interfaceName, const QString& addressText);

// Dotted IPv4 text to a number, first part most significant; 0xFFFFFFFF
// unless the text has exactly four non-empty parts.
unsigned int strIP2IntIP(const QString& text);
// The text's UTF-8 bytes into a fixed field of size bytes, NUL-terminated;
// a text that does not fit is cut before the character that would not fit
// whole, so the field always holds valid UTF-8.
void QString2Char(const QString& text, char* buffer, int size);
// The default gateway of the card holding address on interfaceName, from
// the routing table of the pass; link speed 1000. Always true.
bool GetNetWorkInfoByMac_linux(const QString& routeTable, const QString& interfaceName,
    const QString& address, QString& extraText, QString& gatewayText, unsigned int& linkSpeed);
