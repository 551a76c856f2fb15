#pragma once

// Records and enumerations shared by the windows, the camera tasks and the
// application core.

// Actions that can be bound to a keyboard shortcut; the numbers are also the
// hot-key identifiers registered with the skin engine. 11 is not used.
enum _SHORTCUT_KEY_EVENT_ {
    SHORTCUT_KEY_CONNECT = 1,
    SHORTCUT_KEY_GRABBING = 2,
    SHORTCUT_KEY_RENDER = 3,
    SHORTCUT_KEY_IMGSAVE = 4,
    SHORTCUT_KEY_RECORD = 5,
    SHORTCUT_KEY_FULLSCREEN = 6,
    SHORTCUT_KEY_ZOOMIN = 7,
    SHORTCUT_KEY_ZOOMOUT = 8,
    SHORTCUT_KEY_FITTOWINDOW = 9,
    SHORTCUT_KEY_ACTUALSIZE = 10,
    SHORTCUT_KEY_BUILDIN = 12,
};

// Level of a line in the message log panel.
enum _MESSAGE_LOG_LEVEL_ {
    MESSAGE_LOG_INFORMATION = 0,
    MESSAGE_LOG_WARNING = 1,
    MESSAGE_LOG_CRITICAL = 2,
};

// Kind of the multi-view layout; a custom layout carries its name beside it.
// Kept as an int: a kind read from a damaged setting may be any number,
// which the multi-view refuses.
enum _RENDER_WIDGET_LAYOUT_ : int {
    RENDER_WIDGET_LAYOUT_1X1 = 0,
    RENDER_WIDGET_LAYOUT_2X2 = 1,
    RENDER_WIDGET_LAYOUT_3X3 = 2,
    RENDER_WIDGET_LAYOUT_CUSTOM = 3,
};

// Data of listener event 4: a running capture or recording has to stop.
struct _STOP_RECORD_INFO_ {
    long lCameraID = -1;
    bool bShowImg = false;
    bool bFromReading = false;
    int nErrorCode = 0;
};

// Data of listener event 8: a region drawing on a camera's preview starts,
// changes or ends. Valid during the call only.
struct _DRAW_MODE_CHANGE_INFO_ {
    bool bAccepted = false; // the drawn region is taken (false: cancelled)
    bool bUpdateOnly = false; // only the region's values changed
    int nDrawKind = -1; // 1 ROI, 2 AOI, -1 none
    int nRequest = -1; // 0 draw a new region, 3 centre it, -1 none, other: edit it
    long lCameraID = -1;
    void* pSender = nullptr;
};
