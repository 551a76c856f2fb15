/*
 * Warns about heavy packet loss with a small frame over the main window and leads the user on to
 * the bandwidth panel. A loss report rebuilds, shows and centres the frame unless it is already
 * visible, suppressed, or the panel is open. The buttons share one slot: one can suppress later
 * notices, the other sends the figures of the cameras now grabbing to the panel and opens it. The
 * label, check box and buttons are children of the frame, so their pointers are valid only as long
 * as it lives.
 */
#include "VeskLostPacketNotice.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>
#include <VeskBandwidthAdjustInfoTools.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <limits>

namespace {

// The notice belongs to the central window; its texts are translated there.
QString trText(const char* text)
{
    return QCoreApplication::translate("QVeskCentralWindow", text);
}

QString colourName(const char* key)
{
    return Custom::getDataBaseColor(QString::fromLatin1(key)).color().name();
}

// The buttons carry the untranslated words as their user data.
const char* const kIgnore = QT_TRANSLATE_NOOP("QVeskCentralWindow", "Ignore");
const char* const kAdjust = QT_TRANSLATE_NOOP("QVeskCentralWindow", "Adjust");
const char* const kNoticeText
    = QT_TRANSLATE_NOOP("QVeskCentralWindow", "Too many packet losses. Please adjust the bandwidth. ");
const char* const kNeverShow = QT_TRANSLATE_NOOP("QVeskCentralWindow", "Never show this again");

} // namespace

VeskLostPacketNotice::VeskLostPacketNotice(QObject* parent)
    : QObject(parent)
{
    ReCreateLostPackageDlg();
}

VeskLostPacketNotice::~VeskLostPacketNotice()
{
    // The frame's parent is the main window, not this object, so it would otherwise outlive the
    // notice.
    delete m_pFrame.data();
}

// The result falls as the delay grows. With a packet size of 1500, delay 0 gives 1464 / 1518 *
// 1000, cut to 964; delay 1518 gives 1464 / 3036 * 1000, cut to 482.
unsigned VeskLostPacketNotice::bandwidthAtDelay(long long packetSize, long long delay)
{
    const long long denominator = packetSize + 18 + delay;
    // Sizes up to 36 would give zero or a negative value, and a negative delay could make the
    // divisor zero or less; all of these return 0.
    if (packetSize <= 36 || denominator <= 0)
        return 0;
    const float value = float(packetSize - 36) / float(denominator) * 1000.0f;
    // Converting a float beyond the range of unsigned is undefined, so large values are capped.
    // The limit itself rounds up as a 32-bit float, hence >= and not >.
    if (value >= float(std::numeric_limits<unsigned>::max()))
        return std::numeric_limits<unsigned>::max();
    return unsigned(value);
}

// Returns false if the task is missing, the camera is not connected or either node cannot be read.
// The three outputs are written only on success, so callers must not use them otherwise.
bool VeskLostPacketNotice::CalCameraBandwidth(
    long id, unsigned& current, unsigned& atMaxDelay, unsigned& atMinDelay)
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return false;
    const QTaskManager::TaskRef task = manager->GetTaskRefByID(id, false, false);
    if (!task)
        return false;
    const QCameraBasicTask::CameraTaskRef camera = task->_CameraTaskRef();
    if (!camera || !camera->IsConnect())
        return false;
    _VESKCC_INTVALUE_EX_T packetSize {};
    _VESKCC_INTVALUE_EX_T delay {};
    if (!camera->GetIntegerNodePropertyValue(QStringLiteral("GevSCPSPacketSize"), &packetSize, nullptr, true)
        || !camera->GetIntegerNodePropertyValue(QStringLiteral("GevSCPD"), &delay, nullptr, true))
        return false;
    // All three figures use the current packet size and differ only in delay: the longest delay
    // gives the lowest bandwidth, the shortest the highest.
    current = bandwidthAtDelay(packetSize.nCurValue, delay.nCurValue);
    atMaxDelay = bandwidthAtDelay(packetSize.nCurValue, delay.nMax);
    atMinDelay = bandwidthAtDelay(packetSize.nCurValue, delay.nMin);
    return true;
}

