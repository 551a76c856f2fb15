/*
 * Exercises single start-up steps without going through VeskStartup::run(): the core-file limit,
 * the language choice, font loading, the native event filter and the main window's registration.
 * Several of them change state of the whole process, namely resource limits, Qt resources, the
 * language and fontconfig's application fonts. For that reason the limit is lowered only in a
 * child process, the library skin is registered once, and the language is reset after its test.
 */
#include "COMMONINTERFACE.h"
#include "QVeskMainWindow.h"
#include "VeskNativeEventFilter.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>
#include <skinkit/HotKeyEvent.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QResource>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Cast to the unsigned type of the rlimit fields, so the comparisons do not mix signedness.
const rlim_t kGiB = static_cast<rlim_t>(VeskStartup::kCoreFileLimit);

void registerLibrarySkin()
{
    // The static makes the registration happen once per process, however many tests call this
    // helper.
    static const bool done = QResource::registerResource(
        QStringLiteral(TARVO_OUTPUT_DIR) + QStringLiteral("/rcc/Skinkit_Default.rcc"));
    // A failed assertion returns from this helper only; the calling test is marked as failed but
    // goes on.
    ASSERT_TRUE(done);
}

// Child side of the death test: exit code 0 when the limits are as expected.
void lowerThenRaise()
{
    rlimit low {};
    low.rlim_cur = 4096;
    low.rlim_max = 4096;
    // Each exit code names its step: 10 for setting the limit, 11 for reading it back, 12 for an
    // unexpected pair of values. _exit() ends the child without running exit handlers or static
    // destructors.
    if (setrlimit(RLIMIT_CORE, &low) != 0)
        _exit(10);
    Linux_CoredDump();
    rlimit after {};
    if (getrlimit(RLIMIT_CORE, &after) != 0)
        _exit(11);
    // Raising the hard limit needs CAP_SYS_RESOURCE (root alone may lack it):
    // either both limits were raised together or neither changed.
    const bool raised = after.rlim_cur == kGiB && after.rlim_max == kGiB;
    const bool unchanged = after.rlim_cur == 4096 && after.rlim_max == 4096;
    _exit(raised || unchanged ? 0 : 12);
}

} // namespace

TEST(StartupCoreLimit, RaisesBothLimitsWhenTheHardLimitAllows)
{
    rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &before), 0);
    Linux_CoredDump();
    rlimit after {};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &after), 0);
    // No privilege is needed to bring a hard limit down, so the result is exact here: an unlimited
    // hard limit ends as kGiB.
    if (before.rlim_max == RLIM_INFINITY || before.rlim_max >= kGiB) {
        EXPECT_EQ(after.rlim_cur, kGiB);
        EXPECT_EQ(after.rlim_max, kGiB);
    } else {
        const bool raised = after.rlim_cur == kGiB && after.rlim_max == kGiB;
        const bool unchanged = after.rlim_cur == before.rlim_cur && after.rlim_max == before.rlim_max;
        EXPECT_TRUE(raised || unchanged);
    }
}

TEST(StartupCoreLimitDeathTest, LowHardLimitOfAnUnprivilegedProcessStaysAndStartUpGoesOn)
{
    // This style starts the test binary anew for the child instead of going on from a plain fork,
    // which is risky once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a child process: lowering the hard limit cannot be undone there.
    EXPECT_EXIT(lowerThenRaise(), ::testing::ExitedWithCode(0), "");
}

TEST(StartupLanguage, OnlyUpperCaseChSelectsChinese)
{
    TempDataRoot root;
    registerLibrarySkin();
    struct Case {
        const char* code;
        Custom::Language expected;
    };
    // The order matters, because each row starts from the language the row before left behind.
    // "ch" after "CH" has to switch back to English, and the second "CH" has to switch to Chinese
    // again.
    const Case cases[] = {
        { "CH", Custom::Zh_cn },
        { "ch", Custom::En_us },
        { "ENG", Custom::En_us },
        { "CH", Custom::Zh_cn },
        { "", Custom::En_us },
        { "Ch", Custom::En_us },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        VeskInterface::setLanguage(QString::fromLatin1(c.code));
        InitLanguage();
        EXPECT_EQ(Custom::language(), c.expected);
    }
    VeskInterface::setLanguage(QString());
}

// Whether fontconfig's application fonts hold a file below the folder.
static bool applicationFontFileBelow(const QString& folder)
{
    // The closing slash limits the match to files inside the folder; without it "/x/sub" would
    // also match "/x/sub2/B.ttf".
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    // Null stands for the current configuration. The set may be null when there are no application
    // fonts, hence the test in the loop condition.
    FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch
            && QByteArray(reinterpret_cast<const char*>(file)).startsWith(prefix))
            return true;
    }
    return false;
}

TEST(StartupFonts, LoadsTheFontFilesOfTheFolderAndSkipsTheRest)
{
    // Without subfolders the folder goes to fontconfig whole (through its
    // cache); with one, file by file, so that the subfolder's fonts stay out.
    for (const bool subfolder : { false, true }) {
        SCOPED_TRACE(subfolder ? "with a subfolder" : "without subfolders");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(TARVO_OUTPUT_DIR) + QStringLiteral("/Fonts/DejaVuSans-Bold.ttf"),
                dir.filePath("A.ttf")));
        QFile notes(dir.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("not a font");
        notes.close();
        QFile truncated(dir.filePath(QStringLiteral("broken.ttf")));
        ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
        // The length is given because the data starts with a zero byte, at which the C-string
        // overload would stop and write nothing.
        truncated.write("\x00\x01\x00\x00", 4);
        truncated.close();
        if (subfolder) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(TARVO_OUTPUT_DIR) + QStringLiteral("/Fonts/DejaVuSans.ttf"),
                    dir.filePath("sub/B.ttf")));
        }
        // One in both passes: A.ttf counts, while the text file, the broken font and the font in
        // the subfolder do not.
        EXPECT_EQ(VeskStartup::loadApplicationFonts(dir.path()), 1);
        // The count alone would not show a subfolder font that fontconfig had picked up by itself,
        // so its font set is searched too.
        EXPECT_FALSE(applicationFontFileBelow(dir.filePath(QStringLiteral("sub"))));
    }
    QTemporaryDir dir;
    EXPECT_EQ(VeskStartup::loadApplicationFonts(dir.filePath(QStringLiteral("missing"))), 0);
}

TEST(StartupNativeFilter, PassesEveryEventOn)
{
    VeskNativeEventFilter filter(nullptr);
    long result = 0;
    // False lets Qt go on handling the event. The message is null, so the answer cannot depend on
    // its content.
    EXPECT_FALSE(filter.nativeEventFilter(QByteArrayLiteral("xcb_generic_event_t"), nullptr, &result));
}

TEST(StartupMainWindow, RegistersItselfAndUnregistersWhenGone)
{
    TempDataRoot root;
    registerLibrarySkin();
    // Created on the heap so that the test can destroy it midway and look at both registrations
    // afterwards.
    auto* w = new QVeskMainWindow(nullptr);
    // Both registrations are in place after construction, before InitWidget() is called.
    EXPECT_EQ(COMMONINTERFACE::mainWindow(), w);
    EXPECT_EQ(Custom::mainDialog(), w);
    EXPECT_TRUE(w->InitWidget());

    delete w;
    // Both pointers must be null again, or later callers would reach a deleted window.
    EXPECT_EQ(COMMONINTERFACE::mainWindow(), nullptr);
    EXPECT_EQ(Custom::mainDialog(), nullptr);
}
