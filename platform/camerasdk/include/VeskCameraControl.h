/*
 * VeskCameraControl: camera control SDK (C interface).
 *
 * Every function returns a 32-bit status: 0 on success, a VESK_ST_* code
 * (0x80000000..0x800004FF) on failure. Exceptions: VESK_CC_IsDriverWorking
 * (> 0 when working), VESK_CC_IsDeviceAccessible (truth value),
 * VESK_CC_GetOptimalPacketSize (the size, negative = status) and
 * VESK_CC_GetSDKVersion (one byte per version part, most significant first).
 *
 * Layout notes (all records have the same size and offsets in 32-bit and
 * 64-bit builds: every pointer member shares an 8-byte slot with a uint64_t):
 *  - VESK_CC_DEVICE_INFO: 32-byte head, per-transport part at 32, 608 bytes.
 *  - VESK_CC_FRAME_OUT: 336 bytes.
 *  - VESK_CC_GENTL_DEV_INFO: 612 bytes; VESK_CC_GENTL_IF_INFO: 228 bytes.
 *  - Texts are NUL-terminated byte arrays; integers are host byte order;
 *    IPv4 addresses hold the first octet in the most significant byte.
 *
 * Records whose layout this SDK chooses freely are documented where they
 * are declared. The library is thread-safe: calls on one handle may come
 * from several threads (VESK_CC_GetImageBuffer may block while others run).
 */
#ifndef VESK_CAMERA_CONTROL_H
#define VESK_CAMERA_CONTROL_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(VESKCC_BUILDING)
#define VESKCC_API __attribute__((visibility("default")))
#else
#define VESKCC_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Pointer member that keeps the same 8-byte slot in every build. */
#define VESKCC_PTR(type, name)                                                                               \
    union {                                                                                                  \
        type name;                                                                                           \
        uint64_t name##_slot;                                                                                \
    }

/* ------------------------------------------------------------------ */
/* Status codes                                                         */
/* ------------------------------------------------------------------ */
#define VESK_OK 0
/* general */
#define VESK_ST_BAD_HANDLE ((int)0x80000000)
#define VESK_ST_UNSUPPORTED ((int)0x80000001)
#define VESK_ST_BUFFER_FULL ((int)0x80000002)
#define VESK_ST_CALL_ORDER ((int)0x80000003)
#define VESK_ST_BAD_PARAMETER ((int)0x80000004)
#define VESK_ST_NO_MEMORY ((int)0x80000006)
#define VESK_ST_NO_DATA ((int)0x80000007) /* also: GetImageBuffer time-out */
#define VESK_ST_PRECONDITION ((int)0x80000008)
#define VESK_ST_VERSION ((int)0x80000009)
#define VESK_ST_INPUT_BUFFER_SMALL ((int)0x8000000A)
#define VESK_ST_ABNORMAL_IMAGE ((int)0x8000000B)
#define VESK_ST_LIBRARY_LOAD ((int)0x8000000C)
#define VESK_ST_OUTPUT_BUFFER_SMALL ((int)0x8000000D)
#define VESK_ST_ENCRYPTION ((int)0x8000000E)
#define VESK_ST_UNKNOWN ((int)0x800000FF)
/* GenICam */
#define VESK_ST_GC_GENERIC ((int)0x80000100)
#define VESK_ST_GC_PARAMETER ((int)0x80000101) /* unknown node name */
#define VESK_ST_GC_RANGE ((int)0x80000102) /* value outside range/increment */
#define VESK_ST_GC_PROPERTY ((int)0x80000103) /* node of another type */
#define VESK_ST_GC_RUNTIME ((int)0x80000104)
#define VESK_ST_GC_LOGIC ((int)0x80000105)
#define VESK_ST_GC_ACCESS ((int)0x80000106) /* node not readable/writable now */
#define VESK_ST_GC_TIMEOUT ((int)0x80000107)
#define VESK_ST_GC_CONVERSION ((int)0x80000108)
#define VESK_ST_GC_UNKNOWN ((int)0x800001FF)
/* GigE */
#define VESK_ST_GIGE_COMMAND ((int)0x80000200)
#define VESK_ST_GIGE_ADDRESS ((int)0x80000201) /* memory address not served */
#define VESK_ST_GIGE_WRITE ((int)0x80000202)
#define VESK_ST_GIGE_ACCESS ((int)0x80000203) /* device held by another host */
#define VESK_ST_GIGE_BUSY ((int)0x80000204)
#define VESK_ST_GIGE_PACKET ((int)0x80000205)
#define VESK_ST_GIGE_NETWORK ((int)0x80000206) /* device unreachable/unplugged */
#define VESK_ST_GIGE_IP_CONFLICT ((int)0x80000221)
/* USB */
#define VESK_ST_USB_READ ((int)0x80000300)
#define VESK_ST_USB_WRITE ((int)0x80000301)
#define VESK_ST_USB_DEVICE ((int)0x80000302)
#define VESK_ST_USB_GENICAM ((int)0x80000303)
#define VESK_ST_USB_BANDWIDTH ((int)0x80000304)
#define VESK_ST_USB_DRIVER ((int)0x80000305)
#define VESK_ST_USB_UNKNOWN ((int)0x800003FF)
/* upgrade */
#define VESK_ST_UPG_FIRMWARE_MISMATCH ((int)0x80000400)
#define VESK_ST_UPG_LANGUAGE_MISMATCH ((int)0x80000401)
#define VESK_ST_UPG_BUSY ((int)0x80000402)
#define VESK_ST_UPG_CAMERA_INTERNAL ((int)0x80000403)
#define VESK_ST_UPG_UNKNOWN ((int)0x800004FF)

/* ------------------------------------------------------------------ */
/* Transport types (VESK_CC_EnumDevices, device record byte 12)         */
/* ------------------------------------------------------------------ */
#define VESK_TL_UNKNOWN 0x00000000 /* EnumDevices: every transport */
#define VESK_TL_GIGE 0x00000001
#define VESK_TL_1394 0x00000002
#define VESK_TL_USB3 0x00000004
#define VESK_TL_CAMERALINK 0x00000008

