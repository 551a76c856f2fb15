// A page with many rows: editors are made for the rows in view and for
// every other row when it comes into view, and the value notices of a
// reader thread are gathered and carried out on the GUI thread in slices.

#include "FeaturePageFixture.h"

#include <VeskPropertyTreeDelegate.h>
#include <VeskValueWidthMeter.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>

using namespace FeatureTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

constexpr long kCamera = 21;
constexpr int kGroups = 10;
constexpr int kPerGroup = 30;

// A line edit per value cell showing the node name and how often it was
// filled; counts what it makes and fills, per node.
class CountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        Item* item = static_cast<Item*>(index.internalPointer());
        if (!item || item->itemType() != Item::ItemType_Feature)
            return nullptr;
        ++created[item->value()->m_strNodeName];
        return new QLineEdit(parent);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        Item* item = static_cast<Item*>(index.internalPointer());
        const QString name = item->value()->m_strNodeName;
        ++filled[name];
        static_cast<QLineEdit*>(editor)->setText(item->value()->displayValue());
    }
    mutable QMap<QString, int> created;
    mutable QMap<QString, int> filled;
};

// kGroups categories of kPerGroup integer features, "G<g>F<f>".
Item* buildLarge(TestPage* page)
{
    auto* root = new Item(nullptr, page->parentType());
    root->setItemType(Item::ItemType_Root);
    for (int g = 0; g < kGroups; ++g) {
        Item* group = category(page, root, QStringLiteral("G%1").arg(g));
        for (int f = 0; f < kPerGroup; ++f)
            leaf(page, group, QStringLiteral("G%1F%2").arg(g).arg(f));
    }
    return root;
}

class FeatureViewLargeTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_page = std::make_unique<TestPage>(Item::ParentType_CommonFeature);
        m_page->m_build = &buildLarge;
        m_page->resize(400, 500);
        m_view = m_page->treeView();
        m_model = m_view->propertyModel();
        m_delegate = new CountingDelegate(m_view);
        m_view->setRowDelegate(m_delegate);
        m_page->show();
        m_page->resetCamaraID(kCamera);
        m_view->expandAll();
        QApplication::processEvents();
    }
    void TearDown() override { m_page->removeCameraID(kCamera); }

    Item* find(const QString& node) { return m_page->getItemByNodeName(node); }
    QModelIndex cell(const QString& node) { return m_model->indexFromItem(find(node), 1); }
    bool hasEditor(const QString& node) { return m_view->indexWidget(cell(node)) != nullptr; }
    bool inView(const QString& node)
    {
        const QRect rect = m_view->visualRect(cell(node));
        return rect.isValid() && rect.intersects(m_view->viewport()->rect());
    }
    QString shownText(const QString& node)
    {
        auto* edit = qobject_cast<QLineEdit*>(m_view->indexWidget(cell(node)));
        return edit ? edit->text() : QString();
    }
    void setValue(const QString& node, qint64 value)
    {
        auto* integer = static_cast<CTreeIntergerItemValue*>(find(node)->value());
        integer->m_nMinValue = 0;
        integer->m_nMaxValue = 1000;
        integer->m_nValue = value;
    }

    std::unique_ptr<TestPage> m_page;
    VeskFeatureTreeView* m_view = nullptr;
    VeskPropertyTreeModel* m_model = nullptr;
    CountingDelegate* m_delegate = nullptr;
};

} // namespace

