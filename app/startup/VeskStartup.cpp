#include "VeskStartup.h"

#include "QDevListWidget.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QTaskManager.h"
#include "QVeskCentralWindow.h"
#include "QVeskMainWindow.h"
#include "VeskBuildInControlWidget.h"
#include "VeskCustomRenderLayout.h"
#include "VeskHookInstaller.h"
#include "VeskMultiFrameSelectWidget.h"
#include "VeskNativeEventFilter.h"
#include "VeskOperateCameraThread.h"
#include "VeskPreviewBackground.h"

#include <VeskPropertyTransXml.h>

#include <basekit/VeskFunction.h>
#include <basekit/VeskLogImpl.h>
#include <basekit/VeskStringUtil.h>
#include <skinkit/Custom.h>

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QResource>
#include <QSet>
#include <QStyleFactory>
#include <QThreadPool>
#include <QTimer>

#include <fontconfig/fontconfig.h>

#include <sys/resource.h>

#include <algorithm>
#include <new>

namespace {

VeskStartup::StartedHook g_startedHook;

// A settings file the store could not read was kept aside and the defaults
// are in use: the layout, the folders and the shortcuts the user had are
// gone. Said once, in the message log and in a box over the shown main
// window, with the kept copy named so that it can be looked at.
void tellSettingsSetAside(QVeskMainWindow* window, const QString& kept)
{
    const QString heading = QCoreApplication::translate("VeskStartup", "The settings could not be read.");
    const QString detail = QCoreApplication::translate(
        "VeskStartup", "The settings file was kept as \"%1\" and the defaults are used.")
                               .arg(QDir::toNativeSeparators(kept));
    if (QFunction* function = QFunction::Instance())
        function->InsertMessageLog(
            MESSAGE_LOG_WARNING, QStringLiteral("LocalConfig.ini"), heading + QLatin1Char(' ') + detail);
    QTimer::singleShot(0, window,
        [window, heading, detail] { QFunction::ShowMessage(window, heading, detail, QString(), 2); });
}

} // namespace

void Linux_CoredDump()
{
    // Straight through the system call: a shell's "ulimit" would only change
    // the limit of that shell.
    struct rlimit limit { };
    if (getrlimit(RLIMIT_CORE, &limit) != 0)
        return;
    limit.rlim_cur = static_cast<rlim_t>(VeskStartup::kCoreFileLimit);
    limit.rlim_max = static_cast<rlim_t>(VeskStartup::kCoreFileLimit);
    // Raising the hard limit needs privileges; without them nothing changes.
    if (setrlimit(RLIMIT_CORE, &limit) != 0)
        qDebug() << "Core-file limit left as it was";
}

void InitLanguage()
{
    const QString code = VeskInterface::language(false);
    Custom::setLanguage(code == QLatin1String("CH") ? Custom::Zh_cn : Custom::En_us);
}

void ClearVesk()
{
    // The user's settings reach the file before any camera is touched: a
    // tear-down that hangs or crashes must not take them along.
    QLocalCfg::SaveInstance();
    qInfo() << "Settings saved";
    // The camera tasks go next: their grab, process and save loops read the
    // settings and send notices through the message service until they have
    // been joined, so both must outlive them. The operation worker, which
    // works on the tasks, ends its batch before them.
    VeskOperateCameraThread::releaseInstance();
    qInfo() << "Camera operations released";
    QTaskManager::ReleaseInstance();
    qInfo() << "Camera tasks released";
    QFunction::Release();
    qInfo() << "Message service released";
    // Writes LocalConfig.ini once more, with whatever the tear-down changed.
    QLocalCfg::ReleaseInstance();
    qInfo() << "Settings store released";
}

namespace VeskStartup {

void setStartedHook(StartedHook hook)
{
    g_startedHook = std::move(hook);
}

int loadApplicationFonts(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    const QByteArray path = QFile::encodeName(dir.absolutePath());
    const QFileInfoList entries = dir.entryInfoList();
    const bool subfolders = std::any_of(entries.cbegin(), entries.cend(), [](const QFileInfo& entry) {
        return entry.isDir() && entry.fileName() != QLatin1String(".")
            && entry.fileName() != QLatin1String("..");
    });
    if (subfolders) {
        // The cache would take the subfolders' fonts too; only the folder's
        // own entries are fonts of the program.
        for (const QFileInfo& entry : entries) {
            if (entry.isFile())
                FcConfigAppFontAddFile(nullptr,
                    reinterpret_cast<const FcChar8*>(
                        QFile::encodeName(entry.absoluteFilePath()).constData()));
        }
    } else {
        FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(path.constData()));
    }
    // The folder's files that fontconfig took as fonts (a collection is one
    // file of several fonts).
    QSet<QByteArray> files;
    if (FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication)) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
                continue;
            const QByteArray name(reinterpret_cast<const char*>(file));
            if (name.startsWith(path + '/') && name.indexOf('/', path.size() + 1) < 0)
                files.insert(name);
        }
    }
    return files.size();
}

