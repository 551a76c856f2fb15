#include "skinkit/CustomDynamicWidget.h"

#include <QPainter>
#include <QTimer>

CustomDynamicWidget::CustomDynamicWidget(QWidget* parent)
    : QWidget(parent)
{
}

CustomDynamicWidget::~CustomDynamicWidget() = default;

void CustomDynamicWidget::setPixmapType(PixmapType type)
{
    m_type = type;
}

void CustomDynamicWidget::setPixmapList(QList<QPixmap>& pixmaps)
{
    m_pixmapList = pixmaps;
}

void CustomDynamicWidget::setAnimation(const QPixmap& strip, short count, int interval)
{
    m_nCount = count;
    m_nCurrent = 0;
    if (!m_frames.isEmpty()) {
        m_frames.clear();
    } else if (!m_pTimer) {
        m_pTimer = new QTimer(this);
        m_pTimer->setInterval(interval);
        connect(m_pTimer, &QTimer::timeout, this, &CustomDynamicWidget::updateClockwise);
    }
    if (m_type == Horizontal && count > 0) {
        const int w = strip.width() / count;
        for (int i = 0; i < count; ++i)
            m_frames.append(strip.copy(i * w, 0, w, strip.height()));
    } else if (m_type == Vertical && count > 0) {
        const int h = strip.height() / count;
        for (int i = 0; i < count; ++i)
            m_frames.append(strip.copy(0, i * h, strip.width(), h));
    } else if (m_type == PixmapList) {
        m_frames = m_pixmapList;
    }
    // Nothing to play: the widget stays empty instead of taking a first
    // frame that does not exist.
    if (m_frames.isEmpty()) {
        m_currentPixmap = QPixmap();
        m_nCount = 0;
        update();
        return;
    }
    m_currentPixmap = m_frames.first();
    setGeometry(0, 0, m_currentPixmap.width(), m_currentPixmap.height());
    update();
}

void CustomDynamicWidget::startClockwise()
{
    if (m_pTimer)
        m_pTimer->start();
}

void CustomDynamicWidget::stop()
{
    if (m_pTimer)
        m_pTimer->stop();
}

void CustomDynamicWidget::updateClockwise()
{
    const int count = qMin<int>(m_nCount, m_frames.size());
    if (m_nCurrent >= 0 && m_nCurrent < count) {
        m_currentPixmap = m_frames.at(m_nCurrent);
        update();
        if (m_nCurrent < count - 1) {
            ++m_nCurrent;
            return;
        }
    }
    if (m_pTimer)
        m_pTimer->stop();
    m_nCurrent = 0;
    emit clockwiseFinished();
}

void CustomDynamicWidget::paintEvent(QPaintEvent*)
{
    if (m_currentPixmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_currentPixmap);
}
