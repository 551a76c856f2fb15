#pragma once

#include <skinkit/CustomMainWindow.h>

class CustomPushButton;
class QHBoxLayout;

// The small title-less pop-up beside a toolbar's record button: one square
// button that offers the record mode the task is not in (video recording
// or continuous capture). A click tells the toolbar and closes the pop-up.
class VeskRecordModeWidget : public CustomMainWindow {
    Q_OBJECT
public:
    explicit VeskRecordModeWidget(QWidget* parent);
    ~VeskRecordModeWidget() override;

    // Chooses the large picture set for the next setRecordMode.
    void setIsFullScreen(bool fullScreen) { m_bFullScreen = fullScreen; }
    bool isFullScreen() const { return m_bFullScreen; }
    // Dresses the button for the other mode than mode (0 video, 1 capture);
    // other values change nothing.
    void setRecordMode(int mode);
    void Release();

    CustomPushButton* modeButton() const { return m_pModeBtn; }

signals:
    void SigRecordModeChanged();

private slots:
    void OnRecordBtnClicked();

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitSignals();
    bool InitLayout();

    bool m_bFullScreen = false;
    CustomPushButton* m_pModeBtn = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
};
