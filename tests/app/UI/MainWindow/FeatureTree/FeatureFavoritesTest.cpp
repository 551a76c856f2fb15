// Favourites over the trees of two virtual cameras (mono VKGM0001, colour
// VKGC0002) connected through the worker: the context menu per row kind,
// adding, removing, moving and rebuilding, and the program-wide list the
// trees share through listener event 6.

#include "FavoritesTestSupport.h"
#include "FeatureTreeFixture.h"

#include <COMMONINTERFACE.h>
#include <CTreeFloatItemValue.h>
#include <CTreeItemValue.h>
#include <QCameraTask.h>
#include <VeskListenTools.h>
#include <VeskPropertyTreeItem.h>

#include <gtest/gtest.h>

#include <vector>

// Puts the trees of two cameras side by side and checks that a change made in one of them, from
// its menu or by a direct call, reaches the shared list, the groups of both trees and the
// listeners. The list belongs to the whole program: the fixture empties it around each test, and a
// test that wants favourites from the start fills it before connecting. Menu actions are triggered
// from a callback while the menu is open. The event counter is created after connecting, so that
// it counts just the changes under test.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // ThreadSanitizer rules, one to a line, which keep races inside the camera and GLib libraries
    // out of the report.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeatureTreeTest;
using namespace FavoritesTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

using Item = VeskPropertyTreeItem;
using Favorites = QList<QPair<QString, QString>>;

// The ids must differ: trees and cameras are looked up by them, and the event carries the id of
// the tree where the change was made.
constexpr long kMono = 41; // VKGM0001
constexpr long kColour = 42; // VKGC0002

// Counts listener event 6 and the identifier it carries.
class FavoriteEvents : public IVeskListen {
public:
    // The registration lasts as long as the object, so a test that stops early leaves no listener
    // behind that points to a dead object.
    FavoriteEvents() { VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel2); }
    ~FavoriteEvents() { VeskListenTools::instance()->removeListener(this); }
    void notify(int event, void* data) override
    {
        if (event != VESK_EVENT_FAVORITE_CHANGED)
            return;
        ++m_nCount;
        // The data points to the sender's id and is copied during the call. The value -100 means
        // that no event came or that it had no data.
        m_lastId = data ? *static_cast<long*>(data) : -100;
    }
    int m_nCount = 0;
    long m_lastId = -100;
};

// Holds the two trees and the lookups the tests share. list() returns the program's list itself
// and not a copy, so what a test writes there is what the trees work with.
class FeatureFavorites : public FeatureTreeWiring {
protected:
    void SetUp() override
    {
        FeatureTreeWiring::SetUp();
        list().clear();
    }
    void TearDown() override
    {
        FeatureTreeWiring::TearDown();
        list().clear();
    }
    static Favorites& list() { return COMMONINTERFACE::GetFavoritesFeatureMap(); }
    static QStringList listNames()
    {
        QStringList names;
        for (const auto& entry : list())
            names << entry.first;
        return names;
    }
    // The node names of a tree's favourite copies, in row order.
    static QStringList groupNames(VeskFeatureTree* tree)
    {
        QStringList names;
        // Row 0 under the root is the favourites group. Tests also read it after the last
        // favourite is gone, so they count on the group staying in place when it is empty.
        Item* group = tree->rootItem()->child(0);
        for (Item* copy : group->children())
            names << copy->value()->m_strNodeName;
        return names;
    }
    // Both trees connected, read and shown.
    void connectBoth()
    {
        m_mono = connect(kMono, LUMO_INTERFACE_GIGE, "VKGM0001");
        m_colour = connect(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
        ASSERT_NE(m_mono, nullptr);
        ASSERT_NE(m_colour, nullptr);
        // Rows are looked up by name right after this helper, so both trees must have read their
        // cameras once by then.
        ASSERT_TRUE(waitFirstRead(m_mono));
        ASSERT_TRUE(waitFirstRead(m_colour));
        for (VeskFeatureTree* tree : { m_mono, m_colour }) {
            tree->show();
            ASSERT_TRUE(waitIdle(tree));
        }
    }
    static Item* feature(VeskFeatureTree* tree, const char* name)
    {
        // Gives null for a feature the camera does not have; one test uses this to make sure that
        // the mono camera lacks the white balance.
        return tree->propertyItemByName(QString::fromLatin1(name));
    }
    static Item* copyOf(VeskFeatureTree* tree, const char* name)
    {
        // Finds the row in the favourites group, which is an item apart from the feature's own
        // row. The two know each other through mappingItem().
        return tree->favoriteItemByName(QString::fromLatin1(name));
    }

    VeskFeatureTree* m_mono = nullptr;
    VeskFeatureTree* m_colour = nullptr;
};

} // namespace

