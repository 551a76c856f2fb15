#pragma once

// Records that libGrabwire hands to the rest of the system. Consumers copy
// them by value and by size (into Qt variants, frame queues and files), and
// the same sources are built for 32-bit ARM hard-float and 64-bit ARM, so the
// device, interface, frame-description and watermark records must have the
// same size and field positions in both builds.
//
// Every gap is therefore spelled out as a named reserved field instead of
// being left to the compiler: 64-bit members sit at offsets that are
// multiples of 8 and pointers sit in 8-byte slots, so neither an ABI that
// aligns 64-bit values to 8 (ARM EABI, x86-64) nor one that aligns them to 4
// (i386) has any padding of its own to add. The static_asserts at the end
// hold every build to that.
//
// Texts are fixed byte arrays with NUL-terminated text in the device's
// encoding; integers are unsigned and in host byte order.

#include <cstddef>
#include <cstdint>

// Interface-type flags.
enum _LUMO_INTERFACE_TYPE_ : unsigned int {
    LUMO_INTERFACE_GIGE = 1,
    LUMO_INTERFACE_IEEE1394 = 2,
    LUMO_INTERFACE_USB3 = 4,
    LUMO_INTERFACE_CAMERALINK = 8,
    LUMO_INTERFACE_GENTL = 16,
};

// Extra-information queries of a GenTL interface.
enum _LUMO_GENTL_IF_EXTRAL_INFO_CMD_ : int {
    LUMO_GENTL_IF_MODEL_NAME = 1,
    LUMO_GENTL_IF_SERIAL_NUMBER = 2,
    LUMO_GENTL_IF_DEVICE_VERSION = 3,
    LUMO_GENTL_IF_MANUFACTURER_NAME = 4,
    LUMO_GENTL_IF_USER_DEFINED_NAME = 5,
};

// Tail of a GigE Vision device (type 1).
struct _LUMO_GIGE_DEVICE_INFO_ {
    uint32_t nMacAddrHigh; // low 16 bits used
    uint32_t nMacAddrLow;
    uint32_t nGigeWord; // carried from the SDK record
    uint32_t nCurrentIpConfig; // flag word as the SDK reports it
    uint32_t nCurrentIp; // first octet in the most significant byte
    uint32_t nCurrentSubNetMask;
    uint32_t nDefaultGateWay;
    char chManufacturerName[64];
    char chGigeText[64]; // carried from the SDK record
    char chUserDefinedName[64];
    uint32_t nNetExport; // host interface that reaches the camera
    uint8_t reserved1[8];
    uint32_t nOccupyHostIp; // host that holds the camera
    uint8_t reserved2[152];
    uint32_t nSdkWords[4]; // carried to and from the SDK record
};

// Tail of a USB3 Vision device (type 4).
struct _LUMO_USB3_DEVICE_INFO_ {
    uint8_t nByteValues[4]; // carried from the SDK record
    uint16_t nShortValues[2]; // carried
    uint32_t nIntValue; // carried
    char chDeviceGUID[64];
    char chCarriedText1[64];
    char chCarriedText2[64];
    char chManufacturerName[64];
    char chUserDefinedName[64];
    uint32_t nCarriedValues[2];
    uint8_t reserved1[48];
    uint32_t nSdkWords[2]; // carried unchanged
    uint8_t reserved2[8];
};

// Tail of a Camera Link device (type 8).
struct _LUMO_CAMERALINK_DEVICE_INFO_ {
    char chPortId[64];
    char chCarriedText[64];
    char chManufacturerName[64];
    uint8_t reserved[212];
};

// Tail of a device found through a GenTL producer (type 16).
struct _LUMO_GENTL_DEVICE_INFO_ {
    char chInterfaceId[64]; // the interface the device hangs on
    char chDeviceId[64];
    char chManufacturerName[64];
    char chTLType[64]; // "CXP" marks a CoaXPress device
    char chDisplayName[64];
    char chUserDefinedName[64];
    uint32_t nCarried;
    uint8_t reserved[16];
};

// One device, 600 bytes.
struct _LUMO_DEVICE_INFO_EX_ {
    uint32_t nTLayerType; // 1 GigE, 4 USB3, 8 Camera Link, 16 GenTL
    char chModelName[64];
    char chDeviceVersion[64];
    char chSerialNumber[64];
    union {
        _LUMO_GIGE_DEVICE_INFO_ stGigEInfo;
        _LUMO_USB3_DEVICE_INFO_ stUsb3VInfo;
        _LUMO_CAMERALINK_DEVICE_INFO_ stCamLInfo;
        _LUMO_GENTL_DEVICE_INFO_ stGenTLInfo;
    } SpecialInfo;
};

