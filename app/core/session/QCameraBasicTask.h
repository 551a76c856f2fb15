#pragma once

#include <grabwire/GrabwireTypes.h>
#include <scoutlist/LumoDeviceRecords.h>

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class QCameraTask;

// The always-present record of one device the program knows: a camera or a
// GenTL interface. It holds the device's identity as enumeration reported
// it and creates the connection object QCameraTask when the device is
// connected (or, for a moment, when an IP operation needs a handle).
//
// The connection is shared: _CameraTaskRef hands out a reference that keeps
// the QCameraTask alive across a disconnect running on another thread; the
// object is destroyed when the last reference goes.
class QCameraBasicTask {
public:
    using CameraTaskRef = std::shared_ptr<QCameraTask>;

    static QCameraBasicTask* _NewInstance(bool isInterface);
    ~QCameraBasicTask();
    QCameraBasicTask(const QCameraBasicTask&) = delete;
    QCameraBasicTask& operator=(const QCameraBasicTask&) = delete;

    // The device-tree record carries the wrapper's device record; the tree
    // passes that part.
    void _SetTaskInfo(long id, const _LUMO_DEVICE_INFO_EX_& info);
    void _SetTaskInfo(long id, const _LUMO_STRUCT_DEVICE_INFO_& info) { _SetTaskInfo(id, info.stDevInfo); }
    void _SetGenTLInfo(long id, const _LUMO_GENTL_IF_INFO_& info);
    void _SetTaskID(long id) { m_lTaskId = id; }

    long _GetCameraBasicTaskID() const { return m_lTaskId; }
    unsigned _GetDevType() const { return m_stDevInfo.nTLayerType; }
    int _GetCamSacnType();
    QString _GetCameraSerialNum() const;
    QString _GetCameraModelName() const;
    QString _GetCameraName() const { return m_strCameraName; }
    void _SetCameraName(const QString& name);
    void _GetVeskCCDevInfo(_LUMO_DEVICE_INFO_EX_& out) const { out = m_stDevInfo; }
    void _SetVeskCCDevInfo(const _LUMO_DEVICE_INFO_EX_& info) { m_stDevInfo = info; }
    void _ChangeDeviceInfo(const _LUMO_DEVICE_INFO_EX_& info);
    unsigned _GetIP() const;
    unsigned _GetNetIp() const;
    void _SetCameramReceiveMode(bool on) { m_bReceiveMode = on; }
    bool _IsCameramReceiveMode() const { return m_bReceiveMode; }
    void _SetIsGenTLInterface(bool on) { m_bInterface = on; }
    bool _IsGenTLInterface() const { return m_bInterface; }
    QString _GetGenTLInterfaceID() const;
    bool _IsVirtualGenTLInterface() const;
    unsigned _GetVirtualType() const;
    QString _GetGenTLDeviceType() const;

    QCameraTask* _CameraTak() const { return _CameraTaskRef().get(); }
    CameraTaskRef _CameraTaskRef() const
    {
        std::lock_guard lock(m_taskMutex);
        return m_pCameraTask;
    }

    // role: the multicast role of the camera; 2 opens it as a data receiver.
    unsigned _ConnectCamera(int role);
    unsigned _DisConnectCamera();
    unsigned _ForceIp(unsigned ip, unsigned mask, unsigned gateway);
    unsigned _ForceIpType(unsigned type);

    // Automatic GigE packet size: the optimal size clamped onto the node's
    // range and grid.
    void _OnAutoSetPacketSize();
    static long long FitPacketSize(
        unsigned optimal, long long minimum, long long maximum, long long increment);

private:
    explicit QCameraBasicTask(bool isInterface);
    unsigned createCameraTask(bool isInterface);
    // A call on a camera task made for a device that is not opened, and
    // released again; refused for interfaces and opened cameras.
    unsigned onUnopenedCamera(const std::function<unsigned(QCameraTask& camera)>& call);

    long m_lTaskId = -1;
    QString m_strCameraName;
    _LUMO_DEVICE_INFO_EX_ m_stDevInfo {};
    _LUMO_GENTL_IF_INFO_ m_stIfInfo {};
    // The operation worker makes and drops the camera object while the GUI
    // thread looks at it.
    mutable std::mutex m_taskMutex; // m_pCameraTask
    CameraTaskRef m_pCameraTask;
    void setCameraTask(CameraTaskRef task);
    bool m_bReceiveMode = false;
    bool m_bInterface = false;
};
