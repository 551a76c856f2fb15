/*
 * Runs one event monitor window per camera. The static functions keep the windows in
 * m_pInstanceMap: prepare remembers a parent, instance builds the window on first use, and release
 * removes and deletes it. OnCameraEvent looks up the window under s_mapMutex and, still holding
 * it, lets addMsgChannelLog turn the raw event into a content text and a time text for the table.
 * The check boxes steer this through the atomic m_nLogFlags and the table's own switches. The
 * helpers in the anonymous namespace keep the cost per event low.
 */
#include "VeskEventLogWidget.h"

#include "VeskEventLogTableView.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QTaskManager.h>

#include <basekit/VeskFunction.h>
#include <basekit/VeskStringUtil.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomFolderSelectWidget.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTitleBar.h>

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QTextCodec>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

QMap<long, VeskEventLogWidget*> VeskEventLogWidget::m_pInstanceMap;
// Guards m_pInstanceMap and, by being held during an event, also the life of the window found
// there. The destructor takes it too, so a window must not be deleted by a thread that already
// holds it.
std::mutex VeskEventLogWidget::s_mapMutex;
// Used without the mutex by instance, prepare and release, which therefore have to run on one
// thread. QPointer turns null when the parent is destroyed, so a dead parent is not used.
QMap<long, QPointer<QWidget>> VeskEventLogWidget::s_pendingParents;

