/*
 * Runs the grabbing side of a virtual camera: it sets up an Aravis stream, has pictures written
 * into its buffers and lends the frames out. startGrabbing copies the camera's settings, queues
 * buffers that each carry a Slot and registers the handle as the device's filler. The fill
 * callback records a frame's number and length in the Slot, and getImage builds the frame
 * description from them. A lent frame stays in m_held with its buffer and a stream reference until
 * freeImage or the destructor. m_streamMutex guards m_stream and m_held; the fill gate's mutex
 * keeps fills off a stopped handle.
 */
#include "SimHandle.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "SimHbCodec.h"
#include "SimJpeg.h"
#include "SimRuntime.h"
#include "SimScene3D.h"
#include "SimThermal.h"

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

// The last reference ends the stream, which joins the camera's thread:
// never on the caller's thread.
static void dropStream(ArvStream* stream)
{
    // References are held by m_stream, by a getImage in progress and by each entry of m_held, so
    // the last one may go in stopGrabbing, getImage, freeImage or the destructor.
    if (G_OBJECT(stream)->ref_count > 1)
        g_object_unref(stream);
    else
        SimRuntime::instance().release(stream);
}

SimHandle::SimHandle(std::shared_ptr<SimDevice> device, bool interfaceHandle)
    : m_device(std::move(device))
    , m_interface(interfaceHandle)
{
    transmission.enTransmissionType = VESK_TRANSTYPE_UNICAST;
}

SimHandle::~SimHandle()
{
    // Must come before the lock: stopGrabbing takes m_streamMutex itself, and a std::mutex cannot
    // be locked twice by one thread. When nothing is being grabbed it only returns an error code,
    // which does not matter here.
    stopGrabbing();
    std::lock_guard<std::mutex> lock(m_streamMutex);
    // Frames the caller never freed are released here, so their pBufAddr pointers end with the
    // handle.
    for (auto& h : m_held) {
        g_object_unref(h.second.buffer);
        dropStream(h.second.stream);
    }
    m_held.clear();
}

