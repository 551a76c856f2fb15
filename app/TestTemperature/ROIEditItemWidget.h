#pragma once

#include <TempRegionRowParam.h>

#include <QWidget>

class CustomCheckBox;
class CustomLabel;
class CustomLineWidget;
class CustomPushButton;

// One row of the screening tool's region list: the slot's kind icon and
// title, the draw and delete buttons (shown only while the row is selected)
// and the switches for the temperatures the camera overlays for the region.
// A press on any of its controls also selects the row in the list below it.
class ROIEditItemWidget : public QWidget {
    Q_OBJECT
public:
    // Throws std::bad_alloc when a control cannot be made.
    ROIEditItemWidget(int nRow, ROIActionType oType, QWidget* parent = nullptr);
    ~ROIEditItemWidget() override;

    void UpdateWidgetText();
    void SetTitleContent();

    CustomPushButton* GetEditBtn() { return m_pEditBtn; }
    void SetBtnVisible(bool bVisible);
    void SetTempCheckState(bool bMax, bool bMin, bool bAvg);
    void GetTempCheckState(bool& bMax, bool& bMin, bool& bAvg);

    int row() const { return m_nRow; }
    ROIActionType actionType() const { return m_eActionType; }

signals:
    void SigEditROI(ROIActionType oType, int nRow);
    void SigDeleteROI(ROIActionType oType, int nRow);

public slots:
    void OnBtnClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitSignals();
    bool InitLayout();
    void Release();

    int m_nRow;
    ROIActionType m_eActionType;
    CustomLabel* m_pIconLabel = nullptr;
    CustomLabel* m_pTitleLabel = nullptr;
    CustomPushButton* m_pEditBtn = nullptr;
    CustomPushButton* m_pDeleteBtn = nullptr;
    CustomLineWidget* m_pSeparatorLine = nullptr;
    CustomCheckBox* m_pMaxCheckBox = nullptr;
    CustomCheckBox* m_pMinCheckBox = nullptr;
    CustomCheckBox* m_pAvgCheckBox = nullptr;
};
