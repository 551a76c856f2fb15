#pragma once

#include <QCameraBasicTask.h>
#include <QCameraTask.h>

#include "SimCamera.h"

#include <grabwire/Grabwire.h>

#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Virtual cameras of the camera SDK stand-in, reached through the real
// wrapper, for the camera-task tests.
namespace CameraTaskFixture {

using SimCamera::findDevice;
using SimCamera::producerPath;

// Fresh default configuration: every device back, no faults, counters at 0.
inline void resetSdk()
{
    SimCamera::reset();
}

// The first interface of the virtual producer.
bool findInterface(_LUMO_GENTL_IF_INFO_* out);

// A basic task for the device (not connected yet).
std::unique_ptr<QCameraBasicTask> makeTask(long id, unsigned type, const char* serial);

// The device added to the program's task registry under id and connected, as
// the operation worker does; false when it is missing or does not connect.
bool connectRegistered(long id, unsigned type, const char* serial);

// A window handle for the recording render engine.
void* const kWindow = reinterpret_cast<void*>(0x5151);

// A frame made by a test, for QCameraTask::ProcessFrameRecord: description,
// watermark and pixels (all 0x40) owned by the object.
struct MadeFrame {
    MadeFrame(VeskGvspPixelType type, unsigned w, unsigned h, unsigned length)
        : pixels(length, 0x40)
    {
        info.nWidth = w;
        info.nHeight = h;
        info.nPixelType = uint64_t(type);
        info.nFrameNum = 1;
        info.nFrameLen = length;
        info.pImageBuf = pixels.data();
        chunks[0].pChunkData = reinterpret_cast<unsigned char*>(&info);
        chunks[0].nChunkType = LUMO_CHUNK_FRAME_INFO;
        chunks[0].nChunkLen = sizeof info;
        chunks[1].pChunkData = reinterpret_cast<unsigned char*>(&watermark);
        chunks[1].nChunkType = LUMO_CHUNK_WATERMARK_INFO;
        chunks[1].nChunkLen = sizeof watermark;
        record.nChunkCount = 2;
        record.pChunkList = chunks;
    }
    std::vector<unsigned char> pixels;
    _LUMO_FRAME_INFO_ info {};
    _LUMO_WATERMARK_INFO_ watermark {};
    _LUMO_CHUNK_DATA_CONTENT_ chunks[2] {};
    _LUMO_DATA_INFO_ record {};
};

} // namespace CameraTaskFixture
