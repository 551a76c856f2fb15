#pragma once

#include <QSpinBox>

#include "skinkit/CustomQssHelper.h"
#include "skinkit/SkinkitExport.h"

class QLineEdit;

// Skinned int spin box: reports focus and commit moments and never changes
// its value on the mouse wheel, so a page in a scroll area scrolls instead.
class SKINKIT_EXPORT CustomSpinBox : public QSpinBox, public CustomQssHelper {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomSpinBox(QWidget* parent = nullptr, Custom::CommonStyleSelector selector = Custom::Default);
    ~CustomSpinBox() override;

    using CustomQssHelper::cSetStyleSelector;
    QLineEdit* cInterLineEdit() const;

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
    void customEvent(QEvent* event) override;
};
