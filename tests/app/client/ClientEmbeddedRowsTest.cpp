// The embedded-information and event boxes of the "Advanced Features" page as
// a user meets them, in this process under X over the virtual cameras (a
// configuration in which the colour camera sends an event only while that
// event's own notification is on): the program's own start-up; the colour
// camera opened by a double-click in the device list; its event monitor
// opened from the list's "Event Monitor" entry; "Advanced Features" chosen
// in the Features dock's navigator; an event's box ticked makes the camera
// send that event, which the monitor lists, and unticked it sends it no
// more; "Chunk Mode Active" ticked makes the frames grabbed from the view's
// toolbar carry chunk data through the program's pipeline. Pictures of both
// groups in each skin.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "IVeskFeaturePanel.h"
#include "QCameraTask.h"
#include "QVeskMainWindow.h"
#include "TempDataRoot.h"
#include "TextFit.h"
#include "VeskStartup.h"

#include <MyVeskCustomScrollArea.h>
#include <VeskEventLogModel.h>
#include <VeskEventLogTableView.h>
#include <VeskEventLogWidget.h>
#include <VeskFeatureTreeView.h>
#include <VeskImgProcessingFeature.h>

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using namespace ClientProgram;

namespace {

// A writable array, since argv below takes plain char pointers.
char g_programName[] = "Tarvo";
// One serial used in three places: the camera's row in the device list, its section in the
// configuration and the calls that fire its events. They have to agree for the test to watch the
// right camera.
const QString kColour = QStringLiteral("VKGC0002");
// Sent with the name "ExposureEnd" in both calls that fire the event, so the state of the box is
// what differs between them.
constexpr unsigned short kExposureEnd = 0x9003;

// The shipped set of virtual cameras with the colour camera's events
// following their own notifications; the files it names stay where they are.
QString writeConfig(const TempDataRoot& root)
{
    // Found through /proc because this runs before the program has made its application object.
    // For an executable at /b/bin/test the folder is /b/bin/vesksim, with symbolic links resolved.
    const QString sim
        = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/vesksim");
    QFile shipped(sim + QStringLiteral("/default.ini"));
    if (!shipped.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(shipped.readAll());
    // The changed copy lies in the temporary root, away from the models, so relative paths are
    // made absolute: "XML=models/a.xml" becomes "XML=/b/bin/vesksim/models/a.xml".
    text.replace(QStringLiteral("XML=models/"), QStringLiteral("XML=%1/models/").arg(sim));
    text.replace(
        QStringLiteral("Dictionary=dictionaries/"), QStringLiteral("Dictionary=%1/dictionaries/").arg(sim));
    // An absent section gives an empty result, which stops the test before the program starts.
    // Otherwise the replacement would do nothing and the event checks would fail later for no
    // visible reason.
    const QString section = QStringLiteral("[Device.%1]\n").arg(kColour);
    if (!text.contains(section))
        return QString();
    // Placed directly under the header, so the key belongs to this camera's section whatever
    // follows it.
    text.replace(section, section + QStringLiteral("EventNotificationPerEvent=1\n"));
    const QString path = root.filePath(QStringLiteral("events.ini"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(text.toUtf8());
    // `out` closes as the function returns, which writes out its buffer before the program reads
    // the file.
    return path;
}

// The shown, usable box of a half of the page, found by the text it shows.
CustomCheckBox* halfBox(QWidget* page, const QString& text, int timeoutMs = 5000)
{
    // Waits because the page may still be building or changing after a click in the navigator.
    // Each round searches afresh, so a box that has since been hidden is not kept. The result is
    // null after the timeout, and callers take that as a failed step.
    CustomCheckBox* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            found = nullptr;
            for (CustomCheckBox* box : page->findChildren<CustomCheckBox*>()) {
                if (box->text() == text && box->isVisible() && box->isEnabled())
                    found = box;
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// A click on a box as a user makes it, on the box itself.
void tick(CustomCheckBox* box)
{
    box->window()->activateWindow();
    // The middle of a wide box can lie beyond its mark and text, so the point stays 8 pixels from
    // the left edge; for a box 20 high it is (8, 10).
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

// Right-clicks the camera's row and takes the entry with that text from the
// context menu that comes up.
bool chooseFromContextMenu(QTreeWidget* tree, const QString& serial, const QString& entry)
{
    // A poll is started first, then the right-click is sent. If the menu runs its own event loop
    // inside that call, the poll still fires there and either clicks the entry or hides the menu,
    // so the call can return.
    QTreeWidgetItem* row = rowOf(tree, serial);
    if (!row)
        return false;
    // visualItemRect() gives viewport coordinates, so a row scrolled out of sight has to be
    // brought in before its centre is taken.
    tree->scrollToItem(row);
    const QPoint at = tree->visualItemRect(row).center();
    // Shared because the timer's lambda captures by value: a plain bool would be set in the
    // lambda's copy and the result here would stay false.
    auto clicked = std::make_shared<bool>(false);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The timer is a child of the tree and goes with it; the guarded pointer turns null then, and
    // the wait below ends on that too.
    QPointer<QTimer> poll = new QTimer(tree);
    QObject::connect(poll, &QTimer::timeout, tree, [=] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Shorter than the 6 s wait further down, so a menu without a result is hidden here before
        // the caller stops waiting.
        if (clock->elapsed() > 5000) {
            poll->stop();
            if (menu)
                menu->hide();
            return;
        }
        if (!menu)
            return;
        // Stopped before the entry is looked for, so a later tick cannot choose a second time.
        poll->stop();
        for (QAction* action : menu->actions()) {
            const QRect place = menu->actionGeometry(action);
            // An entry that is not shown has an empty rectangle and could not be clicked; one that
            // is disabled would ignore the click.
            if (action->text() != entry || place.isEmpty() || !action->isEnabled())
                continue;
            *clicked = true;
            // Put off until this timer handler has returned, as the click may open a window or run
            // a loop of its own. With the menu as context, the click is dropped if the menu is
            // gone by then.
            QTimer::singleShot(0, menu, [menu, place] {
                QTest::mouseMove(menu, place.center());
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
            });
            return;
        }
        // No usable entry was found: the menu has to close, or its loop would keep the right-click
        // from returning.
        menu->hide();
    });
    poll->start(50);
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // A mouse press that QTest sends to a widget does not bring a context-menu event with it as a
    // real one does, so the event is sent separately, with the same point in local and screen
    // coordinates.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &request);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    (void)QTest::qWaitFor([&] { return !poll || !poll->isActive(); }, 6000);
    // Deleting null does nothing, which covers a timer that went with the tree.
    delete poll.data();
    // True says that the entry was found and its click was set up; whether a window came of it is
    // for the caller to check.
    return *clicked;
}

// Counts the rows whose second column begins with the name, so text after the name does not
// matter. Each comparison adds 0 or 1.
int listedEvents(VeskEventLogWidget* monitor, const QString& name)
{
    VeskEventLogModel* model = monitor->tableView()->logModel();
    int count = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        count += model->data(model->index(row, 1)).toString().startsWith(name);
    return count;
}

} // namespace

// The started hook walks through the program and fills `seen`; the checks follow once run() has
// returned. A stage runs when the flags of the stages it needs are set. The event and chunk stages
// both need the page but not each other, so one can fail and the other still report.
TEST(ClientEmbeddedRows, EventBoxesDriveTheMonitorAndChunkModeReachesTheFrames)
{
    // The starting values are unlike the expected ones. The selector at 0 and the register at -1
    // differ from each other too, so two values that were never read cannot pass as equal.
    struct {
        bool listed = false, opened = false, monitorShown = false, logging = false;
        bool pageChosen = false, pageShown = false;
        bool eventBox = false, eventOn = false;
        int sentWhileOn = -1, listedWhileOn = 0;
        bool eventOff = false;
        int sentWhileOff = 0, listedAfterOff = -1;
        bool chunkBox = false, chunkOn = false, started = false, framesCame = false;
        bool chunkInFrames = false;
        long selector = 0;
        qint64 chunkRegister = -1;
        QStringList overflows, narrowOverflows;
        int pictures = 0;
        bool stopped = false;
    } seen;
    bool exitAsked = false;
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);

    TempDataRoot root;
    placeVirtualProducer(root);
    const QString config = writeConfig(root);
    ASSERT_FALSE(config.isEmpty());
    // Set before run(), so that it is in place when the program starts, and removed after it so
    // that it does not outlast this test.
    qputenv("VESK_SIM_CONFIG", config.toLocal8Bit());
    // Menu entries, navigator rows and boxes are found below by their English texts, so the
    // language is fixed before the program builds them.
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        seen.listed = tree != nullptr;
        // The double-click is skipped for a camera that is not listed. Opening counts as done when
        // the camera is connected and also has its view, since the grab button used later is
        // pressed in that view.
        seen.opened = seen.listed && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id) && COMMONINTERFACE::findRenderWidget(id); }, 10000);
        IVeskFeaturePanel* panelService = COMMONINTERFACE::featurePanel();
        QWidget* panel = panelService ? panelService->instance(nullptr) : nullptr;
        // The way out still has to quit the program; a bare return would leave run() going.
        if (!seen.opened || !panel) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        // Lives until the hook returns, so it is also there while the program is asked to quit.
        ModalWatcher boxes(w, QStringLiteral("OK"));

        // The camera's event monitor, logging.
        VeskEventLogWidget* monitor = nullptr;
        if (chooseFromContextMenu(tree, kColour, QStringLiteral("Event Monitor"))) {
            seen.monitorShown = QTest::qWaitFor(
                [&] {
                    // Fetched again in each round, as the monitor may come up some time after the
                    // menu click. The pointer can be set although the window never became visible,
                    // which is why the closing step tests the pointer.
                    monitor = VeskEventLogWidget::instance(id, nullptr);
                    return monitor && monitor->isVisible();
                },
                5000);
        }
        if (seen.monitorShown) {
            if (auto* log = monitor->findChild<CustomCheckBox*>(QStringLiteral("MsgChannelBox"))) {
                // A click toggles, so a box that is already on is left alone; ticking it would
                // stop the logging.
                if (!log->isChecked())
                    tick(log);
                seen.logging = log->isChecked();
            }
        }

        auto* page = panel->findChild<VeskImgProcessingFeature*>();
        seen.pageChosen = page
            && QTest::qWaitFor(
                [&] { return clickNavigatorRow(w, QStringLiteral("Advanced Features")); }, 5000);
        seen.pageShown = seen.pageChosen && QTest::qWaitFor([&] { return page->isVisible(); }, 3000);

        // An event's box: on, the camera sends it and the monitor lists it.
        const bool events
            = seen.pageShown && clickNavigatorRow(w, QStringLiteral("Event Control Information"));
        CustomCheckBox* exposureEnd = events ? halfBox(page, QStringLiteral("ExposureEnd")) : nullptr;
        // The box has to start unticked, because the first click below is meant to turn the event
        // on.
        seen.eventBox = exposureEnd && !exposureEnd->isChecked();
        if (seen.eventBox && seen.logging) {
            tick(exposureEnd);
            seen.eventOn = QTest::qWaitFor([&] { return exposureEnd->isChecked(); }, 3000);
            // The result is part of the check: VESK_OK is expected while the notification is on,
            // and VESK_ST_PRECONDITION from the same call once the box is unticked.
            seen.sentWhileOn
                = VeskSim_FireEvent(kColour.toLatin1().constData(), "ExposureEnd", kExposureEnd, 0);
            VeskSim_FlushEvents();
            (void)QTest::qWaitFor(
                [&] { return listedEvents(monitor, QStringLiteral("ExposureEnd")) >= 1; }, 5000);
            // The wait is content with one or more rows, but the check wants exactly one, so an
            // event listed twice is caught.
            seen.listedWhileOn = listedEvents(monitor, QStringLiteral("ExposureEnd"));

            tick(exposureEnd);
            seen.eventOff = QTest::qWaitFor([&] { return !exposureEnd->isChecked(); }, 3000);
            seen.sentWhileOff
                = VeskSim_FireEvent(kColour.toLatin1().constData(), "ExposureEnd", kExposureEnd, 0);
            VeskSim_FlushEvents();
            // A row that should not appear cannot be waited for, so a fixed time is given in which
            // a wrong one could arrive.
            QTest::qWait(500);
            // The first row stays in the list, so the expected count is still 1 and not 0.
            seen.listedAfterOff = listedEvents(monitor, QStringLiteral("ExposureEnd"));
        }

        // Chunk mode through its box, then frames from the view's toolbar.
        const bool embedded = seen.pageShown && clickNavigatorRow(w, QStringLiteral("Embedded Information"));
        CustomCheckBox* chunk = embedded ? halfBox(page, QStringLiteral("Chunk Mode Active")) : nullptr;
        seen.chunkBox = chunk && !chunk->isChecked();
        if (seen.chunkBox) {
            tick(chunk);
            bool on = false;
            // Asks the camera for its own value and not the box for its tick: a box that changed
            // without reaching the camera fails here. A failed read counts as "not yet" and is
            // tried again.
            seen.chunkOn = QTest::qWaitFor(
                [&] {
                    return cameraTask(id)->GetBooleanNodePropertyValue(QStringLiteral("ChunkModeActive"), &on)
                        && on;
                },
                3000);
        }
        if (seen.chunkOn) {
            seen.started
                = clickViewButton(id, "VeskGrabbing") && QTest::qWaitFor([&] { return grabbing(id); }, 10000);
            const unsigned before = framesOf(id);
            // At least three new frames: with 5 counted before, the wait ends at 8.
            seen.framesCame
                = seen.started && QTest::qWaitFor([&] { return framesOf(id) > before + 2; }, 10000);
            _EMBEDDED_IMAGE_INFO_ info {};
            cameraTask(id)->GetEmbeddedImageInfo(seen.selector, info);
            _VESKCC_INTVALUE_EX_T reg {};
            // If the read fails, the register stays at -1 and the comparison with the selector
            // fails.
            if (cameraTask(id)->GetIntegerNodePropertyValue(QStringLiteral("ChunkEnable_Reg"), &reg))
                seen.chunkRegister = reg.nCurValue;
            // Read while the grabbing goes on, before the button is pressed again to stop it.
            seen.chunkInFrames = cameraTask(id)->IsEnableChunk();
            // A second press soon after the first would be a double click.
            QTest::qWait(QApplication::doubleClickInterval() + 100);
            seen.stopped
                = clickViewButton(id, "VeskGrabbing") && QTest::qWaitFor([&] { return !grabbing(id); }, 5000);
        }

        // Pictures of both groups in each skin.
        if (seen.pageShown) {
            // The number picks the skin's menu action and the name goes into the picture's file
            // name. The default skin comes last on purpose of order: the wide pictures taken
            // afterwards carry "Default" in their names and rely on it being in force.
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(400);
                for (const char* group : { "Embedded Information", "Event Control Information" }) {
                    if (!clickNavigatorRow(w, QLatin1String(group)))
                        continue;
                    QTest::qWait(300);
                    // The two groups share one scroll area, so it is put back to the top for
                    // pictures that begin at the same place.
                    page->scrollArea()->verticalScrollBar()->setValue(0);
                    QTest::qWait(100);
                    const QString file = QStringLiteral("%1/%2_%3.png")
                                             .arg(folder,
                                                 QLatin1String(group).startsWith(QLatin1String("Event"))
                                                     ? QStringLiteral("events")
                                                     : QStringLiteral("embedded"),
                                                 QLatin1String(skin.name));
                    // A saved picture adds 1: three skins with two groups make 6, and the two wide
                    // ones below bring the total to the expected 8.
                    seen.pictures += panel->grab().save(file);
                    // At the dock's first width some texts are cut (told on
                    // the test's output); a wider dock shows them whole.
                    for (const QString& o : TextFit::overflows(panel))
                        seen.narrowOverflows << QStringLiteral("%1 %2: %3")
                                                    .arg(QLatin1String(skin.name), QLatin1String(group), o);
                }
            }
            QDockWidget* dock = nullptr;
            // Climbs from the panel through its parents until a dock is met, or ends with null at
            // the top window, in which case the wide pictures are left out and the count falls
            // short.
            for (QWidget* p = panel; p && !dock; p = p->parentWidget())
                dock = qobject_cast<QDockWidget*>(p);
            auto* frame = dock ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr;
            if (frame) {
                // Docks are resized through the main window that holds them. At 760 pixels the
                // texts are expected to fit, so what overflows here fails the test, unlike the
                // list gathered at the first width.
                frame->resizeDocks({ dock }, { 760 }, Qt::Horizontal);
                QTest::qWait(400);
                for (const char* group : { "Embedded Information", "Event Control Information" }) {
                    if (!clickNavigatorRow(w, QLatin1String(group)))
                        continue;
                    QTest::qWait(300);
                    const bool events = QLatin1String(group).startsWith(QLatin1String("Event"));
                    seen.pictures += panel->grab().save(
                        QStringLiteral("%1/%2_wide_Default.png")
                            .arg(folder, events ? QStringLiteral("events") : QStringLiteral("embedded")));
                    for (const QString& o : TextFit::overflows(panel))
                        seen.overflows << QStringLiteral("wide %1: %2").arg(QLatin1String(group), o);
                }
            }
        }
        // Done before quitting, so the monitor's window is not left open while the main window
        // closes.
        if (monitor)
            monitor->close();
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    // The hook refers to locals of this test, so it is emptied before they go.
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    qunsetenv("VESK_SIM_CONFIG");

