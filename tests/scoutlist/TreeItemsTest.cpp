// Items, states and texts of the device tree, and how events change them:
// made-up event scripts fed into onEventSink, compared with golden dumps.

#include "TreeFixture.h"

#include "VeskDeviceTreePrivate.h"

#include <basekit/VeskFunction.h>
#include <basekit/VeskStringUtil.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>

#include <QDataStream>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextCodec>

#include <functional>

namespace {

// Two cards, as the GigE engine announces them.
const char kCards[] = R"(
0  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01  i.speed=1000  i.count=1  i.ip=192.168.10.2
0  1  0  i.kind=1  i.id=80002  i.name=eth1[192.168.20.2]  i.mac=02:00:00:00:00:02  i.speed=1000  i.count=1  i.ip=192.168.20.2
)";

// One row of the table behind the TreeHandling suite. The name serves twice, as the test's
// parameter name and as the stem of its golden file, so it must be unique and hold only letters,
// digits and underscores. Either function may be null and is then skipped; the script is played in
// every case, so it may not be null.
struct HandlingCase {
    const char* name;
    // Runs on the tree while it is still empty of script events, for settings that must already
    // hold when the first item arrives, such as the stay-top list or the visible types.
    std::function<void(VeskDeviceTree&)> before; // before the script
    const char* script;
    // Runs between the script and the dump, so whatever it changes ends up in the golden file too.
    std::function<void(VeskDeviceTree&)> after; // checks or further steps
};

// Both halves are needed. The record in ItemInfoRole holds the state as data, while
// setCameraItemIcon updates what is shown and leaves the record alone. Changing only one would
// give an item whose record and icon disagree.
void setState(VeskDeviceTree& tree, long id, _LUMO_DEV_STATE_ state)
{
    // What the device list does when a camera has been connected.
    QTreeWidgetItem* item = tree.findCameraItem(id);
    // A failed ASSERT returns from this helper only. The calling test goes on, with the failure
    // recorded.
    ASSERT_NE(item, nullptr) << id;
    // This is a copy of the stored record, so the changed state has no effect until setData writes
    // the whole record back.
    auto record = recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(item->data(0, VeskDeviceTree::ItemInfoRole));
    record.nDevState = state;
    item->setData(0, VeskDeviceTree::ItemInfoRole, QVariant::fromValue(record));
    tree.setCameraItemIcon(item, state);
}

