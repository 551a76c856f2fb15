// The camera view's status texts: the status bar and the multi-camera
// panels from the statistics record, the display-rate rule, the image size,
// zoom and the pixel under the cursor, the embedded frame information, and
// the navigator and status-item chooser.
#include "QRenderWidget.h"

#include "VeskCrossHelperWidget.h"

#include <basekit/VeskRaceCheck.h>

#include "QPrevStatusBar.h"
#include "QPreviewWidget.h"
#include "QRenderToolBar.h"
#include "QStatusItemSelectWidget.h"
#include "QSubPrevWidget.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QLocalTask.h>
#include <VeskBandwidthAdjustInfoTools.h>
#include <VeskCollectInfoTools.h>
#include <VeskEmbeddedInfoTools.h>

#include <QApplication>
#include <QCursor>
#include <QDesktopWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

using Collect = VeskCollectInfoTools;
using Bandwidth = VeskBandwidthAdjustInfoTools;
using Embedded = VeskEmbeddedInfoTools;

// The fraction is dropped, not rounded, so 254.9 becomes 254. Limiting follows: 284 becomes 255
// and -3 becomes 0.
int clampByte(double value)
{
    const int v = int(value); // toward zero
    return std::max(0, std::min(255, v));
}

// The eight low bits, bit 7 first.
QString lineBits(uint32_t value)
{
    // 5 gives 00000101, and so does 0x105, because higher bits are masked off.
    return QStringLiteral("%1").arg(value & 0xFFu, 8, 2, QLatin1Char('0'));
}

// A negative value stands for unknown and becomes dashes, while 0 is a real value and reads
// 0.000000.
QString fixed6(double value)
{
    return value < 0.0 ? QStringLiteral("--") : QString::number(value, 'f', 6);
}

} // namespace

// ---- statistics record and frame information ----

void QRenderWidget::OnUpdateCaptureInfo(QVariant oCaputureInfo)
{
    VeskRaceCheck::takeOver(oCaputureInfo.constData());
    // A variant that holds something else resets the record to a default one, so figures from an
    // earlier update do not linger.
    m_oCaptureInfo = oCaputureInfo.canConvert<VeskCaptureInfoThread::CCaptureInfo>()
        ? oCaputureInfo.value<VeskCaptureInfoThread::CCaptureInfo>()
        : VeskCaptureInfoThread::CCaptureInfo();
}

// The shown rate never exceeds the set one: "30" measured with 25 set reads "25". The margin of
// 0.0001 keeps a tiny excess, such as 30.00005 with 30 set, as measured. Text that is not a number
// passes unchanged, and a hidden view always reads "0".
QString QRenderWidget::DisplayRateText(const QString& measured, int setRate, bool viewVisible)
{
    if (!viewVisible)
        return QStringLiteral("0");
    bool number = false;
    const double rate = measured.toDouble(&number);
    if (number && double(setRate) < rate - 0.0001)
        return QString::number(setRate);
    return measured;
}

