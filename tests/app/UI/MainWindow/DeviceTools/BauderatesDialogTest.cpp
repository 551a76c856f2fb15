// The Camera Link baud-rate dialog over the stand-in SDK's virtual Camera
// Link camera, open (through its task) and closed (through the dialog's own
// camera-control object, without opening it): the rates listed for a mask
// and a current rate, what OK writes, and failures of reads and writes.
// Offscreen; pictures in each skin.

#include "CameraTaskFixture.h"
#include "MessageBoxTrap.h"
#include "QTaskManager.h"
#include "SkinFiles.h"
#include "TestWait.h"
#include "TextFit.h"
#include "VeskBauderatesDlg.h"
#include "VeskDeviceToolsService.h"

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskFunction.h>
#include <grabwire/Grabwire.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

namespace {

constexpr long kClId = 81;
const char* const kSerial = "VKCL0004";

const char* const kSet = "VESK_CAML_SetDeviceBauderate";

TEST(BaudRateMap, HoldsTheRatesWhoseBitsAreAllInTheMask)
{
    const struct {
        unsigned mask;
        QStringList texts;
    } cases[] = {
        { 0u, {} },
        { 0x1Fu, { "9600", "19200", "38400", "57600", "115200" } },
        { 0x80u | 0x40000000u, { "921600", "AUTOMAX" } },
        { 0xFFFFFFFFu,
            { "9600", "19200", "38400", "57600", "115200", "230400", "460800", "921600", "AUTOMAX" } },
        { 0x100u | 0x80000000u, {} }, // bits no rate has
        { 0x40000001u, { "9600", "AUTOMAX" } },
    };
    for (const auto& c : cases) {
        const QMap<unsigned, QString> rates = getBauderatesMap(c.mask);
        EXPECT_EQ(rates.values(), c.texts) << std::hex << c.mask;
        for (auto it = rates.cbegin(); it != rates.cend(); ++it)
            EXPECT_TRUE(VeskInterface::testFlag(it.key(), c.mask));
    }
    EXPECT_EQ(getBauderatesMap(0x1Fu).key(QStringLiteral("115200")), 0x10u);
}

// Where the dialog reaches the camera.
enum class Path { Task, Own };

// The camera with this mask and current rate, alone in the configuration.
bool loadCamera(const QTemporaryDir& dir, unsigned mask, unsigned current)
{
    QFile cfg(dir.filePath(QStringLiteral("cl.ini")));
    if (!cfg.open(QIODevice::WriteOnly))
        return false;
    cfg.write(QStringLiteral("[Device.VKCL0004]\nTransport=CameraLink\nModel=VK-CL4096L\nManufacturer=Vesk\n"
                             "Version=3.0.1\nPort=VK-CL-Port0\nXML=%1/models/cl_linescan.xml\nWidth=4096\n"
                             "Height=2\nPixelFormat=Mono8\nFrameRate=100\nBaudrates=0x%2\nBaudrate=0x%3\n")
                  .arg(QStringLiteral(TARVO_SIM_DIR))
                  .arg(mask, 0, 16)
                  .arg(current, 0, 16)
                  .toUtf8());
    cfg.close();
    return VeskSim_LoadConfig(cfg.fileName().toLocal8Bit().constData()) == 0;
}

unsigned cameraRate()
{
    Grabwire camera;
    _LUMO_DEVICE_INFO_EX_ record {};
    unsigned rate = 0;
    if (!SimCamera::findDevice(LUMO_INTERFACE_CAMERALINK, kSerial, &record) || camera.Init(&record) != 0
        || camera.GetDeviceBaudrate(&rate) != 0)
        return 0xDEADu;
    return rate;
}

struct BaudCase {
    const char* name;
    unsigned mask, current;
    QStringList listed;
    const char* selected; // "" when nothing is
    const char* chosen; // nullptr: OK as filled
    int fault; // status injected into the write, 0 none
    bool accepted;
    int writes;
    unsigned after; // the camera's rate afterwards
};

// Named by its case, not dumped byte by byte.
void PrintTo(const BaudCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<BaudCase> kCases = {
    { "five_rates_current_115200_kept", 0x1F, 0x10, { "9600", "19200", "38400", "57600", "115200" }, "115200",
        nullptr, 0, false, 0, 0x10 },
    { "same_rate_chosen_again", 0x1F, 0x10, { "9600", "19200", "38400", "57600", "115200" }, "115200",
        "115200", 0, false, 0, 0x10 },
    { "new_rate_written", 0x1F, 0x1, { "9600", "19200", "38400", "57600", "115200" }, "9600", "57600", 0,
        true, 1, 0x8 },
    { "top_rate_and_automax", 0x80 | 0x40000000, 0x80, { "921600", "AUTOMAX" }, "921600", "AUTOMAX", 0, true,
        1, 0x40000000 },
    { "injected_write_failure_warns", 0x1F, 0x1, { "9600", "19200", "38400", "57600", "115200" }, "9600",
        "19200", VESK_ST_GIGE_NETWORK, true, 1, 0x1 },
    { "current_outside_mask_empty", 0x1F, 0x20, {}, "", nullptr, 0, false, 0, 0x20 },
    { "mask_zero_empty", 0x0, 0x0, {}, "", nullptr, 0, false, 0, 0x0 },
    { "current_two_bits_empty", 0x1F, 0x3, {}, "", nullptr, 0, false, 0, 0x3 },
    { "current_unknown_bit_empty", 0x1F | 0x100, 0x100, {}, "", nullptr, 0, false, 0, 0x100 },
    { "unknown_bits_left_out", 0x3 | 0x100 | 0x80000000, 0x2, { "9600", "19200" }, "19200", "9600", 0, true,
        1, 0x1 },
};

class BaudDialog : public ::testing::TestWithParam<std::tuple<BaudCase, Path>> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SkinFiles::load("Default")); }
    static void TearDownTestSuite() { SkinFiles::unload("Default"); }
    void SetUp() override { VeskInterface::setLanguage(QStringLiteral("ENG")); }
    void TearDown() override
    {
        VeskSim_ClearFaults();
        QTaskManager::Instance()->DelTaskByID(kClId, false);
        CameraTaskFixture::resetSdk();
        VeskInterface::setLanguage(QString());
    }
};

