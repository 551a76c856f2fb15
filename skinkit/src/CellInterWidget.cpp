/*
 * Widens the click area of a check box cell: a left release beside the box toggles it too.
 */
#include "skinkit/CellInterWidget.h"

#include <QMouseEvent>

#include "skinkit/CustomCheckBox.h"

CellInterWidget::CellInterWidget(int kind, QWidget* parent)
    : QWidget(parent)
    , m_nKind(kind)
{
}

CellInterWidget::~CellInterWidget() = default;

void CellInterWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_nKind == CheckBoxKind && event->button() == Qt::LeftButton) {
        auto* box = qobject_cast<CustomCheckBox*>(m_pInterWidget);
        // A partially checked box counts as checked here, so the click clears it.
        if (box && box->isEnabled() && !box->geometry().contains(event->pos()))
            box->setCheckState(box->checkState() != Qt::Unchecked ? Qt::Unchecked : Qt::Checked);
    }
    // Ignoring the event passes it on to the parent widget.
    event->ignore();
}
