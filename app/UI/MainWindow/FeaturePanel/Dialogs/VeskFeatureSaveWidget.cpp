/*
 * Runs the dialog that saves, loads and selects the user sets of one camera and restarts it, by
 * writing features through the main panel's tree. InitFeaturesControls looks the items up once and
 * keeps their raw pointers; Release lets go of them when the tree or the dialog goes, and the
 * slots compare a reported pointer with the held ones before using it. Item notices are passed on
 * as signals. A load is the long path: onBtnClicked stays in waitForLoad, which keeps the event
 * loop turning until a status notice, the timeout or the dialog's closing ends it.
 */
#include "VeskFeatureSaveWidget.h"

#include <CTreeItemValue.h>
#include <QCameraBasicTask.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>
#include <VeskMainFeatureWidget.h>
#include <VeskPropertyTreeItem.h>

#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTitleBar.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// Holds the clock given to setClock; while it is empty, now() uses its own timer.
VeskFeatureSaveWidget::Clock& steadyClock()
{
    static VeskFeatureSaveWidget::Clock s_clock;
    return s_clock;
}

qint64 now()
{
    if (steadyClock())
        return steadyClock()();
    // Started by the first call, so only differences between two readings mean anything. An
    // elapsed timer is used because a change of the system time should not stretch or cut a wait.
    static QElapsedTimer s_steady;
    if (!s_steady.isValid())
        s_steady.start();
    return s_steady.elapsed();
}

const QString& nodeName(int index)
{
    // The order must match the constants that index m_pItems, since InitFeaturesControls stores
    // the item of name i in slot i. The index is not range-checked here.
    static const QString* const names[] = { &cNodeUserSetCurrent, &cNodeUserSetSelector, &cNodeUserSetLoad,
        &cNodeUserSetSave, &cNodeUserSetDefault, &cNodeDeviceReset };
    return *names[index];
}

// The position is the button's identity throughout the dialog: 0 to 2 save, 3 to 6 load, 7 to 10
// choose the start set and 11 restarts. Moving a text means changing getBtnMapSelector, successTip
// and the ranges in onBtnClicked with it.
const char* const kButtonTexts[VeskFeatureSaveWidget::kButtonCount]
    = { "User Set 1", "User Set 2", "User Set 3", "Default", "User Set 1", "User Set 2", "User Set 3",
          "Default", "User Set 1", "User Set 2", "User Set 3", "Restart" };

} // namespace

void VeskFeatureSaveWidget::setClock(Clock clock)
{
    steadyClock() = std::move(clock);
}

VeskFeatureSaveWidget::VeskFeatureSaveWidget(long cameraId, QWidget* parent)
    : CustomMainWindow(parent)
    , m_lCameraID(cameraId)
{
    setObjectName(QStringLiteral("VeskFeatureSaveWidget"));
    initUI();
    setFixedSize(370, 438);
    if (!InitFeaturesControls()) {
        m_bSupport = false;
        // The set-up may stop halfway: if the fourth node is missing, the dialog is already
        // registered on the first three and has to leave them.
        Release();
    }
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
}

VeskFeatureSaveWidget::~VeskFeatureSaveWidget()
{
    VeskListenTools::instance()->removeListener(this);
    Release();
}

bool VeskFeatureSaveWidget::runForCamera(long cameraId, QWidget* parent)
{
    VeskFeatureSaveWidget dialog(cameraId, parent);
    // False means the dialog was not shown because something it needs is missing. True says only
    // that it ran, not that a button was used or a write succeeded.
    if (!dialog.IsSupport())
        return false;
    dialog.exec();
    return true;
}

