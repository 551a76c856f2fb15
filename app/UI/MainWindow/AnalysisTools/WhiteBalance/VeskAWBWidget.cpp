#include "VeskAWBWidget.h"

#include "VeskGrayWorld.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QDataProcessManager.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QPreviewWidget.h>
#include <QRenderManager.h>
#include <QTaskManager.h>

#include <basekit/VeskFunction.h>
#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>
#include <skinkit/CustomTitleBar.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QMoveEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtDebug>

#include <climits>
#include <cstring>
#include <utility>

namespace {

constexpr int kInfoSize = int(sizeof(_LUMO_FRAME_INFO_));
static_assert(sizeof(_LUMO_FRAME_INFO_) == 56, "the frame description follows the pixels in 56 bytes");
constexpr int kRgb8Library = 27;
constexpr unsigned kTaskDestroyed = 17;
constexpr int kTickMs = 500;
constexpr int kLongestWait = 22;
constexpr int kCopyAttempts = 20;
constexpr unsigned long kCopyRetryMs = 5;

const QString kRectNormal = QStringLiteral(":/Vesk/btn/ROI_retangle_normal.png");
const QString kRectClick = QStringLiteral(":/Vesk/btn/ROI_retangle_click.png");

bool isEnglish()
{
    return VeskInterface::language() == QLatin1String("ENG");
}

} // namespace

VeskAWBWidget::VeskAWBWidget(QWidget* parent)
    : CustomMainWindow(parent)
{
    setObjectName(QStringLiteral("VeskAWBWidget"));
    if (!initUI()) {
        release();
        return;
    }
    setAttribute(Qt::WA_DeleteOnClose);
    updateBtnEnabled(!m_pNotice->isVisible());
    m_pButtons[OptimizeBtn]->setEnabled(false);
    updateText();
    for (CustomPushButton* button : m_pButtons)
        connect(button, &QPushButton::clicked, this, &VeskAWBWidget::onButtonClicked);
    connect(m_pBeforePreview, &QPreviewWidget::SigHistogramROIChanged, this, &VeskAWBWidget::onROIChanged);
    if (QFunction* function = QFunction::Instance()) {
        if (!connect(function, &QFunction::SigNotify, this, &VeskAWBWidget::onNotify))
            qCritical().noquote() << QStringLiteral("connect sigMouseIn onPlotIn failed.");
    }
    connect(m_pTimer, &QTimer::timeout, this, &VeskAWBWidget::OnTimerCapture);
}

VeskAWBWidget::~VeskAWBWidget()
{
    release();
}

// ---- building --------------------------------------------------------------------------

CustomPushButton* VeskAWBWidget::makeButton(ButtonId id, QWidget* parent)
{
    auto* button = new CustomPushButton(parent);
    button->setObjectName(QStringLiteral("VeskAWBWidget_Button%1").arg(int(id)));
    button->cSetUserData(QString::number(int(id)));
    m_pButtons[id] = button;
    return button;
}

