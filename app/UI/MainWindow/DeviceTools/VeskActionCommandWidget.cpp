/*
 * Sends GigE Vision action commands through chosen network cards and lists the devices' answers.
 * SetDeviceListWidget waits for the first enumeration and then fills the card list with one check
 * box per card. The start button leads through onSend either to one direct call of
 * onActionCommandTimer or to a timer that calls it repeatedly. Such a cycle builds a command from
 * the cached keys and the switches, and issue sends it once for all cards or once per checked
 * card, then passes the answers to the acknowledgement list. m_bSending holds the state of the
 * button and locks the inputs, while m_bMessageOpen keeps cycles out during a failure message.
 */
#include "VeskActionCommandWidget.h"

#include "IVeskDeviceList.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QFunction.h"
#include "QTaskManager.h"
#include "VeskCamSelecteWidget.h"

#include <basekit/VeskStringUtil.h>
#include <grabwire/Grabwire.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSelectWidget.h>
#include <skinkit/CustomSpinBox.h>
#include <skinkit/CustomTitleBar.h>
#include <skinkit/CustomWidget.h>

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QPointer>
#include <QRegularExpression>
#include <QStringBuilder>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

// Item data role under which a row of the card list carries its whole network record.
constexpr int kNetworkRole = Qt::UserRole + 1;
constexpr int kMaxAckLines = 50;
constexpr unsigned kAckWait = 100;
constexpr int kIntervalMin = 1;
constexpr int kIntervalMax = 3600000;
const char* const kLabelColour = "DB_COLOR_CommonColor_Font_Little_Black";

// Shared by all windows of the process. The poll reads it on each tick, so a change also applies
// to a wait that is already running.
int s_enumWaitTimeoutMs = 30000;
// While this is empty, onBindBtn falls back to defaultChooser.
VeskActionCommandWidget::ChooserRunner s_chooser;

QString hexCode(unsigned code)
{
    // Lower case and without a prefix: 255 gives "ff". The texts around it supply the "0x".
    return QString::number(code, 16);
}

// A key as the user typed it: digits only are decimal, anything else hex
// with or without "0x" (unreadable text is 0). A decimal beyond 32 bits is
// refused rather than cut to its low bits.
bool readKey(const QString& text, uint32_t* key)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // "100" is the decimal number 100, while "0x100" has a letter and takes the hex path, giving
    // 256. A refused text leaves *key as it was.
    if (digits.match(text).hasMatch()) {
        bool ok = false;
        const qulonglong value = text.toULongLong(&ok);
        if (!ok || value > 0xFFFFFFFFull)
            return false;
        *key = static_cast<uint32_t>(value);
        return true;
    }
    *key = static_cast<uint32_t>(static_cast<unsigned long long>(VeskInterface::HexNumberQString2Int(text)));
    return true;
}

// The delay admits one decimal: a fraction is rounded to whole nanoseconds.
long long readDelay(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Unreadable, infinite or negative input means no delay rather than an error.
    if (!ok || !std::isfinite(value) || value < 0)
        return 0;
    // llround has no defined result for values that do not fit, and the largest long long is about
    // 9.22e18, so the value is capped a little below that.
    if (value >= 9.2e18)
        return std::numeric_limits<long long>::max();
    // Halves round away from zero: 20.5 becomes 21.
    return static_cast<long long>(std::llround(value));
}

unsigned defaultChooser(VeskActionCommandWidget* owner, const QVector<_LUMO_NETWORK_>& cards,
    const QVector<_LUMO_STRUCT_DEVICE_INFO_>& devices, _LUMO_STRUCT_DEVICE_INFO_& chosen)
{
    // Lack of memory is turned into the result 0, which onBindBtn treats like a cancelled choice.
    // The chosen record is written only when the result is 1.
    try {
        VeskCamSelecteWidget chooser(owner);
        chooser.InitVectors(cards, devices);
        const int result = chooser.exec();
        if (result == 1)
            chosen = chooser.GetBindDevice();
        return static_cast<unsigned>(result);
    } catch (const std::bad_alloc&) {
        qWarning("Action command: the camera chooser could not be built");
        return 0;
    }
}

CustomLabel* rowLabel(QWidget* parent, bool bold)
{
    // Plain new may throw std::bad_alloc; the calls stand inside the try block of CreatCtrls. The
    // label has its parent from the start, so it is not lost if something later throws.
    auto* label = new CustomLabel(parent);
    label->cSetFontSize(14, Custom::Normal);
    label->cSetFontColor(QString::fromLatin1(kLabelColour), Custom::Normal);
    QFont font = label->font();
    font.setFamily(Custom::globalFontFamily());
    if (bold)
        font.setWeight(75);
    label->cSetFont(font, Custom::Normal);
    label->setFixedHeight(32);
    return label;
}

} // namespace

VeskActionCommandWidget::VeskActionCommandWidget(QWidget* parent)
    : CustomMainWindow(parent)
{
    setObjectName(QStringLiteral("VeskActionCommandWidget"));
    // A constructor cannot return a failure, so it throws. This class's destructor does not run
    // then, but the base class's does and deletes the child widgets made so far.
    if (!InitWidget())
        throw std::bad_alloc();
}

VeskActionCommandWidget::~VeskActionCommandWidget()
{
    Release();
}

void VeskActionCommandWidget::Release()
{
}

void VeskActionCommandWidget::setEnumWaitTimeoutMs(int ms)
{
    s_enumWaitTimeoutMs = ms;
}

int VeskActionCommandWidget::enumWaitTimeoutMs()
{
    return s_enumWaitTimeoutMs;
}