// Builds the frame from scratch so that it takes the current skin colours and main window. The old
// frame is deleted at once together with its children, so this must not run from a signal of the
// frame's own buttons.
void VeskLostPacketNotice::ReCreateLostPackageDlg()
{
    if (m_pFrame) {
        if (m_pFrame->isVisible())
            m_pFrame->close();
        delete m_pFrame.data();
    }
    auto* frame = new QFrame(COMMONINTERFACE::mainWindow());
    m_pFrame = frame;
    frame->setObjectName(QStringLiteral("LostpacketNotice"));
    frame->setFixedSize(308, 176);
    // The object name in the selector keeps the border and background off child widgets that also
    // derive from QFrame.
    frame->setStyleSheet(
        QStringLiteral("QFrame#LostpacketNotice{background-color:%1;border-radius:4px;"
                       "border:1px solid %2;border-top : 1px solid %3;}")
            .arg(colourName("CommonColor_Widget_Background"), colourName("CommonColor_Widget_Border_Dark"),
                colourName("CommonColor_PushButton_Bottom_Border")));

    auto* icon = new CustomPushButton(frame);
    icon->setEnabled(false);
    icon->setFixedSize(32, 32);
    // The disabled look would otherwise come from the skin's disabled buttons.
    for (Custom::ItemStatus status : { Custom::Normal, Custom::Disabled }) {
        icon->cSetBackgroundColor(
            QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Default"), status);
        icon->cSetBackgroundImage(QStringLiteral(":/Vesk/Hint/warning.png"), status);
    }

    m_pLabel = new CustomLabel(frame);
    m_pLabel->cSetFontSize(12);
    m_pLabel->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Label_Font_Dark"));
    m_pLabel->setWordWrap(true);
    m_pLabel->setAlignment(Qt::AlignCenter);

    m_pCheckBox = new CustomCheckBox(frame);
    m_pCheckBox->cSetFontSize(12);
    m_pCheckBox->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_CheckBox_Font"));

    m_pIgnoreBtn = new CustomPushButton(frame);
    m_pIgnoreBtn->setObjectName(QStringLiteral("IgnoreButton"));
    m_pIgnoreBtn->cSetUserData(QString::fromLatin1(kIgnore));
    m_pAdjustBtn = new CustomPushButton(frame);
    m_pAdjustBtn->setObjectName(QStringLiteral("AdjustButton"));
    m_pAdjustBtn->cSetUserData(QString::fromLatin1(kAdjust));
    m_pAdjustBtn->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Default"), Custom::Normal);
    m_pAdjustBtn->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Hover"), Custom::Hover);
    m_pAdjustBtn->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Clicked"), Custom::Pressed);
    m_pAdjustBtn->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Disable"), Custom::Disabled);
    // Both buttons reach the same slot, which tells them apart by their user data, so a translated
    // caption does not matter.
    for (CustomPushButton* button : { m_pIgnoreBtn, m_pAdjustBtn }) {
        button->setFixedSize(78, 24);
        connect(button, &QPushButton::clicked, this, &VeskLostPacketNotice::onButtonClicked);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addStretch();
    buttons->addWidget(m_pIgnoreBtn);
    buttons->addSpacing(17);
    buttons->addWidget(m_pAdjustBtn);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(0);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(m_pLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(m_pCheckBox, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // Texts are set here and on a language change by the same method, so the two cannot drift
    // apart.
    RefreshWidgetInfo();
    frame->installEventFilter(this);
    frame->hide();
}

void VeskLostPacketNotice::RefreshWidgetInfo()
{
    if (!m_pFrame)
        return;
    m_pLabel->setText(trText(kNoticeText));
    m_pCheckBox->setText(trText(kNeverShow));
    m_pIgnoreBtn->setText(trText(kIgnore));
    m_pAdjustBtn->setText(trText(kAdjust));
}

void VeskLostPacketNotice::OnLossPacketSerious()
{
    if (!m_pFrame)
        return;
    if (!COMMONINTERFACE::multiView()) {
        static bool s_warned = false;
        // Loss reports can repeat, so the warning is logged once per process, not once per report.
        if (!s_warned) {
            s_warned = true;
            qWarning() << "Packet-loss notice not shown: no multi-view is registered";
        }
        return;
    }
    // This check has to precede the rebuild: a further report would otherwise replace the open
    // notice and lose a tick the user has just set.
    if (m_pFrame->isVisible() || m_bSuppressed)
        return;
    const QWidget* panel = VeskBandwidthAdjustInfoTools::madeDisplayWidget();
    if (panel && panel->isVisible())
        return;
    ReCreateLostPackageDlg();
    m_pFrame->show();
    m_pFrame->raise();
    if (QWidget* main = COMMONINTERFACE::mainWindow()) {
        // The position is relative to the parent, so half the size difference centres the frame.
        // In a 1280 by 800 main window it lands at 486, 312.
        m_pFrame->move((main->width() - m_pFrame->width()) / 2, (main->height() - m_pFrame->height()) / 2);
    }
}

void VeskLostPacketNotice::onButtonClicked()
{
    auto* button = qobject_cast<CustomPushButton*>(sender());
    if (!button)
        return;
    const QString kind = button->cUserData().toString();
    // Closing only hides the frame, as delete-on-close is not set here, so the check box can still
    // be read below.
    if (m_pFrame)
        m_pFrame->close();
    // The tick counts only together with Ignore; Adjust leaves the suppression flag as it was.
    if (kind == QLatin1String(kIgnore))
        m_bSuppressed = m_pCheckBox && m_pCheckBox->isChecked();
    else if (kind == QLatin1String(kAdjust))
        adjustBandwidth();
}

// Takes the same two choices from a message widget, which is closed if it is the sender. Type 0
// suppresses later notices without consulting the check box; any other value opens the panel.
void VeskLostPacketNotice::OnSigAdjustMsgBtn(int nType)
{
    if (auto* widget = qobject_cast<QWidget*>(sender()))
        widget->close();
    if (nType == 0)
        m_bSuppressed = true;
    else
        adjustBandwidth();
}

void VeskLostPacketNotice::adjustBandwidth()
{
    // Without a task manager the figures are not refreshed, but the panel is still opened.
    if (QTaskManager* manager = QTaskManager::Instance()) {
        // The newest camera first.
        for (int index = manager->GetTaskCount(false) - 1; index >= 0; --index) {
            const QTaskManager::TaskRef task = manager->GetTaskRefByIndex(index, false);
            if (!task)
                continue;
            const long id = task->_GetCameraBasicTaskID();
            const QCameraBasicTask::CameraTaskRef camera = task->_CameraTaskRef();
            unsigned current = 0;
            unsigned atMaxDelay = 0;
            unsigned atMinDelay = 0;
            // Cameras that are not grabbing, or whose values cannot be read, are skipped, so the
            // zeros set above are not sent to the panel for them.
            if (camera && camera->IsShotting() && CalCameraBandwidth(id, current, atMaxDelay, atMinDelay))
                VeskBandwidthAdjustInfoTools::updateBandwidth(id, current, atMaxDelay, atMinDelay);
        }
    }
    QWidget* panel = VeskBandwidthAdjustInfoTools::displayWidget();
    if (!panel) {
        static bool s_warned = false;
        if (!s_warned) {
            s_warned = true;
            qWarning() << "Bandwidth panel not shown: none is bound";
        }
        return;
    }
    // Modality must be set before show, since changing it on a visible window has no effect until
    // it is hidden and shown again. The call to show returns at once.
    panel->setWindowModality(Qt::ApplicationModal);
    panel->show();
}

bool VeskLostPacketNotice::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed: it goes on to the base filter, so the frame still handles the
    // language change itself.
    if (watched == m_pFrame.data() && event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
    return QObject::eventFilter(watched, event);
}
