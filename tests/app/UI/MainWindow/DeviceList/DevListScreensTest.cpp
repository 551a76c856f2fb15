// Pictures of the device list in each skin, for looking at them: expanded
// with a camera's information, and collapsed to the camera icons, in a dock
// as the central window hosts it. Every picture the panel names must be in
// the skin's files.

#include "DevListFixture.h"

#include "ShellFixture.h"
#include "TextFit.h"

#include <QAddCameraWidget.h>
#include <QDevListToolBar.h>
#include <VeskBuildInControlWidget.h>
#include <VeskDeviceInfoTree.h>
#include <VeskRenameUserId.h>

#include <QLocalCfg.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomMenu.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>

#include <QCursor>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFontDatabase>
#include <QMainWindow>
#include <QResource>
#include <QScrollBar>
#include <QTimer>

namespace {

const char* const kSkins[] = { "Default", "GrayWhite", "Blue" };

QString rcc(const QString& name, const char* skin)
{
    return QStringLiteral(TARVO_OUTPUT_DIR "/rcc/%1_%2.rcc").arg(name, QLatin1String(skin));
}

bool loadSkin(const char* skin)
{
    for (const char* name : { "Skinkit", "Client", "ToolBarBtn" })
        if (!QResource::registerResource(rcc(QLatin1String(name), skin)))
            return false;
    static bool xmlAdded = false;
    if (!xmlAdded) {
        Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
        const QString fonts = QStringLiteral(TARVO_OUTPUT_DIR "/Fonts");
        for (const QString& font : QDir(fonts).entryList(QDir::Files))
            QFontDatabase::addApplicationFont(fonts + QLatin1Char('/') + font);
        xmlAdded = true;
    }
    Custom::changeSkin();
    return true;
}

void unloadSkin(const char* skin)
{
    for (const char* name : { "Skinkit", "Client", "ToolBarBtn" })
        QResource::unregisterResource(rcc(QLatin1String(name), skin));
}

QString outputDir()
{
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    return dir;
}

class DevListScreens : public DevListTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        DevListTest::SetUp();
        ASSERT_TRUE(loadSkin(GetParam()));
        Custom::setLanguage(Custom::En_us);
    }
    void TearDown() override
    {
        DevListTest::TearDown();
        unloadSkin(GetParam());
    }
    void save(QWidget* w, const QString& what)
    {
        QTest::qWait(50);
        const QString path
            = outputDir() + QStringLiteral("/DevList_%1_%2.png").arg(what, QLatin1String(GetParam()));
        EXPECT_TRUE(w->grab().save(path)) << path.toStdString();
        std::printf("%s\n", qPrintable(path));
        const QStringList cut = TextFit::overflows(w);
        EXPECT_TRUE(cut.isEmpty()) << qPrintable(what) << ":\n" << qPrintable(cut.join(QLatin1Char('\n')));
    }
};

} // namespace

