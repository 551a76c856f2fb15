// The "Edit File Information" dialog: the name it builds from its controls,
// how it ends, and the local-file task asking it through the program's own
// hook table over a raw file whose name does not describe it.
#include "LogKeeper.h"
#include "TempDataRoot.h"

#include <QLocalCfg.h>
#include <QLocalRawCfg.h>
#include <QLocalTask.h>
#include <VeskHookInstaller.h>

#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>
#include <skinkit/CustomTitleBar.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One set of choices for the dialog. The defaults describe a 640 x 480 Mono8 image, and a braced
// list may stop early: { false, 641, 481, "BayerRG8" } leaves the rate at 1.
struct Answer {
    bool video = false;
    int width = 640;
    int height = 480;
    const char* token = "Mono8";
    int rate = 1;
};

// Fills the dialog's controls as a user does and presses OK.
void answer(QLocalRawCfg& dialog, const Answer& a)
{
    dialog.fileTypeCombo()->setCurrentIndex(a.video ? 1 : 0);
    dialog.widthSpin()->setValue(a.width);
    dialog.heightSpin()->setValue(a.height);
    dialog.frameRateSpin()->setValue(a.rate);
    // The items' texts start with a blank, so the token is looked up with one in front. findText
    // compares the whole text by default: " Mono8" does not stop at a longer name that begins
    // alike.
    const int format = dialog.pixelTypeCombo()->findText(QLatin1Char(' ') + QLatin1String(a.token));
    // findText gives -1 for a token the list lacks. The assertion then leaves only this helper,
    // with OK not pressed, while the calling test goes on; so a token must be spelled as in the
    // dialog's list.
    ASSERT_GE(format, 0) << a.token;
    dialog.pixelTypeCombo()->setCurrentIndex(format);
    // Button 0 is OK. click() runs its slots before it returns, so the dialog's result and its
    // corrected sides can be read right after this helper.
    dialog.cButton(0)->click();
}

