/*
 * Keeps the number handling of QDoubleSpinBox but replaces the shown text with a whole number, and
 * takes its look from CustomQssHelper.
 */
#pragma once

#include <QDoubleSpinBox>

#include "skinkit/CustomQssHelper.h"
#include "skinkit/SkinkitExport.h"

class QLineEdit;

// Skinned double spin box that always shows its value as the nearest whole
// number (halves away from zero), whatever its decimals.
class SKINKIT_EXPORT CustomDoubleSpinBox : public QDoubleSpinBox, public CustomQssHelper {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomDoubleSpinBox(
        QWidget* parent = nullptr, Custom::CommonStyleSelector selector = Custom::Default);
    ~CustomDoubleSpinBox() override;

    using CustomQssHelper::cSetStyleSelector;
    QLineEdit* cInterLineEdit() const;
    // Rounds only the text: 2.5 shows as 3 and -2.5 as -3, so read value() for the number, not the
    // text.
    QString textFromValue(double value) const override;

signals:
    void SigForceIn();
    void SigForceOut();
    void SigSaveParam();

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Receives ChangeSkinEvent, whose type lies above QEvent::User, provided event() passes it on
    // to the base class.
    void customEvent(QEvent* event) override;
};
