/*
 * Shows a page of years or months as a grid of buttons and emits the chosen date when OK is
 * pressed. The widget forwards to a private object that builds the controls, holds the state and
 * signals the result back. Paging and cell clicks first change the year page or the working date,
 * and the cells are then redrawn from that state, the limits and the initial date. Until setData
 * has run, the cells carry no text.
 */
#include "skinkit/QCustomSelectWidget.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "CustomSelectPrivate.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomLineWidget.h"
#include "skinkit/CustomPushButton.h"

namespace {

// Only marked for translation here; tr() in initDate translates them, so the context must stay the
// class name tr() looks under. January is at index 0, hence the month - 1 there.
const char* const g_monthNames[]
    = { QT_TRANSLATE_NOOP("CustomSelectPrivate", "JAN"), QT_TRANSLATE_NOOP("CustomSelectPrivate", "FEB"),
          QT_TRANSLATE_NOOP("CustomSelectPrivate", "MAR"), QT_TRANSLATE_NOOP("CustomSelectPrivate", "APR"),
          QT_TRANSLATE_NOOP("CustomSelectPrivate", "MAY"), QT_TRANSLATE_NOOP("CustomSelectPrivate", "JUN"),
          QT_TRANSLATE_NOOP("CustomSelectPrivate", "JUL"), QT_TRANSLATE_NOOP("CustomSelectPrivate", "AUG"),
          QT_TRANSLATE_NOOP("CustomSelectPrivate", "SEP"), QT_TRANSLATE_NOOP("CustomSelectPrivate", "OCT"),
          QT_TRANSLATE_NOOP("CustomSelectPrivate", "NOV"), QT_TRANSLATE_NOOP("CustomSelectPrivate", "DEC") };

// The same day in another year or month, limited to that month's length.
QDate withDayLimited(int year, int month, int day)
{
    // The first exists in every month of a valid year, so it can tell the month's length: 31
    // January moved to February 2023 becomes the 28th. Month 0, or year 0, which QDate does not
    // have, gives an invalid date.
    const QDate first(year, month, 1);
    if (!first.isValid())
        return QDate();
    return QDate(year, month, qMin(day, first.daysInMonth()));
}

// The C++ remainder takes the sign of the dividend, so a negative one is lifted into 0 to divisor
// - 1: -6 % 20 is -6 and becomes 14. The divisor must be positive.
int floorMod(qint64 value, int divisor)
{
    const qint64 r = value % divisor;
    return int(r < 0 ? r + divisor : r);
}

} // namespace

// ---- private part -----------------------------------------------------------------

CustomSelectPrivate::CustomSelectPrivate(QCustomSelectWidget::SelectType type, QCustomSelectWidget* owner)
    : m_pOwner(owner)
    , m_type(type)
{
}

CustomSelectPrivate::~CustomSelectPrivate() = default;

int CustomSelectPrivate::columns() const
{
    return m_type == QCustomSelectWidget::SelectYear ? 4 : 3;
}

int CustomSelectPrivate::cellCount() const
{
    // The 20 must match the step in the paging handlers and the page arithmetic in setData. Twenty
    // years fill five rows of four, twelve months four rows of three.
    return m_type == QCustomSelectWidget::SelectYear ? 20 : 12;
}

