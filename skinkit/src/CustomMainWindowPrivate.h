#pragma once

#include <QBasicTimer>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>

#include "skinkit/CustomFrame.h"
#include "skinkit/CustomMainWindow.h"

class QEventLoop;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class CustomLineWidget;
class CustomWidget;

// The one border drag of the process.
struct StretchHelper {
    bool m_bPressed = false;
    bool m_bTitleMoveEnabled = true;
    int m_nEdge = 0;
    QPoint m_pressPos;
    QRect m_pressGeometry = QRect(0, 0, -1, -1);
    CustomMainWindow* m_pWindow = nullptr;
};

// The frame that paints a framed window. It carries a copy of the window's
// skin data; after a skin switch it takes the copy again, whichever of the
// two receives the switch first.
// Has every layout of the window measure its children again, so that one
// measured before a part of it was shown or resized does not keep the old
// size.
void remeasureLayouts(QWidget* window);

class CustomMainWindowFrame : public CustomFrame {
public:
    CustomMainWindowFrame(CustomMainWindow* window);

protected:
    void customEvent(QEvent* event) override;

private:
    CustomMainWindow* m_pWindow;
};

class CustomMainWindowPrivate {
public:
    explicit CustomMainWindowPrivate(CustomMainWindow* q);
    ~CustomMainWindowPrivate();

    void rebuild();
    void applyWindowParameters();
    void updateFrameMargins();
    void sizeButton(CustomPushButton* button);
    void setMainStyle(CustomPushButton* button);
    void setSubStyle(CustomPushButton* button);

    // Border stretching.
    void evaluateCursor(const QPoint& globalPos);
    // The cursor timer runs while the pointer is over a window that has
    // edges to stretch and can be stretched.
    void updateCursorTimer();
    void levelTick();

    bool m_bDataChanged = true;
    bool m_bButtonBarEnabled = false;
    bool m_bCanStretch = true;
    bool m_bPointerIn = false; // between enterEvent and leaveEvent
    bool m_bScrollEnabled = false;
    int m_nResult = -1;
    Qt::AlignmentFlag m_buttonsAlign = Qt::AlignRight;
    CustomMainWindow::Buttons m_buttons;
    CustomMainWindow::StrechEdges m_strechEdges;
    int m_nMainButton = 0;
    QSize m_minStrechSize = QSize(-1, -1);
    QBasicTimer m_levelTimer;
    QBasicTimer m_cursorTimer;
    QEventLoop* m_pPopupLoop = nullptr;
    CustomPushButton* m_pOKBtn = nullptr;
    CustomPushButton* m_pCancelBtn = nullptr;
    CustomMainWindow* q_ptr;
    CustomTitleBar* m_pTitleBar = nullptr;
    QVBoxLayout* m_pCentralLayout = nullptr;
    QHBoxLayout* m_pButtonLayout = nullptr;
    QWidget* m_pCentralArea = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    CustomLineWidget* m_pSplitLine = nullptr;
    CustomWidget* m_pButtonBar = nullptr;
    CustomFrame* m_pFrame = nullptr;
    QList<CustomPushButton*> m_lstCustomButtons;
    QList<QWidget*> m_lstStrechIgnoreWidgets;
    QList<CustomWidget*> m_lstKeyPressWidgets;
    // Whether this window set the application's override cursor, so that
    // leaving it restores only that one and never a cursor of someone else.
    bool m_bOwnsOverrideCursor = false;

    static QSet<CustomMainWindow*> g_AllWindow;
    static QSet<CustomMainWindow*> g_TopLeverWindow;
    static QSet<CustomMainWindow*> g_BottomLeverWindow;
    static bool g_bIsFullScreen;
    static QWidget* g_pFullScreenWin;
    static StretchHelper g_StretchHelper;
};
