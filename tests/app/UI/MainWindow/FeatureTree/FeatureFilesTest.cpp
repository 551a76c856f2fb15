// Feature files as the user saves and loads them from a virtual camera's
// tree: the save and open dialogs, the job on the import/export worker, the
// reactions to its end (hint, message boxes, message log, refresh), the
// suggested file names, a busy worker, a cancelled dialog, a page deleted
// while its dialog is open, and a job stopped with the tree.

#include "FeatureFilesTestSupport.h"
#include "FeatureTreeFixture.h"

#include <COMMONINTERFACE.h>
#include <CTreeFloatItemValue.h>
#include <CTreeItemValue.h>
#include <QCameraTask.h>
#include <QFunction.h>

#include <basekit/VeskFunction.h>

#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <VeskCameraSim.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

// Saves and loads feature files through the real dialogs and checks what the user is then told. A
// dialog blocks its caller, so its answer is prepared first, as a timer, and the tree is called
// afterwards. The job itself runs on the tree's import/export thread, and the helpers wait for the
// hint or message box that marks its end. The fixture records boxes and log lines instead of
// showing them. Faults and delays set in the simulated SDK produce the failures and the long jobs.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // ThreadSanitizer rules, one to a line: races with a frame in these camera and GLib libraries
    // are left out of its report.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeatureTreeTest;
using namespace FeatureFilesTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

constexpr long kMono = 71; // VKGM0001
constexpr long kInterface = 79;
// The camera with a slash in its serial number, which is loaded by the one test that needs it.
constexpr long kSlash = 73;

// What the save and open dialogs showed.
struct DialogSeen {
    // Stays false when no dialog came up, and the test of the busy worker relies on that.
    bool shown = false;
    QString title;
    QString file; // the file name it started with
    QStringList filters;
    QString suffix;
};

