#include "VeskFirmwareUpdateWidget.h"

#include "VeskFirmwareUpdateProgressDialog.h"
#include "VeskFirmwareUpdateThread.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomFolderSelectWidget.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTitleBar.h>
#include <skinkit/CustomWidget.h>

#include <QBoxLayout>
#include <QEvent>
#include <QPointer>

#include <cstring>
#include <new>

namespace {

const char* const kLabelColour = "#666666";

} // namespace

VeskFirmwareUpdateWidget::VeskFirmwareUpdateWidget(QWidget* parent)
    : CustomMainWindow(parent)
{
    std::memset(&m_stDeviceInfo, 0, sizeof m_stDeviceInfo);
    std::memset(&m_stInterfaceInfo, 0, sizeof m_stInterfaceInfo);
    setObjectName(QStringLiteral("VeskFirmwareUpdateWidget"));
    cEnableDefualtShadow();
    cSetStrechEdges(CustomMainWindow::StrechLeft | CustomMainWindow::StrechRight
        | CustomMainWindow::StrechBottom | CustomMainWindow::StrechLeftBottom
        | CustomMainWindow::StrechRightBottom);
    if (!InitWidget())
        throw std::bad_alloc();
}

VeskFirmwareUpdateWidget::~VeskFirmwareUpdateWidget()
{
    // A running QThread must not be deleted, and an upload must not be cut
    // off: wait for its end, whose signals no longer reach this dialog.
    if (m_pWorker) {
        disconnect(m_pWorker.get(), nullptr, this, nullptr);
        m_pWorker->wait();
    }
}

bool VeskFirmwareUpdateWidget::InitWidget()
{
    if (InitCtrl() && InitLayout() && InitSignals())
        return true;
    Release();
    return false;
}

void VeskFirmwareUpdateWidget::Release()
{
    // The controls are children of the dialog and go with it.
}

bool VeskFirmwareUpdateWidget::InitCtrl()
{
    CustomTitleBar* title = cTitleBar();
    if (!title)
        return false;
    title->cSetTitleText(tr("Firmware Update"));
    title->cSetTitleControls(CustomTitleBar::CloseBtn);
    title->setFixedHeight(32);
    auto label = [this](const QString& text) {
        auto* l = new (std::nothrow) CustomLabel(this);
        if (l) {
            l->setText(text);
            l->cSetFontSize(14, Custom::Normal);
            l->cSetFontColor(QString::fromLatin1(kLabelColour), Custom::Normal);
        }
        return l;
    };
    m_pFileLabel = label(tr("Update File:"));
    m_pWarningLabel = label(warningText());
    m_pFileEdit = new (std::nothrow) CustomFolderSelectWidget(this, QString());
    m_pUpdateButton = new (std::nothrow) CustomPushButton(tr("Update"), this, CustomPushButton::GrayWhite);
    m_pWorker.reset(new (std::nothrow) VeskFirmwareUpdateThread);
    if (!m_pFileLabel || !m_pWarningLabel || !m_pFileEdit || !m_pUpdateButton || !m_pWorker)
        return false;
    m_pFileEdit->setObjectName(QStringLiteral("FirmwareFileEdit"));
    m_pFileEdit->setReadOnly(true);
    m_pFileEdit->setMinimumWidth(250);
    m_pUpdateButton->setObjectName(QStringLiteral("FirmwareUpdateButton"));
    m_pUpdateButton->setFixedSize(80, 26);
    return true;
}

bool VeskFirmwareUpdateWidget::InitLayout()
{
    auto* central = new (std::nothrow) CustomWidget(this);
    auto* column = new (std::nothrow) QVBoxLayout;
    auto* row = new (std::nothrow) QHBoxLayout;
    if (!central || !column || !row) {
        delete column;
        delete row;
        return false;
    }
    central->setObjectName(QStringLiteral("FirmwareUpdateCentral"));
    central->cSetBackgroundColor(QStringLiteral("#F2F3F5"), Custom::Normal);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_pFileLabel);
    row->addSpacing(10);
    row->addWidget(m_pFileEdit, 1);
    row->addSpacing(20);
    row->addWidget(m_pUpdateButton);
    column->addLayout(row);
    column->addSpacing(20);
    column->addWidget(m_pWarningLabel);
    central->setLayout(column);
    cSetCentralWidget(central);
    return true;
}

bool VeskFirmwareUpdateWidget::InitSignals()
{
    connect(
        m_pFileEdit, &CustomLineEdit::cSigSearchClicked, this, &VeskFirmwareUpdateWidget::OnFileSelectBtn);
    connect(m_pUpdateButton, &QAbstractButton::clicked, this, &VeskFirmwareUpdateWidget::OnBtnUpdate);
    connect(m_pWorker.get(), &VeskFirmwareUpdateThread::SigEndUpdate, this,
        &VeskFirmwareUpdateWidget::OnEndThread);
    connect(m_pWorker.get(), &VeskFirmwareUpdateThread::SigUpdateInfo, this,
        &VeskFirmwareUpdateWidget::OnShowMsg);
    return true;
}

