/*
 * Draws one tile of temperature readings: name, value kind, alarm condition and current value,
 * with a curve shown at index 4 alone. The constructor makes the controls and lays them out; after
 * that the setters push data in. SetAlarmParam stores the rule that SetCurrentTemp tests, so a
 * changed rule alters the tile's colours only with the next value. SetCurveTemp runs its last
 * sample through SetCurrentTemp and then passes the history to the plot. Events of the labels come
 * back through eventFilter, which keeps line heights and the value's font size fitting.
 */
#include "WindowDisplayItemWidget.h"

#include "TempCurvePlot.h"
#include "TempRegionTitle.h"

#include <basekit/VeskStringUtil.h>

#include <skinkit/CustomLabel.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <new>

namespace {

constexpr int kCurveRow = 4;
// The value's designed size, and the smallest it is drawn at when the
// texts beside it leave too little of the row.
constexpr int kValuePixels = 30;
constexpr int kValueLeastPixels = 12;

QString celsius()
{
    // U+2103, the degree-Celsius sign, from its UTF-8 bytes.
    static const char bytes[] = "\xE2\x84\x83";
    return VeskInterface::char2QString(bytes, 3, "UTF-8");
}

} // namespace

WindowDisplayItemWidget::WindowDisplayItemWidget(int nIndex, QWidget* parent)
    : CustomWidget(parent)
    , m_nIndex(nIndex)
{
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    // The plot exists at any index and is merely hidden outside the curve row, so the setters can
    // call it without a test.
    if (m_nIndex == kCurveRow) {
        setFixedSize(286, 208);
        m_pCurvePlot->show();
    } else {
        setFixedSize(288, 88);
        m_pCurvePlot->hide();
    }
    // ChangeAlarmState sets a background only when the state changes, so the first image has to be
    // set here.
    cSetBackgroundImage(BackgroundImage(false), Custom::Normal);
}

WindowDisplayItemWidget::~WindowDisplayItemWidget()
{
    Release();
}

void WindowDisplayItemWidget::Release()
{
}

bool WindowDisplayItemWidget::InitWidget()
{
    // The order matters: InitLayout places the labels and the plot that InitCtrl makes, and the
    // first failure skips the rest.
    if (!InitCtrl() || !InitSignals() || !InitLayout()) {
        Release();
        return false;
    }
    return true;
}

bool WindowDisplayItemWidget::InitCtrl()
{
    m_pNameLabel = new (std::nothrow) CustomLabel(this);
    m_pSourceLabel = new (std::nothrow) CustomLabel(this);
    m_pAlarmLabel = new (std::nothrow) CustomLabel(this);
    m_pValueLabel = new (std::nothrow) CustomLabel(this);
    if (!m_pNameLabel || !m_pSourceLabel || !m_pAlarmLabel || !m_pValueLabel)
        return false;
    // The plot's constructor may itself run out of memory and throw, which a nothrow new would not
    // stop; the catch turns that into the same false as a missing label.
    try {
        m_pCurvePlot = new TempCurvePlot(this);
    } catch (const std::bad_alloc&) {
        return false;
    }

    // Named for the tests and the text-fit report.
    m_pNameLabel->setObjectName(QStringLiteral("NameLabel"));
    m_pSourceLabel->setObjectName(QStringLiteral("SourceLabel"));
    m_pAlarmLabel->setObjectName(QStringLiteral("AlarmLabel"));
    m_pValueLabel->setObjectName(QStringLiteral("ValueLabel"));
    m_pCurvePlot->setObjectName(QStringLiteral("CurvePlot"));

    m_pNameLabel->cSetFontSize(16, Custom::Normal);
    m_pNameLabel->cSetFontColor(QStringLiteral("#EBEBEB"), Custom::Normal);
    QFont bold = m_pNameLabel->font();
    bold.setWeight(75);
    m_pNameLabel->setFont(bold);
    m_pNameLabel->setFixedWidth(136);

    m_pSourceLabel->cSetFontSize(14, Custom::Normal);
    m_pSourceLabel->cSetFontColor(QStringLiteral("#D9D9D9"), Custom::Normal);

    m_pAlarmLabel->cSetFontSize(14, Custom::Normal);
    m_pAlarmLabel->cSetFontColor(QStringLiteral("#D9D9D9"), Custom::Normal);
    // Stays hidden until SetAlarmParam brings a condition other than 2.
    m_pAlarmLabel->hide();

    m_pValueLabel->cSetFontSize(kValuePixels, Custom::Normal);
    m_pValueLabel->cSetFontColor(QStringLiteral("#FFFFFF"), Custom::Normal);
    // The row is of fixed width: the region's title and the value kind
    // with the alarm condition keep the room their texts need, and the
    // value takes the rest (FitValue), so that a wide font or a long kind
    // never pushes one over the other.
    m_pValueLabel->setSizePolicy(QSizePolicy::Ignored, m_pValueLabel->sizePolicy().verticalPolicy());
    for (CustomLabel* label : { m_pNameLabel, m_pSourceLabel, m_pAlarmLabel, m_pValueLabel }) {
        FitLine(label);
        label->installEventFilter(this);
    }

    m_pCurvePlot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return true;
}

