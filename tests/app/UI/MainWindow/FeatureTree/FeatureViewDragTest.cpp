// Real drags of favourites under X: the mouse presses, moves and releases
// go through the window system, so the platform's drag loop delivers the
// drag events to the view as it does for a user.

#include "FeaturePageFixture.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QTest>
#include <QTimer>

using namespace FeatureTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

constexpr long kCamera = 21;

// Counts the drag events the viewport gets.
class DragCounter : public QObject {
public:
    int enters = 0;
    int drops = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        enters += event->type() == QEvent::DragEnter;
        drops += event->type() == QEvent::Drop;
        return false;
    }
};

class FeatureViewDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_page = std::make_unique<TestPage>();
        m_page->m_build = &buildThreeLevels;
        m_page->setGeometry(0, 0, 420, 600);
        m_view = m_page->treeView();
        m_view->setGeometry(0, 0, 420, 600);
        m_model = m_view->propertyModel();
        // What the feature tree switches on for its page.
        m_view->setDragEnabled(true);
        m_view->setAcceptDrops(true);
        m_view->setDropIndicatorShown(false);
        m_page->resetCamaraID(kCamera);
        m_root = m_page->getRootItem(kCamera, false);
        for (const char* name : { "Width", "Height", "Gain" })
            addFavorite(m_page.get(), m_root->child(0), find(name));
        m_model->addItems(m_root->child(0), 0);
        m_root->child(0)->setExpanded(true, kCamera);
        m_page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
        m_view->viewport()->installEventFilter(&m_counter);
    }
    void TearDown() override { m_page->removeCameraID(kCamera); }

    // A feature row of the tree (the favourites come first in the tree, so
    // the search starts below them).
    Item* find(const char* node)
    {
        for (Item* category : { m_root->child(1), m_root->child(2) }) {
            if (Item* item = m_page->getItemByNodeName(QString::fromLatin1(node), category))
                return item;
        }
        return nullptr;
    }
    Item* copyOf(const char* node) { return m_page->m_favorites.value(QString::fromLatin1(node)); }
    // A cell's centre in the top-level window.
    QPoint at(Item* item, int column = 0) const
    {
        const QRect cell = m_view->visualRect(m_model->indexFromItem(item, column));
        return m_view->viewport()->mapTo(m_page.get(), cell.center());
    }

    // Presses on from, drags to to and releases there; during the drag loop
    // duringDrag runs once the target has been reached.
    void drag(const QPoint& from, const QPoint& to, const std::function<void()>& duringDrag = {})
    {
        QWindow* window = m_page->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(window, from + QPoint(0, 2));
        QTimer::singleShot(50, [=] {
            QTest::mouseMove(window, to + QPoint(0, -1));
            QTest::mouseMove(window, to);
            if (duringDrag)
                duringDrag();
            QTest::mouseMove(window, to + QPoint(1, 0));
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to + QPoint(1, 0));
        });
        // Far enough to start the drag; returns when the drag loop ends.
        QTest::mouseMove(window, from + QPoint(0, 3 * QApplication::startDragDistance()));
        QTest::mouseRelease(
            window, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 3 * QApplication::startDragDistance()));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TestPage> m_page;
    VeskFeatureTreeView* m_view = nullptr;
    VeskPropertyTreeModel* m_model = nullptr;
    Item* m_root = nullptr;
    DragCounter m_counter;
};

} // namespace

TEST_F(FeatureViewDrag, ACopyDroppedOnAnotherCopyIsMoved)
{
    Item* width = copyOf("Width");
    Item* gain = copyOf("Gain");
    drag(at(width), at(gain));
    ASSERT_GE(m_counter.enters, 1);
    ASSERT_EQ(m_page->m_moves.size(), 1);
    EXPECT_EQ(m_page->m_moves[0].first, width);
    EXPECT_EQ(m_page->m_moves[0].second, gain);
    EXPECT_EQ(m_view->curMoveItem(), nullptr);
}

TEST_F(FeatureViewDrag, TheRowAfterTheGroupTakesADropOtherRowsDoNot)
{
    Item* height = copyOf("Height");
    Item* image = m_root->child(1);
    drag(at(height), at(image));
    ASSERT_EQ(m_page->m_moves.size(), 1);
    EXPECT_EQ(m_page->m_moves[0].second, image);

    m_page->m_moves.clear();
    drag(at(height), at(find("Width")));
    drag(at(height), at(m_root->child(2)));
    EXPECT_TRUE(m_page->m_moves.isEmpty());
}

// The favourites are rebuilt while the drag runs (another camera's tree
// changed them): the drop finds the dragged copy by its name, and a name
// that no longer resolves moves nothing.
TEST_F(FeatureViewDrag, FavouritesRebuiltDuringTheDragAreFoundByName)
{
    Item* group = m_root->child(0);
    // New copies are made while the old ones still live, so that none of
    // them can take an old one's address.
    auto rebuild = [&](std::initializer_list<const char*> names) {
        const QList<Item*> old = group->children();
        m_page->m_favorites.clear();
        for (const char* name : names)
            addFavorite(m_page.get(), group, find(name));
        m_model->addItems(group, old.size());
        for (Item* copy : old) {
            m_model->removeItems(group, copy);
            delete copy;
        }
        group->setExpanded(true, kCamera);
    };
    Item* oldWidth = copyOf("Width");
    drag(at(oldWidth), at(copyOf("Gain")), [&] { rebuild({ "Gain", "Width", "Height" }); });
    ASSERT_EQ(m_page->m_moves.size(), 1);
    EXPECT_FALSE(Item::isLiveItem(oldWidth));
    EXPECT_EQ(m_page->m_moves[0].first, copyOf("Width"));
    EXPECT_NE(m_page->m_moves[0].first, oldWidth);

    m_page->m_moves.clear();
    drag(at(copyOf("Width")), at(copyOf("Height")), [&] { rebuild({ "Gain", "Height" }); });
    EXPECT_TRUE(m_page->m_moves.isEmpty());
    EXPECT_GE(m_counter.drops, 1);
}

TEST_F(FeatureViewDrag, OnlyAFavouritesCopysNameStartsADrag)
{
    const QPoint target = at(copyOf("Gain"));
    drag(at(copyOf("Width"), 1), target);
    drag(at(find("Width")), target);
    drag(at(m_root->child(0)), target);
    EXPECT_EQ(m_counter.enters, 0);
    EXPECT_TRUE(m_page->m_moves.isEmpty());
}
