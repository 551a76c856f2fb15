// The tree's private part: engines, item creation, display states and their
// icons, the right buttons, texts and the producer choice.

#include "VeskDeviceTreePrivate.h"

#include <basekit/VeskRaceCheck.h>

#include "CDefaultCtiSelWidget.h"
#include "DevicesEnum.h"
#include "VeskGenTLMenu.h"

#include <scoutlist/LumoRecordFields.h>

#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskStringUtil.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>

#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QResource>
#include <QTextCodec>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstring>

// Shared by all trees of the process and keyed by display state. fillIcons must have run before
// setItemIcon looks icons up here, or the lookup yields empty icons.
QMap<int, QIcon> VeskDeviceTreePrivate::g_AllIcons;

namespace {

// The hook lives in a function-local static, so it is constructed on first use and can be set even
// while other statics are still being initialised.
VeskDeviceTreePrivate::EngineSetup& engineSetupHook()
{
    static VeskDeviceTreePrivate::EngineSetup hook;
    return hook;
}

// A state icon that draws the image its resource name holds in the skin
// files registered at the time, rather than the one of the first paint.
class SkinIconEngine : public QIconEngine {
public:
    explicit SkinIconEngine(const QString& path)
        : m_path(path)
    {
    }
    // QIcon clones its engine when a shared icon is about to be changed. The path is the engine's
    // whole state, so a new engine on the same path is a full copy.
    QIconEngine* clone() const override { return new SkinIconEngine(m_path); }
    QString key() const override { return QStringLiteral("SkinIconEngine"); }
    // The on/off state is ignored, and of the modes only Selected makes a difference: disabled and
    // active icons look like normal ones.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // The image of the skin files registered now: another skin's files
        // hold other data under the same name.
        const QResource resource(m_path);
        // On a selected row the icon takes the skin's colour for it: the
        // connected and grabbing icons are drawn in the accent colour, which
        // a skin may also use for the selection itself.
        const bool selected = mode == QIcon::Selected;
        const QColor ink = selected
            ? Custom::getDataBaseColor(QStringLiteral("Skinkit_Selection_Icon")).color()
            : QColor();
        // Each thing that changes the pixels must be in the key. The address of the resource data
        // tells one skin's file from another's under the same name, and the ink is part of it only
        // for selected rows. An unselected 16x16 icon ends in ":16x16:" with nothing after the
        // last colon. The five-argument arg() replaces in one pass, so a percent sign in the path
        // is harmless.
        const QString cacheKey
            = QStringLiteral("VeskTreeIcon:%1:%2:%3x%4:%5")
                  .arg(m_path, QString::number(quintptr(resource.isValid() ? resource.data() : nullptr)),
                      QString::number(size.width()), QString::number(size.height()),
                      selected ? ink.name(QColor::HexArgb) : QString());
        QPixmap pixmap;
        if (!QPixmapCache::find(cacheKey, &pixmap)) {
            pixmap = QPixmap(m_path);
            // The aspect ratio is kept, so the result can be smaller than asked: a 32x16 image for
            // a 16x16 request becomes 16x8.
            if (!pixmap.isNull() && pixmap.size() != size)
                pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            // The painter is confined to this block, so it has finished with the pixmap before the
            // pixmap goes into the cache.
            if (selected && !pixmap.isNull() && ink.isValid()) {
                QPainter painter(&pixmap);
                // SourceIn keeps the alpha of the image already there and takes the colour from
                // the fill, so the shape stays and transparent pixels stay transparent.
                painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
                painter.fillRect(pixmap.rect(), ink);
            }
            QPixmapCache::insert(cacheKey, pixmap);
        }
        return pixmap;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap p = pixmap(rect.size(), mode, state);
        if (p.isNull())
            return;
        // Centres an image that does not fill the rectangle: a 16x8 one in 16x16 is drawn 4 pixels
        // down.
        const QSize s = p.size();
        painter->drawPixmap(
            QRect(
                rect.topLeft() + QPoint((rect.width() - s.width()) / 2, (rect.height() - s.height()) / 2), s),
            p);
    }
    // Reports the full requested size even if the scaled image is narrower or lower, so the layout
    // reserves the same space for each icon and paint does the centring.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

private:
    QString m_path;
};

