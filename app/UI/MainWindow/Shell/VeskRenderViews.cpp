/*
 * Reaches camera view widgets through COMMONINTERFACE and casts them to IVeskRenderView. The
 * look-ups ask registered() first, so they answer null or an empty list while there are no camera
 * views.
 */
#include "VeskRenderViews.h"

#include "COMMONINTERFACE.h"
#include "IVeskCameraViews.h"
#include "IVeskRenderView.h"

#include <QWidget>
#include <QtDebug>

namespace VeskRenderViews {

bool registered()
{
    if (COMMONINTERFACE::cameraViews())
        return true;
    static bool s_logged = false;
    if (!s_logged) {
        s_logged = true;
        qWarning("The shell skips the steps on camera views: no camera views are in the program yet");
    }
    return false;
}

IVeskRenderView* find(long cameraId)
{
    if (!registered())
        return nullptr;
    // The cast gives null both for a missing widget and for one that does not implement
    // IVeskRenderView, so callers need a single null check.
    return dynamic_cast<IVeskRenderView*>(COMMONINTERFACE::findRenderWidget(cameraId));
}

QWidget* widget(long cameraId)
{
    if (!registered())
        return nullptr;
    return COMMONINTERFACE::renderWidgetInstance(cameraId);
}

IVeskRenderView* instance(long cameraId)
{
    return dynamic_cast<IVeskRenderView*>(widget(cameraId));
}

QList<QLocalTask*> localTasks()
{
    QList<QLocalTask*> tasks;
    if (!registered())
        return tasks;
    const QMap<long, QPointer<QWidget>> views = COMMONINTERFACE::allRenderWidgets();
    for (auto it = views.cbegin(); it != views.cend(); ++it) {
        // The map holds QPointers: a view widget destroyed in the meantime reads as null here and
        // is passed over.
        auto* view = dynamic_cast<IVeskRenderView*>(it.value().data());
        if (QLocalTask* task = view ? view->_LocalTask() : nullptr)
            tasks << task;
    }
    return tasks;
}

} // namespace VeskRenderViews
