// Cell indexes, the layout text the settings keep for custom layouts, and
// the move rule of the current cell.
#include <QString>
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "skinkit/CustomMultiSquare.h"

using Cell = CustomMultiSquare::CeilIndex;
using Cells = QList<Cell>;

// Used by googletest to print a failing cell. All four numbers are needed, since cells with the
// same corner and different ends are unequal.
void PrintTo(const CustomMultiSquare::CeilIndex& c, std::ostream* os)
{
    *os << "(" << c.row << "," << c.column << "," << c.lastRow << "," << c.lastColumn << ")";
}

namespace {

// Turns a cell list into a std::string, which googletest prints as readable text on failure.
std::string show(const Cells& cells)
{
    return CustomMultiSquare::toCeilInfos(cells).toStdString();
}

// A 2 by 2 grid whose top row is one cell over both columns. The list is already sorted, so it
// serves as input and as expected result.
const Cells kExample = { Cell(0, 0, 0, 1), Cell(1, 0, 1, 0), Cell(1, 1, 1, 1) };
const QString kExampleText = QStringLiteral("2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*");

} // namespace

TEST(CellIndex, ConstructionValidityOrderAndContainment)
{
    EXPECT_FALSE(Cell().isValid());
    EXPECT_EQ(Cell(), Cell(-1, -1, -1, -1));
    // An end of -1 is replaced by the matching start: (0,1,-1,-1) becomes (0,1,0,1).
    EXPECT_EQ(Cell(0, 1, -1, -1), Cell(0, 1, 0, 1));
    EXPECT_TRUE(Cell(0, 1).isValid());
    // Only exactly -1 means "the first one"; other negative ends stay.
    const Cell odd(0, 0, -2, -2);
    EXPECT_EQ(odd.lastRow, -2);
    EXPECT_FALSE(odd.isValid());
    // The last row 0 lies before the first row 1, which makes the cell invalid.
    EXPECT_FALSE(Cell(1, 0, 0, 0).isValid());

    // The order compares the first row, then the first column, and ignores the ends. So (0,0,0,0)
    // and (0,0,1,1) are neither less than the other, although they are not equal.
    EXPECT_TRUE(Cell(0, 0, 0, 1) < Cell(0, 1, 0, 1));
    EXPECT_TRUE(Cell(0, 5) < Cell(1, 0));
    EXPECT_FALSE(Cell(0, 0, 0, 0) < Cell(0, 0, 1, 1));
    EXPECT_FALSE(Cell(0, 0, 1, 1) < Cell(0, 0, 0, 0));
    EXPECT_NE(Cell(0, 0, 0, 0), Cell(0, 0, 1, 1));

    // Containment needs the whole other cell inside, ends included. A cell contains itself, while
    // (1,2) is out because the span ends at column 1.
    Cell span(0, 0, 1, 1);
    EXPECT_TRUE(span.contains(Cell(1, 1)));
    EXPECT_TRUE(span.contains(span));
    EXPECT_FALSE(span.contains(Cell(1, 2)));
    Cell one(1, 1);
    EXPECT_FALSE(one.contains(span));
}

TEST(CellIndex, GridOfSingleCells)
{
    // Cells come row by row, and a count of zero or less in either direction gives an empty list.
    EXPECT_EQ(CustomMultiSquare::toCeilIndexs(3, 2),
        Cells({ Cell(0, 0), Cell(0, 1), Cell(1, 0), Cell(1, 1), Cell(2, 0), Cell(2, 1) }));
    EXPECT_TRUE(CustomMultiSquare::toCeilIndexs(0, 3).isEmpty());
    EXPECT_TRUE(CustomMultiSquare::toCeilIndexs(3, -1).isEmpty());
}

