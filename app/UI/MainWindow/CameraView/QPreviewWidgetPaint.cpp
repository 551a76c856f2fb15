// What Qt paints of the preview: the placeholder of an empty view, the
// "NO VIDEO" picture of a camera without a frame, the background around the
// engine's picture and the still frame of a rendered view; and the switch of
// Qt updates off the display surface once the engine has drawn.
#include "QPreviewWidget.h"

#include "COMMONINTERFACE.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QTaskManager.h"
#include "VeskPreviewBackground.h"

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

const char* const kBackgroundColour = "QPreviewWidgetColor_Background";
const char* const kPlaceholderColour = "QPreviewWidgetColor_Background_Default";
const char* const kEdgeColour = "QPreviewWidgetColor_Border_Edge";
const char* const kNoVideoTextColour = "QPreviewWidgetColor_Label_Font_NoVideo";
const char* const kNoVideoBig = ":/Vesk/multi-frame/no-video-Big.png";
const char* const kNoVideoSmall = ":/Vesk/multi-frame/no-video.png";

// The box of the placeholder picture keeps this aspect at most at this size.
constexpr int kBoxWidth = 2172;
constexpr int kBoxHeight = 1376;
constexpr float kBoxAspect = 1.5784883f;
constexpr int kEdgeLines = 10;

QBrush skinBrush(const char* key)
{
    return Custom::getDataBaseColor(QString::fromLatin1(key), QRect());
}

} // namespace

QRect QPreviewWidget::placeholderBox(int width, int height)
{
    auto heightLimited = [&] {
        const int w = int(float(height) * kBoxAspect);
        return QRect((width - w) / 2, 0, w, height);
    };
    auto widthLimited = [&] {
        const int h = int(float(width) / kBoxAspect);
        return QRect(0, (height - h) / 2, width, h);
    };
    if (width >= kBoxWidth && height >= kBoxHeight)
        return QRect((width - kBoxWidth) / 2, (height - kBoxHeight) / 2, kBoxWidth, kBoxHeight);
    if (height <= kBoxHeight && width >= kBoxWidth)
        return heightLimited();
    if (width <= kBoxWidth && height >= kBoxHeight)
        return widthLimited();
    return float(width) / float(kBoxWidth) > float(height) / float(kBoxHeight) ? heightLimited()
                                                                               : widthLimited();
}

void QPreviewWidget::paintEvent(QPaintEvent* event)
{
    if (!QTaskManager::Instance())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area(QPoint(0, 0), QPoint(width() - 1, height() - 1));
    const QBrush background = skinBrush(kBackgroundColour);
    const TaskRef task = findTask();
    if (!task.camera) {
        if (m_lCameraID >= -1)
            paintPlaceholder(painter, area);
        else
            painter.fillRect(area, background); // the engine draws on the surface
    } else if (!task.camera->IsHaveFrameData()) {
        painter.fillRect(area, background);
        paintNoVideo(painter, area);
    } else if (m_bRenderImage && task.camera->IsDisplay()) {
        painter.fillRect(area, background);
        // The multi-view writes the still frame before it renders the views.
        const QString path = VeskInterface::userDataPath()
            + QStringLiteral("/TempImage/MultiFrameTemp_%1.bmp").arg(task.basic->_GetCameraBasicTaskID());
        // Read and drawn as an image: a pixmap would convert the whole
        // frame to the screen's depth first, and a drag paints it once.
        QImage still;
        for (const char* format : { "BMP", "JPEG", "JPG" }) {
            if (still.load(path, format))
                break;
        }
        if (!still.isNull() && m_pDisplayWidget)
            painter.drawImage(m_pDisplayWidget->geometry(), getCutDisplayImage(still));
    } else {
        painter.fillRect(area, background);
        // Once the engine has drawn, Qt must not paint over its picture.
        if (task.camera->SetDisplayFrame()) {
            m_bRenderStarted = false;
            if (m_pDisplayWidget)
                m_pDisplayWidget->setUpdatesEnabled(false);
        } else if (m_bRenderStarted && m_pDisplayWidget) {
            m_pDisplayWidget->setUpdatesEnabled(true);
        }
    }
    QWidget::paintEvent(event);
}

void QPreviewWidget::paintPlaceholder(QPainter& painter, const QRect& area)
{
    const int w = width();
    const int h = height();
    if (!m_nBackgroundSource)
        return;
    if (m_szBackgroundScaled != size() || m_nBackgroundKey != m_nBackgroundSource) {
        const QImage whole = VeskPreviewBackground::image();
        m_imgBackgroundScaled
            = whole.isNull() ? QImage() : whole.scaled(w, h, Qt::KeepAspectRatio, Qt::FastTransformation);
        m_szBackgroundScaled = size();
        m_nBackgroundKey = m_nBackgroundSource;
    }
    if (m_imgBackgroundScaled.isNull() || VeskInterface::isNeutralVision())
        return;
    painter.fillRect(area, skinBrush(kPlaceholderColour));
    painter.drawImage(placeholderBox(w, h), m_imgBackgroundScaled);

    // A soft frame: outlines fading towards the inside.
    const QColor edge = skinBrush(kEdgeColour).color();
    if (m_softFrame.size != size() || m_softFrame.colour != edge)
        buildSoftFrame(edge);
    for (const SoftFrame::Strip& strip : m_softFrame.strips)
        painter.drawImage(strip.at, strip.image);
}

