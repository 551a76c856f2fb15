// The flat-field correction tool over GigE line-scan cameras of the SDK
// stand-in (the flat-field configuration: the selector scheme, the
// command scheme, a selector offering the PRNU calibration only), reached
// through the real wrapper, camera tasks, operation worker, feature panel
// and trees. The tree makes the tool through the analysis tools as the
// program registers them; the error box, the manual's URL handler and the
// wait's clock go through the tool's seams.

#include "FeaturePanelFixture.h"

#include <COMMONINTERFACE.h>
#include <CustomPixelPlot.h>
#include <FlatFiledCorrectDlg.h>
#include <QCameraTask.h>
#include <QTaskManager.h>
#include <VeskAnalysisTools.h>
#include <VeskFlatFieldHooks.h>
#include <VeskFlatFieldWait.h>
#include <VeskListenTools.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTableWidget.h>
#include <skinkit/CustomTitleBar.h>

#include <VeskCameraSim.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <qwt_plot_curve.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

constexpr long kOld = 81; // VKGL0031: selector scheme, both calibrations
constexpr long kNew = 82; // VKGL0032: command scheme
constexpr long kPrnuOnly = 83; // VKGL0033: the selector offers PRNUC only
constexpr int kFailure = int(0x80000203);

using Dlg = FlatFiledCorrectDlg;

QStringList folderFiles()
{
    return QDir(VeskInterface::userDataPath() + QStringLiteral("/FlatFieldImage"))
        .entryList({ QStringLiteral("CurrentFramImg*") }, QDir::Files);
}

class FlatFieldTool : public PanelWiring {
protected:
    void SetUp() override
    {
        PanelWiring::SetUp();
        ASSERT_EQ(VeskSim_LoadConfig(TARVO_SIM_DIR "/flatfield.ini"), 0) << VeskSim_ConfigPath();
        COMMONINTERFACE::setAnalysisTools(&m_tools);
        VeskFlatFieldHooks hooks;
        hooks.errorBox = [this](QWidget*, const QString& heading) { m_boxes << heading; };
        hooks.openUrl = [this](const QUrl& url) {
            m_urls << url;
            return true;
        };
        VeskFlatFieldHooks::set(hooks);
    }
    void TearDown() override
    {
        // The trees go (and their tools with them) before the cameras.
        for (long id : { kOld, kNew, kPrnuOnly }) {
            if (m_panel && m_panel->isFeatureTreeExist(id))
                m_panel->removeFeatureTree(id);
        }
        COMMONINTERFACE::setAnalysisTools(nullptr);
        VeskFlatFieldHooks::reset();
        PanelWiring::TearDown();
    }

