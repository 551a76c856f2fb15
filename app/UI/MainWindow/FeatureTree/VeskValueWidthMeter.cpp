/*
 * Works out how many pixels a row's value cell needs. valueWidth takes the row's text and editor
 * kind from textsOf, then adds the text's width in the font of a hidden probe editor to what that
 * editor's frame and buttons take, its chrome. Results are kept per row, per text within a kind,
 * and per kind for the chrome; reset drops them together with the probes, because they depend on
 * skin and font. The probes are children of the given parent and are held through QPointer, so
 * either side may be destroyed first.
 */
#include "VeskValueWidthMeter.h"

#include "CTreeEnumationItemValue.h"
#include "CTreeIntergerItemValue.h"
#include "CTreeItemValue.h"
#include "QPropertyLineEdit.h"
#include "VeskPropertySpinBox.h"
#include "VeskPropertyTreeItem.h"

#include <skinkit/Custom.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomQssHelper.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

namespace {

// The width the measuring editors are laid out at: what their frames take
// does not depend on it.
constexpr int kProbeWidth = 200;
constexpr int kProbeHeight = 32;

// Integers in these representations are shown in a line edit, others in a spin box; textsOf
// chooses the kind by this.
bool isTextRepresentation(const QString& representation)
{
    return representation == QLatin1String("HexNumber") || representation == QLatin1String("IPV4Address")
        || representation == QLatin1String("MACAddress") || representation == QLatin1String("PureNumber");
}

// The room a line edit gives its text, as it draws it: inside its frame and
// text margins, two pixels clear on each side.
int lineEditRoom(const QLineEdit* edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    // A line edit without a frame must count 0 here, or the style would take off a border that is
    // not drawn.
    opt.lineWidth
        = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    const QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    // Contents 196 wide with text margins of 5 on each side leave 196 - 10 - 4 = 182 for the text.
    return room.marginsRemoved(edit->textMargins()).width() - 4;
}

} // namespace

VeskValueWidthMeter::VeskValueWidthMeter(bool lightLooks, QWidget* parent)
    : m_bLightLooks(lightLooks)
    , m_pParent(parent)
{
    // -1 marks a kind not measured yet; 0 cannot, because it is a possible result.
    m_chrome.fill(-1);
}

VeskValueWidthMeter::~VeskValueWidthMeter()
{
    // If the parent went first it has deleted the probes, the pointers are null and the delete
    // does nothing.
    for (QPointer<QWidget>& e : m_editors)
        delete e.data();
}

void VeskValueWidthMeter::reset()
{
    // The probes are deleted rather than restyled, so the next measurement builds them under the
    // new skin. The measure count is a running total and is kept.
    for (QPointer<QWidget>& e : m_editors) {
        delete e.data();
        e.clear();
    }
    m_chrome.fill(-1);
    m_measured.clear();
    for (QHash<QString, int>& advances : m_advances)
        advances.clear();
}

VeskValueWidthMeter::Kind VeskValueWidthMeter::textsOf(
    VeskPropertyTreeItem* item, bool chinese, QStringList* texts)
{
    // Held until return, as every text below is read from the item's value.
    VeskItemDataLocker lock(item);
    CTreeItemValue* value = item->value();
    if (!value)
        return None;
    const QString tag = item->tagName();
    if (tag == QLatin1String("Enumeration")) {
        auto* entries = dynamic_cast<CTreeEnumationItemValue*>(value);
        if (!entries)
            return None;
        // The entry shown, as the box names it; another one chosen, or the
        // other language, is measured when the row shows it. A text in the
        // other language would also load its fonts.
        const QString shown = entries->displayValue();
        const QStringList cn = entries->displayListCN();
        // The Chinese name is found by the position of the shown entry. With entries Off and On,
        // On shown and only one Chinese name, position 1 is out of range and On itself is
        // measured.
        const int at = entries->displayList().indexOf(shown);
        *texts = QStringList { chinese && at >= 0 && at < cn.size() ? cn.at(at) : shown };
        return Combo;
    }
    if (tag == QLatin1String("Integer") || tag == QLatin1String("IntReg")) {
        auto* number = dynamic_cast<CTreeIntergerItemValue*>(value);
        if (!number)
            return None;
        *texts = QStringList { number->displayValue() };
        return isTextRepresentation(number->representation()) ? Line : Spin;
    }
    if (tag == QLatin1String("Float") || tag == QLatin1String("Converter") || tag == QLatin1String("String")
        || tag == QLatin1String("StringReg")) {
        *texts = QStringList { value->displayValue() };
        return Line;
    }
    if (tag == QLatin1String("Command")) {
        *texts = QStringList { chinese ? QStringLiteral("执行") : QStringLiteral("Execute") };
        return Button;
    }
    if (tag == QLatin1String("CustomTagNameFlatFieldCorrection")) {
        *texts = QStringList { chinese ? QStringLiteral("打开工具") : QStringLiteral("Open Tool") };
        return Button;
    }
    // Any other tag needs no width, and valueWidth answers 0 for it.
    return None;
}

