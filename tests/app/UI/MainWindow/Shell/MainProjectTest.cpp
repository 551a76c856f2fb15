// Project files through the main and central windows with stand-in feature
// trees over virtual cameras, the recent-file list and the command line.
#include "CentralFixture.h"
#include "LogKeeper.h"
#include "ShellFixture.h"
#include "TempDataRoot.h"
#include "TestWait.h"

#include <COMMONINTERFACE.h>
#include <QTaskManager.h>
#include <QVeskMainWindow.h>
#include <VeskCommandLine.h>
#include <VeskConstants.h>
#include <VeskProjectFile.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomMenu.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace CentralFixture;

// GoogleTest finds this overload by argument-dependent lookup. QString is declared in the global
// namespace, so the function must stand there too and not in the unnamed namespace below. Failed
// comparisons then show the text in quotes.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The entries are joined unquoted, so in a failure message an entry that itself contains ", "
// looks like two.
void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace {

// A camera's section with a feature text of whole lines, as the SDK writes it.
QString section(const QString& serial, const QString& features)
{
    // The closing line end belongs to the feature text: "Gain=2" passed in here is read back as
    // "Gain=2\n", which is what the tests compare with.
    return g_DeviceDivisionGUID + serial + g_FeatureDivisionGUID + features + QLatin1Char('\n');
}

// Replaces whatever the file held. The QFile closes on return, so code that opens the path
// afterwards finds the bytes on disk.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A missing or unreadable file gives an empty array, just as an empty file does, so tests that
// care about the difference ask QFile::exists().
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixture for tests that run project files through a main window. Making the window is left to
// make() and not done in SetUp(), because the recent-file test has to write its list to disk
// before the window is made.
class MainProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hint shown after a save closes by itself, and this short interval keeps it from
        // holding up the tests. It is a static setting: the CameraLink test raises it to 2000, and
        // the next SetUp() brings it back to 10.
        CustomSaveDoneHintDlg::cSetCloseInterval(10);
        VeskInterface::setLanguage(QStringLiteral("ENG"));
        m_log.emplace();
    }
    void TearDown() override
    {
        m_log.reset();
        VeskInterface::setLanguage(QString());
        // The simulated cameras outlive the fixture. One test unplugs this camera, so it is
        // plugged in again here, where it also happens after a test that stopped at a failed
        // assertion.
        VeskSim_Replug("VKGC0002");
    }
    // Makes the window and lists three cameras without opening them. A test that needs an open
    // camera calls f.connect() afterwards, and a test that wants other feature trees replaces
    // f.panel.configure after this call.
    void make()
    {
        ASSERT_NE(f.makeMain(), nullptr);
        w = f.main.get();
        ASSERT_TRUE(f.list->addCamera(kGige, 1, SimCamera::kGigeSerial));
        ASSERT_TRUE(f.list->addCamera(kColour, 1, "VKGC0002"));
        ASSERT_TRUE(f.list->addCamera(kUsb, 4, SimCamera::kUsbSerial));
        f.panel.configure = [](FakeFeatureTree* tree) {
            QTaskManager* manager = QTaskManager::Instance();
            QCameraBasicTask* task = manager ? manager->GetTaskByID(tree->id(), false, false) : nullptr;
            tree->serial = task ? task->_GetCameraSerialNum() : QString();
        };
    }
    // Writes the text as UTF-8 under the temporary root and returns the path. A failed write is
    // only recorded, since an ASSERT cannot be used in a function that returns a value.
    QString project(const QString& name, const QString& text)
    {
        const QString path = root.filePath(name);
        EXPECT_TRUE(writeFile(path, text.toUtf8()));
        return path;
    }
    // The tests take a camera or interface as open while the task manager has a task for its ID.
    // The flag is needed because interfaces are looked up apart from cameras.
    static bool hasTask(long id, bool isInterface = false)
    {
        return QTaskManager::Instance()->GetTaskByID(id, isInterface, false) != nullptr;
    }
    static QStringList logLines() { return LogKeeper::lines(); }

    // Members are built in this order and destroyed in reverse, so the data root exists before the
    // fixture and its windows and goes away after them.
    TempDataRoot root;
    Fixture f;
    QVeskMainWindow* w = nullptr;
    std::optional<LogKeeper> m_log;
};