void VeskActionCommandWidget::setChooserRunner(ChooserRunner runner)
{
    // An empty runner brings the built-in chooser back.
    s_chooser = std::move(runner);
}

bool VeskActionCommandWidget::InitWidget()
{
    CustomTitleBar* title = cTitleBar();
    if (!title)
        return false;
    title->cSetTitleControls(CustomTitleBar::CloseBtn);
    title->cSetTitleText(tr("GigE Vision Action Command"));
    // Slots and layout both need the controls, so CreatCtrls comes first. The values it gives the
    // switches trigger none of this window's slots, as nothing is connected yet.
    return CreatCtrls() && InitSlots() && InitLayout();
}

bool VeskActionCommandWidget::CreatCtrls()
{
    try {
        m_pCentral = new CustomWidget(this);
        m_pNetworkLabel = rowLabel(m_pCentral, true);
        m_pCommandLabel = rowLabel(m_pCentral, true);
        for (CustomLabel*& label : m_pRowLabels)
            label = rowLabel(m_pCentral, false);
        m_pNetworkList = new CustomListWidget(m_pCentral);
        m_pNetworkList->cSetStyleSelector(QStringLiteral("ActionCommand"));
        m_pNetworkList->setFixedSize(314, 98);
        // Starting texts of device key, group key and group mask, in the order of m_pKeys and
        // m_keys. InitSlots reads them once before it listens for changes.
        const char* initial[] = { "0x00000000", "0x00000000", "0xFFFFFFFF" };
        for (int i = 0; i < 3; ++i) {
            m_pKeys[i] = new CustomLineEdit(m_pCentral, CustomLineEdit::GrayWhite);
            m_pKeys[i]->setFixedSize(180, 32);
            m_pKeys[i]->setText(QLatin1String(initial[i]));
        }
        m_pScheduled = new CustomCheckBox(m_pCentral, CustomCheckBox::GraySwitch);
        m_pBenchmark = new CustomSelectWidget(m_pCentral);
        // The user cannot type here: the text comes from bindBenchmarkCamera, so it matches the
        // camera that is bound.
        m_pBenchmark->setReadOnly(true);
        m_pBenchmark->setFixedSize(kControlWidth, 32);
        m_pBenchmark->cSetSelectBtnImg(QStringLiteral(":/Vesk/btn/link_normal.png"), Custom::Normal);
        m_pBenchmark->cSetSelectBtnImg(QStringLiteral(":/Vesk/btn/link_hover.png"), Custom::Hover);
        m_pBenchmark->cSetSelectBtnImg(QStringLiteral(":/Vesk/btn/link_click.png"), Custom::Pressed);
        m_pDelay = new CustomLineEdit(m_pCentral, CustomLineEdit::GrayWhite);
        m_pDelay->setFixedSize(180, 32);
        auto* validator = new QDoubleValidator(m_pDelay);
        validator->setBottom(0);
        validator->setDecimals(1);
        validator->setNotation(QDoubleValidator::StandardNotation);
        m_pDelay->setValidator(validator);
        m_pDelay->setText(QStringLiteral("20"));
        m_pPeriodic = new CustomCheckBox(m_pCentral, CustomCheckBox::GraySwitch);
        m_pInterval = new CustomSpinBox(m_pCentral, Custom::GrayWhite);
        m_pInterval->setRange(kIntervalMin, kIntervalMax);
        m_pInterval->setValue(1000);
        m_pInterval->setFixedSize(180, 32);
        m_pAcknowledge = new CustomCheckBox(m_pCentral, CustomCheckBox::GraySwitch);
        // On at the start, with periodic sending off. The two exclude each other afterwards
        // through onDelaySendChecked and onRequestAcknowledgements.
        m_pAcknowledge->setChecked(true);
        for (CustomCheckBox* box : { m_pScheduled, m_pPeriodic, m_pAcknowledge })
            box->setFixedSize(48, 32);
        m_pAckList = new CustomListWidget(m_pCentral);
        m_pAckList->setFixedHeight(110);
        // Every line has the same size: the view need not measure each.
        m_pAckList->setUniformItemSizes(true);
        m_pAckList->setStyleSheet(
            QStringLiteral("QListWidget{ border:1px solid %1; color:%2;background-color:%3;}")
                .arg(Custom::getDataBaseColor(
                         QStringLiteral("VeskActionCommandWidgetColor_AcKnowledgeList_Border"))
                         .color()
                         .name(),
                    Custom::getDataBaseColor(
                        QStringLiteral("VeskActionCommandWidgetColor_AcKnowledgeList_Font"))
                        .color()
                        .name(),
                    Custom::getDataBaseColor(
                        QStringLiteral("VeskActionCommandWidgetColor_AcKnowledgeList_Background"))
                        .color()
                        .name()));
        cSetButtons(CustomMainWindow::CustomBtn);
        // The positions matter: button 0 starts and stops, button 1 closes. onButtonCliked,
        // UpdateSendState and RefreshWidgetInfo rely on these numbers.
        cAddCustomButtons({ tr("Start Sending"), tr("Close") });
        m_pTimer = new QTimer(this);
        m_pMainLayout = new QVBoxLayout;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Comes last because it fills the labels made above, and InitLayout measures their texts to
    // find the width of the window.
    RefreshWidgetInfo();
    return true;
}

bool VeskActionCommandWidget::InitSlots()
{
    bool ok = true;
    // The "ok && connect" form skips the remaining connections once one has failed, and the
    // failure reaches the constructor as false.
    ok = ok
        && connect(m_pAcknowledge, &QCheckBox::stateChanged, this,
            &VeskActionCommandWidget::onRequestAcknowledgements);
    ok = ok
        && connect(m_pPeriodic, &QCheckBox::stateChanged, this, &VeskActionCommandWidget::onDelaySendChecked);
    ok = ok
        && connect(
            m_pBenchmark, &CustomSelectWidget::SigSelectBtn, this, &VeskActionCommandWidget::onBindBtn);
    ok = ok
        && connect(
            m_pScheduled, &QCheckBox::stateChanged, this, &VeskActionCommandWidget::onScheduledTimeChecked);
    ok = ok && connect(m_pTimer, &QTimer::timeout, this, &VeskActionCommandWidget::onActionCommandTimer);
    ok = ok
        && connect(this, &CustomMainWindow::cSigButtonClick, this, &VeskActionCommandWidget::onButtonCliked);
    for (CustomLineEdit* key : m_pKeys)
        ok = ok
            && connect(key, &QLineEdit::editingFinished, this, &VeskActionCommandWidget::onEditingFinished);
    // Each key is read as it changes, not on every cycle of a periodic send.
    for (int i = 0; i < 3; ++i) {
        // The starting text was set before the connection below exists, so it has to be read here
        // once.
        m_keys[i].valid = readKey(m_pKeys[i]->text(), &m_keys[i].value);
        // i is captured by value, as the loop variable is gone when the signal arrives.
        // onEditingFinished rewriting a decimal key as hex also lands here and yields the same
        // number.
        ok = ok && connect(m_pKeys[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            m_keys[i].valid = readKey(text, &m_keys[i].value);
        });
    }
    return ok;
}

bool VeskActionCommandWidget::InitLayout()
{
    try {
        auto* labels = new QVBoxLayout;
        auto* controls = new QVBoxLayout;
        // Labels and controls stand in two separate columns. They line up only because both use
        // the same margins and spacing and their rows are equally high.
        for (QBoxLayout* column : { static_cast<QBoxLayout*>(labels), static_cast<QBoxLayout*>(controls) }) {
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(6);
        }
        for (CustomLabel* label : m_pRowLabels)
            labels->addWidget(label);
        // Must keep the order of m_pRowLabels and of the texts in RefreshWidgetInfo: 4 is the
        // benchmark camera, 5 the delay, 7 the interval.
        QWidget* rowControls[] = { m_pKeys[0], m_pKeys[1], m_pKeys[2], m_pScheduled, m_pBenchmark, m_pDelay,
            m_pPeriodic, m_pInterval, m_pAcknowledge };
        for (QWidget* control : rowControls)
            controls->addWidget(control, 0, Qt::AlignLeft);
        auto* rows = new QHBoxLayout;
        rows->setContentsMargins(0, 0, 0, 0);
        rows->addLayout(labels);
        rows->addSpacing(22);
        rows->addLayout(controls);
        rows->addStretch();

        m_pMainLayout->setSpacing(10);
        m_pMainLayout->setContentsMargins(20, 20, 20, 20);
        m_pMainLayout->addWidget(m_pNetworkLabel);
        auto* listRow = new QHBoxLayout;
        listRow->setSpacing(0);
        listRow->addSpacing(8);
        listRow->addWidget(m_pNetworkList);
        listRow->addStretch();
        m_pMainLayout->addLayout(listRow);
        m_pMainLayout->addWidget(m_pCommandLabel);
        auto* commandRow = new QHBoxLayout;
        commandRow->setSpacing(0);
        commandRow->addSpacing(8);
        commandRow->addLayout(rows);
        m_pMainLayout->addLayout(commandRow);
        m_pMainLayout->addWidget(m_pAckList);
        // The layout gets its owner here, and the widgets already placed in it are children of
        // m_pCentral from the start.
        m_pCentral->setLayout(m_pMainLayout);
        m_pCentral->cSetBackgroundColor(
            QStringLiteral("DB_COLOR_CommonColor_Widget_Background"), Custom::Normal);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int width = contentWidth();
    m_pCentral->setFixedWidth(width);
    cSetEnableScrollBar(true, QSize(width + 10, 438));
    cSetCentralWidget(m_pCentral);
    // Both dependent groups start hidden to match their switches, which are off and have emitted
    // no signal yet.
    SetScheduledTimeCtrlsVisible(false);
    SetDelaySendCtrlsVisible(false);
    return true;
}

int VeskActionCommandWidget::contentWidth() const
{
    // 420 in English, 370 otherwise, or wider when a row label needs it:
    // margins 20 + 20, indent 8, spacing 22 and the 180 of the controls.
    int labels = 0;
    for (CustomLabel* label : m_pRowLabels) {
        if (!label)
            continue;
        // The style may change the font, so it is applied before the size is asked for.
        label->ensurePolished();
        labels = std::max(labels, label->sizeHint().width());
    }
    // A bound camera with a long name can make the benchmark field wider than the standard
    // control.
    const int controls = std::max(kControlWidth, m_pBenchmark ? m_pBenchmark->width() : 0);
    const int base = Custom::language() == Custom::En_us ? 420 : 370;
    // With labels 150 wide and controls of 180 the sum is 20 + 8 + 150 + 22 + 180 + 20 = 400, so
    // English stays at 420. Labels of 200 give 450, and the window grows.
    return std::max(base, 20 + 8 + labels + 22 + controls + 20);
}

int VeskActionCommandWidget::benchmarkWidthFor(const QString& text) const
{
    if (!m_pBenchmark)
        return kControlWidth;
    // The field's frame, its padding and the select button take the same
    // room whatever its width; the text gets the rest.
    m_pBenchmark->ensurePolished();
    QStyleOptionFrame opt;
    opt.initFrom(m_pBenchmark);
    opt.lineWidth = m_pBenchmark->hasFrame()
        ? m_pBenchmark->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, m_pBenchmark)
        : 0;
    // The part of the field the style leaves for text, taken at the field's current width; its
    // difference from the full width is what frame, padding and button use.
    const QRect room = m_pBenchmark->style()->subElementRect(QStyle::SE_LineEditContents, &opt, m_pBenchmark);
    const QMargins margins = m_pBenchmark->textMargins();
    // A line edit keeps two pixels clear on each side of its text.
    const int chrome = m_pBenchmark->width() - room.width() + margins.left() + margins.right() + 4;
    // A field 180 wide with 150 for text and no margins has 180 - 150 + 4 = 34 around the text, so
    // a text of 200 asks for 200 + 34 + 1 = 235.
    const int need = QFontMetrics(m_pBenchmark->font()).horizontalAdvance(text) + chrome + 1;
    // A short text keeps the standard width, and a very long one is cut off at the maximum.
    return std::clamp(need, kControlWidth, kBenchmarkMaxWidth);
}

void VeskActionCommandWidget::updateWidth()
{
    // Content, scroll area and window have to change together, so this is called whenever labels,
    // fonts or the benchmark field may have changed.
    const int width = contentWidth();
    if (m_pCentral)
        m_pCentral->setFixedWidth(width);
    cSetEnableScrollBar(true, QSize(width + 10, 438));
    setFixedWidth(width + 10);
}

void VeskActionCommandWidget::RefreshWidgetInfo()
{
    // Every answer of every cycle is a line of these two.
    m_ackLineText = tr("[%1] Status:%2");
    m_errorCodeText = tr("Error Code : 0x");
    // The line is cut once around its address and status, so that a cycle
    // only joins pieces; a translation with the two the other way round, or
    // with either twice, is filled in each time instead.
    m_ackLineCut = false;
    // Two control characters stand in for the address and the status, since a translated text is
    // not expected to contain them. "[%1] Status:%2" is cut into "[", "] Status:" and an empty
    // last piece.
    const QString probe = m_ackLineText.arg(QChar(1), QChar(2));
    const int address = probe.indexOf(QChar(1));
    const int status = probe.indexOf(QChar(2));
    // The pieces are used only when both marks occur exactly once and the address comes first; in
    // other cases m_ackLineCut stays false and issue fills in the whole text.
    if (address >= 0 && status > address && probe.count(QChar(1)) == 1 && probe.count(QChar(2)) == 1) {
        m_ackLinePieces[0] = probe.left(address);
        m_ackLinePieces[1] = probe.mid(address + 1, status - address - 1);
        m_ackLinePieces[2] = probe.mid(status + 1);
        m_ackLineCut = true;
    }
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleText(tr("GigE Vision Action Command"));
    if (!m_pNetworkLabel || !m_pCommandLabel || !m_pDelay || !m_pInterval)
        return;
    m_pNetworkLabel->setText(tr("Network Interfaces"));
    m_pCommandLabel->setText(tr("Action Command"));
    const QString texts[] = { tr("Device Key"), tr("Group Key"), tr("Group Mask"), tr("Scheduled"),
        tr("Benchmark Camera"), tr("Delay Time(ns)"), tr("Periodically Send"), tr("Sending Interval(ms)"),
        tr("Request Acknowledgement") };
    for (int i = 0; i < 9; ++i) {
        if (!m_pRowLabels[i])
            return;
        m_pRowLabels[i]->setText(texts[i]);
    }
    if (CustomPushButton* close = cButton(1))
        close->setText(tr("Close"));
    else
        cResetCustomButtonNames({ m_bSending ? tr("Stop Sending") : tr("Start Sending"), tr("Close") });
    m_pDelay->setToolTip(tr("Please enter a number"));
    m_pInterval->setToolTip(tr("Range:%1 to %2").arg(m_pInterval->minimum()).arg(m_pInterval->maximum()));
    // Gives button 0 its text for the current state, so a language change during a periodic send
    // keeps the stop text and the locked inputs.
    UpdateSendState(m_bSending);
}

void VeskActionCommandWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        RefreshWidgetInfo();
        // Labels in another language have other widths, so this must follow the new texts.
        updateWidth();
    }
}

