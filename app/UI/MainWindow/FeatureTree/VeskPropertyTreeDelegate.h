#pragma once

#include "VeskPropertyTreeItem.h"

#include <QStyledItemDelegate>

#include <memory>

class CTreeItemValue;
class QStyleOptionViewItem;
class VeskValueWidthMeter;

// The row delegate of a feature page's tree view. From the GenICam tag of
// a row's item it makes the row's editor (check box, button, line edit,
// spin box, combo box, region buttons, chunk switches, colour matrix),
// fills it from the item's value without committing, turns one user action
// into one value for the model, paints the rows (search highlight, bold
// categories, the drop marker of a favourites drag) and places the editors
// in their cells.
//
// Editors are persistent, children of the view's viewport, and deleted by
// the view. A value reaches the model only while one of the two commit slots
// asks the view to commit: the commits Qt makes on its own (Enter, Tab,
// focus loss) write nothing, so each user action writes once.
//
// GUI thread only.
class VeskPropertyTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    VeskPropertyTreeDelegate(VeskPropertyTreeItem::ParentType kind, QObject* parent = nullptr);
    ~VeskPropertyTreeDelegate() override;

    // Takes effect the next time an editor is filled.
    void setIsCanEdit(bool editable);
    bool isCanEdit() const { return m_bEditable; }
    // The row marked as drop target of a favourites drag, or null.
    void setCurMoveItem(VeskPropertyTreeItem* item);
    VeskPropertyTreeItem* curMoveItem() const { return m_pCurMoveItem; }
    // The delegate keeps no state per editor; kept for its callers.
    void clearInfo();
    // How far the names reach past (or stop short of) the header's half of
    // the row: the value cells and their editors begin that much later.
    void setNameShift(int pixels) { m_nNameShift = pixels; }
    int nameShift() const { return m_nNameShift; }
    // The width the row's editor needs to show its value whole (see
    // VeskValueWidthMeter), and what a value cell of the option's width
    // keeps of it around the editor it places there.
    int valueWidth(VeskPropertyTreeItem* item) const;
    int valueCellMargin(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // A new skin or font: the editors' needs are measured again.
    void resetValueWidths();
    const VeskValueWidthMeter* valueMeter() const { return m_pValueMeter.get(); }

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The value a row shows while its editor is not made yet; a null text
    // for a row that shows none.
    QString valueText(VeskPropertyTreeItem* item) const;
    // Where such a value begins in its cell, as in the editors.
    static constexpr int kPaintedValueIndent = 12;

    // The palette pictures by entry position (":/Vesk/Temperature/%1.png").
    static const QStringList& paletteImageNames();

public slots:
    void on_CommitData();
    void on_CommitData_Combox(int nIndex);

private:
    using Creator = QWidget* (
        VeskPropertyTreeDelegate::*)(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const;
    using Loader = void (VeskPropertyTreeDelegate::*)(QWidget*, const QModelIndex&) const;
    static Creator creatorOf(const QString& tag);
    static Loader loaderOf(const QString& tag);

    QWidget* createEnumationEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const;
    QWidget* createBoolEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const;
    QWidget* createIntegerEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const;
    QWidget* createFloatEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const;
    QWidget* createStringEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const;
    QWidget* createCommandEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const;
    QWidget* createCustomDrawEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const;
    QWidget* createCustomWaterMarkEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const;
    QWidget* createCustomCCMEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const;
    QWidget* createCustomPalettesModeEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const;
    QWidget* createCustomFFCorrectionEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const;

    void setBoolEditorData(QWidget* editor, const QModelIndex& index) const;
    void setStringEditorData(QWidget* editor, const QModelIndex& index) const;
    void setIntegerEditorData(QWidget* editor, const QModelIndex& index) const;
    void setFloatEditorData(QWidget* editor, const QModelIndex& index) const;
    void setCommandEditorData(QWidget* editor, const QModelIndex& index) const;
    void setEnumationEditorData(QWidget* editor, const QModelIndex& index) const;
    void setCustomDrawEditorData(QWidget* editor, const QModelIndex& index) const;
    void setCustomWaterMarkEditorData(QWidget* editor, const QModelIndex& index) const;
    void setCustomCCMEditorData(QWidget* editor, const QModelIndex& index) const;
    void setCustomPalettesModeEditorData(QWidget* editor, const QModelIndex& index) const;
    void setCustomFFCorrectionEditorData(QWidget* editor, const QModelIndex& index) const;

    // Names a new editor after its node, disables it until it is filled and
    // gives it the English font family as asked; then hears its user signal
    // (no editor when that cannot be connected).
    QWidget* finish(QWidget* editor, const CTreeItemValue* value, bool disabled, bool globalFont) const;
    // Where updateEditorGeometry places a row's editor in its cell, before
    // it widens one whose size hint asks for more.
    QRect editorRect(QStyleOptionViewItem& opt, const QModelIndex& index, const QString& tag) const;
    // The value an editor hands to the model; false: nothing to write.
    bool buildValue(QWidget* editor, VeskPropertyTreeItem* item, const QString& tag, QVariant& value) const;
    // The float and the string row have the same line edit.
    QWidget* createLineEdit(QWidget* parent, const QModelIndex& index) const;
    bool lightLooks() const { return m_eParentType == VeskPropertyTreeItem::ParentType_Temperature; }
    QString language() const;

    bool m_bCommitting = false;
    bool m_bEditable = true;
    VeskPropertyTreeItem::ParentType m_eParentType;
    VeskPropertyTreeItem* m_pCurMoveItem = nullptr; // not owned
    int m_nNameShift = 0;
    bool m_bDestroying = false;
    mutable std::unique_ptr<VeskValueWidthMeter> m_pValueMeter;
};
