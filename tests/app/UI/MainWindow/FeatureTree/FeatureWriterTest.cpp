// The writing part of a camera's feature tree over virtual cameras reached
// through the task registry: the dispatch by tag with every value read back
// from the camera, refusals and the one message box, packet-size advice,
// the command reactions with their listener events, the pause after
// switching the trigger on, skipped writes and the item reactions.

#include "CameraTaskFixture.h"
#include "FeatureTestSupport.h"
#include "TestWait.h"

#include <COMMONINTERFACE.h>
#include <CTreeBooleanItemValue.h>
#include <CTreeEnumationItemValue.h>
#include <CTreeFloatItemValue.h>
#include <CTreeIntergerItemValue.h>
#include <CTreeStringItemValue.h>
#include <IVeskListen.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QRenderWidget.h>
#include <QTaskManager.h>
#include <VeskCameraViewRegistry.h>
#include <VeskFeatureTreeWriter.h>
#include <VeskListenTools.h>
#include <VeskOperateCameraThread.h>

#include <basekit/VeskErrorDefine.h>

#include <skinkit/CustomDockTitleBar.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomMessageBox.h>

#include <VeskCameraSim.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace FeatureTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

class RegistryEnvironment : public ::testing::Environment {
public:
    void TearDown() override { QTaskManager::ReleaseInstance(); }
};
::testing::Environment* const s_registry = ::testing::AddGlobalTestEnvironment(new RegistryEnvironment);

using Writer = VeskFeatureTreeWriter;

// The tree's state as a test lends it: what the writer did to it is kept.
class TestHost : public Writer::Host {
public:
    TestHost()
    {
        invalidator.setSingleShot(true);
        QObject::connect(&invalidator, &QTimer::timeout, [this] { rereads.append(changed); });
    }
    ~TestHost()
    {
        for (VeskPropertyTreeItem* item : qAsConst(owned))
            delete item;
    }
    long writerCameraId() const override { return cameraId; }
    bool writerReadyForDelete() const override { return readyForDelete; }
    int writerDevType() const override { return devType; }
    bool& writerAcquisitionStopped() override { return acquisitionStopped; }
    void writerSetChangedFeature(const QString& name) override { changed = name; }
    QTimer* writerInvalidatorTimer() override { return &invalidator; }
    void writerStopTimers() override
    {
        invalidator.stop();
        ++timersStopped;
    }
    // As the tree does: only a Camera Link camera shows the dialog.
    void writerShowLoading(bool show, bool setting) override
    {
        if (show && setting && devType == 8)
            loading = true;
    }
    void writerHideLoading() override { loading = false; }
    void writerClearEditors() override { ++editorsCleared; }
    VeskFeatureTreeView* writerView() override { return nullptr; }
    VeskPropertyTreeItem* writerItem(const QString& name) override { return items.value(name); }
    void writerAddItem(const QString& name, VeskPropertyTreeItem* item) override { items.insert(name, item); }
    void writerDisableUpdate(const QStringList& names) override { disabled.append(names); }
    void writerFeatureChangeOsd() override { ++osd; }
    CustomDockTitleBar* writerTitleBar() override { return &titleBar; }
    QWidget* writerPage() override { return &page; }

    // A row of the tree with a value object of the tag's class.
    VeskPropertyTreeItem* addItem(const char* node, const char* tag)
    {
        auto* item = new VeskPropertyTreeItem(nullptr, VeskPropertyTreeItem::ParentType_FeatureTree);
        item->setTagName(QString::fromLatin1(tag));
        item->value()->setNodeName(QString::fromLatin1(node));
        item->setReadOnly(false);
        owned.append(item);
        items.insert(item->value()->m_strNodeName, item);
        return item;
    }
    QString title() const { return titleBar.findChild<CustomLabel*>()->text(); }

    long cameraId = -1;
    bool readyForDelete = false;
    int devType = 1;
    bool acquisitionStopped = false;
    QString changed;
    QTimer invalidator;
    QStringList rereads; // the feature each fired invalidator timer re-reads for
    bool loading = false;
    int timersStopped = 0, editorsCleared = 0, osd = 0;
    QList<QStringList> disabled;
    QMap<QString, VeskPropertyTreeItem*> items;
    QList<VeskPropertyTreeItem*> owned;
    CustomDockTitleBar titleBar;
    QWidget page;
};

