#pragma once

#include <viewpane/ViewpaneDefine.h>

#include <QCursor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QVector>

#include <atomic>
#include <mutex>

class QPaintDevice;
class QPainter;
class QwtPlot;
class QWidget;

// The ROI shapes shown over the laser-profile plot and their painting onto
// the plot's canvas. Unlike the image view's store, every coordinate is in
// the plot's axis units (x across the laser line, the profile value on the
// y axis); conversions to canvas pixels go through the plot's canvas maps,
// so the shapes follow panning and zooming. The canvas hands its mouse and
// key events here in axis units for drawing and editing.
//
// Threads: the store operations may be called from any thread; each holds
// m_mutexShape for its work on the maps. Every reader of the maps holds it
// too: painting takes a copy of the maps with buffers of their own under
// the lock and paints from it with the lock released; the editing reads and
// writes the current group under the lock. Nothing calls a store operation
// while holding the lock, so it is never taken twice by one thread. The
// repaint a store operation asks for is handed to the GUI thread when it is
// called from another one. Records in the maps are replaced whole; their own
// containers (vertex lists, texts) are never changed in place.
//
// The editing state (focus, press and drawing records) belongs to the GUI
// thread. A store call that replaces or clears a kind only raises a flag;
// the next event or paint on the GUI thread drops that kind's selection, so
// a stale index never names a shape the user did not pick.
class DrawImageShapeModel : public QObject {
    Q_OBJECT

public:
    DrawImageShapeModel();
    ~DrawImageShapeModel() override;

    // The maps as one painting sees them.
    struct ShapeMaps {
        QMap<int, QVector<StringShape>> strings;
        QMap<int, QVector<PointShape>> points;
        QMap<int, QVector<PointShape>> pointCloud;
        QMap<int, QVector<LineShape>> lines;
        QMap<int, QVector<CircleShape>> circles;
        QMap<int, QVector<CircleArrayShape>> arrayCircles;
        QMap<int, QVector<RectShape>> rects;
        QMap<int, QVector<RectArrayShape>> arrayRects;
        QMap<int, QVector<PolygonShape>> polygons;
        QMap<int, QVector<AnnulusShape>> annuluses;
    };

    // Set-up (GUI thread).
    void SetDrawObject(QPaintDevice* device);
    void SetCurrentEditType(int editType);
    int GetCurrentEditType() const;
    void SetDrawPolygonMaxPointNum(int count);
    // Asks for one repaint of the canvas, on the GUI thread whichever thread
    // asks; nothing without a canvas.
    void UpdateDisplay();

    // Store.
    void AddPoint(const PointShape& shape, bool update, int nEditType);
    void AddPoints(const QVector<PointShape>& shapes, bool update, int nEditType);
    void SetPoints(const QVector<PointShape>& shapes, bool update, int nEditType);
    void GetPoints(QVector<PointShape>& out, int nEditType);
    void ClearPoints(int nEditType);

    void SetPointClout(const QVector<PointShape>& shapes, bool update, int nEditType);
    void ClearPointCloud(int nEditType);

    void AddCircle(const CircleShape& shape, bool update, int nEditType);
    void AddCircles(const QVector<CircleShape>& shapes, bool update, int nEditType);
    void SetCircles(const QVector<CircleShape>& shapes, bool update, int nEditType);
    void GetCircles(QVector<CircleShape>& out, int nEditType);
    void ClearCircles(int nEditType);

    void AddArrayCircle(const CircleArrayShape& shape, bool update, int nEditType);
    void AddArrayCircles(const QVector<CircleArrayShape>& shapes, bool update, int nEditType);
    void SetArrayCircles(const QVector<CircleArrayShape>& shapes, bool update, int nEditType);
    void GetArrayCircles(QVector<CircleArrayShape>& out, int nEditType);
    void ClearArrayCircles(int nEditType);

    void AddLine(const LineShape& shape, bool update, int nEditType);
    void AddLines(const QVector<LineShape>& shapes, bool update, int nEditType);
    void SetLines(const QVector<LineShape>& shapes, bool update, int nEditType);
    void GetLines(QVector<LineShape>& out, int nEditType);
    void ClearLines(int nEditType);

