// What the user does in the multi-view grid, over the registry's light views
// with real camera and local-file tasks: the context menu per cell, cameras
// dropped with the device tree's own drag data, cell drags with their
// snapshot, local files opened and closed, keys and the central window's
// key presses.

#include "MultiViewFixture.h"

#include "LogKeeper.h"
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QLocalTask.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>
#include <VeskMultiRenderWidget.h>

#include <scoutlist/LumoDeviceRecords.h>
#include <scoutlist/VeskDeviceTree.h>
#include <skinkit/CustomPrivate.h>

#include <basekit/VeskFunction.h>

#include <VeskCameraSim.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The main window as the grid sees it: the program's main window class and
// the operations it calls by name.
class QVeskMainWindow : public QWidget {
    Q_OBJECT
public:
    // Both lists keep each call in order with its argument, so a test can compare the whole
    // history or look only at the last entry.
    QList<bool> fullScreenCalls;
    QList<bool> openLocalEnabled;
    // Counted rather than listed because the call has no argument; the cases check a lower bound
    // or growth, not an exact number.
    int menuUpdates = 0;

public slots:
    void DoFullScreen(bool full) { fullScreenCalls.append(full); }
    void SetFileOpenLocalActionEnable(bool enable) { openLocalEnabled.append(enable); }
    void UpdateMenuActions() { ++menuUpdates; }

signals:
    void SigOpenLocal();
};

namespace {

using namespace MultiViewFixture;
using Cell = CustomMultiSquare::CeilIndex;

// Messages 1 and 13 as a listener of level 0 hears them.
class BusRecorder : public IVeskListen {
public:
    // The type behind data depends on the message: an int item type for message 1, a local task
    // for message 13. The values are copied out during the call, so the task may be gone
    // afterwards. Null data is recorded as -99 or 0, values that none of the expectations below
    // contain.
    void notify(int message, void* data) override
    {
        if (message == VESK_EVENT_CURRENT_CAMERA)
            itemTypes.append(data ? *static_cast<int*>(data) : -99);
        else if (message == VESK_EVENT_LOCAL_VIEW_CLOSED)
            closedLocal.append(data ? static_cast<QLocalTask*>(data)->GetCameraID() : 0);
    }
    QList<int> itemTypes;
    QList<long> closedLocal;
};

// Copies of an action's state, taken while the menu is open, because the menu is closed again
// before the test looks at them.
struct MenuEntry {
    QString text;
    bool visible;
    bool enabled;
};

// What a context menu showed: null when no menu came up.
struct MenuSeen {
    bool shown = false;
    QList<MenuEntry> entries;
    // Matches by the start of the text, since an entry may carry its key after a tab, as in "Full
    // Screen\tF4". The result points into entries and holds only while that list is unchanged.
    const MenuEntry* find(const QString& text) const
    {
        for (const MenuEntry& e : entries) {
            if (e.text.startsWith(text))
                return &e;
        }
        return nullptr;
    }
};

// Answers the next file dialog with the path (an empty path cancels it),
// polling until the dialog is gone.
void answerFileDialog(QObject* owner, const QString& path)
{
    // The timer has to run before the dialog opens: a modal dialog blocks its caller, and only its
    // nested event loop lets the timer fire. With owner as parent and as context, an unanswered
    // poll ends when the owner is destroyed.
    auto* poll = new QTimer(owner);
    // Shared because the lambda keeps using the flag after this function has returned.
    auto seen = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, path, seen] {
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                dialog = d;
        }
        // No dialog means two things: before one was seen it has yet to open and polling goes on;
        // after that it has closed and the timer can go.
        if (!dialog) {
            if (*seen) {
                poll->stop();
                poll->deleteLater();
            }
            return;
        }
        *seen = true;
        // Rejecting leaves the timer running; the next tick finds no dialog and ends the poll
        // through the branch above.
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // This is the object name inside Qt's own file dialog, so the lookup needs the non-native
        // dialog. If the field is not found, the next tick tries again.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            return;
        name->setText(path);
        // QFileDialog declares accept() protected while QDialog has it public. The call is
        // virtual, so the file dialog's own handling of the typed name still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    poll->start(20);
}

// Runs the grid's cell drags through this instead of the platform's drag
// loop; the drag ends without a drop.
std::function<void(QDrag*)> g_dragScript;
// A plain function, because the runner is set as a function pointer and cannot carry captures;
// what a test wants to observe goes through g_dragScript instead.
void scriptedDrag(QDrag* drag, Qt::DropAction)
{
    if (g_dragScript)
        g_dragScript(drag);
}

