// The multi-view grid: what the user does with mouse and keys, the context
// menu, local files and the closing of views.
#include "VeskMultiRenderWidget.h"

#include "COMMONINTERFACE.h"
#include "IVeskRenderView.h"
#include "QLocalCfg.h"
#include "VeskListenTools.h"
#include "VeskShellCalls.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomMenu.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QtDebug>

// Null stands for no selection, an empty cell and a view deleted meanwhile alike; callers cannot
// tell these apart and need not. The cell itself may still be valid when the result is null.
QWidget* VeskMultiRenderWidget::selectedView() const
{
    if (!m_selectedCell.isValid())
        return nullptr;
    return m_mapRenderWidget.value(m_selectedCell).data();
}

// ---- mouse and keys ----------------------------------------------------------

void VeskMultiRenderWidget::mousePressEvent(QMouseEvent* event)
{
    // Comes first because SetOpenLocalFileBtnEnable works from the selected cell; in the other
    // order the entry would follow the cell pressed before.
    m_selectedCell = indexOf(event->globalPos());
    // A right press only chooses the cell; the context menu follows.
    if (event->button() == Qt::RightButton)
        return;
    SetOpenLocalFileBtnEnable(true);
    QWidget::mousePressEvent(event);
}

void VeskMultiRenderWidget::keyPressEvent(QKeyEvent* event)
{
    const COMMONINTERFACE::RenderFullScreenMode code = COMMONINTERFACE::renderFullScreenMode();
    QWidget::keyPressEvent(event);
    // QWidget's handler marks the key as ignored, so it is accepted again here. The default branch
    // takes that back, and keys the grid has no use for travel on to the parent.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Escape:
        if (COMMONINTERFACE::isFullScreenMode(code))
            InOrOutFullScreen();
        else
            // Direction 0 names no neighbour: the current cell is announced again.
            moveCurrent(CustomMultiSquare::Direction(0));
        break;
    case Qt::Key_Left:
        // In code 5 a single view covers the grid, so left and right step through the camera views
        // that have frames. Up and Down move the current cell in every code.
        if (code == COMMONINTERFACE::RenderMode_5)
            nextFullScreen(true);
        else
            moveCurrent(CustomMultiSquare::Left);
        break;
    case Qt::Key_Right:
        if (code == COMMONINTERFACE::RenderMode_5)
            nextFullScreen(false);
        else
            moveCurrent(CustomMultiSquare::Right);
        break;
    case Qt::Key_Up:
        moveCurrent(CustomMultiSquare::Up);
        break;
    case Qt::Key_Down:
        moveCurrent(CustomMultiSquare::Down);
        break;
    default:
        event->ignore();
        break;
    }
}

void VeskMultiRenderWidget::moveCurrent(CustomMultiSquare::Direction direction)
{
    const CeilIndex target = moveIndex(direction);
    // 3 is sent when the target cell shows no view. It lies outside the range 11 to 14 that
    // onCurrentCameraChanged takes for a camera, so that method then looks for the placeholder
    // instead.
    int itemType = 3;
    if (QWidget* view = target.isValid() ? m_mapRenderWidget.value(target).data() : nullptr) {
        const long id = viewIdOr(view, -1);
        itemType = COMMONINTERFACE::deviceTreeItemType(id);
        // Stored before the message goes out, because onCurrentCameraChanged reads the current
        // camera from there and gets just the item type from the message.
        COMMONINTERFACE::setCurrentCameraID(id);
    }
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_CURRENT_CAMERA, &itemType);
    // Has to follow the message: the grid hears it too and, for an empty target, may clear the
    // current cell because the placeholder is in none. This call then puts the mark on the target.
    CustomMultiSquare::setCurrentIndex(target);
}

bool VeskMultiRenderWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the central window: the cells follow its size, and keys
    // the central window gets move through the grid as if typed here.
    if (watched != this) {
        if (event->type() == QEvent::Resize)
            resizeEvent(static_cast<QResizeEvent*>(event));
        else if (event->type() == QEvent::KeyPress)
            keyPressEvent(static_cast<QKeyEvent*>(event));
    }
    // The grid's own answer is dropped and false returned, so the watched window still handles
    // each event itself, including the resizes and keys passed on above.
    CustomMultiSquare::eventFilter(watched, event);
    return false;
}

