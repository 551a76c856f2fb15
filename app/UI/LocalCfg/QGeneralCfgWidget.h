/*
 * Declares a settings page that fills its controls from the stored settings when constructed and
 * writes them back only when SaveCfgInfo is called.
 */
#pragma once

#include <skinkit/CustomWidget.h>

#include <QButtonGroup>

class CustomCheckBox;
class CustomComboBox;
class CustomLabel;
class CustomLineEdit;
class CustomLineWidget;
class CustomPushButton;
class CustomRadioButton;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

// The Settings dialog's "General" page: the feature views' user level, the
// camera list's auto-refresh, the answer mode of GigE discovery, the Bayer
// interpolation, and the temperature screening's region colours and log.
class QGeneralCfgWidget : public CustomWidget {
    Q_OBJECT
public:
    // Throws std::bad_alloc when a control or the layout cannot be made, so a page that exists is
    // complete.
    explicit QGeneralCfgWidget(QWidget* parent = nullptr);
    ~QGeneralCfgWidget() override;

    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitEngLayout();
    bool InitChLayout();
    bool InitSignals();
    // Reads the settings into the controls, replacing what they show.
    void Initialize();
    // Asked by the dialog before SaveCfgInfo; false would stop OK before the pages save.
    bool check();
    // Changes the settings in memory only; the caller writes them to disk.
    void SaveCfgInfo();
    void Release();

    CustomRadioButton* beginnerButton() const { return m_pBeginner; }
    CustomRadioButton* guruButton() const { return m_pGuru; }
    CustomCheckBox* autoRefreshSwitch() const { return m_pAutoRefresh; }
    CustomRadioButton* unicastButton() const { return m_pUnicast; }
    CustomRadioButton* broadcastButton() const { return m_pBroadcast; }
    // Item data holds the stored value, which is not the row number.
    CustomComboBox* bayerBox() const { return m_pBayer; }
    // 0 normal region, 1 and 2 the alarm regions.
    CustomPushButton* colourButton(int i) const { return i >= 0 && i < 3 ? m_pColour[i] : nullptr; }
    CustomCheckBox* logSwitch() const { return m_pOutputLog; }

public slots:
    // Expects to be reached through a colour button's clicked signal.
    void ChangeColor();

private:
    bool layOut(bool english);
    // Keeps the text as the value to save and paints it if it names a colour.
    void showColour(CustomPushButton* button, const QString& colour);

    // Held by value, so each group exists before the constructor body sets it up.
    QButtonGroup m_userLevelGroup;
    QButtonGroup m_ackModeGroup;
    CustomLabel* m_pUserLevelTitle = nullptr;
    CustomLineWidget* m_pSeparator1 = nullptr;
    CustomRadioButton* m_pBeginner = nullptr;
    CustomRadioButton* m_pGuru = nullptr;
    CustomLabel* m_pAppTitle = nullptr;
    CustomLabel* m_pAutoRefreshName = nullptr;
    CustomCheckBox* m_pAutoRefresh = nullptr;
    CustomLabel* m_pAckModeName = nullptr;
    CustomRadioButton* m_pUnicast = nullptr;
    CustomRadioButton* m_pBroadcast = nullptr;
    CustomLabel* m_pBayerName = nullptr;
    CustomComboBox* m_pBayer = nullptr;
    CustomLineWidget* m_pSeparator2 = nullptr;
    CustomLabel* m_pTempTitle = nullptr;
    // This label and m_pFontColour stay hidden; the edit only carries the stored text through.
    CustomLabel* m_pFontColourName = nullptr;
    CustomLabel* m_pColourName[3] = {};
    CustomLabel* m_pOutputLogName = nullptr;
    CustomLineEdit* m_pFontColour = nullptr;
    // Same index as m_pColourName; each button's user data holds its colour text.
    CustomPushButton* m_pColour[3] = {};
    CustomCheckBox* m_pOutputLog = nullptr;
    // Owns the nested rows but not the controls placed in them.
    QVBoxLayout* m_pLayout = nullptr;
};