// Builds a 2 x 2 grid with a fresh registry of light views for each test, while the virtual
// cameras stay open for the whole suite. Bus, settings, main window, hooks and full-screen code
// are process-wide, so SetUp puts each in a known state and TearDown detaches whatever points into
// this object.
class MultiViewInteraction : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Only the mono and the colour camera get a frame. Several cases need the USB camera to be
        // connected but without frames, so giving it one here would break them.
        s_camerasOpen = openCameras() && giveFrame(kMono) && giveFrame(kColour);
        // A task without connection under 0, the identifier a misread payload gives.
        _LUMO_DEVICE_INFO_EX_ record {};
        QTaskManager::Instance()->AddTask(0, false)->_SetTaskInfo(0, record);
    }
    static void TearDownTestSuite()
    {
        // Undoes the suite's AddTask. The table below and the single TEST_F are separate suites,
        // so this set-up and tear-down run once for each of them in the same process.
        QTaskManager::Instance()->DelTaskByID(0, false);
        closeCameras();
    }

    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs, so it has to cope
        // with members that were not yet created.
        ASSERT_TRUE(s_camerasOpen);
        m_root = std::make_unique<TempDataRoot>();
        installViews();
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
        COMMONINTERFACE::setCurrentCameraID(-1);
        COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_1X1, QString());
        // The bus holds a pointer to a member of this fixture, which is why TearDown must remove
        // it before the object goes.
        VeskListenTools::instance()->addListener(&m_bus, VeskListenTools::PriorityLevel0);
        // Answers message boxes at once with 1; a real modal box would stop the test run.
        QFunction::setMessageBoxRunner(
            [](QWidget*, const QString&, const QString&, const QString&, int) { return 1; });
        QLocalTask::Hooks hooks;
        // The hook captures this, so TearDown replaces the hooks with empty ones before the
        // fixture is destroyed.
        hooks.errorBox = [this](const QString& text) { m_errorBoxes.append(text); };
        QLocalTask::SetHooks(hooks);
        COMMONINTERFACE::setMainWindow(&m_main);
        m_holder = std::make_unique<QWidget>();
        m_holder->resize(900, 600);
        m_grid = new VeskMultiRenderWidget(m_holder.get());
        m_grid->resize(900, 600);
        m_holder->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_holder.get()));
        // The grid is built with one window and then divided as the program does it: first the
        // layout is stored, then message 0 tells the grid to read it.
        COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_2X2, QString());
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_LAYOUT_CHANGED, nullptr);
        // Creating and dividing the grid may already have sent message 1; clearing lets a test
        // count only what it causes itself.
        m_bus.itemTypes.clear();
    }

    void TearDown() override
    {
        // The runner and its script go first, so that no later press can reach a script whose
        // captured variable has left its scope.
        CustomPrivate::setCellDragRunner(nullptr);
        g_dragScript = nullptr;
        // Destroys the grid with its holder while registry, main window and settings still exist.
        // The views belong to the registry and are taken down afterwards by uninstallViews.
        m_holder.reset();
        VeskListenTools::instance()->removeListener(&m_bus);
        uninstallViews();
        QFunction::setMessageBoxRunner({});
        QLocalTask::SetHooks({});
        COMMONINTERFACE::setMainWindow(nullptr);
        QLocalCfg::ReleaseInstance();
        // The folder goes last, after the grid, the views and the settings instance that lived
        // while it existed.
        m_root.reset();
    }

    QPoint local(int row, int column) const
    {
        // Centre of a cell in a 2 x 2 division only. With the grid at 900 x 600, cell (1, 0) gives
        // x = 1 * 900 / 4 = 225 and y = 3 * 600 / 4 = 450.
        return QPoint((2 * column + 1) * m_grid->width() / 4, (2 * row + 1) * m_grid->height() / 4);
    }
    long boundAt(int row, int column) const
    {
        // 0 stands for an empty cell as well as for a widget that is no light view; the local
        // views opened here have negative identifiers, so they cannot be mistaken for it.
        auto* v = dynamic_cast<LightView*>(m_grid->renderWidget(row, column));
        return v ? v->id() : 0;
    }
    void bind(int row, int column, long id) { m_grid->addRenderWidget(row, column, view(id)); }

    // The drag data the device list's tree builds for a camera row.
    std::unique_ptr<QMimeData> treeDrag(long id)
    {
        // A real tree encodes the payload, so the test follows the tree's format if that changes.
        // The tree dies on return; the mime data is a separate object that the caller owns.
        VeskDeviceTree tree;
        auto* row = new QTreeWidgetItem(&tree);
        _LUMO_STRUCT_DEVICE_INFO_ record {};
        record.nDeviceID = int32_t(id);
        // Written for every identifier, kNotConnected included, so in that case the row itself
        // gives no hint that the connection is missing.
        record.nDevState = LUMO_GIGE_CONNECTED;
        row->setData(0, VeskDeviceTree::ItemTypeRole, int(VeskDeviceTree::ItemGigECamera));
        row->setData(0, VeskDeviceTree::ItemIdRole, int(id));
        row->setData(0, VeskDeviceTree::ItemInfoRole, QVariant::fromValue(record));
        const QModelIndex index = tree.model()->index(tree.indexOfTopLevelItem(row), 0);
        return std::unique_ptr<QMimeData>(tree.model()->mimeData({ index }));
    }
    static std::unique_ptr<QMimeData> rawDrag(const QByteArray& payload)
    {
        // Uses the same format name as the tree's drag but any bytes, so only the content can tell
        // the grid that the data is foreign.
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("VeskDragTreeWidgetFormat"), payload);
        return data;
    }
    // Enter, move and drop over the cell, as the drag loop sends them.
    bool drop(const QMimeData* data, int row, int column)
    {
        // The enter event must come first, because QApplication passes the move and the drop on to
        // the widget that accepted the enter. The events hold only a pointer to the data, which
        // therefore has to live until this method returns.
        const QPoint at = local(row, column);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_grid, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_grid, &move);
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_grid, &dropped);
        // Qt creates drop events as ignored, so true means that a handler accepted the drop
        // explicitly.
        return dropped.isAccepted();
    }

    // Right-clicks the cell; the menu that comes up is read and closed, or
    // the entry starting with `trigger` is chosen.
    MenuSeen contextMenu(int row, int column, const QString& trigger = QString())
    {
        // The menu may block inside sendEvent below, so the poll that reads and closes it is
        // started beforehand and leaves its findings in this shared record.
        auto seen = std::make_shared<MenuSeen>();
        auto* poll = new QTimer(m_grid);
        QObject::connect(poll, &QTimer::timeout, m_grid, [poll, seen, trigger] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before any key is sent: choosing "Open Image" opens a dialog whose event
            // loop would otherwise let this timer fire again in the middle of the click.
            poll->stop();
            seen->shown = true;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                seen->entries.append({ a->text(), a->isVisible(), a->isEnabled() });
                // A hidden or disabled entry is not chosen, as a user could not choose it either;
                // the menu is then closed with Escape and nothing is triggered.
                if (!trigger.isEmpty() && a->text().startsWith(trigger) && a->isVisible() && a->isEnabled())
                    chosen = a;
            }
            if (chosen)
                menu->setActiveAction(chosen);
            // The key goes through the menu's own handling, so the action fires and the menu
            // closes just as it does for a user.
            QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
        });
        poll->start(20);
        const QPoint at = local(row, column);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_grid->mapToGlobal(at));
        QApplication::sendEvent(m_grid, &event);
        // A menu that never came up leaves the poll to go with the grid.
        QTest::qWait(60);
        // The wait above covers about three ticks of 20 ms, time for a late menu to appear. After
        // it, shown still being false means that the cell offers no menu.
        poll->stop();
        poll->deleteLater();
        return *seen;
    }

    QString writeImage(const QString& name)
    {
        QImage image(64, 48, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        const QString path = m_root->filePath(name);
        // A failed save is reported but does not stop the helper, since a fatal assertion cannot
        // be used in a function that returns a value.
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Opens a file into the cell through its context menu's "Open Image".
    void openInto(int row, int column, const QString& path)
    {
        // The answer is armed before the menu is opened, because choosing the entry blocks in the
        // file dialog until something closes it. An empty path cancels the dialog.
        answerFileDialog(m_grid, path);
        contextMenu(row, column, QStringLiteral("Open Image"));
        QTest::qWait(20);
    }

    // Presses the top strip of the cell's frame, which starts the grid's cell
    // drag; true when the drag ran.
    bool startCellDrag(int row, int column)
    {
        bool ran = false;
        // The script refers to a local variable and is valid only during this call; each call
        // installs its own.
        g_dragScript = [&ran](QDrag*) { ran = true; };
        CustomPrivate::setCellDragRunner(&scriptedDrag);
        QWidget* v = m_grid->renderWidget(row, column);
        m_grid->setCurrentIndex(row, column);
        // An empty cell has no frame to press, so it reports that no drag ran.
        if (!v || !v->parentWidget())
            return false;
        // The press goes to the view's parent, the cell's frame, because the view itself would
        // take a press inside its own area. The release follows so that the frame is not left in a
        // pressed state.
        QTest::mousePress(v->parentWidget(), Qt::LeftButton, {}, QPoint(10, 5));
        QTest::mouseRelease(v->parentWidget(), Qt::LeftButton, {}, QPoint(10, 5));
        return ran;
    }

    static bool s_camerasOpen;
    std::unique_ptr<TempDataRoot> m_root;
    BusRecorder m_bus;
    QStringList m_errorBoxes;
    QVeskMainWindow m_main;
    std::unique_ptr<QWidget> m_holder;
    // Owned by m_holder through Qt's parent link, so the pointer must not be used once m_holder
    // has been reset.
    VeskMultiRenderWidget* m_grid = nullptr;
};

bool MultiViewInteraction::s_camerasOpen = false;

// One row of the table: the name becomes part of the test's name, so it has to be unique and made
// of letters, digits or underscores.
struct Case {
    const char* name;
    void (*run)(MultiViewInteraction& t);
};

// The cases of the table reach the fixture's helpers through this class.
class Cases : public MultiViewInteraction {
public:
    static void foreignPayloads(MultiViewInteraction& base);
    static void openImageNeverIntoCamera(MultiViewInteraction& base);
    static void failedSnapshotLeavesNoOlderFile(MultiViewInteraction& base);
    static void snapshotOfTheLiveFrame(MultiViewInteraction& base);
    static void menuPerCell(MultiViewInteraction& base);
    static void fullScreenEntryText(MultiViewInteraction& base);
    static void dropOntoAnotherCamera(MultiViewInteraction& base);
    static void dropOntoLocalView(MultiViewInteraction& base);
    static void dropMovesTheViewWithItsCrossLine(MultiViewInteraction& base);
    static void exchangeRefusedOutsideCodesTwoAndFour(MultiViewInteraction& base);
    static void localIdentifiers(MultiViewInteraction& base);
    static void cancelledDialog(MultiViewInteraction& base);
    static void unreadableFile(MultiViewInteraction& base);
    static void clearImage(MultiViewInteraction& base);
    static void arrowKeysThroughTheCentralWindow(MultiViewInteraction& base);
    static void escapeByCode(MultiViewInteraction& base);
    static void endOfTreeDragRestoresTheMark(MultiViewInteraction& base);
    static void closingFromTheTitleBar(MultiViewInteraction& base);
};

// C++ allows a member of Cases to reach the fixture's protected helpers only through a Cases
// object, hence the reference t in each case.
#define FIXTURE Cases& t = static_cast<Cases&>(base)

// Short, long and empty data in the camera format are another program's;
// a misread would give camera 0 or the first field, both of which exist.
void Cases::foreignPayloads(MultiViewInteraction& base)
{
    FIXTURE;
    QByteArray eight;
    // Two 32-bit fields make 8 bytes, twice the length of the -5 payload built below. A reader
    // that checks only for a minimum length would take the first field and bind kMono.
    QDataStream(&eight, QIODevice::WriteOnly) << qint32(kMono) << qint32(kColour);
    QByteArray negative;
    QDataStream(&negative, QIODevice::WriteOnly) << qint32(-5);
    // The sizes are 0, 2, 8 and 4 bytes. The last has the right length, so it has to be refused
    // for its value: negative identifiers belong to local views.
    for (const QByteArray& payload : { QByteArray(), QByteArray("\0\0", 2), eight, negative }) {
        t.m_grid->setCurrentIndex(0, 1);
        EXPECT_FALSE(t.drop(rawDrag(payload).get(), 0, 0)) << payload.size();
        EXPECT_EQ(t.m_grid->renderWidgetCount(), 0) << payload.size();
        EXPECT_EQ(COMMONINTERFACE::findRenderWidget(-5), nullptr) << "no local view made for a foreign id";
    }
    // The tree's own data for the same camera is taken.
    EXPECT_TRUE(t.drop(t.treeDrag(kMono).get(), 0, 0));
    EXPECT_EQ(t.boundAt(0, 0), kMono);
}

void Cases::openImageNeverIntoCamera(MultiViewInteraction& base)
{
    FIXTURE;
    t.bind(0, 0, kColour);
    ASSERT_EQ(t.m_grid->selectedCell(), Cell(0, 0, 0, 0));
    // File "Open Image" as a stale enabled entry triggers it.
    answerFileDialog(t.m_grid, t.writeImage(QStringLiteral("still.png")));
    // The armed answer offers a readable image, so if nothing is opened, it is because the grid
    // refused and not because a file was missing. Without a dialog the poll simply ends with the
    // grid.
    emit t.m_main.SigOpenLocal();
    EXPECT_TRUE(view(kColour)->openedFiles.isEmpty());
    EXPECT_EQ(t.m_grid->GetLocalFileNumber(), 0);
    // -2 is the identifier the first opened file of a test gets, so its absence shows that no
    // local view was created, not even for a moment that left it behind.
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(-2), nullptr);
    EXPECT_EQ(t.boundAt(0, 0), kColour);
    EXPECT_EQ(t.m_main.openLocalEnabled.last(), false);
}

