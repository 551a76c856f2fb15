// Tree and table cell controls, progress bars, detail tips and copying, the
// header views and the list widget.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTest>
#include <QTimer>

#include "SkinControlSkin.h"
#include "skinkit/CellInterWidget.h"
#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/CustomCheckBox.h"
#include "skinkit/CustomCheckHeaderView.h"
#include "skinkit/CustomListDelegate.h"
#include "skinkit/CustomListWidget.h"
#include "skinkit/CustomMenu.h"
#include "skinkit/CustomSortHeaderView.h"
#include "skinkit/CustomStyleHeaderView.h"
#include "skinkit/CustomTableWidget.h"
#include "skinkit/CustomToolTip.h"
#include "skinkit/CustomTreeWidget.h"
#include "skinkit/InterProgressBar.h"

// Drives skinned tree, table, header, list and progress bar widgets through their public calls and
// synthetic mouse, key and tool tip events, then checks signals, clipboard text, balloon labels
// and painted pixels. The skin environment is registered before main runs, so colours and style
// sheets can be looked up in every test. Fixtures build fresh widgets per test, while the
// clipboard, the cursor and the tip balloon are shared by the whole process, which is why tips are
// closed before a new one is asked for. Tests that depend on geometry or hovering show the widget
// and wait for exposure first.
Q_DECLARE_METATYPE(QTreeWidgetItem*)

namespace {

// Runs during static initialisation because the environment has to be registered before
// RUN_ALL_TESTS. Googletest takes ownership of the object, so nothing here deletes it.
const auto* const g_skin = ::testing::AddGlobalTestEnvironment(new DefaultSkinEnvironment);

// The text of the balloon tip on screen, empty when none is shown.
QString shownTip()
{
    // The balloon is found by its object name among the top-level widgets. The visibility check
    // matters because a closed label may still be in that list and would otherwise report old
    // text.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* label = qobject_cast<QLabel*>(w);
            label && label->isVisible() && label->objectName() == "CustomToolTip_label")
            return label->text();
    return QString();
}

// Closes the balloon at once (it would fade out only after a while).
void hideTips()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "CustomToolTip_label")
            w->close();
}

// Delivers the event synchronously and without the usual hover delay, so the caller can read
// shownTip() on the next line. The position is in viewport coordinates, the same ones
// visualItemRect() returns.
bool sendToolTip(QAbstractItemView* view, const QPoint& pos)
{
    QHelpEvent help(QEvent::ToolTip, pos, view->viewport()->mapToGlobal(pos));
    return QApplication::sendEvent(view->viewport(), &help);
}

// Gives null for a null cell, for a widget that is no CellInterWidget, and for a host whose inner
// control is something other than a check box, such as a progress bar.
CustomCheckBox* cellBox(QWidget* cell)
{
    auto* host = dynamic_cast<CellInterWidget*>(cell);
    return host ? qobject_cast<CustomCheckBox*>(host->m_pInterWidget) : nullptr;
}

// ---- progress bar ---------------------------------------------------------

