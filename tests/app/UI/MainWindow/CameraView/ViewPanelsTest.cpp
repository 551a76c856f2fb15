// The multi-camera panels over the program's task registry: rows per
// camera, column widths and the column choosers, the wanted bandwidth
// written to virtual GigE cameras as their inter-packet delay, the floating
// slider, and the panels made through the camera views' seam and fed as the
// central window feeds them while the operation worker opens and grabs.

#include "CaptureTestSupport.h"

#include <basekit/VeskRaceCheck.h>

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"

#include <QEmbededdedImgInfoWidget.h>
#include <VeskBandwidthAdjustWidget.h>
#include <VeskCameraViews.h>
#include <VeskCaptureInfoThread.h>
#include <VeskCollectionSelectedWidget.h>
#include <VeskCollectionWidget.h>
#include <VeskEmbeddedSelectedWidget.h>

#include <COMMONINTERFACE.h>
#include <IVeskDeviceList.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskBandwidthAdjustInfoTools.h>
#include <VeskCollectInfoTools.h>
#include <VeskEmbeddedInfoTools.h>
#include <VeskListenTools.h>
#include <VeskOperateCameraThread.h>

#include <basekit/VeskFunction.h>

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSlider.h>
#include <skinkit/CustomSpinBox.h>
#include <skinkit/CustomTableWidget.h>

#include <VeskCameraSim.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

// ThreadSanitizer looks this hook up by its C name when it starts and reads the returned text as
// one "type:pattern" rule per line. C linkage, default visibility and the used attribute keep the
// symbol findable although nothing here calls it. Races are muted for three libraries and
// lock-order reports for a fourth; reports that touch none of them still appear.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

namespace {

using CaptureTestSupport::waitFor;

// Gives each test an empty task registry, a simulated SDK in its reset state, the English language
// and a data directory of its own. Language, registry, configuration and simulator are
// process-wide, so whatever a test changes there has to be undone in TearDown, or the next test
// would start from it.
class Panels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, which matters because the bandwidth tests
        // write their camera files below this directory. TearDown still runs in that case.
        ASSERT_TRUE(m_root.isValid());
        CameraTaskFixture::resetSdk();
        VeskInterface::setLanguage(QStringLiteral("ENG"));
        QLocalCfg::Instance()->SetSDKBufferSize(5);
    }
    void TearDown() override
    {
        // Faults are cleared first: a test that stopped at a failed assertion may have left one
        // armed, and the clean-up that follows should not run into it.
        VeskSim_ClearFaults();
        CaptureTestSupport::clearRegistry();
        VeskInterface::setLanguage(QStringLiteral("ENG"));
        QLocalCfg::ReleaseInstance();
        CameraTaskFixture::resetSdk();
    }
    // A member of the fixture is destroyed after TearDown, so the directory outlives the tasks and
    // the configuration that TearDown releases.
    TempDataRoot m_root;
};

using Maker = std::function<VeskCameraPanel*()>;

// One row of the table that lets a test run the same checks over all three panels. The maker
// returns a bare pointer which the caller must own; the tests put it into a unique_ptr at once.
struct PanelKind {
    const char* name;
    Maker make;
    // Expected column count including column 0, the camera's name, so the valid columns for a text
    // run from 0 to columns - 1.
    int columns;
};

// The order matters: the forwarder table further down picks the makers by index, 0 for status, 1
// for embedded and 2 for bandwidth.
const PanelKind kPanels[] = {
    { "status", [] { return new VeskCollectionWidget; }, 10 },
    { "embedded", [] { return new QEmbededdedImgInfoWidget; }, 10 },
    { "bandwidth", [] { return new VeskBandwidthAdjustWidget; }, 5 },
};

// The sum of the visible columns' widths.
int visibleWidth(CustomTableWidget* table)
{
    int sum = 0;
    for (int c = 0; c < table->columnCount(); ++c)
        sum += table->isColumnHidden(c) ? 0 : table->columnWidth(c);
    return sum;
}

// The width the columns can fill. maximumViewportSize reports the viewport as if no scroll bar
// were shown, so the figure stays the same when a scroll bar appears because the columns are too
// wide.
int room(CustomTableWidget* table)
{
    return table->maximumViewportSize().width();
}

// The second pass handles events that were only posted while the first one ran, such as a layout
// answering the resize that showing causes. Widths read after a single pass could still be the old
// ones.
void showAndSettle(QWidget* w)
{
    w->show();
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

// ---- rows ---------------------------------------------------------------

TEST_F(Panels, RowsFollowTheCamerasOfTheRegistry)
{
    // Identifiers that agree in their low 32 bits are still two cameras.
    const long wide = sizeof(long) >= 8 ? long((qint64(1) << 32) + 5) : 6;
    // Tasks have to exist before the rows, because a panel takes a camera's name from the registry
    // and makes no row without a task. With a 64-bit long the second identifier is 4294967301,
    // which cut to 32 bits would be 5 again and collide with the first camera.
    CaptureTestSupport::addTask(5, QStringLiteral("Left"));
    CaptureTestSupport::addTask(wide, QStringLiteral("Right"));
    for (const PanelKind& kind : kPanels) {
        SCOPED_TRACE(kind.name);
        // The panel is destroyed at the end of each round, so the events sent below reach one kind
        // of panel at a time.
        std::unique_ptr<VeskCameraPanel> panel(kind.make());
        CustomTableWidget* table = panel->tableWidget();
        ASSERT_EQ(table->columnCount(), kind.columns);
        EXPECT_EQ(table->horizontalHeader()->height(), 34);

        panel->addCameraRow(5);
        panel->addCameraRow(5); // a camera has one row
        panel->addCameraRow(99); // no task: no row
        panel->addCameraRow(wide);
        // Four calls give two rows, in the order the cameras were first added.
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(table->item(0, 0)->text(), "Left");
        // The first cell carries the camera's identifier next to its name. It is read as a 64-bit
        // number, since a narrower one would make the two cameras equal.
        EXPECT_EQ(table->item(0, 0)->data(Qt::UserRole + 1).toLongLong(), 5);
        EXPECT_EQ(table->item(1, 0)->text(), "Right");
        EXPECT_EQ(table->rowHeight(0), 38);
        for (int c = 0; c < kind.columns; ++c)
            EXPECT_EQ(table->item(0, c)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter)) << c;
        // Rows are found by identifier, not by name, and -1 means the camera has no row.
        EXPECT_EQ(panel->matchRow(wide), 1);
        EXPECT_EQ(panel->matchRow(5), 0);
        EXPECT_EQ(panel->matchRow(99), -1);

        // Texts by camera and column; a column outside the table or a
        // camera without a row changes nothing.
        panel->setData(wide, 1, QStringLiteral("42.00"));
        EXPECT_EQ(table->item(1, 1)->text(), "42.00");
        EXPECT_TRUE(table->item(0, 1)->text().isEmpty());
        // The first index past the end, 10 or 5 depending on the panel, to catch a bounds check
        // that is off by one.
        panel->setData(5, kind.columns, QStringLiteral("x"));
        panel->setData(5, -1, QStringLiteral("x"));
        panel->setData(99, 1, QStringLiteral("x"));
        for (int r = 0; r < 2; ++r)
            for (int c = 1; c < kind.columns; ++c)
                EXPECT_NE(table->item(r, c)->text(), "x");

        // Listener event 2 removes the row of the view's camera; null data
        // and other events are ignored.
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_RENDER_WIDGET_REMOVE, nullptr);
        // The event's data is a pointer to a long, so the identifier needs a variable of its own
        // that lives through the call. The row count is checked straight afterwards, which relies
        // on the listeners being called before notifyListeners returns.
        long gone = 5;
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_FEATURE_TREE_REMOVE, &gone);
        EXPECT_EQ(table->rowCount(), 2);
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_RENDER_WIDGET_REMOVE, &gone);
        ASSERT_EQ(table->rowCount(), 1);
        // The remaining row has moved up from 1 to 0. Row numbers are therefore not stable across
        // a removal and have to be looked up again with matchRow.
        EXPECT_EQ(table->item(0, 0)->text(), "Right");
        // Camera 5 lost its row through the event, so this second removal has to leave the other
        // camera's row alone.
        panel->removeCameraRow(5);
        panel->removeCameraRow(wide);
        EXPECT_EQ(table->rowCount(), 0);
    }
    // A destroyed panel has left the bus.
    long gone = wide;
    // There is nothing to compare here. The call passes if no listener of a destroyed panel is
    // reached, which would otherwise be a use of freed memory.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_RENDER_WIDGET_REMOVE, &gone);
}

