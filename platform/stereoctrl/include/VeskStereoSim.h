/*
 * VeskStereoSim: test control of the stereo-camera library. Not part of its
 * interface. A stereo camera is a virtual device of the camera SDK stand-in
 * (a 3D camera of devices/scene3d.ini, or any other) opened by serial.
 */
#ifndef VESK_STEREO_SIM_H
#define VESK_STEREO_SIM_H

#if defined(VESKSTA_BUILDING)
#define VESKSTASIM_API __attribute__((visibility("default")))
#else
#define VESKSTASIM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Opens the device with control access; *handle gets the stereo handle.
 * An SDK status when no device has the serial or it cannot be opened. */
VESKSTASIM_API int VeskStereoSim_Open(const char* serial, void** handle);
/* Closes the device; the handle is refused from then on. */
VESKSTASIM_API int VeskStereoSim_Close(void* handle);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* VESK_STEREO_SIM_H */
