#pragma once

#include "CTreeItemValue.h"

// The row of a region-drawing button (custom ROI or AOI) of the
// image-processing page.
class CTreeCustomDrawItemValue : public CTreeItemValue {
public:
    // Takes the draw kind only.
    void copy(CTreeItemValue* other, bool withCommon) override;

    bool m_bDrawing = false; // the button is down
    bool m_bRedrawEnabled = true;
    bool m_bEditEnabled = true;
    int m_nDrawKind = 0; // handed to the draw editor when it is made
};
