// Modify IP from the device list as the program starts: over a configuration
// with a camera held by another host, the row's context menu entry opens the
// modify-IP dialog, which marks nothing beside the camera's mask when no card
// of this computer holds the address it answered through (looked at on the
// screen and pictured in each skin), a static address is typed and OK
// pressed, and the next enumeration lists the camera at the new address. The
// free-address test is answered by a stub; nothing reaches the network.
#include "ClientProgram.h"
#include "QDevListWidget.h"
#include "QForceIPWidget.h"
#include "QPingThread.h"
#include "QVeskMainWindow.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <basekit/VeskFunction.h>
#include <basekit/VeskStringUtil.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kHeld = QStringLiteral("VKIP0001");
const QString kNewAddress = QStringLiteral("192.168.10.77");

// One camera on the default card's network, opened by another host.
QString writeConfig(const TempDataRoot& root)
{
    const QString path = root.filePath(QStringLiteral("held.ini"));
    QFile cfg(path);
    if (!cfg.open(QIODevice::WriteOnly))
        return QString();
    cfg.write(
        QStringLiteral("[Device.VKIP0001]\nTransport=GigE\nCategory=0\nModel=VK-GM2448\nManufacturer=Vesk\n"
                       "UserName=Held\nMAC=00:1c:2d:10:01:41\nIP=192.168.10.64\nMask=255.255.255.0\n"
                       "Gateway=192.168.10.1\nHostIP=192.168.10.2\nAccessible=0\nOccupiedBy=192.168.10.99\n"
                       "XML=%1/models/gige_mono.xml\nWidth=64\nHeight=48\nPixelFormat=Mono8\n")
            .arg(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/vesksim"))
            .toUtf8());
    return path;
}

// The skins the dialog is looked at in, and the menu actions that pick them.
const struct {
    int action;
    const char* name;
} kSkins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };

// How the dialog shows in one skin, before anything is typed.
struct Look {
    // Pixels of the room right of the mask entry, on the screen, that are
    // not the dialog's plain background: the mask row's indicator.
    int markedPixels = -1;
    bool indicatorShown = true;
};

struct Steps {
    bool menuShown = false;
    bool entryClicked = false;
    bool dialogShown = false;
    QString addressShown;
    bool okEnabledBefore = false;
    bool accepted = false;
    QStringList trace;
    QPointer<QWidget> dialog;
    QImage picture;
    Look looks[3];
    // Texts that do not fit, as the dialog first shows.
    QStringList cut;
};

// The room right of the mask entry, up to the dialog's edge, as the root
// window shows it: the pixels that differ from its first (background) one.
int markedRightOf(QWidget* edit)
{
    QWidget* dialog = edit->window();
    const QPoint from = edit->mapToGlobal(QPoint(edit->width() + 2, 0));
    const int right = dialog->mapToGlobal(QPoint(dialog->width() - 10, 0)).x();
    const QImage room = QGuiApplication::primaryScreen()
                            ->grabWindow(0, from.x(), from.y(), right - from.x(), edit->height())
                            .toImage();
    int marked = 0;
    const QRgb background = room.pixel(0, 0);
    for (int y = 0; y < room.height(); ++y) {
        for (int x = 0; x < room.width(); ++x) {
            if (room.pixel(x, y) != background)
                ++marked;
        }
    }
    return marked;
}

void modifyFromContextMenu(QVeskMainWindow* w, QTreeWidget* tree, const QString& serial, Steps* steps)
{
    QTreeWidgetItem* row = rowOf(tree, serial);
    if (!row)
        return;
    tree->scrollToItem(row);
    const QPoint at = tree->visualItemRect(row).center();
    QPointer<QTimer> poll = new QTimer(tree);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, tree, [=] {
        if (clock->elapsed() > 10000) {
            poll->stop();
            steps->trace << QStringLiteral("gave up");
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->hide();
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
            return;
        }
        if (!steps->entryClicked) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            steps->menuShown = true;
            for (QAction* action : menu->actions()) {
                const QRect place = menu->actionGeometry(action);
                steps->trace << QStringLiteral("entry %1 %2").arg(action->text()).arg(action->isEnabled());
                if (action->text() != QLatin1String("Modify IP") || place.isEmpty())
                    continue;
                steps->entryClicked = action->isEnabled() && action->isVisible();
                if (!steps->entryClicked)
                    break;
                QTimer::singleShot(0, menu, [menu, place] {
                    QTest::mouseMove(menu, place.center());
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
                });
                return;
            }
            menu->hide();
            poll->stop();
            return;
        }
        auto* dialog = qobject_cast<QForceIPWidget*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        steps->dialogShown = true;
        steps->dialog = dialog;
        steps->addressShown = dialog->addressEdit()->text();
        steps->okEnabledBefore = dialog->cButton(0) && dialog->cButton(0)->isEnabled();
        steps->cut = TextFit::overflows(dialog);
        const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        for (int i = 0; i < 3; ++i) {
            w->OnMenuActionTriggered(w->GetAction(kSkins[i].action));
            QTest::qWait(400);
            Look& look = steps->looks[i];
            look.markedPixels = markedRightOf(dialog->maskEdit());
            look.indicatorShown = dialog->indicator(1) && dialog->indicator(1)->isVisible();
            const QRect place(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
            QGuiApplication::primaryScreen()
                ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                .save(folder + QStringLiteral("/modify-ip_%1.png").arg(QLatin1String(kSkins[i].name)));
        }
        CustomLineEdit* edit = dialog->addressEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, kNewAddress);
        steps->picture = dialog->grab().toImage();
        if (CustomPushButton* ok = dialog->cButton(0)) {
            steps->accepted = ok->isEnabled();
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    });
    poll->start(50);
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &request);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::qWaitFor([&] { return !poll || !poll->isActive(); }, 5000);
    delete poll.data();
}

