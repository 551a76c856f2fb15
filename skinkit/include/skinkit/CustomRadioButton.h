#pragma once

#include <QRadioButton>

#include "skinkit/CustomObject.h"
#include "skinkit/SkinkitExport.h"

class QStyleOptionButton;

// Skinned radio button: the indicator is a skin image per checked state;
// a click anywhere on it toggles it.
class SKINKIT_EXPORT CustomRadioButton : public QRadioButton, public CustomObject {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomRadioButton(QWidget* parent = nullptr);
    explicit CustomRadioButton(const QString& text, QWidget* parent = nullptr);
    ~CustomRadioButton() override;

    QString cSuffixString(bool checked) const;
    void initRadioButtonOption(QStyleOptionButton* option) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void init();
};
