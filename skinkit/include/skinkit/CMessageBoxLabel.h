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

    void wordWrapString(int width);
    // Resizes the label to its widest line plus 8 and its line count (at
    // least two) times the line height, minus 1.
    void fitToText();
    int lineHeight() const { return m_nLineHeight; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    QColor textColor() const { return m_textColor; }
    // Width of a piece of text as the wrapping measures it.
    int measure(const QString& piece) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nLineHeight;
    QColor m_textColor;
};
