/*
 * Checks the system queries without depending on the machine's real command output. The fixture
 * installs a runner that answers each command from a table of canned texts and records the
 * command, so the tests decide what the parsers see and can tell when a cached value is used. The
 * last two cases use no runner: a process-wide sleep flag and the real primary screen.
 */
#include "VeskTestHooks.h"

#include <basekit/VeskSystemInfo_linux.h>

#include <QGuiApplication>
#include <QMap>
#include <QScreen>

#include <gtest/gtest.h>

using namespace VeskInterface;

namespace {

// Canned command output; every command run is counted.
class SystemInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestHooks::setSystemCommandRunner([this](const QString& command) {
            m_commands << command;
            // The first key contained in the command wins, in the sorted order of QMap. A command
            // without a matching key gets an empty text, which is how tests play a failing source.
            for (auto it = m_outputs.cbegin(); it != m_outputs.cend(); ++it) {
                if (command.contains(it.key()))
                    return it.value();
            }
            return QString();
        });
    }
    // The runner captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { TestHooks::setSystemCommandRunner({}); }

    QMap<QString, QString> m_outputs;
    QStringList m_commands;
};

TEST_F(SystemInfoTest, ParseMemoryTable)
{
    // Units match in any case and with spaces around them. Division drops the remainder: 16254908
    // / 1024 gives 15873, and 3 MB in GB gives 0. A number without a unit counts only when bytes
    // are asked for.
    const struct {
        const char* text;
        const char* unit;
        qint64 expected;
    } cases[] = {
        { "16254908 kB", " KB", 16254908 },
        { "16254908 kB", "MB", 15873 },
        { "2 GB", "MB", 2048 },
        { "512", "KB", 0 },
        { "512", "", 0 },
        { "2048", "B", 2048 },
        { "kB", " KB", 0 },
        { "3 MB", "gb", 0 },
        { "1 GB", "kb", 1048576 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseMmeory(QString::fromLatin1(c.text), QString::fromLatin1(c.unit)), c.expected)
            << c.text << " / " << c.unit;
}

TEST_F(SystemInfoTest, AvailableMemoryPrefersMemAvailable)
{
    m_outputs[QStringLiteral("MemAvailable")] = QStringLiteral("      8123456 kB\n");
    EXPECT_EQ(availbleMmeory(), QStringLiteral("8123456 kB"));
}

TEST_F(SystemInfoTest, AvailableMemoryFromFreeBuffersAndCached)
{
    // No text is set for MemAvailable, so that query comes back empty and the separate figures are
    // used.
    m_outputs[QStringLiteral("MemFree")] = QStringLiteral("   1000 kB\n");
    m_outputs[QStringLiteral("Buffers")] = QStringLiteral("   100 kB\n");
    m_outputs[QStringLiteral("Cached")] = QStringLiteral("   400 kB\n   77 kB\n");
    EXPECT_EQ(availbleMmeory(), QStringLiteral("1400 KB"));
}

TEST_F(SystemInfoTest, TrimmedCommandTexts)
{
    m_outputs[QStringLiteral("cpuinfo")] = QStringLiteral("      4  ARM Cortex-A72\n");
    m_outputs[QStringLiteral("MemTotal")] = QStringLiteral("   3884164 kB\n");
    // Only the ends are trimmed; the double space inside stays.
    EXPECT_EQ(cpu(), QStringLiteral("4  ARM Cortex-A72"));
    EXPECT_EQ(totalMmeory(), QStringLiteral("3884164 kB"));
    EXPECT_EQ(numOfCpu().toInt() > 0, true);
    EXPECT_EQ(byteOrder(), QStringLiteral("Little Endian"));
    EXPECT_TRUE(graphicsChips().isEmpty());
    EXPECT_EQ(systemType(), 2);
}

TEST_F(SystemInfoTest, OperatingSystemFallsBackToRedhatRelease)
{
    m_outputs[QStringLiteral("redhat-release")] = QStringLiteral("CentOS Linux release 7.9\n");
    // The fallback text keeps its line end, while the lsb_release text is trimmed.
    EXPECT_EQ(operatingSys(), QStringLiteral("CentOS Linux release 7.9\n"));
    m_outputs[QStringLiteral("lsb_release")] = QStringLiteral("\tDebian GNU/Linux 12 (bookworm)\n");
    EXPECT_EQ(operatingSys(), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
}

TEST_F(SystemInfoTest, PlatformCodeTable)
{
    // The names are case-sensitive: raspberrypi in lower case is not taken for code 8, so that row
    // is decided by its CentOS text. A system matching none gives 0.
    const struct {
        const char* kernel;
        const char* os;
        int code;
    } cases[] = {
        { "Linux RaspberryPi 5.10 armv7l", "", 8 },
        { "Linux odroid 4.9 aarch64", "", 9 },
        { "Linux host 5.4.0-Ubuntu SMP", "", 10 },
        { "Linux host 3.10", "CentOS Linux 7", 11 },
        { "Linux host 3.10", "RedHat Enterprise", 12 },
        { "Linux raspberrypi 5.10", "CentOS", 11 },
        { "Linux host 6.1", "Debian GNU/Linux 12", 0 },
    };
    for (const auto& c : cases) {
        // The code is cached, so the runner is installed anew for every row; otherwise the second
        // row would still see the 8 of the first.
        TearDown();
        m_outputs.clear();
        SetUp();
        m_outputs[QStringLiteral("uname")] = QString::fromLatin1(c.kernel);
        m_outputs[QStringLiteral("lsb_release")] = QString::fromLatin1(c.os);
        EXPECT_EQ(systemName(), c.code) << c.kernel << " / " << c.os;
        // Cached: a second call runs no command.
        m_commands.clear();
        EXPECT_EQ(systemName(), c.code);
        EXPECT_TRUE(m_commands.isEmpty());
    }
}

TEST(SystemInfo, SleepFlag)
{
    EXPECT_FALSE(isPCSleep());
    setIsPCSleep(true);
    EXPECT_TRUE(isPCSleep());
    // The flag outlives the test, so it is set back to its starting value.
    setIsPCSleep(false);
    EXPECT_FALSE(isPCSleep());
}

TEST(SystemInfo, ResolutionOfThePrimaryScreen)
{
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(resolution(), QStringLiteral("%1*%2").arg(g.width()).arg(g.height()));
}

} // namespace