namespace {
void writeU32(uint8_t* p, uint32_t v)
{
    // memcpy because the record offsets need not be aligned for a 32-bit write; the value goes out
    // in the host's byte order.
    std::memcpy(p, &v, 4);
}
void writeI32(uint8_t* p, int32_t v)
{
    std::memcpy(p, &v, 4);
}

// Thermal measurement of the virtual camera: until the camera first loads
// its regions ("TempControlLoad"), region i reads around 20 + 2 i degrees
// and drifts with the frame number; from then on the measurement reports
// the loaded regions with the statistics of this frame's temperature plane
// inside each. The settings chunk carries the camera's on-screen display as
// it is at this frame.
struct ThermalOsd {
    uint32_t enabled = 1;
    int32_t mode = 2;
};

// Appends the thermal chunks to data and notes each one's id, offset and length in parts. The
// outcome and alarm chunks come before the temperature plane in the data, so for a loaded camera
// they are first laid down and then rewritten once the plane exists.
void thermalChunks(std::vector<uint8_t>& data,
    std::vector<std::pair<uint32_t, std::pair<size_t, size_t>>>& parts, uint64_t frame, const uint8_t* image,
    uint32_t w, uint32_t h, const ThermalOsd& osd, const std::vector<VESKSIM_THERMAL_REGION>& regions,
    bool loaded)
{
    // Returns an offset and not a pointer, because a later add may move the vector's memory.
    // Pointers into data are therefore taken after an add and not used past the next one. New
    // bytes are zero, which is what unused records rely on.
    auto add = [&](uint32_t id, size_t length) {
        size_t at = data.size();
        data.resize(at + length, 0);
        parts.push_back({ id, { at, length } });
        return at;
    };
    // The regions by slot: the camera's start ones until it has loaded any.
    const VESKSIM_THERMAL_REGION* bySlot[SimThermal::kRegions] = {};
    for (const VESKSIM_THERMAL_REGION& region : regions) {
        // The pointers go into regions, which must stay unchanged during this call. If two regions
        // name the same slot, the later one counts.
        if (region.nRegion < uint32_t(SimThermal::kRegions))
            bySlot[region.nRegion] = &region;
    }
    auto inUse = [&](int r) {
        const VESKSIM_THERMAL_REGION* region = bySlot[r];
        // The point count matters as well as the switch: the records below read the first and the
        // last point, and index nPoints - 1 needs at least one.
        return region && region->bEnable && region->nPoints > 0;
    };
    int32_t drift = int32_t(frame % 50);
    // A 16-byte head and 22 records of 300 bytes: 16 + 22 * 300 = 6616.
    const size_t outcomeAt = add(VESK_CHUNK_THERMAL_OUTCOME, 6616);
    size_t o = outcomeAt;
    // Before a load: the start regions' outlines, with readings of a fixed
    // pattern (region r around 20 + 2 r degrees, drifting with the frame).
    for (int r = 0; r < 22; ++r) {
        uint8_t* rec = data.data() + o + 16 + r * 300;
        rec[1] = uint8_t(r);
        // An unused record keeps its number and is otherwise zero.
        if (!inUse(r))
            continue;
        const VESKSIM_THERMAL_REGION& region = *bySlot[r];
        rec[0] = 1;
        writeU32(rec + 36, region.nType);
        // In tenths of a degree. Region 3 at frame 120 has drift 20 and base 200 + 60 + 20 = 280,
        // so 28.0 degrees, with 26.5 and 30.5 written as the values around it.
        int32_t base = 200 + r * 20 + drift;
        writeI32(rec + 76, base - 15);
        writeI32(rec + 80, base + 25);
        writeI32(rec + 84, base);
        writeI32(rec + 92, region.nX[0]);
        writeI32(rec + 96, region.nY[0]);
        writeI32(rec + 100, region.nX[region.nPoints - 1]);
        writeI32(rec + 104, region.nY[region.nPoints - 1]);
        SimThermal::writeOutline(rec, region);
    }
    const size_t alarmAt = add(VESK_CHUNK_THERMAL_ALARM, 5584);
    o = alarmAt;
    for (int a = 0; a < 22; ++a) {
        uint8_t* rec = data.data() + o + a * 248;
        rec[0] = uint8_t(a);
        if (!inUse(a) || !bySlot[a]->bAlarm)
            continue;
        const VESKSIM_THERMAL_REGION& region = *bySlot[a];
        rec[1] = 1;
        rec[2] = uint8_t(region.nAlarmCondition);
        writeU32(rec + 4, region.nType);
        writeU32(rec + 8, region.nAlarmSource);
        // Changes every 25 frames: 2 for frames 0 to 24, 1 for 25 to 49, then 2 again.
        writeU32(rec + 12, (frame / 25) % 2 ? 1u : 2u);
        // The same reading as the upper value in the region's outcome record, so the two chunks
        // agree.
        writeI32(rec + 16, 200 + a * 20 + drift + 25);
        writeI32(rec + 20, region.nAlarmReference);
        writeI32(rec + 216, region.nX[0]);
        writeI32(rec + 220, region.nY[0]);
        writeI32(rec + 224, region.nX[0]);
        writeI32(rec + 228, region.nY[0]);
    }
    size_t pixels = size_t(w) * h;
    // Stays all zero when there is no image to copy.
    o = add(VESK_CHUNK_THERMAL_GRAY, pixels);
    if (image)
        std::memcpy(data.data() + o, image, pixels);
    const size_t planeAt = add(VESK_CHUNK_THERMAL_TEMP, pixels * 4);
    float* t = reinterpret_cast<float*>(data.data() + planeAt);
    // A grey value of 100 becomes 15 + 20 = 35.0 degrees; without an image the whole plane is
    // 15.0.
    for (size_t i = 0; i < pixels; ++i)
        t[i] = 15.0f + (image ? image[i] : 0) * 0.2f;
    if (loaded) {
        // Taken over: every record follows the region as loaded, measured on
        // this frame's temperature plane.
        uint8_t* outcome = data.data() + outcomeAt;
        // Wipes the fixed-pattern readings written above, so that a slot the loaded set does not
        // use shows nothing of them. The 16-byte head stays, and the loop below puts the record
        // numbers back.
        std::memset(outcome + 16, 0, size_t(SimThermal::kRegions) * SimThermal::kRecordSize);
        std::memset(data.data() + alarmAt, 0, size_t(SimThermal::kRegions) * SimThermal::kAlarmRecordSize);
        for (int r = 0; r < SimThermal::kRegions; ++r) {
            outcome[16 + r * SimThermal::kRecordSize + 1] = uint8_t(r);
            data[alarmAt + size_t(r) * SimThermal::kAlarmRecordSize] = uint8_t(r);
        }
        for (const VESKSIM_THERMAL_REGION& region : regions) {
            if (region.nRegion >= uint32_t(SimThermal::kRegions))
                continue;
            uint8_t* rec = outcome + 16 + region.nRegion * SimThermal::kRecordSize;
            // The outcome record has to be filled first, since fillAlarm is handed it.
            SimThermal::fillRecord(rec, region, reinterpret_cast<const float*>(data.data() + planeAt), w, h);
            SimThermal::fillAlarm(
                data.data() + alarmAt + region.nRegion * SimThermal::kAlarmRecordSize, region, rec);
        }
    }
    o = add(VESK_CHUNK_THERMAL_FULL, 12);
    // The limits of the plane's formula in tenths of a degree: grey 255 gives 15 + 51 = 66.0,
    // written as 660, grey 0 gives 150, and 405 is halfway between them.
    writeU32(data.data() + o, uint32_t(15 * 10 + 255 * 2));
    writeU32(data.data() + o + 4, 150);
    writeU32(data.data() + o + 8, uint32_t(150 + 255));
    // 8 bytes of settings and 22 entries of 24 bytes: 8 + 22 * 24 = 536.
    o = add(VESK_CHUNK_THERMAL_OSD, 536);
    writeU32(data.data() + o, osd.enabled);
    writeI32(data.data() + o + 4, osd.mode);
    // Each region's display switches, as the camera holds them for it.
    for (int e = 0; e < 22; ++e) {
        uint8_t* ent = data.data() + o + 8 + e * 24;
        writeU32(ent, uint32_t(e));
        const uint32_t display = bySlot[e] ? bySlot[e]->nDisplay : 0;
        for (int k = 1; k <= 5; ++k)
            writeU32(ent + 4 * k, (display >> (k - 1)) & 1u);
    }
}
} // namespace

