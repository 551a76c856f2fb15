/*
 * Runs a field that shows one date or date-time, or both ends of a range, as button texts and
 * edits them in a pop-up. CustomCalendar forwards to CustomCalendarPrivate, which holds values,
 * limits and buttons. A click goes through onButtonClicked to runDatePopup or runDateTimePopup;
 * these set up a picker within the limits, wait in runPopup and pass the choice to storeChosen.
 * The end button and end value also serve the single styles, where m_pStartBtn stays null. Dates
 * and date-times are stored separately, so callers must use the setters and getters that fit the
 * style.
 */
#include "skinkit/CustomCalendar.h"

#include <QHBoxLayout>

#include "CustomCalendarPrivate.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomMainWindow.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/PickDateTimeWidget.h"
#include "skinkit/QCustomCalendarWidget.h"

// ---- private part -----------------------------------------------------------------

CustomCalendarPrivate::CustomCalendarPrivate(CustomCalendar::CalendarStyle style, CustomCalendar* owner)
    : m_style(style)
    , m_pOwner(owner)
{
}

// A pop-up that is already gone leaves the QPointer null, and deleting null does nothing.
CustomCalendarPrivate::~CustomCalendarPrivate()
{
    // The pop-up's calls reach back into this object; it goes first.
    delete m_pPopup.data();
}

bool CustomCalendarPrivate::isRangeStyle() const
{
    return m_style == CustomCalendar::DateRange || m_style == CustomCalendar::DateTimeRange;
}

bool CustomCalendarPrivate::isDateTimeStyle() const
{
    return m_style == CustomCalendar::SingleDateTime || m_style == CustomCalendar::DateTimeRange;
}

