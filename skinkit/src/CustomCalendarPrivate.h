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
    // Both return whether the owner still exists.
    bool runDatePopup(CustomMainWindow* popup, bool clickedStart);
    bool runDateTimePopup(CustomMainWindow* popup, bool clickedStart);

    // The open pop-up, closed with the field.
    QPointer<CustomMainWindow> m_pPopup;
};