TEST(RawCfgDialog, NewNameFromTheAnswer)
{
    // shownWidth is what the width spin box holds after OK; it differs from a.width where the
    // dialog lowers an odd side.
    struct Case {
        const char* name;
        QString path;
        Answer a;
        QString newName;
        int shownWidth;
    };
    // The description goes between the name and its extension: cap.raw becomes
    // cap_w640_h480_pMono8.raw, and a video adds _f25 for its rate. In /data/set.1/capture the
    // last dot stands before the last separator, so nothing is cut off and .raw is added at the
    // end. An odd 641 x 481 becomes 640 x 480 for BayerRG8 but stays as it is for Mono8.
    const Case cases[] = {
        { "image", "/home/user/cap.raw", {}, "/home/user/cap_w640_h480_pMono8.raw", 640 },
        { "video at 25", "/home/user/cap.raw", { true, 640, 480, "Mono8", 25 },
            "/home/user/cap_w640_h480_pMono8_f25.raw", 640 },
        { "Bayer video", "/home/user/cap.raw", { true, 640, 480, "BayerRG8", 25 },
            "/home/user/cap_w640_h480_pBayerRG8_f25.raw", 640 },
        // A dot in a folder is not the file's: the name stays in its folder.
        { "dot in a folder only", "/data/set.1/capture", {}, "/data/set.1/capture_w640_h480_pMono8.raw",
            640 },
        { "no dot at all", "/data/capture", {}, "/data/capture_w640_h480_pMono8.raw", 640 },
        { "two dots", "a.b.raw", {}, "a.b_w640_h480_pMono8.raw", 640 },
        { "dot in the folder and the name", "/data/set.1/cap.raw", {}, "/data/set.1/cap_w640_h480_pMono8.raw",
            640 },
        { "trailing separator", "/data/set.1/", {}, "/data/set.1/_w640_h480_pMono8.raw", 640 },
        { "non-ASCII folders", QStringLiteral("/données/été.2/prise"), {},
            QStringLiteral("/données/été.2/prise_w640_h480_pMono8.raw"), 640 },
        // Only layouts that pair columns and rows lower odd sides.
        { "odd Bayer", "/d/c.raw", { false, 641, 481, "BayerRG8" }, "/d/c_w640_h480_pBayerRG8.raw", 640 },
        { "odd Mono8 kept", "/d/c.raw", { false, 641, 481, "Mono8" }, "/d/c_w641_h481_pMono8.raw", 641 },
        { "odd RGB8 kept", "/d/c.raw", { false, 641, 3, "RGB8" }, "/d/c_w641_h3_pRGB8.raw", 641 },
        { "odd Mono16 kept", "/d/c.raw", { false, 5, 5, "Mono16" }, "/d/c_w5_h5_pMono16.raw", 5 },
        { "odd YUV422", "/d/c.raw", { false, 641, 480, "YUV422_Packed" }, "/d/c_w640_h480_pYUV422_Packed.raw",
            640 },
        { "odd packed mono", "/d/c.raw", { false, 641, 481, "Mono12_Packed" },
            "/d/c_w640_h480_pMono12_Packed.raw", 640 },
        { "packed Bayer without its blank", "/d/c.raw", { false, 640, 480, "BayerGR10_Packed" },
            "/d/c_w640_h480_pBayerGR10_Packed.raw", 640 },
        { "a side of 1 stays 1", "/d/c.raw", { false, 1, 1, "BayerRG8" }, "/d/c_w1_h1_pBayerRG8.raw", 1 },
        { "largest sides", "/d/c.raw", { false, 1000000, 999999, "Mono8" },
            "/d/c_w1000000_h999999_pMono8.raw", 1000000 },
        { "the last entry", "/d/c.raw", { false, 8, 8, "BayerRBGG8" }, "/d/c_w8_h8_pBayerRBGG8.raw", 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a dialog of its own, as the controls would carry one case's choices into
        // the next.
        QLocalRawCfg dialog(nullptr);
        answer(dialog, c.a);
        // The dialog is never shown or executed here; the click alone sets its result.
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        EXPECT_EQ(dialog.widthSpin()->value(), c.shownWidth) << "the spin box shows the width named";
        EXPECT_EQ(dialog.GetFormatFileName(c.path), c.newName);
        // formatName() gives back the name built last, here the one made for the case's path.
        EXPECT_EQ(dialog.formatName(), c.newName);
    }
}

TEST(RawCfgDialog, VideoAndBackToImageNamesNoRate)
{
    QLocalRawCfg dialog(nullptr);
    dialog.fileTypeCombo()->setCurrentIndex(1);
    // isHidden() is asked rather than isVisible(): the dialog itself is not shown, so isVisible()
    // would be false for every control in it.
    EXPECT_FALSE(dialog.frameRateSpin()->isHidden()) << "the rate is asked for a video";
    EXPECT_EQ(dialog.fileType(), QStringLiteral("video"));
    // A rate unlike the start value of 1 would show up as _f99 if the way back to image kept it.
    dialog.frameRateSpin()->setValue(99);
    dialog.fileTypeCombo()->setCurrentIndex(0);
    EXPECT_TRUE(dialog.frameRateSpin()->isHidden() && dialog.frameRateLabel()->isHidden());
    dialog.cButton(0)->click();
    // No path has been given, so the name is the bare description, without folder or extension.
    EXPECT_EQ(dialog.formatName(), QStringLiteral("_w1_h1_pMono8")) << "the start values, no rate";
}

TEST(RawCfgDialog, ControlsAsTheUserFindsThem)
{
    QLocalRawCfg dialog(nullptr);
    EXPECT_EQ(dialog.size(), QSize(370, 438));
    const QStringList& tokens = QLocalRawCfg::PixelTokens();
    ASSERT_EQ(tokens.size(), 35);
    ASSERT_EQ(dialog.pixelTypeCombo()->count(), 35);
    for (int i = 0; i < 35; ++i) {
        // The list keeps the order of PixelTokens(), and each item carries its index there as
        // data; a token inserted in the middle shifts the numbers of those after it.
        EXPECT_EQ(dialog.pixelTypeCombo()->itemText(i), QLatin1Char(' ') + tokens.at(i));
        EXPECT_EQ(dialog.pixelTypeCombo()->itemData(i).toInt(), i);
    }
    EXPECT_EQ(dialog.pixelTypeCombo()->currentText(), QStringLiteral(" Mono8"));
    EXPECT_EQ(dialog.fileTypeCombo()->currentText(), QStringLiteral(" image"));
    EXPECT_TRUE(dialog.frameRateSpin()->isHidden()) << "an image has no rate";
    struct Spin {
        CustomSpinBox* box;
        int max;
    };
    for (const Spin& s : { Spin { dialog.widthSpin(), 1000000 }, Spin { dialog.heightSpin(), 1000000 },
             Spin { dialog.frameRateSpin(), 500 } }) {
        EXPECT_EQ(s.box->minimum(), 1);
        EXPECT_EQ(s.box->maximum(), s.max);
        EXPECT_EQ(s.box->value(), 1);
        EXPECT_EQ(s.box->singleStep(), 2);
        // The tool tip repeats the box's own limits, so a changed maximum must change both:
        // "Range:1 to 500" for the rate.
        EXPECT_EQ(s.box->toolTip(), QStringLiteral("Range:1 to %1").arg(s.max));
    }
    EXPECT_EQ(dialog.cButton(0)->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.cButton(1)->text(), QStringLiteral("Cancel"));
}

// exec() tells how the dialog ended: 1 only after OK.
TEST(RawCfgDialog, EndsWithOkCancelOrClose)
{
    struct Case {
        const char* name;
        std::function<void(QLocalRawCfg&)> end;
        int result;
    };
    const Case cases[] = {
        { "OK", [](QLocalRawCfg& d) { d.cButton(0)->click(); }, 1 },
        { "Cancel", [](QLocalRawCfg& d) { d.cButton(1)->click(); }, 0 },
        { "title bar's close", [](QLocalRawCfg& d) { d.close(); }, 0 },
        { "another button index",
            [](QLocalRawCfg& d) {
                // An index that belongs to neither button. The Cancel click after it gives exec()
                // its end, with 0.
                d.onButtonCliked(7);
                d.cButton(1)->click();
            },
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLocalRawCfg dialog(nullptr);
        // exec() blocks in its own event loop, so the ending is queued beforehand and runs from
        // inside that loop. The references it captures hold because exec() returns within the same
        // turn of the loop.
        QTimer::singleShot(50, &dialog, [&] { c.end(dialog); });
        EXPECT_EQ(dialog.exec(), c.result);
    }
}

// The local-file task over a raw file without a description asks the
// program's dialog (the hook start-up installs); the file then plays under
// the new name, or is given up untouched.
class RawCfgThroughTask : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QLocalCfg::Instance());
        // The program's own hooks are taken whole and only the two that would put windows on the
        // screen are replaced, so renameRawFile still leads to the real dialog.
        QLocalTask::Hooks hooks = VeskHookInstaller::LocalTaskHooks();
        hooks.errorBox = [this](const QString& text) { m_errors << text; };
        hooks.loadingDialog = [](bool, const QString&) {};
        QLocalTask::SetHooks(hooks);
    }
    void TearDown() override
    {
        // The errorBox hook holds a pointer to this fixture, so the hooks are emptied before the
        // fixture goes.
        QLocalTask::SetHooks(QLocalTask::Hooks());
        QLocalCfg::ReleaseInstance();
    }
    // Answers the dialog when it comes up; *asked turns true.
    void answerWhenAsked(const Answer& a, bool accept, bool* asked)
    {
        // The helper returns before the dialog exists, so the timer belongs to the application and
        // the lambda copies the answer. Only the pointer behind asked is copied: the caller's flag
        // must live until the dialog has come up.
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, [=] {
            // The task makes the dialog itself and hands it to nobody, so it is looked for among
            // the top-level windows. The timer fires from the event loop that runs while the
            // dialog waits.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QLocalRawCfg*>(w);
                // A dialog that is not yet on the screen is left for the next tick, so that the
                // click falls while it is waiting for its answer.
                if (!dialog || !dialog->isVisible())
                    continue;
                *asked = true;
                // The timer is still delivering its signal to this lambda, so it is deleted later
                // and not on the spot.
                poll->deleteLater();
                if (accept)
                    answer(*dialog, a);
                else
                    dialog->cButton(1)->click();
                return;
            }
        });
        poll->start(50);
    }

    TempDataRoot m_root;
    // The texts the task would have shown in an error box, in the order they came.
    QStringList m_errors;
};

