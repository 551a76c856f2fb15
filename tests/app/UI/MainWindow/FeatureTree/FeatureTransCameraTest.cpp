// A camera's translations through the program's own wiring: the start-up
// installer of the session hooks, the task registry and a camera task over
// a virtual camera with its device dictionary, falling back to the
// program's "Features.xml".

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>
#include <VeskHookInstaller.h>
#include <VeskPropertyTransXml.h>
#include <VeskPropertyTreeItem.h>

#include <VeskCameraSim.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace CameraTaskFixture;

namespace {

// The registry is released once, as at shut-down; it is not made again.
class RegistryEnvironment : public ::testing::Environment {
public:
    void TearDown() override { QTaskManager::ReleaseInstance(); }
};
::testing::Environment* const s_registry = ::testing::AddGlobalTestEnvironment(new RegistryEnvironment);

class FeatureTransCamera : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSdk();
        m_root = std::make_unique<TempDataRoot>();
        VeskPropertyTreeItem::releaseTransInfo();
        // What start-up does before any camera is opened.
        VeskHookInstaller::Install();
        ASSERT_TRUE(placeDefaultPropertyTransXml());
    }
    void TearDown() override
    {
        for (long id : m_ids) {
            if (QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false))
                task->_DisConnectCamera();
            QTaskManager::Instance()->DelTaskByID(id, false);
        }
        QCameraTask::SetHooks(QCameraTask::Hooks());
        VeskPropertyTreeItem::releaseTransInfo();
        resetSdk();
        m_root.reset();
    }

    // Opens a camera through the registry, as the operation worker does.
    QCameraTask* open(const char* serial)
    {
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!findDevice(LUMO_INTERFACE_GIGE, serial, &record))
            return nullptr;
        const long id = 100 + long(m_ids.size());
        QCameraBasicTask* task = QTaskManager::Instance()->AddTask(id, false);
        if (!task)
            return nullptr;
        m_ids.push_back(id);
        task->_SetTaskInfo(id, record);
        if (task->_ConnectCamera(0) != 0)
            return nullptr;
        QCameraBasicTask* found = QTaskManager::Instance()->GetTaskByID(id, false, false);
        return found ? found->_CameraTak() : nullptr;
    }

    std::unique_ptr<TempDataRoot> m_root;
    std::vector<long> m_ids;
};

} // namespace

TEST_F(FeatureTransCamera, TheDictionaryAnswersFirstThenFeaturesXml)
{
    QCameraTask* camera = open("VKGM0001");
    ASSERT_NE(camera, nullptr);
    EXPECT_GT(camera->TranslationCount(), 0);
    const struct {
        const char* feature;
        const char* entry;
        const char* text;
    } cases[] = {
        // From the camera's dictionary.
        { "Width", nullptr, "图像宽度" },
        { "Gain", nullptr, "增益" },
        { "PixelFormat", "Mono8", "黑白8位" },
        { "TriggerMode", "On", "打开" },
        // The dictionary knows the feature but not the entry: no fall-back.
        { "PixelFormat", "Mono16", "" },
        // Features the dictionary lacks come from "Features.xml".
        { "ExposureAuto", nullptr, "自动曝光" },
        { "ExposureAuto", "Once", "单次" },
        { "GevSCPSPacketSize", nullptr, "数据包大小" },
        { "NoSuchFeature", nullptr, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.feature) + "/" + (c.entry ? c.entry : ""));
        const QString feature = QString::fromLatin1(c.feature);
        const QString text = c.entry ? camera->GetEnumerationTrans(feature, QString::fromLatin1(c.entry))
                                     : camera->GetDisplayNameTrans(feature);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    EXPECT_EQ(camera->GetDescriptionTrans(QStringLiteral("Gain")), QStringLiteral("模拟增益（dB）"));
    EXPECT_EQ(camera->GetDescriptionTrans(QStringLiteral("ExposureAuto")), QStringLiteral("自动曝光"));
}

// A dictionary that lists a feature twice keeps the second record and frees
// the first (the leak check of the sanitizer run sees the first).
TEST_F(FeatureTransCamera, ADictionaryListingAFeatureTwiceLeaksNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile dictionary(dir.filePath(QStringLiteral("twice.xml")));
    ASSERT_TRUE(dictionary.open(QIODevice::WriteOnly));
    dictionary.write(R"(<?xml version="1.0" encoding="utf-8"?>
<Translations>
  <Feature Name="Width"><DisplayName::cn>第一宽度</DisplayName::cn>
    <EnumEntry Name="x"><DisplayName::cn>x</DisplayName::cn></EnumEntry></Feature>
  <Feature Name="Height"><DisplayName::cn>高</DisplayName::cn></Feature>
  <Feature Name="Width"><DisplayName::cn>第二宽度</DisplayName::cn></Feature>
  <Feature><DisplayName::cn>无名</DisplayName::cn></Feature>
  <Feature><DisplayName::cn>又无名</DisplayName::cn></Feature>
</Translations>
)");
    dictionary.close();
    QFile cfg(dir.filePath(QStringLiteral("twice.ini")));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("[Device.VKDUP001]\nTransport=GigE\nModel=VK-DUP\nManufacturer=Vesk\nMAC=00:1c:2d:10:00:41\n"
              "IP=192.168.40.11\nMask=255.255.255.0\nHostIP=192.168.40.2\nXML=" TARVO_SIM_DIR
              "/models/gige_mono.xml\n"
              "Dictionary=twice.xml\nWidth=64\nHeight=48\nPixelFormat=Mono8\nFrameRate=30\n");
    cfg.close();
    ASSERT_EQ(VeskSim_LoadConfig(cfg.fileName().toLocal8Bit().constData()), 0);

    QCameraTask* camera = open("VKDUP001");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->TranslationCount(), 3); // Width, Height and ""
    EXPECT_EQ(camera->GetDisplayNameTrans(QStringLiteral("Width")), QStringLiteral("第二宽度"));
    EXPECT_TRUE(camera->GetEnumerationTrans(QStringLiteral("Width"), QStringLiteral("x")).isEmpty());
    EXPECT_EQ(camera->GetDisplayNameTrans(QString()), QStringLiteral("又无名"));
    EXPECT_EQ(camera->GetDisplayNameTrans(QStringLiteral("Height")), QStringLiteral("高"));
    EXPECT_EQ(camera->GetDisplayNameTrans(QStringLiteral("Gain")), QStringLiteral("增益"));
}
