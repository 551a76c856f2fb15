// Camera tasks over the real camera wrapper and the SDK stand-in's virtual
// cameras: connection and tear-down, XML, node access, transport settings
// and the grab pipeline with frame processing.

#include "CameraTaskFixture.h"
#include "TestWait.h"
#include "ZQRecorder.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QDataProcessManager.h>
#include <QLocalCfg.h>
#include <QRenderManager.h>

#include <VeskCameraSim.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <cstring>

using namespace CameraTaskFixture;

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker; JPEG frames are decoded through OpenCV, whose GDAL
// plug-in takes its two inner locks in either order.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // The race checker's runtime finds this function by its name, hence the C linkage, the default
    // visibility and the "used" mark: nothing in the program calls it, and a dropped symbol would
    // leave the suppressions without effect. Entries are "kind:pattern", separated by newlines.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

namespace {

constexpr unsigned kGigE = LUMO_INTERFACE_GIGE;

// Holds one task at a time for tests that go through open(). The camera pointers handed to tests
// belong to m_task and end with it. A test that needs several tasks at once, or a fresh one per
// round, makes local ones with makeTask().
class CameraTask : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSdk();
        // Both settings outlive a test, so they are put back before each one. A buffer size of 5
        // gives three ring slots; a test that wants another count sets it before open().
        QLocalCfg::Instance()->SetSDKBufferSize(5);
        QLocalCfg::Instance()->SetDisplayRate(30);
    }
    void TearDown() override
    {
        // The task goes first, so the hooks are swapped when the fixture's task no longer exists.
        // The faults are cleared here as well because a test that leaves through a failed ASSERT
        // never reaches its own clean-up.
        m_task.reset();
        QCameraTask::SetHooks(QCameraTask::Hooks());
        VeskSim_ClearFaults();
    }

    // Connects a camera and makes its frames small and fast.
    QCameraTask* open(unsigned type, const char* serial, int width = 64, int height = 48)
    {
        // The assignment destroys a task left from an earlier open(), so pointers obtained from
        // that one dangle afterwards. The id is counted up first: the first task of the process
        // gets 101.
        m_task = makeTask(++s_nextId, type, serial);
        if (!m_task)
            return nullptr;
        if (m_task->_ConnectCamera(0) != 0)
            return nullptr;
        // The pointer is borrowed. It exists from a successful connect until _DisConnectCamera(),
        // after which _CameraTak() answers null.
        QCameraTask* camera = m_task->_CameraTak();
        // At the default 64 x 48, a Mono8 frame is 3072 bytes, the figure that the buffer and
        // record tests below calculate with.
        camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), width);
        camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), height);
        return camera;
    }
    static void setFrameRate(QCameraTask* camera, float rate)
    {
        // The rate node takes effect while its enable is on, so the enable is written first.
        camera->SetBooleanNodePropertyValue(QStringLiteral("AcquisitionFrameRateEnable"), true);
        camera->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), rate);
    }
    static void showIn(QCameraTask* camera)
    {
        camera->SetDisplayWnd(kWindow, 200, 100);
        camera->RenderManager()->SetDisplayRectWaitMs(0);
        // As the view does: a new frame size gets its display rectangle.
        camera->SetFrameSizeChangedCallBack(&CameraTask::fitView, camera);
    }
    static void fitView(int, int, void* user)
    {
        // The rectangle is relative: 0 to 1 in both directions covers the whole frame at 64 x 48
        // as well as at 96 x 64, which is why the size arguments are not needed. The user pointer
        // must be the camera task itself, as showIn() passes it.
        tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
        static_cast<QCameraTask*>(user)->SetMainDisplayRect(&full, &full);
    }
    static void softwareTrigger(QCameraTask* camera)
    {
        // The source is chosen before the mode is switched on, so the camera does not wait on
        // another source in between. From then on a frame comes per TriggerSoftware command, which
        // lets tests expect exact frame numbers.
        camera->SetEnumerationNodePropertyValue(QStringLiteral("TriggerSource"), 1);
        camera->SetEnumerationNodePropertyValue(QStringLiteral("TriggerMode"), 1);
    }

    std::unique_ptr<QCameraBasicTask> m_task;
    // Shared by the whole suite and never set back, so no two tasks of one run carry the same id,
    // even when one is still being torn down.
    static long s_nextId;
};
long CameraTask::s_nextId = 100;

struct Model {
    unsigned type;
    const char* serial;
    // The answer expected from IsTestTempDevice() after the connect.
    bool thermal;
};

} // namespace

TEST_F(CameraTask, ConnectsAndTearsDownEveryVirtualModel)
{
    // The list covers GigE, USB3, Camera Link and GenTL transports; VKTH0005 is the one entry that
    // must be recognised as a thermal camera.
    const Model models[] = {
        { kGigE, "VKGM0001", false },
        { kGigE, "VKGC0002", false },
        { LUMO_INTERFACE_USB3, "VKUC0003", false },
        { LUMO_INTERFACE_CAMERALINK, "VKCL0004", false },
        { kGigE, "VKTH0005", true },
        { kGigE, "VKGJ0006", false },
        { LUMO_INTERFACE_GENTL, "VKCX0007", false },
    };
    for (const Model& m : models) {
        SCOPED_TRACE(m.serial);
        // A local task, so it is destroyed at the end of the round even when an expectation failed
        // on the way.
        auto task = makeTask(++s_nextId, m.type, m.serial);
        ASSERT_TRUE(task);
        ASSERT_EQ(task->_ConnectCamera(0), 0u);
        QCameraTask* camera = task->_CameraTak();
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(camera->IsConnect());
        // The name for saved images is the model, a plus sign and the serial, so images from two
        // cameras of the same model keep different names.
        EXPECT_EQ(camera->GetSaveImgFileName(), task->_GetCameraModelName() + "+" + QString(m.serial));
        QDomDocument doc;
        camera->GetXMLDomDocument(doc);
        // RegisterDescription is the root element of a GenICam description; finding it proves that
        // the text was fetched and parsed, since a failed parse leaves an empty document.
        EXPECT_EQ(doc.documentElement().tagName(), QStringLiteral("RegisterDescription"));
        EXPECT_EQ(camera->IsTestTempDevice(), m.thermal);
        EXPECT_NE(camera->RenderManager(), nullptr);
        // A second connect of a connected task changes nothing.
        EXPECT_EQ(camera->ConnectCamera(3), 0u);
        // The task lets go of its camera here, so the camera pointer must not be used below this
        // line.
        EXPECT_EQ(task->_DisConnectCamera(), 0u);
        EXPECT_EQ(task->_CameraTak(), nullptr);
        // With no camera task left, a repeated disconnect is an error with its own code and not a
        // silent success.
        EXPECT_EQ(task->_DisConnectCamera(), 0x70000004u);
    }
}