// Start-up fills the dialog in, so it no longer names it among the steps
// the sessions run without.
TEST_F(RawCfgThroughTask, StartUpNoLongerMissesTheDialog)
{
    // The log keeper is made before Install() so that it is there for the lines start-up writes.
    LogKeeper log;
    VeskHookInstaller::Install();
    EXPECT_TRUE(bool(VeskHookInstaller::LocalTaskHooks().renameRawFile));
    const QStringList lines = LogKeeper::lines().filter(QStringLiteral("Camera sessions run without"));
    // Other steps may still be named as missing; only a line that mentions the raw-file step
    // fails.
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QLatin1String("raw-file"))) << line.toStdString();
}

TEST_F(RawCfgThroughTask, AnsweredFilePlaysUnderItsNewName)
{
    // A video of three odd-width Mono8 frames.
    const QString folder = m_root.filePath(QStringLiteral("set.1"));
    // The dot in the folder's name puts the name building to the test through the task as well:
    // the new file must stay in set.1.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/capture.raw");
    {
        // The inner block closes the file, which writes out its bytes before the task reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Mono8 takes one byte a pixel: 641 x 3 is 1923 bytes a frame, 5769 for the three. A width
        // lowered to 640 would no longer match these rows.
        f.write(QByteArray(641 * 3 * 3, '\x50'));
    }
    QLocalTask task(-9);
    bool asked = false;
    // The poll has to run before ReadLocalFile(), which does not return until the dialog has been
    // answered.
    answerWhenAsked({ true, 641, 3, "Mono8", 25 }, true, &asked);
    ASSERT_TRUE(task.ReadLocalFile(path));
    EXPECT_TRUE(asked);
    // A video's frames are read once it plays.
    task.ActionLocalPlaying();
    const QString named = folder + QStringLiteral("/capture_w641_h3_pMono8_f25.raw");
    // The new path is waited for with the event loop running, as it need not be set when
    // ActionLocalPlaying() returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return task.FilePath() == named; }, 10000))
        << task.FilePath().toStdString();
    EXPECT_TRUE(QFileInfo::exists(named));
    EXPECT_EQ(task.Width(), 641u) << "an odd Mono8 width is the file's own";
    EXPECT_EQ(task.Height(), 3u);
    EXPECT_EQ(task.FrameRate(), 25.0f);
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('|').toStdString();
    task.Release();
}

