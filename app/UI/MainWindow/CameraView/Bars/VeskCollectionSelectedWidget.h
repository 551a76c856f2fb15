#pragma once

#include "VeskColumnSelectWidget.h"

// The column chooser of the multi-camera status panel: Acquisition Rate to
// Display Rate, kept as "View/MultiStatusShowFlage".
class VeskCollectionSelectedWidget : public VeskColumnSelectWidget {
    Q_OBJECT
public:
    explicit VeskCollectionSelectedWidget(QWidget* parent);

    void RefreshWidgetInfo() override;

protected:
    int storedMask(QLocalCfg* cfg) const override;
    void storeMask(QLocalCfg* cfg, int mask) override;
};
