/*
 * Builds the one-button pop-up and dresses the button for the mode on offer. The constructor
 * creates the button, its signal and its layout, then strips the window down to a bare 34 by 34
 * square; the button has no picture or tool tip until setRecordMode is called. A click leaves
 * through SigRecordModeChanged, which carries no mode, so the receiver has to know which one was
 * offered.
 */
#include "VeskRecordModeWidget.h"

#include <skinkit/CustomPushButton.h>

#include <QHBoxLayout>

#include <new>

VeskRecordModeWidget::VeskRecordModeWidget(QWidget* parent)
    : CustomMainWindow(parent)
{
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    cSetTitleVisible(false);
    cSetBorderWidth(0, Custom::AllEdge);
    cSetBackgroundColor(QStringLiteral("DB_COLOR_VeskRecordModeWidgetColor_Background"));
    cSetBorderRadius(2, Custom::AllCorner);
    setFixedSize(34, 34);
}

VeskRecordModeWidget::~VeskRecordModeWidget() = default;

bool VeskRecordModeWidget::InitWidget()
{
    // InitCtrl goes first because the other two use m_pModeBtn; && stops at the first step that
    // fails.
    return InitCtrl() && InitSignals() && InitLayout();
}

bool VeskRecordModeWidget::InitCtrl()
{
    m_pModeBtn = new CustomPushButton(this, CustomPushButton::Default);
    m_pModeBtn->cSetParentClassName(QStringLiteral("VeskRecordModeWidget"));
    return true;
}

bool VeskRecordModeWidget::InitSignals()
{
    return bool(connect(m_pModeBtn, &QPushButton::clicked, this, &VeskRecordModeWidget::OnRecordBtnClicked));
}

bool VeskRecordModeWidget::InitLayout()
{
    auto* holder = new QWidget(this);
    m_pLayout = new QHBoxLayout(holder);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addStretch();
    m_pLayout->addWidget(m_pModeBtn);
    m_pLayout->addStretch();
    cSetCentralWidget(holder);
    return true;
}

void VeskRecordModeWidget::Release()
{
    // Deleting a QLayout leaves the button in it alive, and the cleared pointer makes a second
    // call harmless.
    delete m_pLayout;
    m_pLayout = nullptr;
}

void VeskRecordModeWidget::setRecordMode(int mode)
{
    if (!m_pModeBtn || (mode != 0 && mode != 1))
        return;
    // Mode 0 records video, so the button offers continuous capture.
    const QString base = QStringLiteral(":/VeskToolBarBtn/")
        + (mode == 0 ? QStringLiteral("MultiCapture") : QStringLiteral("record"))
        + (m_bFullScreen ? QStringLiteral("_full") : QString());
    // Mode 1 in full screen, for instance, gives record_full.png, record_full_sel.png and
    // record_full_dis.png.
    m_pModeBtn->setToolTip(mode == 0 ? tr("Continuous Capture") : tr("Record"));
    m_pModeBtn->cSetBorderImage(base + QStringLiteral(".png"), Custom::Normal);
    m_pModeBtn->cSetBorderImage(base + QStringLiteral("_sel.png"), Custom::Pressed);
    m_pModeBtn->cSetBorderImage(base + QStringLiteral("_dis.png"), Custom::Disabled);
    const int side = m_bFullScreen ? 50 : 34;
    m_pModeBtn->setFixedSize(side, side);
    m_pModeBtn->update();
}

void VeskRecordModeWidget::OnRecordBtnClicked()
{
    emit SigRecordModeChanged();
    close();
}
