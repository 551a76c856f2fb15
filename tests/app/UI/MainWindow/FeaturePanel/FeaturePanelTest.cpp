// The feature panel: its trees and navigators per camera, the current
// camera and the page shown, the removal of a camera, the commands of its
// toolbar, the feature-name translator and the registry's road to it, over
// virtual cameras reached through the worker and the central window's
// stand-in.

#include "FeaturePanelFixture.h"

#include <CFeatureGroupModel.h>
#include <CFeatureGroupTreeView.h>
#include <COMMONINTERFACE.h>
#include <CTreeItemValue.h>
#include <IVeskFeaturePanel.h>
#include <QCameraBasicTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskFeatureGroup.h>
#include <VeskFeaturePanelService.h>
#include <VeskFeatureToolBar.h>
#include <VeskFeatureTreeView.h>
#include <VeskListenTools.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomDockTitleBar.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomMenu.h>
#include <skinkit/CustomPushButton.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// The ThreadSanitizer runtime looks this function up by its exact name, so it needs C linkage and
// default visibility. Nothing in the program calls it; "used" keeps the compiler from dropping it.
// In a build without the sanitizer it is simply never called.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // One suppression per line, each in the form "race:" and a pattern. A reported race is left
    // out when a function, source file or library in its stack matches, so races that run through
    // these three libraries stay silent while the program's own are still reported.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

// Records what the listener bus carries of one event.
class EventRecorder : public IVeskListen {
public:
    // The recorder puts itself on the bus here and takes itself off in its destructor. The bus is
    // handed a bare pointer, so a recorder must not go without removing itself. A test creates it
    // before the step it watches, since earlier events are not kept.
    explicit EventRecorder(int event)
        : m_event(event)
    {
        VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel2);
    }
    ~EventRecorder() { VeskListenTools::instance()->removeListener(this); }
    void notify(int event, void* data) override
    {
        // Other events are passed over before data is touched, because only the watched event is
        // known to carry a pointer to long. An event without data is kept as -100, which no test
        // here uses as an identifier, so it still counts as an event.
        if (event == m_event)
            m_ids.append(data ? *static_cast<long*>(data) : -100);
    }
    QList<long> m_ids;

private:
    int m_event;
};

// Reads the title from the first CustomLabel below the title bar, and gives an empty string when
// there is no label. The panel must still have its title bar: the pointer is used unchecked, so
// this cannot be called after a dock has taken the bar and gone.
QString titleOf(VeskMainFeatureWidget* panel)
{
    auto* label = panel->titleBar()->findChild<CustomLabel*>();
    return label ? label->text() : QString();
}

// Null when the identifier has no feature group, so callers assert on the result before they use
// the model behind it.
CFeatureGroupTreeView* navigatorOf(VeskMainFeatureWidget* panel, long cameraId)
{
    VeskFeatureGroup* group = panel->featureGroup(cameraId);
    return group ? group->treeView() : nullptr;
}

// Counts the resize events a widget gets.
class ResizeCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison gives a bool, which adds 1 for a resize and 0 for any other event.
        count += event->type() == QEvent::Resize;
        // False lets the event go on to the widget, so the counter only watches and the layout
        // runs as it would without it.
        return false;
    }
};

} // namespace

// Adds nothing to PanelWiring; it only gives the tests below their suite name.
class FeaturePanel : public PanelWiring { };

// ---- trees per identifier ---------------------------------------------------------

TEST_F(FeaturePanel, TreesPerIdentifier)
{
    // Fetched first because every row of the table is judged against this pointer: an identifier
    // without a tree of its own must answer with this very object.
    VeskFeatureTree* placeholder = m_panel->featureTree(-1, false);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(m_panel->isFeatureTreeExist(-1));
    const struct {
        long id;
        bool noTaskCheck;
        bool placeholder; // the tree of -1
        bool kept; // a tree under the identifier afterwards
    } cases[] = {
        { 5, false, true, false }, // no task: the one placeholder, nothing made
        { -7, false, true, false },
        { kWide, false, true, false },
        { 5, true, false, true }, // the panel's own clean-up: made and kept
        { -7, true, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.noTaskCheck ? " true" : " false"));
        // Read before the two calls, so that a row answers only for a tree its own calls made. The
        // order of the rows matters as well: 5 and -7 are first asked for without making a tree,
        // and only later with noTaskCheck, which leaves one behind.
        const bool existed = m_panel->isFeatureTreeExist(c.id);
        VeskFeatureTree* first = m_panel->featureTree(c.id, c.noTaskCheck);
        // Asked twice, because a panel that built a fresh tree on each call would pass every other
        // check of the row.
        VeskFeatureTree* second = m_panel->featureTree(c.id, c.noTaskCheck);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, second);
        EXPECT_EQ(first == placeholder, c.placeholder);
        EXPECT_EQ(m_panel->isFeatureTreeExist(c.id), c.kept || existed);
        if (!c.placeholder) {
            // Only a tree of its own carries the identifier asked for. The placeholder belongs to
            // -1, so asking it for 5 would not give 5.
            EXPECT_EQ(first->GetCurCameraID(), c.id);
        }
    }
    // The registry hands out the same trees.
    IVeskFeaturePanel* registered = COMMONINTERFACE::featurePanel();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->featureTree(9, false), static_cast<IVeskFeatureTree*>(placeholder));
    // The request for 9 one step earlier was answered with the placeholder, and must not have left
    // an entry under 9.
    EXPECT_FALSE(registered->isFeatureTreeExist(9));
    EXPECT_EQ(registered->instance(nullptr), m_panel);
    EXPECT_EQ(registered->qobject(), m_panel);
}

