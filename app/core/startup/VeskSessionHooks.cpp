#include "VeskSessionHooks.h"

#include <QCameraTask.h>
#include <VeskEventLogWidget.h>
#include <VeskPropertyTransXml.h>

namespace VeskStartup {

void installSessionHooks()
{
    QCameraTask::Hooks cameraHooks;
    cameraHooks.eventLog = &VeskEventLogWidget::OnCameraEvent;
    // A camera's own translations, then the program's "Features.xml".
    cameraHooks.parseOneFeature = &parseOneFeature;
    cameraHooks.displayNameTrans = &getPropDisplayNameTrans;
    cameraHooks.descriptionTrans = &getPropDescriptionTrans;
    cameraHooks.enumerationTrans = &getPropEnumerationTrans;
    QCameraTask::SetHooks(cameraHooks);
}

} // namespace VeskStartup
