// The time and date-time pickers, the month calendar, the year and month
// selector and the date field. Pop-ups run their own event loops; the tests
// act inside them from timers, and a watchdog closes any pop-up left open so
// that a failing test cannot hang the run.
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "CompositePrinters.h"
#include "SkinControlSkin.h"
#include "skinkit/CustomCalendar.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomMainWindow.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/PickDateTimeWidget.h"
#include "skinkit/QCustomCalendarWidget.h"
#include "skinkit/QCustomSelectWidget.h"

namespace {

// Drives the widgets with synthetic wheel and mouse events and button clicks, then checks values,
// signal counts and the colour names stored on child widgets. The helpers reach inner parts by
// type, text, layout position or button id, so the order in which a widget makes its children and
// the ids it gives them matter here. A pop-up test first arms a body with inPopup and then clicks
// the opening button; that click returns once the pop-up has closed, and the results are checked
// after it. The line below registers the skin environment during static initialisation, ahead of
// the first test, and GoogleTest takes ownership of it.
const auto* const g_skin = ::testing::AddGlobalTestEnvironment(new DefaultSkinEnvironment);

// The skin attributes are compared as these names, not as resolved colours. kDis doubles as the
// sign of a day, number or cell that is out of limits: enabledDays, offered and looks all decide
// by it.
const QString kDis = QStringLiteral("DB_COLOR_Custom_PickDate_Font_Dis");
const QString kFont = QStringLiteral("DB_COLOR_Custom_PickDate_Font");
const QString kWhite = QStringLiteral("DB_COLOR_Custom_Calendar_Font_White");
const QString kMarked = QStringLiteral("DB_COLOR_Custom_Calendar_Background");
const QString kInclude = QStringLiteral("DB_COLOR_Custom_Calendar_Background_Include");

QString fontColor(const CustomObject* o)
{
    return o->cAttributeValue(QStringLiteral("FontColor"));
}

QString background(const CustomObject* o)
{
    return o->cAttributeValue(QStringLiteral("BackgroundColor"));
}

// The left side stands for the whole border; the other three sides are not looked at.
int borderWidth(const CustomObject* o)
{
    return o->cBorderWidth(Custom::Left);
}

// A delta of 120 is one notch of a common wheel, and positive means turned away from the user. The
// delta goes in as the angle with an empty pixel delta. sendEvent delivers at once, so the caller
// can check the result on the next line.
void wheel(QWidget* widget, int delta)
{
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(local, QPointF(widget->mapToGlobal(local.toPoint())), QPoint(), QPoint(0, delta),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Follows Qt's rules for the two button arguments: a move names no causing button but lists the
// held ones, and a release no longer lists the button that went up. A move therefore claims that
// the left button is held even if no press was sent, which lets a test check that the widget keeps
// track of the press itself.
void mouse(QWidget* widget, QEvent::Type type, const QPoint& local)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(
        type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// ---- pickers ----------------------------------------------------------------------

QStringList rowTexts(ScrollLabel* roller)
{
    QStringList texts;
    for (int i = 0; i < roller->layout()->count(); ++i)
        texts << roller->layout()->itemAt(i)->widget()->findChild<CustomLabel*>()->text();
    return texts;
}

// The rows' font colours; "-" where the expectation leaves the colour open.
QStringList rowColours(ScrollLabel* roller, const QStringList& expected)
{
    QStringList colours;
    for (int i = 0; i < roller->layout()->count(); ++i) {
        // value() gives an empty string past the end of the expectation, so a list that is too
        // short reads the real colour and then fails the comparison by its length instead of going
        // out of bounds.
        colours << (expected.value(i) == "-"
                ? QStringLiteral("-")
                : fontColor(roller->layout()->itemAt(i)->widget()->findChild<CustomLabel*>()));
    }
    return colours;
}

// The valid range of a roller, found by pushing its selection to both ends.
std::pair<int, int> validRange(ScrollLabel* roller)
{
    const int kept = roller->GetSelectedValue();
    roller->SetSelectedValue(INT_MIN);
    const int low = roller->GetSelectedValue();
    roller->SetSelectedValue(INT_MAX);
    const int high = roller->GetSelectedValue();
    roller->SetSelectedValue(kept);
    return { low, high };
}

// Plain pointers to children of the picker, usable as long as the picker lives.
struct Rollers {
    ScrollLabel* hour;
    ScrollLabel* minute;
    ScrollLabel* second;
    CustomLabel* title;
};

// Children in the order the picker makes them: title, hours, minutes, seconds.
Rollers rollersOf(PickTimeWidget* picker)
{
    // Starts with null pointers, and value() below also yields null for an absent roller, so a
    // picker with other children shows up as a null pointer that a test can assert on.
    Rollers r {};
    const auto rollers = picker->findChildren<ScrollLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // The rollers can turn up in a search for CustomLabel too, so the title is the direct child
    // that does not cast to ScrollLabel. The direct-children option keeps out the labels inside
    // the rollers' rows.
    for (CustomLabel* label : picker->findChildren<CustomLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<ScrollLabel*>(label))
            r.title = label;
    }
    r.hour = rollers.value(0);
    r.minute = rollers.value(1);
    r.second = rollers.value(2);
    return r;
}

// With seven rows the selection sits in row 3 and row i shows the selection plus i minus 3. For 12
// the top row is 9, which is within 0 to 23 and so has a text, but below the valid minimum of 10
// and so has the disabled colour. For 0 the rows above would be -3 to -1 and stay empty. A
// selection of 30 is clamped to 23 before the rows are filled.
TEST(Roller, RowsShowNeighboursEmptyBeyondTheRangeAndDisabledOutsideTheValidRange)
{
    const struct {
        int validMin, validMax, selected;
        QStringList texts;
        QStringList colours; // "-" for the middle row, whose colour the roller leaves alone, and empty rows
    } cases[] = {
        { 0, 23, 0, { "", "", "", "0", "1", "2", "3" }, { "-", "-", "-", "-", kFont, kFont, kFont } },
        { 0, 23, 22, { "19", "20", "21", "22", "23", "", "" },
            { kFont, kFont, kFont, "-", kFont, "-", "-" } },
        { 10, 15, 12, { "9", "10", "11", "12", "13", "14", "15" },
            { kDis, kFont, kFont, "-", kFont, kFont, kFont } },
        { 0, 23, 30, { "20", "21", "22", "23", "", "", "" }, { kFont, kFont, kFont, "-", "-", "-", "-" } },
    };
    for (const auto& c : cases) {
        ScrollLabel roller(7);
        roller.SetRange(0, 23);
        roller.SetValidRange(c.validMin, c.validMax);
        roller.SetSelectedValue(c.selected);
        EXPECT_EQ(rowTexts(&roller), c.texts) << c.selected;
        EXPECT_EQ(rowColours(&roller, c.colours), c.colours) << c.selected;
    }
}

// The wheel cases build on each other, starting from 30: one notch up gives 29, two more give 27,
// half a notch changes nothing, one down gives 28 and three down give 31. The half notch still
// counts as a signal, hence five signals for four changes.
TEST(Roller, WheelAndDragRollTheNumberAndAlwaysSignal)
{
    ScrollLabel roller(7);
    roller.setFixedSize(55, 210); // 30 pixels a row
    roller.SetRange(0, 59);
    roller.SetValidRange(0, 59);
    QSignalSpy changed(&roller, &ScrollLabel::SigTimeChanged);
    const struct {
        int delta, expected;
    } wheels[] = { { 120, 29 }, { 240, 27 }, { 60, 27 }, { -120, 28 }, { -360, 31 } };
    roller.SetSelectedValue(30);
    for (const auto& w : wheels) {
        wheel(&roller, w.delta);
        EXPECT_EQ(roller.GetSelectedValue(), w.expected) << w.delta;
    }
    EXPECT_EQ(changed.count(), 5);

    // Down by 2.5 rows shows the number two smaller; a move without a press does nothing.
    changed.clear();
    // The event says the left button is held, yet no press came before it, so the roller must stay
    // still and silent.
    mouse(&roller, QEvent::MouseMove, QPoint(20, 150));
    EXPECT_EQ(changed.count(), 0);
    // The drag starts at 31, where the wheel left off. From 50 to 125 is 75 pixels, 2.5 rows of
    // 30, of which the two whole rows count: 31 becomes 29.
    mouse(&roller, QEvent::MouseButtonPress, QPoint(20, 50));
    mouse(&roller, QEvent::MouseMove, QPoint(20, 125));
    EXPECT_EQ(roller.GetSelectedValue(), 29);
    // Seen from the press at 50, a pointer at 20 is 30 pixels higher, one row up from 31, which
    // gives 32. The drag may thus turn round and pass its starting value.
    mouse(&roller, QEvent::MouseMove, QPoint(20, 20));
    EXPECT_EQ(roller.GetSelectedValue(), 32);
    // After the release a further move is ignored although it claims a held button. The count of
    // two is made up of the two moves during the drag; the press and the release add no signal.
    mouse(&roller, QEvent::MouseButtonRelease, QPoint(20, 20));
    mouse(&roller, QEvent::MouseMove, QPoint(20, 200));
    EXPECT_EQ(roller.GetSelectedValue(), 32);
    EXPECT_EQ(changed.count(), 2);

    // A roller without rows has no row height to measure a drag by. Pressing and dragging on it
    // must come through without a crash and leave the value at 0.
    ScrollLabel empty(0);
    empty.resize(40, 100);
    mouse(&empty, QEvent::MouseButtonPress, QPoint(5, 5));
    mouse(&empty, QEvent::MouseMove, QPoint(5, 90));
    EXPECT_EQ(empty.GetSelectedValue(), 0);
}

// A limit on a finer unit applies just while the coarser units stand on that limit. With 10:30:00
// to 12:15:45 the minutes start at 30 in hour 10, end at 15 in hour 12 and run freely in hour 11;
// the seconds end at 45 at 12:15 and nowhere else in the table.
TEST(TimePicker, RangeLimitsFollowTheSelectedHourAndMinute)
{
    PickTimeWidget picker;
    const Rollers r = rollersOf(&picker);
    ASSERT_TRUE(r.hour && r.minute && r.second && r.title);
    picker.SetRangeTime(QTime(10, 30, 0), QTime(12, 15, 45));
    const struct {
        QTime at;
        std::pair<int, int> hours, minutes, seconds;
    } cases[] = {
        { QTime(10, 40, 0), { 10, 12 }, { 30, 59 }, { 0, 59 } },
        { QTime(10, 30, 5), { 10, 12 }, { 30, 59 }, { 0, 59 } },
        { QTime(11, 0, 0), { 10, 12 }, { 0, 59 }, { 0, 59 } },
        { QTime(12, 0, 0), { 10, 12 }, { 0, 15 }, { 0, 59 } },
        { QTime(12, 15, 0), { 10, 12 }, { 0, 15 }, { 0, 45 } },
    };
    for (const auto& c : cases) {
        // One picker serves the whole table, so the range is opened to the full day first.
        // Otherwise the limits left by the case before could bend the time that SetSelectTime is
        // given.
        picker.SetRangeTime(QTime(0, 0, 0), QTime(23, 59, 59));
        picker.SetSelectTime(c.at);
        picker.SetRangeTime(QTime(10, 30, 0), QTime(12, 15, 45));
        EXPECT_EQ(picker.GetTime(), c.at);
        EXPECT_EQ(validRange(r.hour), c.hours) << c.at.toString().toStdString();
        EXPECT_EQ(validRange(r.minute), c.minutes) << c.at.toString().toStdString();
        EXPECT_EQ(validRange(r.second), c.seconds) << c.at.toString().toStdString();
    }

    // The user's wheel on the hour roller narrows the minutes for the new hour.
    picker.SetRangeTime(QTime(0, 0, 0), QTime(23, 59, 59));
    picker.SetSelectTime(QTime(11, 40, 0));
    picker.SetRangeTime(QTime(10, 30, 0), QTime(12, 15, 45));
    // One notch up takes one hour off. 10:40 is still above 10:30, so the minute stays, but the
    // minute roller must now start at 30 instead of 0.
    wheel(r.hour, 120);
    EXPECT_EQ(picker.GetTime(), QTime(10, 40, 0));
    EXPECT_EQ(validRange(r.minute), std::make_pair(30, 59));
    EXPECT_EQ(r.title->text(), "10:40:0");

    // Unpadded title.
    picker.SetRangeTime(QTime(), QTime());
    picker.SetSelectTime(QTime(9, 5, 7));
    // Calls the slot directly, because the title is what it refreshes from the rollers and no
    // wheel event has run it since the new selection.
    picker.OnValueChanged();
    EXPECT_EQ(r.title->text(), "9:5:7");
}

// Each row sets the selection first and then the range under test. A selection above the maximum
// becomes the maximum (13:00:00 to 12:15:45), one below the minimum becomes the minimum, and one
// inside is left as it is, seconds included.
TEST(TimePicker, SetRangeTimeMovesTheSelectionIntoTheRange)
{
    // A default QTime is null and stands for a limit that is not set.
    const QTime none;
    const struct {
        QTime previousMin, previousMax, selected, min, max, expected;
    } cases[] = {
        { none, none, QTime(13, 0, 0), QTime(10, 30, 0), QTime(12, 15, 45), QTime(12, 15, 45) },
        { none, none, QTime(9, 0, 0), QTime(10, 30, 0), QTime(12, 15, 45), QTime(10, 30, 0) },
        { none, none, QTime(11, 11, 11), QTime(10, 30, 0), QTime(12, 15, 45), QTime(11, 11, 11) },
        // A limit that is not set limits nothing.
        { none, none, QTime(9, 0, 0), none, QTime(12, 0, 0), QTime(9, 0, 0) },
        { none, none, QTime(13, 0, 0), QTime(10, 0, 0), none, QTime(13, 0, 0) },
        // The limits of the previous range do not bend the new selection:
        // at 12:00 minutes ran to 15 only, yet the new minimum is 13:40.
        { QTime(10, 30, 0), QTime(12, 15, 45), QTime(12, 0, 0), QTime(13, 40, 0), QTime(23, 59, 59),
            QTime(13, 40, 0) },
    };
    for (const auto& c : cases) {
        PickTimeWidget picker;
        // The full day goes in first so that any selection in the table can be set. The previous
        // range follows, as its leftover limits on the rollers are what the last case is about,
        // and the range under test comes last.
        picker.SetRangeTime(QTime(0, 0, 0), QTime(23, 59, 59));
        picker.SetSelectTime(c.selected);
        picker.SetRangeTime(c.previousMin, c.previousMax);
        picker.SetRangeTime(c.min, c.max);
        EXPECT_EQ(picker.GetTime(), c.expected) << c.selected.toString().toStdString();
    }
}

TEST(TimePicker, NeverOffersATimeBelowTheMinimum)
{
    // Rolling to the minimum hour clamps the minute, which in turn limits
    // the seconds: 11:10:05 rolled to hour 10 stops at 10:30:20.
    PickTimeWidget picker;
    const Rollers r = rollersOf(&picker);
    picker.SetRangeTime(QTime(0, 0, 0), QTime(23, 59, 59));
    picker.SetSelectTime(QTime(11, 10, 5));
    picker.SetRangeTime(QTime(10, 30, 20), QTime(12, 0, 0));
    // Narrowing the range must not move 11:10:05, which lies inside it. This makes sure that the
    // wheel below starts from the intended time and that the change comes from the roll alone.
    ASSERT_EQ(picker.GetTime(), QTime(11, 10, 5));
    wheel(r.hour, 120);
    EXPECT_EQ(picker.GetTime(), QTime(10, 30, 20));
}

// The signal has a single argument, a QTime. A receiver that needs the day has to ask the
// calendar, whose date is checked to be untouched by the OK click.
TEST(DateTimePicker, OkSendsTheTimeOnly)
{
    PickDateTimeWidget picker;
    picker.GetCalendar()->SetSelectedDate(QDate(2024, 5, 2));
    picker.GetPickTimeWidget()->SetSelectTime(QTime(7, 8, 9));
    QSignalSpy spy(&picker, &PickDateTimeWidget::SigSelectTime);
    CustomPushButton* ok = nullptr;
    // The button is found by its untranslated text. Searching direct children keeps out the
    // buttons that belong to the calendar inside the picker.
    for (auto* b : picker.findChildren<CustomPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        ok = b->text() == "OK" ? b : ok;
    ASSERT_NE(ok, nullptr);
    ok->click();
    ASSERT_EQ(spy.count(), 1);
    ASSERT_EQ(spy.at(0).size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toTime(), QTime(7, 8, 9));
    EXPECT_EQ(picker.GetCalendar()->GetSelectedDate(), QDate(2024, 5, 2));
}

// ---- pop-ups ------------------------------------------------------------------------

// The visible pop-up window below an owner, newest first.
CustomMainWindow* openPopup(QObject* owner)
{
    const auto windows = owner->findChildren<CustomMainWindow*>();
    for (int i = windows.size() - 1; i >= 0; --i) {
        if (windows.at(i)->isVisible())
            return windows.at(i);
    }
    return nullptr;
}

// Runs body inside the next pop-up loop that opens below owner.
void inPopup(QObject* owner, std::function<void(CustomMainWindow*)> body)
{
    // The QPointer covers an owner that is deleted before the timer fires; that case fails the
    // expectation below instead of reading a dead object. The body is copied into the timer's
    // function and so outlives this call.
    QTimer::singleShot(0, [owner = QPointer<QObject>(owner), body]() {
        CustomMainWindow* popup = owner ? openPopup(owner) : nullptr;
        EXPECT_NE(popup, nullptr);
        if (popup)
            body(popup);
    });
}

// Closes whatever pop-up a broken test leaves open.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three seconds, counted from the start of the test and not from the opening of a pop-up.
        // The timer repeats, so a second pop-up that stays open after the first was closed is
        // caught as well.
        m_watchdog.setInterval(3000);
        QObject::connect(&m_watchdog, &QTimer::timeout, []() {
            ADD_FAILURE() << "a pop-up stayed open";
            // Hiding a pop-up ends its loop. The loop here goes on because pop-ups can be nested,
            // and hiding one makes the next one active.
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->hide();
        });
        m_watchdog.start();
    }
    void TearDown() override { m_watchdog.stop(); }
    QTimer m_watchdog;
};

// ---- month calendar ---------------------------------------------------------------

struct CalendarHost {
    // The host is declared before the calendar, whose initialiser takes its address, and owns it
    // as a parent. Ids 0 to 41 in the button group are the day cells; 101 and 103 step a year back
    // and forward, 102 and 104 a month back and forward, and 105 and 106 open the year and the
    // month selector.
    QWidget host;
    QCustomCalendarWidget* calendar = new QCustomCalendarWidget(&host);
    QButtonGroup* group() const { return calendar->findChild<QButtonGroup*>(); }
    CustomPushButton* button(int id) const { return qobject_cast<CustomPushButton*>(group()->button(id)); }
    // Cell 0 holds the first day shown, so the distance in days from it is the button id. For
    // February 2024 the grid starts on 28 January and 10 February is cell 13. The id holds for the
    // month on show only and is worked out afresh on each call.
    int indexOf(const QDate& date) const
    {
        QDate first, last, firstOfMonth;
        calendar->GetCurrentDateInfo(first, last, firstOfMonth, nullptr);
        return int(first.daysTo(date));
    }
    CustomPushButton* cell(const QDate& date) const { return button(indexOf(date)); }
    void click(int id) { group()->button(id)->click(); }
    void click(const QDate& date) { click(indexOf(date)); }
    // Goes by the font colour, not by isEnabled. The days of the neighbouring months carry the
    // disabled colour too, so the list holds days of the shown month alone.
    QStringList enabledDays() const
    {
        QStringList days;
        for (int i = 0; i < 42; ++i) {
            if (fontColor(button(i)) != kDis)
                days << button(i)->text();
        }
        return days;
    }
};

QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

// Weeks start on Sunday. 1 February 2024 is a Thursday, so four days come before it and the grid
// starts on 28 January. A month that starts on a Sunday gets seven leading days instead of none,
// so the first row always belongs to the month before.
TEST(MonthCalendar, GridOfTheMonthWithLeadingAndTrailingDays)
{
    const struct {
        QDate selected;
        int leading;
        QDate firstShown;
        int days;
    } cases[] = {
        { QDate(2024, 2, 10), 4, QDate(2024, 1, 28), 29 }, { QDate(2023, 2, 10), 3, QDate(2023, 1, 29), 28 },
        { QDate(2024, 9, 15), 7, QDate(2024, 8, 25), 30 }, // the 1st is a Sunday: a whole week before
        { QDate(2024, 4, 30), 1, QDate(2024, 3, 31), 30 }, // the 1st is a Monday
    };
    for (const auto& c : cases) {
        CalendarHost h;
        h.calendar->SetSelectedDate(c.selected);
        QDate first, last, firstOfMonth;
        int leading = 0;
        EXPECT_TRUE(h.calendar->GetCurrentDateInfo(first, last, firstOfMonth, &leading));
        EXPECT_EQ(leading, c.leading);
        EXPECT_EQ(first, c.firstShown);
        // The second date returned is the last day of the shown month, not of the grid, so its day
        // number equals the length of the month.
        EXPECT_EQ(last.day(), c.days);
        EXPECT_EQ(h.enabledDays(), numbers(1, c.days)) << c.selected.toString().toStdString();
        EXPECT_EQ(h.button(c.leading)->text(), "1");
        EXPECT_EQ(fontColor(h.cell(c.selected)), kWhite);
        EXPECT_EQ(background(h.cell(c.selected)), kMarked);
    }
}

// The header texts are the untranslated ones: the year is followed by the word Year without a
// space, and the month is a three-letter capital abbreviation.
TEST(MonthCalendar, HeaderShowsYearAndMonth)
{
    CalendarHost h;
    h.calendar->SetSelectedDate(QDate(2024, 2, 29));
    EXPECT_EQ(h.button(105)->text(), "2024Year");
    EXPECT_EQ(h.button(106)->text(), "FEB");
    // A fresh calendar shows today.
    CalendarHost fresh;
    EXPECT_EQ(fresh.calendar->GetSelectedDate(), QDate::currentDate());
}

TEST(MonthCalendar, NavigationKeepsTheDayWithinTheMonthAndTheLimits)
{
    // The two limits act differently. A step that lands on or before the minimum is refused
    // without a signal: 15 April back to 15 March with that minimum stays in April, while 20 March
    // is accepted. A step past the maximum is moved onto it and signalled: 20 April plus a month
    // would be 20 May and becomes 10 May. Without limits only the length of the target month cuts
    // the day, as from 31 January to 29 February.
    const struct {
        QDate from, min, max;
        int button;
        QDate expected;
        bool signalled;
    } cases[] = {
        { QDate(2024, 1, 31), {}, {}, 104, QDate(2024, 2, 29), true },
        { QDate(2024, 2, 29), {}, {}, 103, QDate(2025, 2, 28), true },
        { QDate(2024, 3, 31), {}, {}, 102, QDate(2024, 2, 29), true },
        { QDate(2024, 2, 29), {}, {}, 101, QDate(2023, 2, 28), true },
        // Equal to the minimum: refused, only redrawn.
        { QDate(2024, 4, 15), QDate(2024, 3, 15), {}, 102, QDate(2024, 4, 15), false },
        { QDate(2024, 4, 20), QDate(2024, 3, 15), {}, 102, QDate(2024, 3, 20), true },
        { QDate(2024, 4, 20), QDate(2024, 3, 15), {}, 101, QDate(2024, 4, 20), false },
        { QDate(2024, 4, 20), {}, QDate(2024, 5, 10), 104, QDate(2024, 5, 10), true },
        { QDate(2024, 4, 20), {}, QDate(2024, 5, 10), 103, QDate(2024, 5, 10), true },
    };
    for (const auto& c : cases) {
        CalendarHost h;
        // The date is set before the limits and the spy is made after both, so the count holds
        // what the navigation button caused and nothing from the preparation.
        h.calendar->SetSelectedDate(c.from);
        h.calendar->SetMinDate(c.min);
        h.calendar->SetMaxDate(c.max);
        QSignalSpy changed(h.calendar, &QCustomCalendarWidget::SigSelectedChanged);
        h.click(c.button);
        EXPECT_EQ(h.calendar->GetSelectedDate(), c.expected)
            << c.from.toString().toStdString() << " " << c.button;
        EXPECT_EQ(changed.count(), c.signalled ? 1 : 0);
    }
}

// Both limits belong to the allowed days: 5 to 20 are offered, and the click on the 20th goes
// through. The four refused dates lie one day outside the month or the limits, and all of them
// have a cell in the February grid. An accepted click sends both signals, a refused one neither.
TEST(MonthCalendar, DayClicksOutsideTheMonthOrTheLimitsAreIgnored)
{
    CalendarHost h;
    h.calendar->SetSelectedDate(QDate(2024, 2, 10));
    h.calendar->SetMinDate(QDate(2024, 2, 5));
    h.calendar->SetMaxDate(QDate(2024, 2, 20));
    QSignalSpy changed(h.calendar, &QCustomCalendarWidget::SigSelectedChanged);
    QSignalSpy clicked(h.calendar, &QCustomCalendarWidget::SigDayClicked);
    for (const QDate& d : { QDate(2024, 1, 31), QDate(2024, 3, 1), QDate(2024, 2, 4), QDate(2024, 2, 21) })
        h.click(d);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(h.calendar->GetSelectedDate(), QDate(2024, 2, 10));
    EXPECT_EQ(h.enabledDays(), numbers(5, 20));

    h.click(QDate(2024, 2, 20));
    EXPECT_EQ(h.calendar->GetSelectedDate(), QDate(2024, 2, 20));
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toDate(), QDate(2024, 2, 20));
}

// No day can be on or after the 20th and also on or before the 10th, so the whole grid has the
// disabled colour and none of the 42 cells may report a click.
TEST(MonthCalendar, LimitsInTheWrongOrderRefuseEveryDay)
{
    CalendarHost h;
    h.calendar->SetSelectedDate(QDate(2024, 5, 15));
    h.calendar->SetMinDate(QDate(2024, 5, 20));
    h.calendar->SetMaxDate(QDate(2024, 5, 10));
    EXPECT_TRUE(h.enabledDays().isEmpty());
    QSignalSpy clicked(h.calendar, &QCustomCalendarWidget::SigDayClicked);
    for (int i = 0; i < 42; ++i)
        h.click(i);
    EXPECT_EQ(clicked.count(), 0);
}

// With the end sign set, a click chooses the end of a range that starts at the start date. An end
// before the start is accepted as a selection but draws no range, so the 11th keeps its plain
// background after the click on the 8th.
TEST(MonthCalendar, EndOfARangeIsChosenFromItsStart)
{
    CalendarHost h;
    h.calendar->SetSelectedDate(QDate(2024, 5, 12));
    h.calendar->SetEndDateSign(true);
    h.calendar->SetStartDate(QDate(2024, 5, 10));
    h.click(QDate(2024, 5, 8));
    EXPECT_EQ(h.calendar->GetSelectedDate(), QDate(2024, 5, 8));
    EXPECT_EQ(background(h.cell(QDate(2024, 5, 11))), "DB_COLOR_Custom_PickDate_Background_White");

    h.click(QDate(2024, 5, 20));
    // The shading covers the days strictly between the ends. The ends themselves, 10 and 20, have
    // the marked background and white font of a selected day.
    for (int day = 11; day <= 19; ++day)
        EXPECT_EQ(background(h.cell(QDate(2024, 5, day))), kInclude) << day;
    for (int day : { 10, 20 }) {
        EXPECT_EQ(background(h.cell(QDate(2024, 5, day))), kMarked) << day;
        EXPECT_EQ(fontColor(h.cell(QDate(2024, 5, day))), kWhite) << day;
    }
    EXPECT_NE(background(h.cell(QDate(2024, 5, 21))), kInclude);
    // A later click moves the end again; the old end is no longer marked.
    h.click(QDate(2024, 5, 15));
    EXPECT_EQ(background(h.cell(QDate(2024, 5, 20))), "DB_COLOR_Custom_PickDate_Background_White");

    // Without the sign the click moves the start of a range with an end.
    CalendarHost s;
    // Here the calendar edits the start, and the end date acts as its upper bound: the 25th is cut
    // to the 20th.
    s.calendar->SetSelectedDate(QDate(2024, 5, 12));
    s.calendar->SetEndDate(QDate(2024, 5, 20));
    s.calendar->UpdateSelectedDateByNewDate(QDate(2024, 5, 25));
    EXPECT_EQ(s.calendar->GetSelectedDate(), QDate(2024, 5, 20));
}

// The steps add up from 31 March: one notch up goes back to 29 February, and one down returns to
// 29 March, since the shortened day is not remembered. Half a notch moves nothing but still
// signals, and three notches down go three months on, to 29 June.
TEST(MonthCalendar, WheelStepsMonthsAndAlwaysSignals)
{
    CalendarHost h;
    h.calendar->SetSelectedDate(QDate(2024, 3, 31));
    QSignalSpy changed(h.calendar, &QCustomCalendarWidget::SigSelectedChanged);
    const struct {
        int delta;
        QDate expected;
    } cases[] = { { 120, QDate(2024, 2, 29) }, { -120, QDate(2024, 3, 29) }, { 60, QDate(2024, 3, 29) },
        { -360, QDate(2024, 6, 29) } };
    for (const auto& c : cases) {
        wheel(h.calendar, c.delta);
        EXPECT_EQ(h.calendar->GetSelectedDate(), c.expected) << c.delta;
    }
    EXPECT_EQ(changed.count(), 4);
}

TEST(MonthCalendar, TodayHasABorderAlsoWhenSelected)
{
    CalendarHost h;
    const QDate today = QDate::currentDate();
    // Selects a neighbour of today in the same month, the 2nd when today is the 1st and otherwise
    // the day before. Today's cell is then on the grid and in the current month but not selected.
    h.calendar->SetSelectedDate(today.addDays(today.day() == 1 ? 1 : -1));
    EXPECT_EQ(borderWidth(h.cell(today)), 1);
    EXPECT_EQ(h.cell(today)->cAttributeValue("BorderColor:Left"), "DB_COLOR_Custom_Button_Font");
    EXPECT_EQ(fontColor(h.cell(today)), "DB_COLOR_Custom_Font_LittleBlack");
    // Once selected, today takes the white font of a selection and keeps its border.
    h.calendar->SetSelectedDate(today);
    EXPECT_EQ(borderWidth(h.cell(today)), 1);
    EXPECT_EQ(fontColor(h.cell(today)), kWhite);
}

using CalendarPopup = PopupTest;

// The click on the year button runs through two pop-ups in a row: OK in the year selector applies
// 2023 and cuts 29 February to the 28th, and the calendar then opens the month selector by itself.
// CalendarPopup is another name for PopupTest, so these tests share its watchdog but are listed as
// a suite of their own.
TEST_F(CalendarPopup, YearChoiceLimitsTheDayAndOpensTheMonthSelector)
{
    CalendarHost h;
    h.host.resize(320, 300);
    h.calendar->resize(320, 300);
    h.host.show();
    h.calendar->SetSelectedDate(QDate(2024, 2, 29));
    QSignalSpy changed(h.calendar, &QCustomCalendarWidget::SigSelectedChanged);
    bool monthOpened = false;
    inPopup(h.calendar, [&](CustomMainWindow* popup) {
        // The selector covers the calendar's parent exactly.
        EXPECT_EQ(popup->geometry(), QRect(h.host.mapToGlobal(QPoint(0, 0)), h.host.size()));
        auto* selector = popup->findChild<QCustomSelectWidget*>();
        // A failed assertion here leaves just this function, with the pop-up still open. The
        // watchdog then closes it and the test can end.
        ASSERT_NE(selector, nullptr);
        auto* grid = selector->findChild<QGridLayout*>();
        ASSERT_EQ(grid->count(), 20);
        for (int i = 0; i < 20; ++i) {
            auto* cell = qobject_cast<QPushButton*>(grid->itemAt(i)->widget());
            if (cell->text() == "2023")
                cell->click();
        }
        inPopup(h.calendar, [&](CustomMainWindow* month) {
            EXPECT_NE(month, popup);
            auto* monthSelector = month->findChild<QCustomSelectWidget*>();
            ASSERT_NE(monthSelector, nullptr);
            EXPECT_EQ(monthSelector->findChild<QGridLayout*>()->count(), 12);
            monthOpened = true;
            EXPECT_EQ(h.calendar->GetSelectedDate(), QDate(2023, 2, 28));
            month->hide();
        });
        // OK is searched among all the buttons of the selector and the loop stops right after the
        // click.
        for (auto* b : selector->findChildren<QPushButton*>()) {
            if (b->text() == "OK") {
                b->click();
                break;
            }
        }
    });
    h.click(105);
    EXPECT_TRUE(monthOpened);
    EXPECT_EQ(h.calendar->GetSelectedDate(), QDate(2023, 2, 28));
    // One signal for each selector that closed. The month selector was hidden without a choice and
    // still counts.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(h.button(105)->text(), "2023Year");
    // No pop-up window may be left among the calendar's children once the click has returned.
    EXPECT_EQ(h.calendar->findChildren<CustomMainWindow*>().size(), 0);
}

// The month selector itself knows no bar to September; it is the calendar that moves 15 September
// back to the maximum, 4 July, when it takes over the choice.
TEST_F(CalendarPopup, MonthChoiceIsKeptWithinTheLimits)
{
    CalendarHost h;
    h.host.resize(320, 300);
    h.host.show();
    h.calendar->SetSelectedDate(QDate(2024, 5, 15));
    h.calendar->SetMaxDate(QDate(2024, 7, 4));
    inPopup(h.calendar, [&](CustomMainWindow* popup) {
        auto* selector = popup->findChild<QCustomSelectWidget*>();
        auto* grid = selector->findChild<QGridLayout*>();
        // The months stand three to a row, so row 2, column 2, counted from 0, is item 8, the
        // ninth month.
        qobject_cast<QPushButton*>(grid->itemAtPosition(2, 2)->widget())->click(); // SEP
        for (auto* b : selector->findChildren<QPushButton*>()) {
            if (b->text() == "OK")
                b->click();
        }
        EXPECT_FALSE(popup->isVisible());
    });
    h.click(106);
    EXPECT_EQ(h.calendar->GetSelectedDate(), QDate(2024, 7, 4));
}

TEST_F(CalendarPopup, SelectorClosedFromOutsideChangesNothing)
{
    CalendarHost h;
    h.host.resize(320, 300);
    h.host.show();
    h.calendar->SetSelectedDate(QDate(2024, 5, 15));
    QSignalSpy changed(h.calendar, &QCustomCalendarWidget::SigSelectedChanged);
    inPopup(h.calendar, [](CustomMainWindow* popup) {
        // A press outside the pop-up hides it.
        QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(-20, -20));
    });
    h.click(106);
    EXPECT_EQ(h.calendar->GetSelectedDate(), QDate(2024, 5, 15));
    // The date stays, but the signal is sent all the same, so a receiver cannot take it as proof
    // of a new date.
    EXPECT_EQ(changed.count(), 1);
}

