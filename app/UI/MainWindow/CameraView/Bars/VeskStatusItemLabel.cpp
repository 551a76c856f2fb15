#include "VeskStatusItemLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {

// Air on each side of the text, and the separator at the right.
constexpr int kAir = 7;
constexpr int kSeparator = 1;

} // namespace

VeskStatusItemLabel::VeskStatusItemLabel(QWidget* parent)
    : CustomLabel(parent)
{
}

int VeskStatusItemLabel::textAdvance() const
{
    ensurePolished();
    if (m_nTextAdvance < 0 || m_measuredText != text() || m_measuredFont != font()) {
        m_measuredText = text();
        m_measuredFont = font();
        m_nTextAdvance = fontMetrics().horizontalAdvance(m_measuredText);
        m_nShownWidth = -1;
    }
    return m_nTextAdvance;
}

int VeskStatusItemLabel::naturalWidth() const
{
    return textAdvance() + 2 * kAir + kSeparator;
}

int VeskStatusItemLabel::smallestElidedWidth() const
{
    ensurePolished();
    return fontMetrics().horizontalAdvance(text().left(3) + QChar(0x2026)) + 2 * kAir + kSeparator;
}

int VeskStatusItemLabel::textRoom() const
{
    return qMax(0, width() - 2 * kAir - kSeparator);
}

QString VeskStatusItemLabel::shownText() const
{
    // A pixel of air on each side is enough for a whole text.
    if (textAdvance() + 2 + kSeparator <= width())
        return text();
    if (m_nShownWidth != width()) {
        m_shownText = fontMetrics().elidedText(text(), Qt::ElideRight, textRoom());
        m_nShownWidth = width();
    }
    return m_shownText;
}

void VeskStatusItemLabel::refreshElision()
{
    const QString tip = isElided() ? text() : QString();
    if (toolTip() != tip)
        setToolTip(tip);
}

QSize VeskStatusItemLabel::sizeHint() const
{
    return QSize(naturalWidth(), CustomLabel::sizeHint().height());
}

QSize VeskStatusItemLabel::minimumSizeHint() const
{
    // The bar decides how much of the row each item gets.
    return QSize(0, CustomLabel::minimumSizeHint().height());
}

void VeskStatusItemLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    cDrawBorder(&painter, QRect(0, 0, width(), height()), Custom::Normal, QStringList());
    const QString shown = shownText();
    if (shown.isEmpty())
        return;
    // Centred while whole, from the left once elided, so that the start of
    // the text stays readable.
    const Qt::Alignment align = shown == text() ? alignment() : Qt::AlignLeft | Qt::AlignVCenter;
    const QRect room = shown == text() ? QRect(0, 0, width() - kSeparator, height())
                                       : QRect(kAir, 0, textRoom(), height());
    style()->drawItemText(&painter, room, int(align), palette(), isEnabled(), shown, foregroundRole());
}

void VeskStatusItemLabel::resizeEvent(QResizeEvent* event)
{
    CustomLabel::resizeEvent(event);
    refreshElision();
}
