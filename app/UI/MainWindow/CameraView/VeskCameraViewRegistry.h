#pragma once

class QByteArray;
class QWidget;
class VeskCameraViews;

// The camera views as the rest of the program reaches them: the widget
// registry's factory of views (each a QRenderWidget named
// "VeskRenderWidget"), the central window's IVeskCameraViews, the
// local-file tasks' report of a new frame size to their view's preview and
// the camera tasks' thermal measurements for their view's temperature
// windows.
// GUI thread only, except RawVideoSize and TempResult.
class VeskCameraViewRegistry {
public:
    VeskCameraViewRegistry() = delete;

    // Registers the factory and the views' operations with COMMONINTERFACE;
    // start-up calls it once.
    static void Install();
    // The one object of the views' operations Install registers.
    static VeskCameraViews* views();
    // A new view of the identifier, as the factory makes it; null when it
    // cannot be built.
    static QWidget* CreateRenderWidget(long cameraId);
    // A local file's frame size reaches its view's preview (any thread).
    static void RawVideoSize(long cameraId, unsigned width, unsigned height);
    // A copy of a thermal frame's measurement list reaches its camera's
    // view, if that still exists when the copy gets there (any thread).
    static void TempResult(long cameraId, const QByteArray& outcome);
};