    // The first two checks stop the test, because without an open camera the remaining ones would
    // merely repeat the same failure.
    ASSERT_TRUE(seen.listed);
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.monitorShown);
    EXPECT_TRUE(seen.logging);
    EXPECT_TRUE(seen.pageChosen);
    EXPECT_TRUE(seen.pageShown);
    EXPECT_TRUE(seen.eventBox);
    EXPECT_TRUE(seen.eventOn);
    EXPECT_EQ(seen.sentWhileOn, VESK_OK);
    EXPECT_EQ(seen.listedWhileOn, 1);
    EXPECT_TRUE(seen.eventOff);
    EXPECT_EQ(seen.sentWhileOff, VESK_ST_PRECONDITION);
    EXPECT_EQ(seen.listedAfterOff, 1);
    EXPECT_TRUE(seen.chunkBox);
    EXPECT_TRUE(seen.chunkOn);
    EXPECT_TRUE(seen.started);
    EXPECT_TRUE(seen.framesCame);
    EXPECT_TRUE(seen.chunkInFrames) << "the frames were grabbed without chunk data";
    // The information block's selector has to hold the same value as the camera's chunk register,
    // both read during the same grab.
    EXPECT_EQ(seen.selector, long(seen.chunkRegister))
        << "the embedded information does not follow the chunks";
    EXPECT_TRUE(seen.stopped);
    EXPECT_EQ(seen.pictures, 8);
    // Printed for the reader and not checked, since cut texts are accepted at this width.
    if (!seen.narrowOverflows.isEmpty())
        std::cout << "Cut at the dock's first width:\n"
                  << seen.narrowOverflows.join(QLatin1Char('\n')).toStdString() << '\n';
    EXPECT_TRUE(seen.overflows.isEmpty()) << seen.overflows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The result is nonzero if a check failed, so a caller can tell from the exit code alone.
    return RUN_ALL_TESTS();
}
