// The device tree over the virtual cameras in each built-in skin, with a
// camera row's button and the GenTL group's buttons and producer menu shown,
// one picture per skin:
//   scoutlist_tree_demo <output folder>
// Needs an X display (Xvfb): the pointer is moved and the screen grabbed.
#include "EngineFixture.h"
#include "TextFit.h"

#include "CDefaultCtiSelWidget.h"
#include "DevicesEnum.h"
#include "VeskDeviceTreePrivate.h"
#include "VeskGenTLMenu.h"

#include <scoutlist/VeskDeviceTree.h>

#include <skinkit/CInterWidgetMenu.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomWidget.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QResource>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <cstdio>

namespace {

// Prepares simulated cameras, a GenTL producer and two canned network cards once, then builds a
// new window and tree for each skin. Each picture follows a fixed order: register the skin,
// enumerate, open a GenTL port, set camera states, hover a row, open the menus, then combine two
// captures in one image. The helpers find rows by serial number, change stored records, wait for
// rounds and move the real pointer. The program fails if a skin's files, its rounds, its producer
// button, its text fit or the saving of its image fails.
QTreeWidgetItem* cameraItem(VeskDeviceTree& tree, const char* serial)
{
    // Visits the groups and cards as well as the cameras; getCameraSerial decides which rows
    // match. An unknown serial gives null, which setState accepts.
    QTreeWidgetItemIterator it(&tree);
    for (; *it; ++it)
        if (tree.getCameraSerial(*it) == QLatin1String(serial))
            return *it;
    return nullptr;
}

void setState(VeskDeviceTree& tree, QTreeWidgetItem* item, _LUMO_DEV_STATE_ state)
{
    if (!item)
        return;
    // The item data holds a copy of the record, so it is taken out, changed and stored back whole.
    // The icon does not follow from that and is set separately.
    _LUMO_STRUCT_DEVICE_INFO_ record
        = recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(item->data(0, VeskDeviceTree::ItemInfoRole));
    record.nDevState = state;
    item->setData(0, VeskDeviceTree::ItemInfoRole, QVariant::fromValue(record));
    tree.setCameraItemIcon(item, state);
}

bool waitRounds(VeskDeviceTree& tree, int count)
{
    int ended = 0;
    // Only ends delivered after this point count. Callers therefore wait directly after their
    // request, before the event loop runs again, or a quick round could be missed.
    auto c = QObject::connect(&tree, &VeskDeviceTree::sigFinishEnumOnce, [&](int) { ++ended; });
    const bool ok = QTest::qWaitFor([&] { return ended >= count; }, 15000);
    // The lambda refers to the local counter, so the connection must not outlive this function.
    QObject::disconnect(c);
    return ok;
}

void hover(VeskDeviceTree& tree, QTreeWidgetItem* item)
{
    // The rectangle is in the viewport's coordinates, not the tree's, hence the mapping through
    // the viewport.
    const QRect rect = tree.visualItemRect(item);
    QCursor::setPos(tree.viewport()->mapToGlobal(QPoint(rect.left() + 60, rect.center().y())));
}

CustomPushButton* buttonOf(QTreeWidgetItem* item)
{
    return reinterpret_cast<CustomPushButton*>(item->data(0, VeskDeviceTree::ItemRightBtnRole).toULongLong());
}

int picture(const QString& skin, const QString& rccDir, const QString& outDir)
{
    QStringList registered;
    for (const char* name : { "Client", "Skinkit", "ToolBarBtn" }) {
        // For example Client_Default.rcc for the Default skin.
        const QString rcc = QStringLiteral("%1/%2_%3.rcc").arg(rccDir, QLatin1String(name), skin);
        if (!QResource::registerResource(rcc)) {
            std::fprintf(stderr, "cannot register %s\n", qPrintable(rcc));
            return 1;
        }
        // Remembered so that the same files can be unregistered at the end, before the next skin
        // registers its own.
        registered << rcc;
    }
    Custom::changeSkin();

    // The tree on the left of a panel wide enough for the menus it opens.
    CustomWidget window;
    window.cSetStyleSelector(QStringLiteral("Panel"));
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tree = new VeskDeviceTree(&window);
    tree->setFixedWidth(400);
    layout->addWidget(tree);
    layout->addStretch();
    window.setGeometry(40, 40, 720, 600);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "the window was not shown\n");
    // Parks the pointer outside the window, which starts at 40, 40, so that no row is hovered yet.
    QCursor::setPos(5, 5);

    tree->updateDeviceTypes(
        LUMO_INTERFACE_GIGE | LUMO_INTERFACE_USB3 | LUMO_INTERFACE_GENTL, true, true, false);
    // One end is expected for each of the three types requested.
    if (!waitRounds(*tree, 3))
        return 1;
    // The program opens the first GenTL port and hands it over.
    QTreeWidgetItem* gentl = tree->findItem(VeskDeviceTree::ItemGenTLRoot, -1);
    Grabwire owner;
    void* handle = nullptr;
    if (gentl->childCount() > 0) {
        auto record
            = recordFrom<_LUMO_GENTL_IF_INFO_>(gentl->child(0)->data(0, VeskDeviceTree::ItemInfoRole));
        // Zero means success. The local owner opens the port and also closes it at the end; the
        // tree is only lent the handle.
        if (owner.OpenGenTLInterface(&handle, &record) == 0) {
            tree->setGenTLInterfaceHandle(
                gentl->child(0)->data(0, VeskDeviceTree::ItemIdRole).toInt(), handle);
            tree->setCameraItemIcon(gentl->child(0), LUMO_GENTL_IF_OPEN);
            // Runs GenTL again now that the tree has the handle, so that this round works with an
            // open port. One type, so one end to wait for.
            tree->updateDeviceTypes(LUMO_INTERFACE_GENTL, true, false, false);
            waitRounds(*tree, 1);
        }
    }
    // As the device list shows cameras it has opened.
    setState(*tree, cameraItem(*tree, "VKGC0002"), LUMO_GIGE_CONNECTED);
    setState(*tree, cameraItem(*tree, "VKTH0005"), LUMO_GIGE_CONNECTED);
    // The second call replaces the connected state, so the picture shows this camera grabbing.
    setState(*tree, cameraItem(*tree, "VKTH0005"), LUMO_GIGE_GRABBING);
    tree->setStayTopList({ QStringLiteral("VKGJ0006") });
    QApplication::processEvents();