// What setItemIcon applies for one display state. The -1 entries let a state change the picture
// alone: the grabbing rows set neither flag nor button, so those of the state before stay in
// force.
struct StateLook {
    const char* icon;
    int connected; // -1 untouched, else the flag
    int button; // -1 unchanged, else the BtnState
};

// Index = display state.
const StateLook kStates[] = {
    { nullptr, -1, -1 },
    { ":/Vesk/tree/CameraFree.png", 0, VeskDeviceTree::BtnConnect },
    { ":/Vesk/tree/CameraInUse.png", 0, VeskDeviceTree::BtnDisabled },
    { ":/Vesk/tree/CameraNoReachable.png", 0, VeskDeviceTree::BtnConnect },
    { ":/Vesk/tree/CameraConnected.png", 1, VeskDeviceTree::BtnDisconnect },
    { ":/Vesk/tree/CameraGrabbing.png", -1, -1 },
    { ":/Vesk/tree/MulticastDisConnect.png", 0, VeskDeviceTree::BtnConnect },
    { ":/Vesk/tree/MulticastConnected.png", 1, VeskDeviceTree::BtnDisconnect },
    { ":/Vesk/tree/USBDisConnect.png", -1, VeskDeviceTree::BtnConnect },
    { ":/Vesk/tree/USBInUse.png", -1, VeskDeviceTree::BtnDisabled },
    { ":/Vesk/tree/USBConnected.png", -1, VeskDeviceTree::BtnDisconnect },
    { ":/Vesk/tree/USBGrabbing.png", -1, -1 },
    { ":/Vesk/tree/USBNoReachable.png", -1, VeskDeviceTree::BtnDisabled },
    { ":/Vesk/tree/USB2DisConnect.png", -1, VeskDeviceTree::BtnConnect },
    { ":/Vesk/tree/USB2InUse.png", -1, VeskDeviceTree::BtnDisabled },
    { ":/Vesk/tree/USB2Connected.png", -1, VeskDeviceTree::BtnDisconnect },
    { ":/Vesk/tree/USB2Grabbing.png", -1, -1 },
    { ":/Vesk/tree/USB2NoReachable.png", -1, VeskDeviceTree::BtnDisabled },
    { ":/Vesk/tree/CameraLinkFree.png", -1, VeskDeviceTree::BtnConnect },
    { ":/Vesk/tree/CameraLinkConnect.png", -1, VeskDeviceTree::BtnDisconnect },
    { ":/Vesk/tree/CameraLinkNoReach.png", -1, VeskDeviceTree::BtnDisabled },
    { ":/Vesk/tree/CameraFree.png", -1, VeskDeviceTree::BtnConnect },
    { ":/Vesk/tree/CameraConnected.png", -1, VeskDeviceTree::BtnDisconnect },
    { ":/Vesk/tree/CameraGrabbing.png", -1, -1 },
    { ":/Vesk/tree/CameraInUse.png", -1, VeskDeviceTree::BtnDisabled },
    { ":/Vesk/tree/IntrefaceFree.png", -1, VeskDeviceTree::BtnConnect },
    { ":/Vesk/tree/IntrefaceOpen.png", -1, VeskDeviceTree::BtnDisconnect },
    { ":/Vesk/tree/IntrefaceInUse.png", -1, VeskDeviceTree::BtnDisabled },
};
// Derived from the table, so it follows when a row is added at the end. The position of a row is
// its state number, so inserting or reordering rows would give existing states another look. With
// the 28 rows here, states 1 to 27 have an icon. Two states may share a picture and still differ:
// 1 and 21 both show CameraFree.png, but only 1 clears the connected flag.
constexpr unsigned int kStateCount = sizeof(kStates) / sizeof(kStates[0]);

