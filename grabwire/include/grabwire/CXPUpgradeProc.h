#pragma once

#include <grabwire/GrabwireExport.h>

#include <QFuture>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

// Register-level firmware upload to a CoaXPress camera behind a frame
// grabber: one task writes the file in packets to the address the camera
// names in register 202004 while a second task polls the camera's progress
// and error word in register 202008. Statuses are SDK-style 0x8000xxxx codes;
// Grabwire translates them.
class GRABWIRE_EXPORT CXPUpgradeProc {
public:
    static constexpr int64_t kPacketAddressRegister = 202004;
    static constexpr int64_t kStateRegister = 202008;
    static constexpr unsigned kHeaderSize = 20;

    CXPUpgradeProc();
    ~CXPUpgradeProc();
    CXPUpgradeProc(const CXPUpgradeProc&) = delete;
    CXPUpgradeProc& operator=(const CXPUpgradeProc&) = delete;

    void SetThreadInfo(void* handle, const void* path);
    void SetSendPackageSize(unsigned size);

    // Reads the file and starts both tasks; returns once they run (after the
    // one-second pause that lets the camera take the first packets). Does
    // nothing and succeeds while an upload is still running.
    unsigned StartUpg();
    // Highest progress the camera reported, and the first failure (0 if none).
    unsigned GetProcess(unsigned* percent);

    // Stops both tasks at their next check; the destructor waits for them.
    void Stop() { m_bRunning = false; }
    bool IsRunning() const { return m_bRunning; }
    // Whether either task has yet to finish (it may still be winding down
    // after running was cleared).
    bool IsBusy() const { return m_upgTask.isRunning() || m_progressTask.isRunning(); }

    unsigned ReadUpgFile();
    void ResetUpgSta();
    int UpgProc();
    int ProgressProc();

    static unsigned PayloadSize(unsigned packetSize);
    // Fills the 20-byte little-endian header and copies n payload bytes
    // behind it; packet must hold 20 + n bytes.
    static void BuildPackage(
        unsigned char* packet, const unsigned char* payload, unsigned n, unsigned fileSize, unsigned offset);
    static unsigned Crc32Check(const void* data, int length);
    static unsigned Crc32CheckInner(int crc, const void* data, int length);
    // Error code of the camera (high half of the state register) to status;
    // 0 for codes the camera does not document.
    static unsigned CameraError2Vesk(int code);

    // Runs in the upload task before each packet is handed to the camera,
    // outside the register lock. Tests use it to hold a packet at the point
    // where a failure can overtake it; empty (the default) does nothing.
    using PacketHook = std::function<void()>;
    static void setPacketHook(PacketHook hook);

private:
    // Keeps the first failure only.
    void setFailure(unsigned status);
    // Clears running under the register lock: a packet write in flight ends
    // first and the upload task sees the flag before its next write, so a
    // failure or completion published after this is never followed by a
    // further packet.
    void stopWrites();
    unsigned readRegister(int64_t address, uint32_t* value);

    std::atomic<bool> m_bRunning { false };
    const void* m_pFilePath = nullptr;
    void* m_hDevHandle = nullptr;
    unsigned char* m_pFileBuf = nullptr;
    unsigned m_nFileSize = 0;
    unsigned m_nPackageSize = 0;
    std::atomic<unsigned> m_nProgress { 0 };
    std::atomic<unsigned> m_nStatus { 0 };
    QFuture<int> m_upgTask;
    QFuture<int> m_progressTask;
    std::mutex m_regMutex;
};
