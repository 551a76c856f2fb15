#pragma once

#include <QImage>
#include <QRegion>

#include <functional>

class QPainter;
class QWidget;

// The cross line and the grid lie in windows of their own above the image,
// which the render engine draws into a window of the view. A compositing
// manager blends a translucent window over what lies below. Without one the
// X server shows a translucent window's colour bits as they stand, black
// wherever nothing is drawn; and a window of a deeper visual than the main
// window's has no place among the program's other windows. There the overlay
// takes an opaque window of the main window's own kind, painted without
// antialiasing, and that window is cut to exactly the pixels it paints, so
// that the image and every other window show beside the lines as they are.
// The pointer then reaches the view beside the lines, and the view hands the
// overlay the presses that take it.
//
// On X the cut is the X window's own shape, which the server applies to what
// it shows and to where the pointer reaches. Qt is not told of it: a widget
// mask would also clip each of the overlay's paints to the cut, and painting
// inside a region of thousands of rectangles costs several times painting
// the lines themselves. The window paints whole, and the server shows only
// the cut. Elsewhere, or where the server lacks the shape extension, the cut
// is the widget's mask.
namespace OverlayShape {

// True when a compositing manager owns the selection of the X screen the
// application runs on, and always off X.
bool compositorRunning();

// Whether the overlay's window is blended: translucent and whole, as under a
// compositor. False for the opaque window cut to its pixels.
bool isBlended(const QWidget* widget);

// Gives a hidden overlay the window the screen needs before it shows:
// translucent where a compositor runs, opaque elsewhere. A window made for
// the other case is given up and made anew. Nothing while it is shown.
void prepare(QWidget* widget);

// The pixels a picture of the given size paints, as the paint function draws
// them into a transparent image.
QRegion paintedRegion(const QSize& size, const std::function<void(QPainter&)>& paint);

// Cuts the widget's window to the region unless it is blended by a running
// compositor, where any cut is lifted. A window made later (shown for the
// first time, or made anew) takes the cut as it is made.
void apply(QWidget* widget, const QRegion& drawn);

// The region the widget's window is cut to, in widget pixels; empty while the
// window shows whole.
QRegion cut(const QWidget* widget);

} // namespace OverlayShape
