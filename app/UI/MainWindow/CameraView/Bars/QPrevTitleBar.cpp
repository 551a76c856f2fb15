/*
 * Shows one view's title with a maximise and a close button whose look follows a full-screen mode
 * shared through COMMONINTERFACE. A click on the maximise button changes that mode and then sends
 * VESK_EVENT_FULLSCREEN_CHANGED with this bar's camera ID. The buttons are updated in notify,
 * which reads the mode back and compares the ID with its own, so bars of other cameras can follow
 * the same event. The close button only emits SigClose.
 */
#include "QPrevTitleBar.h"

#include "VeskViewSkin.h"

#include <COMMONINTERFACE.h>
#include <VeskListenTools.h>

#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>

#include <QHBoxLayout>

#include <new>

QPrevTitleBar::QPrevTitleBar(long lCameraID, QWidget* parent)
    : QWidget(parent)
    , m_lCameraID(lCameraID)
{
    setAutoFillBackground(true);
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    setFixedHeight(26);
    // Registered only after InitWidget succeeded, so a constructor that throws leaves no listener
    // behind.
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
    // Brings the buttons in line with the present mode. Without a camera ID the bar counts as not
    // maximised.
    notify(VESK_EVENT_FULLSCREEN_CHANGED, nullptr);
}

QPrevTitleBar::~QPrevTitleBar()
{
    // Comes first, so that the bar is off the listener list before its parts are deleted.
    VeskListenTools::instance()->removeListener(this);
    Release();
}

bool QPrevTitleBar::InitWidget()
{
    return InitCtrl() && InitLayout() && InitSignals();
}

bool QPrevTitleBar::InitCtrl()
{
    m_pTitleLabel = new CustomLabel(this);
    m_pMaxBtn = new CustomPushButton(this, CustomPushButton::LittleBase);
    SetMaxBtnImage(true);
    m_pCloseBtn = new CustomPushButton(this, CustomPushButton::LittleBase);
    VeskViewSkin::setPictures(m_pCloseBtn, QStringLiteral(":/VeskToolBarBtn/small_shutdown.png"), QString(),
        QStringLiteral(":/VeskToolBarBtn/small_shutdown_sel.png"),
        QStringLiteral(":/VeskToolBarBtn/small_shutdown_dis.png"));
    m_pCloseBtn->setFixedSize(24, 24);
    m_pTitleLabel->cSetFontColor(QStringLiteral("DB_COLOR_QPrevTitleBarColor_Label_Font_Title"));
    SetPrevTitle(QString());
    VeskViewSkin::fillBackground(this, QStringLiteral("QPrevTitleBarColor_Background"));
    m_pTitleLabel->cSetFontSize(13);
    return true;
}

bool QPrevTitleBar::InitLayout()
{
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addSpacing(12);
    m_pLayout->addWidget(m_pTitleLabel);
    // Pushes the two buttons to the right edge.
    m_pLayout->addStretch();
    m_pLayout->addWidget(m_pMaxBtn);
    m_pLayout->addWidget(m_pCloseBtn);
    return true;
}

bool QPrevTitleBar::InitSignals()
{
    return connect(m_pMaxBtn, &QPushButton::clicked, this, &QPrevTitleBar::OnMaximumBtn)
        && connect(m_pCloseBtn, &QPushButton::clicked, this, &QPrevTitleBar::SigClose);
}

// Deletes only the label and the layout; the two buttons remain children of this widget and go
// with it.
void QPrevTitleBar::Release()
{
    delete m_pTitleLabel;
    m_pTitleLabel = nullptr;
    delete m_pLayout;
    m_pLayout = nullptr;
}

void QPrevTitleBar::SetPrevTitle(const QString& strTitle)
{
    QString title = strTitle;
    // The pair is removed before single line feeds; the other way round its carriage return would
    // stay in the title. No space is put in, so "A\r\nB" becomes "AB".
    title.remove(QStringLiteral("\r\n"));
    title.remove(QLatin1Char('\n'));
    m_strTitle = title;
    if (!m_pTitleLabel)
        return;
    m_pTitleLabel->setText(title);
    m_pTitleLabel->setToolTip(title);
}

// True shows the picture for maximising, false the one for going back.
void QPrevTitleBar::SetMaxBtnImage(bool bMaximize)
{
    if (!m_pMaxBtn)
        return;
    const QString base = bMaximize ? QStringLiteral(":/VeskToolBarBtn/small_maximize")
                                   : QStringLiteral(":/VeskToolBarBtn/small_recovery");
    VeskViewSkin::setPictures(m_pMaxBtn, base + QStringLiteral(".png"), QString(),
        base + QStringLiteral("_sel.png"), base + QStringLiteral("_dis.png"));
    m_pMaxBtn->setFixedSize(24, 24);
}

void QPrevTitleBar::OnMaximumBtn()
{
    // Mode 3 goes to 2, while 4 and 5 swap with each other. Any other mode, such as 2, goes to 3.
    COMMONINTERFACE::RenderFullScreenMode next = COMMONINTERFACE::RenderMode_3;
    switch (COMMONINTERFACE::renderFullScreenMode()) {
    case COMMONINTERFACE::RenderMode_3:
        next = COMMONINTERFACE::RenderMode_2;
        break;
    case COMMONINTERFACE::RenderMode_4:
        next = COMMONINTERFACE::RenderMode_5;
        break;
    case COMMONINTERFACE::RenderMode_5:
        next = COMMONINTERFACE::RenderMode_4;
        break;
    default:
        break;
    }
    // The mode has to be stored before the event is sent, because notify reads it from there.
    COMMONINTERFACE::setRenderFullScreenMode(next);
    // The listeners get the address of this local copy, so it may be read only during the call.
    long cameraId = m_lCameraID;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, &cameraId);
}

// For the full-screen event, data must be null or point to a long with the camera ID.
void QPrevTitleBar::notify(int event, void* data)
{
    if (event != VESK_EVENT_FULLSCREEN_CHANGED || !m_pMaxBtn || !m_pCloseBtn)
        return;
    const int mode = COMMONINTERFACE::renderFullScreenMode();
    if (mode == COMMONINTERFACE::RenderMode_Normal || mode == COMMONINTERFACE::RenderMode_1) {
        m_pMaxBtn->hide();
        m_pCloseBtn->hide();
        return;
    }
    // The modes are compared as numbers, so this relies on RenderMode_2 to RenderMode_5 having
    // rising values. A mode outside them leaves the buttons as they are.
    if (mode < COMMONINTERFACE::RenderMode_2 || mode > COMMONINTERFACE::RenderMode_5)
        return;
    // When camera 7 goes from mode 2 to 3, its own bar finds 7 in data, offers the way back and
    // hides the close button. A bar for camera 8 keeps both buttons with the maximise picture.
    const bool maximised = (mode == COMMONINTERFACE::RenderMode_3 || mode == COMMONINTERFACE::RenderMode_5)
        && data && *static_cast<const long*>(data) == m_lCameraID;
    if (maximised) {
        m_pMaxBtn->show();
        SetMaxBtnImage(false);
        m_pCloseBtn->hide();
    } else {
        m_pMaxBtn->show();
        m_pCloseBtn->show();
        SetMaxBtnImage(true);
    }
}

void QPrevTitleBar::customEvent(QEvent* event)
{
    if (event->type() == ChangeSkinEvent::EventType)
        VeskViewSkin::fillBackground(this, QStringLiteral("QPrevTitleBarColor_Background"));
    QWidget::customEvent(event);
}