CustomLineEdit* VeskActionCommandWidget::keyEdit(Row row) const
{
    // The row is used directly as an index, so only the three key rows may be passed.
    return m_pKeys[row];
}

// ---- device list, cards and the first enumeration ----------------------

void VeskActionCommandWidget::SetDeviceListWidget(IVeskDeviceList* list)
{
    m_pDevList = list;
    // Has to come before the list is filled, so that the cards are asked for after the wait for an
    // enumeration.
    WaitForEnumDeviceOnce();
    InitNetWorksList();
    if (m_pAckList)
        m_pAckList->clear();
}

void VeskActionCommandWidget::WaitForEnumDeviceOnce()
{
    // With an enumeration already done there is neither a wait nor a loading dialog.
    if (!m_pDevList || m_pDevList->IsEnumDeviceOnce(false))
        return;
    CustomLoadingDialog::showLoading(
        tr("Searching for the camera in the same subnet with the computer..."), 0);
    // The wait runs an event loop that looks again every 50 ms; it ends with
    // the first enumeration, at the time-out, or when the loading dialog is
    // closed (the user's cancel).
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    bool cancelled = false;
    // The event loop below may see the dialog deleted; the guarded pointer then turns null instead
    // of dangling.
    QPointer<CustomLoadingDialog> loading = CustomLoadingDialog::loadingDialog(0);
    if (loading)
        connect(loading, &QDialog::rejected, &loop, [&] {
            cancelled = true;
            loop.quit();
        });
    connect(&poll, &QTimer::timeout, &loop, [&] {
        // The list is tested again on each tick, because other events are handled during the wait.
        // The time is checked on ticks as well, so the wait can outlast the limit by about one
        // interval.
        if (!m_pDevList || m_pDevList->IsEnumDeviceOnce(false) || clock.elapsed() >= s_enumWaitTimeoutMs
            || !CustomLoadingDialog::isLoading(0)) {
            // A dialog that vanished without emitting rejected counts as a cancel too.
            cancelled = cancelled || !CustomLoadingDialog::isLoading(0);
            loop.quit();
        }
    });
    poll.start(50);
    loop.exec();
    poll.stop();
    // Disconnected before hideLoading, so that closing the dialog from here is not taken for the
    // user's cancel. The handler also refers to local variables that end with this method.
    if (loading)
        disconnect(loading, &QDialog::rejected, &loop, nullptr);
    CustomLoadingDialog::hideLoading(0);
    if (cancelled)
        qInfo("Action command: the wait for the first enumeration was cancelled");
    else if (m_pDevList && !m_pDevList->IsEnumDeviceOnce(false))
        qWarning("Action command: no enumeration ended within %d ms", s_enumWaitTimeoutMs);
}