    // The camera opened, its tree read, and the tool the tree made for it.
    Dlg* open(long id, const char* serial)
    {
        VeskFeatureTree* tree = connectRead(id, LUMO_INTERFACE_GIGE, serial);
        if (!tree)
            return nullptr;
        auto* dialog = qobject_cast<Dlg*>(tree->writer().flatFieldDialog());
        if (dialog) {
            dialog->show();
            spin(50);
        }
        return dialog;
    }
    void grab(long id)
    {
        runBatch(Worker::OPERATE_START_GRABBING, { id });
        ASSERT_TRUE(camera(id)->IsShotting());
        ASSERT_TRUE(runUntil([&] {
            _LUMO_FRAME_INFO_ info {};
            return camera(id)->GetFrameInfo(info);
        }));
    }
    static QStringList rows(Dlg* dialog)
    {
        QStringList out;
        auto* table = dialog->findChild<CustomTableWidget*>(QStringLiteral("FlatFiledCorrectDlg_StepLog"));
        for (int row = 0; table && row < table->rowCount(); ++row)
            out << (table->item(row, 1) ? table->item(row, 1)->text() : QString());
        return out;
    }
    static CustomPushButton* button(Dlg* dialog, const char* name)
    {
        return dialog->findChild<CustomPushButton*>(QLatin1String(name));
    }
    static QString enabledButtons(Dlg* dialog)
    {
        QString out;
        for (const char* name : { "FlatFiledCorrectDlg_AcquireDark", "FlatFiledCorrectDlg_FPNCorrect",
                 "FlatFiledCorrectDlg_AcquireBright", "FlatFiledCorrectDlg_PRNUCorrect" })
            out += button(dialog, name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
    static bool readBool(long id, const char* node)
    {
        bool value = false;
        EXPECT_TRUE(camera(id)->GetBooleanNodePropertyValue(QLatin1String(node), &value));
        return value;
    }
    static unsigned readEnum(long id, const char* node)
    {
        _VESKCC_ENUMVALUE_T value {};
        EXPECT_TRUE(camera(id)->GetEnumerationNodePropertyValue(QLatin1String(node), &value));
        return value.nCurValue;
    }

    VeskAnalysisTools m_tools;
    QStringList m_boxes;
    QList<QUrl> m_urls;
};

} // namespace

// ---- the procedure ------------------------------------------------------------------

TEST_F(FlatFieldTool, AcquiringWhileNotGrabbingFailsWithItsMessageAndStillMakesAcquisitionContinuous)
{
    Dlg* dialog = open(kOld, "VKGL0031");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isNewScheme());
    ASSERT_TRUE(camera(kOld)->SetEnumerationNodePropertyValue(QStringLiteral("AcquisitionMode"), 1));
    button(dialog, "FlatFiledCorrectDlg_AcquireDark")->click();
    // The loading dialog is up while the job runs.
    EXPECT_TRUE(CustomLoadingDialog::isLoading(0));
    EXPECT_EQ(
        CustomLoadingDialog::loadingDialog(0)->cTextLabel()->text(), QStringLiteral("Reading the image..."));
    ASSERT_TRUE(runUntil([&] { return !rows(dialog).isEmpty() && !m_boxes.isEmpty(); }, 10000));
    EXPECT_FALSE(CustomLoadingDialog::isLoading(0));
    EXPECT_EQ(m_boxes, QStringList { QStringLiteral("Please start acquisition.") });
    EXPECT_EQ(rows(dialog), QStringList { QStringLiteral("Acquiring FPNC image failed.") });
    EXPECT_EQ(readEnum(kOld, "AcquisitionMode"), 2u);
    ASSERT_EQ(dialog->stepLog().size(), 1);
    EXPECT_EQ(dialog->stepLog().at(0).status, Dlg::StatusFailed);
    EXPECT_EQ(dialog->stepLog().at(0).type, Dlg::FPNCAcquire);
}