void Cases::failedSnapshotLeavesNoOlderFile(MultiViewInteraction& base)
{
    FIXTURE;
    ASSERT_FALSE(view(kUsb)->IsRenderHaveFrameData()) << "the USB camera stays without frames";
    // Codes 2 and 4 are the ones in which a bound cell may be dragged; with another code the drag
    // would be refused before any snapshot was tried.
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_2);
    t.bind(1, 0, kUsb);
    const QString older = VeskMultiRenderWidget::tempImagePath(kUsb);
    QImage stale(7, 7, QImage::Format_RGB888);
    stale.fill(Qt::red);
    // An older picture under the very path the drag would write. With no frame to save, it must be
    // removed, or the drag would show an outdated image.
    ASSERT_TRUE(stale.save(older, "BMP"));
    EXPECT_TRUE(t.startCellDrag(1, 0));
    EXPECT_FALSE(QFile::exists(older));
    EXPECT_EQ(view(kUsb)->rendered, 1);
    EXPECT_TRUE(view(kUsb)->snapshotAtRender.isNull()) << "drawn without the older picture";
}

void Cases::snapshotOfTheLiveFrame(MultiViewInteraction& base)
{
    FIXTURE;
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_4);
    QCameraTask* camera = QTaskManager::Instance()->GetTaskByID(kMono, false, false)->_CameraTak();
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    // Waits up to five seconds for at least three processed frames, so that a live picture exists
    // when the drag takes its snapshot.
    const bool grabbed = QTest::qWaitFor([camera] { return camera->GetProcessedFrameCount() > 2; }, 5000);
    // Grabbing is stopped before the result is asserted, because a failed assertion leaves the
    // function and the camera would keep running into the next test.
    camera->StopGrabbing();
    ASSERT_TRUE(grabbed);
    t.bind(0, 1, kMono);
    EXPECT_TRUE(t.startCellDrag(0, 1));
    const QImage written(VeskInterface::userDataPath() + QStringLiteral("/TempImage/MultiFrameTemp_11.bmp"));
    EXPECT_FALSE(written.isNull());
    qint64 width = 0, height = 0;
    ASSERT_TRUE(camera->GetWidth(width) && camera->GetHeight(height));
    // Comparing with the camera's own width and height shows that the file holds the full frame
    // and not the scaled picture in the cell.
    EXPECT_EQ(written.size(), QSize(int(width), int(height)));
    EXPECT_EQ(view(kMono)->snapshotAtRender.size(), written.size()) << "written before the view is drawn";
    EXPECT_TRUE(view(kMono)->renderedWithParent);
    EXPECT_GE(view(kMono)->repainted, 1);
    // A cell without a camera task is dragged without a file.
    t.openInto(1, 1, t.writeImage(QStringLiteral("local.png")));
    EXPECT_TRUE(t.startCellDrag(1, 1));
    EXPECT_FALSE(QFile::exists(VeskMultiRenderWidget::tempImagePath(-2)));
}

