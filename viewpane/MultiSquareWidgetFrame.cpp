/*
 * Divides a widget into a grid and shows host widgets in rectangular regions of it, with an empty
 * container in every cell left over. The setters change the list of squares or the grid size, call
 * UpdateLayout and put the old state back if memory runs out. UpdateLayout turns the list into
 * regions, matches region i with pooled container i and rebuilds m_listInnerInfo, which the mouse,
 * focus and resize code reads. In a region's QRect, x counts rows and y counts columns.
 */
#include <viewpane/MultiSquareWidgetFrame.h>
#include <viewpane/SquareWidgetToolBar.h>
#include <viewpane/ViewpaneDefine.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>

#include <memory>
#include <new>

namespace {

// Must equal the # selector in both sheets below, which keeps the background and border off the
// widgets inside a container.
const char* const kContainerName = "SingleSquareWidget";
// rgb(), not rgba(): Qt refuses an rgba() of three values and the border
// would lose its colour, the focus frame its orange.
const char* const kNormalSheet
    = "#SingleSquareWidget{background-color:#909090;border:1px solid rgb(22,23,25);}";
const char* const kFocusSheet
    = "#SingleSquareWidget{background-color:#909090;border:3px solid rgb(247,105,0);}";
constexpr int kToolBarHeight = 32;

} // namespace

// Lays nothing out yet: containers first appear when a grid size or a square is set. They are made
// through m_fnNewContainer, by default as plain child widgets.
MultiSquareWidgetFrame::MultiSquareWidgetFrame(QWidget* parent)
    : QWidget(parent)
    , m_fnNewContainer([](QWidget* p) { return new QWidget(p); })
{
    m_pGridLayout = new QGridLayout();
    m_pGridLayout->setContentsMargins(0, 0, 0, 0);
    m_pGridLayout->setSpacing(0);
    setLayout(m_pGridLayout);
}

MultiSquareWidgetFrame::~MultiSquareWidgetFrame()
{
    // The containers are our children and would take the host's widgets down
    // with them.
    for (const QPointer<QWidget>& widget : qAsConst(m_listHostWidgets)) {
        // Covers removed widgets too, since they stay hidden in a container. A widget the host has
        // since given another parent is left alone, and the QPointer is null for one already
        // deleted.
        if (widget && m_listFrameWidgets.contains(widget->parentWidget()))
            widget->setParent(nullptr);
    }
}

unsigned int MultiSquareWidgetFrame::SetSquareSize(int rows, int columns)
{
    if (rows < MIN_SQUARE_SIDE || columns < MIN_SQUARE_SIDE || rows > MAX_SQUARE_SIDE
        || columns > MAX_SQUARE_SIDE)
        return VIEWPANE_E_NO_TARGET;
    const int oldRows = m_nRows;
    const int oldColumns = m_nColumns;
    // UpdateLayout reads these members, so they have to change before the call and go back if it
    // fails.
    m_nRows = rows;
    m_nColumns = columns;
    if (!UpdateLayout()) {
        m_nRows = oldRows;
        m_nColumns = oldColumns;
        return VIEWPANE_E_NO_MEMORY;
    }
    return VIEWPANE_OK;
}

