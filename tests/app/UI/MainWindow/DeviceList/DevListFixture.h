#pragma once

// The device list on a fresh data root over the real device tree, task
// registry and operation worker: recorded event scripts fed into its tree,
// canned network cards for its engines, fakes of the windows it reaches
// through seams, and a stand-in of the central window that turns the
// worker's end notices into the device list's state calls.

#include "EngineFixture.h"
#include "TreeSupport.h"
#include "VeskDeviceTreePrivate.h"

#include <IVeskAnalysisTools.h>
#include <IVeskDeviceTools.h>
#include <IVeskFeaturePanel.h>
#include <IVeskFeatureTree.h>
#include <IVeskListen.h>
#include <QCameraBasicTask.h>
#include <QDevListWidget.h>
#include <QTaskManager.h>
#include <VeskOperateCameraThread.h>

#include <scoutlist/VeskDeviceTree.h>

#include <gtest/gtest.h>

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidgetItem>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

Q_DECLARE_METATYPE(QTreeWidgetItem*)

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A camera's feature tree as the feature panel would hand it out.
class FakeFeatureTree : public IVeskFeatureTree {
public:
    VeskPropertyTreeItem* propertyItemByName(const QString& name) override { return items.value(name); }
    void readyForDelete() override { ++readied; }
    void UpdateFeatures(int type, const QString& name, int flags, bool clearCache, bool skipSelf) override
    {
        updates.push_back({ type, name, flags, clearCache, skipSelf });
    }
    unsigned setFeatureValue(VeskPropertyTreeItem* item, const QVariant& value, bool updateItem) override
    {
        writes.push_back({ item, value, updateItem });
        return writeResult;
    }
    bool GetOstSettingData() override { return true; }
    // The tree's other operations, which the device list does not call; the
    // double answers them as an idle tree so that it stays complete
    // whichever of them the seam holds.
    QObject* qobject() { return nullptr; }
    void OnCameraOpen(unsigned int) { }
    bool isInitialized(long) { return true; }
    void ClearTreeViewInfo() { }
    void UpdateCameraItemName() { }
    void OnCameraStartShot() { }
    void OnCameraStopShot() { }
    void StopThread(bool) { }
    void Release() { }
    void LoadCamFeatures(bool, const QString&) { }
    void SaveCamFeatures(bool, const QString&) { }

    struct Update {
        int type;
        QString name;
        int flags;
        bool clearCache;
        bool skipSelf;
    };
    struct Write {
        VeskPropertyTreeItem* item;
        QVariant value;
        bool updateItem;
    };
    QMap<QString, VeskPropertyTreeItem*> items;
    std::vector<Update> updates;
    std::vector<Write> writes;
    unsigned writeResult = 0;
    int readied = 0;
};

// The feature panel's trees, one per identifier asked for; -1 stands for
// every identifier without a task when the task check is on.
class FakeFeaturePanel : public IVeskFeaturePanel {
public:
    IVeskFeatureTree* featureTree(long id, bool noTaskCheck) override;
    bool isFeatureTreeExist(long id) override { return trees.count(id) != 0; }
    // The tree is gone for the panel; the fake keeps it for the test to read.
    void removeFeatureTree(long id) override
    {
        removed.append(id);
        auto it = trees.find(id);
        if (it != trees.end()) {
            removedTrees.push_back(std::move(it->second));
            trees.erase(it);
        }
    }
    FakeFeatureTree* tree(long id) { return trees.count(id) ? trees[id].get() : nullptr; }
    // The panel's other operations, which the device list does not call
    // (see FakeFeatureTree).
    VeskPropertyTreeItem* getItemByName(const QString&, int) { return nullptr; }
    void UpdateToolBarBtn(long) { }
    QWidget* createCCMWidget(VeskPropertyTreeItem*, QWidget*) { return nullptr; }
    void updateCCMWidget(QWidget*) { }
    QWidget* instance(QWidget*) { return nullptr; }
    QObject* qobject() { return nullptr; }
    void clearFeatureTrees() { }
    void setCurrentCameraID(long) { }
    QWidget* titleBar() { return nullptr; }
    QWidget* GetTempWindowWidget() { return nullptr; }
    void onFileAccess() { }
    void onSaveFeatures() { }
    void onRefreshFeature() { }
    void OnUserLeverChanged() { }

    std::map<long, std::unique_ptr<FakeFeatureTree>> trees;
    std::vector<std::unique_ptr<FakeFeatureTree>> removedTrees;
    QList<long> removed;
};

// The device tools' dialogs, answered as a test says.
class FakeDeviceTools : public IVeskDeviceTools {
public:
    int execMulticastDialog(QWidget* parent, bool cameraOpen, _STRUCT_MULTICAST_& settings) override
    {
        multicastCalls.push_back({ parent, cameraOpen, settings });
        if (multicastResult == 1)
            settings = multicastAnswer;
        return multicastResult;
    }