TEST_F(FeatureFavorites, TheMenuOffersWhatTheRowUnderThePointerAllows)
{
    list() << qMakePair(QStringLiteral("ExposureTime"), QStringLiteral("Exposure Time"));
    connectBoth();
    VeskFeatureTree* tree = m_mono;
    Item* group = tree->rootItem()->child(0);
    ASSERT_EQ(group->itemType(), Item::ItemType_Favorites);
    Item* copy = copyOf(tree, "ExposureTime");
    ASSERT_NE(copy, nullptr);
    Item* category = feature(tree, "AnalogControl");
    ASSERT_EQ(category->itemType(), Item::ItemType_Category);

    struct Case {
        const char* what;
        Item* row;
        MenuState expected;
        Item* contextAfter; // null: unchanged
    };
    // A copy offers its removal and no adding, the group offers the removal of all, and a feature
    // offers adding. For a feature already in the list and for a category the add action is shown
    // but disabled.
    const Case cases[] = {
        { "favourite copy", copy, { true, false, false, true, true, false }, copy },
        { "favourites group", group, { true, false, false, false, false, true }, nullptr },
        { "feature already a favourite", feature(tree, "ExposureTime"),
            { true, true, false, false, false, false }, feature(tree, "ExposureTime") },
        { "feature not a favourite", feature(tree, "Gain"), { true, true, true, false, false, false },
            feature(tree, "Gain") },
        { "category", category, { true, true, false, false, false, false }, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.row, nullptr);
        // The group and the category do not become the context item, so the one from the case
        // before must stay: the copy of ExposureTime after the group's menu, the Gain row after
        // the category's.
        Item* before = tree->contextItem();
        const MenuState s = runMenu(tree, c.row);
        EXPECT_TRUE(s.opened);
        EXPECT_EQ(s.addVisible, c.expected.addVisible);
        EXPECT_EQ(s.addEnabled, c.expected.addEnabled);
        EXPECT_EQ(s.removeVisible, c.expected.removeVisible);
        // Whether the remove action is enabled matters only when it can be seen, so a hidden one
        // is not checked.
        if (c.expected.removeVisible) {
            EXPECT_TRUE(s.removeEnabled);
        }
        EXPECT_EQ(s.removeAllVisible, c.expected.removeAllVisible);
        EXPECT_EQ(tree->contextItem(), c.contextAfter ? c.contextAfter : before);
    }
    // Opening menus without triggering anything must leave the list as it was.
    EXPECT_EQ(listNames(), QStringList { "ExposureTime" });
}

TEST_F(FeatureFavorites, AddingFromTheMenuReachesEveryTreeOnceAndCannotBeRepeated)
{
    connectBoth();
    FavoriteEvents events;
    Item* gain = feature(m_mono, "Gain");
    // Opening the menu makes the Gain row the context item, and the add action is triggered while
    // that holds.
    runMenu(m_mono, gain, [&] { m_mono->addFavoriteAction()->trigger(); });
    ASSERT_EQ(list().size(), 1);
    EXPECT_EQ(list().first().first, QStringLiteral("Gain"));
    EXPECT_EQ(list().first().second, gain->value()->displayName());
    // One change gives one event although two trees show it: a tree that takes over the change
    // must not announce it again.
    EXPECT_EQ(events.m_nCount, 1);
    EXPECT_EQ(events.m_lastId, kMono);
    for (VeskFeatureTree* tree : { m_mono, m_colour }) {
        EXPECT_EQ(groupNames(tree), QStringList { "Gain" });
        Item* copy = copyOf(tree, "Gain");
        ASSERT_NE(copy, nullptr);
        // The copy has an item type of its own and is tied to the feature's row in both
        // directions. It takes over the tag of the feature, which for Gain is Float.
        EXPECT_EQ(copy->itemType(), Item::ItemType_Mapping);
        EXPECT_EQ(copy->mappingItem(), feature(tree, "Gain"));
        EXPECT_EQ(feature(tree, "Gain")->mappingItem(), copy);
        EXPECT_EQ(copy->tagName(), QStringLiteral("Float"));
        EXPECT_TRUE(copy->visible());
        // The copy's row is shown with its editor.
        const QModelIndex row = tree->treeView()->propertyModel()->indexFromItem(copy, 1);
        EXPECT_TRUE(row.isValid());
        EXPECT_TRUE(tree->treeView()->isPersistentEditorOpen(row));
    }

    // Once a favourite, the menu does not offer it again and adding it
    // directly changes nothing.
    const MenuState again = runMenu(m_mono, gain, [&] { m_mono->addFavoriteAction()->trigger(); });
    EXPECT_TRUE(again.addVisible);
    EXPECT_FALSE(again.addEnabled);
    // Triggering a disabled QAction does nothing, so the menu alone would not show this: the
    // method itself has to refuse a feature that is already in the group.
    m_mono->addFavoriteItem(gain);
    EXPECT_EQ(groupNames(m_mono), QStringList { "Gain" });
    EXPECT_EQ(list().size(), 1);
}

