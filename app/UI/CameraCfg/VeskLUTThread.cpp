#include "VeskLUTThread.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>

#include <basekit/VeskRaceCheck.h>

#include <QDebug>

#include <climits>

namespace {

// A job's hold on its camera: the registry's record and the connection, so
// that neither goes while the job still calls into it.
struct HeldCamera {
    QTaskManager::TaskRef task;
    std::shared_ptr<QCameraTask> camera;
};

HeldCamera holdCamera(long id)
{
    HeldCamera held;
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager || id == -1)
        return held;
    held.task = manager->GetTaskRefByID(id, false, false);
    if (held.task)
        held.camera = held.task->_CameraTaskRef();
    return held;
}

// The node names as literals: the two calls of each entry build no string.
QString indexNode()
{
    return QStringLiteral("LUTIndex");
}

QString valueNode()
{
    return QStringLiteral("LUTValue");
}

float rateOf(int extent)
{
    return extent > 0 ? 239.0f / float(extent) : 0.0f;
}

} // namespace

VeskLUTThread::VeskLUTThread(QObject* parent)
    : QThread(parent)
{
}

VeskLUTThread::~VeskLUTThread()
{
    stopAndWait();
    m_lCameraID = -1;
}

void VeskLUTThread::stopAndWait()
{
    m_bStop = true;
    wait();
    // What the run wrote (the point table among it) is the caller's now.
    VeskRaceCheck::joined(this);
    m_bStop = false;
}

void VeskLUTThread::resetCameraID(long id)
{
    if (id == m_lCameraID.load())
        return;
    stopAndWait();
    m_lCameraID = id;
}

bool VeskLUTThread::SetThreadType(int type)
{
    if (type == m_nThreadType.load() && (m_bBusy.load() || isRunning()))
        return false;
    wait();
    VeskRaceCheck::joined(this);
    m_nThreadType = type;
    return true;
}

void VeskLUTThread::GetPointerVector(QVector<QPoint>& out) const
{
    std::lock_guard<std::mutex> lock(m_pointsMutex);
    out = m_vecPoints;
}

void VeskLUTThread::SetPointerVector(QVector<QPoint> table)
{
    std::lock_guard<std::mutex> lock(m_pointsMutex);
    m_vecPoints.swap(table);
}

bool VeskLUTThread::readNode(
    QCameraTask* camera, const QString& name, long long& current, long long& maximum, long long& minimum)
{
    if (!camera)
        return false;
    _VESKCC_INTVALUE_EX_T value {};
    if (!camera->GetIntegerNodePropertyValue(name, &value, nullptr, true))
        return false;
    current = value.nCurValue;
    maximum = value.nMax;
    minimum = value.nMin;
    return true;
}

bool VeskLUTThread::writeNode(QCameraTask* camera, const QString& name, long long value)
{
    return camera && camera->SetIntegerNodePropertyValue(name, value, nullptr);
}

bool VeskLUTThread::GetLutIndex(long long& current, long long& maximum, long long& minimum)
{
    const HeldCamera held = holdCamera(m_lCameraID.load());
    return readNode(held.camera.get(), indexNode(), current, maximum, minimum);
}

bool VeskLUTThread::GetLutValue(long long& current, long long& maximum, long long& minimum)
{
    const HeldCamera held = holdCamera(m_lCameraID.load());
    return readNode(held.camera.get(), valueNode(), current, maximum, minimum);
}

bool VeskLUTThread::SetLutIndex(long long index)
{
    const HeldCamera held = holdCamera(m_lCameraID.load());
    return writeNode(held.camera.get(), indexNode(), index);
}

bool VeskLUTThread::SetLutValue(long long value)
{
    const HeldCamera held = holdCamera(m_lCameraID.load());
    return writeNode(held.camera.get(), valueNode(), value);
}

void VeskLUTThread::run()
{
    VeskRaceCheck::ThreadRun ran(this);
    if (m_bBusy.exchange(true))
        return;
    HeldCamera held = holdCamera(m_lCameraID.load());
    QCameraTask* camera = held.camera.get();
    switch (m_nThreadType.load()) {
    case JOB_SET: {
        int failed = 0;
        int total = 0;
        SetPointToCamera(camera, failed, total);
        if (!m_bStop)
            emit SigSetToCameraFinished(failed, total);
        break;
    }
    case JOB_REFRESH:
        GetPointFromCamera(camera);
        break;
    case JOB_LOAD: {
        const bool read = GetPointFromCamera(camera);
        if (!m_bStop)
            emit SigLoadFromCameraFinished(read);
        break;
    }
    default:
        break;
    }
    // The camera is let go here, on the worker, before the end is reported.
    held = HeldCamera();
    ExitThread();
}

void VeskLUTThread::ExitThread()
{
    m_bBusy = false;
    emit SigThreadEnd();
}

bool VeskLUTThread::GetPointFromCamera(QCameraTask* camera)
{
    long long current = 0, indexMax = 0, valueMax = 0, minimum = 0;
    if (!readNode(camera, indexNode(), current, indexMax, minimum))
        return false;
    if (!readNode(camera, valueNode(), current, valueMax, minimum))
        return false;
    if (indexMax > kMaxIndexExtent || valueMax > INT_MAX) {
        qWarning() << "LUT of" << indexMax + 1 << "entries up to" << valueMax << "refused.";
        return false;
    }
    if (!GetPointGroup(camera, int(indexMax), int(std::max(valueMax, -1LL))))
        return false;
    emit SigUpdateLUTInfo(int(indexMax), int(valueMax), m_fxRate, m_fyRate);
    return true;
}

bool VeskLUTThread::GetPointGroup(QCameraTask* camera, int indexMax, int valueMax)
{
    if (indexMax < 0 || valueMax < 0) {
        SetPointerVector(QVector<QPoint>());
        return false;
    }
    m_fyRate = rateOf(valueMax);
    m_fxRate = rateOf(indexMax);
    QVector<QPoint> table;
    table.reserve(indexMax + 1);
    long long current = 0, maximum = 0, minimum = 0;
    for (int i = 0; i <= indexMax; ++i) {
        // A value read after a refused index, or a failed read, would belong
        // to another entry: the table is dropped whole.
        if (m_bStop || !writeNode(camera, indexNode(), i)
            || !readNode(camera, valueNode(), current, maximum, minimum))
            return false;
        table.append(QPoint(i, int(current)));
    }
    SetPointerVector(table);
    return true;
}

void VeskLUTThread::SetPointToCamera(QCameraTask* camera, int& failed, int& total)
{
    QVector<QPoint> table;
    GetPointerVector(table);
    total = table.size();
    failed = 0;
    long long current = 0, indexMax = -1, valueMax = -1, indexMin = 0, valueMin = 0;
    if (!readNode(camera, indexNode(), current, indexMax, indexMin)
        || !readNode(camera, valueNode(), current, valueMax, valueMin)) {
        failed = total;
        return;
    }
    for (int i = 0; i < table.size(); ++i) {
        if (m_bStop) {
            failed += table.size() - i;
            return;
        }
        const QPoint& entry = table.at(i);
        // Every entry goes to its own index, whatever its place in the table.
        if (entry.x() < indexMin || entry.x() > indexMax || entry.y() < valueMin || entry.y() > valueMax
            || !writeNode(camera, indexNode(), entry.x()) || !writeNode(camera, valueNode(), entry.y()))
            ++failed;
    }
}
