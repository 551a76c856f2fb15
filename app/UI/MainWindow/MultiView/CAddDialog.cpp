#include "CAddDialog.h"

#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomTitleBar.h>

#include <QCoreApplication>
#include <QHBoxLayout>

namespace {

// The dialog belongs to the division editor and shares its texts.
QString trText(const char* text)
{
    return QCoreApplication::translate("VeskCustomRenderLayout", text);
}

} // namespace

CAddDialog::CAddDialog(QWidget* parent)
    : CustomMainWindow(parent)
{
    cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
    cSetEnableButtonBar(true);
    cTitleBar()->cSetTitleText(trText("Custom Division"));
    cTitleBar()->cSetTitleControls(CustomTitleBar::CloseBtn);

    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(30, 40, 30, 30);
    row->setSpacing(0);
    auto* label = new CustomLabel(trText("Division Name: "), content);
    label->cSetFontSize(13);
    label->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"));
    m_pNameEdit = new CustomLineEdit(content, CustomLineEdit::GrayWhite);
    m_pNameEdit->setObjectName(QStringLiteral("DivisionNameEdit"));
    m_pNameEdit->setMaximumSize(130, 25);
    m_pNameEdit->setMaxLength(5);
    row->addWidget(label);
    row->addSpacing(5);
    row->addWidget(m_pNameEdit);
    cSetCentralWidget(content);
}

QString CAddDialog::addName() const
{
    return m_pNameEdit ? m_pNameEdit->text().trimmed() : QString();
}

void CAddDialog::cOnOKClicked()
{
    // A name of blanks only would be stored as an empty or blank name that
    // the chooser cannot tell apart, so it is refused like an empty one.
    const QString name = addName();
    if (!name.isEmpty() && !m_hadNames.contains(name, Qt::CaseSensitive)) {
        accept();
        return;
    }
    CustomMessageBox::information(this, trText("The name is null or it already exist."), trText("Prompt"),
        CustomMainWindow::OKBtn, QString());
}
