// The page base and its tree view: cameras, rows' visibility and expansion,
// notices from other threads, editors, self-sizing and the favourites drop.

#include "FeaturePageFixture.h"

#include <CTreeCustomWaterMarkItemValue.h>
#include <VeskFeatureScrollBar.h>
#include <VeskPropertyTreeDelegate.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace FeatureTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

// Two arbitrary camera ids. kCamera is the one show() uses by default. kOtherCamera serves as the
// second camera to switch to, and as an id whose notices the view must ignore while kCamera is
// shown.
constexpr long kCamera = 11;
constexpr long kOtherCamera = 12;

// A row delegate that makes a line edit per cell and counts its refills.
class CountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Selects the text on purpose: the tests then check that an editor opened by the view has no
    // selection, which proves that the view cleared it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        ++created;
        auto* edit = new QLineEdit(parent);
        edit->setText(QStringLiteral("value"));
        edit->selectAll();
        return edit;
    }
    // Counts the call and leaves the editor alone, so a refill can be told from a new editor by
    // comparing filled with created.
    void setEditorData(QWidget*, const QModelIndex&) const override { ++filled; }
    // Mutable because Qt declares createEditor and setEditorData const.
    mutable int created = 0;
    mutable int filled = 0;
};

// Gives each test a fresh page that builds its rows with buildThreeLevels unless the test sets
// another m_build. SetUp shows no camera, so nothing is built until a test calls show() or
// resetCamaraID, and a replaced m_build must be in place before that.
class FeatureView : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_page = std::make_unique<TestPage>();
        m_page->m_build = &buildThreeLevels;
        m_page->resize(400, 600);
        m_view = m_page->treeView();
        m_model = m_view->propertyModel();
    }
    // Removing the cameras is what deletes the rows: a page that is destroyed with a camera still
    // present leaves its rows behind. Both ids are removed whether or not the test showed them, as
    // removing an absent camera does nothing.
    void TearDown() override
    {
        m_page->removeCameraID(kCamera);
        m_page->removeCameraID(kOtherCamera);
    }
    // Fetches the root again after the switch, so m_root belongs to the camera now shown. A test
    // that needs the earlier camera's root has to keep its own copy of the pointer.
    void show(long camera = kCamera)
    {
        m_page->resetCamaraID(camera);
        m_root = m_page->getRootItem(camera, false);
    }
    Item* find(const char* node) { return m_page->getItemByNodeName(QString::fromLatin1(node)); }
    // Reads the row's own hidden flag in the view. A row under a hidden parent still answers false
    // if it was not hidden itself, which is why the tests ask about ancestors separately. The item
    // has to be in the model.
    bool hidden(Item* item)
    {
        const QModelIndex index = m_model->indexFromItem(item, 0);
        return m_view->isRowHidden(index.row(), index.parent());
    }

    std::unique_ptr<TestPage> m_page;
    // The view is a child widget of the page, and the model is reached through the view, so both
    // pointers end with m_page. m_root is borrowed too and is dead once its camera is removed.
    VeskFeatureTreeView* m_view = nullptr;
    VeskPropertyTreeModel* m_model = nullptr;
    Item* m_root = nullptr;
};

} // namespace