TEST_P(BaudDialog, ListsTheRatesAndWritesOnlyANewOne)
{
    const BaudCase& c = std::get<0>(GetParam());
    const Path path = std::get<1>(GetParam());
    QTemporaryDir dir;
    ASSERT_TRUE(loadCamera(dir, c.mask, c.current));
    _LUMO_DEVICE_INFO_EX_ record {};
    ASSERT_TRUE(SimCamera::findDevice(LUMO_INTERFACE_CAMERALINK, kSerial, &record));
    if (path == Path::Task) {
        ASSERT_TRUE(CameraTaskFixture::connectRegistered(kClId, LUMO_INTERFACE_CAMERALINK, kSerial));
    }
    VeskSim_ResetCallCounts();

    MessageBoxTrap boxes;
    VeskBauderatesDlg dialog(kClId, &record);
    EXPECT_EQ(dialog.hasOwnCamera(), path == Path::Own);
    // The dialog's own object leaves the camera closed.
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_OpenDevice"), 0u);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CustomComboBox* box = dialog.rateBox();
    QStringList listed;
    for (int i = 0; i < box->count(); ++i)
        listed << box->itemText(i);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(box->currentText(), QLatin1String(c.selected));
    EXPECT_EQ(dialog.currentRate(), c.current);

    if (c.chosen)
        box->setCurrentText(QLatin1String(c.chosen));
    if (c.fault)
        VeskSim_InjectFault(kSet, c.fault, VESKSIM_FAULT_ONCE, 0);
    int finished = -1;
    QObject::connect(&dialog, &QDialog::finished, [&](int result) { finished = result; });
    QTest::mouseClick(dialog.cButton(0), Qt::LeftButton);
    TestWait::until([&] { return finished != -1; }, 3000);
    EXPECT_EQ(finished, c.accepted ? 1 : 0);
    EXPECT_EQ(VeskSim_CallCount(kSet), uint64_t(c.writes));
    EXPECT_EQ(cameraRate(), c.after);
    if (c.fault) {
        const unsigned code = Grabwire::VeskError2Lumo(c.fault);
        ASSERT_EQ(boxes.seen().size(), 1);
        const QString box = boxes.seen().first();
        EXPECT_TRUE(box.contains(QStringLiteral("Failed to set baud rates."))) << box.toStdString();
        EXPECT_TRUE(box.contains(VeskInterface::GenerateErrorDesc(int(code)))) << box.toStdString();
        EXPECT_TRUE(box.contains(VeskInterface::IntCode2DisplayCode(code))) << box.toStdString();
    } else {
        EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, BaudDialog,
    ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(Path::Task, Path::Own)),
    [](const ::testing::TestParamInfo<std::tuple<BaudCase, Path>>& info) {
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) == Path::Task ? "_task" : "_own");
    });