TEST_F(FeaturePanel, RegisteredWhileItLives)
{
    EXPECT_NE(COMMONINTERFACE::featurePanel(), nullptr);
    VeskMainFeatureWidget::Release();
    // Release() ends the panel, as the null existingInstance() below confirms, so the member is
    // cleared at once rather than left pointing at a widget that has gone.
    m_panel = nullptr;
    EXPECT_EQ(COMMONINTERFACE::featurePanel(), nullptr);
    EXPECT_EQ(VeskMainFeatureWidget::existingInstance(), nullptr);
    // As the central window makes it, through the registry.
    VeskFeaturePanelService::install();
    IVeskFeaturePanel* registered = COMMONINTERFACE::featurePanel();
    ASSERT_NE(registered, nullptr);
    // Installing the service registers it without building the panel: the question is answered,
    // but not even the tree of -1 exists. That tree appears only after instance() has been called.
    EXPECT_FALSE(registered->isFeatureTreeExist(-1));
    QWidget parent;
    QWidget* made = registered->instance(&parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parentWidget(), &parent);
    // A second call with another parent returns the widget already made, so the parent counts only
    // for the call that creates the panel.
    EXPECT_EQ(registered->instance(nullptr), made);
    EXPECT_TRUE(registered->isFeatureTreeExist(-1));
    // The new panel goes back into the member that was cleared above, so that the rest of the
    // fixture works with a living panel again.
    m_panel = VeskMainFeatureWidget::existingInstance();
    // The parent is a local widget and would delete its children when it leaves the scope. Taking
    // the panel out first keeps m_panel valid after the test body ends.
    made->setParent(nullptr);
}

// ---- the current camera --------------------------------------------------------------

