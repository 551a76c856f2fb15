// The central window's dispatcher: every command identifier from 30 to 95
// over a connected virtual camera, the guard in front of it and its small
// actions.
#include "CentralFixture.h"
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>
#include <QMessageLogMngWidget.h>
#include <VeskEventLogWidget.h>
#include <VeskListenTools.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace CentralFixture;

namespace {

class CentralCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        CustomSaveDoneHintDlg::cSetCloseInterval(10);
        ASSERT_NE(f.makeCentral(), nullptr);
        // The fixture's maker fills this pointer while the window is being initialised, and
        // connect() returns false without it.
        ASSERT_NE(f.list, nullptr);
        ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
        ASSERT_EQ(f.central->currentCameraID(), kGige);
    }
    // The fixture's destructor does not touch the language, so a test that changed it is undone
    // here.
    void TearDown() override { VeskInterface::setLanguage(QString()); }

    // Everything the stand-ins recorded, to see that a command did nothing.
    QStringList everything() const
    {
        // The lists are joined source by source, not in order of time. The result only serves to
        // compare two snapshots: equal ones mean that nothing collected here was recorded in
        // between.
        QStringList all = f.list->calls + f.panel.calls + f.tools.calls + f.thermal.calls + f.started
            + f.dialogCaptions + f.urls;
        for (FakeFeatureTree* tree : f.panel.trees) {
            for (const QString& call : tree->calls) {
                // The guard closes the tree's editor with this call, which says nothing about the
                // command's own action, so it is left out of the snapshot.
                if (call != QLatin1String("ClearTreeViewInfo"))
                    all << call;
            }
        }
        for (long id : { kGige, -1L, -2L }) {
            if (FakeView* view = f.view(id))
                all += view->calls;
        }
        for (const Box& box : f.boxes)
            all << box.text;
        return all;
    }

    // The order of these two members matters: the folder is made before the fixture and removed
    // after it, so the windows are gone before their data folder is.
    TempDataRoot root;
    Fixture f;
};

TEST_F(CentralCommands, EachCommandReachesItsActionAndTheRestDoNothing)
{
    FakeView* view = f.view(kGige);
    ASSERT_NE(view, nullptr);
    // Camera 5 is listed but never opened; command 45 in the table is sent with its id.
    ASSERT_TRUE(f.list->addCamera(5, 1, "VKGC0002", 3));

    struct Case {
        int command;
        long id;
        // A predicate rather than a value, because it has to be evaluated after the command has
        // been sent and not while the table is built.
        std::function<bool()> reached;
    };
    // The inner lambda copies call, since the parameter is gone once the helper returns; f and
    // view are taken by reference and outlive the table.
    auto viewDid
        = [&](const char* call) { return [&, call] { return view->calls.contains(QLatin1String(call)); }; };
    auto listDid = [&](const QString& call) { return [&, call] { return f.list->calls.contains(call); }; };
    auto panelDid
        = [&](const char* call) { return [&, call] { return f.panel.calls.contains(QLatin1String(call)); }; };
    // The rows run in order on one fixture and nothing is cleared between them, so a predicate
    // should look for something that no earlier row leaves behind. Row 56 demands exactly one
    // started program, so a row placed before it must not start another.
    const Case cases[] = {
        { 30, kGige,
            [&] {
                return f.tools.calls.contains("SetDeviceListWidget")
                    && !f.central->actionCommandWidget()->isHidden();
            } },
        { 45, 5, listDid(QStringLiteral("ForceDeviceIP 5")) },
        { 48, kGige, viewDid("ChangedDisplayMode") },
        { 51, kGige, listDid(QStringLiteral("OnModifiedIP")) },
        { 52, kGige, listDid(QStringLiteral("OnEditMulticast")) },
        { 53, kGige, listDid(QStringLiteral("OnRenameUserID")) },
        { 54, kGige, [&] { return VeskEventLogWidget::instance(kGige, nullptr)->isVisible(); } },
        { 55, kGige, [&] { return f.dialogCaptions.contains("Save GenICam XML"); } },
        { 56, kGige,
            [&] { return f.started.size() == 1 && f.started.first().endsWith("/TarvoNetAdapter ENG"); } },
        { 57, kGige, listDid(QStringLiteral("OnAddRemoteCamera")) },
        { 58, kGige, [&] { return f.tools.calls.contains("execBauderatesDlg 1"); } },
        { 68, kGige, [&] { return f.embeddedPanel()->isVisible() && !f.embeddedPanel()->isModal(); } },
        { 69, kGige, [&] { return f.statusPanel()->isVisible(); } },
        { 70, kGige, [&] { return f.central->messageLogWidget()->isVisible(); } },
        { 71, kGige, viewDid("DisplayZoomIn") },
        { 72, kGige, viewDid("DisplayZoomOut") },
        { 73, kGige, viewDid("DisplayZoomToFit") },
        { 74, kGige, viewDid("DisplayResume") },
        { 75, kGige, viewDid("RotateLeft") },
        { 76, kGige, viewDid("RotateRight") },
        { 88, kGige, [&] { return f.dialogCaptions.contains("RGB Export"); } },
        { 91, kGige, [&] { return f.panel.tree(kGige)->calls.contains("LoadCamFeatures 0"); } },
        { 92, kGige, [&] { return f.panel.tree(kGige)->calls.contains("SaveCamFeatures 0"); } },
        { 93, kGige, panelDid("onFileAccess") },
        { 94, kGige, panelDid("onSaveFeatures") },
        { 95, kGige, panelDid("onRefreshFeature") },
    };
    for (const Case& c : cases) {
        // The trace names the command in a failure message, and EXPECT_TRUE lets the remaining
        // rows run after a failed one.
        SCOPED_TRACE(c.command);
        f.central->OnToolBarBtnClicked(c.command, c.id);
        EXPECT_TRUE(c.reached());
    }

    // Full screen goes in and out again.
    f.central->OnToolBarBtnClicked(67, kGige);
    EXPECT_TRUE(COMMONINTERFACE::isFullScreenMode(COMMONINTERFACE::renderFullScreenMode()));
    f.central->OnToolBarBtnClicked(67, kGige);
    EXPECT_FALSE(COMMONINTERFACE::isFullScreenMode(COMMONINTERFACE::renderFullScreenMode()));

    // The identifiers with no case of their own.
    const QStringList before = everything();
    // 29 and 96 lie just outside the range of commands, the others inside it. With the three loops
    // below, 5 + 14 + 7 + 7 = 33 identifiers are sent.
    QList<int> ignored { 29, 96, 77, 78, 90 };
    for (int id = 31; id <= 44; ++id)
        ignored << id;
    for (int id = 59; id <= 65; ++id)
        ignored << id;
    for (int id = 81; id <= 87; ++id)
        ignored << id;
    for (int command : ignored)
        f.central->OnToolBarBtnClicked(command, kGige);
    // One comparison covers all the identifiers; the additional entries in the second list show
    // what was triggered.
    EXPECT_EQ(everything(), before);
}

