// The camera's zipped feature dictionary in device memory.

#include <grabwire/Grabwire.h>
#include <grabwire/GrabwireUtil.h>

#include <QByteArray>
#include <QList>
#include <cstring>
#include <new>

namespace {
// Device address and byte count of the locator text, which says where the zipped dictionary lies
// and how long it is.
constexpr int64_t kLocatorAddress = 70400;
constexpr unsigned kLocatorLength = 100;

// Hexadecimal with an optional "0x"; stops at the first other character.
uint64_t parseHex(const QByteArray& text)
{
    int i = 0;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        i = 2;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // One more digit shifts value left by four bits, so anything above UINT64_MAX >> 4 would
        // lose its top bits and could pass as a small, plausible number.
        if (value > (UINT64_MAX >> 4))
            return UINT64_MAX; // far beyond any sane value; refused by the caller
        // "0x1F4" gives 1, then 1 * 16 + 15 = 31, then 31 * 16 + 4 = 500.
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    return value;
}
} // namespace

// Harmless on an empty cache, since delete[] accepts null. Resetting the pointer makes the next
// GetGenICamTranslateXml read the device again.
void Grabwire::freeDictionaryCache()
{
    delete[] m_pDictCache;
    m_pDictCache = nullptr;
    m_nDictCacheLen = 0;
}

// Expects an empty cache: the members are overwritten without freeing an earlier block.
unsigned int Grabwire::fillDictionaryCache()
{
    // The extra zero byte ends the text even when the device fills all 100 bytes, because
    // QByteArray(locator) reads up to the first NUL.
    char locator[kLocatorLength + 1];
    std::memset(locator, 0, sizeof(locator));
    unsigned int status
        = VeskError2Lumo(VESK_CC_ReadMemory(m_hDevHandle, locator, kLocatorAddress, kLocatorLength));
    if (status != 0)
        return status;
    QList<QByteArray> parts;
    for (const QByteArray& part : QByteArray(locator).split(';')) {
        if (!part.isEmpty())
            parts.append(part);
    }
    // Empty parts are already dropped, so "name;;8000;1F4" still yields three: the first is
    // ignored, the address is 0x8000 and the length 0x1F4, or 500 bytes.
    if (parts.size() < 3)
        return GRABWIRE_E_NOT_SUPPORTED;
    uint64_t address = parseHex(parts[1]);
    uint64_t length = parseHex(parts[2]);
    // The length comes from the device: a zero length means there is no
    // dictionary, and anything beyond the cap is refused rather than
    // allocated and read over the link.
    if (length == 0 || length > kMaxDictionaryLength || address > static_cast<uint64_t>(INT64_MAX))
        return GRABWIRE_E_NOT_SUPPORTED;
    auto* block = new (std::nothrow) unsigned char[length]();
    if (!block)
        return GRABWIRE_E_NO_MEMORY;
    status = VeskError2Lumo(
        VESK_CC_ReadMemory(m_hDevHandle, block, static_cast<int64_t>(address), static_cast<int64_t>(length)));
    if (status != 0) {
        delete[] block;
        return status;
    }
    // The cache takes ownership only after a complete read, so a failed one leaves it empty and
    // the next call tries again.
    m_pDictCache = block;
    m_nDictCacheLen = static_cast<unsigned int>(length);
    return GRABWIRE_OK;
}

unsigned int Grabwire::GetGenICamTranslateXml(unsigned char* buf, unsigned int size, unsigned int* needed)
{
    if (!buf || !needed)
        return GRABWIRE_E_PARAMETER;
    if (!m_hDevHandle)
        return GRABWIRE_E_NO_HANDLE;
    bool readable = false;
    // One readable node of the two is enough; a node that can't be queried counts as unreadable.
    for (const char* node : { "DictionaryURL", "GevDictionaryURL" }) {
        VESK_XML_AccessMode mode = VESK_AM_Undefined;
        if (GetNodeAccessMode(node, &mode) == 0 && (mode == VESK_AM_RO || mode == VESK_AM_RW)) {
            readable = true;
            break;
        }
    }
    if (!readable)
        return GRABWIRE_E_NOT_SUPPORTED;
    if (!m_pDictCache) {
        unsigned int status = fillDictionaryCache();
        if (status != 0)
            return status;
    }
    unsigned int length = 0;
    unsigned int status = GetXmlDataFromZipData(m_pDictCache, m_nDictCacheLen, buf, size, &length);
    // GetXmlDataFromZipData reports the declared size before it refuses a short buffer, so the
    // caller learns here how much to allocate. This is the one case in which needed is written.
    if (size < length) {
        *needed = length;
        return GRABWIRE_E_BUFFER_SMALL;
    }
    return status;
}
