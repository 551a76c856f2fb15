// Dead-pixel correction as a user meets it, in this process under X: the
// program's own start-up; VKGM0001 opened by a double-click in the device
// list (not grabbing); its row's context menu entry "Dead Pixel Correction"
// opens the dialog; an export, the save dialog answered, writes the
// camera's table to the file, under the name typed with its suffix in
// lower case; an import of random bytes is refused and leaves the camera's
// table as it was; an import, the open dialog answered, writes the file's
// entries into the camera. Pictures of the dialog in each skin.
#include "ClientProgram.h"
#include "QCameraTask.h"
#include "QVeskMainWindow.h"
#include "TempDataRoot.h"
#include "TextFit.h"
#include "VeskDeadPixelDialog.h"
#include "VeskDpcTable.h"
#include "VeskStartup.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace ClientProgram;

namespace {

// Kept as a writable array because argv holds plain char pointers, to which a string literal does
// not convert.
char g_programName[] = "Tarvo";
const QString kCamera = QStringLiteral("VKGM0001");
// Register address of the table. tableOf and setTable both start here and move the whole table at
// once.
constexpr long long kTable = 0x70000;
// Table size in bytes. At 4 bytes an entry this gives 16384 / 4 = 4096 entries, the total that the
// import box is expected to name.
constexpr int kLength = 16384;

// Reads the whole table through the camera's task. A null task or a failed read gives an empty
// array, so a caller that compares two readings must rule out empty ones first.
QByteArray tableOf(QCameraTask* task)
{
    QByteArray bytes(kLength, '\0');
    if (!task || !task->GetValueFromReg(kTable, bytes.data(), kLength))
        return QByteArray();
    return bytes;
}

// The camera's table as it keeps it (big-endian, the camera says so).
bool setTable(QCameraTask* task, const QList<QPair<unsigned, unsigned>>& entries)
{
    QByteArray bytes(kLength, '\0');
    // Fills all 4096 slots. Those past the given entries get 0xFFFF, 0xFFFF, so nothing from an
    // earlier table survives behind them, and the export is expected to leave these slots out. The
    // task must not be null here.
    for (int e = 0; e < kLength / 4; ++e) {
        const auto v = e < entries.size() ? entries[e] : qMakePair(0xFFFFu, 0xFFFFu);
        // With the big-endian flag set, the pair 10, 20 should be stored as 00 0A 00 14, the
        // layout the check after the import also relies on.
        VeskDpcTable::encode(reinterpret_cast<unsigned char*>(bytes.data()) + 4 * e, true, v.first, v.second);
    }
    return task->SetValueFromReg(kTable, bytes.data(), kLength);
}

// What the polling slot saw, written through a pointer and judged after the program has ended. The
// flags start false, so a step that was never reached fails its expectation.
struct Steps {
    bool menuShown = false;
    bool entryClicked = false;
    bool dialogShown = false;
    int pictures = 0;
    QStringList overflows;
    QString proposed;
    bool exported = false;
    QByteArray exportedFile;
    bool imported = false;
    QString exportBox;
    QString importBox;
    bool importScrolls = false;
    // Read after the export and compared after the refused import. It stays empty when the read
    // failed.
    QByteArray tableBefore;
    QString noiseBox;
    bool noiseScrolls = false;
    bool tableKept = false;
    bool closed = false;
    // Menu entries seen and the state in which the run gave up, printed with failing expectations.
    QStringList trace;
};

// Whether any text of the box scrolled out of its sight.
bool scrolls(QWidget* box)
{
    for (QScrollArea* area : box->findChildren<QScrollArea*>()) {
        // Compares heights, so it reports vertical scrolling only: contents 300 high in an area
        // 200 high count as scrolled.
        if (area->widget() && area->widget()->height() > area->height())
            return true;
    }
    return false;
}

// Makes the same 600 bytes on each run, so a failure can be repeated.
QByteArray noiseBytes()
{
    QByteArray noise(600, '\0');
    quint32 seed = 100;
    for (char& c : noise) {
        // The unsigned product wraps at 32 bits, which is well defined. From seed 100 the first
        // step gives 2977354445.
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the lowest bits of such a generator repeat after short
        // periods. For 2977354445 the shifted value is 0xB176, so the first byte is 0x76.
        c = char(seed >> 16);
    }
    return noise;
}

// Posts the click instead of making it at once, so the calling slot can return first and is not
// held inside a dialog that the click may open. A name that is not found does nothing, and the run
// then ends by its time limit.
void click(QWidget* dialog, const char* name)
{
    auto* button = dialog->findChild<CustomPushButton*>(QLatin1String(name));
    if (button)
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
}

// Opens the row's context menu, takes the entry and works the dialog it
// opens: pictures, an export and an import, then its close button.
void workFromContextMenu(QVeskMainWindow* w, QTreeWidget* tree, long id, const TempDataRoot& root, Steps* s)
{
    QTreeWidgetItem* row = rowOf(tree, kCamera);
    if (!row)
        return;
    // The row must be in view before its rectangle is taken, because the right click goes to
    // viewport coordinates.
    tree->scrollToItem(row);
    const QPoint at = tree->visualItemRect(row).center();
    // Typed with the suffix in lower case: the file keeps that name.
    const QString exportPath = root.filePath(QStringLiteral("exported.csv"));
    const QString importPath = root.filePath(QStringLiteral("import.CSV"));
    const QString noisePath = root.filePath(QStringLiteral("noise.CSV"));
    const QString shots = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(shots);
    // The timer belongs to the tree and could be deleted with it. The guarded pointer then turns
    // null, which the wait at the end also accepts.
    QPointer<QTimer> poll = new QTimer(tree);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Shared, because the slot holds copies of what it captures and the current state has to
    // persist from one tick to the next. The states run 0, 1, 2, 5, 3, 4: the refused import (5)
    // comes between the export and the good import.
    auto state = std::make_shared<int>(0);
    // A shared guarded pointer: later states and the delayed click see null if the dialog has been
    // deleted meanwhile.
    auto dialog = std::make_shared<QPointer<VeskDeadPixelDialog>>();
    QObject::connect(poll, &QTimer::timeout, tree, [=] {
        // Gives up after 40 seconds, ahead of the 45 second wait below, so that the reason gets
        // into the trace and open windows are closed before the program is asked to quit.
        if (clock->elapsed() > 40000) {
            poll->stop();
            s->trace << QStringLiteral("gave up in state %1").arg(*state);
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->hide();
            if (auto* box = qobject_cast<CustomMessageBox*>(QApplication::activeModalWidget()))
                box->close();
            // A dialog in the middle of a transfer is left alone.
            if (*dialog && !(*dialog)->isTransferring())
                (*dialog)->close();
            return;
        }
        switch (*state) {
        case 0: {
            // No popup yet means another try on the next tick. The same pattern is used in the
            // later states: return without changing the state and look again 50 ms later.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            s->menuShown = true;
            for (QAction* action : menu->actions()) {
                // An entry without a place in the menu has an empty rectangle and cannot be
                // clicked, so it is passed over below.
                const QRect place = menu->actionGeometry(action);
                s->trace << QStringLiteral("entry %1 %2").arg(action->text()).arg(action->isEnabled());
                if (action->text() != QLatin1String("Dead Pixel Correction") || place.isEmpty())
                    continue;
                // A disabled or hidden entry leaves this false. The loop then breaks, the menu is
                // hidden and the run stops at once instead of waiting out the time limit.
                s->entryClicked = action->isEnabled() && action->isVisible();
                if (!s->entryClicked)
                    break;
                *state = 1;
                // The state has already moved on, so the next tick looks for the dialog and does
                // not click the entry a second time. With the menu as context, the click is
                // dropped if the menu is deleted first.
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
        case 1: {
            // Another modal window, such as a busy indicator, fails the cast and is waited out.
            auto* shown = qobject_cast<VeskDeadPixelDialog*>(QApplication::activeModalWidget());
            if (!shown || !shown->isVisible())
                return;
            s->dialogShown = true;
            *dialog = shown;
            // As it opened, in the skin the program started with.
            shown->grab().save(shots + QStringLiteral("/dead_pixel_as_opened.png"));
            // Menu action numbers with the names used for the picture files. Default comes last,
            // so the export and import that follow run in that skin.
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                // Lets pending events run, so the dialog is repainted in the new skin before it is
                // grabbed.
                QTest::qWait(200);
                // Only pictures that were really saved are counted. The three here and those of
                // the notice, the refusal and the result make the 6 the test expects; the picture
                // taken as the dialog opened is not counted.
                if (shown->grab().save(
                        shots + QStringLiteral("/dead_pixel_%1.png").arg(QLatin1String(skin.name))))
                    ++s->pictures;
                for (const QString& o : TextFit::overflows(shown))
                    s->overflows << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), o);
            }
            // The answer is set up before the click that opens the file dialog. The name the
            // dialog offered is kept in proposed for the test to check.
            answerNextFileDialog(
                shown, [exportPath](const QString&) { return exportPath; }, &s->proposed);
            *state = 2;
            click(shown, "VeskDeadPixelDialog_Export");
            return;
        }
        case 2: {
            // The result notice, looked at once, closes itself.
            if (auto* hint = qobject_cast<CustomSaveDoneHintDlg*>(QApplication::activeModalWidget())) {
                // The notice may stay up for several ticks. The empty text marks the first one, so
                // the picture is taken and counted once.
                if (s->exportBox.isEmpty()) {
                    s->exportBox = textsOf(hint);
                    if (hint->grab().save(shots + QStringLiteral("/dead_pixel_exported.png")))
                        ++s->pictures;
                    for (const QString& o : TextFit::overflows(hint))
                        s->overflows << QStringLiteral("notice: %1").arg(o);
                }
                return;
            }
            // The export counts as finished when the transfer is over, the file exists, the notice
            // has been read and the dialog is the active modal window again. Going on sooner could
            // read a file still being written or click Import beneath the notice.
            if (!*dialog || (*dialog)->isTransferring() || !QFile::exists(exportPath)
                || s->exportBox.isEmpty() || QApplication::activeModalWidget() != *dialog)
                return;
            QFile file(exportPath);
            if (!file.open(QIODevice::ReadOnly))
                return;
            s->exportedFile = file.readAll();
            s->exported = true;
            // Taken while no transfer runs, as the reference for the refused import.
            s->tableBefore = tableOf(cameraTask(id));
            QFile noise(noisePath);
            if (noise.open(QIODevice::WriteOnly))
                noise.write(noiseBytes());
            noise.close();
            answerNextFileDialog(
                *dialog, [noisePath](const QString&) { return noisePath; }, nullptr);
            *state = 5;
            click(*dialog, "VeskDeadPixelDialog_Import");
            return;
        }
        case 5: {
            // Random bytes: refused, the table as it was.
            if (!*dialog || (*dialog)->isTransferring())
                return;
            QWidget* modal = QApplication::activeModalWidget();
            // State 2 ended with the dialog itself as active modal window, so a message box found
            // now was raised by the import of the noise file.
            if (!qobject_cast<CustomMessageBox*>(modal))
                return;
            const QString texts = textsOf(modal);
            if (texts.isEmpty())
                return;
            s->noiseBox = texts;
            s->noiseScrolls = scrolls(modal);
            if (modal->grab().save(shots + QStringLiteral("/dead_pixel_refused.png")))
                ++s->pictures;
            for (const QString& o : TextFit::overflows(modal))
                s->overflows << QStringLiteral("refusal box: %1").arg(o);
            // The check for an empty reference matters: two failed reads are both empty and would
            // otherwise compare as an unchanged table.
            s->tableKept = !s->tableBefore.isEmpty() && tableOf(cameraTask(id)) == s->tableBefore;
            clickBoxButton(modal, QStringLiteral("OK"));
            QFile in(importPath);
            // One entry, different from both entries set before, so that its arrival in the camera
            // can be told from the old table.
            if (in.open(QIODevice::WriteOnly))
                in.write("H,Y,\n5,6,\n");
            in.close();
            answerNextFileDialog(
                *dialog, [importPath](const QString&) { return importPath; }, nullptr);
            *state = 3;
            // The delay gives the refusal box time to close after its OK, so that the dialog can
            // take the click. If the dialog is deleted in the meantime, nothing is clicked.
            QTimer::singleShot(100, *dialog, [dialog] { click(*dialog, "VeskDeadPixelDialog_Import"); });
            return;
        }
        case 3: {
            if (!*dialog || (*dialog)->isTransferring())
                return;
            QWidget* modal = QApplication::activeModalWidget();
            // First half of this state: read the result box once and dismiss it. Later ticks find
            // importBox filled and go on to the table.
            if (qobject_cast<CustomMessageBox*>(modal) && s->importBox.isEmpty()) {
                const QString texts = textsOf(modal);
                if (texts.isEmpty())
                    return;
                s->importBox = texts;
                s->importScrolls = scrolls(modal);
                if (modal->grab().save(shots + QStringLiteral("/dead_pixel_imported.png")))
                    ++s->pictures;
                for (const QString& o : TextFit::overflows(modal))
                    s->overflows << QStringLiteral("result box: %1").arg(o);
                clickBoxButton(modal, QStringLiteral("OK"));
                return;
            }
            const QByteArray table = tableOf(cameraTask(id));
            // The first slot must hold 5, 6 and the second must be blank, where 300, 400 stood
            // before; the import therefore replaces the table and does not merge into it. The
            // length 8 is given because the bytes contain zeros, at which a plain string would
            // end.
            if (table.left(8) != QByteArray("\x00\x05\x00\x06\xff\xff\xff\xff", 8))
                return;
            // Closing has to wait until the result box was read and has gone, leaving the dialog
            // as the active modal window.
            if (s->importBox.isEmpty() || modal != *dialog)
                return;
            s->imported = true;
            *state = 4;
            auto* close = (*dialog)->findChild<CustomPushButton*>(QStringLiteral("CloseBtn"));
            if (close)
                QTimer::singleShot(0, close, [close] { QTest::mouseClick(close, Qt::LeftButton); });
            else
                (*dialog)->close();
            return;
        }
        // State 4: the close was requested, and the run ends when the dialog is hidden or deleted.
        default:
            if (dialog->isNull() || !(*dialog)->isVisible()) {
                s->closed = true;
                poll->stop();
            }
            return;
        }
    });
    // Started before the right click: if the menu or a dialog runs its own event loop inside
    // sendEvent, the lines after it are held up, and a timer already running is what still works
    // the windows.
    poll->start(50);
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // The request carries the local position, which picks the row, and the global one, where a
    // menu can be placed.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &request);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // Ends when the slot has stopped the timer or the timer is gone. The captures by reference are
    // used only during this call.
    QTest::qWaitFor([&] { return !poll || !poll->isActive(); }, 45000);
    delete poll.data();
}

} // namespace

