// The temperature screening tool over the program's own camera wiring: the
// task registry, the operation worker, the real camera tasks and feature
// trees of virtual thermal cameras, and the feature panel as the registry
// hands it out. The dialog runs modally as command 89 runs it; what a case
// does while it is open runs from a timer, and question boxes are answered
// as the client tests answer them.
#include "FeaturePanelFixture.h"

#include "ClientProgram.h"

#include <COMMONINTERFACE.h>
#include <CTreeItemValue.h>
#include <QCameraTask.h>
#include <QRenderWidget.h>
#include <TemperatureFeature.h>
#include <TestTemperatureWidget.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeModel.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomPushButton.h>

#include <VeskCameraSim.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using namespace FeaturePanelTest;
using ClientProgram::ModalWatcher;

constexpr long kSecond = 66; // a second thermal camera of the test configuration
const char* const kSecondSerial = "VKTH0015";
const QString kQuestion = QStringLiteral("Are you sure you have set the parameter?");

// Runs the tool for a camera as command 89 does; body runs once the dialog
// shows and closes it, or the case closes it afterwards without a question.
// False when the dialog never showed.
bool runTool(long id, const std::function<void(TestTemperatureWidget*)>& body)
{
    bool shown = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TestTemperatureWidget* tool = TestTemperatureWidget::instance();
        if (!tool || !tool->isVisible())
            return;
        poll.stop();
        shown = true;
        body(tool);
        if (TestTemperatureWidget::instance() && TestTemperatureWidget::instance()->isVisible())
            TestTemperatureWidget::HideWindows(TestTemperatureWidget::instance()->cameraID());
    });
    poll.start();
    TestTemperatureWidget::StartWindows(id);
    return shown;
}

// The still images the tool takes over on the GUI thread.
struct ImageCount : QObject {
    explicit ImageCount(TestTemperatureWidget* tool)
    {
        connect(tool, &TestTemperatureWidget::SigUpdateImage, this, [this] { ++count; });
    }
    int count = 0;
};

// The real save, counted.
std::atomic<int> g_saves { 0 };
int countedSave(QCameraTask* task, QString& path)
{
    ++g_saves;
    return task->SaveCurrentFrame(path, 0, false);
}
// Saves fail from now on: the file stays as it was.
int failingSave(QCameraTask*, QString&)
{
    ++g_saves;
    return 0x70000018;
}
// "Saves" a picture of another size than the camera's frames.
int tinySave(QCameraTask*, QString& path)
{
    ++g_saves;
    QImage(4, 3, QImage::Format_RGB32).save(path, "bmp");
    return 0;
}
// "Saves" a file that is no picture.
int garbageSave(QCameraTask*, QString& path)
{
    ++g_saves;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write("not a picture");
    return 0;
}

QString stillFile()
{
    return VeskInterface::userDataPath() + QStringLiteral("/TempImage/TestTemperature.bmp");
}

class ScreeningTool : public PanelWiring {
protected:
    void SetUp() override
    {
        PanelWiring::SetUp();
        g_saves = 0;
        TestTemperatureWidget::SetSaveFrameFunction(&countedSave);
    }
    void TearDown() override
    {
        TestTemperatureWidget::SetSaveFrameFunction(nullptr);
        TestTemperatureWidget::SetSaveJobHook(nullptr);
        delete TestTemperatureWidget::instance();
        COMMONINTERFACE::setMainWindow(nullptr);
        PanelWiring::TearDown();
    }

    // The camera connected, read and grabbing, with a frame in its task.
    bool grabbingCamera(long id, const char* serial)
    {
        if (!connectRead(id, LUMO_INTERFACE_GIGE, serial))
            return false;
        runBatch(Worker::OPERATE_START_GRABBING, { id });
        return runUntil(
            [&] {
                _LUMO_FRAME_INFO_ info {};
                QCameraTask* task = camera(id);
                return task && task->GetFrameInfo(info);
            },
            10000);
    }

