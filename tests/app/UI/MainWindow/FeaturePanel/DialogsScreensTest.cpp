// The user-set and file-access dialogs and the progress window mid-transfer
// in each built-in skin under X, over the colour camera: no text is cut,
// and a picture of each is written for looking at.

#include "DialogsFixture.h"
#include "TestWait.h"

#include "SkinFiles.h"
#include "TempDataRoot.h"
#include "TextFit.h"

#include <QFunction.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskFeatureSaveWidget.h>
#include <VeskFileAccessDialog.h>
#include <VeskProgressDialog.h>

#include <VeskCameraSim.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomSaveDoneHintDlg.h>
#include <skinkit/CustomTitleBar.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// The ThreadSanitizer runtime looks this function up by its unmangled name, hence the C linkage,
// the default visibility and the attribute that keeps it although nothing here calls it. Each line
// silences race reports whose stacks touch that library; races elsewhere are still reported.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

// Only the data root and the settings: each test loads its skin.
class ScreensEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_root = std::make_unique<TempDataRoot>();
        ASSERT_TRUE(m_root->isValid());
        ASSERT_NE(QLocalCfg::Instance(), nullptr);
    }
    // The singletons go first and the data root last, so the root still exists while they shut
    // down.
    void TearDown() override
    {
        Worker::releaseInstance();
        QTaskManager::ReleaseInstance();
        QFunction::Release();
        VeskPropertyTreeItem::releaseTransInfo();
        QLocalCfg::ReleaseInstance();
        m_root.reset();
    }

private:
    std::unique_ptr<TempDataRoot> m_root;
};

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new ScreensEnvironment);

class DialogScreens : public DialogWiring, public ::testing::WithParamInterface<const char*> {
protected:
    // Skin and languages are in place before the wiring's own set-up runs. A failed skin load ends
    // the set-up here, and the test body is then skipped.
    void SetUp() override
    {
        ASSERT_TRUE(SkinFiles::load(GetParam()));
        Custom::setLanguage(Custom::En_us);
        QLocalCfg::Instance()->m_strFeatureLangue = QStringLiteral("ENG");
        DialogWiring::SetUp();
        CustomSaveDoneHintDlg::cSetCloseInterval(100);
    }
    // The chooser and the pace are set globally and would carry over into the next skin's run. The
    // chooser also holds a reference to a local of the test body, which is gone by now, so it must
    // not stay installed. The skin is unloaded after the wiring that used it.
    void TearDown() override
    {
        VeskFileAccessDialog::setFileChooser({});
        VeskSim_SetFileAccessPace(0, 0);
        DialogWiring::TearDown();
        SkinFiles::unload(GetParam());
    }

    // Writes the widget's picture and tells what text it cuts.
    static QStringList shoot(QWidget* widget, const QString& what)
    {
        const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
        QDir().mkpath(dir);
        // The skin's name keeps the runs from overwriting each other's pictures, as in
        // FileAccess_Blue.png.
        const QString file = QStringLiteral("%1/%2_%3.png").arg(dir, what, QLatin1String(GetParam()));
        // EXPECT and not ASSERT, because an ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(widget->grab().toImage().save(file)) << file.toStdString();
        return TextFit::overflows(widget);
    }
};

} // namespace

TEST_P(DialogScreens, UserSetsFileAccessAndProgress)
{
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);

    VeskFeatureSaveWidget sets(kColour, m_panel);
    ASSERT_TRUE(sets.IsSupport());
    sets.show();
    TestWait::pumpFor(150);
    // The title names the whole camera, not cut.
    QStringList titles;
    for (QLabel* label : sets.cTitleBar()->findChildren<QLabel*>())
        titles << label->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("User Set Control(VKGC0002)")))
        << titles.join('|').toStdString();
    QStringList cut = shoot(&sets, QStringLiteral("UserSetControl"));
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    sets.close();

    VeskFileAccessDialog files(kColour, m_panel);
    ASSERT_TRUE(files.IsSupport());
    files.show();
    TestWait::pumpFor(150);
    cut = shoot(&files, QStringLiteral("FileAccess"));
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();

    // Mid-transfer: a device file of eight paced steps.
    ASSERT_TRUE(writeStoreFile("VKGC0002", QStringLiteral("UserSet1"), QByteArray(8 * 4096, 'p')));
    // The 32768 bytes at 4096 a step make the eight steps; unpaced, the transfer could end before
    // the watch timer sees it under way.
    VeskSim_SetFileAccessPace(4096, 150);
    const QString target = folder(QStringLiteral("screens")) + QStringLiteral("/mid.ubq");
    VeskFileAccessDialog::FileChooser chooser;
    chooser.saveFile
        = [&](QWidget*, const QString&, const QString&, const QString&, const QString&) { return target; };
    VeskFileAccessDialog::setFileChooser(chooser);
    // Has to live before the transfer starts, so that a box raised during it is closed and can't
    // hold up the test.
    BoxAnswerer boxes;
    bool shot = false;
    QTimer watch;
    // Ticks arrive only while onButtonCliked() below runs an event loop. A tick is passed over
    // until the progress window exists, is visible and has left 0%.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        VeskProgressDialog* progress = files.progressDialog();
        if (shot || !progress || !progress->isVisible()
            || progress->percentLabel()->text() == QStringLiteral("0%"))
            return;
        // Set before events are sent, so a tick that comes in meanwhile can't take a second
        // picture.
        shot = true;
        // As it is painted: its layout has taken the new texts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        cut = shoot(progress, QStringLiteral("FileAccessProgress"));
    });
    watch.start(100);
    files.fileList()->setCurrentIndex(0);
    // The picture has to be taken within this call, since the watch is stopped as soon as it
    // returns.
    files.onButtonCliked(1);
    watch.stop();
    // Needed beside the check on cut: with no picture taken, cut would still hold the file
    // dialog's result and could pass.
    EXPECT_TRUE(shot);
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

// Each name is handed to SkinFiles::load() and unload() and ends up in the picture names, so a new
// entry must be a skin that loads by that name.
INSTANTIATE_TEST_SUITE_P(Skins, DialogScreens, ::testing::Values("Default", "GrayWhite", "Blue"));
