// How the camera view follows the program's full-screen and layout modes,
// where its floating toolbar goes, and what showing, hiding, moving and
// resizing the view change, how it drives the cross line and the grid over
// its image, and how it paints itself into an image.
#include "QRenderWidget.h"

#include "QPrevStatusBar.h"
#include "QPrevTitleBar.h"
#include "QPreviewWidget.h"
#include "QRenderToolBar.h"
#include "QStatusItemSelectWidget.h"
#include "VeskCrossHelperWidget.h"
#include "VeskGridWidget.h"
#include "VeskRecordingTipWidget.h"

#include <COMMONINTERFACE.h>
#include <IVeskMultiView.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <VeskCollectInfoTools.h>

#include <skinkit/CustomMenu.h>

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {

// What a mode asks of a view, by the columns of the mode table.
struct ModeChoice {
    // False also makes applyModeChange close the navigator.
    bool statusBar = false;
    // True when the embedded toolbar is the one in use instead of the floating one; it ends up in
    // m_bEmbeddedToolBar.
    bool embeddedActive = false;
    bool largeFloating = false;
    // Besides the toolbar's simple form, this hides the grid.
    bool simple = false;
    // Does not enter full screen by itself: it makes applyModeChange run DoFullScreen, which shows
    // the overlay windows again.
    bool fullScreen = false;
};

// Holds only while RenderMode_Normal is the lowest and RenderMode_5 the highest value.
// SetCursorPostion keeps the floating toolbar hidden for anything outside that range.
bool isKnownMode(int mode)
{
    return mode >= COMMONINTERFACE::RenderMode_Normal && mode <= COMMONINTERFACE::RenderMode_5;
}

// Focus counts only in RenderMode_3 and RenderMode_5. In RenderMode_3 the focused view gets its
// status bar and embedded toolbar, while a view without focus gets a choice with every field
// false.
ModeChoice choiceFor(int mode, bool focus)
{
    ModeChoice c;
    switch (mode) {
    case COMMONINTERFACE::RenderMode_Normal:
        c.statusBar = true;
        c.embeddedActive = true;
        break;
    case COMMONINTERFACE::RenderMode_1:
        c.statusBar = true;
        c.largeFloating = true;
        c.fullScreen = true;
        break;
    case COMMONINTERFACE::RenderMode_2:
        c.simple = true;
        break;
    case COMMONINTERFACE::RenderMode_3:
        c.statusBar = focus;
        c.embeddedActive = focus;
        break;
    case COMMONINTERFACE::RenderMode_4:
        c.simple = true;
        c.fullScreen = true;
        break;
    case COMMONINTERFACE::RenderMode_5:
        c.statusBar = focus;
        c.largeFloating = true;
        c.fullScreen = true;
        break;
    // An unknown mode keeps the defaults, so it asks for no status bar, no embedded toolbar and no
    // special toolbar form.
    default:
        break;
    }
    return c;
}

} // namespace

