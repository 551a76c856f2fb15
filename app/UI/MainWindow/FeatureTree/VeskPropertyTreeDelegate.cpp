/*
 * Makes, fills, places and paints the value editors of a feature tree's rows and passes user edits
 * back to the model. An item's tag picks a creator and a loader from two parallel tables, and
 * buildValue turns the editor's state back into a value. A user action reaches one of the two
 * commit slots, which emits commitData; setModelData acts only during that emit. Loaders cut the
 * editor's signal while they fill it, so a refresh doesn't come back as a write. Items can be
 * filled by value readers meanwhile, so their values are used under the item's data lock, which is
 * released before the model writes.
 */
#include "VeskPropertyTreeDelegate.h"

#include "CTreeBooleanItemValue.h"
#include "CTreeCommandItemValue.h"
#include "CTreeCustomDrawItemValue.h"
#include "CTreeCustomWaterMarkItemValue.h"
#include "CTreeEnumationItemValue.h"
#include "CTreeFloatItemValue.h"
#include "CTreeIntergerItemValue.h"
#include "CTreeItemValue.h"
#include "CTreeStringItemValue.h"
#include "QPropertyLineEdit.h"
#include "VeskFeatureDrawWidget.h"
#include "VeskFeatureTreeView.h"
#include "VeskPropertySpinBox.h"
#include "VeskPropertyTreeModel.h"
#include "VeskValueWidthMeter.h"

#include <COMMONINTERFACE.h>
#include <IVeskFeaturePanel.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomPushButton.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QPainter>
#include <QPen>
#include <QSet>
#include <QStyle>
#include <QTextDocument>

namespace {

// These strings are compared exactly, case included, with an item's tagName(), and they key both
// the creator and the loader table. A row whose tag differs in a single letter gets no editor, and
// valueText gives no text for it.
const QString kTagBoolean = QStringLiteral("Boolean");
const QString kTagCommand = QStringLiteral("Command");
const QString kTagInteger = QStringLiteral("Integer");
const QString kTagIntReg = QStringLiteral("IntReg");
const QString kTagEnumeration = QStringLiteral("Enumeration");
const QString kTagFloat = QStringLiteral("Float");
const QString kTagConverter = QStringLiteral("Converter");
const QString kTagString = QStringLiteral("String");
const QString kTagStringReg = QStringLiteral("StringReg");
const QString kTagDraw = QStringLiteral("CustomTagNameDraw");
const QString kTagWatermark = QStringLiteral("CustomTagNameWatermark");
const QString kTagEvent = QStringLiteral("CustomTagNameEvent");
const QString kTagCCM = QStringLiteral("CustomTagNameCCM");
const QString kTagPalettes = QStringLiteral("CustomTagNamePalettesMode");
const QString kTagFlatField = QStringLiteral("CustomTagNameFlatFieldCorrection");

// Integer representations edited as text.
bool isTextRepresentation(const QString& representation)
{
    // Decides between the two editors of an integer row: a line edit for these four, a spin box
    // for every other representation, including an empty one.
    return representation == QLatin1String("HexNumber") || representation == QLatin1String("IPV4Address")
        || representation == QLatin1String("MACAddress") || representation == QLatin1String("PureNumber");
}

VeskPropertyTreeItem* itemOf(const QModelIndex& index)
{
    // An invalid index has a null model, and qobject_cast turns that, like a model of another
    // class, into null. Methods that may be called with such an index test the result; the
    // creators and loaders use it unchecked because createEditor and setEditorData have tested it
    // already.
    auto* model = qobject_cast<const VeskPropertyTreeModel*>(index.model());
    return model ? model->itemFromIndex(index) : nullptr;
}

QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// The editors that take the skin's English font family as their own.
void setGlobalFont(QWidget* editor)
{
    // A cross cast from the widget to its skin helper base; an editor without that base keeps the
    // font it has.
    if (auto* helper = dynamic_cast<CustomQssHelper*>(editor))
        helper->cSetPrivateFontFamily(Custom::globalFontFamily(Custom::En_us));
}

} // namespace

