/*
 * Builds a small window-modal dialog with one text field and lets OK through only when the typed
 * text passes the address check. The constructor sets just the window's traits; InitWidget has to
 * run before there is anything to type into, and the other methods put up with missing controls.
 * The text travels from the local configuration into the editor, and back again in the destructor.
 */
#include "QAddCameraWidget.h"

#include "QFunction.h"
#include "QLocalCfg.h"

#include <basekit/VeskStringUtil.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomTitleBar.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <new>

QAddCameraWidget::QAddCameraWidget(QWidget* parent)
    : CustomMainWindow(parent)
{
    cEnableDefualtShadow();
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("QAddCameraWidget"));
}

QAddCameraWidget::~QAddCameraWidget()
{
    // The text is remembered however the dialog ended, valid or not.
    QLocalCfg* cfg = QLocalCfg::Instance();
    // The editor still exists here, because Qt deletes child widgets in the base destructor, after
    // this body. With no editor, as after Release, the stored text is left as it was.
    if (cfg && m_pEdit)
        cfg->SetRemoteCamIP(m_pEdit->text());
}

bool QAddCameraWidget::InitWidget()
{
    auto* central = new (std::nothrow) QWidget(this);
    m_pLabel = new (std::nothrow) CustomLabel(this);
    m_pEdit = new (std::nothrow) CustomLineEdit(this, CustomLineEdit::GrayWhite);
    m_pLayout = new (std::nothrow) QHBoxLayout();
    auto* column = central ? new (std::nothrow) QVBoxLayout(central) : nullptr;
    if (!central || !m_pLabel || !m_pEdit || !m_pLayout || !column)
        return false;
    m_pLabel->cSetFontSize(14, Custom::Normal);
    m_pLabel->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Mid_Black"), Custom::Normal);
    // At least 120 pixels, and as wide as its text in the skin's font, so
    // that no translation is cut.
    m_pLabel->setMinimumWidth(120);
    // Fixed takes the width from the size hint, raised to the minimum: a hint of 150 gives 150,
    // one of 90 gives 120.
    m_pLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_pEdit->setFixedHeight(26);
    m_pLayout->addSpacing(20);
    m_pLayout->addWidget(m_pLabel);
    m_pLayout->addWidget(m_pEdit);
    m_pLayout->addStretch();
    column->addStretch();
    // This also hands the label and the editor, created as children of the dialog, over to
    // central, the widget that carries the column.
    column->addLayout(m_pLayout);
    column->addStretch();
    central->setFixedSize(372, 169);
    cSetCentralWidget(central);
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        m_pEdit->setText(cfg->GetRemoteCamIP());
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleControls(CustomTitleBar::CloseBtn);
    cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
    setSizeGripEnabled(false);
    cSetEnableButtonBar(true);
    RefreshWidgetInfo();
    return true;
}

QString QAddCameraWidget::GetCameraIP() const
{
    return m_pEdit ? m_pEdit->text() : QString();
}

void QAddCameraWidget::RefreshWidgetInfo()
{
    if (m_pLabel)
        m_pLabel->setText(tr("Camera IP Address:"));
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleText(tr("Add Remote Camera"));
}

void QAddCameraWidget::Release()
{
    delete m_pEdit;
    // Cleared so that GetCameraIP and the destructor see that the editor is gone.
    m_pEdit = nullptr;
    delete m_pLabel;
    m_pLabel = nullptr;
}

void QAddCameraWidget::cOnOKClicked()
{
    // A refused text never reaches the base handler; the message appears instead and the editor
    // keeps the text for correction.
    if (VeskInterface::CheckIpAble(GetCameraIP())) {
        CustomMainWindow::cOnOKClicked();
        return;
    }
    QFunction::ShowMessage(this, tr("Check the validity of the IP address."), QString(), QString(), 3);
}

void QAddCameraWidget::changeEvent(QEvent* event)
{
    CustomMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}