// Given to each buffer as the destroy function of its user data, so a Slot lives exactly as long
// as its buffer.
void SimHandle::deleteSlot(void* slot)
{
    delete static_cast<Slot*>(slot);
}

namespace {

// A buffer goes between the camera's fill thread, the stream's queues and
// the pulling threads under GLib's locks, which the race checker does not
// see (GLib is not built for it); each hand-over of a buffer, and of the
// slot riding on it, is told to it here.
inline void handOverBuffer(ArvBuffer* buffer)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(buffer);
#else
    static_cast<void>(buffer);
#endif
}

inline void takeOverBuffer(ArvBuffer* buffer)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(buffer);
#else
    static_cast<void>(buffer);
#endif
}

void pushBuffer(ArvStream* stream, ArvBuffer* buffer)
{
    // Has to come before the push: once the buffer is queued, another thread may already be using
    // it.
    handOverBuffer(buffer);
    arv_stream_push_buffer(stream, buffer);
}

} // namespace

// The second argument is the device's FillGate, not a handle, so a callback that comes after a
// stop still has something valid to look at and finds no filler. The mutex is held for the whole
// fill, which makes stopGrabbing wait for a fill in progress.
void SimHandle::fillPattern(ArvBuffer* buffer, void* device, guint32, guint32, ArvPixelFormat format)
{
    SimDevice::FillGate* gate = static_cast<SimDevice::FillGate*>(device);
    std::lock_guard<std::mutex> lock(gate->mutex);
    takeOverBuffer(buffer);
    if (gate->filler)
        gate->filler->fill(buffer, format);
    handOverBuffer(buffer);
}

void SimHandle::fillImage(uint8_t* dst, uint32_t type, uint64_t index)
{
    // The 3D scene is tried first, then the still gradient. Each may answer false for a type, and
    // the numbered pattern is then drawn instead; it is the only one to use the index.
    if (m_device->isScene3D() && SimScene3D::fill(dst, type, m_width, m_height))
        return;
    if (m_testPattern == 2 && m_device->pattern().fillGradient(dst, type, m_width, m_height))
        return;
    m_device->pattern().fill(dst, type, m_width, m_height, index);
}