TEST_F(CameraTask, GenTLInterfaceOpensWithoutDisplayOrCameraCallbacks)
{
    _LUMO_GENTL_IF_INFO_ info {};
    ASSERT_TRUE(findInterface(&info));
    std::unique_ptr<QCameraBasicTask> task(QCameraBasicTask::_NewInstance(true));
    // An interface is described by its info record where a camera is described by its serial, and
    // the record has to be set before the connect. The display name in it already serves as the
    // model name on the next line.
    task->_SetGenTLInfo(7, info);
    EXPECT_EQ(task->_GetCameraModelName(), QString::fromLatin1(info.chDisplayName));
    ASSERT_EQ(task->_ConnectCamera(0), 0u);
    QCameraTask* camera = task->_CameraTak();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->IsConnect());
    EXPECT_NE(camera->GetGenTLInterfaceHandle(), nullptr);
    // An interface delivers no frames, so neither manager exists. Code that handles cameras and
    // interfaces alike has to check both pointers for null.
    EXPECT_EQ(camera->RenderManager(), nullptr);
    EXPECT_EQ(camera->DataProcessManager(), nullptr);
    EXPECT_FALSE(camera->IsTestTempDevice());
    EXPECT_FALSE(camera->IsSupportChunk());
    // A tick of 1,000,000,000 per second makes one timestamp unit a nanosecond.
    EXPECT_EQ(camera->GetTimestampTick(), 1000000000ull);
    QDomDocument doc;
    camera->GetXMLDomDocument(doc);
    EXPECT_FALSE(doc.documentElement().isNull());
    // Nodes are the interface's.
    _VESKCC_INTVALUE_EX_T value {};
    // Starts at zero so that a non-zero value afterwards can only have been written by the call.
    int code = 0;
    camera->GetIntegerNodePropertyValue(QStringLiteral("NoSuchNode"), &value, &code);
    EXPECT_NE(code, 0);
    // The connected interface refuses with the same code as a connected camera does in
    // ForceIpIsRefusedWhileConnected.
    EXPECT_EQ(task->_ForceIp(1, 2, 3), 0x70000001u);
    EXPECT_EQ(task->_DisConnectCamera(), 0u);
}

namespace {
// A copy of a model description padded to an exact size, and a
// configuration with one camera running it.
QString writeSizedDevice(const QTemporaryDir& dir, int size)
{
    QFile model(QStringLiteral(TARVO_SIM_DIR "/models/gige_mono.xml"));
    if (!model.open(QIODevice::ReadOnly))
        return QString();
    QByteArray xml = model.readAll();
    // The padding goes behind the XML declaration because nothing may stand before that in a
    // document; a comment ahead of it would make the file malformed.
    const int declarationEnd = xml.indexOf("?>") + 2;
    const QByteArray open = "\n<!--", close = "-->";
    // The comment marks take 5 and 3 bytes. For a size of 3145728 and a model of 100000 bytes the
    // padding is 3145728 - 100000 - 8 = 3045720 bytes, and the file comes out at exactly the
    // requested size.
    const int padding = size - xml.size() - open.size() - close.size();
    // The model alone is already larger than the requested size. The empty path makes the caller's
    // ASSERT fail instead of testing a wrong size.
    if (padding < 0)
        return QString();
    // The filler is a letter because two hyphens in a row are not allowed inside an XML comment.
    xml.insert(declarationEnd, open + QByteArray(padding, 'x') + close);
    QFile out(dir.filePath(QStringLiteral("big.xml")));
    out.open(QIODevice::WriteOnly);
    out.write(xml);
    out.close();
    QFile cfg(dir.filePath(QStringLiteral("big.ini")));
    cfg.open(QIODevice::WriteOnly);
    // The XML entry is a bare file name, so the description and the configuration are written into
    // the same directory.
    cfg.write("[Device.VKBIG001]\nTransport=GigE\nModel=VK-BIG\nManufacturer=Vesk\nMAC=00:1c:2d:10:00:31\n"
              "IP=192.168.30.11\nMask=255.255.255.0\nHostIP=192.168.30.2\nXML=big.xml\nWidth=64\nHeight=48\n"
              "PixelFormat=Mono8\nFrameRate=30\n");
    // cfg is closed by its destructor as the function returns, which writes out its buffer before
    // the caller hands the path to the simulator.
    return cfg.fileName();
}
} // namespace

TEST_F(CameraTask, ReadsXmlAtAndAboveTheThreeMiBBuffer)
{
    // The sizes are 3145727, 3145728 and 3149824 bytes: one byte below the buffer, exactly full
    // and beyond it. An off-by-one in the read would show at the middle size, a missing second
    // read at the last.
    for (int size : { 0x300000 - 1, 0x300000, 0x300000 + 4096 }) {
        SCOPED_TRACE(size);
        // A directory per round, declared before the task, so the files are still there while the
        // task is torn down.
        QTemporaryDir dir;
        const QString cfg = writeSizedDevice(dir, size);
        ASSERT_FALSE(cfg.isEmpty());
        // The camera exists for the simulator once this configuration is loaded, so the load comes
        // before the task that asks for its serial.
        ASSERT_EQ(VeskSim_LoadConfig(cfg.toLocal8Bit().constData()), 0);
        auto task = makeTask(++s_nextId, kGigE, "VKBIG001");
        ASSERT_TRUE(task);
        ASSERT_EQ(task->_ConnectCamera(0), 0u);
        QDomDocument doc;
        task->_CameraTak()->GetXMLDomDocument(doc);
        // The whole text was read: the last element is there.
        EXPECT_EQ(doc.documentElement().tagName(), QStringLiteral("RegisterDescription"));
        EXPECT_FALSE(doc.documentElement().lastChildElement().isNull());
        EXPECT_EQ(task->_DisConnectCamera(), 0u);
    }
}

TEST_F(CameraTask, TranslationsComeFromTheDeviceDictionaryThroughTheHook)
{
    QCameraTask::Hooks hooks;
    // The parser owns the records it replaces, as the program's does.
    hooks.parseOneFeature = [](const QDomElement& e, QMap<QString, CVeskPropertyTransItem*>& map) {
        auto* item = new CVeskPropertyTransItem;
        // The prefixes "cn:" here and "global:" below show which way a text came: from the
        // device's dictionary or from the general hook.
        item->strName = e.attribute(QStringLiteral("Name"));
        item->strDisplayNameCn = QStringLiteral("cn:") + item->strName;
        // take() gives null for an unknown name, and deleting null does nothing. For a name that
        // is already there, the old record is freed before insert() would overwrite its pointer
        // and leak it.
        delete map.take(item->strName);
        map.insert(item->strName, item);
    };
    hooks.displayNameTrans = [](const QString& f) { return QStringLiteral("global:") + f; };
    hooks.enumerationTrans = [](const QString&, const QString&) { return QStringLiteral("global-entry"); };
    // The hooks must be in place before open(), since the six records are already expected when it
    // returns.
    QCameraTask::SetHooks(hooks);
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    // One record per "Feature" element of the dictionary, by its Name attribute.
    EXPECT_EQ(camera->TranslationCount(), 6);
    // A name in the dictionary is answered from its record; the expectation after it shows that a
    // missing name falls through to the displayNameTrans hook.
    EXPECT_EQ(camera->GetDisplayNameTrans(QStringLiteral("Width")), QStringLiteral("cn:Width"));
    EXPECT_EQ(
        camera->GetDisplayNameTrans(QStringLiteral("NotTranslated")), QStringLiteral("global:NotTranslated"));
    // Without hooks there is no general translation to fall back on, so the empty answer below
    // shows what a lookup yields when both sources have nothing.
    QCameraTask::SetHooks(QCameraTask::Hooks());
    // A failed dictionary read leaves the map empty.
    QCameraTask* usb = nullptr;
    {
        // A second task beside the one in m_task, whose camera stays connected meanwhile.
        auto task = makeTask(++s_nextId, LUMO_INTERFACE_CAMERALINK, "VKCL0004");
        ASSERT_EQ(task->_ConnectCamera(0), 0u);
        usb = task->_CameraTak();
        EXPECT_EQ(usb->TranslationCount(), 0);
        EXPECT_EQ(usb->GetEnumerationTrans(QStringLiteral("X"), QStringLiteral("Y")), QString());
    }
}

