#pragma once

#include "CTreeItemValue.h"

#include <Qt>

// A row of two chunk or event switches side by side, one check box per
// column, each standing for a node of its own. Its own fields are never
// copied.
class CTreeCustomWaterMarkItemValue : public CTreeItemValue {
public:
    QString nodeName(int column = 0) const override;
    QString toolTip(int column = 0) const override;

    bool m_bColumn0Disabled = false;
    bool m_bColumn1Disabled = false;
    int m_nColumn0CheckState = Qt::Unchecked;
    int m_nColumn1CheckState = Qt::Unchecked;
    QString m_strColumn0NodeName;
    QString m_strColumn1NodeName;
    QString m_strColumn0Text;
    QString m_strColumn1Text;
};
