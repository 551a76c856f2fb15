/*
 * Gives QComboBox a list widget of its own, which holds plain items, check boxes or buttons, and
 * can open a separate window with a given widget instead. Combo box and list share one model. In
 * multi-check mode m_mapCheckItems maps flags to texts and m_nMultiValue holds the set flags: a
 * toggled box reaches onMultiCheckChanged, which updates the value, and initComboBoxOption turns
 * it back into the text painted on the closed box. showPopup chooses between window and list, and
 * keepOnScreen corrects the position of either.
 */
#include "skinkit/CustomComboBox.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <basekit/VeskFunction.h>

#include "CComboBoxListView.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomCheckBox.h"
#include "skinkit/CustomMainWindow.h"
#include "skinkit/CustomPushButton.h"

class CustomComboBoxPrivate {
public:
    bool m_bMultiCheck = false;
    // May contain bits that no item stands for; toggling a box changes only the bits of its own
    // key and leaves these in place.
    int m_nMultiValue = 0;
    QMap<int, QString> m_mapCheckItems;
    CustomMainWindow* m_pPopupWindow = nullptr;
    // While not empty, this replaces the painted text in both modes.
    QString m_strDisplayText;
    // Null means that the list is used, even if m_pPopupWindow still exists from an earlier
    // widget.
    QWidget* m_pPopupWidget = nullptr;
    CComboBoxListView* m_pList = nullptr;
    bool m_bListStyled = false;
};

// ---- list view and delegate ---------------------------------------------------

// Made without a parent: setView moves the list into the popup container,
// and a list that starts inside the combo box's window would make that move
// walk the focus chain of the whole window (every row editor of a long
// feature tree, once per combo box).
CComboBoxListView::CComboBoxListView(CustomComboBox* comboBox)
    : QListWidget(nullptr)
    , m_pComboBox(comboBox)
{
}

QStyleOptionViewItem CComboBoxListView::viewOptions() const
{
    QStyleOptionViewItem option = QListWidget::viewOptions();
    option.showDecorationSelected = true;
    // The list does not have the combo box as its parent widget, so the font is fetched from it
    // explicitly.
    if (m_pComboBox)
        option.font = m_pComboBox->font();
    return option;
}

void CComboBoxListView::resizeEvent(QResizeEvent* event)
{
    resizeContents(viewport()->width(), contentsSize().height());
    QListWidget::resizeEvent(event);
}

CComboBoxListDelegate::CComboBoxListDelegate(CustomComboBox* comboBox)
    : QStyledItemDelegate(comboBox)
    , m_pComboBox(comboBox)
{
}

// Draws the current row in two passes: first without text over the full width, then with the text
// in a rectangle that ends before the tick. Long text is thus cut short instead of running under
// the tick, and the row's background still reaches the edge.
void CComboBoxListDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    initStyleOption(&copy, index);
    QStyle* style = copy.widget ? copy.widget->style() : QApplication::style();
    copy.rect.adjust(1, 1, -1, -1);
    if (m_pComboBox && index.row() == m_pComboBox->currentIndex()) {
        const QImage tick(QStringLiteral(":/Skinkit/Control/Menu_Tick.png"));
        // With the right edge at 199 and a tick 12 wide, x is 176 and the text may reach 175.
        const int x = copy.rect.right() - 11 - tick.width();
        const int y = copy.rect.top() + (copy.rect.height() - tick.height()) / 2;
        const QString text = copy.text;
        copy.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &copy, painter, copy.widget);
        copy.text = text;
        copy.rect.setRight(x - 1);
        style->drawControl(QStyle::CE_ItemViewItem, &copy, painter, copy.widget);
        painter->drawImage(x, y, tick);
        return;
    }
    style->drawControl(QStyle::CE_ItemViewItem, &copy, painter, copy.widget);
}

// ---- combo box ------------------------------------------------------------------