// Drives the static forwarders the program calls instead of the panels themselves. Each forwarder
// is bound to one panel, and a call must arrive in that panel at the right row, column and spin
// box.
TEST_F(Panels, ForwardersReachTheBoundPanelsByName)
{
    CaptureTestSupport::addTask(8, QStringLiteral("Bound"));
    VeskCollectionWidget status;
    QEmbededdedImgInfoWidget embedded;
    VeskBandwidthAdjustWidget bandwidth;
    VeskCollectInfoTools::addCaptureCamera(8); // nothing bound yet
    // Binding comes before the calls whose effect is checked. Camera 8 was already announced to
    // the status forwarder, and announcing it again must still leave one row, as the zero row
    // count after a single removal shows.
    VeskCollectInfoTools::boundDisplayWidget(&status);
    VeskEmbeddedInfoTools::boundDisplayWidget(&embedded);
    VeskBandwidthAdjustInfoTools::boundDisplayWidget(&bandwidth);
    VeskCollectInfoTools::addCaptureCamera(8);
    VeskEmbeddedInfoTools::addEmbeddedCamera(8);
    VeskBandwidthAdjustInfoTools::addBandwidthAdjustCamera(8);
    VeskCollectInfoTools::updateCaptureInfo(
        8, VeskCollectInfoTools::COLUMN_DISPLAY_RATE, QStringLiteral("30"));
    VeskEmbeddedInfoTools::updateEmbeddedInfo(8, VeskEmbeddedInfoTools::COLUMN_GAIN, QStringLiteral("2.5"));
    VeskBandwidthAdjustInfoTools::updateBandwidthAdjustInfo(
        8, VeskBandwidthAdjustInfoTools::COLUMN_STATUS, QStringLiteral("OK"));
    // The order is value, minimum, maximum. The value 300 lies inside 10 to 900, so the spin box
    // can take it unclipped.
    VeskBandwidthAdjustInfoTools::updateBandwidth(8, 300, 10, 900);
    // The literal columns pin the forwarders' enumerators to the tables: display rate is column 9,
    // gain column 2 and the bandwidth status column 4. Reordering an enumeration without its table
    // fails here.
    EXPECT_EQ(status.tableWidget()->item(0, 9)->text(), "30");
    EXPECT_EQ(embedded.tableWidget()->item(0, 2)->text(), "2.5");
    EXPECT_EQ(bandwidth.tableWidget()->item(0, 4)->text(), "OK");
    ASSERT_NE(bandwidth.spinBox(0), nullptr);
    EXPECT_EQ(bandwidth.spinBox(0)->value(), 300);
    EXPECT_EQ(bandwidth.spinBox(0)->minimum(), 10);
    EXPECT_EQ(bandwidth.spinBox(0)->maximum(), 900);
    VeskCollectInfoTools::removeCaptureCamera(8);
    VeskEmbeddedInfoTools::removeEmbeddedCamera(8);
    VeskBandwidthAdjustInfoTools::removeBandwidthAdjustCamera(8);
    EXPECT_EQ(status.tableWidget()->rowCount(), 0);
    EXPECT_EQ(embedded.tableWidget()->rowCount(), 0);
    EXPECT_EQ(bandwidth.tableWidget()->rowCount(), 0);
    // The panels live on this function's stack, so they are unbound before they are destroyed and
    // the next test does not begin with a dead panel bound.
    VeskCollectInfoTools::removeDisplayWidget();
    VeskEmbeddedInfoTools::removeDisplayWidget();
    VeskBandwidthAdjustInfoTools::removeDisplayWidget();
}

