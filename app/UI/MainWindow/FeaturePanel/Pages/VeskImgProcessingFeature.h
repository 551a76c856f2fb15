#pragma once

#include <IVeskFeatureWidget.h>
#include <IVeskListen.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>

class MyVeskCustomScrollArea;
class QEvent;
class QLUTDrawWidget;
class QResizeEvent;
class VeskFeatureTree;
struct _DRAW_MODE_CHANGE_INFO_;

// Node name (or embedded-information name) -> untranslated English text of
// the page's own rows.
const QMap<QString, QString>& getImgTransMap();
// The camera nodes the "Other Features" group borrows, in row order.
const QStringList& getAdvanceOtherFeatureList();

// One entry of a camera's event table: an "EventSelector" entry.
struct stEventControlItemInfo {
    QString strName; // symbolic name, also the table's key
    QString strDisplayName;
    QString strTranslateName; // the device's own text of the entry
    qint64 nValue = 0;
};

// The "Advanced Features" page of the feature panel (page kind 3). For every
// camera it builds a tree of its own that mixes camera nodes borrowed from
// the camera's feature tree with rows whose node names begin "Custom_",
// which only this page understands: groups for ROI and AOI drawing, embedded
// information, event notifications, the colour-correction matrix, other
// image features (binning, decimation, shading, corrections) and the
// look-up table. The LUT rows drive the curve editor (QLUTDrawWidget), which
// stands centred below the tree view; both scroll together in one area
// whose wheel is switched off while the pointer is over the editor, so that
// the editor's zoom never scrolls the page.
//
// The tree view keeps the height of its visible rows (it does not scroll
// itself); the container under the scroll area is that height plus the
// editor's while the editor shows.
//
// Listener messages: 5 (recording or capturing changed) locks the ROI
// restore command while the camera records or captures; 8 (drawing
// notices) goes to the ROI/AOI rows; 18 (the feature tree's first full
// read ended) refreshes the page's own rows.
//
// GUI thread only.
class VeskImgProcessingFeature : public IVeskFeatureWidget, public IVeskListen {
    Q_OBJECT
public:
    explicit VeskImgProcessingFeature(QWidget* parent = nullptr);
    ~VeskImgProcessingFeature() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool setFeatureValue(const QString& tagName, const QString& nodeName, const QVariant& value) override;
    bool afterSetFeatureValue(const QString& nodeName) override;
    void itemValueChanged(VeskPropertyTreeItem* item) override;
    void itemVisibleStateChanged(VeskPropertyTreeItem* item) override;
    void itemExpandStateChanged(VeskPropertyTreeItem* item, bool expanded) override;
    void itemSpecialInfoChanged(VeskPropertyTreeItem* item, int special) override;
    void resetCamaraID(long cameraId) override;
    void removeCameraID(long cameraId) override;
    void setExpandedAll(bool expanded) override;
    void updateValue() override;
    void translate() override;
    void createTransMap() override;
    VeskPropertyTreeItem* creatRootItem() override;
    void resetSpecialItemValue() override;
    bool watchesItem(const VeskPropertyTreeItem* item) const override;

    void notify(int message, void* data) override;

    // The panel calls it each time the page becomes current.
    void afterCurrentTabShow();
    bool isSupportROIDraw() const { return true; }

    // ---- the region drawing (ROI and AOI rows) ----
    // The ROI and AOI groups: camera nodes borrowed from the camera's tree,
    // hidden draw items that mirror them while a rectangle is drawn, the
    // draw button (where the camera and the board allow drawing) and the
    // restore command.
    void createROIItems(VeskPropertyTreeItem* group);
    void createAOIItems(VeskPropertyTreeItem* group);
    // Enter or leave drawing of a kind (the draw button's request: 0 draw a
    // new rectangle, 1 edit the present one, -1 released). A refused or
    // failed switch leaves the drawing mode as it was.
    bool setCustomROIDraw(int request);
    bool setCustomAOIDraw(const QVariant& request);
    // Moves the partner's limit of a typed draw value (offset with the size
    // of its axis); a value outside the item's own range is refused.
    bool setCustomAOIROIValue(const QString& nodeName, int newValue);
    // Centres the drawn rectangle of a kind inside the camera's image area.
    bool setROIAOICenterValue(bool roi);
    // Flags: 4 loads the draw items from the camera nodes, 8 shows the draw
    // items or the camera nodes by the drawing mode, 2 writes the drawn
    // rectangle to the camera, 1 (without 2) writes the full extent. A ROI
    // write on a grabbing camera stops recording and acquisition around it.
    bool resetROIAOIValue(int flags, bool roi, bool editable);
    bool recoverROIAOIMax(bool roi);
    // Sends listener message 8 with the page's draw kind and camera.
    void notifyDrawModeChange(int request, bool valuesChanged);
    // Whether a rectangle can be drawn over a camera's view now: its view
    // shown, a frame received and a view state that allows zooming. Only
    // tests replace it; null puts the real check back.
    using DrawConditionFn = std::function<bool(long cameraId)>;
    static void setDrawConditionFn(DrawConditionFn fn);
    int currentDrawKind() const { return m_nCurrentDrawKind; }

