/*
 * Builds a small dialog around one QPropertyLineEdit. InitWidget has to succeed before there is an
 * editor; GetCameraUserNameID then reads the result back through the editor's SaveProperty.
 */
#include "VeskRenameUserId.h"

#include "QPropertyLineEdit.h"

#include <skinkit/CustomLabel.h>
#include <skinkit/CustomTitleBar.h>

#include <QHBoxLayout>
#include <QVariant>

#include <new>

VeskRenameUserId::VeskRenameUserId(QWidget* parent)
    : CustomMainWindow(parent)
{
    setObjectName(QStringLiteral("VeskRenameUserId"));
    cEnableDefualtShadow();
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleControls(CustomTitleBar::CloseBtn);
}

bool VeskRenameUserId::InitWidget(const QString& userId, int maxLength)
{
    if (CustomTitleBar* title = cTitleBar()) {
        title->cSetTitleText(tr("Rename Device User's ID"));
        title->cSetTitleControls(CustomTitleBar::CloseBtn);
    }
    cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
    auto* central = new (std::nothrow) QWidget(this);
    auto* label = central ? new (std::nothrow) CustomLabel(central) : nullptr;
    m_pEdit = central ? new (std::nothrow) QPropertyLineEdit(central, CustomLineEdit::GrayWhite) : nullptr;
    auto* row = central ? new (std::nothrow) QHBoxLayout(central) : nullptr;
    // Returning here leaks nothing: what was allocated hangs under central, which is a child of
    // this dialog.
    if (!central || !label || !m_pEdit || !row)
        return false;
    label->setText(tr("Device User's ID:"));
    label->cSetFontSize(14, Custom::Normal);
    label->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"), Custom::Normal);
    m_pEdit->SetText(userId, QPropertyLineEdit::Mode_Text);
    m_pEdit->SetStringLength(maxLength);
    // Puts the start of a long ID in view instead of its end.
    m_pEdit->setCursorPosition(0);
    m_pEdit->setFixedHeight(32);
    row->setContentsMargins(40, 40, 40, 40);
    row->setSpacing(0);
    row->addWidget(label);
    row->addSpacing(10);
    row->addWidget(m_pEdit);
    // The side margins of 40 leave 310 of the 390 for label, gap and editor.
    central->setFixedSize(390, 160);
    cSetCentralWidget(central);
    return true;
}

QString VeskRenameUserId::GetCameraUserNameID()
{
    // Gives an empty string while InitWidget has made no editor.
    if (!m_pEdit)
        return QString();
    QVariant value;
    m_pEdit->SaveProperty(value);
    return value.toString();
}

void VeskRenameUserId::Release()
{
}
