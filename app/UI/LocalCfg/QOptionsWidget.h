#pragma once

#include <skinkit/CustomMainWindow.h>

class CustomListWidget;
class QBufferCfg;
class QGeneralCfgWidget;
class QHBoxLayout;
class QListWidgetItem;
class QNetworkCfg;
class QRecordingCfg;
class QScrollArea;
class QShortcutKeyCfg;
class QStackedWidget;
class QVBoxLayout;
class VeskRetransmitCfg;

// The pages of the Settings dialog; also each page's row in the list and
// its index in the stack.
enum enumOptionStackTab {
    OptionTab_General = 0,
    OptionTab_Recording = 1,
    OptionTab_Network = 2,
    OptionTab_Buffer = 3,
    OptionTab_ResendPacket = 4,
    OptionTab_Shortcut = 5,
};

// The Settings dialog: the page names on the left, the pages on the right,
// OK and Cancel below. OK checks the pages, lets each save into the
// settings and writes LocalConfig.ini once; a write that fails keeps the
// dialog open. Cancel writes nothing (the opener then calls rollback).
class QOptionsWidget : public CustomMainWindow {
    Q_OBJECT
public:
    QOptionsWidget(enumOptionStackTab tab, QWidget* parent);
    ~QOptionsWidget() override;

    void rollback();
    void cOnOKClicked() override;

    CustomListWidget* pageList() const { return m_pList; }
    QStackedWidget* stack() const { return m_pStack; }
    QGeneralCfgWidget* generalPage() const { return m_pGeneral; }
    QRecordingCfg* recordingPage() const { return m_pRecording; }
    QNetworkCfg* networkPage() const { return m_pNetwork; }
    QBufferCfg* bufferPage() const { return m_pBuffer; }
    VeskRetransmitCfg* resendPage() const { return m_pResend; }
    QShortcutKeyCfg* shortcutPage() const { return m_pShortcut; }

public slots:
    void ListOptionsRowChanged(int nIndex);

protected:
    void changeEvent(QEvent* e) override;

private:
    bool InitWidget(enumOptionStackTab tab);
    bool InitCtrl();
    bool InitOptionsList();
    bool InitLayout();
    bool InitSignals();
    void RefreshWidgetInfo();
    void Release();

    CustomListWidget* m_pList = nullptr;
    QListWidgetItem* m_pItems[6] = {};
    // Width the page list has grown by for its widest entry.
    int m_nListExtra = 0;
    // Room in the list beside an entry's text: the frame, the entries'
    // padding, the view's focus margins and the chosen entry's own indent.
    static constexpr int kEntryChrome = 26;
    QGeneralCfgWidget* m_pGeneral = nullptr;
    QRecordingCfg* m_pRecording = nullptr;
    QNetworkCfg* m_pNetwork = nullptr;
    QBufferCfg* m_pBuffer = nullptr;
    VeskRetransmitCfg* m_pResend = nullptr;
    QShortcutKeyCfg* m_pShortcut = nullptr;
    QScrollArea* m_pScrollGeneral = nullptr;
    QScrollArea* m_pScrollRecording = nullptr;
    QScrollArea* m_pScrollShortcut = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QVBoxLayout* m_pOuter = nullptr;
    QHBoxLayout* m_pInner = nullptr;
};
