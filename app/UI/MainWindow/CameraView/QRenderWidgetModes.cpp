// How the camera view follows the program's full-screen and layout modes,
// where its floating toolbar goes, and what showing, hiding, moving and
// resizing the view change, and how it paints itself into an image. The
// overlays over the image join here once they exist: each step that places
// or toggles one does nothing until then.
#include "QRenderWidget.h"

#include "QPrevStatusBar.h"
#include "QPrevTitleBar.h"
#include "QPreviewWidget.h"
#include "QRenderToolBar.h"
#include "QStatusItemSelectWidget.h"
#include "VeskRecordingTipWidget.h"

#include <COMMONINTERFACE.h>
#include <QCameraTask.h>
#include <VeskCollectInfoTools.h>

#include <skinkit/CustomMenu.h>

#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>

#include <algorithm>

namespace {

// What a mode asks of a view, by the columns of the mode table.
struct ModeChoice {
    bool statusBar = false;
    bool embeddedActive = false;
    bool largeFloating = false;
    bool simple = false;
    bool fullScreen = false;
};

bool isKnownMode(int mode)
{
    return mode >= COMMONINTERFACE::RenderMode_Normal && mode <= COMMONINTERFACE::RenderMode_5;
}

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
    default:
        break;
    }
    return c;
}

} // namespace

void QRenderWidget::applyModeChange(void* data)
{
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
        if (!c.statusBar)
            OnCloseSubView();
    }
    QRenderToolBar* embedded = embeddedToolBar();
    if (embedded && c.embeddedActive != m_bEmbeddedToolBar) {
        if (c.embeddedActive)
            floating->copyInfoTo(embedded);
        else
            embedded->copyInfoTo(floating);
    }
    m_bEmbeddedToolBar = c.embeddedActive;
    floating->ChangedToolBar(c.largeFloating);
    floating->setAttribute(Qt::WA_WState_ExplicitShowHide, m_bEmbeddedToolBar);
    floating->SetSimpleMode(c.simple);
    if (c.fullScreen)
        DoFullScreen();
    if (m_pPreviewWidget)
        m_pPreviewWidget->update();
    if (embedded) {
        const bool firstOfLocalFile = m_bFirstModeChange && m_lCameraID < -1;
        if (!firstOfLocalFile)
            embedded->setVisible(m_bEmbeddedToolBar);
    }
    m_bFirstModeChange = false;
    DoWidgetSizeChanged(false);
}

void QRenderWidget::DoFullScreen()
{
    // The windows over the image are shown again, so that they stand above
    // the main window that just left or entered full screen. The cross line,
    // the grid, the recording overlay and the histogram tool, once the view
    // has them, come before the preview, in that order.
    if (m_pRecordingTip && !m_pRecordingTip->isHidden()) {
        m_pRecordingTip->hide();
        m_pRecordingTip->show();
    }
    if (m_pPreviewWidget && !m_pPreviewWidget->isHidden()) {
        m_pPreviewWidget->hide();
        m_pPreviewWidget->show();
    }
}

void QRenderWidget::CalcToolBarPos()
{
    QRenderToolBar* floating = floatToolBar();
    if (!m_bToolBarPosDirty || !floating)
        return;
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    const int mode = COMMONINTERFACE::renderFullScreenMode();
    if (mode == 1 || mode == 2 || mode == 4 || mode == 5) {
        const QSize size = (mode == 1 || mode == 5) ? QSize(600, 60) : QSize(270, 40);
        floating->setFixedSize(size);
        floating->move(corner.x() + (width() - size.width()) / 2, corner.y() + (2 * height()) / 3);
    } else {
        const QSize size(width(), 40);
        if (floating->size() != size)
            floating->setFixedSize(size);
        const QPoint at(corner.x(), corner.y() + (m_pTitleBar ? m_pTitleBar->height() : 0));
        if (floating->pos() != at)
            floating->move(at);
    }
    floating->CaclModeChangePos();
    m_bToolBarPosDirty = false;
}

void QRenderWidget::DoWidgetSizeChanged(bool fromToolBarCheck)
{
    if (!isVisible())
        return;
    if (!fromToolBarCheck && m_pRecordingTip && m_pRecordingTip->isVisible())
        CalcRecordTipWidgetShowPos();
    m_bToolBarPosDirty = true;
    QRenderToolBar* floating = floatToolBar();
    if (floating && floating->isVisible())
        CalcToolBarPos();
}

void QRenderWidget::DoParentMove()
{
    if (!m_pPreviewWidget)
        return;
    DoWidgetSizeChanged(false);
    m_pPreviewWidget->DoMainWindowMove();
    // The grid and cross-line overlays, once they exist, follow as on a move
    // of the view itself.
}

