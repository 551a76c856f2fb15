#pragma once

#include "IVeskDeviceList.h"
#include "IVeskListen.h"

#include <basekit/VeskRaceCheck.h>

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QCameraBasicTask;
class QCameraTask;

// Runs the slow camera operations (connect, disconnect, start and stop
// grabbing, open and close a GenTL interface) one after another on a thread
// of its own, so that the GUI stays responsive while cameras are opened and
// closed in batches. Callers queue identifiers per operation; the worker takes
// them in a fixed priority order, locks each device while it works on it and
// reports every start and end to one listener (events 10 and 11), to the
// message log and, for failures, in one message box each once the batch has
// ended.
//
// The object belongs to the GUI thread; only run() and the operation bodies
// execute on the worker thread. Everything the worker needs from the device
// list is read on the GUI thread when an id is queued, and what it writes
// back goes there queued: the worker never touches a widget.
//
// A start of grabbing also opens a recording armed before it (the encoder
// starts here, not on the camera's pull thread at its first frame).
class VeskOperateCameraThread : public QThread {
    Q_OBJECT
public:
    enum OperateType {
        OPERATE_NONE = 0,
        OPERATE_CONNECT_CAMERA = 1,
        OPERATE_DISCONNECT_CAMERA = 2,
        OPERATE_START_GRABBING = 3,
        OPERATE_STOP_GRABBING = 4,
        OPERATE_OPEN_INTERFACE = 5,
        OPERATE_CLOSE_INTERFACE = 6,
        OPERATE_START_GRAB_ONE_FRAME = 7,
        OPERATE_STOP_GRAB_ONE_FRAME = 8,
    };

    struct OperateResultInfo {
        bool bFailed = true;
        OperateType eType = OPERATE_NONE;
        long lCameraID = -1;
        QString strErrorDetail; // non-empty: shown in a message box after the batch
        QString strErrorText; // heading of that message box
        QString strLogMessage; // line for the message log
        QString strSource; // camera or interface name
        VeskRaceCheck::Carried carried; // last: see its class
    };

    // How the loading dialog of the next batch is shown; back to the defaults
    // after every batch.
    struct OperateConfig {
        bool bShowLoading = true;
        bool bSpare = true;
        bool bModal = false;
        QString strLoadingText;
    };

    // Stops the feature reader threads of a camera or interface and waits
    // for them. The feature panel installs it; unset, nothing is stopped.
    // Called on the GUI thread when a disconnect or close is queued.
    using FeatureThreadStopper = std::function<void(long cameraId)>;
    static void setFeatureThreadStopper(FeatureThreadStopper stopper);

    // GUI thread. From another thread the call is handed to the GUI thread.
    static void addOperateCamera(OperateType type, const QList<long>& ids);
    static void addOperateCamera(OperateType type, long id);
    static void addPendingCamera(OperateType type, const QList<long>& ids);
    static void setConfig(const OperateConfig& config);
    static void setListener(IVeskListen* listener);
    static void waitForEnding(bool processEvents);
    static bool isOperating();
    static bool initInstance();
    static QString getLoadingInfo(int type);

    // True while the running batch waits for its end notices to be handled.
    static bool isDraining();
    // Ends the worker and destroys it; the next use creates a new one.
    static void releaseInstance();

    ~VeskOperateCameraThread() override;

signals:
    void sigThreadStart();
    void sigOperateStart(OperateResultInfo info);
    void sigOperateEnd(OperateResultInfo info);
    void sigUpdateLoadingInfo(QString text);

public slots:
    void onThreadStart() { }
    void onThreadEnd();
    void onOperateStart(const OperateResultInfo& info);
    void onOperateEnd(const OperateResultInfo& info);
    void onPendingTimer();
    void onUpdateLoadingInfo(const QString&) { }

protected:
    void run() override;

private:
    VeskOperateCameraThread();

    // What an operation needs of the device list, read on the GUI thread.
    struct DeviceSnapshot {
        bool bHaveDeviceList = false;
        bool bHaveRecord = false;
        _LUMO_STRUCT_DEVICE_INFO_ stDevice {};
        _LUMO_GENTL_IF_INFO_ stInterface {};
        QString strName;
        bool bReceiveMode = false;
        bool bVirtualPort = false;
        _STRUCT_MULTICAST_ stMulticast;
        _VESK_TRANSMISSION_TYPE_T stTransmission {};
    };