void Cases::menuPerCell(MultiViewInteraction& base)
{
    FIXTURE;
    t.bind(0, 0, kMono); // frames
    t.bind(0, 1, kUsb); // connected, no frame yet
    t.openInto(1, 0, t.writeImage(QStringLiteral("local.png")));
    ASSERT_EQ(t.boundAt(1, 0), -2);
    struct Row {
        int row, column;
        bool shown;
        bool clearShown;
        bool openEnabled;
    };
    // Columns: cell, menu shown, "Clear Image" visible, "Open Image" enabled. In row order the
    // cells hold a camera with frames, nothing, a local file, and a camera without frames; the
    // last one gets a menu but must not take a file.
    const Row rows[] = {
        { 0, 0, false, false, false },
        { 1, 1, true, false, true },
        { 1, 0, true, true, true },
        { 0, 1, true, false, false },
    };
    for (const Row& r : rows) {
        const MenuSeen seen = t.contextMenu(r.row, r.column);
        EXPECT_EQ(seen.shown, r.shown) << r.row << r.column;
        // Checked before the early continue, since a right click selects the cell even when no
        // menu comes up.
        EXPECT_EQ(t.m_grid->selectedCell(), Cell(r.row, r.column, r.row, r.column));
        EXPECT_EQ(t.m_grid->currentIndex(), Cell(r.row, r.column, r.row, r.column));
        if (!seen.shown)
            continue;
        // A hidden entry still counts, so there are three actions whichever of them the user can
        // see.
        ASSERT_EQ(seen.entries.size(), 3);
        EXPECT_EQ(seen.entries.at(0).text, QStringLiteral("Clear Image"));
        EXPECT_EQ(seen.entries.at(0).visible, r.clearShown) << r.row << r.column;
        if (r.clearShown)
            EXPECT_TRUE(seen.entries.at(0).enabled);
        EXPECT_EQ(seen.entries.at(1).text, QStringLiteral("Open Image"));
        EXPECT_EQ(seen.entries.at(1).enabled, r.openEnabled) << r.row << r.column;
        EXPECT_EQ(t.m_main.openLocalEnabled.last(), r.openEnabled) << "the File entry follows";
    }
}