void VeskActionCommandWidget::InitNetWorksList()
{
    if (!m_pNetworkList)
        return;
    m_pNetworkList->clear();
    // Emptied together with the rows, since cardBox relies on box and row sharing an index.
    m_cardBoxes.clear();
    if (!m_pDevList)
        return;
    for (const _LUMO_NETWORK_& card : m_pDevList->GetNetWorkVector())
        InsertInterfaceListItem(card);
}

void VeskActionCommandWidget::InsertInterfaceListItem(const _LUMO_NETWORK_& card)
{
    auto* item = new QListWidgetItem(m_pNetworkList);
    auto* box = new CustomCheckBox(m_pNetworkList, CustomCheckBox::GrayWhite);
    box->setCheckable(true);
    // Cards start checked, so without any change by the user a cycle sends one command to the
    // general broadcast address.
    box->setChecked(true);
    box->setText(VeskInterface::char2QStringLocale(card.chDisplayName, sizeof card.chDisplayName));
    item->setSizeHint(QSize(60, 25));
    // The row keeps its own copy of the record, which later cycles read without asking the device
    // list again.
    item->setData(kNetworkRole, QVariant::fromValue(card));
    m_pNetworkList->setItemWidget(item, box);
    // Appended in row order: box i belongs to row i.
    m_cardBoxes.append(box);
}

