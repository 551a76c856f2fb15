/*
 * Replaces QFunction's message box runner with a recorder that answers 1, and polls every 10 ms
 * for a visible CustomMessageBox as the active modal widget, whose label texts it notes before
 * rejecting it.
 */
#include "MessageBoxTrap.h"

#include "QFunction.h"

#include <skinkit/CustomMessageBox.h>

#include <QApplication>
#include <QLabel>

MessageBoxTrap::MessageBoxTrap()
{
    QFunction::setMessageBoxRunner(
        [this](QWidget*, const QString& content, const QString& heading, const QString&, int icon) {
            m_seen << QStringLiteral("%1|%2|%3").arg(heading, content).arg(icon);
            return 1;
        });
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto* box = qobject_cast<CustomMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QStringList texts;
        for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty() && label->isVisible())
                texts << label->text();
        m_seen << texts.join(QLatin1Char('|')) + QStringLiteral("|-1");
        box->reject();
    });
    m_timer.start();
}

MessageBoxTrap::~MessageBoxTrap()
{
    // The runner writes to m_seen through this, so it must not stay installed longer than the
    // object.
    QFunction::setMessageBoxRunner({});
}
