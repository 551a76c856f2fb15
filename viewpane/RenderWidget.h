#pragma once

#include <viewpane/ViewpaneDefine.h>

#include <QImage>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QVector>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>

class DataProcess;
class DisplayImageWithPosWidget;
class DisplayProfileWidget;
class DrawImageShapeModel;
class DrawMaskEraserImageWidget;
class DrawZoomShapeWidget;
class LumoRenderThread;
class QHBoxLayout;
class QLabel;
class QMouseEvent;
class ShowDrawCursorLabel;

// The widget behind Viewpane: it holds the three ways of showing data and
// routes every operation to the one the display type names (1 the image
// view with its shapes, 2 the laser-profile plot with its shape model, 3
// and 4 a label whose native window the outside 3D renderer draws into;
// any other type shows nothing). Camera frames come in through
// LoadCameraImage from any thread; the render thread converts the latest
// one and hands it to the view shown.
//
// Threads. Everything runs on the GUI thread except LoadCameraImage (any
// thread) and RenderImage (the render thread). Shared between them:
//   m_mutexFrame  the frame record and its copy; held by a camera thread
//                 only for the copy, by the render thread only to read the
//                 record and copy the frame into the converter.
//   m_mutexData   the converter: the render thread's SetData and
//                 conversions, the GUI thread's profile read and depth
//                 range changes. Taken before m_mutexFrame, never after.
//   the view's value buffer, under the view's own lock: the render thread
//                 copies each type 1 frame into it for the value tip.
//   atomics       what the render thread needs of the widget (shown,
//                 size, display type), kept by the GUI thread on show,
//                 hide, resize and type change; the last frame number; and
//                 the one image or profile handed to the GUI thread and
//                 not yet taken there, so that conversion never runs ahead
//                 of painting by more than one result.
// Lock order: m_mutexData, then m_mutexFrame (then the view's value lock)
// or the renderer manager's own.
class RenderWidget : public QWidget {
    Q_OBJECT

public:
    explicit RenderWidget(QWidget* parent);
    ~RenderWidget() override;

    bool Init();
    void Release();
    void StartRender();
    void StopRender();
    bool IsRendering() const;

    // Frames and direct data.
    int LoadCameraImage(const _RENDER_FRAME_INFO_& info);
    int SetQImage(const QImage& image);
    QImage GetImage();
    void GetImageSize(int* width, int* height);
    int SetProfileData(const QVector<double>& x, QVector<double>& z);
    // count bytes of float x, y, z triplets.
    int SetPointCloudData(unsigned char* data, int count, int width, int height);
    int SetUserParam(const char* key, const char* value);
    // value: room for 64 bytes, the renderer's longest text and its end.
    int GetUserParam(const char* key, char* value);

    // Display.
    void SetDisplayType(_RENDER_WIDGET_DISPLAY_TYPE_ type);
    _RENDER_WIDGET_DISPLAY_TYPE_ GetDisplayType() const;
    void DestroyRenderHandle();
    void SetRangeImageMode(_RENDER_RANGE_IMAGE_MODE_ mode);
    void SetRangeImageRange(int min, int max);
    int SetRenderEngine(_LUMO_RENDER_ENGINE_TYPE_ type);
    void SetProfileStyle(_PROFILE_WIDGET_STYLE_ style);
    void SetTipLabelVisible(bool visible);
    void SetDepthTipLabelUnit(_DEPTH_UNIT_TIP_ unit);
    void UpdateRender();

    // Zoom and pan.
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

    // Mouse drawing and editing.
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

