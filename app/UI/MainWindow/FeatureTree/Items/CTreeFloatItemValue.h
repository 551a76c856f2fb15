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

    // The nearest value an edit may take: within the limits and, with an
    // increment, on a step from the minimum (a value between two steps goes
    // down to the lower one, as an integer's spin box snaps).
    float snapped(float value) const;

    float m_fValue = -1.0f;
    float m_fMinValue = -1.0f;
    float m_fMaxValue = -1.0f;
    float m_fIncrement = 0.0f; // 0: none
};
