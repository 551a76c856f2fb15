// Adding a GigE camera by its address over the real GigE engine and the
// stand-in, which answers addresses in process (nothing goes on any
// network), and the removal of an imported GenTL producer from its
// interface's menu over the real GenTL engine.

#include "DevListFixture.h"

#include "ShellFixture.h"

#include <COMMONINTERFACE.h>
#include <QAddCameraWidget.h>
#include <QLocalCfg.h>

#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomMenu.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const char kCameras[] = "[Device.VKGM0001]\nTransport=GigE\nCategory=0\nModel=VK-GM2448\nManufacturer=Vesk\n"
                        "UserName=LineA-Top\nMAC=00:1c:2d:10:00:01\nIP=192.168.10.11\nMask=255.255.255.0\n"
                        "HostIP=192.168.10.2\nXML=gige_mono.xml\nWidth=640\nHeight=480\nPixelFormat=Mono8\n"
                        "[Device.VKRM0008]\nTransport=GigE\nCategory=0\nModel=VK-GM2448\nManufacturer=Vesk\n"
                        "UserName=Remote\nMAC=00:1c:2d:10:00:08\nIP=192.168.10.80\nMask=255.255.255.0\n"
                        "HostIP=192.168.10.2\nDiscoverable=0\nXML=gige_mono.xml\nWidth=640\nHeight=480\n"
                        "PixelFormat=Mono8\n";

class DevListRemote : public DevListTest {
protected:
    // Compares the whole text of column 0 among the direct children of the GigE root, so the
    // caller passes the card name together with its bracketed address. Gives null when the root is
    // absent or no child matches.
    QTreeWidgetItem* cardItem(const char* text)
    {
        QTreeWidgetItem* gige = item(VeskDeviceTree::ItemGigERoot, -1);
        for (int i = 0; gige && i < gige->childCount(); ++i)
            if (gige->child(i)->text(0) == QLatin1String(text))
                return gige->child(i);
        return nullptr;
    }
    // Runs the command with the address typed into its dialog and OK pressed.
    void addByAddress(const QString& address)
    {
        // Armed before the command, because the dialog is created inside it. The address is
        // captured by value, so the handler does not depend on the caller's string.
        ShellFixture::answerModal("QAddCameraWidget", [address](QWidget* w) {
            auto* dialog = static_cast<QAddCameraWidget*>(w);
            dialog->editor()->setText(address);
            dialog->cOnOKClicked();
        });
        panel().OnAddRemoteCamera();
    }
};

} // namespace

TEST_F(DevListRemote, CameraAddedFromACardLandsUnderItAndIsSelected)
{
    loadDevices(kCameras);
    rounds(LUMO_INTERFACE_GIGE);
    // Without this check the later lookup could succeed through discovery and prove nothing about
    // adding by address.
    ASSERT_EQ(cameraBySerial("VKRM0008"), nullptr) << "it does not answer discovery";
    QTreeWidgetItem* card = cardItem("eth0[192.168.10.2]");
    ASSERT_NE(card, nullptr);
    tree().setCurrentItem(card);

    addByAddress(QStringLiteral("192.168.10.80"));
    QTreeWidgetItem* added = cameraBySerial("VKRM0008");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->parent(), card);
    EXPECT_EQ(tree().currentItem(), added);
    EXPECT_EQ(COMMONINTERFACE::currentCameraID(), added->data(0, VeskDeviceTree::ItemIdRole).toInt());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(QLocalCfg::Instance()->GetRemoteCamIP(), QStringLiteral("192.168.10.80"));

    // The address of a listed camera selects it; nothing new is listed.
    const int cameras = panel().GetDeviceVector().size();
    addByAddress(QStringLiteral("192.168.10.11"));
    EXPECT_EQ(tree().currentItem(), cameraBySerial("VKGM0001"));
    EXPECT_EQ(panel().GetDeviceVector().size(), cameras);

    // Nobody at the address: told so, nothing added.
    addByAddress(QStringLiteral("192.168.10.99"));
    // The boxes are not cleared since the start of the test, so a count of one also shows that
    // selecting the already listed camera raised no message.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].content,
        QStringLiteral(
            "Failed to add the camera. Make sure the\n camera has been connected to the network.."));
    EXPECT_EQ(boxes[0].icon, 3);
    EXPECT_EQ(panel().GetDeviceVector().size(), cameras);
}

