// Region drawing over the preview of a virtual colour camera's real task:
// listener event 8 as the image-processing page sends it starts, refreshes
// and ends the ROI/AOI dialog; a drawn rectangle goes back into the page's
// region items rounded to their increments and raised to their minimums;
// the bar's buttons, the dialog's menu and hiding the preview end drawing;
// the bar follows the rectangle inside the preview; the histogram rectangle
// turns with the view. Under X, as the dialogs are windows placed in screen
// coordinates and follow the pointer.
#include "PreviewTestSupport.h"

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <CTreeIntergerItemValue.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QRenderWidget.h>
#include <QTaskManager.h>
#include <VeskCommonTypes.h>
#include <VeskListenTools.h>
#include <VeskPropertyTreeItem.h>

#include <skinkit/CustomDrawRectPrivate.h>

#include <QApplication>
#include <QCursor>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // Each line is one suppression, race:pattern, which drops a report whose stack has a frame in
    // a matching library. The race checker's runtime looks this function up by its plain C name,
    // so the name and the linkage have to stay.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using Hook = QPreviewWidgetTestHook;

namespace {

constexpr long kCameraId = 41;
// Many expected numbers below are worked out from this size, for instance 540 = 640 - 100 for the
// turn to the left. Changing it means working the tables out again.
constexpr int kFrameW = 640;
constexpr int kFrameH = 480;

// Every event 8 as a listener before the preview hears it, with the drawing
// mode in force at that moment.
class DrawEvents : public IVeskListen {
public:
    // The record is copied because the pointer given to notify may lead to a local of the sender,
    // as it does in sendEvent8. The mode is stored beside it, since it may have changed by the
    // time a test looks.
    struct Heard {
        _DRAW_MODE_CHANGE_INFO_ info;
        int modeWhenHeard;
    };
    // Listening starts here, so an object made after startDrawing does not hear the event that
    // started the drawing.
    DrawEvents() { VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel0); }
    ~DrawEvents() { VeskListenTools::instance()->removeListener(this); }
    void notify(int event, void* data) override
    {
        if (event == VESK_EVENT_DRAW_MODE_CHANGED && data)
            heard.push_back(
                { *static_cast<_DRAW_MODE_CHANGE_INFO_*>(data), int(COMMONINTERFACE::drawingMode()) });
    }
    std::vector<Heard> heard;
};

// Position and size in the units of the region items, that is frame pixels, not screen pixels.
struct Rect {
    int x, y, w, h;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
// GoogleTest finds this through the namespace of Rect and prints (96, 40, 320, 200) on a failure
// instead of raw bytes.
void PrintTo(const Rect& r, std::ostream* os)
{
    *os << '(' << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ')';
}

Rect rectOf(CustomDrawRectDialog* d)
{
    Rect r {};
    d->cGetVirtualRect(r.x, r.y, r.w, r.h);
    return r;
}

// The limits the dialog keeps a rectangle within, again in frame pixels.
Rect rangeOf(CustomDrawRectDialog* d)
{
    Rect r {};
    d->cGetVirtualMaxRange(r.x, r.y, r.w, r.h);
    return r;
}

// Event 8 as the page sends it.
void sendEvent8(long camera, int kind, int request, bool updateOnly = false)
{
    // The record lives on this stack frame and is gone after the call, so a listener that needs it
    // later has to copy it.
    _DRAW_MODE_CHANGE_INFO_ info;
    info.bUpdateOnly = updateOnly;
    info.nDrawKind = kind;
    info.nRequest = request;
    info.lCameraID = camera;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_DRAW_MODE_CHANGED, &info);
}

// The mode has to be set before the event goes out: with the mode at None the same event shows no
// dialog. The mode's number doubles as the draw kind, 1 for ROI and 2 for AOI. Request 0 draws a
// new rectangle and 1 edits the present one.
void startDrawing(COMMONINTERFACE::DrawingMode mode, int request)
{
    COMMONINTERFACE::setDrawingMode(mode);
    sendEvent8(kCameraId, int(mode), request);
}