bool VeskAWBWidget::initUI()
{
    cEnableDefualtShadow();
    setFixedSize(1000, 560);
    cSetBackgroundColor(QStringLiteral("DB_COLOR_CommonColor_Widget_Background"));
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleControls(CustomTitleBar::CloseBtn);

    auto* central = new QWidget(this);
    m_pBeforePreview = new QPreviewWidget(kPreviewId, central);
    m_pAfterPreview = new QPreviewWidget(kPreviewId, central);
    m_pBeforePreview->setObjectName(QStringLiteral("VeskAWBWidget_Before"));
    m_pAfterPreview->setObjectName(QStringLiteral("VeskAWBWidget_After"));
    for (QPreviewWidget* preview : { m_pBeforePreview, m_pAfterPreview })
        preview->setFixedSize(486, 380);

    // The tool row's push buttons share the skin's button colours, their
    // text too: the window's text colour does not read on the light skin's
    // blue buttons.
    auto styleToolButton = [](CustomPushButton* button) {
        button->setFixedSize(84, 26);
        button->cSetFontSize(13);
        button->cSetFontColor(QStringLiteral("DB_COLOR_Custom_Button_Font"));
        button->cSetBackgroundColor(
            QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Default"), Custom::Normal);
        button->cSetBackgroundColor(
            QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Hover"), Custom::Hover);
        button->cSetBackgroundColor(
            QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Clicked"), Custom::Pressed);
        button->cSetBorderWidth(1, Custom::Bottom);
        button->cSetBorderColor(
            QStringLiteral("DB_COLOR_CommonColor_PushButton_Bottom_Border"), Custom::Bottom);
    };
    for (ButtonId id : { RestoreBtn, CaptureBtn, OptimizeBtn })
        styleToolButton(makeButton(id, central));

    m_pStateIcon = new CustomLabel(central);
    m_pStateIcon->setFixedSize(17, 17);
    m_pStateIcon->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/state.png"), Custom::Normal);
    m_pStateIcon->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/state_hov.png"), Custom::Hover);
    m_pStateIcon->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/state_hov.png"), Custom::Pressed);

    auto* separator = new QWidget(central);
    separator->setObjectName(QStringLiteral("VeskAWBWidget_Separator"));
    separator->setFixedSize(1, 32);
    separator->setAutoFillBackground(true);
    QPalette separatorPalette = separator->palette();
    separatorPalette.setBrush(QPalette::Window,
        Custom::getDataBaseColor(QStringLiteral("DB_COLOR_VeskAWBWidgetColor_AWB_Separator")));
    separator->setPalette(separatorPalette);

    m_pRoiLabel = new CustomLabel(central);
    m_pRecommendLabel = new CustomLabel(central);
    for (CustomLabel*& label : m_pChannelLabels)
        label = new CustomLabel(central);

    CustomPushButton* rect = makeButton(RectangleBtn, central);
    CustomPushButton* full = makeButton(FullFrameBtn, central);
    // Flat: the skin's button colour would hide the images in some skins.
    for (CustomPushButton* button : { rect, full }) {
        button->setFixedSize(32, 32);
        for (Custom::ItemStatus status : { Custom::Normal, Custom::Hover, Custom::Pressed, Custom::Disabled })
            button->cSetBackgroundColor(QStringLiteral("transparent"), status);
        button->cSetBorderWidth(0);
    }
    rect->cSetBackgroundImage(kRectNormal, Custom::Normal);
    rect->cSetBackgroundImage(kRectClick, Custom::Hover);
    rect->cSetBackgroundImage(kRectClick, Custom::Pressed);
    full->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/ROI_full-screen_normal.png"), Custom::Normal);
    full->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/ROI_full-screen_click.png"), Custom::Hover);
    full->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/ROI_full-screen_click.png"), Custom::Pressed);

    static const char* const kSpinNames[3]
        = { "VeskAWBWidget_Red", "VeskAWBWidget_Green", "VeskAWBWidget_Blue" };
    for (int channel = 0; channel < 3; ++channel) {
        auto* spin = new CustomSpinBox(central);
        spin->setObjectName(QLatin1String(kSpinNames[channel]));
        spin->setFixedSize(80, 32);
        spin->setSingleStep(1);
        m_pSpins[channel] = spin;
    }

    m_pHintLabel = new CustomLabel(central);
    m_pHintLabel->setObjectName(QStringLiteral("VeskAWBWidget_Hint"));
    m_pHintLabel->setWordWrap(true);

    auto* bottom = new QWidget(central);
    bottom->setObjectName(QStringLiteral("VeskAWBWidget_Bottom"));
    bottom->setFixedHeight(34);
    bottom->setAttribute(Qt::WA_StyledBackground);
    m_pBottomBar = bottom;
    applySkin();
    for (ButtonId id : { ApplyBtn, CancelBtn }) {
        CustomPushButton* button = makeButton(id, bottom);
        button->setMinimumSize(74, 24);
    }

    auto* previews = new QHBoxLayout;
    previews->setContentsMargins(14, 0, 14, 0);
    previews->setSpacing(0);
    previews->addWidget(m_pBeforePreview);
    previews->addStretch();
    previews->addWidget(m_pAfterPreview);

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(14, 0, 14, 0);
    tools->setSpacing(6);
    tools->addWidget(m_pButtons[RestoreBtn]);
    tools->addWidget(m_pButtons[CaptureBtn]);
    tools->addWidget(m_pStateIcon);
    tools->addWidget(separator);
    tools->addWidget(m_pRoiLabel);
    tools->addWidget(rect);
    tools->addWidget(full);
    tools->addStretch();
    tools->addWidget(m_pRecommendLabel);
    for (int channel = 0; channel < 3; ++channel) {
        tools->addWidget(m_pChannelLabels[channel]);
        tools->addWidget(m_pSpins[channel]);
    }
    tools->addWidget(m_pButtons[OptimizeBtn]);

    auto* bar = new QHBoxLayout(bottom);
    bar->setContentsMargins(14, 5, 14, 5);
    bar->setSpacing(10);
    bar->addStretch();
    bar->addWidget(m_pButtons[ApplyBtn]);
    bar->addWidget(m_pButtons[CancelBtn]);

    auto* box = new QVBoxLayout(central);
    box->setContentsMargins(0, 8, 0, 0);
    box->setSpacing(8);
    box->addLayout(previews);
    box->addLayout(tools);
    auto* hintRow = new QHBoxLayout;
    hintRow->setContentsMargins(14, 0, 14, 0);
    hintRow->addWidget(m_pHintLabel);
    box->addLayout(hintRow);
    box->addStretch();
    box->addWidget(bottom);
    cSetCentralWidget(central);

    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kTickMs);
    return initNotice() && initCovers();
}

bool VeskAWBWidget::initNotice()
{
    m_pNotice = new CustomMainWindow(this);
    m_pNotice->setObjectName(QStringLiteral("VeskAWBWidget_Notice"));
    m_pNotice->setWindowModality(Qt::WindowModal);
    m_pNotice->cSetTitleVisible(false);
    m_pNotice->cSetBorderWidth(0);
    m_pNotice->cSetBorderRadius(0);
    m_pNotice->cSetBackgroundColor(QStringLiteral("DB_COLOR_VeskAWBWidgetColor_AWBTransparent_Default"));
    auto* content = new QWidget(m_pNotice);
    content->setFixedHeight(210);
    m_pNoticeTitle = new CustomLabel(content);
    QFont bold = m_pNoticeTitle->font();
    bold.setBold(true);
    m_pNoticeTitle->setFont(bold);
    m_pNoticeText = new CustomLabel(content);
    m_pNoticeText->setObjectName(QStringLiteral("VeskAWBWidget_NoticeText"));
    // 400 x 55 at the least: four lines of the text need a few pixels more
    // in some fonts.
    m_pNoticeText->setFixedWidth(400);
    m_pNoticeText->setMinimumHeight(55);
    m_pNoticeText->setWordWrap(true);
    m_pNoticeText->cSetFontSize(isEnglish() ? 13 : 14);
    m_pNoticeCheck = new CustomCheckBox(content);
    m_pNoticeCheck->setObjectName(QStringLiteral("VeskAWBWidget_NoticeCheck"));
    m_pNoticeCheck->setMinimumHeight(22);
    CustomPushButton* close = makeButton(CloseNoticeBtn, content);
    close->setMinimumSize(74, 24);
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(55, 38, 55, 28);
    box->setSpacing(6);
    box->addWidget(m_pNoticeTitle);
    box->addWidget(m_pNoticeText);
    box->addWidget(m_pNoticeCheck);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    box->addLayout(row);
    m_pNotice->cSetCentralWidget(content);
    return true;
}

bool VeskAWBWidget::initCovers()
{
    const QColor circle
        = Custom::getDataBaseColor(QStringLiteral("DB_COLOR_VeskAWBWidgetColor_AWBCircle_Default")).color();
    const QColor cover
        = Custom::getDataBaseColor(QStringLiteral("DB_COLOR_VeskAWBWidgetColor_AWBCover_Default")).color();
    const QColor plate
        = Custom::getDataBaseColor(QStringLiteral("DB_COLOR_VeskAWBWidgetColor_AWBTransparent_Default"))
              .color();
    for (int side = 0; side < 2; ++side) {
        auto* coverWindow = new QWidget(this, Qt::Tool | Qt::FramelessWindowHint);
        coverWindow->setObjectName(side == 0 ? QStringLiteral("VeskAWBWidget_BeforeCover")
                                             : QStringLiteral("VeskAWBWidget_AfterCover"));
        coverWindow->setAttribute(Qt::WA_TranslucentBackground);
        coverWindow->setAttribute(Qt::WA_ShowWithoutActivating);
        coverWindow->setFixedSize(486, 380);
        auto* badge = new CustomLabel(coverWindow);
        badge->setFixedSize(50, 50);
        badge->setAlignment(Qt::AlignCenter);
        QFont bold = badge->font();
        bold.setBold(true);
        bold.setPixelSize(isEnglish() ? 11 : 18);
        badge->setFont(bold);
        badge->setStyleSheet(QStringLiteral("background-color:%1;border-radius:25px;color:#ffffff")
                                 .arg(Custom::color2String(circle)));
        auto* value = new CustomLabel(coverWindow);
        value->setObjectName(side == 0 ? QStringLiteral("VeskAWBWidget_BeforeValue")
                                       : QStringLiteral("VeskAWBWidget_AfterValue"));
        value->setFixedSize(176, 22);
        value->setAlignment(Qt::AlignCenter);
        value->setStyleSheet(
            QStringLiteral("background-color:%1;color:#ffffff").arg(Custom::color2String(plate)));
        auto* box = new QVBoxLayout(coverWindow);
        box->setContentsMargins(10, 10, 10, 10);
        box->addWidget(badge, 0, Qt::AlignLeft);
        box->addStretch();
        box->addWidget(value, 0, Qt::AlignHCenter);
        coverWindow->setAttribute(Qt::WA_StyledBackground);
        coverWindow->setStyleSheet(QStringLiteral("#%1{background-color:%2}")
                                       .arg(coverWindow->objectName(), Custom::color2String(cover)));
        coverWindow->installEventFilter(this);
        m_pCovers[side] = coverWindow;
        m_pBadges[side] = badge;
        m_pValueLabels[side] = value;
    }
    return true;
}

void VeskAWBWidget::updateText()
{
    setWindowTitle(tr("White Balance Settings"));
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleText(tr("White Balance Settings"));
    static const char* const kButtonTexts[kButtonCount]
        = { "Close", nullptr, nullptr, "Apply", "Cancel", "Optimize", "Restore", "Capture" };
    for (int id = 0; id < kButtonCount; ++id) {
        if (m_pButtons[id] && kButtonTexts[id])
            m_pButtons[id]->setText(tr(kButtonTexts[id]));
    }
    const QString notice
        = tr("Select the white area of the origin image as ROI before optimization to improve "
             "optimization result. If there's no white area, place a white object in front of "
             "the camera.");
    if (m_pStateIcon)
        m_pStateIcon->setToolTip(tr("The white balance of the captured image is not optimized."));
    if (m_pRoiLabel)
        m_pRoiLabel->setText(tr("ROI"));
    if (m_pRecommendLabel)
        m_pRecommendLabel->setText(tr("Recommended Value:"));
    static const char* const kChannels[3] = { "R", "G", "B" };
    for (int channel = 0; channel < 3; ++channel) {
        if (m_pChannelLabels[channel])
            m_pChannelLabels[channel]->setText(tr(kChannels[channel]));
    }
    if (m_pBadges[0])
        m_pBadges[0]->setText(tr("Before"));
    if (m_pBadges[1])
        m_pBadges[1]->setText(tr("After"));
    if (m_pNoticeTitle)
        m_pNoticeTitle->setText(tr("Prompt"));
    if (m_pNoticeText)
        m_pNoticeText->setText(notice);
    if (m_pNoticeCheck)
        m_pNoticeCheck->setText(tr("Never show this again."));
    if (m_pHintLabel)
        m_pHintLabel->setText(QStringLiteral("*") + notice);
}

void VeskAWBWidget::updateBtnEnabled(const bool& enabled)
{
    for (ButtonId id : { CaptureBtn, FullFrameBtn, ApplyBtn, RectangleBtn, RestoreBtn }) {
        if (m_pButtons[id])
            m_pButtons[id]->setEnabled(enabled);
    }
    if (m_pHintLabel)
        m_pHintLabel->setVisible(enabled);
}

// ---- parameters ------------------------------------------------------------------------

QString VeskAWBWidget::ratioText(int red, int green, int blue)
{
    return QStringLiteral(" R:%1  G:%2  B:%3 ")
        .arg(red, 4, 10, QLatin1Char('0'))
        .arg(green, 4, 10, QLatin1Char('0'))
        .arg(blue, 4, 10, QLatin1Char('0'));
}

int VeskAWBWidget::waitCountOf(float frameRate)
{
    if (!(frameRate >= 0.1f))
        return kLongestWait;
    return int(2.0f / frameRate + 2.0f);
}

int VeskAWBWidget::ratioOfGain(float gain, int minimum, int maximum)
{
    // gain x 1024 is exact in single precision; a product beyond the range
    // (or beyond what an int holds) must not be converted as it stands.
    const float scaled = gain * 1024.0f;
    if (!(scaled > float(minimum)))
        return minimum;
    if (!(scaled < float(maximum)))
        return maximum;
    return int(scaled);
}

void VeskAWBWidget::setParams(
    _VESK_WHITE_BALANCE_PARAM_* ratios, long cameraId, int minimum, int maximum, float frameRate)
{
    if (!ratios || !m_pNotice || !m_pSpins[0] || !m_pSpins[1] || !m_pSpins[2] || !m_pButtons[OptimizeBtn])
        return;
    QLocalCfg* settings = QLocalCfg::Instance();
    const bool ignoreNotice = settings && settings->m_bAWBIgnoreNotice;
    if (!ignoreNotice) {
        m_pNotice->show();
        updateBtnEnabled(false);
    }
    const unsigned short values[3] = { ratios->nRatioR, ratios->nRatioG, ratios->nRatioB };
    for (int channel = 0; channel < 3; ++channel) {
        m_pSpins[channel]->setRange(minimum, maximum);
        m_pSpins[channel]->setValue(values[channel]);
    }
    m_pRatios = ratios;
    m_lCameraID = cameraId;
    if (m_pValueLabels[0])
        m_pValueLabels[0]->setText(ratioText(1024, 1024, 1024));
    if (ignoreNotice)
        m_nWaitCount = waitCountOf(frameRate);
}

// ---- frames ----------------------------------------------------------------------------

QRenderManager* VeskAWBWidget::renderManagerFor(std::unique_ptr<QRenderManager>& manager,
    unsigned& startedLength, QPreviewWidget* preview, const unsigned char* buffer)
{
    _LUMO_FRAME_INFO_ info;
    std::memcpy(&info, buffer + m_nDataLength, kInfoSize);
    // The manager's own frame buffer is sized when it starts: a frame of
    // another size gets a new manager.
    if (manager && startedLength != info.nFrameLen) {
        manager->StopRender();
        preview->DeliverRenderManagerHandle(nullptr);
        manager.reset();
    }
    if (manager)
        return manager.get();
    QLocalCfg* settings = QLocalCfg::Instance();
    const int engine = settings ? settings->GetRenderEngine() : 1;
    auto made = std::make_unique<QRenderManager>(kPreviewId);
    preview->DeliverRenderManagerHandle(made.get());
    made->SetPlayWnd(reinterpret_cast<void*>(preview->GetDisplayWnd()), preview->width(), preview->height());
    preview->SetDisplayUpdatesEnabled(false);
    made->SetFrameDataInfo(VeskGvspPixelType(info.nPixelType), info.nWidth, info.nHeight, info.nFrameLen,
        unsigned(engine), true);
    preview->SetRawVideoSize(int(info.nWidth), int(info.nHeight));
    if (made->StartRender(true) != 0) {
        preview->DeliverRenderManagerHandle(nullptr);
        return nullptr;
    }
    manager = std::move(made);
    startedLength = info.nFrameLen;
    return manager.get();
}

int VeskAWBWidget::capture()
{
    if (!m_pRatios || m_lCameraID < 0)
        return 0;
    QTaskManager* registry = QTaskManager::Instance();
    const QTaskManager::TaskRef basic
        = registry ? registry->GetTaskRefByID(m_lCameraID, false, false) : nullptr;
    const QCameraBasicTask::CameraTaskRef camera = basic ? basic->_CameraTaskRef() : nullptr;
    if (!camera)
        return 0;
    if (!m_pDataProcess) {
        m_pDataProcess = std::make_unique<QDataProcessManager>(m_lCameraID);
        m_pDataProcess->CreateHandle();
    }
    // The task refuses a copy while its newest frame is being handed over
    // to its processing: a few more tries, a frame interval or so in all,
    // so that a click does not fail by bad timing. The frame that the
    // view's display pacing skipped is taken too: while this dialog covers
    // the view it may show none.
    _LUMO_FRAME_INFO_ info = {};
    unsigned rgbSize = 0;
    bool copied = false;
    for (int attempt = 0; attempt < kCopyAttempts && !copied; ++attempt) {
        if (attempt > 0)
            QThread::msleep(kCopyRetryMs);
        if (!camera->GetFrameInfo(info))
            return 0;
        const VeskGvspPixelType format = VeskGvspPixelType(info.nPixelType);
        if (GetSupportBayerPixelFormat(format) == -1 || info.nWidth == 0 || info.nHeight == 0
            || info.nFrameLen == 0)
            return 0;
        // Every accepted format is Bayer: the frame is always converted,
        // whatever its length (padding and chunk data make it longer than
        // its pixels).
        const unsigned long long pixels = 3ull * info.nWidth * info.nHeight;
        if (pixels + kInfoSize > (unsigned long long)INT_MAX)
            return 0;
        rgbSize
            = QDataProcessManager::GetPixelSize(_VESK_PIXEL_TYPE_(kRgb8Library), info.nWidth, info.nHeight);
        if (rgbSize != pixels)
            return 0;
        const unsigned long long rawSize = (unsigned long long)info.nFrameLen + kInfoSize;
        if (!m_rawBuffer->Reserve(rawSize))
            return 0;
        copied = camera->GetLatestFrameData(m_rawBuffer->data(), unsigned(rawSize));
    }
    if (!copied)
        return 0;
    const VeskGvspPixelType format = VeskGvspPixelType(info.nPixelType);
    // A newer frame may have been copied than the one described above: its
    // own description follows the copy; only one of the same geometry fits.
    _LUMO_FRAME_INFO_ got;
    std::memcpy(&got, m_rawBuffer->data() + info.nFrameLen, kInfoSize);
    if (got.nWidth != info.nWidth || got.nHeight != info.nHeight || got.nPixelType != info.nPixelType
        || got.nFrameLen == 0 || got.nFrameLen > info.nFrameLen)
        return 0;
    // Written only while no preview holds it (a buffer still shared would
    // be read by a render job meanwhile).
    if (m_correctedBuffer.use_count() != 1)
        m_correctedBuffer = std::make_shared<VeskByteBuffer>();
    if (!m_correctedBuffer->Reserve((unsigned long long)rgbSize + kInfoSize))
        return 0;
    _VESK_CONVERT_PIXEL_PARAM_EX_ convert = {};
    convert.nWidth = got.nWidth;
    convert.nHeight = got.nHeight;
    convert.enSrcPixelType = QDataProcessManager::GetConvertPixelFormat(format);
    convert.pSrcData = m_rawBuffer->data();
    convert.nSrcDataLen = got.nFrameLen;
    convert.enDstPixelType = kRgb8Library;
    convert.pDstBuffer = m_correctedBuffer->data();
    convert.nDstBufferSize = rgbSize;
    if (convert.enSrcPixelType < 0 || m_pDataProcess->CoverPixelType(convert) != 0)
        return 0;
    got.nFrameLen = rgbSize;
    got.nPixelType = uint64_t(VeskPixel::RGB8);
    std::memcpy(m_correctedBuffer->data() + rgbSize, &got, kInfoSize);
    // The converted frame becomes the capture; the corrected buffer is
    // filled from it again by every correction.
    std::swap(m_captureBuffer, m_correctedBuffer);
    const int previousLength = m_nDataLength;
    m_nDataLength = int(rgbSize);

    // "Before" shows the capture itself rather than a copy of it; once the
    // hand-over returns, the frame it showed (now the corrected buffer) is
    // no longer read there.
    QRenderManager* before
        = renderManagerFor(m_pBeforeRender, m_nBeforeLength, m_pBeforePreview, m_captureBuffer->data());
    if (!before
        || !before->shareRenderBuffer(
            std::shared_ptr<const unsigned char[]>(m_captureBuffer, m_captureBuffer->data()),
            unsigned(m_nDataLength + kInfoSize))) {
        std::swap(m_captureBuffer, m_correctedBuffer);
        m_nDataLength = previousLength;
        return 0;
    }
    awb_gain();
    return 1;
}

void VeskAWBWidget::awb_gain()
{
    if (m_captureBuffer->empty() || m_nDataLength <= 0 || !m_pSpins[0] || !m_pSpins[1] || !m_pSpins[2])
        return;
    _LUMO_FRAME_INFO_ info;
    std::memcpy(&info, m_captureBuffer->data() + m_nDataLength, kInfoSize);
    const int width = int(info.nWidth);
    const int height = int(info.nHeight);
    float gains[3] = { 0.f, 0.f, 0.f };
    if (m_bFullFrame)
        gray_awb_gain_rgb(
            m_captureBuffer->data(), height, width, 0, height, 0, width, gains[0], gains[1], gains[2]);
    else
        gray_awb_gain_rgb(m_captureBuffer->data(), height, width, m_rcROI.top(), m_rcROI.bottom() + 1,
            m_rcROI.left(), m_rcROI.right() + 1, gains[0], gains[1], gains[2]);
    for (int channel = 0; channel < 3; ++channel) {
        CustomSpinBox* spin = m_pSpins[channel];
        spin->setValue(ratioOfGain(gains[channel], spin->minimum(), spin->maximum()));
    }
}

void VeskAWBWidget::awb_correct()
{
    if (m_captureBuffer->empty() || m_nDataLength <= 0 || !m_pSpins[0] || !m_pSpins[1] || !m_pSpins[2])
        return;
    const unsigned length = unsigned(m_nDataLength + kInfoSize);
    if (m_correctedBuffer.use_count() != 1)
        m_correctedBuffer = std::make_shared<VeskByteBuffer>();
    if (!m_correctedBuffer->Reserve(length))
        return;
    std::memcpy(m_correctedBuffer->data(), m_captureBuffer->data(), length);
    _LUMO_FRAME_INFO_ info;
    std::memcpy(&info, m_correctedBuffer->data() + m_nDataLength, kInfoSize);
    const int values[3] = { m_pSpins[0]->value(), m_pSpins[1]->value(), m_pSpins[2]->value() };
    gray_awb_correct_rgb(m_correctedBuffer->data(), int(info.nHeight), int(info.nWidth),
        float(values[0]) * 0.0009765625f, float(values[1]) * 0.0009765625f, float(values[2]) * 0.0009765625f);
    QRenderManager* after
        = renderManagerFor(m_pAfterRender, m_nAfterLength, m_pAfterPreview, m_correctedBuffer->data());
    if (!after)
        return;
    after->setRenderBuffer(m_correctedBuffer->data(), length);
    if (m_pValueLabels[1])
        m_pValueLabels[1]->setText(ratioText(values[0], values[1], values[2]));
}

// ---- user actions ----------------------------------------------------------------------

void VeskAWBWidget::onButtonClicked()
{
    auto* button = qobject_cast<CustomPushButton*>(sender());
    if (!button)
        return;
    bool ok = false;
    const int id = button->cUserData().toString().toInt(&ok);
    if (!ok)
        return;
    switch (id) {
    case CloseNoticeBtn:
        m_pNotice->close();
        updateBtnEnabled(true);
        if (m_pNoticeCheck->isChecked()) {
            if (QLocalCfg* settings = QLocalCfg::Instance())
                settings->m_bAWBIgnoreNotice = true;
        }
        m_pButtons[OptimizeBtn]->setEnabled(capture() != 0);
        break;
    case RectangleBtn:
        if (!m_bFullFrame || !m_pButtons[OptimizeBtn]->isEnabled())
            break;
        m_pBeforePreview->onHistogramROIVisibleChange(true, false);
        m_pButtons[RectangleBtn]->cSetBackgroundImage(kRectClick, Custom::Normal);
        m_bFullFrame = false;
        if (!m_rcROI.isNull())
            awb_gain();
        break;
    case FullFrameBtn:
        if (m_bFullFrame)
            break;
        m_pBeforePreview->onHistogramROIVisibleChange(false, false);
        m_pButtons[RectangleBtn]->cSetBackgroundImage(kRectNormal, Custom::Normal);
        m_pButtons[RectangleBtn]->cSetBackgroundImage(kRectClick, Custom::Pressed);
        m_pButtons[RectangleBtn]->cSetBackgroundImage(kRectClick, Custom::Hover);
        m_bFullFrame = true;
        awb_gain();
        break;
    case ApplyBtn:
        if (m_pRatios) {
            m_pRatios->nRatioR = (unsigned short)m_pSpins[0]->value();
            m_pRatios->nRatioG = (unsigned short)m_pSpins[1]->value();
            m_pRatios->nRatioB = (unsigned short)m_pSpins[2]->value();
        }
        accept();
        break;
    case CancelBtn:
        reject();
        break;
    case OptimizeBtn:
        awb_correct();
        break;
    case RestoreBtn:
        if (m_pRatios) {
            m_pSpins[0]->setValue(m_pRatios->nRatioR);
            m_pSpins[1]->setValue(m_pRatios->nRatioG);
            m_pSpins[2]->setValue(m_pRatios->nRatioB);
        }
        break;
    case CaptureBtn:
        m_pButtons[OptimizeBtn]->setEnabled(capture() != 0);
        break;
    default:
        break;
    }
}

void VeskAWBWidget::onROIChanged(QRect stRect)
{
    if (m_bFullFrame)
        return;
    m_rcROI = stRect;
    awb_gain();
}

void VeskAWBWidget::onNotify(long cameraId, unsigned code)
{
    if (code == kTaskDestroyed && cameraId == m_lCameraID && cameraId >= 0)
        m_lCameraID = -1;
}

void VeskAWBWidget::OnTimerCapture()
{
    if (capture() != 0)
        m_pButtons[OptimizeBtn]->setEnabled(true);
    if (--m_nWaitCount <= 0) {
        m_nWaitCount = 0;
        m_pTimer->stop();
    }
}

// ---- window ----------------------------------------------------------------------------

void VeskAWBWidget::moveCover()
{
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    if (m_pCovers[0])
        m_pCovers[0]->move(origin.x() + 14, origin.y() + 45);
    if (m_pCovers[1])
        m_pCovers[1]->move(origin.x() + 475, origin.y() + 45);
    if (m_pNotice)
        m_pNotice->move(origin.x() + (width() - m_pNotice->width()) / 2,
            origin.y() + (height() - m_pNotice->height()) / 2 - 40);
}

bool VeskAWBWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pCovers[0] || watched == m_pCovers[1]) {
        QPreviewWidget* preview = watched == m_pCovers[0] ? m_pBeforePreview : m_pAfterPreview;
        if (event->type() == QEvent::Wheel && preview) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            preview->doWheelEvent(
                preview->mapFromGlobal(wheel->globalPosition().toPoint()), wheel->angleDelta().y());
        } else if (event->type() == QEvent::Move && preview) {
            preview->DoMainWindowMove();
        }
    }
    return CustomMainWindow::eventFilter(watched, event);
}