// Resource name without its ending; updateItemRightBtn appends ".png", "_sel.png" or "_dis.png".
const char kGroupBtnBase[] = ":/Skinkit/tree/Gray_refresh";

// Decodes with a codec fixed by the caller, whereas encoded() below follows the process-wide
// setting.
QString fieldText(const char* field, int width, const char* codec = "UTF-8")
{
    return VeskInterface::uchar2QString(reinterpret_cast<const unsigned char*>(field), width, codec);
}

// A device text in the process-wide device-text encoding, as
// VeskInterface::GetEncodeQStringFromChar decodes it, at most width bytes and
// up to the first NUL. Every event of a round decodes a camera's texts, so
// the UTF-8 codec is looked up once, not per text.
template <size_t N> QString encoded(const char (&field)[N], int width = static_cast<int>(N))
{
    // Being a static inside a template, this is looked up once for each array length N the
    // function is used with.
    static QTextCodec* const utf8 = QTextCodec::codecForName("UTF-8");
    // Both limits hold: a width above N cannot read past the array, and a field filled to the last
    // byte without a NUL is still bounded. A 16-byte field full of text gives size 16.
    const size_t size = strnlen(field, std::min<size_t>(N, static_cast<size_t>(width)));
    QTextCodec* codec
        = VeskInterface::GetEncodingType() == ENCODING_TYPE_UTF8 ? utf8 : QTextCodec::codecForLocale();
    return codec->toUnicode(field, static_cast<int>(size));
}

} // namespace

// There is one hook for the whole process. getThread reads it when it creates an engine, so
// engines that exist already are not touched by a later call.
void VeskDeviceTreePrivate::setEngineSetup(EngineSetup setup)
{
    engineSetupHook() = std::move(setup);
}

VeskDeviceTreePrivate::VeskDeviceTreePrivate(VeskDeviceTree* tree)
    : q(tree)
{
}

VeskDeviceTreePrivate::~VeskDeviceTreePrivate()
{
    // Engines first: each stops its worker, so no callback can still reach
    // the user data freed after them.
    m_mapEngines.clear();
    m_listSinkData.clear();
}

// Creates the engine of an interface type on first request and returns the same one afterwards.
// The map keeps ownership, so the returned pointer must not be deleted and ends with the map
// entry.
CDevicesEnum* VeskDeviceTreePrivate::getThread(unsigned int type)
{
    auto it = m_mapEngines.find(type);
    if (it != m_mapEngines.end())
        return it->second.get();
    auto engine = std::make_unique<CDevicesEnum>();
    auto data = std::make_unique<EnumEventUserData>();
    data->interfaceType = static_cast<int>(type);
    data->tree = q;
    // The sink and the setup hook come before Init, so that whatever Init starts finds both in
    // place. The engine holds a bare pointer to the user data, which stays valid when the
    // unique_ptr is moved into m_listSinkData because the object itself does not move.
    engine->RegisterEventSink(&EnumEventSink, data.get());
    if (engineSetupHook())
        engineSetupHook()(*engine, type);
    engine->Init(type, false);
    m_listSinkData.push_back(std::move(data));
    // Taken before the move, since engine is empty after it.
    CDevicesEnum* raw = engine.get();
    m_mapEngines.emplace(type, std::move(engine));
    return raw;
}

// A negative index appends the item. An index of 0 or more inserts it there and also marks it with
// ItemStayTopRole, so the index decides more than the position.
QTreeWidgetItem* VeskDeviceTreePrivate::newTreeItem(QTreeWidgetItem* parent, int type, int index)
{
    auto* item = new QTreeWidgetItem();
    item->setData(0, VeskDeviceTree::ItemTypeRole, type);
    item->setData(0, VeskDeviceTree::ItemStayTopRole, index >= 0);
    if (parent) {
        if (index < 0)
            parent->addChild(item);
        else
            parent->insertChild(index, item);
    } else {
        if (index < 0)
            q->addTopLevelItem(item);
        else
            q->insertTopLevelItem(index, item);
    }
    // Must follow the insertion: hiding is kept by the view, and on an item that belongs to no
    // tree setHidden does nothing.
    item->setHidden(!isTypeVisible(type));
    // Without expandable items the user cannot open a branch, so a new child would stay out of
    // sight under a collapsed parent.
    if (!q->itemsExpandable())
        q->expandAll();
    return item;
}

