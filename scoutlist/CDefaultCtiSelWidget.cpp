/*
 * Shows the producer files of one folder as rows and keeps their states in an INI file. The
 * constructor reads the stored states, gives newly found files a default, drops entries whose file
 * is gone, and then builds the rows. From then on the rows hold the current choices; hiding the
 * widget collects them, writes them out and emits SigCtiChanged. The folder is scanned only at
 * construction, so a file added later gets no row in an existing widget.
 */
#include "CDefaultCtiSelWidget.h"

#include "CCtiItemWidget.h"
#include "CtiConfigValue.h"
#include "DevicesEnum.h"

#include <basekit/VeskFunction.h>

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QSet>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const char kCtiKey[] = "Common/CtiDefault";

// Names beginning with "VeskFG" start switched on, others off. The match is case sensitive, so
// "veskfg.cti" gives 0.
int defaultState(const QString& name)
{
    return name.startsWith(QStringLiteral("VeskFG"), Qt::CaseSensitive) ? 1 : 0;
}

bool writeValue(const QString& text)
{
    QSettings settings(CDefaultCtiSelWidget::configFilePath(), QSettings::IniFormat);
    settings.setValue(QString::fromLatin1(kCtiKey), text);
    // The value is written to disk by sync() at the latest, so status() can tell of a failed write
    // only after it.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

CDefaultCtiSelWidget::CDefaultCtiSelWidget(QWidget* parent)
    : CustomWidget(parent)
{
    // Must run before the folder scan, which gives a storable name its default only where no
    // stored state exists.
    InitData();
    cSetBackgroundColor(QStringLiteral("#303030"));

    const QDir folder(GetCtiDir());
    const QStringList names = folder.entryList(
        { QStringLiteral("*.cti") }, QDir::Files | QDir::CaseSensitive | QDir::NoDotAndDotDot, QDir::NoSort);
    QSet<QString> found;
    for (const QString& name : names) {
        found.insert(name);
        if (!CtiConfigValue::isStorable(name)) {
            // Its choice cannot be written down, so it starts from its
            // default every time.
            CrossPlatOutputDebugInfo(QStringLiteral("GenTL producer name cannot be stored in %1: %2")
                                         .arg(QString::fromLatin1(kCtiKey), name));
            m_mapStates[name] = defaultState(name);
        } else if (!m_mapStates.contains(name)) {
            m_mapStates[name] = defaultState(name);
        }
    }
    // erase() returns the entry after the removed one, so the iterator is not advanced again in
    // that case.
    for (auto it = m_mapStates.begin(); it != m_mapStates.end();)
        it = found.contains(it.key()) ? std::next(it) : m_mapStates.erase(it);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 6, 10, 6);
    layout->setSpacing(0);
    for (auto it = m_mapStates.cbegin(); it != m_mapStates.cend(); ++it) {
        auto* item = new CCtiItemWidget(it.key(), it.value(), this);
        layout->addWidget(item);
        m_mapItems.insert(it.key(), item);
    }
}

CDefaultCtiSelWidget::~CDefaultCtiSelWidget() = default;

QString CDefaultCtiSelWidget::GetCtiDir()
{
    const QByteArray root = qgetenv("TARVO_DATA_ROOT");
    // A root of "/data/" is cleaned to "/data" and gives "/data/Tarvo/lib/64/"; an unset or empty
    // variable gives "/opt/Tarvo/lib/64/".
    const QString base
        = root.isEmpty() ? QStringLiteral("/opt") : QDir::cleanPath(QString::fromLocal8Bit(root));
    return base + QStringLiteral("/Tarvo/lib/64/");
}

QString CDefaultCtiSelWidget::configFilePath()
{
    return VeskInterface::programDataPath() + QStringLiteral("/CtiConfig.ini");
}

void CDefaultCtiSelWidget::InitData()
{
    QSettings settings(configFilePath(), QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromLatin1(kCtiKey));
    // An unquoted value with commas, as a hand-edited file may have, comes
    // back from the INI reader as a list of its pieces.
    const QString text = value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(','))
                                                              : value.toString();
    m_mapStates = CtiConfigValue::parse(text);
}

void CDefaultCtiSelWidget::SetEnableVirtualPort(bool enable)
{
    // qAsConst keeps the loop from detaching, and so copying, a shared Qt container.
    for (CCtiItemWidget* item : qAsConst(m_mapItems))
        item->SetEnableVirtualPort(enable);
}

void CDefaultCtiSelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Clicks between the rows must not reach the menu, which would close.
    event->accept();
}

void CDefaultCtiSelWidget::hideEvent(QHideEvent* event)
{
    // The states read at construction are out of date once the user changes a row, so the map is
    // rebuilt from the rows.
    m_mapStates.clear();
    for (auto it = m_mapItems.cbegin(); it != m_mapItems.cend(); ++it)
        m_mapStates[it.key()] = it.value()->GetCtiState();
    const QString text = CtiConfigValue::format(m_mapStates);
    if (!writeValue(text)) {
        // A file the INI reader cannot make sense of is never written over by
        // it; it holds nothing but this key, so it is replaced.
        CrossPlatOutputDebugInfo(
            QStringLiteral("%1 is not readable as INI and is written anew").arg(configFilePath()));
        // writeValue() creates its own QSettings each time, so the second attempt starts without
        // the error of the first.
        QFile::remove(configFilePath());
        if (!writeValue(text))
            CrossPlatOutputDebugInfo(QStringLiteral("%1 could not be written").arg(configFilePath()));
    }
    // Emitted after the write, so a receiver that reads the file sees the stored result; it is
    // emitted even when both attempts failed.
    emit SigCtiChanged();
    CustomWidget::hideEvent(event);
}
