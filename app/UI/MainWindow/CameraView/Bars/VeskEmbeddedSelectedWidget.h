#pragma once

#include "VeskColumnSelectWidget.h"

// The column chooser of the embedded-information panel: Timestamp to ROI,
// kept as "View/MultiEmbeddedShowFlage". Its owner fixes its width when it
// pops it up.
class VeskEmbeddedSelectedWidget : public VeskColumnSelectWidget {
    Q_OBJECT
public:
    explicit VeskEmbeddedSelectedWidget(QWidget* parent);

    void RefreshWidgetInfo() override;

protected:
    int storedMask(QLocalCfg* cfg) const override;
    void storeMask(QLocalCfg* cfg, int mask) override;
};