    // ---- embedded information and event rows ----
    // Each row carries two check boxes (a left and a right half, one name
    // each); the first row of a group holds the "All" box. Embedded
    // information goes through "ChunkModeActive" and the bit register
    // "ChunkEnable_Reg" on a camera with chunk data, else through the
    // frame-specific bit register "FrameSpecInfo_Reg"; events through
    // "EventSelector" and "EventNotification", which a lock node named in
    // the camera's GenICam XML may lock.
    void createWaterMarkItems(VeskPropertyTreeItem* group);
    void createEventControlItems(VeskPropertyTreeItem* group);
    // Build the rows once (a group holding only its first row); a null group
    // is the page's. Outside the tree's construction (create false) the new
    // rows are announced to the view.
    void initWaterMarkItems(VeskPropertyTreeItem* group, VeskPropertyTreeItem* item, bool create);
    void initEventControlItems(VeskPropertyTreeItem* group, VeskPropertyTreeItem* item, bool create);
    // Flags: 1 enabling, 2 check states from the camera, 4 visibility.
    void updateWatermarkState(int kind, VeskPropertyTreeItem* group, VeskPropertyTreeItem* item);
    void updateEventState(int kind, VeskPropertyTreeItem* group, VeskPropertyTreeItem* item);
    void updateAllWatermarkCheckState(VeskPropertyTreeItem* group);
    void updateAllEventControlCheckState(VeskPropertyTreeItem* group);
    // A click on a half: false when the camera refused or could not be read,
    // so that the box goes back.
    bool setWaterMarkItemValue(const QString& nodeName, const QVariant& value);
    bool setEventItemValue(const QString& nodeName, const QVariant& value);
    bool setOrGetChunkModeActive(bool set, bool& active);
    bool setOrGetChunkEnable_Reg(bool set, int& value);
    bool setOrGetFrameSpecInfo_Reg(bool set, int& value);
    // Selects the event (its "EventSelector" value), writes its notification
    // when set and reads it back into on; false when any of the three fails.
    bool setOrGetEventNotification_Reg(bool set, int event, bool& on);
    // The bit of an embedded-information name in either register; -1 for
    // any other name.
    static int getWaterMarkMapValue(bool chunk, const QString& name);
    bool getInfoMap(const QString& selector, QMap<QString, stEventControlItemInfo>& table);
    // The "EventSelector" value of an event of the current camera; 0 for a
    // name its table does not hold.
    int getEventMapValue(const QString& name);
    int cachedWatermarkRegister() const { return m_nWaterMarkRegister; }
    // The node that locks the current camera's "EventNotification"; empty
    // when its XML names none.
    QString eventLockNodeName() const { return m_mapEventLockNodeNames.value(m_lCameraID); }
    // The event table of a camera, made on first use; the current camera's.
    QMap<QString, stEventControlItemInfo>& eventTable(long cameraId);
    QMap<QString, stEventControlItemInfo>& getEventEnumationMap() { return eventTable(m_lCameraID); }
    bool hasEventTable(long cameraId) const { return m_mapEventTables.contains(cameraId); }

    // ---- the look-up table ----
    bool setLUTValue(const QString& nodeName, const QVariant& value);
    QLUTDrawWidget* curveEditor() const { return m_pLUTDrawWidget; }
    MyVeskCustomScrollArea* scrollArea() const { return m_pScrollArea; }
    QWidget* container() const { return m_pContainer; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A new skin repaints the background in its colour.
    void customEvent(QEvent* event) override;

private:
    void applySkinBackground();
    void createLUTItems(VeskPropertyTreeItem* group, VeskFeatureTree* tree);
    void createCCMItems(VeskPropertyTreeItem* group, VeskFeatureTree* tree);
    // The LUT rows and the editor after "LUTEnable" showed or hid.
    void followLUTEnableVisibility(VeskPropertyTreeItem* lutEnable);
    // Shows the editor when "LUTEnable" and its group show, else hides it;
    // true when it then shows.
    bool placeCurveEditor(VeskPropertyTreeItem* lutEnable);
    // The editor follows the current camera once a user can see it and its
    // group has stayed chosen for the double-click time.
    void bindCurveEditor();
    void followCurrentCamera();
    // A drawing notice of listener message 8.
    void onDrawModeChanged(const _DRAW_MODE_CHANGE_INFO_* info);
    // The restore command's row: leaves drawing of its kind, then writes
    // the full extent under the loading dialog.
    bool restoreMaximum(bool roi);
    bool drawingPossible() const;
    void refreshCCMValueRow();
    void fitContainerHeight();
    // Adds an item of the camera's tree to those the current camera's rows
    // watch without borrowing it.
    void watch(long cameraId, VeskPropertyTreeItem* item);
    // The shown texts of a row's halves in the language in force.
    void applyMarkTexts(VeskPropertyTreeItem* row, bool event);
    // A new row of a group with the two halves' names.
    VeskPropertyTreeItem* createMarkRow(VeskPropertyTreeItem* group, const QString& nodeName, bool event,
        const QString& left, const QString& right);
    void announceRows(VeskPropertyTreeItem* group, int first);
    // The selectors' entries may be read while the page's tree is being
    // built, when no notice of them reaches the page: the rows are built
    // once the camera's rows are shown or its tree has read everything.
    void buildMissingRows();

    int m_nCurrentDrawKind = -1;
    int m_nWaterMarkRegister = -1;
    QMap<long, QMap<QString, stEventControlItemInfo>> m_mapEventTables;
    // Per camera: the rows of two cameras may be built one after the other.
    QMap<long, QString> m_mapEventLockNodeNames;
    // The tree items each camera's rows watch without showing them.
    QMap<long, QList<VeskPropertyTreeItem*>> m_mapWatched;
    QLUTDrawWidget* m_pLUTDrawWidget = nullptr;
    // Runs while the shown editor waits to follow the current camera.
    QTimer m_followTimer;
    QWidget* m_pContainer = nullptr;
    MyVeskCustomScrollArea* m_pScrollArea = nullptr;
};
