/*
 * Paints a cross line over a camera view and lets the user drag, lock, centre and edit it. The
 * config holds the position in image or window pixels; updateCrossHelper clamps it, converts it to
 * m_ptCross in window pixels, hands that point to the zoom and refreshes editor, window shape and
 * picture. The hover state decides what a drag moves and how the cross is painted, so the shape is
 * recomputed when it changes. Presses and moves arrive as mouse events or through the methods that
 * take a global position.
 */
#include "VeskCrossHelperWidget.h"

#include "CrossHelperConfig.h"
#include "OverlayShape.h"
#include "VeskCrossHelperWidgetEditor.h"

#include <COMMONINTERFACE.h>
#include <IVeskMultiView.h>
#include <QLocalCfg.h>
#include <VeskListenTools.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomMenu.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("VeskCrossHelperWidget", source);
}

// A default QRect runs from 0 to -1 and so counts as no rectangle; a single pixel, with right
// equal to left, is valid.
bool isValidShown(const QRect& r)
{
    return r.right() >= r.left() && r.bottom() >= r.top();
}

// The low bound wins when high lies below it: bounded(5, 0, -1) is 0, where std::clamp would be
// undefined.
int bounded(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

QColor skinColor(const char* key)
{
    return Custom::getDataBaseColor(QLatin1String(key)).color();
}

// The full-screen codes in which Escape leaves full screen.
bool escapeLeavesFullScreen()
{
    return COMMONINTERFACE::isFullScreenMode(COMMONINTERFACE::renderFullScreenMode());
}

} // namespace

VeskCrossHelperWidget::VeskCrossHelperWidget(const QString& settingsName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Chooses the window kind before a native window exists. setVisible asks again at each show,
    // since a compositor may have come or gone.
    OverlayShape::prepare(this);
    m_pMenu = new CustomMenu(this);
    // The loop fills the array by position while menuAction and setCrossContextMenu index it by
    // enum value, so this list must stay in the order of the enum.
    const int data[3] = { ActHide, ActLock, ActCentre };
    for (int i = 0; i < 3; ++i) {
        m_pActions[i] = new QAction(m_pMenu);
        m_pActions[i]->setData(data[i]);
        m_pMenu->addAction(m_pActions[i]);
    }
    connect(m_pMenu, &QMenu::triggered, this, &VeskCrossHelperWidget::onContextActionClicked);
    try {
        m_pConfig = new CrossHelperConfig(settingsName, this);
    } catch (const std::bad_alloc&) {
        // The overlay lives on without a config: the getters give false or -1, and updating,
        // dragging and painting return at once.
        m_pConfig = nullptr;
    }
}

// The config is a child of this object, so it is destroyed along with it and writes its values
// then.
VeskCrossHelperWidget::~VeskCrossHelperWidget()
{
    // The editor is a window of the multi-view; it goes with its overlay.
    if (m_pEditor)
        m_pEditor->deleteLater();
}

VeskCrossHelperWidgetEditor* VeskCrossHelperWidget::editor() const
{
    return m_pEditor.data();
}

QAction* VeskCrossHelperWidget::menuAction(MenuAction action) const
{
    return action >= ActHide && action <= ActCentre ? m_pActions[action] : nullptr;
}

// ---- conversions ----

QPoint VeskCrossHelperWidget::image2WindowCoor(const QPoint& image, int w, int h, const QRect& shown)
{
    // An overlay without area has no pixel to put the point on.
    if (w <= 0 || h <= 0 || !isValidShown(shown) || !shown.contains(image))
        return QPoint(-1, -1);
    // One image pixel covers sx by sy window pixels, and the added half puts the cross in its
    // middle. With w = 800 and a shown range of 0 to 399, sx is 2 and image x 100 gives 200 + 1 =
    // 201.
    const float sx = float(double(w) / double(shown.width()));
    const float sy = float(double(h) / double(shown.height()));
    const float x = sx * float(image.x() - shown.left()) + sx * 0.5f;
    const float y = sy * float(image.y() - shown.top()) + sy * 0.5f;
    return QPoint(int(x), int(y));
}

