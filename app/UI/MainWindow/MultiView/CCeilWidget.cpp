/*
 * Paints a grid of possibly merged cells and toggles the cell under a press. resetCeils supplies
 * cells and selection together; mousePress changes the selection alone and hands it back, and
 * paintEvent draws from both. Without a positive row and column count there is no grid: a press
 * leaves the selection as it is, and painting stops after the outline.
 */
#include "CCeilWidget.h"

#include <skinkit/Custom.h>

#include <QPainter>
#include <QPen>

#include <algorithm>

CCeilWidget::CCeilWidget(QWidget* parent)
    : QWidget(parent)
{
}

void CCeilWidget::resetCeils(
    int rows, int columns, const QList<CeilIndex>& cells, const QList<CeilIndex>& selected)
{
    m_nRows = rows;
    m_nColumns = columns;
    m_cells = cells;
    m_selected = selected;
    update();
}

QList<CustomMultiSquare::CeilIndex> CCeilWidget::mousePress(const QPoint& point)
{
    if (m_nRows <= 0 || m_nColumns <= 0 || width() <= 0 || height() <= 0 || !rect().contains(point))
        return m_selected;
    // Multiplying before dividing maps the point by proportion: on a canvas 300 wide with 4
    // columns, x = 150 gives 4 * 150 / 300 = column 2. x is at most width() - 1, so the index
    // stays below the column count.
    const CeilIndex unit(m_nRows * point.y() / height(), m_nColumns * point.x() / width());
    for (CeilIndex& cell : m_cells) {
        if (!cell.contains(unit))
            continue;
        if (m_selected.contains(cell))
            m_selected.removeAll(cell);
        else
            m_selected.append(cell);
        std::stable_sort(m_selected.begin(), m_selected.end());
        update();
        break;
    }
    return m_selected;
}

void CCeilWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor outline = Custom::getDataBaseColor(QStringLiteral("CCeilWidgetColor_OutLine")).color();
    painter.fillRect(rect(), Custom::getDataBaseColor(QStringLiteral("CCeilWidgetColor_Background"), rect()));
    painter.setPen(QPen(outline, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)));
    if (m_nRows <= 0 || m_nColumns <= 0)
        return;
    // Whole pixels per cell; the remainder stays as a strip at the far edge: 4 columns in 303
    // pixels are 75 each and leave 3.
    const int cw = width() / m_nColumns;
    const int ch = height() / m_nRows;
    painter.setPen(QPen(Custom::getDataBaseColor(QStringLiteral("CCeilWidgetColor_Separator")).color(), 1));
    for (const CeilIndex& c : qAsConst(m_cells)) {
        // The grid's outer edges are the outline's.
        if (c.lastRow != m_nRows - 1)
            painter.drawLine(
                c.column * cw, (c.lastRow + 1) * ch, (c.lastColumn + 1) * cw, (c.lastRow + 1) * ch);
        if (c.lastColumn != m_nColumns - 1)
            painter.drawLine(
                (c.lastColumn + 1) * cw, c.row * ch, (c.lastColumn + 1) * cw, (c.lastRow + 1) * ch);
    }
    painter.setPen(QPen(outline, 2));
    for (const CeilIndex& c : qAsConst(m_selected)) {
        painter.drawRect(QRect(QPoint(c.column * cw + 1, c.row * ch + 1),
            QPoint((c.lastColumn + 1) * cw - 2, (c.lastRow + 1) * ch - 2)));
    }
}
