/*
 * Decides how much memory a save queue may take, how much disk space must be free, what a saved
 * file may be called and when it counts as written. The only state kept between calls is four
 * replaceable functions (memory texts, free space, clock, folder probe) behind one mutex; each is
 * copied out under the lock and called after its release. A figure that cannot be read comes back
 * as -1, and the memory and disk rules take that as a refusal. Write failures come back as client
 * status codes, after an attempt to remove the file that was left.
 */
#include "VeskSaveTools.h"

#include <basekit/VeskClientStatus.h>
#include <basekit/VeskSystemInfo_linux.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cerrno>
#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <mutex>

namespace {

// The seams are set by tests before any task runs; the mutex keeps a seam
// swapped at the end of a test from racing a saver that is still running.
std::mutex& SeamMutex()
{
    static std::mutex mutex;
    return mutex;
}

VeskSaveTools::MemoryTextFunc& MemoryText()
{
    static VeskSaveTools::MemoryTextFunc fn;
    return fn;
}

VeskSaveTools::FreeSpaceFunc& FreeSpaceSeam()
{
    static VeskSaveTools::FreeSpaceFunc fn;
    return fn;
}

VeskSaveTools::ClockFunc& Clock()
{
    static VeskSaveTools::ClockFunc fn;
    return fn;
}

VeskSaveTools::FolderProbeFunc& FolderProbe()
{
    static VeskSaveTools::FolderProbeFunc fn;
    return fn;
}

// Makes and removes a file of a unique name in the folder, so that no file
// of the user's is ever opened or removed; the system's error number when
// it cannot be made.
int ProbeFolder(const QString& folder)
{
    // mkostemp replaces the X's inside this buffer, so the unlink below must use the same buffer
    // to reach the file that was really made.
    QByteArray name = QFile::encodeName(folder + QStringLiteral("/Permission.Test.XXXXXX"));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    ::close(fd);
    ::unlink(name.constData());
    return 0;
}

qint64 StatFree(const QString& folder)
{
    struct statfs info { };
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return -1;
    // f_bavail counts the blocks an ordinary user may still take, without those reserved for root.
    // Both factors are widened first, so that the product is formed in 64 bits.
    return qint64(info.f_bavail) * qint64(info.f_bsize);
}

} // namespace

