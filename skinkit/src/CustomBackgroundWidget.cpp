#include "skinkit/CustomBackgroundWidget.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One value for the whole library, read when a frame first needs it: the
// library is loaded before the program creates its application object, and
// Qt cannot tell the double-click interval before that.
int singleClickDelay()
{
    static const int delay = QApplication::doubleClickInterval() + 200;
    return delay;
}

// How long a decoded background image is used before its file is looked at
// again: painting an empty frame then costs no file-system call, and a
// changed image file still shows within this time.
constexpr qint64 kImageRecheckMs = 1000;

} // namespace

CustomBackgroundWidget::CustomBackgroundWidget(QWidget* parent)
    : CustomWidget(parent)
    , m_pClickTimer(new QTimer(this))
{
    cSetClassName(QStringLiteral("CustomBackgroundWidget"));
}

CustomBackgroundWidget::~CustomBackgroundWidget() = default;

void CustomBackgroundWidget::InitData()
{
    const int border = cBorderWidth(Custom::AllEdge, Custom::Normal);
    auto* box = qobject_cast<QVBoxLayout*>(layout());
    if (!box)
        box = new QVBoxLayout(this);
    box->setContentsMargins(border, border, border, border);
    box->setSpacing(0);
    setChecked(false);
    connect(m_pClickTimer, &QTimer::timeout, this, &CustomBackgroundWidget::mouseSingleClicked,
        Qt::UniqueConnection);
    m_pClickTimer->setSingleShot(true);
}

void CustomBackgroundWidget::setMainCentralWidget(QWidget* widget)
{
    if (m_pMainWidget) {
        m_pMainWidget->hide();
        if (layout())
            layout()->removeWidget(m_pMainWidget);
    }
    m_pMainWidget = widget;
    if (!widget)
        return;
    if (auto* skinned = qobject_cast<CustomWidget*>(widget))
        skinned->cSetBorderRadius(8, Custom::AllCorner, Custom::Normal);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, widget);
    else
        widget->setParent(this);
    widget->show();
}

QWidget* CustomBackgroundWidget::mainCentralWidget() const
{
    return m_pMainWidget;
}

void CustomBackgroundWidget::setChecked(bool checked)
{
    m_bChecked = checked;
    update();
}

bool CustomBackgroundWidget::isChecked() const
{
    return m_bChecked;
}

void CustomBackgroundWidget::setBackgroundInfo(const QString& image, const QString& text)
{
    m_strBackgroundImage = image;
    m_strBackgroundText = text;
    // Giving the path again looks at the file again at the next painting.
    m_backgroundCache.checked.invalidate();
    update();
}

void CustomBackgroundWidget::mousePress(QMouseEvent* event)
{
    emit singleClicked(event->globalPos());
}

void CustomBackgroundWidget::mouseSingleClicked()
{
    m_pClickTimer->stop();
    emit singleClicked(m_releasePos);
}

void CustomBackgroundWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && event->pos().y() < DragStripHeight && m_bChecked)
        emit startDragFrame(event->globalPos());
}

void CustomBackgroundWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_releasePos = event->globalPos();
    // On the checked frame of a client a double click may still follow.
    if (m_pMainWidget && m_bChecked)
        m_pClickTimer->start(singleClickDelay());
    else
        mouseSingleClicked();
    QWidget::mouseReleaseEvent(event);
}

void CustomBackgroundWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_pClickTimer->stop();
    emit afterMouseDoubleClick();
}

void CustomBackgroundWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Custom::ItemStatus status = m_bChecked ? Custom::Pressed : Custom::Normal;
    const QRect area(0, 0, width(), height());
    cDrawBackground(&painter, area, status);
    cDrawBorder(&painter, area, status);
    if (m_pMainWidget || m_strBackgroundImage.isEmpty())
        return;
    const QPixmap image = backgroundImage();
    const int pw = image.width();
    const int ph = image.height();
    // The image's centre lies 12 pixels above the frame's, the caption 8
    // pixels below the image.
    const int top = (height() - 1) / 2 - (ph / 2 + 12);
    const int left = (width() - 1) / 2 - pw / 2;
    if (!image.isNull())
        painter.drawPixmap(left, top, image);
    if (m_strBackgroundText.isEmpty() || top + ph + 8 < 0)
        return;
    const QRect caption(QPoint(0, top + ph + 8), QPoint(width() - 1, top + ph + 37));
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(cFontColor(status)));
    painter.setFont(cFont(Custom::Normal));
    style()->drawItemText(&painter, caption, Qt::AlignHCenter | Qt::AlignTop, palette, true,
        m_strBackgroundText, QPalette::WindowText);
}

QPixmap CustomBackgroundWidget::backgroundImage()
{
    BackgroundCache& c = m_backgroundCache;
    if (c.path == m_strBackgroundImage && c.checked.isValid() && !c.checked.hasExpired(kImageRecheckMs))
        return c.pixmap;
    c.checked.start();
    const QFileInfo info(m_strBackgroundImage);
    // Only plain files: a folder, a pipe or a device must not stall painting.
    if (!info.isFile()) {
        c = BackgroundCache { m_strBackgroundImage, -1, -1, QPixmap(), c.checked };
        return c.pixmap;
    }
    const qint64 time = info.lastModified().toMSecsSinceEpoch();
    if (c.path != m_strBackgroundImage || c.time != time || c.size != info.size())
        c = BackgroundCache { m_strBackgroundImage, time, info.size(), QPixmap(m_strBackgroundImage),
            c.checked };
    return c.pixmap;
}

void CustomBackgroundWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}