TEST_F(FeatureView, SetUpOfTheView)
{
    EXPECT_EQ(m_view->objectName(), QStringLiteral("FeatureTree"));
    EXPECT_EQ(m_view->parentWidget(), m_page.get());
    EXPECT_EQ(m_view->page(), m_page.get());
    EXPECT_TRUE(qobject_cast<VeskFeatureScrollBar*>(m_view->verticalScrollBar()));
    EXPECT_TRUE(m_view->isHeaderHidden());
    EXPECT_EQ(m_view->header()->sectionResizeMode(0), QHeaderView::Stretch);
    EXPECT_EQ(m_view->header()->sectionResizeMode(1), QHeaderView::Stretch);
    EXPECT_EQ(m_view->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(m_view->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(m_view->styleSheet(),
        Custom::styleSheet(Custom::CustomTreeWidget) + Custom::styleSheet(Custom::CustomScrollBar));
    // Without this check the comparison above would also pass if both style sheets came back
    // empty.
    EXPECT_FALSE(m_view->styleSheet().isEmpty());
    // An id of -1 stands for no camera, in the view, the model and the page alike.
    EXPECT_EQ(m_view->cameraID(), -1);
    EXPECT_EQ(m_model->cameraID(), -1);
    EXPECT_TRUE(qobject_cast<VeskPropertyTreeDelegate*>(m_view->rowDelegate()));
    EXPECT_EQ(m_view->itemDelegate(), m_view->rowDelegate());
    EXPECT_EQ(m_page->currentCameraID(), -1);
    EXPECT_EQ(m_page->getRootItem(-1, false), nullptr);
    // Neither value of the flag makes the page build rows for "no camera"; the build count of 0 at
    // the end confirms it for all the lookups here.
    EXPECT_EQ(m_page->getRootItem(-1, true), nullptr);
    EXPECT_EQ(m_page->getRootItem(5, false), nullptr);
    EXPECT_FALSE(m_page->isInitialized(5));
    EXPECT_EQ(m_page->m_nBuilds, 0);
}

TEST_F(FeatureView, SwitchingCamerasKeepsEachCamerasRows)
{
    show(kCamera);
    EXPECT_EQ(m_page->m_nBuilds, 1);
    EXPECT_EQ(m_page->m_nResets, 1);
    EXPECT_EQ(m_page->m_nUpdates, 0);
    EXPECT_EQ(m_view->cameraID(), kCamera);
    EXPECT_EQ(m_model->cameraID(), kCamera);
    EXPECT_EQ(m_model->rowCount(), 3);
    Item* first = m_root;
    // A mark on the first camera's rows: finding 640 again after the round trip shows that the
    // same items came back, not newly built ones with their default value.
    dynamic_cast<CTreeIntergerItemValue*>(find("Width")->value())->m_nValue = 640;
    // Rows whose default is collapsed come back collapsed.
    Item* analog = m_root->child(2);
    analog->setDefaultExpanded(false);

    m_page->resetCamaraID(kCamera); // the same camera: nothing
    EXPECT_EQ(m_page->m_nBuilds, 1);

    show(kOtherCamera);
    EXPECT_EQ(m_page->m_nBuilds, 2);
    // The second camera gets a tree of its own; the first root is still held by the page and must
    // not be reused.
    EXPECT_NE(m_root, first);
    show(kCamera);
    EXPECT_EQ(m_page->m_nBuilds, 2);
    // Coming back to a camera already built runs the update path in place of a build: builds stay
    // at 2, one per camera, and the single update belongs to this return.
    EXPECT_EQ(m_page->m_nUpdates, 1);
    EXPECT_EQ(m_root, first);
    EXPECT_EQ(dynamic_cast<CTreeIntergerItemValue*>(find("Width")->value())->m_nValue, 640);
    EXPECT_TRUE(m_view->isExpanded(m_model->indexFromItem(m_root->child(1), 0)));
    EXPECT_FALSE(m_view->isExpanded(m_model->indexFromItem(analog, 0)));
}

// With no build function the page has no rows to show, so it falls back to camera -1 and an empty
// model.
TEST_F(FeatureView, APageWithoutRowsEndsWithoutCamera)
{
    m_page->m_build = nullptr;
    m_page->resetCamaraID(kCamera);
    EXPECT_EQ(m_page->currentCameraID(), -1);
    EXPECT_EQ(m_model->rowCount(), 0);
    EXPECT_EQ(m_view->rootItem(), nullptr);
    // The empty answer is kept for that camera.
    EXPECT_TRUE(m_page->isInitialized(kCamera));
    // The current camera is -1 again, so this call is not the "same camera" case. The build count
    // stays at 1 because the empty result is remembered for kCamera.
    m_page->resetCamaraID(kCamera);
    EXPECT_EQ(m_page->m_nBuilds, 1);
}

TEST_F(FeatureView, RemovingTheCurrentCameraKeepsBorrowedItems)
{
    // A feature-tree item borrowed by this page (of the common-features kind).
    TestPage featureTree;
    // Declared before the borrowing page, so that the borrowed item's own tree outlives it.
    Item treeRoot;
    auto* treeCategory = new Item(&treeRoot, Item::ParentType_FeatureTree);
    auto* exposure = new Item(treeCategory, Item::ParentType_FeatureTree);
    exposure->value()->setNodeName(QStringLiteral("ExposureTime"));
    exposure->setTagName(QStringLiteral("Float"));
    // createOneItem looks the feature up by this key in the page passed as its source.
    featureTree.m_featureItems.insert(QStringLiteral("ExposureTime"), exposure);

    TestPage common(Item::ParentType_CommonFeature);
    // Tries three requests: a known name returns the source page's item itself, not a copy; an
    // unknown name and a null source page each return null and add no row.
    common.m_build = [&](TestPage* page) {
        auto* root = new Item(nullptr, page->parentType());
        root->setItemType(Item::ItemType_Root);
        Item* group = category(page, root, QStringLiteral("Group"));
        leaf(page, group, QStringLiteral("Own"));
        Item* borrowed
            = page->createOneItem(false, group, QStringLiteral("ExposureTime"), &featureTree, false, false);
        EXPECT_EQ(borrowed, exposure);
        EXPECT_EQ(
            page->createOneItem(false, group, QStringLiteral("Missing"), &featureTree, false, true), nullptr);
        EXPECT_EQ(
            page->createOneItem(false, group, QStringLiteral("ExposureTime"), nullptr, false, true), nullptr);
        return root;
    };
    common.resetCamaraID(kCamera);
    Item* root = common.getRootItem(kCamera, false);
    ASSERT_NE(root, nullptr);
    Item* group = root->child(0);
    Item* own = group->child(0);
    // This flag separates the two kinds of row: own is the page's and is deleted with the camera,
    // while the borrowed item has to survive.
    EXPECT_FALSE(own->isFeatureTreeItem());
    EXPECT_FALSE(own->readOnly());
    EXPECT_EQ(own->itemType(), Item::ItemType_Feature);
    EXPECT_EQ(group->itemType(), Item::ItemType_Category);
    // Borrowed: in both trees, hidden as asked, the page's view registered.
    EXPECT_EQ(exposure->parent(Item::ParentType_FeatureTree), treeCategory);
    // An item keeps one parent per kind of tree, so it can sit in this page's group without
    // leaving its category in the feature tree.
    EXPECT_EQ(exposure->parent(Item::ParentType_CommonFeature), group);
    EXPECT_FALSE(exposure->visible());
    EXPECT_TRUE(exposure->views().contains(common.treeView()));
    EXPECT_TRUE(own->views().contains(common.treeView()));
    // Two rows, own and borrowed. A hidden item still has its row in the model, and the two failed
    // requests left none.
    EXPECT_EQ(
        common.treeView()->propertyModel()->rowCount(common.treeView()->propertyModel()->index(0, 0)), 2);

    common.removeCameraID(kCamera);
    EXPECT_EQ(common.currentCameraID(), -1);
    EXPECT_EQ(common.treeView()->propertyModel()->rowCount(), 0);
    EXPECT_FALSE(common.isInitialized(kCamera));
    // The row is deleted by now, so the pointer may be handed to isLiveItem but must not be
    // followed.
    EXPECT_FALSE(Item::isLiveItem(own));
    ASSERT_TRUE(Item::isLiveItem(exposure));
    // Removing the camera cuts just the link into this page's tree and the view registration; the
    // item's place in the feature tree is unchanged.
    EXPECT_EQ(treeCategory->child(0), exposure);
    EXPECT_EQ(exposure->parent(Item::ParentType_CommonFeature), nullptr);
    EXPECT_FALSE(exposure->views().contains(common.treeView()));
    common.removeCameraID(kCamera); // again: nothing
}

TEST_F(FeatureView, APageThatGoesLeavesNoViewOnItemsThatStay)
{
    Item treeRoot;
    auto* gain = new Item(&treeRoot, Item::ParentType_FeatureTree);
    gain->value()->setNodeName(QStringLiteral("Gain"));
    auto page = std::make_unique<TestPage>(Item::ParentType_Trigger);
    // This page is both the source and the borrower, but gain belongs to treeRoot, which stays
    // after the page has gone.
    page->m_featureItems.insert(QStringLiteral("Gain"), gain);
    page->m_build = [&](TestPage* p) {
        auto* root = new Item(nullptr, p->parentType());
        p->createOneItem(false, root, QStringLiteral("Gain"), p, false, true);
        return root;
    };
    page->resetCamaraID(kCamera);
    EXPECT_TRUE(gain->views().contains(page->treeView()));
    // Gone without its camera removed first; its rows are not deleted.
    Item* rows = page->getRootItem(kCamera, false);
    page.reset();
    EXPECT_TRUE(gain->views().isEmpty());
    // Would call into the destroyed view if the page had left it registered on the item.
    gain->notifyViewUpdate(kCamera, -1, false);
    // Takes the borrowed item out of the rows before they are deleted, as treeRoot still owns it.
    gain->setParent(nullptr, Item::ParentType_Trigger);
    delete rows;
}

TEST_F(FeatureView, FindsItemsBelowTheStartOnly)
{
    show();
    Item* image = m_root->child(1);
    EXPECT_EQ(m_page->getItemByNodeName(QStringLiteral("BinningVertical")), find("BinningVertical"));
    EXPECT_EQ(m_page->getItemByNodeName(QStringLiteral("ImageFormatControl")), image);
    // The search begins with the children of the start item, so an item is not found from itself;
    // the search from the root on the line above does find it.
    EXPECT_EQ(m_page->getItemByNodeName(QStringLiteral("ImageFormatControl"), image), nullptr);
    EXPECT_EQ(m_page->getItemByNodeName(QStringLiteral("Gain"), image), nullptr);
    // This camera has never been shown, so there is no root to start from and the answer is null.
    EXPECT_EQ(m_page->getItemByNodeName(QStringLiteral("Gain"), nullptr, kOtherCamera), nullptr);
    EXPECT_EQ(m_page->getItemByNodeName(QStringLiteral("Nothing")), nullptr);
    // Depth first: a child before its own children, then the next child.
    Item* twin = leaf(m_page.get(), m_root->child(2), QStringLiteral("BinningVertical"));
    // The twin lies two levels below the root, the original three levels below it but in an
    // earlier branch. A breadth-first search would meet the twin first, so this check pins the
    // depth-first order.
    EXPECT_NE(m_page->getItemByNodeName(QStringLiteral("BinningVertical")), twin);
}

TEST_F(FeatureView, HidingTheLastLeafClimbsToTheRoot)
{
    show();
    Item* image = m_root->child(1);
    Item* binning = image->child(2);
    Item* horizontal = binning->child(0);
    Item* vertical = binning->child(1);
    horizontal->setVisible(false, kCamera);
    EXPECT_TRUE(hidden(horizontal));
    // One child, vertical, is still shown, so the parent row has to stay.
    EXPECT_FALSE(hidden(binning));
    vertical->setVisible(false, kCamera);
    EXPECT_TRUE(hidden(binning));
    EXPECT_FALSE(hidden(image));
    image->child(0)->setVisible(false, kCamera);
    image->child(1)->setVisible(false, kCamera);
    // Binning was hidden already, so hiding the other two children leaves the category with
    // nothing to show and it goes as well. Its sibling categories are not affected.
    EXPECT_TRUE(hidden(image));
    EXPECT_FALSE(hidden(m_root->child(2)));
    // Showing one leaf shows its ancestors again.
    vertical->setVisible(true, kCamera);
    EXPECT_FALSE(hidden(vertical));
    EXPECT_FALSE(hidden(binning));
    EXPECT_FALSE(hidden(image));
    // Showing a leaf opens the way up to it but does not bring back siblings that were hidden on
    // their own account.
    EXPECT_TRUE(hidden(horizontal));
    // One for each of the five setVisible calls so far. It is a lower bound, because notices for
    // ancestors may add to it.
    EXPECT_GE(m_page->hookCount("visible"), 5);

    // Another camera's notice changes nothing; a parent's notice only
    // reaches the page.
    m_page->takeHooks();
    // Emitting the signal directly leaves the item's own flags as they are, so what happens to the
    // row depends on the notice alone. A foreign camera, no camera and a null item must all be
    // dropped before the page hears of them.
    emit m_view->sigSetItemVisible(kOtherCamera, vertical, false);
    emit m_view->sigSetItemVisible(-1, vertical, false);
    emit m_view->sigSetItemVisible(kCamera, nullptr, false);
    EXPECT_FALSE(hidden(vertical));
    EXPECT_TRUE(m_page->takeHooks().isEmpty());
    // Binning has children, and its visibility follows from them; the notice therefore leaves the
    // row as it is, yet the page gets its one hook.
    emit m_view->sigSetItemVisible(kCamera, binning, false);
    EXPECT_FALSE(hidden(binning));
    EXPECT_EQ(m_page->takeHooks().size(), 1);

    // Rebuilding the visibility from the items: group and own flags.
    m_root->child(2)->child(0)->setGroupVisible(false, -1);
    // The group flag was changed with camera -1, which the view does not act on, so it is this
    // call that carries the flag to the row. Passing false below hides the rows whatever their
    // flags say, the category included.
    m_view->updateRowsVisible(m_root, true);
    EXPECT_TRUE(hidden(m_root->child(2)->child(0)));
    EXPECT_FALSE(hidden(m_root->child(2)->child(1)));
    m_view->updateRowsVisible(m_root, false);
    EXPECT_TRUE(hidden(m_root->child(2)));
}

// On this page a visibility notice is a prompt to read the item's own flag, and the value it
// carries is ignored. A notice of false leaves a visible item shown, and one of true leaves a
// hidden item hidden.
TEST_F(FeatureView, TheTemperaturePageFollowsTheItemsOwnFlag)
{
    TestPage temperature(Item::ParentType_Temperature);
    temperature.m_build = &buildThreeLevels;
    temperature.resetCamaraID(kCamera);
    VeskFeatureTreeView* view = temperature.treeView();
    Item* root = temperature.getRootItem(kCamera, false);
    Item* width = root->child(1)->child(0);
    // One index serves for the whole test, because rows are hidden and shown here but none is
    // added or removed.
    const QModelIndex index = view->propertyModel()->indexFromItem(width, 0);
    emit view->sigSetItemVisible(kCamera, width, false);
    EXPECT_FALSE(view->isRowHidden(index.row(), index.parent()));
    width->setGroupVisible(false, kCamera); // not counted on this page
    EXPECT_FALSE(view->isRowHidden(index.row(), index.parent()));
    width->setVisible(false, kCamera);
    EXPECT_TRUE(view->isRowHidden(index.row(), index.parent()));
    emit view->sigSetItemVisible(kCamera, width, true);
    EXPECT_TRUE(view->isRowHidden(index.row(), index.parent()));
    // TearDown knows only the fixture's page, so this local one has to drop its own rows.
    temperature.removeCameraID(kCamera);
}

TEST_F(FeatureView, ValueAndSpecialNoticesReachThePage)
{
    show();
    Item* width = find("Width");
    const struct {
        int type;
        bool pageTold;
    } cases[] = { { -1, true }, { 1, false }, { 2, true } };
    // Type 1 is the one of the three that the view keeps from the page. Hooks are taken before
    // each case so that every count starts at zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        m_page->takeHooks();
        width->notifyViewUpdate(kCamera, c.type, false);
        EXPECT_EQ(m_page->hookCount("value"), c.pageTold ? 1 : 0);
    }
    m_page->takeHooks();
    width->notifyViewUpdate(kOtherCamera, -1, false);
    width->notifiViewSpecialUpdate(Item::NotifyViewSpecial_Watermark, kOtherCamera);
    EXPECT_TRUE(m_page->takeHooks().isEmpty());
    width->notifiViewSpecialUpdate(Item::NotifyViewSpecial_Event, kCamera);
    auto hooks = m_page->takeHooks();
    ASSERT_EQ(hooks.size(), 1);
    EXPECT_STREQ(hooks[0].what, "special");
    EXPECT_EQ(hooks[0].arg, 1);

    // Expansion notices move the rows; the view's own expansion tells the page.
    Item* image = m_root->child(1);
    image->setExpanded(false, kCamera);
    EXPECT_FALSE(m_view->isExpanded(m_model->indexFromItem(image, 0)));
    hooks = m_page->takeHooks();
    // Exactly one hook: the notice collapses the row, and the page is not told twice, once for the
    // notice and once for the view's own collapse.
    ASSERT_EQ(hooks.size(), 1);
    EXPECT_STREQ(hooks[0].what, "expanded");
    EXPECT_EQ(hooks[0].arg, 0);
    m_view->expand(m_model->indexFromItem(image, 0));
    hooks = m_page->takeHooks();
    ASSERT_EQ(hooks.size(), 1);
    EXPECT_EQ(hooks[0].item, image);
    EXPECT_EQ(hooks[0].arg, 1);
    m_page->setExpandedAll(false);
    EXPECT_FALSE(m_view->isExpanded(m_model->indexFromItem(image, 0)));
    m_page->setExpandedAll(true);
    // Checks the nested Binning row, which shows that expanding all goes deeper than the top
    // level.
    EXPECT_TRUE(m_view->isExpanded(m_model->indexFromItem(image->child(2), 0)));
    m_page->takeHooks();

    // While the page builds its rows the view hears nothing.
    m_view->setForbiddenUpdate(true);
    width->notifyViewUpdate(kCamera, -1, false);
    image->setExpanded(false, kCamera);
    // Notices raised while updates are forbidden are lost, not held back: lifting the ban delivers
    // nothing, and the row stays expanded although the item was told to collapse.
    m_view->setForbiddenUpdate(false);
    EXPECT_TRUE(m_page->takeHooks().isEmpty());
    EXPECT_TRUE(m_view->isExpanded(m_model->indexFromItem(image, 0)));
}

TEST_F(FeatureView, EditorsOfTheRowDelegate)
{
    // The page's own row delegate opens an editor per value cell.
    show();
    EXPECT_TRUE(m_view->isPersistentEditorOpen(m_model->indexFromItem(find("Width"), 1)));
    EXPECT_FALSE(m_view->isPersistentEditorOpen(m_model->indexFromItem(find("Width"), 0)));
    EXPECT_EQ(m_view->editTriggers(), QAbstractItemView::NoEditTriggers);
    find("Width")->notifyViewUpdate(kCamera, -1, true);
    // Needed before the second half: show() does nothing for a camera that is already current, so
    // the new delegate and build function would never be used.
    m_page->removeCameraID(kCamera);

    auto* delegate = new CountingDelegate(m_view);
    m_view->setRowDelegate(delegate);
    m_page->m_build = [](TestPage* page) {
        Item* root = buildThreeLevels(page);
        Item* marks
            = leaf(page, root->child(2), QStringLiteral("Marks"), QStringLiteral("CustomTagNameWatermark"));
        // A watermark row with a node name for its first column. It is the row expected to have an
        // editor in column 0 as well as in column 1.
        dynamic_cast<CTreeCustomWaterMarkItemValue*>(marks->value())->m_strColumn0NodeName
            = QStringLiteral("L");
        return root;
    };
    show();
    Item* width = find("Width");
    Item* marks = find("Marks");
    const QModelIndex value = m_model->indexFromItem(width, 1);
    EXPECT_TRUE(m_view->isPersistentEditorOpen(value));
    EXPECT_FALSE(m_view->isPersistentEditorOpen(m_model->indexFromItem(width, 0)));
    EXPECT_TRUE(m_view->isPersistentEditorOpen(m_model->indexFromItem(marks, 0)));
    EXPECT_TRUE(m_view->isPersistentEditorOpen(m_model->indexFromItem(m_root->child(1), 1)));
    auto* edit = qobject_cast<QLineEdit*>(m_view->indexWidget(value));
    ASSERT_NE(edit, nullptr);
    // The delegate selected the text when it made the editor, so the view must have cleared the
    // selection on opening it.
    EXPECT_FALSE(edit->hasSelectedText());
    const int created = delegate->created;

    // A refresh refills; a changed representation makes the editor anew.
    delegate->filled = 0;
    width->notifyViewUpdate(kCamera, -1, false);
    EXPECT_EQ(delegate->filled, 1);
    marks->notifyViewUpdate(kCamera, -1, false);
    // The count runs on from the refresh before: 1 for width, which has one editor, plus 2 for the
    // two editors of marks.
    EXPECT_EQ(delegate->filled, 3);
    width->notifyViewUpdate(kCamera, -1, true);
    EXPECT_EQ(delegate->created, created + 1);
    EXPECT_TRUE(m_view->isPersistentEditorOpen(value));
    // The editor is looked up again because the old one was replaced; edit must not be used from
    // here on.
    EXPECT_FALSE(qobject_cast<QLineEdit*>(m_view->indexWidget(value))->hasSelectedText());
    delegate->filled = 0;
    m_view->updateAllEditorData();
    EXPECT_GT(delegate->filled, 5);
    m_view->openPersistentEdit(width, true);
    // One more than after the notice, so forcing an open editor makes a new one. The null item on
    // the next line has to be tolerated.
    EXPECT_EQ(delegate->created, created + 2);
    m_view->openPersistentEdit(nullptr, true);
}

TEST_F(FeatureView, TranslationReachesOwnRowsAndEditors)
{
    m_page->m_trans.insert(QStringLiteral("AnalogControl"), QStringLiteral("模拟控制"));
    m_page->m_trans.insert(QStringLiteral("Mode"), QStringLiteral("模式"));
    // Go gets no entry in the translation table, so it can show how a command without a
    // translation is treated.
    m_page->m_build = [](TestPage* page) {
        Item* root = buildThreeLevels(page);
        leaf(page, root->child(2), QStringLiteral("Mode"), QStringLiteral("Enumeration"));
        leaf(page, root->child(2), QStringLiteral("Go"), QStringLiteral("Command"));
        return root;
    };
    // Registered on the items only after show(), so that notices from building the rows are not
    // counted. It is a local that goes before TearDown, so each item must drop it again at the
    // end.
    NoticeLog log;
    show();
    EXPECT_EQ(m_root->child(2)->value()->m_strTranslateName, QStringLiteral("模拟控制"));
    EXPECT_EQ(find("Mode")->value()->m_strTranslateName, QStringLiteral("模式"));
    EXPECT_TRUE(find("Go")->value()->m_strTranslateName.isEmpty());
    // A translated enumeration or command is refreshed; others are not.
    find("Mode")->registerView(&log);
    find("Go")->registerView(&log);
    find("Gain")->registerView(&log);
    m_page->translate();
    auto notices = log.take();
    // Mode alone qualifies: Go has no translation, and Gain is neither an enumeration nor a
    // command.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].item, find("Mode"));
    // Feature-tree items: every enumeration and command is refreshed.
    find("Go")->setIsFeatureTreeItem(true);
    find("Gain")->setIsFeatureTreeItem(true);
    QEvent change(QEvent::LanguageChange);
    // Goes through the page's event handling in place of a direct translate(), to show that a
    // language change leads to the same refresh.
    QApplication::sendEvent(m_page.get(), &change);
    notices = log.take();
    // Mode as a translated row of the page, and Go as a feature-tree command, which needs no
    // translation. Gain is a feature-tree item now but still not of a kind that is refreshed.
    ASSERT_EQ(notices.size(), 2);
    for (auto* i : { find("Mode"), find("Go"), find("Gain") }) {
        i->removeView(&log);
        // This page's own rows again, deleted with the page's rows.
        i->setIsFeatureTreeItem(false);
    }
}

TEST_F(FeatureView, SizesItselfWithScrollingOff)
{
    m_page->m_build = [](TestPage* page) {
        Item* root = buildThreeLevels(page);
        leaf(page, root->child(2), QStringLiteral("Matrix"), QStringLiteral("CustomTagNameCCM"));
        return root;
    };
    m_view->setDisableScroll();
    EXPECT_TRUE(m_view->isScrollDisabled());
    EXPECT_EQ(m_view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(m_view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    show();
    m_view->expandAll();
    // Rows below top level: Width, Height, Binning, its two, Gain, Gamma;
    // top-level rows add nothing; the matrix row 128.
    const struct {
        const char* what;
        // Each change builds on the state the earlier ones left, so the order of the cases
        // matters. The expected heights run 394, 318, 280, 114 and 114: collapsing Binning takes
        // two rows of 38, hiding Gamma one, and collapsing the analog category takes Gain and the
        // matrix row, 38 + 128.
        std::function<void()> change;
        int height;
    } cases[] = {
        { "all expanded", [] {}, 7 * 38 + 128 },
        { "binning collapsed", [&] { m_view->collapse(m_model->indexFromItem(find("Binning"), 0)); },
            5 * 38 + 128 },
        { "gamma hidden", [&] { find("Gamma")->setVisible(false, kCamera); }, 4 * 38 + 128 },
        { "analog collapsed", [&] { m_view->collapse(m_model->indexFromItem(m_root->child(2), 0)); },
            3 * 38 },
        // A hidden but expanded row still counts its children.
        { "image hidden, expanded",
            [&] {
                const QModelIndex image = m_model->indexFromItem(m_root->child(1), 0);
                m_view->setRowHidden(image.row(), image.parent(), true);
            },
            3 * 38 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(m_view->getVisibleHeight(), c.height);
        // getVisibleHeight just works out the number; it is the layout pass that makes the view
        // take that height.
        m_view->doItemsLayout();
        EXPECT_EQ(m_view->height(), c.height);
    }
    // The wheel goes on to the outer area.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    // Accepted beforehand, so that the false below can only come from the view having passed the
    // event on.
    wheel.accept();
    QApplication::sendEvent(m_view->viewport(), &wheel);
    EXPECT_FALSE(wheel.isAccepted());
}

// Notices raised on another thread are handled on the GUI thread; one whose
// item is deleted before it is delivered is dropped (also under ASan).
TEST_F(FeatureView, NoticesFromAReaderThreadReachTheGuiThreadOrAreDropped)
{
    show();
    Item* width = find("Width");
    Item* gain = find("Gain");
    Item* gamma = find("Gamma");
    // Raises five notices: two for gamma, and one each for width, gain and the analog category.
    // The first three go through the items, the last two straight to the view.
    QThread* reader = QThread::create([&] {
        width->notifyViewUpdate(kCamera, -1, false);
        gain->notifiViewSpecialUpdate(Item::NotifyViewSpecial_Watermark, kCamera);
        gamma->notifyViewUpdate(kCamera, -1, false);
        m_view->itemVisibleChanged(kCamera, gamma, false);
        m_view->itemExpanded(kCamera, m_root->child(2), false);
    });
    // Throws away the hooks left by show(), so that the empty check after the thread ends speaks
    // for the reader's notices alone.
    m_page->takeHooks();
    reader->start();
    ASSERT_TRUE(reader->wait(10000));
    delete reader;
    EXPECT_TRUE(m_page->takeHooks().isEmpty()); // all of them still queued
    // Gamma's row goes before delivery, as a favourites copy does.
    m_model->removeItems(gamma->parent(Item::ParentType_FeatureTree), gamma);
    // Deleted after the model has let go of the row, and before the event loop runs, so gamma's
    // two notices are still queued with a pointer to an item that is gone.
    delete gamma;
    QCoreApplication::processEvents();
    const auto hooks = m_page->takeHooks();
    // Five raised less gamma's two. The other three arrive in the order they were raised.
    ASSERT_EQ(hooks.size(), 3);
    EXPECT_STREQ(hooks[0].what, "value");
    EXPECT_EQ(hooks[0].item, width);
    EXPECT_STREQ(hooks[1].what, "special");
    EXPECT_EQ(hooks[1].item, gain);
    EXPECT_STREQ(hooks[2].what, "expanded"); // the view's own collapse
    EXPECT_EQ(hooks[2].item, m_root->child(2));
    for (const auto& h : hooks)
        EXPECT_EQ(h.thread, QThread::currentThread());
    EXPECT_FALSE(m_view->isExpanded(m_model->indexFromItem(m_root->child(2), 0)));
}

TEST_F(FeatureView, NoticesOfRowsNoLongerShownAreDropped)
{
    show();
    Item* width = find("Width");
    // Queued from another thread, then the camera is switched.
    QThread* reader = QThread::create([&] { width->notifyViewUpdate(kCamera, -1, false); });
    reader->start();
    reader->wait();
    delete reader;
    show(kOtherCamera);
    // Clears what the switch itself reported. The notice still queued carries kCamera, which is no
    // longer the camera shown.
    m_page->takeHooks();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_page->hookCount("value"), 0);

    // An item of this camera that is not in the rows shown.
    Item loose;
    loose.registerView(m_view);
    // Uses the camera that is shown and a view that is registered, so the one thing left to stop
    // the notice is that the item is not among the rows.
    loose.notifyViewUpdate(kOtherCamera, -1, false);
    EXPECT_TRUE(m_page->takeHooks().isEmpty());
    EXPECT_FALSE(m_page->isShownItem(&loose));
    EXPECT_TRUE(m_page->isShownItem(m_root));
    EXPECT_FALSE(m_page->isShownItem(nullptr));

    // Rows cleared by the view: their notices go nowhere.
    Item* gain = find("Gain");
    QThread* again = QThread::create([&] { gain->notifyViewUpdate(kOtherCamera, -1, false); });
    again->start();
    again->wait();
    delete again;
    m_view->clearModelInfo();
    EXPECT_EQ(m_model->rowCount(), 0);
    // Clearing empties the root, but the root itself remains and can still be read. The queued
    // notice had the right camera and a shown item when it was raised; what counts is the state at
    // delivery.
    EXPECT_EQ(m_root->childCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_page->takeHooks().isEmpty());
}

// Drops arrive here as the events of a drag that started in another view or
// program (a real drag of this view runs under X, in the drag test).
TEST_F(FeatureView, DropsThatDidNotStartInThisViewAreRefused)
{
    // As the feature tree has it.
    m_view->setDragEnabled(true);
    m_view->setAcceptDrops(true);
    show();
    // The rows need a real layout here, because the drag events are aimed at the rectangle of the
    // copy's row.
    m_page->show();
    Item* copy = addFavorite(m_page.get(), m_root->child(0), find("Width"));
    m_model->addItems(m_root->child(0), m_root->child(0)->childCount());
    m_root->child(0)->setExpanded(true, kCamera);
    const QRect target = m_view->visualRect(m_model->indexFromItem(copy, 0));
    ASSERT_TRUE(target.isValid());
    // Covers the view's own format with a node name, the same format with the address of a row
    // that really exists, and two foreign formats. Even the matching address is refused, because
    // no drag began in this view and curMoveItem is null.
    const struct {
        const char* format;
        QByteArray data;
    } cases[] = {
        { "MoveFavoriteItem", QByteArray("Width") },
        { "MoveFavoriteItem", QByteArray::number(quintptr(copy)) },
        { "text/plain", QByteArray("Width") },
        { "application/x-qabstractitemmodeldatalist", QByteArray() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        QMimeData mime;
        mime.setData(QString::fromLatin1(c.format), c.data);
        EXPECT_FALSE(m_view->canIndexDrop(m_model->indexFromItem(copy, 0), &mime));
        QDragEnterEvent enter(target.center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &enter);
        // The drag is let in but each position is refused: Qt sends move events only to a widget
        // that accepted the enter event.
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(m_view->curMoveItem(), nullptr);
        QDragMoveEvent move(target.center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &move);
        EXPECT_FALSE(move.isAccepted());
        // On the row, near the lower edge of the viewport, and outside it. With four cases this
        // makes twelve drops, none of which may move anything.
        for (const QPoint& at :
            { target.center(), QPoint(5, m_view->viewport()->height() - 2), QPoint(-5, -5) }) {
            QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m_view->viewport(), &drop);
        }
        // Ends the drag, so that the next case starts without state from this one.
        QDragLeaveEvent leave;
        QApplication::sendEvent(m_view->viewport(), &leave);
    }
    EXPECT_TRUE(m_page->m_moves.isEmpty());
    EXPECT_FALSE(m_view->canIndexDrop(QModelIndex(), nullptr));
}

// ---- the names' width ---------------------------------------------------------

TEST(FeatureNameColumn, AsWideAsTheLongestNameLeavingTheValuesTheirRoom)
{
    // The usual room for values is 115 here: 400 - 285 and 316 - 201 both give it. For a view of
    // 200 that would leave the names 85, so they get half, 100. With editors asking for 200 in 316
    // the names may have 116, but a longest name of 100 still caps the width at 100.
    const struct {
        int longest, view, width;
        // Cases that list three numbers take the usual room; a fourth number is the room the
        // editors ask for.
        int values = VeskFeatureTreeView::kValueRoom;
    } cases[] = {
        { 100, 400, 100 }, // short names leave the values more
        { 300, 400, 285 }, // the values keep their room
        { 229, 316, 201 }, // a narrow dock
        { 300, 200, 100 }, // a view narrower than twice the values' room: half
        { 0, 400, 0 },
        // Editors that need more: the names give it up, down to their least.
        { 229, 316, 116, 200 }, { 229, 316, VeskFeatureTreeView::kMinNameRoom, 260 }, { 100, 316, 100, 200 },
        { 229, 316, 201, 60 }, // less than the usual room: the usual room
    };
    for (const auto& c : cases)
        EXPECT_EQ(VeskFeatureTreeView::nameColumnWidth(c.longest, c.view, c.values), c.width)
            << c.longest << " in " << c.view << " leaving " << c.values;
}

namespace {

Item* buildLongStems(TestPage* page)
{
    auto* root = new Item(nullptr, page->parentType());
    root->setItemType(Item::ItemType_Root);
    root->value()->setNodeName(QStringLiteral("Root"));
    Item* acquisition = category(page, root, QStringLiteral("AcquisitionControl"));
    // The text given to leaf is what the row displays; the node name is then replaced by the form
    // without spaces, which is what find() looks for.
    leaf(page, acquisition, QStringLiteral("Acquisition Frame Rate"), QStringLiteral("Float"))
        ->value()
        ->setNodeName(QStringLiteral("AcquisitionFrameRate"));
    leaf(page, acquisition, QStringLiteral("Acquisition Frame Rate Enable"), QStringLiteral("Boolean"))
        ->value()
        ->setNodeName(QStringLiteral("AcquisitionFrameRateEnable"));
    leaf(page, acquisition, QStringLiteral("Gain"), QStringLiteral("Float"));
    return root;
}

} // namespace

// Two names with a long common start, in a view as narrow as the feature
// dock's tree: the names reach past the middle of the row, so that they are
// cut at different places, and the value editors begin where the names end,
// keeping their room.
TEST_F(FeatureView, NamesWithACommonStartStayApartInANarrowView)
{
    m_page->m_build = &buildLongStems;
    for (int width : { 316, 420 }) {
        SCOPED_TRACE(width);
        show();
        m_page->show();
        // The view as wide as the dock gives it; the page lays out nothing.
        m_view->resize(width, 500);
        m_view->expandAll();
        // Lets pending layout and resize events run before any geometry is read.
        QTest::qWait(20);
        const int right = m_view->nameColumnRight();
        // The same margin that Qt's item delegates leave on each side of the text, hence taken
        // twice from the room below.
        const int margin = m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
        QStringList shown;
        for (const char* node : { "AcquisitionFrameRate", "AcquisitionFrameRateEnable" }) {
            const QModelIndex name = m_model->indexFromItem(find(node), 0);
            ASSERT_TRUE(name.isValid()) << node;
            const int room = right - (m_view->visualRect(name).left() - 20) - 2 * margin;
            // Shortens the name as painting would for that width, so the test can compare what a
            // user reads without looking at pixels.
            shown << m_view->fontMetrics().elidedText(name.data().toString(), Qt::ElideRight, room);
            if (QWidget* editor = m_view->indexWidget(name.sibling(name.row(), 1))) {
                // The editor is a child of the viewport, so its left edge and the end of the names
                // are measured on the same scale.
                EXPECT_GE(editor->geometry().left(), right) << node << " editor over the name";
            }
        }
        EXPECT_NE(shown.at(0), shown.at(1)) << shown.join(" | ").toStdString();
        EXPECT_EQ(shown.at(0), QStringLiteral("Acquisition Frame Rate")) << "the shorter name whole";
        // Allows one pixel of slack.
        EXPECT_GE(m_view->viewport()->width() - right, VeskFeatureTreeView::kValueRoom - 1);
        // Makes the next width start from newly built rows; otherwise show() would see the same
        // camera and do nothing.
        m_page->removeCameraID(kCamera);
    }
}
