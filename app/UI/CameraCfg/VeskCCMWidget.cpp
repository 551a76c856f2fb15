/*
 * Shows a 3 x 3 table of line edits for a camera's colour matrix and keeps it in step with the
 * tree item that switches the matrix on. updateData takes the mode from the tree value, shows or
 * hides the group and starts a read on the worker, whose end goes to the private data. Changes of
 * the enable item come in through itemValueChanged and a signal to onUpdateEditorData, which
 * writes the camera nodes or, in software mode, the settings and the data processing. Without a
 * matrix value in the item, neither table nor worker exists, hence the null checks.
 */
#include "VeskCCMWidget.h"

#include "VeskCCMUpdateThread.h"
#include "VeskCCMValueWidget.h"
#include "VeskCCMWidgetPrivateData.h"
#include "VeskRWCCMValue.h"

#include <CTreeBooleanItemValue.h>
#include <CTreeCustomCCMItemValue.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QDataProcessManager.h>
#include <QPropertyLineEdit.h>
#include <QTaskManager.h>
#include <VeskPropertyTreeItem.h>

#include <skinkit/Custom.h>

#include <QHeaderView>
#include <QSettings>

namespace {

constexpr int kRows = 3;
constexpr int kEditorHeight = 122;
constexpr int kRowHeight = 40;

CTreeCustomCCMItemValue* ccmValueOf(VeskPropertyTreeItem* item)
{
    // Null for a missing item as well as for an item holding another kind of value.
    return item ? dynamic_cast<CTreeCustomCCMItemValue*>(item->value()) : nullptr;
}

} // namespace

VeskCCMWidget::VeskCCMWidget(VeskPropertyTreeItem* item, QWidget* parent)
    : CustomTableWidget(parent)
    , d(std::make_unique<VeskCCMWidgetPrivateData>())
{
    setFixedHeight(kEditorHeight);
    d->m_pEditor = this;
    d->m_pCCMItem = item;
    if (CTreeCustomCCMItemValue* value = ccmValueOf(item)) {
        d->m_pEnableItem = value->m_pEnableItem;
        // Each registration needs its removeView, done in the destructor or earlier on a
        // notification of type 3.
        if (d->m_pEnableItem)
            d->m_pEnableItem->registerView(this);
        d->m_lCameraID = value->m_lCameraID;
        d->m_bCameraMode = value->m_bColorTransformationAvailable;

        horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        horizontalHeader()->hide();
        setStyleSheet(Custom::styleSheet(Custom::CustomTableView));
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setFrameShape(QFrame::NoFrame);
        verticalHeader()->hide();
        setAlternatingRowColors(true);
        setShowGrid(true);
        setWordWrap(false);
        setColumnCount(kRows);
        for (int row = 0; row < kRows; ++row) {
            insertRow(row);
            setRowHeight(row, kRowHeight);
            for (int column = 0; column < kRows; ++column) {
                setItem(row, column, new QTableWidgetItem);
                // Entries are numbered row by row: row 1, column 2 gives 3 * 1 + 2 = 5.
                auto* cell = new VeskCCMValueWidget(kRows * row + column, this);
                setCellWidget(row, column, cell);
                connect(cell->lineEdit(), &QLineEdit::editingFinished, d.get(),
                    &VeskCCMWidgetPrivateData::onEditedCCMValue);
            }
        }
        d->m_pThread = new VeskCCMUpdateThread(d->m_bCameraMode, d->m_lCameraID, d->m_holder, this);
        // The worker thread emits finished, but the receiver lives on the GUI thread, so endUpdate
        // is queued there and may touch the widgets.
        connect(d->m_pThread, &QThread::finished, d.get(), &VeskCCMWidgetPrivateData::endUpdate);
    }
    cSetStyleSelector(QStringLiteral("CCMWidget"));
    connect(this, &VeskCCMWidget::sigUpdateEditorData, this, &VeskCCMWidget::onUpdateEditorData);
}

VeskCCMWidget::~VeskCCMWidget()
{
    // The job ends before the settings it may be using go.
    delete d->m_pThread;
    d->m_pThread = nullptr;
    // The tree may have deleted the item before this editor, so the pointer is checked before it
    // is followed.
    if (d->m_pEnableItem && VeskPropertyTreeItem::isLiveItem(d->m_pEnableItem))
        d->m_pEnableItem->removeView(this);
    d->m_pEnableItem = nullptr;
}

QWidget* VeskCCMWidget::create(VeskPropertyTreeItem* item, QWidget* parent)
{
    return new VeskCCMWidget(item, parent);
}

void VeskCCMWidget::update(QWidget* editor)
{
    if (auto* ccm = qobject_cast<VeskCCMWidget*>(editor))
        ccm->updateData();
}

QPropertyLineEdit* VeskCCMWidget::lineEdit(int index) const
{
    return d->lineEdit(index);
}

VeskCCMUpdateThread* VeskCCMWidget::updateThread() const
{
    return d->m_pThread;
}

