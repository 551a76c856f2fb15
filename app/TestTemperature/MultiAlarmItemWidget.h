#pragma once

#include <MultiAlarmRowParam.h>

#include <QVector>
#include <QWidget>

class CustomCheckBox;
class CustomComboBox;
class CustomLabel;
class CustomLineEdit;
class QGridLayout;

// One of the four rules on the alarm page that compare two regions in use:
// a title (Rule0 to Rule3) and a switch; while the switch is on, the two
// regions, the value compared, the comparison and the reference, which is
// forced into the camera's range when its editing ends.
class MultiAlarmItemWidget : public QWidget {
    Q_OBJECT
public:
    // Throws std::bad_alloc when a control cannot be made.
    explicit MultiAlarmItemWidget(int nRow, QWidget* parent = nullptr);
    ~MultiAlarmItemWidget() override;

    void UpdateWidgetText();
    // Offers the region slots of the list, in its order, in both region
    // boxes; each box keeps its region while it is still offered.
    void UpdateROIOption(QVector<int>& vecROI);
    // Null only switches the rule off.
    void SetAlarmParam(MultiAlarmRowParam* pParam);
    // An empty region box gives region -1 (none).
    void GetAlarmParam(MultiAlarmRowParam* pParam);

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
    float m_fReferenceMax = 1000.0f;
    float m_fReferenceMin = -273.0f;
    CustomLabel* m_pTitleLabel = nullptr;
    CustomCheckBox* m_pEnableCheckBox = nullptr;
    CustomLabel* m_pRegionOneLabel = nullptr;
    CustomComboBox* m_pRegionOneComboBox = nullptr;
    CustomLabel* m_pRegionTwoLabel = nullptr;
    CustomComboBox* m_pRegionTwoComboBox = nullptr;
    CustomComboBox* m_pSourceComboBox = nullptr;
    CustomComboBox* m_pConditionComboBox = nullptr;
    CustomLineEdit* m_pReferenceLineEdit = nullptr;
    QGridLayout* m_pGridLayout = nullptr;
};
