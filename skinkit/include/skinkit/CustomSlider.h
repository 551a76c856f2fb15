#pragma once

#include <QSlider>

#include "skinkit/SkinkitExport.h"

// Plain QSlider in the skin's slider style sheet that reports focus changes
// and mouse releases.
class SKINKIT_EXPORT CustomSlider : public QSlider {
    Q_OBJECT
public:
    explicit CustomSlider(QWidget* parent = nullptr);
    CustomSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~CustomSlider() override;

signals:
    void SigSaveParam();
    void SigForceIn();
    void SigForceOut();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
};