bool VeskCCMWidget::cameraMode() const
{
    return d->m_bCameraMode;
}

void VeskCCMWidget::updateData()
{
    CTreeCustomCCMItemValue* value = ccmValueOf(d->m_pCCMItem);
    if (!d->m_pEnableItem || !value)
        return;
    d->m_bCameraMode = value->m_bColorTransformationAvailable;
    // Set before the start below, because run() picks its source from this mode.
    if (d->m_pThread)
        d->m_pThread->setCameraMode(d->m_bCameraMode);
    QTaskManager* manager = QTaskManager::Instance();
    const QTaskManager::TaskRef task
        = manager ? manager->GetTaskRefByID(d->m_lCameraID, false, false) : nullptr;
    const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
    if (!camera)
        return;
    // The software matrix applies to Bayer frames only; in camera mode the group is shown for any
    // frame format.
    const bool shown = d->m_bCameraMode || camera->IsBayerFrame();
    if (VeskPropertyTreeItem* group
        = d->m_pEnableItem->parent(VeskPropertyTreeItem::ParentType_ImageProcessing)) {
        for (VeskPropertyTreeItem* child : group->children())
            child->setVisible(shown, d->m_lCameraID);
    }
    // A read already running is left to finish, and no second one is lined up behind it.
    if (shown && d->m_pThread && !d->m_pThread->isRunning())
        d->m_pThread->start();
}

void VeskCCMWidget::itemValueChanged(long lCameraID, VeskPropertyTreeItem* pItem, int nType, bool)
{
    // Passed on as a signal so that the slot runs on the widget's own thread, even if the
    // notification is raised on another.
    emit sigUpdateEditorData(lCameraID, pItem, nType);
}

void VeskCCMWidget::setCellsEnabled(bool enabled)
{
    for (int index = 0; index < VeskRWCCMValue::kEntries; ++index) {
        QPropertyLineEdit* edit = lineEdit(index);
        // A missing edit means the table was not built, so there is nothing further to switch.
        if (!edit)
            return;
        edit->setEnabled(enabled);
    }
}

void VeskCCMWidget::onUpdateEditorData(long lCameraID, VeskPropertyTreeItem* pItem, int nType)
{
    if (!pItem || lCameraID != d->m_lCameraID)
        return;
    if (nType == 3) {
        if (d->m_pEnableItem && VeskPropertyTreeItem::isLiveItem(d->m_pEnableItem))
            d->m_pEnableItem->removeView(this);
        // With the pointer cleared, updateData returns at once and later notifications of type 2
        // no longer match an item.
        d->m_pEnableItem = nullptr;
        return;
    }
    if (nType != 2 || pItem != d->m_pEnableItem || !d->m_pThread)
        return;
    bool enable = false;
    {
        // The item's lock covers just the copying of the flag; it is released before the camera
        // calls further down.
        VeskItemDataLocker lock(pItem);
        auto* value = dynamic_cast<CTreeBooleanItemValue*>(pItem->value());
        if (!value)
            return;
        enable = value->m_bValue;
    }
    QTaskManager* manager = QTaskManager::Instance();
    const QTaskManager::TaskRef task
        = manager ? manager->GetTaskRefByID(d->m_lCameraID, false, false) : nullptr;
    const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
    if (!camera)
        return;
    setCellsEnabled(enable);
    if (d->m_bCameraMode) {
        // readCamera derives the enable state from nodes it read earlier, so a read ending after
        // this point could overwrite the state set below.
        d->waitForRead();
        // The two nodes take opposite values, the reverse of how readCamera decodes them: enable
        // true writes false here and true to the other, which reads back as on.
        camera->SetBooleanNodePropertyValue(QStringLiteral("ColorTransformationEnable"), !enable);
        camera->SetBooleanNodePropertyValue(QStringLiteral("CCMEnable"), enable);
        d->m_pThread->setEnableState(enable);
        return;
    }
    int matrix[VeskRWCCMValue::kEntries] = {};
    // Storing the flag and copying the matrix happen under one lock, so the processing gets a
    // matrix that no read has half replaced.
    d->m_pThread->storeSoftwareEnable(enable, matrix);
    QDataProcessManager::SetBayerCCMParam(d->m_lCameraID, enable, matrix);
}

// Reads the settings file directly, with no editor or worker needed. The matrix is filled only
// when the state is on; otherwise the caller's array stays untouched. A non-null matrix needs room
// for kEntries values.
bool VeskCCMWidget::getSDKCCMEnable(QString serial, int* matrix)
{
    QSettings* settings = nullptr;
    VeskRWCCMValue::createSetting(&settings, serial);
    if (!settings)
        return false;
    const bool enable = VeskRWCCMValue::readEnable(*settings);
    if (enable && matrix)
        VeskRWCCMValue::readMatrix(*settings, matrix);
    // This settings object belongs to this call, not to a holder, so it is freed here.
    delete settings;
    return enable;
}
