/*
 * Declares a label that serves as a tool tip balloon, combining placement, a custom outline and
 * mask, and timed hiding driven by its event overrides.
 */
#pragma once

#include <QBasicTimer>
#include <QLabel>
#include <QPainterPath>
#include <QRect>

// The balloon of CustomToolTip; at most one exists at a time.
class TipLabel : public QLabel {
public:
    TipLabel(const QString& text, QWidget* w, int msecDisplayTime);
    ~TipLabel() override;

    void reuseTip(const QString& text, int msecDisplayTime);
    void restartExpireTimer(int msecDisplayTime);
    void hideTip();
    void hideTipImmediately();
    void setTipRect(QWidget* w, const QRect& r);
    int getTipScreen(const QPoint& pos, QWidget* w);
    void placeTip(const QPoint& pos, QWidget* w);
    bool tipChanged(const QPoint& pos, const QString& text, QObject* o);
    QPainterPath creatPath() const;
    void doSetMask();

    static TipLabel* instance;
    // Static like the instance pointer, so these settings outlive any single balloon and apply to
    // the next one.
    static QFont s_Font;
    static int s_nSharpCornerPosition;
    static int s_nLineDistance;

protected:
    // Qt calls this only for objects on which the balloon was installed as a filter.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Both timers report to timerEvent, where only the timer id tells them apart.
    QBasicTimer m_hideTimer;
    QBasicTimer m_expireTimer;
    bool m_bFadingOut = false;
    QWidget* m_pTipWidget = nullptr;
    QRect m_rect;
};