TEST_F(FeatureFavorites, ADroppedFavouriteGoesBeforeItsTargetOrToTheEndAndStaysOnce)
{
    for (const char* name : { "ExposureTime", "Gain", "Width" })
        list() << qMakePair(QString::fromLatin1(name), QString::fromLatin1(name));
    connectBoth();
    FavoriteEvents events;
    // As the view's drop does: the dragged copy found again by name, the
    // target the row under the pointer.
    m_mono->moveFavorteItem(copyOf(m_mono, "Width"), copyOf(m_mono, "ExposureTime"));
    // Width moves from the last place to the one before ExposureTime, and the other two keep their
    // order.
    const QStringList front { "Width", "ExposureTime", "Gain" };
    EXPECT_EQ(listNames(), front);
    EXPECT_EQ(groupNames(m_mono), front);
    EXPECT_EQ(groupNames(m_colour), front);
    EXPECT_EQ(events.m_nCount, 1);

    // The row right after the group is the first category.
    Item* after = m_mono->rootItem()->child(1);
    ASSERT_EQ(after->itemType(), Item::ItemType_Category);
    // A target outside the group stands for the end of the list: Width, ExposureTime, Gain becomes
    // ExposureTime, Gain, Width.
    m_mono->moveFavorteItem(copyOf(m_mono, "Width"), after);
    const QStringList back { "ExposureTime", "Gain", "Width" };
    EXPECT_EQ(listNames(), back);
    EXPECT_EQ(groupNames(m_mono), back);
    EXPECT_EQ(groupNames(m_colour), back);

    // Onto itself, or nothing dragged: nothing moves.
    m_mono->moveFavorteItem(copyOf(m_mono, "Gain"), copyOf(m_mono, "Gain"));
    m_mono->moveFavorteItem(nullptr, copyOf(m_mono, "Gain"));
    EXPECT_EQ(listNames(), back);
    // The two real moves gave one event each; the two calls without effect must not have sent
    // more.
    EXPECT_EQ(events.m_nCount, 2);
}

TEST_F(FeatureFavorites, AFavouriteOneCameraLacksIsKeptForTheOther)
{
    connectBoth();
    ASSERT_EQ(feature(m_mono, "BalanceWhiteAuto"), nullptr);
    runMenu(
        m_colour, feature(m_colour, "BalanceWhiteAuto"), [&] { m_colour->addFavoriteAction()->trigger(); });
    runMenu(m_mono, feature(m_mono, "Gain"), [&] { m_mono->addFavoriteAction()->trigger(); });
    // The list keeps both names in the order they were added, and each tree shows the ones its
    // camera has: one of the two for mono, both for colour.
    EXPECT_EQ(listNames(), (QStringList { "BalanceWhiteAuto", "Gain" }));
    EXPECT_EQ(groupNames(m_mono), QStringList { "Gain" });
    EXPECT_EQ(groupNames(m_colour), (QStringList { "BalanceWhiteAuto", "Gain" }));

    // The mono camera rebuilds and removes its own: the other stays listed.
    m_mono->GenerateFavoritesItems();
    // The copy is looked up after the rebuild, since a rebuild may replace the items and an older
    // pointer would then be stale.
    runMenu(m_mono, copyOf(m_mono, "Gain"), [&] { m_mono->removeFavoriteAction()->trigger(); });
    EXPECT_EQ(listNames(), QStringList { "BalanceWhiteAuto" });
    EXPECT_TRUE(groupNames(m_mono).isEmpty());
    EXPECT_EQ(groupNames(m_colour), QStringList { "BalanceWhiteAuto" });
    // The removed copy was the context item and was also the partner of the Gain row. Both
    // pointers have to be cleared, or a later menu or update would reach for an item that is gone.
    EXPECT_EQ(m_mono->contextItem(), nullptr);
    EXPECT_EQ(feature(m_mono, "Gain")->mappingItem(), nullptr);
}