// ---- context menu -----------------------------------------------------------

bool VeskMultiRenderWidget::ensureMenu()
{
    // The blocks run in the order of the menu's entries. Menu and actions are children of this
    // widget and go with it. Texts are set by contextMenuEvent at each opening, so they follow a
    // change of language.
    if (!m_pMenu)
        m_pMenu = new CustomMenu(this);
    if (!m_pClearAction) {
        m_pClearAction = new QAction(this);
        m_pClearAction->setVisible(false);
        m_pMenu->addAction(m_pClearAction);
        if (!connect(
                m_pClearAction, &QAction::triggered, this, &VeskMultiRenderWidget::CloseCurrentLocalPreview))
            return false;
    }
    if (!m_pOpenAction) {
        m_pOpenAction = new QAction(this);
        m_pMenu->addAction(m_pOpenAction);
        if (!connect(m_pOpenAction, &QAction::triggered, this, &VeskMultiRenderWidget::OnFileOpenLocal))
            return false;
    }
    if (!m_pFullScreenAction) {
        m_pFullScreenAction = new QAction(this);
        m_pMenu->addAction(m_pFullScreenAction);
        if (!connect(
                m_pFullScreenAction, &QAction::triggered, this, &VeskMultiRenderWidget::InOrOutFullScreen))
            return false;
    }
    return true;
}

void VeskMultiRenderWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Taken again here because a context menu can also be asked for from the keyboard, with no
    // mouse press before it.
    m_selectedCell = indexOf(event->globalPos());
    CustomMultiSquare::setCurrentIndex(m_selectedCell);
    if (!ensureMenu()) {
        qCritical("The multi-view's context menu could not be built");
        return;
    }
    m_pClearAction->setText(tr("Clear Image"));
    // The action outlives the menu's opening, so its state from the last cell is taken back before
    // this one is looked at.
    m_pClearAction->setVisible(false);
    if (QWidget* view = selectedView()) {
        IVeskRenderView* o = ops(view);
        // A view with frames offers its own menu.
        if (o && o->IsRenderHaveFrameData())
            return;
        // Views -2, -3 and below hold local files and can be cleared. The placeholder, and a
        // widget the registry does not know, count as -1 and leave the entry hidden.
        if (viewIdOr(view, -1) <= -2)
            m_pClearAction->setVisible(true);
    }
    m_pOpenAction->setText(tr("Open Image"));
    SetOpenLocalFileBtnEnable(true);

    const QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    if (IsFullScreen()) {
        m_pFullScreenAction->setText(tr("Exit Full Screen") + QStringLiteral("\tEsc"));
    } else {
        bool invalid = false;
        // The part after the tab is drawn in the menu's shortcut column. It is mere text and binds
        // no key.
        m_pFullScreenAction->setText(tr("Full Screen") + QLatin1Char('\t')
            + cfg->GenerateShortCutString(SHORTCUT_KEY_FULLSCREEN, &invalid));
    }
    m_pMenu->exec(event->globalPos());
}

// The argument is not used; the state is worked out anew from the selected cell at each call.
// Camera 0 switches the entry off, while an empty cell, the placeholder (-1) and a file view (-2)
// leave it on. Without a main window nothing changes.
void VeskMultiRenderWidget::SetOpenLocalFileBtnEnable(bool)
{
    if (!VeskShellCalls::programMainWindow())
        return;
    const QWidget* view = selectedView();
    const bool enable = !(view && viewIdOr(view, -1) >= 0);
    if (m_pOpenAction)
        m_pOpenAction->setEnabled(enable);
    VeskShellCalls::setFileOpenLocalActionEnable(enable);
}

// ---- local files ------------------------------------------------------------

