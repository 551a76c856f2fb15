/*
 * Checks the static shortcut-key helpers against tables of Qt key and modifier codes. keyNameMap()
 * gives the names that shortcutText() needs to turn a modifier and a key into display text. Shift
 * removal, the search for a keypad twin and the modifier text are then tested on their own. The
 * tests compare exact results row by row, so a changed default, spelling or modifier order fails
 * with the row printed in most cases.
 */
#include "VeskShortcutKeys.h"

#include <gtest/gtest.h>

namespace {

using K = VeskShortcutKeys;
// Values of Qt::Key. The function keys are numbered in sequence, so F13 is F1 plus 12: 0x01000030
// + 0x0C = 0x0100003C.
constexpr int kF1 = 0x01000030;
constexpr int kF13 = 0x0100003C;
constexpr int kEscape = 0x01000000;

TEST(ShortcutKeys, DefaultsAndTheirDisplayTexts)
{
    struct Row {
        int id;
        const char* ini;
        int modifier;
        int key;
        const char* text;
    };
    // The rows stand in the order of K::actions(), because the loop pairs them by position. Ids
    // skip 11. Modifiers are sums of Qt bits: 0x24000000 is Ctrl (0x04000000) plus keypad
    // (0x20000000), and the keypad bit adds nothing to the text "Ctrl + +".
    const Row rows[] = {
        { 1, "Connect", 0, kF1, "F1" },
        { 2, "Grabbing", 0, 0x01000031, "F2" },
        { 3, "Render", 0, 0x01000032, "F3" },
        { 4, "ImgSave", K::kCtrl, 'P', "Ctrl + P" },
        { 5, "Record", K::kCtrl, 'R', "Ctrl + R" },
        { 6, "FullScreen", 0, 0x01000033, "F4" },
        { 7, "ZoomIn", 0x24000000, '+', "Ctrl + +" },
        { 8, "ZoomOut", K::kCtrl, '-', "Ctrl + -" },
        { 9, "FitToWindow", K::kCtrl, '1', "Ctrl + 1" },
        { 10, "ActualSize", K::kCtrl, '2', "Ctrl + 2" },
        { 12, "BuildIn", 0x0C000000, 'M', "Ctrl + Alt + M" },
    };
    // Must stop the test on failure, since the loop below calls at() for eleven positions.
    ASSERT_EQ(K::actions().size(), 11);
    const QMap<int, QString> names = K::keyNameMap();
    int i = 0;
    for (const Row& row : rows) {
        const K::Action& a = K::actions().at(i++);
        EXPECT_EQ(a.id, row.id);
        EXPECT_STREQ(a.iniName, row.ini);
        EXPECT_EQ(a.defaultModifier, row.modifier) << row.ini;
        EXPECT_EQ(a.defaultKey, row.key) << row.ini;
        // Starts as true so that the check below fails if shortcutText() never writes the flag.
        bool invalid = true;
        EXPECT_EQ(K::shortcutText(names, a.defaultModifier, a.defaultKey, &invalid), QString(row.text));
        EXPECT_FALSE(invalid) << row.ini;
    }
    // The lookup goes by id and not by position: 11 is the gap in the numbering, and 0 lies before
    // the first id although position 0 exists.
    EXPECT_EQ(K::action(11), nullptr);
    EXPECT_EQ(K::action(0), nullptr);
}

TEST(ShortcutKeys, KeyNameMap)
{
    const QMap<int, QString> names = K::keyNameMap();
    // Pins the total, so a name added or lost outside the samples below is noticed too.
    EXPECT_EQ(names.size(), 100);
    const std::pair<int, const char*> named[] = {
        { 0x01000001, "Tab" },
        { 0x01000002, "Shift+Tab" },
        { 0x01000003, "BackSpace" },
        { 0x01000006, "Ins" },
        { 0x01000007, "None" },
        { 0x0100000A, "SysReq" },
        { 0x01000016, "PgUp" },
        { 0x01000017, "PgDown" },
        { kF1, "F1" },
        { 0x0100003B, "F12" },
        { ' ', "Space" },
        { '0', "0" },
        { 'Z', "Z" },
        { '@', "@" },
        { '"', "\"" },
        { '~', "~" },
        { '\\', "\\" },
    };
    // value() returns an empty string for an absent key, so a missing name fails here as well.
    for (const auto& n : named)
        EXPECT_EQ(names.value(n.first), QString::fromLatin1(n.second)) << n.first;
    // Letters are held under their upper-case code only, which is why 'a' is absent while 'Z' is
    // present.
    for (int missing : { kEscape, kF13, int('a'), K::kKeyShift, K::kKeyControl, K::kKeyAlt, 0 })
        EXPECT_FALSE(names.contains(missing)) << missing;
}

TEST(ShortcutKeys, DisplayTextRules)
{
    struct Row {
        int modifier;
        int key;
        const char* text;
        bool invalid;
    };
    // Shift is left out where the character already implies it: Ctrl+Shift with '1' shows both
    // modifiers, with '!' only Ctrl. The keypad bit stops that removal, and Meta and keypad have
    // no text of their own.
    const Row rows[] = {
        { K::kCtrl | K::kShift, '1', "Shift + Ctrl + 1", false },
        { K::kCtrl | K::kShift, '!', "Ctrl + !", false },
        { K::kShift, '"', "\"", false },
        { K::kShift | K::kKeypad, '*', "Shift + *", false }, // keypad keeps Shift
        { K::kShift | K::kCtrl | K::kAlt | K::kMeta, 'A', "Shift + Ctrl + Alt + A", false },
        { 0, K::kKeyDelete, "None", false },
        { K::kCtrl, K::kKeyControl, "Ctrl", true }, // modifier without key
        { 0, K::kKeyShift, "", false },
        { 0, 0, "", true }, // key 0 has no name
        { K::kAlt, kF13, "", true },
        { K::kCtrl, kEscape, "", true },
        { K::kMeta | K::kKeypad, 'Q', "Q", false },
    };
    const QMap<int, QString> names = K::keyNameMap();
    for (const Row& row : rows) {
        // Starts as the opposite of the expected value, so a flag left unwritten fails for either
        // outcome.
        bool invalid = !row.invalid;
        EXPECT_EQ(K::shortcutText(names, row.modifier, row.key, &invalid), QString::fromLatin1(row.text))
            << std::hex << row.modifier << " " << row.key;
        EXPECT_EQ(invalid, row.invalid) << std::hex << row.modifier << " " << row.key;
    }
    // A null flag is allowed.
    EXPECT_EQ(K::shortcutText(names, 0, 0, nullptr), QString());
}

TEST(ShortcutKeys, ShiftRemovalKeepsShiftOnlyWhereTheKeyDoesNotImplyIt)
{
    // The characters for which Shift is dropped. Other printable ones, such as '1', 'A' or '=',
    // keep it.
    const QString implied = QStringLiteral("!#$%&()*+:<>?^_{|}~@\"");
    for (int key = 33; key <= 126; ++key) {
        int k = key;
        int modifier = K::kShift | K::kCtrl;
        // Both arguments are in-out: the modifier may lose its Shift bit, the key has to stay as
        // it was.
        K::removeShiftText(k, modifier);
        EXPECT_EQ(k, key);
        const bool cleared = implied.contains(QChar(key));
        EXPECT_EQ(modifier, cleared ? K::kCtrl : (K::kShift | K::kCtrl)) << char(key);
    }
    // 32 and 127 sit directly outside the printable range of the loop above, and F1 lies far
    // beyond it.
    for (int key : { 32, 127, kF1 }) {
        int k = key, modifier = K::kShift;
        K::removeShiftText(k, modifier);
        EXPECT_EQ(modifier, K::kShift) << key;
    }
    int k = '!', modifier = K::kShift | K::kKeypad;
    K::removeShiftText(k, modifier);
    EXPECT_EQ(modifier, K::kShift | K::kKeypad);
}

TEST(ShortcutKeys, KeypadTwins)
{
    struct Row {
        int modifier;
        int key;
        bool hasTwin;
        int twinModifier;
    };
    // A twin is the same key with the keypad bit switched. Ctrl with keypad '+' pairs with
    // Ctrl+Shift '+', as the main keys need Shift for that character, whereas keypad '1' pairs
    // with plain Ctrl. A Shift that the character does not imply rules out a twin, and the inputs
    // are handed back.
    const Row rows[] = {
        { K::kShift, '*', true, K::kKeypad },
        { K::kShift, '+', true, K::kKeypad },
        { K::kShift, 'A', false, K::kShift },
        { K::kCtrl | K::kKeypad | K::kShift, '5', false, K::kCtrl | K::kKeypad | K::kShift },
        { K::kCtrl | K::kKeypad, '+', true, K::kCtrl | K::kShift },
        { K::kCtrl | K::kKeypad, '*', true, K::kCtrl | K::kShift },
        { K::kCtrl | K::kKeypad, '1', true, K::kCtrl },
        { K::kCtrl, '1', true, K::kCtrl | K::kKeypad },
        { 0, kF1, true, K::kKeypad },
    };
    for (const Row& row : rows) {
        // The twin values start at 0, so the checks below also prove that they are written when
        // there is no twin.
        int key = row.key, modifier = row.modifier, twinKey = 0, twinModifier = 0;
        EXPECT_EQ(K::matchShortcutKey(key, modifier, twinKey, twinModifier), row.hasTwin)
            << std::hex << row.modifier << " " << row.key;
        EXPECT_EQ(twinKey, row.key);
        EXPECT_EQ(twinModifier, row.twinModifier) << std::hex << row.modifier << " " << row.key;
        EXPECT_EQ(modifier, row.modifier);
    }
}

TEST(ShortcutKeys, ModifierText)
{
    EXPECT_EQ(K::modifierText(0), QString());
    EXPECT_EQ(K::modifierText(K::kMeta | K::kKeypad), QString());
    // The text order is fixed as Shift, Ctrl, Alt, since the combined bits carry no order.
    EXPECT_EQ(K::modifierText(K::kAlt | K::kShift), QStringLiteral("Shift + Alt"));
    EXPECT_EQ(K::modifierText(K::kAlt | K::kCtrl | K::kShift), QStringLiteral("Shift + Ctrl + Alt"));
}

} // namespace
