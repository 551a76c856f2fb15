/*
 * Checks how a widget tree shows its texts, in two ways. overflows() has a Finder walk the shown
 * widgets, work out for each kind how much room its style leaves the text, and list the texts
 * whose font measure is larger. lowContrast() instead grabs the tree as a picture and compares the
 * colours found where the buttons' texts stand. Both measure by the widgets' present sizes, styles
 * and scroll positions, so the layout has to be settled before they are called, and both return
 * one line per finding, an empty list meaning none.
 */
#include "TextFit.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace TextFit {

namespace {

// Rows of an item view looked at, at most: a log of many thousand lines is
// measured on what it shows, not on every line it holds.
constexpr int kMaxIndexes = 20000;

// Gives the text as drawn, without its shortcut marks: "&File" becomes "File", "A&&B" becomes
// "A&B", and a single '&' at the very end is dropped. Counting the marks would make a text seem
// wider than it is.
QString withoutMnemonics(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                out += QLatin1Char('&');
            ++i;
            if (i < text.size() && text.at(i) != QLatin1Char('&'))
                out += text.at(i);
            continue;
        }
        out += text.at(i);
    }
    return out;
}

// Lines may be set closer than the font's line spacing by a widget that
// draws them itself; closer than the font's ascent they would overlap.
QSize textSize(const QFontMetrics& fm, const QString& text)
{
    QStringList lines
        = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    // Line breaks at the end add no height, but one line is kept, so an empty text still measures
    // one line high.
    while (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    // The first line counts with the font's full height and each further one with the ascent, the
    // closest that lines can stand. With a height of 17 and an ascent of 13, three lines need 17 +
    // 2 * 13 = 43.
    return QSize(width, fm.height() + (lines.size() - 1) * fm.ascent());
}

QString plainOf(const QString& text)
{
    if (Qt::mightBeRichText(text))
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

// Whether tooltips excuse cut texts in the check under way; the check runs
// on the GUI thread, one at a time.
bool g_tipsExcuse = true;

// A text cut on purpose is fine when its tooltip gives the whole of it.
bool tipHoldsWhole(const QString& tip, const QString& text)
{
    if (!g_tipsExcuse)
        return false;
    // Both sides lose their markup and have runs of white space turned into single blanks, so a
    // tooltip that breaks its lines elsewhere still matches. The tooltip may say more than the
    // text, but an empty text is not excused by it.
    const QString whole = plainOf(text).simplified();
    return !whole.isEmpty() && plainOf(tip).simplified().contains(whole);
}

// The part of `w` its ancestors let it draw in, in its own coordinates. The
// content of a scroll area may run past the viewport: it is scrolled to, so
// the viewport does not cut it.
QRect visibleRect(const QWidget* w)
{
    QRect r = w->rect();
    // Climbs from the widget to its window and cuts the rectangle by each ancestor on the way.
    // Reaching a scroll area's viewport ends the climb, so neither the viewport nor anything above
    // it cuts the result.
    for (const QWidget* child = w; !child->isWindow() && child->parentWidget();
         child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
            if (area->viewport() == parent)
                break;
        // The parent's rectangle is moved into the widget's coordinates first. A widget 50 wide at
        // x = 80 in a parent 100 wide sees that parent from -80 to 19, which leaves it 20 visible
        // pixels.
        r &= QRect(w->mapFrom(parent, QPoint(0, 0)), parent->size());
    }
    return r;
}

// The editor an item view keeps in one of its cells (or the line edit of a
// spin box that is one): it shows the cell's value, which has to fit when
// the user is not typing in it.
bool isCellEditor(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent)
        return false;
    // The line edit inside a spin box counts as a cell editor when the spin box itself sits in a
    // view's viewport, hence the second look one level up.
    if (qobject_cast<const QAbstractSpinBox*>(parent))
        return isCellEditor(parent);
    const auto* view = qobject_cast<const QAbstractItemView*>(parent->parentWidget());
    return view && view->viewport() == parent;
}

// Collects the findings of one overflow check. run() picks a check method by widget class; each of
// these works out the size its text needs and the room it has, and hands both to report(), which
// keeps the misfits. The findings are not cleared between runs, so an object serves for one run.
// An item view's headers are child widgets and so are checked on their own, not by checkView().
class Finder {
public:
    explicit Finder(QWidget* root)
        : m_root(root)
    {
    }

    QStringList run()
    {
        // findChildren() searches the whole tree below the root but leaves out the root, which is
        // therefore added by hand.
        QList<QWidget*> widgets = m_root->findChildren<QWidget*>();
        widgets.prepend(m_root);
        for (QWidget* w : widgets) {
            if (!shown(w))
                continue;
            // The header has to be asked for before the item view: QHeaderView derives from
            // QAbstractItemView, so the other way round checkView() would take the headers.
            if (auto* header = qobject_cast<QHeaderView*>(w))
                checkHeader(header);
            else if (auto* view = qobject_cast<QAbstractItemView*>(w))
                checkView(view);
            else if (auto* label = qobject_cast<QLabel*>(w))
                checkLabel(label);
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                checkButton(button);
            else if (auto* tabs = qobject_cast<QTabBar*>(w))
                checkTabs(tabs);
            else if (auto* combo = qobject_cast<QComboBox*>(w))
                checkCombo(combo);
            else if (auto* edit = qobject_cast<QLineEdit*>(w))
                checkLineEdit(edit);
        }
        return m_found;
    }

private:
    // Shown as part of the root's window: other windows (menus, pop-ups,
    // dialogs) parented to it are not its business.
    bool shown(const QWidget* w) const
    {
        // The climb stops at the root without asking whether it is a window, so a dialog can be
        // the root while a dialog parented to it is left out. isHidden() tells of each widget's
        // own state, which is why the parents in between are asked too.
        for (const QWidget* p = w; p != m_root; p = p->parentWidget()) {
            if (!p || p->isHidden() || p->isWindow())
                return false;
        }
        return !m_root->isHidden();
    }

    void report(const QObject* where, const QString& text, QSize need, QSize room)
    {
        // A text that fills its room exactly still fits. Too little in one direction is enough for
        // a finding.
        if (need.width() <= room.width() && need.height() <= room.height())
            return;
        m_found << QStringLiteral("%1 %2 '%3' needs %4x%5 in %6x%7")
                       .arg(QLatin1String(where->metaObject()->className()), where->objectName(), text)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(std::max(room.width(), 0))
                       .arg(std::max(room.height(), 0));
    }

    // Width within the text's own room, height within what the widget shows:
    // styles leave padding around a text that a tall font may use.
    void reportIn(const QWidget* w, const QString& text, QSize need, const QRect& textRoom)
    {
        // A widget with nothing left to see gives no finding here; it is taken as not shown rather
        // than as cut.
        const QRect visible = visibleRect(w);
        if (visible.isEmpty())
            return;
        const QRect room = textRoom & visible;
        report(w, text, need, QSize(room.width(), visible.height()));
    }

    void checkLabel(QLabel* label)
    {
        const QString text = label->text();
        if (text.isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || label->movie())
            return;
        if (tipHoldsWhole(label->toolTip(), text))
            return;
        // Follows the label's own choice: under AutoText it is the text's look that decides
        // whether it is laid out as rich text.
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        const QRect visible = visibleRect(label);
        if (visible.isEmpty())
            return;
        if (rich || label->wordWrap()) {
            // The label lays such text out itself; its own measure is the
            // one it draws by.
            QSize need = label->QLabel::sizeHint();
            // With word wrap the width can shrink to what the label cannot break up, so the
            // minimum hint gives the width, and the height is what the text takes at the label's
            // present width. The plain size hint would ask for a width that wrapping makes
            // needless. Naming QLabel in the hint calls passes over a subclass's own hints.
            if (label->wordWrap())
                need = QSize(label->QLabel::minimumSizeHint().width(), label->heightForWidth(label->width()));
            const QRect room = label->rect() & visible;
            report(label, plainOf(text), need, room.size());
            return;
        }
        // QLabel treats '&' as a shortcut mark when it has a buddy; otherwise the character is
        // drawn and has to be measured.
        const QString shown = label->buddy() ? withoutMnemonics(text) : text;
        QRect room = label->contentsRect();
        const int margin = label->margin();
        room.adjust(margin, margin, -margin, -margin);
        int indent = label->indent();
        const QFontMetrics fm(label->font());
        // QLabel's own rule for an indent that is not set: a framed label indents by half the
        // width of an 'x', so 4 pixels for an 'x' of 8. Without a frame the value stays negative
        // and no room is taken off.
        if (indent < 0 && label->frameWidth() > 0)
            indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
        if (indent > 0) {
            const Qt::Alignment align = label->alignment();
            // The indent comes off the edge the text is aligned to. Text centred across the label
            // has none, so its room stays whole.
            if (align & Qt::AlignLeft)
                room.setLeft(room.left() + indent);
            else if (align & Qt::AlignRight)
                room.setRight(room.right() - indent);
        }
        reportIn(label, shown, textSize(fm, shown), room);
    }

    void checkButton(QAbstractButton* button)
    {
        const QString text = withoutMnemonics(button->text());
        if (text.isEmpty() || tipHoldsWhole(button->toolTip(), text))
            return;
        QStyle* style = button->style();
        const QFontMetrics fm(button->font());
        QSize need = textSize(fm, text);
        const QSize icon = button->icon().isNull() ? QSize() : button->iconSize();
        // The starting room is the whole button. The branches below narrow it by what the style
        // gives push buttons, tool buttons, check boxes and radio buttons; a button of another
        // class keeps it as it is.
        QRect room = button->rect();
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            QStyleOptionButton opt;
            opt.initFrom(push);
            // The style gets the raw text with its marks, as when the button is painted, while the
            // size needed was measured without them.
            opt.text = push->text();
            opt.icon = push->icon();
            opt.iconSize = push->iconSize();
            if (push->isFlat())
                opt.features |= QStyleOptionButton::Flat;
            if (push->menu()) {
                opt.features |= QStyleOptionButton::HasMenu;
                // The menu arrow is added to what the text needs instead of being taken off the
                // room; the comparison comes out the same.
                need.rwidth() += style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, push);
            }
            if (push->isDefault())
                opt.features |= QStyleOptionButton::DefaultButton;
            if (push->autoDefault())
                opt.features |= QStyleOptionButton::AutoDefaultButton;
            room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
            // The icon and a gap of 4 pixels share the line with the text: 50 pixels of text
            // beside a 16 pixel icon need 70.
            if (icon.isValid())
                need.rwidth() += icon.width() + 4;
        } else if (auto* tool = qobject_cast<QToolButton*>(button)) {
            Qt::ToolButtonStyle shape = tool->toolButtonStyle();
            // This value stands for no layout of its own. It has to be turned into the style's
            // actual choice before the comparisons below, or none of them would match.
            if (shape == Qt::ToolButtonFollowStyle)
                shape = Qt::ToolButtonStyle(style->styleHint(QStyle::SH_ToolButtonStyle, nullptr, tool));
            // Such a button draws its icon and no text. Without an icon the check goes on, as the
            // text is then all there is to draw.
            if (icon.isValid() && shape == Qt::ToolButtonIconOnly)
                return;
            QStyleOptionToolButton opt;
            opt.initFrom(tool);
            opt.subControls = QStyle::SC_ToolButton;
            // The arrow part is named in the option so that the style can leave it out of the
            // rectangle it returns for the button itself.
            if (tool->popupMode() == QToolButton::MenuButtonPopup) {
                opt.subControls |= QStyle::SC_ToolButtonMenu;
                opt.features |= QStyleOptionToolButton::MenuButtonPopup;
            }
            opt.text = tool->text();
            opt.icon = tool->icon();
            opt.iconSize = tool->iconSize();
            opt.toolButtonStyle = shape;
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, tool);
            room = style->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, tool)
                       .adjusted(frame, frame, -frame, -frame);
            // Beside the icon the widths add up; under it the wider of the two counts and the
            // heights add up. A text of 40x17 below an icon of 24x24 needs 40x41.
            if (icon.isValid() && shape == Qt::ToolButtonTextBesideIcon)
                need.rwidth() += icon.width() + 4;
            else if (icon.isValid() && shape == Qt::ToolButtonTextUnderIcon)
                need = QSize(std::max(need.width(), icon.width()), need.height() + icon.height());
        } else if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
            const bool check = qobject_cast<QCheckBox*>(button);
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            opt.icon = button->icon();
            opt.iconSize = button->iconSize();
            room = style->subElementRect(
                check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, button);
            if (icon.isValid())
                need.rwidth() += icon.width() + 4;
        }
        reportIn(button, text, need, room);
    }

    void checkTabs(QTabBar* bar)
    {
        QStyle* style = bar->style();
        // On these shapes the text runs along the side of the widget, so its length is held
        // against the tab's height.
        const bool vertical = bar->shape() == QTabBar::RoundedWest || bar->shape() == QTabBar::RoundedEast
            || bar->shape() == QTabBar::TriangularWest || bar->shape() == QTabBar::TriangularEast;
        for (int i = 0; i < bar->count(); ++i) {
            const QString text = withoutMnemonics(bar->tabText(i));
            const QRect tab = bar->tabRect(i);
            // Tabs scrolled out of the bar are not shown.
            if (text.isEmpty() || !bar->isTabVisible(i) || !bar->rect().contains(tab))
                continue;
            // The tooltip counts as an excuse when the bar shortens its texts with an ellipsis.
            // With eliding off a text that does not fit is reported whatever the tooltip says.
            if (bar->elideMode() != Qt::ElideNone && tipHoldsWhole(bar->tabToolTip(i), text))
                continue;
            QStyleOptionTab opt;
            opt.initFrom(bar);
            opt.rect = tab;
            opt.text = bar->tabText(i);
            opt.icon = bar->tabIcon(i);
            opt.iconSize = bar->iconSize();
            opt.shape = bar->shape();
            opt.documentMode = bar->documentMode();
            // Buttons on the tab, such as a close button, take their width from the text, so the
            // style has to know their sizes before it is asked for the text's rectangle.
            if (QWidget* left = bar->tabButton(i, QTabBar::LeftSide))
                opt.leftButtonSize = left->size();
            if (QWidget* right = bar->tabButton(i, QTabBar::RightSide))
                opt.rightButtonSize = right->size();
            if (i == bar->currentIndex())
                opt.state |= QStyle::State_Selected;
            QRect room = style->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
            QSize need = textSize(QFontMetrics(bar->font()), text);
            // A text of 60x17 becomes a need of 17x60 on a vertical bar.
            if (vertical)
                need.transpose();
            room &= visibleRect(bar);
            // Along the text, the style's text rectangle is the limit; across it the whole tab is,
            // since a tall font may use the padding there.
            report(bar, text, need,
                vertical ? QSize(tab.width(), room.height()) : QSize(room.width(), tab.height()));
        }
    }

    // Measures the entry now selected. The entries in the pop-up list belong to another window and
    // are not looked at.
    void checkCombo(QComboBox* combo)
    {
        const QString text = combo->currentText();
        // An editable box shows its text in its own line edit.
        if (combo->isEditable() || text.isEmpty() || tipHoldsWhole(combo->toolTip(), text))
            return;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = false;
        opt.frame = combo->hasFrame();
        opt.currentText = text;
        opt.currentIcon = combo->itemIcon(combo->currentIndex());
        opt.iconSize = combo->iconSize();
        opt.subControls = QStyle::SC_All;
        QRect room
            = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        // The skin's own combo box draws its text itself, from 8 pixels in to
        // 2 pixels short of the edit field's width, clipped there.
        if (combo->inherits("CustomComboBox") && combo->styleSheet().isEmpty())
            room = QRect(QPoint(8, room.top()), QPoint(room.width() - 2, room.bottom()));
        QSize need = textSize(QFontMetrics(combo->font()), text);
        // The current entry's icon stands in the same field as the text; at 16 pixels wide it adds
        // 16 + 4 = 20.
        if (!opt.currentIcon.isNull())
            need.rwidth() += opt.iconSize.width() + 4;
        reportIn(combo, text, need, room);
    }

    void checkLineEdit(QLineEdit* edit)
    {
        // The line edit of an editable combo box is passed over, and so is a spin box's, unless
        // that spin box is the editor of an item view's cell.
        const bool cell = isCellEditor(edit);
        if (qobject_cast<QComboBox*>(edit->parentWidget())
            || (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) && !cell))
            return;
        // What is typed may run past the field and scroll; only a field the
        // user does not type in has to show its whole text, as has a cell's
        // editor showing the cell's value. A field the window cuts off,
        // though, hides what is typed for good.
        if ((!edit->isReadOnly() && !cell) || edit->hasFocus()) {
            // Here the field's size is held against its visible part, whatever its text: a field
            // 120 wide of which 90 show is reported even when empty. A field that is hidden
            // altogether is not.
            const QRect visible = visibleRect(edit);
            if (!visible.isEmpty())
                report(edit, edit->displayText(), edit->size(), visible.size());
            return;
        }
        const QString text = edit->displayText();
        // In a spin box the tooltip is looked for on the box, not on the line edit inside it.
        const QWidget* owner
            = qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) ? edit->parentWidget() : edit;
        if (text.isEmpty() || tipHoldsWhole(owner->toolTip(), edit->text()))
            return;
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        // A frameless field passes a line width of 0, so that the style does not take a frame off
        // the contents it returns.
        opt.lineWidth
            = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        room = room.marginsRemoved(edit->textMargins());
        room.adjust(2, 0, -2, 0); // the line edit's own margin on each side of the text
        reportIn(edit, text, textSize(QFontMetrics(edit->font()), text), room);
    }

    void checkHeader(QHeaderView* header)
    {
        QAbstractItemModel* model = header->model();
        if (!model)
            return;
        const Qt::Orientation orientation = header->orientation();
        QStyle* style = header->style();
        const QRect visible = visibleRect(header);
        if (visible.isEmpty())
            return;
        for (int logical = 0; logical < header->count(); ++logical) {
            const int size = header->sectionSize(logical);
            if (header->isSectionHidden(logical) || size <= 0)
                continue;
            // Texts come from the model by logical section, the numbering the size and hidden
            // state are asked in too, so columns moved by the user stay matched.
            const QString text = model->headerData(logical, orientation, Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            if (tipHoldsWhole(model->headerData(logical, orientation, Qt::ToolTipRole).toString(), text))
                continue;
            QFont font = header->font();
            const QVariant fontData = model->headerData(logical, orientation, Qt::FontRole);
            // The model's font may set a few properties alone, bold for instance; resolve() fills
            // in the rest from the header's font. Measuring with the header's font would make a
            // bold title seem narrower than it is.
            if (fontData.canConvert<QFont>())
                font = qvariant_cast<QFont>(fontData).resolve(font);
            QStyleOptionHeader opt;
            opt.initFrom(header);
            // The section is placed at the origin instead of where it stands. That is enough here,
            // as the label's width is used and not its position.
            opt.rect = orientation == Qt::Horizontal ? QRect(0, 0, size, header->height())
                                                     : QRect(0, 0, header->width(), size);
            opt.section = logical;
            opt.orientation = orientation;
            opt.text = text;
            opt.fontMetrics = QFontMetrics(font);
            if (orientation == Qt::Horizontal)
                opt.state |= QStyle::State_Horizontal;
            const QVariant align = model->headerData(logical, orientation, Qt::TextAlignmentRole);
            opt.textAlignment = align.isValid() ? Qt::Alignment(align.toInt()) : header->defaultAlignment();
            // The sort arrow takes part of the label's width in many styles, so a title may fit
            // until its column is sorted by. Qt's header itself maps ascending order to the arrow
            // named SortDown.
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
                opt.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder
                    ? QStyleOptionHeader::SortDown
                    : QStyleOptionHeader::SortUp;
            QSize need = textSize(opt.fontMetrics, text);
            const QVariant decoration = model->headerData(logical, orientation, Qt::DecorationRole);
            // An icon in the title is counted with the style's small icon size and one header
            // margin as the gap.
            if (decoration.isValid() && !decoration.isNull())
                need.rwidth() += style->pixelMetric(QStyle::PM_SmallIconSize, &opt, header)
                    + style->pixelMetric(QStyle::PM_HeaderMargin, &opt, header);
            const QRect label = style->subElementRect(QStyle::SE_HeaderLabel, &opt, header);
            // A column title may use the visible height of the header; a row title has the height
            // of its own row.
            const int shownHeight = orientation == Qt::Horizontal ? visible.height() : size;
            report(header, text, need, QSize(label.width(), shownHeight));
        }
    }

    void checkView(QAbstractItemView* view)
    {
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        // Cells are compared in the viewport's coordinates, those of visualRect(), so the part of
        // the viewport cut off by other widgets is taken away first.
        QRect viewport = view->viewport()->rect() & visibleRect(view->viewport());
        if (viewport.isEmpty())
            return;
        // Where the view cannot scroll any further, what lies past its edge is
        // cut for good; elsewhere it is only scrolled away.
        const bool fixedX = view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
            || view->horizontalScrollBar()->value() == view->horizontalScrollBar()->maximum();
        const bool fixedY = view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
            || view->verticalScrollBar()->value() == view->verticalScrollBar()->maximum();
        // The walks count this down by reference, one per cell and not per row: a table with four
        // shown or hidden columns is walked for at most 5000 rows.
        int budget = kMaxIndexes;
        const auto visit = [&](const QModelIndex& index) {
            const QRect rect = view->visualRect(index);
            if (rect.isEmpty() || !rect.intersects(viewport))
                return;
            // A row cut at the top is scrolled past; one cut at the bottom
            // or the right is only fine where the view scrolls on to it.
            if (rect.top() < viewport.top() || rect.left() < viewport.left())
                return;
            // Take a viewport ending at 199 and a row ending at 210. While the view can still
            // scroll down the row is passed over; at the end of the scroll range it is measured,
            // with its cut height as the room.
            if ((rect.bottom() > viewport.bottom() && !fixedY)
                || (rect.right() > viewport.right() && !fixedX))
                return;
            checkIndex(view, index, rect, viewport);
        };
        if (auto* tree = qobject_cast<QTreeView*>(view))
            walkTree(tree, visit, budget);
        else
            walkFlat(view, QModelIndex(), visit, budget);
    }

    template <typename Visit> void walkTree(QTreeView* tree, const Visit& visit, int& budget)
    {
        QHeaderView* header = tree->header();
        // Starts at the row drawn at the top, so rows scrolled past cost none of the budget. When
        // no item lies at that point the walk starts at the model's first row.
        QModelIndex row = tree->indexAt(QPoint(0, 0));
        if (!row.isValid())
            row = tree->model()->index(0, 0, tree->rootIndex());
        // The item found at the point may be in any column. The row is followed by its first
        // column, from which the loop below counts the others.
        row = row.sibling(row.row(), 0);
        const int bottom = tree->viewport()->height();
        for (; row.isValid() && budget > 0; row = tree->indexBelow(row)) {
            const QRect first = tree->visualRect(row);
            // indexBelow() goes down the rows as they are laid out, so the first one at or past
            // the lower edge ends the walk.
            if (first.top() >= bottom)
                break;
            const int columns = tree->model()->columnCount(row.parent());
            for (int column = 0; column < columns && budget > 0; ++column, --budget) {
                if (header->isSectionHidden(column))
                    continue;
                // A spanned row draws its first column across the full width and the others not at
                // all, so it is left after column 0.
                if (column > 0 && tree->isFirstColumnSpanned(row.row(), row.parent()))
                    break;
                visit(row.sibling(row.row(), column));
            }
        }
    }

    template <typename Visit>
    void walkFlat(QAbstractItemView* view, const QModelIndex& parent, const Visit& visit, int& budget)
    {
        QAbstractItemModel* model = view->model();
        auto* table = qobject_cast<QTableView*>(view);
        auto* list = qobject_cast<QListView*>(view);
        // An invalid parent stands for the view's own root, which need not be the model's: a view
        // may show the children of one item.
        const QModelIndex root = parent.isValid() ? parent : view->rootIndex();
        const int rows = model->rowCount(root);
        // A list view draws a single column of its model, the one modelColumn() names, however
        // many the model has.
        const int columns = list ? 1 : model->columnCount(root);
        for (int r = 0; r < rows && budget > 0; ++r) {
            if ((table && table->isRowHidden(r)) || (list && list->isRowHidden(r)))
                continue;
            // Walks from the model's first row, so cells scrolled out of sight count against the
            // budget too, though visit() drops them by their rectangle. A hidden row is skipped
            // before it costs anything.
            for (int c = 0; c < columns && budget > 0; ++c, --budget) {
                if (table && table->isColumnHidden(c))
                    continue;
                const QModelIndex index = model->index(r, list ? list->modelColumn() : c, root);
                visit(index);
            }
        }
    }

    // Rebuilds the style option the view would paint this cell with, asks the style for the text's
    // place in it, and reports a text that is too large. The features for check box, icon and text
    // have to be set before that question, since the style shares the cell out among them.
    void checkIndex(
        QAbstractItemView* view, const QModelIndex& index, const QRect& rect, const QRect& viewport)
    {
        const QVariant display = index.data(Qt::DisplayRole);
        if (!display.isValid() || display.isNull())
            return;
        QStyleOptionViewItem opt;
        opt.initFrom(view);
        opt.widget = view;
        // Keeps the result from depending on where the mouse pointer happens to be.
        opt.state &= ~QStyle::State_MouseOver;
        opt.font = view->font();
        QStyle* style = view->style();
        const int small = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
        // Without an icon size set on the view the style's small icon size is used, as a square.
        opt.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(small, small);
        opt.decorationPosition = QStyleOptionViewItem::Left;
        opt.decorationAlignment = Qt::AlignCenter;
        opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        opt.textElideMode = view->textElideMode();
        opt.showDecorationSelected
            = style->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, view);
        opt.index = index;
        opt.rect = rect;
        bool wrap = false;
        if (auto* tree = qobject_cast<QTreeView*>(view))
            wrap = tree->wordWrap();
        else if (auto* table = qobject_cast<QTableView*>(view))
            wrap = table->wordWrap();
        else if (auto* list = qobject_cast<QListView*>(view))
            wrap = list->wordWrap();
        // Wrapped text takes the lines it needs; its height is the row's.
        if (wrap)
            return;

        // Fonts, alignment, check state and icon come from the model by role, and a cell that
        // leaves one unset keeps the view's default filled in above.
        const QVariant font = index.data(Qt::FontRole);
        if (font.canConvert<QFont>())
            opt.font = qvariant_cast<QFont>(font).resolve(opt.font);
        opt.fontMetrics = QFontMetrics(opt.font);
        const QVariant align = index.data(Qt::TextAlignmentRole);
        if (align.isValid())
            opt.displayAlignment = Qt::Alignment(align.toInt());
        const QVariant check = index.data(Qt::CheckStateRole);
        // A check box takes width from the text, so a cell without a valid check state must not
        // claim one: its room would come out too narrow.
        if (check.isValid() && !check.isNull()) {
            opt.features |= QStyleOptionViewItem::HasCheckIndicator;
            opt.checkState = Qt::CheckState(check.toInt());
        }
        const QVariant decoration = index.data(Qt::DecorationRole);
        if (decoration.isValid() && !decoration.isNull()) {
            switch (decoration.userType()) {
            case QMetaType::QIcon: {
                opt.features |= QStyleOptionViewItem::HasDecoration;
                opt.icon = qvariant_cast<QIcon>(decoration);
                // An icon that has no picture as large as asked for is drawn smaller: with 32x32
                // asked and 16x16 at hand, 16x16 is reserved and the text gets the rest.
                const QSize actual = opt.icon.actualSize(opt.decorationSize);
                opt.decorationSize = opt.decorationSize.boundedTo(actual);
                break;
            }
            // A colour is drawn as a patch of the decoration size set above.
            case QMetaType::QColor:
                opt.features |= QStyleOptionViewItem::HasDecoration;
                break;
            case QMetaType::QImage: {
                opt.features |= QStyleOptionViewItem::HasDecoration;
                const QImage image = qvariant_cast<QImage>(decoration);
                // The size in pixels is divided by the picture's pixel ratio to get the size it is
                // laid out in: 64 pixels at a ratio of 2 take 32.
                opt.decorationSize = image.size() / image.devicePixelRatio();
                break;
            }
            case QMetaType::QPixmap: {
                opt.features |= QStyleOptionViewItem::HasDecoration;
                const QPixmap pixmap = qvariant_cast<QPixmap>(decoration);
                opt.decorationSize = pixmap.size() / pixmap.devicePixelRatio();
                break;
            }
            default:
                break;
            }
        }
        // The delegate turns numbers and dates into text by locale, and that text is the one to
        // measure. With a delegate of another class the value's plain string form is used.
        const auto* delegate = qobject_cast<const QStyledItemDelegate*>(view->itemDelegate(index));
        const QString text = delegate ? delegate->displayText(display, opt.locale) : display.toString();
        if (text.isEmpty())
            return;
        opt.features |= QStyleOptionViewItem::HasDisplay;
        opt.text = text;
        // As with tabs, the tooltip excuses a text the view shortens with an ellipsis; with
        // eliding off it does not.
        if (view->textElideMode() != Qt::ElideNone
            && tipHoldsWhole(index.data(Qt::ToolTipRole).toString(), text))
            return;

        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
        // The style keeps a focus frame's margin and a pixel clear on each
        // side of the text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect room = textRect.adjusted(margin, 0, -margin, 0) & viewport;
        // A row cut at the viewport's edge cuts its text once the text's
        // own lines reach past that edge.
        QSize need = textSize(opt.fontMetrics, text);
        // For centred text the height needed is the distance from the row's top to the text's
        // lower edge. In a row of 30 a text of 18 ends at 30 - 12 / 2 = 24, so the row may be cut
        // to 26 without a finding, but not to 22.
        if (opt.displayAlignment & Qt::AlignVCenter)
            need.setHeight(rect.height() - (rect.height() - need.height()) / 2);
        const QRect shown = rect & viewport;
        report(view, text, need, QSize(room.width(), shown.height()));
    }

    QWidget* m_root;
    QStringList m_found;
};

