// Every operation of the exported Viewpane in display types 1, 2, 3, 4 and
// 7 against its routing table: which of the image view, the profile plot,
// the profile shape model and the 3D renderer it reaches, or none.
#include "DisplayImageWithPosWidget.h"
#include "DisplayProfileWidget.h"
#include "DrawImageShapeModel.h"
#include "DrawZoomShapeWidget.h"
#include "RenderWidget.h"
#include "SysFunction.h"

#include <viewpane/Viewpane.h>

#include <Render3DSim.h>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The edit type under which the rows store and read shapes. It differs from 0, which the
// GetCurrentEditType row reads as "no target".
constexpr int kGroup = 0x1001;

// The order matters, because targetName uses the value as an index. Manager means the 3D renderer,
// but several probes also return it for an answer that fits no target; those rows never expect it,
// so such an answer fails the test.
enum Target { None, View, Plot, Model, Manager };

// Gives names instead of numbers in failure messages. A new Target needs its name at the same
// position in the array.
const char* targetName(Target t)
{
    static const char* names[] = { "none", "view", "plot", "model", "manager" };
    return names[t];
}

// One operation with the target expected in each display type. Types 3 and 4 share a column. The
// name becomes part of a test name, so it must be unique and consist of letters, digits and
// underscores.
struct Route {
    const char* name;
    // The pane is what the operation is called on; the inner widget is there to prepare the
    // possible targets beforehand and to inspect them afterwards.
    std::function<Target(Viewpane&, RenderWidget&)> run; // acts, then tells what it reached
    Target type1;
    Target type2;
    Target type34;
    Target type7;
};

PointShape point()
{
    PointShape p;
    p.dX = 0.5;
    p.dY = 0.5;
    return p;
}
// Both ends are set because a default line has its ends outside 0 to 1 and is not valid.
LineShape line()
{
    LineShape l;
    l.dX1 = 0.1;
    l.dY1 = 0.1;
    l.dX2 = 0.6;
    l.dY2 = 0.6;
    return l;
}
CircleShape circle()
{
    CircleShape c;
    c.dCenterX = 0.5;
    c.dCenterY = 0.5;
    c.fRadius = 0.1f;
    return c;
}
CircleArrayShape arrayCircle()
{
    CircleArrayShape c;
    c.dCenterX = 0.5;
    c.dCenterY = 0.5;
    c.fRadius = 0.1f;
    return c;
}
// The position and size are fractions: on a 400 by 200 view this covers x 40 to 160 and y 20 to
// 60, which the right-click row depends on. The id matters only to the row that updates a
// rectangle by its id.
RectShape rect(int id = 0)
{
    RectShape r;
    r.dX = 0.1;
    r.dY = 0.1;
    r.dWidth = 0.3;
    r.dHeight = 0.2;
    r.nDrawID = id;
    return r;
}
RectArrayShape arrayRect()
{
    RectArrayShape r;
    r.dX = 0.1;
    r.dY = 0.1;
    r.dWidth = 0.3;
    r.dHeight = 0.2;
    return r;
}
PolygonShape polygon()
{
    PolygonShape p;
    p.vecPoints = { QPointF(0.1, 0.1), QPointF(0.5, 0.1), QPointF(0.3, 0.4) };
    return p;
}
// The inner radius must stay below the outer one for this to be a ring.
AnnulusShape annulus()
{
    AnnulusShape a;
    a.dCenterX = 0.5;
    a.dCenterY = 0.5;
    a.fInnerRadius = 0.05f;
    a.fOuterRadius = 0.1f;
    return a;
}

// Where a shape of a kind landed: the store that now holds it.
template <typename Shape, typename ViewGet, typename ModelGet>
Target landed(RenderWidget& w, ViewGet viewGet, ModelGet modelGet)
{
    // Both stores are read with the same group. Each case runs on a new pane, so a shape found
    // here was put there by the operation just called. The getters are passed as member pointers
    // because each kind of shape has its own.
    QVector<Shape> inView, inModel;
    (w.ImageView()->*viewGet)(inView, kGroup);
    (w.ProfileShapeModel()->*modelGet)(inModel, kGroup);
    if (!inView.isEmpty() && !inModel.isEmpty())
        return Manager; // never expected: both
    return !inView.isEmpty() ? View : !inModel.isEmpty() ? Model : None;
}

