/*
 * Builds a page with a resend switch and two values, a percentage and a timeout, that are visible
 * only while the switch is on. The controls are filled from QLocalCfg before any signal is
 * connected, and later toggles only change visibility. Nothing goes back into the settings until
 * SaveCfgInfo() is called, so a page that is dropped without it leaves them unchanged.
 */
#include "VeskRetransmitCfg.h"

#include "VeskCfgPageLook.h"

#include <QIntegerParamSetCtrl.h>
#include <QLocalCfg.h>

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomSpinBox.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <new>

namespace {

// The translation context is spelled differently from the class name, so tr() would search another
// context and find no entry made for this one. The spelling has to match the translation files.
QString trResend(const char* text)
{
    return QCoreApplication::translate("VeskReTransmitCfg", text);
}

} // namespace

VeskRetransmitCfg::VeskRetransmitCfg(QWidget* parent)
    : CustomWidget(parent)
{
    if (!InitWidget())
        throw std::bad_alloc();
    VeskCfgPageLook::pageBackground(this);
}

VeskRetransmitCfg::~VeskRetransmitCfg()
{
    Release();
    // Rows left out of the page layout by a failed build.
    for (QHBoxLayout* row : m_pRows)
        if (row && !row->parent())
            delete row;
}

bool VeskRetransmitCfg::InitWidget()
{
    // The steps depend on each other in this order, and || stops at the first failure; the
    // constructor turns a false result into bad_alloc.
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    return true;
}

void VeskRetransmitCfg::setLabelStyle(CustomLabel* label)
{
    if (!label)
        return;
    label->cSetFontSize(14, Custom::Normal);
    label->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"), Custom::Normal);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Fixes the size to the text after the font is set, as the hint depends on it. layOut() later
    // replaces the width and keeps the height.
    label->setFixedSize(label->sizeHint());
}

bool VeskRetransmitCfg::InitCtrl()
{
    try {
        m_pPercentName = new CustomLabel(trResend("Max. Packet Resending Percent(%)"), this);
        m_pTimeoutName = new CustomLabel(trResend("Timeout Period (ms)"), this);
        m_pResendName = new CustomLabel(trResend("Resend Packet"), this);
        for (CustomLabel* label : { m_pPercentName, m_pTimeoutName, m_pResendName })
            setLabelStyle(label);
        m_pResendSwitch = new CustomCheckBox(this, CustomCheckBox::GraySwitch);
        m_pResendSwitch->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Mid_Black"), Custom::Normal);
        m_pResendSwitch->setFixedSize(60, 32);
        m_pPercentCtrl = new QIntegerParamSetCtrl(this);
        m_pPercentCtrl->SetRange(0, 100);
        m_pTimeoutSpin = new CustomSpinBox(this, Custom::GrayWhite);
        m_pTimeoutSpin->setFixedHeight(32);
        // The range is set before the stored value, because a spin box clamps what it is given: a
        // stored 1500 is shown as 1000, and SaveCfgInfo() then writes 1000.
        m_pTimeoutSpin->setRange(0, 1000);
        m_pLayout = new QVBoxLayout(this);
        for (QHBoxLayout*& row : m_pRows)
            row = new QHBoxLayout;
    } catch (const std::bad_alloc&) {
        return false;
    }
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (cfg)
        m_pResendSwitch->setChecked(cfg->IsResendChecked());
    // Called directly because the switch is not connected yet, so setChecked() above reaches no
    // slot. Without settings the switch's own initial state decides.
    setCtrlsVisible(m_pResendSwitch->isChecked());
    if (cfg) {
        m_pPercentCtrl->SetValue(cfg->GetResendPercent());
        m_pTimeoutSpin->setValue(cfg->GetResendTime());
    }
    return true;
}

bool VeskRetransmitCfg::InitLayout()
{
    return VeskCfgPageLook::englishLayout() ? InitEngLayout() : InitChLayout();
}

bool VeskRetransmitCfg::InitEngLayout()
{
    return layOut(true);
}

bool VeskRetransmitCfg::InitChLayout()
{
    return layOut(false);
}

bool VeskRetransmitCfg::layOut(bool english)
{
    // Only the layout is tested; the labels, controls and rows are used directly, so InitCtrl()
    // must have returned true.
    if (!m_pLayout)
        return false;
    const int side = english ? 38 : 48;
    m_pLayout->setContentsMargins(side, 26, side, 0);
    m_pLayout->setSpacing(8);
    const int nameWidth = english ? 242 : 130;
    const struct {
        CustomLabel* name;
        QWidget* control;
    } rows[] = { { m_pResendName, m_pResendSwitch }, { m_pPercentName, m_pPercentCtrl },
        { m_pTimeoutName, m_pTimeoutSpin } };
    m_pPercentCtrl->setFixedWidth(english ? 260 : 200);
    m_pTimeoutSpin->setFixedWidth(120);
    for (int i = 0; i < 3; ++i) {
        rows[i].name->setFixedWidth(nameWidth);
        m_pRows[i]->setContentsMargins(0, 0, 0, 0);
        m_pRows[i]->addWidget(rows[i].name);
        if (!english)
            m_pRows[i]->addSpacing(10);
        m_pRows[i]->addWidget(rows[i].control);
        m_pRows[i]->addStretch();
        // The rows are made without a parent; from here on the page layout owns them.
        m_pLayout->addLayout(m_pRows[i]);
    }
    m_pLayout->addSpacing(10);
    // Takes up the height left over, so the rows stay at the top when the two values are hidden.
    m_pLayout->addStretch();
    return true;
}

bool VeskRetransmitCfg::InitSignals()
{
    // The signal's state is dropped and OnRetransmitChecked() reads the switch itself. With this
    // as context, the connection ends with the page.
    return bool(
        connect(m_pResendSwitch, &QCheckBox::stateChanged, this, [this](int) { OnRetransmitChecked(); }));
}

// Names and controls change together or, if one of them is null, not at all, so a name is not left
// without its control.
void VeskRetransmitCfg::setCtrlsVisible(bool visible)
{
    if (!m_pPercentName || !m_pPercentCtrl || !m_pTimeoutName || !m_pTimeoutSpin)
        return;
    m_pPercentName->setVisible(visible);
    m_pPercentCtrl->setVisible(visible);
    m_pTimeoutName->setVisible(visible);
    m_pTimeoutSpin->setVisible(visible);
}

void VeskRetransmitCfg::OnRetransmitChecked()
{
    if (m_pResendSwitch)
        setCtrlsVisible(m_pResendSwitch->isChecked());
}

void VeskRetransmitCfg::SaveCfgInfo()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    // Tests everything before the first write, so the three settings are saved together or not at
    // all.
    if (!cfg || !m_pPercentCtrl || !m_pTimeoutSpin || !m_pResendSwitch)
        return;
    // The hidden values are saved too: they come back with the switch.
    cfg->SetResendPercent(m_pPercentCtrl->GetValue());
    cfg->SetResendTime(m_pTimeoutSpin->value());
    cfg->setIsResendChecked(m_pResendSwitch->isChecked());
}

// Frees nothing: the controls have the page as parent and are deleted with it.
void VeskRetransmitCfg::Release()
{
}
