// The feature navigator: its rows over the pages' roots, the group chosen
// per page, rows hidden with their features, the search with its counts and
// the item model's consistency, over pages built here and over the colour
// camera's own tree.

#include "FeaturePanelFixture.h"
#include "TestWait.h"

#include <CFeatureGroupDelegate.h>
#include <CFeatureGroupModel.h>
#include <CFeatureGroupTreeView.h>
#include <COMMONINTERFACE.h>
#include <CTreeItemValue.h>
#include <IVeskFeatureNotify.h>
#include <QLocalCfg.h>
#include <VeskFeatureGroup.h>

#include <skinkit/CustomLineEdit.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

// A program can hold one strong definition of this C symbol, so this file and another test that
// defines it have to be built into separate executables.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

// The camera id under which the items' visibility is set and for which the navigators listen. The
// tests use the next number as a camera that does not concern them.
constexpr long kCamera = 3;

// The translated name is the display name with "-zh" added, so a test can tell from the text which
// language was used. The kind says in which page's tree the parent link is made; a null parent
// makes a root.
Item* make(Item* parent, Item::ParentType kind, const QString& name, Item::ITEM_TYEP type)
{
    auto* item = new Item(parent, kind);
    item->setItemType(type);
    item->value()->setNodeName(name);
    item->value()->m_strDisplayName = name;
    item->value()->m_strTranslateName = name + QStringLiteral("-zh");
    return item;
}

// Visibility is set after the item has its parent and names, and for the one test camera.
Item* leaf(Item* parent, Item::ParentType kind, const QString& name, bool visible = true)
{
    Item* item = make(parent, kind, name, Item::ItemType_Feature);
    item->setVisible(visible, kCamera);
    return item;
}

// Five pages as the panel lists them: the feature tree with its favourites
// and categories, a page that borrows one of the tree's features, a page of
// hidden features, an empty page and the temperature window.
struct Pages {
    // The order in which items are made gives their rows, and the tests address them by number:
    // favourites 0, image 1, analog 2 and hidden 3 under the feature tree.
    Pages()
    {
        const auto tree = Item::ParentType_FeatureTree;
        treeRoot = make(nullptr, tree, QString(), Item::ItemType_Root);
        favorites = make(treeRoot, tree, QStringLiteral("VeskCustom_Favorites"), Item::ItemType_Favorites);
        // A separate hidden item that shares just its name with the real Width. It leaves the
        // favourites without a visible feature, yet their row has to stay.
        favoriteCopy = leaf(favorites, tree, QStringLiteral("Width"), false);
        image = make(treeRoot, tree, QStringLiteral("ImageFormatControl"), Item::ItemType_Category);
        width = leaf(image, tree, QStringLiteral("Width"));
        height = leaf(image, tree, QStringLiteral("Height"));
        analog = make(treeRoot, tree, QStringLiteral("AnalogControl"), Item::ItemType_Category);
        gain = leaf(analog, tree, QStringLiteral("Gain"));
        gainAuto = leaf(analog, tree, QStringLiteral("GainAuto"), false);
        // A category inside a category: searches count it and what lies below it for the outer
        // group.
        Item* sub = make(analog, tree, QStringLiteral("GainSelectorGroup"), Item::ItemType_Category);
        gainSelector = leaf(sub, tree, QStringLiteral("GainSelector"));
        hidden = make(treeRoot, tree, QStringLiteral("HiddenControl"), Item::ItemType_Category);
        leaf(hidden, tree, QStringLiteral("TLParamsLocked"), false);

        const auto common = Item::ParentType_CommonFeature;
        commonRoot = make(nullptr, common, QStringLiteral("Common Features"), Item::ItemType_Root);
        basic = make(commonRoot, common, QStringLiteral("Custom_Basic"), Item::ItemType_Category);
        // The same item now has a second parent, one per kind, so a change to it concerns a group
        // on both pages.
        gain->setParent(basic, common);
        // Hidden, so the borrowed Gain alone decides whether this group and the whole common page
        // are shown.
        custom = leaf(basic, common, QStringLiteral("Custom_WhiteBalance"), false);
        isp = make(commonRoot, common, QStringLiteral("Custom_ISP"), Item::ItemType_Category);
        leaf(isp, common, QStringLiteral("Custom_Gamma"), false);

        const auto trigger = Item::ParentType_Trigger;
        triggerRoot = make(nullptr, trigger, QStringLiteral("Trigger"), Item::ItemType_Root);
        Item* lines = make(triggerRoot, trigger, QStringLiteral("Custom_Lines"), Item::ItemType_Category);
        leaf(lines, trigger, QStringLiteral("Custom_Line0"), false);

        // Has no groups at all, in contrast to the trigger page, whose one group holds just a
        // hidden feature. Both pages' rows are expected to be hidden.
        imageRoot = make(nullptr, Item::ParentType_ImageProcessing, QStringLiteral("Advanced Features"),
            Item::ItemType_Root);
        temperatureRoot = make(nullptr, tree, QStringLiteral("TempWindow"), Item::ItemType_Root);
        temperatureRoot->value()->m_strDisplayName = QStringLiteral("Temperature Window");
    }
    ~Pages()
    {
        // The common page's own rows go first; the borrowed feature stays
        // with the tree.
        gain->setParent(nullptr, Item::ParentType_CommonFeature);
        // Taken out of the group as well, so deleting the common page leaves Gain alone. Otherwise
        // it would be deleted there and again with the feature tree.
        basic->removeChild(gain);
        // Deleting a root takes its rows with it. The feature tree goes last because it owns the
        // feature the common page borrowed.
        for (Item* root : { commonRoot, triggerRoot, imageRoot, temperatureRoot, treeRoot })
            delete root;
    }
    // The position in this list is both the root's row in the navigator and the number sent with a
    // change of page.
    QList<Item*> roots() const { return { treeRoot, commonRoot, triggerRoot, imageRoot, temperatureRoot }; }

