#pragma once

// What the shell's windows need of the multi-view, the grid of camera views
// in the centre of the central window. The multi-view implements it and
// registers itself with COMMONINTERFACE::setMultiView; while nothing is
// registered the callers skip the steps that need it.
//
// So far its callers only ask whether it exists; operations are added here
// by the windows that call them. GUI thread only.
class IVeskMultiView {
protected:
    // The multi-view is a widget owned by its parent, never deleted through
    // this interface.
    ~IVeskMultiView() = default;
};
