#pragma once

#include <QList>
#include <QString>

class QWidget;

// The device list's operations that the central and the main window call,
// by the names and signatures the device list (QDevListWidget) gives them.
// The device list implements it beside IVeskDeviceList (which holds its
// directory look-ups, such as GetDeviceInfo and ChangeCameraMulticastInfo)
// and is the widget the central window makes for its Device dock; the
// windows reach it through COMMONINTERFACE::devListWidget(). Its signals
// (SigOnOpenCamera(long), SigCloseCamera(long), SigOnOpenGenTLInterface(int),
// SigCloseGenTLInterface(int), SigToolBarBtnClicked(int,long),
// SigUpdatePreTitle(long)) and its slot OnSigExpand(bool) are connected by
// their signatures. GUI thread only.
class IVeskDevListWidget {
public:
    // The key of findCamera.
    enum FindCameraType { FindByIP = 0, FindByMac = 1, FindBySerialNumber = 2 };

    // Starts the first enumeration of GigE, USB and GenTL devices.
    virtual void InitEnumDevice() = 0;
    // Whether GigE and USB (and Camera Link with true) have finished one pass;
    // the first call of the process requests that pass.
    virtual bool IsEnumDeviceOnce(bool withCameraLink) = 0;
    // The device texts are decoded anew with the encoding (0 UTF-8, else the locale's).
    virtual void refreshEncodeType(int type) = 0;
    // Automatic re-enumeration of GigE and USB on (every 30 s) or off.
    virtual void SetDetectAutoScan(bool on) = 0;
    // The toolbar's tool tips follow the configured shortcuts.
    virtual void UpdateShortCutTips() = 0;
    // The toolbar's buttons follow the state of the camera.
    virtual void UpdateToolBarBtn(int id) = 0;
    // Context-menu commands on the current item.
    virtual void OnModifiedIP() = 0;
    virtual void OnEditMulticast() = 0;
    virtual void OnRenameUserID() = 0;
    virtual void OnAddRemoteCamera() = 0;
    // The modify-IP dialog for a camera this program has not opened.
    virtual void ForceDeviceIP(long id) = 0;
    // Whether a GenTL-interface item with this identifier exists.
    virtual bool IsGenTlInterface(int id) = 0;
    // The cameras behind the interface that have a task, in child order.
    virtual void GetAllInterfaceOpenDevice(int interfaceId, QList<long>& out) = 0;
    // Lists (an open interface's handle) or drops (null) the cameras behind it.
    virtual void EnumInterfaceCamera(int interfaceId, void* handle) = 0;
    // The identifier of the first camera whose IP, MAC or serial number text
    // equals value exactly; -1 when none.
    virtual long findCamera(FindCameraType type, const QString& value) = 0;
    // The item states after a finished operation of the camera worker.
    virtual void OnCameraOpen(long id) = 0;
    virtual void OnCameraClose(long id) = 0;
    virtual void OnStartGrabbing(long id) = 0;
    virtual void OnStopGrabbing(long id) = 0;
    virtual void OnGenTLInterfaceOpen(long id) = 0;
    virtual void OnGenTLInterfaceClose(long id) = 0;
    // The camera's connection was lost.
    virtual void OnCameraDisconnect(long id) = 0;
    // The device tree, whose sigEndDrag() ends a drag onto the multi-view.
    virtual QWidget* DragTreeWidget() = 0;

protected:
    // The device list is a widget owned by the central window, never deleted
    // through this interface.
    ~IVeskDevListWidget() = default;
};
