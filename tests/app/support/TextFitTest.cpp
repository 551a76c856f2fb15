// The text-fit check on small windows whose fit is known: each case lays out
// one widget and says which text, if any, must be reported.

#include "TextFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Measures in the widget's own font. The cases size their widgets from this figure, so they fit or
// fail by the same margin whatever font the machine has.
int advance(const QWidget& w, const QString& text)
{
    return QFontMetrics(w.font()).horizontalAdvance(text);
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters and digits; build fills an empty host that is not shown yet.
struct FitCase {
    const char* name;
    std::function<void(QWidget* host)> build;
    // A text the report must name; empty when everything fits.
    const char* reported;
};

void labelThatFits(QWidget* host)
{
    auto* label = new QLabel(QStringLiteral("Model"), host);
    label->setGeometry(0, 0, advance(*label, label->text()) + 20, 30);
}

void clippedLabel(QWidget* host)
{
    auto* label = new QLabel(QStringLiteral("Camera IP Address:"), host);
    // Ten pixels less than the text needs, with height to spare, so only the width can be at
    // fault.
    label->setGeometry(0, 0, advance(*label, label->text()) - 10, 30);
}

void clippedButton(QWidget* host)
{
    // As wide as the bare text: the style's margins leave it too little.
    auto* button = new QPushButton(QStringLiteral("Vendor Exclude"), host);
    button->setGeometry(0, 0, advance(*button, button->text()), 32);
}

void buttonThatFits(QWidget* host)
{
    auto* button = new QPushButton(QStringLiteral("Vendor Exclude"), host);
    // The extra 40 pixels leave room for the margins that clippedButton lacks.
    button->setGeometry(0, 0, advance(*button, button->text()) + 40, 32);
}

void narrowHeaderSection(QWidget* host)
{
    auto* table = new QTableWidget(2, 2, host);
    table->setHorizontalHeaderLabels({ QStringLiteral("Event Timestamp(sec)"), QStringLiteral("Id") });
    // Without this the last column would stretch over the rest of the table instead of keeping the
    // 80 pixels set below.
    table->horizontalHeader()->setStretchLastSection(false);
    // Half of what the title needs: a title 140 pixels wide gets a section of 70. The short second
    // title fits, so one report is expected.
    table->setColumnWidth(0, advance(*table->horizontalHeader(), QStringLiteral("Event Timestamp(sec)")) / 2);
    table->setColumnWidth(1, 80);
    table->setGeometry(0, 0, 400, 200);
}

void comboTextUnderArrow(QWidget* host)
{
    // Wide enough for the bare text, so that only the arrow covers its end.
    auto* combo = new QComboBox(host);
    combo->addItems({ QStringLiteral("Beginner"), QStringLiteral("Expert") });
    // The first item added to an empty combo box becomes the current one, so "Beginner" is the
    // text shown and the one to measure.
    combo->setGeometry(0, 0, advance(*combo, QStringLiteral("Beginner")) + 4, 28);
}

void comboThatFits(QWidget* host)
{
    auto* combo = new QComboBox(host);
    combo->addItems({ QStringLiteral("Beginner"), QStringLiteral("Expert") });
    // 80 pixels beyond the text cover both the arrow and the frame.
    combo->setGeometry(0, 0, advance(*combo, QStringLiteral("Beginner")) + 80, 28);
}

// A label that cuts its text itself and says the whole of it in its tooltip.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Draws nothing, so the tooltip is the only place where the user could read the text.
    void paintEvent(QPaintEvent*) override { }
};

// The label still holds the whole text at a third of the needed width; the matching tooltip is
// what excuses it.
void elidedLabelWithTooltip(QWidget* host)
{
    const QString whole = QStringLiteral("GigE Vision camera on the second network card");
    auto* label = new ElidingLabel(whole, host);
    label->setToolTip(whole);
    label->setGeometry(0, 0, advance(*label, whole) / 3, 30);
}

// Unlike the case above, the label's own text is already shortened and ends in an ellipsis, so it
// fits. Only the tooltip holds the whole.
void elidedLabelTextWithTooltip(QWidget* host)
{
    const QString whole = QStringLiteral("GigE Vision camera on the second network card");
    auto* label = new QLabel(host);
    const int width = advance(*label, whole) / 3;
    label->setText(QFontMetrics(label->font()).elidedText(whole, Qt::ElideRight, width));
    label->setToolTip(whole);
    label->setGeometry(0, 0, width, 30);
}

void hiddenClippedLabel(QWidget* host)
{
    auto* label = new QLabel(QStringLiteral("Camera IP Address:"), host);
    label->setGeometry(0, 0, 10, 30);
    // An explicit hide keeps the label hidden when the host is shown later; otherwise its 10
    // pixels would be reported.
    label->hide();
}

