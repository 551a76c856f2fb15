#pragma once

// Tells a view's status bar which of its items the user chose to show. The
// camera view answers from its status-item chooser; the chooser itself can
// answer too, so a status bar can be driven without a view.
class IVeskStatusItemChecked {
public:
    // Whether item index (0 to 15, 16 for "All") is chosen and applies to
    // the present camera or file.
    virtual bool IsStatusItemChecked(int index) = 0;

protected:
    // Never deleted through this interface.
    ~IVeskStatusItemChecked() = default;
};
