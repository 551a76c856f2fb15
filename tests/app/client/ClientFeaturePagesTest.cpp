// The "Common Features" and "Trigger" pages as a user meets them, in this
// process under X over the virtual cameras: the program's own start-up; the
// colour camera opened by a double-click in the device list; "Common
// Features" chosen in the Features dock's navigator shows the white-balance
// command, and once "Hue Enable" is ticked its selector and ratio, where a
// ratio typed into its row reaches the camera; the camera started from its
// view's toolbar, "Trigger" chosen, the trigger switched to the software
// source and on, and the auto trigger switched on with its 1000 ms: the
// view's image number rises by about one a second, and stops once the auto
// trigger is off. Pictures of both pages in each skin.
//
// And in a start of its own: the colour camera opened over a slow first read
// with two favourites stored, whose editors show the camera's values while
// that read still runs; the pages not shown and the view's histogram window
// are made when the user first shows them.
#include "COMMONINTERFACE.h"
#include "CTreeItemValue.h"
#include "ClientProgram.h"
#include "IVeskFeaturePanel.h"
#include "QCameraTask.h"
#include "QVeskMainWindow.h"
#include "TempDataRoot.h"
#include "TextFit.h"
#include "VeskFeatureTree.h"
#include "VeskMainFeatureWidget.h"
#include "VeskPropertyTreeItem.h"
#include "VeskStartup.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox64.h>

#include <VeskCameraSim.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

bool shown(QWidget* window, const QString& node)
{
    for (QWidget* e : window->findChildren<QWidget*>(node)) {
        if (e->isVisible() && !e->visibleRegion().isEmpty())
            return true;
    }
    return false;
}

// The shown windows of the class, of any camera.
int windowsOf(const char* className)
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        n += w->inherits(className) ? 1 : 0;
    return n;
}

qint64 ratioOfCamera(long id)
{
    QCameraTask* task = cameraTask(id);
    _VESKCC_INTVALUE_EX_T v {};
    return task && task->GetIntegerNodePropertyValue(QStringLiteral("BalanceRatio"), &v) ? v.nCurValue : -1;
}

} // namespace

