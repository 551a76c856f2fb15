/*
 * Shows one month as a grid of day buttons below a header for stepping through or choosing the
 * year and month. The month shown is not stored but derived from m_selectedDate, and
 * UpdateDisplayContent redraws the cells from that date, the limits and the start and end dates.
 * Button clicks pass through one button group to OnBtnClicked, which tells them apart by id, while
 * the wheel steps months directly. Header steps, wheel steps and a chosen month are pulled into
 * the limits by UpdateSelectedDateByNewDate, whereas a click on a day outside them is refused.
 */
#include "skinkit/QCustomCalendarWidget.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <new>

#include "WheelDelta.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomLineWidget.h"
#include "skinkit/CustomMainWindow.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/QCustomSelectWidget.h"

namespace {

// Ids of the header buttons in m_pButtonGroup. They must stay clear of 0 to 41, which are the ids
// of the day cells.
enum ButtonId {
    PrevYearId = 101,
    PrevMonthId = 102,
    NextYearId = 103,
    NextMonthId = 104,
    YearId = 105,
    MonthId = 106,
};

// Six rows of seven. Up to 7 days are shown before the month, so a month of 31 days needs at most
// 38 cells.
constexpr int kDayCells = 42;

} // namespace

QCustomCalendarWidget::QCustomCalendarWidget(QWidget* parent)
    : QWidget(parent)
    , m_pParent(parent)
{
    // Init reports whether the click connection was made; without it the buttons would do nothing,
    // so construction fails.
    if (!Init())
        throw std::bad_alloc();
    UpdateDisplayContent();
}

QCustomCalendarWidget::~QCustomCalendarWidget() = default;