// The records pointed to belong to the Grabwire object that filled the list.
struct _LUMO_DEVICE_INFO_LIST_ {
    uint32_t nDeviceNum;
    _LUMO_DEVICE_INFO_EX_* pDeviceInfo[256];
};

// One GenTL interface, 560 bytes.
struct _LUMO_GENTL_IF_INFO_ {
    char chInterfaceID[64];
    char chCarriedText[64];
    char chDisplayName[64]; // shown as the interface's description
    uint32_t nCarried;
    uint32_t nCleared; // cleared by the conversion, otherwise untouched
    uint8_t reserved1[4];
    uint8_t bExtralInfoSupport; // 1 when the SDK answers extra-information queries
    char chSerialNumber[64];
    char chModelName[64];
    char chDeviceVersion[64];
    char chManufacturerName[64];
    char chUserDefinedName[64];
    uint8_t reserved2[35];
};

struct _LUMO_GENTL_IF_INFO_LIST_ {
    uint32_t nInterfaceNum;
    _LUMO_GENTL_IF_INFO_* pIFInfo[256];
};

// Frame description, 56 bytes.
struct _LUMO_FRAME_INFO_ {
    uint32_t nWidth;
    uint32_t nHeight;
    uint64_t nPixelType;
    uint32_t nFrameNum;
    uint32_t nDevTimeStampHigh;
    uint32_t nDevTimeStampLow;
    uint32_t reserved1; // keeps the host time stamp at 32 on ABIs that align 64-bit values to 4
    uint64_t nHostTimeStamp;
    uint32_t nLostPacket;
    uint32_t nFrameLen;
    union {
        unsigned char* pImageBuf; // the SDK's buffer, valid until the frame is freed
        uint64_t nImageBufSlot; // keeps the slot 8 bytes wide in the 32-bit build
    };
};

// Embedded frame information, 72 bytes, copied bit for bit from the SDK.
struct _LUMO_WATERMARK_INFO_ {
    uint32_t nTimeStamp1;
    uint32_t nTimeStamp2;
    uint32_t nTimeStamp3;
    uint32_t nGain;
    uint32_t nExposure;
    uint32_t nBrightness;
    uint32_t nRedBalance;
    uint32_t nGreenBalance;
    uint32_t nBlueBalance;
    uint32_t nFrameCounter;
    uint32_t nTriggerCount;
    uint32_t nInputLineStatus;
    uint32_t nOutputLineStatus;
    uint16_t nOffsetX;
    uint16_t nOffsetY;
    uint16_t nRoiWidth;
    uint16_t nRoiHeight;
    uint32_t nCarried;
    union {
        void* pCarried;
        uint64_t nCarriedSlot; // keeps the slot 8 bytes wide in the 32-bit build
    };
};

// Chunk types inside a delivered frame.
enum : uint32_t {
    LUMO_CHUNK_FRAME_INFO = 0,
    LUMO_CHUNK_WATERMARK_INFO = 1,
};

// One chunk of a delivered frame (native pointer: size differs by build).
struct _LUMO_CHUNK_DATA_CONTENT_ {
    unsigned char* pChunkData;
    uint32_t nChunkType;
    uint32_t nChunkLen;
    uint8_t reserved[32];
};

// One delivered frame: a chunk pair (frame description, then watermark).
struct _LUMO_DATA_INFO_ {
    uint32_t nChunkCount; // 2 after a successful delivery
    _LUMO_CHUNK_DATA_CONTENT_* pChunkList;
    uint32_t nUserValue; // the caller's, never touched
};

// The wrapper's own statuses; SDK statuses become 0x900061xx..0x900065xx.
enum : uint32_t {
    GRABWIRE_OK = 0,
    GRABWIRE_E_PARAMETER = 0x90006001,
    GRABWIRE_E_NO_MEMORY = 0x90006002,
    GRABWIRE_E_NO_HANDLE = 0x90006003,
    GRABWIRE_E_NOT_SUPPORTED = 0x90006004,
    GRABWIRE_E_NO_DATA = 0x90006005,
    GRABWIRE_E_BUFFER_OVERFLOW = 0x90006007,
    GRABWIRE_E_FUNC_ABSENT = 0x90006101,
    GRABWIRE_E_CALL_ORDER = 0x90006103,
    GRABWIRE_E_BUFFER_SMALL = 0x90006104,
    GRABWIRE_E_UNKNOWN_SDK = 0x900061FF,
    GRABWIRE_E_NODE_NOT_READABLE = 0x90006206,
    GRABWIRE_E_UNZIP = 0x90006506,
};

