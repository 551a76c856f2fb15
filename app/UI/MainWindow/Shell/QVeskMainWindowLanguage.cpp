// Languages, skins, the settings dialog and the utility programs.
#include "QVeskMainWindow.h"

#include "COMMONINTERFACE.h"
#include "IVeskFeaturePanel.h"
#include "IVeskOptionsDialog.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QLocalCfg.h"
#include "QLocalTask.h"
#include "QTaskManager.h"
#include "QVeskCentralWindow.h"
#include "VeskGlobalShortCut.h"
#include "VeskRenderViews.h"
#include "VeskUtilities.h"

#include <basekit/VeskFunction.h>
#include <basekit/VeskStringUtil.h>
#include <grabwire/Grabwire.h>
#include <skinkit/Custom.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QResource>
#include <QTranslator>
#include <QtDebug>

#include <cstdio>

namespace {

// The index ties each file to m_pTranslators and m_bTranslatorInstalled, so the order and the
// count of five must match those arrays. Qt asks the translator installed last first, so a later
// file wins where two translate the same text. English needs no file, as the source texts are
// English.
const char* const kTranslationFiles[5] = {
    "./Translation/Client_zh_CN.qm",
    "./Translation/qt_zh_CN.qm",
    "./Translation/Skinkit_zh_CN.qm",
    "./Translation/Basekit_zh_CN.qm",
    "./Translation/Scoutlist_zh_CN.qm",
};

// Each skin is made of three resource files, one per group, which are exchanged together.
const char* const kSkinGroups[] = { "Skinkit", "Client", "ToolBarBtn" };
// The position is the menu identifier minus 41, so the order must follow the skin entries 41 to
// 43.
const char* const kSkins[] = { "Default", "GrayWhite", "Blue" };

// "Client" and "Blue" give "rcc/Client_Blue.rcc" below the program's own folder, whatever the
// working directory is.
QString skinFile(const char* group, const char* skin)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/rcc/") + QLatin1String(group)
        + QLatin1Char('_') + QLatin1String(skin) + QStringLiteral(".rcc");
}

} // namespace

QStringList QVeskMainWindow::translationFiles()
{
    QStringList files;
    for (const char* name : kTranslationFiles)
        files << QString::fromLatin1(name);
    return files;
}

int QVeskMainWindow::installedTranslatorCount() const
{
    int count = 0;
    for (bool installed : m_bTranslatorInstalled)
        count += installed ? 1 : 0;
    return count;
}

void QVeskMainWindow::removeTranslators()
{
    // The translator objects are kept, so a later change to Chinese can load them again. Removing
    // one that is not installed does nothing.
    for (int i = 0; i < 5; ++i) {
        if (m_pTranslators[i])
            QCoreApplication::removeTranslator(m_pTranslators[i]);
        m_bTranslatorInstalled[i] = false;
    }
}

// Stops at the first file that cannot be loaded and returns false; the translators before it stay
// installed and flagged, which installedTranslatorCount shows.
bool QVeskMainWindow::installTranslators()
{
    const QString folder = QCoreApplication::applicationDirPath();
    for (int i = 0; i < 5; ++i) {
        QTranslator* translator = m_pTranslators[i];
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + QLatin1String(kTranslationFiles[i]));
        // Loaded from its own folder: Qt's catalogue finds the catalogues it
        // names beside it only so.
        const QFileInfo file(path);
        if (!translator || !translator->load(file.fileName(), file.absolutePath())) {
            qCritical().noquote() << QStringLiteral("Translation file could not be loaded: %1").arg(path);
            std::fprintf(stderr, "Tarvo: translation file could not be loaded: %s\n", qPrintable(path));
            return false;
        }
        // Qt does not check for duplicates when installing. Without the removal, choosing Chinese
        // twice would put the same translator in its list twice.
        QCoreApplication::removeTranslator(translator);
        QCoreApplication::installTranslator(translator);
        m_bTranslatorInstalled[i] = true;
    }
    return true;
}

// Only "ENG" runs without translators; any other stored language loads the Chinese files, and a
// missing one makes this return false.
bool QVeskMainWindow::InitLanguageVersion()
{
    if (VeskInterface::language() == QLatin1String("ENG")) {
        removeTranslators();
        return true;
    }
    return installTranslators();
}

void QVeskMainWindow::OnActionLangEng()
{
    // The skin library and the stored setting change first, since removing a translator makes Qt
    // send language change events at once, and handlers then already see the new language.
    Custom::setLanguage(Custom::En_us);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskInterface::storeLanguage();
    removeTranslators();
    NotifyProcessChgLangue();
}

void QVeskMainWindow::OnActionLangCh()
{
    Custom::setLanguage(Custom::Zh_cn);
    VeskInterface::setLanguage(QStringLiteral("CH"));
    VeskInterface::storeLanguage();
    // The running utilities are told only when all five files have been loaded.
    if (installTranslators())
        NotifyProcessChgLangue();
}

void QVeskMainWindow::NotifyProcessChgLangue()
{
    VeskUtilities::NotifyProcessChgLangue();
}

