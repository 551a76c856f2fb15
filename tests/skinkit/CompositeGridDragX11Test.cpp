// One real drag of a grid cell through the X server's drag and drop: the
// pointer is warped over the target cell while the platform's drag loop
// runs, and the release drops there.
#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "skinkit/CustomBackgroundWidget.h"
#include "skinkit/CustomMultiSquare.h"

using Cell = CustomMultiSquare::CeilIndex;

namespace {

class RecordingGrid : public CustomMultiSquare {
public:
    void doAfterExchangeCell(Cell from, Cell to) override { exchanges << qMakePair(from, to); }
    QList<QPair<Cell, Cell>> exchanges;
};

CustomBackgroundWidget* frameOf(QWidget* client)
{
    return qobject_cast<CustomBackgroundWidget*>(client->parentWidget());
}

} // namespace

TEST(CellExchangeOnX, DraggingTheTopLeftCellOntoTheBottomRightSwapsThem)
{
    RecordingGrid grid;
    grid.setGeometry(80, 60, 400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.activateWindow();
    grid.beginResetFrame();
    grid.setRowAndColumn(2, 2);
    grid.endResetFrame(true);
    grid.setAllCellWidgetVisible(true);
    QList<QWidget*> clients;
    for (const Cell& cell : grid.ceilIndexs()) {
        clients << new QWidget;
        grid.setCentralWidget(cell, clients.last());
    }
    grid.setCurrentIndex(Cell(0, 0));
    QApplication::processEvents();
    CustomBackgroundWidget* dragged = frameOf(clients.first());
    CustomBackgroundWidget* target = frameOf(clients.last());
    const QRect from = dragged->geometry();
    const QRect to = target->geometry();
    QWindow* window = grid.windowHandle();
    ASSERT_NE(window, nullptr);

    const QPoint pressAt = from.topLeft() + QPoint(30, 10);
    const QPoint dropAt = to.center();
    QCursor::setPos(grid.mapToGlobal(pressAt));
    QApplication::processEvents();

    // These run inside the drag loop that the press starts.
    bool hiddenDuringDrag = false;
    bool checkedUnderPointer = false;
    QTimer::singleShot(150, &grid, [&] {
        hiddenDuringDrag = dragged->isHidden();
        QCursor::setPos(grid.mapToGlobal((pressAt + dropAt) / 2));
        QTest::mouseMove(window, (pressAt + dropAt) / 2);
    });
    QTimer::singleShot(300, &grid, [&] {
        QCursor::setPos(grid.mapToGlobal(dropAt));
        QTest::mouseMove(window, dropAt);
    });
    QTimer::singleShot(500, &grid, [&] {
        checkedUnderPointer = target->isChecked();
        QTest::mouseRelease(window, Qt::LeftButton, {}, dropAt);
    });
    // A drag that never ends is cancelled, so that the test fails instead of hanging.
    QTimer::singleShot(10000, &grid, [&] { QTest::keyClick(window, Qt::Key_Escape); });
    QTest::mousePress(window, Qt::LeftButton, {}, pressAt);

    EXPECT_TRUE(hiddenDuringDrag);
    EXPECT_TRUE(checkedUnderPointer);
    ASSERT_EQ(grid.exchanges.size(), 1);
    EXPECT_EQ(grid.exchanges.first().first, Cell(0, 0));
    EXPECT_EQ(grid.exchanges.first().second, Cell(1, 1));
    EXPECT_EQ(dragged->geometry(), to);
    EXPECT_EQ(target->geometry(), from);
    EXPECT_EQ(grid.currentIndex(), Cell(1, 1));
    EXPECT_TRUE(dragged->isChecked());
    EXPECT_FALSE(dragged->isHidden());
}
