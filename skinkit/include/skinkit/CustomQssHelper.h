#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QVariant>

#include "skinkit/Custom.h"
#include "skinkit/SkinkitExport.h"

class QKeyEvent;
class QWidget;
class CustomQssHelperData;

// Light style mixin of the controls dressed by skin style sheets: style
// selector, language text, user value, object parameters and the hot-key
// hook. The widget class is the first base, this mixin the second.
class SKINKIT_EXPORT CustomQssHelper {
public:
    explicit CustomQssHelper(QWidget* widget);
    explicit CustomQssHelper(CustomQssHelperData* data);
    virtual ~CustomQssHelper();

    virtual void cSetStyleSelector(const QString& selector);
    virtual void cSetStyleSelector(Custom::CommonStyleSelector selector);
    virtual void cSetPrivateFontFamily(const QString& family);
    virtual void cSetShadowEnable(bool enable, QWidget* widget = nullptr);
    virtual void cLanguageChange();

    QString cStyleSelector() const;
    QString cLanguageString() const;

    void cSetUserData(const QVariant& value);
    QVariant cUserData() const;

    bool cShadowEnable() const;
    float cShadowBulrRadius() const;
    QPointF cShadowOffset() const;
    QColor cShadowColor() const;
    void cSetShadowBulrRadius(float radius);
    void cSetShadowOffset(const QPointF& offset);
    void cSetShadowColor(const QColor& color);

    void cRespondHotKey(QKeyEvent* event);

protected:
    CustomQssHelperData* d_qss;

private:
    CustomQssHelper(const CustomQssHelper&) = delete;
    CustomQssHelper& operator=(const CustomQssHelper&) = delete;
};
