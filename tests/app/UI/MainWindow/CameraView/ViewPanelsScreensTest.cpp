// The three multi-camera panels in each built-in skin under X, with two
// cameras' rows and the bandwidth panel's floating slider shown: the
// pictures they name are in the skin files, and a picture of each panel is
// written for looking at.

#include "CaptureTestSupport.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <QEmbededdedImgInfoWidget.h>
#include <VeskBandwidthAdjustWidget.h>
#include <VeskCameraViews.h>
#include <VeskCollectionWidget.h>

#include <QLocalCfg.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomSlider.h>
#include <skinkit/CustomSpinBox.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QResource>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The names are part of the .rcc file names and of the picture names, and each one becomes a test
// parameter.
const char* const kSkins[] = { "Default", "GrayWhite", "Blue" };

QString rcc(const QString& name, const char* skin)
{
    return QStringLiteral(TARVO_OUTPUT_DIR "/rcc/%1_%2.rcc").arg(name, QLatin1String(skin));
}

// Returns false at the first resource file that cannot be registered. Files registered before it
// stay so until unloadSkin(), which TearDown() calls even when SetUp() failed.
bool loadSkin(const char* skin)
{
    for (const char* name : { "Skinkit", "Client", "ToolBarBtn" }) {
        if (!QResource::registerResource(rcc(QLatin1String(name), skin)))
            return false;
    }
    // Static because the style sheet path needs to be added only once per process, while the skins
    // change from test to test.
    static bool xmlAdded = false;
    if (!xmlAdded) {
        Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
        xmlAdded = true;
    }
    // Comes after the registration, so that the styles are applied with the new skin's resources
    // in place.
    Custom::changeSkin();
    return true;
}

// The skins use the same resource paths for their pictures. One left registered could answer for
// the next and hide a picture that is missing there.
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

class SkinnedPanels : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(loadSkin(GetParam()));
        Custom::setLanguage(Custom::En_us);
        ASSERT_TRUE(QLocalCfg::Instance());
        // The ids 1 and 2 are the ones the test later passes to addCameraRow().
        CaptureTestSupport::addTask(1, QStringLiteral("Line A top"));
        CaptureTestSupport::addTask(2, QStringLiteral("Line B side"));
    }
    void TearDown() override
    {
        CaptureTestSupport::clearRegistry();
        QLocalCfg::ReleaseInstance();
        unloadSkin(GetParam());
    }
    // Writes, for example, status_Default.png. The checks are EXPECTs, so a panel with overflowing
    // text still gets its picture written, which helps to see what went wrong.
    void save(QWidget* w, const QString& what)
    {
        w->show();
        w->raise();
        // Runs the event loop for a moment so that layout and painting settle before the grab.
        QTest::qWait(60);
        const QString file = QStringLiteral("%1/%2_%3.png").arg(outputDir(), what, QLatin1String(GetParam()));
        const QImage image = w->grab().toImage();
        EXPECT_FALSE(image.isNull()) << what.toStdString();
        EXPECT_TRUE(TextFit::overflows(w).isEmpty()) << what.toStdString() << ":\n"
                                                     << TextFit::overflows(w).join("\n").toStdString();
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    }

    TempDataRoot m_root;
    VeskCameraViews m_views;
};

