#pragma once

#include "skinkit/CustomMainWindow.h"
#include "skinkit/SkinkitExport.h"

class CustomMessageBoxPrivate;

// The skinned message box: icon, bold heading, optional body text and the
// framework's button bar. The static entry points build a box, run it
// modally and return its exec result (1 OK or Yes, 0 Cancel, No or close).
class SKINKIT_EXPORT CustomMessageBox : public CustomMainWindow {
    Q_OBJECT
public:
    enum HintIconStyle { NoIcon = 0, Information = 1, Warning = 2, Error = 3, Ask = 4, Success = 5 };

    explicit CustomMessageBox(QWidget* parent = nullptr);
    ~CustomMessageBox() override;

    static int warning(QWidget* parent, const QString& text, const QString& title,
        QFlags<CustomMainWindow::Button> buttons = CustomMainWindow::OKBtn,
        const QString& heading = QString());
    static int information(QWidget* parent, const QString& text, const QString& title,
        QFlags<CustomMainWindow::Button> buttons = CustomMainWindow::OKBtn,
        const QString& heading = QString(), bool openExternalLinks = false);
    static int error(QWidget* parent, const QString& text, const QString& title,
        QFlags<CustomMainWindow::Button> buttons = CustomMainWindow::OKBtn,
        const QString& heading = QString());
    static int simple(QWidget* parent, const QString& text, const QString& heading, const QString& title,
        HintIconStyle icon, bool openExternalLinks = false);
    static int ask(QWidget* parent, const QString& text, const QString& title,
        QFlags<CustomMainWindow::Button> buttons = CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn,
        const QString& heading = QString(), bool largeLayout = false);
    static int askYesNo(
        QWidget* parent, const QString& text, const QString& heading, bool largeLayout = false);

    void cSetContent(const QString& text);
    void cSetTextTitle(const QString& heading);
    void cSetHintStyle(HintIconStyle icon);
    void cSetOpenExternalLinks(bool open);
    void cEndSetParameter();
    void setNotBlockRun_Mac();

    // The image shown for an icon style, empty for none.
    static QString iconPath(int icon);

private:
    static int run(QWidget* parent, const QString& text, const QString& heading, int icon,
        QFlags<CustomMainWindow::Button> buttons, bool openExternalLinks, bool largeLayout, bool yesNo);
    CustomMessageBoxPrivate* m_pBody;
};
