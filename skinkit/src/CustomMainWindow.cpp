/*
 * Builds a frameless dialog window from a title bar, a central area and a button bar, all inside
 * one frame that carries the skin's border. Many setters only record a choice and mark the data as
 * changed; the next setVisible(true) then runs rebuild(), which lays out the buttons and numbers
 * them. A click sends that number as a signal, and OK or Cancel then goes on to accept() or
 * reject(). Both exec() and cPopup() run an event loop in which the window may be deleted, so they
 * check a guarded pointer before touching it again.
 */
#include "skinkit/CustomMainWindow.h"

#include <QApplication>
#include <QBitmap>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "CustomMainWindowPrivate.h"
#include "CustomObjectData.h"
#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/CustomLineWidget.h"
#include "skinkit/CustomPrivate.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomTitleBar.h"
#include "skinkit/CustomWidget.h"

// Windows enter at the end of their constructor and leave in the destructor of their private part.
QSet<CustomMainWindow*> CustomMainWindowPrivate::g_AllWindow;
QSet<CustomMainWindow*> CustomMainWindowPrivate::g_TopLeverWindow;
QSet<CustomMainWindow*> CustomMainWindowPrivate::g_BottomLeverWindow;
bool CustomMainWindowPrivate::g_bIsFullScreen = false;
QWidget* CustomMainWindowPrivate::g_pFullScreenWin = nullptr;
StretchHelper CustomMainWindowPrivate::g_StretchHelper;

namespace {

// takeAt() hands over each layout item, which must be deleted. The widgets behind the items
// survive as children of their parent, so the same buttons can be added again.
void clearLayout(QLayout* layout)
{
    if (!layout)
        return;
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
}

// A missing or non-numeric attribute reads as 0, which the callers treat as not set.
int intAttribute(const CustomObject* object, const char* name)
{
    return object->cAttributeValue(QLatin1String(name)).toInt();
}

} // namespace

// ---- frame ------------------------------------------------------------------

CustomMainWindowFrame::CustomMainWindowFrame(CustomMainWindow* window)
    : CustomFrame(window)
    , m_pWindow(window)
{
}

void CustomMainWindowFrame::customEvent(QEvent* event)
{
    // The base class handles the event first; the window's attributes are then copied over the
    // result, so the frame follows the window.
    CustomFrame::customEvent(event);
    if (event->type() == ChangeSkinEvent::EventType && m_pWindow)
        cCopyAttribute(m_pWindow);
}

// ---- private part -------------------------------------------------------------

CustomMainWindowPrivate::CustomMainWindowPrivate(CustomMainWindow* q)
    : q_ptr(q)
{
}

