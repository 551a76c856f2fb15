// The firmware update dialog and its progress dialog offscreen, over the
// stand-in SDK through the real worker and wrapper: the file choice, the
// start, the result boxes, the progress bar, the language change and the
// dialog's end while an upload runs; pictures in each skin.

#include "FirmwareSim.h"
#include "SkinFiles.h"
#include "TempDataRoot.h"
#include "TestWait.h"
#include "TextFit.h"
#include "VeskFirmwareUpdateProgressDialog.h"
#include "VeskFirmwareUpdateThread.h"
#include "VeskFirmwareUpdateWidget.h"

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <basekit/VeskErrorDefine.h>
#include <grabwire/Grabwire.h>
#include <skinkit/CustomFolderSelectWidget.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTitleBar.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace FirmwareSim;

namespace {

const QString kCameraWarning
    = QStringLiteral("During firmware update, please do not disconnect camera(s) or switch power off.");
const QString kInterfaceWarning
    = QStringLiteral("During firmware update, please do not operate the Interface.");

QString detailOf(unsigned code)
{
    return VeskInterface::GenerateErrorDesc(static_cast<int>(code)) + QStringLiteral("\r\n")
        + VeskInterface::IntCode2DisplayCode(code);
}

// One message box as it came up.
struct Box {
    // Its labels' texts, joined by "|", without the line breaks the box
    // puts in to wrap them.
    std::string texts;
    QString icon; // the picture of its icon, empty for none
    bool firmwareVisible = false;
    bool progressVisible = false;
};

// Answers every message box that comes up with OK, keeping what it showed
// and which firmware dialogs were up beside it.
class BoxWatcher {
public:
    explicit BoxWatcher(std::function<QWidget*()> firmware)
        : m_firmware(std::move(firmware))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<CustomMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            Box seen;
            QStringList texts;
            for (QLabel* label : box->findChildren<QLabel*>()) {
                QString text = label->text();
                text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
                if (!text.isEmpty() && label->isVisible())
                    texts << text;
            }
            seen.texts = texts.join(QLatin1Char('|')).toStdString();
            if (auto* icon = box->findChild<CustomPushButton*>(QStringLiteral("MessageBoxIcon")))
                seen.icon = icon->cBackgroundImage(Custom::Normal);
            auto* firmware = qobject_cast<VeskFirmwareUpdateWidget*>(m_firmware ? m_firmware() : nullptr);
            seen.firmwareVisible = firmware && firmware->isVisible();
            seen.progressVisible
                = firmware && firmware->progressDialog() && firmware->progressDialog()->isVisible();
            m_boxes.push_back(seen);
            box->accept();
        });
        m_timer.start();
    }
    const std::vector<Box>& boxes() const { return m_boxes; }

private:
    std::function<QWidget*()> m_firmware;
    QTimer m_timer;
    std::vector<Box> m_boxes;
};

// Records the progress bar's values once the progress dialog is up.
class BarRecorder {
public:
    explicit BarRecorder(VeskFirmwareUpdateWidget* dialog)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, dialog] {
            VeskFirmwareUpdateProgressDialog* progress = dialog->progressDialog();
            if (!progress || !progress->isVisible() || m_connected)
                return;
            m_connected = true;
            m_shownWarning = progress->warningLabel()->text();
            QObject::connect(progress->progressBar(), &QProgressBar::valueChanged, &m_timer,
                [this](int value) { m_values.push_back(value); });
        });
        m_timer.start();
    }
    const std::vector<int>& values() const { return m_values; }
    QString shownWarning() const { return m_shownWarning; }

private:
    QTimer m_timer;
    bool m_connected = false;
    std::vector<int> m_values;
    QString m_shownWarning;
};

class FirmwareDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SkinFiles::load("Default")); }
    static void TearDownTestSuite() { SkinFiles::unload("Default"); }
    void SetUp() override { SimCamera::reset(); }
    void TearDown() override
    {
        VeskSim_SetLatency("VESK_CC_CreateHandle", 0);
        VeskSim_SetLatency("VESK_CC_OpenInterfaceByGenTL", 0);
        SimCamera::reset();
    }

    // A dialog shown in camera or interface mode, its worker on a fake clock
    // whose pauses take 2 ms for real; the opener's settings.
    std::unique_ptr<VeskFirmwareUpdateWidget> open(bool interfaceMode)
    {
        auto dialog = std::make_unique<VeskFirmwareUpdateWidget>(nullptr);
        dialog->setWindowModality(Qt::ApplicationModal);
        if (interfaceMode) {
            _LUMO_GENTL_IF_INFO_ iface {};
            EXPECT_TRUE(interfaceRecord(kInterfaceId, &iface));
            dialog->SetGentlInterfaceInfo(iface);
        } else {
            _LUMO_STRUCT_DEVICE_INFO_ device {};
            EXPECT_TRUE(cameraRecord(LUMO_INTERFACE_GIGE, kGigeSerial, &device));
            dialog->SetDeviceInfo(device);
        }
        m_clock.realSleepMs = 2;
        m_clock.install(*dialog->worker());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // Update clicked; returns once the modal windows it brought are gone and
    // the worker's end has reached the dialog.
    static void update(VeskFirmwareUpdateWidget* dialog)
    {
        QTest::mouseClick(dialog->updateButton(), Qt::LeftButton);
        EXPECT_TRUE(TestWait::until(
            [&] { return !dialog->worker()->isRunning() && dialog->updateButton()->isEnabled(); }, 20000));
        TestWait::pumpFor(20);
    }

    TempDataRoot m_root;
    FakeClock m_clock;
};

TEST_F(FirmwareDialog, UpdateWithoutAFileShowsOnlyTheWarningBox)
{
    auto dialog = open(false);
    BoxWatcher boxes([&] { return dialog.get(); });
    QTest::mouseClick(dialog->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(TestWait::until([&] { return !boxes.boxes().empty(); }, 5000));
    TestWait::pumpFor(50);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].texts, "Please select the update file.");
    EXPECT_EQ(boxes.boxes()[0].icon, CustomMessageBox::iconPath(CustomMessageBox::Warning));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->updateButton()->isEnabled());
    EXPECT_TRUE(dialog->fileEdit()->isEnabled());
    EXPECT_FALSE(dialog->worker()->isRunning());
    EXPECT_EQ(dialog->progressDialog(), nullptr);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_CreateHandle"), 0u);
}

// The cases of a started upload, each in a fresh dialog: the box, whether
// the dialog comes back, and the warning both dialogs show.
struct UploadCase {
    const char* name;
    bool interfaceMode;
    const char* model; // of the file
    const char* script;
    std::string boxTexts; // heading|content, or the content alone
    int icon;
    bool dialogBack;
};

void PrintTo(const UploadCase& c, std::ostream* out)
{
    *out << c.name;
}

class FirmwareDialogUploads : public FirmwareDialog, public ::testing::WithParamInterface<UploadCase> { };

