/*
 * Behaves as a multi-view without cells: the widget count is 0, lookups find nothing and added
 * widgets are not kept. No call leaves a trace that a later one could report.
 */
#pragma once

#include <IVeskMultiView.h>

#include <QString>

// A registered multi-view that binds nothing, for tests of windows that only
// need one to exist.
class IdleMultiView : public IVeskMultiView {
public:
    void addRenderWidget(int, int, QWidget*) override { }
    void removeRenderWidget(long) override { }
    QWidget* renderWidget(int, int) const override { return nullptr; }
    // The row and column outputs are left unwritten here and in currentCell, so a caller may read
    // them only after true.
    bool cellAt(const QPoint&, int*, int*) override { return false; }
    bool currentCell(int*, int*) const override { return false; }
    int renderWidgetCount() const override { return 0; }
    bool IsContainRenderWidget(QWidget*) const override { return false; }
    void setCurrentIndex(int, int) override { }
    void CloseCurrentLocalPreview() override { }
    void InOrOutFullScreen() override { }
    bool IsFullScreen() const override { return false; }
    void doAfterShot(long) override { }
    int GetLocalFileNumber() const override { return 0; }
    QString currentCeilInfo() const override { return QString(); }
    void on_endDrag() override { }
};
