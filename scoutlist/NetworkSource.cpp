#include "NetworkSource.h"

#include <basekit/VeskStringUtil.h>

#include <QFile>
#include <QNetworkInterface>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <iterator>

CNetworkSource::~CNetworkSource() = default;

QList<CNetInterfaceEntry> CNetworkSource::interfaces()
{
    QList<CNetInterfaceEntry> out;
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : all) {
        CNetInterfaceEntry e;
        e.name = i.name();
        e.humanReadableName = i.humanReadableName();
        e.hardwareAddress = i.hardwareAddress();
        e.upOrRunning = i.flags() & (QNetworkInterface::IsUp | QNetworkInterface::IsRunning);
        e.addresses = i.addressEntries();
        out.append(e);
    }
    return out;
}

QString CNetworkSource::routeTable()
{
    QFile file(QStringLiteral("/proc/net/route"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return routeTableFromProc(file.readAll());
}

namespace {
// The kernel writes addresses as host-order hexadecimal words; on the
// little-endian machines this runs on the first octet is the lowest byte.
QString dotted(const QByteArray& hex, bool* ok)
{
    const quint32 v = hex.toUInt(ok, 16);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(v & 0xFF)
        .arg((v >> 8) & 0xFF)
        .arg((v >> 16) & 0xFF)
        .arg(v >> 24);
}
} // namespace

QString CNetworkSource::routeTableFromProc(const QByteArray& procText)
{
    QString out;
    const QList<QByteArray> lines = procText.split('\n');
    for (int n = 1; n < lines.size(); ++n) { // the first line names the columns
        // A line that is not a route as the kernel writes it is left out
        // rather than read with its fields out of place.
        if (lines.at(n).contains('\0'))
            continue;
        const QList<QByteArray> f = lines.at(n).simplified().split(' ');
        if (f.size() < 8)
            continue;
        bool ok[7] = {};
        const QString destination = dotted(f.at(1), &ok[0]);
        const QString gateway = dotted(f.at(2), &ok[1]);
        const QString mask = dotted(f.at(7), &ok[2]);
        const uint flags = f.at(3).toUInt(&ok[3], 16);
        const uint ref = f.at(4).toUInt(&ok[4], 10);
        const uint use = f.at(5).toUInt(&ok[5], 10);
        const uint metric = f.at(6).toUInt(&ok[6], 10);
        if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
            continue;
        out += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                   .arg(destination, gateway, mask, QStringLiteral("%1").arg(flags, 4, 16, QLatin1Char('0')),
                       QString::number(metric), QString::number(ref), QString::number(use),
                       QString::fromLocal8Bit(f.at(0)));
    }
    return out;
}

QString findGatewayInRoutes(
    const QString& routeTable, const QString& interfaceName, const QString& addressText)
{
    const int dot = addressText.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || interfaceName.isEmpty())
        return QString();
    // The prefix with its dot: 192.168.1.10 must not take 192.168.10.1.
    const QString prefix = addressText.left(dot + 1);
    const QStringList lines = routeTable.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool throughInterface = false;
        for (const QString& f : fields)
            throughInterface = throughInterface || f.trimmed() == interfaceName;
        if (!throughInterface)
            continue;
        for (const QString& raw : fields) {
            const QString field = raw.trimmed();
            const QStringList parts = field.split(QLatin1Char('.'));
            if (parts.size() != 4 || !field.startsWith(prefix))
                continue;
            bool ok = false;
            const int last = parts.at(3).toInt(&ok, 10);
            if (ok && last >= 1 && last <= 254)
                return field;
        }
    }
    return QString();
}

unsigned int strIP2IntIP(const QString& text)
{
    return VeskInterface::strIP2IntIP(text);
}

void QString2Char(const QString& text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    std::memset(buffer, 0, static_cast<size_t>(size));
    const QByteArray bytes = text.toUtf8();
    int n = bytes.size();
    if (n >= size) {
        n = size - 1;
        // Never end inside a character: back up to the lead byte of the
        // one that does not fit whole.
        while (n > 0 && (static_cast<unsigned char>(bytes.at(n)) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(buffer, bytes.constData(), static_cast<size_t>(n));
}

bool GetNetWorkInfoByMac_linux(const QString& routeTable, const QString& interfaceName,
    const QString& address, QString& extraText, QString& gatewayText, unsigned int& linkSpeed)
{
    Q_UNUSED(extraText);
    linkSpeed = 1000;
    gatewayText = findGatewayInRoutes(routeTable, interfaceName, address);
    return true;
}