/* Access modes of VESK_CC_OpenDevice / VESK_CC_IsDeviceAccessible. */
#define VESK_ACCESS_EXCLUSIVE 1
#define VESK_ACCESS_EXCLUSIVE_WITH_SWITCH 2
#define VESK_ACCESS_CONTROL 3
#define VESK_ACCESS_CONTROL_WITH_SWITCH 4
#define VESK_ACCESS_CONTROL_SWITCH_ENABLE 5
#define VESK_ACCESS_CONTROL_SWITCH_ENABLE_WITH_KEY 6
#define VESK_ACCESS_MONITOR 7 /* data receiver: no control, stream only */

/* IP configuration (VESK_GIGE_SetIpConfig; current configuration word). */
#define VESK_IP_CFG_LLA 0x04000000u
#define VESK_IP_CFG_STATIC 0x05000000u
#define VESK_IP_CFG_DHCP 0x06000000u

/* GigE discovery mode (VESK_GIGE_SetDiscoveryMode). */
#define VESK_DISCOVERY_UNICAST 0
#define VESK_DISCOVERY_BROADCAST 1

/* Camera Link baud rates: single bits; GetSupportBauderates gives their OR. */
#define VESK_CAML_BAUD_9600 0x00000001u
#define VESK_CAML_BAUD_19200 0x00000002u
#define VESK_CAML_BAUD_38400 0x00000004u
#define VESK_CAML_BAUD_57600 0x00000008u
#define VESK_CAML_BAUD_115200 0x00000010u
#define VESK_CAML_BAUD_230400 0x00000020u
#define VESK_CAML_BAUD_460800 0x00000040u
#define VESK_CAML_BAUD_921600 0x00000080u

/* Exception callback message types. */
#define VESK_EXCEPTION_DEV_DISCONNECT 0x00008001u
#define VESK_EXCEPTION_DEV_RECONNECT 0x00008002u

/* GenTL interface extra-information commands. */
#define VESK_GENTL_IF_INFO_MODEL 1
#define VESK_GENTL_IF_INFO_SERIAL 2
#define VESK_GENTL_IF_INFO_VERSION 3
#define VESK_GENTL_IF_INFO_MANUFACTURER 4
#define VESK_GENTL_IF_INFO_USER_NAME 5

/* ------------------------------------------------------------------ */
/* Pixel types (GenICam PFNC codes; JPEG stream; HB = bit 31 set)       */
/* ------------------------------------------------------------------ */
#define VESK_PIXEL_Mono8 0x01080001u
#define VESK_PIXEL_Mono10 0x01100003u
#define VESK_PIXEL_Mono10_Packed 0x010C0004u
#define VESK_PIXEL_Mono12 0x01100005u
#define VESK_PIXEL_Mono12_Packed 0x010C0006u
#define VESK_PIXEL_Mono16 0x01100007u
#define VESK_PIXEL_BayerGR8 0x01080008u
#define VESK_PIXEL_BayerRG8 0x01080009u
#define VESK_PIXEL_BayerGB8 0x0108000Au
#define VESK_PIXEL_BayerBG8 0x0108000Bu
#define VESK_PIXEL_BayerRBGG8 0x01080046u
#define VESK_PIXEL_BayerGR10 0x0110000Cu
#define VESK_PIXEL_BayerRG10 0x0110000Du
#define VESK_PIXEL_BayerGB10 0x0110000Eu
#define VESK_PIXEL_BayerBG10 0x0110000Fu
#define VESK_PIXEL_BayerGR12 0x01100010u
#define VESK_PIXEL_BayerRG12 0x01100011u
#define VESK_PIXEL_BayerGB12 0x01100012u
#define VESK_PIXEL_BayerBG12 0x01100013u
#define VESK_PIXEL_BayerGR10_Packed 0x010C0026u
#define VESK_PIXEL_BayerRG10_Packed 0x010C0027u
#define VESK_PIXEL_BayerGB10_Packed 0x010C0028u
#define VESK_PIXEL_BayerBG10_Packed 0x010C0029u
#define VESK_PIXEL_BayerGR12_Packed 0x010C002Au
#define VESK_PIXEL_BayerRG12_Packed 0x010C002Bu
#define VESK_PIXEL_BayerGB12_Packed 0x010C002Cu
#define VESK_PIXEL_BayerBG12_Packed 0x010C002Du
#define VESK_PIXEL_BayerGR16 0x0110002Eu
#define VESK_PIXEL_BayerRG16 0x0110002Fu
#define VESK_PIXEL_BayerGB16 0x01100030u
#define VESK_PIXEL_BayerBG16 0x01100031u
#define VESK_PIXEL_RGB8_Packed 0x02180014u
#define VESK_PIXEL_BGR8_Packed 0x02180015u
#define VESK_PIXEL_RGBA8_Packed 0x02200016u
#define VESK_PIXEL_BGRA8_Packed 0x02200017u
#define VESK_PIXEL_YUV422_Packed 0x0210001Fu /* UYVY */
#define VESK_PIXEL_YUV422_YUYV_Packed 0x02100032u /* YUYV */
#define VESK_PIXEL_JPEG 0x80180001u
#define VESK_PIXEL_HB_FLAG 0x80000000u /* HB-compressed: PFNC code | flag */
/* 3D cameras. Depth images (one sample per pixel, micrometres): Mono12
 * (in 16 bits), Mono16 and Coord3D_C16 (invalid: -32768), C32 (signed,
 * invalid: INT32_MIN). Profiles (width = points per line, height = lines;
 * A, B, C = x, y, z in micrometres): Coord3D_ABC16 (3 x s16, invalid: all
 * -32768), Coord3D_ABC32f (3 x float, invalid: x = z = 0),
 * Coord3D_ABC32f_Planar (3 x big-endian 16.16 fixed point words, invalid:
 * all 0xFFFFFFFF) and ABC32 (3 x s32, invalid: 0, 0, 0). C32 and ABC32 are
 * the maker's codes: their top bit is set, yet they are raw, not HB. */
#define VESK_PIXEL_Coord3D_C16 0x011000B8u
#define VESK_PIXEL_C32 0x81203006u
#define VESK_PIXEL_Coord3D_ABC16 0x023000B9u
#define VESK_PIXEL_Coord3D_ABC32f 0x026000C0u
#define VESK_PIXEL_Coord3D_ABC32f_Planar 0x026000C1u
#define VESK_PIXEL_ABC32 0x82603001u
/* Bits per pixel of a PFNC code (not for JPEG or HB). */
#define VESK_PIXEL_BITS(type) ((((uint32_t)(type)) >> 16) & 0xFFu)

