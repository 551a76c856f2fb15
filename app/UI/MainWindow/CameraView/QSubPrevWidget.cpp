/*
 * Shows the whole frame of a camera or local file through a sub-port and turns mouse input on it
 * into pans and zooms of the parent view. StartPreview binds the native surface to the task the
 * identifier selects, and OnFrameSizeChanged binds it again while the widget is visible. A press
 * loads the parent's visible range into m_rcVideo and decides whether a drag begins; moves shift
 * that copy and send it back. Camera tasks are looked up per call and held by shared pointers
 * meanwhile.
 */
#include "QSubPrevWidget.h"

#include "QPreviewWidget.h"
#include "QRenderWidget.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalTask.h>
#include <QTaskManager.h>

#include <skinkit/Custom.h>

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Moves the range [a, b] by d without leaving 0..1 and without changing its
// length: against an edge it stops there.
void shiftRange(float& a, float& b, float d)
{
    // The length is taken first because both ends are clamped with it. Moving [0.2, 0.5] by 0.7
    // gives a = min(0.9, 0.7) = 0.7 and b = min(1.2, 1.0) = 1.0; by -0.4 it gives [0.0, 0.3].
    const float length = b - a;
    a = std::max(a + d, 0.0f);
    a = std::min(a, 1.0f - length);
    b = std::min(b + d, 1.0f);
    b = std::max(b, length);
}

// Strictly inside: a point on the border starts nothing.
bool inside(const tagZQRectF& s, float x, float y)
{
    return s.fX1 < x && x < s.fX2 && s.fY1 < y && y < s.fY2;
}

} // namespace

QSubPrevWidget::QSubPrevWidget(QWidget* parent)
    : QWidget(parent)
{
    QPalette p = palette();
    p.setBrush(
        backgroundRole(), Custom::getDataBaseColor(QStringLiteral("QSubPrevWidgetColor_Background_Default")));
    setPalette(p);
    setAutoFillBackground(true);
    // A failed step ends in an exception, so no caller holds a navigator without its surface or
    // layout; the QWidget base deletes a child already made.
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    setAttribute(Qt::WA_MouseTracking, true);
}

QSubPrevWidget::~QSubPrevWidget() = default;

bool QSubPrevWidget::InitWidget()
{
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    return true;
}

bool QSubPrevWidget::InitCtrl()
{
    m_pSubWidget = new (std::nothrow) QWidget(this);
    if (!m_pSubWidget)
        return false;
    // A window of its own for the render side, without making the view and
    // its parents native.
    m_pSubWidget->setAttribute(Qt::WA_DontCreateNativeAncestors, true);
    m_pSubWidget->setAttribute(Qt::WA_NativeWindow, true);
    // The surface has no extent until OnFrameSizeChanged gives it one.
    m_pSubWidget->setFixedSize(0, 0);
    const QColor border = Custom::getDataBaseColor(QStringLiteral("QSubPrevWidgetColor_Border")).color();
    setStyleSheet(QStringLiteral("border:0px solid %1;").arg(border.name()));
    return true;
}

bool QSubPrevWidget::InitLayout()
{
    m_pLayout = new (std::nothrow) QGridLayout();
    if (!m_pLayout)
        return false;
    m_pLayout->addWidget(m_pSubWidget, 0, 0);
    m_pLayout->setContentsMargins(2, 2, 2, 2);
    // The layout was made without a parent; from here the widget owns it.
    setLayout(m_pLayout);
    return true;
}

bool QSubPrevWidget::InitSignals()
{
    return true;
}

void QSubPrevWidget::Release()
{
}

QSubPrevWidget::TaskRef QSubPrevWidget::findTask() const
{
    TaskRef ref;
    // Both references stay null for a local file or no source, so callers test camera before using
    // it.
    if (m_lCameraID < 0)
        return ref;
    QTaskManager* registry = QTaskManager::Instance();
    if (!registry)
        return ref;
    ref.basic = registry->GetTaskRefByID(m_lCameraID, false, false);
    if (ref.basic)
        ref.camera = ref.basic->_CameraTaskRef();
    return ref;
}

QRenderWidget* QSubPrevWidget::parentView() const
{
    return qobject_cast<QRenderWidget*>(parentWidget());
}

// ---- the sub-port ----

void QSubPrevWidget::StartPreview(long lCameraID)
{
    // Stored before any early return, so the other methods follow the new identifier even when no
    // port is added.
    m_lCameraID = lCameraID;
    if (!m_pSubWidget)
        return;
    m_hSubWnd = reinterpret_cast<void*>(m_pSubWidget->winId());
    // Its window and the preview's are both windows of the view's top level:
    // the navigator's goes on top, or the picture under it hides it.
    m_pSubWidget->raise();
    bool added = false;
    if (m_lCameraID >= 0) {
        const TaskRef task = findTask();
        if (!task.camera)
            return;
        added = task.camera->AddSubPort(m_hSubWnd, true);
        int width = 0;
        int height = 0;
        task.camera->GetImageSize(width, height);
        task.camera->RotateSubDisplayPort();
    } else if (m_lCameraID < -1 && m_pLocalTask) {
        added = m_pLocalTask->AddSubPort(m_hSubWnd, true);
    } else {
        return;
    }
    // Without a port nothing draws into the surface: Qt paints it, so that
    // the navigator shows its background rather than whatever the screen
    // held there.
    if (!added)
        m_pSubWidget->setUpdatesEnabled(true);
}

void QSubPrevWidget::StopPreview()
{
    if (m_lCameraID >= 0) {
        const TaskRef task = findTask();
        // The identifier is kept, so OnFrameSizeChanged can start the same source again.
        if (task.camera)
            task.camera->DelSubPort();
    } else if (m_lCameraID < -1 && m_pLocalTask) {
        m_pLocalTask->DelSubPort();
    }
}

