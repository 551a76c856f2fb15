// Firmware upload to the virtual CoaXPress camera. The pauses of the upload
// go through an injected clock, so nothing here waits for real seconds.

#include "SimCamera.h"

#include <grabwire/CXPUpgradeClock.h>
#include <grabwire/CXPUpgradeProc.h>
#include <grabwire/Grabwire.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class GrabwireCxp : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimCamera::reset();
        CXPUpgradeClock::setSleeper([this](int ms) {
            {
                std::lock_guard<std::mutex> lock(m_pausesMutex);
                m_pauses.push_back(ms);
            }
            // Enough to let the other task run; never the real pause.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(SimCamera::open(m_camera, LUMO_INTERFACE_GENTL, SimCamera::kCxpSerial));
    }
    void TearDown() override
    {
        m_camera.Deinit();
        CXPUpgradeProc::setPacketHook({});
        CXPUpgradeClock::setSleeper({});
        VeskSim_ClearFaults();
    }

    QByteArray firmware(int size)
    {
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i)
            data[i] = char((i * 131 + 7) & 0xFF);
        return data;
    }
    std::string writeFile(const QByteArray& data)
    {
        QString path = m_dir.filePath(QString("fw%1.bin").arg(m_files++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return QFile::encodeName(path).toStdString();
    }

    // Polls like the firmware dialog does until the upload is done or failed.
    unsigned waitForEnd(unsigned* percent)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            unsigned status = m_camera.GetUpgradeProgress(percent);
            if (status != 0 || *percent >= 100)
                return status;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "upload never ended";
                return 0xFFFFFFFF;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    VESKSIM_CXP_INFO info()
    {
        VESKSIM_CXP_INFO result = {};
        EXPECT_EQ(VeskSim_GetCxpInfo(SimCamera::kCxpSerial, &result), 0);
        return result;
    }
    bool paused(int ms)
    {
        std::lock_guard<std::mutex> lock(m_pausesMutex);
        for (int p : m_pauses)
            if (p == ms)
                return true;
        return false;
    }

    Grabwire m_camera;
    QTemporaryDir m_dir;
    int m_files = 0;
    std::mutex m_pausesMutex;
    std::vector<int> m_pauses;
};

} // namespace

TEST_F(GrabwireCxp, ProgressBeforeAnyUploadHasNoUploader)
{
    unsigned percent = 0;
    EXPECT_EQ(m_camera.GetUpgradeProgress(&percent), 0x90006003u);
}

