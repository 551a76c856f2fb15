/*
 * Presents a RenderWidget as a QLabel: the constructor creates the inner widget, fills the label
 * with it and relays ten of its signals, and the methods pass their arguments on. No drawing,
 * locking or display state is handled here, so the threading rules are those of RenderWidget, with
 * LoadCameraImage as the one call meant for any thread. Calls on an instance first test
 * m_pRenderWidget; without it, commands do nothing, queries return a fixed fallback and output
 * arguments stay as they were.
 */
#include <viewpane/Viewpane.h>

#include "RenderWidget.h"

#include <QHBoxLayout>

#include <new>

// The inner widget gets this label as its parent, which makes the label the thing that the corner
// handle moves and resizes. The reserved flag has no effect.
Viewpane::Viewpane(QWidget* parent, bool reserved)
    : QLabel(parent)
{
    static_cast<void>(reserved);
    // A failed inner widget throws std::bad_alloc itself.
    m_pRenderWidget = new RenderWidget(this);
    auto* layout = new QHBoxLayout();
    // Zero margins and spacing let the inner widget cover the label completely, so the label's own
    // surface adds no border around the view.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pRenderWidget);
    // Installing the layout hands its ownership to this label.
    setLayout(layout);

    // These are signal-to-signal connections, so a listener on the label needs no access to the
    // inner widget. SigRectPosChanged, SigImageUpdate and SigProfileUpdate are not relayed and
    // stay internal to RenderWidget's users.
    RenderWidget* w = m_pRenderWidget;
    // This signal carries a non-const QPoint reference, which a queued connection cannot store. It
    // relies on both widgets living in the GUI thread, where the emission runs straight through to
    // the listener.
    connect(w, &RenderWidget::SigDragReleased, this, &Viewpane::SigDragReleased);
    connect(w, &RenderWidget::SigDrawROIDone, this, &Viewpane::SigDrawROIDone);
    connect(w, &RenderWidget::SigShapeChanged, this, &Viewpane::SigShapeChanged);
    connect(w, &RenderWidget::SigMouseInImagePosChanged, this, &Viewpane::SigMouseInImagePosChanged);
    connect(w, &RenderWidget::SigTimerUpdateMouseInImagePos, this, &Viewpane::SigTimerUpdateMouseInImagePos);
    connect(w, &RenderWidget::SigMousePressInDetailPos, this, &Viewpane::SigMousePressInDetailPos);
    connect(w, &RenderWidget::SigDrawDeleteROIDone, this, &Viewpane::SigDrawDeleteROIDone);
    connect(w, &RenderWidget::SigProfileMousePressEvent, this, &Viewpane::SigProfileMousePressEvent);
    connect(w, &RenderWidget::SigZoomRatioChanged, this, &Viewpane::SigZoomRatioChanged);
    connect(w, &RenderWidget::SigPositionChanged, this, &Viewpane::SigPositionChanged);
}

// The inner widget is a child of this label, so Qt deletes it along with the label; an explicit
// delete is not needed.
Viewpane::~Viewpane() = default;

// Forwards to SetUserParam under another name. A null key or value gives the same code as a
// missing inner widget, so a caller cannot tell the two apart from the result.
int Viewpane::SetPointCloidParam(const char* key, const char* value)
{
    if (!key || !value)
        return VIEWPANE_E_NO_TARGET;
    return m_pRenderWidget ? m_pRenderWidget->SetUserParam(key, value) : VIEWPANE_E_NO_TARGET;
}

// No length is passed along, so the caller has to supply the 64 bytes that
// RenderWidget::GetUserParam asks for. The buffer is not touched here when a check fails.
int Viewpane::GetPointCloudParam(const char* key, char* value)
{
    if (!key || !value)
        return VIEWPANE_E_NO_TARGET;
    return m_pRenderWidget ? m_pRenderWidget->GetUserParam(key, value) : VIEWPANE_E_NO_TARGET;
}

// Works from the argument alone, so it can be used without a Viewpane instance.
_RENDER_WIDGET_FOUR_CORNER_ Viewpane::GetCurrentCorner(Qt::Alignment alignment)
{
    return RenderWidget::GetCurrentCorner(alignment);
}