TEST(ProgressBar, PercentCountsFromTheMinimumAndSurvivesAnEmptyRange)
{
    // The percentage is the distance from the minimum over the span: 100 in 50..150 gives (100 -
    // 50) * 100 / 100 = 50. Empty and reversed ranges, and values below the minimum, give 0. The
    // range of plus and minus two thousand million spans 4,000,000,000, more than a 32-bit int
    // holds, so it catches arithmetic done in int.
    const struct {
        int value, min, max, percent;
    } cases[] = {
        { 50, 0, 100, 50 },
        { 100, 50, 150, 50 },
        { 150, 50, 150, 100 },
        { 50, 50, 150, 0 },
        { 7, 7, 7, 0 },
        { 3, 10, 5, 0 },
        { -1, 0, 100, 0 },
        { 2000000000, -2000000000, 2000000000, 100 },
        { 0, -2000000000, 2000000000, 50 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(InterProgressBar::cPercent(c.value, c.min, c.max), c.percent)
            << c.value << " in " << c.min << ".." << c.max;
}

// The right end of the fill: the last column with the fill colour on the middle line.
int fillEnd(const QImage& image, const QColor& fill)
{
    // Scans the whole row and keeps overwriting the result, so a gap in the fill does not end the
    // search. The tolerance of 40 per channel admits slightly blended pixels, and -1 means that no
    // column matched.
    const int y = image.height() / 2;
    int end = -1;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (qAbs(c.red() - fill.red()) < 40 && qAbs(c.green() - fill.green()) < 40
            && qAbs(c.blue() - fill.blue()) < 40)
            end = x;
    }
    return end;
}

TEST(ProgressBar, FillEndsWhereTheShareOfTheTrackSays)
{
    const QColor fill = Custom::getDataBaseColor("Custom_TableWidget_InterRect_Color").color();
    const QColor track = Custom::getDataBaseColor("Custom_TableWidget_OutRect_Color").color();
    // With equal colours the track would be taken for fill and the measured end would mean
    // nothing.
    ASSERT_NE(fill, track);
    struct Case {
        int min, max, value;
    } cases[] = { { 0, 100, 50 }, { 50, 150, 100 }, { 10, 10, 10 }, { 0, 100, 0 } };
    for (const Case& c : cases) {
        InterProgressBar bar;
        bar.resize(200, 20);
        bar.setRange(c.min, c.max);
        bar.setValue(c.value);
        QImage image(bar.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and render() is called without the flag that draws
        // the window background, so the image needs a known colour first.
        image.fill(Qt::white);
        bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const int percent = InterProgressBar::cPercent(c.value, c.min, c.max);
        // This has to be the font the bar paints its text with, since the text width decides how
        // long the track is.
        QFont font;
        font.setFamily(Custom::globalFontFamily());
        font.setPixelSize(12);
        const int t = QFontMetrics(font).boundingRect(QString("%1%").arg(percent)).width();
        if (percent == 0) {
            EXPECT_EQ(fillEnd(image, fill), -1) << c.min << ".." << c.max;
        } else {
            // The track is what remains of the 200 pixels after the percent text and 5 more
            // pixels. If the text were 25 wide, 50 percent would end at 50 * 170 / 100 = 85. One
            // pixel either way is allowed for rounding.
            const int expected = percent * (200 - t - 5) / 100;
            EXPECT_NEAR(fillEnd(image, fill), expected, 1) << c.min << ".." << c.max;
        }
    }
}

// ---- tree -----------------------------------------------------------------

class Tree : public ::testing::Test {
protected:
    // The items belong to the tree. The list holds plain pointers only, so a test that deletes an
    // item must take it out of the list as well.
    void SetUp() override
    {
        tree.setColumnCount(2);
        for (const char* name : { "alpha", "beta", "gamma" })
            items << new QTreeWidgetItem(&tree, QStringList { name, QString(name) + " value" });
    }
    CustomTreeWidget tree;
    QList<QTreeWidgetItem*> items;
};

// In the tree a real change of state emits once whatever notify says, and notify adds one more
// emission. Unchecked to Checked with notify therefore gives 2, and Checked to Checked with notify
// gives 1. The table counts differently, see its test of the same name.
TEST_F(Tree, CellCheckStateSignalCounts)
{
    struct Case {
        Qt::CheckState start, set;
        bool notify;
        int emitted;
    } cases[] = {
        { Qt::Unchecked, Qt::Checked, false, 1 },
        { Qt::Unchecked, Qt::Checked, true, 2 },
        { Qt::Checked, Qt::Checked, true, 1 },
        { Qt::Checked, Qt::Checked, false, 0 },
    };
    // QSignalSpy stores arguments as QVariant, so the item pointer type has to be known to the
    // meta-type system before the spy is built.
    qRegisterMetaType<QTreeWidgetItem*>();
    for (const Case& c : cases) {
        tree.setCheckBoxVisible(items[0], 1, true);
        ASSERT_TRUE(tree.isCheckBoxItem(items[0], 1));
        // The start state is set before the spy exists, so its own signal is not counted.
        tree.setCellCheckState(items[0], 1, c.start, false);
        QSignalSpy spy(&tree, &CustomTreeWidget::SigCellCheckStateChanged);
        tree.setCellCheckState(items[0], 1, c.set, c.notify);
        EXPECT_EQ(spy.count(), c.emitted) << c.start << "->" << c.set << " notify " << c.notify;
        for (const auto& args : spy) {
            EXPECT_EQ(args[0].value<QTreeWidgetItem*>(), items[0]);
            EXPECT_EQ(args[1].toInt(), 1);
        }
        EXPECT_EQ(tree.cellCheckState(items[0], 1), c.set);
    }
}

// Disabling a checked box in the tree also unchecks it, which accounts for the single signal.
// While disabled it refuses new states even with notify, and enabling it again does not bring the
// old check back.
TEST_F(Tree, DisabledBoxesAndCellsWithoutBoxes)
{
    qRegisterMetaType<QTreeWidgetItem*>();
    tree.setCheckBoxVisible(items[1], 0, true);
    tree.setCellCheckState(items[1], 0, Qt::Checked, false);
    QSignalSpy spy(&tree, &CustomTreeWidget::SigCellCheckStateChanged);
    tree.setCheckBoxEnable(items[1], 0, false);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(tree.cellCheckState(items[1], 0), Qt::Unchecked);
    EXPECT_FALSE(tree.cellCheckEnable(items[1], 0));
    tree.setCellCheckState(items[1], 0, Qt::Checked, true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(tree.cellCheckState(items[1], 0), Qt::Unchecked);
    tree.setCheckBoxEnable(items[1], 0, true);
    EXPECT_EQ(tree.cellCheckState(items[1], 0), Qt::Unchecked);

    // A cell without a box reads as Unchecked, so only isCheckBoxItem() tells it from an unchecked
    // box. A null item is accepted by the query and the setter and changes nothing.
    EXPECT_FALSE(tree.isCheckBoxItem(items[2], 0));
    EXPECT_EQ(tree.cellCheckState(items[2], 0), Qt::Unchecked);
    EXPECT_FALSE(tree.cellCheckEnable(nullptr, 0));
    tree.setCellCheckState(nullptr, 0, Qt::Checked, true);
    EXPECT_EQ(spy.count(), 1);

    // A new box replaces the old one and starts unchecked.
    tree.setCellCheckState(items[1], 0, Qt::Checked, false);
    tree.setCheckBoxVisible(items[1], 0, true);
    EXPECT_EQ(tree.cellCheckState(items[1], 0), Qt::Unchecked);
    tree.setCheckBoxVisible(items[1], 0, false);
    EXPECT_FALSE(tree.isCheckBoxItem(items[1], 0));
}

TEST_F(Tree, ClickBesideTheBoxTogglesIt)
{
    tree.resize(400, 300);
    tree.setColumnWidth(0, 200);
    tree.setCheckBoxVisible(items[0], 0, true);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    QWidget* cell = tree.itemWidget(items[0], 0);
    CustomCheckBox* box = cellBox(cell);
    ASSERT_TRUE(box);
    qRegisterMetaType<QTreeWidgetItem*>();
    QSignalSpy spy(&tree, &CustomTreeWidget::SigCellCheckStateChanged);
    // The click goes to the hosting cell widget, two pixels from its left edge, and not to the
    // box. The host has to pass a left click on as a toggle and ignore a right one.
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(2, cell->height() / 2));
    EXPECT_EQ(box->checkState(), Qt::Checked);
    QTest::mouseClick(cell, Qt::RightButton, {}, QPoint(2, cell->height() / 2));
    EXPECT_EQ(box->checkState(), Qt::Checked);
    // Setting the box directly emits too. The three signals counted at the end are Checked,
    // PartiallyChecked and Unchecked; the right click adds none. A click on a partially checked
    // cell box clears it, unlike a click on a header box.
    box->setCheckState(Qt::PartiallyChecked);
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(2, cell->height() / 2));
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(Tree, ProgressBarKeepsItsRangeWhenAskedAgain)
{
    tree.setProgressBarVisible(items[0], 1, true, 0, 100);
    auto* cell = dynamic_cast<CellInterWidget*>(tree.itemWidget(items[0], 1));
    ASSERT_TRUE(cell);
    auto* bar = qobject_cast<QProgressBar*>(cell->m_pInterWidget);
    // The cell already has a bar, so the call keeps the same widget and ignores the new maximum of
    // 50. Asking again for a visible bar is thus no way to change its range.
    tree.setProgressBarVisible(items[0], 1, true, 0, 50);
    EXPECT_EQ(tree.itemWidget(items[0], 1), cell);
    EXPECT_EQ(bar->maximum(), 100);
    tree.updateProgressBarValue(items[0], 1, 40);
    EXPECT_EQ(bar->value(), 40);
    tree.updateProgressBarValue(items[1], 1, 40); // no bar: nothing
    // Hiding removes the cell widget altogether, so the pointers cell and bar must not be used
    // after this call.
    tree.setProgressBarVisible(items[0], 1, false, 0, 0);
    EXPECT_EQ(tree.itemWidget(items[0], 1), nullptr);
}

TEST_F(Tree, DetailTipOnlyWhenTheTextIsCutOff)
{
    tree.resize(600, 300);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    // The tip depends on the width of the text compared with the width of the column. Were the
    // text 30 pixels wide, a column of 35 would show no tip and one of 34 would.
    const int text = tree.fontMetrics().horizontalAdvance(items[0]->text(0));
    tree.header()->resizeSection(0, 400);
    tree.setDetailTip(items[0], 0, "the whole alpha");
    // A point near the left edge stays over the item when the column shrinks; the centre of the
    // 400 pixel column would end up outside it.
    const QPoint alpha = tree.visualItemRect(items[0]).topLeft() + QPoint(10, 5);
    hideTips();
    sendToolTip(&tree, alpha);
    EXPECT_EQ(shownTip(), QString());

    // Exactly text + 5 still fits; one pixel less does not.
    tree.header()->resizeSection(0, text + 5);
    hideTips();
    sendToolTip(&tree, alpha);
    EXPECT_EQ(shownTip(), QString());
    tree.header()->resizeSection(0, text + 4);
    hideTips();
    sendToolTip(&tree, alpha);
    EXPECT_EQ(shownTip(), "the whole alpha");
    hideTips();
}

TEST_F(Tree, TipsOfRemovedItemsAreDropped)
{
    tree.header()->resizeSection(0, 5);
    tree.setDetailTip(items[1], 0, "beta tip");
    // Deleting the item directly, without telling the tree's tip functions, checks that the stored
    // tip goes away with it. A tip left behind would hold a dangling pointer.
    delete items[1];
    items.removeAt(1);
    // The resize walks the stored tips: the removed item must not be among them.
    tree.header()->resizeSection(0, 4);
    // The new item may be allocated at the address of the deleted one, so a tip still filed under
    // that pointer would appear here.
    auto* fresh = new QTreeWidgetItem(&tree, QStringList { "delta" });
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    hideTips();
    sendToolTip(&tree, tree.visualItemRect(fresh).center());
    EXPECT_EQ(shownTip(), QString());
    // clear() deletes the remaining items, so the pointers in the list dangle from here on. The
    // last resize has nothing to assert; it must simply run without reaching a deleted item.
    tree.clear();
    tree.header()->resizeSection(0, 3);
}

TEST_F(Tree, CopyingSelectedCurrentAndRefused)
{
    // Copying is off until it is enabled, so the key sequence has to leave this marker text in the
    // clipboard.
    QApplication::clipboard()->setText("before");
    QTest::keySequence(&tree, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    tree.setEnableCopy(true);
    tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree.setSelectionBehavior(QAbstractItemView::SelectItems);
    tree.clearSelection();
    // NoUpdate makes the item current without selecting it. With an empty selection, onCopy()
    // falls back to the current item.
    tree.setCurrentItem(items[2], 0, QItemSelectionModel::NoUpdate);
    tree.onCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), "gamma");

    // Select adds to the selection, so two cells end up selected. Their texts are joined with two
    // spaces, and gamma, neither selected nor current any more, is left out.
    tree.setCurrentItem(items[0], 0, QItemSelectionModel::Select);
    tree.setCurrentItem(items[1], 0, QItemSelectionModel::Select);
    QTest::keySequence(&tree, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "alpha  beta");
    EXPECT_TRUE(qobject_cast<CustomMenu*>(tree.cContextMenu()));
}

TEST_F(Tree, ContextMenuOffersCopyOnlyWhileCopyingIsOn)
{
    tree.resize(300, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    int opened = 0;
    QString entry;
    QTimer closer;
    // The menu holds up the emit below until it is closed, so the timer has to look at it and
    // close it from inside the menu's own event loop. Without the timer the test would hang.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<CustomMenu*>(QApplication::activePopupWidget())) {
            ++opened;
            entry = menu->actions().value(0) ? menu->actions().value(0)->text() : QString();
            menu->close();
        }
    });
    closer.start(10);
    emit tree.customContextMenuRequested(QPoint(5, 150));
    EXPECT_EQ(opened, 0);
    // Enabling twice must have the effect of enabling once. If the second call made a request open
    // another menu, opened would be 2 after one request.
    tree.setEnableCopy(true);
    tree.setEnableCopy(true);
    // Over empty space too: the tree's own rule ignores the index.
    QCursor::setPos(tree.viewport()->mapToGlobal(QPoint(5, 150)));
    emit tree.customContextMenuRequested(QPoint(5, 150));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(entry, "Copy");
    tree.setEnableCopy(false);
    emit tree.customContextMenuRequested(QPoint(5, 150));
    EXPECT_EQ(opened, 1);
}