// Searches the top level only and returns the first match, or null if the group does not exist, so
// callers have to check.
QTreeWidgetItem* VeskDeviceTreePrivate::groupItem(int type) const
{
    for (int i = 0; i < q->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = q->topLevelItem(i);
        if (item->data(0, VeskDeviceTree::ItemTypeRole).toInt() == type)
            return item;
    }
    return nullptr;
}

void VeskDeviceTreePrivate::makeGigEGroupCurrent()
{
    if (QTreeWidgetItem* group = gigeGroup())
        q->setCurrentItem(group);
}

// An empty list means no filter, not that nothing is visible.
bool VeskDeviceTreePrivate::isTypeVisible(int type) const
{
    return m_listVisibleTypes.isEmpty() || m_listVisibleTypes.contains(type);
}

// Grabbing counts as connected, since a device grabs only while it is open. A state not listed
// here counts as not connected.
bool VeskDeviceTreePrivate::isConnectedState(unsigned int state)
{
    switch (state) {
    case LUMO_GIGE_CONNECTED:
    case LUMO_GIGE_GRABBING:
    case LUMO_GIGE_MULTICAST_CONNECTED:
    case LUMO_USB3_CONNECTED:
    case LUMO_USB3_GRABBING:
    case LUMO_USB2_CONNECTED:
    case LUMO_USB2_GRABBING:
    case LUMO_CAMERALINK_CONNECTED:
    case LUMO_GENTL_CONNECTED:
    case LUMO_GENTL_GRABBING:
        return true;
    default:
        return false;
    }
}

void VeskDeviceTreePrivate::fillIcons()
{
    // The map is static, so a second tree finds it filled. It need not be refilled after a skin
    // change, as the engines read their image when they paint.
    if (!g_AllIcons.isEmpty())
        return;
    // Starts at 1 because row 0 has no icon name. Each QIcon takes ownership of its engine.
    for (unsigned int state = 1; state < kStateCount; ++state)
        g_AllIcons.insert(
            static_cast<int>(state), QIcon(new SkinIconEngine(QString::fromLatin1(kStates[state].icon))));
}

// Applies a display state to a row in three independent steps: connected flag, right button, icon.
// Each step skips the write if nothing changes, so calling it again with the same state is cheap.
void VeskDeviceTreePrivate::setItemIcon(QTreeWidgetItem* item, unsigned int state)
{
    if (!item)
        return;
    const qint64 id = item->data(0, VeskDeviceTree::ItemIdRole).toInt();
    // A state beyond the table is treated like row 0, which leaves the flag and the button as they
    // are.
    const StateLook look = state < kStateCount ? kStates[state] : kStates[0];
    if (look.connected >= 0) {
        const QVariant connected = item->data(0, VeskDeviceTree::ItemConnectedRole);
        // An item that never had the flag gets it even when it is false, so that "not connected"
        // and "not known" stay distinct.
        if (!connected.isValid() || connected.toBool() != (look.connected == 1))
            item->setData(0, VeskDeviceTree::ItemConnectedRole, look.connected == 1);
    }
    if (look.button >= 0)
        updateItemRightBtn(id, static_cast<VeskDeviceTree::BtnState>(look.button));
    const int type = item->data(0, VeskDeviceTree::ItemTypeRole).toInt();
    // Items outside this type range keep their decoration, except that the GenTL grabbing state
    // sets its icon whatever the type.
    if ((type >= VeskDeviceTree::ItemGigECamera && type <= VeskDeviceTree::ItemGenTLInterface)
        || state == LUMO_GENTL_GRABBING) {
        // State 0 or one beyond the table gives an empty icon here, so for these item types the
        // old picture is cleared.
        const QIcon icon = g_AllIcons.value(static_cast<int>(state));
        const QVariant shown = item->data(0, Qt::DecorationRole);
        // Icons do not compare as values: the same icon set again would
        // repaint the row every round.
        if (!shown.isValid() || shown.value<QIcon>().cacheKey() != icon.cacheKey())
            item->setData(0, Qt::DecorationRole, icon);
    }
}

