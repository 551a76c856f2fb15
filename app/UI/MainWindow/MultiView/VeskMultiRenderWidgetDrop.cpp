// The multi-view grid: cameras dropped from the device list, the exchange of
// two cells and the snapshot the dragged cell shows.
#include "VeskMultiRenderWidget.h"

#include "COMMONINTERFACE.h"
#include "IVeskRenderView.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QTaskManager.h"

#include <basekit/VeskFunction.h>

#include <QDataStream>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QtDebug>

// The drag source and the tests here must use this same string: a drag whose format differs by one
// letter is handled as a drag of the grid's own.
const char* const VeskMultiRenderWidget::kCameraDragFormat = "VeskDragTreeWidgetFormat";

namespace {

bool isCameraDrag(const QMimeData* data)
{
    return data && data->hasFormat(QString::fromLatin1(VeskMultiRenderWidget::kCameraDragFormat));
}

} // namespace

// The identifier is written only once the whole payload has been checked, so a refused drag leaves
// the caller's value as it was. The bytes 00 00 00 07 give 7; three bytes end the read with an
// error status, and five leave one unread, so both are refused.
bool VeskMultiRenderWidget::draggedCameraId(const QMimeData* data, long* id)
{
    if (!isCameraDrag(data))
        return false;
    const QByteArray bytes = data->data(QString::fromLatin1(kCameraDragFormat));
    QDataStream in(bytes);
    qint32 value = 0;
    in >> value;
    // Anything but exactly one identifier is some other program's data.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    *id = value;
    return true;
}

// Camera 3 gives MultiFrameTemp_3.bmp: one name per camera, so a new snapshot takes the place of
// the older one. createTempImge creates the directory from its own copy of the "/TempImage" text,
// so the two must change together.
QString VeskMultiRenderWidget::tempImagePath(long cameraId)
{
    return VeskInterface::userDataPath() + QStringLiteral("/TempImage")
        + QStringLiteral("/MultiFrameTemp_%1.bmp").arg(cameraId);
}

// ---- cameras from the device list ---------------------------------------------

void VeskMultiRenderWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (isCameraDrag(event->mimeData())) {
        event->accept();
        return;
    }
    CustomMultiSquare::dragEnterEvent(event);
}

void VeskMultiRenderWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!isCameraDrag(event->mimeData())) {
        CustomMultiSquare::dragMoveEvent(event);
        return;
    }
    // accept() keeps the action set here, while acceptProposedAction() would bring back the one
    // the drag source proposed.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The cell under the pointer is marked as the drop's target.
    const CeilIndex hovered = indexOf(mapToGlobal(event->pos()));
    // Only the grid's mark moves here. m_pCurrentView stays as it was, which lets on_endDrag find
    // the way back when the drag ends without a drop.
    if (hovered != currentIndex())
        CustomMultiSquare::setCurrentIndex(hovered);
}

void VeskMultiRenderWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    // With a single cell the event ends here, and the grid's own handling of a leave is skipped.
    if (isOneWindow())
        return;
    CustomMultiSquare::dragLeaveEvent(event);
}

void VeskMultiRenderWidget::dropEvent(QDropEvent* event)
{
    if (isCameraDrag(event->mimeData())) {
        cameraDrop(event);
        return;
    }
    CustomMultiSquare::dropEvent(event);
    // The exchanged views moved with their frames.
    const QList<QPointer<QWidget>> views = m_mapRenderWidget.values();
    for (const QPointer<QWidget>& view : views) {
        if (IVeskRenderView* o = ops(view))
            o->DoParentMove();
    }
}

