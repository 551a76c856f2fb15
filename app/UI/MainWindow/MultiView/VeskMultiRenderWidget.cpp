// The multi-view grid: construction, divisions, binding and unbinding.
#include "VeskMultiRenderWidget.h"

#include "COMMONINTERFACE.h"
#include "IVeskCameraViews.h"
#include "IVeskRenderView.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QTaskManager.h"
#include "VeskListenTools.h"
#include "VeskShellCalls.h"

#include <basekit/VeskFunction.h>
#include <grabwire/GrabwireTypes.h>
#include <skinkit/Custom.h>

#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QtDebug>

namespace {

// The big picture serves the 2 x 2 division, the other one 3 x 3 and custom divisions; a single
// window gets no picture.
const char* const kBigNoCamera = ":/Vesk/multi-frame/no-camera-Big.png";
const char* const kNoCamera = ":/Vesk/multi-frame/no-camera.png";

// The constructor creates this folder and the destructor empties and removes it, so both must use
// the same path.
QString tempImageFolder()
{
    return VeskInterface::userDataPath() + QStringLiteral("/TempImage");
}

} // namespace

VeskMultiRenderWidget::VeskMultiRenderWidget(QWidget* parent)
    : CustomMultiSquare(parent)
{
    setObjectName(QStringLiteral("VeskMultiRenderWidget"));
    m_strBackgroundText = tr("NO CAMERA");
    m_pToolBarTimer = new QTimer(this);
    setMouseTracking(true);
    // Set only when the parent is the central window; addRenderWidget refreshes the toolbar
    // buttons only in that case.
    if (VeskShellCalls::isCentralWindow(parent))
        m_pCentralWindow = parent;

    if (!connect(m_pToolBarTimer, &QTimer::timeout, this, &VeskMultiRenderWidget::on_ToolBarTimer)) {
        qCritical("The multi-view's pointer poll could not be connected");
        return;
    }
    if (QWidget* main = VeskShellCalls::programMainWindow()) {
        if (!VeskShellCalls::connectOpenLocal(main, this, SLOT(OnFileOpenLocal()))) {
            qCritical("The multi-view could not be connected to the main window's Open Image");
            return;
        }
    }

    COMMONINTERFACE::setMultiRenderWidget(this);
    COMMONINTERFACE::setMultiView(this);
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel2);
    // Set only after all registrations are done. A constructor that returned early above never
    // gets here, and the destructor then skips the unregistering.
    m_bRegistered = true;

    QDir().mkpath(tempImageFolder());

    const QBrush background
        = Custom::getDataBaseColor(QStringLiteral("VeskMultiRenderWidgetColor_Background"));
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, background);
    setPalette(pal);
    setAutoFillBackground(true);
}

VeskMultiRenderWidget::~VeskMultiRenderWidget()
{
    m_pToolBarTimer->stop();
    if (m_bRegistered) {
        VeskListenTools::instance()->removeListener(this);
        // Another multi-view may have registered itself since, so an entry is cleared only while
        // it still points to this one.
        if (COMMONINTERFACE::multiView() == this)
            COMMONINTERFACE::setMultiView(nullptr);
        if (COMMONINTERFACE::multiRenderWidget() == this)
            COMMONINTERFACE::setMultiRenderWidget(nullptr);
    }
    QDir folder(tempImageFolder());
    if (folder.exists()) {
        // Hidden and system files are listed too, because rmdir removes only an empty folder. The
        // listing does not descend, so a subfolder keeps the whole folder in place.
        const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& file : files)
            QFile::remove(file.absoluteFilePath());
        QDir().rmdir(folder.absolutePath());
    }
    // Must happen here, before the QWidget base destructor deletes the children, or the views
    // still inside the cells would be deleted with them.
    releaseViews();
}

void VeskMultiRenderWidget::releaseViews()
{
    m_mapRenderWidget.clear();
    m_pCurrentView = nullptr;
    // The cell frames are the views' Qt parents while they are shown here,
    // and frames left by an earlier division keep theirs: handing every
    // registry view below this widget to no parent keeps it alive with the
    // registry, which deletes it.
    const QMap<long, QPointer<QWidget>> views = COMMONINTERFACE::allRenderWidgets();
    for (const QPointer<QWidget>& view : views) {
        // The check finds views at any depth inside the cell frames. It stops at window borders,
        // so a view that is a window of its own is left alone.
        if (view && isAncestorOf(view)) {
            view->hide();
            view->setParent(nullptr);
        }
    }
}