// The screen area the dialog's drawing surface covers.
QRect shownArea(CustomDrawRectDialog* d)
{
    // The dialog is a window of its own, so its surface and the preview's can be compared in
    // screen coordinates only.
    QWidget* area = d->drawRectData()->m_pScrollArea;
    return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
}

QRect globalRect(QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// One connected camera serves the whole suite, while each test gets a fresh panel and preview.
// SetUp and TearDown are also called by hand between the cases of some tests, so TearDown has to
// leave a state from which SetUp can start again.
class PreviewRegion : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A failed connection leaves s_camera null, which SetUp then reports for each test.
        CameraTaskFixture::resetSdk();
        s_camera = PreviewTest::connectCamera(kCameraId, "VKGC0002");
    }
    static void TearDownTestSuite()
    {
        PreviewTest::removeTask(kCameraId);
        COMMONINTERFACE::clearRenderWidget();
    }
    void SetUp() override
    {
        // TearDown still runs after a skip or a failed assertion here, so it has to cope with a
        // missing camera, panel or preview.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display";
        ASSERT_NE(s_camera, nullptr);
        ASSERT_TRUE(QLocalCfg::Instance());
        // The pointer is parked outside the preview, which starts at (40, 40), because the dialogs
        // follow it.
        QCursor::setPos(5, 5);
        COMMONINTERFACE::setCurrentCameraID(kCameraId);
        COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None);
        m_panel = std::make_unique<PreviewTest::RegionPanel>();
        m_preview = std::make_unique<QPreviewWidget>(kCameraId, nullptr);
        m_preview->move(40, 40);
        m_preview->resize(800, 600);
        m_preview->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_preview.get()));
        // The frame size is handed over directly, so the test does not wait for a picture from the
        // camera.
        m_preview->OnFrameSizeChanged(kFrameW, kFrameH);
        ASSERT_EQ(Hook::video(*m_preview), QSize(kFrameW, kFrameH));
    }
    void TearDown() override
    {
        // The turn is kept in the camera's task, which outlives the test, so it would otherwise
        // carry over into the next one.
        if (s_camera && s_camera->_CameraTak())
            s_camera->_CameraTak()->ResetRotateDegree();
        // The preview goes before the panel, so the region items outlive the widget that works on
        // them.
        m_preview.reset();
        m_panel.reset();
        COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None);
        COMMONINTERFACE::setCurrentCameraID(-1);
        QCursor::setPos(5, 5);
    }
    CustomDrawRectDialog* dialog() const { return Hook::drawDialog(*m_preview); }
    CustomMainWindow* bar() const { return Hook::bar(*m_preview); }
    // The name must be that of an integer item present in the panel. For a missing or text item
    // the panel's lookup gives null, and this reads through the result.
    qint64 value(const char* name) const { return m_panel->value(QLatin1String(name))->m_nValue; }
    qint64 maximum(const char* name) const { return m_panel->value(QLatin1String(name))->m_nMaxValue; }
    // The ROI of the whole frame, with the increments and minimums a camera
    // gives them.
    void wholeFrameRoi() { m_panel->addRoiItems(0, 0, kFrameW, kFrameH, kFrameW, kFrameH); }

    // Not owned here: the task belongs to QTaskManager, and removeTask deletes it at the end of
    // the suite.
    static QCameraBasicTask* s_camera;
    // Made once with the fixture object, before SetUp. The tests that call TearDown and SetUp
    // between cases go on using the same one.
    TempDataRoot m_root;
    std::unique_ptr<PreviewTest::RegionPanel> m_panel;
    std::unique_ptr<QPreviewWidget> m_preview;
};
QCameraBasicTask* PreviewRegion::s_camera = nullptr;

} // namespace

