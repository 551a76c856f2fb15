/*
 * Keeps a 64-bit number with its limits and writes it as decimal, hexadecimal, IPv4 or MAC text.
 * The format is not stored: type() derives it on each call from the representation and the node
 * name, so both must be set before the text is asked for. Clamping to the limits affects only the
 * shown text, while value() and the editor status carry the stored number.
 */
#include "CTreeIntergerItemValue.h"

#include <basekit/VeskStringUtil.h>

#include <QStringList>

namespace {

// The representations that setRepresentation() leaves alone for a huge range; with any other one
// type() answers Decimal, whatever the node is called.
bool isAddressRepresentation(const QString& representation)
{
    return representation == QLatin1String("HexNumber") || representation == QLatin1String("IPV4Address")
        || representation == QLatin1String("MACAddress");
}

} // namespace

QString CTreeIntergerItemValue::displayValue() const
{
    if (unreadable())
        return QString();
    // The minimum is tested first, so a value without limits (all -1) shows -1.
    qint64 shown = m_nValue;
    // With limits 0 and 100, a stored 120 is shown as 100 and a stored -5 as 0.
    if (shown < m_nMinValue)
        shown = m_nMinValue;
    else if (shown > m_nMaxValue)
        shown = m_nMaxValue;
    switch (type()) {
    case IPv4Address:
    case SubnetMask:
        // An address is the low 32 bits only: 0xFFFFFF00 is passed as the int -256, with its bits
        // unchanged.
        return VeskInterface::numIP2StrIP(int(quint32(shown)));
    case MacAddress:
        return VeskInterface::int64_2StringMacAddress(quint64(shown));
    case Hexadecimal:
        return VeskInterface::Int2HexNumberQString(shown);
    default:
        return QString::number(shown);
    }
}

QVariant CTreeIntergerItemValue::value() const
{
    return QVariant(m_nValue);
}

void CTreeIntergerItemValue::setValue(const QVariant& value)
{
    m_nValue = value.toLongLong();
}

// The representation is part of the status, so a new format gives a different status even when the
// number and limits stay the same.
QString CTreeIntergerItemValue::createCurrentStauts(bool readOnly)
{
    return CTreeItemValue::createCurrentStauts(readOnly)
        + QStringLiteral(
            "m_nValue:%1; m_nMinValue:%2; m_nMaxValue:%3; m_nIncrement:%4; NeedRecreateEditor:%5")
              .arg(m_nValue)
              .arg(m_nMinValue)
              .arg(m_nMaxValue)
              .arg(m_nIncrement)
              .arg(m_strRepresentation)
        + (unreadable() ? QStringLiteral(" Unreadable") : QString());
}

void CTreeIntergerItemValue::copy(CTreeItemValue* other, bool withCommon)
{
    CTreeItemValue::copy(other, withCommon);
    if (auto* same = dynamic_cast<CTreeIntergerItemValue*>(other)) {
        m_strRepresentation = same->m_strRepresentation;
        m_nValue = same->m_nValue;
        m_nMinValue = same->m_nMinValue;
        m_nMaxValue = same->m_nMaxValue;
        m_nIncrement = same->m_nIncrement;
        m_readState = same->m_readState;
    }
}

void CTreeIntergerItemValue::setRepresentation(const QString& representation)
{
    m_strRepresentation = representation;
    // A maximum of exactly 2^50 already switches to PureNumber, one less does not. If this ran
    // before the limits were stored, it would test the old maximum, at first -1, and keep the
    // requested representation.
    if (!isAddressRepresentation(representation) && m_nMaxValue >= kLinearLimit)
        m_strRepresentation = QStringLiteral("PureNumber");
}

int CTreeIntergerItemValue::type() const
{
    // This comes before the name tests, so GevSCDA with PureNumber stays decimal.
    if (!isAddressRepresentation(m_strRepresentation))
        return Decimal;
    static const QStringList strIPAddrList = { QStringLiteral("GevCurrentIPAddress"),
        QStringLiteral("GevCurrentSubnetMask"), QStringLiteral("GevCurrentDefaultGateway"),
        QStringLiteral("GevPersistentIPAddress"), QStringLiteral("GevPersistentSubnetMask"),
        QStringLiteral("GevPersistentDefaultGateway"), QStringLiteral("GevSCDA") };
    // A listed node is an address even when its representation is HexNumber. The subnet masks are
    // separated by name alone, so another node with IPV4Address gives IPv4Address.
    if (strIPAddrList.contains(m_strNodeName) || m_strRepresentation == QLatin1String("IPV4Address")) {
        if (m_strNodeName == QLatin1String("GevCurrentSubnetMask")
            || m_strNodeName == QLatin1String("GevPersistentSubnetMask"))
            return SubnetMask;
        return IPv4Address;
    }
    if (m_strNodeName == QLatin1String("GevMACAddress") || m_strRepresentation == QLatin1String("MACAddress"))
        return MacAddress;
    return Hexadecimal;
}
