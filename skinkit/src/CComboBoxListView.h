#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>

class CustomComboBox;

// The drop-down list of the skinned combo box; rows always span its width.
class CComboBoxListView : public QListWidget {
public:
    explicit CComboBoxListView(CustomComboBox* comboBox);

protected:
    QStyleOptionViewItem viewOptions() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CustomComboBox* m_pComboBox;
};

// Marks the current row of the list with a tick image at its right end.
class CComboBoxListDelegate : public QStyledItemDelegate {
public:
    explicit CComboBoxListDelegate(CustomComboBox* comboBox);
    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CustomComboBox* m_pComboBox;
};
