#include "VeskRecordingTipWidget.h"

#include "InterSharpnessWidget.h"

#include <COMMONINTERFACE.h>
#include <IVeskRenderView.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFrameBufManager.h>
#include <QLocalTask.h>
#include <QTaskManager.h>

#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomPushButton.h>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include <new>

namespace {

const char* const kLabelFont = "DB_COLOR_VeskRecordingTipWidgetColor_Label_Font";
const char* const kRedDot = ":/Vesk/Hint/red.png";

QString clockText(int h, int m, int s)
{
    return QString::asprintf("%02d:%02d:%02d", h, m, s);
}

} // namespace

VeskRecordingTipWidget::VeskRecordingTipWidget(QWidget* parent, long cameraId)
    : CustomWidget(parent)
    , m_lCameraID(cameraId)
{
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    setAttribute(Qt::WA_TranslucentBackground, true);
    cSetBackgroundColor(QStringLiteral("DB_COLOR_VeskRecordingTipWidgetColor_Background"));
    setFixedWidth(kWidth);
    setWindowTitle(tr("Recording Infomations"));
    SetBufferVisible(false);
}

VeskRecordingTipWidget::~VeskRecordingTipWidget() = default;

bool VeskRecordingTipWidget::InitWidget()
{
    return InitCtrl() && InitSignals() && InitLayout();
}

