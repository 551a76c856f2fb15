// Border stretching and the window levels of the framed windows.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QTimerEvent>

#include "CustomMainWindowPrivate.h"
#include "skinkit/CustomMainWindow.h"
#include "skinkit/CustomTitleBar.h"

// Turns a global position into the edge that a press there would drag, leaves it in the shared
// helper for mousePressEvent to read, and brings the override cursor in line with it. The poll
// timer, updateCursorTimer and the press handler all come through here.
void CustomMainWindowPrivate::evaluateCursor(const QPoint& p)
{
    StretchHelper& helper = g_StretchHelper;
    // During a drag the edge must stay the one that was pressed, even when the pointer passes over
    // another border.
    if (helper.m_bPressed || !m_pFrame)
        return;
    if (!m_bCanStretch) {
        // A maximised window offers no border, and the edge last seen
        // before it was maximised must not arm a drag.
        helper.m_nEdge = 0;
        if (m_bOwnsOverrideCursor) {
            m_bOwnsOverrideCursor = false;
            QGuiApplication::restoreOverrideCursor();
        }
        return;
    }
    const QRect r(q_ptr->mapToGlobal(QPoint(0, 0)), m_pFrame->size());
    const int previous = helper.m_nEdge;
    helper.m_nEdge = 0;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (!r.contains(p))
        return;

    // QRect::bottom() is the last row inside, so a window at y 100 with height 300 has bottom()
    // 399: rows 390 to 399 are the bottom band and 100 to 110 the top band. In a window too low
    // for both, bottom wins over top, as right wins over left.
    const bool bottom = p.y() >= r.bottom() - 9;
    const bool top = !bottom && p.y() <= r.top() + 10;
    const bool right = p.x() >= r.right() - 9;
    const bool left = !right && p.x() <= r.left() + 10;
    const CustomMainWindow::StrechEdges allowed = m_strechEdges;
    int edge = 0;
    if (bottom) {
        if (allowed & CustomMainWindow::StrechBottom) {
            shape = Qt::SizeVerCursor;
            edge = CustomMainWindow::StrechBottom;
        }
        // A corner replaces the plain edge only if its own flag is allowed; otherwise the bottom
        // edge found above stays. The side edges are tested only outside the top and bottom bands.
        if (right && (allowed & CustomMainWindow::StrechRightBottom)) {
            shape = Qt::SizeFDiagCursor;
            edge = CustomMainWindow::StrechRightBottom;
        } else if (left && (allowed & CustomMainWindow::StrechLeftBottom)) {
            shape = Qt::SizeBDiagCursor;
            edge = CustomMainWindow::StrechLeftBottom;
        }
    } else if (top) {
        if (allowed & CustomMainWindow::StrechTop) {
            shape = Qt::SizeVerCursor;
            edge = CustomMainWindow::StrechTop;
        }
        if (right && (allowed & CustomMainWindow::StrechRightTop)) {
            shape = Qt::SizeBDiagCursor;
            edge = CustomMainWindow::StrechRightTop;
        } else if (left && (allowed & CustomMainWindow::StrechLeftTop)) {
            shape = Qt::SizeFDiagCursor;
            edge = CustomMainWindow::StrechLeftTop;
        }
    } else if (right && (allowed & CustomMainWindow::StrechRight)) {
        shape = Qt::SizeHorCursor;
        edge = CustomMainWindow::StrechRight;
    } else if (left && (allowed & CustomMainWindow::StrechLeft)) {
        shape = Qt::SizeHorCursor;
        edge = CustomMainWindow::StrechLeft;
    }
    // A registered widget that reaches into the border keeps its clicks: over its rectangle no
    // edge is reported, whatever was found above.
    for (QWidget* widget : qAsConst(m_lstStrechIgnoreWidgets)) {
        if (widget && widget->rect().contains(widget->mapFromGlobal(p))) {
            shape = Qt::ArrowCursor;
            edge = 0;
        }
    }
    helper.m_nEdge = edge;
    if (edge == previous)
        return;
    // Only the cursor this window pushed is ever changed or taken back; a
    // cursor of someone else (a wait cursor, say) stays underneath.
    if (m_bOwnsOverrideCursor) {
        if (edge == 0) {
            m_bOwnsOverrideCursor = false;
            QGuiApplication::restoreOverrideCursor();
        } else {
            // This replaces the top of Qt's cursor stack instead of pushing, so moving from a side
            // to a corner still needs only one restore later.
            QGuiApplication::changeOverrideCursor(QCursor(shape));
        }
    } else if (edge != 0) {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        m_bOwnsOverrideCursor = true;
    }
}

// Lowers this window once it overlaps a visible window of the top set. It rests in full screen,
// while the application is hidden or inactive, and while a modal window is active, so the stacking
// order is left alone then.
void CustomMainWindowPrivate::levelTick()
{
    if (g_bIsFullScreen)
        return;
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationInactive)
        return;
    QWidget* active = QApplication::activeWindow();
    if (active && active->windowModality() != Qt::NonModal)
        return;
    // Both rectangles are taken in global coordinates, as the windows share no common parent
    // system to compare in.
    const QRect own(q_ptr->mapToGlobal(QPoint(0, 0)), q_ptr->size());
    for (CustomMainWindow* window : qAsConst(g_TopLeverWindow)) {
        if (window == q_ptr || !window->isVisible())
            continue;
        if (QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).intersects(own)) {
            q_ptr->lower();
            return;
        }
    }
}

