/*
 * Lets the user pick a time on three rollers and places that picker beside a calendar with an OK
 * button. A roller shows consecutive numbers around its selected value, changes it by drag or
 * wheel, clamps it and signals. PickTimeWidget listens to its rollers and renews the minute and
 * second limits, which depend on the hour and minute selected. Each roller has two ranges: the
 * outer one decides which numbers appear, the valid one which can be selected. The OK button sends
 * out the time alone, so the date has to be read from the calendar.
 */
#include "skinkit/PickDateTimeWidget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "WheelDelta.h"
#include "skinkit/CustomLineWidget.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/QCustomCalendarWidget.h"

namespace {

// Makes a line one pixel thick. Only the thickness is fixed; the length is left to the layout that
// takes the line in.
CustomLineWidget* separator(CustomLineWidget::LineType type, QWidget* parent)
{
    auto* line = new CustomLineWidget(parent);
    line->cSetLineType(type);
    if (type == CustomLineWidget::Vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    line->cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_Line_Background"), Custom::Normal);
    return line;
}

} // namespace

// ---- roller -----------------------------------------------------------------------

ScrollLabel::ScrollLabel(int rowCount, QWidget* parent)
    : CustomLabel(parent)
{
    // Without rows there is no layout and m_rows stays empty, which AdjustContent and the drag
    // handler both accept.
    if (rowCount < 1)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // With seven rows this is row 3, the one in which AdjustContent writes the selected value.
    const int middle = rowCount / 2;
    m_rows.reserve(std::size_t(rowCount));
    for (int i = 0; i < rowCount; ++i) {
        auto* holder = new QWidget(this);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->setSpacing(0);
        auto* row = new CustomLabel(holder);
        row->cSetBackgroundColor(i == middle ? QStringLiteral("DB_COLOR_Custom_PickDate_Background_Gray")
                                             : QStringLiteral("DB_COLOR_Custom_PickDate_Background_White"),
            Custom::Normal);
        row->setAlignment(Qt::AlignCenter);
        row->cSetFontSize(14, Custom::Normal);
        row->cSetFontFamily(QStringLiteral("HelveticaNeue"), Custom::Normal);
        holderLayout->addWidget(row);
        layout->addWidget(holder);
        m_rows.push_back(row);
    }
}

ScrollLabel::~ScrollLabel() = default;

void ScrollLabel::SetRange(int min, int max)
{
    m_nRangeMin = min;
    m_nRangeMax = max;
    AdjustContent();
}

void ScrollLabel::SetValidRange(int min, int max)
{
    m_nValidMin = min;
    m_nValidMax = max;
    AdjustContent();
}

void ScrollLabel::SetSelectedValue(int value)
{
    m_nSelected = value;
    AdjustContent();
}

int ScrollLabel::GetSelectedValue() const
{
    return m_nSelected;
}

// Clamps the selection into the valid range, then rewrites the rows around it. The setters and the
// input handlers all end here, so they may store an unclamped m_nSelected first. The upper limit
// is checked last and wins if the valid range is inverted.
void ScrollLabel::AdjustContent()
{
    if (m_nSelected < m_nValidMin)
        m_nSelected = m_nValidMin;
    if (m_nSelected > m_nValidMax)
        m_nSelected = m_nValidMax;
    const int n = int(m_rows.size());
    const int h = (n - 1) / 2;
    const QString normal = QStringLiteral("DB_COLOR_Custom_PickDate_Font");
    const QString disabled = QStringLiteral("DB_COLOR_Custom_PickDate_Font_Dis");
    for (int i = 0; i < n; ++i) {
        CustomLabel* row = m_rows[std::size_t(i)];
        // Counted in 64 bits, because a selection near the limits of int would overflow once
        // offset. With seven rows h is 3: when 22 is selected in a range of 0 to 23, the rows
        // stand for 19 to 25, and those for 24 and 25 stay empty.
        const qint64 v = qint64(m_nSelected) - h + i;
        if (i == h) {
            row->setText(QString::number(m_nSelected));
        } else if (i < h) {
            if (v < m_nRangeMin) {
                row->setText(QString());
            } else {
                row->setText(QString::number(v));
                // A number inside the outer range but outside the valid one is still shown, in the
                // disabled colour. The middle row needs no such test, as the clamp above has made
                // its value valid.
                row->cSetFontColor(v < m_nValidMin ? disabled : normal, Custom::Normal);
            }
        } else {
            if (v > m_nRangeMax) {
                row->setText(QString());
            } else {
                row->setText(QString::number(v));
                row->cSetFontColor(v > m_nValidMax ? disabled : normal, Custom::Normal);
            }
        }
    }
}

void ScrollLabel::mousePressEvent(QMouseEvent* event)
{
    CustomLabel::mousePressEvent(event);
    m_bPressed = true;
    m_nPressX = qRound(event->localPos().x());
    m_nPressY = qRound(event->localPos().y());
    // Kept for the whole drag: each move is worked out from the press and not from the previous
    // move, so rounding does not add up.
    m_nPressValue = m_nSelected;
}

void ScrollLabel::mouseReleaseEvent(QMouseEvent* event)
{
    CustomLabel::mouseReleaseEvent(event);
    m_bPressed = false;
}

void ScrollLabel::mouseMoveEvent(QMouseEvent* event)
{
    CustomLabel::mouseMoveEvent(event);
    if (!m_bPressed)
        return;
    const int n = int(m_rows.size());
    if (n < 1)
        return;
    // A widget with fewer pixels than rows would give a height of 0 and a division by zero below.
    const int rowHeight = height() / n;
    if (rowHeight < 1)
        return;
    const qint64 y = qRound(event->localPos().y());
    // Dragging down lowers the value by one for each full row height. Pressed at y 100 with 10
    // selected and rows 30 high, a move to y 165 gives 65 / 30 = 2 and so 8.
    const qint64 value = qint64(m_nPressValue) - (y - m_nPressY) / rowHeight;
    // The bound only makes the cast to int fit; the valid range is applied by AdjustContent.
    m_nSelected = int(qBound<qint64>(INT_MIN, value, INT_MAX));
    AdjustContent();
    emit SigTimeChanged();
}

void ScrollLabel::wheelEvent(QWheelEvent* event)
{
    CustomLabel::wheelEvent(event);
    // One wheel notch is 120 units, and a positive delta lowers the value. A smaller delta divides
    // to 0 and leaves the value alone, though the signal is still sent.
    const qint64 value = qint64(m_nSelected) - wheelDelta(event) / 120;
    m_nSelected = int(qBound<qint64>(INT_MIN, value, INT_MAX));
    AdjustContent();
    emit SigTimeChanged();
}

// ---- time picker ------------------------------------------------------------------

PickTimeWidget::PickTimeWidget(QWidget* parent)
    : QWidget(parent)
{
    m_pTitle = new CustomLabel(this);
    m_pTitle->setFixedHeight(35);
    m_pTitle->cSetFontFamily(QStringLiteral("HelveticaNeue-Medium"), Custom::Normal);
    m_pTitle->cSetFontSize(14, Custom::Normal);
    m_pTitle->cSetFontColor(QStringLiteral("DB_COLOR_Custom_Font_MidBlack"), Custom::Normal);

    const struct {
        ScrollLabel** roller;
        int max;
    } rollers[] = { { &m_pHour, 23 }, { &m_pMinute, 59 }, { &m_pSecond, 59 } };
    // The loop creates the rollers through pointers to the members, so it must run before the
    // layout and the connections below use them.
    for (const auto& r : rollers) {
        *r.roller = new ScrollLabel(7, this);
        (*r.roller)->setFixedWidth(55);
        (*r.roller)->SetRange(0, r.max);
        (*r.roller)->SetValidRange(0, r.max);
    }

    // Has no parent yet; addLayout below hands it to m_pVLayout, which is installed on this
    // widget.
    m_pHLayout = new QHBoxLayout;
    m_pHLayout->setSpacing(0);
    m_pHLayout->setContentsMargins(0, 0, 0, 0);
    m_pHLayout->addWidget(m_pHour);
    m_pHLayout->addWidget(separator(CustomLineWidget::Vertical, this));
    m_pHLayout->addWidget(m_pMinute);
    m_pHLayout->addWidget(separator(CustomLineWidget::Vertical, this));
    m_pHLayout->addWidget(m_pSecond);

    m_pVLayout = new QVBoxLayout(this);
    m_pVLayout->setSpacing(0);
    m_pVLayout->setContentsMargins(0, 0, 0, 0);
    m_pVLayout->addWidget(m_pTitle, 0, Qt::AlignHCenter);
    m_pVLayout->addWidget(separator(CustomLineWidget::Horizontal, this));
    m_pVLayout->addLayout(m_pHLayout);

    for (ScrollLabel* roller : { m_pHour, m_pMinute, m_pSecond })
        connect(roller, &ScrollLabel::SigTimeChanged, this, &PickTimeWidget::OnValueChanged);
}

PickTimeWidget::~PickTimeWidget() = default;

QTime PickTimeWidget::GetTime() const
{
    if (!m_pHour || !m_pMinute || !m_pSecond)
        return QTime();
    return QTime(
        m_pHour->GetSelectedValue(), m_pMinute->GetSelectedValue(), m_pSecond->GetSelectedValue(), 0);
}

// The rollers clamp each field to the valid range they hold at this moment and send no signal, so
// the dependent limits are not renewed here. An invalid time yields -1 for each field, which the
// clamp raises to the lower limit.
void PickTimeWidget::SetSelectTime(const QTime& time)
{
    if (!m_pHour || !m_pMinute || !m_pSecond)
        return;
    m_pHour->SetSelectedValue(time.hour());
    m_pMinute->SetSelectedValue(time.minute());
    m_pSecond->SetSelectedValue(time.second());
}

void PickTimeWidget::applyValidRanges()
{
    // Limits apply only when both ends are set and in order; otherwise the rollers are open to the
    // whole day.
    const bool limited = m_minTime.isValid() && m_maxTime.isValid() && m_minTime < m_maxTime;
    // The minute and second limits depend on the hour and minute selected;
    // when a limit moves one of those, the ranges are worked out again for
    // the new selection, so the rollers never offer a time outside the range.
    for (int pass = 0; pass < 3; ++pass) {
        const QTime t = GetTime();
        if (!limited) {
            m_pHour->SetValidRange(0, 23);
            m_pMinute->SetValidRange(0, 59);
            m_pSecond->SetValidRange(0, 59);
            return;
        }
        // Compared with t, taken before the ranges change, so a correction reaches one field
        // further in each pass. With limits of 10:30:15 and 12:00:00, 09:20:05 becomes 10:20:05,
        // then 10:30:05, then 10:30:15, which is why three passes are enough.
        const bool atMinHour = t.hour() == m_minTime.hour();
        const bool atMaxHour = t.hour() == m_maxTime.hour();
        m_pHour->SetValidRange(m_minTime.hour(), m_maxTime.hour());
        m_pMinute->SetValidRange(atMinHour ? m_minTime.minute() : 0, atMaxHour ? m_maxTime.minute() : 59);
        const bool atMinMinute = atMinHour && t.minute() == m_minTime.minute();
        const bool atMaxMinute = atMaxHour && t.minute() == m_maxTime.minute();
        m_pSecond->SetValidRange(atMinMinute ? m_minTime.second() : 0, atMaxMinute ? m_maxTime.second() : 59);
        // An unchanged selection means that the limits just set were worked out from the final
        // hour and minute.
        if (GetTime() == t)
            return;
    }
}

void PickTimeWidget::OnValueChanged()
{
    if (!m_pTitle || !m_pHour || !m_pMinute || !m_pSecond)
        return;
    const QTime t = GetTime();
    // SetValidRange clamps without emitting SigTimeChanged, so a correction made here does not
    // call this slot again.
    applyValidRanges();
    m_pTitle->setText(QStringLiteral("%1:%2:%3").arg(t.hour()).arg(t.minute()).arg(t.second()));
}

void PickTimeWidget::SetRangeTime(const QTime& min, const QTime& max)
{
    // Stored first, because applyValidRanges reads these members when OnValueChanged runs at the
    // end.
    m_minTime = min;
    m_maxTime = max;
    if (!m_pHour || !m_pMinute || !m_pSecond)
        return;
    QTime t = GetTime();
    // A limit that is not set limits nothing.
    if (max.isValid() && max < t)
        t = max;
    // The lower limit is applied after the upper one and so has the last word if min lies after
    // max.
    if (min.isValid() && t < min)
        t = min;
    // The rollers still hold the previous range's limits, which would
    // otherwise clamp the new selection before the new limits apply.
    m_pHour->SetValidRange(0, 23);
    m_pMinute->SetValidRange(0, 59);
    m_pSecond->SetValidRange(0, 59);
    SetSelectTime(t);
    // Called directly, since SetSelectTime sends no signal that would bring the new limits into
    // the rollers.
    OnValueChanged();
}

// ---- date-time picker ---------------------------------------------------------------

PickDateTimeWidget::PickDateTimeWidget(QWidget* parent)
    : QWidget(parent)
{
    m_pCalendar = new QCustomCalendarWidget(this);
    m_pTimeWidget = new PickTimeWidget(this);
    m_pTimeWidget->setMinimumWidth(80);

    m_pHLayout = new QHBoxLayout;
    m_pHLayout->setSpacing(2);
    m_pHLayout->setContentsMargins(0, 0, 0, 0);
    m_pHLayout->addWidget(m_pCalendar);
    m_pHLayout->addWidget(m_pTimeWidget);

    CustomLineWidget* line = separator(CustomLineWidget::Horizontal, this);

    m_pOKBtn = new CustomPushButton(this, CustomPushButton::Default);
    m_pOKBtn->cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_Button_Background"), Custom::Normal);
    m_pOKBtn->cSetFontSize(14, Custom::Normal);
    m_pOKBtn->cSetFontColor(QStringLiteral("DB_COLOR_Custom_Button_Font"), Custom::Normal);
    m_pOKBtn->setText(tr("OK"));

    m_pVLayout = new QVBoxLayout(this);
    m_pVLayout->addLayout(m_pHLayout);
    m_pVLayout->addWidget(line);
    m_pVLayout->addWidget(m_pOKBtn, 0, Qt::AlignRight | Qt::AlignVCenter);

    connect(m_pOKBtn, &QPushButton::clicked, this, &PickDateTimeWidget::OnOKBtnClicked);
}

PickDateTimeWidget::~PickDateTimeWidget() = default;

QCustomCalendarWidget* PickDateTimeWidget::GetCalendar() const
{
    return m_pCalendar;
}

PickTimeWidget* PickDateTimeWidget::GetPickTimeWidget() const
{
    return m_pTimeWidget;
}

void PickDateTimeWidget::OnOKBtnClicked()
{
    if (!m_pTimeWidget)
        return;
    emit SigSelectTime(m_pTimeWidget->GetTime());
}
