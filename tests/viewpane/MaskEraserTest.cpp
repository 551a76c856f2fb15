/*
 * Drives the eraser overlay with mouse events and checks two results side by side: the mask, read
 * pixel by pixel through IsTrailContainPixel, and the tinted overlay image from GetImageInfo. A
 * mouse position in the widget is scaled to image pixels, so a test picks a widget size and an
 * image size and works out which pixels a stamp must hit. To be able to paint, a test first calls
 * make(), then sets an image size, then enables the trail. Loading data or replacing the picture
 * changes the overlay, and the tests pin down when the mask follows.
 */
#include "DrawMaskEraserImageWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace {

using Pixel = std::pair<int, int>;

// The eraser laid over a parent as the image view lays it, w x h pixels.
class MaskEraser : public ::testing::Test {
protected:
    // Must run before a test touches m_eraser, which is null until then. The parent owns the
    // eraser, so m_eraser is a plain pointer that dies with m_parent. The child is created before
    // show(), so it becomes visible together with the parent.
    void make(int w, int h)
    {
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(w, h);
        m_eraser = new DrawMaskEraserImageWidget(m_parent.get());
        m_eraser->setGeometry(0, 0, w, h);
        m_parent->show();
        QTest::qWait(10);
    }

    // Collects the painted pixels as (x, y) pairs, so that a test can compare the exact shape.
    // Only the w x h area is scanned; a mark outside it goes unnoticed.
    std::set<Pixel> marked(int w, int h) const
    {
        std::set<Pixel> out;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (m_eraser->IsTrailContainPixel(x, y)) {
                    out.insert({ x, y });
                }
            }
        }
        return out;
    }

    std::unique_ptr<QWidget> m_parent;
    DrawMaskEraserImageWidget* m_eraser = nullptr;
};