    // Shapes, in the group nEditType of the store the display type names.
    void ClearShapes(bool update, int nEditType);
    void ClearStrings(int nEditType);
    void ClearPoints(int nEditType);
    void ClearLines(int nEditType);
    void ClearCircles(int nEditType);
    void ClearRects(int nEditType);
    void ClearPolygons(int nEditType);
    void ClearArrayRects(int nEditType);
    void ClearArrayCircles(int nEditType);
    void ClearPointCloud(int nEditType);
    void AddString(const StringShape& shape, bool update, int nEditType);
    void SetStrings(const QVector<StringShape>& shapes, bool update, int nEditType);
    void AddPoint(const PointShape& shape, bool update, int nEditType);
    void AddPoints(const QVector<PointShape>& shapes, bool update, int nEditType);
    void SetPoints(const QVector<PointShape>& shapes, bool update, int nEditType);
    void GetPoints(QVector<PointShape>& out, int nEditType);
    void SetPointClout(const QVector<PointShape>& shapes, bool update, int nEditType);
    void AddLine(const LineShape& shape, bool update, int nEditType);
    void AddLines(const QVector<LineShape>& shapes, bool update, int nEditType);
    void SetLines(const QVector<LineShape>& shapes, bool update, int nEditType);
    void GetLines(QVector<LineShape>& out, int nEditType);
    void AddCircle(const CircleShape& shape, bool update, int nEditType);
    void AddCircles(const QVector<CircleShape>& shapes, bool update, int nEditType);
    void SetCircles(const QVector<CircleShape>& shapes, bool update, int nEditType);
    void GetCircles(QVector<CircleShape>& out, int nEditType);
    void AddArrayCircle(const CircleArrayShape& shape, bool update, int nEditType);
    void AddArrayCircles(const QVector<CircleArrayShape>& shapes, bool update, int nEditType);
    void SetArrayCircles(const QVector<CircleArrayShape>& shapes, bool update, int nEditType);
    void GetArrayCircles(QVector<CircleArrayShape>& out, int nEditType);
    void AddRect(const RectShape& shape, bool update, int nEditType, bool checkOut);
    void AddRects(const QVector<RectShape>& shapes, bool update, int nEditType, bool checkOut);
    void SetRects(const QVector<RectShape>& shapes, bool update, int nEditType, bool checkOut);
    void GetRects(QVector<RectShape>& out, int nEditType);
    void UpdateRectByID(int nDrawID, const RectShape& shape, bool update, int nEditType);
    void AddArrayRect(const RectArrayShape& shape, bool update, int nEditType);
    void AddArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType);
    void SetArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType);
    void GetArrayRects(QVector<RectArrayShape>& out, int nEditType);
    void AddPolygon(const PolygonShape& shape, bool update, int nEditType);
    void AddPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType);
    void SetPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType);
    void GetPolygons(QVector<PolygonShape>& out, int nEditType);
    void AddAnnulus(const AnnulusShape& shape, bool update, int nEditType);
    void AddAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType);
    void SetAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType);
    void GetAnnuluses(QVector<AnnulusShape>& out, int nEditType);

    // The corner handle.
    void EnableDragResize(bool enable);
    Qt::Alignment GetCurrentAlignment() const;
    void SetCurrentAlignment(Qt::Alignment alignment);
    static _RENDER_WIDGET_FOUR_CORNER_ GetCurrentCorner(Qt::Alignment alignment);
    void UpdateDragCursorPos();
    QVector<QPoint> ConstructTriangle();
    bool IsMouseInDragPos(const QPoint& p);

    // The render thread's loop; returns when rendering stops.
    void RenderImage();

    // The parts, for the facade's owner and tests.
    DrawZoomShapeWidget* ImageView() const;
    // The same view, with its position and value tip.
    DisplayImageWithPosWidget* PosTipView() const { return m_pImageView; }
    QWidget* ImageContainer() const { return m_pImageContainer; }
    DisplayProfileWidget* ProfileWidget() const { return m_pProfileWidget; }
    QLabel* PointCloudLabel() const { return m_p3DLabel; }
    DrawImageShapeModel* ProfileShapeModel() const { return m_pProfileShapeModel; }
    ShowDrawCursorLabel* DragCursorLabel() const { return m_pDragCursorLabel; }
    // Frames the render loop finished (shown or, in a type that shows
    // nothing, counted), and results handed to the GUI thread not yet taken.
    quint64 RenderedFrameCount() const { return m_nRenderedFrames.load(); }
    quint64 HandedOverCount() const { return m_nHandedOver.load(); }
    bool IsResultInFlight() const { return m_bResultInFlight.load(); }
    // The frame number of the result being handed over, for a slot
    // connected directly to SigImageUpdate or SigProfileUpdate.
    qint64 HandedOverFrameNumber() const { return m_nHandedOverFrameNum.load(); }

