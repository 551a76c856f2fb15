// The cross line over a camera view's image: the conversions between image
// and overlay pixels, clamping and centring, the hover bands, drags in both
// coordinate systems, the menu, the press over another cell, Escape, and
// what it paints, checked on grabbed images.
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <CrossHelperConfig.h>
#include <IVeskListen.h>
#include <IVeskMultiView.h>
#include <QLocalCfg.h>
#include <VeskCrossHelperWidget.h>
#include <VeskListenTools.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomMenu.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QResource>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>

namespace {

// The work sits in the initialiser of a function-local static, so it runs once per process however
// many fixtures call it. Later tests share the skin that the first one loaded.
void loadSkin()
{
    static const bool s_loaded = [] {
        // The resource files have to be registered before the style sheet path is added, since
        // that path starts with ":/" and so names a file inside a registered resource. The skin
        // change comes last, when both are in place.
        for (const char* name : { "Skinkit", "Client" })
            QResource::registerResource(
                QStringLiteral(TARVO_OUTPUT_DIR "/rcc/%1_Default.rcc").arg(QLatin1String(name)));
        Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
        Custom::changeSkin();
        return true;
    }();
    (void)s_loaded;
}

// A multi-view of cells laid side by side, 100 pixels wide each, from the
// global x = 0; a cell may hold a view.
class CellsStandIn : public IVeskMultiView {
public:
    std::map<int, QWidget*> views; // column -> view
    int current = 0;
    // Counts the calls of setCurrentIndex, so a test can tell "selected again" from "was already
    // current", which the column alone would not show.
    int selections = 0;
    void addRenderWidget(int, int, QWidget*) override { }
    void removeRenderWidget(long) override { }
    // The row is ignored, as there is one row. A column without an entry in the map yields null,
    // which stands for a cell that has no view.
    QWidget* renderWidget(int, int column) const override
    {
        auto it = views.find(column);
        return it == views.end() ? nullptr : it->second;
    }
    // Integer division turns the global x into the column: 150 gives 1 and 250 gives 2. Positions
    // below 0 or from 300 on belong to no cell and leave the outputs untouched, so a caller must
    // test the result before reading them. The y coordinate plays no part.
    bool cellAt(const QPoint& globalPos, int* row, int* column) override
    {
        if (globalPos.x() < 0 || globalPos.x() >= 300)
            return false;
        *row = 0;
        *column = globalPos.x() / 100;
        return true;
    }
    bool currentCell(int* row, int* column) const override
    {
        *row = 0;
        *column = current;
        return true;
    }
    int renderWidgetCount() const override { return int(views.size()); }
    bool IsContainRenderWidget(QWidget*) const override { return true; }
    // Moves the current column as well as counting, so that a following currentCell reports the
    // new cell and a second press over it can be recognised as needing no selection.
    void setCurrentIndex(int, int column) override
    {
        current = column;
        ++selections;
    }
    void CloseCurrentLocalPreview() override { }
    void InOrOutFullScreen() override { }
    bool IsFullScreen() const override { return false; }
    void doAfterShot(long) override { }
    int GetLocalFileNumber() const override { return 0; }
    QString currentCeilInfo() const override { return QString(); }
    void on_endDrag() override { }
};

// Records the item type sent with each change of the current camera. The payload is read as a
// pointer to int and copied at once, so nothing is kept that points into the sender's data. Other
// events, and a null payload, are ignored.
class SelectionListener : public IVeskListen {
public:
    std::vector<int> itemTypes;
    void notify(int event, void* data) override
    {
        if (event == VESK_EVENT_CURRENT_CAMERA && data)
            itemTypes.push_back(*static_cast<int*>(data));
    }
};

class CrossLine : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, though TearDown still runs; that is
    // why TearDown touches nothing that SetUp creates.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        loadSkin();
        ASSERT_TRUE(QLocalCfg::Instance());
        m_parent = std::make_unique<QWidget>();
        m_parent->setGeometry(0, 0, 640, 480);
    }
    // Tests hand these process-wide setters the addresses of objects on their own stack or of the
    // fixture's parent widget. Clearing them here keeps a later test from reaching an object that
    // is gone. A new test that sets another such global has to reset it too, either here or at its
    // own end.
    void TearDown() override
    {
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
        COMMONINTERFACE::setMultiView(nullptr);
        COMMONINTERFACE::setMultiRenderWidget(nullptr);
        COMMONINTERFACE::setCentralWindow(nullptr);
        COMMONINTERFACE::setTaskProbe(nullptr);
    }
    // An overlay of w x h at the global origin; window coordinates unless
    // asked otherwise.
    std::unique_ptr<VeskCrossHelperWidget> overlay(int w, int h, bool imageCoor = false)
    {
        // The overlay is a Qt child of m_parent but owned by the returned pointer. This works
        // because the pointer lives in the test body and dies before the fixture: a child deleted
        // first takes itself off its parent's list, so the parent does not delete it again.
        auto cross = std::make_unique<VeskCrossHelperWidget>(QString(), m_parent.get());
        cross->setGeometry(0, 0, w, h);
        cross->config()->SetCrossIsImageCoor(imageCoor);
        return cross;
    }

    // Members are destroyed in reverse order, so the parent widget goes before the data root. Keep
    // the root declared first.
    TempDataRoot m_root;
    std::unique_ptr<QWidget> m_parent;
};