// Plays further events from inside a case's callback, which is handed just the tree and so can't
// reach the fixture's play(). It may be called several times on one tree, and each script builds
// on the items already there.
void replayText(VeskDeviceTree& tree, const char* script)
{
    // Errors from the parser are collected and checked after the replay, so a misspelt line in a
    // script fails the test instead of quietly leaving an event out.
    QStringList errors;
    TreeScript::replay(tree, TreeScript::parse(QString::fromUtf8(script), &errors));
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// How to read the scripts: the first column is the event, where 0, 1 and 2 add, update and delete
// an interface, 3, 4 and 5 do the same for a camera, and 7 ends a round. The second is the
// transport the event came from: 1 GigE, 4 USB, 8 Camera Link, 16 GenTL. Fields starting with "d."
// describe the camera, and "n." the network card it was seen on, matched by hardware address.
const HandlingCase kHandlingCases[] = {
    { "ConnectedCameraOutlivesDeleteEvents", nullptr,
        R"(
0  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S0001  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=3  d.state=1  d.serial=S0003  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
)",
        [](VeskDeviceTree& tree) {
            // Only camera 1 is marked as connected. Camera 3 keeps the state from its event, so
            // one dump shows what the same delete events do to a connected camera and to one that
            // is not, both under a card that is then deleted.
            setState(tree, 1, LUMO_GIGE_CONNECTED);
            // Enumeration goes on reporting it free, then gone, with its card.
            replayText(tree, R"(
4  1  0  d.tl=1  d.id=1  d.state=2  d.serial=S0001  d.model=ABC-100  d.user=Renamed  n.valid=1  n.mac=02:00:00:00:00:01
5  1  0  d.tl=1  d.id=1  d.state=2  d.serial=S0001  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
5  1  0  d.tl=1  d.id=3  d.state=1  d.serial=S0003  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
2  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01
)");
        } },
    { "StayTopInOrderOfArrival",
        [](VeskDeviceTree& tree) {
            // The entries are serial numbers. S1 to S3 arrive here in list order, with the
            // unlisted X1 before them and X2 after them, so the dump shows listed cameras being
            // placed ahead of one that was there first.
            tree.setStayTopList({ "S1", "S2", "S3" });
        },
        R"(
0  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=11  d.state=1  d.serial=X1  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=12  d.state=1  d.serial=S1  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=13  d.state=1  d.serial=S2  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=14  d.state=1  d.serial=S3  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=15  d.state=1  d.serial=X2  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
)",
        nullptr },
    { "StayTopFirstEntryArrivingLast",
        [](VeskDeviceTree& tree) {
            // The hard order for insertion: S3, S2, then the unlisted X1, and S1 last. The
            // position of a new item can't be found by counting arrivals; it has to follow from
            // the list entries already present.
            tree.setStayTopList({ "S1", "S2", "S3" });
        },
        R"(
0  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=14  d.state=1  d.serial=S3  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=13  d.state=1  d.serial=S2  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=11  d.state=1  d.serial=X1  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=12  d.state=1  d.serial=S1  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
)",
        nullptr },
    { "StayTopListAppliedToListedCameras", nullptr,
        R"(
0  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=11  d.state=1  d.serial=X1  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=12  d.state=1  d.serial=S1  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=13  d.state=1  d.serial=S2  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=14  d.state=1  d.serial=S3  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
)",
        [](VeskDeviceTree& tree) {
            // The pointer is taken before the list is applied and compared afterwards, so the
            // reordering has to move existing items. Rebuilding them would fail the check even if
            // the texts came out right.
            QTreeWidgetItem* x1 = tree.findCameraItem(11);
            // X1 is not on the list but arrived first, so the three listed cameras have to be
            // moved past the current item. Taking rows out of a QTreeWidget and putting them back
            // can change the current item, which is what the check below guards.
            tree.setCurrentItem(x1);
            tree.setStayTopList({ "S1", "S2", "S3" });
            EXPECT_EQ(tree.currentItem(), x1); // the current item stays where the user put it
        } },
    { "AttachmentMatchingNoCardStaysUnderTheGroup", nullptr,
        R"(
3  1  0  d.tl=1  d.id=1  d.state=3  d.serial=S0001  d.model=ABC-100
0  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01
4  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S0001  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
)",
        nullptr },
    { "CameraOnTwoCardsGetsOneItemUnderTheFirst", nullptr,
        R"(
0  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01
0  1  0  i.kind=1  i.id=80002  i.name=eth1[192.168.20.2]  i.mac=02:00:00:00:00:02
3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S0001  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=1  d.state=3  d.serial=S0001  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:02
)",
        nullptr },
    { "VirtualAndOtherDeviceGroups", nullptr,
        R"(
3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=V1  d.model=Virtual-G  d.category=1
3  1  0  d.tl=1  d.id=2  d.state=1  d.serial=O1  d.model=Other-G  d.category=2
3  4  0  d.tl=4  d.id=30003  d.state=8  d.serial=V2  d.model=Virtual-U  d.category=1  d.ep=1,2,3,4  d.bcd=768  d.devnum=5
3  4  0  d.tl=4  d.id=30004  d.state=13  d.serial=U2  d.model=Usb-Two  d.ep=1,2,3,4  d.bcd=528  d.devnum=6
3  1  0  d.tl=1  d.id=5  d.state=1  d.serial=V3  d.model=Virtual-G  d.category=1
)",
        nullptr },
    { "BootLoaderCameraLinkAndUnknownTransportsNotListed", nullptr,
        R"(
3  4  0  d.tl=4  d.id=30001  d.state=8  d.serial=B1  d.model=Boot  d.ep=0,2,3,4  d.devnum=5
3  8  0  d.tl=8  d.id=40002  d.state=18  d.serial=C1  d.model=Line  d.port=Port0
3  1  0  d.tl=0  d.id=9  d.state=0  d.serial=T0  d.model=Unknown
4  8  0  d.tl=8  d.id=40002  d.state=18  d.serial=C1  d.model=Line  d.port=Port0
)",
        nullptr },
    { "GenTLInterfacesToldApartByProducer", nullptr,
        R"(
0  16  0  i.kind=16  g.text=IF0  g.name=Grabber A Port 0  g.pidx=1  g.id=70001
0  16  0  i.kind=16  g.text=IF0  g.name=Grabber B Port 0  g.pidx=2  g.id=70002
1  16  0  i.kind=16  g.text=IF9  g.name=Came back unnoticed  g.pidx=2  g.id=70009
3  16  0  d.tl=16  d.id=50001  d.state=21  d.serial=G1  d.model=CXP-A  d.ifid=IF0  d.pidx=2  dg.text=IF0  dg.pidx=2  dg.id=70002
3  16  0  d.tl=16  d.id=50002  d.state=21  d.serial=G2  d.model=CXP-B  d.ifid=IF0  d.pidx=1  dg.text=IF0  dg.pidx=1  dg.id=70001
3  16  0  d.tl=16  d.id=50003  d.state=21  d.serial=G3  d.model=CXP-C  d.ifid=IF7  d.pidx=1  dg.text=IF7  dg.pidx=1  dg.id=70007
1  16  0  i.kind=16  g.text=IF0  g.name=Grabber B Port 0 renamed  g.pidx=2  g.id=70002
)",
        nullptr },
    { "HiddenTypeAddedByALaterUpdate",
        [](VeskDeviceTree& tree) {
            // The list names the USB group and USB cameras but no GigE type, so of the two cameras
            // in the script only the USB one may be listed.
            tree.setVisibleItemTypes(
                { VeskDeviceTree::ItemAll, VeskDeviceTree::ItemUSBRoot, VeskDeviceTree::ItemUSBCamera });
        },
        R"(
3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S0001  d.model=ABC-100
3  4  0  d.tl=4  d.id=30002  d.state=8  d.serial=U1  d.model=Usb  d.ep=1,2,3,4  d.devnum=5
)",
        [](VeskDeviceTree& tree) {
            EXPECT_EQ(tree.findCameraItem(1), nullptr);
            // An empty list means no restriction, not that everything is hidden.
            tree.setVisibleItemTypes({});
            // Camera 1 now comes as an update, event 4, without a new add. As it has no item yet,
            // the update has to create one.
            replayText(tree, "4  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S0001  d.model=ABC-100\n");
        } },
    { "DeletedCardTakesItsCamerasFirst", nullptr,
        R"(
0  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01
0  1  0  i.kind=1  i.id=80002  i.name=eth1[192.168.20.2]  i.mac=02:00:00:00:00:02
3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S0001  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=3  d.state=1  d.serial=S0003  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=5  d.state=1  d.serial=S0005  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:02
)",
        [](VeskDeviceTree& tree) {
            // The current item is put under the card about to go, so that the deletion has to find
            // a new current item.
            tree.setCurrentItem(tree.findCameraItem(3));
            // Both signals append to this one list, which makes their order relative to each other
            // visible. Two separate spies would give only the counts.
            QStringList order;
            QObject::connect(&tree, &VeskDeviceTree::sigDeleteDeviceItem, &tree,
                [&](QTreeWidgetItem* item) { order << item->text(0); });
            // The number of children is read while the signal is being handled. It tells whether
            // the cameras were already gone when the card was announced.
            QObject::connect(&tree, &VeskDeviceTree::sigDeleteNetWorkItem, &tree, [&](QTreeWidgetItem* item) {
                order << item->text(0) + QStringLiteral(" with ") + QString::number(item->childCount());
            });
            replayText(
                tree, "2  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01\n");
            // The cameras go from last to first: 3 was added after 1 and is reported before it.
            // The card follows with 0 children. Camera 5 hangs under the other card and must not
            // appear. The cameras have no user-defined name, so their text is model and serial
            // number.
            EXPECT_EQ(
                order, QStringList({ "ABC-100 (S0003)", "ABC-100 (S0001)", "eth0[192.168.10.2] with 0" }));
            // The current item falls back to the GigE group, not to the remaining card or its
            // camera.
            EXPECT_EQ(tree.currentItem(), tree.findItem(VeskDeviceTree::ItemGigERoot, -1));
        } },
    { "DeletedGenTLInterfaceAnnouncesItsCameras", nullptr,
        R"(
0  16  0  i.kind=16  g.text=IF0  g.name=Port 0  g.pidx=1  g.id=70001
3  16  0  d.tl=16  d.id=50001  d.state=21  d.serial=G1  d.model=CXP-A  d.ifid=IF0  d.pidx=1  dg.text=IF0  dg.pidx=1  dg.id=70001
)",
        [](VeskDeviceTree& tree) {
            QTreeWidgetItem* camera = tree.findCameraItem(50001);
            tree.setCurrentItem(camera);
            // Created after the script, so it counts just what the deletion below causes.
            QSignalSpy deleted(&tree, &VeskDeviceTree::sigDeleteDeviceItem);
            replayText(tree, "2  16  0  i.kind=16  g.text=IF0  g.name=Port 0  g.pidx=1  g.id=70001\n");
            ASSERT_EQ(deleted.size(), 1);
            // Only the address is compared. The item must not be dereferenced here, since its
            // deletion has already been handled.
            EXPECT_EQ(deleted[0][0].value<QTreeWidgetItem*>(), camera);
            // The fallback is the GigE group here as well, although the deleted interface belonged
            // to GenTL.
            EXPECT_EQ(tree.currentItem(), tree.findItem(VeskDeviceTree::ItemGigERoot, -1));
            // The camera is announced as new when its interface comes back.
            replayText(tree, R"(
0  16  0  i.kind=16  g.text=IF0  g.name=Port 0  g.pidx=1  g.id=70001
3  16  0  d.tl=16  d.id=50001  d.state=21  d.serial=G1  d.model=CXP-A  d.ifid=IF0  d.pidx=1  dg.text=IF0  dg.pidx=1  dg.id=70001
)");
        } },
    // No controller is ever enumerated here; the tree still lists one reported.
    { "UsbControllerHoldsItsCameras", nullptr,
        R"(
0  4  0  i.kind=4  c.id=7  c.desc=Host controller A  c.devid=PCI-A
0  4  0  i.kind=4  c.id=8  c.desc=Host controller B  c.devid=PCI-B
1  4  0  i.kind=4  c.id=8  c.desc=Renamed, but updates are ignored  c.devid=PCI-B
3  4  0  d.tl=4  d.id=30002  d.state=8  d.serial=U2  d.model=Usb  d.ep=1,2,3,4  d.devnum=2  du.devid=PCI-B
3  4  0  d.tl=4  d.id=30004  d.state=8  d.serial=U4  d.model=Usb  d.ep=1,2,3,4  d.devnum=3  du.devid=PCI-C
3  4  0  d.tl=4  d.id=30006  d.state=8  d.serial=U6  d.model=Usb  d.ep=1,2,3,4  d.devnum=4  du.devid=PCI-A
)",
        [](VeskDeviceTree& tree) {
            // Of the three cameras in the script, 30002 names controller B, 30004 a controller
            // that was never reported, and 30006 controller A. Deleting A must therefore announce
            // one camera, not three.
            QSignalSpy deleted(&tree, &VeskDeviceTree::sigDeleteDeviceItem);
            replayText(tree, "2  4  0  i.kind=4  c.id=7  c.desc=Host controller A  c.devid=PCI-A\n");
            EXPECT_EQ(deleted.size(), 1);
            // The signal alone would not prove removal, so the camera is also looked up by its
            // identifier.
            EXPECT_EQ(tree.findCameraItem(30006), nullptr);
        } },
    { "DisabledEnumerationChangesNothing", [](VeskDeviceTree& tree) { tree.setEnableEnumDevices(false); },
        R"(
0  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01
3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S0001  d.model=ABC-100  n.valid=1  n.mac=02:00:00:00:00:01
7  1  0
)",
        [](VeskDeviceTree& tree) {
            // The round still ends.
            EXPECT_TRUE(tree.hasEnumOnce(LUMO_INTERFACE_GIGE));
        } },
};