void Cases::fullScreenEntryText(MultiViewInteraction& base)
{
    FIXTURE;
    const QPair<int, const char*> rows[] = {
        { 2, "Full Screen\tF4" },
        { 3, "Full Screen\tF4" },
        { 4, "Exit Full Screen\tEsc" },
        { 5, "Exit Full Screen\tEsc" },
    };
    for (const auto& r : rows) {
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderFullScreenMode(r.first));
        const MenuSeen seen = t.contextMenu(1, 1);
        ASSERT_EQ(seen.entries.size(), 3);
        EXPECT_EQ(seen.entries.at(2).text, QString::fromLatin1(r.second)) << r.first;
    }
    // Chosen, it enters full screen.
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_2);
    // The prefix fits only outside full screen; in codes 4 and 5 the text starts with "Exit" and
    // nothing would be chosen.
    t.contextMenu(1, 1, QStringLiteral("Full Screen"));
    EXPECT_EQ(t.m_main.fullScreenCalls, QList<bool>({ true }));
    EXPECT_EQ(COMMONINTERFACE::renderFullScreenMode(), COMMONINTERFACE::RenderMode_4);
}

void Cases::dropOntoAnotherCamera(MultiViewInteraction& base)
{
    FIXTURE;
    t.bind(0, 0, kMono);
    EXPECT_TRUE(t.drop(t.treeDrag(kColour).get(), 0, 0));
    EXPECT_EQ(t.boundAt(0, 0), kColour);
    EXPECT_FALSE(t.m_grid->IsContainRenderWidget(view(kMono)));
    EXPECT_FALSE(view(kMono)->isVisible());
    EXPECT_NE(QTaskManager::Instance()->GetTaskByID(kMono, false, false)->_CameraTak(), nullptr)
        << "the camera stays open";
    EXPECT_EQ(COMMONINTERFACE::currentCameraID(), kColour);
    EXPECT_EQ(t.m_grid->currentRenderWidget(), view(kColour));
    // The same camera again on its own cell is refused.
    EXPECT_FALSE(t.drop(t.treeDrag(kColour).get(), 0, 0));
    // Beside every cell.
    QDropEvent outside(
        QPoint(-20, -20), Qt::CopyAction, t.treeDrag(kMono).get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.m_grid, &outside);
    EXPECT_FALSE(outside.isAccepted());
}