CustomComboBox::CustomComboBox(QWidget* parent, StyleSelector selector, bool multiCheck)
    : QComboBox(parent)
    , CustomObject(this, QStringLiteral("Default"))
    , d(new CustomComboBoxPrivate)
{
    d->m_bMultiCheck = multiCheck;
    // The list first: a font or style change of a combo box without its own
    // list makes QComboBox build a default popup with a view of its own,
    // only for setView to throw both away.
    d->m_pList = new CComboBoxListView(this);
    // A view does not own its delegate; the combo box as parent takes care of deleting it.
    d->m_pList->setItemDelegate(new CComboBoxListDelegate(this));
    // Has to come before setView, which hands the combo box's model to a view that has a different
    // one, and a QListWidget accepts no model but its own.
    setModel(d->m_pList->model());
    connect(d->m_pList, &QListWidget::itemClicked, this, &CustomComboBox::onListItemClicked);
    setView(d->m_pList);
    cSetClassName(QLatin1String(metaObject()->className()));
    cSetStyleSelector(styleSelectorText(selector));
    cResetAllValue();
}

CustomComboBox::~CustomComboBox()
{
    // Frees just the record of pointers and flags; the list has belonged to the combo box since
    // setView.
    delete d;
}

QString CustomComboBox::styleSelectorText(int selector)
{
    switch (selector) {
    case Default:
        return QStringLiteral("Default");
    case DarkBlack:
        return QStringLiteral("DarkBlack");
    case GrayWhite:
        return QStringLiteral("GrayWhite");
    default:
        return QString();
    }
}

void CustomComboBox::cSetComboBoxStyleSelector(StyleSelector selector)
{
    cSetStyleSelector(styleSelectorText(selector));
    // The check boxes receive the selector when they are created, so they are built anew. The
    // value survives, but rows added by cAddButtonItem are cleared with the rest.
    if (d->m_bMultiCheck)
        cSetMultiCheckItems(d->m_mapCheckItems);
    update();
}

void CustomComboBox::cSetMultiCheckItems(const QMap<int, QString>& items)
{
    // The argument may be d->m_mapCheckItems itself, as in cSetComboBoxStyleSelector. The loop
    // runs over a copy, which is cheap because QMap shares its data.
    const QMap<int, QString> copy = items;
    d->m_pList->clear();
    d->m_mapCheckItems = copy;
    for (auto it = copy.constBegin(); it != copy.constEnd(); ++it) {
        auto* item = new QListWidgetItem(d->m_pList);
        // Qt's drop-down picks a row and closes only if the row is selectable, so without the flag
        // the list stays open while several boxes are ticked.
        item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        auto* box = new CustomCheckBox(this, CustomCheckBox::GrayWhite);
        box->cSetStyleSelector(cStyleSelector());
        box->setText(it.value());
        box->cSetUserData(it.key());
        d->m_pList->setItemWidget(item, box);
        // Set before the connection is made, so that filling the list does not count as a change
        // by the user.
        box->setChecked(VeskInterface::testFlag(it.key(), d->m_nMultiValue));
        connect(box, &QCheckBox::stateChanged, this, &CustomComboBox::onMultiCheckChanged);
    }
    update();
}

// May be called before the items exist: the value is kept, and cSetMultiCheckItems applies it to
// the boxes later. Sends no sigMultiValueChanged.
void CustomComboBox::cSetMultiCheckValue(int value)
{
    d->m_nMultiValue = value;
    update();
    if (d->m_mapCheckItems.isEmpty())
        return;
    for (int row = 0; row < d->m_pList->count(); ++row) {
        auto* box = qobject_cast<CustomCheckBox*>(d->m_pList->itemWidget(d->m_pList->item(row)));
        // Rows with a button, or with no widget, have no box to set.
        if (!box)
            continue;
        // Without the disconnection, each setChecked that changes a box would run
        // onMultiCheckChanged and announce a change halfway through the loop.
        disconnect(box, &QCheckBox::stateChanged, this, &CustomComboBox::onMultiCheckChanged);
        box->setChecked(VeskInterface::testFlag(box->cUserData().toInt(), value));
        connect(box, &QCheckBox::stateChanged, this, &CustomComboBox::onMultiCheckChanged);
    }
}