TEST(LayoutText, Writer)
{
    // The header holds the highest end plus one for rows and columns: (2,3,4,5) gives 5 and 6.
    // Without an end above -1 the counts are 0, not negative. Cells are written sorted, whatever
    // order they came in.
    const struct {
        Cells cells;
        const char* text;
    } cases[] = {
        { {}, "0;0;" },
        { kExample, "2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*" },
        { { Cell(1, 1, 1, 1), Cell(1, 0, 1, 0), Cell(0, 0, 0, 1) }, "2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*" },
        { { Cell(1, 0, 1, 0), Cell(1, 1, 1, 1), Cell(0, 0, 0, 1) }, "2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*" },
        // The counts come from the highest ends alone.
        { { Cell(0, 0, 0, 0), Cell(2, 3, 4, 5) }, "5;6;(0,0,0,0)*(2,3,4,5)*" },
        { { Cell(-2, -3, -2, -3) }, "0;0;(-2,-3,-2,-3)*" },
        // One more than INT_MAX, not a wrapped count.
        { { Cell(0, 0, INT_MAX, 0) }, "2147483648;1;(0,0,2147483647,0)*" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(c.cells), c.text);
}

TEST(LayoutText, Reader)
{
    // A value that none of the texts contains, so it shows when the reader left a count unwritten.
    const int untouched = 77;
    // Cells come out sorted even if the text is not. A number that cannot be read counts as 0,
    // both in a cell and in the header, while a group of three numbers is dropped as a whole.
    const struct {
        const char* text;
        Cells cells;
        int rows;
        int columns;
    } cases[] = {
        { "2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*", kExample, 2, 2 },
        { "2;2;(1,1,1,1)*(0,0,0,1)*(1,0,1,0)*", kExample, 2, 2 },
        // Three parts, the third empty: no cells, the counts are written.
        { "2;2;", {}, 2, 2 },
        // Two or four parts: nothing read, the counts stay.
        { "2;2", {}, untouched, untouched },
        { "2;2;(0,0,0,0)*;", {}, untouched, untouched },
        { "", {}, untouched, untouched },
        { "1;2;(0,1,-1,-1)*", { Cell(0, 1, 0, 1) }, 1, 2 },
        { "1;1;(0,0,0)*", {}, 1, 1 },
        { "1;1;(a,0,0,0)*", { Cell(0, 0, 0, 0) }, 1, 1 },
        { "x;;(0,0,0,0)*", { Cell(0, 0) }, 0, 0 },
        // The last cell needs no "*"; garbage between cells is skipped.
        { "2;2;(0,0,0,0)*garbage*(1,1,1,1)", { Cell(0, 0), Cell(1, 1) }, 2, 2 },
        { "2;2;((0,0)),(0,0))*", { Cell(0, 0) }, 2, 2 },
        // Cells are not checked against the counts or each other.
        { "2;2;(5,5,9,9)*(0,0,3,3)*", { Cell(0, 0, 3, 3), Cell(5, 5, 9, 9) }, 2, 2 },
        { "1;1;(0,0,-2,-2)*", { Cell(0, 0, -2, -2) }, 1, 1 },
        { "2147483647;-5;(2147483647,0,2147483647,0)*", { Cell(INT_MAX, 0) }, INT_MAX, -5 },
        // Out of int range reads as 0, like any other unreadable number.
        { "2147483648;1;(0,0,2147483648,0)*", { Cell(0, 0, 0, 0) }, 0, 1 },
    };
    for (const auto& c : cases) {
        int rows = untouched;
        int columns = untouched;
        EXPECT_EQ(CustomMultiSquare::toCeilIndexs(QString::fromLatin1(c.text), &rows, &columns), c.cells)
            << c.text;
        EXPECT_EQ(rows, c.rows) << c.text;
        EXPECT_EQ(columns, c.columns) << c.text;
        // The counts are optional.
        EXPECT_EQ(CustomMultiSquare::toCeilIndexs(QString::fromLatin1(c.text), nullptr, nullptr), c.cells);
    }
}

TEST(LayoutText, ReadingWhatWasWrittenGivesTheCellsSorted)
{
    const std::vector<Cells> lists = {
        kExample,
        { Cell(2, 2), Cell(0, 0, 1, 1), Cell(0, 2), Cell(1, 2), Cell(2, 0, 2, 1) },
        { Cell(3, 0) },
        CustomMultiSquare::toCeilIndexs(4, 4),
    };
    for (const Cells& cells : lists) {
        // The expected list is sorted with the same operator that the cells define. Being stable,
        // the sort keeps the given order of cells that share a corner.
        Cells sorted = cells;
        std::stable_sort(sorted.begin(), sorted.end());
        int rows = -9;
        int columns = -9;
        EXPECT_EQ(
            CustomMultiSquare::toCeilIndexs(CustomMultiSquare::toCeilInfos(cells), &rows, &columns), sorted);
        // The counts are worked out again from the cells, so they check the header of the text
        // independently of the writer.
        int highRow = -1;
        int highColumn = -1;
        for (const Cell& c : cells) {
            highRow = std::max(highRow, c.lastRow);
            highColumn = std::max(highColumn, c.lastColumn);
        }
        EXPECT_EQ(rows, highRow + 1);
        EXPECT_EQ(columns, highColumn + 1);
    }
}

TEST(MoveIndex, NeighbourCells)
{
    // Left and Right run through the rows like reading: Right from (1,1) passes the last column
    // and the last row and arrives at (0,0), and Left from (0,0) goes back to (1,1). Up and Down
    // wrap within the column, so Down from (1,1) gives (0,1).
    const struct {
        const char* layout;
        Cell current;
        int direction;
        Cell expected;
    } cases[] = {
        { "2;2;(0,0,0,0)*(0,1,0,1)*(1,0,1,0)*(1,1,1,1)*", Cell(1, 1), CustomMultiSquare::Right, Cell(0, 0) },
        { "2;2;(0,0,0,0)*(0,1,0,1)*(1,0,1,0)*(1,1,1,1)*", Cell(1, 1), CustomMultiSquare::Down, Cell(0, 1) },
        { "2;2;(0,0,0,0)*(0,1,0,1)*(1,0,1,0)*(1,1,1,1)*", Cell(1, 1), CustomMultiSquare::Up, Cell(0, 1) },
        { "2;2;(0,0,0,0)*(0,1,0,1)*(1,0,1,0)*(1,1,1,1)*", Cell(1, 1), CustomMultiSquare::Left, Cell(1, 0) },
        { "2;2;(0,0,0,0)*(0,1,0,1)*(1,0,1,0)*(1,1,1,1)*", Cell(0, 0), CustomMultiSquare::Left, Cell(1, 1) },
        // Escape and unknown directions move nowhere.
        { "2;2;(0,0,0,0)*(0,1,0,1)*(1,0,1,0)*(1,1,1,1)*", Cell(1, 1), 0, Cell(1, 1) },
        { "2;2;(0,0,0,0)*(0,1,0,1)*(1,0,1,0)*(1,1,1,1)*", Cell(1, 1), 9, Cell(1, 1) },
        { "2;2;(0,0,1,0)*(0,1,0,1)*(1,1,1,1)*", Cell(0, 1), CustomMultiSquare::Down, Cell(1, 1) },
        { "2;2;(0,0,1,0)*(0,1,0,1)*(1,1,1,1)*", Cell(0, 0, 1, 0), CustomMultiSquare::Up, Cell(0, 0, 1, 0) },
        // A current index naming a spanning cell by its corner is not found.
        { "2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*", Cell(0, 0), CustomMultiSquare::Right, Cell(0, 0) },
        { "2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*", Cell(0, 0), CustomMultiSquare::Down, Cell(0, 0) },
        // No cell in the target row under the column: stay.
        { "2;2;(0,0,0,0)*(0,1,0,1)*", Cell(0, 1), CustomMultiSquare::Down, Cell(0, 1) },
        // Rows at the ends of int wrap without overflowing.
        { "2147483647;1;(2147483646,0,2147483646,0)*", Cell(2147483646, 0), CustomMultiSquare::Up,
            Cell(2147483646, 0) },
        { "1;1;(0,0,2147483647,0)*", Cell(0, 0, INT_MAX, 0), CustomMultiSquare::Down,
            Cell(0, 0, INT_MAX, 0) },
    };
    for (const auto& c : cases) {
        CustomMultiSquare grid;
        grid.setCeilsInfo(QString::fromLatin1(c.layout));
        grid.setCurrentIndex(c.current);
        // An index outside the counts would have been replaced by the invalid one, and the move
        // would then start from another cell than the row names.
        ASSERT_EQ(grid.currentIndex(), c.current) << c.layout;
        // The cast lets the rows pass values such as 0 and 9, which are none of the four
        // directions.
        EXPECT_EQ(grid.moveIndex(CustomMultiSquare::Direction(c.direction)), c.expected)
            << c.layout << " direction " << c.direction;
        // The move only answers; the caller sets the result.
        EXPECT_EQ(grid.currentIndex(), c.current);
    }
}

TEST(MoveIndex, WithoutCurrentCellOrCellsStays)
{
    CustomMultiSquare grid;
    // Without a layout or a current cell the answer is the current index itself, here the invalid
    // one.
    EXPECT_EQ(grid.moveIndex(CustomMultiSquare::Right), Cell());
    grid.setRowAndColumn(2, 2);
    EXPECT_EQ(grid.moveIndex(CustomMultiSquare::Down), Cell());
    grid.setCurrentIndex(Cell(1, 1));
    // This text sets counts but lists no cells. The current index survives it, and the move finds
    // no cell to go to.
    grid.setCeilsInfo(QStringLiteral("2;2;"));
    EXPECT_EQ(grid.moveIndex(CustomMultiSquare::Left), Cell(1, 1));
}