QPoint VeskCrossHelperWidget::window2ImageCoor(const QPoint& window, int w, int h, const QRect& shown)
{
    // Without area (or without a shown rectangle) the ratio would divide by
    // zero: no image pixel corresponds.
    if (w <= 0 || h <= 0 || !isValidShown(shown))
        return QPoint(-1, -1);
    // The ratio is image pixels per window pixel. With 100 to 299 shown in 800 window pixels it is
    // 0.25, and window x 400 gives 100 + 100 = 200.
    const float rx = float(double(shown.width()) / double(w));
    const float ry = float(double(shown.height()) / double(h));
    int x = int(float(shown.left()) + float(window.x()) * rx);
    int y = int(float(shown.top()) + float(window.y()) * ry);
    // The last window pixel is pinned to the last shown image pixel. With 1000 image pixels in 100
    // window pixels, window x 99 would otherwise give 990, and a drag could never reach 991 to
    // 999.
    if (window.x() >= w - 1)
        x = shown.right();
    if (window.y() >= h - 1)
        y = shown.bottom();
    return QPoint(x, y);
}

// ---- settings ----

bool VeskCrossHelperWidget::GetCrossIsImageCoor() const
{
    return m_pConfig && m_pConfig->GetCrossIsImageCoor();
}

int VeskCrossHelperWidget::GetCrossX() const
{
    return m_pConfig ? m_pConfig->GetCrossX() : -1;
}

int VeskCrossHelperWidget::GetCrossY() const
{
    return m_pConfig ? m_pConfig->GetCrossY() : -1;
}

bool VeskCrossHelperWidget::GetCrossEnableZoom() const
{
    return m_pConfig && m_pConfig->GetCrossEnableZoom();
}

void VeskCrossHelperWidget::adjustCoor()
{
    if (!m_pConfig)
        return;
    int x = m_pConfig->GetCrossX();
    int y = m_pConfig->GetCrossY();
    const bool central = m_pConfig->GetCrossCentral();
    if (m_pConfig->GetCrossIsImageCoor()) {
        // While the central flag is on, the centre is worked out afresh at each call and replaces
        // the stored position, so the cross follows a new image or window size.
        if (central) {
            x = m_nImageWidth / 2;
            y = m_nImageHeight / 2;
        }
        x = std::min(x, m_nImageWidth - 1);
        y = std::min(y, m_nImageHeight - 1);
    } else {
        if (central) {
            x = width() / 2;
            y = height() / 2;
        }
        x = std::min(x, width() - 1);
        y = std::min(y, height() - 1);
    }
    // The lower bound is applied last: an unset -1, or a size of 0 with its upper limit of -1,
    // ends at 0.
    m_pConfig->SetCrossX(std::max(x, 0));
    m_pConfig->SetCrossY(std::max(y, 0));
}

void VeskCrossHelperWidget::updateCrossHelper()
{
    if (!m_pConfig)
        return;
    // Clamping writes back into the config first, so the point read below, the editor and the drag
    // label agree on the same numbers.
    adjustCoor();
    const QPoint stored(m_pConfig->GetCrossX(), m_pConfig->GetCrossY());
    m_ptCross
        = m_pConfig->GetCrossIsImageCoor() ? image2WindowCoor(stored, width(), height(), m_rcImage) : stored;
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        cfg->SetCrossZoomPoint(m_ptCross);
    // A colour name that is no colour (the file is edited by hand) draws in
    // the skin's colour.
    m_lineColor = QColor(m_pConfig->GetCrossColor());
    if (!m_lineColor.isValid())
        m_lineColor = QColor(CrossHelperConfig::defaultColor());
    m_nThickness = m_pConfig->GetCrossThickness();
    if (m_pEditor) {
        // The limits are inclusive pixel indexes in the same coordinates as the stored position:
        // an image 1920 wide gives 0 to 1919.
        const QRect bounds = m_pConfig->GetCrossIsImageCoor()
            ? QRect(QPoint(0, 0), QPoint(m_nImageWidth - 1, m_nImageHeight - 1))
            : QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1));
        m_pEditor->updateData(bounds);
    }
    // The shape goes before the repaint: updateShown repaints only the region cut at that moment,
    // so with the old cut the moved lines would be left out.
    updateShape();
    updateShown();
}

void VeskCrossHelperWidget::setImageWidthHeight(int w, int h)
{
    if (w == m_nImageWidth && h == m_nImageHeight)
        return;
    m_nImageWidth = w;
    m_nImageHeight = h;
    updateCrossHelper();
}

