/*
 * Shows one of three panes, an image view, a profile plot or a label that the 3D renderer draws
 * into, and routes calls to the one SetDisplayType chose. LoadCameraImage copies a frame in,
 * RenderImage converts the newest one in a loop on the render thread, and the result goes to the
 * GUI thread by signal or straight to the point cloud manager. m_mutexFrame guards the frame copy
 * and m_mutexData the converter, while m_bResultInFlight holds the loop back until the GUI has
 * taken a result. The mouse handlers move or resize the drag target by a corner handle.
 */
#include "RenderWidget.h"

#include "CustomPlotCanvas.h"
#include "CustomScaleDraw.h"
#include "DataProcess.h"
#include "DisplayImageWithPosWidget.h"
#include "DisplayProfileWidget.h"
#include "DrawImageShapeModel.h"
#include "DrawZoomShapeWidget.h"
#include "LumoRenderThread.h"
#include "PointCloudRenderManager.h"
#include "ShowDrawCursorLabel.h"

#include <basekit/VeskRaceCheck.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QThread>

#include <chrono>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include <qwt_scale_widget.h>

namespace {

// Longest single sleep in RenderSleep, and so about how late a pause notices that rendering was
// stopped.
constexpr int kPollMs = 10;
// Added to the normal pause at the end of a pass: 100 + 10 ms keep profiles to about nine a
// second.
constexpr int kProfilePauseMs = 100;
constexpr int kConvertSlack = 1024;
// Used for the label's size and for the triangle that ConstructTriangle builds, so the grab area
// matches the drawn handle.
constexpr int kHandle = ShowDrawCursorLabel::kSize;

// Both types share the label and the renderer. They part in SetPointCloudData, where the EX type
// appends a line instead of replacing the cloud.
bool isPointCloudType(int type)
{
    return type == RENDER_DISPLAY_POINT_CLOUD || type == RENDER_DISPLAY_POINT_CLOUD_EX;
}

// One colour scheme for SetProfileStyle. The grid's alpha stands apart because the colour strings
// carry none, and labelSheet applies to the widget whose object name is DisplayPos.
struct ProfileStyle {
    const char* background;
    const char* tick;
    const char* tickLabel;
    const char* grid;
    double gridAlpha;
    const char* zeroLine;
    const char* point;
    const char* labelSheet;
};

// Three-component colours are written rgb(): Qt's style sheets drop an
// rgba() without its alpha, and the label would lose its border and text
// colour.
const ProfileStyle kDarkStyle { "#272829", "#121212", "#BEBEBE", "#0F0F0F", 0.6, "#0F0F0F", "#0BC537",
    "#DisplayPos{border:1px solid rgb(213,213,213);font-size:14px;font-family: Microsoft YaHei;color: "
    "rgb(255,255,255);background-color:transparent;}" };
const ProfileStyle kLightStyle { "#E2E2E2", "#919191", "#808080", "#979797", 0.4, "#979797", "#0BC537",
    "#DisplayPos{border:1px solid rgb(145,145,145);font-size:12px;font-family: Microsoft YaHei;color: "
    "rgb(128,128,128);background-color:transparent;}" };

} // namespace

RenderWidget::RenderWidget(QWidget* parent)
    : QWidget(parent)
    , m_pParentWidget(parent)
{
    // C++ runs no destructor for an object whose constructor throws, so whatever Init() created
    // must be released here. A failed signal connection ends in the same exception as a failed
    // allocation.
    if (!Init()) {
        Release();
        throw std::bad_alloc();
    }
    m_frameInfo = _RENDER_FRAME_INFO_();
    // An application attribute: it applies to the whole process, not just to this widget.
    QApplication::setAttribute(Qt::AA_NativeWindows, false);
    setAttribute(Qt::WA_MouseTracking);
}

RenderWidget::~RenderWidget()
{
    Release();
}

// Creates the panes, converter, thread and shape model, then wires them up. Allocation runs in
// chains where a link is tried only if the one before succeeded, so testing the last pointer
// covers the chain.
bool RenderWidget::Init()
{
    m_pImageContainer = new (std::nothrow) QWidget(this);
    if (!m_pImageContainer)
        return false;
    m_pImageView = new (std::nothrow) DisplayImageWithPosWidget(m_pImageContainer);
    m_pProfileWidget = m_pImageView ? new (std::nothrow) DisplayProfileWidget(this) : nullptr;
    m_p3DLabel = m_pProfileWidget ? new (std::nothrow) QLabel(this) : nullptr;
    m_pLayout = m_p3DLabel ? new (std::nothrow) QHBoxLayout() : nullptr;
    m_pDragCursorLabel = m_pLayout ? new (std::nothrow) ShowDrawCursorLabel(this) : nullptr;
    if (!m_pDragCursorLabel)
        return false;
    m_pDataProcess.reset(new (std::nothrow) DataProcess());
    m_pRenderThread = m_pDataProcess ? new (std::nothrow) LumoRenderThread(this) : nullptr;
    m_pProfileShapeModel = m_pRenderThread ? new (std::nothrow) DrawImageShapeModel() : nullptr;
    if (!m_pProfileShapeModel)
        return false;

    // The profile widget and its shape model refer to each other, and the model draws on the
    // widget's canvas, so both must exist by now.
    m_pProfileWidget->SetDisplayShapeModel(m_pProfileShapeModel);
    m_pProfileShapeModel->SetDrawObject(m_pProfileWidget->Canvas());

    // The renderer draws into the label's own X window; Qt must neither
    // clear it nor flush its backing store over the drawing.
    m_p3DLabel->setAttribute(Qt::WA_NativeWindow);
    m_p3DLabel->setAttribute(Qt::WA_NoSystemBackground);
    m_p3DLabel->setAttribute(Qt::WA_OpaquePaintEvent);
    m_p3DLabel->setAttribute(Qt::WA_PaintOnScreen);
    m_p3DLabel->setUpdatesEnabled(false);

    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addWidget(m_pImageContainer);
    m_pLayout->addWidget(m_pProfileWidget);
    m_pLayout->addWidget(m_p3DLabel);
    setLayout(m_pLayout);

    // Routed by the display type the object starts with, since SetDisplayType runs only at the end
    // of Init().
    SetMouseDrawShape(DRAW_NONE);
    SetProfileStyle(PROFILE_STYLE_DARK);
    m_pImageView->SetAdjustRectEnable(true);

    // The && chain stops at the first connection that fails. SigImageUpdate and SigProfileUpdate
    // connect the widget to itself on purpose: with Qt's automatic connection type, an emit from
    // the render thread is queued and the slot runs in the GUI thread, where widgets may be
    // touched. Most of the others pass a child's signal on to the user of this widget.
    const bool connected
        = connect(m_pImageView, &DrawZoomShapeWidget::SigDrawROIDone, this, &RenderWidget::OnDrawROIDone)
        && connect(
            m_pImageView, &DrawZoomShapeWidget::SigRectPosChanged, this, &RenderWidget::OnRectPosChanged)
        && connect(this, &RenderWidget::SigImageUpdate, this, &RenderWidget::OnImageUpdate)
        && connect(this, &RenderWidget::SigProfileUpdate, this, &RenderWidget::OnProfileUpdate)
        && connect(
            m_pProfileWidget, &DisplayProfileWidget::SigDrawROIDone, this, &RenderWidget::SigDrawROIDone)
        && connect(m_pProfileWidget, &DisplayProfileWidget::SigMousePress, this,
            &RenderWidget::SigProfileMousePressEvent)
        && connect(m_pImageView, &DrawZoomShapeWidget::SigShapeChanged, this, &RenderWidget::SigShapeChanged)
        && connect(m_pImageView, &DrawZoomShapeWidget::SigMouseInImagePosChanged, this,
            &RenderWidget::SigMouseInImagePosChanged)
        && connect(m_pImageView, &DrawZoomShapeWidget::SigTimerUpdateMouseInImagePos, this,
            &RenderWidget::SigTimerUpdateMouseInImagePos)
        && connect(
            m_pProfileShapeModel, &DrawImageShapeModel::SigShapeChanged, this, &RenderWidget::SigShapeChanged)
        && connect(m_pProfileShapeModel, &DrawImageShapeModel::SigDrawDeleteROIDone, this,
            &RenderWidget::SigDrawDeleteROIDone)
        && connect(m_pImageView, &DrawZoomShapeWidget::SigMousePressInDetailPos, this,
            &RenderWidget::SigMousePressInDetailPos)
        && connect(m_pImageView, &DrawZoomShapeWidget::SigDrawDeleteROIDone, this,
            &RenderWidget::SigDrawDeleteROIDone)
        && connect(
            m_pImageView, &DisplayQImage::SigZoomRatioChanged, this, &RenderWidget::SigZoomRatioChanged)
        && connect(m_pImageView, &DisplayQImage::SigPositionChanged, this, &RenderWidget::SigPositionChanged);
    if (!connected)
        return false;

    // The size must be set before UpdateDragCursorPos(), which places the label by its own width
    // and height.
    m_pDragCursorLabel->setFixedSize(kHandle, kHandle);
    m_pDragCursorLabel->hide();
    UpdateDragCursorPos();
    // Comes last because it hides all panes and then shows one, so the three must be complete.
    SetDisplayType(RENDER_DISPLAY_IMAGE);
    return true;
}