// The data argument is null or points to a long holding the id of the focused camera; the cast is
// unchecked, so another type would be misread. Null means that this view has no focus. The pointer
// is read during the call and not kept.
void QRenderWidget::applyModeChange(void* data)
{
    // Ids from 0 up belong to cameras and ids below -1 to local files; -1 is neither, so such a
    // view only loses its bars and the rest of the mode is not applied.
    if (m_lCameraID == -1) {
        if (m_pTitleBar)
            m_pTitleBar->hide();
        if (m_pStatusBar)
            m_pStatusBar->hide();
        return;
    }
    QRenderToolBar* floating = floatToolBar();
    if (!floating)
        return;
    const bool focus = data && *static_cast<const long*>(data) == m_lCameraID;
    const ModeChoice c = choiceFor(COMMONINTERFACE::renderFullScreenMode(), focus);

    if (m_pStatusBar) {
        m_pStatusBar->setVisible(c.statusBar);
        // The navigator's button sits on the status bar, so the navigator is closed together with
        // it.
        if (!c.statusBar)
            OnCloseSubView();
    }
    QRenderToolBar* embedded = embeddedToolBar();
    // The toolbar going out of use hands its state to the one coming in, and only when the two
    // change roles. The test needs the old value of m_bEmbeddedToolBar, so it has to stay before
    // the assignment below.
    if (embedded && c.embeddedActive != m_bEmbeddedToolBar) {
        if (c.embeddedActive)
            floating->copyInfoTo(embedded);
        else
            embedded->copyInfoTo(floating);
    }
    m_bEmbeddedToolBar = c.embeddedActive;
    floating->ChangedToolBar(c.largeFloating);
    // Writes Qt's own mark for an explicit show or hide directly. The toolbar is neither shown nor
    // hidden by this line; SetCursorPostion decides that later.
    floating->setAttribute(Qt::WA_WState_ExplicitShowHide, m_bEmbeddedToolBar);
    floating->SetSimpleMode(c.simple);
    // The cells of a split layout are too small for a grid.
    if (c.simple && m_pGridWidget)
        m_pGridWidget->hide();
    if (c.fullScreen)
        DoFullScreen();
    if (m_pPreviewWidget)
        m_pPreviewWidget->update();
    if (embedded) {
        // On the first mode change of a local file view the embedded toolbar keeps the visibility
        // it already has. Later changes, and those of camera views, set it from the mode.
        const bool firstOfLocalFile = m_bFirstModeChange && m_lCameraID < -1;
        if (!firstOfLocalFile)
            embedded->setVisible(m_bEmbeddedToolBar);
    }
    // The early returns above do not reach this line, so the first change counted is the first one
    // made with a source and a floating toolbar present.
    m_bFirstModeChange = false;
    // Comes last because the toolbar's place depends on the form chosen above. It marks the place
    // as outdated and recalculates it at once only if the toolbar is on the screen.
    DoWidgetSizeChanged(false);
}

void QRenderWidget::DoFullScreen()
{
    // The windows over the image are shown again, so that they stand above
    // the main window that just left or entered full screen: the cross line,
    // the grid, the recording overlay and the histogram tool (once the view
    // has one), then the preview.
    for (QWidget* overlay :
        { static_cast<QWidget*>(m_pCrossHelperWidget), static_cast<QWidget*>(m_pGridWidget) }) {
        // Only overlays that are already shown are cycled, so one the user turned off does not
        // come back with a mode change.
        if (overlay && !overlay->isHidden()) {
            overlay->hide();
            overlay->show();
        }
    }
    if (m_pRecordingTip && !m_pRecordingTip->isHidden()) {
        m_pRecordingTip->hide();
        m_pRecordingTip->show();
    }
    if (m_pPreviewWidget && !m_pPreviewWidget->isHidden()) {
        m_pPreviewWidget->hide();
        m_pPreviewWidget->show();
    }
}

// Places the floating toolbar in screen coordinates, and only if m_bToolBarPosDirty says that its
// place is outdated. This keeps the call cheap for SetCursorPostion, which makes it on the way to
// each decision about showing the toolbar. Without a toolbar the flag stays set, so the work is
// still due later.
void QRenderWidget::CalcToolBarPos()
{
    QRenderToolBar* floating = floatToolBar();
    if (!m_bToolBarPosDirty || !floating)
        return;
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    const int mode = COMMONINTERFACE::renderFullScreenMode();
    if (mode == 1 || mode == 2 || mode == 4 || mode == 5) {
        // In a view of 900 by 600 with its corner at (100, 50), mode 1 gives x = 100 + (900 - 600)
        // / 2 = 250 and y = 50 + 1200 / 3 = 450. A view narrower than the toolbar gives a negative
        // offset: at width 200 and mode 2 it is -35, and the toolbar sticks out on both sides.
        const QSize size = (mode == 1 || mode == 5) ? QSize(600, 60) : QSize(270, 40);
        floating->setFixedSize(size);
        floating->move(corner.x() + (width() - size.width()) / 2, corner.y() + (2 * height()) / 3);
    } else {
        // In the remaining modes the toolbar is a strip as wide as the view, right below the title
        // bar or at the top edge without one. Size and position are compared first, so a toolbar
        // that already fits is left alone.
        const QSize size(width(), 40);
        if (floating->size() != size)
            floating->setFixedSize(size);
        const QPoint at(corner.x(), corner.y() + (m_pTitleBar ? m_pTitleBar->height() : 0));
        if (floating->pos() != at)
            floating->move(at);
    }
    // Called once the toolbar has its new size and place, and before the flag is cleared.
    floating->CaclModeChangePos();
    m_bToolBarPosDirty = false;
}

