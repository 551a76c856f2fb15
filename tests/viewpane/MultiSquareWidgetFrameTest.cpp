#include <viewpane/MultiSquareWidgetFrame.h>
#include <viewpane/SquareWidgetToolBar.h>
#include <viewpane/ViewpaneDefine.h>

#include "TempDataRoot.h"

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <tuple>
#include <vector>

// Reaches the container factory, the one allocation a test can make fail.
class MultiSquareWidgetFrameTestAccess {
public:
    static void failContainersAfter(MultiSquareWidgetFrame* frame, int allowed)
    {
        auto made = std::make_shared<int>(0);
        frame->m_fnNewContainer = [made, allowed](QWidget* parent) -> QWidget* {
            if ((*made)++ >= allowed)
                throw std::bad_alloc();
            return new QWidget(parent);
        };
    }
    static void restoreContainers(MultiSquareWidgetFrame* frame)
    {
        frame->m_fnNewContainer = [](QWidget* parent) { return new QWidget(parent); };
    }
};

namespace {

using Info = MultiSquareWidgetFrame::SINGLE_SQUARE_INFO;

// One container as the grid holds it.
struct Placed {
    int row, column, rowSpan, columnSpan;
    int id;
    QWidget* host;
    bool operator==(const Placed& o) const
    {
        return std::tie(row, column, rowSpan, columnSpan, id, host)
            == std::tie(o.row, o.column, o.rowSpan, o.columnSpan, o.id, o.host);
    }
};

std::ostream& operator<<(std::ostream& os, const Placed& p)
{
    return os << "{" << p.row << "," << p.column << " span " << p.rowSpan << "x" << p.columnSpan << " id "
              << p.id << " host " << p.host << "}";
}

SquareWidgetToolBar* barOf(QWidget* container)
{
    return container->findChild<SquareWidgetToolBar*>(QString(), Qt::FindDirectChildrenOnly);
}

// The caller widget inside a container, if any.
QWidget* hostOf(QWidget* container)
{
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !qobject_cast<SquareWidgetToolBar*>(widget))
            return widget;
    }
    return nullptr;
}

std::vector<Placed> placed(MultiSquareWidgetFrame& frame)
{
    auto* grid = qobject_cast<QGridLayout*>(frame.layout());
    std::vector<Placed> out;
    for (int i = 0; i < grid->count(); ++i) {
        QWidget* container = grid->itemAt(i)->widget();
        Placed p {};
        grid->getItemPosition(i, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
        p.id = barOf(container)->GetID();
        p.host = hostOf(container);
        EXPECT_FALSE(container->isHidden()) << "a placed container is shown";
        out.push_back(p);
    }
    std::sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.row, a.column) < std::tie(b.row, b.column);
    });
    return out;
}

QWidget* containerAt(MultiSquareWidgetFrame& frame, int row, int column)
{
    auto* grid = qobject_cast<QGridLayout*>(frame.layout());
    for (int i = 0; i < grid->count(); ++i) {
        int r, c, rs, cs;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        if (r == row && c == column)
            return grid->itemAt(i)->widget();
    }
    return nullptr;
}

bool focused(QWidget* container)
{
    return container->styleSheet().contains(QLatin1String("3px solid rgb(247,105,0)"));
}

Info info(int id, QRect region, QWidget* widget)
{
    Info i;
    i.nID = id;
    i.rcSquare = region;
    i.pWidget = widget;
    return i;
}

// Region with rows in x and columns in y: rows r0..r1, columns c0..c1.
QRect cells(int r0, int r1, int c0, int c1)
{
    return QRect(QPoint(r0, c0), QPoint(r1, c1));
}

class SquareFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = std::make_unique<MultiSquareWidgetFrame>(nullptr);
        m_frame->resize(400, 300);
        m_frame->show();
    }
    void settle()
    {
        m_frame->layout()->activate();
        QApplication::processEvents();
    }

    std::unique_ptr<MultiSquareWidgetFrame> m_frame;
};

