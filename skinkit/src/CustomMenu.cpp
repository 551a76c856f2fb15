/*
 * Paints a QMenu from skin attributes, with the Qt style left to supply metrics and fallback
 * marks. Both constructors go through init(), which gives the menu a style of its own. The
 * cSetItem setters only store attributes; paintEvent() draws the menu's background and border,
 * then fills one QStyleOptionMenuItem per exposed action and hands it to drawActionItem(), which
 * looks the item attributes up again. A style sheet set on the menu bypasses all of this.
 * CInterWidgetMenu reuses the class to show a single widget as a popup.
 */
#include "skinkit/CustomMenu.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <qdrawutil.h>

#include "CMenuStyle.h"
#include "skinkit/CInterWidgetMenu.h"
#include "skinkit/Custom.h"

// The setters append this to the attribute name, while the readers pass it as a one-element list
// beside the bare name.
static const QString s_strItem = QStringLiteral("item");

CustomMenu::CustomMenu(QWidget* parent)
    : QMenu(parent)
    , CustomObject(this, QStringLiteral("Default"))
{
    init();
}

CustomMenu::CustomMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent)
    , CustomObject(this, QStringLiteral("Default"))
{
    init();
}

CustomMenu::~CustomMenu()
{
    // The style must outlive every use by the menu; it goes last.
    QStyle* style = m_pMenuStyle;
    m_pMenuStyle = nullptr;
    // QWidget::setStyle() does not take ownership, so the widget must let go of the style before
    // the delete below; otherwise the rest of the destruction could reach a dead style.
    setStyle(nullptr);
    delete style;
}

void CustomMenu::init()
{
    // Created without a parent and owned by this object; the destructor deletes it.
    m_pMenuStyle = new CMenuStyle;
    setStyle(m_pMenuStyle);
    // Runs from the base constructor, so a CInterWidgetMenu carries the class name "CustomMenu" as
    // well.
    cSetClassName(QStringLiteral("CustomMenu"));
}

CInterWidgetMenu* CustomMenu::cAddCustomWidgetMenu(QWidget* widget)
{
    // The submenu is a child of this menu and dies with it, since addMenu() itself takes no
    // ownership. The returned pointer is good for as long as this menu lives.
    auto* menu = new CInterWidgetMenu(widget, this);
    addMenu(menu);
    return menu;
}

void CustomMenu::cSetItemFontColor(const QColor& color, Custom::ItemStatus status)
{
    // name() gives "#rrggbb" without alpha: QColor(255, 0, 0, 128) is stored as "#ff0000".
    cSetAttributeValue(QStringLiteral("FontColor") + s_strItem, color.name(), status, QStringList());
}

void CustomMenu::cSetItemBackgroundColor(const QColor& color, Custom::ItemStatus status)
{
    cSetAttributeValue(QStringLiteral("BackgroundColor") + s_strItem, color.name(), status, QStringList());
}

void CustomMenu::cSetItemBackgroundImage(const QString& path, Custom::ItemStatus status)
{
    cSetAttributeValue(QStringLiteral("BackgroundImage") + s_strItem, path, status, QStringList());
}

QSize CustomMenu::sizeHint() const
{
    return QMenu::sizeHint();
}

void CustomMenu::paintEvent(QPaintEvent* event)
{
    // Only a sheet set on this very widget counts; styleSheet() does not report one inherited from
    // a parent or the application.
    if (!styleSheet().isEmpty()) {
        QMenu::paintEvent(event);
        return;
    }
    const QStringList item { s_strItem };
    QString family = cAttributeValue(QStringLiteral("FontFamily"), Custom::Normal, item);
    if (family.isEmpty())
        family = Custom::globalFontFamily();
    QFont font(family);
    // toInt() gives 0 for an empty or non-numeric value, and the font then keeps its default size.
    const int size = cAttributeValue(QStringLiteral("FontSize"), Custom::Normal, item).toInt();
    if (size > 0)
        font.setPixelSize(size);
    // drawActionItem() reads the font back from the widget, so it has to be set before the loop.
    setFont(font);

    QPainter painter(this);
    const QRect whole(0, 0, width(), height());
    // Background and border go first because the items paint over them, and unselected items rely
    // on this background showing through.
    cDrawBackground(&painter, whole, Custom::Normal, QStringList());
    cDrawBorder(&painter, whole, Custom::Normal, QStringList());
    const QList<QAction*> items = actions();
    for (QAction* action : items) {
        const QRect geometry = actionGeometry(action);
        // Skips items outside the area to be repainted, and also actions with a null rectangle,
        // which intersects nothing.
        if (!geometry.intersects(event->rect()))
            continue;
        painter.save();
        // Item text is drawn with TextDontClip, so this clip is what keeps a long caption out of
        // the neighbouring items.
        painter.setClipRect(geometry);
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        // initStyleOption() leaves the whole menu's rectangle in the option; drawActionItem()
        // needs that of the one item.
        option.rect = geometry;
        drawActionItem(&option, &painter);
        painter.restore();
    }
}