// Regions use inclusive indexes, left to right for rows and top to bottom for columns: QRect(0, 1,
// 2, 1) covers rows 0 to 1 in column 1. A null widget is accepted and reserves an empty region.
unsigned int MultiSquareWidgetFrame::SetSquareInfo(const SINGLE_SQUARE_INFO& info)
{
    const QRect& region = info.rcSquare;
    // An inverted region would reach the grid as a negative span, which the
    // grid reads as "to the last row".
    if (region.left() < 0 || region.top() < 0 || region.right() < region.left()
        || region.bottom() < region.top() || region.right() > m_nRows - 1 || region.bottom() > m_nColumns - 1)
        return VIEWPANE_E_NO_TARGET;
    QWidget* widget = info.pWidget.data();
    // The frame itself or one of its ancestors cannot go into a container
    // the frame owns.
    if (widget && (widget == this || widget->isAncestorOf(this)))
        return VIEWPANE_E_NO_TARGET;
    // A widget already listed keeps its old region and id, and the new ones are ignored with
    // VIEWPANE_OK. To move it, remove it first.
    for (const ListedSquare& listed : qAsConst(m_listSquareInfo)) {
        if (widget && listed.info.pWidget == widget)
            return VIEWPANE_OK;
    }
    for (const ListedSquare& listed : qAsConst(m_listSquareInfo)) {
        // A square whose widget was deleted no longer blocks its region. bHadWidget tells it from
        // a square listed with a null widget, which still holds its region.
        const bool gone = listed.bHadWidget && !listed.info.pWidget;
        if (!gone && listed.info.rcSquare.intersects(region))
            return VIEWPANE_E_NO_TARGET;
    }
    const QList<ListedSquare> before = m_listSquareInfo;
    m_listSquareInfo.append(ListedSquare { info, widget != nullptr });
    if (!UpdateLayout()) {
        m_listSquareInfo = before;
        return VIEWPANE_E_NO_MEMORY;
    }
    return VIEWPANE_OK;
}

unsigned int MultiSquareWidgetFrame::RemoveSquareWidget(QWidget* widget)
{
    if (!widget)
        return VIEWPANE_E_NO_TARGET;
    for (int i = 0; i < m_listSquareInfo.size(); ++i) {
        if (m_listSquareInfo[i].info.pWidget != widget)
            continue;
        const QList<ListedSquare> before = m_listSquareInfo;
        // The widget is neither deleted nor given back its old parent; listing it again brings it
        // back into view.
        m_listSquareInfo.removeAt(i);
        if (!UpdateLayout()) {
            m_listSquareInfo = before;
            return VIEWPANE_E_NO_MEMORY;
        }
        return VIEWPANE_OK;
    }
    return VIEWPANE_E_NO_TARGET;
}

void MultiSquareWidgetFrame::ClearSquareWidgets()
{
    const QList<ListedSquare> before = m_listSquareInfo;
    m_listSquareInfo.clear();
    if (!UpdateLayout())
        m_listSquareInfo = before;
}

void MultiSquareWidgetFrame::SetEditState(bool edit)
{
    m_bEditState = edit;
}

// Null for an unknown id and for a square whose widget is null or deleted. SetSquareInfo does not
// reject duplicate ids; the first one listed wins.
QWidget* MultiSquareWidgetFrame::GetWidgetByID(int id) const
{
    for (const ListedSquare& listed : m_listSquareInfo) {
        if (listed.info.nID == id)
            return listed.info.pWidget.data();
    }
    return nullptr;
}

// Several regions can be focused in edit state. The first in region order is taken, and the result
// is null if that region holds no widget.
QWidget* MultiSquareWidgetFrame::GetFocusedWidget() const
{
    for (const SQUARE_FRAME_INNER_INFO& inner : m_listInnerInfo) {
        if (inner.bFocused)
            return inner.pWidget.data();
    }
    return nullptr;
}

void MultiSquareWidgetFrame::SetBtnIcon(int btnMask, const QStringList& icons)
{
    for (SquareWidgetToolBar* bar : qAsConst(m_listToolBars))
        bar->SetBtnIcon(btnMask, icons);
}

// Ids are given out by UpdateLayout, so a bar is found only after its square was placed. The
// callers skip a null result, so an unknown id does nothing.
SquareWidgetToolBar* MultiSquareWidgetFrame::ToolBarOf(int id) const
{
    for (SquareWidgetToolBar* bar : m_listToolBars) {
        if (bar->GetID() == id)
            return bar;
    }
    return nullptr;
}

void MultiSquareWidgetFrame::SetToolBarTitle(int id, const QString& title)
{
    if (SquareWidgetToolBar* bar = ToolBarOf(id))
        bar->SetTitle(title);
}

void MultiSquareWidgetFrame::SetBtnVisible(int id, int btnMask, bool visible)
{
    if (SquareWidgetToolBar* bar = ToolBarOf(id))
        bar->SetBtnVisible(btnMask, visible);
}