TEST_F(CameraTask, NodeAccessOfEveryTypeWithTheReadableCheck)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    qint64 width = 0;
    ASSERT_TRUE(camera->GetWidth(width));
    EXPECT_EQ(width, 64);
    _VESKCC_FLOATVALUE_T exposure {};
    ASSERT_TRUE(camera->GetFloatNodePropertyValue(QStringLiteral("ExposureTime"), &exposure));
    // The minimum just read from the device is valid whatever range the camera has, so the write
    // cannot fail on its value.
    EXPECT_TRUE(camera->SetFloatNodePropertyValue(QStringLiteral("ExposureTime"), exposure.fMin));
    VeskGvspPixelType type = 0;
    ASSERT_TRUE(camera->GetPixelFormat(type));
    EXPECT_EQ(type, VeskPixel::Mono8);
    bool reverse = false;
    // The write and the read back use the opposite of the local's starting value, so an untouched
    // output would be noticed.
    EXPECT_TRUE(camera->SetBooleanNodePropertyValue(QStringLiteral("ReverseX"), true));
    ASSERT_TRUE(camera->GetBooleanNodePropertyValue(QStringLiteral("ReverseX"), &reverse));
    EXPECT_TRUE(reverse);
    QString model;
    int maxLength = 0;
    // The maximum length is an optional output: here it is asked for, further down the same method
    // is called without it.
    ASSERT_TRUE(camera->GetStringRegNodePropertyValue(QStringLiteral("DeviceModelName"), model, &maxLength));
    EXPECT_EQ(model, QStringLiteral("VK-GM2448"));
    EXPECT_TRUE(
        camera->SetStringRegNodePropertyValue(QStringLiteral("DeviceUserID"), QStringLiteral("Line-7")));
    QString user;
    ASSERT_TRUE(camera->GetStringRegNodePropertyValue(QStringLiteral("DeviceUserID"), user));
    EXPECT_EQ(user, QStringLiteral("Line-7"));
    // An empty node name is refused.
    EXPECT_FALSE(camera->SetStringRegNodePropertyValue(QString(), QStringLiteral("x")));
    EXPECT_TRUE(camera->SetCommandNodePropertyValue(QStringLiteral("TriggerSoftware")));
    char bytes[16] = {};
    // The model name has nine characters and nine bytes are read, so no terminator comes with
    // them; the comparison therefore goes by length and not as a C string.
    ASSERT_TRUE(camera->GetValueFromReg(0x1040, bytes, 9));
    EXPECT_EQ(QByteArray(bytes, 9), QByteArray("VK-GM2448"));
    // Zero is the state before softwareTrigger(), which writes 1 to the same mode.
    EXPECT_EQ(camera->GetTriggerMode(), 0);
    EXPECT_EQ(camera->GetCamSacnType(), 0);

    // With the readable check a node that cannot be read is refused before
    // the device is asked; without it the device's own error comes back.
    _VESKCC_INTVALUE_EX_T value {};
    int code = 0;
    EXPECT_FALSE(camera->GetIntegerNodePropertyValue(QStringLiteral("NoSuchNode"), &value, &code, true));
    // The code is a signed int and the error values have the top bit set, so it is cast before it
    // is compared with the unsigned constant.
    EXPECT_EQ(unsigned(code), 0x90006206u);
    code = 0;
    EXPECT_FALSE(camera->GetIntegerNodePropertyValue(QStringLiteral("NoSuchNode"), &value, &code, false));
    EXPECT_NE(code, 0);
    EXPECT_NE(unsigned(code), 0x90006206u);
    EXPECT_EQ(camera->GetBaseNodeAccessMode(QStringLiteral("Width")), 4);
}

TEST_F(CameraTask, CompressionModeOneReportsTheJpegStream)
{
    QCameraTask* camera = open(kGigE, "VKGJ0006");
    ASSERT_NE(camera, nullptr);
    // The PixelFormat node is left alone. GetPixelFormat() must still answer Jpeg, so it takes the
    // compression mode into account, and a caller who read the node directly would get another
    // format.
    ASSERT_TRUE(camera->SetEnumerationNodePropertyValue(QStringLiteral("ImageCompressionMode"), 1));
    VeskGvspPixelType type = 0;
    ASSERT_TRUE(camera->GetPixelFormat(type));
    EXPECT_EQ(type, VeskPixel::Jpeg);
}

TEST(CameraTaskPacketSize, FitsTheOptimalSizeOntoTheNodeGrid)
{
    // The fitted size is clamped to the node's range and rounded down to min plus a multiple of
    // inc. 9000 is cut to the maximum 8164; 1001 is 425 above 576, which holds 53 steps of 8, so
    // 576 + 424 = 1000; 100 is raised to 576. An increment of 0 means no grid, so 1500 passes
    // unchanged and nothing is divided by zero.
    struct Case {
        unsigned optimal;
        long long min, max, inc, expected;
    } cases[] = {
        { 9000, 576, 8164, 4, 8164 },
        { 1000, 576, 9000, 8, 1000 },
        { 1001, 576, 9000, 8, 1000 },
        { 100, 576, 9000, 8, 576 },
        { 1500, 576, 9000, 0, 1500 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QCameraBasicTask::FitPacketSize(c.optimal, c.min, c.max, c.inc), c.expected) << c.optimal;
}

TEST_F(CameraTask, GigEConnectSetsPacketSizeAndResend)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    _VESKCC_INTVALUE_EX_T packet {};
    ASSERT_TRUE(camera->GetIntegerNodePropertyValue(QStringLiteral("GevSCPSPacketSize"), &packet));
    unsigned optimal = 0;
    // The optimal size depends on the connection, so it is asked for again and put through the
    // same fitting with the node's own limits instead of being compared with a fixed number.
    ASSERT_EQ(camera->GetOptimalPacketSize(&optimal), 0u);
    EXPECT_EQ(
        packet.nCurValue, QCameraBasicTask::FitPacketSize(optimal, packet.nMin, packet.nMax, packet.nInc));
    EXPECT_EQ(camera->setResendInfo(true, 100, 50), 0u);
    // Written and read back through separate calls, so the value comes from the transport layer
    // and not from the local variable.
    EXPECT_EQ(camera->SetGigeGvspTimeout(300), 0u);
    unsigned timeout = 0;
    EXPECT_EQ(camera->GetGigeGvspTimeout(timeout), 0u);
    EXPECT_EQ(timeout, 300u);
}

TEST_F(CameraTask, CameraLinkBaudRates)
{
    QCameraTask* camera = open(LUMO_INTERFACE_CAMERALINK, "VKCL0004", 4096, 2);
    ASSERT_NE(camera, nullptr);
    unsigned rates = 0;
    EXPECT_EQ(camera->GetSupportBauderates(rates), 0u);
    EXPECT_EQ(rates, 0x1Fu);
}

TEST_F(CameraTask, ForceIpIsRefusedWhileConnected)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    // Both calls that would change the address are refused with one code. The checks below make
    // sure that the refusal neither replaced the camera task nor dropped its connection.
    EXPECT_EQ(m_task->_ForceIp(0xC0A80A63, 0xFFFFFF00, 0xC0A80A01), 0x70000001u);
    EXPECT_EQ(m_task->_ForceIpType(1), 0x70000001u);
    EXPECT_EQ(m_task->_CameraTak(), camera);
    EXPECT_TRUE(camera->IsConnect());
}