    // A camera row under the pointer.
    QTreeWidgetItem* camera = cameraItem(*tree, "VKGM0001");
    hover(*tree, camera);
    // A row without a button is only reported; the picture is still made.
    if (!QTest::qWaitFor([&] { return camera && buttonOf(camera)->isVisible(); }, 3000))
        std::fprintf(stderr, "the camera row shows no button\n");
    QTest::qWait(100);
    // Renders the tree widget itself, which is enough for a row and its button. The menus below
    // are windows of their own and need a capture of the screen.
    const QPixmap rowHovered = tree->grab();
    // Every text of the tree shows whole.
    const QStringList cut = TextFit::overflows(&window);
    for (const QString& line : cut)
        std::fprintf(stderr, "%s: %s\n", qPrintable(skin), qPrintable(line));

    // The GenTL group under the pointer, its producer menu open.
    hover(*tree, gentl);
    CustomPushButton* producer = nullptr;
    // The producer button is recognised by having a menu. Only direct children of the tree are
    // searched, so buttons nested deeper are not considered.
    for (CustomPushButton* b : tree->findChildren<CustomPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (b->menu())
            producer = b;
    if (!QTest::qWaitFor([&] { return producer && producer->isVisible(); }, 3000))
        return 1;
    auto* menu = qobject_cast<VeskGenTLMenu*>(producer->menu());
    const QPoint at = producer->mapToGlobal(QPoint(0, producer->height()));
    menu->popup(at);
    if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 3000))
        std::fprintf(stderr, "the producer menu did not open\n");
    // Opens the list beside the menu with an overlap of 4 pixels: for a menu 200 wide it starts
    // 196 to the right.
    menu->defaultMenu()->popup(at + QPoint(menu->width() - 4, 0));
    if (!QTest::qWaitFor([&] { return menu->defaultMenu()->isVisible(); }, 3000))
        std::fprintf(stderr, "the producer list did not open\n");
    // Visible does not yet mean painted, and the screen capture takes whatever is on display.
    QTest::qWait(200);
    const QRect area = window.geometry();
    const QPixmap menuOpen
        = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    menu->defaultMenu()->hide();
    menu->hide();

    // Leaves 10 pixels around and between the two pictures: 30 across and 20 down. A tree 400 wide
    // and a window 720 wide give a sheet 1150 wide, with the second picture starting at 420.
    QImage sheet(rowHovered.width() + menuOpen.width() + 30,
        qMax(rowHovered.height(), menuOpen.height()) + 20, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 128));
    QPainter painter(&sheet);
    painter.drawPixmap(10, 10, rowHovered);
    painter.drawPixmap(rowHovered.width() + 20, 10, menuOpen);
    painter.end();
    const QString png = QStringLiteral("%1/DeviceTree_%2.png").arg(outDir, skin);
    const bool saved = sheet.save(png);
    std::printf("%s\n", qPrintable(png));

    if (handle) {
        // The tree gives up the handle before it is closed, so that it never holds a closed one.
        tree->setGenTLInterfaceHandle(gentl->child(0)->data(0, VeskDeviceTree::ItemIdRole).toInt(), nullptr);
        owner.CloseGenTLInterface(handle);
    }
    // Deleted by hand while the skin's resources are still registered. A deleted child leaves its
    // parent's list, so the window does not delete it again.
    delete tree;
    for (const QString& rcc : registered)
        QResource::unregisterResource(rcc);
    return saved && cut.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(outDir);
    QTemporaryDir root;
    // Set before the producer is installed and any tree is built. The temporary folder is removed
    // when main returns.
    qputenv("TARVO_DATA_ROOT", root.path().toLocal8Bit());
    SimCamera::reset();
    SimCamera::installProducer(CDefaultCtiSelWidget::GetCtiDir().toStdString(), "VeskFG_SimCXP.cti");
    auto net = std::make_shared<CannedNetwork::State>();
    net->interfaces = { CannedNetwork::card("eth0", "02:00:00:00:00:01", "192.168.10.2"),
        CannedNetwork::card("eth1", "02:00:00:00:00:02", "192.168.20.2") };
    // One hook and one network state serve the trees of all skins, until the hook is cleared after
    // the loop.
    VeskDeviceTreePrivate::setEngineSetup([net](CDevicesEnum& engine, unsigned int) {
        engine.SetNetworkSource(std::make_unique<CannedNetwork>(net));
    });
    Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
    Custom::setLanguage(Custom::En_us);
    int failures = 0;
    // A failed skin does not stop the others. The exit code only tells whether there was a
    // failure, not how many.
    for (const QString skin : { "Default", "GrayWhite", "Blue" })
        failures += picture(skin, QStringLiteral(TARVO_RCC_DIR), outDir);
    VeskDeviceTreePrivate::setEngineSetup({});
    return failures == 0 ? 0 : 1;
}
