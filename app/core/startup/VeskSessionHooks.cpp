#include "VeskSessionHooks.h"

#include <QCameraTask.h>
#include <VeskEventLogWidget.h>

namespace VeskStartup {

void installSessionHooks()
{
    QCameraTask::Hooks cameraHooks;
    cameraHooks.eventLog = &VeskEventLogWidget::OnCameraEvent;
    QCameraTask::SetHooks(cameraHooks);
}

} // namespace VeskStartup
