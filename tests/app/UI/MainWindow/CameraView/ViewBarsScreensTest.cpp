// The view's bars in each built-in skin under X: every picture they name is
// in the skin files, and a picture of each bar is written for looking at.

#include "QPrevStatusBar.h"
#include "QPrevTitleBar.h"
#include "QRenderToolBar.h"
#include "QStatusItemSelectWidget.h"
#include "VeskCollectionSelectedWidget.h"
#include "VeskEmbeddedSelectedWidget.h"
#include "VeskRecordModeWidget.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>
#include <VeskListenTools.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QResource>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each name becomes part of the .rcc file names, the value of the test parameter and the suffix of
// the written pictures, so its spelling has to match the skin files exactly.
const char* const kSkins[] = { "Default", "GrayWhite", "Blue" };

QString rcc(const QString& name, const char* skin)
{
    // The name "Client" with the skin "Blue" gives rcc/Client_Blue.rcc below the output directory.
    // Loading and unloading both build the path here, because Qt unregisters a resource file by
    // the name it was registered under.
    return QStringLiteral(TARVO_OUTPUT_DIR "/rcc/%1_%2.rcc").arg(name, QLatin1String(skin));
}

QString outputDir()
{
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    // mkpath creates missing parents and succeeds when the directory is already there, so this may
    // run again for every picture.
    QDir().mkpath(dir);
    return dir;
}

// The pictures a button names for its four states.
void collect(QSet<QString>& paths, CustomPushButton* button)
{
    for (Custom::ItemStatus s : { Custom::Normal, Custom::Hover, Custom::Pressed, Custom::Disabled }) {
        for (const QString& p : { button->cBackgroundImage(s), button->cBorderImage(s) }) {
            // A state without a picture gives an empty path. Left in the set, it would fail the
            // later check that every path starts with a colon.
            if (!p.isEmpty())
                paths.insert(p);
        }
    }
}

// Loads the skin files of one skin as the program does at start-up.
bool loadSkin(const char* skin)
{
    for (const char* name : { "Skinkit", "Client", "ToolBarBtn" }) {
        // The first file that cannot be registered ends the load, before any style is read; the
        // callers assert on the result.
        if (!QResource::registerResource(rcc(QLatin1String(name), skin)))
            return false;
    }
    // loadSkin runs many times in one process, so the flag hands the style sheet path to Custom on
    // the first successful call only.
    static bool xmlAdded = false;
    if (!xmlAdded) {
        Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
        xmlAdded = true;
    }
    // This has to follow the registration: the style sheet and the pictures are resource paths,
    // which can be read only once their files are registered.
    Custom::changeSkin();
    return true;
}

// The skins share resource paths, as the single size table below shows, so one skin is taken out
// before the next goes in. With two registered, the lookup could still find the old one's
// pictures. Widgets are not told here; that happens in the next loadSkin.
void unloadSkin(const char* skin)
{
    for (const char* name : { "Skinkit", "Client", "ToolBarBtn" })
        QResource::unregisterResource(rcc(QLatin1String(name), skin));
}

QColor background(QWidget& w)
{
    // The colour comes from the palette entry of the widget's own background role, so a bar can be
    // checked without being shown or painted.
    return w.palette().brush(QPalette::Active, w.backgroundRole()).color();
}

TEST(BarsSkinSwitch, StatusAndTitleBarsTakeTheNewSkinsBackground)
{
    TempDataRoot root;
    ASSERT_TRUE(loadSkin("Default"));
    // Both bars are built under the first skin and stay alive across the switch, so the colours
    // read later show whether changeSkin reaches existing widgets.
    QPrevStatusBar status(nullptr);
    QPrevTitleBar title(5, nullptr);
    const QColor before = background(status);
    EXPECT_EQ(before, Custom::getDataBaseColor(QStringLiteral("QPrevStatusBarColor_Background")).color());
    unloadSkin("Default");
    ASSERT_TRUE(loadSkin("GrayWhite"));
    const QColor statusColour
        = Custom::getDataBaseColor(QStringLiteral("QPrevStatusBarColor_Background")).color();
    // If both skins had the same colour, a bar that ignored the switch would pass the next check,
    // so the test stops here in that case.
    ASSERT_NE(statusColour, before);
    EXPECT_EQ(background(status), statusColour);
    EXPECT_EQ(
        background(title), Custom::getDataBaseColor(QStringLiteral("QPrevTitleBarColor_Background")).color());
    unloadSkin("GrayWhite");
    QLocalCfg::ReleaseInstance();
}

