/*
 * Checks shell commands, process lookup and killing, disk queries and a bounded copy against the
 * real system. The process cases start copies of sleep through a shared fixture, find them by name
 * or id, and wait for them to end after a kill. The disk cases work inside a temporary folder of
 * their own. Two cases prove that something does not happen: a marker file must not appear, and a
 * forked child must not die from a signal.
 */
#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace VeskInterface;

namespace {

TEST(ExecCommand, ReturnsAllLinesAndLongLinesWhole)
{
    // The doubled backslashes leave \n in the command text, so it is printf that turns them into
    // line ends.
    EXPECT_EQ(execCommand(QStringLiteral("printf 'one\\ntwo\\n'")), QStringLiteral("one\ntwo\n"));
    const QString longLine = execCommand(QStringLiteral("head -c 1000 /dev/zero | tr '\\0' x"));
    EXPECT_EQ(longLine, QString(1000, QLatin1Char('x')));
}

TEST(ExecCommand, KeepsACharacterSplitAcrossReads)
{
    // 253 letters put the two bytes of the e-acute on both sides of the
    // 254-byte read boundary.
    const QString out
        = execCommand(QStringLiteral("head -c 253 /dev/zero | tr '\\0' a; printf '\\303\\251'"));
    EXPECT_EQ(out, QString(253, QLatin1Char('a')) + QChar(0xE9));
}

TEST(ExecCommand, CommandThatPrintsNothing)
{
    // QString compares null and empty as equal, so either result passes.
    EXPECT_EQ(execCommand(QStringLiteral("true")), QString());
}

// A program of a unique name, copied from sleep, so that looking it up and
// killing it can only reach our own children.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // With process id 4242 the name is tvp4242, short enough for the 15 characters that Linux
        // keeps of a process name.
        m_name = QStringLiteral("tvp%1").arg(QCoreApplication::applicationPid());
        m_program = m_root.filePath(m_name);
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), m_program));
        QFile::setPermissions(
            m_program, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    }
    void TearDown() override
    {
        // Ends whatever a test left running. Members are destroyed in reverse order, so m_children
        // goes before m_root and the program file outlasts its processes.
        for (auto& child : m_children) {
            if (child->state() != QProcess::NotRunning) {
                child->kill();
                child->waitForFinished(5000);
            }
        }
    }
    // The returned pointer belongs to m_children. It stays valid when a later call grows the
    // vector, because only the unique_ptr moves. The child sleeps 30 seconds, longer than the
    // 5-second waits, so an end within a wait comes from the kill.
    QProcess* startChild()
    {
        m_children.push_back(std::make_unique<QProcess>());
        QProcess* child = m_children.back().get();
        child->start(m_program, QStringList() << QStringLiteral("30"));
        EXPECT_TRUE(child->waitForStarted(5000));
        return child;
    }

    TempDataRoot m_root;
    QString m_name;
    QString m_program;
    std::vector<std::unique_ptr<QProcess>> m_children;
};

TEST_F(ProcessTest, FindsEveryProcessOfAName)
{
    QProcess* first = startChild();
    QProcess* second = startChild();
    QList<qint64> ids;
    const qint64 id = processID(m_name, &ids);
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(id, ids.first());
    EXPECT_TRUE(ids.contains(first->processId()));
    EXPECT_TRUE(ids.contains(second->processId()));
}

TEST_F(ProcessTest, KillByNameEndsOnlyThoseProcesses)
{
    QProcess* first = startChild();
    QProcess* second = startChild();
    // Both waits must come before the second lookup: they reap the children, which would otherwise
    // linger as zombies under the same name. CrashExit is how QProcess reports death by a signal.
    killProcess(m_name);
    EXPECT_TRUE(first->waitForFinished(5000));
    EXPECT_TRUE(second->waitForFinished(5000));
    EXPECT_EQ(first->exitStatus(), QProcess::CrashExit);
    QList<qint64> ids;
    EXPECT_EQ(processID(m_name, &ids), -1);
    EXPECT_TRUE(ids.isEmpty());
}

TEST_F(ProcessTest, KillById)
{
    QProcess* child = startChild();
    // processId() is a qint64, so this picks the overload that takes an id, not a name.
    killProcess(child->processId());
    EXPECT_TRUE(child->waitForFinished(5000));
}

