/*
 * Checks an image label that zooms through a list of ratios and pans inside its parent, which
 * serves as the viewport. The tests call the view directly or send it wheel and mouse events, then
 * compare its ratio index, geometry and signal counts. Views without a ratio list of their own
 * share one, so rebuilding it in one test would reach the next; the fixture saves it before and
 * restores it after. The view is either in fit mode, with a ratio computed from the viewport, or
 * at an index of the list.
 */
#include "DisplayQImage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

namespace {

QImage grey(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

// A 400 x 300 viewport with one view in it. The shared ratio list is put
// back after each test, as a test may rebuild it.
class ImageView : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(400, 300);
        m_view = new DisplayQImage(m_parent.get());
        // Shown, so that moves reach moveEvent at once.
        m_parent->show();
        m_shared = *m_view->GetRatioLst();
    }
    // The view's own list is detached first: while one is set, GetRatioLst returns that one, and
    // it is a local of the test body that no longer exists here. Only after that does the
    // assignment reach the shared list. The view goes with its parent.
    void TearDown() override
    {
        m_view->SetZoomAloneRatioLst(nullptr);
        *m_view->GetRatioLst() = m_shared;
        m_parent.reset();
    }

    // Starts at -2 because -1 is a real answer, the index in an empty list; a -2 would show that
    // GetZoomIndex wrote nothing.
    int index() const
    {
        int i = -2;
        m_view->GetZoomIndex(i);
        return i;
    }

    std::unique_ptr<QWidget> m_parent;
    DisplayQImage* m_view = nullptr;
    QList<float> m_shared;
};

TEST_F(ImageView, SharedRatioList)
{
    const QList<float>& list = *m_view->GetRatioLst();
    ASSERT_EQ(list.size(), 70);
    struct Entry {
        int index;
        float value;
    };
    // Neighbouring ratios differ by a factor of 1.15, from 0.023 upwards: 0.8707 x 1.15 = 1.0013,
    // and that times 1.15 is 1.1515. No entry is exactly 1, so raw size means index 27.
    const Entry entries[] = {
        { 0, 0.023f },
        { 26, 0.8707f },
        { 27, 1.0013f },
        { 28, 1.1515f },
        { 69, 354.71f },
    };
    for (const Entry& e : entries) {
        EXPECT_NEAR(list[e.index], e.value, e.value * 1e-4) << "index " << e.index;
    }
    for (int i = 1; i < list.size(); ++i) {
        EXPECT_LT(list[i - 1], list[i]);
    }
    EXPECT_EQ(index(), 27) << "a new view starts at the ratio nearest to 1";
    EXPECT_EQ(m_view->GetFitSizeIndex(1.0f), 27);
    // A second view finds the list filled and does not add to it.
    DisplayQImage second(m_parent.get());
    EXPECT_EQ(second.GetRatioLst()->size(), 70);
}

struct RangeCase {
    const char* name;
    float min;
    float max;
    bool refused;
};

// The list grows from the minimum by repeated multiplication with 1.15, and such ranges break
// that: zero stays zero, a negative value moves away from the maximum, and order comparisons with
// NaN are false. A refused range must leave the list as it was, with nothing cleared or half
// built.
TEST_F(ImageView, ZoomRangeRefusesWhatNeverEnds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const RangeCase cases[] = {
        { "zero minimum", 0.0f, 10.0f, true },
        { "negative minimum", -1.0f, 10.0f, true },
        { "NaN minimum", nan, 10.0f, true },
        { "NaN maximum", 0.1f, nan, true },
        { "infinite maximum", 0.1f, inf, true },
        { "infinite minimum", inf, 10.0f, true },
        { "subnormal minimum", FLT_MIN / 4.0f, 1.0f, true },
        { "zero maximum", 0.1f, 0.0f, true },
    };
    for (const RangeCase& c : cases) {
        // Both the shared list and a view's own.
        const QList<float> before = *m_view->GetRatioLst();
        m_view->SetZoomRange(c.min, c.max);
        EXPECT_EQ(*m_view->GetRatioLst(), before) << c.name << " (shared list)";

        // Attaching fills own with the shared ratios, so the comparison is not between empty
        // lists. The view keeps the pointer, so own is detached again before it goes out of scope
        // at the end of the pass.
        QList<float> own;
        m_view->SetZoomAloneRatioLst(&own);
        const QList<float> ownBefore = own;
        m_view->SetZoomRange(c.min, c.max);
        EXPECT_EQ(own, ownBefore) << c.name << " (own list)";
        m_view->SetZoomAloneRatioLst(nullptr);
    }
}

