#pragma once

#include <scoutlist/LumoDeviceRecords.h>
#include <scoutlist/ScoutlistExport.h>

#include <skinkit/CustomTreeWidget.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class CustomPushButton;
class QMimeData;
class VeskDeviceTreePrivate;
class VeskDeviceTreeDelegate;

// The live device tree: one enumeration engine per interface type, whose
// events it turns into groups, network cards, USB controllers, GenTL
// interfaces and cameras. The program's device list derives from it.
//
// Threads: every operation, slot and signal but sigEventSink belongs to the
// GUI thread. The engines report on their worker threads through
// EnumEventSink, which only copies the records and emits sigEventSink; that
// signal reaches onEventSink queued (or at once when raised on the GUI
// thread, as for a GigE camera added by address). An engine starts its next
// round only after onEventSink has handled the end of the previous one, so
// the events of one engine are handled round by round.
class SCOUTLIST_EXPORT VeskDeviceTree : public CustomTreeWidget {
    Q_OBJECT
public:
    // Stored as int in ItemTypeRole of column 0 of every item.
    enum ItemType {
        Item1394Root = 0, // never made
        ItemCameraLinkRoot = 1, // never made
        ItemGenTLRoot = 2,
        ItemGigERoot = 3,
        ItemUSBRoot = 4,
        ItemNetWork = 5,
        ItemGigEVirtualRoot = 6,
        ItemUSBVirtualRoot = 7,
        ItemGigEOtherRoot = 8,
        ItemGigECamera = 11,
        ItemUSBCamera = 12,
        ItemCameraLinkCamera = 13,
        ItemGenTLCamera = 14,
        ItemGenTLInterface = 15,
        ItemUSBController = 16,
        ItemAll = 17,
    };
    Q_ENUM(ItemType)

    // Data roles of column 0.
    enum ItemRole {
        ItemTypeRole = Qt::UserRole + 1, // int, ItemType
        ItemIdRole = Qt::UserRole + 2, // int; -1 for groups and the All item
        ItemInfoRole = Qt::UserRole + 3, // the item's record
        ItemMulticastRole = Qt::UserRole + 4, // kept by the device list, never written here
        ItemRightBtnRole = Qt::UserRole + 5, // qulonglong: address of the item's right button
        ItemConnectedRole = Qt::UserRole + 6, // bool, GigE cameras
        ItemStayTopRole = Qt::UserRole + 7, // bool
    };

    // State of an item's right button.
    enum BtnState { BtnConnect = 0, BtnDisconnect = 1, BtnDisabled = 2 };
    Q_ENUM(BtnState)

    explicit VeskDeviceTree(QWidget* parent = nullptr);
    ~VeskDeviceTree() override;

    using CustomTreeWidget::cSetStyleSelector;
    void cSetStyleSelector(const QString& selector) override;

    QTreeWidgetItem* findItem(ItemType type, long id) const;
    QTreeWidgetItem* findCameraItem(long id) const;
    bool isCameraItem(QTreeWidgetItem* item) const;
    QString getCameraSerial(QTreeWidgetItem* item) const;
    void setCameraItemIcon(QTreeWidgetItem* item, _LUMO_DEV_STATE_ state);
    static int deviceType2ItemType(int deviceType);

    // True when every flag of 1, 4, 8 and 16 set in types has ended a round.
    bool hasEnumOnce(unsigned int types) const;
    void setEnableEnumDevices(bool enable);
    void setVisibleItemTypes(const QList<int>& types);
    bool isNetWorkCameraConnected(QTreeWidgetItem* item) const;
    void SetEnableVirtualPort(bool enable);
    // One round of each type set in types (1, 4, 8, 16).
    void updateDeviceTypes(unsigned int types, bool report, bool requeueHandles, bool showLoading);
    void setGenTLInterfaceHandle(int interfaceId, void* handle);
    long addRemoteDevice(_LUMO_STRUCT_DEVICE_INFO_& device);
    void SetOffCameraID(long id);
    void deleteCameraItem(QTreeWidgetItem* item);
    void setCurRightBtn(CustomPushButton* button, bool showProducerButton);
    void setRightBtnVisible(bool visible);
    void GetInterfaceItemList(const QString& ctiPath, QList<QTreeWidgetItem*>& out);
    bool Is3rdCtiInterface(QTreeWidgetItem* item);
    void DeleteCtiFile(QTreeWidgetItem* item);
    bool IsOpenByVirtualPort(long interfaceId);
    QTreeWidgetItem* findActualParentItem(_LUMO_STRUCT_DEVICE_INFO_& device);
    void setStayTopList(const QStringList& serials);
    void refreshEncodeType(int encoding);

signals:
    void sigEndDrag();
    void sigRightBtnClicked(long id, bool isGenTLInterface);
    void sigBeforeRefreshBtnClicked(int type);
    void sigNewNetWorkItem(QTreeWidgetItem* item);
    void sigDeleteNetWorkItem(QTreeWidgetItem* item);
    void sigUpdateNetWorkItem(QTreeWidgetItem* item);
    void sigNewDeviceItem(QTreeWidgetItem* item);
    void sigDeleteDeviceItem(QTreeWidgetItem* item);
    void sigUpdateDeviceItem(QTreeWidgetItem* item);
    void sigNewUSBControllerItem(QTreeWidgetItem* item);
    void sigDeleteUSBCtrollerItem(QTreeWidgetItem* item);
    void sigNewGenTLInterfaceItem(QTreeWidgetItem* item);
    void sigDeleteGenTLInterfaceItem(QTreeWidgetItem* item);
    void sigUpdateGenTLInterfaceItem(QTreeWidgetItem* item);
    void sigBeforeDeleteCti(const QString& path);
    void sigFinishEnumOnce(int type);
    // Raised on an engine's worker thread.
    void sigEventSink(const QVariant& iface, const QVariant& device, int code, int error, int type);

public slots:
    void onRightBtnClicked();
    void onNewNetWork(const QVariant& record);
    void onNewGenTLInterface(const QVariant& record);
    void onUpdateGenTLInterface(const QVariant& record);
    void onDeleteGenTLInterface(const QVariant& record);
    void onDeleteNetWork(const QVariant& record);
    void onUpdateNetWorkInfo(const QVariant& record);
    void onNewDevice(const QVariant& record);
    void onDeleteDevice(const QVariant& record);
    void onUpdateDeviceInfo(const QVariant& record);
    void onNewUSBController(const QVariant& record);
    void onDeleteUSBController(const QVariant& record);
    void onEndThread(int type, int error);
    void OnCtiFileChanged();
    void onEventSink(const QVariant& iface, const QVariant& device, int code, int error, int type);

protected:
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*> items) const override;

private:
    VeskDeviceTreePrivate* d;
    friend class VeskDeviceTreePrivate;
    friend class VeskDeviceTreeDelegate;
};
