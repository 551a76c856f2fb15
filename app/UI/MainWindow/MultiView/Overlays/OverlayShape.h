#pragma once

#include <QRegion>

class QWidget;

// The translucent overlays rely on a compositing manager to blend their
// mostly transparent pixels over the image below. On an X server without one
// the server shows the colour bits of such a window as they stand, so the
// image under the overlay turns black wherever the overlay draws nothing.
// There the overlay's window is cut to the region it draws (which also limits
// the pointer input it receives to that region); with a compositor, or off
// X, it keeps its whole rectangle.
namespace OverlayShape {

// True when a compositing manager owns the selection of the X screen the
// application runs on, and always off X.
bool compositorRunning();

// Cuts the widget's window to the region where no compositor runs; lifts any
// cut where one runs.
void apply(QWidget* widget, const QRegion& drawn);

} // namespace OverlayShape
