// The multi-view as a user works it, in this process under X: the program's
// own start-up with a four-window division stored from an earlier day, two
// cameras opened from the list, dropped onto cells and started from their
// floating toolbars, a raw snapshot of the monochrome one saved from its
// toolbar and opened into a chosen empty cell through File "Open Image", the
// grid's context menu over that local view pictured in each skin, and
// "Clear Image" closing the view again.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "IVeskMultiView.h"
#include "QCameraTask.h"
#include "QLocalTask.h"
#include "QRenderToolBar.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "VeskMultiRenderWidget.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <basekit/VeskFunction.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";

const struct {
    int action;
    const char* name;
} kSkins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };

// Right-clicks the grid's cell; while its menu is up `look` sees it, then
// the entry starting with `entry` is chosen (none: the menu is closed).
bool gridMenu(VeskMultiRenderWidget* grid, const QPoint& at, const QString& entry,
    const std::function<void(QMenu*)>& look, QStringList* entries)
{
    bool shown = false;
    QPointer<QTimer> poll = new QTimer(grid);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, grid, [=, &shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (clock->elapsed() > 5000) {
            poll->stop();
            if (menu)
                menu->hide();
            return;
        }
        if (!menu || !menu->isVisible())
            return;
        poll->stop();
        shown = true;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            if (!a->isVisible())
                continue;
            entries->append(a->text());
            if (!entry.isEmpty() && a->text().startsWith(entry) && a->isEnabled())
                chosen = a;
        }
        if (look)
            look(menu);
        if (chosen) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            return;
        }
        menu->hide();
    });
    poll->start(50);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->mapToGlobal(at));
    QApplication::sendEvent(grid, &event);
    QTest::qWaitFor([&] { return !poll || !poll->isActive(); }, 6000);
    delete poll.data();
    return shown;
}

} // namespace