TEST_F(SquareFrame, NewFrameIsOneCellWithoutContainers)
{
    EXPECT_TRUE(placed(*m_frame).empty());
    EXPECT_EQ(m_frame->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(qobject_cast<QGridLayout*>(m_frame->layout())->spacing(), 0);
    // A 1 x 1 grid takes no region but the first cell.
    QLabel label;
    EXPECT_EQ(m_frame->SetSquareInfo(info(1, cells(0, 0, 0, 1), &label)), VIEWPANE_E_NO_TARGET);
}

struct SizeCase {
    const char* name;
    int rows, columns;
    unsigned int status;
};

TEST_F(SquareFrame, SquareSizeBounds)
{
    const SizeCase cases[] = {
        { "one row", 1, 4, VIEWPANE_E_NO_TARGET },
        { "one column", 4, 1, VIEWPANE_E_NO_TARGET },
        { "zero", 0, 0, VIEWPANE_E_NO_TARGET },
        { "negative", -3, 2, VIEWPANE_E_NO_TARGET },
        { "rows above the bound", MultiSquareWidgetFrame::MAX_SQUARE_SIDE + 1, 2, VIEWPANE_E_NO_TARGET },
        { "columns above the bound", 2, MultiSquareWidgetFrame::MAX_SQUARE_SIDE + 1, VIEWPANE_E_NO_TARGET },
        { "ten thousand squared", 10000, 10000, VIEWPANE_E_NO_TARGET },
        { "int max", INT_MAX, INT_MAX, VIEWPANE_E_NO_TARGET },
        { "bound rows", MultiSquareWidgetFrame::MAX_SQUARE_SIDE, 2, VIEWPANE_OK },
        { "three by three", 3, 3, VIEWPANE_OK },
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_frame->SetSquareSize(2, 2), VIEWPANE_OK);
        const std::vector<Placed> before = placed(*m_frame);
        ASSERT_EQ(before.size(), 4u);
        EXPECT_EQ(m_frame->SetSquareSize(c.rows, c.columns), c.status);
        if (c.status != VIEWPANE_OK) {
            EXPECT_EQ(placed(*m_frame), before);
        } else {
            EXPECT_EQ(placed(*m_frame).size(), size_t(c.rows * c.columns));
        }
    }
    // A refused size on a fresh frame keeps the 1 x 1 grid: no region fits
    // below row 0.
    MultiSquareWidgetFrame fresh(nullptr);
    EXPECT_EQ(fresh.SetSquareSize(1, 4), VIEWPANE_E_NO_TARGET);
    EXPECT_EQ(fresh.SetSquareInfo(info(1, cells(0, 0, 0, 1), nullptr)), VIEWPANE_E_NO_TARGET);
}

TEST_F(SquareFrame, SpanningRegionAndFillers)
{
    ASSERT_EQ(m_frame->SetSquareSize(2, 2), VIEWPANE_OK);
    QLabel label(QStringLiteral("camera"));
    ASSERT_EQ(m_frame->SetSquareInfo(info(7, cells(0, 0, 0, 1), &label)), VIEWPANE_OK);
    const std::vector<Placed> expected = {
        { 0, 0, 1, 2, 7, &label },
        { 1, 0, 1, 1, -1, nullptr },
        { 1, 1, 1, 1, -1, nullptr },
    };
    EXPECT_EQ(placed(*m_frame), expected);
    EXPECT_EQ(m_frame->GetWidgetByID(7), &label);
    EXPECT_EQ(m_frame->GetWidgetByID(-1), nullptr);

    settle();
    QWidget* top = containerAt(*m_frame, 0, 0);
    EXPECT_EQ(top->objectName(), QStringLiteral("SingleSquareWidget"));
    EXPECT_EQ(top->width(), 400);
    EXPECT_TRUE(label.isVisible());
}

struct RegionCase {
    const char* name;
    QRect region;
    bool sameWidget; // repeat the first region's widget
    bool noWidget;
    unsigned int status;
    bool changes;
};