// Used by the destructor and by a constructor that fails. The thread goes first, since its loop
// uses the panes, the converter and both buffers. Pointers are nulled on the way, so parts that
// were not created or are already gone are skipped.
void RenderWidget::Release()
{
    if (m_pRenderThread) {
        if (m_pRenderThread->isRunning())
            StopRender();
        // For a thread that is not running both calls return at once.
        m_pRenderThread->quit();
        m_pRenderThread->wait();
        delete m_pRenderThread;
        m_pRenderThread = nullptr;
    }
    // The view is a child of the container, and Qt deletes children with their parent. Deleting
    // the container first would leave m_pImageView pointing at a destroyed object.
    delete m_pImageView;
    m_pImageView = nullptr;
    delete m_pImageContainer;
    m_pImageContainer = nullptr;
    delete m_pProfileWidget;
    m_pProfileWidget = nullptr;
    delete m_p3DLabel;
    m_p3DLabel = nullptr;
    delete m_pLayout;
    m_pLayout = nullptr;
    m_pDataProcess.reset();
    m_pConvertBuffer.reset();
    m_nConvertBufferSize = 0;
    {
        // The lock LoadCameraImage takes, so the buffer is not freed in the middle of a copy.
        std::lock_guard<std::mutex> lock(m_mutexFrame);
        m_pFrameBuffer.reset();
        m_frameInfo = _RENDER_FRAME_INFO_();
        m_nFrameBufferSize = 0;
    }
    delete m_pProfileShapeModel;
    m_pProfileShapeModel = nullptr;
}

void RenderWidget::StartRender()
{
    if (!m_pRenderThread || m_pRenderThread->isRunning())
        return;
    // Set before the start: otherwise the loop in RenderImage() could find it false and leave at
    // once.
    m_bRendering = true;
    m_pRenderThread->start(QThread::InheritPriority);
}

// Clears the flag that the loop and RenderSleep() test, then blocks until the thread has ended. A
// pause ends after its current slice, but a conversion under way is completed first. The loop only
// polls for the GUI's answer and does not block on it, so waiting here in the GUI thread does not
// hold it up.
void RenderWidget::StopRender()
{
    if (!m_pRenderThread)
        return;
    m_bRendering = false;
    m_pRenderThread->quit();
    m_pRenderThread->wait();
    VeskRaceCheck::joined(m_pRenderThread);
}

bool RenderWidget::IsRendering() const
{
    return m_pRenderThread && m_pRenderThread->isRunning();
}

// Copies the frame, so the caller may reuse its data after the return. A later frame overwrites
// the copy whether or not the earlier one was drawn: the newest wins and nothing is queued.
int RenderWidget::LoadCameraImage(const _RENDER_FRAME_INFO_& info)
{
    // Every conversion reads width x height x the format's bytes per pixel:
    // a record that claims less, or no data at all, is refused before a
    // byte of it is read.
    const int64_t need = DataProcess::GetPixelFormatNeedSize(info.nPixelType, info.nWidth, info.nHeight);
    if (!info.pData || need <= 0 || int64_t(info.nDataLen) < need)
        return VIEWPANE_E_NO_TARGET;

    std::lock_guard<std::mutex> lock(m_mutexFrame);
    // The buffer grows and is then reused for smaller frames. The old block is freed before the
    // new one is requested, which keeps the peak low but loses the old frame if the allocation
    // fails; the record is then reset so that RenderImage() finds no data instead of a dangling
    // pointer.
    if (m_nFrameBufferSize < info.nDataLen) {
        m_pFrameBuffer.reset();
        m_nFrameBufferSize = 0;
        m_pFrameBuffer.reset(new (std::nothrow) unsigned char[info.nDataLen]);
        if (!m_pFrameBuffer) {
            m_frameInfo = _RENDER_FRAME_INFO_();
            return VIEWPANE_E_NO_MEMORY;
        }
        m_nFrameBufferSize = info.nDataLen;
    }
    m_frameInfo = info;
    // The copied record still holds the caller's pointer, so it is redirected to the private
    // buffer before the bytes are copied.
    m_frameInfo.pData = m_pFrameBuffer.get();
    std::memcpy(m_frameInfo.pData, info.pData, info.nDataLen);
    return VIEWPANE_OK;
}

// Sleeps in slices of at most kPollMs, so a 100 ms pause still reacts quickly to StopRender(). The
// steady clock keeps changes of the system time out of it; zero returns at once.
void RenderWidget::RenderSleep(int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (m_bRendering && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, kPollMs)));
}

