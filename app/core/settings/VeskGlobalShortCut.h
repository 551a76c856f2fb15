#pragma once

#include <QObject>

// Registers the configured shortcuts and their keypad twins as hot keys with
// the skin engine, which posts a hot-key event with the action identifier to
// the main window when one is pressed.
class VeskGlobalShortCut : public QObject {
    Q_OBJECT
public:
    explicit VeskGlobalShortCut(QObject* parent = nullptr);
    ~VeskGlobalShortCut() override;

    // False when the settings store is missing.
    bool RegisterAllHotKey();
    void UnRegisterAllHotKey();
    void ReRegisterHotKey();
    void registerHotKey(int modifier, int key, int id);

signals:
    // A hot key of the action was pressed. The skin engine delivers hot keys
    // to the main window as HotKeyEvent; the signal is for registrars that
    // catch keys themselves.
    void activated(int id);
};
