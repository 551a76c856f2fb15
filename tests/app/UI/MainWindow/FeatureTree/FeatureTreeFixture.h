#pragma once

// Feature trees of virtual cameras over the program's own wiring: the task
// registry and camera tasks, the camera operation worker, a device list of
// fixed records, a stand-in for the feature panel (the one registered
// through COMMONINTERFACE, handing out real trees) and one for the central
// window (which opens, starts and stops trees when the worker reports an
// operation's end, as the central window does).

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"

#include <FeatureSeamStubs.h>
#include <IVeskDeviceList.h>
#include <IVeskListen.h>
#include <VeskFeatureTree.h>
#include <VeskOperateCameraThread.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Readable texts in the failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace FeatureTreeTest {

using Worker = VeskOperateCameraThread;
using Info = VeskOperateCameraThread::OperateResultInfo;
using Flags = QGetFeaturesThread::UpdateStatusFlags;

// The flag sets the tree uses.
const Flags kOpenFlags = QGetFeaturesThread::UpdateValue | QGetFeaturesThread::UpdateVisibility
    | QGetFeaturesThread::UpdateAttributes; // 13
const Flags kRefreshFlags = QGetFeaturesThread::UpdateVisibleValue | QGetFeaturesThread::UpdateVisibility
    | QGetFeaturesThread::UpdateAttributes; // 14

// One data root, the Default skin and the settings store for the whole run.
class Environment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<TempDataRoot> m_root;
};

// Processes events until the condition holds; false after the time-out.
bool runUntil(const std::function<bool()>& condition, int timeoutMs = 20000);
// Processes events for a while.
void spin(int milliseconds);

// The records the worker reads from the device list.
class TestDeviceList : public QWidget, public IVeskDeviceList {
public:
    bool addCamera(long id, unsigned type, const char* serial);
    bool addInterface(long id);

    bool GetDeviceInfo(long camId, _LUMO_STRUCT_DEVICE_INFO_& out) override;
    QString GetCameraName(long camId) override { return m_names.value(camId); }
    bool IsCameraReceiveMode(long) override { return false; }
    void ChangeCameraMulticastInfo(long camId, _STRUCT_MULTICAST_& out) override;
    _VESK_TRANSMISSION_TYPE_T GetTransmissionType(const _STRUCT_MULTICAST_& m) override;
    void UpdaterMulticast(long camId, _STRUCT_MULTICAST_ m) override { m_multicast.insert(camId, m); }
    bool GetGenTLInterfaceInfo(long ifId, _LUMO_GENTL_IF_INFO_& out) override;
    QString GetInterfaceName(long ifId) override { return m_names.value(ifId); }
    bool IsOpenByVirtualPort(long) override { return false; }

    QMap<long, _LUMO_STRUCT_DEVICE_INFO_> m_records;
    QMap<long, _LUMO_GENTL_IF_INFO_> m_interfaces;
    QMap<long, QString> m_names;
    QMap<long, _STRUCT_MULTICAST_> m_multicast;
};

// The feature panel's place: one real tree per camera identifier, made on
// first use; it installs the worker's stopper as the panel will.
class TestFeaturePanel : public FeaturePanelStub {
public:
    TestFeaturePanel();
    virtual ~TestFeaturePanel();

    IVeskFeatureTree* featureTree(long cameraId, bool noTaskCheck) override;
    VeskPropertyTreeItem* getItemByName(const QString&, int) override { return nullptr; }
    bool isFeatureTreeExist(long cameraId) override { return m_trees.contains(cameraId); }
    void UpdateToolBarBtn(long) override { ++m_nToolBarUpdates; }
    // The colour-matrix editor is the panel's own; none here.
    QWidget* createCCMWidget(VeskPropertyTreeItem*, QWidget*) override { return nullptr; }
    void updateCCMWidget(QWidget*) override { }

    VeskFeatureTree* tree(long cameraId) const { return m_trees.value(cameraId, nullptr); }
    // As the panel removes a tree: readyForDelete, then delete.
    void removeFeatureTree(long cameraId) override;

    // Makes the trees (a subclass for tests that watch a hook).
    std::function<VeskFeatureTree*(long cameraId)> m_make;
    int m_nToolBarUpdates = 0;

private:
    QMap<long, VeskFeatureTree*> m_trees;
};

// The central window's part in a tree's life: after the worker reports a
// connect (or an opened interface) the tree is built, after a start or stop
// of acquisition it re-reads what acquisition locks.
class CentralWindowStandIn : public IVeskListen {
public:
    void notify(int event, void* data) override;
    std::vector<Info> m_ends;
    unsigned m_connectMode = 0;
};

// A configuration of virtual cameras written for a test (an INI in the data
// root) with fixture descriptions beside it; loaded into the SDK stand-in.
class SimConfig {
public:
    explicit SimConfig(const QString& folder);
    // A GigE camera running the XML text; extra INI lines may follow.
    void addGigeCamera(const char* serial, const QString& xml, const QStringList& extra = {});
    // A Camera Link camera running the XML text.
    void addCameraLinkCamera(const char* serial, const QString& xml, const QStringList& extra = {});
    // Writes and loads the configuration; false when the stand-in refused it.
    bool load();

private:
    void add(const char* serial, const QString& transport, const QString& xml, const QStringList& lines);
    QString m_folder;
    QStringList m_sections;
    int m_nCameras = 0;
};

// A GenICam XML from a body of nodes: the root element, the nodes, the port.
QString genicam(const QString& nodes);

// The rows below the item, one line each: depth, node name, kind and tag.
QString dumpRows(const VeskPropertyTreeItem* item, int depth = 0);

// The worker, the registry, the panel and the central window of one test.
class FeatureTreeWiring : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Queues one operation and runs the batch to its end.
    void runBatch(Worker::OperateType type, const QList<long>& ids);
    // Connects a camera of the device list through the worker; the tree is
    // built by the central window's stand-in.
    VeskFeatureTree* connect(long id, unsigned type, const char* serial);
    VeskFeatureTree* openInterface(long id);
    // Waits for the readers of a tree to be idle.
    static bool waitIdle(VeskFeatureTree* tree, int timeoutMs = 20000);
    // Waits for the first full read of a tree.
    static bool waitFirstRead(VeskFeatureTree* tree, int timeoutMs = 20000);
    static QCameraTask* camera(long id);

    TestDeviceList* m_list = nullptr;
    TestFeaturePanel* m_panel = nullptr;
    CentralWindowStandIn m_central;
};

} // namespace FeatureTreeTest