// Opening a project also closes what it does not name. The USB camera and the interface are
// therefore opened first, and the file lists neither.
TEST_F(MainProject, OpensTheListedCamerasWithTheirFeaturesAndClosesTheRest)
{
    make();
    ASSERT_TRUE(f.connect(kUsb, 4, SimCamera::kUsbSerial));
    ASSERT_TRUE(f.list->addInterface(kInterface));
    // Takes the place of the device list asking for the interface to be opened. The task is
    // checked only after settle().
    emit f.list->SigOnOpenGenTLInterface(int(kInterface));
    f.settle();
    ASSERT_TRUE(hasTask(kInterface, true));

    const QString path = project(QStringLiteral("line.mcfg"),
        section(QStringLiteral("VKGM0001"), QStringLiteral("ExposureTime=1000"))
            + section(QStringLiteral("VKGC0002"), QStringLiteral("Gain=2")));
    EXPECT_TRUE(w->OpenProjectFile(path));
    f.settle();
    EXPECT_TRUE(f.shellBoxes.isEmpty()) << f.shellBoxes.value(0).text.toStdString();
    // Comparing the whole list also proves that each tree imported once only.
    EXPECT_EQ(f.panel.tree(kGige)->imported, QStringList { "ExposureTime=1000\n" });
    EXPECT_EQ(f.panel.tree(kColour)->imported, QStringList { "Gain=2\n" });
    EXPECT_FALSE(hasTask(kUsb));
    EXPECT_FALSE(hasTask(kInterface, true));
    EXPECT_EQ(COMMONINTERFACE::projectFile(), QDir::toNativeSeparators(path));
    EXPECT_EQ(w->recentFiles().value(0), QDir::toNativeSeparators(path));
    // Both cameras were opened from the file, and the one listed last ends up as the current one.
    EXPECT_EQ(COMMONINTERFACE::currentCameraID(), kColour);

    // The same file again changes nothing.
    EXPECT_TRUE(w->OpenProjectFile(path));
    // No box had come up before, so the single one belongs to the second call, which still returns
    // true.
    ASSERT_EQ(f.shellBoxes.size(), 1);
    EXPECT_EQ(f.shellBoxes.first().text, QStringLiteral("The project file is already opened."));
    EXPECT_EQ(f.shellBoxes.first().title, QStringLiteral("Prompt"));
}

// A file that is not whole sections is refused before anything is opened
// or closed: a file cut short would otherwise open its first camera and
// close the ones it no longer names.
TEST_F(MainProject, AProjectFileThatIsNotWholeIsRefusedAndChangesNothing)
{
    make();
    // This camera is in none of the files below. If one of them were accepted, the camera would be
    // closed, so its task shows that nothing was touched.
    ASSERT_TRUE(f.connect(kUsb, 4, SimCamera::kUsbSerial));
    const QString whole = section(QStringLiteral("VKGM0001"), QStringLiteral("A=1"))
        + section(QStringLiteral("VKGC0002"), QStringLiteral("B=2"));
    // Start of the second device separator, from which the cuts below are measured. Adding 20
    // lands inside the separator only as long as it is longer than 20 characters.
    const int second = whole.lastIndexOf(g_DeviceDivisionGUID);
    QString noise;
    // A fixed seed makes the same text in each run, and the unsigned arithmetic wraps around by
    // definition.
    quint32 seed = 100;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The result lies between 1 and 0xd7ff. That leaves out NUL, at which the reader stops,
        // and the surrogates from 0xd800 on, which have no UTF-8 form of their own. In the first
        // round the seed becomes 2977354445, the shift gives 45430, and the character is 45431, or
        // U+B177.
        noise += QChar(ushort(1 + (seed >> 16) % 0xd7ff));
    }
    // The cut cases keep the first section whole and damage only what follows. Taking two
    // characters off the end turns "B=2\n" into "B=" without a line end, and four characters past
    // the second separator leave "VKGC" of the serial number.
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        { "a section with two feature separators",
            section(QStringLiteral("VKGM0001"), QStringLiteral("A=1"))
                + section(QStringLiteral("VKGC0002"),
                    QStringLiteral("B=2") + g_FeatureDivisionGUID + QStringLiteral("C=3")) },
        { "cut inside the last feature line", whole.left(whole.size() - 2) },
        { "cut inside the second device separator", whole.left(second + 20) },
        { "cut after the second device separator", whole.left(second + g_DeviceDivisionGUID.size()) },
        { "cut inside the second serial number", whole.left(second + g_DeviceDivisionGUID.size() + 4) },
        { "text before the first section", QStringLiteral("notes\n") + whole },
        { "random text", noise },
        { "empty", QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The boxes pile up over the cases, so without this the count of one below would fail from
        // the second case on.
        f.shellBoxes.clear();
        const QString path = project(QStringLiteral("bad.mcfg"), c.text);
        EXPECT_FALSE(w->OpenProjectFile(path));
        // Lets queued work run first, so that a camera opened or closed late would still be
        // noticed by the checks below.
        f.settle();
        ASSERT_EQ(f.shellBoxes.size(), 1);
        EXPECT_EQ(f.shellBoxes.first().text, QStringLiteral("Invalid file or the file doesn't exist."));
        EXPECT_FALSE(hasTask(kGige));
        EXPECT_FALSE(hasTask(kColour));
        EXPECT_TRUE(hasTask(kUsb));
        EXPECT_TRUE(COMMONINTERFACE::projectFile().isEmpty());
    }
}