TEST_F(FeaturePanel, CurrentCameraAndPageShown)
{
    VeskFeatureTree* colour = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    VeskFeatureTree* thermal = connectRead(kThermal, LUMO_INTERFACE_GIGE, "VKTH0005");
    ASSERT_NE(thermal, nullptr);
    VeskFeatureTree* mono = connectRead(kMono, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(mono, nullptr);
    QStackedWidget* pages = m_panel->pageStack();
    // The expected serial for each camera. -1 has no entry, which is why the title check below
    // treats it as a case of its own.
    const QMap<long, QString> serials = { { kColour, QStringLiteral("VKGC0002") },
        { kThermal, QStringLiteral("VKTH0005") }, { kMono, QStringLiteral("VKGM0001") } };

    const struct {
        const char* what;
        // A row reads: make "from" current, show this page, make "to" current, then compare. In
        // the fourth row page 4 is shown for the thermal camera and the switch to the colour one
        // must land on page 0, while in the first row page 2 is still there after the switch.
        int shownBefore; // page shown before the switch
        long from, to;
        int shownAfter;
        long current;
        bool thermal;
    } cases[] = {
        { "Trigger stays on Trigger", 2, kColour, kMono, 2, kMono, false },
        { "Common Features stays", 1, kMono, kColour, 1, kColour, false },
        { "the temperature window of a thermal camera stays", 4, kThermal, kThermal, 4, kThermal, true },
        { "the temperature window goes for a camera without one", 4, kThermal, kColour, 0, kColour, false },
        { "an identifier without a task: page 0", 2, kColour, 77, 0, -1, false },
        { "the placeholder itself", 3, kMono, -1, 0, -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting camera comes before the page is set, because making a camera current can
        // itself move the page. The other way round, the row could start from a page it did not
        // ask for.
        CentralStandIn::makeCurrent(c.from);
        pages->setCurrentIndex(c.shownBefore);
        CentralStandIn::makeCurrent(c.to);
        EXPECT_EQ(pages->currentIndex(), c.shownAfter);
        EXPECT_EQ(m_panel->CurrentCameraID(), c.current);
        EXPECT_EQ(m_panel->isThermal(), c.thermal);
        // The row's expected camera is used here, not the identifier switched to. For 77 that is
        // -1, so the stacks must show the placeholder's tree and group.
        VeskFeatureTree* tree = m_panel->featureTree(c.current, false);
        EXPECT_EQ(m_panel->treeStack()->currentWidget(), tree);
        EXPECT_EQ(m_panel->groupStack()->currentWidget(), m_panel->featureGroup(c.current));
        // The pages serve the new camera.
        if (c.current >= 0) {
            EXPECT_EQ(
                m_panel->page(VeskMainFeatureWidget::FeatureTabIndex_Trigger)->currentCameraID(), c.current);
        }
        if (c.current == -1)
            EXPECT_EQ(titleOf(m_panel), QStringLiteral("Please select a connected camera."));
        else
            EXPECT_TRUE(titleOf(m_panel).contains(serials.value(c.current)))
                << titleOf(m_panel).toStdString();
    }
}

TEST_F(FeaturePanel, NavigatorOfACamera)
{
    VeskFeatureTree* thermal = connectRead(kThermal, LUMO_INTERFACE_GIGE, "VKTH0005");
    ASSERT_NE(thermal, nullptr);
    VeskFeatureTree* colour = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    CentralStandIn::makeCurrent(kThermal);

    CFeatureGroupTreeView* view = navigatorOf(m_panel, kThermal);
    ASSERT_NE(view, nullptr);
    CFeatureGroupModel* model = view->groupModel();
    // Row numbers equal page numbers in the page stack: row 0 is the feature tree, rows 1 to 3 the
    // feature pages, and row 4 the temperature window. A camera without that window gets four
    // rows, as checked for the colour camera at the end.
    ASSERT_EQ(model->rowCount(), 5);
    // The pointers are compared, so the navigator must show the tree's own root item and not a
    // copy. That is why a navigator cannot outlive the tree whose items it shows.
    EXPECT_EQ(model->itemFromIndex(model->index(0, 0)), thermal->rootItem());
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(
            model->itemFromIndex(model->index(page, 0)), m_panel->page(page)->getRootItem(kThermal, false));
    EXPECT_EQ(model->data(model->index(4, 0)).toString(), QStringLiteral("Temperature Window"));
    // The pages with the camera's features and the temperature window are
    // shown.
    for (int page = 1; page <= 3; ++page)
        EXPECT_FALSE(view->isRowHidden(page, QModelIndex())) << page;
    EXPECT_FALSE(view->isRowHidden(0, QModelIndex()));
    EXPECT_FALSE(view->isRowHidden(4, QModelIndex()));
    // Its row switches to the page; a navigator once built stays as it is.
    m_panel->show();
    // Called directly in place of a click on the row. Row 4 must lead to page 4, which also shows
    // that the row and page numbers agree.
    view->OnChangedIndex(model->index(4, 0));
    EXPECT_EQ(m_panel->pageStack()->currentIndex(), 4);
    EXPECT_EQ(m_panel->featureGroup(kThermal)->treeView(), view);

    // By the panel's own rule page 2 stays across a switch, as CurrentCameraAndPageShown checks.
    // Starting from it means that the page 0 expected below can only come from the new navigator's
    // choice.
    m_panel->pageStack()->setCurrentIndex(2);
    CentralStandIn::makeCurrent(kColour);
    CFeatureGroupModel* colourModel = navigatorOf(m_panel, kColour)->groupModel();
    EXPECT_EQ(colourModel->rowCount(), 4);
    // Shown, the new navigator applies its own choice: the first group of
    // the feature tree.
    EXPECT_EQ(m_panel->pageStack()->currentIndex(), 0);
    m_panel->hide();
}

TEST_F(FeaturePanel, CameraCurrentBeforeItsTreeIsBuilt)
{
    m_central.m_bBuildTree = false;
    m_central.m_bMakeCurrent = false;
    ASSERT_TRUE(m_list->addCamera(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"));
    // The worker's end comes while nothing has built the tree yet: the
    // camera is made current first.
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kColour });
    CentralStandIn::makeCurrent(kColour);
    CFeatureGroupTreeView* early = navigatorOf(m_panel, kColour);
    ASSERT_NE(early, nullptr);
    CFeatureGroupModel* model = early->groupModel();
    ASSERT_EQ(model->rowCount(), 4);
    // Every row keeps its page; the tree's row has nothing yet.
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
    // Row 0 has no children yet and is hidden, but it still takes its place in the model. Were it
    // left out, each later row would move up by one and lead to the wrong page.
    EXPECT_TRUE(early->isRowHidden(0, QModelIndex()));

    // The camera has its task by now, so a tree of its own can be had even with noTaskCheck false.
    // OnCameraOpen then sets off the first read, and that read brings in the items the row was
    // missing.
    VeskFeatureTree* tree = m_panel->featureTree(kColour, false);
    tree->OnCameraOpen(0);
    ASSERT_TRUE(waitFirstRead(tree));
    CentralStandIn::makeCurrent(kColour);
    // The navigator is asked for again instead of using the earlier pointer, since making the
    // camera current a second time may have replaced the one built without items.
    CFeatureGroupTreeView* built = navigatorOf(m_panel, kColour);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->groupModel()->itemFromIndex(built->groupModel()->index(0, 0)), tree->rootItem());
    EXPECT_GT(built->groupModel()->rowCount(built->groupModel()->index(0, 0)), 5);
    EXPECT_FALSE(built->isRowHidden(0, QModelIndex()));
    ASSERT_TRUE(waitIdle(tree));
}

// A camera's tree is made while the panel is out of sight, as the first
// open makes it before the Features dock shows: it waits in the tree stack,
// hidden and never laid out, until it is the current one, and then shows
// with its names fitted and its rows' editors.
TEST_F(FeaturePanel, TreeMadeOutOfSightWaitsUntilItIsCurrent)
{
    m_central.m_bMakeCurrent = false;
    m_panel->hide();
    VeskFeatureTree* tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    QStackedWidget* trees = m_panel->treeStack();
    EXPECT_GE(trees->indexOf(tree), 0) << "one of the stack's pages as soon as it is made";
    ResizeCounter resizes;
    // Installed only after the first read, so whatever happened while the tree was being made is
    // not counted.
    tree->treeView()->installEventFilter(&resizes);
    // A new size gives the layout a reason to touch every page it manages. Without a change of
    // size, a count of 0 would say little about the hidden tree.
    m_panel->resize(600, 700);
    m_panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel));
    // Layout requests are posted, not run at once. They have to be delivered before the count is
    // compared with 0, or the check could pass simply because it came too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(tree->isHidden());
    EXPECT_EQ(resizes.count, 0) << "a tree out of sight is not laid out";
    EXPECT_NE(trees->currentWidget(), tree);

    CentralStandIn::makeCurrent(kColour);
    QCoreApplication::processEvents();
    EXPECT_EQ(trees->currentWidget(), tree);
    EXPECT_TRUE(tree->isVisible());
    // The tree missed the resize while it was hidden, so it has to take the stack's full area now
    // that it is shown.
    EXPECT_EQ(tree->geometry(), trees->rect());
    EXPECT_GT(resizes.count, 0);
    EXPECT_FALSE(tree->treeView()->hasEditorsDueInView());
    // The pages took the camera before the tree showed.
    EXPECT_EQ(m_panel->page(VeskMainFeatureWidget::FeatureTabIndex_Trigger)->currentCameraID(), kColour);
    tree->treeView()->removeEventFilter(&resizes);
    m_panel->hide();
}

// ---- removing a camera ---------------------------------------------------------------