// Builds a row for an operation that adds or sets shapes. The text given as call is pasted after
// "pane." and may use s, the shape made just before it. The view for type 1 and no target for type
// 7 are fixed here; only the columns for type 2 and for types 3 and 4 vary.
#define SHAPE_ROUTE(label, Shape, make, call, Get, t2, t34)                                                  \
    Route                                                                                                    \
    {                                                                                                        \
        label,                                                                                               \
            [](Viewpane& pane, RenderWidget& w) {                                                            \
                Shape s = make;                                                                              \
                static_cast<void>(s);                                                                        \
                pane.call;                                                                                   \
                return landed<Shape>(w, &DisplayZoomShapeWidget::Get, &DrawImageShapeModel::Get);            \
            },                                                                                               \
            View, t2, t34, None                                                                              \
    }

// Both stores hold one shape of the kind before the call; what it reached
// is the store that changed.
#define CLEAR_ROUTE(label, Shape, make, Add, Get, call, ...)                                                 \
    Route                                                                                                    \
    {                                                                                                        \
        label,                                                                                               \
            [](Viewpane& pane, RenderWidget& w) {                                                            \
                w.ImageView()->Add(make, false, kGroup __VA_ARGS__);                                         \
                w.ProfileShapeModel()->Add(make, false, kGroup);                                             \
                pane.call;                                                                                   \
                QVector<Shape> inView, inModel;                                                              \
                w.ImageView()->Get(inView, kGroup);                                                          \
                w.ProfileShapeModel()->Get(inModel, kGroup);                                                 \
                return inView.isEmpty() ? View : inModel.isEmpty() ? Model : None;                           \
            },                                                                                               \
            View, Model, None, None                                                                          \
    }

// The view holds one shape, the model two; the vector handed in holds five.
#define GET_ROUTE(label, Shape, make, Add, call, t34, ...)                                                   \
    Route                                                                                                    \
    {                                                                                                        \
        label,                                                                                               \
            [](Viewpane& pane, RenderWidget& w) {                                                            \
                w.ImageView()->Add(make, false, kGroup __VA_ARGS__);                                         \
                w.ProfileShapeModel()->Add(make, false, kGroup);                                             \
                w.ProfileShapeModel()->Add(make, false, kGroup);                                             \
                QVector<Shape> out(5);                                                                       \
                pane.call(out, kGroup);                                                                      \
                return out.size() == 1 ? View : out.size() == 2 ? Model : None;                              \
            },                                                                                               \
            View, Model, t34, None                                                                           \
    }

// The number of calls the renderer library has counted for one function. The count may already
// include earlier calls, so rows read it before and after the operation and compare, and do not
// test it against zero.
uint64_t rendererCalls(const char* function)
{
    return Render3DSim_CallCount(function);
}

