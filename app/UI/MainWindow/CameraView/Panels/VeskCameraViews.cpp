/*
 * Builds the three multi-camera panels for windows that know them only as plain QWidget, and finds
 * the view of a camera.
 */
#include "VeskCameraViews.h"

#include "QEmbededdedImgInfoWidget.h"
#include "VeskBandwidthAdjustWidget.h"
#include "VeskCollectionWidget.h"

#include <COMMONINTERFACE.h>
#include <IVeskRenderView.h>

QWidget* VeskCameraViews::createCollectionWidget(QWidget* parent)
{
    return new VeskCollectionWidget(parent);
}

QWidget* VeskCameraViews::createEmbeddedInfoWidget(QWidget* parent)
{
    return new QEmbededdedImgInfoWidget(parent);
}

QWidget* VeskCameraViews::createBandwidthAdjustWidget(QWidget* parent)
{
    return new VeskBandwidthAdjustWidget(parent);
}

IVeskRenderView* VeskCameraViews::view(long cameraId)
{
    // The cast gives null for a widget that is no IVeskRenderView, so callers must check.
    return dynamic_cast<IVeskRenderView*>(COMMONINTERFACE::findRenderWidget(cameraId));
}
