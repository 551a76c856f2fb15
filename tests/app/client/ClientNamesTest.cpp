// Names and messages as a user meets them, in this process under X over the
// virtual cameras: the program's own start-up, then mouse and key events on
// its widgets only. A camera renamed from the device list's context menu
// shows its new name in the list, the information pane, its view's title
// and the Features dock at once; a Tool menu entry whose utility is not
// there says so by name. The program's shut-down is once per process, so
// each case runs as a test of its own.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "LogKeeper.h"
#include "QDevListWidget.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "VeskDeviceInfoTree.h"
#include "VeskMainFeatureWidget.h"
#include "VeskStartup.h"
#include "VeskUtilities.h"

#include "QPrevTitleBar.h"
#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomLabel.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace ClientProgram;

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");
const QString kNewName = QStringLiteral("Renamed-Cam");

// Every text of the device list's information pane.
QString infoPaneTexts(QDevListWidget* list)
{
    QStringList texts;
    for (VeskDeviceInfoTree* pane : list->findChildren<VeskDeviceInfoTree*>()) {
        for (QTreeWidgetItemIterator it(pane); *it; ++it) {
            for (int column = 0; column < (*it)->columnCount(); ++column)
                texts << (*it)->text(column);
        }
    }
    return texts.join(QLatin1Char('\n'));
}

QString viewTitle(long id)
{
    auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
    return view && view->titleBar() ? view->titleBar()->title() : QString();
}

QString featuresDockTitle()
{
    QWidget* bar = VeskMainFeatureWidget::instance(nullptr)->titleBar();
    auto* label = bar ? bar->findChild<CustomLabel*>() : nullptr;
    return label ? label->text() : QString();
}

// Right-clicks the camera's row through the window, as the mouse does, and
// on the context menu that comes up clicks the entry with that text; on
// the rename dialog that follows types the name and presses OK. Returns
// once the menu's work is done.
struct RenameSteps {
    bool menuShown = false;
    bool entryClicked = false;
    bool dialogShown = false;
    QString nameShown; // the name the dialog offered
    bool accepted = false;
    QStringList trace; // what came up, for a failure's message
};

void renameFromContextMenu(QTreeWidget* tree, const QString& serial, const QString& name, RenameSteps* steps)
{
    QTreeWidgetItem* row = rowOf(tree, serial);
    if (!row)
        return;
    tree->scrollToItem(row);
    const QPoint at = tree->visualItemRect(row).center();
    QPointer<QTimer> poll = new QTimer(tree);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, tree, [=] {
        // Whatever is still up after a while is closed, so that a fault
        // fails the test instead of holding it.
        if (clock->elapsed() > 8000) {
            poll->stop();
            steps->trace << QStringLiteral("gave up");
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->hide();
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
            return;
        }
        if (QWidget* up = QApplication::activeModalWidget())
            steps->trace << QStringLiteral("modal %1").arg(up->objectName());
        if (!steps->entryClicked) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            steps->menuShown = true;
            for (QAction* action : menu->actions())
                steps->trace << QStringLiteral("entry %1").arg(action->text());
            for (QAction* action : menu->actions()) {
                const QRect place = menu->actionGeometry(action);
                if (action->text() != QLatin1String("Rename User ID") || place.isEmpty())
                    continue;
                steps->entryClicked = action->isEnabled() && action->isVisible();
                if (!steps->entryClicked)
                    break;
                // Clicked from a fresh event: the dialog the entry opens
                // runs in there, and this timer must go on meanwhile.
                QTimer::singleShot(0, menu, [menu, place] {
                    QTest::mouseMove(menu, place.center());
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
                });
                return;
            }
            menu->hide();
            poll->stop();
            return;
        }
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String("VeskRenameUserId"))
            return;
        auto* edit = dialog->findChild<QLineEdit*>();
        QAbstractButton* ok = nullptr;
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->text() == QLatin1String("OK"))
                ok = b;
        }
        if (!edit || !ok)
            return;
        poll->stop();
        steps->dialogShown = true;
        steps->nameShown = edit->text();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, name);
        steps->accepted = true;
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    poll->start(50);
    // A right press selects the row; the window system then asks the tree
    // for its context menu, as it does for every right click.
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &request);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::qWaitFor([&] { return !poll || !poll->isActive(); }, 5000);
    delete poll.data();
}

// The title bar's drop-down button of a menu, found by the menu's name.
QPushButton* menuButton(QWidget* window, const QString& menuName)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->menu() && button->menu()->objectName() == menuName)
            return button;
    }
    return nullptr;
}

