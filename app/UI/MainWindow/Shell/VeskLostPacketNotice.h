#pragma once

#include <QFrame>
#include <QObject>
#include <QPointer>

class CustomCheckBox;
class CustomLabel;
class CustomPushButton;

// The notice shown over the main window when a camera view reports serious
// packet loss: it offers to open the bandwidth panel filled with the current
// and achievable bandwidth of every grabbing camera, or to ignore the loss
// (for the rest of the program's run with its check box).
//
// The central window holds one, built at start-up, and connects every
// camera view's SigLostPacketSerious() to OnLossPacketSerious(). The notice
// floats over COMMONINTERFACE::mainWindow() as a child frame; it needs the
// multi-view (COMMONINTERFACE::multiView()) and the bandwidth panel bound to
// VeskBandwidthAdjustInfoTools. Its texts follow language changes by
// themselves. GUI thread only.
class VeskLostPacketNotice : public QObject {
    Q_OBJECT
public:
    explicit VeskLostPacketNotice(QObject* parent = nullptr);
    ~VeskLostPacketNotice() override;

    // Current, at the largest and at the smallest inter-packet delay, in
    // Mbit/s; false when the camera has no connection or a node cannot be
    // read.
    static bool CalCameraBandwidth(long id, unsigned& current, unsigned& atMaxDelay, unsigned& atMinDelay);
    // (P - 36) / (P + 18 + delay) * 1000 for a packet size P, in single
    // precision and truncated; 0 where it would not be a positive number.
    static unsigned bandwidthAtDelay(long long packetSize, long long delay);

    // Closes and deletes the shown notice and builds a new, hidden one.
    void ReCreateLostPackageDlg();
    // Re-sets the texts of the notice.
    void RefreshWidgetInfo();

    QFrame* frame() const { return m_pFrame.data(); }
    bool isSuppressed() const { return m_bSuppressed; }
    // The Settings dialog's "Packet Loss Prompt" switch, negated.
    void setSuppressed(bool suppressed) { m_bSuppressed = suppressed; }

public slots:
    void OnLossPacketSerious();
    void onButtonClicked();
    // 0 suppresses further notices; any other value adjusts. Closes the
    // sending widget.
    void OnSigAdjustMsgBtn(int nType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adjustBandwidth();

    QPointer<QFrame> m_pFrame;
    CustomLabel* m_pLabel = nullptr;
    CustomCheckBox* m_pCheckBox = nullptr;
    CustomPushButton* m_pIgnoreBtn = nullptr;
    CustomPushButton* m_pAdjustBtn = nullptr;
    bool m_bSuppressed = false;
};