// One pass takes the newest frame, converts it for the current display type and hands it over.
// Passes without a new frame, or whose conversion fails, pause and try again. The loop ends on
// StopRender(), on a frame too large for an int length, when memory runs out or when there is no
// point cloud manager.
void RenderWidget::RenderImage()
{
    if (!m_pImageView || !m_pProfileWidget || !m_p3DLabel || !m_pDataProcess)
        return;
    while (m_bRendering) {
        // The GUI thread has not taken the last result yet: converting now
        // would only queue more behind it. The newest frame waits instead.
        if (!m_bShown || m_bResultInFlight) {
            RenderSleep(kPollMs);
            continue;
        }
        _RENDER_FRAME_INFO_ frame;
        // Taken before m_mutexFrame, and this is the one place that holds both; code that needs
        // both must keep the order. It stays locked from SetData() until the result is built, so
        // that a range change or a profile read cannot come in between.
        std::unique_lock<std::mutex> data(m_mutexData);
        {
            // The whole record under one lock: a frame loaded since the
            // look above may have moved the copy or dropped it.
            std::lock_guard<std::mutex> lock(m_mutexFrame);
            frame = m_frameInfo;
            // A frame whose number equals the last one done is not new. SetRangeImageRange stores
            // -1 to have the current frame converted once more.
            if (!frame.pData || qint64(frame.nFrameNum) == m_nLastFrameNum) {
                // Only the local copy is cleared: a null pData tells the code below that there is
                // nothing to do, while the stored frame stays.
                frame.pData = nullptr;
            } else if (!m_pDataProcess->SetData(reinterpret_cast<const char*>(frame.pData),
                           int(frame.nDataLen), int(frame.nPixelType), frame.nWidth, frame.nHeight)) {
                // The converter cannot take it (sizes past its limits):
                // never retried, it counts as done.
                m_nLastFrameNum = frame.nFrameNum;
                frame.pData = nullptr;
            } else if (DisplayType() == RENDER_DISPLAY_IMAGE) {
                // The raw frame, depth values and all, for the value tip:
                // only its buffer is touched here, under the view's lock.
                m_pImageView->UpdateData(reinterpret_cast<const char*>(frame.pData),
                    frame.nDataLen > unsigned(INT32_MAX) ? 0 : int(frame.nDataLen), frame.nPixelType);
            }
        }
        if (!frame.pData) {
            // Unlocked before the pause, or GUI calls that need the converter would wait for the
            // sleep to end.
            data.unlock();
            RenderSleep(kPollMs);
            continue;
        }

        // Three bytes a pixel plus slack, in 64 bits so that large sizes cannot overflow: 1920 x
        // 1080 needs 6,220,800 + 1024 = 6,221,824 bytes. The check against INT32_MAX makes the
        // later cast to int exact.
        const int64_t needed = int64_t(frame.nWidth) * frame.nHeight * 3 + kConvertSlack;
        if (needed > INT32_MAX)
            break;
        if (m_nConvertBufferSize < needed) {
            m_pConvertBuffer.reset();
            m_nConvertBufferSize = 0;
            m_pConvertBuffer.reset(new (std::nothrow) char[size_t(needed)]);
            if (!m_pConvertBuffer)
                break;
            m_nConvertBufferSize = int(needed);
        }

        // Read once for the branches below, so this frame goes down one path even if the GUI
        // switches the pane meanwhile.
        const int type = DisplayType();
        if (type == RENDER_DISPLAY_IMAGE) {
            int length = 0;
            const bool built
                = m_pDataProcess->ConstructImage(m_pConvertBuffer.get(), m_nConvertBufferSize, &length);
            // The converter is free from here. Decoding reads m_pConvertBuffer, which only this
            // loop fills, and loadFromData() puts the pixels into the QImage's own memory, so the
            // buffer can be reused while the image waits in the event queue.
            data.unlock();
            QImage image;
            if (!built
                || !image.loadFromData(reinterpret_cast<const uchar*>(m_pConvertBuffer.get()), length)) {
                // The frame is not marked as done, so the next pass tries it again.
                RenderSleep(kPollMs);
                continue;
            }
            // Must be set before the emit. The slot may run in the GUI thread before emit returns,
            // and setting the flag afterwards would undo its reset and leave the loop waiting for
            // good.
            m_bResultInFlight = true;
            ++m_nHandedOver;
            m_nHandedOverFrameNum = frame.nFrameNum;
            VeskRaceCheck::handOver(&m_bResultInFlight);
            emit SigImageUpdate(image);
        } else if (type == RENDER_DISPLAY_PROFILE) {
            // This signal carries no data: OnProfileUpdate reads the curve from the converter
            // under the same lock. The flag keeps the loop from loading another frame before that
            // has happened.
            data.unlock();
            m_bResultInFlight = true;
            ++m_nHandedOver;
            m_nHandedOverFrameNum = frame.nFrameNum;
            emit SigProfileUpdate();
            RenderSleep(kProfilePauseMs);
        } else if (isPointCloudType(type)) {
            PointCloudRenderManager* manager = PointCloudRenderManager::Instance();
            if (!manager)
                break;
            int count = 0;
            char* cloud = m_pDataProcess->GetPointCloud(&count, true);
            if (!cloud) {
                data.unlock();
                RenderSleep(kPollMs);
                continue;
            }
            // The cloud lives in the converter's buffer: the renderer takes
            // it before the lock lets the next frame in.
            manager->UpdatePointCloudData(cloud, count, frame.nWidth, false);
            data.unlock();
            // Uses the size stored by resizeEvent and showEvent, because width() and height()
            // belong to the GUI thread.
            manager->ResizeWindow(m_nWidth, m_nHeight);
        } else {
            data.unlock();
        }
        // Reached only when the frame got through its branch; from now on the same number is
        // skipped.
        m_nLastFrameNum = frame.nFrameNum;
        ++m_nRenderedFrames;
        RenderSleep(kPollMs);
    }
}

// GUI end of the image hand-over.
void RenderWidget::OnImageUpdate(const QImage& img)
{
    VeskRaceCheck::takeOver(&m_bResultInFlight);
    if (m_pImageView)
        m_pImageView->SetImage(img);
    // Cleared last and even without a view, since the loop converts nothing while it is set.
    m_bResultInFlight = false;
}

void RenderWidget::OnProfileUpdate()
{
    if (m_pProfileWidget && m_pDataProcess) {
        std::vector<double> x, z;
        bool ok = false;
        {
            // The lock covers just the copy into local vectors. Converting and plotting happen
            // outside it, so a slow repaint does not hold up the converter.
            std::lock_guard<std::mutex> lock(m_mutexData);
            ok = m_pDataProcess->GetProfileData(x, z);
        }
        if (ok) {
            QVector<double> qx(int(x.size())), qz(int(z.size()));
            std::copy(x.begin(), x.end(), qx.begin());
            std::copy(z.begin(), z.end(), qz.begin());
            m_pProfileWidget->UpdateData(qx, qz);
        }
    }
    // Also reset when no profile could be read; the old curve then stays and the loop goes on.
    m_bResultInFlight = false;
}

void RenderWidget::OnDrawROIDone(const QRectF& rect, float fAngle)
{
    emit SigDrawROIDone(rect, fAngle);
}

void RenderWidget::OnRectPosChanged()
{
    emit SigRectPosChanged();
}

// Shows an image directly, past the frame copy and the converter. If rendering is active, the next
// converted frame replaces it. Switches to the image pane first when another is shown.
int RenderWidget::SetQImage(const QImage& image)
{
    if (!m_pImageView)
        return VIEWPANE_E_NO_TARGET;
    if (DisplayType() != RENDER_DISPLAY_IMAGE)
        SetDisplayType(RENDER_DISPLAY_IMAGE);
    m_pImageView->SetImage(image);
    return VIEWPANE_OK;
}

QImage RenderWidget::GetImage()
{
    return m_pImageView ? m_pImageView->GetImage() : QImage();
}

// In another display type the outputs are left untouched, so the caller should set them
// beforehand.
void RenderWidget::GetImageSize(int* width, int* height)
{
    if (DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView && width && height)
        m_pImageView->GetImageSize(width, height);
}

int RenderWidget::SetProfileData(const QVector<double>& x, QVector<double>& z)
{
    if (!m_pProfileWidget)
        return VIEWPANE_E_NO_TARGET;
    // Switching first makes the new curve visible at once; frames from the render thread can later
    // replace it.
    if (DisplayType() != RENDER_DISPLAY_PROFILE)
        SetDisplayType(RENDER_DISPLAY_PROFILE);
    m_pProfileWidget->UpdateData(x, z);
    return VIEWPANE_OK;
}

// Sends points to the renderer in the calling thread. 100 points are 1200 bytes; 1201 bytes are
// refused, while a count of 0 passes even with null data. The display type is not switched here,
// it only decides between replacing the cloud and appending a line. The result is that of the
// update; the resize after it is not reported.
int RenderWidget::SetPointCloudData(unsigned char* data, int count, int width, int height)
{
    static_cast<void>(height);
    // count is bytes of whole x, y, z float triplets; anything else would
    // have the renderer read past the caller's data or cut a point.
    if (count < 0 || count % 12 != 0 || (count > 0 && !data))
        return VIEWPANE_E_NO_TARGET;
    PointCloudRenderManager* manager = m_p3DLabel ? PointCloudRenderManager::Instance() : nullptr;
    if (!manager)
        return VIEWPANE_E_NO_TARGET;
    const int status
        = manager->UpdatePointCloudData(data, count, width, DisplayType() == RENDER_DISPLAY_POINT_CLOUD_EX);
    manager->ResizeWindow(this->width(), this->height());
    return status;
}

