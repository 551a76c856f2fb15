#include "DisplayZoomShapeWidget.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr int kGroup = 0x1001;
constexpr int kRects = 8;

// Eight filled rectangles in a row, all of one colour.
QVector<RectShape> row(const QColor& colour)
{
    QVector<RectShape> rects;
    for (int i = 0; i < kRects; ++i) {
        RectShape r;
        r.dX = 0.02 + i * 0.12;
        r.dY = 0.4;
        r.dWidth = 0.1;
        r.dHeight = 0.2;
        r.bFill = true;
        r.fFillOpacity = 1.0f;
        r.colorFill = colour;
        r.color = colour;
        rects.append(r);
    }
    return rects;
}

int centreX(int i, int w)
{
    return static_cast<int>((0.07 + i * 0.12) * w);
}

// A second thread replaces the group's rectangles by a row of another
// colour and reads the held image, while the GUI thread burns the shapes
// into fresh images. Each painting shows one whole row: never some
// rectangles of one store state and some of the next.
TEST(ShapePaintThreads, EveryPaintSeesOneWholeStoreState)
{
    DisplayZoomShapeWidget view(nullptr);
    QImage blank(500, 100, QImage::Format_RGB32);
    blank.fill(Qt::black);
    view.SetPaintImageMode(blank);
    view.SetRects(row(Qt::red), false, kGroup, false);

    std::atomic<bool> done { false };
    std::atomic<int> reads { 0 };
    std::thread writer([&] {
        for (int i = 0; !done; ++i) {
            view.SetRects(row(i % 2 == 0 ? QColor(Qt::green) : QColor(Qt::red)), true, kGroup, false);
            view.AddPoint(PointShape(), false, kGroup);
            if (view.GetImage().width() == 500) {
                ++reads;
            }
            QVector<PointShape> points;
            view.GetPoints(points, kGroup);
            if (points.size() > 50) {
                view.ClearPoints(kGroup);
            }
        }
    });

    int mixed = 0;
    for (int round = 0; round < 200; ++round) {
        view.SetPaintImageMode(blank);
        view.DrawAll();
        const QImage image = view.GetImage();
        const QColor first = image.pixelColor(centreX(0, 500), 50);
        for (int i = 1; i < kRects; ++i) {
            if (image.pixelColor(centreX(i, 500), 50) != first) {
                ++mixed;
            }
        }
        QApplication::processEvents();
    }
    done = true;
    writer.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_GT(reads, 0);
}

// The same over the shown widget: the paint event paints from one snapshot
// while the writer changes the store.
TEST(ShapePaintThreads, WidgetPaintsWhileTheStoreChanges)
{
    QWidget parent;
    parent.resize(500, 100);
    auto* view = new DisplayZoomShapeWidget(&parent);
    view->setGeometry(0, 0, 500, 100);
    QImage frame(500, 100, QImage::Format_RGB32);
    frame.fill(Qt::black);
    view->SetImage(frame);
    parent.show();
    QTest::qWait(20);

    std::atomic<bool> done { false };
    std::thread writer([&] {
        for (int i = 0; !done; ++i) {
            view->SetRects(row(i % 2 == 0 ? QColor(Qt::green) : QColor(Qt::red)), true, kGroup, false);
            StringShape text;
            text.strText = QStringLiteral("a text long enough to be shortened at the right edge of the view");
            text.dX = 0.9;
            view->SetStrings({ text }, true, kGroup);
        }
    });
    int mixed = 0;
    for (int round = 0; round < 100; ++round) {
        const QImage image = view->grab().toImage();
        const QColor first = image.pixelColor(centreX(0, 500), 50);
        for (int i = 1; i < kRects; ++i) {
            if (image.pixelColor(centreX(i, 500), 50) != first) {
                ++mixed;
            }
        }
        QApplication::processEvents();
    }
    done = true;
    writer.join();
    EXPECT_EQ(mixed, 0);
}

} // namespace