QString VeskFirmwareUpdateWidget::warningText() const
{
    return m_bInterfaceMode
        ? tr("During firmware update, please do not operate the Interface.")
        : tr("During firmware update, please do not disconnect camera(s) or switch power off.");
}

void VeskFirmwareUpdateWidget::SetDeviceInfo(const _LUMO_STRUCT_DEVICE_INFO_& info)
{
    m_stDeviceInfo = info;
    m_bInterfaceMode = false;
    if (m_pFileEdit)
        m_pFileEdit->clear();
    // A dialog pointed at an interface before speaks of the camera again.
    if (m_pWarningLabel)
        m_pWarningLabel->setText(warningText());
}

void VeskFirmwareUpdateWidget::SetGentlInterfaceInfo(const _LUMO_GENTL_IF_INFO_& info)
{
    m_stInterfaceInfo = info;
    m_bInterfaceMode = true;
    if (m_pFileEdit)
        m_pFileEdit->clear();
    if (m_pWarningLabel)
        m_pWarningLabel->setText(warningText());
}

void VeskFirmwareUpdateWidget::setControlsEnabled(bool enabled)
{
    if (m_pFileEdit)
        m_pFileEdit->setEnabled(enabled);
    if (m_pUpdateButton)
        m_pUpdateButton->setEnabled(enabled);
}

void VeskFirmwareUpdateWidget::OnFileSelectBtn()
{
    const QString path = VeskInterface::getOpenFileName(this, tr("Select Update File"), QString(),
        QStringLiteral("File(*.dav *.bin)"), nullptr, QFileDialog::Options());
    if (!path.isEmpty() && m_pFileEdit)
        m_pFileEdit->setText(path);
}

void VeskFirmwareUpdateWidget::OnBtnUpdate()
{
    if (!m_pFileEdit || !m_pUpdateButton || !m_pWorker)
        return;
    const QString path = m_pFileEdit->text();
    if (path.isEmpty()) {
        CustomMessageBox::simple(
            this, tr("Please select the update file."), QString(), tr("Error"), CustomMessageBox::Warning);
        return;
    }
    // Only one upload at a time: the controls stay off until its end.
    if (m_pWorker->isRunning())
        return;
    // Made and connected before the worker starts, so that its first
    // progress signal is not lost.
    if (!m_pProgressDlg) {
        try {
            m_pProgressDlg = new VeskFirmwareUpdateProgressDialog(this);
        } catch (const std::bad_alloc&) {
            return;
        }
        connect(m_pWorker.get(), &VeskFirmwareUpdateThread::SigUpdateProgress, m_pProgressDlg,
            &VeskFirmwareUpdateProgressDialog::OnUpdateProgress);
    }
    // A reused progress dialog starts empty, not at the last run's end.
    m_pProgressDlg->OnUpdateProgress(0);
    m_pProgressDlg->setWarningText(warningText());
    setControlsEnabled(false);
    if (m_bInterfaceMode)
        m_pWorker->SetThreadInfo_Gentl(m_stInterfaceInfo, path);
    else
        m_pWorker->SetThreadInfo(m_stDeviceInfo, path);
    m_pWorker->start(QThread::InheritPriority);
    hide();
    QPointer<VeskFirmwareUpdateProgressDialog> progress(m_pProgressDlg);
    progress->exec();
}

void VeskFirmwareUpdateWidget::OnShowMsg(QString strContent, QString strDetail, bool bFailed)
{
    const bool plain = strDetail.isEmpty();
    QPointer<VeskFirmwareUpdateWidget> self(this);
    QWidget* over
        = m_pProgressDlg && m_pProgressDlg->isVisible() ? static_cast<QWidget*>(m_pProgressDlg) : this;
    CustomMessageBox::simple(over, plain ? strContent : strDetail, plain ? QString() : strContent,
        bFailed ? tr("Error") : tr("Prompt"), bFailed ? CustomMessageBox::Error : CustomMessageBox::Success);
    if (!self)
        return;
    if (m_pProgressDlg)
        m_pProgressDlg->close();
    if (bFailed) {
        show();
        return;
    }
    // Done with: closed rather than left hidden, so that an opener that
    // waits for its end (the device list holds its enumeration until then)
    // does not wait for ever.
    close();
}

void VeskFirmwareUpdateWidget::OnEndThread()
{
    setControlsEnabled(true);
}

void VeskFirmwareUpdateWidget::changeEvent(QEvent* event)
{
    if (event && event->type() == QEvent::LanguageChange && m_pFileLabel && m_pUpdateButton && m_pWarningLabel
        && cTitleBar()) {
        cTitleBar()->cSetTitleText(tr("Firmware Update"));
        m_pFileLabel->setText(tr("Update File:"));
        m_pUpdateButton->setText(tr("Update"));
        m_pWarningLabel->setText(
            tr("During firmware update, please do not disconnect camera(s) or switch power off."));
    }
    CustomMainWindow::changeEvent(event);
}