/* ------------------------------------------------------------------ */
/* Device records                                                       */
/* ------------------------------------------------------------------ */

/* GigE part, at byte 32 of the device record. */
typedef struct _VESK_CC_GIGE_INFO_ {
    uint32_t nIpConfigOptions; /* 32: supported IP configurations (VESK_IP_CFG_* bits) */
    uint32_t nIpConfigCurrent; /* 36: current IP configuration (VESK_IP_CFG_*) */
    uint32_t nIpAddress; /* 40 */
    uint32_t nSubnetMask; /* 44 */
    uint32_t nGateway; /* 48 */
    char chManufacturer[32]; /* 52 */
    char chModelName[32]; /* 84 */
    char chDeviceVersion[32]; /* 116 */
    char chManufacturerInfo[48]; /* 148 */
    char chSerialNumber[16]; /* 196 */
    char chUserDefinedName[16]; /* 212 */
    uint32_t nHostInterfaceIp; /* 228: host network interface that reaches the camera */
    uint32_t nOccupyingHostIp; /* 232: host holding the camera (0 = free) */
    uint32_t nMulticastIp; /* 236: multicast group when streaming multicast */
    uint32_t nMulticastPort; /* 240 */
    uint32_t nVirtualFlags; /* 244: 1 = virtual device */
} VESK_CC_GIGE_INFO;

/* USB3 part, at byte 32 of the device record. */
typedef struct _VESK_CC_USB3_INFO_ {
    uint8_t nCtrlInEndpoint; /* 32 */
    uint8_t nCtrlOutEndpoint; /* 33 */
    uint8_t nStreamEndpoint; /* 34 */
    uint8_t nEventEndpoint; /* 35 */
    uint16_t nVendorId; /* 36 */
    uint16_t nProductId; /* 38 */
    uint32_t nDeviceNumber; /* 40 */
    char chDeviceGUID[64]; /* 44 */
    char chFamilyName[64]; /* 108 */
    char chModelName[64]; /* 172 */
    char chVendorName[64]; /* 236 */
    char chDeviceVersion[64]; /* 300 */
    char chManufacturer[64]; /* 364 */
    char chSerialNumber[64]; /* 428 */
    char chUserDefinedName[64]; /* 492 */
    uint32_t nBcdUSB; /* 556 */
    uint32_t nDeviceAddress; /* 560 */
    uint32_t nOccupied; /* 564: 1 when opened by someone */
    uint32_t nVirtualFlags; /* 568: 1 = virtual device */
} VESK_CC_USB3_INFO;

/* Camera Link part, at byte 32 of the device record. */
typedef struct _VESK_CC_CAMERALINK_INFO_ {
    char chPortId[64]; /* 32 */
    char chModelName[64]; /* 96 */
    char chFamilyName[64]; /* 160 */
    char chDeviceVersion[64]; /* 224 */
    char chManufacturer[64]; /* 288 */
    char chSerialNumber[64]; /* 352 */
} VESK_CC_CAMERALINK_INFO;

/* Device record, 608 bytes. */
typedef struct _VESK_CC_DEVICE_INFO_ {
    uint16_t nMajorVersion; /* 0: record version, 1 */
    uint16_t nMinorVersion; /* 2 */
    uint32_t nMacHigh; /* 4: low 16 bits used */
    uint32_t nMacLow; /* 8 */
    uint32_t nTLayerType; /* 12: VESK_TL_* */
    uint32_t nReserved0[4]; /* 16 */
    union {
        VESK_CC_GIGE_INFO stGigEInfo;
        VESK_CC_USB3_INFO stUsb3Info;
        VESK_CC_CAMERALINK_INFO stCamLInfo;
        uint32_t nReserved[144];
    } SpecialInfo; /* 32 */
} VESK_CC_DEVICE_INFO;

#define VESK_MAX_DEVICE_NUM 256

typedef struct _VESK_CC_DEVICE_INFO_LIST_ {
    uint32_t nDeviceNum;
    VESK_CC_DEVICE_INFO* pDeviceInfo[VESK_MAX_DEVICE_NUM];
} VESK_CC_DEVICE_INFO_LIST;

/* GenTL interface record, 228 bytes. */
typedef struct _VESK_CC_GENTL_IF_INFO_ {
    char chInterfaceID[64]; /* 0 */
    char chTLType[64]; /* 64: interface transport type, e.g. "CXP" */
    char chDisplayName[64]; /* 128 */
    uint32_t nCtiIndex; /* 192: index of the producer file */
    uint32_t nReserved[8]; /* 196 */
} VESK_CC_GENTL_IF_INFO;

typedef struct _VESK_CC_GENTL_IF_INFO_LIST_ {
    uint32_t nInterfaceNum;
    VESK_CC_GENTL_IF_INFO* pIFInfo[VESK_MAX_DEVICE_NUM];
} VESK_CC_GENTL_IF_INFO_LIST;

/* GenTL device record, 612 bytes. */
typedef struct _VESK_CC_GENTL_DEV_INFO_ {
    char chInterfaceID[64]; /* 0 */
    char chDeviceID[64]; /* 64 */
    char chVendorName[64]; /* 128 */
    char chModelName[64]; /* 192 */
    char chTLType[64]; /* 256: "CXP" marks a CoaXPress device */
    char chDisplayName[64]; /* 320 */
    char chUserDefinedName[64]; /* 384 */
    char chSerialNumber[64]; /* 448 */
    char chDeviceVersion[64]; /* 512 */
    uint32_t nCtiIndex; /* 576 */
    uint32_t nReserved[8]; /* 580 */
} VESK_CC_GENTL_DEV_INFO;

typedef struct _VESK_CC_GENTL_DEV_INFO_LIST_ {
    uint32_t nDeviceNum;
    VESK_CC_GENTL_DEV_INFO* pDeviceInfo[VESK_MAX_DEVICE_NUM];
} VESK_CC_GENTL_DEV_INFO_LIST;

/* ------------------------------------------------------------------ */
/* Frames                                                               */
/* ------------------------------------------------------------------ */