VeskPropertyTreeDelegate::VeskPropertyTreeDelegate(VeskPropertyTreeItem::ParentType kind, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_eParentType(kind)
{
}

VeskPropertyTreeDelegate::~VeskPropertyTreeDelegate()
{
    // An editor torn down with the view may still report editingFinished.
    m_bDestroying = true;
}

int VeskPropertyTreeDelegate::valueWidth(VeskPropertyTreeItem* item) const
{
    // Made on first use because it needs the viewport of the view, which has to be this delegate's
    // parent. With another parent the width is 0 and the next call tries again.
    if (!m_pValueMeter) {
        auto* view = qobject_cast<QAbstractItemView*>(parent());
        if (!view)
            return 0;
        m_pValueMeter = std::make_unique<VeskValueWidthMeter>(lightLooks(), view->viewport());
    }
    return m_pValueMeter->valueWidth(item, language() == QLatin1String("CH"));
}

void VeskPropertyTreeDelegate::resetValueWidths()
{
    // Nothing to forget before the first valueWidth call, so the meter is not created just to be
    // reset.
    if (m_pValueMeter)
        m_pValueMeter->reset();
}

int VeskPropertyTreeDelegate::valueCellMargin(
    const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.rect = option.rect;
    const int width = opt.rect.width();
    // The width is read first because editorRect shrinks opt.rect. An empty tag will do, since the
    // tag changes only the rectangle's top and height. In a value cell 200 px wide, editorRect
    // takes 5 px on the left and 10 on the right before the style lays out the text, so the margin
    // is at least 15 if the style stays within that rectangle.
    return width - editorRect(opt, index, QString()).width();
}

void VeskPropertyTreeDelegate::setIsCanEdit(bool editable)
{
    // Editors already open keep their state until setEditorData runs for them again.
    m_bEditable = editable;
}

void VeskPropertyTreeDelegate::setCurMoveItem(VeskPropertyTreeItem* item)
{
    // Not owned. paint compares the pointer with the row's item and doesn't dereference it; null
    // ends the marking. No repaint is requested here.
    m_pCurMoveItem = item;
}

void VeskPropertyTreeDelegate::clearInfo()
{
}

QString VeskPropertyTreeDelegate::language() const
{
    return getMatchLangue(m_eParentType);
}

QString VeskPropertyTreeDelegate::valueText(VeskPropertyTreeItem* item) const
{
    // A null result and an empty one differ: paint leaves the style option as it is for null, but
    // takes an empty string as the value to show.
    const QString tag = item->tagName();
    CTreeItemValue* value = item->value();
    if (!value)
        return QString();
    const bool chinese = language() == QLatin1String("CH");
    // The captions match those the loaders put on the buttons, so a row looks alike before and
    // after its editor exists. They don't depend on the item's value, hence no lock yet.
    if (tag == kTagCommand)
        return chinese ? QStringLiteral("执行") : QStringLiteral("Execute");
    if (tag == kTagFlatField)
        return chinese ? QStringLiteral("打开工具") : QStringLiteral("Open Tool");
    // The rows of the other kinds draw their own editors at once.
    static const QSet<QString> kTextRows = { kTagBoolean, kTagInteger, kTagIntReg, kTagEnumeration, kTagFloat,
        kTagConverter, kTagString, kTagStringReg };
    if (!kTextRows.contains(tag))
        return QString();
    VeskItemDataLocker lock(item);
    if (auto* enumeration = dynamic_cast<CTreeEnumationItemValue*>(value); enumeration && chinese) {
        // As the combo box would show it.
        const QStringList english = enumeration->displayList();
        const QStringList shown = enumeration->displayListCN();
        // The two lists are parallel: the position of the English text selects the Chinese one.
        // With English {Off, On}, Chinese entries at the same two positions and the value "On",
        // position 1 is taken. If the text isn't found or the Chinese list is too short, the plain
        // display value below is used.
        const int at = english.indexOf(enumeration->displayValue());
        if (at >= 0 && at < shown.size())
            return shown.at(at);
    }
    const QString text = value->displayValue();
    // A null display value becomes an empty, non-null string, so that a text row with no value
    // isn't mistaken for a row without text.
    return text.isNull() ? QStringLiteral("") : text;
}

const QStringList& VeskPropertyTreeDelegate::paletteImageNames()
{
    // The order matters: fillEntries pairs picture i with entry i of the palette enumeration, by
    // position and not by name.
    static const QStringList names = { QStringLiteral("mode1_WhiteHot"), QStringLiteral("mode2_BlackHot"),
        QStringLiteral("mode3_Fusion1"), QStringLiteral("mode4_Rainbow"), QStringLiteral("mode5_Fusion2"),
        QStringLiteral("mode6_Ironbow1"), QStringLiteral("mode7_Ironbow2"), QStringLiteral("mode8_Sepia"),
        QStringLiteral("mode9_Color1"), QStringLiteral("mode10_Color2"), QStringLiteral("mode11_IceFire"),
        QStringLiteral("mode12_Rain"), QStringLiteral("mode13_GreenHot"), QStringLiteral("mode14_RedHot") };
    return names;
}

// ---- the user signal of each editor ----------------------------------------

namespace {

// Connects the one signal of an editor by which a user action reaches the
// delegate; false when the editor has none or it cannot be connected.
bool connectUserSignal(QWidget* editor, VeskPropertyTreeDelegate* delegate)
{
    using D = VeskPropertyTreeDelegate;
    // One signal per editor kind, so one action gives one commit. The line edit reports at the end
    // of editing and not at every key. Signals with an int go to the slot that takes one; the
    // others go to on_CommitData, which drops their arguments. A new editor class needs a branch
    // here, or finish deletes the editor.
    if (auto* line = qobject_cast<QPropertyLineEdit*>(editor))
        return QObject::connect(line, &QLineEdit::editingFinished, delegate, &D::on_CommitData);
    if (auto* spin = dynamic_cast<VeskPropertySpinBox*>(editor))
        return QObject::connect(spin, &CustomSpinBox64::valueChanged, delegate, &D::on_CommitData);
    if (auto* check = qobject_cast<CustomCheckBox*>(editor))
        return QObject::connect(check, &QCheckBox::stateChanged, delegate, &D::on_CommitData_Combox);
    if (auto* combo = qobject_cast<CustomComboBox*>(editor))
        return QObject::connect(
            combo, QOverload<int>::of(&QComboBox::currentIndexChanged), delegate, &D::on_CommitData_Combox);
    if (auto* button = qobject_cast<CustomPushButton*>(editor))
        return QObject::connect(button, &QPushButton::clicked, delegate, &D::on_CommitData);
    if (auto* draw = qobject_cast<VeskFeatureDrawWidget*>(editor))
        return QObject::connect(draw, &VeskFeatureDrawWidget::SigButtonClicked, delegate, &D::on_CommitData);
    return false;
}

// While an editor is filled from its item its user signal is off, so that
// loading never writes to the camera.
class QuietEditor {
public:
    QuietEditor(QWidget* editor, VeskPropertyTreeDelegate* delegate)
        : m_editor(editor)
        , m_delegate(delegate)
    {
        // Removes every connection from the editor to the delegate, whatever the signal, while
        // other receivers stay connected. The one made by finish goes too, so after the reconnect
        // there is again exactly one and a user action isn't committed twice.
        QObject::disconnect(m_editor, nullptr, m_delegate, nullptr);
    }
    // Runs on every way out of a loader, after its last change to the editor. Two of these nested
    // on one editor would reconnect it when the inner one ends, while the outer is still loading.
    ~QuietEditor() { connectUserSignal(m_editor, m_delegate); }
    // A copy would reconnect the signal a second time at its own end, and each user action would
    // then commit twice.
    QuietEditor(const QuietEditor&) = delete;
    QuietEditor& operator=(const QuietEditor&) = delete;

private:
    QWidget* m_editor;
    VeskPropertyTreeDelegate* m_delegate;
};

// Switching the guard on again would also end the 100 ms of a click just
// made (each write refills the row's editor), so it is switched only when it
// changes.
void setClickGuard(CustomPushButton* button, bool on)
{
    // A click index of zero or more is read as the guard being on.
    if (on != (button->cControlClickIndex() >= 0))
        button->cSetControlClickEvent(on);
}

} // namespace

// ---- creation ----------------------------------------------------------------

VeskPropertyTreeDelegate::Creator VeskPropertyTreeDelegate::creatorOf(const QString& tag)
{
    using D = VeskPropertyTreeDelegate;
    // Built on the first call and not at start-up, so the tag constants and the classes behind
    // them are ready. A tag added here also needs a loader that casts to the same editor class:
    // finish leaves most editors disabled, and without a matching loader they stay so. buildValue
    // must know the editor class as well.
    static const QMap<QString, Creator> creators = {
        { kTagEnumeration, &D::createEnumationEditor },
        { kTagBoolean, &D::createBoolEditor },
        { kTagInteger, &D::createIntegerEditor },
        { kTagIntReg, &D::createIntegerEditor },
        { kTagFloat, &D::createFloatEditor },
        { kTagConverter, &D::createFloatEditor },
        { kTagString, &D::createStringEditor },
        { kTagStringReg, &D::createStringEditor },
        { kTagCommand, &D::createCommandEditor },
        { kTagDraw, &D::createCustomDrawEditor },
        { kTagWatermark, &D::createCustomWaterMarkEditor },
        { kTagEvent, &D::createCustomWaterMarkEditor },
        { kTagCCM, &D::createCustomCCMEditor },
        { kTagPalettes, &D::createCustomPalettesModeEditor },
        { kTagFlatField, &D::createCustomFFCorrectionEditor },
    };
    // Null for an unknown tag; createEditor then makes no editor.
    return creators.value(tag, nullptr);
}

VeskPropertyTreeDelegate::Loader VeskPropertyTreeDelegate::loaderOf(const QString& tag)
{
    using D = VeskPropertyTreeDelegate;
    // Several tags share a loader just as they share a creator: IntReg loads like Integer,
    // Converter like Float, StringReg like String and the event row like the watermark row.
    static const QMap<QString, Loader> loaders = {
        { kTagEnumeration, &D::setEnumationEditorData },
        { kTagBoolean, &D::setBoolEditorData },
        { kTagInteger, &D::setIntegerEditorData },
        { kTagIntReg, &D::setIntegerEditorData },
        { kTagFloat, &D::setFloatEditorData },
        { kTagConverter, &D::setFloatEditorData },
        { kTagString, &D::setStringEditorData },
        { kTagStringReg, &D::setStringEditorData },
        { kTagCommand, &D::setCommandEditorData },
        { kTagDraw, &D::setCustomDrawEditorData },
        { kTagWatermark, &D::setCustomWaterMarkEditorData },
        { kTagEvent, &D::setCustomWaterMarkEditorData },
        { kTagCCM, &D::setCustomCCMEditorData },
        { kTagPalettes, &D::setCustomPalettesModeEditorData },
        { kTagFlatField, &D::setCustomFFCorrectionEditorData },
    };
    return loaders.value(tag, nullptr);
}

QWidget* VeskPropertyTreeDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A null return here is a normal answer: the view then has no editor for this cell, and paint
    // shows the value text if there is one.
    VeskPropertyTreeItem* item = itemOf(index);
    if (!item)
        return nullptr;
    const Creator creator = creatorOf(item->tagName());
    if (!creator)
        return nullptr;
    // The value readers may be filling the item meanwhile.
    VeskItemDataLocker lock(item);
    QWidget* editor = (this->*creator)(parent, option, index);
    if (editor) {
        // Records the editor's state in the item. Most editors are still disabled at this moment,
        // so setEditorData records it again once it has settled the real state.
        if (CTreeItemValue* value = item->value())
            value->m_strEditorStatus = value->createCurrentStauts(!editor->isEnabled());
    }
    return editor;
}

