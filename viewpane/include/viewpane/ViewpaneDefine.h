#pragma once

#include <viewpane/ViewpaneExport.h>

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QVector>

// Shape records exchanged with the image view. Positions and sizes are
// fractions of the image ((0, 0) top-left, (1, 1) bottom-right); radii are
// fractions of the image width; angles are degrees, positive turning
// clockwise on the screen. Every default constructor starts from the fixed
// values and then takes the fields marked "from the defaults" from the
// process-wide DefaultShapeParam, so SetDefaultShapeParam changes the records
// built after it and none built before.

// Library status codes.
constexpr unsigned int VIEWPANE_OK = 0;
constexpr unsigned int VIEWPANE_E_NOT_AVAILABLE = 0x2300;
constexpr unsigned int VIEWPANE_E_NO_TARGET = 0x2301;
constexpr unsigned int VIEWPANE_E_NO_MEMORY = 0x2302;

struct VIEWPANE_EXPORT DefaultShapeParam {
    DefaultShapeParam();

    bool bFill;
    int nLineWidth;
    bool bPolygonClosed;
    QColor colorLine;
    QColor colorSecond;
    QColor colorFill;
    QColor colorThird;
    QColor colorDelete;
    int nRectMinWidth;
    int nRectMinHeight;
    int nRectArrowType;
    bool bPolygonAdjustable;
};

// The process-wide defaults. Read them here; change them only through
// SetDefaultShapeParam, on the GUI thread and not while records are built on
// another thread (the instance has no lock).
VIEWPANE_EXPORT const DefaultShapeParam* GetDefaultShapeParam();
VIEWPANE_EXPORT void SetDefaultShapeParam(const DefaultShapeParam& param);

struct VIEWPANE_EXPORT PointShape {
    PointShape();

    double dX;
    double dY;
    QColor color;
    bool bScaleWithZoom;
    int nLineWidth;
    float fPointSize;
    int nCrossSize;
    int nReserved1;
    int nReserved2;
};

struct VIEWPANE_EXPORT LineShape {
    LineShape();

    // All four coordinates within [0, 1]; -1 marks an unset end.
    bool isValid() const;

    double dX1;
    double dY1;
    double dX2;
    double dY2;
    QColor color;
    int nLineWidth;
    bool bInfinite;
    bool bReserved;
    bool bDotted;
    bool bSolidArrow;
    int nArrowFlags; // 1: arrowhead at the first end, 2: at the second
};

struct VIEWPANE_EXPORT CircleShape {
    CircleShape();

    double dCenterX;
    double dCenterY;
    QColor color;
    QColor colorFill;
    QColor colorThird;
    int nLineWidth;
    float fRadius;
    bool bFullCircle;
    bool bMajorArc;
    QPointF ptArcStart;
    QPointF ptArcEnd;
    float fFillOpacity;
    bool bFill;
    int nDrawID;
    bool bAllowOutside;
    bool bAdjustable;
};

struct VIEWPANE_EXPORT CircleArrayShape {
    CircleArrayShape();

    double dCenterX;
    double dCenterY;
    QColor color;
    int nLineWidth;
    float fRadius;
    float fStartAngle;
    float fEndAngle;
    int nDrawID;
    int nElementWidth;
    int nElementHeight;
    int nElementCount;
};

struct VIEWPANE_EXPORT RectShape {
    RectShape();

    double dX;
    double dY;
    double dWidth;
    double dHeight;
    QColor color;
    QColor colorSecond;
    QColor colorFill;
    QColor colorThird;
    QColor colorDelete;
    QColor colorText; // invalid: the text takes the pen colour
    QColor colorTextBack; // invalid: no text background
    int nLineWidth;
    bool bFill;
    bool bRotatable;
    bool bAdjustable;
    bool bShowDetail;
    bool bDeleteMarked;
    bool bShowSize;
    float fAngle;
    float fFillOpacity;
    int nDrawID;
    QString strText;
    int nFontSize;
    int nMinWidth; // image pixels
    int nMinHeight; // image pixels
    int nArrowType;
    int nPenStyle; // a Qt::PenStyle
};

struct VIEWPANE_EXPORT RectArrayShape {
    RectArrayShape();

    double dX;
    double dY;
    double dWidth;
    double dHeight;
    QColor color;
    QColor colorSecond;
    int nLineWidth;
    int nReserved;
    int nColumns;
    int nRows;
    int nColumnGap; // image pixels
    int nRowGap; // image pixels
    int nDrawID;
    int nFontSize;
    int nFirstNumber;
    bool bShowNumbers;
};

struct VIEWPANE_EXPORT PolygonShape {
    PolygonShape();

