/*
 * Draws a row of dots from the count, colours, radii and thickness given to its setters, and takes
 * a click when the mouse button is released.
 */
#pragma once

#include "skinkit/CustomWidget.h"
#include "skinkit/SkinkitExport.h"

class CustomDotSelectorPrivate;

// A row of dots joined by short bars; a click on a dot makes it current.
class SKINKIT_EXPORT CustomDotSelector : public CustomWidget {
    Q_OBJECT
public:
    explicit CustomDotSelector(QWidget* parent = nullptr);
    ~CustomDotSelector() override;

    void cSetDotNumber(int number);
    void cSetCurrentDot(int index);
    // No signal is declared in this class for a new choice, so code that needs the current dot
    // reads it from here.
    int cCurrentDot() const;
    void cSetLintColor(const QString& color);
    void cSetLineThickness(int thickness);
    void cSetDotColor(const QString& normal, const QString& selected);
    void cSetDotRadius(int normal, int selected);

    void cNotifyUpdateValue(const QString& name, const QString& value, Custom::ItemStatus status) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CustomDotSelectorPrivate* d;
};
