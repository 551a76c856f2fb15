/*
 * Dresses a scroll area from the skin: the constructor and the skin-change event both set the
 * sheet that skinStyleSheet builds anew.
 */
#include "VeskCustomScrollArea.h"

#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/Custom.h>

#include <QEvent>

VeskCustomScrollArea::VeskCustomScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setStyleSheet(skinStyleSheet());
}

VeskCustomScrollArea::~VeskCustomScrollArea() = default;

QString VeskCustomScrollArea::skinStyleSheet()
{
    // The scroll-bar rules are joined to the area's own because setStyleSheet replaces the whole
    // previous sheet.
    return QStringLiteral("QScrollArea {background-color:transparent; border:0px;padding:0px;margin:0px;}")
        + Custom::styleSheet(Custom::CustomScrollBar);
}

void VeskCustomScrollArea::customEvent(QEvent* event)
{
    if (event && event->type() == ChangeSkinEvent::EventType)
        setStyleSheet(skinStyleSheet());
    QScrollArea::customEvent(event);
}