// Called by fillPattern with the gate's mutex held. It writes one frame and leaves its number and
// length in the Slot for getImage.
void SimHandle::fill(ArvBuffer* buffer, ArvPixelFormat format)
{
    Slot* slot = static_cast<Slot*>(const_cast<void*>(arv_buffer_get_user_data(buffer)));
    // The owner's address alone would not do, as the same handle may have started a new stream
    // since, or a new handle may lie where a deleted one was. The generation is never given out
    // twice.
    if (slot && (slot->owner != this || slot->generation != m_generation))
        return; // a buffer of an earlier stream
    if (!slot) {
        // The loopback camera's own sending buffer, raw formats only.
        uint8_t* raw = static_cast<uint8_t*>(const_cast<void*>(arv_buffer_get_data(buffer, nullptr)));
        fillImage(raw, uint32_t(format), ++m_fillCounter);
        return;
    }
    // The buffer reports what it received so far, not its size.
    size_t capacity = slot->capacity;
    uint8_t* data = static_cast<uint8_t*>(const_cast<void*>(arv_buffer_get_data(buffer, nullptr)));
    if (m_device->softwareTrigger()) {
        int credits = m_triggerCredits;
        // Takes one credit without going below zero even if clearTriggerCredits resets the count
        // meanwhile. A failed exchange reloads credits, so the loop ends either with a credit
        // taken and credits still positive, or with none left.
        while (credits > 0 && !m_triggerCredits.compare_exchange_weak(credits, credits - 1)) { }
        if (credits <= 0) {
            slot->index = 0; // not triggered: dropped on delivery
            slot->length = 0;
            return;
        }
    }
    // Counted up before use, so real frames start at 1 and index 0 is free to mean not triggered.
    // Frames without a trigger use up no number.
    uint64_t index = ++m_fillCounter;
    slot->index = index;
    uint32_t type = m_streamFormat ? m_streamFormat : uint32_t(format);
    if (SimPattern::isRaw(type)) {
        size_t n = SimPattern::frameBytes(type, m_width, m_height);
        // Clipping first also keeps capacity - n below from wrapping around.
        if (n > capacity)
            n = capacity;
        fillImage(data, type, index);
        const size_t padding = std::min<size_t>(m_device->framePadding, capacity - n);
        std::memset(data + n, 0xA5, padding);
        // The padding counts as part of the frame: 16 bytes of it make the reported length n + 16.
        slot->length = uint32_t(n + padding);
        return;
    }
    if (type == VESK_PIXEL_JPEG) {
        // Three bytes per pixel: the encoder is fed RGB whatever raw format the camera itself is
        // set to.
        slot->scratch.resize(size_t(m_width) * m_height * 3);
        fillImage(slot->scratch.data(), VESK_PIXEL_RGB8_Packed, index);
        std::vector<uint8_t> jpeg = SimJpeg::encodeRgb(slot->scratch.data(), m_width, m_height, 90);
        size_t n = std::min(jpeg.size(), capacity);
        std::memcpy(data, jpeg.data(), n);
        slot->length = uint32_t(n);
        return;
    }
    // HB: the raw frame of the type without the flag, coded.
    uint32_t raw = type & ~VESK_PIXEL_HB_FLAG;
    size_t rawBytes = SimPattern::frameBytes(raw, m_width, m_height);
    slot->scratch.resize(rawBytes);
    fillImage(slot->scratch.data(), raw, index);
    SimHbCodec::Header head {};
    head.width = m_width;
    head.height = m_height;
    head.pixelType = raw;
    head.spec.nFrameCounter = uint32_t(index);
    head.spec.fGain = m_gain;
    head.spec.fExposureTime = m_exposure;
    head.spec.nAverageBrightness = slot->scratch.empty() ? 0 : slot->scratch[0];
    head.spec.nRed = m_red;
    head.spec.nGreen = m_green;
    head.spec.nBlue = m_blue;
    head.spec.nOffsetX = uint16_t(m_offsetX);
    head.spec.nOffsetY = uint16_t(m_offsetY);
    head.spec.nFrameWidth = uint16_t(m_width);
    head.spec.nFrameHeight = uint16_t(m_height);
    // The capacity passed in bounds what the coder may write; the slot gets the coded size and not
    // the raw one.
    slot->length = uint32_t(SimHbCodec::encode(slot->scratch.data(), rawBytes, head, data, capacity));
}

