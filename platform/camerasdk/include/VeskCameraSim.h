/*
 * VeskCameraSim: test control of the virtual-camera SDK. Not part of the
 * camera SDK surface; tests and tools use it to steer the virtual devices.
 *
 * Devices are named by their serial number. Function names are the SDK
 * function names ("VESK_CC_GetImageBuffer"); "*" stands for every function.
 */
#ifndef VESK_CAMERA_SIM_H
#define VESK_CAMERA_SIM_H

#include <stdint.h>

#if defined(VESKCC_BUILDING)
#define VESKSIM_API __attribute__((visibility("default")))
#else
#define VESKSIM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Environment: VESK_SIM_CONFIG names the configuration file (default: the
 * devices/default.ini shipped beside the library); VESK_SIM_DATA_DIR the
 * folder of the per-device file stores (default: $TARVO_DATA_ROOT/vesk-sim,
 * else a folder under the temporary directory). */

/* Re-reads the configuration (NULL: environment or default) and drops every
 * device, handle, fault and counter. Handles from before become invalid.
 * Returns 0 or an SDK status (VESK_ST_BAD_PARAMETER for an unreadable file). */
VESKSIM_API int VeskSim_LoadConfig(const char* configPath);
/* The configuration file in use (empty before the first SDK call). */
VESKSIM_API const char* VeskSim_ConfigPath(void);

/* Faults: the function returns `status` instead of doing its work. */
#define VESKSIM_FAULT_ONCE 0 /* the next call */
#define VESKSIM_FAULT_TIMES 1 /* the next n calls */
#define VESKSIM_FAULT_EVERY_NTH 2 /* every n-th call from now (n, 2n, ...) */
#define VESKSIM_FAULT_ALWAYS 3 /* until cleared */
VESKSIM_API int VeskSim_InjectFault(const char* function, int status, int mode, unsigned int n);
VESKSIM_API void VeskSim_ClearFaults(void);
/* Extra delay at the start of each call of the function. */
VESKSIM_API int VeskSim_SetLatency(const char* function, unsigned int milliseconds);
/* The next `count` VESK_CC_GetImageBuffer calls on the device return
 * VESK_ST_NO_DATA at once, as if their time-out had passed. */
VESKSIM_API int VeskSim_TimeoutImages(const char* serial, unsigned int count);

/* Calls made since load or reset ("*": all functions together). */
VESKSIM_API uint64_t VeskSim_CallCount(const char* function);
VESKSIM_API void VeskSim_ResetCallCounts(void);

/* Unplug: the device leaves every enumeration, calls on its handles fail
 * with VESK_ST_GIGE_NETWORK (USB: VESK_ST_USB_DEVICE), grabbing stops and
 * each exception callback gets VESK_EXCEPTION_DEV_DISCONNECT on the SDK
 * event thread. Replug brings it back (a new OpenDevice is needed). */
VESKSIM_API int VeskSim_Unplug(const char* serial);
VESKSIM_API int VeskSim_Replug(const char* serial);

/* Queues a device event for the callbacks registered on the device's
 * handles (delivered on the SDK event thread while the device's
 * "EventNotification" is on, or always when `force` is non-zero; with the
 * configuration key EventNotificationPerEvent the event's own one). */
VESKSIM_API int VeskSim_FireEvent(
    const char* serial, const char* eventName, unsigned short eventId, int force);
/* Queues an exception callback (e.g. VESK_EXCEPTION_DEV_DISCONNECT) for
 * every handle of the device, without unplugging it. */
VESKSIM_API int VeskSim_FireException(const char* serial, unsigned int msgType);
/* Whether frames of the device report nExtendWidth/nExtendHeight (default
 * on; off leaves both 0 so that only the 16-bit sizes count). */
VESKSIM_API int VeskSim_SetExtendedSize(const char* serial, int on);
/* Bytes sent after the pixels of every raw frame of the device (as padding
 * or chunk data would be), so that a frame is longer than its pixels; read
 * when grabbing starts. 0 (the default) sends the pixels only. */
VESKSIM_API int VeskSim_SetFramePadding(const char* serial, unsigned int bytes);
/* Bytes written at the end of every feature file the device saves (such as
 * a zero byte followed by more text); a length of 0 clears them. */
VESKSIM_API int VeskSim_SetFeatureFileTrailer(const char* serial, const void* bytes, unsigned int length);
/* Waits until the SDK event thread has delivered everything queued so far. */
VESKSIM_API void VeskSim_FlushEvents(void);

