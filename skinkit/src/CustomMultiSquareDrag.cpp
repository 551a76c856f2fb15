// Exchanging two cells of the grid by dragging the current frame onto
// another cell.
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>

#include "CustomMultiSquare_p.h"
#include "skinkit/CustomPrivate.h"

using CeilIndex = CustomMultiSquare::CeilIndex;

namespace {

// The grid's own drags carry this format; only its presence matters.
const QString kDragFormat = QStringLiteral("*CustomMultiSquarePrivateInterFormat");

// One flag for the whole library: a drag clears it before it runs, a drop of
// the grid's format on any grid sets it.
bool g_bDropSucceeded = false;

CustomPrivate::CellDragRunner g_cellDragRunner = nullptr;

bool isOwnDrag(const QMimeData* data)
{
    return data && data->hasFormat(kDragFormat);
}

} // namespace

void CustomPrivate::setCellDragRunner(CellDragRunner runner)
{
    g_cellDragRunner = runner;
}

void CustomMultiSquarePrivate::dragFrame(const QPoint& globalPos, QObject* sender)
{
    CustomMultiSquare* q = q_ptr;
    auto* frame = qobject_cast<CustomBackgroundWidget*>(sender);
    if (!sender || m_bExhibition || !frame)
        return;
    // The sender is the checked frame, which is the current one.
    QPixmap image(frame->size());
    image.fill(Qt::transparent);
    const CeilIndex from = cellOf(frame);
    bool painted = false;
    if (!q->doBeforeExchangeCell(from, &image, painted) || !isRegistered(frame))
        return;
    m_pCurrentFrame = frame;
    if (!painted)
        frame->render(&image, QPoint(0, 0));

    auto* data = new QMimeData;
    data->setData(kDragFormat, QByteArrayLiteral("whatever"));
    QPointer<QDrag> drag = new QDrag(q);
    drag->setMimeData(data);
    drag->setHotSpot(frame->mapFromGlobal(globalPos));
    drag->setPixmap(image);

    frame->hide();
    m_dragIndex = m_currentIndex;
    g_bDropSucceeded = false;
    m_pDragFrame = frame;
    // The drop handlers run inside; so may anything else the event loop
    // delivers, the grid's own destruction included.
    const QPointer<CustomMultiSquare> alive(q);
    if (g_cellDragRunner)
        g_cellDragRunner(drag, Qt::MoveAction);
    else
        drag->exec(Qt::MoveAction);
    if (!alive)
        return;
    m_pDragFrame = nullptr;

    if (!g_bDropSucceeded) {
        rollbackWidget();
        q->doAfterExchangeCell(m_currentIndex, m_currentIndex);
        q->setCurrentIndex(m_currentIndex);
    }
    delete drag.data();
    // While one client covers the grid the other frames stay hidden.
    for (CustomBackgroundWidget* f : qAsConst(m_frames)) {
        if (!m_pFullFrame || f == m_pFullFrame)
            f->show();
    }
}

void CustomMultiSquarePrivate::rollbackWidget()
{
    m_currentIndex = m_dragIndex;
    m_pCurrentFrame = frameAt(m_currentIndex);
    if (m_pCurrentFrame)
        m_pCurrentFrame->show();
}

void CustomMultiSquarePrivate::dragEnter(QDragEnterEvent* event)
{
    if (isOwnDrag(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    for (CustomBackgroundWidget* f : qAsConst(m_frames))
        f->setChecked(false);
    event->ignore();
}

void CustomMultiSquarePrivate::dragMove(QDragMoveEvent* event)
{
    CustomMultiSquare* q = q_ptr;
    if (!isOwnDrag(event->mimeData())) {
        q->setCurrentIndex(CeilIndex());
        event->ignore();
        return;
    }
    const CeilIndex hovered = q->indexOf(q->mapToGlobal(event->pos()));
    if (hovered != m_currentIndex)
        q->setCurrentIndex(hovered);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CustomMultiSquarePrivate::dragLeave(QDragLeaveEvent* event)
{
    q_ptr->setCurrentIndex(CeilIndex());
    event->accept();
}

void CustomMultiSquarePrivate::drop(QDropEvent* event)
{
    CustomMultiSquare* q = q_ptr;
    if (!isOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    rollbackWidget();
    g_bDropSucceeded = true;
    const CeilIndex to = q->indexOf(q->mapToGlobal(event->pos()));
    exchange(m_currentIndex, to);
    init(false, false);
    q->setCurrentIndex(m_currentIndex);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CustomMultiSquarePrivate::exchange(const CeilIndex& from, const CeilIndex& to)
{
    q_ptr->doAfterExchangeCell(from, to);
    if (!from.isValid() || !to.isValid() || from == to)
        return;
    auto a = m_frames.find(from);
    auto b = m_frames.find(to);
    if (a == m_frames.end() || b == m_frames.end())
        return;
    std::swap(a.value(), b.value());
    m_currentIndex = to;
}
