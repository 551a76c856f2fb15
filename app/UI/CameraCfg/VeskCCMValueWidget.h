#pragma once

#include <QWidget>

class QPropertyLineEdit;

// One cell of the colour-matrix editor: a float line edit for one entry.
class VeskCCMValueWidget : public QWidget {
    Q_OBJECT
public:
    // index: the entry, 3 · row + column.
    VeskCCMValueWidget(int index, QWidget* parent = nullptr);

    QPropertyLineEdit* lineEdit() const { return m_pLineEdit; }

private:
    QPropertyLineEdit* m_pLineEdit;
};