bool QCustomCalendarWidget::Init()
{
    auto arrow = [this](const QString& text) {
        auto* button = new CustomPushButton(text, this, CustomPushButton::Default);
        button->cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_Button_Background"), Custom::Normal);
        // The button's own text colour: grey text is unreadable on the
        // accent-coloured buttons of the light skin.
        button->cSetFontColor(QStringLiteral("DB_COLOR_Custom_Button_Font"), Custom::Normal);
        button->cSetFontSize(14, Custom::Normal);
        button->cSetFontFamily(QStringLiteral("HelveticaNeue-Medium"), Custom::Normal);
        return button;
    };
    m_pPrevYearBtn = arrow(QStringLiteral("<<"));
    m_pPrevMonthBtn = arrow(QStringLiteral("<"));
    m_pYearBtn = new CustomPushButton(this, CustomPushButton::Default);
    m_pMonthBtn = new CustomPushButton(this, CustomPushButton::Default);
    m_pNextMonthBtn = arrow(QStringLiteral(">"));
    m_pNextYearBtn = arrow(QStringLiteral(">>"));

    m_pHeaderWidget = new QWidget(this);
    m_pHeaderLayout = new QHBoxLayout(m_pHeaderWidget);
    m_pHeaderLayout->setContentsMargins(0, 0, 0, 0);
    m_pHeaderLayout->setSpacing(0);
    m_pHeaderLayout->addWidget(m_pPrevYearBtn);
    m_pHeaderLayout->addWidget(m_pPrevMonthBtn);
    m_pHeaderLayout->addStretch();
    m_pHeaderLayout->addWidget(m_pYearBtn);
    m_pHeaderLayout->addWidget(m_pMonthBtn);
    m_pHeaderLayout->addStretch();
    m_pHeaderLayout->addWidget(m_pNextMonthBtn);
    m_pHeaderLayout->addWidget(m_pNextYearBtn);

    m_pWeekWidget = new QWidget(this);
    m_pWeekLayout = new QHBoxLayout(m_pWeekWidget);
    m_pWeekLayout->setContentsMargins(0, 0, 0, 0);
    m_pWeekLayout->setSpacing(0);
    QStringList names = { tr("Mon"), tr("Tues"), tr("Wed"), tr("Thur"), tr("Fri"), tr("Sat"), tr("Sun") };
    // Turns the list until the first day of the week leads: a start of 1 leaves Mon in front,
    // while 7 turns it six times and brings Sun there.
    for (int i = 1; i < int(m_startWeek); ++i)
        names.append(names.takeFirst());
    for (const QString& name : qAsConst(names)) {
        auto* label = new CustomLabel(this);
        label->setText(name);
        label->setAlignment(Qt::AlignCenter);
        label->cSetFontSize(14, Custom::Normal);
        label->cSetFontColor(QStringLiteral("DB_COLOR_Custom_Font_LittleBlack"), Custom::Normal);
        label->cSetFontFamily(QStringLiteral("PingFangSC-Medium"), Custom::Normal);
        m_pWeekLayout->addWidget(label);
        m_weekLabels.push_back(label);
    }

    m_pGridWidget = new QWidget(this);
    m_pGridLayout = new QGridLayout(m_pGridWidget);
    m_pGridLayout->setContentsMargins(0, 0, 0, 0);
    m_pGridLayout->setSpacing(5);
    m_dayCells.reserve(kDayCells);
    for (int i = 0; i < kDayCells; ++i) {
        auto* cell = new CustomPushButton(this, CustomPushButton::Default);
        cell->cSetFontFamily(QStringLiteral("HelveticaNeue"), Custom::Normal);
        cell->cSetFontSize(14, Custom::Normal);
        // Filled row by row, so that the index follows the date order: cell 8 lies in row 1,
        // column 1.
        m_pGridLayout->addWidget(cell, i / 7, i % 7);
        m_dayCells.push_back(cell);
    }

    m_pBodyLayout = new QVBoxLayout;
    m_pBodyLayout->setContentsMargins(0, 0, 0, 0);
    m_pBodyLayout->setSpacing(0);
    m_pBodyLayout->addWidget(m_pWeekWidget);
    m_pBodyLayout->addSpacing(10);
    m_pBodyLayout->addWidget(m_pGridWidget);

    auto* line = new CustomLineWidget(this);
    line->setFixedHeight(1);
    line->cSetLineType(CustomLineWidget::Horizontal);
    line->cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_Line_Background"), Custom::Normal);

    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->addWidget(m_pHeaderWidget);
    m_pMainLayout->addSpacing(14);
    m_pMainLayout->addWidget(line);
    m_pMainLayout->addSpacing(16);
    m_pMainLayout->addLayout(m_pBodyLayout);

    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->addButton(m_pPrevYearBtn, PrevYearId);
    m_pButtonGroup->addButton(m_pPrevMonthBtn, PrevMonthId);
    m_pButtonGroup->addButton(m_pNextYearBtn, NextYearId);
    m_pButtonGroup->addButton(m_pNextMonthBtn, NextMonthId);
    m_pButtonGroup->addButton(m_pYearBtn, YearId);
    m_pButtonGroup->addButton(m_pMonthBtn, MonthId);
    // The id equals the cell index, which lets OnBtnClicked add it as days to the first date
    // shown.
    for (int i = 0; i < kDayCells; ++i)
        m_pButtonGroup->addButton(m_dayCells[std::size_t(i)], i);

    // The style sheet below selects by this name, which keeps its background from applying to the
    // child widgets.
    setObjectName(QStringLiteral("QCustomCalendarWidget"));
    // A plain widget paints a style-sheet background only when asked to.
    // No ";" after the rule: Qt warns that it cannot parse the sheet.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("#QCustomCalendarWidget{background: %1}")
            .arg(
                Custom::getDataBaseColor(QStringLiteral("Custom_PickDate_Background_White")).color().name()));

    // This form of connect is resolved at run time, so a signal or slot that cannot be found shows
    // up as a false result and not as a build error.
    return bool(connect(m_pButtonGroup, SIGNAL(idClicked(int)), this, SLOT(OnBtnClicked(int))));
}

// The date is stored without a check against the limits, and no signal is sent. An invalid date
// ends up as today, through GetCurrentDateInfo.
void QCustomCalendarWidget::SetSelectedDate(const QDate& date)
{
    m_selectedDate = date;
    UpdateDisplayContent();
}

void QCustomCalendarWidget::SetMinDate(const QDate& date)
{
    m_minDate = date;
    UpdateDisplayContent();
}

void QCustomCalendarWidget::SetMaxDate(const QDate& date)
{
    m_maxDate = date;
    UpdateDisplayContent();
}

void QCustomCalendarWidget::SetStartDate(const QDate& date)
{
    m_startDate = date;
    UpdateDisplayContent();
}

void QCustomCalendarWidget::SetEndDate(const QDate& date)
{
    m_endDate = date;
    UpdateDisplayContent();
}

