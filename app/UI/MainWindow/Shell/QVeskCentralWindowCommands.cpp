// The dispatcher of every program-wide command (identifiers 30 to 95) and
// the small actions it runs itself.
#include "QVeskCentralWindow.h"

#include "COMMONINTERFACE.h"
#include "IVeskDeviceList.h"
#include "IVeskDeviceTools.h"
#include "IVeskFeaturePanel.h"
#include "IVeskFeatureTree.h"
#include "IVeskMultiView.h"
#include "IVeskRenderView.h"
#include "IVeskThermalTool.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QMessageLogMngWidget.h"
#include "QTaskManager.h"
#include "QVeskMainWindow.h"
#include "VeskEventLogWidget.h"
#include "VeskRenderViews.h"
#include "VeskShellHooks.h"
#include "VeskUtilities.h"

#include <basekit/VeskStringUtil.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QDialog>
#include <QDir>
#include <QtDebug>

namespace {

// The limit counts UTF-8 bytes, not characters. A path of exactly 256 bytes passes, while 86
// characters of three bytes each make 258 and are refused.
constexpr int kMaxPathBytes = 256;

// As the central window's own: only a window built without the part (never
// the program's, whose start-up installs them all) gets here.
void missingOnce(const char* what)
{
    // The set lives as long as the program and is shared by all windows. It is keyed by the text
    // passed in, so a button pressed ten times logs one warning, while two different texts for one
    // part would log twice.
    static QSet<QByteArray> s_logged;
    if (s_logged.contains(what))
        return;
    s_logged.insert(what);
    qWarning("The dispatcher skips %s: it was not installed", what);
}

// Accepts null, so the handlers can pass on whatever their getter or member holds.
void showPanel(QWidget* panel)
{
    if (!panel)
        return;
    // The modality has to be settled before the panel is shown: Qt does not apply a change to a
    // visible window until it is hidden and shown again. A modeless panel leaves the main window
    // usable beside it.
    if (auto* dialog = qobject_cast<QDialog*>(panel))
        dialog->setModal(false);
    panel->show();
}

} // namespace

