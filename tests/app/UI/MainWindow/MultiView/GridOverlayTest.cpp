// The grid over a camera view's image, checked on grabbed images, and its
// editor's choice of spacing in the local configuration.
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <OverlayShape.h>
#include <QLocalCfg.h>
#include <VeskGridWidget.h>
#include <VeskGridWidgetEditor.h>

#include <basekit/VeskFunction.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomSpinBox.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Shared by the tests of the fixture below. The XML path lies inside a resource, so the resource
// files have to be registered before the path is added, and the path before the skin is changed.
void loadSkin()
{
    // A static local is initialised on the first call only, so the skin is loaded once per process
    // however many tests run SetUp.
    static const bool s_loaded = [] {
        for (const char* name : { "Skinkit", "Client" })
            QResource::registerResource(
                QStringLiteral(TARVO_OUTPUT_DIR "/rcc/%1_Default.rcc").arg(QLatin1String(name)));
        Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
        Custom::changeSkin();
        return true;
    }();
    (void)s_loaded;
}

class GridOverlay : public ::testing::Test {
protected:
    // Puts the stored settings back to a known state, spacing 30, no custom flag, red and English,
    // so that a test does not depend on what the one before it stored.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        loadSkin();
        // The single = is meant: it assigns the pointer and the assertion checks that it is not
        // null.
        ASSERT_TRUE(m_cfg = QLocalCfg::Instance());
        m_cfg->SetRenderGridGap(30);
        m_cfg->SetIsCustomGridGap(false);
        m_cfg->SetRenderGridColor(QStringLiteral("#ff0000"));
        VeskInterface::setLanguage(QStringLiteral("ENG"));
    }
    // A window registered by a test body is a local that is already destroyed when this runs, so
    // the registration is cleared before the next test can meet it.
    void TearDown() override
    {
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
        COMMONINTERFACE::setCentralWindow(nullptr);
    }
    // Constructed with the fixture, hence in place before SetUp asks for the configuration.
    TempDataRoot m_root;
    QLocalCfg* m_cfg = nullptr;
};

TEST_F(GridOverlay, LinesAtTheSpacingOnTheGrabbedImage)
{
    // Worked for 30 in a 100 x 70 widget: vertical lines at 30, 60 and 90, horizontal ones at 30
    // and 60. There is no line at 0, so the lists start at 29.
    struct Case {
        int stored;
        std::vector<int> xs;
        std::vector<int> ys;
    };
    // Each 1-pixel line lies on the pixel edge at its coordinate and so
    // lights the column on each side of it.
    const Case cases[] = {
        { 30, { 29, 30, 59, 60, 89, 90 }, { 29, 30, 59, 60 } },
        { 45, { 44, 45, 89, 90 }, { 44, 45 } },
    };
    QWidget parent;
    VeskGridWidget grid(&parent);
    grid.setGeometry(0, 0, 100, 70);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        m_cfg->SetRenderGridGap(c.stored);
        grid.show();
        EXPECT_EQ(grid.spacing(), c.stored) << "read on show";
        const QImage image = grid.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(100, 70));
        // Sampled along a row and a column where no line of the other
        // direction runs.
        std::vector<int> xs;
        for (int x = 0; x < 100; ++x)
            if (qAlpha(image.pixel(x, c.stored == 30 ? 15 : 20)) > 40)
                xs.push_back(x);
        std::vector<int> ys;
        for (int y = 0; y < 70; ++y)
            if (qAlpha(image.pixel(c.stored == 30 ? 15 : 20, y)) > 40)
                ys.push_back(y);
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(ys, c.ys);
        // Building a QColor from a QRgb drops the alpha, so a pixel the line covers only partly
        // still compares as plain red.
        EXPECT_EQ(QColor(image.pixel(c.stored, c.stored == 30 ? 15 : 20)).name(), QStringLiteral("#ff0000"));
        // The next pass needs a real show event to read the new spacing; show() on a widget
        // already visible would send none.
        grid.hide();
    }
}