QWidget* VeskPropertyTreeDelegate::finish(
    QWidget* editor, const CTreeItemValue* value, bool disabled, bool globalFont) const
{
    // The editor carries its node's name, so it can be found by that name among its parent's
    // children.
    editor->setObjectName(value->m_strNodeName);
    // Disabled until setEditorData has filled it.
    if (disabled)
        editor->setEnabled(false);
    if (globalFont)
        setGlobalFont(editor);
    // The cast is needed because the delegate's create methods are const while a signal's receiver
    // can't be. An editor that can't report user actions is useless in the tree, so it is deleted
    // and callers must be ready for null.
    if (!connectUserSignal(editor, const_cast<VeskPropertyTreeDelegate*>(this))) {
        delete editor;
        return nullptr;
    }
    return editor;
}

QWidget* VeskPropertyTreeDelegate::createEnumationEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    CTreeItemValue* value = itemOf(index)->value();
    if (!value)
        return nullptr;
    // Created disabled, because its loader calls setEnabled from the item's read-only flag. The
    // same holds for the other creators that pass true here; those that pass false have loaders
    // that don't call setEnabled(true) for them.
    return finish(
        new CustomComboBox(parent, lightLooks() ? CustomComboBox::GrayWhite : CustomComboBox::DarkBlack),
        value, true, value->m_bGlobalFont);
}

