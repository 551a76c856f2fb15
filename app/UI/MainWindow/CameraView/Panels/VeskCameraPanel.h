#pragma once

#include <IVeskListen.h>

#include <skinkit/CustomMainWindow.h>

#include <QAbstractItemView>
#include <QSize>
#include <QString>
#include <QStringList>

class CustomPushButton;
class CustomTableWidget;
class QGridLayout;
class QHBoxLayout;

// What the three multi-camera panels share: a framed window kept above the
// main window with one table row per open camera, looked up by the camera
// identifier kept in its first cell, and the removal of a camera's row when
// its view goes (listener event 2). The panels are fed through their
// forwarders by name (addCameraRow, addNamedCameraRow, removeCameraRow,
// setData), on the GUI thread only.
class VeskCameraPanel : public CustomMainWindow, public IVeskListen {
    Q_OBJECT
public:
    // The data role of the camera identifier in a row's first cell.
    static constexpr int kCameraIdRole = Qt::UserRole + 1;
    static constexpr int kRowHeight = 38;

    ~VeskCameraPanel() override;

    CustomTableWidget* tableWidget() const { return m_pTableWidget; }
    // The row of a camera, -1 when it has none.
    int matchRow(qint64 id) const;
    void notify(int event, void* data) override;

public slots:
    // A row for a camera that has a task and no row yet.
    void addCameraRow(long id);
    // A row under the given name for a camera without one: the rows the
    // panel was told of before it was made come this way.
    virtual void addNamedCameraRow(long id, const QString& name);
    virtual void removeCameraRow(long id);
    // Nothing for a camera without a row or a column outside the table.
    void setData(long id, int column, const QString& text);

protected:
    VeskCameraPanel(QWidget* parent, int columns);

    // Title, edges, shadow, window level and first size.
    void initWindow(const QString& title, const QSize& size);
    // Sort header, grid, alternating rows and the header's look.
    void initTable(QAbstractItemView::SelectionMode selection);
    // The header's titles, each also as its section's tool tip, for the
    // title a narrow column shows elided.
    void setHeaderTitles(const QStringList& titles);
    // Appends the row of a camera under its name; its index, or -1 when the
    // camera has a row already.
    int appendCameraRow(long id, const QString& name);

    // Column helpers of the panels with a column chooser.
    // Sets the widths; the last visible column but the first then takes up
    // the table's free width.
    void resetColumnWidths(const int* widths);
    // Hides every column 1 to 9 whose bit (column - 1) of the mask is clear.
    void applyColumnMask(int mask);
    // A chooser box toggled: boxes 0 to 8 stand for columns 1 to 9, box 9
    // for all of them.
    void selectColumns(int index, bool checked);
    CustomPushButton* makeChooserButton();
    // Panels whose columns fill the table share the free width out again
    // whenever the table gets a new size: on the first show it gets its
    // size only after the window's own resize event.
    void watchTableResize();
    virtual void onTableResized() { }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;
    // The top row with the chooser button, then the table, in the central
    // widget.
    void buildChooserLayout(CustomPushButton* button);
    // Pops the chooser up under its button (right-aligned with it near the
    // screen's right edge); hides it when it is shown.
    void toggleChooser(CustomPushButton* button, CustomMainWindow* chooser);

    CustomTableWidget* m_pTableWidget = nullptr;
    QHBoxLayout* m_pTopLayout = nullptr;
    QGridLayout* m_pTableLayout = nullptr;

private:
    // The table's own skin style leaves its scroll bars plain.
    void applyScrollBarStyle();

    const int m_nColumns;
};
