#include "CtiConfigValue.h"

namespace CtiConfigValue {

QMap<QString, int> parse(const QString& value)
{
    QMap<QString, int> states;
    const QStringList pieces = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        const QStringList parts = piece.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (parts.size() < 2)
            continue;
        const QString name = parts.at(0).trimmed();
        // A part of blanks only leaves no name to look a file up by.
        if (name.isEmpty())
            continue;
        bool ok = false;
        const int state = parts.at(1).trimmed().toInt(&ok, 10);
        states[name] = ok ? state : 0;
    }
    return states;
}

bool isStorable(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char(':')) && !name.contains(QLatin1Char(';'))
        && name.trimmed() == name;
}

QString format(const QMap<QString, int>& states, QStringList* skipped)
{
    QString text;
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if (!isStorable(it.key())) {
            if (skipped)
                skipped->append(it.key());
            continue;
        }
        // Not arg() after arg(): a "%1" in a file name would be filled in.
        text += it.key() + QLatin1Char(':') + QString::number(it.value()) + QLatin1Char(';');
    }
    return text;
}

} // namespace CtiConfigValue
