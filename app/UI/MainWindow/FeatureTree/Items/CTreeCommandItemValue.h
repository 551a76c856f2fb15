#pragma once

#include "CTreeItemValue.h"

// A Command feature; its text is what the row's button says. Its status is
// the base one and a copy never takes the text.
class CTreeCommandItemValue : public CTreeItemValue {
public:
    QString displayValue() const override;
    QVariant value() const override;
    void setValue(const QVariant& value) override;

    QString m_strCommand;
};