const CustomCheckBox* VeskActionCommandWidget::cardBox(int row) const
{
    // The boxes kept beside the rows spare each cycle the list's look-up;
    // a list changed behind this window's back is asked instead.
    if (m_pNetworkList && m_pNetworkList->count() == m_cardBoxes.size() && row < m_cardBoxes.size()
        && m_cardBoxes.at(row))
        return m_cardBoxes.at(row);
    return m_pNetworkList
        ? qobject_cast<CustomCheckBox*>(m_pNetworkList->itemWidget(m_pNetworkList->item(row)))
        : nullptr;
}

QVector<_LUMO_NETWORK_> VeskActionCommandWidget::GetCheckedNetworks()
{
    QVector<_LUMO_NETWORK_> cards;
    if (!m_pNetworkList)
        return cards;
    for (int i = 0; i < m_pNetworkList->count(); ++i) {
        QListWidgetItem* item = m_pNetworkList->item(i);
        const CustomCheckBox* box = cardBox(i);
        if (!box || !box->isChecked())
            continue;
        _LUMO_NETWORK_ card;
        // A checked row without a readable record is still returned, as a record of zeros.
        std::memset(&card, 0, sizeof card);
        const QVariant value = item->data(kNetworkRole);
        if (value.canConvert<_LUMO_NETWORK_>())
            card = value.value<_LUMO_NETWORK_>();
        cards.push_back(card);
    }
    return cards;
}

// ---- benchmark camera ----------------------------------------------------

QString VeskActionCommandWidget::cameraText(const _LUMO_STRUCT_DEVICE_INFO_& device)
{
    const _LUMO_DEVICE_INFO_EX_& d = device.stDevInfo;
    QString name = VeskInterface::GetEncodeQStringFromUnChar(
        reinterpret_cast<const unsigned char*>(d.SpecialInfo.stGigEInfo.chUserDefinedName), 64);
    // The user's own name has priority and the model name replaces an empty one; the serial number
    // in brackets tells cameras of the same name apart.
    if (name.isEmpty())
        name = VeskInterface::GetEncodeQStringFromUnChar(
            reinterpret_cast<const unsigned char*>(d.chModelName), 64);
    const QString serial = VeskInterface::GetEncodeQStringFromUnChar(
        reinterpret_cast<const unsigned char*>(d.chSerialNumber), 64);
    return QStringLiteral("%1 (%2)").arg(name, serial);
}

