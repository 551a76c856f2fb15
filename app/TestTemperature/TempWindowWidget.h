#pragma once

#include <DisplayWindowParam.h>

#include <skinkit/CustomWidget.h>

#include <QVector>

class CustomCheckBox;
class CustomComboBox;
class CustomLabel;

// One of the display page's five temperature windows: a switch, the region
// whose statistic it shows (from the regions in use) and the statistic.
// Windows 0 to 3 show a value ("1.Value" to "4.Value"); window 4 feeds the
// temperature curve ("5.Curve") and has a taller panel. Off, the window
// shrinks to its title row.
class TempWindowWidget : public CustomWidget {
    Q_OBJECT
public:
    // Throws std::bad_alloc when a control cannot be made.
    explicit TempWindowWidget(int nRow, QWidget* parent = nullptr);
    ~TempWindowWidget() override;

    void UpdateWidgetText();
    // Offers the slots of the list, which it sorts in place; the window
    // keeps its region while it is still offered.
    void UpdateROIOption(QVector<int>& vecROI);
    void SetAlarmParam(DisplayWindowParam* pParam);
    // With no region offered the window is written disabled on region 0.
    void GetAlarmParam(DisplayWindowParam* pParam);

public slots:
    void OnCheckStateChanged(int nState);

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitSignals();
    bool InitLayout();
    void Release();
    QSize expandedSize() const;

    int m_nRow;
    CustomLabel* m_pTitleLabel = nullptr;
    CustomCheckBox* m_pEnableCheckBox = nullptr;
    QWidget* m_pBodyWidget = nullptr;
    CustomComboBox* m_pRegionComboBox = nullptr;
    CustomComboBox* m_pSourceComboBox = nullptr;
    CustomLabel* m_pExampleLabel = nullptr;
};