TEST_P(DevListScreens, ExpandedWithACameraAndCollapsed)
{
    QMainWindow window;
    auto* dock = new QDockWidget(QStringLiteral("Device"), &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    QLocalCfg::Instance()->SetAutoScanNewDev(false);
    m_panel = std::make_unique<QDevListWidget>(dock);
    dock->setWidget(m_panel.get());
    m_panel->OnSigExpand(true); // the dock's width as the central window starts it
    QWidget* centre = new QWidget(&window);
    window.setCentralWidget(centre);
    window.resize(700, 760);
    window.show();
    window.resizeDocks({ dock }, { 320 }, Qt::Horizontal);
    playFile(QStringLiteral("scripts/recorded_start.events"));
    VeskOperateCameraThread::waitForEnding(true);
    // One camera open and grabbing, one interface open, as after a session.
    panel().OnCameraOpen(Recorded::kGigeColour);
    panel().OnStartGrabbing(Recorded::kGigeColour);
    panel().OnGenTLInterfaceOpen(Recorded::kInterface0);
    tree().setCurrentItem(camera(Recorded::kGigeMono));
    panel().UpdateToolBarBtn(Recorded::kGigeMono);
    panel().toolBar()->updateBatchGrabbingBtnState(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    save(&panel(), QStringLiteral("Expanded"));
    // Below a tree that needs less than its share, the information pane
    // shows all of the camera's rows, the last one whole.
    auto* pane = panel().findChild<VeskDeviceInfoTree*>();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->topLevelItemCount(), 1);
    const QTreeWidgetItem* heading = pane->topLevelItem(0);
    ASSERT_EQ(heading->childCount(), 10);
    EXPECT_EQ(pane->verticalScrollBar()->value(), 0);
    EXPECT_LE(pane->visualItemRect(heading->child(9)).bottom(), pane->viewport()->rect().bottom());
    // As narrow as the dock is in the main window at its smallest.
    window.resizeDocks({ dock }, { 260 }, Qt::Horizontal);
    save(&panel(), QStringLiteral("ExpandedNarrow"));
    window.resizeDocks({ dock }, { 320 }, Qt::Horizontal);

    // The pictures the panel names are all in this skin's files.
    QStringList missing;
    if (!QFile::exists(QStringLiteral(":/Vesk/Background/DeviceListNoCamera.png")))
        missing << QStringLiteral("DeviceListNoCamera");
    QDevListToolBar* bar = panel().toolBar();
    for (bool on : { false, true }) {
        bar->UpdateConnectBtnImg(on);
        bar->UpdateContinousShotBtn(on);
        for (auto command : { QDevListToolBar::CommandConnect, QDevListToolBar::CommandGrabbing,
                 QDevListToolBar::CommandBatchStart, QDevListToolBar::CommandBatchStop })
            for (Custom::ItemStatus s :
                { Custom::Normal, Custom::Hover, Custom::Pressed, Custom::Disabled }) {
                const QString p = bar->button(command)->cBackgroundImage(s);
                if (p.isEmpty() || !QFile::exists(p))
                    missing << p;
            }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    bar->UpdateConnectBtnImg(false);
    bar->UpdateContinousShotBtn(false);

    tree().setCurrentItem(item(VeskDeviceTree::ItemGigERoot, -1));
    save(&panel(), QStringLiteral("Placeholder"));

    panel().OnSigExpand(false);
    EXPECT_EQ(dock->width(), 48);
    save(dock, QStringLiteral("Collapsed"));
    panel().OnSigExpand(true);
    dock->setWidget(nullptr);
    m_panel.reset();
}

// The menus of a connected GigE camera, a GenTL interface and a network card,
// each grabbed while it is open.
TEST_P(DevListScreens, ContextMenus)
{
    QLocalCfg::Instance()->SetAutoScanNewDev(false);
    m_panel = std::make_unique<QDevListWidget>();
    panel().resize(320, 760);
    panel().show();
    playFile(QStringLiteral("scripts/recorded_start.events"));
    // The recorded GenTL camera is connected by the worker's pending timer
    // (every 500 ms); its refused connect must be over before a menu opens,
    // or its notice closes the menu before the picture is taken.
    QTest::qWait(700);
    VeskOperateCameraThread::waitForEnding(true);
    ASSERT_NE(ShellFixture::openCamera(Recorded::kGigeMono, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial,
                  QStringLiteral("LineA-Top")),
        nullptr);
    panel().OnCameraOpen(Recorded::kGigeMono);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel()));
    const struct {
        QTreeWidgetItem* item;
        const char* name;
    } menus[] = {
        { camera(Recorded::kGigeMono), "MenuGigE" },
        { item(VeskDeviceTree::ItemGenTLInterface, Recorded::kInterface0), "MenuInterface" },
        { item(VeskDeviceTree::ItemNetWork, Recorded::kCard0), "MenuCard" },
    };
    for (const auto& m : menus) {
        ASSERT_NE(m.item, nullptr);
        CustomMenu* menu = panel().contextMenu();
        bool grabbed = false;
        auto connection = QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
            QTimer::singleShot(100, menu, [&] {
                save(menu, QString::fromLatin1(m.name));
                grabbed = true;
                menu->close();
            });
        });
        tree().setCurrentItem(m.item);
        QCursor::setPos(tree().viewport()->mapToGlobal(tree().visualItemRect(m.item).center()));
        emit tree().customContextMenuRequested(tree().visualItemRect(m.item).center());
        QObject::disconnect(connection);
        EXPECT_TRUE(grabbed) << m.name;
    }
    ShellFixture::closeTask(Recorded::kGigeMono);
}

// The add-camera, rename and Build-In dialogs.
TEST_P(DevListScreens, Dialogs)
{
    QAddCameraWidget add;
    ASSERT_TRUE(add.InitWidget());
    add.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&add));
    save(&add, QStringLiteral("AddCamera"));
    add.close();

    VeskBuildInControlWidget buildIn;
    QFile config(VeskInterface::programDataPath() + QStringLiteral("/CustomConfig.ini"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.close();
    VeskInterface::setVendorFilterState(1);
    VeskInterface::setVendorFilterInclude(QStringLiteral("Vesk/Other"));
    buildIn.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&buildIn));
    save(&buildIn, QStringLiteral("BuildIn"));
    buildIn.pageList()->setCurrentRow(1);
    save(&buildIn, QStringLiteral("BuildInLostPacket"));
    buildIn.close();

    VeskRenameUserId rename;
    ASSERT_TRUE(rename.InitWidget(QStringLiteral("LineA-Top"), 16));
    rename.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rename));
    save(&rename, QStringLiteral("Rename"));
    rename.close();
}

INSTANTIATE_TEST_SUITE_P(Skins, DevListScreens, ::testing::ValuesIn(kSkins));