int run(int& argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    {
        // The windows are painted by the raster engine and the camera views
        // draw with their own GL on native windows: no widget uses Qt's GL.
        // Without this every top-level window is made GL-capable, which loads
        // and sets up the GL driver before the main window can be mapped.
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
        QApplication app(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        Linux_CoredDump();

        const QString appDir = QCoreApplication::applicationDirPath();
        // Missing skin files only leave the program unskinned.
        QResource::registerResource(appDir + QStringLiteral("/rcc/Client_Default.rcc"));
        QResource::registerResource(appDir + QStringLiteral("/rcc/Skinkit_Default.rcc"));
        QResource::registerResource(appDir + QStringLiteral("/rcc/ToolBarBtn_Default.rcc"));
        QCoreApplication::addLibraryPath(appDir + QStringLiteral("/plugins"));
        // The camera views' placeholder picture, from the skin files just
        // registered, is decoded on a thread of its own while the windows are
        // built.
        VeskPreviewBackground::prefetch();

        VeskInterface::setAppIniFile(QStringLiteral(":/Vesk/app.ini"));
        VeskInterface::initLog4qtConfig(appDir + QStringLiteral("/log4qt/log4qt_Client.conf"));
        Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
        loadApplicationFonts(appDir + QStringLiteral("/Fonts"));
        QThreadPool::globalInstance()->setMaxThreadCount(kMaxThreadCount);
        InitLanguage();

        // After the skin XML: the store's grid colour comes from the skin.
        QLocalCfg* cfg = QLocalCfg::Instance();
        const int encoding = cfg ? cfg->GetEncodingType() : 1;
        VeskInterface::SetEncodingType(encoding == 0 ? ENCODING_TYPE_UTF8 : ENCODING_TYPE_LOCALE);
        // The table of Chinese feature names the cameras fall back to, read
        // on a thread of the pool while the windows are built: the first
        // camera's tree finds it ready.
        placeDefaultPropertyTransXml();
        QThreadPool::globalInstance()->start([] { parsePropertyTransXml(); });

        // Before any camera or local file can be opened: the sessions read
        // their hooks on their own threads.
        VeskHookInstaller::Install();
        // The central window's Device dock holds the program's device list.
        {
            QVeskCentralWindow::Makers makers = QVeskCentralWindow::makers();
            makers.devList = [](QWidget* parent) -> QWidget* {
                try {
                    return new QDevListWidget(parent);
                } catch (const std::bad_alloc&) {
                    qCritical().noquote() << QStringLiteral("The device list could not be built.");
                    return nullptr;
                }
            };
            // The BuildIn hot key's dialog, made on its first use.
            makers.buildInControl = [](QWidget* parent) -> QWidget* {
                try {
                    return new VeskBuildInControlWidget(parent);
                } catch (const std::bad_alloc&) {
                    qCritical().noquote()
                        << QStringLiteral("The Build-In Control dialog could not be built.");
                    return nullptr;
                }
            };
            // The "Window Division" pop-up, built afresh for every use so
            // that it shows the saved divisions and the one in force.
            makers.frameSelect = [](QWidget* parent, const QPoint& pos, QString* selectedText) -> int {
                try {
                    VeskMultiFrameSelectWidget chooser(parent);
                    chooser.move(pos);
                    chooser.cPopup();
                    if (selectedText)
                        *selectedText = chooser.currentSelectedString();
                    return chooser.currentSelectedIndex();
                } catch (const std::bad_alloc&) {
                    qCritical().noquote() << QStringLiteral("The window-division pop-up could not be built.");
                    return -1;
                }
            };
            makers.customLayoutEditor = [](QWidget* parent) {
                try {
                    VeskCustomRenderLayout editor(parent);
                    editor.exec();
                } catch (const std::bad_alloc&) {
                    qCritical().noquote() << QStringLiteral("The custom division editor could not be built.");
                }
            };
            QVeskCentralWindow::setMakers(makers);
        }

        QCoreApplication::setAttribute(Qt::AA_NativeWindows, false);
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/Vesk/AppIcon/Vesk.ico")));

        QVeskMainWindow mainWindow(nullptr);
        if (mainWindow.InitWidget()) {
            mainWindow.show();
            mainWindow.cShowMaximized();

            VeskNativeEventFilter* filter = new VeskNativeEventFilter(&mainWindow);
            app.installNativeEventFilter(filter);
            mainWindow.SetMainFunctionInput(argc, argv);
            qInfo() << "Main window shown after" << clock.elapsed() << "ms";
            if (cfg && !cfg->setAsideFile().isEmpty())
                tellSettingsSetAside(&mainWindow, cfg->setAsideFile());

            if (g_startedHook)
                g_startedHook(&mainWindow);
            app.exec();

            app.removeNativeEventFilter(filter);
            delete filter;
            ClearVesk();
        } else {
            // A translation file that cannot be loaded ends here too; it
            // was named when it failed.
            qCritical() << "The main window could not be built";
            status = 1;
        }
    }
    return status;
}

} // namespace VeskStartup