    int execForceIPDialog(long id, bool deviceFree, const _FORCEIP_SETTING_INFO& info, QWidget*) override
    {
        if (duringDialog)
            duringDialog();
        forceIP.push_back({ id, deviceFree, info, QTaskManager::Instance()->GetTaskByID(id, false, false) });
        return forceIPResult;
    }
    unsigned execGVCPDialog(long id, QWidget*) override
    {
        gvcp.append(id);
        return gvcpResult;
    }
    unsigned execGVSPDialog(long id, QWidget*) override
    {
        gvsp.append(id);
        return gvspResult;
    }
    void execUSBTransferDialog(long id, QWidget*) override { usbTransfer.append(id); }
    QWidget* createFirmwareUpdateWidget(QWidget* parent) override
    {
        if (!firmwareBuildable)
            return nullptr;
        auto* dialog = new QWidget(parent, Qt::Window);
        firmwareDialogs.append(dialog);
        return dialog;
    }
    void setFirmwareDeviceInfo(QWidget*, const _LUMO_STRUCT_DEVICE_INFO_& device) override
    {
        firmwareDevices.append(device.nDeviceID);
    }
    void setFirmwareInterfaceInfo(QWidget*, const _LUMO_GENTL_IF_INFO_& iface) override
    {
        firmwareInterfaces.append(QString::fromLatin1(iface.chInterfaceID));
    }
    // The tools' other operations, which the device list does not call
    // (see FakeFeatureTree).
    QWidget* createActionCommandWidget(QWidget*) { return nullptr; }
    void SetDeviceListWidget(QWidget*, QWidget*) { }
    int execBauderatesDlg(long, const _LUMO_DEVICE_INFO_EX_&, QWidget*) { return 0; }

    struct ForceIPCall {
        long id;
        bool deviceFree;
        _FORCEIP_SETTING_INFO info;
        QCameraBasicTask* taskDuringDialog;
    };
    std::vector<ForceIPCall> forceIP;
    // Runs while a modal dialog would be open.
    std::function<void()> duringDialog;
    int forceIPResult = 1;
    QList<long> gvcp, gvsp, usbTransfer;
    unsigned gvcpResult = 0;
    unsigned gvspResult = 0;
    bool firmwareBuildable = true;
    QList<QPointer<QWidget>> firmwareDialogs;
    QList<long> firmwareDevices;
    QStringList firmwareInterfaces;

    struct MulticastCall {
        QWidget* parent;
        bool cameraOpen;
        _STRUCT_MULTICAST_ shown;
    };
    std::vector<MulticastCall> multicastCalls;
    int multicastResult = 0;
    _STRUCT_MULTICAST_ multicastAnswer;
};

// The dead-pixel dialog, answered at once.
class FakeAnalysisTools : public IVeskAnalysisTools {
public:
    void execDeadPixelDialog(long id, QWidget* parent) override
    {
        deadPixel.append(id);
        parents.append(parent);
    }
    // The tools' other operations, which the device list does not call.
    QWidget* createFlatFieldDialog(long, QWidget*) { return nullptr; }
    void flatFieldBeforeDelete(QWidget*) { }
    int execWhiteBalanceAssistant(_VESK_WHITE_BALANCE_PARAM_*, long, int, int, float, QWidget*) { return 0; }
    QList<long> deadPixel;
    QList<QWidget*> parents;
};

// Stands in for the central window: opens and closes devices through the
// operation worker when the device list asks, and on every end notice calls
// the device list's state operation for it, as the central window will.
class CentralStandIn : public QObject, public IVeskListen {
public:
    explicit CentralStandIn(QDevListWidget& panel);
    ~CentralStandIn() override;
    void notify(int event, void* data) override;

    struct Ended {
        int type;
        long id;
        bool failed;
        unsigned stateAfter; // the item's state once the device list was told
        bool boldAfter;
    };
    std::vector<Ended> ended;
    // The operation was reported ended (successfully or not).
    bool waitEnded(int type, long id, int timeoutMs = 20000);

private:
    QDevListWidget& m_panel;
};

class DevListTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Built on first use; autoScan is the stored AutoScanNewDev setting.
    QDevListWidget& panel(bool autoScan = false);
    VeskDeviceTree& tree() { return *panel().deviceTree(); }
    void play(const char* script);
    void playFile(const QString& name);
    // One round of the real engines of the types, acknowledged.
    void rounds(unsigned types, bool requeue = true);

    QTreeWidgetItem* item(int type, long id) { return tree().findItem(VeskDeviceTree::ItemType(type), id); }
    QTreeWidgetItem* camera(long id) { return tree().findCameraItem(id); }
    QTreeWidgetItem* cameraBySerial(const char* serial);
    // A registered task of the device (not connected), with the record the
    // device list holds for it.
    QCameraBasicTask* addTask(long id, bool isInterface = false);
    unsigned stateOf(long id);
    bool isBold(long id);
    // The information pane's rows, "label=value" per detail row and the
    // group text alone.
    QStringList infoRows();

    // A configuration of virtual cameras for this test (see EngineFixture).
    void loadDevices(const std::string& sections);
    // The virtual producer in the producer folder, loading by default; with
    // virtualPort its interfaces open through the virtual port. Either way
    // an opened interface lists the cameras behind it.
    void installProducer(bool virtualPort = false);

    struct Box {
        QString content;
        QString heading;
        int icon;
    };
    std::vector<Box> boxes;

    TempDataRoot m_root;
    std::shared_ptr<CannedNetwork::State> m_net;
    QString m_producer; // the installed virtual producer
    std::unique_ptr<QDevListWidget> m_panel;
    FakeFeaturePanel m_featurePanel;
    FakeDeviceTools m_deviceTools;
    FakeAnalysisTools m_analysisTools;
};

// The records of the recorded start script (tests/scoutlist/data/scripts).
namespace Recorded {
const long kGigeMono = 1; // VKGM0001 under eth0
const long kGigeColour = 2; // VKGC0002 under eth0, multicast 239.192.1.1:1042 reported
const long kUsb = 30005; // VKUC0003
const long kCard0 = 80001; // eth0
const long kInterface0 = 70001;
const long kCxp = 50006; // VKCX0007 behind the first interface
} // namespace Recorded