/* Chunk ids of the frame chunk list (when ChunkModeActive is on; the
 * thermal chunks come with every frame of a thermal camera). */
#define VESK_CHUNK_FRAME_COUNTER 0xA5A50001u /* u32 */
#define VESK_CHUNK_TIMESTAMP 0xA5A50002u /* u64 device ticks */
#define VESK_CHUNK_EXPOSURE 0xA5A50003u /* float, us */
#define VESK_CHUNK_GAIN 0xA5A50004u /* float, dB */
#define VESK_CHUNK_THERMAL_OUTCOME 0x510002u /* 6616 bytes: 16-byte head + 22 x 300-byte regions */
#define VESK_CHUNK_THERMAL_ALARM 0x510003u /* 5584 bytes: 22 x 248-byte alarms + 128 */
#define VESK_CHUNK_THERMAL_GRAY 0x510004u /* width x height bytes */
#define VESK_CHUNK_THERMAL_TEMP 0x510005u /* width x height floats, degrees Celsius */
#define VESK_CHUNK_THERMAL_FULL 0x510006u /* 12 bytes: u32 max, min, average (tenths of a degree) */
#define VESK_CHUNK_THERMAL_OSD 0x510007u /* 536 bytes: u32 enabled, u32 mode, 22 x 24-byte entries */

/* One chunk of a frame (frame-out record, nChunkNum/pChunkList). */
typedef struct _VESK_CC_CHUNK_CONTENT_ {
    VESKCC_PTR(unsigned char*, pChunkData); /* 0: valid until the frame is freed */
    uint32_t nChunkID; /* 8 */
    uint32_t nChunkLen; /* 12: bytes */
    uint32_t nReserved[8]; /* 16 */
} VESK_CC_CHUNK_CONTENT; /* 48 bytes */

/*
 * Frame-out record, 336 bytes, filled by VESK_CC_GetImageBuffer.
 * Watermark words 52..100: gain and exposure are IEEE floats, the rest
 * unsigned; nExtendWidth/nExtendHeight are both non-zero for frames wider
 * or higher than 65535 (they are always filled here).
 */
typedef struct _VESK_CC_FRAME_OUT_ {
    VESKCC_PTR(unsigned char*, pBufAddr); /* 0: image data, SDK-owned */
    uint16_t nWidth; /* 8 */
    uint16_t nHeight; /* 10 */
    uint32_t nReserved0; /* 12 */
    uint64_t enPixelType; /* 16 */
    uint32_t nFrameNum; /* 24: 1 for the first frame after StartGrabbing */
    uint32_t nDevTimeStampHigh; /* 28: device ticks (1 GHz) */
    uint32_t nDevTimeStampLow; /* 32 */
    uint32_t nReserved1; /* 36 */
    uint64_t nHostTimeStamp; /* 40: ms since the epoch */
    uint32_t nFrameLen; /* 48: bytes of image data */
    /* watermark (embedded frame information) */
    uint32_t nSecondCount; /* 52 */
    uint32_t nCycleCount; /* 56 */
    uint32_t nCycleOffset; /* 60 */
    float fGain; /* 64 */
    float fExposureTime; /* 68 */
    uint32_t nAverageBrightness; /* 72 */
    uint32_t nRed; /* 76 */
    uint32_t nGreen; /* 80 */
    uint32_t nBlue; /* 84 */
    uint32_t nFrameCounter; /* 88 */
    uint32_t nTriggerIndex; /* 92 */
    uint32_t nInput; /* 96 */
    uint32_t nOutput; /* 100 */
    uint16_t nOffsetX; /* 104 */
    uint16_t nOffsetY; /* 106 */
    uint16_t nChunkWidth; /* 108 */
    uint16_t nChunkHeight; /* 110 */
    uint32_t nLostPacket; /* 112 */
    uint32_t nChunkNum; /* 116: entries in pChunkList */
    VESKCC_PTR(VESK_CC_CHUNK_CONTENT*, pChunkList); /* 120 */
    uint32_t nExtendWidth; /* 128 */
    uint32_t nExtendHeight; /* 132 */
    uint32_t nReserved2[50]; /* 136 */
} VESK_CC_FRAME_OUT;

/* ------------------------------------------------------------------ */
/* Node values                                                          */
/* ------------------------------------------------------------------ */
typedef struct _VESKCC_INTVALUE_EX_T {
    int64_t nCurValue;
    int64_t nMax;
    int64_t nMin;
    int64_t nInc;
    uint32_t nReserved[16];
} VESKCC_INTVALUE_EX;

typedef struct _VESKCC_FLOATVALUE_T {
    float fCurValue;
    float fMax;
    float fMin;
    float fInc; /* 0 when the node has no increment */
    uint32_t nReserved[4];
} VESKCC_FLOATVALUE;

#define VESK_MAX_ENUM_ENTRIES 64
typedef struct _VESKCC_ENUMVALUE_T {
    uint32_t nCurValue;
    uint32_t nSupportedNum; /* available entries, at most 64 */
    uint32_t nSupportValue[VESK_MAX_ENUM_ENTRIES];
    uint32_t nReserved[4];
} VESKCC_ENUMVALUE;

typedef struct _VESKCC_STRINGVALUE_T {
    char chCurValue[256];
    int64_t nMaxLength;
    uint32_t nReserved[2];
} VESKCC_STRINGVALUE;

typedef enum _VESK_XML_AccessMode_ {
    VESK_AM_NI = 0, /* not implemented */
    VESK_AM_NA = 1, /* not available now */
    VESK_AM_WO = 2, /* write-only */
    VESK_AM_RO = 3, /* read-only */
    VESK_AM_RW = 4, /* read-write */
    VESK_AM_Undefined = 5,
    VESK_AM_CycleDetect = 6
} VESK_XML_AccessMode;

/* VESK_CC_GetBoardDeviceType */
typedef struct _VESK_CC_BOARD_TYPE_T {
    uint32_t nCurValue;
    uint32_t nMax;
    uint32_t nMin;
    uint32_t nInc;
} VESK_CC_BOARD_TYPE;