// TreeFixture supplies the tree, play() and dump(); the gtest interface supplies the row through
// GetParam().
class TreeHandling : public TreeFixture, public ::testing::WithParamInterface<HandlingCase> { };

} // namespace

// The steps are fixed: settings, script, further steps, dump. The golden file thus records the
// final state, not the state right after the script. A case without an after function is judged by
// its dump alone.
TEST_P(TreeHandling, Dump)
{
    const HandlingCase& c = GetParam();
    if (c.before)
        c.before(tree());
    play(c.script);
    if (c.after)
        c.after(tree());
    // The case name gives the file name, for example StayTopInOrderOfArrival.txt. Renaming a case
    // means renaming its golden file.
    EXPECT_GOLDEN(QStringLiteral("%1.txt").arg(QLatin1String(c.name)), dump());
}

// The name generator replaces gtest's running index with the case name, so a single case can be
// picked with a filter and adding rows does not rename the others.
INSTANTIATE_TEST_SUITE_P(Cases, TreeHandling, ::testing::ValuesIn(kHandlingCases),
    [](const ::testing::TestParamInfo<HandlingCase>& info) { return std::string(info.param.name); });

// Every camera is re-rendered on an encoding change, wherever it hangs: under
// a card, directly under its group (every USB camera, since no controller is
// ever listed), and under the GenTL group and its interfaces, although no
// Camera Link group exists.
TEST_F(TreeFixture, EncodingChangeRerendersEveryCamera)
{
    // The locale codec and the encoding type are process-wide. The codec is remembered here so
    // that the end of the test can put it back for the tests that follow.
    QTextCodec* previous = QTextCodec::codecForLocale();
    // A fixed single-byte codec makes the wrong rendering predictable, whatever locale the machine
    // runs in: every byte becomes one character.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    VeskInterface::SetEncodingType(ENCODING_TYPE_LOCALE);
    // "Zelle-ä" in UTF-8.
    play("0  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01\n"
         "3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S1  d.user=Zelle-\xc3\xa4  n.valid=1  "
         "n.mac=02:00:00:00:00:01\n"
         "3  1  0  d.tl=1  d.id=3  d.state=3  d.serial=S3  d.user=Zelle-\xc3\xa4\n"
         "3  1  0  d.tl=1  d.id=5  d.state=1  d.serial=S5  d.user=Zelle-\xc3\xa4  d.category=1\n"
         "3  4  0  d.tl=4  d.id=30002  d.state=8  d.serial=S2  d.user=Zelle-\xc3\xa4  d.ep=1,2,3,4  "
         "d.devnum=5\n"
         "0  16  0  i.kind=16  g.text=IF0  g.name=Port 0  g.pidx=1  g.id=70001\n"
         "3  16  0  d.tl=16  d.id=50001  d.state=21  d.serial=G1  d.user=Zelle-\xc3\xa4  d.ifid=IF0  "
         "d.pidx=1  dg.text=IF0  "
         "dg.pidx=1  dg.id=70001\n"
         "3  16  0  d.tl=16  d.id=50002  d.state=21  d.serial=G2  d.user=Zelle-\xc3\xa4  d.ifid=IF5  "
         "d.pidx=1  dg.text=IF5  "
         "dg.pidx=1  dg.id=70005\n");
    // Read as ISO-8859-1, the bytes c3 a4 become two characters, U+00C3 and U+00A4, which are c3
    // 83 c2 a4 in UTF-8. The six are cameras 1, 3, 5, 30002, 50001 and 50002. The " (" before the
    // serial number ties the match to the rendered item text.
    EXPECT_EQ(dump().count(QString::fromUtf8("Zelle-\xc3\x83\xc2\xa4 (")), 6) << dump().toStdString();
    // The event left this camera with state 8. Giving it another state now lets the check further
    // down tell a kept record from one rebuilt out of the event.
    setState(tree(), 30002, LUMO_USB3_CONNECTED);

    // Created after the cameras were added, so it counts the updates of the refresh alone.
    QSignalSpy updated(&tree(), &VeskDeviceTree::sigUpdateDeviceItem);
    // The argument 0 selects UTF-8, as the next check shows. The call both changes the
    // process-wide encoding type and renders the items again.
    tree().refreshEncodeType(0);
    EXPECT_EQ(VeskInterface::GetEncodingType(), ENCODING_TYPE_UTF8);
    // One update for each camera: none left out, and none announced twice.
    EXPECT_EQ(updated.size(), 6);
    EXPECT_EQ(dump().count(QString::fromUtf8("Zelle-\xc3\xa4 (")), 6) << dump().toStdString();
    // The connected camera kept its state through the update.
    EXPECT_EQ(recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(
                  tree().findCameraItem(30002)->data(0, VeskDeviceTree::ItemInfoRole))
                  .nDevState,
        unsigned(LUMO_USB3_CONNECTED));
    EXPECT_GOLDEN(QStringLiteral("EncodingChangeRerendersEveryCamera.txt"), dump());

    // The tree goes first, so none is alive while the codec and the encoding type are set back. An
    // ASSERT added to this test's body would return before this point and leave both settings
    // changed for later tests.
    m_tree.reset();
    QTextCodec::setCodecForLocale(previous);
    VeskInterface::SetEncodingType(ENCODING_TYPE_LOCALE);
}

