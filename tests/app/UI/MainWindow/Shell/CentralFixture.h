#pragma once

// Stand-ins for the parts the central and main windows reach through their
// seams (device list, camera views, feature panel and trees, device tools,
// thermal tool, options dialog, Build-In dialog, division pop-up), each
// recording what the windows ask of it; and one fixture that installs them
// around the real task registry, operation worker and camera tasks over the
// virtual cameras of the SDK stand-in.
#include "CameraTaskFixture.h"
#include "RenderViewStub.h"

#include <COMMONINTERFACE.h>
#include <IVeskCameraViews.h>
#include <IVeskDevListWidget.h>
#include <IVeskDeviceList.h>
#include <IVeskDeviceTools.h>
#include <IVeskFeaturePanel.h>
#include <IVeskFeatureTree.h>
#include <IVeskOptionsDialog.h>
#include <IVeskThermalTool.h>
#include <QCameraTask.h>
#include <QVeskCentralWindow.h>
#include <VeskOperateCameraThread.h>
#include <VeskShellHooks.h>

#include <skinkit/CustomMainWindow.h>

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class QVeskMainWindow;

namespace CentralFixture {

using Worker = VeskOperateCameraThread;

// Identifiers the tests give the virtual cameras.
constexpr long kGige = 1; // VKGM0001
constexpr long kColour = 2; // VKGC0002
constexpr long kUsb = 30001; // VKUC0003
constexpr long kCameraLink = 40001; // VKCL0004
constexpr long kInterface = 70001; // the first interface of the virtual producer

// The device list: a directory of device records and the item state each
// camera would show (1 free, 4 open, 5 grabbing for GigE; USB 7, 9, 10).
class FakeTree : public QWidget {
    Q_OBJECT
signals:
    void sigEndDrag();
};

class FakeDevList : public QWidget, public IVeskDeviceList, public IVeskDevListWidget {
    Q_OBJECT
public:
    explicit FakeDevList(QWidget* parent);

    // A camera of the stand-in under an identifier; false when it is not there.
    bool addCamera(long id, unsigned type, const char* serial, unsigned state = 0, unsigned linkSpeed = 1000);
    bool addInterface(long id);
    void emitOpen(long id) { emit SigOnOpenCamera(id); }
    void emitClose(long id) { emit SigCloseCamera(id); }
    void emitCommand(int command, long id) { emit SigToolBarBtnClicked(command, id); }

    // IVeskDeviceList
    bool GetDeviceInfo(long camId, _LUMO_STRUCT_DEVICE_INFO_& out) override;
    QString GetCameraName(long camId) override;
    bool IsCameraReceiveMode(long) override { return false; }
    void ChangeCameraMulticastInfo(long camId, _STRUCT_MULTICAST_& out) override;
    _VESK_TRANSMISSION_TYPE_T GetTransmissionType(const _STRUCT_MULTICAST_&) override { return {}; }
    void UpdaterMulticast(long, _STRUCT_MULTICAST_) override { }
    bool GetGenTLInterfaceInfo(long ifId, _LUMO_GENTL_IF_INFO_& out) override;
    QString GetInterfaceName(long ifId) override;
    bool IsOpenByVirtualPort(long) override { return false; }

