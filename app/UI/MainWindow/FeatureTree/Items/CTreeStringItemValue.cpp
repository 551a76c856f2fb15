/*
 * Keeps a feature's text exactly as given and puts it at the end of the editor status, so a
 * changed text changes the status. setValue() accepts any length; m_nMaxLength is only stored and
 * copied here.
 */
#include "CTreeStringItemValue.h"

QString CTreeStringItemValue::displayValue() const
{
    return m_strValue;
}

QVariant CTreeStringItemValue::value() const
{
    return QVariant(m_strValue);
}

void CTreeStringItemValue::setValue(const QVariant& value)
{
    m_strValue = value.toString();
}

QString CTreeStringItemValue::createCurrentStauts(bool readOnly)
{
    return CTreeItemValue::createCurrentStauts(readOnly) + displayValue();
}

void CTreeStringItemValue::copy(CTreeItemValue* other, bool withCommon)
{
    CTreeItemValue::copy(other, withCommon);
    if (auto* same = dynamic_cast<CTreeStringItemValue*>(other)) {
        m_nMaxLength = same->m_nMaxLength;
        m_strValue = same->m_strValue;
    }
}