// ---- texts, states and the callback ---------------------------------------

TEST_F(TreeFixture, CameraTextsFollowTheirTransport)
{
    // The rule behind the rows: the user-defined name if there is one, otherwise the model,
    // followed by the serial number in brackets. All rows are played into the same tree, so each
    // needs its own identifier.
    const struct {
        const char* event;
        const char* text;
    } cases[] = {
        { "3  1  0  d.tl=1  d.id=1  d.serial=S0001  d.model=ABC-100  d.user=Line1", "Line1 (S0001)" },
        { "3  1  0  d.tl=1  d.id=3  d.serial=S0001  d.model=ABC-100", "ABC-100 (S0001)" },
        // A GigE camera's user-defined name holds at most 16 bytes.
        { "3  1  0  d.tl=1  d.id=5  d.serial=S0005  d.model=ABC-100  d.user=ABCDEFGHIJKLMNOPQRSTU",
            "ABCDEFGHIJKLMNOP (S0005)" },
        { "3  4  0  d.tl=4  d.id=30002  d.serial=U0002  d.model=USB-7  d.user=Bench  d.ep=1,2,3,4  "
          "d.devnum=2",
            "Bench (U0002)" },
        { "3  4  0  d.tl=4  d.id=30004  d.serial=U0004  d.model=USB-7  d.ep=1,2,3,4  d.devnum=2",
            "USB-7 (U0004)" },
        { "3  16  0  d.tl=16  d.id=50001  d.serial=G1  d.model=CXP-5  d.user=Left", "Left (G1)" },
        { "3  16  0  d.tl=16  d.id=50003  d.serial=G3  d.model=CXP-5", "CXP-5 (G3)" },
    };
    for (const auto& c : cases) {
        play(c.event);
        QStringList errors;
        // The identifier is read back from the event line itself, so a row does not have to state
        // it twice. front() needs the line to parse to at least one event.
        const long id = TreeScript::parse(QString::fromLatin1(c.event), &errors).front().device.nDeviceID;
        QTreeWidgetItem* item = tree().findCameraItem(id);
        ASSERT_NE(item, nullptr) << c.event;
        EXPECT_EQ(item->text(0), QString::fromLatin1(c.text));
        EXPECT_EQ(item->toolTip(0), QString::fromLatin1(c.text));
    }
}