void MultiSquareWidgetFrame::SetToolBarVisible(int id, bool visible)
{
    SquareWidgetToolBar* bar = ToolBarOf(id);
    if (!bar)
        return;
    bar->setVisible(visible);
    // A bar shown after the last resize would keep the width its container
    // had when it was made.
    if (visible) {
        for (const SQUARE_FRAME_INNER_INFO& inner : qAsConst(m_listInnerInfo)) {
            if (inner.pToolBar == bar)
                PlaceToolBar(inner);
        }
    }
}

// The three lists filled here are parallel: index i in each belongs to the same container. Layout
// and toolbar are children of the container, so the unique_ptr frees them with it if a later step
// in making it throws.
bool MultiSquareWidgetFrame::AddContainer()
{
    try {
        std::unique_ptr<QWidget> container(m_fnNewContainer(this));
        container->hide();
        auto* layout = new QHBoxLayout(container.get());
        layout->setContentsMargins(1, 1, 1, 1);
        auto* bar = new SquareWidgetToolBar(container.get());
        bar->setGeometry(0, 0, container->width(), kToolBarHeight);
        connect(bar, &SquareWidgetToolBar::SigBtnClicked, this, &MultiSquareWidgetFrame::SigBtnClicked);
        container->setObjectName(QLatin1String(kContainerName));
        container->setStyleSheet(QLatin1String(kNormalSheet));
        m_listLayouts.append(layout);
        m_listToolBars.append(bar);
        m_listFrameWidgets.append(container.release());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void MultiSquareWidgetFrame::PlaceContainer(QWidget* container, const QRect& region)
{
    // The + 1 turns inclusive indexes into spans: rows 0 to 1 give a row span of 2.
    m_pGridLayout->addWidget(container, region.left(), region.top(), region.right() - region.left() + 1,
        region.bottom() - region.top() + 1);
}

// Returns false only when a container cannot be made. New containers are added before anything is
// hidden or moved between containers, so restoring the grid placement and the list is enough to
// undo a failed pass.
bool MultiSquareWidgetFrame::UpdateLayout()
{
    for (QWidget* container : qAsConst(m_listFrameWidgets))
        m_pGridLayout->removeWidget(container);

    // Widgets the host deleted while listed leave their regions to fillers.
    const QList<ListedSquare> listedBefore = m_listSquareInfo;
    for (int i = m_listSquareInfo.size() - 1; i >= 0; --i) {
        if (m_listSquareInfo[i].bHadWidget && !m_listSquareInfo[i].info.pWidget)
            m_listSquareInfo.removeAt(i);
    }

    // Listed squares come first and in list order, so an index below m_listSquareInfo.size() means
    // a listed square and a higher one a filler. In a 2 by 2 grid with one square over row 0, the
    // regions are that square, then cells (1,0) and (1,1), and three containers are needed.
    QList<QRect> regions;
    for (const ListedSquare& listed : qAsConst(m_listSquareInfo))
        regions.append(listed.info.rcSquare);
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nColumns; ++c) {
            const QRect cell(r, c, 1, 1);
            bool covered = false;
            for (const QRect& region : qAsConst(regions)) {
                if (region.intersects(cell)) {
                    covered = true;
                    break;
                }
            }
            if (!covered)
                regions.append(cell);
        }
    }

    while (m_listFrameWidgets.size() < regions.size()) {
        if (!AddContainer()) {
            // The previous placement is still recorded: put it back.
            for (const SQUARE_FRAME_INNER_INFO& inner : qAsConst(m_listInnerInfo))
                PlaceContainer(inner.pFrameWidget, inner.rcSquare);
            m_listSquareInfo = listedBefore;
            return false;
        }
    }

    for (int i = 0; i < m_listFrameWidgets.size(); ++i) {
        m_listFrameWidgets[i]->hide();
        // No toolbar is shown again below, so the host has to call SetToolBarVisible after each
        // change of layout.
        m_listToolBars[i]->hide();
    }

    // Containers are reused: a host widget left in one from an earlier pass
    // would show in whatever region the container serves now. It stays in
    // its container, hidden, until the host places it again.
    for (int i = 0; i < m_listLayouts.size(); ++i) {
        QWidget* keep = nullptr;
        if (i < regions.size() && i < m_listSquareInfo.size())
            keep = m_listSquareInfo[i].info.pWidget.data();
        QHBoxLayout* layout = m_listLayouts[i];
        // Backwards, because removeWidget shortens the layout.
        for (int item = layout->count() - 1; item >= 0; --item) {
            QWidget* stale = layout->itemAt(item)->widget();
            if (!stale || stale == keep)
                continue;
            layout->removeWidget(stale);
            stale->hide();
            if (!m_listHiddenWidgets.contains(stale))
                m_listHiddenWidgets.append(stale);
        }
    }

    // The entries are rebuilt, not updated, so focus set before this pass is not carried over.
    m_listInnerInfo.clear();
    for (int i = 0; i < regions.size(); ++i) {
        SQUARE_FRAME_INNER_INFO inner;
        inner.pFrameWidget = m_listFrameWidgets[i];
        inner.pToolBar = m_listToolBars[i];
        inner.rcSquare = regions[i];
        if (i < m_listSquareInfo.size() && m_listSquareInfo[i].info.pWidget) {
            QWidget* widget = m_listSquareInfo[i].info.pWidget.data();
            m_listLayouts[i]->addWidget(widget);
            // Only a widget hidden by the loop above is shown, so one the host hid while it kept
            // its place stays hidden. With two squares, removing the first moves the second widget
            // from container 1 to container 0: it is hidden as stale in 1, reparented by
            // addWidget, then shown here.
            if (m_listHiddenWidgets.removeAll(widget) > 0)
                widget->show();
            inner.pWidget = widget;
            inner.nID = m_listSquareInfo[i].info.nID;
            if (!m_listHostWidgets.contains(widget))
                m_listHostWidgets.append(widget);
        }
        PlaceContainer(inner.pFrameWidget, inner.rcSquare);
        inner.pFrameWidget->setStyleSheet(QLatin1String(kNormalSheet));
        inner.pFrameWidget->show();
        inner.pToolBar->SetID(inner.nID);
        m_listInnerInfo.append(inner);
    }
    return true;
}

