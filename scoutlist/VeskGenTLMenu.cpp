/*
 * Merges two sources of producer files into one path-to-state map: the entries of the default list
 * widget and the paths the user picks in a file dialog. A change in either raises SigCtiChanged
 * without data, so a receiver calls GetCtiStates for the full current set. Imported paths live
 * only in m_listImported, with native separators and without duplicates.
 */
#include "VeskGenTLMenu.h"

#include "CDefaultCtiSelWidget.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CInterWidgetMenu.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomMessageBox.h>

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QStandardPaths>

VeskGenTLMenu::VeskGenTLMenu(QWidget* parent)
    : CustomMenu(parent)
{
    m_pImportAction = new QAction(this);
    m_pDefaultList = new CDefaultCtiSelWidget(this);
    m_pDefaultMenu = cAddCustomWidgetMenu(m_pDefaultList);
    addAction(m_pImportAction);
    // Dereferences the submenu and the import action, so both must exist by now.
    UpdateText();
    connect(m_pDefaultList, &CDefaultCtiSelWidget::SigCtiChanged, this, &VeskGenTLMenu::SigCtiChanged);
    connect(m_pImportAction, &QAction::triggered, this, &VeskGenTLMenu::OnAddCtiFile);
}

VeskGenTLMenu::~VeskGenTLMenu() = default;

void VeskGenTLMenu::UpdateText()
{
    m_pDefaultMenu->setTitle(tr("Default Load"));
    m_pImportAction->setText(tr("Import Cti File"));
}

void VeskGenTLMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        UpdateText();
    CustomMenu::changeEvent(event);
}

void VeskGenTLMenu::GetCtiStates(QMap<QString, int>& out) const
{
    out.clear();
    // The key is appended without a separator, so the folder or the key has to supply it.
    const QString folder = QDir::toNativeSeparators(CDefaultCtiSelWidget::GetCtiDir());
    const QMap<QString, int> states = m_pDefaultList->GetCtiStates();
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        out[folder + it.key()] = it.value();
    // Written after the defaults, so a path present in both ends up as 3.
    for (const QString& path : m_listImported)
        out[path] = 3;
}

void VeskGenTLMenu::Delete3rdCti(const QString& path)
{
    // Matches the stored text exactly; an unknown path changes nothing and emits no signal.
    if (!m_listImported.contains(path))
        return;
    m_listImported.removeAll(path);
    emit SigCtiChanged();
}

void VeskGenTLMenu::SetEnableVirtualPort(bool enable)
{
    m_pDefaultList->SetEnableVirtualPort(enable);
}

void VeskGenTLMenu::OnAddCtiFile()
{
    const QString chosen = VeskInterface::getOpenFileName(nullptr, tr("Select Cti File."),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        QStringLiteral("cti file(*.cti) | *.cti"));
    if (chosen.isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(chosen);
    if (m_listImported.contains(path)) {
        CustomMessageBox::warning(Custom::mainDialog(), tr("The cti file have been load."), tr("Prompt"),
            CustomMainWindow::OKBtn, QString());
        return;
    }
    const QString folder = CDefaultCtiSelWidget::GetCtiDir();
    const QString cleaned = QDir::cleanPath(path);
    const QMap<QString, int> defaults = m_pDefaultList->GetCtiStates();
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        // Cleaning both sides lets different spellings meet: /a/../b/x.cti and /b/x.cti compare
        // equal. A listed default is refused whatever its state, even 0.
        if (cleaned == QDir::cleanPath(QDir::toNativeSeparators(folder + it.key()))) {
            CustomMessageBox::warning(Custom::mainDialog(), tr("It is the default load cti file."),
                tr("Prompt"), CustomMainWindow::OKBtn, QString());
            return;
        }
    }
    m_listImported.append(path);
    emit SigCtiChanged();
}
