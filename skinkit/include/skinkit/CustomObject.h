#pragma once

#include <QBrush>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStyle>

#include "skinkit/Custom.h"
#include "skinkit/CustomQssHelper.h"
#include "skinkit/SkinkitExport.h"

class QEvent;
class QPainter;
class QStyleOption;
class CustomObjectData;

// Full style mixin of the widgets that paint themselves from skin
// attributes. Per widget it keeps a skin class name, a parent class name and
// a style selector, caches the skin attributes of that class and look, keeps
// the values code sets on the widget, and paints background and border.
class SKINKIT_EXPORT CustomObject : public CustomQssHelper {
public:
    explicit CustomObject(QWidget* widget, const QString& selector = QStringLiteral("Default"));
    // The middle argument is not used; it keeps callers of the three-argument form working.
    CustomObject(QWidget* widget, const QString& unused, const QString& selector);
    ~CustomObject() override;

    using CustomQssHelper::cSetStyleSelector;
    void cSetStyleSelector(const QString& selector) override;
    void cSetStyleSelector(Custom::CommonStyleSelector selector) override;
    void cSetPrivateFontFamily(const QString& family) override;
    void cLanguageChange() override;

    // Hook for widgets that react to a value set by code.
    virtual void cNotifyUpdateValue(const QString& name, const QString& value, Custom::ItemStatus status);
    // Hook for the push-button painter: true skips the icon and text.
    virtual bool cDrawContent(QPainter* painter, QStyleOption* option);

    void cSetClassName(const QString& name);
    void cSetParentClassName(const QString& name);
    QString cClassName() const;
    QString cParentClassName() const;
    void cSetIsUserFontFamily(bool on);

    Custom::ItemStatus cGetItemStatus(QStyle::State state) const;
    bool cHasParameter(Custom::ObjectParameter parameter) const;
    bool cHasParameter(int parameter) const;
    void cSetParameter(Custom::ObjectParameter parameter, bool on);
    void cSetParameter(int parameter, bool on);

    QString cAttributeValue(const QString& name, Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList(), bool* found = nullptr) const;
    void cSetAttributeValue(const QString& name, const QString& value,
        Custom::ItemStatus status = Custom::Normal, const QStringList& selectors = QStringList());

    // Typed getters.
    QFont cFont(
        Custom::ItemStatus status = Custom::Normal, const QStringList& selectors = QStringList()) const;
    QString cBackgroundImage(Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList(), bool* found = nullptr) const;
    QBrush cBackgroundColor(Custom::ItemStatus status = Custom::Normal, const QRect& rect = QRect(),
        const QStringList& selectors = QStringList(), bool* found = nullptr) const;
    int cFontSize(Custom::ItemStatus status = Custom::Normal, const QStringList& selectors = QStringList(),
        bool* found = nullptr) const;
    QColor cFontColor(Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList(), bool* found = nullptr) const;
    QString cFontFamily(Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList(), bool* found = nullptr) const;
    int cBorderWidth(Custom::BorderEdge edge, Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList(), bool* found = nullptr) const;
    int cBorderRadius(Custom::BorderCorner corner, Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList(), bool* found = nullptr) const;
    QBrush cBorderColor(Custom::BorderEdge edge, Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList(), const QRect& rect = QRect(),
        bool* found = nullptr) const;
    QString cBorderImage(Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList(), bool* found = nullptr) const;

    // Typed setters.
    void cSetBackgroundImage(const QString& path, Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList());
    void cSetBackgroundColor(const QString& color, Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList());
    void cSetFontSize(
        int pixels, Custom::ItemStatus status = Custom::Normal, const QStringList& selectors = QStringList());
    void cSetFontColor(const QString& color, Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList());
    void cSetFontFamily(const QString& family, Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList());
    void cSetFont(const QFont& font, Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList());
    void cSetBorderWidth(int width, Custom::BorderEdge edge = Custom::AllEdge,
        Custom::ItemStatus status = Custom::Normal, const QStringList& selectors = QStringList());
    void cSetBorderRadius(int radius, Custom::BorderCorner corner = Custom::AllCorner,
        Custom::ItemStatus status = Custom::Normal, const QStringList& selectors = QStringList());
    void cSetBorderColor(const QString& color, Custom::BorderEdge edge = Custom::AllEdge,
        Custom::ItemStatus status = Custom::Normal, const QStringList& selectors = QStringList());
    void cSetBorderImage(const QString& path, Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList());

    void cClearValue(const QString& prefix);
    void cResetAllValue();
    void cCopyAttribute(CustomObject* other);
    void cSetColorRect(int id, const QRect& rect, const QBrush& brush);

    void cCustomEvent(QEvent* event);
    void cResizeEvent();

    // Background and border painting.
    void cGetBorderParameter(int* widths, QSize* radii, QBrush* colors, const QRect& rect,
        Custom::ItemStatus status = Custom::Normal, const QStringList& selectors = QStringList());
    bool cDrawBackground(QPainter* painter, const QRect& rect, Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList());
    bool cDrawBorder(QPainter* painter, const QRect& rect, Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList());
    void cDrawColorRect(QPainter* painter, const QRect& rect);

    // Control painting and size hints of the skinned controls.
    void cDrawWidget(
        Custom::CustomWidgetType type, QPainter* painter, const QRect& rect, QStyleOption* option);
    void cDrawCheckBox(Custom::CustomWidgetType type, QPainter* painter, const QRect& rect,
        QStyleOption* option, QWidget* widget);
    void cDrawPushButton(Custom::CustomWidgetType type, QPainter* painter, const QRect& rect,
        QStyleOption* option, QWidget* widget);
    void cDrawComboBox(Custom::CustomWidgetType type, QPainter* painter, const QRect& rect,
        QStyleOption* option, QWidget* widget);
    // The sliders pass the option of their CustomDrawSliderPrivate record.
    void cDrawSlider(Custom::CustomWidgetType type, QPainter* painter, const QRect& rect,
        QStyleOption* option, QWidget* widget);
    QSize cSizeHint(QStyleOption* option) const;

    CustomObjectData* cObjectData() const { return d_obj; }

protected:
    CustomObjectData* d_obj;
};