// Searches the registry by value, since a view is not asked for its own identifier. The result is
// separate from the id because -1 is itself a registered identifier, that of the placeholder; id
// is written only on success.
bool VeskMultiRenderWidget::viewId(const QWidget* view, long* id)
{
    if (!view)
        return false;
    const QMap<long, QPointer<QWidget>>& views = COMMONINTERFACE::allRenderWidgets();
    for (auto it = views.constBegin(); it != views.constEnd(); ++it) {
        if (it.value().data() == view) {
            *id = it.key();
            return true;
        }
    }
    return false;
}

// With a fallback of -1 an unregistered view and the placeholder look the same, which suits the
// callers that skip both. Use viewId where the difference matters.
long VeskMultiRenderWidget::viewIdOr(const QWidget* view, long fallback)
{
    long id = fallback;
    return viewId(view, &id) ? id : fallback;
}

// Gives null for a view outside the registry and while no camera views are registered, so callers
// test the result before each use. The identifier comes from the registry, so a view must still be
// registered when its steps are called.
IVeskRenderView* VeskMultiRenderWidget::ops(const QWidget* view)
{
    long id = -1;
    if (!viewId(view, &id))
        return nullptr;
    IVeskCameraViews* views = COMMONINTERFACE::cameraViews();
    if (!views) {
        static bool s_logged = false;
        // The flag is static, so the warning appears once per program run and not for every view
        // and call.
        if (!s_logged) {
            s_logged = true;
            qWarning("The multi-view skips the views' own steps: no camera views are registered");
        }
        return nullptr;
    }
    return views->view(id);
}

CustomMultiSquare::CeilIndex VeskMultiRenderWidget::cellOf(const QWidget* view) const
{
    // Without this test a null view would match an entry whose view has been deleted, because such
    // a QPointer is null as well.
    if (!view)
        return CeilIndex();
    for (auto it = m_mapRenderWidget.constBegin(); it != m_mapRenderWidget.constEnd(); ++it) {
        if (it.value().data() == view)
            return it.key();
    }
    return CeilIndex();
}

// ---- divisions --------------------------------------------------------------

void VeskMultiRenderWidget::setRenderWidLayout(_RENDER_WIDGET_LAYOUT_ layout, const QString& name)
{
    // The image and the cell text are settled first, and every refusal returns before
    // beginResetFrame, so a division that cannot be applied leaves the grid and the stored layout
    // untouched.
    QString image;
    QString cells;
    switch (layout) {
    case RENDER_WIDGET_LAYOUT_1X1:
        break;
    case RENDER_WIDGET_LAYOUT_2X2:
        image = QString::fromLatin1(kBigNoCamera);
        break;
    case RENDER_WIDGET_LAYOUT_3X3:
        image = QString::fromLatin1(kNoCamera);
        break;
    case RENDER_WIDGET_LAYOUT_CUSTOM: {
        image = QString::fromLatin1(kNoCamera);
        const QLocalCfg* cfg = QLocalCfg::Instance();
        cells = cfg ? cfg->GetCustomInfo(name) : QString();
        int rows = 0;
        int columns = 0;
        // A text the grid cannot read would leave it without cells.
        if (cells.isEmpty() || CustomMultiSquare::toCeilIndexs(cells, &rows, &columns).isEmpty()) {
            qWarning() << "Custom division not applied, no cells stored under" << name;
            return;
        }
        break;
    }
    default:
        // Only a damaged setting names another kind; the grid stays as it is.
        qWarning() << "Unknown window division" << int(layout) << "not applied";
        return;
    }

    beginResetFrame();
    if (layout == RENDER_WIDGET_LAYOUT_1X1)
        setRowAndColumn(1, 1);
    else if (layout == RENDER_WIDGET_LAYOUT_2X2)
        setRowAndColumn(2, 2);
    else if (layout == RENDER_WIDGET_LAYOUT_3X3)
        setRowAndColumn(3, 3);
    else
        setCeilsInfo(cells);
    endResetFrame(true);
    m_eLayout = layout;
    m_strCeilInfo = cells;
    m_strBackgroundImage = image;
    setBackgroundInfo(m_strBackgroundImage, m_strBackgroundText);

    // Comes after the reset, because it hands out the cells of the new division.
    doAfterChangeRenderLayout();

    setAllCellWidgetVisible(true);
    // Any enlarged state ends with a change of division: one window starts in RenderMode_Normal,
    // every other division in RenderMode_2.
    COMMONINTERFACE::setRenderFullScreenMode(
        isOneWindow() ? COMMONINTERFACE::RenderMode_Normal : COMMONINTERFACE::RenderMode_2);
    notifyFullScreenModeChanged(-1);
}

