#pragma once

#include "CTreeItemValue.h"

// A Float or Converter feature with its limits (single precision, as the
// camera SDK hands them over).
class CTreeFloatItemValue : public CTreeItemValue {
public:
    QString displayValue() const override;
    QVariant value() const override;
    void setValue(const QVariant& value) override;
    QString createCurrentStauts(bool readOnly) override;
    void copy(CTreeItemValue* other, bool withCommon) override;

    float m_fValue = -1.0f;
    float m_fMinValue = -1.0f;
    float m_fMaxValue = -1.0f;
};