// Copies the settings into members once, so the fill and getImage work with the values of the
// start and a later node change does not reach a running stream. The trigger mode is the
// exception. Fails with a call order error when already grabbing or when there is no device.
int SimHandle::startGrabbing()
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (m_stream)
        return VESK_ST_CALL_ORDER;
    SimDevice& dev = *m_device;
    // Held to the end of the method, so others who take this mutex do not see the balance selector
    // while it is being moved below. It is taken after m_streamMutex; stopGrabbing never holds the
    // two together.
    std::lock_guard<std::recursive_mutex> nodes(dev.nodeMutex());
    ArvDevice* arv = dev.arvDevice();
    if (!arv)
        return VESK_ST_CALL_ORDER;
    GError* error = nullptr;
    m_width = uint32_t(dev.intValue("Width", 0));
    m_height = uint32_t(dev.intValue("Height", 0));
    m_format = uint32_t(dev.intValue("PixelFormat", VESK_PIXEL_Mono8));
    // Compression set apart from the pixel format: 1 JPEG, 2 HB of the
    // format. The camera still produces the raw format; the fill codes it.
    m_streamFormat = 0;
    long long compression = dev.intValue("ImageCompressionMode", 0);
    if (compression == 1)
        m_streamFormat = VESK_PIXEL_JPEG;
    else if (compression == 2 && SimPattern::isRaw(m_format))
        m_streamFormat = m_format | VESK_PIXEL_HB_FLAG;
    m_offsetX = uint32_t(dev.intValue("OffsetX", 0));
    m_offsetY = uint32_t(dev.intValue("OffsetY", 0));
    m_gain = float(dev.floatValue("Gain", 0));
    m_exposure = float(dev.floatValue("ExposureTime", 0));
    m_chunks = dev.intValue("ChunkModeActive", 0) != 0;
    m_testPattern = dev.intValue("TestPattern", 1);
    // White balance of the three channels, read through the selector.
    if (ArvGcNode* sel = arv_device_get_feature(arv, "BalanceRatioSelector")) {
        long long keep = dev.intValue("BalanceRatioSelector", 0);
        uint32_t* out[3] = { &m_red, &m_green, &m_blue };
        for (int c = 0; c < 3; ++c) {
            arv_gc_enumeration_set_int_value(ARV_GC_ENUMERATION(sel), c, &error);
            // GLib wants an error pointer to be null before it is passed on again, so it is
            // cleared after each call.
            g_clear_error(&error);
            *out[c] = uint32_t(dev.intValue("BalanceRatio", 1024));
        }
        // Puts the selector back where the user had it.
        arv_gc_enumeration_set_int_value(ARV_GC_ENUMERATION(sel), keep, &error);
        g_clear_error(&error);
    }
    dev.refreshTrigger();
    // Triggers sent before the start do not count for this stream.
    m_triggerCredits = 0;
    long long payload = dev.intValue("PayloadSize", 0);
    // Checked before the stream is created, so this return leaves m_stream null and the start can
    // be tried again.
    if (m_width == 0 || m_height == 0 || payload <= 0)
        return VESK_ST_PRECONDITION;
    // Room for coded frames that come out larger than the raw payload.
    size_t bufferSize = size_t(payload) + 4096 + dev.framePadding;
    if (m_format == VESK_PIXEL_JPEG || m_streamFormat == VESK_PIXEL_JPEG)
        bufferSize = size_t(m_width) * m_height * 3 + 65536;
    m_stream = arv_device_create_stream(arv, nullptr, nullptr, &error);
    if (!m_stream) {
        g_clear_error(&error);
        return VESK_ST_NO_MEMORY;
    }
    m_fillCounter = 0;
    m_receiveCounter = 0;
    // Room for the frames still held from earlier streams and for every buffer of this one, so
    // that getImage need not allocate when it adds an entry.
    m_held.reserve(m_held.size() + std::max(2u, m_nodeNum));
    // Slots belong to their buffers: a stream kept alive by a frame held
    // past the stop may still hand its buffers to the fill, which then
    // recognises them as another stream's and leaves them alone.
    static std::atomic<uint64_t> s_generation { 0 };
    m_generation = ++s_generation;
    // At least two, so one buffer can be filled while the caller holds the other.
    unsigned count = std::max(2u, m_nodeNum);
    for (unsigned i = 0; i < count; ++i) {
        Slot* slot = new Slot();
        slot->capacity = bufferSize;
        slot->owner = this;
        slot->generation = m_generation;
        // The stream takes over the buffer and the buffer its slot, so neither is freed here.
        pushBuffer(m_stream, arv_buffer_new_full(bufferSize, nullptr, slot, &SimHandle::deleteSlot));
    }
    {
        std::lock_guard<std::mutex> fillLock(dev.fillGate().mutex);
        // The filler is set before AcquisitionStart and after the members above have their values,
        // as a fill reads them without m_streamMutex.
        dev.fillGate().filler = this;
    }
    if (ArvFakeCamera* cam = dev.fakeCamera())
        arv_fake_camera_set_fill_pattern(cam, &SimHandle::fillPattern, &dev.fillGate());
    if (arv_device_get_feature(arv, "TLParamsLocked")) {
        arv_device_set_integer_feature_value(arv, "TLParamsLocked", 1, &error);
        g_clear_error(&error);
    }
    arv_device_execute_command(arv, "AcquisitionStart", &error);
    g_clear_error(&error);
    return VESK_OK;
}