TEST_F(TreeFixture, GenTLInterfaceTexts)
{
    // The three interfaces differ in one thing each. The first has g.extra, a serial number and a
    // user-defined name; the second lacks the name; the third has both but no g.extra, so they
    // must be ignored.
    play("0  16  0  i.kind=16  g.text=IF0  g.name=Port 0  g.pidx=1  g.id=70001  g.extra=1  g.sn=SN9  "
         "g.user=Left\n"
         "0  16  0  i.kind=16  g.text=IF1  g.name=Port 1  g.pidx=1  g.id=70002  g.extra=1  g.sn=SN9\n"
         "0  16  0  i.kind=16  g.text=IF2  g.name=Port 2  g.pidx=1  g.id=70003  g.sn=SN9  g.user=Ignored\n");
    const struct {
        int id;
        const char* text;
    } cases[] = { { 70001, "Left (SN9)" }, { 70002, "Port 1" }, { 70003, "Port 2" } };
    for (const auto& c : cases) {
        QTreeWidgetItem* item = tree().findItem(VeskDeviceTree::ItemGenTLInterface, c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(0), QString::fromLatin1(c.text));
        // The tooltip stays with g.name even when the text does not: 70001 shows "Left (SN9)" but
        // its tooltip is "Port 0", from 70001 - 70001 = 0.
        EXPECT_EQ(item->toolTip(0), QStringLiteral("Port %1").arg(c.id - 70001));
    }
}

TEST_F(TreeFixture, StatesSetFlagButtonAndIcon)
{
    play("3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S1\n"
         "3  4  0  d.tl=4  d.id=30002  d.state=8  d.serial=U2  d.ep=1,2,3,4  d.devnum=2\n");
    QTreeWidgetItem* gige = tree().findCameraItem(1);
    QTreeWidgetItem* usb = tree().findCameraItem(30002);
    // The item carries its button as an address stored in an integer, so the cast has to name the
    // same type the tree put in.
    auto* gigeButton
        = reinterpret_cast<CustomPushButton*>(gige->data(0, VeskDeviceTree::ItemRightBtnRole).toULongLong());
    auto* usbButton
        = reinterpret_cast<CustomPushButton*>(usb->data(0, VeskDeviceTree::ItemRightBtnRole).toULongLong());
    // The rows run in order on the same two items, and a state may leave the connected flag as it
    // was. Grabbing expects 1 because the row before it set it, so reordering rows can change what
    // is right.
    const struct {
        QTreeWidgetItem* item;
        CustomPushButton* button;
        _LUMO_DEV_STATE_ state;
        VeskDeviceTree::BtnState btn;
        int connected; // -1 no flag
    } cases[] = {
        { gige, gigeButton, LUMO_GIGE_CONNECTED, VeskDeviceTree::BtnDisconnect, 1 },
        { gige, gigeButton, LUMO_GIGE_GRABBING, VeskDeviceTree::BtnDisconnect, 1 }, // keeps what 4 set
        { gige, gigeButton, LUMO_GIGE_UNREACHABLE, VeskDeviceTree::BtnConnect, 0 },
        { gige, gigeButton, LUMO_GIGE_IN_USE, VeskDeviceTree::BtnDisabled, 0 },
        { gige, gigeButton, LUMO_GIGE_MULTICAST_CONNECTED, VeskDeviceTree::BtnDisconnect, 1 },
        { gige, gigeButton, LUMO_GIGE_MULTICAST_FREE, VeskDeviceTree::BtnConnect, 0 },
        { usb, usbButton, LUMO_USB3_UNREACHABLE, VeskDeviceTree::BtnDisabled, -1 },
        { usb, usbButton, LUMO_USB3_CONNECTED, VeskDeviceTree::BtnDisconnect, -1 },
        { usb, usbButton, LUMO_USB3_GRABBING, VeskDeviceTree::BtnDisconnect, -1 },
        { usb, usbButton, LUMO_USB2_IN_USE, VeskDeviceTree::BtnDisabled, -1 },
    };
    for (const auto& c : cases) {
        tree().setCameraItemIcon(c.item, c.state);
        EXPECT_EQ(TreeDump::buttonState(c.button), c.btn) << c.state;
        EXPECT_EQ(TreeDump::iconState(c.item->data(0, Qt::DecorationRole).value<QIcon>()), c.state);
        // For USB cameras the flag must never be set, which is more than being false: the role has
        // to return an invalid QVariant.
        if (c.connected >= 0)
            EXPECT_EQ(c.item->data(0, VeskDeviceTree::ItemConnectedRole).toBool(), c.connected == 1)
                << c.state;
        else
            EXPECT_FALSE(c.item->data(0, VeskDeviceTree::ItemConnectedRole).isValid());
        // The record is the caller's business.
        EXPECT_EQ(
            recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(c.item->data(0, VeskDeviceTree::ItemInfoRole)).nDevState,
            c.item == gige ? 1u : 8u);
    }
    // A state outside 1 to 27 has no icon.
    tree().setCameraItemIcon(gige, static_cast<_LUMO_DEV_STATE_>(40));
    // The last GigE row left a valid icon on this item, so a null icon here means the old one was
    // cleared, not merely that none was set.
    EXPECT_TRUE(gige->data(0, Qt::DecorationRole).value<QIcon>().isNull());
}

