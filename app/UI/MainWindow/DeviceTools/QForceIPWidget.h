#pragma once

#include "IVeskDeviceTools.h"

#include <skinkit/CustomMainWindow.h>

#include <QString>

class CustomLabel;
class CustomLineEdit;
class CustomPushButton;
class CustomRadioButton;
class QBoxLayout;
class VeskModifyIPThread;

// The "Modify IP Address" dialog of one GigE camera: static address (with
// mask and gateway), DHCP or link-local addressing, the entries checked
// against each other and the host card while typed; OK runs the change on
// VeskModifyIPThread under a loading dialog and shows its result. GUI thread
// only; the worker's result is read once its thread has finished.
class QForceIPWidget : public CustomMainWindow {
    Q_OBJECT
public:
    // Indicator states of updateStateLabel.
    enum StateLabel { StateHidden = 0, StateWarning = 1, StateError = 2 };

    QForceIPWidget(long cameraId, bool accessible, QWidget* parent = nullptr);
    ~QForceIPWidget() override;

    bool InitWidget();
    // The device's current values; pre-fills the dialog.
    void SetDeviceInfo(const _FORCEIP_SETTING_INFO& info);
    // Writes the chosen setting into a record the caller has initialised.
    void GetDeviceInfo(_FORCEIP_SETTING_INFO& setting);
    void Release();

    void cOnOKClicked() override;
    // The button bar is built on the first show: OK takes its state then.
    void setVisible(bool visible) override;

    void updateStateLabel(unsigned int row, unsigned int state, const QString& tip);
    bool CheckIPReachable(unsigned int ip, unsigned int mask) const;
    static bool CheckIPGatewayReachable(unsigned int ip, unsigned int gateway, unsigned int mask);
    static bool CheckGateWay(QString text);
    // Whether a registered camera task reports the address.
    static bool IsOtherDeviceUsed(unsigned int ip);

    // For tests and screenshots: the controls and the worker.
    CustomRadioButton* staticOption() const { return m_pStaticRadio; }
    CustomRadioButton* dhcpOption() const { return m_pDhcpRadio; }
    CustomRadioButton* llaOption() const { return m_pLlaRadio; }
    CustomLineEdit* addressEdit() const { return m_pIpEdit; }
    CustomLineEdit* maskEdit() const { return m_pMaskEdit; }
    CustomLineEdit* gatewayEdit() const { return m_pGatewayEdit; }
    CustomPushButton* indicator(int row) const;
    CustomLabel* hintLabel() const { return m_pHintLabel; }
    VeskModifyIPThread* worker() const { return m_pWorker; }

public slots:
    void OnModifyIPThreadEnd();
    void OnSelectStaticIp();
    void OnSelectDHCP();
    void OnSelectLLA();
    void OnIpAddrChanged(const QString& text, bool bSelf = true);
    void OnSubnetMaskChanged(const QString& text, bool bSelf = true);
    void OnGatewayChanged(const QString& text, bool bSelf = true);

private:
    bool InitCtrls();
    bool InitSignals();
    bool InitLayout();
    QBoxLayout* createLayout(Qt::Orientation orientation);
    void DisconnectSlots();
    void EnabledIPAddr(bool on);
    void EnabledSubMask(bool on);
    void EnabledGateway(bool on);
    void EnabledStaticIPCtrls(bool on);
    void EnabledOKBtn(bool on);
    // OK follows a passed check only when the other two hold as well.
    void settleOK(bool passed);
    void hideIndicators();

    bool m_bAccessible;
    long m_lCameraId;
    CustomLabel* m_pHintLabel = nullptr;
    CustomRadioButton* m_pStaticRadio = nullptr;
    CustomRadioButton* m_pDhcpRadio = nullptr;
    CustomRadioButton* m_pLlaRadio = nullptr;
    CustomLabel* m_pIpLabel = nullptr;
    CustomLineEdit* m_pIpEdit = nullptr;
    CustomLabel* m_pMaskLabel = nullptr;
    CustomLineEdit* m_pMaskEdit = nullptr;
    CustomLabel* m_pGatewayLabel = nullptr;
    CustomLineEdit* m_pGatewayEdit = nullptr;
    CustomPushButton* m_pState[3] = { nullptr, nullptr, nullptr };
    bool m_bIpValid = false;
    bool m_bMaskValid = true;
    bool m_bGatewayValid = true;
    bool m_bOkEnabled = true;
    _FORCEIP_SETTING_INFO m_stOld;
    unsigned m_nSuggestedIp = 0;
    unsigned m_nSuggestedMask = 0;
    unsigned m_nSuggestedGateway = 0;
    // Owned; its thread has ended before it goes.
    VeskModifyIPThread* m_pWorker = nullptr;
};
