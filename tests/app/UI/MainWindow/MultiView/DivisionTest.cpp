// The window-division pop-up and the custom division editor with its canvas
// and name dialog, over a settings store in a fresh data root: what the
// pop-up offers and marks, how the editor loads, edits, names and saves the
// custom divisions, and the stored texts it leaves out.
#include "TempDataRoot.h"

#include <CAddDialog.h>
#include <CCeilWidget.h>
#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>
#include <VeskCustomRenderLayout.h>
#include <VeskMultiFrameSelectWidget.h>

#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPair>
#include <QPointer>
#include <QTest>
#include <QTextCodec>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using CeilIndex = CustomMultiSquare::CeilIndex;
using Layouts = QList<QPair<QString, QString>>;

// Written exactly as Save writes a layout, with the cells in row order and a star after the last
// one, so stored texts can be compared with it directly.
const QString k2x2TopMerged = QStringLiteral("2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*");
const QString k3x3Plain = QStringLiteral("3;3;(0,0,0,0)*(0,1,0,1)*(0,2,0,2)*(1,0,1,0)*(1,1,1,1)*(1,2,1,2)*"
                                         "(2,0,2,0)*(2,1,2,1)*(2,2,2,2)*");

// Every test works on a settings store of its own data root, with the
// one-window division in force.
class Division : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QLocalCfg::Instance());
        COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_1X1, QString());
    }
    // The division in force and the store outlive the fixture object. Both are reset here, before
    // m_root is destroyed, so that the next test does not start with this one's layouts.
    void TearDown() override
    {
        COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_1X1, QString());
        QLocalCfg::ReleaseInstance();
    }
    static void store(const Layouts& layouts) { QLocalCfg::Instance()->SetCustomLayout(layouts); }
    static Layouts stored()
    {
        Layouts out;
        QLocalCfg::Instance()->GetCustomLayout(out);
        return out;
    }

private:
    TempDataRoot m_root;
};

// A button has no flag to ask, so the mark is read from its icon for the normal state: the
// selected picture's name ends in "_sel.png".
bool marked(CustomPushButton* b)
{
    return b->cAttributeValue(QStringLiteral("Icon"), Custom::Normal).endsWith(QStringLiteral("_sel.png"));
}

// Joins the texts of the labels inside a widget into one line. simplified() turns line breaks into
// single blanks, so "null or", a break and "it" can still be found as "null or it".
QString textsOf(QWidget* w)
{
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (!l->text().isEmpty())
            out << l->text();
    }
    // The box wraps its text.
    return out.join(QLatin1Char(' ')).simplified();
}

// Types the text as a user does: Latin text on the keyboard, Chinese text
// committed by an input method.
void typeInto(QWidget* edit, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClicks(edit, QString(ch));
        } else {
            // One commit event for each character outside ASCII, so a three-character Chinese name
            // is sent as three commits. sendEvent delivers them before it returns.
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(edit, &commit);
        }
    }
}

// Runs `handle` on the active modal window once it is one that `handle`
// takes (returns true for), polling every 30 ms for at most 5 s.
void whenModal(const std::function<bool(QWidget*)>& handle)
{
    // Shared because the timers still need the clock after this function has returned.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The pending timer holds the poll; the poll names itself only weakly,
    // so that it goes once it stops.
    auto poll = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> self = poll;
    *poll = [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && handle(modal))
            return;
        // The timer that is running this poll still owns it, so lock() succeeds here. A window
        // that `handle` turned down is looked at again 30 ms later, which covers the time before
        // the wanted window opens.
        if (auto again = self.lock(); again && clock->elapsed() < 5000)
            QTimer::singleShot(30, qApp, [again] { (*again)(); });
    };
    QTimer::singleShot(30, qApp, [poll] { (*poll)(); });
}

struct Named {
    bool accepted = false;
    QString typed; // what the edit held after typing
    QString refusal; // the texts of the refusal box, empty when none came up
    QStringList taken; // the names the editor handed the dialog
};

