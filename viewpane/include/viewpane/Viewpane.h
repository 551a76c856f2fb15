#pragma once

#include <viewpane/ViewpaneDefine.h>
#include <viewpane/ViewpaneExport.h>

#include <QImage>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVector>

class DrawMaskEraserImageWidget;
class RenderWidget;

// The image widget of libViewpane. By its display type it shows an image
// with zoom, pan and ROI shapes the user can draw and edit (1), a laser
// profile with its own shapes in axis units (2), or a point cloud drawn by
// the outside 3D renderer (3 and 4); every call goes to the view the type
// names at the moment of the call, and does nothing in a type it has no
// view in. Shapes given in type 1 and type 2 live in separate stores;
// switching the type moves none of them. Annuli reach the profile store only
// in types 3 and 4.
//
// Camera frames: StartRender() once, then LoadCameraImage per frame, then
// StopRender(). LoadCameraImage copies the frame and may be called from any
// thread; everything else, construction and destruction included, belongs
// to the GUI thread.
//
// Status codes: VIEWPANE_OK, VIEWPANE_E_NOT_AVAILABLE, VIEWPANE_E_NO_TARGET
// (no view, renderer or argument; a frame record shorter than its sizes
// need), VIEWPANE_E_NO_MEMORY.
//
// The corner handle uses the resources
// ":/Tarvo3D/Tarvo3D/ToolBar/move-{normal,click}_{LT,RT,RB,LB}.png", which
// the program registers; without them it paints nothing but still works.
class VIEWPANE_EXPORT Viewpane : public QLabel {
    Q_OBJECT

public:
    // The bool is not used. Throws std::bad_alloc when the widget cannot be
    // built.
    Viewpane(QWidget* parent, bool reserved = false);
    ~Viewpane() override;

