#include "VeskHookInstaller.h"

#include "COMMONINTERFACE.h"
#include "QCameraBasicTask.h"
#include "QFunction.h"
#include "QLocalRawCfg.h"
#include "QTaskManager.h"
#include "TempWindowDisplayWidget.h"
#include "VeskAnalysisTools.h"
#include "VeskCCMWidget.h"
#include "VeskCameraViewRegistry.h"
#include "VeskDeviceToolsService.h"
#include "VeskEventLogWidget.h"
#include "VeskFeaturePanelService.h"
#include "VeskFeatureSaveWidget.h"
#include "VeskFileAccessDialog.h"
#include "VeskOptionsDialog.h"
#include "VeskPropertyTransXml.h"
#include "VeskThermalToolService.h"

#include <scoutlist/VeskDeviceTree.h>

#include <QStringList>
#include <QWidget>
#include <QtDebug>

#include <new>

namespace {

// The widget registry learns from the task registry which cameras are
// open; it sits below the sessions and cannot ask them itself.
bool probeTask(long cameraId, int* itemType)
{
    QTaskManager* registry = QTaskManager::Instance();
    QCameraBasicTask* task = registry ? registry->GetTaskByID(cameraId, false, false) : nullptr;
    if (!task)
        return false;
    if (itemType)
        *itemType = VeskDeviceTree::deviceType2ItemType(static_cast<int>(task->_GetDevType()));
    return true;
}

} // namespace

void VeskHookInstaller::Install()
{
    const QCameraTask::Hooks camera = CameraTaskHooks();
    const QLocalTask::Hooks local = LocalTaskHooks();
    QCameraTask::SetHooks(camera);
    QRenderManager::SetHooks(RenderManagerHooks());
    QLocalTask::SetHooks(local);
    COMMONINTERFACE::setTaskProbe(&probeTask);
    // Camera view: the views the widget registry makes, and their
    // operations and panels for the central window.
    VeskCameraViewRegistry::Install();
    // Feature panel: what it takes of later windows, then its place in the
    // widget registry, through which the central window makes it.
    const VeskMainFeatureWidget::Hooks panel = FeaturePanelHooks();
    VeskMainFeatureWidget::SetHooks(panel);
    VeskFeaturePanelService::install();
    // The temperature screening tool, which the central window opens with
    // command 89 and closes when its camera goes.
    VeskThermalToolService::install();
    // Device tools: the dialogs the device list and the central window open;
    // the central window asks for its action-command tool as it builds.
    VeskDeviceToolsService::install();
    // The Settings menu's dialog, for the program's life.
    static VeskOptionsDialog s_options;
    COMMONINTERFACE::setOptionsDialog(&s_options);
    // The analysis tools that other windows open, for the program's life.
    static VeskAnalysisTools s_analysisTools;
    COMMONINTERFACE::setAnalysisTools(&s_analysisTools);

    // The sessions skip what a window not yet in the program would do; say
    // once which steps those are.
    QStringList skipped;
    if (!local.rawVideoSize)
        skipped << QStringLiteral("frame size of local files for the preview");
    if (!skipped.isEmpty())
        qInfo().noquote()
            << QStringLiteral("Camera sessions run without: %1").arg(skipped.join(QStringLiteral(", ")));
}

QCameraTask::Hooks VeskHookInstaller::CameraTaskHooks()
{
    QCameraTask::Hooks hooks;

    // Feature browser: a camera's own translations, then the program's
    // "Features.xml".
    hooks.parseOneFeature = &parseOneFeature;
    hooks.displayNameTrans = &getPropDisplayNameTrans;
    hooks.descriptionTrans = &getPropDescriptionTrans;
    hooks.enumerationTrans = &getPropEnumerationTrans;

    // Event monitor: a camera's device events reach its event log window,
    // if one is open (on the SDK's event thread).
    hooks.eventLog = &VeskEventLogWidget::OnCameraEvent;

    // Camera view: a thermal camera's measurements reach its view's
    // temperature windows on the GUI thread (the view may be gone by then).
    hooks.tempResult = &VeskCameraViewRegistry::TempResult;

    // Listener bus: left empty, the task sends its bus events to
    // VeskListenTools itself.
    hooks.notifyListeners = nullptr;

    return hooks;
}

QRenderManager::Hooks VeskHookInstaller::RenderManagerHooks()
{
    QRenderManager::Hooks hooks;

    // Message service: the render threads' prompts, stop requests and
    // displayed-frame notices reach the GUI thread as its signals.
    hooks.showPrompt = [](int iconStyle, const QString& text, const QString& heading) {
        if (QFunction* function = QFunction::Instance())
            function->SendShowPromptSignal(iconStyle, text, heading);
    };
    hooks.stopRender = [](long cameraId) {
        if (QFunction* function = QFunction::Instance())
            function->SendStopRender(cameraId);
    };
    hooks.notify = [](long cameraId, int what) {
        if (QFunction* function = QFunction::Instance())
            function->Notify(cameraId, static_cast<unsigned>(what));
    };

    return hooks;
}

QLocalTask::Hooks VeskHookInstaller::LocalTaskHooks()
{
    QLocalTask::Hooks hooks;

    // Multi-view: the "Edit File Information" dialog over a raw file whose
    // name does not describe it; the file plays under the name it gives.
    hooks.renameRawFile = &QLocalRawCfg::AskNewRawName;

    // Camera view: the preview of the file's view learns a local file's
    // frame size (on the GUI thread, whichever thread reads the file).
    hooks.rawVideoSize = &VeskCameraViewRegistry::RawVideoSize;

    // Message box and loading dialog: left empty, the task shows the
    // skinned ones itself.
    hooks.errorBox = nullptr;
    hooks.loadingDialog = nullptr;

    return hooks;
}

VeskMainFeatureWidget::Hooks VeskHookInstaller::FeaturePanelHooks()
{
    VeskMainFeatureWidget::Hooks hooks;

    // Thermal screening: the "Temperature Window" page the panel shows for
    // thermal cameras, and its relabelling from a camera's view.
    hooks.makeTemperaturePage = [](QWidget* parent) -> QWidget* {
        try {
            return new TempWindowDisplayWidget(parent);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    };
    hooks.resetTemperaturePage = [](QWidget* page, long cameraId) {
        if (auto* temperature = qobject_cast<TempWindowDisplayWidget*>(page))
            temperature->ResetCamaraID(cameraId);
    };

    // Feature panel's dialogs: device file access (command 93) and user
    // sets (command 94), run modally over the panel.
    hooks.runFileAccessDialog = &VeskFileAccessDialog::runForCamera;
    hooks.runUserSetDialog = &VeskFeatureSaveWidget::runForCamera;

    // Colour-correction matrix editor of the image-processing rows.
    hooks.makeCCMWidget = &VeskCCMWidget::create;
    hooks.updateCCMWidget = &VeskCCMWidget::update;

    return hooks;
}
