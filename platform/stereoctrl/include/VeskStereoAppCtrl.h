/*
 * VeskStereoAppCtrl: control library of the stereo (3D) cameras (C).
 *
 * The same node, memory, file, grabbing, GVCP and XML services as the
 * camera SDK, on a stereo-camera handle: each VESK_STA_* function is its
 * VESK_CC_*, VESK_GIGE_* or VESK_XML_* counterpart with the same
 * arguments, records and status codes (VeskCameraControl.h), served on the
 * camera SDK handle the stereo handle stands on. A value that is no open
 * stereo handle gives VESK_ST_BAD_HANDLE and is never dereferenced.
 *
 * Opening a stereo camera is not part of this interface (see
 * VeskStereoSim.h).
 */
#ifndef VESK_STEREO_APP_CTRL_H
#define VESK_STEREO_APP_CTRL_H

#include "VeskCameraControl.h"

#if defined(VESKSTA_BUILDING)
#define VESKSTA_API __attribute__((visibility("default")))
#else
#define VESKSTA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* VESK_STA_GetDeviceInfo writes the first VESK_STA_DEVICE_INFO_BYTES of a
 * VESK_CC_DEVICE_INFO (everything up to the end of the USB3 part), so that
 * a caller may hand in a record of that size. */
#define VESK_STA_DEVICE_INFO_BYTES 572u

VESKSTA_API int VESK_STA_GetIntValue(void* handle, const char* strKey, VESKCC_INTVALUE_EX* pstIntValue);
VESKSTA_API int VESK_STA_SetIntValue(void* handle, const char* strKey, int64_t nValue);
VESKSTA_API int VESK_STA_GetFloatValue(void* handle, const char* strKey, VESKCC_FLOATVALUE* pstFloatValue);
VESKSTA_API int VESK_STA_SetFloatValue(void* handle, const char* strKey, float fValue);
VESKSTA_API int VESK_STA_GetEnumValue(void* handle, const char* strKey, VESKCC_ENUMVALUE* pstEnumValue);
VESKSTA_API int VESK_STA_SetEnumValue(void* handle, const char* strKey, unsigned int nValue);
VESKSTA_API int VESK_STA_GetBoolValue(void* handle, const char* strKey, bool* pbValue);
VESKSTA_API int VESK_STA_SetBoolValue(void* handle, const char* strKey, bool bValue);
VESKSTA_API int VESK_STA_SetCommandValue(void* handle, const char* strKey);
VESKSTA_API int VESK_STA_ReadAddressMem(void* handle, void* pBuffer, int64_t nAddress, int64_t nLength);
VESKSTA_API int VESK_STA_WriteAddressMem(void* handle, const void* pBuffer, int64_t nAddress, int64_t nLength);
VESKSTA_API int VESK_STA_FileAccessRead(void* handle, VESK_CC_FILE_ACCESS* pstFileAccess);
VESKSTA_API int VESK_STA_FileAccessWrite(void* handle, VESK_CC_FILE_ACCESS* pstFileAccess);
VESKSTA_API int VESK_STA_Start(void* handle);
VESKSTA_API int VESK_STA_Stop(void* handle);
VESKSTA_API int VESK_STA_SetGvcpTimeout(void* handle, unsigned int nMillisec);
VESKSTA_API int VESK_STA_GetGvcpTimeout(void* handle, unsigned int* pnMillisec);
VESKSTA_API int VESK_STA_GetDeviceInfo(void* handle, VESK_CC_DEVICE_INFO* pstDevInfo);
VESKSTA_API int VESK_STA_XML_GetNodeAccessMode(void* handle, const char* strName, VESK_XML_AccessMode* penAccessMode);
VESKSTA_API int VESK_STA_GetCameraXML(
    void* handle, unsigned char* pData, unsigned int nDataSize, unsigned int* pnDataLen);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* VESK_STEREO_APP_CTRL_H */
