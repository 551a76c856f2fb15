// The window divisions as a user works them, in this process under X: the
// main window's "Window Division" button opens the pop-up, "4-Window" divides
// the grid in four, "Custom" opens the editor, where a 3X3 layout with a
// merged 2 x 2 block is named, made with presses on the canvas and saved;
// chosen in the pop-up it divides the grid into its six cells and stays for
// the next start (a second process), where its deletion in the editor brings
// the grid back to one window.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "QVeskMainWindow.h"
#include "VeskMultiRenderWidget.h"
#include "VeskStartup.h"

#include "CAddDialog.h"
#include "CCeilWidget.h"
#include "VeskCustomRenderLayout.h"
#include "VeskMultiFrameSelectWidget.h"

#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ClientProgram;

namespace {

// A writable array and not a literal, because argv in runProgram() is an array of plain char
// pointers.
char g_programName[] = "Tarvo";
// Where the first run leaves its settings file for the next start.
const QString kHandedOver = QStringLiteral(TARVO_TEST_OUTPUT_DIR "/LocalConfig.ini");
// Typed into the name dialog by key clicks, then expected unchanged in the editor's list, on the
// pop-up's button, as the layout in force and in the settings file.
const QString kName = QStringLiteral("Six");
// The 3X3 layout with its top-left 2 x 2 block merged, as the editor saves it.
const QString kSixCells = QStringLiteral("3;3;(0,0,1,1)*(0,2,0,2)*(1,2,1,2)*(2,0,2,0)*(2,1,2,1)*(2,2,2,2)*");

// Runs the program once and returns its exit code. The walk is called from the started hook, so it
// works while run() is still on the stack, and run() returns after the walk has ended and the
// program has been asked to quit. The hook holds `walk` and `exitAsked` by reference, which is why
// it is set and cleared within this one call.
int runProgram(const std::function<void(QVeskMainWindow*)>& walk, bool* exitAsked)
{
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
        QTest::qWait(300);
        walk(w);
        // Reached even when the walk gives up early, since a return there leaves the walk alone.
        // Without this step nothing here would end the program, and the test would hang in run().
        quitFromTitleBar(w, exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    const int code = VeskStartup::run(argc, argv);
    // An empty hook replaces the one whose references end with this function, so a later run
    // cannot call into a dead frame.
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    return code;
}

// The path of the program's settings below the temporary root. The first test reads the file there
// after its run; the second puts one there before its run.
QString settingsFile(const TempDataRoot& root)
{
    return root.filePath(QStringLiteral("Tarvo/bin/Cfg/LocalConfig.ini"));
}

// Runs `handle` once on the first shown window of type T, polling every
// 50 ms for at most 8 s; the handle runs inside whatever modal loop shows it.
template <class T> void whenShown(std::function<void(T*)> handle)
{
    // Shared, because whenShown() returns long before the poll ends: the clock has to outlive this
    // call and be the same one in each round.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The pending timer holds the poll; the poll names itself only weakly,
    // so that it goes once it stops.
    auto poll = std::make_shared<std::function<void()>>();
    // A strong pointer captured here would make the function object own itself, and it would never
    // be freed.
    std::weak_ptr<std::function<void()>> self = poll;
    *poll = [=] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* w = qobject_cast<T*>(top); w && w->isVisible()) {
                // Lets the window settle before it is worked. The wait runs the event loop, so
                // other timers fire meanwhile, but this poll has not set itself up again and
                // cannot come in twice.
                QTest::qWait(150);
                handle(w);
                // Leaves without a new timer, which is what makes `handle` run at most once.
                return;
            }
        }
        // The lock succeeds while the timer's own lambda holds the poll. After 8 s no new timer is
        // set and `handle` is never called; the caller notices by the values it left unset.
        if (auto again = self.lock(); again && clock->elapsed() < 8000)
            QTimer::singleShot(50, qApp, [again] { (*again)(); });
    };
    QTimer::singleShot(50, qApp, [poll] { (*poll)(); });
}

