#pragma once

class QWidget;

// What the main window needs of the local options dialog (QOptionsWidget):
// the dialog opened on a page and run modally. The options dialog implements
// it and registers it with COMMONINTERFACE::setOptionsDialog; while nothing
// is registered the Settings menu entries are skipped (logged once).
// GUI thread only.
class IVeskOptionsDialog {
public:
    // The pages: 0 General, 1 Recording/Capturing, 2 Network, 3 Buffer,
    // 4 Resend Packet, 5 Shortcut.
    enum Tab { General = 0, Recording = 1, Network = 2, Buffer = 3, ResendPacket = 4, Shortcut = 5 };

    // Builds the dialog on the page, runs it modally and destroys it again;
    // 1 after OK (every page checked and saved, LocalConfig.ini written).
    // After Cancel the shortcut keys changed in the dialog are rolled back
    // (QOptionsWidget::rollback) before it goes.
    virtual int runOptionsDialog(int tab, QWidget* parent) = 0;

protected:
    // Registered for the program's life, never deleted through this interface.
    ~IVeskOptionsDialog() = default;
};
