#include "VeskGlobalShortCut.h"
#include "QLocalCfg.h"
#include "TempDataRoot.h"
#include "VeskShortcutKeys.h"

#include <skinkit/Custom.h>
#include <skinkit/CustomPrivate.h>
#include <skinkit/HotKeyEvent.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using K = VeskShortcutKeys;
using Pairs = QList<QPair<Qt::KeyboardModifiers, Qt::Key>>;

QPair<Qt::KeyboardModifiers, Qt::Key> pair(int modifier, int key)
{
    return qMakePair(Qt::KeyboardModifiers(modifier), Qt::Key(key));
}

// Stands for the main window: receives the skin engine's hot-key events.
class HotKeyReceiver : public QWidget {
public:
    QList<int> ids;

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == HotKeyEvent::EventType)
            ids << static_cast<HotKeyEvent*>(event)->id();
    }
};

class GlobalShortCutTest : public ::testing::Test {
protected:
    void SetUp() override { Custom::clearHotKey(); }
    void TearDown() override
    {
        Custom::clearHotKey();
        QLocalCfg::ReleaseInstance();
    }
    const QMap<int, Pairs>& registered() { return CustomPrivate::hotKeys(); }
    TempDataRoot root;
};

TEST_F(GlobalShortCutTest, DefaultsRegisterEachPairWithItsKeypadTwin)
{
    {
        VeskGlobalShortCut shortcuts;
        EXPECT_EQ(registered().keys(), (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12 }));
        EXPECT_EQ(registered().value(1), (Pairs { pair(0, 0x01000030), pair(K::kKeypad, 0x01000030) }));
        EXPECT_EQ(registered().value(4), (Pairs { pair(K::kCtrl, 'P'), pair(K::kCtrl | K::kKeypad, 'P') }));
        // Ctrl + Keypad + also answers to Ctrl + Shift + + on the main keyboard.
        EXPECT_EQ(registered().value(7),
            (Pairs { pair(K::kCtrl | K::kKeypad, '+'), pair(K::kCtrl | K::kShift, '+') }));
        EXPECT_EQ(registered().value(12),
            (Pairs { pair(K::kCtrl | K::kAlt, 'M'), pair(K::kCtrl | K::kAlt | K::kKeypad, 'M') }));

        // Registering again after a removal does not pile up pairs.
        shortcuts.ReRegisterHotKey();
        EXPECT_EQ(registered().value(1).size(), 2);
    }
    EXPECT_TRUE(registered().isEmpty()) << "the destructor removes every hot key";
}

TEST_F(GlobalShortCutTest, SpecialPairs)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    ASSERT_NE(cfg, nullptr);
    cfg->SetConnectModifierKey(0);
    cfg->SetConnectShortcutKey(K::kKeyDelete); // no shortcut
    cfg->SetGrabbingModifierKey(K::kShift);
    cfg->SetGrabbingShortcutKey('*');
    cfg->SetRenderModifierKey(K::kCtrl | K::kKeypad | K::kShift);
    cfg->SetRenderShortcutKey('5');
    VeskGlobalShortCut shortcuts;
    EXPECT_FALSE(registered().contains(1));
    EXPECT_EQ(registered().value(2), (Pairs { pair(K::kShift, '*'), pair(K::kKeypad, '*') }));
    EXPECT_EQ(registered().value(3), (Pairs { pair(K::kCtrl | K::kKeypad | K::kShift, '5') }));
}

TEST_F(GlobalShortCutTest, PressingARegisteredPairReachesTheMainWindow)
{
    HotKeyReceiver mainWindow;
    Custom::setMainDialog(&mainWindow);
    CustomPrivate::resetHotKeyThrottle();
    VeskGlobalShortCut shortcuts;
    QKeyEvent keypadOne(QEvent::KeyPress, '1', Qt::ControlModifier | Qt::KeypadModifier);
    Custom::activeHotKey(&keypadOne);
    QCoreApplication::sendPostedEvents(&mainWindow);
    EXPECT_EQ(mainWindow.ids, QList<int> { SHORTCUT_KEY_FITTOWINDOW });
    Custom::setMainDialog(nullptr);
}

TEST_F(GlobalShortCutTest, NothingIsRegisteredWithoutASettingsStore)
{
    QDir().mkpath(QLocalCfg::iniFilePath()); // a folder in the file's place: the load fails
    VeskGlobalShortCut shortcuts;
    EXPECT_FALSE(shortcuts.RegisterAllHotKey());
    EXPECT_TRUE(registered().isEmpty());
}

} // namespace