void VeskFeatureSaveWidget::initUI()
{
    QTaskManager* registry = QTaskManager::Instance();
    QCameraBasicTask* task = registry ? registry->GetTaskByID(m_lCameraID, false, false) : nullptr;
    // Without a task no labels or buttons are built, which is one reason later code tests them for
    // null.
    if (!task)
        return;
    cEnableDefualtShadow();
    if (CustomTitleBar* title = cTitleBar()) {
        // Sized to its text: the title bar's fixed-size custom title cuts a
        // camera name of ordinary length.
        title->cSetTitleText(QStringLiteral("%1(%2)").arg(tr("User Set Control"), task->_GetCameraName()));
        title->cSetTitleControls(CustomTitleBar::CloseBtn);
        title->show();
    }
    auto* central = new QWidget(this);
    static const char* const labelTexts[8] = { "Save Settings", "Load Settings", "Current Features:", "",
        "Start Settings", "Current Features:", "", "Device Restart" };
    for (int i = 0; i < 8; ++i) {
        CustomLabel* label = new CustomLabel(central);
        m_pLabels[i] = label;
        if (*labelTexts[i])
            label->setText(tr(labelTexts[i]));
        label->setFixedHeight(32);
        if (i == 0 || i == 1 || i == 4 || i == 7) {
            label->cSetFontSize(14);
            label->cSetFontColor(QStringLiteral("DB_COLOR_VeskFeatureSaveWidgetColor_Label_Font_Black"));
            QFont bold;
            bold.setWeight(75);
            label->setFont(bold);
        } else {
            label->cSetFontSize(12);
            label->cSetFontColor(i == 3 || i == 6
                    ? QStringLiteral("DB_COLOR_VeskFeatureSaveWidgetColor_Label_Font_Orange")
                    : QStringLiteral("DB_COLOR_VeskFeatureSaveWidgetColor_Label_Font_Gray"));
        }
    }
    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = new CustomPushButton(tr(kButtonTexts[i]), this, CustomPushButton::GrayWhite);
        button->setFixedSize(66, 26);
        button->cSetFontSize(12);
        button->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"));
        // onBtnClicked reads this number back to learn which button was pressed.
        button->cSetUserData(QString::number(i));
        connect(button, &QPushButton::clicked, this, &VeskFeatureSaveWidget::onBtnClicked);
        m_pButtons[i] = button;
    }
    auto* box = new QVBoxLayout(central);
    box->setContentsMargins(28, 11, 28, 11);
    box->setSpacing(2);
    auto addRow = [&](int spacing, std::initializer_list<QWidget*> widgets) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(spacing);
        for (QWidget* w : widgets)
            row->addWidget(w);
        // The closing stretch keeps a row's widgets packed at the left, whatever their number.
        row->addStretch();
        box->addLayout(row);
    };
    const auto& b = m_pButtons;
    const auto& l = m_pLabels;
    addRow(0, { l[0] });
    addRow(8, { b[0], b[1], b[2] });
    addRow(0, { l[1] });
    addRow(8, { b[3], b[4], b[5], b[6] });
    addRow(0, { l[2], l[3] });
    addRow(0, { l[4] });
    addRow(8, { b[7], b[8], b[9], b[10] });
    addRow(0, { l[5], l[6] });
    addRow(0, { l[7] });
    addRow(8, { b[11] });
    box->addStretch();
    cSetCentralWidget(central);
}

bool VeskFeatureSaveWidget::InitFeaturesControls()
{
    VeskMainFeatureWidget* panel = VeskMainFeatureWidget::instance();
    VeskFeatureTree* tree = panel ? panel->featureTree(m_lCameraID, false) : nullptr;
    if (!tree)
        return false;
    // All nodes of the list are required, and the first one missing ends the set-up. The pointer
    // is stored before registering, so Release can undo each registration made so far.
    for (int i = 0; i < NodeCount; ++i) {
        VeskPropertyTreeItem* item = tree->propertyItemByName(nodeName(i));
        if (!item)
            return false;
        m_pItems[i] = item;
        item->registerView(this);
        onSetItemVisible(item, item->visible());
        if (i == Current || i == Default) {
            CustomLabel* label = i == Current ? currentSetLabel() : startSetLabel();
            if (!label)
                return false;
            label->setText(GetSelectorName(itemInt(item)));
        }
    }
    // Optional: a camera without this node can still load sets, but onBtnClicked then does not
    // wait for the load to finish.
    if (VeskPropertyTreeItem* status = tree->propertyItemByName(cNodeUserSetLoadStatus)) {
        m_pLoadStatusItem = status;
        status->registerView(this);
    }
    updateLoadEnable();
    // With an automatic connection a notice from another thread is queued to the dialog's thread,
    // while one from the same thread calls the slot directly.
    connect(this, &VeskFeatureSaveWidget::sigSetItemVisible, this, &VeskFeatureSaveWidget::onSetItemVisible,
        Qt::AutoConnection);
    connect(this, &VeskFeatureSaveWidget::sigUpdateEditorData, this,
        &VeskFeatureSaveWidget::onUpdateEditorData, Qt::AutoConnection);
    return true;
}

