#pragma once

#include <QTableWidget>

#include "skinkit/CustomQssHelper.h"
#include "skinkit/SkinkitExport.h"

class CustomTableWidgetPrivate;

// Skinned table (rows selected whole, no editing, alternating rows, grid, no
// vertical header) with check boxes, switch boxes and progress bars in cells
// and detail tips that follow their item when rows move.
class SKINKIT_EXPORT CustomTableWidget : public QTableWidget, public CustomQssHelper {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomTableWidget(QWidget* parent = nullptr);
    ~CustomTableWidget() override;

    using CustomQssHelper::cSetStyleSelector;

    void setCheckBoxVisible(int row, int column, bool visible);
    void setBlockCheckBoxVisible(int row, int column, bool visible);
    void setCheckBoxEnable(int row, int column, bool enable);
    void setCellCheckState(int row, int column, Qt::CheckState state, bool notify);
    Qt::CheckState cellCheckState(int row, int column) const;
    bool IsHaveCheckBox(int row, int column) const;
    bool cellCheckEnable(int row, int column) const;

    void setProgressBarVisible(int row, int column, bool visible, int minimum, int maximum);
    void updateProgressBarValue(int row, int column, int value);

    void connetSectionResized(bool connect);
    void setDetailTip(int row, int column, const QString& tip);

    void on_stateChanged(int nState);

signals:
    void SigCellCheckStateChanged(int nRow, int nColumn);

public slots:
    virtual void on_sectionResized(int nLogicalIndex, int nOldSize, int nNewSize);

protected:
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void setBoxCell(int row, int column, bool visible, int kind);
    void resetStyleSheets();
    CustomTableWidgetPrivate* d;
    friend class CustomTableWidgetPrivate;
};
