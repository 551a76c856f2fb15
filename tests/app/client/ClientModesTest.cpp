// Full screen as a user reaches it, in this process under X over the virtual
// cameras: the program's own start-up, a camera opened by a double-click on
// its row and started from its view's toolbar, continuous capture chosen in
// the embedded toolbar's record-mode pop-up, then "Full Screen" from the
// view's context menu. The floating toolbar comes up when the pointer enters
// its band and goes when it leaves, carrying what the embedded one showed;
// "Exit Full Screen" gives the embedded toolbar back with what the floating
// one showed. Pictures of both modes in each skin are written for looking at.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QPreviewWidget.h"
#include "QRenderToolBar.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "VeskRecordModeWidget.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomPushButton.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace ClientProgram;

namespace {

// A writable array, since argv takes char* and a string literal does not convert to that.
char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

// The skins by their menu actions, the program's own skin last.
const struct {
    int action;
    const char* name;
} kSkins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };

// Right-clicks the image of the view and clicks the context-menu entry whose
// text (before its shortcut) is `entry`. The entries' texts go to *entries.
bool chooseFromViewMenu(QRenderWidget* view, const QString& entry, QStringList* entries)
{
    QWidget* surface = view->previewWidget()->displayWidget();
    const QPoint at(surface->width() / 2, surface->height() / 2);
    bool clicked = false;
    // The timer is a child of the view, so it can go with the view while the menu is up. The
    // QPointer then turns null, which ends the wait below and makes the delete harmless.
    QPointer<QTimer> poll = new QTimer(view);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The poll is started before the event is sent, so it also runs when the view's handler stays
    // in the menu's own event loop until the menu closes. Everything is copied but `clicked`; that
    // reference holds because the timer is deleted before the function returns.
    QObject::connect(poll, &QTimer::timeout, view, [=, &clicked] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (clock->elapsed() > 5000) {
            // A menu that never shows the entry fails the test instead of
            // holding it.
            poll->stop();
            if (menu)
                menu->hide();
            return;
        }
        if (!menu)
            return;
        poll->stop();
        for (QAction* action : menu->actions()) {
            if (!action->isVisible())
                continue;
            // Menu texts carry the shortcut after a tab: "Full Screen\tX" is compared as "Full
            // Screen".
            const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
            // Disabled entries are listed too, but the walk ends at the entry it clicks, so those
            // after it are missing from the list.
            entries->append(text);
            const QRect place = menu->actionGeometry(action);
            // A matching entry that is disabled or has no place in the menu is passed over, so the
            // menu is closed below and the result is false.
            if (text != entry || !action->isEnabled() || place.isEmpty())
                continue;
            clicked = true;
            // The click is queued, so that this handler has returned before the entry acts.
            // `clicked` therefore says that the entry was found and its click queued, not that it
            // took effect; callers wait for the mode to change.
            QTimer::singleShot(0, menu, [menu, place] {
                QTest::mouseMove(menu, place.center());
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
            });
            return;
        }
        // No entry matched: the menu is closed, or its event loop could keep sendEvent from
        // returning.
        menu->hide();
    });
    poll->start(50);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, surface->mapToGlobal(at));
    QApplication::sendEvent(surface, &request);
    // Longer than the poll's own limit of 5000 ms, so that the poll gets to close the menu before
    // this wait gives up.
    QTest::qWaitFor([&] { return !poll || !poll->isActive(); }, 6000);
    delete poll.data();
    return clicked;
}

// The pointer at a height in the view, in its middle.
void pointAt(QRenderWidget* view, int y)
{
    QCursor::setPos(view->mapToGlobal(QPoint(view->width() / 2, y)));
}

} // namespace