    // A configuration of two thermal cameras, the second with frames of
    // another size.
    bool loadTwoThermalCameras()
    {
        const QString models = QFileInfo(QString::fromLocal8Bit(VeskSim_ConfigPath())).absolutePath()
            + QStringLiteral("/models/thermal.xml");
        QStringList sections;
        const struct {
            const char* serial;
            int width, height, last;
        } cameras[] = { { "VKTH0005", 640, 512, 15 }, { kSecondSerial, 320, 256, 25 } };
        for (const auto& c : cameras)
            sections << QStringLiteral(
                "[Device.%1]\nTransport=GigE\nCategory=0\nModel=VK-TH640\nManufacturer=Vesk\n"
                "MAC=00:1c:2d:10:00:%2\nIP=192.168.20.%2\nMask=255.255.255.0\n"
                "Gateway=192.168.20.1\nHostIP=192.168.20.2\nXML=%3\nWidth=%4\nHeight=%5\n"
                "PixelFormat=Mono8\nFrameRate=25\nThermal=1\n")
                            .arg(QLatin1String(c.serial))
                            .arg(c.last)
                            .arg(models)
                            .arg(c.width)
                            .arg(c.height);
        const QString path = m_config.filePath(QStringLiteral("thermal.ini"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        out.write(("[Sim]\n" + sections.join(QLatin1Char('\n'))).toUtf8());
        out.close();
        return VeskSim_LoadConfig(path.toLocal8Bit().constData()) == 0;
    }

    QTemporaryDir m_config;
};

// ---- the dialog and its owner ---------------------------------------------------------

TEST_F(ScreeningTool, TheMainWindowGoingTakesTheToolAndTheNextOpeningMakesItAgain)
{
    ASSERT_TRUE(grabbingCamera(kThermal, "VKTH0005"));
    auto* main = new QWidget;
    COMMONINTERFACE::setMainWindow(main);
    QPointer<TestTemperatureWidget> first;
    ASSERT_TRUE(runTool(kThermal, [&](TestTemperatureWidget* tool) {
        first = tool;
        EXPECT_EQ(tool->parentWidget(), main);
        // The window goes while the dialog is open.
        delete main;
    }));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(TestTemperatureWidget::instance(), nullptr);

    auto* next = new QWidget;
    COMMONINTERFACE::setMainWindow(next);
    QImage image;
    ASSERT_TRUE(runTool(kThermal, [&](TestTemperatureWidget* tool) {
        EXPECT_EQ(tool->parentWidget(), next);
        QTest::qWaitFor([&] { return !tool->currentImage().isNull(); }, 5000);
        image = tool->currentImage();
    }));
    EXPECT_EQ(image.size(), QSize(640, 512));
    delete next;
}

TEST_F(ScreeningTool, OneDialogServesTwoThermalCamerasAndTheSecondRunShowsTheSecond)
{
    ASSERT_TRUE(loadTwoThermalCameras());
    ASSERT_TRUE(grabbingCamera(kThermal, "VKTH0005"));
    ASSERT_TRUE(grabbingCamera(kSecond, kSecondSerial));
    struct Run {
        long id;
        QSize image;
        TestTemperatureWidget* tool = nullptr;
        qint64 bound = -1;
        QSize scale;
    } runs[] = { { kThermal, QSize(640, 512) }, { kSecond, QSize(320, 256) } };
    for (Run& run : runs) {
        ASSERT_TRUE(runTool(run.id, [&](TestTemperatureWidget* tool) {
            run.tool = tool;
            run.bound = tool->cameraID();
            QTest::qWaitFor([&] { return tool->currentImage().size() == run.image; }, 5000);
            QTest::qWait(100);
            run.scale = QSize(tool->imageWidth(), tool->imageHeight());
        }));
    }
    EXPECT_EQ(runs[0].tool, runs[1].tool);
    for (const Run& run : runs) {
        EXPECT_EQ(run.bound, run.id);
        EXPECT_EQ(run.scale, run.image) << run.id;
    }
}

TEST_F(ScreeningTool, AnIdentifierAbove32BitsIsKeptWhole)
{
    ASSERT_TRUE(grabbingCamera(kWide, "VKTH0005"));
    qint64 bound = 0;
    QImage image;
    ASSERT_TRUE(runTool(kWide, [&](TestTemperatureWidget* tool) {
        bound = tool->cameraID();
        QTest::qWaitFor([&] { return !tool->currentImage().isNull(); }, 5000);
        image = tool->currentImage();
    }));
    EXPECT_EQ(bound, qint64(0x123400000042LL));
    // The still image comes from that camera's task, found by the whole identifier.
    EXPECT_EQ(image.size(), QSize(640, 512));
}

// ---- the still image -------------------------------------------------------------------

TEST_F(ScreeningTool, TheStillImageFollowsNewFramesAtMostAtTheCamerasRate)
{
    ASSERT_TRUE(grabbingCamera(kThermal, "VKTH0005"));
    int images = 0;
    int saves = 0;
    int whileStopped = -1;
    int afterClose = -1;
    QPointer<TestTemperatureWidget> kept;
    ASSERT_TRUE(runTool(kThermal, [&](TestTemperatureWidget* tool) {
        kept = tool;
        ImageCount count(tool);
        QTest::qWaitFor([&] { return count.count > 0; }, 5000);
        count.count = 0;
        g_saves = 0;
        QTest::qWait(2000);
        images = count.count;
        saves = g_saves;
        // No new frame, no new file and no new picture.
        runBatch(Worker::OPERATE_STOP_GRABBING, { kThermal });
        QTest::qWait(300);
        count.count = 0;
        g_saves = 0;
        QTest::qWait(500);
        whileStopped = g_saves + count.count;
    }));
    ASSERT_FALSE(kept.isNull());
    ImageCount after(kept);
    QTest::qWait(300);
    afterClose = after.count;
    // 25 frames a second: about 50 files in two seconds, never 130 (one per pass).
    EXPECT_GE(saves, 25);
    EXPECT_LE(saves, 52);
    // One save may be on its way to the GUI thread as the counts are read.
    EXPECT_LE(std::abs(images - saves), 1);
    std::printf("still image: %d files written in 2 s at 25 frames/s\n", saves);
    EXPECT_EQ(whileStopped, 0);
    EXPECT_EQ(afterClose, 0);
    EXPECT_FALSE(kept->isImageJobRunning());
}

TEST_F(ScreeningTool, AFailedOrForeignSaveKeepsTheLastImageAndTheFramesScale)
{
    ASSERT_TRUE(grabbingCamera(kThermal, "VKTH0005"));
    enum Shown { LastPicture, ThatPicture, NoPicture };
    const struct {
        const char* name;
        TestTemperatureWidget::SaveFrameFn save;
        Shown shown;
    } cases[] = {
        { "save fails", &failingSave, LastPicture },
        { "picture of another size", &tinySave, ThatPicture },
        { "file is no picture", &garbageSave, NoPicture },
    };
    for (const auto& c : cases) {
        QImage before, after;
        QSize scale;
        int saves = 0;
        ASSERT_TRUE(runTool(kThermal, [&](TestTemperatureWidget* tool) {
            QTest::qWaitFor([&] { return tool->currentImage().size() == QSize(640, 512); }, 5000);
            g_saves = 0;
            TestTemperatureWidget::SetSaveFrameFunction(c.save);
            // A pass may have taken the old save just before the switch; the
            // second call is a pass that started after it, so whatever the
            // first one showed is on screen by then.
            QTest::qWaitFor([&] { return g_saves >= 2; }, 3000);
            QTest::qWait(100);
            before = tool->currentImage();
            g_saves = 0;
            QTest::qWaitFor([&] { return g_saves > 3; }, 3000);
            QTest::qWait(100);
            saves = g_saves;
            after = tool->currentImage();
            scale = QSize(tool->imageWidth(), tool->imageHeight());
            TestTemperatureWidget::SetSaveFrameFunction(&countedSave);
        })) << c.name;
        EXPECT_GT(saves, 3) << c.name;
        switch (c.shown) {
        case LastPicture:
            EXPECT_EQ(before.size(), QSize(640, 512)) << c.name;
            EXPECT_EQ(after.cacheKey(), before.cacheKey()) << c.name;
            break;
        case ThatPicture:
            EXPECT_EQ(after.size(), QSize(4, 3)) << c.name;
            break;
        case NoPicture:
            EXPECT_TRUE(after.isNull()) << c.name;
            break;
        }
        // Regions are converted with the frame's own size whatever the file held.
        EXPECT_EQ(scale, QSize(640, 512)) << c.name;
    }
    EXPECT_TRUE(QFileInfo::exists(stillFile()));
}

// The stop flag and the still image are shared with the job on the pool:
// opened and closed again and again while frames come in, with the picture
// read on the GUI thread meanwhile (run under ThreadSanitizer as well).
TEST_F(ScreeningTool, StartingAndStoppingTheImageJobAgainAndAgainRacesNothing)
{
    ASSERT_TRUE(grabbingCamera(kThermal, "VKTH0005"));
    int shown = 0;
    int stopped = 0;
    for (int run = 0; run < 8; ++run) {
        ASSERT_TRUE(runTool(kThermal, [&](TestTemperatureWidget* tool) {
            QTest::qWaitFor([&] { return !tool->currentImage().isNull(); }, 5000);
            shown += tool->currentImage().isNull() ? 0 : 1;
            // Closed at once on odd runs: the stop can come while a save runs.
            if (run % 2 == 0)
                QTest::qWait(40);
        }));
        stopped += TestTemperatureWidget::instance()->isImageJobRunning() ? 0 : 1;
    }
    EXPECT_EQ(shown, 8);
    EXPECT_EQ(stopped, 8);
}

// Holds the save job before it writes until the case lets it go.
std::atomic<bool> g_saveHeld { false };
std::atomic<bool> g_saveLetGo { false };
void holdSave()
{
    g_saveHeld = true;
    while (!g_saveLetGo)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(ScreeningTool, TheDialogGoingWhileASaveRunsWaitsForTheSave)
{
    ASSERT_TRUE(grabbingCamera(kThermal, "VKTH0005"));
    // The region records live in the camera's view, which the program's
    // view registry would make.
    COMMONINTERFACE::setTaskProbe([](long id, int*) { return id == kThermal; });
    COMMONINTERFACE::setRenderWidgetFactory([](long id) -> QWidget* { return new QRenderWidget(id); });
    ASSERT_NE(COMMONINTERFACE::renderWidgetInstance(kThermal), nullptr);
    TestTemperatureWidget::SetSaveJobHook(&holdSave);
    const struct {
        const char* how;
        bool destroy;
    } cases[] = { { "destroyed", true }, { "rejected", false } };
    for (const auto& c : cases) {
        g_saveHeld = false;
        g_saveLetGo = false;
        auto* tool = new TestTemperatureWidget(nullptr);
        tool->BeforeStartWindows(kThermal);
        tool->show();
        QStringList boxes;
        {
            // Records any box that comes up: a refused save would wait in one.
            ModalWatcher watcher(tool, QStringLiteral("OK"));
            QTest::mouseClick(tool->applyButton(), Qt::LeftButton);
            QTest::qWaitFor([] { return g_saveHeld.load(); }, 5000);
            boxes = watcher.seen();
        }
        ASSERT_TRUE(g_saveHeld) << c.how << ": " << boxes.join(QLatin1Char('\n')).toStdString();
        std::thread letGo([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            g_saveLetGo = true;
        });
        bool waited = false;
        if (c.destroy) {
            delete tool;
            waited = g_saveLetGo;
            tool = nullptr;
        } else {
            tool->reject();
            waited = g_saveLetGo && !tool->isSaveJobRunning();
        }
        letGo.join();
        EXPECT_TRUE(waited) << c.how;
        if (tool) {
            // The end of the save still reaches the hidden dialog.
            QTest::qWait(100);
            delete tool;
        }
    }
    TestTemperatureWidget::SetSaveJobHook(nullptr);
    COMMONINTERFACE::removeRenderWidget(kThermal);
    COMMONINTERFACE::setRenderWidgetFactory({});
    COMMONINTERFACE::setTaskProbe({});
}

// ---- closing -------------------------------------------------------------------------------

TEST_F(ScreeningTool, TheQuestionKeepsTheDialogOpenUnlessAnsweredOK)
{
    ASSERT_TRUE(grabbingCamera(kThermal, "VKTH0005"));
    const struct {
        const char* how;
        const char* answer;
        bool closes;
    } cases[] = {
        { "close", "Cancel", false },
        { "Cancel", "Cancel", false },
        { "close", "OK", true },
        { "Cancel", "OK", true },
    };
    for (const auto& c : cases) {
        bool asked = false;
        bool open = false;
        ASSERT_TRUE(runTool(kThermal, [&](TestTemperatureWidget* tool) {
            {
                // Gone before the dialog is the modal window again: it would
                // press the dialog's own button of that text.
                ModalWatcher watcher(tool, QString::fromLatin1(c.answer));
                if (qstrcmp(c.how, "close") == 0)
                    tool->close();
                else
                    QTest::mouseClick(tool->cancelButton(), Qt::LeftButton);
                asked = watcher.sawText(kQuestion);
            }
            QTest::qWait(200);
            open = tool->isVisible();
        })) << c.how;
        EXPECT_TRUE(asked) << c.how << " " << c.answer;
        EXPECT_EQ(open, !c.closes) << c.how << " " << c.answer;
    }
}

TEST_F(ScreeningTool, HidingForTheBoundCameraClosesWithoutTheQuestion)
{
    ASSERT_TRUE(grabbingCamera(kThermal, "VKTH0005"));
    bool openAfterOther = false;
    bool openAfterBound = true;
    QStringList boxes;
    ASSERT_TRUE(runTool(kThermal, [&](TestTemperatureWidget* tool) {
        // Records any box that comes up and presses nothing.
        ModalWatcher watcher(tool, QStringLiteral("-"));
        TestTemperatureWidget::HideWindows(kThermal + 1);
        QTest::qWait(200);
        openAfterOther = tool->isVisible();
        TestTemperatureWidget::HideWindows(kThermal);
        QTest::qWait(200);
        openAfterBound = tool->isVisible();
        boxes = watcher.seen();
    }));
    EXPECT_TRUE(openAfterOther);
    EXPECT_FALSE(openAfterBound);
    EXPECT_FALSE(boxes.join(QLatin1Char('\n')).contains(kQuestion));
    ASSERT_NE(TestTemperatureWidget::instance(), nullptr);
    EXPECT_FALSE(TestTemperatureWidget::instance()->isImageJobRunning());
}

// ---- the screening page --------------------------------------------------------------------

VeskPropertyTreeItem* pageItem(TemperatureFeature* page, const QString& name)
{
    return page->getItemByNodeName(name);
}

QString caption(TemperatureFeature* page, const QString& name)
{
    VeskPropertyTreeItem* item = pageItem(page, name);
    return item ? item->value()->translateName() : QStringLiteral("<none>");
}

// Commits an edit of the item's value cell as its editor does.
bool commit(TemperatureFeature* page, VeskPropertyTreeItem* item, const QVariant& value)
{
    VeskPropertyTreeModel* model = page->treeView()->propertyModel();
    return model->setData(model->indexFromItem(item, 1), value, Qt::EditRole);
}

TEST_F(ScreeningTool, ThePageShowsTheCategoriesAndFollowsTheSelectedRegion)
{
    VeskFeatureTree* tree = nullptr;
    ASSERT_TRUE(grabbingCamera(kThermal, "VKTH0005"));
    tree = m_panel->featureTree(kThermal, false);
    ASSERT_NE(tree, nullptr);
    const struct {
        qint64 region;
        const char* caption;
    } cases[] = { { 12, "Expert Mode -- 2.Polygon" }, { 21, "Expert Mode -- 0.Circle" },
        { 3, "Expert Mode -- 3.Point" }, { 20, "Expert Mode -- 0.Line" } };
    QStringList seen;
    QString first;
    QStringList categories;
    bool unchangedByOthers = false;
    ASSERT_TRUE(runTool(kThermal, [&](TestTemperatureWidget* tool) {
        TemperatureFeature* page = tool->temperatureFeature();
        EXPECT_EQ(tool->tabWidget()->currentIndex(), 0);
        for (const char* name :
            { "Custom_PseudoMode", "Custom_CameraParam", "Custom_GloubTempurature", "Custom_ExpertMode" })
            categories << caption(page, QLatin1String(name));
        first = caption(page, QStringLiteral("Custom_ExpertMode"));
        for (const auto& c : cases) {
            tree->setFeatureValue(
                QStringLiteral("Enumeration"), QStringLiteral("TempRegionSelector"), c.region);
            QTest::qWaitFor(
                [&] { return caption(page, QStringLiteral("Custom_ExpertMode")) == c.caption; }, 3000);
            seen << caption(page, QStringLiteral("Custom_ExpertMode"));
        }
        // Another feature leaves the caption alone.
        const QString before = caption(page, QStringLiteral("Custom_ExpertMode"));
        tree->setFeatureValue(QStringLiteral("Boolean"), QStringLiteral("MtExpertMode"), true);
        QTest::qWait(300);
        unchangedByOthers = caption(page, QStringLiteral("Custom_ExpertMode")) == before;
    }));
    EXPECT_EQ(categories, QStringList({ "Palette Mode", "Camera Parameter", "Global Screening", first }));
    EXPECT_EQ(first, QStringLiteral("Expert Mode -- 0.Point"));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(seen.value(i), QLatin1String(cases[i].caption));
    EXPECT_TRUE(unchangedByOthers);
}

TEST_F(ScreeningTool, ACameraWithoutThermalFeaturesGetsOnlyWhatItHas)
{
    // A plain camera: no palette, no regions, none of the expert features.
    ASSERT_TRUE(grabbingCamera(kMono, "VKGM0001"));
    bool palette = true;
    bool expertShown = true;
    bool brightness = false;
    QString title;
    ASSERT_TRUE(runTool(kMono, [&](TestTemperatureWidget* tool) {
        TemperatureFeature* page = tool->temperatureFeature();
        palette = pageItem(page, QStringLiteral("Custom_PseudoMode")) != nullptr;
        VeskPropertyTreeItem* expert = pageItem(page, QStringLiteral("Custom_ExpertMode"));
        expertShown = expert && expert->visible();
        brightness = pageItem(page, QStringLiteral("Brightness")) != nullptr;
        title = caption(page, QStringLiteral("Custom_ExpertMode"));
    }));
    EXPECT_FALSE(palette);
    EXPECT_FALSE(expertShown);
    EXPECT_TRUE(brightness);
    // Without a region the caption is left unfilled.
    EXPECT_EQ(title, QStringLiteral("Expert Mode -- %1"));
}

TEST_F(ScreeningTool, TheButtonsAndTabsFitTheirTexts)
{
    ASSERT_TRUE(grabbingCamera(kThermal, "VKTH0005"));
    int applyWidth = 0, applyHint = 0;
    QStringList tabs, tips;
    QString elided;
    ASSERT_TRUE(runTool(kThermal, [&](TestTemperatureWidget* tool) {
        applyWidth = tool->applyButton()->width();
        applyHint = tool->applyButton()->sizeHint().width();
        for (int i = 0; i < tool->tabWidget()->count(); ++i) {
            tabs << tool->tabWidget()->tabText(i);
            tips << tool->tabWidget()->tabToolTip(i);
        }
    }));
    elided = GetTabCutString(QStringLiteral("Screening settings of every region and window"));
    EXPECT_EQ(applyWidth, applyHint + 16);
    EXPECT_EQ(tabs, QStringList({ "Screening", "Alarm", "Display" }));
    EXPECT_EQ(tips, QStringList({ "Screening", "Alarm", "Display" }));
    EXPECT_TRUE(elided.endsWith(QChar(0x2026))) << elided.toStdString();
}

TEST_F(ScreeningTool, AnEditStaysWhenTheCameraTakesItAndRevertsWhenRefused)
{
    ASSERT_TRUE(grabbingCamera(kThermal, "VKTH0005"));
    const struct {
        const char* name;
        const char* feature;
        QVariant value;
        const char* fault; // SDK call made to fail once; null: none
        bool written;
    } cases[] = {
        { "taken", "Brightness", 120, nullptr, true },
        { "refused", "Brightness", 140, "VESK_CC_SetIntValueEx", false },
        { "palette taken", "Custom_PalettesMode", 2, nullptr, true },
        { "palette refused", "Custom_PalettesMode", 5, "VESK_CC_SetEnumValue", false },
    };
    struct Seen {
        bool result = false;
        QVariant shown;
        qint64 camera = -1;
        QVariant before;
    };
    QVector<Seen> seen;
    ASSERT_TRUE(runTool(kThermal, [&](TestTemperatureWidget* tool) {
        TemperatureFeature* page = tool->temperatureFeature();
        for (const auto& c : cases) {
            Seen s;
            VeskPropertyTreeItem* item = pageItem(page, QLatin1String(c.feature));
            if (!item) {
                seen << s;
                continue;
            }
            s.before = item->value()->value();
            if (c.fault)
                VeskSim_InjectFault(c.fault, VESK_ST_GC_ACCESS, VESKSIM_FAULT_ONCE, 0);
            s.result = commit(page, item, c.value);
            QTest::qWait(300);
            s.shown = item->value()->value();
            const QString node = qstrcmp(c.feature, "Custom_PalettesMode") == 0
                ? QStringLiteral("PalettesMode")
                : QLatin1String(c.feature);
            if (node == QLatin1String("PalettesMode")) {
                _VESKCC_ENUMVALUE_T e {};
                if (camera(kThermal)->GetEnumerationNodePropertyValue(node, &e, nullptr, true))
                    s.camera = e.nCurValue;
            } else {
                _VESKCC_INTVALUE_EX_T v {};
                if (camera(kThermal)->GetIntegerNodePropertyValue(node, &v, nullptr, true))
                    s.camera = v.nCurValue;
            }
            seen << s;
            VeskSim_ClearFaults();
        }
    }));
    ASSERT_EQ(seen.size(), int(std::size(cases)));
    for (int i = 0; i < seen.size(); ++i) {
        const auto& c = cases[i];
        const Seen& s = seen[i];
        EXPECT_EQ(s.result, c.written) << c.name;
        if (c.written) {
            EXPECT_EQ(s.shown.toLongLong(), c.value.toLongLong()) << c.name;
            EXPECT_EQ(s.camera, c.value.toLongLong()) << c.name;
        } else {
            EXPECT_EQ(s.shown.toLongLong(), s.before.toLongLong()) << c.name;
            EXPECT_EQ(s.camera, s.before.toLongLong()) << c.name;
        }
    }
}

} // namespace
