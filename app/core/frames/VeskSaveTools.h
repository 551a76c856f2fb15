#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// What the live camera task and the local-file task share when they write
// captures and snapshots: the save-queue memory rule, free-space checks,
// the clock of the capture schedule, the check of a save folder, file names
// and the checks of written files (the save side itself is VeskSaveSide).
// The clock, the free-space query, the folder probe and the memory texts are
// replaceable so that tests can reach every outcome without filling a disk,
// mounting a read-only one or waiting.
class VeskSaveTools {
public:
    // ---- memory rule of the save queue ----
    // "12 GB", "800 MB", "1024"... in bytes; -1 when unreadable.
    static qint64 MemoryBytes(const QString& text);
    // Whether a queue of `need` bytes may be created with the memory the
    // system reports.
    static bool QueueFitsMemory(qint64 need, qint64 available, qint64 total);
    static bool QueueFitsMemory(qint64 need);
    // The system's memory figures (-1 when unreadable). Asking the system
    // runs helper processes, tens of milliseconds: a capture or recording
    // reads them when it starts, so that its first frame does not wait.
    struct MemoryFigures {
        qint64 available = -1;
        qint64 total = -1;
    };
    static MemoryFigures ReadMemory();
    static bool QueueFitsMemory(qint64 need, const MemoryFigures& figures)
    {
        return QueueFitsMemory(need, figures.available, figures.total);
    }
    // Test seam: the system's memory texts (total true: total memory,
    // false: available memory); null restores the real query.
    using MemoryTextFunc = std::function<QString(bool total)>;
    static void SetMemoryTextFunc(MemoryTextFunc fn);

    // ---- free space ----
    // Free bytes of the file system holding `path` (a folder, or a file
    // whose folder is measured); a path that does not exist yet is measured
    // at its nearest existing parent. -1 when nothing can be asked.
    static qint64 FreeSpace(const QString& path);
    // True when fewer than 2 x need bytes are free, and when the free space
    // cannot be told at all: writing blind could fill the disk silently.
    static bool IsDiskFull(const QString& path, qint64 need);
    // Test seam: replaces the file-system query (return -1 for a failed
    // query); null restores it.
    using FreeSpaceFunc = std::function<qint64(const QString& path)>;
    static void SetFreeSpaceFunc(FreeSpaceFunc fn);

    // ---- clock ----
    static QDateTime Now();
    // Test seam: the local time the capture schedule and time-stamped names
    // use; null restores the system clock.
    using ClockFunc = std::function<QDateTime()>;
    static void SetClockFunc(ClockFunc fn);

    // ---- capture schedule ----
    // Milliseconds of a time setting; units 1 s, 2 min, 3 h, others 0 ms.
    static qint64 UnitMs(int value, int unit);

    // ---- folders ----
    // Whether a new file can be made in the folder: the path itself, or the
    // part before its last "/" when isFile (a bare name: the current
    // folder). 0 when it can. Otherwise the system's own reason is logged
    // with the folder, and the client status that tells it comes back:
    // 0x7000001e when the system refuses the permission, 0x7000001f for a
    // name too long, 0x70000019 for every other reason (a read-only or full
    // file system, a folder that does not exist). A root user is refused no
    // permission, so a read-only disk must not be told as one.
    static int FolderWriteStatus(const QString& path, bool isFile);
    // Test seam: the probe, which makes a file of its own unique name in the
    // folder and removes it again, giving 0 or the system's error number;
    // null restores the real probe.
    using FolderProbeFunc = std::function<int(const QString& folder)>;
    static void SetFolderProbeFunc(FolderProbeFunc fn);

    // ---- paths ----
    // True, and logged, when a path takes more than maxBytes in UTF-8:
    // writers refuse such paths with 0x7000001f.
    static bool PathTooLong(const QString& path, int maxBytes = 256);

    // ---- names ----
    // The writers' image type (0 BMP, 1 JPEG, 2 TIFF, 3 PNG) of a save
    // format (0 BMP, 1 JPEG, 2 raw, 3 PNG, 4 TIFF); -1 for raw, -2 for a
    // format that is none of these.
    static int ImageTypeOfFormat(int format);
    // "<folder>/<prefix><index>.bmp" (".jpg", ".png", ".tif"); raw and
    // unknown formats "<folder>/<prefix><index><rawSuffix>.raw".
    static QString ImageFileName(const QString& folder, const QString& prefix, const QString& index,
        int format, const QString& rawSuffix);
    // The path up to its last "." (the whole path when there is none).
    static QString PathUpToDot(const QString& path);
    // A device-given name as one path component: separators, control
    // characters and ".." never pass; "+" and ordinary characters stay.
    static QString SafePathPart(const QString& name);

    // ---- written files ----
    // The outcome of an image write: a reported success whose file is
    // missing or under 32 bytes is a failure; every failed write is removed
    // (0x7000001d when that fails too, else 0x70000019).
    // size: the written file's size on success.
    static int CheckWrittenFile(const QString& path, int result, qint64* size = nullptr);
    // Log texts of one block writer, for the three ways it can fail.
    struct BlockTexts {
        const char* openFailed;
        const char* writeFailed;
        const char* removeFailed;
    };
    // Writes len bytes to a truncated file, straight from data with plain
    // system calls (no buffer of its own, as nothing is written twice); a
    // failed write removes the file. 0, 0x70000019 (cannot open or write),
    // 0x7000001d (removal failed). makeFolder: a folder missing at the open
    // (a capture's folder removed meanwhile) is made, and the open tried
    // once more.
    static int WriteBlock(
        const QString& path, const void* data, qint64 len, const BlockTexts& texts, bool makeFolder = false);
    // The outcome of a capture's own block write of len bytes, as
    // CheckWrittenFile judges a written image, without asking the file
    // system: a whole write of at least 32 bytes is all there is to check.
    static int CheckWrittenBlock(const QString& path, int result, qint64 len);
    // The thermal side files' writer.
    static int SaveFileToLocal(const QString& path, const void* data, qint64 len);
};
