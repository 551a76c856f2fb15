#pragma once

#include "skinkit/CustomWidget.h"
#include "skinkit/SkinkitExport.h"

class CustomComboBox;
class CustomLabel;
class CustomLineWidget;
class CustomPushButton;
class CustomToolBarPrivate;

// Horizontal strip of skinned controls; every gap is added by the caller.
// Emptying it keeps the controls as children so that they can be added again.
class SKINKIT_EXPORT CustomToolBar : public CustomWidget {
public:
    explicit CustomToolBar(QWidget* parent = nullptr);
    ~CustomToolBar() override;

    CustomPushButton* cAddButton(CustomPushButton* button = nullptr);
    CustomLabel* cAddLabel(CustomLabel* label = nullptr);
    CustomComboBox* cAddCommBox(CustomComboBox* comboBox = nullptr);
    void cAddSpacing(int pixels);
    void cAddEnd();
    CustomLineWidget* cAddSeperator();
    void cClear();

private:
    void initUI();
    CustomToolBarPrivate* d;
};