// With fromToolBarCheck true the recording overlay is left where it is; the callers here pass
// false.
void QRenderWidget::DoWidgetSizeChanged(bool fromToolBarCheck)
{
    // A hidden view does not even set the flag; the Show branch of event() sets it when the view
    // returns.
    if (!isVisible())
        return;
    if (!fromToolBarCheck && m_pRecordingTip && m_pRecordingTip->isVisible())
        CalcRecordTipWidgetShowPos();
    // Set even while the toolbar is hidden. The placement is then put off until SetCursorPostion
    // calls CalcToolBarPos, just before it may show the toolbar.
    m_bToolBarPosDirty = true;
    QRenderToolBar* floating = floatToolBar();
    if (floating && floating->isVisible())
        CalcToolBarPos();
}

// Toolbar, grid and cross line are placed by screen coordinates, and Qt sends a child no move
// event when only the window around it moves. They therefore have to be placed again here.
void QRenderWidget::DoParentMove()
{
    if (!m_pPreviewWidget)
        return;
    DoWidgetSizeChanged(false);
    m_pPreviewWidget->DoMainWindowMove();
    if (m_pGridWidget && !m_pGridWidget->isHidden())
        CalcGridGemotry();
    if (m_pCrossHelperWidget && !m_pCrossHelperWidget->isHidden())
        CalcCrossHelperGemotry();
}

// Decides from the cursor's screen position whether the floating toolbar shows. Each test on the
// way hides it and returns; only when all are passed does the band at the end decide.
void QRenderWidget::SetCursorPostion(const QPoint& globalPos)
{
    QRenderToolBar* floating = floatToolBar();
    QWidget* mainWindow = COMMONINTERFACE::mainWindow();
    if (!floating || !mainWindow)
        return;
    // Passed on before the toolbar tests, so the cross line gets the cursor even when the toolbar
    // has to stay hidden.
    if (m_pCrossHelperWidget)
        m_pCrossHelperWidget->setCursorPosition(globalPos);
    if (embeddedToolBar() && m_bEmbeddedToolBar) {
        floating->hide();
        return;
    }
    // Being shown is not enough: the main window must also be mapped, which is Qt's mark for a
    // window really on the screen.
    if (!isVisible() || !mainWindow->testAttribute(Qt::WA_WState_Visible)
        || !mainWindow->testAttribute(Qt::WA_Mapped)) {
        floating->hide();
        return;
    }
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    // The toolbar stays away while something else has the user's attention: the status-item
    // chooser, the context menu, a drawing mode or another application. Since the current camera
    // must be this view's, the toolbars of the other views hide themselves.
    if (!isKnownMode(COMMONINTERFACE::renderFullScreenMode()) || mainWindow->isMinimized()
        || (m_pStatusItemSelect && m_pStatusItemSelect->isVisible())
        || COMMONINTERFACE::drawingMode() != COMMONINTERFACE::DrawingMode_None
        || COMMONINTERFACE::currentCameraID() != m_lCameraID || state == Qt::ApplicationHidden
        || state == Qt::ApplicationInactive || (m_pContextMenu && m_pContextMenu->isVisible())) {
        floating->hide();
        return;
    }
    // Must run before the height is read below, because it may give the toolbar a new size.
    CalcToolBarPos();
    // A band three toolbars high about where the toolbar stands in the
    // split and full-screen layouts.
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    const int h = floating->height();
    // With a view 600 high and a toolbar 40 high the band runs from 400 - 40 = 360 for 120 pixels,
    // one toolbar height above and one below the toolbar at 400. In a low view the start could lie
    // above the view: 45 high gives 30 - 40 = -10, which is raised to 0.
    const QRect band(corner.x(), corner.y() + std::max(0, (2 * height()) / 3 - h), width(), 3 * h);
    floating->setVisible(band.contains(globalPos));
}

