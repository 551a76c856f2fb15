// The skinned combo box: multi-check text and bits, display text, button
// rows, wheel, custom pop-up.
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <QImage>

#include "skinkit/Custom.h"
#include "skinkit/CustomCheckBox.h"
#include "skinkit/CustomComboBox.h"
#include "skinkit/CustomMainWindow.h"
#include "skinkit/CustomPushButton.h"

namespace {

// The text is read from the filled style option and not from currentText(), because a multi-check
// text or a fixed display text is not the text of the current item.
QString shownText(const CustomComboBox& combo)
{
    QStyleOptionComboBox option;
    combo.initComboBoxOption(&option);
    return option.currentText;
}

// Gives null when the view is no QListWidget or the row holds another widget, such as a button
// row. The tests use the result unchecked, so the row must exist and hold a check box.
CustomCheckBox* rowBox(CustomComboBox& combo, int row)
{
    auto* list = qobject_cast<QListWidget*>(combo.view());
    return list ? qobject_cast<CustomCheckBox*>(list->itemWidget(list->item(row))) : nullptr;
}

} // namespace

TEST(ComboBox, LooksAndSizeHint)
{
    // Index 3 lies one past the last named look and must give an empty text.
    const char* texts[] = { "Default", "DarkBlack", "GrayWhite", "" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CustomComboBox::styleSelectorText(i), texts[i]);
    CustomComboBox combo(nullptr, CustomComboBox::GrayWhite, false);
    EXPECT_EQ(combo.cStyleSelector(), "GrayWhite");
    EXPECT_EQ(combo.cClassName(), "CustomComboBox");
    combo.addItems({ "one", "three" });
    // The qualified call takes Qt's own hint for the same items and font, so the test checks the 7
    // added pixels whatever the font is.
    EXPECT_EQ(combo.sizeHint().width(), combo.QComboBox::sizeHint().width() + 7);
    EXPECT_NE(combo.viewParent(), nullptr);
}

TEST(ComboBox, TheListIsStyledWhenItFirstShows)
{
    CustomComboBox combo(nullptr, CustomComboBox::Default, false);
    combo.addItems({ "one", "two" });
    combo.show();
    // The sheets are looked at after showPopup(), since the list gets them when it first shows.
    // The second showing below checks that they are still the same afterwards.
    combo.showPopup();
    ASSERT_NE(combo.viewParent(), nullptr);
    EXPECT_EQ(combo.view()->styleSheet(), Custom::styleSheet(Custom::CustomListView));
    EXPECT_TRUE(combo.viewParent()->styleSheet().contains(QStringLiteral("background:transparent")));
    combo.hidePopup();
    combo.showPopup();
    EXPECT_EQ(combo.view()->styleSheet(), Custom::styleSheet(Custom::CustomListView));
    combo.hidePopup();
}

TEST(ComboBox, MultiCheckTextFollowsTheBits)
{
    CustomComboBox combo(nullptr, CustomComboBox::Default, true);
    combo.cSetMultiCheckItems({ { 1, "A" }, { 2, "B" }, { 4, "C" } });
    // The text joins the rows whose key is in the value: 5 is 1 + 4 and gives "A;C". 8 matches no
    // row, so the text is empty, yet the getter must still return 8; the value is not rebuilt from
    // the checked rows.
    const struct {
        int value;
        const char* text;
    } cases[] = { { 0, "" }, { 5, "A;C" }, { 7, "A;B;C" }, { 2, "B" }, { 8, "" } };
    for (const auto& c : cases) {
        combo.cSetMultiCheckValue(c.value);
        EXPECT_EQ(shownText(combo), c.text) << c.value;
        EXPECT_EQ(combo.cGetMultiCheckValue(), c.value);
    }
    combo.cSetMultiCheckValue(5);
    EXPECT_TRUE(rowBox(combo, 0)->isChecked());
    EXPECT_FALSE(rowBox(combo, 1)->isChecked());
    EXPECT_TRUE(rowBox(combo, 2)->isChecked());
}

