/*
 * Builds one matrix cell: a line edit that carries its entry index as text and starts disabled
 * until the editor switches its cells on.
 */
#include "VeskCCMValueWidget.h"

#include <QPropertyLineEdit.h>

#include <QHBoxLayout>

VeskCCMValueWidget::VeskCCMValueWidget(int index, QWidget* parent)
    : QWidget(parent)
    , m_pLineEdit(new QPropertyLineEdit(this, CustomLineEdit::DarkBlack))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 6, 2);
    layout->addWidget(m_pLineEdit);
    m_pLineEdit->setEnabled(false);
    m_pLineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pLineEdit->cSetUserData(QString::number(index));
    m_pLineEdit->SetRange(4.0f, -4.0f);
}
