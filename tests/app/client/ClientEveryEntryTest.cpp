// Every entry of the program as a user reaches it, in this process under X
// over the virtual cameras: VKGC0002 and VKGM0001 opened from the device list
// and grabbing in a four-window division, a picture file opened into a third
// cell, then one table of entries (menus of the title bar, the main toolbar,
// the views' toolbars, the grid's and the view's context menus, the hot keys
// sent through the X server), each row saying where it is reached, the state
// it needs and what it must show or change, checked on the program's widgets
// and files.
#include "COMMONINTERFACE.h"
#include "ClientKeyboard.h"
#include "ClientProgram.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QForceIPWidget.h"
#include "QLocalCfg.h"
#include "QMulitcastSettingDlg.h"
#include "QOptionsWidget.h"
#include "QPingThread.h"
#include "QRenderToolBar.h"
#include "QRenderWidget.h"
#include "QTaskManager.h"
#include "QVeskMainWindow.h"
#include "VeskActionCommandWidget.h"
#include "VeskFeatureTree.h"
#include "VeskFirmwareUpdateWidget.h"
#include "VeskGVCPSetDlg.h"
#include "VeskGVSPSetDlg.h"
#include "VeskMainFeatureWidget.h"
#include "VeskMultiFrameSelectWidget.h"
#include "VeskMultiRenderWidget.h"
#include "VeskStartup.h"

#include "LogKeeper.h"
#include "SimCamera.h"
#include "TempDataRoot.h"

#include <CTreeFloatItemValue.h>
#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <VeskPropertyTreeItem.h>
#include <basekit/VeskFunction.h>
#include <basekit/VeskStringUtil.h>
#include <scoutlist/VeskDeviceTree.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomFolderSelectWidget.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

using namespace ClientProgram;

namespace {

// Kept as a writable array because argv is an array of char pointers, to which a string literal
// does not convert in C++. The walk test and runProgram both hand this same buffer to the program
// as its name.
char g_programName[] = "Tarvo";
// The serial numbers are the keys of the whole walk: listedCamera and rowOf find a camera's row by
// them, and the project rows search the saved files for the same characters. The camera IDs are
// looked up from them at run time and are not fixed here.
const QString kColour = QStringLiteral("VKGC0002");
const QString kMono = QStringLiteral("VKGM0001");
const QString kThermal = QStringLiteral("VKTH0005");

// X key symbols of the default hot keys.
constexpr xcb_keysym_t kF1 = 0xffbe;
constexpr xcb_keysym_t kF2 = 0xffbf;
constexpr xcb_keysym_t kF3 = 0xffc0;
constexpr xcb_keysym_t kF4 = 0xffc1;

// What the rows share: the program's window and the two cameras.
struct Walk {
    // The window, the grid and the keyboard are borrowed, and nothing here deletes them. A Walk
    // can be filled in part: the quitting test leaves keys null, so hotKey and the rows that use
    // the keyboard cannot be run with that one.
    QVeskMainWindow* w = nullptr;
    VeskMultiRenderWidget* grid = nullptr;
    Keyboard* keys = nullptr;
    // Camera IDs, -1 until the device list has given one. They share a number range with the
    // grid's cells, where -1 stands for an empty cell and -2 or lower for a picture file, so a
    // test for a picture has to compare with -2 and not with zero.
    long colour = -1;
    long mono = -1;
    long thermal = -1;
    // The tree that lists the colour camera. Only the tree is kept: the rows ask rowOf for the
    // item again before they use it, so no item pointer is carried from one row to the next.
    QTreeWidget* colourTree = nullptr;
    // The save folder written into the settings before the start, with the project files, the
    // exports, the producer copy and the recordings below it as well. The picture file lies
    // outside it, so it does not enter the counts that picturesIn takes here.
    QString shots;
    QString picture;
    // The project files the File rows save, and the mono camera's exposure
    // when the first was saved.
    QString project, projectCopy;
    // Negative means not read. exposureOf also answers -1 when the camera cannot be asked, so the
    // row that opens the first project again refuses any negative value instead of comparing
    // against it.
    float savedExposure = -1.0f;
    // The colour camera's features exported by the feature panel, and its
    // exposure then.
    QString features;
    // Set by the Export row just before it exports and read by the Import row, which stops with
    // "nothing exported" while this is negative or the file name is empty. The two rows therefore
    // have to stay in this order.
    float exportedExposure = -1.0f;
};

// A row of the table: where the entry is reached, the state it needs, what
// it must show or change; run does it and answers what went wrong (empty
// when it did what it must).
struct Entry {
    // The three texts only label the row in the printed result; the loop does not check the state
    // before running it. Just the pointers are stored, so they must outlive the table, which
    // string literals do.
    const char* where;
    const char* state;
    const char* expect;
    // Gets the shared Walk by reference and may write to it: the thermal camera's ID, the project
    // paths and the exported file all reach later rows this way. A row that fails early can
    // therefore make the rows that build on it fail too.
    std::function<QString(Walk&)> run;
};

// Every shown widget of the program that inherits the class, top-level
// windows and their children alike.
QList<QWidget*> shownOf(const char* className)
{
    // A dialog with a parent can appear twice, once as a top-level window and once among the
    // children of its owner. The result is good for asking whether something is shown or for
    // taking the first one, but its size is not a count of windows.
    QList<QWidget*> out;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Skipping a hidden window also skips its children, yet a shown dialog that belongs to a
        // hidden owner is still found, since it is a top-level widget itself and gets its own turn
        // in this loop.
        if (!top->isVisible())
            continue;
        // The class is matched by its meta-object name, so classes derived from it match as well,
        // and the caller needs no header for it. The name must be spelled exactly as the class
        // declares it; a wrong one simply finds nothing.
        if (top->inherits(className))
            out << top;
        for (QWidget* child : top->findChildren<QWidget*>()) {
            if (child->isVisible() && child->inherits(className))
                out << child;
        }
    }
    return out;
}

// Polls every 50 ms for a shown window of the class; when it comes up, look
// sees it and it is closed (window close, which also ends a modal loop).
// *seen turns true. The poll stops after 8 s.
void whenShown(const char* className, std::function<void(QWidget*)> look, bool* seen)
{
    // The clock is shared because the poll goes on after this function has returned. The lambda
    // copies the class name pointer, look and the seen pointer, so what those pointers refer to
    // has to live as long as the poll does.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [=] {
        // Each tick searches anew, so a window that is created only after the poll began is found
        // too. While nothing is shown the tick does no more than look at the clock, and after 8 s
        // the poll removes itself with the flag still false.
        const QList<QWidget*> shown = shownOf(className);
        if (shown.isEmpty()) {
            if (clock->elapsed() > 8000) {
                poll->stop();
                poll->deleteLater();
            }
            return;
        }
        // Stopped before look runs: look and the click below may spin an event loop of their own,
        // and a timer still running would come back in here and handle the same window twice.
        // deleteLater is used because this code runs inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        *seen = true;
        // The class asked for may be a widget inside a window. look gets the widget that matched,
        // while the closing below works on the top-level window that holds it.
        QWidget* window = shown.first()->window();
        if (look)
            look(shown.first());
        // Closed as the user closes it: its Cancel or Close button, else its
        // window's close.
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            // Qt marks a button's shortcut letter with an ampersand, so "&Close" has to become
            // "Close" before it is compared. text() gives a copy, and the button keeps its own
            // text.
            const QString text = b->text().remove(QLatin1Char('&'));
            if (b->isVisible() && (text == QLatin1String("Cancel") || text == QLatin1String("Close"))) {
                // Leaves at once after the click, because the click can end the dialog and delete
                // its buttons, and the rest of the list would then point to widgets that are gone.
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        window->close();
    });
    poll->start(50);
}

// Runs the trigger with a watch for the class, and waits until the watch saw
// it or gave up; false when it never came up.
bool opens(
    const char* className, const std::function<void()>& trigger, std::function<void(QWidget*)> look = {})
{
    // The watch must run before the trigger. A trigger that opens a modal dialog does not come
    // back until that dialog is closed, and it is the poll, ticking inside the dialog's loop, that
    // closes it.
    bool seen = false;
    whenShown(className, std::move(look), &seen);
    trigger();
    // For windows that are not modal the trigger returns straight away, and the poll gets its
    // ticks in this wait. After a modal one the flag is already true and the wait ends at once.
    return QTest::qWaitFor([&] { return seen; }, 8000);
}

// Finds the entry wherever it hangs below the window, whether or not it is visible or enabled.
// Rows use it to read those states without opening the menu; null means that no action has that
// object name.
QAction* menuAction(QWidget* w, const char* name)
{
    return w->findChild<QAction*>(QLatin1String(name));
}

// Opens the title-bar menu and walks the submenus by their entries' object
// names, clicking the last one. False when a menu did not come up or the
// entry was not there and enabled.
bool chooseNestedOnce(QWidget* window, const QString& menuName, const QStringList& path)
{
    // The title bar's button may carry the name itself or only its menu may, so both are compared.
    // Buttons without a menu are passed over, and if several match, the last one is taken.
    QPushButton* button = nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->menu() && (b->objectName() == menuName || b->menu()->objectName() == menuName))
            button = b;
    }
    if (!button)
        return false;
    bool chosen = false;
    // The position in the path lies behind a shared pointer because the lambda is not mutable: it
    // can change what the pointer refers to, but not a copy of the number held in the lambda
    // itself.
    auto step = std::make_shared<int>(0);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // A guarded pointer, since the timer is a child of the window and would go with it. The delete
    // at the end then acts on null instead of on a timer already destroyed.
    QPointer<QTimer> poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [&chosen, poll, step, clock, path] {
        // The active popup is the one opened last, so each step looks in the right menu by itself.
        // For ViewDisplayMenu and SixtyFpsAction, the first tick finds the submenu's entry in the
        // View menu and opens it; a later tick sees the submenu as the active popup and clicks the
        // entry there.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The time limit covers the whole path and not one step. Reaching it leaves chosen false
        // and closes the menu that is on top, so that an entry which does not exist cannot keep
        // the walk waiting.
        if (clock->elapsed() > 5000) {
            poll->stop();
            if (menu)
                menu->close();
            return;
        }
        if (!menu || !menu->isVisible())
            return;
        QAction* action = nullptr;
        for (QAction* a : menu->actions()) {
            // An entry is named by its object name, its submenu's, or its
            // text (the recent files have only their paths).
            if (a->objectName() == path.at(*step) || a->text() == path.at(*step)
                || (a->menu() && a->menu()->objectName() == path.at(*step)))
                action = a;
        }
        if (!action)
            return; // the submenu of the step before is still opening
        const QRect at = menu->actionGeometry(action);
        // An entry that is there but cannot be clicked ends this attempt at once instead of
        // running into the time limit. All levels are closed, not only the top one, because the
        // menus below it would stay open and take the next row's clicks.
        if (at.isEmpty() || !action->isEnabled() || !action->isVisible()) {
            poll->stop();
            while (QWidget* open = QApplication::activePopupWidget())
                open->close();
            return;
        }
        // The pointer goes to the entry first, as a user's would, so that the menu has its entry
        // under the pointer before the click or the Right key arrives.
        QTest::mouseMove(menu, at.center());
        // The step is counted before the comparison: with two names in the path the first entry
        // makes it 1 and opens the submenu, the second makes it 2, which equals the size, and is
        // clicked.
        if (++*step == path.size()) {
            poll->stop();
            // Set before the click, because the click may run the entry's whole action, a modal
            // dialog included, and return only when that is over. The poll is stopped first for
            // the same reason: it must not act on popups opened by that action.
            chosen = true;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at.center());
        } else if (action->menu()) {
            // The submenu opens with the Right key on its entry.
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Right);
        }
    });
    poll->start(60);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(100);
    // The lambda writes to chosen, a local of this function, so the timer has to be gone before
    // the function returns.
    delete poll.data();
    return chosen;
}

// As above; the click that opens the menu is given again when the menu did
// not come up.
bool chooseNested(QWidget* window, const QString& menuName, const QStringList& path)
{
    // An entry that was clicked ends the loop, so it is not chosen twice. An entry that stays
    // disabled costs three attempts and their pauses before the answer is false.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (chooseNestedOnce(window, menuName, path))
            return true;
        QTest::qWait(300);
    }
    return false;
}

// One attempt only. The rows that expect a disabled entry call this directly, since asking again
// would only cost time there.
bool chooseOnce(QWidget* w, const char* menu, const char* entry)
{
    return chooseMenuEntry(w, QLatin1String(menu), QLatin1String(entry));
}

// The entry chosen from its menu; the click that opens the menu is given
// again when the menu did not come up (right after a modal window closed,
// the title bar may still hold its press).
bool chooseAgain(QWidget* w, const char* menu, const char* entry)
{
    // The result says that the entry was clicked and not that its action worked, so callers look
    // for the window, the file or the setting that should follow.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (chooseOnce(w, menu, entry))
            return true;
        QTest::qWait(300);
    }
    return false;
}

// A main-toolbar button by object name.
CustomPushButton* mainButton(QWidget* w, const char* name)
{
    // Searches the whole main window, so the feature panel's buttons are found here by their names
    // as well. Names that occur on more than one toolbar, such as VeskGrabbing, need listButton or
    // the view helpers instead.
    return w->findChild<CustomPushButton*>(QLatin1String(name));
}

// Answers empty when the click was given and otherwise the reason, which a row can return as its
// own result. Visibility and state are checked first because a disabled button swallows a click
// without a sign. The call may last as long as a modal dialog that the button opens.
QString clickMain(QWidget* w, const char* name)
{
    CustomPushButton* b = mainButton(w, name);
    if (!b || !b->isVisible())
        return QStringLiteral("no shown button %1").arg(QLatin1String(name));
    if (!b->isEnabled())
        return QStringLiteral("button %1 disabled").arg(QLatin1String(name));
    QTest::mouseClick(b, Qt::LeftButton);
    return QString();
}

// Null when the camera has no view or the view is of another class. The rows ask again by ID
// instead of keeping the pointer across the table.
QRenderWidget* viewOf(long id)
{
    return qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
}

// The zoom-rate text of the view's shown toolbar; empty when none shows it.
QString zoomRate(long id)
{
    // Only the embedded toolbar is read, and it has to be visible. With several cells shown that
    // toolbar is not up, so the text is empty, and the zoom rows need one view over the grid
    // first.
    QRenderWidget* view = viewOf(id);
    QRenderToolBar* bar = view ? view->embeddedToolBar() : nullptr;
    if (!bar || !bar->isVisible() || !bar->zoomRateLabel() || !bar->zoomRateLabel()->isVisible())
        return QString();
    return bar->zoomRateLabel()->text();
}

// A hot key as the keyboard sends it, once the program is active and its
// window has the focus (a camera that stops or starts may take it a moment,
// and an inactive program has no hot keys).
void hotKey(Walk& walk, xcb_keysym_t sym, uint16_t modifiers)
{
    // The result of this wait and of the focus call below is not checked here. A key that went
    // astray shows in the row itself, when the state it waits for does not come; rows that want a
    // clearer reason check the focus before they call.
    QTest::qWaitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 2000);
    walk.keys->focus(walk.w);
    QTest::qWait(200);
    // The key goes through the X server and not straight to a widget, so it passes the same way as
    // a real key press. That is why the window must be active and hold the focus when it is sent.
    walk.keys->press(walk.w, sym, modifiers);
}

// The zoom rate changes after the trigger.
QString zoomChangedBy(long id, const std::function<QString()>& trigger)
{
    // Read before the trigger, as it is the only thing to compare with. An empty text means that
    // no rate is on show, and then the trigger is not run at all.
    const QString before = zoomRate(id);
    if (before.isEmpty())
        return QStringLiteral("no zoom rate shown");
    // A reason from the trigger itself, such as a missing button, is passed on unchanged, so that
    // it is not hidden behind a report about the zoom rate three seconds later.
    const QString why = trigger();
    if (!why.isEmpty())
        return why;
    return QTest::qWaitFor([&] { return zoomRate(id) != before; }, 3000)
        ? QString()
        : QStringLiteral("the zoom rate stayed %1").arg(before);
}

// Empty when viewButton finds no such button, so a caller that compares the start of the text
// fails without having to check for null.
QString toolTipOf(long id, const char* name)
{
    CustomPushButton* b = viewButton(id, name);
    return b ? b->toolTip() : QString();
}

// Counts the five picture types together because the walk's settings name a folder but no format.
// Rows take the number before an action and wait until it has grown, so pictures from earlier rows
// do no harm.
int picturesIn(const QString& folder)
{
    return filesBelow(folder, QStringLiteral("*.bmp")).size()
        + filesBelow(folder, QStringLiteral("*.png")).size()
        + filesBelow(folder, QStringLiteral("*.jpg")).size()
        + filesBelow(folder, QStringLiteral("*.tif")).size()
        + filesBelow(folder, QStringLiteral("*.raw")).size();
}

// Right-clicks the grid at the cell's middle; while its menu is up the
// visible entries' texts are kept, then the entry starting with `entry` is
// chosen (none or empty: the menu is closed). False when no menu came up.
bool contextMenuOnce(
    QWidget* target, const QPoint& at, const QString& entry, QStringList* entries, QStringList* enabled)
{
    // Tells only whether a menu came up. It is also true when the wanted entry was missing or
    // disabled and the menu was just closed, so callers check the collected texts or the effect of
    // the entry.
    bool shown = false;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QPointer<QTimer> poll = new QTimer(target);
    // The poll is set up before the event is sent, since the handler of the event may run the
    // menu's own loop and return only after the menu has closed. Everything but shown is copied
    // into the lambda, the list pointers included.
    QObject::connect(poll, &QTimer::timeout, target, [=, &shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (clock->elapsed() > 3000) {
            poll->stop();
            if (menu)
                menu->close();
            return;
        }
        if (!menu || !menu->isVisible())
            return;
        // The first menu seen is the one handled. The poll stops before the click, because the
        // entry may open a dialog whose loop would let the timer tick again.
        poll->stop();
        shown = true;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            // Texts are added and the lists are not cleared, so a caller that reads two menus with
            // one list empties it in between. entries must be given; enabled may be null when
            // nobody asks for it.
            entries->append(a->text());
            if (enabled && a->isEnabled())
                enabled->append(a->text());
            // Compared from the start of the text, so an entry may carry more behind its name.
            // "Full Screen" does not match "Exit Full Screen" this way, and "Stick to Top" does
            // not match "Cancel Sticking to Top".
            if (!entry.isEmpty() && a->text().startsWith(entry) && a->isEnabled())
                chosen = a;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            menu->close();
    });
    poll->start(50);
    // Carries the point twice, in the widget's own coordinates to tell what was clicked and in
    // screen coordinates to place the menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    // Waits a second longer than the poll's own limit of 3 s, so that the poll has normally given
    // up by itself before the timer is deleted below.
    QTest::qWaitFor([&] { return !poll || !poll->isActive(); }, 4000);
    delete poll.data();
    return shown;
}

// As above; asked again with the program active when no menu came up (a
// window that just closed may have left the program inactive).
bool contextMenuAt(QWidget* target, const QPoint& at, const QString& entry, QStringList* entries,
    QStringList* enabled = nullptr)
{
    // An attempt without a menu has added nothing to the lists, so asking again does not leave
    // texts twice.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (contextMenuOnce(target, at, entry, entries, enabled))
            return true;
        QWidget* top = target->window();
        top->activateWindow();
        QTest::qWaitForWindowActive(top);
        QTest::qWait(200);
    }
    return false;
}

// The context menu of a device list's row: the right press makes the row the
// list's current one, as the window system's press does before it asks for
// the menu, and the entry chosen acts on it.
bool rowMenuAt(QTreeWidget* tree, QTreeWidgetItem* row, const QString& entry, QStringList* entries,
    QStringList* enabled = nullptr)
{
    // The rectangle is in the viewport's coordinates, which is why the click and the menu request
    // go to the viewport and not to the tree. The row must be scrolled into view beforehand where
    // it may lie outside.
    const QPoint at = tree->visualItemRect(row).center();
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    return contextMenuAt(tree->viewport(), at, entry, entries, enabled);
}

// The context menu of the camera's row in the device list, as contextMenuAt
// gives it; false when the camera is not listed or no menu came up.
bool rowMenu(Walk& walk, const QString& serial, const QString& entry, QStringList* entries,
    QStringList* enabled = nullptr)
{
    // The tree is looked up again by serial number on each call, since the cameras do not all
    // stand in the same one: this also serves the thermal and the USB camera.
    long listed = -1;
    QTreeWidget* tree = listedCamera(walk.w, serial, &listed, 2000);
    QTreeWidgetItem* row = tree ? rowOf(tree, serial) : nullptr;
    if (!row)
        return false;
    tree->scrollToItem(row);
    return rowMenuAt(tree, row, entry, entries, enabled);
}

// The user ID the camera itself holds; empty when it cannot be read.
QString userIdOfCamera(long id)
{
    // Reads the camera's own node and not the text of its row, so the rename row can tell a name
    // that reached the camera from one that was only painted in the list.
    QString value;
    QCameraTask* task = cameraTask(id);
    return task && task->GetStringRegNodePropertyValue(QStringLiteral("DeviceUserID"), value) ? value
                                                                                              : QString();
}

