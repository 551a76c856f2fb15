// Dialog wrappers, the library version and layout helpers.
#include <QBoxLayout>
#include <QLayout>

#include "skinkit/Custom.h"
#include "skinkit/CustomPrivate.h"

QString CustomPrivate::versionFromDate(const QString& buildDate)
{
    static const char* const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QString base = QStringLiteral("V2.0.0");
    const QStringList parts = buildDate.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() != 3 && parts.size() != 4)
        return base;
    QString month;
    for (int i = 0; i < 12; ++i) {
        if (parts.first() == QLatin1String(months[i]))
            month = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    }
    QString day = parts.at(parts.size() - 2);
    if (day.size() == 1)
        day.prepend(QLatin1Char('0'));
    return base + QLatin1Char('_') + parts.last() + month + day;
}

namespace Custom {

QString version()
{
    return CustomPrivate::versionFromDate(QString::fromLatin1(__DATE__));
}

QBoxLayout* createLayout(Qt::Orientation orientation)
{
    QBoxLayout* layout = nullptr;
    if (orientation == Qt::Horizontal)
        layout = new QHBoxLayout;
    else
        layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

void removeChildLayoutItem(QLayout* parent, QLayout* child)
{
    if (!parent || !child)
        return;
    parent->removeItem(child);
    for (int i = 0; i < parent->count(); ++i) {
        if (QLayout* sub = parent->itemAt(i)->layout())
            removeChildLayoutItem(sub, child);
    }
}

} // namespace Custom