int RenderWidget::SetUserParam(const char* key, const char* value)
{
    PointCloudRenderManager* manager
        = m_p3DLabel && key && value ? PointCloudRenderManager::Instance() : nullptr;
    if (!manager)
        return VIEWPANE_E_NO_TARGET;
    // Starts as a failure code, so the variable has a defined value before the manager writes the
    // result.
    int status = VIEWPANE_E_NO_TARGET;
    manager->SetParam(PointCloudRenderManager::TextParam, key, value, &status);
    return status;
}

// `value` is an output buffer and must hold the 64 bytes that the two-argument GetParam requires,
// because no size can be passed.
int RenderWidget::GetUserParam(const char* key, char* value)
{
    PointCloudRenderManager* manager
        = m_p3DLabel && key && value ? PointCloudRenderManager::Instance() : nullptr;
    if (!manager)
        return VIEWPANE_E_NO_TARGET;
    return manager->GetParam(key, value);
}

// Hides the three panes and shows the one for `type`; an unknown type leaves all of them hidden.
// The type is stored atomically because the render thread reads it to choose its conversion.
void RenderWidget::SetDisplayType(_RENDER_WIDGET_DISPLAY_TYPE_ type)
{
    if (!m_pImageContainer || !m_pProfileWidget || !m_p3DLabel)
        return;
    m_pImageContainer->hide();
    m_pProfileWidget->hide();
    m_p3DLabel->hide();
    m_nDisplayType = int(type);
    if (type == RENDER_DISPLAY_IMAGE) {
        m_pImageContainer->show();
    } else if (type == RENDER_DISPLAY_PROFILE) {
        m_pProfileWidget->show();
    } else if (isPointCloudType(type)) {
        m_p3DLabel->show();
        // Sized by hand before the handle is created, so that the native window and the size given
        // to the renderer agree without waiting for the layout. If this window is already bound,
        // the manager returns without a new call to the renderer.
        m_p3DLabel->resize(size());
        if (PointCloudRenderManager* manager = PointCloudRenderManager::Instance())
            manager->CreateRenderHandle(reinterpret_cast<void*>(m_p3DLabel->winId()), width(), height());
    }
    // The handle overlaps the pane and has to be on top to stay visible.
    if (m_pDragCursorLabel && m_pDragCursorLabel->isVisible())
        m_pDragCursorLabel->raise();
}

_RENDER_WIDGET_DISPLAY_TYPE_ RenderWidget::GetDisplayType() const
{
    return _RENDER_WIDGET_DISPLAY_TYPE_(m_nDisplayType.load());
}

// The manager is shared by the whole process, so this ends the binding whichever widget made it.
// The display type stays as it was; setting a point cloud type again shows the label and binds it
// anew.
void RenderWidget::DestroyRenderHandle()
{
    if (m_p3DLabel)
        m_p3DLabel->hide();
    if (PointCloudRenderManager* manager = PointCloudRenderManager::Instance())
        manager->DestroyRenderHandle();
}

// Automatic mode passes zeros for the range. The absolute and percent modes use the limits last
// given to SetRangeImageRange, and their values are cast straight to the converter's enum, so the
// two enums must agree there. Other modes change nothing. The last frame number is not reset, so
// the mode shows with the next new frame.
void RenderWidget::SetRangeImageMode(_RENDER_RANGE_IMAGE_MODE_ mode)
{
    if (!m_pDataProcess)
        return;
    std::lock_guard<std::mutex> lock(m_mutexData);
    if (mode == RANGE_IMAGE_AUTO)
        m_pDataProcess->SetDepthImageRange(0, 0, DataProcess::RangeAuto);
    else if (mode == RANGE_IMAGE_ABSOLUTE || mode == RANGE_IMAGE_PERCENT)
        m_pDataProcess->SetDepthImageRange(
            m_nRangeMin, m_nRangeMax, DataProcess::ENUM_DEPTH_RANGE_MODE(mode));
}

void RenderWidget::SetRangeImageRange(int min, int max)
{
    m_nRangeMin = min;
    m_nRangeMax = max;
    if (m_pDataProcess) {
        std::lock_guard<std::mutex> lock(m_mutexData);
        m_pDataProcess->SetDepthImageRange(min, max);
    }
    // Makes the loop treat the current frame as new. It follows the range change, so that a pass
    // set off by it already works with the new limits.
    m_nLastFrameNum = -1;
}

// The engine cannot be chosen: whatever the type, nothing changes and the same code is returned.
int RenderWidget::SetRenderEngine(_LUMO_RENDER_ENGINE_TYPE_ type)
{
    static_cast<void>(type);
    return VIEWPANE_E_NOT_AVAILABLE;
}

// An unknown style leaves the widget as it is. The variant without ticks uses the dark colours and
// then switches parts of the axes off.
void RenderWidget::SetProfileStyle(_PROFILE_WIDGET_STYLE_ style)
{
    if (!m_pProfileWidget)
        return;
    const ProfileStyle* s = nullptr;
    if (style == PROFILE_STYLE_DARK || style == PROFILE_STYLE_DARK_NO_TICKS)
        s = &kDarkStyle;
    else if (style == PROFILE_STYLE_LIGHT)
        s = &kLightStyle;
    if (!s)
        return;
    QColor grid(s->grid);
    grid.setAlphaF(s->gridAlpha);
    m_pProfileWidget->SetWidgetColor(QColor(s->background), DisplayProfileWidget::COLOR_BACKGROUND);
    m_pProfileWidget->SetWidgetColor(QColor(s->tick), DisplayProfileWidget::COLOR_TICK);
    m_pProfileWidget->SetWidgetColor(QColor(s->tickLabel), DisplayProfileWidget::COLOR_TICK_LABEL);
    m_pProfileWidget->SetWidgetColor(QColor(s->point), DisplayProfileWidget::COLOR_PROFILE_POINT);
    m_pProfileWidget->SetWidgetColor(grid, DisplayProfileWidget::COLOR_GRID);
    m_pProfileWidget->SetWidgetColor(QColor(s->zeroLine), DisplayProfileWidget::COLOR_ZERO_LINE);
    m_pProfileWidget->SetPosLabelStyle(QString::fromLatin1(s->labelSheet));
    if (style == PROFILE_STYLE_DARK_NO_TICKS) {
        for (int axis : { int(QwtPlot::xBottom), int(QwtPlot::yLeft) }) {
            // An axis with another kind of scale draw is skipped. Only tick marks and numbers are
            // switched off; the axis line is left alone.
            if (auto* draw = dynamic_cast<CustomScaleDraw*>(m_pProfileWidget->axisScaleDraw(axis))) {
                draw->enableComponent(QwtAbstractScaleDraw::Ticks, false);
                draw->enableComponent(QwtAbstractScaleDraw::Labels, false);
            }
        }
    }
}

// Reaches just the pane shown now. The other one keeps its setting, so call this again after a
// switch if both should match.
void RenderWidget::SetTipLabelVisible(bool visible)
{
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->SetShowPosLabelSign(visible);
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileWidget)
        m_pProfileWidget->SetShowPosLabel(visible);
}

void RenderWidget::SetDepthTipLabelUnit(_DEPTH_UNIT_TIP_ unit)
{
    if (m_pImageView)
        m_pImageView->SetDepthTipLabelUnit(unit);
}

void RenderWidget::UpdateRender()
{
    // After ShapesRouted() the view is used without a null test of its own, here and in the shape
    // calls below.
    if (ShapesRouted() && DisplayType() == RENDER_DISPLAY_IMAGE)
        m_pImageView->update();
}

// Zoom and pan.

void RenderWidget::SetImageZoomRange(float min, float max)
{
    if (m_pImageView)
        m_pImageView->SetZoomRange(min, max);
}