// Refuses copying for row 0 and allows it for the other rows, to show which copy paths ask this
// rule.
class PickyTree : public CustomTreeWidget {
public:
    bool isItemEnableCopy(const QModelIndex& index) override { return index.row() != 0; }
};

TEST(TreeCopy, CurrentItemIsCopiedEvenWhereSelectedCopyIsRefused)
{
    PickyTree tree;
    auto* a = new QTreeWidgetItem(&tree, QStringList { "secret" });
    auto* b = new QTreeWidgetItem(&tree, QStringList { "open" });
    tree.setEnableCopy(true);
    tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree.clearSelection();
    // Nothing is selected here, so the fallback to the current item applies, and that path does
    // not ask isItemEnableCopy(). Once both rows are selected the rule filters them, and only the
    // text of row 1 is copied.
    tree.setCurrentItem(a, 0, QItemSelectionModel::NoUpdate);
    tree.onCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), "secret");
    tree.setCurrentItem(a, 0, QItemSelectionModel::Select);
    tree.setCurrentItem(b, 0, QItemSelectionModel::Select);
    tree.onCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), "open");
}

// ---- table ----------------------------------------------------------------

class Table : public ::testing::Test {
protected:
    // Column 2 is deliberately left without items, since the table behaves differently for a
    // control in a cell that has none.
    void SetUp() override
    {
        table.setColumnCount(3);
        table.setRowCount(3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                table.setItem(r, c, new QTableWidgetItem(QString("r%1c%2").arg(r).arg(c)));
    }
    CustomTableWidget table;
};

TEST_F(Table, LooksAsTheSkinnedTableDoes)
{
    EXPECT_TRUE(table.verticalHeader()->isHidden());
    EXPECT_TRUE(table.alternatingRowColors());
    EXPECT_TRUE(table.showGrid());
    EXPECT_EQ(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table.styleSheet(), Custom::styleSheet(Custom::CustomTableView));
    EXPECT_EQ(table.horizontalHeader()->styleSheet(), Custom::styleSheet(Custom::CustomHeaderView));
}

// The table emits only when notify is set and the state really changes, so the counts are 0, 1 and
// 0 where the tree gives 1, 2 and 1 for the same steps. Code that moves from one widget to the
// other cannot rely on the same number of signals.
TEST_F(Table, CellCheckStateSignalCounts)
{
    struct Case {
        Qt::CheckState start, set;
        bool notify;
        int emitted;
    } cases[] = {
        { Qt::Unchecked, Qt::Checked, false, 0 },
        { Qt::Unchecked, Qt::Checked, true, 1 },
        { Qt::Checked, Qt::Checked, true, 0 },
    };
    for (const Case& c : cases) {
        table.setCheckBoxVisible(1, 0, true);
        table.setCellCheckState(1, 0, c.start, false);
        QSignalSpy spy(&table, &CustomTableWidget::SigCellCheckStateChanged);
        table.setCellCheckState(1, 0, c.set, c.notify);
        EXPECT_EQ(spy.count(), c.emitted);
        EXPECT_EQ(table.cellCheckState(1, 0), c.set);
    }
    // Unlike the tree, the table keeps the check when its box is disabled. The box is still
    // Checked from the last case, and the refused call leaves it so.
    table.setCheckBoxEnable(1, 0, false);
    table.setCellCheckState(1, 0, Qt::Unchecked, true);
    EXPECT_EQ(table.cellCheckState(1, 0), Qt::Checked);
}

TEST_F(Table, SignalsFollowTheRecordedItemAndCellsWithoutItemsStaySilent)
{
    table.setCheckBoxVisible(0, 0, true); // item "r0c0"
    table.setCheckBoxVisible(0, 2, true); // no item
    QSignalSpy spy(&table, &CustomTableWidget::SigCellCheckStateChanged);
    // Changing the box directly normally emits, but the cell is reported through its item, and
    // this cell has none.
    cellBox(table.cellWidget(0, 2))->setCheckState(Qt::Checked);
    EXPECT_EQ(spy.count(), 0);

    // The new row pushes the box and its item down to row 1. The signal must give the item's
    // present row and not the row 0 in which the box was created.
    table.insertRow(0);
    cellBox(table.cellWidget(1, 0))->setCheckState(Qt::Checked);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_EQ(spy[0][1].toInt(), 0);

    // The recorded item deleted: nothing to report, and nothing read from it.
    delete table.takeItem(1, 0);
    cellBox(table.cellWidget(1, 0))->setCheckState(Qt::Unchecked);
    EXPECT_EQ(spy.count(), 1);
}

// A block check box answers the same queries as a plain one, but a click on the cell outside it
// does nothing. Its fixed size of 48 by 32 leaves free space at the right edge of the 150 pixel
// column, where the click lands.
TEST_F(Table, SwitchBoxesAnswerLikeBoxesButIgnoreClicksBeside)
{
    table.resize(400, 300);
    table.setColumnWidth(0, 150);
    table.setBlockCheckBoxVisible(0, 0, true);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    EXPECT_TRUE(table.IsHaveCheckBox(0, 0));
    EXPECT_TRUE(table.cellCheckEnable(0, 0));
    QWidget* cell = table.cellWidget(0, 0);
    EXPECT_EQ(cellBox(cell)->size(), QSize(48, 32));
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(cell->width() - 2, cell->height() / 2));
    EXPECT_EQ(table.cellCheckState(0, 0), Qt::Unchecked);
    table.setCheckBoxVisible(1, 0, true);
    EXPECT_EQ(cellBox(table.cellWidget(1, 0))->size(), QSize(16, 16));
}

