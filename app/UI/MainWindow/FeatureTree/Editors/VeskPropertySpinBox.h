#pragma once

#include <skinkit/CustomSpinBox64.h>

class QEvent;

// The 64-bit spin box of integer feature rows whose representation is not
// one of the text forms (hexadecimal, address, plain number). Its user
// signal is CustomSpinBox64::valueChanged(qint64).
class VeskPropertySpinBox : public CustomSpinBox64 {
public:
    explicit VeskPropertySpinBox(
        QWidget* parent = nullptr, Custom::CommonStyleSelector look = Custom::Default);

    // "Min:%1; Max:%2; Step Value:%3" with the box's own limits and step.
    QString rangeToolTip() const;

protected:
    void changeEvent(QEvent* event) override;
};