QWidget* VeskPropertyTreeDelegate::createBoolEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    CTreeItemValue* value = itemOf(index)->value();
    if (!value)
        return nullptr;
    auto* check
        = new CustomCheckBox(parent, lightLooks() ? CustomCheckBox::GraySwitch : CustomCheckBox::DarkSwitch);
    QWidget* editor = finish(check, value, true, value->m_bGlobalFont);
    // Measured after finish, which may have changed the font. The fixed size keeps the switch from
    // being stretched to the width of the cell.
    if (editor)
        editor->setFixedSize(editor->sizeHint());
    return editor;
}

QWidget* VeskPropertyTreeDelegate::createIntegerEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* value = dynamic_cast<CTreeIntergerItemValue*>(itemOf(index)->value());
    if (!value)
        return nullptr;
    QWidget* editor = nullptr;
    // The editor class is fixed here. setIntegerEditorData later asks the editor what it is and
    // not the item, so both always agree.
    if (isTextRepresentation(value->representation()))
        editor = new QPropertyLineEdit(
            parent, lightLooks() ? CustomLineEdit::GrayWhite : CustomLineEdit::DarkBlack);
    else
        editor = new VeskPropertySpinBox(parent, lightLooks() ? Custom::GrayWhite : Custom::DarkBlack);
    return finish(editor, value, true, value->m_bGlobalFont);
}

QWidget* VeskPropertyTreeDelegate::createLineEdit(QWidget* parent, const QModelIndex& index) const
{
    CTreeItemValue* value = itemOf(index)->value();
    if (!value)
        return nullptr;
    return finish(
        new QPropertyLineEdit(parent, lightLooks() ? CustomLineEdit::GrayWhite : CustomLineEdit::DarkBlack),
        value, true, value->m_bGlobalFont);
}

QWidget* VeskPropertyTreeDelegate::createFloatEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Numbers are typed as text here; the float mode, the range and the increment come in with
    // setFloatEditorData and buildValue.
    return createLineEdit(parent, index);
}

QWidget* VeskPropertyTreeDelegate::createStringEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return createLineEdit(parent, index);
}

QWidget* VeskPropertyTreeDelegate::createCommandEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    CTreeItemValue* value = itemOf(index)->value();
    if (!value)
        return nullptr;
    // The font choice follows the kind of tree here, not the item's own m_bGlobalFont flag as in
    // the other rows.
    return finish(new CustomPushButton(parent, CustomPushButton::DarkBlack), value, true,
        m_eParentType == VeskPropertyTreeItem::ParentType_FeatureTree);
}

QWidget* VeskPropertyTreeDelegate::createCustomDrawEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* value = dynamic_cast<CTreeCustomDrawItemValue*>(itemOf(index)->value());
    // Only the draw kinds 0 and 1 have a widget; with any other number the row stays without an
    // editor.
    if (!value || value->m_nDrawKind < 0 || value->m_nDrawKind > 1)
        return nullptr;
    return finish(new VeskFeatureDrawWidget(value->m_nDrawKind, parent), value, false, false);
}

QWidget* VeskPropertyTreeDelegate::createCustomWaterMarkEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* value = dynamic_cast<CTreeCustomWaterMarkItemValue*>(itemOf(index)->value());
    if (!value)
        return nullptr;
    // Such a row can hold two check boxes, one in each column, both made here and told apart by
    // the column. A column with an empty text gets none.
    const bool nameColumn = index.column() == 0;
    const QString text = nameColumn ? value->m_strColumn0Text : value->m_strColumn1Text;
    if (text.isEmpty())
        return nullptr;
    auto* check = new CustomCheckBox(text, parent, CustomCheckBox::DarkBlack);
    // Set before finish connects stateChanged; the other way round, creating a box that starts
    // checked would commit a value at once.
    check->setCheckState(
        Qt::CheckState(nameColumn ? value->m_nColumn0CheckState : value->m_nColumn1CheckState));
    return finish(check, value, false, false);
}

QWidget* VeskPropertyTreeDelegate::createCustomCCMEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    if (!panel) {
        // Editors are created often, so the missing panel is reported once per run and not for
        // every attempt.
        static bool s_bLogged = false;
        if (!s_bLogged) {
            s_bLogged = true;
            qWarning("The colour-correction matrix row has no editor: the feature panel is not registered.");
        }
        return nullptr;
    }
    // The matrix editor writes its values itself; it needs no commit.
    return panel->createCCMWidget(itemOf(index), parent);
}

QWidget* VeskPropertyTreeDelegate::createCustomPalettesModeEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    CTreeItemValue* value = itemOf(index)->value();
    if (!value)
        return nullptr;
    auto* combo = new CustomComboBox(parent, CustomComboBox::GrayWhite);
    combo->setFixedHeight(32);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The entries are palette strips, 22 px high within the combo box's fixed 32 px.
    combo->setIconSize(QSize(182, 22));
    return finish(combo, value, false, value->m_bGlobalFont);
}

QWidget* VeskPropertyTreeDelegate::createCustomFFCorrectionEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    CTreeItemValue* value = itemOf(index)->value();
    if (!value)
        return nullptr;
    auto* button = new CustomPushButton(parent, CustomPushButton::DarkBlack);
    button->setIconSize(QSize(24, 24));
    button->cSetIcon(QStringLiteral(":/Vesk/btn/FFC tool.png"), Custom::Normal);
    button->cSetIconAlign(Qt::AlignLeft);
    return finish(button, value, false, false);
}

// ---- loading -----------------------------------------------------------------

void VeskPropertyTreeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (!editor || !index.isValid() || !index.model())
        return;
    VeskPropertyTreeItem* item = itemOf(index);
    if (!item)
        return;
    // Held over the whole fill, so that value, limits and read-only flag come from one state of
    // the item. The loaders read the item without taking the lock themselves.
    VeskItemDataLocker lock(item);
    if (const Loader loader = loaderOf(item->tagName()))
        (this->*loader)(editor, index);
    // Has to follow the loader, which may just have enabled the editor: a tree that can't be
    // edited overrides the item's own read-only flag.
    if (!m_bEditable)
        editor->setDisabled(true);
    // Taken last, so the status describes the state in which the editor is left.
    if (CTreeItemValue* value = item->value())
        value->m_strEditorStatus = value->createCurrentStauts(!editor->isEnabled());
}

void VeskPropertyTreeDelegate::setBoolEditorData(QWidget* editor, const QModelIndex& index) const
{
    VeskPropertyTreeItem* item = itemOf(index);
    auto* value = dynamic_cast<CTreeBooleanItemValue*>(item->value());
    auto* check = qobject_cast<CustomCheckBox*>(editor);
    if (!value || !check)
        return;
    // Without this, setChecked on a changed value would emit stateChanged and the value just read
    // from the camera would be written back to it. The other loaders use it for the same reason.
    QuietEditor quiet(check, const_cast<VeskPropertyTreeDelegate*>(this));
    check->setChecked(value->m_bValue);
    check->setEnabled(!item->readOnly());
}

void VeskPropertyTreeDelegate::setStringEditorData(QWidget* editor, const QModelIndex& index) const
{
    VeskPropertyTreeItem* item = itemOf(index);
    auto* value = dynamic_cast<CTreeStringItemValue*>(item->value());
    auto* line = qobject_cast<QPropertyLineEdit*>(editor);
    if (!value || !line)
        return;
    QuietEditor quiet(line, const_cast<VeskPropertyTreeDelegate*>(this));
    line->SetText(value->m_strValue, QPropertyLineEdit::Mode_Text);
    line->SetStringLength(value->m_nMaxLength);
    // Shows the beginning of a text that is longer than the field.
    line->setCursorPosition(0);
    line->setEnabled(!item->readOnly());
    if (item->readOnly())
        line->deselect();
}

void VeskPropertyTreeDelegate::setIntegerEditorData(QWidget* editor, const QModelIndex& index) const
{
    VeskPropertyTreeItem* item = itemOf(index);
    auto* value = dynamic_cast<CTreeIntergerItemValue*>(item->value());
    if (!value)
        return;
    // The range goes in ahead of the value, so the value isn't set while the limits of an earlier
    // fill are still in place. Clearing the text of an unreadable value has to come after
    // setValue, which would put a number back.
    if (auto* spin = dynamic_cast<VeskPropertySpinBox*>(editor)) {
        QuietEditor quiet(spin, const_cast<VeskPropertyTreeDelegate*>(this));
        spin->setRange(value->m_nMinValue, value->m_nMaxValue);
        spin->setValue(value->m_nValue);
        spin->setSingleStep(value->m_nIncrement);
        spin->setEnabled(!item->readOnly());
        spin->setToolTip(spin->rangeToolTip());
        // A value the camera could not give shows no number.
        if (value->unreadable())
            spin->interLineEdit()->clear();
        if (item->readOnly())
            spin->interLineEdit()->deselect();
    } else if (auto* line = qobject_cast<QPropertyLineEdit*>(editor)) {
        QuietEditor quiet(line, const_cast<VeskPropertyTreeDelegate*>(this));
        line->SetText(value->displayValue(), value->type());
        // Of the four text representations only this one gets a range. Here, as in float rows, the
        // maximum is passed first, while the spin box above takes the minimum first.
        if (value->representation() == QLatin1String("PureNumber"))
            line->SetRange(qint64(value->m_nMaxValue), qint64(value->m_nMinValue));
        line->setEnabled(!item->readOnly());
        line->setCursorPosition(0);
        if (item->readOnly())
            line->deselect();
    }
}

void VeskPropertyTreeDelegate::setFloatEditorData(QWidget* editor, const QModelIndex& index) const
{
    VeskPropertyTreeItem* item = itemOf(index);
    auto* value = dynamic_cast<CTreeFloatItemValue*>(item->value());
    auto* line = qobject_cast<QPropertyLineEdit*>(editor);
    if (!value || !line)
        return;
    QuietEditor quiet(line, const_cast<VeskPropertyTreeDelegate*>(this));
    line->SetText(value->displayValue(), QPropertyLineEdit::Mode_Float);
    line->SetRange(value->m_fMaxValue, value->m_fMinValue);
    line->setEnabled(!item->readOnly());
    line->setCursorPosition(0);
    if (item->readOnly())
        line->deselect();
}

namespace {

// The entries a combo box shows, and its current entry, for an enumeration.
void fillEntries(CustomComboBox* combo, CTreeEnumationItemValue* value, bool chinese, bool withPictures)
{
    // Clearing, adding and selecting entries all can emit currentIndexChanged, so the caller must
    // hold a QuietEditor during this call.
    combo->clear();
    const QStringList english = value->displayList();
    const QStringList cn = value->displayListCN();
    // Falls back to English when the item has no Chinese texts. The list must have the same order
    // as the English one, because the current index below is found in English and buildValue
    // translates it back the same way.
    const QStringList& shown = chinese && !cn.isEmpty() ? cn : english;
    if (withPictures) {
        const QStringList& names = VeskPropertyTreeDelegate::paletteImageNames();
        // value(i) gives an empty name past the last picture, where at(i) would assert. An entry
        // beyond the fourteenth therefore still appears, without a palette picture.
        for (int i = 0; i < shown.size(); ++i)
            combo->addItem(
                QIcon(QStringLiteral(":/Vesk/Temperature/%1.png").arg(names.value(i))), shown.at(i));
    } else {
        combo->addItems(shown);
    }
    const QMap<qint64, QString> map = value->valueMap();
    const auto current = map.constFind(value->m_nValue);
    // The value is looked up as text and the text as position, since entry values need not be
    // consecutive. With the map {1: "Off", 5: "On"}, the list {Off, On} and the value 5, the text
    // is "On" and the index 1. A value missing from the map gives -1, which shows no entry as
    // current.
    combo->setCurrentIndex(current == map.constEnd() ? -1 : english.indexOf(current.value()));
}

} // namespace