TEST_P(FirmwareDialogUploads, EndWithTheirBox)
{
    const UploadCase& c = GetParam();
    const QString path = writeFirmware(m_root, QStringLiteral("fw.bin"), c.model);
    auto dialog = open(c.interfaceMode);
    ASSERT_EQ(VeskSim_SetUpgradeScript(c.interfaceMode ? kInterfaceId : kGigeSerial, c.script), VESK_OK);
    dialog->fileEdit()->setText(path);
    const QString warning = c.interfaceMode ? kInterfaceWarning : kCameraWarning;
    EXPECT_EQ(dialog->warningLabel()->text(), warning);
    // Time to see the progress dialog before the worker's first signal.
    VeskSim_SetLatency(c.interfaceMode ? "VESK_CC_OpenInterfaceByGenTL" : "VESK_CC_CreateHandle", 300);
    BoxWatcher boxes([&] { return dialog.get(); });
    BarRecorder bar(dialog.get());
    update(dialog.get());

    ASSERT_EQ(boxes.boxes().size(), 1u);
    const Box& box = boxes.boxes()[0];
    EXPECT_EQ(box.texts, c.boxTexts);
    EXPECT_EQ(box.icon, CustomMessageBox::iconPath(c.icon));
    EXPECT_FALSE(box.firmwareVisible) << "hidden while the upload runs";
    EXPECT_TRUE(box.progressVisible) << "the box comes over the progress dialog";
    EXPECT_EQ(bar.shownWarning(), warning);
    ASSERT_NE(dialog->progressDialog(), nullptr);
    EXPECT_FALSE(dialog->progressDialog()->isVisible());
    EXPECT_EQ(dialog->isVisible(), c.dialogBack);
    // The same file, and controls to try again.
    EXPECT_EQ(dialog->fileEdit()->text(), path);
    EXPECT_TRUE(dialog->fileEdit()->isEnabled());
    EXPECT_TRUE(dialog->updateButton()->isEnabled());
    EXPECT_EQ(VeskSim_HandleCount(c.interfaceMode ? kInterfaceId : kGigeSerial), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, FirmwareDialogUploads,
    ::testing::Values(
        UploadCase { "camera_done", false, kGigeModel, "50,100", "Update Completed.", 5, false },
        UploadCase { "interface_done", true, kInterfaceModel, "100",
            "Update Completed.|The upgrade of frame grabber will take effect after you restart the PC.", 5,
            false },
        // The detail is the content, the message its heading.
        UploadCase { "camera_failed", false, "VK-XX0000", "100",
            "Failed to update.|"
                + detailOf(Grabwire::VeskError2Lumo(VESK_ST_UPG_FIRMWARE_MISMATCH))
                      .remove(QStringLiteral("\r\n"))
                      .toStdString(),
            3, true },
        UploadCase {
            "interface_stalled", true, kInterfaceModel, "37", "Getting progress timeout.", 3, true }),
    [](const ::testing::TestParamInfo<UploadCase>& info) { return std::string(info.param.name); });

// While the worker polls the bar shows 10 plus nine tenths of the device's
// progress, and 100 when the device reports 100; a second upload in the
// same dialog reuses the progress dialog and starts it from 0.
TEST_F(FirmwareDialog, TheBarFollowsTheDevicesProgress)
{
    const QString path = writeFirmware(m_root, QStringLiteral("fw.dav"), kGigeModel);
    auto dialog = open(false);
    ASSERT_EQ(VeskSim_SetUpgradeScript(kGigeSerial, "0,20,50,80,100"), VESK_OK);
    dialog->fileEdit()->setText(path);
    VeskSim_SetLatency("VESK_CC_CreateHandle", 300);
    BoxWatcher boxes([&] { return dialog.get(); });
    QPointer<VeskFirmwareUpdateProgressDialog> first;
    for (int run = 0; run < 2; ++run) {
        BarRecorder bar(dialog.get());
        update(dialog.get());
        EXPECT_EQ(bar.values(), (std::vector<int> { 5, 10, 28, 55, 82, 100 })) << "run " << run;
        if (run == 0)
            first = dialog->progressDialog();
        EXPECT_EQ(dialog->progressDialog(), first.data());
        EXPECT_EQ(dialog->progressDialog()->progressBar()->value(), 100);
    }
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].texts, "Update Completed.");
}

// An empty path that reaches the worker ends as a failure: the error
// icon, and the dialog comes back.
TEST_F(FirmwareDialog, AnEmptyPathAtTheWorkerIsAFailure)
{
    auto dialog = open(false);
    dialog->hide();
    BoxWatcher boxes([&] { return dialog.get(); });
    _LUMO_STRUCT_DEVICE_INFO_ device {};
    ASSERT_TRUE(cameraRecord(LUMO_INTERFACE_GIGE, kGigeSerial, &device));
    dialog->worker()->SetThreadInfo(device, QString());
    dialog->worker()->start();
    ASSERT_TRUE(TestWait::until([&] { return !boxes.boxes().empty(); }, 5000));
    TestWait::pumpFor(50);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].texts, "Please select the update file.");
    EXPECT_EQ(boxes.boxes()[0].icon, CustomMessageBox::iconPath(CustomMessageBox::Error));
    EXPECT_TRUE(dialog->isVisible());
}