void QPreviewWidget::buildSoftFrame(const QColor& colour)
{
    // Outline i lies on column i, row i and column W - i; no two outlines
    // share a pixel, so strips along the edges, drawn once per size and
    // colour, give the same picture as drawing every outline on each paint
    // (the bottom outlines lie below the view).
    const int w = width();
    const int h = height();
    const int depth = std::min(kEdgeLines + 1, std::min(w, h));
    m_softFrame = SoftFrame();
    m_softFrame.size = size();
    m_softFrame.colour = colour;
    const QRect strips[] = { QRect(0, 0, w, depth), QRect(0, depth, depth, h - depth),
        QRect(w - depth, depth, depth, h - depth) };
    for (const QRect& area : strips) {
        if (area.isEmpty())
            continue;
        SoftFrame::Strip strip;
        strip.at = area.topLeft();
        strip.image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        strip.image.fill(Qt::transparent);
        QPainter painter(&strip.image);
        painter.translate(-area.topLeft());
        painter.setBrush(Qt::NoBrush);
        QColor edge = colour;
        double alpha = 150.0;
        for (int i = 0; i < kEdgeLines; ++i) {
            alpha /= 1.4142135623730951;
            edge.setAlpha(int(alpha));
            QPen pen(edge, 1);
            pen.setCosmetic(true);
            painter.setPen(pen);
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            path.addRect(i, i, w - 2 * i, h - i);
            painter.drawPath(path);
        }
        painter.end();
        m_softFrame.strips.append(strip);
    }
}

void QPreviewWidget::paintNoVideo(QPainter& painter, const QRect& area)
{
    const int pw = m_pixNoVideo.width();
    const int ph = m_pixNoVideo.height();
    const int x0 = (width() - 1) / 2 - pw / 2;
    const int y0 = (height() - 1) / 2 - (ph / 2 + 12);
    painter.drawPixmap(x0, y0, m_pixNoVideo);
    QFont font = painter.font();
    font.setFamily(Custom::globalFontFamily());
    font.setPixelSize(14);
    painter.setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, skinBrush(kNoVideoTextColour).color());
    const QRect text(QPoint(area.left(), y0 + ph + 8), QPoint(area.right(), y0 + ph + 22));
    style()->drawItemText(
        &painter, text, Qt::AlignCenter, colours, true, tr("NO VIDEO"), QPalette::WindowText);
}

namespace {

// The visible part of a full frame, turned like the view. A frame shown
// whole is not copied, and an unturned one not transformed: the still frame
// of a large camera is several megapixels.
template <class Picture> Picture cutAndTurn(const Picture& p, const tagZQRectF& video, float degree)
{
    const float pw = float(p.width());
    const float ph = float(p.height());
    // Cut first, so that only the visible part is turned.
    const QRect visible(int(std::ceil(pw * video.fX1)), int(std::ceil(ph * video.fY1)),
        int(std::ceil((video.fX2 - video.fX1) * pw)), int(std::ceil((video.fY2 - video.fY1) * ph)));
    const Picture cut = visible == p.rect() ? p : p.copy(visible);
    if (degree == 0.0f)
        return cut;
    const double angle = double(degree) * (-3.14159265359 / 180.0);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return cut.transformed(QTransform(c, s, -s, c, 0.0, 0.0), Qt::FastTransformation);
}

} // namespace

QPixmap QPreviewWidget::getCutDisplayImage(const QPixmap& p)
{
    const TaskRef task = findTask();
    if (!task.camera)
        return p;
    return cutAndTurn(p, m_rcVideo, task.camera->RotateDegree());
}

QImage QPreviewWidget::getCutDisplayImage(const QImage& p)
{
    const TaskRef task = findTask();
    if (!task.camera)
        return p;
    return cutAndTurn(p, m_rcVideo, task.camera->RotateDegree());
}

void QPreviewWidget::crateNoVideoImg(bool bBig)
{
    m_pixNoVideo.load(QString::fromLatin1(bBig ? kNoVideoBig : kNoVideoSmall));
}

bool QPreviewWidget::isBigNoVideoLayout(bool withFullScreenMode) const
{
    const int layout = COMMONINTERFACE::renderWidgetLayout();
    bool big = layout == RENDER_WIDGET_LAYOUT_1X1 || layout == RENDER_WIDGET_LAYOUT_2X2;
    if (withFullScreenMode) {
        const int mode = COMMONINTERFACE::renderFullScreenMode();
        big = big || mode == COMMONINTERFACE::RenderMode_3 || mode == COMMONINTERFACE::RenderMode_5;
    }
    return big;
}