TEST(ComboBox, ZeroAndCompositeKeys)
{
    CustomComboBox combo(nullptr, CustomComboBox::Default, true);
    // A row counts as checked when all bits of its key are set. Value 1 has one of the two bits of
    // 3, so nothing is shown; 7 has both, and also 4, which gives "Both;C". Key 0 would fit every
    // value by that rule, so its row counts for value 0 alone.
    combo.cSetMultiCheckItems({ { 0, "None" }, { 3, "Both" }, { 4, "C" } });
    combo.cSetMultiCheckValue(0);
    EXPECT_EQ(shownText(combo), "None");
    combo.cSetMultiCheckValue(1);
    EXPECT_EQ(shownText(combo), "");
    combo.cSetMultiCheckValue(7);
    EXPECT_EQ(shownText(combo), "Both;C");
    EXPECT_FALSE(rowBox(combo, 0)->isChecked());
    EXPECT_TRUE(rowBox(combo, 1)->isChecked());
    // Unchecking the composite row clears both of its bits.
    rowBox(combo, 1)->setChecked(false);
    // Clearing both bits of key 3 leaves 7 - 3 = 4.
    EXPECT_EQ(combo.cGetMultiCheckValue(), 4);
}

TEST(ComboBox, OnlyUserTogglesSignal)
{
    CustomComboBox combo(nullptr, CustomComboBox::Default, true);
    combo.cSetMultiCheckItems({ { 1, "A" }, { 2, "B" } });
    QSignalSpy changed(&combo, &CustomComboBox::sigMultiValueChanged);
    // Values set from code change the boxes too, but must not be reported as a user's choice.
    combo.cSetMultiCheckValue(3);
    combo.cSetMultiCheckValue(0);
    EXPECT_EQ(changed.count(), 0);
    // A click on the row outside its box toggles the box.
    auto* list = qobject_cast<QListWidget*>(combo.view());
    ASSERT_NE(list, nullptr);
    // Stands in for a click on row 1: its key 2 is added to value 0. The click on the first box
    // afterwards adds 1, which gives 3.
    emit list->itemClicked(list->item(1));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(combo.cGetMultiCheckValue(), 2);
    rowBox(combo, 0)->click();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(combo.cGetMultiCheckValue(), 3);
    // Check rows never become the current item.
    EXPECT_FALSE(list->item(0)->flags() & Qt::ItemIsSelectable);
}

TEST(ComboBox, DisplayTextWinsInBothModes)
{
    CustomComboBox single(nullptr, CustomComboBox::Default, false);
    single.addItems({ "first", "second" });
    EXPECT_EQ(shownText(single), "first");
    single.cSetCustomDisplayText("fixed");
    EXPECT_EQ(shownText(single), "fixed");
    // A null text ends the fixed display, and the current item shows again.
    single.cSetCustomDisplayText(QString());
    EXPECT_EQ(shownText(single), "first");

    CustomComboBox multi(nullptr, CustomComboBox::Default, true);
    multi.cSetMultiCheckItems({ { 1, "A" } });
    multi.cSetMultiCheckValue(1);
    multi.cSetCustomDisplayText("several");
    EXPECT_EQ(shownText(multi), "several");
}

TEST(ComboBox, CheckItemsReplaceEveryRow)
{
    CustomComboBox combo(nullptr, CustomComboBox::Default, true);
    // Two plain rows and a button row make 3. The check items must replace all of them, so the
    // count becomes 2 and not 5.
    combo.addItems({ "x", "y" });
    combo.cAddButtonItem("More...");
    EXPECT_EQ(combo.count(), 3);
    combo.cSetMultiCheckItems({ { 1, "A" }, { 2, "B" } });
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(rowBox(combo, 0)->text(), "A");
    // Each box carries the key of its row as user data.
    EXPECT_EQ(rowBox(combo, 1)->cUserData().toInt(), 2);
}

TEST(ComboBox, ButtonRowsKeepTheirWidthAndSignal)
{
    CustomComboBox combo;
    // The button takes its width from the box at the moment it is added, so this resize must come
    // first. The later one to 300 must leave the button at 140.
    combo.resize(140, 26);
    combo.cAddButtonItem("Add...");
    combo.resize(300, 26);
    auto* list = qobject_cast<QListWidget*>(combo.view());
    auto* button = qobject_cast<CustomPushButton*>(list->itemWidget(list->item(0)));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->size(), QSize(140, 30));
    // The item is disabled so that the row cannot be chosen as a value, while the button lying on
    // it still takes clicks.
    EXPECT_FALSE(list->item(0)->flags() & Qt::ItemIsEnabled);
    QSignalSpy clicked(&combo, &CustomComboBox::sigButtonClicked);
    button->click();
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(button->cAttributeValue("FontColor", Custom::Hover), "DB_COLOR_Custom_ComboBox_Font_Hover");
}