TEST_F(Table, ProgressBarCellsShareTheTreeRules)
{
    table.setProgressBarVisible(2, 1, true, 50, 150);
    auto* cell = dynamic_cast<CellInterWidget*>(table.cellWidget(2, 1));
    ASSERT_TRUE(cell);
    auto* bar = qobject_cast<QProgressBar*>(cell->m_pInterWidget);
    // As in the tree, the second range is ignored. The value 100 therefore lies in 50..150 and
    // reads as 50 percent.
    table.setProgressBarVisible(2, 1, true, 0, 10);
    EXPECT_EQ(bar->minimum(), 50);
    table.updateProgressBarValue(2, 1, 100);
    EXPECT_EQ(InterProgressBar::cPercent(bar->value(), bar->minimum(), bar->maximum()), 50);
}

TEST_F(Table, TipsAreShownOnlyForCutTextAndHideItemTips)
{
    table.resize(600, 300);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // An ordinary item tool tip, set to show further down that it stays hidden once the table has
    // a detail tip.
    table.item(1, 1)->setToolTip("ordinary");
    // Longer than the header's smallest section.
    table.item(0, 0)->setText("the first cell of the table");
    const int text = table.fontMetrics().horizontalAdvance("the first cell of the table");
    // The section has to be able to shrink to text + 4, or the header's minimum width would keep
    // the column wide enough and no tip would be due.
    ASSERT_GT(text, table.horizontalHeader()->minimumSectionSize() + 5);
    table.horizontalHeader()->resizeSection(0, text + 5);
    table.setDetailTip(0, 0, "row zero in full");
    const QPoint r0c0 = table.visualItemRect(table.item(0, 0)).center();
    hideTips();
    sendToolTip(&table, r0c0);
    EXPECT_EQ(shownTip(), QString());
    table.horizontalHeader()->resizeSection(0, text + 4);
    hideTips();
    sendToolTip(&table, r0c0);
    EXPECT_EQ(shownTip(), "row zero in full");
    // Once a table has tips, an item's own tool tip is not shown either.
    hideTips();
    sendToolTip(&table, table.visualItemRect(table.item(1, 1)).center());
    EXPECT_EQ(shownTip(), QString());

    // The tip follows its item when rows move.
    table.insertRow(0);
    hideTips();
    sendToolTip(&table, table.visualItemRect(table.item(1, 0)).center());
    EXPECT_EQ(shownTip(), "row zero in full");
    // A new item in the old item's cell has no tip.
    table.setItem(1, 0, new QTableWidgetItem("the first cell of the table"));
    hideTips();
    sendToolTip(&table, table.visualItemRect(table.item(1, 0)).center());
    EXPECT_EQ(shownTip(), QString());
    hideTips();
}