void Cases::dropOntoLocalView(MultiViewInteraction& base)
{
    FIXTURE;
    t.openInto(1, 1, t.writeImage(QStringLiteral("local.png")));
    ASSERT_EQ(t.boundAt(1, 1), -2);
    ASSERT_EQ(t.m_grid->GetLocalFileNumber(), 1);
    t.m_bus.closedLocal.clear();
    EXPECT_TRUE(t.drop(t.treeDrag(kMono).get(), 1, 1));
    // Exactly one message 13 for the replaced view; a second one would show up as another -2 in
    // the list.
    EXPECT_EQ(t.m_bus.closedLocal, QList<long>({ -2 }));
    EXPECT_EQ(t.m_grid->GetLocalFileNumber(), 0);
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(-2), nullptr);
    EXPECT_EQ(t.boundAt(1, 1), kMono);
}

void Cases::dropMovesTheViewWithItsCrossLine(MultiViewInteraction& base)
{
    FIXTURE;
    t.bind(0, 0, kMono);
    view(kMono)->SetCrossHelpWidgetVisible(true);
    EXPECT_TRUE(t.drop(t.treeDrag(kMono).get(), 1, 1));
    // The old cell has to be empty: a view is shown in one cell at a time, so binding it elsewhere
    // moves it.
    EXPECT_EQ(t.boundAt(0, 0), 0);
    EXPECT_EQ(t.boundAt(1, 1), kMono);
    EXPECT_TRUE(view(kMono)->cross->isVisible());
    EXPECT_EQ(t.m_grid->selectedCell(), Cell(1, 1, 1, 1));
    // A camera that is not connected is not bound; the rest of the drop runs.
    EXPECT_TRUE(t.drop(t.treeDrag(kNotConnected).get(), 0, 1));
    EXPECT_EQ(t.boundAt(0, 1), 0);
    EXPECT_EQ(t.m_grid->currentIndex(), Cell(0, 1, 0, 1));
    // Only the binding is refused. The cell stays empty, yet it becomes the current cell and the
    // dropped camera the current camera.
    EXPECT_EQ(COMMONINTERFACE::currentCameraID(), kNotConnected);
}

void Cases::exchangeRefusedOutsideCodesTwoAndFour(MultiViewInteraction& base)
{
    FIXTURE;
    t.bind(0, 0, kColour);
    for (int code = 0; code <= 5; ++code) {
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderFullScreenMode(code));
        // The view counts its drawings over the whole loop, so each code is judged by the
        // difference: 1 where the drag is allowed, 0 where it is refused.
        const int rendered = view(kColour)->rendered;
        EXPECT_EQ(t.startCellDrag(0, 0), code == 2 || code == 4) << code;
        EXPECT_EQ(view(kColour)->rendered - rendered, code == 2 || code == 4 ? 1 : 0) << code;
    }
}

void Cases::localIdentifiers(MultiViewInteraction& base)
{
    FIXTURE;
    const QString raw = t.m_root->filePath(QStringLiteral("clip_w8_h4_pMono8.raw"));
    QFile file(raw);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three frames of 8 x 4 pixels with one byte each, 96 bytes in all, matching the size and
    // pixel format given in the file name.
    file.write(QByteArray(8 * 4 * 3, '\x40'));
    file.close();
    t.openInto(0, 1, t.writeImage(QStringLiteral("a.png")));
    EXPECT_EQ(t.boundAt(0, 1), -2);
    EXPECT_EQ(t.m_grid->GetLocalFileNumber(), 1);
    EXPECT_EQ(view(-2)->openedFiles.join(QLatin1Char('|')).toStdString(),
        QDir::toNativeSeparators(t.m_root->filePath("a.png")).toStdString());
    t.openInto(0, 1, raw);
    EXPECT_EQ(t.boundAt(0, 1), -2) << "the same cell keeps its view";
    // The second file went into the existing view: two files opened, but still one local view in
    // the count.
    EXPECT_EQ(view(-2)->openedFiles.size(), 2);
    EXPECT_EQ(t.m_grid->GetLocalFileNumber(), 1);
    t.openInto(1, 0, raw);
    EXPECT_EQ(t.boundAt(1, 0), -3);
    // The count follows views, not files. Three files were opened here, two of them in the same
    // cell.
    EXPECT_EQ(t.m_grid->GetLocalFileNumber(), 2);
    EXPECT_EQ(COMMONINTERFACE::currentCameraID(), -3);
    EXPECT_GE(t.m_main.menuUpdates, 3);
    // Lets the raw file's reader finish before TearDown removes the view and the folder that holds
    // the file.
    view(-3)->_LocalTask()->WaitForReader();
}

void Cases::cancelledDialog(MultiViewInteraction& base)
{
    FIXTURE;
    // Created before the dialog is cancelled, so that the line written at that moment is kept.
    LogKeeper log;
    t.openInto(1, 1, QString());
    EXPECT_TRUE(LogKeeper::lines().contains(QStringLiteral("No file selected.\n")));
    EXPECT_EQ(t.m_grid->GetLocalFileNumber(), 0);
    EXPECT_EQ(t.m_grid->renderWidgetCount(), 0);
}

