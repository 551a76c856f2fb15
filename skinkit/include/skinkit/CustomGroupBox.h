#pragma once

#include <QGroupBox>

#include "skinkit/CustomQssHelper.h"
#include "skinkit/SkinkitExport.h"

class CustomGroupBoxPrivate;

// Group box dressed by the skin's group-box style sheet; reports its check
// toggling together with an index its owner gives it.
class SKINKIT_EXPORT CustomGroupBox : public QGroupBox, public CustomQssHelper {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomGroupBox(QWidget* parent = nullptr);
    explicit CustomGroupBox(const QString& title, QWidget* parent = nullptr);
    ~CustomGroupBox() override;

    void SetIndex(int index);
    int index() const;

signals:
    void Toggled(int iIndex, bool bChecked);

public slots:
    void OnToggled(bool bChecked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void init();
    CustomGroupBoxPrivate* d;
};