// ---- header views ---------------------------------------------------------

class Headers : public ::testing::Test {
protected:
    // Without the stretched last section the columns cover exactly 0..99, 100..199 and 200..299,
    // and all fit into the 400 pixel table without scrolling. The click positions in the tests
    // rely on these numbers. The table owns the header once it is set.
    void SetUp() override
    {
        table.setColumnCount(3);
        table.setRowCount(1);
        header = new CustomCheckHeaderView(&table);
        table.setHorizontalHeader(header);
        header->setStretchLastSection(false);
        for (int c = 0; c < 3; ++c)
            header->resizeSection(c, 100);
        table.resize(400, 200);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    }
    void clickAt(int x) { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5)); }
    CustomTableWidget table;
    CustomCheckHeaderView* header = nullptr;
};

TEST_F(Headers, ClicksNearASectionEdgeDoNothing)
{
    header->enableSort(1, true);
    header->setCheckBoxVisible(1, true);
    QSignalSpy sort(header, &CustomSortHeaderView::SigSortByColumn);
    QSignalSpy check(header, &CustomCheckHeaderView::SigCheckStateChange);
    const struct {
        int x;
        // Section 1 runs from 100 to 199, and the first and last four pixels are dead: 103 and 196
        // are ignored, 104 and 195 count. A click that counts both sorts and toggles the box, so
        // both signals are compared with their totals before the click.
        bool counts;
    } cases[]
        = { { 100 + 3, false }, { 100 + 4, true }, { 199 - 3, false }, { 199 - 4, true }, { 150, true } };
    for (const auto& c : cases) {
        const int sortsBefore = sort.count();
        const int checksBefore = check.count();
        QTest::qWait(1);
        clickAt(c.x);
        EXPECT_EQ(sort.count() - sortsBefore, c.counts ? 1 : 0) << c.x;
        EXPECT_EQ(check.count() - checksBefore, c.counts ? 1 : 0) << c.x;
    }
}