// The controls become children of the owner, which deletes them, while the button group belongs to
// this object. Returns false without an owner or when a connection fails.
bool CustomSelectPrivate::initUI()
{
    if (!m_pOwner)
        return false;
    m_pTitle = new CustomLabel(m_pOwner);
    m_pPreviousBtn = new CustomPushButton(m_pOwner, CustomPushButton::Default);
    m_pNextBtn = new CustomPushButton(m_pOwner, CustomPushButton::Default);
    m_pOKBtn = new CustomPushButton(m_pOwner, CustomPushButton::Default);
    m_pButtonGroup = new QButtonGroup(this);
    auto* line = new CustomLineWidget(m_pOwner);
    line->cSetLineType(CustomLineWidget::Horizontal);
    line->setFixedHeight(1);
    line->cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_Line_Background"), Custom::Normal);

    m_pOKBtn->setText(tr("OK"));
    m_pOKBtn->cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_Button_Background"), Custom::Normal);
    m_pOKBtn->cSetFontSize(14, Custom::Normal);
    m_pOKBtn->cSetFontColor(QStringLiteral("DB_COLOR_Custom_Button_Font"), Custom::Normal);
    m_pPreviousBtn->setText(tr("<<"));
    m_pNextBtn->setText(tr(">>"));
    // On the cells' background, so that their text colours read on them too.
    for (CustomPushButton* page : { m_pPreviousBtn, m_pNextBtn })
        page->cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_DateBtn_Background"), Custom::Normal);
    m_pTitle->cSetFontSize(14, Custom::Normal);

    auto* grid = new QGridLayout;
    const int n = cellCount();
    const int cols = columns();
    for (int k = 0; k < n; ++k) {
        auto* cell = new CustomPushButton(m_pOwner, CustomPushButton::Default);
        // Ids run from 0 without a gap because initDate walks them until one is missing. The same
        // number gives the place: with four columns, cell 7 lands in row 1, column 3.
        m_pButtonGroup->addButton(cell, k);
        grid->addWidget(cell, k / cols, k % cols);
    }

    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(m_pPreviousBtn);
    pageRow->addStretch();
    pageRow->addWidget(m_pTitle);
    pageRow->addStretch();
    pageRow->addWidget(m_pNextBtn);
    auto* layout = new QVBoxLayout(m_pOwner);
    layout->addLayout(pageRow, 1);
    layout->addLayout(grid, 5);
    layout->addWidget(line);
    layout->addWidget(m_pOKBtn, 1, Qt::AlignRight | Qt::AlignVCenter);

    return connect(m_pPreviousBtn, &QPushButton::clicked, this, &CustomSelectPrivate::onPreviousBtnClicked)
        && connect(m_pNextBtn, &QPushButton::clicked, this, &CustomSelectPrivate::onNextBtnClicked)
        && connect(m_pOKBtn, &QPushButton::clicked, this, &CustomSelectPrivate::onOKBtnClicked)
        && connect(m_pButtonGroup, &QButtonGroup::idClicked, this, &CustomSelectPrivate::OnBtnDateClicked);
}

void CustomSelectPrivate::setData(const QDate& current, const QDate& minimum, const QDate& maximum)
{
    m_initialDate = current;
    m_workingDate = current;
    m_minDate = minimum;
    m_maxDate = maximum;
    // Pages run 2001-2020, 2021-2040, ...: the page that holds the year.
    const qint64 y = current.year();
    // Takes off the year's offset within its page: 2020 has offset 19 and gives 2001, 2021 has
    // offset 0 and stays. For year -5 the offset is 14, so the page starts at -19.
    const qint64 first = y - floorMod(y - 1, 20);
    // The bound keeps the last year, 19 higher, inside int.
    m_nFirstYear = int(qBound<qint64>(INT_MIN, first, INT_MAX - 19));
    m_nLastYear = m_nFirstYear + 19;
    updateTitle();
    initDate(m_nFirstYear);
    SetSwitchBtnEnable();
}

void CustomSelectPrivate::updateTitle()
{
    if (!m_pTitle)
        return;
    if (m_type == QCustomSelectWidget::SelectYear)
        m_pTitle->setText(QStringLiteral("%1-%2").arg(m_nFirstYear).arg(m_nLastYear));
    else if (m_type == QCustomSelectWidget::SelectMonth)
        m_pTitle->setText(QStringLiteral("%1").arg(m_workingDate.year()));
}