// A serial number that matches no camera does not make the call fail. The missing ones are shown
// in one box, numbered from 1, and the remaining sections are still opened.
TEST_F(MainProject, AnUnknownSerialNumberIsListedAndTheOthersOpen)
{
    make();
    const QString path = project(QStringLiteral("two.mcfg"),
        section(QStringLiteral("NOPE0000"), QStringLiteral("A=1"))
            + section(QStringLiteral("VKGM0001"), QStringLiteral("B=2")));
    EXPECT_TRUE(w->OpenProjectFile(path));
    ASSERT_EQ(f.shellBoxes.size(), 1);
    EXPECT_EQ(f.shellBoxes.first().heading, QStringLiteral("Can't find the following matching device"));
    EXPECT_EQ(f.shellBoxes.first().text, QStringLiteral("1. NOPE0000"));
    EXPECT_NE(f.camera(kGige), nullptr);
}

TEST_F(MainProject, CamerasWhoseImportFailedAreClosedNotReportedOffline)
{
    make();
    // Has to come after make(), which sets its own callback. These trees get no serial number,
    // which does not matter here because nothing is exported.
    f.panel.configure = [](FakeFeatureTree* tree) { tree->importSucceeds = false; };
    const QString path = project(QStringLiteral("fail.mcfg"),
        section(QStringLiteral("VKGM0001"), QStringLiteral("A=1"))
            + section(QStringLiteral("VKGC0002"), QStringLiteral("B=2")));
    // The call returns true although both imports fail. The failure shows in the message box and
    // in the closed cameras instead.
    EXPECT_TRUE(w->OpenProjectFile(path));
    // The closes are queued one after the other as each import ends, so the
    // last may come a batch later on a slow machine.
    EXPECT_TRUE(TestWait::until(
        [&] {
            f.settle();
            return !hasTask(kGige) && !hasTask(kColour);
        },
        10000));
    // Two cameras failed, but the user is told once.
    ASSERT_EQ(f.shellBoxes.size(), 1);
    EXPECT_EQ(f.shellBoxes.first().text,
        QStringLiteral("Failed to find the device that matches the project file.Possible version mismatch."));
    // A camera closed on purpose and a camera that was lost reach the list through different
    // calls. Only the first kind may appear here, and the log must not speak of an offline device.
    EXPECT_TRUE(f.list->calls.contains("OnCameraClose 1"));
    EXPECT_FALSE(f.list->calls.contains("OnCameraDisconnect 1"));
    EXPECT_FALSE(logLines().join('\n').contains(QStringLiteral("Device is offline.")));
    // Listed among the recent files, but not the open project.
    EXPECT_TRUE(COMMONINTERFACE::projectFile().isEmpty());
    EXPECT_EQ(w->recentFiles().value(0), QDir::toNativeSeparators(path));
}