// Presses Add, types the name into the name dialog and presses OK; a
// refusal box is read and closed, then the dialog is cancelled.
Named addNamed(VeskCustomRenderLayout& editor, const QString& name)
{
    // Filled in by the handlers below while the Add click is still blocking in the dialog's event
    // loop.
    Named n;
    const int before = editor.names().size();
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<CAddDialog*>(modal);
        // Turning down another modal window keeps the poll going until the name dialog itself is
        // active.
        if (!dialog)
            return false;
        n.taken = dialog->hadNames();
        typeInto(dialog->nameEdit(), name);
        n.typed = dialog->nameEdit()->text();
        // Set up before OK is pressed, because a refusal box opened by OK blocks that click until
        // this handler has closed it.
        whenModal([&n](QWidget* box) {
            if (!qobject_cast<CustomMessageBox*>(box))
                return false;
            n.refusal = textsOf(box);
            static_cast<CustomMessageBox*>(box)->cButton(0)->click();
            return true;
        });
        dialog->cButton(0)->click();
        // Still visible after OK means that the name was refused. Cancelling the dialog lets the
        // Add click return.
        if (dialog->isVisible())
            dialog->cButton(1)->click();
        return true;
    });
    editor.addButton()->click();
    // Judged by the editor's list and not by the dialog: the name counts as accepted when the list
    // has grown by exactly one.
    n.accepted = editor.names().size() == before + 1;
    return n;
}

// A click on the middle of the unit cell (row, column) of the canvas.
void clickUnit(VeskCustomRenderLayout& editor, int row, int column)
{
    // The middle of unit cell c out of n lies at (2c + 1) / 2n of the width. On a canvas 400
    // pixels wide with n = 2, column 1 gives 3 * 400 / 4 = 300. A layout has to be shown, since
    // rows() is -1 on an empty canvas.
    CCeilWidget* canvas = editor.canvas();
    const int n = canvas->rows();
    const QPoint at((2 * column + 1) * canvas->width() / (2 * n), (2 * row + 1) * canvas->height() / (2 * n));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
}

// Returns void because ASSERT_TRUE needs that. Its failure leaves this helper but not the test
// that called it.
void showEditor(VeskCustomRenderLayout& editor)
{
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
}

} // namespace

// ---- the window-division pop-up ---------------------------------------------------

