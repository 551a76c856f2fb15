// Pictures of the window-division pop-up with two saved divisions, the
// custom division editor showing a merged 3X3 layout with a selection, and
// the name dialog with its refusal box, in each skin; every visible text
// must fit where it is drawn.
#include "SkinFiles.h"
#include "TempDataRoot.h"
#include "TextFit.h"

#include <CAddDialog.h>
#include <CCeilWidget.h>
#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>
#include <VeskCustomRenderLayout.h>
#include <VeskMultiFrameSelectWidget.h>

#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A layout text is the row count, the column count and then the cells, as first row, first column,
// last row, last column. Here one cell covers the upper left 2 x 2 units and five unit cells cover
// the rest: 4 + 5 = 9 units in six cells.
const QString kSix = QStringLiteral("3;3;(0,0,1,1)*(0,2,0,2)*(1,2,1,2)*(2,0,2,0)*(2,1,2,1)*(2,2,2,2)*");
const QString kTop = QStringLiteral("2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*");

// The test parameter is a skin name, which SetUp loads and TearDown unloads.
class DivisionScreens : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(SkinFiles::load(GetParam()));
        ASSERT_TRUE(QLocalCfg::Instance());
        // "Six" is stored first because the editor test relies on the first entry being shown when
        // the editor opens. Its name then matches the division put in force.
        QLocalCfg::Instance()->SetCustomLayout({ { "Six", kSix }, { "Top", kTop } });
        COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_CUSTOM, QStringLiteral("Six"));
        QDir().mkpath(dir());
    }
    void TearDown() override
    {
        // The division in force and the settings store live outside the fixture, so both are put
        // back here. This runs before m_root is destroyed, while the data root still exists.
        COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_1X1, QString());
        QLocalCfg::ReleaseInstance();
        SkinFiles::unload(GetParam());
    }
    static QString dir() { return QStringLiteral(TARVO_TEST_OUTPUT_DIR); }
    // The skin name goes into the file name so that the runs for different skins do not overwrite
    // each other's pictures.
    QString picture(const char* what) const
    {
        return dir() + QStringLiteral("/%1_%2.png").arg(QLatin1String(what), QLatin1String(GetParam()));
    }

private:
    TempDataRoot m_root;
};

} // namespace

TEST_P(DivisionScreens, ThePopUpWithTwoSavedDivisions)
{
    VeskMultiFrameSelectWidget chooser(nullptr);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    QTest::qWait(50);
    // The measure puts a button's icon beside its text; these buttons stack
    // the icon above the text, so a text it reports is measured again so.
    QStringList cut;
    // A reported text counts as cut unless a button carrying that text has room for it in the
    // stacked arrangement.
    for (const QString& c : TextFit::overflows(&chooser)) {
        bool stackedFits = false;
        for (int id = 0; id < 8; ++id) {
            CustomPushButton* b = chooser.button(id);
            if (!c.contains(QStringLiteral("'%1'").arg(b->text())))
                continue;
            const QFontMetrics fm(b->font());
            // Leaves 4 pixels to spare in both directions. For example, a 40-pixel icon over a
            // 16-pixel line of text needs a button at least 60 pixels high.
            stackedFits = fm.horizontalAdvance(b->text()) + 4 <= b->width()
                && b->iconSize().height() + fm.height() + 4 <= b->height();
        }
        if (!stackedFits)
            cut << c;
    }
    EXPECT_EQ(cut, QStringList()) << cut.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(chooser.grab().save(picture("division_chooser")));
}

TEST_P(DivisionScreens, TheEditorWithAMergedLayoutAndASelection)
{
    VeskCustomRenderLayout editor(nullptr);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    CCeilWidget* canvas = editor.canvas();
    // Three rows show that "Six" is the layout on display, since "Top" has two. The click
    // positions below are counted in thirds and need this.
    ASSERT_EQ(canvas->rows(), 3);
    // The merged block and the cell right of it selected.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 6, canvas->height() / 6));
    // Five sixths of the width is the middle of the third column, and one sixth of the height the
    // middle of the first row, which is unit cell (0, 2). The click before it lands at one sixth
    // both ways, inside the merged block.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() * 5 / 6, canvas->height() / 6));
    EXPECT_EQ(editor.selection().size(), 2);
    QTest::qWait(50);
    EXPECT_EQ(TextFit::overflows(&editor), QStringList());
    EXPECT_TRUE(editor.grab().save(picture("division_editor")));
}

TEST_P(DivisionScreens, TheNameDialogWithItsRefusal)
{
    CAddDialog dialog(nullptr);
    dialog.setHadNames({ "Six", "Top" });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.nameEdit(), QStringLiteral("Top"));
    bool boxSeen = false;
    QStringList cut;
    // Both timers must be set before OK is clicked, because that click does not return until the
    // refusal box is closed. The timer fires inside the box's own event loop, where both windows
    // are still up to be measured and pictured.
    QTimer::singleShot(300, &dialog, [&] {
        auto* box = qobject_cast<CustomMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxSeen = true;
        cut << TextFit::overflows(&dialog) << TextFit::overflows(box);
        EXPECT_TRUE(dialog.grab().save(picture("division_name")));
        EXPECT_TRUE(box->grab().save(picture("division_name_refused")));
        box->cButton(0)->click();
    });
    // A fallback: if the first timer did not find the box, closing whatever is modal lets the
    // click return, and boxSeen then fails the test instead of leaving it hanging.
    QTimer::singleShot(4000, &dialog, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    dialog.cButton(0)->click();
    EXPECT_TRUE(boxSeen);
    EXPECT_TRUE(dialog.isVisible()) << "a refused name keeps the dialog open";
    EXPECT_EQ(cut, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Skins, DivisionScreens, ::testing::ValuesIn(SkinFiles::kSkins));
