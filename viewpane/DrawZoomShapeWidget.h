#pragma once

#include "DisplayZoomShapeWidget.h"

#include <QColor>
#include <QCursor>
#include <QLineF>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class DrawMaskEraserImageWidget;
class QLabel;
class QTimer;

// Both coordinates within [0.0001, 0.9999] (the float values of the bounds).
bool CheckBoundaryPoint(const QPointF& p);
float GetPoint2PointDist(const QPointF& a, const QPointF& b);
// Distance of p from the infinite line through a and b; 0 when a and b are
// closer than 0.0001.
float GetPoint2LineDist(const QPointF& p, const QPointF& a, const QPointF& b);

// The image label on which the user draws new shapes and edits the stored
// ones with the mouse. Every shape drawn goes into the shape group
// GetCurrentEditType() with SetCurrentDrawID's value in its nDrawID, and is
// reported by SigShapeChanged(kind, index in its vector) and, for
// rectangles, SigDrawROIDone. A shape the store refuses is reported by
// nothing.
//
// Drawing kinds (SetMouseDrawShape): 0 edit mode, 1 point, 3 line (two
// clicks), 4 circle (drag from the centre), 5 rectangle, 6 rotatable
// rectangle, 7 polygon (clicks; closes near the first vertex, on a double
// click or at the vertex limit), 8 annulus, 9 rectangle array, 10 array
// circle, 11 delete the pressed shape, 12 delete rectangle, 13 rectangle of
// three clicks, 14 the rectangle that follows the cursor. Any other value
// draws nothing. With a polygon vertex limit below 3 no polygon is begun.
// A press that draws holds the image still, whether or not dragging the
// image is available.
//
// Editing (kind 0, with the kind's SetAdjust...Enable switch on): the
// shape under the pointer shows its handles; a press on it and a drag move,
// resize or turn it; the release reports it by SigShapeChanged. Deleting
// (kind 11, DeleteShapeAfterRightBtn, the Delete key) acts only on the kinds
// whose shape the last press hit, and forgets that press afterwards; a
// press record also lapses when its kind's vector is replaced, emptied or
// shortened, or the current group changes, so that a stale index never
// names another shape.
//
// Keys reach the view only while it has the keyboard focus, which a press
// gives it; it never grabs the keyboard, so a field beside it keeps the
// keys typed into it while the pointer rests over the image.
//
// Threads: GUI thread only, but for the store operations of the base
// class. The drawing reads the stores under m_mutexShape and adds only
// through the store operations, which lock it themselves; it never calls
// one while holding the lock. Edits (drags, vertex edits, deletions, delete
// marks) take the lock themselves and replace or remove records whole,
// after checking that the kind's vector is still the one the press saw.
//
// This part also holds the geometry the editor decides with: where the
// mouse is relative to a shape (the position codes below), how a shape
// stays inside the image and how three clicked points become a turned
// rectangle. Mouse and shape arguments of the hit tests are widget pixels,
// radii too.
//
// Position codes (0: not hit):
//   rectangle: 1-4 corner up-left / up-right / down-right / down-left of the
//     centre on the screen, 5 body, 6 rotation handle, 7 detail marker,
//     8-11 left / top / right / bottom edge strip (unturned only),
//     12 / 13 left / right side handle (rotatable only)
//   circle: 1 inside, 2 radius handle
//   arc: 1 inside, 3 start-angle handle, 4 end-angle handle
//   annulus: 1 inside the outer circle, 2 / 3 inner radius at the start /
//     end angle, 4 / 5 outer radius at the start / end angle
//   polygon: 1 inside, 2 on a vertex
//   line: 1 first end, 2 second end, 3 near the line
class DrawZoomShapeWidget : public DisplayZoomShapeWidget {
    Q_OBJECT

public:
    explicit DrawZoomShapeWidget(QWidget* parent);
    ~DrawZoomShapeWidget() override;

    // Switching the kind resets the record being drawn of the new kind. A
    // value outside 0..14 is kept as DRAW_NO_ACTION.
    void SetMouseDrawShape(DrawZoomShape kind);
    DrawZoomShape GetMouseDrawShape() const;
    // Nothing is drawn while the current group holds this many shapes
    // (lines, points, circles, rectangles, polygons and annuli together);
    // the initial 0 allows none.
    void SetMaxDragDrawNum(int count);
    void SetCurrentDrawID(int id);
    bool IsDragDrawMax();
    // The maximum becomes the count of one kind in the current group plus
    // one (1 points, 4 circles, 5 and 6 rectangles, 7 polygons, 8 annuli);
    // any other kind sets 0.
    void ResizeDragDrawNum(int kind);
    // Kind 14's rectangle, all fields. SetMouseDrawShape(14) resets it, so
    // set it after the kind.
    void SetFollowCursorRectShape(const RectShape& shape);

