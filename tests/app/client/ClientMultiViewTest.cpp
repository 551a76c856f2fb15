// The multi-view as a user works it, in this process under X: the program's
// own start-up with a four-window division stored from an earlier day, a
// raw file opened into a chosen empty cell through File "Open Image", the
// grid's context menu over that local view pictured in each skin, and
// "Clear Image" closing the view again.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "IVeskMultiView.h"
#include "QLocalTask.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "VeskMultiRenderWidget.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <basekit/VeskFunction.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";

const struct {
    int action;
    const char* name;
} kSkins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };

// Right-clicks the grid's cell; while its menu is up `look` sees it, then
// the entry starting with `entry` is chosen (none: the menu is closed).
bool gridMenu(VeskMultiRenderWidget* grid, const QPoint& at, const QString& entry,
    const std::function<void(QMenu*)>& look, QStringList* entries)
{
    bool shown = false;
    QPointer<QTimer> poll = new QTimer(grid);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, grid, [=, &shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (clock->elapsed() > 5000) {
            poll->stop();
            if (menu)
                menu->hide();
            return;
        }
        if (!menu || !menu->isVisible())
            return;
        poll->stop();
        shown = true;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            if (!a->isVisible())
                continue;
            entries->append(a->text());
            if (!entry.isEmpty() && a->text().startsWith(entry) && a->isEnabled())
                chosen = a;
        }
        if (look)
            look(menu);
        if (chosen) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            return;
        }
        menu->hide();
    });
    poll->start(50);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->mapToGlobal(at));
    QApplication::sendEvent(grid, &event);
    QTest::qWaitFor([&] { return !poll || !poll->isActive(); }, 6000);
    delete poll.data();
    return shown;
}

} // namespace

TEST(ClientMultiView, RawFileOpenedIntoAnEmptyCellAndClearedFromTheGridsMenu)
{
    struct {
        bool grid = false;
        int layout = -1;
        bool opened = false;
        long boundId = 0;
        int countOpen = -1;
        bool playing = false;
        QStringList entries;
        QStringList pictures;
        QStringList cut;
        bool cleared = false;
        int countAfter = -1;
        bool viewGone = false;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    {
        QSettings earlier(
            root.filePath(QStringLiteral("Tarvo/bin/Cfg/LocalConfig.ini")), QSettings::IniFormat);
        earlier.setValue(QStringLiteral("View/FrameShowFlage"), 1);
    }
    // A raw file of ten Mono8 frames named by its size and format.
    const QString raw = root.filePath(QStringLiteral("clip_w640_h480_pMono8.raw"));
    {
        QFile file(raw);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray frames(640 * 480 * 10, '\0');
        for (int i = 0; i < frames.size(); ++i)
            frames[i] = char((i % 640) / 3);
        file.write(frames);
    }

    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        auto* grid = qobject_cast<VeskMultiRenderWidget*>(COMMONINTERFACE::multiRenderWidget());
        seen.grid = grid != nullptr;
        if (!grid) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
        QTest::qWait(300);
        seen.layout = int(grid->appliedLayout());
        // The cell at the bottom left, chosen with a click.
        const QPoint cell(grid->width() / 4, 3 * grid->height() / 4);
        QTest::mouseClick(grid->childAt(cell) ? grid->childAt(cell) : grid, Qt::LeftButton, {},
            grid->childAt(cell) ? grid->childAt(cell)->mapFrom(grid, cell) : cell);
        answerNextFileDialog(
            w, [&](const QString&) { return raw; }, nullptr);
        emit w->SigOpenLocal();
        seen.opened = QTest::qWaitFor([&] { return grid->renderWidget(1, 0) != nullptr; }, 5000);
        if (auto* view = qobject_cast<QRenderWidget*>(grid->renderWidget(1, 0))) {
            seen.boundId = view->GetCameraID();
            seen.playing = QTest::qWaitFor(
                [&] { return view->_LocalTask() && view->_LocalTask()->FramesRead() > 0; }, 5000);
        }
        seen.countOpen = grid->GetLocalFileNumber();
        for (const auto& skin : kSkins) {
            w->OnMenuActionTriggered(w->GetAction(skin.action));
            QTest::qWait(300);
            QStringList entries;
            gridMenu(
                grid, cell, QString(),
                [&](QMenu* menu) {
                    QTest::qWait(200);
                    const QString name
                        = folder + QStringLiteral("/grid_menu_%1.png").arg(QLatin1String(skin.name));
                    if (QGuiApplication::primaryScreen()->grabWindow(0).save(name))
                        seen.pictures << name;
                    for (const QString& c : TextFit::overflows(menu))
                        seen.cut << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), c);
                },
                &entries);
            seen.entries = entries;
        }
        QStringList entries;
        seen.cleared = gridMenu(grid, cell, QStringLiteral("Clear Image"), {}, &entries);
        seen.viewGone = QTest::qWaitFor([&] { return grid->renderWidget(1, 0) == nullptr; }, 3000);
        seen.countAfter = grid->GetLocalFileNumber();
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.grid);
    EXPECT_EQ(seen.layout, 1) << "the four windows stored before the start";
    ASSERT_TRUE(seen.opened) << "File Open Image into the clicked cell";
    EXPECT_EQ(seen.boundId, -2);
    EXPECT_EQ(seen.countOpen, 1);
    EXPECT_TRUE(seen.playing);
    EXPECT_EQ(seen.entries,
        QStringList({ QStringLiteral("Clear Image"), QStringLiteral("Open Image"),
            QStringLiteral("Full Screen\tF4") }));
    EXPECT_EQ(seen.pictures.size(), 3);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join("\n").toStdString();
    EXPECT_TRUE(seen.cleared);
    EXPECT_TRUE(seen.viewGone);
    EXPECT_EQ(seen.countAfter, 0);
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
