#pragma once

#include <QWidget>

#include "skinkit/CustomObject.h"
#include "skinkit/SkinkitExport.h"

// One separator line through the middle of the widget, vertical or
// horizontal, solid or dashed, in the colour of "BackgroundColor".
class SKINKIT_EXPORT CustomLineWidget : public QWidget, public CustomObject {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    enum LineType { Vertical = 0, Horizontal = 1 };
    Q_ENUM(LineType)

    explicit CustomLineWidget(QWidget* parent = nullptr);
    ~CustomLineWidget() override;

    void cSetLineType(LineType type);
    void cSetIsDottedLine(bool dotted);

    // The dash pattern the line is painted with for a given size (empty for
    // a solid line); exposed so callers can size dashes consistently.
    static QVector<qreal> dashPattern(int length, int thickness);

protected:
    void paintEvent(QPaintEvent* event) override;
    void customEvent(QEvent* event) override;
};
