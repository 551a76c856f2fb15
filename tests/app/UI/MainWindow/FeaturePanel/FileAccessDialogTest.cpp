// "File Access" over the colour camera (VKGC0002) and its file store in the
// virtual SDK: the list of device files by their display texts, exports and
// imports through the file worker with the text form beside the .ubq, the
// progress window and bar, refused names and paths, SDK failures and the
// removal of a camera's tree during a transfer.

#include "DialogsFixture.h"

#include <VeskFileAccessDialog.h>
#include <VeskFileAccessProgress.h>
#include <VeskProgressDialog.h>

#include <VeskCameraSim.h>

#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Moves files between a simulated camera's store and a test folder through the dialog's own button
// handler, then compares bytes, message boxes and progress texts. Most checks are FileCase entries
// run by one parameterised test, which loads the devices, empties the store, connects the colour
// camera and opens the dialog. The fixture replaces the file chooser: a case puts a path into
// m_answer before a click and finds what was asked in m_asked and m_proposed. A click keeps events
// running until the transfer ends or the dialog is closed, so whatever must be seen in between is
// sampled by timers. The progress window and bar are also tested alone at the end.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // A program can hold only one definition of this hook, so this test and any other that defines
    // it have to be linked as separate programs.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

// FileCase names the fixture in its function type, while the fixture derives from a gtest
// interface over FileCase. The forward declaration breaks that circle.
class FileAccess;

// One row of the parameterised test. The name becomes part of the gtest name, so it must be unique
// and made of letters, digits and underscores.
struct FileCase {
    const char* name;
    // A failed ASSERT inside leaves only this function. The test does nothing after calling it, so
    // the case still ends there.
    std::function<void(FileAccess& t, VeskFileAccessDialog& dialog, BoxAnswerer& boxes)> run;
};

// A second camera on the same model whose serial holds a separator.
const char* const kSlashDevice
    = "[Device.VK/GC0022]\nTransport=GigE\nCategory=0\nModel=VK-GC1920\n"
      "Manufacturer=Vesk\nUserName=Slash\nMAC=00:1c:2d:10:00:22\nIP=192.168.10.22\n"
      "Mask=255.255.255.0\nGateway=192.168.10.1\nHostIP=192.168.10.2\n"
      "XML=@SIM@/models/gige_colour.xml\nWidth=640\nHeight=480\nPixelFormat=Mono8\n"
      "FrameRate=30\n";

// The members are public because the cases are free lambdas that reach the fixture through a
// reference.
class FileAccess : public DialogWiring, public ::testing::WithParamInterface<FileCase> {
public:
    void SetUp() override
    {
        DialogWiring::SetUp();
        CustomSaveDoneHintDlg::cSetCloseInterval(100);
        VeskFileAccessDialog::FileChooser chooser;
        // Both lambdas hold this fixture's pointer and are installed for the whole dialog class,
        // so TearDown() must take them out before the fixture goes.
        chooser.openFile = [this](QWidget*, const QString& caption, const QString& filter) {
            m_asked << caption + QLatin1Char('|') + filter;
            return m_answer;
        };
        chooser.saveFile = [this](QWidget*, const QString& caption, const QString& name,
                               const QString& filter, const QString& suffix) {
            // Each question adds one entry: caption and filter for opening, and the suffix as a
            // third part for saving. One comparison then checks all parts at once.
            m_asked << caption + QLatin1Char('|') + filter + QLatin1Char('|') + suffix;
            m_proposed = name;
            return m_answer;
        };
        VeskFileAccessDialog::setFileChooser(chooser);
        m_files = folder(QStringLiteral("files"));
    }
    void TearDown() override
    {
        VeskFileAccessDialog::setFileChooser({});
        // The pace is simulator-wide. Left in place, it would slow down the transfers of the cases
        // that follow.
        VeskSim_SetFileAccessPace(0, 0);
        DialogWiring::TearDown();
    }

