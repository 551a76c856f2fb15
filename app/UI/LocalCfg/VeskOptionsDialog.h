#pragma once

#include <IVeskOptionsDialog.h>

// The Settings dialog as the main window runs it: built on the page asked
// for, run modally, rolled back after Cancel and destroyed.
class VeskOptionsDialog : public IVeskOptionsDialog {
public:
    int runOptionsDialog(int tab, QWidget* parent) override;
};