TEST_F(SquareFrame, RegionRules)
{
    const RegionCase cases[] = {
        { "row past the grid", cells(2, 2, 0, 0), false, false, VIEWPANE_E_NO_TARGET, false },
        { "column past the grid", cells(0, 0, 3, 3), false, false, VIEWPANE_E_NO_TARGET, false },
        { "negative row", cells(-1, 0, 2, 2), false, false, VIEWPANE_E_NO_TARGET, false },
        { "inverted rows", QRect(QPoint(1, 2), QPoint(0, 2)), false, false, VIEWPANE_E_NO_TARGET, false },
        { "overlapping", cells(0, 1, 1, 2), false, false, VIEWPANE_E_NO_TARGET, false },
        { "same widget elsewhere", cells(1, 1, 2, 2), true, false, VIEWPANE_OK, false },
        { "same widget outside the grid", cells(5, 5, 5, 5), true, false, VIEWPANE_E_NO_TARGET, false },
        { "free cell", cells(1, 1, 2, 2), false, false, VIEWPANE_OK, true },
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel first(QStringLiteral("first"));
        QLabel second(QStringLiteral("second"));
        ASSERT_EQ(m_frame->SetSquareSize(2, 3), VIEWPANE_OK);
        m_frame->ClearSquareWidgets();
        ASSERT_EQ(m_frame->SetSquareInfo(info(1, cells(0, 1, 0, 1), &first)), VIEWPANE_OK);
        const std::vector<Placed> before = placed(*m_frame);
        QWidget* widget = c.noWidget ? nullptr : c.sameWidget ? &first : &second;
        EXPECT_EQ(m_frame->SetSquareInfo(info(2, c.region, widget)), c.status);
        const std::vector<Placed> after = placed(*m_frame);
        if (c.changes) {
            EXPECT_NE(after, before);
            EXPECT_TRUE(std::count(after.begin(), after.end(), Placed { 1, 2, 1, 1, 2, widget }));
        } else {
            EXPECT_EQ(after, before);
        }
        m_frame->ClearSquareWidgets();
    }
}

TEST_F(SquareFrame, FrameOrAncestorIsNoCellWidget)
{
    QWidget window;
    auto* frame = new MultiSquareWidgetFrame(&window);
    ASSERT_EQ(frame->SetSquareSize(2, 2), VIEWPANE_OK);
    EXPECT_EQ(frame->SetSquareInfo(info(1, cells(0, 0, 0, 0), frame)), VIEWPANE_E_NO_TARGET);
    EXPECT_EQ(frame->SetSquareInfo(info(2, cells(0, 0, 0, 0), &window)), VIEWPANE_E_NO_TARGET);
    EXPECT_EQ(frame->parentWidget(), &window);
    EXPECT_EQ(placed(*frame).size(), 4u);
}

TEST_F(SquareFrame, RemoveWidget)
{
    ASSERT_EQ(m_frame->SetSquareSize(2, 2), VIEWPANE_OK);
    QLabel label;
    QLabel stranger;
    ASSERT_EQ(m_frame->SetSquareInfo(info(3, cells(0, 1, 0, 0), &label)), VIEWPANE_OK);
    EXPECT_EQ(m_frame->RemoveSquareWidget(nullptr), VIEWPANE_E_NO_TARGET);
    EXPECT_EQ(m_frame->RemoveSquareWidget(&stranger), VIEWPANE_E_NO_TARGET);
    EXPECT_EQ(placed(*m_frame).size(), 3u);
    EXPECT_EQ(m_frame->RemoveSquareWidget(&label), VIEWPANE_OK);
    EXPECT_EQ(placed(*m_frame).size(), 4u);
    EXPECT_EQ(m_frame->GetWidgetByID(3), nullptr);
    // Not deleted, and left hidden in its last container, which now serves
    // as a filler.
    settle();
    EXPECT_FALSE(label.isVisible());
    EXPECT_NE(label.parentWidget(), nullptr);

    // Placed again, it shows again, and the filler holds nothing else.
    ASSERT_EQ(m_frame->SetSquareInfo(info(3, cells(1, 1, 1, 1), &label)), VIEWPANE_OK);
    settle();
    EXPECT_TRUE(label.isVisible());
    const std::vector<Placed> expected = {
        { 0, 0, 1, 1, -1, nullptr },
        { 0, 1, 1, 1, -1, nullptr },
        { 1, 0, 1, 1, -1, nullptr },
        { 1, 1, 1, 1, 3, &label },
    };
    EXPECT_EQ(placed(*m_frame), expected);
}

