#pragma once

#include <QPersistentModelIndex>
#include <QWidget>

#include "skinkit/SkinkitExport.h"

class QTableWidgetItem;
class QTreeWidgetItem;

// Host of one control placed in a tree or table cell. The view owns it:
// replacing or removing the cell widget deletes it with its control.
class SKINKIT_EXPORT CellInterWidget : public QWidget {
public:
    enum Kind { CheckBoxKind = 0, ProgressBarKind = 1, SwitchCheckBoxKind = 2 };

    explicit CellInterWidget(int kind, QWidget* parent = nullptr);
    ~CellInterWidget() override;

    int m_nKind = CheckBoxKind;
    int m_nColumn = -1;
    QWidget* m_pInterWidget = nullptr;
    QTreeWidgetItem* m_pTreeItem = nullptr;
    // Table cells: the item found in the cell when the widget was made, and
    // where that cell was, so the item can be found again without touching a
    // pointer whose item may have been deleted since.
    QTableWidgetItem* m_pTableItem = nullptr;
    QPersistentModelIndex m_cellIndex;

protected:
    // A left click beside an enabled check box toggles it.
    void mouseReleaseEvent(QMouseEvent* event) override;
};