qint64 VeskSaveTools::MemoryBytes(const QString& text)
{
    // "B" has to stay last: it is also found inside "GB", "MB" and "KB", and would match those
    // texts first. "12 GB" matches at position 3, "12 " is trimmed to 12, and the result is
    // 12884901888.
    static const struct {
        const char* unit;
        qint64 factor;
    } kUnits[] = { { "GB", 1073741824LL }, { "MB", 1048576LL }, { "KB", 1024LL }, { "B", 1LL } };
    for (const auto& u : kUnits) {
        const int at = text.indexOf(QLatin1String(u.unit), 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        if (at == 0)
            return -1;
        bool ok = false;
        const qint64 value = text.left(at).trimmed().toLongLong(&ok);
        return ok ? value * u.factor : -1;
    }
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

bool VeskSaveTools::QueueFitsMemory(qint64 need, qint64 available, qint64 total)
{
    // Any one of the three tests refuses the queue. With 600 MB available, a need of 500 MB passes
    // the 90 % test (540 MB) but leaves exactly 100 MB, which the second test still refuses. An
    // unreadable figure of -1 refuses every need from 0 up.
    return !(double(need) >= 0.9 * double(available) || available - need <= 104857600LL || total < 2 * need);
}

VeskSaveTools::MemoryFigures VeskSaveTools::ReadMemory()
{
    MemoryTextFunc fn;
    {
        // The lock covers only the copy. The query itself may take tens of milliseconds and must
        // not hold up other users of the seams.
        std::lock_guard lock(SeamMutex());
        fn = MemoryText();
    }
    MemoryFigures figures;
    figures.available = MemoryBytes(fn ? fn(false) : VeskInterface::availbleMmeory());
    figures.total = MemoryBytes(fn ? fn(true) : VeskInterface::totalMmeory());
    return figures;
}

bool VeskSaveTools::QueueFitsMemory(qint64 need)
{
    return QueueFitsMemory(need, ReadMemory());
}

void VeskSaveTools::SetMemoryTextFunc(MemoryTextFunc fn)
{
    std::lock_guard lock(SeamMutex());
    MemoryText() = std::move(fn);
}

qint64 VeskSaveTools::FreeSpace(const QString& path)
{
    FreeSpaceFunc fn;
    {
        std::lock_guard lock(SeamMutex());
        fn = FreeSpaceSeam();
    }
    // Tested before the seam is used, so an empty path gives -1, and IsDiskFull reports full, even
    // with a replacement set.
    if (path.isEmpty())
        return -1;
    // The folder itself is measured (it may be a mount point of its own);
    // for a file, or a folder still to be made, the nearest existing parent.
    QFileInfo info(path);
    QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (fn)
        return fn(folder);
    // Climbs until a folder exists and answers. For "/data/new/run" with only "/data" present, the
    // search starts at "/data/new" and measures "/data". The root is its own parent, which ends
    // the loop.
    for (;;) {
        if (QFileInfo(folder).isDir()) {
            const qint64 free = StatFree(folder);
            if (free >= 0)
                return free;
        }
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return -1;
        folder = parent;
    }
}

bool VeskSaveTools::IsDiskFull(const QString& path, qint64 need)
{
    const qint64 free = FreeSpace(path);
    // free < 2 x need, without overflowing for absurd needs.
    return free < 0 || need > free / 2;
}

void VeskSaveTools::SetFreeSpaceFunc(FreeSpaceFunc fn)
{
    std::lock_guard lock(SeamMutex());
    FreeSpaceSeam() = std::move(fn);
}

QDateTime VeskSaveTools::Now()
{
    ClockFunc fn;
    {
        std::lock_guard lock(SeamMutex());
        fn = Clock();
    }
    return fn ? fn() : QDateTime::currentDateTime();
}

void VeskSaveTools::SetClockFunc(ClockFunc fn)
{
    std::lock_guard lock(SeamMutex());
    Clock() = std::move(fn);
}

qint64 VeskSaveTools::UnitMs(int value, int unit)
{
    switch (unit) {
    case 1:
        // Widened before multiplying: 600 hours are 2160000000 ms, more than a 32-bit int holds.
        return qint64(value) * 1000;
    case 2:
        return qint64(value) * 60000;
    case 3:
        return qint64(value) * 3600000;
    default:
        return 0;
    }
}

int VeskSaveTools::ImageTypeOfFormat(int format)
{
    switch (format) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return -1;
    case 3:
        return 3;
    case 4:
        return 2;
    default:
        return -2;
    }
}

QString VeskSaveTools::ImageFileName(
    const QString& folder, const QString& prefix, const QString& index, int format, const QString& rawSuffix)
{
    // The texts go into one arg() call, which fills all places in a single pass; a "%1" inside a
    // folder name or prefix is therefore not replaced again.
    switch (ImageTypeOfFormat(format)) {
    case 0:
        return QStringLiteral("%1/%2%3.bmp").arg(folder, prefix, index);
    case 1:
        return QStringLiteral("%1/%2%3.jpg").arg(folder, prefix, index);
    case 2:
        return QStringLiteral("%1/%2%3.tif").arg(folder, prefix, index);
    case 3:
        return QStringLiteral("%1/%2%3.png").arg(folder, prefix, index);
    default:
        return QStringLiteral("%1/%2%3%4.raw").arg(folder, prefix, index, rawSuffix);
    }
}

QString VeskSaveTools::PathUpToDot(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? path.left(dot) : path;
}

int VeskSaveTools::FolderWriteStatus(const QString& path, bool isFile)
{
    const QString normalized = QDir::fromNativeSeparators(path);
    QString folder = normalized;
    if (isFile) {
        const int slash = normalized.lastIndexOf(QLatin1Char('/'));
        // "/data/a.raw" gives "/data", "/a.raw" gives "/" rather than an empty text, and "a.raw"
        // gives the current folder.
        folder
            = slash > 0 ? normalized.left(slash) : (slash == 0 ? QStringLiteral("/") : QStringLiteral("."));
    }
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    FolderProbeFunc probe;
    {
        std::lock_guard lock(SeamMutex());
        probe = FolderProbe();
    }
    const int error = probe ? probe(folder) : ProbeFolder(folder);
    if (error == 0)
        return 0;
    qCritical().noquote() << QStringLiteral("The folder \"%1\" cannot take a new file: %2")
                                 .arg(QDir::toNativeSeparators(folder), qt_error_string(error));
    switch (error) {
    case EACCES:
    case EPERM:
        return VESK_CLIENT_FOLDER_NOT_WRITABLE;
    case ENAMETOOLONG:
        return VESK_CLIENT_PATH_TOO_LONG;
    default:
        return VESK_CLIENT_WRITE_FAILED;
    }
}

void VeskSaveTools::SetFolderProbeFunc(FolderProbeFunc fn)
{
    std::lock_guard lock(SeamMutex());
    FolderProbe() = std::move(fn);
}

bool VeskSaveTools::PathTooLong(const QString& path, int maxBytes)
{
    // Counts bytes, not characters: 100 characters of three UTF-8 bytes each make 300 and are
    // refused at the default limit, while exactly 256 bytes pass.
    if (path.toUtf8().size() <= maxBytes)
        return false;
    qCritical("The file path is too long.");
    return true;
}

QString VeskSaveTools::SafePathPart(const QString& name)
{
    QString part;
    part.reserve(name.size());
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool control
            = u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || c.category() == QChar::Other_Format;
        part.append(control || c == QLatin1Char('/') || c == QLatin1Char('\\') ? QLatin1Char('_') : c);
    }
    // Runs after the separators are replaced: "../x" is first ".._x" and then "__x". A single dot
    // inside a name stays, so "a.b" is unchanged.
    while (part.contains(QLatin1String("..")))
        part.replace(QLatin1String(".."), QLatin1String("_"));
    if (part.isEmpty() || part == QLatin1String("."))
        part = QStringLiteral("_");
    return part;
}

