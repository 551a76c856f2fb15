#include "VeskFirmwareUpdateProgressDialog.h"

#include <skinkit/CustomLabel.h>
#include <skinkit/CustomTitleBar.h>
#include <skinkit/CustomWidget.h>

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

#include <new>

namespace {

// Both firmware dialogs share one translation context.
QString text(const char* source)
{
    return QCoreApplication::translate("VeskFirmwareUpdateWidget", source);
}

} // namespace

VeskFirmwareUpdateProgressDialog::VeskFirmwareUpdateProgressDialog(QWidget* parent)
    : CustomMainWindow(parent)
{
    setObjectName(QStringLiteral("VeskFirmwareUpdateProgressDialog"));
    cEnableDefualtShadow();
    if (!initUI())
        throw std::bad_alloc();
    setFixedHeight(120);
    // A short warning (an interface's, or a translation) would leave the
    // bar a stub.
    setMinimumWidth(360);
}

VeskFirmwareUpdateProgressDialog::~VeskFirmwareUpdateProgressDialog() = default;

bool VeskFirmwareUpdateProgressDialog::initUI()
{
    CustomTitleBar* title = cTitleBar();
    if (!title)
        return false;
    title->cSetTitleText(text(QT_TRANSLATE_NOOP("VeskFirmwareUpdateWidget", "Firmware Update")));
    title->cSetTitleControls(CustomTitleBar::TitleControls());
    try {
        auto* central = new CustomWidget(this);
        central->setObjectName(QStringLiteral("FirmwareProgressCentral"));
        central->cSetBackgroundColor(QStringLiteral("#F2F3F5"), Custom::Normal);
        m_pProgressBar = new QProgressBar(central);
        m_pProgressBar->setRange(0, 100);
        m_pProgressBar->setValue(0);
        m_pProgressBar->setFixedHeight(25);
        m_pWarningLabel = new CustomLabel(central);
        m_pWarningLabel->setText(text(QT_TRANSLATE_NOOP("VeskFirmwareUpdateWidget",
            "During firmware update, please do not disconnect camera(s) or switch power off.")));
        m_pWarningLabel->cSetFontSize(12, Custom::Normal);
        m_pWarningLabel->cSetFontColor(QStringLiteral("#999999"), Custom::Normal);
        auto* column = new QVBoxLayout(central);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(0);
        column->addSpacing(10);
        column->addWidget(m_pProgressBar);
        column->addSpacing(5);
        column->addWidget(m_pWarningLabel);
        column->addSpacing(10);
        cSetCentralWidget(central);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void VeskFirmwareUpdateProgressDialog::setWarningText(const QString& warning)
{
    if (m_pWarningLabel)
        m_pWarningLabel->setText(warning);
}

void VeskFirmwareUpdateProgressDialog::OnUpdateProgress(int nProgress)
{
    if (m_pProgressBar)
        m_pProgressBar->setValue(nProgress);
}