TEST_F(Headers, SortDirectionAlternatesStartingAscending)
{
    header->enableSort(0, true);
    QSignalSpy sort(header, &CustomSortHeaderView::SigSortByColumn);
    for (int i = 0; i < 4; ++i)
        clickAt(50);
    ASSERT_EQ(sort.count(), 4);
    // True stands for ascending.
    const bool expected[] = { true, false, true, false };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sort[i][0].toInt(), 0);
        EXPECT_EQ(sort[i][1].toBool(), expected[i]) << i;
    }
    EXPECT_EQ(header->cIconSection(), 0);
    // Re-enabling restarts the sequence; a column never enabled does not sort.
    header->enableSort(0, true);
    clickAt(50);
    EXPECT_TRUE(sort.last()[1].toBool());
    // Column 2 was never enabled, so the total stays at the four clicks plus the one after
    // re-enabling.
    clickAt(250);
    EXPECT_EQ(sort.count(), 5);
    // Other buttons neither sort nor toggle.
    QTest::mouseClick(header->viewport(), Qt::RightButton, {}, QPoint(50, 5));
    EXPECT_EQ(sort.count(), 5);
}

TEST_F(Headers, CheckBoxStatesAndOrderOfSignals)
{
    header->enableSort(2, true);
    header->setCheckBoxVisible(2, true);
    QStringList order;
    // Both handlers write to one list, which shows the order across two signals. A receiver of the
    // check signal can count on the sort signal having been sent already.
    QObject::connect(header, &CustomSortHeaderView::SigSortByColumn, [&](int, bool) { order << "sort"; });
    QObject::connect(header, &CustomCheckHeaderView::SigCheckStateChange, [&](int) { order << "check"; });
    clickAt(250);
    EXPECT_EQ(order, (QStringList { "sort", "check" }));
    EXPECT_EQ(header->checkState(2), Qt::Checked);
    clickAt(250);
    EXPECT_EQ(header->checkState(2), Qt::Unchecked);
    // A partially checked header box becomes Checked on a click, where a tree cell's box becomes
    // Unchecked.
    header->setCheckState(2, Qt::PartiallyChecked, false);
    clickAt(250);
    EXPECT_EQ(header->checkState(2), Qt::Checked);

    header->setCheckBoxEnable(2, false);
    clickAt(250);
    EXPECT_EQ(header->checkState(2), Qt::Checked);

    QSignalSpy check(header, &CustomCheckHeaderView::SigCheckStateChange);
    header->setCheckState(0, Qt::Checked, true); // never set up
    EXPECT_EQ(check.count(), 0);
    EXPECT_EQ(header->checkState(0), Qt::Unchecked);
    // Even a call with false sets the column up: afterwards its state can be stored and reported,
    // though no box is painted. Showing the box later starts it at Unchecked again and drops the
    // stored state.
    header->setCheckBoxVisible(0, false);
    header->setCheckState(0, Qt::Checked, true);
    EXPECT_EQ(check.count(), 1);
    EXPECT_EQ(header->checkState(0), Qt::Checked);
    clickAt(50); // no painted box: a click does not toggle
    EXPECT_EQ(header->checkState(0), Qt::Checked);
    header->setCheckBoxVisible(0, true);
    EXPECT_EQ(header->checkState(0), Qt::Unchecked);
}