// Gives the buttons and labels the field as parent, so they are deleted with it. A range is laid
// out as leading label, start button, arrow between two stretches, end button; in a single style
// the end button alone fills the row.
void CustomCalendarPrivate::initUI()
{
    const QString skinClass = QStringLiteral("CustomCalendar");
    m_pEndBtn = new CustomPushButton(m_pOwner, CustomPushButton::Default);
    m_pEndBtn->cSetParentClassName(skinClass);
    m_pEndBtn->cSetStyleSelector(QStringLiteral("Default"));
    // Passing this as context ends the connection with this object, so a later click cannot reach
    // a deleted one.
    connect(m_pEndBtn, &QPushButton::clicked, this, [this]() { onButtonClicked(m_pEndBtn); });

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    if (isRangeStyle()) {
        m_pArrowLabel = new CustomLabel(m_pOwner);
        m_pLeadingLabel = new CustomLabel(m_pOwner);
        m_pStartBtn = new CustomPushButton(m_pOwner, CustomPushButton::Default);
        m_pLeadingLabel->cSetParentClassName(skinClass);
        m_pLeadingLabel->cSetStyleSelector(QStringLiteral("Default"));
        m_pStartBtn->cSetParentClassName(skinClass);
        m_pStartBtn->cSetStyleSelector(QStringLiteral("Default"));
        connect(m_pStartBtn, &QPushButton::clicked, this, [this]() { onButtonClicked(m_pStartBtn); });
        m_pArrowLabel->cSetBackgroundImage(
            m_pOwner->cAttributeValue(QStringLiteral("ArrowsImage")), Custom::Normal);
        layout->addWidget(m_pLeadingLabel);
        layout->addSpacing(4);
        layout->addWidget(m_pStartBtn);
        layout->addStretch();
        layout->addWidget(m_pArrowLabel);
        layout->addStretch();
    } else {
        m_pEndBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    layout->addWidget(m_pEndBtn);
    m_pOwner->setLayout(layout);
}

// Stores and shows the value without checking it against the limits and without a signal;
// SigRangedChanged comes from storeChosen, after a choice in the pop-up. An invalid date shows as
// empty text.
void CustomCalendarPrivate::setLargeDate(const QDate& date)
{
    m_endDate = date;
    m_pEndBtn->setText(date.toString(m_strFormat));
}

void CustomCalendarPrivate::setLittleDate(const QDate& date)
{
    // A single-value field has no start, so the value goes to the end. getLittleDate redirects in
    // the same way, and the two must stay in step.
    if (!m_pStartBtn) {
        setLargeDate(date);
        return;
    }
    m_startDate = date;
    m_pStartBtn->setText(date.toString(m_strFormat));
}

void CustomCalendarPrivate::setLargeDateTime(const QDateTime& dateTime)
{
    m_endDateTime = dateTime;
    m_pEndBtn->setText(dateTime.toString(m_strFormat));
}

void CustomCalendarPrivate::setLittleDateTime(const QDateTime& dateTime)
{
    if (!m_pStartBtn) {
        setLargeDateTime(dateTime);
        return;
    }
    m_startDateTime = dateTime;
    m_pStartBtn->setText(dateTime.toString(m_strFormat));
}

QDate CustomCalendarPrivate::getLargeDate() const
{
    return m_endDate;
}

QDate CustomCalendarPrivate::getLittleDate() const
{
    return m_pStartBtn ? m_startDate : m_endDate;
}

QDateTime CustomCalendarPrivate::getLargeDateTime() const
{
    return m_endDateTime;
}

QDateTime CustomCalendarPrivate::getLittleDateTime() const
{
    return m_pStartBtn ? m_startDateTime : m_endDateTime;
}

// Writes the texts again from the stored values after a format change, so nothing is lost by
// switching formats. The default format has no time part: a date-time field shows just the day
// until cSetDateFormat gives it one.
void CustomCalendarPrivate::renderTexts()
{
    if (isDateTimeStyle()) {
        if (m_pStartBtn)
            m_pStartBtn->setText(m_startDateTime.toString(m_strFormat));
        m_pEndBtn->setText(m_endDateTime.toString(m_strFormat));
    } else {
        if (m_pStartBtn)
            m_pStartBtn->setText(m_startDate.toString(m_strFormat));
        m_pEndBtn->setText(m_endDate.toString(m_strFormat));
    }
}

void CustomCalendarPrivate::onButtonClicked(CustomPushButton* clicked)
{
    // One pop-up at a time; the pointer becomes null again when runPopup deletes the window.
    if (m_pPopup || !clicked)
        return;
    const bool clickedStart = clicked == m_pStartBtn;
    auto* popup = new CustomMainWindow(m_pOwner);
    m_pPopup = popup;
    popup->setAttribute(Qt::WA_TranslucentBackground);
    popup->cSetTitleVisible(false);
    popup->cSetBorderWidth(0, Custom::AllEdge, Custom::Normal);
    popup->cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_Background_White"), Custom::Normal);
    const QPoint at = clicked->mapToGlobal(QPoint(0, 0));
    // Lines up with the clicked button on the left but adds the whole field's height. With the
    // field's top at 100, a height of 32 and the button at 104, the pop-up starts at 136, 4 pixels
    // below the field.
    popup->move(at.x(), at.y() + m_pOwner->height());
    if (isDateTimeStyle())
        runDateTimePopup(popup, clickedStart);
    else
        runDatePopup(popup, clickedStart);
}

// The field, and this object with it, may be deleted while the pop-up is open. The check therefore
// uses a local pointer, and after a false result neither this function nor its caller may touch a
// member.
bool CustomCalendarPrivate::runPopup()
{
    QPointer<CustomCalendar> owner(m_pOwner);
    m_pPopup->cPopup();
    if (!owner)
        return false;
    // Besides clearing m_pPopup for the next click, this ends the connections made with the pop-up
    // as context, whose lambdas refer to the caller's local variable.
    delete m_pPopup.data();
    return true;
}

void CustomCalendarPrivate::runDatePopup(CustomMainWindow* popup, bool clickedStart)
{
    QDate low;
    QDate high;
    // With limits from the 1st to the 31st and a range from the 10th to the 20th, editing the
    // start allows the 1st to the 20th, and editing the end the 10th to the 31st. In a single
    // style the start is never valid, so the field's own limits apply.
    editLimits(clickedStart, m_startDate, m_endDate, m_minDate, m_maxDate, low, high);

    auto* calendar = new QCustomCalendarWidget(popup);
    popup->cSetCentralWidget(calendar);
    const QDate value = clickedStart ? m_startDate : m_endDate;
    if (value.isValid())
        calendar->SetSelectedDate(value);
    if (low.isValid())
        calendar->SetMinDate(low);
    if (high.isValid())
        calendar->SetMaxDate(high);
    // Open on a month the limits allow, not on an edited value or today
    // outside them.
    calendar->UpdateSelectedDateByNewDate(calendar->GetSelectedDate());
    calendar->UpdateDisplayContent();

    // Stays invalid when the pop-up closes without a click on a day; storeChosen then stores
    // nothing and sends no signal.
    QDate chosen;
    QObject::connect(
        calendar, &QCustomCalendarWidget::SigDayClicked, popup, [&chosen, popup](const QDate& date) {
            chosen = date;
            popup->close();
        });
    // The chosen setter both stores the value and updates its button. Low and high go along
    // because storeChosen clamps once more: the 25th against a high of the 20th is stored as the
    // 20th.
    if (runPopup())
        storeChosen(chosen, low, high,
            clickedStart ? &CustomCalendarPrivate::setLittleDate : &CustomCalendarPrivate::setLargeDate);
}

void CustomCalendarPrivate::runDateTimePopup(CustomMainWindow* popup, bool clickedStart)
{
    QDateTime low;
    QDateTime high;
    editLimits(clickedStart, m_startDateTime, m_endDateTime, m_minDateTime, m_maxDateTime, low, high);

    auto* picker = new PickDateTimeWidget(popup);
    popup->cSetCentralWidget(picker);
    QCustomCalendarWidget* calendar = picker->GetCalendar();
    PickTimeWidget* times = picker->GetPickTimeWidget();
    const QDateTime value = clickedStart ? m_startDateTime : m_endDateTime;
    if (value.isValid()) {
        calendar->SetSelectedDate(value.date());
        times->SetSelectTime(value.time());
    }
    calendar->SetEndDateSign(m_style == CustomCalendar::DateTimeRange && !clickedStart);
    // The calendar limits whole days, so the time range has to follow the selected day. With low
    // at 08:30 on the 10th and high at 17:00 on the 12th, the 10th allows 08:30 to 23:59:59, the
    // 11th the whole day and the 12th 00:00:00 to 17:00.
    const auto limitTimes = [calendar, times, low, high]() {
        const QDate day = calendar->GetSelectedDate();
        QTime from(0, 0, 0);
        QTime to(23, 59, 59);
        if (low.isValid() && low.date() == day)
            from = low.time();
        if (high.isValid() && high.date() == day)
            to = high.time();
        times->SetRangeTime(from, to);
    };
    QObject::connect(calendar, &QCustomCalendarWidget::SigSelectedChanged, popup, limitTimes);
    if (low.isValid())
        calendar->SetMinDate(low.date());
    if (high.isValid())
        calendar->SetMaxDate(high.date());
    if (m_style == CustomCalendar::DateTimeRange) {
        if (m_startDateTime.isValid())
            calendar->SetStartDate(m_startDateTime.date());
        if (m_endDateTime.isValid())
            calendar->SetEndDate(m_endDateTime.date());
    }
    // Open within the limits, so that "OK" at once stores an allowed value.
    calendar->UpdateSelectedDateByNewDate(calendar->GetSelectedDate());
    calendar->UpdateDisplayContent();
    // Sets the range for the opening day directly, without relying on a selection signal having
    // been sent during the setup.
    limitTimes();

    QDateTime chosen;
    QObject::connect(
        picker, &PickDateTimeWidget::SigSelectTime, popup, [&chosen, calendar, popup](const QTime& time) {
            // The signal carries only the time, so the day is read from the calendar at that
            // moment.
            chosen = QDateTime(calendar->GetSelectedDate(), time);
            popup->close();
        });
    if (runPopup())
        storeChosen(chosen, low, high,
            clickedStart ? &CustomCalendarPrivate::setLittleDateTime
                         : &CustomCalendarPrivate::setLargeDateTime);
}

// ---- field ------------------------------------------------------------------------

CustomCalendar::CustomCalendar(CalendarStyle style, QWidget* parent)
    : CustomWidget(parent)
    , d(new CustomCalendarPrivate(style, this))
{
    cSetClassName(QLatin1String(metaObject()->className()));
    d->initUI();
}

// The private object has no Qt parent and must be deleted here. This happens while the buttons
// still exist, since QWidget's destructor deletes the children later.
CustomCalendar::~CustomCalendar()
{
    delete d;
    d = nullptr;
}

void CustomCalendar::cSetStartDate(const QDate& date)
{
    d->setLittleDate(date);
}

// Reads the text in the field's current format, so cSetDateFormat has to come first. Text that
// does not match gives an invalid date, which replaces the old value and empties the button; the
// other text overloads work the same way.
void CustomCalendar::cSetStartDate(const QString& text)
{
    d->setLittleDate(QDate::fromString(text, d->m_strFormat));
}

void CustomCalendar::cSetEndDate(const QDate& date)
{
    d->setLargeDate(date);
}

void CustomCalendar::cSetEndDate(const QString& text)
{
    d->setLargeDate(QDate::fromString(text, d->m_strFormat));
}

// A single value is kept as the end value, so on a range this changes the end and leaves the start
// alone.
void CustomCalendar::cSetDate(const QDate& date)
{
    cSetEndDate(date);
}

void CustomCalendar::cSetDate(const QString& text)
{
    cSetEndDate(text);
}

QDate CustomCalendar::cGetStartDate() const
{
    return d->getLittleDate();
}

QDate CustomCalendar::cGetEndDate() const
{
    return d->getLargeDate();
}

QDate CustomCalendar::cGetDate() const
{
    return cGetEndDate();
}

void CustomCalendar::cSetStartDateTime(const QDateTime& dateTime)
{
    d->setLittleDateTime(dateTime);
}

void CustomCalendar::cSetStartDateTime(const QString& text)
{
    d->setLittleDateTime(QDateTime::fromString(text, d->m_strFormat));
}

void CustomCalendar::cSetEndDateTime(const QDateTime& dateTime)
{
    d->setLargeDateTime(dateTime);
}

void CustomCalendar::cSetEndDateTime(const QString& text)
{
    d->setLargeDateTime(QDateTime::fromString(text, d->m_strFormat));
}

void CustomCalendar::cSetDateTime(const QDateTime& dateTime)
{
    cSetEndDateTime(dateTime);
}

void CustomCalendar::cSetDateTime(const QString& text)
{
    cSetEndDateTime(text);
}

QDateTime CustomCalendar::cGetStartDateTime() const
{
    return d->getLittleDateTime();
}

QDateTime CustomCalendar::cGetEndDateTime() const
{
    return d->getLargeDateTime();
}

QDateTime CustomCalendar::cGetDateTime() const
{
    return cGetEndDateTime();
}

// Takes effect when the next pop-up opens; a value already stored is not adjusted. An invalid date
// leaves its side without a limit. Date-time styles read the separate pair set by
// cSetDateTimeSelectRange.
void CustomCalendar::cSetDateSelectRange(const QDate& minimum, const QDate& maximum)
{
    d->m_minDate = minimum;
    d->m_maxDate = maximum;
}

void CustomCalendar::cSetDateTimeSelectRange(const QDateTime& minimum, const QDateTime& maximum)
{
    d->m_minDateTime = minimum;
    d->m_maxDateTime = maximum;
}

void CustomCalendar::cSetDateFormat(const QString& format)
{
    d->m_strFormat = format;
    d->renderTexts();
}

QString CustomCalendar::cGetDateFormat() const
{
    return d->m_strFormat;
}

QSize CustomCalendar::sizeHint() const
{
    // Just the plain single date gets the narrow size; a single date-time is as wide as a range.
    return d->m_style == SingleDate ? QSize(124, 32) : QSize(274, 32);
}
