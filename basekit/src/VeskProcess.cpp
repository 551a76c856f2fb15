#include "basekit/VeskFunction.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <cstring>
#include <signal.h>
#include <sys/types.h>

#include <mutex>

namespace {

std::mutex g_dialogPathMutex;
QString s_strDefaultPath;

QString dialogStartFolder(const QString& callerFolder)
{
    QString remembered;
    {
        std::lock_guard lock(g_dialogPathMutex);
        remembered = s_strDefaultPath;
    }
    if (remembered.isEmpty()) {
        remembered = VeskInterface::userDataPath();
        std::lock_guard lock(g_dialogPathMutex);
        if (s_strDefaultPath.isEmpty())
            s_strDefaultPath = remembered;
    }
    return callerFolder.isEmpty() ? remembered : callerFolder;
}

void rememberFolder(const QString& folder)
{
    std::lock_guard lock(g_dialogPathMutex);
    s_strDefaultPath = folder;
}

bool isPlainProcessName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    return plain.match(name).hasMatch();
}

} // namespace

void CrossPlatMemcpy_s(void* dst, unsigned int dstSize, const void* src, unsigned int count)
{
    if (count == 0 || dst == nullptr)
        return;
    if (src == nullptr || count > dstSize) {
        std::memset(dst, 0, dstSize);
        return;
    }
    std::memcpy(dst, src, count);
}

namespace VeskInterface {

QString execCommand(const QString& command)
{
    qDebug("execCommand : %s", qPrintable(command));
    FILE* pipe = ::popen(command.toLocal8Bit().constData(), "r");
    if (pipe == nullptr)
        return QString();
    // Collected whole and decoded once, so that a character split across
    // two reads stays intact.
    QByteArray output;
    char buffer[256];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, 254, pipe)) > 0)
        output.append(buffer, static_cast<int>(got));
    ::pclose(pipe);
    const int nul = output.indexOf('\0');
    if (nul >= 0)
        output.truncate(nul);
    return QString::fromUtf8(output);
}

qint64 processID(const QString& name, QList<qint64>* ids)
{
    // The name goes to pidof as one argument, never through a shell; and
    // only plain program names are looked up at all.
    if (!isPlainProcessName(name))
        return -1;
    QProcess pidof;
    pidof.setProcessChannelMode(QProcess::SeparateChannels);
    pidof.start(QStringLiteral("pidof"), QStringList() << name, QIODevice::ReadOnly);
    if (!pidof.waitForStarted(5000))
        return -1;
    pidof.closeWriteChannel();
    pidof.waitForFinished(10000);
    const QString output = QString::fromLocal8Bit(pidof.readAllStandardOutput()).trimmed();
    if (output.isEmpty())
        return -1;
    const QStringList parts = output.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return -1;
    if (ids != nullptr) {
        for (const QString& part : parts)
            ids->append(part.trimmed().toLongLong());
    }
    return parts.first().trimmed().toLongLong();
}

void killProcess(qint64 pid)
{
    if (pid < 1)
        return;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

void killProcess(const QString& name)
{
    QList<qint64> ids;
    processID(name, &ids);
    for (qint64 id : ids)
        killProcess(id);
}

void setFileDialogDefaultPath(const QString& folder)
{
    rememberFolder(folder);
}

bool isSupportDir(const QString& folder)
{
    return folder != QLatin1String("/");
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
    QString* selectedFilter, QFileDialog::Options options)
{
    const QString start = dialogStartFolder(dir);
    const QString chosen
        = QFileDialog::getOpenFileName(parent, caption, start, filter, selectedFilter, options);
    if (!chosen.isEmpty())
        rememberFolder(QFileInfo(chosen).absolutePath());
    return chosen;
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& fileName,
    const QString& filter, bool* ok, QString* selectedFilter, QFileDialog::Options options)
{
    QString start = dialogStartFolder(dir);
    if (!fileName.isEmpty())
        start += QLatin1Char('/') + fileName;
    if (ok != nullptr)
        *ok = true;
    QString chosen = QFileDialog::getSaveFileName(parent, caption, start, filter, selectedFilter, options);
    const int slash = chosen.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0 && chosen.left(slash + 1) == QLatin1String("/")) {
        chosen.clear();
        if (ok != nullptr)
            *ok = false;
    }
    if (!chosen.isEmpty())
        rememberFolder(QFileInfo(chosen).absolutePath());
    return chosen;
}

QString getExistingDirectory(
    QWidget* parent, const QString& caption, const QString& dir, bool* ok, QFileDialog::Options options)
{
    if (ok != nullptr)
        *ok = true;
    const QString start = dialogStartFolder(dir);
    QString chosen = QFileDialog::getExistingDirectory(parent, caption, start, options);
    if (!isSupportDir(chosen)) {
        chosen.clear();
        if (ok != nullptr)
            *ok = false;
    }
    if (!chosen.isEmpty())
        rememberFolder(chosen);
    return chosen;
}

bool IsDiskFull(const QString& path, qint64 needed, bool* ok)
{
    QString folder = path;
    if (!QFileInfo(path).isDir()) {
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        folder = slash >= 0 ? path.left(slash) : QDir::currentPath();
        if (folder.isEmpty())
            folder = QStringLiteral("/");
    }
    qint64 available = -1;
    if (QFileInfo(folder).isDir()) {
        QStorageInfo storage(folder);
        if (storage.isValid() && storage.isReady())
            available = storage.bytesAvailable();
    }
    if (ok != nullptr)
        *ok = available >= 0;
    return available < needed;
}

bool testDirPermission(const QString& path, bool isFile)
{
    const QString normalized = QDir::fromNativeSeparators(path);
    QString folder = normalized;
    if (isFile) {
        const int slash = normalized.lastIndexOf(QLatin1Char('/'));
        // A bare file name lies in the current folder; the file itself is
        // never touched.
        folder
            = slash > 0 ? normalized.left(slash) : (slash == 0 ? QStringLiteral("/") : QStringLiteral("."));
    }
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    // A probe of its own unique name, so that no file of the user's is
    // opened or removed.
    QTemporaryFile probe(folder + QStringLiteral("/Permission.Test.XXXXXX"));
    probe.setAutoRemove(true);
    return probe.open();
}

} // namespace VeskInterface
