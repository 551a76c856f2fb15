#pragma once

#include <QScrollArea>

class QEvent;

// A scroll area that blends into the page around it: no background, border,
// padding or margin of its own, scroll bars in the skin's scroll-bar style
// (taken again when the skin changes). GUI thread only.
class VeskCustomScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit VeskCustomScrollArea(QWidget* parent = nullptr);
    ~VeskCustomScrollArea() override;

    // The style sheet the area carries in the skin in force.
    static QString skinStyleSheet();

protected:
    void customEvent(QEvent* event) override;
};
