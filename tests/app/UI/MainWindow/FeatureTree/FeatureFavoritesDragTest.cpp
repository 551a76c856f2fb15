// A favourite of a virtual camera's tree dragged under X as a user drags it:
// the platform's drag loop delivers the drop to the tree's view, which
// finds the copy again by name and has the tree move it.

#include "FavoritesTestSupport.h"
#include "FeatureTreeFixture.h"

#include <COMMONINTERFACE.h>
#include <CTreeItemValue.h>

#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

// Plays a real drag and drop in the window of a connected tree and checks that the program-wide
// favourites list and the tree's own group end up in the same new order. The fixture turns rows
// into window points, sends the mouse events and reads the two orders back. The list outlives the
// tree, so the test clears it before it connects, and the teardown clears it again once the base
// fixture is done.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // ThreadSanitizer asks for these rules at start-up, one to a line: a race with a frame in the
    // named libraries is not reported.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeatureTreeTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

constexpr long kMono = 51; // VKGM0001

class FeatureFavoritesDrag : public FeatureTreeWiring {
protected:
    void TearDown() override
    {
        FeatureTreeWiring::TearDown();
        COMMONINTERFACE::GetFavoritesFeatureMap().clear();
    }
    QPoint at(VeskPropertyTreeItem* row) const
    {
        // The row's point is in the viewport's coordinates, while drag() sends its events to the
        // tree's window, so it is mapped up to the tree.
        const QPoint p = FavoritesTest::rowPoint(m_tree, row);
        return m_tree->treeView()->viewport()->mapTo(m_tree, p);
    }
    // Presses on from, drags to to and releases there.
    void drag(const QPoint& from, const QPoint& to)
    {
        QWindow* window = m_tree->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(window, from + QPoint(0, 2));
        // The move that starts the drag does not return before the drop, because the drag runs an
        // event loop of its own. The rest of the gesture is therefore queued first and is played
        // from inside that loop.
        QTimer::singleShot(50, [=] {
            QTest::mouseMove(window, to + QPoint(0, -1));
            QTest::mouseMove(window, to);
            QTest::mouseMove(window, to + QPoint(1, 0));
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to + QPoint(1, 0));
        });
        // Three times the start distance is well past the threshold for a drag: with a distance of
        // 10 the pointer moves 30 pixels down.
        QTest::mouseMove(window, from + QPoint(0, 3 * QApplication::startDragDistance()));
        QTest::mouseRelease(
            window, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 3 * QApplication::startDragDistance()));
        QCoreApplication::processEvents();
    }
    QStringList listNames() const
    {
        QStringList names;
        for (const auto& entry : COMMONINTERFACE::GetFavoritesFeatureMap())
            names << entry.first;
        return names;
    }
    QStringList groupNames() const
    {
        QStringList names;
        // The favourites group is the first row under the root, and its children are the copies in
        // row order.
        for (VeskPropertyTreeItem* copy : m_tree->rootItem()->child(0)->children())
            names << copy->value()->m_strNodeName;
        return names;
    }

    VeskFeatureTree* m_tree = nullptr;
};

} // namespace

TEST_F(FeatureFavoritesDrag, AFavouriteDroppedOnAnotherGoesBeforeIt)
{
    auto& favorites = COMMONINTERFACE::GetFavoritesFeatureMap();
    favorites.clear();
    for (const char* name : { "ExposureTime", "Gain", "Width" })
        favorites << qMakePair(QString::fromLatin1(name), QString::fromLatin1(name));
    m_tree = connect(kMono, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(m_tree, nullptr);
    ASSERT_TRUE(waitFirstRead(m_tree));
    ASSERT_TRUE(waitIdle(m_tree));
    m_tree->setGeometry(40, 40, 420, 720);
    // The tree has to be on the screen before drag() can use its window handle and the rows have
    // their final places.
    m_tree->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_tree));
    ASSERT_EQ(groupNames(), (QStringList { "ExposureTime", "Gain", "Width" }));

    drag(at(m_tree->favoriteItemByName(QStringLiteral("Width"))),
        at(m_tree->favoriteItemByName(QStringLiteral("ExposureTime"))));
    // The third entry goes before the first and the others move down one place, in the list and in
    // the group alike.
    EXPECT_EQ(listNames(), (QStringList { "Width", "ExposureTime", "Gain" }));
    EXPECT_EQ(groupNames(), (QStringList { "Width", "ExposureTime", "Gain" }));

    // Onto the row after the group: to the end.
    drag(at(m_tree->favoriteItemByName(QStringLiteral("Width"))), at(m_tree->rootItem()->child(1)));
    EXPECT_EQ(listNames(), (QStringList { "ExposureTime", "Gain", "Width" }));
    EXPECT_EQ(groupNames(), (QStringList { "ExposureTime", "Gain", "Width" }));
}
