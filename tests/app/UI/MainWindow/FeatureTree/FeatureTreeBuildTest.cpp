// The build of a camera's tree from its XML, on fixture XMLs: the element
// map, the items from "Root" under the favourites group, their tags, and
// the removal of the items.

#include "FeatureTreeFixture.h"

#include <CTreeItemValue.h>
#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeModel.h>

#include <QAction>
#include <QCoreApplication>
#include <QDomDocument>
#include <QEvent>
#include <QLabel>
#include <QSplitter>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace FeatureTreeTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

using Item = VeskPropertyTreeItem;

// One row of the table below. The name of the case goes into the failure trace, the fragment is
// wrapped into a document by build(), and the expected text is compared as a whole with what
// dumpRows() writes, so spaces, line ends and the order of siblings all count.
struct BuildCase {
    const char* what;
    const char* xml; // inside <RegisterDescription>
    const char* rows; // dump of the tree
};

// Works on a page that has no camera task behind it: the tests hand the XML straight to
// buildFromDocument(), so neither the registry nor the worker takes part and no reader has to be
// waited for.
class FeatureTreeBuild : public ::testing::Test {
protected:
    // Puts the fragment under a single document element, since a QDomDocument takes one root and
    // the cases are lists of siblings. The fragment must be well-formed by itself; the result of
    // setContent() is not looked at here.
    void build(const QString& body)
    {
        QDomDocument document;
        document.setContent(QStringLiteral("<RegisterDescription>%1</RegisterDescription>").arg(body));
        m_tree.buildFromDocument(document, nullptr);
    }
    // The id has to agree with the one the tests give to removeCameraID(); 7 has no task in the
    // registry.
    VeskFeatureTree m_tree { 7 };
};