// Answers the next file dialog: records it, then chooses path (or cancels
// for an empty path). The name goes into the dialog's name field as a user
// types it (a selection made while the field has the focus is not shown
// there); only that dialog is answered, so that a later one is left alone.
std::shared_ptr<DialogSeen> chooseFile(const QString& path, std::function<void()> onShown = {})
{
    // Shared between the caller and the timer, because the timer may still run after this function
    // has returned.
    auto seen = std::make_shared<DialogSeen>();
    // The dialog can be deleted between two ticks, and the QPointer then turns null instead of
    // dangling.
    auto target = std::make_shared<QPointer<QFileDialog>>();
    auto* timer = new QTimer(qApp);
    timer->setObjectName(QString::fromLatin1(kAnswerTimer));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const auto stop = [timer] {
        timer->stop();
        // Called from the timer's own slot, where deleting the timer at once would destroy the
        // sender in the middle of its signal.
        timer->deleteLater();
    };
    QObject::connect(timer, &QTimer::timeout, [=] {
        // The dialog was seen and has since closed or been deleted, so the timer ends here and
        // leaves the next dialog alone.
        if (seen->shown && (!*target || !(*target)->isVisible())) {
            stop();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!seen->shown) {
            if (!dialog) {
                // Gives up after ten seconds without a dialog, as when the tree refuses to open
                // one; the record then still says that none was shown.
                if (clock->elapsed() > 10000)
                    stop();
                return;
            }
            *target = dialog;
            seen->shown = true;
            seen->title = dialog->windowTitle();
            const QStringList selected = dialog->selectedFiles();
            seen->file = selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName();
            seen->filters = dialog->nameFilters();
            seen->suffix = dialog->defaultSuffix();
            // Runs once, with the dialog open, and may go as far as deleting the page that the
            // dialog belongs to.
            if (onShown)
                onShown();
        }
        // Also leaves when onShown has just deleted the dialog: the QPointer is null by then while
        // the plain pointer is not, so the two differ and the dialog is not touched again.
        if (dialog != target->data())
            return; // under a box of its own
        if (path.isEmpty()) {
            dialog->reject();
            stop();
            return;
        }
        // Qt's own file dialog gives its name field this object name. A dialog without such a
        // field gets the path through selectFile().
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        else
            dialog->selectFile(path);
        // accept() is protected in QFileDialog, so it is called by name. The timer keeps running:
        // if the dialog stays open the answer is tried again 50 ms later, and once it has closed
        // the check at the top ends the timer.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    timer->start(50);
    return seen;
}

// A message box as the tree asked for it, recorded by the runner that SetUp() installs.
struct Box {
    QString content;
    QString heading;
    int icon = -1;
};

// A line sent to the message log. For a camera's tree the source is its serial number.
struct LogLine {
    int level;
    QString source;
    QString text;
};

// Gives each test a folder named after it and records the boxes and log lines that the tree
// produces. The helpers pair an answer for the dialog with the call that opens it and then wait
// for the job's end.
class FeatureFiles : public FeatureTreeWiring {
protected:
    void SetUp() override
    {
        FeatureTreeWiring::SetUp();
        m_folder = VeskInterface::userDataPath() + QStringLiteral("/files-")
            + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by a run that broke off could make a check for an existing file pass, so the
        // folder starts empty.
        QDir(m_folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_folder));
        // The runner takes the place of the real box and returns at once, so the end of a job does
        // not block on a box nobody would close.
        QFunction::setMessageBoxRunner(
            [this](QWidget*, const QString& content, const QString& heading, const QString&, int icon) {
                m_boxes.push_back({ content, heading, icon });
                return 1;
            });
        // With m_context as the receiver the connection ends with the fixture; without it, it
        // would last as long as the QFunction object.
        QObject::connect(QFunction::Instance(), &QFunction::SigShowMessage, &m_context,
            [this](int level, const QString& source, const QString& text) {
                m_log.push_back({ level, source, text });
            });
        setClientWay(0);
    }
    void TearDown() override
    {
        // Answers that are still waiting go first, so that none of them acts on a dialog while the
        // trees are taken down.
        dropPendingAnswers();
        FeatureTreeWiring::TearDown();
        // The setting is kept in a file and would reach the next test if it were not put back.
        setClientWay(0);
        QDir(m_folder).removeRecursively();
    }
    static void setClientWay(int way)
    {
        QSettings settings(
            VeskInterface::programDataPath() + QStringLiteral("/LocalConfig.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("General/FeatureClientWay"), way);
        // Writes the value to the file at once, so that another QSettings object reading it finds
        // the new one.
        settings.sync();
    }
    // The mono camera's tree, read; the message log from here on.
    VeskFeatureTree* mono()
    {
        VeskFeatureTree* tree = connect(kMono, LUMO_INTERFACE_GIGE, "VKGM0001");
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one. The caller checks the pointer again.
        EXPECT_NE(tree, nullptr);
        if (tree) {
            EXPECT_TRUE(waitFirstRead(tree));
            EXPECT_TRUE(waitIdle(tree));
        }
        // Messages from connecting may still be queued. They are delivered here and then dropped,
        // so a test can count its log lines from zero.
        QCoreApplication::processEvents();
        m_log.clear();
        return tree;
    }
    static float gain(long id)
    {
        // Reads from the camera and not from the tree's row, so that a test can check the two
        // apart.
        _VESKCC_FLOATVALUE_T v {};
        camera(id)->GetFloatNodePropertyValue(QStringLiteral("Gain"), &v, nullptr, false);
        return v.fCurValue;
    }
    static QString userId(long id)
    {
        QString text;
        camera(id)->GetStringRegNodePropertyValue(
            QStringLiteral("DeviceUserID"), text, nullptr, nullptr, false);
        return text;
    }
    // Saves through the dialog, choosing path; waits for the job's end.
    bool saveThroughDialog(
        VeskFeatureTree* tree, const QString& path, DialogSeen* seen, QString* hint = nullptr)
    {
        const std::shared_ptr<DialogSeen> answered = chooseFile(path);
        // Shared with the answer, which may still be pending if the wait below runs out.
        auto hinted = std::make_shared<QString>();
        // The hint appears when a save has succeeded. Its title and folder are joined by a bar
        // into one string, which is also the sign that it was seen.
        answerModal("CustomSaveDoneHintDlg", [hinted](QWidget* w) {
            auto* dialog = static_cast<CustomSaveDoneHintDlg*>(w);
            *hinted = dialog->windowTitle() + QLatin1Char('|') + dialog->cFolderPath();
            dialog->reject();
        });
        const size_t boxes = m_boxes.size();
        tree->SaveCamFeatures(false, QString());
        // Either end stops the wait: the hint after a success, or a new message box after a
        // failure. Boxes recorded earlier are not counted.
        const bool ended = runUntil([&] { return !hinted->isEmpty() || m_boxes.size() > boxes; }, 15000);
        *seen = *answered;
        if (hint)
            *hint = *hinted;
        return ended;
    }
    bool loadThroughDialog(VeskFeatureTree* tree, const QString& path, DialogSeen* seen)
    {
        const std::shared_ptr<DialogSeen> answered = chooseFile(path);
        const size_t boxes = m_boxes.size();
        tree->LoadCamFeatures(false, QString());
        // A load ends with a message box whether it succeeds or fails, so a new box is all there
        // is to wait for.
        const bool ended = runUntil([&] { return m_boxes.size() > boxes; }, 15000);
        *seen = *answered;
        return ended;
    }

    QString m_folder;
    QObject m_context;
    std::vector<Box> m_boxes;
    std::vector<LogLine> m_log;
};

} // namespace

TEST_F(FeatureFiles, SavedFeaturesComeBackWhenTheFileIsLoaded)
{
    VeskFeatureTree* tree = mono();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(camera(kMono)->SetFloatNodePropertyValue(QStringLiteral("Gain"), 3.5f));
    // The user ID is kept as well, so that the round trip covers a text feature besides the
    // number.
    const QString saved = userId(kMono);

    // Chosen without the suffix: the dialog's default suffix is added.
    DialogSeen save;
    QString hint;
    ASSERT_TRUE(saveThroughDialog(tree, m_folder + QStringLiteral("/mono"), &save, &hint));
    EXPECT_EQ(save.title, QStringLiteral("Save Features"));
    EXPECT_EQ(save.file, QStringLiteral("VK-GM2448_VKGM0001.ubx"));
    EXPECT_EQ(save.filters, QStringList { "Feature Stream(*.ubx)" });
    const QString file = m_folder + QStringLiteral("/mono.ubx");
    EXPECT_EQ(tree->lastFeatureFile(), file);
    EXPECT_EQ(hint, QStringLiteral("Save features succeed.|") + QDir::toNativeSeparators(m_folder));
    // A successful save is told by the hint alone, without a message box.
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(tree->imExThread()->threadType(), VeskFeatureImExThread::ExportFile);
    const QByteArray text = readBytes(file);
    // The file is text with lines of the form Name=value. The model has a line too, and a load
    // compares it with the camera.
    EXPECT_TRUE(text.contains("Model=VK-GM2448\n")) << text.constData();
    EXPECT_TRUE(text.contains("Gain=3.5\n")) << text.constData();
    EXPECT_FALSE(CustomLoadingDialog::isLoading(1));

    // Both values are moved away from the saved ones, the gain from 3.5 to 11 and the user ID to
    // Other, so that just the load can bring them back.
    ASSERT_TRUE(camera(kMono)->SetFloatNodePropertyValue(QStringLiteral("Gain"), 11.0f));
    ASSERT_TRUE(camera(kMono)->SetStringRegNodePropertyValue(
        QStringLiteral("DeviceUserID"), QStringLiteral("Other")));
    ASSERT_TRUE(waitIdle(tree));

    DialogSeen load;
    ASSERT_TRUE(loadThroughDialog(tree, file, &load));
    EXPECT_EQ(load.title, QStringLiteral("Load Features"));
    EXPECT_EQ(load.filters, QStringList { "Feature Stream(*.ubx)" });
    EXPECT_EQ(tree->imExThread()->threadType(), VeskFeatureImExThread::ImportFile);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].content, QStringLiteral("Loading features completed."));
    EXPECT_EQ(m_boxes[0].icon, int(CustomMessageBox::Success));
    // The log was emptied before the save, so a single line here also shows that the successful
    // save wrote none.
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].level, int(MESSAGE_LOG_INFORMATION));
    EXPECT_EQ(m_log[0].source, QStringLiteral("VKGM0001"));
    EXPECT_EQ(m_log[0].text, QStringLiteral("Loading features completed."));
    EXPECT_FLOAT_EQ(gain(kMono), 3.5f);
    EXPECT_EQ(userId(kMono), saved);
    // The refresh after the load brings the rows up to date.
    auto* item
        = dynamic_cast<CTreeFloatItemValue*>(tree->propertyItemByName(QStringLiteral("Gain"))->value());
    ASSERT_NE(item, nullptr);
    // The refresh goes on after the message box has come, so the row is polled, and locked for
    // each look.
    EXPECT_TRUE(runUntil([&] {
        VeskItemDataLocker lock(tree->propertyItemByName(QStringLiteral("Gain")));
        return qFuzzyCompare(item->m_fValue, 3.5f);
    }));
}