namespace {

QCameraBasicTask* findTask(long cameraId)
{
    QTaskManager* manager = QTaskManager::Instance();
    return manager ? manager->GetTaskByID(cameraId, false, false) : nullptr;
}

// QString::number(value, 'f', 8) for the values of event time stamps, done
// here because it is a good part of an event's cost on the SDK's thread: the
// exact binary value rounded half up to eight decimals, as Qt rounds. False
// where it does not apply (negative, huge, or no 128-bit integers).
bool fixedEightDecimals(double value, QString& text)
{
#if defined(__SIZEOF_INT128__)
    // Written as a negated comparison so that NaN is turned away too. The upper limit leaves at
    // most 16 digits for the whole part, which the buffers below rely on.
    if (!(value >= 0.0) || value >= 4.0e15)
        return false;
    unsigned long long whole = static_cast<unsigned long long>(value);
    // Exact: only the bits of the whole part go.
    const double fraction = value - double(whole);
    unsigned long long decimals = 0;
    if (fraction > 0.0) {
        int exponent = 0;
        const double mantissa = std::frexp(fraction, &exponent);
        // A double has 53 significant bits, so scaling the mantissa by 2^53 gives an integer with
        // nothing lost: 0.5 has mantissa 0.5 and exponent 0, hence bits 2^52 and shift 53.
        const auto bits = static_cast<unsigned long long>(std::ldexp(mantissa, 53));
        const int shift = 53 - exponent; // fraction = bits / 2^shift
        // From 128 on the shift would be undefined; the fraction is then below 2^-75 and its eight
        // decimals are zero anyway.
        if (shift < 128) {
            // bits is below 2^53 and the factor below 2^27, so the product stays under 2^80 and
            // cannot overflow.
            const unsigned __int128 scaled = static_cast<unsigned __int128>(bits) * 100000000u;
            unsigned __int128 quotient = scaled >> shift;
            const unsigned __int128 rest = scaled - (quotient << shift);
            // Half of 2^shift or more rounds up; for 0.5 the rest is 0 and the quotient 50000000.
            if (rest >= (static_cast<unsigned __int128>(1) << (shift - 1)))
                ++quotient;
            decimals = static_cast<unsigned long long>(quotient);
        }
        // Rounding can overflow the eight decimals: 1.999999999 gives 100000000, which is carried
        // to print 2.00000000.
        if (decimals == 100000000u) {
            decimals = 0;
            ++whole;
        }
    }
    char digits[32];
    char reversed[24];
    int count = 0;
    int pending = 0;
    do {
        reversed[pending++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    while (pending != 0)
        digits[count++] = reversed[--pending];
    digits[count++] = '.';
    // Filled from the right so that leading zeros are kept: decimals of 5 become 00000005.
    for (int i = 7; i >= 0; --i) {
        digits[count + i] = char('0' + decimals % 10);
        decimals /= 10;
    }
    count += 8;
    text = QString::fromLatin1(digits, count);
    return true;
#else
    Q_UNUSED(value);
    Q_UNUSED(text);
    return false;
#endif
}

// The content text of the last event seen on a thread. A camera sends the
// same few events over and over, and decoding the name is most of an
// event's cost.
struct LastContent {
    bool valid = false;
    char name[sizeof(_VESK_EVENT_OUT_INFO_::EventName)] = {};
    unsigned short id = 0;
    unsigned short channel = 0;
    bool interface = false;
    // Part of the key, because the same bytes can decode to other text under another codec.
    QTextCodec* codec = nullptr;
    QString text;
};

QString contentText(const _VESK_EVENT_OUT_INFO_& info, bool interface)
{
    thread_local LastContent s_last;
    QTextCodec* codec = QTextCodec::codecForLocale();
    // An interface event's text has no channel, so a differing channel does not spoil the match
    // there. The name is compared over the whole field; differing bytes after a terminator merely
    // cause a fresh decoding.
    if (s_last.valid && s_last.id == info.nEventID && s_last.interface == interface && s_last.codec == codec
        && (interface || s_last.channel == info.nStreamChannel)
        && std::memcmp(s_last.name, info.EventName, sizeof s_last.name) == 0)
        return s_last.text;
    // The name fills the whole field when it has no terminator.
    const QString name = VeskInterface::char2QStringLocale(info.EventName, int(sizeof info.EventName));
    const QString id = VeskInterface::toHexadecimalString(info.nEventID, 0, 4);
    s_last.text = interface ? QStringLiteral("%1[ID:%2] ").arg(name, id)
                            : QStringLiteral("%1[ID:%2] ChannelID:%3").arg(name, id).arg(info.nStreamChannel);
    std::memcpy(s_last.name, info.EventName, sizeof s_last.name);
    s_last.id = info.nEventID;
    s_last.channel = info.nStreamChannel;
    s_last.interface = interface;
    s_last.codec = codec;
    s_last.valid = true;
    // The returned copy shares its buffer with s_last.text, which encodedLine relies on to spot a
    // repeated event.
    return s_last.text;
}

} // namespace

VeskEventLogWidget* VeskEventLogWidget::instance(long cameraId, QWidget* parent)
{
    // A camera without a task gets null here, even when its window was made earlier.
    if (!findTask(cameraId))
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(s_mapMutex);
        if (VeskEventLogWidget* window = m_pInstanceMap.value(cameraId, nullptr))
            return window;
    }
    if (!parent)
        parent = s_pendingParents.value(cameraId);
    if (!parent)
        return nullptr;
    s_pendingParents.remove(cameraId);
    // Built outside the lock, so events of other cameras are not held up, and entered in the map
    // only when complete, so an event cannot reach a half-built window.
    auto* window = new VeskEventLogWidget(cameraId, parent);
    std::lock_guard<std::mutex> lock(s_mapMutex);
    m_pInstanceMap.insert(cameraId, window);
    return window;
}

void VeskEventLogWidget::prepare(long cameraId, QWidget* parent)
{
    if (!parent || !findTask(cameraId) || made(cameraId))
        return;
    s_pendingParents.insert(cameraId, parent);
}

VeskEventLogWidget* VeskEventLogWidget::made(long cameraId)
{
    std::lock_guard<std::mutex> lock(s_mapMutex);
    return m_pInstanceMap.value(cameraId, nullptr);
}

void VeskEventLogWidget::showEventWidget(long cameraId)
{
    instance(cameraId, nullptr);
    QMap<long, VeskEventLogWidget*> windows;
    {
        std::lock_guard<std::mutex> lock(s_mapMutex);
        windows = m_pInstanceMap;
    }
    VeskEventLogWidget* window = windows.value(cameraId, nullptr);
    if (!window)
        return;
    window->show();
    QPoint position = window->pos();
    // Start again after every move: the new place may cover another window.
    for (bool moved = true; moved;) {
        moved = false;
        for (VeskEventLogWidget* other : qAsConst(windows)) {
            if (other != window && other->pos() == position) {
                // With others at (100,100) and (120,120), a window starting at (100,100) ends at
                // (140,140). Each step goes down and right, so the loop ends after at most one
                // move per other window.
                position += QPoint(20, 20);
                moved = true;
                break;
            }
        }
    }
    window->move(position);
}

void VeskEventLogWidget::release(long cameraId)
{
    s_pendingParents.remove(cameraId);
    VeskEventLogWidget* window = nullptr;
    {
        // Waits for an event being written for this window on the SDK's
        // thread; after the removal no new one can find it.
        std::lock_guard<std::mutex> lock(s_mapMutex);
        window = m_pInstanceMap.take(cameraId);
    }
    // Done outside the lock, because the destructor locks s_mapMutex again and would deadlock.
    // Deleting null does nothing.
    delete window;
}

void VeskEventLogWidget::OnCameraEvent(long cameraId, _VESK_EVENT_OUT_INFO_* info)
{
    // Held until the event is queued, so release and the destructor wait and the window stays in
    // existence. The table's own mutexes are taken inside this one; code holding them must not ask
    // for s_mapMutex.
    std::lock_guard<std::mutex> lock(s_mapMutex);
    if (VeskEventLogWidget* window = m_pInstanceMap.value(cameraId, nullptr))
        window->addMsgChannelLog(info);
}

QString VeskEventLogWidget::eventTimeText(unsigned long long ticks, unsigned long long tickFrequency)
{
    if (tickFrequency == 0) {
        static std::atomic<bool> s_warned { false };
        if (!s_warned.exchange(true))
            qWarning() << "Event time stamps shown in ticks: the camera reports no tick frequency";
        tickFrequency = 1;
    }
    // 2500000000 ticks at 1000000000 per second give 2.50000000.
    const double seconds = double(ticks) / double(tickFrequency);
    QString text;
    if (!fixedEightDecimals(seconds, text))
        text = QString::number(seconds, 'f', 8);
    return text;
}

VeskEventLogWidget::VeskEventLogWidget(long cameraId, QWidget* parent)
    : CustomMainWindow(parent)
    , m_lCameraId(cameraId)
{
    setObjectName(QStringLiteral("VeskEventLogWidget"));
    // The order matters: initUI lays out the controls made by newCtrInstance, and the signals are
    // connected last so that the initial settings trigger no slots.
    newCtrInstance();
    initUI();
    if (!connectSignals())
        qWarning() << "Event monitor of camera" << cameraId << "not fully connected";
    cEnableDefualtShadow();
    setFixedSize(854, 550);
    cSetWindowLever(CustomMainWindow::TopLever);
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleControls(CustomTitleBar::CloseBtn);
}

VeskEventLogWidget::~VeskEventLogWidget()
{
    // Also when the parent goes first: no event may find a window whose
    // table is about to go.
    std::lock_guard<std::mutex> lock(s_mapMutex);
    auto it = m_pInstanceMap.find(m_lCameraId);
    // After release the entry is already gone; the comparison keeps this destructor from removing
    // an entry that belongs to another window.
    if (it != m_pInstanceMap.end() && it.value() == this)
        m_pInstanceMap.erase(it);
}

void VeskEventLogWidget::addMsgChannelLog(_VESK_EVENT_OUT_INFO_* info)
{
    if (!m_pTable || !info || !(m_nLogFlags.load() & kMsgChannelLog))
        return;
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    const QTaskManager::TaskRef task = manager->GetTaskRefByID(m_lCameraId, false, false);
    if (!task)
        return;
    const QCameraBasicTask::CameraTaskRef camera = task->_CameraTaskRef();
    if (!camera)
        return;
    const QString content = contentText(*info, task->_IsGenTLInterface());
    // Widened before the shift so that the high word is not lost: high 1 and low 5 give
    // 4294967301.
    const unsigned long long ticks
        = (static_cast<unsigned long long>(info->nTimestampHigh) << 32) | info->nTimestampLow;
    m_pTable->addLog(content, eventTimeText(ticks, camera->GetTimestampTick()));
}

void VeskEventLogWidget::setTitltText(const QString& text)
{
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleText(tr("Event Monitor") + QStringLiteral("--") + text);
}

void VeskEventLogWidget::on_changeFile()
{
    const QString file = Custom::getSaveFileName(this, tr("Select File"), QString(),
        QStringLiteral("EventLog_%1.txt").arg(m_lCameraId), tr("File") + QStringLiteral("(*.txt)"),
        QStringLiteral("txt"), QStringList(), nullptr, QFileDialog::Options());
    if (file.isEmpty())
        return;
    m_pPathEdit->setText(file);
    m_pTable->setSaveLogFile(file);
    m_pAutoSaveBox->setEnabled(true);
}

void VeskEventLogWidget::on_autoSaveStateChg(int nState)
{
    Q_UNUSED(nState);
    const bool saving = m_pAutoSaveBox->isChecked();
    const bool open = m_pTable->setIsSavingLog(saving);
    // The path field is disabled while saving, so the user does not switch files through it under
    // way.
    m_pPathEdit->setEnabled(!saving);
    if (saving && !open) {
        // Lines written to a file that is not open would be lost unseen.
        QFunction::Instance()->InsertMessageLog(MESSAGE_LOG_WARNING, sourceName(),
            tr("The event log file %1 cannot be opened; auto save is off.").arg(m_pTable->saveLogFile()));
        // Unchecking fires stateChanged, so this slot runs again at once: it clears the table's
        // saving state and enables the path field.
        m_pAutoSaveBox->setChecked(false);
    }
}

void VeskEventLogWidget::on_logStateChg(int nState)
{
    Q_UNUSED(nState);
    auto* box = qobject_cast<CustomCheckBox*>(sender());
    if (!box)
        return;
    // The bits are changed atomically, because the SDK's thread reads them while the GUI thread
    // changes them.
    if (box == m_pMsgChannelBox) {
        if (box->isChecked())
            m_nLogFlags.fetch_or(kMsgChannelLog);
        else
            m_nLogFlags.fetch_and(~kMsgChannelLog);
    }
    // The table takes events while at least one flag is set; clearing the last one also drops what
    // is still queued.
    m_pTable->setIsUpdate(m_nLogFlags.load() != 0);
}

void VeskEventLogWidget::on_clearLogClicked()
{
    const int answer = CustomMessageBox::ask(this, tr("Clear the log?"), tr("Prompt"),
        CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn, QString(), false);
    if (answer == 1)
        m_pTable->clearLog();
}

void VeskEventLogWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        updateDisplayText();
        // The new titles also refit the first column, through the header signal.
        if (m_pTable)
            m_pTable->updateInfo();
    }
    CustomMainWindow::changeEvent(event);
}

