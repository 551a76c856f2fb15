#pragma once

#include "VeskByteBuffer.h"
#include "VeskPixelType.h"

#include <QString>

#include <functional>

class QDataProcessManager;

// Writes the pixel values of one frame as comma-separated text: a header of
// column numbers, then one line per row, monochrome values as numbers and
// colour pixels as "R-G-B". Camera and local-file tasks export their frame
// copies through it.
class VeskRgbExport {
public:
    struct Frame {
        const unsigned char* data = nullptr;
        unsigned length = 0; // bytes available at data
        unsigned width = 0;
        unsigned height = 0;
        VeskGvspPixelType type = VeskPixel::Undefined;
        int bayerInterpolation = 3;
    };
    // (path, bytes): true when the file system holding path has too little room.
    using DiskFullFunc = std::function<bool(const QString& path, qint64 need)>;

    // 0, or: 0x70000019 the file cannot be opened or written, or the disk is
    // full afterwards (the file is removed); 0x70000014 a format without an
    // export (the file keeps its header line); 0x70000001 the frame could
    // not be converted and 0x70000002 no memory for it (the file is removed).
    static int WriteCsv(const QString& path, const Frame& frame, QDataProcessManager* adapter,
        qint64 diskNeed, const DiskFullFunc& isDiskFull);

    // The export of a task's frame, as both tasks offer it: 0x70000018
    // without a frame, 0x7000001e when the folder is not writable, 0x7000001f
    // for a path over 256 UTF-8 bytes; then copyFrame fills a private copy
    // of the frame under the task's own locks (0 or its code), and the rows
    // are written from that copy, with width x height x bytesPerPixel bytes
    // asked of the disk afterwards.
    using CopyFunc = std::function<int(VeskByteBuffer& bytes, Frame& frame)>;
    static int Export(const QString& path, bool haveFrame, const CopyFunc& copyFrame,
        QDataProcessManager* adapter, int bytesPerPixel);
    // For a CopyFunc: the private copy of source (its length bytes, in a
    // zeroed buffer of bufferBytes), described by frame; 0x70000002 without
    // memory.
    static int TakeCopy(VeskByteBuffer& bytes, Frame& frame, const Frame& source, unsigned bufferBytes);

    // Whether a format has an export at all.
    static bool IsSupported(VeskGvspPixelType type);
};