// Returns the button for a key, making it on first use. The GenTL flag counts only at creation; a
// later call with another value gets the existing button unchanged.
CustomPushButton* VeskDeviceTreePrivate::getItemRightBtn(qint64 key, bool isGenTLInterface)
{
    if (CustomPushButton* existing = m_mapRightBtns.value(key, nullptr))
        return existing;
    auto* button = new CustomPushButton(q);
    button->cSetControlClickEvent(true);
    // The button must be in the map before updateItemRightBtn is called below. That method looks
    // it up by key and calls back here if it is missing, which would recurse without end.
    m_mapRightBtns.insert(key, button);
    m_setLiveBtns.insert(button);
    button->hide();
    button->cSetUserData(isGenTLInterface);
    QObject::connect(button, &QPushButton::clicked, q, &VeskDeviceTree::onRightBtnClicked);
    updateItemRightBtn(key, VeskDeviceTree::BtnConnect);
    return button;
}

void VeskDeviceTreePrivate::updateItemRightBtn(qint64 key, VeskDeviceTree::BtnState state)
{
    // The keys -1 to -4 stand for the groups' buttons; other keys are the item ids passed on by
    // setItemIcon.
    const bool group = key >= -4 && key <= -1;
    // Groups get their images anew on every call (a skin change asks so);
    // a device's button only when its state changes.
    if (!group) {
        auto known = m_mapBtnStates.constFind(key);
        if (known != m_mapBtnStates.cend() && known.value() == state)
            return;
    }
    CustomPushButton* button = m_mapRightBtns.value(key, nullptr);
    if (!button)
        button = getItemRightBtn(key, false);
    // Recorded only after getItemRightBtn, because creating a button stores BtnConnect under the
    // same key. Asking for BtnDisabled on a new key thus stores BtnConnect first and BtnDisabled
    // last.
    if (!group)
        m_mapBtnStates.insert(key, state);
    const QStringList none;
    // Groups return early: the state passed in has no effect on them, and they are not enabled or
    // disabled here.
    if (key >= -4 && key <= -1) {
        const QString base = QString::fromLatin1(kGroupBtnBase);
        button->cSetBackgroundImage(base + QStringLiteral(".png"), Custom::Normal, none);
        button->cSetBackgroundImage(base + QStringLiteral("_sel.png"), Custom::Hover, none);
        button->cSetBackgroundImage(base + QStringLiteral("_sel.png"), Custom::Pressed, none);
        button->cSetBackgroundImage(base + QStringLiteral("_dis.png"), Custom::Disabled, none);
        return;
    }
    // BtnDisabled shares the connect images; its look comes from the "_dis" image once the button
    // is disabled below.
    const QString base = state == VeskDeviceTree::BtnDisconnect
        ? QStringLiteral(":/VeskToolBarBtn/item_disconnet")
        : QStringLiteral(":/VeskToolBarBtn/item_connect");
    button->cSetBackgroundImage(base + QStringLiteral(".png"), Custom::Normal, none);
    button->cSetBackgroundImage(base + QStringLiteral("_sel.png"), Custom::Hover, none);
    button->cSetBackgroundImage(base + QStringLiteral("_sel.png"), Custom::Pressed, none);
    button->cSetBackgroundImage(base + QStringLiteral("_dis.png"), Custom::Disabled, none);
    button->setEnabled(state != VeskDeviceTree::BtnDisabled);
}