// The host is deleted while the click that opened the selector is still on the call stack. The
// calendar has to notice this when its loop ends and touch none of its members. After the click
// the test reads the QPointer alone, because h no longer points to a live object.
TEST_F(CalendarPopup, OwnerDeletedWhileTheSelectorIsOpen)
{
    auto* h = new CalendarHost;
    h->host.show();
    QPointer<QCustomCalendarWidget> calendar(h->calendar);
    inPopup(h->calendar, [h](CustomMainWindow*) { delete h; });
    h->click(105);
    EXPECT_TRUE(calendar.isNull());
}

// ---- year and month selector --------------------------------------------------------

struct Selector {
    explicit Selector(QCustomSelectWidget::SelectType type)
        : widget(type)
    {
    }
    // Must stay above the spy, whose initialiser takes the widget's address: members are set up in
    // the order in which they are declared.
    QCustomSelectWidget widget;
    QSignalSpy chosen { &widget, &QCustomSelectWidget::SigSelectDate };
    QGridLayout* grid() const { return widget.findChild<QGridLayout*>(); }
    CustomPushButton* cell(int i) const
    {
        return qobject_cast<CustomPushButton*>(grid()->itemAt(i)->widget());
    }
    // Finds OK, the paging buttons and the like by their text. Buttons in the grid are skipped, so
    // a cell can never be returned by mistake. Null when no button has the text, for instance when
    // a translation is active.
    CustomPushButton* button(const QString& text) const
    {
        for (auto* b : widget.findChildren<CustomPushButton*>()) {
            if (b->text() == text && grid()->indexOf(b) < 0)
                return b;
        }
        return nullptr;
    }
    QString title() const { return widget.findChild<CustomLabel*>()->text(); }
    // One letter per cell: d disabled, s selected, c current, n normal.
    QString looks() const
    {
        QString s;
        for (int i = 0; i < grid()->count(); ++i) {
            // Judged by the font colour alone. Any colour other than the three named ones counts
            // as normal.
            const QString font = fontColor(cell(i));
            s += font == kDis                               ? 'd'
                : font == "DB_COLOR_Custom_SelectDate_Font" ? 's'
                : font == "DB_COLOR_Custom_CurrDate_Font"   ? 'c'
                                                            : 'n';
        }
        return s;
    }
    // Takes the signal out of the spy, so a later call that sends none returns an invalid date
    // rather than the earlier choice.
    QDate ok()
    {
        button("OK")->click();
        return chosen.isEmpty() ? QDate() : chosen.takeLast().at(0).toDate();
    }
};

