#include "VeskFeatureImExThread.h"

#include <basekit/VeskRaceCheck.h>

#include "VeskCameraConnection.h"

#include <VeskConstants.h>

#include <basekit/VeskFunction.h>

#include <QDir>
#include <QFile>
#include <QTextCodec>

#include <mutex>

namespace {

// The text of a feature file up to its first zero byte. The SDK writes what
// the camera holds, so the text is taken as UTF-8, and byte for byte when it
// is not UTF-8.
QString featureText(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    const QByteArray text = nul >= 0 ? bytes.left(nul) : bytes;
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    const QString decoded = utf8->toUnicode(text.constData(), text.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return decoded;
    return QString::fromLatin1(text);
}

// Reads the temporary feature file; false when it cannot be read whole.
bool readFeatureFile(const QString& path, QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > VeskFeatureImExThread::kFeatureTextLimit)
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text = featureText(bytes);
    return true;
}

// Writes all bytes and makes sure they left the process.
bool writeWhole(QFile& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
}

} // namespace

VeskFeatureImExThread::VeskFeatureImExThread(long cameraId, QObject* parent)
    : QThread(parent)
    , m_lCameraID(cameraId)
{
}

VeskFeatureImExThread::~VeskFeatureImExThread()
{
    stopFriendly();
}

std::mutex& VeskFeatureImExThread::operateFileMutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}

QString VeskFeatureImExThread::featureBagTempFile(long cameraId)
{
    return VeskInterface::userDataPath() + QStringLiteral("/FeatureBagTempFile_%1").arg(cameraId);
}

QByteArray VeskFeatureImExThread::projectSection(const QString& serialNumber, const QString& featureText)
{
    return (g_DeviceDivisionGUID + serialNumber + g_FeatureDivisionGUID + featureText).toUtf8();
}

void VeskFeatureImExThread::setThreadInfo(ThreadType type, const QString& path)
{
    if (isRunning())
        return;
    VeskRaceCheck::joined(this);
    m_nThreadType = type;
    m_strPath = path;
}

void VeskFeatureImExThread::setThreadInfo1(ThreadType type)
{
    if (isRunning())
        return;
    VeskRaceCheck::joined(this);
    m_nThreadType = type;
}

void VeskFeatureImExThread::stopFriendly()
{
    m_bQuietStop = true;
    quit();
    wait();
    VeskRaceCheck::joined(this);
    m_bQuietStop = false;
}

void VeskFeatureImExThread::run()
{
    VeskRaceCheck::ThreadRun ran(this);
    const quint64 job = ++m_nRuns;
    const ThreadType kind = m_nThreadType;
    int code = 0;
    bool ok = false;
    switch (kind) {
    case ExportFile:
    case ExportProject:
        ok = onExportFeatureBag(code);
        break;
    case ImportFile:
    case ImportProject:
        ok = onImportFeatureBag(code);
        break;
    default:
        // No second way exists: such a job ends at once, and as failed, so
        // that whoever waits for it is told.
        code = kStatusUnsupportedJob;
        break;
    }
    m_lastEnd = JobEnd { job, int(kind), ok, code };
    if (m_bQuietStop)
        return;
    emit SigEndFeatureImExThread(int(kind), ok, code);
    emit SigJobEnded(job, int(kind), ok, code);
}

bool VeskFeatureImExThread::onExportFeatureBag(int& errorCode)
{
    // Held for the whole job: a camera closed meanwhile on another thread
    // stays reachable until the job ends.
    const VeskCameraConnection c = cameraConnectionOf(m_lCameraID);
    if (!c)
        return false;
    std::lock_guard lock(operateFileMutex());
    const bool toProject = m_nThreadType == ExportProject;
    const QString target = toProject ? featureBagTempFile(m_lCameraID) : m_strPath;
    const unsigned rc = c.camera->SaveFeatures(QDir::toNativeSeparators(target));
    if (rc != 0)
        errorCode = int(rc);
    if (!toProject)
        return rc == 0;

    QString text;
    bool read = true;
    if (rc == 0)
        read = readFeatureFile(target, text);
    if (QFile::exists(target))
        QFile::remove(target);
    // The section goes in even when the save failed (with an empty text),
    // so that the project still names the camera.
    bool written = false;
    QFile project(m_strPath);
    if (project.open(QIODevice::WriteOnly | QIODevice::Append)) {
        written = writeWhole(project, projectSection(c.task->_GetCameraSerialNum(), text));
        project.close();
        written = written && project.error() == QFileDevice::NoError;
    }
    if (rc != 0)
        return false;
    if (!read || !written) {
        errorCode = kStatusFileOperation;
        return false;
    }
    return true;
}

bool VeskFeatureImExThread::onImportFeatureBag(int& errorCode)
{
    // Held for the whole job: a camera closed meanwhile on another thread
    // stays reachable until the job ends.
    const VeskCameraConnection c = cameraConnectionOf(m_lCameraID);
    if (!c)
        return false;
    const bool fromProject = m_nThreadType == ImportProject;
    QString source = m_strPath;
    if (fromProject) {
        source = featureBagTempFile(m_lCameraID);
        QString text = m_strPath;
        const int nul = text.indexOf(QChar(0));
        if (nul >= 0)
            text.truncate(nul);
        QFile temp(source);
        bool written = false;
        if (temp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            written = writeWhole(temp, text.toUtf8());
            temp.close();
            written = written && temp.error() == QFileDevice::NoError;
        }
        if (!written) {
            // Whatever the file holds now is not this section: nothing of
            // it may reach the camera.
            QFile::remove(source);
            errorCode = kStatusFileOperation;
            return false;
        }
    }
    std::lock_guard lock(operateFileMutex());
    const QString native = QDir::toNativeSeparators(source);
    unsigned rc = c.camera->LoadFeatures(native);
    if (rc != 0)
        rc = c.camera->LoadFeatures(native);
    if (rc != 0)
        errorCode = int(rc);
    if (fromProject && QFile::exists(source))
        QFile::remove(source);
    return rc == 0;
}