    Item* treeRoot;
    Item* favorites;
    Item* favoriteCopy;
    Item* image;
    Item* width;
    Item* height;
    Item* analog;
    // Shared between the analog group and the common page's basic group.
    Item* gain;
    Item* gainAuto;
    Item* gainSelector;
    Item* hidden;
    Item* commonRoot;
    Item* basic;
    Item* custom;
    Item* isp;
    Item* triggerRoot;
    Item* imageRoot;
    Item* temperatureRoot;
};

// Every item below an item, the item included.
QList<Item*> below(Item* item)
{
    QList<Item*> out { item };
    for (Item* child : item->children())
        out += below(child);
    return out;
}

// Asks whether the item and everything below it have the given state. Passing false means that
// none is group-visible, which is stricter than a failed check for true.
bool allGroupVisible(Item* item, bool visible)
{
    for (Item* at : below(item)) {
        if (at->groupVisible() != visible)
            return false;
    }
    return true;
}

// Counts the notices an item gives its views.
class CountingView : public IVeskFeatureNotify {
public:
    // Atomic, since notices can come from the thread that changes the item. An item also sends one
    // when it is given a search text, which the search test uses to see whether the items were
    // walked.
    void itemVisibleChanged(long, VeskPropertyTreeItem*, bool) override { ++m_notices; }
    std::atomic<int> m_notices { 0 };
};

// QAbstractItemModelTester's findings, as warnings.
QStringList* g_findings = nullptr;
// Qt takes a plain function as message handler, so the list is reached through a global pointer.
// Debug and info messages are let go, and without a list nothing is collected.
void collectFindings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (g_findings && type != QtDebugMsg && type != QtInfoMsg)
        g_findings->append(text);
}

// Returns an empty list for a consistent model. It swaps the process-wide message handler while it
// runs, so warnings from elsewhere in that time would be counted too.
QStringList testModel(QAbstractItemModel* model)
{
    QStringList findings;
    g_findings = &findings;
    QtMessageHandler previous = qInstallMessageHandler(&collectFindings);
    {
        // In warning mode the tester reports by message instead of stopping the program. It runs
        // its checks on construction, so the handler has to be in place before, and the inner
        // scope ends the tester before the handler is put back.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Warning);
        // Walks the rows again as a view would, parents and data included.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                // A child has to lead back to the very index it was reached from, at each depth of
                // the tree.
                if (index.parent() != parent)
                    findings.append(QStringLiteral("parent of row %1").arg(row));
                walk(index);
            }
        };
        walk(QModelIndex());
    }
    qInstallMessageHandler(previous);
    // The list is local, so the global pointer may not outlive this call.
    g_findings = nullptr;
    return findings;
}

} // namespace

