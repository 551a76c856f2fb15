#include "QVeskMainWindow.h"

#include "COMMONINTERFACE.h"
#include "QLocalCfg.h"
#include "QVeskCentralWindow.h"
#include "VeskGlobalShortCut.h"
#include "VeskListenTools.h"
#include "VeskShellHooks.h"

#include <basekit/VeskFunction.h>
#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomMenu.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTitleBar.h>
#include <skinkit/HotKeyEvent.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtDebug>

#include <new>

bool QVeskMainWindow::s_bMaximizedBeforeFullScreen = false;

namespace {

void applyBorders(CustomObject* window, int otherEdges, int topEdge)
{
    window->cSetBorderWidth(otherEdges, Custom::AllEdge);
    window->cSetBorderWidth(topEdge, Custom::Top);
}

} // namespace

QVeskMainWindow::QVeskMainWindow(QWidget* parent)
    : CustomMainWindow(parent)
{
    setObjectName(QStringLiteral("QVeskMainWindow"));
    for (QTranslator*& translator : m_pTranslators)
        translator = new QTranslator;
    qInfo() << "Open Client";

    COMMONINTERFACE::setMainWindow(this);
    Custom::setMainDialog(this);

    cSetBackgroundColor(QStringLiteral("DB_COLOR_QVeskMainWindowColor_Background"));
    applyBorders(this, 1, 2);
    cSetBorderColor(QStringLiteral("DB_COLOR_CommonColor_Widget_Border_Dark"), Custom::AllEdge);
    cSetBorderColor(QStringLiteral("DB_COLOR_QVeskMainWindowColor_BorderTop"), Custom::Top);
    cSetParameter(Custom::DrawBorderRadius, false);

    // Left, right, bottom and the bottom corners: the title bar edge moves
    // the window instead.
    cSetStrechEdges(StrechLeft | StrechRight | StrechBottom | StrechLeftBottom | StrechRightBottom);
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
}

QVeskMainWindow::~QVeskMainWindow()
{
    qInfo() << "Close Client";
    SaveRecentFileIntoLocal();
    if (Custom::mainDialog() == this)
        Custom::setMainDialog(nullptr);
    Release();
    VeskListenTools::release();
    for (int i = 4; i >= 0; --i) {
        QCoreApplication::removeTranslator(m_pTranslators[i]);
        delete m_pTranslators[i];
        m_pTranslators[i] = nullptr;
    }
    if (COMMONINTERFACE::mainWindow() == this)
        COMMONINTERFACE::setMainWindow(nullptr);
}

bool QVeskMainWindow::InitWidget()
{
    if (!InitLanguageVersion())
        return false;
    if (!InitCtrl() || !InitMenu() || !InitToolBar() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    if (CustomTitleBar* bar = cTitleBar()) {
        bar->cSetTitleControls(bar->cTitleControls() | CustomTitleBar::TitleIcon);
        bar->setFixedHeight(80);
        bar->cSetBackgroundColor(
            QStringLiteral("DB_COLOR_QVeskMainWindowColor_TitleBar_Background_Gradient"));
        bar->cSetAttributeValue(QStringLiteral("LeftIconMargin"), QStringLiteral("20"));
        bar->cSetAttributeValue(QStringLiteral("RightIconMargin"), QStringLiteral("20"));
        bar->cSetTitleIcon(QStringLiteral(":/Vesk/AppIcon/Vesk_16.png"));
        bar->cSetTitleText(VeskInterface::appName());
    }
    setWindowTitle(VeskInterface::appName());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(initialGeometry(screen->availableGeometry().size()));
    setMinimumSize(880, 386);
    LoadSettingFromFile();
    UpdateMenuActions();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    return true;
}

QRect QVeskMainWindow::initialGeometry(const QSize& available)
{
    const int w = available.width();
    const int h = available.height();
    if (w >= 1366 && h >= 768)
        return QRect((w - 1366) / 2, (h - 768) / 2, 1366, 768);
    const int left = int(w * 0.11);
    const int right = int(w * 0.78);
    const int top = int(h * 0.025);
    const int bottom = int(h * 0.95);
    return QRect(left, top, right - left, bottom - top);
}

bool QVeskMainWindow::InitCtrl()
{
    m_pActionGroup = new (std::nothrow) QActionGroup(this);
    if (!m_pActionGroup)
        return false;
    m_pActionGroup->setExclusive(false);
    m_pGlobalShortCut = new (std::nothrow) VeskGlobalShortCut(this);
    if (!m_pGlobalShortCut)
        return false;
    m_bHotKeysRegistered = true;
    m_pCentralWindow = new (std::nothrow) QVeskCentralWindow(this);
    if (!m_pCentralWindow)
        return false;
    // The central window takes its place in the window's body before it
    // builds its contents: under the program's style sheets a built tree
    // that moves to another parent is restyled whole, which cost start-up a
    // noticeable pause. The body is the window's from the start, so that
    // what the central window builds sees the main window as its window.
    auto* body = new (std::nothrow) QWidget(this);
    m_pLayout = new (std::nothrow) QVBoxLayout;
    if (!body || !m_pLayout) {
        delete body;
        return false;
    }
    body->setObjectName(QStringLiteral("MainCentralWidget"));
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addWidget(m_pCentralWindow);
    body->setLayout(m_pLayout);
    return m_pCentralWindow->InitWidget();
}

bool QVeskMainWindow::InitLayout()
{
    if (!m_pCentralWindow || !m_pLayout || !m_pLayout->parentWidget())
        return false;
    cSetCentralWidget(m_pLayout->parentWidget());
    return true;
}

bool QVeskMainWindow::InitSignals()
{
    if (!m_pCentralWindow)
        return false;
    bool ok
        = connect(m_pActionGroup, &QActionGroup::triggered, this, &QVeskMainWindow::OnMenuActionTriggered);
    ok = ok
        && connect(m_pToolBtnGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &QVeskMainWindow::OnSigToolBarBtnClicked);
    ok = ok
        && connect(this, &QVeskMainWindow::SigToolBarClicked, m_pCentralWindow,
            &QVeskCentralWindow::OnToolBarBtnClicked);
    ok = ok
        && connect(
            m_pGlobalShortCut, &VeskGlobalShortCut::activated, this, &QVeskMainWindow::OnShortCutActivated);
    ok = ok
        && connect(m_pCentralWindow, &QVeskCentralWindow::SigUpdateShortCutTips, this,
            &QVeskMainWindow::OnUpdateShortCutTips);
    ok = ok
        && connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &QVeskMainWindow::OnApplicationStateChange);
    if (!ok)
        return false;
    if (QDesktopWidget* desktop = QApplication::desktop())
        connect(desktop, &QDesktopWidget::resized, this, &QVeskMainWindow::OnDesktopResolutionChange);
    return true;
}

