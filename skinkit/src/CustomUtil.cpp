// Dialog wrappers, the library version and layout helpers.
#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QPointer>

#include <basekit/VeskFunction.h>

#include "skinkit/Custom.h"
#include "skinkit/CustomMessageBox.h"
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

namespace {

// The refusal of a folder is told in the library's warning box: modal, OK
// only, titled "Prompt", no heading.
void warnUnsupportedDirectory(QWidget* parent)
{
    CustomMessageBox::warning(parent,
        QCoreApplication::translate("Custom", "This directory is not supported"),
        QCoreApplication::translate("Custom", "Prompt"), CustomMainWindow::OKBtn, QString());
}

// The save dialog itself belongs to the common tools. So that its question
// about replacing an existing file is asked about the name that is really
// written, the dialog is given the default suffix as it opens.
class DefaultSuffixGiver : public QObject {
public:
    explicit DefaultSuffixGiver(const QString& suffix)
        : m_suffix(suffix)
    {
        qApp->installEventFilter(this);
    }
    ~DefaultSuffixGiver() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QFileDialog*>(watched);
            if (dialog && dialog->acceptMode() == QFileDialog::AcceptSave
                && dialog->defaultSuffix().isEmpty())
                dialog->setDefaultSuffix(m_suffix);
        }
        return false;
    }

private:
    QString m_suffix;
};

bool endsWithSuffix(const QString& name, QString suffix)
{
    if (!suffix.startsWith(QLatin1Char('.')))
        suffix.prepend(QLatin1Char('.'));
    return name.endsWith(suffix);
}

} // namespace

namespace Custom {

QString getExistingDirectory(
    QWidget* parent, const QString& caption, const QString& dir, QFileDialog::Options options)
{
    bool ok = true;
    const QString path = VeskInterface::getExistingDirectory(parent, caption, dir, &ok, options);
    if (!ok)
        warnUnsupportedDirectory(parent);
    return path;
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& fileName,
    const QString& filter, const QString& defaultSuffix, const QStringList& acceptedSuffixes,
    QString* selectedFilter, QFileDialog::Options options)
{
    bool ok = true;
    QString name;
    {
        QString bare = defaultSuffix;
        while (bare.startsWith(QLatin1Char('.')))
            bare.remove(0, 1);
        DefaultSuffixGiver giver(bare);
        name = VeskInterface::getSaveFileName(
            parent, caption, dir, fileName, filter, &ok, selectedFilter, options);
    }
    if (!ok)
        warnUnsupportedDirectory(parent);
    if (name.isEmpty() || defaultSuffix.isEmpty())
        return name;
    QString s = defaultSuffix;
    if (!s.startsWith(QLatin1Char('.')))
        s.prepend(QLatin1Char('.'));
    if (name.endsWith(s))
        return name;
    for (const QString& accepted : acceptedSuffixes) {
        if (endsWithSuffix(name, accepted))
            return name;
    }
    const QString extended = name + s;
    // The dialog asked about the name without the suffix (a platform dialog
    // may ignore the default suffix, and "a.BMP" still gets ".bmp"): ask
    // again before an existing file of the extended name is replaced.
    if (QFileInfo::exists(extended) && !(options & QFileDialog::DontConfirmOverwrite)) {
        const QString question
            = QCoreApplication::translate("Custom", "%1 already exists.\nDo you want to replace it?")
                  .arg(QFileInfo(extended).fileName());
        if (CustomMessageBox::askYesNo(parent, question, QString()) != 1)
            return QString();
    }
    return extended;
}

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