// An embedded toolbar that exists but is not in use is passed over for the floating one. With
// neither, the result is (0, 0).
QPoint QRenderWidget::getCrossEditorPosition()
{
    // Under the toolbar the user works with.
    QRenderToolBar* embedded = embeddedToolBar();
    if (embedded && m_bEmbeddedToolBar)
        return embedded->getCrossEditorPosition();
    if (QRenderToolBar* floating = floatToolBar())
        return floating->getCrossEditorPosition();
    return QPoint(0, 0);
}

// Needs both toolbars: if either is missing the answer is false without testing the other. A
// hidden toolbar does not count, even if the point lies where it would be.
bool QRenderWidget::isInToolBtn(const QPoint& globalPos)
{
    QRenderToolBar* floating = floatToolBar();
    QRenderToolBar* embedded = embeddedToolBar();
    if (!floating || !embedded)
        return false;
    for (QRenderToolBar* bar : { floating, embedded }) {
        if (bar->isVisible() && QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()).contains(globalPos))
            return true;
    }
    return false;
}

QWidget* QRenderWidget::CrossWidget()
{
    return m_pCrossHelperWidget;
}

// Names the camera by its serial number, not by the view's id. The result is empty for local
// files, for a view without a source and when no task is found.
QString QRenderWidget::GetCrossHelperConfigName()
{
    if (m_lCameraID < 0)
        return QString();
    const TaskRef task = findTask();
    return task.basic ? task.basic->_GetCameraSerialNum() : QString();
}

// Returns true only if the cross line was really shown; a refusal leaves the overlay as it was.
// Local files skip the checks for frames and zoom, which need a camera task.
bool QRenderWidget::showCrossHelper()
{
    if (!m_pCrossHelperWidget || !m_pPreviewWidget || m_lCameraID == -1)
        return false;
    if (m_lCameraID >= 0) {
        const TaskRef task = findTask();
        if (!task.camera || !task.camera->IsHaveFrameData())
            return false;
        // A cross on an image pixel needs the zoom the turned image may not
        // allow.
        if (m_pCrossHelperWidget->GetCrossIsImageCoor() && !task.camera->IsMeetZoomCondition())
            return false;
        // The image is fitted before the overlay is measured below, because in image coordinates
        // the overlay takes its size from the widget that shows the image.
        m_pPreviewWidget->OnDisplayZoomToFit(true);
        m_pCrossHelperWidget->setRotateDegree(task.camera->RotateDegree());
    } else {
        m_pPreviewWidget->OnDisplayZoomToFit(true);
    }
    // Placed before it is shown, so the cross does not appear at its old position first.
    CalcCrossHelperGemotry();
    m_pCrossHelperWidget->show();
    return true;
}

// A toggle whose buttons follow the result: if showCrossHelper refuses, OnCrossHelperChanged gets
// false. SetCrossHelpWidgetVisible differs, as it reports the request.
void QRenderWidget::OnCrossHelperBtnClicked()
{
    bool shown = false;
    if (m_pCrossHelperWidget && !m_pCrossHelperWidget->isHidden())
        m_pCrossHelperWidget->hide();
    else
        shown = showCrossHelper();
    OnCrossHelperChanged(shown);
}

