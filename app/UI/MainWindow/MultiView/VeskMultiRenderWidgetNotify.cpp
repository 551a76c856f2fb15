// The multi-view grid: listener messages, full-screen states, stepping through
// views and the pointer poll.
#include "VeskMultiRenderWidget.h"

#include "COMMONINTERFACE.h"
#include "IVeskRenderView.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QTaskManager.h"
#include "VeskListenTools.h"
#include "VeskShellCalls.h"

#include <QCursor>
#include <QTimer>

// What data points to depends on the message: an int item type for the current camera, a long
// identifier for a removal or a full-screen change. The casts are unchecked, so a sender must pass
// exactly that type. The layout message's data is not read.
void VeskMultiRenderWidget::notify(int message, void* data)
{
    switch (message) {
    case VESK_EVENT_LAYOUT_CHANGED:
        onLayoutChanged();
        break;
    case VESK_EVENT_CURRENT_CAMERA:
        onCurrentCameraChanged(static_cast<const int*>(data));
        break;
    case VESK_EVENT_RENDER_WIDGET_REMOVE:
        onViewRemoving(static_cast<const long*>(data));
        break;
    case VESK_EVENT_FULLSCREEN_CHANGED:
        onFullScreenChanged(static_cast<const long*>(data));
        break;
    default:
        break;
    }
}

void VeskMultiRenderWidget::onLayoutChanged()
{
    QString name;
    // The division is not taken from the message but from COMMONINTERFACE, which also fills in the
    // name.
    const _RENDER_WIDGET_LAYOUT_ layout = COMMONINTERFACE::renderWidgetLayout(name);
    setRenderWidLayout(layout, name);
}

void VeskMultiRenderWidget::onCurrentCameraChanged(const int* itemType)
{
    const COMMONINTERFACE::RenderFullScreenMode code = COMMONINTERFACE::renderFullScreenMode();
    // In codes 1, 3 and 5 this also ends the message 1 that the closing steps
    // of message 9 send, which the grid hears as well.
    if (m_bInCellPress || !itemType || isOneWindow()
        || (code != COMMONINTERFACE::RenderMode_2 && code != COMMONINTERFACE::RenderMode_4))
        return;
    // Item types 11 to 14 lead to the current camera, others to the placeholder. With type 12 and
    // camera 5 the cell of view 5 becomes current; with type 3 the placeholder is looked up, and
    // if it sits in no cell the current cell is cleared.
    const bool cameraItem = *itemType >= 11 && *itemType <= 14;
    const long camera = cameraItem ? COMMONINTERFACE::currentCameraID() : -1;
    QWidget* view = COMMONINTERFACE::renderWidgetInstance(camera);
    const CeilIndex cell = cellOf(view);
    CustomMultiSquare::setCurrentIndex(cell);
    // A view that exists but is in no cell does not count as the current one.
    m_pCurrentView = cell.isValid() ? view : nullptr;
}

void VeskMultiRenderWidget::onViewRemoving(const long* cameraId)
{
    if (!cameraId)
        return;
    // Copied at once, as the pointer belongs to the sender and is not read again after the view is
    // unbound.
    const long id = *cameraId;
    if (!isOneWindow()) {
        removeRenderWidget(id);
        return;
    }
    // Asked before the unbinding, which may change the current view. The answer decides whether
    // the one cell gets the placeholder back.
    const bool showsIt = m_pCurrentView && viewIdOr(m_pCurrentView, -1) == id;
    removeRenderWidget(id);
    // The placeholder itself going away leaves the cell empty: binding it
    // again would bind the view being deleted.
    if (!showsIt || id == -1)
        return;
    QWidget* placeholder = COMMONINTERFACE::renderWidgetInstance(-1);
    m_pCurrentView = placeholder;
    addRenderWidget(CeilIndex(0, 0, 0, 0), placeholder);
}