TEST_F(Headers, HoverFollowsTheCursorAndAHiddenHeaderForgetsIt)
{
    header->enableSort(1, true);
    QCursor::setPos(header->viewport()->mapToGlobal(QPoint(150, 5)));
    // The cursor move reaches the header through the event loop, so the value is polled for up to
    // a second instead of being read at once.
    QTRY_COMPARE_WITH_TIMEOUT(header->cHoverSection(), 1, 1000);
    // 101 is still inside section 1 but within the dead pixels at its edge, where hovering counts
    // for as little as a click.
    QCursor::setPos(header->viewport()->mapToGlobal(QPoint(101, 5)));
    QTRY_COMPARE_WITH_TIMEOUT(header->cHoverSection(), -1, 1000);
    QCursor::setPos(header->viewport()->mapToGlobal(QPoint(150, 5)));
    QTRY_COMPARE_WITH_TIMEOUT(header->cHoverSection(), 1, 1000);
    // The cursor stays where it is, so hiding alone has to reset the hovered section.
    header->hide();
    QTRY_COMPARE_WITH_TIMEOUT(header->cHoverSection(), -1, 1000);
}

TEST(StyleHeader, TakesTheSkinSheetAgainOnASkinChange)
{
    CustomStyleHeaderView header(Qt::Vertical);
    EXPECT_EQ(header.orientation(), Qt::Vertical);
    EXPECT_EQ(header.styleSheet(), Custom::styleSheet(Custom::CustomHeaderView));
    // Clearing the sheet first makes the last comparison prove that the event restored it.
    // sendEvent() delivers directly, so no waiting is needed.
    header.setStyleSheet(QString());
    ChangeSkinEvent event;
    QApplication::sendEvent(&header, &event);
    EXPECT_EQ(header.styleSheet(), Custom::styleSheet(Custom::CustomHeaderView));
}