// May be called from a camera thread. The result reports on taking the frame in, not on showing
// it: conversion happens later on the render thread, which works on the latest frame, so frames
// arriving faster than that can be skipped. Without an inner widget the code is the out-of-memory
// one, unlike the other data calls.
int Viewpane::LoadCameraImage(const _RENDER_FRAME_INFO_& info)
{
    return m_pRenderWidget ? m_pRenderWidget->LoadCameraImage(info) : VIEWPANE_E_NO_MEMORY;
}

void Viewpane::SetRangeImageMode(_RENDER_RANGE_IMAGE_MODE_ mode)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetRangeImageMode(mode);
}

// The inner widget starts with the range 0 to 2048. Changing it shares the converter's lock with
// the render thread, so the call can wait for a conversion in progress.
void Viewpane::SetRangeImageRange(int min, int max)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetRangeImageRange(min, max);
}

// The type also decides which shape store the shape calls below reach, so choose it before adding
// shapes: type 1 uses the image view and type 2 the profile's shape model.
void Viewpane::SetDisplayType(_RENDER_WIDGET_DISPLAY_TYPE_ type)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetDisplayType(type);
}

void Viewpane::DestroyRenderHandle()
{
    if (m_pRenderWidget)
        m_pRenderWidget->DestroyRenderHandle();
}

_RENDER_WIDGET_DISPLAY_TYPE_ Viewpane::GetDisplayType()
{
    // Zero is none of the types 1 to 4 that show something, so the fallback cannot be mistaken for
    // an active view.
    return m_pRenderWidget ? m_pRenderWidget->GetDisplayType() : _RENDER_WIDGET_DISPLAY_TYPE_(0);
}

void Viewpane::SetTipLabelVisible(bool visible)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetTipLabelVisible(visible);
}

// Failure has its own fallback code here, not the one the data calls share.
int Viewpane::SetRenderEngine(_LUMO_RENDER_ENGINE_TYPE_ type)
{
    return m_pRenderWidget ? m_pRenderWidget->SetRenderEngine(type) : VIEWPANE_E_NOT_AVAILABLE;
}

void Viewpane::StartRender()
{
    if (m_pRenderWidget)
        m_pRenderWidget->StartRender();
}

// Ends the loop that converts camera frames.
void Viewpane::StopRender()
{
    if (m_pRenderWidget)
        m_pRenderWidget->StopRender();
}

int Viewpane::SetQImage(const QImage& image)
{
    return m_pRenderWidget ? m_pRenderWidget->SetQImage(image) : VIEWPANE_E_NO_TARGET;
}

// The fallback is a null image, so test isNull() before using the result.
QImage Viewpane::GetQImage()
{
    return m_pRenderWidget ? m_pRenderWidget->GetImage() : QImage();
}

// z is taken by non-const reference and may be changed by the call; pass a copy if the original
// values are still needed. x is read-only.
int Viewpane::SetProfileData(const QVector<double>& x, QVector<double>& z)
{
    return m_pRenderWidget ? m_pRenderWidget->SetProfileData(x, z) : VIEWPANE_E_NO_TARGET;
}

// count is in bytes, not points: a point is three floats, or 12 bytes, so 1000 points need a count
// of 12000.
int Viewpane::SetPointCloudData(unsigned char* data, int count, int width, int height)
{
    return m_pRenderWidget ? m_pRenderWidget->SetPointCloudData(data, count, width, height)
                           : VIEWPANE_E_NO_TARGET;
}

void Viewpane::UpdateRender()
{
    if (m_pRenderWidget)
        m_pRenderWidget->UpdateRender();
}

void Viewpane::SetDepthTipLabelUnit(_DEPTH_UNIT_TIP_ unit)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetDepthTipLabelUnit(unit);
}

void Viewpane::SetProfileStyle(_PROFILE_WIDGET_STYLE_ style)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetProfileStyle(style);
}

void Viewpane::SetImageZoomRange(float min, float max)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetImageZoomRange(min, max);
}

void Viewpane::SetZoomable(bool zoomable)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetZoomable(zoomable);
}

void Viewpane::ZoomIn()
{
    if (m_pRenderWidget)
        m_pRenderWidget->ZoomIn();
}

void Viewpane::ZoomOut()
{
    if (m_pRenderWidget)
        m_pRenderWidget->ZoomOut();
}

bool Viewpane::IsZoomInToMax()
{
    return m_pRenderWidget ? m_pRenderWidget->IsZoomInToMax() : false;
}

bool Viewpane::IsZoomOutToMin()
{
    return m_pRenderWidget ? m_pRenderWidget->IsZoomOutToMin() : false;
}