TEST_F(SquareFrame, RegionWithoutWidgetReservesItsCells)
{
    ASSERT_EQ(m_frame->SetSquareSize(2, 2), VIEWPANE_OK);
    ASSERT_EQ(m_frame->SetSquareInfo(info(8, cells(0, 0, 0, 1), nullptr)), VIEWPANE_OK);
    // Placed like a filler, spanning its region...
    const std::vector<Placed> expected = {
        { 0, 0, 1, 2, -1, nullptr },
        { 1, 0, 1, 1, -1, nullptr },
        { 1, 1, 1, 1, -1, nullptr },
    };
    EXPECT_EQ(placed(*m_frame), expected);
    // ... and the cells stay taken.
    QLabel label;
    EXPECT_EQ(m_frame->SetSquareInfo(info(9, cells(0, 0, 1, 1), &label)), VIEWPANE_E_NO_TARGET);
}

TEST_F(SquareFrame, HostDeletingItsWidgetWhileListed)
{
    ASSERT_EQ(m_frame->SetSquareSize(2, 2), VIEWPANE_OK);
    auto* doomed = new QLabel(QStringLiteral("doomed"));
    QLabel keeper;
    ASSERT_EQ(m_frame->SetSquareInfo(info(1, cells(0, 0, 0, 1), doomed)), VIEWPANE_OK);
    ASSERT_EQ(m_frame->SetSquareInfo(info(2, cells(1, 1, 0, 0), &keeper)), VIEWPANE_OK);
    settle();
    QTest::mouseClick(m_frame.get(), Qt::LeftButton, {}, containerAt(*m_frame, 0, 0)->geometry().center());
    ASSERT_EQ(m_frame->GetFocusedWidget(), doomed);

    delete doomed;
    EXPECT_EQ(m_frame->GetFocusedWidget(), nullptr);
    EXPECT_EQ(m_frame->GetWidgetByID(1), nullptr);
    // Its region is free again for another region...
    QLabel newcomer;
    EXPECT_EQ(m_frame->SetSquareInfo(info(3, cells(0, 0, 1, 1), &newcomer)), VIEWPANE_OK);
    const std::vector<Placed> expected = {
        { 0, 0, 1, 1, -1, nullptr },
        { 0, 1, 1, 1, 3, &newcomer },
        { 1, 0, 1, 1, 2, &keeper },
        { 1, 1, 1, 1, -1, nullptr },
    };
    EXPECT_EQ(placed(*m_frame), expected);
    // ... and the passes that follow run over the remaining ones only.
    m_frame->ClearSquareWidgets();
    EXPECT_EQ(placed(*m_frame).size(), 4u);
    settle();
}

TEST_F(SquareFrame, DestroyingTheFrameHandsBackHostWidgets)
{
    QLabel listed;
    QLabel removed;
    {
        MultiSquareWidgetFrame frame(nullptr);
        ASSERT_EQ(frame.SetSquareSize(2, 2), VIEWPANE_OK);
        ASSERT_EQ(frame.SetSquareInfo(info(1, cells(0, 0, 0, 0), &listed)), VIEWPANE_OK);
        ASSERT_EQ(frame.SetSquareInfo(info(2, cells(1, 1, 1, 1), &removed)), VIEWPANE_OK);
        ASSERT_EQ(frame.RemoveSquareWidget(&removed), VIEWPANE_OK);
        ASSERT_NE(listed.parentWidget(), nullptr);
    }
    // Both still stand (their destructors run at the end of the test).
    EXPECT_EQ(listed.parentWidget(), nullptr);
    EXPECT_EQ(removed.parentWidget(), nullptr);
}

struct AllocCase {
    const char* name;
    int allowed; // containers the factory still makes before it fails
    int op; // 0 grow the grid, 1 clear, 2 remove the spanning widget
};

