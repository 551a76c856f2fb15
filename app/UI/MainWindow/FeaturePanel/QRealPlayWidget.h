#pragma once

#include <QPoint>
#include <QWidget>

// A fixed-size area holding an invisible rectangle in fractions of its
// width and height, dragged with the left mouse button; each move reports
// the new position of every edge. It paints nothing of its own.
class QRealPlayWidget : public QWidget {
    Q_OBJECT
public:
    QRealPlayWidget(QWidget* parent, int width, int height);
    ~QRealPlayWidget() override;

    void UpdateDrawRectLeft(float v);
    void UpdateDrawRectTop(float v);
    // Right and bottom also fix the rectangle's width and height: set left
    // and top first.
    void UpdateDrawRectRight(float v);
    void UpdateDrawRectBottom(float v);

    void JudgePointInLeftLine(float x);
    void JudgePointInRightLine(float x);
    void JudgePointInTopLine(float y);
    void JudgePointInBottomLine(float y);
    static float CheckPosValue(float v);
    void UpdateLeftInc(float v);
    void UpdateTopInc(float v);
    void Release();

    float left() const { return m_fLeft; }
    float top() const { return m_fTop; }
    float right() const { return m_fRight; }
    float bottom() const { return m_fBottom; }
    bool isPressed() const { return m_bPressed; }
    bool isInside() const { return m_bInside; }

signals:
    // One edge's new coordinate: 1 left, 2 top, 3 right, 4 bottom.
    void SigDirectDiff(int nDirection, float fDiff);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const int m_nWidth;
    const int m_nHeight;
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 1.0f;
    float m_fBottom = 1.0f;
    float m_fRectWidth = 1.0f;
    float m_fRectHeight = 1.0f;
    float m_fToleranceX = 0.0f;
    float m_fToleranceY = 0.0f;
    float m_fLeftInc = 0.0f;
    float m_fTopInc = 0.0f;
    bool m_bPressed = false;
    bool m_bInside = false;
    bool m_bInLeft = false;
    bool m_bInRight = false;
    bool m_bInTop = false;
    bool m_bInBottom = false;
    QPoint m_lastPos;
};