void Viewpane::ZoomRawSize()
{
    if (m_pRenderWidget)
        m_pRenderWidget->ZoomRawSize();
}

void Viewpane::ZoomFitSize()
{
    if (m_pRenderWidget)
        m_pRenderWidget->ZoomFitSize();
}

// The pointer itself is passed on without a null test or a copy, so any rule about null or about
// the list's lifetime comes from RenderWidget.
void Viewpane::SetZoomAloneRatioLst(QList<float>* list)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetZoomAloneRatioLst(list);
}

float Viewpane::GetCurrentZoomRatio()
{
    // The fallback of 1 keeps a caller that divides or multiplies by the ratio working without a
    // special case.
    return m_pRenderWidget ? m_pRenderWidget->GetCurrentZoomRatio() : 1.0f;
}

// Not the same as QWidget::geometry(): this goes to the inner widget, where it belongs to the zoom
// and pan calls. rect keeps its old value when there is no inner widget, so initialise it first.
void Viewpane::GetGeometry(QRect& rect)
{
    if (m_pRenderWidget)
        m_pRenderWidget->GetGeometry(rect);
}

// Differs from QWidget::setGeometry() just by the capital letter, yet it does not place this label
// directly; it hands the rectangle to the inner widget.
void Viewpane::SetGeometry(QRect rect)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetGeometry(rect);
}

// Set index before the call; it is left alone when there is no inner widget.
void Viewpane::GetZoomIndex(int& index)
{
    if (m_pRenderWidget)
        m_pRenderWidget->GetZoomIndex(index);
}

void Viewpane::SetZoomIndex(int index)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetZoomIndex(index);
}

// Concerns dragging the image within the view. Dragging the whole widget by its corner handle is
// switched by EnableDragResize.
void Viewpane::SetDragImageAvailable(bool available)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetDragImageAvailable(available);
}

bool Viewpane::GetDragImageEnableState()
{
    return m_pRenderWidget ? m_pRenderWidget->GetDragImageEnableState() : false;
}

void Viewpane::SetPaintImageMode(const QImage& image)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetPaintImageMode(image);
}

void Viewpane::StartPaint2Image(const QString& path)
{
    if (m_pRenderWidget)
        m_pRenderWidget->StartPaint2Image(path);
}

void Viewpane::SetMouseDrawShape(DrawZoomShape kind)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetMouseDrawShape(kind);
}

DrawZoomShape Viewpane::GetMouseDrawShape()
{
    return m_pRenderWidget ? m_pRenderWidget->GetMouseDrawShape() : DRAW_NONE;
}

// The argument order is the flag first and then the kind, while the getter takes the kind alone.
void Viewpane::SetAdjustShapeAvailable(bool enable, DrawZoomShape kind)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetAdjustShapeAvailable(enable, kind);
}

bool Viewpane::GetAdjustShapeAvailable(DrawZoomShape kind)
{
    return m_pRenderWidget ? m_pRenderWidget->GetAdjustShapeAvailable(kind) : false;
}

void Viewpane::SetAdjustRectEnable(bool enable)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetAdjustRectEnable(enable);
}

void Viewpane::SetAdjustArrayRectEnable(bool enable)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetAdjustArrayRectEnable(enable);
}

void Viewpane::SetAdjustAnnulusEnable(bool enable)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetAdjustAnnulusEnable(enable);
}

void Viewpane::SetMaxDragDrawNum(int count)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetMaxDragDrawNum(count);
}

void Viewpane::SetCurrentDrawID(int id)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetCurrentDrawID(id);
}

// Sets the group for mouse editing in the inner widget. The shape calls below do not consult it in
// this class; they pass the group given in their own nEditType.
void Viewpane::SetCurrentEditType(int editType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetCurrentEditType(editType);
}

int Viewpane::GetCurrentEditType()
{
    return m_pRenderWidget ? m_pRenderWidget->GetCurrentEditType() : 0;
}

void Viewpane::SetDrawPolygonMaxPointNum(int count)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetDrawPolygonMaxPointNum(count);
}

// The fallback is -1 because 0 would be a valid index; check for a negative result before
// indexing.
int Viewpane::GetFoucsRectIndex()
{
    return m_pRenderWidget ? m_pRenderWidget->GetFoucsRectIndex() : -1;
}

