#pragma once

#include "CTreeItemValue.h"

// A String or StringReg feature with the node's maximum length.
class CTreeStringItemValue : public CTreeItemValue {
public:
    QString displayValue() const override;
    QVariant value() const override;
    void setValue(const QVariant& value) override;
    QString createCurrentStauts(bool readOnly) override;
    void copy(CTreeItemValue* other, bool withCommon) override;

    int m_nMaxLength = 0;
    QString m_strValue;
};
