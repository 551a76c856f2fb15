#pragma once

#include <QScrollArea>

#include "skinkit/CustomMessageBox.h"
#include "skinkit/CustomWidget.h"

class CMessageBoxLabel;

// A small scroll area around one label of the message box.
class CMessageBoxScrollText : public QScrollArea {
public:
    CMessageBoxScrollText(CMessageBoxLabel* label, QWidget* parent);
    ~CMessageBoxScrollText() override;

    CMessageBoxLabel* m_pLabel;
};

// The body of the message box: icon, heading and body text, sized and
// wrapped by the box itself.
class CustomMessageBoxPrivate : public CustomWidget {
public:
    explicit CustomMessageBoxPrivate(QWidget* parent);

    void build();
    // The tallest the body text's area may grow before it scrolls.
    int textAreaLimit() const;

    bool m_bLargeLayout = false;
    bool m_bBuilt = false;
    bool m_bOpenExternalLinks = false;
    QString m_strHeading;
    QString m_strText;
    int m_nIconStyle = 0;
};
