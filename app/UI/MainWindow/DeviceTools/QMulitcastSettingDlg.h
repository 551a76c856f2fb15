#pragma once

#include "IVeskDeviceList.h"

#include <skinkit/CustomMainWindow.h>

#include <QString>

class CustomCheckBox;
class CustomComboBox;
class CustomLabel;
class CustomLineEdit;
class QHBoxLayout;
class QVBoxLayout;

// "Multicast Setting": the role, switch, group address and port of one GigE
// camera's multicast setting. The opener builds it on its stack, calls
// InitWidget (Release when that fails), SetMulitcastInfo, exec and, only
// when exec gives 1, GetMulitcastInfo. A data receiver keeps its role; an
// open camera keeps its role and only switches multicast on or off. GUI
// thread only.
class QMulitcastSettingDlg : public CustomMainWindow {
    Q_OBJECT
public:
    explicit QMulitcastSettingDlg(QWidget* parent = nullptr);
    ~QMulitcastSettingDlg() override;

    bool InitWidget();
    void SetMulitcastInfo(bool cameraOpen, const _STRUCT_MULTICAST_& setting);
    void GetMulitcastInfo(_STRUCT_MULTICAST_& setting);
    // What InitWidget made that its layouts do not own yet, after a failed
    // build; every control pointer is null afterwards.
    void Release();

    // An IPv4 multicast group in dotted decimal (224.0.0.0 to 239.255.255.255).
    static bool CheckIPAddress(QString text);
    static bool CheckIPport(QString text);
    // Empty, or ASCII decimal digits only.
    static bool CheckIsNumber(QString text);

    void cOnOKClicked() override;
    void RefreshWidgetInfo();
    // Shown, the window grows when the rows and hints shown need more room
    // than its height gives them.
    void setVisible(bool visible) override;

    // The texts naming the allowed port range.
    static QString portHintText();
    static QString portErrorText();

    // Tests only: the build step InitWidget fails at (0: none). Steps 1
    // controls, 2 to 7 the rows, 8 the main layout, 9 the connections.
    static void setFailingStep(int step);

    // For tests and screenshots.
    CustomLabel* roleLabel() const { return m_pRoleLabel; }
    CustomComboBox* roleBox() const { return m_pRoleBox; }
    CustomCheckBox* enableSwitch() const { return m_pEnableSwitch; }
    CustomLabel* enableLabel() const { return m_pEnableLabel; }
    CustomLabel* addressLabel() const { return m_pAddressLabel; }
    CustomLineEdit* addressEdit() const { return m_pAddressEdit; }
    CustomLabel* addressHint() const { return m_pAddressHint; }
    CustomLabel* portLabel() const { return m_pPortLabel; }
    CustomLineEdit* portEdit() const { return m_pPortEdit; }
    CustomLabel* portHint() const { return m_pPortHint; }
    QVBoxLayout* mainLayout() const { return m_pMainLayout; }

public slots:
    void OnCheckEnabled(int state);
    void onFinishededit();

protected:
    void changeEvent(QEvent* event) override;

private:
    bool InitCtrls();
    bool InitLayout();
    bool InitSignals();
    void showAddressAndPort(bool shown);
    void fitHeight();

    CustomLabel* m_pRoleLabel = nullptr;
    CustomComboBox* m_pRoleBox = nullptr;
    CustomLabel* m_pEnableLabel = nullptr;
    CustomCheckBox* m_pEnableSwitch = nullptr;
    CustomLabel* m_pAddressLabel = nullptr;
    CustomLineEdit* m_pAddressEdit = nullptr;
    CustomLabel* m_pAddressHint = nullptr;
    CustomLabel* m_pPortLabel = nullptr;
    CustomLineEdit* m_pPortEdit = nullptr;
    CustomLabel* m_pPortHint = nullptr;
    // Rows 1 to 6; each is owned by m_pMainLayout once added to it, which is
    // owned by the central widget once installed there.
    QHBoxLayout* m_pRows[6] = { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };
    QVBoxLayout* m_pMainLayout = nullptr;
    QWidget* m_pCentral = nullptr;
    int m_nLabelWidth = 90;
    int m_nFieldWidth = 227;
    // What the title and button bars take of the height, known once shown.
    int m_nFrameHeight = -1;
};
