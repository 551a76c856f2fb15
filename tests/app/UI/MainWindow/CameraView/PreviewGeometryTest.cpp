// The preview's geometry: zoom table, fit, rates, zoom steps, actual size,
// wheel and navigator zoom, panning by rotation, pixel lookup, resizing and
// frame-size reports, and the hand-over of the rectangles to the render side
// of a camera task and of a local file.
#include "PreviewTestSupport.h"

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"
#include "ZQRecorder.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QLocalTask.h>
#include <QRenderManager.h>
#include <QTaskManager.h>

#include <VeskCameraSim.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker; images are decoded through OpenCV, whose GDAL
// plug-in takes its two inner locks in either order.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // The sanitizer runtime looks this function up by its exact name, so the C linkage, the
    // default visibility and the used attribute must all stay; no code in this program calls it.
    // Each line of the string is one kind:pattern pair and needs its newline.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

using Hook = QPreviewWidgetTestHook;

namespace {

// Rectangles are fractions of a frame or of the preview, so this allows 0.01 pixel on a width of
// 1000. An edge that is off by one whole pixel, 0.001, still fails.
constexpr float kEps = 1e-5f;

// Builds a top-level preview owned by the caller. The event loop runs once so that the show and
// resize events are handled before a test reports a frame size; the fit is computed from the size
// the widget has by then.
std::unique_ptr<QPreviewWidget> makePreview(long id, int w, int h)
{
    auto preview = std::make_unique<QPreviewWidget>(id, nullptr);
    preview->resize(w, h);
    preview->show();
    QApplication::processEvents();
    return preview;
}

// Takes the edges as top, bottom, left, right, which is also the order of the braced tagZQRectF
// values in the case tables below. Keep the two alike, or rows and columns change places
// unnoticed.
void expectRect(const tagZQRectF& r, float top, float bottom, float left, float right, const char* what = "")
{
    EXPECT_NEAR(r.fY1, top, kEps) << what;
    EXPECT_NEAR(r.fY2, bottom, kEps) << what;
    EXPECT_NEAR(r.fX1, left, kEps) << what;
    EXPECT_NEAR(r.fX2, right, kEps) << what;
}

// Guards against a division by a zero width or height, which would leave an infinity or a NaN in
// one of the edges.
bool finite(const tagZQRectF& r)
{
    return std::isfinite(r.fY1) && std::isfinite(r.fY2) && std::isfinite(r.fX1) && std::isfinite(r.fX2);
}

// Delivers the event synchronously, so its effects can be checked as soon as this returns. The
// modifiers are fixed at none, even while a test holds Control through key events. After a release
// no button counts as held, as with a real mouse.
void sendMouse(QWidget* w, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(at), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The whole distance comes as a single move, so tests can expect one SigUpdateVideoDisplay for
// each accepted drag.
void drag(QWidget* w, QPoint from, QPoint to)
{
    sendMouse(w, QEvent::MouseButtonPress, from);
    sendMouse(w, QEvent::MouseMove, to);
    sendMouse(w, QEvent::MouseButtonRelease, to);
}

// Sends a plain wheel turn: the pixel delta stays empty and delta is the vertical angle, where 120
// is one notch of an ordinary wheel.
void wheel(QWidget* w, QPoint at, int delta)
{
    QWheelEvent event(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// Reads the text of the latest report only, since one action may send several. With no report it
// gives an empty string, which then fails the comparison instead of reading past the end of the
// spy.
QString lastZoomText(const QSignalSpy& spy)
{
    return spy.isEmpty() ? QString() : spy.last().at(0).toString();
}

// One simulated camera serves the whole suite, because connecting is done only once. Its rotation
// lives in the task and outlasts a preview, so each test must leave it unturned for the next one.
class PreviewGeometry : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The reset has to come before the connection; the other way round it would act on an SDK
        // that already has this camera connected.
        CameraTaskFixture::resetSdk();
        s_camera = PreviewTest::connectCamera(kCameraId, SimCamera::kGigeSerial);
    }
    static void TearDownTestSuite()
    {
        PreviewTest::removeTask(kCameraId);
        COMMONINTERFACE::clearRenderWidget();
    }
    void TearDown() override
    {
        // Both pointers are checked because this also runs after tests that failed for lack of a
        // camera.
        if (s_camera && s_camera->_CameraTak())
            s_camera->_CameraTak()->ResetRotateDegree();
        COMMONINTERFACE::clearRenderWidget();
    }
    // Null when the connection in SetUpTestSuite failed or gave no task, so tests assert on it
    // before they use it.
    static QCameraTask* camera() { return s_camera ? s_camera->_CameraTak() : nullptr; }

    // The next number up, 32, is taken for a short time by the test of a task without a render
    // manager; keep it free.
    static constexpr long kCameraId = 31;
    static QCameraBasicTask* s_camera;
};
QCameraBasicTask* PreviewGeometry::s_camera = nullptr;

} // namespace

TEST_F(PreviewGeometry, ZoomTableHasItsFixedEntries)
{
    QPreviewWidget preview(-3, nullptr);
    struct Entry {
        int index;
        float rate;
    };
    // Neighbouring steps grow by a factor of 1.05, and these entries cover the two exceptions.
    // After 0.9629156 would come 1.0110614, but index 189 holds exactly 1.0, while 190 is
    // 0.9629156 * 1.05 * 1.05 again. After 94.48924 would come 99.21, but the last entry is 100.
    const Entry entries[] = { { 0, 0.0001f }, { 1, 0.000105f }, { 174, 0.4863378f }, { 175, 0.5106547f },
        { 188, 0.9629156f }, { 189, 1.0f }, { 190, 1.0616145f }, { 282, 94.48924f }, { 283, 100.0f } };
    // The tolerance is relative because the entries span six decades: a fixed one fit for 100
    // would accept anything at 0.0001. It allows about the last bit or two of a float.
    for (const Entry& e : entries)
        EXPECT_NEAR(Hook::rate(preview, e.index), e.rate, e.rate * 2e-7f) << e.index;
    // A new preview starts at actual size, before any frame has been fitted.
    EXPECT_EQ(Hook::index(preview), 189u);
}

// The width decides here: 1000 / 2000 = 0.5 is less than 800 / 1000 = 0.8. The picture is 1000 x
// 500, which leaves 150 rows above and below, and 150 / 800 = 0.1875 is the top edge of the
// display rectangle.
TEST_F(PreviewGeometry, FitPlacesTheFrameAndPicksTheRate)
{
    auto preview = makePreview(-3, 1000, 800);
    QSignalSpy zoomText(preview.get(), &QPreviewWidget::SigZoomInfo);
    preview->SetRawVideoSize(2000, 1000);
    EXPECT_EQ(Hook::shown(*preview), QSize(1000, 500));
    expectRect(Hook::displayRect(*preview), 0.1875f, 0.8125f, 0.0f, 1.0f, "display");
    expectRect(Hook::videoRect(*preview), 0.0f, 1.0f, 0.0f, 1.0f, "video");
    // The exact fit of 0.5 lies between two table entries, so the index is only an approximation
    // (0.4863378). The picture itself is laid out with the exact value.
    EXPECT_EQ(Hook::index(*preview), 174u);
    EXPECT_TRUE(Hook::fitted(*preview));
    EXPECT_EQ(preview->displayWidget()->geometry(), QRect(0, 150, 1000, 500));
    // The text follows the shown size and not the table, which would give 48.6.
    EXPECT_EQ(lastZoomText(zoomText), QStringLiteral("50.0"));
    EXPECT_EQ(preview->curIamgeRect(), QRect(QPoint(0, 0), QPoint(1999, 999)));
}

TEST_F(PreviewGeometry, RateSelectsTheFirstEntryInReach)
{
    QPreviewWidget preview(-3, nullptr);
    struct Case {
        float rate;
        unsigned index;
    };
    // The choice is the first entry in reach, not the nearest: 0.5 gives 174 (0.4863378, off by
    // 0.0137) although 175 (0.5106547) is off by only 0.0107. Rates above the table, such as 200,
    // end at the last index.
    const Case cases[] = { { 1.0f, 189 }, { 2.0f, 202 }, { 100.5f, 283 }, { 0.0005f, 0 }, { 0.0011f, 15 },
        { 0.5f, 174 }, { 200.0f, 283 } };
    for (const Case& c : cases) {
        Hook::rateToIndex(preview, c.rate);
        EXPECT_EQ(Hook::index(preview), c.index) << c.rate;
    }
    // Between the last two entries beyond their tolerance: the index stays.
    Hook::setIndex(preview, 7);
    Hook::rateToIndex(preview, 94.49f);
    EXPECT_EQ(Hook::index(preview), 7u);
    Hook::rateToIndex(preview, 93.0f);
    EXPECT_EQ(Hook::index(preview), 281u);
    // A fitted rate at or below the smallest step becomes the smallest step
    // until a larger rate is fitted.
    Hook::rateToIndex(preview, 0.00005f);
    // The fitted rate is written into entry 0 of the table itself, so code that reads entry 0
    // can't take it for a constant.
    EXPECT_EQ(Hook::index(preview), 0u);
    EXPECT_FLOAT_EQ(Hook::rate(preview, 0), 0.00005f);
    Hook::rateToIndex(preview, 0.5f);
    EXPECT_FLOAT_EQ(Hook::rate(preview, 0), 0.0001f);
}

// A frame of 65535 pixels in a preview of one pixel needs 1 / 65535, about 0.0000153, which is
// below the smallest step of 0.0001. This takes the overwritten entry 0 through real fits instead
// of the direct call above.
TEST_F(PreviewGeometry, TinyFitWritesTheSmallestStepAndTheNextFitRestoresIt)
{
    auto preview = makePreview(-3, 1, 1);
    // A window system may impose a minimum size on a top-level window; with any larger size the
    // numbers below would not hold.
    ASSERT_EQ(preview->size(), QSize(1, 1));
    preview->SetRawVideoSize(65535, 65535);
    EXPECT_EQ(Hook::index(*preview), 0u);
    EXPECT_FLOAT_EQ(Hook::rate(*preview, 0), 1.0f / 65535.0f);
    expectRect(Hook::displayRect(*preview), 0.0f, 1.0f, 0.0f, 1.0f);
    // The step leads to the regular entry 1, 0.000105, and 65535 * 0.000105 is about 7 pixels.
    // That is larger than the preview, so the zoom is accepted and the view is no longer fitted.
    preview->OnDisplayZoomIn();
    EXPECT_EQ(Hook::index(*preview), 1u);
    EXPECT_TRUE(finite(Hook::videoRect(*preview)));
    preview->resize(1000, 800);
    QApplication::processEvents();
    // The view was zoomed when it was resized, so the fit has to be asked for. It is now 800 /
    // 65535, about 0.0122, which is above the smallest step and brings the old entry back.
    preview->OnDisplayZoomToFit(true);
    EXPECT_FLOAT_EQ(Hook::rate(*preview, 0), 0.0001f);
    EXPECT_GT(Hook::index(*preview), 0u);
}

TEST_F(PreviewGeometry, ZoomStepsFromFit)
{
    auto preview = makePreview(-3, 1000, 800);
    preview->SetRawVideoSize(2000, 1000);
    QSignalSpy zoomText(preview.get(), &QPreviewWidget::SigZoomInfo);

    // Zooming out never goes below fit.
    preview->OnDisplayZoomOut();
    // The fitted state is the lower limit, although the table has 174 smaller entries below this
    // index.
    EXPECT_EQ(Hook::index(*preview), 174u);
    EXPECT_TRUE(Hook::fitted(*preview));
    expectRect(Hook::displayRect(*preview), 0.1875f, 0.8125f, 0.0f, 1.0f);

    // One step in, about the centre: wider than the preview, not taller.
    preview->OnDisplayZoomIn();
    EXPECT_EQ(Hook::index(*preview), 175u);
    EXPECT_FALSE(Hook::fitted(*preview));
    // At 0.5106547 the frame measures 1021.3 x 510.7 pixels, and the shown size is the next whole
    // number in both directions. The rectangles below are built from these whole sizes, not from
    // the rate.
    EXPECT_EQ(Hook::shown(*preview), QSize(1022, 511));
    // The preview shows 1000 of the 1022 columns, centred, so about 0.0108 of the frame is cut off
    // at each side. In height 511 still fits into 800, which is why only the display rectangle
    // shrinks there.
    const tagZQRectF video = Hook::videoRect(*preview);
    EXPECT_NEAR(video.fX1, 0.5f - 500.0f / 1022.0f, kEps);
    EXPECT_NEAR(video.fX2, 0.5f + 500.0f / 1022.0f, kEps);
    expectRect(Hook::displayRect(*preview), (1.0f - 511.0f / 800.0f) * 0.5f,
        1.0f - (1.0f - 511.0f / 800.0f) * 0.5f, 0.0f, 1.0f);
    // 1022 / 2000 is 51.1 percent, again taken from the shown width.
    EXPECT_EQ(lastZoomText(zoomText), QStringLiteral("51.1"));

    // And back out: the frame fits again.
    preview->OnDisplayZoomOut();
    // One step down reaches the fit again, and the visible part must return to the full frame
    // exactly, with nothing left of the zoomed range.
    EXPECT_TRUE(Hook::fitted(*preview));
    expectRect(Hook::videoRect(*preview), 0.0f, 1.0f, 0.0f, 1.0f);
}

TEST_F(PreviewGeometry, ZoomInThatStillFitsFallsBackToFit)
{
    // Three columns on 800 rows: the fitted width rounds down, so the next
    // step up still fits the preview.
    auto preview = makePreview(-3, 100, 800);
    // The height allows 0.8, which gives 3 * 0.8 = 2.4 columns, cut to 2. Measured by width that
    // is 2 / 3 = 0.667, and a step of 1.05 from there needs only some 700 of the 800 rows.
    preview->SetRawVideoSize(3, 1000);
    const unsigned fitIndex = Hook::index(*preview);
    const tagZQRectF fitDisplay = Hook::displayRect(*preview);
    preview->OnDisplayZoomIn();
    EXPECT_TRUE(Hook::fitted(*preview));
    // The refused step must also take the index back. Otherwise repeated zooming would raise it
    // while the picture stays the same.
    EXPECT_EQ(Hook::index(*preview), fitIndex);
    expectRect(Hook::displayRect(*preview), fitDisplay.fY1, fitDisplay.fY2, fitDisplay.fX1, fitDisplay.fX2);
}

TEST_F(PreviewGeometry, ZoomIndexStaysInsideTheTable)
{
    auto preview = makePreview(-3, 400, 300);
    preview->SetRawVideoSize(800, 600);
    // The fit of 0.5 starts at index 174, so 109 steps reach the end of the table and the
    // remaining ones must have no effect.
    for (int i = 0; i < 300; ++i)
        preview->OnDisplayZoomIn();
    EXPECT_EQ(Hook::index(*preview), 283u);
    // 800 x 600 at the largest rate of 100.
    EXPECT_EQ(Hook::shown(*preview), QSize(80000, 60000));
    EXPECT_TRUE(finite(Hook::videoRect(*preview)));

    // At the smallest step with a frame still larger than the preview.
    auto narrow = makePreview(-3, 5, 5);
    narrow->SetRawVideoSize(65535, 65535);
    // The step leaves the fitted state. Setting the index back to 0 by hand then gives a view that
    // is at the smallest step but not fitted, so the fit can't be what stops the zoom out.
    narrow->OnDisplayZoomIn();
    Hook::setIndex(*narrow, 0);
    narrow->OnDisplayZoomOut();
    // The index is unsigned; one step below 0 would wrap to a huge number and read far outside the
    // table.
    EXPECT_EQ(Hook::index(*narrow), 0u);
}

TEST_F(PreviewGeometry, ActualSize)
{
    auto preview = makePreview(-3, 1000, 800);
    QSignalSpy zoomText(preview.get(), &QPreviewWidget::SigZoomInfo);
    preview->SetRawVideoSize(2000, 1000);
    preview->OnDisplayResume();
    EXPECT_EQ(Hook::index(*preview), 189u);
    EXPECT_FALSE(Hook::fitted(*preview));
    EXPECT_EQ(Hook::shown(*preview), QSize(2000, 1000));
    // The preview holds 800 of 1000 rows and 1000 of 2000 columns. Both are centred, hence 0.1 to
    // 0.9 and 0.25 to 0.75.
    expectRect(Hook::videoRect(*preview), 0.1f, 0.9f, 0.25f, 0.75f, "both directions larger");
    expectRect(Hook::displayRect(*preview), 0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(lastZoomText(zoomText), QStringLiteral("100.0"));

    // Wider only.
    preview->SetRawVideoSize(2000, 400);
    preview->OnDisplayResume();
    // Each direction is treated on its own: the 2000 columns are cropped to the middle half, while
    // the 400 rows fit and take the middle half of the 800 available.
    expectRect(Hook::videoRect(*preview), 0.0f, 1.0f, 0.25f, 0.75f, "wider");
    expectRect(Hook::displayRect(*preview), 0.25f, 0.75f, 0.0f, 1.0f);

    // Taller only.
    preview->SetRawVideoSize(500, 1600);
    preview->OnDisplayResume();
    expectRect(Hook::videoRect(*preview), 0.25f, 0.75f, 0.0f, 1.0f, "taller");
    expectRect(Hook::displayRect(*preview), 0.0f, 1.0f, 0.25f, 0.75f);

    // A small frame is fitted, and the text shows the fitted percentage.
    preview->SetRawVideoSize(100, 50);
    preview->OnDisplayResume();
    EXPECT_TRUE(Hook::fitted(*preview));
    // At actual size 100 x 50 would fill only a small part of the preview, so it is enlarged ten
    // times. Asking for actual size therefore doesn't promise index 189 or an unfitted view.
    EXPECT_EQ(Hook::shown(*preview), QSize(1000, 500));
    EXPECT_EQ(lastZoomText(zoomText), QStringLiteral("1000.0"));
}

TEST_F(PreviewGeometry, ZoomTextIsTheShownWidthAgainstTheFrameWidth)
{
    auto preview = makePreview(-3, 1, 800);
    QSignalSpy zoomText(preview.get(), &QPreviewWidget::SigZoomInfo);
    preview->SetRawVideoSize(3, 1000);
    EXPECT_EQ(Hook::shown(*preview).width(), 1);
    // One column shown of three is 33.33 percent, and the text gives 33.4: the last digit is
    // rounded up.
    EXPECT_EQ(lastZoomText(zoomText), QStringLiteral("33.4"));
}

TEST_F(PreviewGeometry, WheelZoomsAboutThePointer)
{
    auto preview = makePreview(-3, 400, 300);
    preview->SetRawVideoSize(800, 600);
    // Off the centre on purpose. Zooming about the middle of the preview would move the frame
    // point under this position and fail the check below.
    const QPoint at(100, 80);
    int x0 = 0, y0 = 0;
    ASSERT_TRUE(preview->GetPtLocateInRawVideo(at, x0, y0));
    // From index 174 to 194, a rate of about 1.29. By then the picture is larger than the preview
    // in both directions, so the point is held by moving the visible range.
    for (int i = 0; i < 20; ++i)
        wheel(preview.get(), at, 120);
    EXPECT_FALSE(Hook::fitted(*preview));
    int x1 = 0, y1 = 0;
    ASSERT_TRUE(preview->GetPtLocateInRawVideo(at, x1, y1));
    // Two frame pixels are allowed because the shown size is rounded to whole pixels at every
    // step.
    EXPECT_NEAR(x1, x0, 2);
    EXPECT_NEAR(y1, y0, 2);

    // A delta of 0 zooms out.
    const unsigned index = Hook::index(*preview);
    wheel(preview.get(), at, 0);
    // Only a delta above 0 zooms in.
    EXPECT_EQ(Hook::index(*preview), index - 1);

    // No wheel zoom while the live display is off.
    preview->OnRenderDisplay(false);
    wheel(preview.get(), at, 120);
    // The index is the one left by the step before, so the wheel did nothing.
    EXPECT_EQ(Hook::index(*preview), index - 1);
}

TEST_F(PreviewGeometry, WheelZoomsAboutAShownCrossLine)
{
    // The cross line is looked up by the identifier of the view, so its settings must be in place
    // under the same number as the preview's.
    PreviewTest::CrossLineView* view = PreviewTest::viewFor(kCameraId);
    ASSERT_NE(view, nullptr);
    view->visible = true;
    view->zoomOnCross = true;
    view->x = 300;
    view->y = 2000; // beyond the preview: held at its last row
    auto preview = makePreview(kCameraId, 400, 300);
    preview->OnFrameSizeChanged(800, 600);
    // The position the zoom has to hold: column 300 as set, and row 299 because the preview has
    // 300 rows, numbered from 0.
    const QPoint cross(300, 299);
    int x0 = 0, y0 = 0;
    ASSERT_TRUE(preview->GetPtLocateInRawVideo(cross, x0, y0));
    for (int i = 0; i < 10; ++i)
        wheel(preview.get(), QPoint(20, 20), 120);
    int x1 = 0, y1 = 0;
    ASSERT_TRUE(preview->GetPtLocateInRawVideo(cross, x1, y1));
    EXPECT_NEAR(x1, x0, 2);
    EXPECT_NEAR(y1, y0, 2);
}

TEST_F(PreviewGeometry, NavigatorZoomsAboutItsPoint)
{
    auto preview = makePreview(-3, 400, 300);
    preview->SetRawVideoSize(800, 600);
    int x0 = 0, y0 = 0;
    // The navigator gives its point as a fraction of the view: 0.25 of 400 x 300 is the pixel
    // (100, 75) looked up here.
    ASSERT_TRUE(preview->GetPtLocateInRawVideo(QPoint(100, 75), x0, y0));
    for (int i = 0; i < 15; ++i)
        preview->SetZoomActionBySubPrev(1, QPointF(0.25, 0.25));
    int x1 = 0, y1 = 0;
    ASSERT_TRUE(preview->GetPtLocateInRawVideo(QPoint(100, 75), x1, y1));
    EXPECT_NEAR(x1, x0, 2);
    EXPECT_NEAR(y1, y0, 2);
    const unsigned index = Hook::index(*preview);
    // The first argument is the direction: 1 zooms in and 0 zooms out.
    preview->SetZoomActionBySubPrev(0, QPointF(0.25, 0.25));
    EXPECT_EQ(Hook::index(*preview), index - 1);
}

// The picture covers rows 150 to 650 of the preview, and each preview pixel stands for two frame
// pixels. Row 650 counts as inside and gives (650 - 150) * 2 = 1000, one past the last frame row
// of 999, so callers that index pixels must allow for x or y equal to the frame's size.
TEST_F(PreviewGeometry, PixelLookupCountsTheDisplayEdgeAsInside)
{
    auto preview = makePreview(-3, 1000, 800);
    preview->SetRawVideoSize(2000, 1000);
    struct Case {
        QPoint at;
        bool inside;
        int x, y;
    };
    const Case cases[]
        = { { { 0, 150 }, true, 0, 0 }, { { 500, 149 }, false, 0, 0 }, { { 500, 651 }, false, 0, 0 },
              { { 500, 400 }, true, 1000, 500 }, { { 999, 650 }, true, 1998, 1000 } };
    for (const Case& c : cases) {
        int x = -1, y = -1;
        EXPECT_EQ(preview->GetPtLocateInRawVideo(c.at, x, y), c.inside) << c.at.x() << "," << c.at.y();
        // Only a successful lookup has results to compare; after a failed one the two numbers
        // carry no meaning.
        if (c.inside) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
}

TEST_F(PreviewGeometry, NoLookupDragOrZoomWithoutAShownSize)
{
    auto preview = makePreview(-3, 400, 300);
    QSignalSpy updates(preview.get(), &QPreviewWidget::SigUpdateVideoDisplay);
    int x = 0, y = 0;
    // Before the first frame.
    EXPECT_FALSE(preview->GetPtLocateInRawVideo(QPoint(200, 150), x, y));
    drag(preview.get(), QPoint(200, 150), QPoint(100, 100));
    preview->OnDisplayZoomIn();
    wheel(preview.get(), QPoint(200, 150), 120);
    EXPECT_EQ(updates.count(), 0);
    // The starting index, so neither the step nor the wheel was applied. With no shown size there
    // is nothing to scale or to divide by.
    EXPECT_EQ(Hook::index(*preview), 189u);

    // After the render side closed.
    QLocalTask local(-3);
    // The close only clears the sizes of a local view that has a render manager, so one is handed
    // over first.
    preview->DeliverRenderManagerHandle(local.RenderManager());
    preview->SetRawVideoSize(800, 600);
    // Makes sure the lookup works now, so that its failure after the close is due to the close.
    ASSERT_TRUE(preview->GetPtLocateInRawVideo(QPoint(200, 150), x, y));
    preview->OnCloseRender();
    EXPECT_EQ(Hook::shown(*preview), QSize(0, 0));
    EXPECT_EQ(Hook::video(*preview), QSize(0, 0));
    expectRect(Hook::videoRect(*preview), 0, 0, 0, 0);
    const unsigned index = Hook::index(*preview);
    EXPECT_FALSE(preview->GetPtLocateInRawVideo(QPoint(200, 150), x, y));
    drag(preview.get(), QPoint(200, 150), QPoint(100, 100));
    wheel(preview.get(), QPoint(200, 150), 120);
    preview->SetZoomActionBySubPrev(1, QPointF(0.5, 0.5));
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(Hook::index(*preview), index) << "the zoom index survives the close";
    EXPECT_TRUE(finite(Hook::videoRect(*preview)));
    // Nothing is compared here; the timer's slot must just get through with no frame to read from.
    preview->OnTimerUpdatePixelInfo();
}

TEST_F(PreviewGeometry, RotationMapsTheVisibleRectangle)
{
    ASSERT_NE(camera(), nullptr);
    auto preview = makePreview(kCameraId, 400, 300);
    struct Case {
        const char* turn;
        int rights, lefts;
        tagZQRectF screen;
    };
    // The top half of the middle columns. Being off centre in one direction, it lands in a
    // different place for a left and a right turn, which a centred rectangle would not.
    const tagZQRectF stored { 0.0f, 0.5f, 0.25f, 0.75f };
    const Case cases[] = {
        { "none", 0, 0, stored },
        { "quarter clockwise", 1, 0, { 0.25f, 0.75f, 0.5f, 1.0f } },
        { "half", 2, 0, { 0.5f, 1.0f, 0.25f, 0.75f } },
        { "quarter counter-clockwise", 0, 1, { 0.25f, 0.75f, 0.0f, 0.5f } },
        { "three quarters left", 0, 3, { 0.25f, 0.75f, 0.5f, 1.0f } },
    };
    for (const Case& c : cases) {
        // The turns add up in the task, so each case starts again from zero.
        camera()->ResetRotateDegree();
        for (int i = 0; i < c.rights; ++i)
            camera()->RotateRight();
        for (int i = 0; i < c.lefts; ++i)
            camera()->RotateLeft();
        // A copy goes in because the call takes a pointer to a modifiable rectangle, and stored is
        // needed again as the expected value.
        tagZQRectF rect = stored;
        preview->UpdateRectVideoShow(&rect);
        // A clockwise quarter turn takes frame point (x, y) to (1 - y, x). Rows 0 to 0.5 become
        // columns 0.5 to 1, and columns 0.25 to 0.75 become rows 0.25 to 0.75.
        const tagZQRectF s = Hook::onScreen(*preview);
        expectRect(s, c.screen.fY1, c.screen.fY2, c.screen.fX1, c.screen.fX2, c.turn);
        // This converts the kept rectangle in place, and fromScreen must undo it exactly. Calling
        // one without the other would leave the frame range in screen directions.
        Hook::toScreen(*preview);
        expectRect(Hook::videoRect(*preview), c.screen.fY1, c.screen.fY2, c.screen.fX1, c.screen.fX2, c.turn);
        Hook::fromScreen(*preview);
        expectRect(Hook::videoRect(*preview), stored.fY1, stored.fY2, stored.fX1, stored.fX2, c.turn);
    }
}

TEST_F(PreviewGeometry, CameraTaskForwardsTheRotationState)
{
    ASSERT_NE(camera(), nullptr);
    QCameraTask* task = camera();
    struct Case {
        int lefts;
        float degree;
        bool unturned, half, right, reverse;
    };
    // Left turns count upwards by 90 and the sum isn't reduced: four of them report 360. The
    // yes/no answers do go by the full circle, so 360 counts as unturned and -90 is the same as
    // 270. Compare through those answers and not through the number.
    const Case cases[] = { { 0, 0.0f, true, false, false, false }, { 1, 90.0f, false, false, false, true },
        { 2, 180.0f, false, true, false, false }, { 3, 270.0f, false, false, true, true },
        { 4, 360.0f, true, false, false, false }, { -1, -90.0f, false, false, true, true } };
    for (const Case& c : cases) {
        task->ResetRotateDegree();
        for (int i = 0; i < std::abs(c.lefts); ++i)
            c.lefts > 0 ? task->RotateLeft() : task->RotateRight();
        EXPECT_FLOAT_EQ(task->RotateDegree(), c.degree);
        EXPECT_EQ(task->IsMeetZoomCondition(), c.unturned) << c.lefts;
        EXPECT_EQ(task->IsRotate180Degree(), c.half) << c.lefts;
        EXPECT_EQ(task->IsRotateRight90Degree(), c.right) << c.lefts;
        EXPECT_EQ(task->IsNeedReverseXYAfterRotate(), c.reverse) << c.lefts;
    }
    task->RotateSubDisplayPort();
    EXPECT_FALSE(task->IsGDIRender());
    EXPECT_FALSE(task->IsRenderSucceed()) << "no frame was drawn";
    EXPECT_FALSE(task->SetDisplayFrame());
}

TEST_F(PreviewGeometry, CameraTaskWithoutRenderManagerAnswersFalse)
{
    QCameraBasicTask* iface = PreviewTest::connectInterface(kCameraId + 1);
    ASSERT_NE(iface, nullptr);
    QCameraTask* task = iface->_CameraTak();
    ASSERT_NE(task, nullptr);
    // Everything below depends on this state: the task exists, but the object that keeps the
    // rotation does not.
    ASSERT_EQ(task->RenderManager(), nullptr);
    task->RotateLeft();
    task->RotateRight();
    task->ResetRotateDegree();
    task->RotateSubDisplayPort();
    task->DelSubPort();
    EXPECT_EQ(task->RotateDegree(), 0.0f);
    // False although the angle is 0, so without a render manager this answer can't be read as "the
    // view is turned".
    EXPECT_FALSE(task->IsMeetZoomCondition());
    EXPECT_FALSE(task->IsRotate180Degree());
    EXPECT_FALSE(task->IsRotateRight90Degree());
    EXPECT_FALSE(task->IsNeedReverseXYAfterRotate());
    EXPECT_FALSE(task->SetDisplayFrame());
    EXPECT_FALSE(task->IsRenderSucceed());
    EXPECT_FALSE(task->IsGDIRender());
    EXPECT_FALSE(task->AddSubPort(CameraTaskFixture::kWindow, false));

    // The preview of such a task reports the missing render side.
    QSignalSpy log(QFunction::Instance(), &QFunction::SigShowMessage);
    auto preview = makePreview(kCameraId + 1, 400, 300);
    // Drops what building the preview may have logged, so that the last entry belongs to the frame
    // size report.
    log.clear();
    preview->OnFrameSizeChanged(800, 600);
    ASSERT_GE(log.count(), 1);
    EXPECT_EQ(log.last().at(0).toInt(), int(MESSAGE_LOG_WARNING));
    EXPECT_EQ(log.last().at(1).toString(), QStringLiteral("Interface"));
    EXPECT_EQ(log.last().at(2).toString(),
        QStringLiteral("Please initialize the rendering library before setting the display region."));
    // The preview goes before its task, so none is left with the identifier of a removed task.
    preview.reset();
    PreviewTest::removeTask(kCameraId + 1);
}

TEST_F(PreviewGeometry, QuarterTurnAsTheViewDoesIt)
{
    ASSERT_NE(camera(), nullptr);
    auto preview = makePreview(kCameraId, 400, 300);
    preview->OnFrameSizeChanged(800, 600);
    preview->OnDisplayZoomToFit(true);
    // The order matters: first the task is turned, then the preview exchanges the frame's width
    // and height, then the fit is computed from the exchanged size.
    camera()->RotateRight();
    preview->OnDisplayZoomToFitByRotate();
    preview->OnDisplayZoomToFit(true);
    EXPECT_EQ(Hook::video(*preview), QSize(600, 800));
    // The 800 rows decide: 300 / 800 = 0.375, and 600 * 0.375 = 225 columns. The left margin of
    // (400 - 225) / 2 = 87.5 is cut to 87.
    EXPECT_EQ(preview->displayWidget()->geometry(), QRect(87, 0, 225, 300));
    // Actual size after the turn: the centred ranges change places.
    preview->OnDisplayResume();
    // On screen 400 of 600 columns and 300 of 800 rows are visible, that is 1/6 to 5/6 and 0.3125
    // to 0.6875. The kept rectangle is in frame directions, where screen columns are frame rows,
    // so the same two ranges appear exchanged.
    expectRect(Hook::videoRect(*preview), 1.0f / 6.0f, 5.0f / 6.0f, 0.3125f, 0.6875f);
    expectRect(Hook::onScreen(*preview), 0.3125f, 0.6875f, 1.0f / 6.0f, 5.0f / 6.0f);
    // A frame-size report turns the view back.
    preview->OnFrameSizeChanged(800, 600);
    EXPECT_TRUE(camera()->IsMeetZoomCondition());
    EXPECT_EQ(Hook::video(*preview), QSize(800, 600));
    EXPECT_TRUE(Hook::fitted(*preview));
}

namespace {

// One drag of a zoomed camera view: the ranges move by rotation, and in
// free mode the surface moves to show the gap beyond the frame's edge.
struct DragCase {
    const char* what;
    int rights; // quarter turns to the right
    QPoint move; // of the mouse
    bool crossShown;
    // May run below 0 or above 1: that part is the gap beyond the frame.
    tagZQRectF expected; // the stored (frame) rectangle after the drag
    // In preview pixels and screen directions, relative to the position before the drag.
    QPoint surfaceShift;
};

} // namespace

TEST_F(PreviewGeometry, DragMovesTheFrameRangesByRotation)
{
    ASSERT_NE(camera(), nullptr);
    PreviewTest::CrossLineView* view = PreviewTest::viewFor(kCameraId);
    ASSERT_NE(view, nullptr);
    // 800 x 600 at actual size in 400 x 300: a centred half of the frame.
    const DragCase cases[] = {
        { "unturned", 0, { 100, 60 }, false, { 0.15f, 0.65f, 0.125f, 0.625f }, { 0, 0 } },
        { "unturned, past the left edge", 0, { 300, 0 }, false, { 0.25f, 0.75f, -0.125f, 0.375f },
            { 100, 0 } },
        { "unturned, cross shown: held inside", 0, { 300, 0 }, true, { 0.25f, 0.75f, 0.0f, 0.5f }, { 0, 0 } },
        { "half turn", 2, { 100, 60 }, false, { 0.35f, 0.85f, 0.375f, 0.875f }, { 0, 0 } },
        { "half turn, past the right edge", 2, { 300, 0 }, false, { 0.25f, 0.75f, 0.625f, 1.125f },
            { 100, 0 } },
        // After a quarter turn the frame is 600 x 800 on screen.
        { "quarter clockwise", 1, { 60, 100 }, false, { 0.2666667f, 0.9333333f, 0.1875f, 0.5625f },
            { 0, 0 } },
        { "quarter clockwise, past the edge", 1, { 300, 0 }, false,
            { 0.6666667f, 1.3333333f, 0.3125f, 0.6875f }, { 200, 0 } },
        { "quarter counter-clockwise", 3, { 60, 100 }, false, { 0.0666667f, 0.7333333f, 0.4375f, 0.8125f },
            { 0, 0 } },
        { "quarter counter-clockwise, past the frame's right edge", 3, { 0, 400 }, false,
            { 1.0f / 6.0f, 5.0f / 6.0f, 0.8125f, 1.1875f }, { 0, 150 } },
        { "quarter counter-clockwise, past the frame's bottom edge", 3, { -300, 0 }, false,
            { 0.6666667f, 1.3333333f, 0.3125f, 0.6875f }, { -200, 0 } },
    };
    // For the unturned cases 300 pixels are 300 / 800 = 0.375 of the width, so the left edge goes
    // from 0.25 to -0.125. After a clockwise quarter turn the same move is 300 / 600 = 0.5 and
    // raises the frame's rows from 1/6 to 0.6667, since screen columns run against them.
    for (const DragCase& c : cases) {
        camera()->ResetRotateDegree();
        auto preview = makePreview(kCameraId, 400, 300);
        // Must come before the turns: a frame size report resets the rotation, and the case would
        // then run unturned.
        preview->OnFrameSizeChanged(800, 600);
        for (int i = 0; i < c.rights; ++i)
            camera()->RotateRight();
        // Only odd quarter turns exchange width and height; after a half turn the size stays as
        // reported.
        if (c.rights % 2)
            preview->OnDisplayZoomToFitByRotate();
        preview->OnDisplayResume();
        // Decides between free mode and being held inside the frame, so it has to be set before
        // the drag.
        view->visible = c.crossShown;
        const QPoint before = preview->displayWidget()->pos();
        QSignalSpy updates(preview.get(), &QPreviewWidget::SigUpdateVideoDisplay);
        drag(preview.get(), QPoint(200, 150), QPoint(200, 150) + c.move);
        const tagZQRectF& e = c.expected;
        expectRect(Hook::videoRect(*preview), e.fY1, e.fY2, e.fX1, e.fX2, c.what);
        // The shift is the gap in pixels: -0.125 of 800 columns moves the surface by 100, and
        // 1.3333 overshoots 600 screen columns by 200. It is negative when the gap opens on the
        // right.
        EXPECT_EQ(preview->displayWidget()->pos() - before, c.surfaceShift) << c.what;
        EXPECT_EQ(updates.count(), 1) << c.what;
        preview.reset();
    }
    // The cross line view is found again by later tests under the same identifier, so it must not
    // stay shown.
    view->visible = false;
}

TEST_F(PreviewGeometry, DragOfAViewWithoutTaskPlacesTheSurfaceByTheGap)
{
    auto preview = makePreview(-3, 400, 300);
    preview->SetRawVideoSize(800, 600);
    preview->OnDisplayResume();
    drag(preview.get(), QPoint(100, 100), QPoint(400, 100));
    // The same numbers as for an unturned camera: 300 / 800 = 0.375 to the left.
    expectRect(Hook::videoRect(*preview), 0.25f, 0.75f, -0.125f, 0.375f);
    EXPECT_EQ(preview->displayWidget()->pos(), QPoint(100, 0));
    // The next display-rectangle pass centres the surface again.
    preview->OnSetDisplayRect();
    EXPECT_EQ(preview->displayWidget()->pos(), QPoint(0, 0));

    // A shown cross line of its view keeps the picture inside the frame.
    PreviewTest::CrossLineView* view = PreviewTest::viewFor(-3);
    ASSERT_NE(view, nullptr);
    view->visible = true;
    // Centres the visible part again, so the second drag starts from the same place as the first.
    preview->OnDisplayResume();
    drag(preview.get(), QPoint(100, 100), QPoint(400, 100));
    // The range stops at the edge and keeps its width of 0.5; it is moved back as a whole and not
    // cut, which would change the scale.
    expectRect(Hook::videoRect(*preview), 0.25f, 0.75f, 0.0f, 0.5f);
    EXPECT_EQ(preview->displayWidget()->pos(), QPoint(0, 0));
}

TEST_F(PreviewGeometry, DragIsRefusedWithControlAndMovesNothingInTheEmptyView)
{
    auto preview = makePreview(-3, 400, 300);
    preview->SetRawVideoSize(800, 600);
    preview->OnDisplayResume();
    QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    // The mouse events of drag carry no modifier, so the refusal rests on this key event. The
    // release below is needed as well, or the next drag would be refused too.
    QApplication::sendEvent(preview.get(), &control);
    QSignalSpy updates(preview.get(), &QPreviewWidget::SigUpdateVideoDisplay);
    drag(preview.get(), QPoint(100, 100), QPoint(300, 200));
    expectRect(Hook::videoRect(*preview), 0.25f, 0.75f, 0.25f, 0.75f);
    EXPECT_EQ(updates.count(), 0);
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(preview.get(), &released);
    drag(preview.get(), QPoint(100, 100), QPoint(140, 100));
    EXPECT_EQ(updates.count(), 1);

    auto empty = makePreview(-1, 400, 300);
    empty->SetRawVideoSize(800, 600);
    empty->OnDisplayResume();
    const tagZQRectF video = Hook::videoRect(*empty);
    const QRect surface = empty->displayWidget()->geometry();
    QSignalSpy emptyUpdates(empty.get(), &QPreviewWidget::SigUpdateVideoDisplay);
    drag(empty.get(), QPoint(100, 100), QPoint(300, 200));
    expectRect(Hook::videoRect(*empty), video.fY1, video.fY2, video.fX1, video.fX2);
    EXPECT_EQ(empty->displayWidget()->geometry(), surface);
    // The signal is still sent for the empty view, so receivers can't conclude from it that a
    // rectangle changed.
    EXPECT_EQ(emptyUpdates.count(), 1);
}

TEST_F(PreviewGeometry, ResizeRefitsOrKeepsTheTopLeftFramePoint)
{
    auto preview = makePreview(-3, 400, 300);
    preview->SetRawVideoSize(800, 600);
    preview->resize(600, 300);
    QApplication::processEvents();
    EXPECT_TRUE(Hook::fitted(*preview));
    // The height of 300 still limits the scale to 0.5, so the extra 200 columns are split into
    // margins of 100.
    EXPECT_EQ(Hook::shown(*preview), QSize(400, 300));
    EXPECT_EQ(preview->displayWidget()->geometry(), QRect(100, 0, 400, 300));

    for (int i = 0; i < 20; ++i)
        preview->OnDisplayZoomIn();
    // Moves the view off its centre, otherwise simply centring again after the resize could not be
    // told from keeping the corner.
    drag(preview.get(), QPoint(300, 150), QPoint(250, 120));
    int x0 = 0, y0 = 0;
    ASSERT_TRUE(preview->GetPtLocateInRawVideo(QPoint(0, 0), x0, y0));
    // At a rate of about 1.29 the picture is some 1032 x 774, still larger than the new size in
    // both directions, so the corner can be kept without opening a gap.
    preview->resize(500, 400);
    QApplication::processEvents();
    EXPECT_FALSE(Hook::fitted(*preview));
    int x1 = 0, y1 = 0;
    ASSERT_TRUE(preview->GetPtLocateInRawVideo(QPoint(0, 0), x1, y1));
    EXPECT_NEAR(x1, x0, 1);
    EXPECT_NEAR(y1, y0, 1);

    // The empty view keeps its surface whatever its size.
    auto empty = makePreview(-1, 400, 300);
    const QRect surface = empty->displayWidget()->geometry();
    empty->resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(empty->displayWidget()->geometry(), surface);
}

TEST_F(PreviewGeometry, FrameSizeReports)
{
    auto preview = makePreview(-3, 400, 300);
    preview->SetRawVideoSize(800, 600);
    for (int i = 0; i < 12; ++i)
        preview->OnDisplayZoomIn();
    const unsigned index = Hook::index(*preview);
    // The same size again keeps the zoom, centred.
    preview->SetRawVideoSize(800, 600);
    EXPECT_EQ(Hook::index(*preview), index);
    EXPECT_FALSE(Hook::fitted(*preview));
    const tagZQRectF video = Hook::videoRect(*preview);
    // The range is centred only to within the rounding of whole pixels, hence the wider tolerance.
    EXPECT_NEAR((video.fX1 + video.fX2) / 2, 0.5f, 1e-3f);
    // A new size in the middle of a zoom fits it.
    preview->SetRawVideoSize(640, 480);
    EXPECT_TRUE(Hook::fitted(*preview));
    EXPECT_EQ(Hook::video(*preview), QSize(640, 480));
    // At index 0 the same size changes nothing.
    Hook::setIndex(*preview, 0);
    const tagZQRectF display = Hook::displayRect(*preview);
    preview->SetRawVideoSize(640, 480);
    EXPECT_EQ(Hook::index(*preview), 0u);
    expectRect(Hook::displayRect(*preview), display.fY1, display.fY2, display.fX1, display.fX2);
}

TEST_F(PreviewGeometry, BadSizes)
{
    // A child, so that it may shrink to nothing.
    QWidget holder;
    holder.resize(500, 400);
    holder.show();
    // Both the pointer and the parent could delete the preview. It is declared after holder and so
    // destroyed first, and it then leaves its parent's list of children; the reverse order would
    // delete it twice.
    auto preview = std::make_unique<QPreviewWidget>(-3, &holder);
    preview->resize(400, 300);
    preview->show();
    QApplication::processEvents();
    struct Case {
        int w, h;
        QSize video;
        bool fitted;
    };
    // A negative width is held at 0 while the height of 100 is kept, and a frame with one side of
    // 0 is not fitted.
    const Case cases[] = { { 0, 0, { 0, 0 }, false }, { -5, 100, { 0, 100 }, false },
        { 1, 1, { 1, 1 }, true }, { 65535, 65535, { 65535, 65535 }, true } };
    for (const Case& c : cases) {
        auto p = makePreview(-3, 400, 300);
        p->SetRawVideoSize(c.w, c.h);
        EXPECT_EQ(Hook::video(*p), c.video) << c.w;
        EXPECT_EQ(Hook::fitted(*p), c.fitted) << c.w;
        // These calls have no result of their own to compare; they run to show that no edge turns
        // infinite or NaN when a side is 0.
        p->OnDisplayZoomIn();
        p->OnDisplayResume();
        drag(p.get(), QPoint(10, 10), QPoint(50, 50));
        EXPECT_TRUE(finite(Hook::videoRect(*p))) << c.w;
        EXPECT_TRUE(finite(Hook::displayRect(*p))) << c.w;
    }
    // A one-pixel frame is as large as it gets.
    preview->SetRawVideoSize(1, 1);
    // Filling 300 rows from one pixel needs a rate of 300, far above the table's last entry of
    // 100.
    EXPECT_EQ(Hook::index(*preview), 283u);
    // A preview of no size keeps its numbers finite; one of a pixel fits.
    preview->SetRawVideoSize(800, 600);
    preview->resize(0, 0);
    QApplication::processEvents();
    EXPECT_TRUE(finite(Hook::videoRect(*preview)));
    EXPECT_TRUE(finite(Hook::displayRect(*preview)));
    int x = 0, y = 0;
    preview->GetPtLocateInRawVideo(QPoint(0, 0), x, y);
    preview->resize(1, 1);
    QApplication::processEvents();
    EXPECT_TRUE(Hook::fitted(*preview));
    // 800 x 600 in one column would leave 0.75 of a row; the shown size is kept at one pixel at
    // least.
    EXPECT_EQ(Hook::shown(*preview), QSize(1, 1));
}

TEST_F(PreviewGeometry, NothingHappensWithoutTaskOrRenderManager)
{
    // A camera identifier without task, and a local view without manager.
    for (long id : { 4242L, -7L }) {
        auto preview = makePreview(id, 400, 300);
        preview->OnCameraOpen();
        preview->OnCloseRender();
        // Without a render manager the close returns before it clears anything, so the full range
        // from the start is still there.
        expectRect(Hook::videoRect(*preview), 0.0f, 1.0f, 0.0f, 1.0f);
        preview->SetDisplayUpdatesEnabled(false);
        // The local view obeys even without a manager, while the camera view needs its task and
        // leaves updates on.
        EXPECT_EQ(preview->displayWidget()->updatesEnabled(), id == 4242) << id;
        preview->OnFrameSizeChanged(800, 600);
        // A local view takes the size directly. For a camera view the report goes by the task, and
        // without one it is dropped.
        EXPECT_EQ(Hook::video(*preview), id == 4242 ? QSize(0, 0) : QSize(800, 600)) << id;
    }
}

TEST_F(PreviewGeometry, CameraTaskReceivesTheVisibleRectangle)
{
    ASSERT_NE(camera(), nullptr);
    auto preview = makePreview(kCameraId, 400, 300);
    preview->OnCameraOpen();
    preview->OnFrameSizeChanged(800, 600);
    for (int i = 0; i < 10; ++i)
        preview->OnDisplayZoomIn();
    const tagZQRectF video = Hook::videoRect(*preview);
    const tagZQRectF given = camera()->RenderManager()->MainSourceRect();
    expectRect(given, video.fY1, video.fY2, video.fX1, video.fX2);
    // Rules out that the two rectangles agree merely because both still show the whole frame.
    EXPECT_LT(video.fX2 - video.fX1, 1.0f);
    EXPECT_NE(preview->GetDisplayWnd(), WId(0));

    // Closing the render side forgets the frame and the callback.
    preview->OnCloseRender();
    EXPECT_EQ(Hook::shown(*preview), QSize(0, 0));
    expectRect(Hook::displayRect(*preview), 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(camera()->RenderManager()->IsRendering());
    // Mono8 has one byte per pixel, so 32 * 24 bytes are the full image.
    CameraTaskFixture::MadeFrame frame(VeskPixel::Mono8, 32, 24, 32 * 24);
    camera()->RenderManager()->SetDisplayRectWaitMs(0);
    ASSERT_TRUE(camera()->ProcessFrameRecord(frame.record));
    // A report would be queued for this thread; without running the loop the check below would
    // pass even if one had been sent.
    QApplication::processEvents();
    EXPECT_EQ(Hook::video(*preview), QSize(0, 0)) << "no report reaches the preview any more";
}

TEST_F(PreviewGeometry, PointerIsReportedWhileInside)
{
    auto preview = makePreview(-3, 400, 300);
    QSignalSpy positions(preview.get(), &QPreviewWidget::SigMousePos);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(preview.get(), &enter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return positions.count() >= 1; }, 2000)) << "the 200 ms timer";
    // Compared with the real cursor position, so the test relies on the pointer resting between
    // the last report and this line.
    EXPECT_EQ(positions.last().at(0).toPoint(), preview->mapFromGlobal(QCursor::pos()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(preview.get(), &leave);
    const int count = positions.count();
    // Longer than two periods of the timer, so one left running would have reported again.
    QTest::qWait(450);
    EXPECT_EQ(positions.count(), count);
}

TEST_F(PreviewGeometry, LocalFileViewWorksThroughItsRenderManager)
{
    TempDataRoot root;
    const QString file = root.filePath(QStringLiteral("scene.png"));
    QImage scene(320, 200, QImage::Format_RGB888);
    scene.fill(Qt::darkCyan);
    ASSERT_TRUE(scene.save(file));

    QLocalTask local(-4);
    auto preview = makePreview(-4, 400, 300);
    QLocalTask::Hooks hooks;
    // The lambda refers to the local variable preview, and the hooks are static. They have to be
    // replaced before preview is reset.
    hooks.rawVideoSize = [&](long, unsigned w, unsigned h) { preview->SetRawVideoSize(int(w), int(h)); };
    QLocalTask::SetHooks(hooks);
    preview->DeliverRenderManagerHandle(local.RenderManager());
    local.SetDisplayWnd(CameraTaskFixture::kWindow);
    ASSERT_TRUE(local.ReadLocalFile(file));
    // The size and the engine may both arrive after ReadLocalFile has returned, so the test waits
    // for each before it zooms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Hook::video(*preview) == QSize(320, 200); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return local.RenderManager()->IsEngineReady(); }, 5000));
    for (int i = 0; i < 8; ++i)
        preview->OnDisplayZoomIn();
    const tagZQRectF video = Hook::videoRect(*preview);
    expectRect(local.RenderManager()->MainSourceRect(), video.fY1, video.fY2, video.fX1, video.fX2);

    // A refusal of the engine other than a missing render side is critical.
    ZQRecorder::instance().setDisplayRectResult = 7;
    QSignalSpy log(QFunction::Instance(), &QFunction::SigShowMessage);
    const unsigned index = Hook::index(*preview);
    preview->OnDisplayZoomIn();
    ZQRecorder::instance().setDisplayRectResult = 1;
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().at(0).toInt(), int(MESSAGE_LOG_CRITICAL));
    EXPECT_EQ(log.last().at(1).toString(), QStringLiteral("local file"));
    EXPECT_EQ(log.last().at(2).toString(), QStringLiteral("Setting display region failed.(ZQ_LastError: 7)"));
    // The rectangles stay as computed for the next call.
    EXPECT_EQ(Hook::index(*preview), index + 1);

    preview->OnCloseRender();
    EXPECT_FALSE(local.RenderManager()->IsRendering());
    // Must stay ahead of the reset of preview, because the hook set above would call into it.
    QLocalTask::SetHooks(QLocalTask::Hooks());
    preview.reset();
}

TEST_F(PreviewGeometry, FramesOfAGrabbingCameraFitThePreview)
{
    ASSERT_NE(camera(), nullptr);
    QCameraTask* task = camera();
    task->SetIntegerNodePropertyValue(QStringLiteral("Width"), 64);
    task->SetIntegerNodePropertyValue(QStringLiteral("Height"), 48);
    auto preview = makePreview(kCameraId, 400, 300);
    // Opening and the display window come before StartGrabbing, so the first frame already finds
    // the preview ready to be told its size.
    preview->OnCameraOpen();
    task->SetDisplayWnd(CameraTaskFixture::kWindow, 400, 300);
    preview->OnStartRender();
    ASSERT_EQ(task->StartGrabbing(), 0u);
    // The report comes from the processing thread and is queued here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Hook::video(*preview) == QSize(64, 48); }, 10000));
    EXPECT_TRUE(Hook::fitted(*preview));
    // 400 / 64 and 300 / 48 are both 6.25, so the picture fills the preview without margins.
    EXPECT_EQ(Hook::shown(*preview), QSize(400, 300));
    // A preview that is gone is never called again, whatever the task still
    // holds as its callback.
    QPreviewWidget* gone = preview.get();
    preview.reset();
    // Passes the address of a destroyed preview while the camera is still grabbing. The callback
    // has to find out that it is gone without reading the object.
    FrameSizeChanged(32, 24, gone);
    EXPECT_EQ(task->StopGrabbing(), 0u);
    // The task lives on until the suite ends, so it must keep neither the callback nor the window
    // of this test.
    task->SetFrameSizeChangedCallBack(nullptr, nullptr);
    task->SetDisplayWnd(nullptr, 1, 1);
}