void VeskMultiRenderWidget::doAfterChangeRenderLayout()
{
    // Deals the bound views out again over the new cells, in the order in which the map yields
    // them. Going from 3 x 3 with six views to 2 x 2, n is 4: the first four views get cells 0 to
    // 3 and the last two are removed. Deleted views and the placeholder are passed over and use up
    // no cell.
    const QList<CeilIndex> cells = ceilIndexs();
    const int n = cells.size();

    // Views that will find no cell give up their cross lines first.
    int counted = 0;
    // Skips the same entries as the loop that binds below, so both agree on which views are left
    // over; with n = 4 the fifth counted view is the first to lose its cross lines.
    for (auto it = m_mapRenderWidget.constBegin(); it != m_mapRenderWidget.constEnd(); ++it) {
        QWidget* view = it.value();
        if (!view || viewIdOr(view, -1) == -1)
            continue;
        if (++counted > n) {
            if (IVeskRenderView* o = ops(view))
                o->SetCrossHelpWidgetVisible(false);
        }
    }

    // The map is copied and emptied first because addRenderWidget changes it while the views are
    // dealt out. The copies are QPointers, so a view deleted on the way reads as null and is
    // skipped.
    QList<QPointer<QWidget>> taken;
    for (auto it = m_mapRenderWidget.constBegin(); it != m_mapRenderWidget.constEnd(); ++it)
        taken.append(it.value());
    m_mapRenderWidget.clear();

    int k = 0;
    for (const QPointer<QWidget>& entry : qAsConst(taken)) {
        QWidget* view = entry.data();
        if (!view)
            continue;
        const long id = viewIdOr(view, -1);
        if (id == -1)
            continue;
        if (k < n) {
            addRenderWidget(cells.at(k), view);
            ++k;
            if (IVeskRenderView* o = ops(view))
                o->OnCloseSubView();
            continue;
        }
        ++k;
        // The map was emptied above, so for a camera's view this only clears m_pCurrentView, while
        // a local file's view still goes through the full removal.
        removeRenderWidget(id);
        // Identifiers of -2 and below belong to local files, whose views do not outlive their cell
        // here. Rendering is stopped first, because ops finds the view through the registry entry
        // that the last call removes.
        if (id <= -2) {
            if (IVeskRenderView* o = ops(view))
                o->OnStopRender();
            COMMONINTERFACE::removeRenderWidget(id);
        }
    }

    // The view in the top left cell becomes the current one. Without a view there the current
    // camera is -1, and unless the placeholder is bound the grid gets an invalid index and no
    // current view.
    const QWidget* first = renderWidget(0, 0);
    const long current = first ? viewIdOr(first, -1) : -1;
    COMMONINTERFACE::setCurrentCameraID(current);
    QWidget* view = COMMONINTERFACE::renderWidgetInstance(current);
    const CeilIndex cell = cellOf(view);
    CustomMultiSquare::setCurrentIndex(cell);
    m_selectedCell = cell;
    m_pCurrentView = cell.isValid() ? view : nullptr;
    SetOpenLocalFileBtnEnable(true);

    if (!isOneWindow())
        VeskShellCalls::setFileOpenLocalActionEnable(false);
}

// ---- binding ----------------------------------------------------------------