    // IVeskDevListWidget
    void InitEnumDevice() override { calls << QStringLiteral("InitEnumDevice"); }
    bool IsEnumDeviceOnce(bool) override;
    void refreshEncodeType(int type) override { calls << QStringLiteral("refreshEncodeType %1").arg(type); }
    void SetDetectAutoScan(bool on) override { calls << QStringLiteral("SetDetectAutoScan %1").arg(on); }
    void UpdateShortCutTips() override { calls << QStringLiteral("UpdateShortCutTips"); }
    void UpdateToolBarBtn(int id) override { calls << QStringLiteral("UpdateToolBarBtn %1").arg(id); }
    void OnModifiedIP() override { calls << QStringLiteral("OnModifiedIP"); }
    void OnEditMulticast() override { calls << QStringLiteral("OnEditMulticast"); }
    void OnRenameUserID() override { calls << QStringLiteral("OnRenameUserID"); }
    void OnAddRemoteCamera() override { calls << QStringLiteral("OnAddRemoteCamera"); }
    void ForceDeviceIP(long id) override { calls << QStringLiteral("ForceDeviceIP %1").arg(id); }
    bool IsGenTlInterface(int id) override { return interfaces.contains(id); }
    void GetAllInterfaceOpenDevice(int interfaceId, QList<long>& out) override;
    void EnumInterfaceCamera(int interfaceId, void* handle) override;
    long findCamera(FindCameraType type, const QString& value) override;
    void OnCameraOpen(long id) override;
    void OnCameraClose(long id) override;
    void OnStartGrabbing(long id) override;
    void OnStopGrabbing(long id) override;
    void OnGenTLInterfaceOpen(long id) override
    {
        calls << QStringLiteral("OnGenTLInterfaceOpen %1").arg(id);
    }
    void OnGenTLInterfaceClose(long id) override
    {
        calls << QStringLiteral("OnGenTLInterfaceClose %1").arg(id);
    }
    void OnCameraDisconnect(long id) override;
    QWidget* DragTreeWidget() override { return m_pTree; }

    QMap<long, _LUMO_STRUCT_DEVICE_INFO_> devices;
    QMap<long, _LUMO_GENTL_IF_INFO_> interfaces;
    QMap<int, QList<long>> behind;
    QStringList calls;
    // The item states each camera went through, its first one included.
    QMap<long, QList<int>> states;
    // Answers of IsEnumDeviceOnce: false until passes reaches 0 (counted per call).
    int passesToWait = 0;
    int enumChecks = 0;

signals:
    void SigOnOpenCamera(long lCamID);
    void SigOnOpenGenTLInterface(int nID);
    void SigCloseCamera(long lCamID);
    void SigCloseGenTLInterface(int nID);
    void SigToolBarBtnClicked(int nIndex, long lCameraID);
    void SigUpdatePreTitle(long lCamID);

public slots:
    void OnSigExpand(bool bExpand) { calls << QStringLiteral("OnSigExpand %1").arg(bExpand); }

private:
    void setState(long id, int state);
    FakeTree* m_pTree = nullptr;
};

// A camera view: records the operations asked of it.
class FakeView : public QWidget, public RenderViewStub {
    Q_OBJECT
public:
    explicit FakeView(long id);
    QObject* qobject() override { return this; }
    long GetCameraID() override { return m_id; }
    void OnCameraOpen() override { note(QStringLiteral("OnCameraOpen")); }
    void OnStartRender() override { note(QStringLiteral("OnStartRender")); }
    void OnStopGrabbing() override { note(QStringLiteral("OnStopGrabbing")); }
    void OnStopRender() override { note(QStringLiteral("OnStopRender")); }
    void StartOrStopCaptureInfo(bool on) override
    {
        note(QStringLiteral("StartOrStopCaptureInfo %1").arg(on));
    }
    void OnActionLocalPlaying() override { note(QStringLiteral("OnActionLocalPlaying")); }
    void UpdateStatusBar(bool on) override { note(QStringLiteral("UpdateStatusBar %1").arg(on)); }
    void UpdateToolBarBtn(int id) override { note(QStringLiteral("UpdateToolBarBtn %1").arg(id)); }
    void SetToolBarCrossHelperBtnEnable() override { note(QStringLiteral("SetToolBarCrossHelperBtnEnable")); }
    void UpdateTitle() override { note(QStringLiteral("UpdateTitle")); }
    void DoParentMove() override { note(QStringLiteral("DoParentMove")); }
    void SetToolBarShow(bool show) override { note(QStringLiteral("SetToolBarShow %1").arg(show)); }
    void OnSetRecord(bool recording, bool started) override
    {
        note(QStringLiteral("OnSetRecord %1 %2").arg(recording).arg(started));
    }
    void OnShowSaveMsg(QString text, QString path) override;
    void ChangedDisplayMode() override { note(QStringLiteral("ChangedDisplayMode")); }
    void DisplayZoomIn() override { note(QStringLiteral("DisplayZoomIn")); }
    void DisplayZoomOut() override { note(QStringLiteral("DisplayZoomOut")); }
    void DisplayZoomToFit() override { note(QStringLiteral("DisplayZoomToFit")); }
    void DisplayResume() override { note(QStringLiteral("DisplayResume")); }
    void RotateLeft() override { note(QStringLiteral("RotateLeft")); }
    void RotateRight() override { note(QStringLiteral("RotateRight")); }

