#include "skinkit/CustomToolTip.h"

#include <QApplication>
#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTimerEvent>

#include "TipLabel.h"
#include "skinkit/Custom.h"

TipLabel* TipLabel::instance = nullptr;
QFont TipLabel::s_Font = [] {
    QFont font;
    font.setPointSize(11);
    return font;
}();
int TipLabel::s_nSharpCornerPosition = 80;
int TipLabel::s_nLineDistance = 3;

namespace {
const QString s_strLineBreak = QStringLiteral("\r\n");

QColor tipColor(const char* key)
{
    return Custom::getDataBaseColor(QLatin1String(key), QRect()).color();
}
} // namespace

TipLabel::TipLabel(const QString& text, QWidget* w, int msecDisplayTime)
    : QLabel(w, Qt::ToolTip)
{
    s_Font.setFamily(Custom::globalFontFamily());
    delete instance;
    instance = this;
    ensurePolished();
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setFrameStyle(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft);
    setIndent(1);
    qApp->installEventFilter(this);
    setPalette(QPalette());
    setAutoFillBackground(true);
    setAttribute(Qt::WA_MouseTracking, true);
    reuseTip(text, msecDisplayTime);
}

TipLabel::~TipLabel()
{
    if (instance == this)
        instance = nullptr;
    m_hideTimer.stop();
    m_expireTimer.stop();
}

void TipLabel::reuseTip(const QString& text, int msecDisplayTime)
{
    setFont(s_Font);
    setWordWrap(Qt::mightBeRichText(text));
    setText(text);
    const int n = text.count(s_strLineBreak, Qt::CaseSensitive);
    const QSize hint = sizeHint();
    resize(hint.width() + 10, hint.height() + 10 + s_nLineDistance * n);
    restartExpireTimer(msecDisplayTime);
}

void TipLabel::restartExpireTimer(int msecDisplayTime)
{
    m_expireTimer.start(CustomToolTip::displayTime(text(), msecDisplayTime), this);
    m_hideTimer.stop();
}

void TipLabel::hideTip()
{
    if (!m_hideTimer.isActive())
        m_hideTimer.start(300, this);
}

void TipLabel::hideTipImmediately()
{
    close();
    deleteLater();
}

void TipLabel::setTipRect(QWidget* w, const QRect& r)
{
    if (!r.isNull() && !w) {
        qWarning("CustomToolTip::setTipRect: Cannot pass null widget if rect is set");
        return;
    }
    m_pTipWidget = w;
    m_rect = r;
}

int TipLabel::getTipScreen(const QPoint& pos, QWidget* w)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen = nullptr;
    if (QGuiApplication::primaryScreen() && QGuiApplication::primaryScreen()->virtualSiblings().size() > 1)
        screen = QGuiApplication::screenAt(pos);
    else if (w)
        screen = w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return qMax(0, screens.indexOf(screen));
}

void TipLabel::placeTip(const QPoint& pos, QWidget* w)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int number = getTipScreen(pos, w);
    const QRect s = number < screens.size() ? screens.at(number)->geometry() : QRect();
    const int width = this->width();
    const int height = this->height();
    int x = pos.x() - (s_nSharpCornerPosition * width) / 100;
    int y = pos.y() + 8;
    if (y + height > s.y() + s.height())
        y -= height + 24;
    if (y < s.y())
        y = s.y();
    if (y + height > s.y() + s.height())
        y = s.y() + s.height() - height;
    if (x + width > s.x() + s.width())
        x = s.x() + s.width() - width;
    if (x < s.x())
        x = s.x();
    move(x, y);
}

bool TipLabel::tipChanged(const QPoint& pos, const QString& text, QObject* o)
{
    if (this->text() != text || o != m_pTipWidget)
        return true;
    if (!m_rect.isNull())
        return !m_rect.contains(pos);
    return false;
}

QPainterPath TipLabel::creatPath() const
{
    const qreal w = width();
    const qreal h = height();
    const int p = (s_nSharpCornerPosition * width()) / 100;
    QPainterPath path;
    path.moveTo(w - 3, 0);
    path.lineTo(p, 0);
    path.lineTo(p, 0);
    path.lineTo(p, 0);
    path.lineTo(3, 0);
    path.quadTo(0, 0, 0, 3);
    path.lineTo(0, h - 3);
    path.quadTo(0, h, 3, h);
    path.lineTo(w - 3, h);
    path.quadTo(w, h, w, h - 3);
    path.lineTo(w, 3);
    path.quadTo(w, 0, w - 3, 0);
    path.closeSubpath();
    return path;
}

