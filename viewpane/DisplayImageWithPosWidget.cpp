#include "DisplayImageWithPosWidget.h"

#include <QCursor>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned int kPixelMono16 = 0x01100007;
constexpr unsigned int kPixelCoord3DC16 = 0x011000B8;
constexpr unsigned int kPixelC32 = 0x81203006;
constexpr int kTipWidth = 128;
constexpr int kTipHeight = 68;

} // namespace

DisplayImageWithPosWidget::DisplayImageWithPosWidget(QWidget* parent)
    : DrawZoomShapeWidget(parent)
{
    m_pPosLabel = new QLabel(this);
    m_pPosLabel->setObjectName(QStringLiteral("DisplayPos"));
    m_pPosLabel->setStyleSheet(QStringLiteral(
        "#DisplayPos{border:1px solid rgb(213, 213, 213);font-size:14px;font-family: Microsoft "
        "YaHei;color: rgb(255, 255, 255);background:black;}"));
    // A frameless tool-tip window, placed in screen coordinates.
    m_pPosLabel->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    m_pPosLabel->hide();
    setMouseTracking(true);
    connect(
        this, &DisplayImageWithPosWidget::SigUpdatePos, this, &DisplayImageWithPosWidget::OnUpdatePosLabel);
}

DisplayImageWithPosWidget::~DisplayImageWithPosWidget()
{
    delete m_pPosLabel;
}

void DisplayImageWithPosWidget::SetShowPosLabelSign(bool show)
{
    m_bShowPosLabel = show;
    emit SigUpdatePos(mapFromGlobal(QCursor::pos()));
}

void DisplayImageWithPosWidget::UpdateDataInfo()
{
    emit SigUpdatePos(mapFromGlobal(QCursor::pos()));
}

void DisplayImageWithPosWidget::RaisePosLabel(bool raise)
{
    m_bRaisePosLabel = raise;
}

void DisplayImageWithPosWidget::SetDepthTipLabelUnit(_DEPTH_UNIT_TIP_ unit)
{
    switch (unit) {
    case DEPTH_UNIT_UM:
        m_strDepthUnit = QStringLiteral("(um)");
        break;
    case DEPTH_UNIT_MM:
        m_strDepthUnit = QStringLiteral("(mm)");
        break;
    case DEPTH_UNIT_NONE:
        m_strDepthUnit.clear();
        break;
    default:
        break;
    }
}

void DisplayImageWithPosWidget::UpdateData(const char* data, int length, unsigned int pixelType)
{
    if (data == nullptr) {
        return;
    }
    // A negative length copies nothing and leaves no valid data.
    const int bytes = length > 0 ? length : 0;
    // Every frame of the image display comes here, grey and colour images
    // too: read as 32-bit depth, four of their bytes would make a value
    // nobody measured. Only the depth formats are read.
    int type = 2;
    if (pixelType == kPixelMono16 || pixelType == kPixelCoord3DC16) {
        type = 0;
    } else if (pixelType == kPixelC32) {
        type = 1;
    }
    std::lock_guard<std::mutex> lock(m_mutexData);
    m_nValueLength = bytes;
    m_nValueType = type;
    // Nothing reads the bytes of a frame that is no depth: copying them
    // would cost the render thread a frame's worth of memory traffic, and
    // hold up the frame hand-over, for every live image.
    if (type == 2) {
        return;
    }
    if (m_nValueCapacity < bytes) {
        m_pValueData = QByteArray(bytes, Qt::Uninitialized);
        m_nValueCapacity = bytes;
    }
    if (bytes > 0) {
        std::memcpy(m_pValueData.data(), data, static_cast<size_t>(bytes));
    }
}

bool DisplayImageWithPosWidget::GetRangeValue(int x, int y, int* value)
{
    if (value == nullptr) {
        return false;
    }
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    std::lock_guard<std::mutex> lock(m_mutexData);
    if (m_nValueCapacity == 0 || x < 0 || y < 0 || x >= imgW || y >= imgH) {
        return false;
    }
    const qint64 pixels = static_cast<qint64>(imgW) * imgH;
    const qint64 index = static_cast<qint64>(y) * imgW + x;
    const char* base = m_pValueData.constData();
    if (m_nValueType == 0 && m_nValueLength >= pixels * 2) {
        std::int16_t v = 0;
        std::memcpy(&v, base + index * 2, sizeof v);
        *value = v;
        return true;
    }
    if (m_nValueType == 1 && m_nValueLength >= pixels * 4) {
        std::int32_t v = 0;
        std::memcpy(&v, base + index * 4, sizeof v);
        *value = v;
        return true;
    }
    return false;
}

void DisplayImageWithPosWidget::OnUpdatePosLabel(QPoint pos)
{
    if (m_pPosLabel == nullptr) {
        return;
    }
    const int w = width();
    const int h = height();
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    int col = 0;
    int row = 0;
    int value = 0;
    bool shown = m_bShowPosLabel && isVisible() && w != 0 && h != 0 && imgW > 0 && imgH > 0;
    if (shown) {
        const float fx = static_cast<float>(pos.x()) / static_cast<float>(w);
        const float fy = static_cast<float>(pos.y()) / static_cast<float>(h);
        shown = fx >= 0.0f && fx <= 1.0f && fy >= 0.0f && fy <= 1.0f;
        if (shown) {
            col = static_cast<int>(fx * imgW + 1);
            row = static_cast<int>(fy * imgH + 1);
            shown = col <= imgW && row <= imgH && GetRangeValue(col - 1, row - 1, &value);
        }
    }
    if (!shown) {
        m_pPosLabel->hide();
        return;
    }
    int type = 2;
    {
        std::lock_guard<std::mutex> lock(m_mutexData);
        type = m_nValueType;
    }
    // The markers of a pixel without a valid measurement.
    const bool invalid = (type == 1 && value == INT32_MIN) || (type == 0 && value == -32768);
    const QString valueText = invalid ? QStringLiteral("Invalid") : QString::number(value) + m_strDepthUnit;
    m_pPosLabel->show();
    if (m_bRaisePosLabel) {
        m_pPosLabel->raise();
    }
    m_pPosLabel->setText(
        QStringLiteral(" x:      %1\n y:      %2\n value:%3").arg(col).arg(row).arg(valueText));
    // 128 x 68 holds the texts in the tip's own font; in a wider fallback
    // font, or for long values, it grows rather than cut the value off, and
    // flips by what it is.
    const QSize hint = m_pPosLabel->sizeHint();
    const int tipWidth = std::max(kTipWidth, hint.width());
    const int tipHeight = std::max(kTipHeight, hint.height());
    m_pPosLabel->resize(tipWidth, tipHeight);
    const QPoint g = mapToGlobal(pos);
    const int x = pos.x() + tipWidth < w ? g.x() : g.x() - tipWidth;
    const int y = pos.y() + tipHeight + 5 < h ? g.y() + 5 : g.y() - tipHeight - 5;
    m_pPosLabel->move(x, y);
}

void DisplayImageWithPosWidget::mouseMoveEvent(QMouseEvent* event)
{
    DrawZoomShapeWidget::mouseMoveEvent(event);
    if (event != nullptr) {
        emit SigUpdatePos(QPoint(qRound(event->localPos().x()), qRound(event->localPos().y())));
    }
}

void DisplayImageWithPosWidget::leaveEvent(QEvent* event)
{
    DrawZoomShapeWidget::leaveEvent(event);
    m_pPosLabel->hide();
}

void DisplayImageWithPosWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_pPosLabel->hide();
}