// After a language change the warning is the camera's, also in interface
// mode, and the other texts are set again.
TEST_F(FirmwareDialog, ALanguageChangeSetsTheCameraWarning)
{
    for (bool interfaceMode : { false, true }) {
        auto dialog = open(interfaceMode);
        EXPECT_EQ(dialog->warningLabel()->text(), interfaceMode ? kInterfaceWarning : kCameraWarning);
        dialog->fileLabel()->setText(QString());
        dialog->updateButton()->setText(QString());
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(dialog.get(), &change);
        EXPECT_EQ(dialog->warningLabel()->text(), kCameraWarning) << interfaceMode;
        EXPECT_EQ(dialog->fileLabel()->text(), QStringLiteral("Update File:"));
        EXPECT_EQ(dialog->updateButton()->text(), QStringLiteral("Update"));
        EXPECT_EQ(dialog->isInterfaceMode(), interfaceMode);
    }
}

// The file comes from the open-file dialog: a choice replaces the path, a
// cancel leaves it.
TEST_F(FirmwareDialog, TheFileComesFromTheOpenFileDialog)
{
    const QString path = writeFirmware(m_root, QStringLiteral("camera.dav"), kGigeModel);
    auto dialog = open(false);
    QString caption;
    QStringList filters;
    for (const bool cancel : { false, true }) {
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!files)
                return;
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name || !name->isVisible())
                return;
            poll.stop();
            caption = files->windowTitle();
            filters = files->nameFilters();
            if (cancel) {
                files->reject();
                return;
            }
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        poll.start();
        // The search button of the path field.
        emit dialog->fileEdit()->cSigSearchClicked();
        poll.stop();
        EXPECT_EQ(caption, QStringLiteral("Select Update File"));
        EXPECT_EQ(filters, QStringList { QStringLiteral("File(*.dav *.bin)") });
        EXPECT_EQ(dialog->fileEdit()->text(), path) << (cancel ? "cancel" : "choice");
        EXPECT_TRUE(dialog->fileEdit()->isReadOnly());
    }
}

// A dialog destroyed while its upload runs waits for the worker's end
// (here a stall, timed out on the fake clock) instead of destroying a
// running thread; the device is closed and nothing reaches the gone dialog.
TEST_F(FirmwareDialog, ADialogDestroyedDuringAnUploadWaitsForItsEnd)
{
    const QString path = writeFirmware(m_root, QStringLiteral("fw.bin"), kGigeModel);
    auto owned = open(false);
    ASSERT_EQ(VeskSim_SetUpgradeScript(kGigeSerial, "37"), VESK_OK);
    m_clock.realSleepMs = 1;
    owned->fileEdit()->setText(path);
    QPointer<VeskFirmwareUpdateWidget> dialog(owned.release());
    BoxWatcher boxes([&] { return dialog.data(); });
    VeskFirmwareUpdateThread* worker = dialog->worker();
    bool wasRunning = false;
    qint64 destroyTook = -1;
    QTimer::singleShot(100, [&] {
        wasRunning = worker->isRunning();
        QElapsedTimer clock;
        clock.start();
        delete dialog.data();
        destroyTook = clock.elapsed();
    });
    // Queued rather than clicked: the click's button goes with the dialog.
    QMetaObject::invokeMethod(dialog.data(), "OnBtnUpdate", Qt::QueuedConnection);
    ASSERT_TRUE(TestWait::until([&] { return dialog.isNull() && destroyTook >= 0; }, 30000));
    TestWait::pumpFor(100);
    EXPECT_TRUE(wasRunning);
    EXPECT_GT(destroyTook, 50) << "the destructor waited for the polls";
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(m_clock.ms, 200200);
    EXPECT_EQ(VeskSim_HandleCount(kGigeSerial), 0u);
}

// Pictures of both dialogs in camera and interface mode in each skin; every
// text fits.
class FirmwareDialogPictures : public ::testing::TestWithParam<const char*> { };

