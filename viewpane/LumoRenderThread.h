#pragma once

#include <QThread>

class RenderWidget;

// The render widget's polling thread: its whole run is the widget's render
// loop, which returns when the widget stops rendering.
class LumoRenderThread : public QThread {
    Q_OBJECT

public:
    explicit LumoRenderThread(RenderWidget* widget);

protected:
    void run() override;

private:
    RenderWidget* m_pRenderWidget;
};
