/*
 * Paints a check box from skin images and narrows the area that reacts to the mouse, while
 * QCheckBox keeps the check state and CustomObject brings the skin side.
 */
#pragma once

#include <QCheckBox>

#include "skinkit/CustomObject.h"
#include "skinkit/SkinkitExport.h"

class QStyleOptionButton;

// Skinned check box: the indicator is a skin image per check state; with a
// text or icon only a click on the indicator image toggles it.
class SKINKIT_EXPORT CustomCheckBox : public QCheckBox, public CustomObject {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    enum StyleSelector { Default = 0, GrayWhite = 1, DarkBlack = 2, GraySwitch = 3, DarkSwitch = 4 };
    Q_ENUM(StyleSelector)

    explicit CustomCheckBox(QWidget* parent = nullptr, StyleSelector look = Default);
    explicit CustomCheckBox(const QString& text, QWidget* parent = nullptr, StyleSelector look = Default);
    ~CustomCheckBox() override;

    static QString styleSelectorText(int look);

    QString cSuffixString(Qt::CheckState state) const;
    void initCheckBoxOption(QStyleOptionButton* option) const;

    QSize sizeHint() const override;

signals:
    void sigStateChanged(int nState);

protected:
    void paintEvent(QPaintEvent* event) override;
    // QAbstractButton asks this on mouse press and release, so the limit to the indicator image
    // takes effect here and not in the release handler.
    bool hitButton(const QPoint& pos) const override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    // ChangeSkinEvent has type QEvent::User + 4098, that is 5098, and Qt passes types from User
    // upwards to this handler.
    void customEvent(QEvent* event) override;

private:
    void init(StyleSelector look);
};
