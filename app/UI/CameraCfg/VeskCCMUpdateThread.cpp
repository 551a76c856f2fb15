/*
 * Runs one read of a colour matrix and its enable state per start, from the camera's nodes or from
 * its settings file, according to the mode held when run() begins. Both sources fill members that
 * the GUI reads as copies and changes through the setters, under the one mutex in the shared
 * holder. A read that gives up early emits no error: the members keep what they held, and
 * `finished` still follows.
 */
#include "VeskCCMUpdateThread.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>

#include <QSettings>

#include <algorithm>

namespace {

const QString kTransformationEnable = QStringLiteral("ColorTransformationEnable");
const QString kMatrixEnable = QStringLiteral("CCMEnable");
const QString kValueSelector = QStringLiteral("ColorTransformationValueSelector");
const QString kValue = QStringLiteral("ColorTransformationValue");

} // namespace

VeskCCMUpdateThread::VeskCCMUpdateThread(bool cameraMode, long cameraId, HolderRef holder, QObject* parent)
    : QThread(parent)
    , m_bCameraMode(cameraMode)
    , m_lCameraID(cameraId)
    , m_holder(holder ? std::move(holder) : std::make_shared<VeskRWCCMValue::Holder>())
{
}

VeskCCMUpdateThread::~VeskCCMUpdateThread()
{
    // The flag must be set before the wait, or a camera read would go through all its remaining
    // entries first. readFile does not look at it, so a file read is waited out.
    m_bStop = true;
    wait();
}

void VeskCCMUpdateThread::cameraMatrix(float* out) const
{
    std::lock_guard<std::mutex> lock(m_holder->mutex);
    std::copy(m_fCameraMatrix, m_fCameraMatrix + VeskRWCCMValue::kEntries, out);
}

void VeskCCMUpdateThread::softwareMatrix(int* out) const
{
    std::lock_guard<std::mutex> lock(m_holder->mutex);
    std::copy(m_nSoftwareMatrix, m_nSoftwareMatrix + VeskRWCCMValue::kEntries, out);
}

bool VeskCCMUpdateThread::enableState() const
{
    std::lock_guard<std::mutex> lock(m_holder->mutex);
    return m_bEnable;
}

void VeskCCMUpdateThread::setEnableState(bool enable)
{
    std::lock_guard<std::mutex> lock(m_holder->mutex);
    m_bEnable = enable;
}

void VeskCCMUpdateThread::setCameraEntry(int index, float value)
{
    if (index < 0 || index >= VeskRWCCMValue::kEntries)
        return;
    std::lock_guard<std::mutex> lock(m_holder->mutex);
    m_fCameraMatrix[index] = value;
}

void VeskCCMUpdateThread::storeSoftwareEntry(int index, int stored, int* out)
{
    std::lock_guard<std::mutex> lock(m_holder->mutex);
    // An index out of range stores nothing, but the matrix is still copied to out. While no
    // settings file is open, the entry is kept in memory alone.
    if (index >= 0 && index < VeskRWCCMValue::kEntries) {
        m_nSoftwareMatrix[index] = stored;
        if (m_holder->settings)
            m_holder->settings->setValue(VeskRWCCMValue::valueKey(index), stored);
    }
    if (out)
        std::copy(m_nSoftwareMatrix, m_nSoftwareMatrix + VeskRWCCMValue::kEntries, out);
}

void VeskCCMUpdateThread::storeSoftwareEnable(bool enable, int* out)
{
    std::lock_guard<std::mutex> lock(m_holder->mutex);
    m_bEnable = enable;
    if (m_holder->settings)
        m_holder->settings->setValue(VeskRWCCMValue::enableKey(), enable);
    if (out)
        std::copy(m_nSoftwareMatrix, m_nSoftwareMatrix + VeskRWCCMValue::kEntries, out);
}

void VeskCCMUpdateThread::run()
{
    if (m_bStop)
        return;
    if (m_bCameraMode)
        readCamera();
    else
        readFile();
}

void VeskCCMUpdateThread::readCamera()
{
    QTaskManager* manager = QTaskManager::Instance();
    const QTaskManager::TaskRef task = manager ? manager->GetTaskRefByID(m_lCameraID, false, false) : nullptr;
    const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
    if (!camera)
        return;
    bool transformation = false;
    if (!camera->GetBooleanNodePropertyValue(kTransformationEnable, &transformation, nullptr, true))
        return;
    for (unsigned index = 0; index < unsigned(VeskRWCCMValue::kEntries); ++index) {
        // The selector chooses which entry the value node shows, so it has to be written before
        // each read. The flag is tested on both sides of the write because a camera call may take
        // long.
        if (m_bStop || !camera->SetEnumerationNodePropertyValue(kValueSelector, index, nullptr) || m_bStop)
            return;
        _VESKCC_FLOATVALUE_T value {};
        if (!camera->GetFloatNodePropertyValue(kValue, &value, nullptr, true))
            return;
        // Locked per entry, after the camera call has returned. If a later entry fails, the
        // earlier ones stay updated and m_bEnable keeps its old value.
        std::lock_guard<std::mutex> lock(m_holder->mutex);
        m_fCameraMatrix[index] = value.fCurValue;
    }
    bool matrix = false;
    const bool read = camera->GetBooleanNodePropertyValue(kMatrixEnable, &matrix, nullptr, true);
    std::lock_guard<std::mutex> lock(m_holder->mutex);
    // The transformation node counts inverted: with it false, the state is on, unless the second
    // node was read as false. If that node cannot be read, the first decides alone: transformation
    // true gives off.
    m_bEnable = read && !matrix ? false : !transformation;
}

void VeskCCMUpdateThread::readFile()
{
    QTaskManager* manager = QTaskManager::Instance();
    const QTaskManager::TaskRef task = manager ? manager->GetTaskRefByID(m_lCameraID, false, false) : nullptr;
    if (!task || !task->_CameraTaskRef())
        return;
    const QString serial = task->_GetCameraSerialNum();
    // Taken only after the serial number is fetched, then held to the end, since
    // storeSoftwareEntry and storeSoftwareEnable use the same settings pointer.
    std::lock_guard<std::mutex> lock(m_holder->mutex);
    VeskRWCCMValue::createSetting(&m_holder->settings, serial);
    if (!m_holder->settings) {
        // No file to keep a matrix in: the identity, switched off.
        VeskRWCCMValue::identity(m_nSoftwareMatrix);
        m_bEnable = false;
        return;
    }
    VeskRWCCMValue::readMatrix(*m_holder->settings, m_nSoftwareMatrix);
    m_bEnable = VeskRWCCMValue::readEnable(*m_holder->settings);
}
