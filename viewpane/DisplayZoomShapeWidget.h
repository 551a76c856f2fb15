#pragma once

#include "DisplayQImage.h"

#include <viewpane/ViewpaneDefine.h>

#include <QList>
#include <QMap>
#include <QPainter>
#include <QPair>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>

class QPaintDevice;

// Tolerant float comparisons of the shape geometry (tolerance 0.0001).
bool isEqualFloat(float a, float b);
bool isLessThanFloat(float a, float b);
bool isGreaterThanFloat(float a, float b);
// Degrees counter-clockwise on the screen from the positive x axis, in
// [0, 360]; 0 for coincident points.
double getArcAngle(QPoint centre, QPoint p);

// The image view with an overlay of ROI shapes, kept in coordinates
// normalised to the image, one vector per shape kind and shape group (the
// nEditType argument, an ordinary key chosen by the caller).
//
// Threads: the store operations may be called from any thread; each holds
// m_mutexShape for its work on the maps. Every reader of the maps holds it
// too: painting takes a ShapeSnapshot and paints from it with the lock
// released. Nothing that paints or edits calls a store operation while
// holding the lock, so the lock is never taken twice by one thread, and
// m_mutexShape and m_mutexImage are never held together. The repaint a
// store operation asks for is handed to the GUI thread when it is called
// from another one.
//
// The maps' vectors share their data with nobody outside the lock: a
// snapshot shares them, and gives its share back under the lock; copy-outs
// and the vectors handed in are copied into buffers of their own. Records
// in the maps are replaced whole; their own containers (vertex lists, texts)
// are never changed in place. Qt decides whether to copy before a write by a
// plain, unordered look at the share count, so a share given back on
// another thread without the lock would leave the next write in place
// unordered against that thread's reads.
class DisplayZoomShapeWidget : public DisplayQImage {
    Q_OBJECT

public:
    // The maps as one painting sees them. Taken under m_mutexShape and given
    // back under it when destroyed; never destroy one while holding the lock.
    class ShapeSnapshot {
    public:
        explicit ShapeSnapshot(std::mutex* lock);
        ~ShapeSnapshot();
        ShapeSnapshot(ShapeSnapshot&& other) noexcept;
        ShapeSnapshot(const ShapeSnapshot&) = delete;
        ShapeSnapshot& operator=(const ShapeSnapshot&) = delete;
        ShapeSnapshot& operator=(ShapeSnapshot&&) = delete;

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

    private:
        void clear();

        std::mutex* m_pLock;
    };

    explicit DisplayZoomShapeWidget(QWidget* parent);
    ~DisplayZoomShapeWidget() override;

    void AddString(const StringShape& shape, bool update, int nEditType);
    void SetStrings(const QVector<StringShape>& shapes, bool update, int nEditType);
    void ClearStrings(int nEditType);

    void AddPoint(const PointShape& shape, bool update, int nEditType);
    void AddPoints(const QVector<PointShape>& shapes, bool update, int nEditType);
    void SetPoints(const QVector<PointShape>& shapes, bool update, int nEditType);
    void GetPoints(QVector<PointShape>& out, int nEditType);
    void ClearPoints(int nEditType);

    void SetPointClout(const QVector<PointShape>& shapes, bool update, int nEditType);
    void ClearPointCloud(int nEditType);

    void AddLine(const LineShape& shape, bool update, int nEditType);
    void AddLines(const QVector<LineShape>& shapes, bool update, int nEditType);
    void SetLines(const QVector<LineShape>& shapes, bool update, int nEditType);
    void GetLines(QVector<LineShape>& out, int nEditType);
    void ClearLines(int nEditType);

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

    // With checkOut, a rectangle (of the vector: any rectangle) that lies
    // partly outside the image is refused whole. Each returns whether it
    // stored anything.
    bool AddRect(const RectShape& shape, bool update, int nEditType, bool checkOut);
    bool AddRects(const QVector<RectShape>& shapes, bool update, int nEditType, bool checkOut);
    bool SetRects(const QVector<RectShape>& shapes, bool update, int nEditType, bool checkOut);
    void GetRects(QVector<RectShape>& out, int nEditType);
    void ClearRects(int nEditType);
    void UpdateRect(int id, const RectShape& shape, bool update, int nEditType);