bool WindowDisplayItemWidget::InitSignals()
{
    return true;
}

bool WindowDisplayItemWidget::InitLayout()
{
    auto* kinds = new (std::nothrow) QHBoxLayout;
    auto* texts = new (std::nothrow) QVBoxLayout;
    auto* top = new (std::nothrow) QHBoxLayout;
    auto* row = new (std::nothrow) QVBoxLayout;
    // None of the layouts has an owner yet, so a partial failure must delete them by hand;
    // deleting a null pointer does nothing.
    if (!kinds || !texts || !top || !row) {
        delete kinds;
        delete texts;
        delete top;
        delete row;
        return false;
    }
    for (QBoxLayout* box : { static_cast<QBoxLayout*>(kinds), static_cast<QBoxLayout*>(texts),
             static_cast<QBoxLayout*>(top), static_cast<QBoxLayout*>(row) }) {
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
    }
    kinds->addWidget(m_pSourceLabel);
    kinds->addWidget(m_pAlarmLabel);
    kinds->addStretch();

    texts->addWidget(m_pNameLabel);
    texts->addSpacing(8);
    texts->addLayout(kinds);

    top->addLayout(texts);
    top->addSpacing(12);
    // The only stretch factor in this row, so the value gets the width left over. In a 288-pixel
    // tile that is 288 - 22 - 25 - 12 - 136 = 93 pixels, as long as the kind and alarm texts need
    // no more than the name's 136.
    top->addWidget(m_pValueLabel, 132);

    // Must follow the loop above, which sets all margins to zero.
    row->setContentsMargins(22, 16, 25, 14);
    row->addLayout(top);
    row->addWidget(m_pCurvePlot);
    // A hidden plot takes no height, so the stretch holds the texts at the top: 88 - 16 - 14
    // leaves 58 pixels, of which the designed texts use 21 + 8 + 19 = 48.
    if (m_nIndex != kCurveRow)
        row->addStretch();
    setLayout(row);
    return true;
}

// The height is worked out anew at each call, so it also shrinks back: a name whose line is 25
// pixels high gets 25, one with 18 gets 21.
void WindowDisplayItemWidget::FitLine(QWidget* label)
{
    // The row's heights are made for a font with a short line; the skin's
    // and the fallback fonts' lines are taller, and a label is never lower
    // than its line.
    int designed = 19;
    if (label == m_pNameLabel)
        designed = 21;
    else if (label == m_pValueLabel)
        designed = 40;
    label->setFixedHeight(qMax(designed, label->fontMetrics().height()));
}

bool WindowDisplayItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The skin sets the labels' font family after they were made.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Polish) {
        if (auto* label = qobject_cast<QWidget*>(watched))
            FitLine(label);
    }
    // The value's room changes when the kind or alarm text beside it grows or shrinks; a new value
    // is fitted by SetCurrentTemp instead.
    if (watched == m_pValueLabel && (event->type() == QEvent::Resize || event->type() == QEvent::Polish))
        FitValue();
    return CustomWidget::eventFilter(watched, event);
}