void VeskPropertyTreeDelegate::setEnumationEditorData(QWidget* editor, const QModelIndex& index) const
{
    VeskPropertyTreeItem* item = itemOf(index);
    auto* value = dynamic_cast<CTreeEnumationItemValue*>(item->value());
    auto* combo = qobject_cast<CustomComboBox*>(editor);
    if (!value || !combo)
        return;
    QuietEditor quiet(combo, const_cast<VeskPropertyTreeDelegate*>(this));
    fillEntries(combo, value, language() == QLatin1String("CH"), false);
    combo->setEnabled(!item->readOnly());
}

void VeskPropertyTreeDelegate::setCommandEditorData(QWidget* editor, const QModelIndex& index) const
{
    VeskPropertyTreeItem* item = itemOf(index);
    auto* value = dynamic_cast<CTreeCommandItemValue*>(item->value());
    auto* button = qobject_cast<CustomPushButton*>(editor);
    if (!value || !button)
        return;
    QuietEditor quiet(button, const_cast<VeskPropertyTreeDelegate*>(this));
    button->setText(language() == QLatin1String("CH") ? QStringLiteral("执行") : QStringLiteral("Execute"));
    // A software trigger may be pressed as fast as the user likes.
    setClickGuard(button, value->m_strNodeName != QLatin1String("TriggerSoftware"));
    button->setEnabled(!item->readOnly());
}

void VeskPropertyTreeDelegate::setCustomDrawEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* value = dynamic_cast<CTreeCustomDrawItemValue*>(itemOf(index)->value());
    auto* draw = qobject_cast<VeskFeatureDrawWidget*>(editor);
    if (!value || !draw)
        return;
    QuietEditor quiet(draw, const_cast<VeskPropertyTreeDelegate*>(this));
    draw->setEnableReDrawBtn(value->m_bRedrawEnabled);
    draw->setEnableEditBtn(value->m_bEditEnabled);
    // The widget's last pressed button is passed back to it, so a refresh changes whether it is
    // checked but not which one it is.
    draw->setButtonChecked(value->m_bDrawing, draw->currentBtnClicked());
    draw->update();
}

void VeskPropertyTreeDelegate::setCustomWaterMarkEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* value = dynamic_cast<CTreeCustomWaterMarkItemValue*>(itemOf(index)->value());
    auto* check = qobject_cast<CustomCheckBox*>(editor);
    if (!value || !check)
        return;
    QuietEditor quiet(check, const_cast<VeskPropertyTreeDelegate*>(this));
    const bool nameColumn = index.column() == 0;
    // State, text and disabled flag are taken per column, so the two boxes of one row are
    // independent of each other.
    check->setCheckState(
        Qt::CheckState(nameColumn ? value->m_nColumn0CheckState : value->m_nColumn1CheckState));
    check->setText(nameColumn ? value->m_strColumn0Text : value->m_strColumn1Text);
    check->setDisabled(nameColumn ? value->m_bColumn0Disabled : value->m_bColumn1Disabled);
}

void VeskPropertyTreeDelegate::setCustomCCMEditorData(QWidget* editor, const QModelIndex&) const
{
    // No QuietEditor here: this editor didn't go through finish, so it has no connection to the
    // delegate that would have to be cut.
    if (IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel())
        panel->updateCCMWidget(editor);
}

void VeskPropertyTreeDelegate::setCustomPalettesModeEditorData(
    QWidget* editor, const QModelIndex& index) const
{
    auto* value = dynamic_cast<CTreeEnumationItemValue*>(itemOf(index)->value());
    auto* combo = qobject_cast<CustomComboBox*>(editor);
    if (!value || !combo)
        return;
    QuietEditor quiet(combo, const_cast<VeskPropertyTreeDelegate*>(this));
    fillEntries(combo, value, language() == QLatin1String("CH"), true);
}

void VeskPropertyTreeDelegate::setCustomFFCorrectionEditorData(QWidget* editor, const QModelIndex&) const
{
    auto* button = qobject_cast<CustomPushButton*>(editor);
    if (!button)
        return;
    QuietEditor quiet(button, const_cast<VeskPropertyTreeDelegate*>(this));
    // The read-only flag isn't applied to the button, in line with setModelData, which lets this
    // tag through on a read-only row.
    button->setText(
        language() == QLatin1String("CH") ? QStringLiteral("打开工具") : QStringLiteral("Open Tool"));
    setClickGuard(button, true);
}

// ---- committing ----------------------------------------------------------------

void VeskPropertyTreeDelegate::on_CommitData()
{
    if (m_bDestroying)
        return;
    // The flag opens setModelData for the length of this emit. Qt's delegate and view can ask for
    // a commit on their own, for instance on Enter or loss of focus; those requests find the flag
    // off and write nothing. This needs commitData to be delivered directly: through a queued
    // connection the flag would be off again on arrival.
    m_bCommitting = true;
    // sender() is valid only inside a slot started by a signal, so this slot can't be called as a
    // plain function.
    emit commitData(qobject_cast<QWidget*>(sender()));
    m_bCommitting = false;
}