TEST_F(CameraTask, AReferenceKeepsTheTaskAliveAcrossADisconnect)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    QCameraBasicTask::CameraTaskRef held = m_task->_CameraTaskRef();
    // A weak pointer shows whether the object still exists without keeping it alive itself.
    std::weak_ptr<QCameraTask> watch = held;
    ASSERT_EQ(m_task->_DisConnectCamera(), 0u);
    EXPECT_EQ(m_task->_CameraTak(), nullptr);
    ASSERT_FALSE(watch.expired());
    // The reference preserves the object, not the connection: the camera is already disconnected,
    // yet its id can still be read.
    EXPECT_FALSE(held->IsConnect());
    EXPECT_EQ(held->GetCameraID(), m_task->_GetCameraBasicTaskID());
    held.reset();
    // The held reference was the last one. If this fails, some other part still owns the task
    // after the disconnect and keeps it from being destroyed.
    EXPECT_TRUE(watch.expired());
}

TEST(CameraTaskRing, SlotCountFollowsTheSdkBufferCount)
{
    // From five buffers on, the ring gets two slots fewer than there are buffers, up to five: 5
    // gives 3, 6 gives 4, 7 gives 5 and 20 still 5. With 2 or 4 buffers a single slot is left,
    // which switches the task to pull mode.
    const std::pair<unsigned, int> cases[] = { { 2, 1 }, { 4, 1 }, { 5, 3 }, { 6, 4 }, { 7, 5 }, { 20, 5 } };
    for (const auto& c : cases)
        EXPECT_EQ(QCameraTask::RingSlotCount(c.first), c.second) << c.first;
}

TEST_F(CameraTask, RingIsSizedByTheSdkBufferCount)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->RingSize(), 3); // SDKBufferSize 5
    // Starting from three slots, the ring shrinks to one, grows to five and shrinks to three
    // again, so both directions are covered while nothing is grabbed.
    for (const auto& c : { std::pair<unsigned, int> { 4, 1 }, { 20, 5 }, { 5, 3 } }) {
        ASSERT_EQ(camera->SetImageNodeNum(c.first), 0u);
        EXPECT_EQ(camera->RingSize(), c.second) << c.first;
    }
}

TEST_F(CameraTask, PushModeGrabsThroughTheRingToTheDisplay)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    setFrameRate(camera, 200);
    showIn(camera);
    // The callback is a plain function pointer, so its lambda cannot capture, and its user pointer
    // is already taken by the camera that fitView() needs. The counter is therefore static, and is
    // set to zero separately because the initialisation runs once per process.
    static std::atomic<int> sizeChanges;
    sizeChanges = 0;
    // This replaces the callback that showIn() installed, so it has to call fitView() itself;
    // without that the new frame size would get no display rectangle.
    camera->SetFrameSizeChangedCallBack(
        [](int w, int h, void* user) {
            fitView(w, h, user);
            if (w == 64 && h == 48)
                ++sizeChanges;
        },
        camera);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    EXPECT_TRUE(camera->IsShotting());
    // A start while grabbing succeeds and leaves the running grab alone.
    EXPECT_EQ(camera->StartGrabbing(), 0u);
    // Two counters are awaited because receiving and processing progress separately: at 200 frames
    // a second many more frames arrive than a display rate of 30 lets through.
    ASSERT_TRUE(TestWait::until(
        [&] { return camera->GetRecvFrameNum() >= 30 && camera->GetProcessedFrameCount() >= 3; }, 20000,
        TestWait::WithoutEvents));
    // At least 30 frames have come, but the size is reported once, for the first of them, and not
    // for each frame.
    EXPECT_EQ(sizeChanges.load(), 1);
    int w = 0, h = 0;
    camera->GetImageSize(w, h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_EQ(camera->GetCurrentPixelType(), VeskPixel::Mono8);
    EXPECT_TRUE(camera->IsHaveFrameData());
    _LUMO_FRAME_INFO_ info {};
    ASSERT_TRUE(camera->GetFrameInfo(info));
    EXPECT_EQ(info.nWidth, 64u);
    EXPECT_EQ(camera->GetHostTimeStamp().size(), 16);
    // The rate is measured over time and climbs after the start. The limit of 60 is far below the
    // requested 200, so a slow machine still reaches it.
    ASSERT_TRUE(TestWait::until(
        [&] { return camera->GetActualFrameRate() > 60.0f; }, 20000, TestWait::WithoutEvents));
    EXPECT_GT(camera->GetActualBandWidth(), 0.0f);
    // Once the camera's rate is known, the display rate thins the frames.
    // Bounded by the display rate over the time the frames took to come,
    // not by the camera's count: on a loaded machine they come slower. A low
    // display rate keeps the pacer's catch-up (a display that fell behind
    // lets frames through) out of reach of a loaded machine.
    QLocalCfg::Instance()->SetDisplayRate(5);
    // Both counters are noted before the clock starts, so the differences below belong to the same
    // stretch of time.
    const unsigned pulled = camera->GetRecvFrameNum(), shown = camera->GetProcessedFrameCount();
    QElapsedTimer window;
    window.start();
    ASSERT_TRUE(TestWait::until(
        [&] { return camera->GetRecvFrameNum() >= pulled + 100; }, 20000, TestWait::WithoutEvents));
    const double seconds = window.elapsed() / 1000.0;
    const unsigned shownNow = camera->GetProcessedFrameCount() - shown;
    const unsigned pulledNow = camera->GetRecvFrameNum() - pulled;
    QLocalCfg::Instance()->SetDisplayRate(30);
    // Half as much again and five frames more are allowed over the exact rate. If the 100 frames
    // take 0.5 seconds, that is 5 * 0.5 * 1.5 = 3.75, cut to 3, plus 5: at most 8 shown.
    EXPECT_LE(shownNow, unsigned(5 * seconds * 1.5) + 5);
    // Thinning can be demanded only when frames come clearly faster than they are shown. At twice
    // the display rate or less, showing all of them within the tolerance is legitimate.
    if (pulledNow / seconds > 10) {
        EXPECT_LT(shownNow, pulledNow) << "frames beyond the display rate are thinned out";
    }
    EXPECT_EQ(camera->StopGrabbing(), 0u);
    // The states used in these tests are 0 for disconnected, 1 for connected but not grabbing and
    // 2 for grabbing. A stop in state 1 is an error, as the next line shows.
    EXPECT_EQ(camera->GetCameraState(), 1);
    EXPECT_EQ(camera->StopGrabbing(), 0x70000011u);
    // The first frame after a new start re-arms the display.
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    // The size is still 64 x 48, so the second report comes from the new start and not from a
    // changed size.
    ASSERT_TRUE(TestWait::until([&] { return sizeChanges.load() == 2; }, 20000, TestWait::WithoutEvents));
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraTask, PullModeWithOneSlotHandsFramesToTheRenderManager)
{
    // The ring is sized from this setting when the camera is opened, so it has to be changed
    // before open().
    QLocalCfg::Instance()->SetSDKBufferSize(4);
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->RingSize(), 1);
    setFrameRate(camera, 200);
    showIn(camera);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(
        TestWait::until([&] { return camera->GetRecvFrameNum() >= 10; }, 20000, TestWait::WithoutEvents));
    // The render job pulls copies through the data callback.
    std::vector<unsigned char> buffer(64 * 48 + sizeof(_LUMO_FRAME_INFO_) + sizeof(_LUMO_WATERMARK_INFO_));
    // GetFrameData() is repeated until it hands over a frame, because a call may find none ready.
    ASSERT_TRUE(TestWait::until([&] { return camera->GetFrameData(buffer.data(), unsigned(buffer.size())); },
        20000, TestWait::WithoutEvents));
    _LUMO_FRAME_INFO_ trailing {};
    // The buffer holds the 3072 pixel bytes, then the frame description, then the watermark. The
    // description is copied out because a byte buffer need not be aligned for the struct.
    std::memcpy(&trailing, buffer.data() + 64 * 48, sizeof trailing);
    EXPECT_EQ(trailing.nWidth, 64u);
    EXPECT_EQ(trailing.nHeight, 48u);
    // A buffer with room for the description only gets it at its end.
    std::vector<unsigned char> shorter(64 * 48 + sizeof(_LUMO_FRAME_INFO_) + 10);
    ASSERT_TRUE(
        TestWait::until([&] { return camera->GetFrameData(shorter.data(), unsigned(shorter.size())); }, 20000,
            TestWait::WithoutEvents));
    // This buffer is ten bytes longer than pixels and description together but too short for the
    // watermark. The description therefore starts at 3072 + 10 = 3082 and not directly behind the
    // pixels.
    std::memcpy(&trailing, shorter.data() + shorter.size() - sizeof trailing, sizeof trailing);
    EXPECT_EQ(trailing.nHeight, 48u);
    // 100 bytes cannot hold the 3072 pixel bytes, so nothing is handed over.
    EXPECT_FALSE(camera->GetFrameData(shorter.data(), 100));
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraTask, StalledProcessingShowsTheNewestFrame)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->RingSize(), 3);
    softwareTrigger(camera);
    showIn(camera);
    // Paused before the start, so that not even the first frame is processed.
    camera->SetProcessingPaused(true);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    // Six frames are twice what the three slots hold, so the ring must overwrite old ones. Waiting
    // for each frame before the next trigger keeps triggers from being swallowed and the frame
    // numbers exact.
    for (unsigned n = 1; n <= 6; ++n) {
        ASSERT_TRUE(camera->SetCommandNodePropertyValue(QStringLiteral("TriggerSoftware")));
        ASSERT_TRUE(
            TestWait::until([&] { return camera->GetRecvFrameNum() == n; }, 20000, TestWait::WithoutEvents))
            << n;
    }
    EXPECT_EQ(camera->GetProcessedFrameCount(), 0u);
    // Frames overwritten in the ring because processing is behind are not counted as lost.
    EXPECT_EQ(camera->GetLostFrameCount(), 0u);
    camera->SetProcessingPaused(false);
    // The camera has paused: the newest frame reaches the view.
    ASSERT_TRUE(TestWait::until(
        [&] { return camera->GetLastDisplayedFrameNum() == 6; }, 20000, TestWait::WithoutEvents));
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraTask, OneFrameModeCountsOneFrameAndStopsTheCameraOnce)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    setFrameRate(camera, 200);
    std::atomic<int> ended { 0 };
    // Registered before the start, since the single frame may arrive as soon as the camera runs.
    camera->SetRunOnceGetOneFrameEndCallBack(
        [](void* user, long) { ++*static_cast<std::atomic<int>*>(user); }, &ended);
    // The data of an earlier one-frame run is cleared before the mode is set and the grab started;
    // both one-frame tests keep this order.
    camera->ResetRunOneData();
    camera->SetRunMode(RunMode_GetOneFrame);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(TestWait::until([&] { return ended.load() == 1; }, 20000, TestWait::WithoutEvents));
    // Three more pulls after the end was reported show that the loop is still alive, so the frame
    // count of 1 below means that further frames are held back and not that nothing was asked for.
    const uint64_t pulls = VeskSim_CallCount("VESK_CC_GetImageBuffer");
    ASSERT_TRUE(TestWait::until([&] { return VeskSim_CallCount("VESK_CC_GetImageBuffer") >= pulls + 3; },
        20000, TestWait::WithoutEvents));
    EXPECT_EQ(camera->GetRecvFrameNum(), 1u);
    EXPECT_TRUE(camera->IsShotting());
    // The task has stopped the camera by itself, yet it still counts as grabbing until
    // StopGrabbing() is called. That call must then end the loops without sending the camera a
    // second stop.
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_StopGrabbing"), 1u);
    EXPECT_EQ(camera->StopGrabbing(), 0u);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_StopGrabbing"), 1u);
    EXPECT_EQ(ended.load(), 1);
}