void CustomSelectPrivate::applyLook(CustomPushButton* cell, Look look)
{
    static const struct {
        const char* font;
        const char* background;
        int border;
    } looks[] = {
        { "DB_COLOR_Custom_PickDate_Font_Dis", "DB_COLOR_Custom_DateBtn_Background", 0 },
        { "DB_COLOR_Custom_SelectDate_Font", "DB_COLOR_Custom_SelectDate_Background", 0 },
        { "DB_COLOR_Custom_CurrDate_Font", "DB_COLOR_Custom_CurrDate_Background", 1 },
        { "DB_COLOR_Custom_DateBtn_Font", "DB_COLOR_Custom_DateBtn_Background", 0 },
    };
    // The Look value is the row index, so the rows must keep the order of the enumeration.
    const auto& l = looks[look];
    cell->cSetFontColor(QLatin1String(l.font), Custom::Normal);
    cell->cSetBackgroundColor(QLatin1String(l.background), Custom::Normal);
    cell->cSetBorderWidth(l.border, Custom::AllEdge, Custom::Normal);
    if (look == Current)
        cell->cSetBorderColor(
            QStringLiteral("DB_COLOR_Custom_CurrDate_Font"), Custom::AllEdge, Custom::Normal);
}

// The order of the tests matters: outside the limits wins over selected, and selected over the
// initial date. An invalid limit greys the whole page. Month pages take their year from the
// working date and ignore firstYear.
void CustomSelectPrivate::initDate(int firstYear)
{
    if (!m_pButtonGroup)
        return;
    for (int i = 0;; ++i) {
        auto* cell = qobject_cast<CustomPushButton*>(m_pButtonGroup->button(i));
        if (!cell)
            break;
        if (m_type == QCustomSelectWidget::SelectYear) {
            const qint64 value = qint64(firstYear) + i;
            Look look = Normal;
            if (!m_minDate.isValid() || !m_maxDate.isValid() || value < m_minDate.year()
                || value > m_maxDate.year())
                look = Disabled;
            else if (m_workingDate.isValid() && value == m_workingDate.year())
                look = Selected;
            else if (m_initialDate.isValid() && value == m_initialDate.year())
                look = Current;
            applyLook(cell, look);
            cell->setText(tr("%1").arg(value));
            // OnBtnDateClicked reads the value back from here, so it needs no page arithmetic of
            // its own.
            cell->cSetUserData(value);
        } else if (m_type == QCustomSelectWidget::SelectMonth) {
            const int m = i + 1;
            // Sixteen exceeds any month number, so the keys sort as the dates do: December 2023 is
            // 32380 and January 2024 is 32385.
            const auto key = [](int year, int month) { return qint64(year) * 16 + month; };
            Look look = Normal;
            if (!m_workingDate.isValid() || !m_minDate.isValid() || !m_maxDate.isValid()
                || key(m_workingDate.year(), m) < key(m_minDate.year(), m_minDate.month())
                || key(m_workingDate.year(), m) > key(m_maxDate.year(), m_maxDate.month()))
                look = Disabled;
            else if (m == m_workingDate.month())
                look = Selected;
            else if (m_initialDate.isValid() && m == m_initialDate.month())
                look = Current;
            applyLook(cell, look);
            cell->setText(m <= 12 ? tr(g_monthNames[m - 1]) : QString());
            cell->cSetUserData(m);
        } else {
            cell->setText(QString());
        }
    }
    if (m_pOwner)
        m_pOwner->update();
}

