// The firmware update worker over the stand-in SDK through the real
// Grabwire: a GigE camera and a GenTL interface with scripted progress, the
// CoaXPress camera's own upload, faults on every call, and the stall limit
// counted on an injected clock, so that 200 s pass in milliseconds.

#include "FirmwareRecorder.h"
#include "FirmwareSim.h"
#include "VeskFirmwareUpdateThread.h"

#include "TempDataRoot.h"

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <basekit/VeskErrorDefine.h>
#include <grabwire/CXPUpgradeClock.h>
#include <grabwire/CXPUpgradeProc.h>
#include <grabwire/Grabwire.h>

#include <QDir>
#include <QFile>
#include <QTextCodec>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace FirmwareSim;

namespace {

QString detailOf(unsigned code)
{
    return VeskInterface::GenerateErrorDesc(static_cast<int>(code)) + QStringLiteral("\r\n")
        + VeskInterface::IntCode2DisplayCode(code);
}

QString sdkDetail(int sdkStatus)
{
    return detailOf(Grabwire::VeskError2Lumo(sdkStatus));
}

const QString kHint
    = QStringLiteral("The upgrade of frame grabber will take effect after you restart the PC.");

enum Target { Camera, Interface };
enum File { Matching, OtherModel, Missing, Empty, Unreadable, NoPath, Unencodable };

struct Case {
    const char* name;
    Target target;
    File file;
    const char* script; // progress reads of the SDK's upgrade
    const char* faultFunction; // "" none
    int faultStatus;
    int unplugAfterPolls; // -1 never
    // Expected.
    QString message;
    std::function<QString()> detail;
    bool failed;
    std::vector<int> progress; // the whole sequence, or its start when progressPrefix
    bool progressPrefix;
    unsigned localUpgrades;
    qint64 endsAtMs; // -1: not checked
};

std::string repeatedRise()
{
    // One percent more every 150 s at one read per 200 ms.
    std::string script;
    for (int p = 0; p < 100; ++p)
        script += std::to_string(p) + "*750,";
    return script + "100";
}

std::vector<Case> cases()
{
    const auto none = [] { return QString(); };
    const QString done = QStringLiteral("Update Completed.");
    const QString timeout = QStringLiteral("Getting progress timeout.");
    const QString openFailed = QStringLiteral("Failed to open device.");
    const QString updateFailed = QStringLiteral("Failed to update.");
    const QString progressFailed = QStringLiteral("Failed to get update progress.");
    return {
        // One more pause of 200 ms passes after 100 is read.
        { "done-at-first-poll", Camera, Matching, "100", "", 0, -1, done, none, false, { 5, 10, 100 }, false,
            1, 200 },
        { "interface-done", Interface, Matching, "0,50,100", "", 0, -1, done, [=] { return kHint; }, false,
            { 5, 10, 10, 55, 100 }, false, 1, 600 },
        // The rise to 37 at 200 ms marks the limit: it ends at the first poll
        // more than 200 s later.
        { "stall-at-37", Camera, Matching, "0,37", "", 0, -1, timeout, none, true, { 5, 10, 10, 43, 43 },
            true, 1, 200400 },
        { "interface-stall", Interface, Matching, "37", "", 0, -1, timeout, none, true, { 5, 10, 43, 43 },
            true, 1, 200200 },
        // A fall does not restart the limit: it counts from the rise to 50.
        { "falling", Camera, Matching, "50,40", "", 0, -1, timeout, none, true, { 5, 10, 55, 46, 46 }, true,
            1, 200200 },
        // Above 100 is no completion; the bar shows its end.
        { "above-100", Camera, Matching, "50,150", "", 0, -1, timeout, none, true, { 5, 10, 55, 100, 100 },
            true, 1, 200400 },
        { "refused-connect", Camera, Matching, "100", "VESK_CC_OpenDevice", VESK_ST_GIGE_ACCESS, -1,
            openFailed, [] { return sdkDetail(VESK_ST_GIGE_ACCESS); }, true, { 5 }, false, 0, 0 },
        { "refused-interface", Interface, Matching, "100", "VESK_CC_OpenInterfaceByGenTL",
            VESK_ST_BAD_PARAMETER, -1, openFailed, [] { return sdkDetail(VESK_ST_BAD_PARAMETER); }, true,
            { 5 }, false, 0, 0 },
        { "no-handle", Camera, Matching, "100", "VESK_CC_CreateHandle", VESK_ST_NO_MEMORY, -1,
            QStringLiteral("Failed to create handle."), [] { return sdkDetail(VESK_ST_NO_MEMORY); }, true, {},
            false, 0, 0 },
        { "upgrade-refused", Camera, Matching, "100", "VESK_CC_LocalUpgrade", VESK_ST_UPG_BUSY, -1,
            updateFailed, [] { return sdkDetail(VESK_ST_UPG_BUSY); }, true, { 5 }, false, 1, 0 },
        { "other-model", Camera, OtherModel, "100", "", 0, -1, updateFailed,
            [] { return sdkDetail(VESK_ST_UPG_FIRMWARE_MISMATCH); }, true, { 5 }, false, 1, 0 },
        { "interface-other-model", Interface, OtherModel, "100", "", 0, -1, updateFailed,
            [] { return sdkDetail(VESK_ST_UPG_FIRMWARE_MISMATCH); }, true, { 5 }, false, 1, 0 },
        { "missing-file", Camera, Missing, "100", "", 0, -1, updateFailed,
            [] { return sdkDetail(VESK_ST_BAD_PARAMETER); }, true, { 5 }, false, 1, 0 },
        { "empty-file", Camera, Empty, "100", "", 0, -1, updateFailed,
            [] { return sdkDetail(VESK_ST_UPG_FIRMWARE_MISMATCH); }, true, { 5 }, false, 1, 0 },
        { "unreadable-file", Camera, Unreadable, "100", "", 0, -1, updateFailed,
            [] { return sdkDetail(VESK_ST_UPG_FIRMWARE_MISMATCH); }, true, { 5 }, false, 1, 0 },
        // Refused before the SDK could open another file whose name the
        // lossy conversion would give.
        { "unencodable-path", Camera, Unencodable, "100", "", 0, -1, updateFailed,
            [] { return detailOf(GRABWIRE_E_PARAMETER); }, true, { 5 }, false, 0, 0 },
        // A refusal is a failure, never a finished update.
        { "no-path", Camera, NoPath, "100", "", 0, -1, QStringLiteral("Please select the update file."), none,
            true, {}, false, 0, 0 },
        { "progress-read-fails", Camera, Matching, "20,fail", "", 0, -1, progressFailed,
            [] { return sdkDetail(VESK_ST_GIGE_NETWORK); }, true, { 5, 10, 28 }, false, 1, 200 },
        { "progress-fault", Camera, Matching, "20", "VESK_CC_GetUpgradeProcess", VESK_ST_CALL_ORDER, -1,
            progressFailed, [] { return sdkDetail(VESK_ST_CALL_ORDER); }, true, { 5, 10 }, false, 1, 0 },
        { "unplugged", Camera, Matching, "0,10,20,30", "", 0, 3, progressFailed,
            [] { return sdkDetail(VESK_ST_GIGE_NETWORK); }, true, { 5, 10, 10, 19, 28 }, false, 1, 600 },
        { "interface-unplugged", Interface, Matching, "0,10,20,30", "", 0, 3, progressFailed,
            [] { return sdkDetail(VESK_ST_GIGE_NETWORK); }, true, { 5, 10, 10, 19, 28 }, false, 1, 600 },
    };
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class FirmwareWorkerCases : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { SimCamera::reset(); }
    void TearDown() override
    {
        QTextCodec::setCodecForLocale(nullptr);
        SimCamera::reset();
    }
};

TEST_P(FirmwareWorkerCases, EndsAsTheCaseSays)
{
    const Case& c = GetParam();
    TempDataRoot root;
    const char* serial = c.target == Camera ? kGigeSerial : kInterfaceId;
    const char* model = c.target == Camera ? kGigeModel : kInterfaceModel;
    QString path;
    switch (c.file) {
    case Matching:
        path = writeFirmware(root, QStringLiteral("fw.bin"), model);
        break;
    case OtherModel:
        path = writeFirmware(root, QStringLiteral("fw.dav"), "VK-XX0000");
        break;
    case Missing:
        path = root.filePath(QStringLiteral("none.bin"));
        break;
    case Empty:
        path = root.filePath(QStringLiteral("empty.bin"));
        ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
        break;
    case Unreadable:
        // A folder with a firmware file's name: nothing in it can be read.
        path = root.filePath(QStringLiteral("folder.bin"));
        ASSERT_TRUE(QDir().mkpath(path));
        break;
    case NoPath:
        break;
    case Unencodable:
        // The name the lossy conversion would make holds a matching file.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
        writeFirmware(root, QStringLiteral("??.bin"), model);
        path = root.filePath(QStringLiteral("\u56fa\u4ef6.bin"));
        break;
    }
    // Enumerated first: the producer's devices exist once it is loaded.
    _LUMO_STRUCT_DEVICE_INFO_ device {};
    _LUMO_GENTL_IF_INFO_ iface {};
    if (c.target == Camera)
        ASSERT_TRUE(cameraRecord(LUMO_INTERFACE_GIGE, kGigeSerial, &device));
    else
        ASSERT_TRUE(interfaceRecord(kInterfaceId, &iface));
    ASSERT_EQ(VeskSim_SetUpgradeScript(serial, c.script), VESK_OK);
    if (*c.faultFunction) {
        ASSERT_EQ(VeskSim_InjectFault(c.faultFunction, c.faultStatus, VESKSIM_FAULT_ONCE, 0), VESK_OK);
    }
    VeskSim_ResetCallCounts();

    VeskFirmwareUpdateThread worker;
    FakeClock clock;
    int polls = 0;
    clock.onSleep = [&] {
        if (++polls == c.unplugAfterPolls)
            VeskSim_Unplug(serial);
    };
    clock.install(worker);
    if (c.target == Camera)
        worker.SetThreadInfo(device, path);
    else
        worker.SetThreadInfo_Gentl(iface, path);
    FirmwareRecorder seen(worker);
    worker.start();
    ASSERT_TRUE(worker.wait(60000));

    EXPECT_EQ(seen.ends(), 1);
    EXPECT_EQ(seen.lastSignal(), QStringLiteral("end")) << "SigEndUpdate is the last signal";
    ASSERT_EQ(seen.infos().size(), 1);
    EXPECT_EQ(seen.infos()[0].message, c.message);
    EXPECT_EQ(seen.infos()[0].detail, c.detail());
    EXPECT_EQ(seen.infos()[0].failed, c.failed);
    const std::vector<int> progress = seen.progress();
    if (c.progressPrefix) {
        ASSERT_GE(progress.size(), c.progress.size());
        EXPECT_EQ(std::vector<int>(progress.begin(), progress.begin() + c.progress.size()), c.progress);
    } else {
        EXPECT_EQ(progress, c.progress);
    }
    for (int p : progress) {
        EXPECT_GE(p, 5);
        EXPECT_LE(p, 100);
    }
    if (c.endsAtMs >= 0) {
        EXPECT_EQ(clock.ms, c.endsAtMs);
    }
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_LocalUpgrade"), c.localUpgrades);
    // Whatever was opened is closed, and no handle is left behind.
    if (c.target == Camera) {
        // DisConnect once the handle was made.
        EXPECT_EQ(VeskSim_CallCount("VESK_CC_CloseDevice") >= 1, !progress.empty());
    } else {
        const bool opened
            = !progress.empty() && c.faultFunction != std::string("VESK_CC_OpenInterfaceByGenTL");
        EXPECT_EQ(VeskSim_CallCount("VESK_CC_CloseInterfaceByGenTL"), opened ? 1u : 0u);
    }
    EXPECT_EQ(VeskSim_HandleCount(serial), 0u);
    EXPECT_FALSE(worker.isUpdating());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirmwareWorkerCases, ::testing::ValuesIn(cases()), [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

// A rise of one percent every 150 s never times out and shows every step on
// the bar: 75000 polls over 15000 s, the last pause after 100 included.
TEST(FirmwareWorker, ARiseEvery150SecondsShowsEveryStep)
{
    SimCamera::reset();
    TempDataRoot root;
    const QString path = writeFirmware(root, QStringLiteral("fw.bin"), kGigeModel);
    ASSERT_EQ(VeskSim_SetUpgradeScript(kGigeSerial, repeatedRise().c_str()), VESK_OK);
    VeskFirmwareUpdateThread worker;
    FakeClock clock;
    clock.install(worker);
    _LUMO_STRUCT_DEVICE_INFO_ device {};
    ASSERT_TRUE(cameraRecord(LUMO_INTERFACE_GIGE, kGigeSerial, &device));
    worker.SetThreadInfo(device, path);
    FirmwareRecorder seen(worker);
    worker.start();
    ASSERT_TRUE(worker.wait(120000));
    std::vector<int> distinct;
    for (int p : seen.progress())
        if (distinct.empty() || distinct.back() != p)
            distinct.push_back(p);
    std::vector<int> expected { 5, 10 };
    for (int p = 1; p <= 100; ++p)
        if (VeskFirmwareUpdateThread::overallProgress(unsigned(p)) != expected.back())
            expected.push_back(VeskFirmwareUpdateThread::overallProgress(unsigned(p)));
    EXPECT_EQ(distinct, expected);
    ASSERT_EQ(seen.infos().size(), 1);
    EXPECT_EQ(seen.infos()[0].message, QStringLiteral("Update Completed."));
    EXPECT_FALSE(seen.infos()[0].failed);
    EXPECT_EQ(clock.ms, 75001 * 200);
    EXPECT_EQ(VeskSim_HandleCount(kGigeSerial), 0u);
    SimCamera::reset();
}

TEST(FirmwareWorker, OverallProgressIsTenPlusNineTenthsInIntegers)
{
    const struct {
        unsigned device;
        int shown;
    } rows[] = { { 0, 10 }, { 1, 10 }, { 2, 11 }, { 37, 43 }, { 50, 55 }, { 99, 99 }, { 100, 100 },
        { 101, 100 }, { 0xFFFFFFFFu, 100 } };
    for (const auto& r : rows)
        EXPECT_EQ(VeskFirmwareUpdateThread::overallProgress(r.device), r.shown) << r.device;
}

// The CoaXPress camera through the real Grabwire and its own upload object:
// the whole file arrives with its checksum; a stall, a camera error and a
// lost link end as the worker's failures, every run with the camera closed.
struct CxpCase {
    const char* name;
    const char* script; // register 202008
    QString message;
    bool failed;
    bool wholeFile;
};

void PrintTo(const CxpCase& c, std::ostream* out)
{
    *out << c.name;
}

class FirmwareWorkerCxp : public ::testing::TestWithParam<CxpCase> {
protected:
    void SetUp() override
    {
        SimCamera::reset();
        // The upload object's own pauses (1 s between reads, 10 s for a
        // restart) pass in a millisecond.
        CXPUpgradeClock::setSleeper([](int) { QThread::msleep(1); });
    }
    void TearDown() override
    {
        CXPUpgradeClock::setSleeper({});
        SimCamera::reset();
    }
};

TEST_P(FirmwareWorkerCxp, UploadsThroughTheWrappersOwnObject)
{
    const CxpCase& c = GetParam();
    TempDataRoot root;
    QByteArray content("VKFW:VK-CXP5120\n");
    for (int i = 0; content.size() < 5000; ++i)
        content.append(char((i * 131 + 7) & 0xFF));
    const QString path = root.filePath(QStringLiteral("cxp.bin"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }
    _LUMO_STRUCT_DEVICE_INFO_ device {};
    ASSERT_TRUE(cameraRecord(LUMO_INTERFACE_GENTL, kCxpSerial, &device));
    ASSERT_EQ(VeskSim_SetCxpScript(kCxpSerial, c.script), VESK_OK);
    VeskSim_ResetCallCounts();
    VeskFirmwareUpdateThread worker;
    FakeClock clock;
    // Time for the upload object's own threads between two polls.
    clock.realSleepMs = 2;
    clock.install(worker);
    worker.SetThreadInfo(device, path);
    FirmwareRecorder seen(worker);
    worker.start();
    ASSERT_TRUE(worker.wait(60000));

    ASSERT_EQ(seen.infos().size(), 1);
    EXPECT_EQ(seen.infos()[0].message, c.message);
    EXPECT_EQ(seen.infos()[0].failed, c.failed);
    EXPECT_EQ(seen.lastSignal(), QStringLiteral("end"));
    VESKSIM_CXP_INFO info {};
    ASSERT_EQ(VeskSim_GetCxpInfo(kCxpSerial, &info), VESK_OK);
    if (c.wholeFile) {
        EXPECT_EQ(info.nFileSize, unsigned(content.size()));
        EXPECT_EQ(info.nBytesReceived, unsigned(content.size()));
        EXPECT_EQ(info.nFileCrc, CXPUpgradeProc::Crc32Check(content.constData(), content.size()));
        EXPECT_EQ(info.nBadPackets, 0u);
        // Packets of 96 bytes: a header of 20 and 76 of the file.
        EXPECT_EQ(info.nPackets, unsigned((content.size() + 75) / 76));
    }
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_LocalUpgrade"), 0u) << "the SDK's upgrade is not the CoaXPress one";
    EXPECT_GE(VeskSim_CallCount("VESK_CC_CloseDevice"), 1u);
    EXPECT_EQ(VeskSim_HandleCount(kCxpSerial), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, FirmwareWorkerCxp,
    ::testing::Values(CxpCase { "completes", "", QStringLiteral("Update Completed."), false, true },
        CxpCase { "stall_at_37", "0x00000025", QStringLiteral("Getting progress timeout."), true, true },
        CxpCase { "camera_error", "0x00000010,0x80010032", QStringLiteral("Failed to get update progress."),
            true, false },
        CxpCase {
            "link_lost", "0x00000010,fail", QStringLiteral("Failed to get update progress."), true, false }),
    [](const ::testing::TestParamInfo<CxpCase>& info) { return std::string(info.param.name); });

// A camera error's detail is the wrapper's text and code for it.
TEST(FirmwareWorker, ACameraErrorCarriesItsTextAndCode)
{
    SimCamera::reset();
    CXPUpgradeClock::setSleeper([](int) { QThread::msleep(1); });
    TempDataRoot root;
    const QString path = writeFirmware(root, QStringLiteral("cxp.bin"), kCxpModel);
    _LUMO_STRUCT_DEVICE_INFO_ device {};
    ASSERT_TRUE(cameraRecord(LUMO_INTERFACE_GENTL, kCxpSerial, &device));
    ASSERT_EQ(VeskSim_SetCxpScript(kCxpSerial, "0x80010032"), VESK_OK);
    VeskFirmwareUpdateThread worker;
    FakeClock clock;
    clock.realSleepMs = 2;
    clock.install(worker);
    worker.SetThreadInfo(device, path);
    FirmwareRecorder seen(worker);
    worker.start();
    ASSERT_TRUE(worker.wait(60000));
    ASSERT_EQ(seen.infos().size(), 1);
    EXPECT_EQ(seen.infos()[0].detail,
        detailOf(Grabwire::VeskError2Lumo(static_cast<int>(CXPUpgradeProc::CameraError2Vesk(0x8001)))));
    CXPUpgradeClock::setSleeper({});
    SimCamera::reset();
}

} // namespace
