#pragma once

#include "VeskCommonTypes.h"

#include <QMap>
#include <QString>
#include <QVector>

// The tables and rules of the configurable shortcuts: the actions with their
// INI names and default pairs, the display names of keys, the display text of
// a pair and the keypad twin under which a pair is registered as well.
// A pair is a Qt modifier mask and a Qt key code.
class VeskShortcutKeys {
public:
    struct Action {
        _SHORTCUT_KEY_EVENT_ id;
        const char* iniName;
        int defaultModifier;
        int defaultKey;
    };

    static constexpr int kShift = 0x02000000;
    static constexpr int kCtrl = 0x04000000;
    static constexpr int kAlt = 0x08000000;
    static constexpr int kMeta = 0x10000000;
    static constexpr int kKeypad = 0x20000000;
    static constexpr int kKeyDelete = 0x01000007;
    static constexpr int kKeyShift = 0x01000020;
    static constexpr int kKeyControl = 0x01000021;
    static constexpr int kKeyAlt = 0x01000023;

    // The eleven actions in registration order 1..10, 12.
    static const QVector<Action>& actions();
    // The action of an identifier; null for 11 and unknown numbers.
    static const Action* action(int id);

    // The pair (0, Delete) means "no shortcut": shown as "None", never registered.
    static bool isNoShortcut(int modifier, int key) { return modifier == 0 && key == kKeyDelete; }

    // Display names of the named keys (the key-name map of the settings store).
    static QMap<int, QString> keyNameMap();

    // "Shift", "Ctrl", "Alt" for the bits set, in that order, joined by " + ".
    static QString modifierText(int modifier);
    // Drops Shift from the mask where the key's character already implies it.
    static void removeShiftText(int& key, int& modifier);
    // The keypad twin of a pair; true when there is one.
    static bool matchShortcutKey(int& key, int& modifier, int& twinKey, int& twinModifier);
    // The display text of a pair; *invalid (may be null) tells that the pair
    // cannot be used as a shortcut (unnamed key, or a modifier without key).
    static QString shortcutText(const QMap<int, QString>& keyNames, int modifier, int key, bool* invalid);
};