void QRenderWidget::OnTimerUpdateFrameInfo()
{
    // The frame position of a local file needs no camera task, so it is updated before the return
    // below.
    if (m_pLocalTask && m_pStatusBar)
        m_pStatusBar->SetFramesProcess(m_pLocalTask->GetCurrentFrames(), int(m_pLocalTask->GetTotalFrames()));
    const TaskRef task = findTask();
    if (!task.basic)
        return;
    const long id = m_lCameraID;
    // The record last stored by OnUpdateCaptureInfo; this pass only spreads it to the status bar
    // and the tables.
    const VeskCaptureInfoThread::CCaptureInfo& info = m_oCaptureInfo;
    const QString name = task.basic->_GetCameraName();
    Collect::updateCaptureInfo(id, Collect::COLUMN_CAMERA, name);
    Bandwidth::updateBandwidthAdjustInfo(id, Bandwidth::COLUMN_CAMERA, name);

    const QString loss = info.bLostPacketSerious ? tr("Too many lost packets") : tr("Normal");
    // Sent on each pass while the flag is set, not just when the loss begins, so receivers must
    // cope with repeats.
    if (info.bLostPacketSerious)
        emit SigLostPacketSerious();
    Bandwidth::updateBandwidthAdjustInfo(id, Bandwidth::COLUMN_STATUS, loss);

    const QString fps = tr("fps");
    const QString mbps = tr("Mbps");
    // With live display off the set rate counts as 0, so any positive measured rate is shown as
    // "0".
    const QString displayRate
        = DisplayRateText(info.strDisplayRate, m_bDisplay ? m_nDisplayRate : 0, isVisible());
    // The status bar is optional; the tables below are filled without it. An image number that is
    // not numeric arrives here as 0.
    if (m_pStatusBar) {
        m_pStatusBar->SetRecvFrameNum(info.strImageNumber.toLong());
        m_pStatusBar->SetLostFrameNum(tr("Errors: %1").arg(info.strErrors));
        m_pStatusBar->SetLostPacketNum(tr("Packets Lost: %1").arg(info.strPacketsLost));
        m_pStatusBar->SetRequestResendCount(
            tr("Packets Requested to Resend: %1").arg(info.strPacketsRequestedToResend));
        m_pStatusBar->SetResendCount(tr("Packets Resent: %1").arg(info.strPacketsResent));
        m_pStatusBar->SetLineRate(tr("Line Rate: ") + info.strLineRate + QStringLiteral("Hz"));
        m_pStatusBar->SetFrameRate(tr("Acquisition Rate: ") + info.strAcquisitionRate + fps);
        m_pStatusBar->SetBandWidth(tr("BW: ") + info.strBandwidth + mbps);
        m_pStatusBar->SetDisplayRate(tr("Display Rate: ") + displayRate + fps);
        m_pStatusBar->SetTemperatureInfo(tr("Temperature: ") + info.strTemperature);
    }
    Collect::updateCaptureInfo(id, Collect::COLUMN_IMAGE_NUMBER, info.strImageNumber);
    Collect::updateCaptureInfo(id, Collect::COLUMN_ERRORS, info.strErrors);
    Collect::updateCaptureInfo(id, Collect::COLUMN_PACKETS_LOST, info.strPacketsLost);
    Bandwidth::updateBandwidthAdjustInfo(id, Bandwidth::COLUMN_PACKETS_LOST, info.strPacketsLost);
    Collect::updateCaptureInfo(
        id, Collect::COLUMN_PACKETS_RESEND_REQUESTED, info.strPacketsRequestedToResend);
    Collect::updateCaptureInfo(id, Collect::COLUMN_PACKETS_RESENT, info.strPacketsResent);
    Collect::updateCaptureInfo(id, Collect::COLUMN_ACQUISITION_RATE, info.strAcquisitionRate + fps);
    Collect::updateCaptureInfo(id, Collect::COLUMN_BANDWIDTH, info.strBandwidth + mbps);
    Bandwidth::updateBandwidthAdjustInfo(id, Bandwidth::COLUMN_BANDWIDTH_RECEIVED, info.strBandwidth + mbps);
    Collect::updateCaptureInfo(id, Collect::COLUMN_DISPLAY_RATE, displayRate + fps);

    if (m_pPreviewWidget)
        m_pPreviewWidget->GenerateZoomInfo();
}

// ---- status-bar arrangement ----