// A panel made only when it is first asked for (the program's panels, which
// a user opens from the toolbar) must show exactly what a panel made at
// start-up shows after the same calls: each script runs once with a panel
// bound from the start and once with a maker, the panel then asked for, and
// the two tables and pictures must agree.
TEST_F(Panels, APanelMadeWhenFirstAskedForShowsWhatOneMadeAtStartShows)
{
    // Brings the three forwarder classes to one shape, so that a single loop can run every script
    // against each. The members are plain function pointers to static functions or to lambdas
    // without captures, which turn an int column into the class's own enumerator.
    struct Forwarder {
        const char* name;
        Maker make;
        void (*bind)(QWidget*);
        void (*bindMaker)(QObject*, const std::function<QWidget*()>&, const VeskPanelFeed::RowName&);
        void (*unbind)();
        // This call may make the panel, while the one below only reports a panel that exists
        // already. The test needs both to see that nothing is made before it is asked for.
        QWidget* (*panel)();
        QWidget* (*made)();
        void (*add)(long);
        void (*remove)(long);
        void (*set)(long, int, const QString&);
        // Null for the two panels without spin boxes; the Spin steps are then skipped, so the
        // scripts can be shared.
        void (*bandwidth)(long, unsigned, unsigned, unsigned);
    };
    using Collect = VeskCollectInfoTools;
    using Embedded = VeskEmbeddedInfoTools;
    using Bandwidth = VeskBandwidthAdjustInfoTools;
    const Forwarder forwarders[] = {
        { "status", kPanels[0].make, Collect::boundDisplayWidget, Collect::boundDisplayWidgetMaker,
            Collect::removeDisplayWidget, Collect::displayWidget, Collect::madeDisplayWidget,
            Collect::addCaptureCamera, Collect::removeCaptureCamera,
            [](long id, int c, const QString& t) { Collect::updateCaptureInfo(id, Collect::COLUMN(c), t); },
            nullptr },
        { "embedded", kPanels[1].make, Embedded::boundDisplayWidget, Embedded::boundDisplayWidgetMaker,
            Embedded::removeDisplayWidget, Embedded::displayWidget, Embedded::madeDisplayWidget,
            Embedded::addEmbeddedCamera, Embedded::removeEmbeddedCamera,
            [](long id, int c, const QString& t) {
                Embedded::updateEmbeddedInfo(id, Embedded::COLUMN(c), t);
            },
            nullptr },
        { "bandwidth", kPanels[2].make, Bandwidth::boundDisplayWidget, Bandwidth::boundDisplayWidgetMaker,
            Bandwidth::removeDisplayWidget, Bandwidth::displayWidget, Bandwidth::madeDisplayWidget,
            Bandwidth::addBandwidthAdjustCamera, Bandwidth::removeBandwidthAdjustCamera,
            [](long id, int c, const QString& t) {
                Bandwidth::updateBandwidthAdjustInfo(id, Bandwidth::COLUMN(c), t);
            },
            Bandwidth::updateBandwidth },
    };
    // Add, Remove, Set and Spin go through the forwarder. ViewGone is the listener event of a
    // closed view, and Rename and DropTask change only the registry, behind the forwarder's back.
    enum Op { Add, Remove, Set, Spin, ViewGone, Rename, DropTask };
    // Only some members count for an operation: Set uses column and text, Spin the three numbers,
    // and Rename the text alone, so the 0 written in a Rename step is filler to reach the text.
    struct Step {
        Op op;
        long id;
        int column = 0;
        QString text = {};
        unsigned value = 0, minimum = 0, maximum = 0;
    };
    const int outside = 99; // beyond every panel's columns
    // No expected tables are written down: the run with the panel bound from the start supplies
    // them. In the second script, for instance, camera 5 gets "a" and then "b" in column 1, and a
    // late panel must show "b". Its spin box is told 300 and then 200, and the last triple, 200
    // within 20 to 800, has to win.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } scripts[] = {
        { "nothing told", {} },
        { "rows in order, the last text of each cell, nothing outside",
            { { Add, 6 }, { Add, 5 }, { Set, 5, 1, "a" }, { Set, 5, 1, "b" }, { Set, 6, 2, "x" },
                { Set, 5, outside, "bad" }, { Set, 5, -1, "bad" }, { Set, 99, 1, "none" }, { Add, 5 },
                { Add, 99 }, { Spin, 5, 0, {}, 300, 10, 900 }, { Spin, 5, 0, {}, 200, 20, 800 },
                { Spin, 99, 0, {}, 1, 0, 2 }, { Set, 6, 0, "Renamed" } } },
        { "rows removed, by the forwarder and with their views, and back",
            { { Add, 5 }, { Add, 6 }, { Add, 7 }, { Set, 5, 1, "gone" }, { Spin, 5, 0, {}, 300, 10, 900 },
                { Remove, 5 }, { Set, 5, 1, "after" }, { ViewGone, 6 }, { Add, 5 }, { Set, 5, 2, "back" },
                { Remove, 99 } } },
        { "a row keeps the name its camera had when it came",
            { { Add, 5 }, { Rename, 5, 0, "Later" }, { Add, 6 }, { DropTask, 6 }, { Set, 6, 1, "kept" },
                { Rename, 7, 0, "First" }, { Add, 7 } } },
    };
    // What is compared between the two runs. The texts say which cell differs; the picture also
    // catches differences in layout that no text shows.
    struct Table {
        QStringList rows; // id: each cell's text
        QImage picture;
    };
    // Reads the table before showing the panel, then returns everything by value, so later calls
    // to the panel cannot change a snapshot already taken.
    auto snapshot = [](VeskCameraPanel* panel) {
        Table t;
        CustomTableWidget* table = panel->tableWidget();
        for (int r = 0; r < table->rowCount(); ++r) {
            // The identifier leads the line, so a row that belongs to the wrong camera is noticed
            // even if its name agrees.
            QStringList cells { QString::number(
                table->item(r, 0)->data(VeskCameraPanel::kCameraIdRole).toLongLong()) };
            // A missing item and an item with an empty text look alike on the screen, so the
            // missing one gets a text of its own.
            for (int c = 0; c < table->columnCount(); ++c)
                cells << (table->item(r, c) ? table->item(r, c)->text() : QStringLiteral("<none>"));
            // The cast yields null for the other two kinds of panel, and the spin box itself may
            // be null for a row, so the extra cell is added only where there is a box to read.
            if (auto* spin = qobject_cast<VeskBandwidthAdjustWidget*>(panel)
                    ? static_cast<VeskBandwidthAdjustWidget*>(panel)->spinBox(r)
                    : nullptr)
                cells << QStringLiteral("spin %1 %2 %3")
                             .arg(spin->value())
                             .arg(spin->minimum())
                             .arg(spin->maximum());
            t.rows << cells.join(QLatin1Char('|'));
        }
        // Both panels are brought to the same size, because pictures of different sizes would
        // never be equal.
        panel->resize(900, 500);
        showAndSettle(panel);
        t.picture = panel->grab().toImage();
        // Hidden again so that the panel of the first run is not on the screen while the second
        // one is drawn.
        panel->hide();
        return t;
    };
    // Lets the forwarder ask for a camera's name at the moment its row is announced, when no panel
    // exists to do it. Asking later would be too late: the last script drops task 6 before the
    // panel is made. A false result means no task, hence no row, and leaves the name untouched.
    const VeskPanelFeed::RowName rowName = [](long id, QString* name) {
        const QTaskManager::TaskRef task = QTaskManager::Instance()->GetTaskRefByID(id, false, false);
        if (task)
            *name = task->_GetCameraName();
        return bool(task);
    };
    for (const Forwarder& f : forwarders) {
        for (const auto& script : scripts) {
            SCOPED_TRACE(std::string(f.name) + ": " + script.name);
            // Runs the current script on a freshly filled registry. The refill is needed for each
            // of the two runs, because a script may rename or drop tasks; without it the second
            // run would meet camera 5 already called "Later".
            auto run = [&] {
                CaptureTestSupport::clearRegistry();
                CaptureTestSupport::addTask(5, QStringLiteral("Left"));
                CaptureTestSupport::addTask(6, QStringLiteral("Right"));
                CaptureTestSupport::addTask(7, QStringLiteral("Third"));
                for (const Step& s : script.steps) {
                    switch (s.op) {
                    case Add:
                        f.add(s.id);
                        break;
                    case Remove:
                        f.remove(s.id);
                        break;
                    case Set:
                        f.set(s.id, s.column, s.text);
                        break;
                    case Spin:
                        if (f.bandwidth)
                            f.bandwidth(s.id, s.value, s.minimum, s.maximum);
                        break;
                    case ViewGone: {
                        // The event wants the address of a long that is not const, and the steps
                        // are const, so the identifier is copied.
                        long id = s.id;
                        VeskListenTools::instance()->notifyListeners(VESK_EVENT_RENDER_WIDGET_REMOVE, &id);
                        break;
                    }
                    case Rename:
                        // The task is used without a null check, so a script must not rename a
                        // camera after it has dropped its task.
                        QTaskManager::Instance()->GetTaskByID(s.id, false, false)->_SetCameraName(s.text);
                        break;
                    case DropTask:
                        // Takes the task away but not its row: texts sent to camera 6 afterwards
                        // still have to arrive.
                        QTaskManager::Instance()->DelTaskByID(s.id, false);
                        break;
                    }
                }
            };
            std::unique_ptr<VeskCameraPanel> atStart(f.make());
            f.bind(atStart.get());
            run();
            // Taken before the forwarder is bound again, so the second run cannot influence the
            // expected table.
            const Table expected = snapshot(atStart.get());

            // The owner, the pointer and the counter are all locals that the binding refers to,
            // and the maker captures the last two by reference. The forwarder is therefore unbound
            // at the end of the round, before they go out of scope.
            QObject owner;
            std::unique_ptr<VeskCameraPanel> later;
            int made = 0;
            f.bindMaker(
                &owner,
                [&] {
                    // The counter reveals a panel made too early, where it would be 1 before the
                    // first request, as well as one made twice.
                    ++made;
                    later.reset(f.make());
                    // Ownership stays with the unique_ptr here; the forwarder receives only the
                    // bare pointer.
                    return later.get();
                },
                rowName);
            run();
            EXPECT_EQ(made, 0) << "made before it was asked for";
            // Asking whether a panel exists must not make one, which the count of exactly 1
            // further down confirms.
            EXPECT_EQ(f.made(), nullptr);
            QWidget* asked = f.panel();
            ASSERT_NE(asked, nullptr);
            ASSERT_EQ(asked, later.get());
            // A second request has to return the same panel and not call the maker again.
            EXPECT_EQ(f.panel(), asked);
            EXPECT_EQ(f.made(), asked);
            EXPECT_EQ(made, 1);
            const Table shown = snapshot(later.get());
            EXPECT_EQ(shown.rows, expected.rows);
            // Compared inside EXPECT_TRUE, since on a failure EXPECT_EQ would try to print the
            // images and only give raw bytes.
            EXPECT_TRUE(shown.picture == expected.picture);
            // From now on the calls reach the panel made.
            f.add(7);
            // Only the presence of the row is checked, because its number depends on the script:
            // it is 0 after the empty script, while scripts that added camera 7 already have a row
            // for it.
            EXPECT_GE(later->matchRow(7), 0);
            f.unbind();
        }
    }
}