// ---- rows and the group chosen ---------------------------------------------------

TEST(FeatureGroupNavigator, AfterConstruction)
{
    Pages p;
    CFeatureGroupTreeView view(p.roots(), kCamera);
    CFeatureGroupModel* model = view.groupModel();
    // The model has a row for each root, the empty page included. Hiding is the view's work and
    // does not change this count.
    ASSERT_EQ(model->rowCount(), 5);
    const QModelIndex root0 = model->index(0, 0);
    EXPECT_TRUE(view.isExpanded(root0));
    EXPECT_EQ(view.currentIndex(), model->index(0, 0, root0));
    // Only the first group of the feature tree is group-visible there.
    EXPECT_TRUE(allGroupVisible(p.favorites, true));
    for (Item* group : { p.image, p.analog, p.hidden })
        EXPECT_TRUE(allGroupVisible(group, false)) << group->value()->m_strNodeName.toStdString();
    EXPECT_EQ(view.objectName(), QStringLiteral("FeatureTree"));
    EXPECT_TRUE(view.isHeaderHidden());
    // 129 is left (1) plus vertically centred (128) in Qt's alignment flags.
    EXPECT_EQ(model->data(root0, Qt::TextAlignmentRole).toInt(), 129);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(view.rememberedGroup(row), 0);
}