TEST_F(MainProject, ProjectTextsAreReadAsUtf8AndLatin1OnlyWhenTheyAreNot)
{
    make();
    // The literal is split because a hex escape takes in all hex digits that follow it, and the
    // "f" of "fstand" is one.
    const QString utf8 = QString::fromUtf8("DeviceUserID=Pr\xc3\xbc"
                                           "fstand");
    const QString path = project(QStringLiteral("utf8.mcfg"), section(QStringLiteral("VKGM0001"), utf8));
    EXPECT_TRUE(w->OpenProjectFile(path));
    EXPECT_EQ(f.panel.tree(kGige)->imported.value(0), utf8 + QLatin1Char('\n'));

    // Not valid UTF-8: the bytes are Latin-1; from a NUL byte on nothing counts.
    QByteArray latin1
        = (g_DeviceDivisionGUID + QStringLiteral("VKGM0001") + g_FeatureDivisionGUID).toLatin1();
    // The byte 0xe9 would begin a three-byte UTF-8 sequence, and a line end cannot continue one,
    // so the text is not valid UTF-8.
    latin1 += "Name=Caf\xe9\n";
    // The length is given because the leading NUL would otherwise end the string at once: one NUL
    // and seven letters make 8.
    latin1 += QByteArray("\0garbage", 8);
    EXPECT_EQ(VeskProjectFile::readSections(latin1).sections.value(0).features,
        QString::fromLatin1("Name=Caf\xe9\n"));
}