TEST_F(GrabwireCxp, PacketSequences)
{
    struct Case {
        int size;
        unsigned packets;
        unsigned lastPayload;
        unsigned lastOffset;
    };
    const Case cases[] = {
        { 152, 2, 76, 76 }, // two full packets and no third
        { 160, 3, 8, 152 },
        { 50, 1, 50, 0 },
        { 76, 1, 76, 0 },
        { 10000, 132, 44, 9956 },
    };
    for (const Case& c : cases) {
        SimCamera::reset();
        Grabwire camera;
        ASSERT_TRUE(SimCamera::open(camera, LUMO_INTERFACE_GENTL, SimCamera::kCxpSerial));
        QByteArray data = firmware(c.size);
        std::string path = writeFile(data);
        ASSERT_EQ(camera.LocalUpgrade(path.c_str()), 0u) << c.size;
        unsigned percent = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        unsigned status = 0;
        while ((status = camera.GetUpgradeProgress(&percent)) == 0 && percent < 100
            && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(status, 0u) << c.size;
        EXPECT_EQ(percent, 100u) << c.size;
        VESKSIM_CXP_INFO got = {};
        ASSERT_EQ(VeskSim_GetCxpInfo(SimCamera::kCxpSerial, &got), 0);
        EXPECT_EQ(got.nPackets, c.packets) << c.size;
        EXPECT_EQ(got.nBadPackets, 0u) << c.size;
        EXPECT_EQ(got.nFileSize, unsigned(c.size)) << c.size;
        EXPECT_EQ(got.nBytesReceived, unsigned(c.size)) << c.size;
        EXPECT_EQ(got.nLastPayload, c.lastPayload) << c.size;
        EXPECT_EQ(got.nLastOffset, c.lastOffset) << c.size;
        EXPECT_EQ(got.nFileCrc, CXPUpgradeProc::Crc32Check(data.constData(), data.size())) << c.size;
        camera.Deinit();
    }
}

TEST_F(GrabwireCxp, CameraStatesAfterTheFile)
{
    struct Case {
        const char* script;
        unsigned status;
        unsigned minPercent;
        bool restartPause;
    };
    const Case cases[] = {
        { "0x00000064", 0, 100, false },
        { "0x80010032", 0x90006503, 0, false }, // camera-internal error
        { "0x80020010", 0x90006102, 0, false },
        { "0x80050000", 0x90006500, 0, false },
        { "0x800B0000", 0x90006502, 0, false },
        { "0x8FFF0000", 0x900065FF, 0, false },
        // An error the camera does not document still ends the upload.
        { "0x80040032", 0x900065FF, 0, false },
        { "0x12340000", 0x900065FF, 0, false },
        // At 90 % or more the camera is taken to be restarting.
        { "0x0000005F,fail", 0, 100, true },
        // Below 90 % three failed reads end it as failed.
        { "0x00000032,fail", 0x900061FF, 50, false },
    };
    for (const Case& c : cases) {
        SimCamera::reset();
        {
            std::lock_guard<std::mutex> lock(m_pausesMutex);
            m_pauses.clear();
        }
        Grabwire camera;
        ASSERT_TRUE(SimCamera::open(camera, LUMO_INTERFACE_GENTL, SimCamera::kCxpSerial));
        ASSERT_EQ(VeskSim_SetCxpScript(SimCamera::kCxpSerial, c.script), 0);
        std::string path = writeFile(firmware(400));
        ASSERT_EQ(camera.LocalUpgrade(path.c_str()), 0u) << c.script;
        unsigned percent = 0;
        unsigned status = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((status = camera.GetUpgradeProgress(&percent)) == 0 && percent < 100
            && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(status, c.status) << c.script;
        EXPECT_GE(percent, c.minPercent) << c.script;
        EXPECT_EQ(paused(10000), c.restartPause) << c.script;
        camera.Deinit();
    }
}

TEST_F(GrabwireCxp, CameraErrorDuringTheUploadStopsTheWrites)
{
    // Any error code the camera raises ends the upload at once, mapped or
    // not: no more packets go out and the caller sees a failure.
    const std::pair<const char*, unsigned> cases[] = {
        { "0x80010005", 0x90006503u }, { "0x80040005", 0x900065FFu }, // not a documented camera code
    };
    // At 1 ms a write the file takes at least 8 s, far longer than the
    // progress task needs to see the error even on a loaded machine.
    constexpr int kPackets = 8000;
    for (const auto& c : cases) {
        // Free running, and with a packet held between the upload task's
        // look at running and its write until the caller has seen the
        // error: a write that was already on its way must not go out then.
        for (bool hold : { false, true }) {
            SCOPED_TRACE(std::string(c.first) + (hold ? " held" : " free"));
            SimCamera::reset();
            std::atomic<bool> holding { false };
            std::atomic<bool> errorSeen { false };
            auto waitFor = [](const std::atomic<bool>& flag) {
                auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (!flag && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            };
            std::atomic<bool> first { true };
            if (hold) {
                CXPUpgradeProc::setPacketHook([&] {
                    holding = true;
                    waitFor(errorSeen);
                });
                CXPUpgradeClock::setSleeper([&](int) {
                    // The progress task starts after this pause: by then the
                    // first packet is on its way.
                    if (first.exchange(false))
                        waitFor(holding);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                });
            }
            Grabwire camera;
            ASSERT_TRUE(SimCamera::open(camera, LUMO_INTERFACE_GENTL, SimCamera::kCxpSerial));
            ASSERT_EQ(VeskSim_SetLatency("VESK_CC_WriteMemory", 1), 0);
            ASSERT_EQ(VeskSim_SetCxpScript(SimCamera::kCxpSerial, c.first), 0);
            std::string path = writeFile(firmware(76 * kPackets));
            ASSERT_EQ(camera.LocalUpgrade(path.c_str()), 0u);
            unsigned percent = 0;
            unsigned status = 0;
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while ((status = camera.GetUpgradeProgress(&percent)) == 0
                && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            EXPECT_EQ(status, c.second);
            unsigned sent = info().nPackets;
            errorSeen = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(info().nPackets, sent); // nothing written after the error
            EXPECT_LT(sent, unsigned(kPackets));
            if (hold) {
                EXPECT_TRUE(holding);
            }
            VeskSim_SetLatency("VESK_CC_WriteMemory", 0);
            camera.Deinit(); // waits for both tasks
            CXPUpgradeProc::setPacketHook({});
            CXPUpgradeClock::setSleeper(
                [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
        }
    }
}

TEST_F(GrabwireCxp, FilesThatCannotBeSent)
{
    unsigned percent = 0;
    EXPECT_EQ(m_camera.LocalUpgrade("/nonexistent/firmware.bin"), 0x90006105u);
    std::string empty = writeFile(QByteArray());
    EXPECT_EQ(m_camera.LocalUpgrade(empty.c_str()), 0x90006106u);
    // A file that reads shorter than its size (sysfs reports a page).
    const char* shortFile = "/sys/kernel/mm/transparent_hugepage/enabled";
    if (QFile::exists(shortFile) && QFileInfo(shortFile).size() > 100) {
        EXPECT_EQ(m_camera.LocalUpgrade(shortFile), 0x900061FFu);
    }
    EXPECT_EQ(info().nPackets, 0u);
    (void)percent;
}

TEST_F(GrabwireCxp, FailedWritesAndRegisterReadsStopTheUpload)
{
    std::string path = writeFile(firmware(2000));
    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_WriteMemory", static_cast<int>(0x80000202), VESKSIM_FAULT_ALWAYS, 1), 0);
    ASSERT_EQ(m_camera.LocalUpgrade(path.c_str()), 0u);
    unsigned percent = 0;
    EXPECT_EQ(waitForEnd(&percent), 0x90006302u);
    EXPECT_EQ(info().nPackets, 0u);
    VeskSim_ClearFaults();
    m_camera.DisConnect(); // waits for the tasks to end
    ASSERT_EQ(m_camera.Connect(VESK_ACCESS_EXCLUSIVE), 0u);

    // The packet address register is read first of all: the pause before the
    // progress task lasts until the upload task has made that read.
    uint64_t reads = VeskSim_CallCount("VESK_CC_ReadMemory");
    std::atomic<bool> first { true };
    CXPUpgradeClock::setSleeper([&](int) {
        if (first.exchange(false)) {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (VeskSim_CallCount("VESK_CC_ReadMemory") == reads
                && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_ReadMemory", static_cast<int>(0x80000201), VESKSIM_FAULT_ONCE, 1), 0);
    ASSERT_EQ(m_camera.LocalUpgrade(path.c_str()), 0u);
    EXPECT_EQ(waitForEnd(&percent), 0x90006301u);
    EXPECT_EQ(info().nPackets, 0u);
}

TEST_F(GrabwireCxp, DisconnectDuringAnUploadStopsIt)
{
    ASSERT_EQ(VeskSim_SetLatency("VESK_CC_WriteMemory", 2), 0);
    std::string path = writeFile(firmware(76 * 400));
    ASSERT_EQ(m_camera.LocalUpgrade(path.c_str()), 0u);
    auto start = std::chrono::steady_clock::now();
    m_camera.DisConnect();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_LT(info().nPackets, 400u);
    VeskSim_SetLatency("VESK_CC_WriteMemory", 0);
}

TEST_F(GrabwireCxp, OtherDevicesUseTheSdkUpgrade)
{
    Grabwire gige;
    ASSERT_TRUE(SimCamera::open(gige, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial));
    std::string path = writeFile(firmware(500));
    uint64_t sdkUpgrades = VeskSim_CallCount("VESK_CC_LocalUpgrade");
    ASSERT_EQ(gige.LocalUpgrade(path.c_str()), 0u);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_LocalUpgrade") - sdkUpgrades, 1u);
    unsigned percent = 0;
    EXPECT_EQ(gige.GetUpgradeProgress(&percent), 0u);
    EXPECT_GE(VeskSim_CallCount("VESK_CC_GetUpgradeProcess"), 1u);
    gige.Deinit();

    // Only a GenTL record's transport-layer text marks a CoaXPress device:
    // the same bytes in a GigE record are something else.
    _LUMO_DEVICE_INFO_EX_ record;
    ASSERT_TRUE(SimCamera::findDevice(LUMO_INTERFACE_GIGE, "VKGC0002", &record));
    std::strcpy(record.SpecialInfo.stGenTLInfo.chTLType, "CXP");
    Grabwire disguised;
    ASSERT_EQ(disguised.Init(&record), 0u);
    ASSERT_EQ(disguised.Connect(VESK_ACCESS_EXCLUSIVE), 0u);
    sdkUpgrades = VeskSim_CallCount("VESK_CC_LocalUpgrade");
    EXPECT_EQ(disguised.LocalUpgrade(path.c_str()), 0u);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_LocalUpgrade") - sdkUpgrades, 1u);
    EXPECT_EQ(info().nPackets, 0u);
    disguised.Deinit();
}