/* ------------------------------------------------------------------ */
/* File access, transport, statistics                                   */
/* ------------------------------------------------------------------ */
/* Device files are the FileSelector entries of the device. */
typedef struct _VESK_CC_FILE_ACCESS_T {
    VESKCC_PTR(const char*, pUserFileName); /* local file (8-bit path) */
    VESKCC_PTR(const char*, pDevFileName); /* FileSelector entry name */
    uint32_t nReserved[32];
} VESK_CC_FILE_ACCESS;

typedef struct _VESK_CC_FILE_ACCESS_PROGRESS_T {
    int64_t nCompleted;
    int64_t nTotal;
    uint32_t nReserved[8];
} VESK_CC_FILE_ACCESS_PROGRESS;

#define VESK_TRANSTYPE_UNICAST 0x0
#define VESK_TRANSTYPE_MULTICAST 0x1
#define VESK_TRANSTYPE_MULTICAST_NO_RECEIVE 0x10001
typedef struct _VESK_TRANSMISSION_TYPE_T {
    uint32_t enTransmissionType;
    uint32_t nDestIp; /* multicast group */
    uint16_t nDestPort;
    uint16_t nReserved0;
    uint32_t nReserved[32];
} VESK_TRANSMISSION_TYPE;

/*
 * Statistics query. nType 1 network (nInfoSize >= 40):
 *   0 i64 bytes received, 8 i64 packets lost, 16 u32 frames lost,
 *   20 u32 frames received, 24 i64 packets asked to resend, 32 i64 resent.
 * nType 2 USB (nInfoSize >= 24):
 *   0 i64 bytes received, 8 u32 frames received, 12 u32 error frames,
 *   16 i64 reserved.
 */
#define VESK_MATCH_TYPE_NET_DETECT 1
#define VESK_MATCH_TYPE_USB_DETECT 2
typedef struct _VESK_ALL_MATCH_INFO_ {
    uint32_t nType;
    uint32_t nReserved0;
    VESKCC_PTR(void*, pInfo);
    uint32_t nInfoSize;
    uint32_t nReserved[7];
} VESK_ALL_MATCH_INFO;

/* ------------------------------------------------------------------ */
/* HB decoding                                                          */
/* ------------------------------------------------------------------ */
/* Embedded frame information; same order as the frame-out watermark. */
typedef struct _VESK_CC_FRAME_SPEC_INFO_ {
    uint32_t nSecondCount;
    uint32_t nCycleCount;
    uint32_t nCycleOffset;
    float fGain;
    float fExposureTime;
    uint32_t nAverageBrightness;
    uint32_t nRed;
    uint32_t nGreen;
    uint32_t nBlue;
    uint32_t nFrameCounter;
    uint32_t nTriggerIndex;
    uint32_t nInput;
    uint32_t nOutput;
    uint16_t nOffsetX;
    uint16_t nOffsetY;
    uint16_t nFrameWidth;
    uint16_t nFrameHeight;
    uint32_t nReserved[16];
} VESK_CC_FRAME_SPEC_INFO;

/*
 * In: pSrcBuf/nSrcLen (an HB frame as delivered), pDstBuf/nDstBufSize.
 * Out: nWidth, nHeight, nDstBufLen (decoded bytes; on
 * VESK_ST_OUTPUT_BUFFER_SMALL the bytes needed), enDstPixelType (the type
 * without the HB flag), stFrameSpecInfo.
 */
typedef struct _VESK_CC_HB_DECODE_PARAM_T_ {
    VESKCC_PTR(unsigned char*, pSrcBuf);
    uint32_t nSrcLen;
    uint32_t nReserved0;
    VESKCC_PTR(unsigned char*, pDstBuf);
    uint32_t nDstBufSize;
    uint32_t nWidth;
    uint32_t nHeight;
    uint32_t nDstBufLen;
    uint64_t enDstPixelType;
    VESK_CC_FRAME_SPEC_INFO stFrameSpecInfo;
    uint32_t nReserved[8];
} VESK_CC_HB_DECODE_PARAM;

/* ------------------------------------------------------------------ */
/* Events and action commands                                           */
/* ------------------------------------------------------------------ */
typedef struct _VESK_EVENT_OUT_INFO_ {
    char EventName[128]; /* 0 */
    uint16_t nEventID; /* 128 */
    uint16_t nStreamChannel; /* 130 */
    uint32_t nBlockIdHigh; /* 132 */
    uint32_t nBlockIdLow; /* 136 */
    uint32_t nTimestampHigh; /* 140 */
    uint32_t nTimestampLow; /* 144 */
    uint32_t nEventDataSize; /* 148 */
    VESKCC_PTR(void*, pEventData); /* 152: valid during the callback */
    uint32_t nReserved[16]; /* 160 */
} VESK_EVENT_OUT_INFO;

typedef struct _VESK_ACTION_CMD_INFO_T {
    uint32_t nDeviceKey;
    uint32_t nGroupKey;
    uint32_t nGroupMask;
    uint32_t bActionTimeEnable;
    int64_t nActionTime;
    VESKCC_PTR(const char*, pBroadcastAddress); /* "255.255.255.255" or a directed broadcast */
    uint32_t nTimeOut; /* ms to wait for acknowledgements; 0 = none wanted */
    uint32_t bSpecialNetEnable; /* 1: send through the interface below */
    VESKCC_PTR(const char*, pSpecialNetAddress);
    uint32_t nReserved[16];
} VESK_ACTION_CMD_INFO;

#define VESK_MAX_ACTION_RESULTS 128
typedef struct _VESK_ACTION_CMD_RESULT_T {
    char strDeviceAddress[16]; /* dotted IPv4 text */
    int nStatus; /* 0 = acknowledged */
    uint32_t nReserved[4];
} VESK_ACTION_CMD_RESULT;

typedef struct _VESK_ACTION_CMD_RESULT_LIST_T {
    uint32_t nNumResults;
    VESK_ACTION_CMD_RESULT stResults[VESK_MAX_ACTION_RESULTS];
} VESK_ACTION_CMD_RESULT_LIST;

