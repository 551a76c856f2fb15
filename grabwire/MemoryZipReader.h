#pragma once

#include <cstdint>

// Reads the first entry of a zip archive held in memory. Debian's minizip has
// no memory-backed file functions, so the archive is served to unzOpen2_64
// through a small set of callbacks over the buffer.
class MemoryZipReader {
public:
    enum Result {
        Ok,
        NotAnArchive,
        NoEntry,
        EntryTooLarge,
        InflateFailed,
    };

    MemoryZipReader(const unsigned char* data, uint64_t length);
    ~MemoryZipReader();
    MemoryZipReader(const MemoryZipReader&) = delete;
    MemoryZipReader& operator=(const MemoryZipReader&) = delete;

    // Opens the archive and moves to its first entry; entrySize() is then
    // the entry's uncompressed size.
    Result openFirstEntry();
    uint64_t entrySize() const { return m_entrySize; }

    // Inflates the current entry into out; *produced receives the bytes
    // written. Fails unless the whole entry, with a good CRC, fits.
    Result inflate(unsigned char* out, uint64_t outSize, uint64_t* produced);

    struct Source {
        const unsigned char* data;
        uint64_t length;
        uint64_t position;
    };

private:
    Source m_source;
    void* m_unz = nullptr;
    uint64_t m_entrySize = 0;
};