QDate QCustomCalendarWidget::GetSelectedDate() const
{
    return m_selectedDate;
}

// Chooses which end of the range a day click moves. When true, the start date is the lower bound
// and clicks move the end date; when false, the end date is the upper bound and clicks move the
// start date.
void QCustomCalendarWidget::SetEndDateSign(bool sign)
{
    m_bEndDateSign = sign;
}

void QCustomCalendarWidget::SetStartWeek(_Q_CUSTOM_CALENDAR_WEEK_ week)
{
    m_startWeek = week;
}

// Derives the ends of the month and the date of the first cell from m_selectedDate. This is not a
// mere query: an invalid selection is replaced by today's date and keeps it. The result tells
// whether lastOfMonth became a valid date.
bool QCustomCalendarWidget::GetCurrentDateInfo(
    QDate& firstShown, QDate& lastOfMonth, QDate& firstOfMonth, int* leadingDays)
{
    if (!m_selectedDate.isValid())
        m_selectedDate = QDate::currentDate();
    firstOfMonth = m_selectedDate.addDays(1 - m_selectedDate.day());
    // Both numbers count Monday as 1. A month that begins on a Wednesday (3) has 2 leading days
    // when weeks start on Monday, and 3 - 7 + 7 = 3 when they start on Sunday. If it begins on the
    // first day of the week, a full row of 7 goes in front, so the grid shows at least one day of
    // the previous month.
    const int d = firstOfMonth.dayOfWeek() - int(m_startWeek);
    const int leading = d == 0 ? 7 : (d > 0 ? d : d + 7);
    if (leadingDays)
        *leadingDays = leading;
    firstShown = firstOfMonth.addDays(-leading);
    return lastOfMonth.setDate(firstOfMonth.year(), firstOfMonth.month(), firstOfMonth.daysInMonth());
}

bool QCustomCalendarWidget::isRefused(
    const QDate& date, const QDate& firstOfMonth, const QDate& lastOfMonth) const
{
    // Both limits are themselves allowed. The validity tests matter because an invalid QDate
    // compares as earlier than a valid one: without them, an unset maximum would refuse every day.
    return date < firstOfMonth || date > lastOfMonth || (m_minDate.isValid() && date < m_minDate)
        || (m_maxDate.isValid() && date > m_maxDate);
}

// Pulls a candidate into the limits, and the first limit it breaks decides: the maximum, then the
// start or end date depending on m_bEndDateSign, then the minimum. With the sign set and a start
// date of 10 May, a candidate of 5 May becomes 10 May.
void QCustomCalendarWidget::UpdateSelectedDateByNewDate(const QDate& candidate)
{
    if (m_maxDate.isValid() && candidate > m_maxDate)
        m_selectedDate = m_maxDate;
    else if (m_bEndDateSign && m_startDate.isValid() && candidate < m_startDate)
        m_selectedDate = m_startDate;
    else if (!m_bEndDateSign && m_endDate.isValid() && candidate > m_endDate)
        m_selectedDate = m_endDate;
    else if (m_minDate.isValid() && candidate < m_minDate)
        m_selectedDate = m_minDate;
    else
        m_selectedDate = candidate;
}