/*
 * VESK_CC_SaveImage: encodes pixels described by the record into an image
 * file in the caller's buffer, with no device handle. 56 bytes, pointers in
 * 8-byte slots. Image type 1 (VESK_IMAGE_TYPE_PNM): a binary PGM for Mono8,
 * a binary PPM for RGB8 and BGR8 (BGR8 reordered to RGB), with no row
 * padding, so that the file is the pixels plus a header of at most 32 bytes.
 * The encoder reads width x height x bytes per pixel from pSrcData and
 * refuses a nSrcDataLen below that (VESK_ST_INPUT_BUFFER_SMALL); a zero size
 * is VESK_ST_BAD_PARAMETER, other pixel or image types VESK_ST_UNSUPPORTED.
 * When nBufferSize is too small it returns VESK_ST_OUTPUT_BUFFER_SMALL with
 * the size needed in nImageLen.
 */
#define VESK_IMAGE_TYPE_PNM 1u
typedef struct _VESK_CC_SAVE_IMAGE_PARAM_EX_T {
    VESKCC_PTR(const unsigned char*, pSrcData); /* 0 */
    uint32_t nSrcDataLen; /* 8 */
    uint32_t nReserved0; /* 12 */
    uint64_t enPixelType; /* 16: VESK_PIXEL_Mono8, _RGB8_Packed, _BGR8_Packed */
    uint16_t nWidth; /* 24 */
    uint16_t nHeight; /* 26 */
    uint32_t nReserved1; /* 28 */
    VESKCC_PTR(unsigned char*, pImageBuffer); /* 32 */
    uint32_t nImageLen; /* 40: written: bytes of the encoded file */
    uint32_t nBufferSize; /* 44 */
    uint32_t enImageType; /* 48: VESK_IMAGE_TYPE_PNM */
    uint32_t nReserved2; /* 52 */
} VESK_CC_SAVE_IMAGE_PARAM_EX;

typedef void (*VESK_CC_EXCEPTION_CALLBACK)(unsigned int nMsgType, void* pUser);
typedef void (*VESK_CC_EVENT_CALLBACK)(VESK_EVENT_OUT_INFO* pEventInfo, void* pUser);

/* ------------------------------------------------------------------ */
/* Functions                                                            */
/* ------------------------------------------------------------------ */
/* Library, enumeration, handles */
VESKCC_API unsigned int VESK_CC_GetSDKVersion(void);
VESKCC_API int VESK_CC_IsDriverWorking(void* handle);
VESKCC_API int VESK_CC_EnumDevices(unsigned int nTLayerType, VESK_CC_DEVICE_INFO_LIST* pstDevList);
VESKCC_API int VESK_GIGE_SetDiscoveryMode(unsigned int nMode);
VESKCC_API int VESK_CC_EnumInterfacesByGenTL(VESK_CC_GENTL_IF_INFO_LIST* pstIFList, const char* pGenTLPath);
VESKCC_API int VESK_CC_EnumDevicesByGenTL(
    VESK_CC_GENTL_IF_INFO* pstIFInfo, VESK_CC_GENTL_DEV_INFO_LIST* pstDevList);
VESKCC_API int VESK_CC_UnloadGenTLLibrary(const char* pGenTLPath);
VESKCC_API bool VESK_CC_IsDeviceAccessible(VESK_CC_DEVICE_INFO* pstDevInfo, int nAccessMode);
VESKCC_API int VESK_GIGE_GetMulticastStatus(VESK_CC_DEVICE_INFO* pstDevInfo, bool* pbStatus);
VESKCC_API int VESK_CC_CreateHandle(void** handle, const VESK_CC_DEVICE_INFO* pstDevInfo);
VESKCC_API int VESK_CC_CreateHandleByGenTL(void** handle, const VESK_CC_GENTL_DEV_INFO* pstDevInfo);
VESKCC_API int VESK_CC_DestroyHandle(void* handle);
VESKCC_API int VESK_CC_GetDeviceInfo(void* handle, VESK_CC_DEVICE_INFO* pstDevInfo);
VESKCC_API int VESK_CC_OpenDevice(void* handle, unsigned int nAccessMode, unsigned short nSwitchoverKey);
VESKCC_API int VESK_CC_CloseDevice(void* handle);
VESKCC_API int VESK_CC_OpenDeviceForUpgrade(void* handle, unsigned int nAccessMode, unsigned short nKey);
VESKCC_API int VESK_GIGE_ForceIpEx(
    void* handle, unsigned int nIP, unsigned int nSubNetMask, unsigned int nDefaultGateWay);
VESKCC_API int VESK_GIGE_SetIpConfig(void* handle, unsigned int nType);

/* Nodes */
VESKCC_API int VESK_CC_SetIntValueEx(void* handle, const char* strKey, int64_t nValue);
VESKCC_API int VESK_CC_GetIntValueEx(void* handle, const char* strKey, VESKCC_INTVALUE_EX* pstIntValue);
VESKCC_API int VESK_CC_SetFloatValue(void* handle, const char* strKey, float fValue);
VESKCC_API int VESK_CC_GetFloatValue(void* handle, const char* strKey, VESKCC_FLOATVALUE* pstFloatValue);
VESKCC_API int VESK_CC_SetEnumValue(void* handle, const char* strKey, unsigned int nValue);
VESKCC_API int VESK_CC_GetEnumValue(void* handle, const char* strKey, VESKCC_ENUMVALUE* pstEnumValue);
VESKCC_API int VESK_CC_SetBoolValue(void* handle, const char* strKey, bool bValue);
VESKCC_API int VESK_CC_GetBoolValue(void* handle, const char* strKey, bool* pbValue);
VESKCC_API int VESK_CC_SetStringValue(void* handle, const char* strKey, const char* strValue);
VESKCC_API int VESK_CC_GetStringValue(void* handle, const char* strKey, VESKCC_STRINGVALUE* pstStringValue);
VESKCC_API int VESK_CC_SetCommandValue(void* handle, const char* strKey);
VESKCC_API int VESK_CC_InvalidateNodes(void* handle);
VESKCC_API int VESK_XML_GetGenICamXML(
    void* handle, unsigned char* pData, unsigned int nDataSize, unsigned int* pnDataLen);
VESKCC_API int VESK_XML_GetNodeAccessMode(
    void* handle, const char* pstrName, VESK_XML_AccessMode* pAccessMode);

/* Device memory: addresses below 0x10000 are the device's registers;
 * 70400 holds the dictionary locator, 202004/202008 the CoaXPress
 * upgrade registers (big-endian). */