// Pages hold twenty years and start at 2001, 2021 and so on, which puts 2020 in the last cell of
// one page and 2021 in the first of the next. Paging is possible if a limit lies beyond the page:
// a minimum in 2015 allows going back from 2021-2040, a maximum in 2030 does not allow going on.
// In the third case the limits meet the page's edges exactly and both buttons are off.
TEST(YearMonthSelector, YearPagesAndTheirLooks)
{
    const struct {
        QDate current, min, max;
        QString title, firstCell, looks;
        bool previous, next;
    } cases[] = {
        { QDate(2024, 5, 15), QDate(2015, 6, 1), QDate(2030, 1, 1), "2021-2040", "2021",
            "nnnsnnnnnndddddddddd", true, false },
        { QDate(2020, 3, 1), QDate(2000, 1, 1), QDate(2050, 1, 1), "2001-2020", "2001",
            "nnnnnnnnnnnnnnnnnnns", true, true },
        { QDate(2021, 3, 1), QDate(2021, 1, 1), QDate(2040, 1, 1), "2021-2040", "2021",
            "snnnnnnnnnnnnnnnnnnn", false, false },
    };
    for (const auto& c : cases) {
        Selector s(QCustomSelectWidget::SelectYear);
        s.widget.setData(c.current, c.min, c.max);
        EXPECT_EQ(s.title(), c.title);
        EXPECT_EQ(s.cell(0)->text(), c.firstCell);
        EXPECT_EQ(s.looks(), c.looks) << c.title.toStdString();
        EXPECT_EQ(s.button("<<")->isEnabled(), c.previous);
        EXPECT_EQ(s.button(">>")->isEnabled(), c.next);
    }
}