void QCustomCalendarWidget::UpdateDisplayContent()
{
    const QDate today = QDate::currentDate();
    QDate firstShown;
    QDate lastOfMonth;
    QDate firstOfMonth;
    // Must run before the cells are drawn, since it may replace an invalid m_selectedDate, with
    // which they are compared.
    GetCurrentDateInfo(firstShown, lastOfMonth, firstOfMonth, nullptr);
    const QString white = QStringLiteral("DB_COLOR_Custom_Calendar_Font_White");
    const QString marked = QStringLiteral("DB_COLOR_Custom_Calendar_Background");
    for (int i = 0; i < int(m_dayCells.size()); ++i) {
        CustomPushButton* cell = m_dayCells[std::size_t(i)];
        if (!cell)
            continue;
        const QDate date = firstShown.addDays(i);
        // Background and border are reset first, because the same button may still carry the marks
        // of the date it showed before.
        cell->cSetBackgroundColor(
            QStringLiteral("DB_COLOR_Custom_PickDate_Background_White"), Custom::Normal);
        cell->cSetBorderWidth(0, Custom::AllEdge, Custom::Normal);
        cell->setText(QString::number(date.day()));
        // A refused day skips the marks below, so even the selected date is not highlighted when
        // it lies outside the limits.
        if (isRefused(date, firstOfMonth, lastOfMonth)) {
            cell->cSetFontColor(QStringLiteral("DB_COLOR_Custom_PickDate_Font_Dis"), Custom::Normal);
            continue;
        }
        if (date == today) {
            cell->cSetBorderColor(
                QStringLiteral("DB_COLOR_Custom_Button_Font"), Custom::AllEdge, Custom::Normal);
            cell->cSetBorderWidth(1, Custom::AllEdge, Custom::Normal);
        }
        cell->cSetFontColor(QStringLiteral("DB_COLOR_Custom_Font_LittleBlack"), Custom::Normal);
        // The two ends take the marked colours, and the days strictly between them a background of
        // their own if both ends are set.
        if (m_bEndDateSign) {
            if (date == m_startDate || date == m_endDate) {
                cell->cSetFontColor(white, Custom::Normal);
                cell->cSetBackgroundColor(marked, Custom::Normal);
            } else if (m_startDate.isValid() && m_endDate.isValid() && m_startDate < date
                && date < m_endDate) {
                cell->cSetBackgroundColor(
                    QStringLiteral("DB_COLOR_Custom_Calendar_Background_Include"), Custom::Normal);
            }
        }
        // Comes last so that the selection overrides the colours of the range.
        if (date == m_selectedDate) {
            cell->cSetFontColor(white, Custom::Normal);
            cell->cSetBackgroundColor(marked, Custom::Normal);
        }
    }
    // The names are only tagged for translation here, as the array is built once; tr looks them up
    // on each redraw.
    static const char* const months[] = { QT_TR_NOOP("JAN"), QT_TR_NOOP("FEB"), QT_TR_NOOP("MAR"),
        QT_TR_NOOP("APR"), QT_TR_NOOP("MAY"), QT_TR_NOOP("JUN"), QT_TR_NOOP("JUL"), QT_TR_NOOP("AUG"),
        QT_TR_NOOP("SEP"), QT_TR_NOOP("OCT"), QT_TR_NOOP("NOV"), QT_TR_NOOP("DEC") };
    if (m_pYearBtn)
        m_pYearBtn->setText(tr("%1Year").arg(firstOfMonth.year()));
    // An invalid date has month 0, which would index before the array.
    if (m_pMonthBtn && firstOfMonth.month() >= 1 && firstOfMonth.month() <= 12)
        m_pMonthBtn->setText(tr(months[firstOfMonth.month() - 1]));
    update();
}

int QCustomCalendarWidget::GetMousePosInDateIndex(const QPoint& point) const
{
    for (int i = 0; i < int(m_dayCells.size()); ++i) {
        const CustomPushButton* cell = m_dayCells[std::size_t(i)];
        if (!cell)
            continue;
        // The cells are children of the grid widget, so their positions are mapped to the calendar
        // before the comparison. A point in the gap between two cells matches none and gives -1.
        const QRect geometry(cell->mapTo(this, QPoint(0, 0)), cell->size());
        if (geometry.contains(point))
            return i;
    }
    return -1;
}