int VeskSaveTools::CheckWrittenFile(const QString& path, int result, qint64* size)
{
    const QFileInfo info(path);
    if (result == 0) {
        if (info.exists() && info.size() >= 32) {
            if (size)
                *size = info.size();
            return 0;
        }
        qCritical("Save success,but file is error.");
    }
    // Whatever a failed writer left behind is no image anybody should find.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return VESK_CLIENT_REMOVE_FAILED;
    return VESK_CLIENT_WRITE_FAILED;
}

int VeskSaveTools::CheckWrittenBlock(const QString& path, int result, qint64 len)
{
    // A block under 32 bytes falls through to the file check even when its write succeeded; the
    // file is then too small as well and is removed.
    if (result == 0 && len >= 32)
        return 0;
    return CheckWrittenFile(path, result);
}

int VeskSaveTools::WriteBlock(
    const QString& path, const void* data, qint64 len, const BlockTexts& texts, bool makeFolder)
{
    const QByteArray name = QFile::encodeName(path);
    auto openFile = [&] {
        int fd;
        do
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        return fd;
    };
    int fd = (!data || len < 0 || path.isEmpty()) ? -1 : openFile();
    if (fd < 0 && makeFolder && errno == ENOENT && data && len >= 0) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        fd = openFile();
    }
    if (fd < 0) {
        // Kept at once, because the logging below may change errno before the reason is put into
        // words.
        const int error = errno;
        qCritical("%s", texts.openFailed);
        if (!path.isEmpty() && data && len >= 0)
            qCritical().noquote() << QStringLiteral("\"%1\" cannot be opened for writing: %2")
                                         .arg(QDir::toNativeSeparators(path), qt_error_string(error));
        return VESK_CLIENT_WRITE_FAILED;
    }
    const char* bytes = static_cast<const char*>(data);
    qint64 done = 0;
    while (done < len) {
        // write may take fewer bytes than asked for, so the loop goes on from what is done; an
        // interrupted call is repeated without counting.
        const ssize_t n = ::write(fd, bytes + done, size_t(len - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    // close comes first in the condition so that it runs on short writes too. Its result counts
    // because some file systems report a write error only there. A length of 0 succeeds and leaves
    // an empty file.
    const bool ok = ::close(fd) == 0 && done == len;
    if (ok)
        return 0;
    // A file that is already gone counts as removed, so the write failure is reported instead.
    if (::unlink(name.constData()) != 0 && errno != ENOENT) {
        qCritical("%s", texts.removeFailed);
        return VESK_CLIENT_REMOVE_FAILED;
    }
    qCritical("%s", texts.writeFailed);
    return VESK_CLIENT_WRITE_FAILED;
}

int VeskSaveTools::SaveFileToLocal(const QString& path, const void* data, qint64 len)
{
    return WriteBlock(path, data, len,
        { "Open file Failed", "fileGray ferror error.", "Snap fileGray remove file failed." });
}
