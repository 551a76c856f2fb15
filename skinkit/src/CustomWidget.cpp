/*
 * Gives a plain QWidget the background and border of CustomObject, painted over its whole area in
 * the Normal state, and passes custom events on to cCustomEvent.
 */
#include "skinkit/CustomWidget.h"

#include <QPainter>

CustomWidget::CustomWidget(QWidget* parent)
    : QWidget(parent)
    , CustomObject(this, QStringLiteral("Default"))
{
    cSetClassName(QStringLiteral("CustomWidget"));
}

CustomWidget::~CustomWidget() = default;

void CustomWidget::cExecKeyPressEvent(QKeyEvent* event)
{
    keyPressEvent(event);
}

void CustomWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area(0, 0, width(), height());
    // The border is drawn second so that the background does not cover it.
    cDrawBackground(&painter, area, Custom::Normal, QStringList());
    cDrawBorder(&painter, area, Custom::Normal, QStringList());
}

void CustomWidget::customEvent(QEvent* event)
{
    cCustomEvent(event);
}