TEST_F(FeatureTreeBuild, ItemsFromRoot)
{
    // How to read the expected text: the root item itself has no row, each level below it is
    // indented by two spaces, and a row is the node name, the kind of item and, where the item has
    // a tag, a colon and that tag. "  Gain feature:Float" is thus a feature one level down, inside
    // the category written above it.
    const BuildCase cases[] = {
        { "categories and features in XML order, the favourites group first",
            "<Category Name='Root'><pFeature>B</pFeature><pFeature>A</pFeature></Category>"
            "<Category Name='A'><pFeature>Gain</pFeature></Category><Category "
            "Name='B'><pFeature>Width</pFeature>"
            "<pFeature>Mode</pFeature></Category>"
            "<Integer Name='Width'/><Enumeration Name='Mode'><EnumEntry Name='On'/></Enumeration><Float "
            "Name='Gain'/>",
            "VeskCustom_Favorites favorites\nB category\n  Width feature:Integer\n  Mode "
            "feature:Enumeration\n"
            "A category\n  Gain feature:Float\n" },
        { "a category that lists itself gets its item once, without descending again",
            "<Category Name='Root'><pFeature>A</pFeature></Category>"
            "<Category Name='A'><pFeature>X</pFeature><pFeature>A</pFeature></Category><Integer Name='X'/>",
            "VeskCustom_Favorites favorites\nA category\n  X feature:Integer\n  A category\n" },
        { "categories listing each other end at the first repeat on the path",
            "<Category Name='Root'><pFeature>A</pFeature></Category><Category "
            "Name='A'><pFeature>B</pFeature></Category>"
            "<Category Name='B'><pFeature>A</pFeature><pFeature>Root</pFeature></Category>",
            "VeskCustom_Favorites favorites\nA category\n  B category\n    A category\n    Root category\n" },
        { "a name used twice keeps the first element unless a later one has a feature tag",
            "<Category "
            "Name='Root'><pFeature>N</pFeature><pFeature>M</pFeature><pFeature>K</pFeature></Category>"
            "<IntReg Name='N'/><Integer Name='N'/><Integer Name='M'/><Port Name='M'/>"
            "<MaskedIntReg Name='K'/><SwissKnife Name='K'/>",
            "VeskCustom_Favorites favorites\nVeskCustom_Other category\n  N feature:Integer\n  M "
            "feature:Integer\n  K feature:IntReg\n" },
        { "a feature listed by two categories gets an item under each",
            "<Category Name='Root'><pFeature>A</pFeature><pFeature>B</pFeature></Category>"
            "<Category Name='A'><pFeature>ExposureTime</pFeature></Category>"
            "<Category Name='B'><pFeature>ExposureTime</pFeature></Category><Float Name='ExposureTime'/>",
            "VeskCustom_Favorites favorites\nA category\n  ExposureTime feature:Float\nB category\n"
            "  ExposureTime feature:Float\n" },
        { "no Root: the favourites group only", "<Category Name='Main'><pFeature>A</pFeature></Category>",
            "VeskCustom_Favorites favorites\n" },
        { "a pFeature naming nothing is left out",
            "<Category Name='Root'><pFeature>Ghost</pFeature><pFeature></pFeature></Category>",
            "VeskCustom_Favorites favorites\n" },
        { "a category without pFeature children stays empty; other children are passed over",
            "<Category Name='Root'><pFeature>Empty</pFeature><Description>d</Description></Category>"
            "<Category Name='Empty'><ToolTip>t</ToolTip></Category>",
            "VeskCustom_Favorites favorites\nEmpty category\n" },
        { "an element with a tag outside the feature tags gives the tag of what it yields",
            "<Category Name='Root'><pFeature>Calc</pFeature></Category><IntSwissKnife Name='Calc'/>",
            "VeskCustom_Favorites favorites\nVeskCustom_Other category\n  Calc feature:Integer\n" },
        { "Root's own features gather in one group after the categories, in XML order",
            "<Category Name='Root'><pFeature>F1</pFeature><pFeature>A</pFeature><pFeature>F2</pFeature>"
            "<pFeature>Gone</pFeature></Category><Category Name='A'><pFeature>F2</pFeature></Category>"
            "<Float Name='F1'/><SwissKnife Name='F2'/>",
            "VeskCustom_Favorites favorites\nA category\n  F2 feature:Float\nVeskCustom_Other category\n"
            "  F1 feature:Float\n  F2 feature:Float\n" },
        { "entry names are not features",
            "<Category Name='Root'><pFeature>On</pFeature></Category>"
            "<Enumeration Name='E'><EnumEntry Name='On'><Value>1</Value></EnumEntry></Enumeration>",
            "VeskCustom_Favorites favorites\n" },
        { "the first Root and the first category of a name count",
            "<Category Name='Root'><pFeature>A</pFeature></Category><Category "
            "Name='Root'><pFeature>Z</pFeature>"
            "</Category><Category Name='A'><pFeature>X</pFeature></Category><Category "
            "Name='A'><pFeature>Y</pFeature>"
            "</Category><Integer Name='X'/><Integer Name='Y'/>",
            "VeskCustom_Favorites favorites\nA category\n  X feature:Integer\n" },
        { "an empty document: the favourites group only", "", "VeskCustom_Favorites favorites\n" },
    };
    // All cases share the one tree of the fixture, so each round also shows that a build after a
    // removal carries nothing over from the round before.
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before build(), or the rows of the previous case would still be there. In the
        // first round there is nothing to remove, and the call has to cope with that too.
        m_tree.removeCameraID(7);
        build(QString::fromLatin1(c.xml));
        // Stops the test here, because dumpRows() reads the children of its argument without a
        // null check.
        ASSERT_NE(m_tree.rootItem(), nullptr);
        EXPECT_EQ(dumpRows(m_tree.rootItem()), QString::fromLatin1(c.rows));
    }
}