TEST_F(Division, ChooserOffersTheSavedDivisionsAndMarksTheOneInForce)
{
    struct Case {
        const char* name;
        Layouts saved;
        int kind;
        QString inForce;
        int height;
        bool separator;
        QStringList offered; // the texts of the shown buttons 4-7
        QList<int> marked;
    };
    const Layouts two { { "Left", k2x2TopMerged }, { "Grid", k3x3Plain } };
    const Layouts five { { "A", k2x2TopMerged }, { "B", k3x3Plain }, { "C", k2x2TopMerged },
        { "B", k2x2TopMerged }, { "E", k3x3Plain } };
    // Kinds 0, 1 and 2 mark the fixed button of the same number. Kind 3 marks by name among the
    // saved ones, which start at button 4: "Grid" is the second, so 5, and "B" stands second and
    // fourth, so 5 and 7. When the name is gone, nothing is marked, not even "Custom".
    const Case cases[] = {
        { "none saved", {}, 0, {}, 82, false, {}, { 0 } },
        { "two saved, nine windows", two, 2, {}, 163, true, { "Left", "Grid" }, { 2 } },
        { "four windows", two, 1, {}, 163, true, { "Left", "Grid" }, { 1 } },
        { "a saved one in force", two, 3, "Grid", 163, true, { "Left", "Grid" }, { 5 } },
        // Only the first four are offered; a name twice is marked twice.
        { "five saved, a name twice", five, 3, "B", 163, true, { "A", "B", "C", "B" }, { 5, 7 } },
        { "a custom one that is gone", two, 3, "Gone", 163, true, { "Left", "Grid" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.saved);
        // The store and the division in force are set before the chooser is built, so that it
        // finds this case's state.
        COMMONINTERFACE::setRenderWidgetLayout(_RENDER_WIDGET_LAYOUT_(c.kind), c.inForce);
        VeskMultiFrameSelectWidget chooser(nullptr);
        chooser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
        // A second row makes the pop-up 163 - 82 = 81 pixels higher: 68 for the buttons and 13 for
        // the rest.
        EXPECT_EQ(chooser.size(), QSize(308, c.height));
        EXPECT_EQ(chooser.separator()->isVisible(), c.separator);
        QStringList offered;
        QList<int> marks;
        for (int id = 0; id < 8; ++id) {
            CustomPushButton* b = chooser.button(id);
            // Buttons 4 to 7 exist even when fewer divisions are saved; the unused ones are
            // hidden, so visibility decides what is offered.
            if (id >= 4 && b->isVisible())
                offered << b->text();
            if (marked(b))
                marks << id;
        }
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(marks, c.marked);
        EXPECT_EQ(chooser.button(0)->text(), QStringLiteral("1-Window"));
        EXPECT_EQ(chooser.button(3)->text(), QStringLiteral("Custom"));
        for (int id = 0; id < 4; ++id)
            EXPECT_EQ(chooser.button(id)->size(), QSize(75, 68));
        if (c.offered.size() >= 2) {
            // The second row starts at the left, under the first.
            EXPECT_EQ(chooser.button(4)->x(), chooser.button(0)->x());
            EXPECT_EQ(chooser.button(5)->x(), chooser.button(1)->x());
            // The first row's buttons are 68 pixels high, so a larger offset means that the rows
            // do not overlap.
            EXPECT_GT(chooser.button(4)->y(), chooser.button(0)->y() + 68);
        }
        EXPECT_EQ(chooser.currentSelectedIndex(), -1);
    }
}

TEST_F(Division, ChooserReportsTheClickedButton)
{
    store({ { "Left", k2x2TopMerged }, { "Grid", k3x3Plain } });
    struct Case {
        int button;
        int index;
        QString text;
    };
    const Case cases[] = {
        { 1, 1, "4-Window" }, { 3, 3, "Custom" }, { 5, 5, "Grid" },
        { -1, -1, {} }, // closed by a click elsewhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        VeskMultiFrameSelectWidget chooser(nullptr);
        // Set before cPopup(), which does not return until the pop-up is closed. The click or the
        // hiding therefore has to come from a timer.
        QTimer::singleShot(100, &chooser, [&] {
            if (c.button < 0)
                chooser.hide();
            else
                QTest::mouseClick(chooser.button(c.button), Qt::LeftButton);
        });
        // A fallback that ends the pop-up if the click did not close it, so that the checks below
        // fail instead of the test hanging.
        QTimer::singleShot(3000, &chooser, [&] { chooser.hide(); });
        chooser.cPopup();
        EXPECT_FALSE(chooser.isVisible());
        EXPECT_EQ(chooser.currentSelectedIndex(), c.index);
        EXPECT_EQ(chooser.currentSelectedString(), c.text);
    }
}

// ---- the custom division editor ------------------------------------------------------

TEST_F(Division, EditorLeavesOutStoredTextsThatDoNotTileTheirSquare)
{
    struct Case {
        const char* name;
        QString text;
        bool loaded;
    };
    // A text is taken when its cells cover a square of side 2 to 4 exactly once. The gap case
    // lacks unit (1, 1), and the overlap case covers it twice while leaving two units free. One
    // cell outside the grid spoils a text that is otherwise complete. The closing star may be
    // absent, as the 4X4 case shows.
    const Case cases[] = {
        { "2X2 with its top row merged", k2x2TopMerged, true },
        { "4X4 as one cell", "4;4;(0,0,3,3)", true },
        { "rows and columns differ", "2;3;(0,0,0,2)*(1,0,1,2)", false },
        { "counts square but cells of 2 x 3", "2;2;(0,0,0,2)*(1,0,1,2)", false },
        { "a gap", "2;2;(0,0,0,1)*(1,0,1,0)", false },
        { "an overlap", "2;2;(0,0,1,1)*(1,1,1,1)", false },
        { "a cell outside the grid", "2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*(2,2,2,2)", false },
        { "a negative cell", "2;2;(-1,-1,0,1)*(1,0,1,0)*(1,1,1,1)", false },
        { "of size 5", "5;5;(0,0,4,4)", false },
        { "of size 1", "1;1;(0,0,0,0)", false },
        { "no cells", "3;3;", false },
        { "not a layout", "garbage", false },
        { "empty", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good layout stands before the one under test, to show that a text left out does not
        // take its neighbours with it.
        store({ { "Kept", k3x3Plain }, { "Read", c.text } });
        VeskCustomRenderLayout editor(nullptr);
        const QStringList expected = c.loaded ? QStringList { "Kept", "Read" } : QStringList { "Kept" };
        EXPECT_EQ(editor.names(), expected);
        EXPECT_EQ(editor.layoutList()->count(), expected.size());
        // Save writes back only what was loaded, in the editor's own form.
        editor.onSaveClicked();
        const Layouts after = stored();
        // Fatal, because at(0) below must not be used on an empty list.
        ASSERT_EQ(after.size(), expected.size());
        EXPECT_EQ(after.at(0), qMakePair(QStringLiteral("Kept"), k3x3Plain));
    }
}

TEST_F(Division, EditorOnAFreshSettingsFile)
{
    VeskCustomRenderLayout editor(nullptr);
    showEditor(editor);
    EXPECT_EQ(editor.size(), QSize(820, 589));
    EXPECT_EQ(editor.layoutList()->count(), 0);
    // With no layout to show, the canvas reports -1 rows.
    EXPECT_EQ(editor.canvas()->rows(), -1);
    EXPECT_EQ(editor.sizeBox()->currentText(), QStringLiteral("2X2"));
    // The sizes are 2X2, 3X3 and 4X4, so an index in this box plus 2 is the side of the grid.
    EXPECT_EQ(editor.sizeBox()->count(), 3);
    EXPECT_FALSE(editor.mergeButton()->isEnabled());
    EXPECT_FALSE(editor.splitButton()->isEnabled());
    EXPECT_TRUE(editor.addButton()->isEnabled());
    QTest::mouseClick(editor.canvas(), Qt::LeftButton, {}, editor.canvas()->rect().center());
    // Called directly because both buttons are disabled, and click() on a disabled button does
    // nothing. Without a layout, these calls and the deletion must change nothing.
    editor.onMergeClicked();
    editor.onSplitCliked();
    editor.deleteButton()->click();
    EXPECT_TRUE(editor.selection().isEmpty());
    EXPECT_TRUE(editor.names().isEmpty());
    EXPECT_EQ(editor.canvas()->rows(), -1);
}

TEST_F(Division, PressesOnTheCanvasSelectMergeAndSplit)
{
    struct Case {
        const char* name;
        int size;
        QList<QPair<int, int>> clicks; // unit cells clicked in order
        bool merge;
        bool split;
        QList<CeilIndex> afterMerge; // the cells after Merge, when it is enabled
    };
    // The nine units of a 3X3 grid, row by row, for the case that selects them all.
    QList<QPair<int, int>> all3;
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            all3 << qMakePair(r, col);
    // Merge needs at least two cells that fill a rectangle. The L of three spans 2 x 2 = 4 units
    // but covers 3, and the diagonal pair covers 2 of 4. Pressing a cell again takes it out, so
    // the third case ends with one cell. Neither case enables Split, which needs a merged cell.
    const Case cases[] = {
        { "two diagonal cells of 2X2", 2, { { 0, 0 }, { 1, 1 } }, false, false, {} },
        { "one unit cell", 2, { { 1, 0 } }, false, false, {} },
        { "a cell pressed twice", 2, { { 1, 0 }, { 0, 1 }, { 1, 0 } }, false, false, {} },
        { "the top row of 2X2", 2, { { 0, 1 }, { 0, 0 } }, true, false,
            { CeilIndex(1, 0, 1, 0), CeilIndex(1, 1, 1, 1), CeilIndex(0, 0, 0, 1) } },
        { "an L of three in 3X3", 3, { { 0, 0 }, { 0, 1 }, { 1, 0 } }, false, false, {} },
        { "all of 3X3", 3, all3, true, false, { CeilIndex(0, 0, 2, 2) } },
        { "a 2 x 2 block of 3X3", 3, { { 1, 1 }, { 1, 2 }, { 2, 1 }, { 2, 2 } }, true, false,
            { CeilIndex(0, 0, 0, 0), CeilIndex(0, 1, 0, 1), CeilIndex(0, 2, 0, 2), CeilIndex(1, 0, 1, 0),
                CeilIndex(2, 0, 2, 0), CeilIndex(1, 1, 2, 2) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the plain grid of the wanted size: the size is written in front, and section()
        // drops the first two fields of the generated text, leaving its cells.
        store({ { "L",
            QStringLiteral("%1;%1;").arg(c.size)
                + CustomMultiSquare::toCeilInfos(CustomMultiSquare::toCeilIndexs(c.size, c.size))
                      .section(QLatin1Char(';'), 2) } });
        VeskCustomRenderLayout editor(nullptr);
        showEditor(editor);
        ASSERT_EQ(editor.canvas()->rows(), c.size);
        for (const auto& unit : c.clicks)
            clickUnit(editor, unit.first, unit.second);
        EXPECT_EQ(editor.mergeButton()->isEnabled(), c.merge);
        EXPECT_EQ(editor.splitButton()->isEnabled(), c.split);
        EXPECT_EQ(editor.selection(), editor.canvas()->selected());
        if (!c.merge)
            continue;
        editor.mergeButton()->click();
        // The order counts in this comparison: the cells left alone keep theirs and the merged one
        // goes to the end, which is why last() below finds it.
        EXPECT_EQ(editor.cellsOf("L"), c.afterMerge);
        EXPECT_EQ(editor.canvas()->cells(), c.afterMerge);
        EXPECT_TRUE(editor.selection().isEmpty());
        EXPECT_FALSE(editor.mergeButton()->isEnabled());
        // The merged cell alone can be split back into unit cells.
        const CeilIndex merged = c.afterMerge.last();
        // Clicks the merged cell's last unit and not its first. For the merged top row of 2X2 that
        // is unit (0, 1), and the whole cell must still be selected.
        clickUnit(editor, merged.lastRow, merged.lastColumn);
        EXPECT_EQ(editor.selection(), QList<CeilIndex> { merged });
        EXPECT_TRUE(editor.splitButton()->isEnabled());
        EXPECT_FALSE(editor.mergeButton()->isEnabled());
        editor.splitButton()->click();
        QList<CeilIndex> cells = editor.cellsOf("L");
        // The cells are sorted first because this comparison is about which cells Split gives
        // back, not about their order.
        std::sort(cells.begin(), cells.end());
        EXPECT_EQ(cells, CustomMultiSquare::toCeilIndexs(c.size, c.size));
        EXPECT_FALSE(editor.splitButton()->isEnabled());
    }
}

TEST_F(Division, NameDialogRefusesEmptyBlankAndTakenNames)
{
    // The check must not hang on the locale's codec: a C locale does not
    // decode Chinese text.
    QTextCodec* before = QTextCodec::codecForLocale();
    // ISO-8859-1 has no Chinese characters, so a comparison passing through the locale's codec
    // would lose these names. The codec is set for the whole process and is put back at the end of
    // the test.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    store({ { "Mine", k2x2TopMerged } });
    struct Case {
        const char* name;
        QString typed;
        bool accepted;
        QString stored; // the name in the list after an accepted name
        QString shown; // what the edit holds
    };
    // The edit holds five characters, so "abcdef" ends as "abcde" and "  ab " just fits. Outer
    // blanks are cut before the name is compared and stored, which is why " Mine" is taken.
    // "1-Win" is free because the taken name is "1-Window". Letter case counts.
    const Case cases[] = {
        { "a new name", "Cam1", true, "Cam1", "Cam1" },
        { "blanks around a name", "  ab ", true, "ab", "  ab " },
        { "six characters", "abcdef", true, "abcde", "abcde" },
        { "empty", "", false, {}, "" },
        { "blanks only", "   ", false, {}, "   " },
        { "a fixed division", "1-Win", true, "1-Win", "1-Win" },
        { "a fixed division in Chinese", "四画面", false, {}, "四画面" },
        { "the other Chinese ones", "单画面", false, {}, "单画面" },
        { "taken by a layout", "Mine", false, {}, "Mine" },
        { "taken, with blanks", " Mine", false, {}, " Mine" },
        { "case differs", "mine", true, "mine", "mine" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor for each case reads "Mine" from the store again. Names accepted in earlier
        // cases were not saved, so they do not count as taken here.
        VeskCustomRenderLayout editor(nullptr);
        showEditor(editor);
        const Named n = addNamed(editor, c.typed);
        EXPECT_EQ(n.typed, c.shown);
        EXPECT_EQ(n.accepted, c.accepted);
        // The fixed divisions' names are taken too; in English they are
        // longer than a name can be typed.
        EXPECT_EQ(n.taken,
            QStringList({ "1-Window", "4-Window", "9-Window", QStringLiteral("单画面"),
                QStringLiteral("四画面"), QStringLiteral("九画面"), "Mine" }));
        if (c.accepted) {
            EXPECT_TRUE(n.refusal.isEmpty()) << n.refusal.toStdString();
            EXPECT_EQ(editor.names().last(), c.stored);
            // The accepted layout is also made the current entry, not just appended to the list.
            EXPECT_EQ(editor.getItemText(editor.layoutList()->currentItem()), c.stored);
            // The new layout is the plain grid of the size box, and shown.
            EXPECT_EQ(editor.cellsOf(c.stored), CustomMultiSquare::toCeilIndexs(2, 2));
            EXPECT_EQ(editor.canvas()->rows(), 2);
        } else {
            EXPECT_TRUE(n.refusal.contains(QStringLiteral("The name is null or it already exist.")))
                << n.refusal.toStdString();
            EXPECT_EQ(editor.names(), QStringList { "Mine" });
        }
    }
    QTextCodec::setCodecForLocale(before);
}

TEST_F(Division, AddStopsAtFourLayoutsAndDeletingOneAllowsItAgain)
{
    VeskCustomRenderLayout editor(nullptr);
    showEditor(editor);
    const QStringList names { "A", "B", "C", "D" };
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        // The four layouts get the sizes 2X2, 3X3, 4X4 and 2X2 again, so the limit is reached with
        // mixed sizes.
        editor.sizeBox()->setCurrentIndex(i % 3);
        EXPECT_TRUE(editor.addButton()->isEnabled());
        EXPECT_TRUE(addNamed(editor, names.at(i)).accepted);
    }
    EXPECT_EQ(editor.names(), names);
    EXPECT_FALSE(editor.addButton()->isEnabled());
    // The layout added last is the current one, so this removes "D".
    editor.deleteButton()->click();
    EXPECT_TRUE(editor.addButton()->isEnabled());
    EXPECT_EQ(editor.names(), QStringList({ "A", "B", "C" }));
}

TEST_F(Division, StoredFifthLayoutKeepsAddDisabled)
{
    store({ { "A", k2x2TopMerged }, { "B", k3x3Plain }, { "C", k2x2TopMerged }, { "D", k3x3Plain },
        { "E", k2x2TopMerged } });
    VeskCustomRenderLayout editor(nullptr);
    // The limit of four holds for adding and not for loading, so a fifth stored layout is kept.
    EXPECT_EQ(editor.names(), QStringList({ "A", "B", "C", "D", "E" }));
    EXPECT_FALSE(editor.addButton()->isEnabled());
    editor.deleteButton()->click();
    // Four are left, which is still the limit. Add comes back with the next deletion, at three.
    EXPECT_FALSE(editor.addButton()->isEnabled());
    editor.deleteButton()->click();
    EXPECT_TRUE(editor.addButton()->isEnabled());
}

TEST_F(Division, DeletingMakesTheEntryAboveTheLastCurrent)
{
    struct Case {
        int count;
        int deleted;
        QString current; // empty: none
    };
    // The rule goes by the second entry from the end, counted before the deletion: of A to D with
    // A deleted, that is C. When it is the deleted entry itself, the one after it becomes current:
    // of A to C with B deleted, C.
    const Case cases[] = {
        { 1, 0, {} },
        { 2, 0, "B" },
        { 2, 1, "A" },
        { 3, 0, "B" },
        { 3, 1, "C" },
        { 3, 2, "B" },
        { 4, 0, "C" },
    };
    const QStringList all { "A", "B", "C", "D" };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2").arg(c.deleted).arg(c.count).toStdString());
        Layouts layouts;
        // Only "B" is a 3X3 layout, so the canvas size tells whether the entry now current is
        // really the one shown.
        for (int i = 0; i < c.count; ++i)
            layouts << qMakePair(all.at(i), i == 1 ? k3x3Plain : k2x2TopMerged);
        store(layouts);
        VeskCustomRenderLayout editor(nullptr);
        editor.layoutList()->setCurrentRow(c.deleted);
        editor.deleteButton()->click();
        QStringList left = all.mid(0, c.count);
        left.removeAt(c.deleted);
        EXPECT_EQ(editor.names(), left);
        EXPECT_EQ(editor.layoutList()->count(), left.size());
        // After the sole entry is deleted there is no current item, and getItemText must give an
        // empty text for that.
        EXPECT_EQ(editor.getItemText(editor.layoutList()->currentItem()), c.current);
        if (c.current.isEmpty()) {
            EXPECT_EQ(editor.canvas()->rows(), -1);
            EXPECT_TRUE(editor.canvas()->cells().isEmpty());
        } else {
            // The canvas shows the entry now current, at its own size.
            EXPECT_EQ(editor.canvas()->cells(), editor.cellsOf(c.current));
            const int n = c.current == "B" ? 3 : 2;
            EXPECT_EQ(editor.canvas()->rows(), n);
            // The box starts at 2X2, so side 3 is index 1 and side 2 is index 0.
            EXPECT_EQ(editor.sizeBox()->currentIndex(), n - 2);
        }
    }
}

TEST_F(Division, ChangingTheSizeResetsTheLayoutToThePlainGrid)
{
    store({ { "Top", k2x2TopMerged }, { "Grid", k3x3Plain } });
    VeskCustomRenderLayout editor(nullptr);
    showEditor(editor);
    ASSERT_EQ(editor.getItemText(editor.layoutList()->currentItem()), QStringLiteral("Top"));
    // Changing the size replaces the merged layout at once by the plain 4X4 grid; the merge is not
    // carried over.
    editor.sizeBox()->setCurrentIndex(2);
    EXPECT_EQ(editor.cellsOf("Top"), CustomMultiSquare::toCeilIndexs(4, 4));
    EXPECT_EQ(editor.canvas()->rows(), 4);
    // Choosing an entry sets the box without resetting that entry.
    editor.layoutList()->setCurrentRow(1);
    EXPECT_EQ(editor.sizeBox()->currentIndex(), 1);
    EXPECT_EQ(CustomMultiSquare::toCeilInfos(editor.cellsOf("Grid")), k3x3Plain);
    // Going back shows that the first entry kept its new 4X4 grid in the editor, although nothing
    // has been saved yet.
    editor.layoutList()->setCurrentRow(0);
    EXPECT_EQ(editor.sizeBox()->currentIndex(), 2);
    EXPECT_EQ(editor.canvas()->rows(), 4);
}

TEST_F(Division, SaveWritesTheLayoutsInListOrderAndCloses)
{
    store({ { "Old", k3x3Plain } });
    VeskCustomRenderLayout editor(nullptr);
    showEditor(editor);
    ASSERT_TRUE(addNamed(editor, "Top").accepted);
    clickUnit(editor, 0, 0);
    clickUnit(editor, 0, 1);
    editor.mergeButton()->click();
    // Going to 4X4 and then to 2X2 drops the merge made before, because a size change puts the
    // plain grid back. The top row is then merged afresh, this time with its cells clicked from
    // right to left.
    editor.sizeBox()->setCurrentIndex(2);
    editor.sizeBox()->setCurrentIndex(0);
    clickUnit(editor, 0, 1);
    clickUnit(editor, 0, 0);
    editor.mergeButton()->click();
    ASSERT_TRUE(addNamed(editor, "Big").accepted);
    // The sixteen units of this grid are then clicked and merged into a single cell.
    editor.sizeBox()->setCurrentIndex(2);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            clickUnit(editor, r, c);
    editor.mergeButton()->click();
    editor.cButton(0)->click(); // "Save"
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // Save puts the cells in row order. After the merge the editor holds the merged top row last,
    // but the stored text begins with it.
    const Layouts expected { { "Old", k3x3Plain }, { "Top", "2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*" },
        { "Big", "4;4;(0,0,3,3)*" } };
    EXPECT_EQ(stored(), expected);
}

TEST_F(Division, ClosingWithoutSaveKeepsTheStoredLayouts)
{
    const Layouts before { { "Top", k2x2TopMerged } };
    store(before);
    {
        // The edits stay inside the editor until Save. The scope also takes its destruction into
        // the test, which must not write either.
        VeskCustomRenderLayout editor(nullptr);
        editor.sizeBox()->setCurrentIndex(2);
        editor.deleteButton()->click();
        editor.reject();
    }
    EXPECT_EQ(stored(), before);
}

TEST_F(Division, TextsAreTranslatedInTheirOwnContexts)
{
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(TARVO_OUTPUT_DIR "/Translation/Client_zh_CN.qm")));
    // Installed before the widgets are built, so that they take their first texts in Chinese. The
    // inner scope destroys them again before the translator is removed.
    QCoreApplication::installTranslator(&chinese);
    {
        VeskMultiFrameSelectWidget chooser(nullptr);
        EXPECT_EQ(chooser.button(0)->text(), QStringLiteral("单画面"));
        EXPECT_EQ(chooser.button(3)->text(), QStringLiteral("自定义"));
        VeskCustomRenderLayout editor(nullptr);
        EXPECT_EQ(editor.mergeButton()->text(), QStringLiteral("合并"));
        EXPECT_EQ(editor.cButton(0)->text(), QStringLiteral("保存"));
        // The name dialog shares the editor's texts.
        CAddDialog dialog(nullptr);
        EXPECT_TRUE(textsOf(&dialog).contains(QStringLiteral("分屏名称")));
    }
    QCoreApplication::removeTranslator(&chinese);
}

TEST_F(Division, EditorTakesAStoredNameOnce)
{
    // Two entries of one name would share one set of cells, and Save would
    // write that set twice.
    store({ { "Twice", k2x2TopMerged }, { "Other", k3x3Plain }, { "Twice", k3x3Plain } });
    VeskCustomRenderLayout editor(nullptr);
    // The first entry of a name wins and the later one is dropped, with its cells. "Twice"
    // therefore keeps the merged 2X2 layout, and the name after it still loads.
    EXPECT_EQ(editor.names(), QStringList({ "Twice", "Other" }));
    EXPECT_EQ(editor.layoutList()->count(), 2);
    EXPECT_EQ(CustomMultiSquare::toCeilInfos(editor.cellsOf("Twice")), k2x2TopMerged);
    editor.onSaveClicked();
    // Saving makes this lasting: the second "Twice" is gone from the store too.
    EXPECT_EQ(stored(), Layouts({ { "Twice", k2x2TopMerged }, { "Other", k3x3Plain } }));
}
