/*
 * Turns engine events into lines of text and back, feeds them to a device tree, and prints the
 * resulting tree as text that can be compared with a stored file. One table of named fields drives
 * both directions of the script format, so a field added there is written and read alike. A test
 * usually goes from load or parse through replay to dump and then compareGolden. The dump
 * recognises icons through the tree's shared icon table and buttons through their background
 * image, so it relies on the skin's image names.
 */
#include "TreeSupport.h"

#include "VeskDeviceTreePrivate.h"

#include <scoutlist/LumoRecordFields.h>
#include <scoutlist/VeskDeviceTree.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>

#include <QFile>
#include <QHostAddress>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QResource>
#include <QTextStream>
#include <QTreeWidgetItemIterator>

#include <cstring>
#include <functional>

// Both records start as all zero bytes because zero means "not set" throughout: the getters give
// an empty text for it and format then leaves the field out. Without this, a parsed event would
// carry random values in the fields its line doesn't mention.
ScriptEvent::ScriptEvent()
{
    std::memset(&iface, 0, sizeof iface);
    std::memset(&device, 0, sizeof device);
}

namespace {

using Getter = std::function<QString(ScriptEvent&)>;
using Setter = std::function<bool(ScriptEvent&, const QString&)>;

// One key of the script format. get returns an empty text for a value that isn't worth writing,
// and set returns false for a text it can't take, which parse reports as an error.
struct Field {
    QString name;
    Getter get;
    Setter set;
    bool device; // a field of the device record (else of the interface record)
    unsigned int transport = 0; // a field of that transport's tail only (0: any)
};

// strnlen stops at the end of the array, so a field filled to its last byte without a terminator
// is still read within bounds.
template <size_t N> QString textOf(const char (&field)[N])
{
    return QString::fromUtf8(field, static_cast<int>(strnlen(field, N)));
}

// The limit counts UTF-8 bytes, not characters, and keeps one byte for the terminator: a char[4]
// takes "abc" but refuses "abcd". A refused value leaves the field as it was.
template <size_t N> bool setText(char (&field)[N], const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    if (bytes.size() >= static_cast<int>(N))
        return false;
    // Clearing the whole array first supplies the terminator and removes the rest of a longer
    // earlier text.
    std::memset(field, 0, N);
    std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

// Zero becomes an empty text, so a number that is 0 never appears in a script and reads back as 0
// from the cleared record.
QString numberOf(uint32_t value)
{
    return value ? QString::number(value) : QString();
}

// Base 0 lets scripts written by hand use the C prefixes: "16" and "0x10" both give 16, while
// "010" is octal and gives 8. Reading 64 bits wide lets the full unsigned 32-bit range through.
bool setNumber(uint32_t& field, const QString& value)
{
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok, 0);
    field = static_cast<uint32_t>(n);
    return ok;
}

// The number is taken in host order, highest byte first: 0xC0A80001 prints as 192.168.0.1. Zero
// counts as no address and is left out.
QString ipOf(uint32_t value)
{
    return value ? QHostAddress(value).toString() : QString();
}

// The inverse of ipOf. Text that isn't an address, or is an IPv6 one, is refused before the field
// is touched.
bool setIp(uint32_t& field, const QString& value)
{
    QHostAddress a;
    if (!a.setAddress(value) || a.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    field = a.toIPv4Address();
    return true;
}

bool isType(const ScriptEvent& e, unsigned int type)
{
    return e.device.stDevInfo.nTLayerType == type;
}

// The three macros below build a Field from an expression on e, the event that both lambdas take
// as their parameter. The expression must therefore be written in terms of e, and must be
// assignable, as the setter writes to the same place the getter reads.
#define TEXT(key, isDevice, expr)                                                                            \
    Field                                                                                                    \
    {                                                                                                        \
        QStringLiteral(key), [](ScriptEvent& e) { return textOf(expr); },                                    \
            [](ScriptEvent& e, const QString& v) { return setText(expr, v); }, isDevice                      \
    }
#define NUMBER(key, isDevice, expr)                                                                          \
    Field                                                                                                    \
    {                                                                                                        \
        QStringLiteral(key), [](ScriptEvent& e) { return numberOf(expr); },                                  \
            [](ScriptEvent& e, const QString& v) { return setNumber(expr, v); }, isDevice                    \
    }
#define IP(key, isDevice, expr)                                                                              \
    Field                                                                                                    \
    {                                                                                                        \
        QStringLiteral(key), [](ScriptEvent& e) { return ipOf(expr); },                                      \
            [](ScriptEvent& e, const QString& v) { return setIp(expr, v); }, isDevice                        \
    }
// A field of one transport's tail of the device record.
#define ON(type, field)                                                                                      \
    Field                                                                                                    \
    {                                                                                                        \
        field.name, [g = field.get](ScriptEvent& e) { return isType(e, type) ? g(e) : QString(); },          \
            field.set, true, type                                                                            \
    }

// Getter and setter for the one-byte flags, which can't be bound to the uint32_t reference that
// setNumber takes. Zero is left out here too.
struct Byte {
    static QString of(uint8_t v) { return v ? QString::number(v) : QString(); }
    static bool set(uint8_t& f, const QString& v)
    {
        bool ok = false;
        f = static_cast<uint8_t>(v.toUInt(&ok, 0));
        return ok;
    }
};

// The table is built on first use and then shared by format and parse. Its order is the order in
// which format writes the fields, so moving an entry changes the text of recorded scripts even
// though they would still parse.
const std::vector<Field>& fields()
{
    static const std::vector<Field> list = [] {
        std::vector<Field> f;
        // Device record: identity and state.
        f.push_back(
            { QStringLiteral("d.tl"), [](ScriptEvent& e) { return numberOf(e.device.stDevInfo.nTLayerType); },
                [](ScriptEvent& e, const QString& v) { return setNumber(e.device.stDevInfo.nTLayerType, v); },
                true });
        // nDeviceID is a signed int, so it has its own pair of lambdas instead of NUMBER, and it
        // is read as plain decimal.
        f.push_back({ QStringLiteral("d.id"),
            [](ScriptEvent& e) {
                return e.device.nDeviceID ? QString::number(e.device.nDeviceID) : QString();
            },
            [](ScriptEvent& e, const QString& v) {
                bool ok = false;
                e.device.nDeviceID = v.toInt(&ok);
                return ok;
            },
            true });
        f.push_back(NUMBER("d.state", true, e.device.nDevState));
        f.push_back({ QStringLiteral("d.remote"), [](ScriptEvent& e) { return Byte::of(e.device.bRemote); },
            [](ScriptEvent& e, const QString& v) { return Byte::set(e.device.bRemote, v); }, true });
        f.push_back(TEXT("d.model", true, e.device.stDevInfo.chModelName));
        f.push_back(TEXT("d.version", true, e.device.stDevInfo.chDeviceVersion));
        f.push_back(TEXT("d.serial", true, e.device.stDevInfo.chSerialNumber));
        // GigE.
        f.push_back(ON(LUMO_INTERFACE_GIGE,
            NUMBER("d.machigh", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.nMacAddrHigh)));
        f.push_back(ON(LUMO_INTERFACE_GIGE,
            NUMBER("d.maclow", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.nMacAddrLow)));
        f.push_back(
            ON(LUMO_INTERFACE_GIGE, IP("d.ip", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp)));
        f.push_back(ON(LUMO_INTERFACE_GIGE,
            IP("d.mask", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.nCurrentSubNetMask)));
        f.push_back(ON(LUMO_INTERFACE_GIGE,
            IP("d.gw", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.nDefaultGateWay)));
        f.push_back(ON(LUMO_INTERFACE_GIGE,
            NUMBER("d.ipcfg", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIpConfig)));
        f.push_back(ON(LUMO_INTERFACE_GIGE,
            TEXT("d.vendor", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.chManufacturerName)));
        f.push_back(ON(
            LUMO_INTERFACE_GIGE, TEXT("d.info", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.chGigeText)));
        f.push_back(ON(LUMO_INTERFACE_GIGE,
            TEXT("d.user", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.chUserDefinedName)));
        f.push_back(ON(LUMO_INTERFACE_GIGE,
            IP("d.answered", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.nNetExport)));
        f.push_back(ON(LUMO_INTERFACE_GIGE,
            IP("d.holder", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.nOccupyHostIp)));
        f.push_back(ON(LUMO_INTERFACE_GIGE,
            NUMBER("d.category", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.nSdkWords[3])));
        f.push_back(ON(
            LUMO_INTERFACE_GIGE, IP("d.mcip", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.nSdkWords[1])));
        f.push_back(ON(LUMO_INTERFACE_GIGE,
            NUMBER("d.mcport", true, e.device.stDevInfo.SpecialInfo.stGigEInfo.nSdkWords[2])));
        // USB.
        f.push_back(ON(LUMO_INTERFACE_USB3,
            TEXT("d.vendor", true, e.device.stDevInfo.SpecialInfo.stUsb3VInfo.chManufacturerName)));
        f.push_back(ON(LUMO_INTERFACE_USB3,
            TEXT("d.user", true, e.device.stDevInfo.SpecialInfo.stUsb3VInfo.chUserDefinedName)));
        f.push_back(ON(LUMO_INTERFACE_USB3,
            TEXT("d.guid", true, e.device.stDevInfo.SpecialInfo.stUsb3VInfo.chDeviceGUID)));
        f.push_back(ON(LUMO_INTERFACE_USB3,
            NUMBER("d.category", true, e.device.stDevInfo.SpecialInfo.stUsb3VInfo.nSdkWords[1])));
        f.push_back(ON(LUMO_INTERFACE_USB3,
            NUMBER("d.bcd", true, e.device.stDevInfo.SpecialInfo.stUsb3VInfo.nCarriedValues[0])));
        f.push_back(ON(LUMO_INTERFACE_USB3,
            NUMBER("d.devnum", true, e.device.stDevInfo.SpecialInfo.stUsb3VInfo.nIntValue)));
        // Four bytes travel as one field, for example d.ep=1,2,0,0, and the field is left out only
        // when all four are zero. Any other count of parts is refused. The extra parentheses
        // around the Field are needed because the preprocessor would otherwise split the macro
        // argument at the commas inside the braces.
        f.push_back(ON(LUMO_INTERFACE_USB3,
            (Field { QStringLiteral("d.ep"),
                [](ScriptEvent& e) {
                    const uint8_t* b = e.device.stDevInfo.SpecialInfo.stUsb3VInfo.nByteValues;
                    if (!b[0] && !b[1] && !b[2] && !b[3])
                        return QString();
                    return QStringLiteral("%1,%2,%3,%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
                },
                [](ScriptEvent& e, const QString& v) {
                    const QStringList p = v.split(QLatin1Char(','));
                    if (p.size() != 4)
                        return false;
                    for (int i = 0; i < 4; ++i)
                        e.device.stDevInfo.SpecialInfo.stUsb3VInfo.nByteValues[i]
                            = static_cast<uint8_t>(p[i].toUInt());
                    return true;
                },
                true })));
        // Camera Link.
        f.push_back(ON(LUMO_INTERFACE_CAMERALINK,
            TEXT("d.port", true, e.device.stDevInfo.SpecialInfo.stCamLInfo.chPortId)));
        f.push_back(ON(LUMO_INTERFACE_CAMERALINK,
            TEXT("d.vendor", true, e.device.stDevInfo.SpecialInfo.stCamLInfo.chManufacturerName)));
        // GenTL devices.
        f.push_back(ON(LUMO_INTERFACE_GENTL,
            TEXT("d.ifid", true, e.device.stDevInfo.SpecialInfo.stGenTLInfo.chInterfaceId)));
        f.push_back(ON(LUMO_INTERFACE_GENTL,
            TEXT("d.devid", true, e.device.stDevInfo.SpecialInfo.stGenTLInfo.chDeviceId)));
        f.push_back(ON(LUMO_INTERFACE_GENTL,
            TEXT("d.vendor", true, e.device.stDevInfo.SpecialInfo.stGenTLInfo.chManufacturerName)));
        f.push_back(ON(LUMO_INTERFACE_GENTL,
            TEXT("d.tltype", true, e.device.stDevInfo.SpecialInfo.stGenTLInfo.chTLType)));
        f.push_back(ON(LUMO_INTERFACE_GENTL,
            TEXT("d.display", true, e.device.stDevInfo.SpecialInfo.stGenTLInfo.chDisplayName)));
        f.push_back(ON(LUMO_INTERFACE_GENTL,
            TEXT("d.user", true, e.device.stDevInfo.SpecialInfo.stGenTLInfo.chUserDefinedName)));
        f.push_back(ON(LUMO_INTERFACE_GENTL,
            NUMBER("d.pidx", true, e.device.stDevInfo.SpecialInfo.stGenTLInfo.nCarried)));
        // The device's network-card attachment, USB controller and GenTL interface.
        f.push_back({ QStringLiteral("n.valid"),
            [](ScriptEvent& e) { return Byte::of(e.device.stNetInfo.bValid); },
            [](ScriptEvent& e, const QString& v) { return Byte::set(e.device.stNetInfo.bValid, v); }, true });
        // The n, du and dg fields belong to the device record but carry no transport, so they are
        // written for any device whose values aren't zero and are accepted wherever they stand in
        // the line.
        f.push_back(TEXT("n.name", true, e.device.stNetInfo.chNetName));
        f.push_back(TEXT("n.mac", true, e.device.stNetInfo.chNetMac));
        f.push_back(NUMBER("n.speed", true, e.device.stNetInfo.nLinkSpeed));
        f.push_back(IP("n.ip", true, e.device.stNetInfo.nNetIp));
        f.push_back(IP("n.mask", true, e.device.stNetInfo.nNetMask));
        // The gateways n.gw and i.gw are written as plain numbers, unlike the address and mask
        // beside them, so a script holds the decimal value and not a dotted address.
        f.push_back(NUMBER("n.gw", true, e.device.stNetInfo.nNetGateWay));
        f.push_back(TEXT("du.devid", true, e.device.stUsbInfo.chDeviceID));
        f.push_back(TEXT("du.desc", true, e.device.stUsbInfo.chDescription));
        f.push_back(TEXT("dg.text", true, e.device.stGenTLIfInfo.chInterfaceID));
        f.push_back(TEXT("dg.name", true, e.device.stGenTLIfInfo.chDisplayName));
        f.push_back(NUMBER("dg.pidx", true, e.device.stGenTLIfInfo.nCarried));
        f.push_back(NUMBER("dg.id", true, e.device.stGenTLIfInfo.nCleared));
        // Interface record.
        f.push_back(NUMBER("i.kind", false, e.iface.nInterfaceType));
        // Wraps a field so that it is written only when the interface record is of kind 1. The
        // setter isn't restricted, so a line that sets i.ip also needs i.kind=1, or format will
        // leave the address out again. The gentl and usb wrappers below do the same for kinds 16
        // and 4.
        auto card = [](Field field) {
            return Field { field.name,
                [g = field.get](ScriptEvent& e) { return e.iface.nInterfaceType == 1 ? g(e) : QString(); },
                field.set, false };
        };
        f.push_back(card(NUMBER("i.id", false, e.iface.Info.stNetWork.nNetID)));
        f.push_back(card(TEXT("i.name", false, e.iface.Info.stNetWork.chDisplayName)));
        f.push_back(card(TEXT("i.extra", false, e.iface.Info.stNetWork.chExtraText)));
        f.push_back(card(TEXT("i.mac", false, e.iface.Info.stNetWork.chMac)));
        f.push_back(card(NUMBER("i.speed", false, e.iface.Info.stNetWork.nLinkSpeed)));
        f.push_back(card(NUMBER("i.count", false, e.iface.Info.stNetWork.nAddressCount)));
        // Only the first entry of stAddress is carried by the script; i.count is a number of its
        // own and doesn't add further addresses to the line.
        f.push_back(card(IP("i.ip", false, e.iface.Info.stNetWork.stAddress[0].nIp)));
        f.push_back(card(IP("i.mask", false, e.iface.Info.stNetWork.stAddress[0].nMask)));
        f.push_back(card(NUMBER("i.gw", false, e.iface.Info.stNetWork.stAddress[0].nGateWay)));
        auto gentl = [](Field field) {
            return Field { field.name,
                [g = field.get](ScriptEvent& e) { return e.iface.nInterfaceType == 16 ? g(e) : QString(); },
                field.set, false };
        };
        f.push_back(gentl(TEXT("g.text", false, e.iface.Info.stGenTLIf.chInterfaceID)));
        f.push_back(gentl(TEXT("g.carried", false, e.iface.Info.stGenTLIf.chCarriedText)));
        f.push_back(gentl(TEXT("g.name", false, e.iface.Info.stGenTLIf.chDisplayName)));
        f.push_back(gentl(NUMBER("g.pidx", false, e.iface.Info.stGenTLIf.nCarried)));
        f.push_back(gentl(NUMBER("g.id", false, e.iface.Info.stGenTLIf.nCleared)));
        f.push_back(gentl(Field { QStringLiteral("g.extra"),
            [](ScriptEvent& e) { return Byte::of(e.iface.Info.stGenTLIf.bExtralInfoSupport); },
            [](ScriptEvent& e, const QString& v) {
                return Byte::set(e.iface.Info.stGenTLIf.bExtralInfoSupport, v);
            },
            false }));
        f.push_back(gentl(TEXT("g.sn", false, e.iface.Info.stGenTLIf.chSerialNumber)));
        f.push_back(gentl(TEXT("g.model", false, e.iface.Info.stGenTLIf.chModelName)));
        f.push_back(gentl(TEXT("g.ver", false, e.iface.Info.stGenTLIf.chDeviceVersion)));
        f.push_back(gentl(TEXT("g.vendor", false, e.iface.Info.stGenTLIf.chManufacturerName)));
        f.push_back(gentl(TEXT("g.user", false, e.iface.Info.stGenTLIf.chUserDefinedName)));
        auto usb = [](Field field) {
            return Field { field.name,
                [g = field.get](ScriptEvent& e) { return e.iface.nInterfaceType == 4 ? g(e) : QString(); },
                field.set, false };
        };
        f.push_back(usb(NUMBER("c.id", false, e.iface.Info.stUsbController.nControllerID)));
        f.push_back(usb(TEXT("c.desc", false, e.iface.Info.stUsbController.chDescription)));
        f.push_back(usb(TEXT("c.devid", false, e.iface.Info.stUsbController.chDeviceID)));
        return f;
    }();
    return list;
}

} // namespace

namespace TreeScript {

// Writes the code, type and error, then every non-zero field as key=value, all separated by tabs.
// The numbers in front are always written, even when zero, because parse insists on them.
QString format(const ScriptEvent& event)
{
    // The getters take a changeable reference, as they share their expressions with the setters,
    // so they are given a copy.
    ScriptEvent e = event;
    QStringList parts { QString::number(e.code), QString::number(e.type), QString::number(e.error) };
    for (const Field& f : fields()) {
        // A record that isn't marked as present is skipped entirely, whatever bytes it holds.
        if ((f.device && !e.hasDevice) || (!f.device && !e.hasInterface))
            continue;
        const QString value = f.get(e);
        if (!value.isEmpty())
            parts << f.name + QLatin1Char('=') + value;
    }
    // A record that is there but all zero still has to say so.
    if (e.hasInterface && !parts.join(QString()).contains(QStringLiteral("i.")))
        parts << QStringLiteral("i.kind=0");
    if (e.hasDevice && !parts.join(QString()).contains(QStringLiteral("d.")))
        parts << QStringLiteral("d.tl=0");
    return parts.join(QLatin1Char('\t'));
}

// Reads a whole script and keeps going after errors, so one run reports all of them. A line
// without its three leading numbers yields no event, while a line with an unusable field still
// yields one, without that field. errors may be null; the problems are then passed over silently.
std::vector<ScriptEvent> parse(const QString& text, QStringList* errors)
{
    std::vector<ScriptEvent> events;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Tabs, or runs of two or more spaces in scripts written by hand.
        static const QRegularExpression separator(QStringLiteral("\t| {2,}"));
        const QStringList parts = line.split(separator, Qt::SkipEmptyParts);
        ScriptEvent e;
        bool ok[3] = {};
        if (parts.size() >= 3) {
            e.code = parts[0].toInt(&ok[0]);
            e.type = parts[1].toInt(&ok[1]);
            // Error codes may be written in hexadecimal and may have the top bit set, which toInt
            // would refuse as too large: 0x80000001 is read as a 64-bit number and stored as
            // -2147483647, the form in which format writes it.
            e.error = static_cast<int>(parts[2].toLongLong(&ok[2], 0));
        }
        if (!ok[0] || !ok[1] || !ok[2]) {
            if (errors)
                errors->append(QStringLiteral("line %1: no code, type and error").arg(n + 1));
            continue;
        }
        for (int i = 3; i < parts.size(); ++i) {
            // The split is at the first equals sign, so a value may contain further ones.
            const int eq = parts[i].indexOf(QLatin1Char('='));
            const QString key = parts[i].left(eq);
            const QString value = parts[i].mid(eq + 1);
            bool known = false;
            // The transport is taken from the record as filled so far, so d.tl must come before
            // the transport's own fields in the line. With d.tl still missing, d.ip matches no
            // entry and is reported.
            for (const Field& f : fields()) {
                // Transports share field names: the one of the record's transport.
                if (f.name != key || (f.transport && f.transport != e.device.stDevInfo.nTLayerType))
                    continue;
                // A refused value ends the search with known still false, so it gets the same
                // message as an unknown key and doesn't mark the record as present.
                if (!f.set(e, value))
                    break;
                known = true;
                (f.device ? e.hasDevice : e.hasInterface) = true;
                break;
            }
            if (!known && errors)
                errors->append(QStringLiteral("line %1: cannot use %2").arg(n + 1).arg(parts[i]));
        }
        events.push_back(e);
    }
    return events;
}

// An unreadable file and an empty script both give an empty list; only the entry in errors tells
// them apart, so callers should pass a list and check it.
std::vector<ScriptEvent> load(const QString& path, QStringList* errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (errors)
            errors->append(QStringLiteral("cannot read %1").arg(path));
        return {};
    }
    return parse(QString::fromUtf8(file.readAll()), errors);
}

// Calls the tree's handler directly and in script order, without an event loop in between. Both
// records are always passed, and one the event doesn't have goes in as zeros. The handler takes
// the error before the type, the reverse of their order in a script line.
void replay(VeskDeviceTree& tree, const std::vector<ScriptEvent>& events)
{
    for (const ScriptEvent& e : events)
        tree.onEventSink(
            QVariant::fromValue(e.iface), QVariant::fromValue(e.device), e.code, e.error, e.type);
}

} // namespace TreeScript

