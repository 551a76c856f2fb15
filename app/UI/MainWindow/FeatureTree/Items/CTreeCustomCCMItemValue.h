#pragma once

#include "CTreeItemValue.h"

class VeskPropertyTreeItem;

// The row that hosts the colour-correction matrix editor. Its own fields
// are never copied.
class CTreeCustomCCMItemValue : public CTreeItemValue {
public:
    bool m_bColorTransformationAvailable = false;
    long m_lCameraID = -1;
    // The Boolean row that switches the matrix on (not owned).
    VeskPropertyTreeItem* m_pEnableItem = nullptr;
};
