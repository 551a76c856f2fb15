#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include "skinkit/CustomWidget.h"
#include "skinkit/SkinkitExport.h"

class QPaintDevice;
class CustomMultiSquarePrivate;

// A skinned grid of rows and columns with one cell frame per cell of its
// layout; a cell may span several rows and columns. The caller puts one
// client widget into each frame, picks the current cell (drawn checked), can
// let one client cover the whole grid, and learns of clicks, double clicks
// and cell exchanges through the do... hooks. Dragging the top strip of the
// current frame onto another cell exchanges the two frames. In exhibition
// mode an INI file places the frames, labels, images and coloured areas of a
// full-screen presentation.
//
// Installing a layout: beginResetFrame(); setRowAndColumn() or
// setCeilsInfo(); endResetFrame(true); setBackgroundInfo();
// setAllCellWidgetVisible(true); setCentralWidget() per filled cell;
// setCurrentIndex(). GUI thread only.
class SKINKIT_EXPORT CustomMultiSquare : public CustomWidget {
    Q_OBJECT
public:
    // One cell: its first row and column and the last ones it covers.
    struct SKINKIT_EXPORT CeilIndex {
        CeilIndex();
        // A last row or last column of exactly -1 means "the first one".
        CeilIndex(int row, int column, int lastRow = -1, int lastColumn = -1);

        bool isValid() const;
        // The other index lies inside this one.
        bool contains(const CeilIndex& other);

        bool operator==(const CeilIndex& other) const;
        bool operator!=(const CeilIndex& other) const;
        // Reading order of the top-left corners; the spans take no part.
        bool operator<(const CeilIndex& other) const;

        int row;
        int column;
        int lastRow;
        int lastColumn;
    };

    enum Direction { Left = 1, Right = 2, Up = 3, Down = 4 };

    // Passed along with a client widget; the grid does not use it.
    enum LabelState { LabelHidden = 0, LabelVisible = 1 };

    explicit CustomMultiSquare(QWidget* parent = nullptr);
    ~CustomMultiSquare() override;

    // Layout text: "rows;columns;(row,column,lastRow,lastColumn)*..." with
    // the cells in reading order.
    static QList<CeilIndex> toCeilIndexs(int rows, int columns);
    static QString toCeilInfos(const QList<CeilIndex>& cells);
    static QList<CeilIndex> toCeilIndexs(const QString& text, int* rows, int* columns);

    void setRowAndColumn(int rows, int columns);
    void setCeilsInfo(const QString& text);
    QString currentCeilInfo() const;
    int rowCount() const;
    int columnCount() const;
    const QList<CeilIndex>& ceilIndexs() const;

    void beginResetFrame();
    void endResetFrame(bool rebuild);

    void setBackgroundInfo(const QString& image, const QString& text);
    void setAllCellWidgetVisible(bool visible);
    void setBackgroundRectColor(const CeilIndex& cell, const QString& color);

    bool setCentralWidget(const CeilIndex& cell, QWidget* widget, LabelState state = LabelHidden);
    bool removeCentralWidget(const CeilIndex& cell);
    bool removeCentralWidget(QWidget* widget);

    void setCurrentIndex(const CeilIndex& index);
    CeilIndex currentIndex() const;
    CeilIndex indexOf(QPoint globalPos);
    CeilIndex moveIndex(Direction direction);
    void setShowBackgroundRect(bool show);

    // Lets the frame of one client widget cover the whole grid and hides the
    // others. Without force it only starts while no client covers the grid;
    // with force it also moves the cover to this client. Null ends it.
    void doFullGeometry(QWidget* widget, bool force);

    using CustomWidget::cSetStyleSelector;
    void cSetStyleSelector(const QString& selector) override;

    virtual void EnterExhibitionMode(const QString& iniFile, const QString& imageFolder);
    virtual void ExitExhibitionMode();
    void SetExhibitionLabelValue(int n, const QString& value);
    void ChangedExhibitionImage(int n, const QString& file);

    // Hooks for subclasses. The client argument is the client widget of the
    // frame concerned, null for an empty frame; the grid ignores the answers
    // of the first three.
    virtual bool doMouseSingleClicked(QWidget* client, const QPoint& globalPos);
    virtual bool doBeforeCheckCellMousePress(QWidget* client, const QPoint& globalPos);
    virtual bool doAfterCheckCellMousePress(QWidget* client, const QPoint& globalPos);
    virtual void doBackgroundShow(QWidget* client);
    virtual void doBackgroundHide(QWidget* client);
    virtual void doMouseDoubleClick(QWidget* client);
    // After every drop or cancelled drag; to is invalid for a drop beside
    // every cell, and equals from when nothing moved.
    virtual void doAfterExchangeCell(CeilIndex from, CeilIndex to);
    // Before a drag starts: false refuses it; setting painted true keeps the
    // drag image as the hook drew it.
    virtual bool doBeforeExchangeCell(CeilIndex from, QPaintDevice* dragImage, bool& painted);

protected slots:
    void on_CellClicked(const QPoint& globalPos);
    void on_CellBackgroundShow();
    void on_CellBackground();
    void on_startDragFrame(const QPoint& globalPos);
    void on_CellMouseDoubleClick();
    void on_ExhibitionAction();

protected:
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class CustomMultiSquarePrivate;
    CustomMultiSquarePrivate* d;
};