// Without a compositor the window is cut to its lines and painted in whole
// pixels: the paint lights the pixels a one-pixel pen without antialiasing
// draws along the lines, and the cut, made of the lines' rectangles, is
// exactly those pixels, whatever the size and spacing.
TEST_F(GridOverlay, TheOpaqueCutIsThePixelsItPaints)
{
    // The sizes include the extremes. At spacing 1 only pixel (0, 0) stays unlit, while 64 x 48 at
    // 64 has no line at all, since the last column is 63.
    const struct {
        int w, h, spacing;
    } cases[] = { { 1920, 1080, 30 }, { 100, 70, 45 }, { 40, 30, 1 }, { 64, 48, 64 }, { 1, 1, 5 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2 at %3").arg(c.w).arg(c.h).arg(c.spacing).toStdString());
        const QSize size(c.w, c.h);
        // The reference, drawn independently of the widget: a painter has antialiasing off unless
        // told otherwise, and both end points of a line belong to it, hence the - 1.
        const QRegion pen = OverlayShape::paintedRegion(size, [&](QPainter& painter) {
            painter.setPen(QPen(Qt::red, 1));
            for (int x = c.spacing; x <= c.w - 1; x += c.spacing)
                painter.drawLine(QPoint(x, 0), QPoint(x, c.h - 1));
            for (int y = c.spacing; y <= c.h - 1; y += c.spacing)
                painter.drawLine(QPoint(0, y), QPoint(c.w - 1, y));
        });
        const QRegion painted = OverlayShape::paintedRegion(size, [&](QPainter& painter) {
            VeskGridWidget::paintGrid(painter, c.w, c.h, c.spacing, Qt::red, false);
        });
        QRegion cut;
        for (const QRect& line : VeskGridWidget::gridLines(c.w, c.h, c.spacing))
            cut += line;
        // ^ keeps the pixels found in just one of the two regions, so an empty result rules out
        // missing and surplus pixels alike.
        EXPECT_TRUE((painted ^ pen).isEmpty());
        EXPECT_TRUE((cut ^ pen).isEmpty());
        EXPECT_EQ(cut.isEmpty(), c.spacing >= c.w && c.spacing >= c.h);
    }
}

// The limit applies when the value is read: spacing() is already 1 before the widget is shown.
TEST_F(GridOverlay, StoredSpacingBelowOneDrawnAsOne)
{
    QWidget parent;
    for (int stored : { 0, -7 }) {
        SCOPED_TRACE(stored);
        m_cfg->SetRenderGridGap(stored);
        VeskGridWidget grid(&parent);
        EXPECT_EQ(grid.spacing(), 1);
        grid.setGeometry(0, 0, 40, 30);
        grid.show();
        const QImage image = grid.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int clear = 0;
        for (int x = 1; x < 39; ++x)
            clear += qAlpha(image.pixel(x, 15)) < 40;
        EXPECT_EQ(clear, 0) << "every column has its line";
    }
}

TEST_F(GridOverlay, BadColourNameTakesTheSkinColour)
{
    m_cfg->SetRenderGridColor(QStringLiteral("not a colour"));
    QWidget parent;
    VeskGridWidget grid(&parent);
    EXPECT_EQ(grid.color().name(),
        Custom::getDataBaseColor(QStringLiteral("CommonColor_RenderGrid")).color().name());
}

// The spin box already holds 60 when the preset 60 is chosen, so the spacing does not change and
// no signal is due, yet the flag must still be cleared and the size row hidden.
TEST_F(GridOverlay, PresetWhileSpinBoxShowsItOnlyFlipsTheCustomFlag)
{
    m_cfg->SetRenderGridGap(60);
    m_cfg->SetIsCustomGridGap(true);
    VeskGridWidgetEditor editor;
    editor.initValue();
    ASSERT_EQ(editor.spacingCombo()->currentIndex(), VeskGridWidgetEditor::kCustomIndex);
    ASSERT_EQ(editor.customSpinBox()->value(), 60);
    // Created after initValue so that only signals from the choice below are counted.
    QSignalSpy changed(&editor, &VeskGridWidgetEditor::sigGridChanged);
    editor.spacingCombo()->setCurrentIndex(1); // "60"
    EXPECT_FALSE(m_cfg->IsCustomGridGap());
    EXPECT_EQ(m_cfg->RenderGridGap(), 60);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(editor.height(), VeskGridWidgetEditor::kHeightPreset);
    // The editor is never shown, so isVisible() would be false for every child; isHidden() tells
    // whether this one was hidden itself.
    EXPECT_TRUE(editor.customSpinBox()->isHidden());
}

TEST_F(GridOverlay, EditorChoices)
{
    // The steps build on each other, starting from the 30 set in SetUp: choosing Custom keeps the
    // 90 of the step before. typed counts only when comboIndex is -1.
    struct Step {
        const char* what;
        int comboIndex; // -1: type into the spin box instead
        int typed;
        int gapAfter;
        bool customAfter;
        int emitted;
        int height;
    };
    const Step steps[] = {
        { "choose 90", 2, 0, 90, false, 1, 90 },
        { "choose Custom keeps the spacing", 3, 0, 90, true, 0, 128 },
        { "type 45", -1, 45, 45, true, 1, 128 },
        { "choose 30", 0, 0, 30, false, 1, 90 },
    };
    QWidget parent;
    VeskGridWidget grid(&parent);
    VeskGridWidgetEditor editor;
    // The grid is never shown in this test, so it cannot pick up a spacing on show; it follows the
    // editor through this connection alone.
    QObject::connect(&editor, &VeskGridWidgetEditor::sigGridChanged, &grid, &VeskGridWidget::updateGrid);
    editor.initValue();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // A new spy for each step, so emitted is the count for that step and not a running total.
        QSignalSpy changed(&editor, &VeskGridWidgetEditor::sigGridChanged);
        if (s.comboIndex >= 0)
            editor.spacingCombo()->setCurrentIndex(s.comboIndex);
        else
            editor.customSpinBox()->setValue(s.typed);
        EXPECT_EQ(m_cfg->RenderGridGap(), s.gapAfter);
        EXPECT_EQ(m_cfg->IsCustomGridGap(), s.customAfter);
        EXPECT_EQ(changed.count(), s.emitted);
        EXPECT_EQ(editor.height(), s.height);
        EXPECT_EQ(editor.customSpinBox()->isHidden(), s.height == 90);
        EXPECT_EQ(editor.sizeLabel()->isHidden(), s.height == 90);
        EXPECT_EQ(grid.spacing(), s.gapAfter) << "the overlay follows its editor";
    }
}