TEST_F(FeaturePanel, RemovingACamera)
{
    // Listens from the start, so that the two removals without effect are covered as well as the
    // real one.
    EventRecorder removals(VESK_EVENT_FEATURE_TREE_REMOVE);
    VeskFeatureTree* placeholder = m_panel->featureTree(-1, false);
    // Nothing to remove: no event.
    m_panel->removeFeatureTree(88);
    m_panel->removeFeatureTree(-1);
    EXPECT_TRUE(removals.m_ids.isEmpty());
    EXPECT_EQ(m_panel->featureTree(-1, false), placeholder);

    VeskFeatureTree* colour = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(m_panel->CurrentCameraID(), kColour);
    // Moves away from page 0, so that the page 0 expected after the removal shows a real fallback.
    m_panel->pageStack()->setCurrentIndex(2);
    // A QPointer turns null when its object is destroyed, so it can prove below that the group has
    // gone. A plain pointer would be left dangling and could not be asked.
    QPointer<VeskFeatureGroup> group = m_panel->featureGroup(kColour);
    m_panel->removeFeatureTree(kColour);
    // Exactly one event, carrying the identifier of the removed camera. The comparison of whole
    // lists also catches a second notice or one without data.
    EXPECT_EQ(removals.m_ids, QList<long> { kColour });
    EXPECT_FALSE(m_panel->isFeatureTreeExist(kColour));
    EXPECT_TRUE(group.isNull());
    // The current camera fell back to the placeholder and page 0.
    EXPECT_EQ(m_panel->CurrentCameraID(), -1);
    EXPECT_EQ(m_panel->pageStack()->currentIndex(), 0);
    EXPECT_EQ(m_panel->treeStack()->currentWidget(), placeholder);
    EXPECT_EQ(titleOf(m_panel), QStringLiteral("Please select a connected camera."));
    // The page's row for this camera is built on the tree's items, so it must go together with the
    // tree.
    EXPECT_EQ(m_panel->page(1)->getRootItem(kColour, false), nullptr);

    // The task lingers: its identifier stands for the placeholder, and no
    // tree nobody would remove is made again.
    ASSERT_NE(QTaskManager::Instance()->GetTaskByID(kColour, false, false), nullptr);
    EXPECT_EQ(m_panel->featureTree(kColour, false), placeholder);
    EXPECT_EQ(COMMONINTERFACE::featurePanel()->featureTree(kColour, false),
        static_cast<IVeskFeatureTree*>(placeholder));
    EXPECT_FALSE(m_panel->isFeatureTreeExist(kColour));
    CentralStandIn::makeCurrent(kColour);
    EXPECT_EQ(m_panel->CurrentCameraID(), -1);

    // Once the task has gone, a camera opened again under the identifier is
    // a camera of its own.
    runBatch(Worker::OPERATE_DISCONNECT_CAMERA, { kColour });
    QTaskManager::Instance()->DelTaskByID(kColour, false);
    VeskFeatureTree* again = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(again, nullptr);
    // The new tree is compared with the placeholder and not with the old pointer, because a new
    // object may be given the address of one that was deleted.
    EXPECT_NE(again, placeholder);
    EXPECT_EQ(m_panel->featureTree(kColour, false), again);
    EXPECT_EQ(m_panel->CurrentCameraID(), kColour);
}

TEST_F(FeaturePanel, BadRemovalNotices)
{
    VeskFeatureTree* colour = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    // The number of pages in the stack is noted too: a tree made for the unknown identifier would
    // show up here even if it were filed under another one.
    const int trees = m_panel->treeStack()->count();
    // Without data, and for an identifier without a tree: nothing goes,
    // nothing is made.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FEATURE_TREE_REMOVE, nullptr);
    // The bus carries a pointer to the identifier, so a named variable of type long is needed. An
    // int here would be read with the wrong size on a platform where long is wider.
    long stranger = 4321;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FEATURE_TREE_REMOVE, &stranger);
    EXPECT_FALSE(m_panel->isFeatureTreeExist(stranger));
    EXPECT_TRUE(m_panel->isFeatureTreeExist(kColour));
    EXPECT_EQ(m_panel->treeStack()->count(), trees);
    EXPECT_EQ(m_panel->CurrentCameraID(), kColour);
}

TEST_F(FeaturePanel, ClosingStopsTheReaders)
{
    VeskFeatureTree* colour = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    // The panel installed the worker's stopper: a disconnect stops the
    // tree's readers before the connection goes.
    runBatch(Worker::OPERATE_DISCONNECT_CAMERA, { kColour });
    // Two different facts are checked: isStopped() says that the reader was told to stop, and
    // isRunning() further down says that its thread is not running any more once the batch has
    // ended.
    EXPECT_TRUE(colour->fullReader()->isStopped());
    EXPECT_TRUE(colour->changeReader()->isStopped());
    EXPECT_FALSE(colour->fullReader()->isRunning());
}

TEST_F(FeaturePanel, ClearingEveryTree)
{
    VeskFeatureTree* colour = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(connectRead(kMono, LUMO_INTERFACE_GIGE, "VKGM0001"), nullptr);
    m_panel->show();
    // Guarded pointers for the group and the tree, taken while both still live. They become null
    // only if clearing really deletes the objects and does not merely forget them.
    QPointer<VeskFeatureGroup> colourGroup = m_panel->featureGroup(kColour);
    QPointer<VeskFeatureTree> gone = colour;
    EventRecorder removals(VESK_EVENT_FEATURE_TREE_REMOVE);
    m_panel->clearFeatureTrees();
    // No listener hears of it; the trees go, and with them the navigators
    // and page rows that showed their items.
    EXPECT_TRUE(removals.m_ids.isEmpty());
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(colourGroup.isNull());
    // The placeholder goes too, unlike in removeFeatureTree, which leaves -1 alone. The suffix in
    // -1L gives the list a single element type, since the camera identifiers are of type long.
    for (long id : { -1L, kColour, kMono })
        EXPECT_FALSE(m_panel->isFeatureTreeExist(id)) << id;
    EXPECT_EQ(m_panel->page(1)->getRootItem(kColour, false), nullptr);
    // What is left still paints and goes.
    m_panel->repaint();
    QCoreApplication::processEvents();
    m_panel->hide();
}