TEST_F(FeatureViewLargeTree, RowsInViewHaveEditorsAndTheOthersGetThemWhenShown)
{
    // Every feature row in view has its editor, none below the page.
    ASSERT_TRUE(inView(QStringLiteral("G0F0")));
    ASSERT_FALSE(inView(QStringLiteral("G9F29")));
    const struct {
        const char* node;
        bool editor;
    } cases[] = { { "G0F0", true }, { "G0F3", true }, { "G5F10", false }, { "G9F29", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(hasEditor(QString::fromLatin1(c.node)), c.editor);
    }
    EXPECT_GT(m_view->pendingEditorCount(), kGroups * kPerGroup / 2);

    // Scrolled to, by the program or by the scroll bar, a row gets its
    // editor at once, filled from its item.
    setValue(QStringLiteral("G5F10"), 77);
    m_view->scrollTo(cell(QStringLiteral("G5F10")));
    EXPECT_TRUE(hasEditor(QStringLiteral("G5F10")));
    EXPECT_EQ(shownText(QStringLiteral("G5F10")), QStringLiteral("77"));
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
    EXPECT_TRUE(hasEditor(QStringLiteral("G9F29")));

    // A hidden row the program scrolls to gets its editor all the same.
    find(QStringLiteral("G6F6"))->setVisible(false, kCamera);
    ASSERT_TRUE(
        m_view->isRowHidden(cell(QStringLiteral("G6F6")).row(), cell(QStringLiteral("G6F6")).parent()));
    m_view->scrollTo(cell(QStringLiteral("G6F6")));
    EXPECT_TRUE(hasEditor(QStringLiteral("G6F6")));

    // Made once: scrolling back and forth makes nothing again.
    m_view->verticalScrollBar()->setValue(0);
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
    EXPECT_EQ(m_delegate->created.value(QStringLiteral("G9F29")), 1);
    EXPECT_EQ(m_delegate->created.value(QStringLiteral("G0F0")), 1);

    // Collapsing and expanding a category shows its rows with editors.
    const QModelIndex g3 = m_model->indexFromItem(find(QStringLiteral("G3")), 0);
    m_view->collapseAll();
    m_view->scrollToTop();
    m_view->expand(g3);
    QApplication::processEvents();
    EXPECT_TRUE(hasEditor(QStringLiteral("G3F0")));
}

TEST_F(FeatureViewLargeTree, ARowMadeAgainOrASmallSubtreeGetsItsEditorsAtOnce)
{
    // A row out of view that the page asks to make again gets its editor.
    ASSERT_FALSE(hasEditor(QStringLiteral("G8F1")));
    m_view->openPersistentEdit(find(QStringLiteral("G8F1")), true);
    EXPECT_TRUE(hasEditor(QStringLiteral("G8F1")));
    // A subtree of a category's rows alone is small enough to be made now.
    m_view->openPersistentEdit(find(QStringLiteral("G7")), false);
    EXPECT_TRUE(hasEditor(QStringLiteral("G7F29")));
    // A reopened row with an editor gets a new one.
    const int before = m_delegate->created.value(QStringLiteral("G0F0"));
    m_view->openPersistentEdit(m_page->getRootItem(kCamera, false), true);
    EXPECT_EQ(m_delegate->created.value(QStringLiteral("G0F0")), before + 1);
}

TEST_F(FeatureViewLargeTree, AHiddenPageMakesItsEditorsWhenShown)
{
    m_page->removeCameraID(kCamera);
    m_page->hide();
    m_delegate->created.clear();
    m_page->resetCamaraID(kCamera);
    m_view->expandAll();
    QApplication::processEvents();
    EXPECT_TRUE(m_delegate->created.isEmpty());
    m_page->show();
    QApplication::processEvents();
    EXPECT_TRUE(hasEditor(QStringLiteral("G0F0")));
    EXPECT_FALSE(hasEditor(QStringLiteral("G9F29")));
}

TEST_F(FeatureViewLargeTree, ReaderNoticesAreGatheredCarriedOutOnTheGuiThreadAndFillEachEditorOnce)
{
    // A reader raises three notices for each of the first rows and one for
    // each other row; the rows in view show the last value once their
    // notices are carried out, and each editor is filled once for them.
    for (int f = 0; f < 5; ++f)
        setValue(QStringLiteral("G0F%1").arg(f), 100 + f);
    m_delegate->filled.clear();
    m_page->takeHooks();
    QThread* reader = QThread::create([&] {
        for (int round = 0; round < 3; ++round) {
            for (int f = 0; f < 5; ++f)
                find(QStringLiteral("G0F%1").arg(f))->notifyViewUpdate(kCamera, -1, false);
        }
        for (int g = 1; g < kGroups; ++g) {
            for (int f = 0; f < kPerGroup; ++f)
                find(QStringLiteral("G%1F%2").arg(g).arg(f))->notifyViewUpdate(kCamera, -1, false);
        }
    });
    reader->start();
    ASSERT_TRUE(reader->wait(10000));
    delete reader;
    // Nothing is carried out on the reader's thread.
    EXPECT_TRUE(m_delegate->filled.isEmpty());
    EXPECT_TRUE(m_view->hasPendingNotices());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_view->hasPendingNotices(); }, 5000));
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        const QString node = QStringLiteral("G0F%1").arg(f);
        EXPECT_EQ(shownText(node), QString::number(100 + f));
        EXPECT_EQ(m_delegate->filled.value(node), 1);
    }
    // Rows still to be made are not made by a notice.
    EXPECT_FALSE(hasEditor(QStringLiteral("G9F29")));
    // The page hears of every item once, on the GUI thread.
    const auto hooks = m_page->takeHooks();
    int values = 0;
    for (const auto& h : hooks) {
        if (QByteArray(h.what) != "value")
            continue;
        ++values;
        ASSERT_EQ(h.thread, QThread::currentThread());
    }
    EXPECT_EQ(values, 5 + (kGroups - 1) * kPerGroup);
}

