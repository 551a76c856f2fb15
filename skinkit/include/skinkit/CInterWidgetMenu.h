#pragma once

#include "skinkit/CustomMenu.h"
#include "skinkit/SkinkitExport.h"

// A sub-menu whose whole content is one embedded widget.
class SKINKIT_EXPORT CInterWidgetMenu : public CustomMenu {
    Q_OBJECT
public:
    explicit CInterWidgetMenu(QWidget* widget, QWidget* parent = nullptr);
    ~CInterWidgetMenu() override;

    QSize sizeHint() const override;

private:
    QWidget* m_pWidget;
};