void VeskCrossHelperWidget::setCurImageRect(const QRect& r)
{
    if (r == m_rcImage || !m_pConfig)
        return;
    const bool image = m_pConfig->GetCrossIsImageCoor();
    // In window coordinates the cross does not depend on the shown part, so the rectangle is
    // merely kept. The first valid rectangle in image coordinates also comes this way and
    // refreshes a visible overlay.
    if (!image || !isValidShown(m_rcImage)) {
        m_rcImage = r;
        if (!isHidden() && image)
            updateCrossHelper();
        return;
    }
    m_rcImage = r;
    if (!isHidden()) {
        updateCrossHelper();
        return;
    }
    // Hidden, the wheel zoom still centres on the cross's image pixel.
    const QPoint stored(m_pConfig->GetCrossX(), m_pConfig->GetCrossY());
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        cfg->SetCrossZoomPoint(image2WindowCoor(stored, width(), height(), m_rcImage));
}

void VeskCrossHelperWidget::setRotateDegree(float degrees)
{
    // A rotation that is no number is taken as none.
    if (!std::isfinite(degrees) || std::fabs(degrees) > 1e9f) {
        m_nRotate = 0;
        return;
    }
    // Rounded down to whole degrees, then reduced to less than a turn with the sign kept: 450.7
    // becomes 90 and -90.5 becomes -91.
    m_nRotate = int(std::fmod(std::floor(double(degrees)), 360.0));
}

// ---- hover and drag ----

int VeskCrossHelperWidget::hoverAt(const QPoint& p) const
{
    const int x = m_ptCross.x();
    const int y = m_ptCross.y();
    const int t = m_nThickness;
    // Two crossed bars form the centre, tested first because they cover part of both lines. With
    // the cross at (100, 100) and thickness 3, the flat bar spans x 71 to 129 and y 94 to 106.
    // Outside the bars, a point within one pixel of a line takes that line.
    const QRect across(std::max(x - t / 2 - 28, 0), y - t / 2 - 5, t + 56, t + 10);
    const QRect upright(x - t / 2 - 5, std::max(y - t / 2 - 28, 0), t + 10, t + 56);
    if (across.contains(p) || upright.contains(p))
        return HoverCentre;
    if (std::abs(p.x() - x) <= 1)
        return HoverVertical;
    if (std::abs(p.y() - y) <= 1)
        return HoverHorizontal;
    return HoverNone;
}

void VeskCrossHelperWidget::setCursors(Qt::CursorShape shape)
{
    setCursor(shape);
    // The parent gets the same cursor because beside a cut window the pointer is over the view,
    // not over this widget.
    if (QWidget* parent = parentWidget())
        parent->setCursor(shape);
}

