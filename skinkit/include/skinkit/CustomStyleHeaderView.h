#pragma once

#include <QHeaderView>

#include "skinkit/CustomQssHelper.h"
#include "skinkit/SkinkitExport.h"

// Header view dressed by the skin's header style sheet.
class SKINKIT_EXPORT CustomStyleHeaderView : public QHeaderView, public CustomQssHelper {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomStyleHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~CustomStyleHeaderView() override;

    using CustomQssHelper::cSetStyleSelector;

protected:
    void customEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
};