void VeskFeatureSaveWidget::Release()
{
    // The items the dialog holds, not a look-up: looking up could make a
    // tree for a camera whose tree has gone. By the time the dialog hears
    // that the tree goes, the panel may already have freed its items: only
    // live ones are told.
    auto leave = [this](VeskPropertyTreeItem*& item) {
        if (VeskPropertyTreeItem::isLiveItem(item))
            item->removeView(this);
        // Cleared for dead items too, so the destructor's call after one from notify does not
        // reach them again, and isBound no longer matches them.
        item = nullptr;
    };
    for (VeskPropertyTreeItem*& item : m_pItems)
        leave(item);
    leave(m_pLoadStatusItem);
}

void VeskFeatureSaveWidget::notify(int event, void* data)
{
    if (event != VESK_EVENT_FEATURE_TREE_REMOVE || !data || *static_cast<long*>(data) != m_lCameraID)
        return;
    // The items go with this message, while notices about them may still be
    // queued: leave them now and never touch them again.
    Release();
    // These flags also stop a load wait in progress: waitForLoad leaves its loop and returns
    // false, and onBtnClicked then returns without a success message.
    m_bTreeGone = true;
    m_bLoadRunning = false;
    m_bWaitEnded = true;
    close();
}

void VeskFeatureSaveWidget::itemVisibleChanged(long cameraId, VeskPropertyTreeItem* item, bool visible)
{
    (void)cameraId;
    emit sigSetItemVisible(item, visible);
}

void VeskFeatureSaveWidget::itemValueChanged(
    long cameraId, VeskPropertyTreeItem* item, int type, bool needRecreateEditor)
{
    (void)cameraId, (void)type, (void)needRecreateEditor;
    // The pointer is passed on unread; onUpdateEditorData checks it before use.
    emit sigUpdateEditorData(item);
}

bool VeskFeatureSaveWidget::isBound(const VeskPropertyTreeItem* item) const
{
    // Null is turned away first: on a camera without a load status item the last comparison would
    // otherwise match null with null.
    if (!item || m_bTreeGone)
        return false;
    for (const VeskPropertyTreeItem* bound : m_pItems) {
        if (bound == item)
            return true;
    }
    return item == m_pLoadStatusItem;
}

int VeskFeatureSaveWidget::itemInt(VeskPropertyTreeItem* item) const
{
    // -1 stands for no item, no value or a value that is not a number. GetSelectorName turns it
    // into a blank label, and it equals none of the sets 0 to 3, so a start set is then written
    // and not taken as already stored.
    if (!item || !item->value())
        return -1;
    VeskItemDataLocker lock(item);
    bool ok = false;
    const int value = item->value()->value().toInt(&ok);
    return ok ? value : -1;
}

void VeskFeatureSaveWidget::onSetItemVisible(VeskPropertyTreeItem* pItem, bool bVisible)
{
    (void)bVisible;
    // The flag sent along may be outdated after queueing, so the state is read again from the
    // item.
    if (isBound(pItem) && pItem == m_pItems[Load])
        updateLoadEnable();
}

void VeskFeatureSaveWidget::updateLoadEnable()
{
    VeskPropertyTreeItem* load = m_bTreeGone ? nullptr : m_pItems[Load];
    if (!load)
        return;
    bool enable = false;
    {
        // Both properties are read under one lock, so they belong to the same moment.
        VeskItemDataLocker lock(load);
        enable = load->visible() && !load->readOnly();
    }
    for (int i = 3; i <= 6; ++i) {
        if (m_pButtons[i])
            m_pButtons[i]->setEnabled(enable);
    }
}

