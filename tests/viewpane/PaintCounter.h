/*
 * Sits as an event filter on one widget, adds one for each paint event sent to it and passes every
 * event on, so the widget still paints as usual.
 */
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <atomic>

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    int count() const { return m_count; }
    void reset() { m_count = 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            ++m_count;
        }
        return false;
    }

private:
    QWidget* m_widget;
    std::atomic<int> m_count { 0 };
};