// Follows one selector through several choices. The first page back has fourteen disabled cells,
// 2001 to 2014, and nothing selected, because 2024 is on the other page.
TEST(YearMonthSelector, YearPagingAndClicks)
{
    Selector s(QCustomSelectWidget::SelectYear);
    s.widget.setData(QDate(2024, 2, 29), QDate(2015, 6, 1), QDate(2030, 1, 1));
    s.button("<<")->click();
    EXPECT_EQ(s.title(), "2001-2020");
    EXPECT_EQ(s.looks(), "ddddddddddddddnnnnnn");
    EXPECT_FALSE(s.button("<<")->isEnabled());
    EXPECT_TRUE(s.button(">>")->isEnabled());
    // A disabled year still becomes the working year; the day follows the month's length.
    s.cell(1)->click(); // 2002
    EXPECT_EQ(s.ok(), QDate(2002, 2, 28));
    s.button(">>")->click();
    // 2002 is the working year now, so 2024, the year passed to setData, is drawn as the current
    // one, with a border, and not as selected.
    EXPECT_EQ(s.looks(), "nnncnnnnnndddddddddd");
    EXPECT_EQ(borderWidth(s.cell(3)), 1);
    s.cell(3)->click(); // 2024 again
    EXPECT_EQ(s.looks(), "nnnsnnnnnndddddddddd");
    EXPECT_EQ(borderWidth(s.cell(3)), 0);
    // The day was cut to 28 when 2002 was chosen and does not go back to 29, although 2024 is a
    // leap year.
    EXPECT_EQ(s.ok(), QDate(2024, 2, 28));
}