void VeskPropertyTreeDelegate::on_CommitData_Combox(int)
{
    m_bCommitting = true;
    // The new index or check state that the signal carries isn't used; buildValue reads it from
    // the editor.
    emit commitData(qobject_cast<QWidget*>(sender()));
    m_bCommitting = false;
}

void VeskPropertyTreeDelegate::setModelData(
    QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (!editor || !model || !m_bCommitting || !index.isValid())
        return;
    VeskPropertyTreeItem* item = itemOf(index);
    if (!item)
        return;
    const QString tag = item->tagName();
    QVariant value;
    {
        // Not held while the model writes to the camera.
        VeskItemDataLocker lock(item);
        // The flat-field tool can be opened from a read-only row.
        if (item->readOnly() && tag != kTagFlatField)
            return;
        // False means there is nothing to write, and the model isn't called. A command gives true
        // with an invalid QVariant: the call itself is the message.
        if (!buildValue(editor, item, tag, value))
            return;
    }
    model->setData(index, value, Qt::EditRole);
}

bool VeskPropertyTreeDelegate::buildValue(
    QWidget* editor, VeskPropertyTreeItem* item, const QString& tag, QVariant& value) const
{
    if (auto* line = qobject_cast<QPropertyLineEdit*>(editor)) {
        // Input that can't be accepted is taken back in the field, and the camera keeps its value.
        if (!line->SaveProperty(value)) {
            line->Rollback();
            return false;
        }
        // A float with an increment takes its steps only, as an integer's
        // spin box does.
        auto* number = dynamic_cast<CTreeFloatItemValue*>(item->value());
        // The increment applies to the float tags only; zero or a negative one means that there
        // are no steps to keep to.
        if (number && number->m_fIncrement > 0 && (tag == kTagFloat || tag == kTagConverter))
            value = QVariant(number->snapped(value.toFloat()));
    } else if (auto* combo = qobject_cast<CustomComboBox*>(editor)) {
        if (tag == kTagEnumeration || tag == kTagPalettes) {
            auto* entries = dynamic_cast<CTreeEnumationItemValue*>(item->value());
            if (!entries)
                return false;
            // The combo box may show Chinese texts, while the value map holds the English ones.
            // The position translates: the second entry chosen in Chinese becomes english.at(1).
            // The shown text is used only when the position lies outside the English list.
            QString text = combo->currentText();
            const QStringList english = entries->displayList();
            const int current = combo->currentIndex();
            if (current >= 0 && current < english.size())
                text = english.at(current);
            qint64 entry = 0;
            const QMap<qint64, QString> map = entries->valueMap();
            // Searches from text to value, against the direction of the map. Keys come in
            // ascending order, so if two entries had the same text, the smaller value would be
            // taken.
            for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
                if (it.value() == text) {
                    entry = it.key();
                    break;
                }
            }
            // Entry values are unsigned 32-bit: 0x80180001 stays positive on
            // its way to the camera.
            value = QVariant(qlonglong(CTreeEnumationItemValue::entryValue(entry)));
        }
    } else if (auto* spin = dynamic_cast<VeskPropertySpinBox*>(editor)) {
        spin->setEnabled(false);
        qint64 v = spin->value();
        const qint64 minimum = spin->minimum();
        const qint64 maximum = spin->maximum();
        // A step of at least 1 keeps the modulo below from dividing by zero when the item gives no
        // increment, and a negative one from turning into a huge unsigned number.
        const quint64 step = quint64(qMax<qint64>(1, spin->singleStep()));
        if (v <= minimum) {
            v = minimum;
        } else if (v > maximum) {
            v = maximum;
        } else {
            // The distance to the minimum can exceed the signed range.
            v -= qint64((quint64(v) - quint64(minimum)) % step);
        }
        qInfo().noquote() << QStringLiteral("setModelData\uFF1A %1").arg(v);
        // Read-only items were turned away in setModelData, so enabling the box again doesn't open
        // one of those.
        spin->setEnabled(true);
        value = QVariant(qlonglong(v));
    } else if (qobject_cast<CustomPushButton*>(editor)) {
        // Commands and the flat-field button carry no value.
    } else if (auto* draw = qobject_cast<VeskFeatureDrawWidget*>(editor); draw && tag == kTagDraw) {
        value = QVariant(draw->currentBtnClicked());
    } else if (auto* check = qobject_cast<CustomCheckBox*>(editor)) {
        value = QVariant(check->isChecked());
    }
    return true;
}

// ---- geometry and painting -------------------------------------------------------

void VeskPropertyTreeDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!editor || !index.isValid() || !index.model())
        return;
    VeskPropertyTreeItem* item = itemOf(index);
    if (!item)
        return;
    const QString tag = item->tagName();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QSize hint = editor->sizeHint();
    // The two boxes of a chunk or event row share the row at the columns'
    // own border: the names of other rows do not move it.
    const bool twoBoxes = tag == kTagWatermark || tag == kTagEvent;
    // The name column may be drawn wider than its section by m_nNameShift; the value editor starts
    // that much further right, as does the text painted in its place.
    if (index.column() == 1 && !twoBoxes)
        opt.rect.setLeft(opt.rect.left() + m_nNameShift);
    // editorRect also narrows opt.rect for every column but the first, and the width test below
    // relies on that narrowed right edge.
    QRect rect = editorRect(opt, index, tag);
    if (index.column() != 0) {
        // Uses the cell's whole remaining width if the editor's hint wouldn't fit. With the
        // narrowed right edge at 389 and the editor starting at 208 there are 182 px: a hint of 44
        // keeps the style's rectangle, one of 190 moves the right edge to 389.
        if (opt.rect.right() + 1 - rect.left() < hint.width())
            rect.setRight(opt.rect.right());
        // These editors cover the name column too.
        if (index.column() == 1 && (tag == kTagCCM || tag == kTagPalettes))
            rect.setLeft(20);
    }
    editor->setGeometry(rect);
}

