#include "skinkit/CustomFrame.h"

#include <QPainter>

CustomFrame::CustomFrame(QWidget* parent)
    : QFrame(parent)
    , CustomObject(this, QStringLiteral("Default"))
{
    cSetClassName(QStringLiteral("CustomFrame"));
    setFrameShape(QFrame::NoFrame);
}

CustomFrame::~CustomFrame() = default;

void CustomFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area(0, 0, width(), height());
    cDrawBackground(&painter, area, Custom::Normal, QStringList());
    cDrawBorder(&painter, area, Custom::Normal, QStringList());
    cDrawColorRect(&painter, area);
}

void CustomFrame::customEvent(QEvent* event)
{
    cCustomEvent(event);
}
