#pragma once

#include <skinkit/CustomLabel.h>

#include <QFont>
#include <QString>

// One item of a view's status bar. Its text stays whole in text(); when the
// bar gives it less room than the text needs, it paints the text elided at
// the right and offers the whole text as its tool tip, instead of a centred
// text cut at both ends and running under its neighbours.
class VeskStatusItemLabel : public CustomLabel {
    Q_OBJECT
public:
    explicit VeskStatusItemLabel(QWidget* parent);

    // The width that shows the whole text with a little air and the
    // separator.
    int naturalWidth() const;
    // The narrowest room in which an elided text still says something.
    int smallestElidedWidth() const;
    // The text as it is painted in the current width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }
    // Puts the whole text into the tool tip while it is elided.
    void refreshElision();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int textRoom() const;
    // The width of the whole text in the label's font. The bar asks for it,
    // and for the text shown, several times whenever any of its texts
    // changes, a few times a second per view: the text is measured once per
    // text and font, and elided once per width.
    int textAdvance() const;

    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
    mutable int m_nTextAdvance = -1;
    mutable QString m_shownText;
    mutable int m_nShownWidth = -1; // the width m_shownText was elided for
};