TEST(TreeTypes, DeviceTypeToItemType)
{
    // Pairs of transport and expected item type. The results are written as numbers, so
    // renumbering the item types fails here even if the function still returns the right name. The
    // values 2, 0 and 32 match none of the four transports and give the common fallback 3.
    const int cases[][2] = { { 1, 11 }, { 4, 12 }, { 8, 13 }, { 16, 14 }, { 2, 3 }, { 0, 3 }, { 32, 3 } };
    for (const auto& c : cases)
        EXPECT_EQ(VeskDeviceTree::deviceType2ItemType(c[0]), c[1]) << c[0];
}

TEST_F(TreeFixture, EventSinkCopiesRecordsAndEmitsEvenWithoutThem)
{
    // The signal's arguments in order, as used below: 0 the interface record, 1 the device record,
    // 2 the event, 3 the error code, 4 the transport from the user data.
    QSignalSpy spy(&tree(), &VeskDeviceTree::sigEventSink);
    EnumEventUserData data;
    data.interfaceType = 1;
    data.tree = &tree();
    EnumEventSink(nullptr, nullptr, LUMO_ENUM_BEGIN, 0, &data);
    _LUMO_STRUCT_DEVICE_INFO_ device;
    // Clears the padding and the fields not set below as well, so the struct passed to the
    // callback has no undefined bytes.
    std::memset(&device, 0, sizeof device);
    device.nDeviceID = 7;
    EnumEventSink(nullptr, &device, LUMO_DEVICE_ADD, 0, &data);
    device.nDeviceID = 8; // the copy was taken at the call
    EnumEventSink(nullptr, nullptr, LUMO_ENUM_END, 0x90006101, &data);
    // No user data, or none naming a tree: nothing.
    EnumEventSink(nullptr, nullptr, LUMO_ENUM_END, 0, nullptr);
    // A default-constructed object names no tree, which is the second way the callback can have
    // nowhere to send the event.
    EnumEventUserData orphan;
    EnumEventSink(nullptr, nullptr, LUMO_ENUM_END, 0, &orphan);

    // Five calls but three signals: the two without a tree add nothing.
    ASSERT_EQ(spy.size(), 3);
    // An invalid QVariant yields an all-zero record, which serves as the pattern for the
    // comparisons below.
    const _LUMO_STRUCT_DEVICE_INFO_ zeroDevice = recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(QVariant());
    const _LUMO_INTERFACE_INFO_ zeroIface = recordFrom<_LUMO_INTERFACE_INFO_>(QVariant());
    // Signals 0 and 2 come from the calls with null records. They still carry a record of each
    // type, filled with zeros.
    for (int i : { 0, 2 }) {
        const auto iface = spy[i][0].value<_LUMO_INTERFACE_INFO_>();
        const auto dev = spy[i][1].value<_LUMO_STRUCT_DEVICE_INFO_>();
        // memcmp also compares padding, so the records must be zeroed as memory; setting their
        // members to zero would not be enough.
        EXPECT_EQ(std::memcmp(&iface, &zeroIface, sizeof iface), 0);
        EXPECT_EQ(std::memcmp(&dev, &zeroDevice, sizeof dev), 0);
        EXPECT_EQ(spy[i][4].toInt(), 1);
    }
    // Carried under the names the program looks them up by.
    EXPECT_EQ(spy[0][0].userType(), QMetaType::type("LUMO_INTERFACE_INFO"));
    // QMetaType::type() looks the type up by name and returns 0 for an unregistered one, so this
    // fails if the type is registered only under its other name.
    EXPECT_EQ(spy[0][1].userType(), QMetaType::type("LUMO_STRUCT_DEVICE_INFO"));
    EXPECT_EQ(spy[1][1].value<_LUMO_STRUCT_DEVICE_INFO_>().nDeviceID, 7);
    EXPECT_EQ(spy[1][2].toInt(), int(LUMO_DEVICE_ADD));
    // 0x90006101 does not fit a signed int and arrives as -1879023359. Casting both sides compares
    // the same wrapped value.
    EXPECT_EQ(spy[2][3].toInt(), int(0x90006101));
}

TEST_F(TreeFixture, VariantsThatDoNotConvertAreAllZero)
{
    QSignalSpy cards(&tree(), &VeskDeviceTree::sigNewNetWorkItem);
    QSignalSpy devices(&tree(), &VeskDeviceTree::sigNewDeviceItem);
    const QString before = dump();
    // Three kinds of bad input in turn: a string where an interface record belongs, a number where
    // a device record belongs, and an event number the tree does not know. None may add an item or
    // change the dump.
    tree().onEventSink(QVariant(QStringLiteral("no record")), QVariant(), LUMO_INTERFACE_ADD, 0, 1);
    tree().onEventSink(QVariant(), QVariant(42), LUMO_DEVICE_ADD, 0, 1);
    tree().onEventSink(QVariant(), QVariant(), 99, 0, 1);
    EXPECT_EQ(cards.size(), 0);
    EXPECT_EQ(dump(), before);
    // An all-zero device has transport 0: no parent, not listed.
    EXPECT_EQ(devices.size(), 0);
}

// ---- network cards ----------------------------------------------------------

