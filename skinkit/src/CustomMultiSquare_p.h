#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

#include "skinkit/CustomBackgroundWidget.h"
#include "skinkit/CustomMultiSquare.h"

class QAction;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QPainter;
class CustomMenu;

// What an exhibition file describes. Positions and sizes are fractions of
// the grid's width (x, width) and height (y, height).
struct ExhibitionSheet {
    struct Area {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };
    struct Text {
        Area area;
        QString text;
    };
    struct ColorArea {
        Area area;
        QColor color;
    };
    struct Image {
        QString file;
        float x = 0;
        float y = 0;
    };

    // Cells of the one row; "RenderRect/size", bounded.
    int cells = 1;
    QVector<Area> renderRects;
    QVector<Text> texts;
    QVector<ColorArea> colorRects;
    QVector<Image> images;
    QString background;

    // Reads the file; a missing or unreadable one gives the defaults. Entry
    // counts beyond the bounds are cut with a log line.
    static ExhibitionSheet read(const QString& path);
    // The pixel rectangle of an area on a grid of that size: each fraction
    // times its side, truncated toward zero, in the range a widget takes.
    static QRect toRect(const Area& area, int width, int height);
    static int toPixel(float fraction, int side);
};

// The grid's state. Frames are registered in the map under their cell and
// found by the cell's top-left corner; the cell list is compared on all
// four fields.
class CustomMultiSquarePrivate {
public:
    using CeilIndex = CustomMultiSquare::CeilIndex;

    explicit CustomMultiSquarePrivate(CustomMultiSquare* q);

    // Frames and layout.
    void initCtr();
    void clearInfo();
    void init(bool rebuild, bool onlyIfResized);
    void updateWidChecked(CustomBackgroundWidget* frame);
    CustomBackgroundWidget* frameAt(const CeilIndex& cell) const;
    CeilIndex cellOf(const CustomBackgroundWidget* frame) const;
    bool isListed(const CeilIndex& cell) const;
    bool isRegistered(const CustomBackgroundWidget* frame) const;
    // Hides the frames the map no longer holds and deletes those that no
    // longer hold any widget of the caller's.
    void retireFrames(const QList<CustomBackgroundWidget*>& frames);
    void forgetClient(QWidget* client, const CustomBackgroundWidget* keeper);
    static QRect cellRect(const CeilIndex& cell, int rows, int columns, int width, int height, int space);

    // Cell exchange by drag and drop.
    void dragFrame(const QPoint& globalPos, QObject* sender);
    void rollbackWidget();
    void dragEnter(QDragEnterEvent* event);
    void dragMove(QDragMoveEvent* event);
    void dragLeave(QDragLeaveEvent* event);
    void drop(QDropEvent* event);
    void exchange(const CeilIndex& from, const CeilIndex& to);

    // Exhibition mode.
    void layoutExhibition();
    void paintExhibition(QPainter* painter);
    QPixmap loadImage(const QString& file) const;

    bool m_bShowChecked = true;
    bool m_bFramesReady = true;
    bool m_bExhibition = false;
    int m_nRows = -1;
    int m_nColumns = -1;
    int m_nLastWidth = -1;
    int m_nLastHeight = -1;
    QString m_strCeilsInfo;
    CustomMultiSquare* q_ptr;
    CustomBackgroundWidget* m_pCurrentFrame = nullptr;
    CustomBackgroundWidget* m_pFullFrame = nullptr;
    CeilIndex m_currentIndex;
    CeilIndex m_dragIndex;
    QMap<CeilIndex, CustomBackgroundWidget*> m_frames;
    QList<CeilIndex> m_cells;
    QList<QLabel*> m_exhibitionLabels;
    QList<QString> m_exhibitionTexts;
    QString m_strExhibitionFile;
    QString m_strExhibitionFolder;
    QAction* m_pExitAction = nullptr;
    CustomMenu* m_pMenu = nullptr;
    QMap<QString, QPixmap> m_imageCache;
    // The frame being dragged, so that no clearing deletes it meanwhile.
    QPointer<CustomBackgroundWidget> m_pDragFrame;
};
