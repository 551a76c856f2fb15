#pragma once

#include <skinkit/CustomWidget.h>

class CustomCheckBox;
class CustomLabel;
class CustomSpinBox;
class QHBoxLayout;
class QIntegerParamSetCtrl;
class QVBoxLayout;

// The Settings dialog's "Resend Packet" page: whether lost GigE packets are
// asked for again, up to which share of a frame's packets and after which
// timeout. The two value rows show only while resending is on.
class VeskRetransmitCfg : public CustomWidget {
public:
    explicit VeskRetransmitCfg(QWidget* parent = nullptr);
    ~VeskRetransmitCfg() override;

    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitEngLayout();
    bool InitChLayout();
    bool InitSignals();
    void SaveCfgInfo();
    void Release();

    void setLabelStyle(CustomLabel* label);
    void setCtrlsVisible(bool visible);
    void OnRetransmitChecked();

    CustomCheckBox* resendSwitch() const { return m_pResendSwitch; }
    QIntegerParamSetCtrl* percentControl() const { return m_pPercentCtrl; }
    CustomSpinBox* timeoutSpin() const { return m_pTimeoutSpin; }
    CustomLabel* percentLabel() const { return m_pPercentName; }
    CustomLabel* timeoutLabel() const { return m_pTimeoutName; }

private:
    bool layOut(bool english);

    CustomLabel* m_pPercentName = nullptr;
    CustomLabel* m_pTimeoutName = nullptr;
    CustomLabel* m_pResendName = nullptr;
    CustomCheckBox* m_pResendSwitch = nullptr;
    QIntegerParamSetCtrl* m_pPercentCtrl = nullptr;
    CustomSpinBox* m_pTimeoutSpin = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
    QHBoxLayout* m_pRows[3] = {};
};
