#include "VeskFileAccessThread.h"

#include <basekit/VeskRaceCheck.h>

#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QTaskManager.h"

#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskFunction.h>

#include <QtDebug>

namespace {

// The text form could not be turned back into a container: nothing sound
// exists to write into the camera.

} // namespace

VeskFileAccessThread::VeskFileAccessThread(long cameraId, QObject* parent)
    : QThread(parent)
    , m_lCameraId(cameraId)
{
}

VeskFileAccessThread::~VeskFileAccessThread()
{
    quit();
    wait();
    VeskRaceCheck::joined(this);
}

void VeskFileAccessThread::setThreadInfo(ThreadType type, const QString& localFile, const QString& deviceFile)
{
    if (isRunning())
        return;
    VeskRaceCheck::joined(this);
    m_eType = type;
    m_strLocalFile = localFile;
    m_strDeviceFile = deviceFile;
}

unsigned VeskFileAccessThread::Transfer(bool write)
{
    QTaskManager* registry = QTaskManager::Instance();
    if (!registry)
        return VESK_CLIENT_MISSING_OBJECT;
    // A reference of our own: the camera may be closed (and its task
    // removed) while the transfer runs.
    QTaskManager::TaskRef task = registry->GetTaskRefByID(m_lCameraId, false, false);
    if (!task)
        return VESK_CLIENT_MISSING_OBJECT;
    const auto camera = task->_CameraTaskRef();
    if (!camera)
        return VESK_CLIENT_MISSING_OBJECT;
    QByteArray local = m_strLocalFile.toLocal8Bit();
    QByteArray device = m_strDeviceFile.toLocal8Bit();
    return write ? camera->FileAccessWrite(local.data(), device.data())
                 : camera->FileAccessRead(local.data(), device.data());
}

unsigned VeskFileAccessThread::FileAccessImport()
{
    return Transfer(true);
}

unsigned VeskFileAccessThread::FileAccessExport()
{
    return Transfer(false);
}

void VeskFileAccessThread::run()
{
    VeskRaceCheck::ThreadRun ran(this);
    const ThreadType type = m_eType;
    unsigned status = 0;
    if (type == THREAD_EXPORT) {
        status = FileAccessExport();
        if (status == 0 && !VeskInterface::ChangeUbqToTxt(m_strLocalFile))
            qCritical("It's a failure that Change ubq to txt.");
    } else if (type == THREAD_IMPORT) {
        if (VeskInterface::ChangeTxtToUbq(m_strLocalFile)) {
            status = FileAccessImport();
        } else {
            // Writing the old (or half-rebuilt) container would put into the
            // camera something other than what the user edited.
            qCritical("It's a failure that Change txt to ubq.");
            status = VESK_CLIENT_OPERATION_FAILED;
        }
    } else {
        return;
    }
    const bool ok = status == 0;
    const QString error = ok
        ? QString()
        : QStringLiteral("\r\n") + tr("SDK Error:%1").arg(VeskInterface::IntCode2DisplayCode(status));
    emit SigEndFileAccessThread(type, ok, error);
}
