// The floating tip of the top view: the image pixel under the pointer and
// the value of the data buffer there.

#include "DisplayImageWithPosWidget.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The type decides how the bytes are read: as 16-bit values for the first two, as 32-bit values
// for kC32.
constexpr unsigned int kMono16 = 0x01100007;
constexpr unsigned int kCoord3DC16 = 0x011000B8;
constexpr unsigned int kC32 = 0x81203006;

// A 400 x 200 view over a 4 x 2 frame: each image pixel is 100 x 100 view
// pixels.
class PosTip : public ::testing::Test {
public:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 200);
        m_view = new DisplayImageWithPosWidget(m_window.get());
        QImage frame(4, 2, QImage::Format_RGB32);
        frame.fill(QColor(64, 64, 64));
        m_view->SetImage(frame);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // Set after the window is exposed, so the view has its final 400 x 200 size when positions
        // are mapped.
        m_view->setGeometry(0, 0, 400, 200);
    }
    // The view is a child of the window and is deleted with it, so m_view is never deleted on its
    // own.
    void TearDown() override { m_window.reset(); }

    // Delivers the event straight to the view without moving the real cursor. Tests that depend on
    // the cursor also call QCursor::setPos.
    void move(const QPoint& p)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(p), QPointF(m_view->mapToGlobal(p)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_view, &event);
    }
    // UpdateData takes its length in bytes, not in values.
    template <typename T> void feed(const std::vector<T>& values, unsigned int type)
    {
        m_view->UpdateData(
            reinterpret_cast<const char*>(values.data()), static_cast<int>(values.size() * sizeof(T)), type);
    }
    QLabel* tip() { return m_view->PosLabel(); }
    // A hidden tip reads as an empty string, so one comparison covers both visibility and text.
    QString shown() { return tip()->isVisible() ? tip()->text() : QString(); }
    // Column and row count from 1 here, while GetRangeValue counts from 0.
    static QString text(int col, int row, const QString& value)
    {
        return QStringLiteral(" x:      %1\n y:      %2\n value:%3").arg(col).arg(row).arg(value);
    }

    std::unique_ptr<QWidget> m_window;
    DisplayImageWithPosWidget* m_view = nullptr;
};

struct ValueCase {
    const char* name;
    std::vector<std::int16_t> values16; // used when type is 16-bit
    std::vector<std::int32_t> values32;
    unsigned int type;
    _DEPTH_UNIT_TIP_ unit;
    QPoint at;
    QString expected; // empty: no tip
};

class TipValue : public PosTip, public ::testing::WithParamInterface<ValueCase> { };

TEST_P(TipValue, ShowsPixelAndValue)
{
    const ValueCase& c = GetParam();
    m_view->SetDepthTipLabelUnit(c.unit);
    // The filled vector decides what is fed, whatever the type says. That lets a case pass 16-bit
    // data under a 32-bit type.
    if (!c.values16.empty()) {
        feed(c.values16, c.type);
    } else {
        feed(c.values32, c.type);
    }
    move(c.at);
    EXPECT_EQ(shown(), c.expected) << c.name;
}

// The first entries of the two vectors share their low 16 bits: in 16 bits they are the invalid
// marker, in 32 bits the plain value 32768. The 32-bit marker is INT32_MIN, so -32768 in k32 is an
// ordinary value.
const std::vector<std::int16_t> k16 { static_cast<std::int16_t>(0x8000), 2, 3, 4, 5, 6, 7, -8 };
const std::vector<std::int32_t> k32 { 0x8000, 2, 3, INT32_MIN, -32768, 6, 7, 8 };

