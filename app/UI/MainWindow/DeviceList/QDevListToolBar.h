#pragma once

#include "VeskCommonTypes.h"

#include <skinkit/CustomToolBar.h>

class CustomPushButton;
class QButtonGroup;

// The strip of four buttons above the device tree: connect or disconnect
// the current camera, start or stop its acquisition, and start or stop the
// acquisition of every open camera. A click emits the button's command id;
// the device list adds the current item's identifier. The buttons show the
// state of the central window's current camera. GUI thread only.
class QDevListToolBar : public CustomToolBar {
    Q_OBJECT
public:
    // The command ids the buttons emit.
    enum Command {
        CommandConnect = 45,
        CommandGrabbing = 46,
        CommandBatchStart = 49,
        CommandBatchStop = 50,
    };

    // Throws std::bad_alloc when a part cannot be built.
    explicit QDevListToolBar(QWidget* parent = nullptr);
    ~QDevListToolBar() override;

    // Shows the state of a camera or GenTL interface (-1: none).
    void UpdateToolBarBtn(long id);
    void EnableToolbarBtns(bool enable);
    // Both batch buttons enabled when enable is true or some registered
    // camera is connected.
    void updateBatchGrabbingBtnState(bool enable);
    void UpdateConnectBtnImg(bool connected);
    void UpdateContinousShotBtn(bool grabbing);
    void UpdateShortCutTips();
    void RefreshWidgetInfo();
    // Two blanks and the shortcut's text; empty without settings.
    QString GetShortCutString(_SHORTCUT_KEY_EVENT_ shortcut) const;

    CustomPushButton* button(Command command) const;
    bool isConnectedLook() const { return m_bConnected; }
    bool isGrabbingLook() const { return m_bGrabbing; }

    bool InitWidget();
    bool InitCtrl();
    bool InitSignals();
    bool InitLayout();
    void Release();

signals:
    void SigToolBarBtnClicked(int nIndex);

protected:
    void changeEvent(QEvent* event) override;

private:
    CustomPushButton* makeButton(const char* objectName, Command command);
    static void setImages(CustomPushButton* button, const QString& stem);

    bool m_bConnected = false;
    bool m_bGrabbing = false;
    QButtonGroup* m_pButtonGroup = nullptr;
    CustomPushButton* m_pConnectBtn = nullptr;
    CustomPushButton* m_pGrabbingBtn = nullptr;
    CustomPushButton* m_pBatchStartBtn = nullptr;
    CustomPushButton* m_pBatchStopBtn = nullptr;
};