// Both conversions are static functions, so this needs no fixture and no widget.
TEST(CrossConversion, ImageAndOverlayPixels)
{
    // One conversion: the input point, the overlay size w x h, the part of the image shown in it,
    // and the expected point. The flag picks the direction. A result of (-1, -1) means that there
    // is no corresponding point.
    struct Case {
        const char* what;
        bool toWindow;
        QPoint in;
        int w, h;
        QRect shown;
        QPoint out;
    };
    // A QRect built from two points includes both corners, so ending at (1279, 959) makes it 1280
    // x 960. All rectangles here are written that way.
    const QRect whole(QPoint(0, 0), QPoint(1279, 959));
    // At 1280 to 640 the scale is one half, so image pixel 640 lands on 320. In the zoomed cases
    // 200 x 150 image pixels fill 400 x 300, two overlay pixels each way: pixel 101 is the second
    // one shown, covers 2 up to 4, and its centre is 3. In the other direction, merely doubling
    // overlay pixel 639 would give 1278; the case asks for 1279, so that the last image column can
    // be reached from the overlay.
    const Case cases[] = {
        { "image pixel drawn at the centre of its footprint", true, { 640, 480 }, 640, 480, whole,
            { 320, 240 } },
        { "back to the image pixel", false, { 320, 240 }, 640, 480, whole, { 640, 480 } },
        { "last overlay pixel is the last image pixel", false, { 639, 479 }, 640, 480, whole, { 1279, 959 } },
        { "first pixel", true, { 0, 0 }, 640, 480, whole, { 0, 0 } },
        { "zoomed: one image pixel covers four", true, { 101, 51 }, 400, 300,
            QRect(QPoint(100, 50), QPoint(299, 199)), { 3, 3 } },
        { "zoomed: back into the shown part", false, { 399, 299 }, 400, 300,
            QRect(QPoint(100, 50), QPoint(299, 199)), { 299, 199 } },
        { "outside the shown part", true, { 99, 60 }, 400, 300, QRect(QPoint(100, 50), QPoint(299, 199)),
            { -1, -1 } },
        { "invalid rectangle", true, { 0, 0 }, 640, 480, QRect(QPoint(0, 0), QPoint(-1, -1)), { -1, -1 } },
        { "an overlay without width converts no point", false, { 0, 0 }, 0, 480, whole, { -1, -1 } },
        { "an overlay without height converts no point", false, { 10, 10 }, 640, 0, whole, { -1, -1 } },
        { "no footprint on an overlay without width", true, { 640, 480 }, 0, 480, whole, { -1, -1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint got = c.toWindow ? VeskCrossHelperWidget::image2WindowCoor(c.in, c.w, c.h, c.shown)
                                      : VeskCrossHelperWidget::window2ImageCoor(c.in, c.w, c.h, c.shown);
        EXPECT_EQ(got, c.out);
    }
}

TEST_F(CrossLine, ClampedAndCentred)
{
    // The stored position is what the configuration holds beforehand; the expected one is read
    // back after the update, in the same coordinate system.
    struct Case {
        const char* what;
        bool imageCoor;
        bool central;
        QPoint stored;
        QSize image;
        QPoint expected;
    };
    // While centred, the stored (5, 5) has no influence: the result is half the overlay, 320 x
    // 240, or half the image, 640 x 480, depending on the coordinate system. Otherwise each axis
    // is limited to 0 up to size minus one, so x = 2000 on a 1280 wide image becomes 1279. The
    // last case shows that a position valid for a larger image is pulled in when the image
    // shrinks.
    const Case cases[] = {
        { "centred in the overlay", false, true, { 5, 5 }, { 1280, 960 }, { 320, 240 } },
        { "centred on the image", true, true, { 5, 5 }, { 1280, 960 }, { 640, 480 } },
        { "beyond the image", true, false, { 2000, 1500 }, { 1280, 960 }, { 1279, 959 } },
        { "negative in the image", true, false, { -20, -3 }, { 1280, 960 }, { 0, 0 } },
        { "beyond the overlay", false, false, { 900, 700 }, { 1280, 960 }, { 639, 479 } },
        { "negative in the overlay", false, false, { -1, -1 }, { 1280, 960 }, { 0, 0 } },
        { "a smaller image arrives", true, false, { 1000, 800 }, { 640, 480 }, { 639, 479 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto cross = overlay(640, 480, c.imageCoor);
        cross->setCurImageRect(QRect(QPoint(0, 0), QPoint(c.image.width() - 1, c.image.height() - 1)));
        cross->config()->SetCrossCentral(c.central);
        cross->config()->SetCrossX(c.stored.x());
        cross->config()->SetCrossY(c.stored.y());
        // The image size is given after the position is stored and before the update, so the
        // clamping has to work with the new size and not with whatever was known when the position
        // was set.
        cross->setImageWidthHeight(c.image.width(), c.image.height());
        cross->updateCrossHelper();
        EXPECT_EQ(QPoint(cross->GetCrossX(), cross->GetCrossY()), c.expected);
    }
}

TEST_F(CrossLine, EmptyOverlayDrawsNothingAndPublishesNoPoint)
{
    // A width of zero with a normal height: the image size and rectangle are valid, so the missing
    // width alone has to suppress the point.
    auto cross = overlay(0, 480, true);
    cross->setImageWidthHeight(1280, 960);
    cross->setCurImageRect(QRect(QPoint(0, 0), QPoint(1279, 959)));
    cross->show();
    cross->updateCrossHelper();
    EXPECT_EQ(cross->crossPoint(), QPoint(-1, -1));
    // The zoom point lives in the process-wide configuration, outside the overlay, and must be
    // marked as absent there as well, or its readers would go on using an old point.
    EXPECT_EQ(QLocalCfg::Instance()->GetCrossZoomPoint(), QPoint(-1, -1));
    // A drag over it moves nothing.
    const QPoint before(cross->GetCrossX(), cross->GetCrossY());
    cross->setCrossPressPos(QPoint(0, 240));
    cross->setCrossMovePos(QPoint(0, 100));
    EXPECT_EQ(QPoint(cross->GetCrossX(), cross->GetCrossY()), before);
}

TEST_F(CrossLine, HoverBands)
{
    // Positions are overlay pixels and the expected state is one of the Hover constants.
    struct Case {
        const char* what;
        QPoint at;
        int hover;
    };
    // Cross at (320, 240), thickness 2: bands 58 long and 12 wide.
    const Case cases[] = {
        { "on the centre", { 320, 240 }, VeskCrossHelperWidget::HoverCentre },
        { "far end of the horizontal band", { 320 - 29, 240 - 6 }, VeskCrossHelperWidget::HoverCentre },
        { "just past the horizontal band", { 320 - 30, 240 }, VeskCrossHelperWidget::HoverHorizontal },
        { "end of the vertical band", { 320 + 5, 240 + 28 }, VeskCrossHelperWidget::HoverCentre },
        { "on the vertical line", { 321, 400 }, VeskCrossHelperWidget::HoverVertical },
        { "one pixel too far from it", { 322, 400 }, VeskCrossHelperWidget::HoverNone },
        { "on the horizontal line", { 30, 239 }, VeskCrossHelperWidget::HoverHorizontal },
        { "nowhere near", { 30, 30 }, VeskCrossHelperWidget::HoverNone },
        { "outside the overlay", { 700, 240 }, VeskCrossHelperWidget::HoverNone },
    };
    // No position is set: a new overlay starts out centred, which puts the cross at half of 640 x
    // 480. The assertion further down guards this, since every position in the table is relative
    // to that point.
    auto cross = overlay(640, 480);
    // The table depends on this thickness. The centre bands run from 29 before the cross to 28
    // after it along a line, 58 pixels, and from 6 before to 5 after across it, 12 pixels. So x =
    // 291 still counts as the centre and x = 290 is just the line.
    cross->config()->SetCrossThickness(2);
    cross->show();
    cross->updateCrossHelper();
    ASSERT_EQ(cross->crossPoint(), QPoint(320, 240));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same overlay serves all cases. Without going back to an empty spot, a position that
        // failed to update the hover could pass on the state left by the case before.
        cross->setCursorPosition(QPoint(5, 5)); // start from no hover
        cross->setCursorPosition(c.at);
        EXPECT_EQ(cross->hoverState(), c.hover);
        // The comparison with 0 relies on HoverNone being 0; the menu test does the same.
        EXPECT_EQ(cross->isCrossHover(), c.hover != 0);
    }
    // The cursors of the lines, and the hand on the centre even when locked.
    struct CursorCase {
        bool locked;
        QPoint at;
        Qt::CursorShape shape;
    };
    // A line that can be dragged shows the split cursor of its direction of travel: the vertical
    // line moves sideways, hence SplitHCursor. Locking takes that away from the lines, but not the
    // hand from the centre, where the menu is still of use.
    const CursorCase cursors[] = {
        { false, { 320, 400 }, Qt::SplitHCursor },
        { false, { 30, 240 }, Qt::SplitVCursor },
        { false, { 320, 240 }, Qt::PointingHandCursor },
        { true, { 320, 400 }, Qt::ArrowCursor },
        { true, { 320, 240 }, Qt::PointingHandCursor },
    };
    for (const CursorCase& c : cursors) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y() << " locked " << c.locked);
        cross->config()->SetCrossLocked(c.locked);
        cross->setCursorPosition(QPoint(5, 5));
        cross->setCursorPosition(c.at);
        EXPECT_EQ(cross->cursor().shape(), c.shape);
        // The parent widget has to show the same shape, so the overlay must set the cursor on both
        // and also bring both back to the arrow.
        EXPECT_EQ(m_parent->cursor().shape(), c.shape);
    }
}

// Where no compositor blends the overlay its window is cut to its drawn
// region: every pixel it paints must lie in it; the image away from the
// lines must not. The tip box belongs to it only while it shows.
TEST_F(CrossLine, CutHoldsWhatItDraws)
{
    struct Case {
        const char* what;
        QPoint cross;
        int thickness;
        bool locked;
        bool hoverCentre;
    };
    const Case cases[] = {
        { "centre, thin", { 320, 240 }, 2, false, false },
        { "centre hovered, with its tip", { 320, 240 }, 2, false, true },
        { "hovered but locked, no tip", { 320, 240 }, 2, true, true },
        { "thick", { 200, 300 }, 9, false, false },
        { "in the corner, hovered", { 3, 2 }, 2, false, true },
        { "at the far corner, hovered", { 639, 479 }, 4, false, true },
    };
    // One overlay goes through all the cases, so each case sets position, thickness and lock anew.
    // Leaving one out would let the value of the previous case leak in.
    auto cross = overlay(640, 480);
    cross->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the central flag set the update would ignore the stored position, and the corner
        // cases could not be placed.
        cross->config()->SetCrossCentral(false);
        cross->config()->SetCrossX(c.cross.x());
        cross->config()->SetCrossY(c.cross.y());
        cross->config()->SetCrossThickness(c.thickness);
        cross->config()->SetCrossLocked(c.locked);
        cross->updateCrossHelper();
        ASSERT_EQ(cross->crossPoint(), c.cross);
        // A spot clear of the lines in every case, used to drop the hover before the centre is
        // perhaps hovered again.
        cross->setCursorPosition(QPoint(600, 20));
        if (c.hoverCentre)
            cross->setCursorPosition(c.cross);
        // The hover state reports the centre even when locked; what the lock suppresses is the
        // tip, checked separately below.
        ASSERT_EQ(cross->hoverState() == VeskCrossHelperWidget::HoverCentre, c.hoverCentre);
        // The region is taken in the same hover state as the picture that follows. Moving the
        // cursor between the two would compare a region with a tip against an image without one,
        // or the reverse.
        const QRegion cut = cross->drawnRegion();
        const QImage image = cross->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Every pixel with any alpha counts, including the faint edges left by smoothing. The
        // check is an ASSERT, so the first stray pixel ends the test instead of reporting up to
        // 307200 of them.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    ASSERT_TRUE(cut.contains(QPoint(x, y))) << "painted " << x << "," << y;
        const QRect tip = VeskCrossHelperWidget::tipRect(c.cross, 640, 480);
        const bool tipShown = c.hoverCentre && !c.locked;
        cross->setCursorPosition(QPoint(600, 20));
        if (c.hoverCentre)
            cross->setCursorPosition(c.cross);
        // The samples stay two pixels inside the box, so they test whether the box belongs to the
        // region and not how its border is rounded off.
        const QRect inside = tip.adjusted(2, 2, -2, -2);
        for (const QPoint& p : { inside.topLeft(), inside.center(), inside.bottomRight() })
            EXPECT_EQ(cut.contains(p), tipShown) << "tip " << p.x() << "," << p.y();
        // Diagonal offsets of 60 stay clear of both lines and of the bands, which reach 29 pixels
        // at thickness 2. Points off the overlay or in the tip box are skipped: for the cross at
        // (639, 479) just (579, 419) is left.
        for (const QPoint& off : { QPoint(60, 60), QPoint(-60, 60), QPoint(60, -60), QPoint(-60, -60) }) {
            const QPoint p = c.cross + off;
            if (cross->rect().contains(p) && !tip.contains(p))
                EXPECT_FALSE(cut.contains(p)) << "away " << p.x() << "," << p.y();
        }
    }
}

