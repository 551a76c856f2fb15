#pragma once

#include <grabwire/GrabwireTypes.h>

class QApplication;

// What the camera-task benchmarks share: a temporary data root and the
// offscreen platform unless the caller chose others (set before main), one
// application object, the virtual GigE cameras and a view that fits frames.
namespace BenchCamera {

QApplication* application();

// The record of a virtual GigE camera; false when it is not there.
bool findDevice(const char* serial, _LUMO_DEVICE_INFO_EX_* out);

// Frame-size callback of a camera task: the whole frame into the whole view.
void fitView(int width, int height, void* task);

} // namespace BenchCamera