void VeskCrossHelperWidget::setCursorPosition(const QPoint& globalPos)
{
    // The hover is frozen during a drag; otherwise a quick move off the line would change or drop
    // what is being dragged.
    if (!parentWidget() || isHidden() || m_bDragging)
        return;
    const QPoint p = mapFromGlobal(globalPos);
    if (p.x() < 0 || p.y() < 0 || p.x() > width() - 1 || p.y() > height() - 1) {
        // Cleared once on leaving. While the hover is already none the cursor is not touched, so
        // one set by somebody else survives.
        if (m_nHover != HoverNone) {
            m_nHover = HoverNone;
            setCursors(Qt::ArrowCursor);
            updateShape();
            updateShown();
        }
        return;
    }
    const int hover = hoverAt(p);
    if (!m_pConfig || hover == m_nHover) {
        m_nHover = hover;
        return;
    }
    m_nHover = hover;
    // Hovering the centre of an unlocked cross adds the hint box to the painted pixels, so the cut
    // must change before the repaint.
    updateShape();
    if (!m_pConfig->GetCrossIsLocked()) {
        updateShown();
        if (hover == HoverHorizontal) {
            setCursors(Qt::SplitVCursor);
            return;
        }
        if (hover == HoverVertical) {
            setCursors(Qt::SplitHCursor);
            return;
        }
    }
    // A locked cross gets no split cursor on its lines, since it cannot be dragged, but its centre
    // still shows the hand.
    setCursors(hover == HoverCentre ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool VeskCrossHelperWidget::isCrossHover() const
{
    return !isHidden() && m_nHover != HoverNone;
}

bool VeskCrossHelperWidget::setCrossPressPos(const QPoint& globalPos)
{
    if (!m_pConfig || m_pConfig->GetCrossIsLocked())
        return false;
    // A second press during a drag keeps the offset of the first, so the cross does not jump.
    if (m_bDragging)
        return true;
    // The press may come without a move before it, so the hover is first brought up to date for
    // this very point.
    setCursorPosition(globalPos);
    if (m_nHover == HoverNone)
        return false;
    m_bDragging = true;
    // Keeps the grabbed spot under the pointer: a cross at (100, 80) pressed at (102, 81) has the
    // offset (2, 1), and moving to (150, 90) puts it at (148, 89).
    m_ptDragOffset = mapFromGlobal(globalPos) - m_ptCross;
    return true;
}

void VeskCrossHelperWidget::setCrossMovePos(const QPoint& globalPos)
{
    if (!m_bDragging || m_nHover == HoverNone || !m_pConfig || width() <= 0 || height() <= 0)
        return;
    const QPoint p = mapFromGlobal(globalPos) - m_ptDragOffset;
    QPoint target(bounded(p.x(), 0, width() - 1), bounded(p.y(), 0, height() - 1));
    if (m_pConfig->GetCrossIsImageCoor()) {
        // Bounds apply in window pixels and the conversion comes last. A negative result means no
        // image rectangle is known; the move is then dropped and the stored point stays.
        target = window2ImageCoor(target, width(), height(), m_rcImage);
        if (target.x() < 0 || target.y() < 0)
            return;
    }
    // The vertical line moves in x only, the horizontal one in y only, the centre in both.
    if (m_nHover == HoverVertical || m_nHover == HoverCentre)
        m_pConfig->SetCrossX(target.x());
    if (m_nHover == HoverHorizontal || m_nHover == HoverCentre)
        m_pConfig->SetCrossY(target.y());
    // Must be cleared before the update, or adjustCoor would put the cross straight back in the
    // centre.
    m_pConfig->SetCrossCentral(false);
    updateCrossHelper();
}

void VeskCrossHelperWidget::releaseCrossPress()
{
    m_bDragging = false;
    // The hint changes from coordinates back to its text, hence the repaint. The new position is
    // not written here: that happens after the editor closes or when the config is destroyed.
    updateShown();
}

// ---- menu and editor ----

void VeskCrossHelperWidget::setCrossContextMenu(const QPoint& globalPos)
{
    // Texts are set at each opening, so they follow the current language and, for the lock entry,
    // the current state.
    m_pActions[ActHide]->setText(text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Hide Cross Line")));
    m_pActions[ActCentre]->setText(text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Central")));
    if (!m_pConfig)
        return;
    m_pActions[ActLock]->setText(m_pConfig->GetCrossIsLocked()
            ? text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "UnLock Cross Line"))
            : text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Lock Cross Line")));
    m_pMenu->exec(globalPos);
}

void VeskCrossHelperWidget::onContextActionClicked(QAction* action)
{
    if (!action || !m_pConfig)
        return;
    switch (action->data().toInt()) {
    case ActHide:
        // Only announces the wish; whoever is connected does the hiding.
        emit SigHideCross();
        break;
    case ActLock:
        m_pConfig->SetCrossLocked(!m_pConfig->GetCrossIsLocked());
        // A cross just locked loses its highlight and hint at once, and one just unlocked lights
        // up again only with the next hover check.
        m_nHover = HoverNone;
        updateShape();
        updateShown();
        break;
    case ActCentre:
        // Setting the flag is enough: adjustCoor computes the coordinates during the update.
        m_pConfig->SetCrossCentral(true);
        updateCrossHelper();
        break;
    default:
        break;
    }
}

void VeskCrossHelperWidget::showEditor(const QPoint& pos)
{
    if (!m_pEditor) {
        m_pEditor = new VeskCrossHelperWidgetEditor(m_pConfig, parentWidget());
        // A change made in the editor takes the same route to the screen as a drag.
        connect(m_pEditor, &VeskCrossHelperWidgetEditor::SigCrossParameterChange, this,
            &VeskCrossHelperWidget::updateCrossHelper);
        connect(m_pEditor, &VeskCrossHelperWidgetEditor::SigCrossCoorChanged, this,
            &VeskCrossHelperWidget::SigCrossCoorChanged);
    }
    if (!m_pConfig)
        return;
    const QRect bounds = m_pConfig->GetCrossIsImageCoor()
        ? QRect(QPoint(0, 0), QPoint(m_nImageWidth - 1, m_nImageHeight - 1))
        : QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1));
    m_pEditor->updateData(bounds);
    m_pEditor->move(pos);
    // Guards against the overlay being deleted during cPopup: members may be touched afterwards
    // only if the pointer is still set.
    QPointer<VeskCrossHelperWidget> alive(this);
    m_pEditor->cPopup();
    if (alive && m_pConfig)
        m_pConfig->SaveCrossHelperConfig();
}

// ---- events ----

bool VeskCrossHelperWidget::selectCellUnder(const QPoint& globalPos)
{
    IVeskMultiView* grid = COMMONINTERFACE::multiView();
    int row = -1;
    int column = -1;
    int currentRow = -1;
    int currentColumn = -1;
    const bool onCell = grid->cellAt(globalPos, &row, &column);
    const bool hasCurrent = grid->currentCell(&currentRow, &currentColumn);
    // Nothing to switch: the pointer is on the current cell, or on no cell while none is current.
    if (onCell == hasCurrent && (!onCell || (row == currentRow && column == currentColumn)))
        return true;
    // Beside every cell there is no view to hand the press to.
    if (!onCell)
        return false;
    QWidget* view = grid->renderWidget(row, column);
    if (!view)
        return false;
    grid->setCurrentIndex(row, column);
    long cameraId = -1;
    const QMap<long, QPointer<QWidget>>& views = COMMONINTERFACE::allRenderWidgets();
    // The map leads from camera to widget, so the id is found by searching for the view. A view
    // that belongs to no camera leaves -1, which is made current all the same.
    for (auto it = views.constBegin(); it != views.constEnd(); ++it)
        if (it.value().data() == view)
            cameraId = it.key();
    COMMONINTERFACE::setCurrentCameraID(cameraId);
    int itemType = COMMONINTERFACE::deviceTreeItemType(cameraId);
    // Listeners are told last, when the current cell and camera already match.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_CURRENT_CAMERA, &itemType);
    return true;
}

void VeskCrossHelperWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!COMMONINTERFACE::multiRenderWidget() || !COMMONINTERFACE::multiView())
        return;
    // Switching the cell runs listeners that might delete this overlay, so it is checked before
    // any further use of its members.
    QPointer<VeskCrossHelperWidget> alive(this);
    if (!selectCellUnder(event->globalPos()) || !alive)
        return;
    if (event->button() == Qt::LeftButton)
        setCrossPressPos(event->globalPos());
}