void QVeskMainWindow::Release()
{
    if (m_pActionGroup) {
        // An action that outlives its group would still leave it when it
        // goes: it must not know the group any more.
        for (QAction* action : m_pActionGroup->actions())
            m_pActionGroup->removeAction(action);
        delete m_pActionGroup;
        m_pActionGroup = nullptr;
    }
    for (CustomMenu** menu : { &m_pFileMenu, &m_pViewMenu, &m_pDisplayMenu, &m_pSettingMenu, &m_pToolMenu,
             &m_pLangMenu, &m_pHelpMenu }) {
        delete *menu;
        *menu = nullptr;
    }
    // The Open Recent and Skin menus go with their parents.
    m_pRecentMenu = nullptr;
    m_pSkinMenu = nullptr;
    m_mapActions.clear();
    m_mapRecentFileAction.clear();
    delete m_pCentralWindow;
    m_pCentralWindow = nullptr;
    delete m_pLayout;
    m_pLayout = nullptr;
}

bool QVeskMainWindow::IsGDIRender() const
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    return cfg && cfg->GetRenderEngine() == 1;
}

QString QVeskMainWindow::GetShortCutString(_SHORTCUT_KEY_EVENT_ action) const
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return QString();
    return QStringLiteral("  ") + cfg->GenerateShortCutString(action, nullptr);
}

QPoint QVeskMainWindow::getMultiFrameEditorPosition() const
{
    const CustomPushButton* button = m_mapToolButtons.value(66);
    if (!button || !button->parentWidget())
        return QPoint(0, 0);
    return mapToGlobal(button->parentWidget()->mapTo(this, button->pos()));
}

bool QVeskMainWindow::hotKeysRegistered() const
{
    return m_bHotKeysRegistered;
}

// ---- hot keys and the application state -----------------------------------

void QVeskMainWindow::OnShortCutActivated(int nShortCutType)
{
    if (!m_pCentralWindow)
        return;
    const bool full = COMMONINTERFACE::isFullScreenMode(COMMONINTERFACE::renderFullScreenMode());
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    if (!full && (state == Qt::ApplicationHidden || state == Qt::ApplicationInactive))
        return;
    int command = -1;
    switch (nShortCutType) {
    case SHORTCUT_KEY_CONNECT:
        command = 45;
        break;
    case SHORTCUT_KEY_GRABBING:
        command = 46;
        break;
    case SHORTCUT_KEY_RENDER:
        command = 48;
        break;
    case SHORTCUT_KEY_IMGSAVE:
        command = 79;
        break;
    case SHORTCUT_KEY_RECORD:
        command = 80;
        break;
    case SHORTCUT_KEY_FULLSCREEN:
        if (full)
            return;
        command = 67;
        break;
    case SHORTCUT_KEY_ZOOMIN:
        command = 71;
        break;
    case SHORTCUT_KEY_ZOOMOUT:
        command = 72;
        break;
    case SHORTCUT_KEY_FITTOWINDOW:
        command = 73;
        break;
    case SHORTCUT_KEY_ACTUALSIZE:
        command = 74;
        break;
    case SHORTCUT_KEY_BUILDIN:
        m_pCentralWindow->OnActionBuildInControl();
        break;
    default:
        break;
    }
    m_pCentralWindow->OnActionShortCut(command);
}

