#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "skinkit/CustomWidget.h"
#include "skinkit/SkinkitExport.h"

class CustomCalendarPrivate;

// A compact field showing one date, a date range, one date-time or a
// date-time range as push-button texts. A click on a button opens a pop-up
// under the field: the month calendar for the date styles, the date-time
// picker for the others. Values are shown and parsed with one format; a
// null value shows an empty button and means "not set", for values and
// limits alike. The limits, and in a range the other end, restrict what the
// pop-up offers and what it stores; the setters store as given.
//
// In the date styles a click on an enabled day chooses it and closes the
// pop-up; month and year navigation only change the month shown. In the
// date-time styles "OK" chooses the day and time shown. Closing the pop-up
// otherwise changes nothing. The click blocks in the pop-up's own event
// loop until the pop-up closes. GUI thread only.
class SKINKIT_EXPORT CustomCalendar : public CustomWidget {
    Q_OBJECT
public:
    enum CalendarStyle { SingleDate = 0, DateRange = 1, SingleDateTime = 2, DateTimeRange = 3 };
    Q_ENUM(CalendarStyle)

    explicit CustomCalendar(CalendarStyle style, QWidget* parent = nullptr);
    ~CustomCalendar() override;

    // In the single styles the start is the one value.
    void cSetStartDate(const QDate& date);
    void cSetStartDate(const QString& text);
    void cSetEndDate(const QDate& date);
    void cSetEndDate(const QString& text);
    void cSetDate(const QDate& date);
    void cSetDate(const QString& text);
    QDate cGetStartDate() const;
    QDate cGetEndDate() const;
    QDate cGetDate() const;

    void cSetStartDateTime(const QDateTime& dateTime);
    void cSetStartDateTime(const QString& text);
    void cSetEndDateTime(const QDateTime& dateTime);
    void cSetEndDateTime(const QString& text);
    void cSetDateTime(const QDateTime& dateTime);
    void cSetDateTime(const QString& text);
    QDateTime cGetStartDateTime() const;
    QDateTime cGetEndDateTime() const;
    QDateTime cGetDateTime() const;

    void cSetDateSelectRange(const QDate& minimum, const QDate& maximum);
    void cSetDateTimeSelectRange(const QDateTime& minimum, const QDateTime& maximum);
    void cSetDateFormat(const QString& format);
    QString cGetDateFormat() const;

    QSize sizeHint() const override;

signals:
    // A value chosen in the pop-up has been stored.
    void SigRangedChanged();

private:
    CustomCalendarPrivate* d;
};