TEST_F(FeatureFiles, TheSuggestedNameKeepsEveryDeviceTextInsideTheFolder)
{
    struct Case {
        const char* model;
        const char* serial;
        const char* extension;
        const char* name;
    };
    // Each "..", slash, backslash and control character becomes one underscore, and a lone dot
    // stays. "../../etc" has two pairs of dots and two slashes and so begins with four
    // underscores, while "VK...GM" becomes "VK_.GM". An empty serial number takes its separating
    // underscore with it.
    const Case cases[] = {
        { "VK-GM2448", "VKGM0001", "ubx", "VK-GM2448_VKGM0001.ubx" },
        { "VK-GM2448", "", "ubx", "VK-GM2448.ubx" },
        { "Grabber", "", "ubg", "Grabber.ubg" },
        { "VK-GM2448", "VK/0009", "ubx", "VK-GM2448_VK_0009.ubx" },
        { "VK\\GM", "..", "ubx", "VK_GM__.ubx" },
        { "../../etc", "a\nb\tc", "ubx", "____etc_a_b_c.ubx" },
        { "VK...GM", "S\x7f", "ubx", "VK_.GM_S_.ubx" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VeskFeatureTree::suggestedFeatureFileName(QString::fromLatin1(c.model),
                      QString::fromLatin1(c.serial), QString::fromLatin1(c.extension)),
            QString::fromLatin1(c.name));
    }

    // Through the dialogs of a camera whose serial number holds a "/" and
    // of a GenTL interface, which has none.
    ASSERT_TRUE(loadCustomCameras(m_folder + QStringLiteral("/sim"), { { "VK/0009", "Slash" } }));
    VeskFeatureTree* slash = connect(kSlash, LUMO_INTERFACE_GIGE, "VK/0009");
    ASSERT_NE(slash, nullptr);
    // An empty path cancels the dialog, which is enough to learn the suggested name without
    // starting a job.
    const auto seen = chooseFile(QString());
    slash->SaveCamFeatures(false, QString());
    // SaveCamFeatures() returns after its dialog has closed, so the record is complete without a
    // further wait.
    EXPECT_EQ(seen->file, QStringLiteral("VK-GM2448_VK_0009.ubx"));

    CameraTaskFixture::resetSdk();
    VeskFeatureTree* grabber = openInterface(kInterface);
    ASSERT_NE(grabber, nullptr);
    const auto port = chooseFile(QString());
    grabber->SaveCamFeatures(false, QString());
    // An interface has no serial number to add, keeps the spaces of its name and uses an extension
    // of its own.
    EXPECT_EQ(port->file, QStringLiteral("Vesk CXP-4 Grabber Port 0.ubg"));
    EXPECT_EQ(port->filters, QStringList { "Feature Stream(*.ubg)" });
    const auto open = chooseFile(QString());
    grabber->LoadCamFeatures(false, QString());
    EXPECT_EQ(open->filters, QStringList { "Feature Stream(*.ubg)" });
}