    void emitLostPacket() { emit SigLostPacketSerious(); }
    void emitCommand(int command) { emit SigToolBarBtnClicked(command, m_id); }

    QStringList calls;
    QStringList savedTexts; // "text|path" of every save-done hint
    int rate = 0;

signals:
    void SigLostPacketSerious();
    void SigStatusChanged();
    void SigToolBarBtnClicked(int nIndex, long lCameraID);

public slots:
    void OnDispalyRateChanged(int value) override { rate = value; }
    void OnCrossHelperChanged(bool) override { }
    void OnUpdateShortCutTips() override { note(QStringLiteral("OnUpdateShortCutTips")); }

private:
    void note(const QString& call) { calls << call; }
    long m_id;
};

// A multi-camera panel: the rows the forwarders add and remove.
class FakePanelWidget : public CustomMainWindow {
    Q_OBJECT
public:
    explicit FakePanelWidget(QWidget* parent)
        : CustomMainWindow(parent)
    {
    }
    QList<long> rows;
public slots:
    void addCameraRow(long id)
    {
        if (!rows.contains(id))
            rows << id;
    }
    void addNamedCameraRow(long id, const QString&) { addCameraRow(id); }
    void removeCameraRow(long id) { rows.removeAll(id); }
    void setData(long, int, QString) { }
    void setBandwidthData(long, uint, uint, uint) { }
};

class FakeViews : public IVeskCameraViews {
public:
    QWidget* createCollectionWidget(QWidget* parent) override { return new FakePanelWidget(parent); }
    QWidget* createEmbeddedInfoWidget(QWidget* parent) override { return new FakePanelWidget(parent); }
    QWidget* createBandwidthAdjustWidget(QWidget* parent) override { return new FakePanelWidget(parent); }
    IVeskRenderView* view(long cameraId) override;
};

// One camera's feature tree: imports and exports end after a delay with a
// scripted outcome; a project export appends the camera's section to the file.
class FakeFeatureTree : public QObject, public IVeskFeatureTree {
    Q_OBJECT
public:
    explicit FakeFeatureTree(long id)
        : m_id(id)
    {
    }
    bool GetOstSettingData() override { return true; }
    QObject* qobject() override { return this; }
    void ClearTreeViewInfo() override { calls << QStringLiteral("ClearTreeViewInfo"); }
    VeskPropertyTreeItem* propertyItemByName(const QString& name) override;
    void LoadCamFeatures(bool fromProject, const QString& text) override;
    void SaveCamFeatures(bool toProject, const QString& path) override;
    void OnCameraOpen(unsigned role) override { calls << QStringLiteral("OnCameraOpen %1").arg(role); }
    void OnCameraStartShot() override { calls << QStringLiteral("OnCameraStartShot"); }
    void OnCameraStopShot() override { calls << QStringLiteral("OnCameraStopShot"); }
    void readyForDelete() override { calls << QStringLiteral("readyForDelete"); }
    void UpdateCameraItemName() override { calls << QStringLiteral("UpdateCameraItemName"); }
    void UpdateFeatures(int, const QString&, int, bool, bool) override { }
    unsigned setFeatureValue(VeskPropertyTreeItem*, const QVariant&, bool) override { return 0; }
    bool isInitialized(long) override { return true; }
    void StopThread(bool) override { }
    void Release() override { }

