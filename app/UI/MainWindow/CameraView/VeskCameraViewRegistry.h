#pragma once

class QWidget;
class VeskCameraViews;

// The camera views as the rest of the program reaches them: the widget
// registry's factory of views (each a QRenderWidget named
// "VeskRenderWidget"), the central window's IVeskCameraViews, and the
// local-file tasks' report of a new frame size to their view's preview.
// GUI thread only, except RawVideoSize.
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
};
