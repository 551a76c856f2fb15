#pragma once

// Reading back what the render engine drew into a preview's native window,
// for the tests that run the real engine under X: the window's pixels, the
// frame point a pixel of the gradient test pattern shows, and the check that
// the surface shows the part of the frame the preview chose, turned as the
// camera's angle says.

#include <QPreviewWidget.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#undef None
#undef Bool
#undef Status
#undef Success
#undef KeyPress
#undef KeyRelease

#include <algorithm>
#include <cmath>

namespace GlxReadBack {

inline QImage grab(Display* display, WId window, int w, int h)
{
    XSync(display, False);
    XImage* image = XGetImage(display, Window(window), 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setPixel(x, y, QRgb(XGetPixel(image, x, y)) | 0xFF000000u);
    XDestroyImage(image);
    return out;
}

// The gradient's red rises with the frame column, its green with the frame
// row. The engine's levels may differ from the camera's, so the mapping is
// measured once on the fitted frame and inverted afterwards.
struct Decoder {
    double r0 = 0, r1 = 1, g0 = 0, g1 = 1; // channel at frame fraction 0.25 and 0.75
    QPointF frameAt(QRgb p) const
    {
        const double fx = 0.25 + 0.5 * (qRed(p) - r0) / (r1 - r0);
        const double fy = 0.25 + 0.5 * (qGreen(p) - g0) / (g1 - g0);
        return QPointF(fx, fy);
    }
};

// Quarter turns to the left (counter-clockwise), 0 to 3, of a camera's angle.
inline int leftQuarters(float degrees)
{
    return ((int(std::lround(degrees / 90.0)) % 4) + 4) % 4;
}

// Where a point of the frame (fractions of its width and height, y down) lies
// in the frame turned left by the quarters.
inline QPointF turned(QPointF p, int left)
{
    switch (left) {
    case 1:
        return QPointF(p.y(), 1.0 - p.x());
    case 2:
        return QPointF(1.0 - p.x(), 1.0 - p.y());
    case 3:
        return QPointF(1.0 - p.y(), p.x());
    default:
        return p;
    }
}

// The frame fraction the engine should show at a surface pixel. The visible
// rectangle is a part of the unturned frame; the surface shows that part of
// the turned frame, spread over it.
inline QPointF expectedAt(const tagZQRectF& video, const QSize& surface, QPoint at, int left)
{
    const QPointF a = turned(QPointF(video.fX1, video.fY1), left);
    const QPointF b = turned(QPointF(video.fX2, video.fY2), left);
    const double sx = (at.x() + 0.5) / surface.width();
    const double sy = (at.y() + 0.5) / surface.height();
    const QPointF inTurned(std::min(a.x(), b.x()) + sx * std::fabs(b.x() - a.x()),
        std::min(a.y(), b.y()) + sy * std::fabs(b.y() - a.y()));
    return turned(inTurned, (4 - left) % 4);
}

inline QImage grabSurface(Display* display, QPreviewWidget* preview)
{
    const QSize size = preview->displayWidget()->size();
    return grab(display, preview->GetDisplayWnd(), size.width(), size.height());
}

// Polls until every probe of the surface shows the frame point the
// preview's rectangle names.
inline bool showsExpected(Display* display, QPreviewWidget* preview, const Decoder& decoder, int left,
    double tolerance, QString* failure)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 8000) {
        QTest::qWait(60);
        tagZQRectF video, shown;
        preview->GetDisplayRect(video, shown);
        const QSize size = preview->displayWidget()->size();
        const QImage image = grabSurface(display, preview);
        if (image.isNull())
            continue;
        bool all = true;
        for (double px : { 0.2, 0.5, 0.8 }) {
            for (double py : { 0.2, 0.5, 0.8 }) {
                const QPoint at(int(px * size.width()), int(py * size.height()));
                const QPointF got = decoder.frameAt(image.pixel(at));
                const QPointF want = expectedAt(video, size, at, left);
                if (std::fabs(got.x() - want.x()) > tolerance || std::fabs(got.y() - want.y()) > tolerance) {
                    all = false;
                    *failure = QStringLiteral("at %1,%2 shows %3,%4, expected %5,%6")
                                   .arg(at.x())
                                   .arg(at.y())
                                   .arg(got.x())
                                   .arg(got.y())
                                   .arg(want.x())
                                   .arg(want.y());
                }
            }
        }
        if (all)
            return true;
    }
    return false;
}

// Polls until the surface shows the frame point at the surface fraction.
inline bool showsAt(Display* display, QPreviewWidget* preview, const Decoder& decoder, QPointF surfaceAt,
    QPointF framePoint, double tolerance, QString* failure)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 8000) {
        QTest::qWait(60);
        const QSize size = preview->displayWidget()->size();
        const QImage image = grabSurface(display, preview);
        if (image.isNull())
            continue;
        const QPoint at(int(surfaceAt.x() * size.width()), int(surfaceAt.y() * size.height()));
        const QPointF got = decoder.frameAt(image.pixel(at));
        if (std::fabs(got.x() - framePoint.x()) <= tolerance
            && std::fabs(got.y() - framePoint.y()) <= tolerance)
            return true;
        *failure = QStringLiteral("at %1,%2 shows %3,%4").arg(at.x()).arg(at.y()).arg(got.x()).arg(got.y());
    }
    return false;
}

inline void dragBy(QWidget* w, QPoint from, QPoint by)
{
    auto send = [w](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, QPointF(at), w->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    send(QEvent::MouseButtonPress, from);
    send(QEvent::MouseMove, from + by / 2);
    send(QEvent::MouseMove, from + by);
    send(QEvent::MouseButtonRelease, from + by);
}

} // namespace GlxReadBack