// The expand button of the Device dock's title bar, by the tooltip it shows
// ("Collapse" while the list is expanded).
CustomPushButton* deviceDockButton(Walk& walk, const QString& toolTip)
{
    // Climbs from the device list to the dock around it, because the button belongs to the dock's
    // title bar and not to the list. Buttons inside the list are left out even with the same tool
    // tip. The match is on the English text, so the program must be running in English.
    QWidget* list = deviceList(walk.w);
    QWidget* dock = list ? list->parentWidget() : nullptr;
    while (dock && !dock->inherits("QDockWidget"))
        dock = dock->parentWidget();
    if (!dock)
        return nullptr;
    for (CustomPushButton* b : dock->findChildren<CustomPushButton*>()) {
        if (b->isVisible() && b->toolTip() == toolTip && !list->isAncestorOf(b))
            return b;
    }
    return nullptr;
}

// The modal error box with that text came up and was answered with OK.
QString refusedWith(QWidget* w, const std::function<bool()>& trigger, const QString& text)
{
    // The watcher stands before the trigger because the box is modal: the menu click may not
    // return until someone has answered it. Leaving the function removes the watcher, so it cannot
    // answer boxes of later rows.
    ModalWatcher boxes(w, QStringLiteral("OK"));
    if (!trigger())
        return QStringLiteral("the entry was not there or disabled");
    if (!QTest::qWaitFor([&] { return boxes.sawText(text); }, 5000))
        return QStringLiteral("no box with \"%1\"; seen: %2")
            .arg(text, boxes.seen().join(QStringLiteral(" | ")));
    return QString();
}

// The modes the rows rely on: 2 is all cells in the window, 3 one view over the whole grid, and 5
// one view over the whole screen, reached by a double-click on a cell while all cells fill the
// screen.
int fullScreenMode()
{
    return COMMONINTERFACE::renderFullScreenMode();
}

// Mode 3 is not among them: one view over the grid still sits inside the window. The loop over the
// table uses this to decide whether Escape has to be sent after a row.
bool inFullScreen()
{
    const int mode = fullScreenMode();
    return mode == 1 || mode == 4 || mode == 5;
}

// Answers a message box that no row waits for, once it has been up for a
// while (a row's own watcher answers sooner): its texts are kept and its OK
// or Cancel pressed, so that a box a row did not expect fails that row
// instead of stopping the walk. Unlike the shared BoxKeeper it keeps only
// the boxes it answered itself, and hands them over row by row, so that a
// row is blamed for its own stray box and not for a box its own watcher
// answered.
class StrayBoxes {
public:
    // The timer belongs to the application, so it ticks inside modal loops too. Its lambda holds
    // this object's address, which is why the destructor deletes the timer: no tick can come after
    // the object is gone.
    StrayBoxes()
    {
        m_timer = new QTimer(qApp);
        QObject::connect(m_timer, &QTimer::timeout, qApp, [this] { look(); });
        m_timer->start(250);
    }
    ~StrayBoxes() { delete m_timer; }
    QStringList take()
    {
        // The swap hands over the texts and leaves the list empty in one step, so each call gets
        // just the boxes answered since the call before.
        QStringList out;
        out.swap(m_seen);
        return out;
    }

private:
    void look()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || !top->inherits("CustomMessageBox")) {
                continue;
            }
            // A box met for the first time only starts the clock. With ticks every 250 ms and a
            // limit of 1500 ms, it is answered about one and a half to two seconds after it came
            // up, which leaves the row's own watcher time to be first.
            if (top != m_box) {
                m_box = top;
                m_since.start();
                continue;
            }
            if (m_since.elapsed() < 1500)
                continue;
            // The texts are read before any click, since the click may destroy the box. The box is
            // forgotten before the click as well, so the next one to come up starts its own time.
            m_seen << textsOf(top).simplified();
            m_box = nullptr;
            // OK is tried before Cancel, and if the box has neither button it is closed as a
            // window. In each case only one box is handled in a tick.
            for (const char* answer : { "OK", "Cancel" }) {
                if (clickBoxButton(top, QLatin1String(answer)))
                    return;
            }
            top->close();
            return;
        }
    }

    QTimer* m_timer = nullptr;
    // Guarded, so it turns null when the box is deleted. A later box that happens to be created at
    // the same address is then taken for a new one and gets its full waiting time.
    QPointer<QWidget> m_box;
    // Has a meaning only while m_box is set, because it is started together with it.
    QElapsedTimer m_since;
    QStringList m_seen;
};

// A button of the device list's own toolbar.
CustomPushButton* listButton(Walk& walk, const char* name)
{
    // The search begins at the list's own toolbar, because the views' toolbars use some of the
    // same object names: VeskGrabbing exists in both places, and a search from the window could
    // give the wrong one.
    QWidget* bar = walk.w->findChild<QWidget*>(QStringLiteral("DevList Toolbar"));
    return bar ? bar->findChild<CustomPushButton*>(QLatin1String(name)) : nullptr;
}

// Unlike clickMain this waits up to 3 s for the button to become enabled, since the list's buttons
// follow the camera's state and may lag behind a camera that has just stopped or closed.
QString clickListButton(Walk& walk, const char* name)
{
    CustomPushButton* b = listButton(walk, name);
    if (!b || !b->isVisible())
        return QStringLiteral("no shown %1").arg(QLatin1String(name));
    if (!QTest::qWaitFor([&] { return b->isEnabled(); }, 3000))
        return QStringLiteral("%1 disabled").arg(QLatin1String(name));
    QTest::mouseClick(b, Qt::LeftButton);
    return QString();
}

