// The main window's title bar as the X screen shows it, in this process under
// Xvfb with no compositor: the program's own start-up with no camera opened,
// the bar's pixels on the root window against what the bar paints, in each
// skin. Pictures of the title area in each skin are written for looking at.
#include "ClientProgram.h"
#include "QVeskMainWindow.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomTitleBar.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";

// The rounded corners of the window blend with what lies behind it, which a
// widget's own picture does not hold.
constexpr int kCorner = 8;

// The pixels of the widget's place on the root window that differ from what
// the widget paints itself, its corners aside.
int differingPixels(QWidget* widget, const QString& pictureName)
{
    const QRect place(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    const QImage onScreen = QGuiApplication::primaryScreen()
                                ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    const QImage painted = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    onScreen.save(pictureName);
    if (onScreen.size() != painted.size())
        return place.width() * place.height();
    int differing = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const bool corner = (x < kCorner || x >= painted.width() - kCorner)
                && (y < kCorner || y >= painted.height() - kCorner);
            if (!corner && onScreen.pixel(x, y) != painted.pixel(x, y))
                ++differing;
        }
    }
    return differing;
}

} // namespace

TEST(ClientMainTitle, TheTitleBarOnTheScreenIsTheOneItPaintsBeforeAnyCameraIsOpened)
{
    struct Look {
        const char* skin;
        int differing = -1;
        QStringList cut;
    };
    Look looks[] = { { "GrayWhite" }, { "Blue" }, { "Default" } };
    const int actions[] = { 42, 43, 41 };
    bool listed = false;
    bool exitAsked = false;
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        // The first pass has listed the cameras: the window is up as a user
        // first meets it, no camera open.
        listed = listedCamera(w, QStringLiteral("VKGC0002"), &id) != nullptr;
        CustomTitleBar* bar = w->cTitleBar();
        for (int i = 0; bar && i < 3; ++i) {
            w->OnMenuActionTriggered(w->GetAction(actions[i]));
            QTest::qWait(500);
            looks[i].differing = differingPixels(
                bar, folder + QStringLiteral("/main_title_%1.png").arg(QLatin1String(looks[i].skin)));
            looks[i].cut = TextFit::overflows(bar);
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    EXPECT_TRUE(listed);
    for (const Look& look : looks) {
        EXPECT_EQ(look.differing, 0) << look.skin << ": pixels of the title bar the screen does not show";
        EXPECT_TRUE(look.cut.isEmpty())
            << look.skin << ": " << look.cut.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