// Asking for true while the cross is already shown is useful too: it repeats the checks, the fit
// and the placement, and event() relies on that when the view is shown again.
void QRenderWidget::SetCrossHelpWidgetVisible(bool visible)
{
    // The buttons show what was asked, even when a camera without frames
    // leaves the cross hidden.
    if (visible)
        showCrossHelper();
    else if (m_pCrossHelperWidget)
        m_pCrossHelperWidget->hide();
    OnCrossHelperChanged(visible);
}

void QRenderWidget::CalcCrossHelperGemotry()
{
    if (!m_pCrossHelperWidget || !m_pPreviewWidget)
        return;
    // In image coordinates the overlay covers just the widget with the image, otherwise the whole
    // preview. The preview also stands in while there is no display widget.
    QWidget* target = m_pCrossHelperWidget->GetCrossIsImageCoor() && m_pPreviewWidget->displayWidget()
        ? m_pPreviewWidget->displayWidget()
        : m_pPreviewWidget;
    m_pCrossHelperWidget->setGeometry(QRect(target->mapToGlobal(QPoint(0, 0)), target->size()));
    m_pCrossHelperWidget->updateCrossHelper();
}

void QRenderWidget::OnCrossLineEditorBtnClicked()
{
    if (m_pCrossHelperWidget)
        m_pCrossHelperWidget->showEditor(getCrossEditorPosition());
}

// The grid covers the whole preview in every case, unlike the cross line, which may be bound to
// the image.
void QRenderWidget::CalcGridGemotry()
{
    if (!m_pGridWidget || !m_pPreviewWidget)
        return;
    m_pGridWidget->setGeometry(QRect(m_pPreviewWidget->mapToGlobal(QPoint(0, 0)), m_pPreviewWidget->size()));
}

void QRenderWidget::OnGridBtnClicked()
{
    // Once ensureGrid has returned true, m_pGridWidget is used without a further check. On false
    // the toolbar buttons stay as they were.
    if (!ensureGrid())
        return;
    CalcGridGemotry();
    // The new state is read before the visibility changes, then used for the grid and for the
    // buttons of both toolbars, so they cannot drift apart here.
    const bool show = m_pGridWidget->isHidden();
    m_pGridWidget->setVisible(show);
    if (QRenderToolBar* floating = floatToolBar()) {
        floating->UpdateGridBtnImg(show);
        if (QRenderToolBar* embedded = embeddedToolBar())
            embedded->UpdateGridBtnImg(show);
    }
}

void QRenderWidget::OnGridEditorBtnClicked()
{
    if (!ensureGrid())
        return;
    QPoint at(0, 0);
    QRenderToolBar* embedded = embeddedToolBar();
    if (embedded && m_bEmbeddedToolBar)
        at = embedded->getGridEditorPosition();
    else if (QRenderToolBar* floating = floatToolBar())
        at = floating->getGridEditorPosition();
    m_pGridWidget->showEditor(at);
}

// Answers from the floating toolbar's button, not from the overlay. It can differ from
// IsCrossVisible, for example after a request to show the cross that was refused for lack of
// frames.
bool QRenderWidget::GetCrossHelpBtnIsOpen()
{
    QRenderToolBar* floating = floatToolBar();
    return floating && floating->GetCrossHelperBtnIsOpen();
}