bool VeskRecordingTipWidget::InitCtrl()
{
    m_pClockTimer = new (std::nothrow) QTimer(this);
    m_pBlinkTimer = new (std::nothrow) QTimer(this);
    m_pBufferTimer = new (std::nothrow) QTimer(this);
    if (!m_pClockTimer || !m_pBlinkTimer || !m_pBufferTimer)
        return false;

    auto label = [this](CustomLabel*& out, int fontSize) {
        out = new (std::nothrow) CustomLabel(this);
        if (!out)
            return false;
        if (fontSize > 0)
            out->cSetFontSize(fontSize);
        out->cSetFontColor(QString::fromLatin1(kLabelFont));
        return true;
    };
    m_pRecordImg = new (std::nothrow) CustomLabel(this);
    if (!m_pRecordImg || !label(m_pRecordTime, 14) || !label(m_pSpacer, 12) || !label(m_pImgCount, 0)
        || !label(m_pPicturesLabel, 12))
        return false;
    QFont count;
    count.setPixelSize(14);
    count.setWeight(75);
    m_pImgCount->cSetFont(count);

    m_pExpandBtn = new (std::nothrow) CustomPushButton(this);
    if (!m_pExpandBtn)
        return false;
    m_pExpandBtn->cSetIcon(QStringLiteral(":/Vesk/ComboBox/DownArrow.png"), Custom::Normal);
    m_pExpandBtn->cSetIconAlign(Qt::AlignBottom);
    m_pExpandBtn->setFixedHeight(36);

    m_pSeparator = new (std::nothrow) CustomLineWidget(this);
    if (!m_pSeparator)
        return false;
    m_pSeparator->cSetLineType(CustomLineWidget::Horizontal);
    m_pSeparator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pSeparator->setFixedHeight(1);
    m_pSeparator->cSetBackgroundColor(QStringLiteral("DB_COLOR_VeskRecordingTipWidgetColor_Separator"));

    if (!label(m_pBufferUsageLabel, 14) || !label(m_pBufferUsage, 14) || !label(m_pProcessedLabel, 14)
        || !label(m_pProcessed, 14) || !label(m_pDroppedLabel, 14) || !label(m_pDropped, 14))
        return false;

    m_pRecordPart = new (std::nothrow) CustomWidget(this);
    if (!m_pRecordPart)
        return false;
    m_pRecordPart->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_VeskRecordingTipWidgetColor_Background_RecordPartWidge"));
    m_pRecordPart->hide();

    try {
        m_pSharpnessWidget = new InterSharpnessWidget(this, m_lCameraID);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_pSharpnessWidget->setFixedSize(kWidth, kGaugeHeight);
    m_pSharpnessWidget->hide();
    RefreshText();
    return true;
}

bool VeskRecordingTipWidget::InitSignals()
{
    return connect(m_pClockTimer, &QTimer::timeout, this, &VeskRecordingTipWidget::OnTimerOut)
        && connect(m_pBlinkTimer, &QTimer::timeout, this, &VeskRecordingTipWidget::OnImgTimerOut)
        && connect(m_pBufferTimer, &QTimer::timeout, this, &VeskRecordingTipWidget::OnBufInfoTimerOut)
        && connect(m_pExpandBtn, &QPushButton::clicked, this, &VeskRecordingTipWidget::OnExpandBtn);
}

bool VeskRecordingTipWidget::InitLayout()
{
    auto* header = new (std::nothrow) QWidget(m_pRecordPart);
    auto* headerRow = header ? new (std::nothrow) QHBoxLayout(header) : nullptr;
    auto* grid = new (std::nothrow) QGridLayout();
    auto* part = new (std::nothrow) QVBoxLayout(m_pRecordPart);
    auto* outer = new (std::nothrow) QVBoxLayout(this);
    if (!headerRow || !grid || !part || !outer) {
        delete grid;
        return false;
    }
    header->setFixedHeight(30);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    headerRow->addSpacing(10);
    headerRow->addWidget(m_pRecordImg);
    headerRow->addSpacing(8);
    headerRow->addWidget(m_pRecordTime);
    headerRow->addWidget(m_pSpacer);
    headerRow->addSpacing(2);
    headerRow->addWidget(m_pImgCount);
    headerRow->addSpacing(2);
    headerRow->addWidget(m_pPicturesLabel);
    headerRow->addStretch();
    headerRow->addWidget(m_pExpandBtn);

    grid->setContentsMargins(5, 4, 5, 4);
    grid->setSpacing(4);
    grid->addWidget(m_pBufferUsageLabel, 0, 0);
    grid->addWidget(m_pBufferUsage, 0, 1);
    grid->addWidget(m_pProcessedLabel, 1, 0);
    grid->addWidget(m_pProcessed, 1, 1);
    grid->addWidget(m_pDroppedLabel, 2, 0);
    grid->addWidget(m_pDropped, 2, 1);

    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(0);
    part->addWidget(header);
    part->addWidget(m_pSeparator);
    part->addLayout(grid);

    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_pRecordPart);
    outer->addWidget(m_pSharpnessWidget);
    return true;
}

void VeskRecordingTipWidget::Release()
{
}

// ---- texts ----

void VeskRecordingTipWidget::RefreshText()
{
    if (m_pPicturesLabel)
        m_pPicturesLabel->setText(tr("Pictures"));
    if (m_pProcessedLabel)
        m_pProcessedLabel->setText(tr("Frame Processed"));
    if (m_pBufferUsageLabel)
        m_pBufferUsageLabel->setText(tr("Buffer Usage"));
    if (m_pDroppedLabel)
        m_pDroppedLabel->setText(tr("Frame Dropped"));
}

void VeskRecordingTipWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RefreshText();
    CustomWidget::changeEvent(event);
}

// ---- modes ----

void VeskRecordingTipWidget::SetRecordMode(bool record)
{
    if (!m_pRecordImg || !m_pRecordTime || !m_pSpacer || !m_pImgCount || !m_pPicturesLabel)
        return;
    m_pRecordImg->setVisible(record);
    m_pRecordTime->setVisible(record);
    m_pSpacer->setVisible(!record);
    m_pImgCount->setVisible(!record);
    m_pPicturesLabel->setVisible(!record);
}