void MultiSquareWidgetFrame::ApplyFocusStyle(const SQUARE_FRAME_INNER_INFO& inner)
{
    inner.pFrameWidget->setStyleSheet(QLatin1String(inner.bFocused ? kFocusSheet : kNormalSheet));
}

// The bar is not part of the container's layout but lies over the host widget, so it has to be
// sized and raised by hand.
void MultiSquareWidgetFrame::PlaceToolBar(const SQUARE_FRAME_INNER_INFO& inner)
{
    inner.pToolBar->setGeometry(0, 0, inner.pFrameWidget->width(), kToolBarHeight);
    inner.pToolBar->raise();
}

// Event position and container geometry are both in the frame's coordinates. In edit state a press
// toggles the region it hits and leaves the others; otherwise it focuses that region alone, and a
// press that hits none clears all focus.
void MultiSquareWidgetFrame::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    const QPoint p = event->pos();
    for (SQUARE_FRAME_INNER_INFO& inner : m_listInnerInfo) {
        const bool hit = inner.pFrameWidget->geometry().contains(p);
        if (m_bEditState) {
            if (hit)
                inner.bFocused = !inner.bFocused;
        } else {
            inner.bFocused = hit;
        }
        ApplyFocusStyle(inner);
    }
}

void MultiSquareWidgetFrame::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt's default handler calls mousePressEvent again. In edit state a double click therefore
    // toggles the region twice and leaves its focus as it was.
    QWidget::mouseDoubleClickEvent(event);
    const QPoint p = event->pos();
    // Copied: a receiver may change the regions.
    const QList<SQUARE_FRAME_INNER_INFO> placed = m_listInnerInfo;
    for (const SQUARE_FRAME_INNER_INFO& inner : placed) {
        if (inner.pFrameWidget->geometry().contains(p))
            emit SigMouseDoubleClicked(inner.nID);
    }
}

void MultiSquareWidgetFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (const SQUARE_FRAME_INNER_INFO& inner : qAsConst(m_listInnerInfo)) {
        // isHidden() and not !isVisible(): a bar that is merely waiting for its frame to appear
        // still needs its width.
        if (!inner.pToolBar->isHidden())
            PlaceToolBar(inner);
    }
}
