// A value changed in the Settings dialog that the program then uses, as a
// user reaches it: the save folder chosen on the Recording page through its
// folder dialog and taken with OK; the grabbing VKGM0001's next picture,
// saved from its view's toolbar, lands in that folder and not in the old
// one, and the settings file keeps the folder.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "QLocalCfg.h"
#include "QOptionsWidget.h"
#include "QRecordingCfg.h"
#include "QVeskMainWindow.h"
#include "VeskStartup.h"

#include "LogKeeper.h"
#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomFolderSelectWidget.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

using namespace ClientProgram;

namespace {

char g_optionsProgramName[] = "Tarvo";
const QString kMonoCamera = QStringLiteral("VKGM0001");

int picturesBelow(const QString& folder)
{
    int n = 0;
    for (const char* pattern : { "*.bmp", "*.png", "*.jpg", "*.tif", "*.raw" })
        n += filesBelow(folder, QLatin1String(pattern)).size();
    return n;
}

// Works the Settings dialog inside its modal loop, then presses the named
// button of its button bar.
void whenTheOptionsShow(
    QWidget* owner, std::function<void(QOptionsWidget*)> work, const QString& button, bool* done)
{
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, work, button, done] {
        auto* dialog = qobject_cast<QOptionsWidget*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        work(dialog);
        for (CustomPushButton* b : dialog->findChildren<CustomPushButton*>()) {
            if (b->isVisible() && b->text() == button) {
                QTest::mouseClick(b, Qt::LeftButton);
                *done = true;
                break;
            }
        }
    });
    poll->start(50);
}

} // namespace

TEST(ClientEveryEntry, OptionsValueIsWhatTheProgramThenUses)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    const QString chosen = root.filePath(QStringLiteral("Pictures of the run"));
    ASSERT_TRUE(QDir().mkpath(chosen));

    struct {
        bool grabbing = false;
        QString before;
        int page = -1;
        QString proposed;
        QString fieldShows;
        bool okDone = false;
        QString stored;
        int inChosen = -1, inOld = -1;
        QString shownOnReopen;
        bool reopenDone = false;
    } seen;
    bool exitAsked = false;

    VeskInterface::setLanguage(QStringLiteral("ENG"));
    std::optional<LogKeeper> log;
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        log.emplace();
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kMonoCamera, &id);
        seen.grabbing = tree && doubleClickRow(tree, kMonoCamera)
            && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(id) != nullptr; }, 5000)
            && clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > 5; }, 5000);
        QLocalCfg* cfg = QLocalCfg::Instance();
        if (!seen.grabbing || !cfg) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        seen.before = cfg->GetDataOutputFolder();

        // Settings > Recording: the folder button's dialog answered with the
        // new folder, then OK.
        whenTheOptionsShow(
            w,
            [&](QOptionsWidget* dialog) {
                seen.page = dialog->stack()->currentIndex();
                CustomFolderSelectWidget* folder = dialog->recordingPage()->folder();
                answerNextFileDialog(
                    dialog, [&](const QString&) { return chosen; }, &seen.proposed);
                QTest::mouseClick(folder->getSearchButton(), Qt::LeftButton);
                QTest::qWaitFor([&] { return folder->text() == chosen; }, 5000);
                seen.fieldShows = folder->text();
            },
            QStringLiteral("OK"), &seen.okDone);
        chooseMenuEntry(w, QStringLiteral("SettingMenu"), QStringLiteral("SettingRecordAction"));
        seen.stored = cfg->GetDataOutputFolder();

        // The next picture from the view's toolbar.
        const int old = seen.before.isEmpty() ? 0 : picturesBelow(seen.before);
        if (clickViewButton(id, "VeskSaveImg"))
            QTest::qWaitFor([&] { return picturesBelow(chosen) > 0; }, 5000);
        seen.inChosen = picturesBelow(chosen);
        seen.inOld = seen.before.isEmpty() ? 0 : picturesBelow(seen.before) - old;

        // Opened again, the page shows the folder in force.
        whenTheOptionsShow(
            w,
            [&](QOptionsWidget* dialog) { seen.shownOnReopen = dialog->recordingPage()->folder()->text(); },
            QStringLiteral("Cancel"), &seen.reopenDone);
        chooseMenuEntry(w, QStringLiteral("SettingMenu"), QStringLiteral("SettingRecordAction"));
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_optionsProgramName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    log.reset();
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    std::printf("save folder %s, its dialog proposed %s\n", seen.before.toUtf8().constData(),
        seen.proposed.toUtf8().constData());
    ASSERT_TRUE(seen.grabbing);
    EXPECT_NE(seen.before, chosen);
    EXPECT_EQ(seen.page, int(OptionTab_Recording));
    // The folder dialog starts from the folder in force.
    EXPECT_TRUE(seen.proposed.startsWith(QDir::fromNativeSeparators(seen.before)))
        << seen.proposed.toStdString();
    EXPECT_EQ(seen.fieldShows, chosen);
    ASSERT_TRUE(seen.okDone);
    EXPECT_EQ(seen.stored, chosen);
    EXPECT_EQ(seen.inChosen, 1);
    EXPECT_EQ(seen.inOld, 0);
    EXPECT_TRUE(seen.reopenDone);
    EXPECT_EQ(seen.shownOnReopen, chosen);
    EXPECT_TRUE(exitAsked);
    // Nothing on the way passed over a part of the program as missing.
    QStringList missing;
    EXPECT_FALSE(LogKeeper::lines().isEmpty());
    for (const QString& line : LogKeeper::lines()) {
        if (line.contains(QStringLiteral("not in the program yet"))
            || line.contains(QStringLiteral("it was not installed")))
            missing << line;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral("\n")).toStdString();
    const QSettings file(QLocalCfg::iniFilePath(), QSettings::IniFormat);
    EXPECT_EQ(
        QDir::fromNativeSeparators(file.value(QStringLiteral("Recording/OutputFolder")).toString()), chosen);
}
