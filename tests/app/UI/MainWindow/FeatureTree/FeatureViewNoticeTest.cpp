// A reader thread floods a page's view with notices while the GUI thread
// rebuilds the page's rows again and again (run under ThreadSanitizer and
// AddressSanitizer): every notice is handled on the GUI thread, and those
// whose item went before delivery are dropped. A reader's visibility notice
// carried out after the GUI thread hid the row's group leaves it hidden.

#include "FeaturePageFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStyledItemDelegate>
#include <QTest>

#include <array>
#include <atomic>
#include <functional>

using namespace FeatureTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

constexpr long kCamera = 31;
constexpr int kStable = 6;
constexpr int kSlots = 16;

// The view's notice handling is what is tried here, not the editors: rows
// get none.
class NoEditorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return nullptr;
    }
};

// Runs raise on a thread of its own and waits for it.
void raiseOnAReader(std::function<void()> raise)
{
    QThread* reader = QThread::create(std::move(raise));
    reader->start();
    reader->wait();
    delete reader;
}

} // namespace

TEST(FeatureViewNotices, AFloodFromAReaderWhileTheRowsAreRebuilt)
{
    // The camera's feature tree: items that live for the whole test and
    // that the page borrows on every build.
    TestPage featureTree;
    Item treeRoot;
    std::array<Item*, kStable> stable {};
    for (int i = 0; i < kStable; ++i) {
        stable[i] = new Item(&treeRoot, Item::ParentType_FeatureTree);
        stable[i]->value()->setNodeName(QStringLiteral("Feature%1").arg(i));
        stable[i]->setTagName(QStringLiteral("Integer"));
        featureTree.m_featureItems.insert(stable[i]->value()->m_strNodeName, stable[i]);
    }

    // The page's own rows, rebuilt each round, published for the reader.
    std::array<std::atomic<Item*>, kSlots> published {};
    int round = 0;
    TestPage page(Item::ParentType_CommonFeature);
    page.m_build = [&](TestPage* p) {
        auto* root = new Item(nullptr, p->parentType());
        root->setItemType(Item::ItemType_Root);
        Item* group = category(p, root, QStringLiteral("Group"));
        for (int i = 0; i < kStable; ++i)
            p->createOneItem(false, group, stable[i]->value()->m_strNodeName, &featureTree, false, true);
        for (int i = 0; i < kSlots; ++i)
            published[i] = leaf(p, group, QStringLiteral("Own%1_%2").arg(round).arg(i));
        return root;
    };
    VeskFeatureTreeView* view = page.treeView();
    view->setRowDelegate(new NoEditorDelegate(view));
    page.resetCamaraID(kCamera);

    std::atomic<bool> stop { false };
    std::atomic<long> raised { 0 };
    std::atomic<long> rounds { 0 };
    // The reader runs ahead of the GUI thread by a few thousand notices at
    // most: an unbounded flood only grows the queue that each round has to
    // work off, until a slow GUI thread (under a sanitizer, on a loaded
    // machine) manages no rebuild at all.
    constexpr long kNoticesPerRound = 3000;
    QThread* reader = QThread::create([&] {
        for (unsigned n = 0; !stop; ++n) {
            if (raised >= (rounds + 2) * kNoticesPerRound) {
                QThread::usleep(200);
                continue;
            }
            // Notices of the items it reads, as the value reader raises them.
            Item* item = stable[n % kStable];
            item->notifyViewUpdate(kCamera, -1, (n & 7) == 0);
            item->notifiViewSpecialUpdate(Item::NotifyViewSpecial_Watermark, kCamera);
            // Notices of rows that may be gone by the time they are handled;
            // the reader never touches those items.
            Item* own = published[n % kSlots].load();
            view->itemValueChanged(kCamera, own, -1, false);
            view->itemVisibleChanged(kCamera, own, n & 1);
            view->itemExpanded(kCamera, own, n & 1);
            view->itemSpecialInfoChanged(kCamera, own, 1);
            raised += 6;
            // As a reader pass does, now and then; the GUI thread keeps up
            // even under the sanitizers.
            if ((n & 15) == 0)
                QThread::usleep(500);
        }
    });
    reader->start();

    QElapsedTimer clock;
    clock.start();
    int rebuilds = 0;
    // At least 1.5 s of flood and at least five rebuilds in it, however slow
    // the GUI thread runs under a sanitizer on a loaded machine.
    while ((clock.elapsed() < 1500 || rebuilds < 5) && rebuilds < 400 && clock.elapsed() < 30000) {
        QCoreApplication::processEvents();
        ++round;
        // Either way of dropping the rows: the camera, or the rows alone.
        if (round % 2) {
            page.removeCameraID(kCamera);
            page.resetCamaraID(kCamera);
        } else {
            Item* root = page.getRootItem(kCamera, false);
            page.removeFeatureTreeItem(root);
            view->clearModelInfo();
            Item* fresh = page.m_build(&page);
            // Move the new rows under the kept root.
            for (Item* child : fresh->children())
                child->setParent(root, Item::ParentType_CommonFeature);
            delete fresh;
            view->resetData(kCamera, root);
            view->updateRowsVisible(root, true);
        }
        ++rebuilds;
        ++rounds;
        QCoreApplication::processEvents();
    }
    stop = true;
    ASSERT_TRUE(reader->wait(30000));
    delete reader;
    QCoreApplication::processEvents();

    EXPECT_GT(raised.load(), 500);
    EXPECT_GE(rebuilds, 5);
    const auto hooks = page.takeHooks();
    EXPECT_FALSE(hooks.isEmpty());
    for (const auto& h : hooks)
        ASSERT_EQ(h.thread, QThread::currentThread()) << h.what;
    page.removeCameraID(kCamera);
    for (Item* item : stable)
        EXPECT_TRUE(item->views().isEmpty());
}

// A reader raises a row's visibility notice while its group is shown; the
// GUI thread hides the group (another group chosen in the navigator) before
// the notice is carried out. The row stays hidden: the gathered notice is
// carried out as the item shows now, not as it showed when it was raised.
TEST(FeatureViewNotices, AReadersNoticeCarriedOutAfterItsGroupWentLeavesTheRowHidden)
{
    TestPage page(Item::ParentType_CommonFeature);
    Item* row = nullptr;
    page.m_build = [&](TestPage* p) {
        auto* root = new Item(nullptr, p->parentType());
        root->setItemType(Item::ItemType_Root);
        Item* group = category(p, root, QStringLiteral("Group"));
        row = leaf(p, group, QStringLiteral("Width"));
        leaf(p, group, QStringLiteral("Height"));
        return root;
    };
    VeskFeatureTreeView* view = page.treeView();
    view->setRowDelegate(new NoEditorDelegate(view));
    page.resetCamaraID(kCamera);
    ASSERT_TRUE(row);
    auto hidden = [&] {
        const QModelIndex index = view->propertyModel()->indexFromItem(row, 0);
        return !index.isValid() || view->isRowHidden(index.row(), index.parent());
    };
    ASSERT_FALSE(hidden());

    raiseOnAReader([&] { view->itemVisibleChanged(kCamera, row, true); });
    row->setGroupVisible(false, kCamera);
    ASSERT_TRUE(hidden()) << "the group's own notice, on the GUI thread";
    QTest::qWait(100);
    EXPECT_TRUE(hidden()) << "shown again by the reader's older notice";

    row->setGroupVisible(true, kCamera);
    raiseOnAReader([&] { view->itemVisibleChanged(kCamera, row, false); });
    QTest::qWait(100);
    EXPECT_FALSE(hidden()) << "hidden by the reader's older notice";
    page.removeCameraID(kCamera);
}