TEST(ClientFeaturePages, CommonFeaturesAndTheAutoTrigger)
{
    struct {
        bool listed = false, opened = false;
        bool commonChosen = false, commandShown = false, hueTicked = false, ratioRows = false,
             commandHidden = false;
        bool ratioTyped = false;
        bool started = false, triggerChosen = false, triggerOn = false, autoOn = false, autoOff = false;
        double perSecond = -1;
        double afterOff = -1;
        QStringList overflows;
        int pictures = 0;
        bool stopped = false;
    } seen;
    bool exitAsked = false;
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        seen.listed = tree != nullptr;
        seen.opened = seen.listed && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id) && COMMONINTERFACE::findRenderWidget(id); }, 10000);
        IVeskFeaturePanel* panelService = COMMONINTERFACE::featurePanel();
        QWidget* panel = panelService ? panelService->instance(nullptr) : nullptr;
        if (!seen.opened || !panel) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        auto pictures = [&](const char* page) {
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(400);
                seen.pictures += panel->grab().save(
                    folder + QStringLiteral("/%1_%2.png").arg(QLatin1String(page), QLatin1String(skin.name)));
                for (const QString& o : TextFit::overflows(panel))
                    seen.overflows
                        << QStringLiteral("%1 %2: %3").arg(QLatin1String(page), QLatin1String(skin.name), o);
            }
        };

        // Common Features and its ISP group: the command first, then
        // selector and ratio.
        seen.commonChosen
            = QTest::qWaitFor([&] { return clickRow(w, QStringLiteral("Common Features")); }, 5000)
            && clickRow(w, QStringLiteral("ISP"));
        seen.commandShown = seen.commonChosen && shownEditor<CustomPushButton>(w, "Custom_BalanceCommand");
        if (auto* hue = shownEditor<CustomCheckBox>(w, "HueEnable")) {
            QTest::mouseClick(hue, Qt::LeftButton, Qt::NoModifier, QPoint(8, hue->height() / 2));
            bool on = false;
            seen.hueTicked = QTest::qWaitFor(
                [&] {
                    return cameraTask(id)->GetBooleanNodePropertyValue(QStringLiteral("HueEnable"), &on)
                        && on;
                },
                3000);
        }
        seen.ratioRows = seen.hueTicked && shownEditor<QWidget>(w, "Custom_BalanceRatioSelector")
            && shownEditor<QWidget>(w, "Custom_BalanceRatio");
        seen.commandHidden = seen.ratioRows && !shown(w, "Custom_BalanceCommand");
        if (auto* ratio
            = seen.ratioRows ? shownEditor<QAbstractSpinBox>(w, "Custom_BalanceRatio") : nullptr) {
            QTest::mouseClick(ratio, Qt::LeftButton);
            QTest::keyClick(ratio, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(ratio, QStringLiteral("1500"));
            QTest::keyClick(ratio, Qt::Key_Return);
            seen.ratioTyped = QTest::qWaitFor([&] { return ratioOfCamera(id) == 1500; }, 5000);
        }
        pictures("common_features");

        // Trigger: software trigger on while grabbing, then the auto trigger.
        seen.started
            = clickViewButton(id, "VeskGrabbing") && QTest::qWaitFor([&] { return grabbing(id); }, 10000);
        seen.triggerChosen = seen.started && clickRow(w, QStringLiteral("Trigger"));
        auto* source = seen.triggerChosen ? shownEditor<QComboBox>(w, "TriggerSource") : nullptr;
        auto* mode = seen.triggerChosen ? shownEditor<QComboBox>(w, "TriggerMode") : nullptr;
        if (source && mode && chooseEntry(source, QStringLiteral("Software"))
            && chooseEntry(mode, QStringLiteral("On"))) {
            seen.triggerOn = QTest::qWaitFor([&] { return cameraTask(id)->GetTriggerMode() == 1; }, 3000);
        }
        const QString images = QStringLiteral("Image Number: ");
        auto shownImages = [&] { return statusNumber(viewStatusText(id, images), images); };
        auto* autoTrigger
            = seen.triggerOn ? shownEditor<CustomCheckBox>(w, "Custom_EnableAutoTrig") : nullptr;
        if (autoTrigger) {
            // The free-running frames before the switch have been counted.
            QTest::qWait(1500);
            QTest::mouseClick(
                autoTrigger, Qt::LeftButton, Qt::NoModifier, QPoint(8, autoTrigger->height() / 2));
            seen.autoOn = autoTrigger->isChecked();
            QTest::qWait(1200);
            const double from = shownImages();
            QElapsedTimer clock;
            clock.start();
            QTest::qWait(5000);
            const double to = shownImages();
            seen.perSecond = (to - from) * 1000.0 / double(clock.elapsed());
            pictures("trigger");
            if (auto* again = shownEditor<CustomCheckBox>(w, "Custom_EnableAutoTrig")) {
                QTest::mouseClick(again, Qt::LeftButton, Qt::NoModifier, QPoint(8, again->height() / 2));
                seen.autoOff = !again->isChecked();
            }
            QTest::qWait(1500);
            const double stoppedAt = shownImages();
            QTest::qWait(3000);
            seen.afterOff = shownImages() - stoppedAt;
        }
        seen.stopped
            = clickViewButton(id, "VeskGrabbing") && QTest::qWaitFor([&] { return !grabbing(id); }, 5000);
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.listed);
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.commonChosen);
    EXPECT_TRUE(seen.commandShown) << "no white-balance command on plain Bayer output";
    EXPECT_TRUE(seen.hueTicked);
    EXPECT_TRUE(seen.ratioRows) << "hue on shows no selector and ratio";
    EXPECT_TRUE(seen.commandHidden);
    EXPECT_TRUE(seen.ratioTyped) << "the typed ratio did not reach the camera";
    EXPECT_TRUE(seen.started);
    EXPECT_TRUE(seen.triggerChosen);
    EXPECT_TRUE(seen.triggerOn);
    EXPECT_TRUE(seen.autoOn);
    EXPECT_GT(seen.perSecond, 0.7);
    EXPECT_LT(seen.perSecond, 1.3);
    EXPECT_TRUE(seen.autoOff);
    EXPECT_EQ(seen.afterOff, 0);
    EXPECT_EQ(seen.pictures, 6);
    EXPECT_TRUE(seen.overflows.isEmpty()) << seen.overflows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(seen.stopped);
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// What a camera opens to: the tree opens on the user's favourites, whose
// editors show the camera's values once those rows are read, while the rest
// of a slow first read still runs; the pages not shown, and the view's
// histogram, are made when the user first shows them.
TEST(ClientFeaturePages, AnOpenedCameraMakesWhatItShowsWhenShown)
{
    struct {
        bool listed = false, opened = false;
        bool favouriteShown = false, readStillRunning = false;
        qint64 favouriteWidth = -1, cameraWidth = -2;
        int pageEditorsUnshown = -1, histogramsUnshown = -1;
        bool pageShown = false, commandShown = false, grabbing = false, histogramShown = false;
    } seen;
    bool exitAsked = false;
    TempDataRoot root;
    placeVirtualProducer(root);
    QDir().mkpath(root.filePath(QStringLiteral("Tarvo/bin/Cfg")));
    QFile favourites(root.filePath(QStringLiteral("Tarvo/bin/Cfg/FavoriteFeatures.xml")));
    ASSERT_TRUE(favourites.open(QIODevice::WriteOnly));
    favourites.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Favorites>"
                     "<Feature><Name>Width</Name><DisplayName>Width</DisplayName></Feature>"
                     "<Feature><Name>ExposureTime</Name><DisplayName>ExposureTime</DisplayName></Feature>"
                     "</Favorites>\n");
    favourites.close();
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        seen.listed = tree != nullptr;
        // A slow camera: the first read of its 133 features takes over a
        // second.
        VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 8);
        seen.opened = seen.listed && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id) && COMMONINTERFACE::findRenderWidget(id); }, 10000);
        VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
        if (!seen.opened || !panel) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        VeskFeatureTree* features = panel->featureTree(id, false);
        if (auto* width = shownEditor<CustomSpinBox64>(w, "Width")) {
            seen.favouriteShown = true;
            seen.readStillRunning = !features->HadUpdatedOnce();
            seen.favouriteWidth = width->value();
            _VESKCC_INTVALUE_EX_T v {};
            if (cameraTask(id)->GetIntegerNodePropertyValue(QStringLiteral("Width"), &v))
                seen.cameraWidth = v.nCurValue;
        }
        VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 0);
        seen.pageEditorsUnshown = w->findChildren<QWidget*>(QStringLiteral("Custom_BalanceCommand")).size();
        seen.histogramsUnshown = windowsOf("VeskHistogramWidget");
        seen.pageShown = clickRow(w, QStringLiteral("Common Features")) && clickRow(w, QStringLiteral("ISP"));
        seen.commandShown = seen.pageShown && shownEditor<CustomPushButton>(w, "Custom_BalanceCommand");
        seen.grabbing
            = clickViewButton(id, "VeskGrabbing") && QTest::qWaitFor([&] { return grabbing(id); }, 10000);
        seen.histogramShown = seen.grabbing && clickViewButton(id, "VeskHistogram") && QTest::qWaitFor([&] {
            for (QWidget* t : QApplication::topLevelWidgets()) {
                if (t->inherits("VeskHistogramWidget") && t->isVisible())
                    return true;
            }
            return false;
        });
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 0);
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.listed);
    ASSERT_TRUE(seen.opened);
    ASSERT_TRUE(seen.favouriteShown) << "no editor in the favourite's row";
    EXPECT_TRUE(seen.readStillRunning) << "the favourites' editors waited for the whole first read";
    EXPECT_EQ(seen.favouriteWidth, seen.cameraWidth);
    EXPECT_EQ(seen.pageEditorsUnshown, 0) << "a page made its editors before it was shown";
    EXPECT_EQ(seen.histogramsUnshown, 0) << "a view made its histogram window before it was asked for";
    EXPECT_TRUE(seen.commandShown);
    ASSERT_TRUE(seen.grabbing);
    EXPECT_TRUE(seen.histogramShown);
    EXPECT_TRUE(exitAsked);
}