// ---- columns ------------------------------------------------------------

TEST_F(Panels, StatusColumnsTakeUpTheFreeWidthByTheLastVisibleColumn)
{
    // Each case gives a panel width and a series of chooser clicks, then names the column that
    // should end up taking the free space.
    const struct {
        const char* name;
        int width; // of the panel
        // Box b stands for column b + 1, because column 0 cannot be hidden; box 9 switches all
        // nine statistics together. So { 9, false }, { 2, true } hides everything but the name and
        // then brings back column 3.
        std::vector<std::pair<int, bool>> toggles; // chooser box, checked
        int last; // last visible column
    } cases[] = {
        { "every column, room to spare", 1300, {}, 9 },
        { "every column, too wide for the table", 1000, {}, 9 },
        { "column 9 hidden", 1000, { { 8, false } }, 8 },
        { "every statistic hidden", 1000, { { 9, false } }, 0 },
        { "all shown again", 1300, { { 9, false }, { 9, true } }, 9 },
        { "only column 3", 1000, { { 9, false }, { 2, true } }, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VeskCollectionWidget panel;
        panel.resize(c.width, 560);
        showAndSettle(&panel);
        CustomTableWidget* table = panel.tableWidget();
        for (const auto& t : c.toggles)
            panel.OnSelectedChecked(t.first, t.second);
        QHeaderView* header = table->horizontalHeader();
        int last = -1;
        // The expectation is computed from the columns' own widths and not from the table's
        // present ones, as the last of those may already be widened.
        int natural = 0; // the visible columns at their own widths
        for (int col = 0; col < 10; ++col) {
            if (!table->isColumnHidden(col)) {
                last = col;
                natural += VeskCollectionWidget::columnWidth(col);
            }
        }
        ASSERT_EQ(last, c.last);
        // Columns before the last visible one keep their own width and can still be dragged by the
        // user.
        for (int col = 0; col < last; ++col) {
            if (!table->isColumnHidden(col)) {
                EXPECT_EQ(table->columnWidth(col), VeskCollectionWidget::columnWidth(col)) << col;
                EXPECT_EQ(header->sectionResizeMode(col), QHeaderView::Interactive) << col;
            }
        }
        // Hiding every statistic leaves the name column as the last one, the single exception to
        // the widening rule.
        if (last == 0) {
            // "Camera" alone keeps its width and is never widened.
            EXPECT_EQ(table->columnWidth(0), 70);
            EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
            panel.resize(panel.width() + 120, panel.height());
            QApplication::processEvents();
            EXPECT_EQ(table->columnWidth(0), 70);
            continue;
        }
        // The last column takes the remainder, so it is fixed against dragging.
        EXPECT_EQ(header->sectionResizeMode(last), QHeaderView::Fixed);
        const int own = VeskCollectionWidget::columnWidth(last);
        // The free width is never negative. With 1000 pixels of room and columns adding up to 900,
        // the last one gains 100; if they add up to 1100, it keeps its own width and the table is
        // simply wider than its viewport.
        EXPECT_EQ(table->columnWidth(last), own + std::max(0, room(table) - natural));
        if (natural < room(table)) {
            EXPECT_EQ(visibleWidth(table), room(table));
        }
        // A wider panel widens the last column again.
        panel.resize(panel.width() + 200, panel.height());
        QApplication::processEvents();
        EXPECT_EQ(table->columnWidth(last), own + std::max(0, room(table) - natural));
        // This needs free width in each case once the panel is 200 wider, so a new case must start
        // at a width where that still holds.
        EXPECT_GT(table->columnWidth(last), own);
    }
}

TEST_F(Panels, StoredMasksLanguageAndTheEmbeddedColumns)
{
    // The stored masks hide their clear columns from the start.
    QLocalCfg::Instance()->SetMultiStatusShowFlage(511 & ~(1 << 4)); // column 5 (Errors)
    // 511 has nine bits set, one for each column from 1 to 9, and bit b belongs to column b + 1.
    // Clearing bit 4 gives 495 and hides column 5; clearing bit 0 gives 510 and hides column 1.
    // The masks are set before the panels are constructed, since they are expected to apply from
    // the start.
    QLocalCfg::Instance()->SetMultiEmbeddedShowFlage(511 & ~1); // column 1 (Timestamp)
    {
        VeskCollectionWidget status;
        QEmbededdedImgInfoWidget embedded;
        EXPECT_TRUE(status.tableWidget()->isColumnHidden(5));
        EXPECT_FALSE(status.tableWidget()->isColumnHidden(4));
        EXPECT_TRUE(embedded.tableWidget()->isColumnHidden(1));
        EXPECT_FALSE(embedded.tableWidget()->isColumnHidden(2));
        EXPECT_EQ(embedded.tableWidget()->selectionMode(), QAbstractItemView::NoSelection);
        EXPECT_EQ(status.tableWidget()->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(status.tableWidget()->horizontalHeaderItem(7)->text(), "Packets Requested to Resend");
        EXPECT_EQ(embedded.tableWidget()->horizontalHeaderItem(9)->text(), "ROIPosition");
        EXPECT_EQ(status.windowTitle(), "Status");
        EXPECT_EQ(embedded.windowTitle(), "Embedded Information");
    }
    // Puts all bits back, as the panels made in the rest of this test read the same stored masks.
    QLocalCfg::Instance()->SetMultiStatusShowFlage(511);
    QLocalCfg::Instance()->SetMultiEmbeddedShowFlage(511);

    const struct {
        const char* language;
        // The widths depend on the language: the header of column 7 is much longer in English, so
        // that column needs 230 pixels there against 130 in Chinese.
        int resendWidth, chooserWidth;
    } languages[] = { { "ENG", 230, 197 }, { "CH", 130, 153 } };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        // Set before the panels are made, so that they are built with this language's widths.
        VeskInterface::setLanguage(QLatin1String(l.language));
        VeskCollectionWidget status;
        showAndSettle(&status);
        EXPECT_EQ(status.tableWidget()->columnWidth(7), l.resendWidth);
        EXPECT_EQ(QEmbededdedImgInfoWidget::chooserWidth(), l.chooserWidth);
        QEmbededdedImgInfoWidget embedded;
        showAndSettle(&embedded);
        // Scheduled before the button handler is called, because that call stays in the pop-up's
        // own event loop until the pop-up is hidden. The timer fires inside that loop, and
        // scheduling it afterwards would never be reached.
        QTimer::singleShot(30, &embedded, [&] {
            EXPECT_EQ(embedded.selectWidget()->width(), l.chooserWidth);
            embedded.OnCheckListBtn(); // the second press hides it
        });
        embedded.OnCheckListBtn();
        // Reaching this line already means that the pop-up's loop has ended.
        EXPECT_FALSE(embedded.selectWidget()->isVisible());
    }
    // A language change sets the headers again and recomputes the widths.
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskCollectionWidget status;
    showAndSettle(&status);
    // Fixes the starting width, so that the 130 checked below can only come from the language
    // change.
    ASSERT_EQ(status.tableWidget()->columnWidth(7), 230);
    // The order matters: the language is switched first and sends nothing to the panel that was
    // checked, while installing the translator sends the change event. The widths are recomputed
    // on that event and must find the new language in place.
    VeskInterface::setLanguage(QStringLiteral("CH"));
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(TARVO_OUTPUT_DIR "/Translation/Client_zh_CN.qm")));
    QApplication::installTranslator(&chinese); // sends the language change
    QApplication::processEvents();
    EXPECT_EQ(status.tableWidget()->columnWidth(7), 130);
    EXPECT_EQ(status.tableWidget()->horizontalHeaderItem(0)->text(), QString::fromUtf8("相机"));
    EXPECT_EQ(status.windowTitle(), QString::fromUtf8("状态"));
    // A panel made while the translator is installed has the translated title from its
    // construction, without needing a change event.
    VeskBandwidthAdjustWidget bandwidth;
    EXPECT_EQ(bandwidth.windowTitle(), QString::fromUtf8("带宽调节"));
    // Removing a translator sends the language change too, which brings the English title back.
    QApplication::removeTranslator(&chinese);
    QApplication::processEvents();
    EXPECT_EQ(status.windowTitle(), "Status");
    VeskInterface::setLanguage(QStringLiteral("ENG"));

    // The embedded panel's columns: the same rule with its widths. All of
    // them are wider than the panel's first size, so none is widened.
    QEmbededdedImgInfoWidget embedded;
    showAndSettle(&embedded);
    CustomTableWidget* table = embedded.tableWidget();
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(9), QHeaderView::Fixed);
    // Without free width the last column is still made fixed but stays at its own 110 pixels.
    EXPECT_EQ(table->columnWidth(9), 110);
    // Box 9 hides all nine information columns, leaving the name column alone at its 182 pixels.
    embedded.OnSelectedChecked(9, false);
    EXPECT_EQ(table->columnWidth(0), 182);
    EXPECT_EQ(visibleWidth(table), 182);
    embedded.OnSelectedChecked(4, true); // column 5
    EXPECT_EQ(table->columnWidth(0), 182);
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(5), QHeaderView::Fixed);
    // The name column keeps 182 pixels and column 5, now the last visible one, takes all the rest
    // of the room.
    EXPECT_EQ(visibleWidth(table), room(table));
    embedded.OnSelectedChecked(12, true); // no such box
    // Column 1 was hidden by box 9 above, so this shows that the unknown box number changed
    // nothing.
    EXPECT_TRUE(table->isColumnHidden(1));
}