// A grabbing camera adds nothing to the project, so with no other camera open the save fails and
// must leave the disk as it found it.
TEST_F(MainProject, SavingWithOnlyGrabbingCamerasKeepsTheOldFile)
{
    make();
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    ASSERT_TRUE(f.startGrabbing(kGige));
    const QString path = root.filePath(QStringLiteral("old.mcfg"));
    ASSERT_TRUE(writeFile(path, "old content"));
    EXPECT_FALSE(f.central->SaveProjectFile(path));
    EXPECT_EQ(readFile(path), QByteArray("old content"));
    // No earlier file: the empty one goes again.
    const QString fresh = root.filePath(QStringLiteral("new.mcfg"));
    EXPECT_FALSE(f.central->SaveProjectFile(fresh));
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST_F(MainProject, ExportsOfOneSaveRunOneAfterTheOther)
{
    make();
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    ASSERT_TRUE(f.connect(kColour, 1, "VKGC0002"));
    // This high-water mark is static and keeps its value between tests. Starting from 0, a result
    // of 1 proves that exports ran and that no two overlapped.
    FakeFeatureTree::s_mostExportsAtOnce = 0;
    const QString path = root.filePath(QStringLiteral("both.mcfg"));
    ASSERT_TRUE(f.central->SaveProjectFile(path));
    EXPECT_EQ(FakeFeatureTree::s_mostExportsAtOnce, 1);
    const VeskProjectFile::Sections read = VeskProjectFile::readSections(readFile(path));
    // Here -1 means that no section was found malformed.
    EXPECT_EQ(read.malformedIndex, -1);
    ASSERT_EQ(read.sections.size(), 2);
    EXPECT_EQ(read.sections.at(0).serialNumber, QStringLiteral("VKGM0001"));
    EXPECT_EQ(read.sections.at(0).features, QStringLiteral("Features of VKGM0001\n"));
    EXPECT_EQ(read.sections.at(1).serialNumber, QStringLiteral("VKGC0002"));
}

TEST_F(MainProject, ACameraUnpluggedDuringASaveFailsItAndTheOldFileComesBack)
{
    make();
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    ASSERT_TRUE(f.connect(kColour, 1, "VKGC0002"));
    // With 400 ms for each tree and the unplugging at 150 ms, the camera disappears while the save
    // is still under way.
    f.panel.tree(kGige)->delayMs = 400;
    f.panel.tree(kColour)->delayMs = 400;
    const QString path = root.filePath(QStringLiteral("unplug.mcfg"));
    ASSERT_TRUE(writeFile(path, "before"));
    // The save starts right after this, so the timer can fire in time only because
    // SaveProjectFile() handles events while it waits.
    QTimer::singleShot(150, [] { VeskSim_Unplug("VKGC0002"); });
    EXPECT_FALSE(f.central->SaveProjectFile(path));
    EXPECT_EQ(readFile(path), QByteArray("before"));
    // There is no settle() before this check: the camera's task is already gone when the save
    // returns.
    EXPECT_FALSE(hasTask(kColour));
}

TEST_F(MainProject, SaveAskedForANameChecksItsLengthAndKeepsItOpen)
{
    make();
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    const QString head = root.path() + QLatin1Char('/');
    // Fills the name up so that the whole path has 257 characters. With a head of 40, for example,
    // 212 letters and the 5 of ".mcfg" are added. The head has to be shorter than 252 for this to
    // work.
    const QString tooLong = head + QString(257 - head.size() - 5, QLatin1Char('p')) + QStringLiteral(".mcfg");
    // The next answer of the file dialog, given in place of a user's choice.
    f.saveAnswers = { tooLong };
    w->OnActionFileSave();
    ASSERT_EQ(f.shellBoxes.size(), 1);
    EXPECT_EQ(f.shellBoxes.first().text, QStringLiteral("The file path is too long."));
    EXPECT_FALSE(QFile::exists(tooLong));

    const QString path = root.filePath(QStringLiteral("saved.mcfg"));
    f.saveAnswers = { path };
    w->OnActionFileSave();
    // A successful save under a new name makes that file the open project and puts it at the top
    // of the recent files.
    EXPECT_EQ(COMMONINTERFACE::projectFile(), QDir::toNativeSeparators(path));
    EXPECT_EQ(w->recentFiles().value(0), QDir::toNativeSeparators(path));
    EXPECT_EQ(VeskProjectFile::readSections(readFile(path)).sections.size(), 1);
    EXPECT_TRUE(w->GetAction(5)->isEnabled());
    // Save again writes to the open project without asking.
    const int asked = f.dialogCaptions.size();
    w->OnActionFileSave();
    EXPECT_EQ(f.dialogCaptions.size(), asked);

    // A save that fails forgets the open project.
    ASSERT_TRUE(f.startGrabbing(kGige));
    // The only connected camera is grabbing now, so this save fails as in
    // SavingWithOnlyGrabbingCamerasKeepsTheOldFile.
    w->SaveProjectFile();
    EXPECT_EQ(f.shellBoxes.last().text, QStringLiteral("Saving the project file failed."));
    EXPECT_TRUE(COMMONINTERFACE::projectFile().isEmpty());
}

TEST_F(MainProject, TheSaveHintNamesCameraLinkCamerasLeftOut)
{
    make();
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    ASSERT_TRUE(f.connect(kCameraLink, 8, SimCamera::kCameraLinkSerial));
    // At the 10 set in SetUp() the hint could close before its labels are read.
    CustomSaveDoneHintDlg::cSetCloseInterval(2000);
    QString hint;
    // Must be set up before the save, because the hint comes up during that call and is answered
    // there.
    ShellFixture::answerModal("CustomSaveDoneHintDlg", [&](QWidget* dialog) {
        // The text may be spread over several labels, so they are all joined and the check below
        // looks only for the sentence it needs.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            hint += label->text();
        static_cast<QDialog*>(dialog)->accept();
    });
    f.saveAnswers = { root.filePath(QStringLiteral("cl.mcfg")) };
    w->OnActionFileSaveAs();
    EXPECT_TRUE(hint.contains(QStringLiteral("Saved.(Not include the CameraLink cameras)")))
        << hint.toStdString();
}

TEST_F(MainProject, RecentFilesKeepFiveMostRecentFirstAndLoseStaleOnes)
{
    const QString recent = VeskInterface::programDataPath() + QStringLiteral("/RecentFile.txt");
    QStringList paths;
    for (int i = 1; i <= 7; ++i)
        paths << root.filePath(QStringLiteral("p%1.mcfg").arg(i));
    // Written before make(), as the window reads the list while it is being made. None of the
    // seven files exists, so the list is evidently loaded without looking for them.
    ASSERT_TRUE(writeFile(recent, (paths.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()));
    make();
    // Of the seven entries the first four stay and the last one read takes the fifth place, so p5
    // and p6 drop out and p7 remains.
    EXPECT_EQ(w->recentFiles(), QStringList({ paths[0], paths[1], paths[2], paths[3], paths[6] }));
    QStringList menu;
    for (QAction* a : w->recentMenu()->actions())
        menu << a->text();
    EXPECT_EQ(menu, w->recentFiles());

    // A stale entry: the file is gone. Choosing it says so and forgets it,
    // in the menu and in the file at once.
    QAction* stale = w->recentMenu()->actions().at(1);
    w->OnMenuActionTriggered(stale);
    EXPECT_EQ(f.shellBoxes.last().text, QStringLiteral("Invalid file or the file doesn't exist."));
    EXPECT_FALSE(w->recentFiles().contains(paths[1]));
    EXPECT_EQ(w->recentMenu()->actions().size(), 4);
    // The list on disk is rewritten from the one in memory, with a line end after the last entry
    // too. That is why p5 and p6 are gone from it as well as the stale p2.
    EXPECT_EQ(QString::fromUtf8(readFile(recent)),
        QStringList({ paths[0], paths[2], paths[3], paths[6] }).join(QStringLiteral("\r\n"))
            + QStringLiteral("\r\n"));
}

TEST(RecentFileShapes, LineEndingsEmptyLinesAndMissingFiles)
{
    // With write set to false no list file is created at all, which is a different case from an
    // empty one.
    struct Case {
        const char* name;
        QByteArray content;
        bool write;
        QStringList expected;
    };
    const QStringList ab { QStringLiteral("/a.mcfg"), QStringLiteral("/b.mcfg") };
    // An empty line ends the list, so "/b.mcfg" after it is not read. A repeated entry counts once
    // and keeps its first place.
    const Case cases[] = {
        { "missing", QByteArray(), false, {} },
        { "empty", QByteArray(), true, {} },
        { "lf", "/a.mcfg\n/b.mcfg\n", true, ab },
        { "crlf without last end", "/a.mcfg\r\n/b.mcfg", true, ab },
        { "stops at an empty line", "/a.mcfg\r\n\r\n/b.mcfg\r\n", true, { QStringLiteral("/a.mcfg") } },
        { "twice the same", "/a.mcfg\r\n/a.mcfg\r\n/b.mcfg\r\n", true, ab },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case, so no list is left over from the one before. It has to exist
        // before programDataPath() is asked for.
        TempDataRoot root;
        const QString recent = VeskInterface::programDataPath() + QStringLiteral("/RecentFile.txt");
        if (c.write)
            ASSERT_TRUE(writeFile(recent, c.content));
        VeskInterface::setLanguage(QStringLiteral("ENG"));
        Fixture f;
        ASSERT_NE(f.makeMain(), nullptr);
        EXPECT_EQ(f.main->recentFiles(), c.expected);
    }
    VeskInterface::setLanguage(QString());
}

TEST(CommandLineShapes, OptionsAndValuesAsTheWindowReadsThem)
{
    using C = VeskCommandLine;
    struct Case {
        QStringList args;
        C::Kind kind;
        const char* value;
    };
    // Option names are matched without regard to case, and outer spaces are dropped from options
    // and values, while spaces inside a value stay. One argument alone is taken as a project file.
    // An unknown option, a missing slash or a further argument gives None with an empty value.
    const Case cases[] = {
        { { "Tarvo" }, C::None, "" },
        { { "Tarvo", "  /data/line.mcfg " }, C::ProjectFile, "/data/line.mcfg" },
        { { "Tarvo", "/SN", "CAM0042" }, C::SerialNumber, "CAM0042" },
        { { "Tarvo", "/sn", "  CAM0042 " }, C::SerialNumber, "CAM0042" },
        { { "Tarvo", " /mAc ", "00:11:22:33:44:55" }, C::MacAddress, "00:11:22:33:44:55" },
        { { "Tarvo", "/ip", "127.0.0.1" }, C::IpAddress, "127.0.0.1" },
        { { "Tarvo", "/MCFG", "a b.mcfg" }, C::ProjectFile, "a b.mcfg" },
        { { "Tarvo", "/XY", "v" }, C::None, "" },
        { { "Tarvo", "SN", "v" }, C::None, "" },
        { { "Tarvo", "/SN", "x", "y" }, C::None, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const C r = C::parse(c.args);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.value, QString::fromLatin1(c.value));
    }

    TempDataRoot root;
    const QString good = root.filePath(QStringLiteral("a.mcfg"));
    ASSERT_TRUE(writeFile(good, "x"));
    // This file and the directory below do exist, so their refusal is due to the extension's case
    // and to being a directory. Unlike the option "/MCFG", the extension has to be in lower case.
    ASSERT_TRUE(writeFile(root.filePath(QStringLiteral("b.MCFG")), "x"));
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("dir.mcfg"))));
    EXPECT_TRUE(C::isOpenableProjectFile(good));
    EXPECT_FALSE(C::isOpenableProjectFile(root.filePath(QStringLiteral("b.MCFG"))));
    EXPECT_FALSE(C::isOpenableProjectFile(root.filePath(QStringLiteral("dir.mcfg"))));
    EXPECT_FALSE(C::isOpenableProjectFile(root.filePath(QStringLiteral("missing.mcfg"))));

    // Bytes no codec can read come through as something, never a crash.
    char name[] = "Tarvo";
    // The first three bytes cannot start a UTF-8 character, and the last one starts a character
    // that never ends.
    char bad[] = "\xff\xfe\x80/\xc3";
    char* argv[] = { name, bad, nullptr };
    const QStringList decoded = C::decodeArguments(2, argv);
    EXPECT_EQ(decoded.size(), 2);
    // However the bytes are decoded, they remain one argument after the program name, which makes
    // them a project file.
    EXPECT_EQ(C::parse(decoded).kind, C::ProjectFile);
}