TEST_F(RawCfgThroughTask, RejectedOrTooLargeLeavesTheFileAlone)
{
    struct Case {
        const char* name;
        bool accept;
        Answer a;
        QString error;
    };
    // A width of 70000 lies within the spin box's 1000000, so the dialog accepts it and the
    // refusal comes from the task.
    const Case cases[] = {
        { "cancelled", false, {}, QString() },
        { "wider than the task plays", true, { false, 70000, 2, "Mono8" }, "Failed to open the file." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through both cases, so one case's errors must not count for the next.
        m_errors.clear();
        const QString folder = m_root.filePath(QStringLiteral("raw"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/plain.raw");
        {
            QFile f(path);
            // Both cases use the same path; WriteOnly empties the file the first one left.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(16, '\x10'));
        }
        QLocalTask task(-10);
        bool asked = false;
        answerWhenAsked(c.a, c.accept, &asked);
        EXPECT_FALSE(task.ReadLocalFile(path));
        EXPECT_TRUE(asked);
        // Lets an error text that was only queued arrive before the list is looked at.
        QApplication::processEvents();
        // An empty text means that the case makes no demand on the errors.
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(m_errors.contains(c.error)) << m_errors.join('|').toStdString();
        }
        // The exact listing catches a renamed file as well as an added one.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { "plain.raw" }) << "no copy made";
        task.Release();
    }
}

} // namespace