TEST_F(FeatureTreeBuild, LookupsAndTheMapsOfTheBuild)
{
    // ExposureTime is listed by A and by B on purpose: one name with two items is what separates
    // the lookups by name from the rows of the tree.
    build(QStringLiteral(
        "<Category Name='Root'><pFeature>A</pFeature><pFeature>B</pFeature></Category>"
        "<Category Name='A'><pFeature>ExposureTime</pFeature></Category>"
        "<Category Name='B'><pFeature>ExposureTime</pFeature><pFeature>Gain</pFeature></Category>"
        "<Float Name='ExposureTime'/><Float Name='Gain'/>"));
    Item* root = m_tree.rootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->itemType(), Item::ItemType_Root);
    EXPECT_EQ(root->value()->m_strDisplayName, QStringLiteral("Feature Tree"));
    EXPECT_EQ(root->value()->m_strTranslateName, QStringLiteral("属性树"));
    Item* favorites = root->child(0);
    EXPECT_EQ(favorites->value()->m_strDisplayName, QStringLiteral("Favorites"));

    // The item made last for a name answers, exactly and case-sensitively.
    Item* exposure = m_tree.propertyItemByName(QStringLiteral("ExposureTime"));
    // Child 0 of the root is the favourites group, so A is child 1 and B is child 2. B is walked
    // last, and its ExposureTime is the one the lookup returns; the item under A can be reached
    // through the tree but not by name.
    EXPECT_EQ(exposure, root->child(2)->child(0));
    EXPECT_NE(exposure, root->child(1)->child(0));
    EXPECT_EQ(m_tree.propertyItemByName(QStringLiteral("exposuretime")), nullptr);
    EXPECT_EQ(m_tree.propertyItemByName(QStringLiteral("Nothing")), nullptr);
    EXPECT_EQ(m_tree.propertyItemByName(QStringLiteral("A")), root->child(1));
    // The map is keyed by name: A, B, ExposureTime and Gain make 4, although the tree has five
    // items for these names. The root and the favourites group are not counted.
    EXPECT_EQ(m_tree.AllTreeItemsMap()->size(), 4);
    // In the order the walk from "Root" meets them, with repeats.
    EXPECT_EQ(m_tree.categoryFeatures(), (QStringList { "A", "ExposureTime", "B", "ExposureTime", "Gain" }));
    // A later category replaces an earlier one in this map, as with the items: ExposureTime is met
    // under A and then under B, so B remains. Categories are entered as well, with the category
    // that lists them, which is Root for A.
    EXPECT_EQ(m_tree.featureCategories().value(QStringLiteral("ExposureTime")), QStringLiteral("B"));
    EXPECT_EQ(m_tree.featureCategories().value(QStringLiteral("A")), QStringLiteral("Root"));

    // Every item carries the tree's lock and tells the tree's view; the view
    // shows the new rows.
    EXPECT_EQ(exposure->dataLock(), m_tree.itemDataMutex());
    EXPECT_EQ(favorites->dataLock(), m_tree.itemDataMutex());
    // An item has to know the view, or a later change of its value could not be told to the rows
    // on screen.
    EXPECT_TRUE(exposure->views().contains(m_tree.treeView()));
    EXPECT_EQ(m_tree.treeView()->rootItem(), root);
    // The three top-level rows are the favourites group, A and B; the features below them are not
    // part of this count.
    EXPECT_EQ(m_tree.treeView()->propertyModel()->rowCount(), 3);
    // The tree's own id is 7, yet -5 is answered with true: once a tree is built, the id passed in
    // does not decide the answer. The removal test below sees false for 7 when the items are gone.
    EXPECT_TRUE(m_tree.isInitialized(-5));
}

TEST_F(FeatureTreeBuild, RemovingTheCameraLeavesNoWayToTheDeletedItems)
{
    build(QStringLiteral("<Category Name='Root'><pFeature>C</pFeature></Category>"
                         "<Category Name='C'><pFeature>Width</pFeature></Category><Integer Name='Width'/>"));
    // Kept across the removal as a bare address. After removeCameraID() it points to a deleted
    // item and may be handed to isLiveItem() but not dereferenced.
    Item* width = m_tree.propertyItemByName(QStringLiteral("Width"));
    ASSERT_NE(width, nullptr);
    m_tree.removeCameraID(7);
    EXPECT_FALSE(Item::isLiveItem(width));
    // Each of the following lookups keeps its own route to the items, by name, through the
    // favourites, through the map, from the root and from the view with its model. A route left
    // standing would hand out a deleted item, so all of them are asked.
    EXPECT_EQ(m_tree.propertyItemByName(QStringLiteral("Width")), nullptr);
    EXPECT_EQ(m_tree.favoriteItemByName(QStringLiteral("Width")), nullptr);
    EXPECT_TRUE(m_tree.AllTreeItemsMap()->isEmpty());
    EXPECT_FALSE(m_tree.isInitialized(7));
    EXPECT_EQ(m_tree.rootItem(), nullptr);
    EXPECT_EQ(m_tree.treeView()->rootItem(), nullptr);
    EXPECT_EQ(m_tree.treeView()->propertyModel()->rowCount(), 0);

    // A build after the removal starts again with a new root.
    build(QStringLiteral(
        "<Category Name='Root'><pFeature>Height</pFeature></Category><Integer Name='Height'/>"));
    // Height is listed by Root itself, so its row stands in the group for loose features and not
    // directly below the root.
    ASSERT_NE(m_tree.propertyItemByName(QStringLiteral("Height")), nullptr);
    EXPECT_EQ(dumpRows(m_tree.rootItem()),
        QStringLiteral(
            "VeskCustom_Favorites favorites\nVeskCustom_Other category\n  Height feature:Integer\n"));

    // Release() is called on a tree that is already empty, and then once more: both calls must
    // find nothing left to delete. The destructor of the fixture's tree still runs after them.
    m_tree.removeCameraID(7);
    m_tree.Release();
    m_tree.Release();
    EXPECT_EQ(m_tree.rootItem(), nullptr);
}

