// The separate utility programs the main window starts and restarts, played
// by copies of a stub under names unique to this run (so that nothing else
// on the machine is found or killed), and the translations the program
// cannot start without. It runs beside the built program files.
#include "CentralFixture.h"
#include "TempDataRoot.h"

#include <QLocalCfg.h>
#include <QVeskMainWindow.h>
#include <VeskUtilities.h>

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

using namespace CentralFixture;
using VeskUtilities::Utility;

namespace {

// The test program runs a copy of itself with this argument. main looks for it before GoogleTest
// starts, so the child never runs the tests.
const char* const kChildMode = "--chinese-with-a-file-missing";

// Ties a utility to the tag that makes up its stub's file name and that restartedSince reports.
struct Stub {
    Utility utility;
    const char* tag;
};
// The order matters: the tests pick entries by index (0, 2 and 3), and restartedSince lists its
// tags in this order, so the expected lists follow it too.
const Stub kStubs[] = {
    { VeskUtilities::IpConfig, "IP" },
    { VeskUtilities::FirmwareUpgrade, "FW" },
    { VeskUtilities::FeatureTransfer, "FI" },
    { VeskUtilities::LogViewer, "LV" },
    { VeskUtilities::SystemInfo, "SI" },
    { VeskUtilities::BandwidthManager, "BW" },
    { VeskUtilities::CxpCard, "CX" },
    { VeskUtilities::VirtualCamera, "VC" },
    { VeskUtilities::ToolCollection, "TC" },
};

// With process id 1234567, the tag "IP" gives "tvIP234567". The name stays the same for the whole
// run, so the destructor can work it out again instead of storing it.
QString stubName(const char* tag)
{
    return QStringLiteral("tv%1%2").arg(QLatin1String(tag)).arg(QCoreApplication::applicationPid() % 1000000);
}

// Looks the process up by the name currently set for the utility, so it finds the stub once
// Utilities has renamed it. Callers take zero or less as not running.
qint64 pidOf(Utility utility)
{
    return VeskInterface::processID(VeskUtilities::fileName(utility));
}

// Copies of the stub beside the program under unique names, started, and
// killed and removed again at the end.
class Utilities {
public:
    // Must run before anything is launched: it sets both the names that launch uses and the
    // environment that the stubs inherit.
    explicit Utilities(const QString& folder)
        : m_folder(folder)
    {
        // Started processes inherit this folder, and languages() reads the stubs' records from the
        // same place.
        qputenv("TARVO_STUB_OUT", m_out.path().toLocal8Bit());
        const QString stub = QCoreApplication::applicationDirPath() + QStringLiteral("/app_utility_stub");
        for (const Stub& s : kStubs) {
            const QString copy = m_folder + QLatin1Char('/') + stubName(s.tag);
            // QFile::copy does not overwrite, so a file left under the same name would make the
            // copy fail.
            QFile::remove(copy);
            // One failure keeps m_ok false and skips the remaining copies, but the names are still
            // set for every entry.
            m_ok = m_ok && QFile::copy(stub, copy)
                && QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            VeskUtilities::setFileName(s.utility, stubName(s.tag));
        }
    }
    ~Utilities()
    {
        // All processes of a name are collected, not just one, because a start from the menu can
        // leave two copies of the same stub running.
        for (const Stub& s : kStubs) {
            QList<qint64> ids;
            VeskInterface::processID(stubName(s.tag), &ids);
            for (qint64 id : ids)
                VeskInterface::killProcess(id);
            QFile::remove(m_folder + QLatin1Char('/') + stubName(s.tag));
            VeskUtilities::setFileName(s.utility, QString());
        }
        // A marker left behind would keep the firmware utility from being restarted in the next
        // test.
        QFile::remove(marker());
    }
    bool ok() const { return m_ok; }
    // An empty file of this name is enough to make the firmware utility count as upgrading. The
    // tests create it and the destructor removes it.
    QString marker() const { return m_folder + QStringLiteral("/FirmwareExeUpgrading"); }