int CustomComboBox::cGetMultiCheckValue() const
{
    return d->m_nMultiValue;
}

void CustomComboBox::cSetCustomDisplayText(const QString& text)
{
    d->m_strDisplayText = text;
}

void CustomComboBox::cAddButtonItem(QString text)
{
    auto* item = new QListWidgetItem(d->m_pList);
    // Keeps the row from being chosen as an item; the button lying on it is a widget of its own
    // and still receives clicks.
    item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    auto* button = new CustomPushButton(this, CustomPushButton::Default);
    // Uses the combo box's width at the time of the call, and a later resize does not adjust the
    // button.
    button->setFixedSize(width(), 30);
    button->setText(text);
    button->cSetFontColor(QStringLiteral("DB_COLOR_Custom_ComboBox_Font"), Custom::Normal);
    button->cSetFontColor(QStringLiteral("DB_COLOR_Custom_ComboBox_Font_Hover"), Custom::Hover);
    button->cSetFontColor(QStringLiteral("DB_COLOR_Custom_ComboBox_Font_Pressed"), Custom::Pressed);
    d->m_pList->setItemWidget(item, button);
    connect(button, &QPushButton::clicked, this, &CustomComboBox::sigButtonClicked);
}

// Passing null brings the list back as the pop-up; the window stays and is used again for the next
// widget.
void CustomComboBox::cSetCustomPopupWidget(QWidget* widget)
{
    d->m_pPopupWidget = widget;
    if (!widget)
        return;
    if (!d->m_pPopupWindow) {
        d->m_pPopupWindow = new CustomMainWindow(this);
        d->m_pPopupWindow->cSetTitleVisible(false);
        d->m_pPopupWindow->cSetBorderWidth(0, Custom::AllEdge, Custom::Normal);
        d->m_pPopupWindow->cSetBorderRadius(0, Custom::AllCorner, Custom::Normal);
    }
    d->m_pPopupWindow->cSetCentralWidget(widget);
}

CustomMainWindow* CustomComboBox::cGetCustomPopupWindows() const
{
    return d->m_pPopupWindow;
}

QWidget* CustomComboBox::viewParent() const
{
    return view() ? view()->parentWidget() : nullptr;
}

bool CustomComboBox::isMultiCheck() const
{
    return d->m_bMultiCheck;
}

void CustomComboBox::initComboBoxOption(QStyleOptionComboBox* option) const
{
    if (!option)
        return;
    initStyleOption(option);
    if (!d->m_strDisplayText.isEmpty()) {
        option->currentText = d->m_strDisplayText;
        return;
    }
    if (!d->m_bMultiCheck)
        return;
    QString text;
    // QMap runs in key order, so the texts follow the flags and not the order of ticking. With 1
    // as "A", 2 as "B" and 4 as "C", the flags 1 and 4 give "A;C"; no flag set gives an empty
    // text.
    for (auto it = d->m_mapCheckItems.constBegin(); it != d->m_mapCheckItems.constEnd(); ++it) {
        if (!VeskInterface::testFlag(it.key(), d->m_nMultiValue))
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(';');
        text += it.value();
    }
    option->currentText = text;
}

// The list and its frame are only seen in the popup: styled at its first
// showing, since a style sheet is parsed again for every widget that sets
// it and a feature page holds hundreds of combo boxes that are never opened.
void CustomComboBox::styleList()
{
    if (d->m_bListStyled)
        return;
    d->m_bListStyled = true;
    d->m_pList->setStyleSheet(Custom::styleSheet(Custom::CustomListView));
    if (QWidget* frame = viewParent())
        frame->setStyleSheet(
            QStringLiteral("QFrame{outline: 0px;border : 0px; background:transparent;padding:0px;}"));
}