QWidget* VeskValueWidthMeter::editor(Kind kind)
{
    // The parent is a QPointer too, so once the view's widget is gone no probe is made.
    if (kind <= None || kind >= KindCount || !m_pParent)
        return nullptr;
    if (m_editors[kind])
        return m_editors[kind];
    // As the row delegate makes them.
    QWidget* made = nullptr;
    switch (kind) {
    case Combo:
        made = new CustomComboBox(
            m_pParent, m_bLightLooks ? CustomComboBox::GrayWhite : CustomComboBox::DarkBlack);
        break;
    case Line:
        made = new QPropertyLineEdit(
            m_pParent, m_bLightLooks ? CustomLineEdit::GrayWhite : CustomLineEdit::DarkBlack);
        break;
    case Spin:
        made = new VeskPropertySpinBox(m_pParent, m_bLightLooks ? Custom::GrayWhite : Custom::DarkBlack);
        break;
    case Button:
        made = new CustomPushButton(m_pParent, CustomPushButton::DarkBlack);
        break;
    default:
        return nullptr;
    }
    made->hide();
    // The font family is set before polishing and before any measurement, since both the texts and
    // the frame are measured on this widget.
    if (auto* helper = dynamic_cast<CustomQssHelper*>(made))
        helper->cSetPrivateFontFamily(Custom::globalFontFamily(Custom::En_us));
    made->ensurePolished();
    const QSize size(kProbeWidth, kProbeHeight);
    made->resize(size);
    // A hidden widget is laid out only when shown: the spin box places its
    // line edit now.
    QResizeEvent resized(size, QSize());
    // sendEvent delivers at once, so the layout is done before the probe is first measured.
    QCoreApplication::sendEvent(made, &resized);
    m_editors[kind] = made;
    return made;
}

int VeskValueWidthMeter::chromeOf(Kind kind)
{
    if (m_chrome[kind] >= 0)
        return m_chrome[kind];
    QWidget* e = editor(kind);
    // Not stored, so a later call can still measure the kind once an editor can be made.
    if (!e)
        return 0;
    // Starts at the full width, so an editor matching no branch below counts as having no chrome.
    int room = kProbeWidth;
    if (auto* combo = qobject_cast<CustomComboBox*>(e)) {
        QStyleOptionComboBox opt;
        combo->initComboBoxOption(&opt);
        opt.rect = combo->rect();
        opt.editable = false;
        opt.subControls = QStyle::SC_All;
        const QRect field
            = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        // The skin's box draws its text from 8 pixels in to 2 short of the
        // field's width; one with a style sheet of its own, in the field.
        room = combo->styleSheet().isEmpty() ? field.width() - 9 : field.width();
    } else if (auto* spin = qobject_cast<CustomSpinBox64*>(e)) {
        // The spin box's buttons lie outside its inner line edit, so the room of that edit already
        // leaves them out.
        room = lineEditRoom(spin->interLineEdit());
    } else if (auto* line = qobject_cast<QLineEdit*>(e)) {
        room = lineEditRoom(line);
    } else if (auto* button = qobject_cast<CustomPushButton*>(e)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.rect = button->rect();
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button).width();
    }
    // A combo field 172 wide without its own style sheet leaves room for 163, so the chrome is 200
    // - 163 = 37. A room wider than the probe is cut to 0 chrome, which also keeps the result from
    // looking unmeasured.
    m_chrome[kind] = qMax(0, kProbeWidth - room);
    return m_chrome[kind];
}

int VeskValueWidthMeter::valueWidth(VeskPropertyTreeItem* item, bool chinese)
{
    if (!item)
        return 0;
    QStringList texts;
    const Kind kind = textsOf(item, chinese, &texts);
    if (kind == None)
        return 0;
    // The item's address is only a key and is not followed. Should another item come to have it,
    // the entry is used only if kind and texts match, and the width depends on nothing else until
    // a reset.
    auto found = m_measured.find(item);
    if (found != m_measured.end() && found->kind == kind && found->texts == texts)
        return found->width;
    ++m_nMeasures;
    QWidget* e = editor(kind);
    if (!e)
        return 0;
    const QWidget* shown = e;
    // A spin box draws its value in its inner line edit, so that widget's font is the one to
    // measure with.
    if (auto* spin = qobject_cast<CustomSpinBox64*>(e))
        shown = spin->interLineEdit();
    const QFontMetrics metrics(shown->font());
    // Kept per kind because the same text can have another width in another editor's font.
    QHash<QString, int>& advances = m_advances[kind];
    int widest = 0;
    for (const QString& text : qAsConst(texts)) {
        auto known = advances.constFind(text);
        if (known == advances.constEnd())
            known = advances.insert(text, metrics.horizontalAdvance(text));
        widest = qMax(widest, *known);
    }
    // A text 58 wide in a box with 37 of chrome needs 95.
    const int width = widest + chromeOf(kind);
    m_measured.insert(item, { kind, texts, width });
    return width;
}