// Null when there is no grid or it is of another type, so the walks test it before use.
VeskMultiRenderWidget* grid()
{
    return qobject_cast<VeskMultiRenderWidget*>(COMMONINTERFACE::multiRenderWidget());
}

// Presses the middle of a unit, counted from 0. The row count serves for both axes, so the layout
// has to be square. On a canvas 300 wide with n = 3, column 0 gives 1 * 300 / 6 = 50 and column 1
// gives 3 * 300 / 6 = 150. Multiplying first keeps the integer division from losing the position.
void clickUnit(CCeilWidget* canvas, int row, int column)
{
    const int n = canvas->rows();
    QTest::mouseClick(canvas, Qt::LeftButton, {},
        QPoint((2 * column + 1) * canvas->width() / (2 * n), (2 * row + 1) * canvas->height() / (2 * n)));
}

} // namespace

// One run of the program makes the layout and chooses it; the settings file it leaves is then read
// and handed over. Checks come after runProgram(), as a failed ASSERT inside the walk would merely
// leave the lambda with its step half done.
TEST(ClientDivision, MadeInTheEditorChosenFromThePopUpAndKept)
{
    // The starting values differ from the expected ones, so a step that was never reached fails
    // its check instead of passing by accident.
    struct {
        bool chooser = false;
        QSize chooserSize;
        QPoint chooserPos;
        QPoint expectedPos;
        int fourLayout = -1;
        int fourCells = -1;
        bool editor = false;
        bool nameDialog = false;
        QStringList namesAfterAdd;
        bool merge = false;
        QList<CustomMultiSquare::CeilIndex> cells;
        bool savedClosed = false;
        QStringList offered;
        int customLayout = -1;
        int customCells = -1;
        QString inForce;
    } seen;
    bool exitAsked = false;
    TempDataRoot root;
    placeVirtualProducer(root);
    EXPECT_EQ(runProgram(
                  [&](QVeskMainWindow* w) {
                      VeskMultiRenderWidget* g = grid();
                      if (!g)
                          return;
                      // Taken before the pop-up opens, and compared later with the place where it
                      // really came up, 45 pixels below this point.
                      seen.expectedPos = w->getMultiFrameEditorPosition() + QPoint(0, 45);
                      seen.chooser = withDivisionChooser(w, [&](VeskMultiFrameSelectWidget* chooser) {
                          seen.chooserSize = chooser->size();
                          seen.chooserPos = chooser->pos();
                          chooseDivision(chooser, 1);
                      });
                      seen.fourLayout = int(g->appliedLayout());
                      seen.fourCells = g->ceilIndexs().size();

                      // "Custom": the editor, a new layout named in the name
                      // dialog, its size 3X3, four presses and Merge, Save.
                      withDivisionChooser(w, [&](VeskMultiFrameSelectWidget* chooser) {
                          // Set up before chooseDivision() below, which opens the editor: once a
                          // modal loop runs, the lines after that call wait until the editor is
                          // closed. The name dialog inside follows the same order, with its poll
                          // started before the add button is pressed.
                          whenShown<VeskCustomRenderLayout>([&](VeskCustomRenderLayout* editor) {
                              seen.editor = true;
                              whenShown<CAddDialog>([&](CAddDialog* dialog) {
                                  seen.nameDialog = true;
                                  QTest::keyClicks(dialog->nameEdit(), kName);
                                  QTest::mouseClick(dialog->cButton(0), Qt::LeftButton);
                              });
                              QTest::mouseClick(editor->addButton(), Qt::LeftButton);
                              // Read straight after the click, which relies on the name dialog
                              // having been answered and closed by then.
                              seen.namesAfterAdd = editor->names();
                              // The second entry is the 3X3 size. It has to be chosen before the
                              // presses, because clickUnit() works out its points from the
                              // canvas's present row count.
                              editor->sizeBox()->setCurrentIndex(1);
                              CCeilWidget* canvas = editor->canvas();
                              for (const auto& unit :
                                  { qMakePair(0, 0), qMakePair(0, 1), qMakePair(1, 1), qMakePair(1, 0) })
                                  clickUnit(canvas, unit.first, unit.second);
                              // Noted before the click, while the four units are still selected
                              // and the merge has not yet changed the canvas.
                              seen.merge = editor->mergeButton()->isEnabled();
                              QTest::mouseClick(editor->mergeButton(), Qt::LeftButton);
                              // Merging turns four of the nine units into one cell, so 9 - 4 + 1 =
                              // 6 are left. They are read before the save closes the editor.
                              seen.cells = canvas->cells();
                              QTest::mouseClick(editor->cButton(0), Qt::LeftButton);
                              seen.savedClosed = !editor->isVisible();
                          });
                          chooseDivision(chooser, 3);
                      });

                      // The saved layout, chosen from the pop-up's second row.
                      withDivisionChooser(w, [&](VeskMultiFrameSelectWidget* chooser) {
                          // Buttons 4 to 7 are for saved layouts. Collecting the visible ones
                          // shows that one layout is offered and that the other places stay
                          // hidden.
                          for (int id = 4; id < 8; ++id) {
                              if (chooser->button(id)->isVisible())
                                  seen.offered << chooser->button(id)->text();
                          }
                          chooseDivision(chooser, 4);
                      });
                      QTest::qWait(200);
                      // The grid reports 3 for a custom division although button 4 was pressed:
                      // the number tells the kind, and the name fetched below tells which layout
                      // it is.
                      seen.customLayout = int(g->appliedLayout());
                      seen.customCells = g->ceilIndexs().size();
                      COMMONINTERFACE::renderWidgetLayout(seen.inForce);
                  },
                  &exitAsked),
        0);

    ASSERT_TRUE(seen.chooser) << "the Window Division button opens the pop-up";
    // One row of buttons. The second test expects 163 for the height, when the row of saved
    // layouts is shown too.
    EXPECT_EQ(seen.chooserSize, QSize(308, 82)) << "nothing saved yet";
    EXPECT_EQ(seen.chooserPos, seen.expectedPos);
    EXPECT_EQ(seen.fourLayout, 1);
    EXPECT_EQ(seen.fourCells, 4);
    ASSERT_TRUE(seen.editor) << "Custom opens the editor";
    EXPECT_TRUE(seen.nameDialog);
    EXPECT_EQ(seen.namesAfterAdd, QStringList { kName });
    EXPECT_TRUE(seen.merge) << "the four presses select the 2 x 2 block";
    // Compares in the saved text form, where a cell is first row, first column, last row, last
    // column: the merged block is (0,0,1,1) and a single unit such as (2,1,2,1) repeats itself.
    EXPECT_EQ(CustomMultiSquare::toCeilInfos(seen.cells), kSixCells);
    EXPECT_TRUE(seen.savedClosed);
    EXPECT_EQ(seen.offered, QStringList { kName });
    EXPECT_EQ(seen.customLayout, 3);
    EXPECT_EQ(seen.customCells, 6);
    EXPECT_EQ(seen.inForce, kName);
    EXPECT_TRUE(exitAsked);

    const QString file = settingsFile(root);
    QSettings ini(file, QSettings::IniFormat);
    // Read from the file after the program has ended, so this checks what was stored and not what
    // the grid held in memory.
    EXPECT_EQ(ini.value(QStringLiteral("View/FrameShowFlage")).toInt(), 3);
    EXPECT_EQ(ini.value(QStringLiteral("View/SelfDefineFrameShowFlage")).toString(), kName);
    ASSERT_EQ(ini.beginReadArray(QStringLiteral("CustomLayout")), 1);
    ini.setArrayIndex(0);
    EXPECT_EQ(ini.value(QStringLiteral("LayoutName")).toString(), kName);
    EXPECT_EQ(ini.value(QStringLiteral("LayoutInfo")).toString(), kSixCells);
    ini.endArray();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(kHandedOver).path()));
    // QFile::copy() does not overwrite, so a file left by an earlier run would make the copy below
    // fail.
    QFile::remove(kHandedOver);
    ASSERT_TRUE(QFile::copy(file, kHandedOver));
}