/* CoaXPress upgrade simulation. The script is a comma-separated list of
 * values served by successive reads of register 202008 (from the next read
 * on, whatever the upload has reached): a hexadecimal register value ("0x00000064", "0x80010032") or
 * "fail" (the read fails with VESK_ST_GIGE_NETWORK); the last entry repeats.
 * Empty: progress follows the received bytes (99 %) and then reads 100. */
VESKSIM_API int VeskSim_SetCxpScript(const char* serial, const char* script);
typedef struct _VESKSIM_CXP_INFO_ {
    uint32_t nPackets; /* good packets received */
    uint32_t nBadPackets; /* rejected: kind, length, checksum or offset wrong */
    uint32_t nFileSize; /* from the headers */
    uint32_t nBytesReceived; /* contiguous bytes from offset 0 */
    uint32_t nLastPayload; /* payload length of the last good packet */
    uint32_t nLastOffset;
    uint32_t nFileCrc; /* the upgrade checksum over the received file */
    uint32_t nReserved[9];
} VESKSIM_CXP_INFO;
VESKSIM_API int VeskSim_GetCxpInfo(const char* serial, VESKSIM_CXP_INFO* info);
/* Packet `index` (0 = first since the upload began) as written, header
 * included; *length gets its size (also when buf is too small). */
VESKSIM_API int VeskSim_GetCxpPacket(
    const char* serial, unsigned int index, void* buf, unsigned int size, unsigned int* length);

/* Transport counters served by VESK_CC_GetAllMatchInfo. By default a device
 * reports the bytes and frames it really delivered and no loss. A script of
 * readings replaces that: each statistics query of the device serves the
 * reading at the front and drops it, except the last one, which stays and
 * is served again. nFlags chooses which counters a reading sets; the others
 * keep their live values (bytes and frames) or 0. Network queries serve
 * bytes, packets lost, frames lost, packets asked to resend and resent; USB
 * queries serve bytes and error frames. GenTL devices whose transport layer
 * is "GEV" or "U3V" (any case) answer the network or the USB query. */
#define VESKSIM_COUNT_BYTES 0x1 /* nBytesReceived replaces the live count */
typedef struct _VESKSIM_TRANSPORT_COUNTERS_ {
    int64_t nBytesReceived;
    int64_t nPacketsLost;
    int64_t nPacketsResendRequested;
    int64_t nPacketsResent;
    uint32_t nFramesLost;
    uint32_t nUsbErrorFrames;
    uint32_t nFlags;
    uint32_t nReserved[7];
} VESKSIM_TRANSPORT_COUNTERS;
/* Appends one reading to the device's script. */
VESKSIM_API int VeskSim_PushTransportCounters(const char* serial, const VESKSIM_TRANSPORT_COUNTERS* counters);
/* Drops the device's script: live counters and no loss again. */
VESKSIM_API int VeskSim_ClearTransportCounters(const char* serial);

/* The GigE discovery answer mode last set with VESK_GIGE_SetDiscoveryMode
 * (1 until then). */
VESKSIM_API unsigned int VeskSim_DiscoveryMode(void);

/* Action commands acknowledged by the device since load. */
VESKSIM_API uint32_t VeskSim_ActionCount(const char* serial);
/* The action commands that reached VESK_GIGE_IssueActionCommand since load
 * (the last 64, oldest first), as they were given, with the status the call
 * returned. Cleared by VeskSim_LoadConfig and VeskSim_ClearActionLog. */