// The camera's row clicked in the device list, which makes it the current
// camera; false when it did not become so.
bool selectRow(Walk& walk, const QString& serial, long id)
{
    // The ID found by the lookup is not used further; what counts is that the program's current
    // camera becomes the id the caller passed in. An old or wrong id makes this fail even though
    // the row was clicked.
    long listed = -1;
    QTreeWidget* tree = listedCamera(walk.w, serial, &listed, 2000);
    QTreeWidgetItem* row = tree ? rowOf(tree, serial) : nullptr;
    if (!row)
        return false;
    tree->scrollToItem(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
    return QTest::qWaitFor([&] { return COMMONINTERFACE::currentCameraID() == id; }, 3000);
}

// -1 stands for a camera that is not there or a node that cannot be read. An exposure time is
// positive, so callers can tell the two apart with a test for less than zero.
float exposureOf(long id)
{
    _VESKCC_FLOATVALUE_T v {};
    QCameraTask* camera = cameraTask(id);
    return camera && camera->GetFloatNodePropertyValue(QStringLiteral("ExposureTime"), &v) ? v.fCurValue
                                                                                           : -1.0f;
}

// A file that cannot be opened gives the same empty result as an empty file. The rows search the
// bytes for a text, so both count as not found.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The path is compared letter for letter with the one a row answered in the file dialog, so the
// rows bring their paths to native separators first.
QString projectNow()
{
    return COMMONINTERFACE::projectFile();
}

// The Open Recent entries, most recent first, a checked one marked "* ".
QStringList recentEntries(Walk& walk)
{
    QStringList out;
    // The entries' texts are the full paths, in menu order. The mark lets a row check the order
    // and the open project in one comparison: after Save As the list must read "* " and the copy's
    // path, then the path of the first project.
    if (auto* recent = walk.w->findChild<QMenu*>(QStringLiteral("FileRecentMenu"))) {
        for (QAction* entry : recent->actions())
            out << (entry->isChecked() ? QStringLiteral("* ") : QString()) + entry->text();
    }
    return out;
}

// The rows, in the order of the walk: each leaves the program as the next
// one expects it.
std::vector<Entry> entries()
{
    std::vector<Entry> rows;
    // Captures the local vector by reference, which holds only while entries() runs. The rows' own
    // lambdas run after it has returned, so they capture their loop values by copy.
    auto add = [&rows](const char* where, const char* state, const char* expect,
                   std::function<QString(Walk&)> run) {
        rows.push_back({ where, state, expect, std::move(run) });
    };

    // File menu and the file buttons while a camera grabs.
    for (const char* entry : { "FileOpenAction", "FileSaveAction", "FileSaveAsAction" }) {
        add("File menu", "a camera grabbing", "the entry refused (disabled)", [entry](Walk& walk) {
            QAction* a = menuAction(walk.w, entry);
            if (!a)
                return QStringLiteral("no entry %1").arg(QLatin1String(entry));
            // Two checks in one: the flag of the entry, and then the way through the menu, which
            // must not end in a click. If the flag already says enabled, the menu is not opened,
            // so a failing row does not start a file dialog.
            if (a->isEnabled() || chooseOnce(walk.w, "VeskFileMenu", entry))
                return QStringLiteral("%1 enabled while grabbing").arg(QLatin1String(entry));
            return QString();
        });
    }
    for (const char* name : { "FileOpenBtn", "FileSaveBtn", "FileSaveAsBtn" }) {
        add("main toolbar", "a camera grabbing", "the button disabled", [name](Walk& walk) {
            CustomPushButton* b = mainButton(walk.w, name);
            if (!b)
                return QStringLiteral("no button");
            return b->isEnabled() ? QStringLiteral("enabled while grabbing") : QString();
        });
    }
    add("File > Open Recent", "a camera grabbing", "the submenu disabled", [](Walk& walk) {
        auto* recent = walk.w->findChild<QMenu*>(QStringLiteral("FileRecentMenu"));
        if (!recent)
            return QStringLiteral("no Open Recent submenu");
        // A submenu has no state of its own to ask here; the entry that opens it in the File menu
        // is its menuAction, and that is what gets disabled.
        return recent->menuAction()->isEnabled() ? QStringLiteral("enabled while grabbing") : QString();
    });
    add("File > Open Image", "the selected cell shows a camera", "the entry disabled", [](Walk& walk) {
        // A press on the camera's cell selects it.
        const QPoint at = gridCellMiddle(walk.grid, 0, 0);
        // The cell has to be selected first because the entry's state depends on the selected
        // cell: here it holds the colour camera, and a later row does the same over an empty cell
        // and expects the opposite.
        QTest::mouseClick(walk.grid, Qt::LeftButton, {}, at);
        QAction* a = menuAction(walk.w, "FileOpenLocalAction");
        if (!a)
            return QStringLiteral("no entry");
        return a->isEnabled() ? QStringLiteral("enabled over a camera's cell") : QString();
    });

    // View menu: the display rate with its check marks, kept in the settings.
    const struct {
        const char* entry;
        const char* other;
        // The rate the settings must hold after the entry is chosen. The 60 row runs before the 30
        // row, so the walk goes on with 30 stored.
        int rate;
    } rates[] = { { "SixtyFpsAction", "ThirtyFpsAction", 60 }, { "ThirtyFpsAction", "SixtyFpsAction", 30 } };
    for (const auto& r : rates) {
        add("View > Display Mode", "any", "checked alone; the settings' display rate follows",
            [r](Walk& walk) {
                if (!chooseNested(walk.w, QStringLiteral("ViewMenu"),
                        { QStringLiteral("ViewDisplayMenu"), QLatin1String(r.entry) }))
                    return QStringLiteral("entry not chosen");
                QAction* mine = menuAction(walk.w, r.entry);
                QAction* other = menuAction(walk.w, r.other);
                // Both marks are checked, since setting the new one without clearing the other
                // would leave two rates marked at once.
                if (!mine || !other || !mine->isChecked() || other->isChecked())
                    return QStringLiteral("check marks wrong");
                // -1 when there are no settings to ask, which matches neither rate and so fails
                // the row with a number that explains itself.
                const int stored = QLocalCfg::Instance() ? QLocalCfg::Instance()->GetDisplayRate() : -1;
                return stored == r.rate ? QString() : QStringLiteral("display rate %1").arg(stored);
            });
    }

    // Settings menu: the dialog on the page each entry names.
    const char* settings[] = { "SettingGeneralAction", "SettingRecordAction", "SettingNetworkAction",
        "SettingBufferAction", "SettingResendAction", "SettingShortcutKeyAction" };
    // The array's order is the order of the dialog's pages, and the index is the expected page:
    // SettingNetworkAction stands at 2 and must bring up page 2. A new entry has to go in at its
    // page's place.
    for (int page = 0; page < 6; ++page) {
        const char* entry = settings[page];
        add("Settings menu", "any", "the Settings dialog on its page; Cancel closes it",
            [entry, page](Walk& walk) {
                int shown = -1;
                bool chosen = false;
                // The page is read while the dialog is up; the watch then presses Cancel, so the
                // row changes no settings. chosen tells a menu that did not work from a dialog
                // that did not come up.
                const bool up = opens(
                    "QOptionsWidget", [&] { chosen = chooseAgain(walk.w, "SettingMenu", entry); },
                    [&](QWidget* d) {
                        if (auto* options = qobject_cast<QOptionsWidget*>(d))
                            shown = options->stack()->currentIndex();
                    });
                if (!up)
                    return chosen ? QStringLiteral("the dialog did not come up")
                                  : QStringLiteral("entry not chosen");
                return shown == page ? QString() : QStringLiteral("page %1 shown").arg(shown);
            });
    }

    // Tool menu: the utilities are separate programs that this machine does
    // not have; the entry says so.
    for (const char* entry : { "ToolIPConfigAction", "ToolFirmwareUpgradeAction", "ToolFeatureTransferAction",
             "ToolLogViewerAction" }) {
        add("Tool menu", "the utility not installed", "refused with \"cannot be started\"",
            [entry](Walk& walk) {
                return refusedWith(
                    walk.w, [&] { return chooseAgain(walk.w, "ToolsMenu", entry); },
                    QStringLiteral("cannot be started"));
            });
    }
    for (const char* hidden : { "ToolCollectionAction", "ToolCXPCardAction", "ToolVirtualCameraAction",
             "ToolBandwidthAction", "ToolExportDevicesAction" }) {
        add("Tool menu", "any", "the hidden entry not offered", [hidden](Walk& walk) {
            QAction* a = menuAction(walk.w, hidden);
            // The action has to exist and be invisible. A missing one is reported separately, so
            // that a changed object name does not pass for a hidden entry.
            if (!a)
                return QStringLiteral("no entry");
            return a->isVisible() ? QStringLiteral("shown") : QString();
        });
    }
    add("Tool > GigE Vision Action Command", "any", "the action-command window", [](Walk& walk) {
        return opens("VeskActionCommandWidget",
                   [&] { chooseAgain(walk.w, "ToolsMenu", "ToolActionCommandAction"); })
            ? QString()
            : QStringLiteral("the window did not come up");
    });

    // Help menu.
    add("Help > About", "any", "the About box", [](Walk& walk) {
        return opens("QAboutDlg", [&] { chooseAgain(walk.w, "HelpMenu", "AboutAction"); })
            ? QString()
            : QStringLiteral("the About box did not come up");
    });
    add("Help > User Manual", "the manual not installed", "refused with \"cannot be opened\"",
        [](Walk& walk) {
            return refusedWith(
                walk.w, [&] { return chooseAgain(walk.w, "HelpMenu", "UserManualAction"); },
                QStringLiteral("cannot be opened"));
        });
    add("Help > Development", "the installation folder missing", "refused with \"cannot be opened\"",
        [](Walk& walk) {
            return refusedWith(
                walk.w, [&] { return chooseAgain(walk.w, "HelpMenu", "Development"); },
                QStringLiteral("cannot be opened"));
        });
    add("Help > Language > Chinese, then English", "English", "the menus' texts translated and back",
        [](Walk& walk) {
            auto* file = walk.w->findChild<QPushButton*>(QStringLiteral("VeskFileMenu"));
            if (!file)
                return QStringLiteral("no File button");
            const QString english = file->text();
            if (!chooseNested(walk.w, QStringLiteral("HelpMenu"),
                    { QStringLiteral("LangMenu"), QStringLiteral("ChAction") }))
                return QStringLiteral("Chinese not chosen");
            QTest::qWait(200);
            const QString chinese = file->text();
            // The mark is read while Chinese is in force, but it is judged only after English has
            // been chosen again. The rows after this one look for English texts, so going back
            // comes before any verdict.
            const bool checked = menuAction(walk.w, "ChAction")->isChecked();
            if (!chooseNested(walk.w, QStringLiteral("HelpMenu"),
                    { QStringLiteral("LangMenu"), QStringLiteral("EngAction") }))
                return QStringLiteral("English not chosen");
            QTest::qWait(200);
            if (chinese == english || !checked)
                return QStringLiteral("the File button kept \"%1\"").arg(chinese);
            return file->text() == english ? QString() : QStringLiteral("back as \"%1\"").arg(file->text());
        });
    add("title bar: Skin", "any", "no button offers the Skin menu", [](Walk& walk) {
        for (QPushButton* b : walk.w->findChildren<QPushButton*>()) {
            // Only a visible button fails the row. The menu and its button may exist, as long as
            // nothing on the title bar offers them.
            if (b->menu() && b->menu()->objectName() == QLatin1String("SkinMenu") && b->isVisible())
                return QStringLiteral("the Skin menu's button is shown");
        }
        return QString();
    });

    // The main toolbar's panels and the division pop-up.
    const struct {
        const char* button;
        const char* window;
    } panels[] = { { "StatusWidgetBtn", "VeskCollectionWidget" },
        { "EmbeddedWidgetBtn", "QEmbededdedImgInfoWidget" }, { "LogsWidgetBtn", "QMessageLogMngWidget" },
        { "MultiFrameBtn", "VeskMultiFrameSelectWidget" } };
    for (const auto& p : panels) {
        add("main toolbar", "any", "its panel shown", [p](Walk& walk) {
            QString why;
            // When the click itself fails, its reason is kept and reported in place of the missing
            // window. The window is closed again by the watch, so the division pop-up leaves the
            // division as it was.
            const bool up = opens(p.window, [&] { why = clickMain(walk.w, p.button); });
            if (!why.isEmpty())
                return why;
            return up ? QString() : QStringLiteral("%1 did not come up").arg(QLatin1String(p.window));
        });
    }
    add("main toolbar: Full Screen, then Escape", "four-window division", "full screen entered and left",
        [](Walk& walk) {
            const QString why = clickMain(walk.w, "FullSrceenBtn");
            if (!why.isEmpty())
                return why;
            if (!QTest::qWaitFor(inFullScreen, 3000))
                return QStringLiteral("mode %1 after the click").arg(fullScreenMode());
            // Escape goes to the grid, which fills the screen at that moment. The wait that
            // follows is on the program's mode and not on the window's size.
            QTest::keyClick(walk.grid, Qt::Key_Escape);
            return QTest::qWaitFor([] { return !inFullScreen(); }, 3000)
                ? QString()
                : QStringLiteral("still full screen after Escape");
        });

    // The grid's context menu over each kind of cell.
    add("grid context menu", "a cell whose camera has frames", "no grid menu; the view's own menu",
        [](Walk& walk) {
            QStringList texts;
            // The answer is left unused on purpose of the check: no menu at all and the view's own
            // menu are both right here, and only the grid's "Open Image" in the texts is wrong.
            contextMenuAt(walk.grid, gridCellMiddle(walk.grid, 0, 0), QString(), &texts);
            if (texts.contains(QStringLiteral("Open Image")))
                return QStringLiteral("grid menu shown: %1").arg(texts.join(QStringLiteral(", ")));
            return QString();
        });
    add("grid context menu: Clear Image", "a cell holding a picture file",
        "offers Clear and Open; clears the cell", [](Walk& walk) {
            QStringList texts, enabled;
            // A picture file has an ID of -2 or lower. So -1, an empty cell, and zero or more, a
            // camera, both stop the row before it clears something else.
            if (cameraInCell(1, 0) > -2)
                return QStringLiteral("no picture in the cell");
            if (!contextMenuAt(walk.grid, gridCellMiddle(walk.grid, 1, 0), QStringLiteral("Clear Image"),
                    &texts, &enabled))
                return QStringLiteral("no menu");
            if (!enabled.contains(QStringLiteral("Clear Image"))
                || !enabled.contains(QStringLiteral("Open Image")))
                return QStringLiteral("entries: %1").arg(enabled.join(QStringLiteral(", ")));
            // The cell counts as cleared in two ways: the grid has no view there any more, or the
            // cell answers -1. This row leaves the cell empty, which the next one needs to open
            // the picture again.
            return QTest::qWaitFor(
                       [&] { return walk.grid->renderWidget(1, 0) == nullptr || cameraInCell(1, 0) == -1; },
                       3000)
                ? QString()
                : QStringLiteral("the picture stayed");
        });
    add("File > Open Image", "an empty cell selected", "the picture opened into it", [](Walk& walk) {
        QTest::mouseClick(walk.grid, Qt::LeftButton, {}, gridCellMiddle(walk.grid, 1, 0));
        QAction* a = menuAction(walk.w, "FileOpenLocalAction");
        if (!a || !a->isEnabled())
            return QStringLiteral("the entry is disabled over an empty cell");
        const QString picture = walk.picture;
        // The answer is prepared before the entry is chosen, because the file dialog runs its own
        // loop and the menu click does not return before the dialog is done.
        answerNextFileDialog(
            walk.w, [picture](const QString&) { return picture; }, nullptr);
        if (!chooseAgain(walk.w, "VeskFileMenu", "FileOpenLocalAction"))
            return QStringLiteral("entry not chosen");
        return QTest::qWaitFor([&] { return cameraInCell(1, 0) <= -2; }, 5000)
            ? QString()
            : QStringLiteral("no local view in the cell");
    });
    add("view toolbar (embedded) of a picture file: RGB Export", "the picture shown over the grid",
        "its pixels written as text where the file dialog was answered", [](Walk& walk) {
            const long id = cameraInCell(1, 0);
            if (id > -2)
                return QStringLiteral("no picture in the cell");
            if (!pickCamera(id))
                return QStringLiteral("the picture's view is not current");
            // The double-click gives the picture the whole grid, mode 3, which brings up the
            // embedded toolbar that carries the RGB export. The mode is checked first, so a
            // double-click that did nothing is not blamed on the button.
            doubleClickPicture(id);
            if (!QTest::qWaitFor([] { return fullScreenMode() == 3; }, 3000))
                return QStringLiteral("mode %1 after the double-click").arg(fullScreenMode());
            // A folder the file dialog can show: it exists.
            QDir().mkpath(walk.shots);
            const QString target = walk.shots + QStringLiteral("/picture-rgb.csv");
            answerNextFileDialog(
                walk.w, [target](const QString&) { return target; }, nullptr);
            const QString why = clickRaisedViewButton(walk.w, id, "VeskRGBExport");
            // The file having a size is not enough: the modal windows around the export must be
            // gone too, or the double-click that follows would land on a blocked window.
            const bool written = why.isEmpty()
                && QTest::qWaitFor(
                    [&] { return QFileInfo(target).size() > 0 && !QApplication::activeModalWidget(); }, 8000);
            // All cells again for the rows after.
            doubleClickPicture(id);
            QTest::qWaitFor([] { return fullScreenMode() == 2; }, 3000);
            if (!why.isEmpty())
                return why;
            if (!written)
                return QStringLiteral("no file written");
            // A header line, then one line per row of the 320 x 240 picture,
            // every pixel its colour.
            const QList<QByteArray> lines = bytesOf(target).trimmed().split('\n');
            // 240 picture rows and one header make 241 lines. The text is trimmed before it is
            // split, so a line break at the end does not count as one more.
            if (lines.size() != 241)
                return QStringLiteral("%1 lines").arg(lines.size());
            if (lines.at(1).count("40-120-200") != 320 || lines.at(240).count("40-120-200") != 320)
                return QStringLiteral("row: %1").arg(QString::fromLatin1(lines.at(1).left(60)));
            return fullScreenMode() == 2 ? QString() : QStringLiteral("not back to all cells");
        });
    add("grid context menu: Full Screen", "an empty cell",
        "Open Image enabled, no Clear Image; full screen entered", [](Walk& walk) {
            QStringList texts, enabled;
            if (!contextMenuAt(walk.grid, gridCellMiddle(walk.grid, 1, 1), QStringLiteral("Full Screen"),
                    &texts, &enabled))
                return QStringLiteral("no menu");
            if (texts.contains(QStringLiteral("Clear Image"))
                || !enabled.contains(QStringLiteral("Open Image")))
                return QStringLiteral("entries: %1").arg(texts.join(QStringLiteral(", ")));
            if (!QTest::qWaitFor(inFullScreen, 3000))
                return QStringLiteral("not full screen");
            // The same list is used for the second menu, and the texts are added to it. Without
            // clearing it, the failure message would mix the entries of both menus.
            texts.clear();
            contextMenuAt(
                walk.grid, gridCellMiddle(walk.grid, 1, 1), QStringLiteral("Exit Full Screen"), &texts);
            if (!QTest::qWaitFor([] { return !inFullScreen(); }, 3000))
                return QStringLiteral("full screen not left from the menu: %1")
                    .arg(texts.join(QStringLiteral(", ")));
            return QString();
        });

    // The floating toolbar of the colour camera's view.
    add("view toolbar: Stop Acquisition", "grabbing", "the camera stops", [](Walk& walk) {
        const QString why = clickRaisedViewButton(walk.w, walk.colour, "VeskGrabbing");
        if (!why.isEmpty())
            return why;
        return QTest::qWaitFor([&] { return !grabbing(walk.colour); }, 5000)
            ? QString()
            : QStringLiteral("still grabbing");
    });
    add("view toolbar: Run Once", "connected, stopped", "one more frame", [](Walk& walk) {
        // Taken while the camera stands still. The new acquisition may start its count again: with
        // 40 frames before, a single shot leaves 1, which is not above 40, so the wait accepts
        // exactly 1 as well as any higher number. It also needs the camera to have stopped again
        // by itself.
        const unsigned before = framesOf(walk.colour);
        const QString why = clickRaisedViewButton(walk.w, walk.colour, "VeskRunOnce");
        if (!why.isEmpty())
            return why;
        // The count starts again with each acquisition.
        return QTest::qWaitFor(
                   [&] {
                       return !grabbing(walk.colour)
                           && (framesOf(walk.colour) == 1 || framesOf(walk.colour) > before);
                   },
                   5000)
            ? QString()
            : QStringLiteral("frames %1 after %2").arg(framesOf(walk.colour)).arg(before);
    });
    add("view toolbar: Start Acquisition", "connected, stopped", "the camera grabs", [](Walk& walk) {
        const QString why = clickRaisedViewButton(walk.w, walk.colour, "VeskGrabbing");
        if (!why.isEmpty())
            return why;
        // Five more than at this moment, and not just one, so that a single frame does not pass
        // for a running camera.
        const unsigned before = framesOf(walk.colour);
        return QTest::qWaitFor(
                   [&] { return grabbing(walk.colour) && framesOf(walk.colour) > before + 5; }, 5000)
            ? QString()
            : QStringLiteral("not grabbing");
    });
    add("view toolbar: Live View off and on", "grabbing", "the display stops and starts again",
        [](Walk& walk) {
            QString why = clickRaisedViewButton(walk.w, walk.colour, "VeskDisplay");
            if (!why.isEmpty())
                return why;
            QCameraTask* task = cameraTask(walk.colour);
            if (!task || !QTest::qWaitFor([&] { return !task->IsDisplay(); }, 3000))
                return QStringLiteral("still displaying");
            // The tool tip is read while the display is off and judged at the very end, after the
            // live view is on again. A wrong text then fails this row without leaving the next
            // ones with a dark view.
            const QString off = toolTipOf(walk.colour, "VeskDisplay");
            QTest::qWait(150);
            why = clickRaisedViewButton(walk.w, walk.colour, "VeskDisplay");
            if (!why.isEmpty())
                return why;
            if (!QTest::qWaitFor([&] { return task->IsDisplay(); }, 3000))
                return QStringLiteral("the display stayed off");
            return off.startsWith(QStringLiteral("Start Live View"))
                ? QString()
                : QStringLiteral("tool tip \"%1\"").arg(off);
        });
    add("view toolbar: Capture and Save", "grabbing", "a picture in the save folder", [](Walk& walk) {
        // The settings were written with saving without asking switched on, so no dialog stands
        // between the click and the file. The count must grow, since rows before this one may have
        // saved pictures too.
        const int before = picturesIn(walk.shots);
        const QString why = clickRaisedViewButton(walk.w, walk.colour, "VeskSaveImg");
        if (!why.isEmpty())
            return why;
        return QTest::qWaitFor([&] { return picturesIn(walk.shots) > before; }, 5000)
            ? QString()
            : QStringLiteral("no picture written");
    });
    add("view toolbar: Start and Stop Recording", "grabbing", "a video file in the save folder",
        [](Walk& walk) {
            const int before = filesBelow(walk.shots, QStringLiteral("*.avi")).size();
            QString why = clickRaisedViewButton(walk.w, walk.colour, "VeskRecord");
            if (!why.isEmpty())
                return why;
            QCameraTask* task = cameraTask(walk.colour);
            if (!task || !QTest::qWaitFor([&] { return task->IsRecording(); }, 5000))
                return QStringLiteral("not recording");
            // Leaves the recording running for most of a second before it is stopped, so there is
            // time for frames to go into the file. The file is looked for only after the camera
            // reports that recording has ended.
            QTest::qWait(800);
            why = clickRaisedViewButton(walk.w, walk.colour, "VeskRecord");
            if (!why.isEmpty())
                return why;
            if (!QTest::qWaitFor([&] { return !task->IsRecording(); }, 5000))
                return QStringLiteral("still recording");
            return QTest::qWaitFor(
                       [&] { return filesBelow(walk.shots, QStringLiteral("*.avi")).size() > before; }, 5000)
                ? QString()
                : QStringLiteral("no video file");
        });
    add("view toolbar: record mode", "grabbing, not recording", "the record-mode pop-up", [](Walk& walk) {
        if (!raiseViewToolBar(walk.w, walk.colour))
            return QStringLiteral("no toolbar");
        QRenderWidget* view = viewOf(walk.colour);
        QRenderToolBar* bar = view ? view->floatToolBar() : nullptr;
        QString why;
        // The pop-up is used twice in this row, here to the other mode and below back again,
        // because the Ctrl+R row later expects a video file and not a series of pictures.
        if (!bar || !switchRecordMode(bar, &why))
            return why.isEmpty() ? QStringLiteral("no pop-up") : why;
        // Back to video recording.
        raiseViewToolBar(walk.w, walk.colour);
        return switchRecordMode(bar, &why) ? QString() : why;
    });
    const struct {
        const char* button;
        const char* overlay;
    } overlays[] = { { "VeskCrossHelper", "VeskCrossHelperWidget" } };
    for (const auto& o : overlays) {
        add("view toolbar: overlay shown and hidden", "grabbing", "the overlay over the view, then gone",
            [o](Walk& walk) {
                QRenderWidget* view = viewOf(walk.colour);
                auto overlayShown = [&] {
                    for (QWidget* w : shownOf(o.overlay)) {
                        // The overlay is a widget of its own above the view and not one of its
                        // children, so a child with the same class does not count. Without a view
                        // nothing counts as shown.
                        if (w->isVisible() && view && view->isAncestorOf(w) == false)
                            return true;
                    }
                    return false;
                };
                QString why = clickRaisedViewButton(walk.w, walk.colour, o.button);
                if (!why.isEmpty())
                    return why;
                if (!QTest::qWaitFor(overlayShown, 3000))
                    return QStringLiteral("%1 not shown").arg(QLatin1String(o.overlay));
                QTest::qWait(150);
                why = clickRaisedViewButton(walk.w, walk.colour, o.button);
                if (!why.isEmpty())
                    return why;
                return QTest::qWaitFor([&] { return !overlayShown(); }, 3000) ? QString()
                                                                              : QStringLiteral("still shown");
            });
    }
    const struct {
        const char* button;
        const char* editor;
    } editors[] = { { "VeskHelperEdit", "VeskCrossHelperWidgetEditor" } };
    for (const auto& e : editors) {
        add("view toolbar: configurator", "grabbing", "its editor", [e](Walk& walk) {
            QString why;
            // The watch closes the editor again as soon as it has seen it, so the row tests that
            // it opens and leaves no window over the view for the next row.
            const bool up
                = opens(e.editor, [&] { why = clickRaisedViewButton(walk.w, walk.colour, e.button); });
            if (!why.isEmpty())
                return why;
            return up ? QString() : QStringLiteral("%1 did not come up").arg(QLatin1String(e.editor));
        });
    }
    add("view toolbar: Histogram", "grabbing", "the histogram window", [](Walk& walk) {
        QString why;
        const bool up = opens("VeskHistogramWidget",
            [&] { why = clickRaisedViewButton(walk.w, walk.colour, "VeskHistogram"); });
        if (!why.isEmpty())
            return why;
        return up ? QString() : QStringLiteral("the histogram did not come up");
    });
    add("view toolbar: zoom buttons", "four-window division", "hidden on the floating toolbar",
        [](Walk& walk) {
            if (!raiseViewToolBar(walk.w, walk.colour))
                return QStringLiteral("no toolbar");
            for (const char* name : { "VeskZoomIn", "VeskZoomOut", "VeskFitToWindowActialSize" }) {
                // viewButton answering a button here means that it is on show. The zoom belongs to
                // the embedded toolbar, which the rows after this one bring up with one view over
                // the grid.
                if (viewButton(walk.colour, name))
                    return QStringLiteral("%1 shown").arg(QLatin1String(name));
            }
            return QString();
        });

    // One view over the whole grid: its embedded toolbar with the zoom and
    // grid buttons, and its own context menu.
    add("grid: double-click on a camera's picture", "four-window division", "the view over the whole grid",
        [](Walk& walk) {
            doubleClickPicture(walk.colour);
            if (!QTest::qWaitFor([] { return fullScreenMode() == 3; }, 3000))
                return QStringLiteral("mode %1").arg(fullScreenMode());
            QRenderWidget* view = viewOf(walk.colour);
            // This row leaves the program with one view over the grid, and the zoom, grid and
            // context menu rows after it depend on that. Their zoom rate is read from this
            // embedded toolbar, so it has to be visible and not just created.
            QRenderToolBar* bar = view ? view->embeddedToolBar() : nullptr;
            return QTest::qWaitFor([&] { return bar && bar->isVisible(); }, 3000)
                ? QString()
                : QStringLiteral("no embedded toolbar");
        });
    // In and out from where the view stands, then actual size (100 %) and
    // fitted to the window, by the button's offer.
    for (const char* button : { "VeskZoomIn", "VeskZoomOut" }) {
        add("view toolbar (embedded): zoom", "one view over the grid", "the zoom rate changes",
            [button](Walk& walk) {
                return zoomChangedBy(
                    walk.colour, [&] { return clickRaisedViewButton(walk.w, walk.colour, button); });
            });
    }
    // The row is entered twice because each run takes the offer that the button shows. The first
    // run turns the offer, so the second gets the other half: after "Actual Size" brought 100 %,
    // the button must offer "Fit To Window", and the second run takes that.
    for (int i = 0; i < 2; ++i) {
        add("view toolbar (embedded): Actual Size / Fit To Window", "one view over the grid",
            "100 % after Actual Size, another rate after Fit To Window; the offer turns", [](Walk& walk) {
                const QString offer = toolTipOf(walk.colour, "VeskFitToWindowActialSize");
                const bool actual = offer.startsWith(QStringLiteral("Actual Size"));
                if (!actual && !offer.startsWith(QStringLiteral("Fit To Window")))
                    return QStringLiteral("offer \"%1\"").arg(offer);
                // Zoomed in first, so that either offer changes the rate.
                QString why = clickRaisedViewButton(walk.w, walk.colour, "VeskZoomIn");
                if (!why.isEmpty())
                    return why;
                QTest::qWait(300);
                const QString zoomed = zoomRate(walk.colour);
                why = clickRaisedViewButton(walk.w, walk.colour, "VeskFitToWindowActialSize");
                if (!why.isEmpty())
                    return why;
                const bool rate = QTest::qWaitFor(
                    [&] {
                        const QString now = zoomRate(walk.colour);
                        // Actual size has a fixed result, the label's text for 100 %. The fitted
                        // rate depends on the window's size, so it can only be asked to differ
                        // from the rate read after the zoom step.
                        return actual ? now == QLatin1String("-100.0%-") : now != zoomed;
                    },
                    3000);
                if (!rate)
                    return QStringLiteral("rate %1 from %2 after \"%3\"")
                        .arg(zoomRate(walk.colour), zoomed, offer);
                // The button must offer the opposite now. Without this check a button that changes
                // the rate but keeps its old tool tip would pass.
                const QString next = toolTipOf(walk.colour, "VeskFitToWindowActialSize");
                return next.startsWith(
                           actual ? QStringLiteral("Fit To Window") : QStringLiteral("Actual Size"))
                    ? QString()
                    : QStringLiteral("offer \"%1\" after \"%2\"").arg(next, offer);
            });
    }
    add("view toolbar (embedded): grid shown and hidden", "one view over the grid",
        "the grid over the view, then gone", [](Walk& walk) {
            auto shown = [] { return !shownOf("VeskGridWidget").isEmpty(); };
            QString why = clickRaisedViewButton(walk.w, walk.colour, "VeskGrid");
            if (!why.isEmpty())
                return why;
            // The grid overlay is looked for among all shown widgets, so no earlier row may leave
            // one open. The row shows it, waits, and hides it again with the same button.
            if (!QTest::qWaitFor(shown, 3000))
                return QStringLiteral("no grid");
            QTest::qWait(150);
            why = clickRaisedViewButton(walk.w, walk.colour, "VeskGrid");
            if (!why.isEmpty())
                return why;
            return QTest::qWaitFor([&] { return !shown(); }, 3000) ? QString()
                                                                   : QStringLiteral("grid stayed");
        });
    add("view toolbar (embedded): Grid Configurator", "one view over the grid", "the grid editor",
        [](Walk& walk) {
            QString why;
            const bool up = opens("VeskGridWidgetEditor",
                [&] { why = clickRaisedViewButton(walk.w, walk.colour, "VeskGridEditor"); });
            if (!why.isEmpty())
                return why;
            return up ? QString() : QStringLiteral("the editor did not come up");
        });
    for (const char* entry : { "Zoom In", "Zoom Out" }) {
        add("view context menu", "one view over the grid", "the zoom rate changes", [entry](Walk& walk) {
            QRenderWidget* view = viewOf(walk.colour);
            QStringList texts;
            // The trigger answers only whether the menu came up with entries in it. Whether the
            // entry did its work is seen by the rate, which zoomChangedBy compares with the text
            // from before.
            return zoomChangedBy(walk.colour, [&] {
                if (!contextMenuAt(view, view->rect().center(), QLatin1String(entry), &texts))
                    return QStringLiteral("no menu");
                return texts.isEmpty() ? QStringLiteral("empty menu") : QString();
            });
        });
    }
    const struct {
        const char* entry;
        // True when the rate must become 100 %, false when it must become something else. Actual
        // Size stands first, so Fit to Window starts from 100 % and has to leave it.
        bool hundred;
    } fits[] = { { "Actual Size", true }, { "Fit to Window", false } };
    for (const auto& f : fits) {
        add("view context menu: Actual Size, Fit to Window", "one view over the grid",
            "100 % after Actual Size, another rate after Fit to Window; no rotation or drawing entries",
            [f](Walk& walk) {
                QRenderWidget* view = viewOf(walk.colour);
                QStringList texts;
                if (!contextMenuAt(view, view->rect().center(), QLatin1String(f.entry), &texts))
                    return QStringLiteral("no menu");
                for (const char* hidden : { "Rotate Left", "Rotate Right", "Finish", "Cancel" }) {
                    if (texts.contains(QLatin1String(hidden)))
                        return QStringLiteral("offers %1").arg(QLatin1String(hidden));
                }
                const bool done = QTest::qWaitFor(
                    [&] { return (zoomRate(walk.colour) == QLatin1String("-100.0%-")) == f.hundred; }, 3000);
                return done ? QString()
                            : QStringLiteral("rate %1 in %2")
                                  .arg(zoomRate(walk.colour), texts.join(QStringLiteral(", ")));
            });
    }
    add("view context menu: Full Screen", "one view over the grid",
        "full screen entered and left from the menu", [](Walk& walk) {
            QRenderWidget* view = viewOf(walk.colour);
            QStringList texts;
            if (!contextMenuAt(view, view->rect().center(), QStringLiteral("Full Screen"), &texts))
                return QStringLiteral("no menu");
            if (!QTest::qWaitFor(inFullScreen, 3000))
                return QStringLiteral("not full screen: %1").arg(texts.join(QStringLiteral(", ")));
            texts.clear();
            // Asked for again after the change to full screen, so the row does not rely on the
            // view from before still being the one on show.
            view = viewOf(walk.colour);
            contextMenuAt(view, view->rect().center(), QStringLiteral("Exit Full Screen"), &texts);
            return QTest::qWaitFor([] { return !inFullScreen(); }, 3000)
                ? QString()
                : QStringLiteral("still full screen: %1").arg(texts.join(QStringLiteral(", ")));
        });
    // Fitted, actual size (100 %), then out from there.
    const struct {
        const char* keys;
        // In X the symbols of plain Latin characters are their character codes, so '1', '-' and
        // the letters in later rows can be written directly. Function and keypad keys have no such
        // character and need their numbers.
        xcb_keysym_t sym;
        int hundred; // 1: the rate becomes 100 %, 0: another one, -1: it changes
    } zoomKeys[] = { { "hot key Ctrl+1 (fit to window)", '1', 0 }, { "hot key Ctrl+2 (actual size)", '2', 1 },
        { "hot key Ctrl+- (zoom out)", '-', -1 }, { "hot key Ctrl+keypad + (zoom in)", 0xffab, -1 } };
    for (const auto& k : zoomKeys) {
        add(k.keys, "one view over the grid", "the zoom rate as the key says", [k](Walk& walk) {
            // Used for comparing only by the rows that ask for any change, the two zoom steps. The
            // others compare with the 100 % text, and there this value just goes into the message.
            const QString before = zoomRate(walk.colour);
            hotKey(walk, k.sym, XCB_MOD_MASK_CONTROL);
            const bool done = QTest::qWaitFor(
                [&] {
                    const QString now = zoomRate(walk.colour);
                    if (k.hundred < 0)
                        return now != before;
                    return (now == QLatin1String("-100.0%-")) == (k.hundred == 1);
                },
                3000);
            return done ? QString() : QStringLiteral("rate %1 after %2").arg(zoomRate(walk.colour), before);
        });
    }
    add("grid: double-click again", "one view over the grid", "all cells again", [](Walk& walk) {
        doubleClickPicture(walk.colour);
        return QTest::qWaitFor([] { return fullScreenMode() == 2; }, 3000)
            ? QString()
            : QStringLiteral("mode %1").arg(fullScreenMode());
    });

    // Hot keys through the X server, for the current camera.
    add("hot key F2 (Grabbing)", "the colour camera current and grabbing", "it stops, and starts again",
        [](Walk& walk) {
            if (!pickCamera(walk.colour))
                return QStringLiteral("current camera %1").arg(COMMONINTERFACE::currentCameraID());
            // Checked here although hotKey sets the focus again, because hotKey does not report a
            // failure. This way a lost focus gets its own message and is not taken for a hot key
            // that did nothing.
            if (!walk.keys->focus(walk.w))
                return QStringLiteral("no focus");
            hotKey(walk, kF2, 0);
            if (!QTest::qWaitFor([&] { return !grabbing(walk.colour); }, 5000))
                return QStringLiteral("still grabbing");
            // Stopping may take the program's focus a moment.
            QTest::qWait(500);
            if (!walk.keys->focus(walk.w))
                return QStringLiteral("no focus after the stop");
            hotKey(walk, kF2, 0);
            return QTest::qWaitFor([&] { return grabbing(walk.colour); }, 5000)
                ? QString()
                : QStringLiteral("not started again");
        });
    add("hot key F3 (live view)", "grabbing", "the display off, then on", [](Walk& walk) {
        QCameraTask* task = cameraTask(walk.colour);
        if (!task || !walk.keys->focus(walk.w))
            return QStringLiteral("no task or focus");
        hotKey(walk, kF3, 0);
        if (!QTest::qWaitFor([&] { return !task->IsDisplay(); }, 3000))
            return QStringLiteral("still displaying");
        // The display is off at this point and its state has been confirmed, so the second press
        // of the same key must turn it on again. The row leaves the live view as it found it.
        QTest::qWait(300);
        hotKey(walk, kF3, 0);
        return QTest::qWaitFor([&] { return task->IsDisplay(); }, 3000)
            ? QString()
            : QStringLiteral("display stayed off");
    });
    add("hot key Ctrl+P (image save)", "grabbing", "a picture in the save folder", [](Walk& walk) {
        if (!walk.keys->focus(walk.w))
            return QStringLiteral("no focus");
        const int before = picturesIn(walk.shots);
        hotKey(walk, 'p', XCB_MOD_MASK_CONTROL);
        return QTest::qWaitFor([&] { return picturesIn(walk.shots) > before; }, 5000)
            ? QString()
            : QStringLiteral("no picture");
    });
    add("hot key F4 (full screen), then Escape", "not full screen", "full screen entered; Escape leaves it",
        [](Walk& walk) {
            if (!walk.keys->focus(walk.w))
                return QStringLiteral("no focus");
            hotKey(walk, kF4, 0);
            if (!QTest::qWaitFor(inFullScreen, 3000))
                return QStringLiteral("mode %1").arg(fullScreenMode());
            // In full screen the same key does nothing.
            hotKey(walk, kF4, 0);
            // A fixed wait, because the row has to show that nothing happens. Polling for full
            // screen would be true at once and prove nothing about the second key press.
            QTest::qWait(500);
            if (!inFullScreen())
                return QStringLiteral("the hot key left full screen");
            QTest::keyClick(walk.grid, Qt::Key_Escape);
            return QTest::qWaitFor([] { return !inFullScreen(); }, 3000)
                ? QString()
                : QStringLiteral("Escape did not leave");
        });
    add("hot key Ctrl+R (record), twice", "grabbing, not recording",
        "recording starts and stops; a video file", [](Walk& walk) {
            QCameraTask* task = cameraTask(walk.colour);
            // The hot key acts on the current camera, so the colour camera is made current first.
            // The task pointer is taken once and asked for the recording state on both sides of
            // the key.
            if (!task || !pickCamera(walk.colour))
                return QStringLiteral("no task or not current");
            const int before = filesBelow(walk.shots, QStringLiteral("*.avi")).size();
            hotKey(walk, 'r', XCB_MOD_MASK_CONTROL);
            if (!QTest::qWaitFor([&] { return task->IsRecording(); }, 5000))
                return QStringLiteral("not recording");
            QTest::qWait(800);
            hotKey(walk, 'r', XCB_MOD_MASK_CONTROL);
            if (!QTest::qWaitFor([&] { return !task->IsRecording(); }, 5000))
                return QStringLiteral("still recording");
            return QTest::qWaitFor(
                       [&] { return filesBelow(walk.shots, QStringLiteral("*.avi")).size() > before; }, 5000)
                ? QString()
                : QStringLiteral("no video file");
        });
    add("view toolbar in full screen: Capture and Save, then Escape on it", "one view full screen",
        "the full-screen arrangement (50 x 50 buttons) saves a picture; Escape leaves full screen",
        [](Walk& walk) {
            hotKey(walk, kF4, 0);
            if (!QTest::qWaitFor(inFullScreen, 3000))
                return QStringLiteral("not full screen");
            // The four cells full screen; a double-click gives the one view
            // the whole screen, with the large toolbar.
            doubleClickPicture(walk.colour);
            // The modes in this row go from 2 to all cells over the screen with F4, and on to 5
            // with the double-click. Only in 5 does the one view have the screen to itself with
            // the toolbar arrangement that the row checks.
            if (!QTest::qWaitFor([] { return fullScreenMode() == 5; }, 3000))
                return QStringLiteral("mode %1 after the double-click").arg(fullScreenMode());
            if (!raiseViewToolBar(walk.w, walk.colour))
                return QStringLiteral("no toolbar in full screen");
            CustomPushButton* save = viewButton(walk.colour, "VeskSaveImg");
            // The size is how the row tells the arrangement: the same button exists on the smaller
            // toolbar, and only the full-screen one makes it 50 by 50. A missing button is
            // reported as -1 by -1.
            if (!save || save->size() != QSize(50, 50))
                return QStringLiteral("capture button %1 x %2")
                    .arg(save ? save->width() : -1)
                    .arg(save ? save->height() : -1);
            const int before = picturesIn(walk.shots);
            QTest::mouseClick(save, Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return picturesIn(walk.shots) > before; }, 5000))
                return QStringLiteral("no picture");
            raiseViewToolBar(walk.w, walk.colour);
            // Escape is sent to the window that holds the toolbar and not to the grid as in the
            // rows before, so this checks that the key also works while the toolbar has it.
            QWidget* bar = save->window();
            QTest::keyClick(bar, Qt::Key_Escape);
            // Leaving mode 5 gives one view over the grid, mode 3, and not the four cells. One
            // more double-click leads back to mode 2; the result is kept until after that, so the
            // cells are restored even when Escape failed.
            const bool left = QTest::qWaitFor([] { return !inFullScreen(); }, 3000);
            // Back to the four cells for the rows after.
            if (fullScreenMode() == 3)
                doubleClickPicture(walk.colour);
            QTest::qWaitFor([] { return fullScreenMode() == 2; }, 3000);
            return left ? QString() : QStringLiteral("Escape on the toolbar did not leave full screen");
        });
    add("hot key Ctrl+Alt+M (BuildIn)", "any", "the Build-In Control dialog", [](Walk& walk) {
        if (!walk.keys->focus(walk.w))
            return QStringLiteral("no focus");
        // The first modifier mask is Control and the second the one X setups commonly bind to Alt,
        // which together make the key named in the row's label.
        return opens("VeskBuildInControlWidget",
                   [&] { hotKey(walk, 'm', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1); })
            ? QString()
            : QStringLiteral("the dialog did not come up");
    });

    // The device list's context menu over the grabbing colour camera.
    add("device list context menu", "VKGC0002 grabbing", "its entries by the camera's state", [](Walk& walk) {
        QTreeWidgetItem* row = walk.colourTree ? rowOf(walk.colourTree, kColour) : nullptr;
        if (!row)
            return QStringLiteral("no row");
        QStringList texts, enabled;
        if (!rowMenuAt(walk.colourTree, row, QString(), &texts, &enabled))
            return QStringLiteral("no menu");
        QStringList wrong;
        // Compared by its beginning, since the entry's text may go on after the name. The entries
        // checked below are compared as whole texts.
        const bool stop = std::any_of(enabled.begin(), enabled.end(),
            [](const QString& t) { return t.startsWith(QStringLiteral("Stop Acquisition")); });
        if (!stop)
            wrong << QStringLiteral("no enabled Stop Acquisition");
        for (const char* off : { "Modify IP", "Multicast Settings", "Dead Pixel Correction" }) {
            if (enabled.contains(QLatin1String(off)))
                wrong << QStringLiteral("%1 enabled while grabbing").arg(QLatin1String(off));
        }
        for (const char* on : { "Rename User ID", "Save GenICam XML" }) {
            if (!enabled.contains(QLatin1String(on)))
                wrong << QStringLiteral("%1 not offered").arg(QLatin1String(on));
        }
        // The faults are collected and not returned one at a time, so one run shows each entry
        // whose state is wrong, along with the full list of what the menu held.
        return wrong.isEmpty()
            ? QString()
            : wrong.join(QStringLiteral("; ")) + QStringLiteral(" in ") + texts.join(QStringLiteral(", "));
    });
    const struct {
        const char* entry;
        const char* window;
    } deviceDialogs[] = { { "Rename User ID", "VeskRenameUserId" }, { "Event Monitor", "VeskEventLogWidget" },
        { "GVCP Settings", "VeskGVCPSetDlg" }, { "GVSP Settings", "VeskGVSPSetDlg" } };
    for (const auto& d : deviceDialogs) {
        add("device list context menu", "VKGC0002 grabbing", "the entry's window", [d](Walk& walk) {
            QTreeWidgetItem* row = walk.colourTree ? rowOf(walk.colourTree, kColour) : nullptr;
            if (!row)
                return QStringLiteral("no row");
            QStringList texts, enabled;
            // The menu is opened twice in this row. The first time only reads it, so an entry that
            // is not offered is reported as that; the second time chooses the entry under the
            // watch for its window.
            if (!rowMenuAt(walk.colourTree, row, QString(), &texts, &enabled))
                return QStringLiteral("no menu");
            if (!texts.contains(QLatin1String(d.entry)))
                return QStringLiteral("not offered for this camera: %1")
                    .arg(texts.join(QStringLiteral(", ")));
            const bool up
                = opens(d.window, [&] { rowMenuAt(walk.colourTree, row, QLatin1String(d.entry), &texts); });
            return up ? QString() : QStringLiteral("%1 did not come up").arg(QLatin1String(d.window));
        });
    }
    add("device list context menu: Rename User ID, a new name typed", "VKGC0002 grabbing",
        "the camera and its row carry the new name; renamed back the same way", [](Walk& walk) {
            const QString before = userIdOfCamera(walk.colour);
            if (before.isEmpty())
                return QStringLiteral("no user ID read from the camera");
            // The second pass types the old name back through the same dialog, so the rename is
            // tested twice and the camera ends with the name it had. That is also why an empty
            // name at the start stops the row.
            for (const QString& name : { QStringLiteral("Walked"), before }) {
                QString shown;
                QStringList texts;
                const bool up = opens(
                    "VeskRenameUserId",
                    [&] { rowMenu(walk, kColour, QStringLiteral("Rename User ID"), &texts); },
                    [&](QWidget* dialog) {
                        auto* edit = dialog->findChild<QLineEdit*>();
                        CustomPushButton* ok = shownButton(dialog, QStringLiteral("OK"), 2000);
                        if (!edit || !ok)
                            return;
                        shown = edit->text();
                        // Ctrl+A selects the old name, so the typed text replaces it. Without that
                        // the new name would be put into or after the old one.
                        edit->setFocus();
                        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClicks(edit, name);
                        QTest::mouseClick(ok, Qt::LeftButton);
                    });
                if (!up)
                    return QStringLiteral("the dialog did not come up: %1")
                        .arg(texts.join(QStringLiteral(", ")));
                // The row's text is the name followed by the serial number in brackets, for
                // example "Walked (VKGC0002)". rowOf can find the row by the serial number
                // whichever name it carries.
                const QString wanted = name + QStringLiteral(" (") + kColour + QLatin1Char(')');
                QTreeWidgetItem* row = nullptr;
                const bool renamed = QTest::qWaitFor(
                    [&] {
                        // Looked up again on each try, because the list may build its rows anew
                        // after the rename. The camera and the row must agree at the same moment
                        // for the wait to end.
                        row = walk.colourTree ? rowOf(walk.colourTree, kColour) : nullptr;
                        return userIdOfCamera(walk.colour) == name && row && row->text(0) == wanted;
                    },
                    5000);
                if (!renamed)
                    return QStringLiteral("dialog showed \"%1\"; camera \"%2\", row \"%3\", wanted \"%4\"")
                        .arg(shown, userIdOfCamera(walk.colour), row ? row->text(0) : QString(), name);
            }
            return QString();
        });
    add("device list context menu: Stop Acquisition, then Start Acquisition", "VKGC0002 grabbing",
        "the camera stops, then grabs again", [](Walk& walk) {
            for (const bool wanted : { false, true }) {
                QStringList texts;
                const QString entry
                    = wanted ? QStringLiteral("Start Acquisition") : QStringLiteral("Stop Acquisition");
                if (!rowMenu(walk, kColour, entry, &texts))
                    return QStringLiteral("no menu");
                if (!QTest::qWaitFor([&] { return grabbing(walk.colour) == wanted; }, 5000))
                    return QStringLiteral("%1 left grabbing %2; offered: %3")
                        .arg(entry)
                        .arg(grabbing(walk.colour))
                        .arg(texts.join(QStringLiteral(", ")));
            }
            // More than three new frames after the menu has reported the camera as grabbing, so
            // the row ends only when pictures really arrive and the next one finds a running
            // camera.
            const unsigned frames = framesOf(walk.colour);
            return QTest::qWaitFor([&] { return framesOf(walk.colour) > frames + 3; }, 3000)
                ? QString()
                : QStringLiteral("no new frames");
        });
    add("device list context menu: Add Remote Camera", "the network card's row",
        "only that entry; its dialog refuses a loopback address with its message and closes on Cancel",
        [](Walk& walk) {
            QTreeWidget* tree = walk.colourTree;
            if (!tree)
                return QStringLiteral("no device list");
            QTreeWidgetItem* card = nullptr;
            QStringList rows;
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                const int type = (*it)->data(0, VeskDeviceTree::ItemTypeRole).toInt();
                // Each row's text and type are noted on the way, for the message only. When no
                // card is found, the message shows what the tree held instead.
                rows << QStringLiteral("%1 (%2%3)")
                            .arg((*it)->text(0))
                            .arg(type)
                            .arg((*it)->isHidden() ? ", hidden" : "");
                if (!card && type == VeskDeviceTree::ItemNetWork)
                    card = *it;
            }
            if (!card)
                return QStringLiteral("no network card listed: %1").arg(rows.join(QStringLiteral(", ")));
            tree->scrollToItem(card);
            QStringList texts;
            if (!rowMenuAt(tree, card, QString(), &texts))
                return QStringLiteral("no menu on the card's row \"%1\"").arg(card->text(0));
            // The whole list is compared, so an extra entry fails the row as much as a missing
            // one.
            if (texts != QStringList { QStringLiteral("Add Remote Camera") })
                return QStringLiteral("offered: %1").arg(texts.join(QStringLiteral(", ")));
            // The refusal is a box of its own over the dialog, answered here
            // as it comes.
            QStringList boxes;
            bool refusedBox = false;
            QTimer answer;
            // This timer answers the refusal box while the dialog's loop and the wait below are
            // running. It is a local one and works on the locals around it; it is stopped once the
            // dialog is done and goes with the function in any case.
            QObject::connect(&answer, &QTimer::timeout, [&] {
                for (QWidget* box : shownOf("CustomMessageBox")) {
                    const QString texts = textsOf(box).simplified();
                    // A box without text is left for the next tick, so that one which is just
                    // coming up is not answered before its message can be read.
                    if (texts.isEmpty())
                        continue;
                    boxes << texts;
                    refusedBox = refusedBox
                        || texts.contains(QStringLiteral("Check the validity of the IP address."));
                    clickBoxButton(box, QStringLiteral("OK"));
                }
            });
            answer.start(50);
            QString typed;
            bool refused = false;
            const bool up = opens(
                "QAddCameraWidget",
                [&] { rowMenuAt(tree, card, QStringLiteral("Add Remote Camera"), &texts); },
                [&](QWidget* dialog) {
                    auto* edit = dialog->findChild<QLineEdit*>();
                    CustomPushButton* ok = shownButton(dialog, QStringLiteral("OK"), 2000);
                    if (!edit || !ok)
                        return;
                    edit->setFocus();
                    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(edit, QStringLiteral("127.0.0.7"));
                    typed = edit->text();
                    QTest::mouseClick(ok, Qt::LeftButton);
                    // Refused means both: the box with the message came, and the dialog is still
                    // there for another try. A dialog that closed after the message would have
                    // taken the address.
                    refused = QTest::qWaitFor([&] { return refusedBox; }, 3000) && dialog->isVisible();
                });
            answer.stop();
            if (!up)
                return QStringLiteral("the dialog did not come up");
            if (!refused)
                return QStringLiteral("\"%1\" not refused; boxes: %2")
                    .arg(typed, boxes.join(QStringLiteral(" | ")));
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
            // The colour camera current again for the rows after.
            if (!selectRow(walk, kColour, walk.colour))
                return QStringLiteral("the colour camera not current again");
            QLocalCfg* cfg = QLocalCfg::Instance();
            // The address is expected to be remembered although it was refused, so this compares
            // the settings with what was typed and not with an accepted camera.
            return cfg && cfg->GetRemoteCamIP() == QStringLiteral("127.0.0.7")
                ? QString()
                : QStringLiteral("remembered \"%1\"").arg(cfg ? cfg->GetRemoteCamIP() : QString());
        });
    add("device list context menu: Save GenICam XML", "VKGC0002 grabbing",
        "the camera's description written where the file dialog was answered", [](Walk& walk) {
            QTreeWidgetItem* row = walk.colourTree ? rowOf(walk.colourTree, kColour) : nullptr;
            if (!row)
                return QStringLiteral("no row");
            const QString target = walk.shots + QStringLiteral("/colour-description.xml");
            QString proposed;
            // Stores the program's proposal and answers with a path of the walk's own. The
            // proposal is checked at the end for its file type only, while the content is read
            // from the path given here.
            answerNextFileDialog(
                walk.w, [&](const QString&) { return target; }, &proposed);
            // The saved file's note, when it comes as a box, is answered.
            ModalWatcher boxes(walk.w, QStringLiteral("OK"));
            QStringList texts;
            if (!rowMenuAt(walk.colourTree, row, QStringLiteral("Save GenICam XML"), &texts))
                return QStringLiteral("no menu");
            if (!QTest::qWaitFor([&] { return QFileInfo(target).size() > 0; }, 5000))
                return QStringLiteral("no file written; proposed \"%1\"; boxes: %2")
                    .arg(proposed, boxes.seen().join(QStringLiteral(" | ")));
            QFile file(target);
            if (!file.open(QIODevice::ReadOnly))
                return QStringLiteral("the file does not open");
            const QByteArray xml = file.readAll();
            // RegisterDescription is the root element of a GenICam description, so finding it
            // shows that the camera's XML was written and not an error text or an empty frame.
            if (!xml.contains("RegisterDescription"))
                return QStringLiteral("not a GenICam description: %1").arg(QString::fromUtf8(xml.left(80)));
            // The proposal is the model's name in the save folder.
            return proposed.endsWith(QStringLiteral(".xml"))
                ? QString()
                : QStringLiteral("proposed \"%1\"").arg(proposed);
        });
    add("device list context menu: Multicast Settings", "VKGC0002 connected, stopped",
        "refused while grabbing; the multicast dialog once stopped", [](Walk& walk) {
            QTreeWidgetItem* row = walk.colourTree ? rowOf(walk.colourTree, kColour) : nullptr;
            if (!row)
                return QStringLiteral("no row");
            // The point is worked out once and used for both menus, before and after the camera
            // stops, which relies on the row keeping its place in the list.
            const QPoint at = walk.colourTree->visualItemRect(row).center();
            QStringList texts, enabled;
            contextMenuAt(walk.colourTree->viewport(), at, QString(), &texts, &enabled);
            if (enabled.contains(QStringLiteral("Multicast Settings")))
                return QStringLiteral("enabled while grabbing");
            QString why = clickRaisedViewButton(walk.w, walk.colour, "VeskGrabbing");
            if (!why.isEmpty())
                return why;
            if (!QTest::qWaitFor([&] { return !grabbing(walk.colour); }, 5000))
                return QStringLiteral("still grabbing");
            const bool up = opens("QMulitcastSettingDlg", [&] {
                contextMenuAt(walk.colourTree->viewport(), at, QStringLiteral("Multicast Settings"), &texts);
            });
            QString again;
            // The camera is started again before the row judges the dialog, so a failure here does
            // not leave the next rows with a stopped camera. Up to three tries, each with a pause,
            // since the toolbar may still be hidden when the dialog has just gone.
            for (int attempt = 0; attempt < 3 && !grabbing(walk.colour); ++attempt) {
                QTest::qWait(300);
                again = clickRaisedViewButton(walk.w, walk.colour, "VeskGrabbing");
                QTest::qWaitFor([&] { return grabbing(walk.colour); }, 2000);
            }
            if (!up)
                return QStringLiteral("the dialog did not come up");
            return grabbing(walk.colour) ? QString() : QStringLiteral("not grabbing again: ") + again;
        });
    add("device list context menu: Stick to Top, then Cancel Sticking to Top", "VKGC0002 not on top",
        "the camera in the settings' stay-top list, then out of it", [](Walk& walk) {
            QLocalCfg* cfg = QLocalCfg::Instance();
            // Answers false without settings, so the first pass, which waits for true, then fails
            // instead of passing by accident.
            auto onTop = [&] { return cfg && cfg->GetStayTopCameras().contains(kColour); };
            for (const bool wanted : { true, false }) {
                // Looked up again in each pass, because a camera kept on top can change its place
                // in the list and the old item need not be valid any longer.
                QTreeWidgetItem* row = walk.colourTree ? rowOf(walk.colourTree, kColour) : nullptr;
                if (!row)
                    return QStringLiteral("no row");
                QStringList texts;
                rowMenuAt(walk.colourTree, row,
                    wanted ? QStringLiteral("Stick to Top") : QStringLiteral("Cancel Sticking to Top"),
                    &texts);
                if (!QTest::qWaitFor([&] { return onTop() == wanted; }, 3000))
                    return QStringLiteral("stay-top %1 after %2")
                        .arg(onTop())
                        .arg(texts.join(QStringLiteral(", ")));
            }
            return QString();
        });

    // The feature panel's toolbar for the current camera.
    add("feature panel toolbar: Import, Export, FileAccess", "VKGC0002 current and grabbing", "disabled",
        [](Walk& walk) {
            if (!pickCamera(walk.colour))
                return QStringLiteral("not current");
            // These three work only on a stopped camera, and the rows for them come later, after
            // the batch stop or after stopping the camera on their own. Here the buttons must be
            // visible and disabled at the same time.
            for (const char* name : { "VeskFeatureImport", "VeskFeatureExport", "VeskFeatureFileAccess" }) {
                CustomPushButton* b = mainButton(walk.w, name);
                if (!b || !b->isVisible())
                    return QStringLiteral("no %1").arg(QLatin1String(name));
                if (b->isEnabled())
                    return QStringLiteral("%1 enabled while grabbing").arg(QLatin1String(name));
            }
            return QString();
        });
    add("feature panel toolbar: User Set Control", "VKGC0002 current and grabbing", "the user set dialog",
        [](Walk& walk) {
            QString why;
            const bool up
                = opens("VeskFeatureSaveWidget", [&] { why = clickMain(walk.w, "VeskFeatureSave"); });
            if (!why.isEmpty())
                return why;
            return up ? QString() : QStringLiteral("the dialog did not come up");
        });
    add("feature panel toolbar: FileAccess", "VKGC0002 current and stopped", "the file access dialog",
        [](Walk& walk) {
            QString why = clickRaisedViewButton(walk.w, walk.colour, "VeskGrabbing");
            if (!why.isEmpty())
                return why;
            if (!QTest::qWaitFor([&] { return !grabbing(walk.colour); }, 5000))
                return QStringLiteral("still grabbing");
            CustomPushButton* b = mainButton(walk.w, "VeskFeatureFileAccess");
            // The button follows the camera's state with some delay after the stop, so the row
            // waits for it. If it stays disabled, clickMain gives that as the reason.
            QTest::qWaitFor([&] { return b && b->isEnabled(); }, 3000);
            const bool up
                = opens("VeskFileAccessDialog", [&] { why = clickMain(walk.w, "VeskFeatureFileAccess"); });
            // Grabbing again for the rows after.
            // The toolbar may still be hidden by the dialog that just went.
            QString again;
            for (int attempt = 0; attempt < 3 && !grabbing(walk.colour); ++attempt) {
                QTest::qWait(300);
                again = clickRaisedViewButton(walk.w, walk.colour, "VeskGrabbing");
                QTest::qWaitFor([&] { return grabbing(walk.colour); }, 2000);
            }
            if (!why.isEmpty())
                return why;
            if (!up)
                return QStringLiteral("the dialog did not come up");
            return grabbing(walk.colour) ? QString() : QStringLiteral("not grabbing again: ") + again;
        });
    add("feature panel toolbar: user level", "VKGC0002 current",
        "the other level chosen from the combo's list is stored, and back", [](Walk& walk) {
            QLocalCfg* cfg = QLocalCfg::Instance();
            QComboBox* combo = nullptr;
            for (QWidget* bar : shownOf("VeskFeatureToolBar")) {
                if (auto* c = bar->findChild<QComboBox*>(); c && c->isVisible())
                    combo = c;
            }
            if (!cfg || !combo)
                return QStringLiteral("no shown user-level combo");
            const int before = cfg->GetUserLevel();
            QStringList stored;
            for (int pass = 0; pass < 2; ++pass) {
                // The combo is taken to have two entries, 0 and 1, so one minus the current index
                // is the other one: from 0 to 1 in the first pass and back to 0 in the second. The
                // index is also the number stored in the settings.
                const int wanted = 1 - combo->currentIndex();
                // As a user picks it: the list opened with a click, the
                // other entry reached with the arrow keys and taken.
                QTest::mouseClick(combo, Qt::LeftButton);
                if (!QTest::qWaitFor([&] { return combo->view() && combo->view()->isVisible(); }, 3000))
                    return QStringLiteral("the list did not open");
                // The arrow key depends on where the list stands: from 0 to 1 it goes down, from 1
                // to 0 up. Return then takes the marked entry and closes the list.
                QTest::keyClick(combo->view(), wanted > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
                QTest::keyClick(combo->view(), Qt::Key_Return);
                if (!QTest::qWaitFor([&] { return cfg->GetUserLevel() == wanted; }, 3000))
                    return QStringLiteral("stored level %1, wanted %2 (%3)")
                        .arg(cfg->GetUserLevel())
                        .arg(wanted)
                        .arg(combo->itemText(wanted));
                stored << combo->currentText();
            }
            if (cfg->GetUserLevel() != before)
                return QStringLiteral("not back: %1").arg(cfg->GetUserLevel());
            // The level's number alone could change without the combo showing it, so the two texts
            // must differ as well.
            return stored.size() == 2 && stored[0] != stored[1]
                ? QString()
                : QStringLiteral("levels shown: %1").arg(stored.join(QStringLiteral(", ")));
        });
    add("feature panel toolbar: Langue", "the feature names in English",
        "the feature-name language turns, and back", [](Walk& walk) {
            QLocalCfg* cfg = QLocalCfg::Instance();
            if (!cfg)
                return QStringLiteral("no settings");
            const QString before = cfg->m_strFeatureLangue;
            QString why = clickMain(walk.w, "VeskFeatureLangue");
            if (!why.isEmpty())
                return why;
            // Read right after the first click and judged only after the second one, so the
            // language of the feature names is turned back even when it did not change as
            // expected.
            const QString turned = cfg->m_strFeatureLangue;
            QTest::qWait(300);
            why = clickMain(walk.w, "VeskFeatureLangue");
            if (!why.isEmpty())
                return why;
            if (turned == before)
                return QStringLiteral("stayed %1").arg(before);
            return cfg->m_strFeatureLangue == before
                ? QString()
                : QStringLiteral("not back: %1").arg(cfg->m_strFeatureLangue);
        });

    add("feature panel toolbar: Refresh", "VKGC0002 current; its exposure changed on the camera alone",
        "the tree reads the camera again and shows the new exposure", [](Walk& walk) {
            if (!pickCamera(walk.colour))
                return QStringLiteral("not current");
            VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
            // The tree is asked for only when it exists already for this camera. Without a panel
            // or a tree the pointer stays null and the exposure reads as -1, which ends the row
            // with its own message.
            VeskFeatureTree* tree = panel && panel->isFeatureTreeExist(walk.colour)
                ? panel->featureTree(walk.colour, false)
                : nullptr;
            auto treeExposure = [&] {
                VeskPropertyTreeItem* item
                    = tree ? tree->propertyItemByName(QStringLiteral("ExposureTime")) : nullptr;
                // The tree's reader writes the value under the item's lock.
                VeskItemDataLocker lock(item);
                // The value is used only if the item holds a floating-point one. A missing row or
                // a value of another type gives -1, the same mark as in exposureOf.
                auto* value = item ? dynamic_cast<CTreeFloatItemValue*>(item->value()) : nullptr;
                return value ? value->m_fValue : -1.0f;
            };
            const float before = treeExposure();
            if (before < 0)
                return QStringLiteral("no exposure row in the tree");
            // Moves the exposure by 1000 towards the side with room: 5000 becomes 4000, 500
            // becomes 1500. The new value differs clearly from the old one and stays positive.
            const float changed = before > 2000.0f ? before - 1000.0f : before + 1000.0f;
            QCameraTask* camera = cameraTask(walk.colour);
            // Set through the camera's task and not through the tree, so the tree still shows the
            // old value until Refresh makes it read the camera again.
            if (!camera || !camera->SetFloatNodePropertyValue(QStringLiteral("ExposureTime"), changed))
                return QStringLiteral("the camera took no new exposure");
            const QString why = clickMain(walk.w, "VeskFeatureRefresh");
            if (!why.isEmpty())
                return why;
            // Compared with a margin of a half, as the camera and the tree hold floating-point
            // values that may not come back bit for bit. The step of 1000 is far larger, so the
            // old value cannot pass.
            return QTest::qWaitFor([&] { return qAbs(treeExposure() - changed) < 0.5f; }, 5000)
                ? QString()
                : QStringLiteral("the tree shows %1, the camera %2").arg(treeExposure()).arg(changed);
        });

    // The thermal camera, opened from the device list into the empty cell,
    // for its screening tool and the feature panel's temperature page.
    add("device list: double-click on VKTH0005, drag onto a cell, its view's Start Acquisition",
        "VKTH0005 closed", "the thermal camera open, dragged into the empty cell and grabbing",
        [](Walk& walk) { return openIntoCell(walk.w, kThermal, 1, 1, &walk.thermal); });
    add("view toolbar: TemperatureSet, then its Cancel", "VKTH0005 grabbing",
        "the screening tool; Cancel asks \"Are you sure you have set the parameter?\", OK closes it",
        [](Walk& walk) {
            if (walk.thermal < 0 || !grabbing(walk.thermal))
                return QStringLiteral("the thermal camera is not grabbing");
            // Inside the tool's own loop: its Cancel pressed once, the
            // question it asks answered with OK.
            bool toolSeen = false;
            bool cancelled = false;
            QStringList asked;
            QElapsedTimer since;
            QTimer poll;
            // The tool and its question each run a loop of their own, so one timer has to serve
            // both: the first part looks for the question after Cancel, the second for the tool
            // itself. The question is looked for first because the tool is still shown below it.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                // The question is a window of its own over the tool.
                if (cancelled) {
                    for (QWidget* box : shownOf("CustomMessageBox")) {
                        const QString texts = textsOf(box);
                        if (texts.isEmpty())
                            continue;
                        asked << texts.simplified();
                        clickBoxButton(box, QStringLiteral("OK"));
                        return;
                    }
                }
                const QList<QWidget*> tools = shownOf("TestTemperatureWidget");
                if (QWidget* modal = tools.isEmpty() ? nullptr : tools.first()) {
                    toolSeen = true;
                    if (cancelled) {
                        // A Cancel that neither asked nor closed fails the
                        // row instead of holding the walk in the tool.
                        if (since.elapsed() > 5000)
                            if (auto* dialog = qobject_cast<QDialog*>(modal))
                                dialog->reject();
                        return;
                    }
                    auto* cancel = modal->findChild<QAbstractButton*>(QStringLiteral("CancelButton"));
                    if (cancel && cancel->isVisible()) {
                        // Marked before the click is queued. The next tick then looks for the
                        // question and does not press Cancel a second time; the clock beside it
                        // measures how long the tool stays after that.
                        cancelled = true;
                        since.start();
                        // Out of this poll: the question's own loop runs
                        // inside the click, and the poll answers it.
                        QTimer::singleShot(
                            0, cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
                    }
                }
            });
            poll.start(50);
            const QString why = clickRaisedViewButton(walk.w, walk.thermal, "TemperatureSet");
            // Needs the tool to have been seen first, or a tool that did not come up would count
            // as closed at once.
            const bool closed = QTest::qWaitFor(
                [&] { return toolSeen && shownOf("TestTemperatureWidget").isEmpty(); }, 8000);
            poll.stop();
            if (!why.isEmpty())
                return why;
            if (!toolSeen)
                return QStringLiteral("the screening tool did not come up");
            if (!asked.join(QLatin1Char(' '))
                     .contains(QStringLiteral("Are you sure you have set the parameter?")))
                return QStringLiteral("no question on Cancel; seen: %1")
                    .arg(asked.join(QStringLiteral(" | ")));
            return closed ? QString() : QStringLiteral("the tool stayed after OK");
        });
    add("Features dock navigator: Temperature Window", "VKTH0005 current and grabbing",
        "the temperature page shown in the dock", [](Walk& walk) {
            if (!pickCamera(walk.thermal))
                return QStringLiteral("the thermal camera is not current");
            // The page is reached by a row of the navigator, found by its text. The current camera
            // must be the thermal one beforehand, since the dock shows the features of the current
            // camera.
            if (!clickRow(walk.w, QStringLiteral("Temperature Window")))
                return QStringLiteral("no navigator row \"Temperature Window\"");
            return QTest::qWaitFor([] { return !shownOf("TempWindowDisplayWidget").isEmpty(); }, 3000)
                ? QString()
                : QStringLiteral("the page is not shown");
        });

    // The device list's own toolbar, for the camera selected in the list.
    add("device list toolbar: Stop Acquisition, then Start Acquisition", "VKGC0002 selected, grabbing",
        "the looks and tool tips follow the camera; it stops and grabs again", [](Walk& walk) {
            if (!selectRow(walk, kColour, walk.colour))
                return QStringLiteral("the row did not become current");
            CustomPushButton* connect = listButton(walk, "VeskConnect");
            CustomPushButton* acquire = listButton(walk, "VeskGrabbing");
            if (!connect || !acquire)
                return QStringLiteral("no connect or acquisition button");
            QStringList wrong;
            // The tool tip carries the hot key after two spaces, so the whole text is compared,
            // key included. It also tells the button's look: an open camera must offer to
            // disconnect.
            if (!connect->isEnabled() || connect->toolTip() != QStringLiteral("Disconnect Camera  F1"))
                wrong << QStringLiteral("connect \"%1\"").arg(connect->toolTip());
            if (acquire->toolTip() != QStringLiteral("Stop Acquisition  F2"))
                wrong << QStringLiteral("acquisition \"%1\"").arg(acquire->toolTip());
            for (const char* batch : { "VeskBatchStartGrabbing", "VeskBatchStopGrabbing" }) {
                CustomPushButton* b = listButton(walk, batch);
                if (!b || !b->isEnabled())
                    wrong << QStringLiteral("%1 disabled").arg(QLatin1String(batch));
            }
            if (!wrong.isEmpty())
                return wrong.join(QStringLiteral("; "));
            QString why = clickListButton(walk, "VeskGrabbing");
            if (!why.isEmpty())
                return why;
            if (!QTest::qWaitFor([&] { return !grabbing(walk.colour); }, 5000))
                return QStringLiteral("still grabbing");
            // The camera has stopped by now, but the button's text may follow later, so it gets a
            // wait of its own. Only then is the same button pressed again to start.
            if (!QTest::qWaitFor(
                    [&] { return acquire->toolTip() == QStringLiteral("Start Acquisition  F2"); }, 3000))
                return QStringLiteral("stopped, acquisition \"%1\"").arg(acquire->toolTip());
            QTest::qWait(150);
            why = clickListButton(walk, "VeskGrabbing");
            if (!why.isEmpty())
                return why;
            return QTest::qWaitFor([&] { return grabbing(walk.colour); }, 5000)
                ? QString()
                : QStringLiteral("not grabbing");
        });
    add("device list toolbar: Stop Batch Acquisition", "three cameras grabbing", "every camera stops",
        [](Walk& walk) {
            const QString why = clickListButton(walk, "VeskBatchStopGrabbing");
            if (!why.isEmpty())
                return why;
            // All three cameras must have stopped. The project rows after this one need that,
            // because the file entries are refused while any of them grabs, as the first rows of
            // the table show.
            return QTest::qWaitFor(
                       [&] {
                           return !grabbing(walk.colour) && !grabbing(walk.mono) && !grabbing(walk.thermal);
                       },
                       8000)
                ? QString()
                : QStringLiteral("grabbing: colour %1, mono %2, thermal %3")
                      .arg(grabbing(walk.colour))
                      .arg(grabbing(walk.mono))
                      .arg(grabbing(walk.thermal));
        });

    // Project files, with every camera stopped.
    add("File > Save", "the cameras stopped, no project file",
        "Save enabled, Save As not; the file holds every open camera and becomes the project",
        [](Walk& walk) {
            QAction* save = menuAction(walk.w, "FileSaveAction");
            QAction* saveAs = menuAction(walk.w, "FileSaveAsAction");
            QAction* open = menuAction(walk.w, "FileOpenAction");
            if (!save || !saveAs || !open)
                return QStringLiteral("no file entries");
            // Save As needs a project to copy from, so before the first save it must still be
            // disabled while Save and Open are not. The row's last check is that the save has
            // enabled it.
            if (!QTest::qWaitFor([&] { return save->isEnabled(); }, 3000) || saveAs->isEnabled()
                || !open->isEnabled())
                return QStringLiteral("Open %1, Save %2, Save As %3")
                    .arg(open->isEnabled())
                    .arg(save->isEnabled())
                    .arg(saveAs->isEnabled());
            // With native separators, because this text is later compared with the program's
            // project path and used as the name of the entry in the Open Recent menu.
            walk.project = QDir::toNativeSeparators(walk.shots + QStringLiteral("/walk.mcfg"));
            // Read before saving, so it is the value that goes into the file. The Open Recent row
            // changes the exposure afterwards and expects this one back.
            walk.savedExposure = exposureOf(walk.mono);
            const QString target = walk.project;
            answerNextFileDialog(
                walk.w, [target](const QString&) { return target; }, nullptr);
            if (!chooseAgain(walk.w, "VeskFileMenu", "FileSaveAction"))
                return QStringLiteral("entry not chosen");
            if (!QTest::qWaitFor([&] { return projectNow() == target; }, 15000))
                return QStringLiteral("project \"%1\"").arg(projectNow());
            // The saved hint closes by itself.
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
            const QByteArray bytes = bytesOf(target);
            // The file is searched for the serial numbers as plain bytes, so the check does not
            // depend on how the rest of the file is laid out.
            for (const QString& serial : { kColour, kMono, kThermal }) {
                if (!bytes.contains(serial.toLatin1()))
                    return QStringLiteral("%1 not in the file").arg(serial);
            }
            return saveAs->isEnabled() ? QString() : QStringLiteral("Save As still disabled");
        });
    add("File > Save As", "a project file open", "the same cameras into the new file, now the project",
        [](Walk& walk) {
            walk.projectCopy = QDir::toNativeSeparators(walk.shots + QStringLiteral("/walk-copy.mcfg"));
            const QString target = walk.projectCopy;
            answerNextFileDialog(
                walk.w, [target](const QString&) { return target; }, nullptr);
            if (!chooseAgain(walk.w, "VeskFileMenu", "FileSaveAsAction"))
                return QStringLiteral("entry not chosen");
            if (!QTest::qWaitFor([&] { return projectNow() == target; }, 15000))
                return QStringLiteral("project \"%1\"").arg(projectNow());
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
            const QByteArray bytes = bytesOf(target);
            for (const QString& serial : { kColour, kMono, kThermal }) {
                if (!bytes.contains(serial.toLatin1()))
                    return QStringLiteral("%1 not in the copy").arg(serial);
            }
            const QStringList recent = recentEntries(walk);
            // The newest project is first and carries the mark of the open one: the copy with its
            // mark, then the first project without. The three open rows that follow check the same
            // two paths and see them change places each time.
            return recent == QStringList { QStringLiteral("* ") + walk.projectCopy, walk.project }
                ? QString()
                : QStringLiteral("recent: %1").arg(recent.join(QStringLiteral(" | ")));
        });
    add("File > Open Recent: the first project", "the copy open; the mono camera's exposure changed since",
        "asks whether to save the open project; the first one read back into the cameras and checked",
        [](Walk& walk) {
            const float changed
                = walk.savedExposure > 2000.0f ? walk.savedExposure - 1000.0f : walk.savedExposure + 1000.0f;
            QCameraTask* camera = cameraTask(walk.mono);
            if (walk.savedExposure < 0 || !camera
                || !camera->SetFloatNodePropertyValue(QStringLiteral("ExposureTime"), changed))
                return QStringLiteral("the mono camera's exposure not changed");
            // Cancel declines to save the project that is open, and the opening goes on. The
            // question is asked only because a project is open, so the row also checks that it
            // came.
            ModalWatcher boxes(walk.w, QStringLiteral("Cancel"));
            if (!chooseNested(walk.w, QStringLiteral("VeskFileMenu"),
                    { QStringLiteral("FileRecentMenu"), walk.project }))
                return QStringLiteral("entry not chosen: %1")
                    .arg(recentEntries(walk).join(QStringLiteral(" | ")));
            if (!QTest::qWaitFor([&] { return projectNow() == walk.project; }, 15000))
                return QStringLiteral("project \"%1\"; boxes: %2")
                    .arg(projectNow(), boxes.seen().join(QStringLiteral(" | ")));
            if (!boxes.sawText(QStringLiteral("Save the project file?")))
                return QStringLiteral("no question; boxes: %1").arg(boxes.seen().join(QStringLiteral(" | ")));
            // Separate from the wait for the project's name, since the values may reach the camera
            // later than the name changes. The exposure was moved by 1000 above, so a margin of a
            // half tells the saved value from the changed one.
            if (!QTest::qWaitFor(
                    [&] { return qAbs(exposureOf(walk.mono) - walk.savedExposure) < 0.5f; }, 10000))
                return QStringLiteral("exposure %1, saved %2")
                    .arg(exposureOf(walk.mono))
                    .arg(walk.savedExposure);
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
            const QStringList recent = recentEntries(walk);
            return recent == QStringList { QStringLiteral("* ") + walk.project, walk.projectCopy }
                ? QString()
                : QStringLiteral("recent: %1").arg(recent.join(QStringLiteral(" | ")));
        });
    add("main toolbar: Open", "the first project open",
        "asks whether to save the open project; the copy chosen in the file dialog opened and checked",
        [](Walk& walk) {
            // The question after the file dialog is answered Cancel; the
            // file dialog is left to its own answer.
            bool asked = false;
            QTimer question;
            QObject::connect(&question, &QTimer::timeout, [&] {
                for (QWidget* box : shownOf("CustomMessageBox")) {
                    // asked becomes true only if the box held this question and its button could
                    // be pressed. Other boxes are left alone, so they remain visible to the watch
                    // over stray boxes.
                    if (textsOf(box).contains(QStringLiteral("Save the project file?"))
                        && clickBoxButton(box, QStringLiteral("Cancel")))
                        asked = true;
                }
            });
            question.start(50);
            const QString copy = walk.projectCopy;
            answerNextFileDialog(
                walk.w, [copy](const QString&) { return copy; }, nullptr);
            const QString why = clickMain(walk.w, "FileOpenBtn");
            if (!why.isEmpty())
                return why;
            if (!QTest::qWaitFor([&] { return projectNow() == copy; }, 15000))
                return QStringLiteral("project \"%1\"").arg(projectNow());
            if (!asked)
                return QStringLiteral("no question whether to save the open project");
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
            const QStringList recent = recentEntries(walk);
            return recent == QStringList { QStringLiteral("* ") + copy, walk.project }
                ? QString()
                : QStringLiteral("recent: %1").arg(recent.join(QStringLiteral(" | ")));
        });
    add("main toolbar: Save", "the copy open, its file gone",
        "written again at the open project, no name asked", [](Walk& walk) {
            const QString copy = walk.projectCopy;
            // The file is deleted so that its coming back proves the save. Its old content could
            // otherwise not be told from a new one.
            if (!QFile::remove(copy))
                return QStringLiteral("the copy was not there");
            // A file dialog here fails the row instead of holding the walk.
            bool asked = false;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    dialog && dialog->inherits("QFileDialog")) {
                    // Noted first and then dismissed. The verdict comes further down, so the save
                    // can end and the modal windows can go before the row returns.
                    asked = true;
                    dialog->reject();
                }
            });
            watch.start(50);
            const QString why = clickMain(walk.w, "FileSaveBtn");
            if (!why.isEmpty())
                return why;
            const bool written = QTest::qWaitFor([&] { return QFileInfo(copy).size() > 0; }, 15000);
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
            if (asked)
                return QStringLiteral("a file name was asked");
            if (!written)
                return QStringLiteral("nothing written");
            // The project's name must be the same as before: a plain save writes to the open
            // project and does not switch to another file.
            return bytesOf(copy).contains(kMono.toLatin1()) && projectNow() == copy
                ? QString()
                : QStringLiteral("project \"%1\"").arg(projectNow());
        });
    add("File > Open", "the copy open",
        "asks whether to save the open project; the first project chosen in the file dialog opened",
        [](Walk& walk) {
            bool asked = false;
            QTimer question;
            QObject::connect(&question, &QTimer::timeout, [&] {
                for (QWidget* box : shownOf("CustomMessageBox")) {
                    if (textsOf(box).contains(QStringLiteral("Save the project file?"))
                        && clickBoxButton(box, QStringLiteral("Cancel")))
                        asked = true;
                }
            });
            question.start(50);
            const QString first = walk.project;
            answerNextFileDialog(
                walk.w, [first](const QString&) { return first; }, nullptr);
            if (!chooseAgain(walk.w, "VeskFileMenu", "FileOpenAction"))
                return QStringLiteral("entry not chosen");
            // From here on the first project is the open one again, which the recent list checks
            // below. The rows that follow do not open another project.
            if (!QTest::qWaitFor([&] { return projectNow() == first; }, 15000))
                return QStringLiteral("project \"%1\"").arg(projectNow());
            if (!asked)
                return QStringLiteral("no question whether to save the open project");
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
            const QStringList recent = recentEntries(walk);
            return recent == QStringList { QStringLiteral("* ") + first, walk.projectCopy }
                ? QString()
                : QStringLiteral("recent: %1").arg(recent.join(QStringLiteral(" | ")));
        });
    add("feature panel toolbar: Export", "VKGC0002 current and stopped",
        "the features written where the file dialog was answered, the saved notice naming its folder",
        [](Walk& walk) {
            if (!selectRow(walk, kColour, walk.colour))
                return QStringLiteral("not current");
            CustomPushButton* b = mainButton(walk.w, "VeskFeatureExport");
            if (!b || !QTest::qWaitFor([&] { return b->isEnabled(); }, 3000))
                return QStringLiteral("Export not enabled while stopped");
            // Keeps the notices that come up by themselves, from before the click on, as the one
            // about the saved file may be gone again by the time the row looks for it.
            BoxKeeper notices;
            QString proposed;
            QString target;
            const QString folder = walk.shots;
            answerNextFileDialog(
                walk.w,
                [&](const QString& offered) {
                    // The program's own file name is kept and only the folder is replaced, so the
                    // name that it proposes can be checked for the serial number. target stays
                    // empty until the dialog has really asked.
                    target = folder + QLatin1Char('/') + QFileInfo(offered).fileName();
                    return target;
                },
                &proposed);
            walk.exportedExposure = exposureOf(walk.colour);
            const QString why = clickMain(walk.w, "VeskFeatureExport");
            if (!why.isEmpty())
                return why;
            // An empty target means that the file dialog has not been answered yet, so it is
            // tested before the file's size is asked for.
            if (!QTest::qWaitFor([&] { return !target.isEmpty() && QFileInfo(target).size() > 0; }, 10000))
                return QStringLiteral("nothing written; proposed \"%1\"").arg(proposed);
            if (!QFileInfo(proposed).fileName().contains(kColour))
                return QStringLiteral("proposed \"%1\"").arg(proposed);
            walk.features = target;
            const QString named = QDir::toNativeSeparators(folder);
            if (!QTest::qWaitFor(
                    [&] {
                        return std::any_of(
                            notices.seen().begin(), notices.seen().end(), [&](const QString& t) {
                                // One notice has to hold both the message and the folder. Two
                                // different notices with one half each would not do.
                                return t.contains(QStringLiteral("Save features succeed."))
                                    && t.contains(named);
                            });
                    },
                    5000))
                return QStringLiteral("notices: %1").arg(notices.seen().join(QStringLiteral(" | ")));
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 8000);
            return QString();
        });
    add("feature panel toolbar: Import",
        "VKGC0002 current and stopped; its exposure changed since the export",
        "the exported file read back into the camera, reported completed", [](Walk& walk) {
            if (walk.features.isEmpty() || walk.exportedExposure < 0)
                return QStringLiteral("nothing exported");
            // Changed on the camera after the export, in the same way as in the Refresh row. The
            // import then has something to undo, and the old exposure coming back can only be the
            // file's value.
            const float changed = walk.exportedExposure > 2000.0f ? walk.exportedExposure - 1000.0f
                                                                  : walk.exportedExposure + 1000.0f;
            QCameraTask* camera = cameraTask(walk.colour);
            if (!camera || !camera->SetFloatNodePropertyValue(QStringLiteral("ExposureTime"), changed))
                return QStringLiteral("the exposure not changed");
            ModalWatcher boxes(walk.w, QStringLiteral("OK"));
            const QString file = walk.features;
            answerNextFileDialog(
                walk.w, [file](const QString&) { return file; }, nullptr);
            const QString why = clickMain(walk.w, "VeskFeatureImport");
            if (!why.isEmpty())
                return why;
            // The completed message and the value are waited for one after the other, so a message
            // without effect on the camera fails at the second wait.
            if (!QTest::qWaitFor(
                    [&] { return boxes.sawText(QStringLiteral("Loading features completed.")); }, 15000))
                return QStringLiteral("boxes: %1").arg(boxes.seen().join(QStringLiteral(" | ")));
            return QTest::qWaitFor(
                       [&] { return qAbs(exposureOf(walk.colour) - walk.exportedExposure) < 0.5f; }, 5000)
                ? QString()
                : QStringLiteral("exposure %1, exported %2")
                      .arg(exposureOf(walk.colour))
                      .arg(walk.exportedExposure);
        });
    add("device list context menu: Dead Pixel Correction", "VKGM0001 connected, stopped",
        "offered and enabled; the dead-pixel dialog", [](Walk& walk) {
            QStringList texts, enabled;
            if (!rowMenu(walk, kMono, QString(), &texts, &enabled))
                return QStringLiteral("no menu");
            // Must be enabled for the stopped mono camera, while the row over the grabbing colour
            // camera expects the same entry not to be enabled. It has to stay before the batch
            // start that follows.
            if (!enabled.contains(QStringLiteral("Dead Pixel Correction")))
                return QStringLiteral("not offered while stopped: %1").arg(texts.join(QStringLiteral(", ")));
            const bool up = opens("VeskDeadPixelDialog",
                [&] { rowMenu(walk, kMono, QStringLiteral("Dead Pixel Correction"), &texts); });
            return up ? QString() : QStringLiteral("the dialog did not come up");
        });
    add("device list toolbar: Start Batch Acquisition", "three cameras open, stopped", "every camera grabs",
        [](Walk& walk) {
            const QString why = clickListButton(walk, "VeskBatchStartGrabbing");
            if (!why.isEmpty())
                return why;
            return QTest::qWaitFor(
                       [&] { return grabbing(walk.colour) && grabbing(walk.mono) && grabbing(walk.thermal); },
                       8000)
                ? QString()
                : QStringLiteral("grabbing: colour %1, mono %2, thermal %3")
                      .arg(grabbing(walk.colour))
                      .arg(grabbing(walk.mono))
                      .arg(grabbing(walk.thermal));
        });
    add("device list toolbar: Disconnect Camera, then Connect Camera", "VKTH0005 selected, grabbing",
        "closed with the connect look and acquisition disabled, then open again", [](Walk& walk) {
            if (!selectRow(walk, kThermal, walk.thermal))
                return QStringLiteral("the row did not become current");
            QString why = clickListButton(walk, "VeskConnect");
            if (!why.isEmpty())
                return why;
            // The camera's ID is used before and after the closing, so connecting again is checked
            // on the same entry of the device list and not on a new one.
            if (!QTest::qWaitFor([&] { return !connected(walk.thermal); }, 8000))
                return QStringLiteral("still connected");
            CustomPushButton* connect = listButton(walk, "VeskConnect");
            CustomPushButton* acquire = listButton(walk, "VeskGrabbing");
            if (!QTest::qWaitFor(
                    [&] {
                        return connect->toolTip() == QStringLiteral("Connect Camera  F1")
                            && !acquire->isEnabled();
                    },
                    3000))
                return QStringLiteral("closed: connect \"%1\", acquisition enabled %2")
                    .arg(connect->toolTip())
                    .arg(acquire->isEnabled());
            QTest::qWait(150);
            why = clickListButton(walk, "VeskConnect");
            if (!why.isEmpty())
                return why;
            return QTest::qWaitFor([&] { return connected(walk.thermal); }, 10000)
                ? QString()
                : QStringLiteral("not open again");
        });
    add("hot key F1 (Connect)", "VKTH0005 current and open", "the camera closes, and opens again",
        [](Walk& walk) {
            // The camera was opened again by the row before, and an indicator of that may still be
            // up. A hot key sent under a modal window would not reach the main window.
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
            if (COMMONINTERFACE::currentCameraID() != walk.thermal
                && !selectRow(walk, kThermal, walk.thermal))
                return QStringLiteral("current camera %1").arg(COMMONINTERFACE::currentCameraID());
            if (!walk.keys->focus(walk.w))
                return QStringLiteral("no focus");
            hotKey(walk, kF1, 0);
            if (!QTest::qWaitFor([&] { return !connected(walk.thermal); }, 8000))
                return QStringLiteral("still connected");
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
            QTest::qWait(300);
            if (!walk.keys->focus(walk.w))
                return QStringLiteral("no focus after the close");
            hotKey(walk, kF1, 0);
            return QTest::qWaitFor([&] { return connected(walk.thermal); }, 10000)
                ? QString()
                : QStringLiteral("not open again");
        });

    add("device list context menu: Disconnect Camera, then Connect Camera",
        "the list collapsed, VKTH0005 open",
        "offered only while collapsed; the camera closes, then opens again", [](Walk& walk) {
            QStringList texts;
            if (!rowMenu(walk, kThermal, QString(), &texts))
                return QStringLiteral("no menu");
            if (texts.contains(QStringLiteral("Disconnect Camera")))
                return QStringLiteral("offered while expanded");
            CustomPushButton* collapse = deviceDockButton(walk, QStringLiteral("Collapse"));
            if (!collapse)
                return QStringLiteral("no Collapse button on the Device dock");
            QTest::mouseClick(collapse, Qt::LeftButton);
            QString why;
            for (const bool wanted : { false, true }) {
                texts.clear();
                const QString entry
                    = wanted ? QStringLiteral("Connect Camera") : QStringLiteral("Disconnect Camera");
                QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
                if (!rowMenu(walk, kThermal, entry, &texts)) {
                    why = QStringLiteral("no menu for %1").arg(entry);
                    // A break and not a return, so that the list is expanded again below in any
                    // case. The rows after this one work with the expanded list.
                    break;
                }
                if (!QTest::qWaitFor([&] { return connected(walk.thermal) == wanted; }, 10000)) {
                    why = QStringLiteral("%1 left connected %2; offered: %3")
                              .arg(entry)
                              .arg(connected(walk.thermal))
                              .arg(texts.join(QStringLiteral(", ")));
                    break;
                }
            }
            // Expanded again for the rows after.
            if (CustomPushButton* expand = deviceDockButton(walk, QStringLiteral("Expand")))
                QTest::mouseClick(expand, Qt::LeftButton);
            else if (why.isEmpty())
                why = QStringLiteral("no Expand button after the collapse");
            return why;
        });
    add("device list context menu: U3V Transfer Setting", "VKUC0003 opened from its row",
        "the USB transfer dialog; the camera closed again from its row", [](Walk& walk) {
            const QString usb = QStringLiteral("VKUC0003");
            long id = -1;
            QTreeWidget* tree = listedCamera(walk.w, usb, &id, 5000);
            if (!tree)
                return QStringLiteral("not listed");
            // Opened once the list shows it so and the busy indicator is
            // gone: a right click under the indicator opens no menu.
            if (!doubleClickRow(tree, usb)
                || !QTest::qWaitFor(
                    [&] {
                        return connected(id) && rowShowsOpen(tree, usb) && !QApplication::activeModalWidget();
                    },
                    15000))
                return QStringLiteral("not opened");
            QStringList texts;
            const bool up = opens("VeskUSBTransferSetDlg",
                [&] { rowMenu(walk, usb, QStringLiteral("U3V Transfer Setting"), &texts); });
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
            // The camera is closed before the dialog is judged. It is opened only for this row, so
            // it must not stay open for the next ones even if the dialog failed.
            const bool closed
                = clickRowButton(tree, usb) && QTest::qWaitFor([&] { return !connected(id); }, 10000);
            if (!up)
                return QStringLiteral("the dialog did not come up: %1").arg(texts.join(QStringLiteral(", ")));
            return closed ? QString() : QStringLiteral("not closed again");
        });

    add("device list context menu: Delete cti. File", "a producer file imported from the GenTL row's menu",
        "offered on its interfaces alone; they leave the list", [](Walk& walk) {
            QTreeWidget* tree = walk.colourTree;
            if (!tree)
                return QStringLiteral("no device list");
            // Collects the rows anew on each call, because an import and a deletion change the
            // list. Item pointers from before such a change should not be used after it.
            const auto rowsOf = [tree](int type) {
                QList<QTreeWidgetItem*> out;
                for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                    if ((*it)->data(0, VeskDeviceTree::ItemTypeRole).toInt() == type)
                        out << *it;
                }
                return out;
            };
            const QList<QTreeWidgetItem*> groups = rowsOf(VeskDeviceTree::ItemGenTLRoot);
            if (groups.isEmpty())
                return QStringLiteral("no GenTL row");
            // The number of interfaces that exist without the import. Both later checks lean on
            // it: it must grow after the import and be the same again after the deletion.
            const int before = rowsOf(VeskDeviceTree::ItemGenTLInterface).size();
            const std::string file = SimCamera::installProducer(
                (walk.shots + QStringLiteral("/producer")).toStdString(), "imported.cti");
            if (file.empty())
                return QStringLiteral("no producer file to import");
            // The GenTL row's producer button comes up under the pointer.
            QTreeWidgetItem* group = groups.first();
            tree->scrollToItem(group);
            const QPoint at = tree->visualItemRect(group).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QPushButton* producers = nullptr;
            QTest::qWaitFor(
                [&] {
                    QTest::mouseMove(tree->viewport(), at);
                    for (QPushButton* b : tree->findChildren<QPushButton*>()) {
                        if (b->isVisible() && b->menu() && b->menu()->inherits("VeskGenTLMenu"))
                            producers = b;
                    }
                    return producers != nullptr;
                },
                3000);
            if (!producers)
                return QStringLiteral("no producer button on the GenTL row");
            answerNextFileDialog(
                walk.w, [file](const QString&) { return QString::fromStdString(file); }, nullptr);
            bool imported = false;
            QTimer pick;
            QObject::connect(&pick, &QTimer::timeout, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu || !menu->inherits("VeskGenTLMenu"))
                    return;
                for (QAction* a : menu->actions()) {
                    if (a->text() == QLatin1String("Import Cti File") && a->isEnabled()) {
                        // Stopped before the click, since the entry opens the file dialog and the
                        // timer would go on ticking in that dialog's loop.
                        pick.stop();
                        imported = true;
                        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                        return;
                    }
                }
            });
            pick.start(50);
            QTest::mouseClick(producers, Qt::LeftButton);
            QTest::qWaitFor([&] { return imported; }, 3000);
            pick.stop();
            if (!imported)
                return QStringLiteral("no Import Cti File entry");
            if (!QTest::qWaitFor(
                    [&] { return rowsOf(VeskDeviceTree::ItemGenTLInterface).size() > before; }, 15000))
                return QStringLiteral("no interface of the imported producer listed");
            // Offered on the imported producer's interface only.
            QTreeWidgetItem* imports = nullptr;
            QStringList offeredOn;
            for (QTreeWidgetItem* row : rowsOf(VeskDeviceTree::ItemGenTLInterface)) {
                QStringList texts;
                tree->scrollToItem(row);
                rowMenuAt(tree, row, QString(), &texts);
                if (texts.contains(QStringLiteral("Delete cti. File"))) {
                    offeredOn << row->text(0);
                    imports = row;
                }
            }
            // Each interface the import brought offers it, the built-in
            // producer's none.
            const int listed = rowsOf(VeskDeviceTree::ItemGenTLInterface).size();
            // With 2 interfaces before and 3 after, exactly 1 may offer the deletion. As long as
            // more are listed than before, a match also means that a row was found to delete.
            if (offeredOn.size() != listed - before)
                return QStringLiteral("%1 interfaces before the import, %2 after; offered on: %3")
                    .arg(before)
                    .arg(listed)
                    .arg(offeredOn.join(QStringLiteral(", ")));
            QStringList texts;
            tree->scrollToItem(imports);
            rowMenuAt(tree, imports, QStringLiteral("Delete cti. File"), &texts);
            // Its interfaces go with it.
            return QTest::qWaitFor(
                       [&] { return rowsOf(VeskDeviceTree::ItemGenTLInterface).size() == before; }, 15000)
                ? QString()
                : QStringLiteral("%1 interfaces still listed, %2 before the import")
                      .arg(rowsOf(VeskDeviceTree::ItemGenTLInterface).size())
                      .arg(before);
        });

    // The exit question refused: everything runs on.
    add("File > Exit, answered Cancel", "cameras grabbing", "the window stays and the cameras grab",
        [](Walk& walk) {
            ModalWatcher boxes(walk.w, QStringLiteral("Cancel"));
            if (!chooseAgain(walk.w, "VeskFileMenu", "ExitAction"))
                return QStringLiteral("entry not chosen");
            if (!QTest::qWaitFor([&] { return boxes.sawText(QStringLiteral("Exit the client?")); }, 5000))
                return QStringLiteral("no exit question");
            QTest::qWait(300);
            // Counted after the question has been answered, so only frames that come after the
            // refusal count. The mono camera serves for this, as it was started by the batch row.
            const unsigned before = framesOf(walk.mono);
            if (!walk.w->isVisible())
                return QStringLiteral("the window closed");
            return QTest::qWaitFor([&] { return framesOf(walk.mono) > before + 3; }, 3000)
                ? QString()
                : QStringLiteral("the cameras stopped");
        });
    return rows;
}

} // namespace