void VeskEventLogWidget::newCtrInstance()
{
    m_pAutoSaveLabel = new CustomLabel(this);
    m_pSavePathLabel = new CustomLabel(this);
    m_pSavePathLabel->setFixedWidth(130);
    m_pMsgChannelLabel = new CustomLabel(this);
    m_pAutoSaveBox = new CustomCheckBox(this, CustomCheckBox::GrayWhite);
    m_pAutoSaveBox->setObjectName(QStringLiteral("AutoSaveBox"));
    m_pMsgChannelBox = new CustomCheckBox(this, CustomCheckBox::GrayWhite);
    m_pMsgChannelBox->setObjectName(QStringLiteral("MsgChannelBox"));
    m_pMsgChannelBox->setChecked(false);
    m_pTable = new VeskEventLogTableView(this);
    m_pTable->setFixedHeight(398);
    m_pClearBtn = new CustomPushButton(this, CustomPushButton::GrayWhite);
    m_pClearBtn->setObjectName(QStringLiteral("ClearLogButton"));
    m_pClearBtn->setFixedSize(90, 26);
    m_pPathEdit = new CustomFolderSelectWidget(this, QString());
    m_pPathEdit->setObjectName(QStringLiteral("SavePathEdit"));
    m_pPathEdit->setFixedSize(276, 32);

    updateDisplayText();
    setLabelStyle(m_pAutoSaveLabel);
    setLabelStyle(m_pSavePathLabel);
    setLabelStyle(m_pMsgChannelLabel);
    m_pClearBtn->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_PushButton_Font_Dark"));
    m_pClearBtn->cSetFontSize(14);
    m_pAutoSaveBox->setEnabled(false);
    // Comes last, because it needs both the path field and the table, and enables the auto-save
    // box disabled just above.
    setTextEditStyle();
}