    void AddPolygon(const PolygonShape& shape, bool update, int nEditType);
    void AddPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType);
    void SetPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType);
    void GetPolygons(QVector<PolygonShape>& out, int nEditType);
    void ClearPolygons(int nEditType);

    void AddRect(const RectShape& shape, bool update, int nEditType);
    void AddRects(const QVector<RectShape>& shapes, bool update, int nEditType);
    void SetRects(const QVector<RectShape>& shapes, bool update, int nEditType);
    void GetRects(QVector<RectShape>& out, int nEditType);
    void ClearRects(int nEditType);
    // Every rectangle of the group whose nDrawID is id takes rect's fields
    // and keeps the id.
    void UpdateRect(int id, const RectShape& rect, bool update, int nEditType);

    void AddArrayRect(const RectArrayShape& shape, bool update, int nEditType);
    void AddArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType);
    void SetArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType);
    void GetArrayRects(QVector<RectArrayShape>& out, int nEditType);
    void ClearArrayRects(int nEditType);

    void AddAnnulus(const AnnulusShape& shape, bool update, int nEditType);
    void AddAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType);
    void SetAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType);
    void GetAnnuluses(QVector<AnnulusShape>& out, int nEditType);

    void AddString(const StringShape& shape, bool update, int nEditType);
    void SetStrings(const QVector<StringShape>& shapes, bool update, int nEditType);
    void ClearStrings(int nEditType);

    // Every kind of the group but the point cloud.
    void ClearShapes(bool update, int nEditType);

    ShapeMaps TakeShapeMaps();

    // Conversions through the canvas maps of the plot behind the draw
    // object; (0, 0) or false without one.
    QPointF ConvertProfilePosToWidgetPos(const QPointF& p);
    QPointF ConvertWidgetPosToProfilePos(const QPointF& p);
    // Truncated to whole pixels; false also for a position that is not
    // finite or lies beyond any canvas.
    virtual bool GetVirtualPointPos(const QPointF& profilePos, QPointF& widgetPos, float sx, float sy);
    QRectF ConvertWidgetRectToProfileRect(const QRectF& r);
    void ConvertWidgetLengthToProfileLength(int length, float* dx, float* dy);
    QRectF GenerateProfileRectByProfileCenterPosAndAbstractLength(const QPointF& centre, int length);

    static QPointF GetRotatePoint(const QPointF& centre, const QPointF& point, float angle);
    static QRectF GetArcPointRect(const QPointF& centre, float radius, float angle, int w, int h);
    static QRectF NormalizeRect(const QRectF& r, int w, int h);
    static QRect UnnormalizeRect(const QRectF& r, int w, int h);
    static QPointF NormalizePoint(const QPointF& p, int w, int h);
    static QRectF GenerateRectByCenter(const QPointF& c, int size, float sx, float sy);
    static void GenerateRectCornerRects(const QRectF& r, QVector<QRectF>& out, float sx, float sy);
    static void CalcRectInsideRects(const RectArrayShape& a, int W, int H, QVector<QRectF>& out);
    static void CalcCircleBorderRects(const CircleArrayShape& a, int W, int H, QVector<QRectF>& out);
    // Even-odd crossing test; false for an empty polygon.
    static bool IsPointInPolygon(const QPointF& p, const QVector<QPointF>& poly);

    // Painting onto the canvas; only from its paint event.
    void DrawShapes(float sx, float sy);
    void DrawPoints(const QVector<PointShape>& shapes, float sx, float sy);
    void DrawLines(const QVector<LineShape>& shapes, float sx, float sy);
    void DrawCircles(const QVector<CircleShape>& shapes, float sx, float sy);
    void DrawArrayCircles(const QVector<CircleArrayShape>& shapes, float sx, float sy);
    void DrawRects(const QVector<RectShape>& shapes, bool drawText, float sx, float sy);
    void DrawArrayRects(const QVector<RectArrayShape>& shapes, float sx, float sy);
    void DrawPolygons(const QVector<PolygonShape>& shapes, float sx, float sy);
    void DrawAnnuluses(const QVector<AnnulusShape>& shapes, float sx, float sy);
    void DrawStrings(const QVector<StringShape>& shapes, float sx, float sy);

    // Drawing and editing settings (GUI thread).
    void SetMouseDrawShape(DrawZoomShape kind);
    DrawZoomShape GetMouseDrawShape() const;
    void SetAdjustShapeAvailable(bool on, DrawZoomShape kind);
    void SetCurrentDrawID(int id);
    void SetMaxDragDrawNum(int count);
    int GetFocusRectIndex() const;
    bool IsDragDrawMax();
    bool GetEditShapeState() const;
    bool IsMousePressed() const { return m_bMousePressed; }
    virtual QCursor GetMouseCursor();

    // The canvas's right button while a polygon is drawn: drops its last
    // vertex. False when not drawing an open polygon or it has none.
    bool RemoveLastDrawingPolygonVertex();
    int DrawingPolygonVertexCount() const { return m_polygonDrawing.vecPoints.size(); }

    // Events from the canvas, in axis units.
    void OnMousePressEvent(const QPointF& pos, float sx, float sy);
    void OnMouseMoveEvent(const QPointF& pos, float sx, float sy);
    void OnMouseReleaseEvent(const QPointF& pos, float sx, float sy);
    void OnMouseDoubleClickEvent(const QPointF& pos, float sx, float sy);
    void OnDeleteKeyPressed();

    // Hit tests and pixel boxes in axis units.
    int GetProfilePointInProfileRectPos(const QPointF& p, const QRectF& r);
    int GetProfilePointInProfileCirclePos(const QPointF& pos, const QPointF& centre, float radius);
    int GetProfilePointInProfilePolygonPos(const QPointF& p, const QVector<QPointF>& vertices);
    QList<QRectF> GetProfileCornerRectsFromProfileRect(const QRectF& r);
    QList<QRectF> GetProfileBorderRectsFromProfileRect(const QRectF& r);
    void HandleDrawingDeleteRectEvent(const QRectF& d, float sx, float sy);