// Relative luminance as used for WCAG contrast, from 0 for black to 1 for white. The channels are
// made linear before they are weighted; on the raw values the ratios would come out wrong.
double luminance(QRgb rgb)
{
    const auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrastOf(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The result
    // runs from 1 for equal colours to 1.05 / 0.05 = 21 for black and white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in `room` of `picture` against the face
// around it; 0 when nothing is drawn there.
double textContrast(const QImage& picture, const QRect& room)
{
    const QRect r = room & picture.rect();
    if (r.isEmpty())
        return 0;
    // Counts how often each colour occurs in the room. The alpha bits are set so that pixels of
    // the same colour share one key.
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
    // The most frequent colour is taken as the face. This relies on the room showing more
    // background than text.
    QRgb face = 0;
    int most = -1;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > most) {
            most = it.value();
            face = it.key();
        }
    double best = 1.0;
    // The colour furthest from the face stands for the text. Smoothed edges give shades in
    // between, which an average would let pull the result down. A room of one colour gives 1.0, so
    // a text that cannot be told from its face is caught.
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        best = std::max(best, contrastOf(face, it.key()));
    return best;
}

} // namespace

// Lists the buttons under root, root included if it is one, whose text stands out from its face by
// less than minimum; a contrast equal to minimum passes. A null root gives an empty list.
QStringList lowContrast(QWidget* root, double minimum)
{
    QStringList found;
    if (!root)
        return found;
    // The window as it is drawn: a button's face may be its parent's.
    const QImage picture = root->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<QAbstractButton*> buttons = root->findChildren<QAbstractButton*>();
    if (auto* self = qobject_cast<QAbstractButton*>(root))
        buttons.prepend(self);
    for (QAbstractButton* button : qAsConst(buttons)) {
        const QString text = withoutMnemonics(button->text());
        // Visibility is asked relative to the root, so the check also works on a root that is not
        // on screen. The root is exempt from the question, being the widget that was grabbed.
        if (text.trimmed().isEmpty() || (button != root && !button->isVisibleTo(root)))
            continue;
        bool ownWindow = false;
        // A button in a pop-up or dialog parented to the root is not in the root's picture, and
        // its place there would show something else. The loop ends before the root, which may be a
        // window itself.
        for (const QWidget* p = button; p && p != root; p = p->parentWidget())
            ownWindow = ownWindow || p->isWindow();
        if (ownWindow)
            continue;
        if (auto* tool = qobject_cast<QToolButton*>(button))
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                continue;
        // A check box's text stands beside its box; a button's anywhere on
        // its face, within the frame.
        QRect room = button->rect().adjusted(3, 3, -3, -3);
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            room = button->style()->subElementRect(qobject_cast<QCheckBox*>(button)
                    ? QStyle::SE_CheckBoxContents
                    : QStyle::SE_RadioButtonContents,
                &opt, button);
        }
        room &= visibleRect(button);
        if (room.isEmpty())
            continue;
        // Up to here the room is in the button's coordinates; the picture's are the root's.
        room.translate(button->mapTo(root, QPoint(0, 0)));
        // Outside the picture the button is not drawn: a page taller than
        // its window lays buttons out past the window's edge.
        room &= picture.rect();
        if (room.isEmpty())
            continue;
        const double contrast = textContrast(picture, room);
        if (contrast < minimum)
            found << QStringLiteral("%1 %2 '%3' contrast %4 below %5")
                         .arg(QLatin1String(button->metaObject()->className()), button->objectName(), text)
                         .arg(contrast, 0, 'f', 2)
                         .arg(minimum, 0, 'f', 2);
    }
    return found;
}

QStringList overflows(QWidget* root, Tips tips)
{
    if (!root)
        return {};
    // The setting is a global read by tipHoldsWhole(). It is put back to excusing after the run,
    // so a strict check does not carry over to later ones.
    g_tipsExcuse = tips == Tips::Excuse;
    const QStringList found = Finder(root).run();
    g_tipsExcuse = true;
    return found;
}

} // namespace TextFit