void VeskEventLogWidget::initUI()
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(16, 16, 16, 10);
    layout->setSpacing(0);
    layout->addLayout(createTopLayout());
    layout->addSpacing(21);
    layout->addLayout(createMiddleLayout(), 1);
    layout->addSpacing(10);
    layout->addLayout(createBottomLayout());
    layout->addStretch();
    auto* central = new QWidget(this);
    central->setLayout(layout);
    cSetCentralWidget(central);
    cSetEnableButtonBar(false);
    setSizeGripEnabled(false);
}

bool VeskEventLogWidget::connectSignals()
{
    // The chain stops at the first connection that fails; the constructor then logs a warning.
    return connect(m_pPathEdit, &CustomLineEdit::cSigSearchClicked, this, &VeskEventLogWidget::on_changeFile)
        && connect(m_pAutoSaveBox, &QCheckBox::stateChanged, this, &VeskEventLogWidget::on_autoSaveStateChg)
        && connect(m_pMsgChannelBox, &QCheckBox::stateChanged, this, &VeskEventLogWidget::on_logStateChg)
        && connect(m_pClearBtn, &QPushButton::clicked, this, &VeskEventLogWidget::on_clearLogClicked);
}

void VeskEventLogWidget::updateDisplayText()
{
    QCameraBasicTask* task = findTask(m_lCameraId);
    if (!task)
        return;
    setTitltText(task->_GetCameraName());
    m_pMsgChannelLabel->setText(tr("Messaging Channel Event"));
    m_pAutoSaveLabel->setText(tr("Auto Save"));
    m_pSavePathLabel->setText(tr("Save Path"));
    m_pClearBtn->setText(tr("Clear Log"));
}

