#include "VeskShortcutKeys.h"

const QVector<VeskShortcutKeys::Action>& VeskShortcutKeys::actions()
{
    static const QVector<Action> table = {
        { SHORTCUT_KEY_CONNECT, "Connect", 0, 0x01000030 },
        { SHORTCUT_KEY_GRABBING, "Grabbing", 0, 0x01000031 },
        { SHORTCUT_KEY_RENDER, "Render", 0, 0x01000032 },
        { SHORTCUT_KEY_IMGSAVE, "ImgSave", kCtrl, 'P' },
        { SHORTCUT_KEY_RECORD, "Record", kCtrl, 'R' },
        { SHORTCUT_KEY_FULLSCREEN, "FullScreen", 0, 0x01000033 },
        { SHORTCUT_KEY_ZOOMIN, "ZoomIn", kCtrl | kKeypad, '+' },
        { SHORTCUT_KEY_ZOOMOUT, "ZoomOut", kCtrl, '-' },
        { SHORTCUT_KEY_FITTOWINDOW, "FitToWindow", kCtrl, '1' },
        { SHORTCUT_KEY_ACTUALSIZE, "ActualSize", kCtrl, '2' },
        { SHORTCUT_KEY_BUILDIN, "BuildIn", kCtrl | kAlt, 'M' },
    };
    return table;
}

const VeskShortcutKeys::Action* VeskShortcutKeys::action(int id)
{
    for (const Action& a : actions()) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

QMap<int, QString> VeskShortcutKeys::keyNameMap()
{
    QMap<int, QString> map;
    map.insert(0x01000001, QStringLiteral("Tab"));
    map.insert(0x01000002, QStringLiteral("Shift+Tab"));
    map.insert(0x01000003, QStringLiteral("BackSpace"));
    map.insert(0x01000004, QStringLiteral("Return"));
    map.insert(0x01000005, QStringLiteral("Enter"));
    map.insert(0x01000006, QStringLiteral("Ins"));
    map.insert(kKeyDelete, QStringLiteral("None"));
    map.insert(0x01000008, QStringLiteral("Pause"));
    map.insert(0x01000009, QStringLiteral("Print"));
    map.insert(0x0100000A, QStringLiteral("SysReq"));
    map.insert(0x0100000B, QStringLiteral("Clear"));
    map.insert(0x01000010, QStringLiteral("Home"));
    map.insert(0x01000011, QStringLiteral("End"));
    map.insert(0x01000012, QStringLiteral("Left"));
    map.insert(0x01000013, QStringLiteral("Up"));
    map.insert(0x01000014, QStringLiteral("Right"));
    map.insert(0x01000015, QStringLiteral("Down"));
    map.insert(0x01000016, QStringLiteral("PgUp"));
    map.insert(0x01000017, QStringLiteral("PgDown"));
    for (int n = 1; n <= 12; ++n)
        map.insert(0x01000030 + n - 1, QStringLiteral("F%1").arg(n));
    map.insert(' ', QStringLiteral("Space"));
    // Every printable character key is shown as the character itself; Qt
    // gives letters their upper-case codes, so a-z have no keys of their own.
    for (int c = '!'; c <= '~'; ++c) {
        if (c >= 'a' && c <= 'z')
            continue;
        map.insert(c, QString(QChar(c)));
    }
    return map;
}

QString VeskShortcutKeys::modifierText(int modifier)
{
    QStringList words;
    if (modifier & kShift)
        words << QStringLiteral("Shift");
    if (modifier & kCtrl)
        words << QStringLiteral("Ctrl");
    if (modifier & kAlt)
        words << QStringLiteral("Alt");
    return words.join(QStringLiteral(" + "));
}

void VeskShortcutKeys::removeShiftText(int& key, int& modifier)
{
    if ((modifier & kKeypad) || !(modifier & kShift) || key < 33 || key > 126)
        return;
    // Characters typed with Shift on the main keyboard: Shift is implied.
    static const QString shifted = QStringLiteral("!#$%&()*+:<>?^_{|}~@\"");
    if (shifted.contains(QChar(key)))
        modifier &= ~kShift;
}

bool VeskShortcutKeys::matchShortcutKey(int& key, int& modifier, int& twinKey, int& twinModifier)
{
    twinKey = key;
    const bool keypad = modifier & kKeypad;
    const bool shift = modifier & kShift;
    const bool starOrPlus = (key == '*' || key == '+');
    if (keypad && shift) {
        twinModifier = modifier;
        return false;
    }
    if (keypad) {
        twinModifier = modifier & ~kKeypad;
        if (starOrPlus)
            twinModifier |= kShift;
        return true;
    }
    if (shift) {
        if (!starOrPlus) {
            twinModifier = modifier;
            return false;
        }
        twinModifier = (modifier | kKeypad) & ~kShift;
        return true;
    }
    twinModifier = modifier | kKeypad;
    return true;
}

QString VeskShortcutKeys::shortcutText(
    const QMap<int, QString>& keyNames, int modifier, int key, bool* invalid)
{
    if (invalid)
        *invalid = false;
    int shownKey = key;
    int shownModifier = modifier;
    removeShiftText(shownKey, shownModifier);
    const QString modText = modifierText(shownModifier);

    QString keyText;
    const auto it = keyNames.constFind(key);
    if (it != keyNames.constEnd()) {
        keyText = it.value();
    } else if (key != -1 && key != kKeyShift && key != kKeyControl && key != kKeyAlt) {
        if (invalid)
            *invalid = true;
        return QString();
    }

    if (modText.isEmpty())
        return keyText;
    if (!keyText.isEmpty())
        return modText + QStringLiteral(" + ") + keyText;
    if (invalid)
        *invalid = true;
    return modText;
}