// Takes the lock so that the stream cannot be dropped by a stop while its statistics are read.
bool SimHandle::streamCounts(uint64_t* filled, uint64_t* underruns)
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (!m_stream)
        return false;
    guint64 completed = 0, failures = 0, missed = 0;
    arv_stream_get_statistics(m_stream, &completed, &failures, &missed);
    *filled = m_fillCounter;
    *underruns = missed;
    return true;
}

// Takes the stream out of m_stream first and does the rest without m_streamMutex. A second stop at
// the same time then gets the call order error, and a waiting getImage can see that grabbing is
// over. Frames already lent out stay valid until they are freed.
int SimHandle::stopGrabbing()
{
    ArvStream* stream = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        if (!m_stream)
            return VESK_ST_CALL_ORDER;
        stream = m_stream;
        m_stream = nullptr;
    }
    SimDevice& dev = *m_device;
    {
        std::lock_guard<std::recursive_mutex> nodes(dev.nodeMutex());
        GError* error = nullptr;
        ArvDevice* arv = dev.arvDevice();
        arv_device_execute_command(arv, "AcquisitionStop", &error);
        g_clear_error(&error);
        if (arv_device_get_feature(arv, "TLParamsLocked")) {
            arv_device_set_integer_feature_value(arv, "TLParamsLocked", 0, &error);
            g_clear_error(&error);
        }
    }
    // The stream thread must be gone before the buffers' slots are: a
    // frame still held elsewhere keeps the stream object alive.
    {
        std::lock_guard<std::mutex> fillLock(dev.fillGate().mutex);
        // Another handle on the same device may have become the filler since, and must keep its
        // place.
        if (dev.fillGate().filler == this)
            dev.fillGate().filler = nullptr;
    }
    dropStream(stream);
    return VESK_OK;
}

