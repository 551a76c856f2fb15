#pragma once

#include <grabwire/Grabwire.h>

#include <VeskCameraSim.h>

#include <string>

// Virtual devices of the stand-in's default configuration that the tests use.
namespace SimCamera {
extern const char* const kGigeSerial; // GigE camera with a dictionary
extern const char* const kUsbSerial;
extern const char* const kCameraLinkSerial;
extern const char* const kCxpSerial; // GenTL device whose transport layer is "CXP"

// The producer file of the virtual GenTL producer.
std::string producerPath();

// Fresh configuration: every device back, no faults, counters at 0.
void reset();

// The device record of a device found by enumeration (type 16: through the
// GenTL producer); false when it is not there.
bool findDevice(unsigned type, const char* serial, _LUMO_DEVICE_INFO_EX_* out);

// A camera opened exclusively (Init + Connect).
bool open(Grabwire& camera, unsigned type, const char* serial);
} // namespace SimCamera