void QCustomCalendarWidget::OnBtnClicked(int nIndex)
{
    // A receiver of the signals below may delete the calendar. The pointer then turns null, and
    // the method returns without touching members.
    QPointer<QCustomCalendarWidget> self(this);
    switch (nIndex) {
    case PrevYearId:
    case PrevMonthId:
    case NextYearId:
    case NextMonthId: {
        // QDate shortens the day where the target month lacks it: one month on from 31 January is
        // the last day of February.
        QDate candidate;
        if (nIndex == PrevYearId)
            candidate = m_selectedDate.addYears(-1);
        else if (nIndex == PrevMonthId)
            candidate = m_selectedDate.addMonths(-1);
        else if (nIndex == NextYearId)
            candidate = m_selectedDate.addYears(1);
        else
            candidate = m_selectedDate.addMonths(1);
        if (m_minDate.isValid() && candidate <= m_minDate) {
            UpdateDisplayContent();
            return;
        }
        UpdateSelectedDateByNewDate(candidate);
        emit SigSelectedChanged();
        if (!self)
            return;
        UpdateDisplayContent();
        return;
    }
    case YearId:
    case MonthId:
        showSelector(nIndex);
        return;
    default:
        break;
    }
    if (nIndex < 0 || nIndex >= kDayCells)
        return;
    QDate firstShown;
    QDate lastOfMonth;
    QDate firstOfMonth;
    int leading = 0;
    // Gives the same first date as the drawing did, so the index leads to the date on the button:
    // with 2 leading days, cell 5 is day 4 of the month.
    GetCurrentDateInfo(firstShown, lastOfMonth, firstOfMonth, &leading);
    const QDate date = firstShown.addDays(nIndex);
    if (nIndex < leading || isRefused(date, firstOfMonth, lastOfMonth))
        return;
    m_selectedDate = date;
    // Extends the range from the end that stays fixed. A click on the wrong side of that end
    // changes the selection but leaves the range as it was.
    if (m_bEndDateSign && m_startDate.isValid() && date >= m_startDate)
        m_endDate = date;
    else if (!m_bEndDateSign && m_endDate.isValid() && date <= m_endDate)
        m_startDate = date;
    emit SigSelectedChanged();
    if (!self)
        return;
    UpdateDisplayContent();
    // Nothing of this object is used after this signal, so no further test of self is needed.
    emit SigDayClicked(date);
}

// Opens a selector for years or months in a window laid over the parent's area. Choosing a year
// leads on to a second call for the month, made from within the first. SigSelectedChanged follows
// cPopup even if no date was chosen.
void QCustomCalendarWidget::showSelector(int type)
{
    const bool year = type == YearId;
    QPointer<QCustomCalendarWidget> self(this);
    QPointer<CustomMainWindow> popup(new CustomMainWindow(this));
    popup->setAttribute(Qt::WA_TranslucentBackground);
    popup->cSetTitleVisible(false);
    popup->cSetBorderWidth(0, Custom::AllEdge, Custom::Normal);
    popup->cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_PickDate_Background_White"), Custom::Normal);
    // Without a parent the selector covers the calendar itself.
    QWidget* area = m_pParent ? m_pParent : this;
    popup->move(area->mapToGlobal(QPoint(0, 0)));
    popup->setFixedSize(area->size());

    auto* selector = new QCustomSelectWidget(
        year ? QCustomSelectWidget::SelectYear : QCustomSelectWidget::SelectMonth, popup);
    selector->setData(m_selectedDate, m_minDate, m_maxDate);
    popup->cSetCentralWidget(selector);
    CustomMainWindow* window = popup.data();
    connect(selector, &QCustomSelectWidget::SigSelectDate, this, [this, window, year](const QDate& chosen) {
        if (!chosen.isValid())
            return;
        if (year) {
            // The first of the month is used to learn its length, so that the day can be cut to
            // fit: 29 February 2024 moved to 2023 becomes 28 February.
            const QDate first(chosen.year(), m_selectedDate.month(), 1);
            m_selectedDate = QDate(
                chosen.year(), m_selectedDate.month(), qMin(m_selectedDate.day(), first.daysInMonth()));
            window->close();
            OnBtnClicked(MonthId);
            return;
        }
        UpdateSelectedDateByNewDate(chosen);
        window->close();
        // The date is already within the limits at this point; the call serves to redraw the grid.
        SetSelectedDate(m_selectedDate);
    });
    popup->cPopup();
    // The window is a child of the calendar and goes with it, so it is deleted below only while
    // the calendar still exists.
    if (!self)
        return;
    delete popup.data();
    emit SigSelectedChanged();
    if (!self)
        return;
    UpdateDisplayContent();
}

void QCustomCalendarWidget::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event);
    if (!m_selectedDate.isValid())
        return;
    // A positive delta goes back in time, and less than a full notch gives no step.
    const int steps = wheelDelta(event) / 120;
    // Months are taken one at a time, each pulled into the limits. Because the day may be
    // shortened on the way, two steps on from 31 January end on 28 or 29 March and not on the
    // 31st.
    for (int i = 0; i < qAbs(steps); ++i)
        UpdateSelectedDateByNewDate(m_selectedDate.addMonths(steps < 0 ? 1 : -1));
    UpdateDisplayContent();
    emit SigSelectedChanged();
}

void QCustomCalendarWidget::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    GetMousePosInDateIndex(QPoint(qRound(event->localPos().x()), qRound(event->localPos().y())));
}
