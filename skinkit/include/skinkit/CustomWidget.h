#pragma once

#include <QWidget>

#include "skinkit/CustomObject.h"
#include "skinkit/SkinkitExport.h"

// Plain skinned container: paints background and border from its skin
// attributes (skin class "CustomWidget" unless a subclass names its own).
class SKINKIT_EXPORT CustomWidget : public QWidget, public CustomObject {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomWidget(QWidget* parent = nullptr);
    ~CustomWidget() override;

    // Lets a framed window hand key presses on to its content widgets.
    void cExecKeyPressEvent(QKeyEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void customEvent(QEvent* event) override;
};