TEST(FeatureGroupNavigator, HiddenRowsFollowTheFeatures)
{
    Pages p;
    CFeatureGroupTreeView view(p.roots(), kCamera);
    CFeatureGroupModel* model = view.groupModel();
    const QModelIndex treeRow = model->index(0, 0);
    // One table for both levels: a root row of -1 means that the row is itself a root. The cases
    // cover the exceptions too, as the favourites and the temperature window stay although nothing
    // in them is visible.
    const struct {
        const char* what;
        int row;
        int rootRow; // -1: a root row itself
        bool hidden;
    } cases[] = {
        { "favourites, though nothing in it shows", 0, 0, false },
        { "a group with visible features", 1, 0, false },
        { "a group whose features are all hidden", 3, 0, true },
        { "a page whose groups all are hidden", 2, -1, true },
        { "a page without groups", 3, -1, true },
        { "the temperature window, never", 4, -1, false },
        { "the page of a visible group", 1, -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QModelIndex parent = c.rootRow < 0 ? QModelIndex() : model->index(c.rootRow, 0);
        EXPECT_EQ(view.isRowHidden(c.row, parent), c.hidden);
    }
    EXPECT_FALSE(view.isRowHidden(0, QModelIndex()));
    EXPECT_FALSE(view.isRowHidden(0, treeRow));
}

TEST(FeatureGroupNavigator, SharedFeatureMovesBothPagesFromAReaderThread)
{
    Pages p;
    CFeatureGroupTreeView view(p.roots(), kCamera);
    CFeatureGroupModel* model = view.groupModel();
    const QModelIndex treeRow = model->index(0, 0);
    const QModelIndex commonRow = model->index(1, 0);
    // The analog group keeps its selector; only the common page loses all.
    p.gainSelector->setVisible(true, kCamera);
    // Checked first, so the hidden row seen later can only come from the change made by the
    // thread.
    ASSERT_FALSE(view.isRowHidden(1, QModelIndex()));

    // Stands in for the camera's reader. Joining it proves that the change was made, but the rows
    // belong to the GUI thread and follow once its events run, hence the wait below.
    std::thread reader([&] { p.gain->setVisible(false, kCamera); });
    reader.join();
    ASSERT_TRUE(runUntil([&] { return view.isRowHidden(0, commonRow); }, 5000));
    // With Gain gone the basic group has nothing left to show, the other group had nothing before,
    // and so the page's own row goes too.
    EXPECT_TRUE(view.isRowHidden(1, QModelIndex()));
    // The analog group loses the same feature but still has its visible selector.
    EXPECT_FALSE(view.isRowHidden(2, treeRow));

    // The way back matters as well: the group and its page must both reappear.
    std::thread again([&] { p.gain->setVisible(true, kCamera); });
    again.join();
    ASSERT_TRUE(runUntil([&] { return !view.isRowHidden(0, commonRow); }, 5000));
    EXPECT_FALSE(view.isRowHidden(1, QModelIndex()));

    // Another camera's notices are not this navigator's.
    CFeatureGroupTreeView other(QList<Item*>(), kCamera + 1);
    EXPECT_EQ(other.groupModel()->rowCount(), 0);
    QSignalSpy spy(&view, &CFeatureGroupTreeView::SigChildVisibleChanged);
    // Called directly with the other camera's id, so the id is the one thing that can hold the
    // signal back.
    view.itemVisibleChanged(kCamera + 1, p.gain, false);
    EXPECT_EQ(spy.size(), 0);
    view.itemVisibleChanged(kCamera, p.gain, true);
    EXPECT_EQ(spy.size(), 1);
}

TEST(FeatureGroupNavigator, ChoosingRootsAndGroups)
{
    Pages p;
    CFeatureGroupTreeView view(p.roots(), kCamera);
    CFeatureGroupModel* model = view.groupModel();
    // Each expected signal is taken out of the spy, so a surplus one would be found by a later
    // check.
    QSignalSpy tabs(&view, &CFeatureGroupTreeView::SigTabChanged);
    const QModelIndex treeRow = model->index(0, 0);

    // A group: its page, and that group alone group-visible there.
    view.OnChangedIndex(model->index(1, 0, treeRow));
    // Choosing a group sends one page change, even though the page is already the feature tree's.
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_EQ(tabs.takeFirst().at(0).toInt(), 0);
    EXPECT_TRUE(allGroupVisible(p.image, true));
    EXPECT_TRUE(allGroupVisible(p.favorites, false));
    EXPECT_TRUE(allGroupVisible(p.analog, false));
    // The choice is kept per page, which is what brings the user back to it further down.
    EXPECT_EQ(view.rememberedGroup(0), 1);

    // Another page's root: its first group the first time.
    view.OnChangedIndex(model->index(1, 0));
    EXPECT_EQ(tabs.takeFirst().at(0).toInt(), 1);
    // A root is not left as the current row. The choice moves on to a group below it, here the
    // first because none was chosen on this page before.
    EXPECT_EQ(view.currentIndex(), model->index(0, 0, model->index(1, 0)));
    EXPECT_TRUE(allGroupVisible(p.basic, true));
    EXPECT_TRUE(allGroupVisible(p.isp, false));
    // The feature tree's root again: the group chosen last there.
    view.OnChangedIndex(treeRow);
    EXPECT_EQ(tabs.takeFirst().at(0).toInt(), 0);
    // Row 1, as remembered from the first step, and not the first group again.
    EXPECT_EQ(view.currentIndex(), model->index(1, 0, treeRow));

    // The temperature window only switches the page.
    const bool imageVisible = p.width->groupVisible();
    // This root has no groups, so the current row and the features' group state have to stay as
    // they are.
    view.OnChangedIndex(model->index(4, 0));
    EXPECT_EQ(tabs.takeFirst().at(0).toInt(), 4);
    EXPECT_EQ(p.width->groupVisible(), imageVisible);
    EXPECT_EQ(view.currentIndex(), model->index(1, 0, treeRow));

    // Expanding one root collapses the others and applies its group.
    view.expand(model->index(1, 0));
    // Only one page is open at a time, so the tree's groups fold up when the common page's unfold.
    EXPECT_FALSE(view.isExpanded(treeRow));
    EXPECT_TRUE(view.isExpanded(model->index(1, 0)));
    EXPECT_EQ(tabs.takeFirst().at(0).toInt(), 1);
    // Shown again, the choice is applied again.
    view.show();
    ASSERT_FALSE(tabs.isEmpty());
    // The last signal counts here, as it is the one that decides the page in the end.
    EXPECT_EQ(tabs.takeLast().at(0).toInt(), 1);
    // Bad input does nothing.
    view.OnChangedIndex(QModelIndex());
    // An invalid index sends nothing. Since the last signal was taken out before, an empty spy
    // also shows that showing the view had sent just one.
    EXPECT_TRUE(tabs.isEmpty());
}

// ---- search ----------------------------------------------------------------------

TEST(FeatureGroupSearch, TrimsRepeatsNothingAndCounts)
{
    Pages p;
    VeskFeatureGroup group(p.roots(), kCamera);
    CFeatureGroupTreeView* view = group.treeView();
    CountingView counter;
    // The item keeps a pointer to this view. The counter is destroyed before the pages are, so it
    // has to be taken off again at the end.
    p.height->registerView(&counter);
    CustomLineEdit* edit = group.searchEdit();
    EXPECT_EQ(edit->objectName(), QStringLiteral("FeatureSearch"));

    // The rows run in order and each is compared with the text before it: "gain" after "  gain  "
    // is the same search once trimmed, so the items are not walked again.
    const struct {
        const char* typed;
        const char* applied;
        bool walked; // the items were given the text
        // "gain" gives 3 for the analog group: Gain, GainSelectorGroup and GainSelector; the
        // hidden GainAuto is not counted. For "h" the group gives 0 although its translated names
        // end in "-zh", so those are not searched here.
        int analog, basic, image; // matches per group
    } cases[] = {
        // Gain, and the selector's category with the selector below it.
        { "  gain  ", "gain", true, 3, 1, 0 },
        { "gain", "gain", false, 3, 1, 0 },
        { "gain ", "gain", false, 3, 1, 0 },
        { "h", "h", true, 0, 0, 2 }, // Width, Height
        { "   ", "", true, 0, 0, 0 }, // only blanks: the search ends
        { "", "", false, 0, 0, 0 },
        { "NoSuchFeature", "NoSuchFeature", true, 0, 0, 0 },
    };
    p.gainSelector->setVisible(true, kCamera);
    p.gainAuto->setVisible(false, kCamera);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The count is compared before and after, since changes of visibility and earlier texts
        // have added to it.
        const int before = counter.m_notices;
        // Setting the text is enough to start the search. The results are read right after it
        // without running the event loop.
        edit->setText(QLatin1String(c.typed));
        EXPECT_EQ(group.lastSearchText(), QLatin1String(c.applied));
        EXPECT_EQ(p.height->searchText(), QLatin1String(c.applied));
        EXPECT_EQ(counter.m_notices > before, c.walked);
        EXPECT_EQ(p.analog->searchChildCount(), c.analog);
        EXPECT_EQ(p.basic->searchChildCount(), c.basic);
        EXPECT_EQ(p.image->searchChildCount(), c.image);
        // The search hides no rows of the navigator.
        EXPECT_FALSE(view->isRowHidden(1, view->groupModel()->index(0, 0)));
    }
    // The search button searches what the field holds.
    edit->blockSignals(true);
    edit->setText(QStringLiteral("width"));
    edit->blockSignals(false);
    emit edit->cSigSearchClicked();
    EXPECT_EQ(p.width->searchText(), QStringLiteral("width"));
    // Clears both ends, the field and the text the items hold.
    group.ClearSearch();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(p.width->searchText().isEmpty());
    p.height->removeView(&counter);
}

