/*
 * Turns an entry number into its display text through tables that another thread may replace. Each
 * accessor copies its table under the mutex, and replaceEnumList changes all four under one lock,
 * so no single call sees a half-written table. Two accessors called one after the other can still
 * answer from different sets.
 */
#include "CTreeEnumationItemValue.h"

QString CTreeEnumationItemValue::displayValue() const
{
    std::lock_guard lock(m_mutex);
    // A number without an entry gives an empty text.
    return m_mapValue.value(m_nValue);
}

QVariant CTreeEnumationItemValue::value() const
{
    return QVariant(m_nValue);
}

void CTreeEnumationItemValue::setValue(const QVariant& value)
{
    // toLongLong keeps both an unsigned and a sign-extended int form of the
    // entry; its low 32 bits are the entry value.
    m_nValue = entryValue(value.toLongLong());
}

QString CTreeEnumationItemValue::createCurrentStauts(bool readOnly)
{
    QString status
        = CTreeItemValue::createCurrentStauts(readOnly) + QStringLiteral("m_nValue:%1;").arg(m_nValue);
    // displayList() locks m_mutex itself and std::mutex is not recursive, so this method must not
    // hold the lock here. The entries are part of the status so that a new list changes it even
    // when the number stays.
    const QStringList entries = displayList();
    for (const QString& entry : entries)
        status += entry + QLatin1Char(';');
    return status;
}

void CTreeEnumationItemValue::copy(CTreeItemValue* other, bool withCommon)
{
    CTreeItemValue::copy(other, withCommon);
    auto* same = dynamic_cast<CTreeEnumationItemValue*>(other);
    if (!same || same == this)
        return;
    m_nValue = same->m_nValue;
    // Never both locks at once: the other value's tables are copied first.
    QMap<qint64, QString> values;
    QStringList display, displayCN;
    {
        std::lock_guard lock(same->m_mutex);
        values = same->m_mapValue;
        display = same->m_lstDisplay;
        displayCN = same->m_lstDisplayCN;
    }
    // The block above has already released the other lock, so two values copying from each other
    // at once cannot block one another.
    std::lock_guard lock(m_mutex);
    m_mapValue = values;
    m_lstDisplay = display;
    m_lstDisplayCN = displayCN;
}

QStringList CTreeEnumationItemValue::displayList() const
{
    std::lock_guard lock(m_mutex);
    return m_lstDisplay;
}

QStringList CTreeEnumationItemValue::displayListCN() const
{
    std::lock_guard lock(m_mutex);
    return m_lstDisplayCN;
}

QMap<qint64, QString> CTreeEnumationItemValue::valueMap() const
{
    std::lock_guard lock(m_mutex);
    return m_mapValue;
}

QMap<QString, QString> CTreeEnumationItemValue::nameMap() const
{
    std::lock_guard lock(m_mutex);
    return m_mapName;
}

void CTreeEnumationItemValue::replaceEnumList(const QStringList& displayList,
    const QStringList& displayListCN, const QMap<qint64, QString>& valueMap,
    const QMap<QString, QString>& nameMap)
{
    std::lock_guard lock(m_mutex);
    if (displayList == m_lstDisplay)
        return;
    m_lstDisplay = displayList;
    m_lstDisplayCN = displayListCN;
    m_mapValue = valueMap;
    m_mapName = nameMap;
}
