#include "QVeskMainWindow.h"

#include "COMMONINTERFACE.h"
#include "VeskGlobalShortCut.h"
#include "VeskListenTools.h"

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomTitleBar.h>
#include <skinkit/CustomWidget.h>
#include <skinkit/HotKeyEvent.h>

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QTranslator>

QVeskMainWindow::QVeskMainWindow(QWidget* parent)
    : CustomMainWindow(parent)
{
    setObjectName(QStringLiteral("QVeskMainWindow"));
    COMMONINTERFACE::setMainWindow(this);
    Custom::setMainDialog(this);
}

QVeskMainWindow::~QVeskMainWindow()
{
    qInfo() << "Main window closed";
    for (QTranslator* translator : qAsConst(m_translators)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    m_translators.clear();
    if (Custom::mainDialog() == this)
        Custom::setMainDialog(nullptr);
    if (COMMONINTERFACE::mainWindow() == this)
        COMMONINTERFACE::setMainWindow(nullptr);
    VeskListenTools::release();
}

bool QVeskMainWindow::InitWidget()
{
    installTranslators();
    if (CustomTitleBar* title = cTitleBar()) {
        title->cSetTitleControls(CustomTitleBar::MinBtn | CustomTitleBar::MaxBtn | CustomTitleBar::CloseBtn
            | CustomTitleBar::TitleIcon);
        title->cSetTitleIcon(QStringLiteral(":/Vesk/AppIcon/Vesk_16.png"));
    }
    m_pCentral = new CustomWidget(this);
    m_pCentral->setObjectName(QStringLiteral("MainCentralWidget"));
    m_pCentral->cSetStyleSelector(QStringLiteral("Window"));
    cSetCentralWidget(m_pCentral);
    cSetStrechEdges(StrechLeft | StrechRight | StrechTop | StrechBottom | StrechLeftTop | StrechRightTop
        | StrechLeftBottom | StrechRightBottom);
    cSetMinStrechSize(QSize(800, 600));

    m_pGlobalShortCut = new VeskGlobalShortCut(this);
    if (!m_pGlobalShortCut->RegisterAllHotKey())
        qWarning() << "Shortcuts not registered: no settings store";

    updateText();
    return true;
}

void QVeskMainWindow::installTranslators()
{
    if (VeskInterface::language() != QLatin1String("CH"))
        return;
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Translation");
    // A file that is missing (a library shipped without its translation) is
    // skipped: its texts stay English and the others still apply.
    for (const char* name :
        { "Client_zh_CN.qm", "qt_zh_CN.qm", "Skinkit_zh_CN.qm", "Basekit_zh_CN.qm", "Scoutlist_zh_CN.qm" }) {
        auto* translator = new QTranslator;
        if (translator->load(QString::fromLatin1(name), folder)
            && QCoreApplication::installTranslator(translator)) {
            m_translators.append(translator);
        } else {
            qWarning() << "Translation not loaded:" << folder + QLatin1Char('/') + QLatin1String(name);
            delete translator;
        }
    }
}

void QVeskMainWindow::updateText()
{
    const QString title = VeskInterface::appName();
    setWindowTitle(title);
    if (CustomTitleBar* bar = cTitleBar())
        bar->cSetTitleText(title);
}

QVeskMainWindow::CommandLineRequest QVeskMainWindow::ParseCommandLine(const QStringList& arguments)
{
    CommandLineRequest request;
    if (arguments.size() == 2) {
        request.kind = CommandLineRequest::ProjectFile;
        request.value = arguments.at(1);
    } else if (arguments.size() == 3) {
        const QString& option = arguments.at(1);
        if (option == QLatin1String("/SN"))
            request.kind = CommandLineRequest::SerialNumber;
        else if (option == QLatin1String("/Mac"))
            request.kind = CommandLineRequest::MacAddress;
        else if (option == QLatin1String("/IP"))
            request.kind = CommandLineRequest::IpAddress;
        else if (option == QLatin1String("/mcfg"))
            request.kind = CommandLineRequest::ProjectFile;
        if (request.kind != CommandLineRequest::None)
            request.value = arguments.at(2);
    }
    return request;
}

void QVeskMainWindow::SetMainFunctionInput(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    m_commandLine = ParseCommandLine(arguments);
    if (m_commandLine.kind == CommandLineRequest::None) {
        if (arguments.size() > 1)
            qWarning() << "Command line not understood:" << arguments.mid(1);
        return;
    }
    // Opening projects and cameras belongs to the device list and the
    // feature browser, which this window does not hold yet.
    qWarning() << "Command line request kept, nothing can open it yet:" << arguments.mid(1);
}

void QVeskMainWindow::OnShortCutActivated(int id)
{
    emit SigShortCutActivated(id);
}

void QVeskMainWindow::customEvent(QEvent* event)
{
    if (event->type() == HotKeyEvent::EventType) {
        OnShortCutActivated(static_cast<HotKeyEvent*>(event)->id());
        return;
    }
    CustomMainWindow::customEvent(event);
}

void QVeskMainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateText();
    CustomMainWindow::changeEvent(event);
}