#define VESKSIM_ACTION_LOG_SIZE 64
typedef struct _VESKSIM_ACTION_RECORD_ {
    uint32_t nDeviceKey;
    uint32_t nGroupKey;
    uint32_t nGroupMask;
    uint32_t bActionTimeEnable;
    int64_t nActionTime;
    char strBroadcastAddress[16]; /* empty when none was given */
    uint32_t bSpecialNetEnable;
    char strSpecialNetAddress[16]; /* the interface, when the flag is set */
    uint32_t nTimeOut; /* acknowledgement wait */
    int nStatus; /* what the call returned */
    uint32_t nAnswers; /* acknowledgements returned */
    uint32_t nReserved[5];
} VESKSIM_ACTION_RECORD;
VESKSIM_API uint32_t VeskSim_ActionLogCount(void);
/* Entry `index` (0 = oldest kept); VESK_ST_BAD_PARAMETER past the end. */
VESKSIM_API int VeskSim_ActionLogEntry(uint32_t index, VESKSIM_ACTION_RECORD* out);
VESKSIM_API void VeskSim_ClearActionLog(void);
/* Duration of a simulated VESK_CC_LocalUpgrade (default 200 ms). */
VESKSIM_API void VeskSim_SetUpgradeDuration(unsigned int milliseconds);
/* Progress script of the device's VESK_CC_LocalUpgrade (devices that are not
 * CoaXPress cameras, GenTL interfaces included): a comma-separated list of
 * entries served by successive VESK_CC_GetUpgradeProcess reads after an
 * upgrade started, each a decimal percent ("37"; any value, also above 100)
 * or "fail" (the read fails with VESK_ST_GIGE_NETWORK), optionally followed
 * by "*n" for n reads in a row ("37*1000"); the last entry repeats. Every
 * upgrade started plays the script from its first entry, and a scripted
 * device is never busy. Empty: the upgrade follows the duration above.
 * VESK_ST_BAD_PARAMETER for an unknown device or a malformed script. */
VESKSIM_API int VeskSim_SetUpgradeScript(const char* serial, const char* script);
/* The SDK handles of the device that are made and not yet destroyed (an
 * opened GenTL interface: until it is closed). */
VESKSIM_API unsigned int VeskSim_HandleCount(const char* serial);
/* The transport settings the SDK holds for the device's opened handle (the
 * connection a program made with VESK_CC_OpenDevice), as its setters left
 * them: GVCP time-out and resend count, GVSP time-out and the transmission
 * type (kind, multicast group, port). VESK_ST_BAD_PARAMETER for an unknown
 * device, VESK_ST_NO_DATA while no handle of it is opened. */
typedef struct _VESKSIM_TRANSPORT_SETTINGS_ {
    uint32_t nGvcpTimeout;
    uint32_t nGvcpRetries;
    uint32_t nGvspTimeout;
    uint32_t nTransmissionType;
    uint32_t nDestIp;
    uint32_t nDestPort;
    uint32_t nReserved[6];
} VESKSIM_TRANSPORT_SETTINGS;
VESKSIM_API int VeskSim_GetTransportSettings(const char* serial, VESKSIM_TRANSPORT_SETTINGS* out);
/* Bytes per step and pause per step of a device file transfer
 * (defaults 64 KiB, 0 ms), so that progress can be watched. */
VESKSIM_API void VeskSim_SetFileAccessPace(unsigned int bytesPerStep, unsigned int millisecondsPerStep);
/* Folder of the device's file store (for checks), written into buf. */
VESKSIM_API int VeskSim_DeviceStorePath(const char* serial, char* buf, unsigned int size);
/* While the device grabs: the frames it has sent since grabbing started, and
 * the frames it could not send because every stream buffer was held (summed
 * over its grabbing handles). Either pointer may be NULL. */
VESKSIM_API int VeskSim_StreamCounts(const char* serial, uint64_t* sent, uint64_t* unsent);

/* The scene of the virtual 3D cameras (configuration key Scene3D=1):
 * the height in whole micrometres at pixel (x, y) of a width x height
 * frame, 1 for a valid sample and 0 where the frame carries the format's
 * invalid marker (height then untouched). A depth frame holds these
 * heights per pixel; point x of line y of a profile frame is
 * (x * VESKSIM_SCENE3D_PITCH_UM, y * VESKSIM_SCENE3D_PITCH_UM, height).
 * The encodings are those of the VESK_PIXEL_* 3D formats. */
#define VESKSIM_SCENE3D_PITCH_UM 20
VESKSIM_API int VeskSim_Scene3DHeight(
    unsigned int x, unsigned int y, unsigned int width, unsigned int height, int32_t* micrometres);

/* VESK_CC_SaveImage calls since the library was loaded (whatever they
 * returned), and a copy of the last record one was given, as the caller
 * filled it (record: room for a VESK_CC_SAVE_IMAGE_PARAM_EX, size its
 * bytes). VESK_ST_NO_DATA before the first call. */
VESKSIM_API uint64_t VeskSim_SaveImageCount(void);
VESKSIM_API int VeskSim_LastSaveImage(void* record, unsigned int size);