// Runs from the body of the window's destructor. Every place that holds the window's address has
// to let go of it here, as these statics outlive it.
CustomMainWindowPrivate::~CustomMainWindowPrivate()
{
    if (g_StretchHelper.m_pWindow == q_ptr)
        g_StretchHelper.m_pWindow = nullptr;
    // A pop-up loop may still be running further up the stack. Ending it lets cPopup() return,
    // where the guarded pointer is then null.
    if (m_pPopupLoop)
        m_pPopupLoop->exit(0);
    g_BottomLeverWindow.remove(q_ptr);
    g_TopLeverWindow.remove(q_ptr);
    g_AllWindow.remove(q_ptr);
    if (g_pFullScreenWin == q_ptr)
        g_pFullScreenWin = nullptr;
    m_levelTimer.stop();
    m_cursorTimer.stop();
    // Override cursors form one stack for the whole application, so only a window that pushed one
    // may pop one.
    if (m_bOwnsOverrideCursor) {
        m_bOwnsOverrideCursor = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

// Takes the largest of the size hint, the built-in 74 by 24 and the skin's minimum in each
// direction. A hint of 60 by 20 with a skin minimum width of 90 gives 90 by 24.
void CustomMainWindowPrivate::sizeButton(CustomPushButton* button)
{
    if (!button)
        return;
    const int minHeight = intAttribute(q_ptr, "ButtonMinHieght");
    const int minWidth = intAttribute(q_ptr, "ButtonMinWidth");
    // Lifts the limits of an earlier call, so that a button can also shrink when its text gets
    // shorter.
    button->setMinimumSize(0, 0);
    button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    button->resize(1, 1);
    const QSize hint = button->sizeHint();
    button->setFixedSize(qMax(qMax(hint.width(), 74), minWidth), qMax(qMax(hint.height(), 24), minHeight));
}

// A selector named by the skin wins; GrayWhite is the fallback.
void CustomMainWindowPrivate::setMainStyle(CustomPushButton* button)
{
    if (!button)
        return;
    const QString selector = q_ptr->cAttributeValue(QStringLiteral("ButtonMainSelector"));
    if (!selector.isEmpty())
        button->cSetStyleSelector(selector);
    else
        button->cSetButtonStyleSelector(CustomPushButton::GrayWhite);
}

void CustomMainWindowPrivate::setSubStyle(CustomPushButton* button)
{
    if (!button)
        return;
    const QString selector = q_ptr->cAttributeValue(QStringLiteral("ButtonSubSelector"));
    if (!selector.isEmpty()) {
        button->cSetStyleSelector(selector);
        return;
    }
    button->cSetButtonStyleSelector(CustomPushButton::GrayWhite);
    if (m_pCancelBtn) {
        m_pCancelBtn->cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_CancelBtn_Background"), Custom::Normal);
        m_pCancelBtn->cSetBackgroundColor(
            QStringLiteral("DB_COLOR_Custom_CancelBtn_Background_Hover"), Custom::Hover);
        m_pCancelBtn->cSetBackgroundColor(
            QStringLiteral("DB_COLOR_Custom_CancelBtn_Background_Pressed"), Custom::Pressed);
        m_pCancelBtn->cSetBackgroundColor(
            QStringLiteral("DB_COLOR_Custom_CancelBtn_Background_Dis"), Custom::Disabled);
    }
}

// Keeps the frame's content off the border. With rounded corners, left, right and bottom get one
// more: widths of 2 become margins of 3, 2, 3 and 3 for left, top, right and bottom. Without a
// border width parameter the margins stay as they are.
void CustomMainWindowPrivate::updateFrameMargins()
{
    if (!m_pFrame || !m_pFrame->layout())
        return;
    if (!q_ptr->cHasParameter(Custom::DrawBorderWidth))
        return;
    int widths[4] = { 0, 0, 0, 0 };
    QSize radii[4];
    q_ptr->cGetBorderParameter(widths, radii, nullptr, q_ptr->rect());
    const int s = q_ptr->cHasParameter(Custom::DrawBorderRadius) ? 1 : 0;
    m_pFrame->layout()->setContentsMargins(s + widths[Custom::Left], widths[Custom::Top],
        s + widths[Custom::Right], s + widths[Custom::Bottom]);
}

void CustomMainWindowPrivate::applyWindowParameters()
{
    if (!m_pFrame)
        return;
    // The frame paints the border, so it needs the window's attributes before anything is derived
    // from them.
    m_pFrame->cCopyAttribute(q_ptr);
    int widths[4] = { 0, 0, 0, 0 };
    QSize radii[4];
    q_ptr->cGetBorderParameter(widths, radii, nullptr, q_ptr->rect());
    // The title bar lies in the frame's upper corners and has to share their radii, or its square
    // corners would cover the rounded ones.
    if (q_ptr->cHasParameter(Custom::DrawBorderRadius) && m_pTitleBar) {
        m_pTitleBar->cSetBorderRadius(radii[Custom::LeftTop].width(), Custom::LeftTop, Custom::Normal);
        m_pTitleBar->cSetBorderRadius(radii[Custom::RightTop].width(), Custom::RightTop, Custom::Normal);
    }
    updateFrameMargins();
    m_pFrame->update();
}

// Brings the widgets in line with the recorded choices. It can run any number of times, because
// the button row is emptied and filled again on each run.
void CustomMainWindowPrivate::rebuild()
{
    if (m_pScrollArea)
        m_pScrollArea->setVisible(m_bScrollEnabled);
    applyWindowParameters();
    if (!q_ptr->testAttribute(Qt::WA_TranslucentBackground))
        q_ptr->cSetShadowEnable(false, nullptr);
    if (m_pFrame && m_pTitleBar) {
        // isHidden() is also true for a child that has not been shown yet; the second test narrows
        // this to a title bar hidden on purpose.
        const bool titleHidden = m_pTitleBar->isHidden() && m_pTitleBar->testAttribute(Qt::WA_WState_ExplicitShowHide);
        m_pFrame->cSetParameter(Custom::DrawColorRect, !titleHidden);
    }
    if (!m_pButtonLayout)
        return;
    m_pButtonLayout->setContentsMargins(0, 0, 0, 0);
    if (!m_bButtonBarEnabled) {
        if (m_pSplitLine)
            m_pSplitLine->hide();
        if (m_pButtonBar)
            m_pButtonBar->hide();
        return;
    }
    // Without this a second run would add the spacings and stretches again.
    clearLayout(m_pButtonLayout);

    const int top = intAttribute(q_ptr, "ButtonBarTopMargin");
    const int bottom = intAttribute(q_ptr, "ButtonBarBottomMargin");
    const QString background = q_ptr->cAttributeValue(QStringLiteral("ButtonBarBackgroundColor"));
    const int splitLine = intAttribute(q_ptr, "ButtonBarSplitLine");
    if (m_pSplitLine)
        m_pSplitLine->setVisible(splitLine != 0);
    if (m_pButtonBar) {
        if (!background.isEmpty())
            m_pButtonBar->cSetBackgroundColor(background, Custom::Normal);
        m_pButtonBar->show();
    }
    m_pButtonLayout->setContentsMargins(0, top, 0, bottom);

    m_pButtonLayout->addSpacing(10);
    // Right alignment has a stretch in front only, left alignment one at the end only, and
    // centring has both.
    if (m_buttonsAlign != Qt::AlignLeft)
        m_pButtonLayout->addStretch(1);
    // Ids run on from the custom buttons: with two of them, they are 0 and 1, OK is 2 and Cancel
    // 3. cOnButtonClicked() works back from the same order, so the two must change together.
    int n = 0;
    if (m_buttons & CustomMainWindow::CustomBtn) {
        for (int i = 0; i < m_lstCustomButtons.size(); ++i) {
            CustomPushButton* button = m_lstCustomButtons.at(i);
            m_pButtonLayout->addWidget(button);
            m_pButtonLayout->addSpacing(10);
            button->show();
            // The main button is an index into the custom buttons; an index outside the list
            // leaves them all in the secondary style.
            if (i == m_nMainButton)
                setMainStyle(button);
            else
                setSubStyle(button);
        }
        n = m_lstCustomButtons.size();
    }
    if ((m_buttons & CustomMainWindow::OKBtn) && m_pOKBtn) {
        m_pButtonLayout->addWidget(m_pOKBtn);
        m_pButtonLayout->addSpacing(10);
        m_pOKBtn->show();
        m_pOKBtn->cSetUserData(n);
        ++n;
    }
    if ((m_buttons & CustomMainWindow::CancelBtn) && m_pCancelBtn) {
        m_pButtonLayout->addWidget(m_pCancelBtn);
        m_pButtonLayout->addSpacing(10);
        m_pCancelBtn->show();
        m_pCancelBtn->cSetUserData(n);
    }
    if (m_buttonsAlign == Qt::AlignCenter || m_buttonsAlign == Qt::AlignLeft)
        m_pButtonLayout->addStretch(1);
}

// ---- window -----------------------------------------------------------------

CustomMainWindow::CustomMainWindow(QWidget* parent)
    : QDialog(parent)
    , CustomObject(this, QStringLiteral("Default"))
    , d(new CustomMainWindowPrivate(this))
{
    setWindowFlags(parent ? (Qt::Dialog | Qt::FramelessWindowHint) : (Qt::Window | Qt::FramelessWindowHint));
    // Inside a constructor metaObject() is that of this class, so a derived window is also named
    // CustomMainWindow at this point.
    cSetClassName(QLatin1String(metaObject()->className()));

    d->m_pTitleBar = new CustomTitleBar(this);
    d->m_pTitleBar->cSetTitleControls(CustomTitleBar::MinBtn | CustomTitleBar::MaxBtn | CustomTitleBar::CloseBtn);
    const int titleHeight = intAttribute(this, "TitleHeight");
    // A skin that sets no title height, or one below 1, gets 32.
    d->m_pTitleBar->setFixedHeight(titleHeight < 1 ? 32 : titleHeight);
    d->m_pTitleBar->cSetTopWidget(this);

    d->m_pSplitLine = new CustomLineWidget(this);
    d->m_pSplitLine->cSetLineType(CustomLineWidget::Horizontal);
    d->m_pSplitLine->setFixedHeight(1);
    d->m_pSplitLine->cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_BarLine_Background"), Custom::Normal);
    d->m_pButtonBar = new CustomWidget(this);
    d->m_pCentralArea = new QWidget(this);
    d->m_pScrollArea = new QScrollArea(d->m_pCentralArea);
    // Stays hidden until rebuild() runs with scrolling enabled.
    d->m_pScrollArea->hide();
    d->m_pScrollArea->setStyleSheet(Custom::styleSheet(Custom::CustomTableView));
    d->m_pScrollArea->setWidgetResizable(true);
    d->m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->m_pCentralLayout = new QVBoxLayout;
    d->m_pCentralLayout->setContentsMargins(0, 0, 0, 0);
    d->m_pCentralLayout->setSpacing(0);
    d->m_pButtonLayout = new QHBoxLayout;
    d->m_pButtonLayout->setContentsMargins(0, 0, 0, 0);
    d->m_pButtonLayout->setSpacing(0);

    d->m_pOKBtn = new CustomPushButton(tr("OK"), this, CustomPushButton::Default);
    const bool okConnected = connect(d->m_pOKBtn, &QPushButton::clicked, this, &CustomMainWindow::cOnButtonClicked);
    d->sizeButton(d->m_pOKBtn);
    d->setMainStyle(d->m_pOKBtn);
    d->m_pCancelBtn = new CustomPushButton(tr("Cancel"), this, CustomPushButton::Default);
    d->sizeButton(d->m_pCancelBtn);
    d->setSubStyle(d->m_pCancelBtn);
    const bool cancelConnected
        = connect(d->m_pCancelBtn, &QPushButton::clicked, this, &CustomMainWindow::cOnButtonClicked);
    // Both buttons exist from the start but appear only when rebuild() finds their flag set.
    d->m_pOKBtn->hide();
    d->m_pCancelBtn->hide();

    d->m_pFrame = new CustomMainWindowFrame(this);
    d->m_pFrame->installEventFilter(this);
    if (!okConnected || !cancelConnected)
        return;

    // The nesting is window, frame, then title bar above central area; the central area stacks
    // scroll area, split line and button bar. cSetCentralWidget() relies on the last layout being
    // a QVBoxLayout.
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);
    windowLayout->addWidget(d->m_pFrame);
    auto* frameLayout = new QVBoxLayout(d->m_pFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(d->m_pTitleBar);
    frameLayout->addLayout(d->m_pCentralLayout);
    d->m_pCentralLayout->addWidget(d->m_pCentralArea);
    auto* areaLayout = new QVBoxLayout(d->m_pCentralArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(0);
    areaLayout->addWidget(d->m_pScrollArea);
    areaLayout->addWidget(d->m_pSplitLine);
    areaLayout->addWidget(d->m_pButtonBar);
    d->m_pButtonBar->setLayout(d->m_pButtonLayout);

    CustomMainWindowPrivate::g_AllWindow.insert(this);
}

CustomMainWindow::~CustomMainWindow()
{
    delete d;
    d = nullptr;
}

CustomTitleBar* CustomMainWindow::cTitleBar() const
{
    return d->m_pTitleBar;
}

void CustomMainWindow::cSetTitleVisible(bool visible)
{
    if (d->m_pTitleBar)
        d->m_pTitleBar->setVisible(visible);
}

// The scroll flag decides where the widget goes, so cSetEnableScrollBar() has to be called first
// when scrolling is wanted.
void CustomMainWindow::cSetCentralWidget(QWidget* widget)
{
    if (d->m_bScrollEnabled) {
        // The scroll area takes ownership of the widget and deletes the one it held before.
        if (d->m_pScrollArea)
            d->m_pScrollArea->setWidget(widget);
        return;
    }
    QLayout* layout = d->m_pCentralArea ? d->m_pCentralArea->layout() : nullptr;
    if (!layout)
        return;
    auto* box = static_cast<QVBoxLayout*>(layout);
    // The box is emptied and refilled so that the new widget comes first, above the split line and
    // the button bar.
    clearLayout(box);
    if (widget)
        box->addWidget(widget);
    box->addWidget(d->m_pScrollArea);
    box->addWidget(d->m_pSplitLine);
    box->addWidget(d->m_pButtonBar);
}

void CustomMainWindow::cSetEnableScrollBar(bool enable, const QSize& size)
{
    d->m_bScrollEnabled = enable;
    if (d->m_pScrollArea)
        d->m_pScrollArea->setFixedSize(size);
    d->m_bDataChanged = true;
}

void CustomMainWindow::cSetButtons(QFlags<CustomMainWindow::Button> buttons)
{
    d->m_buttons = buttons;
    // Everything is hidden here; rebuild() shows the chosen buttons again at the next
    // setVisible(true).
    d->m_pOKBtn->hide();
    d->m_pCancelBtn->hide();
    for (CustomPushButton* b : qAsConst(d->m_lstCustomButtons))
        b->hide();
    d->m_bButtonBarEnabled = true;
    d->m_bDataChanged = true;
}

void CustomMainWindow::cSetEnableButtonBar(bool enable)
{
    d->m_bButtonBarEnabled = enable;
    // A bar enabled before any button was chosen gets OK and Cancel.
    if (enable && !d->m_buttons)
        d->m_buttons = OKBtn | CancelBtn;
    d->m_bDataChanged = true;
}

void CustomMainWindow::cAddCustomButtons(const QStringList& names)
{
    d->m_bButtonBarEnabled = true;
    d->m_bDataChanged = true;
    // The new names replace the earlier custom buttons, so pointers obtained from cButton() for
    // those are invalid after this call.
    qDeleteAll(d->m_lstCustomButtons);
    d->m_lstCustomButtons.clear();
    for (int i = 0; i < names.size(); ++i) {
        auto* button = new CustomPushButton(names.at(i), this, CustomPushButton::Default);
        connect(button, &QPushButton::clicked, this, &CustomMainWindow::cOnButtonClicked);
        // The index is the id that the click signal reports.
        button->cSetUserData(i);
        button->hide();
        d->sizeButton(button);
        d->m_lstCustomButtons.append(button);
    }
    d->m_buttons |= CustomBtn;
}

void CustomMainWindow::cResetCustomButtonNames(const QStringList& names)
{
    if (!d->m_bButtonBarEnabled)
        return;
    if (!(d->m_buttons & CustomBtn)) {
        if (d->m_buttons & OKBtn) {
            if (names.isEmpty())
                return;
            d->m_pOKBtn->setText(names.at(0));
        }
        // Names are used up in order. With OK and Cancel both present, Cancel takes the second
        // name; with Cancel alone it takes the first.
        const int used = (d->m_buttons & OKBtn) ? 1 : 0;
        if ((d->m_buttons & CancelBtn) && names.size() > used)
            d->m_pCancelBtn->setText(names.at(used));
        return;
    }
    // More names than buttons changes nothing at all; fewer names rename just the first buttons.
    if (names.isEmpty() || d->m_lstCustomButtons.isEmpty() || d->m_lstCustomButtons.size() < names.size())
        return;
    for (int i = 0; i < names.size(); ++i) {
        d->m_lstCustomButtons.at(i)->setText(names.at(i));
        // The size is fixed, so it has to be worked out again for the new text.
        d->sizeButton(d->m_lstCustomButtons.at(i));
    }
}

void CustomMainWindow::cSetButtonsAlign(Qt::AlignmentFlag alignment)
{
    d->m_buttonsAlign = alignment;
}

void CustomMainWindow::cSetMainButton(int index)
{
    d->m_nMainButton = index;
    d->m_bDataChanged = true;
}

// Counts by the chosen flags, not by what is visible. Custom buttons count only while their flag
// is set.
int CustomMainWindow::cButtonCount() const
{
    int n = 0;
    if (d->m_buttons & OKBtn)
        ++n;
    if (d->m_buttons & CancelBtn)
        ++n;
    if (d->m_buttons & CustomBtn)
        n += d->m_lstCustomButtons.size();
    return n;
}

// Custom buttons are found by index. OK and Cancel are found by the number rebuild() gave them, so
// before the first rebuild they have none and the result is null.
CustomPushButton* CustomMainWindow::cButton(int id) const
{
    if ((d->m_buttons & CustomBtn) && id >= 0 && id < d->m_lstCustomButtons.size())
        return d->m_lstCustomButtons.at(id);
    if ((d->m_buttons & OKBtn) && d->m_pOKBtn->cUserData().isValid() && d->m_pOKBtn->cUserData().toInt() == id)
        return d->m_pOKBtn;
    if ((d->m_buttons & CancelBtn) && d->m_pCancelBtn->cUserData().isValid()
        && d->m_pCancelBtn->cUserData().toInt() == id)
        return d->m_pCancelBtn;
    return nullptr;
}

// The window keeps the bare pointer and uses it on each key press, so the widget must live at
// least as long as the window.
void CustomMainWindow::cInstallKeyPressEvent(CustomWidget* widget)
{
    if (widget)
        d->m_lstKeyPressWidgets.append(widget);
}

void CustomMainWindow::cShowMaximized()
{
    if (d->m_pTitleBar)
        d->m_pTitleBar->cShowMaximized();
}

void CustomMainWindow::cShowNormal()
{
    if (d->m_pTitleBar)
        d->m_pTitleBar->cShowNormal();
}

// These are Qt window type bits: 0x9 is Qt::Popup and 0x3 is Qt::Dialog, both including the
// Qt::Window bit 0x1. The old type is cleared before the new one is set, so the two never mix.
// setWindowFlags() hides a visible window, which then has to be shown again.
void CustomMainWindow::cSetPopup(bool popup)
{
    Qt::WindowFlags flags = windowFlags();
    if (popup) {
        flags &= ~Qt::WindowFlags(0x1 | 0x2);
        flags |= Qt::WindowFlags(0x9);
    } else {
        flags &= ~Qt::WindowFlags(0x1 | 0x8);
        flags |= Qt::WindowFlags(0x3);
    }
    setWindowFlags(flags);
}

void CustomMainWindow::cPopup()
{
    create();
    cSetPopup(true);
    QEventLoop loop;
    // The loop lives on this stack frame; hideEvent() and the destructor of the private part use
    // the pointer to end it, so it is cleared before this function returns.
    d->m_pPopupLoop = &loop;
    QPointer<CustomMainWindow> self(this);
    show();
    // A window hidden while it was being shown ends the pop-up at once; an
    // exit before the loop runs would be lost and the loop never return.
    if (isVisible())
        loop.exec();
    // If the window was deleted during the loop, d is gone as well.
    if (!self)
        return;
    d->m_pPopupLoop = nullptr;
    cSetPopup(false);
}

int CustomMainWindow::exec()
{
    // A reused dialog must not report the answer of its previous run when it
    // is closed without accept or reject this time.
    d->m_nResult = -1;
    // The same test as in rebuild(): hidden on purpose, not merely not shown yet.
    const bool titleHidden = d->m_pTitleBar && d->m_pTitleBar->isHidden()
        && d->m_pTitleBar->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (!titleHidden) {
        Qt::WindowFlags flags = windowFlags();
        flags &= ~Qt::WindowFlags(0x1 | 0x2);
        flags |= Qt::WindowFlags(0x1);
        // Done before QDialog::exec() shows the window, since changing the flags hides it.
        setWindowFlags(flags);
    }
    QPointer<CustomMainWindow> self(this);
    QDialog::exec();
    // A window deleted while it ran reports -1, as there is no result left to read.
    if (!self)
        return -1;
    return d->m_nResult;
}

void CustomMainWindow::accept()
{
    // Stored before the base call, which hides the window and ends exec(). exec() returns this
    // value, 1 for accept and 0 for reject.
    d->m_nResult = 1;
    QDialog::accept();
}

void CustomMainWindow::reject()
{
    d->m_nResult = 0;
    QDialog::reject();
}

void CustomMainWindow::cEnableDefualtShadow()
{
}

void CustomMainWindow::cSetShadowEnable(bool enable, QWidget* widget)
{
    Q_UNUSED(widget);
    // The shadow is tied to the frame whichever widget the caller passes.
    CustomObject::cSetShadowEnable(enable, d ? d->m_pFrame : nullptr);
}

void CustomMainWindow::cNotifyUpdateValue(const QString& name, const QString& value, Custom::ItemStatus status)
{
    CustomObject::cNotifyUpdateValue(name, value, status);
    // A changed attribute may affect sizes or button styles, so the next show rebuilds.
    if (d)
        d->m_bDataChanged = true;
}

void remeasureLayouts(QWidget* window)
{
    if (!window)
        return;
    // A layout measured before its window was first shown keeps what it
    // measured of its children; each widget that holds a layout is measured
    // afresh.
    for (QWidget* inner : window->findChildren<QWidget*>()) {
        if (inner->layout()) {
            inner->layout()->invalidate();
            inner->updateGeometry();
        }
    }
    // The window's own layout comes last, after the layouts inside it have been marked.
    if (window->layout())
        window->layout()->invalidate();
}

void CustomMainWindow::setVisible(bool visible)
{
    // Taken before anything is shown, as the first-show steps and the timer below depend on
    // whether the state really changed.
    const bool wasVisible = isVisible();
    if (visible) {
        if (d->m_bDataChanged) {
            // Cleared before the rebuild, so a change noted while it runs is kept for the next
            // show.
            d->m_bDataChanged = false;
            d->rebuild();
            // The rebuild shows or hides the button bar. Layouts above it
            // that were measured before would keep their old size, and the
            // window would open too small for what it holds.
            remeasureLayouts(this);
        }
        QDialog::setVisible(true);
        // Qt sets WA_Resized once a size has been given explicitly, and such a window keeps its
        // size.
        if (!wasVisible && !testAttribute(Qt::WA_Resized)) {
            // Polishing on the first show can change what the layouts
            // measured before: a window sized by its contents is fitted
            // again, about the same centre.
            const QPoint centre = geometry().center();
            remeasureLayouts(this);
            adjustSize();
            // Shifts by the difference of the centres: if it was (400, 300) and adjustSize() made
            // it (420, 310), the window moves by (-20, -10).
            move(pos() + centre - geometry().center());
        }
        // Only a modal window turns hot keys off; hideEvent() takes it out of the registry again.
        if (windowModality() != Qt::NonModal)
            CustomPrivate::addModalWidget(this);
        if (!wasVisible) {
            const QPoint p = pos();
            move(p + QPoint(1, 1));
            move(p);
        }
    } else {
        QDialog::setVisible(false);
    }
    // The timer runs only for windows in the bottom set, and only while they are visible.
    if (wasVisible != isVisible() && CustomMainWindowPrivate::g_BottomLeverWindow.contains(this)) {
        if (isVisible())
            d->m_levelTimer.start(100, this);
        else
            d->m_levelTimer.stop();
    }
}

void CustomMainWindow::cOnOKClicked()
{
    accept();
}

void CustomMainWindow::cOnCancelCliked()
{
    reject();
}

// Sends the id first, then counts down from the button total. With two custom buttons, OK and
// Cancel, the total is 4: id 3 rejects, id 2 accepts, and ids 0 and 1 end with the signal.
void CustomMainWindow::cOnButtonClicked()
{
    auto* button = qobject_cast<CustomPushButton*>(sender());
    if (!button)
        return;
    const int id = button->cUserData().toInt();
    QPointer<CustomMainWindow> self(this);
    emit cSigButtonClick(id);
    // A slot connected to the signal may have deleted the window.
    if (!self)
        return;
    int n = cButtonCount();
    if (d->m_buttons & CancelBtn) {
        n = n - 1;
        if (id == n) {
            cOnCancelCliked();
            return;
        }
    }
    if (d->m_buttons & OKBtn) {
        n = n - 1;
        if (id == n)
            cOnOKClicked();
    }
}

bool CustomMainWindow::event(QEvent* event)
{
    return QWidget::event(event);
}

void CustomMainWindow::customEvent(QEvent* event)
{
    cCustomEvent(event);
    // A new skin can bring other borders and radii, so the frame, the title bar corners and the
    // margins are set again without a full rebuild.
    if (event->type() == ChangeSkinEvent::EventType)
        d->applyWindowParameters();
}

void CustomMainWindow::keyPressEvent(QKeyEvent* event)
{
    cRespondHotKey(event);
    // Installed widgets see each key, including those withheld from QDialog below.
    for (CustomWidget* widget : qAsConst(d->m_lstKeyPressWidgets))
        widget->cExecKeyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // QDialog would reject on Escape and press the default button on Return or Enter, so these
        // keys never reach it.
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CustomMainWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
}

void CustomMainWindow::resizeEvent(QResizeEvent* event)
{
    // A translucent window can leave its corners unpainted; an opaque one has to be cut to shape
    // with a mask. An empty size is skipped because there is nothing to draw on.
    if (cHasParameter(Custom::DrawBorderRadius) && !testAttribute(Qt::WA_TranslucentBackground) && width() > 0
        && height() > 0) {
        int widths[4] = { 0, 0, 0, 0 };
        QSize radii[4];
        cGetBorderParameter(widths, radii, nullptr, rect());
        const QPainterPath path = Custom::cBorderClip(QRect(0, 0, width(), height()), widths, radii);
        QBitmap mask(size());
        // In a bitmap mask white is cut away and black stays, so the black path leaves just the
        // area within the rounded border.
        mask.fill(Qt::white);
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPath(path);
        // The painter has to let go of the bitmap before it is used as the mask.
        painter.end();
        setMask(mask);
    }
    // A maximized window must not be stretched by its edges.
    if (d->m_pTitleBar)
        d->m_bCanStretch = !d->m_pTitleBar->cIsMaximized();
    d->updateCursorTimer();
    QDialog::resizeEvent(event);
}

void CustomMainWindow::hideEvent(QHideEvent* event)
{
    // Hiding is what ends a pop-up: the loop in cPopup() returns from here.
    if (d->m_pPopupLoop)
        d->m_pPopupLoop->exit(0);
    CustomPrivate::removeModalWidget(this);
    QWidget::hideEvent(event);
}

void CustomMainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        d->m_pOKBtn->setText(tr("OK"));
        d->m_pCancelBtn->setText(tr("Cancel"));
        // Sized again after the text changes, since a translation may need a different width.
        d->sizeButton(d->m_pOKBtn);
        d->sizeButton(d->m_pCancelBtn);
    }
    QWidget::changeEvent(event);
}
