#pragma once

#include <scoutlist/VeskDeviceTree.h>

#include <QHash>
#include <QIcon>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <cstring>

class CDevicesEnum;
class CustomPushButton;
class VeskGenTLMenu;

// The user data of one engine's callback.
struct EnumEventUserData {
    int interfaceType = 0;
    VeskDeviceTree* tree = nullptr;
};

// The callback every engine of a tree reports to, on the engine's worker
// thread: copies both records (a missing one as all zero) into variants and
// emits the tree's sigEventSink. It touches nothing else, so it needs no lock.
void EnumEventSink(_LUMO_INTERFACE_INFO_* iface, _LUMO_STRUCT_DEVICE_INFO_* device,
    _LUMO_INTERFACE_STATE_ state, int error, void* userData);

// The record a variant carries, or an all-zero record when it carries
// another type or nothing.
template <class T> T recordFrom(const QVariant& value)
{
    T record;
    std::memset(&record, 0, sizeof record);
    if (value.userType() == qMetaTypeId<T>())
        record = *static_cast<const T*>(value.constData());
    return record;
}

// The record a variant carries, read in place; an all-zero record when it
// carries another type or nothing.
template <class T> const T& recordIn(const QVariant& value)
{
    static const T zero = recordFrom<T>(QVariant());
    return value.userType() == qMetaTypeId<T>() ? *static_cast<const T*>(value.constData()) : zero;
}

// Everything of the tree but the widget. GUI thread only.
class VeskDeviceTreePrivate {
public:
    explicit VeskDeviceTreePrivate(VeskDeviceTree* tree);
    ~VeskDeviceTreePrivate();

    // Called with every engine a tree makes, after its callback is set and
    // before it starts. Tests give the engines canned network cards here;
    // the program leaves it empty.
    using EngineSetup = std::function<void(CDevicesEnum& engine, unsigned int type)>;
    static void setEngineSetup(EngineSetup setup);

    CDevicesEnum* getThread(unsigned int type);
    QTreeWidgetItem* newTreeItem(QTreeWidgetItem* parent, int type, int index);
    QTreeWidgetItem* groupItem(int type) const;
    QTreeWidgetItem* gigeGroup() const { return groupItem(VeskDeviceTree::ItemGigERoot); }
    void makeGigEGroupCurrent();
    bool isTypeVisible(int type) const;

    // Display states.
    void setItemIcon(QTreeWidgetItem* item, unsigned int state);
    static bool isConnectedState(unsigned int state);
    static void fillIcons();

    // Right buttons.
    CustomPushButton* getItemRightBtn(qint64 key, bool isGenTLInterface);
    void updateItemRightBtn(qint64 key, VeskDeviceTree::BtnState state);
    void removeItemRightBtn(qint64 key);
    void updateGroupBtnImages();
    // The row's button when it is one of this tree's live buttons.
    CustomPushButton* rowButton(const QModelIndex& index) const;

    // Texts.
    static QString cameraText(const _LUMO_STRUCT_DEVICE_INFO_& device);
    static QString interfaceText(const _LUMO_GENTL_IF_INFO_& record);
    static QString interfaceToolTip(const _LUMO_GENTL_IF_INFO_& record);
    static QString serialOf(const _LUMO_STRUCT_DEVICE_INFO_& device);
    void applyCameraText(QTreeWidgetItem* item, const _LUMO_STRUCT_DEVICE_INFO_& device);

    // Devices.
    int groupTypeOf(const _LUMO_STRUCT_DEVICE_INFO_& device) const;
    bool isValidDevice(const _LUMO_STRUCT_DEVICE_INFO_& device) const;
    bool passesFilter(
        int state, const QStringList& include, const QStringList& exclude, const QString& name) const;
    QTreeWidgetItem* findOrMakeGroup(QTreeWidgetItem* parent, int type);
    int getStayTopIndex(const _LUMO_STRUCT_DEVICE_INFO_& device, QTreeWidgetItem* parent) const;
    // The card item whose record holds this MAC text, an empty one included:
    // a card's own item. A device is placed under a card only through
    // findDeviceCardItem, which never matches an empty address.
    QTreeWidgetItem* findNetWorkItemByMac(const QByteArray& mac) const;
    QTreeWidgetItem* findDeviceCardItem(const QByteArray& mac) const;
    QTreeWidgetItem* findGenTLInterfaceItem(int id) const;

    // GenTL producers.
    void DoChangedCtiFile();
    void reportRefusedProducers();

    void retranslate();

    // ---- fields, in the order of the record ----
    bool m_bEnableEnum = true;
    bool m_bRightBtnVisible = true;
    VeskDeviceTree* q;
    std::map<unsigned int, std::unique_ptr<CDevicesEnum>> m_mapEngines;
    QMap<qint64, CustomPushButton*> m_mapRightBtns;
    CustomPushButton* m_pProducerBtn = nullptr;
    QList<int> m_listEndedTypes;
    QList<int> m_listVisibleTypes;
    QStringList m_listStayTop;
    VeskGenTLMenu* m_pGenTLMenu = nullptr;
    std::vector<std::unique_ptr<EnumEventUserData>> m_listSinkData;
    int m_nVendorFilterState = 2;
    int m_nModelFilterState = 2;
    QStringList m_listVendorInclude, m_listVendorExclude, m_listModelInclude, m_listModelExclude;
    QMap<QString, int> m_mapAppliedCti;
    // Imported producers already reported as not loadable; a producer is
    // reported again only after it was removed and imported anew.
    QSet<QString> m_setReportedCti;
    // The buttons of the map, for telling a live button from a stale address.
    QSet<const CustomPushButton*> m_setLiveBtns;
    // The state each button was last given, so that a round of unchanged
    // states does not set the same images again.
    QHash<qint64, int> m_mapBtnStates;
    // Camera items found by identifier, so that every event of a round does
    // not walk the whole tree; an item leaves it as it leaves the tree.
    QHash<int, QTreeWidgetItem*> m_hashCameraItems;
    void forgetItems(QTreeWidgetItem* item);

    static QMap<int, QIcon> g_AllIcons;
};