TEST_F(ImageView, ZoomRangeBuildsTheList)
{
    QList<float> own;
    m_view->SetZoomAloneRatioLst(&own);

    m_view->SetZoomRange(0.1f, 10.0f);
    ASSERT_GE(own.size(), 4);
    EXPECT_FLOAT_EQ(own[0], 0.1f);
    EXPECT_NEAR(own[1], 0.115f, 1e-6);
    EXPECT_NEAR(own[2], 0.13225f, 1e-6);
    // The steps run while they are below the maximum, and the maximum itself closes the list: 0.1
    // x 1.15^32 is about 8.76 and the next step about 10.07, so 33 steps and the 10 make 34
    // entries.
    EXPECT_FLOAT_EQ(own.last(), 10.0f);
    for (int i = 0; i + 1 < own.size(); ++i) {
        EXPECT_LT(own[i], 10.0f) << i;
    }
    EXPECT_EQ(own.size(), 34); // 0.1 x 1.15^33 is the first step past 10

    // With no room between the bounds the list is the maximum alone, also when the minimum is
    // larger: 7 to 5 gives 5.
    const struct {
        float min;
        float max;
        float only;
    } single[] = { { 5.0f, 5.0f, 5.0f }, { 7.0f, 5.0f, 5.0f } };
    for (const auto& c : single) {
        m_view->SetZoomRange(c.min, c.max);
        ASSERT_EQ(own.size(), 1);
        EXPECT_FLOAT_EQ(own[0], c.only);
    }
    EXPECT_EQ(m_shared.size(), 70);
    EXPECT_EQ(m_view->GetRatioLst(), &own);
}

TEST_F(ImageView, ZoomRangeWithoutOwnListRebuildsTheSharedOne)
{
    DisplayQImage other(m_parent.get());
    // From 0.5 to 2 there are ten steps (0.5 x 1.15^9 is about 1.76) and the maximum, 11 entries,
    // so index 27 lies past the end. The other view sees the new list without being told.
    m_view->SetZoomRange(0.5f, 2.0f);
    EXPECT_FLOAT_EQ(other.GetRatioLst()->first(), 0.5f);
    EXPECT_FLOAT_EQ(other.GetRatioLst()->last(), 2.0f);
    EXPECT_EQ(index(), 27) << "the index stays even where the list no longer reaches it";
    EXPECT_FLOAT_EQ(m_view->GetCurrentZoomRatio(), 0.0f);
}

TEST_F(ImageView, FitRawSizeAndSteps)
{
    QSignalSpy zoom(m_view, &DisplayQImage::SigZoomRatioChanged);
    // 800 x 600 into 400 x 300 fits at exactly 0.5, which is not a listed ratio: fit mode keeps
    // its own value, and the index only names the nearest entry.
    m_view->SetImage(grey(800, 600));
    EXPECT_EQ(zoom.count(), 1);
    EXPECT_EQ(m_view->geometry(), QRect(0, 0, 400, 300));
    EXPECT_FLOAT_EQ(m_view->GetCurrentZoomRatio(), 0.5f);
    EXPECT_EQ(index(), m_view->GetFitSizeIndex(0.5f));

    m_view->ZoomRawSize();
    const float raw = (*m_view->GetRatioLst())[27];
    EXPECT_EQ(index(), 27);
    EXPECT_EQ(m_view->width(), static_cast<int>(800 * raw));
    EXPECT_EQ(m_view->width(), 801) << "the listed ratio is 1.0013, not 1";
    EXPECT_LT(m_view->x(), 0);
    EXPECT_EQ(m_view->x(), static_cast<int>((400 - 800 * raw) * 0.5f));
    EXPECT_FLOAT_EQ(m_view->GetCurrentZoomRatio(), raw);

    const QRect before = m_view->geometry();
    m_view->ZoomIn();
    const float next = (*m_view->GetRatioLst())[28];
    EXPECT_EQ(index(), 28);
    EXPECT_EQ(m_view->width(), static_cast<int>(800 * next));
    // The label's centre stays where it was.
    EXPECT_NEAR(m_view->geometry().center().x(), before.center().x(), 1);
    EXPECT_NEAR(m_view->geometry().center().y(), before.center().y(), 1);
}