TEST_P(SkinnedPanels, ThreePanelsWithTwoCameras)
{
    for (const char* picture : { ":/Vesk/btn/ic_more_normal.png", ":/Vesk/btn/ic_more_click.png",
             ":/Vesk/btn/ic_more_disable.png", ":/Vesk/Hint/information.png" })
        EXPECT_TRUE(QFile::exists(QLatin1String(picture))) << picture;

    // Created without a parent, so the unique_ptr owns the panel and deletes it before TearDown()
    // unloads the skin.
    std::unique_ptr<QWidget> statusWidget(m_views.createCollectionWidget(nullptr));
    auto* status = qobject_cast<VeskCollectionWidget*>(statusWidget.get());
    ASSERT_NE(status, nullptr);
    // Row id - 1 holds the nine texts of camera id. They go to columns 1 to 9; column 0 is not set
    // here.
    const QStringList statusRows[] = {
        { "30.00", "18234", "468.1", "2448 x 2048", "0", "12", "40", "38", "30" },
        { "59.94", "35002", "871.5", "1920 x 1200", "3", "0", "0", "0", "59" },
    };
    for (long id : { 1, 2 }) {
        // The row is added before its cells are filled.
        status->addCameraRow(id);
        for (int c = 0; c < 9; ++c)
            status->setData(id, c + 1, statusRows[id - 1].at(c));
    }
    save(status, QStringLiteral("status"));

    std::unique_ptr<QWidget> embeddedWidget(m_views.createEmbeddedInfoWidget(nullptr));
    auto* embedded = qobject_cast<QEmbededdedImgInfoWidget*>(embeddedWidget.get());
    ASSERT_NE(embedded, nullptr);
    const QStringList embeddedRows[] = {
        { "10:21:07", "2.50", "5000", "128", "1.00/1.00/1.00", "18234", "0", "0/1", "0,0,2448,2048" },
        { "10:21:08", "0.00", "12000", "96", "1.21/1.00/1.64", "35002", "412", "1/0", "16,8,1920,1200" },
    };
    for (long id : { 1, 2 }) {
        embedded->addCameraRow(id);
        for (int c = 0; c < 9; ++c)
            embedded->setData(id, c + 1, embeddedRows[id - 1].at(c));
    }
    save(embedded, QStringLiteral("embedded"));

    std::unique_ptr<QWidget> bandwidthWidget(m_views.createBandwidthAdjustWidget(nullptr));
    auto* bandwidth = qobject_cast<VeskBandwidthAdjustWidget*>(bandwidthWidget.get());
    ASSERT_NE(bandwidth, nullptr);
    const char* const received[] = { "468.1", "871.5" };
    const char* const lost[] = { "12", "2310" };
    // The second text is much longer than the first, which gives the overflow check in save()
    // something to measure.
    const char* const state[] = { "Normal", "Packet loss is serious" };
    for (long id : { 1, 2 }) {
        bandwidth->addCameraRow(id);
        bandwidth->setData(id, 1, QLatin1String(received[id - 1]));
        bandwidth->setData(id, 3, QLatin1String(lost[id - 1]));
        bandwidth->setData(id, 4, QLatin1String(state[id - 1]));
    }
    // The two values differ so that the slider check below can tell the cameras apart.
    bandwidth->setBandwidthData(1, 500, 37, 962);
    bandwidth->setBandwidthData(2, 900, 37, 962);
    bandwidth->show();
    QTest::qWait(60);
    // spinBox() counts rows from 0, so 1 is the second row, camera 2. The slider must therefore
    // show 900; camera 1 would give 500.
    CustomSpinBox* spin = bandwidth->spinBox(1);
    ASSERT_NE(spin, nullptr);
    // The slider appears when the spin box gets the focus, which needs a shown and active window,
    // hence the waits around these calls.
    bandwidth->activateWindow();
    spin->setFocus();
    QTest::qWait(30);
    if (!bandwidth->bandwidthSlider()->isVisible())
        emit spin->SigForceIn(); // no window manager gave the panel the focus
    ASSERT_TRUE(bandwidth->bandwidthSlider()->isVisible());
    EXPECT_EQ(bandwidth->bandwidthSlider()->value(), 900);
    save(bandwidth, QStringLiteral("bandwidth"));
}

// Runs the test once per skin, with SetUp() and TearDown() loading and unloading that skin each
// time.
INSTANTIATE_TEST_SUITE_P(Skins, SkinnedPanels, ::testing::ValuesIn(kSkins));

} // namespace