    long id() const { return m_id; }
    QStringList calls;
    QStringList imported;
    bool importSucceeds = true;
    bool exportSucceeds = true;
    bool hasTempControl = false;
    int delayMs = 30;
    QString serial; // written into project exports
    // Exports running now, over all trees (two at once would mix their text).
    static int s_runningExports;
    static int s_mostExportsAtOnce;

signals:
    void SigEndImportFeature(bool bSuccess, long lCameraID);
    void SigEndExportFeature(bool bSuccess, long lCameraID);

private:
    long m_id;
};

class FakePanelSignals : public QObject {
    Q_OBJECT
public:
    void emitCommand(int command, long id) { emit SigToolBarBtnClicked(command, id); }
signals:
    void SigToolBarBtnClicked(int nIndex, long lCameraID);
};

class FakeFeaturePanel : public IVeskFeaturePanel {
public:
    ~FakeFeaturePanel();
    IVeskFeatureTree* featureTree(long cameraId, bool noTaskCheck) override;
    bool isFeatureTreeExist(long cameraId) override { return trees.contains(cameraId); }
    VeskPropertyTreeItem* getItemByName(const QString&, int) override { return nullptr; }
    QWidget* createCCMWidget(VeskPropertyTreeItem*, QWidget*) override { return nullptr; }
    void updateCCMWidget(QWidget*) override { }
    QWidget* instance(QWidget* parent) override;
    QObject* qobject() override { return &m_signals; }
    void removeFeatureTree(long cameraId) override;
    void clearFeatureTrees() override;
    void setCurrentCameraID(long cameraId) override
    {
        current = cameraId;
        calls << QStringLiteral("setCurrentCameraID %1").arg(cameraId);
    }
    void UpdateToolBarBtn(long cameraId) override
    {
        calls << QStringLiteral("UpdateToolBarBtn %1").arg(cameraId);
    }
    QWidget* titleBar() override { return nullptr; }
    QWidget* GetTempWindowWidget() override { return nullptr; }
    void onFileAccess() override { calls << QStringLiteral("onFileAccess"); }
    void onSaveFeatures() override { calls << QStringLiteral("onSaveFeatures"); }
    void onRefreshFeature() override { calls << QStringLiteral("onRefreshFeature"); }
    void OnUserLeverChanged() override { calls << QStringLiteral("OnUserLeverChanged"); }

    FakeFeatureTree* tree(long id);
    QMap<long, FakeFeatureTree*> trees;
    QStringList calls;
    long current = -1;
    QPointer<QWidget> widget;
    // Trees made for cameras with these identifiers get these settings.
    std::function<void(FakeFeatureTree*)> configure;