// A card without a hardware address (a tunnel with an IPv4 address) is
// announced again on every pass: it keeps its one item, holds no camera
// whose attachment is not valid, and goes with its removal.
TEST_F(TreeFixture, CardWithoutMacKeepsOneItem)
{
    // Lists the cards' texts in tree order. The type is checked because cameras without a matching
    // card are children of the same group.
    const auto cards = [this] {
        QStringList names;
        QTreeWidgetItem* gige = tree().findItem(VeskDeviceTree::ItemGigERoot, -1);
        for (int i = 0; gige && i < gige->childCount(); ++i)
            if (gige->child(i)->data(0, VeskDeviceTree::ItemTypeRole).toInt() == VeskDeviceTree::ItemNetWork)
                names << gige->child(i)->text(0);
        return names;
    };
    // The tunnel is added once and updated three times, twice unchanged and once with a new
    // address in its name. Without a hardware address it can't be recognised by that, so this
    // shows whether it is found again some other way.
    play(R"(
0  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01
0  1  0  i.kind=1  i.id=80002  i.name=tun0[10.8.0.2]
1  1  0  i.kind=1  i.id=80002  i.name=tun0[10.8.0.2]
1  1  0  i.kind=1  i.id=80002  i.name=tun0[10.8.0.2]
1  1  0  i.kind=1  i.id=80002  i.name=tun0[10.8.0.6]
3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S0001  d.model=ABC-100
)");
    // One tunnel entry, carrying the latest name.
    EXPECT_EQ(cards(), QStringList({ "eth0[192.168.10.2]", "tun0[10.8.0.6]" }));
    QTreeWidgetItem* camera = tree().findCameraItem(1);
    ASSERT_NE(camera, nullptr);
    // The camera reports no card address and the tunnel has none either. Two empty addresses must
    // not count as a match, so the camera belongs directly under the group.
    EXPECT_EQ(camera->parent(), tree().findItem(VeskDeviceTree::ItemGigERoot, -1));

    play("2  1  0  i.kind=1  i.id=80002  i.name=tun0[10.8.0.6]\n");
    EXPECT_EQ(cards(), QStringList({ "eth0[192.168.10.2]" }));
    EXPECT_EQ(tree().findItem(VeskDeviceTree::ItemNetWork, 80002), nullptr);
}

// ---- filters ----------------------------------------------------------------

TEST_F(TreeFixture, FiltersOnVendorAndModel)
{
    // The serial numbers A, B and C are the letters used in the expected results. C is a USB
    // camera with vendor and model in lower case, so the rows cover both transports and the
    // comparison without regard to case.
    const char kDevices[]
        = "3  1  0  d.tl=1  d.id=1  d.serial=A  d.vendor=Vesk  d.model=VK-1\n"
          "3  1  0  d.tl=1  d.id=3  d.serial=B  d.vendor=Other  d.model=OT-2\n"
          "3  4  0  d.tl=4  d.id=30002  d.serial=C  d.vendor=vesk  d.model=vk-3  d.ep=1,2,3,4  d.devnum=1\n";
    // State 0 switches a filter off, 1 lists only the included names, 2 drops the excluded ones. A
    // camera must pass both filters. In the row with "Nobody" the vendor filter is off, so its
    // list is ignored, and excluding VK-3 drops C, which leaves "AB".
    const struct {
        int vendorState;
        const char* vendorInclude;
        const char* vendorExclude;
        int modelState;
        const char* modelInclude;
        const char* modelExclude;
        const char* listed;
    } cases[] = {
        { 1, "", "", 0, "", "", "ABC" }, // include mode with an empty list lets everything through
        { 1, "VESK", "", 0, "", "", "AC" }, // names are compared without regard to case
        { 2, "", "/Other//", 0, "", "", "AC" }, // empty parts are dropped
        { 3, "", "", 0, "", "", "" }, // an unknown state lets nothing through
        { 0, "Nobody", "", 2, "", "VK-3", "AB" },
        { 2, "", "", 1, "vk-1/OT-2", "", "AB" },
    };
    // The filters are kept in CustomConfig.ini, which must be there to be written.
    QFile(VeskInterface::programDataPath() + QStringLiteral("/CustomConfig.ini")).open(QIODevice::WriteOnly);
    for (const auto& c : cases) {
        // All six settings are written for each row, because they persist and a value left from
        // the row before would distort the result.
        VeskInterface::setVendorFilterState(c.vendorState);
        VeskInterface::setVendorFilterInclude(QString::fromLatin1(c.vendorInclude));
        VeskInterface::setVendorFilterExclude(QString::fromLatin1(c.vendorExclude));
        VeskInterface::setModelFilterState(c.modelState);
        VeskInterface::setModelFilterInclude(QString::fromLatin1(c.modelInclude));
        VeskInterface::setModelFilterExclude(QString::fromLatin1(c.modelExclude));
        m_tree.reset(); // the filters are read at construction
        play(kDevices);
        QString listed;
        // The letters are added in this fixed order, so the result does not depend on where the
        // cameras stand in the tree.
        for (auto pair : { std::make_pair(1L, 'A'), std::make_pair(3L, 'B'), std::make_pair(30002L, 'C') })
            if (tree().findCameraItem(pair.first))
                listed += QLatin1Char(pair.second);
        EXPECT_EQ(listed, QString::fromLatin1(c.listed)) << c.vendorState << " " << c.modelState;
    }
}

// ---- drag -------------------------------------------------------------------

