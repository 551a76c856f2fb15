#pragma once

#include "CTreeItemValue.h"

// An Integer or IntReg feature with its limits and increment.
class CTreeIntergerItemValue : public CTreeItemValue {
public:
    // Display kinds of type().
    enum DisplayKind { Decimal = 2, Hexadecimal = 3, IPv4Address = 4, SubnetMask = 5, MacAddress = 6 };
    // Limits at or above this are not a range a slider can show.
    static constexpr qint64 kLinearLimit = qint64(1) << 50;

    QString displayValue() const override;
    QVariant value() const override;
    void setValue(const QVariant& value) override;
    QString createCurrentStauts(bool readOnly) override;
    void copy(CTreeItemValue* other, bool withCommon) override;

    // Called after the limits were stored: a huge range is shown as a plain
    // number whatever the device asks for, except the address kinds.
    void setRepresentation(const QString& representation);
    QString representation() const { return m_strRepresentation; }
    int type() const;

    QString m_strRepresentation;
    qint64 m_nValue = -1;
    qint64 m_nMinValue = -1;
    qint64 m_nMaxValue = -1;
    qint64 m_nIncrement = -1;
};