void VeskEventLogWidget::setTextEditStyle()
{
    // The id keeps the default files of two cameras apart: camera 3 gets EventLog_3.txt.
    const QString path = VeskInterface::userDataPath() + QStringLiteral("/EventLog_%1.txt").arg(m_lCameraId);
    m_pPathEdit->setText(path);
    // Merely sets the name, since saving is still off; the file is opened when the box is checked.
    m_pTable->setSaveLogFile(path);
    m_pAutoSaveBox->setEnabled(true);
}

void VeskEventLogWidget::setLabelStyle(CustomLabel* label)
{
    label->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"));
    label->cSetFontSize(14);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QHBoxLayout* VeskEventLogWidget::createTopLayout()
{
    QHBoxLayout* row = createMidRowLayout(m_pMsgChannelBox, m_pMsgChannelLabel);
    row->addStretch();
    row->addStretch();
    row->addWidget(m_pClearBtn);
    return row;
}

QHBoxLayout* VeskEventLogWidget::createMiddleLayout()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_pTable);
    return row;
}

QHBoxLayout* VeskEventLogWidget::createBottomLayout()
{
    QHBoxLayout* row = createMidRowLayout(m_pSavePathLabel, m_pPathEdit);
    row->addStretch();
    row->addWidget(m_pAutoSaveLabel);
    row->addSpacing(10);
    row->addWidget(m_pAutoSaveBox);
    return row;
}

QHBoxLayout* VeskEventLogWidget::createMidRowLayout(QWidget* first, QWidget* second)
{
    // The row has no owner until the caller adds it to another layout, which then takes it over.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(first);
    row->addSpacing(10);
    row->addWidget(second);
    return row;
}

QString VeskEventLogWidget::sourceName() const
{
    QCameraBasicTask* task = findTask(m_lCameraId);
    // A log entry still needs a source when the task is gone, so the id stands in for the name.
    return task ? task->_GetCameraName() : QString::number(m_lCameraId);
}