// ---- list widget ----------------------------------------------------------

TEST(ListWidget, TakesTheListSheetAndFollowsSkinChanges)
{
    CustomListWidget list;
    // Guards the comparison below, which would also hold if both sheets were empty.
    EXPECT_FALSE(list.styleSheet().isEmpty());
    EXPECT_EQ(list.styleSheet(), Custom::styleSheet(Custom::CustomListView));
    list.setStyleSheet("QListWidget{}");
    ChangeSkinEvent skin;
    QApplication::sendEvent(&list, &skin);
    EXPECT_EQ(list.styleSheet(), Custom::styleSheet(Custom::CustomListView));
    // A view does not take ownership of its delegate, so the list is passed as parent to have it
    // deleted.
    list.setItemDelegate(new CustomListDelegate(&list));
    list.addItems({ "one", "two" });
    list.setCurrentRow(0);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentRow(), 1);
}

} // namespace

namespace {

// One section of a header painted into an image.
QImage sectionPicture(CustomTableWidget& table, int column)
{
    QHeaderView* header = table.horizontalHeader();
    // The viewport position takes scrolling into account, so the rectangle covers the section
    // where it is painted at the moment.
    const QRect rect(
        header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
    return header->grab(rect).toImage();
}

} // namespace

// A title longer than its section, whose style sheet pads the section, is
// painted elided within the padding, as the same section with the elided
// title is painted, and not cut off at the padding.
TEST(SortHeader, ATitleTooLongForItsSectionIsElidedWithinThePadding)
{
    const QString style = QStringLiteral("QHeaderView { font-size: 13px; } "
                                         "QHeaderView::section { font-size: 13px; padding: 0 6px; }");
    const QString title = QStringLiteral("Acquisition Rate");
    const struct {
        int width;
        bool elided;
    } cases[] = { { 70, true }, { 100, true }, { 300, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        CustomTableWidget table;
        auto* header = new CustomSortHeaderView(&table);
        table.setHorizontalHeader(header);
        header->setStyleSheet(style);
        // The columns must exist before the labels are set, because labels beyond the column count
        // are dropped.
        table.setColumnCount(2);
        table.setHorizontalHeaderLabels({ title, QStringLiteral("x") });
        table.setColumnWidth(0, c.width);
        table.resize(500, 200);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));

        // Asks the header's style how much width remains for the label. The style sheet's padding
        // of 6 pixels on each side is taken off there, so the expected elision follows the style
        // and not a number fixed in the test.
        QStyleOptionHeader option;
        option.initFrom(header);
        option.rect = QRect(0, 0, c.width, header->height());
        option.orientation = Qt::Horizontal;
        option.state |= QStyle::State_Horizontal;
        option.text = title;
        const int room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
        const QString shown = header->fontMetrics().elidedText(title, Qt::ElideRight, room);
        // Checks that the chosen widths really cover both situations. If the title were not
        // shortened at 70 or 100, the two pictures below would show the same text and prove
        // nothing.
        EXPECT_EQ(shown != title, c.elided) << room;

        // This picture has to be taken while the header still has the full title, since the next
        // step replaces it with the shortened one.
        const QImage painted = sectionPicture(table, 0);
        table.horizontalHeaderItem(0)->setText(shown);
        QTest::qWait(10);
        EXPECT_EQ(painted, sectionPicture(table, 0)) << "painted as the elided title";
    }
}
