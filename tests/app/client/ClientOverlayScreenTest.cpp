// The recording overlay as it stands on the screen, not as it paints itself
// into an image: in this process under X over the virtual cameras, the
// program's own start-up, VKGC0002 opened from the device list, started and
// recorded from its view's toolbar. The overlay lies in a window of its own
// above the engine's drawing surface; what the X server shows in that window,
// read back from the screen, must be the overlay's own picture, both with its
// header alone and expanded to the save queue's rows.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "QPreviewWidget.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "VeskRecordingTipWidget.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomPushButton.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

// The share of the overlay's pixels that the screen shows as the overlay
// paints them. The clock, the blinking dot and the queue's figures change
// between the two readings, so a few pixels may differ.
double sameShare(const QImage& painted, const QImage& shown)
{
    if (painted.isNull() || shown.size() != painted.size())
        return 0;
    long same = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const QRgb a = painted.pixel(x, y), b = shown.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) <= 12 && std::abs(qGreen(a) - qGreen(b)) <= 12
                && std::abs(qBlue(a) - qBlue(b)) <= 12)
                ++same;
        }
    return double(same) / double(painted.width() * painted.height());
}

struct Reading {
    QString state;
    QSize size;
    double share = 0;
};

} // namespace

TEST(ClientOverlayScreen, RecordingOverlayIsDrawnOnTheScreenOverTheImage)
{
    bool opened = false, recording = false, exitAsked = false;
    QList<Reading> readings;
    QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        opened = tree && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(id) != nullptr; }, 5000)
            && clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > 10; }, 5000);
        auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
        VeskRecordingTipWidget* tip = view ? view->recordingTip() : nullptr;
        if (opened && tip) {
            QTest::qWait(200);
            recording = clickViewButton(id, "VeskRecord")
                && QTest::qWaitFor([&] { return tip->isVisible(); }, 3000);
        }
        if (recording) {
            // The screen catches up with the overlay's paints; the reading is
            // taken once they agree, or at the end of the wait.
            const auto read = [&](const QString& state) {
                Reading r { state, tip->size(), 0 };
                QImage shown;
                (void)QTest::qWaitFor(
                    [&] {
                        const QImage painted = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
                        const QPoint at = tip->mapToGlobal(QPoint(0, 0));
                        shown = QGuiApplication::primaryScreen()
                                    ->grabWindow(0, at.x(), at.y(), tip->width(), tip->height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
                        r.share = sameShare(painted, shown);
                        return r.share >= 0.95;
                    },
                    3000);
                shown.save(folder + QStringLiteral("/recording_%1_on_screen.png").arg(state));
                readings << r;
            };
            read(QStringLiteral("header"));
            QTest::mouseClick(tip->expandButton(), Qt::LeftButton);
            if (QTest::qWaitFor([&] { return tip->isInfoPartShown(); }, 3000))
                read(QStringLiteral("expanded"));
            QTest::qWait(200);
            clickViewButton(id, "VeskRecord");
            (void)QTest::qWaitFor([&] { return !tip->isVisible(); }, 5000);
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(opened) << "VKGC0002 opened and grabbing";
    ASSERT_TRUE(recording) << "the record button shows the overlay";
    const struct {
        const char* state;
        QSize size;
    } expected[] = { { "header", QSize(200, 36) }, { "expanded", QSize(200, 150) } };
    ASSERT_EQ(readings.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].state);
        EXPECT_EQ(readings[i].state, QLatin1String(expected[i].state));
        EXPECT_EQ(readings[i].size, expected[i].size);
        EXPECT_GE(readings[i].share, 0.95) << "the screen shows the overlay's own picture";
    }
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