QRect VeskPropertyTreeDelegate::editorRect(
    QStyleOptionViewItem& opt, const QModelIndex& index, const QString& tag) const
{
    QRect rect = opt.rect;
    if (index.column() != 0) {
        // With this set, Qt's common style returns all the room for the text and not just the
        // extent of the text itself, so the editor's width doesn't change with its value.
        opt.showDecorationSelected = true;
        opt.rect.adjust(5, 0, -10, 0);
        rect = styleOf(opt)->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        // Editors are 32 px high and centred in the row: in a row of 40 px the top moves down by
        // 4. In a row lower than 32 px the editor would stick out above and below, which the
        // minimum height in sizeHint prevents if kRowHeight is at least 32. The matrix keeps the
        // full height of its row.
        if (tag != kTagCCM) {
            rect.setTop(rect.top() + (rect.height() - 32) / 2);
            rect.setHeight(32);
        }
    } else {
        // The check box of a chunk or event row starts where the branch would.
        rect.setLeft(rect.left() - 18);
    }
    return rect;
}

void VeskPropertyTreeDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The temperature tree has no such grouping rows at the top, so its top rows are painted like
    // the others.
    const bool temperature = m_eParentType == VeskPropertyTreeItem::ParentType_Temperature;
    // The page's top rows only group their children.
    if (!temperature && (!index.model() || !index.parent().isValid()))
        return;
    QStyleOptionViewItem opt = option;
    QStyle* style = styleOf(opt);
    VeskPropertyTreeItem* item = itemOf(index);
    if (!item) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        return;
    }
    initStyleOption(&opt, index);
    const bool group = item->itemType() == VeskPropertyTreeItem::ItemType_Favorites
        || item->itemType() == VeskPropertyTreeItem::ItemType_Category;
    if (index.column() == 0) {
        // The name's right edge and the value's left edge below move by the same amounts, so the
        // two texts meet without overlapping. With a shift of 30, a group row moves both by 80.
        opt.rect.setRight(opt.rect.right() + m_nNameShift);
        // A row without children has no branch arrow, so its name moves 20 px left into that
        // space.
        if (item->childCount() == 0 && index.parent().isValid())
            opt.rect.setLeft(opt.rect.left() - 20);
        if (group) {
            opt.font.setWeight(75);
            // A group's name may run on into the value column.
            opt.rect.setRight(opt.rect.right() + 50);
        }
    } else if (index.column() == 1) {
        opt.rect.setLeft(opt.rect.left() + m_nNameShift + (group ? 50 : 0));
        // A row whose editor is not made yet shows its value all the same.
        auto* view = qobject_cast<const QAbstractItemView*>(opt.widget);
        // Once an editor exists it covers the cell and shows the value itself; painting the text
        // as well would let it show around or through the widget.
        if (view && !view->indexWidget(index)) {
            const QString shown = valueText(item);
            if (!shown.isNull()) {
                opt.text = shown;
                opt.rect.adjust(kPaintedValueIndent, 0, 0, 0);
            }
        }
    }
    // This text is HTML, which the style can't draw as item text. The style therefore draws the
    // row with its text emptied, giving background and selection, and the document is drawn on top
    // of it.
    const QString highlight = index.column() == 0 ? item->getHighlightSerachText() : QString();
    if (opt.version >= 4) {
        if (!highlight.isEmpty()) {
            QTextDocument document;
            document.setDefaultFont(opt.font);
            document.setHtml(highlight);
            opt.text.clear();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
            // The translation and the font must not leak into the cells that the view paints next
            // with the same painter.
            painter->save();
            painter->translate(opt.rect.left(), opt.rect.top() + 4);
            painter->setFont(opt.font);
            document.drawContents(painter, QRectF(0, 0, opt.rect.width(), opt.rect.height()));
            painter->restore();
        } else {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        }
    }
    // Marks the top edge of the row set by setCurMoveItem, after everything else so that the row's
    // background doesn't cover it.
    if (m_pCurMoveItem && item == m_pCurMoveItem) {
        QPen pen(
            QBrush(Custom::getDataBaseColor(QStringLiteral("CommonColor_DragBox_Border"), QRect()).color()),
            1, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
        pen.setDashPattern({ 3, 2 });
        painter->save();
        painter->setPen(pen);
        // Uses the untouched option.rect, as opt.rect was shifted above and the pieces drawn by
        // the columns would overlap or leave a gap. QRect's right() is left + width - 1: for a
        // cell from 0 with width 100 it is 99, and the added 1 reaches the start of the next cell.
        painter->drawLine(option.rect.left(), option.rect.top(), option.rect.right() + 1, option.rect.top());
        painter->restore();
    }
}

QSize VeskPropertyTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_eParentType != VeskPropertyTreeItem::ParentType_Temperature
        && (!index.model() || !index.parent().isValid())) {
        // These are the rows that paint leaves blank, so they take up as good as no height while
        // their children still show.
        size.setHeight(1);
        return size;
    }
    // Rows hold their 32 px editors, and are as high as a self-sizing page
    // counts them.
    VeskPropertyTreeItem* item = itemOf(index);
    const bool matrix = item && item->tagName() == kTagCCM;
    // A minimum, not a fixed height: a row whose font or content asks for more gets it.
    size.setHeight(qMax(size.height(),
        matrix ? VeskFeatureTreeView::kColourMatrixRowHeight : VeskFeatureTreeView::kRowHeight));
    return size;
}
