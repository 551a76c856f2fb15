/*
 * Shows a list whose look comes from the shared CustomListView style sheet, applied in the
 * constructor and fetched again on each ChangeSkinEvent, so a new skin reaches lists that already
 * exist. Key presses pass through cRespondHotKey() before the list acts on them.
 */
#include "skinkit/CustomListWidget.h"

#include <QKeyEvent>

#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/CustomListDelegate.h"

CustomListWidget::CustomListWidget(QWidget* parent)
    : QListWidget(parent)
    , CustomQssHelper(this)
{
    setStyleSheet(Custom::styleSheet(Custom::CustomListView));
}

CustomListWidget::~CustomListWidget() = default;

void CustomListWidget::customEvent(QEvent* event)
{
    if (event->type() == ChangeSkinEvent::EventType)
        setStyleSheet(Custom::styleSheet(Custom::CustomListView));
}

void CustomListWidget::keyPressEvent(QKeyEvent* event)
{
    cRespondHotKey(event);
    QListView::keyPressEvent(event);
}

void CustomListWidget::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
}

void CustomListWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QListWidget::changeEvent(event);
}

CustomListDelegate::CustomListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

CustomListDelegate::~CustomListDelegate() = default;
