#pragma once

#include <TempRegionRowParam.h>

#include <QWidget>

class CustomCheckBox;
class CustomComboBox;
class CustomLabel;
class CustomLineEdit;
class CustomPushButton;
class QGridLayout;

// The alarm rule of one region slot on the alarm page: a title and a switch;
// while the switch is on, the watched value, the comparison, the reference
// temperature and the tolerance by which the temperature must come back
// before a raised alarm clears. Both numbers are forced into the ranges the
// camera reported when their editing ends.
class SingleAlarmItemWidget : public QWidget {
    Q_OBJECT
public:
    // Throws std::bad_alloc when a control cannot be made.
    SingleAlarmItemWidget(int nRow, ROIActionType oType, QWidget* parent = nullptr);
    ~SingleAlarmItemWidget() override;

    void UpdateWidgetText();
    // Shows the record's alarm rule and takes its ranges.
    void SetAlarmParam(TempRegionRowParam* pParam);
    // Writes the rule back; the record's ranges and other fields stay.
    void GetAlarmParam(TempRegionRowParam* pParam);

signals:
    void SigChangeHeight(int nRow, bool bVisible);

public slots:
    void OnCheckStateChanged(int nState);
    void OnEditingFinished();

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitSignals();
    bool InitLayout();
    void Release();

    int m_nRow;
    ROIActionType m_eActionType;
    float m_fReferenceMax = 10000.0f;
    float m_fReferenceMin = -273.0f;
    float m_fRecoveryMax = 5.0f;
    float m_fRecoveryMin = 1.0f;
    CustomLabel* m_pTitleLabel = nullptr;
    CustomCheckBox* m_pEnableCheckBox = nullptr;
    CustomLabel* m_pPointTempLabel = nullptr;
    CustomComboBox* m_pSourceComboBox = nullptr;
    CustomComboBox* m_pConditionComboBox = nullptr;
    CustomLineEdit* m_pReferenceLineEdit = nullptr;
    CustomLabel* m_pRecoveryLabel = nullptr;
    CustomPushButton* m_pRecoveryHelpButton = nullptr;
    CustomLineEdit* m_pRecoveryLineEdit = nullptr;
    QGridLayout* m_pGridLayout = nullptr;
};