// Drops the button from all three containers before its deletion. A state left behind would make
// updateItemRightBtn skip the images of a later button with the same key, and an address left in
// m_setLiveBtns would let rowButton return a deleted button.
void VeskDeviceTreePrivate::removeItemRightBtn(qint64 key)
{
    CustomPushButton* button = m_mapRightBtns.value(key, nullptr);
    if (!button)
        return;
    button->hide();
    m_mapRightBtns.remove(key);
    m_mapBtnStates.remove(key);
    m_setLiveBtns.remove(button);
    // Deletion waits for the event loop, so a button removed during its own clicked signal lives
    // until that has been delivered. It is hidden above because it would otherwise stay visible
    // until then.
    button->deleteLater();
}

void VeskDeviceTreePrivate::updateGroupBtnImages()
{
    // Buttons that do not exist yet are created on the way.
    for (qint64 key = -1; key >= -4; --key)
        updateItemRightBtn(key, VeskDeviceTree::BtnConnect);
}

CustomPushButton* VeskDeviceTreePrivate::rowButton(const QModelIndex& index) const
{
    const QVariant address = index.data(VeskDeviceTree::ItemRightBtnRole);
    if (!address.isValid())
        return nullptr;
    // The model holds the address as a plain number and may outlive the button. The pointer is
    // only compared with the live set, not followed, until it is known to be there.
    auto* button = reinterpret_cast<CustomPushButton*>(static_cast<quintptr>(address.toULongLong()));
    return m_setLiveBtns.contains(button) ? button : nullptr;
}

// Builds the row text, preferring the user-defined name over the model. With name "Left", model
// "M5" and serial "0042" it is "Left (0042)", and without a name "M5 (0042)".
QString VeskDeviceTreePrivate::cameraText(const _LUMO_STRUCT_DEVICE_INFO_& device)
{
    const _LUMO_DEVICE_INFO_EX_& d = device.stDevInfo;
    const QString serial = encoded(d.chSerialNumber);
    const QString model = encoded(d.chModelName);
    QString user;
    switch (d.nTLayerType) {
    case LUMO_INTERFACE_GIGE:
        // Of a GigE camera's user-defined name 16 bytes are used.
        user = encoded(d.SpecialInfo.stGigEInfo.chUserDefinedName, 16);
        break;
    case LUMO_INTERFACE_USB3:
        user = encoded(d.SpecialInfo.stUsb3VInfo.chUserDefinedName);
        break;
    case LUMO_INTERFACE_GENTL:
        user = encoded(d.SpecialInfo.stGenTLInfo.chUserDefinedName);
        break;
    case LUMO_INTERFACE_CAMERALINK:
        // CameraLink leaves the common format: the port comes first and the model is always shown,
        // as in "COM1 M5 (0042)".
        return QStringLiteral("%1 %2 (%3)")
            .arg(fieldText(d.SpecialInfo.stCamLInfo.chPortId, 64), model, serial);
    default:
        break;
    }
    return (user.isEmpty() ? model : user) + QStringLiteral(" (") + serial + QLatin1Char(')');
}

// The user-defined name and the serial number are read only if the record says it carries them.
// Without support or with an empty name, the display name is used.
QString VeskDeviceTreePrivate::interfaceText(const _LUMO_GENTL_IF_INFO_& record)
{
    if (record.bExtralInfoSupport) {
        const QString user = encoded(record.chUserDefinedName);
        if (!user.isEmpty())
            return user + QStringLiteral(" (%1)").arg(encoded(record.chSerialNumber));
    }
    return interfaceToolTip(record);
}

QString VeskDeviceTreePrivate::interfaceToolTip(const _LUMO_GENTL_IF_INFO_& record)
{
    return encoded(record.chDisplayName);
}

