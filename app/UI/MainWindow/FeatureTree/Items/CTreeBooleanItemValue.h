/*
 * Declares the row value for a single bool, which starts as false, so a fresh row already displays
 * False.
 */
#pragma once

#include "CTreeItemValue.h"

// A Boolean feature.
class CTreeBooleanItemValue : public CTreeItemValue {
public:
    QString displayValue() const override;
    QVariant value() const override;
    void setValue(const QVariant& value) override;
    QString createCurrentStauts(bool readOnly) override;
    void copy(CTreeItemValue* other, bool withCommon) override;

    bool m_bValue = false;
};