TEST_F(Panels, ChoosersPopUpUnderTheirButtonAndDriveTheColumns)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const struct {
        const char* name;
        bool nearRightEdge;
    } cases[] = { { "room to the right", false }, { "near the right edge", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VeskCollectionWidget panel;
        panel.resize(420, 300);
        // In the second case the panel is pushed against the right border, where a chooser opened
        // at the button's left edge would leave the screen.
        panel.move(c.nearRightEdge ? screen.right() - 420 : screen.left(), screen.top());
        showAndSettle(&panel);
        CustomPushButton* button = panel.moreButton();
        VeskCollectionSelectedWidget* chooser = panel.selectWidget();
        // The chooser's expected top left corner: the button's last pixel row plus 2. For a button
        // 30 pixels high that is 31 pixels below its top.
        const QPoint below = button->mapToGlobal(QPoint(0, button->height() - 1)) + QPoint(0, 2);
        // The position and visibility are recorded while the chooser is open, because it is hidden
        // again by the time the click below returns.
        QPoint shownAt;
        bool shown = false;
        // Set up before the click, which does not return until the chooser is hidden. The same
        // callback checks the chooser, uses it and closes it.
        QTimer::singleShot(30, &panel, [&] {
            shown = chooser->isVisible();
            shownAt = chooser->pos();
            // Box 8 ("Display Rate") unchecked in the chooser hides column 9.
            chooser->columnBox(8)->setChecked(false);
            // Setting a box in code is not a click by the user, so the chooser's click handler is
            // called by hand to pass the new state on to the table.
            chooser->OnBtnClicked(8);
            panel.OnMoreBtn(); // the second press hides it
            if (chooser->isVisible())
                chooser->hide(); // never leave the pop-up's loop running
        });
        button->click();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(chooser->isVisible());
        EXPECT_EQ(shownAt.y(), below.y());
        if (c.nearRightEdge) {
            // The chooser is turned to the other side: its right edge lines up with the button's
            // right edge in place of left with left.
            EXPECT_EQ(shownAt.x() + chooser->width(), button->mapToGlobal(QPoint(button->width(), 0)).x());
            // Confirms the premise of this case, namely that the chooser would not have fitted at
            // its usual place.
            EXPECT_GT(below.x() + chooser->width(), screen.width());
        } else {
            EXPECT_EQ(shownAt.x(), below.x());
        }
        EXPECT_TRUE(panel.tableWidget()->isColumnHidden(9));
        // With column 9 gone, column 8 has become the last visible one and takes over the fixed,
        // widened role.
        EXPECT_EQ(panel.tableWidget()->horizontalHeader()->sectionResizeMode(8), QHeaderView::Fixed);
        // Restores the full mask so that the panel of the next case starts with column 9 shown.
        QLocalCfg::Instance()->SetMultiStatusShowFlage(511);
    }
}

// ---- bandwidth ----------------------------------------------------------

