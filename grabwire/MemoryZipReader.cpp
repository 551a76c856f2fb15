/*
 * Reads the first entry of a zip archive held in memory by giving minizip a set of file callbacks
 * that work on a byte range instead of a file. The callbacks share one Source, whose position acts
 * as the file pointer. openFirstEntry must succeed before inflate, since it opens the archive and
 * records the declared size that inflate checks and fills against. The archive bytes are not
 * copied, so they must outlive the reader.
 */
#include "MemoryZipReader.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <unzip.h>

namespace {

using Source = MemoryZipReader::Source;

voidpf ZCALLBACK memOpen(voidpf opaque, const void*, int mode)
{
    // The archive is only ever read.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    // minizip gets the Source itself as its stream, rewound to the start.
    static_cast<Source*>(opaque)->position = 0;
    return opaque;
}

uLong ZCALLBACK memRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* src = static_cast<Source*>(stream);
    if (src->position >= src->length)
        return 0;
    uint64_t left = src->length - src->position;
    // Compared in 64 bits before narrowing, as uLong may have only 32. With 10 bytes left, a
    // request for 64 returns 10.
    uLong n = left < size ? static_cast<uLong>(left) : size;
    std::memcpy(buf, src->data + src->position, n);
    src->position += n;
    return n;
}

uLong ZCALLBACK memWrite(voidpf, voidpf, const void*, uLong)
{
    // Zero bytes written tells minizip that the write failed.
    return 0;
}

ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream)
{
    return static_cast<Source*>(stream)->position;
}

long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* src = static_cast<Source*>(stream);
    uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = src->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = src->length;
        break;
    default:
        return -1;
    }
    // Positions past the end are refused, so a corrupt directory offset
    // shows up as a failed seek instead of a read of zeros.
    if (offset > src->length || base > src->length - offset)
        return -1;
    // With length 100, offset 30 from position 60 lands on 90, while from the end it is refused
    // because 100 > 70. Comparing by subtraction keeps the sum from wrapping.
    src->position = base + offset;
    return 0;
}

int ZCALLBACK memClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK memError(voidpf, voidpf)
{
    return 0;
}

} // namespace

MemoryZipReader::MemoryZipReader(const unsigned char* data, uint64_t length)
    : m_source { data, data ? length : 0, 0 }
{
}

MemoryZipReader::~MemoryZipReader()
{
    if (m_unz)
        unzClose(m_unz);
}

MemoryZipReader::Result MemoryZipReader::openFirstEntry()
{
    if (!m_source.data || m_source.length == 0)
        return NotAnArchive;
    zlib_filefunc64_def funcs;
    funcs.zopen64_file = memOpen;
    funcs.zread_file = memRead;
    funcs.zwrite_file = memWrite;
    funcs.ztell64_file = memTell;
    funcs.zseek64_file = memSeek;
    funcs.zclose_file = memClose;
    funcs.zerror_file = memError;
    // minizip keeps this pointer, so the reader must not move in memory while the archive is open.
    funcs.opaque = &m_source;
    m_unz = unzOpen2_64("memory.zip", &funcs);
    if (!m_unz)
        return NotAnArchive;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(m_unz, &global) != UNZ_OK)
        return NotAnArchive;
    if (global.number_entry == 0)
        return NoEntry;
    if (unzGoToFirstFile(m_unz) != UNZ_OK)
        return NoEntry;
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(m_unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return NotAnArchive;
    m_entrySize = info.uncompressed_size;
    return Ok;
}

MemoryZipReader::Result MemoryZipReader::inflate(unsigned char* out, uint64_t outSize, uint64_t* produced)
{
    *produced = 0;
    if (!m_unz)
        return NotAnArchive;
    if (outSize < m_entrySize)
        return EntryTooLarge;
    if (unzOpenCurrentFile(m_unz) != UNZ_OK)
        return InflateFailed;
    uint64_t total = 0;
    bool failed = false;
    while (total < m_entrySize) {
        uint64_t want = m_entrySize - total;
        // Pieces of at most 1 GiB keep the byte count within the int that unzReadCurrentFile
        // returns.
        unsigned chunk = want > (1u << 30) ? (1u << 30) : static_cast<unsigned>(want);
        int n = unzReadCurrentFile(m_unz, out + total, chunk);
        if (n < 0) {
            failed = true;
            break;
        }
        // The data ended early; the size comparison below turns this into InflateFailed.
        if (n == 0)
            break;
        total += static_cast<uint64_t>(n);
    }
    // A stream that claims more data than the header declared is as broken
    // as a short one: the header's size is what the buffer was checked for.
    if (!failed && total == m_entrySize) {
        unsigned char probe;
        if (unzReadCurrentFile(m_unz, &probe, 1) != 0)
            failed = true;
    }
    // unzCloseCurrentFile checks the CRC once the whole entry was read.
    int closeResult = unzCloseCurrentFile(m_unz);
    *produced = total;
    // On failure out may already hold partial data, and produced tells how much.
    if (failed || total != m_entrySize || closeResult != UNZ_OK)
        return InflateFailed;
    return Ok;
}
