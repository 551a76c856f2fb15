#pragma once

#include <QTextEdit>

#include "skinkit/CustomObject.h"
#include "skinkit/SkinkitExport.h"

// Skinned multi-line editor dressed by a style sheet that it builds from its
// skin attributes and rebuilds whenever they change.
class SKINKIT_EXPORT CustomTextEdit : public QTextEdit, public CustomObject {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomTextEdit(QWidget* parent = nullptr);
    explicit CustomTextEdit(const QString& text, QWidget* parent = nullptr);
    ~CustomTextEdit() override;

    using CustomObject::cSetStyleSelector;
    void cNotifyUpdateValue(const QString& name, const QString& value, Custom::ItemStatus status) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void init();
};

// Builds the editor's style sheet from its attributes; null does nothing.
SKINKIT_EXPORT void resetStyleSheet(CustomTextEdit* edit);