void VeskCrossHelperWidget::mouseMoveEvent(QMouseEvent* event)
{
    setCrossMovePos(event->globalPos());
    event->accept();
}

void VeskCrossHelperWidget::mouseReleaseEvent(QMouseEvent* event)
{
    releaseCrossPress();
    QDialog::mouseReleaseEvent(event);
}

void VeskCrossHelperWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_nHover == HoverNone) {
        // The widgets below open their own menu.
        event->ignore();
        return;
    }
    setCrossContextMenu(event->globalPos());
    event->accept();
}

void VeskCrossHelperWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Escape never closes the overlay; in full screen it leaves full screen.
    if (escapeLeavesFullScreen()) {
        // Called by name, so the window needs an invokable OnActionShortCut(int); a mismatch shows
        // at run time, not when compiling.
        if (QWidget* central = COMMONINTERFACE::centralWindow())
            QMetaObject::invokeMethod(central, "OnActionShortCut", Q_ARG(int, 67));
    }
    event->accept();
}

QRect VeskCrossHelperWidget::tipRect(const QPoint& cross, int w, int h)
{
    const int x = cross.x();
    const int y = cross.y();
    // The box goes right of and below the cross, pulled back at the edge; if that puts it before
    // the cross, it flips to the other side. For a box 100 wide in a window of 400, x = 380 gives
    // min(408, 300) = 300, less than 380, so left becomes 352 - 100 = 252.
    int left = std::min(x + 28, w - kTipWidth);
    int top = std::min(y + 20, h - kTipHeight);
    if (left < x)
        left = std::max(std::max(x - 28, 0) - kTipWidth, 0);
    if (top < y)
        top = std::max(std::max(y - 28, 0) - kTipHeight, 0);
    return QRect(left, top, kTipWidth, kTipHeight);
}

QRegion VeskCrossHelperWidget::drawnRegion() const
{
    // Region and window are painted by the same function with the same smoothing; if they
    // differed, the cut would lose painted pixels or show unpainted ones.
    const bool smooth = OverlayShape::isBlended(this);
    return OverlayShape::paintedRegion(size(), [&](QPainter& painter) { paintCross(painter, smooth); });
}

bool VeskCrossHelperWidget::isCut() const
{
    return !OverlayShape::cut(this).isEmpty();
}

