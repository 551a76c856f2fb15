/*
 * Lets the base copy run first, then takes m_nDrawKind from a same-class row.
 */
#include "CTreeCustomDrawItemValue.h"

void CTreeCustomDrawItemValue::copy(CTreeItemValue* other, bool withCommon)
{
    CTreeItemValue::copy(other, withCommon);
    if (auto* same = dynamic_cast<CTreeCustomDrawItemValue*>(other))
        m_nDrawKind = same->m_nDrawKind;
}