TEST_F(FlatFieldTool, AcquiringWhileGrabbingWithoutAFrameSaysSo)
{
    Dlg* dialog = open(kNew, "VKGL0032");
    ASSERT_NE(dialog, nullptr);
    // Grabbing on a software trigger that never comes: no frame at all.
    ASSERT_TRUE(camera(kNew)->SetEnumerationNodePropertyValue(QStringLiteral("TriggerSource"), 1));
    ASSERT_TRUE(camera(kNew)->SetEnumerationNodePropertyValue(QStringLiteral("TriggerMode"), 1));
    runBatch(Worker::OPERATE_START_GRABBING, { kNew });
    ASSERT_TRUE(camera(kNew)->IsShotting());
    button(dialog, "FlatFiledCorrectDlg_AcquireDark")->click();
    ASSERT_TRUE(runUntil([&] { return !rows(dialog).isEmpty() && !m_boxes.isEmpty(); }, 10000));
    EXPECT_EQ(m_boxes, QStringList { QStringLiteral("No image data.") });
    EXPECT_EQ(rows(dialog), QStringList { QStringLiteral("Acquiring FPNC image failed.") });
    // The frame file of the failed job is gone too.
    EXPECT_TRUE(folderFiles().isEmpty()) << folderFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(FlatFieldTool, CalibrationsWriteOnlyWhatDiffersAndReacquireAfterFreshFrames)
{
    Dlg* dialog = open(kOld, "VKGL0031");
    ASSERT_NE(dialog, nullptr);
    grab(kOld);
    const struct {
        const char* what;
        unsigned selectorBefore;
        bool switchBefore;
        const char* button;
        const char* switchNode;
        int selectorWrites, boolWrites;
        QStringList newRows; // newest first
    } cases[] = {
        // The selector already on the entry: only the command runs; the
        // switch is turned off for the calibration and on again after it.
        { "FPN, selector on FPNC", 0, true, "FlatFiledCorrectDlg_FPNCorrect", "FPNCUserEnable", 0, 2,
            { "FPNC image acquired.", "FPN calibration completed." } },
        // A switch already off is not written before; it is turned on after.
        { "FPN, switch off", 0, false, "FlatFiledCorrectDlg_FPNCorrect", "FPNCUserEnable", 0, 1,
            { "FPNC image acquired.", "FPN calibration completed." } },
        { "PRNU, selector on FPNC", 0, true, "FlatFiledCorrectDlg_PRNUCorrect", "PRNUCUserEnable", 1, 2,
            { "PRNUC image acquired.", "PRNU calibration completed." } },
        { "PRNU, selector on PRNUC", 1, true, "FlatFiledCorrectDlg_PRNUCorrect", "PRNUCUserEnable", 0, 2,
            { "PRNUC image acquired.", "PRNU calibration completed." } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(camera(kOld)->SetEnumerationNodePropertyValue(
            QStringLiteral("ShadingSelector"), c.selectorBefore));
        ASSERT_TRUE(camera(kOld)->SetBooleanNodePropertyValue(QLatin1String(c.switchNode), c.switchBefore));
        const QStringList before = rows(dialog);
        VeskSim_ResetCallCounts();
        button(dialog, c.button)->click();
        ASSERT_TRUE(runUntil([&] { return rows(dialog).size() == before.size() + 2; }, 20000));
        // The job counts as finished only after it has posted its last row.
        EXPECT_TRUE(runUntil([&] { return !dialog->isAcquiring(); }, 5000));
        EXPECT_EQ(VeskSim_CallCount("VESK_CC_SetCommandValue"), 1u);
        EXPECT_EQ(VeskSim_CallCount("VESK_CC_SetEnumValue"), uint64_t(c.selectorWrites));
        EXPECT_EQ(VeskSim_CallCount("VESK_CC_SetBoolValue"), uint64_t(c.boolWrites));
        EXPECT_EQ(rows(dialog).mid(0, 2), c.newRows);
        EXPECT_TRUE(readBool(kOld, c.switchNode));
        EXPECT_TRUE(m_boxes.isEmpty());
        ASSERT_NE(dialog->pixelPlot()->grayCurve()->plot(), nullptr);
        EXPECT_EQ(dialog->pixelPlot()->grayCurve()->dataSize(), 1024u);
    }
    EXPECT_TRUE(folderFiles().isEmpty());
}

TEST_F(FlatFieldTool, CalibrationOutcomesAndFailuresLeaveOneRowEach)
{
    Dlg* dialog = open(kNew, "VKGL0032");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isNewScheme());
    grab(kNew);
    VeskFeatureTree* tree = m_panel->featureTree(kNew, false);
    const struct {
        const char* what;
        std::function<void()> act;
        QStringList newRows;
        uint64_t commands;
    } cases[] = {
        // The user runs the command in the tree: the outcome is logged, but
        // nothing is acquired, as the tool did not start it.
        { "command from the tree",
            [&] {
                tree->setFeatureValue(
                    tree->propertyItemByName(QStringLiteral("FPNCCorrection")), QString(), true);
            },
            { "FPN calibration completed." }, 1 },
        { "the camera refuses the command",
            [&] {
                VeskSim_InjectFault("VESK_CC_SetCommandValue", kFailure, VESKSIM_FAULT_ONCE, 1);
                button(dialog, "FlatFiledCorrectDlg_FPNCorrect")->click();
            },
            { "FPN calibration failed." }, 1 },
        // The switch cannot be read: the calibration does not start.
        { "the switch cannot be read",
            [&] {
                VeskSim_InjectFault("VESK_CC_GetBoolValue", kFailure, VESKSIM_FAULT_ALWAYS, 0);
                button(dialog, "FlatFiledCorrectDlg_PRNUCorrect")->click();
                VeskSim_ClearFaults();
            },
            { "PRNU calibration failed." }, 0 },
        // Calibrated, but the switch cannot be turned on again: no image.
        { "the switch cannot be turned on again",
            [&] {
                ASSERT_TRUE(camera(kNew)->SetBooleanNodePropertyValue(
                    QStringLiteral("UserFlatFieldCorrection"), false));
                VeskSim_InjectFault("VESK_CC_SetBoolValue", kFailure, VESKSIM_FAULT_ALWAYS, 0);
                button(dialog, "FlatFiledCorrectDlg_PRNUCorrect")->click();
                VeskSim_ClearFaults();
            },
            { "PRNU calibration completed." }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = rows(dialog).size();
        VeskSim_ResetCallCounts();
        c.act();
        spin(600);
        EXPECT_FALSE(dialog->isAcquiring());
        EXPECT_EQ(rows(dialog).size(), before + c.newRows.size());
        EXPECT_EQ(rows(dialog).mid(0, c.newRows.size()), c.newRows);
        EXPECT_EQ(VeskSim_CallCount("VESK_CC_SetCommandValue"), c.commands);
    }
}

TEST_F(FlatFieldTool, TwoToolsAcquiringAtOnceUseTwoFilesBothRemoved)
{
    Dlg* first = open(kOld, "VKGL0031");
    Dlg* second = open(kNew, "VKGL0032");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    grab(kOld);
    grab(kNew);
    // Both calibrations re-acquire after fresh frames, at least 3 s later:
    // meanwhile each job holds its own frame file.
    button(first, "FlatFiledCorrectDlg_FPNCorrect")->click();
    button(second, "FlatFiledCorrectDlg_FPNCorrect")->click();
    ASSERT_TRUE(first->isAcquiring());
    ASSERT_TRUE(second->isAcquiring());
    QStringList during;
    EXPECT_TRUE(runUntil(
        [&] {
            during = folderFiles();
            return during.size() == 2;
        },
        2000))
        << during.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(runUntil([&] { return rows(first).size() == 2 && rows(second).size() == 2; }, 20000));
    EXPECT_EQ(rows(first).at(0), QStringLiteral("FPNC image acquired."));
    EXPECT_EQ(rows(second).at(0), QStringLiteral("FPNC image acquired."));
    EXPECT_TRUE(folderFiles().isEmpty()) << folderFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(FlatFieldTool, TheWaitRunsOnTheMonotonicClockWithItsLimits)
{
    // Virtual time: every poll's 10 ms pass at once (with a fraction of a
    // real millisecond, so that the camera's frames keep coming at their own
    // pace).
    std::atomic<qint64> virtualMs { 0 };
    VeskFlatFieldHooks hooks = VeskFlatFieldHooks::get();
    hooks.clockMs = [&] { return virtualMs.load(); };
    hooks.sleepMs = [&](int ms) {
        virtualMs += ms;
        QThread::usleep(200);
    };
    VeskFlatFieldHooks::set(hooks);
    Dlg* dialog = open(kNew, "VKGL0032");
    ASSERT_NE(dialog, nullptr);
    grab(kNew);
    const struct {
        const char* what;
        bool stalled;
        qint64 earliestMs, latestMs;
    } cases[] = {
        // Fresh frames come within a few hundred virtual ms: the 3 s hold.
        { "frames keep coming", false, 3000, 6000 },
        // A camera that stopped delivering: 31 s with the same frame number.
        { "stalled camera", true, 31000, 31100 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stalled) {
            // Software trigger without triggers: the held frame stays.
            ASSERT_TRUE(camera(kNew)->SetEnumerationNodePropertyValue(QStringLiteral("TriggerSource"), 1));
            ASSERT_TRUE(camera(kNew)->SetEnumerationNodePropertyValue(QStringLiteral("TriggerMode"), 1));
            spin(300);
        }
        const int before = rows(dialog).size();
        // Set on the job's thread as it ends.
        std::atomic<qint64> endedAt { -1 };
        const QMetaObject::Connection watch = QObject::connect(
            dialog, &Dlg::SigNotifyAcquireImgEnd, dialog, [&] { endedAt = virtualMs.load(); },
            Qt::DirectConnection);
        virtualMs = 0;
        button(dialog, "FlatFiledCorrectDlg_FPNCorrect")->click();
        // The rows come from the dialog's own answer to the end, which the
        // job waits for before it calls the watch: both are awaited, or the
        // watch could be taken off before the job comes to it.
        ASSERT_TRUE(runUntil([&] { return rows(dialog).size() == before + 2 && endedAt.load() >= 0; }, 30000))
            << rows(dialog).join(QLatin1Char('|')).toStdString() << " at " << virtualMs.load();
        QObject::disconnect(watch);
        // The wait ends, and then the frame the task holds is taken.
        EXPECT_EQ(rows(dialog).at(0), QStringLiteral("FPNC image acquired."));
        EXPECT_GE(endedAt.load(), c.earliestMs);
        EXPECT_LE(endedAt.load(), c.latestMs);
    }
}

TEST_F(FlatFieldTool, DeletingTheTreeDuringAJobNeitherHangsNorReports)
{
    const struct {
        const char* what;
        long id;
        const char* serial;
        const char* button;
        int afterMs; // events run between the click and the deletion
    } cases[] = {
        // The job waits for fresh frames: the deletion ends the wait.
        { "waiting for fresh frames", kOld, "VKGL0031", "FlatFiledCorrectDlg_FPNCorrect", 300 },
        // The job reads and ends while the GUI thread gives it no turn: it
        // is blocked in its end signal when the deletion waits for it.
        { "ending without a turn of the GUI thread", kNew, "VKGL0032", "FlatFiledCorrectDlg_AcquireDark", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<Dlg> dialog = open(c.id, c.serial);
        ASSERT_FALSE(dialog.isNull());
        grab(c.id);
        auto* table = dialog->findChild<CustomTableWidget*>(QStringLiteral("FlatFiledCorrectDlg_StepLog"));
        int inserted = 0;
        QObject::connect(table->model(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
        button(dialog, c.button)->click();
        ASSERT_TRUE(dialog->isAcquiring());
        if (c.afterMs)
            spin(c.afterMs);
        else
            QThread::msleep(300);
        const int rowsBefore = inserted;
        QElapsedTimer timer;
        timer.start();
        m_panel->removeFeatureTree(c.id);
        EXPECT_LT(timer.elapsed(), 2000);
        EXPECT_TRUE(dialog.isNull());
        spin(200);
        EXPECT_EQ(inserted, rowsBefore);
        EXPECT_TRUE(m_boxes.isEmpty());
        EXPECT_FALSE(CustomLoadingDialog::isLoading(0));
    }
}

// ---- the window --------------------------------------------------------------------

TEST_F(FlatFieldTool, TheTitleBarGradientIsValidStyleSheetAndPainted)
{
    Dlg* dialog = open(kOld, "VKGL0031");
    ASSERT_NE(dialog, nullptr);
    static std::mutex s_mutex;
    static QStringList s_warnings;
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
              if (type == QtWarningMsg) {
                  std::lock_guard<std::mutex> lock(s_mutex);
                  s_warnings << m;
              }
          });
    QWidget probe;
    probe.setAttribute(Qt::WA_StyledBackground);
    probe.setStyleSheet(QStringLiteral("QWidget{background:%1;}").arg(Dlg::titleBarBackground()));
    probe.resize(200, 20);
    const QImage sheet = probe.grab().toImage();
    qInstallMessageHandler(previous);
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        EXPECT_TRUE(s_warnings.filter(QStringLiteral("parse")).isEmpty())
            << s_warnings.join('\n').toStdString();
    }
    // Painted from left to right between the two colours.
    const QColor left = sheet.pixelColor(1, sheet.height() / 2);
    const QColor right = sheet.pixelColor(sheet.width() - 2, sheet.height() / 2);
    EXPECT_NEAR(left.red(), 0x38, 3);
    EXPECT_NEAR(right.red(), 0x26, 3);
    // The title bar paints the same gradient from its skin value.
    const QBrush brush = dialog->cTitleBar()->cBackgroundColor(Custom::Normal, QRect(0, 0, 780, 38));
    ASSERT_NE(brush.gradient(), nullptr);
    const QGradientStops stops = brush.gradient()->stops();
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops.at(0).second, QColor(0x38, 0x38, 0x38));
    EXPECT_EQ(stops.at(1).second, QColor(0x26, 0x26, 0x26));
    EXPECT_EQ(dialog->cTitleBar()->height(), 38);
    EXPECT_EQ(dialog->size(), QSize(780, 552));
}

TEST_F(FlatFieldTool, TheStepButtonsFollowTheCalibrationsTheCameraOffers)
{
    Dlg* both = open(kOld, "VKGL0031");
    Dlg* prnuOnly = open(kPrnuOnly, "VKGL0033");
    Dlg* fresh = open(kNew, "VKGL0032");
    ASSERT_NE(both, nullptr);
    ASSERT_NE(prnuOnly, nullptr);
    ASSERT_NE(fresh, nullptr);
    const struct {
        const char* what;
        Dlg* dialog;
        std::function<void()> act;
        const char* enabled; // dark, FPN, bright, PRNU
    } cases[] = {
        { "PRNUC only: the PRNU steps at once", prnuOnly, [] {}, "0011" },
        { "both: PRNU waits for the FPN click", both, [] {}, "1100" },
        // Failed or not, the click opens the PRNU steps for good.
        { "both, after a failed FPN click", both,
            [&] {
                VeskSim_InjectFault("VESK_CC_SetCommandValue", kFailure, VESKSIM_FAULT_ONCE, 1);
                button(both, "FlatFiledCorrectDlg_FPNCorrect")->click();
            },
            "1111" },
        { "both, shown again", both,
            [&] {
                both->hide();
                both->show();
            },
            "1111" },
        { "the selector cannot be read", both,
            [&] {
                both->hide();
                VeskSim_InjectFault("VESK_CC_GetEnumValue", kFailure, VESKSIM_FAULT_ALWAYS, 0);
                both->show();
                VeskSim_ClearFaults();
            },
            "0000" },
        { "command scheme: by the commands the tree has", fresh, [] {}, "1100" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        spin(100);
        EXPECT_EQ(enabledButtons(c.dialog), QLatin1String(c.enabled));
    }
}

TEST_F(FlatFieldTool, TheDeviceNameTheManualAndTheRetranslatedLog)
{
    Dlg* dialog = open(kPrnuOnly, "VKGL0033");
    ASSERT_NE(dialog, nullptr);
    // No user name: the model name and the serial number.
    EXPECT_EQ(dialog->deviceName(), QStringLiteral("VK-GL4096P (VKGL0033)"));
    auto* label = dialog->findChild<CustomLabel*>(QStringLiteral("FlatFiledCorrectDlg_DeviceName"));
    EXPECT_EQ(label->text(), dialog->deviceName());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // Once set, a new user name does not change it.
    long id = kPrnuOnly;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FEATURE_VALUE_CHANGED, &id);
    EXPECT_EQ(dialog->deviceName(), QStringLiteral("VK-GL4096P (VKGL0033)"));

    const QString language = VeskInterface::language();
    for (const char* lang : { "ENG", "CH" }) {
        SCOPED_TRACE(lang);
        VeskInterface::setLanguage(QLatin1String(lang));
        m_urls.clear();
        auto* manual = dialog->findChild<QAction*>(QStringLiteral("FlatFiledCorrectDlg_UserManual"));
        ASSERT_NE(manual, nullptr);
        manual->trigger();
        const QString name = QStringLiteral("User_Manual_FlatFiledCorrectTool_")
            + (QLatin1String(lang) == QLatin1String("ENG") ? "English" : "Chinese");
        const QString expected = QCoreApplication::applicationDirPath()
            + (VeskInterface::isNeutralVision() ? QStringLiteral("/doc/%1.pdf")
                                                : QStringLiteral("/doc/%1/index.html"))
                  .arg(name);
        ASSERT_EQ(m_urls.size(), 1);
        EXPECT_EQ(m_urls.at(0), QUrl::fromLocalFile(expected));
    }
    VeskInterface::setLanguage(language);

    // Two failures in a row, then a language change: the same rows, newest first.
    ASSERT_TRUE(camera(kPrnuOnly)->SetEnumerationNodePropertyValue(QStringLiteral("AcquisitionMode"), 2));
    for (const char* name : { "FlatFiledCorrectDlg_AcquireBright", "FlatFiledCorrectDlg_PRNUCorrect" }) {
        VeskSim_InjectFault("VESK_CC_SetCommandValue", kFailure, VESKSIM_FAULT_ONCE, 1);
        const int before = rows(dialog).size();
        button(dialog, name)->click();
        ASSERT_TRUE(runUntil([&] { return rows(dialog).size() == before + 1; }, 10000));
    }
    const QStringList before = rows(dialog);
    EXPECT_EQ(before,
        (QStringList {
            QStringLiteral("PRNU calibration failed."), QStringLiteral("Acquiring PRNUC image failed.") }));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(dialog, &change);
    EXPECT_EQ(rows(dialog), before);
}