// A page wider than the window it sits in: its right part is never drawn.
void labelOffTheParentsEdge(QWidget* host)
{
    auto* page = new QWidget(host);
    page->setGeometry(0, 0, 120, 40);
    auto* label = new QLabel(QStringLiteral("Model Exclude"), page);
    // The label is wide enough for its text but runs over the page's edge. With a text of 100
    // pixels it starts at 70 and ends at 180, while the page stops at 120, so 50 pixels remain
    // visible.
    label->setGeometry(120 - advance(*label, label->text()) / 2, 0, advance(*label, label->text()) + 10, 30);
}

// The text is far wider than 80 pixels, yet no report is expected: in an editable field the user
// can move the cursor through it.
void longTextInAnEditableField(QWidget* host)
{
    auto* edit = new QLineEdit(QStringLiteral("Vesk/Other/Lumo/Third Vendor/Fourth Vendor"), host);
    edit->setGeometry(0, 0, 80, 28);
}

void editableFieldOffTheParentsEdge(QWidget* host)
{
    auto* page = new QWidget(host);
    page->setGeometry(0, 0, 200, 40);
    auto* edit = new QLineEdit(QStringLiteral("Vesk/Other"), page);
    // The field spans 100 to 280 on a page 200 wide, so 100 of its 180 pixels can be seen. This
    // gives the "180x28 in 100x28" expected in the table.
    edit->setGeometry(100, 0, 180, 28);
}

// A view does not own its model, so the model is kept here for the length of a case. The builders
// also use it to reach single items and cells.
std::unique_ptr<QStandardItemModel> s_model;

// Makes a tree with one top-level row per string and replaces the model of an earlier case. The
// caller sets the size.
QTreeView* treeOf(QWidget* host, const QStringList& rows)
{
    s_model = std::make_unique<QStandardItemModel>();
    for (const QString& row : rows)
        s_model->appendRow(new QStandardItem(row));
    auto* tree = new QTreeView(host);
    tree->setHeaderHidden(true);
    tree->setModel(s_model.get());
    // The one column as wide as the view, however narrow it is.
    tree->header()->setMinimumSectionSize(10);
    tree->header()->setDefaultSectionSize(10);
    // With no horizontal bar, a text cut on the right cannot be scrolled into view.
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return tree;
}

void itemElidedWithoutTooltip(QWidget* host)
{
    QTreeView* tree = treeOf(host, { QStringLiteral("Serial"), QStringLiteral("Device Firmware Version") });
    // Half the width of the long row still holds "Serial", so only the second row is cut.
    tree->setGeometry(0, 0, advance(*tree, QStringLiteral("Device Firmware Version")) / 2, 200);
}

void itemElidedWithTooltip(QWidget* host)
{
    QTreeView* tree = treeOf(host, { QStringLiteral("Serial"), QStringLiteral("Device Firmware Version") });
    // Row 1 is the long one; its tooltip is the only difference from the case before.
    s_model->item(1)->setToolTip(QStringLiteral("Device Firmware Version"));
    tree->setGeometry(0, 0, advance(*tree, QStringLiteral("Device Firmware Version")) / 2, 200);
}

void lastRowCutWithoutScrolling(QWidget* host)
{
    QTreeView* tree
        = treeOf(host, { QStringLiteral("Vendor"), QStringLiteral("Model"), QStringLiteral("Serial") });
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setFrameShape(QFrame::NoFrame);
    const int row = tree->sizeHintForRow(0);
    // Room for two rows and a quarter of the third: with rows of 20 pixels the view is 45 high and
    // "Serial" shows 5 of its 20. Without the frame, the whole height goes to the rows.
    tree->setGeometry(0, 0, 300, 2 * row + row / 4);
}

// Forty rows do not fit in 150 pixels, but the vertical bar keeps its default policy and appears
// when needed, so the lower rows can be reached and are not reported.
void rowsBelowAScrollBar(QWidget* host)
{
    QStringList rows;
    for (int i = 0; i < 40; ++i)
        rows << QStringLiteral("Row %1").arg(i);
    QTreeView* tree = treeOf(host, rows);
    tree->setGeometry(0, 0, 300, 150);
}