TEST_F(FeatureFiles, FailedJobsTellTheUserWithTheirCode)
{
    VeskFeatureTree* tree = mono();
    ASSERT_NE(tree, nullptr);

    // The SDK refuses the save.
    const int refused = int(0x80000001u);
    VeskSim_InjectFault("VESK_CC_FeatureSave", refused, VESKSIM_FAULT_ONCE, 1);
    // The fault strikes once. This direct save uses it up and yields the code that the camera
    // object makes of the SDK's error; the fault is then set again for the save through the
    // dialog.
    const unsigned expected = camera(kMono)->SaveFeatures(m_folder + QStringLiteral("/probe.ubx"));
    ASSERT_NE(expected, 0u);
    VeskSim_InjectFault("VESK_CC_FeatureSave", refused, VESKSIM_FAULT_ONCE, 1);
    DialogSeen save;
    ASSERT_TRUE(saveThroughDialog(tree, m_folder + QStringLiteral("/refused.ubx"), &save));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].heading, QStringLiteral("Failed to save features."));
    EXPECT_EQ(m_boxes[0].content, QStringLiteral("Error Code: 0x") + QString::number(expected, 16));
    EXPECT_EQ(m_boxes[0].icon, int(CustomMessageBox::Error));
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].level, int(MESSAGE_LOG_CRITICAL));
    EXPECT_EQ(m_log[0].text, QStringLiteral("Failed to save features."));

    // A save still running when the tree goes: stopped, and reported so.
    VeskSim_SetLatency("VESK_CC_FeatureSave", 400);
    chooseFile(m_folder + QStringLiteral("/stopped.ubx"));
    tree->SaveCamFeatures(false, QString());
    // The delay of 400 ms keeps the save running at this point, so that the tree can be taken away
    // in the middle of it.
    ASSERT_TRUE(tree->imExThread()->isRunning());
    EXPECT_TRUE(CustomLoadingDialog::isLoading(1));
    // Has to stop the thread, close the loading dialog and report the failure before it returns,
    // since the checks follow without a wait.
    tree->readyForDelete();
    EXPECT_FALSE(tree->imExThread()->isRunning());
    EXPECT_FALSE(CustomLoadingDialog::isLoading(1));
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[1].heading, QStringLiteral("Failed to save features."));
    EXPECT_EQ(m_boxes[1].content, QStringLiteral("Error Code: 0x90006100"));
    // Gives an end that the thread had already queued the time to arrive; it would show up as a
    // third box.
    spin(100);
    EXPECT_EQ(m_boxes.size(), 2u); // the job's own end does not come as well
    // The delay holds for the whole simulated SDK and would slow down later saves if it stayed.
    VeskSim_SetLatency("VESK_CC_FeatureSave", 0);

    // A load that fails twice.
    VeskFeatureTree* again = nullptr;
    // A tree made ready for deletion is not used again. A new page for the same camera takes its
    // place and is told by hand that the camera is open.
    m_panel->removeFeatureTree(kMono);
    again = static_cast<VeskFeatureTree*>(m_panel->featureTree(kMono, false));
    again->OnCameraOpen(0);
    ASSERT_TRUE(waitFirstRead(again));
    QFile bad(m_folder + QStringLiteral("/bad.ubx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The lines are well formed, but the model is not this camera's, which is enough for the load
    // to fail.
    bad.write("Model=VK-OTHER\nGain=2\n");
    bad.close();
    DialogSeen load;
    ASSERT_TRUE(loadThroughDialog(again, bad.fileName(), &load));
    ASSERT_EQ(m_boxes.size(), 3u);
    EXPECT_EQ(m_boxes[2].heading, QStringLiteral("Failed to load features."));
    EXPECT_EQ(m_boxes[2].content, QStringLiteral("Error Code: 0x90006108")); // another model's
    EXPECT_EQ(m_log.back().text, QStringLiteral("Failed to load features."));
    EXPECT_EQ(m_log.back().level, int(MESSAGE_LOG_CRITICAL));
}

// Files that are not what they claim: refused by the camera, reported as a
// failure with its code, and the tree shows what the camera then holds.
TEST_F(FeatureFiles, ARefusedFileIsReportedAsAFailureAndTheTreeShowsWhatTheCameraHolds)
{
    VeskFeatureTree* tree = mono();
    ASSERT_NE(tree, nullptr);
    const QString saved = m_folder + QStringLiteral("/saved.ubx");
    ASSERT_EQ(camera(kMono)->SaveFeatures(saved), 0u);
    const QByteArray whole = readBytes(saved);
    // The newline ties the match to the start of a line. The searched text is 8 bytes long, so
    // keeping height + 9 bytes leaves the first digit of the value and cuts off the rest.
    const int height = whole.indexOf("\nHeight=");
    ASSERT_GT(height, 0);
    QByteArray noise(600, '\0');
    // A fixed seed gives the same bytes in each run, so a failure can be repeated. The bytes come
    // from bit 16 upwards, because the low bits of such a generator repeat after a short while.
    quint32 seed = 100;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    // A file that cannot be read as a feature file and one that is readable but holds values out
    // of range are told apart by their codes.
    const struct {
        const char* what;
        QByteArray bytes;
        unsigned code;
    } cases[] = {
        { "random bytes", noise, 0x90006104u },
        { "cut inside the line Height=4...", whole.left(height + 9), 0x90006104u },
        { "a gain and an exposure out of range", "Model=VK-GM2448\nGain=99999\nExposureTime=-5\n",
            0x90006202u },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The values are set anew for each case, so that a change left by one file cannot hide in
        // the next.
        ASSERT_TRUE(camera(kMono)->SetFloatNodePropertyValue(QStringLiteral("Gain"), 6.0f));
        ASSERT_TRUE(camera(kMono)->SetFloatNodePropertyValue(QStringLiteral("ExposureTime"), 7000.0f));
        ASSERT_TRUE(camera(kMono)->SetIntegerNodePropertyValue(QStringLiteral("Height"), 1000));
        ASSERT_TRUE(waitIdle(tree));
        const QString path = m_folder + QStringLiteral("/refused.ubx");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        // Emptied for each case, so that the counts of one below belong to this load.
        m_boxes.clear();
        m_log.clear();

        DialogSeen load;
        ASSERT_TRUE(loadThroughDialog(tree, path, &load));
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].heading, QStringLiteral("Failed to load features."));
        EXPECT_EQ(m_boxes[0].content, QStringLiteral("Error Code: 0x") + QString::number(c.code, 16));
        EXPECT_EQ(m_boxes[0].icon, int(CustomMessageBox::Error));
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_EQ(m_log[0].level, int(MESSAGE_LOG_CRITICAL));
        EXPECT_EQ(m_log[0].text, QStringLiteral("Failed to load features."));

        // The camera kept its values, and the refresh shows them.
        EXPECT_FLOAT_EQ(gain(kMono), 6.0f);
        _VESKCC_FLOATVALUE_T exposure {};
        ASSERT_TRUE(camera(kMono)->GetFloatNodePropertyValue(QStringLiteral("ExposureTime"), &exposure));
        EXPECT_FLOAT_EQ(exposure.fCurValue, 7000.0f);
        _VESKCC_INTVALUE_EX_T rows {};
        ASSERT_TRUE(camera(kMono)->GetIntegerNodePropertyValue(QStringLiteral("Height"), &rows));
        // Had the cut line been applied, the height would be the single digit left in the file and
        // not 1000.
        EXPECT_EQ(rows.nCurValue, 1000);
        VeskPropertyTreeItem* gainRow = tree->propertyItemByName(QStringLiteral("Gain"));
        auto* shown = dynamic_cast<CTreeFloatItemValue*>(gainRow->value());
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(runUntil([&] {
            VeskItemDataLocker lock(gainRow);
            return qFuzzyCompare(shown->m_fValue, 6.0f);
        }));
    }
}