VESKCC_API int VESK_CC_ReadMemory(void* handle, void* pBuffer, int64_t nAddress, int64_t nLength);
VESKCC_API int VESK_CC_WriteMemory(void* handle, const void* pBuffer, int64_t nAddress, int64_t nLength);

/* Feature files, device files */
VESKCC_API int VESK_CC_FeatureLoad(void* handle, const char* strFileName);
VESKCC_API int VESK_CC_FeatureSave(void* handle, const char* strFileName);
VESKCC_API int VESK_CC_FileAccessRead(void* handle, VESK_CC_FILE_ACCESS* pstFileAccess);
VESKCC_API int VESK_CC_FileAccessWrite(void* handle, VESK_CC_FILE_ACCESS* pstFileAccess);
VESKCC_API int VESK_CC_GetFileAccessProgress(void* handle, VESK_CC_FILE_ACCESS_PROGRESS* pstProgress);

/* Transport */
VESKCC_API int VESK_GIGE_SetTransmissionType(void* handle, VESK_TRANSMISSION_TYPE* pstTransmissionType);
VESKCC_API int VESK_USB_SetTransferSize(void* handle, unsigned int nTransferSize);
VESKCC_API int VESK_USB_GetTransferSize(void* handle, unsigned int* pnTransferSize);
VESKCC_API int VESK_USB_SetTransferWays(void* handle, unsigned int nTransferWays);
VESKCC_API int VESK_USB_GetTransferWays(void* handle, unsigned int* pnTransferWays);
VESKCC_API int VESK_GIGE_SetGvcpTimeout(void* handle, unsigned int nMillisec);
VESKCC_API int VESK_GIGE_GetGvcpTimeout(void* handle, unsigned int* pnMillisec);
VESKCC_API int VESK_GIGE_SetRetryGvcpTimes(void* handle, unsigned int nRetryGvcpTimes);
VESKCC_API int VESK_GIGE_GetRetryGvcpTimes(void* handle, unsigned int* pnRetryGvcpTimes);
VESKCC_API int VESK_GIGE_SetGvspTimeout(void* handle, unsigned int nMillisec);
VESKCC_API int VESK_GIGE_GetGvspTimeout(void* handle, unsigned int* pnMillisec);
VESKCC_API int VESK_GIGE_SetResend(
    void* handle, unsigned int bEnable, unsigned int nMaxResendPercent, unsigned int nResendTimeout);
VESKCC_API int VESK_CAML_SetDeviceBauderate(void* handle, unsigned int nBaudrate);
VESKCC_API int VESK_CAML_GetDeviceBauderate(void* handle, unsigned int* pnCurrentBaudrate);
VESKCC_API int VESK_CAML_GetSupportBauderates(void* handle, unsigned int* pnBaudrateAbility);
VESKCC_API int VESK_CC_GetAllMatchInfo(void* handle, VESK_ALL_MATCH_INFO* pstInfo);
VESKCC_API int VESK_CC_GetOptimalPacketSize(void* handle);
VESKCC_API int VESK_GIGE_IssueActionCommand(
    VESK_ACTION_CMD_INFO* pstActionCmdInfo, VESK_ACTION_CMD_RESULT_LIST* pstActionCmdResults);

/* Callbacks (a null callback unregisters; both run on an SDK thread) */
VESKCC_API int VESK_CC_RegisterExceptionCallBack(
    void* handle, VESK_CC_EXCEPTION_CALLBACK cbException, void* pUser);
VESKCC_API int VESK_CC_RegisterAllEventCallBack(void* handle, VESK_CC_EVENT_CALLBACK cbEvent, void* pUser);

/* Misc device services */
VESKCC_API int VESK_CC_HB_Decode(void* handle, VESK_CC_HB_DECODE_PARAM* pstDecodeParam);
VESKCC_API int VESK_CC_ReadDebugInfo(void* handle, int nKind, char* pBuffer, unsigned int nBufferSize);
VESKCC_API int VESK_CC_SetISPEnable(void* handle, unsigned int nEnable);
VESKCC_API int VESK_CC_GetBoardDeviceType(void* handle, VESK_CC_BOARD_TYPE* pstBoardType);
VESKCC_API int VESK_CC_LocalUpgrade(void* handle, const void* pFilePathName);
VESKCC_API int VESK_CC_GetUpgradeProcess(void* handle, unsigned int* pnProcess);

/* Image encoding (no device) */
VESKCC_API int VESK_CC_SaveImage(VESK_CC_SAVE_IMAGE_PARAM_EX* pstParam);

/* Grabbing */
VESKCC_API int VESK_CC_StartGrabbing(void* handle);
VESKCC_API int VESK_CC_StopGrabbing(void* handle);
VESKCC_API int VESK_CC_SetThrowAbnormalImage(void* handle, bool bThrow);
VESKCC_API int VESK_CC_SetImageNodeNum(void* handle, unsigned int nNum);
/* pFrameOut: a VESK_CC_FRAME_OUT (may be uninitialised). Time-out gives VESK_ST_NO_DATA. */
VESKCC_API int VESK_CC_GetImageBuffer(void* handle, void* pFrameOut, int nMsec);
VESKCC_API int VESK_CC_FreeImageBuffer(void* handle, void* pFrameOut);

/*
 * Optional functions (looked up with dlsym; a variant build of the
 * library leaves them out).
 * VESK_CC_CloseInterfaceByGenTL accepts the interface handle itself or the
 * address of a slot holding it.
 * VESK_CC_GetInterfaceExtralInfo: *pnLength is in: the buffer size, out:
 * the bytes written with the terminator; when the buffer is too small it
 * returns VESK_ST_OUTPUT_BUFFER_SMALL and *pnLength is the size needed.
 * cmd: VESK_GENTL_IF_INFO_* (1 model, 2 serial, 3 version, 4 manufacturer,
 * 5 user name).
 */
VESKCC_API int VESK_CC_EnumDevicesByGenTLEx(void* hInterface, VESK_CC_GENTL_DEV_INFO_LIST* pstDevList);
VESKCC_API int VESK_CC_OpenInterfaceByGenTL(
    void** hInterface, const VESK_CC_GENTL_IF_INFO* pstIFInfo, const char* pConfig);
