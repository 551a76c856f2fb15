#pragma once

#include <skinkit/CustomMultiSquare.h>

#include <QList>
#include <QWidget>

// The canvas of the custom division editor: draws an n x n layout of
// (possibly merged) cells with the selected ones outlined, and turns a
// press into a toggle of the cell under it. GUI thread only.
class CCeilWidget : public QWidget {
    Q_OBJECT
public:
    using CeilIndex = CustomMultiSquare::CeilIndex;

    explicit CCeilWidget(QWidget* parent);

    void resetCeils(int rows, int columns, const QList<CeilIndex>& cells, const QList<CeilIndex>& selected);
    // Toggles the cell under the point (canvas coordinates) in the selection
    // and returns the selection, sorted by row, then column.
    QList<CeilIndex> mousePress(const QPoint& point);

    int rows() const { return m_nRows; }
    int columns() const { return m_nColumns; }
    const QList<CeilIndex>& cells() const { return m_cells; }
    const QList<CeilIndex>& selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nRows = -1;
    int m_nColumns = -1;
    QList<CeilIndex> m_cells;
    QList<CeilIndex> m_selected;
};