TEST_F(DevListRemote, OnlyUsableAddressesCloseTheDialog)
{
    ASSERT_TRUE(QLocalCfg::Instance());
    struct Case {
        const char* address;
        bool accepted;
    };
    const Case cases[] = {
        { "127.0.0.1", false },
        { "224.0.0.1", false },
        { "192.168.1.0", false },
        { "192.168.1.255", false },
        { "192.168.1", false },
        { "", false },
        { "192.168.1.64", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        boxes.clear();
        // A new dialog for each case, since result() starts as Rejected and an earlier acceptance
        // must not carry over. It is shown rather than executed, so the OK handler can be called
        // directly without blocking the loop.
        QAddCameraWidget dialog(&panel());
        ASSERT_TRUE(dialog.InitWidget());
        dialog.show();
        dialog.editor()->setText(QString::fromLatin1(c.address));
        dialog.cOnOKClicked();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << "a refused address keeps the dialog open";
        EXPECT_EQ(boxes.size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(boxes[0].content, QStringLiteral("Check the validity of the IP address."));
        }
    }
}

TEST_F(DevListRemote, TheLastTextTypedIsRemembered)
{
    {
        // The inner scope destroys this dialog before the next one is built, so the remembered
        // text has to be kept outside the dialog.
        QAddCameraWidget dialog(&panel());
        ASSERT_TRUE(dialog.InitWidget());
        EXPECT_EQ(dialog.GetCameraIP(), QStringLiteral("0.0.0.0"));
        EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
        dialog.editor()->setText(QStringLiteral("not an address"));
        // Even a cancelled dialog with text that is no address leaves that text behind; validation
        // belongs to OK.
        dialog.reject();
    }
    QAddCameraWidget again(&panel());
    ASSERT_TRUE(again.InitWidget());
    EXPECT_EQ(again.GetCameraIP(), QStringLiteral("not an address"));
    again.Release();
    // isNull() is stricter than isEmpty(): an empty but non-null string would fail here.
    EXPECT_TRUE(again.GetCameraIP().isNull());
}

namespace {

// Picks the file in the next file dialog.
void chooseFileSoon(const QString& path)
{
    // The timer has no parent and frees itself once it has found the dialog; until then it looks
    // again every 20 ms.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before accept(), so that a nested event loop in there cannot fire it a second
        // time.
        timer->stop();
        timer->deleteLater();
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(path);
        // accept() is protected in QFileDialog but public in QDialog. Being virtual, the call
        // through the base still runs the file dialog's version.
        static_cast<QDialog*>(dialog)->accept();
    });
    timer->start();
}

} // namespace

// A producer the user imported offers its removal on its interfaces; one of
// the producer folder never does. Removing it takes its interfaces along.
TEST_F(DevListRemote, ImportedProducerIsRemovedFromItsInterface)
{
    QTemporaryDir elsewhere;
    const std::string imported = SimCamera::installProducer(elsewhere.path().toStdString(), "third.cti");
    ASSERT_FALSE(imported.empty());
    panel().resize(320, 900);
    panel().show();
    QMenu* producers = tree().findChild<QMenu*>(QStringLiteral("VeskGenTLMenu"));
    // Falls back to the class name when no menu carries that object name.
    if (!producers)
        for (QMenu* m : tree().findChildren<QMenu*>())
            if (m->inherits("VeskGenTLMenu"))
                producers = m;
    ASSERT_NE(producers, nullptr);
    QAction* import = nullptr;
    for (QAction* a : producers->actions())
        if (a->text() == QLatin1String("Import Cti File"))
            import = a;
    ASSERT_NE(import, nullptr);
    // The spy exists before the import starts, so an enumeration that ends early is still counted.
    QSignalSpy ended(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
    chooseFileSoon(QString::fromStdString(imported));
    import->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() >= 1; }, 15000));
    QTreeWidgetItem* gentl = item(VeskDeviceTree::ItemGenTLRoot, -1);
    ASSERT_GT(gentl->childCount(), 0);
    QTreeWidgetItem* iface = gentl->child(0);

    // The menu request below takes its position from the item's rectangle, so the item has to be
    // scrolled into view.
    tree().scrollToItem(iface);
    QStringList entries;
    auto connection = QObject::connect(panel().contextMenu(), &QMenu::aboutToShow, [&] {
        for (QAction* a : panel().contextMenu()->actions())
            if (a->isVisible() && !a->isSeparator())
                entries << a->text();
        // At aboutToShow the menu is not open yet; the zero timer closes it from the event loop
        // once it is.
        QTimer::singleShot(0, panel().contextMenu(), &QMenu::close);
    });
    emit tree().customContextMenuRequested(tree().visualItemRect(iface).center());
    QObject::disconnect(connection);
    EXPECT_EQ(entries,
        QStringList({ "Delete cti. File", "Event Monitor", "Save GenICam XML", "Upgrade Firmware" }));

    // Open behind it: closed before the producer goes, though the tree gives
    // no notice for an imported one.
    CentralStandIn central(panel());
    // Read now because the item disappears with its producer, while the id is still compared
    // afterwards.
    const long ifId = iface->data(0, VeskDeviceTree::ItemIdRole).toInt();
    emit tree().itemDoubleClicked(iface, 0);
    ASSERT_TRUE(central.waitEnded(VeskOperateCameraThread::OPERATE_OPEN_INTERFACE, ifId));
    ASSERT_FALSE(central.ended.back().failed);
    // Drops the opening, so what is collected from here on comes after it.
    central.ended.clear();
    ended.clear();
    // The triggered signal carries just the action, not an item, so the interface is made current
    // beforehand.
    tree().setCurrentItem(iface);
    emit panel().contextMenu()->triggered(panel().menuAction(QDevListWidget::MenuDeleteCti));
    // The camera behind the interface connects on its own as it appears; its
    // end may come at any time.
    std::vector<CentralStandIn::Ended> interfaces;
    for (const CentralStandIn::Ended& e : central.ended) {
        if (e.type != int(VeskOperateCameraThread::OPERATE_CONNECT_CAMERA))
            interfaces.push_back(e);
    }
    // Nothing waits between the command and this check: the close must have been reported by the
    // time the emit returns.
    ASSERT_EQ(interfaces.size(), 1u);
    EXPECT_EQ(interfaces[0].type, int(VeskOperateCameraThread::OPERATE_CLOSE_INTERFACE));
    EXPECT_EQ(interfaces[0].id, ifId);
    // The tree is polled, as the interface items may go later than the close; the GenTL root
    // itself has to stay for this to be read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return gentl->childCount() == 0; }, 15000))
        << "its interfaces go with it";
}