// The view position picks the value: (10, 150) is column 0, row 1, so index 1 * 4 + 0 = 4, which
// is -32768 in k32. The too-short case offers 8 * 2 = 16 bytes where 4 x 2 values of 32 bits need
// 32.
INSTANTIATE_TEST_SUITE_P(Cases, TipValue,
    ::testing::Values(ValueCase { "16-bit-invalid-marker", k16, {}, kMono16, DEPTH_UNIT_UM, QPoint(0, 0),
                          PosTip::text(1, 1, "Invalid") },
        ValueCase {
            "32-bit-same-bits", {}, k32, kC32, DEPTH_UNIT_UM, QPoint(0, 0), PosTip::text(1, 1, "32768(um)") },
        ValueCase { "32-bit-invalid-marker", {}, k32, kC32, DEPTH_UNIT_UM, QPoint(399, 10),
            PosTip::text(4, 1, "Invalid") },
        ValueCase { "32-bit-minus-32768", {}, k32, kC32, DEPTH_UNIT_MM, QPoint(10, 150),
            PosTip::text(1, 2, "-32768(mm)") },
        ValueCase { "coord3d-c16-no-unit", k16, {}, kCoord3DC16, DEPTH_UNIT_NONE, QPoint(399, 199),
            PosTip::text(4, 2, "-8") },
        // W x H x 2 bytes read as 32-bit values are too few.
        ValueCase { "too-short-for-32-bit", k16, {}, kC32, DEPTH_UNIT_UM, QPoint(10, 10), QString() },
        // A grey or colour frame handed in whole is no depth: four bytes
        // per pixel of it still show nothing.
        ValueCase { "image-format", {}, k32, 0x01080001, DEPTH_UNIT_UM, QPoint(10, 10), QString() },
        ValueCase { "beyond-the-view", k16, {}, kMono16, DEPTH_UNIT_UM, QPoint(410, 10), QString() },
        ValueCase { "before-the-view", k16, {}, kMono16, DEPTH_UNIT_UM, QPoint(-3, 10), QString() }),
    [](const ::testing::TestParamInfo<ValueCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            // Googletest allows only letters, digits and underscores in the names of parameterised
            // tests.
            if (ch == '-') {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(PosTip, NoDataNoTip)
{
    move(QPoint(10, 10));
    EXPECT_FALSE(tip()->isVisible());
    int value = 0;
    EXPECT_FALSE(m_view->GetRangeValue(0, 0, &value));
    EXPECT_FALSE(m_view->GetRangeValue(0, 0, nullptr));
}

TEST_F(PosTip, NullPointerKeepsTheData)
{
    feed(k32, kC32);
    // The null call must change neither the data nor the type: the second value still reads as 2
    // in 32 bits.
    m_view->UpdateData(nullptr, 64, kMono16);
    int value = 0;
    ASSERT_TRUE(m_view->GetRangeValue(1, 0, &value));
    EXPECT_EQ(value, 2);
    // A later shorter buffer is what counts, in the larger allocation.
    feed(std::vector<std::int16_t> { 9, 9, 9 }, kMono16);
    // Three 16-bit values are 6 bytes and the frame needs 16, so even pixel (0, 0), which lies
    // within them, is refused.
    EXPECT_FALSE(m_view->GetRangeValue(0, 0, &value));
    EXPECT_FALSE(m_view->GetRangeValue(4, 0, &value));
}

// Grey and colour frames between depth frames show no value and leave the
// next depth frame's values to be read in full, larger or smaller.
TEST_F(PosTip, ImageFramesBetweenDepthFrames)
{
    const std::vector<std::int32_t> first { 1, 2, 3, 4, 5, 6, 7, 8 };
    const std::vector<std::int32_t> second { 11, 12, 13, 14, 15, 16, 17, 18 };
    // 32768 bytes, far more than the 32 of a depth frame, so the stored data has to grow and then
    // serve smaller frames again.
    const std::vector<std::uint8_t> grey(32 * 1024, 77);
    const std::vector<std::int16_t> shorter { -1, -2, -3, -4, -5, -6, -7, -8 };
    int value = 0;
    feed(first, kC32);
    // Column 3, row 1 is index 1 * 4 + 3 = 7, the last value.
    ASSERT_TRUE(m_view->GetRangeValue(3, 1, &value));
    EXPECT_EQ(value, 8);
    for (unsigned int imageType : { 0x01080001u, 0x02180014u }) {
        feed(grey, imageType);
        EXPECT_FALSE(m_view->GetRangeValue(3, 1, &value)) << imageType;
        move(QPoint(350, 150));
        EXPECT_EQ(shown(), QString()) << imageType;
    }
    feed(second, kC32);
    ASSERT_TRUE(m_view->GetRangeValue(3, 1, &value));
    EXPECT_EQ(value, 18);
    feed(grey, 0x01080001u);
    feed(shorter, kMono16);
    // Index 1 * 4 + 2 = 6. Only the new 16 bytes count, whatever the larger grey frame left
    // behind.
    ASSERT_TRUE(m_view->GetRangeValue(2, 1, &value));
    EXPECT_EQ(value, -7);
    move(QPoint(50, 50));
    // No unit was set in this test, so the micrometre suffix is the default.
    EXPECT_EQ(shown(), text(1, 1, "-1(um)"));
}

TEST_F(PosTip, LabelFlipsNearTheRightAndBottomEdges)
{
    feed(k32, kC32);
    struct Case {
        QPoint at;
        int dx;
        int dy;
    };
    // The 128 x 68 label normally opens 5 below the pointer. From x = 272 it would reach the right
    // edge (272 + 128 = 400) and moves left by its width. From y = 127 it would reach the bottom
    // (127 + 5 + 68 = 200) and moves up by 68 + 5 = 73.
    for (const Case& c : { Case { QPoint(100, 20), 0, 5 }, Case { QPoint(271, 20), 0, 5 },
             Case { QPoint(272, 20), -128, 5 }, Case { QPoint(100, 127), 0 - 0, -73 },
             Case { QPoint(100, 126), 0, 5 }, Case { QPoint(390, 190), -128, -73 } }) {
        move(c.at);
        ASSERT_TRUE(tip()->isVisible()) << c.at.x() << "," << c.at.y();
        const QPoint g = m_view->mapToGlobal(c.at);
        EXPECT_EQ(tip()->pos(), QPoint(g.x() + c.dx, g.y() + c.dy)) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(tip()->size(), QSize(128, 68));
    }
}

TEST_F(PosTip, LongValueWidensTheLabelInsteadOfCuttingIt)
{
    // One above INT32_MIN, so it is a real value with about the longest text a 32-bit number can
    // have, not the invalid marker.
    feed(std::vector<std::int32_t>(8, -2147483647), kC32);
    move(QPoint(10, 10));
    ASSERT_TRUE(tip()->isVisible());
    EXPECT_GE(tip()->width(), tip()->sizeHint().width());
    EXPECT_GE(tip()->width(), 128);
    // Near the right edge it opens left by its whole width.
    move(QPoint(350, 10));
    // The shift uses the label's actual width. A fixed 128 would leave a widened label covering
    // the pointer.
    EXPECT_EQ(tip()->x(), m_view->mapToGlobal(QPoint(350, 10)).x() - tip()->width());
}

TEST_F(PosTip, HiddenByLeaveHideAndTheSwitch)
{
    feed(k32, kC32);
    // The real cursor is placed there as well, because switching the tip back on below has to show
    // it without another mouse move.
    QCursor::setPos(m_view->mapToGlobal(QPoint(50, 50)));
    move(QPoint(50, 50));
    ASSERT_TRUE(tip()->isVisible());
    m_view->SetShowPosLabelSign(false);
    EXPECT_FALSE(tip()->isVisible());
    // While the switch is off, a mouse move must not bring the tip back.
    move(QPoint(60, 50));
    EXPECT_FALSE(tip()->isVisible());
    m_view->SetShowPosLabelSign(true);
    EXPECT_TRUE(tip()->isVisible());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_view, &leave);
    EXPECT_FALSE(tip()->isVisible());
    move(QPoint(60, 50));
    ASSERT_TRUE(tip()->isVisible());
    m_view->hide();
    EXPECT_FALSE(tip()->isVisible());
}

TEST_F(PosTip, UpdateDataInfoEvaluatesWhereThePointerStands)
{
    QCursor::setPos(m_view->mapToGlobal(QPoint(150, 50)));
    // Without data the call must show nothing, even with the cursor over the view.
    m_view->UpdateDataInfo();
    EXPECT_FALSE(tip()->isVisible());
    feed(k32, kC32);
    m_view->UpdateDataInfo();
    // The cursor at (150, 50) is over column 1, row 0, whose value is 2. The tip appears without
    // any mouse event.
    EXPECT_EQ(shown(), text(2, 1, "2(um)"));
}

} // namespace