// A two-column tree whose value cell holds an editor of that width.
QTreeView* treeWithEditor(QWidget* host, QWidget* editor, int width)
{
    QTreeView* tree = treeOf(host, { QStringLiteral("Gain") });
    // The second column must exist before index(0, 1) is taken, or the index would be invalid and
    // the editor would have no cell.
    s_model->setColumnCount(2);
    tree->setGeometry(0, 0, 400, 200);
    tree->setColumnWidth(0, 120);
    const QModelIndex cell = s_model->index(0, 1);
    // The tree takes ownership of the editor, which is why callers create it without a parent.
    tree->setIndexWidget(cell, editor);
    // The view fits an editor to its cell, and the fixed width overrules that. The cell is much
    // wider, so the editor's own width decides whether the text fits.
    editor->setFixedWidth(width);
    return tree;
}

void cellLineEditTooNarrow(QWidget* host)
{
    auto* edit = new QLineEdit(QStringLiteral("1000000.0000"));
    treeWithEditor(host, edit, advance(*edit, edit->text()) / 2);
}

void cellLineEditThatFits(QWidget* host)
{
    auto* edit = new QLineEdit(QStringLiteral("1000000.0000"));
    // The 30 pixels make room for the field's frame and inner margins.
    treeWithEditor(host, edit, advance(*edit, edit->text()) + 30);
}

void cellSpinBoxTooNarrow(QWidget* host)
{
    auto* spin = new QSpinBox;
    // The range comes first: a new spin box stops at 99 and would clamp the value.
    spin->setRange(0, 2000000000);
    spin->setValue(1000000000);
    // Half the width of the number, plus 20 pixels that go towards the up and down buttons.
    treeWithEditor(host, spin, advance(*spin, QStringLiteral("1000000000")) / 2 + 20);
}

// Expected reports are compared by their start: class, object name, then the quoted text. An
// unnamed widget leaves two spaces in a row. Most entries stop at "needs", as the sizes after it
// depend on the font. The spin box case names the line edit that Qt puts inside the spin box.
const FitCase kCases[] = {
    { "LabelThatFits", labelThatFits, "" },
    { "ClippedLabel", clippedLabel, "QLabel  'Camera IP Address:' needs" },
    { "ClippedButton", clippedButton, "QPushButton  'Vendor Exclude' needs" },
    { "ButtonThatFits", buttonThatFits, "" },
    { "NarrowHeaderSection", narrowHeaderSection, "QHeaderView  'Event Timestamp(sec)' needs" },
    { "ComboTextUnderArrow", comboTextUnderArrow, "QComboBox  'Beginner' needs" },
    { "ComboThatFits", comboThatFits, "" },
    { "ElidedLabelWithTooltip", elidedLabelWithTooltip, "" },
    { "ElidedLabelTextWithTooltip", elidedLabelTextWithTooltip, "" },
    { "HiddenClippedLabel", hiddenClippedLabel, "" },
    { "LabelOffTheParentsEdge", labelOffTheParentsEdge, "QLabel  'Model Exclude' needs" },
    { "LongTextInAnEditableField", longTextInAnEditableField, "" },
    { "EditableFieldOffTheParentsEdge", editableFieldOffTheParentsEdge,
        "QLineEdit  'Vesk/Other' needs 180x28 in 100x28" },
    { "ItemElidedWithoutTooltip", itemElidedWithoutTooltip, "QTreeView  'Device Firmware Version' needs" },
    { "ItemElidedWithTooltip", itemElidedWithTooltip, "" },
    { "LastRowCutWithoutScrolling", lastRowCutWithoutScrolling, "QTreeView  'Serial' needs" },
    { "RowsBelowAScrollBar", rowsBelowAScrollBar, "" },
    { "CellLineEditTooNarrow", cellLineEditTooNarrow, "QLineEdit  '1000000.0000' needs" },
    { "CellLineEditThatFits", cellLineEditThatFits, "" },
    { "CellSpinBoxTooNarrow", cellSpinBoxTooNarrow, "QLineEdit qt_spinbox_lineedit '1000000000' needs" },
};

class TextFitCases : public ::testing::TestWithParam<FitCase> { };

