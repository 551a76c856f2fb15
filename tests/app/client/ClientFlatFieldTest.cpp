// The flat-field correction tool as a user meets it, in this process under
// X over the flat-field configuration of the virtual cameras: the program's
// own start-up; the GigE line-scan camera VKGL0031 opened by a double-click
// in the device list; its feature tree's "Flat Field Correction Tool" entry
// opens the tool; "Acquire Dark Image" before grabbing brings the program's
// error box; then, grabbing from the view's toolbar, the run the window
// presents: dark image, FPN calibration (re-acquired after two fresh
// frames), bright image, PRNU calibration. The step log shows the rows in
// order and the plot a column profile; the manual from the Help menu.
// Pictures of the tool as it opens and in each skin, whose changes leave its
// title whole.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "CustomPixelPlot.h"
#include "FlatFiledCorrectDlg.h"
#include "QVeskMainWindow.h"
#include "TempDataRoot.h"
#include "TextFit.h"
#include "VeskFlatFieldHooks.h"
#include "VeskStartup.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTableWidget.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <qwt_plot_curve.h>

#include <gtest/gtest.h>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kLineScan = QStringLiteral("VKGL0031");

const QString titleText = QStringLiteral("Flat Field Correction Tool");

QLabel* titleLabel(QWidget* dialog, const QString& title)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() == title && label->isVisible())
            return label;
    }
    return nullptr;
}

// The width of the title's label that is on the screen, and the width its
// text needs.
int shownWidth(QWidget* dialog, const QString& title)
{
    QLabel* label = titleLabel(dialog, title);
    return label ? label->visibleRegion().boundingRect().width() : -1;
}

int textWidth(QWidget* dialog, const QString& title)
{
    QLabel* label = titleLabel(dialog, title);
    return label ? label->fontMetrics().horizontalAdvance(title) : -1;
}

FlatFiledCorrectDlg* shownTool()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<FlatFiledCorrectDlg*>(top);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