/* Node writes a device got through the SDK's value setters
 * (VESK_CC_Set{IntValueEx,FloatValue,EnumValue,BoolValue,StringValue,
 * CommandValue}), per device in the order they were made, whatever they
 * returned; the last VESKSIM_WRITE_LOG_SIZE are kept. Writes the device
 * makes itself (user sets, feature files) and calls an injected fault
 * refused are not written down. Cleared by VeskSim_LoadConfig and
 * VeskSim_ClearNodeWrites. */
#define VESKSIM_WRITE_LOG_SIZE 65536
#define VESKSIM_WRITE_INTEGER 0
#define VESKSIM_WRITE_FLOAT 1
#define VESKSIM_WRITE_ENUMERATION 2 /* the entry value */
#define VESKSIM_WRITE_BOOLEAN 3
#define VESKSIM_WRITE_STRING 4
#define VESKSIM_WRITE_COMMAND 5
typedef struct _VESKSIM_NODE_WRITE_ {
    char strNode[64]; /* the node name as given (cut at 63 bytes) */
    /* The value as text: decimal integers (enumerations by entry value),
     * "1"/"0" for booleans, floats with "%.9g", the string itself (cut at
     * 127 bytes), empty for a command. */
    char strValue[128];
    uint32_t nKind; /* VESKSIM_WRITE_* */
    int nStatus; /* what the setter returned */
    uint32_t nReserved[6];
} VESKSIM_NODE_WRITE;
VESKSIM_API uint32_t VeskSim_NodeWriteCount(const char* serial);
/* Entry `index` (0 = oldest kept); VESK_ST_BAD_PARAMETER past the end or for
 * an unknown device. */
VESKSIM_API int VeskSim_NodeWriteEntry(const char* serial, uint32_t index, VESKSIM_NODE_WRITE* out);
VESKSIM_API int VeskSim_ClearNodeWrites(const char* serial);
/* The features the device's last feature-file load (VESK_CC_FeatureLoad)
 * could not set, in file order, as records of the node-write log: the node
 * name, the value as the file gives it, the node's kind (VESKSIM_WRITE_*;
 * VESKSIM_WRITE_STRING for a name no node has) and the status the write
 * returned, which the load returns for the first of them. A file the load
 * refused whole (not a feature file, another model's) leaves none. */
VESKSIM_API uint32_t VeskSim_FeatureLoadRefusalCount(const char* serial);
/* Entry `index` (0 = first in the file); VESK_ST_BAD_PARAMETER past the end
 * or for an unknown device. */
VESKSIM_API int VeskSim_FeatureLoadRefusal(const char* serial, uint32_t index, VESKSIM_NODE_WRITE* out);

/* Thermal cameras (configuration key Thermal=1): executing "TempControlLoad"
 * makes the camera take over its measurement regions as its nodes hold them
 * then (per "TempRegionSelector" entry: "TempRegionEnable",
 * "TempRegionPointNum" with the points of "TempRegionPointSelector", or for
 * a circle the centre and "TempRegionRadius"; the region's display switches
 * of "RegionDisplaySelector" and its alarm rule of
 * "TempRegionAlarmRuleSelector"). From then on the measurement, alarm and
 * display chunks report those regions with the statistics of the frame's
 * temperature plane inside each (see README.md). The regions the last load
 * took over, `out` filled for at most `room` regions; returns how many were
 * taken over (0 before the first load), or -1 for an unknown device. */
typedef struct _VESKSIM_THERMAL_REGION_ {
    uint32_t nRegion; /* the selector entry, 0..21 */
    uint32_t bEnable;
    uint32_t nType; /* as the measurement chunk: 0 point, 1 line, 2 polygon, 3 circle */
    uint32_t nPoints; /* points below; a circle: its centre */
    int32_t nX[22];
    int32_t nY[22];
    int32_t nRadius; /* circles; 0 otherwise */
    /* "RegionDisplayEnable", "...MaxTempEnable", "...MinTempEnable",
     * "...AvgTempEnable" and "...AlarmEnable" as bits 0 to 4 */
    uint32_t nDisplay;
    uint32_t bAlarm; /* "TempRegionAlarmRuleEnable" */
    uint32_t nAlarmSource; /* 0 maximum, 1 minimum, 2 average, 3 variation */
    uint32_t nAlarmCondition; /* 0 above, 1 below */
    int32_t nAlarmReference; /* tenths of a degree */
    uint32_t nReserved[2];
} VESKSIM_THERMAL_REGION;
VESKSIM_API int VeskSim_ThermalRegions(const char* serial, VESKSIM_THERMAL_REGION* out, unsigned int room);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* VESK_CAMERA_SIM_H */