namespace {

// Two virtual GigE cameras whose inter-packet delay ranges are 0..65535 and
// 0..1000, written into a configuration of the test's own.
bool loadBandwidthCameras(const TempDataRoot& root)
{
    // Starts from the simulator's own GigE model and changes one node, so the test cameras behave
    // like that model in everything but the delay limit. Any file that cannot be opened makes the
    // function return false.
    const QString models = QStringLiteral(TARVO_SIM_DIR "/models/");
    QFile source(models + QStringLiteral("gige_mono.xml"));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QString xml = QString::fromUtf8(source.readAll());
    const QString node
        = QStringLiteral("<Integer Name=\"GevSCPD\" NameSpace=\"Standard\"><Value>0</Value><Min>0</Min>"
                         "<Max>100000</Max></Integer>");
    // The node is matched as exact text. If the model ever words it differently, the replacement
    // below would do nothing and both cameras would keep the limit of 100000, so loading stops
    // here.
    if (!xml.contains(node))
        return false;
    QString ini = QStringLiteral("[Sim]\n");
    // The last member is the digit that keeps the two cameras apart in model, user name and
    // network settings. It has to remain a single digit, because it completes a two-digit field of
    // the MAC entry.
    const struct {
        const char* serial;
        int max;
        int last;
    } cameras[] = { { "VKBW0001", 65535, 1 }, { "VKBW0002", 1000, 2 } };
    for (const auto& c : cameras) {
        const QString path = root.filePath(QStringLiteral("%1.xml").arg(QLatin1String(c.serial)));
        // The file is closed by its destructor at the end of each round, so the description is
        // complete on disk before the configuration naming it is loaded.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        QString changed = xml;
        // The number is replaced inside a copy of the node and the result put into the document,
        // so another 100000 elsewhere in the description stays as it is.
        changed.replace(node, QString(node).replace(QStringLiteral("100000"), QString::number(c.max)));
        out.write(changed.toUtf8());
        // The serial fills %1 and the digit every %2. The two paths go in with a single arg call,
        // so a percent sign followed by a digit in the first path is not mistaken for a place to
        // fill.
        ini += QStringLiteral("[Device.%1]\nTransport=GigE\nCategory=0\nModel=VK-BW%2\nManufacturer=Vesk\n"
                              "UserName=Bandwidth%2\nMAC=00:1c:2d:10:01:0%2\nIP=192.168.30.1%2\n"
                              "Mask=255.255.255.0\nGateway=192.168.30.1\nHostIP=192.168.30.2\nXML=%3\n"
                              "Dictionary=%4\nWidth=64\nHeight=48\nPixelFormat=Mono8\nFrameRate=30\n"
                              "PacketSize=1500\n\n")
                   .arg(QLatin1String(c.serial))
                   .arg(c.last)
                   .arg(path, QStringLiteral(TARVO_SIM_DIR "/dictionaries/gige_mono_dict.xml"));
    }
    const QString iniPath = root.filePath(QStringLiteral("bandwidth.ini"));
    QFile file(iniPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(ini.toUtf8());
    // Closed explicitly because the simulator opens the file by its path right afterwards, and
    // buffered text would not be there yet.
    file.close();
    return VeskSim_LoadConfig(iniPath.toLocal8Bit().constData()) == 0;
}

// Reads the delay from the camera and not from the panel, so the tests see what was really
// written. A failed read gives -1, which lies below the lower limit of 0 and so matches no
// expected delay.
qint64 delayOf(QCameraTask* camera)
{
    _VESKCC_INTVALUE_EX_T v {};
    return camera->GetIntegerNodePropertyValue(QStringLiteral("GevSCPD"), &v) ? v.nCurValue : -1;
}

} // namespace

// The checked values follow (packet size - 36) * 1000 / bandwidth - packet size - 18, with the
// bandwidth in Mbps. The function reports failure by its return value, since a negative delay is a
// possible result.
TEST_F(Panels, DelayFormula)
{
    qint64 delay = -1;
    ASSERT_TRUE(VeskBandwidthAdjustWidget::delayForBandwidth(1500, 500, delay));
    EXPECT_EQ(delay, 1410); // 1464 / 0.5 - 1500 - 18
    ASSERT_TRUE(VeskBandwidthAdjustWidget::delayForBandwidth(1500, 600, delay));
    // 1464 * 1000 / 600 is 2440, and 2440 - 1500 - 18 leaves 922.
    EXPECT_EQ(delay, 922);
    ASSERT_TRUE(VeskBandwidthAdjustWidget::delayForBandwidth(8164, 1000, delay));
    // This is -54: the formula does not limit its result, so fitting it into the camera's range is
    // left to the code that writes the delay.
    EXPECT_EQ(delay, 8128 - 8164 - 18);
    // No bandwidth has no delay: nothing is divided by zero.
    EXPECT_FALSE(VeskBandwidthAdjustWidget::delayForBandwidth(1500, 0, delay));
    EXPECT_FALSE(VeskBandwidthAdjustWidget::delayForBandwidth(1500, -20, delay));
    // A packet size no camera has still gives a defined number.
    ASSERT_TRUE(VeskBandwidthAdjustWidget::delayForBandwidth(std::numeric_limits<qint64>::max(), 1, delay));
    // Multiplying this size by 1000 does not fit into 64 bits; the result stops at the largest
    // value and does not wrap round.
    EXPECT_EQ(delay, std::numeric_limits<qint64>::max());
}

// Runs the whole path for one edit of a spin box: the packet size and the delay limits are read
// from the camera, the delay is computed, clamped and written, and the slider follows only if the
// write succeeded.
TEST_F(Panels, WantedBandwidthBecomesTheCamerasDelay)
{
    ASSERT_TRUE(loadBandwidthCameras(m_root));
    QCameraTask* wide
        = CaptureTestSupport::addCamera(1, LUMO_INTERFACE_GIGE, "VKBW0001", QStringLiteral("A"));
    QCameraTask* narrow
        = CaptureTestSupport::addCamera(2, LUMO_INTERFACE_GIGE, "VKBW0002", QStringLiteral("B"));
    ASSERT_TRUE(wide && narrow);
    // Each case states one bandwidth, an optional failing SDK call and what the camera and slider
    // should hold afterwards. The same 500 Mbps gives 1410 on the wide camera and 1000 on the
    // narrow one, whose range ends there.
    const struct {
        const char* name;
        long id;
        QCameraTask* camera;
        int bandwidth;
        const char* fault; // an SDK call failing
        int faultMode;
        // Used by the mode that fails every nth call. With 2, the first read, the packet size,
        // succeeds and the second, the delay limits, fails.
        unsigned faultN;
        qint64 delay; // read back; 7 means untouched
        bool sliderMoved;
    } cases[] = {
        { "limits 0..65535", 1, wide, 500, nullptr, 0, 0, 1410, true },
        { "limits 0..1000 clamp", 2, narrow, 500, nullptr, 0, 0, 1000, true },
        { "600 Mbps", 1, wide, 600, nullptr, 0, 0, 922, true },
        { "packet size unreadable", 1, wide, 500, "VESK_CC_GetIntValueEx", VESKSIM_FAULT_ONCE, 0, 7, false },
        // Unreadable limits: written unclamped, and this camera refuses 1410.
        { "limits unreadable", 2, narrow, 500, "VESK_CC_GetIntValueEx", VESKSIM_FAULT_EVERY_NTH, 2, 7,
            false },
        { "write refused", 1, wide, 500, "VESK_CC_SetIntValueEx", VESKSIM_FAULT_ONCE, 0, 7, false },
        { "no bandwidth", 1, wide, 0, nullptr, 0, 0, 7, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VeskSim_ClearFaults();
        // All expected delays assume a packet size of 1500. It is set again for each case, as is
        // the delay below, since the two cameras are shared between cases.
        ASSERT_TRUE(c.camera->SetIntegerNodePropertyValue(QStringLiteral("GevSCPSPacketSize"), 1500));
        // 7 is allowed by both cameras and is not the result of any bandwidth in the table, so
        // reading it back proves that nothing was written.
        ASSERT_TRUE(c.camera->SetIntegerNodePropertyValue(QStringLiteral("GevSCPD"), 7));
        VeskBandwidthAdjustWidget panel;
        panel.addCameraRow(c.id);
        CustomSpinBox* spin = panel.spinBox(0);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->height(), 36);
        panel.setBandwidthData(c.id, 100, 0, 2000);
        EXPECT_EQ(delayOf(c.camera), 7) << "filling wrote to the camera";
        // The slider gets a range that contains every bandwidth of the table, because it clips a
        // value outside its range. Its 100 differs from all of them, so any movement is visible.
        panel.bandwidthSlider()->setRange(0, 2000);
        panel.bandwidthSlider()->setValue(100);
        if (c.fault) {
            // Armed only after the camera and the panel are prepared, so the calls counted and
            // failed are those caused by the edit below.
            ASSERT_EQ(VeskSim_InjectFault(c.fault, int(0x80000106), c.faultMode, c.faultN), 0);
        }
        // Changing the value in code takes the same path as a user's edit, and the write is done
        // when the call returns.
        spin->setValue(c.bandwidth);
        // Cleared before the delay is read back, so that the check itself does not meet the fault.
        VeskSim_ClearFaults();
        EXPECT_EQ(delayOf(c.camera), c.delay);
        EXPECT_EQ(panel.bandwidthSlider()->value(), c.sliderMoved ? c.bandwidth : 100);
    }
}

// Separates filling a row from editing it, and the spin box's own row from the table's current
// row. Then it follows the floating slider through focus changes, a release and the removal of its
// row.
TEST_F(Panels, FillingRowsWritesNoCameraAndEachSpinBoxWritesItsOwn)
{
    ASSERT_TRUE(loadBandwidthCameras(m_root));
    QCameraTask* a = CaptureTestSupport::addCamera(1, LUMO_INTERFACE_GIGE, "VKBW0001", QStringLiteral("A"));
    QCameraTask* b = CaptureTestSupport::addCamera(2, LUMO_INTERFACE_GIGE, "VKBW0002", QStringLiteral("B"));
    ASSERT_TRUE(a && b);
    for (QCameraTask* camera : { a, b }) {
        ASSERT_TRUE(camera->SetIntegerNodePropertyValue(QStringLiteral("GevSCPSPacketSize"), 1500));
        ASSERT_TRUE(camera->SetIntegerNodePropertyValue(QStringLiteral("GevSCPD"), 7));
    }
    VeskBandwidthAdjustWidget panel;
    panel.resize(880, 504);
    showAndSettle(&panel);
    panel.addCameraRow(1);
    panel.addCameraRow(2);
    CustomSpinBox* spinA = panel.spinBox(0);
    CustomSpinBox* spinB = panel.spinBox(1);
    ASSERT_TRUE(spinA && spinB);
    // The user was on row A when the central window fills every row.
    panel.tableWidget()->setCurrentCell(0, 2);
    panel.setBandwidthData(1, 800, 50, 1000);
    panel.setBandwidthData(2, 300, 20, 900);
    // Filling changes the values of both spin boxes but must not count as an edit: a write would
    // have turned the 7 of either camera into a computed delay.
    EXPECT_EQ(delayOf(a), 7);
    EXPECT_EQ(delayOf(b), 7);
    EXPECT_EQ(spinA->value(), 800);
    EXPECT_EQ(spinB->minimum(), 20);
    EXPECT_EQ(spinB->maximum(), 900);
    panel.setBandwidthData(99, 1, 1, 1); // no such row
    // Row B's spin box writes B's camera, whatever the current row is.
    spinB->setValue(500);
    // 500 Mbps asks for 1410, which B's range cuts to 1000. The current row is still A's, so a
    // lookup by current row would have written A.
    EXPECT_EQ(delayOf(b), 1000);
    EXPECT_EQ(delayOf(a), 7);

    // The floating slider under the focused spin box of row B.
    CustomSlider* slider = panel.bandwidthSlider();
    // Gives the focus to the table first, so the slider's appearance below can only come from the
    // spin box.
    panel.tableWidget()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(slider->isVisible());
    spinB->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(spinB->hasFocus());
    EXPECT_TRUE(slider->isVisible());
    // Focusing a spin box also makes its cell the current one, in row 1 and column 2.
    EXPECT_EQ(panel.tableWidget()->currentRow(), 1);
    EXPECT_EQ(panel.tableWidget()->currentColumn(), 2);
    EXPECT_EQ(slider->size(), spinB->size());
    // The slider sits in the panel's coordinates, not the table's, and its top edge overlaps the
    // last pixel row of the spin box.
    EXPECT_EQ(slider->pos(), spinB->mapTo(&panel, QPoint(0, spinB->height() - 1)));
    // Range and value are taken over from the focused spin box, so the slider cannot ask for a
    // bandwidth outside that camera's limits.
    EXPECT_EQ(slider->minimum(), 20);
    EXPECT_EQ(slider->maximum(), 900);
    EXPECT_EQ(slider->value(), 500);
    // Focus moving from the spin box to the slider keeps it; released at
    // 600, B's spin box and B's camera follow.
    slider->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(slider->isVisible());
    slider->setValue(600);
    // Setting the slider's value alone stands for dragging; this signal is the release, after
    // which the value is passed on.
    emit slider->SigSaveParam();
    EXPECT_EQ(spinB->value(), 600);
    // 922 is within B's range, so this time the formula's result arrives without clamping.
    EXPECT_EQ(delayOf(b), 922);
    EXPECT_EQ(delayOf(a), 7);
    // Focus leaving both for elsewhere hides the slider.
    panel.tableWidget()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(slider->isVisible());
    // The same showing and hiding is driven by the spin box's signals alone, without any real
    // change of focus.
    emit spinB->SigForceIn();
    ASSERT_TRUE(slider->isVisible());
    emit spinB->SigForceOut();
    EXPECT_FALSE(slider->isVisible());

    // Removing the current row while the slider is shown hides it.
    emit spinB->SigForceIn();
    ASSERT_TRUE(slider->isVisible());
    long gone = 2;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_RENDER_WIDGET_REMOVE, &gone);
    // The slider belongs to a spin box whose row has just gone. From here on the test no longer
    // uses spinB, only spinA.
    EXPECT_FALSE(slider->isVisible());
    EXPECT_EQ(panel.tableWidget()->rowCount(), 1);
    emit spinA->SigForceIn();
    ASSERT_TRUE(slider->isVisible());
    // The same rule for a direct removal, which here also empties the table.
    panel.removeCameraRow(1);
    EXPECT_FALSE(slider->isVisible());
}