TEST(ClientFlatField, TheToolRunsBothCalibrationsOnALineScanCamera)
{
    struct {
        bool listed = false, opened = false, toolShown = false, started = false;
        QStringList boxTexts;
        bool clicked[4] = {};
        QStringList rows;
        int profilePoints = 0;
        QList<QUrl> urls;
        QStringList overflows;
        int titleShown[3] = { -1, -1, -1 };
        int titleNeeds[3] = { 0, 0, 0 };
        int pictures = 0;
    } seen;
    bool exitAsked = false;
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);

    TempDataRoot root;
    placeVirtualProducer(root);
    qputenv("VESK_SIM_CONFIG", QByteArrayLiteral(TARVO_SIM_DIR "/flatfield.ini"));
    VeskFlatFieldHooks hooks;
    hooks.openUrl = [&](const QUrl& url) {
        seen.urls << url;
        return true;
    };
    VeskFlatFieldHooks::set(hooks);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kLineScan, &id);
        seen.listed = tree != nullptr;
        seen.opened = seen.listed && doubleClickRow(tree, kLineScan)
            && QTest::qWaitFor([&] { return connected(id) && COMMONINTERFACE::findRenderWidget(id); }, 10000);
        CustomPushButton* entry = nullptr;
        if (seen.opened) {
            QTest::qWaitFor(
                [&] {
                    entry = nullptr;
                    for (auto* b :
                        w->findChildren<CustomPushButton*>(QStringLiteral("Flat Field Correction Tool")))
                        entry = b;
                    return entry != nullptr;
                },
                15000);
        }
        // The entry lies in the "Shading Correction" category, listed once the
        // tree's first reading has ended: the category is clicked, and the
        // entry's button clicked when it shows.
        if (entry) {
            CustomPushButton* shown = nullptr;
            QTest::qWaitFor(
                [&] {
                    clickRow(w, QStringLiteral("Shading Correction"));
                    clickRow(w, QStringLiteral("Flat Field Correction Tool"));
                    for (auto* b :
                        w->findChildren<CustomPushButton*>(QStringLiteral("Flat Field Correction Tool"))) {
                        if (b->isVisible() && !b->visibleRegion().isEmpty())
                            shown = b;
                    }
                    return shown != nullptr;
                },
                15000);
            entry = shown;
            if (entry)
                QTest::mouseClick(entry, Qt::LeftButton);
        }
        FlatFiledCorrectDlg* dialog = nullptr;
        seen.toolShown = entry && QTest::qWaitFor([&] { return (dialog = shownTool()) != nullptr; }, 5000);
        if (!seen.toolShown) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        // As it first shows: no image read yet.
        QTest::qWait(300);
        dialog->grab().save(folder + QStringLiteral("/flatfield_opened.png"));
        auto step
            = [&](const char* name) { return dialog->findChild<CustomPushButton*>(QLatin1String(name)); };
        // Not grabbing yet: the program's own error box.
        {
            ModalWatcher watcher(dialog, QStringLiteral("OK"));
            QTest::mouseClick(step("FlatFiledCorrectDlg_AcquireDark"), Qt::LeftButton);
            QTest::qWaitFor([&] { return flatFieldSteps(dialog).size() == 1; }, 10000);
            QTest::qWait(300);
            seen.boxTexts = watcher.seen();
        }
        seen.started
            = clickViewButton(id, "VeskGrabbing") && QTest::qWaitFor([&] { return grabbing(id); }, 10000);
        QTest::qWait(300);
        // The run the window presents; each step's rows come before the next.
        const struct {
            const char* button;
            int rowsAfter;
        } run[] = {
            { "FlatFiledCorrectDlg_AcquireDark", 2 },
            { "FlatFiledCorrectDlg_FPNCorrect", 4 },
            { "FlatFiledCorrectDlg_AcquireBright", 5 },
            { "FlatFiledCorrectDlg_PRNUCorrect", 7 },
        };
        for (int i = 0; i < 4 && seen.started; ++i) {
            CustomPushButton* b = step(run[i].button);
            if (!b || !b->isEnabled())
                break;
            QTest::mouseClick(b, Qt::LeftButton);
            seen.clicked[i]
                = QTest::qWaitFor([&] { return flatFieldSteps(dialog).size() >= run[i].rowsAfter; }, 20000);
        }
        QTest::qWait(300);
        seen.rows = flatFieldSteps(dialog);
        QwtPlotCurve* grey = dialog->pixelPlot()->grayCurve();
        seen.profilePoints = grey->plot() ? int(grey->dataSize()) : 0;
        chooseMenuEntry(dialog, QStringLiteral("FlatFiledCorrectDlg_HelpMenu"),
            QStringLiteral("FlatFiledCorrectDlg_UserManual"));

        const struct {
            int action;
            const char* name;
        } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
        int shot = 0;
        for (const auto& skin : skins) {
            w->OnMenuActionTriggered(w->GetAction(skin.action));
            QTest::qWait(400);
            seen.pictures += dialog->grab().save(folder + QStringLiteral("/flatfield_%1.png").arg(skin.name));
            seen.titleShown[shot] = shownWidth(dialog, titleText);
            seen.titleNeeds[shot] = textWidth(dialog, titleText);
            ++shot;
            for (const QString& o : TextFit::overflows(dialog))
                seen.overflows << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), o);
        }
        clickViewButton(id, "VeskGrabbing");
        QTest::qWaitFor([&] { return !grabbing(id); }, 5000);
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    VeskFlatFieldHooks::reset();
    qunsetenv("VESK_SIM_CONFIG");

    ASSERT_TRUE(seen.listed);
    ASSERT_TRUE(seen.opened);
    ASSERT_TRUE(seen.toolShown) << "the tree's entry showed no tool";
    EXPECT_TRUE(seen.boxTexts.join(QLatin1Char('\n')).contains(QStringLiteral("Please start acquisition.")))
        << seen.boxTexts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(seen.started);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(seen.clicked[i]) << "step " << i + 1;
    // Newest first: the six rows of the run over the refused first try.
    const QStringList expected { QStringLiteral("PRNUC image acquired."),
        QStringLiteral("PRNU calibration completed."), QStringLiteral("PRNUC image acquired."),
        QStringLiteral("FPNC image acquired."), QStringLiteral("FPN calibration completed."),
        QStringLiteral("FPNC image acquired."), QStringLiteral("Acquiring FPNC image failed.") };
    EXPECT_EQ(seen.rows, expected) << seen.rows.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen.profilePoints, 1024);
    ASSERT_EQ(seen.urls.size(), 1);
    EXPECT_TRUE(seen.urls.at(0).toLocalFile().endsWith(
        QStringLiteral("/doc/User_Manual_FlatFiledCorrectTool_English/index.html")))
        << seen.urls.at(0).toString().toStdString();
    EXPECT_EQ(seen.pictures, 3);
    // The title is shown whole after each skin change.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(seen.titleNeeds[i], 0) << "skin " << i;
        EXPECT_GE(seen.titleShown[i], seen.titleNeeds[i]) << "skin " << i << ": the title is cut";
    }
    EXPECT_TRUE(seen.overflows.isEmpty()) << seen.overflows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