TEST(ClientEveryEntry, EachEntryReachesItsWindowOrAction)
{
    Keyboard keys;
    // The hot key rows send their keys through the X server, so without a usable connection the
    // test stops before the program is started.
    ASSERT_TRUE(keys.usable()) << "needs an X display (run the tests under Xvfb)";
    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const QString shots = root.filePath(QStringLiteral("shots"));
    {
        // The block ends before the program starts: the settings object writes its file when it is
        // destroyed, and the program must find the values in it at start-up.
        QSettings earlier(
            root.filePath(QStringLiteral("Tarvo/bin/Cfg/LocalConfig.ini")), QSettings::IniFormat);
        // The four-window division, and pictures saved without asking into a
        // folder of our own.
        earlier.setValue(QStringLiteral("View/FrameShowFlage"), 1);
        earlier.setValue(QStringLiteral("Recording/AutoSave"), true);
        earlier.setValue(QStringLiteral("Recording/OutputFolder"), shots);
    }
    const QString picture = root.filePath(QStringLiteral("picture.png"));
    {
        // Small and of a single colour, so the RGB export row can count on 320 equal pixels in
        // each of 240 lines without reading the picture itself.
        QImage image(320, 240, QImage::Format_RGB888);
        image.fill(QColor(40, 120, 200));
        ASSERT_TRUE(image.save(picture));
    }

    // Kept from the window's start on: the start-up installs its own log
    // handler before.
    std::optional<LogKeeper> log;
    // Results are only collected while the program runs and judged after it has ended. A failing
    // row therefore does not keep the rest of the table from running.
    struct Result {
        QString row;
        QString why;
    };
    std::vector<Result> results;
    struct {
        bool opened = false;
        bool placed = false;
        bool pictureOpened = false;
        QString why;
    } setup;
    bool exitAsked = false;
    const std::vector<Entry> table = entries();

    // The hook holds references to this function's locals and runs inside the call of run below.
    // It is taken out again after the run, before those locals go.
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        log.emplace();
        Walk walk;
        walk.w = w;
        walk.keys = &keys;
        walk.shots = shots;
        walk.picture = picture;
        walk.grid = qobject_cast<VeskMultiRenderWidget*>(COMMONINTERFACE::multiRenderWidget());
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
        QTest::qWait(300);
        if (!walk.grid) {
            setup.why = QStringLiteral("no grid");
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        // Both cameras opened by a double-click on their rows, dragged onto
        // their cells and started from their views' toolbars.
        const struct {
            const QString serial;
            long* id;
            int column;
        } cameras[] = { { kColour, &walk.colour, 0 }, { kMono, &walk.mono, 1 } };
        setup.opened = true;
        // Row 0 of the grid, columns 0 and 1. The IDs are written straight into the Walk through
        // the pointers, and the cameras are both tried even if the first fails, so the reason can
        // name each of them.
        for (const auto& c : cameras) {
            const QString why = openIntoCell(w, c.serial, 0, c.column, c.id);
            if (c.serial == kColour)
                walk.colourTree = listedCamera(w, c.serial, c.id, 2000);
            if (!why.isEmpty()) {
                setup.opened = false;
                setup.why += QStringLiteral("%1 not open and grabbing: %2; ").arg(c.serial, why);
            }
        }
        setup.placed = cameraInCell(0, 0) == walk.colour && cameraInCell(0, 1) == walk.mono;
        if (!setup.placed)
            setup.why += QStringLiteral("cells: %1 %2 %3 %4; ")
                             .arg(cameraInCell(0, 0))
                             .arg(cameraInCell(0, 1))
                             .arg(cameraInCell(1, 0))
                             .arg(cameraInCell(1, 1));
        // The picture into the cell below, from the grid's menu.
        if (setup.opened) {
            answerNextFileDialog(
                w, [&](const QString&) { return picture; }, nullptr);
            QStringList texts;
            // The file dialog's answer is prepared once, while the menu may be asked for several
            // times. The loop ends as soon as any menu has shown its entries, so the picture is
            // not opened twice.
            for (int attempt = 0; attempt < 3 && texts.isEmpty(); ++attempt) {
                w->activateWindow();
                QTest::qWaitForWindowActive(w);
                contextMenuAt(
                    walk.grid, gridCellMiddle(walk.grid, 1, 0), QStringLiteral("Open Image"), &texts);
            }
            setup.pictureOpened = QTest::qWaitFor([&] { return cameraInCell(1, 0) <= -2; }, 5000);
            if (!setup.pictureOpened)
                setup.why += QStringLiteral("grid menu: %1; ").arg(texts.join(QStringLiteral(", ")));
        }
        // The rows count on both cameras grabbing and on the picture in its cell, so the table is
        // left out without them, and the reason in setup is reported after the run.
        if (setup.opened && setup.pictureOpened) {
            // Lives only as long as the table runs. It is gone before the program is quit below,
            // so it cannot answer the exit question in place of quitFromTitleBar.
            StrayBoxes strays;
            for (const Entry& row : table) {
                // What the row before left up (a box closing) is gone first.
                QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
                QString why = row.run(walk);
                const QStringList stray = strays.take();
                // Added to the row's own answer, so a row that did all it should still fails if a
                // box came up that it did not expect.
                if (!stray.isEmpty())
                    why += QStringLiteral(" unexpected box: %1").arg(stray.join(QStringLiteral(" | ")));
                // Whatever a row left open is closed before the next one.
                while (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                // Brings a row that failed in the middle of full screen back to the window, so the
                // next one does not start from there. After a row that ended normally nothing is
                // sent.
                if (inFullScreen())
                    QTest::keyClick(walk.grid, Qt::Key_Escape);
                results.push_back({ QStringLiteral("%1 [%2] -> %3")
                                        .arg(QLatin1String(row.where), QLatin1String(row.state),
                                            QLatin1String(row.expect)),
                    why });
            }
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    const int code = VeskStartup::run(argc, argv);
    // Ends the keeping of the log, while the lines already kept are still read below through the
    // class itself. They do not depend on this object.
    log.reset();
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    EXPECT_EQ(code, 0);

    ASSERT_TRUE(setup.opened) << setup.why.toStdString();
    ASSERT_TRUE(setup.pictureOpened) << setup.why.toStdString();
    EXPECT_TRUE(setup.placed) << setup.why.toStdString();
    // A hook that ended early would leave fewer results than rows, and the loops below would then
    // pass over the missing ones without a word.
    ASSERT_EQ(results.size(), table.size());
    for (const Result& r : results)
        std::cout << (r.why.isEmpty() ? "[ done ] " : "[FAILED] ") << r.row.toStdString() << "\n";
    // The failures last, where a log cut short in the middle still shows them.
    for (const Result& r : results)
        EXPECT_TRUE(r.why.isEmpty()) << r.row.toStdString() << ": " << r.why.toStdString();
    EXPECT_TRUE(exitAsked);
    // No entry passed over a part of the program as missing.
    QStringList missing;
    // An empty log would make the search below succeed without having looked at anything, so there
    // must be some lines first.
    EXPECT_FALSE(LogKeeper::lines().isEmpty());
    for (const QString& line : LogKeeper::lines()) {
        if (line.contains(QStringLiteral("not in the program yet"))
            || line.contains(QStringLiteral("it was not installed")))
            missing << line;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral("\n")).toStdString();
}

namespace {

// Where the quitting run leaves its settings file for the next start.
const QString kHandedOver = QStringLiteral(TARVO_TEST_OUTPUT_DIR "/LocalConfig.ini");

// The place of the program's settings below its data folder, the same one that the walk test fills
// before its start. It is used both to read what a run has left and to put a file there before the
// next.
QString settingsFile(const TempDataRoot& root)
{
    return root.filePath(QStringLiteral("Tarvo/bin/Cfg/LocalConfig.ini"));
}

// One start of the program; the log is kept from the window's start on (the
// start-up installs its own log handler before).
int runProgram(const std::function<void(QVeskMainWindow*)>& walk, bool* exitAsked)
{
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    std::optional<LogKeeper> log;
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        log.emplace();
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
        QTest::qWait(300);
        // The walk may return early at any point: quitting comes after it here and not inside it,
        // so the program ends and the checks after the run show what was not reached.
        walk(w);
        quitFromTitleBar(w, exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    const int code = VeskStartup::run(argc, argv);
    log.reset();
    // The hook refers to walk and to the log of this function, so it is taken out before they go.
    // The language is given back too, for the next start in the same process.
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    return code;
}

} // namespace

// Quit from the title bar with the tools open over a grabbing camera: the
// exit question, an orderly shut-down, and the choices the run made (the
// division, the display rate, the camera kept on top) in the settings file.
TEST(ClientEveryEntry, QuitWithTheToolsOpenKeepsWhatTheyStored)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    struct {
        bool divided = false;
        bool grabbing = false;
        QStringList open;
        bool sixty = false;
        bool onTop = false;
    } seen;
    bool exitAsked = false;
    const int code = runProgram(
        [&](QVeskMainWindow* w) {
            Walk walk;
            walk.w = w;
            walk.grid = qobject_cast<VeskMultiRenderWidget*>(COMMONINTERFACE::multiRenderWidget());
            if (!walk.grid)
                return;
            // Four windows from the division pop-up.
            opens(
                "VeskMultiFrameSelectWidget", [&] { clickMain(w, "MultiFrameBtn"); },
                [](QWidget* chooser) {
                    if (auto* c = qobject_cast<VeskMultiFrameSelectWidget*>(chooser->window()))
                        QTest::mouseClick(c->button(1), Qt::LeftButton);
                });
            // Four cells are the proof that the chooser's button did its work. The division is set
            // by hand in this run, not through the settings file, since its being stored is what
            // is tested.
            seen.divided = QTest::qWaitFor([&] { return walk.grid->ceilIndexs().size() == 4; }, 3000);
            QTreeWidget* tree = listedCamera(w, kColour, &walk.colour);
            walk.colourTree = tree;
            bool open = tree && doubleClickRow(tree, kColour)
                && QTest::qWaitFor([&] { return connected(walk.colour) && viewOf(walk.colour); }, 10000);
            if (open) {
                // The row is looked up after the camera has opened, and its rectangle is taken
                // only then. The drag starts in the list's viewport and ends at a point on the
                // screen, as it crosses from one widget to another.
                QTreeWidgetItem* row = rowOf(tree, kColour);
                dragOnto(tree->viewport(), tree->visualItemRect(row).center(),
                    walk.grid->mapToGlobal(gridCellMiddle(walk.grid, 0, 0)));
                w->activateWindow();
                QTest::qWaitForWindowActive(w);
                open = QTest::qWaitFor([&] { return viewOf(walk.colour)->isVisible(); }, 3000);
            }
            // Nothing is clicked if opening or placing failed, and the camera must have delivered
            // more than five frames. The rest of the run needs a camera that is really busy when
            // the program is closed.
            seen.grabbing = open && clickRaisedViewButton(walk.w, walk.colour, "VeskGrabbing").isEmpty()
                && QTest::qWaitFor([&] { return grabbing(walk.colour) && framesOf(walk.colour) > 5; }, 5000);
            if (!seen.grabbing)
                return;
            // The tools, left open.
            clickRaisedViewButton(walk.w, walk.colour, "VeskHistogram");
            clickRaisedViewButton(walk.w, walk.colour, "VeskCrossHelper");
            clickMain(w, "StatusWidgetBtn");
            clickMain(w, "LogsWidgetBtn");
            chooseAgain(w, "ToolsMenu", "ToolActionCommandAction");
            QTest::qWait(500);
            // Listed in the order in which the check after the run expects them, because the two
            // lists are compared as they stand. A tool that is missing there did not come up or
            // did not stay open.
            for (const char* tool : { "VeskHistogramWidget", "VeskCrossHelperWidget", "VeskCollectionWidget",
                     "QMessageLogMngWidget", "VeskActionCommandWidget" }) {
                if (!shownOf(tool).isEmpty())
                    seen.open << QLatin1String(tool);
            }
            seen.sixty = chooseNested(w, QStringLiteral("ViewMenu"),
                { QStringLiteral("ViewDisplayMenu"), QStringLiteral("SixtyFpsAction") });
            QTreeWidgetItem* row = rowOf(tree, kColour);
            QStringList texts;
            contextMenuAt(
                tree->viewport(), tree->visualItemRect(row).center(), QStringLiteral("Stick to Top"), &texts);
            seen.onTop = QTest::qWaitFor(
                [] {
                    return QLocalCfg::Instance()
                        && QLocalCfg::Instance()->GetStayTopCameras().contains(kColour);
                },
                3000);
        },
        &exitAsked);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(seen.grabbing);
    EXPECT_TRUE(seen.divided);
    EXPECT_EQ(seen.open,
        (QStringList { "VeskHistogramWidget", "VeskCrossHelperWidget", "VeskCollectionWidget",
            "QMessageLogMngWidget", "VeskActionCommandWidget" }));
    EXPECT_TRUE(seen.sixty);
    EXPECT_TRUE(seen.onTop);
    EXPECT_TRUE(exitAsked);
    // The close was asked and taken, the camera stopped and closed, and the
    // settings saved before the window went.
    const QStringList lines = LogKeeper::lines();
    // Gives the position of the first line with the text, or -1. A line that is missing thus fails
    // each check that wants it after another one. The search minds capitals, so "Close Client"
    // does not find "Accept close Client".
    auto at = [&](const QString& text) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).contains(text))
                return i;
        }
        return -1;
    };
    const int accepted = at(QStringLiteral("Accept close Client"));
    EXPECT_GE(accepted, 0);
    EXPECT_GT(at(QStringLiteral("DisConnectCamera succeed")), accepted);
    EXPECT_GT(at(QStringLiteral("Settings saved")), accepted);
    EXPECT_GT(at(QStringLiteral("Close Client")), at(QStringLiteral("Settings saved")));

    const QSettings file(settingsFile(root), QSettings::IniFormat);
    // Read from the file after the program has ended and not from its settings object, so this
    // shows what a new start would find.
    EXPECT_EQ(file.value(QStringLiteral("View/FrameShowFlage")).toInt(), int(RENDER_WIDGET_LAYOUT_2X2));
    EXPECT_EQ(file.value(QStringLiteral("Common/DisplayRate")).toInt(), 60);
    // Kept as one text, the serial numbers separated by semicolons.
    EXPECT_TRUE(
        file.value(QStringLiteral("StayTop/Cameras")).toString().split(QLatin1Char(';')).contains(kColour))
        << file.value(QStringLiteral("StayTop/Cameras")).toString().toStdString();
    QDir().mkpath(QFileInfo(kHandedOver).path());
    // Removed first, because QFile::copy does not overwrite a file: one left by an earlier run
    // would make the copy fail and hand over old settings.
    QFile::remove(kHandedOver);
    EXPECT_TRUE(QFile::copy(settingsFile(root), kHandedOver));
}

