/*
 * Connects the camera views to COMMONINTERFACE: Install hands over the factory and the shared
 * operations object, and the two reporting calls pass data to a view through invokeOnRenderWidget.
 */
#include "VeskCameraViewRegistry.h"

#include "QPreviewWidget.h"
#include "QRenderWidget.h"
#include "VeskCameraViews.h"

#include <COMMONINTERFACE.h>

#include <QByteArray>
#include <QtDebug>

#include <new>

VeskCameraViews* VeskCameraViewRegistry::views()
{
    // Built on the first call and kept until the program ends, so the registered pointer stays
    // valid.
    static VeskCameraViews s_views;
    return &s_views;
}

void VeskCameraViewRegistry::Install()
{
    COMMONINTERFACE::setRenderWidgetFactory(&VeskCameraViewRegistry::CreateRenderWidget);
    COMMONINTERFACE::setCameraViews(views());
}

QWidget* VeskCameraViewRegistry::CreateRenderWidget(long cameraId)
{
    try {
        return new QRenderWidget(cameraId);
    } catch (const std::bad_alloc&) {
        qCritical("Camera view of camera %ld could not be built", cameraId);
        return nullptr;
    }
}

void VeskCameraViewRegistry::RawVideoSize(long cameraId, unsigned width, unsigned height)
{
    // The sizes are captured by value, so the callback does not depend on the caller's stack.
    COMMONINTERFACE::invokeOnRenderWidget(cameraId, [width, height](QWidget* widget) {
        auto* view = qobject_cast<QRenderWidget*>(widget);
        if (view && view->previewWidget())
            view->previewWidget()->SetRawVideoSize(int(width), int(height));
    });
}

void VeskCameraViewRegistry::TempResult(long cameraId, const QByteArray& outcome)
{
    // The captured QByteArray shares its bytes by reference count, keeping them alive until the
    // callback is gone.
    COMMONINTERFACE::invokeOnRenderWidget(cameraId, [outcome](QWidget* widget) {
        if (auto* view = qobject_cast<QRenderWidget*>(widget))
            view->SetTempResultInfo(outcome);
    });
}