// In month mode the paging buttons move by a year and are off when the limits do not reach the
// neighbouring year. Limits from 10 March to 20 August leave March to August usable: a month
// counts if any part of it is within the limits.
TEST(YearMonthSelector, MonthPagesFollowTheWorkingYear)
{
    Selector s(QCustomSelectWidget::SelectMonth);
    s.widget.setData(QDate(2024, 5, 15), QDate(2024, 3, 10), QDate(2024, 8, 20));
    EXPECT_EQ(s.title(), "2024");
    EXPECT_EQ(s.cell(0)->text(), "JAN");
    EXPECT_EQ(s.cell(11)->text(), "DEC");
    EXPECT_EQ(s.looks(), "ddnnsnnndddd");
    EXPECT_FALSE(s.button("<<")->isEnabled());
    EXPECT_FALSE(s.button(">>")->isEnabled());

    Selector p(QCustomSelectWidget::SelectMonth);
    p.widget.setData(QDate(2024, 6, 1), QDate(2023, 11, 1), QDate(2025, 2, 1));
    EXPECT_EQ(p.looks(), "nnnnnsnnnnnn");
    p.button("<<")->click();
    EXPECT_EQ(p.title(), "2023");
    // June is still the working month, but in 2023 it lies before the minimum, and the disabled
    // look takes precedence over the selected one.
    EXPECT_EQ(p.looks(), "ddddddddddnn");
    EXPECT_FALSE(p.button("<<")->isEnabled());
    p.button(">>")->click();
    p.button(">>")->click();
    EXPECT_EQ(p.title(), "2025");
    EXPECT_EQ(p.looks(), "nndddddddddd");
    EXPECT_FALSE(p.button(">>")->isEnabled());
    // Paging alone has moved the working date to June 2025, beyond the maximum in February. The
    // selector hands it out as it is; limiting the date is left to the receiver.
    EXPECT_EQ(p.ok(), QDate(2025, 6, 1));
}

