#include "VeskBauderatesDlg.h"

#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QTaskManager.h"

#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskFunction.h>
#include <grabwire/Grabwire.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomTitleBar.h>

#include <QBoxLayout>

#include <cstring>

namespace {

QCameraTask* openCamera(long id)
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(id, false, false) : nullptr;
    return task ? task->_CameraTak() : nullptr;
}

} // namespace

QMap<unsigned int, QString> getBauderatesMap(unsigned int supported)
{
    static const QMap<unsigned int, QString> s_rates = {
        { 0x00000001u, QStringLiteral("9600") },
        { 0x00000002u, QStringLiteral("19200") },
        { 0x00000004u, QStringLiteral("38400") },
        { 0x00000008u, QStringLiteral("57600") },
        { 0x00000010u, QStringLiteral("115200") },
        { 0x00000020u, QStringLiteral("230400") },
        { 0x00000040u, QStringLiteral("460800") },
        { 0x00000080u, QStringLiteral("921600") },
        { 0x40000000u, QStringLiteral("AUTOMAX") },
    };
    QMap<unsigned int, QString> rates;
    for (auto it = s_rates.cbegin(); it != s_rates.cend(); ++it)
        if (VeskInterface::testFlag(it.key(), supported))
            rates.insert(it.key(), it.value());
    return rates;
}

VeskBauderatesDlg::VeskBauderatesDlg(long cameraId, _LUMO_DEVICE_INFO_EX_* info, QWidget* parent)
    : CustomMainWindow(parent)
    , m_lCameraId(cameraId)
{
    std::memset(&m_stDevice, 0, sizeof m_stDevice);
    if (info)
        m_stDevice = *info;
    setObjectName(QStringLiteral("VeskBauderatesDlg"));
    if (CustomTitleBar* title = cTitleBar()) {
        title->cSetTitleText(tr("Baud Rate Settings"));
        title->cSetTitleControls(CustomTitleBar::CloseBtn);
    }
    cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
    initUI();
    initData();
}

// The own camera-control object closes its SDK handle with it.
VeskBauderatesDlg::~VeskBauderatesDlg() = default;

void VeskBauderatesDlg::initUI()
{
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(40, 40, 40, 40);
    row->setSpacing(0);
    m_pLabel = new CustomLabel(tr("Baud Rate:"), central);
    m_pLabel->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Label_Font_Dark"), Custom::Normal);
    m_pLabel->cSetFontSize(14, Custom::Normal);
    m_pComboBox = new CustomComboBox(central, CustomComboBox::GrayWhite, false);
    m_pComboBox->setFixedHeight(32);
    m_pComboBox->setMinimumWidth(200);
    row->addWidget(m_pLabel);
    row->addSpacing(5);
    row->addWidget(m_pComboBox, 1);
    cSetCentralWidget(central);
    setFixedSize(390, 200);
}

void VeskBauderatesDlg::initData()
{
    if (!QTaskManager::Instance())
        return;
    unsigned mask = 0;
    unsigned current = 0xFFFFFFFFu;
    if (QCameraTask* camera = openCamera(m_lCameraId)) {
        // The task logs its own failures.
        if (camera->GetSupportBauderates(mask) != 0 || camera->GetDeviceBauderate(current) != 0)
            return;
    } else {
        m_pCamera = std::make_unique<Grabwire>();
        // The SDK answers the serial port's settings on a handle that is
        // only created: the camera stays closed for anyone else to open.
        if (m_pCamera->Init(&m_stDevice, false) != 0 || m_pCamera->GetSupportBaudrate(&mask) != 0
            || m_pCamera->GetDeviceBaudrate(&current) != 0)
            return;
    }
    m_nCurrent = current;
    m_rates = getBauderatesMap(mask);
    if (!m_rates.contains(m_nCurrent))
        return;
    m_pComboBox->addItems(m_rates.values());
    m_pComboBox->setCurrentText(m_rates.value(m_nCurrent));
}

void VeskBauderatesDlg::warnFailed(unsigned code)
{
    const QString detail = VeskInterface::GenerateErrorDesc(static_cast<int>(code)) + QStringLiteral("\r\n")
        + VeskInterface::IntCode2DisplayCode(code);
    CustomMessageBox::warning(
        this, detail, tr("Prompt"), CustomMainWindow::OKBtn, tr("Failed to set baud rates."));
}

void VeskBauderatesDlg::cOnOKClicked()
{
    const QString text = m_pComboBox->currentText();
    const unsigned bit = m_rates.key(text, 0u);
    if (text.isEmpty() || bit == m_nCurrent) {
        reject();
        return;
    }
    if (!QTaskManager::Instance())
        return;
    if (QCameraTask* camera = openCamera(m_lCameraId)) {
        if (const unsigned code = camera->SetDeviceBauderate(bit))
            warnFailed(code);
    } else if (m_pCamera) {
        // Reported as through the task: the rate did not change either way.
        if (const unsigned code = m_pCamera->SetDeviceBaudrate(bit))
            warnFailed(code);
    }
    accept();
}
