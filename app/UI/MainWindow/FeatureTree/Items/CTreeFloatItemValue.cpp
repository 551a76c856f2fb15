#include "CTreeFloatItemValue.h"

QString CTreeFloatItemValue::displayValue() const
{
    return QString::number(double(m_fValue), 'f', 4);
}

QVariant CTreeFloatItemValue::value() const
{
    return QVariant(m_fValue);
}

void CTreeFloatItemValue::setValue(const QVariant& value)
{
    m_fValue = value.toFloat();
}

QString CTreeFloatItemValue::createCurrentStauts(bool readOnly)
{
    return CTreeItemValue::createCurrentStauts(readOnly)
        + QStringLiteral("m_fValue:%1; m_fMinValue:%2; m_fMaxValue:%3")
              .arg(double(m_fValue), 0, 'f', 3)
              .arg(double(m_fMinValue), 0, 'f', 3)
              .arg(double(m_fMaxValue), 0, 'f', 3);
}

void CTreeFloatItemValue::copy(CTreeItemValue* other, bool withCommon)
{
    CTreeItemValue::copy(other, withCommon);
    if (auto* same = dynamic_cast<CTreeFloatItemValue*>(other)) {
        m_fValue = same->m_fValue;
        m_fMinValue = same->m_fMinValue;
        m_fMaxValue = same->m_fMaxValue;
    }
}
