#pragma once

#include <QFrame>

#include "skinkit/CustomObject.h"
#include "skinkit/SkinkitExport.h"

// Skinned frame: background, border and the registered colour rectangles;
// never a Qt frame.
class SKINKIT_EXPORT CustomFrame : public QFrame, public CustomObject {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomFrame(QWidget* parent = nullptr);
    ~CustomFrame() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void customEvent(QEvent* event) override;
};