TEST_F(TreeFixture, OnlyOneConnectedCameraIsDragged)
{
    // Sets up two GigE cameras under the first card and one GenTL camera. Camera 1 keeps its free
    // state as the counterexample.
    play(kCards);
    play("3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S1  n.valid=1  n.mac=02:00:00:00:00:01\n"
         "3  1  0  d.tl=1  d.id=3  d.state=1  d.serial=S3  n.valid=1  n.mac=02:00:00:00:00:01\n"
         "3  16  0  d.tl=16  d.id=50001  d.state=21  d.serial=G1\n");
    setState(tree(), 3, LUMO_GIGE_CONNECTED);
    setState(tree(), 50001, LUMO_GENTL_GRABBING);
    // Through the model, as a drag asks for it.
    auto mime = [this](const QList<QTreeWidgetItem*>& items) {
        QModelIndexList indexes;
        for (QTreeWidgetItem* item : items) {
            // The row numbers are collected from the item up to its top-level ancestor, then
            // walked down again to build the index. A camera under a card gives three rows: group,
            // card, camera. A top-level item has no parent, so its row comes from the widget.
            QList<int> rows;
            for (QTreeWidgetItem* at = item; at; at = at->parent())
                rows.prepend(at->parent() ? at->parent()->indexOfChild(at) : tree().indexOfTopLevelItem(at));
            QModelIndex index;
            for (int row : rows)
                index = tree().model()->index(row, 0, index);
            indexes << index;
        }
        // The caller owns the returned object, hence the unique_ptr at both places of use. A null
        // result means that no drag starts.
        return tree().model()->mimeData(indexes);
    };
    QTreeWidgetItem* free = tree().findCameraItem(1);
    QTreeWidgetItem* connected = tree().findCameraItem(3);
    QTreeWidgetItem* gentl = tree().findCameraItem(50001);
    QTreeWidgetItem* card = tree().findItem(VeskDeviceTree::ItemNetWork, 80001);
    // Refused are two cameras at once even though both are connected, a card, a camera that is not
    // connected, and an empty selection.
    for (const QList<QTreeWidgetItem*>& refused :
        QList<QList<QTreeWidgetItem*>> { { connected, gentl }, { card }, { free }, {} }) {
        std::unique_ptr<QMimeData> none(mime(refused));
        EXPECT_EQ(none, nullptr) << refused.size();
    }
    for (auto pair : { std::make_pair(connected, 3), std::make_pair(gentl, 50001) }) {
        std::unique_ptr<QMimeData> data(mime({ pair.first }));
        ASSERT_NE(data, nullptr);
        const QByteArray payload = data->data(QStringLiteral("VeskDragTreeWidgetFormat"));
        // One signed 32-bit integer, big-endian.
        ASSERT_EQ(payload.size(), 4);
        // QDataStream reads big-endian by default. 50001 is 0xc351, so its payload is 00 00 c3 51.
        qint32 id = 0;
        QDataStream(payload) >> id;
        EXPECT_EQ(id, pair.second);
        // Checks the byte order without QDataStream: the last byte has to be the lowest one, 0x51
        // for 50001 and 0x03 for 3.
        EXPECT_EQ(static_cast<unsigned char>(payload[3]), static_cast<unsigned char>(pair.second & 0xff));
    }
}

// ---- rounds recorded from the real engines ----------------------------------

TEST_F(TreeFixture, RecordedRoundsReplayed)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    EXPECT_GOLDEN(QStringLiteral("recorded_start.txt"), dump());
    // Unplugged and back: the camera returns with its identifier, at the end
    // of its card's list.
    playFile(QStringLiteral("scripts/recorded_unplug.events"));
    // The second recording is played onto the tree the first one left, so this dump depends on
    // both files and on their order.
    EXPECT_GOLDEN(QStringLiteral("recorded_unplug.txt"), dump());
    EXPECT_TRUE(tree().hasEnumOnce(LUMO_INTERFACE_GIGE | LUMO_INTERFACE_USB3 | LUMO_INTERFACE_GENTL));
}

// On a selected row a camera's state icon is drawn in the skin's colour for
// icons on the selection: in the light skin the connected and grabbing icons
// are of the selection's own blue and vanished on it.
TEST_F(TreeFixture, SelectedRowsDrawTheirIconsInTheSelectionsIconColour)
{
    ASSERT_TRUE(TreeTest::loadSkin(QStringLiteral("GrayWhite")));
    play("3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S1\n");
    QTreeWidgetItem* gige = tree().findCameraItem(1);
    ASSERT_NE(gige, nullptr);
    const QColor ink = Custom::getDataBaseColor(QStringLiteral("Skinkit_Selection_Icon")).color();
    const QColor selection = Custom::getDataBaseColor(QStringLiteral("Skinkit_Selection")).color();
    // If the skin used one colour for both, the pixel checks below could pass while the icon
    // stayed invisible on the selection.
    ASSERT_NE(ink.rgb(), selection.rgb());
    for (_LUMO_DEV_STATE_ state : { LUMO_GIGE_CONNECTED, LUMO_GIGE_GRABBING, LUMO_GIGE_FREE }) {
        SCOPED_TRACE(int(state));
        tree().setCameraItemIcon(gige, state);
        const QIcon icon = gige->data(0, Qt::DecorationRole).value<QIcon>();
        const QImage selected = icon.pixmap(QSize(24, 24), QIcon::Selected).toImage();
        const QImage normal = icon.pixmap(QSize(24, 24), QIcon::Normal).toImage();
        ASSERT_FALSE(selected.isNull());
        int inked = 0;
        for (int y = 0; y < selected.height(); ++y) {
            for (int x = 0; x < selected.width(); ++x) {
                const QColor c = selected.pixelColor(x, y);
                // Pixels less than half opaque are mostly soft edges, whose colour is inexact
                // after blending and rounding, so they are not judged.
                if (c.alpha() < 128)
                    continue;
                ++inked;
                // The differences of the three channels are added up. Being off by 4 in each gives
                // 12 and passes; 5, 4 and 4 give 13 and fail.
                EXPECT_LE(
                    qAbs(c.red() - ink.red()) + qAbs(c.green() - ink.green()) + qAbs(c.blue() - ink.blue()),
                    12)
                    << x << "," << y;
            }
        }
        // Without this a fully transparent image would pass, as no pixel would have been compared
        // at all.
        EXPECT_GT(inked, 20) << "the icon keeps its shape";
        // Guards against colouring the icon in every mode: the normal rendering must still differ
        // from the selected one.
        EXPECT_NE(normal, selected) << "elsewhere it keeps its own colours";
    }
    // The skin was loaded without reference to this fixture's tree, so it is set back here for the
    // tests that follow.
    TreeTest::loadSkin(QStringLiteral("Default"));
}
