#pragma once

#include <QAbstractSpinBox>

#include "skinkit/CustomQssHelper.h"
#include "skinkit/SkinkitExport.h"

class QLineEdit;
class CustomSpinBox64Private;

// Signed 64-bit spin box with its own range, step, validation and stepping.
// Sums never wrap: a step beyond the 64-bit range stops at its limit.
class SKINKIT_EXPORT CustomSpinBox64 : public QAbstractSpinBox, public CustomQssHelper {
    Q_OBJECT
    Q_PROPERTY(qint64 minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(qint64 maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(qint64 singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(qint64 value READ value WRITE setValue NOTIFY valueChanged USER true)
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomSpinBox64(
        QWidget* parent = nullptr, Custom::CommonStyleSelector selector = Custom::Default);
    ~CustomSpinBox64() override;

    using CustomQssHelper::cSetStyleSelector;

    qint64 value() const;
    qint64 minimum() const;
    qint64 maximum() const;
    qint64 singleStep() const;
    void setRange(qint64 min, qint64 max);
    void setMinimum(qint64 min);
    void setMaximum(qint64 max);
    void setSingleStep(qint64 step);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    virtual qint64 valueFromText(const QString& text) const;
    virtual QString textFromValue(qint64 value) const;

    QLineEdit* interLineEdit() const;

public slots:
    void setValue(qint64 value);
    void onEditingFinished();

signals:
    void valueChanged(qint64 value);
    void SigForceIn();
    void SigForceOut();
    void SigSaveParam();

protected:
    StepEnabled stepEnabled() const override;
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void applyValue(qint64 value, bool alwaysWriteText);
    CustomSpinBox64Private* d;
};