// What the task held when it reported the end of a one-frame run: the window
// stops grabbing as soon as it hears of it, so the frame must be the current,
// displayed frame by then.
struct OneFrameEnd {
    // Set before the callback is registered and not changed afterwards, so unlike the other
    // members it needs no atomic.
    QCameraTask* camera = nullptr;
    std::atomic<int> calls { 0 };
    std::atomic<bool> haveFrame { false };
    std::atomic<unsigned> processed { 0 };
    std::atomic<unsigned> lastShown { 0 };
};

TEST_F(CameraTask, OneFrameModeHoldsAndShowsItsFrameBeforeItReportsTheEnd)
{
    // The cases cover the pull path with one slot, a ring whose processing loop is held up, and a
    // display that has just shown a frame and would normally skip the next one.
    struct Case {
        const char* name;
        unsigned sdkBuffers; // 4: one slot, pull mode; 5: three slots, push mode
        bool slowProcessing; // the processing loop does not get to the frame
        bool grabbedJustBefore; // the display was paced a moment ago
    };
    const Case cases[] = {
        { "one slot", 4, false, false },
        { "ring, processing loop slow", 5, true, false },
        { "ring, display just paced", 5, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLocalCfg::Instance()->SetSDKBufferSize(c.sdkBuffers);
        QCameraTask* camera = open(kGigE, "VKGM0001");
        ASSERT_NE(camera, nullptr);
        setFrameRate(camera, 200);
        showIn(camera);
        if (c.grabbedJustBefore) {
            ASSERT_EQ(camera->StartGrabbing(), 0u);
            ASSERT_TRUE(TestWait::until(
                [&] { return camera->GetProcessedFrameCount() >= 2; }, 20000, TestWait::WithoutEvents));
            ASSERT_EQ(camera->StopGrabbing(), 0u);
        }
        // In the third case frames have already been processed, so the check further down compares
        // with this number instead of with zero.
        const unsigned processedBefore = camera->GetProcessedFrameCount();
        OneFrameEnd end;
        end.camera = camera;
        camera->SetRunOnceGetOneFrameEndCallBack(
            [](void* user, long) {
                auto* e = static_cast<OneFrameEnd*>(user);
                e->haveFrame = e->camera->IsHaveFrameData();
                e->processed = e->camera->GetProcessedFrameCount();
                e->lastShown = e->camera->GetLastDisplayedFrameNum();
                // Counted last: the test waits for this counter, and once it reads 1 the three
                // values stored above are complete.
                ++e->calls;
            },
            &end);
        camera->SetProcessingPaused(c.slowProcessing);
        camera->ResetRunOneData();
        camera->SetRunMode(RunMode_GetOneFrame);
        ASSERT_EQ(camera->StartGrabbing(), 0u);
        ASSERT_TRUE(TestWait::until([&] { return end.calls.load() == 1; }, 20000, TestWait::WithoutEvents));
        EXPECT_TRUE(end.haveFrame.load());
        // This must hold in the paused case too, so the single frame is processed before the
        // report even when the processing loop does not get to it.
        EXPECT_GT(end.processed.load(), processedBefore);
        // Stopped at once, as the window does: the frame it holds is the one
        // the view was given.
        EXPECT_EQ(camera->StopGrabbing(), 0u);
        camera->SetProcessingPaused(false);
        EXPECT_TRUE(camera->IsHaveFrameData());
        EXPECT_EQ(camera->GetRecvFrameNum(), 1u);
        _LUMO_FRAME_INFO_ info {};
        EXPECT_TRUE(camera->GetFrameInfo(info));
        EXPECT_EQ(info.nWidth, 64u);
        // The frame still held after the stop has to be the one that was last displayed when the
        // end was reported, not a later one that slipped in.
        EXPECT_EQ(info.nFrameNum, end.lastShown.load());
        // The callback's user data is a local of this round, so it is taken out before that goes
        // out of scope.
        camera->SetRunOnceGetOneFrameEndCallBack(nullptr, nullptr);
        // The next round needs a new connect for its buffer setting to count, and this one has to
        // release the camera.
        m_task.reset();
    }
}

TEST_F(CameraTask, AFailedCameraStopLeavesLoopsThatTheNextStartBringsBack)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    setFrameRate(camera, 200);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(
        TestWait::until([&] { return camera->GetRecvFrameNum() >= 5; }, 20000, TestWait::WithoutEvents));
    // The fault hits one call, so the first stop fails and the one at the end of the test goes
    // through.
    ASSERT_EQ(VeskSim_InjectFault("VESK_CC_StopGrabbing", VESK_ST_GIGE_COMMAND, VESKSIM_FAULT_ONCE, 1), 0);
    EXPECT_NE(camera->StopGrabbing(), 0u);
    // The camera did not confirm the stop, so the task stays in the grabbing state.
    EXPECT_EQ(camera->GetCameraState(), 2);
    // Nothing is pulled until a new start, which must really restart the loops.
    const unsigned before = camera->GetRecvFrameNum();
    // In this state a start usually has nothing to do, as PushModeGrabsThroughTheRingToTheDisplay
    // shows. Here the loops have ended, so the start must look at them and not at the state alone.
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(TestWait::until(
        [&] { return camera->GetRecvFrameNum() > before + 5; }, 20000, TestWait::WithoutEvents));
    EXPECT_EQ(camera->StopGrabbing(), 0u);
    EXPECT_EQ(camera->GetCameraState(), 1);
}