TEST_F(ImageView, ImageOfTheSameSizeKeepsTheZoom)
{
    m_view->SetImage(grey(800, 600));
    m_view->ZoomIn();
    m_view->ZoomIn();
    const int zoomed = index();
    const QRect rect = m_view->geometry();
    QSignalSpy zoom(m_view, &DisplayQImage::SigZoomRatioChanged);

    m_view->SetImage(grey(800, 600));
    EXPECT_EQ(index(), zoomed);
    EXPECT_EQ(m_view->geometry(), rect);
    EXPECT_EQ(zoom.count(), 0);

    // A different size goes back to fit mode: the smaller of 400 / 200 and 300 / 300 is 1, and the
    // spare width is split, (400 - 200) / 2 = 100 on the left.
    m_view->SetImage(grey(200, 300));
    EXPECT_EQ(zoom.count(), 1);
    EXPECT_FLOAT_EQ(m_view->GetCurrentZoomRatio(), 1.0f);
    EXPECT_EQ(m_view->geometry(), QRect(100, 0, 200, 300));
}

TEST_F(ImageView, StepsStopAtBothEnds)
{
    m_view->SetImage(grey(80, 60));
    struct EndCase {
        const char* name;
        int start;
        bool zoomIn;
    };
    const EndCase cases[] = {
        { "zoom in at the last ratio", 69, true },
        { "zoom out at the first ratio", 0, false },
    };
    for (const EndCase& c : cases) {
        // Set before the spy exists, so that the one signal counted is the step's. A step at the
        // end of the list still signals, although index and geometry stay.
        m_view->SetZoomIndex(c.start);
        const QRect rect = m_view->geometry();
        QSignalSpy zoom(m_view, &DisplayQImage::SigZoomRatioChanged);
        if (c.zoomIn) {
            m_view->ZoomIn();
        } else {
            m_view->ZoomOut();
        }
        EXPECT_EQ(zoom.count(), 1) << c.name;
        EXPECT_EQ(index(), c.start) << c.name;
        EXPECT_EQ(m_view->geometry(), rect) << c.name;
    }
    m_view->SetZoomIndex(69);
    EXPECT_TRUE(m_view->IsZoomInMax());
    m_view->SetZoomIndex(0);
    EXPECT_TRUE(m_view->IsZoomOutMin());
}

TEST_F(ImageView, TiesGoToTheLowerIndex)
{
    QList<float> own;
    m_view->SetZoomAloneRatioLst(&own);
    // Assigned after attaching, which overwrites the list with the shared ratios. 1.5 and 2.5 are
    // exact in binary, so they are true ties; -5 and 100 land on the ends.
    own = { 1.0f, 2.0f, 3.0f };
    const struct {
        float ratio;
        int index;
    } cases[] = { { 1.5f, 0 }, { 2.5f, 1 }, { 2.6f, 2 }, { -5.0f, 0 }, { 100.0f, 2 } };
    for (const auto& c : cases) {
        EXPECT_EQ(m_view->GetFitSizeIndex(c.ratio), c.index) << c.ratio;
    }
}

TEST_F(ImageView, IndexOutsideTheListAndEmptyLists)
{
    m_view->SetImage(grey(80, 60));
    // The fit ratio is 5 (400 / 80 and 300 / 60), which is not in the list, so a bad index that
    // took effect would show in the ratio. 70 is the first index past the end.
    const float fit = m_view->GetCurrentZoomRatio();
    for (int bad : { -1, 70, 1000 }) {
        m_view->SetZoomIndex(bad);
        EXPECT_NE(index(), bad);
        EXPECT_FLOAT_EQ(m_view->GetCurrentZoomRatio(), fit) << "still in fit mode";
    }
    m_view->SetZoomIndex(10);
    EXPECT_FLOAT_EQ(m_view->GetCurrentZoomRatio(), (*m_view->GetRatioLst())[10])
        << "a valid index leaves fit mode";

    QList<float> own;
    m_view->SetZoomAloneRatioLst(&own);
    // The view reads the list through its pointer, so clearing it here takes effect at once. The
    // zoom calls then have no ratio to use and must leave the geometry alone.
    own.clear();
    const QRect rect = m_view->geometry();
    EXPECT_EQ(m_view->GetFitSizeIndex(1.0f), -1);
    EXPECT_FLOAT_EQ(m_view->GetCurrentZoomRatio(), 0.0f);
    m_view->ZoomIn();
    m_view->ZoomRawSize();
    m_view->ZoomFit();
    EXPECT_EQ(m_view->geometry(), rect);
    EXPECT_FALSE(m_view->IsZoomAvailable());
    EXPECT_EQ(index(), -1) << "clamped to count - 1 of an empty list";
}