void QRenderWidget::UpdateStatusBar(bool active)
{
    // Adapts chooser, statistics thread and status bar to the kind of source, then fills the bar
    // or, when not active, resets it.
    const TaskRef task = findTask();
    if (task.basic && m_pStatusItemSelect) {
        m_pStatusItemSelect->SetIsGigeCamera(task.basic->_GetDevType() == LUMO_INTERFACE_GIGE);
        // The same answer goes to the chooser, the thread and the bar, which keeps their items in
        // step for line cameras.
        const bool lineCamera = task.basic->_GetCamSacnType() == 1;
        m_pStatusItemSelect->SetLineCamera(lineCamera);
        if (m_pCaptureInfoThread)
            m_pCaptureInfoThread->SetLineCamera(lineCamera);
        if (m_pStatusBar)
            m_pStatusBar->SetLineCamera(lineCamera);
    }
    if (!m_pStatusBar)
        return;
    if (m_lCameraID >= 0) {
        // A camera view without its statistics thread stops here, so the bar is neither arranged
        // nor reset.
        if (!m_pCaptureInfoThread)
            return;
        m_pStatusBar->UpdateStatsBar(active);
        // The stored choice of items is handed to the thread again on each call, as
        // OnStatusChanged does when the user changes it.
        if (QLocalCfg* cfg = QLocalCfg::Instance())
            m_pCaptureInfoThread->setStatusFlage(cfg->GetStatusShowFlage());
    } else if (m_pLocalTask) {
        const int state = m_pLocalTask->GetLocalState();
        // Local states 1 and 2 are treated as a single image; the chooser and the bar both get
        // this answer.
        const bool singleImage = state == 1 || state == 2;
        if (m_pStatusItemSelect)
            m_pStatusItemSelect->SetLocalFile(singleImage);
        m_pStatusBar->UpdateLocalFileStatsBar(active, singleImage);
    }
    if (!active) {
        m_pStatusBar->ResetStatusBarInfo();
        return;
    }
    OnTimerUpdateFrameInfo();
    // Written after the update above, so the dashes stand until OnPreviewWidgetZoomInfo next
    // brings a figure.
    m_pStatusBar->SetZoomInfo(tr("Zoom: --%"));
}

void QRenderWidget::OnStatusChanged(int nFlage)
{
    if (m_pCaptureInfoThread)
        m_pCaptureInfoThread->setStatusFlage(nFlage);
    emit SigStatusChanged();
}

// ---- image size, zoom, cursor ----

void QRenderWidget::OnFrameSizeChanged(int nWidth, int nHeight)
{
    // The cross line needs the size even in a view without a status bar, so it gets it first.
    if (m_pCrossHelperWidget)
        m_pCrossHelperWidget->setImageWidthHeight(nWidth, nHeight);
    const QString size = QStringLiteral("%1 * %2").arg(nWidth).arg(nHeight);
    if (m_pStatusBar)
        m_pStatusBar->SetImageSize(size);
    Collect::updateCaptureInfo(m_lCameraID, Collect::COLUMN_RESOLUTION, size);
    if (m_pSubPrevWidget)
        m_pSubPrevWidget->OnFrameSizeChanged();
    // The sharpness gauge of the toolbars and the temperature strip follow
    // the size here.
    followSharpness();
}

void QRenderWidget::OnPreviewWidgetZoomInfo(const QString& strZoomRate)
{
    // Comes before the status bar test, because the cross must follow the image's new rectangle
    // even if there is no bar for the text.
    if (m_pCrossHelperWidget && m_pPreviewWidget)
        m_pCrossHelperWidget->setCurImageRect(m_pPreviewWidget->curIamgeRect());
    if (!m_pStatusBar)
        return;
    m_pStatusBar->SetZoomInfo(tr("Zoom: %1%").arg(strZoomRate));
    QRenderToolBar* embedded = embeddedToolBar();
    if (!embedded)
        return;
    embedded->UpdateZoomRateText(strZoomRate);
    if (QRenderToolBar* floating = floatToolBar())
        floating->UpdateZoomRateText(strZoomRate);
}

// The 128 moves U and V to the middle of the byte range, so colour differences of either sign fit.
// Pure red (255, 0, 0) gives Y 76.245, cut to 76, U -37.485 + 128 = 90.515, cut to 90, and V
// 156.825 + 128 = 284.825, limited to 255.
void QRenderWidget::RgbToYuv(int r, int g, int b, int& y, int& u, int& v)
{
    y = clampByte(0.299 * r + 0.587 * g + 0.114 * b);
    u = clampByte(-0.147 * r - 0.289 * g + 0.436 * b + 128.0);
    v = clampByte(0.615 * r - 0.515 * g - 0.1 * b + 128.0);
}