void VeskFeatureSaveWidget::updateValueLabels()
{
    if (!currentSetLabel() || m_bTreeGone)
        return;
    currentSetLabel()->setText(GetSelectorName(itemInt(m_pItems[Current])));
    if (startSetLabel())
        startSetLabel()->setText(GetSelectorName(itemInt(m_pItems[Default])));
}

void VeskFeatureSaveWidget::onUpdateEditorData(VeskPropertyTreeItem* pItem)
{
    // A notice about an item the dialog no longer holds may point at freed
    // memory: only the pointer is compared.
    if (!currentSetLabel() || !isBound(pItem))
        return;
    // Both labels are read anew whichever held item changed.
    updateValueLabels();
    if (pItem == m_pItems[Load]) {
        updateLoadEnable();
    } else if (pItem == m_pLoadStatusItem && pItem->value() && m_bWaiting) {
        VeskItemDataLocker lock(pItem);
        // A status text containing "Load", in that exact case, keeps the wait going; any other
        // text ends it. Outside a wait the status is ignored, so a late notice cannot change the
        // flag.
        m_bLoadRunning = pItem->value()->displayValue().contains(QLatin1String("Load"), Qt::CaseSensitive);
    }
}

unsigned VeskFeatureSaveWidget::writeItem(VeskPropertyTreeItem* item, const QVariant& value)
{
    VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
    // The tree's existence is tested first because asking for it could create one for a camera
    // whose tree has gone. Callers compare the result with 0 only, so ~0u counts as a failed
    // write.
    if (!panel || m_bTreeGone || !item || !panel->isFeatureTreeExist(m_lCameraID))
        return ~0u;
    return panel->featureTree(m_lCameraID, false)->setFeatureValue(item, value, true);
}

bool VeskFeatureSaveWidget::waitForLoad()
{
    // Notices queued before the command tell of the status before the load.
    QCoreApplication::processEvents();
    m_bWaitEnded = false;
    // The load counts as running until a notice says otherwise. m_bWaiting is set only after the
    // old notices were handled, so they could not touch this flag.
    m_bLoadRunning = true;
    m_bWaiting = true;
    const qint64 start = now();
    while (m_bLoadRunning && !m_bWaitEnded) {
        if (now() - start >= kLoadTimeoutMs) {
            // Cleared before the message box opens: the box runs an event loop of its own, in
            // which status notices can still arrive.
            m_bWaiting = false;
            m_bLoadRunning = false;
            qWarning().noquote()
                << QStringLiteral("The user set load of camera %1 timed out.").arg(m_lCameraID);
            CustomMessageBox::warning(this, tr("The user set did not finish loading in time."), tr("Prompt"),
                CustomMainWindow::OKBtn, QString());
            return false;
        }
        // A short nested loop lets notices, repaints and a close request through. The conditions
        // are tested between pauses, so the end of a load or the timeout can be noticed about one
        // poll interval late.
        QEventLoop pause;
        QTimer::singleShot(kLoadPollMs, &pause, &QEventLoop::quit);
        pause.exec();
    }
    m_bWaiting = false;
    m_bLoadRunning = false;
    // False when the dialog was hidden or the tree went during the wait, even if the load itself
    // has finished.
    return !m_bWaitEnded;
}