TEST(ClientMultiView, RawFileOpenedIntoAnEmptyCellAndClearedFromTheGridsMenu)
{
    struct {
        bool grid = false;
        int layout = -1;
        bool opened = false;
        long boundId = 0;
        int countOpen = -1;
        bool playing = false;
        QStringList entries;
        QStringList pictures;
        QStringList cut;
        bool cleared = false;
        int countAfter = -1;
        bool viewGone = false;
        int started = 0;
        QList<int> steps;
        QList<long> floatingBars;
        QList<long> ids;
        QList<long> dropped;
        QList<long> keyCameras;
        QList<CustomMultiSquare::CeilIndex> keyCells;
        QSize snapshot;
        bool cut640 = false;
        qint64 rawSize = -1;
        bool movedTo01 = false;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    const QString shots = root.filePath(QStringLiteral("shots"));
    {
        QSettings earlier(
            root.filePath(QStringLiteral("Tarvo/bin/Cfg/LocalConfig.ini")), QSettings::IniFormat);
        earlier.setValue(QStringLiteral("View/FrameShowFlage"), 1);
        // Snapshots saved without asking, as raw frames, into a folder of our own.
        earlier.setValue(QStringLiteral("Recording/AutoSave"), true);
        earlier.setValue(QStringLiteral("Recording/ImgFormat"), 2);
        earlier.setValue(QStringLiteral("Recording/OutputFolder"), shots);
    }
    QString raw;

    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        auto* grid = qobject_cast<VeskMultiRenderWidget*>(COMMONINTERFACE::multiRenderWidget());
        seen.grid = grid != nullptr;
        if (!grid) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
        QTest::qWait(300);
        seen.layout = int(grid->appliedLayout());
        // Two cameras opened from the list, started and dragged onto cells.
        auto cellAt = [grid](int row, int column) {
            return grid->mapToGlobal(
                QPoint((2 * column + 1) * grid->width() / 4, (2 * row + 1) * grid->height() / 4));
        };
        const struct {
            const char* serial;
            int row, column;
        } drops[] = { { "VKGC0002", 1, 1 }, { "VKGM0001", 0, 0 } };
        for (const auto& d : drops) {
            long id = -1;
            const QString serial = QLatin1String(d.serial);
            QTreeWidget* tree = listedCamera(w, serial, &id);
            int step = 0;
            const bool open = tree && ++step && doubleClickRow(tree, serial) && ++step
                && QTest::qWaitFor([&] { return connected(id); }, 10000) && ++step
                && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(id) != nullptr; }, 5000)
                && ++step;
            if (!open) {
                seen.steps << step;
                continue;
            }
            // The monochrome camera's frames cut to 640 x 480 before it starts,
            // as its feature rows write them.
            const bool mono = serial == QLatin1String("VKGM0001");
            if (mono) {
                QCameraTask* camera = cameraTask(id);
                seen.cut640 = camera && camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), 640)
                    && camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), 480);
            }
            // Shown once it has a cell; then started from its toolbar.
            QTreeWidgetItem* row = rowOf(tree, serial);
            dragOnto(tree->viewport(), tree->visualItemRect(row).center(), cellAt(d.row, d.column));
            if (auto* v = qobject_cast<QRenderWidget*>(grid->renderWidget(d.row, d.column)))
                seen.dropped << v->GetCameraID();
            // In a four-window division the view's toolbar floats and comes
            // up when the pointer enters its band, at the grid's next poll.
            // The drag leaves the program inactive, and without a window
            // manager nothing activates it again but us.
            w->activateWindow();
            QTest::qWaitForWindowActive(w);
            auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
            QRenderToolBar* floating = view ? view->floatToolBar() : nullptr;
            if (view)
                QCursor::setPos(view->mapToGlobal(QPoint(view->width() / 2, 2 * view->height() / 3 + 20)));
            const bool barUp = floating && QTest::qWaitFor([&] { return floating->isVisible(); }, 3000);
            if (barUp)
                seen.floatingBars << id;
            bool started = barUp && clickViewButton(id, "VeskGrabbing") && ++step;
            started = started && QTest::qWaitFor([&] { return framesOf(id) > 5; }, 5000);
            seen.steps << step;
            seen.ids << id;
            if (started)
                ++seen.started;
            // A snapshot from the same toolbar writes the raw file opened later.
            // The toolbar may have hidden meanwhile (the grid's poll sees the
            // program's state): the pointer brings it up again.
            if (mono && started && view && floating && !floating->isVisible()) {
                w->activateWindow();
                QTest::qWaitForWindowActive(w);
                QCursor::setPos(view->mapToGlobal(QPoint(view->width() / 2, 2 * view->height() / 3 + 20)));
                QTest::qWaitFor([&] { return floating->isVisible(); }, 3000);
            }
            if (mono && started && clickViewButton(id, "VeskSaveImg")) {
                QStringList written;
                QTest::qWaitFor(
                    [&] {
                        written = filesBelow(shots, QStringLiteral("*_w640_h480_pMono8.raw"));
                        return !written.isEmpty() && QFileInfo(written.first()).size() >= 640 * 480;
                    },
                    10000);
                if (!written.isEmpty()) {
                    raw = written.first();
                    seen.rawSize = QFileInfo(raw).size();
                }
            }
        }
        // The arrow keys step the current cell and camera.
        grid->setCurrentIndex(0, 0);
        for (Qt::Key key : { Qt::Key_Down, Qt::Key_Right }) {
            QTest::keyClick(grid, key);
            seen.keyCameras << COMMONINTERFACE::currentCameraID();
            seen.keyCells << grid->currentIndex();
        }
        // The cell of VKGC0002 dragged from (1, 1) onto (0, 1).
        if (seen.ids.size() == 2 && grid->renderWidget(1, 1)) {
            QWidget* moved = grid->renderWidget(1, 1);
            grid->setCurrentIndex(1, 1);
            QApplication::processEvents();
            QWidget* frame = moved->parentWidget();
            dragOnto(frame, QPoint(30, 6), cellAt(0, 1));
            seen.snapshot = QImage(VeskInterface::userDataPath()
                + QStringLiteral("/TempImage/MultiFrameTemp_%1.bmp").arg(seen.ids.first()))
                                .size();
            seen.movedTo01 = grid->renderWidget(0, 1) == moved && !grid->renderWidget(1, 1);
        }
        // The cell at the bottom left, chosen with a click.
        const QPoint cell(grid->width() / 4, 3 * grid->height() / 4);
        QTest::mouseClick(grid->childAt(cell) ? grid->childAt(cell) : grid, Qt::LeftButton, {},
            grid->childAt(cell) ? grid->childAt(cell)->mapFrom(grid, cell) : cell);
        // (Without the snapshot an empty answer would hold the dialog open.)
        if (!raw.isEmpty()) {
            answerNextFileDialog(
                w, [&](const QString&) { return raw; }, nullptr);
            chooseMenuEntry(w, QStringLiteral("VeskFileMenu"), QStringLiteral("FileOpenLocalAction"));
        }
        seen.opened = QTest::qWaitFor([&] { return grid->renderWidget(1, 0) != nullptr; }, 5000);
        if (auto* view = qobject_cast<QRenderWidget*>(grid->renderWidget(1, 0))) {
            seen.boundId = view->GetCameraID();
            seen.playing = QTest::qWaitFor(
                [&] { return view->_LocalTask() && view->_LocalTask()->FramesRead() > 0; }, 5000);
        }
        seen.countOpen = grid->GetLocalFileNumber();
        for (const auto& skin : kSkins) {
            w->OnMenuActionTriggered(w->GetAction(skin.action));
            QTest::qWait(300);
            QStringList entries;
            gridMenu(
                grid, cell, QString(),
                [&](QMenu* menu) {
                    QTest::qWait(200);
                    const QString name
                        = folder + QStringLiteral("/grid_menu_%1.png").arg(QLatin1String(skin.name));
                    if (QGuiApplication::primaryScreen()->grabWindow(0).save(name))
                        seen.pictures << name;
                    for (const QString& c : TextFit::overflows(menu))
                        seen.cut << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), c);
                },
                &entries);
            seen.entries = entries;
        }
        QStringList entries;
        seen.cleared = gridMenu(grid, cell, QStringLiteral("Clear Image"), {}, &entries);
        seen.viewGone = QTest::qWaitFor([&] { return grid->renderWidget(1, 0) == nullptr; }, 3000);
        seen.countAfter = grid->GetLocalFileNumber();
        for (long id : seen.ids) {
            if (QCameraTask* camera = cameraTask(id))
                camera->StopGrabbing();
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.grid);
    EXPECT_EQ(seen.layout, 1) << "the four windows stored before the start";
    EXPECT_EQ(seen.floatingBars, seen.ids) << "each view's floating toolbar up under the pointer";
    EXPECT_EQ(seen.dropped, seen.ids) << "dropped from their rows onto (1,1) and (0,0)";
    ASSERT_EQ(seen.started, 2) << "both cameras opened and started; steps reached "
                               << QStringList([&] {
                                      QStringList out;
                                      for (int st : seen.steps)
                                          out << QString::number(st);
                                      return out;
                                  }())
                                      .join(",")
                                      .toStdString();
    EXPECT_TRUE(seen.cut640);
    ASSERT_EQ(seen.rawSize, 640 * 480) << "one Mono8 frame saved from the toolbar as raw";
    // Down onto an empty cell keeps the camera dropped last; Right reaches VKGC0002.
    EXPECT_EQ(seen.keyCameras, QList<long>({ seen.ids.value(1), seen.ids.value(0) }));
    EXPECT_EQ(seen.keyCells,
        QList<CustomMultiSquare::CeilIndex>(
            { CustomMultiSquare::CeilIndex(1, 0, 1, 0), CustomMultiSquare::CeilIndex(1, 1, 1, 1) }));
    EXPECT_EQ(seen.snapshot, QSize(1920, 1200)) << "the live frame written before the cell drag";
    EXPECT_TRUE(seen.movedTo01);
    ASSERT_TRUE(seen.opened) << "File Open Image into the clicked cell";
    EXPECT_EQ(seen.boundId, -2);
    EXPECT_EQ(seen.countOpen, 1);
    EXPECT_TRUE(seen.playing);
    EXPECT_EQ(seen.entries,
        QStringList({ QStringLiteral("Clear Image"), QStringLiteral("Open Image"),
            QStringLiteral("Full Screen\tF4") }));
    EXPECT_EQ(seen.pictures.size(), 3);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join("\n").toStdString();
    EXPECT_TRUE(seen.cleared);
    EXPECT_TRUE(seen.viewGone);
    EXPECT_EQ(seen.countAfter, 0);
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