// A read that fails leaves the list empty; OK then rejects without a write.
TEST(BaudDialogReads, AFailedReadLeavesTheListEmpty)
{
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const struct {
        const char* function;
        Path path;
    } cases[] = {
        { "VESK_CAML_GetSupportBauderates", Path::Task },
        { "VESK_CAML_GetDeviceBauderate", Path::Task },
        { "VESK_CC_CreateHandle", Path::Own },
        { "VESK_CAML_GetSupportBauderates", Path::Own },
        { "VESK_CAML_GetDeviceBauderate", Path::Own },
    };
    for (const auto& c : cases) {
        CameraTaskFixture::resetSdk();
        _LUMO_DEVICE_INFO_EX_ record {};
        ASSERT_TRUE(SimCamera::findDevice(LUMO_INTERFACE_CAMERALINK, kSerial, &record));
        if (c.path == Path::Task) {
            ASSERT_TRUE(CameraTaskFixture::connectRegistered(kClId, LUMO_INTERFACE_CAMERALINK, kSerial));
        }
        VeskSim_InjectFault(c.function, VESK_ST_GIGE_NETWORK, VESKSIM_FAULT_ALWAYS, 0);
        {
            VeskBauderatesDlg dialog(kClId, &record);
            EXPECT_EQ(dialog.rateBox()->count(), 0) << c.function;
            int finished = -1;
            QObject::connect(&dialog, &QDialog::finished, [&](int result) { finished = result; });
            dialog.show();
            QTest::mouseClick(dialog.cButton(0), Qt::LeftButton);
            EXPECT_EQ(finished, 0) << c.function;
        }
        EXPECT_EQ(VeskSim_CallCount(kSet), 0u) << c.function;
        VeskSim_ClearFaults();
        QTaskManager::Instance()->DelTaskByID(kClId, false);
    }
    CameraTaskFixture::resetSdk();
    VeskInterface::setLanguage(QString());
}

// The device tools run the dialog modally over the parent; a closed camera
// is set through the dialog's own object and stays closed for others.
TEST(BaudDialogService, RunsTheDialogOverTheParent)
{
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    CameraTaskFixture::resetSdk();
    _LUMO_DEVICE_INFO_EX_ record {};
    ASSERT_TRUE(SimCamera::findDevice(LUMO_INTERFACE_CAMERALINK, kSerial, &record));
    QWidget parent;
    parent.show();
    bool othersOpen = false;
    QStringList listed;
    QTimer::singleShot(0, [&] {
        TestWait::until([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        auto* dialog = qobject_cast<VeskBauderatesDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        Grabwire other;
        othersOpen = SimCamera::open(other, LUMO_INTERFACE_CAMERALINK, kSerial);
        other.DisConnect();
        for (int i = 0; i < dialog->rateBox()->count(); ++i)
            listed << dialog->rateBox()->itemText(i);
        dialog->rateBox()->setCurrentText(QStringLiteral("38400"));
        QTest::mouseClick(dialog->cButton(0), Qt::LeftButton);
    });
    EXPECT_EQ(VeskDeviceToolsService::service()->execBauderatesDlg(kClId, record, &parent), 1);
    EXPECT_TRUE(othersOpen);
    EXPECT_EQ(listed, QStringList({ "9600", "19200", "38400", "57600", "115200" }));
    EXPECT_EQ(cameraRate(), 0x4u);
    CameraTaskFixture::resetSdk();
    VeskInterface::setLanguage(QString());
}

class BaudPictures : public ::testing::TestWithParam<std::tuple<const char*, const char*>> { };

TEST_P(BaudPictures, TheDialogFits)
{
    const char* skin = std::get<0>(GetParam());
    const char* language = std::get<1>(GetParam());
    SkinFiles::Scope scope(skin, QLatin1String(language));
    ASSERT_TRUE(scope.ok());
    CameraTaskFixture::resetSdk();
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    _LUMO_DEVICE_INFO_EX_ record {};
    ASSERT_TRUE(SimCamera::findDevice(LUMO_INTERFACE_CAMERALINK, kSerial, &record));
    VeskBauderatesDlg dialog(kClId, &record);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.rateBox()->count(), 5);
    TestWait::pumpFor(30);
    EXPECT_EQ(TextFit::lowContrast(&dialog).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(TextFit::overflows(&dialog).join(QLatin1Char('\n')).toStdString(), "")
        << skin << " " << language;
    EXPECT_TRUE(dialog.grab().save(
        dir + QStringLiteral("/baud-rate-%1-%2.png").arg(QLatin1String(skin), QLatin1String(language))));
    VeskInterface::setLanguage(QString());
}

INSTANTIATE_TEST_SUITE_P(SkinsAndLanguages, BaudPictures,
    ::testing::Combine(::testing::ValuesIn(SkinFiles::kSkins), ::testing::Values("ENG", "CH")));

} // namespace