    int LoadCameraImage(const _RENDER_FRAME_INFO_& info);
    void SetRangeImageMode(_RENDER_RANGE_IMAGE_MODE_ mode);
    void SetRangeImageRange(int min, int max);
    void SetDisplayType(_RENDER_WIDGET_DISPLAY_TYPE_ type);
    void DestroyRenderHandle();
    _RENDER_WIDGET_DISPLAY_TYPE_ GetDisplayType();
    void SetTipLabelVisible(bool visible);
    int SetRenderEngine(_LUMO_RENDER_ENGINE_TYPE_ type);
    void StartRender();
    void StopRender();
    int SetQImage(const QImage& image);
    QImage GetQImage();
    int SetProfileData(const QVector<double>& x, QVector<double>& z);
    int SetPointCloudData(unsigned char* data, int count, int width, int height);
    void UpdateRender();
    void SetDepthTipLabelUnit(_DEPTH_UNIT_TIP_ unit);
    void SetProfileStyle(_PROFILE_WIDGET_STYLE_ style);
    void SetImageZoomRange(float min, float max);
    void SetZoomable(bool zoomable);
    void ZoomIn();
    void ZoomOut();
    bool IsZoomInToMax();
    bool IsZoomOutToMin();
    void ZoomRawSize();
    void ZoomFitSize();
    void SetZoomAloneRatioLst(QList<float>* list);
    float GetCurrentZoomRatio();
    void GetGeometry(QRect& rect);
    void SetGeometry(QRect rect);
    void GetZoomIndex(int& index);
    void SetZoomIndex(int index);
    void SetDragImageAvailable(bool available);
    bool GetDragImageEnableState();
    void SetPaintImageMode(const QImage& image);
    void StartPaint2Image(const QString& path);
    void SetMouseDrawShape(DrawZoomShape kind);
    DrawZoomShape GetMouseDrawShape();
    void SetAdjustShapeAvailable(bool enable, DrawZoomShape kind);
    bool GetAdjustShapeAvailable(DrawZoomShape kind);
    void SetAdjustRectEnable(bool enable);
    void SetAdjustArrayRectEnable(bool enable);
    void SetAdjustAnnulusEnable(bool enable);
    void SetMaxDragDrawNum(int count);
    void SetCurrentDrawID(int id);
    void SetCurrentEditType(int editType);
    int GetCurrentEditType();
    void SetDrawPolygonMaxPointNum(int count);
    int GetFoucsRectIndex();
    int GetFoucsArrayRectsIndex();
    bool IsHoverShape();
    void DeleteShapeAfterBtnRightClick();
    void SetFollowCursorRectShape(const RectShape& shape);
    void SetMouseInImagePosUpdateTimer(int ms);
    void SetMouseCursorTypeFilePath(_MOUSE_CURSOR_TYPE_ kind, const QString& path);
    DrawMaskEraserImageWidget* GetDrawEraserWidget();
    void SetForceEraserCursor(bool force);
    void SetEraserColor(const QColor& fill, const QColor& border);
    void SetEraserBorderWidth(int width);
    void ClearShapes(bool update, int nEditType);
    void ClearStrings(int nEditType);
    void ClearPoints(int nEditType);
    void ClearLines(int nEditType);
    void ClearCircles(int nEditType);
    void ClearRects(int nEditType);
    void ClearPolygons(int nEditType);
    void ClearArrayRects(int nEditType);
    void ClearArrayCircles(int nEditType);
    void ClearPointClouds(int nEditType);
    void AddString(const StringShape& shape, bool update, int nEditType);
    void SetStrings(const QVector<StringShape>& shapes, bool update, int nEditType);
    void AddPoint(const PointShape& shape, bool update, int nEditType);
    void AddPoints(const QVector<PointShape>& shapes, bool update, int nEditType);
    void SetPoints(const QVector<PointShape>& shapes, bool update, int nEditType);
    void GetPoints(QVector<PointShape>& shapes, int nEditType);
    void SetPointClout(const QVector<PointShape>& shapes, bool update, int nEditType);
    void AddLine(const LineShape& shape, bool update, int nEditType);
    void AddLines(const QVector<LineShape>& shapes, bool update, int nEditType);
    void SetLines(const QVector<LineShape>& shapes, bool update, int nEditType);
    void GetLines(QVector<LineShape>& shapes, int nEditType);
    void AddCircle(const CircleShape& shape, bool update, int nEditType);
    void AddCircles(const QVector<CircleShape>& shapes, bool update, int nEditType);
    void SetCircles(const QVector<CircleShape>& shapes, bool update, int nEditType);
    void GetCircles(QVector<CircleShape>& shapes, int nEditType);
    void AddArrayCircle(const CircleArrayShape& shape, bool update, int nEditType);
    void AddArrayCircles(const QVector<CircleArrayShape>& shapes, bool update, int nEditType);
    void SetArrayCircles(const QVector<CircleArrayShape>& shapes, bool update, int nEditType);
    void GetArrayCircles(QVector<CircleArrayShape>& shapes, int nEditType);
    void AddRect(const RectShape& shape, bool update, int nEditType, bool checkOut = false);
    void AddRects(const QVector<RectShape>& shapes, bool update, int nEditType, bool checkOut = false);
    void SetRects(const QVector<RectShape>& shapes, bool update, int nEditType, bool checkOut = false);
    void GetRects(QVector<RectShape>& shapes, int nEditType);
    void UpdateRectByID(int nDrawID, const RectShape& shape, bool update, int nEditType);
    void AddArrayRect(const RectArrayShape& shape, bool update, int nEditType);
    void AddArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType);
    void SetArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType);
    void GetArrayRects(QVector<RectArrayShape>& shapes, int nEditType);
    void AddPolygon(const PolygonShape& shape, bool update, int nEditType);
    void AddPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType);
    void SetPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType);
    void GetPolygons(QVector<PolygonShape>& shapes, int nEditType);
    void AddAnnulus(const AnnulusShape& shape, bool update, int nEditType);
    void AddAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType);
    void SetAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType);
    void GetAnnuluses(QVector<AnnulusShape>& shapes, int nEditType);
    void EnableDragResize(bool enable);
    Qt::Alignment GetCurrentAlignment();
    void SetCurrentAlignment(Qt::Alignment alignment);
    // Null key or value: VIEWPANE_E_NO_TARGET, and the renderer is not
    // reached. value of GetPointCloudParam: room for 64 bytes.
    int SetPointCloidParam(const char* key, const char* value);
    int GetPointCloudParam(const char* key, char* value);
    static _RENDER_WIDGET_FOUR_CORNER_ GetCurrentCorner(Qt::Alignment alignment);

    // The inner widget, for tests of the library.
    RenderWidget* InnerWidget() const { return m_pRenderWidget; }

signals:
    void SigDragReleased(QPoint& pointMouse);
    void SigDrawROIDone(const QRectF& rect, float fAngle);
    void SigShapeChanged(int nShapeType, int nIndex);
    void SigMouseInImagePosChanged(const QPoint& pos);
    void SigTimerUpdateMouseInImagePos(const QPoint& pos);
    void SigMousePressInDetailPos(int nRectIndex, const QPoint& pos);
    void SigDrawDeleteROIDone(const QMap<int, QVector<int>>& mapShapeInfo);
    void SigProfileMousePressEvent(QMouseEvent* pEvent);
    void SigZoomRatioChanged();
    void SigPositionChanged();

private:
    RenderWidget* m_pRenderWidget = nullptr;
};