void VeskFeatureSaveWidget::onBtnClicked()
{
    auto* button = qobject_cast<CustomPushButton*>(sender());
    if (!button || !m_pButtons.size()
        || std::find(m_pButtons.begin(), m_pButtons.end(), button) == m_pButtons.end())
        return;
    VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
    if (m_bTreeGone || !panel || !panel->isFeatureTreeExist(m_lCameraID) || !m_pItems[Selector]
        || !m_pItems[Default])
        return;
    const int index = button->cUserData().toString().toInt();
    const int set = getBtnMapSelector(index);
    if (index >= 0 && index <= 6) {
        CustomLoadingDialog::showLoading(tr("Setting ..."), 0);
        // Gets the loading dialog drawn before the writes start. The tree may go while events are
        // handled, which is why writeItem checks for it again.
        QCoreApplication::processEvents();
        // Always written: a cached selector may no longer be what the
        // camera holds, and the save must go into the set the button names.
        if (writeItem(m_pItems[Selector], set) != 0) {
            CustomLoadingDialog::hideLoading(0);
            return;
        }
        const bool load = index >= 3;
        // Buttons 1 and 5 both stand for set 2. The selector gets 2 either way; then button 1 runs
        // Save and button 5, being at least 3, runs Load. Commands carry no value, hence the empty
        // variant.
        const unsigned status = writeItem(m_pItems[load ? Load : Save], QVariant());
        bool waited = true;
        if (load && status == 0 && m_pLoadStatusItem)
            waited = waitForLoad();
        CustomLoadingDialog::hideLoading(0);
        // The tree has to be checked again here, because events were handled during the wait.
        if (status != 0 || !waited || m_bTreeGone)
            return;
    } else if (index >= 7 && index <= 10) {
        CustomLoadingDialog::showLoading(tr("Setting ..."), 0);
        // A start set that is already stored is not written again, but the success message still
        // appears.
        if (set == itemInt(m_pItems[Default])) {
            CustomLoadingDialog::hideLoading(0);
        } else {
            const unsigned status = writeItem(m_pItems[Default], set);
            CustomLoadingDialog::hideLoading(0);
            if (status != 0)
                return;
        }
    } else if (index == 11) {
        // The dialog closes whatever the write returned, and this branch returns before the
        // success message.
        writeItem(m_pItems[Reset], QVariant());
        close();
        CustomLoadingDialog::hideLoading(0);
        return;
    }
    const QString tip = successTip(index);
    if (!tip.isEmpty())
        CustomMessageBox::information(this, tip, tr("Prompt"), CustomMainWindow::OKBtn, QString());
}

void VeskFeatureSaveWidget::hideEvent(QHideEvent* event)
{
    // Closing the dialog during a load ends the wait at its next check.
    m_bWaitEnded = true;
    CustomMainWindow::hideEvent(event);
}

CustomPushButton* VeskFeatureSaveWidget::button(int index) const
{
    return index >= 0 && index < kButtonCount ? m_pButtons[index] : nullptr;
}

int VeskFeatureSaveWidget::getBtnMapSelector(int index)
{
    // Indexed by button: the saves give 1 to 3, the loads and the start sets 0 to 3, with 0 for
    // the default set. The restart button 11 also yields 0, so callers must tell it apart by its
    // index.
    static const int sets[11] = { 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3 };
    return index >= 0 && index <= 10 ? sets[index] : 0;
}

QString VeskFeatureSaveWidget::GetSelectorName(int value)
{
    switch (value) {
    case 0:
        return tr("Default");
    case 1:
        return tr("User Set 1");
    case 2:
        return tr("User Set 2");
    case 3:
        return tr("User Set 3");
    default:
        return QString();
    }
}

QString VeskFeatureSaveWidget::successTip(int index)
{
    // One text for each button from 0 to 10; the restart button falls outside and gets an empty
    // tip. The list is never freed, so it stays valid while other statics are destroyed.
    static const QStringList* const s_tips = new QStringList { QStringLiteral("user set1 saved."),
        QStringLiteral("user set2 saved."), QStringLiteral("user set3 saved."),
        QStringLiteral("user default loaded."), QStringLiteral("user set1 loaded."),
        QStringLiteral("user set2 loaded."), QStringLiteral("user set3 loaded."),
        QStringLiteral(
            "Configuration succeeded. The camera will load the default UserSet when it is rebooted."),
        QStringLiteral("Configuration succeeded. The camera will load the UserSet1 when it is rebooted."),
        QStringLiteral("Configuration succeeded. The camera will load the UserSet2 when it is rebooted."),
        QStringLiteral("Configuration succeeded. The camera will load the UserSet3 when it is rebooted.") };
    if (index < 0 || index >= s_tips->size())
        return QString();
    // The English text is the key for the translation, so rewording a tip loses its translated
    // form until the translation files follow.
    return tr(s_tips->at(index).toUtf8().constData());
}