// The next start over the settings file the quitting run left: four windows,
// 60 fps checked, and the camera kept on top listed first.
TEST(ClientEveryEntry, TheNextStartRestoresWhatTheQuitKept)
{
    // Depends on the test before it, which writes this file. GoogleTest runs the tests of a suite
    // in the order they are defined unless told to shuffle, and a run of this test alone needs the
    // file from before.
    ASSERT_TRUE(QFileInfo::exists(kHandedOver)) << "runs after the quitting run, which leaves the file";
    TempDataRoot root;
    placeVirtualProducer(root);
    const QString file = settingsFile(root);
    // The data folder is a new one, and copying does not create folders, so the way to the
    // settings file has to be made before the program starts.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(QFile::copy(kHandedOver, file));
    struct {
        int cells = -1;
        // Each begins with the value that would fail. An entry that is not found leaves it as it
        // is, so a missing action cannot pass for a restored one.
        bool sixty = false, thirty = true;
        bool listed = false;
        int topRow = -1;
    } seen;
    bool exitAsked = false;
    const int code = runProgram(
        [&](QVeskMainWindow* w) {
            auto* grid = qobject_cast<VeskMultiRenderWidget*>(COMMONINTERFACE::multiRenderWidget());
            seen.cells = grid ? grid->ceilIndexs().size() : -1;
            if (QAction* a = menuAction(w, "SixtyFpsAction"))
                seen.sixty = a->isChecked();
            if (QAction* a = menuAction(w, "ThirtyFpsAction"))
                seen.thirty = a->isChecked();
            long id = -1;
            QTreeWidget* tree = listedCamera(w, kColour, &id);
            seen.listed = tree != nullptr;
            if (QTreeWidgetItem* row = tree ? rowOf(tree, kColour) : nullptr) {
                // The place among its siblings is what counts: within its group if the row has a
                // parent, else among the top-level rows. Zero means that it is listed first.
                QTreeWidgetItem* parent = row->parent();
                seen.topRow = parent ? parent->indexOfChild(row) : tree->indexOfTopLevelItem(row);
            }
        },
        &exitAsked);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.cells, 4);
    EXPECT_TRUE(seen.sixty);
    EXPECT_FALSE(seen.thirty);
    ASSERT_TRUE(seen.listed);
    EXPECT_EQ(seen.topRow, 0);
    EXPECT_TRUE(exitAsked);
}