TEST_F(CentralCommands, GrabbingCommandsFollowTheIdentifier)
{
    // -1 is no camera; below -1 a local-file view, which has no run once.
    f.central->OnToolBarBtnClicked(46, -1);
    f.central->OnToolBarBtnClicked(47, -2);
    FakeView* local = f.view(-2);
    ASSERT_NE(local, nullptr);
    EXPECT_FALSE(local->calls.contains("OnActionLocalPlaying"));
    // Cleared so that the playback event checked below can only come from the command that
    // follows.
    clearBusEvents();
    f.central->OnToolBarBtnClicked(46, -2);
    EXPECT_TRUE(local->calls.contains("OnActionLocalPlaying"));
    // -100 is what the recorder notes for an event whose data it does not read, so this proves
    // that the event was sent but not for which view.
    EXPECT_TRUE(busEvents().contains(qMakePair(int(VESK_EVENT_LOCAL_PLAYBACK), -100L)));

    // The same identifier starts a stopped camera and stops a running one. settle() lets the
    // worker finish before the state is read.
    f.central->OnToolBarBtnClicked(46, kGige);
    f.settle();
    EXPECT_TRUE(f.camera(kGige)->IsShotting());
    f.central->OnToolBarBtnClicked(46, kGige);
    f.settle();
    EXPECT_FALSE(f.camera(kGige)->IsShotting());
}

TEST_F(CentralCommands, TheGuardClosesTheEditorOfTheCommandsCamera)
{
    ASSERT_NE(f.panel.tree(kGige), nullptr);
    // Emptied so that the comparison below can demand exactly one call, the one made by the guard.
    f.panel.tree(kGige)->calls.clear();
    f.central->OnToolBarBtnClicked(72, kGige);
    EXPECT_EQ(f.panel.tree(kGige)->calls, QStringList { "ClearTreeViewInfo" });
    EXPECT_TRUE(f.view(kGige)->calls.contains("DisplayZoomOut"));
    // A camera without task uses the shared tree and view of -1.
    f.central->OnToolBarBtnClicked(72, 4242);
    ASSERT_NE(f.panel.tree(-1), nullptr);
    EXPECT_TRUE(f.panel.tree(-1)->calls.contains("ClearTreeViewInfo"));
    EXPECT_TRUE(f.view(-1)->calls.contains("DisplayZoomOut"));
}