void RenderWidget::SetZoomable(bool zoomable)
{
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE && m_pImageView) {
        m_pImageView->SetZoomable(zoomable);
    } else if (type == RENDER_DISPLAY_PROFILE && m_pProfileWidget) {
        // The edit type is a set of bits, so it is read, changed in one bit and written back.
        // Clearing zoom this way leaves panning as it was.
        int edit = int(m_pProfileWidget->GetImageEditType());
        edit = zoomable ? (edit | DisplayProfileWidget::PROFILE_EDIT_ZOOM)
                        : (edit & ~DisplayProfileWidget::PROFILE_EDIT_ZOOM);
        m_pProfileWidget->SetImageEditType(DisplayProfileWidget::ProfileEditType(edit));
    }
}

void RenderWidget::ZoomIn()
{
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->ZoomIn();
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileWidget)
        m_pProfileWidget->ZoomIn();
}

void RenderWidget::ZoomOut()
{
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->ZoomOut();
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileWidget)
        m_pProfileWidget->ZoomOut();
}

// False can also mean that no image is displayed, not just that more zoom is possible.
bool RenderWidget::IsZoomInToMax()
{
    return DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView && m_pImageView->IsZoomInMax();
}

bool RenderWidget::IsZoomOutToMin()
{
    return DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView && m_pImageView->IsZoomOutMin();
}

// Raw size applies to images alone; the profile and the point cloud are fitted to the pane
// instead.
void RenderWidget::ZoomRawSize()
{
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE) {
        if (m_pImageView)
            m_pImageView->ZoomRawSize();
        return;
    }
    ZoomFitSize();
}

// Also called on every resize, so a zoom the user chose does not survive a change of size. For
// point clouds it resets the view of the shared renderer.
void RenderWidget::ZoomFitSize()
{
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE && m_pImageView) {
        m_pImageView->ZoomFit();
    } else if (type == RENDER_DISPLAY_PROFILE && m_pProfileWidget) {
        m_pProfileWidget->ZoomFitSize();
    } else if (isPointCloudType(type)) {
        if (PointCloudRenderManager* manager = PointCloudRenderManager::Instance())
            manager->ZoomFitSize();
    }
}

void RenderWidget::SetZoomAloneRatioLst(QList<float>* list)
{
    if (DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->SetZoomAloneRatioLst(list);
}

// Returns 1.0 when no image is displayed, which a caller cannot tell from a real ratio of 1.
float RenderWidget::GetCurrentZoomRatio()
{
    return DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView ? m_pImageView->GetCurrentZoomRatio() : 1.0f;
}

void RenderWidget::GetGeometry(QRect& rect)
{
    if (DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->GetGeometry(rect);
}

void RenderWidget::SetGeometry(QRect rect)
{
    if (DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->SetGeometry(rect);
}

// `index` keeps its old value outside the image display, so it should be set before the call.
void RenderWidget::GetZoomIndex(int& index)
{
    if (DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->GetZoomIndex(index);
}

void RenderWidget::SetZoomIndex(int index)
{
    if (DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->SetZoomIndex(index);
}

void RenderWidget::SetDragImageAvailable(bool available)
{
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE && m_pImageView) {
        m_pImageView->SetDragImageAvailable(available);
    } else if (type == RENDER_DISPLAY_PROFILE && m_pProfileWidget) {
        // Same bit handling as in SetZoomable, here for panning, so the zoom bit is kept.
        int edit = int(m_pProfileWidget->GetImageEditType());
        edit = available ? (edit | DisplayProfileWidget::PROFILE_EDIT_PAN)
                         : (edit & ~DisplayProfileWidget::PROFILE_EDIT_PAN);
        m_pProfileWidget->SetImageEditType(DisplayProfileWidget::ProfileEditType(edit));
    }
}

bool RenderWidget::GetDragImageEnableState()
{
    return DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView && m_pImageView->GetDragImageEnableState();
}

void RenderWidget::SetPaintImageMode(const QImage& image)
{
    if (m_pImageView)
        m_pImageView->SetPaintImageMode(image);
}

void RenderWidget::StartPaint2Image(const QString& path)
{
    if (m_pImageView)
        m_pImageView->StartPaint2Image(path);
}

// Mouse drawing and editing.

void RenderWidget::SetMouseDrawShape(DrawZoomShape kind)
{
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->SetMouseDrawShape(kind);
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        m_pProfileShapeModel->SetMouseDrawShape(kind);
}

DrawZoomShape RenderWidget::GetMouseDrawShape()
{
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE && m_pImageView)
        return m_pImageView->GetMouseDrawShape();
    if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        return m_pProfileShapeModel->GetMouseDrawShape();
    return DRAW_NONE;
}

// Lets the user edit existing shapes of one kind, or of every kind listed under DRAW_NONE. The
// profile model gets the kind as it is, while the image view has a switch per kind and needs the
// mapping below.
void RenderWidget::SetAdjustShapeAvailable(bool enable, DrawZoomShape kind)
{
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_PROFILE) {
        if (m_pProfileShapeModel)
            m_pProfileShapeModel->SetAdjustShapeAvailable(enable, kind);
        return;
    }
    if (type != RENDER_DISPLAY_IMAGE || !m_pImageView)
        return;
    DrawZoomShapeWidget* v = m_pImageView;
    switch (kind) {
    case DRAW_NONE:
        v->SetAdjustCircleEnable(enable);
        v->SetAdjustArrayCircleEnable(enable);
        v->SetAdjustRectEnable(enable);
        v->SetAdjustArrayRectEnable(enable);
        v->SetAdjustPolygonEnable(enable);
        v->SetAdjustAnnulusEnable(enable);
        v->SetAdjustLineEnable(enable);
        break;
    case DRAW_LINE:
        v->SetAdjustLineEnable(enable);
        break;
    case DRAW_CIRCLE:
        v->SetAdjustCircleEnable(enable);
        break;
    // Plain and rotatable rectangles share one switch in the view, so changing one changes the
    // other.
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
        v->SetAdjustRectEnable(enable);
        break;
    case DRAW_POLYGON:
        v->SetAdjustPolygonEnable(enable);
        break;
    case DRAW_ANNULUS:
        v->SetAdjustAnnulusEnable(enable);
        break;
    case DRAW_ARRAY_RECT:
        v->SetAdjustArrayRectEnable(enable);
        break;
    case DRAW_ARRAY_CIRCLE:
        v->SetAdjustArrayCircleEnable(enable);
        break;
    // Kinds without a switch are ignored.
    default:
        break;
    }
}

// Answers for the image view only. In the profile display it returns false even after adjusting
// was enabled there.
bool RenderWidget::GetAdjustShapeAvailable(DrawZoomShape kind)
{
    return DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView && m_pImageView->GetAdjustShapeEnable(kind);
}

// In the profile display this ends in the model's general call with DRAW_RECT, the same path
// SetAdjustShapeAvailable takes.
void RenderWidget::SetAdjustRectEnable(bool enable)
{
    if (!ShapesRouted())
        return;
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE)
        m_pImageView->SetAdjustRectEnable(enable);
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        m_pProfileShapeModel->SetAdjustShapeAvailable(enable, DRAW_RECT);
}

void RenderWidget::SetAdjustArrayRectEnable(bool enable)
{
    if (!ShapesRouted())
        return;
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE)
        m_pImageView->SetAdjustArrayRectEnable(enable);
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        m_pProfileShapeModel->SetAdjustShapeAvailable(enable, DRAW_ARRAY_RECT);
}

void RenderWidget::SetAdjustAnnulusEnable(bool enable)
{
    if (!ShapesRouted())
        return;
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE)
        m_pImageView->SetAdjustAnnulusEnable(enable);
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        m_pProfileShapeModel->SetAdjustShapeAvailable(enable, DRAW_ANNULUS);
}

// Set per pane: the limit given in one display type is not carried over to the other.
void RenderWidget::SetMaxDragDrawNum(int count)
{
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->SetMaxDragDrawNum(count);
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        m_pProfileShapeModel->SetMaxDragDrawNum(count);
}

