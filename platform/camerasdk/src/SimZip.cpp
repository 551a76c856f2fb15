#include "SimZip.h"

#include <zlib.h>

namespace {
void put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x)
{
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// The fields the local header and the central directory record share, from
// "version needed" to the extra-field length: deflated, no flags, no extra.
void putEntryFields(
    std::vector<uint8_t>& zip, uint32_t crc, uint32_t packedSize, uint32_t size, uint32_t nameSize)
{
    const uint32_t dosTime = 0, dosDate = (46u << 9) | (1u << 5) | 1u; // 2026-01-01
    put16(zip, 20);
    put16(zip, 0);
    put16(zip, 8);
    put16(zip, dosTime);
    put16(zip, dosDate);
    put32(zip, crc);
    put32(zip, packedSize);
    put32(zip, size);
    put16(zip, nameSize);
    put16(zip, 0);
}
} // namespace

std::vector<uint8_t> SimZip::singleEntry(const std::string& entryName, const std::vector<uint8_t>& content)
{
    // Raw deflate stream (no zlib header), as zip entries carry it.
    z_stream zs {};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> packed(deflateBound(&zs, uLong(content.size())) + 16);
    zs.next_in = const_cast<Bytef*>(content.data());
    zs.avail_in = uInt(content.size());
    zs.next_out = packed.data();
    zs.avail_out = uInt(packed.size());
    deflate(&zs, Z_FINISH);
    packed.resize(zs.total_out);
    deflateEnd(&zs);

    uint32_t crc = uint32_t(crc32(0L, content.data(), uInt(content.size())));
    std::vector<uint8_t> zip;
    // local file header
    put32(zip, 0x04034b50);
    putEntryFields(zip, crc, uint32_t(packed.size()), uint32_t(content.size()), uint32_t(entryName.size()));
    zip.insert(zip.end(), entryName.begin(), entryName.end());
    zip.insert(zip.end(), packed.begin(), packed.end());
    // central directory
    uint32_t cdOffset = uint32_t(zip.size());
    put32(zip, 0x02014b50);
    put16(zip, 20); // version made by
    putEntryFields(zip, crc, uint32_t(packed.size()), uint32_t(content.size()), uint32_t(entryName.size()));
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, 0);
    put32(zip, 0);
    put32(zip, 0); // local header offset
    zip.insert(zip.end(), entryName.begin(), entryName.end());
    uint32_t cdSize = uint32_t(zip.size()) - cdOffset;
    // end of central directory
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, 1);
    put16(zip, 1);
    put32(zip, cdSize);
    put32(zip, cdOffset);
    put16(zip, 0);
    return zip;
}