TEST_F(GridOverlay, OpeningLoadsTheSettings)
{
    // The flag decides before the number does: 60 is the preset at index 1, but with custom set
    // the expected index is 3.
    struct Case {
        int gap;
        bool custom;
        int index;
        int height;
    };
    const Case cases[] = {
        { 30, false, 0, 90 },
        { 90, false, 2, 90 },
        { 45, false, -1, 90 }, // no preset: nothing chosen, the size row hidden
        { 45, true, 3, 128 },
        { 60, true, 3, 128 },
    };
    // One editor serves all the cases, so initValue must replace whatever the previous case left
    // in the controls.
    VeskGridWidgetEditor editor;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gap << (c.custom ? " custom" : ""));
        m_cfg->SetRenderGridGap(c.gap);
        m_cfg->SetIsCustomGridGap(c.custom);
        editor.initValue();
        EXPECT_EQ(editor.spacingCombo()->currentIndex(), c.index);
        EXPECT_EQ(editor.customSpinBox()->value(), c.gap);
        EXPECT_EQ(editor.height(), c.height);
        // Filling the controls must not write back: 45 without the flag, which matches no preset,
        // has to stay exactly that.
        EXPECT_EQ(m_cfg->RenderGridGap(), c.gap) << "opening changes nothing";
        EXPECT_EQ(m_cfg->IsCustomGridGap(), c.custom);
    }
    EXPECT_EQ(editor.customSpinBox()->toolTip(), QStringLiteral("Range:10 to 200"));
}

// The language is set before each editor is built, and the widths are checked without calling
// initValue. The 60 pixels between 220 and 160 are all in the label, 100 against 40; the combo box
// keeps its 85.
TEST_F(GridOverlay, WidthByLanguage)
{
    struct Case {
        const char* language;
        int width;
        int label;
    };
    const Case cases[] = { { "ENG", 220, 100 }, { "CH", 160, 40 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        VeskInterface::setLanguage(QLatin1String(c.language));
        VeskGridWidgetEditor editor;
        EXPECT_EQ(editor.width(), c.width);
        EXPECT_EQ(editor.spacingLabel()->width(), c.label);
        EXPECT_EQ(editor.spacingCombo()->width(), 85);
    }
    VeskInterface::setLanguage(QStringLiteral("ENG"));
}

} // namespace

// Stands in for the central window and records the commands it receives. Q_INVOKABLE lets the slot
// be called by name through the meta-object, which needs Q_OBJECT and the moc output included at
// the end.
class CentralCommands : public QWidget {
    Q_OBJECT
public:
    std::vector<int> commands;
    Q_INVOKABLE void OnActionShortCut(int index) { commands.push_back(index); }
};

// Goes through modes 0 to 5: in 1, 4 and 5 Escape must send command 67 exactly once, in the others
// nothing, and the grid stays visible in each.
TEST_F(GridOverlay, EscapeLeavesFullScreenOnlyInFullScreen)
{
    CentralCommands central;
    COMMONINTERFACE::setCentralWindow(&central);
    QWidget parent;
    VeskGridWidget grid(&parent);
    grid.setGeometry(0, 0, 100, 70);
    grid.show();
    for (int mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        // Empties the record so that each mode is judged by its own key press.
        central.commands.clear();
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderFullScreenMode(mode));
        QTest::keyClick(&grid, Qt::Key_Escape);
        const bool full = mode == 1 || mode == 4 || mode == 5;
        EXPECT_EQ(central.commands, full ? std::vector<int> { 67 } : std::vector<int> {});
        EXPECT_TRUE(grid.isVisible());
    }
}

#include "GridOverlayTest.moc"
