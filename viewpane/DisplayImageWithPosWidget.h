#pragma once

#include "DrawZoomShapeWidget.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <mutex>

class QLabel;

// The top of the image widget chain: the drawing view with a floating tip
// that follows the pointer and tells the image pixel under it (counted from
// 1) and the value of a separate buffer at that pixel, such as the depth
// map behind a grey image.
//
// Threads: UpdateData may be called from any thread (the render widget's
// frame path); it and the value lookups of mouse moves hold m_mutexData for
// the buffer, its length and its type. Everything else runs on the GUI
// thread.
class DisplayImageWithPosWidget : public DrawZoomShapeWidget {
    Q_OBJECT

public:
    explicit DisplayImageWithPosWidget(QWidget* parent);
    ~DisplayImageWithPosWidget() override;

    // Shows or hides the tip where the pointer stands, at once.
    void SetShowPosLabelSign(bool show);
    // Evaluates the tip again where the pointer stands.
    void UpdateDataInfo();
    void RaisePosLabel(bool raise);
    void SetDepthTipLabelUnit(_DEPTH_UNIT_TIP_ unit);
    // One value per image pixel, row by row: 16-bit signed for Mono16 and
    // Coord3D_C16, 32-bit signed for the maker's C32 depth; any other pixel
    // type is no depth and shows no tip. A null pointer keeps the previous
    // data.
    void UpdateData(const char* data, int length, unsigned int pixelType);
    // The value at image column x, row y (from 0); false without data for
    // the whole image or outside it.
    bool GetRangeValue(int x, int y, int* value);

    // For tests: the tip label, whether it may show, and its unit text.
    QLabel* PosLabel() const { return m_pPosLabel; }
    bool GetShowPosLabelSign() const { return m_bShowPosLabel; }
    QString DepthTipUnitText() const { return m_strDepthUnit; }

signals:
    void SigUpdatePos(QPoint pos);

public slots:
    void OnUpdatePosLabel(QPoint pos);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_bShowPosLabel = true;
    QLabel* m_pPosLabel = nullptr;
    bool m_bRaisePosLabel = false;
    // m_pValueData, m_nValueCapacity, m_nValueLength and m_nValueType. A
    // std::mutex, as for the image: a contended QMutex hands over inside
    // Qt, where the race checker cannot see it.
    std::mutex m_mutexData;
    QByteArray m_pValueData; // grows to the largest length handed in
    int m_nValueCapacity = 0;
    int m_nValueLength = 0;
    int m_nValueType = 2; // 0 16-bit, 1 32-bit, 2 no data yet
    QString m_strDepthUnit = QStringLiteral("(um)");
};