// The steps run inside the started hook and only fill `seen`; the checks come after run() has
// returned. An ASSERT in the hook would leave just the lambda and skip the quit that ends run().
TEST(ClientModes, FullScreenFromTheContextMenuWithTheFloatingToolbarUnderThePointer)
{
    // The flags start as false and the modes as -1, values the checks below do not accept, so a
    // step that was never reached fails its check.
    struct {
        bool opened = false;
        bool grabbing = false;
        int firstMode = -1;
        bool embeddedShown = false;
        bool captureChosen = false;
        QString captureWhy;
        bool captureOnEmbedded = false;
        QStringList normalEntries;
        bool fullScreenChosen = false;
        int fullMode = -1;
        bool embeddedGone = false;
        bool captureCarried = false;
        bool hiddenBeforePointer = false;
        bool shownInBand = false;
        QSize floatingSize;
        QRect floatingAt;
        QRect viewAt;
        bool hiddenOutOfBand = false;
        QStringList cut;
        bool videoChosenOnFloating = false;
        QString videoWhy;
        QStringList fullEntries;
        bool exitChosen = false;
        int exitMode = -1;
        bool embeddedBack = false;
        bool floatingGone = false;
        bool videoCarriedBack = false;
        int taskRecordMode = -1;
        QStringList pictures;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    // Captures by reference hold because run() returns while this test's locals still live, and
    // the hook is cleared straight after it.
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        QTreeWidget* tree = nullptr;
        long id = -1;
        tree = listedCamera(w, kColour, &id);
        seen.opened = tree && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(id) != nullptr; }, 5000);
        // More than 10 frames, not just the grabbing state: images must really arrive before the
        // view is tested.
        seen.grabbing = seen.opened && clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > 10; }, 5000);
        auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
        // Each way out of the hook has to quit the program, or run() would not return and the test
        // would hang.
        if (!seen.grabbing || !view || !view->embeddedToolBar() || !view->floatToolBar()) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        QRenderToolBar* embedded = view->embeddedToolBar();
        QRenderToolBar* floating = view->floatToolBar();
        // Without a window manager nothing activates the program but us.
        w->activateWindow();
        QTest::qWaitForWindowActive(w);

        seen.firstMode = COMMONINTERFACE::renderFullScreenMode();
        seen.embeddedShown = embedded->isVisible();
        seen.captureChosen = switchRecordMode(embedded, &seen.captureWhy);
        seen.captureOnEmbedded = !embedded->isRecordVideo();
        pointAt(view, view->height() / 2);
        for (const auto& skin : kSkins) {
            w->OnMenuActionTriggered(w->GetAction(skin.action));
            QTest::qWait(500);
            const QString name = folder + QStringLiteral("/mode0_%1.png").arg(QLatin1String(skin.name));
            // Window 0 is the whole screen, so the picture holds whatever lies over the main
            // window too.
            if (QGuiApplication::primaryScreen()->grabWindow(0).save(name))
                seen.pictures << name;
            for (const QString& c : TextFit::overflows(view))
                seen.cut << QStringLiteral("mode 0, %1: %2").arg(QLatin1String(skin.name), c);
        }

        seen.fullScreenChosen = chooseFromViewMenu(view, QStringLiteral("Full Screen"), &seen.normalEntries);
        // The wait's result is dropped on purpose: the mode is read afterwards, so a failed check
        // prints the value it really had.
        QTest::qWaitFor([&] { return COMMONINTERFACE::renderFullScreenMode() == 1; }, 3000);
        seen.fullMode = COMMONINTERFACE::renderFullScreenMode();
        QTest::qWait(300);
        seen.embeddedGone = !embedded->isVisible();
        // Read while the pointer has not yet been in the band: the choice has to be carried over
        // at the switch, not when the toolbar first shows.
        seen.captureCarried = !floating->isRecordVideo();
        w->activateWindow();
        QTest::qWaitForWindowActive(w);

        // The band: from one toolbar height above the toolbar at two thirds
        // down the view to one below it.
        const int toolbarTop = 2 * view->height() / 3;
        // In a view 1080 high the toolbar's top is at 720 and the band runs from 660 to 840. The
        // pointer goes to 520, well above it, then to 740, inside it. The view must be more than
        // 300 high for the first point to lie in it.
        pointAt(view, toolbarTop - 200);
        // Time for a pointer poll to pass; without it the toolbar would count as hidden before
        // anything could have shown it.
        QTest::qWait(300);
        seen.hiddenBeforePointer = !floating->isVisible();
        pointAt(view, toolbarTop + 20);
        seen.shownInBand = QTest::qWaitFor([&] { return floating->isVisible(); }, 3000);
        seen.floatingSize = floating->size();
        // geometry() is compared with the view's global place below, which works because the
        // toolbar is a window of its own and not placed relative to the view.
        seen.floatingAt = floating->geometry();
        seen.viewAt = QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
        for (const auto& skin : kSkins) {
            w->OnMenuActionTriggered(w->GetAction(skin.action));
            QTest::qWait(300);
            // A skin change may take the toolbar away for a moment, so it is awaited again before
            // the picture.
            QTest::qWaitFor([&] { return floating->isVisible(); }, 2000);
            QTest::qWait(200);
            const QString name = folder + QStringLiteral("/mode1_%1.png").arg(QLatin1String(skin.name));
            if (QGuiApplication::primaryScreen()->grabWindow(0).save(name))
                seen.pictures << name;
            // The floating toolbar is searched beside the view, as a separate part. The casts give
            // the list's two pointers one type, which the loop needs.
            for (QWidget* part : { static_cast<QWidget*>(view), static_cast<QWidget*>(floating) }) {
                for (const QString& c : TextFit::overflows(part))
                    seen.cut << QStringLiteral("mode 1, %1: %2").arg(QLatin1String(skin.name), c);
            }
        }
        // One toolbar height of 60 and then 61 more: with the top at 720 this is 841, one pixel
        // past the band's lower end.
        pointAt(view, toolbarTop + 60 + 61);
        seen.hiddenOutOfBand = QTest::qWaitFor([&] { return !floating->isVisible(); }, 3000);

        // Back to video recording on the floating toolbar.
        pointAt(view, toolbarTop + 20);
        // If the toolbar does not come back, videoChosenOnFloating stays false and videoWhy empty.
        if (QTest::qWaitFor([&] { return floating->isVisible(); }, 3000))
            seen.videoChosenOnFloating
                = switchRecordMode(floating, &seen.videoWhy) && floating->isRecordVideo();

        seen.exitChosen = chooseFromViewMenu(view, QStringLiteral("Exit Full Screen"), &seen.fullEntries);
        QTest::qWaitFor([&] { return COMMONINTERFACE::renderFullScreenMode() == 0; }, 3000);
        seen.exitMode = COMMONINTERFACE::renderFullScreenMode();
        seen.embeddedBack = QTest::qWaitFor([&] { return embedded->isVisible(); }, 3000);
        seen.floatingGone = QTest::qWaitFor([&] { return !floating->isVisible(); }, 3000);
        seen.videoCarriedBack = embedded->isRecordVideo();
        // Without a task the value stays -1 and its check fails.
        if (QCameraTask* task = cameraTask(id))
            seen.taskRecordMode = task->GetRecordMode();
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    // The hook refers to locals of this test, so it must not outlive them; the language is global
    // as well and is set back for whatever runs next.
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    // Nothing after these two means much without an open, grabbing camera, so they end the test;
    // the later checks are independent and all get reported.
    ASSERT_TRUE(seen.opened) << "VKGC0002 opened by a double-click";
    ASSERT_TRUE(seen.grabbing) << "started from the view's toolbar";
    EXPECT_EQ(seen.firstMode, 0);
    EXPECT_TRUE(seen.embeddedShown);
    EXPECT_TRUE(seen.captureChosen) << "the record-mode pop-up of the embedded toolbar: "
                                    << seen.captureWhy.toStdString();
    EXPECT_TRUE(seen.captureOnEmbedded);

    EXPECT_TRUE(seen.normalEntries.contains(QStringLiteral("Full Screen")))
        << seen.normalEntries.join(", ").toStdString();
    EXPECT_TRUE(seen.fullScreenChosen);
    EXPECT_EQ(seen.fullMode, 1);
    EXPECT_TRUE(seen.embeddedGone);
    EXPECT_TRUE(seen.captureCarried) << "continuous capture shows on the floating toolbar";
    EXPECT_TRUE(seen.hiddenBeforePointer);
    EXPECT_TRUE(seen.shownInBand) << "at the multi-view's next pointer poll";
    EXPECT_EQ(seen.floatingSize, QSize(600, 60));
    // Centred across the view with its top two thirds down: for a view of 1920 by 1080 at the
    // screen's origin that is (660, 720).
    EXPECT_EQ(seen.floatingAt.topLeft(),
        seen.viewAt.topLeft() + QPoint((seen.viewAt.width() - 600) / 2, 2 * seen.viewAt.height() / 3));
    EXPECT_TRUE(seen.hiddenOutOfBand);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join("\n").toStdString();
    EXPECT_TRUE(seen.videoChosenOnFloating) << seen.videoWhy.toStdString();

    EXPECT_TRUE(seen.fullEntries.contains(QStringLiteral("Exit Full Screen")))
        << seen.fullEntries.join(", ").toStdString();
    EXPECT_TRUE(seen.exitChosen);
    EXPECT_EQ(seen.exitMode, 0);
    EXPECT_TRUE(seen.embeddedBack);
    EXPECT_TRUE(seen.floatingGone);
    EXPECT_TRUE(seen.videoCarriedBack) << "the floating toolbar's choice carried back";
    // The task itself must hold the choice made on the floating toolbar, not just the two
    // toolbars.
    EXPECT_EQ(seen.taskRecordMode, 0);
    // Three skins in each of the two modes; a picture that could not be saved is not in the list.
    EXPECT_EQ(seen.pictures.size(), 6);
    EXPECT_TRUE(exitAsked);
}

// Google Test's options are taken here; the program's start-up gets an argv of its own with just
// the name, so they do not reach it.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