void QVeskMainWindow::OnApplicationStateChange(Qt::ApplicationState state)
{
    if (!m_pGlobalShortCut || !m_pCentralWindow)
        return;
    QLocalCfg* cfg = QLocalCfg::Instance();
    const bool full = COMMONINTERFACE::isFullScreenMode(COMMONINTERFACE::renderFullScreenMode());
    if (full || state == Qt::ApplicationActive) {
        // While the shortcut page captures keys, neither comes back.
        if (COMMONINTERFACE::isShortcutSetting())
            return;
        m_pGlobalShortCut->ReRegisterHotKey();
        m_bHotKeysRegistered = true;
        m_pCentralWindow->OnAutoUpdateDevChanged(cfg ? cfg->GetAutoScanNewDev() : true);
        return;
    }
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationInactive) {
        if (!(cfg && cfg->GetPreferentialAnswer())) {
            m_pGlobalShortCut->UnRegisterAllHotKey();
            m_bHotKeysRegistered = false;
        }
        m_pCentralWindow->OnAutoUpdateDevChanged(false);
    }
}

void QVeskMainWindow::OnShortCutKeyChanged()
{
    if (!m_pCentralWindow)
        return;
    m_pCentralWindow->UpdateShortCutTips();
    if (m_pGlobalShortCut) {
        // Registering on top of the old keys would keep a changed shortcut's
        // old keys active.
        m_pGlobalShortCut->ReRegisterHotKey();
        m_bHotKeysRegistered = true;
    }
}

void QVeskMainWindow::OnUpdateShortCutTips()
{
    if (CustomPushButton* button = m_mapToolButtons.value(67))
        button->setToolTip(tr("Full Screen") + GetShortCutString(SHORTCUT_KEY_FULLSCREEN));
}

// ---- full screen and events --------------------------------------------------

void QVeskMainWindow::DoFullScreen(bool full)
{
    if (m_pCentralWindow)
        m_pCentralWindow->doFullScreen(full);
    cSetTitleVisible(!full);
    applyBorders(this, 0, full ? 0 : 2);
    CustomMainWindow::cSetIsFullScreen(full, this);
    if (full) {
        CustomTitleBar* bar = cTitleBar();
        s_bMaximizedBeforeFullScreen = bar && bar->cIsMaximized();
        cShowMaximized();
    } else if (!s_bMaximizedBeforeFullScreen) {
        cShowNormal();
    }
    update();
}

void QVeskMainWindow::customEvent(QEvent* event)
{
    if (event->type() == HotKeyEvent::EventType) {
        OnShortCutActivated(static_cast<HotKeyEvent*>(event)->id());
    } else if (event->type() == ChangeSkinEvent::EventType) {
        cSetBackgroundColor(QStringLiteral("DB_COLOR_QVeskMainWindowColor_Background"));
        applyBorders(this, 0, 2);
        cSetBorderColor(QStringLiteral("DB_COLOR_QVeskMainWindowColor_BorderTop"), Custom::Top);
        cSetParameter(Custom::DrawBorderRadius, false);
    }
    CustomMainWindow::customEvent(event);
}

void QVeskMainWindow::changeEvent(QEvent* event)
{
    CustomMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QVeskMainWindow::moveEvent(QMoveEvent* event)
{
    if (m_pCentralWindow)
        m_pCentralWindow->doParentMoveEvent(event);
    CustomMainWindow::moveEvent(event);
}

void QVeskMainWindow::mousePressEvent(QMouseEvent* event)
{
    if (m_pCentralWindow)
        m_pCentralWindow->doParentMousePressEvent(event);
    CustomMainWindow::mousePressEvent(event);
}

void QVeskMainWindow::showEvent(QShowEvent* event)
{
    setAttribute(Qt::WA_Mapped, true);
    CustomMainWindow::showEvent(event);
}

void QVeskMainWindow::OnDesktopResolutionChange()
{
    cShowMaximized();
    cShowNormal();
}

void QVeskMainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_pCentralWindow)
        return;
    const int answer = VeskShellHooks::get().messageBox(
        VeskShellHooks::Ask, this, tr("Exit the client?"), tr("Prompt"), QString());
    if (answer != 1) {
        qInfo() << "Reject Close Client";
        event->ignore();
        return;
    }
    qInfo() << "Accept close Client";
    if (m_pGlobalShortCut) {
        m_pGlobalShortCut->UnRegisterAllHotKey();
        m_bHotKeysRegistered = false;
    }
    m_pCentralWindow->close();
    event->accept();
}
