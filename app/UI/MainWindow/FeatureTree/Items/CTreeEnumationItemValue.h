#pragma once

#include "CTreeItemValue.h"

#include <QMap>
#include <QStringList>

#include <mutex>

// An Enumeration feature (also the palette row of the temperature page).
//
// Entry values are unsigned 32-bit numbers as the camera SDK hands them over,
// kept zero-extended in 64 bits, so 0x80180001 stays positive everywhere.
//
// The four entry tables are replaced by the value readers while the GUI
// thread reads them: m_mutex guards them, and every accessor returns a copy
// taken under it (the copies are implicitly shared and cost nothing until
// the tables are replaced).
class CTreeEnumationItemValue : public CTreeItemValue {
public:
    QString displayValue() const override;
    QVariant value() const override;
    void setValue(const QVariant& value) override;
    QString createCurrentStauts(bool readOnly) override;
    // Takes the current value, the value map and both display lists, not
    // the name map.
    void copy(CTreeItemValue* other, bool withCommon) override;

    // English display texts in entry order.
    QStringList displayList() const;
    // The Chinese text of each entry, in the same order.
    QStringList displayListCN() const;
    // Entry value -> entry display text.
    QMap<qint64, QString> valueMap() const;
    // Entry symbolic name -> entry display text.
    QMap<QString, QString> nameMap() const;
    // Replaces the four tables unless the English list is the same as now
    // (then the Chinese list and the maps stay as they are).
    void replaceEnumList(const QStringList& displayList, const QStringList& displayListCN,
        const QMap<qint64, QString>& valueMap, const QMap<QString, QString>& nameMap);

    // An entry value as the tables key it: its low 32 bits, unsigned.
    static qint64 entryValue(qint64 value) { return qint64(quint32(value)); }

    qint64 m_nValue = -1;

private:
    mutable std::mutex m_mutex; // the four tables below
    QMap<qint64, QString> m_mapValue;
    QMap<QString, QString> m_mapName;
    QStringList m_lstDisplay;
    QStringList m_lstDisplayCN;
};