void CustomSelectPrivate::SetSwitchBtnEnable()
{
    if (!m_pPreviousBtn || !m_pNextBtn)
        return;
    bool previous = false;
    bool next = false;
    if (m_type == QCustomSelectWidget::SelectYear || m_type == QCustomSelectWidget::SelectMonth) {
        if (!m_workingDate.isValid() || !m_minDate.isValid() || !m_maxDate.isValid())
            return;
        if (m_type == QCustomSelectWidget::SelectYear) {
            // A button is enabled while the limits reach beyond the page: for 2001-2020 with
            // limits in 1990 and 2020, previous is on and next is off.
            previous = m_nFirstYear > m_minDate.year();
            next = m_nLastYear < m_maxDate.year();
        } else {
            previous = m_workingDate.year() > m_minDate.year();
            next = m_workingDate.year() < m_maxDate.year();
        }
    }
    for (const auto& [button, enabled] :
        { std::pair { m_pPreviousBtn, previous }, std::pair { m_pNextBtn, next } }) {
        button->cSetFontColor(enabled ? QStringLiteral("DB_COLOR_Custom_DateBtn_Font")
                                      : QStringLiteral("DB_COLOR_Custom_PickDate_Font_Dis"),
            Custom::Normal);
        button->setEnabled(enabled);
        button->update();
    }
}

void CustomSelectPrivate::onPreviousBtnClicked()
{
    if (m_type == QCustomSelectWidget::SelectYear) {
        // Leaves before the subtraction could overflow int.
        if (m_nFirstYear < INT_MIN + 20)
            return;
        m_nFirstYear -= 20;
        m_nLastYear -= 20;
    } else if (m_type == QCustomSelectWidget::SelectMonth) {
        // Paging months moves the working date itself, so OK then reports the new year; addYears
        // turns 29 February 2024 into 28 February 2023. Paging years leaves the working date
        // alone.
        m_workingDate = m_workingDate.addYears(-1);
    }
    updateTitle();
    initDate(m_nFirstYear);
    SetSwitchBtnEnable();
}

void CustomSelectPrivate::onNextBtnClicked()
{
    if (m_type == QCustomSelectWidget::SelectYear) {
        if (m_nLastYear > INT_MAX - 20)
            return;
        m_nFirstYear += 20;
        m_nLastYear += 20;
    } else if (m_type == QCustomSelectWidget::SelectMonth) {
        m_workingDate = m_workingDate.addYears(1);
    }
    updateTitle();
    initDate(m_nFirstYear);
    SetSwitchBtnEnable();
}

void CustomSelectPrivate::OnBtnDateClicked(int id)
{
    auto* cell = qobject_cast<CustomPushButton*>(m_pButtonGroup ? m_pButtonGroup->button(id) : nullptr);
    if (!cell)
        return;
    const int v = cell->cUserData().toInt();
    // The other parts of the date are kept, with the day cut to fit. An invalid working date has
    // month 0, so the result stays invalid.
    if (m_type == QCustomSelectWidget::SelectYear)
        m_workingDate = withDayLimited(v, m_workingDate.month(), m_workingDate.day());
    else if (m_type == QCustomSelectWidget::SelectMonth)
        m_workingDate = withDayLimited(m_workingDate.year(), v, m_workingDate.day());
    else
        return;
    // A click never changes the page, so the title and page buttons need no refresh; the redraw
    // moves the selected look to the new cell.
    initDate(m_nFirstYear);
}

void CustomSelectPrivate::onOKBtnClicked()
{
    emit SigSelectDate(m_workingDate);
}

// ---- widget -----------------------------------------------------------------------

QCustomSelectWidget::QCustomSelectWidget(SelectType type, QWidget* parent)
    : CustomWidget(parent)
    , d(new CustomSelectPrivate(type, this))
{
    d->initUI();
    // Signals named as strings are matched at run time: changing the name or argument of either
    // one would still compile, but the connection would fail.
    connect(d, SIGNAL(SigSelectDate(QDate)), this, SIGNAL(SigSelectDate(QDate)));
}

QCustomSelectWidget::~QCustomSelectWidget()
{
    // The private object was given no parent, so it is deleted here, before the base destructor
    // removes the child widgets it points to.
    delete d;
    d = nullptr;
}

void QCustomSelectWidget::setData(const QDate& current, const QDate& minimum, const QDate& maximum)
{
    if (d)
        d->setData(current, minimum, maximum);
}
