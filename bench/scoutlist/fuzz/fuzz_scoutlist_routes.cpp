// Route text of any shape through the gateway search, the kernel-table
// reader and the address conversion. Input: the interface name on the first
// line, the card's address on the second, the route text after them; the
// same bytes also go to the kernel-table reader whole.

#include "NetworkSource.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QString text = QString::fromUtf8(bytes);
    const int first = text.indexOf(QLatin1Char('\n'));
    const int second = first < 0 ? -1 : text.indexOf(QLatin1Char('\n'), first + 1);
    const QString name = first < 0 ? text : text.left(first);
    const QString address = second < 0 ? QString() : text.mid(first + 1, second - first - 1);
    const QString routes = second < 0 ? QString() : text.mid(second + 1);

    const QString gateway = findGatewayInRoutes(routes, name, address);
    if (!gateway.isEmpty()) {
        // A gateway found is a dotted address of the card's own prefix,
        // ending in 1 to 254, taken from a route through that interface.
        const QStringList parts = gateway.split(QLatin1Char('.'));
        if (parts.size() != 4 || !gateway.startsWith(address.left(address.lastIndexOf(QLatin1Char('.')) + 1)))
            std::abort();
        bool ok = false;
        const int last = parts.at(3).toInt(&ok, 10);
        if (!ok || last < 1 || last > 254 || !routes.contains(gateway) || name.isEmpty())
            std::abort();
        (void)strIP2IntIP(gateway);
    }
    (void)strIP2IntIP(text);
    (void)strIP2IntIP(address);

    const QString table = CNetworkSource::routeTableFromProc(bytes);
    for (const QString& line : table.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() != 8)
            std::abort();
        for (int i = 0; i < 3; ++i)
            if (strIP2IntIP(fields.at(i)) == 0xFFFFFFFFu && fields.at(i) != QLatin1String("255.255.255.255"))
                std::abort();
    }
    if (!name.isEmpty())
        (void)findGatewayInRoutes(table, name, address);

    char field[64];
    QString2Char(text, field, sizeof field);
    if (QString::fromUtf8(field).toUtf8() != QByteArray(field))
        std::abort();
    return 0;
}