void RenderWidget::SetCurrentDrawID(int id)
{
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->SetCurrentDrawID(id);
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        m_pProfileShapeModel->SetCurrentDrawID(id);
}

void RenderWidget::SetCurrentEditType(int editType)
{
    if (!ShapesRouted())
        return;
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE)
        m_pImageView->SetCurrentEditType(editType);
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        m_pProfileShapeModel->SetCurrentEditType(editType);
}

// 0 stands both for an edit type of 0 and for a display type that has no shapes to edit.
int RenderWidget::GetCurrentEditType()
{
    if (!ShapesRouted())
        return 0;
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE)
        return m_pImageView->GetCurrentEditType();
    if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        return m_pProfileShapeModel->GetCurrentEditType();
    return 0;
}

void RenderWidget::SetDrawPolygonMaxPointNum(int count)
{
    if (!ShapesRouted())
        return;
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE)
        m_pImageView->SetDrawPolygonMaxPointNum(count);
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        m_pProfileShapeModel->SetDrawPolygonMaxPointNum(count);
}

// -1 when the display type keeps no rectangles that could have the focus.
int RenderWidget::GetFoucsRectIndex()
{
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE && m_pImageView)
        return m_pImageView->GetFocusRectIndex();
    if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        return m_pProfileShapeModel->GetFocusRectIndex();
    return -1;
}

int RenderWidget::GetFoucsArrayRectsIndex()
{
    return DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView ? m_pImageView->GetFocusArrayRectIndex()
                                                                 : -1;
}

// Handed out whatever the display type. The widget keeps ownership, and the pointer is valid until
// Release() deletes the view.
DrawZoomShapeWidget* RenderWidget::ImageView() const
{
    return m_pImageView;
}

// Asks the image view even while another pane is shown.
bool RenderWidget::IsHoverShape()
{
    return m_pImageView && m_pImageView->IsHoverShape();
}

void RenderWidget::DeleteShapeAfterBtnRightClick()
{
    if (m_pImageView)
        m_pImageView->DeleteShapeAfterRightBtn();
}