void QSubPrevWidget::OnFrameSizeChanged()
{
    if (!m_pSubWidget)
        return;
    // The 4 is the layout's margin of 2 on both sides: a 200 by 150 navigator gets a 196 by 146
    // surface, and a tiny one gets 0 rather than a negative size.
    m_pSubWidget->setFixedSize(std::max(0, width() - 4), std::max(0, height() - 4));
    // A closed navigator keeps no port: it is set up again only while shown.
    if (isVisible())
        StartPreview(m_lCameraID);
}

void QSubPrevWidget::SetDisplayUpdatesEnabled(bool b)
{
    if (m_pSubWidget)
        m_pSubWidget->setUpdatesEnabled(b);
}

// ---- the visible rectangle ----

tagZQRectF QSubPrevWidget::visibleRect(const QCameraTask* task) const
{
    if (m_lCameraID >= 0)
        return QPreviewWidget::screenOrientation(m_rcVideo, task);
    if (m_lCameraID < -1)
        return m_rcVideo; // a local file is never turned
    return tagZQRectF { 0.0f, 0.0f, 0.0f, 0.0f };
}

void QSubPrevWidget::mousePressEvent(QMouseEvent* event)
{
    m_bPressed = true;
    const QPoint at(int(std::lround(event->localPos().x())), int(std::lround(event->localPos().y())));
    QRenderWidget* view = parentView();
    if (!view)
        return;
    TaskRef task;
    if (m_lCameraID >= 0) {
        task = findTask();
        if (!task.camera)
            return;
    }
    // The range is fetched afresh at each press, since the main view may have zoomed or panned
    // since the last drag.
    view->GetDisplayRectVideo(m_rcVideo);
    const tagZQRectF s = visibleRect(task.camera.get());
    const float w = float(std::max(1, width()));
    const float h = float(std::max(1, height()));
    // Pointer and rectangle are compared as fractions of the navigator: x = 50 in a width of 200
    // is 0.25. For a local file the task passed above is null, which visibleRect does not read.
    m_bDragRect = inside(s, float(at.x()) / w, float(at.y()) / h);
    if (m_bDragRect)
        m_ptLast = at;
}

void QSubPrevWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_bPressed = false;
}

void QSubPrevWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking delivers moves with no button down, so both flags are needed.
    if (!m_bPressed || !m_bDragRect)
        return;
    QRenderWidget* view = parentView();
    if (!view)
        return;
    const QPoint at(int(std::lround(event->localPos().x())), int(std::lround(event->localPos().y())));
    const float dx = float(at.x() - m_ptLast.x()) / float(std::max(1, width()));
    const float dy = float(at.y() - m_ptLast.y()) / float(std::max(1, height()));
    // Each step is measured from the previous move. Travel past an edge is dropped by shiftRange,
    // so dragging back moves the range at once.
    m_ptLast = at;

    // The navigator shows the frame as the screen does; the ranges are the
    // frame's own.
    float dh = dx;
    float dv = dy;
    if (m_lCameraID >= 0) {
        const TaskRef task = findTask();
        if (!task.camera)
            return;
        // Turns the screen step into the frame's axes; it must match screenOrientation, or the
        // outline would not follow the pointer. Turned right by 90 degrees, 20 pixels to the right
        // in a width of 200 gives dx = 0.1 and so dv = -0.1, with dh = 0. The first branch keeps
        // the step as it is.
        if (task.camera->IsMeetZoomCondition()) {
        } else if (task.camera->IsRotate180Degree()) {
            dh = -dx;
            dv = -dy;
        } else if (task.camera->IsRotateRight90Degree()) {
            dh = dy;
            dv = -dx;
        } else {
            dh = -dy;
            dv = dx;
        }
    }
    shiftRange(m_rcVideo.fX1, m_rcVideo.fX2, dh);
    shiftRange(m_rcVideo.fY1, m_rcVideo.fY2, dv);
    view->UpdatePrevWidgetRectVideoShow(&m_rcVideo);
}

void QSubPrevWidget::wheelEvent(QWheelEvent* event)
{
    QRenderWidget* view = parentView();
    if (m_lCameraID < 0 || !view)
        return;
    const TaskRef task = findTask();
    if (!task.camera)
        return;
    view->GetDisplayRectVideo(m_rcVideo);
    const tagZQRectF s = visibleRect(task.camera.get());
    const QPointF pos = event->position();
    const float m = float(std::lround(pos.x())) / float(std::max(1, width()));
    const float o = float(std::lround(pos.y())) / float(std::max(1, height()));
    if (!inside(s, m, o))
        return;
    const QPoint angle = event->angleDelta();
    // The axis turned further counts; on a tie the vertical one does.
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
    // The spot is passed as a fraction of the visible rectangle: m = 0.3 in 0.2..0.6 gives 0.25.
    // The strict inside test above also keeps both divisors above zero.
    view->SetZoomActionBySubPrev(
        delta, QPointF((m - s.fX1) / (s.fX2 - s.fX1), (o - s.fY1) / (s.fY2 - s.fY1)));
}

void QSubPrevWidget::paintEvent(QPaintEvent* event)
{
    // Local files have no camera task here and skip the fill. QRect built from two points includes
    // both corners, hence the -1.
    const TaskRef task = findTask();
    if (task.camera && !task.camera->IsHaveFrameData()) {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)),
            Custom::getDataBaseColor(QStringLiteral("QSubPrevWidgetColor_Background")));
    }
    QWidget::paintEvent(event);
}

void QSubPrevWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}
