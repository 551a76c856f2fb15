#include "RenderViewTestSupport.h"

#include "SimCamera.h"

#include <COMMONINTERFACE.h>
#include <IVeskCameraViews.h>
#include <IVeskRenderView.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QRenderWidget.h>
#include <QTaskManager.h>

#include <QTest>

namespace ViewTest {

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool DeviceList::add(long id, unsigned type, const char* serial)
{
    _LUMO_STRUCT_DEVICE_INFO_ record {};
    record.nDeviceID = int32_t(id);
    record.nDevState = 1;
    // The lookup fills the record before either map is touched, so an unknown type or serial
    // leaves the list as it was.
    if (!SimCamera::findDevice(type, serial, &record.stDevInfo))
        return false;
    m_records.insert(id, record);
    m_names.insert(id, QString::fromLatin1(serial));
    return true;
}

bool DeviceList::GetDeviceInfo(long camId, _LUMO_STRUCT_DEVICE_INFO_& out)
{
    if (!m_records.contains(camId))
        return false;
    out = m_records.value(camId);
    return true;
}

CentralStandIn::CentralStandIn()
{
    COMMONINTERFACE::setDevListWidget(&m_list);
    VeskOperateCameraThread::setListener(this);
}

CentralStandIn::~CentralStandIn()
{
    // Running operations end while the listener and m_list still exist; only then are the pointers
    // to them cleared, before the members are destroyed.
    VeskOperateCameraThread::waitForEnding(true);
    VeskOperateCameraThread::setListener(nullptr);
    VeskOperateCameraThread::releaseInstance();
    COMMONINTERFACE::setDevListWidget(nullptr);
}

IVeskRenderView* CentralStandIn::renderView(long id)
{
    // The registry makes the view on first use; the views' seam hands out
    // its operations.
    COMMONINTERFACE::renderWidgetInstance(id);
    IVeskCameraViews* views = COMMONINTERFACE::cameraViews();
    return views ? views->view(id) : nullptr;
}

QRenderWidget* CentralStandIn::viewOf(long id)
{
    IVeskRenderView* view = renderView(id);
    return view ? qobject_cast<QRenderWidget*>(view->qobject()) : nullptr;
}

bool CentralStandIn::run(VeskOperateCameraThread::OperateType type, long id)
{
    // Counted before queueing, so an end that comes early is not missed: with two ends recorded,
    // the wait is over at the third. Whichever end comes next is taken, so operations must not
    // overlap.
    const size_t before = m_ends.size();
    VeskOperateCameraThread::addOperateCamera(type, id);
    if (!waitFor([&] { return m_ends.size() > before; }))
        return false;
    VeskOperateCameraThread::waitForEnding(true);
    return !m_ends.back().bFailed;
}

void CentralStandIn::wireView(IVeskRenderView* view)
{
    QObject* object = view->qobject();
    // The interface gives only a QObject, hence the connection by signature text. The unique type
    // keeps a second connect of the same view from doubling each command.
    connect(object, SIGNAL(SigToolBarBtnClicked(int, long)), this, SLOT(OnToolBarBtnClicked(int, long)),
        Qt::UniqueConnection);
    connect(object, SIGNAL(SigLostPacketSerious()), this, SLOT(OnLostPacketSerious()), Qt::UniqueConnection);
}

void CentralStandIn::notify(int event, void* data)
{
    if (event != 11 || !data)
        return;
    const auto info = *static_cast<VeskOperateCameraThread::OperateResultInfo*>(data);
    // Stored ahead of the failure check, because run() must see failed ends too.
    m_ends.push_back(info);
    if (info.bFailed)
        return;
    const long id = info.lCameraID;
    switch (info.eType) {
    case VeskOperateCameraThread::OPERATE_CONNECT_CAMERA:
        if (IVeskRenderView* view = renderView(id)) {
            view->OnCameraOpen();
            view->OnDispalyRateChanged(30);
            wireView(view);
        }
        break;
    case VeskOperateCameraThread::OPERATE_START_GRABBING:
        if (IVeskRenderView* view = renderView(id)) {
            view->OnStartRender();
            view->UpdateToolBarBtn(int(id));
        }
        break;
    case VeskOperateCameraThread::OPERATE_STOP_GRABBING:
        if (IVeskRenderView* view = renderView(id)) {
            view->OnStopGrabbing();
            view->UpdateToolBarBtn(int(id));
        }
        break;
    case VeskOperateCameraThread::OPERATE_DISCONNECT_CAMERA:
        // Looks the widget up without renderView(), which would make a view just to remove it.
        if (QWidget* view = COMMONINTERFACE::findRenderWidget(id)) {
            if (auto* render = qobject_cast<QRenderWidget*>(view))
                render->OnStopRender();
            COMMONINTERFACE::removeRenderWidget(id);
        }
        break;
    default:
        break;
    }
}

void CentralStandIn::OnToolBarBtnClicked(int nIndex, long lCameraID)
{
    commands.push_back({ nIndex, lCameraID });
    IVeskRenderView* view = renderView(lCameraID);
    if (view) {
        switch (nIndex) {
        case 46:
            // Identifiers below -1 take the local playback path and those from 0 up the camera
            // path; -1 does nothing here.
            if (lCameraID < -1) {
                view->OnActionLocalPlaying();
                view->UpdateToolBarBtn(int(lCameraID));
            } else if (lCameraID >= 0) {
                QCameraBasicTask* basic = QTaskManager::Instance()->GetTaskByID(lCameraID, false, false);
                QCameraTask* camera = basic ? basic->_CameraTak() : nullptr;
                if (camera)
                    VeskOperateCameraThread::addOperateCamera(camera->IsShotting()
                            ? VeskOperateCameraThread::OPERATE_STOP_GRABBING
                            : VeskOperateCameraThread::OPERATE_START_GRABBING,
                        lCameraID);
            }
            break;
        case 71:
            view->DisplayZoomIn();
            break;
        case 72:
            view->DisplayZoomOut();
            break;
        case 73:
            view->DisplayZoomToFit();
            break;
        case 74:
            view->DisplayResume();
            break;
        default:
            break;
        }
    }
    // Called even when there was no view, and after any start or stop was queued, though that
    // operation may not have ended yet.
    if (onCommand)
        onCommand(nIndex, lCameraID);
}

} // namespace ViewTest