TEST_F(MaskEraser, NewWidgetPaintsNothing)
{
    make(200, 100);
    EXPECT_TRUE(m_eraser->IsNull());
    EXPECT_EQ(m_eraser->GetDrawRadius(), 20);
    // This drag arrives before an image size is set, so the look-up after it has to cope with no
    // mask. The click further down repeats the attempt with a size but the trail still disabled.
    QTest::mousePress(m_eraser, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseMove(m_eraser, QPoint(40, 30));
    QTest::mouseRelease(m_eraser, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_FALSE(m_eraser->IsTrailContainPixel(0, 0));
    m_eraser->SetImageSize(100, 50);
    QTest::mouseClick(m_eraser, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(marked(100, 50).empty()) << "painting is off";
}

TEST_F(MaskEraser, ClickStampsTheSquareBrushInImagePixels)
{
    make(200, 100);
    m_eraser->SetImageSize(100, 50);
    m_eraser->SetEnableDrawTrail(true);
    QTest::mouseClick(m_eraser, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    struct Probe {
        int x;
        int y;
        bool painted;
    };
    // The widget is twice the image's size, so the click at (20, 20) lands on pixel (10, 10), and
    // the brush reaches 10 pixels to each side: 0..20 both ways. In a row-by-row buffer 100 wide,
    // (100, 0) would share its index with the painted (0, 1), so x needs its own bounds check.
    const Probe probes[] = {
        { 0, 0, true },
        { 20, 20, true },
        { 10, 10, true },
        { 20, 0, true },
        { 21, 10, false },
        { 10, 21, false },
        { 99, 49, false },
        { 100, 0, false },
        { 0, 50, false },
        { -1, 0, false },
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(m_eraser->IsTrailContainPixel(p.x, p.y), p.painted) << p.x << ", " << p.y;
    }
    EXPECT_EQ(marked(100, 50).size(), 21u * 21u);
    const QImage overlay = m_eraser->GetImageInfo();
    ASSERT_EQ(overlay.size(), QSize(100, 50));
    EXPECT_EQ(overlay.pixelColor(10, 10), QColor(255, 0, 0, 100));
    EXPECT_EQ(overlay.pixelColor(30, 30), QColor(0, 0, 0, 0));

    // The same size again keeps what was painted.
    m_eraser->SetImageSize(100, 50);
    EXPECT_TRUE(m_eraser->IsTrailContainPixel(10, 10));
    m_eraser->ResetData();
    EXPECT_TRUE(marked(100, 50).empty());
    EXPECT_EQ(m_eraser->GetImageInfo().pixelColor(10, 10), QColor(0, 0, 0, 0));
}

TEST_F(MaskEraser, StrokeIsStampedAtTheReleaseAlongItsPixels)
{
    // Widget and image of one size and a one-pixel brush: each stamp marks
    // the pixel under it.
    make(50, 50);
    m_eraser->SetImageSize(50, 50);
    m_eraser->SetDrawRadius(0);
    m_eraser->SetEnableDrawTrail(true);
    // QTest takes the point (0, 0) for the widget's centre.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), m_eraser->mapToGlobal(QPoint(0, 0)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_eraser, &press);
    EXPECT_EQ(marked(50, 50), (std::set<Pixel> { { 0, 0 } }));
    // While dragging, no button changes state, hence NoButton, but the left one is still listed as
    // held.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 3), m_eraser->mapToGlobal(QPoint(10, 3)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_eraser, &move);
    EXPECT_EQ(marked(50, 50), (std::set<Pixel> { { 0, 0 } })) << "the drag only shows the line";
    QTest::mouseRelease(m_eraser, Qt::LeftButton, Qt::NoModifier, QPoint(10, 3));
    // From (0, 0) to (10, 3) each column x gets row 3 * x / 10 with the fraction dropped: x = 9
    // gives 2.7, so row 2, and x = 3 gives 0.9, so row 0. Rounding to nearest would fail here.
    const std::set<Pixel> expected { { 0, 0 }, { 10, 3 }, { 9, 2 }, { 8, 2 }, { 7, 2 }, { 6, 1 }, { 5, 1 },
        { 4, 1 }, { 3, 0 }, { 2, 0 }, { 1, 0 } };
    EXPECT_EQ(marked(50, 50), expected);
}

TEST_F(MaskEraser, LoadedDataShowsInTheOverlayOnly)
{
    make(40, 40);
    m_eraser->SetImageSize(4, 4);
    unsigned char data[16] = {};
    // Data is laid out row by row: with width 4, index 5 is pixel (1, 1) and index 15 is (3, 3).
    // The values 7 and 1 must give the same tint, so nonzero is what counts.
    data[5] = 7;
    data[15] = 1;
    m_eraser->SetImageData(data, 10);
    EXPECT_EQ(m_eraser->GetImageInfo().pixelColor(1, 1), QColor(0, 0, 0, 0)) << "a wrong length is ignored";
    m_eraser->SetImageData(data, -16);
    EXPECT_EQ(m_eraser->GetImageInfo().pixelColor(1, 1), QColor(0, 0, 0, 0));
    m_eraser->SetImageData(data, 16);
    const QImage overlay = m_eraser->GetImageInfo();
    EXPECT_EQ(overlay.pixelColor(1, 1), QColor(255, 0, 0, 100));
    EXPECT_EQ(overlay.pixelColor(3, 3), QColor(255, 0, 0, 100));
    EXPECT_EQ(overlay.pixelColor(0, 0), QColor(0, 0, 0, 0));
    EXPECT_FALSE(m_eraser->IsTrailContainPixel(1, 1)) << "the mask holds only what the mouse painted";

    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(QColor(128, 128, 128));
    picture.setPixelColor(2, 0, QColor(129, 129, 129));
    m_eraser->SetImageData(picture);
    EXPECT_EQ(m_eraser->GetImageInfo().pixelColor(2, 0), QColor(255, 0, 0, 100)) << "grey 129";
    EXPECT_EQ(m_eraser->GetImageInfo().pixelColor(1, 0), QColor(0, 0, 0, 0)) << "grey 128";
    m_eraser->SetImageData(QImage(5, 4, QImage::Format_RGB32));
    EXPECT_EQ(m_eraser->GetImageInfo().pixelColor(2, 0), QColor(255, 0, 0, 100)) << "another size is ignored";
    m_eraser->SetImageData(nullptr, 16);
    EXPECT_TRUE(m_eraser->IsNull());
    // With the overlay gone, stamps still reach the mask.
    m_eraser->SetEnableDrawTrail(true);
    // 40 widget pixels cover 4 image pixels, so the click falls on (2, 2).
    QTest::mouseClick(m_eraser, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(m_eraser->IsTrailContainPixel(2, 2));
}

// A larger overlay handed in resizes the mask with it: stamps and look-ups
// stay inside the buffer (the sanitizer run watches).
TEST_F(MaskEraser, LargerReplacedImageGetsAMaskOfItsSize)
{
    make(200, 100);
    m_eraser->SetImageSize(10, 5);
    m_eraser->SetEnableDrawTrail(true);
    QTest::mouseClick(m_eraser, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(m_eraser->IsTrailContainPixel(0, 0));
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::black);
    m_eraser->ReplaceImage(picture);
    EXPECT_FALSE(m_eraser->IsTrailContainPixel(0, 0)) << "the new mask starts clear";
    // Scales to (398, 297), so the brush runs past the right and bottom edges and must be clipped
    // at 399 and 299. Its left edge is 398 - 10 = 388.
    QTest::mouseClick(m_eraser, Qt::LeftButton, Qt::NoModifier, QPoint(199, 99));
    EXPECT_TRUE(m_eraser->IsTrailContainPixel(399, 299));
    EXPECT_TRUE(m_eraser->IsTrailContainPixel(388, 288));
    // In a buffer of 400 x 300 this would be index 299 * 400 + 400 = 120000, one past the end.
    EXPECT_FALSE(m_eraser->IsTrailContainPixel(400, 299));
    const QImage overlay = m_eraser->GetImageInfo();
    ASSERT_EQ(overlay.size(), QSize(400, 300));
    EXPECT_EQ(overlay.pixelColor(399, 299), QColor(255, 0, 0, 100));
    EXPECT_EQ(overlay.pixelColor(0, 0), QColor(Qt::black)) << "the picture stays where nothing was painted";
    m_eraser->repaint();
}

TEST_F(MaskEraser, SizesThatCannotBeHeldAreRefused)
{
    make(200, 100);
    ASSERT_TRUE(m_eraser->SetImageSize(100, 50));
    m_eraser->SetEnableDrawTrail(true);
    QTest::mouseClick(m_eraser, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    struct Case {
        const char* name;
        unsigned int width;
        unsigned int height;
    };
    // 65536 * 65537 wraps to 65536 in 32 bits and would pass for a small image. 60000 * 60000
    // still fits unsigned 32 bits, but not at four bytes a pixel. 32768 * 16384 is 2^29 pixels, so
    // 2^31 bytes, one more than INT_MAX.
    const Case cases[] = {
        { "pixel count beyond 32 bits", 65536u, 65537u },
        { "width beyond int", 0x80000000u, 1u },
        { "overlay of 2 GiB or more", 60000u, 60000u },
        { "overlay just over the limit", 32768u, 16384u },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal must leave mask, bounds and overlay as they were. (100, 10) detects a changed
        // width: it has to stay outside the image.
        EXPECT_FALSE(m_eraser->SetImageSize(c.width, c.height));
        EXPECT_TRUE(m_eraser->IsTrailContainPixel(10, 10));
        EXPECT_FALSE(m_eraser->IsTrailContainPixel(100, 10));
        EXPECT_EQ(m_eraser->GetImageInfo().size(), QSize(100, 50));
    }
    // Lands on (90, 40), well clear of the first stamp's 0..20, so the mark can only come from
    // this click.
    QTest::mouseClick(m_eraser, Qt::LeftButton, Qt::NoModifier, QPoint(180, 80));
    EXPECT_TRUE(m_eraser->IsTrailContainPixel(90, 40)) << "still stamping into the kept mask";
}

} // namespace