// ---- through the central window's wiring --------------------------------

namespace {

using Worker = VeskOperateCameraThread;

// The device list of the operation worker, over fixed records.
class DeviceList : public QWidget, public IVeskDeviceList {
public:
    // Looks the serial up among the simulated GigE devices and stores its record under the given
    // identifier. When no device is found it returns false and stores nothing, so both maps hold
    // the same identifiers.
    bool add(long id, const char* serial, const QString& name)
    {
        _LUMO_STRUCT_DEVICE_INFO_ record {};
        record.nDeviceID = int32_t(id);
        record.nDevState = 1;
        if (!CameraTaskFixture::findDevice(LUMO_INTERFACE_GIGE, serial, &record.stDevInfo))
            return false;
        m_records.insert(id, record);
        m_names.insert(id, name);
        return true;
    }
    bool GetDeviceInfo(long id, _LUMO_STRUCT_DEVICE_INFO_& out) override
    {
        // An unknown identifier returns false and leaves the caller's record untouched.
        if (!m_records.contains(id))
            return false;
        out = m_records.value(id);
        return true;
    }
    QString GetCameraName(long id) override { return m_names.value(id); }
    // From here on the answers are fixed, the same for any identifier: no receive mode, an empty
    // multicast record, no interface information and no virtual port.
    bool IsCameraReceiveMode(long) override { return false; }
    void ChangeCameraMulticastInfo(long, _STRUCT_MULTICAST_& out) override { out = _STRUCT_MULTICAST_(); }
    _VESK_TRANSMISSION_TYPE_T GetTransmissionType(const _STRUCT_MULTICAST_&) override { return {}; }
    void UpdaterMulticast(long, _STRUCT_MULTICAST_) override { }
    bool GetGenTLInterfaceInfo(long, _LUMO_GENTL_IF_INFO_&) override { return false; }
    QString GetInterfaceName(long) override { return QString(); }
    bool IsOpenByVirtualPort(long) override { return false; }

private:
    QMap<long, _LUMO_STRUCT_DEVICE_INFO_> m_records;
    QMap<long, QString> m_names;
};

// What the central window does with the panels: makes them through the
// camera views' seam as its children, binds them to their forwarders,
// adds and removes rows as the worker reports its operations, shows the
// status panel on command 69 and the embedded one on 68.
class CentralWindow : public QWidget, public IVeskListen {
public:
    // The views must be registered before this runs. Without them the three pointers stay null and
    // null is what the forwarders are bound to. The panels are children of this window, so Qt
    // deletes them with it.
    CentralWindow()
    {
        if (IVeskCameraViews* views = COMMONINTERFACE::cameraViews()) {
            m_pStatus = views->createCollectionWidget(this);
            m_pEmbedded = views->createEmbeddedInfoWidget(this);
            m_pBandwidth = views->createBandwidthAdjustWidget(this);
        }
        VeskCollectInfoTools::boundDisplayWidget(m_pStatus);
        VeskEmbeddedInfoTools::boundDisplayWidget(m_pEmbedded);
        VeskBandwidthAdjustInfoTools::boundDisplayWidget(m_pBandwidth);
    }
    // The body runs before the base class deletes the child panels, so the forwarders let go of
    // them while they still exist.
    ~CentralWindow() override
    {
        VeskCollectInfoTools::removeDisplayWidget();
        VeskEmbeddedInfoTools::removeDisplayWidget();
        VeskBandwidthAdjustInfoTools::removeDisplayWidget();
    }
    void notify(int event, void* data) override
    {
        // The data is cast without a check, so it may be read only after the event is known to be
        // the one that carries an operation's result.
        if (event != VESK_EVENT_OPERATE_END)
            return;
        const auto& info = *static_cast<Worker::OperateResultInfo*>(data);
        // A failed operation changes no row: a camera that could not be opened gets none, and one
        // that could not be closed keeps its own.
        if (info.bFailed)
            return;
        const long id = info.lCameraID;
        switch (info.eType) {
        case Worker::OPERATE_CONNECT_CAMERA:
            VeskCollectInfoTools::addCaptureCamera(id);
            VeskEmbeddedInfoTools::addEmbeddedCamera(id);
            break;
        case Worker::OPERATE_DISCONNECT_CAMERA:
            VeskCollectInfoTools::removeCaptureCamera(id);
            VeskEmbeddedInfoTools::removeEmbeddedCamera(id);
            break;
        case Worker::OPERATE_START_GRABBING:
            // The worker's result names only the camera, so its type comes from the registry. The
            // bandwidth row is for GigE cameras and appears with grabbing, not with connecting.
            if (QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false)) {
                if (task->_GetDevType() == LUMO_INTERFACE_GIGE)
                    VeskBandwidthAdjustInfoTools::addBandwidthAdjustCamera(id);
            }
            break;
        case Worker::OPERATE_STOP_GRABBING:
            // No type check is needed here, as removing a camera that has no row does nothing.
            VeskBandwidthAdjustInfoTools::removeBandwidthAdjustCamera(id);
            break;
        default:
            break;
        }
    }
    void OnToolBarBtnClicked(int command, long)
    {
        QWidget* panel = command == 69 ? m_pStatus : command == 68 ? m_pEmbedded : nullptr;
        if (panel) {
            panel->show();
            panel->raise();
        }
    }
    // Null if the pointer is null or the widget is not a camera panel, so a caller has to check it
    // before use.
    VeskCameraPanel* status() const { return qobject_cast<VeskCameraPanel*>(m_pStatus); }
    VeskCameraPanel* bandwidth() const { return qobject_cast<VeskCameraPanel*>(m_pBandwidth); }

private:
    QWidget* m_pStatus = nullptr;
    QWidget* m_pEmbedded = nullptr;
    QWidget* m_pBandwidth = nullptr;
};

} // namespace

