/*
 * Keeps one string that serves both as the value and as the shown text.
 */
#include "CTreeCommandItemValue.h"

QString CTreeCommandItemValue::displayValue() const
{
    return m_strCommand;
}

QVariant CTreeCommandItemValue::value() const
{
    return QVariant(m_strCommand);
}

void CTreeCommandItemValue::setValue(const QVariant& value)
{
    m_strCommand = value.toString();
}