void VeskActionCommandWidget::bindBenchmarkCamera(const _LUMO_STRUCT_DEVICE_INFO_& device)
{
    // A copy is kept, and a scheduled send looks the camera up again by the nDeviceID in it.
    m_stBenchmark = device;
    m_bBenchmarkBound = true;
    const QString text = cameraText(device);
    if (m_pBenchmark) {
        // Wide enough for a usual name and serial; a longer one shows its
        // start, with the whole in the tooltip.
        m_pBenchmark->setFixedWidth(benchmarkWidthFor(text));
        m_pBenchmark->setText(text);
        // The start of the name shows, not its end.
        m_pBenchmark->setCursorPosition(0);
        m_pBenchmark->setToolTip(text);
        // contentWidth reads the width of the benchmark field, so this has to follow the resizing
        // above.
        updateWidth();
    }
}

void VeskActionCommandWidget::onBindBtn()
{
    if (!m_pDevList)
        return;
    _LUMO_STRUCT_DEVICE_INFO_ chosen;
    std::memset(&chosen, 0, sizeof chosen);
    // Only the checked cards are handed to the chooser, along with all known devices.
    const QVector<_LUMO_NETWORK_> cards = GetCheckedNetworks();
    const QVector<_LUMO_STRUCT_DEVICE_INFO_> devices = m_pDevList->GetDeviceVector();
    const int result = s_chooser ? s_chooser(this, cards, devices, chosen)
                                 : static_cast<int>(defaultChooser(this, cards, devices, chosen));
    // Anything but 1 leaves an earlier bound camera in place.
    if (result != 1)
        return;
    bindBenchmarkCamera(chosen);
}

// ---- sending ---------------------------------------------------------------

unsigned VeskActionCommandWidget::GIGE_IssueActionCommand(
    _VESK_ACTION_CMD_INFO_T* command, _VESK_ACTION_CMD_RESULT_LIST_T* results)
{
    // A new object for each command, freed on return. The nothrow form turns lack of memory into a
    // status code, which issue shows like any other failure.
    std::unique_ptr<Grabwire> wire(new (std::nothrow) Grabwire);
    if (!wire)
        return GRABWIRE_E_NO_MEMORY;
    return wire->IssueActionCommand(command, results);
}

void VeskActionCommandWidget::showFailure(const QString& text)
{
    // The box runs its own event loop: the timer waits meanwhile, so that
    // no further cycle opens a second box.
    const bool held = m_pTimer && m_pTimer->isActive();
    if (held)
        m_pTimer->stop();
    // onActionCommandTimer returns at once while this is set, which also covers calls that do not
    // come from the stopped timer.
    m_bMessageOpen = true;
    QFunction::ShowMessage(this, text, QString(), QString(), 3);
    m_bMessageOpen = false;
    // Resumes only if the timer ran before and sending was not ended while the box was open. start
    // without an argument keeps the interval.
    if (held && m_bSending && m_pTimer)
        m_pTimer->start();
}

void VeskActionCommandWidget::issue(_VESK_ACTION_CMD_INFO_T& command)
{
    _VESK_ACTION_CMD_RESULT_LIST_T results;
    // Zeroed so that the count reads 0 if the call leaves the list unfilled.
    std::memset(&results, 0, sizeof results);
    const unsigned status = GIGE_IssueActionCommand(&command, &results);
    if (status != 0) {
        showFailure(
            tr("Failed to send action command.%1")
                .arg(QStringLiteral("(") + tr("Error Code : 0x") + hexCode(status) + QStringLiteral(")")));
        return;
    }
    // The reported count is limited to the size of the result array before it is used as a loop
    // bound.
    const unsigned count = std::min<unsigned>(results.nNumResults, VESK_MAX_ACTION_RESULTS);
    QStringList lines;
    lines.reserve(int(count));
    static const QString kOk = QStringLiteral("OK");
    for (unsigned i = 0; i < count; ++i) {
        const _VESK_ACTION_CMD_RESULT_T& result = results.stResults[i];
        // strnlen stops at the end of the array if the text has no terminator. The string is only
        // a view into results, so the line has to be joined while results exists.
        const QLatin1String address(result.strDeviceAddress,
            static_cast<int>(strnlen(result.strDeviceAddress, sizeof result.strDeviceAddress)));
        const QString state = result.nStatus == 0 ? kOk
                                                  : QStringLiteral("(") + m_errorCodeText
                + hexCode(static_cast<unsigned>(result.nStatus)) + QStringLiteral(")");
        if (m_ackLineCut)
            lines << m_ackLinePieces[0] % address % m_ackLinePieces[1] % state % m_ackLinePieces[2];
        else
            lines << m_ackLineText.arg(address, state);
    }
    InsertAcknowListItems(lines);
}

