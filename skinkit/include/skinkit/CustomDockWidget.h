#pragma once

#include <QDockWidget>

#include "skinkit/CustomQssHelper.h"
#include "skinkit/SkinkitExport.h"

// Frameless dock whose background is the skin colour
// "Custom_DockWidget_Background", taken once when it is built.
class SKINKIT_EXPORT CustomDockWidget : public QDockWidget, public CustomQssHelper {
    Q_OBJECT
public:
    explicit CustomDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    explicit CustomDockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CustomDockWidget() override;

protected:
    bool event(QEvent* event) override;

private:
    void init();
};
