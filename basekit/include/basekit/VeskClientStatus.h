#pragma once

// The client's own status codes. VeskInterface::GenerateErrorDesc gives the
// text of each (VeskErrorDefine.h); 0x7000001C and 0x70000020 have none there:
// the central window words them itself. Plain enumerators, so that the
// int-returning savers and the unsigned-returning sessions use the same names.
enum VeskClientStatus : unsigned int {
    VESK_CLIENT_OPERATION_FAILED = 0x70000001u, // failed, or not possible for an interface
    VESK_CLIENT_NO_MEMORY = 0x70000002u,
    VESK_CLIENT_THREAD_START_FAILED = 0x70000003u,
    VESK_CLIENT_MISSING_OBJECT = 0x70000004u, // the wrapper, a manager or the settings are missing
    VESK_CLIENT_DEVICE_HANDLE_FAILED = 0x70000005u,
    VESK_CLIENT_CONNECT_FAILED = 0x70000006u,
    VESK_CLIENT_XML_FAILED = 0x70000007u,
    VESK_CLIENT_FRAME_DATA_FAILED = 0x70000008u,
    VESK_CLIENT_START_GRABBING_FAILED = 0x70000009u,
    VESK_CLIENT_STOP_GRABBING_FAILED = 0x7000000Au,
    VESK_CLIENT_TL_PROXY_FAILED = 0x7000000Bu,
    VESK_CLIENT_NODE_MAP_FAILED = 0x7000000Cu,
    VESK_CLIENT_DISPLAY_REGION_FAILED = 0x7000000Du,
    VESK_CLIENT_COLOR_FAILED = 0x7000000Eu,
    VESK_CLIENT_DEVICE_INFO_FAILED = 0x7000000Fu,
    VESK_CLIENT_OPEN_XML_FAILED = 0x70000010u,
    VESK_CLIENT_NOT_GRABBING = 0x70000011u,
    VESK_CLIENT_PIXEL_FORMAT_UNSUPPORTED = 0x70000012u,
    VESK_CLIENT_SAVE_PICTURE_FAILED = 0x70000013u,
    VESK_CLIENT_JPEG_ONLY = 0x70000014u, // JPEG stream frames saved in another format
    VESK_CLIENT_MEDIA_HANDLE_FAILED = 0x70000015u,
    VESK_CLIENT_DEVICE_UNREACHABLE = 0x70000016u,
    VESK_CLIENT_USB3_PORT_NEEDED = 0x70000017u,
    VESK_CLIENT_NO_FRAME_DATA = 0x70000018u,
    VESK_CLIENT_WRITE_FAILED = 0x70000019u, // write failure or disk nearly full
    VESK_CLIENT_BAD_FRAME_RATE = 0x7000001Au, // a recording at 0 fps
    VESK_CLIENT_BUFFER_NODES_FAILED = 0x7000001Bu,
    VESK_CLIENT_SAVE_QUEUE_REFUSED = 0x7000001Cu, // the save queue does not fit the memory
    VESK_CLIENT_REMOVE_FAILED = 0x7000001Du, // a failed file could not be removed
    VESK_CLIENT_FOLDER_NOT_WRITABLE = 0x7000001Eu,
    VESK_CLIENT_PATH_TOO_LONG = 0x7000001Fu, // more than 256 bytes in UTF-8
    VESK_CLIENT_BAD_RESOLUTION = 0x70000020u, // outside 32..8000 for AVI or MP4
    VESK_CLIENT_FEATURE_WRITE_SKIPPED = 0x70000021u, // a busy camera skipped a feature write
};