// Rebuilds the slot's chunk bytes and list for one frame. Both belong to the slot, so the pointers
// handed out hold until the buffer goes round again and is delivered anew, or is destroyed.
void SimHandle::buildChunks(Slot& slot, const VESK_CC_FRAME_OUT& out, const uint8_t* image)
{
    slot.chunkData.clear();
    slot.chunks.clear();
    std::vector<std::pair<uint32_t, std::pair<size_t, size_t>>> parts;
    auto add = [&](uint32_t id, const void* src, size_t length) {
        size_t at = slot.chunkData.size();
        slot.chunkData.resize(at + length);
        std::memcpy(slot.chunkData.data() + at, src, length);
        parts.push_back({ id, { at, length } });
    };
    if (m_chunks) {
        uint32_t counter = out.nFrameNum;
        // Joins the two halves that getImage stored, so the chunk and the frame description carry
        // the same time.
        uint64_t ts = (uint64_t(out.nDevTimeStampHigh) << 32) | out.nDevTimeStampLow;
        add(VESK_CHUNK_FRAME_COUNTER, &counter, 4);
        add(VESK_CHUNK_TIMESTAMP, &ts, 8);
        add(VESK_CHUNK_EXPOSURE, &m_exposure, 4);
        add(VESK_CHUNK_GAIN, &m_gain, 4);
    }
    if (m_device->isThermal()) {
        ThermalOsd osd;
        osd.enabled = m_device->intValue("ThermalOSDEnable", 1) != 0 ? 1u : 0u;
        osd.mode = int32_t(m_device->intValue("ThermalOSDMode", 2));
        std::vector<VESKSIM_THERMAL_REGION> regions;
        const bool loaded = m_device->thermalRegions(&regions);
        // The image is passed on only when it holds plain pixels; for a coded frame the grey and
        // temperature chunks are made without one.
        thermalChunks(slot.chunkData, parts, out.nFrameNum,
            SimPattern::isRaw(m_format) && !m_streamFormat ? image : nullptr, m_width, m_height, osd, regions,
            loaded);
    }
    // Pointers are formed only now, when chunkData has reached its final size; any taken earlier
    // could have been left behind by a resize.
    for (const auto& p : parts) {
        VESK_CC_CHUNK_CONTENT c {};
        c.pChunkData = slot.chunkData.data() + p.second.first;
        c.nChunkID = p.first;
        c.nChunkLen = uint32_t(p.second.second);
        slot.chunks.push_back(c);
    }
}

