#pragma once

#include <skinkit/CustomMainWindow.h>

#include <QString>
#include <QStringList>

class CustomWidget;
class QTranslator;
class VeskGlobalShortCut;

// The program's main window: the framed, skinned top-level window that
// registers itself with the widget registry and with the skin engine as the
// widget that receives hot keys, and owns the global shortcuts.
class QVeskMainWindow : public CustomMainWindow {
    Q_OBJECT
public:
    // What the command line asks the window to open.
    struct CommandLineRequest {
        enum Kind { None, ProjectFile, SerialNumber, MacAddress, IpAddress };
        Kind kind = None;
        QString value;
    };

    explicit QVeskMainWindow(QWidget* parent = nullptr);
    ~QVeskMainWindow() override;

    // Builds the window's controls and shortcuts; false on failure.
    bool InitWidget();
    // Takes the program's command line: a project file, or "/SN", "/Mac",
    // "/IP" with a value, or "/mcfg" with a project file.
    void SetMainFunctionInput(int argc, char** argv);

    static CommandLineRequest ParseCommandLine(const QStringList& arguments);
    CommandLineRequest commandLineRequest() const { return m_commandLine; }

signals:
    // A hot key of the configured shortcuts was pressed (a _SHORTCUT_KEY_EVENT_).
    void SigShortCutActivated(int id);

protected:
    void customEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnShortCutActivated(int id);
    void updateText();
    void installTranslators();

    CustomWidget* m_pCentral = nullptr;
    VeskGlobalShortCut* m_pGlobalShortCut = nullptr;
    CommandLineRequest m_commandLine;
    QList<QTranslator*> m_translators;
};