// The day is cut to the length of the chosen month: 31 January becomes 29 February in 2024, 28
// February in 2023 and 30 April.
TEST(YearMonthSelector, MonthClickLimitsTheDay)
{
    const struct {
        QDate working;
        int month;
        QDate expected;
    } cases[] = {
        { QDate(2024, 1, 31), 2, QDate(2024, 2, 29) },
        { QDate(2023, 1, 31), 2, QDate(2023, 2, 28) },
        { QDate(2024, 1, 31), 4, QDate(2024, 4, 30) },
    };
    for (const auto& c : cases) {
        Selector s(QCustomSelectWidget::SelectMonth);
        s.widget.setData(c.working, QDate(2020, 1, 1), QDate(2030, 1, 1));
        s.cell(c.month - 1)->click();
        EXPECT_EQ(fontColor(s.cell(c.month - 1)), "DB_COLOR_Custom_SelectDate_Font");
        EXPECT_EQ(s.ok(), c.expected);
    }
}

// Null limits make every month look disabled, even the selected one, but do not block the click:
// item 8 gives September with the day kept.
TEST(YearMonthSelector, WithoutLimitsEveryCellLooksDisabledButCanBeChosen)
{
    Selector s(QCustomSelectWidget::SelectMonth);
    s.widget.setData(QDate(2024, 5, 15), QDate(), QDate());
    EXPECT_EQ(s.looks(), "dddddddddddd");
    s.cell(8)->click();
    EXPECT_EQ(s.ok(), QDate(2024, 9, 15));
}

#ifdef SKINKIT_QM_DIR
// Built only when the build passes the folder of the translation files, as a string literal, since
// it is joined with the file name at compile time.
TEST(CalendarTexts, ChineseTranslation)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(SKINKIT_QM_DIR "/Skinkit_zh_CN.qm")));
    QCoreApplication::installTranslator(&translator);
    {
        // The widgets are made after the translator is installed, so they pick up its texts as
        // they are built. The inner block destroys them before the translator is removed.
        CalendarHost h;
        h.calendar->SetSelectedDate(QDate(2024, 5, 15));
        EXPECT_EQ(h.button(105)->text(), "2024年");
        EXPECT_EQ(h.button(106)->text(), "五月");
        // The first label found is the heading of the first column, Sunday, in line with the
        // grid's first weekday.
        EXPECT_EQ(h.calendar->findChild<CustomLabel*>()->text(), "日");
        Selector months(QCustomSelectWidget::SelectMonth);
        months.widget.setData(QDate(2024, 5, 15), QDate(2020, 1, 1), QDate(2030, 1, 1));
        EXPECT_EQ(months.cell(11)->text(), "十二月");
        EXPECT_NE(months.button("确定"), nullptr);
        PickDateTimeWidget picker;
        bool translated = false;
        // The source text OK no longer matches under the translation, so the button is looked for
        // by its translated text.
        for (auto* b : picker.findChildren<CustomPushButton*>(QString(), Qt::FindDirectChildrenOnly))
            translated = translated || b->text() == "确定";
        EXPECT_TRUE(translated);
    }
    QCoreApplication::removeTranslator(&translator);
}
#endif

// ---- date field -------------------------------------------------------------------

