// The cell grid: frames, layout passes, current cell, hit test, full
// geometry and the hooks.
#include "skinkit/CustomMultiSquare.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>

#include "CustomMultiSquare_p.h"
#include "skinkit/CustomMenu.h"

using CeilIndex = CustomMultiSquare::CeilIndex;

namespace {

// Geometry beyond what a widget can take is cut to it; cells far outside the
// stated counts (the layout text allows them) and absurd spacings would
// otherwise overflow int.
qint64 clampCoordinate(qint64 v)
{
    return std::clamp<qint64>(v, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Negative extents occur when the spacing is larger than the cells; they become 0, an empty frame.
qint64 clampExtent(qint64 v)
{
    return std::clamp<qint64>(v, 0, QWIDGETSIZE_MAX);
}

} // namespace

CustomMultiSquarePrivate::CustomMultiSquarePrivate(CustomMultiSquare* q)
    : q_ptr(q)
{
}

CustomBackgroundWidget* CustomMultiSquarePrivate::frameAt(const CeilIndex& cell) const
{
    return m_frames.value(cell, nullptr);
}

// Searches the map backwards by value. A frame that is not registered gives a default CeilIndex,
// which stands for "no cell" in this class.
CeilIndex CustomMultiSquarePrivate::cellOf(const CustomBackgroundWidget* frame) const
{
    for (auto it = m_frames.constBegin(); it != m_frames.constEnd(); ++it) {
        if (it.value() == frame)
            return it.key();
    }
    return CeilIndex();
}

// Compares pointers without following them, so it can be asked about a frame that has left the
// map.
bool CustomMultiSquarePrivate::isRegistered(const CustomBackgroundWidget* frame) const
{
    for (const CustomBackgroundWidget* f : m_frames) {
        if (f == frame)
            return true;
    }
    return false;
}

// m_cells is the wanted layout and m_frames the widgets built for it. Between a layout change and
// the next build a cell can be listed and have no frame.
bool CustomMultiSquarePrivate::isListed(const CeilIndex& cell) const
{
    return m_cells.contains(cell);
}

// Creates one frame per listed cell and wires it to the grid's slots. It sets no geometry; that is
// left to a layout pass in init().
void CustomMultiSquarePrivate::initCtr()
{
    CustomMultiSquare* q = q_ptr;
    // A build over registered frames would leave the earlier ones showing
    // where they were, outside every later layout pass.
    if (!m_frames.isEmpty()) {
        const QList<CustomBackgroundWidget*> earlier = m_frames.values();
        m_pCurrentFrame = nullptr;
        m_pFullFrame = nullptr;
        // The map is emptied before retireFrames(), which spares every frame still registered. The
        // two pointers above are reset because they may refer to frames about to go.
        m_frames.clear();
        retireFrames(earlier);
    }
    const QString selector = q->cStyleSelector();
    for (const CeilIndex& cell : qAsConst(m_cells)) {
        // A cell listed twice gets a single frame.
        if (m_frames.contains(cell))
            continue;
        auto* frame = new CustomBackgroundWidget(q);
        frame->setMouseTracking(true);
        frame->cSetParentClassName(QStringLiteral("CustomMultiSquare"));
        frame->cSetStyleSelector(selector);
        frame->InitData();
        m_frames.insert(cell, frame);
        frame->setChecked(false);
    }
    for (CustomBackgroundWidget* frame : qAsConst(m_frames)) {
        // UniqueConnection keeps a frame that is already wired from calling a slot twice per
        // signal.
        QObject::connect(frame, &CustomBackgroundWidget::singleClicked, q, &CustomMultiSquare::on_CellClicked,
            Qt::UniqueConnection);
        QObject::connect(frame, &CustomBackgroundWidget::afterMouseDoubleClick, q,
            &CustomMultiSquare::on_CellMouseDoubleClick, Qt::UniqueConnection);
        QObject::connect(frame, &CustomBackgroundWidget::backgroundShow, q,
            &CustomMultiSquare::on_CellBackgroundShow, Qt::UniqueConnection);
        QObject::connect(frame, &CustomBackgroundWidget::backgroundHide, q,
            &CustomMultiSquare::on_CellBackground, Qt::UniqueConnection);
        QObject::connect(frame, &CustomBackgroundWidget::startDragFrame, q,
            &CustomMultiSquare::on_startDragFrame, Qt::UniqueConnection);
    }
}

// Drops current frame, full frame, cells and frames in one go. The callers set m_cells afterwards,
// since an earlier assignment would be wiped here.
void CustomMultiSquarePrivate::clearInfo()
{
    m_pCurrentFrame = nullptr;
    m_pFullFrame = nullptr;
    const QList<CustomBackgroundWidget*> earlier = m_frames.values();
    m_frames.clear();
    m_cells.clear();
    retireFrames(earlier);
}

void CustomMultiSquarePrivate::retireFrames(const QList<CustomBackgroundWidget*>& frames)
{
    for (CustomBackgroundWidget* frame : frames)
        frame->hide();
    // Forgotten frames stay while they hold a widget of the caller's (a
    // client survives a change of layout); empty ones go, so that changing
    // layouts does not pile up frames. Deferred: a frame may be the sender of
    // the signal whose hook changed the layout.
    const QList<CustomBackgroundWidget*> children
        = q_ptr->findChildren<CustomBackgroundWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (CustomBackgroundWidget* frame : children) {
        // The frame being dragged is spared even when it is no longer registered.
        if (frame == m_pDragFrame || isRegistered(frame))
            continue;
        if (frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
            frame->deleteLater();
    }
}

void CustomMultiSquarePrivate::forgetClient(QWidget* client, const CustomBackgroundWidget* keeper)
{
    // A client lives in one frame at a time; the frame it leaves must not
    // hide or give it up later on the caller's behalf.
    const QList<CustomBackgroundWidget*> children
        = q_ptr->findChildren<CustomBackgroundWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (CustomBackgroundWidget* frame : children) {
        if (frame != keeper && frame->m_pMainWidget == client)
            frame->m_pMainWidget = nullptr;
    }
}

// Each cell has a margin of space on every side, so neighbours are 2 * space apart. For 3 columns
// in a width of 100 with space 1, cw = (100 - 6) / 3 = 31 and the cells start at 1, 34 and 67. A
// cell spanning columns 0 and 1 is 31 * 2 + 2 = 64 wide. Rows work the same way. Both counts must
// be at least 1, which init() checks.
QRect CustomMultiSquarePrivate::cellRect(
    const CeilIndex& cell, int rows, int columns, int width, int height, int space)
{
    const qint64 s = clampCoordinate(space);
    const qint64 d = 2 * s;
    const qint64 w = width;
    const qint64 h = height;
    const qint64 cw = (w - columns * d) / columns;
    const qint64 ch = (h - rows * d) / rows;
    const qint64 x = qint64(cell.column) * (d + cw) + s;
    const qint64 y = qint64(cell.row) * (d + ch) + s;
    const qint64 spanColumns = qint64(cell.lastColumn) - cell.column;
    const qint64 spanRows = qint64(cell.lastRow) - cell.row;
    qint64 cellWidth = cw * (spanColumns + 1) + spanColumns * d;
    qint64 cellHeight = ch * (spanRows + 1) + spanRows * d;
    // The last column takes the pixels lost in the division: 100 - 33 * 3 = 1, so it is 32 wide
    // and ends 1 pixel before the edge.
    if (cell.lastColumn == columns - 1)
        cellWidth += w - (d + cw) * columns;
    if (cell.lastRow == rows - 1)
        cellHeight += h - (d + ch) * rows;
    return QRect(int(clampCoordinate(x)), int(clampCoordinate(y)), int(clampExtent(cellWidth)),
        int(clampExtent(cellHeight)));
}

// The single entry for layout passes. A full frame comes first, then exhibition mode, then the
// plain grid. With rebuild the frames are made anew beforehand; with onlyIfResized the plain grid
// is left alone while its measured size is unchanged.
void CustomMultiSquarePrivate::init(bool rebuild, bool onlyIfResized)
{
    CustomMultiSquare* q = q_ptr;
    // Between beginResetFrame() and endResetFrame() a pass does nothing. The count check also
    // protects the divisions in cellRect().
    if (!m_bFramesReady || m_nRows < 1 || m_nColumns < 1)
        return;
    if (rebuild)
        initCtr();
    if (m_pFullFrame) {
        m_pFullFrame->setGeometry(0, 0, q->width(), q->height());
        // The remembered size is not updated on this path, so it still describes the last plain
        // grid pass.
        return;
    }
    if (m_bExhibition) {
        layoutExhibition();
        return;
    }
    const QRect visible = q->visibleRegion().boundingRect();
    // Cells are fitted to the visible part of the grid; with nothing visible, as before the first
    // show, the whole widget's size is used.
    const QSize size = (visible.width() == 0 || visible.height() == 0) ? q->size() : visible.size();
    if (onlyIfResized && size.width() == m_nLastWidth && size.height() == m_nLastHeight)
        return;
    m_nLastWidth = size.width();
    m_nLastHeight = size.height();
    // An attribute that is missing or not a number gives 0, and the cells then touch.
    const int space = q->cAttributeValue(QStringLiteral("CeilSpace")).toInt();
    for (const CeilIndex& cell : qAsConst(m_cells)) {
        if (CustomBackgroundWidget* frame = frameAt(cell))
            frame->setGeometry(cellRect(cell, m_nRows, m_nColumns, size.width(), size.height(), space));
    }
}

void CustomMultiSquarePrivate::updateWidChecked(CustomBackgroundWidget* frame)
{
    // Clears every frame first, so at most one is checked afterwards. A null frame, or
    // m_bShowChecked being off, leaves none checked.
    for (CustomBackgroundWidget* f : qAsConst(m_frames))
        f->setChecked(false);
    if (frame && m_bShowChecked)
        frame->setChecked(true);
}

// ---- CustomMultiSquare --------------------------------------------------------

CustomMultiSquare::CustomMultiSquare(QWidget* parent)
    : CustomWidget(parent)
    , d(new CustomMultiSquarePrivate(this))
{
    // Without this Qt would not deliver the drag and drop events handled at the end of the class.
    setAcceptDrops(true);
    cSetClassName(QStringLiteral("CustomMultiSquare"));
}

CustomMultiSquare::~CustomMultiSquare()
{
    // Frees the bookkeeping only; the frames are children of the widget and go later, in QWidget's
    // destructor.
    delete d;
}

// Describes the new layout without building it. The frames follow with endResetFrame(true) or with
// the first setCentralWidget() on a listed cell.
void CustomMultiSquare::setRowAndColumn(int rows, int columns)
{
    d->m_nRows = rows;
    d->m_nColumns = columns;
    d->clearInfo();
    d->m_cells = toCeilIndexs(rows, columns);
}

void CustomMultiSquare::setCeilsInfo(const QString& text)
{
    d->m_strCeilsInfo = text;
    d->clearInfo();
    // Row and column counts are outputs here: they are read from the text along with the cells.
    d->m_cells = toCeilIndexs(text, &d->m_nRows, &d->m_nColumns);
}

QString CustomMultiSquare::currentCeilInfo() const
{
    return d->m_strCeilsInfo;
}

int CustomMultiSquare::rowCount() const
{
    return d->m_nRows;
}

int CustomMultiSquare::columnCount() const
{
    return d->m_nColumns;
}

// A reference to the live list, so its content changes with the next layout; copy it to keep it.
const QList<CeilIndex>& CustomMultiSquare::ceilIndexs() const
{
    return d->m_cells;
}

// Holds layout passes back until endResetFrame(), so several changes, or a resize in between, cost
// one pass.
void CustomMultiSquare::beginResetFrame()
{
    d->m_bFramesReady = false;
}

// Without rebuild the existing frames are merely positioned again; a layout that was just set
// needs true to get its frames.
void CustomMultiSquare::endResetFrame(bool rebuild)
{
    d->m_bFramesReady = true;
    d->init(rebuild, false);
}

// Reaches the frames that exist now; initCtr() does not hand this information to frames made
// later.
void CustomMultiSquare::setBackgroundInfo(const QString& image, const QString& text)
{
    for (CustomBackgroundWidget* frame : qAsConst(d->m_frames))
        frame->setBackgroundInfo(image, text);
}

void CustomMultiSquare::setAllCellWidgetVisible(bool visible)
{
    for (CustomBackgroundWidget* frame : qAsConst(d->m_frames))
        frame->setVisible(visible);
}

void CustomMultiSquare::setBackgroundRectColor(const CeilIndex& cell, const QString& color)
{
    if (!d->isListed(cell))
        return;
    if (CustomBackgroundWidget* frame = d->frameAt(cell)) {
        frame->cSetBorderColor(color, Custom::AllEdge, Custom::Normal);
        frame->update();
    }
}

// Puts the widget into a listed cell, building the frames first if the layout has none yet. A null
// widget empties the cell. False means the cell is not part of the layout.
bool CustomMultiSquare::setCentralWidget(const CeilIndex& cell, QWidget* widget, LabelState)
{
    if (!d->isListed(cell))
        return false;
    if (!d->frameAt(cell))
        d->initCtr();
    CustomBackgroundWidget* frame = d->frameAt(cell);
    if (!frame)
        return false;
    // Done before the new frame takes the widget, so that no second frame still claims it.
    if (widget)
        d->forgetClient(widget, frame);
    frame->setMainCentralWidget(widget);
    frame->setChecked(false);
    return true;
}

bool CustomMultiSquare::removeCentralWidget(const CeilIndex& cell)
{
    if (!d->isListed(cell))
        return false;
    CustomBackgroundWidget* frame = d->frameAt(cell);
    if (!frame)
        return false;
    frame->setMainCentralWidget(nullptr);
    frame->setChecked(false);
    return true;
}

// Accepts either the client or the frame itself. The first match ends the search, as a client is
// held by one frame at a time.
bool CustomMultiSquare::removeCentralWidget(QWidget* widget)
{
    if (!widget)
        return false;
    for (auto it = d->m_frames.constBegin(); it != d->m_frames.constEnd(); ++it) {
        CustomBackgroundWidget* frame = it.value();
        if (frame == widget || frame->mainCentralWidget() == widget) {
            frame->setMainCentralWidget(nullptr);
            frame->setChecked(false);
            return true;
        }
    }
    return false;
}

void CustomMultiSquare::setCurrentIndex(const CeilIndex& index)
{
    // Checks the range, not the cell list. An index in range without a frame is kept as the
    // current one while no frame is checked; in a 2 x 2 grid row 2 is out of range and clears the
    // selection.
    if (index.row >= 0 && index.row < d->m_nRows && index.column >= 0 && index.column < d->m_nColumns) {
        d->m_currentIndex = index;
        d->m_pCurrentFrame = d->frameAt(index);
        d->updateWidChecked(d->m_pCurrentFrame);
    } else {
        d->m_currentIndex = CeilIndex();
        d->m_pCurrentFrame = nullptr;
        d->updateWidChecked(nullptr);
    }
}

CeilIndex CustomMultiSquare::currentIndex() const
{
    return d->m_currentIndex;
}

CeilIndex CustomMultiSquare::indexOf(QPoint globalPos)
{
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // The comparison is strict, so a point on the grid's top or left pixel line hits no cell.
    if (!(globalPos.x() > origin.x() && globalPos.y() > origin.y() && globalPos.x() < origin.x() + width()
            && globalPos.y() < origin.y() + height()))
        return CeilIndex();
    const QPoint local = mapFromGlobal(globalPos);
    for (auto it = d->m_frames.constBegin(); it != d->m_frames.constEnd(); ++it) {
        // With full geometry on, the other frames are hidden, and only the covering one can be
        // hit.
        if (it.value()->isHidden())
            continue;
        // One extra pixel on the right and bottom: a frame covering x 1 to 31 also accepts 32.
        // Where frames touch, the first match in the map's order wins.
        if (it.value()->geometry().adjusted(0, 0, 1, 1).contains(local))
            return it.key();
    }
    return CeilIndex();
}

void CustomMultiSquare::setShowBackgroundRect(bool show)
{
    if (d->m_bShowChecked == show)
        return;
    d->m_bShowChecked = show;
    // Applies the new setting at once: the current frame gains or loses its mark, though it
    // remains the current one.
    d->updateWidChecked(d->m_pCurrentFrame);
}

void CustomMultiSquare::doFullGeometry(QWidget* widget, bool force)
{
    if (widget) {
        // While one frame covers the grid, another request has no effect unless forced.
        if (d->m_pFullFrame && !force)
            return;
        for (CustomBackgroundWidget* frame : qAsConst(d->m_frames)) {
            if (frame->mainCentralWidget() == widget) {
                d->m_pFullFrame = frame;
                frame->show();
            } else {
                frame->hide();
            }
        }
        d->init(false, false);
        return;
    }
    // Null turns full geometry off, whatever force says: null names no
    // client to cover the grid with.
    if (!d->m_pFullFrame)
        return;
    // Must be cleared before init(), which would otherwise stretch the frame over the grid again.
    d->m_pFullFrame = nullptr;
    for (CustomBackgroundWidget* frame : qAsConst(d->m_frames))
        frame->show();
    // An unconditional pass: the grid may have the very size remembered from before, yet this
    // frame still has its covering geometry and must be moved back.
    d->init(false, false);
    // In the plain grid this acts only if the measured size has changed since the pass above.
    d->init(false, true);
}

// Passes the selector on to the existing frames; initCtr() gives it to later ones.
void CustomMultiSquare::cSetStyleSelector(const QString& selector)
{
    CustomWidget::cSetStyleSelector(selector);
    for (CustomBackgroundWidget* frame : qAsConst(d->m_frames)) {
        frame->cSetStyleSelector(selector);
        frame->update();
    }
}

void CustomMultiSquare::customEvent(QEvent* event)
{
    cCustomEvent(event);
}

void CustomMultiSquare::paintEvent(QPaintEvent* event)
{
    // In exhibition mode the grid paints itself and the usual background is not drawn.
    if (d->m_bExhibition) {
        event->accept();
        QPainter painter(this);
        d->paintExhibition(&painter);
        return;
    }
    CustomWidget::paintEvent(event);
}

void CustomMultiSquare::resizeEvent(QResizeEvent* event)
{
    CustomWidget::resizeEvent(event);
    // A full frame follows every resize, because init() handles it before comparing sizes.
    d->init(false, true);
}

void CustomMultiSquare::contextMenuEvent(QContextMenuEvent* event)
{
    if (d->m_bExhibition) {
        // Made on first use and kept, so the action is connected once. Menu and action are
        // children of the grid.
        if (!d->m_pMenu) {
            d->m_pMenu = new CustomMenu(this);
            d->m_pExitAction = new QAction(this);
            d->m_pMenu->addAction(d->m_pExitAction);
            connect(d->m_pExitAction, &QAction::triggered, this, &CustomMultiSquare::on_ExhibitionAction);
        }
        // Set on every showing, so that the menu follows a change of language.
        d->m_pExitAction->setText(tr("Exit Exhibition Mode"));
        d->m_pMenu->exec(event->globalPos());
    }
    CustomWidget::contextMenuEvent(event);
}

// A hook for subclasses, called on each click from a registered frame. on_CellClicked() does not
// look at the result, and goes on either way.
bool CustomMultiSquare::doMouseSingleClicked(QWidget*, const QPoint&)
{
    return true;
}

// Despite its name it is called after the clicked frame has become the current one, and not at all
// if that frame was already checked.
bool CustomMultiSquare::doBeforeCheckCellMousePress(QWidget*, const QPoint&)
{
    return true;
}

bool CustomMultiSquare::doAfterCheckCellMousePress(QWidget*, const QPoint&)
{
    return true;
}

void CustomMultiSquare::doBackgroundShow(QWidget*)
{
}

void CustomMultiSquare::doBackgroundHide(QWidget*)
{
}

void CustomMultiSquare::doMouseDoubleClick(QWidget*)
{
}

void CustomMultiSquare::doAfterExchangeCell(CeilIndex, CeilIndex)
{
}

bool CustomMultiSquare::doBeforeExchangeCell(CeilIndex, QPaintDevice*, bool&)
{
    return true;
}

void CustomMultiSquare::on_CellClicked(const QPoint& globalPos)
{
    // sender() is set only while a signal is being delivered; called directly, the slot finds no
    // frame and returns.
    auto* frame = qobject_cast<CustomBackgroundWidget*>(sender());
    // A click held back by a frame that a new layout has since forgotten
    // selects nothing.
    if (!frame || !d->isRegistered(frame))
        return;
    QWidget* client = frame->mainCentralWidget();
    doMouseSingleClicked(client, globalPos);
    // The hook may have installed another layout.
    if (!d->isRegistered(frame))
        return;
    d->m_pCurrentFrame = frame;
    if (frame->isChecked())
        return;
    // Reached only for a frame that was not checked; clicking the checked one again changes
    // neither index nor mark.
    d->m_currentIndex = d->cellOf(frame);
    d->updateWidChecked(frame);
    doBeforeCheckCellMousePress(client, globalPos);
}

void CustomMultiSquare::on_CellBackgroundShow()
{
    if (auto* frame = qobject_cast<CustomBackgroundWidget*>(sender()))
        doBackgroundShow(frame->mainCentralWidget());
}

// Connected to backgroundHide, the counterpart of the slot above.
void CustomMultiSquare::on_CellBackground()
{
    if (auto* frame = qobject_cast<CustomBackgroundWidget*>(sender()))
        doBackgroundHide(frame->mainCentralWidget());
}

void CustomMultiSquare::on_startDragFrame(const QPoint& globalPos)
{
    // The sender goes along because the position alone does not tell which frame started the drag.
    d->dragFrame(globalPos, sender());
}

void CustomMultiSquare::on_CellMouseDoubleClick()
{
    if (auto* frame = qobject_cast<CustomBackgroundWidget*>(sender()))
        doMouseDoubleClick(frame->mainCentralWidget());
}

void CustomMultiSquare::on_ExhibitionAction()
{
    // Does nothing if exhibition mode has already ended by the time the action fires.
    if (d->m_bExhibition)
        ExitExhibitionMode();
}

void CustomMultiSquare::dragEnterEvent(QDragEnterEvent* event)
{
    // This and the three handlers below only forward; the drag state is kept in the private
    // object.
    d->dragEnter(event);
}

void CustomMultiSquare::dragMoveEvent(QDragMoveEvent* event)
{
    d->dragMove(event);
}

void CustomMultiSquare::dragLeaveEvent(QDragLeaveEvent* event)
{
    d->dragLeave(event);
}

void CustomMultiSquare::dropEvent(QDropEvent* event)
{
    d->drop(event);
}
