/*
 * Sets up a visible profile plot with a shape model and plays mouse and key input on its canvas,
 * with positions given in axis units. The constructor shows the window, loads one point and lets
 * FixScales resize until the canvas has the wanted pixel span. After that Click, Drag and Move go
 * through Mouse, which converts the position by the current scale maps and delivers the event at
 * once, so its handlers have run on return. The held buttons are remembered between calls, so a
 * press stays in force until its release is sent.
 */
#pragma once

#include "CustomPlotCanvas.h"
#include "DisplayProfileWidget.h"
#include "DrawImageShapeModel.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>

#include <qwt_scale_map.h>

#include <cmath>

// A shown profile plot with its shape model, the axes fixed so that the
// canvas maps take exactly the given pixel spans over the given ranges.
class ProfileScene {
public:
    ProfileScene(double xMax, double yMax, int spanX, int spanY)
    {
        // Keep the pointer off the plot: the label follows it.
        QCursor::setPos(0, 0);
        // Away from the corner where the pointer was just put.
        plot.move(300, 300);
        // The extra 120 is only a first guess at the room for axes and margins; FixScales corrects
        // it.
        plot.resize(spanX + 120, spanY + 120);
        model.SetDrawObject(plot.canvas());
        plot.SetDisplayShapeModel(&model);
        plot.show();
        QTest::qWaitForWindowExposed(&plot);
        // The first update switches automatic scaling on; fix the scales
        // after it.
        plot.UpdateData({ 0.0 }, { 0.0 });
        FixScales(xMax, yMax, spanX, spanY);
    }

    void FixScales(double xMax, double yMax, int spanX, int spanY)
    {
        // Each round adds the missing pixels to the window size: wanting 500 and measuring 480
        // makes it 20 wider. A resize can change the layout around the canvas, so the result is
        // measured again, for at most eight rounds.
        for (int round = 0; round < 8; ++round) {
            plot.setAxisScale(QwtPlot::xBottom, 0, xMax);
            plot.setAxisScale(QwtPlot::yLeft, 0, yMax);
            plot.replot();
            plot.updateLayout();
            const int sx = Span(QwtPlot::xBottom);
            const int sy = Span(QwtPlot::yLeft);
            if (sx == spanX && sy == spanY) {
                break;
            }
            plot.resize(plot.width() + spanX - sx, plot.height() + spanY - sy);
            plot.updateLayout();
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }

    // The y map runs from the bottom up while pixels count downwards, so the difference is
    // negative there and its absolute value is taken.
    int Span(int axis) const
    {
        const QwtScaleMap map = plot.canvasMap(axis);
        return static_cast<int>(std::lround(std::fabs(map.p2() - map.p1())));
    }

    // Canvas pixel of a position in axis units.
    QPoint Pixel(double x, double y) const
    {
        // Positions are rounded to whole pixels; at 10 pixels a unit, x = 3.9 lands 39 pixels from
        // the left end.
        return QPoint(static_cast<int>(std::lround(plot.canvasMap(QwtPlot::xBottom).transform(x))),
            static_cast<int>(std::lround(plot.canvasMap(QwtPlot::yLeft).transform(y))));
    }

    // Follows Qt's rules for mouse events: the held buttons include the pressed one on a press, no
    // longer include it on a release, and a move names no button of its own. During a left drag a
    // move therefore carries NoButton together with a held left button.
    void Mouse(QEvent::Type type, double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* canvas = plot.canvas();
        const QPoint p = Pixel(x, y);
        Qt::MouseButtons buttons = m_buttons;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            buttons |= button;
        } else if (type == QEvent::MouseButtonRelease) {
            buttons &= ~Qt::MouseButtons(button);
        }
        const Qt::MouseButton eventButton = type == QEvent::MouseMove ? Qt::NoButton : button;
        QMouseEvent event(type, p, canvas->mapToGlobal(p), eventButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
        m_buttons = buttons;
    }
    void Move(double x, double y) { Mouse(QEvent::MouseMove, x, y); }
    void Click(double x, double y)
    {
        // The pointer arrives before it presses, so hover handling has seen the position first.
        Move(x, y);
        Mouse(QEvent::MouseButtonPress, x, y);
        Mouse(QEvent::MouseButtonRelease, x, y);
    }
    void Drag(double x0, double y0, double x1, double y1)
    {
        Move(x0, y0);
        Mouse(QEvent::MouseButtonPress, x0, y0);
        // The stop halfway gives every drag two moves, and tests rely on it: from x = 20 to 5 the
        // first move is at 12.5.
        Move((x0 + x1) / 2, (y0 + y1) / 2);
        Move(x1, y1);
        Mouse(QEvent::MouseButtonRelease, x1, y1);
    }
    void Key(Qt::Key key) { QTest::keyClick(plot.canvas(), key); }

    // Declared before the model, which is given the plot's canvas. Members are destroyed in
    // reverse order, so the canvas still exists when the model goes.
    DisplayProfileWidget plot;
    DrawImageShapeModel model;

private:
    Qt::MouseButtons m_buttons = Qt::NoButton;
};