TEST(ClientDeadPixel, ExportAndImportFromTheDeviceListMenu)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    // Shortens the time the export notice stays open; it has to be set before the program runs.
    CustomSaveDoneHintDlg::cSetCloseInterval(300);
    // Filled inside the started hook and checked after the program has returned. grabbing starts
    // true, the opposite of what is expected, so a missed query cannot pass.
    struct {
        bool listed = false, opened = false, grabbing = true, tableSet = false;
        Steps steps;
    } seen;
    bool exitAsked = false;
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    // Runs inside the program once it has started, while run() below is still busy. It captures
    // locals by reference, so it is removed after run() returns.
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kCamera, &id);
        seen.listed = tree != nullptr;
        // Open, shown so in its row, and no busy indicator left over the
        // window that would keep the menu from coming up.
        seen.opened = seen.listed && doubleClickRow(tree, kCamera)
            && QTest::qWaitFor(
                [&] {
                    // Looks the tree and the id up anew on each try, so that the checks and the
                    // steps after them use the current ones.
                    tree = listedCamera(w, kCamera, &id, 200);
                    return connected(id) && tree && rowShowsOpen(tree, kCamera)
                        && !QApplication::activeModalWidget();
                },
                10000);
        if (seen.opened) {
            seen.grabbing = grabbing(id);
            // 300 and 400 need both bytes of their fields (0x012C and 0x0190), so a wrong byte
            // order would show in the exported file.
            seen.tableSet = setTable(cameraTask(id), { { 10, 20 }, { 300, 400 } });
            workFromContextMenu(w, tree, id, root, &seen.steps);
        }
        // Reached even if the camera was not listed or did not open, since run() returns only when
        // the program ends.
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    const QString trace = seen.steps.trace.join(QLatin1Char('\n'));
    // The early conditions are asserted, because the later results mean nothing without them; the
    // rest are expectations, so one run reports as many failures as it can.
    ASSERT_TRUE(seen.listed);
    ASSERT_TRUE(seen.opened);
    EXPECT_FALSE(seen.grabbing);
    ASSERT_TRUE(seen.tableSet);
    EXPECT_TRUE(seen.steps.menuShown) << trace.toStdString();
    ASSERT_TRUE(seen.steps.entryClicked) << trace.toStdString();
    ASSERT_TRUE(seen.steps.dialogShown) << trace.toStdString();
    EXPECT_EQ(seen.steps.pictures, 6);
    EXPECT_TRUE(seen.steps.overflows.isEmpty()) << seen.steps.overflows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(seen.steps.proposed.contains(QLatin1String("VK-GM2448_VKGM0001_DPC")))
        << seen.steps.proposed.toStdString();
    ASSERT_TRUE(seen.steps.exported) << trace.toStdString();
    // The blank slots behind the two entries must not appear, so the file has a heading and two
    // lines.
    EXPECT_EQ(seen.steps.exportedFile, QByteArray("H,Y,\n10,20,\n300,400,\n"));
    // The typed lower-case suffix counts as a suffix, so no second one is added to the name.
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("exported.csv.CSV"))));
    EXPECT_TRUE(seen.steps.exportBox.contains(QLatin1String("Exported.")))
        << seen.steps.exportBox.toStdString();
    EXPECT_TRUE(seen.steps.imported) << trace.toStdString();
    EXPECT_TRUE(seen.steps.importBox.contains(QLatin1String("Imported.")))
        << seen.steps.importBox.toStdString();
    // One line was imported out of 16384 / 4 = 4096 slots.
    EXPECT_TRUE(seen.steps.importBox.contains(QLatin1String("1 of 4096 entries stored.")))
        << seen.steps.importBox.toStdString();
    EXPECT_FALSE(seen.steps.importScrolls);
    EXPECT_TRUE(seen.steps.noiseBox.contains(
        QLatin1String("The file holds no dead-pixel entry; the camera's table was not changed.")))
        << seen.steps.noiseBox.toStdString();
    EXPECT_FALSE(seen.steps.noiseBox.contains(QLatin1String("Imported.")))
        << seen.steps.noiseBox.toStdString();
    EXPECT_FALSE(seen.steps.noiseScrolls);
    EXPECT_TRUE(seen.steps.tableKept);
    EXPECT_TRUE(seen.steps.closed) << trace.toStdString();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