bool QRenderWidget::event(QEvent* e)
{
    // The base class handles the event first, and its result is returned on every path: the work
    // below only follows the change and never consumes it.
    const bool result = QWidget::event(e);
    if (e->type() == QEvent::Show) {
        // Size changes and moves were ignored while the view was hidden, so the old toolbar place
        // cannot be relied on.
        m_bToolBarPosDirty = true;
        CalcToolBarPos();
        if (m_pStatusBar && m_pStatusBar->isHidden())
            OnCloseSubView();
        // The Hide branch sets the camera's display window to null, so showing the view has to
        // deal with that window again.
        resetCameraWinId();
        // Only a camera view stops here when its task is gone; a local file view never has one and
        // goes on.
        if (m_lCameraID >= 0 && !findTask().camera)
            return result;
        if (m_pRecordingTip && m_pRecordingTip->IsNeedShow()) {
            CalcRecordTipWidgetShowPos();
            m_pRecordingTip->show();
        }
        // Goes through the full request instead of a plain show, so that the cross is checked,
        // fitted and placed for the view as it is now.
        if (m_pCrossHelperWidget && !m_pCrossHelperWidget->isHidden())
            SetCrossHelpWidgetVisible(true);
    } else if (e->type() == QEvent::Hide) {
        const TaskRef task = findTask();
        if (m_lCameraID >= 0 && !task.camera)
            return result;
        if (task.camera) {
            // Nothing is drawn into a window that is not on the screen.
            task.camera->SetDisplayWnd(nullptr, 1, 1);
            // Puts the zero into the statistics at once, without waiting for the next timer pass,
            // where DisplayRateText gives "0" for a hidden view as well.
            if (task.camera->IsShotting())
                VeskCollectInfoTools::updateCaptureInfo(
                    m_lCameraID, VeskCollectInfoTools::COLUMN_DISPLAY_RATE, QStringLiteral("0"));
        }
        if (QRenderToolBar* floating = floatToolBar())
            floating->hide();
        if (m_pRecordingTip)
            m_pRecordingTip->hide();
        // A view taken out of the cells keeps no cross line or grid on the
        // screen; one hidden by a layout change keeps them for its return.
        IVeskMultiView* grid = COMMONINTERFACE::multiView();
        if (!grid || !grid->IsContainRenderWidget(this)) {
            // The button handlers are used instead of a plain hide so that the toolbar buttons go
            // off too. They are toggles, hence the tests that the overlay is shown.
            if (m_pCrossHelperWidget && !m_pCrossHelperWidget->isHidden())
                OnCrossHelperBtnClicked();
            if (m_pGridWidget && !m_pGridWidget->isHidden())
                OnGridBtnClicked();
        }
    }
    return result;
}

// Watches the preview, the widget that shows its image, and the two overlays. Only a press that
// takes hold of the cross is consumed; everything else goes on to its receiver.
bool QRenderWidget::eventFilter(QObject* watched, QEvent* e)
{
    const bool crossShown = m_pCrossHelperWidget && m_pCrossHelperWidget->isVisible();
    const bool crossOnImage = crossShown && m_pCrossHelperWidget->GetCrossIsImageCoor();
    if (watched == m_pPreviewWidget && m_pPreviewWidget) {
        if (crossShown && (!crossOnImage || m_pCrossHelperWidget->isCut())) {
            // In window coordinates the cross is dragged through the preview,
            // and so it is in image coordinates where its window is cut to
            // its lines and the presses beside them reach the image.
            switch (e->type()) {
            case QEvent::MouseButtonPress: {
                auto* me = static_cast<QMouseEvent*>(e);
                // The overlay works in screen coordinates, so the preview's are converted. A true
                // answer means that the press hit the cross, and the preview must not act on it as
                // well.
                if (me->button() == Qt::LeftButton
                    && m_pCrossHelperWidget->setCrossPressPos(m_pPreviewWidget->mapToGlobal(me->pos())))
                    return true;
                break;
            }
            case QEvent::MouseMove:
                m_pCrossHelperWidget->setCrossMovePos(
                    m_pPreviewWidget->mapToGlobal(static_cast<QMouseEvent*>(e)->pos()));
                break;
            case QEvent::MouseButtonRelease:
                m_pCrossHelperWidget->releaseCrossPress();
                break;
            default:
                break;
            }
        }
        // Stands outside the drag handling because grid and display window must follow a resize
        // whether or not a cross is shown. A cross in image coordinates is left out: it follows
        // the display widget in the next branch.
        if (e->type() == QEvent::Resize) {
            if (m_pGridWidget && !m_pGridWidget->isHidden())
                CalcGridGemotry();
            if (crossShown && !crossOnImage)
                CalcCrossHelperGemotry();
            resetCameraWinId();
        }
    } else if (m_pPreviewWidget && watched == m_pPreviewWidget->displayWidget()) {
        if (crossOnImage && (e->type() == QEvent::Move || e->type() == QEvent::Resize))
            CalcCrossHelperGemotry();
    } else if (e->type() == QEvent::Wheel && m_pPreviewWidget
        && (watched == m_pGridWidget || watched == m_pCrossHelperWidget)) {
        // A wheel over an overlay zooms the preview as over the preview.
        auto* we = static_cast<QWheelEvent*>(e);
        // The position travels through screen coordinates, since the overlay's own would be wrong
        // for the preview. A purely horizontal wheel turn arrives as 0.
        m_pPreviewWidget->doWheelEvent(
            m_pPreviewWidget->mapFromGlobal(we->globalPosition().toPoint()), we->angleDelta().y());
    }
    return QWidget::eventFilter(watched, e);
}