// Fixture that runs a test body with one skin loaded, English texts and a configuration below a
// temporary root. What it changes is process-wide, so TearDown puts it back before the next skin's
// turn.
class SkinnedBars : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp skips the test body, but googletest still runs TearDown.
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(loadSkin(GetParam()));
        Custom::setLanguage(Custom::En_us);
        ASSERT_TRUE(QLocalCfg::Instance());
        // The platform code is answered by this function for every toolbar the tests build. It is
        // static state that would outlive the test, hence the reset to nullptr in TearDown.
        QRenderToolBar::SetPlatformCodeFn([] { return 0; });
    }
    void TearDown() override
    {
        QRenderToolBar::SetPlatformCodeFn(nullptr);
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
        // m_root is destroyed only after TearDown, so the configuration is let go while its
        // directory still exists.
        QLocalCfg::ReleaseInstance();
        unloadSkin(GetParam());
    }
    // Shows the widget and writes its picture; a wide one also in halves,
    // which are easier to look at.
    void save(QWidget* w, const QString& what)
    {
        w->show();
        // The event loop has to run for a moment so that pending layout and paint events are
        // handled before the grab.
        QTest::qWait(30);
        // The bar "StatusBar" under the skin "Blue" is written as StatusBar_Blue.png, so the skins
        // do not overwrite each other's pictures.
        const QString file = QStringLiteral("%1/%2_%3.png").arg(outputDir(), what, QLatin1String(GetParam()));
        const QImage image = w->grab().toImage();
        EXPECT_FALSE(image.isNull()) << what.toStdString();
        EXPECT_TRUE(TextFit::overflows(w).isEmpty()) << what.toStdString() << ":\n"
                                                     << TextFit::overflows(w).join("\n").toStdString();
        EXPECT_TRUE(image.save(file)) << file.toStdString();
        // The 2620 pixel status bar is cut into two halves of 1310. With an odd width the right
        // half takes the extra column: 1701 gives 850 and 851.
        if (image.width() > 1600) {
            const int half = image.width() / 2;
            image.copy(0, 0, half, image.height()).save(QString(file).replace(".png", "_left.png"));
            image.copy(half, 0, image.width() - half, image.height())
                .save(QString(file).replace(".png", "_right.png"));
        }
    }
    // Pops the chooser up with cPopup, takes its picture and ends the loop.
    void savePopup(CustomMainWindow* popup, const QString& what)
    {
        bool shown = false;
        // The timer is armed before cPopup because that call does not return while the popup is
        // open. The lambda uses shown and what by reference, which holds as long as cPopup is
        // still running when it fires.
        QTimer::singleShot(80, popup, [&] {
            shown = popup->isVisible();
            save(popup, what);
            // Hiding the popup is what lets cPopup return; without it the test would hang here.
            popup->hide();
        });
        popup->move(200, 150);
        popup->cPopup();
        EXPECT_TRUE(shown) << what.toStdString();
    }

    TempDataRoot m_root;
};