void VeskRecordingTipWidget::SetBufferVisible(bool visible)
{
    for (QWidget* w : std::initializer_list<QWidget*> { m_pSeparator, m_pBufferUsageLabel, m_pBufferUsage,
             m_pProcessedLabel, m_pProcessed, m_pDroppedLabel, m_pDropped })
        if (w)
            w->setVisible(visible);
}

void VeskRecordingTipWidget::ResetBufferInfo()
{
    if (m_pBufferUsage)
        m_pBufferUsage->setText(QStringLiteral("0%"));
    if (m_pProcessed)
        m_pProcessed->setText(QStringLiteral("0"));
    if (m_pDropped)
        m_pDropped->setText(QStringLiteral("0"));
}

void VeskRecordingTipWidget::SetRecordImg(bool shown)
{
    if (m_pRecordImg)
        m_pRecordImg->setPixmap(shown ? QPixmap(QString::fromLatin1(kRedDot)) : QPixmap());
}

void VeskRecordingTipWidget::placeGauge(int left)
{
    if (m_pSharpnessWidget)
        m_pSharpnessWidget->SetGaugeRect(QRect(QPoint(left, 6), QPoint(left + 51, 57)));
}

void VeskRecordingTipWidget::SetRecordState(bool isRecord, bool start)
{
    if (!m_pClockTimer || !m_pBlinkTimer || !m_pBufferTimer)
        return;
    if (isRecord && start) {
        setWindowTitle(tr("Recording Infomations"));
        m_nHours = m_nMinutes = m_nSeconds = 0;
        if (m_pRecordTime)
            m_pRecordTime->setText(clockText(0, 0, 0));
        m_bImgShow = true;
        SetRecordImg(true);
        SetRecordMode(true);
        m_pClockTimer->start(kClockMs);
        m_pBlinkTimer->start(kBlinkMs);
        ResetBufferInfo();
        m_pBufferTimer->start(kBufferMs);
        placeGauge(kGaugeCentred);
    } else if (isRecord) {
        m_pClockTimer->stop();
        m_pBlinkTimer->stop();
        m_nHours = m_nMinutes = m_nSeconds = 0;
        m_pBufferTimer->stop();
        placeGauge(kGaugeAside);
    } else if (start) {
        setWindowTitle(tr("Capturing Infomations"));
        if (m_pImgCount)
            m_pImgCount->setText(QStringLiteral("0"));
        SetRecordMode(false);
        ResetBufferInfo();
        m_pBufferTimer->start(kBufferMs);
        placeGauge(kGaugeCentred);
    } else {
        ResetBufferInfo();
        m_pBufferTimer->stop();
        placeGauge(kGaugeAside);
    }
    if (m_pRecordPart)
        m_pRecordPart->setVisible(start);
    if (start || m_bSharpnessOpen) {
        setFixedHeight((start ? infoHeight() : 0) + gaugeHeight());
        show();
    } else {
        hide();
    }
}

void VeskRecordingTipWidget::ChangedOpenSharpness()
{
    m_bSharpnessOpen = !m_bSharpnessOpen;
    if (m_pSharpnessWidget)
        m_pSharpnessWidget->setVisible(m_bSharpnessOpen);
    const bool infoShown = isInfoPartShown();
    if (!m_bSharpnessOpen && !infoShown) {
        hide();
        return;
    }
    setFixedHeight(infoShown ? infoHeight() + gaugeHeight() : kGaugeHeight);
    show();
}

bool VeskRecordingTipWidget::IsNeedShow() const
{
    return (m_pBufferTimer && m_pBufferTimer->isActive()) || m_bSharpnessOpen;
}

void VeskRecordingTipWidget::OnExpandBtn()
{
    m_bExpanded = !m_bExpanded;
    SetBufferVisible(m_bExpanded);
    setFixedHeight(infoHeight() + gaugeHeight());
}

// ---- ticks ----