TEST_F(FeatureViewLargeTree, GatheredNoticesAreAllCarriedOutWhenAskedAndDropTheirGoneItems)
{
    setValue(QStringLiteral("G0F1"), 5);
    QThread* reader = QThread::create([&] {
        find(QStringLiteral("G0F1"))->notifyViewUpdate(kCamera, -1, false);
        find(QStringLiteral("G4F4"))->notifyViewUpdate(kCamera, -1, false);
    });
    reader->start();
    ASSERT_TRUE(reader->wait(10000));
    delete reader;
    // One row goes before the notices are taken.
    Item* gone = find(QStringLiteral("G4F4"));
    Item* group = gone->parent(Item::ParentType_CommonFeature);
    m_model->removeItems(group, gone);
    delete gone;
    m_view->flushPendingNotices();
    EXPECT_FALSE(m_view->hasPendingNotices());
    EXPECT_EQ(shownText(QStringLiteral("G0F1")), QStringLiteral("5"));
    QApplication::processEvents();
}

TEST_F(FeatureViewLargeTree, ReaderVisibilityNoticesAreCarriedOutOnTheGuiThreadAndTheLastOneHolds)
{
    m_page->takeHooks();
    QThread* reader = QThread::create([&] {
        find(QStringLiteral("G0F2"))->setVisible(false, kCamera);
        find(QStringLiteral("G0F3"))->setVisible(false, kCamera);
        find(QStringLiteral("G0F3"))->setVisible(true, kCamera);
    });
    reader->start();
    ASSERT_TRUE(reader->wait(10000));
    delete reader;
    const QModelIndex hidden = m_model->indexFromItem(find(QStringLiteral("G0F2")), 0);
    const QModelIndex shown = m_model->indexFromItem(find(QStringLiteral("G0F3")), 0);
    EXPECT_FALSE(m_view->isRowHidden(hidden.row(), hidden.parent()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_view->hasPendingNotices(); }, 5000));
    EXPECT_TRUE(m_view->isRowHidden(hidden.row(), hidden.parent()));
    EXPECT_FALSE(m_view->isRowHidden(shown.row(), shown.parent()));
    const auto hooks = m_page->takeHooks();
    int told = 0;
    for (const auto& h : hooks) {
        if (QByteArray(h.what) != "visible")
            continue;
        ++told;
        ASSERT_EQ(h.thread, QThread::currentThread());
    }
    EXPECT_EQ(told, 2);
}

