#pragma once

// Records handed through to the outside libraries. They are the libraries'
// own layouts, so they are the camera SDK's types under the names
// libViewpane gives them (the SDK header only; libViewpane does not link the
// SDK, it opens it at run time).

#include <VeskCameraControl.h>

#include <cstdint>

typedef VESK_CC_SAVE_IMAGE_PARAM_EX _LOAD_LIB_SAVE_IMAGE_PARAM_T_EX_;
// The SDK's 608-byte device record: transport type at 12, the GigE serial
// at 196, the USB3 serial at 428.
typedef VESK_CC_DEVICE_INFO _LOAD_LIB_DEVICE_INFO_;
typedef VESKCC_INTVALUE_EX _LOAD_LIB_INTVALUE_EX_;
typedef VESKCC_FLOATVALUE _LOAD_LIB_FLOATVALUE_;
typedef VESKCC_ENUMVALUE _LOAD_LIB_ENUMVALUE_T;
typedef VESK_CC_FILE_ACCESS _LOAD_LIB_FILE_ACCESS_;
typedef VESK_XML_AccessMode LOAD_LIB_XML_AccessMode;

// Status codes the loaders make themselves; every other value is the
// outside library's own.
enum : int {
    LOAD_LIB_E_MISSING = 0x09001000, // library or function missing, or unknown renderer kind
    LOAD_LIB_E_UNSUPPORTED = 0x09002000, // unknown SDK handle type, or a call the renderer kind lacks
};

// Transport types of the device record that GetDeviceSerialNum reads.
enum : uint32_t {
    LOAD_LIB_TL_GIGE = 1,
    LOAD_LIB_TL_USB3 = 4,
};