    FakePanelSignals signalSource;

private:
    FakePanelSignals& m_signals = signalSource;
};

class FakeDeviceTools : public IVeskDeviceTools {
public:
    int execMulticastDialog(QWidget*, bool, _STRUCT_MULTICAST_&) override { return 0; }
    QWidget* createActionCommandWidget(QWidget* parent) override { return new QWidget(parent); }
    void SetDeviceListWidget(QWidget*, QWidget* list) override
    {
        deviceList = list;
        calls << QStringLiteral("SetDeviceListWidget");
    }
    int execBauderatesDlg(long id, const _LUMO_DEVICE_INFO_EX_&, QWidget*) override
    {
        calls << QStringLiteral("execBauderatesDlg %1").arg(id);
        return 1;
    }
    // The device list's dialogs, which the central window does not open.
    int execForceIPDialog(long, bool, const _FORCEIP_SETTING_INFO&, QWidget*) override { return 0; }
    unsigned execGVCPDialog(long, QWidget*) override { return 0; }
    unsigned execGVSPDialog(long, QWidget*) override { return 0; }
    void execUSBTransferDialog(long, QWidget*) override { }
    QWidget* createFirmwareUpdateWidget(QWidget*) override { return nullptr; }
    void setFirmwareDeviceInfo(QWidget*, const _LUMO_STRUCT_DEVICE_INFO_&) override { }
    void setFirmwareInterfaceInfo(QWidget*, const _LUMO_GENTL_IF_INFO_&) override { }
    QStringList calls;
    QWidget* deviceList = nullptr;
};

class FakeThermal : public IVeskThermalTool {
public:
    void StartWindows(long id) override { calls << QStringLiteral("StartWindows %1").arg(id); }
    void HideWindows(long id) override { calls << QStringLiteral("HideWindows %1").arg(id); }
    QStringList calls;
};

class FakeOptions : public IVeskOptionsDialog {
public:
    int runOptionsDialog(int tab, QWidget*) override
    {
        tabs << tab;
        if (beforeAnswer)
            beforeAnswer();
        return answer;
    }
    QList<int> tabs;
    int answer = 1;
    std::function<void()> beforeAnswer;
};

// The Build-In Control dialog: closes itself when shown, unless told not to.
class FakeBuildIn : public CustomMainWindow {
    Q_OBJECT
public:
    explicit FakeBuildIn(QWidget* parent)
        : CustomMainWindow(parent)
    {
    }
    bool closeWhenShown = true;
    int runs = 0;

protected:
    void showEvent(QShowEvent* event) override
    {
        CustomMainWindow::showEvent(event);
        if (!closeWhenShown)
            return;
        ++runs;
        QTimer::singleShot(0, this, &QDialog::reject);
    }
};

// What the windows told the user: message boxes of the message service and
// of the shell, loading texts are not kept.
struct Box {
    QString text;
    QString heading;
    int icon;
    QString title; // the windows' own boxes only
};

// The fixture: installs the stand-ins and the scripted dialogs, builds the
// central window (in a plain widget, or within the main window), and takes
// everything down again.
class Fixture {
public:
    // With realViews the program's own camera views, as start-up installs
    // them, instead of the recording stand-ins.
    explicit Fixture(bool realViews = false);
    ~Fixture();

    // The central window alone, inside a plain host widget.
    QVeskCentralWindow* makeCentral();
    // The main window with its central window (InitWidget done).
    QVeskMainWindow* makeMain();

    // A camera of the stand-in in the device list and connected through the
    // central window and the worker; false when that failed.
    bool connect(long id, unsigned type, const char* serial);
    bool startGrabbing(long id);
    // Waits for the worker and everything queued behind it.
    static void settle();
    static QCameraTask* camera(long id);

    // Answers of the scripted save and folder dialogs, first in first out;
    // an empty queue answers empty (cancel).
    std::deque<QString> saveAnswers;
    std::deque<QString> folderAnswers;
    QStringList dialogCaptions;
    QStringList dialogNames; // the proposed name (or start folder) of each dialog
    QList<Box> boxes; // QFunction message boxes
    QList<Box> shellBoxes; // the windows' own boxes
    int shellAnswer = 1;
    QStringList started; // "program arg" of detached starts
    QStringList urls;

    std::unique_ptr<QWidget> host;
    QVeskCentralWindow* central = nullptr;
    std::unique_ptr<QVeskMainWindow> main;
    FakeDevList* list = nullptr;
    FakeViews views;
    FakeFeaturePanel panel;
    FakeDeviceTools tools;
    FakeThermal thermal;
    FakeOptions options;
    QList<int> frameSelections; // answers of the division pop-up
    int frameSelectRuns = 0;
    QString frameSelectionText;
    int customEditorRuns = 0;
    std::function<void()> customEditor;
    QPointer<FakeBuildIn> buildIn;

    FakeView* view(long id) const;
    FakePanelWidget* statusPanel() const;
    FakePanelWidget* embeddedPanel() const;
    FakePanelWidget* bandwidthPanel() const;
};

// Events of the listener bus, recorded: event number and the camera
// identifier or item type the data points at (-100 for none).
class BusRecorder;
QList<QPair<int, long>> busEvents();
void clearBusEvents();

} // namespace CentralFixture