    // Starts every utility and waits until each runs.
    bool startAll()
    {
        // All are launched first and then waited for together, so the ten seconds cover the whole
        // set. The result is false if even one is still not running by then.
        for (const Stub& s : kStubs)
            VeskUtilities::launch(s.utility);
        return QTest::qWaitFor(
            [] {
                for (const Stub& s : kStubs) {
                    if (pidOf(s.utility) <= 0)
                        return false;
                }
                return true;
            },
            10000);
    }
    // A snapshot to hand to restartedSince. It has to be taken before the action under test, and
    // again after each restart.
    QMap<Utility, qint64> pids() const
    {
        QMap<Utility, qint64> map;
        for (const Stub& s : kStubs)
            map.insert(s.utility, pidOf(s.utility));
        return map;
    }
    // The languages each start of a utility was given, in order.
    QStringList languages(const Stub& s) const
    {
        // The stub's record holds one line per start, so a start in English followed by one in
        // Chinese reads as ENG, CH. Empty parts are skipped, so a final line break adds no entry.
        QFile file(m_out.path() + QLatin1Char('/') + stubName(s.tag) + QStringLiteral(".txt"));
        // No record yet counts as no start, which lets a test poll the size of the list.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Which utilities run under a new process now.
    QStringList restartedSince(const QMap<Utility, qint64>& before) const
    {
        QStringList restarted;
        for (const Stub& s : kStubs) {
            // A restarted utility may be gone for a moment between its end and its new start,
            // hence the wait. It ends at once for one that was left running. One that does not
            // come back within five seconds has no matching id and is listed as well.
            QTest::qWaitFor([&] { return pidOf(s.utility) > 0; }, 5000);
            if (pidOf(s.utility) != before.value(s.utility))
                restarted << QLatin1String(s.tag);
        }
        return restarted;
    }

private:
    QString m_folder;
    // Members are destroyed after the destructor's body, so this folder is removed only after the
    // stubs have been killed.
    QTemporaryDir m_out;
    bool m_ok = true;
};

// Takes the bare key that busyKey returns and stores it in the View group of the configuration
// file in the program's data folder.
void setBusy(const QString& key, bool busy)
{
    QSettings settings(
        VeskInterface::programDataPath() + QStringLiteral("/LocalConfig.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("View/") + key, busy);
    settings.sync();
}

class MainUtilities : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the stubs start, so the first entry in each stub's record is ENG.
        VeskInterface::setLanguage(QStringLiteral("ENG"));
        ASSERT_NE(f.makeMain(), nullptr);
        // The fixture's hooks only record starts. They are dropped after the window is made and
        // before startAll, so that launch creates real processes.
        VeskShellHooks::reset();
        ASSERT_TRUE(utilities.ok());
        ASSERT_TRUE(utilities.startAll());
    }
    void TearDown() override
    {
        // Both languages are process-wide, so a test that ended in Chinese would pass it on to the
        // next one.
        VeskInterface::setLanguage(QString());
        Custom::setLanguage(Custom::En_us);
    }

    // The order of these members counts: utilities is destroyed first, so the stubs are killed
    // while the window and the data folder still exist.
    TempDataRoot root;
    Fixture f;
    Utilities utilities { QCoreApplication::applicationDirPath() };
};

TEST_F(MainUtilities, ALanguageChangeRestartsTheLanguagesUtilitiesThatAreNotBusy)
{
    setBusy(VeskUtilities::busyKey(VeskUtilities::FeatureTransfer), true);
    const QMap<Utility, qint64> before = utilities.pids();
    // Entry 37 switches to Chinese; entry 36, further down, switches back to English.
    f.main->OnMenuActionTriggered(f.main->GetAction(37));
    // FI is missing because it is marked busy. BW, CX, VC and TC are not restarted for a language
    // at all.
    EXPECT_EQ(utilities.restartedSince(before), QStringList({ "IP", "FW", "LV", "SI" }));
    // The restarted ones run in the new language.
    EXPECT_EQ(utilities.languages(kStubs[0]), QStringList({ "ENG", "CH" }));
    // The busy utility was not started again, so its record still has the single entry from
    // startAll.
    EXPECT_EQ(utilities.languages(kStubs[2]), QStringList({ "ENG" }));

    // The firmware utility stays while its upgrade marker is there.
    QFile marker(utilities.marker());
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    setBusy(VeskUtilities::busyKey(VeskUtilities::FeatureTransfer), false);
    // The first change gave four utilities new ids. Compared with the old snapshot they would be
    // reported as restarted again.
    const QMap<Utility, qint64> again = utilities.pids();
    f.main->OnMenuActionTriggered(f.main->GetAction(36));
    // The roles are swapped: FI is no longer busy and restarts, while FW is held back by the
    // marker.
    EXPECT_EQ(utilities.restartedSince(again), QStringList({ "IP", "FI", "LV", "SI" }));
    // Feature transfer sat out the change to Chinese, so its second start is in English as well.
    EXPECT_EQ(utilities.languages(kStubs[2]), QStringList({ "ENG", "ENG" }));
}

TEST_F(MainUtilities, OnlyAChangedEncodingRestartsTheUtilitiesAndABusyOneStays)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    setBusy(VeskUtilities::busyKey(VeskUtilities::IpConfig), true);
    // OK with nothing changed: nothing is restarted.
    QMap<Utility, qint64> before = utilities.pids();
    f.main->OnActionOptions(0);
    EXPECT_TRUE(utilities.restartedSince(before).isEmpty());