TEST_F(CrossLine, DragMovesTheGrabbedLine)
{
    // The press and the target are overlay pixels in every case, while the expected position is in
    // the coordinate system that the case selects.
    struct Case {
        const char* what;
        bool imageCoor;
        QRect shown;
        QPoint press;
        QPoint to;
        QPoint expected; // stored position afterwards
    };
    const QRect whole(QPoint(0, 0), QPoint(1279, 959));
    const QRect zoomed(QPoint(200, 100), QPoint(519, 339)); // 320 x 240 shown
    // A line moves along one axis: dragging the vertical one to (100, 10) leaves y at 240. The
    // third case presses 4 right of and 3 below the centre, and that distance is kept, so (104,
    // 103) gives (100, 100). In the zoomed case the target is held at the last overlay column,
    // which is image column 519, the edge of the shown part and not of the whole image; y stays at
    // 100 + 240 / 2 = 220.
    const Case cases[] = {
        { "vertical line, window", false, whole, { 320, 400 }, { 100, 10 }, { 100, 240 } },
        { "horizontal line, window", false, whole, { 30, 240 }, { 500, 50 }, { 320, 50 } },
        { "centre, window, held off its middle", false, whole, { 324, 243 }, { 104, 103 }, { 100, 100 } },
        { "past the edge, window", false, whole, { 320, 240 }, { 900, -50 }, { 639, 0 } },
        { "vertical line, image", true, whole, { 320, 400 }, { 100, 10 }, { 200, 480 } },
        { "to the right edge while zoomed", true, zoomed, { 320, 400 }, { 2000, 10 }, { 519, 220 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto cross = overlay(640, 480, c.imageCoor);
        cross->setImageWidthHeight(1280, 960);
        cross->setCurImageRect(c.shown);
        cross->show();
        if (c.imageCoor) {
            // Hold the cross where the press lands: at (320, 240) on the overlay.
            cross->config()->SetCrossCentral(false);
            // The conversion depends on the shown rectangle, so the stored position has to be
            // worked out per case: zoomed, overlay (320, 240) is image pixel (360, 220).
            const QPoint image = VeskCrossHelperWidget::window2ImageCoor(QPoint(320, 240), 640, 480, c.shown);
            cross->config()->SetCrossX(image.x());
            cross->config()->SetCrossY(image.y());
        }
        cross->updateCrossHelper();
        // Going to image pixels and back need not return the same overlay point. Zoomed by two,
        // image pixel 360 covers overlay columns 320 and 321 and is drawn at 321, and the row
        // likewise at 241, which uses up the full tolerance of 2.
        ASSERT_LE((cross->crossPoint() - QPoint(320, 240)).manhattanLength(), 2);
        ASSERT_TRUE(cross->setCrossPressPos(c.press));
        EXPECT_TRUE(cross->isDragging());
        cross->setCrossMovePos(c.to);
        cross->releaseCrossPress();
        EXPECT_FALSE(cross->isDragging());
        EXPECT_EQ(QPoint(cross->GetCrossX(), cross->GetCrossY()), c.expected);
        // A drag has to clear the central flag, as the next update would otherwise put the cross
        // back in the middle and lose the dragged position.
        EXPECT_FALSE(cross->config()->GetCrossCentral());
    }
}

TEST_F(CrossLine, LockedOrAwayFromTheLinesNoDrag)
{
    auto cross = overlay(640, 480);
    cross->show();
    cross->updateCrossHelper();
    EXPECT_FALSE(cross->setCrossPressPos(QPoint(30, 30))) << "away from the lines";
    // The lock is set after the overlay is shown and without another update, so the press itself
    // has to consult the configuration.
    cross->config()->SetCrossLocked(true);
    EXPECT_FALSE(cross->setCrossPressPos(QPoint(320, 240))) << "locked";
    EXPECT_FALSE(cross->isDragging());
    // A move without an accepted press must have no effect; the cross is still at the centre
    // afterwards.
    cross->setCrossMovePos(QPoint(10, 10));
    EXPECT_EQ(QPoint(cross->GetCrossX(), cross->GetCrossY()), QPoint(320, 240));
}

TEST_F(CrossLine, MenuHidesLocksAndCentres)
{
    auto cross = overlay(640, 480);
    cross->show();
    cross->updateCrossHelper();
    // Hovering the centre first gives the lock action below a hover state to reset.
    cross->setCursorPosition(QPoint(320, 240));
    ASSERT_EQ(cross->hoverState(), VeskCrossHelperWidget::HoverCentre);

    // What is checked for hiding is the signal, sent once per trigger.
    QSignalSpy hidden(cross.get(), &VeskCrossHelperWidget::SigHideCross);
    cross->menuAction(VeskCrossHelperWidget::ActHide)->trigger();
    EXPECT_EQ(hidden.count(), 1);

    cross->menuAction(VeskCrossHelperWidget::ActLock)->trigger();
    EXPECT_TRUE(cross->config()->GetCrossIsLocked());
    EXPECT_EQ(cross->hoverState(), 0) << "the lock resets the hover";
    cross->menuAction(VeskCrossHelperWidget::ActLock)->trigger();
    EXPECT_FALSE(cross->config()->GetCrossIsLocked());

    // The cross is moved to (10, 20) first. Had it stayed in the middle, the centring action would
    // pass without doing anything.
    cross->config()->SetCrossCentral(false);
    cross->config()->SetCrossX(10);
    cross->config()->SetCrossY(20);
    cross->updateCrossHelper();
    cross->menuAction(VeskCrossHelperWidget::ActCentre)->trigger();
    EXPECT_TRUE(cross->config()->GetCrossCentral());
    EXPECT_EQ(cross->crossPoint(), QPoint(320, 240));
}

TEST_F(CrossLine, MenuTextsFollowTheLock)
{
    auto cross = overlay(640, 480);
    for (bool locked : { false, true }) {
        cross->config()->SetCrossLocked(locked);
        // The menu runs modally: it is read and closed from inside its loop.
        QString lockText;
        // The timer must be started before the menu opens, because the call that opens it returns
        // only once the menu is closed. The zero timeout fires inside the menu's own event loop.
        // Without the close in it the test would hang. Capturing by reference is fine, as the
        // lambda runs while this scope is still waiting.
        QTimer::singleShot(0, [&] {
            lockText = cross->menuAction(VeskCrossHelperWidget::ActLock)->text();
            cross->contextMenu()->close();
        });
        cross->setCrossContextMenu(QPoint(50, 50));
        EXPECT_EQ(lockText, locked ? QStringLiteral("UnLock Cross Line") : QStringLiteral("Lock Cross Line"));
        EXPECT_EQ(
            cross->menuAction(VeskCrossHelperWidget::ActHide)->text(), QStringLiteral("Hide Cross Line"));
        EXPECT_EQ(cross->menuAction(VeskCrossHelperWidget::ActCentre)->text(), QStringLiteral("Central"));
    }
}

TEST_F(CrossLine, ImageRectangleFollowsZoomAndPan)
{
    auto cross = overlay(640, 480, true);
    cross->config()->SetCrossCentral(false);
    cross->config()->SetCrossX(700);
    cross->config()->SetCrossY(500);
    cross->setImageWidthHeight(1280, 960);
    cross->setCurImageRect(QRect(QPoint(0, 0), QPoint(1279, 959)));
    cross->show();
    cross->updateCrossHelper();
    // The whole image is shown at half size, so image pixel (700, 500) is drawn at (350, 250).
    EXPECT_EQ(cross->crossPoint(), QPoint(350, 250));
    // Zoomed in on the image pixel: it stays under the cross.
    cross->setCurImageRect(QRect(QPoint(540, 380), QPoint(859, 619)));
    // Now 320 x 240 image pixels fill the overlay, two overlay pixels each. The column is 700 -
    // 540 = 160, which covers 320 and 321, with its centre at 321; the row is 500 - 380 = 120,
    // giving 241. No explicit update is made: setting the rectangle has to recompute the point by
    // itself.
    EXPECT_EQ(cross->crossPoint(), QPoint(321, 241));
    EXPECT_EQ(QLocalCfg::Instance()->GetCrossZoomPoint(), QPoint(321, 241));
    // Panned past it: nothing is drawn and no zoom point is published.
    cross->setCurImageRect(QRect(QPoint(0, 0), QPoint(319, 239)));
    EXPECT_EQ(cross->crossPoint(), QPoint(-1, -1));
    EXPECT_EQ(QLocalCfg::Instance()->GetCrossZoomPoint(), QPoint(-1, -1));
    // Hidden, the zoom point still follows the pixel.
    cross->hide();
    // The rectangle before this one had left the zoom point at (-1, -1), so finding (321, 241)
    // again proves that it was computed while hidden.
    cross->setCurImageRect(QRect(QPoint(540, 380), QPoint(859, 619)));
    EXPECT_EQ(QLocalCfg::Instance()->GetCrossZoomPoint(), QPoint(321, 241));
}

TEST_F(CrossLine, RotationKeptAsWholeDegrees)
{
    struct Case {
        float in;
        int out;
    };
    // The fraction is dropped and the rest taken modulo 360 with its sign kept: 450.5 becomes 450
    // and then 90, while -450 becomes -90 and not 270. NaN and infinity must be caught before the
    // conversion to int, which C++ leaves undefined for them, and count as 0.
    const Case cases[] = { { 90.f, 90 }, { 450.5f, 90 }, { -90.f, -90 }, { -450.f, -90 }, { 359.9f, 359 },
        { std::numeric_limits<float>::quiet_NaN(), 0 }, { std::numeric_limits<float>::infinity(), 0 } };
    auto cross = overlay(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        cross->setRotateDegree(c.in);
        EXPECT_EQ(cross->rotateDegree(), c.out);
    }
}

TEST_F(CrossLine, PressOverAnotherCellSelectsItFirst)
{
    // The current column starts at 0, so cell 1 is "another cell" for the first press that lands
    // on it.
    CellsStandIn cells;
    QWidget viewOfCell1;
    cells.views[1] = &viewOfCell1;
    COMMONINTERFACE::allRenderWidgets().insert(77, &viewOfCell1);
    COMMONINTERFACE::setMultiView(&cells);
    COMMONINTERFACE::setMultiRenderWidget(m_parent.get());
    // The probe knows the single id 77 and reports type 4 for it. For other ids it returns false
    // and sets the type to 0.
    COMMONINTERFACE::setTaskProbe([](long id, int* type) {
        *type = id == 77 ? 4 : 0;
        return id == 77;
    });
    SelectionListener listener;
    VeskListenTools::instance()->addListener(&listener, 2);
    // Kept to show that the failed presses leave the camera alone, and to put it back at the end.
    const long before = COMMONINTERFACE::currentCameraID();

    // The overlay spans cells 0 to 2; its cross at (150, 60) lies in cell 1.
    auto cross = overlay(300, 120);
    cross->config()->SetCrossCentral(true);
    cross->show();
    cross->updateCrossHelper();
    ASSERT_EQ(cross->crossPoint(), QPoint(150, 60));

    // A press over cell 2, which has no view: neither selection nor drag.
    // It lies on the horizontal line, which a press elsewhere would drag.
    QTest::mousePress(cross.get(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 60));
    EXPECT_FALSE(cross->isDragging());
    EXPECT_EQ(cells.selections, 0);
    EXPECT_TRUE(listener.itemTypes.empty());
    EXPECT_EQ(COMMONINTERFACE::currentCameraID(), before);
    QTest::mouseRelease(cross.get(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 60));

    // Beside every cell: nothing either.
    QTest::mousePress(cross.get(), Qt::LeftButton, Qt::NoModifier, QPoint(310, 60));
    EXPECT_EQ(cells.selections, 0);
    EXPECT_FALSE(cross->isDragging());
    QTest::mouseRelease(cross.get(), Qt::LeftButton, Qt::NoModifier, QPoint(310, 60));

    // A press on the cross over cell 1: the cell and its camera first, then
    // the drag.
    QTest::mousePress(cross.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 60));
    EXPECT_EQ(cells.current, 1);
    EXPECT_EQ(COMMONINTERFACE::currentCameraID(), 77);
    ASSERT_EQ(listener.itemTypes.size(), 1u);
    // Compared with the type lookup for the same id, so the listener must have been told the type
    // of the newly selected camera and not of the one before.
    EXPECT_EQ(listener.itemTypes.front(), COMMONINTERFACE::deviceTreeItemType(77));
    EXPECT_TRUE(cross->isDragging());
    QTest::mouseRelease(cross.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 60));

    // Over the current cell nothing is selected again.
    QTest::mousePress(cross.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 60));
    // Still 1 from the previous press, so this one added no selection.
    EXPECT_EQ(cells.selections, 1);
    QTest::mouseRelease(cross.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 60));

    // The listener and the view are locals of this test, and TearDown knows nothing of them. They
    // have to be taken out of the shared lists before they go out of scope.
    VeskListenTools::instance()->removeListener(&listener);
    COMMONINTERFACE::allRenderWidgets().remove(77);
    COMMONINTERFACE::setCurrentCameraID(before);
}

