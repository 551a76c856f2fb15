#pragma once

#include <DisplayWindowParam.h>

#include <QVector>
#include <QWidget>

class CustomCheckBox;
class CustomComboBox;
class CustomLabel;
class CustomPushButton;
class QScrollArea;
class TempWindowWidget;

// The screening tool's display tab, in a scroll area: "Basic Display" (the
// temperature bar switch and where measurements are overlaid: none, camera
// or client) and "Temperature Window" (the five display windows), each
// section collapsible. Every window offers exactly the region slots the tool
// marks as in use, sorted by slot number.
class DisplayFeature : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWindows = 5;

    // Throws std::bad_alloc when a control cannot be made.
    explicit DisplayFeature(QWidget* parent = nullptr);
    ~DisplayFeature() override;

    void UpdateWidgetText();
    // Both take an array of kWindows records; null is ignored.
    void SetDisplayWindowParam(DisplayWindowParam* pParam);
    void GetDisplayWindowParam(DisplayWindowParam* pParam);
    void SetOtherParam(bool bTempBar, int nOverlap);
    void GetOtherParam(bool& bTempBar, int& nOverlap);
    // Marks a slot as offered or not; the windows change on UpdateROIOption.
    void SetROIChooseEnable(int nRow, bool bEnable);
    void UpdateROIOption();

    const QVector<int>& regionsOffered() const { return m_vecROI; }
    TempWindowWidget* window(int n) const { return m_vecWindows.value(n, nullptr); }

public slots:
    void OnExpandClicked();

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitSignals();
    bool InitLayout();
    void Release();

    QVector<int> m_vecROI;
    CustomLabel* m_pBasicTitleLabel = nullptr;
    CustomPushButton* m_pBasicExpandButton = nullptr;
    CustomLabel* m_pTempBarLabel = nullptr;
    CustomCheckBox* m_pTempBarCheckBox = nullptr;
    CustomLabel* m_pOverlapLabel = nullptr;
    CustomComboBox* m_pOverlapComboBox = nullptr;
    QWidget* m_pBasicWidget = nullptr;
    CustomLabel* m_pWindowTitleLabel = nullptr;
    CustomPushButton* m_pWindowExpandButton = nullptr;
    QVector<TempWindowWidget*> m_vecWindows;
    QWidget* m_pWindowWidget = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
};