// Waits for a usable frame, describes it in out and enters it in m_held. On success the buffer and
// the stream reference taken here pass to that entry; on failure the reference is dropped.
int SimHandle::getImage(VESK_CC_FRAME_OUT* out, int timeoutMs)
{
    ArvStream* stream = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        if (!m_stream)
            return VESK_ST_CALL_ORDER;
        stream = m_stream;
        g_object_ref(stream); // survives a StopGrabbing meanwhile
    }
    ArvBuffer* buffer = nullptr;
    // A negative timeout waits long, yet the deadline is capped at 3600000000 microseconds, one
    // hour. A timeout of 250 ms is spent in pops of at most 100 ms, so an unplug or a stop is
    // noticed in between.
    guint64 timeoutUs = timeoutMs < 0 ? G_MAXUINT64 / 2 : guint64(timeoutMs) * 1000;
    auto deadline = std::chrono::steady_clock::now()
        + std::chrono::microseconds(std::min<guint64>(timeoutUs, 3600000000ull));
    while (true) {
        buffer = timeoutMs == 0 ? arv_stream_try_pop_buffer(stream)
                                : arv_stream_timeout_pop_buffer(stream, std::min<guint64>(timeoutUs, 100000));
        if (buffer) {
            takeOverBuffer(buffer);
            Slot* s = static_cast<Slot*>(const_cast<void*>(arv_buffer_get_user_data(buffer)));
            if (s && m_device->loopback() && arv_buffer_get_status(buffer) == ARV_BUFFER_STATUS_SUCCESS) {
                // Filled from the network: number it on arrival.
                size_t received = 0;
                arv_buffer_get_data(buffer, &received);
                s->index = ++m_receiveCounter;
                s->length = uint32_t(received);
            }
            if (arv_buffer_get_status(buffer) == ARV_BUFFER_STATUS_SUCCESS && s && s->index != 0)
                break;
            // Failed and untriggered frames go straight back, or the stream would run out of
            // buffers while no triggers come.
            pushBuffer(stream, buffer);
            buffer = nullptr;
        }
        if (!m_device->plugged() || timeoutMs == 0 || std::chrono::steady_clock::now() >= deadline)
            break;
        std::lock_guard<std::mutex> lock(m_streamMutex);
        // Also true after a stop and a new start: the reference held here keeps the old stream
        // alive, so the new one cannot have its address.
        if (m_stream != stream)
            break;
    }
    if (!buffer) {
        dropStream(stream);
        if (!m_device->plugged())
            return m_device->transport() == VESK_TL_USB3 ? VESK_ST_USB_DEVICE : VESK_ST_GIGE_NETWORK;
        return VESK_ST_NO_DATA;
    }
    Slot* slot = static_cast<Slot*>(const_cast<void*>(arv_buffer_get_user_data(buffer)));
    size_t size = 0;
    const uint8_t* data = static_cast<const uint8_t*>(arv_buffer_get_data(buffer, &size));
    std::memset(out, 0, sizeof *out);
    out->pBufAddr = const_cast<unsigned char*>(data);
    // The 16-bit fields stop at 65535 instead of wrapping: a width of 70000 reads 65535 here and
    // 70000 in nExtendWidth, if the device fills that.
    out->nWidth = uint16_t(std::min<uint32_t>(m_width, 0xFFFF));
    out->nHeight = uint16_t(std::min<uint32_t>(m_height, 0xFFFF));
    if (m_device->extendedSize) {
        out->nExtendWidth = m_width;
        out->nExtendHeight = m_height;
    }
    // For a coded stream the buffer still names the raw format the camera was set to, so the coded
    // type has to come first.
    out->enPixelType = m_streamFormat ? m_streamFormat : uint32_t(arv_buffer_get_image_pixel_format(buffer));
    if (out->enPixelType == 0)
        out->enPixelType = m_format;
    out->nFrameNum = uint32_t(slot->index);
    guint64 ts = arv_buffer_get_timestamp(buffer);
    out->nDevTimeStampHigh = uint32_t(ts >> 32);
    out->nDevTimeStampLow = uint32_t(ts);
    out->nHostTimeStamp = uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
                                       .count());
    out->nFrameLen = slot->length;
    // Each bit asks for one group of fields; a group not asked for keeps the zeros of the memset.
    unsigned sel = m_device->frameSpecSelector();
    if (sel & 0x1) {
        // The time is in nanoseconds and a cycle is 125000 of them, 8000 to the second. A time of
        // 2000300010 gives second 2, cycle 2 and offset 50010.
        out->nSecondCount = uint32_t(ts / 1000000000ull);
        out->nCycleCount = uint32_t((ts % 1000000000ull) / 125000);
        out->nCycleOffset = uint32_t(ts % 125000);
    }
    if (sel & 0x2)
        out->fGain = m_gain;
    if (sel & 0x4)
        out->fExposureTime = m_exposure;
    if (sel & 0x8)
        out->nAverageBrightness
            = (SimPattern::isRaw(uint32_t(out->enPixelType)) && slot->length) ? data[0] : 0;
    if (sel & 0x10) {
        out->nRed = m_red;
        out->nGreen = m_green;
        out->nBlue = m_blue;
    }
    if (sel & 0x20)
        out->nFrameCounter = uint32_t(slot->index);
    if (sel & 0x40)
        out->nTriggerIndex = 0;
    if (sel & 0x100) {
        out->nOffsetX = uint16_t(m_offsetX);
        out->nOffsetY = uint16_t(m_offsetY);
        out->nChunkWidth = out->nWidth;
        out->nChunkHeight = out->nHeight;
    }
    if (m_chunks || m_device->isThermal()) {
        // Comes after the frame number and time are set, because buildChunks reads both from out.
        buildChunks(*slot, *out, data);
        out->nChunkNum = uint32_t(slot->chunks.size());
        out->pChunkList = slot->chunks.empty() ? nullptr : slot->chunks.data();
    }
    bytesReceived += slot->length;
    ++framesReceived;
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        // The data address is the key by which freeImage finds the frame again, so the caller must
        // keep pBufAddr as it is.
        m_held.emplace_back(data, Held { buffer, stream });
    }
    return VESK_OK;
}

// Gives back one lent frame. An address not in m_held is refused, which covers a frame freed twice
// as long as its buffer has not been lent out again.
int SimHandle::freeImage(VESK_CC_FRAME_OUT* out)
{
    Held held {};
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        auto it = std::find_if(m_held.begin(), m_held.end(),
            [&](const std::pair<const uint8_t*, Held>& e) { return e.first == out->pBufAddr; });
        if (it == m_held.end())
            return VESK_ST_BAD_PARAMETER;
        held = it->second;
        m_held.erase(it);
        // Compared and pushed under one lock, so a stop cannot take the stream away in between.
        // m_stream has its own reference at this point, so the drop below is not the last.
        if (held.stream == m_stream) {
            pushBuffer(held.stream, held.buffer);
            dropStream(held.stream);
            return VESK_OK;
        }
    }
    // The stream has ended since: the buffer is ours to drop.
    g_object_unref(held.buffer);
    dropStream(held.stream);
    return VESK_OK;
}