namespace {

constexpr int kLargeGroups = 60;
constexpr int kLargePerGroup = 100;

// As many rows as a large camera's tree: kLargeGroups categories of
// kLargePerGroup features, "L<g>F<f>".
Item* buildCameraSized(TestPage* page)
{
    auto* root = new Item(nullptr, page->parentType());
    root->setItemType(Item::ItemType_Root);
    for (int g = 0; g < kLargeGroups; ++g) {
        Item* group = category(page, root, QStringLiteral("L%1").arg(g));
        for (int f = 0; f < kLargePerGroup; ++f)
            leaf(page, group, QStringLiteral("L%1F%2").arg(g).arg(f));
    }
    return root;
}

} // namespace

// The first read of a large camera tells the view of every row, values,
// display names and visibility, in a flood that lays the rows out again
// slice after slice. The names' width follows what the rows show, and each
// name is measured once for each text it takes, not on every layout: the
// measuring is what kept the GUI thread away for longer than a user waits.
TEST(FeatureNameFit, AReadersFloodMeasuresEachRowAtMostOnce)
{
    TestPage page(Item::ParentType_CommonFeature);
    page.m_build = &buildCameraSized;
    VeskFeatureTreeView* view = page.treeView();
    // The page lays out nothing: the view is as wide as a feature dock.
    view->resize(420, 700);
    page.show();
    page.resetCamaraID(kCamera);
    view->expandAll();
    QApplication::processEvents();
    const int rows = kLargeGroups * kLargePerGroup;
    const int beforeFlood = view->nameMeasureCount();
    EXPECT_LE(beforeFlood, rows);
    const int rightBefore = view->nameColumnRight();
    // The values' editors likewise: each row's value once for its text.
    auto* delegate = qobject_cast<VeskPropertyTreeDelegate*>(view->rowDelegate());
    ASSERT_NE(delegate, nullptr);
    ASSERT_NE(delegate->valueMeter(), nullptr);
    const int valuesBefore = delegate->valueMeter()->measureCount();
    EXPECT_LE(valuesBefore, rows);

    // Every row gets its display name, every seventh is hidden, and one name
    // is long enough to widen the names.
    const QString longNode = QStringLiteral("L59F98");
    QThread* reader = QThread::create([&] {
        for (int g = 0; g < kLargeGroups; ++g) {
            for (int f = 0; f < kLargePerGroup; ++f) {
                const QString node = QStringLiteral("L%1F%2").arg(g).arg(f);
                Item* item = page.getItemByNodeName(node);
                {
                    VeskItemDataLocker lock(item);
                    item->value()->m_strDisplayName = node == longNode
                        ? QStringLiteral("Feature %1 with a name that takes up the whole row").arg(node)
                        : QStringLiteral("Feature %1").arg(node);
                }
                item->setVisible(f % 7 != 3, kCamera);
                item->notifyViewUpdate(kCamera, -1, false);
            }
        }
    });
    reader->start();
    // Waited for even when slow: the reader works on the page's items.
    const bool readInTime = reader->wait(60000) || (reader->wait(), false);
    delete reader;
    ASSERT_TRUE(readInTime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->hasPendingNotices(); }, 20000));
    QApplication::processEvents();
    EXPECT_LE(view->nameMeasureCount() - beforeFlood, rows);
    EXPECT_LE(delegate->valueMeter()->measureCount() - valuesBefore, rows);
    EXPECT_GT(view->nameColumnRight(), rightBefore);

    // Hiding the long name narrows the names again without measuring any.
    const int measured = view->nameMeasureCount();
    const int wide = view->nameColumnRight();
    page.getItemByNodeName(longNode)->setVisible(false, kCamera);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->nameColumnRight() < wide; }, 5000));
    EXPECT_EQ(view->nameMeasureCount(), measured);
    page.removeCameraID(kCamera);
}