void QRenderWidget::SetCursorPostion(const QPoint& globalPos)
{
    // The cross-line overlay, once it exists, learns the position first.
    QRenderToolBar* floating = floatToolBar();
    QWidget* mainWindow = COMMONINTERFACE::mainWindow();
    if (!floating || !mainWindow)
        return;
    if (embeddedToolBar() && m_bEmbeddedToolBar) {
        floating->hide();
        return;
    }
    if (!isVisible() || !mainWindow->testAttribute(Qt::WA_WState_Visible)
        || !mainWindow->testAttribute(Qt::WA_Mapped)) {
        floating->hide();
        return;
    }
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    if (!isKnownMode(COMMONINTERFACE::renderFullScreenMode()) || mainWindow->isMinimized()
        || (m_pStatusItemSelect && m_pStatusItemSelect->isVisible())
        || COMMONINTERFACE::drawingMode() != COMMONINTERFACE::DrawingMode_None
        || COMMONINTERFACE::currentCameraID() != m_lCameraID || state == Qt::ApplicationHidden
        || state == Qt::ApplicationInactive || (m_pContextMenu && m_pContextMenu->isVisible())) {
        floating->hide();
        return;
    }
    CalcToolBarPos();
    // A band three toolbars high about where the toolbar stands in the
    // split and full-screen layouts.
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    const int h = floating->height();
    const QRect band(corner.x(), corner.y() + std::max(0, (2 * height()) / 3 - h), width(), 3 * h);
    floating->setVisible(band.contains(globalPos));
}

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

void QRenderWidget::SetCrossHelpWidgetVisible(bool visible)
{
    // The cross-line overlay, once it exists, is shown or hidden here by the
    // rules of the cross-line button; the buttons show what was asked.
    OnCrossHelperChanged(visible);
}

bool QRenderWidget::GetCrossHelpBtnIsOpen()
{
    QRenderToolBar* floating = floatToolBar();
    return floating && floating->GetCrossHelperBtnIsOpen();
}

bool QRenderWidget::event(QEvent* e)
{
    const bool result = QWidget::event(e);
    if (e->type() == QEvent::Show) {
        m_bToolBarPosDirty = true;
        CalcToolBarPos();
        if (m_pStatusBar && m_pStatusBar->isHidden())
            OnCloseSubView();
        resetCameraWinId();
        if (m_lCameraID >= 0 && !findTask().camera)
            return result;
        if (m_pRecordingTip && m_pRecordingTip->IsNeedShow()) {
            CalcRecordTipWidgetShowPos();
            m_pRecordingTip->show();
        }
    } else if (e->type() == QEvent::Hide) {
        const TaskRef task = findTask();
        if (m_lCameraID >= 0 && !task.camera)
            return result;
        if (task.camera) {
            // Nothing is drawn into a window that is not on the screen.
            task.camera->SetDisplayWnd(nullptr, 1, 1);
            if (task.camera->IsShotting())
                VeskCollectInfoTools::updateCaptureInfo(
                    m_lCameraID, VeskCollectInfoTools::COLUMN_DISPLAY_RATE, QStringLiteral("0"));
        }
        if (QRenderToolBar* floating = floatToolBar())
            floating->hide();
        if (m_pRecordingTip)
            m_pRecordingTip->hide();
    }
    return result;
}

bool QRenderWidget::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_pPreviewWidget && e->type() == QEvent::Resize)
        resetCameraWinId();
    return QWidget::eventFilter(watched, e);
}

void QRenderWidget::resizeEvent(QResizeEvent* e)
{
    DoWidgetSizeChanged(false);
    ChangeSubViewPos(false);
    emit SigResize();
    QWidget::resizeEvent(e);
}

void QRenderWidget::moveEvent(QMoveEvent* e)
{
    DoWidgetSizeChanged(false);
    QWidget::moveEvent(e);
}

void QRenderWidget::renderImage(QPaintDevice* device, bool withParent)
{
    if (!m_pPreviewWidget || !device)
        return;
    QWidget* source = withParent ? parentWidget() : this;
    if (!source)
        return;
    // The engine's picture lies in a native window that rendering cannot
    // read: meanwhile the preview paints the still frame the multi-view
    // wrote instead.
    m_pPreviewWidget->setIsRenderImage(true);
    source->render(device, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    m_pPreviewWidget->setIsRenderImage(false);
}

// Without the cross-line overlay there is no cross to show, zoom about or
// keep inside the frame.
bool QRenderWidget::IsCrossVisible() const
{
    return false;
}

bool QRenderWidget::GetCrossEnableZoom() const
{
    return false;
}

bool QRenderWidget::GetCrossIsImageCoor() const
{
    return false;
}

int QRenderWidget::GetCrossX() const
{
    return -1;
}

int QRenderWidget::GetCrossY() const
{
    return -1;
}
