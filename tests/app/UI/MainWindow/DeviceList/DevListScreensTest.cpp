// Pictures of the device list in each skin, for looking at them: expanded
// with a camera's information, and collapsed to the camera icons, in a dock
// as the central window hosts it. Every picture the panel names must be in
// the skin's files.

#include "DevListFixture.h"

#include <QDevListToolBar.h>
#include <QLocalCfg.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFontDatabase>
#include <QMainWindow>
#include <QResource>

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

INSTANTIATE_TEST_SUITE_P(Skins, DevListScreens, ::testing::ValuesIn(kSkins));