// A row pressed in the opened camera's tree shows its description in the
// pane: the text made at that moment from the row's last read.
TEST(ClientFeaturePages, APressedRowShowsItsDescription)
{
    struct {
        bool opened = false, read = false, pressed = false;
        QString pane, made;
    } seen;
    bool exitAsked = false;
    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        seen.opened = openListedCamera(w, kColour, &id);
        VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
        VeskFeatureTree* features = seen.opened && panel ? panel->featureTree(id, false) : nullptr;
        seen.read = features && QTest::qWaitFor([&] { return features->HadUpdatedOnce(); }, 10000);
        VeskPropertyTreeItem* width
            = seen.read ? features->propertyItemByName(QStringLiteral("Width")) : nullptr;
        if (width && clickRow(w, QStringLiteral("Image Format Control"))
            && clickRow(w, QStringLiteral("Width"))) {
            seen.pressed = QTest::qWaitFor(
                [&] { return !features->descriptionEdit()->toPlainText().isEmpty(); }, 3000);
            seen.pane = features->descriptionEdit()->toPlainText();
            std::shared_ptr<const CTreeItemValue::DescriptionSource> source;
            {
                VeskItemDataLocker lock(width);
                source = width->value()->m_descriptionSource;
            }
            QTextDocument made;
            made.setHtml(source ? source->text(false) : QString());
            seen.made = made.toPlainText();
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    ASSERT_TRUE(seen.opened);
    ASSERT_TRUE(seen.read);
    EXPECT_TRUE(seen.pressed);
    EXPECT_TRUE(seen.pane.contains(QStringLiteral("Node Name: Width"))) << seen.pane.toStdString();
    EXPECT_EQ(seen.pane, seen.made);
}