    QVector<QPointF> vecPoints;
    QColor color;
    QColor colorSecond;
    QColor colorFill;
    QColor colorThird;
    QColor colorDelete;
    int nLineWidth;
    int nFontSize;
    bool bFill;
    bool bDeleteMarked;
    bool bClosed;
    bool bShowVertexNumbers;
    bool bAdjustable;
    float fFillOpacity;
    int nDrawID;
    bool bSelectable;
};

struct VIEWPANE_EXPORT AnnulusShape {
    AnnulusShape();

    double dCenterX;
    double dCenterY;
    QColor color;
    QColor colorFill;
    QColor colorThird;
    QColor colorDelete;
    int nLineWidth;
    float fInnerRadius;
    float fOuterRadius;
    float fStartAngle;
    float fEndAngle;
    float fFillOpacity;
    bool bFill;
    int nDrawID;
    bool bReserved;
    bool bDeleteMarked;
    bool bShowDirection;
    bool bAdjustable;
};

struct VIEWPANE_EXPORT StringShape {
    StringShape();

    bool bImageCoordinate; // true: the positions are image pixels
    bool bReserved;
    QPixmap pixmap;
    double dPixmapX;
    double dPixmapY;
    double dPixmapWidth;
    double dPixmapHeight;
    QColor color;
    double dX;
    double dY;
    QString strText;
    QFont font;
    float fAngle;
};

// A rotated rectangle given by up to three clicked points.
struct VIEWPANE_EXPORT RolateRectShapeEx {
    RolateRectShapeEx();

    QVector<QPointF> vecPoints;
    int nReserved;
    QColor color;
    QColor colorSecond;
    QColor colorFill;
    QColor colorThird;
    QColor colorDelete;
    int nLineWidth;
    bool bFill;
    float fFillOpacity;
};

// What a mouse drag draws; also the kind of SetAdjustShapeAvailable and of
// SigShapeChanged.
enum DrawZoomShape {
    DRAW_NONE = 0, // select, move and resize; as an adjust kind: all kinds
    DRAW_POINT = 1,
    DRAW_NO_ACTION = 2,
    DRAW_LINE = 3,
    DRAW_CIRCLE = 4,
    DRAW_RECT = 5,
    DRAW_ROTATABLE_RECT = 6,
    DRAW_POLYGON = 7,
    DRAW_ANNULUS = 8,
    DRAW_ARRAY_RECT = 9,
    DRAW_ARRAY_CIRCLE = 10,
    DRAW_DELETE = 11,
    DRAW_DELETE_RECT = 12,
    DRAW_ROLATE_RECT_EX = 13,
    DRAW_FOLLOW_CURSOR_RECT = 14,
};

enum _RENDER_WIDGET_DISPLAY_TYPE_ {
    RENDER_DISPLAY_IMAGE = 1,
    RENDER_DISPLAY_PROFILE = 2,
    RENDER_DISPLAY_POINT_CLOUD = 3,
    RENDER_DISPLAY_POINT_CLOUD_EX = 4,
};

// One camera frame handed to the view; the reserved fields are copied with
// the frame and never read.
struct _RENDER_FRAME_INFO_ {
    unsigned char* pData = nullptr;
    unsigned int nPixelType = 0;
    int nWidth = 0;
    int nHeight = 0;
    unsigned int nDataLen = 0;
    unsigned int nFrameNum = 0;
    unsigned int nReserved1 = 0;
    unsigned int nReserved2 = 0;
    unsigned int nReserved3 = 0;
    unsigned int nReserved4 = 0;
    unsigned int nReserved5 = 0;
};

enum _RENDER_RANGE_IMAGE_MODE_ {
    RANGE_IMAGE_AUTO = 1,
    RANGE_IMAGE_ABSOLUTE = 2,
    RANGE_IMAGE_PERCENT = 3,
};

enum _DEPTH_UNIT_TIP_ {
    DEPTH_UNIT_NONE = 0,
    DEPTH_UNIT_UM = 1,
    DEPTH_UNIT_MM = 2,
};

enum _MOUSE_CURSOR_TYPE_ {
    MOUSE_CURSOR_ROTATE = 0,
    MOUSE_CURSOR_INSIDE = 1,
    MOUSE_CURSOR_HANDLE = 2,
};

enum _PROFILE_WIDGET_STYLE_ {
    PROFILE_STYLE_DARK = 0,
    PROFILE_STYLE_LIGHT = 1,
    PROFILE_STYLE_DARK_NO_TICKS = 2,
};

// Accepted by SetRenderEngine and not told apart.
enum _LUMO_RENDER_ENGINE_TYPE_ {
    LUMO_RENDER_ENGINE_DEFAULT = 0,
    LUMO_RENDER_ENGINE_OPENGL = 1,
};

enum _RENDER_WIDGET_FOUR_CORNER_ {
    CORNER_LEFT_TOP = 0,
    CORNER_RIGHT_TOP = 1,
    CORNER_RIGHT_BOTTOM = 2,
    CORNER_LEFT_BOTTOM = 3,
};