void CustomComboBox::showPopup()
{
    if (d->m_pPopupWidget && d->m_pPopupWindow) {
        CustomMainWindow* window = d->m_pPopupWindow;
        if (window->isVisible())
            window->hide();
        const QPoint below = mapToGlobal(QPoint(0, height() - 1));
        // The size has to be final before keepOnScreen, which works from the window's geometry.
        window->setFixedSize(d->m_pPopupWidget->size());
        window->move(below + QPoint(0, 4));
        keepOnScreen(window);
        window->cPopup();
        // Disabling a widget takes the keyboard focus from it, so the combo box is enabled again
        // without the focus.
        setEnabled(false);
        setEnabled(true);
        return;
    }
    styleList();
    QComboBox::showPopup();
    if (QWidget* frame = viewParent()) {
        // Done after QComboBox::showPopup, which places the frame itself and would undo it. A
        // combo box 120 wide with a hint of 130 gets a list of 144.
        frame->setFixedWidth(qMax(width() + 24, sizeHint().width()));
        frame->move(frame->x(), frame->y() + 6);
        keepOnScreen(frame);
    }
}

void CustomComboBox::keepOnScreen(QWidget* popup) const
{
    // Qt placed the list on the screen at its own width; wider and lower, a
    // list beside the screen's edge would run past it.
    QScreen* screen = QGuiApplication::screenAt(mapToGlobal(rect().center()));
    // screenAt finds nothing when the combo box's centre lies off every screen; the pop-up's own
    // screen is the second choice.
    if (!screen)
        screen = popup->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QRect at = popup->frameGeometry();
    // Right is handled before left, and bottom before top, so a pop-up larger than the screen
    // keeps its upper left corner in view. On a screen from 0 to 1919, one 300 wide at 1700 ends
    // at 1999 and is moved to 1620.
    if (at.right() > room.right())
        at.moveRight(room.right());
    if (at.left() < room.left())
        at.moveLeft(room.left());
    if (at.bottom() > room.bottom())
        at.moveBottom(room.bottom());
    if (at.top() < room.top())
        at.moveTop(room.top());
    if (at.topLeft() != popup->frameGeometry().topLeft())
        popup->move(at.topLeft());
}

void CustomComboBox::hidePopup()
{
    // Either kind of pop-up may be open, so both are hidden.
    if (d->m_pPopupWindow)
        d->m_pPopupWindow->hide();
    QComboBox::hidePopup();
}

QSize CustomComboBox::sizeHint() const
{
    QSize size = QComboBox::sizeHint();
    size.rwidth() += 7;
    return size;
}

// A click that the box's hitButton accepts is handled by the box. One that it refuses, such as on
// the text beside the image, passes on to the list and toggles the box here, so a click never
// counts twice. Rows without a check box are ignored.
void CustomComboBox::onListItemClicked(QListWidgetItem* item)
{
    if (auto* box = qobject_cast<CustomCheckBox*>(d->m_pList->itemWidget(item)))
        box->toggle();
}

// Finds the box through sender(), so it works only as a slot; a direct call returns without
// effect.
void CustomComboBox::onMultiCheckChanged(int state)
{
    auto* box = qobject_cast<CustomCheckBox*>(sender());
    if (!box)
        return;
    const int key = box->cUserData().toInt();
    // From a value of 5, ticking key 2 gives 7 and unticking key 4 gives 1. Any state other than
    // fully checked clears the key's bits.
    if (state == Qt::Checked)
        d->m_nMultiValue |= key;
    else
        d->m_nMultiValue &= ~key;
    emit sigMultiValueChanged();
    update();
}

void CustomComboBox::paintEvent(QPaintEvent* event)
{
    if (!styleSheet().isEmpty()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStyleOptionComboBox option;
    initComboBoxOption(&option);
    QPainter painter(this);
    cDrawWidget(Custom::ComboBox, &painter, QRect(0, 0, width(), height()), &option);
}

void CustomComboBox::wheelEvent(QWheelEvent* event)
{
    // Neither the current item nor an enclosing scroll area reacts.
    event->accept();
}

void CustomComboBox::keyPressEvent(QKeyEvent* event)
{
    cRespondHotKey(event);
    QComboBox::keyPressEvent(event);
}

void CustomComboBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QComboBox::changeEvent(event);
}

void CustomComboBox::customEvent(QEvent* event)
{
    cCustomEvent(event);
}