bool VeskMultiRenderWidget::mayBindCamera(long cameraId)
{
    // The camera is reached through its task, and a missing manager, task or camera each refuses
    // the binding. Only real cameras, with identifiers from 0 up, are asked about here.
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return false;
    QCameraBasicTask* task = manager->GetTaskByID(cameraId, false, false);
    if (!task)
        return false;
    QCameraTask* camera = task->_CameraTak();
    if (!camera)
        return false;
    if (task->_GetDevType() != LUMO_INTERFACE_CAMERALINK)
        return true;
    // Camera Link images come through a frame grabber, never here. Binding a
    // view touches nothing in the camera; the user is told why the camera
    // stays without a cell, once per camera.
    warnCameraLinkOnce(cameraId);
    return false;
}

void VeskMultiRenderWidget::warnCameraLinkOnce(long cameraId)
{
    if (m_setCameraLinkWarned.contains(cameraId))
        return;
    // Noted before the message is shown, so a further attempt to bind the same camera while it is
    // up does not raise a second one.
    m_setCameraLinkWarned.insert(cameraId);
    QFunction::ShowMessage(this,
        tr("For CameraLink devices, acquisition and live view are not supported. And you cannot associate "
           "the "
           "CameraLink cameras with the display window. To acquire streams and view live view, you should "
           "have "
           "installed third-party image capture card."),
        QString(), QString(), 2);
}

void VeskMultiRenderWidget::connectView(QWidget* view)
{
    // A view without the signals (a plain placeholder) has nothing to tell.
    const QMetaObject* meta = view->metaObject();
    // The signals are looked up by name because the view is known here only as a QWidget. The
    // connections are unique since a view is bound again at each change of division, and a second
    // connection would run the slot twice for one signal.
    if (meta->indexOfSignal("SigClose()") >= 0)
        connect(view, SIGNAL(SigClose()), this, SLOT(on_CloseRenderWidget()), Qt::UniqueConnection);
    if (meta->indexOfSignal("SigLocalFileNumberDecrease()") >= 0)
        connect(view, SIGNAL(SigLocalFileNumberDecrease()), this, SLOT(OnSigLocalFileNumberDecrease()),
            Qt::UniqueConnection);
}

void VeskMultiRenderWidget::addRenderWidget(const CeilIndex& cell, QWidget* view)
{
    // A cell that is not part of the present division is ignored, so the map never gains a key
    // that the grid does not have.
    if (!view || !ceilIndexs().contains(cell))
        return;
    long id = -1;
    if (!viewId(view, &id)) {
        qWarning("The multi-view binds only views of the view registry");
        return;
    }
    // The placeholder is bound only in the single window; in a divided grid an empty cell shows
    // the background picture and text instead.
    if (id == -1 && !isOneWindow())
        return;
    // Asked before anything is changed, so a refused camera leaves the existing bindings as they
    // are.
    if (id >= 0 && !mayBindCamera(id))
        return;

    // A view lives in one cell: a caller that binds it again elsewhere moves
    // it, as the grid's frames do.
    for (auto it = m_mapRenderWidget.begin(); it != m_mapRenderWidget.end();) {
        if (it.value().data() == view && it.key() != cell)
            it = m_mapRenderWidget.erase(it);
        else
            ++it;
    }
    // The view that held this cell until now loses its binding without further steps; it stays in
    // the registry.
    m_mapRenderWidget.remove(cell);
    m_mapRenderWidget.insert(cell, view);
    m_pCurrentView = view;
    // A camera's or a file's view has a toolbar and overlays that follow the
    // pointer: the poll that rested without one runs again.
    if (id != -1 && m_pToolBarTimer && !m_pToolBarTimer->isActive())
        m_pToolBarTimer->start(kToolBarPollMs);
    // The grid keeps the label state without using it; cameras carry theirs.
    setCentralWidget(cell, view, id < 0 ? LabelHidden : LabelVisible);

    IVeskRenderView* o = ops(view);
    if (o)
        o->SetCursorPostion(QCursor::pos());
    m_selectedCell = cell;
    SetOpenLocalFileBtnEnable(true);
    qInfo().noquote() << QStringLiteral("Add The Render Widget Into Ceil [Camera ID : %1]").arg(id);
    connectView(view);

    if (m_pCentralWindow) {
        // The toolbar follows the current camera alone, so binding another camera's view leaves
        // the buttons as they are.
        if (id == COMMONINTERFACE::currentCameraID()) {
            if (o)
                o->resetCameraWinId();
            VeskShellCalls::updateToolBarBtn(m_pCentralWindow, COMMONINTERFACE::deviceTreeItemType(id), id);
        }
        // The placeholder stands for no camera, so no cell counts as current while it fills the
        // single window.
        if (id == -1 && isOneWindow())
            CustomMultiSquare::setCurrentIndex(CeilIndex());
    }
}