TEST_F(FeatureFiles, ASecondWayOfHandlingFeatureFilesInTheSettingsStillSavesAndLoads)
{
    VeskFeatureTree* tree = mono();
    ASSERT_NE(tree, nullptr);
    setClientWay(1);
    ASSERT_TRUE(camera(kMono)->SetFloatNodePropertyValue(QStringLiteral("Gain"), 5.0f));
    DialogSeen save;
    ASSERT_TRUE(saveThroughDialog(tree, m_folder + QStringLiteral("/way.ubx"), &save));
    // The setting does not change the kind of job: the thread still runs the plain export, and the
    // plain import further down.
    EXPECT_EQ(tree->imExThread()->threadType(), VeskFeatureImExThread::ExportFile);
    EXPECT_TRUE(QFile::exists(m_folder + QStringLiteral("/way.ubx")));
    // The gain goes from 5 to 9 before the load, so the 5 read at the end must come from the file.
    ASSERT_TRUE(camera(kMono)->SetFloatNodePropertyValue(QStringLiteral("Gain"), 9.0f));
    DialogSeen load;
    ASSERT_TRUE(loadThroughDialog(tree, m_folder + QStringLiteral("/way.ubx"), &load));
    EXPECT_EQ(tree->imExThread()->threadType(), VeskFeatureImExThread::ImportFile);
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_EQ(m_boxes.back().content, QStringLiteral("Loading features completed."));
    EXPECT_FLOAT_EQ(gain(kMono), 5.0f);
    EXPECT_FALSE(CustomLoadingDialog::isLoading(1));
}