namespace {

// One function for the whole program, created on first use and returned by reference so that the
// setter and the reader share it.
QRenderWidget::ScreenPixelFn& screenPixelFn()
{
    static QRenderWidget::ScreenPixelFn fn;
    return fn;
}

// Reads one pixel from the screen; a null image tells the caller that there was no desktop or
// screen to read from.
QImage grabScreenPixel(const QPoint& at)
{
    QDesktopWidget* desktop = QApplication::desktop();
    if (!desktop)
        return QImage();
    // For an index outside the list, value() returns a null pointer, which the next test catches.
    QScreen* screen = QGuiApplication::screens().value(desktop->screenNumber());
    if (!screen)
        return QImage();
    return screen->grabWindow(desktop->winId(), at.x(), at.y(), 1, 1).toImage();
}

} // namespace

// Replaces the pixel source for all views at once. An empty function brings back the reading from
// the screen.
void QRenderWidget::SetScreenPixelFn(ScreenPixelFn fn)
{
    screenPixelFn() = std::move(fn);
}

QImage QRenderWidget::ScreenPixel(const QPoint& globalPos)
{
    const ScreenPixelFn& fn = screenPixelFn();
    return fn ? fn(globalPos) : grabScreenPixel(globalPos);
}

void QRenderWidget::OnPreviewWidgetMouseMove(QPoint qPoint)
{
    if (!m_pStatusBar)
        return;
    // Both start at -1 so that a point outside the image ends in the dashes, whether the preview
    // returns false or leaves a negative coordinate.
    int x = -1;
    int y = -1;
    if (m_pPreviewWidget && m_pPreviewWidget->GetPtLocateInRawVideo(qPoint, x, y) && x >= 0 && y >= 0) {
        m_pStatusBar->SetLocate(tr("Location: %1, %2").arg(x).arg(y));
        emit SigMousePos(QPoint(x, y));
    } else {
        m_pStatusBar->SetLocate(tr("Location: --, --"));
    }

    // The pixel is read from the screen, so whatever covers the image there
    // is what shows.
    const QImage pixel = ScreenPixel(QCursor::pos());
    // If nothing could be read, the bar keeps its last RGB and YUV values.
    if (pixel.isNull())
        return;
    const QRgb rgb = pixel.pixel(0, 0);
    const int r = qRed(rgb);
    const int g = qGreen(rgb);
    const int b = qBlue(rgb);
    m_pStatusBar->SetRGBInfo(r, g, b);
    int yy = 0;
    int u = 0;
    int v = 0;
    RgbToYuv(r, g, b, yy, u, v);
    m_pStatusBar->SetYUVInfo(yy, u, v);
}

// ---- language ----

void QRenderWidget::RefreshWidgetInfo()
{
    // Run again to rebuild the translated texts. The point (0, 0) is only a placeholder, so the
    // location refers to the preview's corner until the mouse next moves.
    OnPreviewWidgetMouseMove(QPoint(0, 0));
    OnTimerUpdateFrameInfo();
    const TaskRef task = findTask();
    // Only the dashes contain translated words. Once there are frames, the size is plain numbers
    // and can stay as it is.
    if (task.camera && !task.camera->IsHaveFrameData()) {
        const QString text = tr("Resolution: --");
        if (m_pStatusBar)
            m_pStatusBar->SetImageSize(text);
        Collect::updateCaptureInfo(m_lCameraID, Collect::COLUMN_RESOLUTION, text);
    }
}

void QRenderWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

// ---- navigator ----