// One send cycle, run by the timer or directly by onSend. It reads the switches and card boxes
// afresh, and leaves without sending if a key is invalid or a scheduled time cannot be worked out.
void VeskActionCommandWidget::onActionCommandTimer()
{
    if (!m_pPeriodic || !m_pKeys[0] || !m_pKeys[1] || !m_pKeys[2] || !m_pInterval)
        return;
    // A cycle while this window's failure message is open would stack boxes.
    if (m_bMessageOpen)
        return;
    _VESK_ACTION_CMD_INFO_T command;
    std::memset(&command, 0, sizeof command);
    uint32_t* keys[] = { &command.nDeviceKey, &command.nGroupKey, &command.nGroupMask };
    for (int i = 0; i < 3; ++i) {
        // The flag was set when the text last changed. One bad key stops the whole cycle, so no
        // command goes out with a partly valid set.
        if (!m_keys[i].valid) {
            showFailure(tr("The key %1 is larger than 0xFFFFFFFF.").arg(m_pKeys[i]->text()));
            return;
        }
        *keys[i] = m_keys[i].value;
    }
    command.bActionTimeEnable = m_pScheduled && m_pScheduled->isChecked() ? 1 : 0;
    command.nActionTime = 0;
    command.bSpecialNetEnable = 0;
    if (command.bActionTimeEnable) {
        QTaskManager* manager = QTaskManager::Instance();
        // Looked up on each cycle instead of being kept, so a camera closed between two cycles is
        // noticed.
        QCameraBasicTask* task = manager && m_bBenchmarkBound
            ? manager->GetTaskByID(m_stBenchmark.nDeviceID, false, false)
            : nullptr;
        const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
        // Without an open benchmark camera there is no time to schedule at.
        if (!camera || !camera->IsConnect())
            return;
        // The latch copies the camera's running clock into GevTimestampValue. Without it the read
        // below would return an older time.
        camera->SetCommandNodePropertyValue(QStringLiteral("GevTimestampControlLatch"));
        _VESKCC_INTVALUE_EX_T stamp;
        std::memset(&stamp, 0, sizeof stamp);
        if (!camera->GetIntegerNodePropertyValue(QStringLiteral("GevTimestampValue"), &stamp)) {
            // A command at time 0 would run at once everywhere: none goes.
            showFailure(tr("The time stamp of the benchmark camera could not be read."));
            return;
        }
        // A stamp of 1000000 and a delay of 20 give 1000020. The sum is formed with unsigned
        // numbers, because overflow of signed ones is undefined and readDelay can return the
        // largest long long.
        command.nActionTime
            = static_cast<int64_t>(static_cast<uint64_t>(readDelay(m_pDelay ? m_pDelay->text() : QString()))
                + static_cast<uint64_t>(stamp.nCurValue));
    }
    // Without a request for acknowledgements the waiting time is 0.
    command.nTimeOut = m_pAcknowledge && m_pAcknowledge->isChecked() ? kAckWait : 0;

    // Stays true for an empty or absent card list, so the command then goes to the general
    // broadcast address. One unchecked card is enough to switch to sending card by card.
    bool everyChecked = true;
    if (m_pNetworkList) {
        for (int i = 0; i < m_pNetworkList->count(); ++i) {
            const CustomCheckBox* box = cardBox(i);
            if (!box || !box->isChecked())
                everyChecked = false;
        }
    }
    // The command holds a bare pointer to this text, which a static array keeps valid.
    static const QByteArray kAll("255.255.255.255");
    if (everyChecked) {
        command.pBroadcastAddress = kAll.constData();
        issue(command);
        return;
    }
    // The list cannot be null here: without it everyChecked stayed true and the method has
    // returned. With no card checked the loop sends nothing.
    for (int i = 0; i < m_pNetworkList->count(); ++i) {
        const CustomCheckBox* box = cardBox(i);
        if (!box || !box->isChecked())
            continue;
        QListWidgetItem* item = m_pNetworkList->item(i);
        const QVariant value = item->data(kNetworkRole);
        if (!value.canConvert<_LUMO_NETWORK_>()) {
            qWarning("Action command: card %d has no record; skipped", i);
            continue;
        }
        const _LUMO_NETWORK_ card = value.value<_LUMO_NETWORK_>();
        if (card.nAddressCount == 0 || card.stAddress[0].nIp == 0) {
            // Sent without an interface address it would go out everywhere.
            qWarning("Action command: card %s has no IPv4 address; skipped",
                QByteArray(card.chDisplayName,
                    static_cast<int>(strnlen(card.chDisplayName, sizeof card.chDisplayName)))
                    .constData());
            continue;
        }
        // A card is represented by its first address, even if it has several.
        const unsigned address = card.stAddress[0].nIp;
        const unsigned mask = card.stAddress[0].nMask;
        // Setting all host bits gives the broadcast address of the subnet. For a last byte of 20
        // under a mask byte of 192, ~192 leaves 63, and 20 | 63 = 63.
        const QByteArray broadcast = VeskInterface::numIP2StrIP(static_cast<int>(address | ~mask)).toLatin1();
        // Both texts are named variables because the command stores only pointers to them; they
        // must live until issue has returned.
        const QByteArray through = VeskInterface::numIP2StrIP(static_cast<int>(address)).toLatin1();
        command.pBroadcastAddress = broadcast.constData();
        command.bSpecialNetEnable = 1;
        command.pSpecialNetAddress = through.constData();
        // A failure on one card shows its message, and the loop then goes on with the next card.
        issue(command);
    }
}

void VeskActionCommandWidget::InsertAcknowListItem(const QString& line)
{
    InsertAcknowListItems(QStringList { line });
}

void VeskActionCommandWidget::InsertAcknowListItems(const QStringList& lines)
{
    if (!m_pAckList || lines.isEmpty())
        return;
    // Only the newest lines of a long burst can stay.
    const int taken = std::min<int>(lines.size(), kMaxAckLines);
    // Of 60 lines the last 50 are taken, so next starts at 10 and the first ten are never shown.
    int next = lines.size() - taken;
    // takeItem hands the row over to the caller, so it must be deleted here.
    while (m_pAckList->count() > kMaxAckLines)
        delete m_pAckList->takeItem(0);
    // Lines that still fit get rows of their own ...
    const int added = std::min(taken, kMaxAckLines - m_pAckList->count());
    for (int i = 0; i < added; ++i) {
        auto* item = new QListWidgetItem(lines.at(next++));
        item->setSizeHint(QSize(60, 25));
        m_pAckList->addItem(item);
    }
    // ... the others take the oldest rows over, moved to the end in one step:
    // cheaper for the view than removals and insertions.
    const int reused = taken - added;
    if (reused == 0)
        return;
    // With 45 rows and 8 new lines, 5 are added and 3 rows are reused: rows 0 to 2 move behind row
    // 49 and, as rows 47 to 49, receive the last three texts.
    const int count = m_pAckList->count();
    if (m_pAckList->model()->moveRows(QModelIndex(), 0, reused, QModelIndex(), count)) {
        for (int row = count - reused; row < count; ++row)
            m_pAckList->item(row)->setText(lines.at(next++));
        return;
    }
    // Used when the model refuses the move. It has the same effect one row at a time, and each
    // item keeps its size hint.
    while (next < lines.size()) {
        QListWidgetItem* item = m_pAckList->takeItem(0);
        item->setText(lines.at(next++));
        m_pAckList->addItem(item);
    }
}