namespace {

// Right-clicks the row in the device list and chooses the entry, out of the
// menu's poll so that the window the entry opens runs its own loop freely.
// False when no menu came up or the entry was not there enabled; *offered
// then says what it held.
bool chooseForRow(QTreeWidget* tree, const QString& row, const QString& entry, QStringList* offered)
{
    QTreeWidgetItem* item = tree ? rowOf(tree, row) : nullptr;
    if (!item)
        return false;
    tree->scrollToItem(item);
    // Made the current row directly, as the entry acts on the current one. rowMenuAt does this
    // with a right click instead.
    tree->setCurrentItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    bool chosen = false;
    QPointer<QTimer> poll = new QTimer(tree);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, tree, [=, &chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (clock->elapsed() > 5000)
                poll->stop();
            return;
        }
        // Stops at the first menu it sees, whatever that holds. Entries are then added to offered
        // up to the one that is chosen, or all visible ones when it is not there.
        poll->stop();
        for (QAction* action : menu->actions()) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            *offered << action->text();
            const QRect place = menu->actionGeometry(action);
            if (action->text() != entry || !action->isEnabled() || place.isEmpty())
                continue;
            // Says that the entry was found enabled and its click is on the way, not that its
            // window came up. Callers wait for the window themselves. The menu is the timer's
            // context, so the click is dropped if the menu goes first.
            chosen = true;
            QTimer::singleShot(0, menu, [menu, place] {
                QTest::mouseMove(menu, place.center());
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
            });
            return;
        }
        menu->hide();
    });
    poll->start(50);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &request);
    (void)QTest::qWaitFor([&] { return !poll || !poll->isActive(); }, 6000);
    delete poll.data();
    return chosen;
}