    // Calls the handler directly, with 0 for import and 1 for export. A disabled button would
    // swallow a real click, so its state is checked here instead. The ASSERTs leave only this
    // helper, and the calling case goes on.
    static void clickButton(VeskFileAccessDialog& dialog, int index)
    {
        CustomPushButton* button = dialog.cButton(index);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        dialog.onButtonCliked(index);
    }
    // Path inside the simulator's store of the colour camera; the name is the device's own, such
    // as "UserSet1", not the text shown in the list.
    QString store(const QString& name) const { return storeFolder("VKGC0002") + QLatin1Char('/') + name; }

    // Stays until a case changes it, so an import that follows an export picks the same path
    // again.
    QString m_answer;
    QString m_proposed;
    QStringList m_asked;
    QString m_files;
};

const FileCase kCases[] = {
    { "TheListShowsDisplayTextsTheWorkerGetsTheName",
        [](FileAccess& t, VeskFileAccessDialog& dialog, BoxAnswerer& boxes) {
            CustomComboBox* list = dialog.fileList();
            QStringList shown;
            for (int i = 0; i < list->count(); ++i)
                shown << list->itemText(i);
            // Other cases choose by row, so the order counts as well: row 0 is UserSet1, row 1 is
            // UserSet2 and row 2 the LUT entry.
            EXPECT_EQ(shown, QStringList({ "User Set 1 File", "User Set 2 File", "LUT Luminance" }));
            // The camera's current entry is chosen.
            EXPECT_EQ(list->currentIndex(), 0);
            list->setCurrentIndex(1);
            // The row shows "User Set 2 File", but the device knows the file as "UserSet2". The
            // export below succeeds only if the worker gets the second form.
            EXPECT_EQ(dialog.deviceFileName(), QStringLiteral("UserSet2"));
            const QByteArray bytes = deviceContainer({ 100 });
            ASSERT_TRUE(DialogWiring::writeStoreFile("VKGC0002", QStringLiteral("UserSet2"), bytes));
            t.m_answer = t.m_files + QStringLiteral("/set2.ubq");
            FileAccess::clickButton(dialog, 1);
            EXPECT_EQ(DialogWiring::readFile(t.m_answer), bytes);
            // The export also writes a text form with the same base name: a container holding the
            // single value 100 gives the line "100".
            EXPECT_EQ(DialogWiring::readFile(t.m_files + QStringLiteral("/set2.txt")), QByteArray("100\n"));
            EXPECT_TRUE(boxes.saw(QStringLiteral("Exported."))) << boxes.seen().join('|').toStdString();
            EXPECT_EQ(t.m_asked.value(0), QStringLiteral("Save File.|FileAccess File(*.ubq)|ubq"));
        } },
    { "NothingChosenDisablesImportAndExport",
        [](FileAccess&, VeskFileAccessDialog& dialog, BoxAnswerer&) {
            dialog.fileList()->setCurrentIndex(-1);
            EXPECT_FALSE(dialog.cButton(0)->isEnabled());
            EXPECT_FALSE(dialog.cButton(1)->isEnabled());
            dialog.fileList()->setCurrentIndex(2);
            EXPECT_TRUE(dialog.cButton(0)->isEnabled());
            EXPECT_TRUE(dialog.cButton(1)->isEnabled());
        } },
    { "TheExportNameIsModelSerialAndEntry",
        [](FileAccess& t, VeskFileAccessDialog& dialog, BoxAnswerer&) {
            dialog.fileList()->setCurrentIndex(2);
            EXPECT_EQ(dialog.defaultExportName(), QStringLiteral("VK-GC1920_VKGC0002_LUT Luminance"));
            // A cleared answer plays the user cancelling. The proposed name is still recorded,
            // because the dialog has to ask before it can be refused.
            t.m_answer.clear();
            FileAccess::clickButton(dialog, 1);
            EXPECT_EQ(t.m_proposed, QStringLiteral("VK-GC1920_VKGC0002_LUT Luminance"));
            // No answer: nothing moved.
            EXPECT_EQ(dialog.progressDialog(), nullptr);
        } },
    { "AnEditedTextLandsInTheDeviceFile",
        [](FileAccess& t, VeskFileAccessDialog& dialog, BoxAnswerer& boxes) {
            ASSERT_TRUE(
                DialogWiring::writeStoreFile("VKGC0002", QStringLiteral("UserSet1"), deviceContainer({ 5 })));
            t.m_answer = t.m_files + QStringLiteral("/set1.ubq");
            FileAccess::clickButton(dialog, 1);
            const QString text = t.m_files + QStringLiteral("/set1.txt");
            ASSERT_EQ(DialogWiring::readFile(text), QByteArray("5\n"));
            // Edited after the export, so newer than the .ubq.
            ASSERT_TRUE(DialogWiring::writeFile(text, "9\n"));
            QFile edited(text);
            ASSERT_TRUE(edited.open(QIODevice::ReadWrite));
            // The text is written moments after the export, and a file system may give both files
            // the same time. Five seconds ahead makes the text clearly newer. ReadWrite keeps the
            // content, which opening for writing alone would truncate.
            ASSERT_TRUE(edited.setFileTime(
                QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
            edited.close();
            FileAccess::clickButton(dialog, 0);
            // The .ubq still holds 5 and the text holds 9, so a 9 in the store proves that the
            // text was used.
            EXPECT_EQ(containerValues(DialogWiring::readFile(t.store(QStringLiteral("UserSet1")))),
                QList<quint16>({ 9 }));
            ASSERT_EQ(boxes.seen().size(), 2) << boxes.seen().join('|').toStdString();
            // Compared as a whole: with a newer text, the result box says nothing beyond
            // "Imported.".
            EXPECT_EQ(boxes.seen().last(), QStringLiteral("Imported."));
            EXPECT_EQ(t.m_asked.last(), QStringLiteral("Select File.|FileAccess File(*.ubq)"));
        } },
    { "ATextOlderThanItsUbqIsNamedInTheResult",
        [](FileAccess& t, VeskFileAccessDialog& dialog, BoxAnswerer& boxes) {
            t.m_answer = t.m_files + QStringLiteral("/old.ubq");
            const QString text = t.m_files + QStringLiteral("/old.txt");
            ASSERT_TRUE(DialogWiring::writeFile(t.m_answer, deviceContainer({ 5 })));
            ASSERT_TRUE(DialogWiring::writeFile(text, "1\n"));
            QFile old(text);
            ASSERT_TRUE(old.open(QIODevice::ReadWrite));
            // A day back makes the text clearly older than the .ubq written just before.
            ASSERT_TRUE(
                old.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
            old.close();
            FileAccess::clickButton(dialog, 0);
            // The text is used even though it is older: the store gets its 1, not the 5 of the
            // .ubq. The result box has to name the text file, so that the user learns where the
            // values came from.
            EXPECT_EQ(containerValues(DialogWiring::readFile(t.store(QStringLiteral("UserSet1")))),
                QList<quint16>({ 1 }));
            ASSERT_FALSE(boxes.seen().isEmpty());
            EXPECT_TRUE(boxes.seen().last().startsWith(QStringLiteral("Imported.")))
                << boxes.seen().last().toStdString();
            EXPECT_TRUE(boxes.saw(QDir::toNativeSeparators(text))) << boxes.seen().last().toStdString();
        } },
    { "ImportNamesNotEndingInUbqDoNothing",
        [](FileAccess& t, VeskFileAccessDialog& dialog, BoxAnswerer& boxes) {
            // The ending is compared with case, and at the very end of the name. Each file exists
            // and holds a valid container, so nothing but its name can stop the import.
            for (const char* name : { "/set.UBQ", "/set.txt", "/set.ubq.bak" }) {
                t.m_answer = t.m_files + QString::fromLatin1(name);
                ASSERT_TRUE(DialogWiring::writeFile(t.m_answer, deviceContainer({ 1 })));
                FileAccess::clickButton(dialog, 0);
                EXPECT_EQ(dialog.progressDialog(), nullptr) << name;
            }
            // The store was emptied before the case, so a missing UserSet1 shows that nothing was
            // written.
            EXPECT_FALSE(QFileInfo::exists(t.store(QStringLiteral("UserSet1"))));
            EXPECT_TRUE(boxes.seen().isEmpty());
        } },
    { "AnExportPathOverTheLimitIsRefused",
        [](FileAccess& t, VeskFileAccessDialog& dialog, BoxAnswerer& boxes) {
            // 257 bytes in UTF-8 in fewer characters ("\u00e4" takes two).
            QString path = t.m_files + QLatin1Char('/');
            // Each of these characters adds two bytes, so the loop stops at 252 or 253 depending
            // on the folder's length. The next loop evens that out to 253, and ".ubq" makes it
            // 257.
            while (path.toUtf8().size() < 252)
                path += QChar(0xE4);
            while (path.toUtf8().size() < 253)
                path += QLatin1Char('a');
            t.m_answer = path + QStringLiteral(".ubq");
            ASSERT_EQ(t.m_answer.toUtf8().size(), 257);
            // Fewer than 256 characters, so a check that counted characters instead of bytes would
            // let this path through.
            ASSERT_LT(t.m_answer.size(), 256);
            FileAccess::clickButton(dialog, 1);
            EXPECT_EQ(dialog.progressDialog(), nullptr);
            EXPECT_TRUE(boxes.saw(QStringLiteral("The file path is too long. Export failed.")));
            // 256 bytes pass.
            QString plain = t.m_files + QLatin1Char('/');
            // Plain letters take one byte each, so padding to 252 characters and adding ".ubq"
            // gives 256 bytes, provided the folder's path is ASCII too; the ASSERT confirms it.
            plain += QString(252 - plain.size(), QLatin1Char('a'));
            t.m_answer = plain + QStringLiteral(".ubq");
            ASSERT_EQ(t.m_answer.toUtf8().size(), 256);
            ASSERT_TRUE(
                DialogWiring::writeStoreFile("VKGC0002", QStringLiteral("UserSet1"), deviceContainer({ 2 })));
            FileAccess::clickButton(dialog, 1);
            EXPECT_EQ(DialogWiring::readFile(t.m_answer), deviceContainer({ 2 }));
        } },
    { "SdkFailuresNameTheCode",
        [](FileAccess& t, VeskFileAccessDialog& dialog, BoxAnswerer& boxes) {
            ASSERT_TRUE(
                DialogWiring::writeStoreFile("VKGC0002", QStringLiteral("UserSet1"), deviceContainer({ 2 })));
            t.m_answer = t.m_files + QStringLiteral("/f.ubq");
            // The fault is spent on this one read, so the import below meets only the fault
            // injected for writing.
            VeskSim_InjectFault("VESK_CC_FileAccessRead", int(0x80000003), VESKSIM_FAULT_ONCE, 0);
            FileAccess::clickButton(dialog, 1);
            ASSERT_FALSE(boxes.seen().isEmpty());
            EXPECT_TRUE(boxes.saw(QStringLiteral("Failed to export.SDK Error:(Error Code : 0x9000")))
                << boxes.seen().last().toStdString();
            // Replaces the file's content with 3 while the store holds 2. The last check could not
            // otherwise tell a refused write from one that went through.
            ASSERT_TRUE(DialogWiring::writeFile(t.m_answer, deviceContainer({ 3 })));
            VeskSim_InjectFault("VESK_CC_FileAccessWrite", int(0x80000003), VESKSIM_FAULT_ONCE, 0);
            FileAccess::clickButton(dialog, 0);
            EXPECT_TRUE(boxes.saw(QStringLiteral("Failed to import.SDK Error:(Error Code : 0x9000")))
                << boxes.seen().last().toStdString();
            EXPECT_EQ(DialogWiring::readFile(t.store(QStringLiteral("UserSet1"))), deviceContainer({ 2 }));
        } },
    { "APacedTransferShowsItsThirds",
        [](FileAccess& t, VeskFileAccessDialog& dialog, BoxAnswerer&) {
            // Three steps of 400 ms: the 200 ms polls see each third.
            const int step = 4096;
            ASSERT_TRUE(DialogWiring::writeStoreFile(
                "VKGC0002", QStringLiteral("UserSet1"), QByteArray(3 * step, 'x')));
            VeskSim_SetFileAccessPace(step, 400);
            t.m_answer = t.m_files + QStringLiteral("/paced.ubq");
            // Sets, because the timer looks far more often than the texts change and sees the same
            // text many times.
            QSet<QString> percents, bytes;
            QTimer watch;
            // Runs while clickButton() below is still busy with the export. The window does not
            // exist until the transfer starts, hence the null check.
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (VeskProgressDialog* p = dialog.progressDialog()) {
                    percents << p->percentLabel()->text();
                    bytes << p->bytesLabel()->text();
                }
            });
            watch.start(50);
            FileAccess::clickButton(dialog, 1);
            watch.stop();
            // 4096 of 12288 bytes is 33.3 percent, shown without the fraction.
            EXPECT_TRUE(percents.contains(QStringLiteral("33%")))
                << QStringList(percents.values()).join('|').toStdString();
            EXPECT_TRUE(bytes.contains(QStringLiteral("4096/12288 bytes exported...")))
                << QStringList(bytes.values()).join('|').toStdString();
            // The window is hidden after the transfer but not deleted, so it can still be asked.
            EXPECT_FALSE(dialog.progressDialog()->isVisible());
            EXPECT_FALSE(dialog.progressTimer()->isActive());
        } },
    { "AFailedProgressQueryKeepsTheLastTexts",
        [](FileAccess& t, VeskFileAccessDialog& dialog, BoxAnswerer& boxes) {
            const int step = 4096;
            ASSERT_TRUE(DialogWiring::writeStoreFile(
                "VKGC0002", QStringLiteral("UserSet1"), QByteArray(4 * step, 'x')));
            VeskSim_SetFileAccessPace(step, 400);
            t.m_answer = t.m_files + QStringLiteral("/blind.ubq");
            QStringList afterFault;
            bool faulted = false;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                VeskProgressDialog* p = dialog.progressDialog();
                if (!p || !p->isVisible())
                    return;
                // Waits for the first quarter, 4096 of 16384 bytes, before making every later
                // progress query fail. The texts then have a known last good value to keep.
                if (!faulted && p->percentLabel()->text() == QStringLiteral("25%")) {
                    VeskSim_InjectFault(
                        "VESK_CC_GetFileAccessProgress", int(0x80000003), VESKSIM_FAULT_ALWAYS, 0);
                    faulted = true;
                } else if (faulted) {
                    // Sampled from the next tick on, so each entry was read after the fault was
                    // set.
                    afterFault << p->bytesLabel()->text();
                }
            });
            watch.start(50);
            FileAccess::clickButton(dialog, 1);
            watch.stop();
            // A fault of the ALWAYS kind stays until it is cleared and would otherwise reach the
            // following cases.
            VeskSim_ClearFaults();
            ASSERT_TRUE(faulted);
            ASSERT_FALSE(afterFault.isEmpty());
            EXPECT_EQ(afterFault.filter(QStringLiteral("0/0 bytes")).size(), 0)
                << afterFault.join('|').toStdString();
            // The transfer runs on to its end, but the text stays at the last answer received. The
            // failed queries do not fail the export either, as the box below shows.
            EXPECT_EQ(afterFault.last(), QStringLiteral("4096/16384 bytes exported..."));
            EXPECT_TRUE(boxes.saw(QStringLiteral("Exported.")));
        } },
    { "OnlyThisCamerasRemovalEndsItsProgress",
        [](FileAccess& t, VeskFileAccessDialog& dialog, BoxAnswerer& boxes) {
            ASSERT_NE(t.connectRead(kMono, LUMO_INTERFACE_GIGE, "VKGM0001"), nullptr);
            ASSERT_TRUE(DialogWiring::writeStoreFile(
                "VKGC0002", QStringLiteral("UserSet1"), QByteArray(8 * 1024, 'y')));
            // Eight steps of 150 ms make about 1.2 seconds. The two removals come at roughly 300
            // and 600 ms, so both fall inside the transfer.
            VeskSim_SetFileAccessPace(1024, 150);
            t.m_answer = t.m_files + QStringLiteral("/gone.ubq");
            bool runningAfterOther = false, closedAfterOwn = false;
            QTimer::singleShot(300, [&] {
                t.m_panel->removeFeatureTree(kMono);
                runningAfterOther
                    = dialog.progressTimer()->isActive() && dialog.progressDialog()->isVisible();
                // Started from within the first timer, so the removal of this camera's tree comes
                // after the other camera's has been judged.
                QTimer::singleShot(300, [&] {
                    t.m_panel->removeFeatureTree(kColour);
                    closedAfterOwn = !dialog.progressTimer()->isActive()
                        && !dialog.progressDialog()->isVisible() && !dialog.isVisible();
                });
            });
            FileAccess::clickButton(dialog, 1);
            EXPECT_TRUE(runningAfterOther);
            EXPECT_TRUE(closedAfterOwn);
            // The transfer still ends before the dialog goes, without a result box.
            EXPECT_TRUE(runUntil([&] { return QFileInfo(t.m_answer).size() == 8 * 1024; }, 10000));
            // The absence of a box cannot be waited for, so events run a little longer to give a
            // late one the chance to appear.
            spin(300);
            EXPECT_FALSE(boxes.saw(QStringLiteral("Exported.")));
        } },
};