TEST_F(PreviewRegion, EventEightOpensTheDialogAsThePageAsks)
{
    enum Items { Roi, Aoi, RoiMissing, RoiNotInteger };
    // The mode and the kind are separate fields because some cases let them disagree. A range of
    // width 0 is not checked.
    struct Case {
        const char* what;
        Items items;
        COMMONINTERFACE::DrawingMode mode;
        int kind;
        int request;
        long camera;
        bool shown;
        bool drawing; // the dialog waits for a new rectangle
        Rect rect;
        Rect range;
        bool barShown;
    };
    const Rect none { 0, 0, 0, 0 };
    // Requests 1 and 5 edit the present rectangle, 0 asks for a new one, and 3 opens nothing. A
    // new ROI starts empty and is limited to the present region, whereas an AOI may move over the
    // whole 640 x 480 area. With one region item unusable the dialog still opens, but with an
    // empty rectangle and no bar.
    const Case cases[] = {
        { "ROI drawn anew", Roi, COMMONINTERFACE::DrawingMode_ROI, 1, 0, kCameraId, true, true, none,
            { 96, 40, 320, 200 }, false },
        { "ROI edited", Roi, COMMONINTERFACE::DrawingMode_ROI, 1, 1, kCameraId, true, false,
            { 96, 40, 320, 200 }, { 96, 40, 320, 200 }, true },
        { "AOI edited over the image area", Aoi, COMMONINTERFACE::DrawingMode_AOI, 2, 5, kCameraId, true,
            false, { 100, 50, 200, 100 }, { 0, 0, kFrameW, kFrameH }, true },
        { "another camera's", Roi, COMMONINTERFACE::DrawingMode_ROI, 1, 1, kCameraId + 1, false, false, none,
            none, false },
        { "no region kind", Roi, COMMONINTERFACE::DrawingMode_ROI, -1, 1, kCameraId, false, false, none, none,
            false },
        { "drawing mode off", Roi, COMMONINTERFACE::DrawingMode_None, 1, 1, kCameraId, false, false, none,
            none, false },
        { "centring, answered by the page", Roi, COMMONINTERFACE::DrawingMode_ROI, 1, 3, kCameraId, false,
            false, none, none, false },
        { "a region item missing", RoiMissing, COMMONINTERFACE::DrawingMode_ROI, 1, 1, kCameraId, true, false,
            none, none, false },
        { "a region item not an integer", RoiNotInteger, COMMONINTERFACE::DrawingMode_ROI, 1, 1, kCameraId,
            true, false, none, none, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh panel and preview keep a dialog left open by one case from passing for the
        // result of the next.
        TearDown();
        SetUp();
        switch (c.items) {
        case Aoi:
            m_panel->addAoiItems(100, 50, 200, 100, kFrameW, kFrameH);
            break;
        case RoiMissing:
            m_panel->addRoiItems(96, 40, 320, 200, kFrameW, kFrameH);
            m_panel->remove(QStringLiteral("Custom_Height"));
            break;
        case RoiNotInteger:
            m_panel->addRoiItems(96, 40, 320, 200, kFrameW, kFrameH);
            // This replaces the integer item of the same name, so a lookup still finds an item,
            // but not one with an integer value.
            m_panel->addText(QStringLiteral("Custom_OffsetY"));
            break;
        case Roi:
            m_panel->addRoiItems(96, 40, 320, 200, kFrameW, kFrameH);
            break;
        }
        // Not startDrawing, which would derive the kind from the mode and could not express a mode
        // of None with kind 1.
        COMMONINTERFACE::setDrawingMode(c.mode);
        sendEvent8(c.camera, c.kind, c.request);
        // The page's event with a null record reaches nobody's region.
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_DRAW_MODE_CHANGED, nullptr);
        EXPECT_EQ(dialog()->isVisible(), c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(dialog()->cDrawingMode(), c.drawing);
        EXPECT_EQ(rectOf(dialog()), c.rect);
        if (c.range.w)
            EXPECT_EQ(rangeOf(dialog()), c.range);
        EXPECT_EQ(bar()->isVisible(), c.barShown);
        // The dialog draws exactly over the surface.
        EXPECT_EQ(shownArea(dialog()), globalRect(m_preview->displayWidget()));
    }
}

// Before the first frame (or after the render side closed) the frame has no
// size: the dialog has nothing to place the bar by, and nothing fails.
TEST_F(PreviewRegion, AFrameOfNoSizePlacesNoBar)
{
    // Closing the render side takes the frame size back to 0 x 0, undoing what SetUp handed over.
    m_preview->OnCloseRender();
    ASSERT_EQ(Hook::video(*m_preview), QSize(0, 0));
    wholeFrameRoi();
    startDrawing(COMMONINTERFACE::DrawingMode_ROI, 1);
    EXPECT_TRUE(dialog()->isVisible());
    // The rectangle comes from the region items, so it is filled in even without a frame size.
    EXPECT_EQ(rectOf(dialog()), (Rect { 0, 0, kFrameW, kFrameH }));
    EXPECT_FALSE(bar()->isVisible());
    // A changed rectangle and a wheel step, the other occasions for placing the bar or scaling the
    // picture, are raised by hand. Neither may bring up the bar or give the frame a size.
    emit dialog()->cSigDrawRectChange();
    EXPECT_FALSE(bar()->isVisible());
    emit dialog()->cSigWheelEvent(m_preview->mapToGlobal(QPoint(400, 300)), 120);
    EXPECT_EQ(Hook::video(*m_preview), QSize(0, 0));
}

TEST_F(PreviewRegion, AStartedRoiLimitsTheNewRegionToThePresentOne)
{
    // The items start with an OffsetX minimum of 0 and a Width maximum of 640 - 96 = 544. Request
    // 0 narrows them to the present region, 96 and 320.
    m_panel->addRoiItems(96, 40, 320, 200, kFrameW, kFrameH);
    startDrawing(COMMONINTERFACE::DrawingMode_ROI, 0);
    EXPECT_EQ(m_panel->value(QStringLiteral("Custom_OffsetX"))->m_nMinValue, 96);
    EXPECT_EQ(m_panel->value(QStringLiteral("Custom_OffsetY"))->m_nMinValue, 40);
    EXPECT_EQ(maximum("Custom_Width"), 320);
    EXPECT_EQ(maximum("Custom_Height"), 200);

    // An update-only event (after the page centred the region) moves the
    // dialog's rectangle to the items.
    m_panel->value(QStringLiteral("Custom_OffsetX"))->m_nValue = 120;
    // With the update-only flag set, request -1 leaves the dialog open. Without the flag the same
    // request is used to end drawing.
    sendEvent8(kCameraId, 1, -1, true);
    EXPECT_EQ(rectOf(dialog()), (Rect { 120, 40, 320, 200 }));
}

TEST_F(PreviewRegion, ADrawnRectangleIsWrittenBackToIncrementsAndMinimums)
{
    // When written is false, all four items must keep their values and the width item must turn
    // read-only.
    struct Case {
        const char* what;
        qint64 incX, incW, minW;
        Rect drawn;
        qint64 x, w, xMax, wMax; // 0 for xMax: not checked
        bool written;
    };
    // In the first case 101 / 4 * 4 = 100 and 299 / 8 * 8 = 296. In the second, 50 rounds down to
    // 48 and is then raised to the minimum of 64. For the far edge, the offset may grow to 1920 -
    // 800 = 1120 and the width to 1920 - 100 = 1820. In the last, the minimum of 5000 is above the
    // maximum of 1920.
    const Case cases[] = {
        { "rounded down to the increments", 4, 8, 64, { 101, 10, 299, 120 }, 100, 296, 0, 0, true },
        { "raised to the minimum", 4, 8, 64, { 100, 10, 50, 120 }, 100, 64, 0, 0, true },
        { "the far edge stays", 4, 8, 64, { 100, 10, 800, 120 }, 100, 800, 1120, 1820, true },
        { "an increment of 0 allows every value", 0, 0, 64, { 101, 10, 299, 120 }, 101, 299, 0, 0, true },
        { "a negative increment too", -4, -8, 64, { 101, 10, 299, 120 }, 101, 299, 0, 0, true },
        { "a minimum above the maximum writes nothing", 4, 8, 5000, { 100, 10, 800, 120 }, 0, 1920, 0, 0,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Adding an item replaces the one from the previous case, so no values carry over. The
        // offsets start with a maximum of 0, as a region of full width has no room to move;
        // writing back has to raise that maximum along with the value.
        m_panel->addInteger(QStringLiteral("Custom_OffsetX"), 0, 0, 0, c.incX);
        m_panel->addInteger(QStringLiteral("Custom_OffsetY"), 0, 0, 0, 2);
        m_panel->addInteger(QStringLiteral("Custom_Width"), 1920, c.minW, 1920, c.incW);
        m_panel->addInteger(QStringLiteral("Custom_Height"), 1080, 64, 1080, 2);
        startDrawing(COMMONINTERFACE::DrawingMode_ROI, 1);
        ASSERT_TRUE(dialog()->isVisible());
        dialog()->cSetVirtualRect(c.drawn.x, c.drawn.y, c.drawn.w, c.drawn.h);
        // Raised by hand in place of a drag. This is what makes the preview write the rectangle
        // into the items.
        emit dialog()->cSigDrawRectChange();
        EXPECT_EQ(value("Custom_OffsetX"), c.x);
        EXPECT_EQ(value("Custom_Width"), c.w);
        if (c.xMax) {
            EXPECT_EQ(maximum("Custom_OffsetX"), c.xMax);
            EXPECT_EQ(maximum("Custom_Width"), c.wMax);
        }
        // The drawn height of 120 is valid in every case, so 1080 shows that an unusable width
        // holds back the height as well.
        EXPECT_EQ(value("Custom_Height"), c.written ? 120 : 1080);
        EXPECT_EQ(m_panel->item(QStringLiteral("Custom_Width"))->readOnly(), !c.written);
    }
}

TEST_F(PreviewRegion, TheBarAndTheDialogEndOrCentreDrawing)
{
    enum How { Centre, Cancel, Finish, MenuFinish, MenuCancel, HidePreview };
    struct Case {
        const char* what;
        How how;
        int request;
        bool accepted;
        int modeHeard; // the drawing mode while the page hears event 8
        bool stillShown;
    };
    // Centring sends request 3 and leaves the drawing going. The others send -1, and bAccepted
    // tells finishing from cancelling. For these the mode is already None (0) when the event is
    // heard, so the mode has to be cleared before listeners are told.
    const Case cases[] = {
        { "centre button", Centre, 3, false, 1, true },
        { "cancel button", Cancel, -1, false, 0, false },
        { "finish button", Finish, -1, true, 0, false },
        { "dialog menu Finish", MenuFinish, -1, true, 0, false },
        { "dialog menu Cancel", MenuCancel, -1, false, 0, false },
        { "preview hidden while drawing", HidePreview, -1, false, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        wholeFrameRoi();
        startDrawing(COMMONINTERFACE::DrawingMode_ROI, 1);
        ASSERT_TRUE(bar()->isVisible());
        // Made after the drawing has started, so it holds nothing but the answer to the action
        // below.
        DrawEvents events;
        switch (c.how) {
        case Centre:
            QTest::mouseClick(Hook::centreButton(*m_preview), Qt::LeftButton);
            break;
        case Cancel:
            QTest::mouseClick(Hook::cancelButton(*m_preview), Qt::LeftButton);
            break;
        case Finish:
            QTest::mouseClick(Hook::finishButton(*m_preview), Qt::LeftButton);
            break;
        case MenuFinish:
            // The dialog's signals are raised directly; no menu is opened.
            emit dialog()->cSigFinish();
            break;
        case MenuCancel:
            emit dialog()->cSigCancel();
            break;
        case HidePreview:
            m_preview->hide();
            break;
        }
        // Exactly one event: closing the dialog must not send a second cancel after the first
        // answer.
        ASSERT_EQ(events.heard.size(), 1u);
        const DrawEvents::Heard& h = events.heard.front();
        EXPECT_EQ(h.info.nRequest, c.request);
        EXPECT_EQ(h.info.bAccepted, c.accepted);
        EXPECT_EQ(h.info.nDrawKind, 1);
        EXPECT_EQ(h.info.lCameraID, kCameraId);
        EXPECT_EQ(h.info.pSender, m_preview.get());
        EXPECT_EQ(h.modeWhenHeard, c.modeHeard);
        EXPECT_EQ(dialog()->isVisible(), c.stillShown);
        EXPECT_EQ(bar()->isVisible(), c.stillShown);
    }
    // Hidden while not drawing: nothing to cancel.
    DrawEvents events;
    // The last case has ended the drawing, so the mode is None here. The loop's own recorder is
    // gone, and this one hears just the show and the hide.
    m_preview->show();
    m_preview->hide();
    EXPECT_TRUE(events.heard.empty());
}

TEST_F(PreviewRegion, TheBarFollowsTheRectangleInsideThePreview)
{
    // In the first case the right edge, 300 frame pixels, falls at 300 * 801 / 641 = 374 in the
    // preview; less the bar's width of 104 that gives 270. The bottom edge at 200 falls at 249,
    // and 7 more give 256. In the second, the bar would leave the preview, so it is held at 600 -
    // 26. A negative y is not compared; the bounds are still checked.
    struct Case {
        const char* what;
        Rect rect;
        int zoomIns;
        QPoint at; // in the preview
    };
    // Fitted, a frame pixel is 801 / 641 preview pixels.
    const Case cases[] = {
        { "right edges lined up, 7 pixels below", { 100, 100, 200, 100 }, 0, { 270, 256 } },
        { "kept above the preview's bottom", { 100, 380, 200, 100 }, 0, { 270, 600 - 26 } },
        { "kept left of the preview's right edge", { 600, 200, 40, 40 }, 6, { 800 - 104, -1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wholeFrameRoi();
        startDrawing(COMMONINTERFACE::DrawingMode_ROI, 1);
        dialog()->cSetVirtualRect(c.rect.x, c.rect.y, c.rect.w, c.rect.h);
        for (int i = 0; i < c.zoomIns; ++i)
            m_preview->OnDisplayZoomIn();
        // Called directly so that the bar is placed for the rectangle and zoom just set.
        m_preview->moveROIButtons();
        ASSERT_TRUE(bar()->isVisible());
        const QPoint at = m_preview->mapFromGlobal(bar()->pos());
        EXPECT_EQ(at.x(), c.at.x());
        if (c.at.y() >= 0)
            EXPECT_EQ(at.y(), c.at.y());
        EXPECT_LE(at.x() + bar()->width(), m_preview->width());
        EXPECT_LE(at.y() + bar()->height(), m_preview->height());
        // Drawing is ended as the page does it, first the mode and then the event. The preview is
        // kept for the next case, so the zoom has to be fitted again too.
        COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None);
        sendEvent8(kCameraId, 1, -1);
        EXPECT_FALSE(bar()->isVisible());
        m_preview->OnDisplayZoomToFit(true);
    }
}

TEST_F(PreviewRegion, TheDialogsFollowTheWindowAndTheWheelZoomsThePicture)
{
    wholeFrameRoi();
    startDrawing(COMMONINTERFACE::DrawingMode_ROI, 1);
    ASSERT_TRUE(bar()->isVisible());
    const QPoint barAt = m_preview->mapFromGlobal(bar()->pos());
    m_preview->move(140, 90);
    // The window system moves the window in its own time, so comparing positions right after
    // move() could still see the old place.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_preview->mapToGlobal(QPoint(0, 0)) == QPoint(140, 90); }, 2000));
    // Moving the preview does not take the dialogs along; DoMainWindowMove has to be called for
    // that.
    EXPECT_NE(shownArea(dialog()), globalRect(m_preview->displayWidget())) << "moved by itself";
    m_preview->DoMainWindowMove();
    EXPECT_EQ(shownArea(dialog()), globalRect(m_preview->displayWidget()));
    EXPECT_EQ(m_preview->mapFromGlobal(bar()->pos()), barAt);

    // The wheel over the dialog zooms the picture under it, not outside.
    const unsigned fitted = Hook::index(*m_preview);
    // x = -20 lies left of the preview, so this wheel step must leave the zoom index alone.
    emit dialog()->cSigWheelEvent(m_preview->mapToGlobal(QPoint(-20, 300)), 120);
    EXPECT_EQ(Hook::index(*m_preview), fitted);
    emit dialog()->cSigWheelEvent(m_preview->mapToGlobal(QPoint(400, 300)), 120);
    EXPECT_EQ(Hook::index(*m_preview), fitted + 1);
    // The zoom placed the dialog over the zoomed picture.
    EXPECT_EQ(shownArea(dialog()), globalRect(m_preview->displayWidget()));
}

// A user's drag on the dialog over the picture: the pointer is followed in
// the dialog's poll steps, and the release leaves the drawn rectangle in the
// four items.
TEST_F(PreviewRegion, ARoiDrawnWithPressesOnTheDialogWritesTheFourItems)
{
    wholeFrameRoi();
    startDrawing(COMMONINTERFACE::DrawingMode_ROI, 0);
    ASSERT_TRUE(dialog()->cDrawingMode());
    CustomDrawRectDialogPrivate* d = dialog()->drawRectData();
    QWidget* surface = d->m_pDrawWidget;
    // Fitted: frame pixels times 1.25 on the preview.
    QCursor::setPos(m_preview->mapToGlobal(QPoint(125, 100)));
    // Gives the dialog's polling time to see the pointer at its new place before the press.
    QTest::qWait(250);
    QTest::mousePress(surface, Qt::LeftButton, {}, surface->mapFromGlobal(QCursor::pos()));
    ASSERT_TRUE(dialog()->cIsMousePressed());
    // Set up after the press, so that the wait below ends on a change made by the drag.
    QSignalSpy changed(dialog(), &CustomDrawRectDialog::cSigDrawRectChange);
    QCursor::setPos(m_preview->mapToGlobal(QPoint(500, 350)));
    ASSERT_TRUE(changed.wait(2000));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, surface->mapFromGlobal(QCursor::pos()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog()->cIsMousePressed(); }, 2000));

    const Rect drawn = rectOf(dialog());
    // The pointer goes from (125, 100) to (500, 350) in the preview, which divided by 1.25 is
    // (100, 80) to (400, 280) in the frame. The tolerance allows for scaling and polling.
    EXPECT_NEAR(drawn.x, 100, 4);
    EXPECT_NEAR(drawn.y, 80, 4);
    EXPECT_NEAR(drawn.x + drawn.w, 400, 4);
    EXPECT_NEAR(drawn.y + drawn.h, 280, 4);
    // Compared with the rectangle actually drawn, so the tolerance above does not matter here.
    // Integer division rounds down to the increments set by addRoiItems: 4 and 2 for the offsets,
    // 8 and 2 for the size.
    EXPECT_EQ(value("Custom_OffsetX"), drawn.x / 4 * 4);
    EXPECT_EQ(value("Custom_OffsetY"), drawn.y / 2 * 2);
    EXPECT_EQ(value("Custom_Width"), drawn.w / 8 * 8);
    EXPECT_EQ(value("Custom_Height"), drawn.h / 2 * 2);
    EXPECT_EQ(maximum("Custom_Width"), kFrameW - value("Custom_OffsetX"));
    // The rectangle exists now: it is edited, with the bar under it.
    EXPECT_FALSE(dialog()->cDrawingMode());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar()->isVisible(); }, 1000));
}

