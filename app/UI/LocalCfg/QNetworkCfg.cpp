/*
 * Builds a page of three switches, each with a name and an explanation, and moves their states to
 * and from two places. The first two switches are read from and saved to QLocalCfg. The third goes
 * to a property of the central window, with its meaning reversed. Construction makes the controls,
 * lays them out and then loads the states; nothing is written until SaveCfgInfo runs.
 */
#include "QNetworkCfg.h"

#include "VeskCfgPageLook.h"

#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineWidget.h>

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariant>

#include <new>

namespace {

// The central window's switch of its packet-loss notice, by name: the
// settings pages do not link the main window.
const char* const kNeverShowLostPacket = "neverShowLostPacket";

} // namespace

QNetworkCfg::QNetworkCfg(QWidget* parent)
    : CustomWidget(parent)
{
    // After a failure InitWidget has already released the switches and layouts; the labels and
    // separators go with the widget base when the exception leaves the constructor.
    if (!InitWidget())
        throw std::bad_alloc();
    VeskCfgPageLook::pageBackground(this);
}

QNetworkCfg::~QNetworkCfg()
{
    Release();
}

// Runs the steps in the order they depend on each other: layOut uses the rows and the page layout
// that InitCtrl made, and Initialize the switches.
bool QNetworkCfg::InitWidget()
{
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    Initialize();
    return true;
}

bool QNetworkCfg::InitCtrl()
{
    using namespace VeskCfgPageLook;
    m_pAutoCheckNetworkName = name(tr("Automatic Network Detection"), this);
    m_pAutoCheckNetwork = onOff(this);
    m_pAutoCheckNetworkTip
        = explanation(tr("Enable setting the PacketSize value automatically according to the "
                         "network when the camera is connected."),
            this);
    m_pAutoThrowFrameName = name(tr("Adaptive Drop Frame"), this);
    m_pAutoThrowFrame = onOff(this);
    m_pSeparator1 = separator(this);
    m_pSeparator2 = separator(this);
    m_pAutoThrowFrameTip
        = explanation(tr("Enable dropping frame and adding one to the error number in the status "
                         "bar automatically if packet loss occurs during the transmission of one "
                         "frame."),
            this);
    m_pLostPacketPromptName = name(tr("Packet Loss Prompt"), this);
    m_pLostPacketPrompt = onOff(this);
    m_pLostPacketPromptTip
        = explanation(tr("If enabled, a prompt will pop up when excessive packet losses occur."), this);
    // The rows start without a parent, so nothing owns them until layOut adds them to the page
    // layout. Release relies on this to tell placed rows from unplaced ones.
    for (QHBoxLayout*& row : m_pRows)
        row = new (std::nothrow) QHBoxLayout;
    m_pLayout = new (std::nothrow) QVBoxLayout(this);
    // After this test layOut can use every label, switch, row and separator without checking it
    // again.
    for (QObject* made : std::initializer_list<QObject*> { m_pAutoCheckNetworkName, m_pAutoCheckNetwork,
             m_pAutoCheckNetworkTip, m_pAutoThrowFrameName, m_pAutoThrowFrame, m_pSeparator1, m_pSeparator2,
             m_pAutoThrowFrameTip, m_pLostPacketPromptName, m_pLostPacketPrompt, m_pLostPacketPromptTip,
             m_pRows[0], m_pRows[1], m_pRows[2], m_pLayout })
        if (!made)
            return false;
    return true;
}

bool QNetworkCfg::InitLayout()
{
    return VeskCfgPageLook::englishLayout() ? InitEngLayout() : InitChLayout();
}

bool QNetworkCfg::InitEngLayout()
{
    return layOut(true);
}

bool QNetworkCfg::InitChLayout()
{
    return layOut(false);
}