// In the rows for rectangles, the trailing ", , false" passes an empty argument and then false.
// Pasted after kGroup, this yields the extra fourth argument that the view's AddRect is given and
// the model's is not. In the GetXxx rows None covers a result vector that was emptied as well as
// one left at its five elements.
const Route kRoutes[] = {
    SHAPE_ROUTE("AddPoint", PointShape, point(), AddPoint(s, false, kGroup), GetPoints, Model, None),
    SHAPE_ROUTE("AddPoints", PointShape, point(), AddPoints({ s }, false, kGroup), GetPoints, Model, None),
    SHAPE_ROUTE("SetPoints", PointShape, point(), SetPoints({ s }, false, kGroup), GetPoints, Model, None),
    SHAPE_ROUTE("AddLine", LineShape, line(), AddLine(s, false, kGroup), GetLines, Model, None),
    SHAPE_ROUTE("AddLines", LineShape, line(), AddLines({ s }, false, kGroup), GetLines, Model, None),
    SHAPE_ROUTE("SetLines", LineShape, line(), SetLines({ s }, false, kGroup), GetLines, Model, None),
    SHAPE_ROUTE("AddCircle", CircleShape, circle(), AddCircle(s, false, kGroup), GetCircles, Model, None),
    SHAPE_ROUTE(
        "AddCircles", CircleShape, circle(), AddCircles({ s }, false, kGroup), GetCircles, Model, None),
    SHAPE_ROUTE(
        "SetCircles", CircleShape, circle(), SetCircles({ s }, false, kGroup), GetCircles, Model, None),
    SHAPE_ROUTE("AddArrayCircle", CircleArrayShape, arrayCircle(), AddArrayCircle(s, false, kGroup),
        GetArrayCircles, Model, None),
    SHAPE_ROUTE("AddArrayCircles", CircleArrayShape, arrayCircle(), AddArrayCircles({ s }, false, kGroup),
        GetArrayCircles, Model, None),
    SHAPE_ROUTE("SetArrayCircles", CircleArrayShape, arrayCircle(), SetArrayCircles({ s }, false, kGroup),
        GetArrayCircles, Model, None),
    SHAPE_ROUTE("AddRect", RectShape, rect(), AddRect(s, false, kGroup, false), GetRects, Model, None),
    SHAPE_ROUTE("AddRects", RectShape, rect(), AddRects({ s }, false, kGroup, false), GetRects, Model, None),
    SHAPE_ROUTE("SetRects", RectShape, rect(), SetRects({ s }, false, kGroup, false), GetRects, Model, None),
    SHAPE_ROUTE("AddArrayRect", RectArrayShape, arrayRect(), AddArrayRect(s, false, kGroup), GetArrayRects,
        Model, None),
    SHAPE_ROUTE("AddArrayRects", RectArrayShape, arrayRect(), AddArrayRects({ s }, false, kGroup),
        GetArrayRects, Model, None),
    SHAPE_ROUTE("SetArrayRects", RectArrayShape, arrayRect(), SetArrayRects({ s }, false, kGroup),
        GetArrayRects, Model, None),
    SHAPE_ROUTE(
        "AddPolygon", PolygonShape, polygon(), AddPolygon(s, false, kGroup), GetPolygons, Model, None),
    SHAPE_ROUTE(
        "AddPolygons", PolygonShape, polygon(), AddPolygons({ s }, false, kGroup), GetPolygons, Model, None),
    SHAPE_ROUTE(
        "SetPolygons", PolygonShape, polygon(), SetPolygons({ s }, false, kGroup), GetPolygons, Model, None),
    // Annuli: the model's store in types 3 and 4, nothing in type 2.
    SHAPE_ROUTE(
        "AddAnnulus", AnnulusShape, annulus(), AddAnnulus(s, false, kGroup), GetAnnuluses, None, Model),
    SHAPE_ROUTE("AddAnnuluses", AnnulusShape, annulus(), AddAnnuluses({ s }, false, kGroup), GetAnnuluses,
        None, Model),
    SHAPE_ROUTE("SetAnnuluses", AnnulusShape, annulus(), SetAnnuluses({ s }, false, kGroup), GetAnnuluses,
        None, Model),

    CLEAR_ROUTE("ClearPoints", PointShape, point(), AddPoint, GetPoints, ClearPoints(kGroup)),
    CLEAR_ROUTE("ClearLines", LineShape, line(), AddLine, GetLines, ClearLines(kGroup)),
    CLEAR_ROUTE("ClearCircles", CircleShape, circle(), AddCircle, GetCircles, ClearCircles(kGroup)),
    CLEAR_ROUTE("ClearRects", RectShape, rect(), AddRect, GetRects, ClearRects(kGroup), , false),
    CLEAR_ROUTE("ClearPolygons", PolygonShape, polygon(), AddPolygon, GetPolygons, ClearPolygons(kGroup)),
    CLEAR_ROUTE(
        "ClearArrayRects", RectArrayShape, arrayRect(), AddArrayRect, GetArrayRects, ClearArrayRects(kGroup)),
    CLEAR_ROUTE("ClearArrayCircles", CircleArrayShape, arrayCircle(), AddArrayCircle, GetArrayCircles,
        ClearArrayCircles(kGroup)),
    CLEAR_ROUTE("ClearShapes", PointShape, point(), AddPoint, GetPoints, ClearShapes(false, kGroup)),

    GET_ROUTE("GetPoints", PointShape, point(), AddPoint, GetPoints, None),
    GET_ROUTE("GetLines", LineShape, line(), AddLine, GetLines, None),
    GET_ROUTE("GetCircles", CircleShape, circle(), AddCircle, GetCircles, None),
    GET_ROUTE("GetArrayCircles", CircleArrayShape, arrayCircle(), AddArrayCircle, GetArrayCircles, None),
    GET_ROUTE("GetRects", RectShape, rect(), AddRect, GetRects, None, , false),
    GET_ROUTE("GetArrayRects", RectArrayShape, arrayRect(), AddArrayRect, GetArrayRects, None),
    GET_ROUTE("GetPolygons", PolygonShape, polygon(), AddPolygon, GetPolygons, None),
    Route { "GetAnnuluses",
        [](Viewpane& pane, RenderWidget& w) {
            // Written out by hand because GET_ROUTE fixes the model as the target for type 2,
            // while annuli have no target there and use the model in types 3 and 4.
            w.ImageView()->AddAnnulus(annulus(), false, kGroup);
            w.ProfileShapeModel()->AddAnnulus(annulus(), false, kGroup);
            w.ProfileShapeModel()->AddAnnulus(annulus(), false, kGroup);
            // Starts with five elements so that the final size tells the cases apart: 1 means the
            // view answered, 2 the model, and 0 or 5 neither. It also shows that the getter
            // replaces the content and does not append.
            QVector<AnnulusShape> out(5);
            pane.GetAnnuluses(out, kGroup);
            return out.size() == 1 ? View : out.size() == 2 ? Model : None;
        },
        View, None, Model, None },

    Route { "UpdateRectByID",
        [](Viewpane& pane, RenderWidget& w) {
            // Both stores hold a rectangle with the same id 7 at x 0.1. After the update, the one
            // whose x has become 0.4 is the store that was reached.
            w.ImageView()->AddRect(rect(7), false, kGroup, false);
            w.ProfileShapeModel()->AddRect(rect(7), false, kGroup);
            RectShape moved = rect(7);
            moved.dX = 0.4;
            pane.UpdateRectByID(7, moved, false, kGroup);
            QVector<RectShape> inView, inModel;
            w.ImageView()->GetRects(inView, kGroup);
            w.ProfileShapeModel()->GetRects(inModel, kGroup);
            // value(0) returns a default record when the list is empty, where indexing would be
            // out of range.
            return qFuzzyCompare(inView.value(0).dX, 0.4) ? View
                : qFuzzyCompare(inModel.value(0).dX, 0.4) ? Model
                                                          : None;
        },
        View, Model, None, None },

    Route { "SetMouseDrawShape",
        [](Viewpane& pane, RenderWidget& w) {
            // Nothing is planted beforehand, so this needs both targets to start in a shape other
            // than DRAW_RECT.
            pane.SetMouseDrawShape(DRAW_RECT);
            return w.ImageView()->GetMouseDrawShape() == DRAW_RECT        ? View
                : w.ProfileShapeModel()->GetMouseDrawShape() == DRAW_RECT ? Model
                                                                          : None;
        },
        View, Model, None, None },
    Route { "GetMouseDrawShape",
        [](Viewpane& pane, RenderWidget& w) {
            // The two targets are given different shapes, so the returned one shows who was asked.
            // DRAW_NONE is the pane's answer when the type has no target, and anything else is
            // reported as Manager to make the case fail.
            w.ImageView()->SetMouseDrawShape(DRAW_LINE);
            w.ProfileShapeModel()->SetMouseDrawShape(DRAW_CIRCLE);
            const DrawZoomShape k = pane.GetMouseDrawShape();
            return k == DRAW_LINE ? View : k == DRAW_CIRCLE ? Model : k == DRAW_NONE ? None : Manager;
        },
        View, Model, None, None },
    Route { "SetCurrentEditType",
        [](Viewpane& pane, RenderWidget& w) {
            pane.SetCurrentEditType(kGroup);
            return w.ImageView()->GetCurrentEditType() == kGroup        ? View
                : w.ProfileShapeModel()->GetCurrentEditType() == kGroup ? Model
                                                                        : None;
        },
        View, Model, None, None },
    Route { "GetCurrentEditType",
        [](Viewpane& pane, RenderWidget& w) {
            // 11 and 22 merely have to differ from each other and from 0, the answer when nothing
            // is asked.
            w.ImageView()->SetCurrentEditType(11);
            w.ProfileShapeModel()->SetCurrentEditType(22);
            const int e = pane.GetCurrentEditType();
            return e == 11 ? View : e == 22 ? Model : e == 0 ? None : Manager;
        },
        View, Model, None, None },
    Route { "SetAdjustShapeAvailableAll",
        [](Viewpane& pane, RenderWidget& w) {
            // Adjusting is switched off directly on the view first. If it is on afterwards, the
            // pane's call must have done it.
            w.ImageView()->SetAdjustRectEnable(false);
            pane.SetAdjustShapeAvailable(true, DRAW_NONE);
            return w.ImageView()->GetAdjustShapeEnable(DRAW_NONE) ? View : None;
        },
        View, None, None, None },
    Route { "SetAdjustRectEnable",
        [](Viewpane& pane, RenderWidget& w) {
            pane.SetAdjustRectEnable(false);
            // The sense is reversed here: adjusting starts enabled, so finding it still enabled
            // means the call did not reach the view.
            return w.ImageView()->GetAdjustShapeEnable(DRAW_RECT) ? None : View;
        },
        View, None, None, None },
    Route { "SetDragImageAvailable",
        [](Viewpane& pane, RenderWidget& w) {
            // The view is recognised by its drag state having gone off, which requires that it
            // starts on. Only if it is still on does the profile plot's edit mode decide.
            pane.SetDragImageAvailable(false);
            if (!w.ImageView()->GetDragImageEnableState())
                return View;
            // Panning off, zooming kept.
            return w.ProfileWidget()->GetImageEditType() == DisplayProfileWidget::PROFILE_EDIT_ZOOM ? Plot
                                                                                                    : None;
        },
        View, Plot, None, None },
    Route { "SetZoomableFalseKeepsPanning",
        [](Viewpane& pane, RenderWidget& w) {
            // With zooming off the plot must be left in its pan mode. Only the plot is inspected,
            // so None in the other types says that the plot was not changed and nothing about the
            // view.
            pane.SetZoomable(false);
            return w.ProfileWidget()->GetImageEditType() == DisplayProfileWidget::PROFILE_EDIT_PAN ? Plot
                                                                                                   : None;
        },
        None, Plot, None, None },
    Route { "GetCurrentZoomRatio",
        [](Viewpane& pane, RenderWidget& w) {
            // The view needs an image and a changed zoom step so that its ratio is no longer 1. A
            // ratio of 1 is what the pane returns without a target, and the two could not be told
            // apart otherwise.
            w.ImageView()->SetImage(QImage(50, 50, QImage::Format_RGB32));
            w.ImageView()->SetZoomIndex(40);
            const float r = pane.GetCurrentZoomRatio();
            return r == w.ImageView()->GetCurrentZoomRatio() && r != 1.0f ? View : r == 1.0f ? None : Manager;
        },
        View, None, None, None },
    Route { "GetFoucsArrayRectsIndex",
        [](Viewpane& pane, RenderWidget&) { return pane.GetFoucsArrayRectsIndex() == -1 ? None : View; },
        None, None, None, None },
    Route { "GetDragImageEnableState",
        [](Viewpane& pane, RenderWidget&) { return pane.GetDragImageEnableState() ? View : None; }, View,
        None, None, None },
    Route { "ZoomFitSize",
        [](Viewpane& pane, RenderWidget&) {
            // The renderer is recognised by a further camera reset. For types 1, 2 and 7 None
            // therefore means only that no reset was requested.
            const uint64_t before = rendererCalls("Q9T_ResetCamera");
            pane.ZoomFitSize();
            return rendererCalls("Q9T_ResetCamera") > before ? Manager : None;
        },
        None, None, Manager, None },
    Route { "ZoomRawSize",
        [](Viewpane& pane, RenderWidget&) {
            // Fitting and raw size end in the same renderer function, so this row uses the same
            // counter as the one before.
            const uint64_t before = rendererCalls("Q9T_ResetCamera");
            pane.ZoomRawSize();
            return rendererCalls("Q9T_ResetCamera") > before ? Manager : None;
        },
        None, None, Manager, None },
    Route { "SetPointCloidParamNullKey",
        [](Viewpane& pane, RenderWidget&) {
            // A null key or a null value must be answered with VIEWPANE_E_NO_TARGET before the
            // renderer is called, in every display type; the unchanged count proves the second
            // half.
            const uint64_t before = rendererCalls("Q9T_SetParam");
            EXPECT_EQ(pane.SetPointCloidParam(nullptr, "1"), int(VIEWPANE_E_NO_TARGET));
            EXPECT_EQ(pane.SetPointCloidParam("LineNum", nullptr), int(VIEWPANE_E_NO_TARGET));
            return rendererCalls("Q9T_SetParam") > before ? Manager : None;
        },
        None, None, None, None },
    Route { "SetPointCloidParam",
        [](Viewpane& pane, RenderWidget&) {
            // Expected to reach the renderer in all the display types tested, since parameters are
            // passed on whatever is being shown.
            const uint64_t before = rendererCalls("Q9T_SetParam");
            pane.SetPointCloidParam("LineNum", "5");
            return rendererCalls("Q9T_SetParam") > before ? Manager : None;
        },
        Manager, Manager, Manager, Manager },
    Route { "GetPointCloudParamNull",
        [](Viewpane& pane, RenderWidget&) {
            // The same rule for reading: a null buffer or a null key is refused ahead of the
            // renderer. The array only supplies a valid address, and its content is not looked at.
            const uint64_t before = rendererCalls("Q9T_GetParam");
            char value[64];
            EXPECT_EQ(pane.GetPointCloudParam("LineNum", nullptr), int(VIEWPANE_E_NO_TARGET));
            EXPECT_EQ(pane.GetPointCloudParam(nullptr, value), int(VIEWPANE_E_NO_TARGET));
            return rendererCalls("Q9T_GetParam") > before ? Manager : None;
        },
        None, None, None, None },
    Route { "SetTipLabelVisible",
        [](Viewpane& pane, RenderWidget& w) {
            // The plot's label is switched on first so that hiding it is a visible change. The
            // view side is checked first and counts as reached once its label sign is off.
            w.ProfileWidget()->SetShowPosLabel(true);
            pane.SetTipLabelVisible(false);
            if (!w.PosTipView()->GetShowPosLabelSign())
                return View;
            return w.ProfileWidget()->GetShowPosLabel() ? None : Plot;
        },
        View, Plot, None, None },
    Route { "SetDepthTipLabelUnit",
        [](Viewpane& pane, RenderWidget& w) {
            // The unit goes to the position tip of the image view in all the types tested, even
            // while another display is in front.
            pane.SetDepthTipLabelUnit(DEPTH_UNIT_MM);
            return w.PosTipView()->DepthTipUnitText() == QLatin1String("(mm)") ? View : None;
        },
        View, View, View, View },
    Route { "SetMouseInImagePosUpdateTimer",
        [](Viewpane& pane, RenderWidget& w) {
            // 7 is used as a recognisable interval. The timer is found among the view's children,
            // at any depth, and must be running as well as have that interval.
            pane.SetMouseInImagePosUpdateTimer(7);
            for (QTimer* t : w.ImageView()->findChildren<QTimer*>())
                if (t->isActive() && t->interval() == 7)
                    return View;
            return None;
        },
        View, None, None, None },
    // A right press on a rectangle of the view, then the deletion asked
    // from outside, as a context menu does.
    Route { "DeleteShapeAfterBtnRightClick",
        [](Viewpane& pane, RenderWidget& w) {
            // The steps build on each other: image and size, an adjustable rectangle in the
            // current group, the pointer over it, the right press, and only then the deletion.
            // This row drives the view directly, so it expects the same result in all the types
            // tested.
            DrawZoomShapeWidget* v = w.ImageView();
            v->SetImage(QImage(400, 200, QImage::Format_RGB32));
            // The widget gets the size of the image, so fractions of the image turn into pixels by
            // multiplying by 400 and 200.
            v->setGeometry(0, 0, 400, 200);
            v->SetAdjustRectEnable(true);
            v->AddRect(rect(), false, kGroup, false);
            // The view is switched to the group that holds the rectangle before the mouse events
            // arrive.
            v->SetCurrentEditType(kGroup);
            const QPoint at(100, 40); // inside x 40..160, y 20..60
            // A move without buttons goes first so that the view sees the pointer over the
            // rectangle before the press, as with a real mouse. sendEvent delivers at once, so
            // both events are handled before the deletion below.
            QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(v, &move);
            QMouseEvent press(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(v, &press);
            pane.DeleteShapeAfterBtnRightClick();
            QVector<RectShape> rects;
            v->GetRects(rects, kGroup);
            return rects.isEmpty() ? View : None;
        },
        View, View, View, View },
    Route { "SetRenderEngine",
        [](Viewpane& pane, RenderWidget&) {
            // Each value, including -1, must be refused with VIEWPANE_E_NOT_AVAILABLE. The real
            // check is in this loop; the row then reports None for all types.
            for (int engine : { 0, 1, 5, -1 })
                EXPECT_EQ(
                    pane.SetRenderEngine(_LUMO_RENDER_ENGINE_TYPE_(engine)), int(VIEWPANE_E_NOT_AVAILABLE));
            return None;
        },
        None, None, None, None },
};

// An index into kRoutes and a display type, kept as plain integers so that they can be turned into
// a test name.
struct Case {
    int route;
    int type;
};

class Routing : public ::testing::TestWithParam<Case> {
protected:
    // Runs once, before the first pane of this suite is created, so the library folder is set by
    // the time a row needs the renderer.
    static void SetUpTestSuite() { SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR); }
};

