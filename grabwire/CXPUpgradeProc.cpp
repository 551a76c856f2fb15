#include <grabwire/CXPUpgradeClock.h>
#include <grabwire/CXPUpgradeProc.h>
#include <grabwire/GrabwireUtil.h>

#include <VeskCameraControl.h>

#include <QThreadPool>
#include <QtConcurrent>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// SDK-style statuses the uploader produces itself.
constexpr unsigned kStatusBadHandle = 0x80000000;
constexpr unsigned kStatusBadParameter = 0x80000004;
constexpr unsigned kStatusNoMemory = 0x80000006;
constexpr unsigned kStatusNoData = 0x80000007;
constexpr unsigned kStatusGeneral = 0x800000FF;
constexpr unsigned kStatusUpgradeUnknown = 0x800004FF;

constexpr int kPollIntervalMs = 1000;
constexpr int kRestartWaitMs = 10000;
constexpr int kMaxFailedReads = 3;

struct CrcTable {
    uint32_t entries[256];
    CrcTable()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
            entries[i] = c;
        }
    }
};

const CrcTable& crcTable()
{
    static const CrcTable table;
    return table;
}

void putLe16(unsigned char* p, unsigned v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void putLe32(unsigned char* p, unsigned v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::mutex g_packetHookMutex;
CXPUpgradeProc::PacketHook g_packetHook;

void runPacketHook()
{
    CXPUpgradeProc::PacketHook hook;
    {
        std::lock_guard<std::mutex> lock(g_packetHookMutex);
        hook = g_packetHook;
    }
    if (hook)
        hook();
}

} // namespace

void CXPUpgradeProc::setPacketHook(PacketHook hook)
{
    std::lock_guard<std::mutex> lock(g_packetHookMutex);
    g_packetHook = std::move(hook);
}

CXPUpgradeProc::CXPUpgradeProc() = default;

CXPUpgradeProc::~CXPUpgradeProc()
{
    m_bRunning = false;
    m_upgTask.waitForFinished();
    m_progressTask.waitForFinished();
    ResetUpgSta();
}

void CXPUpgradeProc::SetThreadInfo(void* handle, const void* path)
{
    m_hDevHandle = handle;
    m_pFilePath = path;
}

void CXPUpgradeProc::SetSendPackageSize(unsigned size)
{
    m_nPackageSize = size;
}

unsigned CXPUpgradeProc::ReadUpgFile()
{
    delete[] m_pFileBuf;
    m_pFileBuf = nullptr;
    m_nFileSize = 0;
    if (!m_pFilePath)
        return kStatusNoMemory;
    FILE* file = std::fopen(static_cast<const char*>(m_pFilePath), "rb");
    if (!file)
        return kStatusNoMemory;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    std::rewind(file);
    unsigned status = 0;
    if (length < 0) {
        status = kStatusGeneral;
    } else if (length == 0) {
        status = kStatusNoData;
    } else if (static_cast<unsigned long>(length) > 0xFFFFFFFFul) {
        // The packet header carries the file size in 32 bits.
        status = kStatusNoMemory;
    } else {
        m_pFileBuf = new (std::nothrow) unsigned char[static_cast<size_t>(length)];
        if (!m_pFileBuf) {
            status = kStatusNoMemory;
        } else if (std::fread(m_pFileBuf, 1, static_cast<size_t>(length), file)
            != static_cast<size_t>(length)) {
            delete[] m_pFileBuf;
            m_pFileBuf = nullptr;
            status = kStatusGeneral;
        } else {
            m_nFileSize = static_cast<unsigned>(length);
        }
    }
    std::fclose(file);
    return status;
}

void CXPUpgradeProc::ResetUpgSta()
{
    delete[] m_pFileBuf;
    m_pFileBuf = nullptr;
    m_nFileSize = 0;
}

unsigned CXPUpgradeProc::StartUpg()
{
    if (IsBusy())
        return 0;
    unsigned status = ReadUpgFile();
    if (status != 0)
        return status;
    m_nProgress = 0;
    m_nStatus = 0;
    m_bRunning = true;
    m_upgTask = QtConcurrent::run(QThreadPool::globalInstance(), [this] { return UpgProc(); });
    CXPUpgradeClock::sleep(kPollIntervalMs);
    m_progressTask = QtConcurrent::run(QThreadPool::globalInstance(), [this] { return ProgressProc(); });
    return 0;
}

unsigned CXPUpgradeProc::GetProcess(unsigned* percent)
{
    if (!percent)
        return kStatusBadParameter;
    *percent = m_nProgress;
    return m_nStatus;
}

void CXPUpgradeProc::setFailure(unsigned status)
{
    unsigned expected = 0;
    m_nStatus.compare_exchange_strong(expected, status);
}

void CXPUpgradeProc::stopWrites()
{
    std::lock_guard<std::mutex> lock(m_regMutex);
    m_bRunning = false;
}

unsigned CXPUpgradeProc::readRegister(int64_t address, uint32_t* value)
{
    uint32_t raw = 0;
    unsigned status = VESK_CC_ReadMemory(m_hDevHandle, &raw, address, 4);
    if (status == 0)
        *value = static_cast<uint32_t>(MyHtonl(static_cast<int>(raw)));
    return status;
}

unsigned CXPUpgradeProc::PayloadSize(unsigned packetSize)
{
    if (packetSize >= 1 && packetSize <= 999)
        return packetSize > kHeaderSize ? packetSize - kHeaderSize : 0;
    return 980;
}

void CXPUpgradeProc::BuildPackage(
    unsigned char* packet, const unsigned char* payload, unsigned n, unsigned fileSize, unsigned offset)
{
    putLe16(packet + 0, 1);
    putLe16(packet + 2, n);
    putLe32(packet + 4, Crc32Check(payload, static_cast<int>(n)));
    putLe32(packet + 8, 0);
    putLe32(packet + 12, fileSize);
    putLe32(packet + 16, offset);
    std::memcpy(packet + kHeaderSize, payload, n);
}

int CXPUpgradeProc::UpgProc()
{
    if (!m_pFileBuf || !m_hDevHandle)
        return static_cast<int>(kStatusBadHandle);
    unsigned n = PayloadSize(m_nPackageSize);
    if (n == 0) {
        // A packet no larger than its header would never advance.
        m_bRunning = false;
        setFailure(kStatusBadParameter);
        return static_cast<int>(kStatusBadParameter);
    }
    uint32_t address = 0;
    unsigned status = readRegister(kPacketAddressRegister, &address);
    if (status != 0) {
        m_bRunning = false;
        setFailure(status);
        return static_cast<int>(status);
    }
    std::vector<unsigned char> packet(kHeaderSize + n);
    unsigned offset = 0;
    while (m_bRunning && offset < m_nFileSize) {
        unsigned len = m_nFileSize - offset < n ? m_nFileSize - offset : n;
        BuildPackage(packet.data(), m_pFileBuf + offset, len, m_nFileSize, offset);
        runPacketHook();
        {
            std::lock_guard<std::mutex> lock(m_regMutex);
            // Looked at again under the lock: the progress task clears it
            // there before it reports a failure, so nothing goes out after
            // the caller can see one.
            if (!m_bRunning)
                break;
            status = VESK_CC_WriteMemory(m_hDevHandle, packet.data(), address, kHeaderSize + len);
        }
        if (status != 0) {
            m_bRunning = false;
            setFailure(status);
            return static_cast<int>(status);
        }
        offset += len;
    }
    return 0;
}

int CXPUpgradeProc::ProgressProc()
{
    int failedReads = 0;
    unsigned lastReadStatus = 0;
    for (;;) {
        if (!m_bRunning) {
            // Stopped from outside; wait out a packet write in flight before
            // the failure becomes visible.
            stopWrites();
            if (lastReadStatus != 0)
                setFailure(lastReadStatus);
            return static_cast<int>(m_nStatus.load());
        }
        if (++failedReads > kMaxFailedReads) {
            if (m_nProgress >= 90) {
                // The camera stops answering while it restarts into the new
                // firmware; give it the time it needs.
                CXPUpgradeClock::sleep(kRestartWaitMs);
                stopWrites();
                m_nProgress = 100;
                m_nStatus = 0;
            } else {
                stopWrites();
                setFailure(kStatusGeneral);
            }
            return static_cast<int>(m_nStatus.load());
        }
        uint32_t state = 0;
        unsigned status;
        {
            std::lock_guard<std::mutex> lock(m_regMutex);
            status = readRegister(kStateRegister, &state);
        }
        if (status != 0) {
            lastReadStatus = status;
            // Spaced like ordinary polls so one short link glitch does not
            // use up all retries within microseconds.
            CXPUpgradeClock::sleep(kPollIntervalMs);
            continue;
        }
        lastReadStatus = 0;
        unsigned cameraError = state >> 16;
        if (cameraError != 0) {
            unsigned mapped = CameraError2Vesk(static_cast<int>(cameraError));
            // Any error the camera reports ends the upload; the packets
            // after it would only be thrown away by the camera.
            stopWrites();
            setFailure(mapped != 0 ? mapped : kStatusUpgradeUnknown);
            return static_cast<int>(m_nStatus.load());
        }
        unsigned percent = state & 0xFFFFu;
        if (percent > 100)
            percent = 100;
        if (percent == 100)
            stopWrites();
        if (percent >= m_nProgress)
            m_nProgress = percent;
        if (percent == 100)
            return static_cast<int>(m_nStatus.load());
        CXPUpgradeClock::sleep(kPollIntervalMs);
        failedReads = 0;
    }
}

unsigned CXPUpgradeProc::Crc32Check(const void* data, int length)
{
    return Crc32CheckInner(0, data, length);
}

unsigned CXPUpgradeProc::Crc32CheckInner(int crc, const void* data, int length)
{
    if (!data)
        return 0;
    const auto& table = crcTable().entries;
    const auto* p = static_cast<const unsigned char*>(data);
    int32_t c = crc;
    for (int i = 0; i < length; ++i) {
        uint32_t index = (static_cast<uint32_t>(c) ^ p[i]) & 0xFFu;
        // The camera's checksum shifts arithmetically: the top bit is copied
        // into the vacated bits.
        c = static_cast<int32_t>(table[index] ^ static_cast<uint32_t>(c >> 8));
    }
    return static_cast<unsigned>(c);
}

unsigned CXPUpgradeProc::CameraError2Vesk(int code)
{
    switch (code) {
    case 0x8001:
        return 0x80000403;
    case 0x8002:
        return 0x80000002;
    case 0x8003:
    case 0x8007:
    case 0x8008:
        return 0x80000001;
    case 0x8005:
    case 0x8006:
        return 0x80000400;
    case 0x8009:
    case 0x800A:
        return 0x80000004;
    case 0x800B:
        return 0x80000402;
    case 0x8FFF:
        return 0x800004FF;
    default:
        return 0;
    }
}