TEST_F(FeatureFavorites, RemoveAllInOneTreeEmptiesTheGroupOfEveryTree)
{
    for (const char* name : { "ExposureTime", "Gain", "BalanceWhiteAuto" })
        list() << qMakePair(QString::fromLatin1(name), QString::fromLatin1(name));
    connectBoth();
    // The tree leaves out the name its camera does not know and keeps the order of the rest.
    EXPECT_EQ(groupNames(m_mono), (QStringList { "ExposureTime", "Gain" }));
    EXPECT_EQ(groupNames(m_colour), (QStringList { "ExposureTime", "Gain", "BalanceWhiteAuto" }));
    FavoriteEvents events;
    runMenu(m_mono, m_mono->rootItem()->child(0), [&] { m_mono->removeAllFavoritesAction()->trigger(); });
    EXPECT_TRUE(list().isEmpty());
    EXPECT_TRUE(groupNames(m_mono).isEmpty());
    EXPECT_TRUE(groupNames(m_colour).isEmpty());
    // The colour tree had no menu open and learns of the removal from the event. Its map and the
    // links from its feature rows must be emptied as well as its rows.
    EXPECT_TRUE(m_colour->favoriteItemsMap()->isEmpty());
    EXPECT_EQ(feature(m_colour, "Gain")->mappingItem(), nullptr);
    // Removing three entries at once is one change, so it is announced once and not three times.
    EXPECT_EQ(events.m_nCount, 1);
    EXPECT_EQ(events.m_lastId, kMono);
}

TEST_F(FeatureFavorites, AnEntryIsKnownByItsNodeNameWhateverDisplayNameWasStored)
{
    // A list read from the file may carry a display name the camera does
    // not give the feature (another camera's, an older one).
    list() << qMakePair(QStringLiteral("ExposureTime"), QStringLiteral("Shutter"))
           << qMakePair(QStringLiteral("Gain"), QStringLiteral("Amplification"));
    connectBoth();
    m_mono->moveFavorteItem(copyOf(m_mono, "Gain"), copyOf(m_mono, "ExposureTime"));
    EXPECT_EQ(listNames(), (QStringList { "Gain", "ExposureTime" }));
    // The pair moves as a whole: the stored display name is kept and not replaced by the camera's
    // own.
    EXPECT_EQ(list().first().second, QStringLiteral("Amplification"));
    // Removal goes by the node name too; a match on the display name would miss the entry stored
    // as Shutter.
    runMenu(m_mono, copyOf(m_mono, "ExposureTime"), [&] { m_mono->removeFavoriteAction()->trigger(); });
    EXPECT_EQ(listNames(), QStringList { "Gain" });
    EXPECT_EQ(groupNames(m_colour), QStringList { "Gain" });
}

namespace {

// A feature two categories list (the exposure) has a row under each; its
// favourite copy shows the camera's value whichever row was written.
TEST_F(FeatureFavorites, TheCopyOfAFeatureListedTwiceFollowsEveryRow)
{
    list() = { { QStringLiteral("ExposureTime"), QStringLiteral("Exposure Time") } };
    connectBoth();
    std::vector<Item*> rows;
    // The whole tree is walked with a stack, because a lookup by name gives one row and this test
    // needs both.
    std::vector<Item*> below { m_colour->rootItem() };
    while (!below.empty()) {
        Item* at = below.back();
        below.pop_back();
        for (Item* child : at->children()) {
            // The type check leaves out the favourite copy, which carries the same node name but
            // is a mapping item.
            if (child->itemType() == Item::ItemType_Feature
                && child->value()->m_strNodeName == QLatin1String("ExposureTime"))
                rows.push_back(child);
            below.push_back(child);
        }
    }
    ASSERT_EQ(rows.size(), 2u);
    Item* copy = copyOf(m_colour, "ExposureTime");
    ASSERT_NE(copy, nullptr);
    const auto shown = [&](Item* item) {
        // The value may be written by another thread while the test reads it, so the item is
        // locked for the read.
        VeskItemDataLocker lock(item);
        return dynamic_cast<CTreeFloatItemValue*>(item->value())->m_fValue;
    };
    EXPECT_FLOAT_EQ(shown(copy), 5000.0f);
    float value = 2000.0f;
    for (Item* row : rows) {
        // The rows are written with 2500 and then 3000. Both differ from the 5000 at the start and
        // from each other, so an old value cannot pass for the new one, and both are exact as
        // floats, which allows the comparison with ==.
        value += 500.0f;
        ASSERT_EQ(m_colour->setFeatureValue(row, QVariant(double(value)), true), 0u);
        // The write reads the name back: every row and the copy.
        EXPECT_TRUE(runUntil(
            [&] { return shown(copy) == value && shown(rows[0]) == value && shown(rows[1]) == value; }, 3000))
            << "written " << value << ", the copy shows " << shown(copy) << ", the rows " << shown(rows[0])
            << " and " << shown(rows[1]);
    }
    // The camera changed behind the tree: a refresh brings both rows and
    // the copy to it.
    ASSERT_TRUE(camera(kColour)->SetFloatNodePropertyValue(QStringLiteral("ExposureTime"), 4000.0f));
    m_colour->RefreshFeatures();
    // The refresh does its reads in the background, so the copy is polled until it follows.
    EXPECT_TRUE(runUntil([&] { return shown(copy) == 4000.0f; }, 5000));
}

} // namespace
