#pragma once

#include <IVeskDeviceList.h>
#include <IVeskListen.h>
#include <VeskOperateCameraThread.h>

#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QRenderWidget;
class IVeskRenderView;

// Helpers of the camera-view tests that run the real view over the real
// task registry, operation worker and virtual cameras.
namespace ViewTest {

// One multi-camera panel as its forwarder reaches it: the cells it was
// given, by camera and column.
class PanelRecorder : public QWidget {
    Q_OBJECT
public:
    QString cell(long id, int column) const { return m_cells.value(qMakePair(id, column)); }
    int writes(long id, int column) const { return m_writes.value(qMakePair(id, column)); }
    void clear()
    {
        m_cells.clear();
        m_writes.clear();
    }

public slots:
    void addCameraRow(long) { }
    void removeCameraRow(long) { }
    void setData(long id, int column, QString text)
    {
        m_cells.insert(qMakePair(id, column), text);
        ++m_writes[qMakePair(id, column)];
    }
    void setBandwidthData(long, unsigned, unsigned, unsigned) { }

private:
    QMap<QPair<long, int>, QString> m_cells;
    QMap<QPair<long, int>, int> m_writes;
};

// The device list over records of the virtual set, as the operation worker
// asks it.
class DeviceList : public QWidget, public IVeskDeviceList {
public:
    bool add(long id, unsigned type, const char* serial);
    bool GetDeviceInfo(long camId, _LUMO_STRUCT_DEVICE_INFO_& out) override;
    QString GetCameraName(long camId) override { return m_names.value(camId); }
    bool IsCameraReceiveMode(long) override { return false; }
    void ChangeCameraMulticastInfo(long, _STRUCT_MULTICAST_& out) override { out = _STRUCT_MULTICAST_(); }
    _VESK_TRANSMISSION_TYPE_T GetTransmissionType(const _STRUCT_MULTICAST_&) override
    {
        return _VESK_TRANSMISSION_TYPE_T {};
    }
    void UpdaterMulticast(long, _STRUCT_MULTICAST_) override { }
    bool GetGenTLInterfaceInfo(long, _LUMO_GENTL_IF_INFO_&) override { return false; }
    QString GetInterfaceName(long) override { return QString(); }
    bool IsOpenByVirtualPort(long) override { return false; }

private:
    QMap<long, _LUMO_STRUCT_DEVICE_INFO_> m_records;
    QMap<long, QString> m_names;
};

// Stands in for the central window: it opens and closes cameras through the
// operation worker, and, as the central window does through the camera
// views' registry, tells each camera's view when an operation ended and
// answers the commands the view hands to the dispatcher.
class CentralStandIn : public QObject, public IVeskListen {
    Q_OBJECT
public:
    CentralStandIn();
    ~CentralStandIn() override;

    // A camera of the virtual set under an identifier in the device list.
    bool addCamera(long id, unsigned type, const char* serial) { return m_list.add(id, type, serial); }
    // Runs one operation of the worker to its end; true when it succeeded.
    bool run(VeskOperateCameraThread::OperateType type, long id);
    // Connects the view of a local file as the central window does.
    void wireView(IVeskRenderView* view);
    // The view of an identifier through the registry and the views' seam,
    // as the central window finds it.
    static IVeskRenderView* renderView(long id);
    static QRenderWidget* viewOf(long id);

    void notify(int event, void* data) override;

    struct Command {
        int command;
        long cameraId;
    };
    std::vector<Command> commands;
    // Called after the stand-in handled a command.
    std::function<void(int command, long cameraId)> onCommand;
    int lostPacketNotices = 0;

public slots:
    void OnToolBarBtnClicked(int nIndex, long lCameraID);
    void OnLostPacketSerious() { ++lostPacketNotices; }

private:
    DeviceList m_list;
    std::vector<VeskOperateCameraThread::OperateResultInfo> m_ends;
};

// Waits, running events, until the condition holds; false on time-out.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 15000);

} // namespace ViewTest
