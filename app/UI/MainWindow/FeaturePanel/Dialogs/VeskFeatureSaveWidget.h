#pragma once

#include <IVeskFeatureNotify.h>
#include <IVeskListen.h>

#include <skinkit/CustomMainWindow.h>

#include <QString>

#include <array>
#include <functional>

class CustomLabel;
class CustomPushButton;
class VeskPropertyTreeItem;

// The camera's user-set nodes, by name.
inline const QString cNodeUserSetCurrent = QStringLiteral("UserSetCurrent");
inline const QString cNodeUserSetSelector = QStringLiteral("UserSetSelector");
inline const QString cNodeUserSetLoad = QStringLiteral("UserSetLoad");
inline const QString cNodeUserSetSave = QStringLiteral("UserSetSave");
inline const QString cNodeUserSetDefault = QStringLiteral("UserSetDefault");
inline const QString cNodeDeviceReset = QStringLiteral("DeviceReset");
inline const QString cNodeUserSetLoadStatus = QStringLiteral("UserSetLoadStatus");

// "User Set Control" of one camera: saves the present feature values into a
// user set, loads the default or a user set, chooses the set the camera
// starts with and restarts the camera, all through the camera's user-set
// items in its feature tree (written with IVeskFeatureTree::setFeatureValue).
// Set values: 0 the default set, 1 to 3 the user sets.
//
// A load on a camera with "UserSetLoadStatus" waits, processing events every
// 200 ms, while that item's text contains "Load"; the wait also ends on a
// time limit (30 s, reported), when the dialog closes and when the camera's
// tree goes (listener event 3), after which the dialog touches none of the
// tree's items again.
//
// Threads: the dialog lives on the GUI thread. Item notices may come on the
// tree's reader threads; they are handed on as the two queued-or-direct
// signals and handled on the GUI thread, where an item pointer is only used
// while it is one of the dialog's bound items.
class VeskFeatureSaveWidget : public CustomMainWindow, public IVeskListen, public IVeskFeatureNotify {
    Q_OBJECT
public:
    // Milliseconds of a steady clock; tests drive the load wait's limit.
    using Clock = std::function<qint64()>;
    static void setClock(Clock clock);
    static constexpr qint64 kLoadTimeoutMs = 30000;
    static constexpr int kLoadPollMs = 200;

    enum NodeIndex { Current = 0, Selector, Load, Save, Default, Reset, NodeCount };
    static constexpr int kButtonCount = 12;

    VeskFeatureSaveWidget(long cameraId, QWidget* parent = nullptr);
    ~VeskFeatureSaveWidget() override;

    // Builds the dialog for the camera and runs it modally; false, showing
    // nothing, when the camera lacks a user-set node.
    static bool runForCamera(long cameraId, QWidget* parent);

    bool IsSupport() const { return m_bSupport; }
    bool InitFeaturesControls();
    // Leaves every bound item and forgets them.
    void Release();

    void notify(int event, void* data) override;
    void itemVisibleChanged(long cameraId, VeskPropertyTreeItem* item, bool visible) override;
    void itemValueChanged(
        long cameraId, VeskPropertyTreeItem* item, int type, bool needRecreateEditor) override;

    void updateLoadEnable();

    static int getBtnMapSelector(int index);
    static QString GetSelectorName(int value);
    static QString successTip(int index);

    CustomPushButton* button(int index) const;
    CustomLabel* currentSetLabel() const { return m_pLabels[3]; }
    CustomLabel* startSetLabel() const { return m_pLabels[6]; }
    bool isLoadRunning() const { return m_bLoadRunning; }

signals:
    void sigSetItemVisible(VeskPropertyTreeItem* pItem, bool bVisible);
    void sigUpdateEditorData(VeskPropertyTreeItem* pItem);

public slots:
    void onBtnClicked();
    void onSetItemVisible(VeskPropertyTreeItem* pItem, bool bVisible);
    void onUpdateEditorData(VeskPropertyTreeItem* pItem);

protected:
    // A closed dialog waits no longer.
    void hideEvent(QHideEvent* event) override;

private:
    void initUI();
    bool isBound(const VeskPropertyTreeItem* item) const;
    int itemInt(VeskPropertyTreeItem* item) const;
    void updateValueLabels();
    unsigned writeItem(VeskPropertyTreeItem* item, const QVariant& value);
    // The wait for "UserSetLoadStatus"; false when it ended other than by
    // the status.
    bool waitForLoad();

    bool m_bSupport = true;
    long m_lCameraID;
    // "Save Settings", "Load Settings", "Current Features:", the current
    // set, "Start Settings", "Current Features:", the start-up set,
    // "Device Restart".
    std::array<CustomLabel*, 8> m_pLabels {};
    std::array<CustomPushButton*, kButtonCount> m_pButtons {};
    std::array<VeskPropertyTreeItem*, NodeCount> m_pItems {};
    bool m_bLoadRunning = false;
    VeskPropertyTreeItem* m_pLoadStatusItem = nullptr;
    // Set when the camera's tree went: its items are gone.
    bool m_bTreeGone = false;
    bool m_bWaitEnded = false;
    // Status texts count only while a load waits for them.
    bool m_bWaiting = false;
};
