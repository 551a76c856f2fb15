#include "skinkit/CMessageBoxLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include "skinkit/Custom.h"

static const QString s_strLineBreak = QStringLiteral("\r\n");

CMessageBoxLabel::CMessageBoxLabel(int lineHeight, QWidget* parent)
    : CustomLabel(parent)
    , m_nLineHeight(lineHeight)
{
}

CMessageBoxLabel::~CMessageBoxLabel() = default;

int CMessageBoxLabel::measure(const QString& piece) const
{
    return QFontMetrics(font()).boundingRect(piece).width() + 8;
}

void CMessageBoxLabel::fitToText()
{
    const QStringList lines = text().split(s_strLineBreak, Qt::SkipEmptyParts);
    int widest = 0;
    for (const QString& line : lines)
        widest = qMax(widest, QFontMetrics(font()).boundingRect(line).width());
    resize(widest + 8, m_nLineHeight * qMax(lines.size(), 2) - 1);
}

void CMessageBoxLabel::wordWrapString(int width)
{
    const QString source = text();
    if (source.contains(s_strLineBreak) || measure(source) <= width)
        return;
    const int length = source.length();
    const int whole = measure(source);
    int n = whole > 0 ? int((qint64(length) * width) / whole) : length;
    n = qMax(1, n);
    QString result;
    int p = 0;
    while (p < length) {
        int k = qMin(n, length - p);
        if (measure(source.mid(p, k)) > width) {
            while (k > 1 && measure(source.mid(p, k)) > width)
                --k;
        } else {
            while (p + k < length && measure(source.mid(p, k + 1)) <= width)
                ++k;
        }
        k = qMax(1, k);
        result += source.mid(p, k) + s_strLineBreak;
        p += k;
    }
    setText(result);
    fitToText();
}

void CMessageBoxLabel::paintEvent(QPaintEvent* event)
{
    if (openExternalLinks()) {
        CustomLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font());
    painter.fillRect(rect(), Custom::getDataBaseColor(QStringLiteral("Custom_Message_Background")));
    QPalette palette;
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setBrush(group, QPalette::WindowText, QBrush(m_textColor));
    const QStringList lines = text().split(s_strLineBreak, Qt::SkipEmptyParts);
    if (lines.size() > 1) {
        for (int i = 0; i < lines.size(); ++i)
            style()->drawItemText(&painter, QRect(0, i * m_nLineHeight, width(), m_nLineHeight),
                int(alignment()), palette, isEnabled(), lines.at(i), QPalette::WindowText);
    } else {
        style()->drawItemText(&painter, rect(), int(alignment()), palette, isEnabled(), lines.join(QString()),
            QPalette::WindowText);
    }
}