// The histogram tool's rectangle through the camera view's wiring: the
// view's signal shows it, the view's turns turn it.
TEST_F(PreviewRegion, TheHistogramRectangleTurnsWithTheView)
{
    struct Case {
        const char* what;
        bool left;
        Rect before;
        bool reported;
        QRect corners;
    };
    // The frame becomes 480 wide and 640 high. Turned left, the 100 x 50 rectangle at the top left
    // ends up at the bottom left, 50 wide and 100 high, from row 640 - 100 = 540. QRect built from
    // two points includes both, hence 49 and 639.
    const Case cases[] = {
        { "left", true, { 0, 0, 100, 50 }, true, QRect(QPoint(0, 540), QPoint(49, 639)) },
        { "right", false, { 0, 0, 100, 50 }, true, QRect(QPoint(430, 0), QPoint(479, 99)) },
        { "the whole frame stays inside it", true, { 0, 0, 640, 480 }, true,
            QRect(QPoint(0, 0), QPoint(479, 639)) },
        { "an empty rectangle is not turned", true, { 0, 0, 0, 0 }, false, QRect() },
    };
    // The view brings its own preview of the same camera, so the fixture's is dropped first.
    m_preview.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases turn the same camera's task, so each has to start from the unturned frame.
        s_camera->_CameraTak()->ResetRotateDegree();
        QRenderWidget view(kCameraId);
        view.resize(800, 660);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QPreviewWidget* preview = view.previewWidget();
        preview->OnFrameSizeChanged(kFrameW, kFrameH);
        emit view.sigROIVisible(true, false);
        CustomDrawRectDialog* histogram = Hook::histogramDialog(*preview);
        ASSERT_TRUE(histogram->isVisible());
        EXPECT_TRUE(histogram->cDrawingMode());
        EXPECT_EQ(rangeOf(histogram), (Rect { 0, 0, kFrameW, kFrameH }));
        histogram->cSetVirtualRect(c.before.x, c.before.y, c.before.w, c.before.h);
        // Created after the rectangle is set, so that it counts just the reports caused by the
        // turn.
        QSignalSpy reported(preview, &QPreviewWidget::SigHistogramROIChanged);
        if (c.left)
            view.RotateLeft();
        else
            view.RotateRight();
        ASSERT_EQ(reported.size(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_EQ(reported.front().front().toRect(), c.corners);
            EXPECT_EQ(rangeOf(histogram), (Rect { 0, 0, kFrameH, kFrameW }));
        }
        // The tool closes it: hidden and emptied.
        emit view.sigROIVisible(false, false);
        EXPECT_FALSE(histogram->isVisible());
        EXPECT_EQ(rectOf(histogram), (Rect { 0, 0, 0, 0 }));
    }
}