void QRenderWidget::OnSubViewBtnPressed()
{
    if (!m_pStatusBar)
        return;
    // Without live display there is nothing to navigate; without a navigator
    // nothing to open: the button goes back either way.
    if (!m_bDisplay || !m_pSubPrevWidget) {
        m_pStatusBar->OnBtnSubViewWidget();
        return;
    }
    // The press itself came from the button, so the button is not told again here; OnCloseSubView
    // has to tell it, because there the closing comes from elsewhere.
    if (m_pSubPrevWidget->isVisible()) {
        m_pSubPrevWidget->hide();
        m_pSubPrevWidget->StopPreview();
        return;
    }
    // Forced because the navigator is still hidden, and an unforced call would leave it at its old
    // place.
    ChangeSubViewPos(true);
    m_pSubPrevWidget->show();
    m_pSubPrevWidget->raise();
    m_pSubPrevWidget->StartPreview(m_lCameraID);
}

void QRenderWidget::ChangeSubViewPos(bool force)
{
    if (!m_pSubPrevWidget || !m_pPreviewWidget || !m_pPreviewWidget->displayWidget())
        return;
    if (!force && !m_pSubPrevWidget->isVisible())
        return;
    // 11 pixels in from the preview's lower right corner, in the view.
    const QRect preview = m_pPreviewWidget->geometry();
    // QRect::right() is the last pixel inside, hence the + 1. A preview 800 wide starting at 0 has
    // right() 799, so a navigator 200 wide goes to x = 800 - 11 - 200 = 589.
    m_pSubPrevWidget->move(preview.right() + 1 - 11 - m_pSubPrevWidget->width(),
        preview.bottom() + 1 - 11 - m_pSubPrevWidget->height());
}

void QRenderWidget::OnCloseSubView()
{
    // Does nothing unless the navigator is open, so callers need not check first, and the button
    // is not switched when there was nothing to close.
    if (!m_pSubPrevWidget || !m_pSubPrevWidget->isVisible())
        return;
    m_pSubPrevWidget->hide();
    m_pSubPrevWidget->StopPreview();
    if (m_pStatusBar)
        m_pStatusBar->OnBtnSubViewWidget();
}

// ---- status-item chooser ----

void QRenderWidget::ChangeStatusSelectWidgetPosition()
{
    if (!m_pStatusBar || !m_pStatusItemSelect)
        return;
    const QPoint corner = m_pStatusBar->GetStatusSelectWidgetPosition();
    // The chooser stands above the bar: for a corner at (100, 700) and a height of 300 it goes to
    // (110, 389), its lower edge 11 pixels above the corner.
    m_pStatusItemSelect->move(corner.x() + 10, corner.y() - 11 - m_pStatusItemSelect->height());
}

void QRenderWidget::OnItemSelectBtnPressed()
{
    if (!m_pStatusItemSelect)
        return;
    // A second press closes the chooser; otherwise it is placed first and then popped up.
    if (m_pStatusItemSelect->isVisible()) {
        m_pStatusItemSelect->hide();
        return;
    }
    ChangeStatusSelectWidgetPosition();
    m_pStatusItemSelect->cPopup();
}

// ---- embedded information ----

