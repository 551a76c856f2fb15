/*
 * Answers column 0 from the first set of fields and every other column from the second.
 */
#include "CTreeCustomWaterMarkItemValue.h"

QString CTreeCustomWaterMarkItemValue::nodeName(int column) const
{
    return column == 0 ? m_strColumn0NodeName : m_strColumn1NodeName;
}

QString CTreeCustomWaterMarkItemValue::toolTip(int column) const
{
    return column == 0 ? m_strColumn0Text : m_strColumn1Text;
}
