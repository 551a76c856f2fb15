#pragma once

#include <QList>

class IVeskRenderView;
class QLocalTask;
class QWidget;

// The camera views as the shell's windows reach them: the view widgets live
// in the widget registry (COMMONINTERFACE::renderWidgetInstance), their
// operations are those of IVeskRenderView. While no camera views are in the
// program (COMMONINTERFACE::cameraViews() unregistered) every look-up gives
// null and the callers skip their view steps; that is logged once.
// GUI thread only.
namespace VeskRenderViews {

// Whether the camera views are registered.
bool registered();
// The operations of the view registered under exactly this identifier; never
// makes a view.
IVeskRenderView* find(long cameraId);
// The operations of the camera's view, made on first use (identifiers
// without a task share the view of -1).
IVeskRenderView* instance(long cameraId);
// The view widget of an identifier, made on first use; null while none can be made.
QWidget* widget(long cameraId);
// The local-file tasks of all local-file views.
QList<QLocalTask*> localTasks();

} // namespace VeskRenderViews
