#pragma once

#include <QPoint>
#include <QString>

class QWidget;

// What the shell's windows and the camera views need of the multi-view, the
// grid of camera views in the centre of the central window. The multi-view
// implements it and registers itself with COMMONINTERFACE::setMultiView;
// while nothing is registered the callers skip the steps that need it.
//
// Views are the widgets of the view registry (COMMONINTERFACE::
// renderWidgetInstance); the grid only binds them to cells. GUI thread only.
class IVeskMultiView {
public:
    // Binds the view to the cell that begins at (row, column); a view shown
    // there before is hidden and keeps no cell. Refused for a place that
    // begins no cell, the placeholder (-1) outside the one-window division,
    // a camera without task or connection, and Camera Link cameras.
    virtual void addRenderWidget(int row, int column, QWidget* view) = 0;
    // Takes the view of the identifier out of its cell.
    virtual void removeRenderWidget(long cameraId) = 0;
    // The view bound to the cell that begins at (row, column), or null.
    virtual QWidget* renderWidget(int row, int column) const = 0;
    // The first row and column of the cell under a global position; false
    // beside every cell.
    virtual bool cellAt(const QPoint& globalPos, int* row, int* column) = 0;
    // The first row and column of the current cell; false while none is.
    virtual bool currentCell(int* row, int* column) const = 0;
    // The number of bound cells.
    virtual int renderWidgetCount() const = 0;
    // True when the view is bound to a cell.
    virtual bool IsContainRenderWidget(QWidget* view) const = 0;
    // Marks the one-unit cell (row, column) as the current cell.
    virtual void setCurrentIndex(int row, int column) = 0;
    // Closes the local-file view of the selected cell.
    virtual void CloseCurrentLocalPreview() = 0;
    // Enters or leaves full screen.
    virtual void InOrOutFullScreen() = 0;
    // True in the full-screen states (codes 1, 4 and 5).
    virtual bool IsFullScreen() const = 0;
    // Starting or stopping the camera's acquisition has ended.
    virtual void doAfterShot(long cameraId) = 0;
    // The number of local-file views opened and not yet released.
    virtual int GetLocalFileNumber() const = 0;
    // The cell-layout text of the custom division in force; empty for the
    // built-in divisions.
    virtual QString currentCeilInfo() const = 0;
    // The device list's drag of a camera is over, dropped or not.
    virtual void on_endDrag() = 0;

protected:
    // The multi-view is a widget owned by its parent, never deleted through
    // this interface.
    ~IVeskMultiView() = default;
};