    void AddArrayRect(const RectArrayShape& shape, bool update, int nEditType);
    void AddArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType);
    void SetArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType);
    void GetArrayRects(QVector<RectArrayShape>& out, int nEditType);
    void ClearArrayRects(int nEditType);

    // Polygons of fewer than three vertices are not added (SetPolygons
    // stores the vector as given). AddPolygon returns whether it added.
    bool AddPolygon(const PolygonShape& shape, bool update, int nEditType);
    void AddPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType);
    void SetPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType);
    void GetPolygons(QVector<PolygonShape>& out, int nEditType);
    void ClearPolygons(int nEditType);

    void AddAnnulus(const AnnulusShape& shape, bool update, int nEditType);
    void AddAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType);
    void SetAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType);
    void GetAnnuluses(QVector<AnnulusShape>& out, int nEditType);

    // Every kind of the group but the point-cloud marks.
    void ClearShapes(bool update, int nEditType);

    void SetCurrentEditType(int editType);
    int GetCurrentEditType() const;
    void SetDrawPolygonMaxPointNum(int count);

    ShapeSnapshot TakeShapeSnapshot();

    QPaintDevice* GetPaintDevice();
    int GetDeviceWidth();
    int GetDeviceHieght();

    // Pixel conversions. A value that is not finite or lies beyond
    // kMaxDevicePixel pixels is not converted: the bool forms say false, the
    // others give a null point or rectangle, and painting skips the shape.
    static constexpr double kMaxDevicePixel = 16777216.0; // 2^24
    static bool ToDevicePixel(double value, int& pixel);
    bool GetVirtualPointPos(const QPointF& normalised, QPoint& out);
    static QPointF NormalizePoint(const QPointF& p, int w, int h);
    static QPoint UnnormalizePoint(const QPointF& p, int w, int h);
    static QRectF NormalizeRect(const QRectF& r, int w, int h);
    static QRect UnnormalizeRect(const QRectF& r, int w, int h);
    static bool UnnormalizeRectChecked(const QRectF& r, int w, int h, QRect& out);
    static bool CheckPoint(const QPointF& p);
    static bool CheckRect(const QRectF& r);
    static bool CheckRectIsOut(const QRectF& r, float angle, int w, int h);
    static QPointF GetRotatePoint(const QPointF& centre, const QPointF& point, float angle);
    QRectF GenerateRectByCenter(const QPointF& centre, int size);
    void GenerateRectCornerRects(const QRectF& r, QVector<QRectF>& out);
    static void CalcRectInsideRects(const RectArrayShape& shape, int w, int h, QVector<QRectF>& out);
    static void CalcCircleBorderRects(const CircleArrayShape& shape, int w, int h, QVector<QRectF>& out);
    static bool CalcStraightLinePos(const LineShape& in, LineShape& out);
    static bool AdaptiveLine(const LineShape& in, LineShape& out);
    QPoint CalcTextDrawPos(QPoint centre, int textWidth, int textHeight, float angle);

    // Painters: each paints the given records on the current device (the
    // label during its paint event, the held image in paint-image mode),
    // opening a painter of its own per shape. GUI thread only; DrawAll
    // paints from a snapshot of the maps, so no paint sees a store
    // operation half done.
    void DrawAll();
    void DrawPoints(const QVector<PointShape>& points);
    void DrawLines(const QVector<LineShape>& lines);
    void DrawCircles(const QVector<CircleShape>& circles);
    void DrawArrayCircles(const QVector<CircleArrayShape>& arrays);
    void DrawRects(const QVector<RectShape>& rects, bool drawText);
    void DrawArrayRects(const QVector<RectArrayShape>& arrays);
    void DrawPolygons(const QVector<PolygonShape>& polygons);
    void DrawAnnuluses(const QVector<AnnulusShape>& annuluses);
    void DrawStrings(const QVector<StringShape>& strings);
    void DrawRolateRectEx(const RolateRectShapeEx& shape);
    // In paint-image mode paints the shapes into the held image and saves
    // it; outside it saves the image as it is. The format comes from the
    // suffix; an unknown suffix, a path that cannot be written or a call
    // from another thread gives false and leaves no file behind.
    bool StartPaint2Image(const QString& path);
    // The shortened texts of the last paint and where they lie (device
    // pixels), for the tooltip.
    QList<QPair<QRect, QString>> GetTipRects() const { return m_lstTipRects; }

    // Of the last paint: the shapes whose pixel geometry could be formed and
    // those skipped because it could not.
    int LastPaintedShapeCount() const { return m_nLastPaintedShapes; }
    int LastSkippedShapeCount() const { return m_nLastSkippedShapes; }

    // How often the widget's shape layer has been drawn anew; a paint that
    // finds it current only blits it. Disabled, every paint draws the shapes
    // straight onto the widget.
    int ShapeLayerRenderCount() const { return m_nShapeLayerRenders; }
    void SetShapeLayerEnabled(bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    // In paint-image mode the painters draw into a copy of the held image,
    // made when the outermost painter starts and put back when it ends
    // unless another thread handed in a new image meanwhile; so no painter
    // works on the image that SetImage and GetImage reach under
    // m_mutexImage. GUI thread only.
    class ImagePaintScope {
    public:
        explicit ImagePaintScope(DisplayZoomShapeWidget* view);
        ~ImagePaintScope();
        ImagePaintScope(const ImagePaintScope&) = delete;
        ImagePaintScope& operator=(const ImagePaintScope&) = delete;

    private:
        DisplayZoomShapeWidget* m_pView;
        bool m_bOuter = false;
    };
    // The painter of one shape. Within DrawAll the shapes share DrawAll's
    // painter, each between a save and a restore, so that no shape's pen,
    // brush, font, opacity or transform reaches the next; opening a painter
    // per shape costs more than the shape. Called alone, a painter opens
    // its own.
    class ShapePainter {
    public:
        explicit ShapePainter(DisplayZoomShapeWidget* view);
        ~ShapePainter();
        ShapePainter(const ShapePainter&) = delete;
        ShapePainter& operator=(const ShapePainter&) = delete;
        QPainter& operator*() { return *m_pPainter; }

    private:
        QPainter m_own;
        QPainter* m_pPainter;
        bool m_bShared;
    };
    // The pixel size the texts of a string record start from.
    static int BasePixelSize(const QFont& font);

    // Asks for a repaint on the GUI thread, whichever thread asks.
    void RequestRepaint();
    void DeviceSize(int& w, int& h);
    // Counts the shapes of the snapshot whose pixel geometry can be formed
    // on a device of w x h.
    void MeasureShapes(const ShapeSnapshot& shapes, int w, int h);
    // Every kind of the snapshot, in the fixed order, with `painter` shared
    // by the painters.
    void PaintShapes(const ShapeSnapshot& shapes, QPainter& painter);

    // The widget's shapes drawn once into a transparent image of its size
    // and blitted over the frame while nothing they are drawn from has
    // changed: the maps (the layer keeps a snapshot; a store write detaches
    // the map it writes, so a map no longer shared with the snapshot has
    // changed, whoever wrote it), the widget's and the image's sizes, the
    // zoom and what the painter starts from. A frame of its own does not
    // redraw the layer: the shapes do not depend on its pixels.
    struct ShapeLayer {
        std::unique_ptr<ShapeSnapshot> shapes; // given back under the lock
        QImage image; // ARGB32_Premultiplied, device pixels
        QVector<QRect> parts; // device pixels of the image holding anything
        QSize widgetSize;
        qreal pixelRatio = 1.0;
        int dpiX = 0;
        int dpiY = 0;
        int imageWidth = 0;
        int imageHeight = 0;
        float fitRatio = 0.0f;
        bool fitMode = false;
        QFont font;
        qint64 paletteKey = 0;
    };
    // Past this many device pixels (far zoomed in) the shapes are drawn
    // straight onto the widget rather than kept in a layer.
    static constexpr qint64 kMaxShapeLayerPixels = 8LL * 1024 * 1024;
    // Blits the layer, drawing it anew first when it is not current; false
    // when no layer can be had and the caller draws the shapes itself.
    bool PaintShapeLayer(QPainter& painter);
    bool ShapeLayerCurrent(int w, int h, int iw, int ih, qreal ratio);
    void RenderShapeLayer(int w, int h, int iw, int ih, qreal ratio);
    void DropShapeLayer();
    // Paints a frame already painted once from the frame and the shape
    // layer composed into one image; false when the caller paints.
    bool PaintComposedFrame();
    // Qt paints no background under an opaque frame; under a frame that is
    // null or has alpha the paint fills it itself.
    void KeepOpaquePaint();

    // Per editable kind (its DrawZoomShape number: 3 lines, 4 circles, 5
    // rectangles, 7 polygons, 8 annuli, 9 rectangle arrays, 10 circle
    // arrays) and group, how often that vector was replaced, emptied or lost
    // a record: an index taken at another count may name another shape.
    // The caller holds m_mutexShape.
    quint64 StoreRevision(int kind, int group) const;
    void BumpStoreRevision(int kind, int group);

    std::mutex m_mutexShape; // every map below, and m_mapStoreRevision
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
    QMap<QPair<int, int>, quint64> m_mapStoreRevision;
    QList<QPair<QRect, QString>> m_lstTipRects; // GUI thread only

    // The widget's size as store operations on other threads see it; the
    // GUI thread keeps it current.
    std::atomic<int> m_nWidgetWidth { 0 };
    std::atomic<int> m_nWidgetHeight { 0 };
    int m_nLastPaintedShapes = 0;
    int m_nLastSkippedShapes = 0;
    QImage m_imagePaintTarget; // GUI thread only, see ImagePaintScope
    qint64 m_nImagePaintKey = 0;
    bool m_bImagePaintActive = false;
    QPainter* m_pSharedPainter = nullptr; // GUI thread only, see ShapePainter
    ShapeLayer m_shapeLayer; // GUI thread only
    bool m_bShapeLayerEnabled = true;
    int m_nShapeLayerRenders = 0;
    qint64 m_nLastFrameKey = 0; // GUI thread only, like what follows
    QImage m_imageComposed; // the frame and the layer, device pixels
    qint64 m_nComposedFrameKey = 0;
    int m_nComposedLayer = 0;
};