// Needs neither the fixture nor a display, so it also runs where the tests above are skipped.
TEST(RegionArithmetic, RoundingAndTurnedCorners)
{
    struct Round {
        qint64 value, inc, out;
    };
    // Rounding goes towards the lower multiple, also below zero: -5 by 4 gives -8, where plain
    // integer division would give -4. An increment of 0 or less returns the value unchanged.
    const Round rounds[]
        = { { 101, 4, 100 }, { 299, 8, 296 }, { 100, 4, 100 }, { 7, 0, 7 }, { 7, -3, 7 }, { -5, 4, -8 } };
    for (const Round& r : rounds)
        EXPECT_EQ(QPreviewWidget::AdaptiveValueByInc(r.value, r.inc), r.out) << r.value << " by " << r.inc;

    // At 90 degrees (x, y) goes to (y, h - 1 - x), so (99, 0) gives 639 - 99 = 540. At 270 it goes
    // to (w - 1 - y, x), so (0, 49) gives 479 - 49 = 430. An angle that is no quarter turn, such
    // as 45, leaves the point as it is.
    struct Turn {
        QPoint p;
        unsigned w, h, angle;
        QPoint out;
    };
    // The new frame's size; its last column and row are w - 1 and h - 1.
    const Turn turns[] = { { { 99, 0 }, 480, 640, 90, { 0, 540 } }, { { 0, 49 }, 480, 640, 90, { 49, 639 } },
        { { 0, 49 }, 480, 640, 270, { 430, 0 } }, { { 639, 479 }, 640, 480, 180, { 0, 0 } },
        { { 3, 4 }, 640, 480, 45, { 3, 4 } } };
    for (const Turn& t : turns)
        EXPECT_EQ(restore_(t.p, t.w, t.h, t.angle), t.out) << t.angle;
}
