#pragma once

#include "IVeskListen.h"
#include "IVeskMultiView.h"
#include "VeskCommonTypes.h"

#include <skinkit/CustomMultiSquare.h>

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>

class CustomMenu;
class IVeskRenderView;
class QAction;
class QLocalTask;
class QMimeData;
class QTimer;

// The centre of the central window: a grid of cells in which each cell shows
// at most one camera view. The grid of the widget library owns the cell
// frames, the current cell, the exchange of two cells and the showing of one
// cell over the whole grid; this widget decides which view sits in which
// cell, applies the window division (one, four or nine windows, or a named
// custom division), keeps the full-screen code of the view area and answers
// the listener messages that concern views (0, 1, 2 and 9).
//
// The views belong to the view registry (COMMONINTERFACE::
// renderWidgetInstance): the grid binds and unbinds them and never deletes
// one itself; a view's identifier is the one the registry keeps it under.
// The views' own operations are reached through COMMONINTERFACE::
// cameraViews(); the main and the central window are called by their
// operations' names, so a window that lacks one only skips that step.
//
// What the user does in the grid: pressing and double-clicking cells, the
// arrow keys and Escape (the central window's key presses arrive through the
// event filter), the context menu with "Clear Image", "Open Image" and the
// full-screen entry, dropping an open camera from the device list onto a
// cell, exchanging two cells with a snapshot of the dragged camera's frame,
// and opening local image and raw files into the selected cell as views -2,
// -3, ... (VeskMultiRenderWidgetInteraction.cpp, VeskMultiRenderWidgetDrop.cpp).
//
// Exactly one instance; it registers itself as the multi-view of
// COMMONINTERFACE and listens on the bus at level 2, after every camera
// view. Everything runs on the GUI thread.
class VeskMultiRenderWidget : public CustomMultiSquare, public IVeskListen, public IVeskMultiView {
    Q_OBJECT
public:
    // The pointer poll's period; every message 9 restarts it.
    static constexpr int kToolBarPollMs = 100;

    explicit VeskMultiRenderWidget(QWidget* parent);
    ~VeskMultiRenderWidget() override;

    // Applies a division. A custom division without stored cell text, and a
    // kind outside 0 to 3, change nothing.
    void setRenderWidLayout(_RENDER_WIDGET_LAYOUT_ layout, const QString& name);
    // Carries the bound views over into the cells of the division just set.
    void doAfterChangeRenderLayout();

    void addRenderWidget(const CustomMultiSquare::CeilIndex& cell, QWidget* view);
    void addRenderWidget(int row, int column, QWidget* view) override;
    void addRenderWidget(int row, int column, int lastRow, int lastColumn, QWidget* view);
    void removeRenderWidget(long cameraId) override;
    QWidget* renderWidget(int row, int column) const override;
    bool cellAt(const QPoint& globalPos, int* row, int* column) override;
    bool currentCell(int* row, int* column) const override;
    int renderWidgetCount() const override;
    QWidget* currentRenderWidget() const { return m_pCurrentView.data(); }
    bool IsContainRenderWidget(QWidget* view) const override;
    using CustomMultiSquare::setCurrentIndex;
    void setCurrentIndex(int row, int column) override;

    void InOrOutFullScreen() override;
    bool IsFullScreen() const override;
    void nextFullScreen(bool previous);
    QWidget* getNextRenderWidget() const;
    QWidget* getPreRenderWidget() const;
    void notifyFullScreenModeChanged(long cameraId);

    int GetLocalFileNumber() const override { return m_nLocalFileNum; }
    void doAfterShot(long cameraId) override;
    QString currentCeilInfo() const override { return m_strCeilInfo; }
    // The division applied last (one window until the first is applied).
    _RENDER_WIDGET_LAYOUT_ appliedLayout() const { return m_eLayout; }
    // The cell that "Open Image" and "Clear Image" act on.
    CustomMultiSquare::CeilIndex selectedCell() const { return m_selectedCell; }
    // The MIME format of a camera dragged from the device list: one
    // big-endian qint32, the camera identifier.
    static const char* const kCameraDragFormat;
    // The camera identifier a drag from the device list carries; false
    // unless the data holds exactly one qint32.
    static bool draggedCameraId(const QMimeData* data, long* id);
    // Writes the camera's current frame to its snapshot file, which the
    // view paints while it is drawn into a drag image.
    void createTempImge(long cameraId);
    // The snapshot file of the camera.
    static QString tempImagePath(long cameraId);

