#pragma once

#include <IVeskFeatureTree.h>

#include <QString>
#include <QStringList>
#include <QVariant>

class CustomDockTitleBar;
class CustomMessageBox;
class QTimer;
class QWidget;
class VeskFeatureTreeView;
class VeskPropertyTreeItem;

// The writing part of a camera's feature tree: it picks the node access by
// the item's GenICam tag, writes through the camera task, reports a refusal
// in the tree's one message box, schedules the re-read of what the write
// makes stale, and carries out the tree's reactions to particular features
// and commands (packet size, trigger mode, device reset, shading, user sets,
// white balance, the device's user name, the flat-field tool, the region
// display selector).
//
// The tree owns it and lends it its state through Host. GUI thread only;
// writes run synchronously and are not locked against the readers, which
// fill the items under the items' data lock.
class VeskFeatureTreeWriter {
public:
    // What the writer uses of the tree it writes for.
    class Host {
    public:
        // The camera the tree shows; -1 for none.
        virtual long writerCameraId() const = 0;
        // True once the tree is about to be deleted: writes are refused.
        virtual bool writerReadyForDelete() const = 0;
        // Transport type of the device (8 Camera Link).
        virtual int writerDevType() const = 0;
        // Set when acquisition stopped, so that the next "AcquisitionStart"
        // press is taken by the stop; the writer clears it.
        virtual bool& writerAcquisitionStopped() = 0;
        // The feature written last, re-read through its invalidators when
        // the invalidator timer fires.
        virtual void writerSetChangedFeature(const QString& name) = 0;
        // Started with 100 ms after every write; null when never made.
        virtual QTimer* writerInvalidatorTimer() = 0;
        // Stops the invalidator, polling and refresh timers (device reset).
        virtual void writerStopTimers() = 0;
        // ShowLoadingFeatures(show, setting) and ShowLoadingDlg(false, "").
        virtual void writerShowLoading(bool show, bool setting) = 0;
        virtual void writerHideLoading() = 0;
        // ClearTreeViewInfo.
        virtual void writerClearEditors() = 0;
        virtual VeskFeatureTreeView* writerView() = 0;
        // The tree's item of a node name, and a new entry of that table.
        virtual VeskPropertyTreeItem* writerItem(const QString& name) = 0;
        virtual void writerAddItem(const QString& name, VeskPropertyTreeItem* item) = 0;
        // Holds back the change reader's refresh of these names (none:
        // resumes).
        virtual void writerDisableUpdate(const QStringList& names) = 0;
        // Emits the tree's SigFeatureChangeOsd.
        virtual void writerFeatureChangeOsd() = 0;
        virtual CustomDockTitleBar* writerTitleBar() = 0;
        // The page: parent of the message box and of the flat-field tool.
        virtual QWidget* writerPage() = 0;

    protected:
        ~Host() = default;
    };

    // The status of a write the tree skipped because it is being deleted or
    // a camera operation runs.
    static constexpr unsigned kStatusWriteSkipped = IVeskFeatureTree::kStatusWriteSkipped;

    explicit VeskFeatureTreeWriter(Host* host);
    ~VeskFeatureTreeWriter();
    VeskFeatureTreeWriter(const VeskFeatureTreeWriter&) = delete;
    VeskFeatureTreeWriter& operator=(const VeskFeatureTreeWriter&) = delete;

    // Writes one node by its tag: 0 when the value reached the camera,
    // kStatusWriteSkipped, the camera's status, or 0x70000001 for a tag
    // without writer (and for the flat-field row, whose tool is shown).
    unsigned writeFeature(const QString& tagName, const QString& nodeName, const QVariant& value);
    // The page's write: true when the value reached the camera.
    bool setFeatureValue(const QString& tagName, const QString& nodeName, const QVariant& value)
    {
        return writeFeature(tagName, nodeName, value) == 0;
    }
    // Writes by the item's tag; with store the value goes into the item and
    // its views are told, on success only: a refused value is read back
    // from the camera instead.
    unsigned setFeatureValue(VeskPropertyTreeItem* item, const QVariant& value, bool store);

    bool OnBooleanNodeValueChanged(const QString& name, int value);
    bool OnIntegerNodeValueChanged(const QString& name, qint64 value);
    bool OnFloatNodeValueChanged(const QString& name, float value);
    // value: the entry's unsigned 32-bit value.
    bool OnEnumerationNodeValueChanged(const QString& name, qint64 value);
    bool OnStringRegNodeValueChanged(const QString& name, const QString& value);
    bool OnCommandNodeBtnClicked(const QString& name);

    // The tree's one non-modal message box; a message that comes while it
    // is open is dropped. iconStyle: CustomMessageBox::HintIconStyle.
    void ShowMessage(QWidget* parent, QString text, QString detail, QString heading, int iconStyle);
    CustomMessageBox* messageBox() const { return m_pMessageBox; }

    // The tree's reactions to a value notice (of any type but 1) and to a
    // visibility notice of an item.
    void itemValueChanged(VeskPropertyTreeItem* item);
    void itemVisibleStateChanged(VeskPropertyTreeItem* item);
    // When the page's camera is connected and current: the dock title from
    // its "DeviceUserID", else its "DeviceModelName", with its serial number,
    // else the task's camera name. Also for a camera whose file has no
    // "DeviceUserID" item.
    void refreshDockTitle();

    // Writes the current entry of "RegionDisplaySelector" again.
    bool GetOstSettingData();
    // Reads the item's node now into its value (the read succeeded: true).
    bool rereadFeatureValue(VeskPropertyTreeItem* item, bool notify);
    void SetAutoSoftwareTrig(QTimer* timer, bool enable, unsigned int periodMs);
    void OnTriggerModeChanged(int mode);

    // The flat-field tool made for a line-scan camera, or null.
    QWidget* flatFieldDialog() const { return m_pFlatFieldDlg; }
    // Ends, closes and deletes the flat-field tool (the tree drops the camera).
    void releaseFlatFieldTool();
    // Deletes the message box (the tree is released).
    void releaseMessageBox();

private:
    void writeSucceeded(const QString& name, const QString& valueText);
    void writeFailed(const QString& name, const QString& shownValue, int code, bool showBox);
    void startInvalidator();
    void notifyShading(bool executed);
    void updateDockTitle(VeskPropertyTreeItem* userId);
    void addFlatFieldTool();
    void resetViewDisplayWindows();

    Host* m_pHost;
    CustomMessageBox* m_pMessageBox = nullptr; // owned
    QWidget* m_pFlatFieldDlg = nullptr; // owned
    unsigned m_nStatus = 0; // of the write that runs
};