void Cases::unreadableFile(MultiViewInteraction& base)
{
    FIXTURE;
    const QString broken = t.m_root->filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image at all");
    file.close();
    t.openInto(1, 1, broken);
    // The failed view may be removed only after a delay. The wait's result is not used here,
    // because the check on the registry below reports a timeout.
    QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(-2) == nullptr; }, 2000);
    EXPECT_EQ(t.m_errorBoxes.size(), 1);
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(-2), nullptr);
    EXPECT_EQ(t.boundAt(1, 1), 0);
    EXPECT_EQ(t.m_grid->GetLocalFileNumber(), 0);
    // The next file gets the next identifier.
    t.openInto(1, 1, t.writeImage(QStringLiteral("good.png")));
    // The failed file used up -2 although its view is gone: identifiers are not handed out again,
    // while the count starts again from 0.
    EXPECT_EQ(t.boundAt(1, 1), -3);
    EXPECT_EQ(t.m_grid->GetLocalFileNumber(), 1);
}

void Cases::clearImage(MultiViewInteraction& base)
{
    FIXTURE;
    t.openInto(1, 0, t.writeImage(QStringLiteral("local.png")));
    ASSERT_EQ(t.m_grid->GetLocalFileNumber(), 1);
    // Opening the file has already updated the menus, so only an increase over this value can come
    // from clearing.
    const int updates = t.m_main.menuUpdates;
    t.m_bus.closedLocal.clear();
    t.contextMenu(1, 0, QStringLiteral("Clear Image"));
    EXPECT_EQ(t.m_bus.closedLocal, QList<long>({ -2 }));
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(-2), nullptr);
    EXPECT_EQ(t.m_grid->GetLocalFileNumber(), 0);
    EXPECT_EQ(t.boundAt(1, 0), 0);
    EXPECT_GT(t.m_main.menuUpdates, updates);
}

void Cases::arrowKeysThroughTheCentralWindow(MultiViewInteraction& base)
{
    FIXTURE;
    // The central window installs the grid as a filter of its own events.
    t.m_holder->installEventFilter(t.m_grid);
    t.bind(0, 0, kMono);
    t.bind(1, 1, kColour);
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_2);
    t.m_grid->setCurrentIndex(0, 0);
    struct Step {
        Qt::Key key;
        Cell cell;
        long camera;
        int itemType;
    };
    // Expected cell, current camera and item type after each key, starting at (0, 0). Only (0, 0)
    // and (1, 1) hold cameras. Stepping onto an empty cell sends type 3 and leaves the current
    // camera alone: the first step keeps the -1 from SetUp, the last one keeps kColour.
    const Step steps[] = {
        { Qt::Key_Right, Cell(0, 1, 0, 1), -1, 3 },
        { Qt::Key_Down, Cell(1, 1, 1, 1), kColour, 11 },
        { Qt::Key_Right, Cell(0, 0, 0, 0), kMono, 11 }, // wraps
        { Qt::Key_Left, Cell(1, 1, 1, 1), kColour, 11 },
        { Qt::Key_Up, Cell(0, 1, 0, 1), kColour, 3 },
    };
    for (const Step& s : steps) {
        t.m_bus.itemTypes.clear();
        QTest::keyClick(t.m_holder.get(), s.key);
        EXPECT_EQ(t.m_grid->currentIndex(), s.cell) << s.key;
        EXPECT_EQ(COMMONINTERFACE::currentCameraID(), s.camera) << s.key;
        // The list was cleared before the key, so this also proves that one press sends message 1
        // exactly once.
        EXPECT_EQ(t.m_bus.itemTypes, QList<int>({ s.itemType })) << s.key;
    }
}

void Cases::escapeByCode(MultiViewInteraction& base)
{
    FIXTURE;
    t.bind(0, 0, kMono);
    t.bind(1, 0, kColour);
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_2);
    t.m_grid->setCurrentIndex(1, 0);
    t.m_bus.itemTypes.clear();
    // In code 2 there is no full screen to leave, so Escape only announces the current cell again
    // and the main window is not called.
    QTest::keyClick(t.m_grid, Qt::Key_Escape);
    EXPECT_EQ(t.m_bus.itemTypes, QList<int>({ 11 })) << "the current cell announced again";
    EXPECT_EQ(t.m_grid->currentIndex(), Cell(1, 0, 1, 0));
    EXPECT_TRUE(t.m_main.fullScreenCalls.isEmpty());
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_4);
    QTest::keyClick(t.m_grid, Qt::Key_Escape);
    EXPECT_EQ(t.m_main.fullScreenCalls, QList<bool>({ false }));
    EXPECT_EQ(COMMONINTERFACE::renderFullScreenMode(), COMMONINTERFACE::RenderMode_2);
    // Code 5 steps through the views with frames.
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_5);
    // Message 9 carries a pointer to a long; an int here would be read with the wrong size where
    // the two differ.
    long shown = kMono;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, &shown);
    QTest::keyClick(t.m_grid, Qt::Key_Right);
    // Only these two bound views have frames, so Right goes from the mono to the colour view and
    // Left comes back.
    EXPECT_EQ(t.m_grid->currentRenderWidget(), view(kColour));
    QTest::keyClick(t.m_grid, Qt::Key_Left);
    EXPECT_EQ(t.m_grid->currentRenderWidget(), view(kMono));
    // A key event starts out accepted, so finding it ignored afterwards means that the grid left
    // this key to others.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(t.m_grid, &other);
    EXPECT_FALSE(other.isAccepted());
}