    void SetAdjustRectEnable(bool enable);
    void SetAdjustArrayRectEnable(bool enable);
    void SetAdjustCircleEnable(bool enable);
    void SetAdjustArrayCircleEnable(bool enable);
    void SetAdjustPolygonEnable(bool enable);
    void SetAdjustAnnulusEnable(bool enable);
    void SetAdjustLineEnable(bool enable);
    // 0: whether every kind is switched on.
    bool GetAdjustShapeEnable(DrawZoomShape kind) const;

    int GetFocusRectIndex() const;
    int GetFocusArrayRectIndex() const;
    // Whether a polygon, rectangle, circle, annulus or line is pressed;
    // pressed arrays do not count.
    bool IsHoverShape() const;
    void CopyClickPosInfo();
    // Clears every kind's focus code; the indices stay.
    void InitShapeFocusPos();

    void SetMouseCursorTypeFilePath(_MOUSE_CURSOR_TYPE_ kind, const QString& file);
    DrawMaskEraserImageWidget* GetDrawEraserWidget() const;
    void SetForceEraserCursor(bool force);
    void SetEraserColor(const QColor& fill, const QColor& border);
    void SetEraserBorderWidth(int width);

    // Any int: a type other than these draws no lines.
    enum RESULT_DIST_TYPE : int {
        RESULT_DIST_HORIZONTAL = 0,
        RESULT_DIST_VERTICAL = 1,
        RESULT_DIST_STRAIGHT = 2,
    };
    // A measured distance between two image pixels: dimension lines in the
    // current line group and a label with the text at their midpoint.
    void AddTwoPointsDist(const QPointF& a, const QPointF& b, const QString& text, RESULT_DIST_TYPE type);
    // Empties the current line group and hides the label.
    void ClearResultContents();
    // The interval of SigTimerUpdateMouseInImagePos; below 1 stops it.
    void SetMouseInImagePosUpdateTimer(int ms);
    // The render widget's right-click deletion.
    void DeleteShapeAfterRightBtn();

    // Signed angle in radians at p1 between the rays to p0 and p2; 0 when
    // either ray has no length.
    static double GetThrePointsAngle(const QPointF& p0, const QPointF& p1, const QPointF& p2);
    static int GetRectCornerPos(const QPointF& corner, const QPointF& centre);
    static void SwapTwoPoints(QPointF& a, QPointF& b);
    void AdjustPoint(QPointF& p);
    // The w x h box on the arc of radius r at the angle (degrees, counted
    // counter-clockwise on the screen).
    static QRectF GetArcPointRect(const QPointF& centre, float radius, float angle, int w, int h);
    static QList<QRectF> GetBorderRectsFromRect(const QRectF& rect, int width);

    int GetMousePosInRect(
        const QPointF& mouse, const QRectF& rect, float angle, bool showDetail, bool rotatable, float& dist);
    void GetDetailWidgetPos(const QVector<QPointF>& corners, QLineF& line, QRectF& box);
    int GetMousePosInCircle(const QPointF& mouse, const QPointF& centre, float radius, float& dist);
    int GetMousePosInArc(
        const QPointF& mouse, const QPointF& centre, float radius, float startAngle, float endAngle);
    int GetMousePosInAnnulus(const QPointF& mouse, const QPointF& centre, float innerRadius,
        float outerRadius, float startAngle, float endAngle);
    int GetMousePosInPolygon(const QPointF& mouse, const QVector<QPointF>& vertices, int& edge, float& dist);
    int GetMousePosInLine(const QPointF& mouse, const QPointF& p1, const QPointF& p2);

