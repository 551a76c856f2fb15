#pragma once

#include <arv.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "SimDevice.h"
#include "VeskCameraControl.h"

// One SDK handle: a camera or an opened GenTL interface, its open state,
// callbacks, transport settings and, while grabbing, the stream with its
// SDK-owned frame buffers.
class SimHandle {
public:
    SimHandle(std::shared_ptr<SimDevice> device, bool interfaceHandle);
    ~SimHandle();

    const std::shared_ptr<SimDevice>& device() const { return m_device; }
    bool isInterface() const { return m_interface; }

    std::mutex& mutex() { return m_mutex; }
    // Set under mutex() by open and close; read without it by every call on
    // the handle, which another thread may be closing meanwhile.
    std::atomic<bool> opened { false };
    unsigned accessMode = 0;
    bool upgradeOnly = false;

    VESK_CC_EXCEPTION_CALLBACK exceptionCallback = nullptr;
    void* exceptionUser = nullptr;
    VESK_CC_EVENT_CALLBACK eventCallback = nullptr;
    void* eventUser = nullptr;

    unsigned gvcpTimeout = 500, gvcpRetries = 3, gvspTimeout = 300;
    unsigned resendEnable = 1, resendPercent = 10, resendTimeout = 50;
    unsigned usbTransferSize = 1 << 20, usbTransferWays = 8;
    VESK_TRANSMISSION_TYPE transmission {};
    bool ispEnabled = false;
    std::atomic<int64_t> fileDone { 0 }, fileTotal { 0 };

    // Grabbing.
    int startGrabbing();
    int stopGrabbing();
    bool grabbing() const { return m_stream != nullptr; }
    int getImage(VESK_CC_FRAME_OUT* out, int timeoutMs);
    int freeImage(VESK_CC_FRAME_OUT* out);
    void setNodeNum(unsigned n) { m_nodeNum = n; }
    // A software trigger was executed on the device: one frame, when the
    // camera waits for triggers; ignored while it runs free.
    void noteSoftwareTrigger()
    {
        if (m_device->softwareTrigger())
            ++m_triggerCredits;
    }
    // The trigger mode changed: triggers not yet answered are void.
    void clearTriggerCredits() { m_triggerCredits = 0; }
    void setThrowAbnormal(bool on) { m_throwAbnormal = on; }
    std::atomic<uint64_t> bytesReceived { 0 }, framesReceived { 0 };
    // Frames filled since grabbing started, and frame times the stream had
    // no free buffer for; false while not grabbing.
    bool streamCounts(uint64_t* filled, uint64_t* underruns);

private:
    struct Slot {
        uint64_t index = 0;
        uint32_t length = 0;
        size_t capacity = 0;
        const SimHandle* owner = nullptr;
        uint64_t generation = 0;
        std::vector<uint8_t> scratch;
        std::vector<uint8_t> chunkData;
        std::vector<VESK_CC_CHUNK_CONTENT> chunks;
    };
    struct Held {
        ArvBuffer* buffer;
        ArvStream* stream;
    };
    static void deleteSlot(void* slot);
    static void fillPattern(
        ArvBuffer* buffer, void* self, guint32 exposureUs, guint32 gain, ArvPixelFormat format);
    void fill(ArvBuffer* buffer, ArvPixelFormat format);
    // One frame of the chosen test pattern.
    void fillImage(uint8_t* dst, uint32_t type, uint64_t index);
    void buildChunks(Slot& slot, const VESK_CC_FRAME_OUT& out, const uint8_t* image);

    std::shared_ptr<SimDevice> m_device;
    bool m_interface;
    std::mutex m_mutex;

    std::mutex m_streamMutex;
    ArvStream* m_stream = nullptr;
    std::atomic<uint64_t> m_generation { 0 };
    // Frames given out and not yet freed (a few; no allocation per frame).
    std::vector<std::pair<const uint8_t*, Held>> m_held;
    unsigned m_nodeNum = 8;
    bool m_throwAbnormal = true;
    std::atomic<uint64_t> m_fillCounter { 0 };
    uint64_t m_receiveCounter = 0;
    uint32_t m_width = 0, m_height = 0, m_format = 0;
    uint32_t m_streamFormat = 0; // coded form sent instead of m_format, 0 for none
    uint32_t m_offsetX = 0, m_offsetY = 0;
    float m_gain = 0, m_exposure = 0;
    uint32_t m_red = 1024, m_green = 1024, m_blue = 1024;
    bool m_chunks = false;
    // "TestPattern" as grabbing started: 2 sends the still gradient.
    long long m_testPattern = 1;
    // Under a software trigger only triggered frames count: the fake
    // stream also fills one frame as it starts. The mode is the device's at
    // each frame, so a switch while grabbing acts on the next one.
    std::atomic<int> m_triggerCredits { 0 };
};
