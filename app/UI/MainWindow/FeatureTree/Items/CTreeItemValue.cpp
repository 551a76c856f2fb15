/*
 * Supplies what a row value falls back on: no value, no shown text, a setValue() that ignores its
 * input, and one node name for all columns. Derived classes extend two of these methods, adding
 * their own text after the base editor status and calling the base copy() before they take their
 * typed fields. The two name getters fall back on each other, so a row with one name shows it in
 * both languages.
 */
#include "CTreeItemValue.h"

CTreeItemValue::DescriptionSource::~DescriptionSource() = default;

CTreeItemValue::~CTreeItemValue() = default;

QString CTreeItemValue::displayValue() const
{
    return QString();
}

QString CTreeItemValue::nodeName(int) const
{
    return m_strNodeName;
}

void CTreeItemValue::setNodeName(const QString& name)
{
    m_strNodeName = name;
}

QString CTreeItemValue::toolTip(int) const
{
    return descriptionText(false);
}

QString CTreeItemValue::descriptionText(bool chinese) const
{
    // The local pointer keeps the source alive until its text is made, even if the field is given
    // another source meanwhile.
    const std::shared_ptr<const DescriptionSource> source = m_descriptionSource;
    return source ? source->text(chinese) : QString();
}

QVariant CTreeItemValue::value() const
{
    return QVariant();
}

void CTreeItemValue::setValue(const QVariant&)
{
}

QString CTreeItemValue::displayName() const
{
    return m_strDisplayName.isEmpty() ? m_strTranslateName : m_strDisplayName;
}

QString CTreeItemValue::translateName() const
{
    return m_strTranslateName.isEmpty() ? m_strDisplayName : m_strTranslateName;
}

QString CTreeItemValue::createCurrentStauts(bool readOnly)
{
    return QStringLiteral("ReadOnly:%1;").arg(readOnly ? QStringLiteral("true") : QStringLiteral("false"));
}

void CTreeItemValue::copy(CTreeItemValue* other, bool withCommon)
{
    if (other && withCommon)
        copyCommon(other);
}

// A failed read only moves NotRead to Unreadable. After Read it changes nothing, so the last
// number stays visible, and a later success turns Unreadable into Read.
void CTreeItemValue::noteRead(bool read)
{
    if (read)
        m_readState = ReadState::Read;
    else if (m_readState == ReadState::NotRead)
        m_readState = ReadState::Unreadable;
}

// The read state is not taken here: the integer and float copies take it together with the number
// it describes.
void CTreeItemValue::copyCommon(const CTreeItemValue* other)
{
    if (other == this)
        return;
    m_bGlobalFont = other->m_bGlobalFont;
    m_strNodeName = other->m_strNodeName;
    m_strDescriptionEn = other->m_strDescriptionEn;
    m_strDescriptionCn = other->m_strDescriptionCn;
    m_strDisplayName = other->m_strDisplayName;
    m_strTranslateName = other->m_strTranslateName;
    m_descriptionSource = other->m_descriptionSource;
}