    // A changed encoding restarts its utilities, except a busy one.
    f.options.beforeAnswer = [cfg] { cfg->SetEncodingType(cfg->GetEncodingType() == 0 ? 1 : 0); };
    // The hook above flips the encoding between 0 and 1 while the dialog is open. Each later run
    // therefore brings a real change, and the same hook serves both runs below.
    before = utilities.pids();
    f.main->OnActionOptions(0);
    // The encoding concerns IP, FW, FI and BW; IP is left out here because it is busy.
    EXPECT_EQ(utilities.restartedSince(before), QStringList({ "FW", "FI", "BW" }));

    QFile marker(utilities.marker());
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    setBusy(VeskUtilities::busyKey(VeskUtilities::IpConfig), false);
    before = utilities.pids();
    f.main->OnActionOptions(0);
    // Now the marker holds FW back, and IP, no longer busy, restarts.
    EXPECT_EQ(utilities.restartedSince(before), QStringList({ "IP", "FI", "BW" }));
}

TEST_F(MainUtilities, ToolMenuEntriesStartTheirUtilityWithTheLanguage)
{
    const QMap<Utility, qint64> before = utilities.pids();
    // Set directly and not through the menu, so no utility is restarted and the only new start is
    // the one from entry 26.
    VeskInterface::setLanguage(QStringLiteral("CH"));
    f.main->OnMenuActionTriggered(f.main->GetAction(26));
    // Waits for the second line in the record. Waiting for a process would prove nothing, since
    // the log viewer from startAll is already running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return utilities.languages(kStubs[3]).size() == 2; }, 5000));
    EXPECT_EQ(utilities.languages(kStubs[3]).last(), QStringLiteral("CH"));
    // Nothing is killed for a start from the menu: a second copy runs.
    QList<qint64> ids;
    VeskInterface::processID(VeskUtilities::fileName(VeskUtilities::LogViewer), &ids);
    EXPECT_EQ(ids.size(), 2);
    // The old id is still among the two, so the first copy was not replaced.
    EXPECT_TRUE(ids.contains(before.value(VeskUtilities::LogViewer)));
}

// ---- translations that are missing ----

// A folder that looks like the program's, with one translation file left out.
class ProgramCopy {
public:
    ProgramCopy(const QString& program, const char* missing)
    {
        const QString bin = QCoreApplication::applicationDirPath();
        m_program = m_dir.filePath(QFileInfo(program).fileName());
        // The program itself is copied, not linked. On Linux Qt resolves a link to the real file,
        // and the program would then find the complete Translation folder beside the original.
        m_ok = QFile::copy(program, m_program);
        // These are only read through their path, so links will do. The stub is needed because the
        // child builds its own Utilities from the folder it runs in.
        for (const char* link : { "rcc", "Fonts", "app_utility_stub" })
            m_ok = m_ok
                && QFile::link(
                    bin + QLatin1Char('/') + QLatin1String(link), m_dir.filePath(QLatin1String(link)));
        QDir().mkpath(m_dir.filePath(QStringLiteral("Translation")));
        const QDir translations(bin + QStringLiteral("/Translation"));
        for (const QString& file : translations.entryList(QDir::Files)) {
            // Leaves out the one file whose name matches exactly; all others are copied, so only
            // that one can fail to load.
            if (file != QLatin1String(missing))
                QFile::copy(
                    translations.filePath(file), m_dir.filePath(QStringLiteral("Translation/") + file));
        }
    }
    bool ok() const { return m_ok && m_dir.isValid(); }
    QString program() const { return m_program; }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_program;
    bool m_ok = false;
};

// The child keeps the parent's environment, but uses the test's data folder and Qt's offscreen
// platform, which needs no display.
QProcessEnvironment childEnvironment(const QString& dataRoot)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVO_DATA_ROOT"), dataRoot);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

TEST(MissingTranslation, AtStartTheProgramEndsWithStatusOneAndNamesTheFile)
{
    ProgramCopy copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Tarvo"), "Skinkit_zh_CN.qm");
    ASSERT_TRUE(copy.ok());
    TempDataRoot root;
    // Chinese, as the user chose it last time.
    QSettings custom(
        VeskInterface::programDataPath() + QStringLiteral("/CustomConfig.ini"), QSettings::IniFormat);
    // The value is stored as Base64, so CH is written as "Q0g=".
    custom.setValue(QStringLiteral("Language"), QByteArray("CH").toBase64());
    // Another process reads this file, so it has to be on disk before the program starts.
    custom.sync();

    QProcess tarvo;
    tarvo.setProcessEnvironment(childEnvironment(root.path()));
    tarvo.start(copy.program(), QStringList());
    ASSERT_TRUE(tarvo.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(tarvo.readAllStandardError());
    // Checked along with the exit code, which means nothing after a crash.
    EXPECT_EQ(tarvo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tarvo.exitCode(), 1) << err.toStdString();
    const QString file = QDir::cleanPath(copy.path(QStringLiteral("Translation/Skinkit_zh_CN.qm")));
    EXPECT_TRUE(err.contains(QStringLiteral("Tarvo: translation file could not be loaded: ") + file))
        << err.toStdString();
    // This is the logged message. Its capital T tells it apart from the line above, which the
    // program prints after its own name.
    EXPECT_TRUE(err.contains(QStringLiteral("[ERROR] Translation file could not be loaded: ") + file)
        || err.contains(QStringLiteral("Translation file could not be loaded: ") + file));
    EXPECT_FALSE(err.contains(QStringLiteral("Main window shown")));
}

TEST(MissingTranslation, FromTheMenuOnlyTheFilesBeforeItAreInstalledAndNoUtilityRestarts)
{
    // This copies the test program, not Tarvo, because the child has to drive the menu from
    // inside.
    ProgramCopy copy(QCoreApplication::applicationFilePath(), "Skinkit_zh_CN.qm");
    ASSERT_TRUE(copy.ok());
    TempDataRoot root;
    QProcess child;
    child.setProcessEnvironment(childEnvironment(root.path()));
    child.start(copy.program(), QStringList() << QLatin1String(kChildMode));
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    // Codes 2 and 3 mean that the child failed to set up its window or its stubs.
    EXPECT_EQ(child.exitCode(), 0) << QString::fromLocal8Bit(child.readAllStandardError()).toStdString();
    // Two of the translations were installed before the missing one ended the loading, yet the
    // Chinese entry is checked.
    EXPECT_TRUE(out.contains(QStringLiteral("installed=2 checked=1 restarted=0"))) << out.toStdString();
}

// The child: a main window in English, the IP utility running, then
// Chinese from the menu with the library's translation missing.
int runChineseWithAFileMissing()
{
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    Fixture f;
    if (!f.makeMain())
        return 2;
    VeskShellHooks::reset();
    Utilities utilities(QCoreApplication::applicationDirPath());
    if (!utilities.ok() || !utilities.startAll())
        return 3;
    const QMap<Utility, qint64> before = utilities.pids();
    f.main->OnMenuActionTriggered(f.main->GetAction(37));
    // Gives a restart that was still on its way time to show before the process ids are compared.
    QTest::qWait(300);
    std::printf("installed=%d checked=%d restarted=%d\n", f.main->installedTranslatorCount(),
        f.main->GetAction(37)->isChecked() ? 1 : 0, int(utilities.restartedSince(before).size()));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Both modes create widgets, so the application object comes before the choice between them.
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], kChildMode) == 0)
        return runChineseWithAFileMissing();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