TEST_F(MainProject, TheCommandLineOpensTheCameraAfterTheFirstPass)
{
    make();
    f.list->passesToWait = 5;
    char name[] = "Tarvo";
    char option[] = "/sn";
    char value[] = " VKGM0001 ";
    char* argv[] = { name, option, value, nullptr };
    w->SetMainFunctionInput(3, argv);
    f.settle();
    EXPECT_TRUE(f.list->calls.contains("InitEnumDevice"));
    // Five checks that had to wait and at least one more that let the window go on.
    EXPECT_GE(f.list->enumChecks, 6);
    // The spaces around the serial number are gone by the time it is looked up.
    EXPECT_TRUE(f.list->calls.contains("findCamera 2 VKGM0001"));
    EXPECT_NE(f.camera(kGige), nullptr);

    // A project file named alone on the command line opens.
    const QString path
        = project(QStringLiteral("cmd.mcfg"), section(QStringLiteral("VKGC0002"), QStringLiteral("A=1")));
    // Command line arguments arrive in the local 8-bit encoding. The array needs a name because
    // argv2 points into its buffer during the call.
    QByteArray local = path.toLocal8Bit();
    char* argv2[] = { name, local.data(), nullptr };
    w->SetMainFunctionInput(2, argv2);
    f.settle();
    EXPECT_EQ(COMMONINTERFACE::projectFile(), QDir::toNativeSeparators(path));
    EXPECT_NE(f.camera(kColour), nullptr);
}