    // Keeps a circle (normalised centre, radius a fraction of the width)
    // inside the image: moved when keepRadius, shrunk otherwise.
    void AdapteCircleParam(float& cx, float& cy, float& radius, bool keepRadius);
    // Grows a rectangle to its minimum size in image pixels and moves it
    // back by what the growth pushed past the right or bottom border.
    void AdapteRectParam(RectShape& rect);
    bool RolateRectEx2QRectF(const RolateRectShapeEx& shape, RectShape& rect);
    // Whether the rectangle of the first three points (the third a
    // candidate) stays inside the device.
    bool CheckRolateRectExPos(QVector<QPointF>& points);

signals:
    void SigDrawROIDone(const QRectF& rect, float fAngle);
    void SigRectPosChanged();
    void SigShapeChanged(int nShapeType, int nIndex);
    void SigAnnulusPosChanged();
    void SigMouseInImagePosChanged(const QPoint& pos);
    void SigTimerUpdateMouseInImagePos(const QPoint& pos);
    void SigMousePressInDetailPos(int nRectIndex, const QPoint& pos);
    void SigDrawDeleteROIDone(const QMap<int, QVector<int>>& mapShapeInfo);

public slots:
    void OnUpdateMousePosTimerTrigged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The drawing steps of the event handlers, per drawing kind. pressN
    // and curN are the press and cursor points, normalised and clamped.
    // True when the press closed the polygon, which ends the press.
    bool HandleMousePressDrawShape(const QPointF& pressN);
    void HandleMouseMoveDrawShape(const QPointF& pressN, const QPointF& curN);
    void HandlePaintDragShape();
    enum class DrawRelease {
        HandOn, // not a finished drawing: the edit report follows
        Done, // a drawing finished, added or refused
        Stop, // nothing more for this release
    };
    DrawRelease HandleMouseReleaseDrawShape();
    void HandleRightButtonDrawShape();
    void HandleDoubleClickDrawShape();

    // The corner handle under the cursor, as the last rectangle hit test
    // found it (widget pixels).
    QPointF m_pointFocusOppositeCorner;
    QPointF m_pointFocusNextCorner;
    bool m_bFocusCornerOdd = false;
    // The polygon vertex under the cursor, -1 none.
    int m_nFocusPolygonPointIndex = -1;

private:
    // The editing steps the event handlers call: focus searches, drags,
    // handles, deletion, cursors and position reports. Any change they make
    // to stored shapes is made under m_mutexShape, replacing the record
    // whole, as every other writer of the stores does.
    void HandleMouseMoveDragRectParams(const QPoint& p, int W, int H);
    void HandleMouseMoveDragArrayRectParams(const QPoint& p, int W, int H);
    void HandleMouseMoveRectPos(int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN);
    void HandleMouseMoveArrayRectPos(
        int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN);
    void HandleMouseMoveDragCircleParams(const QPoint& p, int W, int H);
    void HandleMouseMoveCirclePos(int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN);
    void HandleMouseMoveDragArrayCircleParams(const QPoint& p, int W, int H);
    void HandleMouseMoveArrayCirclePos(
        int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN);
    void HandleMouseMoveDragPolygonParams(const QPoint& p, int W, int H);
    void HandleMouseMovePolygonPos(int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN);
    void HandleMouseMoveDragAnnulusParams(const QPoint& p, int W, int H);
    void HandleMouseMoveAnnulusPos(int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN);
    void HandleMouseMoveDragLineParams(const QPoint& p, int W, int H);
    void HandleMouseMoveLinePos(int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN);
    void HandleMouseMoveMouseType();
    void HandleMouseMoveImagePos(const QPoint& p, int W, int H);
    void HandleRightButtonPolygonVertex(const QPoint& p, int W, int H);
    void DeleteShape();
    void HandleDrawingDeleteRectEvent(const QRectF& rect);
    void HandleDeleteKey(QKeyEvent* event);
    void GenerateFourTinyRects(const RectShape& rect);
    void HandlePaintDragRectShapes();
    void HandlePaintDragCircleShapes();
    void HandlePaintDragPolygonShapes();
    void HandlePaintDragAnnulusShapes();
    void HandlePaintDragLineShapes();
    void HandleEraserMouseCursor();
    void PlaceResultLabel();

    // The editable kinds in the order of their record slots.
    enum EditSlot {
        SlotRect,
        SlotArrayRect,
        SlotCircle,
        SlotArrayCircle,
        SlotAnnulus,
        SlotPolygon,
        SlotLine
    };
    static constexpr int kEditSlots = 7;
    static int SlotKind(int slot);
    // Forgets the press and focus records of every kind whose current
    // vector changed since they were taken.
    void DropStaleRecords();
    void ResetRecords(int slot);
    // Copies of the current group's vector or one record, under the lock.
    template <typename T> QVector<T> CurrentShapes(const QMap<int, QVector<T>>& map);
    template <typename T> bool ReadCurrent(const QMap<int, QVector<T>>& map, int index, T& out);
    // Replaces record index of the current group whole, unless the vector
    // changed since the records were taken.
    template <typename T> bool WriteCurrent(QMap<int, QVector<T>>& map, int slot, int index, const T& record);
    QCursor CustomCursor(int kind) const;

