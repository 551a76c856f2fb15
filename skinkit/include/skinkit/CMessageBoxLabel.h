#pragma once

#include <QColor>

#include "skinkit/CustomLabel.h"
#include "skinkit/SkinkitExport.h"

// Label of the message box: breaks its text into lines of a given width by
// measuring it and paints the lines itself.
class SKINKIT_EXPORT CMessageBoxLabel : public CustomLabel {
    Q_OBJECT
public:
    explicit CMessageBoxLabel(int lineHeight, QWidget* parent = nullptr);
    ~CMessageBoxLabel() override;

    // Breaks the label's text into lines no wider than width, unless it
    // already holds "\r\n" or fits as it is; every line is followed by
    // "\r\n". Lines end at a space or wherever the text allows a break
    // between words (between two Chinese characters, after a hyphen); a word
    // is cut only when it alone is wider than the line.
    void wordWrapString(int width);
    // The lines the text breaks into at that width, by the rule above; the
    // spaces a line ends with stay with it, so the lines joined give the
    // text again.
    QStringList wrappedLines(const QString& text, int width) const;
    // Resizes the label to its widest line plus 8 and its line count (at
    // least two) times the line height, minus 1.
    void fitToText();
    int lineHeight() const { return m_nLineHeight; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    QColor textColor() const { return m_textColor; }
    // Width of a piece of text as the wrapping measures it.
    // Spaces a line ends with take no room on screen and are not counted.
    int measure(const QString& piece) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nLineHeight;
    QColor m_textColor;
};