void VeskAWBWidget::moveEvent(QMoveEvent* event)
{
    CustomMainWindow::moveEvent(event);
    moveCover();
}

void VeskAWBWidget::showEvent(QShowEvent* event)
{
    CustomMainWindow::showEvent(event);
    moveCover();
    for (QWidget* cover : m_pCovers) {
        if (cover)
            cover->show();
    }
    if (m_pNotice && m_pNotice->isVisible())
        m_pNotice->raise();
    if (m_nWaitCount > 0 && m_pTimer)
        m_pTimer->start(kTickMs);
}

// The bar's style sheet holds plain colours: a new skin needs a new one.
void VeskAWBWidget::applySkin()
{
    if (!m_pBottomBar)
        return;
    m_pBottomBar->setStyleSheet(
        QStringLiteral("#VeskAWBWidget_Bottom{background-color:%1;border-top:1px solid %2}")
            .arg(Custom::color2String(
                     Custom::getDataBaseColor(QStringLiteral("DB_COLOR_CommonColor_Widget_Bottom_Background"))
                         .color()),
                Custom::color2String(
                    Custom::getDataBaseColor(QStringLiteral("DB_COLOR_CommonColor_Widget_Border")).color())));
}

void VeskAWBWidget::customEvent(QEvent* event)
{
    if (event && event->type() == ChangeSkinEvent::EventType)
        applySkin();
    CustomMainWindow::customEvent(event);
}

void VeskAWBWidget::changeEvent(QEvent* event)
{
    CustomMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateText();
}

void VeskAWBWidget::release()
{
    if (m_pTimer)
        m_pTimer->stop();
    if (m_pDataProcess)
        m_pDataProcess->DestroyHandle();
    m_pDataProcess.reset();
    if (m_pAfterRender) {
        m_pAfterRender->StopRender();
        if (m_pAfterPreview)
            m_pAfterPreview->DeliverRenderManagerHandle(nullptr);
        m_pAfterRender.reset();
    }
    if (m_pBeforeRender) {
        m_pBeforeRender->StopRender();
        if (m_pBeforePreview)
            m_pBeforePreview->DeliverRenderManagerHandle(nullptr);
        m_pBeforeRender.reset();
    }
    m_captureBuffer->Free();
    m_correctedBuffer->Free();
    m_rawBuffer->Free();
    m_nDataLength = 0;
    m_lCameraID = -1;
}