// The temporary root is new, so the handed-over settings file is what carries the layout across.
// googletest runs the tests of a suite in the order they are defined unless told to shuffle, and
// this one needs the first to have left its file.
TEST(ClientDivision, TheNextStartShowsItAndDeletingItFallsBackToOneWindow)
{
    ASSERT_TRUE(QFileInfo::exists(kHandedOver)) << "runs after the test that leaves the file";
    TempDataRoot root;
    placeVirtualProducer(root);
    const QString file = settingsFile(root);
    // The copy does not create folders, and the program has not yet run in this root to make them.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(QFile::copy(kHandedOver, file));
    struct {
        int layoutAtStart = -1;
        int cellsAtStart = -1;
        QSize chooserSize;
        bool marked = false;
        QString current;
        int canvasCells = -1;
        int layoutAfter = -1;
        int cellsAfter = -1;
        bool pictured = false;
    } seen;
    bool exitAsked = false;
    EXPECT_EQ(runProgram(
                  [&](QVeskMainWindow* w) {
                      VeskMultiRenderWidget* g = grid();
                      if (!g)
                          return;
                      // Read before any click, so 3 and six cells can come from the stored
                      // settings alone.
                      seen.layoutAtStart = int(g->appliedLayout());
                      seen.cellsAtStart = g->ceilIndexs().size();
                      withDivisionChooser(w, [&](VeskMultiFrameSelectWidget* chooser) {
                          seen.chooserSize = chooser->size();
                          // The pop-up over the program, for looking at.
                          QDir().mkpath(QStringLiteral(TARVO_TEST_OUTPUT_DIR));
                          seen.pictured = QGuiApplication::primaryScreen()->grabWindow(0).save(
                              QStringLiteral(TARVO_TEST_OUTPUT_DIR "/chooser_in_program.png"));
                          // The division in force is recognised by its icon: the button's normal
                          // picture is then the one whose name ends in "_sel.png".
                          seen.marked = chooser->button(4)
                                            ->cAttributeValue(QStringLiteral("Icon"), Custom::Normal)
                                            .endsWith(QStringLiteral("DefineFrame_sel.png"));
                          whenShown<VeskCustomRenderLayout>([&](VeskCustomRenderLayout* editor) {
                              // The editor is expected to open with the layout in force already
                              // current and drawn, so both are noted before the deletion takes
                              // them away.
                              seen.current = editor->getItemText(editor->layoutList()->currentItem());
                              seen.canvasCells = editor->canvas()->cells().size();
                              QTest::mouseClick(editor->deleteButton(), Qt::LeftButton);
                              // The same button that saved the layout in the first test; here it
                              // confirms the deletion, and the settings are expected to list no
                              // layout afterwards.
                              QTest::mouseClick(editor->cButton(0), Qt::LeftButton);
                          });
                          chooseDivision(chooser, 3);
                      });
                      QTest::qWait(200);
                      seen.layoutAfter = int(g->appliedLayout());
                      seen.cellsAfter = g->ceilIndexs().size();
                  },
                  &exitAsked),
        0);
    EXPECT_EQ(seen.layoutAtStart, 3);
    EXPECT_EQ(seen.cellsAtStart, 6);
    EXPECT_EQ(seen.chooserSize, QSize(308, 163));
    EXPECT_TRUE(seen.pictured);
    EXPECT_TRUE(seen.marked) << "the division in force is marked";
    EXPECT_EQ(seen.current, kName);
    EXPECT_EQ(seen.canvasCells, 6);
    EXPECT_EQ(seen.layoutAfter, 0) << "the central window falls back to one window";
    EXPECT_EQ(seen.cellsAfter, 1);
    EXPECT_TRUE(exitAsked);
    QSettings ini(file, QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("View/FrameShowFlage")).toInt(), 0);
    // Zero entries is also what QSettings gives for an array that is not there, so either way of
    // storing "none" passes.
    EXPECT_EQ(ini.beginReadArray(QStringLiteral("CustomLayout")), 0);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Nonzero when a test failed. The program under test gets its own argument list in
    // runProgram() and does not see the one given here.
    return RUN_ALL_TESTS();
}
