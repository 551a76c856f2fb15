/*
 * Builds a strip of four icon buttons and turns a click on one of them into its command number
 * through a single button group. InitWidget creates the controls, then connects the group, then
 * greys the connect and acquisition buttons until UpdateToolBarBtn is given a camera. Two flags
 * remember what those two buttons show, so that pictures and tips can be set again after a change
 * of language or shortcut without asking the camera. The batch buttons follow a separate path,
 * updateBatchGrabbingBtnState, since they depend on the registered cameras and not on the current
 * one.
 */
#include "QDevListToolBar.h"

#include "COMMONINTERFACE.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QLocalCfg.h"
#include "QTaskManager.h"

#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomPushButton.h>

#include <QButtonGroup>
#include <QEvent>

#include <new>

namespace {

const int kButtonSize = 34;
// Device-tree item type of a Camera Link camera: not grabbed from here.
const int kCameraLinkItemType = 13;

} // namespace

QDevListToolBar::QDevListToolBar(QWidget* parent)
    : CustomToolBar(parent)
{
    cSetBackgroundColor(QStringLiteral("DB_COLOR_QDevListToolBarColor_Background_Gradient"), Custom::Normal);
    cSetBorderWidth(1, Custom::Top, Custom::Normal);
    cSetBorderColor(QStringLiteral("DB_COLOR_QDevListToolBarColor_Border"), Custom::Top, Custom::Normal);
    // After a throw this class's destructor does not run, but the base's does, and it deletes the
    // parts made so far because they are children of the strip.
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
}

QDevListToolBar::~QDevListToolBar() = default;

bool QDevListToolBar::InitWidget()
{
    // The order matters: InitSignals connects the button group that InitCtrl creates.
    if (!InitCtrl() || !InitSignals() || !InitLayout())
        return false;
    EnableToolbarBtns(false);
    return true;
}

// Needs m_pButtonGroup to exist already. The command's value becomes the button's id in the group,
// so a click on the connect button arrives as 45. Null on a failed allocation; InitCtrl tests the
// four results together.
CustomPushButton* QDevListToolBar::makeButton(const char* objectName, Command command)
{
    auto* b = new (std::nothrow) CustomPushButton(this);
    if (!b)
        return nullptr;
    b->setObjectName(QString::fromLatin1(objectName));
    b->cSetParentClassName(QStringLiteral("QDevListToolBar"));
    b->setFixedSize(kButtonSize, kButtonSize);
    // Without focus a click leaves the keyboard where it was, for instance in the device tree.
    b->setFocusPolicy(Qt::NoFocus);
    b->cSetControlClickEvent(true);
    cAddButton(b);
    m_pButtonGroup->addButton(b, command);
    return b;
}

// The stem "play" gives play.png for the normal state, play_sel.png for both hover and pressed,
// and play_dis.png for disabled, so a new stem needs three pictures.
void QDevListToolBar::setImages(CustomPushButton* button, const QString& stem)
{
    const QString base = QStringLiteral(":/VeskToolBarBtn/") + stem;
    button->cSetBackgroundImage(base + QStringLiteral(".png"), Custom::Normal);
    button->cSetBackgroundImage(base + QStringLiteral("_sel.png"), Custom::Hover);
    button->cSetBackgroundImage(base + QStringLiteral("_sel.png"), Custom::Pressed);
    button->cSetBackgroundImage(base + QStringLiteral("_dis.png"), Custom::Disabled);
}

bool QDevListToolBar::InitCtrl()
{
    m_pButtonGroup = new (std::nothrow) QButtonGroup(this);
    if (!m_pButtonGroup)
        return false;
    cAddSpacing(9);
    m_pConnectBtn = makeButton("VeskConnect", CommandConnect);
    cAddSpacing(2);
    m_pGrabbingBtn = makeButton("VeskGrabbing", CommandGrabbing);
    cAddSpacing(4);
    m_pBatchStartBtn = makeButton("VeskBatchStartGrabbing", CommandBatchStart);
    cAddSpacing(4);
    m_pBatchStopBtn = makeButton("VeskBatchStopGrabbing", CommandBatchStop);
    if (!m_pConnectBtn || !m_pGrabbingBtn || !m_pBatchStartBtn || !m_pBatchStopBtn)
        return false;
    setImages(m_pBatchStartBtn, QStringLiteral("batchCollectionStart"));
    setImages(m_pBatchStopBtn, QStringLiteral("batchCollectionStop"));
    m_pBatchStartBtn->setEnabled(false);
    m_pBatchStopBtn->setEnabled(false);
    cAddSpacing(14);
    if (CustomLineWidget* line = cAddSeperator()) {
        line->cSetBackgroundColor(QStringLiteral("DB_COLOR_QDevListToolBarColor_Separator"), Custom::Normal);
        line->cSetIsDottedLine(true);
    }
    cAddSpacing(14);
    cAddEnd();
    setWindowTitle(tr("DevList Toolbar"));
    setObjectName(QStringLiteral("DevList Toolbar"));
    // The first two buttons have no picture until here; with both flags false they start as
    // "connect" and "play".
    UpdateConnectBtnImg(m_bConnected);
    UpdateContinousShotBtn(m_bGrabbing);
    RefreshWidgetInfo();
    return true;
}

bool QDevListToolBar::InitSignals()
{
    // Signal joined to signal: the group's id is passed on unchanged. The connection object
    // converts to false when connecting failed, which makes InitWidget fail.
    return connect(m_pButtonGroup, &QButtonGroup::idClicked, this, &QDevListToolBar::SigToolBarBtnClicked);
}