void TipLabel::doSetMask()
{
    if (width() <= 0 || height() <= 0)
        return;
    QBitmap mask(size());
    mask.fill(Qt::white);
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(creatPath());
    painter.end();
    setMask(mask);
}

bool TipLabel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Leave:
        hideTip();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Close:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Wheel:
        // The tip's own closing must not schedule a second deletion.
        if (watched != this)
            hideTipImmediately();
        break;
    case QEvent::MouseMove:
        if (watched == m_pTipWidget && !m_rect.isNull()) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->pos();
            if (!m_rect.contains(pos))
                hideTip();
        }
        break;
    default:
        break;
    }
    return false;
}

void TipLabel::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_hideTimer.timerId() || event->timerId() == m_expireTimer.timerId()) {
        m_hideTimer.stop();
        m_expireTimer.stop();
        hideTipImmediately();
        return;
    }
    QLabel::timerEvent(event);
}

void TipLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_rect.isNull()) {
        QPoint pos = event->globalPos();
        if (m_pTipWidget)
            pos = m_pTipWidget->mapFromGlobal(pos);
        if (!m_rect.contains(pos))
            hideTip();
    }
    QLabel::mouseMoveEvent(event);
}

void TipLabel::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const int p = (s_nSharpCornerPosition * w) / 100;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), tipColor("Custom_ToolTip_Background"));
    painter.setPen(QPen(tipColor("Custom_ToolTip_Border"), 1));
    painter.drawPath(creatPath());
    painter.drawLine(p, 0, w - 3, 0);
    painter.drawLine(p - 1, 0, p, 1);
    painter.drawLine(p + 1, 0, p, 1);
    painter.drawLine(p, 0, 3, 0);
    painter.drawLine(0, 3, 0, h - 3);
    painter.drawLine(3, h, w - 3, h);
    painter.drawLine(w, 3, w, h - 3);
    painter.setFont(s_Font);
    painter.setPen(tipColor("Custom_ToolTip_Font"));
    const QStringList lines = text().split(s_strLineBreak, Qt::KeepEmptyParts);
    const int n = qMax(1, lines.size());
    const int lineHeight = (h - 1 - s_nLineDistance * n - 9) / n;
    for (int i = 0; i < lines.size(); ++i) {
        const int top = 7 + i * (lineHeight + s_nLineDistance);
        const QRect box(QPoint(7, top), QPoint(w + 6, top + lineHeight - 1));
        style()->drawItemText(&painter, box,
            Qt::AlignTop | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextForceLeftToRight, QPalette(),
            isEnabled(), lines.at(i), QPalette::NoRole);
    }
}

void TipLabel::resizeEvent(QResizeEvent* event)
{
    doSetMask();
    QLabel::resizeEvent(event);
}

void CustomToolTip::showText(
    const QPoint& pos, const QString& text, QWidget* w, const QRect& rect, int msecDisplayTime, bool forceNew)
{
    TipLabel* tip = TipLabel::instance;
    if (!forceNew && tip && tip->isVisible()) {
        if (text.isEmpty()) {
            tip->hideTip();
            return;
        }
        const QPoint localPos = w ? w->mapFromGlobal(pos) : pos;
        if (tip->tipChanged(localPos, text, w)) {
            tip->reuseTip(text, msecDisplayTime);
            tip->setTipRect(w, rect);
            tip->placeTip(pos, w);
        }
        return;
    }
    if (text.isEmpty())
        return;
    tip = new TipLabel(text, w, msecDisplayTime);
    tip->setTipRect(w, rect);
    tip->placeTip(pos, w);
    tip->setObjectName(QStringLiteral("CustomToolTip_label"));
    tip->showNormal();
}

void CustomToolTip::showText(
    const QPoint& pos, const QString& text, QWidget* w, const QRect& rect, bool forceNew)
{
    showText(pos, text, w, rect, -1, forceNew);
}

void CustomToolTip::showText(const QPoint& pos, const QString& text, QWidget* w, bool forceNew)
{
    showText(pos, text, w, QRect(), -1, forceNew);
}

void CustomToolTip::setFont(const QFont& font)
{
    TipLabel::s_Font = font;
}

void CustomToolTip::setSharpCornerPosition(int percent)
{
    TipLabel::s_nSharpCornerPosition = percent;
}

void CustomToolTip::setLineDistance(int pixels)
{
    TipLabel::s_nLineDistance = pixels;
}

int CustomToolTip::displayTime(const QString& text, int msecDisplayTime)
{
    if (msecDisplayTime > 0)
        return msecDisplayTime;
    return 10000 + 40 * qMax(0, text.length() - 100);
}