TEST_F(MainProject, OpeningAnotherProjectOffersToSaveTheOpenOne)
{
    make();
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    const QString first
        = project(QStringLiteral("first.mcfg"), section(QStringLiteral("VKGM0001"), QStringLiteral("A=1")));
    ASSERT_TRUE(w->OpenProjectFile(first));
    w->UpdateMenuActions();
    // Action 4 is off while a camera grabs, so this makes sure that saving is possible before the
    // second project is opened.
    ASSERT_TRUE(w->GetAction(4)->isEnabled());
    const QString second
        = project(QStringLiteral("second.mcfg"), section(QStringLiteral("VKGM0001"), QStringLiteral("B=2")));
    // Answers the question with a refusal, so the open project must not be saved.
    f.shellAnswer = 0;
    f.shellBoxes.clear();
    w->OpenProjectFile(second);
    ASSERT_FALSE(f.shellBoxes.isEmpty());
    EXPECT_EQ(f.shellBoxes.first().text, QStringLiteral("Save the project file?"));
    EXPECT_EQ(f.shellBoxes.first().icon, int(VeskShellHooks::Ask));
    EXPECT_EQ(f.shellBoxes.first().title, QStringLiteral("Ask"));
    EXPECT_EQ(QString::fromUtf8(readFile(first)), section(QStringLiteral("VKGM0001"), QStringLiteral("A=1")));
}

} // namespace