// Listener events of the bus, with the camera identifier they carried.
class EventLog : public IVeskListen {
public:
    EventLog() { VeskListenTools::instance()->addListener(this, 1); }
    ~EventLog() { VeskListenTools::instance()->removeListener(this); }
    void notify(int event, void* data) override
    {
        if (event >= VESK_EVENT_FPN_DONE && event <= VESK_EVENT_FEATURE_VALUE_CHANGED)
            events.append({ event, data ? *static_cast<long*>(data) : -1 });
    }
    QList<QPair<int, long>> take()
    {
        QList<QPair<int, long>> out;
        out.swap(events);
        return out;
    }
    QList<QPair<int, long>> events;
};

// Log lines written meanwhile.
class LogCapture {
public:
    LogCapture()
    {
        s_lines = &m_lines;
        m_previous
            = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                  s_lines->append({ type, text });
              });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    bool contains(QtMsgType type, const QString& part) const
    {
        for (const auto& line : m_lines) {
            if (line.first == type && line.second.contains(part))
                return true;
        }
        return false;
    }

private:
    static QList<QPair<QtMsgType, QString>>* s_lines;
    QList<QPair<QtMsgType, QString>> m_lines;
    QtMessageHandler m_previous = nullptr;
};
QList<QPair<QtMsgType, QString>>* LogCapture::s_lines = nullptr;

constexpr long kColour = 301;
constexpr long kLineScan = 302;
constexpr long kJpegCamera = 303;
constexpr long kPacketClone = 304;
constexpr long kGigeLineScan = 305;

class FeatureWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        CameraTaskFixture::resetSdk();
        ASSERT_TRUE(m_dir.isValid());
        // The default cameras, one GigE camera whose best packet size is odd
        // and a GigE line-scan camera.
        QFile defaults(QStringLiteral(TARVO_SIM_DIR "/default.ini"));
        ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
        QByteArray ini = defaults.readAll();
        ini.replace("XML=models/", "XML=" TARVO_SIM_DIR "/models/");
        ini.replace("Dictionary=dictionaries/", "Dictionary=" TARVO_SIM_DIR "/dictionaries/");
        ini += "\n[Device.VKGC0012]\nTransport=GigE\nModel=VK-GC1920\nManufacturer=Vesk\nMAC=00:1c:2d:10:00:"
               "12\n"
               "IP=192.168.10.22\nMask=255.255.255.0\nHostIP=192.168.10.2\nXML=" TARVO_SIM_DIR
               "/models/gige_colour.xml\nWidth=64\nHeight=48\nPixelFormat=BayerRG8\nFrameRate=30\n"
               "PacketSize=8163\n"
               "\n[Device.VKGL0013]\nTransport=GigE\nModel=VK-GL4096\nManufacturer=Vesk\nMAC=00:1c:2d:10:00:"
               "13\n"
               "IP=192.168.10.23\nMask=255.255.255.0\nHostIP=192.168.10.2\nXML=" TARVO_SIM_DIR
               "/models/cl_linescan.xml\nWidth=64\nHeight=2\nPixelFormat=Mono8\nFrameRate=30\n";
        QFile cfg(m_dir.filePath(QStringLiteral("writer.ini")));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(ini);
        cfg.close();
        ASSERT_EQ(VeskSim_LoadConfig(cfg.fileName().toLocal8Bit().constData()), 0);
    }
    void TearDown() override
    {
        VeskOperateCameraThread::waitForEnding(true);
        VeskSim_ClearFaults();
        VeskSim_SetLatency("*", 0);
        for (long id : m_ids) {
            if (QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false)) {
                if (task->_CameraTak() && task->_CameraTak()->IsShotting())
                    task->_CameraTak()->StopGrabbing();
                task->_DisConnectCamera();
            }
            QTaskManager::Instance()->DelTaskByID(id, false);
        }
        VeskOperateCameraThread::releaseInstance();
        COMMONINTERFACE::setCurrentCameraID(-1);
        CameraTaskFixture::resetSdk();
    }

    QCameraTask* open(long id, unsigned type, const char* serial)
    {
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!CameraTaskFixture::findDevice(type, serial, &record))
            return nullptr;
        QCameraBasicTask* task = QTaskManager::Instance()->AddTask(id, false);
        if (!task)
            return nullptr;
        m_ids.push_back(id);
        task->_SetTaskInfo(id, record);
        if (task->_ConnectCamera(0) != 0)
            return nullptr;
        m_host.cameraId = id;
        m_host.devType = int(task->_GetDevType());
        return task->_CameraTak();
    }
    qint64 integer(const char* node)
    {
        _VESKCC_INTVALUE_EX_T v {};
        EXPECT_TRUE(m_camera->GetIntegerNodePropertyValue(QString::fromLatin1(node), &v));
        return v.nCurValue;
    }
    // The heading of the message shown meanwhile (the box closes when taken).
    QString takeBox()
    {
        CustomMessageBox* box = m_writer.messageBox();
        if (!box || !box->isVisible())
            return QString();
        const QString shown = box->windowTitle();
        box->hide();
        return shown;
    }

    QTemporaryDir m_dir;
    TestHost m_host;
    Writer m_writer { &m_host };
    QCameraTask* m_camera = nullptr;
    std::vector<long> m_ids;
};

} // namespace

