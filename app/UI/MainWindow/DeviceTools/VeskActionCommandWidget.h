#pragma once

#include <grabwire/GrabwireTypes.h>
#include <scoutlist/LumoDeviceRecords.h>

#include <VeskCameraControl.h>

#include <skinkit/CustomMainWindow.h>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CustomCheckBox;
class CustomLabel;
class CustomLineEdit;
class CustomListWidget;
class CustomSelectWidget;
class CustomSpinBox;
class CustomWidget;
class IVeskDeviceList;
class QTimer;
class QVBoxLayout;

// The GigE Vision action-command tool: one command with device key, group
// key and mask, at once, at a scheduled device time or periodically, through
// all or chosen network cards; the acknowledgements listed below.
//
// GUI thread only. Each issue blocks the GUI thread for the SDK's send and
// acknowledgement wait. The send timer is held while a failure message is
// open, so that periodic failures never stack boxes.
class VeskActionCommandWidget : public CustomMainWindow {
    Q_OBJECT
public:
    // Throws std::bad_alloc when the window cannot be built.
    explicit VeskActionCommandWidget(QWidget* parent = nullptr);
    ~VeskActionCommandWidget() override;

    // Binds the device list, waits for its first enumeration, lists its
    // cards (all checked) and empties the acknowledgement list.
    void SetDeviceListWidget(IVeskDeviceList* list);
    QVector<_LUMO_NETWORK_> GetCheckedNetworks();
    void InsertAcknowListItem(const QString& line);
    // The answers of one cycle, oldest first, in one change of the list.
    void InsertAcknowListItems(const QStringList& lines);
    void UpdateSendState(bool sending);
    void EnabledSendCtrls(bool enable);
    void Release();

    // The issue itself: a fresh wrapper object for each.
    static unsigned GIGE_IssueActionCommand(
        _VESK_ACTION_CMD_INFO_T* command, _VESK_ACTION_CMD_RESULT_LIST_T* results);

    // How long the first-enumeration wait lasts at most (the user can also
    // cancel it); tests shorten it.
    static void setEnumWaitTimeoutMs(int ms);
    static int enumWaitTimeoutMs();

    // For tests and screenshots.
    enum Row { DeviceKey, GroupKey, GroupMask };
    CustomLineEdit* keyEdit(Row row) const;
    CustomCheckBox* scheduledSwitch() const { return m_pScheduled; }
    CustomSelectWidget* benchmarkSelector() const { return m_pBenchmark; }
    CustomLineEdit* delayEdit() const { return m_pDelay; }
    CustomCheckBox* periodicSwitch() const { return m_pPeriodic; }
    CustomSpinBox* intervalBox() const { return m_pInterval; }
    CustomCheckBox* acknowledgeSwitch() const { return m_pAcknowledge; }
    CustomListWidget* interfaceList() const { return m_pNetworkList; }
    CustomListWidget* acknowledgementList() const { return m_pAckList; }
    QTimer* sendTimer() const { return m_pTimer; }
    bool isSending() const { return m_bSending; }
    const _LUMO_STRUCT_DEVICE_INFO_& benchmarkCamera() const { return m_stBenchmark; }
    // Binds a benchmark camera as the chooser does.
    void bindBenchmarkCamera(const _LUMO_STRUCT_DEVICE_INFO_& device);
    // How the chooser is run: its result and, when 1, the chosen camera.
    // Tests replace it; the default builds and runs VeskCamSelecteWidget.
    using ChooserRunner
        = std::function<int(VeskActionCommandWidget* owner, const QVector<_LUMO_NETWORK_>& cards,
            const QVector<_LUMO_STRUCT_DEVICE_INFO_>& devices, _LUMO_STRUCT_DEVICE_INFO_& chosen)>;
    static void setChooserRunner(ChooserRunner runner);
    // The display text of a camera: user-defined name or model, and serial.
    static QString cameraText(const _LUMO_STRUCT_DEVICE_INFO_& device);

public slots:
    void onSend();
    void onActionCommandTimer();
    void onEditingFinished();
    void onDelaySendChecked(int state);
    void onRequestAcknowledgements(int state);
    void onScheduledTimeChecked(int state);
    void onBindBtn();
    void onButtonCliked(int index);
    void onClosed();

    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    void WaitForEnumDeviceOnce();
    void InitNetWorksList();
    void InsertInterfaceListItem(const _LUMO_NETWORK_& card);
    // The check box of the card in `row`, or none.
    const CustomCheckBox* cardBox(int row) const;
    void SetScheduledTimeCtrlsVisible(bool visible);
    void SetDelaySendCtrlsVisible(bool visible);
    void RefreshWidgetInfo();
    void updateWidth();
    int contentWidth() const;
    // Width of the benchmark field that shows `text` whole, between the
    // controls' width and the widest the window grows for it.
    int benchmarkWidthFor(const QString& text) const;

    static constexpr int kControlWidth = 180;
    static constexpr int kBenchmarkMaxWidth = 320;
    // One issue with its message or acknowledgement lines.
    void issue(_VESK_ACTION_CMD_INFO_T& command);
    // A failure message, with the send timer held while it is open.
    void showFailure(const QString& text);

    CustomLabel* m_pNetworkLabel = nullptr;
    CustomListWidget* m_pNetworkList = nullptr;
    CustomLabel* m_pCommandLabel = nullptr;
    CustomLabel* m_pRowLabels[9] = {};
    CustomLineEdit* m_pKeys[3] = {};
    CustomCheckBox* m_pScheduled = nullptr;
    CustomSelectWidget* m_pBenchmark = nullptr;
    CustomLineEdit* m_pDelay = nullptr;
    CustomCheckBox* m_pPeriodic = nullptr;
    CustomSpinBox* m_pInterval = nullptr;
    CustomCheckBox* m_pAcknowledge = nullptr;
    CustomListWidget* m_pAckList = nullptr;
    CustomWidget* m_pCentral = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    QTimer* m_pTimer = nullptr;
    IVeskDeviceList* m_pDevList = nullptr;
    _LUMO_STRUCT_DEVICE_INFO_ m_stBenchmark {};
    bool m_bBenchmarkBound = false;
    bool m_bSending = false;
    // The keys as last typed: the value, or not valid (a decimal beyond 32
    // bits).
    struct Key {
        uint32_t value = 0;
        bool valid = true;
    };
    Key m_keys[3];
    // True while a failure message of this window is open.
    bool m_bMessageOpen = false;
    // The answer line and its error part in the current language.
    QString m_ackLineText;
    QString m_errorCodeText;
    // The answer line around its address and status, when it could be cut.
    QString m_ackLinePieces[3];
    bool m_ackLineCut = false;
    // The cards' check boxes, one for each row of the card list.
    QVector<QPointer<CustomCheckBox>> m_cardBoxes;
};