int Viewpane::GetFoucsArrayRectsIndex()
{
    return m_pRenderWidget ? m_pRenderWidget->GetFoucsArrayRectsIndex() : -1;
}

bool Viewpane::IsHoverShape()
{
    return m_pRenderWidget ? m_pRenderWidget->IsHoverShape() : false;
}

void Viewpane::DeleteShapeAfterBtnRightClick()
{
    if (m_pRenderWidget)
        m_pRenderWidget->DeleteShapeAfterBtnRightClick();
}

void Viewpane::SetFollowCursorRectShape(const RectShape& shape)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetFollowCursorRectShape(shape);
}

void Viewpane::SetMouseInImagePosUpdateTimer(int ms)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetMouseInImagePosUpdateTimer(ms);
}

void Viewpane::SetMouseCursorTypeFilePath(_MOUSE_CURSOR_TYPE_ kind, const QString& path)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetMouseCursorTypeFilePath(kind, path);
}

// Can be null, so test the pointer before use.
DrawMaskEraserImageWidget* Viewpane::GetDrawEraserWidget()
{
    return m_pRenderWidget ? m_pRenderWidget->GetDrawEraserWidget() : nullptr;
}

void Viewpane::SetForceEraserCursor(bool force)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetForceEraserCursor(force);
}

void Viewpane::SetEraserColor(const QColor& fill, const QColor& border)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetEraserColor(fill, border);
}

void Viewpane::SetEraserBorderWidth(int width)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetEraserBorderWidth(width);
}

// The flag comes before the group, and bool and int convert to each other silently: ClearShapes(2,
// true) compiles but means update on, group 1. The clears for a single kind take the group alone
// and offer no update flag.
void Viewpane::ClearShapes(bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->ClearShapes(update, nEditType);
}

void Viewpane::ClearStrings(int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->ClearStrings(nEditType);
}

void Viewpane::ClearPoints(int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->ClearPoints(nEditType);
}

void Viewpane::ClearLines(int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->ClearLines(nEditType);
}

void Viewpane::ClearCircles(int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->ClearCircles(nEditType);
}

void Viewpane::ClearRects(int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->ClearRects(nEditType);
}

void Viewpane::ClearPolygons(int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->ClearPolygons(nEditType);
}

void Viewpane::ClearArrayRects(int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->ClearArrayRects(nEditType);
}

void Viewpane::ClearArrayCircles(int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->ClearArrayCircles(nEditType);
}

// The inner method has the singular name, ClearPointCloud. It works on shapes of the group
// nEditType, not on the data given to SetPointCloudData.
void Viewpane::ClearPointClouds(int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->ClearPointCloud(nEditType);
}

// The pattern for the shape calls that follow: the shape, then the update flag, then the group.
// With a batch to add, the calls taking a vector pass it on in one step, with one update flag for
// the whole batch.
void Viewpane::AddString(const StringShape& shape, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddString(shape, update, nEditType);
}

void Viewpane::SetStrings(const QVector<StringShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetStrings(shapes, update, nEditType);
}

void Viewpane::AddPoint(const PointShape& shape, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddPoint(shape, update, nEditType);
}

void Viewpane::AddPoints(const QVector<PointShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddPoints(shapes, update, nEditType);
}

void Viewpane::SetPoints(const QVector<PointShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetPoints(shapes, update, nEditType);
}

// The vector is handed on as it is and not cleared here, so start with an empty one if old entries
// must not survive a call that does nothing. The other shape getters work the same way.
void Viewpane::GetPoints(QVector<PointShape>& shapes, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->GetPoints(shapes, nEditType);
}

// Takes the same PointShape elements as SetPoints but goes to a separate inner call, so the two
// are not interchangeable.
void Viewpane::SetPointClout(const QVector<PointShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetPointClout(shapes, update, nEditType);
}

void Viewpane::AddLine(const LineShape& shape, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddLine(shape, update, nEditType);
}

void Viewpane::AddLines(const QVector<LineShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddLines(shapes, update, nEditType);
}

void Viewpane::SetLines(const QVector<LineShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetLines(shapes, update, nEditType);
}

void Viewpane::GetLines(QVector<LineShape>& shapes, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->GetLines(shapes, nEditType);
}

void Viewpane::AddCircle(const CircleShape& shape, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddCircle(shape, update, nEditType);
}

