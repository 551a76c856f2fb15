#pragma once

#include "IVeskDevListWidget.h"
#include "IVeskDeviceList.h"
#include "IVeskListen.h"

#include <scoutlist/LumoDeviceRecords.h>

#include <skinkit/CustomWidget.h>

#include <QFont>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVector>

class CustomLabel;
class CustomMenu;
class QAction;
class QDevListToolBar;
class QSplitter;
class QTimer;
class QTreeWidgetItem;
class QVBoxLayout;
class QHBoxLayout;
class VeskDeviceInfoTree;
class VeskDeviceTree;

// The "Device" dock's content: the device tree with the toolbar above it,
// the details of the selected item below it and the no-device placeholder.
// It turns the user's gestures on the tree into requests to the central
// window, keeps the tree's selection and the system's current camera in
// step, runs the automatic re-enumeration, writes the state of every camera
// and GenTL interface this program opens onto its item, keeps each camera's
// multicast setting on its item, and is the system's directory of the
// enumerated devices.
//
// Threads: the panel, its tree and their items belong to the GUI thread.
// Every operation of the directory (IVeskDeviceList among them) refuses to
// run on another thread: it logs, touches no item and answers "not found";
// the camera operation worker gathers what it needs on the GUI thread and
// hands its writes back there queued.
//
// What the central window does with it: it hosts the panel in its Device
// dock; connects SigOnOpenCamera, SigCloseCamera, SigOnOpenGenTLInterface
// and SigCloseGenTLInterface to its camera operations and OnSigExpand to the
// dock's expand button; dispatches SigToolBarBtnClicked(command, id of the
// current item), calling back OnModifiedIP (51), OnEditMulticast (52),
// OnRenameUserID (53) and OnAddRemoteCamera (57); after every finished
// operation of the worker it calls OnCameraOpen, OnCameraClose,
// OnStartGrabbing, OnStopGrabbing, OnGenTLInterfaceOpen,
// OnGenTLInterfaceClose or OnCameraDisconnect for the device; ForceDeviceIP
// for an unreachable GigE camera the user opens; IsEnumDeviceOnce while it
// waits for the first passes.
class QDevListWidget : public CustomWidget,
                       public IVeskListen,
                       public IVeskDeviceList,
                       public IVeskDevListWidget {
    Q_OBJECT
public:
    // The context menu's entries, in menu order.
    enum MenuEntry {
        MenuConnect,
        MenuGrabbing,
        MenuModifyIP,
        MenuMulticast,
        MenuRename,
        MenuStayTop,
        MenuU3VTransfer,
        MenuGVCP,
        MenuGVSP,
        MenuDeleteCti,
        MenuEventMonitor,
        MenuSaveXml,
        MenuAddRemote,
        MenuBaudRate,
        MenuFirmware,
        MenuDeadPixel,
        MenuEntryCount
    };

    // Throws std::bad_alloc when a part cannot be built or the settings are
    // missing.
    explicit QDevListWidget(QWidget* parent = nullptr);
    ~QDevListWidget() override;
    void Release();

    // ---- enumeration ----
    // On: one GigE and USB pass now, then every refresh interval.
    void SetDetectAutoScan(bool on) override;
    // The start-up enumeration: GigE, USB and GenTL.
    void InitEnumDevice() override;
    // Whether GigE and USB (and with cameraLink Camera Link) have ended a
    // pass; asks for a pass of each of them that was never asked for.
    bool IsEnumDeviceOnce(bool cameraLink) override;
    // Hands an opened (or, null, closed) interface's handle to the tree and
    // asks for a GenTL pass.
    void EnumInterfaceCamera(int interfaceId, void* handle) override;
    void setEnableEnumDevices(bool enable);
    // The automatic pass runs only while this is true.
    bool refreshGate() const { return m_bRefreshGate; }
    // The period of the automatic pass; 30 s unless a test shortens it.
    static void setAutoRefreshIntervalMs(int ms);
    int autoRefreshIntervalMs() const;
    bool isAutoRefreshRunning() const;

    // ---- directory (GUI thread) ----
    bool GetDeviceInfo(long camId, _LUMO_STRUCT_DEVICE_INFO_& out) override;
    QVector<_LUMO_STRUCT_DEVICE_INFO_> GetDeviceVector() override;
    bool GetNetWorkInfo(long id, _LUMO_NETWORK_& out);
    QVector<_LUMO_NETWORK_> GetNetWorkVector() override;
    bool GetUSBControlInfo(long id, _LUMO_USBCONTROLLER_INFO_& out);
    QVector<_LUMO_USBCONTROLLER_INFO_> GetUSBControllerVector();
    bool GetGenTLInterfaceInfo(long ifId, _LUMO_GENTL_IF_INFO_& out) override;
    QString GetCameraName(long camId) override;
    QString GetInterfaceName(long ifId) override;
    bool IsGenTlInterface(int id) override;
    bool IsOpenByVirtualPort(long ifId) override;
    void GetAllInterfaceOpenDevice(int interfaceId, QList<long>& out) override;
    long findCamera(FindCameraType type, const QString& value) override;
    // The device tree, whose drags end on the multi-view.
    QWidget* DragTreeWidget() override;
    VeskDeviceTree* deviceTree() const { return m_pDeviceTree; }

    // ---- forwarders ----
    void refreshEncodeType(int encoding) override;
    void UpdateToolBarBtn(int id) override;
    void UpdateShortCutTips() override;
    QDevListToolBar* toolBar() const { return m_pToolBar; }
    VeskDeviceInfoTree* deviceInfoTree() const { return m_pDeviceInfoTree; }
    QWidget* placeholder() const { return m_pNoDeviceWidget; }
    bool isExpanded() const { return m_bExpanded; }

    // ---- information pane ----
    bool InitDeviceInfoTree();
    void ShowNoDeviceInfo(bool show);
    void ShowDeviceInfo(long id);
    void ShowGigEDeviceInfo(_LUMO_STRUCT_DEVICE_INFO_& device);
    void ShowUSBDeviceInfo(_LUMO_STRUCT_DEVICE_INFO_& device);
    void ShowCamLinkDeviceInfo(_LUMO_STRUCT_DEVICE_INFO_& device);
    void ShowGenTLDeviceInfo(_LUMO_STRUCT_DEVICE_INFO_& device);
    void ShowNetworkInfo(long id);
    void ShowUSBControlInfo(long id);
    void ShowGenTLInterface(long id);

    // ---- states of opened devices (after each finished operation) ----
    void OnCameraOpen(long id) override;
    void OnCameraClose(long id) override;
    void OnStartGrabbing(long id) override;
    void OnStopGrabbing(long id) override;
    void OnGenTLInterfaceOpen(long id) override;
    void OnGenTLInterfaceClose(long id) override;
    void OnCameraDisconnect(long id) override;

    // ---- multicast settings ----
    _STRUCT_MULTICAST_ GetMulticastInfo(long id);
    void UpdaterMulticast(long camId, _STRUCT_MULTICAST_ m) override;
    void ChangeCameraMulticastInfo(long camId, _STRUCT_MULTICAST_& out) override;
    _VESK_TRANSMISSION_TYPE_T GetTransmissionType(const _STRUCT_MULTICAST_& m) override;
    bool IsCameraReceiveMode(long camId) override;
    // The "Multicast Settings" command for the tree's current item.
    void OnEditMulticast() override;

    // ---- device commands ----
    void OnStayTopClicked(QTreeWidgetItem* item);
    // The firmware dialog of the current item, shown without blocking.
    void OnFirmwareUpdate();
    void OnDeadPixelCorrection();
    void OnModifiedIP() override;
    // The modify-IP dialog of a camera this program has not opened.
    void ForceDeviceIP(long id) override;
    void OnRenameUserID() override;
    // Adds a GigE camera by the address the user types.
    void OnAddRemoteCamera() override;
    CustomMenu* contextMenu() const { return m_pContextMenu; }
    QAction* menuAction(MenuEntry entry) const { return m_pMenuActions[entry]; }
    QWidget* firmwareDialog() const { return m_pFirmwareDlg.data(); }

    // Listener bus: event 1 makes the tree follow a current camera chosen
    // elsewhere.
    void notify(int event, void* data) override;

signals:
    void SigOnOpenCamera(long lCamID);
    void SigOnOpenGenTLInterface(int nID);
    void SigCloseCamera(long lCamID);
    void SigCloseGenTLInterface(int nID);
    void SigToolBarBtnClicked(int nIndex, long lCameraID);
    void SigUpdatePreTitle(long lCamID);

public slots:
    void OnDevListCunstomContextMenuRequested(const QPoint& pos);
    void OnRBtnClicked(QAction* pAction);
    void OnTreeItemDoubleClicked(QTreeWidgetItem* item, int column);
    void OnTreeSelectesChanged();
    void OnUpdateCamera(QTreeWidgetItem* pDevItem);
    void OnDeleteCamera(QTreeWidgetItem* pDevItem);
    void OnNewCamera(QTreeWidgetItem* pDevItem);
    void OnDeleteInterface(QTreeWidgetItem* pDevItem);
    void OnUpdateInterface(QTreeWidgetItem* pDevItem);
    void DeleteUnNormalGigECamera(long lDevID);
    void OnSigExpand(bool bExpand);
    void OnConnectBtnClicked(long lCamID, bool bIsGenTLInterface);
    void OnBeforeRefreshBtnClicked(int nType);
    void OnToolBarBtnClicked(int nIndex);
    void OnDeviceTreeScrollBarValueChanged();
    void OnBeforeDeleteCtiFile(const QString& strCtiFile);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void AutoEnumGigeU3V();

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    void RefreshWidgetInfo();

    // Shows what belongs to an item of the type (cameras and interfaces
    // keep id, every other kind shows as -1) and returns that identifier.
    long showItemInfo(int type, long id);
    void doTreeItemClicked(int type, long id);
    bool guiThreadOnly(const char* operation) const;

    bool InitContextMenu();
    void SetMenuTexts();
    // Shows the entries that belong to the item; false when none does.
    bool prepareContextMenu(QTreeWidgetItem* item);
    void setEntry(MenuEntry entry, bool visible, bool enabled);
    void setConnectEntries(int state);

    // The rows of the information pane: label and value per detail.
    using InfoRowList = QVector<QPair<QString, QString>>;
    void showInfoRows(const QString& group, const InfoRowList& rows);
    void clearInfoRows();
    // Gives the information pane the height of its rows from what the
    // device tree above does not need, unless the user has sized the two.
    void fitInfoPane();

    QTreeWidgetItem* findItemOfType(int type, long id) const;
    // Writes a state into the record of a camera item (its info role).
    void writeCameraState(QTreeWidgetItem* item, unsigned state);
    void setItemBold(QTreeWidgetItem* item, bool bold);
    void applyCameraState(long id, int operation);
    void followInterfaceGrabbing(QTreeWidgetItem* item);
    // Every GenTL interface item of the producer that provides iface.
    QList<QTreeWidgetItem*> interfacesOfProducer(QTreeWidgetItem* iface) const;
    // Stops and closes the devices open behind the interfaces, then the
    // interfaces, waiting for the worker.
    void closeBehindInterfaces(const QList<QTreeWidgetItem*>& interfaces);

    bool m_bInBroadcast = false;
    bool m_bExpanded = true;
    bool m_bRefreshGate = true;
    int m_nSavedIndentation = 20;
    QTimer* m_pRefreshTimer = nullptr;
    QFont m_normalFont;
    QFont m_boldFont;
    VeskDeviceTree* m_pDeviceTree = nullptr;
    QVBoxLayout* m_pTreePageLayout = nullptr;
    QVBoxLayout* m_pInfoPageLayout = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    QVBoxLayout* m_pNoDeviceLayout = nullptr;
    QHBoxLayout* m_pNoDeviceImageLayout = nullptr;
    QHBoxLayout* m_pNoDeviceTextLayout = nullptr;
    QWidget* m_pNoDeviceWidget = nullptr;
    QSplitter* m_pSplitter = nullptr;
    QDevListToolBar* m_pToolBar = nullptr;
    CustomLabel* m_pNoDeviceImage = nullptr;
    CustomLabel* m_pNoDeviceText = nullptr;
    VeskDeviceInfoTree* m_pDeviceInfoTree = nullptr;
    CustomMenu* m_pContextMenu = nullptr;
    QAction* m_pMenuActions[MenuEntryCount] = {};
    // The open firmware dialog, or null; it deletes itself on close.
    QPointer<QWidget> m_pFirmwareDlg;
    QWidget* m_pTreePage = nullptr;
    QWidget* m_pInfoPage = nullptr;
    // What the information pane shows, so that a round showing the same
    // rows again leaves it alone.
    bool m_bInfoRowsShown = false;
    // The user dragged the line between the tree and the pane: the pane
    // keeps the height the user gave it.
    bool m_bSplitterMoved = false;
    QString m_strShownGroup;
    InfoRowList m_shownRows;
    // Interface types of IsEnumDeviceOnce that a pass was asked for.
    unsigned m_nRequestedEnumTypes = 0;

    static int s_nAutoRefreshIntervalMs;
};