TEST_F(FeatureFiles, ABusyWorkerRefusesTheUserAndMakesAProjectWait)
{
    VeskFeatureTree* tree = mono();
    ASSERT_NE(tree, nullptr);
    QSignalSpy exports(tree, &VeskFeatureTree::SigEndExportFeature);
    // Keeps the first job running for 300 ms while the calls below find the thread busy.
    VeskSim_SetLatency("VESK_CC_FeatureSave", 300);
    const QString project = m_folder + QStringLiteral("/project.mcfg");
    // A project save is given its path and opens no dialog, so the job is running when the call
    // returns.
    tree->SaveCamFeatures(true, project);
    ASSERT_TRUE(tree->imExThread()->isRunning());

    // Interactively: the message, and no dialog.
    const auto seen = chooseFile(QString());
    tree->LoadCamFeatures(false, QString());
    tree->SaveCamFeatures(false, QString());
    // This message does not go through the recording runner. It is a box that the tree's writer
    // keeps and shows without blocking, so its labels are read directly.
    CustomMessageBox* box = tree->writer().messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    QStringList texts;
    for (QLabel* label : box->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Thread is running."))) << texts.join('|').toStdString();
    box->hide();
    // Lets the answer timer tick, so that a dialog, had one been opened, would have been recorded.
    spin(50);
    EXPECT_FALSE(seen->shown);

    // A second project job waits for the first, whose end comes first.
    tree->SaveCamFeatures(true, project);
    ASSERT_TRUE(runUntil([&] { return exports.count() == 2; }));
    // The signal carries the success first and then the id of the camera.
    EXPECT_TRUE(exports.at(0).at(0).toBool());
    EXPECT_TRUE(exports.at(1).at(0).toBool());
    EXPECT_EQ(exports.at(1).at(1).value<long>(), kMono);
    EXPECT_EQ(readProject(project).size(), 2);
    // A short wait in which an end reported twice would turn up.
    spin(50);
    EXPECT_EQ(exports.count(), 2);
    VeskSim_SetLatency("VESK_CC_FeatureSave", 0);
}

TEST_F(FeatureFiles, ACancelledDialogOrAPageGoneMeanwhileStartsNoJob)
{
    VeskFeatureTree* tree = mono();
    ASSERT_NE(tree, nullptr);
    // Counted before the first attempt and compared at the end, so one check covers the two
    // cancelled dialogs and the removed page.
    const uint64_t saves = VeskSim_CallCount("VESK_CC_FeatureSave");
    const auto save = chooseFile(QString());
    tree->SaveCamFeatures(false, QString());
    EXPECT_TRUE(save->shown);
    const auto load = chooseFile(QString());
    tree->LoadCamFeatures(false, QString());
    EXPECT_TRUE(load->shown);
    EXPECT_FALSE(tree->imExThread()->isRunning());
    EXPECT_FALSE(CustomLoadingDialog::isLoading(1));
    EXPECT_TRUE(tree->lastFeatureFile().isEmpty());

    // The page is removed while the user chooses a file.
    const QString path = m_folder + QStringLiteral("/gone.ubx");
    chooseFile(path, [this] { m_panel->removeFeatureTree(kMono); });
    // The page is removed from the timer while this call is still waiting for its dialog. When the
    // dialog returns, the call has to notice that its tree is gone and leave without starting the
    // job.
    tree->SaveCamFeatures(false, QString());
    spin(100);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_FeatureSave"), saves);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(FeatureFiles, ImportErrorTextsOfTheSecondWay)
{
    // Six codes in a row have a text. The next one after them and zero give an empty string.
    const std::pair<unsigned, const char*> cases[] = {
        { 0xE0000000u, "no device." },
        { 0xE0000001u, "file error." },
        { 0xE0000002u, "xml error." },
        { 0xE0000003u, "The file version is different with application." },
        { 0xE0000004u, "incompatible." },
        { 0xE0000005u, "param error." },
        { 0xE0000006u, "" },
        { 0u, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(importErrorCode2String(int(c.first)), QString::fromLatin1(c.second)) << c.second;

    // The end of such a load, were a job of that way stopped.
    VeskFeatureTree* tree = mono();
    ASSERT_NE(tree, nullptr);
    QSignalSpy imports(tree, &VeskFeatureTree::SigEndImportFeature);
    tree->OnEndFeatureImExThread(VeskFeatureImExThread::ClientImportFile, false, int(0xE0000001u));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].content, QStringLiteral("Failed to load features,file error."));
    tree->OnEndFeatureImExThread(VeskFeatureImExThread::ClientImportProject, false, int(0xE0000002u));
    // The end of a file load goes to the user as a box and the end of a project load goes out as a
    // signal. After one of each there is one signal and still one box.
    ASSERT_EQ(imports.count(), 1);
    EXPECT_FALSE(imports.at(0).at(0).toBool());
    EXPECT_EQ(m_boxes.size(), 1u);
}

TEST(FeatureFilesCatalogue, TheFavouritesAndFeatureFileTextsAreInIt)
{
    QTranslator translator;
    // Loaded from the build's output folder and asked directly, without being installed in an
    // application.
    ASSERT_TRUE(translator.load(
        QStringLiteral("FeatureTree_zh_CN.qm"), QStringLiteral(TARVO_OUTPUT_DIR "/Translation")));
    const std::pair<const char*, const char*> cases[] = {
        { "Add to Favorites", "添加到收藏夹" },
        { "Save Features", "保存属性" },
        { "Failed to save features.", "保存属性失败。" },
        { "Thread is running.", "线程正在运行。" },
        { "file error.", "文件错误。" },
    };
    // translate() returns an empty string for a text the catalogue lacks, so a missing entry fails
    // here, where a window would quietly show the English. The context has to be the class name
    // under which the texts are stored.
    for (const auto& c : cases)
        EXPECT_EQ(translator.translate("VeskFeatureTree", c.first), QString::fromUtf8(c.second)) << c.first;
}