void Cases::endOfTreeDragRestoresTheMark(MultiViewInteraction& base)
{
    FIXTURE;
    t.bind(0, 0, kMono);
    const auto data = t.treeDrag(kColour);
    // Enter and move without a drop, as when the user lets go outside the grid; the end of the
    // drag then has to take back the mark it left on the target.
    QDragEnterEvent enter(t.local(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.m_grid, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(t.local(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.m_grid, &move);
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    EXPECT_EQ(t.m_grid->currentIndex(), Cell(1, 1, 1, 1)) << "the target is marked";
    t.m_grid->on_endDrag();
    EXPECT_EQ(t.m_grid->currentIndex(), Cell(0, 0, 0, 0));
}

void Cases::closingFromTheTitleBar(MultiViewInteraction& base)
{
    FIXTURE;
    t.bind(0, 0, kMono);
    view(kMono)->close();
    EXPECT_EQ(t.boundAt(0, 0), 0);
    // Only the cell is given up; the view stays in the registry and could be bound again.
    EXPECT_NE(COMMONINTERFACE::findRenderWidget(kMono), nullptr) << "a camera view only leaves its cell";
    t.openInto(1, 1, t.writeImage(QStringLiteral("local.png")));
    t.m_bus.closedLocal.clear();
    view(-2)->close();
    EXPECT_EQ(t.boundAt(1, 1), 0);
    // The view goes once its own signal has returned.
    EXPECT_TRUE(QTest::qWaitFor([] { return COMMONINTERFACE::findRenderWidget(-2) == nullptr; }, 2000));
    // Checked after the wait, so a second message sent during the delayed removal would be noticed
    // too.
    EXPECT_EQ(t.m_bus.closedLocal, QList<long>({ -2 }));
    EXPECT_EQ(t.m_grid->GetLocalFileNumber(), 0);
}

// Only what is listed here runs: a new case needs its declaration in Cases and a row in this
// table. The order has no meaning, since each row gets a fixture of its own.
const Case kCases[] = {
    { "ForeignPayloadsAreRefused", &Cases::foreignPayloads },
    { "OpenImageNeverIntoACameraView", &Cases::openImageNeverIntoCamera },
    { "FailedSnapshotLeavesNoOlderFile", &Cases::failedSnapshotLeavesNoOlderFile },
    { "SnapshotOfTheLiveFrameBeforeTheDrag", &Cases::snapshotOfTheLiveFrame },
    { "MenuPerCell", &Cases::menuPerCell },
    { "FullScreenEntryByCode", &Cases::fullScreenEntryText },
    { "DropOntoAnotherCameraLeavesItOpenAndUnshown", &Cases::dropOntoAnotherCamera },
    { "DropOntoALocalViewClosesIt", &Cases::dropOntoLocalView },
    { "DropMovesTheViewWithItsCrossLine", &Cases::dropMovesTheViewWithItsCrossLine },
    { "ExchangeRefusedOutsideCodesTwoAndFour", &Cases::exchangeRefusedOutsideCodesTwoAndFour },
    { "LocalIdentifiersAndCount", &Cases::localIdentifiers },
    { "CancelledDialogLogsAndOpensNothing", &Cases::cancelledDialog },
    { "UnreadableFileShowsItsErrorAndKeepsTheCount", &Cases::unreadableFile },
    { "ClearImageClosesTheLocalView", &Cases::clearImage },
    { "ArrowKeysThroughTheCentralWindow", &Cases::arrowKeysThroughTheCentralWindow },
    { "EscapeAndStepsByCode", &Cases::escapeByCode },
    { "EndOfTreeDragRestoresTheMark", &Cases::endOfTreeDragRestoresTheMark },
    { "ClosingFromTheTitleBar", &Cases::closingFromTheTitleBar },
};

// Inherits the fixture's SetUp and TearDown, so every row starts from an empty 2 x 2 grid.
class InteractionTable : public MultiViewInteraction, public ::testing::WithParamInterface<Case> { };

TEST_P(InteractionTable, Runs)
{
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(Cases, InteractionTable, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A view that leaves the grid with it keeps its native surface: the window
// that held the cells can go first, and the registry deletes the view later.
TEST_F(MultiViewInteraction, ViewsReleasedByTheGridKeepTheirNativeSurface)
{
    bind(0, 0, kMono);
    bind(0, 1, kColour);
    // kMono hidden in its frame, kColour shown.
    m_grid->removeRenderWidget(kMono);
    // QPointer turns null when its window is destroyed, which makes a lost surface visible without
    // touching freed memory.
    QList<QPointer<QWindow>> surfaces;
    for (long id : { kMono, kColour }) {
        auto* surface = new QWidget(view(id));
        surface->setAttribute(Qt::WA_NativeWindow);
        // Asking for the identifier forces Qt to create the native window now; until then
        // windowHandle() may be null.
        surface->winId();
        ASSERT_NE(surface->windowHandle(), nullptr);
        surfaces.append(surface->windowHandle());
    }
    // Destroys holder and grid while the views live on. A view still parented to a cell would lose
    // its surface here.
    m_holder.reset();
    for (const QPointer<QWindow>& surface : surfaces)
        EXPECT_FALSE(surface.isNull());
    // The registry deletes the views only now, after their former window has gone, which is the
    // order this test is about.
    COMMONINTERFACE::clearRenderWidget();
}

} // namespace

#include "InteractionTest.moc"