// Gives an empty string for a transport layer not listed.
QString VeskDeviceTreePrivate::serialOf(const _LUMO_STRUCT_DEVICE_INFO_& device)
{
    switch (device.stDevInfo.nTLayerType) {
    case LUMO_INTERFACE_GIGE:
    case LUMO_INTERFACE_USB3:
    case LUMO_INTERFACE_CAMERALINK:
    case LUMO_INTERFACE_GENTL:
        return VeskInterface::uchar2QStringLocale(
            reinterpret_cast<const unsigned char*>(device.stDevInfo.chSerialNumber),
            sizeof device.stDevInfo.chSerialNumber);
    default:
        return QString();
    }
}

void VeskDeviceTreePrivate::applyCameraText(QTreeWidgetItem* item, const _LUMO_STRUCT_DEVICE_INFO_& device)
{
    const QString text = cameraText(device);
    // Unchanged texts are not set again: each setting looks the model up.
    if (item->text(0) != text)
        item->setText(0, text);
    if (item->toolTip(0) != text)
        item->setToolTip(0, text);
}

// Takes a whole subtree out of the id lookup, children first. It does not delete items, so it
// belongs before their deletion, while the children can still be reached.
void VeskDeviceTreePrivate::forgetItems(QTreeWidgetItem* item)
{
    if (!item)
        return;
    for (int i = 0; i < item->childCount(); ++i)
        forgetItems(item->child(i));
    auto hit = m_hashCameraItems.find(item->data(0, VeskDeviceTree::ItemIdRole).toInt());
    // The id may by now belong to another item; comparing the pointers keeps that newer entry.
    if (hit != m_hashCameraItems.end() && hit.value() == item)
        m_hashCameraItems.erase(hit);
}

// Brings the GenTL engine in line with the menu by comparing its states with those applied last
// time. Only the step between zero and non-zero matters: a path going from 0 to 3 is added, from 3
// to 0 removed, and from 1 to 3 left alone.
void VeskDeviceTreePrivate::DoChangedCtiFile()
{
    CDevicesEnum* engine = getThread(LUMO_INTERFACE_GENTL);
    QMap<QString, int> current;
    m_pGenTLMenu->GetCtiStates(current);
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        const QString& path = it.key();
        const int state = it.value();
        auto applied = m_mapAppliedCti.constFind(path);
        if (applied == m_mapAppliedCti.cend()) {
            if (state != 0)
                engine->AddCtiPath(path);
        } else if (applied.value() != 0 && state == 0) {
            // Emitted before the removal, so directly connected slots run while the engine still
            // has the producer.
            emit q->sigBeforeDeleteCti(path);
            engine->RemoveCtiPath(path);
        } else if (applied.value() == 0 && state != 0) {
            engine->AddCtiPath(path);
        }
    }
    // The loop above sees only paths the menu still lists; those it has dropped are found by going
    // through the old map.
    for (auto it = m_mapAppliedCti.cbegin(); it != m_mapAppliedCti.cend(); ++it)
        if (!current.contains(it.key()))
            engine->RemoveCtiPath(it.key());
    // Replaced only now, since both loops compare against the old states.
    m_mapAppliedCti = current;
    // A producer no longer imported is reported again if it comes back.
    for (auto it = m_setReportedCti.begin(); it != m_setReportedCti.end();)
        it = m_mapAppliedCti.value(*it, -1) == 3 ? std::next(it) : m_setReportedCti.erase(it);
}