TEST_F(CameraTask, ResizingTheRingWhileGrabbingPausesTheLoops)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    setFrameRate(camera, 300);
    showIn(camera);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    // From three slots the ring goes to 5, 3, 5 and 5 again. The last step changes the buffer
    // count from 7 to 20 while the number of slots stays the same.
    for (unsigned n : { 20u, 5u, 7u, 20u }) {
        ASSERT_TRUE(
            TestWait::until([&] { return camera->GetRecvFrameNum() >= 5; }, 20000, TestWait::WithoutEvents));
        ASSERT_EQ(camera->SetImageNodeNum(n), 0u);
        EXPECT_EQ(camera->RingSize(), QCameraTask::RingSlotCount(n));
        // Noted after the resize, so that the frames awaited next prove that the loops run again
        // with the new ring.
        const unsigned before = camera->GetRecvFrameNum();
        ASSERT_TRUE(TestWait::until(
            [&] { return camera->GetRecvFrameNum() > before + 3; }, 20000, TestWait::WithoutEvents))
            << n;
    }
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraTask, PullFailuresKeepThePipelineRunning)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    setFrameRate(camera, 300);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(
        TestWait::until([&] { return camera->GetRecvFrameNum() >= 3; }, 20000, TestWait::WithoutEvents));
    // Every second pull fails and the camera also leaves out images. More than ten new frames
    // therefore need about twice as many pulls, with the loop carrying on after each failure.
    VeskSim_InjectFault("VESK_CC_GetImageBuffer", VESK_ST_ABNORMAL_IMAGE, VESKSIM_FAULT_EVERY_NTH, 2);
    VeskSim_TimeoutImages("VKGM0001", 5);
    const unsigned before = camera->GetRecvFrameNum();
    ASSERT_TRUE(TestWait::until(
        [&] { return camera->GetRecvFrameNum() > before + 10; }, 20000, TestWait::WithoutEvents));
    VeskSim_ClearFaults();
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

TEST_F(CameraTask, EmbeddedInformationComesFromTheWatermark)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    softwareTrigger(camera);
    showIn(camera);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    // One trigger gives one frame, numbered 1, so the frame counter in the watermark has a known
    // value.
    ASSERT_TRUE(camera->SetCommandNodePropertyValue(QStringLiteral("TriggerSoftware")));
    ASSERT_TRUE(TestWait::until(
        [&] { return camera->GetLastDisplayedFrameNum() == 1; }, 20000, TestWait::WithoutEvents));
    long selector = 0;
    _EMBEDDED_IMAGE_INFO_ info {};
    camera->GetEmbeddedImageInfo(selector, info);
    _VESKCC_INTVALUE_EX_T reg {};
    ASSERT_TRUE(camera->GetIntegerNodePropertyValue(QStringLiteral("FrameSpecInfo_Reg"), &reg));
    // The selector is the camera's own register value, which says which fields are embedded.
    EXPECT_EQ(selector, long(reg.nCurValue));
    EXPECT_EQ(info.fExposureFactor, 1.0f);
    // The frame counter is compared only if its bit is set in the selector; otherwise the field
    // carries nothing from the camera.
    if (selector & 0x20) {
        EXPECT_EQ(info.nFrameCounter, 1u);
    }
    // Without chunks the ROI size is the frame's.
    EXPECT_EQ(info.nRoiWidth, 64u);
    EXPECT_EQ(info.nRoiHeight, 48u);
    EXPECT_EQ(camera->StopGrabbing(), 0u);
}

namespace {
struct Compressed {
    unsigned mode; // ImageCompressionMode
    const char* format;
    VeskGvspPixelType shown;
    // Bytes per pixel once decoded; 0 marks the JPEG stream, for which no exact length can be
    // given.
    unsigned bytesPerPixel;
};
} // namespace

TEST_F(CameraTask, CompressedFramesAreDecodedToTheirSizes)
{
    // A 96 x 64 frame has 6144 pixels, so the decoded lengths are 6144 bytes for Mono8, 12288 for
    // Mono12Packed, which is unpacked to 16 bits, and 24576 for BayerRG8, which comes out with
    // four bytes per pixel.
    const Compressed cases[] = {
        { 2, "Mono8", VeskPixel::Mono8, 1 },
        { 2, "Mono12Packed", VeskPixel::Mono12_Packed, 2 },
        { 2, "BayerRG8", VeskPixel::BayerRG8, 4 },
        { 1, "Mono8", VeskPixel::Jpeg, 0 },
    };
    for (const Compressed& c : cases) {
        SCOPED_TRACE(c.format);
        SCOPED_TRACE(c.mode);
        QCameraTask* camera = open(kGigE, "VKGJ0006", 96, 64);
        ASSERT_NE(camera, nullptr);
        _VESKCC_ENUMVALUE_T formats {};
        // Pick the entry by its position in the description.
        const QStringList names { "Mono8", "BayerRG8", "Mono12Packed" };
        // Runs parallel to the names above: the position of a name there picks its code here, so a
        // new format has to go into both lists at the same place.
        const VeskGvspPixelType codes[] = { VeskPixel::Mono8, VeskPixel::BayerRG8, VeskPixel::Mono12_Packed };
        ASSERT_TRUE(camera->SetEnumerationNodePropertyValue(
            QStringLiteral("PixelFormat"), unsigned(codes[names.indexOf(QString(c.format))])));
        ASSERT_TRUE(camera->SetEnumerationNodePropertyValue(QStringLiteral("ImageCompressionMode"), c.mode));
        (void)formats;
        setFrameRate(camera, 100);
        showIn(camera);
        ASSERT_EQ(camera->StartGrabbing(), 0u);
        ASSERT_TRUE(TestWait::until(
            [&] { return camera->GetProcessedFrameCount() >= 2; }, 20000, TestWait::WithoutEvents));
        EXPECT_EQ(camera->GetCurrentPixelType(), c.shown);
        if (c.bytesPerPixel) {
            EXPECT_TRUE(camera->IsHBFrame());
            EXPECT_EQ(camera->GetFrameBufferLength(), 96u * 64u * c.bytesPerPixel);
        } else {
            // The JPEG frame is not marked as an HB frame and its buffer length is not fixed, so
            // just the lower limit of one byte per pixel, 6144, is checked.
            EXPECT_FALSE(camera->IsHBFrame());
            EXPECT_GE(camera->GetFrameBufferLength(), 96u * 64u);
        }
        EXPECT_EQ(camera->StopGrabbing(), 0u);
        // The next round opens the same camera, so this one gives it back first.
        m_task.reset();
    }
}

