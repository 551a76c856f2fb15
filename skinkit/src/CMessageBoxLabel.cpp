/*
 * Wraps, sizes and paints message text whose lines are separated by CR LF. Wrapping cuts the text
 * into pieces that fit a width, stores them back as the label's text and resizes the label;
 * painting later splits that text again and gives each line a row of the fixed line height.
 * Measuring, sizing and painting must therefore agree on the separator, the 8 pixel allowance and
 * the dropping of trailing blanks.
 */
#include "skinkit/CMessageBoxLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>

#include "skinkit/Custom.h"

static const QString s_strLineBreak = QStringLiteral("\r\n");

CMessageBoxLabel::CMessageBoxLabel(int lineHeight, QWidget* parent)
    : CustomLabel(parent)
    , m_nLineHeight(lineHeight)
{
}

CMessageBoxLabel::~CMessageBoxLabel() = default;

namespace {

// The text without the blanks it ends with.
QString withoutTrailingSpaces(const QString& text)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

int CMessageBoxLabel::measure(const QString& piece) const
{
    // Blanks at the end don't count, so a space after the last word can't push that word to the
    // next line.
    return QFontMetrics(font()).boundingRect(withoutTrailingSpaces(piece)).width() + 8;
}

void CMessageBoxLabel::fitToText()
{
    const QStringList lines = text().split(s_strLineBreak, Qt::SkipEmptyParts);
    int widest = 0;
    for (const QString& line : lines)
        widest = qMax(widest, QFontMetrics(font()).boundingRect(withoutTrailingSpaces(line)).width());
    // Room for at least two rows is kept: with a line height of 20, one line gives a height of 39
    // and three give 59.
    resize(widest + 8, m_nLineHeight * qMax(lines.size(), 2) - 1);
}

QStringList CMessageBoxLabel::wrappedLines(const QString& source, int width) const
{
    QStringList lines;
    const int length = source.length();
    if (length == 0)
        return lines;
    if (measure(source) <= width)
        return QStringList { source };
    // Where a line may end: after the blanks that follow a word, between
    // ideographs, after a hyphen (the Unicode line-breaking rules).
    QList<int> breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, source);
    for (int b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary())
        breaks.append(b);
    // The end of the text must be the last break, or the final word would never be tried as a
    // whole.
    if (breaks.isEmpty() || breaks.last() != length)
        breaks.append(length);

    int p = 0;
    int next = 0; // index into breaks of the first break after p
    while (p < length) {
        // After a cut inside a word, the next break is still that word's end, so its remainder can
        // share a line with the words that follow.
        while (next < breaks.size() && breaks.at(next) <= p)
            ++next;
        // The longest run of whole words from p that fits.
        int fit = -1;
        // With breaks at 4, 9 and 12, if 9 characters fit and 12 don't, the line ends at 9. If
        // even the first break is too far, fit stays -1 and the word is cut below.
        for (int i = next; i < breaks.size(); ++i) {
            if (measure(source.mid(p, breaks.at(i) - p)) > width)
                break;
            fit = breaks.at(i);
        }
        if (fit > p) {
            lines.append(source.mid(p, fit - p));
            p = fit;
            continue;
        }
        // The word alone is wider than the line: as many characters as fit,
        // at least one, never half of a surrogate pair.
        const int wordEnd = next < breaks.size() ? breaks.at(next) : length;
        // Starting with one whole character makes p advance even when nothing fits the width, so
        // the loop ends.
        int k = 1;
        if (source.at(p).isHighSurrogate() && p + 1 < length)
            k = 2;
        while (p + k < wordEnd) {
            const int step = source.at(p + k).isHighSurrogate() && p + k + 1 < wordEnd ? 2 : 1;
            if (measure(source.mid(p, k + step)) > width)
                break;
            k += step;
        }
        lines.append(source.mid(p, k));
        p += k;
    }
    return lines;
}

void CMessageBoxLabel::wordWrapString(int width)
{
    const QString source = text();
    // Wrapped text contains the separator, so a second call leaves it alone, even with another
    // width.
    if (source.contains(s_strLineBreak) || measure(source) <= width)
        return;
    QString result;
    for (const QString& line : wrappedLines(source, width))
        result += line + s_strLineBreak;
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
    // Empty parts are skipped as in the sizing, so the separator after the last wrapped line adds
    // no row.
    const QStringList lines = text().split(s_strLineBreak, Qt::SkipEmptyParts);
    if (lines.size() > 1) {
        for (int i = 0; i < lines.size(); ++i)
            style()->drawItemText(&painter, QRect(0, i * m_nLineHeight, width(), m_nLineHeight),
                int(alignment()), palette, isEnabled(), withoutTrailingSpaces(lines.at(i)),
                QPalette::WindowText);
    } else {
        // A single line gets the whole rectangle, so its vertical alignment works over the full
        // height and not one row.
        style()->drawItemText(&painter, rect(), int(alignment()), palette, isEnabled(), lines.join(QString()),
            QPalette::WindowText);
    }
}