TEST_P(Routing, ReachesTheTargetOfItsType)
{
    const Route& r = kRoutes[GetParam().route];
    const int type = GetParam().type;
    // A new pane for each case keeps shapes, modes and timers set by one row from showing up in
    // another.
    Viewpane pane(nullptr, false);
    pane.resize(320, 240);
    RenderWidget& w = *pane.InnerWidget();
    pane.SetDisplayType(_RENDER_WIDGET_DISPLAY_TYPE_(type));
    // The expected column is chosen by the type, so the case stops here if the pane did not take
    // it over.
    ASSERT_EQ(int(pane.GetDisplayType()), type);
    // The last branch takes every type not named before it. That is right for 1, 2, 3, 4 and 7;
    // adding another type to allCases also needs a branch and a column here.
    const Target expected = type == 1 ? r.type1
        : type == 2                   ? r.type2
        : (type == 3 || type == 4)    ? r.type34
                                      : r.type7;
    // The row is run here, as the first argument, and the names are compared so that a failure
    // reads like "view" against "none".
    EXPECT_STREQ(targetName(r.run(pane, w)), targetName(expected));
}

// Pairs each row with each of the five display types, so one new row in kRoutes adds five tests
// without further changes.
std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (int i = 0; i < int(sizeof kRoutes / sizeof kRoutes[0]); ++i)
        for (int type : { 1, 2, 3, 4, 7 })
            cases.push_back({ i, type });
    return cases;
}