// Takes one simulated camera through connecting, grabbing, stopping and disconnecting with the
// real worker. Status rows must follow the connection and bandwidth rows the grabbing.
TEST_F(Panels, ThroughTheCentralWindowsWiringAGrabbingCameraGetsItsRows)
{
    constexpr long kId = 11;
    VeskCameraViews views;
    COMMONINTERFACE::setCameraViews(&views);
    DeviceList list;
    ASSERT_TRUE(list.add(kId, "VKGM0001", QStringLiteral("Line A top")));
    COMMONINTERFACE::setDevListWidget(&list);
    QWidget main;
    COMMONINTERFACE::setMainWindow(&main);
    // Answers any message box at once with 1, so the test cannot hang on a dialog that waits for a
    // user.
    QFunction::setMessageBoxRunner(
        [](QWidget*, const QString&, const QString&, const QString&, int) { return 1; });
    // Held by a pointer so that it can be destroyed at a chosen point of the clean-up, while the
    // views and the device list still exist.
    auto central = std::make_unique<CentralWindow>();
    ASSERT_NE(central->status(), nullptr);
    Worker::setListener(central.get());

    Worker::addOperateCamera(Worker::OPERATE_CONNECT_CAMERA, { kId });
    Worker::waitForEnding(true);
    // The row is waited for and not expected at once, since the operation runs on the worker's
    // thread and its result has to reach the window first.
    ASSERT_TRUE(waitFor([&] { return central->status()->matchRow(kId) >= 0; }));
    EXPECT_EQ(central->status()->tableWidget()->item(0, 0)->text(), "Line A top");
    // Connecting alone gives no bandwidth row.
    EXPECT_EQ(central->bandwidth()->tableWidget()->rowCount(), 0);

    QCameraTask* camera = QTaskManager::Instance()->GetTaskByID(kId, false, false)->_CameraTak();
    ASSERT_NE(camera, nullptr);
    // A small image, set before grabbing starts, keeps the work for each frame low.
    camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), 64);
    camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), 48);
    Worker::addOperateCamera(Worker::OPERATE_START_GRABBING, { kId });
    Worker::waitForEnding(true);
    ASSERT_TRUE(waitFor([&] { return camera->IsShotting() && central->bandwidth()->matchRow(kId) == 0; }));

    // The statistics of the camera reach its row as the view hands them on.
    VeskCaptureInfoThread thread;
    // The window is given as context object, so a signal emitted on the statistics thread is
    // delivered in the window's thread, where the table may be changed. The connection also ends
    // when the window is destroyed.
    QObject::connect(
        &thread, &VeskCaptureInfoThread::SigUpdateCaputure, central.get(), [](const QVariant& v) {
            VeskRaceCheck::takeOver(v.constData());
            const auto info = v.value<VeskCaptureInfoThread::CCaptureInfo>();
            VeskCollectInfoTools::updateCaptureInfo(
                kId, VeskCollectInfoTools::COLUMN_IMAGE_NUMBER, info.strImageNumber);
            VeskCollectInfoTools::updateCaptureInfo(
                kId, VeskCollectInfoTools::COLUMN_ACQUISITION_RATE, info.strAcquisitionRate);
        });
    thread.setCameraID(kId);
    thread.start();
    // An empty text converts to 0, so this waits until the first positive whole number has arrived
    // in the cell.
    ASSERT_TRUE(
        waitFor([&] { return central->status()->tableWidget()->item(0, 2)->text().toLongLong() > 0; }));
    // The statistics thread is taken off the camera before the camera is stopped and disconnected.
    thread.setCameraID(-1);

    // Command 69 shows the status panel with the camera's row.
    EXPECT_FALSE(central->status()->isVisible());
    central->OnToolBarBtnClicked(69, kId);
    // The central window itself is never shown, and Qt reports an ordinary child of a hidden
    // window as not visible. The panel must therefore open as a window of its own.
    EXPECT_TRUE(central->status()->isVisible());
    EXPECT_EQ(central->status()->tableWidget()->rowCount(), 1);

    Worker::addOperateCamera(Worker::OPERATE_STOP_GRABBING, { kId });
    Worker::waitForEnding(true);
    // Stopping removes only the bandwidth row; the status row stays until the camera is
    // disconnected.
    ASSERT_TRUE(waitFor([&] { return central->bandwidth()->tableWidget()->rowCount() == 0; }));
    Worker::addOperateCamera(Worker::OPERATE_DISCONNECT_CAMERA, { kId });
    Worker::waitForEnding(true);
    ASSERT_TRUE(waitFor([&] { return central->status()->tableWidget()->rowCount() == 0; }));

    // The worker loses its listener first and is then released, so it cannot report to the window
    // destroyed a few lines below.
    Worker::setListener(nullptr);
    Worker::releaseInstance();
    CustomLoadingDialog::hideLoading(2);
    central.reset();
    // The views, the device list and the main window are locals, so the global pointers to them
    // are reset before they go out of scope.
    COMMONINTERFACE::setCameraViews(nullptr);
    COMMONINTERFACE::setDevListWidget(nullptr);
    COMMONINTERFACE::setMainWindow(nullptr);
    QFunction::setMessageBoxRunner({});
    QFunction::Release();
}
