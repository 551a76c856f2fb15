#pragma once

#include "VeskStatusItems.h"

#include <QVector>
#include <QWidget>

class CustomLabel;
class CustomPushButton;
class VeskStatusItemLabel;
class IVeskStatusItemChecked;
class QHBoxLayout;

// The row of sixteen status items under a view's image, with the button
// that opens the item chooser at its left and the navigator button at its
// right. It shows the texts the view hands it and the items the chooser
// marks; it computes nothing itself.
class QPrevStatusBar : public QWidget, public VeskStatusItems {
    Q_OBJECT
public:
    explicit QPrevStatusBar(QWidget* parent);
    ~QPrevStatusBar() override;

    // Who answers which items are chosen; without one the parent widget is
    // asked when it implements the question (the camera view does).
    void SetStatusItemChecker(IVeskStatusItemChecked* checker) { m_pChecker = checker; }

    void SetLineRate(const QString& text);
    void SetFrameRate(const QString& text);
    void SetRecvFrameNum(long number);
    void SetBandWidth(const QString& text);
    void SetImageSize(const QString& text);
    void SetLostFrameNum(const QString& text);
    void SetLostPacketNum(const QString& text);
    void SetRequestResendCount(const QString& text);
    void SetResendCount(const QString& text);
    void SetDisplayRate(const QString& text);
    void SetLocate(const QString& text);
    void SetRGBInfo(int r, int g, int b);
    void SetYUVInfo(int y, int u, int v);
    void SetZoomInfo(const QString& text);
    void SetTemperatureInfo(const QString& text);
    void SetFramesProcess(int current, int total);

    void UpdateStatsBar(bool bShow);
    void UpdateLocalFileStatsBar(bool bShow, bool bSingleImage);
    void ResetStatusBarInfo();
    void SetLineCamera(bool lineCamera) { m_bLineCamera = lineCamera; }
    void SetAllStatusItemVisible(bool bVisible);
    void SetStatusBarVisible(int nIndex, bool bVisible);
    QPoint GetStatusSelectWidgetPosition();
    void OnBtnSubViewWidget();
    void Release();

    CustomLabel* itemLabel(int index) const;
    CustomPushButton* itemSelectButton() const { return m_pItemSelectBtn; }
    CustomPushButton* subViewButton() const { return m_pSubViewBtn; }
    QSize minimumSizeHint() const override;
    int localFileMode() const { return m_nLocalFileMode; }
    bool isSubViewOpen() const { return m_bSubViewOpen; }

signals:
    void SigSubViewBtnPressed();
    void SigItemSelectBtnPressed();

public slots:
    void OnItemSelectWidgetToggled(int nIndex, bool bChecked);
    void OnBtnSubView();

protected:
    // A new skin brings its own background colour.
    void customEvent(QEvent* event) override;
    // Texts, shown items and the width change what room each item gets.
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    void SetLabelStyle(CustomLabel* label);
    void applyFrameProcessWidth();
    void setItemText(int index, const QString& text);
    // Shares the row out among the shown items: each gets the width of its
    // whole text, beyond its maximum when the text needs it. When the row is
    // too narrow for all of them, the items keep their whole texts in index
    // order, the first one that no longer fits takes what is left, elided,
    // and the ones after it get no room.
    void fitItems();
    void setItemVisible(int index, bool visible);
    bool hasAllLabels() const;
    IVeskStatusItemChecked* checker() const;

    bool m_bSubViewOpen = false;
    CustomPushButton* m_pItemSelectBtn = nullptr;
    CustomPushButton* m_pSubViewBtn = nullptr;
    QVector<VeskStatusItemLabel*> m_vecLabels;
    QHBoxLayout* m_pLayout = nullptr;
    bool m_bLineCamera = false;
    // 0 camera view, 1 local file with a single image, 2 local frame sequence.
    int m_nLocalFileMode = 0;
    // The fixed width of the frame-position item in this language, -1 none.
    int m_nFrameProcessWidth = -1;
    bool m_bFitting = false;
    IVeskStatusItemChecked* m_pChecker = nullptr;
};
