#include "VeskPropertySpinBox.h"

#include <QCoreApplication>
#include <QEvent>

VeskPropertySpinBox::VeskPropertySpinBox(QWidget* parent, Custom::CommonStyleSelector look)
    : CustomSpinBox64(parent, look)
{
}

QString VeskPropertySpinBox::rangeToolTip() const
{
    // The class has no meta-object of its own; its texts live in the
    // context of its name.
    return QCoreApplication::translate("VeskPropertySpinBox", "Min:%1; Max:%2; Step Value:%3")
        .arg(minimum())
        .arg(maximum())
        .arg(singleStep());
}

void VeskPropertySpinBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setToolTip(rangeToolTip());
    CustomSpinBox64::changeEvent(event);
}