void RenderWidget::SetFollowCursorRectShape(const RectShape& shape)
{
    if (DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->SetFollowCursorRectShape(shape);
}

void RenderWidget::SetMouseInImagePosUpdateTimer(int ms)
{
    if (DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->SetMouseInImagePosUpdateTimer(ms);
}

void RenderWidget::SetMouseCursorTypeFilePath(_MOUSE_CURSOR_TYPE_ kind, const QString& path)
{
    if (DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->SetMouseCursorTypeFilePath(kind, path);
}

// Null outside the image display, so the result must be tested before use.
DrawMaskEraserImageWidget* RenderWidget::GetDrawEraserWidget()
{
    return DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView ? m_pImageView->GetDrawEraserWidget()
                                                                 : nullptr;
}

void RenderWidget::SetForceEraserCursor(bool force)
{
    if (DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->SetForceEraserCursor(force);
}

void RenderWidget::SetEraserColor(const QColor& fill, const QColor& border)
{
    if (DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->SetEraserColor(fill, border);
}

void RenderWidget::SetEraserBorderWidth(int width)
{
    if (DisplayType() == RENDER_DISPLAY_IMAGE && m_pImageView)
        m_pImageView->SetEraserBorderWidth(width);
}

// Shapes: type 1 the view's store, type 2 the model's; annuli go to the
// model in types 3 and 4 instead of 2.

#define ROUTE_SHAPE(call)                                                                                    \
    do {                                                                                                     \
        if (!ShapesRouted())                                                                                 \
            return;                                                                                          \
        const int type = DisplayType();                                                                      \
        if (type == RENDER_DISPLAY_IMAGE)                                                                    \
            m_pImageView->call;                                                                              \
        else if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)                                     \
            m_pProfileShapeModel->call;                                                                      \
    } while (false)

// Differs from ROUTE_SHAPE in its second branch: the model takes annuli in the point cloud types,
// and in the profile display the call does nothing. Both macros contain a bare return and so fit
// only void methods. The call is pasted into two branches of which at most one runs, so its
// arguments are evaluated once or not at all.
#define ROUTE_ANNULUS(call)                                                                                  \
    do {                                                                                                     \
        if (!ShapesRouted())                                                                                 \
            return;                                                                                          \
        const int type = DisplayType();                                                                      \
        if (type == RENDER_DISPLAY_IMAGE)                                                                    \
            m_pImageView->call;                                                                              \
        else if (isPointCloudType(type) && m_pProfileShapeModel)                                             \
            m_pProfileShapeModel->call;                                                                      \
    } while (false)

// The wrappers from here on compile only if the view and the model both have a method of the given
// name that accepts these arguments. A new shape call therefore has to be added to both classes.
void RenderWidget::ClearShapes(bool update, int e)
{
    ROUTE_SHAPE(ClearShapes(update, e));
}
void RenderWidget::ClearStrings(int e)
{
    ROUTE_SHAPE(ClearStrings(e));
}
void RenderWidget::ClearPoints(int e)
{
    ROUTE_SHAPE(ClearPoints(e));
}
void RenderWidget::ClearLines(int e)
{
    ROUTE_SHAPE(ClearLines(e));
}
void RenderWidget::ClearCircles(int e)
{
    ROUTE_SHAPE(ClearCircles(e));
}
void RenderWidget::ClearRects(int e)
{
    ROUTE_SHAPE(ClearRects(e));
}
void RenderWidget::ClearPolygons(int e)
{
    ROUTE_SHAPE(ClearPolygons(e));
}
void RenderWidget::ClearArrayRects(int e)
{
    ROUTE_SHAPE(ClearArrayRects(e));
}
void RenderWidget::ClearArrayCircles(int e)
{
    ROUTE_SHAPE(ClearArrayCircles(e));
}
// Clears points held as shapes by the view or the model. The cloud in the 3D renderer is not
// touched.
void RenderWidget::ClearPointCloud(int e)
{
    ROUTE_SHAPE(ClearPointCloud(e));
}
void RenderWidget::AddString(const StringShape& s, bool u, int e)
{
    ROUTE_SHAPE(AddString(s, u, e));
}
void RenderWidget::SetStrings(const QVector<StringShape>& s, bool u, int e)
{
    ROUTE_SHAPE(SetStrings(s, u, e));
}
void RenderWidget::AddPoint(const PointShape& s, bool u, int e)
{
    ROUTE_SHAPE(AddPoint(s, u, e));
}
void RenderWidget::AddPoints(const QVector<PointShape>& s, bool u, int e)
{
    ROUTE_SHAPE(AddPoints(s, u, e));
}
void RenderWidget::SetPoints(const QVector<PointShape>& s, bool u, int e)
{
    ROUTE_SHAPE(SetPoints(s, u, e));
}
// When no store is selected `o` keeps its contents, so an unchanged vector does not prove that
// there are no points. The other getters below behave alike.
void RenderWidget::GetPoints(QVector<PointShape>& o, int e)
{
    ROUTE_SHAPE(GetPoints(o, e));
}
// Stores PointShape marks for 2D drawing; 3D data goes through SetPointCloudData instead.
void RenderWidget::SetPointClout(const QVector<PointShape>& s, bool u, int e)
{
    ROUTE_SHAPE(SetPointClout(s, u, e));
}
void RenderWidget::AddLine(const LineShape& s, bool u, int e)
{
    ROUTE_SHAPE(AddLine(s, u, e));
}
void RenderWidget::AddLines(const QVector<LineShape>& s, bool u, int e)
{
    ROUTE_SHAPE(AddLines(s, u, e));
}
void RenderWidget::SetLines(const QVector<LineShape>& s, bool u, int e)
{
    ROUTE_SHAPE(SetLines(s, u, e));
}
void RenderWidget::GetLines(QVector<LineShape>& o, int e)
{
    ROUTE_SHAPE(GetLines(o, e));
}
void RenderWidget::AddCircle(const CircleShape& s, bool u, int e)
{
    ROUTE_SHAPE(AddCircle(s, u, e));
}
void RenderWidget::AddCircles(const QVector<CircleShape>& s, bool u, int e)
{
    ROUTE_SHAPE(AddCircles(s, u, e));
}
void RenderWidget::SetCircles(const QVector<CircleShape>& s, bool u, int e)
{
    ROUTE_SHAPE(SetCircles(s, u, e));
}
void RenderWidget::GetCircles(QVector<CircleShape>& o, int e)
{
    ROUTE_SHAPE(GetCircles(o, e));
}
void RenderWidget::AddArrayCircle(const CircleArrayShape& s, bool u, int e)
{
    ROUTE_SHAPE(AddArrayCircle(s, u, e));
}
void RenderWidget::AddArrayCircles(const QVector<CircleArrayShape>& s, bool u, int e)
{
    ROUTE_SHAPE(AddArrayCircles(s, u, e));
}
void RenderWidget::SetArrayCircles(const QVector<CircleArrayShape>& s, bool u, int e)
{
    ROUTE_SHAPE(SetArrayCircles(s, u, e));
}
void RenderWidget::GetArrayCircles(QVector<CircleArrayShape>& o, int e)
{
    ROUTE_SHAPE(GetArrayCircles(o, e));
}

// Written out instead of using the macro because the two calls differ: the view takes checkOut,
// while in the profile display the value is dropped.
void RenderWidget::AddRect(const RectShape& s, bool u, int e, bool checkOut)
{
    if (!ShapesRouted())
        return;
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE)
        m_pImageView->AddRect(s, u, e, checkOut);
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        m_pProfileShapeModel->AddRect(s, u, e);
}

void RenderWidget::AddRects(const QVector<RectShape>& s, bool u, int e, bool checkOut)
{
    if (!ShapesRouted())
        return;
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE)
        m_pImageView->AddRects(s, u, e, checkOut);
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        m_pProfileShapeModel->AddRects(s, u, e);
}

// checkOut reaches the image view only, as in AddRect.
void RenderWidget::SetRects(const QVector<RectShape>& s, bool u, int e, bool checkOut)
{
    if (!ShapesRouted())
        return;
    const int type = DisplayType();
    if (type == RENDER_DISPLAY_IMAGE)
        m_pImageView->SetRects(s, u, e, checkOut);
    else if (type == RENDER_DISPLAY_PROFILE && m_pProfileShapeModel)
        m_pProfileShapeModel->SetRects(s, u, e);
}

void RenderWidget::GetRects(QVector<RectShape>& o, int e)
{
    ROUTE_SHAPE(GetRects(o, e));
}
// Forwards to UpdateRect, which has a different name in the view and the model.
void RenderWidget::UpdateRectByID(int id, const RectShape& s, bool u, int e)
{
    ROUTE_SHAPE(UpdateRect(id, s, u, e));
}
void RenderWidget::AddArrayRect(const RectArrayShape& s, bool u, int e)
{
    ROUTE_SHAPE(AddArrayRect(s, u, e));
}
void RenderWidget::AddArrayRects(const QVector<RectArrayShape>& s, bool u, int e)
{
    ROUTE_SHAPE(AddArrayRects(s, u, e));
}
void RenderWidget::SetArrayRects(const QVector<RectArrayShape>& s, bool u, int e)
{
    ROUTE_SHAPE(SetArrayRects(s, u, e));
}
void RenderWidget::GetArrayRects(QVector<RectArrayShape>& o, int e)
{
    ROUTE_SHAPE(GetArrayRects(o, e));
}
void RenderWidget::AddPolygon(const PolygonShape& s, bool u, int e)
{
    ROUTE_SHAPE(AddPolygon(s, u, e));
}
void RenderWidget::AddPolygons(const QVector<PolygonShape>& s, bool u, int e)
{
    ROUTE_SHAPE(AddPolygons(s, u, e));
}
void RenderWidget::SetPolygons(const QVector<PolygonShape>& s, bool u, int e)
{
    ROUTE_SHAPE(SetPolygons(s, u, e));
}
void RenderWidget::GetPolygons(QVector<PolygonShape>& o, int e)
{
    ROUTE_SHAPE(GetPolygons(o, e));
}
// Reaches the view in the image display and the model in the point cloud types. In the profile
// display the annulus is not stored.
void RenderWidget::AddAnnulus(const AnnulusShape& s, bool u, int e)
{
    ROUTE_ANNULUS(AddAnnulus(s, u, e));
}
void RenderWidget::AddAnnuluses(const QVector<AnnulusShape>& s, bool u, int e)
{
    ROUTE_ANNULUS(AddAnnuluses(s, u, e));
}
void RenderWidget::SetAnnuluses(const QVector<AnnulusShape>& s, bool u, int e)
{
    ROUTE_ANNULUS(SetAnnuluses(s, u, e));
}
// `o` stays untouched in the profile display too, as no annuli are routed there.
void RenderWidget::GetAnnuluses(QVector<AnnulusShape>& o, int e)
{
    ROUTE_ANNULUS(GetAnnuluses(o, e));
}

#undef ROUTE_SHAPE
#undef ROUTE_ANNULUS

// The corner handle.

QWidget* RenderWidget::DragTarget()
{
    return m_pParentWidget ? m_pParentWidget : this;
}

// The flag gates the press, move and release handlers; the label is just the visible part. Its
// position is refreshed at the end because the target may have changed size while the handle was
// off.
void RenderWidget::EnableDragResize(bool enable)
{
    m_bDragResizeEnabled = enable;
    if (!m_pDragCursorLabel)
        return;
    m_pDragCursorLabel->setVisible(enable);
    if (enable)
        m_pDragCursorLabel->raise();
    m_pDragCursorLabel->EnableDragCursor(enable);
    UpdateDragCursorPos();
}

Qt::Alignment RenderWidget::GetCurrentAlignment() const
{
    return m_alignment;
}

// The alignment names the corner that stays fixed, so the handle has to jump to the opposite one.
void RenderWidget::SetCurrentAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    UpdateDragCursorPos();
}

// Both bits of a pair must be set. Left with top gives CORNER_LEFT_TOP, while centred or
// incomplete alignments fall through to the bottom right corner.
_RENDER_WIDGET_FOUR_CORNER_ RenderWidget::GetCurrentCorner(Qt::Alignment a)
{
    auto has = [a](Qt::Alignment bits) { return (a & bits) == bits; };
    if (has(Qt::AlignLeft | Qt::AlignTop))
        return CORNER_LEFT_TOP;
    if (has(Qt::AlignRight | Qt::AlignTop))
        return CORNER_RIGHT_TOP;
    if (has(Qt::AlignLeft | Qt::AlignBottom))
        return CORNER_LEFT_BOTTOM;
    return CORNER_RIGHT_BOTTOM;
}

// Puts the handle opposite the anchored corner. With a left top anchor, a target of 800 x 600 and
// a label of 20 x 20 it moves to 780, 580; with a right bottom anchor it moves to 0, 0.
void RenderWidget::UpdateDragCursorPos()
{
    if (!m_pDragCursorLabel)
        return;
    const _RENDER_WIDGET_FOUR_CORNER_ c = GetCurrentCorner(m_alignment);
    QWidget* target = DragTarget();
    const int W = target->width();
    const int H = target->height();
    const int w = m_pDragCursorLabel->width();
    const int h = m_pDragCursorLabel->height();
    switch (c) {
    case CORNER_LEFT_TOP:
        m_pDragCursorLabel->move(W - w, H - h);
        break;
    case CORNER_RIGHT_TOP:
        m_pDragCursorLabel->move(0, H - h);
        break;
    case CORNER_LEFT_BOTTOM:
        m_pDragCursorLabel->move(W - w, 0);
        break;
    case CORNER_RIGHT_BOTTOM:
        m_pDragCursorLabel->move(0, 0);
        break;
    }
    m_pDragCursorLabel->SetCorner(c);
}

// Right-angled triangle with its right angle at the handle's corner and legs of kHandle pixels
// pointing inwards: left and up for a left top anchor, right and down for a right bottom one.
QVector<QPoint> RenderWidget::ConstructTriangle()
{
    const _RENDER_WIDGET_FOUR_CORNER_ c = GetCurrentCorner(m_alignment);
    const QPoint p = ShowDrawCursorLabel::GetCurrentCornerPos(this, c);
    QVector<QPoint> t { p };
    switch (c) {
    case CORNER_LEFT_TOP:
        t << QPoint(p.x() - kHandle, p.y()) << QPoint(p.x(), p.y() - kHandle);
        break;
    case CORNER_RIGHT_TOP:
        t << QPoint(p.x() + kHandle, p.y()) << QPoint(p.x(), p.y() - kHandle);
        break;
    case CORNER_RIGHT_BOTTOM:
        t << QPoint(p.x() + kHandle, p.y()) << QPoint(p.x(), p.y() + kHandle);
        break;
    case CORNER_LEFT_BOTTOM:
        t << QPoint(p.x() - kHandle, p.y()) << QPoint(p.x(), p.y() + kHandle);
        break;
    }
    return t;
}

// Tests the triangle, not the square of the label, so the half of the square away from the corner
// does not start a drag.
bool RenderWidget::IsMouseInDragPos(const QPoint& p)
{
    return ShowDrawCursorLabel::IsMouseInPolygon(ConstructTriangle(), p);
}

// Decides what a left press starts: at the corner point a resize, elsewhere in the triangle a
// move, anywhere else nothing.
void RenderWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_bDragResizeEnabled)
        return;
    m_bLeftButtonPressed = true;
    const QPoint m = event->pos();
    const _RENDER_WIDGET_FOUR_CORNER_ c = GetCurrentCorner(m_alignment);
    QWidget* target = DragTarget();
    const auto recordPress = [&]() {
        // Kept in global coordinates because the widget itself moves during the drag, which would
        // shift local positions along with it.
        m_pointPressGlobal = mapToGlobal(m);
        m_pointPressPos = target->mapToParent(mapTo(target, QPoint(0, 0)));
    };
    // Tested before the triangle, whose tip is the same corner; the other way round a move would
    // win there and resizing could not start.
    if (ShowDrawCursorLabel::IsMouseInResizePos(ShowDrawCursorLabel::GetCurrentCornerPos(this, c), m)) {
        recordPress();
        m_bResizing = true;
        m_rectPressGeometry = target->geometry();
    } else if (IsMouseInDragPos(m)) {
        recordPress();
        m_bMoving = true;
    }
}

