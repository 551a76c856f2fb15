/*
 * Combines QMenu's action handling with skin attributes, where size hint, style metrics and item
 * painting have to agree: two items around a separator need 30 + 14 + 30 = 74 px.
 */
#pragma once

#include <QMenu>

#include "skinkit/CustomObject.h"
#include "skinkit/SkinkitExport.h"

class QStyleOptionMenuItem;
class CInterWidgetMenu;

// Pop-up menu painted from skin attributes; its own style fixes the item
// metrics (30 px items, 14 px separators) that the painting relies on.
class SKINKIT_EXPORT CustomMenu : public QMenu, public CustomObject {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomMenu(QWidget* parent = nullptr);
    explicit CustomMenu(const QString& title, QWidget* parent = nullptr);
    ~CustomMenu() override;

    CInterWidgetMenu* cAddCustomWidgetMenu(QWidget* widget);
    void cSetItemFontColor(const QColor& color, Custom::ItemStatus status);
    void cSetItemBackgroundColor(const QColor& color, Custom::ItemStatus status);
    void cSetItemBackgroundImage(const QString& path, Custom::ItemStatus status);

    QSize sizeHint() const override;
    // Virtual, so a subclass can draw items differently, but it must stay inside the geometry that
    // the style's metrics give.
    virtual void drawActionItem(QStyleOptionMenuItem* option, QPainter* painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void init();
    // QWidget::setStyle() leaves ownership of a style with the caller, so a style set on the menu
    // must outlive its use there.
    QStyle* m_pMenuStyle = nullptr;
};
