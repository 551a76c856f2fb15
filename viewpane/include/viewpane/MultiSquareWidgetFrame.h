#pragma once

#include <viewpane/ViewpaneExport.h>

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QHBoxLayout;
class SquareWidgetToolBar;

// A grid of rows x columns cells holding the host's widgets; a widget may
// span a rectangle of cells, and every cell no widget covers gets an empty
// 1 x 1 filler. Each placed region sits in a framed container with a title
// bar (hidden until SetToolBarVisible). A click gives a region the focus
// frame; in edit mode clicks toggle it, so several regions can be selected.
//
// Regions are QRects with rows in x and columns in y: left = first row,
// top = first column, right = last row, bottom = last column, inclusive.
//
// The host's widgets are not owned. The frame watches them: a widget the host
// deletes while it is listed is dropped at the next layout pass, and widgets
// still inside a container when the frame goes are handed back parentless
// rather than deleted with it. A widget whose region is removed stays in its
// last container, hidden, as containers are reused for other regions.
//
// GUI thread only.
class VIEWPANE_EXPORT MultiSquareWidgetFrame : public QWidget {
    Q_OBJECT

public:
    struct SINGLE_SQUARE_INFO {
        int nID = -1;
        QRect rcSquare;
        QPointer<QWidget> pWidget;
    };

    struct SQUARE_FRAME_INNER_INFO {
        QWidget* pFrameWidget = nullptr;
        QPointer<QWidget> pWidget;
        SquareWidgetToolBar* pToolBar = nullptr;
        int nID = -1;
        QRect rcSquare;
        bool bFocused = false;
    };

    // Each side of the grid lies in [MIN_SQUARE_SIDE, MAX_SQUARE_SIDE]; the
    // upper bound keeps a layout pass from creating containers without end.
    static constexpr int MIN_SQUARE_SIDE = 2;
    static constexpr int MAX_SQUARE_SIDE = 64;

    // Throws std::bad_alloc when the grid layout cannot be made.
    explicit MultiSquareWidgetFrame(QWidget* parent);
    ~MultiSquareWidgetFrame() override;

    // Status codes as ViewpaneDefine.h names them: 0, 0x2301 for a refused
    // argument, 0x2302 when the layout pass ran out of memory, in which case
    // the previous grid and regions are kept.
    unsigned int SetSquareSize(int rows, int columns);
    unsigned int SetSquareInfo(const SINGLE_SQUARE_INFO& info);
    unsigned int RemoveSquareWidget(QWidget* widget);
    void ClearSquareWidgets();
    void SetEditState(bool edit);
    QWidget* GetWidgetByID(int id) const;
    QWidget* GetFocusedWidget() const;

    void SetBtnIcon(int btnMask, const QStringList& icons);
    void SetToolBarTitle(int id, const QString& title);
    void SetBtnVisible(int id, int btnMask, bool visible);
    void SetToolBarVisible(int id, bool visible);

signals:
    void SigBtnClicked(int nID, int nBtnType);
    void SigMouseDoubleClicked(int nID);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class MultiSquareWidgetFrameTestAccess;

    struct ListedSquare {
        SINGLE_SQUARE_INFO info;
        // Tells a host widget that was destroyed from a region given without one.
        bool bHadWidget = false;
    };

    // false when a container could not be made; the containers are then back
    // where they were and nothing else changed.
    bool UpdateLayout();
    bool AddContainer();
    void PlaceContainer(QWidget* container, const QRect& region);
    void ApplyFocusStyle(const SQUARE_FRAME_INNER_INFO& inner);
    SquareWidgetToolBar* ToolBarOf(int id) const;
    void PlaceToolBar(const SQUARE_FRAME_INNER_INFO& inner);

    int m_nRows = 1;
    int m_nColumns = 1;
    bool m_bEditState = false;
    QList<ListedSquare> m_listSquareInfo;
    QList<QHBoxLayout*> m_listLayouts;
    QList<QWidget*> m_listFrameWidgets;
    QList<SquareWidgetToolBar*> m_listToolBars;
    QGridLayout* m_pGridLayout = nullptr;
    QList<SQUARE_FRAME_INNER_INFO> m_listInnerInfo;
    // Every host widget ever put into a container, to hand back on destruction.
    QList<QPointer<QWidget>> m_listHostWidgets;
    // Host widgets the frame hid when their region went; shown again when
    // the host places them anew.
    QList<QPointer<QWidget>> m_listHiddenWidgets;
    // Makes a container's widget; tests replace it to fail an allocation.
    std::function<QWidget*(QWidget* parent)> m_fnNewContainer;
};