// The dock's title names the connected camera also when its file has no
// user ID: the user ID, else the model name, with the serial number, else
// the name the device list gives it.
TEST_F(FeaturePanel, TitleOfACameraWithAndWithoutAUserId)
{
    const QString model = QStringLiteral(
        "<StringReg Name='DeviceModelName' NameSpace='Standard'><Address>0x1040</Address><Length>64</Length>"
        "<AccessMode>RO</AccessMode><pPort>Device</pPort></StringReg>");
    const QString serial
        = QStringLiteral("<StringReg Name='DeviceSerialNumber' NameSpace='Standard'><Address>0x10c0</Address>"
                         "<Length>64</Length><AccessMode>RO</AccessMode><pPort>Device</pPort></StringReg>");
    const QString userId = QStringLiteral(
        "<StringReg Name='DeviceUserID' NameSpace='Standard'><Address>0x1180</Address><Length>16</Length>"
        "<AccessMode>RW</AccessMode><pPort>Device</pPort></StringReg>");
    // Builds a camera description with one category. The names become its references and the nodes
    // their definitions, so each name passed in needs its node in the second argument. Both are
    // filled in by one arg() call, so a percent sign inside the nodes would not be taken for a
    // place marker.
    const auto file = [](const QStringList& names, const QString& nodes) {
        QString features;
        for (const QString& name : names)
            features += QStringLiteral("<pFeature>%1</pFeature>").arg(name);
        return FeatureTreeTest::genicam(
            QStringLiteral("<Category Name='Root'><pFeature>DeviceControl</pFeature></Category>"
                           "<Category Name='DeviceControl'>%1</Category>%2")
                .arg(features, nodes));
    };
    const struct {
        const char* what;
        const char* serial;
        QString xml;
        QString title;
    } cases[] = {
        { "a user ID", "FXUI0001",
            file({ "DeviceModelName", "DeviceSerialNumber", "DeviceUserID" }, model + serial + userId),
            QStringLiteral("Inspect (FXUI0001)") },
        { "no user ID: the model name", "FXUI0002",
            file({ "DeviceModelName", "DeviceSerialNumber" }, model + serial),
            QStringLiteral("VK-FX2 (FXUI0002)") },
        // The test device list names a camera by its serial number.
        { "neither user ID nor model name: the list's name", "FXUI0003",
            file({ "DeviceSerialNumber" }, serial), QStringLiteral("FXUI0003") },
    };
    // Declared before the configuration that writes into it, so it is destroyed after it. The
    // folder with its files is then removed automatically.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FeatureTreeTest::SimConfig config(folder.filePath(QStringLiteral("sim")));
    // All three cameras get the same user name. The titles can therefore differ only through the
    // features in each description: the second camera has the name set too, yet without a
    // DeviceUserID node its title must fall back to the model.
    for (const auto& c : cases)
        config.addGigeCamera(c.serial, c.xml, { QStringLiteral("UserName=Inspect") });
    ASSERT_TRUE(config.load());
    long id = 90;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The identifiers are 91, 92 and 93, raised before each connection. The earlier cameras
        // are not removed, so each new one must also take the title over from the one before.
        VeskFeatureTree* tree = connectRead(++id, LUMO_INTERFACE_GIGE, c.serial);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(m_panel->CurrentCameraID(), id);
        // The title is polled, since the names it is made of may arrive after the connection is
        // up. When the camera is made current again below, they are known already and the title
        // must be right at once.
        EXPECT_TRUE(runUntil([&] { return titleOf(m_panel) == c.title; }, 5000))
            << titleOf(m_panel).toStdString();
        // Made current again, as a click on its view does, it keeps it.
        CentralStandIn::makeCurrent(-1);
        EXPECT_EQ(titleOf(m_panel), QStringLiteral("Please select a connected camera."));
        CentralStandIn::makeCurrent(id);
        EXPECT_EQ(titleOf(m_panel), c.title);
    }
}

TEST_F(FeaturePanel, TitleBarTakenByTheDock)
{
    VeskFeatureTree* colour = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->featuresTitleBar(), m_panel->titleBar());
    {
        // The title bar becomes a child of this local widget and is deleted with it at the end of
        // the block, as happens when a dock that has taken the bar is destroyed.
        QWidget dock;
        m_panel->titleBar()->setParent(&dock);
    }
    // The dock went with its title bar: no tree writes into it any more.
    EXPECT_EQ(m_panel->titleBar(), nullptr);
    EXPECT_EQ(colour->featuresTitleBar(), nullptr);
    // A switch normally writes the camera's title. With no title bar left, it must still go
    // through and make the camera current.
    CentralStandIn::makeCurrent(kColour);
    EXPECT_EQ(m_panel->CurrentCameraID(), kColour);
}

// ---- the toolbar and the commands ------------------------------------------------------