void RenderWidget::mouseMoveEvent(QMouseEvent* event)
{
    // A press that hit neither the corner point nor the triangle recorded
    // no press position: dragging from it moves nothing.
    if (event && m_bLeftButtonPressed && m_bDragResizeEnabled && (m_bResizing || m_bMoving)) {
        QWidget* target = DragTarget();
        const QPoint g = event->globalPos();
        if (m_bResizing) {
            const _RENDER_WIDGET_FOUR_CORNER_ c = GetCurrentCorner(m_alignment);
            // Measured from the press and applied to the geometry saved then, not to the last
            // step, so rounding and limits do not build up over many events.
            const int dx = g.x() - m_pointPressGlobal.x();
            const int dy = g.y() - m_pointPressGlobal.y();
            const QRect r0 = m_rectPressGeometry;
            // QRect's right and bottom are the last pixel; the anchored edge
            // is the one past it.
            const int x1 = r0.left(), y1 = r0.top(), x2 = r0.left() + r0.width(), y2 = r0.top() + r0.height();
            const int W0 = r0.width(), H0 = r0.height();
            const QSize minS = target->minimumSize(), maxS = target->maximumSize();
            const bool rightAnchor = c == CORNER_RIGHT_TOP || c == CORNER_RIGHT_BOTTOM;
            const bool bottomAnchor = c == CORNER_RIGHT_BOTTOM || c == CORNER_LEFT_BOTTOM;
            // Starts as if the left and top edges were fixed, so that the size grows with the
            // mouse. The two blocks below correct this for a right or bottom anchor.
            int x = x1, W = W0 + dx, y = y1, H = H0 + dy;
            // The left edge follows the mouse while the right one stays: from x 100 and width 300,
            // dx = -20 gives x 80 and width 320, with the right edge still at 400.
            if (rightAnchor) {
                x = x1 + dx;
                W = W0 - dx;
                // Past the maximum the left edge stops instead of pushing the right one. With a
                // maximum of 350, dx = -80 asks for x 20, but 400 - 350 = 50 is used.
                if (x1 + dx < x2 - maxS.width()) {
                    x = x2 - maxS.width();
                    W = maxS.width();
                }
            }
            // The same for the vertical direction: the top edge follows the mouse and the bottom
            // edge is held.
            if (bottomAnchor) {
                y = y1 + dy;
                H = H0 - dy;
                if (y1 + dy < y2 - maxS.height()) {
                    y = y2 - maxS.height();
                    H = maxS.height();
                }
            }
            int width = std::min(W, maxS.width());
            // Below the minimum the missing width is taken back from x. With a minimum of 200, dx
            // = 150 gives x 250 and width 150; x becomes 200 and the right edge stays at 400.
            if (W < minS.width()) {
                width = minS.width();
                if (rightAnchor)
                    x -= minS.width() - W;
            }
            int height = std::min(H, maxS.height());
            if (H < minS.height()) {
                height = minS.height();
                if (bottomAnchor)
                    y -= minS.height() - H;
            }
            target->setGeometry(x, y, width, height);
        } else {
            target->move(m_pointPressPos + (g - m_pointPressGlobal));
        }
        // The target's size may have changed, and the handle must stay in its corner.
        UpdateDragCursorPos();
    }
    QWidget::mouseMoveEvent(event);
}

void RenderWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (!m_bDragResizeEnabled)
        return;
    // Only a move is reported; a resize ends without a signal.
    if (m_bMoving) {
        QWidget* target = DragTarget();
        // Carried up step by step, first into the parent's coordinates and then, if the parent was
        // the one dragged, into those of its own parent. The receiver gets the point relative to
        // whatever contains the dragged widget; a top-level target leaves it in its own
        // coordinates.
        QPoint p = event->pos();
        if (parentWidget())
            p = mapToParent(p);
        if (target != this && target->parentWidget())
            p = target->mapToParent(p);
        emit SigDragReleased(p);
    }
    // Cleared after the signal, so a slot connected directly to it still runs before the drag
    // state is reset.
    m_bLeftButtonPressed = false;
    m_bResizing = false;
    m_bMoving = false;
}

void RenderWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Stored for RenderImage(), which resizes the renderer's window from the render thread.
    m_nWidth = width();
    m_nHeight = height();
    if (isPointCloudType(DisplayType()) && m_p3DLabel) {
        // The native window is resized before the renderer is told, so that it does not draw for a
        // size the window does not have yet.
        m_p3DLabel->resize(size());
        if (PointCloudRenderManager* manager = PointCloudRenderManager::Instance())
            manager->ResizeWindow(width(), height());
    }
    UpdateDragCursorPos();
    // Refits the content to the new size, which drops the current zoom.
    ZoomFitSize();
}

void RenderWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_nWidth = width();
    m_nHeight = height();
    // Lets the render loop start converting; until the first show it just pauses. The size is
    // stored first, so the loop does not see the widget as shown with an old size.
    m_bShown = true;
}

void RenderWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Pauses conversion while hidden. Frames loaded meanwhile overwrite each other, so after the
    // next show only the newest is converted.
    m_bShown = false;
}