TEST_F(CentralCommands, ImportGoesIntoTheCurrentCamerasTreeWhateverViewSentIt)
{
    ASSERT_TRUE(f.connect(kColour, 1, "VKGC0002"));
    // The colour camera became current when it opened; the user picks the
    // first one again.
    COMMONINTERFACE::setCurrentCameraID(kGige);
    int itemType = 11;
    // The current id is stored before the event goes out, so that a listener asking for the
    // current camera finds the new one.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_CURRENT_CAMERA, &itemType);
    ASSERT_EQ(f.central->currentCameraID(), kGige);

    f.view(kColour)->emitCommand(91);
    // The 0 is the fromProject argument printed as a number, which means an import asked for by
    // the user and not one that belongs to a project.
    EXPECT_TRUE(f.panel.tree(kGige)->calls.contains("LoadCamFeatures 0"));
    EXPECT_FALSE(f.panel.tree(kColour)->calls.contains("LoadCamFeatures 0"));
}

TEST_F(CentralCommands, TemperatureScreeningNeedsTheCamerasFeature)
{
    f.central->OnToolBarBtnClicked(89, kGige);
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes.first().text, QStringLiteral("The current camera does not support this function."));
    EXPECT_EQ(f.boxes.first().icon, 2);
    EXPECT_TRUE(f.thermal.calls.isEmpty());

    f.panel.tree(kGige)->hasTempControl = true;
    f.central->OnToolBarBtnClicked(89, kGige);
    EXPECT_EQ(f.thermal.calls, QStringList { "StartWindows 1" });
    // Still the one box of the first click, so the second brought no message.
    EXPECT_EQ(f.boxes.size(), 1);
}

TEST_F(CentralCommands, GenICamXmlPathsUpTo256BytesAreSaved)
{
    const QString folder = root.filePath(QStringLiteral("xml"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Pads the file name so that the whole path has the given length in UTF-8 bytes. If the folder
    // and its slash take 40 bytes, pathOf(256) adds 212 letters and the 4 bytes of ".xml". A
    // folder too long for this gives a longer path, which the assertion on exact catches.
    const auto pathOf = [&](int bytes) {
        const QString head = folder + QLatin1Char('/');
        return head + QString(bytes - head.toUtf8().size() - 4, QLatin1Char('g')) + QStringLiteral(".xml");
    };
    const QString exact = pathOf(256);
    const QString over = pathOf(257);
    ASSERT_EQ(exact.toUtf8().size(), 256);

    f.saveAnswers = { over };
    f.central->OnToolBarBtnClicked(55, kGige);
    EXPECT_FALSE(QFile::exists(over));
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes.first().text, QStringLiteral("The file path is too long."));
    EXPECT_EQ(f.boxes.first().icon, 3);
    // The model name proposes the file, in the output folder at first.
    QLocalCfg* cfg = QLocalCfg::Instance();
    EXPECT_EQ(f.dialogNames.value(0), cfg->GetDataOutputFolder() + QStringLiteral("/VK-GM2448.xml"));

    f.saveAnswers = { exact };
    f.central->OnToolBarBtnClicked(55, kGige);
    EXPECT_TRUE(QFile::exists(exact));
    EXPECT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.central->genICamXmlFolder(), folder);
    // The next save starts in the folder of the last one.
    f.central->OnToolBarBtnClicked(55, kGige);
    // No answer is queued for this third dialog, so it returns an empty name like a cancelled one.
    // The proposed name is recorded before that, at index 2.
    EXPECT_EQ(f.dialogNames.value(2), folder + QStringLiteral("/VK-GM2448.xml"));
}

TEST_F(CentralCommands, NetworkAdapterUtilityGetsTheLanguage)
{
    VeskInterface::setLanguage(QStringLiteral("CH"));
    f.central->OnToolBarBtnClicked(56, kGige);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    // Sent again after the switch, to show that the language is read at each start and not kept
    // from the first one.
    f.central->OnToolBarBtnClicked(56, kGige);
    ASSERT_EQ(f.started.size(), 2);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/TarvoNetAdapter");
    EXPECT_EQ(f.started.at(0), program + QStringLiteral(" CH"));
    EXPECT_EQ(f.started.at(1), program + QStringLiteral(" ENG"));
}

TEST_F(CentralCommands, BuildInControlRunsOnceAtATime)
{
    f.central->OnActionBuildInControl();
    ASSERT_TRUE(f.buildIn);
    EXPECT_EQ(f.buildIn->runs, 1);
    // While it is open, the shortcut does nothing.
    f.buildIn->closeWhenShown = false;
    // Shown directly, without a counted run, so the next call meets a visible window and the count
    // stays at 1. Once it is hidden, a further call raises it to 2.
    f.buildIn->show();
    f.central->OnActionBuildInControl();
    EXPECT_EQ(f.buildIn->runs, 1);
    f.buildIn->hide();
    f.buildIn->closeWhenShown = true;
    f.central->OnActionBuildInControl();
    EXPECT_EQ(f.buildIn->runs, 2);
}

} // namespace