void Viewpane::AddCircles(const QVector<CircleShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddCircles(shapes, update, nEditType);
}

void Viewpane::SetCircles(const QVector<CircleShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetCircles(shapes, update, nEditType);
}

void Viewpane::GetCircles(QVector<CircleShape>& shapes, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->GetCircles(shapes, nEditType);
}

// Array circles have their own element type and their own calls; they do not pass through the
// circle calls above.
void Viewpane::AddArrayCircle(const CircleArrayShape& shape, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddArrayCircle(shape, update, nEditType);
}

void Viewpane::AddArrayCircles(const QVector<CircleArrayShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddArrayCircles(shapes, update, nEditType);
}

void Viewpane::SetArrayCircles(const QVector<CircleArrayShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetArrayCircles(shapes, update, nEditType);
}

void Viewpane::GetArrayCircles(QVector<CircleArrayShape>& shapes, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->GetArrayCircles(shapes, nEditType);
}

// Plain rectangles carry an extra checkOut flag, last in the list after the group. Since the flags
// and the group convert to one another, a swapped order still compiles.
void Viewpane::AddRect(const RectShape& shape, bool update, int nEditType, bool checkOut)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddRect(shape, update, nEditType, checkOut);
}

void Viewpane::AddRects(const QVector<RectShape>& shapes, bool update, int nEditType, bool checkOut)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddRects(shapes, update, nEditType, checkOut);
}

void Viewpane::SetRects(const QVector<RectShape>& shapes, bool update, int nEditType, bool checkOut)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetRects(shapes, update, nEditType, checkOut);
}

void Viewpane::GetRects(QVector<RectShape>& shapes, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->GetRects(shapes, nEditType);
}

// Addresses the rectangle by its draw ID, not by its position in the vector GetRects fills. Unlike
// the add and set calls, it has no checkOut flag.
void Viewpane::UpdateRectByID(int nDrawID, const RectShape& shape, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->UpdateRectByID(nDrawID, shape, update, nEditType);
}

void Viewpane::AddArrayRect(const RectArrayShape& shape, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddArrayRect(shape, update, nEditType);
}

void Viewpane::AddArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddArrayRects(shapes, update, nEditType);
}

void Viewpane::SetArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetArrayRects(shapes, update, nEditType);
}

void Viewpane::GetArrayRects(QVector<RectArrayShape>& shapes, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->GetArrayRects(shapes, nEditType);
}

void Viewpane::AddPolygon(const PolygonShape& shape, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddPolygon(shape, update, nEditType);
}

void Viewpane::AddPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddPolygons(shapes, update, nEditType);
}

void Viewpane::SetPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetPolygons(shapes, update, nEditType);
}

void Viewpane::GetPolygons(QVector<PolygonShape>& shapes, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->GetPolygons(shapes, nEditType);
}

void Viewpane::AddAnnulus(const AnnulusShape& shape, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddAnnulus(shape, update, nEditType);
}

void Viewpane::AddAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->AddAnnuluses(shapes, update, nEditType);
}

void Viewpane::SetAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetAnnuluses(shapes, update, nEditType);
}

// As with the other getters, the group is looked up in the store of the current display type, so
// the same number can give different shapes after SetDisplayType.
void Viewpane::GetAnnuluses(QVector<AnnulusShape>& shapes, int nEditType)
{
    if (m_pRenderWidget)
        m_pRenderWidget->GetAnnuluses(shapes, nEditType);
}

// Switches the corner handle of the inner widget; the end of a drag reaches listeners through the
// relayed SigDragReleased.
void Viewpane::EnableDragResize(bool enable)
{
    if (m_pRenderWidget)
        m_pRenderWidget->EnableDragResize(enable);
}

// This is the anchor used for the corner handle, separate from QLabel::alignment(), which places
// the label's text. The fallback has the left flag alone, whereas the inner widget starts with
// left and top.
Qt::Alignment Viewpane::GetCurrentAlignment()
{
    return m_pRenderWidget ? m_pRenderWidget->GetCurrentAlignment() : Qt::AlignLeft;
}

// Moves the anchor, and with it the handle's place in the opposite corner; for a left top anchor
// the handle belongs at the right bottom.
void Viewpane::SetCurrentAlignment(Qt::Alignment alignment)
{
    if (m_pRenderWidget)
        m_pRenderWidget->SetCurrentAlignment(alignment);
}