// Goes through the program's tasks and asks for one that is connected. Without a registry the loop
// does not begin and the answer is false; tasks that hold no camera object are passed over.
bool anyPortOpen()
{
    QTaskManager* registry = QTaskManager::Instance();
    for (int i = 0; registry && i < registry->GetTaskCount(true); ++i) {
        QCameraBasicTask* task = registry->GetTaskByIndex(i, true);
        if (task && task->_CameraTak() && task->_CameraTak()->IsConnect())
            return true;
    }
    return false;
}

// The address as a number, in the form that strIP2IntIP gives, so the two can be compared
// directly. 0 means that the list has no information for this camera.
unsigned listedAddress(QDevListWidget* list, long id)
{
    _LUMO_STRUCT_DEVICE_INFO_ device {};
    if (!list || !list->GetDeviceInfo(id, device))
        return 0;
    return device.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp;
}

// Replaces the whole content: the click gives the focus, Ctrl+A selects what is there and the keys
// overwrite it. It goes through key presses, so the field's own checks and limits apply as they do
// for a user.
void typeInto(QWidget* field, const QString& text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Chooses the entry of the row's context menu and, once the modal dialog of
// that class is up, hands it to act, which closes it. False when the entry
// was not offered enabled, the dialog never came up or did not go.
template <class Dialog>
bool inDialogFromRow(QTreeWidget* tree, const QString& row, const QString& entry,
    const std::function<void(Dialog*)>& act, QStringList* offered)
{
    bool acted = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // The flag lets act run once only, though the timer goes on ticking while the dialog is
        // up. A modal window of another class does not fit the cast and is left alone.
        if (acted || !dialog || !dialog->isVisible())
            return;
        acted = true;
        // Out of the poll: the dialog's own loop runs the clicks.
        QTimer::singleShot(0, dialog, [dialog, act] { act(dialog); });
    });
    poll.start(50);
    // The poll must already be running, because the dialog may come up and be worked while this
    // call is still waiting. On an early return the timer goes with the function.
    if (!chooseForRow(tree, row, entry, offered))
        return false;
    // The end is reached when nothing modal is left, which covers the dialog itself and any box
    // that it opened. So act must close its dialog, or this answers false.
    return QTest::qWaitFor([&] { return acted && !QApplication::activeModalWidget(); }, 8000);
}