// Toolbar buttons and shortcuts both end up here, and the guard applies to every index, even to
// commands that take no camera, such as full screen. Cases that hand on no identifier do not act
// on lCameraID: their handlers use m_lCurrentCameraID or leave the choice to the part they call.
void QVeskCentralWindow::OnToolBarBtnClicked(int nIndex, long lCameraID)
{
    // The guard: a command needs the camera's feature tree and view. A
    // window built without either part still runs the command.
    IVeskFeatureTree* tree = nullptr;
    if (IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel()) {
        // From here on a null tree can only mean that the feature panel is not installed, because
        // a camera without a tree has already returned. Case 89 relies on this and tests the
        // pointer again.
        tree = panel->featureTree(lCameraID, false);
        if (!tree)
            return;
        // A pending edit must not interfere with the command.
        tree->ClearTreeViewInfo();
    } else {
        missingOnce("the feature tree's editor");
    }
    // The view is demanded only once view support is registered. By now the tree has been cleared,
    // so a command refused here has still dropped the pending edit.
    if (VeskRenderViews::registered() && !COMMONINTERFACE::renderWidgetInstance(lCameraID))
        return;

    switch (nIndex) {
    case 30:
        OnActionPTPCommand();
        break;
    case 45:
        OnActionConnect(lCameraID);
        break;
    case 46:
        // The sign of the identifier picks the kind of source: 3 calls OnActionGrabbing(3, false),
        // -2 calls OnActionLocalGrabbing(-2), and -1 matches neither branch and does nothing.
        if (lCameraID >= 0)
            OnActionGrabbing(lCameraID, false);
        else if (lCameraID < -1)
            OnActionLocalGrabbing(lCameraID);
        break;
    case 47:
        // Unlike command 46, this one has no local counterpart, so every negative identifier is
        // ignored.
        if (lCameraID >= 0)
            OnActionGrabbing(lCameraID, true);
        break;
    case 48:
        // The null test is still needed after the guard, which lets the command through when no
        // views are registered.
        if (IVeskRenderView* view = renderView(lCameraID))
            view->ChangedDisplayMode();
        break;
    case 49:
        OnActionStartBatchGrabbing();
        break;
    case 50:
        OnActionStopBatchGrabbing();
        break;
    case 51:
        OnActionModifiedIP();
        break;
    case 52:
        OnActionEditMultiCast();
        break;
    case 53:
        OnActionRenameUserID();
        break;
    case 54:
        OnActionEventLog(lCameraID);
        break;
    case 55:
        OnActionSaveGenIcamFile(lCameraID);
        break;
    case 56:
        OnActionNetworkFeatureSetting();
        break;
    case 57:
        OnActionAddRemoteCamera();
        break;
    case 58:
        OnActionBauderatesSetting();
        break;
    case 66:
        OnActionMultiFrameEditor();
        break;
    case 67:
        OnActionFullScreen();
        break;
    case 68:
        OnActionEmbeddedWidget();
        break;
    case 69:
        OnActionStatusWidget();
        break;
    case 70:
        OnActionLogsWidget();
        break;
    case 71:
        OnActionZoomIn(lCameraID);
        break;
    case 72:
        OnActionZoomOut(lCameraID);
        break;
    case 73:
        OnActionZoomToFit(lCameraID);
        break;
    case 74:
        OnActionZoomResume(lCameraID);
        break;
    case 75:
        OnActionRotateLeft(lCameraID);
        break;
    case 76:
        OnActionRotateRight(lCameraID);
        break;
    case 79:
        OnActionSaveImg(lCameraID);
        break;
    case 80:
        OnActionRecord(lCameraID, true, true, false, 0);
        break;
    case 88:
        OnActionRGBExport(lCameraID);
        break;
    case 89: {
        // Support is judged by the camera's feature tree holding this property, not by model or
        // type. Without a tree the user gets the same message as for a camera lacking the
        // property; a missing thermal tool passes silently.
        if (tree && tree->propertyItemByName(QStringLiteral("TempControlLoad"))) {
            if (IVeskThermalTool* thermal = COMMONINTERFACE::thermalTool())
                thermal->StartWindows(lCameraID);
        } else {
            QFunction::ShowMessage(
                this, tr("The current camera does not support this function."), QString(), QString(), 2);
        }
        break;
    }
    case 91:
        OnActionImportFeatures();
        break;
    case 92:
        OnActionExportFeatures();
        break;
    case 93:
        OnActionFileAccess();
        break;
    case 94:
        OnActionFeaturesSave();
        break;
    case 95:
        OnActionFeaturesRefresh();
        break;
    default:
        // 31 to 44, 59 to 65 (the device list's own menu), 77, 78 (a view's
        // region answers), 81 to 87, 90 and everything outside 30 to 95.
        break;
    }
}

void QVeskCentralWindow::OnActionShortCut(int nIndex)
{
    // A shortcut carries no camera of its own, so the current one is filled in and then has to
    // pass the same guard as a toolbar click.
    OnToolBarBtnClicked(nIndex, m_lCurrentCameraID);
}

void QVeskCentralWindow::OnActionBuildInControl()
{
    // The dialog is made at its first use and kept for later calls. If the maker returns null,
    // nothing is kept and the next call tries again.
    if (!m_pBuildInControlWidget) {
        if (!makers().buildInControl) {
            missingOnce("the Build-In Control dialog");
            return;
        }
        m_pBuildInControlWidget = makers().buildInControl(this);
        if (!m_pBuildInControlWidget)
            return;
    }
    // exec() below runs its own event loop, so this handler can be reached again while the dialog
    // is open; the test keeps it from being executed twice.
    if (m_pBuildInControlWidget->isVisible())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(m_pBuildInControlWidget.data()))
        dialog->exec();
}