// Opens the menu with a click on its button and clicks the entry with that
// object name; the entry's work runs before this returns.
bool chooseMenuEntry(QWidget* window, const QString& menuName, const QString& entry)
{
    QPushButton* button = menuButton(window, menuName);
    QMenu* menu = button ? button->menu() : nullptr;
    QAction* action = menu ? menu->findChild<QAction*>(entry) : nullptr;
    if (!action) {
        for (QAction* a : menu ? menu->actions() : QList<QAction*>()) {
            if (a->objectName() == entry)
                action = a;
        }
    }
    if (!action)
        return false;
    bool chosen = false;
    QPointer<QTimer> poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [&chosen, poll, menu, action] {
        if (!menu->isVisible())
            return;
        poll->stop();
        const QRect at = menu->actionGeometry(action);
        if (at.isEmpty() || !action->isEnabled() || !action->isVisible()) {
            menu->hide();
            return;
        }
        chosen = true;
        QTest::mouseMove(menu, at.center());
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at.center());
    });
    poll->start(50);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(100);
    delete poll.data();
    return chosen;
}

} // namespace

TEST(ClientNames, ARenameFromTheContextMenuShowsEverywhereAtOnce)
{
    struct {
        bool listed = false;
        bool opened = false;
        QString rowBefore, viewBefore;
        RenameSteps steps;
        bool rowRenamed = false, paneRenamed = false, viewRenamed = false, dockRenamed = false;
        qint64 tookMs = -1;
        QString row, pane, view, dock;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        QDevListWidget* list = deviceList(w);
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        seen.listed = tree != nullptr;
        seen.opened = seen.listed && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor([&] { return viewTitle(id).contains(kColour); }, 5000);
        if (!seen.opened) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        seen.rowBefore = rowOf(tree, kColour)->text(0);
        seen.viewBefore = viewTitle(id);

        renameFromContextMenu(tree, kColour, kNewName, &seen.steps);
        QElapsedTimer clock;
        clock.start();
        const auto renamed = [&] {
            QTreeWidgetItem* row = rowOf(tree, kColour);
            seen.row = row ? row->text(0) : QString();
            seen.pane = infoPaneTexts(list);
            seen.view = viewTitle(id);
            seen.dock = featuresDockTitle();
            seen.rowRenamed = seen.row.contains(kNewName);
            seen.paneRenamed = seen.pane.contains(kNewName);
            seen.viewRenamed = seen.view.contains(kNewName);
            seen.dockRenamed = seen.dock.contains(kNewName);
            return seen.rowRenamed && seen.paneRenamed && seen.viewRenamed && seen.dockRenamed;
        };
        if (seen.steps.accepted && QTest::qWaitFor(renamed, 2500))
            seen.tookMs = clock.elapsed();
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.listed);
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.rowBefore.startsWith(QStringLiteral("Colour"))) << seen.rowBefore.toStdString();
    EXPECT_FALSE(seen.viewBefore.contains(kNewName));
    EXPECT_TRUE(seen.steps.menuShown);
    EXPECT_TRUE(seen.steps.entryClicked);
    ASSERT_TRUE(seen.steps.dialogShown) << seen.steps.trace.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen.steps.nameShown, QStringLiteral("Colour"));
    // Well before the list's own 30-second round.
    EXPECT_TRUE(seen.rowRenamed) << seen.row.toStdString();
    EXPECT_TRUE(seen.paneRenamed) << seen.pane.toStdString();
    EXPECT_TRUE(seen.viewRenamed) << seen.view.toStdString();
    EXPECT_TRUE(seen.dockRenamed) << seen.dock.toStdString();
    EXPECT_GE(seen.tookMs, 0);
    EXPECT_EQ(seen.row, kNewName + QStringLiteral(" (") + kColour + QLatin1Char(')'));
    EXPECT_TRUE(exitAsked);
}

TEST(ClientNames, AToolMenuEntryWhoseUtilityIsMissingSaysSoByName)
{
    // A name nothing on the machine carries, so that nothing is started.
    const QString missing = QStringLiteral("tvMissing%1").arg(QCoreApplication::applicationPid() % 1000000);
    VeskUtilities::setFileName(VeskUtilities::LogViewer, missing);
    const QString program = QDir::toNativeSeparators(
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + '/' + missing);
    struct {
        bool chosen = false;
        QStringList boxes;
        bool named = false;
        bool logged = false;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    // Kept from the program's start on, after its own log is set up.
    std::optional<LogKeeper> log;
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        log.emplace();
        {
            ModalWatcher watcher(w, QStringLiteral("OK"));
            seen.chosen
                = chooseMenuEntry(w, QStringLiteral("ToolsMenu"), QStringLiteral("ToolLogViewerAction"));
            QTest::qWaitFor([&] { return !watcher.seen().isEmpty(); }, 3000);
            seen.boxes = watcher.seen();
            seen.named = watcher.sawBoxWith({ QStringLiteral("Operation failed."),
                QStringLiteral("The file %1 cannot be started.").arg(program) });
        }
        for (const QString& line : LogKeeper::lines())
            seen.logged = seen.logged || line.contains(program);
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    log.reset();
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    VeskUtilities::setFileName(VeskUtilities::LogViewer, QString());

    EXPECT_TRUE(seen.chosen);
    EXPECT_EQ(seen.boxes.size(), 1) << seen.boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(seen.named) << seen.boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(seen.logged);
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