// What the transport dialogs and the multicast dialog showed and what the
// SDK then held for the mono camera's connection.
struct Transport {
    bool opened = false;
    QStringList offered;
    bool gvcpDone = false, gvcpAgain = false;
    // Beginning at -1, so a value that was not read cannot be taken for one that the dialog
    // showed. The names ending in Again are from the second opening.
    int retriesShown = -1, timeoutShown = -1, retriesAgain = -1, timeoutAgain = -1;
    bool gvspDone = false, gvspAgain = false;
    int streamShown = -1, streamAgain = -1;
    bool multicastDone = false, multicastAgain = false;
    bool switchWasOff = false, switchAgain = false;
    QString addressAgain, portAgain;
    _STRUCT_MULTICAST_ stored;
    // What the SDK answers when it is asked after the last dialog, as against the values the
    // dialogs show. The status beside it starts at -1 and is 0 when the answer is good, so it is
    // checked before the values are.
    VESKSIM_TRANSPORT_SETTINGS sdk {};
    int sdkStatus = -1;
};

// Opens the mono camera from its row (not grabbing) and changes, each in
// its dialog from the row's context menu, the GVCP resend count and
// time-out, the GVSP time-out and its multicast group; every dialog is then
// opened again to see what it reads back.
void changeTransportValues(QVeskMainWindow* w, Transport* t)
{
    long mono = -1;
    QTreeWidget* tree = listedCamera(w, kMono, &mono);
    if (!tree || !doubleClickRow(tree, kMono))
        return;
    // The list must show the camera as open and the busy indicator must be gone, besides the
    // camera being connected, since the next step is a context menu that does not open under a
    // modal window.
    t->opened = QTest::qWaitFor(
        [&] { return connected(mono) && rowShowsOpen(tree, kMono) && !QApplication::activeModalWidget(); },
        15000);
    if (!t->opened)
        return;
    QTest::qWait(300);
    t->gvcpDone = inDialogFromRow<VeskGVCPSetDlg>(
        tree, kMono, QStringLiteral("GVCP Settings"),
        [t](VeskGVCPSetDlg* d) {
            // The old values are read before anything is typed, so the checks can compare the
            // defaults too. The first field is the resend count and the second the time-out;
            // button 0 takes the values.
            t->retriesShown = d->spinBox(0)->value();
            t->timeoutShown = d->spinBox(1)->value();
            typeInto(d->spinBox(0), QStringLiteral("7"));
            typeInto(d->spinBox(1), QStringLiteral("1200"));
            QTest::mouseClick(d->cButton(0), Qt::LeftButton);
        },
        &t->offered);
    t->gvcpAgain = inDialogFromRow<VeskGVCPSetDlg>(
        tree, kMono, QStringLiteral("GVCP Settings"),
        [t](VeskGVCPSetDlg* d) {
            // A dialog opened anew has to fetch its values again, so reading 7 and 1200 here shows
            // that they were kept outside the first one. Button 1 leaves without taking anything.
            t->retriesAgain = d->spinBox(0)->value();
            t->timeoutAgain = d->spinBox(1)->value();
            QTest::mouseClick(d->cButton(1), Qt::LeftButton);
        },
        &t->offered);
    t->gvspDone = inDialogFromRow<VeskGVSPSetDlg>(
        tree, kMono, QStringLiteral("GVSP Settings"),
        [t](VeskGVSPSetDlg* d) {
            t->streamShown = d->spinBox(0)->value();
            typeInto(d->spinBox(0), QStringLiteral("2500"));
            QTest::mouseClick(d->cButton(0), Qt::LeftButton);
        },
        &t->offered);
    t->gvspAgain = inDialogFromRow<VeskGVSPSetDlg>(
        tree, kMono, QStringLiteral("GVSP Settings"),
        [t](VeskGVSPSetDlg* d) {
            t->streamAgain = d->spinBox(0)->value();
            QTest::mouseClick(d->cButton(1), Qt::LeftButton);
        },
        &t->offered);
    // An open camera keeps its role: only the switch, the group and the
    // port are the user's.
    t->multicastDone = inDialogFromRow<QMulitcastSettingDlg>(
        tree, kMono, QStringLiteral("Multicast Settings"),
        [t](QMulitcastSettingDlg* d) {
            t->switchWasOff = d->enableSwitch()->isVisible() && !d->enableSwitch()->isChecked();
            // A click turns the switch over and does not set it, so the line above first notes
            // that it was off. Otherwise the group would be switched off here and the check after
            // the run could not say why.
            d->enableSwitch()->click();
            typeInto(d->addressEdit(), QStringLiteral("239.192.7.9"));
            typeInto(d->portEdit(), QStringLiteral("6000"));
            QTest::mouseClick(d->cButton(0), Qt::LeftButton);
        },
        &t->offered);
    t->multicastAgain = inDialogFromRow<QMulitcastSettingDlg>(
        tree, kMono, QStringLiteral("Multicast Settings"),
        [t](QMulitcastSettingDlg* d) {
            t->switchAgain = d->enableSwitch()->isChecked();
            t->addressAgain = d->addressEdit()->text();
            t->portAgain = d->portEdit()->text();
            QTest::mouseClick(d->cButton(1), Qt::LeftButton);
        },
        &t->offered);
    // Asked in two places after all dialogs are done: the device list's own record of the group,
    // and the settings the SDK holds for this serial number.
    t->stored = deviceList(w)->GetMulticastInfo(mono);
    t->sdkStatus = VeskSim_GetTransportSettings(kMono.toLatin1().constData(), &t->sdk);
}

// The action-command tool from the Tool menu with its keys typed and a
// group mask that only the colour camera's group matches: the send reaches
// the stand-in's cameras alone, and only the colour camera answers.
struct ActionSend {
    // shown and sent tell how far the sending got. The record of the command means something only
    // when sent is true, and an empty acks means that no camera answered in time.
    bool shown = false, sent = false;
    QString maskShown;
    VESKSIM_ACTION_RECORD last {};
    QStringList acks;
};

// Works the tool without a modal loop, as it is an ordinary window: it is found as a child of the
// main window, filled in, used and closed in a straight line. An early return leaves the flags
// false for the checks.
void sendActionCommand(QVeskMainWindow* w, ActionSend* a)
{
    if (!chooseMenuEntry(w, QStringLiteral("ToolsMenu"), QStringLiteral("ToolActionCommandAction")))
        return;
    VeskActionCommandWidget* tool = nullptr;
    a->shown = QTest::qWaitFor(
        [&] {
            tool = w->findChild<VeskActionCommandWidget*>();
            return tool && tool->isVisible();
        },
        5000);
    if (!a->shown)
        return;
    typeInto(tool->keyEdit(VeskActionCommandWidget::DeviceKey), QStringLiteral("0x12345678"));
    typeInto(tool->keyEdit(VeskActionCommandWidget::GroupKey), QStringLiteral("1"));
    // Decimal, turned into hexadecimal when the entry is finished.
    typeInto(tool->keyEdit(VeskActionCommandWidget::GroupMask), QStringLiteral("2"));
    // Return finishes the entry, and the field then rewrites the decimal 2 as "0x2". The text is
    // read only after that, and it must be done before the send.
    QTest::keyClick(tool->keyEdit(VeskActionCommandWidget::GroupMask), Qt::Key_Return);
    a->maskShown = tool->keyEdit(VeskActionCommandWidget::GroupMask)->text();
    // Emptied right before the send, so a count of 1 or more can only come from this command. The
    // last entry is the one that is read.
    VeskSim_ClearActionLog();
    QTest::mouseClick(tool->cButton(0), Qt::LeftButton);
    a->sent = QTest::qWaitFor([] { return VeskSim_ActionLogCount() >= 1; }, 3000);
    if (a->sent)
        VeskSim_ActionLogEntry(VeskSim_ActionLogCount() - 1, &a->last);
    // The result is not checked here: without an answer the list stays empty, and the comparison
    // after the run shows it.
    QTest::qWaitFor([&] { return tool->acknowledgementList()->count() > 0; }, 2000);
    for (int i = 0; i < tool->acknowledgementList()->count(); ++i)
        a->acks << tool->acknowledgementList()->item(i)->text();
    QTest::mouseClick(tool->cButton(1), Qt::LeftButton);
}

} // namespace

// The device tools as a user reaches them from the device list of a fresh
// start, over the virtual cameras only: Modify IP on the closed colour
// camera (the free-address test answered here, so that no ping leaves the
// machine) and listed at the new address by the next enumeration, then the
// firmware of the frame grabber's CoaXPress camera updated with its progress
// shown. Between the two, the open mono camera's GVCP and GVSP settings and
// multicast group changed in their dialogs (held by the SDK, read back when
// the dialogs open again), and an action command typed and sent from the
// Tool menu to the stand-in's cameras, which put nothing on any network.
// Camera Link (baud rate) has no group in the device list.
TEST(ClientEveryEntry, DeviceToolsFromTheDeviceList)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    const QString newAddress = QStringLiteral("192.168.10.77");
    QStringList pinged;
    // Takes the place of the real ping for each address test of the program, notes the first
    // argument, which is the address, and gives the result of a ping without an answer, so the
    // address counts as free. It refers to a local list and is therefore taken out after the run.
    QPingThread::setDefaultRunner([&](const QString&, const QStringList& arguments) {
        pinged << arguments.value(0);
        return QPingThread::Outcome { true, true, QStringLiteral("1 packets transmitted, 0 received") };
    });
    // The header with its line break is 16 bytes long, and the loop adds 2984 more up to 3000.
    // Stepping by 37 goes through all 256 byte values before it repeats, so the content is not
    // uniform. The camera must report the same 3000 bytes at the end.
    QByteArray image("VKFW:VK-CXP5120\n");
    for (int i = 0; image.size() < 3000; ++i)
        image.append(char((i * 37 + 11) & 0xFF));
    const QString firmware = root.filePath(QStringLiteral("VK-CXP5120_V1.1.0.bin"));
    {
        QFile file(firmware);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(image), image.size());
    }
    const QString grabberRow = QStringLiteral("Grabber0 (VKG0001-P0)");
    const QString cxp = QStringLiteral("VKCX0007");

    struct {
        QStringList offered;
        bool ipChosen = false, ipDialog = false, ipClosed = false, relisted = false;
        QString addressShown;
        unsigned after = 0;
        bool portOpen = false, cameraClosed = false, fwChosen = false, fwDialog = false;
        QStringList boxes;
        bool progress = false, fwGone = false;
        VESKSIM_CXP_INFO cxpInfo {};
    } seen;
    Transport transport;
    ActionSend action;
    bool exitAsked = false;
    const int code = runProgram(
        [&](QVeskMainWindow* w) {
            QDevListWidget* list = deviceList(w);
            long id = -1;
            QTreeWidget* tree = listedCamera(w, kColour, &id);
            if (!tree)
                return;
            // Modify IP: the dialog's address typed over and taken with OK.
            QPointer<QWidget> ipDialog;
            QTimer fill;
            QObject::connect(&fill, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QForceIPWidget*>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible() || ipDialog)
                    return;
                ipDialog = dialog;
                seen.ipDialog = true;
                seen.addressShown = dialog->addressEdit()->text();
                // Put off until the timer's tick is over, so the clicks run in the dialog's own
                // loop. OK may bring further steps that last longer than a tick should.
                QTimer::singleShot(0, dialog, [dialog, newAddress] {
                    CustomLineEdit* edit = dialog->addressEdit();
                    QTest::mouseClick(edit, Qt::LeftButton);
                    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(edit, newAddress);
                    if (CustomPushButton* ok = dialog->cButton(0))
                        QTest::mouseClick(ok, Qt::LeftButton);
                });
            });
            fill.start(50);
            seen.ipChosen = chooseForRow(tree, kColour, QStringLiteral("Modify IP"), &seen.offered);
            // Closed in either sense: the dialog has been deleted, or it still exists but is no
            // longer visible. Without having been seen it does not count as closed.
            seen.ipClosed = QTest::qWaitFor([&] { return seen.ipDialog && ipDialog.isNull(); }, 10000)
                || (seen.ipDialog && !ipDialog->isVisible());
            fill.stop();
            seen.relisted = QTest::qWaitFor(
                [&] {
                    long now = -1;
                    // The camera is looked up again on each try, with a short limit of its own,
                    // because a new enumeration can give it another ID. The number is compared
                    // only once the list shows the camera again.
                    QTreeWidget* t = listedCamera(w, kColour, &now, 200);
                    seen.after = t ? listedAddress(list, now) : 0;
                    return seen.after == VeskInterface::strIP2IntIP(newAddress);
                },
                15000);

            // Both run after the address has been changed, and the order matters for the action
            // command: the colour camera has to answer from its new address.
            changeTransportValues(w, &transport);
            sendActionCommand(w, &action);

            // Firmware: the grabber's port opened lists its camera, which
            // is closed again before its update.
            QTreeWidget* ports = nullptr;
            // Assigned inside the wait, as the grabber's row may be listed later than the cameras
            // on the network. The tree found here serves for the grabber and for the camera that
            // its port brings up.
            if (!QTest::qWaitFor([&] { return (ports = deviceTree(list, grabberRow)) != nullptr; }, 10000))
                return;
            if (doubleClickRow(ports, grabberRow))
                seen.portOpen = QTest::qWaitFor(anyPortOpen, 10000);
            long camera = -1;
            const bool listed = seen.portOpen
                && QTest::qWaitFor(
                    [&] {
                        camera = list->findCamera(IVeskDevListWidget::FindBySerialNumber, cxp);
                        // Opening the port also opens its camera, so this waits for the listed
                        // camera to be connected. Only then is there something to close with the
                        // row's button, and the update needs it closed.
                        return camera >= 0 && rowOf(ports, cxp) && connected(camera);
                    },
                    10000);
            if (listed && clickRowButton(ports, cxp))
                seen.cameraClosed = QTest::qWaitFor([&] { return !connected(camera); }, 10000);
            if (!seen.cameraClosed)
                return;
            QTest::qWait(500);
            QStringList offered;
            seen.fwChosen = chooseForRow(ports, cxp, QStringLiteral("Upgrade Firmware"), &offered);
            QPointer<VeskFirmwareUpdateWidget> dialog;
            seen.fwDialog = seen.fwChosen
                && QTest::qWaitFor(
                    [&] {
                        // Taken from the list and not from the active modal widget. The pointer is
                        // guarded, so the last check can see that the dialog has really been
                        // deleted.
                        dialog = qobject_cast<VeskFirmwareUpdateWidget*>(list->firmwareDialog());
                        return dialog && dialog->isVisible();
                    },
                    5000);
            if (!seen.fwDialog)
                return;
            answerNextFileDialog(
                dialog, [&](const QString&) { return firmware; }, nullptr);
            QTest::mouseClick(dialog->fileEdit()->getSearchButton(), Qt::LeftButton);
            {
                ModalWatcher boxes(list, QStringLiteral("OK"));
                QTest::mouseClick(dialog->updateButton(), Qt::LeftButton);
                QTest::qWaitFor(
                    [&] {
                        // Ends with the completed message, or early when more than three boxes
                        // have come, which means that something else went on. The limit of 30 s
                        // stands behind both.
                        return boxes.sawText(QStringLiteral("Update Completed.")) || boxes.seen().size() > 3;
                    },
                    30000);
                for (const QString& texts : boxes.seen()) {
                    // The progress window is seen by the same watcher as the message boxes, so it
                    // is sorted out by its text. What remains must be exactly the one completed
                    // message.
                    if (texts.contains(QStringLiteral("During firmware update")))
                        seen.progress = true;
                    else
                        seen.boxes << texts.simplified();
                }
            }
            seen.fwGone = QTest::qWaitFor([&] { return dialog.isNull() && !list->firmwareDialog(); }, 5000);
            // Asked after the update is over, from the simulated camera itself, so the number of
            // bytes is what arrived there and not what the dialog claims to have sent.
            VeskSim_GetCxpInfo(cxp.toLatin1().constData(), &seen.cxpInfo);
        },
        &exitAsked);
    QPingThread::setDefaultRunner(nullptr);
    EXPECT_EQ(code, 0);

    const std::string offered = seen.offered.join(QStringLiteral(", ")).toStdString();
    ASSERT_TRUE(seen.ipChosen) << offered;
    ASSERT_TRUE(seen.ipDialog);
    EXPECT_EQ(seen.addressShown, QStringLiteral("192.168.10.12"));
    EXPECT_TRUE(seen.ipClosed);
    // The comparison with a list of one also says how often the test was made: one ping, for the
    // new address and for no other.
    EXPECT_EQ(pinged, QStringList { newAddress });
    EXPECT_TRUE(seen.relisted) << VeskInterface::numIP2StrIP(static_cast<int>(seen.after)).toStdString();
    // No Camera Link group: the baud-rate entry is never offered for a
    // GigE camera.
    EXPECT_FALSE(seen.offered.contains(QStringLiteral("Baud Rate Settings"))) << offered;

    // The SDK-held settings of the open mono camera: what each dialog took
    // is what the SDK holds and what the dialog reads when opened again.
    const std::string transportOffered = transport.offered.join(QStringLiteral(", ")).toStdString();
    ASSERT_TRUE(transport.opened);
    EXPECT_TRUE(transport.gvcpDone) << transportOffered;
    EXPECT_EQ(transport.retriesShown, 3);
    EXPECT_EQ(transport.timeoutShown, 500);
    EXPECT_TRUE(transport.gvcpAgain);
    EXPECT_EQ(transport.retriesAgain, 7);
    EXPECT_EQ(transport.timeoutAgain, 1200);
    EXPECT_TRUE(transport.gvspDone) << transportOffered;
    EXPECT_EQ(transport.streamShown, 300);
    EXPECT_TRUE(transport.gvspAgain);
    EXPECT_EQ(transport.streamAgain, 2500);
    EXPECT_TRUE(transport.multicastDone) << transportOffered;
    EXPECT_TRUE(transport.switchWasOff);
    EXPECT_TRUE(transport.multicastAgain);
    EXPECT_TRUE(transport.switchAgain);
    EXPECT_EQ(transport.addressAgain, QStringLiteral("239.192.7.9"));
    EXPECT_EQ(transport.portAgain, QStringLiteral("6000"));
    EXPECT_EQ(transport.stored.nRole, 0);
    EXPECT_TRUE(transport.stored.bEnable);
    // The address as a number with its first part in the highest byte: 239 is 0xEF and 192 is
    // 0xC0, followed by 07 and 09. The SDK must hold the same number as the device list, as is
    // checked below.
    EXPECT_EQ(transport.stored.nGroupAddress, 0xEFC00709u);
    EXPECT_EQ(transport.stored.nPort, 6000u);
    ASSERT_EQ(transport.sdkStatus, 0);
    EXPECT_EQ(transport.sdk.nGvcpRetries, 7u);
    EXPECT_EQ(transport.sdk.nGvcpTimeout, 1200u);
    EXPECT_EQ(transport.sdk.nGvspTimeout, 2500u);
    EXPECT_EQ(transport.sdk.nTransmissionType, unsigned(VESK_TRANSTYPE_MULTICAST));
    EXPECT_EQ(transport.sdk.nDestIp, 0xEFC00709u);
    EXPECT_EQ(transport.sdk.nDestPort, 6000u);

    // The action command as typed; only the colour camera's group matches
    // the mask, and it answers from the address it was given above.
    ASSERT_TRUE(action.shown);
    EXPECT_EQ(action.maskShown, QStringLiteral("0x2"));
    ASSERT_TRUE(action.sent);
    EXPECT_EQ(action.last.nDeviceKey, 0x12345678u);
    EXPECT_EQ(action.last.nGroupKey, 1u);
    EXPECT_EQ(action.last.nGroupMask, 2u);
    EXPECT_EQ(action.last.nStatus, 0);
    // A single answer, which shows two things at once: the group mask kept the other cameras
    // quiet, and the colour camera uses the address it was given earlier in this run.
    EXPECT_EQ(action.acks, QStringList { QStringLiteral("[192.168.10.77] Status:OK") });

    ASSERT_TRUE(seen.portOpen);
    ASSERT_TRUE(seen.cameraClosed);
    ASSERT_TRUE(seen.fwDialog);
    EXPECT_TRUE(seen.progress) << "the update's progress was not shown";
    EXPECT_EQ(seen.boxes, QStringList { QStringLiteral("Update Completed.") });
    EXPECT_TRUE(seen.fwGone);
    EXPECT_EQ(seen.cxpInfo.nBytesReceived, unsigned(image.size()));
    EXPECT_TRUE(exitAsked);
}

// GoogleTest takes its own options out of the arguments first. The program under test does not get
// these arguments: each start is given an argument list of its own with just the name. The starts
// follow one another in this one process, so each test has to put back the hooks and the language
// it has set.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