void VeskMultiRenderWidget::onFullScreenChanged(const long* cameraId)
{
    m_pToolBarTimer->start(kToolBarPollMs);
    const COMMONINTERFACE::RenderFullScreenMode code = COMMONINTERFACE::renderFullScreenMode();
    // A null pointer and -1 both mean that no camera goes with the change.
    const bool withCamera = cameraId && *cameraId != -1;
    switch (code) {
    case COMMONINTERFACE::RenderMode_Normal:
    case COMMONINTERFACE::RenderMode_1:
        setShowBackgroundRect(false);
        if (!withCamera) {
            m_pCurrentView = nullptr;
            return;
        }
        // Set before closingSteps, which takes the cell to mark from m_pCurrentView.
        m_pCurrentView = COMMONINTERFACE::renderWidgetInstance(*cameraId);
        if (code == COMMONINTERFACE::RenderMode_1)
            closingSteps(*cameraId);
        return;
    case COMMONINTERFACE::RenderMode_3:
    case COMMONINTERFACE::RenderMode_5: {
        setShowBackgroundRect(false);
        if (!withCamera) {
            m_pCurrentView = nullptr;
            return;
        }
        QWidget* view = COMMONINTERFACE::renderWidgetInstance(*cameraId);
        m_pCurrentView = view;
        doFullGeometry(view, false);
        // The other views' cross windows are hidden so that they do not stay in sight over the
        // covering view. restoringSteps later shows those whose button is still open.
        for (const QPointer<QWidget>& other : qAsConst(m_mapRenderWidget)) {
            if (!other || other == view)
                continue;
            if (IVeskRenderView* o = ops(other)) {
                if (QWidget* cross = o->CrossWidget())
                    cross->hide();
            }
        }
        closingSteps(*cameraId);
        return;
    }
    case COMMONINTERFACE::RenderMode_2:
    case COMMONINTERFACE::RenderMode_4:
        // The identifier in the message plays no part here; restoringSteps goes by the current
        // camera.
        restoringSteps();
        return;
    }
}

void VeskMultiRenderWidget::closingSteps(long cameraId)
{
    CustomMultiSquare::setCurrentIndex(cellOf(m_pCurrentView));
    // The camera is stored before message 1 is sent, so that a listener asking for the current
    // camera during the message gets this one.
    COMMONINTERFACE::setCurrentCameraID(cameraId);
    int itemType = COMMONINTERFACE::deviceTreeItemType(cameraId);
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_CURRENT_CAMERA, &itemType);
}

void VeskMultiRenderWidget::restoringSteps()
{
    setShowBackgroundRect(true);
    CustomMultiSquare::setCurrentIndex(
        cellOf(COMMONINTERFACE::renderWidgetInstance(COMMONINTERFACE::currentCameraID())));
    // A null view ends the covering of the grid by one view, so that the cells show side by side
    // again.
    doFullGeometry(nullptr, false);
    // A copy: showing an overlay may run code that binds or unbinds.
    const QList<QPointer<QWidget>> views = m_mapRenderWidget.values();
    for (const QPointer<QWidget>& view : views) {
        // The current view is left out because onFullScreenChanged did not hide its cross window
        // when it covered the grid.
        if (!view || view == m_pCurrentView)
            continue;
        IVeskRenderView* o = ops(view);
        if (o && o->GetCrossHelpBtnIsOpen())
            o->SetCrossHelpWidgetVisible(true);
    }
}

// The grid listens as well, so this comes back to it as onFullScreenChanged. A new code must
// therefore be stored before the call, or the old one is applied again. Listeners get the address
// of a local copy, valid only until this method returns.
void VeskMultiRenderWidget::notifyFullScreenModeChanged(long cameraId)
{
    long id = cameraId;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, &id);
}

// ---- full screen ------------------------------------------------------------

bool VeskMultiRenderWidget::IsFullScreen() const
{
    return COMMONINTERFACE::isFullScreenMode(COMMONINTERFACE::renderFullScreenMode());
}