TEST(FeatureGroupSearch, CountsPaintedAtTheRowsEnd)
{
    Pages p;
    CFeatureGroupTreeView view(p.roots(), kCamera);
    view.resize(200, 300);
    view.show();
    // The rows get their places when the view is laid out, so events run before the rectangles are
    // asked for.
    QApplication::processEvents();
    CFeatureGroupModel* model = view.groupModel();
    const QRect imageRow = view.visualRect(model->index(1, 0, model->index(0, 0)));
    ASSERT_TRUE(imageRow.isValid());
    const QRect analogRow = view.visualRect(model->index(2, 0, model->index(0, 0)));
    // Cuts a row 24 pixels from the viewport's right edge, which separates the strip with the
    // number from the part with the name.
    const auto band = [&](const QImage& image, const QRect& row, bool right) {
        const int split = view.viewport()->width() - 24;
        return right ? image.copy(QRect(split, row.top(), view.viewport()->width() - split, row.height()))
                     : image.copy(QRect(0, row.top(), split, row.height()));
    };
    const QImage plain = view.viewport()->grab().toImage();
    // Fits Width but not Height, so the image group has exactly one match and the analog group
    // none.
    view.SetSearchText(QStringLiteral("idth")); // Width only
    QApplication::processEvents();
    const QImage searching = view.viewport()->grab().toImage();
    // The number stands at the row's right end; the name is left as it was.
    EXPECT_NE(band(plain, imageRow, true), band(searching, imageRow, true));
    // The name has to be pixel for pixel the same, so the number may not push or shorten it at
    // this width.
    EXPECT_EQ(band(plain, imageRow, false), band(searching, imageRow, false));
    // A group without matches shows none.
    EXPECT_EQ(band(plain, analogRow, true), band(searching, analogRow, true));
    view.SetSearchText(QString());
    QApplication::processEvents();
    // After the search the strip must look as it did before, with no leftover of the number.
    EXPECT_EQ(band(plain, imageRow, true), band(view.viewport()->grab().toImage(), imageRow, true));
}