// Draws one item in numbered steps, later ones over earlier ones. The caller is expected to save
// and restore the painter, since pens set here are not all undone.
void CustomMenu::drawActionItem(QStyleOptionMenuItem* option, QPainter* painter)
{
    if (!option || !painter)
        return;
    const QStringList item { s_strItem };
    const int x = option->rect.x();
    const int y = option->rect.y();
    const int w = option->rect.width();
    const int h = option->rect.height();
    const int tab = option->tabWidth;
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool selected = option->state & QStyle::State_Selected;
    const bool checked = option->checkType != QStyleOptionMenuItem::NotCheckable && option->checked;
    // Selection outranks the disabled state for the background, but not for the text below. A
    // disabled item under the cursor thus gets the Hover background with Disabled text.
    const Custom::ItemStatus backStatus
        = selected ? Custom::Hover : (enabled ? Custom::Normal : Custom::Disabled);
    const Custom::ItemStatus textStatus
        = !enabled ? Custom::Disabled : (selected ? Custom::Hover : Custom::Normal);
    const QRect r = option->rect.adjusted(0, 0, -1, 0);
    QStyle* style = this->style();

    // 1. Background.
    const QString imagePath = cAttributeValue(QStringLiteral("BackgroundImage"), backStatus, item);
    bool found = false;
    // The palette stands in when the skin defines no colour. The brush also fills the panel behind
    // the icon further down, so it is worked out even if an image covers the background.
    QBrush brush = cBackgroundColor(backStatus, r, item, &found);
    if (!found)
        brush = selected ? option->palette.highlight() : option->palette.button();
    // An unselected item without an image is not filled. Once a path is set the fill is ruled out,
    // even if the image cannot be loaded.
    if (selected && imagePath.isEmpty()) {
        painter->fillRect(r, brush);
    } else if (!imagePath.isEmpty()) {
        const QImage image(imagePath);
        if (!image.isNull())
            painter->drawImage(r, image);
    }
    // 2. Hover line.
    if (selected) {
        painter->setPen(QPen(Custom::string2Color(cAttributeValue(QStringLiteral("HoverLineColor"))), 1));
        painter->drawLine(x + 1, option->rect.bottom(), option->rect.right() - 1, option->rect.bottom());
    }
    // 3. Separator.
    if (option->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->setPen(QPen(Custom::string2Color(cAttributeValue(QStringLiteral("SeparatorColor"))), 1));
        painter->drawLine(x + 2, y - 1 + h / 2, x + w - 4, y - 1 + h / 2);
        // A separator has no icon, mark, text or arrow, so the remaining steps are skipped.
        return;
    }
    // 4. Check column.
    const int c = qMax(option->maxIconWidth, 12);
    // The column is at least 12 pixels wide, so captions keep their indent in a menu without
    // icons. visualRect() moves it to the right edge in right-to-left layouts.
    const QRect checkColumn = QStyle::visualRect(option->direction, option->rect, QRect(x, y, c, h));
    // 5, 6. Icon.
    if (!option->icon.isNull()) {
        if (checked) {
            const QBrush fill = selected ? brush : QBrush(option->palette.light().color(), Qt::Dense4Pattern);
            // A sunken panel marks a checked item that has an icon; the check mark of step 7 is
            // for items without one.
            qDrawShadePanel(painter, checkColumn, option->palette, true, 1, &fill);
        }
        const QIcon::Mode mode
            = (selected && enabled) ? QIcon::Active : (!enabled ? QIcon::Disabled : QIcon::Normal);
        const QIcon::State state = checked ? QIcon::On : QIcon::Off;
        const int iconSize = style->pixelMetric(QStyle::PM_SmallIconSize, option, this);
        const QPixmap pixmap = option->icon.pixmap(iconSize, mode, state);
        if (selected && enabled && !checked)
            qDrawShadePanel(painter, checkColumn, option->palette, false, 1, &brush);
        // Centring needs logical pixels: a 32 pixel pixmap with a ratio of 2 takes up 16.
        const QSize logical = pixmap.size() / pixmap.devicePixelRatio();
        QRect pixmapRect(QPoint(0, 0), logical);
        pixmapRect.moveCenter(checkColumn.center());
        painter->setPen(option->palette.text().color());
        painter->drawPixmap(pixmapRect.topLeft(), pixmap);
    }
    // A square of half the item's height, 6 pixels from the right edge, shared by check mark and
    // arrow. For an item at 0,0 of 200 x 24 it is 12 x 12 at 182,6.
    const QRect markRect = QStyle::visualRect(
        option->direction, option->rect, QRect(x + w - 6 - h / 2, y + h / 2 - h / 4, h / 2, h / 2));
    // 7. Check mark without icon.
    if (checked && option->icon.isNull()) {
        const QString checkImage = cAttributeValue(QStringLiteral("CheckImage"), backStatus);
        if (!checkImage.isEmpty()) {
            const QImage image(checkImage);
            QRect target(QPoint(0, 0), image.size());
            target.moveCenter(markRect.center());
            painter->drawImage(target.topLeft(), image);
        } else {
            QStyleOptionMenuItem copy(*option);
            copy.rect = markRect;
            copy.state = QStyle::State_None;
            if (enabled)
                copy.state |= QStyle::State_Enabled;
            if (selected)
                copy.state |= QStyle::State_On;
            style->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &copy, painter, this);
        }
    }
    // 8. Text.
    painter->save();
    painter->setPen(cFontColor(textStatus, item));
    // With x = 0, w = 200, c = 12 and tab = 40 the caption starts at 15 and is 200 - 15 - 40 - 14
    // = 131 wide; the 54 pixels left over hold the shortcut and the mark.
    QRect textRect(x + c + 3, y + 2, w - (c + 3) - tab - 14, h - 4);
    textRect = QStyle::visualRect(option->direction, option->rect, textRect);
    int flags
        = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic;
    if (!style->styleHint(QStyle::SH_UnderlineShortcut, option, this))
        flags |= Qt::TextHideMnemonic;
    QString text = option->text;
    // QMenu joins caption and shortcut with a tab: "Copy\tCtrl+C" is split at 4, "Ctrl+C" is drawn
    // in its own rectangle and "Copy" stays for the caption.
    const int tabIndex = text.indexOf(QLatin1Char('\t'));
    if (tabIndex >= 0) {
        const QRect shortcutRect(textRect.topRight(), QPoint(option->rect.right(), textRect.bottom()));
        painter->drawText(
            QStyle::visualRect(option->direction, option->rect, shortcutRect), flags, text.mid(tabIndex + 1));
        text = text.left(tabIndex);
    }
    QFont font = this->font();
    if (option->menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setWeight(75);
    // Set after the shortcut was drawn, so the heavier weight of a default item affects the
    // caption alone.
    painter->setFont(font);
    if (!enabled && !selected && style->styleHint(QStyle::SH_EtchDisabledText, option, this)) {
        const QPen pen = painter->pen();
        // The etched look is a light copy one pixel down and right; it must be drawn before the
        // real text, which then covers it.
        painter->setPen(option->palette.light().color());
        painter->drawText(textRect.translated(1, 1), flags, text);
        painter->setPen(pen);
    }
    painter->drawText(textRect, flags, text);
    painter->restore();
    // 9. Sub-menu arrow.
    if (option->menuItemType == QStyleOptionMenuItem::SubMenu) {
        const QString arrowImage = cAttributeValue(QStringLiteral("ArrowImage"), textStatus);
        if (!arrowImage.isEmpty()) {
            const QImage image(arrowImage);
            QRect target(QPoint(0, 0), image.size());
            target.moveCenter(markRect.center());
            painter->drawImage(target.topLeft(), image);
        } else {
            QStyleOptionMenuItem copy(*option);
            copy.rect = markRect;
            copy.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
            // The arrow gets the highlighted text colour through ButtonText, on a copy so that the
            // caller's option stays as it was.
            if (selected)
                copy.palette.setColor(QPalette::ButtonText, option->palette.highlightedText().color());
            style->drawPrimitive(option->direction == Qt::RightToLeft ? QStyle::PE_IndicatorArrowLeft
                                                                      : QStyle::PE_IndicatorArrowRight,
                &copy, painter, this);
        }
    }
}

void CustomMenu::resizeEvent(QResizeEvent* event)
{
    cResizeEvent();
    QWidget::resizeEvent(event);
}

void CustomMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QMenu::changeEvent(event);
}

void CustomMenu::customEvent(QEvent* event)
{
    cCustomEvent(event);
}

// The layout reparents the widget to this menu, which then owns it. With a null widget no layout
// is made and the object acts as an ordinary submenu.
CInterWidgetMenu::CInterWidgetMenu(QWidget* widget, QWidget* parent)
    : CustomMenu(parent)
    , m_pWidget(widget)
{
    if (widget) {
        auto* layout = new QHBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(widget);
        setLayout(layout);
    }
}

CInterWidgetMenu::~CInterWidgetMenu() = default;

// The popup takes the widget's size alone; actions added to such a menu are not counted in.
QSize CInterWidgetMenu::sizeHint() const
{
    return m_pWidget ? m_pWidget->sizeHint() : QMenu::sizeHint();
}
