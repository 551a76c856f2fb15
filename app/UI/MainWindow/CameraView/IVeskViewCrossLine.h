#pragma once

// The cross line of a camera view as its preview asks it: the wheel zooms
// about a shown cross line that is set to, and a drag keeps the picture
// inside the frame while one is shown. The camera view implements it beside
// its widget base; the preview finds it through the view registered for its
// camera identifier.
class IVeskViewCrossLine {
public:
    // False while the view has no cross-line overlay.
    virtual bool HasCrossWidget() const = 0;
    // True while the overlay is shown.
    virtual bool IsCrossVisible() const = 0;
    // True when the wheel zooms about the cross point.
    virtual bool GetCrossEnableZoom() const = 0;
    // True when the cross point is kept in image coordinates (the zoom point
    // of the settings) rather than in view coordinates.
    virtual bool GetCrossIsImageCoor() const = 0;
    // The cross point in the overlay's coordinates, which are the preview's.
    virtual int GetCrossX() const = 0;
    virtual int GetCrossY() const = 0;

protected:
    ~IVeskViewCrossLine() = default;
};
