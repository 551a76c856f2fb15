#pragma once

#include <QListWidget>

#include "skinkit/CustomQssHelper.h"
#include "skinkit/SkinkitExport.h"

// Skinned list: the skin's list style sheet, skin and language changes, and
// keys offered to the hot-key dispatcher first.
class SKINKIT_EXPORT CustomListWidget : public QListWidget, public CustomQssHelper {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomListWidget(QWidget* parent = nullptr);
    ~CustomListWidget() override;

    using CustomQssHelper::cSetStyleSelector;

protected:
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