TEST_P(SkinnedBars, EveryPictureTheBarsNameIsInTheSkin)
{
    QSet<QString> paths;
    QRenderToolBar bar(5, nullptr);
    for (bool full : { false, true }) {
        // The arrangement is changed first and the on and off states are run inside it, which
        // gives four passes over the buttons.
        bar.ChangedToolBar(full);
        for (bool on : { false, true }) {
            bar.UpdateContinousShotBtn(on);
            bar.UpdateRenderBtnImg(on);
            bar.UpdateRecordBtnImg(on);
            bar.UpdateCrossHelperBtnImg(on);
            bar.UpdateGridBtnImg(on);
            bar.UpdateHistogramBtnImg(on);
            bar.UpdateFitToWindowActualSizeBtnImg(on);
            bar.onRecordModeClicked();
            bar.UpdateRecordBtnImg(on);
            // Button numbers start at 1, so the upper bound is included. The buttons are read once
            // per pass, after all updates, so a pass adds the pictures in force at its end.
            for (int n = 1; n <= QRenderToolBar::ButtonCount; ++n)
                collect(paths, bar.button(n));
        }
        for (int mode : { 0, 1 }) {
            bar.recordModeWidget()->setRecordMode(mode);
            collect(paths, bar.recordModeWidget()->modeButton());
        }
    }
    QPrevTitleBar title(5, nullptr);
    for (bool maximize : { true, false }) {
        title.SetMaxBtnImage(maximize);
        collect(paths, title.maximumButton());
    }
    collect(paths, title.closeButton());
    QPrevStatusBar status(nullptr);
    // The picture is collected before the slot is called, so the second pass sees the one the
    // first call has set.
    for (int i = 0; i < 2; ++i) {
        collect(paths, status.subViewButton());
        status.OnBtnSubViewWidget();
    }
    collect(paths, status.itemSelectButton());

    // A near-empty set would let the loop at the end pass without checking much. The set holds
    // distinct paths, so repeated names do not help to reach the number.
    EXPECT_GT(paths.size(), 100);
    // Each picture fills its button: the glyph sits on a canvas of the size.
    const struct {
        const char* path;
        QSize size;
    } sizes[] = {
        { ":/VeskToolBarBtn/stop.png", QSize(34, 34) },
        { ":/VeskToolBarBtn/stop_full_sel.png", QSize(50, 50) },
        { ":/VeskToolBarBtn/more.png", QSize(16, 26) },
        { ":/VeskToolBarBtn/more_full_dis.png", QSize(13, 50) },
        { ":/VeskToolBarBtn/ic_grid_click_full.png", QSize(50, 50) },
        { ":/Vesk/Temperature/tabicon_temperature_large_normal.png", QSize(50, 50) },
        { ":/VeskToolBarBtn/small_recovery.png", QSize(24, 24) },
    };
    // A picture that cannot be loaded has the size 0 x 0, so a missing file fails here too.
    for (const auto& s : sizes)
        EXPECT_EQ(QImage(QLatin1String(s.path)).size(), s.size) << s.path;
    for (const QString& p : qAsConst(paths)) {
        // The colon marks a Qt resource. A path on disk might load on one machine and be absent
        // from the skin files.
        EXPECT_TRUE(p.startsWith(QLatin1Char(':'))) << p.toStdString();
        EXPECT_FALSE(QImage(p).isNull()) << p.toStdString();
    }
}

