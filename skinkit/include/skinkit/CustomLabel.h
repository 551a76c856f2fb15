#pragma once

#include <QLabel>

#include "skinkit/CustomObject.h"
#include "skinkit/SkinkitExport.h"

// Skinned label: skin font, colours and image per item status, hover look,
// right elision to its width, and a click signal.
class SKINKIT_EXPORT CustomLabel : public QLabel, public CustomObject {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomLabel(QWidget* parent = nullptr);
    explicit CustomLabel(const QString& text, QWidget* parent = nullptr);
    ~CustomLabel() override;

    // Replaces the text by its right-elided form for the current width; the
    // full text is not kept.
    void cDisplayElidedText();

    using CustomObject::cSetStyleSelector;
    void cSetStyleSelector(const QString& selector) override;
    void cNotifyUpdateValue(const QString& name, const QString& value, Custom::ItemStatus status) override;

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void init();
};

// Applies the skin look of one item status to a label; null does nothing.
SKINKIT_EXPORT void setInfo(CustomLabel* label, Custom::ItemStatus status);