TEST_F(CameraTask, UnplugEndsTheLoopsAndReportsTheLoss)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    setFrameRate(camera, 200);
    showIn(camera);
    // -1 is not a task id, so the wait below cannot be satisfied before the callback has stored
    // one.
    std::atomic<long> lost { -1 };
    camera->SetCameraDisconnectCallBackInfo(
        [](void* user, long id) { static_cast<std::atomic<long>*>(user)->store(id); }, &lost);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(
        TestWait::until([&] { return camera->GetRecvFrameNum() >= 5; }, 20000, TestWait::WithoutEvents));
    ASSERT_EQ(VeskSim_Unplug("VKGM0001"), 0);
    // The callback reports the id of the owning task, by which a receiver with several cameras can
    // tell which one was lost.
    ASSERT_TRUE(TestWait::until(
        [&] { return lost.load() == m_task->_GetCameraBasicTaskID(); }, 20000, TestWait::WithoutEvents));
    // The rest of the disconnect runs on the GUI thread.
    camera->DisConnectCameraCallBack();
    EXPECT_EQ(camera->GetCameraState(), 0);
    EXPECT_FALSE(camera->IsHaveFrameData());
    // The loss has already taken the camera to state 0, but the owner still disconnects as usual
    // and gets success.
    EXPECT_EQ(m_task->_DisConnectCamera(), 0u);
    VeskSim_Replug("VKGM0001");
}

TEST_F(CameraTask, ExceptionsOtherThanDisconnectChangeNothing)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    std::atomic<int> lost { 0 };
    camera->SetCameraDisconnectCallBackInfo(
        [](void* user, long) { ++*static_cast<std::atomic<int>*>(user); }, &lost);
    // 0x8001 is the code that stands for a lost device in DestroyingAGrabbingTaskStopsEverything;
    // this is a neighbouring one that must not be taken for it.
    ASSERT_EQ(VeskSim_FireException("VKGM0001", 0x8002), 0);
    // The event has to be delivered before the counter is read; otherwise zero would prove
    // nothing.
    VeskSim_FlushEvents();
    EXPECT_EQ(lost.load(), 0);
    EXPECT_TRUE(camera->IsConnect());
}

TEST_F(CameraTask, DestroyingAGrabbingTaskStopsEverything)
{
    // Counters for the two callbacks, which run outside the test's own thread and are therefore
    // atomic.
    struct Counts {
        std::atomic<int> displayed { 0 };
        std::atomic<int> disconnects { 0 };
    } counts;
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    setFrameRate(camera, 300);
    showIn(camera);
    camera->setDisplaycallBack([](unsigned char*, unsigned, unsigned, unsigned, unsigned, VeskGvspPixelType,
                                   void* user) { ++static_cast<Counts*>(user)->displayed; },
        &counts);
    camera->SetCameraDisconnectCallBackInfo(
        [](void* user, long) { ++static_cast<Counts*>(user)->disconnects; }, &counts);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(
        TestWait::until([&] { return camera->GetRecvFrameNum() >= 5 && counts.displayed.load() >= 2; }, 20000,
            TestWait::WithoutEvents));
    // Destroyed without a StopGrabbing() first, so the destructor has to stop the camera and end
    // the loops by itself.
    m_task.reset();
    // The pull, processing, save and render loops ended before the task was
    // gone: from here nothing pulls frames, draws or calls back any more,
    // and the pool falls idle.
    const uint64_t pulls = VeskSim_CallCount("VESK_CC_GetImageBuffer");
    // The numbers are noted after the destruction. Any increase from here on would come from a
    // loop or a callback that outlived its task.
    const int uploads = ZQRecorder::instance().Count("UpdateFrameData");
    const int draws = ZQRecorder::instance().Count("Display");
    const int displayed = counts.displayed.load();
    EXPECT_TRUE(TestWait::until([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 2000,
        TestWait::WithoutEvents));
    // A device lost after the tear-down reaches no one.
    VeskSim_FireException("VKGM0001", 0x8001);
    VeskSim_FlushEvents();
    // At up to 300 frames a second, 200 ms would be enough for about 60 more pulls by a loop that
    // was still running.
    QThread::msleep(200);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_GetImageBuffer"), pulls);
    EXPECT_EQ(ZQRecorder::instance().Count("UpdateFrameData"), uploads);
    EXPECT_EQ(ZQRecorder::instance().Count("Display"), draws);
    EXPECT_EQ(counts.displayed.load(), displayed);
    EXPECT_EQ(counts.disconnects.load(), 0);
    // The tear-down stops the camera exactly once.
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_StopGrabbing"), 1u);
    EXPECT_GE(VeskSim_CallCount("VESK_CC_CloseDevice"), 1u);
}

TEST_F(CameraTask, ThermalCameraHandsMeasurementsToTheViewAndKeepsOnePlaneLayout)
{
    std::atomic<int> results { 0 };
    std::atomic<int> badSize { 0 };
    QCameraTask::Hooks hooks;
    // The lambda refers to the two local counters, so the hook is replaced at the end of the test,
    // before they are gone. Wrong sizes are counted separately so that they fail a check and do
    // not just prolong the wait.
    hooks.tempResult = [&](long, const QByteArray& outcome) {
        if (outcome.size() == 6616)
            ++results;
        else
            ++badSize;
    };
    QCameraTask::SetHooks(hooks);
    QCameraTask* camera = open(kGigE, "VKTH0005", 64, 48);
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->IsTestTempDevice());
    softwareTrigger(camera);
    showIn(camera);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    ASSERT_TRUE(camera->SetCommandNodePropertyValue(QStringLiteral("TriggerSoftware")));
    ASSERT_TRUE(
        TestWait::until([&] { return results.load() >= 1 && camera->GetLastDisplayedFrameNum() == 1; }, 20000,
            TestWait::WithoutEvents));
    EXPECT_EQ(badSize.load(), 0);

    const QByteArray copy = camera->CopyCurrentFrame();
    const unsigned length = camera->GetFrameBufferLength();
    const unsigned d = sizeof(_LUMO_FRAME_INFO_);
    const unsigned pixels = 64 * 48;
    // Behind the frame and its description come two planes: 16-bit gray and a 4-byte float
    // temperature, six bytes per pixel together. For 3072 pixels that is 18432 bytes.
    ASSERT_EQ(unsigned(copy.size()), length + d + pixels * 6);
    _LUMO_FRAME_INFO_ info {};
    std::memcpy(&info, copy.constData() + length, d);
    EXPECT_EQ(info.nWidth, 64u);
    // The gray chunk (one byte per pixel here) fills the start of its
    // 16-bit plane, the rest of the plane is zero.
    const char* gray = copy.constData() + length + d;
    EXPECT_EQ(QByteArray(gray, int(pixels)), copy.left(int(pixels)));
    EXPECT_EQ(QByteArray(gray + pixels, int(pixels)), QByteArray(int(pixels), '\0'));
    float temp = 0;
    // The temperatures start after the gray plane, at 3072 * 2 = 6144 bytes from its beginning.
    // The float is copied out because the byte array need not be aligned for it.
    std::memcpy(&temp, gray + pixels * 2, 4);
    // The virtual camera derives temperature from gray as 15 + gray * 0.2, so a gray value of 100
    // stands for 35 degrees. The cast keeps gray values above 127 from turning negative.
    EXPECT_FLOAT_EQ(temp, 15.0f + static_cast<unsigned char>(copy[0]) * 0.2f);

    EXPECT_EQ(camera->StopGrabbing(), 0u);

    // The overlay drawn over the frame handed the camera's own records to
    // this task: full-screen temperatures, display settings (whose enabled
    // flag the stop clears) and the first region's temperatures, as frame 1
    // of the virtual camera carries them.
    const _FULL_SCREEN_TEMP_INFO_* full = camera->GetFullScreenTempInfo();
    EXPECT_EQ(full->nValue[0], 660u);
    EXPECT_EQ(full->nValue[1], 150u);
    EXPECT_EQ(full->nValue[2], 405u);
    EXPECT_EQ(camera->GetOsdSettingChange()->nMode, 2);
    EXPECT_FALSE(camera->GetOsdSettingChange()->bEnable);
    float minimum = 0, maximum = 0, average = 0;
    camera->GetTestTempInfo(minimum, maximum, average);
    EXPECT_FLOAT_EQ(minimum, 18.6f);
    EXPECT_FLOAT_EQ(maximum, 22.6f);
    EXPECT_FLOAT_EQ(average, 20.1f);
    QCameraTask::SetHooks(QCameraTask::Hooks());
}

