#pragma once

#include <QDate>
#include <QWidget>
#include <vector>

#include "skinkit/SkinkitExport.h"

class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class CustomLabel;
class CustomPushButton;

// First weekday of each row of the month grid, numbered as QDate::dayOfWeek.
enum _Q_CUSTOM_CALENDAR_WEEK_ {
    Q_CUSTOM_CALENDAR_MONDAY = 1,
    Q_CUSTOM_CALENDAR_TUESDAY = 2,
    Q_CUSTOM_CALENDAR_WEDNESDAY = 3,
    Q_CUSTOM_CALENDAR_THURSDAY = 4,
    Q_CUSTOM_CALENDAR_FRIDAY = 5,
    Q_CUSTOM_CALENDAR_SATURDAY = 6,
    Q_CUSTOM_CALENDAR_SUNDAY = 7,
};

// A month calendar: year and month navigation, weekday names and 6 weeks of
// 7 days. It keeps one selected date (the month shown is always its month),
// optional minimum and maximum dates, and an optional marked range drawn
// while the user chooses the end of a range. A null date means "not set".
// The year and month buttons open a selector laid exactly over the parent
// given at construction, in a nested event loop. GUI thread only.
class SKINKIT_EXPORT QCustomCalendarWidget : public QWidget {
    Q_OBJECT
public:
    // Throws std::bad_alloc when the calendar cannot be built.
    explicit QCustomCalendarWidget(QWidget* parent);
    ~QCustomCalendarWidget() override;

    // These store and redraw; they neither clamp nor signal.
    void SetSelectedDate(const QDate& date);
    void SetMinDate(const QDate& date);
    void SetMaxDate(const QDate& date);
    void SetStartDate(const QDate& date);
    void SetEndDate(const QDate& date);
    QDate GetSelectedDate() const;
    void SetEndDateSign(bool sign);
    void SetStartWeek(_Q_CUSTOM_CALENDAR_WEEK_ week);

    // The grid of the selected date's month: the first date shown, the last
    // and the first day of the month and the number of days of the previous
    // month shown before the 1st (1 to 7).
    bool GetCurrentDateInfo(QDate& firstShown, QDate& lastOfMonth, QDate& firstOfMonth, int* leadingDays);
    // Moves the selection to the candidate as far as the limits and the
    // marked range allow; no redraw, no signal.
    void UpdateSelectedDateByNewDate(const QDate& candidate);
    void UpdateDisplayContent();
    int GetMousePosInDateIndex(const QPoint& point) const;

signals:
    // Every change of the selection, navigation included.
    void SigSelectedChanged();
    // A click on an enabled day of the shown month, after the selection
    // moved to it; navigation never sends it.
    void SigDayClicked(const QDate& date);

public slots:
    void OnBtnClicked(int nIndex);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool Init();
    void showSelector(int type);
    bool isRefused(const QDate& date, const QDate& firstOfMonth, const QDate& lastOfMonth) const;

    CustomPushButton* m_pPrevYearBtn = nullptr;
    CustomPushButton* m_pPrevMonthBtn = nullptr;
    CustomPushButton* m_pYearBtn = nullptr;
    CustomPushButton* m_pMonthBtn = nullptr;
    CustomPushButton* m_pNextMonthBtn = nullptr;
    CustomPushButton* m_pNextYearBtn = nullptr;
    QHBoxLayout* m_pHeaderLayout = nullptr;
    QWidget* m_pHeaderWidget = nullptr;
    std::vector<CustomLabel*> m_weekLabels;
    QHBoxLayout* m_pWeekLayout = nullptr;
    QWidget* m_pWeekWidget = nullptr;
    std::vector<CustomPushButton*> m_dayCells;
    QGridLayout* m_pGridLayout = nullptr;
    QWidget* m_pGridWidget = nullptr;
    QVBoxLayout* m_pBodyLayout = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    QButtonGroup* m_pButtonGroup = nullptr;
    _Q_CUSTOM_CALENDAR_WEEK_ m_startWeek = Q_CUSTOM_CALENDAR_SUNDAY;
    QDate m_minDate;
    QDate m_maxDate;
    QDate m_startDate;
    QDate m_endDate;
    QDate m_selectedDate;
    bool m_bEndDateSign = false;
    QWidget* m_pParent = nullptr;
};