void VeskCrossHelperWidget::updateShape()
{
    // A hidden overlay skips the work of painting its region; showEvent makes up for it.
    if (isHidden())
        return;
    OverlayShape::apply(this, drawnRegion());
}

void VeskCrossHelperWidget::updateShown()
{
    // Where the window is cut the screen shows only the cut: repainting it
    // repaints all that is seen, without painting the whole window around a
    // few lines.
    const QRegion shown = OverlayShape::cut(this);
    if (shown.isEmpty())
        update();
    else
        update(shown);
}

void VeskCrossHelperWidget::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The lines run to the window's edges, so a new size needs a new cut.
    updateShape();
}

void VeskCrossHelperWidget::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    updateShape();
}

void VeskCrossHelperWidget::setVisible(bool visible)
{
    // Must precede the base call, because prepare does nothing for a widget that is already
    // visible.
    if (visible)
        OverlayShape::prepare(this);
    QDialog::setVisible(visible);
}

void VeskCrossHelperWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCross(painter, OverlayShape::isBlended(this));
}

void VeskCrossHelperWidget::paintCross(QPainter& painter, bool smooth) const
{
    // A negative point is what image2WindowCoor gives for a cross outside the shown part of the
    // image; nothing is drawn, and the region comes out empty too.
    if (!m_pConfig || m_ptCross.x() < 0 || m_ptCross.y() < 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    const int x = m_ptCross.x();
    const int y = m_ptCross.y();
    const int W = width();
    const int H = height();
    // A locked cross is painted as if not hovered, while m_nHover itself stays set so that the
    // context menu still opens on it.
    const int hover = m_pConfig->GetCrossIsLocked() ? HoverNone : m_nHover;
    const QColor inner = hover != HoverNone ? skinColor("CommonColor_Cross_Foreground") : m_lineColor;
    QColor outer = inner;
    // Half translucent where a compositor blends it over the image; in an
    // opaque window a half colour would be a darker line, not a fainter one.
    if (smooth)
        outer.setAlpha(m_lineColor.alpha() / 2);

    // The centre mark leaves the target pixel open: at x = 100 the circle's box spans 95 to 104,
    // and the thick right arm runs from 105 to 128, stopped at the window's edge.
    painter.setPen(QPen(inner, m_nThickness));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(QPoint(x - 5, y - 5), QPoint(x + 4, y + 4)));
    painter.drawLine(QPoint(std::max(x - 28, 0), y), QPoint(x - 5, y));
    painter.drawLine(QPoint(x, y + 5), QPoint(x, std::min(H, y + 28)));
    painter.drawLine(QPoint(x + 5, y), QPoint(std::min(W, x + 28), y));
    painter.drawLine(QPoint(x, std::max(y - 28, 0)), QPoint(x, y - 5));

    // The thin lines take over where the arms end and run to the edges, one pixel wide whatever
    // thickness is set.
    painter.setPen(QPen(outer, 1));
    painter.drawLine(QPoint(0, y), QPoint(std::max(x - 28, 0), y));
    painter.drawLine(QPoint(x, H), QPoint(x, std::min(H, y + 28)));
    painter.drawLine(QPoint(W, y), QPoint(std::min(W, x + 28), y));
    painter.drawLine(QPoint(x, std::max(y - 28, 0)), QPoint(x, 0));

    if (hover != HoverCentre)
        return;
    const QRect tip = tipRect(m_ptCross, W, H);
    painter.setPen(QPen(skinColor("CommonColor_ToolTip_Border"), 1));
    painter.setBrush(skinColor("CommonColor_ToolTip_Background"));
    // With antialiasing, the half-pixel inset centres the border on whole pixels and keeps it
    // sharp. Without it, drawRect covers one pixel more than the given size, so the box is
    // shortened by one to stay inside tip.
    if (smooth)
        painter.drawRoundedRect(QRectF(tip).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    else
        painter.drawRect(tip.adjusted(0, 0, -1, -1));
    QFont font(Custom::globalFontFamily());
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(skinColor("CommonColor_ToolTip_Font"));
    // While dragging, the label shows the stored coordinates, which are image pixels in image mode
    // and may differ from the window point.
    const QString label = m_bDragging
        ? QStringLiteral("X:%1 Y:%2").arg(m_pConfig->GetCrossX()).arg(m_pConfig->GetCrossY())
        : text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Drag Cross Line"));
    painter.drawText(tip, Qt::AlignCenter, label);
}