TEST_F(ImageView, OwnRatioListTakesTheSharedRatios)
{
    QList<float> own = { 9.0f, 9.5f };
    m_view->SetZoomAloneRatioLst(&own);
    EXPECT_EQ(own, m_shared);
    EXPECT_EQ(m_view->GetRatioLst(), &own);
    m_view->SetZoomAloneRatioLst(nullptr);
    EXPECT_NE(m_view->GetRatioLst(), &own);
    EXPECT_EQ(*m_view->GetRatioLst(), m_shared);
}

TEST_F(ImageView, NoParentNoImage)
{
    // Without a parent there is no viewport to fit into, so neither an image nor a zoom call may
    // signal or touch the geometry set by hand.
    DisplayQImage orphan(nullptr);
    orphan.SetGeometry(QRect(5, 6, 70, 80));
    QSignalSpy zoom(&orphan, &DisplayQImage::SigZoomRatioChanged);
    orphan.SetImage(grey(100, 100));
    orphan.ZoomFit();
    orphan.ZoomRawSize();
    EXPECT_EQ(zoom.count(), 0);
    QRect rect;
    orphan.GetGeometry(rect);
    EXPECT_EQ(rect, QRect(5, 6, 70, 80));

    // With a parent and no image: fit mode only; a step moves the index and
    // signals, and the geometry stays.
    m_view->SetGeometry(QRect(1, 2, 30, 40));
    QSignalSpy viewZoom(m_view, &DisplayQImage::SigZoomRatioChanged);
    m_view->ZoomFit();
    EXPECT_EQ(viewZoom.count(), 0);
    EXPECT_FLOAT_EQ(m_view->GetCurrentZoomRatio(), 0.0f) << "fit mode with no fit ratio yet";
    m_view->ZoomIn();
    EXPECT_EQ(viewZoom.count(), 1);
    EXPECT_EQ(index(), 28);
    EXPECT_EQ(m_view->geometry(), QRect(1, 2, 30, 40));
    int w = 0;
    int h = 0;
    m_view->GetImageSize(&w, &h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    m_view->GetImageSize(nullptr, &h);
}

TEST_F(ImageView, HugeRatiosAreClampedNotOverflowed)
{
    QList<float> own;
    m_view->SetZoomAloneRatioLst(&own);
    // Equal bounds give a list with the one ratio 1e30. 100 x 1e30 is far beyond int, and
    // converting such a float to int is undefined in C++, so the size has to be limited before the
    // cast.
    m_view->SetZoomRange(1e30f, 1e30f);
    m_view->SetImage(grey(100, 100));
    m_view->ZoomRawSize();
    EXPECT_GT(m_view->width(), 1);
    EXPECT_LE(m_view->width(), QWIDGETSIZE_MAX);
}

TEST_F(ImageView, WheelAtTheCentreIsAZoomStep)
{
    m_view->SetImage(grey(800, 600));
    // The twin takes the same steps through ZoomIn and ZoomOut and so supplies the expected
    // geometry. An angle delta of 120 is one notch of a common wheel.
    DisplayQImage twin(m_parent.get());
    twin.SetImage(grey(800, 600));
    twin.ZoomIn();

    const QPointF centre(m_view->width() / 2.0, m_view->height() / 2.0);
    QWheelEvent up(centre, QPointF(m_view->mapToGlobal(centre.toPoint())), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_view, &up);
    EXPECT_EQ(m_view->geometry(), twin.geometry());
    EXPECT_FALSE(up.isAccepted()) << "the wheel travels on to the parent";

    // The wheel over the zoomed label's centre, rounded to whole pixels.
    const QPointF middle(m_view->width() / 2.0, m_view->height() / 2.0);
    QWheelEvent down(middle, QPointF(m_view->mapToGlobal(middle.toPoint())), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    twin.ZoomOut();
    QApplication::sendEvent(m_view, &down);
    EXPECT_EQ(m_view->size(), twin.size());
    EXPECT_NEAR(m_view->x(), twin.x(), 1);
    EXPECT_NEAR(m_view->y(), twin.y(), 1);

    const QRect rect = m_view->geometry();
    m_view->SetZoomable(false);
    QApplication::sendEvent(m_view, &up);
    EXPECT_EQ(m_view->geometry(), rect);
}

TEST_F(ImageView, WheelKeepsThePointUnderTheCursor)
{
    m_view->SetImage(grey(800, 600));
    const QPointF at(100, 50);
    const QPointF imageBefore(at.x() / m_view->width() * 800, at.y() / m_view->height() * 600);
    // Taken before the event, since the label moves and grows under a cursor that stays put in the
    // parent. The image point is (100 / 400 x 800, 50 / 300 x 600) = (200, 100); the tolerance of
    // 2 image pixels covers rounding to whole widget pixels.
    const QPoint parentPos = m_view->mapToParent(at.toPoint());
    QWheelEvent up(at, QPointF(m_view->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_view, &up);
    const QPointF local = m_view->mapFromParent(parentPos);
    const QPointF imageAfter(local.x() / m_view->width() * 800, local.y() / m_view->height() * 600);
    EXPECT_NEAR(imageAfter.x(), imageBefore.x(), 2.0);
    EXPECT_NEAR(imageAfter.y(), imageBefore.y(), 2.0);
}

// The caller gives the global position, and the local one is worked out anew on each call, because
// a drag moves the widget between events.
void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint global)
{
    QMouseEvent event(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

TEST_F(ImageView, DragPans)
{
    m_view->SetImage(grey(800, 600));
    m_view->ZoomRawSize();
    struct DragCase {
        const char* name;
        Qt::MouseButton button;
        bool overrideCursor;
        bool force;
        bool available;
        bool moves;
    };
    const DragCase cases[] = {
        { "left button", Qt::LeftButton, false, true, true, true },
        { "right button", Qt::RightButton, false, true, true, false },
        { "override cursor", Qt::LeftButton, true, true, true, false },
        { "force state cleared", Qt::LeftButton, false, false, true, false },
        { "drag switched off", Qt::LeftButton, false, true, false, false },
    };
    // Each case starts where the one before left the label, hence the comparison with start.
    // Dragging takes the left button, no override cursor and both switches on; the rows after the
    // first take away one of these.
    for (const DragCase& c : cases) {
        m_view->SetDragImageForceState(c.force);
        m_view->SetDragImageAvailable(c.available);
        if (c.overrideCursor) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        const QPoint start = m_view->pos();
        const QPoint press = m_view->mapToGlobal(QPoint(10, 10));
        QSignalSpy moved(m_view, &DisplayQImage::SigPositionChanged);
        mouse(m_view, QEvent::MouseButtonPress, c.button, c.button, press);
        mouse(m_view, QEvent::MouseMove, Qt::NoButton, c.button, press + QPoint(30, 20));
        mouse(m_view, QEvent::MouseButtonRelease, c.button, Qt::NoButton, press + QPoint(30, 20));
        if (c.overrideCursor) {
            // The override cursor belongs to the whole application and would otherwise block the
            // drags of the cases after it.
            QApplication::restoreOverrideCursor();
        }
        EXPECT_EQ(m_view->pos(), c.moves ? start + QPoint(30, 20) : start) << c.name;
        EXPECT_EQ(moved.count(), c.moves ? 1 : 0) << c.name;
        // After the release a move drags nothing.
        mouse(m_view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, press + QPoint(60, 60));
        EXPECT_EQ(m_view->pos(), c.moves ? start + QPoint(30, 20) : start) << c.name;
    }
    EXPECT_FALSE(m_view->GetDragImageEnableState());
}

} // namespace
