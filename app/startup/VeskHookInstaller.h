#pragma once

#include "QCameraTask.h"
#include "QLocalTask.h"
#include "QRenderManager.h"
#include "VeskMainFeatureWidget.h"

// The one place where the program fills the hook tables through which the
// camera and local-file sessions reach the message service and the windows,
// and tells the widget registry how to ask for the open cameras. SetHooks
// replaces a whole table, so nothing else in the program calls it: a window
// that serves a session adds its entry to the table built here. Start-up
// calls Install once, before any task exists; the hooks are read on the
// cameras' threads from then on.
class VeskHookInstaller {
public:
    VeskHookInstaller() = delete;

    static void Install();

    // The tables Install hands to the sessions.
    static QCameraTask::Hooks CameraTaskHooks();
    static QRenderManager::Hooks RenderManagerHooks();
    static QLocalTask::Hooks LocalTaskHooks();
    static VeskMainFeatureWidget::Hooks FeaturePanelHooks();
};