static_assert(sizeof(_LUMO_GIGE_DEVICE_INFO_) == 404, "GigE tail");
static_assert(sizeof(_LUMO_USB3_DEVICE_INFO_) == 404, "USB3 tail");
static_assert(sizeof(_LUMO_CAMERALINK_DEVICE_INFO_) == 404, "Camera Link tail");
static_assert(sizeof(_LUMO_GENTL_DEVICE_INFO_) == 404, "GenTL tail");
static_assert(sizeof(_LUMO_DEVICE_INFO_EX_) == 600, "device record");
static_assert(offsetof(_LUMO_DEVICE_INFO_EX_, chModelName) == 4, "device record");
static_assert(offsetof(_LUMO_DEVICE_INFO_EX_, chSerialNumber) == 132, "device record");
static_assert(offsetof(_LUMO_DEVICE_INFO_EX_, SpecialInfo) == 196, "device record");
static_assert(offsetof(_LUMO_GIGE_DEVICE_INFO_, chManufacturerName) == 28, "GigE tail");
static_assert(offsetof(_LUMO_GIGE_DEVICE_INFO_, nNetExport) == 220, "GigE tail");
static_assert(offsetof(_LUMO_GIGE_DEVICE_INFO_, nOccupyHostIp) == 232, "GigE tail");
static_assert(offsetof(_LUMO_GIGE_DEVICE_INFO_, nSdkWords) == 388, "GigE tail");
static_assert(offsetof(_LUMO_USB3_DEVICE_INFO_, chDeviceGUID) == 12, "USB3 tail");
static_assert(offsetof(_LUMO_USB3_DEVICE_INFO_, nCarriedValues) == 332, "USB3 tail");
static_assert(offsetof(_LUMO_USB3_DEVICE_INFO_, nSdkWords) == 388, "USB3 tail");
static_assert(offsetof(_LUMO_CAMERALINK_DEVICE_INFO_, reserved) == 192, "Camera Link tail");
static_assert(offsetof(_LUMO_GENTL_DEVICE_INFO_, chTLType) == 192, "GenTL tail");
static_assert(offsetof(_LUMO_GENTL_DEVICE_INFO_, nCarried) == 384, "GenTL tail");

static_assert(sizeof(_LUMO_GENTL_IF_INFO_) == 560, "GenTL interface record");
static_assert(offsetof(_LUMO_GENTL_IF_INFO_, nCarried) == 192, "GenTL interface record");
static_assert(offsetof(_LUMO_GENTL_IF_INFO_, bExtralInfoSupport) == 204, "GenTL interface record");
static_assert(offsetof(_LUMO_GENTL_IF_INFO_, chSerialNumber) == 205, "GenTL interface record");
static_assert(offsetof(_LUMO_GENTL_IF_INFO_, reserved2) == 525, "GenTL interface record");

static_assert(sizeof(_LUMO_FRAME_INFO_) == 56, "frame description");
static_assert(offsetof(_LUMO_FRAME_INFO_, nPixelType) == 8, "frame description");
static_assert(offsetof(_LUMO_FRAME_INFO_, nFrameNum) == 16, "frame description");
static_assert(offsetof(_LUMO_FRAME_INFO_, nHostTimeStamp) == 32, "frame description");
static_assert(offsetof(_LUMO_FRAME_INFO_, nLostPacket) == 40, "frame description");
static_assert(offsetof(_LUMO_FRAME_INFO_, nFrameLen) == 44, "frame description");
static_assert(offsetof(_LUMO_FRAME_INFO_, pImageBuf) == 48, "frame description");

static_assert(sizeof(_LUMO_WATERMARK_INFO_) == 72, "watermark record");
static_assert(offsetof(_LUMO_WATERMARK_INFO_, nOffsetX) == 52, "watermark record");
static_assert(offsetof(_LUMO_WATERMARK_INFO_, nCarried) == 60, "watermark record");
static_assert(offsetof(_LUMO_WATERMARK_INFO_, pCarried) == 64, "watermark record");