    static IVeskDeviceList* deviceList();
    // The camera connection of a registered task (the task through `task`,
    // a reference that keeps it alive should the GUI thread remove it
    // meanwhile); null without task registry, task or connection. Called
    // with the device locked: locked ones are found.
    static QCameraTask* findCamera(long id, bool isInterface, std::shared_ptr<QCameraBasicTask>& task);
    static bool onGuiThread();
    // Off the GUI thread a queuing call is handed to it: true then.
    static bool handToGuiThread(const std::function<void()>& call);
    void gather(OperateType type, const QList<long>& ids);
    void startBatch();
    // Has the pending timer look for ids left for the next batch.
    void armPendingTimer();
    // One batch's end: the worker finished and its end notices handled.
    void waitForBatch(bool processEvents);
    // Whether ids wait in the operation queues (the pending ones aside).
    bool hasQueuedIds();
    bool getOperateCamera(long& id, int& type);
    void updateOperatingNum(bool add);
    DeviceSnapshot snapshot(long id, bool isInterface);

    struct OperateReport;
    static const OperateReport s_connectReport;
    static const OperateReport s_disconnectReport;
    static const OperateReport s_startReport;
    static const OperateReport s_stopReport;
    static const OperateReport s_openInterfaceReport;
    static const OperateReport s_closeInterfaceReport;
    // Fills the result of an operation that ended with code on the camera or
    // interface called name, and logs it.
    static void report(
        OperateResultInfo& info, unsigned code, const QString& name, const OperateReport& texts);
    // An operation on a registered camera (or interface) that is connected
    // when needConnected says so: under its device lock, body does the work,
    // names the camera and gives the code to report; the end notice follows.
    using OperateBody = std::function<unsigned(QCameraBasicTask& task, QCameraTask& camera, QString& name)>;
    void operate(OperateResultInfo& info, bool isInterface, bool needConnected, const OperateReport& texts,
        const OperateBody& body);
    // The task a connect or an interface open works on: the registered one,
    // or a new one set up from the device list's record; null when there is
    // nothing to open (no device list, record or registry, or it is
    // connected already). Called with the device locked. The reference
    // keeps the task alive through the open should the GUI thread remove it
    // (its device gone) meanwhile.
    static std::shared_ptr<QCameraBasicTask> taskToOpen(long id, bool isInterface, const DeviceSnapshot& device);
    // A connect or an interface open, under the device lock; a failed one
    // takes its task out of the registry again.
    void openTask(OperateResultInfo& info, bool isInterface);
    // After an interface open: whether it was opened through a producer's
    // virtual port, as the interface's node says.
    static void enableVirtualPort(QCameraBasicTask* task, const DeviceSnapshot& device);
    // After a connect: a GigE camera's transmission (multicast) setting.
    void applyTransmission(OperateResultInfo& info, QCameraBasicTask* task, const DeviceSnapshot& device);

    void openCamera(OperateResultInfo info);
    void closeCamera(OperateResultInfo info);
    void startGrabbing(OperateResultInfo info);
    void stopGrabbing(OperateResultInfo info);
    void openInterface(OperateResultInfo info);
    void closeInterface(OperateResultInfo info);
    void endOperation(const OperateResultInfo& info);

    int m_nOperatingNum = 0; // end notices emitted and not yet handled
    std::mutex m_queueMutex; // both queue maps, the snapshots and m_nOperatingNum
    std::mutex m_failMutex; // m_listFailed
    IVeskListen* m_pListener = nullptr;
    OperateConfig m_config;
    QMap<int, QList<long>> m_mapOperate;
    QMap<int, QList<long>> m_mapPending;
    QMap<long, DeviceSnapshot> m_mapCameraSnapshot;
    QMap<long, DeviceSnapshot> m_mapInterfaceSnapshot;
    QList<OperateResultInfo> m_listFailed;
    QTimer m_pendingTimer; // runs only while ids wait for the next batch
    bool m_bQuitting = false; // the event loop has ended: no batch is started any more
    std::atomic<bool> m_bDraining { false };
    // Batches started, finished signals handled, and batches ended (by their
    // finished signal or by waitForEnding), all counted on the GUI thread.
    unsigned m_nBatchStarted = 0;
    unsigned m_nBatchFinished = 0;
    unsigned m_nBatchEnded = 0;

    static std::shared_ptr<VeskOperateCameraThread> s_Instance;
    static FeatureThreadStopper s_featureThreadStopper;
};

Q_DECLARE_METATYPE(VeskOperateCameraThread::OperateResultInfo)