QStringList QRenderWidget::EmbeddedInfoTexts(const _EMBEDDED_IMAGE_INFO_& info, long mask, bool chunk)
{
    // Bits of the columns 1 to 9 in the frame-information and chunk masks.
    static const long kFrameBits[9] = { 0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100 };
    // The chunk mask has its own layout, with columns 5 and 9 far above the others. The same mask
    // 0x2 therefore means column 1 here and column 2 in the frame layout, so the chunk argument
    // must match the mask's source.
    static const long kChunkBits[9] = { 0x2, 0x4, 0x8, 0x10, 0x100000, 0x20, 0x40, 0x80, 0x200000 };
    const long* bits = chunk ? kChunkBits : kFrameBits;
    // Columns count from 1 and the bit table from 0.
    auto valid = [&](int column) { return (mask & bits[column - 1]) != 0; };
    const QString dash = QStringLiteral("--");

    QStringList texts;
    texts << (valid(1) ? QStringLiteral("%1:%2:%3")
                             .arg(info.nTimeStamp[0])
                             .arg(info.nTimeStamp[1])
                             .arg(info.nTimeStamp[2])
                       : QStringLiteral("--:--:--"));
    texts << (valid(2) ? fixed6(double(info.fGain)) : dash);
    // Validity is judged on the product: if it is negative, dashes appear even though the mask bit
    // is set.
    texts << (valid(3) ? fixed6(double(info.fExposure) * double(info.fExposureFactor)) : dash);
    texts << (valid(4) ? QString::number(info.nBrightness) : dash);
    texts << (valid(5) ? QStringLiteral("%1,%2,%3").arg(info.nRed).arg(info.nGreen).arg(info.nBlue)
                       : QStringLiteral("--,--,--"));
    texts << (valid(6) ? QString::number(info.nFrameCounter) : dash);
    texts << (valid(7) ? QString::number(info.nExtTriggerCount) : dash);
    // Read as signed, a value with its top bit set counts as unknown. One unknown side turns both
    // input and output into dashes.
    const bool linesKnown = int32_t(info.nLineInput) >= 0 && int32_t(info.nLineOutput) >= 0;
    if (valid(8) && linesKnown)
        texts << (chunk ? QStringLiteral("I:%1 O: %2") : QStringLiteral("I:%1 O:%2"))
                     .arg(lineBits(info.nLineInput), lineBits(info.nLineOutput));
    else
        texts << QStringLiteral("I:-- O:--");
    if (valid(9))
        texts << QStringLiteral("X:%1 Y:%2 W:%3 H:%4")
                     .arg(info.nRoiOffsetX)
                     .arg(info.nRoiOffsetY)
                     .arg(info.nRoiWidth)
                     .arg(info.nRoiHeight);
    else
        texts << (chunk ? QStringLiteral("X:-- Y:-- W:-- H:--") : QStringLiteral("X:-- Y:--  W:-- H:--"));
    // The list always holds nine texts, dashes included, because the callers find the column by
    // the position in the list.
    return texts;
}

void QRenderWidget::UpdateEmbeddedImageInfo(const _EMBEDDED_IMAGE_INFO_& info, long mask)
{
    const QStringList texts = EmbeddedInfoTexts(info, mask, false);
    // Text 0 goes to column 1 and text 8 to column 9, so the order of the list must match the
    // numbering of the columns.
    for (int column = 1; column <= texts.size(); ++column)
        Embedded::updateEmbeddedInfo(m_lCameraID, Embedded::COLUMN(column), texts.at(column - 1));
}

void QRenderWidget::UpdateChunkDatamageInfo(const _EMBEDDED_IMAGE_INFO_& info, long mask)
{
    const QStringList texts = EmbeddedInfoTexts(info, mask, true);
    for (int column = 1; column <= texts.size(); ++column)
        Embedded::updateEmbeddedInfo(m_lCameraID, Embedded::COLUMN(column), texts.at(column - 1));
}

void QRenderWidget::OnTimerUpdateEmbeddedInfo()
{
    const TaskRef task = findTask();
    if (!task.basic)
        return;
    // The name needs only the basic task, so it is written before the camera task is tested.
    Embedded::updateEmbeddedInfo(m_lCameraID, Embedded::COLUMN_CAMERA, task.basic->_GetCameraName());
    if (!task.camera)
        return;
    // Starts empty, so if the camera fills in nothing, the columns show dashes and no leftover
    // values.
    long mask = 0;
    _EMBEDDED_IMAGE_INFO_ info {};
    task.camera->GetEmbeddedImageInfo(mask, info);
    // The camera's chunk setting decides which bit layout is used to read the mask.
    if (task.camera->IsEnableChunk())
        UpdateChunkDatamageInfo(info, mask);
    else
        UpdateEmbeddedImageInfo(info, mask);
}