TEST_P(FirmwareDialogPictures, BothDialogsInBothModesFit)
{
    const char* skin = GetParam();
    ASSERT_TRUE(SkinFiles::load(skin));
    SimCamera::reset();
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    for (bool interfaceMode : { false, true }) {
        const char* mode = interfaceMode ? "interface" : "camera";
        VeskFirmwareUpdateWidget dialog(nullptr);
        if (interfaceMode) {
            _LUMO_GENTL_IF_INFO_ iface {};
            ASSERT_TRUE(interfaceRecord(kInterfaceId, &iface));
            dialog.SetGentlInterfaceInfo(iface);
        } else {
            _LUMO_STRUCT_DEVICE_INFO_ device {};
            ASSERT_TRUE(cameraRecord(LUMO_INTERFACE_GIGE, kGigeSerial, &device));
            dialog.SetDeviceInfo(device);
        }
        dialog.fileEdit()->setText(QStringLiteral("/opt/firmware/VK-GM2448_V2.1.5.dav"));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        TestWait::pumpFor(30);
        EXPECT_EQ(TextFit::lowContrast(&dialog).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(TextFit::overflows(&dialog).join(QLatin1Char('\n')).toStdString(), "")
            << mode << " " << skin;
        EXPECT_TRUE(dialog.grab().save(
            dir + QStringLiteral("/firmware-%1-%2.png").arg(QLatin1String(skin), QLatin1String(mode))));

        VeskFirmwareUpdateProgressDialog progress(&dialog);
        progress.setWarningText(interfaceMode ? kInterfaceWarning : kCameraWarning);
        progress.OnUpdateProgress(55);
        progress.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
        TestWait::pumpFor(30);
        EXPECT_EQ(progress.height(), 120);
        EXPECT_EQ(progress.cTitleBar()->cTitleControls(), CustomTitleBar::TitleControls());
        EXPECT_EQ(TextFit::lowContrast(&progress).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(TextFit::overflows(&progress).join(QLatin1Char('\n')).toStdString(), "")
            << mode << " " << skin;
        EXPECT_TRUE(progress.grab().save(dir
            + QStringLiteral("/firmware-progress-%1-%2.png").arg(QLatin1String(skin), QLatin1String(mode))));
    }
    SkinFiles::unload(skin);
}

INSTANTIATE_TEST_SUITE_P(Skins, FirmwareDialogPictures, ::testing::ValuesIn(SkinFiles::kSkins));

// In Chinese both dialogs speak the program's translation and still fit.
TEST(FirmwareDialogChinese, BothDialogsAreTranslatedAndFit)
{
    SkinFiles::Scope scope("Default", QStringLiteral("CH"));
    ASSERT_TRUE(scope.ok());
    SimCamera::reset();
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    VeskFirmwareUpdateWidget dialog(nullptr);
    _LUMO_GENTL_IF_INFO_ iface {};
    ASSERT_TRUE(interfaceRecord(kInterfaceId, &iface));
    dialog.SetGentlInterfaceInfo(iface);
    dialog.fileEdit()->setText(QStringLiteral("/opt/firmware/VK-CXP4_V1.3.0.dav"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TestWait::pumpFor(30);
    EXPECT_EQ(dialog.updateButton()->text(), QStringLiteral("\u5347\u7ea7"));
    EXPECT_EQ(dialog.warningLabel()->text(),
        QStringLiteral(
            "\u56fa\u4ef6\u5347\u7ea7\u671f\u95f4\uff0c\u8bf7\u52ff\u64cd\u4f5c\u8be5\u63a5\u53e3\u3002"));
    EXPECT_EQ(TextFit::overflows(&dialog).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_TRUE(dialog.grab().save(dir + QStringLiteral("/firmware-Default-interface-CH.png")));
    VeskFirmwareUpdateProgressDialog progress(&dialog);
    progress.OnUpdateProgress(43);
    progress.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
    TestWait::pumpFor(30);
    EXPECT_EQ(TextFit::overflows(&progress).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_TRUE(progress.grab().save(dir + QStringLiteral("/firmware-progress-Default-camera-CH.png")));
}

} // namespace