void VeskMultiRenderWidget::addRenderWidget(int row, int column, QWidget* view)
{
    // Only a cell's own row and column count, not the area it covers: a cell from (0, 0) to (1, 1)
    // is found by 0, 0 but not by 1, 1. Without a match nothing is bound.
    for (const CeilIndex& cell : ceilIndexs()) {
        if (cell.row == row && cell.column == column) {
            addRenderWidget(cell, view);
            return;
        }
    }
}

void VeskMultiRenderWidget::addRenderWidget(int row, int column, int lastRow, int lastColumn, QWidget* view)
{
    // The corners are not checked here; the overload called turns away a rectangle that is not a
    // cell of the present division.
    addRenderWidget(CeilIndex(row, column, lastRow, lastColumn), view);
}

void VeskMultiRenderWidget::removeRenderWidget(long cameraId)
{
    // Only the view kept under this very identifier: looking it up through
    // renderWidgetInstance would find the placeholder for an unknown camera,
    // or make a new local-file view that nobody deletes.
    QWidget* view = COMMONINTERFACE::findRenderWidget(cameraId);
    if (!view)
        return;
    // A local file's view is taken through these steps even when it holds no cell, as happens
    // during a change of division. The view itself is neither deleted nor taken out of the
    // registry here; that is left to the caller.
    if (cellOf(view).isValid() || cameraId <= -2) {
        if (view == m_pCurrentView) {
            const COMMONINTERFACE::RenderFullScreenMode code = COMMONINTERFACE::renderFullScreenMode();
            // These are the two modes that a double click enters from RenderMode_2 and
            // RenderMode_4. When the current view goes away the mode steps back, 3 to 2 or 5 to 4,
            // so no enlarged mode outlives its view.
            if (code == COMMONINTERFACE::RenderMode_3 || code == COMMONINTERFACE::RenderMode_5) {
                COMMONINTERFACE::setRenderFullScreenMode(code == COMMONINTERFACE::RenderMode_3
                        ? COMMONINTERFACE::RenderMode_2
                        : COMMONINTERFACE::RenderMode_4);
                notifyFullScreenModeChanged(-1);
            }
        }
        for (auto it = m_mapRenderWidget.begin(); it != m_mapRenderWidget.end();) {
            if (it.value().data() == view)
                it = m_mapRenderWidget.erase(it);
            else
                ++it;
        }
        removeCentralWidget(view);
        if (IVeskRenderView* o = ops(view))
            o->SetCursorPostion(QCursor::pos());
        qInfo().noquote()
            << QStringLiteral("Remove The Render Widget In Ceil [Camera ID : %1]").arg(cameraId);
        // Tested as in connectView, since a plain placeholder lacks the signal. Only SigClose is
        // disconnected; the connection for the local file count stays.
        if (view->metaObject()->indexOfSignal("SigClose()") >= 0)
            disconnect(view, SIGNAL(SigClose()), this, SLOT(on_CloseRenderWidget()));
    }
    // Outside the block above, so that a view without a cell is given up as the current one too.
    if (view == m_pCurrentView)
        m_pCurrentView = nullptr;
}

QWidget* VeskMultiRenderWidget::renderWidget(int row, int column) const
{
    // An empty cell yields a default QPointer and so null, the same answer as for a view that has
    // been deleted.
    return m_mapRenderWidget.value(CeilIndex(row, column)).data();
}

int VeskMultiRenderWidget::renderWidgetCount() const
{
    // Counts the living views and not the entries, because an entry stays in the map with a null
    // pointer after its view has been deleted.
    int count = 0;
    for (const QPointer<QWidget>& view : m_mapRenderWidget) {
        if (view)
            ++count;
    }
    return count;
}

bool VeskMultiRenderWidget::IsContainRenderWidget(QWidget* view) const
{
    return cellOf(view).isValid();
}