    // The edit report of a release with a press code set.
    void ReportEditedShape();
    // Press snapshots of the shapes whose focus index is valid.
    void TakePressSnapshots();
    // The number of shapes of one drawing kind in the current group.
    int CurrentStoreCount(int kind);
    // SigShapeChanged(kind, last index of the kind's current vector).
    void ReportDrawnShape(int kind, int storeKind);

    bool m_bMousePressed = false;
    bool m_bForceEraserCursor = false;
    int m_nMaxDragDrawNum = 0;
    int m_nCurrentDrawID = 0;
    DrawZoomShape m_eMouseDrawShape = DRAW_NONE;
    QPoint m_pointPress;
    QPointF m_pointCursor;
    bool m_bPolygonClosed = false;
    bool m_bLineStarted = false;
    // The press of the left button in progress added a point.
    bool m_bPressAddedPoint = false;
    bool m_bAdjustRectEnable = false;
    bool m_bAdjustArrayRectEnable = false;
    bool m_bAdjustCircleEnable = false;
    bool m_bAdjustArrayCircleEnable = false;
    bool m_bAdjustPolygonEnable = false;
    bool m_bAdjustAnnulusEnable = false;
    bool m_bAdjustLineEnable = false;
    int m_nFocusRectIndex = -1;
    int m_nPressRectIndex = -1;
    float m_fPressRectAngle = 0.0f;
    int m_nFocusRectPos = 0;
    int m_nPressRectPos = 0;
    QRectF m_rectPressRect;
    int m_nFocusArrayRectIndex = -1;
    int m_nPressArrayRectIndex = -1;
    int m_nFocusArrayRectPos = 0;
    int m_nPressArrayRectPos = 0;
    QRectF m_rectPressArrayRect;
    int m_nFocusCircleIndex = -1;
    int m_nPressCircleIndex = -1;
    int m_nFocusCirclePos = 0;
    int m_nPressCirclePos = 0;
    QPointF m_pointPressCircleCenter;
    int m_nFocusArrayCircleIndex = -1;
    int m_nPressArrayCircleIndex = -1;
    float m_fPressArrayCircleStartAngle = 0.0f;
    float m_fPressArrayCircleEndAngle = 0.0f;
    int m_nFocusArrayCirclePos = 0;
    int m_nPressArrayCirclePos = 0;
    QPointF m_pointPressArrayCircleCenter;
    int m_nFocusAnnulusIndex = -1;
    int m_nPressAnnulusIndex = -1;
    float m_fPressAnnulusStartAngle = 0.0f;
    float m_fPressAnnulusEndAngle = 0.0f;
    int m_nFocusAnnulusPos = 0;
    int m_nPressAnnulusPos = 0;
    QPointF m_pointPressAnnulusCenter;
    int m_nFocusPolygonIndex = -1;
    int m_nPressPolygonIndex = -1;
    int m_nFocusPolygonPos = 0;
    int m_nPressPolygonPos = 0;
    QVector<QPointF> m_vecPressPolygonPoints;
    int m_nPressPolygonPointIndex = -1;
    int m_nFocusPolygonEdgeIndex = -1;
    int m_nFocusLineIndex = -1;
    int m_nPressLineIndex = -1;
    int m_nFocusLinePos = 0;
    int m_nPressLinePos = 0;
    QLineF m_linePressLine;
    QPointF m_pointPressOppositeCorner;
    QPointF m_pointPressNextCorner;
    bool m_bPressCornerOdd = false;
    QVector<RectShape> m_vecFourTinyRects;
    CircleShape m_circleRotateHandle;
    LineShape m_lineRotateHandle;
    PolygonShape m_polygonDrawing;
    RectShape m_rectDrawing;
    CircleShape m_circleDrawing;
    AnnulusShape m_annulusDrawing;
    LineShape m_lineDrawing;
    RectArrayShape m_arrayRectDrawing;
    CircleArrayShape m_arrayCircleDrawing;
    RolateRectShapeEx m_rolateRectDrawing;
    RectShape m_rectFollowCursor;
    QPointF m_pointResultLabel;
    QLabel* m_pResultLabel = nullptr;
    DrawMaskEraserImageWidget* m_pDrawEraserWidget = nullptr;
    QColor m_colorEraserFill { 173, 195, 230, 100 };
    QColor m_colorEraserBorder { 0, 0, 0, 255 };
    int m_nEraserBorderWidth = 2;
    QMap<int, QString> m_mapCursorFilePath;
    QTimer* m_pMouseInImagePosTimer = nullptr;
    // The store revisions and group the records were taken at.
    quint64 m_nSeenRevision[kEditSlots] = {};
    int m_nSeenGroup = 0;
};