TEST_P(FileAccess, OverTheColourCamera)
{
    ASSERT_TRUE(loadDevices(QString(), QString::fromLatin1(kSlashDevice)));
    // The store is a folder on disk that outlasts a case, so files left by an earlier one have to
    // go before the camera is connected.
    QDir(storeFolder("VKGC0002")).removeRecursively();
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    // Declared before the dialog and so destroyed after it: boxes are still answered while the
    // dialog is being taken down.
    BoxAnswerer boxes;
    VeskFileAccessDialog dialog(kColour, m_panel);
    ASSERT_TRUE(dialog.IsSupport());
    dialog.show();
    GetParam().run(*this, dialog, boxes);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileAccess, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// Gives the plain tests a suite of their own with the same set-up. They have no parameter, so
// GetParam() must not be called in them.
class FileAccessNames : public FileAccess { };

TEST_F(FileAccessNames, ADeviceSerialBecomesOneNamePart)
{
    ASSERT_TRUE(loadDevices(QString(), QString::fromLatin1(kSlashDevice)));
    constexpr long kSlash = 71;
    ASSERT_NE(connectRead(kSlash, LUMO_INTERFACE_GIGE, "VK/GC0022"), nullptr);
    VeskFileAccessDialog dialog(kSlash, m_panel);
    ASSERT_TRUE(dialog.IsSupport());
    // The slash in the serial "VK/GC0022" becomes an underscore. Left as it is, it would split the
    // proposed name into a folder "VK" and a file.
    EXPECT_EQ(dialog.defaultExportName(), QStringLiteral("VK-GC1920_VK_GC0022_User Set 1 File"));
}

TEST_F(FileAccessNames, ACameraWithoutDeviceFilesIsNotSupported)
{
    // No camera is connected under this id, so the dialog must cope with having nothing to list:
    // it reports no support and keeps both buttons disabled.
    for (long id : { 4242L }) {
        VeskFileAccessDialog dialog(id, m_panel);
        EXPECT_FALSE(dialog.IsSupport());
        EXPECT_FALSE(dialog.cButton(0)->isEnabled());
        EXPECT_FALSE(dialog.cButton(1)->isEnabled());
    }
}

// Covers the two progress widgets without a dialog or camera. The same window goes through all the
// steps, so each one must replace the texts of the step before.
TEST(FileAccessProgress, TextsAndBar)
{
    VeskProgressDialog window(false);
    EXPECT_EQ(window.size(), QSize(350, 120));
    EXPECT_EQ(window.bytesLabel()->text(), QStringLiteral("0/0 bytes exported..."));
    // Nothing counts before the total is known.
    window.setCurBytes(1);
    EXPECT_EQ(window.percentLabel()->text(), QStringLiteral("0%"));
    // Percentages are cut, not rounded: 2 of 3 gives 66. The last row exceeds what 32 bits can
    // hold, so it would show a total or count that was narrowed on the way.
    const struct {
        qint64 total, done;
        const char* percent;
        const char* bytes;
    } steps[] = { { 3, 0, "0%", "0/3 bytes exported..." }, { 3, 1, "33%", "1/3 bytes exported..." },
        { 3, 2, "66%", "2/3 bytes exported..." }, { 3, 3, "100%", "3/3 bytes exported..." },
        { 5000000000LL, 2500000000LL, "50%", "2500000000/5000000000 bytes exported..." } };
    for (const auto& s : steps) {
        // The total goes first, because the percentage is worked out against it when the current
        // count is set.
        window.setTotalBytes(s.total);
        window.setCurBytes(s.done);
        EXPECT_EQ(window.percentLabel()->text(), QString::fromLatin1(s.percent)) << s.done;
        EXPECT_EQ(window.bytesLabel()->text(), QString::fromLatin1(s.bytes)) << s.done;
    }
    // A total of 0 leaves the texts as they are.
    window.setTotalBytes(0);
    window.setCurBytes(7);
    // The 50% of the last step remains, since there is nothing to divide by.
    EXPECT_EQ(window.percentLabel()->text(), QStringLiteral("50%"));
    window.initInfo(true);
    EXPECT_EQ(window.bytesLabel()->text(), QStringLiteral("0/0 bytes imported..."));
    EXPECT_EQ(window.percentLabel()->text(), QStringLiteral("0%"));

    // 1 of 3 on a 200-pixel bar fills 66 columns.
    VeskFileAccessProgress bar;
    bar.resize(200, 25);
    bar.setTotalBytes(3);
    bar.setCurBytes(1);
    const QImage image = bar.grab().toImage();
    // Takes the leftmost pixel as the fill colour, so the test does not depend on which colour the
    // bar uses. The loop then counts equal pixels along the same row, near the middle of the
    // 25-pixel height.
    const QColor fill = image.pixelColor(0, 12);
    int filled = 0;
    while (filled < image.width() && image.pixelColor(filled, 12) == fill)
        ++filled;
    // 200 * 1 / 3 is 66.67, and the fraction is dropped.
    EXPECT_EQ(filled, 66);
    // Column 150 lies well past the fill and must look different, or the two parts could not be
    // told apart.
    EXPECT_NE(image.pixelColor(150, 12), fill);
    EXPECT_EQ(VeskFileAccessProgress::filledWidth(200, 1, 3), 66);
    // A total of 0 must give an empty bar instead of a division by zero.
    EXPECT_EQ(VeskFileAccessProgress::filledWidth(200, 1, 0), 0);
}

} // namespace
