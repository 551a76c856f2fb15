#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include "skinkit/CustomCalendar.h"

class CustomLabel;
class CustomMainWindow;
class CustomPushButton;

// The date field's values, limits and pop-up.
class CustomCalendarPrivate : public QObject {
public:
    CustomCalendarPrivate(CustomCalendar::CalendarStyle style, CustomCalendar* owner);
    ~CustomCalendarPrivate() override;

    void initUI();
    void setLargeDate(const QDate& date);
    void setLittleDate(const QDate& date);
    void setLargeDateTime(const QDateTime& dateTime);
    void setLittleDateTime(const QDateTime& dateTime);
    QDate getLargeDate() const;
    QDate getLittleDate() const;
    QDateTime getLargeDateTime() const;
    QDateTime getLittleDateTime() const;
    void renderTexts();
    void onButtonClicked(CustomPushButton* clicked);

    bool isRangeStyle() const;
    bool isDateTimeStyle() const;

    QString m_strFormat = QStringLiteral("yyyy-MM-dd");
    QDate m_startDate;
    QDate m_endDate;
    QDate m_minDate;
    QDate m_maxDate;
    CustomCalendar::CalendarStyle m_style;
    CustomCalendar* m_pOwner = nullptr;
    CustomLabel* m_pArrowLabel = nullptr;
    CustomLabel* m_pLeadingLabel = nullptr;
    CustomPushButton* m_pStartBtn = nullptr;
    CustomPushButton* m_pEndBtn = nullptr;
    QDateTime m_startDateTime;
    QDateTime m_endDateTime;
    QDateTime m_minDateTime;
    QDateTime m_maxDateTime;

private:
    void runDatePopup(CustomMainWindow* popup, bool clickedStart);
    void runDateTimePopup(CustomMainWindow* popup, bool clickedStart);
    // Runs the open pop-up until it closes; false when the field went with it.
    bool runPopup();

    // What the edited end may take: the field's limits, narrowed by the
    // other end of a range.
    template <typename T>
    static void editLimits(
        bool clickedStart, const T& start, const T& end, const T& min, const T& max, T& low, T& high)
    {
        low = clickedStart ? min : (start.isValid() ? start : min);
        high = clickedStart ? (end.isValid() ? end : max) : max;
    }

    // Stores a value chosen in the pop-up within its limits, and tells so;
    // limits that leave no value store nothing.
    template <typename T>
    void storeChosen(T value, const T& low, const T& high, void (CustomCalendarPrivate::*store)(const T&))
    {
        if (!value.isValid() || (low.isValid() && high.isValid() && high < low))
            return;
        if (low.isValid() && value < low)
            value = low;
        if (high.isValid() && high < value)
            value = high;
        (this->*store)(value);
        emit m_pOwner->SigRangedChanged();
    }

    // The open pop-up, closed with the field.
    QPointer<CustomMainWindow> m_pPopup;
};