bool QDevListToolBar::InitLayout()
{
    return true; // the strip's own layout holds the buttons
}

void QDevListToolBar::Release()
{
}

CustomPushButton* QDevListToolBar::button(Command command) const
{
    switch (command) {
    case CommandConnect:
        return m_pConnectBtn;
    case CommandGrabbing:
        return m_pGrabbingBtn;
    case CommandBatchStart:
        return m_pBatchStartBtn;
    case CommandBatchStop:
        return m_pBatchStopBtn;
    }
    // Reached only by a number cast to Command that is none of the four.
    return nullptr;
}

QString QDevListToolBar::GetShortCutString(_SHORTCUT_KEY_EVENT_ shortcut) const
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return QString();
    return QStringLiteral("  ") + cfg->GenerateShortCutString(shortcut, nullptr);
}

void QDevListToolBar::UpdateConnectBtnImg(bool connected)
{
    // Stored before the test for the button, so isConnectedLook answers with the last state given
    // even when there is nothing to draw it on.
    m_bConnected = connected;
    if (!m_pConnectBtn)
        return;
    setImages(m_pConnectBtn, connected ? QStringLiteral("disconnect") : QStringLiteral("connect"));
    m_pConnectBtn->setToolTip((connected ? tr("Disconnect Camera") : tr("Connect Camera"))
        + GetShortCutString(SHORTCUT_KEY_CONNECT));
    m_pConnectBtn->update();
}

void QDevListToolBar::UpdateContinousShotBtn(bool grabbing)
{
    m_bGrabbing = grabbing;
    if (!m_pGrabbingBtn)
        return;
    setImages(m_pGrabbingBtn, grabbing ? QStringLiteral("stop") : QStringLiteral("play"));
    m_pGrabbingBtn->setToolTip((grabbing ? tr("Stop Acquisition") : tr("Start Acquisition"))
        + GetShortCutString(SHORTCUT_KEY_GRABBING));
    m_pGrabbingBtn->update();
}

// The shortcut's text is part of the tips, so setting the present look again is enough to renew
// it; the flags do not change.
void QDevListToolBar::UpdateShortCutTips()
{
    UpdateConnectBtnImg(m_bConnected);
    UpdateContinousShotBtn(m_bGrabbing);
}

void QDevListToolBar::RefreshWidgetInfo()
{
    UpdateShortCutTips();
    if (m_pBatchStartBtn)
        m_pBatchStartBtn->setToolTip(tr("Start Batch Acquisition"));
    if (m_pBatchStopBtn)
        m_pBatchStopBtn->setToolTip(tr("Stop Batch Acquisition"));
}

void QDevListToolBar::EnableToolbarBtns(bool enable)
{
    if (m_pConnectBtn)
        m_pConnectBtn->setEnabled(enable);
    if (m_pGrabbingBtn)
        m_pGrabbingBtn->setEnabled(enable);
}

void QDevListToolBar::updateBatchGrabbingBtnState(bool enable)
{
    // A caller that already knows of a connected camera passes true and spares the walk through
    // the tasks.
    bool anyConnected = enable;
    if (!anyConnected) {
        if (QTaskManager* manager = QTaskManager::Instance()) {
            const int count = manager->GetTaskCount(false);
            // Stops at the first connected camera. A task without a camera object counts as not
            // connected.
            for (int i = 0; i < count && !anyConnected; ++i) {
                const QTaskManager::TaskRef task = manager->GetTaskRefByIndex(i, false);
                const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
                anyConnected = camera && camera->IsConnect();
            }
        }
    }
    if (m_pBatchStartBtn)
        m_pBatchStartBtn->setEnabled(anyConnected);
    if (m_pBatchStopBtn)
        m_pBatchStopBtn->setEnabled(anyConnected);
}

void QDevListToolBar::UpdateToolBarBtn(long id)
{
    if (!m_pConnectBtn || !m_pGrabbingBtn)
        return;
    if (id == -1) {
        // This only greys the two buttons; their pictures, tips and flags stay those of the camera
        // shown before.
        EnableToolbarBtns(false);
        return;
    }
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    QCameraBasicTask* task = manager->GetTaskByID(id, false, false);
    const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
    // A missing task or camera counts as state 0, the same as a camera that is not open.
    const int state = camera ? camera->GetCameraState() : 0;
    // A state other than 0 implies a camera and therefore a task, which is why task can be used
    // here without a test of its own.
    if (state != 0 && !task->_IsGenTLInterface()) {
        EnableToolbarBtns(true);
        UpdateConnectBtnImg(true);
        // State 2 shows "stop"; another non-zero state, such as 1, shows "play".
        UpdateContinousShotBtn(state == 2);
        // Has to come after EnableToolbarBtns(true), which would otherwise switch the button on
        // again.
        if (COMMONINTERFACE::deviceTreeItemType(id) == kCameraLinkItemType)
            m_pGrabbingBtn->setEnabled(false);
        return;
    }
    if (state != 0) {
        // An open GenTL interface can be disconnected, but it has no acquisition of its own to
        // start.
        m_pConnectBtn->setEnabled(true);
        m_pGrabbingBtn->setEnabled(false);
        UpdateConnectBtnImg(true);
        UpdateContinousShotBtn(false);
        return;
    }
    // Nothing is open under this id: connecting is offered, and acquisition has to wait for it.
    m_pConnectBtn->setEnabled(true);
    m_pGrabbingBtn->setEnabled(false);
    UpdateConnectBtnImg(false);
    UpdateContinousShotBtn(false);
}

void QDevListToolBar::changeEvent(QEvent* event)
{
    CustomToolBar::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}