VESKCC_API int VESK_CC_CloseInterfaceByGenTL(void* hInterface);
VESKCC_API int VESK_CC_GetInterfaceExtralInfo(
    const VESK_CC_GENTL_IF_INFO* pstIFInfo, int nCmd, void* pBuffer, unsigned int* pnLength);
VESKCC_API int VESK_CC_SetSecForISP(void* handle, bool bFlag, unsigned char* pData, unsigned int nLength,
    unsigned char* pOut, unsigned int nOutLength);

typedef int (*VESK_CC_EnumDevicesByGenTLEx_Fn)(void*, VESK_CC_GENTL_DEV_INFO_LIST*);
typedef int (*VESK_CC_OpenInterfaceByGenTL_Fn)(void**, const VESK_CC_GENTL_IF_INFO*, const char*);
typedef int (*VESK_CC_CloseInterfaceByGenTL_Fn)(void*);
typedef int (*VESK_CC_GetInterfaceExtralInfo_Fn)(const VESK_CC_GENTL_IF_INFO*, int, void*, unsigned int*);
typedef int (*VESK_CC_SetSecForISP_Fn)(
    void*, bool, unsigned char*, unsigned int, unsigned char*, unsigned int);

#ifdef __cplusplus
} /* extern "C" */
#endif

/* Layout checks */
#ifdef __cplusplus
#define VESKCC_STATIC_ASSERT(c, m) static_assert(c, m)
#else
#define VESKCC_STATIC_ASSERT(c, m) _Static_assert(c, m)
#endif
VESKCC_STATIC_ASSERT(sizeof(VESK_CC_DEVICE_INFO) == 608, "device record size");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_DEVICE_INFO, nMacHigh) == 4, "MAC high");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_DEVICE_INFO, nTLayerType) == 12, "transport type");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_DEVICE_INFO, SpecialInfo) == 32, "transport part");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_DEVICE_INFO, SpecialInfo.stGigEInfo.chManufacturer) == 52, "GigE text");
VESKCC_STATIC_ASSERT(
    offsetof(VESK_CC_DEVICE_INFO, SpecialInfo.stGigEInfo.chSerialNumber) == 196, "GigE serial");
VESKCC_STATIC_ASSERT(
    offsetof(VESK_CC_DEVICE_INFO, SpecialInfo.stGigEInfo.nHostInterfaceIp) == 228, "GigE host");
VESKCC_STATIC_ASSERT(
    offsetof(VESK_CC_DEVICE_INFO, SpecialInfo.stGigEInfo.nVirtualFlags) == 244, "GigE words");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_DEVICE_INFO, SpecialInfo.stUsb3Info.chDeviceGUID) == 44, "USB GUID");
VESKCC_STATIC_ASSERT(
    offsetof(VESK_CC_DEVICE_INFO, SpecialInfo.stUsb3Info.chUserDefinedName) == 492, "USB user");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_DEVICE_INFO, SpecialInfo.stUsb3Info.nBcdUSB) == 556, "USB words");
VESKCC_STATIC_ASSERT(
    offsetof(VESK_CC_DEVICE_INFO, SpecialInfo.stUsb3Info.nVirtualFlags) == 568, "USB SDK words");
VESKCC_STATIC_ASSERT(
    offsetof(VESK_CC_DEVICE_INFO, SpecialInfo.stCamLInfo.chSerialNumber) == 352, "CL serial");
VESKCC_STATIC_ASSERT(sizeof(VESK_CC_GENTL_IF_INFO) == 228, "GenTL interface record");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_GENTL_IF_INFO, nCtiIndex) == 192, "GenTL interface word");
VESKCC_STATIC_ASSERT(sizeof(VESK_CC_GENTL_DEV_INFO) == 612, "GenTL device record");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_GENTL_DEV_INFO, chTLType) == 256, "GenTL TL type");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_GENTL_DEV_INFO, nCtiIndex) == 576, "GenTL device word");
VESKCC_STATIC_ASSERT(sizeof(VESK_CC_FRAME_OUT) == 336, "frame-out record");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_FRAME_OUT, enPixelType) == 16, "pixel type");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_FRAME_OUT, nFrameNum) == 24, "frame number");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_FRAME_OUT, nHostTimeStamp) == 40, "host time stamp");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_FRAME_OUT, nFrameLen) == 48, "frame length");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_FRAME_OUT, nSecondCount) == 52, "watermark");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_FRAME_OUT, nOutput) == 100, "watermark end");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_FRAME_OUT, nOffsetX) == 104, "ROI");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_FRAME_OUT, nLostPacket) == 112, "lost packets");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_FRAME_OUT, pChunkList) == 120, "chunk list");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_FRAME_OUT, nExtendWidth) == 128, "extended width");
VESKCC_STATIC_ASSERT(sizeof(VESK_CC_CHUNK_CONTENT) == 48, "chunk entry");
VESKCC_STATIC_ASSERT(offsetof(VESKCC_STRINGVALUE, nMaxLength) == 256, "string value");
VESKCC_STATIC_ASSERT(offsetof(VESK_EVENT_OUT_INFO, nEventID) == 128, "event id");
VESKCC_STATIC_ASSERT(offsetof(VESK_EVENT_OUT_INFO, nTimestampHigh) == 140, "event time stamp");
VESKCC_STATIC_ASSERT(offsetof(VESK_EVENT_OUT_INFO, pEventData) == 152, "event data");
VESKCC_STATIC_ASSERT(sizeof(VESK_CC_FRAME_SPEC_INFO) == 124, "frame spec info");
VESKCC_STATIC_ASSERT(sizeof(VESK_CC_SAVE_IMAGE_PARAM_EX) == 56, "save-image record");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_SAVE_IMAGE_PARAM_EX, enPixelType) == 16, "save-image pixel type");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_SAVE_IMAGE_PARAM_EX, nWidth) == 24, "save-image size");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_SAVE_IMAGE_PARAM_EX, pImageBuffer) == 32, "save-image output");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_SAVE_IMAGE_PARAM_EX, nImageLen) == 40, "save-image length");
VESKCC_STATIC_ASSERT(offsetof(VESK_CC_SAVE_IMAGE_PARAM_EX, enImageType) == 48, "save-image type");

#endif /* VESK_CAMERA_CONTROL_H */