namespace TreeDump {

// Finds the table key under which an icon is stored. Copies of a QIcon share their cache key, so
// this works for icons taken from the table but not for an equal picture loaded separately. 0
// stands for both no icon and an icon that isn't in the table.
unsigned int iconState(const QIcon& icon)
{
    if (icon.isNull())
        return 0;
    for (auto it = VeskDeviceTreePrivate::g_AllIcons.cbegin(); it != VeskDeviceTreePrivate::g_AllIcons.cend();
         ++it)
        if (it.value().cacheKey() == icon.cacheKey())
            return static_cast<unsigned int>(it.key());
    return 0;
}

// A disabled button is reported as such whatever picture it shows. An enabled one is told apart by
// its normal background image alone, and any image without this name part counts as connect. The
// misspelt name part has to match the image file names as they are.
int buttonState(const CustomPushButton* button)
{
    if (!button->isEnabled())
        return VeskDeviceTree::BtnDisabled;
    return button->cBackgroundImage(Custom::Normal).contains(QStringLiteral("item_disconnet"))
        ? VeskDeviceTree::BtnDisconnect
        : VeskDeviceTree::BtnConnect;
}

namespace {
// Drops the four letters "Item" from the enum name, so ItemGigECamera is dumped as GigECamera. A
// value without a name in the enum is printed as its number.
QString typeName(int type)
{
    const QMetaEnum names = QMetaEnum::fromType<VeskDeviceTree::ItemType>();
    const char* key = names.valueToKey(type);
    return key ? QString::fromLatin1(key).mid(4) : QString::number(type);
}

// The position in the array is the state number, so entries may only be added at the end. Some
// names occur twice: states 1 and 21 both give CameraFree, and a dump doesn't show which one it
// was. The spellings are part of the golden files.
QString iconName(unsigned int state)
{
    static const char* const names[] = { "", "CameraFree", "CameraInUse", "CameraNoReachable",
        "CameraConnected", "CameraGrabbing", "MulticastDisConnect", "MulticastConnected", "USBDisConnect",
        "USBInUse", "USBConnected", "USBGrabbing", "USBNoReachable", "USB2DisConnect", "USB2InUse",
        "USB2Connected", "USB2Grabbing", "USB2NoReachable", "CameraLinkFree", "CameraLinkConnect",
        "CameraLinkNoReach", "CameraFree", "CameraConnected", "CameraGrabbing", "CameraInUse",
        "IntrefaceFree", "IntrefaceOpen", "IntrefaceInUse" };
    return state < sizeof names / sizeof names[0] ? QString::fromLatin1(names[state]) : QString();
}

// Writes one line for the item and then its children, two spaces deeper per level. A line can look
// like: GigECamera id=3 "Cam" state=1 icon=CameraFree button=connect [staytop]. Parts that don't
// apply are left out, so a new part shows up only in the golden files of trees that have it.
void dumpItem(const VeskDeviceTree& tree, QTreeWidgetItem* item, int depth, QStringList& out)
{
    Q_UNUSED(tree);
    const int type = item->data(0, VeskDeviceTree::ItemTypeRole).toInt();
    QString line = QString(depth * 2, QLatin1Char(' '));
    line += QStringLiteral("%1 id=%2 \"%3\"")
                .arg(typeName(type))
                .arg(item->data(0, VeskDeviceTree::ItemIdRole).toInt())
                .arg(item->text(0));
    // The comparison relies on the camera types lying next to each other in the enum, from
    // ItemGigECamera to ItemGenTLCamera. Only these items are expected to hold a device record.
    if (type >= VeskDeviceTree::ItemGigECamera && type <= VeskDeviceTree::ItemGenTLCamera) {
        const auto record
            = recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(item->data(0, VeskDeviceTree::ItemInfoRole));
        line += QStringLiteral(" state=%1").arg(record.nDevState);
    }
    const QVariant decoration = item->data(0, Qt::DecorationRole);
    if (decoration.isValid()) {
        const unsigned int state = iconState(decoration.value<QIcon>());
        // A question mark shows that the item has an icon the table doesn't know, as opposed to no
        // icon part at all for an item without one.
        line += QStringLiteral(" icon=%1").arg(state ? iconName(state) : QStringLiteral("?"));
    }
    const QVariant address = item->data(0, VeskDeviceTree::ItemRightBtnRole);
    if (address.isValid()) {
        // The item data holds the button's address as a plain number, which doesn't keep the
        // button alive. The dump must therefore be taken while the tree's buttons still exist.
        auto* button = reinterpret_cast<CustomPushButton*>(static_cast<quintptr>(address.toULongLong()));
        // Indexed by the result of buttonState, so the texts must stay in the order of the values
        // BtnConnect, BtnDisconnect and BtnDisabled.
        static const char* const states[] = { "connect", "disconnect", "disabled" };
        line += QStringLiteral(" button=%1%2")
                    .arg(QString::fromLatin1(states[buttonState(button)]))
                    .arg(button->cUserData().toBool() ? QStringLiteral("/interface") : QString());
    }
    QStringList flags;
    // Three cases are kept apart: an item that never had the role set shows neither word, and one
    // set to false shows "unconnected".
    const QVariant connected = item->data(0, VeskDeviceTree::ItemConnectedRole);
    if (connected.isValid())
        flags << (connected.toBool() ? QStringLiteral("connected") : QStringLiteral("unconnected"));
    if (item->data(0, VeskDeviceTree::ItemStayTopRole).toBool())
        flags << QStringLiteral("staytop");
    // 75 is the weight of QFont::Bold in Qt 5.
    if (item->font(0).weight() >= 75)
        flags << QStringLiteral("bold");
    // Only items with children can count as collapsed; otherwise every leaf would carry the flag.
    if (item->childCount() && !item->isExpanded())
        flags << QStringLiteral("collapsed");
    if (!item->toolTip(0).isEmpty() && item->toolTip(0) != item->text(0))
        flags << QStringLiteral("tip=\"%1\"").arg(item->toolTip(0));
    if (!flags.isEmpty())
        line += QStringLiteral(" [%1]").arg(flags.join(QLatin1Char(',')));
    if (item->isHidden())
        line += QStringLiteral(" hidden");
    out << line;
    for (int i = 0; i < item->childCount(); ++i)
        dumpItem(tree, item->child(i), depth + 1, out);
}
} // namespace

// Hidden and collapsed items are dumped as well, with their flags, so the text covers the whole
// tree and not just what is visible. An empty tree gives a single line break.
QString dump(const VeskDeviceTree& tree)
{
    QStringList out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        dumpItem(tree, tree.topLevelItem(i), 0, out);
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace TreeDump

namespace TreeTest {

QString dataPath(const QString& name)
{
    return QStringLiteral(SCOUTLIST_TEST_DATA "/") + name;
}

// Returns an empty text when the dump matches and a readable report otherwise, so a test can
// expect an empty result and print the rest. With TARVO_UPDATE_GOLDEN=1 it stores the dump and
// reports success without comparing.
QString compareGolden(const QString& goldenName, const QString& text)
{
    const QString path = dataPath(QStringLiteral("golden/") + goldenName);
    if (qEnvironmentVariableIntValue("TARVO_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return QStringLiteral("cannot write %1").arg(path);
        out.write(text.toUtf8());
        return QString();
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("no golden file %1; the dump is:\n%2").arg(path, text);
    const QString golden = QString::fromUtf8(in.readAll());
    if (golden == text)
        return QString();
    const QStringList a = golden.split(QLatin1Char('\n'));
    const QStringList b = text.split(QLatin1Char('\n'));
    QString report = QStringLiteral("dump differs from %1:\n").arg(path);
    // Lines are compared by position, so one inserted line makes the ones after it differ too.
    // value gives an empty text past the end of the shorter list, which is how missing lines
    // appear in the report.
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        const QString x = a.value(i), y = b.value(i);
        if (x != y)
            report += QStringLiteral("line %1\n  golden: %2\n  now:    %3\n").arg(i + 1).arg(x, y);
    }
    return report;
}

// Registers the three resource files of a skin, such as Client_Dark.rcc for "Dark", and then
// applies the style. It returns false if any of them couldn't be registered, but still carries on
// with the rest.
bool loadSkin(const QString& skin)
{
    bool ok = true;
    for (const char* name : { "Client", "Skinkit", "ToolBarBtn" })
        ok = QResource::registerResource(
                 QStringLiteral(TARVO_RCC_DIR "/%1_%2.rcc").arg(QLatin1String(name), skin))
            && ok;
    // This path lies inside the Qt resources, so the files have to be registered first, and the
    // path has to be added before changeSkin is called.
    Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
    Custom::changeSkin();
    return ok;
}

} // namespace TreeTest