void VeskActionCommandWidget::onSend()
{
    m_bSending = !m_bSending;
    // Text and locks change before anything is sent, so the inputs are already disabled when the
    // first cycle runs.
    UpdateSendState(m_bSending);
    if (!m_pTimer)
        return;
    if (!m_bSending) {
        m_pTimer->stop();
        return;
    }
    if (m_pPeriodic && m_pPeriodic->isChecked()) {
        // The timer's first tick comes after one full interval, so the first periodic command is
        // delayed by that time.
        m_pTimer->start(m_pInterval ? m_pInterval->value() : 1000);
        return;
    }
    onActionCommandTimer();
    // A single send is over when the call returns, whether it worked or not, so the button goes
    // straight back to its start text and the inputs are released.
    m_bSending = !m_bSending;
    UpdateSendState(m_bSending);
}

void VeskActionCommandWidget::UpdateSendState(bool sending)
{
    CustomPushButton* button = cButton(0);
    if (!button)
        return;
    button->setText(sending ? tr("Stop Sending") : tr("Start Sending"));
    // The inputs stay locked during a periodic send, so keys, cards and switches are the same from
    // one cycle to the next.
    EnabledSendCtrls(!sending);
}

void VeskActionCommandWidget::EnabledSendCtrls(bool enable)
{
    QWidget* controls[] = { m_pNetworkList, m_pKeys[0], m_pKeys[1], m_pKeys[2], m_pScheduled, m_pBenchmark,
        m_pDelay, m_pPeriodic, m_pInterval, m_pAcknowledge };
    // Checked in a loop of its own, so that either all controls change or none does.
    for (QWidget* control : controls)
        if (!control)
            return;
    for (QWidget* control : controls)
        control->setEnabled(enable);
}

void VeskActionCommandWidget::onEditingFinished()
{
    auto* edit = qobject_cast<CustomLineEdit*>(sender());
    // A direct call has no sender and ends here, as does a signal from any other field.
    if (!edit || (edit != m_pKeys[0] && edit != m_pKeys[1] && edit != m_pKeys[2]))
        return;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString text = edit->text();
    if (!digits.match(text).hasMatch())
        return;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // A decimal beyond 32 bits stays as typed; sending refuses it.
    if (!ok || value > 0xFFFFFFFFull)
        return;
    // 255 becomes "0xFF": the prefix is added after toUpper and keeps its small x. The new text
    // has a letter, so it is not converted a second time.
    edit->setText(QStringLiteral("0x") + QString::number(value, 16).toUpper());
}

void VeskActionCommandWidget::onDelaySendChecked(int state)
{
    // Switching this off calls onRequestAcknowledgements with 0, which does nothing, so the two
    // slots do not keep calling each other.
    if (state != 0 && m_pAcknowledge)
        m_pAcknowledge->setChecked(false);
    SetDelaySendCtrlsVisible(state != 0);
}

void VeskActionCommandWidget::onRequestAcknowledgements(int state)
{
    // Runs onDelaySendChecked with 0 in turn, which hides the interval row again.
    if (state != 0 && m_pPeriodic)
        m_pPeriodic->setChecked(false);
}

void VeskActionCommandWidget::onScheduledTimeChecked(int state)
{
    SetScheduledTimeCtrlsVisible(state != 0);
}

void VeskActionCommandWidget::SetScheduledTimeCtrlsVisible(bool visible)
{
    if (!m_pRowLabels[4] || !m_pBenchmark || !m_pRowLabels[5] || !m_pDelay)
        return;
    // A label and its control are shown or hidden together; with only one of them hidden, the rows
    // below would no longer line up between the two columns.
    m_pRowLabels[4]->setVisible(visible);
    m_pBenchmark->setVisible(visible);
    m_pRowLabels[5]->setVisible(visible);
    m_pDelay->setVisible(visible);
}

void VeskActionCommandWidget::SetDelaySendCtrlsVisible(bool visible)
{
    if (!m_pRowLabels[7] || !m_pInterval)
        return;
    m_pRowLabels[7]->setVisible(visible);
    m_pInterval->setVisible(visible);
}

void VeskActionCommandWidget::onButtonCliked(int index)
{
    // Any index other than 0 counts as the close button.
    if (index == 0)
        onSend();
    else
        onClosed();
}

void VeskActionCommandWidget::setVisible(bool visible)
{
    // The skin's fonts are final only now: the width follows the labels.
    if (visible && m_pCentral)
        updateWidth();
    CustomMainWindow::setVisible(visible);
}

void VeskActionCommandWidget::onClosed()
{
    // The window is only hidden, so its entries, the bound camera and the listed answers are there
    // when it is shown again.
    hide();
}