// Gives the row and column of the cell under a point in screen coordinates; both outputs stay
// untouched when the point meets no cell.
bool VeskMultiRenderWidget::cellAt(const QPoint& globalPos, int* row, int* column)
{
    const CeilIndex cell = indexOf(globalPos);
    if (!cell.isValid())
        return false;
    *row = cell.row;
    *column = cell.column;
    return true;
}

bool VeskMultiRenderWidget::currentCell(int* row, int* column) const
{
    const CeilIndex cell = currentIndex();
    if (!cell.isValid())
        return false;
    *row = cell.row;
    *column = cell.column;
    return true;
}

void VeskMultiRenderWidget::setCurrentIndex(int row, int column)
{
    // First and last corner are the same, so 1, 2 names the single unit cell (1, 2) and not a
    // merged area.
    CustomMultiSquare::setCurrentIndex(CeilIndex(row, column, row, column));
}

void VeskMultiRenderWidget::OnSigLocalFileNumberDecrease()
{
    --m_nLocalFileNum;
}

void VeskMultiRenderWidget::doAfterShot(long)
{
}

// ---- the grid's hooks ------------------------------------------------------

bool VeskMultiRenderWidget::doBeforeCheckCellMousePress(QWidget* client, const QPoint&)
{
    // With a single window there is no other cell to choose, so the current camera stays and the
    // listeners hear nothing.
    if (isOneWindow())
        return false;
    // Stays set for as long as the listeners are being told, and this widget is one of them. A
    // return added in between would leave it set.
    m_bInCellPress = true;
    const long id = viewIdOr(client, -1);
    // Set before the listeners are told, so that one asking for the current camera gets the new
    // one. A client outside the registry counts as -1.
    COMMONINTERFACE::setCurrentCameraID(id);
    int itemType = COMMONINTERFACE::deviceTreeItemType(id);
    // The listeners receive the address of a local variable, valid only during this call, so none
    // may keep it.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_CURRENT_CAMERA, &itemType);
    m_bInCellPress = false;
    return true;
}

void VeskMultiRenderWidget::doMouseDoubleClick(QWidget* client)
{
    long id = -1;
    if (!viewId(client, &id))
        return;
    IVeskRenderView* o = ops(client);
    // Two quick clicks on a view's tool button also arrive as a double click and must not change
    // the mode. A view without steps of its own has no such buttons to ask about and goes on.
    if (o && o->isInToolBtn(QCursor::pos()))
        return;
    // The modes form pairs that a double click toggles: RenderMode_2 goes to RenderMode_3 and the
    // next one goes back, likewise 4 and 5. The first two cases leave everything to
    // InOrOutFullScreen and return without the notification below.
    switch (COMMONINTERFACE::renderFullScreenMode()) {
    case COMMONINTERFACE::RenderMode_Normal:
    case COMMONINTERFACE::RenderMode_1:
        InOrOutFullScreen();
        return;
    case COMMONINTERFACE::RenderMode_2:
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_3);
        break;
    case COMMONINTERFACE::RenderMode_3:
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_2);
        break;
    case COMMONINTERFACE::RenderMode_4:
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_5);
        break;
    case COMMONINTERFACE::RenderMode_5:
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_4);
        break;
    }
    notifyFullScreenModeChanged(id);
}

void VeskMultiRenderWidget::doAfterExchangeCell(CeilIndex from, CeilIndex to)
{
    // The grid has swapped the two frames; the bindings follow them.
    if (!from.isValid() || !to.isValid() || from == to)
        return;
    // Both entries are taken out before either is put back, or the first insert would overwrite
    // the other binding. If only the first cell held a view, it ends up under the second and the
    // first keeps no entry at all, not a null one.
    const QPointer<QWidget> a = m_mapRenderWidget.take(from);
    const QPointer<QWidget> b = m_mapRenderWidget.take(to);
    if (b)
        m_mapRenderWidget.insert(from, b);
    if (a)
        m_mapRenderWidget.insert(to, a);
}

void VeskMultiRenderWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_strBackgroundText = tr("NO CAMERA");
        // The picture does not depend on the language, so the stored one is passed again with the
        // new text.
        setBackgroundInfo(m_strBackgroundImage, m_strBackgroundText);
    }
    // The base class gets every event, including the language change already handled here.
    CustomMultiSquare::changeEvent(event);
}
