#include "QPropertyLineEdit.h"

#include <basekit/VeskStringUtil.h>

#include <QEvent>

#include <cmath>

QPropertyLineEdit::QPropertyLineEdit(QWidget* parent, CustomLineEdit::StyleSelector look)
    : CustomLineEdit(parent, look)
{
}

void QPropertyLineEdit::SetText(const QString& text, int mode)
{
    m_nMode = mode;
    m_strText = text;
    setText(text);
}

void QPropertyLineEdit::SetStringLength(int limit)
{
    m_nLimit = limit;
    m_nMode = Mode_Text;
    resetToolTip();
}

void QPropertyLineEdit::SetRange(float upper, float lower)
{
    m_fUpper = upper;
    m_fLower = lower;
    m_nMode = Mode_Float;
    resetToolTip();
}

void QPropertyLineEdit::SetRange(long long upper, long long lower)
{
    m_nUpper = upper;
    m_nLower = lower;
    m_nMode = Mode_Decimal;
    resetToolTip();
}

void QPropertyLineEdit::Rollback()
{
    setText(m_strText);
}

int QPropertyLineEdit::byteLimit() const
{
    // A node whose maximum length was never read (a write-only string, say)
    // keeps a limit of 0; cutting to limit - 1 would empty every entry.
    return m_nLimit <= 1 ? kSdkStringBytes : m_nLimit - 1;
}

void QPropertyLineEdit::accept(const QVariant& typed, QVariant& value)
{
    value = typed;
    m_strText = text();
}

bool QPropertyLineEdit::SaveProperty(QVariant& value)
{
    if (text() == m_strText) {
        value = QVariant(m_strText);
        return false;
    }
    switch (m_nMode) {
    case Mode_Text: {
        setText(VeskInterface::cutString(text(), byteLimit(), "UTF-8"));
        accept(QVariant(text()), value);
        return true;
    }
    case Mode_Float:
        return saveFloat(value);
    case Mode_Decimal:
        return saveDecimal(value);
    case Mode_DecimalOrHex:
        return saveDecimalOrHex(value);
    case Mode_IPv4:
        return saveAddress(value, false);
    case Mode_SubnetMask:
        return saveAddress(value, true);
    default:
        return false;
    }
}

bool QPropertyLineEdit::saveFloat(QVariant& value)
{
    if (text().isEmpty())
        setText(m_strText);
    bool ok = false;
    float f = text().toFloat(&ok);
    // A typo ("1,5", "abc") must not reach the camera as the lower bound.
    if (!ok || !std::isfinite(f)) {
        Rollback();
        return false;
    }
    // Both bounds can be set: a maximum of 10 is 10, not just below it.
    // With crossed bounds the lower one wins.
    f = qMin(f, m_fUpper);
    f = qMax(f, m_fLower);
    accept(QVariant(f), value);
    return true;
}

bool QPropertyLineEdit::saveDecimal(QVariant& value)
{
    if (text().isEmpty())
        setText(m_strText);
    bool ok = false;
    qint64 v = text().toLongLong(&ok, 10);
    // Letters, or a number beyond 64 bits: refused like a typo, not read as 0.
    if (!ok) {
        Rollback();
        return false;
    }
    v = qMin(v, m_nUpper);
    v = qMax(v, m_nLower);
    setText(QString::number(v));
    accept(QVariant(qlonglong(v)), value);
    return true;
}

bool QPropertyLineEdit::saveDecimalOrHex(QVariant& value)
{
    if (text().isEmpty())
        return false;
    bool ok = false;
    qint64 v = text().toLongLong(&ok, 10);
    if (!ok)
        v = text().toLongLong(&ok, 16);
    if (!ok)
        return false;
    accept(QVariant(qlonglong(v)), value);
    return true;
}

bool QPropertyLineEdit::saveAddress(QVariant& value, bool mask)
{
    if (text().isEmpty())
        setText(m_strText);
    const bool valid = mask ? VeskInterface::CheckSubnetMask(text()) : VeskInterface::CheckIpAble(text());
    if (!valid) {
        Rollback();
        return false;
    }
    accept(QVariant(qlonglong(VeskInterface::strIP2IntIP(text()))), value);
    return true;
}

void QPropertyLineEdit::resetToolTip()
{
    switch (m_nMode) {
    case Mode_Float:
        setToolTip(tr("Range: %1 to %2").arg(double(m_fLower), 0, 'f', 6).arg(double(m_fUpper), 0, 'f', 6));
        break;
    case Mode_Decimal:
        setToolTip(tr("Range: %1 to %2").arg(m_nLower).arg(m_nUpper));
        break;
    case Mode_Text:
        setToolTip(tr("Length Limit: %1").arg(byteLimit()));
        break;
    default:
        break;
    }
}

void QPropertyLineEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        resetToolTip();
    CustomLineEdit::changeEvent(event);
}