signals:
    void SigDrawROIDone(const QRectF& rect, float fAngle);
    void SigRectPosChanged();
    void SigDragReleased(QPoint& pointMouse);
    void SigImageUpdate(const QImage& img);
    void SigProfileUpdate();
    void SigShapeChanged(int nShapeType, int nIndex);
    void SigMouseInImagePosChanged(const QPoint& pos);
    void SigTimerUpdateMouseInImagePos(const QPoint& pos);
    void SigMousePressInDetailPos(int nRectIndex, const QPoint& pos);
    void SigDrawDeleteROIDone(const QMap<int, QVector<int>>& mapShapeInfo);
    void SigProfileMousePressEvent(QMouseEvent* pEvent);
    void SigZoomRatioChanged();
    void SigPositionChanged();

public slots:
    void OnDrawROIDone(const QRectF& rect, float fAngle);
    void OnRectPosChanged();
    void OnImageUpdate(const QImage& img);
    void OnProfileUpdate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The widget moved and resized by the handle: the Viewpane, or this
    // widget when it has no parent.
    QWidget* DragTarget();
    bool ShapesRouted() const { return m_pImageView && m_pProfileWidget; }
    int DisplayType() const { return m_nDisplayType.load(); }
    // Sleeps while rendering, waking early when it stops.
    void RenderSleep(int ms);

    QWidget* m_pParentWidget = nullptr;
    std::atomic<int> m_nDisplayType { RENDER_DISPLAY_IMAGE };
    int m_nRangeMin = 0;
    int m_nRangeMax = 2048;
    QWidget* m_pImageContainer = nullptr;
    DisplayImageWithPosWidget* m_pImageView = nullptr;
    DisplayProfileWidget* m_pProfileWidget = nullptr;
    QLabel* m_p3DLabel = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    ShowDrawCursorLabel* m_pDragCursorLabel = nullptr;

    bool m_bDragResizeEnabled = false;
    bool m_bLeftButtonPressed = false;
    bool m_bResizing = false;
    bool m_bMoving = false;
    QPoint m_pointPressPos;
    QPoint m_pointPressGlobal;
    QRect m_rectPressGeometry;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;

    std::unique_ptr<DataProcess> m_pDataProcess;
    std::unique_ptr<char[]> m_pConvertBuffer; // render thread only
    int m_nConvertBufferSize = 0;
    // std::mutex rather than QMutex: a contended QMutex hands over inside
    // Qt, where the race checker cannot see it.
    std::mutex m_mutexData;
    std::mutex m_mutexFrame;
    _RENDER_FRAME_INFO_ m_frameInfo;
    std::unique_ptr<unsigned char[]> m_pFrameBuffer;
    unsigned int m_nFrameBufferSize = 0;
    LumoRenderThread* m_pRenderThread = nullptr;
    std::atomic<qint64> m_nLastFrameNum { -1 };
    std::atomic<bool> m_bRendering { false };
    DrawImageShapeModel* m_pProfileShapeModel = nullptr;

    std::atomic<bool> m_bShown { false };
    std::atomic<int> m_nWidth { 0 };
    std::atomic<int> m_nHeight { 0 };
    std::atomic<bool> m_bResultInFlight { false };
    std::atomic<quint64> m_nRenderedFrames { 0 };
    std::atomic<quint64> m_nHandedOver { 0 };
    std::atomic<qint64> m_nHandedOverFrameNum { -1 };
};