void VeskMultiRenderWidget::cameraDrop(QDropEvent* event)
{
    // Ignored from the start and accepted in the last line, so every early return below reports
    // the drop as not taken. That includes a camera dropped on the cell that already shows it.
    event->ignore();
    long id = -1;
    if (!draggedCameraId(event->mimeData(), &id)) {
        qWarning("A drop in the camera format without one camera identifier is refused");
        return;
    }
    // The device list drags open cameras only: another identifier would make
    // the registry hand out the placeholder or a new local-file view.
    QTaskManager* manager = QTaskManager::Instance();
    if (id < 0 || !manager || !manager->GetTaskByID(id, false, false)) {
        qWarning() << "A drop of camera" << id << "that is not open is refused";
        return;
    }
    const CeilIndex target = indexOf(mapToGlobal(event->pos()));
    // Set before the cell is cleared, because CloseCurrentLocalPreview acts on the selected cell
    // and not on an argument.
    m_selectedCell = target;
    if (!target.isValid())
        return;

    QWidget* view = COMMONINTERFACE::renderWidgetInstance(id);
    if (QWidget* shown = m_mapRenderWidget.value(target).data()) {
        if (shown == view)
            return;
        // Closes a local file (-2 and below) and does nothing for a camera or the placeholder;
        // such a view is left for addRenderWidget to deal with.
        CloseCurrentLocalPreview();
    }
    if (!view)
        return;
    COMMONINTERFACE::setCurrentCameraID(id);
    IVeskRenderView* o = ops(view);
    QWidget* cross = o ? o->CrossWidget() : nullptr;
    // Read before the view changes cells: isVisible() depends on the parents too, and the
    // rebinding below changes those. The state is put back once the view is bound again.
    const bool crossVisible = cross && cross->isVisible();

    // A camera already shown in another cell leaves that one first, so that its view is not bound
    // to two cells.
    if (cellOf(view).isValid())
        removeRenderWidget(id);
    addRenderWidget(target.row, target.column, view);
    if (o)
        o->SetCrossHelpWidgetVisible(crossVisible);
    // In code 3 one view covers the whole grid. The message comes back to onFullScreenChanged,
    // which lays the dropped camera's view over it.
    if (COMMONINTERFACE::renderFullScreenMode() == COMMONINTERFACE::RenderMode_3)
        notifyFullScreenModeChanged(id);

    // Done after the message, whose handling also sets the current cell.
    CustomMultiSquare::setCurrentIndex(target);
    m_selectedCell = target;
    m_pCurrentView = view;
    SetOpenLocalFileBtnEnable(true);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void VeskMultiRenderWidget::on_endDrag()
{
    // After a completed drop m_pCurrentView is the dropped view, so the mark stays on the target.
    // After an abandoned drag it is still the earlier view, and the mark returns to that view's
    // cell.
    if (!m_pCurrentView)
        return;
    // The placeholder, and a widget the registry does not know, get no mark at all.
    if (viewIdOr(m_pCurrentView, -1) == -1) {
        CustomMultiSquare::setCurrentIndex(CeilIndex());
        return;
    }
    // Undoes the mark the drag left on the cell it passed last.
    const CeilIndex cell = cellOf(m_pCurrentView);
    if (cell != currentIndex())
        CustomMultiSquare::setCurrentIndex(cell);
}

// ---- exchanging cells -------------------------------------------------------------

bool VeskMultiRenderWidget::doBeforeExchangeCell(CeilIndex from, QPaintDevice* dragImage, bool& painted)
{
    painted = false;
    // A cell without an entry answers true with nothing painted. A null entry, or any code other
    // than 2 and 4, answers false.
    if (!m_mapRenderWidget.contains(from))
        return true;
    QWidget* view = m_mapRenderWidget.value(from).data();
    const COMMONINTERFACE::RenderFullScreenMode code = COMMONINTERFACE::renderFullScreenMode();
    if (!view || (code != COMMONINTERFACE::RenderMode_2 && code != COMMONINTERFACE::RenderMode_4))
        return false;
    // The file has to be written before renderImage runs, since the view paints it while being
    // drawn into the drag image.
    createTempImge(viewIdOr(view, -1));
    if (IVeskRenderView* o = ops(view)) {
        o->renderImage(dragImage, true);
        painted = true;
    }
    return true;
}

void VeskMultiRenderWidget::createTempImge(long cameraId)
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(cameraId, false, false) : nullptr;
    QCameraTask* camera = task ? task->_CameraTak() : nullptr;
    // An identifier without a camera task ends here, before the directory or an older file is
    // touched.
    if (!camera)
        return;
    QDir().mkpath(VeskInterface::userDataPath() + QStringLiteral("/TempImage"));
    QString path = tempImagePath(cameraId);
    // An older snapshot left in place would be painted as this one when the
    // frame cannot be written now.
    if (QFile::exists(path) && !QFile::remove(path))
        qWarning().noquote() << "The old snapshot could not be removed:" << path;
    // Zero means success. The cast to unsigned makes a negative code readable: -1 is logged as
    // 0xffffffff. A failed save does not end the method, so the view is updated in both cases.
    if (const int code = camera->SaveCurrentFrame(path, 0, false))
        qWarning().noquote() << QStringLiteral(
            "No snapshot of camera %1 (0x%2); the cell is drawn without it")
                                    .arg(cameraId)
                                    .arg(unsigned(code), 0, 16);
    if (IVeskRenderView* o = ops(COMMONINTERFACE::findRenderWidget(cameraId)))
        o->updateRealRender();
}