unsigned listedAddress(QDevListWidget* list, long id)
{
    _LUMO_STRUCT_DEVICE_INFO_ device {};
    if (!list || !list->GetDeviceInfo(id, device))
        return 0;
    return device.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp;
}

} // namespace

TEST(ClientModifyIP, TheMenuEntrySetsAStaticAddressThatTheNextEnumerationLists)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    const QString config = writeConfig(root);
    ASSERT_FALSE(config.isEmpty());
    qputenv("VESK_SIM_CONFIG", config.toLocal8Bit());
    std::atomic<int> pings { 0 };
    QStringList pinged;
    QPingThread::setDefaultRunner([&](const QString&, const QStringList& arguments) {
        ++pings;
        pinged << arguments.value(0);
        return QPingThread::Outcome { true, true, QStringLiteral("1 packets transmitted, 0 received") };
    });

    struct {
        bool listed = false;
        unsigned before = 0;
        Steps steps;
        bool closed = false;
        bool relisted = false;
        unsigned after = 0;
    } seen;
    bool exitAsked = false;
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        QDevListWidget* list = deviceList(w);
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kHeld, &id);
        seen.listed = tree != nullptr;
        if (seen.listed) {
            seen.before = listedAddress(list, id);
            modifyFromContextMenu(w, tree, kHeld, &seen.steps);
            seen.closed = QTest::qWaitFor([&] { return seen.steps.dialog.isNull(); }, 10000);
            seen.relisted = QTest::qWaitFor(
                [&] {
                    long now = -1;
                    QTreeWidget* t = listedCamera(w, kHeld, &now, 200);
                    seen.after = t ? listedAddress(list, now) : 0;
                    return seen.after == VeskInterface::strIP2IntIP(kNewAddress);
                },
                15000);
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    QPingThread::setDefaultRunner(nullptr);
    qunsetenv("VESK_SIM_CONFIG");

    ASSERT_TRUE(seen.listed);
    EXPECT_EQ(seen.before, VeskInterface::strIP2IntIP(QStringLiteral("192.168.10.64")));
    EXPECT_TRUE(seen.steps.menuShown) << seen.steps.trace.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(seen.steps.entryClicked) << seen.steps.trace.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(seen.steps.dialogShown) << seen.steps.trace.join(QLatin1Char('\n')).toStdString();
    // The held camera's own static address, in the card's network.
    EXPECT_EQ(seen.steps.addressShown, QStringLiteral("192.168.10.64"));
    EXPECT_TRUE(seen.steps.okEnabledBefore);
    // No card of this computer holds the address the camera answered
    // through: its mask, 255.255.255.0, is differed from by nothing.
    for (int i = 0; i < 3; ++i) {
        const Look& look = seen.steps.looks[i];
        EXPECT_EQ(look.markedPixels, 0) << kSkins[i].name << ": something is drawn beside the mask";
        EXPECT_FALSE(look.indicatorShown) << kSkins[i].name;
    }
    EXPECT_TRUE(seen.steps.cut.isEmpty()) << seen.steps.cut.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(seen.steps.accepted);
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(pinged, QStringList { kNewAddress });
    EXPECT_TRUE(seen.relisted) << VeskInterface::numIP2StrIP(static_cast<int>(seen.after)).toStdString();
    EXPECT_TRUE(exitAsked);
    if (!seen.steps.picture.isNull()) {
        const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
        QDir().mkpath(dir);
        seen.steps.picture.save(dir + QStringLiteral("/modify-ip-in-program.png"));
    }
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