TEST_P(TextFitCases, ReportsExactlyTheTextThatDoesNotFit)
{
    const FitCase& c = GetParam();
    QWidget host;
    host.resize(480, 240);
    // Children are added before the host is shown, so they appear with it; a child added to a
    // visible parent stays hidden until shown itself.
    c.build(&host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QStringList found = TextFit::overflows(&host);
    const QString joined = found.join(QLatin1Char('\n'));
    if (*c.reported == '\0') {
        EXPECT_TRUE(found.isEmpty()) << joined.toStdString();
    } else {
        // Exactly one report, so a second complaint about a neighbouring text fails the case too.
        ASSERT_EQ(found.size(), 1) << joined.toStdString();
        EXPECT_TRUE(found.first().startsWith(QLatin1String(c.reported))) << joined.toStdString();
    }
    // The tree in the host is still alive here; a Qt view falls back to an empty model when its
    // own is destroyed. After a failed ASSERT this line is skipped, and the next treeOf replaces
    // the model.
    s_model.reset();
}

INSTANTIATE_TEST_SUITE_P(Widgets, TextFitCases, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// The report gives the room the text had, so that a fix can be sized by it.
TEST(TextFit, ReportGivesNeedAndRoom)
{
    QWidget host;
    host.resize(300, 100);
    auto* label = new QLabel(QStringLiteral("Exposure Time"), &host);
    label->setObjectName(QStringLiteral("exposure"));
    // Measured before the label is squeezed to 40 pixels; the expected text below is built from
    // this width and the font's height.
    const int need = advance(*label, label->text());
    label->setGeometry(0, 0, 40, 30);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QStringList found = TextFit::overflows(&host);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first(),
        QStringLiteral("QLabel exposure 'Exposure Time' needs %1x%2 in 40x30")
            .arg(need)
            .arg(QFontMetrics(label->font()).height()));
}

} // namespace

namespace {

// A read-only field that shows the start of its text and the whole in its
// tooltip: a cut the default check lets pass, the strict one does not.
TEST(TextFit, AStrictCheckDoesNotTakeATooltipForTheWholeText)
{
    QWidget host;
    host.resize(300, 100);
    auto* field = new QLineEdit(QStringLiteral("LineA-Top (VKGM0001)"), &host);
    // Read-only sets this field apart from the editable one above, whose long text is accepted
    // even without a tooltip.
    field->setReadOnly(true);
    field->setToolTip(field->text());
    field->setGeometry(0, 0, advance(*field, field->text()) / 2, 30);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Focused, the field scrolls its text with the cursor; only its resting
    // state has to show it.
    field->clearFocus();
    EXPECT_TRUE(TextFit::overflows(&host).isEmpty());
    const QStringList strict = TextFit::overflows(&host, TextFit::Tips::Ignore);
    ASSERT_EQ(strict.size(), 1) << strict.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(strict.first().startsWith(QLatin1String("QLineEdit  'LineA-Top (VKGM0001)' needs")));
    // The default check is back to excusing it afterwards.
    EXPECT_TRUE(TextFit::overflows(&host).isEmpty());
}

// The sheet sets text and background colours, checkBox chooses the kind of button, and reported
// says whether the pair must be flagged.
struct ContrastCase {
    const char* name;
    const char* sheet;
    bool checkBox;
    bool reported;
};

// The same dark text passes on white and fails on blue, so it is the pair of colours that counts.
// The push buttons also set a border, without which a native style may not paint the sheet's
// background.
const ContrastCase kContrastCases[] = {
    { "WhiteOnBlue", "background:#1f5fbf;color:#ffffff;border:none", false, false },
    { "DarkOnBlue", "background:#1f5fbf;color:#1f2328;border:none", false, true },
    { "DarkOnWhite", "background:#ffffff;color:#1f2328;border:none", false, false },
    { "GreyOnGrey", "background:#e8ebef;color:#c9ced4;border:none", false, true },
    { "CheckBoxDarkOnLight", "background:#f6f7f9;color:#1f2328", true, false },
    { "CheckBoxDarkOnDark", "background:#15171a;color:#23272d", true, true },
};

class TextContrastCases : public ::testing::TestWithParam<ContrastCase> { };

TEST_P(TextContrastCases, ReportsTheButtonsWhoseTextDoesNotStandOut)
{
    const ContrastCase& c = GetParam();
    QWidget host;
    host.resize(300, 100);
    QAbstractButton* button = nullptr;
    if (c.checkBox)
        button = new QCheckBox(QStringLiteral("Logarithmic Scale"), &host);
    else
        button = new QPushButton(QStringLiteral("Restore X"), &host);
    button->setStyleSheet(QLatin1String(c.sheet));
    // Ample room for either text, so that colour is the only thing in question.
    button->setGeometry(10, 10, 200, 32);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QStringList found = TextFit::lowContrast(&host);
    if (!c.reported) {
        EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
        // The hiding step below only means something for a button that was reported while visible.
        return;
    }
    ASSERT_EQ(found.size(), 1) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(found.first().contains(QLatin1String("contrast"))) << found.first().toStdString();
    // A button that is not shown is not looked at.
    button->hide();
    EXPECT_TRUE(TextFit::lowContrast(&host).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, TextContrastCases, ::testing::ValuesIn(kContrastCases),
    [](const ::testing::TestParamInfo<ContrastCase>& info) { return std::string(info.param.name); });

} // namespace
