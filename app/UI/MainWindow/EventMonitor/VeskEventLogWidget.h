#pragma once

#include <skinkit/CustomMainWindow.h>

#include <VeskCameraControl.h>

#include <QMap>
#include <QPointer>
#include <QString>

#include <atomic>
#include <mutex>

class CustomCheckBox;
class CustomFolderSelectWidget;
class CustomLabel;
class CustomPushButton;
class QHBoxLayout;
class VeskEventLogTableView;

// The event monitor of one camera or GenTL interface: the events the device
// sends over its messaging channel, listed with their time stamps and, with
// auto save, appended to a text file.
//
// How the central window drives it (GUI thread):
//   - when a connection or an interface opening ends:
//       VeskEventLogWidget::prepare(id, centralWindow)   (the window is made
//       hidden on its first look-up: until the user shows it and turns the
//       log on, it has nothing to keep)
//   - command 54:        VeskEventLogWidget::showEventWidget(id)
//   - item renamed:      if (auto* w = VeskEventLogWidget::made(id)) w->setTitltText(text)
//     (a window made later takes the name from the task)
//   - disconnect or interface closed: VeskEventLogWidget::release(id)
// The camera task's eventLog hook is OnCameraEvent (installed at start-up).
//
// Threads: the windows, the map's changes and everything but OnCameraEvent
// belong to the GUI thread. OnCameraEvent runs on the SDK's event thread and
// holds s_mapMutex (which guards m_pInstanceMap) across the look-up, the
// formatting and the file write, so release cannot delete a window it is
// using. Lock order: s_mapMutex before the table's locks.
class VeskEventLogWidget : public CustomMainWindow {
    Q_OBJECT
public:
    // Bit of the log flags for messaging-channel events.
    static constexpr int kMsgChannelLog = 4;

    // The window of a camera: null when there is no task manager or no task
    // for the identifier; the existing window; else, with a parent or for a
    // prepared camera, a new hidden window. GUI thread only.
    static VeskEventLogWidget* instance(long cameraId, QWidget* parent);
    // Lets the camera's window be made under the parent on its first
    // look-up. GUI thread only.
    static void prepare(long cameraId, QWidget* parent);
    // The camera's window if it has been made, else null. GUI thread only.
    static VeskEventLogWidget* made(long cameraId);
    // Shows the camera's existing window, moved off any other monitor
    // window it would cover; unknown identifiers do nothing.
    static void showEventWidget(long cameraId);
    // Deletes the camera's window, or forgets its preparation; unknown
    // identifiers do nothing.
    static void release(long cameraId);
    // The camera task's event hook: hands the record to the camera's window,
    // if there is one. Any thread.
    static void OnCameraEvent(long cameraId, _VESK_EVENT_OUT_INFO_* info);

    // The text of an event's time stamp: ticks over the tick frequency in
    // seconds with eight decimals; a frequency of 0 shows raw ticks.
    static QString eventTimeText(unsigned long long ticks, unsigned long long tickFrequency);

    VeskEventLogWidget(long cameraId, QWidget* parent);
    ~VeskEventLogWidget() override;

    // Formats one event and hands it to the table. From another thread only
    // through OnCameraEvent.
    void addMsgChannelLog(_VESK_EVENT_OUT_INFO_* info);
    void setTitltText(const QString& text);

    long cameraId() const { return m_lCameraId; }
    int logFlags() const { return m_nLogFlags.load(); }
    VeskEventLogTableView* tableView() const { return m_pTable; }

public slots:
    void on_changeFile();
    void on_autoSaveStateChg(int nState);
    void on_logStateChg(int nState);
    void on_clearLogClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void initUI();
    void newCtrInstance();
    bool connectSignals();
    void updateDisplayText();
    void setTextEditStyle();
    void setLabelStyle(CustomLabel* label);
    QHBoxLayout* createTopLayout();
    QHBoxLayout* createMiddleLayout();
    QHBoxLayout* createBottomLayout();
    QHBoxLayout* createMidRowLayout(QWidget* first, QWidget* second);
    QString sourceName() const;

    std::atomic<int> m_nLogFlags { 0 };
    long m_lCameraId = -1;
    CustomLabel* m_pAutoSaveLabel = nullptr;
    CustomLabel* m_pSavePathLabel = nullptr;
    CustomLabel* m_pMsgChannelLabel = nullptr;
    CustomCheckBox* m_pAutoSaveBox = nullptr;
    CustomCheckBox* m_pMsgChannelBox = nullptr;
    VeskEventLogTableView* m_pTable = nullptr;
    CustomPushButton* m_pClearBtn = nullptr;
    CustomFolderSelectWidget* m_pPathEdit = nullptr;

    static QMap<long, VeskEventLogWidget*> m_pInstanceMap; // guarded by s_mapMutex
    static QMap<long, QPointer<QWidget>> s_pendingParents; // GUI thread only
    static std::mutex s_mapMutex;
};