// Builds names such as AddPoint_Type1. GoogleTest requires them to be unique within the suite,
// which holds as long as no two rows share a name.
INSTANTIATE_TEST_SUITE_P(Operations, Routing, ::testing::ValuesIn(allCases()), [](const auto& i) {
    return std::string(kRoutes[i.param.route].name) + "_Type" + std::to_string(i.param.type);
});

// Emits on the inner objects directly and counts what comes out of the pane. No display type is
// set, so the relaying has to work in the state a new pane starts in.
TEST(ViewpaneSignals, TheInnerWidgetsSignalsAreRelayed)
{
    Viewpane pane(nullptr, false);
    RenderWidget& w = *pane.InnerWidget();
    // The spies must be attached before the first emit, as a spy records only what is sent after
    // its creation.
    QSignalSpy zoom(&pane, &Viewpane::SigZoomRatioChanged);
    QSignalSpy shapes(&pane, &Viewpane::SigShapeChanged);
    QSignalSpy drawn(&pane, &Viewpane::SigDrawROIDone);
    QSignalSpy deleted(&pane, &Viewpane::SigDrawDeleteROIDone);
    QSignalSpy profilePress(&pane, &Viewpane::SigProfileMousePressEvent);
    emit w.ImageView()->SigZoomRatioChanged();
    emit w.ImageView()->SigShapeChanged(5, 0);
    // Sent second on purpose: the view and the model both feed SigShapeChanged, so entry 1 of the
    // spy must carry this 4 and not the view's 5.
    emit w.ProfileShapeModel()->SigShapeChanged(4, 1);
    emit w.ProfileWidget()->SigDrawROIDone(QRectF(1, 2, 3, 4), 10.0f);
    // The plot has already sent 10, so entry 1 must hold this 20. Together with the count of 2,
    // this shows that both senders are connected.
    emit w.ImageView()->SigDrawROIDone(QRectF(1, 2, 3, 4), 20.0f);
    emit w.ProfileShapeModel()->SigDrawDeleteROIDone({});
    // The event is null, so whatever is connected along this path must not dereference it.
    emit w.ProfileWidget()->SigMousePress(nullptr);
    EXPECT_EQ(zoom.count(), 1);
    // An assertion and not an expectation, because at(1) below is out of range with fewer than two
    // entries.
    ASSERT_EQ(shapes.count(), 2);
    EXPECT_EQ(shapes.at(1).at(0).toInt(), 4);
    ASSERT_EQ(drawn.count(), 2);
    EXPECT_FLOAT_EQ(drawn.at(1).at(1).toFloat(), 20.0f);
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(profilePress.count(), 1);
}

} // namespace