signals:
    void SigShapeChanged(int nShapeType, int nIndex);
    void SigDrawDeleteROIDone(const QMap<int, QVector<int>>& mapShapeInfo);

protected:
    virtual void UpdateMouseMoveRectParams(const QPointF& pos, float sx, float sy);
    virtual void PaintDragRectShapes(float sx, float sy);
    virtual void UpdateDragRectPos(const QPointF& pos, float sx, float sy);
    virtual void UpdateMouseMoveCircleParams(const QPointF& pos, float sx, float sy);
    virtual void PaintDragCircleShapes(float sx, float sy);
    virtual void UpdateDragCirclePos(const QPointF& pos, float sx, float sy);
    virtual void UpdateMouseMovePolygonParams(const QPointF& pos, float sx, float sy);
    virtual void PaintDragPolygonShapes(float sx, float sy);
    virtual void UpdateDragPolygonPos(const QPointF& pos, float sx, float sy);

    void AdjustMouseMovingShape(const QPointF& press, const QPointF& pos, float sx, float sy);
    void PaintDraggingShape();

private:
    enum KindFlag { kRectKind = 1, kCircleKind = 2, kPolygonKind = 4 };

    QwtPlot* Plot() const;
    // A painter on the canvas, or none without a plot behind it.
    bool CanPaint() const;
    void StoreChanged(bool update);
    void MarkReplaced(int kinds, int nEditType);
    void DropReplacedSelections();
    void ResetRectSelection();
    void ResetCircleSelection();
    void ResetPolygonSelection();
    template <typename T> QVector<T> CurrentGroup(const QMap<int, QVector<T>>& map);

    std::mutex m_mutexShape; // every map below
    QPaintDevice* m_pDrawObject = nullptr;
    QPointer<QWidget> m_drawWidget; // the draw object while it is a live widget
    int m_nDrawPolygonMaxPointNum = 10;
    std::atomic<int> m_nCurrentEditType { 0 };
    QMap<int, QVector<StringShape>> m_mapStrings;
    QMap<int, QVector<PointShape>> m_mapPoints;
    QMap<int, QVector<PointShape>> m_mapPointCloud;
    QMap<int, QVector<LineShape>> m_mapLines;
    QMap<int, QVector<CircleShape>> m_mapCircles;
    QMap<int, QVector<CircleArrayShape>> m_mapArrayCircles;
    QMap<int, QVector<RectShape>> m_mapRects;
    QMap<int, QVector<RectArrayShape>> m_mapArrayRects;
    QMap<int, QVector<PolygonShape>> m_mapPolygons;
    QMap<int, QVector<AnnulusShape>> m_mapAnnuluses;
    std::atomic<int> m_nReplacedKinds { 0 };

    // Editing state, GUI thread only.
    bool m_bMousePressed = false;
    QPointF m_pointPress;
    int m_nCurrentDrawID = -1;
    int m_nMaxDragDrawNum = 0;
    DrawZoomShape m_eMouseDrawShape = DRAW_NONE;
    bool m_bAdjustRectEnable = false;
    int m_nFocusRectIndex = -1;
    int m_nPressRectIndex = -1;
    int m_nFocusRectPos = 0;
    int m_nPressRectPos = 0;
    bool m_bRectSelected = false; // the press hit a rectangle
    QRectF m_rectPressRect;
    RectShape m_rectDrawing;
    bool m_bAdjustCircleEnable = false;
    int m_nFocusCircleIndex = -1;
    int m_nPressCircleIndex = -1;
    int m_nFocusCirclePos = 0;
    int m_nPressCirclePos = 0;
    bool m_bCircleSelected = false;
    QPointF m_pointPressCircleCenter;
    CircleShape m_circleDrawing;
    bool m_bAdjustPolygonEnable = false;
    int m_nFocusPolygonIndex = -1;
    int m_nPressPolygonIndex = -1;
    int m_nFocusPolygonPos = 0;
    int m_nPressPolygonPos = 0;
    bool m_bPolygonSelected = false;
    QVector<QPointF> m_vecPressPolygonPoints;
    int m_nFocusPolygonPointIndex = -1;
    int m_nPressPolygonPointIndex = -1;
    QPointF m_pointCursor;
    bool m_bPolygonClosed = false;
    PolygonShape m_polygonDrawing;
};
