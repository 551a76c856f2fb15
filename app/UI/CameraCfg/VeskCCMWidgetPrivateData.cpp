#include "VeskCCMWidgetPrivateData.h"

#include "VeskCCMValueWidget.h"
#include "VeskCCMWidget.h"

#include <CTreeBooleanItemValue.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QDataProcessManager.h>
#include <QPropertyLineEdit.h>
#include <QTaskManager.h>
#include <VeskPropertyTreeItem.h>

namespace {

constexpr int kColumns = 3;

QString shownText(double value)
{
    return QString::number(value, 'f', 4);
}

} // namespace

QPropertyLineEdit* VeskCCMWidgetPrivateData::lineEdit(int index) const
{
    if (!m_pEditor || index < 0 || index >= VeskRWCCMValue::kEntries)
        return nullptr;
    auto* cell = qobject_cast<VeskCCMValueWidget*>(m_pEditor->cellWidget(index / kColumns, index % kColumns));
    return cell ? cell->lineEdit() : nullptr;
}

void VeskCCMWidgetPrivateData::waitForRead()
{
    if (m_pThread)
        m_pThread->wait();
}

void VeskCCMWidgetPrivateData::endUpdate()
{
    if (!m_pEnableItem || !m_pThread)
        return;
    const bool enable = m_pThread->enableState();
    float camera[VeskRWCCMValue::kEntries] = {};
    int software[VeskRWCCMValue::kEntries] = {};
    m_pThread->cameraMatrix(camera);
    m_pThread->softwareMatrix(software);
    for (int index = 0; index < VeskRWCCMValue::kEntries; ++index) {
        QPropertyLineEdit* edit = lineEdit(index);
        if (!edit)
            break;
        edit->setEnabled(enable);
        const double value
            = m_bCameraMode ? double(camera[index]) : double(software[index]) / VeskRWCCMValue::kUnity;
        edit->SetText(shownText(value), QPropertyLineEdit::Mode_Float);
    }
    if (auto* value = dynamic_cast<CTreeBooleanItemValue*>(m_pEnableItem->value())) {
        VeskItemDataLocker lock(m_pEnableItem);
        value->m_bValue = enable;
    }
    m_pEnableItem->notifyViewUpdate(m_lCameraID, -1, false);
}

void VeskCCMWidgetPrivateData::onEditedCCMValue()
{
    auto* edit = qobject_cast<QPropertyLineEdit*>(sender());
    if (!edit || !m_pThread)
        return;
    // SaveProperty takes the typed text as its own; a write the camera
    // refuses goes back to what was shown before.
    const QString shown = edit->rememberedText();
    QVariant typed;
    if (!edit->SaveProperty(typed)) {
        edit->Rollback();
        return;
    }
    bool ok = false;
    const int index = edit->cUserData().toString().toInt(&ok);
    if (!ok || index < 0 || index >= VeskRWCCMValue::kEntries) {
        edit->SetText(shown, QPropertyLineEdit::Mode_Float);
        return;
    }
    const float value = typed.toFloat();
    if (m_bCameraMode)
        editCamera(edit, index, value, shown);
    else
        editSoftware(edit, index, value);
}

void VeskCCMWidgetPrivateData::editCamera(
    QPropertyLineEdit* edit, int index, float value, const QString& shown)
{
    QTaskManager* manager = QTaskManager::Instance();
    const QTaskManager::TaskRef task = manager ? manager->GetTaskRefByID(m_lCameraID, false, false) : nullptr;
    const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
    if (!camera) {
        edit->SetText(shown, QPropertyLineEdit::Mode_Float);
        return;
    }
    waitForRead();
    if (!camera->SetEnumerationNodePropertyValue(
            QStringLiteral("ColorTransformationValueSelector"), unsigned(index))
        || !camera->SetFloatNodePropertyValue(QStringLiteral("ColorTransformationValue"), value)) {
        edit->SetText(shown, QPropertyLineEdit::Mode_Float);
        return;
    }
    m_pThread->setCameraEntry(index, value);
    edit->SetText(shownText(value), QPropertyLineEdit::Mode_Float);
}

void VeskCCMWidgetPrivateData::editSoftware(QPropertyLineEdit* edit, int index, float value)
{
    QTaskManager* manager = QTaskManager::Instance();
    const QTaskManager::TaskRef task = manager ? manager->GetTaskRefByID(m_lCameraID, false, false) : nullptr;
    if (!task || !task->_CameraTaskRef())
        return;
    const int stored = VeskRWCCMValue::storedOf(value);
    int matrix[VeskRWCCMValue::kEntries] = {};
    m_pThread->storeSoftwareEntry(index, stored, matrix);
    edit->SetText(shownText(value), QPropertyLineEdit::Mode_Float);
    QDataProcessManager::SetBayerCCMParam(m_lCameraID, true, matrix);
}