    void CloseCurrentLocalPreview() override;
    void SetOpenLocalFileBtnEnable(bool enable);

    void notify(int message, void* data) override;

    bool doBeforeCheckCellMousePress(QWidget* client, const QPoint& globalPos) override;
    void doMouseDoubleClick(QWidget* client) override;
    void doAfterExchangeCell(CeilIndex from, CeilIndex to) override;
    bool doBeforeExchangeCell(CeilIndex from, QPaintDevice* dragImage, bool& painted) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void on_endDrag() override;
    void on_CloseRenderWidget();
    void on_ToolBarTimer();
    void OnSigLocalFileNumberDecrease();
    void OnFileOpenLocal();

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    using CeilIndex = CustomMultiSquare::CeilIndex;

    // The registry's identifier of a view; false for a widget the registry
    // does not hold.
    static bool viewId(const QWidget* view, long* id);
    static long viewIdOr(const QWidget* view, long fallback);
    // The view's operations, or null while the camera views are not
    // registered (logged once).
    static IVeskRenderView* ops(const QWidget* view);
    // The cell the view is bound to, or an invalid index.
    CeilIndex cellOf(const QWidget* view) const;
    bool isOneWindow() const { return m_eLayout == RENDER_WIDGET_LAYOUT_1X1; }
    // False when the camera may not be bound: no task registry, task or
    // connection, or a Camera Link camera.
    bool mayBindCamera(long cameraId);
    void warnCameraLinkOnce(long cameraId);
    void connectView(QWidget* view);
    // Steps of message 9.
    void closingSteps(long cameraId);
    void restoringSteps();
    void onLayoutChanged();
    void onCurrentCameraChanged(const int* itemType);
    void onViewRemoving(const long* cameraId);
    void onFullScreenChanged(const long* cameraId);
    QWidget* neighbourWithFrames(bool backwards) const;
    // The view bound to the selected cell, or null.
    QWidget* selectedView() const;
    // Moves the current cell (keys) and announces it with message 1.
    void moveCurrent(CustomMultiSquare::Direction direction);
    // Builds the menu and its actions on first use; false when one could
    // not be made or connected.
    bool ensureMenu();
    // The last steps of closing a local-file view already out of its cell:
    // message 13, the end of rendering and the registry's deletion.
    void retireLocalView(QWidget* view, long cameraId);
    void cameraDrop(QDropEvent* event);
    // Gives the registry's views back their independence from the cell
    // frames, so that the grid's destruction deletes none of them.
    void releaseViews();

    bool m_bInCellPress = false;
    long m_lLastLocalId = -1;
    int m_nLocalFileNum = 0;
    QAction* m_pClearAction = nullptr;
    QAction* m_pOpenAction = nullptr;
    QAction* m_pFullScreenAction = nullptr;
    CustomMenu* m_pMenu = nullptr;
    QString m_strBackgroundImage;
    QString m_strBackgroundText;
    QTimer* m_pToolBarTimer = nullptr;
    QPointer<QWidget> m_pCurrentView;
    QPointer<QWidget> m_pCentralWindow;
    // Ordered by the cells' top-left corners, row by row; a lookup by row
    // and column finds the cell that begins there whatever its span. A null
    // entry stands only for the moment of a cell exchange.
    QMap<CeilIndex, QPointer<QWidget>> m_mapRenderWidget;
    CeilIndex m_selectedCell;

    _RENDER_WIDGET_LAYOUT_ m_eLayout = RENDER_WIDGET_LAYOUT_1X1;
    QString m_strCeilInfo;
    // Camera Link cameras whose refusal notice was shown already.
    QSet<long> m_setCameraLinkWarned;
    bool m_bRegistered = false;
};
