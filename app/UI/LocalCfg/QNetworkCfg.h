#pragma once

#include <skinkit/CustomWidget.h>

class CustomCheckBox;
class CustomLabel;
class CustomLineWidget;
class QHBoxLayout;
class QVBoxLayout;

// The Settings dialog's "Network" page: automatic packet size, dropping of
// frames with lost packets, and the central window's packet-loss notice
// (shown unless the user asked never to see it again in this run).
class QNetworkCfg : public CustomWidget {
    Q_OBJECT
public:
    explicit QNetworkCfg(QWidget* parent = nullptr);
    ~QNetworkCfg() override;

    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitEngLayout();
    bool InitChLayout();
    bool InitSignals();
    void Initialize();
    void SaveCfgInfo();
    void Release();

    CustomCheckBox* detectionSwitch() const { return m_pAutoCheckNetwork; }
    CustomCheckBox* dropFrameSwitch() const { return m_pAutoThrowFrame; }
    CustomCheckBox* promptSwitch() const { return m_pLostPacketPrompt; }

private:
    bool layOut(bool english);

    CustomLabel* m_pAutoCheckNetworkName = nullptr;
    CustomCheckBox* m_pAutoCheckNetwork = nullptr;
    CustomLabel* m_pAutoCheckNetworkTip = nullptr;
    CustomLabel* m_pAutoThrowFrameName = nullptr;
    CustomCheckBox* m_pAutoThrowFrame = nullptr;
    CustomLineWidget* m_pSeparator1 = nullptr;
    CustomLineWidget* m_pSeparator2 = nullptr;
    CustomLabel* m_pAutoThrowFrameTip = nullptr;
    CustomLabel* m_pLostPacketPromptName = nullptr;
    CustomCheckBox* m_pLostPacketPrompt = nullptr;
    CustomLabel* m_pLostPacketPromptTip = nullptr;
    QHBoxLayout* m_pRows[3] = {};
    QVBoxLayout* m_pLayout = nullptr;
};