bool VeskRecordingTipWidget::sourceRunning() const
{
    if (m_lCameraID < -1) {
        auto* view = dynamic_cast<IVeskRenderView*>(COMMONINTERFACE::findRenderWidget(m_lCameraID));
        QLocalTask* local = view ? view->_LocalTask() : nullptr;
        return local && local->IsRecording();
    }
    QTaskManager* registry = QTaskManager::Instance();
    const auto task = registry ? registry->GetTaskRefByID(m_lCameraID, false, false) : nullptr;
    const auto camera = task ? task->_CameraTaskRef() : nullptr;
    return camera && camera->IsShotting();
}

void VeskRecordingTipWidget::OnTimerOut()
{
    // A camera that stops grabbing (or a file that stops playing) stops the
    // clock; the recording itself goes on until the view stops it.
    if (!sourceRunning())
        return;
    if (++m_nSeconds == 60) {
        m_nSeconds = 0;
        if (++m_nMinutes == 60) {
            m_nMinutes = 0;
            if (++m_nHours == 24)
                m_nHours = 0;
        }
    }
    if (m_pRecordTime)
        m_pRecordTime->setText(clockText(m_nHours, m_nMinutes, m_nSeconds));
}

void VeskRecordingTipWidget::OnImgTimerOut()
{
    m_bImgShow = !m_bImgShow;
    SetRecordImg(m_bImgShow);
}

bool VeskRecordingTipWidget::readSource(_FRAME_BUF_INFO_& info, unsigned& captured) const
{
    if (m_lCameraID == -1)
        return false;
    if (m_lCameraID < -1) {
        if (!m_pLocalTask)
            return false;
        m_pLocalTask->GetBufferUsedInfo(info);
        captured = unsigned(m_pLocalTask->GetCapturedImages());
        return true;
    }
    QTaskManager* registry = QTaskManager::Instance();
    const auto task = registry ? registry->GetTaskRefByID(m_lCameraID, false, false) : nullptr;
    const auto camera = task ? task->_CameraTaskRef() : nullptr;
    if (!camera)
        return false;
    camera->GetBufferUsedInfo(info);
    captured = unsigned(camera->GetCapturedImages());
    return true;
}

void VeskRecordingTipWidget::OnBufInfoTimerOut()
{
    _FRAME_BUF_INFO_ info;
    info.nUsedPercent = info.nTakenCount = info.nDroppedCount = 0;
    unsigned captured = 0;
    if (!readSource(info, captured))
        return;
    if (m_pBufferUsage)
        m_pBufferUsage->setText(QStringLiteral("%1%").arg(info.nUsedPercent));
    if (m_pProcessed)
        m_pProcessed->setText(QString::number(info.nTakenCount));
    if (m_pDropped)
        m_pDropped->setText(QString::number(info.nDroppedCount));
    if (m_pImgCount)
        m_pImgCount->setText(QString::number(captured));
}

// ---- what the panel shows ----

QString VeskRecordingTipWidget::elapsedText() const
{
    return m_pRecordTime ? m_pRecordTime->text() : QString();
}

QString VeskRecordingTipWidget::pictureCountText() const
{
    return m_pImgCount ? m_pImgCount->text() : QString();
}

QString VeskRecordingTipWidget::bufferUsageText() const
{
    return m_pBufferUsage ? m_pBufferUsage->text() : QString();
}

QString VeskRecordingTipWidget::processedText() const
{
    return m_pProcessed ? m_pProcessed->text() : QString();
}

QString VeskRecordingTipWidget::droppedText() const
{
    return m_pDropped ? m_pDropped->text() : QString();
}

bool VeskRecordingTipWidget::isDotShown() const
{
    return m_pRecordImg && m_pRecordImg->pixmap() && !m_pRecordImg->pixmap()->isNull();
}

bool VeskRecordingTipWidget::isRecordHeader() const
{
    return m_pRecordTime && !m_pRecordTime->isHidden();
}

bool VeskRecordingTipWidget::isInfoPartShown() const
{
    return m_pRecordPart && !m_pRecordPart->isHidden();
}
