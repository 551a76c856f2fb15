#pragma once

#include <MultiAlarmRowParam.h>
#include <TempRegionRowParam.h>

#include <QPointer>
#include <QVector>
#include <QWidget>

class CustomLabel;
class CustomListWidget;
class CustomPushButton;
class MultiAlarmItemWidget;
class SingleAlarmItemWidget;

// The screening tool's alarm tab: one scrolling list with the collapsible
// sections "Single Region Alarm" (a row per region slot, listed only while
// the region is in use) and "Multi-Region Alarm" (four rules comparing two
// regions in use). The page keeps the slots in use in the order they came
// into use and offers them to the rules.
//
// List items: 0 the single header, 1 to 22 the rows of slots 0 to 21, 23
// the multi header, 24 to 27 the rules 0 to 3.
class AlarmFeature : public QWidget {
    Q_OBJECT
public:
    // Throws std::bad_alloc when a control cannot be made.
    explicit AlarmFeature(QWidget* parent = nullptr);
    ~AlarmFeature() override;

    void UpdateWidgetText();
    // Loads the region's rule and lists its row while the region is in use.
    void SetSingleAlarmParam(int nRow, TempRegionRowParam* pParam);
    void GetSingleAlarmParam(int nRow, TempRegionRowParam* pParam);
    void SetMultiAlarmParam(int nRow, MultiAlarmRowParam* pParam);
    void GetMultiAlarmParam(int nRow, MultiAlarmRowParam* pParam);
    // A region comes into (true) or goes out of (false) use.
    void SetSingleAlarmItemVisible(int nRow, bool bVisible);
    void UpdateMultiAlarmROIOption();
    // Switches the four rules off; single rows stay.
    void Reset();

    const QVector<int>& regionsInUse() const { return m_vecROI; }
    CustomListWidget* listWidget() const { return m_pListWidget; }

public slots:
    void OnExpandClicked();
    void OnSingleAlarmItemExpand(int nRow, bool bExpand);
    void OnMultiAlarmItemExpand(int nRow, bool bExpand);

protected:
    void customEvent(QEvent* event) override;

private:
    // The list's colours of the current skin.
    void ApplySkinColours();
    bool InitWidget();
    bool InitCtrl();
    bool InitSignals();
    bool InitLayout();
    bool InitAlarmListWidget();
    void Release();
    QWidget* sectionHeader(CustomLabel* title, CustomPushButton* button);

    CustomLabel* m_pSingleTitleLabel = nullptr;
    CustomPushButton* m_pSingleExpandButton = nullptr;
    CustomLabel* m_pMultiTitleLabel = nullptr;
    CustomPushButton* m_pMultiExpandButton = nullptr;
    CustomListWidget* m_pListWidget = nullptr;
    QVector<int> m_vecROI;
    // The rows as made, by slot and by rule: a save reads them all, and a
    // look-up through the list per row costs a persistent index each.
    QVector<QPointer<SingleAlarmItemWidget>> m_vecSingleRows;
    QVector<QPointer<MultiAlarmItemWidget>> m_vecRuleRows;
};