TEST(Process, NamesThatAreNotProgramNamesAreRefusedAndNeverReachAShell)
{
    TempDataRoot root;
    const QString marker = root.filePath(QStringLiteral("pwned"));
    // The first three would create the marker file if a shell expanded them: by a second command,
    // by $( ) and by backticks. The last two cover a space and an empty name.
    const QString names[] = {
        QStringLiteral("sleep; touch ") + marker,
        QStringLiteral("$(touch ") + marker + QStringLiteral(")"),
        QStringLiteral("`touch ") + marker + QStringLiteral("`"),
        QStringLiteral("a b"),
        QString(),
    };
    for (const QString& name : names) {
        QList<qint64> ids;
        EXPECT_EQ(processID(name, &ids), -1) << qPrintable(name);
        EXPECT_TRUE(ids.isEmpty());
        killProcess(name);
    }
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(Process, UnknownNameAndIdsBelowOne)
{
    QList<qint64> ids;
    EXPECT_EQ(processID(QStringLiteral("no-such-program-tarvo"), &ids), -1);
    EXPECT_TRUE(ids.isEmpty());
    // kill(0) and kill(-group) reach a whole process group: the calls run in
    // a child that leads a group of its own, so that a wrong kill takes
    // down only the child, which must survive them.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Without a group of its own the child would aim the calls below at the test runner's
        // group, so it gives up with 10. It leaves through _exit, which skips the exit handlers
        // and stream buffers copied from the parent.
        if (setpgid(0, 0) != 0)
            _exit(10);
        killProcess(qint64(0));
        killProcess(-qint64(getpgrp()));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Disk, IsDiskFull)
{
    TempDataRoot root;
    bool ok = true;
    // A folder that does not exist answers true with ok false, so true means a full disk only when
    // ok is true as well. ok is preset to the opposite value to show that the call writes it.
    EXPECT_TRUE(IsDiskFull(root.filePath(QStringLiteral("missing/dir/file.bmp")), 0, &ok));
    EXPECT_FALSE(ok);
    ok = false;
    EXPECT_FALSE(IsDiskFull(root.path(), 0, &ok));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(IsDiskFull(root.filePath(QStringLiteral("image.bmp")), 1, &ok));
    EXPECT_TRUE(ok);
    // No disk has this many bytes free, so the answer is full although the query itself succeeds.
    EXPECT_TRUE(IsDiskFull(root.path(), std::numeric_limits<qint64>::max(), &ok));
    EXPECT_TRUE(ok);
}

TEST(Disk, PermissionProbeLeavesTheUsersFilesAlone)
{
    TempDataRoot root;
    const QString folder = root.filePath(QStringLiteral("img"));
    QDir().mkpath(folder);
    const QString userFile = folder + QStringLiteral("/Permission.Test");
    {
        // The inner scope closes the file, so its bytes are on disk before the probes run.
        QFile file(userFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // With true the path names a file, which need not exist, and its folder counts; with false the
    // path is the folder itself.
    EXPECT_TRUE(testDirPermission(folder + QStringLiteral("/a.bmp"), true));
    EXPECT_TRUE(testDirPermission(folder, false));
    QFile file(userFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
    // Nothing else is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
        QStringList() << QStringLiteral("Permission.Test"));
    EXPECT_FALSE(testDirPermission(root.filePath(QStringLiteral("missing")), false));
    EXPECT_FALSE(testDirPermission(root.filePath(QStringLiteral("missing/a.bmp")), true));
}

TEST(Memory, BoundedCopy)
{
    char dst[8];
    std::memset(dst, 'z', sizeof dst);
    // Ten bytes do not fit into eight: the whole destination is zeroed instead of receiving a
    // shortened copy. A null source with a count above zero ends the same way.
    CrossPlatMemcpy_s(dst, sizeof dst, "abcdefghij", 10);
    EXPECT_EQ(std::string(dst, 8), std::string(8, '\0'));
    std::memset(dst, 'z', sizeof dst);
    CrossPlatMemcpy_s(dst, sizeof dst, nullptr, 3);
    EXPECT_EQ(std::string(dst, 8), std::string(8, '\0'));
    std::memset(dst, 'z', sizeof dst);
    // A count of zero leaves the destination as it was, so the z fill is still there for the next
    // copy, which replaces three bytes only.
    CrossPlatMemcpy_s(dst, sizeof dst, "abc", 0);
    EXPECT_EQ(std::string(dst, 8), std::string(8, 'z'));
    CrossPlatMemcpy_s(dst, sizeof dst, "abc", 3);
    EXPECT_EQ(std::string(dst, 8), std::string("abczzzzz"));
}

} // namespace