struct Field {
    // The field takes the size it asks for, and the window is shown at once so that global
    // positions and pop-ups have a visible window to refer to. The window owns the field and
    // deletes it.
    explicit Field(CustomCalendar::CalendarStyle style)
    {
        window.resize(400, 80);
        field = new CustomCalendar(style, &window);
        field->setGeometry(10, 10, field->sizeHint().width(), field->sizeHint().height());
        window.show();
    }
    QWidget window;
    CustomCalendar* field;
    // Direct children only, so that the buttons inside an open pop-up, which is also below the
    // field, are not counted.
    QList<CustomPushButton*> buttons() const
    {
        return field->findChildren<CustomPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // The end button is made first; a range's start button after it.
    CustomPushButton* endButton() const { return buttons().value(0); }
    // Null for the single styles, which have the end button alone.
    CustomPushButton* startButton() const { return buttons().value(1); }
};

QCustomCalendarWidget* calendarIn(CustomMainWindow* popup)
{
    return popup->findChild<QCustomCalendarWidget*>();
}

// The same reckoning as CalendarHost::indexOf, for a calendar found in a pop-up. The date must be
// among the 42 days on show, because the helpers below use the button it leads to without a check.
int cellIndex(QCustomCalendarWidget* calendar, const QDate& date)
{
    QDate first, last, firstOfMonth;
    calendar->GetCurrentDateInfo(first, last, firstOfMonth, nullptr);
    return int(first.daysTo(date));
}

CustomPushButton* dayCell(QCustomCalendarWidget* calendar, const QDate& date)
{
    return qobject_cast<CustomPushButton*>(
        calendar->findChild<QButtonGroup*>()->button(cellIndex(calendar, date)));
}

// Tells what the user sees. A day that is not offered can still be sent a click with clickDay,
// which is how tests check that the click is ignored.
bool offered(QCustomCalendarWidget* calendar, const QDate& date)
{
    return fontColor(dayCell(calendar, date)) != kDis;
}

void clickDay(QCustomCalendarWidget* calendar, const QDate& date)
{
    calendar->findChild<QButtonGroup*>()->button(cellIndex(calendar, date))->click();
}

// The pop-up must hold a PickDateTimeWidget, as those of the date-time styles do. A pop-up of the
// date styles is closed by the day click instead.
void clickOk(CustomMainWindow* popup)
{
    for (auto* b : popup->findChild<PickDateTimeWidget*>()->findChildren<CustomPushButton*>(
             QString(), Qt::FindDirectChildrenOnly)) {
        if (b->text() == "OK")
            b->click();
    }
}

// Goes through the setters without opening a pop-up. In a single style the start date and the date
// are one value, so what cSetStartDate stores is returned by both getters and shown on the one
// button.
TEST(DateField, ValuesAndTheirTexts)
{
    Field single(CustomCalendar::SingleDate);
    EXPECT_EQ(single.buttons().size(), 1);
    EXPECT_EQ(single.field->sizeHint(), QSize(124, 32));
    EXPECT_EQ(single.endButton()->text(), "");
    single.field->cSetStartDate(QDate(2024, 5, 1));
    EXPECT_EQ(single.endButton()->text(), "2024-05-01");
    EXPECT_EQ(single.field->cGetStartDate(), QDate(2024, 5, 1));
    EXPECT_EQ(single.field->cGetDate(), QDate(2024, 5, 1));
    // There is no month 13, so the text does not parse. That clears the former date and its text;
    // the old value is not kept.
    single.field->cSetDate(QStringLiteral("2024-13-01"));
    EXPECT_TRUE(single.field->cGetDate().isNull());
    EXPECT_EQ(single.endButton()->text(), "");
    single.field->cSetDate(QStringLiteral("2024-06-02"));
    // The format serves both directions. The stored date is shown again in the new form at once,
    // and from now on strings must have that form: 2024-06-03 no longer parses and clears the
    // date, 03.06.2024 does.
    single.field->cSetDateFormat(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(single.endButton()->text(), "02.06.2024");
    EXPECT_EQ(single.field->cGetDate(), QDate(2024, 6, 2));
    single.field->cSetDate(QStringLiteral("2024-06-03"));
    EXPECT_TRUE(single.field->cGetDate().isNull());
    single.field->cSetDate(QStringLiteral("03.06.2024"));
    EXPECT_EQ(single.field->cGetDate(), QDate(2024, 6, 3));

    Field range(CustomCalendar::DateRange);
    EXPECT_EQ(range.buttons().size(), 2);
    EXPECT_EQ(range.field->sizeHint(), QSize(274, 32));
    range.field->cSetStartDate(QDate(2024, 5, 1));
    range.field->cSetEndDate(QDate(2024, 5, 9));
    // In a date style a date-time setter changes the button's text but not the stored date, as the
    // getter below confirms.
    range.field->cSetStartDateTime(QDateTime(QDate(2023, 1, 1), QTime(8, 0)));
    EXPECT_EQ(range.startButton()->text(), "2023-01-01");
    range.field->cSetDateFormat(QStringLiteral("yyyy/MM/dd"));
    // The date styles show their dates again, the date-times stay apart.
    EXPECT_EQ(range.startButton()->text(), "2024/05/01");
    EXPECT_EQ(range.endButton()->text(), "2024/05/09");
    EXPECT_EQ(range.field->cGetStartDate(), QDate(2024, 5, 1));

    Field dateTimes(CustomCalendar::DateTimeRange);
    dateTimes.field->cSetStartDateTime(QDateTime(QDate(2024, 5, 2), QTime(10, 0)));
    dateTimes.field->cSetEndDateTime(QStringLiteral("not a date"));
    EXPECT_EQ(dateTimes.startButton()->text(), "2024-05-02"); // default format: the date alone
    EXPECT_TRUE(dateTimes.field->cGetEndDateTime().isNull());
    // The reverse of the case above: in a date-time style the plain date is kept apart, and the
    // new format draws the stored date-time, 2 May 10:00. The null end remains an empty text.
    dateTimes.field->cSetStartDate(QDate(2020, 1, 1));
    dateTimes.field->cSetDateFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(dateTimes.startButton()->text(), "2024-05-02 10:00");
    EXPECT_EQ(dateTimes.endButton()->text(), "");
    dateTimes.field->cSetEndDateTime(QStringLiteral("2024-05-03 18:30"));
    EXPECT_EQ(dateTimes.field->cGetEndDateTime(), QDateTime(QDate(2024, 5, 3), QTime(18, 30)));

    Field one(CustomCalendar::SingleDateTime);
    one.field->cSetDateTime(QDateTime(QDate(2024, 5, 2), QTime(10, 0)));
    one.field->cSetDateFormat(QStringLiteral("HH:mm dd/MM"));
    EXPECT_EQ(one.endButton()->text(), "10:00 02/05");
    EXPECT_EQ(one.field->cGetStartDateTime(), one.field->cGetDateTime());
}

using DateFieldPopup = PopupTest;

// Month, year and wheel steps move the calendar inside the pop-up from 10 May 2024 to 10 July
// 2023, while the field keeps its value. The click on a day is what stores, signals and closes.
TEST_F(DateFieldPopup, ADayClickChoosesNavigationDoesNot)
{
    for (auto style : { CustomCalendar::SingleDate, CustomCalendar::DateRange }) {
        Field f(style);
        f.field->cSetEndDate(QDate(2024, 5, 10));
        QSignalSpy changed(f.field, &CustomCalendar::SigRangedChanged);
        // Filled from within the signal, to prove that the new date is already stored when
        // receivers are called.
        QDate storedWhenSignalled;
        QObject::connect(f.field, &CustomCalendar::SigRangedChanged, f.field,
            [&]() { storedWhenSignalled = f.field->cGetEndDate(); });
        inPopup(f.field, [&](CustomMainWindow* popup) {
            // Just below the field, at the clicked button's left edge.
            const QPoint button = f.endButton()->mapToGlobal(QPoint(0, 0));
            EXPECT_EQ(popup->pos(), QPoint(button.x(), button.y() + f.field->height()));
            QCustomCalendarWidget* calendar = calendarIn(popup);
            ASSERT_NE(calendar, nullptr);
            EXPECT_EQ(calendar->GetSelectedDate(), QDate(2024, 5, 10));
            calendar->findChild<QButtonGroup*>()->button(104)->click();
            calendar->findChild<QButtonGroup*>()->button(101)->click();
            wheel(calendar, -120);
            EXPECT_TRUE(popup->isVisible());
            EXPECT_EQ(calendar->GetSelectedDate(), QDate(2023, 7, 10));
            EXPECT_EQ(f.field->cGetEndDate(), QDate(2024, 5, 10));
            clickDay(calendar, QDate(2023, 7, 3));
            EXPECT_FALSE(popup->isVisible());
        });
        f.endButton()->click();
        EXPECT_EQ(f.field->cGetEndDate(), QDate(2023, 7, 3));
        EXPECT_EQ(f.endButton()->text(), "2023-07-03");
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(storedWhenSignalled, QDate(2023, 7, 3));
        // The pop-up window is gone, not just hidden, when the button's click returns.
        EXPECT_TRUE(f.field->findChildren<CustomMainWindow*>().isEmpty());
    }
}

// DateFieldPopup is PopupTest under another name. The three ways out are closing the window,
// pressing outside it, and clicking a day of the next month.
TEST_F(DateFieldPopup, ClosingWithoutAChoiceChangesNothing)
{
    const std::function<void(CustomMainWindow*)> closers[] = {
        [](CustomMainWindow* popup) { popup->close(); },
        [](CustomMainWindow* popup) { QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(-30, -30)); },
        [](CustomMainWindow* popup) {
            clickDay(calendarIn(popup), QDate(2024, 6, 1));
        }, // next month: ignored
    };
    for (const auto& close : closers) {
        Field f(CustomCalendar::SingleDate);
        f.field->cSetDate(QDate(2024, 5, 10));
        QSignalSpy changed(f.field, &CustomCalendar::SigRangedChanged);
        inPopup(f.field, [&](CustomMainWindow* popup) {
            close(popup);
            // 1 June is on the May grid as a trailing day, and the click on it leaves the pop-up
            // open. It has to be hidden here, or the click that opened it would not return.
            if (popup->isVisible())
                popup->hide();
        });
        f.endButton()->click();
        EXPECT_EQ(f.field->cGetDate(), QDate(2024, 5, 10));
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST_F(DateFieldPopup, DateLimitsAndTheOtherEndOfTheRange)
{
    // The other end of a range acts as a limit too: with an end on 10 May the start can be 1 to 10
    // May, and with a start on 10 May the end can be 10 to 31 May. An edited value outside the
    // limits opens on the nearest one, so 5 January with a minimum of 10 February opens on 10
    // February.
    const struct {
        CustomCalendar::CalendarStyle style;
        QDate start, end, min, max;
        bool clickStart;
        QDate opensOn; // the edited value or today, moved into the limits
        QDate firstOffered, lastOffered;
    } cases[] = {
        { CustomCalendar::DateRange, {}, QDate(2024, 5, 10), {}, {}, true, QDate(2024, 5, 10),
            QDate(2024, 5, 1), QDate(2024, 5, 10) },
        { CustomCalendar::DateRange, QDate(2024, 5, 10), QDate(2024, 5, 20), {}, {}, false,
            QDate(2024, 5, 20), QDate(2024, 5, 10), QDate(2024, 5, 31) },
        { CustomCalendar::SingleDate, {}, {}, QDate(2020, 3, 10), QDate(2020, 3, 20), false,
            QDate(2020, 3, 20), QDate(2020, 3, 10), QDate(2020, 3, 20) },
        { CustomCalendar::SingleDate, {}, QDate(2024, 1, 5), QDate(2024, 2, 10), QDate(2024, 2, 20), false,
            QDate(2024, 2, 10), QDate(2024, 2, 10), QDate(2024, 2, 20) },
        { CustomCalendar::SingleDate, {}, QDate(2024, 2, 15), {}, {}, false, QDate(2024, 2, 15),
            QDate(2024, 2, 1), QDate(2024, 2, 29) },
    };
    for (const auto& c : cases) {
        Field f(c.style);
        if (c.start.isValid())
            f.field->cSetStartDate(c.start);
        if (c.end.isValid())
            f.field->cSetEndDate(c.end);
        f.field->cSetDateSelectRange(c.min, c.max);
        inPopup(f.field, [&](CustomMainWindow* popup) {
            QCustomCalendarWidget* calendar = calendarIn(popup);
            EXPECT_EQ(calendar->GetSelectedDate(), c.opensOn);
            QDate first, last;
            // Starts on the first of the month, for the 20th by going back 19 days, and runs until
            // the month changes, noting the first and the last offered day.
            for (QDate d = c.opensOn.addDays(1 - c.opensOn.day()); d.month() == c.opensOn.month();
                 d = d.addDays(1)) {
                if (offered(calendar, d)) {
                    first = first.isValid() ? first : d;
                    last = d;
                }
            }
            EXPECT_EQ(first, c.firstOffered);
            EXPECT_EQ(last, c.lastOffered);
            popup->close();
        });
        (c.clickStart ? f.startButton() : f.endButton())->click();
    }
}

// The time limits belong to the first and last day alone: 1 May starts at 8:00, 3 May ends at
// 18:00, and 2 May has the full day. The table ends with 1 May again to show that the picker takes
// the limits back when the user returns to a day.
TEST_F(DateFieldPopup, DateTimeRangeOffersDaysAndTimesWithinTheLimits)
{
    Field f(CustomCalendar::DateTimeRange);
    f.field->cSetDateTimeSelectRange(
        QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0)), QDateTime(QDate(2024, 5, 3), QTime(18, 0, 0)));
    QSignalSpy changed(f.field, &CustomCalendar::SigRangedChanged);
    inPopup(f.field, [&](CustomMainWindow* popup) {
        QCustomCalendarWidget* calendar = calendarIn(popup);
        const Rollers r = rollersOf(popup->findChild<PickTimeWidget*>());
        for (const QDate& d : { QDate(2024, 4, 30), QDate(2024, 5, 4) })
            EXPECT_FALSE(offered(calendar, d));
        const struct {
            QDate day;
            std::pair<int, int> hours, minutesAtFirstHour, minutesAtLastHour;
        } days[] = {
            { QDate(2024, 5, 1), { 8, 23 }, { 0, 59 }, { 0, 59 } },
            { QDate(2024, 5, 2), { 0, 23 }, { 0, 59 }, { 0, 59 } },
            { QDate(2024, 5, 3), { 0, 18 }, { 0, 59 }, { 0, 0 } },
            { QDate(2024, 5, 1), { 8, 23 }, { 0, 59 }, { 0, 59 } },
        };
        for (const auto& d : days) {
            EXPECT_TRUE(offered(calendar, d.day));
            clickDay(calendar, d.day);
            // In a date-time pop-up a day click only picks the day; OK ends the pop-up.
            EXPECT_TRUE(popup->isVisible());
            EXPECT_EQ(validRange(r.hour), d.hours) << d.day.toString().toStdString();
            // The roller is set directly, so OnValueChanged has to be called for the picker to
            // work out the minutes for that hour. At 18 on 3 May just minute 0 is left, because
            // the maximum is 18:00:00.
            r.hour->SetSelectedValue(d.hours.first);
            popup->findChild<PickTimeWidget*>()->OnValueChanged();
            EXPECT_EQ(validRange(r.minute), d.minutesAtFirstHour);
            r.hour->SetSelectedValue(d.hours.second);
            popup->findChild<PickTimeWidget*>()->OnValueChanged();
            EXPECT_EQ(validRange(r.minute), d.minutesAtLastHour);
        }
        clickDay(calendar, QDate(2024, 5, 3));
        r.hour->SetSelectedValue(12);
        popup->findChild<PickTimeWidget*>()->OnValueChanged();
        clickOk(popup);
    });
    f.startButton()->click();
    EXPECT_EQ(f.field->cGetStartDateTime(), QDateTime(QDate(2024, 5, 3), QTime(12, 0, 0)));
    EXPECT_EQ(changed.count(), 1);
}

// The pop-up edits the end while the start, 2 May 10:00, serves as the lower limit. 1 May is not
// offered, and the days between the two ends are shaded from the moment it opens.
TEST_F(DateFieldPopup, RangeStartLimitsTheEndAndIsMarked)
{
    Field f(CustomCalendar::DateTimeRange);
    f.field->cSetStartDateTime(QDateTime(QDate(2024, 5, 2), QTime(10, 0, 0)));
    f.field->cSetEndDateTime(QDateTime(QDate(2024, 5, 4), QTime(12, 0, 0)));
    inPopup(f.field, [&](CustomMainWindow* popup) {
        QCustomCalendarWidget* calendar = calendarIn(popup);
        const Rollers r = rollersOf(popup->findChild<PickTimeWidget*>());
        EXPECT_EQ(calendar->GetSelectedDate(), QDate(2024, 5, 4));
        EXPECT_EQ(popup->findChild<PickTimeWidget*>()->GetTime(), QTime(12, 0, 0));
        EXPECT_FALSE(offered(calendar, QDate(2024, 5, 1)));
        EXPECT_EQ(validRange(r.hour), std::make_pair(0, 23));
        EXPECT_EQ(background(dayCell(calendar, QDate(2024, 5, 3))), kInclude);
        // The shading follows the new end at once: 3 and 4 lie between, 2 and 5 are the ends.
        clickDay(calendar, QDate(2024, 5, 5));
        for (int day : { 3, 4 })
            EXPECT_EQ(background(dayCell(calendar, QDate(2024, 5, day))), kInclude) << day;
        for (int day : { 2, 5 })
            EXPECT_EQ(background(dayCell(calendar, QDate(2024, 5, day))), kMarked) << day;
        // On the start's day no time before the start is offered.
        clickDay(calendar, QDate(2024, 5, 2));
        EXPECT_EQ(validRange(r.hour), std::make_pair(10, 23));
        clickOk(popup);
    });
    f.endButton()->click();
    // The time on show, 12:00, is later than 10:00 and so survives the move to the start's day.
    EXPECT_EQ(f.field->cGetEndDateTime(), QDateTime(QDate(2024, 5, 2), QTime(12, 0, 0)));
}

TEST_F(DateFieldPopup, OkAtOnceStoresAValueWithinTheLimits)
{
    // With both limits in 2020 the day moves to the last one allowed, and the time shown is
    // midnight, which is below 17:00 and stays. With limits in 2099 the day is the first one
    // allowed, where midnight is too early and becomes 9:30. The last row shows that the minimum
    // works without a maximum.
    const struct {
        QDateTime min, max, expected;
    } cases[] = {
        // Limits before today and after it: the pop-up opens on the nearest allowed moment.
        { QDateTime(QDate(2020, 3, 10), QTime(9, 0)), QDateTime(QDate(2020, 3, 20), QTime(17, 0)),
            QDateTime(QDate(2020, 3, 20), QTime(0, 0)) },
        { QDateTime(QDate(2099, 3, 10), QTime(9, 30)), QDateTime(QDate(2099, 3, 20), QTime(17, 0)),
            QDateTime(QDate(2099, 3, 10), QTime(9, 30)) },
        { QDateTime(QDate(2099, 3, 10), QTime(9, 30)), QDateTime(),
            QDateTime(QDate(2099, 3, 10), QTime(9, 30)) },
    };
    for (const auto& c : cases) {
        Field f(CustomCalendar::SingleDateTime);
        f.field->cSetDateTimeSelectRange(c.min, c.max);
        inPopup(f.field, [](CustomMainWindow* popup) { clickOk(popup); });
        f.endButton()->click();
        EXPECT_EQ(f.field->cGetDateTime(), c.expected);
    }
}

// In the date style no click is accepted, so the pop-up stays until it is closed. In the date-time
// style OK does end the pop-up, but it must neither store a value nor signal.
TEST_F(DateFieldPopup, LimitsInTheWrongOrderStoreNothing)
{
    Field dates(CustomCalendar::SingleDate);
    dates.field->cSetDateSelectRange(QDate(2024, 5, 20), QDate(2024, 5, 10));
    inPopup(dates.field, [](CustomMainWindow* popup) {
        QCustomCalendarWidget* calendar = calendarIn(popup);
        for (int i = 0; i < 42; ++i)
            calendar->findChild<QButtonGroup*>()->button(i)->click();
        EXPECT_TRUE(popup->isVisible());
        popup->close();
    });
    dates.endButton()->click();
    EXPECT_TRUE(dates.field->cGetDate().isNull());

    Field times(CustomCalendar::SingleDateTime);
    QSignalSpy changed(times.field, &CustomCalendar::SigRangedChanged);
    times.field->cSetDateTimeSelectRange(
        QDateTime(QDate(2024, 5, 3), QTime(18, 0)), QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
    inPopup(times.field, [](CustomMainWindow* popup) { clickOk(popup); });
    times.endButton()->click();
    EXPECT_TRUE(times.field->cGetDateTime().isNull());
    EXPECT_EQ(changed.count(), 0);
}

// The window is the field's parent, so deleting it takes the field, its pop-ups and the calendar
// along while their loops are still running. Each loop has to return through code whose object is
// gone.
TEST_F(DateFieldPopup, FieldDeletedWhileItsPopupsAreOpen)
{
    // Deleted in the field's own pop-up, in the date-time pop-up, and in the
    // calendar's month selector nested inside the field's pop-up.
    for (int depth : { 0, 1, 2 }) {
        auto* window = new QWidget;
        auto* field = new CustomCalendar(
            depth == 1 ? CustomCalendar::DateTimeRange : CustomCalendar::DateRange, window);
        window->show();
        QPointer<CustomCalendar> alive(field);
        QSignalSpy changed(field, &CustomCalendar::SigRangedChanged);
        // The second button is the start button; both styles used here are ranges and have one.
        auto* button = field->findChildren<CustomPushButton*>(QString(), Qt::FindDirectChildrenOnly).value(1);
        inPopup(field, [window, depth](CustomMainWindow* popup) {
            if (depth < 2) {
                delete window;
                return;
            }
            QCustomCalendarWidget* calendar = calendarIn(popup);
            // Armed before the click on the month button, which runs the nested loop and comes
            // back with the calendar already deleted. Nothing in this function may use the
            // calendar after that.
            inPopup(calendar, [window](CustomMainWindow*) { delete window; });
            calendar->findChild<QButtonGroup*>()->button(106)->click();
        });
        button->click();
        // The QPointer and the spy outlive the field and are the only things looked at here;
        // window, field and button are dangling by now.
        EXPECT_TRUE(alive.isNull()) << depth;
        EXPECT_EQ(changed.count(), 0);
    }
}

} // namespace