void VeskMultiRenderWidget::InOrOutFullScreen()
{
    using Mode = COMMONINTERFACE::RenderFullScreenMode;
    const Mode present = COMMONINTERFACE::renderFullScreenMode();
    // The codes form pairs, Normal with 1, 2 with 4 and 3 with 5, so a second call leads back to
    // the start: 2 becomes 4, then 2 again. The arrangement of the views thus survives a trip
    // through full screen.
    Mode next = present;
    switch (present) {
    case COMMONINTERFACE::RenderMode_Normal:
        next = COMMONINTERFACE::RenderMode_1;
        break;
    case COMMONINTERFACE::RenderMode_1:
        next = COMMONINTERFACE::RenderMode_Normal;
        break;
    case COMMONINTERFACE::RenderMode_2:
        next = COMMONINTERFACE::RenderMode_4;
        break;
    case COMMONINTERFACE::RenderMode_3:
        next = COMMONINTERFACE::RenderMode_5;
        break;
    case COMMONINTERFACE::RenderMode_4:
        next = COMMONINTERFACE::RenderMode_2;
        break;
    case COMMONINTERFACE::RenderMode_5:
        next = COMMONINTERFACE::RenderMode_3;
        break;
    }

    beginResetFrame();
    if (QWidget* main = VeskShellCalls::programMainWindow()) {
        if (COMMONINTERFACE::isFullScreenMode(present)) {
            VeskShellCalls::doFullScreen(main, false);
            main->activateWindow();
        } else {
            VeskShellCalls::doFullScreen(main, true);
            // The geometry is read after the main window has been switched, so that the grid takes
            // the new size and not the old one.
            setGeometry(main->geometry());
        }
    }
    endResetFrame(false);

    // Reached without a main window too: the code changes and is announced even when no window
    // could be switched.
    COMMONINTERFACE::setRenderFullScreenMode(next);
    notifyFullScreenModeChanged(m_pCurrentView ? viewIdOr(m_pCurrentView, -1) : -1);
}

void VeskMultiRenderWidget::nextFullScreen(bool previous)
{
    QWidget* target = previous ? getPreRenderWidget() : getNextRenderWidget();
    if (!target || target == m_pCurrentView)
        return;
    // The message makes the target the current view and marks its cell, so the next key press
    // starts from there.
    notifyFullScreenModeChanged(viewIdOr(target, -1));
    doFullGeometry(target, true);
}

QWidget* VeskMultiRenderWidget::getNextRenderWidget() const
{
    return neighbourWithFrames(false);
}

QWidget* VeskMultiRenderWidget::getPreRenderWidget() const
{
    return neighbourWithFrames(true);
}

// Walks the cells in map order, round the end. With four entries and the start at 0, going back
// begins at (0 - 1 + 4) % 4 = 3; adding n keeps the number from turning negative. Steps run from 1
// to n - 1, so the start itself is not returned, and a lone view gives null.
QWidget* VeskMultiRenderWidget::neighbourWithFrames(bool backwards) const
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return nullptr;
    // Without a current view in a cell there is no place to start from, and the keys then change
    // nothing.
    const CeilIndex start = cellOf(m_pCurrentView);
    if (!start.isValid())
        return nullptr;
    const QList<CeilIndex> order = m_mapRenderWidget.keys();
    const int from = order.indexOf(start);
    const int n = order.size();
    for (int step = 1; step < n; ++step) {
        const int i = backwards ? (from - step + n) % n : (from + step) % n;
        QWidget* view = m_mapRenderWidget.value(order.at(i)).data();
        long id = -1;
        // The placeholder and local files have negative identifiers and are passed over, as is a
        // camera that has no frame yet.
        if (!view || !viewId(view, &id) || id < 0)
            continue;
        QCameraBasicTask* task = manager->GetTaskByID(id, false, false);
        QCameraTask* camera = task ? task->_CameraTak() : nullptr;
        if (camera && camera->IsHaveFrameData())
            return view;
    }
    return nullptr;
}

// ---- pointer poll -----------------------------------------------------------

void VeskMultiRenderWidget::on_ToolBarTimer()
{
    const QPoint pos = QCursor::pos();
    // The copy shares its data until one of the two changes, so it costs little, and it keeps the
    // loop valid if a view's reaction binds or unbinds another.
    const QMap<CeilIndex, QPointer<QWidget>> views = m_mapRenderWidget;
    bool followed = false;
    for (const QPointer<QWidget>& view : views) {
        if (IVeskRenderView* o = ops(view)) {
            o->SetCursorPostion(pos);
            // The position is handed on before this test, so every view gets it, even after the
            // first one that follows the pointer has been found.
            followed = followed || viewIdOr(view, -1) != -1;
        }
    }
    // With no camera and no file in the cells (only the placeholder of the
    // one-window division, whose toolbar is its own and which has no
    // overlays) nothing follows the pointer: the poll rests after this tick,
    // so that a program at rest is not woken ten times a second, until a
    // view with a camera or file is bound or the focus notice restarts it.
    if (!followed)
        m_pToolBarTimer->stop();
}