// Puts each name and switch in a row and stacks rows, explanations and separators. In English the
// names share a width of 259, so the switches line up right beside them; otherwise a stretch
// pushes the switches towards the right edge, 100 pixels short of it.
bool QNetworkCfg::layOut(bool english)
{
    if (!m_pLayout)
        return false;
    const int side = english ? 38 : 48;
    m_pLayout->setContentsMargins(side, 26, side, 0);
    m_pLayout->setSpacing(8);
    // Pairs each name with its switch in the order of m_pRows, so index i means the same setting
    // in both.
    const struct {
        CustomLabel* name;
        CustomCheckBox* onOff;
    } rows[] = { { m_pAutoCheckNetworkName, m_pAutoCheckNetwork },
        { m_pAutoThrowFrameName, m_pAutoThrowFrame }, { m_pLostPacketPromptName, m_pLostPacketPrompt } };
    for (int i = 0; i < 3; ++i) {
        QHBoxLayout* row = m_pRows[i];
        row->setContentsMargins(0, 0, 0, 0);
        if (english) {
            rows[i].name->setFixedWidth(259);
            row->addWidget(rows[i].name);
            row->addWidget(rows[i].onOff);
            row->addStretch();
        } else {
            row->addWidget(rows[i].name);
            row->addStretch();
            row->addWidget(rows[i].onOff);
            row->addSpacing(100);
        }
    }
    const int around = english ? 12 : 10;
    // From here on the page layout owns the row, and deleting m_pLayout deletes it too.
    m_pLayout->addLayout(m_pRows[0]);
    m_pLayout->addWidget(m_pAutoCheckNetworkTip);
    m_pLayout->addSpacing(around);
    m_pLayout->addWidget(m_pSeparator1);
    m_pLayout->addSpacing(around);
    m_pLayout->addLayout(m_pRows[1]);
    m_pLayout->addWidget(m_pAutoThrowFrameTip);
    m_pLayout->addSpacing(around);
    m_pLayout->addWidget(m_pSeparator2);
    m_pLayout->addSpacing(around);
    m_pLayout->addLayout(m_pRows[2]);
    m_pLayout->addWidget(m_pLostPacketPromptTip);
    m_pLayout->addStretch();
    return true;
}

// Nothing to connect: the switches are read when SaveCfgInfo runs, not as they change.
bool QNetworkCfg::InitSignals()
{
    return true;
}

// Loads the switches one after the other and stops at the first thing missing, so the earlier ones
// are still set when there is no central window.
void QNetworkCfg::Initialize()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg || !m_pAutoCheckNetwork)
        return;
    m_pAutoCheckNetwork->setChecked(cfg->GetAutoCheckNetwork());
    if (!m_pAutoThrowFrame)
        return;
    m_pAutoThrowFrame->setChecked(cfg->GetAutoCheckThrowFrame());
    QWidget* central = COMMONINTERFACE::centralWindow();
    if (!m_pLostPacketPrompt || !central)
        return;
    const QVariant never = central->property(kNeverShowLostPacket);
    // The property says "never show" while the switch says "show": a property of true turns the
    // switch off. If the window has no such property, the switch keeps its present state.
    if (never.isValid())
        m_pLostPacketPrompt->setChecked(!never.toBool());
}

// Mirrors Initialize, with the same early returns. The first two states go to QLocalCfg in memory.
void QNetworkCfg::SaveCfgInfo()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg || !m_pAutoCheckNetwork)
        return;
    cfg->SetAutoCheckNetwork(m_pAutoCheckNetwork->isChecked());
    if (!m_pAutoThrowFrame)
        return;
    cfg->SetAutoCheckThrowFrame(m_pAutoThrowFrame->isChecked());
    QWidget* central = COMMONINTERFACE::centralWindow();
    if (!m_pLostPacketPrompt || !central)
        return;
    // Reversed again on the way out: a switch that is off stores true. This state lives on the
    // window and is not passed to QLocalCfg here.
    central->setProperty(kNeverShowLostPacket, !m_pLostPacketPrompt->isChecked());
}

// Frees the switches, rows and page layout and clears their pointers, so it may run again. Labels
// and separators are left to the page as their parent.
void QNetworkCfg::Release()
{
    delete m_pAutoCheckNetwork;
    m_pAutoCheckNetwork = nullptr;
    delete m_pAutoThrowFrame;
    m_pAutoThrowFrame = nullptr;
    // Rows placed in the page layout go with it; rows never placed first.
    for (QHBoxLayout*& row : m_pRows) {
        // Must run before m_pLayout is deleted: that frees the placed rows, and asking one for its
        // parent afterwards would read freed memory.
        if (row && !row->parent())
            delete row;
        row = nullptr;
    }
    delete m_pLayout;
    m_pLayout = nullptr;
}