TEST_F(FeatureTreeBuild, CategoriesListingEachOtherOverAndOverGiveABoundedTree)
{
    // Each layer lists the next one twice: without a bound the items would
    // double with every layer.
    QString body = QStringLiteral("<Category Name='Root'><pFeature>L0</pFeature></Category>");
    // L0 gives one item, L1 two, L2 four, and so on to L39, which would come to 2^40 - 1 items. No
    // layer repeats on its own path, so the rule that ends a category at its first repeat does not
    // help here. L40 is listed by L39 but has no element and gets no item.
    constexpr int kLayers = 40;
    for (int i = 0; i < kLayers; ++i)
        body += QStringLiteral(
            "<Category Name='L%1'><pFeature>L%2</pFeature><pFeature>L%2</pFeature></Category>")
                    .arg(i)
                    .arg(i + 1);
    build(body);
    ASSERT_NE(m_tree.rootItem(), nullptr);
    int items = 0;
    // A std::function and not a plain lambda, because the body calls itself by name. It counts the
    // items below the one given, not that item.
    std::function<void(const Item*)> count = [&](const Item* item) {
        for (const Item* child : item->children()) {
            ++items;
            count(child);
        }
    };
    count(m_tree.rootItem());
    // A single chain from L0 to L39 together with the favourites group makes 41 items, so the
    // lower limit still allows a tree that shows each layer just once. The upper limit is far
    // below what unchecked doubling would give.
    EXPECT_GT(items, kLayers);
    EXPECT_LE(items, 2000);
}

TEST(FeatureTreePage, WidgetsOfThePage)
{
    // No task is registered for id 3, so what follows is the state of a page before any camera has
    // been opened.
    VeskFeatureTree tree(3);
    EXPECT_EQ(tree.GetCurCameraID(), 3);
    EXPECT_TRUE(tree.isCanEdit());
    // A page that has built nothing already answers true here, while isInitialized() answers
    // false; the two must not be taken for the same question.
    EXPECT_TRUE(tree.HadUpdatedOnce());
    EXPECT_FALSE(tree.isInitialized(3));
    EXPECT_EQ(tree.rootItem(), nullptr);
    EXPECT_EQ(tree.GetCurCameraName(), QString());
    ASSERT_NE(tree.descriptionEdit(), nullptr);
    EXPECT_TRUE(tree.descriptionEdit()->isReadOnly());
    EXPECT_TRUE(tree.descriptionEdit()->styleSheet().contains(QStringLiteral("border-left:23px solid")));
    auto* splitter = tree.findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->orientation(), Qt::Vertical);
    EXPECT_EQ(splitter->count(), 2);
    EXPECT_TRUE(splitter->styleSheet().startsWith(QStringLiteral("QSplitter::handle{background:#")));
    // The page takes no minimum width from its tree.
    EXPECT_LE(splitter->minimumWidth(), 1);
    // The pane's title exists but is never shown.
    tree.show();
    // isVisible() is false for a child whose window has not been shown, so the check says
    // something only after show() above.
    bool titleShown = false;
    for (QLabel* label : tree.findChildren<QLabel*>())
        titleShown |= label->text() == QLatin1String("Feature Description") && label->isVisible();
    EXPECT_FALSE(titleShown);

    // findChildren() searches all levels and would also return actions owned by child widgets,
    // such as the text edit. Comparing the parent keeps the page's own actions, in the order they
    // were created.
    QList<QAction*> actions;
    for (QAction* a : tree.findChildren<QAction*>()) {
        if (a->parent() == &tree)
            actions << a;
    }
    QStringList texts;
    for (QAction* a : actions)
        texts << a->text();
    EXPECT_EQ(texts, (QStringList { "Add to Favorites", "Remove from Favorites", "Remove All" }));
    // sendEvent() delivers at once, so the new texts can be read on the next line without running
    // the event loop. The same action objects are read again, which means the page has to set new
    // texts on them and not replace them. The second action has a shorter text after the event
    // than after construction.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&tree, &change);
    texts.clear();
    for (QAction* a : actions)
        texts << a->text();
    EXPECT_EQ(texts, (QStringList { "Add to Favorites", "Remove", "Remove All" }));

    // A tree without a camera task has nothing to build.
    tree.OnCameraOpen(0);
    EXPECT_EQ(tree.rootItem(), nullptr);
    EXPECT_FALSE(tree.changeReader()->isRunning());
    EXPECT_FALSE(tree.fullReader()->isRunning());
}

} // namespace