TEST_F(CrossLine, PaintsLinesCircleAndTipBox)
{
    auto cross = overlay(300, 200);
    cross->config()->SetCrossColor(QStringLiteral("#00ff00"));
    cross->config()->SetCrossThickness(3);
    cross->show();
    cross->updateCrossHelper();
    ASSERT_EQ(cross->crossPoint(), QPoint(150, 100));
    const QColor foreground
        = Custom::getDataBaseColor(QStringLiteral("CommonColor_Cross_Foreground")).color();

    QImage image = cross->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Inner segments opaque in the line colour, outer lines at half alpha.
    EXPECT_EQ(QColor(image.pixel(150, 115)).name(), QStringLiteral("#00ff00"));
    EXPECT_EQ(qAlpha(image.pixel(150, 115)), 255);
    // The one-pixel outer line falls half on each of two columns.
    EXPECT_NEAR(qAlpha(image.pixel(149, 10)) + qAlpha(image.pixel(150, 10)), 127, 20);
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 0) << "away from the cross all is clear";
    EXPECT_EQ(qAlpha(image.pixel(150, 100)), 0) << "the circle is open";

    struct Case {
        const char* what;
        bool locked;
        bool tip;
    };
    for (const Case& c : { Case { "hovered centre", false, true }, Case { "locked", true, false } }) {
        SCOPED_TRACE(c.what);
        cross->config()->SetCrossLocked(c.locked);
        cross->setCursorPosition(QPoint(5, 5));
        cross->setCursorPosition(QPoint(150, 100));
        image = cross->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRect tip = VeskCrossHelperWidget::tipRect(QPoint(150, 100), 300, 200);
        // The box starts 28 right of and 20 below the cross: 150 + 28 = 178 and 100 + 20 = 120.
        EXPECT_EQ(tip, QRect(178, 120, 115, 31));
        EXPECT_EQ(qAlpha(image.pixel(tip.left() + 4, tip.top() + 4)), c.tip ? 255 : 0);
        // The pixel tested as plain line colour before, 15 below the centre, must now take the
        // skin's foreground colour while the centre is hovered and unlocked.
        const QColor inner(image.pixel(150, 115));
        EXPECT_EQ(inner.name(), c.tip ? foreground.name() : QStringLiteral("#00ff00"))
            << "highlighted only while unlocked";
    }
}