// Tells the user once about each imported producer that failed to load. All failures are collected
// and marked first and shown afterwards, so a call made while a message is open does not report
// them again.
void VeskDeviceTreePrivate::reportRefusedProducers()
{
    CDevicesEnum* engine = getThread(LUMO_INTERFACE_GENTL);
    QStringList refused;
    QList<unsigned int> statuses;
    for (auto it = m_mapAppliedCti.cbegin(); it != m_mapAppliedCti.cend(); ++it) {
        unsigned int status = 0;
        if (it.value() != 3 || m_setReportedCti.contains(it.key()))
            continue;
        // No status yet, or status 0, is not a failure. The path is not marked, so the next call
        // asks again.
        if (!engine->GetCtiLoadStatus(it.key(), &status) || status == 0)
            continue;
        m_setReportedCti.insert(it.key());
        refused.append(it.key());
        statuses.append(status);
    }
    // From here on the loop works on local lists. If the tree is deleted while a message is open,
    // guard becomes null and the remaining messages are dropped.
    QPointer<VeskDeviceTree> guard(q);
    for (int i = 0; i < refused.size() && guard; ++i) {
        const int code = static_cast<int>(statuses.at(i));
        const QString content = refused.at(i) + QStringLiteral("\r\n")
            + VeskInterface::GenerateErrorDesc(code) + QStringLiteral("\r\n")
            + VeskInterface::IntCode2DisplayCode(statuses.at(i));
        CrossPlatOutputDebugInfo(
            QStringLiteral("Imported GenTL producer cannot be loaded: %1").arg(refused.at(i)));
        CustomMessageBox::simple(nullptr, content, VeskDeviceTree::tr("The GenTL producer cannot be loaded."),
            QString(), CustomMessageBox::Error);
    }
}

// Only the fixed titles are set again. Camera and interface rows show texts from their device
// records, which do not depend on the language.
void VeskDeviceTreePrivate::retranslate()
{
    QTreeWidgetItemIterator it(q);
    for (; *it; ++it) {
        QTreeWidgetItem* item = *it;
        switch (item->data(0, VeskDeviceTree::ItemTypeRole).toInt()) {
        case VeskDeviceTree::ItemAll:
            item->setText(0, VeskDeviceTree::tr("All"));
            break;
        case VeskDeviceTree::ItemGigEVirtualRoot:
        case VeskDeviceTree::ItemUSBVirtualRoot:
            item->setText(0, VeskDeviceTree::tr("Virtual Device"));
            break;
        case VeskDeviceTree::ItemGigEOtherRoot:
            item->setText(0, VeskDeviceTree::tr("Other Device"));
            break;
        default:
            break;
        }
    }
}

// Called by an engine for each event, outside the GUI thread. It touches no items and only passes
// copies on through the tree's signal, so the tree is changed on its own thread.
void EnumEventSink(_LUMO_INTERFACE_INFO_* iface, _LUMO_STRUCT_DEVICE_INFO_* device,
    _LUMO_INTERFACE_STATE_ state, int error, void* userData)
{
    auto* data = static_cast<EnumEventUserData*>(userData);
    if (!data || !data->tree)
        return;
    _LUMO_INTERFACE_INFO_ ifaceCopy;
    _LUMO_STRUCT_DEVICE_INFO_ deviceCopy;
    // Zeroed first, so that a missing interface or device goes out as an all-zero record and the
    // receiver needs no null check.
    std::memset(&ifaceCopy, 0, sizeof ifaceCopy);
    std::memset(&deviceCopy, 0, sizeof deviceCopy);
    if (iface)
        ifaceCopy = *iface;
    if (device)
        deviceCopy = *device;
    // The comma expression runs the registration once, at the first event. C++ makes another
    // thread that arrives meanwhile wait until it is done.
    static const bool registered = (registerLumoDeviceRecordTypes(), true);
    Q_UNUSED(registered);
    const QVariant ifaceValue = QVariant::fromValue(ifaceCopy);
    const QVariant deviceValue = QVariant::fromValue(deviceCopy);
    // The records are shared with the queued call's copies, read on the GUI
    // thread (see onEventSink).
    VeskRaceCheck::handOver(ifaceValue.constData());
    VeskRaceCheck::handOver(deviceValue.constData());
    // The interface type comes from the user data of the engine's sink, so it is known even when
    // the event carries no interface record.
    emit data->tree->sigEventSink(
        ifaceValue, deviceValue, static_cast<int>(state), error, data->interfaceType);
}