// Refreshes in a fixed order: device list, view, feature panel, main menu. The first argument is
// unused.
void QVeskCentralWindow::UpdateToolBarBtn(int, long lCameraID)
{
    // A part that was not installed is passed over; one that is there but
    // has nothing for the camera ends the refresh.
    if (IVeskDevListWidget* list = devList()) {
        // The device list follows the current camera only, so a refresh for another camera leaves
        // its buttons alone but goes on to the other parts.
        if (lCameraID == m_lCurrentCameraID)
            list->UpdateToolBarBtn(int(lCameraID));
    }
    if (VeskRenderViews::registered()) {
        IVeskRenderView* view = renderView(lCameraID);
        // Returning here also skips the feature panel and the main menu.
        if (!view)
            return;
        view->UpdateToolBarBtn(int(lCameraID));
    }
    if (IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel())
        panel->UpdateToolBarBtn(lCameraID);
    auto* main = qobject_cast<QVeskMainWindow*>(COMMONINTERFACE::mainWindow());
    if (!main)
        return;
    main->UpdateMenuActions();
}

void QVeskCentralWindow::SetToolBarCrossHelperBtnEnable(long lCameraID)
{
    if (IVeskRenderView* view = renderView(lCameraID))
        view->SetToolBarCrossHelperBtnEnable();
}

// This handler and the five after it look the view up afresh at each call and keep no pointer to
// it; without a view they do nothing.
void QVeskCentralWindow::OnActionZoomIn(long id)
{
    if (IVeskRenderView* view = renderView(id))
        view->DisplayZoomIn();
}

void QVeskCentralWindow::OnActionZoomOut(long id)
{
    if (IVeskRenderView* view = renderView(id))
        view->DisplayZoomOut();
}

void QVeskCentralWindow::OnActionZoomToFit(long id)
{
    if (IVeskRenderView* view = renderView(id))
        view->DisplayZoomToFit();
}

void QVeskCentralWindow::OnActionZoomResume(long id)
{
    if (IVeskRenderView* view = renderView(id))
        view->DisplayResume();
}

void QVeskCentralWindow::OnActionRotateLeft(long id)
{
    if (IVeskRenderView* view = renderView(id))
        view->RotateLeft();
}

void QVeskCentralWindow::OnActionRotateRight(long id)
{
    if (IVeskRenderView* view = renderView(id))
        view->RotateRight();
}

void QVeskCentralWindow::OnActionEmbeddedWidget()
{
    showPanel(embeddedWidget());
}

void QVeskCentralWindow::OnActionStatusWidget()
{
    showPanel(statusWidget());
}

void QVeskCentralWindow::OnActionLogsWidget()
{
    showPanel(m_pMessageLogWidget);
}

void QVeskCentralWindow::OnActionFullScreen()
{
    if (IVeskMultiView* multi = COMMONINTERFACE::multiView())
        multi->InOrOutFullScreen();
    else
        missingOnce("full screen of the multi-view");
}

void QVeskCentralWindow::OnActionPTPCommand()
{
    IVeskDeviceTools* tools = COMMONINTERFACE::deviceTools();
    // The widget is created once and reused. The test below then covers both a missing tool and a
    // creation that returned null.
    if (tools && !m_pActionCommandWidget)
        m_pActionCommandWidget = tools->createActionCommandWidget(this);
    if (!tools || !m_pActionCommandWidget) {
        missingOnce("the action-command tool");
        return;
    }
    // The list is handed over at every opening, not just at creation, so a reused widget works
    // with the list the window holds now.
    tools->SetDeviceListWidget(m_pActionCommandWidget, m_pDevListWidget.data());
    m_pActionCommandWidget->show();
}

void QVeskCentralWindow::OnActionEventLog(long id)
{
    VeskEventLogWidget::showEventWidget(id);
}

// This handler and the three after it pass no camera on; the device list decides what the command
// applies to. Without a list they do nothing.
void QVeskCentralWindow::OnActionModifiedIP()
{
    if (IVeskDevListWidget* list = devList())
        list->OnModifiedIP();
}

void QVeskCentralWindow::OnActionEditMultiCast()
{
    if (IVeskDevListWidget* list = devList())
        list->OnEditMulticast();
}

void QVeskCentralWindow::OnActionRenameUserID()
{
    if (IVeskDevListWidget* list = devList())
        list->OnRenameUserID();
}

void QVeskCentralWindow::OnActionAddRemoteCamera()
{
    if (IVeskDevListWidget* list = devList())
        list->OnAddRemoteCamera();
}

void QVeskCentralWindow::OnActionImportFeatures()
{
    // Opening a project file calls the same method with true and the features' text; the menu
    // command passes false and an empty string instead.
    if (IVeskFeatureTree* tree = featureTree(m_lCurrentCameraID))
        tree->LoadCamFeatures(false, QString());
}