TEST_F(FeatureWriter, DispatchByTagReachesTheCamera)
{
    m_camera = open(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(m_camera, nullptr);
    struct Case {
        const char* tag;
        const char* node;
        QVariant value;
        unsigned status;
        std::function<bool()> readBack;
    };
    const auto boolean = [this](const char* node) {
        bool v = false;
        m_camera->GetBooleanNodePropertyValue(QString::fromLatin1(node), &v);
        return v;
    };
    const auto enumeration = [this](const char* node) {
        _VESKCC_ENUMVALUE_T v {};
        m_camera->GetEnumerationNodePropertyValue(QString::fromLatin1(node), &v);
        return v.nCurValue;
    };
    const auto floating = [this](const char* node) {
        _VESKCC_FLOATVALUE_T v {};
        m_camera->GetFloatNodePropertyValue(QString::fromLatin1(node), &v);
        return v.fCurValue;
    };
    const auto text = [this](const char* node) {
        QString v;
        m_camera->GetStringRegNodePropertyValue(QString::fromLatin1(node), v);
        return v;
    };
    const Case cases[] = {
        { "Boolean", "ReverseX", QVariant(true), 0, [&] { return boolean("ReverseX"); } },
        // Any non-zero number is "on".
        { "Boolean", "ReverseY", QVariant(7), 0, [&] { return boolean("ReverseY"); } },
        { "Integer", "BlackLevel", QVariant(qlonglong(23)), 0, [&] { return integer("BlackLevel") == 23; } },
        { "IntReg", "Brightness", QVariant(qlonglong(120)), 0, [&] { return integer("Brightness") == 120; } },
        { "Enumeration", "TestPattern", QVariant(2), 0, [&] { return enumeration("TestPattern") == 2; } },
        { "Float", "Gamma", QVariant(2.5), 0, [&] { return floating("Gamma") == 2.5f; } },
        { "Converter", "Gain", QVariant(3.0f), 0, [&] { return floating("Gain") == 3.0f; } },
        { "StringReg", "DeviceUserID", QVariant(QStringLiteral("Line B")), 0,
            [&] { return text("DeviceUserID") == QStringLiteral("Line B"); } },
        { "String", "DeviceUserID", QVariant(QStringLiteral("Line C")), 0,
            [&] { return text("DeviceUserID") == QStringLiteral("Line C"); } },
        { "Command", "TimestampLatch", QVariant(), 0, [&] { return integer("TimestampLatchValue") != 0; } },
        // Nothing to write by: refused, nothing changes.
        { "Category", "BlackLevel", QVariant(qlonglong(5)), 0x70000001u,
            [&] { return integer("BlackLevel") == 23; } },
        { "", "BlackLevel", QVariant(qlonglong(5)), 0x70000001u,
            [&] { return integer("BlackLevel") == 23; } },
        { "Integer", "", QVariant(qlonglong(5)), 0x70000004u, [&] { return integer("BlackLevel") == 23; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.node);
        m_host.changed.clear();
        m_host.invalidator.stop();
        const unsigned status
            = m_writer.writeFeature(QString::fromLatin1(c.tag), QString::fromLatin1(c.node), c.value);
        EXPECT_EQ(status, c.status) << std::hex << status;
        EXPECT_TRUE(c.readBack());
        // A write starts the re-read of what it makes stale, for its node.
        EXPECT_EQ(m_host.invalidator.isActive(), c.status == 0);
        if (c.status == 0) {
            EXPECT_EQ(m_host.changed, QString::fromLatin1(c.node));
            EXPECT_EQ(m_host.invalidator.interval(), 100);
        }
        EXPECT_FALSE(m_host.loading);
    }
    EXPECT_TRUE(takeBox().isEmpty());
}

TEST_F(FeatureWriter, EnumerationEntriesOfTwoToTheThirtyOneAndMore)
{
    m_camera = open(kJpegCamera, LUMO_INTERFACE_GIGE, "VKGJ0006");
    ASSERT_NE(m_camera, nullptr);
    // As a combo box of an older form hands it over: sign-extended.
    EXPECT_EQ(m_writer.writeFeature(
                  QStringLiteral("Enumeration"), QStringLiteral("PixelFormat"), QVariant(int(0x80180001u))),
        0u);
    _VESKCC_ENUMVALUE_T v {};
    ASSERT_TRUE(m_camera->GetEnumerationNodePropertyValue(QStringLiteral("PixelFormat"), &v));
    EXPECT_EQ(v.nCurValue, 0x80180001u);
    EXPECT_EQ(m_writer.writeFeature(QStringLiteral("Enumeration"), QStringLiteral("PixelFormat"),
                  QVariant(qlonglong(0x01080001))),
        0u);
}

TEST_F(FeatureWriter, RefusalsShowOneBoxAndAreNotStored)
{
    m_camera = open(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(m_camera, nullptr);
    const int refused = 0x80000201;
    // The camera's status, as the wrapper words it.
    const unsigned status = 0x90006301u;
    VeskSim_InjectFault("VESK_CC_SetIntValueEx", refused, VESKSIM_FAULT_TIMES, 2);
    EXPECT_EQ(m_writer.writeFeature(
                  QStringLiteral("Integer"), QStringLiteral("BlackLevel"), QVariant(qlonglong(9))),
        status);
    CustomMessageBox* box = m_writer.messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->parentWidget(), &m_host.page);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Failed to set the feature value."));
    // A second refusal while the box is open is dropped.
    EXPECT_NE(m_writer.writeFeature(
                  QStringLiteral("Integer"), QStringLiteral("BlackLevel"), QVariant(qlonglong(11))),
        0u);
    EXPECT_EQ(m_writer.messageBox(), box);
    EXPECT_NE(integer("BlackLevel"), 9);
    EXPECT_FALSE(m_host.invalidator.isActive());
    box->hide();

    // A refused text is reported as refused.
    VeskSim_InjectFault("VESK_CC_SetStringValue", refused, VESKSIM_FAULT_ONCE, 1);
    EXPECT_FALSE(m_writer.setFeatureValue(
        QStringLiteral("StringReg"), QStringLiteral("DeviceUserID"), QVariant(QStringLiteral("<A>"))));
    // A new box once the last was closed.
    ASSERT_NE(m_writer.messageBox(), nullptr);
    EXPECT_TRUE(m_writer.messageBox()->isVisible());
    m_writer.messageBox()->hide();

    // Through an item: refused, the item keeps what the camera holds.
    VeskPropertyTreeItem* level = m_host.addItem("BlackLevel", "Integer");
    const qint64 held = integer("BlackLevel");
    VeskSim_InjectFault("VESK_CC_SetIntValueEx", refused, VESKSIM_FAULT_ONCE, 1);
    EXPECT_EQ(m_writer.setFeatureValue(level, QVariant(qlonglong(77)), true), status);
    EXPECT_EQ(dynamic_cast<CTreeIntergerItemValue*>(level->value())->m_nValue, held);
    m_writer.messageBox()->hide();
    // Accepted: stored.
    EXPECT_EQ(m_writer.setFeatureValue(level, QVariant(qlonglong(78)), true), 0u);
    EXPECT_EQ(dynamic_cast<CTreeIntergerItemValue*>(level->value())->m_nValue, 78);
    EXPECT_EQ(integer("BlackLevel"), 78);
}

TEST_F(FeatureWriter, NoBoxForNumbersWhileGrabbing)
{
    m_camera = open(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(m_camera, nullptr);
    ASSERT_EQ(m_camera->StartGrabbing(), 0u);
    const int refused = 0x80000201;
    VeskSim_InjectFault("VESK_CC_SetIntValueEx", refused, VESKSIM_FAULT_ONCE, 1);
    VeskSim_InjectFault("VESK_CC_SetFloatValue", refused, VESKSIM_FAULT_ONCE, 1);
    m_host.loading = true;
    EXPECT_FALSE(
        m_writer.setFeatureValue(QStringLiteral("Integer"), QStringLiteral("BlackLevel"), QVariant(3)));
    EXPECT_FALSE(m_host.loading);
    EXPECT_FALSE(m_writer.setFeatureValue(QStringLiteral("Float"), QStringLiteral("Gamma"), QVariant(1.5)));
    EXPECT_EQ(m_writer.messageBox(), nullptr);
    // Other kinds show theirs.
    VeskSim_InjectFault("VESK_CC_SetEnumValue", refused, VESKSIM_FAULT_ONCE, 1);
    EXPECT_FALSE(
        m_writer.setFeatureValue(QStringLiteral("Enumeration"), QStringLiteral("TestPattern"), QVariant(0)));
    ASSERT_NE(m_writer.messageBox(), nullptr);
    EXPECT_TRUE(m_writer.messageBox()->isVisible());
    // The stream has settled before it is stopped.
    EXPECT_TRUE(TestWait::until([this] { return m_camera->GetRecvFrameNum() >= 1; }, 20000));
    m_camera->StopGrabbing();
}

TEST_F(FeatureWriter, PacketSizeAdviceBeyondFiveHundredFromTheBest)
{
    // The best size of the first camera is 8164, of the second 8163.
    struct Case {
        long id;
        const char* serial;
        qint64 value;
        bool advised;
    } cases[] = {
        { kColour, "VKGC0002", 8664, false }, // exactly 500 above
        { kColour, "VKGC0002", 7664, false }, // exactly 500 below
        { kPacketClone, "VKGC0012", 8664, true }, // 501 above
        { kColour, "VKGC0002", 1500, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(c.id, false, false);
        m_camera = task ? task->_CameraTak() : open(c.id, LUMO_INTERFACE_GIGE, c.serial);
        m_host.cameraId = c.id;
        ASSERT_NE(m_camera, nullptr);
        EXPECT_TRUE(m_writer.setFeatureValue(
            QStringLiteral("Integer"), QStringLiteral("GevSCPSPacketSize"), QVariant(qlonglong(c.value))));
        // Written either way.
        EXPECT_EQ(integer("GevSCPSPacketSize"), c.value);
        CustomMessageBox* box = m_writer.messageBox();
        EXPECT_EQ(box && box->isVisible(), c.advised);
        if (box && box->isVisible()) {
            EXPECT_TRUE(box->windowTitle().contains(QStringLiteral("Recommended value: 816")));
            box->hide();
        }
    }
}

TEST_F(FeatureWriter, CommandReactions)
{
    m_camera = open(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(m_camera, nullptr);
    const auto executions = [] { return VeskSim_CallCount("VESK_CC_SetCommandValue"); };
    const auto start = [this] {
        return m_writer.setFeatureValue(
            QStringLiteral("Command"), QStringLiteral("AcquisitionStart"), QVariant());
    };

    // After a stop, the first press of the start command is the stop's.
    m_host.acquisitionStopped = true;
    uint64_t before = executions();
    EXPECT_FALSE(start());
    EXPECT_EQ(executions(), before);
    EXPECT_FALSE(m_host.acquisitionStopped);
    EXPECT_TRUE(start());
    EXPECT_EQ(executions(), before + 1);
    m_writer.setFeatureValue(QStringLiteral("Command"), QStringLiteral("AcquisitionStop"), QVariant());

    // A user set loaded: the region display selector again (there is none
    // here, so that fails and is logged), the on-screen display told, and the
    // re-read.
    {
        LogCapture log;
        m_host.invalidator.stop();
        EXPECT_TRUE(
            m_writer.setFeatureValue(QStringLiteral("Command"), QStringLiteral("UserSetLoad"), QVariant()));
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("GetOstSettingData failed")));
        EXPECT_EQ(m_host.osd, 1);
        EXPECT_TRUE(m_host.invalidator.isActive());
    }

    // A failed command is logged, not boxed.
    {
        LogCapture log;
        VeskSim_InjectFault("VESK_CC_SetCommandValue", int(0x80000201), VESKSIM_FAULT_ONCE, 1);
        EXPECT_FALSE(m_writer.setFeatureValue(
            QStringLiteral("Command"), QStringLiteral("TimestampLatch"), QVariant()));
        EXPECT_TRUE(
            log.contains(QtCriticalMsg, QStringLiteral("Node 'TimestampLatch': Failed to execute Node.")));
        EXPECT_EQ(m_writer.messageBox(), nullptr);
    }

    // A reset: timers stopped, editors closed, the reboot notice with the
    // success icon, and the loading dialog closed.
    m_host.loading = true;
    EXPECT_TRUE(
        m_writer.setFeatureValue(QStringLiteral("Command"), QStringLiteral("DeviceReset"), QVariant()));
    EXPECT_EQ(m_host.timersStopped, 1);
    EXPECT_EQ(m_host.editorsCleared, 1);
    EXPECT_FALSE(m_host.invalidator.isActive());
    EXPECT_FALSE(m_host.loading);
    ASSERT_NE(m_writer.messageBox(), nullptr);
    EXPECT_TRUE(m_writer.messageBox()->isVisible());
}

TEST_F(FeatureWriter, ShadingCommandsOnCameraLink)
{
    m_camera = open(kLineScan, LUMO_INTERFACE_CAMERALINK, "VKCL0004");
    ASSERT_NE(m_camera, nullptr);
    ASSERT_EQ(m_host.devType, 8);
    EventLog events;
    struct Case {
        const char* command;
        unsigned selector;
        bool fail;
        int event;
    } cases[] = {
        { "ActivateShading", 0, false, VESK_EVENT_FPN_DONE },
        { "ActivateShading", 1, false, VESK_EVENT_PRNU_DONE },
        { "ActivateShading", 0, true, VESK_EVENT_FPN_FAILED },
        { "ActivateShading", 1, true, VESK_EVENT_PRNU_FAILED },
        { "FPNCCorrection", 1, false, VESK_EVENT_FPN_DONE },
        { "FPNCCorrection", 1, true, VESK_EVENT_FPN_FAILED },
        { "PRNUCCorrection", 0, false, VESK_EVENT_PRNU_DONE },
        { "PRNUCCorrection", 0, true, VESK_EVENT_PRNU_FAILED },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::string(c.command) + (c.fail ? " failing" : "") + " selector " + std::to_string(c.selector));
        ASSERT_TRUE(m_camera->SetEnumerationNodePropertyValue(QStringLiteral("ShadingSelector"), c.selector));
        if (c.fail)
            VeskSim_InjectFault("VESK_CC_SetCommandValue", int(0x80000201), VESKSIM_FAULT_ONCE, 1);
        m_host.invalidator.stop();
        EXPECT_EQ(
            m_writer.setFeatureValue(QStringLiteral("Command"), QString::fromLatin1(c.command), QVariant()),
            !c.fail);
        EXPECT_EQ(events.take(), (QList<QPair<int, long>> { { c.event, kLineScan } }));
        // These start no re-read: the loading dialog of a Camera Link camera
        // must not wait for one.
        EXPECT_FALSE(m_host.invalidator.isActive());
        EXPECT_FALSE(m_host.loading);
    }
    // A write that re-reads keeps the dialog until the readers end.
    EXPECT_TRUE(
        m_writer.setFeatureValue(QStringLiteral("Integer"), QStringLiteral("FFCTargetValue"), QVariant(100)));
    EXPECT_TRUE(m_host.loading);
}

TEST_F(FeatureWriter, SwitchingTheTriggerOnWaitsForTheCamera)
{
    m_camera = open(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(m_camera, nullptr);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(
        m_writer.setFeatureValue(QStringLiteral("Enumeration"), QStringLiteral("TriggerMode"), QVariant(0)));
    EXPECT_LT(clock.elapsed(), 400);
    clock.restart();
    EXPECT_TRUE(
        m_writer.setFeatureValue(QStringLiteral("Enumeration"), QStringLiteral("TriggerMode"), QVariant(1)));
    EXPECT_GE(clock.elapsed(), 500);
    m_writer.setFeatureValue(QStringLiteral("Enumeration"), QStringLiteral("TriggerMode"), QVariant(0));
}

TEST_F(FeatureWriter, TwoWritesInOneTurnReReadOnceForTheSecond)
{
    m_camera = open(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(m_camera, nullptr);
    EXPECT_TRUE(
        m_writer.setFeatureValue(QStringLiteral("Integer"), QStringLiteral("BlackLevel"), QVariant(5)));
    EXPECT_TRUE(m_writer.setFeatureValue(QStringLiteral("Float"), QStringLiteral("Gamma"), QVariant(1.25)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_host.rereads.isEmpty(); }, 2000));
    QTest::qWait(150);
    EXPECT_EQ(m_host.rereads, QStringList { QStringLiteral("Gamma") });
}

TEST_F(FeatureWriter, WritesAreSkippedWhileTheTreeGoesOrAnOperationRuns)
{
    m_camera = open(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(m_camera, nullptr);
    const qint64 held = integer("BlackLevel");
    m_host.readyForDelete = true;
    EXPECT_EQ(m_writer.writeFeature(QStringLiteral("Integer"), QStringLiteral("BlackLevel"), QVariant(7)),
        Writer::kStatusWriteSkipped);
    m_host.readyForDelete = false;
    EXPECT_FALSE(VeskInterface::GenerateErrorDesc(int(Writer::kStatusWriteSkipped)).isEmpty());

    // A slow start of acquisition keeps the operation worker busy.
    VeskSim_SetLatency("VESK_CC_StartGrabbing", 400);
    VeskOperateCameraThread::addOperateCamera(VeskOperateCameraThread::OPERATE_START_GRABBING, kColour);
    ASSERT_TRUE(QTest::qWaitFor([] { return VeskOperateCameraThread::isOperating(); }, 2000));
    VeskPropertyTreeItem* level = m_host.addItem("BlackLevel", "Integer");
    dynamic_cast<CTreeIntergerItemValue*>(level->value())->m_nValue = held;
    EXPECT_EQ(m_writer.setFeatureValue(level, QVariant(qlonglong(8)), true), Writer::kStatusWriteSkipped);
    EXPECT_EQ(dynamic_cast<CTreeIntergerItemValue*>(level->value())->m_nValue, held);
    VeskOperateCameraThread::waitForEnding(true);
    EXPECT_EQ(integer("BlackLevel"), held);
    EXPECT_EQ(m_writer.messageBox(), nullptr);
}

TEST_F(FeatureWriter, ReactionsToItemValues)
{
    m_camera = open(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(m_camera, nullptr);
    EventLog events;
    // White balance off: the ratios become writable.
    VeskPropertyTreeItem* balance = m_host.addItem("BalanceWhiteAuto", "Enumeration");
    VeskPropertyTreeItem* selector = m_host.addItem("BalanceRatioSelector", "Enumeration");
    VeskPropertyTreeItem* ratio = m_host.addItem("BalanceRatio", "Integer");
    selector->setReadOnly(true);
    ratio->setReadOnly(true);
    dynamic_cast<CTreeEnumationItemValue*>(balance->value())->m_nValue = 2;
    m_writer.itemValueChanged(balance);
    EXPECT_TRUE(ratio->readOnly());
    dynamic_cast<CTreeEnumationItemValue*>(balance->value())->m_nValue = 0;
    m_writer.itemValueChanged(balance);
    EXPECT_FALSE(selector->readOnly());
    EXPECT_FALSE(ratio->readOnly());

    // The user name of the current camera: the dock title and event 25.
    VeskPropertyTreeItem* user = m_host.addItem("DeviceUserID", "StringReg");
    VeskPropertyTreeItem* serial = m_host.addItem("DeviceSerialNumber", "StringReg");
    dynamic_cast<CTreeStringItemValue*>(user->value())->m_strValue = QStringLiteral("Colour");
    dynamic_cast<CTreeStringItemValue*>(serial->value())->m_strValue = QStringLiteral("VKGC0002");
    m_writer.itemValueChanged(user);
    EXPECT_TRUE(events.take().isEmpty()); // not the current camera
    COMMONINTERFACE::setCurrentCameraID(kColour);
    m_writer.itemValueChanged(user);
    EXPECT_EQ(m_host.title(), QStringLiteral("Colour (VKGC0002)"));
    EXPECT_EQ(events.take(), (QList<QPair<int, long>> { { VESK_EVENT_FEATURE_VALUE_CHANGED, kColour } }));
    // No user name: the model's.
    VeskPropertyTreeItem* model = m_host.addItem("DeviceModelName", "StringReg");
    dynamic_cast<CTreeStringItemValue*>(model->value())->m_strValue = QStringLiteral("VK-GC1920");
    dynamic_cast<CTreeStringItemValue*>(user->value())->m_strValue.clear();
    m_writer.itemValueChanged(user);
    EXPECT_EQ(m_host.title(), QStringLiteral("VK-GC1920 (VKGC0002)"));
    // A serial number node that holds nothing: the device record's serial.
    dynamic_cast<CTreeStringItemValue*>(serial->value())->m_strValue.clear();
    m_writer.itemValueChanged(user);
    EXPECT_EQ(m_host.title(), QStringLiteral("VK-GC1920 (VKGC0002)"));
}

// The camera views' registry as start-up installs it, with a probe of the
// task registry as the program's.
bool taskOpen(long id, int*)
{
    return QTaskManager::Instance()->GetTaskByID(id, false, false) != nullptr;
}

TEST_F(FeatureWriter, ANewImageSizeSwitchesTheViewsTemperatureWindowsOff)
{
    // This camera has no on-screen display to follow a new image size.
    m_camera = open(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(m_camera, nullptr);
    VeskCameraViewRegistry::Install();
    COMMONINTERFACE::setTaskProbe(&taskOpen);
    auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::renderWidgetInstance(kColour));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetCameraID(), kColour);
    for (const char* node : { "Width", "Height", "OffsetX" }) {
        SCOPED_TRACE(node);
        for (int i = 0; i < QRenderWidget::kDisplayWindows; ++i)
            view->GetDisplayWindowParam()[i].bEnable = true;
        m_writer.itemValueChanged(m_host.addItem(node, "Integer"));
        const bool size = QLatin1String(node) != QLatin1String("OffsetX");
        for (int i = 0; i < QRenderWidget::kDisplayWindows; ++i)
            EXPECT_EQ(view->GetDisplayWindowParam()[i].bEnable, !size) << i;
    }
    COMMONINTERFACE::removeRenderWidget(kColour);
    COMMONINTERFACE::setTaskProbe(nullptr);
    COMMONINTERFACE::setRenderWidgetFactory(nullptr);
    COMMONINTERFACE::setCameraViews(nullptr);
}

TEST_F(FeatureWriter, AFlatFieldRowForGigELineScanCameras)
{
    m_camera = open(kGigeLineScan, LUMO_INTERFACE_GIGE, "VKGL0013");
    ASSERT_NE(m_camera, nullptr);
    VeskPropertyTreeItem* scan = m_host.addItem("DeviceScanType", "Enumeration");
    m_writer.itemValueChanged(scan);
    // Without the shading correction feature: none.
    EXPECT_EQ(m_host.items.value(QStringLiteral("Flat Field Correction Tool")), nullptr);
    VeskPropertyTreeItem* shading = m_host.addItem("ShadingCorrection", "Category");
    m_writer.itemValueChanged(scan);
    VeskPropertyTreeItem* tool = m_host.items.value(QStringLiteral("Flat Field Correction Tool"));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->parent(VeskPropertyTreeItem::ParentType_FeatureTree), shading);
    EXPECT_EQ(tool->tagName(), QStringLiteral("CustomTagNameFlatFieldCorrection"));
    EXPECT_EQ(tool->value()->m_strTranslateName, QStringLiteral("平场校正工具"));
    // Made once; without the analysis tools registered the entry opens no tool.
    m_writer.itemValueChanged(scan);
    EXPECT_EQ(shading->childCount(), 1);
    EXPECT_EQ(m_writer.flatFieldDialog(), nullptr);
    EXPECT_NE(m_writer.writeFeature(QStringLiteral("CustomTagNameFlatFieldCorrection"),
                  tool->value()->m_strNodeName, QVariant()),
        0u);
}