TEST(ComboBox, WheelChangesNothingAndStopsThere)
{
    // Qt hands a wheel event that a widget ignores on to its parent. A count of 0 therefore shows
    // that the combo box accepted the event, and a page that scrolls would stay still.
    struct Parent : QWidget {
        int wheels = 0;
        void wheelEvent(QWheelEvent* e) override
        {
            ++wheels;
            e->accept();
        }
    };
    Parent parent;
    auto* combo = new CustomComboBox(&parent);
    combo->addItems({ "a", "b", "c" });
    // The middle row leaves room in both directions, so an unchanged index cannot be the result of
    // reaching an end of the list.
    combo->setCurrentIndex(1);
    parent.show();
    // One notch down, which would move a plain QComboBox from row 1 to row 2.
    QWheelEvent wheel(QPointF(5, 5), QPointF(combo->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(parent.wheels, 0);
}

TEST(ComboBox, CustomPopupRunsUntilHidden)
{
    QWidget owner;
    auto* combo = new CustomComboBox(&owner);
    combo->setGeometry(10, 10, 120, 24);
    owner.resize(300, 200);
    owner.show();
    // Declared after owner and so destroyed before it: no parent below owner is left holding a
    // stack object that it would delete.
    QWidget content;
    content.resize(180, 90);
    combo->cSetCustomPopupWidget(&content);
    CustomMainWindow* window = combo->cGetCustomPopupWindows();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), combo);
    bool shown = false;
    QPoint where;
    // Must be set before showPopup(), which does not return until the window is hidden. The timer
    // fires inside that nested wait, notes what it sees and ends it; without it the test would
    // hang.
    QTimer::singleShot(0, window, [&]() {
        shown = window->isVisible();
        where = window->pos();
        window->hide();
    });
    combo->showPopup();
    EXPECT_TRUE(shown);
    EXPECT_EQ(window->size(), QSize(180, 90));
    // The window opens 4 pixels below the bottom pixel row of the box: with a height of 24 that is
    // local y 23 + 4 = 27.
    EXPECT_EQ(where, combo->mapToGlobal(QPoint(0, combo->height() - 1)) + QPoint(0, 4));
    EXPECT_TRUE(combo->isEnabled());

    // Null goes back to the list; the window stays allocated.
    combo->cSetCustomPopupWidget(nullptr);
    EXPECT_EQ(combo->cGetCustomPopupWindows(), window);
}

TEST(ComboBox, PaintsItsSkinBackgroundAndTheShownText)
{
    CustomComboBox combo;
    combo.resize(160, 28);
    combo.cSetBackgroundColor("#00ff00", Custom::Normal);
    combo.cSetFontColor("#ff0000", Custom::Normal);
    combo.show();
    // A single blank as the display text gives a picture of the background alone, with which the
    // picture with text is compared below.
    combo.cSetCustomDisplayText(" ");
    const QImage blank = combo.grab().toImage();
    EXPECT_EQ(blank.pixelColor(150, 3), QColor("#00ff00"));
    combo.cSetCustomDisplayText("WWWWWW");
    const QImage text = combo.grab().toImage();
    int red = 0;
    for (int x = 0; x < 80; ++x) {
        for (int y = 0; y < 28; ++y) {
            const QColor c = text.pixelColor(x, y);
            // Each match adds 1. The limits let in pixels that are mostly font colour and keep out
            // the green background: a blend with 60 % red gives 153 and 102 and counts, an even
            // blend gives 128 and 128 and does not.
            red += c.red() > 150 && c.green() < 120;
        }
    }
    EXPECT_GT(red, 20); // the text in the font colour, left in the box
    // Nothing is drawn left of the 7 px margin.
    for (int y = 0; y < 28; ++y)
        EXPECT_EQ(text.pixelColor(3, y), blank.pixelColor(3, y));
}