TEST_F(SquareFrame, AllocationFailureKeepsTheGrid)
{
    const AllocCase cases[] = {
        { "grid grows, first container fails", 0, 0 },
        { "grid grows, third container fails", 2, 0 },
        { "clear needs more containers", 0, 1 },
        { "remove needs more containers", 1, 2 },
    };
    for (const AllocCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame = std::make_unique<MultiSquareWidgetFrame>(nullptr);
        m_frame->resize(400, 300);
        m_frame->show();
        QLabel label(QStringLiteral("span"));
        // Six containers made so far: a 2 x 2 span and five fillers.
        ASSERT_EQ(m_frame->SetSquareSize(2, 2), VIEWPANE_OK);
        ASSERT_EQ(m_frame->SetSquareInfo(info(5, cells(0, 1, 0, 1), &label)), VIEWPANE_OK);
        ASSERT_EQ(m_frame->SetSquareSize(3, 3), VIEWPANE_OK);
        const std::vector<Placed> before = placed(*m_frame);
        ASSERT_EQ(before.size(), 6u);

        MultiSquareWidgetFrameTestAccess::failContainersAfter(m_frame.get(), c.allowed);
        if (c.op == 0) {
            EXPECT_EQ(m_frame->SetSquareSize(4, 4), VIEWPANE_E_NO_MEMORY);
        } else if (c.op == 1) {
            m_frame->ClearSquareWidgets();
        } else {
            EXPECT_EQ(m_frame->RemoveSquareWidget(&label), VIEWPANE_E_NO_MEMORY);
        }
        EXPECT_EQ(placed(*m_frame), before);
        EXPECT_EQ(m_frame->GetWidgetByID(5), &label);
        settle();
        EXPECT_TRUE(label.isVisible());
        // The size stayed 3 x 3: row 3 is still outside.
        EXPECT_EQ(m_frame->SetSquareInfo(info(6, cells(3, 3, 0, 0), nullptr)), VIEWPANE_E_NO_TARGET);

        MultiSquareWidgetFrameTestAccess::restoreContainers(m_frame.get());
        EXPECT_EQ(m_frame->SetSquareSize(4, 4), VIEWPANE_OK);
        EXPECT_EQ(placed(*m_frame).size(), 13u);
        m_frame.reset();
    }
}

struct ClickCase {
    const char* name;
    bool edit;
    std::vector<std::pair<int, int>> clicks; // (row, column) of each click
    std::vector<std::pair<int, int>> focusedAfter;
};

TEST_F(SquareFrame, FocusFrame)
{
    const ClickCase cases[] = {
        { "click gives focus", false, { { 0, 0 } }, { { 0, 0 } } },
        { "click elsewhere moves it", false, { { 0, 0 }, { 1, 1 } }, { { 1, 1 } } },
        { "same cell twice keeps it", false, { { 0, 1 }, { 0, 1 } }, { { 0, 1 } } },
        { "edit mode selects several", true, { { 0, 0 }, { 1, 1 } }, { { 0, 0 }, { 1, 1 } } },
        { "edit mode second click removes it", true, { { 0, 1 }, { 0, 1 } }, {} },
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_frame->SetSquareSize(2, 2), VIEWPANE_OK);
        m_frame->SetEditState(c.edit);
        settle();
        for (auto [r, col] : c.clicks)
            QTest::mouseClick(
                m_frame.get(), Qt::LeftButton, {}, containerAt(*m_frame, r, col)->geometry().center());
        for (int r = 0; r < 2; ++r) {
            for (int col = 0; col < 2; ++col) {
                const bool want
                    = std::count(c.focusedAfter.begin(), c.focusedAfter.end(), std::make_pair(r, col)) > 0;
                EXPECT_EQ(focused(containerAt(*m_frame, r, col)), want) << r << "," << col;
            }
        }
        // Fillers have no widget to report.
        EXPECT_EQ(m_frame->GetFocusedWidget(), nullptr);
        m_frame->SetEditState(false);
    }

    // A layout pass clears every focus frame.
    QLabel label;
    ASSERT_EQ(m_frame->SetSquareInfo(info(4, cells(1, 1, 1, 1), &label)), VIEWPANE_OK);
    settle();
    QTest::mouseClick(m_frame.get(), Qt::LeftButton, {}, containerAt(*m_frame, 1, 1)->geometry().center());
    EXPECT_EQ(m_frame->GetFocusedWidget(), &label);
    ASSERT_EQ(m_frame->SetSquareSize(3, 3), VIEWPANE_OK);
    EXPECT_EQ(m_frame->GetFocusedWidget(), nullptr);
}

TEST_F(SquareFrame, DoubleClickReportsTheIdentifier)
{
    ASSERT_EQ(m_frame->SetSquareSize(2, 2), VIEWPANE_OK);
    QLabel label;
    ASSERT_EQ(m_frame->SetSquareInfo(info(9, cells(0, 1, 0, 0), &label)), VIEWPANE_OK);
    settle();
    QSignalSpy spy(m_frame.get(), &MultiSquareWidgetFrame::SigMouseDoubleClicked);
    QTest::mouseDClick(m_frame.get(), Qt::LeftButton, {}, containerAt(*m_frame, 0, 0)->geometry().center());
    QTest::mouseDClick(m_frame.get(), Qt::LeftButton, {}, containerAt(*m_frame, 1, 1)->geometry().center());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toInt(), 9);
    EXPECT_EQ(spy[1][0].toInt(), -1);
}