TEST_F(FeaturePanel, WideIdentifierReachesTheToolbar)
{
    VeskFeatureTree* tree = connectRead(kWide, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(m_panel->CurrentCameraID(), kWide);
    VeskFeatureToolBar* bar = m_panel->toolBar();
    EXPECT_TRUE(bar->button(VeskFeatureToolBar::Command_Import)->isEnabled());
    runBatch(Worker::OPERATE_START_GRABBING, { kWide });
    // Makes sure that grabbing has begun; otherwise the state of the button below would say
    // nothing about the identifier that was passed on.
    ASSERT_TRUE(camera(kWide)->IsShotting());
    // The central stand-in told the panel with the full identifier.
    EXPECT_FALSE(bar->button(VeskFeatureToolBar::Command_Import)->isEnabled());
    EXPECT_TRUE(bar->button(VeskFeatureToolBar::Command_Refresh)->isEnabled());
    runBatch(Worker::OPERATE_STOP_GRABBING, { kWide });
    // Its low 32 bits are another camera.
    bar->button(VeskFeatureToolBar::Command_Import)->setEnabled(false);
    // The cast through int drops the upper bits, so the result differs from the current camera and
    // the call must change nothing. The button was switched off by hand just before: an update
    // that accepted the shortened identifier would switch it on again, as the full one does next.
    m_panel->UpdateToolBarBtn(long(int(kWide)));
    EXPECT_FALSE(bar->button(VeskFeatureToolBar::Command_Import)->isEnabled());
    m_panel->UpdateToolBarBtn(kWide);
    EXPECT_TRUE(bar->button(VeskFeatureToolBar::Command_Import)->isEnabled());
    ASSERT_TRUE(waitIdle(tree));
}

TEST_F(FeaturePanel, CommandsAndTheDispatcher)
{
    VeskFeatureTree* colour = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    VeskFeatureToolBar* bar = m_panel->toolBar();
    QLocalCfg* cfg = QLocalCfg::Instance();
    // Level 1 is set first so that choosing entry 0 in the level box later is a real change. Qt
    // sends no change signal when the index set is the one already chosen.
    cfg->SetUserLevel(1);
    bar->OnChangedUserLever();
    // The language at the start. Command 90 must move away from it, and the same command sent once
    // more must bring it back.
    const QString langue = cfg->m_strFeatureLangue;
    m_panel->featureGroup(kColour)->searchEdit()->setText(QStringLiteral("Gain"));

    for (long current : { kColour, -1L }) {
        SCOPED_TRACE(current);
        CentralStandIn::makeCurrent(current);
        for (int command = 90; command <= 96; ++command) {
            SCOPED_TRACE(command);
            // Cleared for each command, so that the size of 1 below counts this command alone.
            m_central.m_commands.clear();
            // There may be no button for a number, or it may be disabled, and a click on a
            // disabled button does nothing. In both cases the toolbar's slot is called directly,
            // so that the dispatcher is still exercised.
            CustomPushButton* button = bar->button(command);
            if (command == VeskFeatureToolBar::Command_UserLevel)
                bar->levelComboBox()->setCurrentIndex(0);
            else if (button && button->isEnabled())
                button->click();
            else
                bar->OnSigToolBarBtnClicked(command);
            if (command == 90 || command == 96) {
                EXPECT_TRUE(m_central.m_commands.isEmpty());
            } else {
                ASSERT_EQ(m_central.m_commands.size(), 1);
                EXPECT_EQ(m_central.m_commands.first(), qMakePair(command, current));
            }
            if (command == 90) {
                // The feature names switched, the searches ended.
                EXPECT_NE(cfg->m_strFeatureLangue, langue);
                EXPECT_TRUE(m_panel->featureGroup(kColour)->searchEdit()->text().isEmpty());
                // Switches the names back, so that the following commands and the second round
                // start from the same language.
                bar->OnSigToolBarBtnClicked(90);
                EXPECT_EQ(cfg->m_strFeatureLangue, langue);
            }
            if (command == 96) {
                EXPECT_EQ(cfg->GetUserLevel(), 0);
                // Back to level 1, or the next round would choose an entry that is already set and
                // no change would be noticed.
                cfg->SetUserLevel(1);
                bar->OnChangedUserLever();
            }
        }
    }
    ASSERT_TRUE(waitIdle(colour));
}

TEST_F(FeaturePanel, UserLevelFromTheOptions)
{
    VeskFeatureTree* colour = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    QLocalCfg* cfg = QLocalCfg::Instance();
    cfg->SetUserLevel(1);
    m_panel->OnUserLeverChanged();
    ASSERT_TRUE(waitIdle(colour));
    // An item that depends on the level: hidden at level 1 and shown at level 0. The smaller
    // number therefore shows more.
    Item* expert = colour->propertyItemByName(QStringLiteral("BlackLevel"));
    ASSERT_NE(expert, nullptr);
    EXPECT_FALSE(expert->visible());
    // As the main window calls it after its options dialog.
    cfg->SetUserLevel(0);
    m_panel->OnUserLeverChanged();
    EXPECT_EQ(m_panel->toolBar()->levelComboBox()->currentIndex(), 0);
    // The tree does not have to follow within the call, so the item's visibility is waited for.
    // The combo box before it is expected to follow at once.
    ASSERT_TRUE(runUntil([&] { return expert->visible(); }));
    cfg->SetUserLevel(1);
    m_panel->OnUserLeverChanged();
    ASSERT_TRUE(waitIdle(colour));
}

TEST_F(FeaturePanel, ItemsByPage)
{
    VeskFeatureTree* colour = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    // Tab 0 searches the whole tree, while tabs 1 to 3 know only the features of their own page:
    // Gain is found on 0 and 1, but not on 2. The temperature window and numbers outside the stack
    // give null.
    const struct {
        int tab;
        const char* name;
        bool found;
    } cases[] = {
        { 0, "Gain", true },
        { 0, "NoSuchFeature", false },
        // The pages show the tree's own items.
        { 1, "Gain", true },
        { 1, "LUTEnable", false }, // on no list of the page
        { 2, "TriggerMode", true },
        { 2, "Gain", false },
        { 3, "Gain", false }, // an empty page
        { 4, "Gain", false },
        { -1, "Gain", false },
        { 9, "Gain", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        Item* item = m_panel->getItemByName(QLatin1String(c.name), c.tab);
        EXPECT_EQ(item != nullptr, c.found);
        if (c.found) {
            // The same object is expected whichever tab finds it, so a change made through a page
            // is a change to the tree's item.
            EXPECT_EQ(item, colour->propertyItemByName(QLatin1String(c.name)));
        }
    }
    EXPECT_EQ(COMMONINTERFACE::featurePanel()->getItemByName(QStringLiteral("Gain"), 0),
        colour->propertyItemByName(QStringLiteral("Gain")));
}

TEST_F(FeaturePanel, PageChoiceReadsTheTreeAgain)
{
    VeskFeatureTree* colour = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    QStackedWidget* pages = m_panel->pageStack();
    pages->setCurrentIndex(2);
    // The reader is brought to rest and then armed again, so that it could start but is not
    // running. Only from that state does a later isRunning() tell whether a page choice started
    // it.
    colour->fullReader()->StopThread(true, true);
    colour->fullReader()->ReArm();
    ASSERT_FALSE(colour->fullReader()->isRunning());
    // Marked with a request of another kind, not started.
    colour->fullReader()->SetThreadInfo(FEATURES_UPDATE_POLLING, QList<QString>(),
        QGetFeaturesThread::UpdateVisibleValue | QGetFeaturesThread::UpdateAttributes);
    // The page already shown: nothing.
    const int status = int(colour->fullReader()->updateStatus());
    const auto type = colour->fullReader()->FeaturesUpdateType();
    m_panel->onTabIndexChange(2);
    EXPECT_EQ(int(colour->fullReader()->updateStatus()), status);
    EXPECT_EQ(colour->fullReader()->FeaturesUpdateType(), type);
    EXPECT_FALSE(colour->fullReader()->isRunning());
    // The stack holds pages 0 to 4, so 7 and -1 are both outside it. They must be ignored and
    // leave page 2 shown.
    m_panel->onTabIndexChange(7);
    m_panel->onTabIndexChange(-1);
    EXPECT_EQ(pages->currentIndex(), 2);
    // The feature tree: a full read of every item.
    m_panel->onTabIndexChange(0);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(colour->fullReader()->FeaturesUpdateType(), FEATURES_UPDATE_ALL);
    EXPECT_EQ(int(colour->fullReader()->updateStatus()), 14);
    ASSERT_TRUE(waitIdle(colour));
}

// ---- language, pages of later parts, small helpers ---------------------------------------

TEST_F(FeaturePanel, FeatureNameTranslator)
{
    const QString qm = QStringLiteral(TARVO_OUTPUT_DIR "/Translation/FeatureTree_zh_CN.qm");
    // Stops here when the translation has not been built. Otherwise the first case would fail in
    // the same way as the one with the missing file, and the cause would be hard to see.
    ASSERT_TRUE(QFile::exists(qm));
    // The process number in the folder name makes it very unlikely that such a path exists.
    const QString missing = QDir::temp().filePath(
        QStringLiteral("no-such-folder-%1/FeatureTree_zh_CN.qm").arg(QCoreApplication::applicationPid()));
    QLocalCfg* cfg = QLocalCfg::Instance();
    // A probe for the translator: translate() returns the source text when no installed translator
    // knows it, so any other result shows that the file is in use.
    const auto redraw = [] { return QCoreApplication::translate("VeskFeatureDrawWidget", "ReDraw"); };
    const QString english = redraw();
    const struct {
        const char* langue;
        QString file;
        bool installed;
    } cases[] = {
        { "CH", qm, true }, { "ENG", qm, false }, { "FR", qm, false }, { "ch", qm, false }, // exactly "CH"
        { "CH", missing, false }, // logged; English stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.langue);
        VeskMainFeatureWidget::setTranslationFile(c.file);
        cfg->m_strFeatureLangue = QLatin1String(c.langue);
        m_panel->InitTranslator();
        EXPECT_EQ(redraw() != english, c.installed) << redraw().toStdString();
    }
    // The file is set through the class and not on this panel, so it would otherwise stay in force
    // for later tests. The language goes back to ENG for the same reason.
    VeskMainFeatureWidget::setTranslationFile(QString());
    cfg->m_strFeatureLangue = QStringLiteral("ENG");
    m_panel->InitTranslator();
    EXPECT_EQ(redraw(), english);
}

// With the feature language "CH" the tree's own texts are Chinese too: its
// context menu after the language change, and its loading texts.
TEST_F(FeaturePanel, TheTreesOwnTextsFollowTheFeatureLanguage)
{
    VeskFeatureTree* tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    QLocalCfg* cfg = QLocalCfg::Instance();
    VeskMainFeatureWidget::setTranslationFile(
        QStringLiteral(TARVO_OUTPUT_DIR "/Translation/FeatureTree_zh_CN.qm"));
    cfg->m_strFeatureLangue = QStringLiteral("CH");
    m_panel->InitTranslator();
    // Part of Qt's news of a language change is posted to the widgets, so the events are run
    // before the menu's texts are read.
    QCoreApplication::processEvents();
    QStringList menu;
    for (QAction* action : tree->contextMenu()->actions())
        menu << action->text();
    // The whole list is compared, so the number and order of the entries count as well as their
    // texts. The texts are written as UTF-8 bytes, which keeps them independent of the encoding
    // the compiler assumes for the source.
    EXPECT_EQ(menu,
        (QStringList {
            QString::fromUtf8("\xE6\xB7\xBB\xE5\x8A\xA0\xE5\x88\xB0\xE6\x94\xB6\xE8\x97\x8F\xE5\xA4\xB9"),
            QString::fromUtf8("\xE7\xA7\xBB\xE9\x99\xA4"),
            QString::fromUtf8("\xE5\x85\xA8\xE9\x83\xA8\xE7\xA7\xBB\xE9\x99\xA4") }))
        << menu.join(QLatin1Char('|')).toStdString();
    // Looked up directly in the tree's translation context. It is enough that the result differs
    // from the source text; the exact wording is not fixed here.
    for (const char* text : { "Feature Description", "Setting features...", "Updating features..." }) {
        EXPECT_NE(QCoreApplication::translate("VeskFeatureTree", text), QLatin1String(text)) << text;
    }
    VeskMainFeatureWidget::setTranslationFile(QString());
    cfg->m_strFeatureLangue = QStringLiteral("ENG");
    m_panel->InitTranslator();
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->contextMenu()->actions().value(1)->text(), QStringLiteral("Remove"));
}

TEST_F(FeaturePanel, TemperaturePageFromItsHook)
{
    // Unset: an empty page in its place.
    EXPECT_EQ(m_panel->pageStack()->count(), 5);
    EXPECT_EQ(m_panel->pageStack()->widget(4), m_panel->GetTempWindowWidget());
    EXPECT_TRUE(m_panel->GetTempWindowWidget()->children().isEmpty());

    // The hook below writes into this local list by reference, so the hooks must be taken back
    // before the test ends. The last step does that by setting empty ones.
    QList<long> reset;
    VeskMainFeatureWidget::Hooks hooks;
    hooks.makeTemperaturePage
        = [](QWidget* parent) { return new QLabel(QStringLiteral("five rows"), parent); };
    hooks.resetTemperaturePage = [&](QWidget* page, long id) {
        EXPECT_NE(qobject_cast<QLabel*>(page), nullptr);
        reset.append(id);
    };
    // The page is made together with the panel, so new hooks have no effect on a panel that
    // already exists. The old one is released first, then the hooks are set, and only then is a
    // new panel created.
    VeskMainFeatureWidget::Release();
    VeskMainFeatureWidget::SetHooks(hooks);
    m_panel = VeskMainFeatureWidget::instance(nullptr);
    ASSERT_TRUE(QObject::connect(
        m_panel, SIGNAL(SigToolBarBtnClicked(int, long)), &m_central, SLOT(OnToolBarBtnClicked(int, long))));
    auto* label = qobject_cast<QLabel*>(m_panel->GetTempWindowWidget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(m_panel->pageStack()->widget(4), label);
    EXPECT_EQ(COMMONINTERFACE::featurePanel()->GetTempWindowWidget(), label);

    ASSERT_NE(connectRead(kThermal, LUMO_INTERFACE_GIGE, "VKTH0005"), nullptr);
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    // The hook runs for the thermal camera only, and once. Connecting the colour camera afterwards
    // must not reset a page that camera does not have.
    EXPECT_EQ(reset, QList<long> { kThermal });
    VeskMainFeatureWidget::SetHooks({});
}

TEST_F(FeaturePanel, DialogsOfTheCurrentCamera)
{
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    // Unset: the commands do nothing (and say so once).
    m_panel->onFileAccess();
    m_panel->onSaveFeatures();

    QList<QPair<QString, long>> runs;
    VeskMainFeatureWidget::Hooks hooks;
    // The result decides what the user sees: false leads to the "Not supported." box, while the
    // hook for the user sets returns true and no box is waited for.
    hooks.runFileAccessDialog = [&](long id, QWidget* parent) {
        EXPECT_EQ(parent, m_panel);
        runs.append(qMakePair(QStringLiteral("file"), id));
        return false;
    };
    hooks.runUserSetDialog = [&](long id, QWidget*) {
        runs.append(qMakePair(QStringLiteral("sets"), id));
        return true;
    };
    VeskMainFeatureWidget::SetHooks(hooks);
    QString warned;
    // Queued before the command because the warning box is modal: onFileAccess() returns only
    // after the box is closed. The timer fires inside the box's own event loop, collects its text
    // and closes it; without this the test would hang.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        for (QLabel* label : box->findChildren<QLabel*>())
            warned += label->text();
        box->close();
    });
    m_panel->onFileAccess();
    EXPECT_TRUE(warned.contains(QStringLiteral("Not supported."))) << warned.toStdString();
    m_panel->onSaveFeatures();
    // Each dialog was opened exactly once, in the order of the calls and with the current camera.
    // The earlier calls without hooks left nothing in the list.
    const QList<QPair<QString, long>> expected
        = { qMakePair(QStringLiteral("file"), kColour), qMakePair(QStringLiteral("sets"), kColour) };
    EXPECT_EQ(runs, expected);
    VeskMainFeatureWidget::SetHooks({});
}

