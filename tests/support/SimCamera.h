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

// Writes the virtual producer's description into folder under name (the
// folder is made when missing), with the file names it refers to made
// absolute, so that it loads from there as from its own folder. Returns the
// path written, empty when it could not be written.
std::string installProducer(const std::string& folder, const std::string& name);

// Fresh configuration: every device back, no faults, counters at 0.
void reset();

// The device record of a device found by enumeration (type 16: through the
// GenTL producer); false when it is not there.
bool findDevice(unsigned type, const char* serial, _LUMO_DEVICE_INFO_EX_* out);

// A camera opened exclusively (Init + Connect).
bool open(Grabwire& camera, unsigned type, const char* serial);
} // namespace SimCamera