void CustomMainWindow::cSetStrechEdges(QFlags<CustomMainWindow::StrechEdge> edges)
{
    d->m_strechEdges = edges;
    // The edges decide whether the poll runs. Clearing them under the pointer stops it, and one
    // last evaluation then takes back a stretch cursor.
    d->updateCursorTimer();
}

// Takes effect in mouseMoveEvent only if width and height are both at least 0; otherwise the
// widget's minimumSize() is the limit.
void CustomMainWindow::cSetMinStrechSize(const QSize& size)
{
    d->m_minStrechSize = size;
}

void CustomMainWindow::cAddStrechIgnoreWidget(QWidget* widget)
{
    if (widget)
        d->m_lstStrechIgnoreWidgets.append(widget);
}

// Windows in the top set are the ones levelTick compares against; those in the bottom set get the
// level timer and are hidden when full screen begins.
void CustomMainWindow::cSetWindowLever(CustomMainWindow::WindowLever lever)
{
    if (lever == TopLever)
        CustomMainWindowPrivate::g_TopLeverWindow.insert(this);
    else if (lever == BottomLever)
        CustomMainWindowPrivate::g_BottomLeverWindow.insert(this);
}

void CustomMainWindow::cSetIsFullScreen(bool fullScreen, QWidget* window)
{
    CustomMainWindowPrivate::g_bIsFullScreen = fullScreen;
    CustomMainWindowPrivate::g_pFullScreenWin = window;
    // The cast gives null for a null pointer or a plain widget, so the full screen window need not
    // be a CustomMainWindow.
    if (auto* framed = qobject_cast<CustomMainWindow*>(window))
        framed->d->updateFrameMargins();
    if (!fullScreen)
        return;
    // Hiding a window can run code that destroys others and so changes the set. The loop therefore
    // walks a copy and looks each pointer up in the live set before using it.
    const QSet<CustomMainWindow*> all = CustomMainWindowPrivate::g_AllWindow;
    for (CustomMainWindow* w : all) {
        if (w != window && CustomMainWindowPrivate::g_BottomLeverWindow.contains(w)
            && CustomMainWindowPrivate::g_AllWindow.contains(w))
            w->setVisible(false);
    }
}

bool CustomMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (d->m_pFrame && d->m_pTitleBar && cAttributeValue(QStringLiteral("IsUseTitleBorder")).toInt() >= 1
            && d->m_pFrame->height() >= 1) {
            // The strip spans the frame's full width at the title bar's height: a bar at y 10, 30
            // high, in a frame 800 wide gives (0, 10, 800, 30). It is set again on each resize
            // because the width changes.
            const QRect strip(0, d->m_pTitleBar->y(), d->m_pFrame->width(), d->m_pTitleBar->height());
            d->m_pFrame->cSetColorRect(0, strip, d->m_pTitleBar->cBackgroundColor(Custom::Normal, strip));
        }
        // Returning true ends the delivery, so the watched object does not get its own resize
        // event.
        return true;
    }
    // Starting a running QBasicTimer restarts it, so repeated tooltip events leave a single level
    // timer.
    if (event->type() == QEvent::ToolTip && CustomMainWindowPrivate::g_BottomLeverWindow.contains(this))
        d->m_levelTimer.start(200, this);
    return QDialog::eventFilter(watched, event);
}

void CustomMainWindow::timerEvent(QTimerEvent* event)
{
    QObject::timerEvent(event);
    if (event->timerId() == d->m_cursorTimer.timerId())
        d->evaluateCursor(QCursor::pos());
    else if (event->timerId() == d->m_levelTimer.timerId())
        d->levelTick();
}

void CustomMainWindowPrivate::updateCursorTimer()
{
    // A window that cannot be stretched (a maximised one) offers no border,
    // so the poll rests there instead of waking the program ten times a
    // second while the pointer lies over it; the one evaluation on the way
    // takes back a stretch cursor shown before.
    const bool poll = m_bPointerIn && m_strechEdges && m_bCanStretch;
    // Acts only on a change of state, so repeated calls do not restart the running timer and delay
    // its next tick.
    if (poll == m_cursorTimer.isActive())
        return;
    if (poll) {
        m_cursorTimer.start(100, q_ptr);
    } else {
        m_cursorTimer.stop();
        // With the pointer already gone there is nothing to evaluate; leaveEvent gives the cursor
        // back itself.
        if (m_bPointerIn)
            evaluateCursor(QCursor::pos());
    }
}

void CustomMainWindow::enterEvent(QEvent* event)
{
    d->m_bPointerIn = true;
    d->updateCursorTimer();
    QWidget::enterEvent(event);
}