void QRenderWidget::resizeEvent(QResizeEvent* e)
{
    DoWidgetSizeChanged(false);
    // False moves the navigator only if it is open; a closed one is placed when it is opened.
    ChangeSubViewPos(false);
    emit SigResize();
    QWidget::resizeEvent(e);
}

void QRenderWidget::moveEvent(QMoveEvent* e)
{
    DoWidgetSizeChanged(false);
    // The overlays lie at screen positions, so a move inside the parent leaves them behind unless
    // they are placed again.
    if (m_pGridWidget && !m_pGridWidget->isHidden())
        CalcGridGemotry();
    if (m_pCrossHelperWidget && !m_pCrossHelperWidget->isHidden())
        CalcCrossHelperGemotry();
    QWidget::moveEvent(e);
}

void QRenderWidget::renderImage(QPaintDevice* device, bool withParent)
{
    if (!m_pPreviewWidget || !device)
        return;
    // With the parent as source, everything else inside it is painted too, not just this view.
    QWidget* source = withParent ? parentWidget() : this;
    if (!source)
        return;
    // The engine's picture lies in a native window that rendering cannot
    // read: meanwhile the preview paints the still frame the multi-view
    // wrote instead.
    m_pPreviewWidget->setIsRenderImage(true);
    // Must stay between the two setIsRenderImage calls. The checks that can return come before the
    // first one, so the preview is not left in its still-frame state.
    source->render(device, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    m_pPreviewWidget->setIsRenderImage(false);
}

// Without the cross-line overlay there is no cross to show, zoom about or
// keep inside the frame.
bool QRenderWidget::IsCrossVisible() const
{
    return m_pCrossHelperWidget && m_pCrossHelperWidget->isVisible();
}

bool QRenderWidget::GetCrossEnableZoom() const
{
    return m_pCrossHelperWidget && m_pCrossHelperWidget->GetCrossEnableZoom();
}

bool QRenderWidget::GetCrossIsImageCoor() const
{
    return m_pCrossHelperWidget && m_pCrossHelperWidget->GetCrossIsImageCoor();
}

int QRenderWidget::GetCrossX() const
{
    // -1 means that there is no overlay to ask, as in GetCrossY; 0 would look like a real
    // coordinate.
    return m_pCrossHelperWidget ? m_pCrossHelperWidget->GetCrossX() : -1;
}

int QRenderWidget::GetCrossY() const
{
    return m_pCrossHelperWidget ? m_pCrossHelperWidget->GetCrossY() : -1;
}