TEST_F(SquareFrame, TitleBars)
{
    ASSERT_EQ(m_frame->SetSquareSize(2, 2), VIEWPANE_OK);
    QLabel label;
    ASSERT_EQ(m_frame->SetSquareInfo(info(4, cells(0, 0, 0, 1), &label)), VIEWPANE_OK);
    settle();
    QWidget* top = containerAt(*m_frame, 0, 0);
    SquareWidgetToolBar* bar = barOf(top);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->objectName(), QStringLiteral("SquareToolBar"));

    m_frame->SetToolBarTitle(4, QStringLiteral("Camera 4"));
    m_frame->SetToolBarVisible(4, true);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->geometry(), QRect(0, 0, top->width(), 32));
    EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("SquareWidgetTitleLabel"))->text(),
        QStringLiteral("Camera 4"));

    m_frame->resize(600, 300);
    settle();
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 600, 32));

    // Buttons: hidden until asked for, then their clicks carry the identifier.
    const QList<QPushButton*> buttons = bar->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_TRUE(buttons[0]->isHidden() && buttons[1]->isHidden());
    m_frame->SetBtnVisible(4, 2, true);
    EXPECT_TRUE(buttons[0]->isHidden());
    EXPECT_FALSE(buttons[1]->isHidden());
    QSignalSpy spy(m_frame.get(), &MultiSquareWidgetFrame::SigBtnClicked);
    buttons[1]->click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 4);
    EXPECT_EQ(spy[0][1].toInt(), 2);

    // Any layout pass hides every bar again.
    ASSERT_EQ(m_frame->SetSquareSize(2, 3), VIEWPANE_OK);
    for (SquareWidgetToolBar* b : m_frame->findChildren<SquareWidgetToolBar*>())
        EXPECT_TRUE(b->isHidden());
}

TEST_F(SquareFrame, ButtonIcons)
{
    TempDataRoot root;
    const QString normal = root.filePath(QStringLiteral("normal.png"));
    const QString hover = root.filePath(QStringLiteral("hover.png"));
    const QString disabled = root.filePath(QStringLiteral("disabled.png"));
    QImage image(20, 18, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(normal));
    ASSERT_TRUE(image.save(hover));
    ASSERT_TRUE(image.save(disabled));

    ASSERT_EQ(m_frame->SetSquareSize(2, 2), VIEWPANE_OK);
    SquareWidgetToolBar* bar = barOf(containerAt(*m_frame, 0, 0));
    const QList<QPushButton*> buttons = bar->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    const QString sheet0 = buttons[0]->styleSheet();
    const QSize size0 = buttons[0]->size();

    m_frame->SetBtnIcon(3, { normal, hover });
    EXPECT_EQ(buttons[0]->styleSheet(), sheet0);
    EXPECT_EQ(buttons[1]->styleSheet(), sheet0);

    m_frame->SetBtnIcon(1, { normal, hover, disabled });
    EXPECT_TRUE(buttons[0]->styleSheet().contains(QStringLiteral("border-image:url(%1);").arg(normal)));
    EXPECT_TRUE(buttons[0]->styleSheet().contains(QStringLiteral(":disabled{")));
    EXPECT_TRUE(buttons[0]->styleSheet().contains(QStringLiteral("border-image: url(%1);").arg(disabled)));
    EXPECT_EQ(buttons[0]->minimumSize(), QSize(20, 18));
    EXPECT_EQ(buttons[0]->maximumSize(), QSize(20, 18));
    EXPECT_EQ(buttons[1]->styleSheet(), sheet0);
    EXPECT_NE(buttons[1]->size(), QSize(20, 18));
    (void)size0;

    // A normal image that does not load leaves the button's size alone.
    m_frame->SetBtnIcon(2, { root.filePath(QStringLiteral("missing.png")), hover, disabled });
    EXPECT_FALSE(buttons[1]->styleSheet().isEmpty());
    EXPECT_NE(buttons[1]->maximumSize(), QSize(0, 0));
}

} // namespace