void QVeskCentralWindow::OnActionExportFeatures()
{
    if (IVeskFeatureTree* tree = featureTree(m_lCurrentCameraID))
        tree->SaveCamFeatures(false, QString());
}

void QVeskCentralWindow::OnActionFileAccess()
{
    if (IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel())
        panel->onFileAccess();
}

void QVeskCentralWindow::OnActionFeaturesSave()
{
    if (IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel())
        panel->onSaveFeatures();
}

void QVeskCentralWindow::OnActionFeaturesRefresh()
{
    if (IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel())
        panel->onRefreshFeature();
}

void QVeskCentralWindow::OnActionNetworkFeatureSetting()
{
    // A missing utility fails silently.
    VeskUtilities::launch(VeskUtilities::NetworkAdapter);
}

void QVeskCentralWindow::OnActionBauderatesSetting()
{
    // This interface is not the one devList() returns, so it is looked for at run time. The cast
    // gives null both for an absent list and for one that does not implement it, and one test
    // covers both.
    auto* list = dynamic_cast<IVeskDeviceList*>(m_pDevListWidget.data());
    if (!list)
        return;
    _LUMO_STRUCT_DEVICE_INFO_ device {};
    // The record starts zeroed and reaches the dialog only after this call has reported success.
    if (!list->GetDeviceInfo(m_lCurrentCameraID, device))
        return;
    IVeskDeviceTools* tools = COMMONINTERFACE::deviceTools();
    if (!tools) {
        missingOnce("the baud-rate dialog");
        return;
    }
    tools->execBauderatesDlg(m_lCurrentCameraID, device.stDevInfo, this);
}

void QVeskCentralWindow::OnActionSaveGenIcamFile(long id)
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(id, false, false) : nullptr;
    QCameraTask* camera = task ? task->_CameraTak() : nullptr;
    if (!camera)
        return;
    // The model name comes from the device: it is never trusted as a path.
    QString model = task->_GetCameraModelName();
    // The name is cleaned in place, and this must come before it is joined to the folder below.
    VeskInterface::RemoveIllegalChar(model);
    QString folder = m_strGenICamXmlFolder;
    // The folder of the last successful save comes first; until there is one, the configured
    // output folder is proposed.
    if (folder.isEmpty()) {
        QLocalCfg* cfg = QLocalCfg::Instance();
        folder = cfg ? cfg->GetDataOutputFolder() : QString();
    }
    // Both values go into a single arg() call, which replaces the markers in one pass. With
    // chained calls, a folder containing "%2" would have the model name put into it.
    const QString proposed = QStringLiteral("%1/%2.xml").arg(folder, model);
    const QString path = VeskShellHooks::get().saveFileName(this, tr("Save GenICam XML"), proposed, QString(),
        tr("File") + QStringLiteral("(*.xml)"), QStringLiteral("xml"), QStringList());
    // An empty path has zero bytes, so it passes this test and reaches the silent return below.
    if (path.toUtf8().size() > kMaxPathBytes) {
        qCritical("The file path is too long.");
        QFunction::ShowMessage(this, tr("The file path is too long."), QString(), QString(), 3);
        return;
    }
    if (path.isEmpty())
        return;
    if (camera->SaveGenICamXml(path)) {
        // The folder is remembered only after the file was written, so a failed save does not
        // change the next proposal. For "/data/out/cam.xml" it becomes "/data/out".
        m_strGenICamXmlFolder = path.left(path.lastIndexOf(QLatin1Char('/')));
        OnShowSaveMsg(tr("File saved."), QDir::toNativeSeparators(path));
    } else {
        QFunction::ShowMessage(this, tr("Failed to save the file."), QString(), QString(), 3);
    }
}

void QVeskCentralWindow::OnShowSaveMsg(const QString& text, const QString& path)
{
    auto* hint = new CustomSaveDoneHintDlg(this, text, path);
    hint->SetMsgText(text, path, false);
    // exec() returns once the hint is closed, so it can be deleted at once instead of staying a
    // child of the window until that is destroyed.
    hint->exec();
    delete hint;
}
