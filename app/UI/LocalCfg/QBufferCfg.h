#pragma once

#include <skinkit/CustomWidget.h>

class CustomLabel;
class CustomSpinBox;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;

// The Settings dialog's "Buffer" page: how many image buffers the camera
// SDK streams into, and how many frames each camera's capture and recording
// queue holds.
class QBufferCfg : public CustomWidget {
    Q_OBJECT
public:
    explicit QBufferCfg(QWidget* parent = nullptr);
    ~QBufferCfg() override;

    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitEngLayout();
    bool InitChLayout();
    bool InitSignals();
    void Initialize();
    void SaveCfgInfo();
    void Release();

    CustomSpinBox* streamBuffers() const { return m_pSDKBufferSpin; }
    CustomSpinBox* saveBuffers() const { return m_pSaveBufferSpin; }

private:
    bool layOut(bool english);

    CustomLabel* m_pSDKBufferName = nullptr;
    CustomSpinBox* m_pSDKBufferSpin = nullptr;
    CustomLabel* m_pSDKBufferUnit = nullptr;
    CustomLabel* m_pSDKBufferTip = nullptr;
    QFrame* m_pSeparator = nullptr;
    CustomLabel* m_pSaveBufferName = nullptr;
    CustomSpinBox* m_pSaveBufferSpin = nullptr;
    CustomLabel* m_pSaveBufferUnit = nullptr;
    CustomLabel* m_pSaveBufferTip = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
    QHBoxLayout* m_pSDKRow = nullptr;
    QHBoxLayout* m_pSaveRow = nullptr;
};
