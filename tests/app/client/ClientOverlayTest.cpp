// The recording overlay and the raw-file information dialog as a user meets
// them, in this process under X over the virtual cameras: the program's own
// start-up, VKGC0002 opened from the device list and started from its view's
// toolbar; the record button records with the overlay's clock running and
// the save queue's figures advancing, the expand button shows the queue's
// rows; after the record-mode pop-up's switch the same button captures with
// the picture count rising. A raw file whose name does not describe it,
// opened in a local-file view, brings up "Edit File Information", which is
// answered through its controls, and the file plays under its new name.
// Pictures of the overlay and the dialog in each skin are written for
// looking at.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "InterSharpnessWidget.h"
#include "QCameraTask.h"
#include "QLocalRawCfg.h"
#include "QLocalTask.h"
#include "QPrevTitleBar.h"
#include "QPreviewWidget.h"
#include "QRenderToolBar.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "VeskRecordModeWidget.h"
#include "VeskRecordingTipWidget.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

// The skins by their menu actions, the program's own skin last.
const struct {
    int action;
    const char* name;
} kSkins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };

int number(const QString& text)
{
    bool ok = false;
    const int n = QString(text).remove(QLatin1Char('%')).toInt(&ok);
    return ok ? n : -1;
}

} // namespace

TEST(ClientOverlay, RecordingOverlayAndRawFileDialogAsAUserMeetsThem)
{
    struct {
        bool opened = false;
        bool grabbing = false;
        bool recording = false;
        QSize recordSize;
        QPoint recordAt;
        QPoint expectedAt;
        QString startClock;
        bool clockRan = false;
        bool dotBlinked = false;
        int processedFirst = -1;
        int processedLater = -1;
        int expandedHeight = -1;
        bool rowsShown = false;
        int gaugeHeight = -1;
        bool stopped = false;
        bool captureChosen = false;
        QString captureWhy;
        bool capturing = false;
        QString captureFirst;
        int countFirst = -1;
        int countLater = -1;
        bool captureStopped = false;
        bool asked = false;
        QString playedPath;
        unsigned playedWidth = 0;
        unsigned playedHeight = 0;
        float playedRate = 0;
        bool renamedOnDisk = false;
        bool originalKept = false;
        QString title;
        QStringList cut;
        QStringList pictures;
        QStringList blankPictures;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    // A picture of a translucent window, painted by itself into an image.
    const auto picture = [&](QWidget* widget, const QString& what, const char* skin) {
        const QImage image = widget->grab().toImage();
        const QString name = folder + QStringLiteral("/%1_%2.png").arg(what, QLatin1String(skin));
        if (image.save(name))
            seen.pictures << name;
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        if (colours.size() < 8)
            seen.blankPictures << name;
        for (const QString& c : TextFit::overflows(widget))
            seen.cut << QStringLiteral("%1, %2: %3").arg(what, QLatin1String(skin), c);
    };
    const auto inEachSkin = [&](QVeskMainWindow* w, QWidget* widget, const QString& what) {
        for (const auto& skin : kSkins) {
            w->OnMenuActionTriggered(w->GetAction(skin.action));
            QTest::qWait(300);
            // A recording's picture shows its dot lit.
            if (auto* tip = qobject_cast<VeskRecordingTipWidget*>(widget); tip && tip->isRecordHeader())
                (void)QTest::qWaitFor([tip] { return tip->isDotShown(); }, 1000);
            picture(widget, what, skin.name);
        }
    };

    // The raw file: three frames of an odd-width Mono8 video whose name does
    // not describe it, in a folder with a dot.
    const QString rawFolder = root.filePath(QStringLiteral("takes.2"));
    QDir().mkpath(rawFolder);
    const QString rawPath = rawFolder + QStringLiteral("/capture.raw");
    {
        QFile f(rawPath);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(641 * 481 * 3, '\x60'));
    }
    const QString renamed = rawFolder + QStringLiteral("/capture_w641_h481_pMono8_f25.raw");

    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        seen.opened = tree && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(id) != nullptr; }, 5000);
        seen.grabbing = seen.opened && clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > 10; }, 5000);
        auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
        VeskRecordingTipWidget* tip = view ? view->recordingTip() : nullptr;
        if (!seen.grabbing || !tip || !view->embeddedToolBar()) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }

        // Recording from the record button.
        QTest::qWait(200);
        seen.recording
            = clickViewButton(id, "VeskRecord") && QTest::qWaitFor([&] { return tip->isVisible(); }, 3000);
        seen.startClock = tip->elapsedText();
        seen.recordSize = tip->size();
        seen.recordAt = tip->pos();
        seen.expectedAt = QPoint(view->previewWidget()->width() - tip->width(), 0);
        bool lit = tip->isDotShown();
        QElapsedTimer blink;
        blink.start();
        while (!seen.dotBlinked && blink.elapsed() < 2000) {
            QTest::qWait(50);
            seen.dotBlinked = tip->isDotShown() != lit;
        }
        (void)QTest::qWaitFor([&] { return number(tip->processedText()) > 0; }, 3000);
        seen.processedFirst = number(tip->processedText());
        seen.clockRan
            = QTest::qWaitFor([&] { return tip->elapsedText() == QLatin1String("00:00:03"); }, 5000);
        seen.processedLater = number(tip->processedText());
        QTest::mouseClick(tip->expandButton(), Qt::LeftButton);
        seen.expandedHeight = tip->height();
        for (CustomLabel* label : tip->findChildren<CustomLabel*>())
            if (label->text() == QLatin1String("Buffer Usage") && label->isVisible())
                seen.rowsShown = true;
        inEachSkin(w, tip, QStringLiteral("recording_expanded"));
        // No toolbar button carries the gauge's command yet; the view takes
        // it as the toolbar would hand it on.
        view->onToolBarBtnClicked(QRenderWidget::CmdSharpness);
        seen.gaugeHeight = tip->height();
        inEachSkin(w, tip, QStringLiteral("recording_gauge"));
        view->onToolBarBtnClicked(QRenderWidget::CmdSharpness);
        QTest::qWait(200);
        clickViewButton(id, "VeskRecord");
        seen.stopped = QTest::qWaitFor([&] { return !tip->isVisible(); }, 5000);

        // Continuous capture from the same button after the pop-up's switch.
        seen.captureChosen = switchRecordMode(view->embeddedToolBar(), &seen.captureWhy);
        QTest::qWait(200);
        seen.capturing
            = clickViewButton(id, "VeskRecord") && QTest::qWaitFor([&] { return tip->isVisible(); }, 3000);
        seen.captureFirst = tip->pictureCountText();
        (void)QTest::qWaitFor([&] { return number(tip->pictureCountText()) > 0; }, 5000);
        seen.countFirst = number(tip->pictureCountText());
        (void)QTest::qWaitFor([&] { return number(tip->pictureCountText()) > seen.countFirst + 3; }, 5000);
        seen.countLater = number(tip->pictureCountText());
        inEachSkin(w, tip, QStringLiteral("capturing_expanded"));
        QTest::qWait(200);
        clickViewButton(id, "VeskRecord");
        seen.captureStopped = QTest::qWaitFor([&] { return !tip->isVisible(); }, 5000);

        // The raw file in a local-file view: the dialog is answered through
        // its controls from a timer, since it runs its own loop.
        auto* local = qobject_cast<QRenderWidget*>(COMMONINTERFACE::renderWidgetInstance(-2));
        QPointer<QTimer> poll = new QTimer(w);
        QObject::connect(poll, &QTimer::timeout, w, [&, poll] {
            QLocalRawCfg* dialog = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QLocalRawCfg*>(top); d && d->isVisible())
                    dialog = d;
            if (!dialog)
                return;
            poll->stop();
            seen.asked = true;
            QTest::mouseClick(dialog->fileTypeCombo(), Qt::LeftButton);
            dialog->fileTypeCombo()->setCurrentIndex(1);
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->hide();
            for (auto [spin, value] : { std::pair<CustomSpinBox*, int> { dialog->widthSpin(), 641 },
                     { dialog->heightSpin(), 481 }, { dialog->frameRateSpin(), 25 } }) {
                spin->selectAll();
                QTest::keyClicks(spin, QString::number(value));
            }
            inEachSkin(w, dialog, QStringLiteral("raw_dialog"));
            QTest::mouseClick(dialog->cButton(0), Qt::LeftButton);
        });
        poll->start(100);
        if (local) {
            local->resize(640, 480);
            local->OnLocalFileOpen(rawPath);
            // A video plays from its toolbar's play button, through the
            // central window; the view is not in a cell, so it is played
            // as the central window would.
            local->OnActionLocalPlaying();
        }
        delete poll.data();
        QLocalTask* task = local ? local->_LocalTask() : nullptr;
        if (task && QTest::qWaitFor([&] { return task->FilePath() == renamed; }, 10000)) {
            seen.playedPath = task->FilePath();
            seen.playedWidth = task->Width();
            seen.playedHeight = task->Height();
            seen.playedRate = task->FrameRate();
            (void)QTest::qWaitFor(
                [&] { return local->titleBar()->title() == QFileInfo(renamed).fileName(); }, 3000);
            seen.title = local->titleBar()->title();
        }
        seen.renamedOnDisk = QFileInfo::exists(renamed);
        seen.originalKept = QFileInfo(rawPath).size() == 641 * 481 * 3;
        COMMONINTERFACE::removeRenderWidget(-2);
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.opened) << "VKGC0002 opened from the device list";
    ASSERT_TRUE(seen.grabbing);
    ASSERT_TRUE(seen.recording) << "the record button shows the overlay";
    EXPECT_EQ(seen.startClock, QStringLiteral("00:00:00"));
    EXPECT_EQ(seen.recordSize, QSize(200, 36));
    EXPECT_EQ(seen.recordAt, seen.expectedAt) << "top right of the preview";
    EXPECT_TRUE(seen.dotBlinked);
    EXPECT_TRUE(seen.clockRan) << "the clock counts the recording's seconds";
    EXPECT_GT(seen.processedFirst, 0) << "the save queue's figures as the task gives them";
    EXPECT_GT(seen.processedLater, seen.processedFirst);
    EXPECT_EQ(seen.expandedHeight, 150);
    EXPECT_TRUE(seen.rowsShown);
    EXPECT_EQ(seen.gaugeHeight, 214);
    EXPECT_TRUE(seen.stopped);
    EXPECT_TRUE(seen.captureChosen) << seen.captureWhy.toStdString();
    ASSERT_TRUE(seen.capturing);
    EXPECT_EQ(seen.captureFirst, QStringLiteral("0"));
    EXPECT_GT(seen.countFirst, 0);
    EXPECT_GT(seen.countLater, seen.countFirst) << "the picture count rises";
    EXPECT_TRUE(seen.captureStopped);
    EXPECT_TRUE(seen.asked) << "the dialog came up over the raw file";
    EXPECT_EQ(seen.playedPath, renamed);
    EXPECT_EQ(seen.playedWidth, 641u);
    EXPECT_EQ(seen.playedHeight, 481u);
    EXPECT_EQ(seen.playedRate, 25.0f);
    EXPECT_EQ(seen.title, QFileInfo(renamed).fileName());
    EXPECT_TRUE(seen.renamedOnDisk);
    EXPECT_TRUE(seen.originalKept);
    EXPECT_EQ(seen.pictures.size(), 12);
    EXPECT_TRUE(seen.blankPictures.isEmpty()) << seen.blankPictures.join("\n").toStdString();
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join("\n").toStdString();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