namespace {
int s_undisplayable = 0;
// A Qt message handler is a plain function, which is why the counter is a global. It recognises
// the message by its wording, so a change to that log text has to be made here too. Other messages
// are swallowed while it is installed.
void countUndisplayable(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (text.contains(QStringLiteral("cannot be displayed")))
        ++s_undisplayable;
}
} // namespace

TEST_F(CameraTask, FramesShorterThanTheirFormatNeedsAreDroppedAndCounted)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    // For 3072 pixels the formats need 3072 bytes in Mono8, 6144 in Mono12, 4608 in Mono12_Packed
    // and 9216 in RGB8, so 6144 is enough for Mono12 but not for RGB8. A JPEG has no fixed size,
    // but an empty one is refused.
    struct Case {
        VeskGvspPixelType type;
        unsigned length;
        bool kept;
    } cases[] = {
        { VeskPixel::Mono8, 64 * 48, true },
        { VeskPixel::Mono8, 64 * 48 - 1, false },
        { VeskPixel::Mono12, 64 * 48 * 2 - 2, false },
        { VeskPixel::Mono12, 64 * 48 * 2, true },
        { VeskPixel::RGB8, 64 * 48 * 2, false },
        { VeskPixel::Mono12_Packed, 64 * 48 * 3 / 2, true },
        { VeskPixel::Jpeg, 0, false },
    };
    unsigned dropped = 0;
    for (const Case& c : cases) {
        // The bytes are there; the frame says how many of them it holds.
        MadeFrame frame(c.type, 64, 48, std::max(c.length, 16u));
        // Only the stated length decides here. The buffer behind it has at least 16 bytes, so the
        // case of length 0 still has a real buffer.
        frame.info.nFrameLen = c.length;
        EXPECT_EQ(camera->ProcessFrameRecord(frame.record), c.kept) << std::hex << c.type << " " << c.length;
        if (!c.kept)
            ++dropped;
        // The counter adds up over the rounds and stays unchanged for kept frames; it ends at 4.
        EXPECT_EQ(camera->GetShortFrameCount(), dropped);
    }
}

TEST_F(CameraTask, RecordsOfTheWrongSizeAreNotTakenForTheFrame)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    MadeFrame frame(VeskPixel::Mono8, 64, 48, 64 * 48);
    // Eight bytes short of the description: the record must be refused by its size before anything
    // is read from it as a frame.
    frame.chunks[0].nChunkLen = sizeof(_LUMO_FRAME_INFO_) - 8;
    EXPECT_FALSE(camera->ProcessFrameRecord(frame.record));
    EXPECT_FALSE(camera->IsHaveFrameData());
    // With a count of zero the chunk entries must not be looked at, although they are still in
    // memory.
    frame.record.nChunkCount = 0;
    EXPECT_FALSE(camera->ProcessFrameRecord(frame.record));
}

TEST_F(CameraTask, AnUnknownPixelFormatShowsNothingAndLogsOnce)
{
    QCameraTask* camera = open(kGigE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    // The camera's own Mono8 frames must not come between the start and the
    // stop: on a loaded machine one did, and replaced the format under test.
    softwareTrigger(camera);
    // The counter is a global and keeps its value between runs of the test in one process.
    s_undisplayable = 0;
    QtMessageHandler previous = qInstallMessageHandler(countUndisplayable);
    // Mono14 takes two bytes per pixel, so 6144 bytes pass the length check and the record is
    // accepted; what fails is showing it. Three rounds, with the display re-armed after each, must
    // still give a single log line.
    for (int i = 0; i < 3; ++i) {
        MadeFrame frame(VeskPixel::Mono14, 64, 48, 64 * 48 * 2);
        EXPECT_TRUE(camera->ProcessFrameRecord(frame.record));
        camera->StartGrabbing(); // a new start re-arms the display
        camera->StopGrabbing();
    }
    // The previous handler is put back before the checks, so messages from here on are logged
    // again.
    qInstallMessageHandler(previous);
    EXPECT_EQ(s_undisplayable, 1);
    // The format is recorded even though it cannot be shown.
    EXPECT_EQ(camera->GetCurrentPixelType(), VeskPixel::Mono14);
}

TEST_F(CameraTask, MulticastRoleTwoOpensADataReceiver)
{
    // Role 0 follows as the counter-check: the same write succeeds there, so the refusal in role 2
    // comes from the access mode and not from the register.
    for (int role : { 2, 0 }) {
        SCOPED_TRACE(role);
        auto task = makeTask(++s_nextId, kGigE, "VKGC0002");
        ASSERT_TRUE(task);
        ASSERT_EQ(task->_ConnectCamera(role), 0u);
        // A data receiver (access mode 7) has no control of the camera.
        char name[4] = { 'A', 'B', 'C', 0 };
        const bool wrote = task->_CameraTak()->SetValueFromReg(0x1180, name, sizeof name);
        EXPECT_EQ(wrote, role != 2);
        EXPECT_EQ(task->_DisConnectCamera(), 0u);
    }
}

TEST_F(CameraTask, TimestampTickComesFromTheFirstReadableNode)
{
    QCameraTask* camera = open(LUMO_INTERFACE_USB3, "VKUC0003");
    ASSERT_NE(camera, nullptr);
    _VESKCC_INTVALUE_EX_T tick {};
    // The expected tick is read from the camera itself, unlike the fixed 1,000,000,000 that a
    // GenTL interface reports.
    ASSERT_TRUE(camera->GetIntegerNodePropertyValue(QStringLiteral("DeviceTimestampTickFrequency"), &tick));
    EXPECT_EQ(camera->GetTimestampTick(), static_cast<unsigned long long>(tick.nCurValue));
}
