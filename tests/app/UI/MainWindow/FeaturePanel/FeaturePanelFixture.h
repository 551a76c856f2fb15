#pragma once

// The feature panel over the program's own wiring: the task registry and
// camera tasks of virtual cameras, the camera operation worker, a device
// list of fixed records, the panel as COMMONINTERFACE hands it out, and a
// stand-in for the central window, which builds a camera's tree when the
// worker reports its connection, then makes the camera current, and records
// the commands the panel passes to its dispatcher.

#include "FeatureTreeFixture.h"

#include <IVeskListen.h>
#include <VeskFeatureTree.h>
#include <VeskMainFeatureWidget.h>
#include <VeskOperateCameraThread.h>

#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

#include <gtest/gtest.h>

#include <string>

namespace FeaturePanelTest {

using FeatureTreeTest::Environment;
using FeatureTreeTest::runUntil;
using FeatureTreeTest::spin;
using FeatureTreeTest::TestDeviceList;
using Worker = VeskOperateCameraThread;
using Info = VeskOperateCameraThread::OperateResultInfo;
using Item = VeskPropertyTreeItem;

// Identifiers the tests give the virtual devices.
constexpr long kMono = 61; // VKGM0001
constexpr long kColour = 62; // VKGC0002
constexpr long kThermal = 65; // VKTH0005
constexpr long kInterface = 70; // the CXP GenTL interface
// Above 32 bits: only a long carries it.
constexpr long kWide = 0x123400000042L;

// The device list of the tests: fixed records, cameras opened in camera
// receive mode on request, and GenTL interfaces of any producer.
class PanelDeviceList : public TestDeviceList {
public:
    bool IsCameraReceiveMode(long camId) override { return m_receiveMode.contains(camId); }
    // The interface of the producer file whose identifier is interfaceId.
    bool addInterfaceOf(long id, const std::string& producer, const char* interfaceId);

    QSet<long> m_receiveMode;
};

// The central window's part: after the worker connected a camera or opened
// an interface it builds the tree and makes the camera current (the
// registry's current camera first, as its listener does); after a start or
// stop of acquisition the tree re-reads and the toolbar follows. Its slot
// stands for the dispatcher the panel's commands go to.
class CentralStandIn : public QObject, public IVeskListen {
    Q_OBJECT
public:
    void notify(int event, void* data) override;
    // Makes a camera current as the central window does.
    static void makeCurrent(long cameraId);

    QVector<QPair<int, long>> m_commands;
    bool m_bBuildTree = true;
    bool m_bMakeCurrent = true;

public slots:
    void OnToolBarBtnClicked(int command, long cameraId);
};

// An item's read-only state as the GUI reads it, under the item's data lock:
// the feature readers set it on their own threads.
inline bool readOnlyNow(const VeskPropertyTreeItem* item)
{
    VeskItemDataLocker lock(item);
    return item->readOnly();
}

class PanelWiring : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Queues one operation and runs the batch to its end.
    void runBatch(Worker::OperateType type, const QList<long>& ids);
    VeskFeatureTree* connect(long id, unsigned type, const char* serial);
    VeskFeatureTree* openInterface(long id);
    // Connects a camera and waits for its first full read.
    VeskFeatureTree* connectRead(long id, unsigned type, const char* serial);
    static bool waitIdle(VeskFeatureTree* tree, int timeoutMs = 20000);
    static bool waitFirstRead(VeskFeatureTree* tree, int timeoutMs = 20000);
    static QCameraTask* camera(long id);

    VeskFeatureTree* openInterfaceOf(long id, const std::string& producer, const char* interfaceId);

    PanelDeviceList* m_list = nullptr;
    VeskMainFeatureWidget* m_panel = nullptr;
    CentralStandIn m_central;
};

} // namespace FeaturePanelTest
