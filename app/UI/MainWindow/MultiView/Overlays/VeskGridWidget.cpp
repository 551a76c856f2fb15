#include "VeskGridWidget.h"

#include "OverlayShape.h"
#include "VeskGridWidgetEditor.h"

#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>

#include <skinkit/Custom.h>

#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

VeskGridWidget::VeskGridWidget(QWidget* parent)
    : CustomMainWindow(parent)
{
    cSetBackgroundColor(QStringLiteral("#00000000"));
    cSetBorderWidth(0, Custom::AllEdge);
    cSetTitleVisible(false);
    OverlayShape::prepare(this);
    updateGrid();
}

VeskGridWidget::~VeskGridWidget()
{
    // The editor is a window of the multi-view; it goes with its overlay.
    if (m_pEditor)
        m_pEditor->deleteLater();
}

VeskGridWidgetEditor* VeskGridWidget::editor() const
{
    return m_pEditor.data();
}

void VeskGridWidget::updateGrid()
{
    if (QLocalCfg* cfg = QLocalCfg::Instance()) {
        // The stored spacing is not checked where it is read: below 1 the
        // lines would never advance.
        m_nSpacing = std::max(1, cfg->RenderGridGap());
        // A hand-edited name that is no colour draws in the skin's colour.
        const QColor stored(cfg->RenderGridColor());
        m_color = stored.isValid()
            ? stored
            : Custom::getDataBaseColor(QStringLiteral("CommonColor_RenderGrid")).color();
    }
    updateShape();
    update();
}

QVector<QRect> VeskGridWidget::gridLines(int w, int h, int spacing)
{
    const int g = std::max(1, spacing);
    QVector<QRect> lines;
    for (int x = g; x <= w - 1; x += g)
        lines.append(QRect(x, 0, 1, h));
    for (int y = g; y <= h - 1; y += g)
        lines.append(QRect(0, y, w, 1));
    return lines;
}

void VeskGridWidget::paintGrid(QPainter& painter, int w, int h, int spacing, const QColor& color, bool smooth)
{
    const int g = std::max(1, spacing);
    if (!smooth) {
        // A one-pixel pen without antialiasing paints each line as exactly
        // this one-pixel rectangle; filled, it takes a fraction of the time.
        for (const QRect& line : gridLines(w, h, g))
            painter.fillRect(line, color);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setPen(QPen(color, 1));
    for (int x = g; x <= w - 1; x += g)
        painter.drawLine(QPoint(x, 0), QPoint(x, h - 1));
    for (int y = g; y <= h - 1; y += g)
        painter.drawLine(QPoint(0, y), QPoint(w - 1, y));
}

void VeskGridWidget::updateShape()
{
    if (isHidden())
        return;
    const bool smooth = OverlayShape::isBlended(this);
    if (!smooth) {
        // Painted in whole pixels, the lines are their rectangles: the cut
        // is made of them instead of looking at every pixel of a picture.
        QRegion drawn;
        for (const QRect& line : gridLines(width(), height(), m_nSpacing))
            drawn += line;
        OverlayShape::apply(this, drawn);
        return;
    }
    OverlayShape::apply(this, OverlayShape::paintedRegion(size(), [&](QPainter& painter) {
        paintGrid(painter, width(), height(), m_nSpacing, m_color, smooth);
    }));
}

void VeskGridWidget::resizeEvent(QResizeEvent* event)
{
    CustomMainWindow::resizeEvent(event);
    updateShape();
}

void VeskGridWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintGrid(painter, width(), height(), m_nSpacing, m_color, OverlayShape::isBlended(this));
}

void VeskGridWidget::setVisible(bool visible)
{
    if (visible)
        OverlayShape::prepare(this);
    CustomMainWindow::setVisible(visible);
}

void VeskGridWidget::showEvent(QShowEvent* event)
{
    updateGrid();
    CustomMainWindow::showEvent(event);
}

void VeskGridWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        CustomMainWindow::keyPressEvent(event);
        return;
    }
    if (COMMONINTERFACE::isFullScreenMode(COMMONINTERFACE::renderFullScreenMode())) {
        if (QWidget* central = COMMONINTERFACE::centralWindow())
            QMetaObject::invokeMethod(central, "OnActionShortCut", Q_ARG(int, 67));
    }
    event->accept();
}

void VeskGridWidget::showEditor(const QPoint& pos)
{
    if (!m_pEditor) {
        m_pEditor = new VeskGridWidgetEditor(parentWidget());
        connect(m_pEditor, &VeskGridWidgetEditor::sigGridChanged, this, &VeskGridWidget::updateGrid);
    }
    m_pEditor->move(pos);
    m_pEditor->initValue();
    m_pEditor->cPopup();
}