TEST_P(SkinnedBars, Pictures)
{
    // A status bar with every item filled.
    {
        QStatusItemSelectWidget chooser(nullptr);
        QPrevStatusBar status(nullptr);
        status.SetStatusItemChecker(&chooser);
        // This comes before the items are shown, as the line rate joins the others only for a line
        // camera.
        status.SetLineCamera(true);
        status.SetLineRate(QStringLiteral("Line Rate: 12000Hz"));
        status.SetFrameRate(QStringLiteral("Acquisition Rate: 30.00fps"));
        status.SetRecvFrameNum(1234);
        status.SetBandWidth(QStringLiteral("BW: 221.18Mbps"));
        status.SetImageSize(QStringLiteral("1920 * 1080"));
        status.SetLostFrameNum(QStringLiteral("Errors: 0"));
        status.SetLostPacketNum(QStringLiteral("Lost Packet: 3"));
        status.SetRequestResendCount(QStringLiteral("Packets Requested to Resend: 12"));
        status.SetResendCount(QStringLiteral("Packets Resent: 9"));
        status.SetDisplayRate(QStringLiteral("Display Rate: 30.00fps"));
        status.SetLocate(QStringLiteral("Location: 640,480"));
        status.SetRGBInfo(255, 128, 12);
        status.SetYUVInfo(151, 54, 188);
        status.SetZoomInfo(QStringLiteral("Zoom: 50%"));
        status.SetTemperatureInfo(QStringLiteral("Temperature: 41.5"));
        status.SetFramesProcess(3, 120);
        status.SetStatusBarVisible(16, true);
        // Index 16 shows the camera items but leaves out the frame counter, which has to be asked
        // for by its own index.
        status.SetStatusBarVisible(QPrevStatusBar::FrameProcess, true);
        status.resize(2620, 29);
        save(&status, QStringLiteral("StatusBar"));
        // The bar of a view in a narrow cell.
        status.resize(466, 29);
        save(&status, QStringLiteral("StatusBar_Narrow"));
    }
    // The title bar in the single-window layout, split, and maximised.
    const struct {
        int mode;
        const char* name;
    } titles[] = { { 0, "TitleBar_Mode0" }, { 2, "TitleBar_Mode2" }, { 3, "TitleBar_Mode3" } };
    for (const auto& t : titles) {
        // The mode is set before the bar is built, because the bar reads it in its constructor.
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderFullScreenMode(t.mode));
        QPrevTitleBar title(5, nullptr);
        // Listeners read the event data as a pointer to long. The id equals that of the bar, so in
        // mode 3 the bar draws itself as the maximised view.
        long id = 5;
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, &id);
        title.SetPrevTitle(QStringLiteral("VKGM0001\r\n"));
        title.resize(600, 26);
        save(&title, QLatin1String(t.name));
    }
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
    // The three choosers, popped up.
    {
        // 638 is 2+4+8+16+32+64+512, which sets bits 1 to 6 and 9; those are the items that start
        // out chosen.
        QLocalCfg::Instance()->SetStatusShowFlage(638);
        QStatusItemSelectWidget items(nullptr);
        items.SetLineCamera(true);
        items.SetIsGigeCamera(true);
        savePopup(&items, QStringLiteral("StatusItemChooser"));
        VeskCollectionSelectedWidget columns(nullptr);
        savePopup(&columns, QStringLiteral("StatusColumnChooser"));
        VeskEmbeddedSelectedWidget embedded(nullptr);
        embedded.setFixedWidth(190);
        savePopup(&embedded, QStringLiteral("EmbeddedColumnChooser"));
    }
    // The toolbar: normal row, full-screen arrangement, simple arrangement.
    {
        QRenderToolBar normal(5, nullptr);
        normal.ChangedToolBar(false);
        normal.UpdateCrossHelperBtnImg(true);
        normal.UpdateZoomRateText(QStringLiteral("100"));
        normal.setFixedSize(900, 40);
        save(&normal, QStringLiteral("ToolBar_Normal"));
        // The embedded toolbar of a view in a narrow cell, with a zoom rate
        // of more digits.
        QRenderToolBar narrow(5, nullptr);
        narrow.ChangedToolBar(false);
        narrow.UpdateZoomRateText(QStringLiteral("100.0"));
        narrow.setFixedSize(466, 40);
        save(&narrow, QStringLiteral("ToolBar_Narrow"));

        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_1);
        QRenderToolBar full(5, nullptr);
        full.ChangedToolBar(true);
        full.UpdateContinousShotBtn(true);
        full.UpdateRunOnceBtnImg(false);
        full.setFixedSize(600, 60);
        save(&full, QStringLiteral("ToolBar_FullScreen"));

        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_2);
        QRenderToolBar simple(5, nullptr);
        simple.ChangedToolBar(false);
        simple.SetSimpleMode(true);
        simple.button(QRenderToolBar::BtnTemperatureSet)->hide();
        simple.setFixedSize(270, 40);
        save(&simple, QStringLiteral("ToolBar_Simple"));
    }
    // The record-mode pop-up in both modes.
    for (int mode : { 0, 1 }) {
        VeskRecordModeWidget popup(nullptr);
        popup.setRecordMode(mode);
        // The size hint is read after the mode is set, so that it can follow the contents of that
        // mode.
        popup.setFixedSize(popup.sizeHint());
        save(&popup, QStringLiteral("RecordMode_%1").arg(mode));
    }
}

// Runs each TEST_P above once per skin, in the order of the array, which makes six tests.
INSTANTIATE_TEST_SUITE_P(Skins, SkinnedBars, ::testing::ValuesIn(kSkins));

} // namespace
