#pragma once

#include <QString>
#include <QVariant>

#include <memory>

// The typed value of one feature row: the node name, the English and
// Chinese names and descriptions, and the texts the row shows. The item
// (VeskPropertyTreeItem) owns exactly one, of the class its GenICam tag
// asks for; the derived classes add the typed value with its limits.
//
// Fields are written by the value readers and the item model and read by the
// views; the enumeration's tables are the only part guarded by a lock.
class CTreeItemValue {
public:
    // What the row's description texts (the HTML of the description pane and
    // tooltip, English or Chinese) are made of. The texts are made when they
    // are read, not kept: they are a few kilobytes each, thousands of rows
    // have them, and few are ever shown. A source never changes once made, so
    // a reader may make its text on any thread after taking the pointer.
    class DescriptionSource {
    public:
        virtual ~DescriptionSource();
        virtual QString text(bool chinese) const = 0;
    };

    CTreeItemValue() = default;
    virtual ~CTreeItemValue();
    CTreeItemValue(const CTreeItemValue&) = delete;
    CTreeItemValue& operator=(const CTreeItemValue&) = delete;

    virtual QString displayValue() const;
    // The node a column stands for; one node for the whole row here.
    virtual QString nodeName(int column = 0) const;
    virtual void setNodeName(const QString& name);
    virtual QString toolTip(int column = 0) const;
    virtual QVariant value() const;
    virtual void setValue(const QVariant& value);
    // The English name, or the Chinese one when there is no English name.
    virtual QString displayName() const;
    // The Chinese name, or the English one when there is no translation.
    virtual QString translateName() const;
    // What the row's editor shows; compared with m_strEditorStatus to decide
    // whether a refresh has to reach the editor.
    virtual QString createCurrentStauts(bool readOnly);
    // With withCommon, takes the names, descriptions and texts of other (never
    // the editor status); derived classes then take their own fields from an
    // other of their own class.
    virtual void copy(CTreeItemValue* other, bool withCommon);

    // Whether the camera has given the node's value. A number that could
    // never be read (its port or register does not exist: a chunk value
    // outside a chunk) is shown as no value, not as the number the value
    // starts with; a value once read and then not stays as last read.
    enum class ReadState { NotRead, Read, Unreadable };
    void noteRead(bool read);
    bool unreadable() const { return m_readState == ReadState::Unreadable; }

    bool m_bGlobalFont = true;
    QString m_strNodeName;
    QString m_strDescriptionEn;
    QString m_strDescriptionCn;
    QString m_strDisplayName;
    QString m_strTranslateName;
    // The row's description text; empty while the row has never been read.
    // The readers replace the source under the item's data lock: call this
    // under that lock, or copy the source under it and make the text after.
    QString descriptionText(bool chinese) const;
    std::shared_ptr<const DescriptionSource> m_descriptionSource;
    QString m_strEditorStatus; // status when the row's editor was last filled
    ReadState m_readState = ReadState::NotRead; // kept by the numeric values

protected:
    void copyCommon(const CTreeItemValue* other);
};