// What a widget was asked to paint, joined.
class PaintRecorder : public QObject {
public:
    // Gathers the regions of the paint events the widget receives. Returning false lets each event
    // go on, so the widget still paints itself.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion m_painted;
};

TEST(FeatureGroupSearch, RepaintsTheRowsWhoseCountChanged)
{
    Pages p;
    CFeatureGroupTreeView view(p.roots(), kCamera);
    view.resize(200, 300);
    view.show();
    // A window that is not exposed yet may still get its first full paint, which would count as a
    // repaint of both rows.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    CFeatureGroupModel* model = view.groupModel();
    const QModelIndex treeRow = model->index(0, 0);
    const QRect imageRow = view.visualRect(model->index(1, 0, treeRow));
    const QRect analogRow = view.visualRect(model->index(2, 0, treeRow));
    // Installed after the pending events have run, so the first painting is not recorded.
    PaintRecorder recorder(view.viewport());
    const auto paintedAfter = [&](const std::function<void()>& change) {
        // Emptied before each change, so the region returned belongs to that change alone.
        recorder.m_painted = QRegion();
        change();
        // The rows are checked after the notices, then painted.
        TestWait::pumpFor(20);
        return recorder.m_painted;
    };
    // The steps build on each other. The image group's count goes 1, 1, 2, 1, 0, 0 and the analog
    // group's 0, 0, 0, 0, 3, 0; a row is painted again exactly where its number differs from the
    // step before.
    const struct {
        const char* what;
        std::function<void()> change;
        bool image, analog; // rows painted again
    } cases[] = {
        { "Width appears", [&] { view.SetSearchText(QStringLiteral("idth")); }, true, false },
        { "another text, the same count", [&] { view.SetSearchText(QStringLiteral("width")); }, false,
            false },
        { "Height joins", [&] { view.SetSearchText(QStringLiteral("h")); }, true, false },
        { "a match goes with its feature", [&] { p.height->setVisible(false, kCamera); }, true, false },
        { "a match of another group", [&] { view.SetSearchText(QStringLiteral("ain")); }, true, true },
        { "the search ends", [&] { view.SetSearchText(QString()); }, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRegion painted = paintedAfter(c.change);
        // Both rows are checked in each step, so a repaint of the whole view would fail as surely
        // as a missing one.
        EXPECT_EQ(painted.intersects(imageRow), c.image);
        EXPECT_EQ(painted.intersects(analogRow), c.analog);
    }
    // The delegate keeps the number it last painted for a group, and after the search that must be
    // back at 0 for both.
    auto* delegate = static_cast<CFeatureGroupDelegate*>(view.itemDelegate());
    EXPECT_EQ(delegate->paintedCount(p.analog), 0);
    EXPECT_EQ(delegate->paintedCount(p.image), 0);
}

// ---- the model ---------------------------------------------------------------------

TEST(FeatureGroupModel, TesterFindsNothing)
{
    Pages p;
    {
        CFeatureGroupTreeView view(p.roots(), kCamera);
        EXPECT_EQ(testModel(view.groupModel()), QStringList());
        // The language of the feature names decides the names shown.
        QLocalCfg::Instance()->m_strFeatureLangue = QStringLiteral("CH");
        // The name is picked when data() is asked, so the same model gives the translated text as
        // soon as the language changes.
        EXPECT_EQ(view.groupModel()
                      ->data(view.groupModel()->index(2, 0, view.groupModel()->index(0, 0)))
                      .toString(),
            QStringLiteral("AnalogControl-zh"));
        // The setting is shared by the whole process and has to be put back for the tests that
        // follow.
        QLocalCfg::Instance()->m_strFeatureLangue = QStringLiteral("ENG");
        EXPECT_EQ(view.groupModel()->data(view.groupModel()->index(1, 0)).toString(),
            QStringLiteral("Common Features"));
    }
    // Gone with the view: the roots are free again and stay the pages'.
    EXPECT_EQ(p.treeRoot->parent(Item::ParentType_Any), nullptr);
    // The model had placed itself above the roots. Unless they are released when it goes, they
    // would keep a parent that no longer exists.
    EXPECT_EQ(p.commonRoot->parent(Item::ParentType_Any), nullptr);
    // Favourites, image, analog and hidden are still there: the navigator borrows the pages' items
    // and does not delete them.
    EXPECT_EQ(p.treeRoot->childCount(), 4);

    // A null root is left out, so the result is a consistent empty model and not a row without an
    // item.
    CFeatureGroupModel empty(QList<Item*> { nullptr });
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(testModel(&empty), QStringList());
}

TEST(FeatureGroupModel, RowsAPageDroppedGiveNothing)
{
    Pages p;
    CFeatureGroupTreeView view(p.roots(), kCamera);
    CFeatureGroupModel* model = view.groupModel();
    // The second group of the common page. The index is held across the deletion below, as a view
    // might hold it.
    const QModelIndex isp = model->index(1, 0, model->index(1, 0));
    ASSERT_EQ(model->itemFromIndex(isp), p.isp);
    // Deleted directly, without telling the model first, just as a page may drop a row of its own.
    delete p.isp;
    p.isp = nullptr;
    // The index still carries what it knew of the item, so the model has to find out that the item
    // is gone without touching it.
    EXPECT_EQ(model->itemFromIndex(isp), nullptr);
    EXPECT_FALSE(model->data(isp).isValid());
    EXPECT_FALSE(model->parent(isp).isValid());
    // Just the basic group is left; the page's row count follows its items.
    EXPECT_EQ(model->rowCount(model->index(1, 0)), 1);
}

// ---- over the colour camera's tree ----------------------------------------------------

class FeatureGroupCamera : public PanelWiring { };

// The same rules as above, over a tree of real size. Expectations are taken from the tree itself,
// so they do not depend on how many categories the model has.
TEST_F(FeatureGroupCamera, NavigatorOfTheColourCamera)
{
    VeskFeatureTree* tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    VeskFeatureGroup* group = m_panel->featureGroup(kColour);
    CFeatureGroupTreeView* view = group->treeView();
    CFeatureGroupModel* model = view->groupModel();
    EXPECT_EQ(testModel(model), QStringList());
    const QModelIndex treeRow = model->index(0, 0);
    Item* root = tree->rootItem();
    // One row for each child of the tree's root, hidden categories included.
    ASSERT_EQ(model->rowCount(treeRow), root->childCount());
    // The favourites first, and alone group-visible.
    EXPECT_EQ(model->itemFromIndex(model->index(0, 0, treeRow))->itemType(), Item::ItemType_Favorites);
    EXPECT_TRUE(allGroupVisible(root->child(0), true));
    for (int row = 1; row < root->childCount(); ++row) {
        Item* category = root->child(row);
        EXPECT_TRUE(allGroupVisible(category, false)) << category->value()->m_strNodeName.toStdString();
        // The row's state has to agree with the category's own visibility, which followed from
        // what was read from the camera.
        EXPECT_EQ(view->isRowHidden(row, treeRow), !category->visible());
    }

    m_panel->show();
    group->searchEdit()->setText(QStringLiteral("Gain"));
    int counted = 0;
    for (int row = 0; row < root->childCount(); ++row)
        counted += root->child(row)->searchChildCount();
    // The exact number depends on the camera's model, so just the presence of matches is asked
    // for.
    EXPECT_GT(counted, 0);
    Item* analog = tree->propertyItemByName(QStringLiteral("AnalogControl"));
    ASSERT_NE(analog, nullptr);
    EXPECT_GE(analog->searchChildCount(), 1);
    EXPECT_EQ(tree->propertyItemByName(QStringLiteral("Gain"))->searchText(), QStringLiteral("Gain"));
    group->ClearSearch();
    // Ending the search takes the counts back, not just the text in the field.
    EXPECT_EQ(analog->searchChildCount(), 0);
    m_panel->hide();
    // The tree's reader should have come to rest before the fixture takes the panel down.
    ASSERT_TRUE(waitIdle(tree));
}