void VeskMultiRenderWidget::OnFileOpenLocal()
{
    const QString filter
        = QStringLiteral("%1(*.raw *.jpg *.bmp *.png *.tif);;RAW %2(*.raw);;JPEG %2(*.jpg);; BMP "
                         "%2(*.bmp);;PNG %2(*.png);; TIFF %2(*.tif)")
              .arg(tr("Local File"), tr("Files"));
    const QString path = VeskInterface::getOpenFileName(this, tr("Select Local File"), QString(), filter);
    if (path.isEmpty()) {
        qCritical("No file selected.\n");
        return;
    }

    // Looked up after the dialog has closed, since events run while it is open and the cell's
    // content may change. A file view already in the cell passes both tests below and is used
    // again, with its identifier and the file count unchanged.
    QWidget* view = selectedView();
    long id = viewIdOr(view, -1);
    if (view && id >= 0) {
        // The menu entry is disabled over a camera, but the File menu's entry
        // may still be on: a camera view never plays a file.
        qWarning("Open Image: the selected cell shows a camera, no file is opened into it");
        SetOpenLocalFileBtnEnable(true);
        return;
    }
    if (!view || id == -1) {
        // The one window has but one cell to open into.
        if (!ceilIndexs().contains(m_selectedCell) && isOneWindow() && !ceilIndexs().isEmpty())
            m_selectedCell = ceilIndexs().first();
        if (!ceilIndexs().contains(m_selectedCell)) {
            qWarning("Open Image: no cell is selected");
            return;
        }
        // Starting from -1, the first file gets -2 and the next -3. The number goes on downwards
        // apart from the count of open files, so closing a file does not by itself free its
        // number.
        id = m_lLastLocalId - 1;
        m_lLastLocalId = id;
        view = COMMONINTERFACE::renderWidgetInstance(id);
        if (!view)
            return;
        addRenderWidget(m_selectedCell, view);
        ++m_nLocalFileNum;
    }

    m_pCurrentView = view;
    COMMONINTERFACE::setCurrentCameraID(id);
    if (!VeskShellCalls::updateMenuActions())
        return;
    // The last step, so that the view is bound to its cell and is the current one by the time it
    // starts on the file.
    if (IVeskRenderView* o = ops(view))
        o->OnLocalFileOpen(QDir::toNativeSeparators(path));
}

// The order matters: the task is announced while its view still exists, then the view leaves its
// cell and stops rendering. The registry's removal deletes the view, so neither it nor its
// operations may be used after that.
void VeskMultiRenderWidget::retireLocalView(QWidget* view, long cameraId)
{
    IVeskRenderView* o = ops(view);
    // The central window reads the task's identifier: no message without one.
    if (QLocalTask* task = o ? o->_LocalTask() : nullptr)
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_LOCAL_VIEW_CLOSED, task);
    removeRenderWidget(cameraId);
    if (o)
        o->OnStopRender();
    COMMONINTERFACE::removeRenderWidget(cameraId);
}

void VeskMultiRenderWidget::CloseCurrentLocalPreview()
{
    QWidget* view = selectedView();
    long id = -1;
    // Cameras and the placeholder stay, which lets cameraDrop call this for whatever the target
    // cell shows.
    if (!viewId(view, &id) || id >= -1)
        return;
    retireLocalView(view, id);
    VeskShellCalls::updateMenuActions();
}

void VeskMultiRenderWidget::on_CloseRenderWidget()
{
    // sender() is null unless a signal started this slot, so the method cannot serve as a plain
    // call to close a view.
    auto* view = qobject_cast<QWidget*>(sender());
    long id = -1;
    if (!viewId(view, &id))
        return;
    // Every kind of view leaves its cell at once. For a camera or the placeholder nothing more is
    // done to the view here, and it stays with the registry.
    removeRenderWidget(id);
    if (id < -1) {
        // The signal comes from inside the view, its title bar's button or
        // its file task still at work: the view goes once they are done.
        const QPointer<QWidget> closing(view);
        // A delay of 0 runs the lambda once control is back in the event loop. With this widget as
        // the context, the call is dropped if the grid is destroyed first.
        QTimer::singleShot(0, this, [this, closing, id]() {
            // Both tests are needed: the pointer turns null if the view was deleted in between,
            // and the lookup makes sure the identifier still stands for this very view.
            if (closing && COMMONINTERFACE::findRenderWidget(id) == closing)
                retireLocalView(closing, id);
            VeskShellCalls::updateMenuActions();
        });
        return;
    }
    VeskShellCalls::updateMenuActions();
}
