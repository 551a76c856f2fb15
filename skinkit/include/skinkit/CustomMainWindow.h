/*
 * Declares a window that is both a QDialog and a CustomObject, so one object takes part in Qt's
 * dialog handling and in the skin's attribute updates. Callers set title, content and buttons,
 * then show the window or run exec(). Mouse, key, timer, resize and custom events are handled by
 * overrides, so a subclass that overrides one again has to call this class's version to keep its
 * behaviour. Working state sits behind d, whose type is incomplete here, so inline code in this
 * header cannot read it.
 */
#pragma once

#include <QDialog>
#include <QFlags>
#include <QSize>
#include <QStringList>

#include "skinkit/CustomObject.h"
#include "skinkit/SkinkitExport.h"

class CustomMainWindowPrivate;
class CustomPushButton;
class CustomTitleBar;
class CustomWidget;

// The frameless, skinned window from which the dialogs and windows of the
// system derive: title bar, content, optional button bar (OK, Cancel and
// named buttons), border stretching, window levels, pop-up mode and a modal
// exec that tells which button closed it. Never closes on Escape and never
// clicks a button on Return or Enter.
class SKINKIT_EXPORT CustomMainWindow : public QDialog, public CustomObject {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    // Each value is a single bit, so sets combine: OKBtn | CancelBtn is 3, and CustomBtn adds 4
    // without touching either.
    enum Button { OKBtn = 1, CancelBtn = 2, CustomBtn = 4 };
    Q_DECLARE_FLAGS(Buttons, Button)

    enum StrechEdge {
        StrechLeft = 1,
        StrechRight = 2,
        StrechTop = 4,
        StrechBottom = 8,
        // Corners have bits of their own and are not unions of sides: StrechLeft | StrechTop is 5,
        // while StrechLeftTop is 16.
        StrechLeftTop = 16,
        StrechRightTop = 32,
        StrechLeftBottom = 64,
        StrechRightBottom = 128,
    };
    Q_DECLARE_FLAGS(StrechEdges, StrechEdge)

    enum WindowLever { TopLever = 1, BottomLever = 2 };

    explicit CustomMainWindow(QWidget* parent = nullptr);
    ~CustomMainWindow() override;

    CustomTitleBar* cTitleBar() const;
    void cSetTitleVisible(bool visible);
    void cSetCentralWidget(QWidget* widget);
    void cSetEnableScrollBar(bool enable, const QSize& size);

    void cSetButtons(QFlags<CustomMainWindow::Button> buttons);
    void cSetEnableButtonBar(bool enable);
    void cAddCustomButtons(const QStringList& names);
    void cResetCustomButtonNames(const QStringList& names);
    void cSetButtonsAlign(Qt::AlignmentFlag alignment);
    void cSetMainButton(int index);
    int cButtonCount() const;
    CustomPushButton* cButton(int id) const;
    void cInstallKeyPressEvent(CustomWidget* widget);

    void cShowMaximized();
    void cShowNormal();

    // Border stretching and window levels.
    void cSetStrechEdges(QFlags<CustomMainWindow::StrechEdge> edges);
    void cSetMinStrechSize(const QSize& size);
    void cAddStrechIgnoreWidget(QWidget* widget);
    void cSetWindowLever(CustomMainWindow::WindowLever lever);
    static void cSetIsFullScreen(bool fullScreen, QWidget* window);

    void cSetPopup(bool popup);
    void cPopup();

    int exec() override;
    void accept() override;
    void reject() override;

    void cEnableDefualtShadow();
    // The null default belongs to calls through this type; default arguments follow the static
    // type, not the override that runs.
    void cSetShadowEnable(bool enable, QWidget* widget = nullptr) override;
    void cNotifyUpdateValue(const QString& name, const QString& value, Custom::ItemStatus status) override;

    void setVisible(bool visible) override;

    // Declared outside the slots section, so a SLOT() string cannot name them; connect through
    // member pointers.
    virtual void cOnOKClicked();
    virtual void cOnCancelCliked();

signals:
    void cSigButtonClick(int nIndex);

public slots:
    void cOnButtonClicked();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class CustomMainWindowPrivate;
    CustomMainWindowPrivate* d;
};

// Has to follow the class at namespace scope. Without it OKBtn | CancelBtn is a plain int, which
// does not convert implicitly to Buttons, and the default argument of CustomMessageBox::ask would
// not compile.
Q_DECLARE_OPERATORS_FOR_FLAGS(CustomMainWindow::Buttons)
Q_DECLARE_OPERATORS_FOR_FLAGS(CustomMainWindow::StrechEdges)