TEST_F(FeaturePanel, LayoutAndHelpers)
{
    EXPECT_EQ(m_panel->minimumWidth(), 516);
    EXPECT_EQ(m_panel->sizeHint().width(), 516);
    EXPECT_EQ(m_panel->toolBar()->minimumWidth(), 516);
    EXPECT_EQ(m_panel->toolBar()->height(), 46);
    EXPECT_EQ(m_panel->titleBar()->height(), 31);
    EXPECT_EQ(m_panel->contentsMargins(), QMargins(0, 0, 8, 0));
    // The panel makes its title bar without a parent; it gets one when a dock takes it over, as in
    // TitleBarTakenByTheDock.
    EXPECT_EQ(m_panel->titleBar()->parent(), nullptr);

    // The test measures with the global font family at 13 pixels. Its widths agree with those of
    // GetTabCutString() only as long as both use the same font.
    QFont font(Custom::globalFontFamily());
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    for (const QString text : { "Gain", "Image Format Control", "An Exceptionally Long Feature Page Name" }) {
        SCOPED_TRACE(text.toStdString());
        const QString cut = m_panel->GetTabCutString(text);
        // Whether a name fits in 80 pixels depends on the font installed, so the test measures it
        // and does not fix which names are cut.
        if (metrics.horizontalAdvance(text) <= 80) {
            EXPECT_EQ(cut, text);
        } else {
            // 0x2026 is the single ellipsis character, not three dots. Its width counts towards
            // the limit, so the shortened text including it must still fit in 80 pixels.
            EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
            EXPECT_LE(metrics.horizontalAdvance(cut), 80);
        }
    }
    // Switches pages 1 to 3 together. They are enabled again afterwards, so the call has to work
    // in both directions.
    m_panel->enabledSelfDefienedFeatures(false);
    for (int page = 1; page <= 3; ++page)
        EXPECT_FALSE(m_panel->page(page)->isEnabled());
    m_panel->enabledSelfDefienedFeatures(true);
    EXPECT_TRUE(m_panel->page(2)->isEnabled());
}