void CustomMainWindow::leaveEvent(QEvent* event)
{
    d->m_bPointerIn = false;
    d->m_cursorTimer.stop();
    if (d->m_bOwnsOverrideCursor) {
        d->m_bOwnsOverrideCursor = false;
        // Without this, coming back onto the same border would find the edge unchanged in
        // evaluateCursor, which would then return before setting the cursor.
        CustomMainWindowPrivate::g_StretchHelper.m_nEdge = 0;
        QGuiApplication::restoreOverrideCursor();
    }
    QWidget::leaveEvent(event);
}

void CustomMainWindow::mousePressEvent(QMouseEvent* event)
{
    if ((windowFlags() & Qt::WindowFlags(0x9)) == Qt::WindowFlags(0x9)) {
        const QPoint local = event->localPos().toPoint();
        // A press outside the window hides it and starts no stretch. A local position of (0, 0)
        // that does not match the screen position counts as outside too.
        if (!QRect(0, 0, width(), height()).contains(local)
            || (local == QPoint(0, 0) && event->screenPos().toPoint() != QPoint(0, 0))) {
            hide();
            QWidget::mousePressEvent(event);
            return;
        }
    }
    StretchHelper& helper = CustomMainWindowPrivate::g_StretchHelper;
    const QPoint global = event->screenPos().toPoint();
    // The last poll may be up to 100 ms old, so the edge is worked out afresh at the pressed
    // point.
    d->evaluateCursor(global);
    if (helper.m_nEdge != 0 && !helper.m_bPressed) {
        helper.m_bPressed = true;
        helper.m_pressPos = global;
        // Each move is computed from this geometry and the press position, not from the previous
        // move, so clamped steps do not add up.
        helper.m_pressGeometry = geometry();
        helper.m_pWindow = this;
        if (d->m_pTitleBar) {
            // Moving is switched off so that the title bar does not shift the window during the
            // stretch; the earlier setting is kept for mouseReleaseEvent.
            helper.m_bTitleMoveEnabled = d->m_pTitleBar->cEnableMove();
            d->m_pTitleBar->cSetEnableMove(false);
        }
    } else if (helper.m_nEdge == 0) {
        helper.m_bPressed = false;
    }
    QWidget::mousePressEvent(event);
}

void CustomMainWindow::mouseMoveEvent(QMouseEvent* event)
{
    StretchHelper& helper = CustomMainWindowPrivate::g_StretchHelper;
    if (helper.m_bPressed && helper.m_pWindow == this) {
        QPoint p = event->screenPos().toPoint();
        QScreen* s = screen();
        if (s) {
            const QRect avail = s->availableGeometry();
            // The pointer is held within the screen's available area, so a dragged edge does not
            // follow it under a task bar.
            p.setX(qBound(avail.left(), p.x(), avail.right()));
            p.setY(qBound(avail.top(), p.y(), avail.bottom()));
        }
        const int dx = p.x() - helper.m_pressPos.x();
        const int dy = p.y() - helper.m_pressPos.y();
        const QSize minimum = (d->m_minStrechSize.width() >= 0 && d->m_minStrechSize.height() >= 0)
            ? d->m_minStrechSize
            : minimumSize();
        QRect g = helper.m_pressGeometry;
        const int edge = helper.m_nEdge;
        const bool left = edge == StrechLeft || edge == StrechLeftTop || edge == StrechLeftBottom;
        const bool right = edge == StrechRight || edge == StrechRightTop || edge == StrechRightBottom;
        const bool top = edge == StrechTop || edge == StrechLeftTop || edge == StrechRightTop;
        const bool bottom = edge == StrechBottom || edge == StrechLeftBottom || edge == StrechRightBottom;
        // The right side stays put. With left 100, right 499 and minimum width 200, a dx of 50
        // gives left 150, while a dx of 350 stops at 299.
        if (left)
            g.setLeft(qMin(g.left() + dx, g.right() - minimum.width()));
        // Here the left side stays put: width 400 with a dx of -250 would be 150, and a minimum of
        // 200 holds it at 200.
        if (right)
            g.setWidth(qMax(g.width() + dx, minimum.width()));
        if (top)
            g.setTop(qMin(g.top() + dy, g.bottom() - minimum.height()));
        if (bottom)
            g.setHeight(qMax(g.height() + dy, minimum.height()));
        if (g != helper.m_pressGeometry) {
            setGeometry(g);
            // The widget's own size limits can keep setGeometry from reaching the wanted size.
            // setFixedSize moves both limits to that size, and the geometry is then applied again.
            if (size() != g.size()) {
                setFixedSize(g.size());
                setGeometry(g);
            }
        }
    }
    QWidget::mouseMoveEvent(event);
}

void CustomMainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    StretchHelper& helper = CustomMainWindowPrivate::g_StretchHelper;
    // Only a drag has saved a setting. On an ordinary release the helper holds its default true,
    // which would enable moving on a title bar that had it disabled.
    if (d->m_pTitleBar && helper.m_bPressed)
        d->m_pTitleBar->cSetEnableMove(helper.m_bTitleMoveEnabled);
    helper.m_bTitleMoveEnabled = true;
    // From here evaluateCursor works again; edge and cursor stay as they are until its next call.
    helper.m_bPressed = false;
    QWidget::mouseReleaseEvent(event);
}
