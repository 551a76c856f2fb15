#pragma once

#include <QString>
#include <QVariant>

class QGraphicsDropShadowEffect;
class QWidget;

// Per-widget data of CustomQssHelper; CustomObjectData extends it.
class CustomQssHelperData {
public:
    explicit CustomQssHelperData(QWidget* widget, const QString& selector = QString())
        : m_strStyleSelector(selector)
        , m_pWidget(widget)
    {
    }
    virtual ~CustomQssHelperData() = default;

    int m_nParameter = 0;
    QString m_strStyleSelector;
    QWidget* m_pWidget = nullptr;
    // Nothing creates the shadow; the shadow accessors read it when present.
    QGraphicsDropShadowEffect* m_pShadowEffect = nullptr;
    QVariant m_userData;
};
