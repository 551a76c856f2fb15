#pragma once

#include "DrawZoomShapeWidget.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

// A drawing view of 400 x 200 pixels over an 800 x 400 frame, in a shown
// window, drawing into the thermal tool's shape group without a count
// limit. Events go straight to the view unless a test needs the window's
// own routing.
class DrawScene : public ::testing::Test {
public:
    static constexpr int kGroup = 0x1001;
    static constexpr int kDrawId = 7;
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 200;

    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(kWidth, kHeight);
        m_view = new DrawZoomShapeWidget(m_window.get());
        QImage frame(800, 400, QImage::Format_RGB32);
        frame.fill(QColor(64, 64, 64));
        m_view->SetImage(frame);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // The fit picks a step of the zoom list; the tests want round pixels.
        m_view->setGeometry(0, 0, kWidth, kHeight);
        m_view->SetCurrentEditType(kGroup);
        m_view->SetCurrentDrawID(kDrawId);
        m_view->SetMaxDragDrawNum(INT_MAX);
        m_view->SetDrawPolygonMaxPointNum(20);
        m_changed = std::make_unique<QSignalSpy>(m_view, &DrawZoomShapeWidget::SigShapeChanged);
        m_roiDone = std::make_unique<QSignalSpy>(m_view, &DrawZoomShapeWidget::SigDrawROIDone);
    }

    void TearDown() override
    {
        m_changed.reset();
        m_roiDone.reset();
        m_window.reset();
    }

    void send(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(p), QPointF(m_view->mapToGlobal(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_view, &event);
    }
    void move(const QPoint& p, Qt::MouseButtons held = Qt::NoButton)
    {
        send(QEvent::MouseMove, p, Qt::NoButton, held);
    }
    void press(const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, p, button, button);
    }
    void release(const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonRelease, p, button, Qt::NoButton);
    }
    // The pointer comes to p, then presses and releases there.
    void click(const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        move(p);
        press(p, button);
        release(p, button);
    }
    // Qt's sequence for a double click: press, release, double click,
    // release.
    void doubleClick(const QPoint& p)
    {
        click(p);
        send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        release(p);
    }
    void drag(const QPoint& from, const QPoint& to)
    {
        move(from);
        press(from);
        move((from + to) / 2, Qt::LeftButton);
        move(to, Qt::LeftButton);
        release(to);
    }

    std::vector<std::pair<int, int>> changes() const
    {
        std::vector<std::pair<int, int>> out;
        for (const QList<QVariant>& args : *m_changed) {
            out.emplace_back(args.at(0).toInt(), args.at(1).toInt());
        }
        return out;
    }

    int storedShapes()
    {
        QVector<PointShape> points;
        QVector<LineShape> lines;
        QVector<CircleShape> circles;
        QVector<RectShape> rects;
        QVector<PolygonShape> polygons;
        QVector<AnnulusShape> annuli;
        QVector<RectArrayShape> arrayRects;
        QVector<CircleArrayShape> arrayCircles;
        m_view->GetPoints(points, kGroup);
        m_view->GetLines(lines, kGroup);
        m_view->GetCircles(circles, kGroup);
        m_view->GetRects(rects, kGroup);
        m_view->GetPolygons(polygons, kGroup);
        m_view->GetAnnuluses(annuli, kGroup);
        m_view->GetArrayRects(arrayRects, kGroup);
        m_view->GetArrayCircles(arrayCircles, kGroup);
        return points.size() + lines.size() + circles.size() + rects.size() + polygons.size() + annuli.size()
            + arrayRects.size() + arrayCircles.size();
    }

    // The view as the screen shows it.
    QImage picture() { return m_view->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Pixels of a row that differ from the frame's grey.
    int paintedInRow(const QImage& image, int y, int x0, int x1) const
    {
        int n = 0;
        for (int x = x0; x <= x1; ++x) {
            if (image.pixelColor(x, y) != QColor(64, 64, 64)) {
                ++n;
            }
        }
        return n;
    }

    std::unique_ptr<QWidget> m_window;
    DrawZoomShapeWidget* m_view = nullptr;
    std::unique_ptr<QSignalSpy> m_changed;
    std::unique_ptr<QSignalSpy> m_roiDone;
};