// Starts from the full size each time, so the font grows back when the text gets shorter or the
// room wider. If width shrinks in step with size, a text 120 pixels wide at size 30 fits a room of
// 93 at size 23, being about 92 wide. At the least size the loop stops even if the text is still
// too wide.
void WindowDisplayItemWidget::FitValue()
{
    if (!m_pValueLabel)
        return;
    const QString text = m_pValueLabel->text();
    const int room = m_pValueLabel->contentsRect().width();
    if (text.isEmpty() || room <= 0)
        return;
    QFont font = m_pValueLabel->font();
    int pixels = kValuePixels;
    font.setPixelSize(pixels);
    while (pixels > kValueLeastPixels && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(--pixels);
    // A font change can raise events that lead back here; the same text and room give the same
    // size, so this test ends the cycle.
    if (pixels != m_nValuePixels) {
        m_nValuePixels = pixels;
        m_pValueLabel->cSetFontSize(pixels, Custom::Normal);
    }
}

QString WindowDisplayItemWidget::BackgroundImage(bool bAlarm) const
{
    const QString state = bAlarm ? QStringLiteral("abnormal") : QStringLiteral("normal");
    return m_nIndex == kCurveRow
        ? QStringLiteral(":/Vesk/Temperature/bg_temperaturewindow_%1_linecharts.png").arg(state)
        : QStringLiteral(":/Vesk/Temperature/bg_temperaturewindow_%1.png").arg(state);
}

void WindowDisplayItemWidget::SetROIName(int nRegion)
{
    m_pNameLabel->setText(GetTitleContent(nRegion));
}

// An unknown type clears the label. The text is translated at the time of the call, so a later
// change of language shows only after the next one.
void WindowDisplayItemWidget::SetSourceType(int nType)
{
    QString text;
    switch (nType) {
    case 0:
        text = QCoreApplication::translate("WindowDisplayItemWidget", "Maximum");
        break;
    case 1:
        text = QCoreApplication::translate("WindowDisplayItemWidget", "Minimum");
        break;
    case 2:
        text = QCoreApplication::translate("WindowDisplayItemWidget", "Average");
        break;
    case 3:
        text = QCoreApplication::translate("WindowDisplayItemWidget", "Variation");
        break;
    default:
        break;
    }
    m_pSourceLabel->setText(text);
}

// Condition 0 alarms above the threshold, 1 below it, and 2 means no alarm, which hides the text
// and the plot's line and leaves the stored threshold alone.
void WindowDisplayItemWidget::SetAlarmParam(int nCondition, float fThreshold)
{
    m_nAlarmRule = nCondition;
    m_pAlarmLabel->setVisible(nCondition != 2);
    if (nCondition == 2) {
        m_pCurvePlot->SetAlarmLine(false, 0);
        return;
    }
    m_fAlarmValue = fThreshold;
    // The leading space parts this text from the kind, as the layout has no spacing. Condition 0
    // with 37.3 reads " > 37.3℃": the six digits of 'g' drop the float's rounding error.
    m_pAlarmLabel->setText(QStringLiteral(" %1 %2%3")
                               .arg(nCondition == 0 ? QStringLiteral(">") : QStringLiteral("<"))
                               .arg(QString::number(fThreshold, 'g'))
                               .arg(celsius()));
    m_pCurvePlot->SetAlarmLine(true, fThreshold);
}

void WindowDisplayItemWidget::SetCurrentTemp(float fTemp)
{
    m_pValueLabel->setText(QStringLiteral("%1 %2").arg(QString::number(fTemp, 'f', 1), celsius()));
    // The label's width ignores its text, so a longer value causes no resize and must be fitted
    // here.
    FitValue();
    // The unrounded value is compared, and strictly: with condition 0 and threshold 37.5, a
    // reading of 37.54 shows as 37.5 and alarms, while exactly 37.5 does not.
    switch (m_nAlarmRule) {
    case 0:
        ChangeAlarmState(fTemp > m_fAlarmValue);
        break;
    case 1:
        ChangeAlarmState(fTemp < m_fAlarmValue);
        break;
    case 2:
        ChangeAlarmState(false);
        break;
    default:
        // A condition the page does not know keeps the look it has.
        break;
    }
}

void WindowDisplayItemWidget::ChangeAlarmState(bool bAlarm)
{
    // Spares a new image and a repaint for each sample that leaves the state as it was.
    if (bAlarm == m_bAlarm)
        return;
    m_bAlarm = bAlarm;
    m_pValueLabel->cSetFontColor(
        bAlarm ? QStringLiteral("#FF0000") : QStringLiteral("#FFFFFF"), Custom::Normal);
    cSetBackgroundImage(BackgroundImage(bAlarm), Custom::Normal);
    update();
}

void WindowDisplayItemWidget::SetCurveTemp(const QVector<float>& vecData, bool bReset, QDateTime start)
{
    // The camera view never sends an empty history; should one come, the
    // last curve and value stay.
    if (vecData.isEmpty())
        return;
    // The newest sample is the last one; last() needs a vector that is not empty, hence the test
    // above.
    SetCurrentTemp(vecData.last());
    m_pCurvePlot->UpDateCurveData(vecData, bReset, start);
}

// Clears the plot alone; the value and the alarm look stay until the next reading.
void WindowDisplayItemWidget::ResetCurve()
{
    m_pCurvePlot->ResetCurve();
}