TEST(CrossTip, PlacedBesideTheCross)
{
    struct Case {
        QPoint cross;
        QRect tip;
    };
    // On a 300 x 200 overlay, a cross at x = 280 would put the box at 308, past the edge, so it
    // goes to the left and ends at 280 - 28 = 252. At y = 190 it would reach past the bottom, so
    // it sits above, ending at 190 - 28 = 162. Each axis flips on its own, and the size stays 115
    // x 31.
    const Case cases[] = {
        { { 150, 100 }, QRect(178, 120, 115, 31) },
        { { 280, 100 }, QRect(252 - 115, 120, 115, 31) }, // on the left near the right edge
        { { 150, 190 }, QRect(178, 162 - 31, 115, 31) }, // above near the bottom
        { { 20, 10 }, QRect(48, 30, 115, 31) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cross.x() << "," << c.cross.y());
        EXPECT_EQ(VeskCrossHelperWidget::tipRect(c.cross, 300, 200), c.tip);
    }
}

} // namespace

// The central window's command entry, reached by name.
class CentralCommands : public QWidget {
    Q_OBJECT
public:
    std::vector<int> commands;
    // Q_INVOKABLE puts the method into the meta-object, where it can be found by its name at run
    // time. The compiler does not check such a call, so renaming the method or changing its
    // parameter would show up as a missing command and not as a build error.
    Q_INVOKABLE void OnActionShortCut(int index) { commands.push_back(index); }
};

TEST_F(CrossLine, EscapeLeavesFullScreenOnlyInFullScreen)
{
    CentralCommands central;
    COMMONINTERFACE::setCentralWindow(&central);
    auto cross = overlay(200, 100);
    cross->show();
    // Every mode from 0 to 5 is tried on the same overlay, so an Escape in one mode must leave it
    // usable for the next. The record is cleared each time, which makes the check demand exactly
    // one command 67 per key click in modes 1, 4 and 5, and none in the others.
    for (int mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        central.commands.clear();
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderFullScreenMode(mode));
        QTest::keyClick(cross.get(), Qt::Key_Escape);
        const bool full = mode == 1 || mode == 4 || mode == 5;
        EXPECT_EQ(central.commands, full ? std::vector<int> { 67 } : std::vector<int> {});
        EXPECT_TRUE(cross->isVisible()) << "Escape never closes the overlay";
    }
}

#include "CrossLineTest.moc"
