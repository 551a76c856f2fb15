/*
 * Keeps a feature's on/off state as one bool and shows it as the fixed English words True or
 * False. The editor status ends with that same word, so a flipped value always gives a different
 * status.
 */
#include "CTreeBooleanItemValue.h"

QString CTreeBooleanItemValue::displayValue() const
{
    return m_bValue ? QStringLiteral("True") : QStringLiteral("False");
}

QVariant CTreeBooleanItemValue::value() const
{
    return QVariant(m_bValue);
}

void CTreeBooleanItemValue::setValue(const QVariant& value)
{
    m_bValue = value.toBool();
}

QString CTreeBooleanItemValue::createCurrentStauts(bool readOnly)
{
    return CTreeItemValue::createCurrentStauts(readOnly) + displayValue();
}

void CTreeBooleanItemValue::copy(CTreeItemValue* other, bool withCommon)
{
    CTreeItemValue::copy(other, withCommon);
    if (auto* same = dynamic_cast<CTreeBooleanItemValue*>(other))
        m_bValue = same->m_bValue;
}