void QVeskMainWindow::NotifyProcessChgEncodingType()
{
    VeskUtilities::NotifyProcessChgEncodingType();
}

bool QVeskMainWindow::IsToolProcessing(const QString& key)
{
    return VeskUtilities::IsToolProcessing(key);
}

void QVeskMainWindow::OnActionSkin(int id)
{
    // Identifiers 41, 42 and 43 become 0, 1 and 2; anything else is ignored.
    const int chosen = id - 41;
    if (chosen < 0 || chosen > 2)
        return;
    for (const char* group : kSkinGroups) {
        // A file registered twice (the chosen skin chosen again) would stay
        // registered under the next skin's file: each goes as often as it came.
        for (int skin = 0; skin < 3; ++skin) {
            while (QResource::unregisterResource(skinFile(group, kSkins[skin]))) { }
        }
        // A missing file is only logged, and the other groups still change.
        if (!QResource::registerResource(skinFile(group, kSkins[chosen])))
            qWarning().noquote()
                << QStringLiteral("Skin file not registered: %1").arg(skinFile(group, kSkins[chosen]));
    }
    // The style is reloaded only now, when all the groups point at the new files.
    Custom::changeSkin();
    Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
    // UpdateMenuActionsCheckable does not handle the skin entries, so their marks are set here,
    // with exactly one checked.
    for (int skin = 0; skin < 3; ++skin) {
        if (QAction* action = m_mapActions.value(41 + skin))
            action->setChecked(skin == chosen);
    }
}

// Runs the settings dialog with the given tab in front and, on OK, passes the stored settings on
// to the parts already running. The global hot keys are unregistered and the shortcut-setting flag
// is on for as long as the dialog is open.
void QVeskMainWindow::OnActionOptions(int tab)
{
    IVeskOptionsDialog* options = COMMONINTERFACE::optionsDialog();
    if (!options)
        return;
    if (m_pGlobalShortCut) {
        m_pGlobalShortCut->UnRegisterAllHotKey();
        m_bHotKeysRegistered = false;
    }
    COMMONINTERFACE::setIsShortcutSetting(true);
    QLocalCfg* before = QLocalCfg::Instance();
    // Remembered before the dialog can change it. The -1 of a missing configuration differs from a
    // stored 0, so that case counts as a change.
    const int encodingBefore = before ? before->GetEncodingType() : -1;

    const int result = options->runOptionsDialog(tab, this);
    // Any result but 1 is a cancel: the hot keys come back, the flag goes off and no setting is
    // passed on.
    if (result != 1) {
        if (m_pGlobalShortCut) {
            m_pGlobalShortCut->ReRegisterHotKey();
            m_bHotKeysRegistered = true;
        }
        COMMONINTERFACE::setIsShortcutSetting(false);
        return;
    }
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    if (m_pCentralWindow)
        m_pCentralWindow->OnAutoUpdateDevChanged(cfg->GetAutoScanNewDev());

    const int encoding = cfg->GetEncodingType();
    if (m_pCentralWindow)
        m_pCentralWindow->refreshEncodeType(encoding);
    // 0 selects UTF-8, every other value the encoding of the locale.
    VeskInterface::SetEncodingType(encoding == 0 ? ENCODING_TYPE_UTF8 : ENCODING_TYPE_LOCALE);
    // Only a changed encoding restarts the utilities; every OK of the
    // dialog used to kill them, in the middle of their work too.
    if (encoding != encodingBefore)
        NotifyProcessChgEncodingType();

    // Cameras that already have a task take the new frame check, buffer count, resend and
    // interpolation values here; tasks without a camera are skipped.
    if (QTaskManager* manager = QTaskManager::Instance()) {
        const int count = manager->GetTaskCount(false);
        for (int i = 0; i < count; ++i) {
            const QTaskManager::TaskRef task = manager->GetTaskRefByIndex(i, false);
            const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
            if (!camera)
                continue;
            camera->OnSetThrowAbnormalImage(cfg->GetAutoCheckThrowFrame());
            camera->SetImageNodeNum(unsigned(cfg->GetSDKBufferSize()));
            camera->setResendInfo(
                cfg->IsResendChecked(), unsigned(cfg->GetResendPercent()), unsigned(cfg->GetResendTime()));
            camera->SetBayerInterpolation(cfg->GetBayerInterpolationType());
        }
    }
    // Local tasks have no camera behind them here, so of these settings they get only the
    // interpolation.
    for (QLocalTask* local : VeskRenderViews::localTasks())
        local->SetBayerInterpolation(cfg->GetBayerInterpolationType());
    if (IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel())
        panel->OnUserLeverChanged();
    // The cancel branch registers the hot keys again itself; this path hands over to
    // OnShortCutKeyChanged while the shortcut-setting flag is still on.
    OnShortCutKeyChanged();
    {
        Grabwire wrapper;
        wrapper.SetEnumAckMode(unsigned(cfg->GetEnumAckMode()));
    }
    COMMONINTERFACE::setIsShortcutSetting(false);
}
